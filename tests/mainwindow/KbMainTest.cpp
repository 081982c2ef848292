/*
 * Runs the main window on the global school model M and checks its tree, context menu, views,
 * toolbar, menus and closing. A tree node is named by a key made of a kind prefix and a name, such
 * as Sba2006级1班 for a class; the selected key and M.InterfaceMode decide which view is shown. A
 * fixture test fills M, calls WriteTreeview1, then clicks nodes or triggers commands, while a fake
 * frontend records messages and passes tree calls to the window. Other windows open through a
 * global registry where tests install recorders. The QtFrontend tests use the real frontend.
 */
#include "mainwindow/KbMain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <memory>
#include <stdexcept>

#include "RecordingJob.h"
#include "mainwindow/CellHint.h"
#include "mainwindow/ObjectTree.h"
#include "mainwindow/PopupTimetables.h"
#include "mainwindow/QtFrontend.h"
#include "mainwindow/Registry.h"
#include "mainwindow/ShellOpen.h"
#include "mainwindow/TreeModel.h"
#include "model/ChangeRecord.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/ClassSubjects.h"
#include "operations/DefaultSchool.h"
#include "operations/GradesClasses.h"
#include "operations/RoomsGroups.h"
#include "rules/LessonOps.h"
#include "scheduling/RunGuard.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"
#include "widgets/Resizer.h"

namespace zu {
namespace {

// The scripted frontend, with the tree calls going to a real main window.
class TreeFrontend : public test::FakeFrontend {
 public:
  // Borrowed from the fixture, which sets it once the window is made. The tree overrides go
  // straight through it, so none may be called before that or after TearDown has destroyed the
  // window.
  KbMain* w = nullptr;
  QString Treeview1Add(const QString& InTxt, const QString& Act, const QString& FatherKey,
                       const QString& thisKey) override {
    return w->Treeview1Add(InTxt, Act, FatherKey, thisKey);
  }
  qint16 TreeView1Rename(const QString& InTxt, const QString& Act,
                         const QString& NewName) override {
    return w->TreeView1Rename(InTxt, Act, NewName);
  }
  qint16 TreeView1Remove(const QString& InTxt, const QString& Act) override {
    return w->TreeView1Remove(InTxt, Act);
  }
  void Treeview1GpChange(qint16 t) override { w->Treeview1GpChange(t); }
  void WriteTreeview1() override { w->WriteTreeview1(); }
  void TreeAddNode(const QString& p, const QString& k, const QString& t, int i) override {
    w->TreeAddNode(p, k, t, i);
  }
  QStringList TreeNodeKeys() const override { return w->TreeNodeKeys(); }
  QString TreeNodeText(const QString& key) const override { return w->TreeNodeText(key); }
  void TreeSetNode(const QString& k, const QString& nk, const QString& nt) override {
    w->TreeSetNode(k, nk, nt);
  }
  void reWriteKB() override { w->reWriteKB(); }
};

// A view that records what the main window asks of it.
class FakePane : public TimetablePane {
 public:
  QWidget* widget = new QWidget;  // owned by the main window once installed
  // Counted apart, because the tests tell a full rebuild (ReWrite) from a redraw in place
  // (PrintGrid).
  int rewrites = 0, grids = 0;
  QString key;
  QWidget* Widget() override { return widget; }
  QString czStr() const override { return key; }
  void SetczStr(const QString& k) override { key = k; }
  void ReWrite() override { ++rewrites; }
  void PrintGrid(bool) override { ++grids; }
};

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetSchool(5, 4, 1);
    InstallLessonOperations();
    // The registry is global. It is emptied before the window is built, so installs from an
    // earlier test cannot enable commands, and again in TearDown because the recorders below
    // capture this fixture.
    ResetInstalls();
    w = std::make_unique<KbMain>();
    fe.w = w.get();
    for (LinkedWindow lw :
         {LinkedWindow::SetTea, LinkedWindow::SetLj, LinkedWindow::SetBan, LinkedWindow::KmForm,
          LinkedWindow::SetClassRom, LinkedWindow::SystemSet, LinkedWindow::SetKCts,
          LinkedWindow::SkedoForm4, LinkedWindow::TestAP, LinkedWindow::NewBan,
          LinkedWindow::NewTeacher}) {
      // Logs name|index|index2|text and leaves a part empty when the argument is not given:
      // SetLj||| carries no value, KmForm|0|-1| carries two numbers.
      InstallWindow(lw, [this, lw](const WindowArgs& a) {
        opened.append(name(lw) + u'|' + (a.index ? QString::number(*a.index) : QString()) + u'|' +
                      (a.index2 ? QString::number(*a.index2) : QString()) + u'|' +
                      a.text.value_or(QString()));
      });
    }
  }
  void TearDown() override {
    // The window goes first, while the panes, the registry and the frontend it may still use
    // exist.
    w.reset();
    ResetInstalls();
    ChangeRecord().Clear();
  }

  static QString name(LinkedWindow lw) {
    // Indexed with the enum's value, so the order here has to match LinkedWindow, and a window
    // added to the recorder list needs its name at the right place.
    static const char* const kNames[] = {"SetTea",      "SetLj",     "SetBan",    "KmForm",
                                         "SetClassRom", "SystemSet", "SetKCts",   "SkedoForm4",
                                         "TestAP",      "NewBan",    "NewTeacher"};
    return QString::fromLatin1(kNames[int(lw)]);
  }

  ObjectTree* tree() const { return w->TreeView1(); }
  TreeModel& model() const { return w->Tree(); }

  // Releases a mouse button over a node, as the user would.
  void Click(const QString& key, Qt::MouseButton button = Qt::LeftButton) {
    if (!w->isVisible()) w->show();
    // A node under a collapsed parent has no rectangle to click, so the tree is expanded before
    // NodeRect is asked. The click goes to the viewport, which is where an item view takes its
    // mouse events.
    tree()->expandAll();
    const QRect r = tree()->NodeRect(key);
    ASSERT_TRUE(r.isValid()) << key.toStdString();
    QTest::mouseClick(tree()->viewport(), button, {}, r.center());
  }

  // The context menu's visible captions after a right click on a node.
  QStringList MenuFor(const QString& key) {
    QStringList captions;
    // The hook receives the prepared menu, so no real popup waits for the user. It stays installed
    // after this helper returns although it refers to the local list, so the next right click
    // needs a hook of its own first, as MenuFor and Choose set one.
    w->PopupMenuHook = [&](QMenu* m, const QPoint&) {
      for (QAction* a : m->actions())
        if (a->isVisible()) captions.append(a->text());
    };
    Click(key, Qt::RightButton);
    return captions;
  }

  // Right-clicks a node and chooses the context-menu item `item`.
  void Choose(const QString& key, const char* item) {
    w->PopupMenuHook = [&](QMenu* m, const QPoint&) {
      QAction* a = m->findChild<QAction*>(QString::fromLatin1(item));
      // A failed ASSERT leaves only this lambda: the item is not triggered and the test goes on.
      ASSERT_TRUE(a && a->isVisible() && a->isEnabled()) << item;
      a->trigger();
    };
    Click(key, Qt::RightButton);
  }

  QStringList TeacherKeys() const {
    QStringList out;
    for (const QString& k : model().Keys())
      if (k.startsWith(u"Ste")) out.append(k);
    return out;
  }

  // Declared before w, so the panes are destroyed after the window that points to them.
  std::vector<std::unique_ptr<FakePane>> panes;
  std::unique_ptr<KbMain> w;
  TreeFrontend fe;
  QStringList opened;

  FakePane* AddPane(PaneSlot slot) {
    // The fixture keeps the pane and the window gets a plain pointer. The returned pointer stays
    // valid when the vector grows, because each pane has its own heap object.
    panes.push_back(std::make_unique<FakePane>());
    w->SetPane(slot, panes.back().get());
    return panes.back().get();
  }
};

// --- The tree ----------------------------------------------------------

TEST_F(MainWindowTest, EmptySchoolShowsExactlyTheThreeRoots) {
  w->WriteTreeview1();
  EXPECT_EQ(model().Keys(), QStringList({"Mte", "Mjs", "Mgp"}));
  EXPECT_EQ(model().Text("Mte"), u"教师");
  EXPECT_EQ(model().Text("Mjs"), u"教室");
  EXPECT_EQ(model().Text("Mgp"), u"教学组");
  EXPECT_EQ(model().Image("Mte"), 6);
  EXPECT_EQ(model().Image("Mjs"), 5);
  EXPECT_EQ(model().Image("Mgp"), 5);
  // isVisibleTo asks whether the panel would show with its window, which is not shown in this
  // test.
  EXPECT_TRUE(w->PictLogo()->isVisibleTo(w.get()));
}

TEST_F(MainWindowTest, CaptionBeforeAndAfterTheFirstRebuild) {
  EXPECT_EQ(w->windowTitle(), u"排课系统");
  M.VersionText = QStringLiteral("6.01");
  M.学校名 = QStringLiteral("测试学校");
  M.课表名 = QStringLiteral("课表一");
  // The rebuild also composes the caption, from the version, the school name and the timetable
  // name.
  w->WriteTreeview1();
  EXPECT_EQ(w->windowTitle(), u"Lumo排课系统单机版V6.01--[测试学校--课表一]");
}

