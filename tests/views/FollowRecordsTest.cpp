// Every timetable view after classes, teachers, grades, rooms or groups were
// deleted or moved elsewhere: it acts on the record it showed, or on none
// once that record is gone.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>

#include "grids/ykKBGrid.h"
#include "model/ChangeRecord.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "model/ShownRecord.h"
#include "operations/ClassSubjects.h"
#include "operations/GradesClasses.h"
#include "operations/RoomsGroups.h"
#include "rules/LessonOps.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"
#include "views/BanKB.h"
#include "views/GPKB.h"
#include "views/GpKBGrid.h"
#include "views/KBGrid.h"
#include "views/KBTS.h"
#include "views/LjKBGrid.h"
#include "views/LjKBGridLayout.h"
#include "views/ShowKB.h"
#include "views/TeaKB.h"
#include "views/TeacherList.h"

namespace zu {
namespace {

// Checks that a timetable view keeps hold of its record when positions in the model's lists shift.
// Views and helpers name a record by its index, so a deletion or swap puts another record at the
// same index. The first fixture runs a table of view openers against four changes and compares
// record names before and after; the second issues view commands after a deletion and looks
// whether a neighbouring class kept its lesson. Both work on the one process-wide school, so the
// order matters: set up, open the view, change the model through the operations, then ask the
// view.
enum class Kind { Class, Teacher, Grade, Room, Group };

// Three of every kind, the middle one shown: 初一级1班..3班, 初二级1班,
// 初三级1班; 张老师, 李老师, 王老师; rooms 101..103; subjects 语文, 数学, 英语.
class FollowRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFrontend(&ui);
    InstallLessonOperations();
    test::ResetSchool(5, 4, 1);
    for (const char* n : {"1班", "2班", "3班"})
      test::AddTinyClass(QStringLiteral("初一级"), QString::fromUtf8(n));
    test::AddTinyClass(QStringLiteral("初二级"), QStringLiteral("1班"));
    test::AddTinyClass(QStringLiteral("初三级"), QStringLiteral("1班"));
    test::AddTinySubject(0, QStringLiteral("语文"), QStringLiteral("张老师"), 4);
    test::AddTinySubject(1, QStringLiteral("数学"), QStringLiteral("李老师"), 4);
    test::AddTinySubject(2, QStringLiteral("英语"), QStringLiteral("王老师"), 4);
    // IDs start at 1 and so differ from the index: the teacher at index 1 gets ID 2. A mix-up of
    // the two would pick another record.
    for (qint16 t = 0; t < M.Teachers.size(); ++t) M.Teachers[t].ID = qint16(t + 1);
    for (qint16 g = 0; g < M.Grades.size(); ++g) M.Grades[g].ID = qint16(g + 1);
    for (const char* r : {"101", "102", "103"}) AddRoom(QString::fromUtf8(r), QString());
    test::PutLesson(1, 0, QStringLiteral("数学"));
    test::PutLesson(2, 1, QStringLiteral("英语"));
    // Drops whatever the set-up itself recorded, so a test begins with an empty change record.
    ChangeRecord().Clear();
  }
  // The frontend is a member of the fixture and dies with it, so the global pointer has to be
  // reset first.
  void TearDown() override { SetFrontend(nullptr); }
  test::FakeFrontend ui;
};

// The name of record i (a class's key); "" for none.
QString nameOf(Kind kind, qint16 i) {
  // A class is named by its key because 1班 stands in three grades and the bare name would not tell
  // them apart. An index that At rejects gives the empty text, which is what the tests expect of a
  // view whose record is gone.
  switch (kind) {
    case Kind::Class:
      return At(M.Classes, i) ? M.Classes[i].Key() : QString();
    case Kind::Teacher:
      return At(M.Teachers, i) ? M.Teachers[i].姓名 : QString();
    case Kind::Grade:
      return At(M.Grades, i) ? M.Grades[i].名称 : QString();
    case Kind::Room:
      return At(M.Rooms, i) ? M.Rooms[i].名称 : QString();
    case Kind::Group:
      return At(M.Groups, i) ? M.Groups[i].名称 : QString();
  }
  return QString();
}

