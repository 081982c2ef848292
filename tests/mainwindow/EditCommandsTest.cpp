/*
 * Runs the edit commands on a small school held in memory. One test fills special requirements in
 * everything that can hold them, clears them in one call and checks what is wiped and what must
 * stay. The other turns typed answers into teacher and class indices, with -1 for no match. Both
 * work on the global school M, so each resets it before adding its own data.
 */
#include "mainwindow/EditCommands.h"

#include <gtest/gtest.h>

#include "model/School.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"

namespace zu {
namespace {

TEST(EditCommands, ClearingSpecialRequirementsLeavesRoomsAndCombinedCoursesInPlace) {
  test::FakeFrontend ui;
  test::ResetSchool(5, 4, 1);
  const qint16 c = test::AddTinyClass(QStringLiteral("初一级"), QStringLiteral("1班"));
  test::AddTinyTeacher(QStringLiteral("张三"));
  const qint16 s = test::AddTinySubject(c, QStringLiteral("语文"), QStringLiteral("张三"), 4);
  M.Classes[c].科目[s].特殊[0] = 1;
  M.Classes[c].科目[s].特殊[3] = 9;
  M.Teachers[0].特殊情况 = QStringLiteral("1||");
  M.Groups[0].特殊情况 = QStringLiteral("|1");
  // One code for each of the 5 * 4 * 1 = 20 slots.
  M.Groups[0].Template.特殊 = QList<qint16>(20, 2);
  M.Rooms[0].名称 = QStringLiteral("机房");
  M.Rooms[0].特殊情况 = QStringLiteral("1|1");
  // A combined course with one slot marked: the clearing sets its timetable to zeros but keeps the
  // record itself.
  SpecialCourseRecord sc;
  sc.教师 = {QStringLiteral("张三")};
  sc.班级 = {QStringLiteral("初一级1班")};
  sc.课程 = QStringLiteral("语文");
  sc.周 = -1;
  sc.课表 = QList<qint16>(20, 0);
  sc.课表[5] = 1;
  M.SpecialCourses = {sc};

  ClearAllSpecialRequirements();
  for (qint16 code : M.Classes[c].科目[s].特殊) EXPECT_EQ(code, 0);
  for (qint16 code : M.Groups[0].Template.特殊) EXPECT_EQ(code, 0);
  EXPECT_TRUE(M.Teachers[0].特殊情况.isEmpty());
  EXPECT_TRUE(M.Groups[0].特殊情况.isEmpty());
  // The room has the same kind of text as the teacher and the group, yet it is left as it was.
  EXPECT_EQ(M.Rooms[0].特殊情况, QStringLiteral("1|1"));
  ASSERT_EQ(M.SpecialCourses.size(), 1);
  EXPECT_EQ(M.SpecialCourses[0].课表, QList<qint16>(20, 0));
  for (const CellRecord& cell : M.Classes[c].课表) EXPECT_EQ(cell.特殊, 0);
}

TEST(EditCommands, TeacherAndClassAnswers) {
  test::ResetSchool(5, 4, 1);
  test::AddTinyTeacher(QStringLiteral("张三"));
  test::AddTinyTeacher(QStringLiteral("李四"));
  M.Teachers[0].拼音码 = QStringLiteral("zs");
  M.Teachers[1].拼音码 = QStringLiteral("ls");
  const qint16 a = test::AddTinyClass(QStringLiteral("2006级"), QStringLiteral("3班"));
  const qint16 b = test::AddTinyClass(QStringLiteral("2006级"), QStringLiteral("5班"));
  // This short grade name ends in a full-width dot and that of class b in a plain one. The two are
  // not treated as equal, so "6．3" finds class a while "6.3" finds nothing.
  M.Classes[a].年级名简 = QStringLiteral("6．");
  M.Classes[a].班名简 = QStringLiteral("3");
  M.Classes[b].年级名简 = QStringLiteral("6.");
  M.Classes[b].班名简 = QStringLiteral("5");

  // Blanks around the answer are dropped, then the whole name or the whole 拼音码 must match, with
  // case counting: "ls" finds 李四, while "LS" and the partial "张" give -1.
  const struct {
    const char* answer;
    qint16 teacher;
  } teachers[] = {
      {"李四", 1}, {" 李四 ", 1}, {"ls", 1}, {"LS", -1}, {"张", -1}, {"", -1}, {"zs", 0},
  };
  for (const auto& t : teachers)
    EXPECT_EQ(TeacherOfAnswer(QString::fromUtf8(t.answer)), t.teacher) << t.answer;

  // A class answers to its full grade and class name or to the two short names joined.
  const struct {
    const char* answer;
    qint16 ban;
  } classes[] = {
      {"2006级3班", a}, {" 2006级5班", b}, {"6．3", a}, {"6.3", -1},
      {"6.5", b},       {"2006级9班", -1}, {"", -1},
  };
  for (const auto& c : classes)
    EXPECT_EQ(ClassOfAnswer(QString::fromUtf8(c.answer)), c.ban) << c.answer;
}

}  // namespace
}  // namespace zu
