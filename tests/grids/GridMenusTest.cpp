// The cell, header and tile menus: what each place offers, and commands.
#include <QAction>
#include <QMenu>
#include <QTest>
#include <functional>

#include "GridFixture.h"
#include "grids/GridTexts.h"
#include "mainwindow/Pickers.h"
#include "mainwindow/Registry.h"
#include "model/ChangeRecord.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/SpecialCourses.h"
#include "support/TinySchool.h"
#include "widgets/ykKBLable.h"
#include "widgets/ykLabel.h"

namespace zu::test {
namespace {

// A submenu is shown or hidden through its menuAction; isVisible() of the QMenu itself would tell
// whether it is popped up at the moment.
bool shown(QMenu* m) { return m->menuAction()->isVisible(); }

// One clicked place and what the menu should offer there. A header has -1 for the coordinate it
// lacks and for the cell.
struct MenuCase {
  const char* what;
  QString key;
  qint16 day, period, cell;
  bool pinned;
  // 在此排, 合班课, 日期, 课时, the subject's two copy items, 禁止排 > 全部
  bool canSK, heBan, day_, jie, subjectCopies, forbidAll;
};

// Runs PrepareCellMenu for headers and cells in both views. The items checked without a column in
// the table are expected in each case; the columns hold the ones that depend on the place. 张老师 is
// busy at slots 0 and 1 and free at slot 2, which the last case relies on.
TEST_F(GridTest, MenuOffersWhatFitsThePlaceClicked) {
  PutLesson(0, 0, QStringLiteral("语文"));
  PutLesson(0, 1, QStringLiteral("语文"));
  const QString cls = QStringLiteral("Sba初一级1班"), tea = QStringLiteral("Ste张老师");
  const MenuCase cases[] = {
      {"day header", cls, 2, -1, -1, false, false, false, true, false, false, true},
      {"period header", cls, -1, 3, -1, false, false, false, false, true, false, true},
      {"cell with a lesson", cls, 0, 0, 0, false, true, true, true, true, true, true},
      {"empty cell", cls, 2, 0, 2, false, true, true, true, true, false, true},
      {"cell, tile pinned", cls, 0, 0, 0, true, true, true, true, true, true, false},
      {"free teacher cell, tile pinned", tea, 2, 0, 2, true, true, true, true, true, false, true},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new grid for each case, so that a tile pinned by one case is not still pinned in the next.
    Show(c.key);
    if (c.pinned) {
      // The lock command acts on the tile in kmID and toggles, so on a fresh grid it pins tile 0.
      grid->kmID = 0;
      grid->Menu_K_Lock_Click();
    }
    grid->PrepareCellMenu(c.day, c.period, c.cell);
    EXPECT_TRUE(grid->Menu_R_Lock->isVisible());
    EXPECT_TRUE(shown(grid->Menu_R_CanSKnot));
    EXPECT_TRUE(shown(grid->Menu_R_Ke_Xz));
    EXPECT_TRUE(grid->Menu_R_Copy->isVisible());
    EXPECT_TRUE(grid->Menu_R_Pase->isVisible());
    EXPECT_TRUE(grid->Menu_R_Clear->isVisible());
    EXPECT_TRUE(grid->Menu_R_ClearAll->isVisible());
    EXPECT_TRUE(shown(grid->Menu_R_CopySet));
    EXPECT_TRUE(shown(grid->Menu_R_Super));
    EXPECT_EQ(shown(grid->Menu_R_CanSK), c.canSK);
    EXPECT_EQ(shown(grid->Menu_R_HeBanKe), c.heBan);
    EXPECT_EQ(shown(grid->Menu_R_Day), c.day_);
    EXPECT_EQ(shown(grid->Menu_R_Jie), c.jie);
    // The half-day items belong to a period and come and go with the 课时 submenu.
    EXPECT_EQ(grid->Menu_R_S_SXW[0]->isVisible(), c.jie);
    EXPECT_EQ(grid->Menu_R_Copy_KmKS->isVisible(), c.subjectCopies);
    EXPECT_EQ(grid->Menu_R_Copy_KmSet->isVisible(), c.subjectCopies);
    EXPECT_EQ(grid->Menu_R_BZSK[0]->isVisible(), c.forbidAll);
    // One item per tile under both submenus.
    ASSERT_EQ(grid->Menu_R_BZSK.size(), grid->KmList.size() + 1);
    ASSERT_EQ(grid->Menu_R_SKone.size(), grid->KmList.size() + 1);
    if (c.pinned) {
      // Item 0 is not a tile, so tile n sits at item n + 1. With tile 0 pinned, item 1 stays and
      // item 2 is hidden.
      EXPECT_TRUE(grid->Menu_R_BZSK[1]->isVisible());
      if (grid->KmList.size() > 1) {
        EXPECT_FALSE(grid->Menu_R_BZSK[2]->isVisible());
      }
    }
  }
}

TEST_F(GridTest, MenuCaptionsAndMarks) {
  PutLesson(0, 0, QStringLiteral("语文"));
  M.Classes[0].课表[0].锁定 = -1;
  // A subject without a teacher, to see how the item text looks when the teacher's name is empty.
  AddTinySubject(0, QStringLiteral("音&美"), QString(), 1);
  Show(QStringLiteral("Sba初一级1班"));
  // Day 1 of period 0 is an empty, unlocked cell, so nothing can be combined or shown as locked
  // here.
  grid->PrepareCellMenu(1, 0, 1);
  EXPECT_EQ(grid->Menu_R_HB_Ban->text(), QStringLiteral("选班"));
  EXPECT_FALSE(grid->Menu_R_HB_Set->isEnabled());
  // Placeable subjects are marked under 在此排 only; "&" stays a character.
  EXPECT_EQ(grid->Menu_R_SKone[2]->text(), QStringLiteral("数学 李老师[可以排]"));
  EXPECT_EQ(grid->Menu_R_BZSK[2]->text(), QStringLiteral("数学 李老师"));
  // Qt reads a single & in an action's text as the mark of a shortcut letter, so it is doubled.
  // The space at the end is the separator before the missing teacher.
  EXPECT_EQ(grid->Menu_R_BZSK[3]->text(), QStringLiteral("音&&美 "));
  EXPECT_FALSE(grid->Menu_R_Lock->isChecked());
  grid->PrepareCellMenu(0, -1, -1);  // the day with the locked lesson
  EXPECT_TRUE(grid->Menu_R_Lock->isChecked());
  // A day header has no single cell to place into. The check fails only if the mark is present and
  // 在此排 is offered as well; a leftover mark in a hidden submenu is accepted.
  EXPECT_FALSE(grid->Menu_R_SKone[2]->text().contains(QStringLiteral("[可以排]")) &&
               grid->Menu_R_CanSK->menuAction()->isVisible());
  grid->PrepareCellMenu(0, 0, 0);
  EXPECT_EQ(grid->Menu_R_Copy_KmKS->text(), QStringLiteral("语文 课时"));
  EXPECT_EQ(grid->Menu_R_Copy_KmSet->text(), QStringLiteral("语文 特殊要求"));

  grid->SetczStr(QStringLiteral("Ste张老师"));
  // Tile 1 of the teacher is 语文 in class 1, so in this view the item names the class where the
  // class view names the teacher.
  grid->PrepareCellMenu(1, 0, 1);
  EXPECT_TRUE(grid->Menu_R_SKone[2]->text().startsWith(QStringLiteral("语文 初一级2班")));
}

TEST_F(GridTest, LockAndClearCommandsOnAHeader) {
  // Fills day 2 from top to bottom, cell p * 5 + 2, with 数学 in the even periods and 语文 in the odd
  // ones.
  for (int p = 0; p < 8; ++p)
    PutLesson(0, p * 5 + 2, p % 2 ? QStringLiteral("语文") : QStringLiteral("数学"));
  Show(QStringLiteral("Sba初一级1班"));
  grid->PrepareCellMenu(2, -1, -1);
  // On a day header the command covers the whole column, so all eight cells become locked.
  grid->Menu_R_Lock->trigger();
  for (int p = 0; p < 8; ++p) EXPECT_EQ(M.Classes[0].课表[p * 5 + 2].锁定, -1) << p;
  // The menu is prepared again because its check mark is worked out from the lessons at that time;
  // the second trigger then unlocks.
  grid->PrepareCellMenu(2, -1, -1);
  EXPECT_TRUE(grid->Menu_R_Lock->isChecked());
  grid->Menu_R_Lock->trigger();
  EXPECT_EQ(M.Classes[0].课表[2].锁定, 0);

  // Cell 7 is day 2 of period 1 and holds 语文; it is the one lesson that has to survive the
  // clearing.
  M.Classes[0].课表[7].锁定 = -1;
  // Answers are used up in order: the first call is refused and changes nothing, the second goes
  // through.
  fe.answers = {MsgAnswer::No, MsgAnswer::Yes};
  grid->Menu_R_ClearAll_Click();
  EXPECT_EQ(M.Classes[0].课表[2].课程, QStringLiteral("数学"));
  grid->Menu_R_ClearAll_Click();
  // The first field of a logged message is cut off at the bar, which leaves the question's text.
  EXPECT_EQ(
      fe.Messages().value(0).section(u'|', 1),
      QStringLiteral("所有初一级1班的课表都会被删除（它的各种设置和锁定的课除外），是否继续？"));
  EXPECT_EQ(M.Classes[0].课表[2].课程, QString());
  EXPECT_EQ(M.Classes[0].课表[7].课程, QStringLiteral("语文"));
}

TEST_F(GridTest, LessonTypeChangeClearsTheSlotInEveryClass) {
  // Adds a second lesson type, which gets index 1 and its own menu item.
  M.所有课性质 << QStringLiteral("自习");
  PutLesson(0, 4, QStringLiteral("语文"));
  PutLesson(1, 4, QStringLiteral("数学"));
  // A lesson in the neighbouring slot 3, to show that only slot 4 is cleared.
  PutLesson(1, 3, QStringLiteral("数学"));
  Show(QStringLiteral("Sba初一级1班"));
  grid->PrepareCellMenu(4, 0, 4);
  ASSERT_EQ(grid->Menu_R_S_KeType.size(), 2);
  EXPECT_TRUE(grid->Menu_R_S_KeType[0]->isChecked());
  grid->Menu_R_S_KeType[0]->trigger();  // the type it has: nothing cleared
  EXPECT_EQ(M.Classes[0].课表[4].课程, QStringLiteral("语文"));
  // Changing the type of slot 4 removes the lessons of both classes there, although the menu was
  // opened on class 0, and also frees 李老师 at that slot.
  grid->Menu_R_S_KeType_Click(1);
  EXPECT_EQ(M.课性质[4], 1);
  EXPECT_EQ(M.Classes[0].课表[4].课程, QString());
  EXPECT_EQ(M.Classes[1].课表[4].课程, QString());
  EXPECT_EQ(M.Teachers[1].课表[4], -1);
  EXPECT_EQ(M.Classes[1].课表[3].课程, QStringLiteral("数学"));
}

TEST_F(GridTest, CopyCommandsPickClassesWithNothingLeftOut) {
  AddTinyClass(QStringLiteral("初一级"), QStringLiteral("3班"));
  AddTinyClass(QStringLiteral("初一级"), QStringLiteral("4班"));
  QStringList leftOut;
  QString answer;
  // Records which classes the command leaves out and replies with answer. Both are captured by
  // reference, so the test changes the reply by assigning answer before the next command.
  pickers::SelectBan = [&](QWidget*, const QString& no, const QString& sel) {
    leftOut << no;
    EXPECT_EQ(sel, QString());
    return answer;
  };
  PutLesson(0, 0, QStringLiteral("语文"));
  Show(QStringLiteral("Sba初一级1班"));
  // A combined lesson leaves out the class itself ...
  answer = QString();
  grid->PrepareCellMenu(0, 0, 0);
  grid->Menu_R_HB_Ban_Click();
  // ... the copies that follow leave out nothing.
  M.Classes[0].默认预设课表 = -1;
  // An emptied preset in cell 9 is the mark by which the copy is recognised in the other classes.
  M.Classes[0].课表[9].预设.clear();
  answer = QStringLiteral("1|2|3");
  grid->Menu_R_S_kbSetTo_Click();
  ASSERT_EQ(leftOut.size(), 2);
  EXPECT_EQ(leftOut[0], QStringLiteral("0"));
  EXPECT_EQ(leftOut[1], QString());
  // The three classes of the reply 1|2|3 are counted in the message.
  EXPECT_EQ(fe.Messages().value(0), QStringLiteral("Ok|成功将本班预设课表应用于3个班."));
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(M.Classes[c].默认预设课表, -1);
    EXPECT_EQ(M.Classes[c].课表[9].预设, QString());
  }
  // The subject's hours to class 2 only.
  M.Classes[0].科目[0].TypeSettings[0].课时 = 7;
  // The reply names class 1 alone, and the menu is prepared on cell 0 again so that 语文 is the
  // subject copied.
  answer = QStringLiteral("1");
  grid->PrepareCellMenu(0, 0, 0);
  grid->Menu_R_Copy_KmKS_Click();
  EXPECT_EQ(M.Classes[1].科目[0].TypeSettings[0].课时, 7);
  // Class 2 was added without subjects and was not picked, so it still has none; value() then
  // yields a default entry instead of reading past the end.
  EXPECT_EQ(M.Classes[2].科目.value(0).名称, QString());
  EXPECT_EQ(leftOut.last(), QString());