// A view showing record 1 of its kind, and what it acts on now.
struct Opened {
  std::shared_ptr<QWidget> widget;
  // Reads the view's index at the moment of the call, so the same Opened can be asked before and
  // after a change. Some of these functions also run expectations of their own on the view's
  // cells, columns or rows.
  std::function<QString()> shown;
};

// The opener is stored as a function, not as a ready view, because the test needs a new view on a
// newly built school for each change.
struct ViewKind {
  const char* what;
  Kind kind;
  std::function<Opened()> open;
};

// Deletes record i of the kind through the operations.
void deleteAt(Kind kind, qint16 i) {
  // Taken as a copy before anything is removed: apart from classes, the operations find the record
  // by name, and the list entry it came from is about to go.
  const QString name = nameOf(kind, i);
  switch (kind) {
    case Kind::Class:
      DeleteClass(i);
      break;
    case Kind::Teacher:
      DeleteTeacher(name);
      break;
    case Kind::Grade:
      DeleteGrade(name);
      break;
    case Kind::Room:
      DeleteRoom(name);
      break;
    case Kind::Group:
      DeleteGroup(name);
      break;
  }
}

// Moves record 1 to 0; false for rooms, which keep their order.
bool moveUp(Kind kind) {
  // A false result makes the test skip the Move step for that kind.
  switch (kind) {
    case Kind::Class:
      return SwapClasses(0, 1) != 0;
    case Kind::Teacher:
      return SwapTeachers(0, 1) != 0;
    case Kind::Grade:
      return SwapGrades(0, 1) != 0;
    case Kind::Group:
      return SwapGroups(0, 1) != 0;
    case Kind::Room:
      return false;
  }
  return false;
}

// Renames record 1 through the operations; its new name.
QString renameSecond(Kind kind) {
  QString now = nameOf(kind, 1), wanted;
  switch (kind) {
    case Kind::Class:
      RenameClass(1, QStringLiteral("9班"));
      break;
    case Kind::Teacher:
      RenameTeacher(now, QStringLiteral("赵老师"));
      break;
    case Kind::Grade:
      RenameGrade(now, QStringLiteral("初九级"));
      break;
    case Kind::Room:
      wanted = QStringLiteral("202");
      RenameRoom(now, wanted);
      break;
    case Kind::Group:
      wanted = QStringLiteral("算术");
      RenameGroup(now, wanted);
      break;
  }
  // Read back from the model, not returned from the literals above, so a class gives its key again
  // and not just 9班, and a rename that did not take effect shows as an unchanged name.
  return nameOf(kind, 1);
}

// Takes ownership of a widget just made with new. The openers' lambdas copy the returned pointer,
// so the view lives until the last of them is gone.
template <class W>
std::shared_ptr<W> shownWidget(W* w) {
  std::shared_ptr<W> p(w);
  p->resize(800, 500);
  p->show();
  return p;
}

