/*
 * Fills the shared model M with a new school: settings and sizes first, then one blank record in
 * each list, then periods and cell tables, and last the sample if it is wanted. The sample goes
 * through the ordinary adding operations, which read the sizes and presets set before them, so the
 * order matters. StartDefaultSchool clears the model beforehand and shows the main window once
 * everything is in place.
 */
#include "operations/DefaultSchool.h"

#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/ClassSubjects.h"
#include "operations/GradesClasses.h"
#include "operations/LimitTables.h"
#include "operations/Periods.h"
#include "operations/RoomsGroups.h"

namespace zu {
namespace {

// flag, type and half end up in 连堂, 性质 and 类型 of a period. type is an index into M.所有课性质, so 早自习
// has 1 and 晚自习 has 2.
struct SamplePeriod {
  const char* name;
  qint16 flag, type, half;
};

// The day of the new school.
constexpr SamplePeriod kPeriods[] = {
    {"早自习", 0, 1, 0}, {"第一节", -1, 0, 0}, {"第二节", -1, 0, 0}, {"第三节", -1, 0, 0},
    {"第一节", 0, 0, 1}, {"第二节", 0, 0, 1},  {"晚自习", -1, 2, 1},
};

struct SampleTeacher {
  const char* name;
  const char* code;
};

constexpr SampleTeacher kTeachers[] = {
    {"王明", "wm"}, {"李华", "lh"}, {"张伟", "zw"}, {"刘芳", "lf"}, {"陈静", "cj"},
};

struct SampleSubject {
  const char* name;
  const char* code;
  qint16 lessons[3];  // per lesson type, over the two-week cycle
  const char* room;
  int teacher;  // into kTeachers
};

constexpr SampleSubject kSubjects[] = {
    {"语文", "yw", {10, 2, 4}, "", 0},      {"数学", "xx", {10, 2, 4}, "", 1},
    {"英语", "yy", {10, 2, 2}, "", 4},      {"音乐", "yy", {5, 0, 0}, "", 2},
    {"电脑", "ms", {5, 0, 0}, "微机室", 3},
};

// Subjects in the order they get their teachers: 语文, 数学, 音乐, 英语, 电脑.
constexpr int kAssignOrder[] = {0, 1, 3, 2, 4};

QString u8(const char* s) { return QString::fromUtf8(s); }

void buildSample(QDate today) {
  AddRoom(QStringLiteral("微机室"), QStringLiteral("wjs"));
  for (const SampleTeacher& t : kTeachers) AddTeacher(u8(t.name), u8(t.code));
  const QString grade = QString::number(today.year()) + QStringLiteral("级");
  AddGrade(grade);
  // The grade filled the blank first record, so it has index 0. This must come before AddClass,
  // which copies the grade's short name into each class.
  M.Grades[0].简称 = QStringLiteral("1.");
  AddClass(grade, QStringLiteral("1班"));
  AddClass(grade, QStringLiteral("2班"));
  for (const SampleSubject& s : kSubjects) {
    const qint16 g = AddGroup(u8(s.name), u8(s.code), 0, -1);
    if (g < 0) continue;
    QList<LessonTypeSettings>& types = M.Groups[g].Template.TypeSettings;
    for (qsizetype l = 0; l < types.size() && l < 3; ++l) types[l].课时 = s.lessons[l];
  }
  for (qint16 ban = 0; ban < 2; ++ban) {
    for (const SampleSubject& s : kSubjects) AddClassSubject(ban, u8(s.name), u8(s.room));
    for (int i : kAssignOrder)
      AssignSubjectTeacher(ban, u8(kTeachers[kSubjects[i].teacher].name), u8(kSubjects[i].name));
  }
  // Comes after the lesson counts, because the limits are derived from them: 10 lessons over two
  // weeks are looked up as 5 a week.
  ApplyLimitTablesAll();
}

}  // namespace

void StartDefaultSchool(QDate today) {
  ResetModel();
  BuildDefaultSchool(1, today);
  // A built table holds at least 1 in this row, so zero means the tables have not been built yet.
  if (M.最值.日[40] == 0) BuildLimitTables();
  UI().ShowMainWindow();
}

void BuildDefaultSchool(qint16 sample, QDate today) {
  const bool withSample = sample == 1;
  M.有效天数 = 5;
  M.正课节数 = 5;
  M.上课天数 = 7;
  M.日课时 = 7;
  M.周数 = withSample ? 2 : 1;
  // Seven days of seven periods make 49 cells a week, so the last index is 97 for two weeks and 48
  // for one. The timetables below are sized from it.
  M.LastCell = qint16(49 * M.周数 - 1);
  M.LastSlot = 48;
  M.打印选项 = QString(18, u'1');
  M.排课方式 = 4;
  M.自动帮助 = -1;
  M.课表简化 = 0;
  // A new timetable never carries the previous file's password.
  M.密码.clear();
  M.课表名 = QStringLiteral("【%1-%2-%3】").arg(today.year()).arg(today.month()).arg(today.day()) +
             M.学校名 + QStringLiteral("课表");
  M.所有课性质 = {QStringLiteral("正课"), QStringLiteral("早自习"), QStringLiteral("晚自习")};

  // Lists start with one blank record rather than empty; AddGrade, for one, fills a blank record
  // before it appends.
  ClassSubjectRecord subject;
  subject.TypeSettings = QList<LessonTypeSettings>(3);
  subject.特殊 = QList<qint16>(M.LastSlot + 1, 0);
  ClassRecord cls;
  cls.科目 = {subject};
  cls.课表 = QList<CellRecord>(M.LastCell + 1);
  M.Classes = {cls};
  ClassNamesChanged();
  M.Grades = {GradeRecord{}};
  TeacherRecord teacher;
  teacher.课表 = QList<qint16>(M.LastCell + 1, 0);
  teacher.大课 = QList<qint16>(M.LastCell + 1, 0);
  M.Teachers = {teacher};
  TeacherNamesChanged();
  M.Rooms = {RoomRecord{}};
  GroupRecord group;
  group.Template.TypeSettings = QList<LessonTypeSettings>(3);
  group.Template.特殊 = QList<qint16>(M.LastSlot + 1, 0);
  M.Groups = {group};
  SpecialCourseRecord course;
  course.教师 = {QString()};
  course.班级 = {QString()};
  course.课表 = {0};
  M.SpecialCourses = {course};
  M.Periods = {PeriodRecord{}};

  for (int i = 1; i <= 7; ++i) AddPeriod(QStringLiteral("第%1节").arg(i), -1, 0, 0);
  // The names and marks just passed to AddPeriod are replaced here by those of kPeriods.
  for (qsizetype p = 0; p < M.Periods.size() && p < 7; ++p) {
    PeriodRecord& r = M.Periods[p];
    r.名称 = u8(kPeriods[p].name);
    r.连堂 = kPeriods[p].flag;
    r.性质 = kPeriods[p].type;
    r.类型 = kPeriods[p].half;
  }
  // Must be set before the sample is built, since AddClass copies these presets into the cells of
  // a new class.
  M.预设课表 = QStringList(M.LastCell + 1, QStringLiteral("自动"));
  M.课性质 = QList<qint16>(M.LastCell + 1, 0);
  for (qint16 c = 0; c <= M.LastCell; ++c)
    if (const PeriodRecord* p = At(M.Periods, PeriodOfCell(c))) M.课性质[c] = p->性质;

  if (withSample) buildSample(today);
  M.ClassSnapshot = {ClassRecord{}};
  M.TeacherSnapshot = {TeacherRecord{}};
  SchoolReplaced();
}

}  // namespace zu