  grid->SetczStr(QStringLiteral("Ste张老师"));
  // A teacher view has no class to copy from, so the command ends in a message.
  grid->Menu_R_S_kbSetTo_Click();
  EXPECT_EQ(fe.Messages().last(), QStringLiteral("Ok|请在班的课表中设置！"));
}

TEST_F(GridTest, TeacherKeepsCoursesHeWasNeverOffered) {
  // 书法 is no subject group: it is never offered.
  const qint16 s = AddTinySubject(0, QStringLiteral("书法"), QStringLiteral("张老师"), 1);
  // Takes away the group that was added last, so the course exists in class 0 without a group.
  M.Groups.removeLast();
  ASSERT_EQ(M.Classes[0].科目[s].教师, QStringLiteral("张老师"));
  QString offered;
  // Plays a user who unticks one course. The fields include the class, the subject's index, the
  // ticked state and the teacher: -1|1|0 is 语文 of class 1, -1|0|1 is 数学 of class 0. The other
  // entries go back as they came.
  pickers::SelectKM4 = [&](QWidget*, qint16 tea, const QString& sstr) {
    EXPECT_EQ(tea, 0);
    offered = sstr;
    QString reply = sstr;
    return reply.replace(QStringLiteral("-1|1|0|初一级|true|张老师"),
                         QStringLiteral("-1|1|0|初一级|false|张老师"));
  };
  Show(QStringLiteral("Ste张老师"));
  grid->Menu_K_Add_Click();
  // A course that is not offered cannot come back ticked, so the command must not read its absence
  // as unticked; that would take 书法 from the teacher.
  EXPECT_FALSE(offered.contains(QStringLiteral("书法")));
  EXPECT_TRUE(offered.contains(QStringLiteral("-1|0|1|初一级|false|李老师")));
  EXPECT_EQ(M.Classes[0].科目[s].教师, QStringLiteral("张老师"));
  EXPECT_EQ(M.Classes[0].科目[0].教师, QStringLiteral("张老师"));
  // This is the one course unticked in the reply, and it loses its teacher.
  EXPECT_EQ(M.Classes[1].科目[0].教师, QString());
  // Without a picker nothing changes.
  pickers::SelectKM4 = nullptr;
  grid->Menu_K_Add_Click();
  EXPECT_EQ(M.Classes[0].科目[0].教师, QStringLiteral("张老师"));
}

TEST_F(GridTest, TileCommands) {
  Show(QStringLiteral("Sba初一级1班"));
  // 增加 adds a subject group, the course and its tile.
  fe.inputs = {QStringLiteral("美术")};
  // In a class view the command asks for a name, and the new tile goes behind the two existing
  // ones.
  grid->Menu_K_Add_Click();
  EXPECT_EQ(grid->KmList.size(), 3);
  EXPECT_EQ(grid->KmLabel[2]->KmName(), QStringLiteral("美术"));
  // 锁定 pins, and again unpins.
  grid->kmID = 1;
  grid->Menu_K_Lock_Click();
  EXPECT_EQ(grid->LockKm, 1);
  EXPECT_EQ(grid->KmLabel[1]->Lockkb(), 1);
  grid->kmID = 1;
  grid->Menu_K_Lock_Click();
  EXPECT_EQ(grid->LockKm, -1);
  // 删除 answered No still rebuilds; Yes removes the course.
  grid->kmID = 2;
  // No leaves the three tiles as they are, Yes removes the last. kmID is set again before the
  // second try instead of relying on it outliving the rebuild.
  fe.answers = {MsgAnswer::No, MsgAnswer::Yes};
  grid->Menu_K_Del_Click();
  EXPECT_EQ(grid->KmList.size(), 3);
  grid->kmID = 2;
  grid->Menu_K_Del_Click();
  EXPECT_EQ(grid->KmList.size(), 2);
  // 课时 takes a number; anything else is ignored.
  grid->kmID = 0;
  // The first input is no number, so the hours stay at 5; the second sets them to 8.
  fe.inputs = {QStringLiteral("abc"), QStringLiteral("8")};
  grid->Menu_R_Km_Ks_Click();
  EXPECT_EQ(M.Classes[0].科目[0].TypeSettings[0].课时, 5);
  grid->Menu_R_Km_Ks_Click();
  EXPECT_EQ(M.Classes[0].科目[0].TypeSettings[0].课时, 8);
  // The log joins prompt, default and title with bars. The last prompt still proposes 5, which
  // also shows that abc was not stored.
  EXPECT_EQ(fe.CallsOf(QStringLiteral("InputBox")).last(),
            QStringLiteral("初一级1班 语文 1周 正课 总课时数为：|5|请输入新的课时"));
  // 教师: a chooser closed without a choice keeps the teacher.
  pickers::SelectTea = [](QWidget*, const QString& pre, qint16, bool) { return pre; };
  grid->kmID = 0;
  // The chooser hands back the name it was given, as when it is closed without a choice.
  grid->Menu_R_Tea_Click();
  EXPECT_EQ(M.Classes[0].科目[0].教师, QStringLiteral("张老师"));
}

TEST_F(GridTest, ForbidAllClosesTheSlotAndAllowsItAgain) {
  PutLesson(0, 3, QStringLiteral("语文"));
  Show(QStringLiteral("Sba初一级1班"));
  grid->PrepareCellMenu(3, 0, 3);
  EXPECT_FALSE(grid->Menu_R_BZSK[0]->isChecked());
  // Forbidding the slot empties its preset and removes the lesson that was there.
  grid->Menu_R_BZSK[0]->trigger();
  EXPECT_EQ(PresetCourseOf(0, 3), QString());
  EXPECT_EQ(M.Classes[0].课表[3].课程, QString());
  grid->PrepareCellMenu(3, 0, 3);
  EXPECT_TRUE(grid->Menu_R_BZSK[0]->isChecked());
  // The same item is a switch: triggered while checked, it sets the preset back to 自动.
  grid->Menu_R_BZSK[0]->trigger();
  EXPECT_EQ(PresetCourseOf(0, 3), QStringLiteral("自动"));
  // A subject item sets the subject's code and greys the slot for it.
  grid->PrepareCellMenu(-1, 1, -1);
  // Item 2 is tile 1, 数学. The menu was prepared for the header of period 1, so the code goes into
  // that period's five cells, 5 to 9.
  grid->Menu_R_BZSK[2]->trigger();
  for (int d = 0; d < 5; ++d) EXPECT_EQ(M.Classes[0].科目[1].特殊[5 + d], 1) << d;
  // The teacher's own slot in the teacher view.
  grid->SetczStr(QStringLiteral("Ste张老师"));
  grid->PrepareCellMenu(2, 0, 2);
  grid->Menu_R_BZSK[0]->trigger();
  // The teacher's closed slots are kept as text with one field per slot, separated by bars; field
  // 2 belongs to slot 2.
  EXPECT_EQ(M.Teachers[0].特殊情况.split(u'|').value(2), QStringLiteral("1"));
  EXPECT_EQ(grid->KBLabel[2]->JinZhi(), 1);
}

TEST_F(GridTest, TileDeletedFromItsOwnMenu) {
  Show(QStringLiteral("Sba初一级1班"));
  // Set after Show, which installs a hook of its own on the new grid. This one picks 删除 at once,
  // so the tile is deleted while the click on it is still being handled.
  grid->PopupHook = [this](QMenu* m, const QPoint&) {
    popups << m->objectName();
    grid->Menu_K_Del->trigger();
  };
  fe.answers = {MsgAnswer::Yes};
  ykKBLable* tile = grid->KmLabel[1];
  // The tile has to stay alive until its own mouse event has returned, even though the command
  // inside removes it from the list.
  QTest::mouseClick(tile, Qt::RightButton, {}, tile->rect().center());
  EXPECT_EQ(popups, QStringList{QStringLiteral("Menu_Km")});
  EXPECT_EQ(grid->KmList.size(), 1);
  EXPECT_EQ(M.Classes[0].科目.size(), 1);
  // Objects given to deleteLater() are destroyed when this event is delivered. The test runs no
  // event loop that would do it, so it is sent by hand before the tiles are counted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(grid->KmLabel.size(), 1);
}

TEST_F(GridTest, DayDeletionAsksFirst) {
  Show(QStringLiteral("Sba初一级1班"));
  grid->PrepareCellMenu(2, -1, -1);
  // The first trigger is refused and leaves five days; the second deletes day 2 without preparing
  // the menu again.
  fe.answers = {MsgAnswer::No, MsgAnswer::Yes};
  grid->Menu_R_S_DelDay->trigger();
  EXPECT_EQ(M.上课天数, 5);
  grid->Menu_R_S_DelDay->trigger();
  EXPECT_EQ(M.上课天数, 4);
  // Four days of eight periods leave 32 cells, and 星期三 moves down from index 3 to 2.
  EXPECT_EQ(grid->KBLabel.size(), 32);
  EXPECT_EQ(grid->TSLabel[2]->Caption(), QStringLiteral("星期三"));
  EXPECT_EQ(grid->MenuTs, 0);
}

// Each command changes the shape of the week and redraws the open grid. The result is compared
// with a second grid that shows the same class from scratch, so anything left over on a tile, in
// text, colour or picture, makes the two differ.
TEST_F(GridTest, WeekCommandsRedrawTheTilesAsShowingTheClassAgainWould) {
  const qint16 k = AddTinySubject(0, QStringLiteral("电脑"), QStringLiteral("王老师"), 2);
  // A third subject with a room, so that the tiles also have a room name to lose or keep.
  M.Classes[0].科目[k].教室 = QStringLiteral("微机室");
  PutLesson(0, 0, QStringLiteral("语文"));
  const QString key = QStringLiteral("Sba初一级1班");
  // What a tile shows: its texts, colours and picture.
  auto tiles = [](const ykKBGrid& g) {
    // Gives one line per tile. The picture enters as a hash of its pixels, which keeps the text
    // short when a comparison fails and the two strings are printed.
    QStringList out;
    for (ykKBLable* t : g.KmLabel) {
      const QImage picture = t->grab().toImage();
      out << t->KmName() + u'|' + t->RoomName() + u'|' + QString::number(t->ColorTo(), 16) + u'|' +
                 QString::number(t->Color2(), 16) + u'|' +
                 QString::number(qHashBits(picture.constBits(), picture.sizeInBytes()));
    }
    return out.join(u'\n').toStdString();
  };
  struct Case {
    const char* what;
    std::function<void(ykKBGrid&)> command;
  };
  const Case cases[] = {
      {"日期 > 删除",
       [](ykKBGrid& g) {
         g.PrepareCellMenu(2, -1, -1);
         g.Menu_R_S_DelDay->trigger();
       }},
      {"日期 > 插入",
       [](ykKBGrid& g) {
         g.PrepareCellMenu(2, -1, -1);
         g.Menu_R_S_AddDay->trigger();
       }},
      {"课时 > 删除",
       [](ykKBGrid& g) {
         g.PrepareCellMenu(-1, 3, -1);
         g.Menu_R_S_DelJie->trigger();
       }},
      {"课时 > 插入",
       [](ykKBGrid& g) {
         g.PrepareCellMenu(-1, 3, -1);
         g.Menu_R_S_AddJie->trigger();
       }},
      {"下午",
       [](ykKBGrid& g) {
         g.PrepareCellMenu(-1, 2, -1);
         g.Menu_R_S_SXW[1]->trigger();
       }},
  };
  // The school is not rebuilt between the cases, so their changes add up: the day deleted by the
  // first case is made up for by the second, and the period deleted by the third by the fourth.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Show(key);
    // The deletions ask first.
    if (QString::fromUtf8(c.what).endsWith(QStringLiteral("删除"))) fe.answers = {MsgAnswer::Yes};
    c.command(*grid);
    // Taken before the second grid exists, so that nothing done there can influence it.
    const std::string after = tiles(*grid);
    ykKBGrid fresh;
    fresh.resize(grid->size());
    fresh.show();
    fresh.SetczStr(key);
    // The tiles' colours depend on the selected cell, so the new grid takes over the selection and
    // is coloured again before the comparison.
    fresh.SelJs = grid->SelJs;
    fresh.MarkPlaces();
    EXPECT_EQ(after, tiles(fresh));
  }
}

