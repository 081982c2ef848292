#pragma once
// A tiny school for the rule and lesson tests: five days of four periods
// (cell = period × 5 + day with one week), two classes of grade 一年级 and
// their subjects, 张三 teaching 语文 in both, 李四 数学 and 王五 英语 in 一班.

#include <gtest/gtest.h>

#include "model/Lookups.h"
#include "model/School.h"
#include "rules/LessonOps.h"
#include "rules/SlotTexts.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"

namespace zu::test {

class RulesFixture : public ::testing::Test {
 public:
  void SetUp() override { Build(1); }

  void Build(int weeks) {
    ResetSchool(5, 4, weeks);
    rules::ForgetSlotTexts();
    InstallLessonOperations();
    ban = AddTinyClass(QStringLiteral("一年级"), QStringLiteral("一班"));
    other = AddTinyClass(QStringLiteral("一年级"), QStringLiteral("二班"));
    yw = AddTinySubject(ban, QStringLiteral("语文"), QStringLiteral("张三"), 6);
    sx = AddTinySubject(ban, QStringLiteral("数学"), QStringLiteral("李四"), 6);
    yy = AddTinySubject(ban, QStringLiteral("英语"), QStringLiteral("王五"), 6);
    AddTinySubject(other, QStringLiteral("语文"), QStringLiteral("张三"), 6);
    AddTinySubject(other, QStringLiteral("数学"), QStringLiteral("李四"), 6);
    zhang = FindTeacher(QStringLiteral("张三"));
    li = FindTeacher(QStringLiteral("李四"));
    M.EnforceWeeklyCounts = -1;
  }

  // Periods 2 and 3 become the afternoon, a section of their own.
  static void Afternoons() {
    for (int p = 2; p < M.Periods.size(); ++p) {
      M.Periods[p].类型 = 1;
      M.Periods[p].连堂 = 0;
    }
  }

  ClassRecord& Cls(qint16 i) { return M.Classes[i]; }
  CellRecord& Cell(qint16 i, int cell) { return M.Classes[i].课表[cell]; }
  ClassSubjectRecord& Course(qint16 i, qint16 km) { return M.Classes[i].科目[km]; }
  TeacherRecord& Teacher(qint16 t) { return M.Teachers[t]; }

  qint16 Test(qint16 cell, qint16 km, qint16 partner = -99, qint16 mode = -1, qint16 level = -1) {
    return CanPlaceLesson(ban, cell, km, partner, mode, level);
  }
  qint16 Place(qint16 c, qint16 cell, qint16 km, qint16 lock = 0, qint16 noRecord = 0) {
    qint16 waive = 0;
    return PlaceLesson(c, cell, km, lock, noRecord, waive);
  }

  FakeFrontend ui;
  qint16 ban = 0, other = 0, yw = 0, sx = 0, yy = 0, zhang = 0, li = 0;
};

}  // namespace zu::test
