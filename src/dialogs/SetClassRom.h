#pragma once
// The classroom dialog "设置教室": one shared classroom at a time, with how
// many classes may use it at once, the slots it may not be used in and the
// class courses taught in it.

#include <QDialog>

#include <optional>

#include "model/Records.h"
#include "model/ShownRecord.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zu {

class SetClassRom : public QDialog, public RenumberFollower {
  Q_OBJECT
 public:
  explicit SetClassRom(QWidget* owner);

  void ShowRoom();
  // Stores the classes-at-once and special-requirement boxes into the room
  // they show; false, with a message, when that room is gone.
  bool ApplyRoomEdits();

  void New_Click();
  void Delete_Click();
  void Rename_Click();
  void Step(int direction);
  void Special_Click();
  // Follows the room shown to its new place and name; when it is gone,
  // says so and shows another.
  void RecordsRenumbered() override;

  QTableWidget* ListView1;
  QLineEdit* Text1;  // 教室名
  QLineEdit* Text2;  // 能同时上课的班数
  QLineEdit* Text3;  // 特殊情况
  QPushButton *Up, *Down, *New, *Delete, *Rename, *Ok, *Cancel;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The room whose values the boxes hold, and its name as last found (""
  // when none is shown).
  ShownRecord shownRoom_;
  QString shownName_;
  RoomRecord loaded_;  // the boxes as filled: a store writes what changed since
  // The shown room found again, whatever it is called now; -1, with a
  // message and the dialog loaded afresh, when it is gone (or while a
  // scheduling run works).
  qint16 storableRoom();
};

// The exchange value `Crom`: the classroom shown.
qint16& SetClassRomRoom();
void ShowSetClassRom(QWidget* owner, std::optional<qint16> crom = std::nullopt);
SetClassRom* OpenSetClassRom();

}  // namespace zu
