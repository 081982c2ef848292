#pragma once
// A small school for the exam planner's tests.

#include <gtest/gtest.h>

#include "exams/ExamPlan.h"
#include "model/School.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"

namespace zu::test {

inline GroupRecord SubjectGroup(const QString& name, bool subject = true) {
  GroupRecord g;
  g.名称 = name;
  g.是否科目 = subject ? qint16(-1) : qint16(0);
  return g;
}

class ExamFixture : public ::testing::Test {
 protected:
  void SetUp() override { ResetSchool(); }
  // Grades 高一级, 高二级; classes listed 高二级1班, 高一级1班, 高一级2班;
  // the classroom 实验室 and one without a name.
  void ExampleSchool() {
    AddTinyClass(QStringLiteral("高二级"), QStringLiteral("1班"));
    AddTinyClass(QStringLiteral("高一级"), QStringLiteral("1班"));
    AddTinyClass(QStringLiteral("高一级"), QStringLiteral("2班"));
    M.Grades = {GradeRecord{QStringLiteral("高一级"), {}, 0},
                GradeRecord{QStringLiteral("高二级"), {}, 0}};
    M.Rooms = {RoomRecord{QStringLiteral("实验室"), {}, {}, 0}, RoomRecord{}};
    M.Groups = {SubjectGroup(QStringLiteral("语文")), SubjectGroup(QStringLiteral("数学"))};
    AddTinyTeacher(QStringLiteral("甲"));
    AddTinyTeacher(QStringLiteral("乙"));
  }
  static QStringList RoomRows(const ExamPlan& p) {
    QStringList rows;
    for (const ExamRoom& r : p.考室) rows.append(ExamRoomText(r));
    return rows;
  }
  FakeFrontend ui;
};

}  // namespace zu::test