TEST_F(MainWindowTest, SampleSchoolTreeMatchesTheRebuildAndTheRules) {
  ResetModel();
  // The operations report each new record to the frontend, so the tree already fills while the
  // school is being built.
  BuildDefaultSchool(1);
  // Built step by step by the operations...
  const QStringList stepwise = model().Keys();
  w->WriteTreeview1();
  const QStringList keys = model().Keys();
  // ...it holds the same nodes as the full rebuild.
  EXPECT_EQ(QSet<QString>(stepwise.begin(), stepwise.end()),
            QSet<QString>(keys.begin(), keys.end()));

  // Grades first, in array order, then the three roots.
  QStringList roots;
  // Grade slots without a name are unused and get no node.
  for (const GradeRecord& g : M.Grades)
    if (!g.名称.isEmpty()) roots.append(QStringLiteral("Mlj") + g.名称);
  ASSERT_FALSE(roots.isEmpty());
  roots << QStringLiteral("Mte") << QStringLiteral("Mjs") << QStringLiteral("Mgp");
  EXPECT_EQ(model().RootKeys(), roots);

  for (const ClassRecord& c : M.Classes) {
    // A class key holds the grade's name as well as the class's, so 1班 can occur in several
    // grades.
    const QString key = QStringLiteral("Sba") + c.年级名 + c.班名;
    EXPECT_EQ(model().ParentKey(key), QStringLiteral("Mlj") + c.年级名);
    EXPECT_EQ(model().Text(key), c.班名);
    EXPECT_EQ(model().Image(key), 1);
  }
  QStringList teachers;
  for (const TeacherRecord& t : M.Teachers) teachers.append(QStringLiteral("Ste") + t.姓名);
  EXPECT_EQ(model().ChildKeys("Mte"), teachers);
  EXPECT_EQ(model().Image(teachers.first()), 2);
  EXPECT_EQ(model().SelectedImage(teachers.first()), 3);

  // Every class link names a teacher of that class, once.
  int links = 0;
  for (int i = 0; i < M.Classes.size(); ++i) {
    const ClassRecord& c = M.Classes[i];
    const QStringList children = model().ChildKeys(QStringLiteral("Sba") + c.年级名 + c.班名);
    QSet<QString> expected;
    // The set folds a teacher of several subjects into one expected link. Comparing the sizes
    // below then shows that the tree holds no repeats either.
    for (const ClassSubjectRecord& s : c.科目)
      if (!s.教师.isEmpty()) expected.insert(QStringLiteral("BTE_b%1_").arg(i) + s.教师);
    EXPECT_EQ(QSet<QString>(children.begin(), children.end()), expected) << i;
    EXPECT_EQ(children.size(), expected.size());
    links += int(children.size());
  }
  // Guards against a sample school without links, for which the loop above would prove nothing.
  EXPECT_GT(links, 0);
}

TEST_F(MainWindowTest, LinkRuleOncePerClassAndGroupAndByMembership) {
  const qint16 a = test::AddTinyClass("2006级", "1班");
  test::AddTinyClass("2007级", "1班");
  test::AddTinyTeacher("张三");
  test::AddTinySubject(a, "语文", "张三", 4);
  // The same teacher takes a second subject in the same class, which must not add a second link.
  test::AddTinySubject(a, "阅读", "张三", 1);
  M.Groups.append(GroupRecord{});
  M.Groups.last().名称 = QStringLiteral("文科组");
  // The field lists groups separated by a bar. It names 文科组 but not 语文, so the link under 语文 comes
  // from the subject taught and the one under 文科组 from this membership.
  M.Teachers[0].所属组 = QStringLiteral("文科组|数学");
  w->WriteTreeview1();

  EXPECT_EQ(model().Text("Sba2006级1班"), u"1班");
  EXPECT_EQ(model().Text("Sba2007级1班"), u"1班");
  EXPECT_EQ(model().ChildKeys("Sba2006级1班"), QStringList({"BTE_b0_张三"}));
  // A link key carries the group's index, so the indexes are looked up here instead of being
  // written out.
  const qint16 yw = FindGroup("语文"), wk = FindGroup("文科组");
  EXPECT_EQ(model().ChildKeys("Sgp语文"), QStringList({QStringLiteral("BTE_g%1_张三").arg(yw)}));
  EXPECT_EQ(model().ChildKeys("Sgp文科组"), QStringList({QStringLiteral("BTE_g%1_张三").arg(wk)}));
}

TEST_F(MainWindowTest, RebuildDeletesClassesWithoutTheirGrade) {
  test::AddTinyClass("2006级", "1班");
  test::AddTinyClass("2006级", "2班");
  // No grade has this name, so the first class has lost its parent.
  M.Classes[0].年级名 = QStringLiteral("2099级");
  w->WriteTreeview1();
  // The rebuild removes such a class from the model itself and not just from the tree, and 2班
  // moves up to index 0. Indexes taken before a rebuild may therefore be out of date.
  ASSERT_EQ(M.Classes.size(), 1);
  EXPECT_EQ(M.Classes[0].班名, u"2班");
  EXPECT_EQ(model().ChildKeys("Mlj2006级"), QStringList({"Sba2006级2班"}));
}

TEST_F(MainWindowTest, TreeCallsRenameFirstAndRemoveLinks) {
  w->WriteTreeview1();
  w->Treeview1Add("李四", "Ste", "Mte");
  // A fourth argument replaces the usual key of kind plus text; the empty text on the next line
  // adds no node.
  w->Treeview1Add("李四", "Sjs", "Mjs", "Sjs李四x");
  w->Treeview1Add("", "Ste", "Mte");
  EXPECT_EQ(model().ChildKeys("Mte"), QStringList({"Ste李四"}));
  EXPECT_EQ(model().ChildKeys("Mjs"), QStringList({"Sjs李四x"}));
  w->Treeview1Add("语文", "Sgp", "Mgp");
  EXPECT_EQ(model().Image("Sgp语文"), 1);
  EXPECT_EQ(model().SelectedImage("Sgp语文"), 0);
  // Two links to one teacher with different group indexes, so removal has to go by name and not by
  // a single key.
  model().AddNode("Sgp语文", "BTE_g0_李四", "李四", 2, 3);
  model().AddNode("Sgp语文", "BTE_g9_李四", "李四", 2, 3);

  // Only the first node of the kind with that text is renamed.
  w->TreeView1Rename("李四", "Sjs", "王五");
  EXPECT_EQ(model().ChildKeys("Mjs"), QStringList({"Sjs王五"}));
  EXPECT_EQ(model().Text("Sjs王五"), u"王五");
  EXPECT_TRUE(model().Contains("Ste李四"));

  // "BTE" removes every link of the teacher and leaves the teacher.
  w->TreeView1Remove("李四", "BTE");
  EXPECT_TRUE(model().ChildKeys("Sgp语文").isEmpty());
  EXPECT_TRUE(model().Contains("Ste李四"));
  w->TreeView1Remove("李四", "Ste");
  // Removing a name that is not in the tree is no error.
  w->TreeView1Remove("nobody", "Ste");
  EXPECT_TRUE(model().ChildKeys("Mte").isEmpty());
}

TEST_F(MainWindowTest, OperationsKeepTheTreeInStep) {
  // The three roots must stand before the operations can hang nodes under them.
  w->WriteTreeview1();
  AddGrade("2006级");
  const qint16 ban = AddClass("2006级", "1班");
  AddTeacher("张三", "");
  AddTeacher("李四", "");
  AddRoom("实验室", "");
  AddGroup("语文", "", 0, -1);
  AddClassSubject(ban, "语文", "");
  // One assignment adds two links, under the class and under the subject's group.
  AssignSubjectTeacher(ban, "张三", "语文");
  EXPECT_EQ(model().ChildKeys("Mlj2006级"), QStringList({"Sba2006级1班"}));
  EXPECT_EQ(model().ChildKeys("Sba2006级1班"), QStringList({"BTE_b0_张三"}));
  EXPECT_EQ(model().ChildKeys("Sgp语文").size(), 1);

  ChangeSubjectTeacher(ban, "张三", "语文", "李四");
  // The old teacher's link is gone, not just joined by the new one.
  EXPECT_EQ(model().ChildKeys("Sba2006级1班"), QStringList({"BTE_b0_李四"}));

  RenameTeacher("李四", "赵六");
  EXPECT_TRUE(model().Contains("Ste赵六"));
  EXPECT_FALSE(model().Contains("Ste李四"));
  QString room = QStringLiteral("实验室"), to = QStringLiteral("机房");
  RenameRoom(room, to);
  EXPECT_EQ(model().ChildKeys("Mjs"), QStringList({"Sjs机房"}));

  DeleteTeacher("张三");
  EXPECT_EQ(TeacherKeys(), QStringList({"Ste赵六"}));
  DeleteRoom("机房");
  EXPECT_TRUE(model().ChildKeys("Mjs").isEmpty());
  // The nodes of the grade's classes have to disappear with it.
  DeleteGrade("2006级");
  EXPECT_FALSE(model().Contains("Mlj2006级"));
  EXPECT_FALSE(model().Contains("Sba2006级1班"));
}

