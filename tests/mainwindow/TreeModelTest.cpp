// The tree keys, the tree's rules without a window, and the context menu's
// make-up by kind of node.
#include "mainwindow/TreeModel.h"

#include <gtest/gtest.h>

#include "mainwindow/ContextMenuTable.h"
#include "mainwindow/PaneHost.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/ClassSubjects.h"
#include "operations/GradesClasses.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"

namespace zu {
namespace {

// A key's first letters give its kind and the rest is the name. A link key has three parts, BTE, a
// letter with a number, and a teacher, set apart by underscores.
TEST(TreeKeys, KindsNamesAndTeachers) {
  test::ResetSchool(5, 4, 1);
  const struct {
    const char* key;
    KeyKind kind;
    const char* teacher;
  } cases[] = {
      {"Mlj2006级", KeyKind::Grade, ""},
      {"Sba2006级1班", KeyKind::Class, ""},
      {"Mte", KeyKind::TeachersRoot, ""},
      {"Ste张三", KeyKind::Teacher, "张三"},
      {"Ste王_小", KeyKind::Teacher, "王_小"},
      {"BTE_b3_张三", KeyKind::Link, "张三"},
      {"BTE_g12_王_小", KeyKind::Link, "王_小"},
      {"BTE_b3", KeyKind::Link, ""},
      {"Mjs", KeyKind::RoomsRoot, ""},
      {"Sjs机房", KeyKind::Room, ""},
      {"Mgp", KeyKind::GroupsRoot, ""},
      {"Sgp语文", KeyKind::Group, ""},
      {"sba2006级1班", KeyKind::Other, ""},  // case matters
      {"", KeyKind::Other, ""},
  };
  // A link without a name part, such as BTE_b3, still counts as a link but gives an empty teacher.
  for (const auto& c : cases) {
    const QString key = QString::fromUtf8(c.key);
    EXPECT_EQ(KindOfKey(key), c.kind) << c.key;
    EXPECT_EQ(TeacherOfKey(key), QString::fromUtf8(c.teacher)) << c.key;
  }
  EXPECT_EQ(NameOfKey(QStringLiteral("Sba2006级1班")), u"2006级1班");
  // The name is all that follows the second underscore, so an underscore inside a teacher's name
  // survives: BTE_g12_王_小 splits into g, 12 and 王_小.
  const LinkKey link = ParseLinkKey(QStringLiteral("BTE_g12_王_小"));
  EXPECT_TRUE(link.valid);
  EXPECT_EQ(link.kind, u'g');
  EXPECT_EQ(link.index, 12);
  EXPECT_EQ(link.name, u"王_小");
  // A letter other than the known ones makes the key invalid, and so does a missing number in the
  // next line.
  EXPECT_FALSE(ParseLinkKey(QStringLiteral("BTE_x1_张三")).valid);
  EXPECT_FALSE(ParseLinkKey(QStringLiteral("BTE_b_张三")).valid);
}

// Keys are resolved through the model's lists; a key of the wrong kind gives -1 and not a near
// match.
TEST(TreeKeys, ClassGradeAndTeacherOfAKey) {
  test::ResetSchool(5, 4, 1);
  test::FakeFrontend fe;
  const qint16 ban = test::AddTinyClass("2006级", "1班");
  test::AddTinyTeacher("王");
  test::AddTinyTeacher("王_小");
  EXPECT_EQ(ClassOfKey(QStringLiteral("Sba2006级1班")), ban);
  EXPECT_EQ(ClassOfKey(QStringLiteral("Mlj2006级")), -1);
  EXPECT_EQ(GradeOfKey(QStringLiteral("Mlj2006级")), FindGrade(QStringLiteral("2006级")));
  EXPECT_EQ(GradeOfKey(QStringLiteral("Sba2006级1班")), -1);
  // Cutting at the last underscore would look for 小 and find nobody; the whole name 王_小 is the
  // second teacher, index 1.
  EXPECT_EQ(TeacherIndexOfKey(QStringLiteral("BTE_b0_王_小")), 1);
  EXPECT_EQ(TeacherIndexOfKey(QStringLiteral("Ste王")), 0);
  // A class key names no teacher, whatever the teachers are called.
  EXPECT_EQ(TeacherIndexOfKey(QStringLiteral("Sba王")), -1);
}

// The tests' frontend keeps its tree by the main window's rules.
TEST(TreeModel, TheFakeFrontendsTreeFollowsTheRules) {
  test::ResetSchool(5, 4, 1);
  test::FakeFrontend fe;
  const qint16 a = test::AddTinyClass("2006级", "1班");
  test::AddTinyClass("2006级", "2班");
  test::AddTinyTeacher("张三");
  // The same teacher gets two subjects in one class, so that the tree has a chance to show a
  // double link.
  test::AddTinySubject(a, "语文", "张三", 4);
  test::AddTinySubject(a, "阅读", "张三", 1);
  fe.WriteTreeview1();
  const TreeModel& t = fe.Tree();
  EXPECT_EQ(t.RootKeys(), QStringList({"Mlj2006级", "Mte", "Mjs", "Mgp"}));
  // One link stands for the teacher, however many subjects he has in the class.
  EXPECT_EQ(t.ChildKeys("Sba2006级1班"), QStringList({"BTE_b0_张三"}));
  // The number in a group link is the group's index, so it is looked up here and not written out.
  EXPECT_EQ(t.ChildKeys("Sgp语文"),
            QStringList({QStringLiteral("BTE_g%1_张三").arg(FindGroup("语文"))}));

  // Keys are unique; a second node with a taken key or without its parent is refused.
  TreeModel& m = fe.Tree();
  // Refused because Mte is already in the tree, although the text differs.
  EXPECT_FALSE(m.AddNode(QString(), QStringLiteral("Mte"), QStringLiteral("x"), 6));
  // Refused because there is no node Mnone to hang it under.
  EXPECT_FALSE(m.AddNode(QStringLiteral("Mnone"), QStringLiteral("Sx"), QStringLiteral("x"), 1));
  // Removing a node takes its children; the collection keeps its order.
  const int before = m.Count();
  EXPECT_TRUE(m.RemoveNode(QStringLiteral("Mlj2006级")));
  // Four nodes go: the grade, its two classes and the one teacher link under the first class. The
  // second class has no subjects and so no link.
  EXPECT_EQ(m.Count(), before - 4);
  EXPECT_FALSE(m.Contains(QStringLiteral("BTE_b0_张三")));
  // With the grade and all below it gone, the teachers' root moves up to the first place.
  EXPECT_EQ(m.KeyAt(0), u"Mte");

  // Unassigning the teacher drops the link under the class.
  fe.WriteTreeview1();
  // The link covers both subjects, so both are unassigned before it is expected to be gone.
  RemoveSubjectTeacher(a, QStringLiteral("张三"), QStringLiteral("语文"));
  RemoveSubjectTeacher(a, QStringLiteral("张三"), QStringLiteral("阅读"));
  // The tree is not written anew after the removals; the operation itself must have told the
  // frontend to drop the link.
  EXPECT_TRUE(fe.Tree().ChildKeys("Sba2006级1班").isEmpty());
}

// Checks the whole make-up of the menu from the key alone: which items show, their captions and
// the windows they lead to.
TEST(ContextMenuTable, ItemsAndWindowsByKindOfNode) {
  using W = LinkedWindow;
  // In shown, a plus is a visible item and a minus a hidden one. The optional kb tells a key of
  // unknown kind, which has no value, from a root such as Mte, which has false.
  const struct {
    const char* key;
    std::optional<bool> kb;
    const char* shown;  // zu 新建 删除 清空 设置
    const char* add;
    const char* set;
    std::optional<W> addWindow, setWindow;
  } cases[] = {
      {"Mlj2006级", true, "-++++", "新建班", "设置年级属性", W::NewBan, W::SetLj},
      {"Sba2006级1班", true, "+-+++", "", "设置班属性", std::nullopt, W::SetBan},
      {"Mte", false, "-+---", "新建教师", "", W::NewTeacher, std::nullopt},
      {"Ste张三", true, "--+-+", "", "设置教师属性", std::nullopt, W::SetTea},
      {"BTE_b0_张三", true, "--+-+", "", "设置教师属性", std::nullopt, W::SetTea},
      {"Mjs", false, "-+---", "新建教室", "", std::nullopt, std::nullopt},
      {"Sjs机房", true, "--+-+", "", "设置教室属性", std::nullopt, W::SetClassRom},
      {"Mgp", false, "-+---", "增加学科/组", "", W::KmForm, std::nullopt},
      {"Sgp语文", true, "--+-+", "", "设置学科/组的属性", std::nullopt, W::KmForm},
      {"Xyz", std::nullopt, "-----", "", "", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const ContextMenuMakeUp m = ContextMenuFor(QString::fromUtf8(c.key));
    const QString shown = QString::fromLatin1(c.shown).remove(u' ');
    // The marks must be joined in the order of the table's column. Starting from a QString makes
    // the plus signs join text; bare char16_t values would be added up as numbers.
    const QString got = QString(m.skedo ? u'+' : u'-') + (m.add ? u'+' : u'-') +
                        (m.del ? u'+' : u'-') + (m.clearKb ? u'+' : u'-') + (m.set ? u'+' : u'-');
    EXPECT_EQ(m.kb, c.kb) << c.key;
    EXPECT_EQ(got, shown) << c.key;
    EXPECT_EQ(m.addCaption, QString::fromUtf8(c.add)) << c.key;
    EXPECT_EQ(m.setCaption, QString::fromUtf8(c.set)) << c.key;
    // An item can show without a window: Mjs has its add item and caption, yet addWindow is empty.
    // Code that opens the window must check for that.
    EXPECT_EQ(m.addWindow, c.addWindow) << c.key;
    EXPECT_EQ(m.setWindow, c.setWindow) << c.key;
  }
}

}  // namespace
}  // namespace zu