TEST_F(GridTest, HeaderClicksOpenTheMenuForTheirDayOrPeriod) {
  Show(QStringLiteral("Sba初一级1班"));
  // The middle button must not open a menu; the left and the right one both do.
  Click(grid->TSLabel[2], Qt::MiddleButton);
  EXPECT_TRUE(popups.isEmpty());
  Click(grid->TSLabel[2]);
  EXPECT_EQ(popups, QStringList{QStringLiteral("Menu_R")});
  // A day header sets the day and leaves the period at -1; a period header does the same the other
  // way round.
  EXPECT_EQ(grid->MenuTs, 2);
  EXPECT_EQ(grid->MenuJs, -1);
  Click(grid->JSLabel[3], Qt::RightButton);
  EXPECT_EQ(grid->MenuJs, 3);
  EXPECT_EQ(grid->MenuCell, -1);
  // The period's half-day moves the boundary.
  ASSERT_TRUE(grid->Menu_R_S_SXW[0]->isChecked());
  // Moving period 3 to the second half takes the later periods along: 0 to 2 have type 0, and 3 to
  // 7 have type 1.
  grid->Menu_R_S_SXW[1]->trigger();
  for (int p = 0; p < 8; ++p) EXPECT_EQ(M.Periods[p].类型, p >= 3 ? 1 : 0) << p;
  grid->PrepareCellMenu(-1, 5, -1);
  EXPECT_TRUE(grid->Menu_R_S_SXW[1]->isChecked());
  // Moving period 5 back to the first half takes the earlier ones along, so type 1 now begins at
  // period 6.
  grid->Menu_R_S_SXW[0]->trigger();
  for (int p = 0; p < 8; ++p) EXPECT_EQ(M.Periods[p].类型, p >= 6 ? 1 : 0) << p;
}

