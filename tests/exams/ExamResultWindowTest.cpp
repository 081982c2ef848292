// The result page, "清空重排", and the file and export buttons of the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include "ExamFixture.h"
#include "exams/ExamAssign.h"
#include "exams/ExamPlanWindow.h"
#include "exams/SelectTea2.h"
#include "platform/WorkbookHandOver.h"

namespace zu::test {
namespace {

// Drives the real planner window on its result page through its buttons, options and menus, then
// checks the plan, the cells and the messages. SetUp prepares the school and seeds the random
// source before the window opens, so rooms and assignment are the same in each run. Assign() sets
// the options and runs the assignment, on which most checks depend. Answers and file names for
// dialogs are queued in the fake front end before the click that needs them. TearDown deletes the
// window, so each test starts with a new one.
class ExamResultWindowTest : public ExamFixture {
 protected:
  void SetUp() override {
    ExamFixture::SetUp();
    ExampleSchool();
    M.学校名 = QStringLiteral("实验中学");
    AddTinyTeacher(QStringLiteral("丙"));
    ExamRandomSource().Seed(3);
    ExamPlanWindow::ShowTest(nullptr, 0);
    w = ExamPlanWindow::Instance();
    w->Tabs()->setCurrentIndex(5);
  }
  void TearDown() override {
    w->Plan() = ExamPlan{};
    w->Menu_R_Read()->hide();
    delete w;
  }
  void Assign(bool sameRoom = true) {
    // The boxes are set before the click because the assignment works with the options as they
    // stand then. The queued Ok is used up during the run.
    w->SameRoomBox()->setChecked(sameRoom);
    w->OwnSubjectBox()->setChecked(false);
    ui.answers.push_back(MsgAnswer::Ok);
    w->Button(QStringLiteral("清空重排"), 5)->click();
  }
  static QString Colour(QLabel* l) { return l->styleSheet(); }
  QStringList VisibleDeleteItems() const {
    QStringList items;
    // The menu keeps hidden entries, so only the visible ones tell what the user is offered.
    for (QAction* a : w->Menu_R_DelTea())
      if (a->isVisible()) items.append(a->text());
    return items;
  }
  ExamPlanWindow* w = nullptr;
  QTemporaryDir dir;
};

TEST_F(ExamResultWindowTest, AssignmentShowsTheFirstRoomAndSaysItIsDone) {
  EXPECT_EQ(w->Combo1()->count(), 4);
  EXPECT_EQ(w->Combo1()->itemText(0), QStringLiteral("1考室(高一级1班)"));
  Assign();
  // Three teachers for six posts an exam.
  EXPECT_EQ(ui.Messages().last(),
            QStringLiteral("Ok|监考编写完毕！还有6个监考位置空着，请在结果页中补上。"));
  EXPECT_TRUE(w->isEnabled());
  EXPECT_EQ(w->Plan().考室[0].监考表[0].教师, (QStringList{"甲", "乙"}));
  EXPECT_EQ(w->ResultCell(0)->text(), QStringLiteral("9:00-11:00\n语文"));
  EXPECT_TRUE(Colour(w->ResultCell(0)).contains("#ccffff"));
  EXPECT_TRUE(Colour(w->ResultCell(1)).contains("#ffffcc"));
  // Cell 2 is a slot without an exam; its grey marks a cell that takes no right click.
  EXPECT_TRUE(Colour(w->ResultCell(2)).contains("#c0c0c0"));
  EXPECT_EQ(w->ResultDate(0)->text(), w->Plan().考试日期[0]);

  w->Option2(2)->click();
  EXPECT_EQ(w->ResultCell(0)->text(), QStringLiteral("9:00-11:00\n甲\n乙"));
  // All three lines fit the cell.
  {
    QLabel* cell = w->ResultCell(0);
    // The text is measured with word wrap at the cell's width; the height of 0 is no limit, so the
    // result is the height the text needs.
    const QRect need = QFontMetrics(cell->font())
                           .boundingRect(QRect(0, 0, cell->width(), 0),
                                         int(Qt::AlignCenter | Qt::TextWordWrap), cell->text());
    EXPECT_LE(need.height(), cell->height());
  }
  w->Option1(1)->click();
  EXPECT_EQ(w->Combo1()->itemText(0), QStringLiteral("甲"));
  w->Option2(1)->click();
  EXPECT_EQ(w->ResultCell(0)->text(), QStringLiteral("9:00-11:00\n1考室\n高一级1班"));
  // With a teacher chosen in the list, the cell itself has to know its room: index 0 in the plan's
  // rooms.
  EXPECT_EQ(w->CellRoom()[0], 0);
}

// Three rooms write 语文 and 数学, two invigilators each: twelve places.
// The closing message says how many no teacher could take.
TEST_F(ExamResultWindowTest, TheClosingMessageCountsThePlacesLeftEmpty) {
  // Six teachers fill six posts in both exams, and so do three teachers with one post a room. An
  // empty pool still completes the run and leaves all twelve places open.
  const struct {
    const char* what;
    QStringList pool;
    const char* count;
    const char* message;
  } cases[] = {
      {"fewer teachers than posts",
       {"甲", "乙", "丙"},
       "2",
       "监考编写完毕！还有6个监考位置空着，请在结果页中补上。"},
      {"as many teachers as posts", {"甲", "乙", "丙", "丁", "戊", "己"}, "2", "监考编写完毕！"},
      {"one invigilator a room", {"甲", "乙", "丙"}, "1", "监考编写完毕！"},
      {"none in the pool", {}, "2", "监考编写完毕！还有12个监考位置空着，请在结果页中补上。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    w->Plan().监考老师 = c.pool;
    w->CountBox()->setText(QString::fromUtf8(c.count));
    Assign();
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("Ok|") + QString::fromUtf8(c.message));
    // An answer left over would mean that the run did not ask, and it would be taken by a later
    // question.
    EXPECT_TRUE(ui.answers.empty());
  }
}

TEST_F(ExamResultWindowTest, RightClickListsTheInvigilatorsAndChangesThem) {
  Assign();
  w->Option2(2)->click();
  // A grey cell opens no menu.
  EXPECT_FALSE(w->CellMouseUp(2, Qt::RightButton));
  EXPECT_FALSE(w->CellMouseUp(0, Qt::LeftButton));
  ASSERT_TRUE(w->CellMouseUp(0, Qt::RightButton));
  EXPECT_EQ(VisibleDeleteItems(), (QStringList{"删除甲", "删除乙"}));
  // Both places are taken, so nobody can be added until one is freed.
  EXPECT_FALSE(w->Menu_R_Addtea()->isEnabled());
  w->Menu_R_DelTea()[0]->trigger();
  // Deleting empties the place and does not move 乙 up, which is why the cell then shows a blank
  // line between time and name.
  EXPECT_EQ(w->Plan().考室[0].监考表[0].教师, (QStringList{"", "乙"}));
  EXPECT_EQ(w->ResultCell(0)->text(), QStringLiteral("9:00-11:00\n\n乙"));

  // The entries are brought up to date when the menu opens, so it has to be opened again after a
  // change.
  ASSERT_TRUE(w->CellMouseUp(0, Qt::RightButton));
  EXPECT_EQ(VisibleDeleteItems(), QStringList{"删除乙"});
  EXPECT_TRUE(w->Menu_R_Addtea()->isEnabled());
  // Only 甲 is free in that slot (丙 sits in 2考室).
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<SelectTea2*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->ListView1()->count(), 1);
    QListWidgetItem* item = d->ListView1()->item(0);
    d->ListView1()->setCurrentItem(item);
    emit d->ListView1()->itemClicked(item);
  });
  w->Menu_R_Addtea()->trigger();
  // The chosen teacher takes the free first place and is not added at the end.
  EXPECT_EQ(w->Plan().考室[0].监考表[0].教师, (QStringList{"甲", "乙"}));
}

