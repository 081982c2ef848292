/*
 * Drives the teacher picker with clicks, key presses and direct handler calls against a
 * four-teacher school, while a fake host and fake panes record what it asks for. The fixture
 * rebuilds the school, wires the hooks, then shows and fills the list, so row texts and recorded
 * calls can be compared exactly. The school and the frontend pointer are shared by the whole
 * process, which is why they are set up again for each test and the frontend is cleared
 * afterwards. The last test repeats the click on a row in a real main window with the installed
 * views.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QTest>

#include "mainwindow/KbMain.h"
#include "mainwindow/Registry.h"
#include "model/School.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"
#include "views/InstallMasterViews.h"
#include "views/TeacherList.h"

namespace zu {
namespace {

// A view that remembers what it was asked.
class FakePane : public TimetablePane {
 public:
  QWidget* Widget() override { return &w; }
  QString czStr() const override { return key; }
  void SetczStr(const QString& k) override { key = k; }
  void ReWrite() override { ++rewrites; }
  QWidget w;
  QString key;
  int rewrites = 0;
};

// Both switching calls feed one counter, so a zero in switched shows that neither route was taken.
class FakeHost : public PaneHost {
 public:
  void CleaScr() override { ++cleared; }
  void Menu_R_KB_Click() override { ++switched; }
  void reWriteKB() override { ++switched; }
  void SwitchFace(qint16) override {}
  void TreeView1Select(const QString&, const QString&) override {}
  void TreeViewSelectChange(const QString&) override {}
  void SetStatusHint(const QString&) override {}
  QString SelectedKey() const override { return QString(); }
  void RefreshCaption() override {}
  int cleared = 0, switched = 0;
};

class TeacherPicker : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFrontend(&ui);
    test::ResetSchool();
    // Teachers are numbered as they are first named: 张三 0, 赵六 1, 李四 2, 王五 3. The last teaches
    // nothing, so no subject, grade or class filter may list him.
    const qint16 a = test::AddTinyClass(QStringLiteral("一年级"), QStringLiteral("1班"));
    const qint16 b = test::AddTinyClass(QStringLiteral("二年级"), QStringLiteral("1班"));
    test::AddTinySubject(a, QStringLiteral("语文"), QStringLiteral("张三"), 4);
    test::AddTinySubject(a, QStringLiteral("数学"), QStringLiteral("赵六"), 4);
    test::AddTinySubject(b, QStringLiteral("语文"), QStringLiteral("李四"), 4);
    test::AddTinyTeacher(QStringLiteral("王五"));
    // Two codes share the initial z, so a search for one letter has to return more than one row.
    const char* codes[] = {"zs", "zl", "ls", "ww"};
    for (int t = 0; t < 4; ++t) {
      M.Teachers[t].拼音码 = QString::fromUtf8(codes[t]);
      // The numbers become 10, 11, 12 and 21. The last contains a 1 but does not start with it,
      // which separates a prefix search from a substring search.
      M.Teachers[t].ID = qint16(t == 3 ? 21 : 10 + t);
    }
    list.SetHost(&host);
    // Slots other than these two give null, so the picker can reach just the classic view and the
    // grid view.
    list.FindPane = [this](PaneSlot s) -> TimetablePane* {
      return s == PaneSlot::TeaKB1 ? &classic : s == PaneSlot::ykKBGrid1 ? &grid : nullptr;
    };
    // Only keeps the pointer and returns, so a test can go on to call the menu's commands itself.
    list.PopupMenu = [this](QMenu* m, const QPoint&) { popped = m; };
    list.resize(500, 400);
    list.show();
    list.ReWrite();
  }
  // The frontend pointer refers to a member of this fixture and would dangle in the next test if
  // it were left set.
  void TearDown() override {
    ResetInstalls();
    SetFrontend(nullptr);
  }
  QStringList shown() const {
    QStringList out;
    for (int i = 0; i < list.ListView1->count(); ++i) out << list.ListView1->item(i)->text();
    return out;
  }
  // The event is sent straight to the field, so the test does not depend on the window system
  // giving the window focus.
  void focusSearch() {
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(list.Text2, &in);
  }
  // visualItemRect answers in viewport coordinates, so the click must go to the viewport and not
  // to the list widget. The row has to exist, since item() gives null past the end.
  void release(Qt::MouseButton b, int row) {
    const QRect r = list.ListView1->visualItemRect(list.ListView1->item(row));
    QTest::mouseClick(list.ListView1->viewport(), b, {}, r.center());
  }
  test::FakeFrontend ui;
  FakeHost host;
  FakePane classic, grid;
  QMenu* popped = nullptr;
  // Declared last and therefore destroyed first, while the host, panes and frontend it may still
  // use are alive.
  TeacherList list;
};

TEST_F(TeacherPicker, FiltersByInitialSubjectGradeAndClass) {
  EXPECT_EQ(shown(), (QStringList{"张三", "赵六", "李四", "王五"}));
  list.Option1_Click(0);
  EXPECT_EQ(list.Combo1->count(), 27);
  list.Combo1->setCurrentIndex(list.Combo1->findText(QStringLiteral("Z")));
  list.Combo1_Click();
  const QStringList byLetter = shown();
  EXPECT_EQ(byLetter, (QStringList{"张三", "赵六"}));
  focusSearch();
  EXPECT_EQ(list.Text2->text(), QString());
  EXPECT_EQ(list.Combo1->currentText(), QStringLiteral("全部"));
  QTest::keyClicks(list.Text2, QStringLiteral("z"));
  EXPECT_EQ(shown(), byLetter);
  // The search compares with the codes, not the names: 张 begins a teacher's name but no code, so
  // nothing is left.
  list.Text2->setText(QStringLiteral("张"));
  EXPECT_TRUE(shown().isEmpty());

  struct Case {
    int option;
    const char* entry;
    QStringList want;
  } cases[] = {{1, "语文", {"张三", "李四"}},
               {2, "一年级", {"张三", "赵六"}},
               {3, "二年级1班", {"李四"}},
               {1, "全部", {"张三", "赵六", "李四", "王五"}}};
  // Options 1, 2 and 3 filter by subject, grade and class. The closing 全部 case must bring back 王五
  // too, whom the other three leave out.
  for (const Case& c : cases) {
    list.Option1_Click(c.option);
    // Choosing an option puts the hint text back into the search field; focusing the field empties
    // it again.
    EXPECT_EQ(list.Text2->text(), QStringLiteral("拼音码"));
    list.Combo1->setCurrentIndex(list.Combo1->findText(QString::fromUtf8(c.entry)));
    list.Combo1_Click();
    EXPECT_EQ(shown(), c.want) << c.entry;
    list.ReWrite();  // follows the chosen entry
    EXPECT_EQ(shown(), c.want) << c.entry;
  }
}

TEST_F(TeacherPicker, DigitsPickOrSearchNumbers) {
  focusSearch();
  // While numbers are off, a digit picks a row counted from one and is not kept as text: 3 selects
  // index 2, 李四.
  QTest::keyClick(list.Text2, Qt::Key_3);
  EXPECT_EQ(list.Text2->text(), QString());
  ASSERT_EQ(list.ListView1->selectedItems().size(), 1);
  EXPECT_EQ(list.ListView1->selectedItems()[0]->text(), QStringLiteral("李四"));
  QTest::keyClicks(list.Text2, QStringLiteral("zs"));
  QTest::keyClick(list.Text2, Qt::Key_2);  // a list of one: only deselects
  EXPECT_TRUE(list.ListView1->selectedItems().isEmpty());
  QTest::keyClick(list.Text2, Qt::Key_Space);
  EXPECT_EQ(shown().size(), 4);

  // With numbers on, rows carry their number and digits become search text: 1 keeps 10, 11 and 12,
  // and the added 2 leaves only 12.
  M.开启ID = -1;
  list.ReWrite();
  EXPECT_EQ(shown()[0], QStringLiteral("[10]张三"));
  QTest::keyClicks(list.Text2, QStringLiteral("1"));
  EXPECT_EQ(shown(), (QStringList{"[10]张三", "[11]赵六", "[12]李四"}));
  QTest::keyClicks(list.Text2, QStringLiteral("2"));
  EXPECT_EQ(shown(), QStringList{"[12]李四"});
}

TEST_F(TeacherPicker, ClickShowsTheTeachersTimetable) {
  release(Qt::LeftButton, 2);
  EXPECT_EQ(list.PickedTeacher(), 2);
  EXPECT_EQ(host.cleared, 1);
  EXPECT_EQ(host.switched, 0);  // not through the view switch
  EXPECT_EQ(grid.key, QStringLiteral("Ste李四"));
  EXPECT_FALSE(grid.w.isHidden());
  // The interface mode selects the view: until here the grid pane received the key, with mode 1
  // the classic pane does.
  M.InterfaceMode = 1;
  release(Qt::LeftButton, 0);
  EXPECT_EQ(classic.key, QStringLiteral("Ste张三"));
  EXPECT_EQ(classic.rewrites, 1);
  // The point lies below the last row, so the click drops the pick and leaves the current view
  // alone.
  QTest::mouseClick(list.ListView1->viewport(), Qt::LeftButton, {}, QPoint(490, 390));
  EXPECT_EQ(list.PickedTeacher(), -1);
  EXPECT_EQ(host.cleared, 2);
  list.FindPane = nullptr;  // no teacher view installed: nothing is hidden
  release(Qt::LeftButton, 1);
  EXPECT_EQ(host.cleared, 2);
}

TEST_F(TeacherPicker, ContextMenuCommands) {
  // A right click picks the row as a left click does, but must not clear the screen.
  release(Qt::RightButton, 3);
  EXPECT_EQ(popped, list.Menu_R);
  EXPECT_EQ(host.cleared, 0);
  EXPECT_TRUE(list.Menu_Del->isEnabled());
  int opened = -1;
  // The fallback -9 tells a missing index apart from -1, which could pass for "nobody picked".
  InstallWindow(LinkedWindow::SetTea,
                [&opened](const WindowArgs& a) { opened = a.index.value_or(-9); });
  list.Menu_Edit_Click();
  EXPECT_EQ(opened, 3);
  qint16 popupTea = -1;
  list.OpenShowKB = [&popupTea](QWidget*, qint16 Ban, qint16 Tea) {
    EXPECT_EQ(Ban, -1);
    popupTea = Tea;
  };
  list.Menu_KB_Click();
  EXPECT_EQ(popupTea, 3);
  list.Menu_Del_Click();
  EXPECT_EQ(shown(), (QStringList{"张三", "赵六", "李四"}));
  QTest::mouseClick(list.ListView1->viewport(), Qt::RightButton, {}, QPoint(490, 390));
  EXPECT_FALSE(list.Menu_Del->isEnabled());
  list.Menu_Del_Click();  // nobody picked: nothing
  EXPECT_EQ(shown().size(), 3);

  test::ResetSchool();
  list.ReWrite();
  EXPECT_TRUE(shown().isEmpty());
}

TEST(TeacherPickerInstalled, ShowsTheTimetableInTheMainWindowsGridView) {
  test::FakeFrontend ui;
  SetFrontend(&ui);
  test::ResetSchool();
  test::AddTinyTeacher(QStringLiteral("张三"));
  InstallMasterViews();
  {
    KbMain w;
    // Destroyed before the window, being declared after it, so its slot is emptied at the end of
    // the block. The block itself ends the window's life before the installs and the frontend are
    // reset.
    FakePane grid;
    w.SetPane(PaneSlot::ykKBGrid1, &grid);
    auto* list = dynamic_cast<TeacherList*>(w.Pane(PaneSlot::TeacherList1));
    ASSERT_NE(list, nullptr);
    w.resize(900, 600);
    w.show();
    list->ReWrite();
    list->Widget()->show();
    const QRect r = list->ListView1->visualItemRect(list->ListView1->item(0));
    QTest::mouseClick(list->ListView1->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(grid.key, QStringLiteral("Ste张三"));
    EXPECT_FALSE(grid.w.isHidden());
    EXPECT_TRUE(list->isHidden());
    w.SetPane(PaneSlot::ykKBGrid1, nullptr);
  }
  ResetInstalls();
  SetFrontend(nullptr);
}

}  // namespace
}  // namespace zu