TEST_F(GridTest, CombinedLessonMadeOpenedAndDissolvedFromACell) {
  PutLesson(0, 4, QStringLiteral("语文"));
  QStringList opened;
  // Stands in for the settings window and notes the index it is opened with; -9 would show that no
  // index was passed.
  InstallWindow(LinkedWindow::SetKCts,
                [&](const WindowArgs& a) { opened << QString::number(a.index.value_or(-9)); });
  QString leftOut;
  pickers::SelectBan = [&](QWidget*, const QString& no, const QString&) {
    leftOut = no;
    return QStringLiteral("1");
  };
  Show(QStringLiteral("Sba初一级1班"));
  // An empty cell has nothing to share.
  Click(grid->KBLabel[5], Qt::RightButton);
  // Without a lesson in the cell the command stops at a message and does not get as far as
  // combining classes.
  grid->Menu_R_HB_Ban->trigger();
  EXPECT_EQ(fe.Messages().value(0), QStringLiteral("Ok|请先安排一门学科在这节课上！"));
  Click(grid->KBLabel[4], Qt::RightButton);
  // The caption tells which way the item works: 选班 picks classes to combine, and 解散, once the
  // lesson is combined, dissolves it.
  ASSERT_EQ(grid->Menu_R_HB_Ban->text(), QStringLiteral("选班"));
  grid->Menu_R_HB_Ban->trigger();
  EXPECT_EQ(leftOut, QStringLiteral("0"));
  // Both classes carry the mark, the one whose menu was used and the one picked.
  EXPECT_EQ(M.Classes[0].课表[4].特殊, 1);
  EXPECT_EQ(M.Classes[1].课表[4].特殊, 1);
  Click(grid->KBLabel[4], Qt::RightButton);
  EXPECT_EQ(grid->Menu_R_HB_Ban->text(), QStringLiteral("解散"));
  EXPECT_TRUE(grid->Menu_R_HB_Set->isEnabled());
  grid->Menu_R_HB_Set->trigger();
  EXPECT_EQ(opened.size(), 1);
  // The window must open on the combined lesson of this very cell. Its index is looked up by class
  // 0 and a mask with slot 4 set out of the 40.
  EXPECT_EQ(opened.value(0), QString::number(FindSpecialCourseConflict(QStringLiteral("0"),
                                                                       SingleSlotMask(4, 40), -1)));
  // 解散 frees the slot in both classes.
  grid->PrepareCellMenu(4, 0, 4);
  // Triggered from class 0, the command takes the mark off the other class as well.
  grid->Menu_R_HB_Ban->trigger();
  EXPECT_EQ(M.Classes[1].课表[4].特殊, 0);
  EXPECT_EQ(M.Classes[0].课表[4].特殊, 0);
}