// --- Clicks and the context menu ----------------------------------------

TEST_F(MainWindowTest, ContextMenuItemsByKindOfNode) {
  const qint16 ban = test::AddTinyClass("2006级", "1班");
  test::AddTinyTeacher("张三");
  test::AddTinySubject(ban, "语文", "张三", 4);
  M.Rooms[0].名称 = QStringLiteral("机房");
  w->WriteTreeview1();
  // One menu serves all these kinds of node; its items are shown, hidden or given another caption
  // by kind. A link node offers what the teacher's own node offers, and the three roots offer just
  // the adding of a new record.
  const struct {
    const char* key;
    QStringList captions;
  } cases[] = {
      {"Mlj2006级", {"课表", "新建班", "删除", "清空课表", "设置年级属性"}},
      {"Sba2006级1班", {"课表", "zu", "删除", "清空课表", "设置班属性"}},
      {"Mte", {"新建教师"}},
      {"Ste张三", {"课表", "删除", "设置教师属性"}},
      {"BTE_b0_张三", {"课表", "删除", "设置教师属性"}},
      {"Mjs", {"新建教室"}},
      {"Sjs机房", {"课表", "删除", "设置教室属性"}},
      {"Mgp", {"增加学科/组"}},
      {"Sgp语文", {"课表", "删除", "设置学科/组的属性"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MenuFor(QString::fromUtf8(c.key)), c.captions) << c.key;
    // A right click already selects the node, which the menu commands rely on.
    EXPECT_EQ(w->SelectedKey(), QString::fromUtf8(c.key));
  }
}

TEST_F(MainWindowTest, ReleaseOverEmptySpaceOnlyEmptiesTheHint) {
  w->WriteTreeview1();
  w->show();
  // The point lies far below the last node, so it hits nothing and the selected key keeps its
  // starting value Mlj.
  w->TreeMouseUp(Qt::LeftButton, QPoint(5, 5000));
  EXPECT_EQ(w->SelectedKey(), u"Mlj");
}

TEST_F(MainWindowTest, DeletingFromALinkNodeDeletesThatTeacherOnly) {
  const qint16 ban = test::AddTinyClass("2006级", "1班");
  test::AddTinyTeacher("王");
  // This name contains an underscore and begins with the other teacher's name. In BTE_b0_王_小 all
  // that follows the second underscore is the teacher; cutting at the next underscore would give 王
  // and delete the wrong record.
  test::AddTinyTeacher("王_小");
  test::AddTinySubject(ban, "语文", "王_小", 4);
  test::AddTinySubject(ban, "数学", "王", 4);
  w->WriteTreeview1();
  Choose("BTE_b0_王_小", "Menu_R_Del");
  EXPECT_EQ(FindTeacher("王_小"), -1);
  EXPECT_EQ(FindTeacher("王"), 0);
  EXPECT_EQ(TeacherKeys(), QStringList({"Ste王"}));
  EXPECT_EQ(model().ChildKeys("Sba2006级1班"), QStringList({"BTE_b0_王"}));
  // The selected key still names the deleted node, and with nothing to show for it the start panel
  // appears.
  EXPECT_EQ(w->SelectedKey(), u"BTE_b0_王_小");
  EXPECT_TRUE(w->PictLogo()->isVisible());
}

TEST_F(MainWindowTest, SetFromALinkNodeOpensTheTeacherNamedAfterTheSecondUnderscore) {
  const qint16 ban = test::AddTinyClass("2006级", "1班");
  test::AddTinyTeacher("王");
  test::AddTinyTeacher("王_小");
  test::AddTinySubject(ban, "语文", "王_小", 4);
  w->WriteTreeview1();
  Choose("BTE_b0_王_小", "Menu_R_Set");
  // Index 1 is 王_小; a name cut at the third underscore would have opened 王 at index 0.
  EXPECT_EQ(opened, QStringList({"SetTea|1||"}));
}

TEST_F(MainWindowTest, DeletingAClassGradeOrTeacherEmptiesTheChangeRecord) {
  for (const char* key : {"Sba2006级1班", "Mlj2006级", "Ste张三"}) {
    // One window serves every round, so the school and the tree are made anew to undo the previous
    // deletion.
    test::ResetSchool(5, 4, 1);
    test::AddTinyClass("2006级", "1班");
    test::AddTinyClass("2006级", "2班");
    test::AddTinyTeacher("张三");
    w->WriteTreeview1();
    ChangeRecord().SetDqPoint(0);
    ChangeRecord().Add(1, 0, QStringLiteral("语文"), QString());
    // Button 9 is undo. Its being enabled shows that the record holds a change before the deletion
    // empties it.
    ASSERT_TRUE(w->ToolbarButton(9)->isEnabled());
    Choose(QString::fromUtf8(key), "Menu_R_Del");
    EXPECT_EQ(ChangeRecord().Count(), 0) << key;
    EXPECT_FALSE(w->ToolbarButton(9)->isEnabled()) << key;
  }
}

TEST_F(MainWindowTest, DeletingAGroupAsksFirst) {
  const qint16 ban = test::AddTinyClass("2006级", "1班");
  test::AddTinySubject(ban, "语文", "", 4);
  w->WriteTreeview1();
  // Queued before the click, because the question is asked while the menu item runs.
  fe.answers.push_back(MsgAnswer::No);
  Choose("Sgp语文", "Menu_R_Del");
  EXPECT_EQ(fe.Messages(), QStringList({"YesNo|所有班的这门课程都会被删除，是否继续？"}));
  // After No the group is still there.
  EXPECT_GE(FindGroup("语文"), 0);
  EXPECT_TRUE(w->PictLogo()->isVisible());
  fe.answers.push_back(MsgAnswer::Yes);
  Choose("Sgp语文", "Menu_R_Del");
  EXPECT_EQ(FindGroup("语文"), -1);
  EXPECT_FALSE(model().Contains("Sgp语文"));
}

TEST_F(MainWindowTest, NewRoomsFromTheInputBoxSkipEmptyParts) {
  w->WriteTreeview1();
  // Parts are split at the bar and trimmed, and blank or repeated ones are skipped, so this text
  // gives just 机房 and 实验室.
  fe.inputs.push_back(QStringLiteral(" |机房 || 实验室 |机房| "));
  Choose("Mjs", "Menu_R_Add");
  EXPECT_EQ(fe.CallsOf("InputBox"),
            QStringList({"请输入新教室的名字（多个名字间用\"|\"分开）：|"}));
  EXPECT_EQ(model().ChildKeys("Mjs"), QStringList({"Sjs机房", "Sjs实验室"}));
  fe.inputs.push_back(QStringLiteral("   "));
  Choose("Mjs", "Menu_R_Add");
  EXPECT_EQ(model().ChildKeys("Mjs").size(), 2);
}

TEST_F(MainWindowTest, NewSubjectsOpenTheSubjectDialogForEach) {
  w->WriteTreeview1();
  fe.inputs.push_back(QStringLiteral("语文|数学"));
  Choose("Mgp", "Menu_R_Add");
  EXPECT_EQ(model().ChildKeys("Mgp"), QStringList({"Sgp语文", "Sgp数学"}));
  // The model writes a set flag as -1, here for a group that is a subject.
  EXPECT_EQ(M.Groups[FindGroup("数学")].是否科目, -1);
  // The dialog opens once per new subject, in the order typed, and is handed that group's index.
  EXPECT_EQ(opened, QStringList({QStringLiteral("KmForm|%1|-1|").arg(FindGroup("语文")),
                                 QStringLiteral("KmForm|%1|-1|").arg(FindGroup("数学"))}));
}

// --- The view dispatcher --------------------------------------------------

TEST_F(MainWindowTest, DispatcherShowsOneViewByKeyAndFace) {
  test::AddTinyClass("2006级", "1班");
  test::AddTinyTeacher("张三");
  FakePane* grid = AddPane(PaneSlot::ykKBGrid1);
  FakePane* ban = AddPane(PaneSlot::BanKB1);
  FakePane* tea = AddPane(PaneSlot::TeaKB1);
  FakePane* lj = AddPane(PaneSlot::LjKB1);
  FakePane* list = AddPane(PaneSlot::TeacherList1);
  w->WriteTreeview1();
  w->show();
  // Lists whatever is visible, so a comparison with one name also shows that the other views were
  // hidden.
  auto visible = [&] {
    QStringList out;
    const std::pair<const char*, FakePane*> all[] = {
        {"grid", grid}, {"ban", ban}, {"tea", tea}, {"lj", lj}, {"list", list}};
    for (const auto& [n, p] : all)
      if (p->widget->isVisible()) out.append(QString::fromLatin1(n));
    if (w->PictLogo()->isVisible()) out.append(QStringLiteral("logo"));
    return out;
  };

  // Before any click, the whole school's grade view.
  w->reWriteKB();
  // The selected key starts as Mlj, which leads to the grade view.
  EXPECT_EQ(visible(), QStringList({"lj"}));
  EXPECT_EQ(lj->key, u"Mlj");
  EXPECT_EQ(lj->rewrites, 1);

  M.InterfaceMode = 0;
  Click("Sba2006级1班");
  // A class node has two faces: mode 0 shows the grid pane and mode 1 the BanKB1 pane.
  EXPECT_EQ(visible(), QStringList({"grid"}));
  EXPECT_EQ(grid->key, u"Sba2006级1班");
  EXPECT_EQ(grid->rewrites, 0);  // setting the key rebuilds the grid
  M.InterfaceMode = 1;
  // Changing the mode does not switch the view by itself; the dispatcher has to run.
  w->reWriteKB();
  EXPECT_EQ(visible(), QStringList({"ban"}));
  EXPECT_EQ(ban->rewrites, 1);
  Click("Ste张三");
  EXPECT_EQ(visible(), QStringList({"tea"}));
  EXPECT_EQ(tea->key, u"Ste张三");
  Click("Mte");
  EXPECT_EQ(visible(), QStringList({"list"}));
  // No room and group view yet: its node shows the start panel.
  Click("Mjs");
  EXPECT_EQ(visible(), QStringList({"logo"}));
  // A right click selects without switching.
  MenuFor("Ste张三");
  EXPECT_EQ(visible(), QStringList({"logo"}));
  // The right click had already stored the teacher's key, so the next dispatch shows the teacher.
  w->reWriteKB();
  EXPECT_EQ(visible(), QStringList({"tea"}));
}

TEST_F(MainWindowTest, RedrawingTheShownViewsKeepsThemAndTheChangeRecord) {
  test::AddTinyClass("2006级", "1班");
  test::AddTinyClass("2006级", "2班");
  FakePane* grid = AddPane(PaneSlot::ykKBGrid1);
  FakePane* ban = AddPane(PaneSlot::BanKB1);
  FakePane* lj = AddPane(PaneSlot::LjKB1);
  w->WriteTreeview1();
  w->show();
  M.InterfaceMode = 0;
  Click("Sba2006级1班");
  // A class view opened from elsewhere, not from the tree.
  grid->SetczStr(QStringLiteral("Sba2006级2班"));
  ChangeRecord().SetDqPoint(0);
  ChangeRecord().Add(0, 0, QStringLiteral("语文"), QString());
  const int grids = grid->grids;
  w->RedrawVisibleViews();
  // The visible pane is refreshed with PrintGrid, which leaves its key alone.
  EXPECT_EQ(grid->grids, grids + 1);
  EXPECT_EQ(grid->key, u"Sba2006级2班");
  EXPECT_TRUE(grid->widget->isVisible());
  EXPECT_EQ(ban->rewrites + lj->rewrites, 0) << "hidden views are left alone";
  EXPECT_EQ(ChangeRecord().Count(), 1);
  EXPECT_TRUE(w->ToolbarButton(9)->isEnabled());
}

TEST_F(MainWindowTest, NothingRunsAndTheWindowStaysWhileASchedulingRunPumps) {
  {
    // The run counts as active while this guard lives, so the inner braces mark its length.
    SchedulingRunGuard run;
    fe.answers = {MsgAnswer::Ok, MsgAnswer::Ok};
    w->ToolbarButton(3)->trigger();  // 教师
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(w->close());
    // This constructor builds a list of two equal entries: one refusal for the button and one for
    // closing.
    EXPECT_EQ(fe.Messages(), QStringList(2, QStringLiteral("Ok|正在排课，请等排课结束后再操作。")));
  }
  // The same button works as soon as the guard is gone.
  w->ToolbarButton(3)->trigger();
  EXPECT_EQ(opened.size(), 1);
}

TEST_F(MainWindowTest, TreeContextMenuRefusesWhileASchedulingRunPumps) {
  const qint16 ban = test::AddTinyClass("2006级", "1班");
  test::AddTinySubject(ban, "语文", "张三", 6);
  // A lesson in slot 0 that clearing, scheduling or deleting the class would disturb.
  test::PutLesson(ban, 0, "语文");
  w->WriteTreeview1();
  {
    SchedulingRunGuard run;
    for (const char* item : {"Menu_R_ClearKb", "Menu_R_Skedo", "Menu_R_Del"})
      Choose(QStringLiteral("Sba2006级1班"), item);
  }
  ASSERT_EQ(M.Classes.size(), 1);
  EXPECT_EQ(M.Classes[ban].课表[0].课程, QStringLiteral("语文"));
  EXPECT_EQ(fe.Messages(), QStringList(3, QStringLiteral("Ok|正在排课，请等排课结束后再操作。")));
}

TEST_F(MainWindowTest, ScheduleFromAClassNodeFillsThatClassAndShowsIt) {
  const qint16 ban = test::AddTinyClass("2006级", "1班");
  const qint16 other = test::AddTinyClass("2006级", "2班");
  test::AddTinySubject(ban, "语文", "张三", 6);
  test::AddTinySubject(ban, "数学", "李四", 4);
  test::AddTinySubject(other, "语文", "张三", 6);
  w->WriteTreeview1();
  // Added after the rebuild and never clicked by the left button, so its key below can come only
  // from the scheduling command.
  FakePane* pane = AddPane(PaneSlot::ykKBGrid1);
  Choose(QStringLiteral("Sba2006级1班"), "Menu_R_Skedo");
  int placed = 0, elsewhere = 0;
  // A comparison adds 0 or 1, so this counts the filled cells. The class needs 6 + 4 = 10 lessons,
  // and the other class must stay empty although it shares a teacher.
  for (const CellRecord& k : M.Classes[ban].课表) placed += !k.课程.isEmpty();
  for (const CellRecord& k : M.Classes[other].课表) elsewhere += !k.课程.isEmpty();
  EXPECT_EQ(placed, 10);
  EXPECT_EQ(elsewhere, 0);
  EXPECT_EQ(pane->key, QStringLiteral("Sba2006级1班"));  // shown by the dispatcher
  // A finished run cannot be undone step by step: showing the class emptied the change record.
  EXPECT_EQ(ChangeRecord().Count(), 0);
}

TEST_F(MainWindowTest, EveryDispatchEmptiesTheChangeRecord) {
  ChangeRecord().SetDqPoint(0);
  ChangeRecord().Add(0, 0, QStringLiteral("语文"), QString());
  // Buttons 9 and 10 are undo and redo. They follow the record on their own, with no call to
  // refresh them here.
  EXPECT_TRUE(w->ToolbarButton(9)->isEnabled());
  EXPECT_FALSE(w->ToolbarButton(10)->isEnabled());
  w->reWriteKB();
  EXPECT_EQ(ChangeRecord().Count(), 0);
  EXPECT_FALSE(w->ToolbarButton(9)->isEnabled());
  EXPECT_FALSE(w->ToolbarButton(10)->isEnabled());
}

TEST_F(MainWindowTest, UndoAndRedoFollowTheChangeRecordAndRedrawTheView) {
  const qint16 ban = test::AddTinyClass("2006级", "1班");
  test::AddTinySubject(ban, "语文", "", 4);
  FakePane* grid = AddPane(PaneSlot::ykKBGrid1);
  w->WriteTreeview1();
  Click("Sba2006级1班");
  ChangeRecord().SetDqPoint(0);
  qint16 waive = -1;
  // Placing a lesson writes its own entry to the change record, which is what undo works on.
  PlaceLesson(ban, 0, 0, 0, 0, waive);
  ASSERT_GT(ChangeRecord().Count(), 0);
  EXPECT_TRUE(w->ToolbarButton(9)->isEnabled());
  EXPECT_FALSE(w->ToolbarButton(10)->isEnabled());
  w->ToolbarButton(9)->trigger();
  EXPECT_FALSE(w->ToolbarButton(9)->isEnabled());
  EXPECT_TRUE(w->ToolbarButton(10)->isEnabled());
  // Undo redraws with PrintGrid and not through the dispatcher, which would empty the record and
  // leave nothing to redo.
  EXPECT_EQ(grid->grids, 1);
  w->ToolbarButton(10)->trigger();
  EXPECT_TRUE(w->ToolbarButton(9)->isEnabled());
  EXPECT_FALSE(w->ToolbarButton(10)->isEnabled());
  EXPECT_EQ(grid->grids, 2);
}

// --- Type-ahead -----------------------------------------------------------

TEST_F(MainWindowTest, TypeAheadFindsTeachersByTheirInitials) {
  // The codes below go by index: 张三 and 张思 share zs, 李四 has ls and 赵四 has zhs.
  for (const char* t : {"张三", "李四", "张思", "赵四"}) test::AddTinyTeacher(t);
  M.Teachers[0].拼音码 = QStringLiteral("zs");
  M.Teachers[1].拼音码 = QStringLiteral("ls");
  M.Teachers[2].拼音码 = QStringLiteral("zs");
  M.Teachers[3].拼音码 = QStringLiteral("zhs");
  const qint16 ban = test::AddTinyClass("2006级", "1班");
  test::AddTinySubject(ban, "语文", "张思", 4);  // a link node that never matches
  w->WriteTreeview1();
  w->show();
  tree()->setFocus();

  QTest::keyClicks(tree(), "z");
  EXPECT_EQ(tree()->SelectedNodeKey(), u"Ste张三");
  // The second letter extends the buffer to zs, and the search moves on from 张三 to the next match,
  // 张思.
  QTest::keyClicks(tree(), "s");
  EXPECT_EQ(w->TypeAheadBuffer(), u"zs");
  EXPECT_EQ(tree()->SelectedNodeKey(), u"Ste张思");
  EXPECT_TRUE(w->TypeAheadTimerActive());
  // The tick empties the buffer; a new letter starts afresh.
  w->Timer1_Timer();
  EXPECT_TRUE(w->TypeAheadBuffer().isEmpty());
  EXPECT_FALSE(w->TypeAheadTimerActive());
  // The search starts after the selected 张思, so z reaches 赵四, whose code zhs also begins with z.
  QTest::keyClicks(tree(), "z");
  EXPECT_EQ(tree()->SelectedNodeKey(), u"Ste赵四");
  // Wraps around to the first teacher.
  w->Timer1_Timer();
  QTest::keyClicks(tree(), "z");
  EXPECT_EQ(tree()->SelectedNodeKey(), u"Ste张三");
  // Capitals and Backspace match nothing: the selection stays.
  w->Timer1_Timer();
  QTest::keyClicks(tree(), "L");
  EXPECT_EQ(tree()->SelectedNodeKey(), u"Ste张三");
  QTest::keyClick(tree(), Qt::Key_Backspace);
  // Backspace is appended to the buffer as a character and does not shorten it.
  EXPECT_EQ(w->TypeAheadBuffer(), QStringLiteral("L\b"));
  EXPECT_EQ(tree()->SelectedNodeKey(), u"Ste张三");
  // Typing changes neither the selected tree key nor the view.
  EXPECT_EQ(w->SelectedKey(), u"Mlj");
}

TEST_F(MainWindowTest, EnterHandsTheSelectedNodeToTheTeacherPane) {
  test::AddTinyClass("2006级", "1班");
  FakePane* tea = AddPane(PaneSlot::TeaKB1);
  w->WriteTreeview1();
  w->show();
  // Selects in the tree alone; no view is switched until Enter is pressed.
  tree()->SelectNode("Sba2006级1班");
  QTest::keyClick(tree(), Qt::Key_Return);
  // The key is handed over whatever the node's kind, here a class key to the teacher pane.
  EXPECT_EQ(tea->key, u"Sba2006级1班");
  EXPECT_EQ(tea->rewrites, 1);
  EXPECT_TRUE(tea->widget->isVisible());
}

// --- Toolbar --------------------------------------------------------------

TEST_F(MainWindowTest, ToolbarCaptionsAndStartState) {
  const QStringList captions = {"打开", "保存", "教师", "年级",   "班", "科目/组", "教室",
                                "设置", "撤消", "重复", "合班课", "zu", "排监考",  "极简"};
  // Buttons are numbered from 1 and the caption list from 0.
  for (int i = 1; i <= 14; ++i) EXPECT_EQ(w->ToolbarButton(i)->text(), captions[i - 1]);
  EXPECT_FALSE(w->ToolbarButton(9)->isEnabled());
  EXPECT_FALSE(w->ToolbarButton(10)->isEnabled());
  EXPECT_FALSE(w->ToolbarButton(14)->isVisible());
  EXPECT_EQ(w->ToolbarButton(14)->toolTip(), u"只提供最最用功能，简化操作。");
  // A button whose window is missing is disabled.
  EXPECT_TRUE(w->ToolbarButton(3)->isEnabled());
  // Installing an empty handler takes the window away, and the open main window reacts at once.
  InstallWindow(LinkedWindow::SetTea, nullptr);
  EXPECT_FALSE(w->ToolbarButton(3)->isEnabled());
}

TEST_F(MainWindowTest, SchedulingChecksOnAnEmptySchool) {
  w->ToolbarButton(12)->trigger();
  EXPECT_EQ(fe.Messages(),
            QStringList({"Ok|您至少得新建一个班才能进行排课！", "Ok|建立班之前请先建一个年级。"}));
  // Scheduling needs a class and a class needs a grade, so the chain ends at the grade window and
  // not at the class window.
  EXPECT_EQ(opened, QStringList({"SetLj|||"}));
  // The checks stopped the command before it changed this setting.
  EXPECT_EQ(M.EnforceWeeklyCounts, 0);
}

TEST_F(MainWindowTest, SchedulingChecksStepByStep) {
  // With a grade present the same button goes one step further and opens the class window.
  M.Grades[0].名称 = QStringLiteral("2006级");
  w->ToolbarButton(12)->trigger();
  EXPECT_EQ(fe.Messages(), QStringList({"Ok|您至少得新建一个班才能进行排课！"}));
  EXPECT_EQ(opened, QStringList({"SetBan|||"}));

  test::ResetSchool(5, 4, 1);
  test::AddTinyClass("2006级", "1班");
  // Calls and opened windows add up over a test, so both are cleared before each step is compared.
  fe.calls.clear();
  opened.clear();
  w->ToolbarButton(11)->trigger();
  EXPECT_EQ(fe.Messages(), QStringList({"Ok|您录入几个教师后，并为他们安排了课程再排课吧！"}));
  EXPECT_EQ(opened, QStringList({"SetTea|||"}));

  test::AddTinyTeacher("张三");
  fe.calls.clear();
  opened.clear();
  // The two buttons share the checks but lead to different windows, SetKCts from 11 and SkedoForm4
  // from 12.
  w->ToolbarButton(11)->trigger();
  w->ToolbarButton(12)->trigger();
  EXPECT_TRUE(fe.Messages().isEmpty());
  EXPECT_EQ(opened, QStringList({"SetKCts|||", "SkedoForm4|||"}));
  // Set now that the checks let the commands through; on the empty school it stayed 0.
  EXPECT_EQ(M.EnforceWeeklyCounts, -1);
}

TEST_F(MainWindowTest, ButtonsThatSetExchangeValues) {
  w->ToolbarButton(5)->trigger();  // no grade: message and the grade dialog
  w->ToolbarButton(6)->trigger();
  w->ToolbarButton(13)->trigger();
  EXPECT_EQ(opened, QStringList({"SetLj|||", "KmForm|0|-1|", "TestAP|0||"}));
}

TEST_F(MainWindowTest, MinimalModeAnsweredNoStaysOff) {
  fe.answers.push_back(MsgAnswer::No);
  // Button 14 is hidden at the start, so its handler is called by number.
  w->ToolbarClick(14);
  EXPECT_EQ(M.极简, 0);
  ASSERT_EQ(fe.Messages().size(), 1);
  fe.answers.push_back(MsgAnswer::Yes);
  w->ToolbarClick(14);
  EXPECT_EQ(M.极简, -1);
  w->ToolbarClick(14);  // switching off asks nothing
  EXPECT_EQ(M.极简, 0);
  EXPECT_EQ(fe.Messages().size(), 2);
}

// --- Status hints -----------------------------------------------------------

TEST_F(MainWindowTest, AViewsReportOfNoClassEmptiesTheHint) {
  FakePane* grid = AddPane(PaneSlot::ykKBGrid1);
  // Installing the pane also connected its cell reports to the window's status line.
  ASSERT_TRUE(grid->KBmove);
  w->SetStatusHint(QStringLiteral("旧的提示"));
  // A first argument of -1 reports that the pointer is over no class, so the old hint must go.
  grid->KBmove(-1, 0, 0, 2);
  EXPECT_TRUE(w->StatusText().isEmpty());
  FakePane* list = AddPane(PaneSlot::TeacherList1);
  // The teacher list gets no such connection.
  EXPECT_FALSE(list->KBmove);
}

// --- Frame ------------------------------------------------------------------

TEST_F(MainWindowTest, FirstResizeGivesTheTree2200Twips) {
  w->WriteTreeview1();
  w->resize(900, 600);
  w->show();
  // The division is set while the resize is handled, so pending events have to run before it is
  // read.
  QApplication::processEvents();
  EXPECT_EQ(w->Resizer1()->Control1Size(), 2200);
  // Later resizes keep the division.
  w->Resizer1()->SetControl1Size(3000);
  w->resize(800, 500);
  QApplication::processEvents();
  EXPECT_EQ(w->Resizer1()->Control1Size(), 3000);
  // The start panel keeps filling its container after the resize.
  EXPECT_EQ(w->PictLogo()->size(), w->Picture1()->size());
}

TEST(QtFrontend, TreeCallsLoadTheMainWindowOnce) {
  QtFrontend f;
  test::ResetSchool(5, 4, 1);
  // The first tree call creates the main window; later calls must reach that same window, as the
  // pointer comparison below shows.
  f.WriteTreeview1();
  KbMain* w = f.MainWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(f.TreeNodeKeys(), QStringList({"Mte", "Mjs", "Mgp"}));
  f.Treeview1Add("张三", "Ste", "Mte", QString());
  // Three roots and the new teacher.
  EXPECT_EQ(w->TreeNodeKeys().size(), 4);
  EXPECT_EQ(f.MainWindow(), w);
  EXPECT_EQ(w->SelectedKey(), u"Mlj");
}

TEST(QtFrontend, CaptionFollowsTheTimetableNameAndANewTimetableKeepsARestoredWindow) {
  // The real main window, with the questions and the tip answered here.
  struct Frontend : QtFrontend {
    // Any question is answered with No, and the empty tip below opens no bubble, so nothing waits
    // for a user.
    MsgAnswer MessageBox(const QString&, MsgButtons, MsgIcon) override { return MsgAnswer::No; }
    Tip OpenTip(const QString&, int) override { return Tip(); }
  } f;
  SetFrontend(&f);
  test::ResetSchool(5, 4, 1);
  M.VersionText = QStringLiteral("6.01");
  M.学校名 = QStringLiteral("测试学校");
  // The start-up sequence: the tree is rebuilt before the sample school
  // names its timetable.
  StartDefaultSchool(QDate(2026, 9, 1));
  KbMain* w = f.MainWindow();
  ASSERT_FALSE(M.课表名.isEmpty());
  // The caption already has the timetable's name, so it was refreshed after the sample school set
  // it. Month and day are written without leading zeros.
  EXPECT_EQ(w->windowTitle(), u"Lumo排课系统单机版V6.01--[测试学校--【2026-9-1】测试学校课表]");
  EXPECT_TRUE(w->isMaximized());

  // The user restores the window; a new empty timetable shows it as it is,
  // captioned with the new timetable's name.
  w->showNormal();
  ASSERT_FALSE(w->isMaximized());
  // Without a current file, New does not ask about saving first.
  M.CurrentFile.clear();
  w->Menu_F_New_Click();
  EXPECT_FALSE(w->isMaximized());
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(),
            QStringLiteral("Lumo排课系统单机版V6.01--[测试学校--") + M.课表名 + u']');
  // The caption has moved to the new timetable's name, which no longer carries the sample's date.
  EXPECT_FALSE(w->windowTitle().contains(u"2026-9-1"));
  SetFrontend(nullptr);
}

