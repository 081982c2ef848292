#pragma once
// The one window of the class-division program: open a student workbook,
// choose a sheet and its title row, then the number of classes and up to
// three balance columns, and divide.

#include <QMainWindow>
#include <array>
#include <memory>

#include "division/DivvoFrontend.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class SheetFile;
class Workbook;
class Worksheet;
}  // namespace platform

namespace divvo {

QString ApplicationTitle();
// Where the link line at the bottom of the window leads: a setting, empty
// (no link line) while unset. The window reads it when it is made.
QString HomePageAddress();
void SetHomePageAddress(const QString& address);
// The setting from the program's settings file.
QString LoadHomePageAddress();

class FBMain : public QMainWindow {
  Q_OBJECT
 public:
  // Without a frontend the window talks to the real desktop.
  explicit FBMain(DivvoFrontend* frontend = nullptr, QWidget* parent = nullptr);
  ~FBMain() override;

  // The sheet fixed by the last 确定; null before.
  platform::Worksheet* SourceSheet() const { return sourceSheet_; }

  QLabel* Label1[2] = {};
  QLabel *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
  QLabel *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr;
  QLineEdit* Text1 = nullptr;
  QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr;
  // The balance-column pickers; 1 and 2 appear with the first 确定.
  std::array<QComboBox*, 3> Combo1 = {};
  QComboBox *Combo2 = nullptr, *Combo3 = nullptr, *Combo4 = nullptr;

 public slots:
  void Command4_Click();  // 浏览
  void Command1_Click();  // 打开
  void OpenWorkbook(const QString& path);
  void Command2_Click();  // 确定
  void Command3_Click();  // 开始分班
  void Label6_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Say(const QString& text);
  QComboBox* NewCombo(int left, int top, int width, int height);

  std::unique_ptr<DivvoFrontend> ownFrontend_;
  DivvoFrontend* frontend_;
  QWidget* back_;
  // The workbook opened, whose sheets are read when chosen.
  std::unique_ptr<platform::SheetFile> sourceFile_;
  // The workbook the source sheet belongs to: it may be one opened earlier.
  std::shared_ptr<platform::Workbook> sourceSheetBook_;
  platform::Worksheet* sourceSheet_ = nullptr;
};

}  // namespace divvo