TEST_F(GridTest, PlaceHereWithANewSubject) {
  Show(QStringLiteral("Sba初一级1班"));
  Click(grid->KBLabel[6], Qt::RightButton);
  fe.inputs = {QStringLiteral("书法")};
  // Item 0 asks for a new subject. The name typed creates the group, adds a tile to the class and
  // places the lesson in the clicked cell 6.
  grid->Menu_R_SKone[0]->trigger();
  EXPECT_GE(FindGroup(QStringLiteral("书法")), 0);
  ASSERT_EQ(grid->KmList.size(), 3);
  EXPECT_EQ(grid->KmLabel[2]->KmName(), QStringLiteral("书法"));
  EXPECT_EQ(M.Classes[0].课表[6].课程, QStringLiteral("书法"));
  // A subject tile's item places that subject, as one undo step.
  Click(grid->KBLabel[7], Qt::RightButton);
  grid->Menu_R_SKone[2]->trigger();
  EXPECT_EQ(M.Classes[0].课表[7].课程, QStringLiteral("数学"));
  // One step back empties cell 7 again and leaves the 书法 placed before it in cell 6.
  ChangeRecord().MovePre(0);
  EXPECT_EQ(M.Classes[0].课表[7].课程, QString());
  EXPECT_EQ(M.Classes[0].课表[6].课程, QStringLiteral("书法"));
  // The teacher view cannot make subjects.
  grid->SetczStr(QStringLiteral("Ste张老师"));
  grid->PrepareCellMenu(0, 0, 0);
  // The same item in a teacher view ends in a message, since there is no class to add the subject
  // to.
  grid->Menu_R_SKone[0]->trigger();
  EXPECT_EQ(fe.Messages().last(), QStringLiteral("Ok|请在班的课表中新建学科"));
}