TEST(QtFrontend, RunRefusalLeavesTheRunGoing) {
  QtFrontend f;
  SetFrontend(&f);
  const QString sentence = QStringLiteral("正在排课，请等排课结束后再操作。");
  // Collects the visible boxes by their text, so other top-level widgets do not count.
  auto openBoxes = [&sentence] {
    QList<QMessageBox*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible() && b->text() == sentence)
        out << b;
    return out;
  };
  // Only an event loop inside the refusal would dispatch this; it closes a
  // modal box so that the test ends either way.
  bool loopRan = false;
  QTimer closer;
  closer.setInterval(0);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    loopRan = true;
    for (QMessageBox* b : openBoxes()) b->done(0);
  });
  closer.start();
  {
    SchedulingRunGuard run;
    // Refused twice on purpose: the second refusal must use the open box and not add another.
    EXPECT_TRUE(RefuseEditDuringRun());
    EXPECT_TRUE(RefuseEditDuringRun());
  }
  // Stopped here so that the processEvents below cannot fire it.
  closer.stop();
  EXPECT_FALSE(loopRan);
  // The sentence stands in one box, open beside the run.
  const QList<QMessageBox*> boxes = openBoxes();
  EXPECT_EQ(boxes.size(), 1);
  if (!boxes.isEmpty()) {
    // A modal box would hold up the run that is being protected from edits.
    EXPECT_FALSE(boxes[0]->isModal());
  }
  for (QMessageBox* b : boxes) b->close();
  QApplication::processEvents();
  SetFrontend(nullptr);
}

