#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "SchedulingFixture.h"
#include "operations/CellLocks.h"
#include "scheduling/RunGuard.h"
#include "scheduling/SkedoForm3.h"

namespace zu::test {
namespace {

class SkedoForm3Test : public SchedulingFixture {
 public:
  void TearDown() override {
    if (window) window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  SkedoForm3& Open() {
    window = ShowSkedoForm3(nullptr);
    return *window;
  }
  static QStringList Entries(const SkedoForm3& f) {
    QStringList list;
    for (int i = 0; i < f.List1->count(); ++i) list.append(f.List1->item(i)->text());
    return list;
  }
  static void Click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

  QPointer<SkedoForm3> window;
};

TEST_F(SkedoForm3Test, LoadsBoxesAndTheStoredList) {
  M.批量命令 = QStringLiteral("a,, b ,");
  SkedoForm3& f = Open();
  EXPECT_EQ(f.windowTitle(), QStringLiteral("zu(交互模式)"));
  EXPECT_EQ(Entries(f), (QStringList{"a", "b"}));
  EXPECT_EQ(f.Combo1->count(), 2);
  EXPECT_EQ(f.Combo4->itemText(1), QStringLiteral("1:第1节"));
  EXPECT_EQ(f.Combo6->itemText(4), QString());
  EXPECT_EQ(f.Combo7->count(), 3 + 3);  // 主科 副科 "" and three subjects
  for (QComboBox* box : f.Boxes()) EXPECT_EQ(box->currentText(), QString());
  EXPECT_FALSE(f.Combo2->isVisible());
  EXPECT_FALSE(f.ProgressBar1->isVisible());

  // The first period narrows the last period's list.
  f.Combo4->setEditText(QStringLiteral("3:第3节"));
  emit f.Combo4->activated(3);
  EXPECT_EQ(f.Combo5->count(), 3);
  EXPECT_EQ(f.Combo5->itemText(1), QStringLiteral("3:第3节"));
}

SkedoForm3* ShownWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<SkedoForm3*>(w); f && f->isVisible()) return f;
  return nullptr;
}

TEST_F(SkedoForm3Test, DoCommandFillsAndRunsNothing) {
  // A stored list never runs by itself, neither at loading nor by DoCommand.
  M.批量命令 = QStringLiteral("班级||||||锁定|");
  PutLesson(ban, 0, 语文);
  SkedoForm3DoCommand(nullptr, QStringLiteral("| | |  "));
  EXPECT_EQ(ShownWindow(), nullptr);
  SkedoForm3DoCommand(nullptr, QStringLiteral("教师|张三||||||||"));
  window = ShownWindow();
  ASSERT_TRUE(window);
  SkedoForm3& f = *window;
  EXPECT_EQ(f.Combo1->currentText(), QStringLiteral("教师"));
  EXPECT_EQ(f.Combo2->currentText(), QStringLiteral("张三"));
  EXPECT_TRUE(f.Combo2->isVisible());
  EXPECT_FALSE(f.Combo3->isVisible());
  EXPECT_FALSE(f.Combo7->isVisible());
  EXPECT_GT(f.Combo2->findText(QStringLiteral("李四")), 0);

  f.DoCommand(QStringLiteral("班级|一年级|二班||||尽量排|语文"));
  EXPECT_TRUE(f.Combo3->isVisible());
  EXPECT_TRUE(f.Combo7->isVisible());
  EXPECT_EQ(f.Combo3->count(), 3);  // "" 一班 二班
  EXPECT_EQ(f.CommandText(), QStringLiteral("班级|一年级|二班||||尽量排|语文"));
  EXPECT_EQ(Entries(f).size(), 1);
  EXPECT_EQ(Cell(ban, 0).锁定, 0);
  EXPECT_TRUE(ui.CallsOf(QStringLiteral("reWriteKB")).isEmpty());
}

TEST_F(SkedoForm3Test, AddRemoveAndPick) {
  SkedoForm3& f = Open();
  Click(f.SaveComm);
  EXPECT_EQ(f.List1->count(), 0);
  f.Combo6->setEditText(QStringLiteral("锁定"));
  Click(f.SaveComm);
  EXPECT_EQ(Entries(f), QStringList{"||||||锁定|"});
  EXPECT_EQ(M.批量命令, QStringLiteral("||||||锁定|"));
  f.Combo8->setEditText(QStringLiteral("a,b"));
  Click(f.SaveComm);
  EXPECT_EQ(f.List1->count(), 1);  // a "," would split the stored command
  f.Combo8->setEditText(QString());
  f.Combo6->setEditText(QStringLiteral("解锁"));
  Click(f.SaveComm);
  EXPECT_EQ(M.批量命令, QStringLiteral("||||||锁定|,||||||解锁|"));

  // Nothing selected: the list stays, and is kept unchanged.
  M.批量命令 = QStringLiteral("||||||锁定|,||||||解锁|");
  Click(f.Command3);
  EXPECT_EQ(f.List1->count(), 2);
  f.List1->setCurrentRow(0);
  QTest::mouseClick(f.List1->viewport(), Qt::LeftButton, {},
                    f.List1->visualItemRect(f.List1->item(0)).center());
  EXPECT_EQ(f.Combo6->currentText(), QStringLiteral("锁定"));
  Click(f.Command3);
  EXPECT_EQ(Entries(f), QStringList{"||||||解锁|"});
  EXPECT_EQ(f.Combo6->currentText(), QString());
  EXPECT_EQ(M.批量命令, QStringLiteral("||||||解锁|"));
}

TEST_F(SkedoForm3Test, ANewTimetableBringsItsOwnList) {
  M.批量命令 = QStringLiteral("班级||||||锁定|");
  SkedoForm3& f = Open();
  // Another file is opened while the window stays open.
  M.批量命令 = QStringLiteral("班级||||||解锁|");
  M.CurrentFile = QStringLiteral("/tmp/另一个.ykb");
  PutLesson(ban, 0, 语文);
  SetCellLock(ban, 0, 1, -1);
  f.Combo6->setEditText(QStringLiteral("必须排"));
  Click(f.SaveComm);
  EXPECT_EQ(M.批量命令, QStringLiteral("班级||||||解锁|,||||||必须排|"));
  EXPECT_EQ(f.Combo6->currentText(), QStringLiteral("必须排"));

  M.批量命令 = QStringLiteral("班级||||||解锁|");
  Click(f.CommandDoAll);
  EXPECT_EQ(Entries(f), QStringList{"班级||||||解锁|"});
  EXPECT_EQ(Cell(ban, 0).锁定, 0);
  EXPECT_EQ(f.Label5->text(), QString());
  EXPECT_EQ(ui.CallsOf(QStringLiteral("reWriteKB")).size(), 1);
}

TEST_F(SkedoForm3Test, HeldWhileItsPassPumps) {
  PutLesson(ban, 0, 语文);
  PutLesson(ban, 1, 数学);
  SkedoForm3& f = Open();
  f.Combo6->setEditText(QStringLiteral("锁定"));
  Click(f.SaveComm);
  bool checked = false;
  // Runs inside the first pass's event dispatch.
  QTimer::singleShot(0, &f, [&] {
    checked = true;
    EXPECT_TRUE(SchedulingRunInProgress());
    EXPECT_FALSE(f.ProgressBar1->isHidden());
    EXPECT_TRUE(f.Label2->text().startsWith(QStringLiteral("正在处理一年级一班")));
    EXPECT_EQ(f.Command4->text(), QStringLiteral("停止"));
    Click(f.SaveComm);
    Click(f.CommandDoAll);
    EXPECT_FALSE(f.close());
    Click(f.Command4);  // the stop request
    EXPECT_EQ(f.Command4->text(), QStringLiteral("执行"));
    EXPECT_EQ(f.StopRun, -1);
  });
  Click(f.Command4);
  EXPECT_TRUE(checked);
  EXPECT_EQ(f.List1->count(), 1);
  EXPECT_TRUE(f.ProgressBar1->isHidden());
  // The first subject's pass ran to its end; the later ones did nothing.
  EXPECT_EQ(Cell(ban, 0).锁定, -1);
  EXPECT_EQ(Cell(ban, 1).锁定, 0);
  Click(f.CommandDoAll);  // after a stop the whole list runs again
  EXPECT_EQ(Cell(ban, 1).锁定, -1);
  EXPECT_EQ(ui.CallsOf(QStringLiteral("reWriteKB")).size(), 2);
  EXPECT_TRUE(f.close());
}

TEST_F(SkedoForm3Test, EditsDuringARunAreRefusedWithTheSentence) {
  M.批量命令 = QStringLiteral("教师|李四|||||锁定|");
  SkedoForm3& f = Open();
  f.DoCommand(QStringLiteral("教师|李四|||||不准排|"));
  bool opened = false;
  SetFullAutoWindowOpener([&](QWidget*, const QPoint&) { opened = true; });
  PutLesson(ban, 0, 数学);
  {
    const SchedulingRunGuard other;
    f.List1->setCurrentRow(0);
    for (QPushButton* b : {f.SaveComm, f.Command3, f.Command4, f.CommandDoAll, f.Command1})
      Click(b);
    f.close();
  }
  SetFullAutoWindowOpener({});
  EXPECT_FALSE(opened);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(Entries(f), QStringList{"教师|李四|||||锁定|"});
  EXPECT_EQ(M.批量命令, QStringLiteral("教师|李四|||||锁定|"));
  EXPECT_EQ(Cell(ban, 0).课程, 数学);
  EXPECT_EQ(Cell(ban, 0).锁定, 0);
  EXPECT_EQ(ui.Messages(), QStringList(6, QStringLiteral("Ok|正在排课，请等排课结束后再操作。")));
  EXPECT_EQ(f.Command4->text(), QStringLiteral("执行"));
}

TEST_F(SkedoForm3Test, RefusalsOfTheRunShownWhenItEnds) {
  Cls(ban).锁定 = -1;
  SkedoForm3& f = Open();
  f.DoCommand(QStringLiteral("班级|一年级||星期一|||必须排|语文"));
  Click(f.Command4);
  EXPECT_TRUE(Cell(ban, 1).课程.isEmpty());
  EXPECT_EQ(Cell(other, 1).课程, 语文);
  EXPECT_EQ(ui.CallsOf(QStringLiteral("ShowTip")),
            QStringList{QStringLiteral("-1|一年级一班的课表已经被锁定，语文没有必须排。")});
  // A run without refusals shows nothing.
  Cls(ban).锁定 = 0;
  Click(f.Command4);
  EXPECT_EQ(ui.CallsOf(QStringLiteral("ShowTip")).size(), 1);
}

TEST_F(SkedoForm3Test, HelpAndFullAutomatic) {
  SkedoForm3& f = Open();
  Click(f.CommandHelp);
  const QStringList tips = ui.CallsOf(QStringLiteral("ShowTip"));
  ASSERT_EQ(tips.size(), 1);
  const QStringList lines = tips[0].split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[0], QStringLiteral("-1|批量调课的操作方法："));
  EXPECT_EQ(lines[1],
            QStringLiteral("  1.选择准备调课的对象。2.选择相应的操作。3.单击\"执行\"按钮。"));
  EXPECT_EQ(lines[2], QString());
  EXPECT_TRUE(lines[4].endsWith(QStringLiteral("进行设置。")));
  QPoint shownAt(-1, -1);
  SetFullAutoWindowOpener([&](QWidget*, const QPoint& at) { shownAt = at; });
  const QPoint was = f.pos();
  Click(f.Command1);
  SetFullAutoWindowOpener({});
  EXPECT_EQ(shownAt, was);
  EXPECT_FALSE(window && window->isVisible());
}

}  // namespace
}  // namespace zu::test
