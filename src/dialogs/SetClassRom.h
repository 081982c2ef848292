#pragma once
// The classroom dialog "设置教室": one shared classroom at a time, with how
// many classes may use it at once, the slots it may not be used in and the
// class courses taught in it.

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zu {

class SetClassRom : public QDialog {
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

  QTableWidget* ListView1;
  QLineEdit* Text1;  // 教室名
  QLineEdit* Text2;  // 能同时上课的班数
  QLineEdit* Text3;  // 特殊情况
  QPushButton *Up, *Down, *New, *Delete, *Rename, *Ok, *Cancel;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The room whose values the boxes hold ("" when none is shown).
  QString shownName_;
  // The shown room found again by name; -1, with a message and the dialog
  // loaded afresh, when it is gone (or while a scheduling run works).
  qint16 storableRoom();
};

// The exchange value `Crom`: the classroom shown.
qint16& SetClassRomRoom();
void ShowSetClassRom(QWidget* owner, std::optional<qint16> crom = std::nullopt);
SetClassRom* OpenSetClassRom();

}  // namespace zu
