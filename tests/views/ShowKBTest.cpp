// The pop-up timetable window: layout, buttons, highlight, the redraw after
// every lesson change and what happens when its object goes away.

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "PopupSchool.h"
#include "mainwindow/PopupTimetables.h"
#include "operations/ClassSubjects.h"
#include "operations/GradesClasses.h"
#include "scheduling/RunGuard.h"
#include "views/ShowKB.h"
#include "views/ShowKBCanvas.h"

namespace zu::test {
namespace {

// Redraws the pop-ups as the main window's frontend does.
class RedrawingFrontend : public FakeFrontend {
 public:
  // Lesson operations announce their changes through this call. Passing it on to the pop-ups lets
  // a test see a redraw without calling ReWrite itself.
  void RefreshTimetableViews() override {
    FakeFrontend::RefreshTimetableViews();
    RefreshPopupTimetables();
  }
};

const QColor kYellow(255, 255, 0);

// Fixture for the window tests. Windows are opened for a class or a teacher with -1 for the other,
// and an optional last argument gives the week, -1 showing the whole cycle. Place changes lessons
// through the real operation and so triggers redraws; after PutLesson a test redraws the window or
// opens it afterwards.
class ShowKBTest : public PopupSchool {
 public:
  void TearDown() override {
    // The open windows are kept in a list outside the fixture and would reach the next test. The
    // list holds the interface type, so each entry is cast to the widget before it is deleted;
    // deleting a null result does nothing.
    for (PopupTimetable* p : OpenPopupTimetables()) delete dynamic_cast<ShowKB*>(p);
  }
  // Returns -1 when the lesson was placed.
  qint16 Place(qint16 ban, int cell, qint16 km) {
    qint16 waive = 0;
    return PlaceLesson(ban, qint16(cell), km, 0, 0, waive);
  }
  // The window has one label per slot, not per cell: the weeks of a slot share it.
  static QString Text(ShowKB* w, int slot) { return w->LabKB(slot)->text(); }
  static QColor Face(QPushButton* b) { return b->palette().color(QPalette::Button); }
  // A closed window is destroyed by a deferred delete, which normally waits for control to return
  // to an event loop. The test has none running, so the deletes of all receivers are sent here.
  static void DropClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  RedrawingFrontend ui;
};

TEST_F(ShowKBTest, EveryOpenWindowFollowsAPlacement) {
  QPointer<ShowKB> cls = ShowPopupTimetable(nullptr, a, -1);
  QPointer<ShowKB> tea = ShowPopupTimetable(nullptr, -1, zhang);
  ASSERT_TRUE(cls && tea);
  EXPECT_EQ(cls->windowTitle(), QStringLiteral("一年级1班的课表"));
  EXPECT_EQ(tea->windowTitle(), QStringLiteral("张三的课表"));
  EXPECT_EQ(Text(cls, 0), QString());

  // With the first week filled and the second free, the label shows the initial before the bar and
  // nothing after it.
  ASSERT_EQ(Place(a, Cell(0, 0), yw), -1);
  EXPECT_EQ(Text(cls, 0), QStringLiteral("语|"));
  EXPECT_EQ(cls->LabKB(0)->toolTip(), QStringLiteral("语文/"));
  EXPECT_EQ(Text(tea, 0), QStringLiteral("语|"));

  cls->close();
  DropClosed();
  // The QPointer turns null when the window is destroyed, which proves that closing deletes it and
  // not merely hides it.
  EXPECT_TRUE(cls.isNull());
  ASSERT_EQ(Place(a, Cell(0, 1), yw), -1);
  // Both weeks now hold the same lesson, so the text is the whole name without a bar. The
  // placement also had to get past the window just destroyed.
  EXPECT_EQ(Text(tea, 0), QStringLiteral("语文"));
  ASSERT_EQ(ClearLesson(a, Cell(0, 0), -1, 0, -1), -1);
  // Clearing the first week moves the initial behind the bar.
  EXPECT_EQ(Text(tea, 0), QStringLiteral("|语"));
}

TEST_F(ShowKBTest, RedrawsWaitForTheEndOfAnAutomaticRun) {
  QPointer<ShowKB> w = ShowPopupTimetable(nullptr, a, -1, 0);
  {
    // While the guard lives the model changes but the windows do not. The inner block ends its
    // life before the second round of checks.
    const SchedulingRunGuard run;
    for (int slot = 0; slot < 6; ++slot) Place(a, Cell(slot, 0), slot % 2 ? sx : yw);
    EXPECT_EQ(Text(w, 0), QString());
  }
  // The held-back redraw may be delivered as an event, so the queue is run before the labels are
  // read.
  QCoreApplication::processEvents();
  EXPECT_EQ(Text(w, 0), QStringLiteral("语文"));
  EXPECT_EQ(Text(w, 5), QStringLiteral("数学"));
}

TEST_F(ShowKBTest, ButtonsChooseModeAndWeek) {
  Build(4);
  ShowKB* w = ShowPopupTimetable(nullptr, -1, zhang, 1);
  // One button for the whole cycle and one for each of the four weeks. Button i therefore stands
  // for DispZou i - 1: the window was opened with week 1, so button 2 is lit.
  ASSERT_EQ(w->ComZouCount(), 5);
  QStringList captions;
  for (int i = 0; i < 5; ++i) {
    captions << w->ComZou(i)->text();
    EXPECT_EQ(w->ComZou(i)->width(), ShowKBCanvas::Px(495));
    if (i > 0) {
      EXPECT_EQ(w->ComZou(i)->x(), w->ComZou(i - 1)->x() + ShowKBCanvas::Px(495));
    }
  }
  EXPECT_EQ(captions, (QStringList{"全部", "1周", "2周", "3周", "4周"}));
  QStringList modes;
  for (int i = 0; i < 5; ++i) modes << w->Command2(i)->text();
  // Mode 3 of a teacher's window names the class; in a class window the same button is 全部, and
  // mode 1 is 教师. The numbers stay the same while the captions depend on the owner.
  EXPECT_EQ(modes, (QStringList{"课程", "全部", "教室", "班级", "预设"}));
  // Opened at the second week.
  EXPECT_EQ(Face(w->ComZou(2)), kYellow);
  EXPECT_NE(Face(w->ComZou(0)), kYellow);
  EXPECT_EQ(Face(w->Command2(0)), kYellow);

  // Cell(0, 1) is 0 * 4 + 1 = 1, the first slot in the week on display.
  PutLesson(a, Cell(0, 1), QStringLiteral("语文"));
  w->ReWrite();
  EXPECT_EQ(Text(w, 0), QStringLiteral("语文"));
  w->Command2(3)->click();
  EXPECT_EQ(w->DispLR, 3);
  EXPECT_EQ(Text(w, 0), QStringLiteral("一年级1班"));
  EXPECT_EQ(Face(w->Command2(3)), kYellow);
  EXPECT_NE(Face(w->Command2(0)), kYellow);
  w->ComZou(1)->click();
  // The week changes and the mode stays. The lesson is in the second week, so the first shows an
  // empty label.
  EXPECT_EQ(w->DispZou, 0);
  EXPECT_EQ(Text(w, 0), QString());
  EXPECT_EQ(Face(w->ComZou(1)), kYellow);
  EXPECT_NE(Face(w->ComZou(2)), kYellow);

  ShowKB* cls = ShowPopupTimetable(nullptr, a, -1);
  EXPECT_EQ(cls->Command2(1)->text(), QStringLiteral("教师"));
  EXPECT_EQ(cls->Command2(3)->text(), QStringLiteral("全部"));
  EXPECT_EQ(Face(cls->ComZou(0)), kYellow);
}

TEST_F(ShowKBTest, OpensBesideThePaneInsideTheScreen) {
  QWidget main;
  const QRect room = main.screen()->availableGeometry();
  main.setGeometry(room.left(), room.top(), room.width(), room.height());
  auto* pane = new QWidget(&main);
  // The pane reaches the right and bottom edges of the main window, which leaves no room beside it
  // and forces the pop-up inside.
  pane->setGeometry(200, 60, room.width() - 200, room.height() - 60);
  main.show();
  QPointer<ShowKB> w = ShowPopupTimetable(pane, a, -1);
  ASSERT_TRUE(w);
  const QRect paneRect(pane->mapToGlobal(QPoint(0, 0)), pane->size());
  // The frame is measured with its title bar and borders, since those must fit on the screen too.
  const QRect at = w->frameGeometry();
  // Below the menu and toolbar, inside the pane's corner, inside the screen.
  EXPECT_GE(at.top(), paneRect.top());
  EXPECT_GE(at.left(), paneRect.left());
  EXPECT_TRUE(room.contains(at)) << at.x() << "," << at.y() << " " << at.width() << "x"
                                 << at.height();
  // A pane with room on its right gets the pop-up beside it.
  pane->setGeometry(0, 60, 100, 100);
  QPointer<ShowKB> beside = ShowPopupTimetable(pane, a, -1);
  ASSERT_TRUE(beside);
  EXPECT_EQ(beside->frameGeometry().top(), pane->mapToGlobal(QPoint(0, 0)).y());
  // The pane is 100 wide, so its right edge is the least left position of the pop-up; the tops are
  // level.
  EXPECT_GE(beside->frameGeometry().left(), pane->mapToGlobal(QPoint(100, 0)).x());
}

TEST_F(ShowKBTest, LayoutFollowsDaysPeriodsAndHalfDays) {
  ShowKB* w = ShowPopupTimetable(nullptr, a, -1);
  const ShowKBCanvas* c = w->Picture1();
  // Sizes are in the canvas's own units, which Px turns into pixels: 1560 for the left header and
  // 800 a day give 5560, and 1080 for the top header and 360 a period give 2520.
  EXPECT_EQ(c->RightX(), 1560 + 800 * 5);
  EXPECT_EQ(c->BottomY(), 1080 + 360 * 4);
  EXPECT_EQ(w->width(), ShowKBCanvas::Px(1560 + 800 * 5 + 200));
  // -1 means there is no afternoon, as no period has been given that type yet.
  EXPECT_EQ(c->AfternoonY(), -1);
  for (const ShowKBCanvas::FrameLine& l : c->Lines())
    if (l.line.dy() == 0 && l.line.y1() > 1080 && l.line.y1() < c->BottomY()) {
      // Inner row lines start at 600, leaving the strip to their left undivided while there are no
      // half days.
      EXPECT_EQ(l.line.x1(), 600);
    }
  // Slots run across the days before going down a period: slot 7 is 1 * 5 + 2, the third day's
  // second period. The label is inset by 80 and 60 within that field.
  EXPECT_EQ(w->LabKB(7)->pos(),
            QPoint(ShowKBCanvas::Px(1560 + 2 * 800 + 80), ShowKBCanvas::Px(1080 + 360 + 60)));

  // The same class in a week of six days (a new school's class would be
  // another record, which the first window never takes for its own).
  const RecordSerial same = M.Classes[a].Serial;
  ResetSchool(6, 4, 1);
  for (int p = 2; p < 4; ++p) M.Periods[p].类型 = 1;
  a = AddTinyClass(QStringLiteral("一年级"), QStringLiteral("1班"));
  // The window recognises its class by the serial, so the new record takes over the old one and
  // counts as the same class.
  M.Classes[a].Serial = same;
  ShowKB* six = ShowPopupTimetable(nullptr, a, -1);
  EXPECT_EQ(six->width() - w->width(), ShowKBCanvas::Px(800));
  // Two morning periods of 360 come first, then a gap of 100: 1080 + 720 + 100 = 1900.
  EXPECT_EQ(six->Picture1()->AfternoonY(), 1080 + 2 * 360 + 100);
  int boundary = 0;
  for (const ShowKBCanvas::FrameLine& l : six->Picture1()->Lines())
    if (l.line.dy() == 0 && l.line.y1() == 1080 + 2 * 360) {
      // The line between the half days reaches further left than the inner lines and is thicker.
      // Counting it makes sure it is drawn once.
      EXPECT_EQ(l.line.x1(), 240);
      EXPECT_EQ(l.width, 2);
      ++boundary;
    }
  EXPECT_EQ(boundary, 1);
  // The first window was laid out for five days: its next redraw lays it out again.
  w->ReWrite();
  EXPECT_EQ(w->width(), six->width());
  // Slot 23 did not exist in the five-day layout of 20 slots, so the redraw had to create and show
  // its label.
  EXPECT_TRUE(w->LabKB(6 * 4 - 1)->isVisible());
}

TEST_F(ShowKBTest, ClickHighlightsEqualTextsUntilTheNextClick) {
  for (int slot : {0, 3, 9}) PutLesson(a, Cell(slot, 0), QStringLiteral("数学"));
  PutLesson(a, Cell(1, 0), QStringLiteral("语文"));
  ShowKB* w = ShowPopupTimetable(nullptr, a, -1, 0);
  const QColor green(0, 255, 0);
  const QColor back = w->Picture1()->BackColor();
  QTest::mouseClick(w->LabKB(3), Qt::LeftButton);
  // The comparison is by displayed text, so the click on slot 3 colours slots 0 and 9 as well and
  // leaves 语文 alone.
  for (int slot : {0, 3, 9}) EXPECT_EQ(w->LabKB(slot)->BackColor(), green) << slot;
  EXPECT_EQ(w->LabKB(1)->BackColor(), back);
  // A mode change keeps the colours.
  w->Command2(1)->click();
  EXPECT_EQ(w->LabKB(9)->BackColor(), green);
  // Slot 2 is empty; clicking it still ends the old highlight.
  QTest::mouseClick(w->LabKB(2), Qt::LeftButton);
  for (int slot : {0, 3, 9}) EXPECT_EQ(w->LabKB(slot)->BackColor(), back) << slot;
  // Pictures are saved only on request. The extra lessons put two classes into slot 4, one in each
  // week, so that the teacher's picture contains a divided cell.
  if (!qEnvironmentVariableIsEmpty("ZU_VIEWS_SHOTS")) {
    for (int p = 2; p < 4; ++p) M.Periods[p].类型 = 1;
    ShowKB* t = ShowPopupTimetable(nullptr, -1, zhang, -1);
    PutLesson(b, Cell(4, 1), QStringLiteral("语文"));
    PutLesson(a, Cell(4, 0), QStringLiteral("语文"));
    t->Command2(1)->click();
    QTest::mouseClick(t->LabKB(4), Qt::LeftButton);
    const QString dir = qEnvironmentVariable("ZU_VIEWS_SHOTS");
    w->grab().save(dir + QStringLiteral("/showkb-class.png"));
    t->grab().save(dir + QStringLiteral("/showkb-teacher.png"));
  }
}

TEST_F(ShowKBTest, LongTextsShrinkThenTakeTwoLines) {
  QWidget canvas;
  ShowKBCell cell(&canvas);
  // The first rectangle is the normal place of the label, the second the most it may grow to.
  const QRect designed(10, 10, 41, 15), room(5, 6, 50, 21);
  cell.SetPlace(designed, room);
  cell.SetCaption(QStringLiteral("语文"));
  EXPECT_EQ(cell.geometry(), designed);
  EXPECT_EQ(cell.Lines(), QStringList{QStringLiteral("语文")});
  cell.SetCaption(QStringLiteral("一年级1班语|一年级2班语"));
  EXPECT_EQ(cell.geometry(), room);
  // The break comes after the bar, which stays at the end of the first line. text() still returns
  // the caption in one piece, so comparisons do not depend on the wrapping.
  EXPECT_EQ(cell.Lines(), (QStringList{"一年级1班语|", "一年级2班语"}));
  EXPECT_EQ(cell.text(), QStringLiteral("一年级1班语|一年级2班语"));
  // A trailing "|" is no place to break.
  cell.SetCaption(QStringLiteral("一年级1班语文课|"));
  // Breaking after the final bar would leave an empty second line, so the break has to fall inside
  // the name.
  EXPECT_EQ(cell.Lines().size(), 2);
  EXPECT_FALSE(cell.Lines().contains(QString()));
  cell.SetCaption(QString());
  // The enlarged size does not stick: a short caption brings the label back to its normal place.
  EXPECT_EQ(cell.geometry(), designed);
}

TEST_F(ShowKBTest, TextColours) {
  // Type 1 belongs to the cell, not to the course. Both cells get the same course, so the blue
  // text can come from nothing else.
  M.课性质[Cell(1, 0)] = 1;
  PutLesson(a, Cell(1, 0), QStringLiteral("数学"));
  PutLesson(a, Cell(2, 0), QStringLiteral("数学"));
  ShowKB* w = ShowPopupTimetable(nullptr, a, -1, 0);
  EXPECT_EQ(w->LabKB(1)->ForeColor(), QColor(0, 0, 255));
  EXPECT_EQ(w->LabKB(2)->ForeColor(), QColor(Qt::black));
  w->Command2(4)->click();
  EXPECT_EQ(Text(w, 1), QStringLiteral("自动"));
  // 自动 is grey even in a cell of type 1: the text is looked at before the type.
  EXPECT_EQ(w->LabKB(1)->ForeColor(), QColor(192, 192, 192));
}

TEST_F(ShowKBTest, AWindowNeverShowsAnotherClassOrTeacher) {
  QPointer<ShowKB> second = ShowPopupTimetable(nullptr, b, -1);
  QPointer<ShowKB> first = ShowPopupTimetable(nullptr, a, -1);
  QPointer<ShowKB> li4 = ShowPopupTimetable(nullptr, -1, li);
  PutLesson(b, Cell(0, 0), QStringLiteral("语文"));
  // 1班 goes: 2班 moves to index 0 and its window follows it.
  DeleteClass(a);
  RefreshPopupTimetables();
  DropClosed();
  EXPECT_TRUE(first.isNull());
  ASSERT_FALSE(second.isNull());
  // The window held index 1. It finds its class again after the list has moved up and corrects its
  // own index.
  EXPECT_EQ(second->Ban, 0);
  EXPECT_EQ(second->windowTitle(), QStringLiteral("一年级2班的课表"));
  EXPECT_EQ(Text(second, 0), QStringLiteral("语|"));
  DeleteTeacher(QStringLiteral("李四"));
  RefreshPopupTimetables();
  DropClosed();
  // Deleting the teacher closes the teacher's window and leaves the class window open.
  EXPECT_TRUE(li4.isNull());
  EXPECT_FALSE(second.isNull());
}

TEST_F(ShowKBTest, OpeningsWithNothingToShowAndTheSharedWindow) {
  EXPECT_EQ(ShowPopupTimetable(nullptr, -1, -1), nullptr);
  // The school has two classes, so index 9 opens nothing and gives null.
  EXPECT_EQ(ShowPopupTimetable(nullptr, 9, -1), nullptr);
  ShowKB* fallback = ShowPopupTimetable(nullptr, b, 42);
  ASSERT_NE(fallback, nullptr);
  // Teacher 42 does not exist. The window falls back to the class it was also given and drops the
  // bad index.
  EXPECT_EQ(fallback->Tea, -1);
  EXPECT_EQ(fallback->windowTitle(), QStringLiteral("一年级2班的课表"));

  QPointer<ShowKB> shared = ShowSharedPopupTimetable(nullptr, a);
  shared->ComZou(2)->click();
  EXPECT_EQ(ShowSharedPopupTimetable(nullptr, b), shared.data());
  EXPECT_EQ(shared->windowTitle(), QStringLiteral("一年级2班的课表"));
  // The shared window is pointed at another class without losing the week the user chose.
  EXPECT_EQ(shared->DispZou, 1);
  shared->close();
  DropClosed();
  ShowKB* fresh = ShowSharedPopupTimetable(nullptr, a);
  EXPECT_NE(fresh, nullptr);
  // The address could be reused by the allocator, so the week tells a new window from the old one:
  // it starts at the whole cycle again.
  EXPECT_EQ(fresh->DispZou, -1);
  // The fallback window and the fresh shared one; the closed window has left the list.
  EXPECT_EQ(OpenPopupTimetables().size(), 2);
}

}  // namespace
}  // namespace zu::test