TEST_F(GridTest, ClipboardTextOfTheShownTimetable) {
  // Replaces the fixture's school by one of two days and two periods, which keeps the expected
  // text short.
  ResetSchool(2, 2, 1);
  const qint16 c = AddTinyClass(QStringLiteral("初一级"), QStringLiteral("1班"));
  AddTinySubject(c, QStringLiteral("语文"), QStringLiteral("张老师"), 2);
  // With two days, cell 3 is day 1 of period 1, the lower right one.
  PutLesson(c, 3, QStringLiteral("语文"));
  M.日期名称 = {QStringLiteral("周一"), QStringLiteral("周二")};
  Show(QStringLiteral("Sba初一级1班"));
  // A lesson reads teacher, subject, room; this one has no room, so the text ends in a comma.
  EXPECT_EQ(grid->ClipboardText(),
            QStringLiteral("\t周一\t周二\t\r\n第1节\t\t\t\r\n第2节\t\t张老师,语文,\t\r\n"));
}

TEST_F(GridTest, DayNameAskedUnderItsTitle) {
  Show(QStringLiteral("Sba初一级1班"));
  // The blanks around the name must not reach the stored day name.
  fe.inputs = {QStringLiteral(" 周一 ")};
  grid->PrepareCellMenu(0, -1, -1);
  grid->Menu_R_S_EditDay_Click();
  // The log shows prompt, default and title; the default is the day's present name, 星期日 for day 0.
  EXPECT_EQ(fe.CallsOf(QStringLiteral("InputBox")),
            QStringList{
                QStringLiteral("请输入这一天的名称，比如“星期一”、“第15天”:|星期日|修改日期名称")});
  EXPECT_EQ(M.日期名称[0], QStringLiteral("周一"));
  // The header follows at once, without a further call from the test.
  EXPECT_EQ(grid->TSLabel[0]->Caption(), QStringLiteral("周一"));
}

}  // namespace
}  // namespace zu::test
