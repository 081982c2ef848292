#pragma once
// The window "监考安排": the exam plan in six pages (timetable, rooms,
// classes, invigilators, settings, result) and the row of file buttons.
// One window per program run, opened from the main window's "排监考".

#include <QList>
#include <QPointer>
#include <QWidget>
#include <array>

#include "exams/ExamPlan.h"
#include "exams/ExamResult.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTreeWidget;

namespace zu {

class ExamPlanWindow : public QWidget {
  Q_OBJECT
 public:
  // The toolbar button's entry: shows the window (loading it first) with a
  // fresh plan, owned by `owner`. When the window is open already the plan
  // is reset too, after asking whether unsaved changes may go.
  static void ShowTest(QWidget* owner, qint16 iType = 0);
  // The open window, or null.
  static ExamPlanWindow* Instance();

  explicit ExamPlanWindow(QWidget* owner);
  ~ExamPlanWindow() override;

  ExamPlan& Plan() { return plan_; }
  // Whether the plan differs from what was last reset, opened or saved.
  bool PlanChanged() const;
  // Asks before unsaved changes are discarded; true when they may go.
  bool ConfirmDiscard();

  // Page refreshes.
  void RedrawTimetable();
  void RefreshRoomList();
  void RefreshClassList();
  void RefreshPoolList();
  void ShowSettings();
  void RebuildResultSelector();
  void ShowSelectedResult();

  // Buttons of the bottom row.
  void Command1_Click();  // 新建
  void Command2_Click();  // 打开
  void Command3_Click();  // 保存
  void Command5_Click();  // 全部导出
  void Command6_Click();  // 帮助
  static QString HelpText(int tab);

  // Timetable page.
  void DayLabelClicked(int day);
  void SlotClicked(int slot);
  void ConflictCheck();

  // Result page.
  void AssignInvigilatorsClick();  // 清空重排
  void ShowRoomResult(qint16 index);
  void ShowTeacherResult(qint16 index);
  // Mouse-up on a cell: the pop-up menu for the right button. Gives whether
  // the menu opened.
  bool CellMouseUp(int cell, Qt::MouseButton button);
  void Menu_R_Addtea_Click();
  void Menu_R_DelTea_Click(int place);
  QLabel* ResultCell(int i) const { return cells_[i]; }
  QLabel* ResultDate(int d) const { return resultDates_[d]; }
  QComboBox* Combo1() const { return combo1_; }
  QRadioButton* Option1(int i) const { return option1_[i]; }
  QRadioButton* Option2(int i) const { return option2_[i]; }
  QMenu* Menu_R_Read() const { return menu_; }
  QAction* Menu_R_Addtea() const { return addTea_; }
  const QList<QAction*>& Menu_R_DelTea() const { return delTea_; }
  const QList<qint16>& CellRoom() const { return cellRoom_; }

  // Controls, for the views and tests.
  QTabBar* Tabs() const { return tabs_; }
  QWidget* Page(int i) const { return pages_[i]; }
  QPushButton* SlotButton(int i) const { return slotButtons_[i]; }
  QLabel* DayLabel(int d) const { return dayLabels_[d]; }
  QPushButton* Button(const QString& caption, int page = -1) const;
  QTreeWidget* RoomList() const { return roomList_; }
  QListWidget* ClassList() const { return classList_; }
  QListWidget* PoolList() const { return poolList_; }
  QLineEdit* CountBox() const { return countBox_; }
  QCheckBox* OwnSubjectBox() const { return ownSubject_; }
  QCheckBox* SameRoomBox() const { return sameRoom_; }
  QLineEdit* NameBox() const { return nameBox_; }
  QLineEdit* PathBox() const { return pathBox_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildTimetablePage(QWidget* page);
  void buildRoomsPage(QWidget* page);
  void buildListPage(QWidget* page, bool pool);
  void buildSettingsPage(QWidget* page);
  void buildResultPage(QWidget* page);
  void showTab(int index);
  // Reset and redraw every page; the plan then counts as unchanged.
  void resetPlan();
  void refreshAll();
  void markSaved();
  QWidget* dialogOwner() const;

  // Rooms, classes and pool commands.
  void deleteRoom();
  void addRoom();
  void editRoom();
  void addClass();
  void deleteFromList(bool pool);
  void addToPool();
  void browsePlanFile();

  QPointer<QWidget> owner_;
  ExamPlan plan_, saved_;
  QTabBar* tabs_;
  std::array<QWidget*, 6> pages_{};
  std::array<QLabel*, kExamDays> dayLabels_{};
  std::array<QPushButton*, kExamSlots> slotButtons_{};
  QTreeWidget* roomList_ = nullptr;
  QListWidget *classList_ = nullptr, *poolList_ = nullptr;
  QLineEdit *countBox_ = nullptr, *nameBox_ = nullptr, *pathBox_ = nullptr;
  QCheckBox *ownSubject_ = nullptr, *sameRoom_ = nullptr;

  std::array<QLabel*, kExamDays> resultDates_{};
  std::array<QLabel*, kExamSlots> cells_{};
  QComboBox* combo1_ = nullptr;
  std::array<QRadioButton*, 2> option1_{};
  std::array<QRadioButton*, 3> option2_{};
  QMenu* menu_ = nullptr;
  QAction* addTea_ = nullptr;
  QList<QAction*> delTea_;
  QList<qint16> cellRoom_ = QList<qint16>(kExamSlots, -1);
  qint16 menuCell_ = 0;
  // Set while a run lets events through: the plan must not change under it.
  bool busy_ = false;
  void drawResult(const ResultGrid& grid);
  void openPlanFile();
  // Asks for the plan file when none is set; whether one is set then.
  bool havePlanPath(const QString& title);
};

}  // namespace zu
