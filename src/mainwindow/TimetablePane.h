#pragma once
// What the main window needs of a timetable view in its right pane, and of
// the windows its commands open. Views and dialogs register themselves with
// the main window; a slot without one shows the start panel, and a command
// whose window is missing stays disabled.

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace zu {

class TimetablePane {
 public:
  virtual ~TimetablePane() = default;

  virtual QWidget* Widget() = 0;
  // The tree key of the object shown. The grid rebuilds itself when it is
  // set; the other views wait for ReWrite.
  virtual QString czStr() const = 0;
  virtual void SetczStr(const QString& key) = 0;
  virtual void ReWrite() = 0;
  // Redraw of the grid view; the classic panes redraw through ReWrite.
  virtual void PrintGrid(bool clearOld) {
    (void)clearOld;
    ReWrite();
  }

  // The cell under the mouse: class (negative for none), weekly slot, week
  // shown (negative = all weeks) and, in the grid, the dragged course
  // (negative for none). The main window sets it.
  std::function<void(qint16 Ban, qint16 njs, qint16 Zou, qint16 kmID)> KBmove;
};

// The views of the right pane.
enum class PaneSlot { ykKBGrid1, BanKB1, TeaKB1, LjKB1, GPKB1, TeacherList1 };

// The windows the main window's commands open.
enum class LinkedWindow {
  SetTea,       // Tea
  SetLj,        // lj
  SetBan,       // Ban
  KmForm,       // km (index), Ban (index2)
  SetClassRom,  // Crom
  SystemSet,
  SetKCts,
  SkedoForm4,
  TestAP,
  NewBan,  // ljStr (text)
  NewTeacher,
  SetGroup,
  SetShiJian,
  NewSystemForm,
  PrintSelect,
};

// Exchange values set before a window is shown; an unset value leaves the
// window's own variable as it was.
struct WindowArgs {
  std::optional<qint16> index;
  std::optional<qint16> index2;
  std::optional<QString> text;
};

using WindowOpener = std::function<void(const WindowArgs&)>;

}  // namespace zu