std::vector<ViewKind> viewKinds() {
  const auto ck = Kind::Class, tk = Kind::Teacher;
  return {
      {"grid, class", ck,
       [] {
         auto g = shownWidget(new ykKBGrid);
         // The text is a kind prefix followed by the record's name: Sba for a class, Ste a
         // teacher, Sjs a room, Sgp a group. Here it selects the class at index 1.
         g->SetczStr(QStringLiteral("Sba初一级2班"));
         return Opened{g, [g] {
                         // Every cell stands for the class shown.
                         for (qint16 b : g->JsBan) EXPECT_EQ(b, g->Ban());
                         // A teacher index of 0 or more means the grid has left class mode; the
                         // question mark matches no record's name, so the comparison fails
                         // visibly.
                         return g->Tea() >= 0 ? QStringLiteral("?") : nameOf(Kind::Class, g->Ban());
                       }};
       }},
      {"grid, teacher", tk,
       [] {
         auto g = shownWidget(new ykKBGrid);
         g->SetczStr(QStringLiteral("Ste李老师"));
         return Opened{g, [g] { return nameOf(Kind::Teacher, g->Tea()); }};
       }},
      {"classic class pane", ck,
       [] {
         auto p = shownWidget(new BanKB);
         p->SetczStr(QStringLiteral("Sba初一级2班"));
         p->ReWrite();
         return Opened{p, [p] {
                         const KBGrid* g = p->KBGrid1;
                         for (qint16 b : g->KbThis()) EXPECT_EQ(b, g->Ban);
                         return g->Tea >= 0 ? QStringLiteral("?") : nameOf(Kind::Class, g->Ban);
                       }};
       }},
      {"classic teacher pane", tk,
       [] {
         auto p = shownWidget(new TeaKB);
         p->SetczStr(QStringLiteral("Ste李老师"));
         p->ReWrite();
         return Opened{p, [p] { return nameOf(Kind::Teacher, p->KBGrid1->Tea); }};
       }},
      {"slot strip", ck,
       [] {
         auto s = shownWidget(new KBTS);
         s->SetBan(1);
         return Opened{s, [s] { return nameOf(Kind::Class, s->Ban()); }};
       }},
      {"grade view", Kind::Grade,
       [] {
         auto g = shownWidget(new LjKBGrid);
         g->lj = 1;
         g->ReWrite();
         return Opened{g, [g] {
                         // When the grade is gone the name is empty, and the columns are compared
                         // with the list for 9999, an index no grade here has, instead of trusting
                         // what lj still holds.
                         const QString grade = nameOf(Kind::Grade, g->lj);
                         // The columns are the classes of the grade shown.
                         EXPECT_EQ(g->ClassColumns(),
                                   ljkb::ListedClasses(grade.isEmpty() ? 9999 : g->lj));
                         return grade;
                       }};
       }},
      {"room view", Kind::Room,
       [] {
         auto p = shownWidget(new GPKB);
         p->SetczStr(QStringLiteral("Sjs102"));
         p->ReWrite();
         return Opened{p, [p] { return nameOf(Kind::Room, p->GpKBGrid1()->GpNo); }};
       }},
      {"group view", Kind::Group,
       [] {
         auto p = shownWidget(new GPKB);
         p->SetczStr(QStringLiteral("Sgp数学"));
         p->ReWrite();
         return Opened{p, [p] { return nameOf(Kind::Group, p->GpKBGrid1()->GpNo); }};
       }},
      {"pop-up, class", ck,
       [] {
         // A pop-up may close and be destroyed once its record is deleted, so it is watched
         // through a QPointer. The deleter frees it only if it still exists, which avoids a double
         // delete, and the name function treats a null or closing window as showing nothing.
         QPointer<ShowKB> w = ShowPopupTimetable(nullptr, 1, -1);
         std::shared_ptr<QWidget> keep(w.data(), [w](QWidget*) {
           if (w) delete w.data();
         });
         return Opened{
             keep, [w] { return !w || w->Closing() ? QString() : nameOf(Kind::Class, w->Ban); }};
       }},
      {"pop-up, teacher", tk,
       [] {
         QPointer<ShowKB> w = ShowPopupTimetable(nullptr, -1, 1);
         std::shared_ptr<QWidget> keep(w.data(), [w](QWidget*) {
           if (w) delete w.data();
         });
         return Opened{
             keep, [w] { return !w || w->Closing() ? QString() : nameOf(Kind::Teacher, w->Tea); }};
       }},
      {"teacher list", tk,
       [] {
         auto l = shownWidget(new TeacherList);
         // An empty hook lets the right click below pick a teacher without a menu opening in the
         // middle of the test.
         l->PopupMenu = [](QMenu*, const QPoint&) {};
         l->ReWrite();
         // The value call gives null when no row matches, so a missing teacher is reported by the
         // expectation and the click is skipped instead of crashing.
         QListWidgetItem* it =
             l->ListView1->findItems(QStringLiteral("李老师"), Qt::MatchExactly).value(0);
         EXPECT_NE(it, nullptr);
         if (it) l->ListMouseUp(Qt::RightButton, l->ListView1->visualItemRect(it).center());
         return Opened{l, [l] {
                         // Only teachers that still exist are listed.
                         for (int i = 0; i < l->ListView1->count(); ++i)
                           EXPECT_GE(FindTeacher(l->ListView1->item(i)->text()), 0);
                         return nameOf(Kind::Teacher, l->PickedTeacher());
                       }};
       }},
  };
}

