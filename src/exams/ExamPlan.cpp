/*
 * Builds default exam plans from the school data in `M`, brings existing plans to the fixed grid
 * of 42 slots, and turns slots and rooms into "|" texts and back. ResetExamPlan fills a plan from
 * the default makers and then hands it to AutoFillTimetable, while NormalizeExamPlan repairs the
 * list sizes of a plan filled elsewhere. Code that indexes a plan by slot or day relies on one of
 * the two having run.
 */
#include "exams/ExamPlan.h"

#include "exams/ExamTimetable.h"
#include "model/School.h"

namespace zu {

// A field added to ExamPlan must be compared here too, or a change to it does not count as
// unsaved.
bool ExamPlan::SameContents(const ExamPlan& o) const {
  return 考室 == o.考室 && 堂 == o.堂 && 参考班级 == o.参考班级 && 监考老师 == o.监考老师 &&
         考试日期 == o.考试日期 && 考试天数 == o.考试天数 && 考试堂数 == o.考试堂数 &&
         监考教师数 == o.监考教师数 && 监考自己所教学科 == o.监考自己所教学科 &&
         同一考试 == o.同一考试 && 监考表名 == o.监考表名;
}

ExamSlot EmptyExamSlot() { return ExamSlot{QString(), {ExamArrangement{}}}; }

QList<RoomSlot> EmptyRoomSlots() {
  return QList<RoomSlot>(kExamSlots, RoomSlot{QString(), QString(), QStringList{QString()}});
}

ExamRoom MakeExamRoom(const QString& name, const QString& classroom, const QString& source) {
  return ExamRoom{name, classroom, source, EmptyRoomSlots()};
}

QList<ExamRoom> DefaultExamRooms() {
  QList<ExamRoom> rooms;
  // The name is made before the append runs, so with no room yet it gives 1考室.
  auto next = [&rooms] { return QString::number(rooms.size() + 1) + QStringLiteral("考室"); };
  // A class whose 年级名 matches no listed grade gets no room, though AllClassKeys still lists it.
  for (const GradeRecord& g : M.Grades)
    for (const ClassRecord& c : M.Classes)
      if (c.年级名 == g.名称) rooms.append(MakeExamRoom(next(), c.Key(), k本班));
  for (const RoomRecord& r : M.Rooms)
    if (!r.名称.isEmpty()) rooms.append(MakeExamRoom(next(), r.名称, QString()));
  return rooms;
}

QStringList AllClassKeys() {
  QStringList keys;
  for (const ClassRecord& c : M.Classes) keys.append(c.Key());
  return keys;
}

QStringList AllTeacherNames() {
  QStringList names;
  for (const TeacherRecord& t : M.Teachers) names.append(t.姓名);
  return names;
}

QString DefaultExamName(const QDate& today) {
  return today.addDays(5).toString(QStringLiteral("yyyy-M-d")) + QStringLiteral("监考表");
}

void ResetExamPlan(ExamPlan& plan, const QDate& today) {
  plan.监考教师数 = 2;
  plan.监考自己所教学科 = 0;
  plan.同一考试 = 0;
  plan.PlanFilePath.clear();
  plan.监考表名 = DefaultExamName(today);
  plan.考试天数 = kExamDays;
  plan.考试堂数 = kExamPeriods;
  plan.考试日期 = QStringList(kExamDays, QString());
  plan.堂 = QList<ExamSlot>(kExamSlots, EmptyExamSlot());
  plan.考室 = DefaultExamRooms();
  if (plan.考室.isEmpty()) plan.考室.append(MakeExamRoom(QString(), QString(), QString()));
  plan.参考班级 = AllClassKeys();
  plan.监考老师 = AllTeacherNames();
  AutoFillTimetable(plan, today);
}

void NormalizeExamPlan(ExamPlan& plan) {
  // Resizing cuts extra slots and pads missing ones. A padded slot starts with an empty 具体安排,
  // which the loop below then fills.
  plan.堂.resize(kExamSlots);
  for (ExamSlot& s : plan.堂)
    if (s.具体安排.isEmpty()) s.具体安排.append(ExamArrangement{});
  if (plan.考室.isEmpty()) plan.考室.append(MakeExamRoom(QString(), QString(), QString()));
  for (ExamRoom& r : plan.考室) r.监考表.resize(kExamSlots);
  plan.考试日期.resize(kExamDays);
}

QString ExamSlotText(const ExamSlot& slot) {
  QString text = slot.时间;
  for (const ExamArrangement& a : slot.具体安排)
    text += u'|' + a.年级 + u'|' + a.科目 + u'|' + a.时间;
  return text;
}

ExamSlot ExamSlotFromText(const QString& text) {
  if (text.isEmpty()) return EmptyExamSlot();
  const QStringList parts = text.split(u'|');
  ExamSlot slot;
  slot.时间 = parts[0];
  // Only whole groups of three are taken: "t|g|s" has 3 parts, and 1 + 2 < 3 fails, so no
  // arrangement is read; a fourth part completes the group.
  for (qsizetype i = 1; i + 2 < parts.size(); i += 3)
    slot.具体安排.append(ExamArrangement{parts[i], parts[i + 1], parts[i + 2]});
  if (slot.具体安排.isEmpty()) slot.具体安排.append(ExamArrangement{});
  return slot;
}

QString ExamRoomText(const ExamRoom& room) {
  return room.名称 + u'|' + room.教室名 + u'|' + room.考生来源;
}

QStringList ExamRoomParts(const QString& text) {
  QStringList parts = text.split(u'|');
  // Missing parts become empty strings and parts beyond the third are dropped, so callers may
  // index 0 to 2.
  parts.resize(3);
  return parts;
}

bool HoldsListSeparator(const QString& name) { return name.contains(u'|') || name.contains(u'/'); }

bool IsEmptyList(const QStringList& list) {
  return list.isEmpty() || (list.size() == 1 && list[0].isEmpty());
}

}  // namespace zu
