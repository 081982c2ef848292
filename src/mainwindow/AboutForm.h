#pragma once
// The about box: title and version, the maker's web address, the open
// timetable file and the school's name. The system-information button has
// no program to start here and stays hidden.

#include <QDialog>

class QLabel;
class QPushButton;

namespace zu {

class frmAbout : public QDialog {
  Q_OBJECT
 public:
  explicit frmAbout(QWidget* owner);

  QLabel* picIcon;
  QLabel* lblTitle;
  QLabel* Label2;
  QLabel* Label1;
  QLabel* lblDisclaimer;
  QPushButton* cmdOK;
  QPushButton* cmdSysInfo;

 protected:
  void paintEvent(QPaintEvent* e) override;
};

// The maker's web address.
QString MakerAddress();

}  // namespace zu
