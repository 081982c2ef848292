#pragma once
// What the views, pop-up timetables and dialogs may ask of the main window,
// and the readers of the tree keys they are handed. QtCore only: a view or
// dialog includes this header, never the main window's.

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace zu {

// The views of the right pane.
enum class PaneSlot { ykKBGrid1, BanKB1, TeaKB1, LjKB1, GPKB1, TeacherList1 };
inline constexpr int kPaneSlotCount = 6;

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
  TestAP,  // ShowTest's iType (index)
  NewBan,  // ljStr (text)
  NewTeacher,
  SetGroup,
  SetShiJian,
  NewSystemForm,
  PrintSelect,
};
inline constexpr int kLinkedWindowCount = 15;

class PaneHost;

// What a window is opened with. Exchange values set before it is shown; an
// unset value leaves the window's own variable as it was. `owner` is the
// main window (for modeless windows it owns), `host` the way back to it.
struct WindowArgs {
  std::optional<qint16> index = std::nullopt;
  std::optional<qint16> index2 = std::nullopt;
  std::optional<QString> text = std::nullopt;
  PaneHost* host = nullptr;
  QWidget* owner = nullptr;
  bool modal = false;  // for windows that open either way
};

using WindowOpener = std::function<void(const WindowArgs&)>;

// The main window as the views and dialogs see it.
class PaneHost {
 public:
  // Hides every view and the start panel.
  virtual void CleaScr() = 0;
  // Shows the view of the selected tree key (empties the change record).
  virtual void Menu_R_KB_Click() = 0;
  virtual void reWriteKB() = 0;
  // Redraws the class, grade and grid views that are shown, as they are:
  // the change record and the shown keys stay.
  virtual void RedrawVisibleViews() {}
  // Sets InterfaceMode and shows the selected key in that face.
  virtual void SwitchFace(qint16 mode) = 0;
  // Highlight a tree node only; no view changes.
  virtual void TreeView1Select(const QString& InTxt, const QString& Act) = 0;
  virtual void TreeViewSelectChange(const QString& sKey) = 0;
  // The text of status panel 1.
  virtual void SetStatusHint(const QString& text) = 0;
  // The key of the node last clicked in the tree.
  virtual QString SelectedKey() const = 0;
  // The window caption from the school's names (after 课表名 changed).
  virtual void RefreshCaption() = 0;

 protected:
  ~PaneHost() = default;
};

// --- Tree keys ----------------------------------------------------------
// A key is a three-letter kind followed by the object's name: "Mlj" grade,
// "Sba" class (grade name + class name), "Mte"/"Mjs"/"Mgp" the roots,
// "Ste" teacher, "Sjs" classroom, "Sgp" subject or group, and "BTE_b3_张三"
// / "BTE_g2_张三" a teacher under class 3 or group 2.

enum class KeyKind {
  Other,
  Grade,
  Class,
  TeachersRoot,
  Teacher,
  Link,
  RoomsRoot,
  Room,
  GroupsRoot,
  Group
};

// By the first three characters, exactly.
KeyKind KindOfKey(const QString& key);
// Everything after the kind.
QString NameOfKey(const QString& key);
// The class of a "Sba" key (FindClass), the grade of a "Mlj" key
// (FindGrade); -1 for other kinds or when none matches.
qint16 ClassOfKey(const QString& key);
qint16 GradeOfKey(const QString& key);
// The teacher's name of a "Ste" key, or of a link key everything after its
// second "_" (so a name holding "_" is whole); "" for other kinds.
QString TeacherOfKey(const QString& key);
// FindTeacher of that name; -1 when none.
qint16 TeacherIndexOfKey(const QString& key);

// A link key split up: 'b' (class) or 'g' (group), the index the node was
// made with, and the teacher's name.
struct LinkKey {
  QChar kind;
  int index = -1;
  QString name;
  bool valid = false;
};
LinkKey ParseLinkKey(const QString& key);
QString ClassLinkKey(int ban, const QString& name);
QString GroupLinkKey(int gp, const QString& name);

}  // namespace zu
