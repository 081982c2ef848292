/*
 * Holds the one school and brings it to its empty state. A reset fills settings and lists first,
 * then calls SchoolReplaced, which moves the school serial on, reports the names as changed and
 * empties the change record. The tree and the followers come last, so that they meet the finished
 * lists.
 */
#include "model/School.h"

#include "model/ChangeRecord.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/ShownRecord.h"

namespace zu {

School M;

void ResetModel() {
  M.上课天数 = 7;
  M.极简 = -1;
  M.极限参数.fill(0);
  M.SchedulingOptions.fill(0);
  M.日期名称 = {QStringLiteral("星期日"), QStringLiteral("星期一"), QStringLiteral("星期二"),
                QStringLiteral("星期三"), QStringLiteral("星期四"), QStringLiteral("星期五"),
                QStringLiteral("星期六")};
  M.课时名 = {QStringLiteral("上午课"), QStringLiteral("下午课")};
  M.科目性质 = {QStringLiteral("待定"), QStringLiteral("主科"), QStringLiteral("副科")};

  ClassRecord cls;
  cls.科目 = {ClassSubjectRecord{}};
  M.Classes = {cls};
  M.Grades = {GradeRecord{}};
  M.Teachers = {TeacherRecord{}};
  TeacherNamesChanged();
  M.Rooms = {RoomRecord{}};
  M.Groups = {GroupRecord{}};
  M.Periods = {PeriodRecord{}};
  SpecialCourseRecord course;
  course.教师 = {QString()};
  course.班级 = {QString()};
  course.课表 = {0};
  M.SpecialCourses = {course};

  M.课表简化 = -1;
  M.上课天数 = 5;
  M.日课时 = 0;
  M.周数 = 1;
  // With no periods, 5 × 0 − 1 gives -1 for both bounds, so a count taken as bound + 1 is 0.
  M.LastSlot = -1;
  M.LastCell = -1;

  SchoolReplaced();

  UI().WriteTreeview1();
  NoticeRenumbered();
}

namespace {
quint64 g_schoolSerial = 1;
}  // namespace

void SchoolReplaced() {
  ++g_schoolSerial;
  TeacherNamesChanged();
  ClassNamesChanged();
  PlaceNamesChanged();
  ChangeRecord().Clear();
  ChangeRecord().SetREC(-1);
}

quint64 SchoolSerial() { return g_schoolSerial; }

}  // namespace zu