TEST(QtFrontend, RefreshTimetableViewsRedrawsEveryOpenPopUp) {
  struct Popup : PopupTimetable {
    int redraws = 0;
    void ReWrite(qint16) override { ++redraws; }
  };
  QtFrontend f;
  // A pop-up enters the open list when it is constructed and leaves it when destroyed; nothing
  // here registers either one.
  Popup a;
  auto b = std::make_unique<Popup>();
  f.RefreshTimetableViews();
  EXPECT_EQ(a.redraws, 1);
  EXPECT_EQ(b->redraws, 1);
  b.reset();  // closed windows leave the list
  EXPECT_EQ(OpenPopupTimetables(), QList<PopupTimetable*>({&a}));
  f.RefreshTimetableViews();
  EXPECT_EQ(a.redraws, 2);
}

TEST_F(MainWindowTest, ClosingAsksWhileTheSchoolHoldsNamesAndCancelKeepsItRunning) {
  int quits = 0;
  // Takes the place of ending the application, so the test process keeps running and can count.
  w->QuitHook = [&] { ++quits; };
  w->show();
  // An empty school ends at once.
  EXPECT_TRUE(w->close());
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(fe.Messages().isEmpty());

  // One teacher's name is enough for the school to count as holding data.
  test::AddTinyTeacher(QStringLiteral("张三"));
  w->show();
  fe.answers = {MsgAnswer::Cancel};
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(quits, 1);
  // Yes with the save dialog abandoned keeps it running too.
  fe.answers = {MsgAnswer::Yes};
  fe.files = {QString()};
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(w->isVisible());
  fe.answers = {MsgAnswer::No};
  // The menu item takes the same path as closing the window, question included.
  w->MenuAction(QStringLiteral("Menu_F_Exit"))->trigger();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(quits, 2);
  // One question each for Cancel, Yes and No; the empty school asked none.
  EXPECT_EQ(fe.Messages().size(), 3);
}

