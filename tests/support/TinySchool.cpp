/*
 * Builds a small school in M for tests, starting from lists that hold one blank placeholder each.
 * ResetSchool must come first, because the other functions size their lists from the last slot,
 * last cell and lesson types it sets. Classes, teachers and subjects then replace the placeholder
 * or are appended, and PutLesson places a lesson from a subject already added. The returned
 * indexes address the lists in M directly.
 */
#include "support/TinySchool.h"

#include "model/ChangeRecord.h"
#include "model/Lookups.h"

namespace zu::test {
namespace {

// Replaces the first list entry when it is the empty placeholder.
template <class T, class F>
qint16 appendOrReuse(QList<T>& list, const T& rec, const F& isEmpty) {
  // Only a sole blank entry is replaced, so the first real record gets index 0 and later ones
  // follow it.
  if (list.size() == 1 && isEmpty(list[0])) {
    list[0] = rec;
    return 0;
  }
  list.append(rec);
  return qint16(list.size() - 1);
}

ClassSubjectRecord emptySubject() {
  ClassSubjectRecord s;
  s.特殊 = QList<qint16>(M.LastSlot + 1, 0);
  s.TypeSettings = QList<LessonTypeSettings>(M.所有课性质.size());
  return s;
}

}  // namespace

void ResetSchool(int days, int periods, int weeks) {
  M = School{};
  M.上课天数 = qint16(days);
  M.日课时 = qint16(periods);
  M.周数 = qint16(weeks);
  // Last indexes, not counts: 5 days of 7 periods over 2 weeks give LastSlot 34 and LastCell 69.
  M.LastSlot = qint16(days * periods - 1);
  M.LastCell = qint16(days * periods * weeks - 1);
  M.日期名称 = {QStringLiteral("星期日"), QStringLiteral("星期一"), QStringLiteral("星期二"),
              QStringLiteral("星期三"), QStringLiteral("星期四"), QStringLiteral("星期五"),
              QStringLiteral("星期六")};
  M.课时名 = {QStringLiteral("上午课"), QStringLiteral("下午课")};
  M.科目性质 = {QStringLiteral("待定"), QStringLiteral("主科"), QStringLiteral("副科")};
  M.所有课性质 = {QStringLiteral("正课")};
  M.有效天数 = qint16(days);
  M.Periods.clear();
  for (int p = 0; p < periods; ++p)
    M.Periods.append(PeriodRecord{QStringLiteral("第%1节").arg(p + 1), -1, 0, 0, 0, 0});
  // Zero periods would leave the list empty, so one blank record stands in, as in the other lists.
  if (M.Periods.isEmpty()) M.Periods.append(PeriodRecord{});
  M.预设课表 = QStringList(M.LastCell + 1, QStringLiteral("自动"));
  M.课性质 = QList<qint16>(M.LastCell + 1, 0);
  ClassRecord cls;
  cls.科目 = {ClassSubjectRecord{}};
  M.Classes = {cls};
  M.Teachers = {TeacherRecord{}};
  M.Groups = {GroupRecord{}};
  M.Rooms = {RoomRecord{}};
  M.Grades = {GradeRecord{}};
  SpecialCourseRecord course;
  course.教师 = {QString()};
  course.班级 = {QString()};
  course.课表 = {0};
  M.SpecialCourses = {course};
  ChangeRecord().Clear();
  ChangeRecord().SetREC(-1);
  // Every list replaced, as a reload says.
  TeacherNamesChanged();
  ClassNamesChanged();
  PlaceNamesChanged();
}

// Creates the grade when it is not there yet, its short name being the first two characters.
qint16 AddTinyClass(const QString& grade, const QString& name) {
  if (FindGrade(grade) < 0)
    appendOrReuse(M.Grades, GradeRecord{grade, grade.left(2), 0},
                  [](const GradeRecord& g) { return g.名称.isEmpty(); });
  ClassRecord c;
  c.年级名 = grade;
  c.班名 = name;
  c.科目 = {ClassSubjectRecord{}};
  c.课表 = QList<CellRecord>(M.LastCell + 1);
  const qint16 ban = appendOrReuse(M.Classes, c, [](const ClassRecord& r) { return r.班名.isEmpty(); });
  // Filled in after the class is in the list, since OwnerClass needs the index it was given.
  for (CellRecord& k : M.Classes[ban].课表) {
    k.预设 = QStringLiteral("自动");
    k.OwnerClass = ban;
  }
  M.Classes[ban].ID = qint16(ban + 1);
  return ban;
}

qint16 AddTinyTeacher(const QString& name) {
  TeacherRecord t;
  t.姓名 = name;
  // -1 marks a free cell; 0 would mean the class at index 0.
  t.课表 = QList<qint16>(M.LastCell + 1, -1);
  t.大课 = QList<qint16>(M.LastCell + 1, 0);
  return appendOrReuse(M.Teachers, t, [](const TeacherRecord& r) { return r.姓名.isEmpty(); });
}

// Also adds the group named like the subject and the teacher when they are missing. The class must
// exist, and a repeated call adds a second entry of the same name.
qint16 AddTinySubject(qint16 ban, const QString& name, const QString& teacher, int lessons) {
  if (FindGroup(name) < 0) {
    GroupRecord g;
    g.名称 = name;
    g.是否科目 = -1;
    g.Template = emptySubject();
    g.Template.名称 = name;
    appendOrReuse(M.Groups, g, [](const GroupRecord& r) { return r.名称.isEmpty(); });
  }
  if (!teacher.isEmpty() && FindTeacher(teacher) < 0) AddTinyTeacher(teacher);
  ClassSubjectRecord s = emptySubject();
  s.名称 = name;
  s.教师 = teacher;
  // Entry 0 exists because ResetSchool defines one lesson type; the weekly count applies to that
  // type alone.
  s.TypeSettings[0].课时 = qint16(lessons);
  s.TypeSettings[0].折算 = 100;
  return appendOrReuse(M.Classes[ban].科目, s,
                       [](const ClassSubjectRecord& r) { return r.名称.isEmpty(); });
}

QString AddTinyRoom(const QString& name, qint16 classes, const QString& arrangement) {
  RoomRecord room;
  room.名称 = name;
  room.班数 = classes;
  room.特殊情况 = arrangement;
  // Appended without reusing the placeholder, so after a reset the first room has index 1.
  M.Rooms.append(room);
  return name;
}

void PutLesson(qint16 ban, qint16 cell, const QString& subject) {
  CellRecord& k = M.Classes[ban].课表[cell];
  // Add the subject first: without it the cell gets the course name but neither teacher nor room,
  // and no teacher is marked as occupied.
  const qint16 km = FindClassSubject(ban, subject);
  k.课程 = subject;
  k.教师 = km >= 0 ? M.Classes[ban].科目[km].教师 : QString();
  k.教室 = km >= 0 ? M.Classes[ban].科目[km].教室 : QString();
  const qint16 t = FindTeacher(k.教师);
  // Marks the class in the teacher's list as well, which the occupancy check compares with the
  // cell.
  if (t >= 0 && !k.教师.isEmpty()) M.Teachers[t].课表[cell] = ban;
}

}  // namespace zu::test
