#pragma once
// The interactive scheduling window "zu(交互模式)": one batch command composed
// in eight boxes, run at once or kept in the command list of 批量命令.

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace zu {

class SkedoForm3 : public QWidget {
  Q_OBJECT
 public:
  explicit SkedoForm3(QWidget* owner);

  // Fills the eight boxes from the command; runs nothing.
  void DoCommand(const QString& theCommand);
  void KeepCommandList();

  QLabel* Label1;
  QListWidget* List1;
  QLabel* Label2;
  QProgressBar* ProgressBar1;
  QPushButton* Command1;  // 全自动模式
  QComboBox *Combo1, *Combo2, *Combo3, *Combo8, *Combo4, *Combo5, *Combo6, *Combo7;
  QPushButton* CommandHelp;
  QLabel* Label5;
  QPushButton* CommandDoAll;
  QPushButton* SaveComm;  // 增加
  QPushButton* Command3;  // 删除
  QPushButton* Command4;  // 执行 / 停止
  qint16 StopRun = 0;

  // The boxes in field order.
  QList<QComboBox*> Boxes() const;
  QString CommandText() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void load();
  void followSchool();
  void setFields(const QStringList& fields, bool clickSteps);
  void Combo1_Click();
  void Combo2_Click();
  void Combo4_Click();
  void List1_Click();
  void SaveComm_Click();
  void Command3_Click();
  void Command4_Click();
  void CommandDoAll_Click();
  void CommandHelp_Click();
  void Command1_Click();

  QString keptList_;  // 批量命令 as last read or written here
  QString keptFile_;
};

// The one window, modeless and owned by `owner` (the main window), loaded
// and centred on the owner when it is not open.
SkedoForm3* ShowSkedoForm3(QWidget* owner);
// The views' "调课": shows the window with the command in its boxes; a
// command of separators and spaces only shows nothing.
void SkedoForm3DoCommand(QWidget* owner, const QString& theCommand);
// Shows the full-automatic window at a position (`全自动模式`); while none
// is set the button leaves this window open.
void SetFullAutoWindowOpener(std::function<void(QWidget* owner, const QPoint& at)> open);

// The two scheduling windows open each other in each other's place, owned
// by the owner of the one they replace.
void LinkSchedulingWindows();

}  // namespace zu