TEST_F(MainWindowTest, CommandsWithoutTheirSubsystemStayDisabled) {
  auto enabled = [this](const char* name) {
    QAction* a = w->MenuAction(QString::fromLatin1(name));
    EXPECT_NE(a, nullptr) << name;
    // The null check keeps the helper from following a missing action after the EXPECT has
    // reported it.
    return a && a->isEnabled();
  };
  for (const char* name :
       {"Menu_F_New", "Menu_F_Open", "Menu_F_Save", "Menu_F_SaveAs", "Menu_E_ClearAll",
        "Menu_E_FindErr", "Menu_H_HowtoUse", "Menu_H_About", "Menu_D_Lj", "Menu_D_System"})
    EXPECT_TRUE(enabled(name)) << name;
  EXPECT_TRUE(w->ToolbarButton(1)->isEnabled());
  EXPECT_TRUE(w->ToolbarButton(2)->isEnabled());
  for (const char* name :
       {"Menu_F_InDat", "Menu_F_OutData_S1", "Menu_F_P_Ban", "Menu_F_P_Same", "Menu_F_KsReport",
        "Menu_D_Km", "Menu_D_KeShi", "Menu_L_AllKB", "Menu_L_TeaKB", "Menu_L_BanKb"})
    EXPECT_FALSE(enabled(name)) << name;

  QStringList log;
  // Installing the factory enables the print and import items at once, with the window already
  // open.
  SetPrintJobFactory([&] { return std::make_unique<test::RecordingJob>(&log); });
  EXPECT_TRUE(enabled("Menu_F_P_Ban"));
  EXPECT_TRUE(enabled("Menu_F_InDat"));
  // The report needs the slot dialog as well as a print job, so one of the two is not enough.
  EXPECT_FALSE(enabled("Menu_F_KsReport"));
  InstallSlotMaskDialog([](const QString&, const QString& ts) { return ts; });
  EXPECT_TRUE(enabled("Menu_F_KsReport"));
  // A pane handed over directly counts as installed too, and the view command follows.
  AddPane(PaneSlot::LjKB1);
  EXPECT_TRUE(enabled("Menu_L_AllKB"));
}

// The menus as the user meets them: "name caption" per item, "-" for a
// separator, "( )" around what is never shown, submenus indented.
QStringList MenuLines(const QList<QAction*>& actions, const QString& indent = QString()) {
  QStringList out;
  for (QAction* a : actions) {
    // For a submenu the name is taken from the menu itself, since that is the object that carries
    // it, while the caption comes from the action.
    QString line = a->isSeparator()
                       ? QStringLiteral("-")
                       : (a->menu() ? a->menu()->objectName() : a->objectName()) + u' ' + a->text();
    if (!a->isVisible()) line = u'(' + line + u')';
    out.append(indent + line);
    // Each level adds two spaces. A hidden submenu is still entered, so its items would be listed
    // as well.
    if (a->menu()) out += MenuLines(a->menu()->actions(), indent + QStringLiteral("  "));
  }
  return out;
}

