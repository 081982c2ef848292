#pragma once
// The course settings dialog "科目设置": edits one course settings string
// (subject, teacher, room, requirement text, lessons per lesson type).

#include <QDialog>
#include <QList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zu {

class SetKmForm : public QDialog {
  Q_OBJECT
 public:
  // Loads the boxes from `TheSet` ("" = a new course, all boxes empty).
  SetKmForm(QWidget* owner, const QString& TheSet, qint16 EditTea);

  // The exchange values: read back after the dialog closed.
  QString TheSet;
  qint16 km = 0;
  qint16 EditTea = 0;

  QComboBox* Combo1;  // subject
  QLineEdit* Text2;   // teacher
  QComboBox* Combo3;  // room
  QLineEdit* Text1;   // requirement text
  QGroupBox* Frame1;
  QList<QLabel*> Label6;     // lesson type names
  QList<QComboBox*> Combo2;  // lessons per lesson type
  QPushButton* Command1;     // 确定
  QPushButton* Command2;     // 取消

  void Command1_Click();
  void Text2_Click();
  void Text1_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Shows the dialog modally and returns `TheSet` as it is read back.
QString ShowSetKm(QWidget* owner, const QString& TheSet, qint16 EditTea);

}  // namespace zu
