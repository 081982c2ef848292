#pragma once
// A tiny school with a recording frontend, for the operation tests.

#include <gtest/gtest.h>

#include "model/ChangeRecord.h"
#include "model/School.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"

namespace zu::test {

// Every entity list as it stands, to see that a refusal changed nothing.
struct Entities {
  QList<GradeRecord> grades = M.Grades;
  QList<ClassRecord> classes = M.Classes;
  QList<TeacherRecord> teachers = M.Teachers;
  QList<RoomRecord> rooms = M.Rooms;
  QList<GroupRecord> groups = M.Groups;
  friend bool operator==(const Entities&, const Entities&) = default;
};

class OpsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSchool(5, 4, 1); }

  // Leaves one entry in the change record.
  static void RecordSomething() {
    ChangeRecord().SetDqPoint(0);
    ChangeRecord().Add(0, 0, QStringLiteral("语文"), QString());
    ASSERT_EQ(ChangeRecord().Count(), 1);
  }

  FakeFrontend ui;
};

}  // namespace zu::test