// Order, nesting and visibility are all part of the comparison, so a new or moved item has to be
// entered here. Hidden entries have their brackets after the indent, as with Menu_F_Download.
TEST_F(MainWindowTest, MenusHoldTheirItemsInOrder) {
  const QStringList expected = {
      "Menu_File 文件(&F)",
      "  Menu_F_New0 新课表",
      "    Menu_F_New 新建空课表",
      "    Menu_F_New2 使用向导新建",
      "  Menu_F_Open 打开",
      "  (Menu_F_Download 下载课表)",
      "  Menu_F_Save 保存",
      "  Menu_F_SaveAs 另存为",
      "  -",
      "  Menu_F_InDat 导入设置",
      "  Menu_F_OutDat 导出设置",
      "    Menu_F_OutData_S1 样式一",
      "    Menu_F_OutData_S2 样式二",
      "    Menu_F_OutData_S3 样式三",
      "  Menu_F_OutHtm 生成网页",
      "  -",
      "  Menu_F_Print 打印",
      "    Menu_F_P_Ban 所有班课表",
      "    Menu_F_P_Teacher 所有老师课表",
      "    Menu_F_P_Ljs 所有年级课表",
      "    -",
      "    Menu_F_P_Same 打印部分课表",
      "    -",
      "    Menu_F_P_All 全校总课表",
      "    Menu_F_PrintAllTea 教师总课表",
      "    Menu_F_PrintAllGJ 高级总课表",
      "    -",
      "    Menu_F_KsReport 课时分工报表",
      "    Menu_F_ChangTZ 调课通知",
      "  -",
      "  (Menu_F_Files )",
      "  (-)",
      "  Menu_F_Exit 退出",
      "Menu_Edit 编辑(&E)",
      "  Menu_E_UnDo 撤消",
      "  Menu_E_ReDo 重复",
      "  -",
      "  Menu_E_ClearaAuto 清除自动课表",
      "  Menu_E_ClearAll 清除所有课表",
      "  -",
      "  Menu_E_ClearLock 清除手工锁定标记",
      "  Menu_E_ClearTS 清除所有特殊要求",
      "  -",
      "  Menu_E_RestTgp 重置教师所属组",
      "  Menu_E_RstAllKS 重新分配全部课时",
      "  -",
      "  Menu_E_LockAllBans 锁定全校现有课表",
      "  Menu_E_UnLockAllBans 解锁已锁定班课表",
      "  -",
      "  Menu_E_FindErr 检查课表中的错误",
      "Menu_Data 数据(&D)",
      "  Menu_D_Lj 年级管理",
      "  Menu_D_Ban 班管理",
      "  Menu_D_Tea 教师管理",
      "  Menu_D_Js 教室管理",
      "  Menu_D_Km 科目管理",
      "  -",
      "  Menu_D_KeShi 作息安排",
      "  Menu_D_System 系统设置",
      "Menu_Look 查看(&V)",
      "  Menu_L_AllKB 全校总课表",
      "  Menu_L_TeaKB 教师课表",
      "  Menu_L_BanKb 班课表",
      "Menu_Help 帮助(&H)",
      "  Menu_H_HowtoUse 如何使用",
      "  -",
      "  Menu_H_About 关于",
  };
  EXPECT_EQ(MenuLines(w->menuBar()->actions()), expected);
  // These are the captions before any node is clicked; the menu adapts them per node, such as 设置
  // to 设置班属性 for a class.
  EXPECT_EQ(MenuLines(w->Menu_Right()->actions()),
            QStringList({"Menu_R_KB 课表", "Menu_R_Skedo zu", "Menu_R_Add 新建", "Menu_R_Del 删除",
                         "Menu_R_ClearKb 清空课表", "Menu_R_Set 设置"}));
}

TEST_F(MainWindowTest, ADisabledItemSaysItIsNotThereYetAndEnablesOnceInstalled) {
  QAction* km = w->MenuAction(QStringLiteral("Menu_D_Km"));
  // The fixture installs recorders for many windows but not for SetGroup, which this item opens.
  ASSERT_FALSE(km->isEnabled());
  EXPECT_EQ(km->toolTip(), u"该功能尚未提供。");
  EXPECT_EQ(km->statusTip(), u"该功能尚未提供。");
  // Installed while the window is open: the item enables itself and opens it.
  InstallWindow(LinkedWindow::SetGroup, [this](const WindowArgs& a) {
    // Owner and host are the same main window seen through two of its base types, hence the cast
    // in the comparison.
    EXPECT_EQ(a.owner, w.get());
    EXPECT_EQ(a.host, static_cast<PaneHost*>(w.get()));
    opened.append(QStringLiteral("SetGroup"));
  });
  EXPECT_TRUE(km->isEnabled());
  EXPECT_NE(km->toolTip(), u"该功能尚未提供。");
  EXPECT_TRUE(km->statusTip().isEmpty());
  km->trigger();
  EXPECT_EQ(opened, QStringList({"SetGroup"}));

  // A button needs every window it may open: 班 opens the class or the
  // grade dialog.
  InstallWindow(LinkedWindow::SetLj, nullptr);
  // The class window is still installed, yet the button goes off because it may need the grade
  // window.
  EXPECT_FALSE(w->ToolbarButton(5)->isEnabled());
  EXPECT_EQ(w->ToolbarButton(5)->toolTip(), u"该功能尚未提供。");
  // A context item of a kind whose window is missing is disabled too.
  InstallWindow(LinkedWindow::NewTeacher, nullptr);
  w->WriteTreeview1();
  // The checks run inside the hook, while the menu is prepared for this node.
  w->PopupMenuHook = [](QMenu* m, const QPoint&) {
    QAction* add = m->findChild<QAction*>(QStringLiteral("Menu_R_Add"));
    EXPECT_TRUE(add->isVisible());
    EXPECT_FALSE(add->isEnabled());
    EXPECT_EQ(add->toolTip(), u"该功能尚未提供。");
  };
  Click(QStringLiteral("Mte"), Qt::RightButton);
}

TEST_F(MainWindowTest, AnInstalledCommandReplacesTheItemsHandler) {
  QAction* same = w->MenuAction(QStringLiteral("Menu_F_P_Same"));
  ASSERT_FALSE(same->isEnabled());
  PaneHost* host = nullptr;
  // The handler gets the window as a PaneHost, and the item that had no subsystem becomes usable.
  InstallCommand(QStringLiteral("Menu_F_P_Same"), [&](PaneHost& h) { host = &h; });
  EXPECT_TRUE(same->isEnabled());
  same->trigger();
  EXPECT_EQ(host, static_cast<PaneHost*>(w.get()));
  // Toolbar buttons by their names too.
  int runs = 0;
  // Button commands are named Toolbar1_Button followed by the button's number.
  InstallCommand(QStringLiteral("Toolbar1_Button12"), [&](PaneHost&) { ++runs; });
  w->ToolbarButton(12)->trigger();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(fe.Messages().isEmpty());  // the checks are the handler's now
}

TEST_F(MainWindowTest, InstalledViewsAreMadeOwnedAndHandedTheirHost) {
  FakePane* made = nullptr;
  // The window is already open, so the factory runs during this call and made is set when it
  // returns. The window takes ownership through the unique_ptr; made merely looks on.
  InstallPane(PaneSlot::LjKB1, [&] {
    auto p = std::make_unique<FakePane>();
    made = p.get();
    return std::unique_ptr<TimetablePane>(std::move(p));
  });
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(w->Pane(PaneSlot::LjKB1), made);
  EXPECT_EQ(made->Host(), static_cast<PaneHost*>(w.get()));
  EXPECT_TRUE(w->MenuAction(QStringLiteral("Menu_L_AllKB"))->isEnabled());
  w->reWriteKB();
  EXPECT_TRUE(made->widget->isVisibleTo(w.get()));
  // A window made later makes one of its own.
  FakePane* first = made;
  // The factory stays installed and runs again for this window, so made now points to the second
  // pane and first keeps the old one.
  KbMain second;
  EXPECT_EQ(second.Pane(PaneSlot::LjKB1), made);
  EXPECT_NE(made, first);
}

TEST_F(MainWindowTest, AViewThatFailsWhileFilledStaysHiddenAndTheStartPanelShows) {
  class FailingPane : public FakePane {
   public:
    void ReWrite() override { throw std::runtime_error("broken view"); }
  };
  // A local object, so it dies before the fixture's window and has to be detached at the end.
  auto failing = std::make_unique<FailingPane>();
  FakePane* tea = AddPane(PaneSlot::TeaKB1);
  w->SetPane(PaneSlot::LjKB1, failing.get());
  test::AddTinyTeacher("张三");
  w->WriteTreeview1();
  w->show();
  w->reWriteKB();  // the grade view of "Mlj" fails
  EXPECT_FALSE(failing->widget->isVisible());
  EXPECT_TRUE(w->PictLogo()->isVisible());
  // The exception stops inside the dispatcher and turns into this one message.
  EXPECT_EQ(fe.Messages(), QStringList({"Ok|未知原因导致操作失败!"}));
  // The program goes on: the next view shows.
  M.InterfaceMode = 1;
  Click(QStringLiteral("Ste张三"));
  EXPECT_TRUE(tea->widget->isVisible());
  EXPECT_FALSE(w->PictLogo()->isVisible());
  // Detached first, so the window no longer points to the pane or its widget; the widget then has
  // to be deleted by hand.
  w->SetPane(PaneSlot::LjKB1, nullptr);
  delete failing->widget;
}