TEST_F(FollowRecords, EveryViewActsOnTheRecordItShows) {
  enum Change { DeleteEarlier, Move, DeleteShown, Rename };
  for (const ViewKind& v : viewKinds()) {
    for (Change change : {DeleteEarlier, Move, DeleteShown, Rename}) {
      // The change is printed as its number: 0 DeleteEarlier, 1 Move, 2 DeleteShown, 3 Rename.
      SCOPED_TRACE(std::string(v.what) + ", change " + std::to_string(change));
      // The framework has run this once already, but each pass alters the school and must start
      // from a fresh one. The previous view was destroyed at the end of its pass.
      SetUp();
      Opened o = v.open();
      const std::string before = o.shown().toStdString();
      ASSERT_EQ(before, nameOf(v.kind, 1).toStdString());
      // Two empty names would also compare equal, so this makes sure there is a record to follow.
      ASSERT_FALSE(before.empty());
      switch (change) {
        case DeleteEarlier:
          // The shown record slides from index 1 to 0. A view that kept index 1 would now name the
          // third record: 初一级3班 in place of 初一级2班.
          deleteAt(v.kind, 0);
          EXPECT_EQ(o.shown().toStdString(), before);
          break;
        case Move:
          if (!moveUp(v.kind)) continue;
          ASSERT_EQ(nameOf(v.kind, 0).toStdString(), before);
          EXPECT_EQ(o.shown().toStdString(), before);
          break;
        case DeleteShown:
          // The third record moves into index 1, so a stale index would give its name where an
          // empty one is expected.
          deleteAt(v.kind, 1);
          EXPECT_EQ(o.shown().toStdString(), "");
          break;
        case Rename: {
          // Renamed, then told of another change: still the same record.
          const std::string renamed = renameSecond(v.kind).toStdString();
          // If the rename had no effect, the comparison below would prove nothing.
          ASSERT_NE(renamed, before);
          NoticeRenumbered();
          EXPECT_EQ(o.shown().toStdString(), renamed);
          break;
        }
      }
    }
  }
}

// 初一级1班 (语文, 张老师), 2班 (数学, 李老师; 语文 in period 2, cell 0
// empty), 3班 (语文, 王老师, in cell 0): the commands of the views after
// 1班 or 张老师 were deleted elsewhere.
class AfterDelete : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFrontend(&ui);
    InstallLessonOperations();
    test::ResetSchool(5, 4, 1);
    for (const char* n : {"1班", "2班", "3班"})
      test::AddTinyClass(QStringLiteral("初一级"), QString::fromUtf8(n));
    test::AddTinySubject(0, QStringLiteral("语文"), QStringLiteral("张老师"), 4);
    test::AddTinySubject(1, QStringLiteral("数学"), QStringLiteral("李老师"), 4);
    test::AddTinySubject(1, QStringLiteral("语文"), QStringLiteral("李老师"), 4);
    test::AddTinySubject(2, QStringLiteral("语文"), QStringLiteral("王老师"), 4);
    for (qint16 t = 0; t < M.Teachers.size(); ++t) M.Teachers[t].ID = qint16(t + 1);
    test::PutLesson(1, ljkb::CellOf(1, 0, 0), QStringLiteral("语文"));
    // This lesson is the bait. Once 1班 is deleted, 2班 stands at index 0 and 3班 at 1, so a view
    // still using 2班's old index would hit this cell; 王老师 likewise takes the old index of 李老师.
    test::PutLesson(2, 0, QStringLiteral("语文"));
    ChangeRecord().Clear();
    ChangeRecord().OpenRec();
  }
  void TearDown() override {
    ChangeRecord().Clear();
    SetFrontend(nullptr);
  }
  // 3班's cell 0, wherever 3班 now stands.
  QString third() const {
    // Looked up by key because deletions change the index; a missing class gives a question mark,
    // which fails the comparison.
    const qint16 b = FindClass(QStringLiteral("初一级3班"));
    return b < 0 ? QStringLiteral("?") : M.Classes[b].课表[0].课程;
  }
  test::FakeFrontend ui;
};

