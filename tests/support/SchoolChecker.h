#pragma once
// An independent check of the whole school: it reads the records only (no
// lookup or rule of the model), lists every broken reference, booking, name
// and mark, and compares two images of the school record by record.

#include <QList>
#include <QString>
#include <QStringList>

#include "model/Records.h"

namespace zu::test {

// Every problem found, one line each; empty when the school is sound.
QStringList CheckSchool();

// The week plan of the school: its shape, periods, lesson types and the
// school-wide presets and lesson type of every cell.
struct WeekPlanImage {
  qint16 days = 0, perDay = 0, weeks = 0;
  QList<PeriodRecord> periods;
  QStringList lessonTypes, dayNames, presets;
  QList<qint16> types;
  friend bool operator==(const WeekPlanImage&, const WeekPlanImage&) = default;
};

// The school's records as they stand (shared copies, cheap to take).
struct SchoolImage {
  WeekPlanImage plan;
  QList<GradeRecord> grades;
  QList<ClassRecord> classes;
  QList<TeacherRecord> teachers;
  QList<RoomRecord> rooms;
  QList<GroupRecord> groups;
  QList<SpecialCourseRecord> specials;
};
SchoolImage TakeSchoolImage();

// One record of an image: its list and index; index -1 stands for the
// list's length.
enum class RecordList { Grade, Class, Teacher, Room, Group, Special, WeekPlan };
struct RecordRef {
  RecordList list;
  int index;
  friend bool operator==(const RecordRef&, const RecordRef&) = default;
};

// The records that differ between the images.
QList<RecordRef> ChangedRecords(const SchoolImage& a, const SchoolImage& b);
// What differs, field by field, for failure messages (at most `limit` lines).
QStringList DescribeChanges(const SchoolImage& a, const SchoolImage& b, int limit = 12);
QString RecordName(RecordRef r);

}  // namespace zu::test