TEST_F(MainWindowTest, PanesSwitchTheFaceAndSelectNodesThroughTheirHost) {
  test::AddTinyClass("2006级", "1班");
  FakePane* grid = AddPane(PaneSlot::ykKBGrid1);
  FakePane* ban = AddPane(PaneSlot::BanKB1);
  w->WriteTreeview1();
  w->show();
  Click(QStringLiteral("Sba2006级1班"));
  ASSERT_TRUE(grid->widget->isVisible());
  PaneHost* host = grid->Host();
  ASSERT_NE(host, nullptr);
  // Switching the face stores the mode and shows the same node again in the other pane, so the key
  // carries over.
  host->SwitchFace(1);
  EXPECT_EQ(M.InterfaceMode, 1);
  EXPECT_TRUE(ban->widget->isVisible());
  EXPECT_FALSE(grid->widget->isVisible());
  EXPECT_EQ(ban->key, u"Sba2006级1班");
  host->TreeViewSelectChange(QStringLiteral("Mte"));
  EXPECT_EQ(tree()->SelectedNodeKey(), u"Mte");
  host->SetStatusHint(QStringLiteral("提示"));
  EXPECT_EQ(w->StatusText(), u"提示");
}

TEST_F(MainWindowTest, PrintCommandsHandTheirListsToANewJob) {
  test::AddTinyClass(QStringLiteral("初一级"), QStringLiteral("1班"));
  test::AddTinyClass(QStringLiteral("初一级"), QStringLiteral("2班"));
  QStringList log;
  int jobs = 0;
  SetPrintJobFactory([&] {
    ++jobs;
    return std::make_unique<test::RecordingJob>(&log);
  });
  QString caption, start;
  InstallSlotMaskDialog([&](const QString& c, const QString& ts) {
    caption = c;
    start = ts;
    // Stands in for the user's choice and must reach KsReport unchanged.
    return QStringLiteral("1||1");
  });
  w->Menu_F_P_Ban_Click();
  w->Menu_F_P_All_Click();
  w->Menu_F_KsReport_Click();
  w->Menu_F_ChangTZ_Click();
  // Both classes are added to a single job and printed together, so PrintKB follows two Add
  // entries. The last two commands add no records.
  EXPECT_EQ(log, (QStringList{"Add 0 0 0", "Add 0 1 0", "PrintKB", "Add 2 9999 0", "PrintKB",
                              "KsReport 1||1", "PrintKBchange"}));
  // Each of the four commands asks the factory for a job of its own.
  EXPECT_EQ(jobs, 4);
  EXPECT_EQ(caption, QStringLiteral("请把不纳入统计的地方划上叉"));
  EXPECT_TRUE(start.isEmpty());
}

TEST_F(MainWindowTest, EditCommandsActAtOnceAndRedraw) {
  const qint16 a = test::AddTinyClass(QStringLiteral("初一级"), QStringLiteral("1班"));
  test::AddTinyClass(QStringLiteral("初一级"), QStringLiteral("2班"));
  // One class is locked beforehand, so a command that toggled the flag would unlock it and fail
  // the next check.
  M.Classes[a].锁定 = -1;
  w->Menu_E_LockAllBans_Click();
  for (const ClassRecord& c : M.Classes) EXPECT_EQ(c.锁定, -1);
  w->Menu_E_UnLockAllBans_Click();
  for (const ClassRecord& c : M.Classes) EXPECT_EQ(c.锁定, 0);
  EXPECT_TRUE(fe.Messages().isEmpty());

  w->Menu_E_FindErr_Click();
  ASSERT_EQ(fe.Messages().size(), 1);
  // The count of errors stands between the two texts, so only the beginning and the end are
  // compared.
  EXPECT_TRUE(fe.Messages()[0].startsWith(QStringLiteral("Ok|共处理错误")));
  EXPECT_TRUE(fe.Messages()[0].endsWith(QStringLiteral("处。")));

  // Re-applying the limit tables asks; No changes nothing.
  const ClassRecord before = M.Classes[a];
  fe.answers = {MsgAnswer::No};
  w->Menu_E_RstAllKS_Click();
  EXPECT_EQ(M.Classes[a].科目.size(), before.科目.size());
  // The error report above is still in the list, so the new question makes two.
  EXPECT_EQ(fe.Messages().size(), 2);
}

TEST_F(MainWindowTest, ViewCommandsFindClassesAndTeachersWithoutTheTree) {
  const qint16 c = test::AddTinyClass(QStringLiteral("2006级"), QStringLiteral("3班"));
  // The short form is the short grade and short class joined: 6． and 3 give 6．3.
  M.Classes[c].年级名简 = QStringLiteral("6．");
  M.Classes[c].班名简 = QStringLiteral("3");
  test::AddTinyTeacher(QStringLiteral("张三"));
  M.Teachers[0].拼音码 = QStringLiteral("zs");
  w->WriteTreeview1();
  FakePane* grid = AddPane(PaneSlot::ykKBGrid1);
  FakePane* ban = AddPane(PaneSlot::BanKB1);
  FakePane* tea = AddPane(PaneSlot::TeaKB1);

  // The class key in the grid face, the short form in the classic face.
  fe.inputs = {QStringLiteral(" 2006级3班 ")};
  // The typed text is trimmed and compared with grade plus class name, so 2006级3班 is found.
  w->Menu_L_BanKb_Click();
  EXPECT_EQ(grid->key, QStringLiteral("Sba2006级3班"));
  EXPECT_TRUE(grid->widget->isVisibleTo(w.get()));
  M.InterfaceMode = 1;
  fe.inputs = {QStringLiteral("6．3")};
  w->Menu_L_BanKb_Click();
  EXPECT_EQ(ban->key, QStringLiteral("Sba2006级3班"));
  EXPECT_EQ(ban->rewrites, 1);
  // An ASCII full stop is not the short grade's full-width one.
  ban->key.clear();
  fe.inputs = {QStringLiteral("6.3")};
  w->Menu_L_BanKb_Click();
  EXPECT_TRUE(ban->key.isEmpty());

  // The teacher pane by pinyin code, case included.
  M.InterfaceMode = 0;
  fe.inputs = {QStringLiteral("ZS")};
  w->Menu_L_TeaKB_Click();
  EXPECT_TRUE(tea->key.isEmpty());
  fe.inputs = {QStringLiteral("zs")};
  w->Menu_L_TeaKB_Click();
  EXPECT_EQ(tea->key, QStringLiteral("Ste张三"));
  EXPECT_TRUE(tea->widget->isVisibleTo(w.get()));
  EXPECT_EQ(tree()->SelectedNodeKey(), QStringLiteral("Ste张三"));
  // The tree highlights the teacher, but the selected key stays Mlj, so the next dispatch still
  // goes by Mlj.
  EXPECT_EQ(w->SelectedKey(), QStringLiteral("Mlj"));
}

TEST_F(MainWindowTest, HelpWithoutTheHelpFileSaysSo) {
  // A precondition: with a help file in place the command would not give this message.
  ASSERT_FALSE(QFile::exists(HelpFilePath()));
  w->Menu_H_HowtoUse_Click();
  EXPECT_EQ(fe.Messages(), QStringList{QStringLiteral("Ok|没有找到帮助文件，请与作者联系！")});
}

TEST(QtFrontend, FileDialogsShowTheTextsAndMatchEveryFileForAllFiles) {
  // Qt reads the patterns from the last brackets and separates them by spaces, so a second group
  // is appended in that form. The pattern *.* becomes *, because *.* would leave out names without
  // a dot.
  EXPECT_EQ(QtDialogFilter(QStringLiteral("课表数据文件 (*.xls;*.xlsx);;所有文件 (*.*)")),
            u"课表数据文件 (*.xls;*.xlsx) (*.xls *.xlsx);;所有文件 (*.*) (*)");
  QtFrontend f;
  QStringList shown;
  QString title;
  // Queued first, since OpenFileName blocks in its own event loop until this callback rejects the
  // dialog.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dlg = qobject_cast<QFileDialog*>(w); dlg && dlg->isVisible()) {
        title = dlg->windowTitle();
        // Qt's own file dialog gives its filter list this object name; a native dialog has no such
        // child widget.
        if (auto* combo = dlg->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
          for (int i = 0; i < combo->count(); ++i) shown.append(combo->itemText(i));
        dlg->reject();
      }
  });
  EXPECT_TRUE(f.OpenFileName(QStringLiteral("打开文件的路径及文件名..."), QDir::tempPath(),
                             ImportDialogFilter())
                  .isEmpty());
  EXPECT_EQ(title, u"打开文件的路径及文件名...");
  // The list shows the original texts, without the pattern group appended for Qt.
  EXPECT_EQ(shown, QStringList({"课表数据文件 (*.xls;*.xlsx)", "所有文件 (*.*)"}));
}

TEST(QtFrontend, MessageBoxCarriesTheTitleAndReturnsThePressedButton) {
  QtFrontend f;
  QString caption, text;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
        caption = box->windowTitle();
        text = box->text();
        // The click ends the box, and its button has to come back translated to MsgAnswer::No.
        box->button(QMessageBox::No)->click();
      }
  });
  EXPECT_EQ(f.MessageBox(QStringLiteral("是否保存？"), MsgButtons::YesNoCancel, MsgIcon::Question),
            MsgAnswer::No);
  // The title is the application's display name and not part of the call.
  EXPECT_EQ(caption, QApplication::applicationDisplayName());
  EXPECT_EQ(text, QStringLiteral("是否保存？"));
}

}  // namespace
}  // namespace zu