TEST_F(AfterDelete, GridClearsOnlyItsOwnCell) {
  for (const char* key : {"Sba初一级2班", "Ste李老师"}) {
    SCOPED_TRACE(key);
    SetUp();
    ykKBGrid grid;
    grid.resize(600, 400);
    grid.show();
    grid.SetczStr(QString::fromUtf8(key));
    if (QString::fromUtf8(key).startsWith(u"Sba"))
      DeleteClass(0);
    else
      DeleteTeacher(QStringLiteral("张老师"));
    // The clear command takes no arguments, so the cell has to be chosen first. It is chosen after
    // the deletion, and in 2班 that cell is empty, so nothing should be lost anywhere.
    grid.PrepareCellMenu(0, 0, 0);
    grid.Menu_R_Clear_Click();
    EXPECT_EQ(third(), QStringLiteral("语文"));
  }
}

TEST_F(AfterDelete, GridInfoLineNamesNoDeletedClass) {
  ykKBGrid grid;
  grid.resize(600, 400);
  grid.show();
  grid.SetczStr(QStringLiteral("Sba初一级1班"));
  grid.ShowSlotInfo(0, 0);
  // Without a text here, the emptiness checked after the deletion would mean nothing.
  ASSERT_FALSE(grid.LastInfo.isEmpty());
  DeleteClass(0);
  EXPECT_TRUE(grid.LastInfo.isEmpty()) << grid.LastInfo.toStdString();
}

TEST_F(AfterDelete, ClassicFaceClearsOnlyItsOwnCell) {
  BanKB pane;
  pane.resize(800, 600);
  pane.show();
  pane.SetczStr(QStringLiteral("Sba初一级2班"));
  pane.ReWrite();
  DeleteClass(0);
  KBGrid* g = pane.KBGrid1;
  g->PopupMenuHook = [](QMenu*) {};
  // The release on cell 0 comes before the command, which is given no cell of its own.
  g->LabKB_MouseUp(0, 2, 0, 10, 10);
  g->Menu_R_Clear_Click();
  EXPECT_EQ(third(), QStringLiteral("语文"));
}

TEST_F(AfterDelete, GradeViewDragMovesTheLessonShown) {
  LjKBGrid grid;
  // In whole-number division this is 160 + 336 + 5 + 10 = 511 pixels.
  grid.resize(2400 / 15 + 840 * 6 / 15 + 80 / 15 + 10, 400);
  grid.show();
  grid.lj = 0;
  grid.ReWrite();
  DeleteClass(0);
  // The column the user sees as 2班 on the first day.
  int column = -1;
  // Finds the column by its visible caption and not by a computed index, since the test is about
  // what the user sees after the columns have shifted.
  for (int i = 0; i < 3 && column < 0; ++i)
    if (grid.LabBan[i]->isVisible() && grid.LabBan[i]->text().contains(u'2')) column = i;
  ASSERT_GE(column, 0);
  const int P = M.日课时;
  // Labels run period by period within a column: with four periods, column 1 drags from label 5
  // (second period, holding the lesson) to label 4 (first period, empty).
  QLabel* from = grid.LabKB[1 + column * P];
  QLabel* to = grid.LabKB[0 + column * P];
  QTest::mousePress(from, Qt::LeftButton, {}, QPoint(3, 3));
  // Built by hand to say that the left button is held during the move. It goes to the label that
  // was pressed, so the target is given in that label's coordinates.
  QMouseEvent move(QEvent::MouseMove, to->pos() - from->pos() + QPointF(3, 3),
                   from->mapToGlobal(QPointF(3, 3)), Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(from, &move);
  QTest::mouseRelease(from, Qt::LeftButton, {}, to->pos() - from->pos() + QPoint(3, 3));
  EXPECT_EQ(third(), QStringLiteral("语文"));
  const qint16 second = FindClass(QStringLiteral("初一级2班"));
  // Shows that the drag really moved the lesson into the cell left empty by the set-up; the check
  // on 3班 alone would also pass if nothing had happened.
  EXPECT_EQ(M.Classes[second].课表[0].课程, QStringLiteral("语文"));
}

}  // namespace
}  // namespace zu
