/*
 * Fills the global school M with a finished timetable by fixed arithmetic rather than random
 * draws. The default school is first reshaped to the requested week, then subjects and a room are
 * added, and each class in turn gets its teachers, lesson counts and placed lessons. Limits are
 * applied once after the last class, and CheckModel ends the build.
 */
#include "LargeSchool.h"

#include <QStringList>

#include "model/Lookups.h"
#include "model/School.h"
#include "operations/ClassSubjects.h"
#include "operations/DefaultSchool.h"
#include "operations/GradesClasses.h"
#include "operations/LimitTables.h"
#include "operations/ModelCheck.h"
#include "operations/RoomsGroups.h"
#include "operations/WeekShape.h"
#include "rules/LessonOps.h"

namespace zu::bench {

void BuildLargeSchool(int classes, int days, int periods, int weeks) {
  InstallLessonOperations();
  BuildDefaultSchool(0);
  ReshapeWeek(WeekShape{days, periods, weeks}, [](int, int, int) { return -1; });
  M.Periods.resize(periods);
  for (int p = 0; p < periods; ++p) {
    PeriodRecord& r = M.Periods[p];
    r.名称 = QStringLiteral("第%1节").arg(p + 1);
    // An odd count puts the extra period in the second half: 7 periods give 3 of type 0 and 4 of
    // type 1.
    r.类型 = p < periods / 2 ? 0 : 1;
    r.上课时间 = 480 + 50 * p;
    r.下课时间 = r.上课时间 + 45;
  }
  for (QString& p : M.预设课表) p = QStringLiteral("自动");

  const QStringList subjects = {"语文", "数学", "英语", "物理", "化学",
                                "生物", "政治", "历史", "地理", "体育"};
  const int n = int(subjects.size());
  for (const QString& s : subjects) AddGroup(s, QString(), 1, -1);
  AddRoom(QStringLiteral("实验室"), QString());
  const int slotCount = days * periods;
  // Counted over the whole cycle: 5 days of 8 periods and 2 weeks give 40 / 10 * 2 = 8 lessons per
  // course.
  const qint16 lessons = qint16((slotCount / n) * weeks);
  for (int c = 0; c < classes; ++c) {
    const qint16 ban =
        AddClass(QStringLiteral("第%1级").arg(c / 12 + 1), QStringLiteral("%1班").arg(c % 12 + 1));
    if (ban < 0) continue;
    M.Classes[ban].班主任 = QStringLiteral("班主任%1").arg(c);
    for (int s = 0; s < n; ++s) {
      const QString teacher = QStringLiteral("%1老师%2").arg(subjects[s]).arg(c / 2);
      const qint16 km = AssignSubjectTeacher(ban, teacher, subjects[s]);
      if (km < 0) continue;
      LessonTypeSettings& t = M.Classes[ban].科目[km].TypeSettings[0];
      t.课时 = lessons;
      t.折算 = 100;
    }
    // Classes 2p and 2p + 1 share their teachers and never meet them at once.
    for (int slot = 0; slot < slotCount; ++slot)
      for (int w = 0; w < weeks; ++w) {
        // Paired classes stand one subject apart, and the shift of 5 moves both alike. Class 0 at
        // slot 3 has subject 3 in week 0 and subject 8 in week 1.
        const int s = (slot + c + (w == 1 && slot % 7 == 3 ? 5 : 0)) % n;
        const qint16 km = FindClassSubject(ban, subjects[s]);
        qint16 waive = -1;
        const qint16 cell = qint16(slot * weeks + w);
        PlaceLesson(ban, cell, km, 0, -1, waive);
        if (slot % 11 == 0) M.Classes[ban].课表[cell].锁定 = -1;
      }
    M.Classes[ban].科目[0].特殊[1] = 1;
    M.Classes[ban].科目[1].特殊[slotCount - 1] = 2;
  }
  ApplyLimitTablesAll();
  CheckModel();
}

}  // namespace zu::bench