TEST_F(ExamResultWindowTest, SaveAndOpenUseThePathOnceItIsSet) {
  Assign();
  const QString path = dir.filePath(QStringLiteral("期末"));
  // The chosen name has no ending; plan and path box both get it with ".xml" added.
  ui.files.push_back(path);
  w->Button(QStringLiteral("保存"))->click();
  EXPECT_EQ(w->Plan().PlanFilePath, path + ".xml");
  EXPECT_EQ(w->PathBox()->text(), path + ".xml");
  EXPECT_FALSE(w->PlanChanged());
  const ExamPlan saved = w->Plan();

  // Clearing the timetable changes the plan, so opening asks before discarding it. The file dialog
  // does not come up again, since the path is known: the one call counted at the end is from the
  // save.
  w->Button(QStringLiteral("清空重填"), 0)->click();
  ui.answers.push_back(MsgAnswer::Yes);  // discard the change
  w->Button(QStringLiteral("打开"))->click();
  EXPECT_EQ(w->Plan().堂, saved.堂);
  EXPECT_EQ(w->Plan().考室[0].监考表[0], saved.考室[0].监考表[0]);
  EXPECT_FALSE(w->PlanChanged());
  EXPECT_EQ(w->Tabs()->currentIndex(), 0);
  EXPECT_EQ(ui.Messages().last(), QStringLiteral("Ok|成功打开监考文件。"));
  EXPECT_EQ(ui.CallsOf("SaveFileName").size(), 1);
}

