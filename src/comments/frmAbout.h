#pragma once
// The about box.

#include <QDialog>

class QLabel;
class QPushButton;

namespace velmo {

class frmAbout : public QDialog {
  Q_OBJECT
 public:
  explicit frmAbout(QWidget* owner);

  QLabel* picIcon;
  QLabel* lblTitle;
  QLabel* lblVersion;
  QLabel* Label1;  // home page
  QLabel* Label2;  // contact
  QLabel* Label3;
  QLabel* lblDisclaimer;
  QPushButton* cmdOK;
  QPushButton* cmdSysInfo;  // there is no system-information program here
};

}  // namespace velmo
