/*
 * Runs the adding, renaming and deleting of rooms and groups against a tiny school and checks that
 * every record naming them follows. Classes, lessons, presets and teachers refer to rooms and
 * groups by name text, so a rename or delete has to visit them all. RoomUse and GroupUse build a
 * school in which the name already stands in those places, while the plain RoomsGroups tests start
 * without such references. Results are read from the return value, from the school's records and
 * from the tree calls the fake front end has logged as text joined by "|".
 */
#include "operations/RoomsGroups.h"

#include "OpsFixture.h"
#include "model/Lookups.h"
#include "model/Pinyin.h"

namespace zu::test {
namespace {

using RoomsGroups = OpsTest;

// A name already present returns the index of its record and leaves the code alone, so the second
// call still gives 0 and "wjs" stays. An empty code is filled with the pinyin initials of the
// name, and a name holding the separator "|" is refused with -1.
TEST_F(RoomsGroups, AddRoomKeepsTheFirstCodeAndReusesOnlyTheLastRecord) {
  EXPECT_EQ(AddRoom(QStringLiteral("微机室"), QStringLiteral("wjs")), 0);
  EXPECT_EQ(AddRoom(QStringLiteral("微机室"), QStringLiteral("xxx")), 0);
  EXPECT_EQ(M.Rooms[0].拼音码, QStringLiteral("wjs"));
  EXPECT_EQ(AddRoom(QStringLiteral("实验室"), QString()), 1);
  EXPECT_EQ(M.Rooms[1].拼音码, PinyinInitials(QStringLiteral("实验室")));
  EXPECT_EQ(AddRoom(QStringLiteral("a|b"), QString()), -1);
  // Two calls for four adds: neither the repeated nor the refused name puts a node in the tree.
  EXPECT_EQ(ui.CallsOf(QStringLiteral("Treeview1Add")),
            QStringList({QStringLiteral("微机室|Sjs|Mjs|"), QStringLiteral("实验室|Sjs|Mjs|")}));

  // A blank record in the middle is not filled. With A, blank, B the new room is appended at index
  // 3 and index 1 stays blank.
  M.Rooms = {RoomRecord{}, RoomRecord{}, RoomRecord{}};
  M.Rooms[0].名称 = QStringLiteral("A");
  M.Rooms[2].名称 = QStringLiteral("B");
  EXPECT_EQ(AddRoom(QStringLiteral("C"), QString()), 3);
  EXPECT_TRUE(M.Rooms[1].名称.isEmpty());
}

class RoomUse : public OpsTest {
 protected:
  void SetUp() override {
    OpsTest::SetUp();
    AddRoom(QStringLiteral("微机室"), QStringLiteral("wjs"));
    // A value unrelated to the name, so the delete test can tell a blanked name from a reset
    // record.
    M.Rooms[0].班数 = 3;
    ban = AddTinyClass(QStringLiteral("高一级"), QStringLiteral("1班"));
    const qint16 km = AddTinySubject(ban, QStringLiteral("电脑"), QString(), 2);
    // Set before the lesson is placed; the tests expect cell 5 to carry the room as well as the
    // subject.
    M.Classes[ban].科目[km].教室 = QStringLiteral("微机室");
    PutLesson(ban, 5, QStringLiteral("电脑"));
  }
  qint16 ban = -1;
};

// RenameRoom trims the new name in the caller's string, even when it then refuses. It returns -1
// for a name a room already has, for a blank name and for an unknown old name; otherwise it
// returns the room's index.
TEST_F(RoomUse, RenameRoomTrimsAndCarriesTheName) {
  QString taken = QStringLiteral(" 微机室 ");
  EXPECT_EQ(RenameRoom(QStringLiteral("微机室"), taken), -1);
  EXPECT_EQ(taken, QStringLiteral("微机室"));
  QString blank = QStringLiteral("   ");
  EXPECT_EQ(RenameRoom(QStringLiteral("微机室"), blank), -1);
  QString absent = QStringLiteral("机房");
  EXPECT_EQ(RenameRoom(QStringLiteral("无"), absent), -1);

  QString name = QStringLiteral(" 机房 ");
  EXPECT_EQ(RenameRoom(QStringLiteral("微机室"), name), 0);
  EXPECT_EQ(name, QStringLiteral("机房"));
  EXPECT_EQ(M.Rooms[0].名称, QStringLiteral("机房"));
  // The code is worked out again from the new name, so the "wjs" given by hand is lost.
  EXPECT_EQ(M.Rooms[0].拼音码, PinyinInitials(QStringLiteral("机房")));
  EXPECT_EQ(M.Classes[ban].科目[0].教室, QStringLiteral("机房"));
  EXPECT_EQ(M.Classes[ban].课表[5].教室, QStringLiteral("机房"));
  EXPECT_EQ(ui.CallsOf(QStringLiteral("TreeView1Rename")),
            QStringList{QStringLiteral("微机室|Sjs|机房")});
}

// The last remaining room is blanked in place, not removed, so the list never becomes empty here.
// Its lessons lose the room but keep their subject.
TEST_F(RoomUse, DeleteTheOnlyRoomKeepsLessonsAndItsSize) {
  EXPECT_EQ(DeleteRoom(QStringLiteral("无")), -1);
  EXPECT_EQ(DeleteRoom(QStringLiteral("微机室")), 0);
  ASSERT_EQ(M.Rooms.size(), 1);
  EXPECT_TRUE(M.Rooms[0].名称.isEmpty());
  EXPECT_EQ(M.Rooms[0].班数, 3);
  EXPECT_TRUE(M.Classes[ban].科目[0].教室.isEmpty());
  EXPECT_TRUE(M.Classes[ban].课表[5].教室.isEmpty());
  EXPECT_EQ(M.Classes[ban].课表[5].课程, QStringLiteral("电脑"));
  EXPECT_EQ(ui.CallsOf(QStringLiteral("TreeView1Remove")),
            QStringList{QStringLiteral("微机室|Sjs")});
}

// The template is sized from the school: 5 days by 4 periods give 20 entries in 特殊, and there is
// one type setting for each lesson type, of which only the first starts with lessons.
TEST_F(RoomsGroups, AddGroupTemplateFitsTheSchool) {
  ResetSchool(5, 4, 2);
  M.所有课性质 = {QStringLiteral("正课"), QStringLiteral("早自习")};
  EXPECT_EQ(AddGroup(QStringLiteral("语文"), QString(), 1, -1), 0);
  // This reference is used only up to the next AddGroup, which may change the list; after that the
  // group is read through M.Groups[0] again.
  const GroupRecord& g = M.Groups[0];
  EXPECT_EQ(g.Template.名称, QStringLiteral("语文"));
  ASSERT_EQ(g.Template.TypeSettings.size(), 2);
  EXPECT_EQ(g.Template.TypeSettings[0].课时, 2);
  EXPECT_EQ(g.Template.TypeSettings[1].课时, 0);
  EXPECT_EQ(g.Template.特殊.size(), 20);
  EXPECT_EQ(g.Template.主科, 1);
  EXPECT_EQ(g.是否科目, -1);
  EXPECT_EQ(g.拼音码, PinyinInitials(QStringLiteral("语文")));
  // Adding an existing name returns its index and changes nothing, so 主科 stays 1 although 2 is
  // passed.
  EXPECT_EQ(AddGroup(QStringLiteral("语文"), QStringLiteral("x"), 2, 0), 0);
  EXPECT_EQ(M.Groups[0].Template.主科, 1);
  EXPECT_EQ(AddGroup(QStringLiteral("语,文"), QString(), 0, -1), -1);
}

// Both subjects stand in two classes as subject, lesson and preset, and in the school-wide
// presets, so a rename or delete that misses one place or stops at the first class is caught.
class GroupUse : public OpsTest {
 protected:
  void SetUp() override {
    OpsTest::SetUp();
    AddGroup(QStringLiteral("数学"), QString(), 0, -1);
    AddGroup(QStringLiteral("音乐"), QString(), 0, -1);
    for (int i = 0; i < 2; ++i) {
      const qint16 b =
          AddTinyClass(QStringLiteral("高一级"), QString::number(i + 1) + QStringLiteral("班"));
      AddTinySubject(b, QStringLiteral("数学"), QStringLiteral("甲"), 2);
      AddTinySubject(b, QStringLiteral("音乐"), QStringLiteral("乙"), 2);
      PutLesson(b, 0, QStringLiteral("数学"));
      PutLesson(b, 1, QStringLiteral("音乐"));
      M.Classes[b].课表[2].预设 = QStringLiteral("音乐");
      M.Classes[b].课表[3].预设 = QStringLiteral("数学");
    }
    M.预设课表[4] = QStringLiteral("音乐");
    M.预设课表[5] = QStringLiteral("数学");
    // 奥数学 contains 数学, so replacing by substring would damage it. The other list has an empty
    // entry between two separators.
    M.Teachers[0].所属组 = QStringLiteral("数学|奥数学|音乐");
    M.Teachers[1].所属组 = QStringLiteral("语文|音乐||数学");
    M.SpecialCourses[0].课程 = QStringLiteral("数学");
  }
};

TEST_F(GroupUse, RenameGroupReplacesWholeEntriesEverywhere) {
  QString same = QStringLiteral("数学"), again = QStringLiteral("数学");
  EXPECT_EQ(RenameGroup(same, again), -1);
  // Both arguments are passed with blanks around them and come back trimmed.
  QString oldName = QStringLiteral(" 数学 "), newName = QStringLiteral(" 数学组 ");
  EXPECT_EQ(RenameGroup(oldName, newName), 0);
  EXPECT_EQ(oldName, QStringLiteral("数学"));
  EXPECT_EQ(newName, QStringLiteral("数学组"));
  EXPECT_EQ(M.Groups[0].名称, QStringLiteral("数学组"));
  EXPECT_EQ(M.Groups[0].Template.名称, QStringLiteral("数学组"));
  EXPECT_EQ(M.预设课表[5], QStringLiteral("数学组"));
  for (const ClassRecord& c : M.Classes) {
    EXPECT_EQ(c.科目[0].名称, QStringLiteral("数学组"));
    EXPECT_EQ(c.课表[0].课程, QStringLiteral("数学组"));
    EXPECT_EQ(c.课表[3].预设, QStringLiteral("数学组"));
  }
  EXPECT_EQ(M.Teachers[0].所属组, QStringLiteral("数学组|奥数学|音乐"));
  EXPECT_EQ(M.SpecialCourses[0].课程, QStringLiteral("数学组"));
  EXPECT_EQ(ui.CallsOf(QStringLiteral("TreeView1Rename")),
            QStringList{QStringLiteral("数学|Sgp|数学组")});
}

// The value returned is the index the group had, 1 for 音乐, and -1 for an unknown name. Lessons of
// the subject are emptied, while presets fall back to 自动 instead of blank.
TEST_F(GroupUse, DeleteGroupRemovesTheSubjectFromEveryClass) {
  EXPECT_EQ(DeleteGroup(QStringLiteral("美术")), -1);
  EXPECT_EQ(DeleteGroup(QStringLiteral("音乐")), 1);
  for (const ClassRecord& c : M.Classes) {
    ASSERT_EQ(c.科目.size(), 1);
    EXPECT_EQ(c.科目[0].名称, QStringLiteral("数学"));
    EXPECT_TRUE(c.课表[1].课程.isEmpty());
    EXPECT_EQ(c.课表[2].预设, QStringLiteral("自动"));
  }
  EXPECT_EQ(M.Teachers[1].课表[1], -1) << "the lesson's teacher is freed";
  EXPECT_EQ(M.预设课表[4], QStringLiteral("自动"));
  EXPECT_EQ(M.Teachers[0].所属组, QStringLiteral("数学|奥数学"));
  // Taking out an entry also drops empty ones: 语文|音乐||数学 becomes 语文|数学.
  EXPECT_EQ(M.Teachers[1].所属组, QStringLiteral("语文|数学"));
  ASSERT_EQ(M.Groups.size(), 1);
  EXPECT_EQ(ui.CallsOf(QStringLiteral("TreeView1Remove")).last(), QStringLiteral("音乐|Sgp"));
}

// The push reaches the subjects that bear the group's name. The template's teacher 丙 does not
// replace 甲, and 音乐 at index 1 keeps its 2 lessons.
TEST_F(GroupUse, PushGroupTemplateCopiesLessonTypeSettingsOnly) {
  LessonTypeSettings s;
  s.课时 = 7;
  s.日最大课时 = 2;
  s.分组 = QStringLiteral("2/1");
  M.Groups[0].Template.TypeSettings = {s};
  M.Groups[0].Template.教师 = QStringLiteral("丙");
  PushGroupTemplate(0);
  for (const ClassRecord& c : M.Classes) {
    EXPECT_EQ(c.科目[0].TypeSettings[0].课时, 7);
    EXPECT_EQ(c.科目[0].TypeSettings[0].分组, QStringLiteral("2/1"));
    EXPECT_EQ(c.科目[0].教师, QStringLiteral("甲"));
    EXPECT_EQ(c.科目[1].TypeSettings[0].课时, 2);
  }
}

}  // namespace
}  // namespace zu::test