TEST_F(ExamResultWindowTest, OpeningAMissingOrForeignFileKeepsThePlan) {
  w->PathBox()->setText(dir.filePath(QStringLiteral("none.xml")));
  // When the file is not found the window asks for another; the empty answer cancels that and the
  // plan stays.
  ui.files.push_back(QString());
  w->Button(QStringLiteral("打开"))->click();
  EXPECT_EQ(ui.Messages(), QStringList{"Ok|没有找到此文件！"});
  EXPECT_EQ(ui.CallsOf("SaveFileName")[0].section(u'|', 0, 0),
            QStringLiteral("请输入要保存的监考表文件名..."));

  const QString path = dir.filePath(QStringLiteral("other.xml"));
  w->PathBox()->setText(path);
  ui.answers.push_back(MsgAnswer::Ok);
  w->Button(QStringLiteral("保存"))->click();
  // The file was saved under the old school name, so renaming the school makes it foreign. The
  // plan now has one room fewer than the file, so a count of 3 shows that nothing was loaded.
  M.学校名 = QStringLiteral("第二中学");
  w->Plan().考室.removeLast();
  // The room was removed from the plan directly, so the list has to be refreshed to agree with it.
  w->RefreshRoomList();
  ui.answers.push_back(MsgAnswer::Yes);
  w->Button(QStringLiteral("打开"))->click();
  EXPECT_EQ(ui.Messages().last(),
            QStringLiteral("Ok|这是实验中学的监考表，不是第二中学的监考表。"));
  EXPECT_EQ(w->Plan().考室.size(), 3);
  EXPECT_EQ(w->RoomList()->topLevelItemCount(), 3);
}

TEST_F(ExamResultWindowTest, ExportHandsTheWorkbookOver) {
  // The recorder exists before the click so that it receives the workbook.
  platform::WorkbookHandOverRecorder recorder;
  Assign();
  w->Button(QStringLiteral("全部导出"))->click();
  ASSERT_EQ(recorder.handed.size(), 1u);
  platform::Worksheet* ws = recorder.Last()->Sheet(QStringLiteral("教室监考表"));
  ASSERT_NE(ws, nullptr);
  // Row 3, column 2 is the first day and first period of the first room's block.
  EXPECT_EQ(ws->ValueAt(3, 2).ToText(), QStringLiteral("9:00-11:00语文\r\n甲/乙"));
}

}  // namespace
}  // namespace zu::test
