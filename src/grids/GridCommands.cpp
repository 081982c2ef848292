/*
 * Turns the grid's menu choices into changes of the global school M and into the strings its
 * dialogs exchange. Lessons are removed cell by cell through ClearLesson under one UserAction per
 * command, while lesson types and period fields are written directly. Teacher courses and period
 * properties make a round trip: one function writes the string and a second parses the reply. A
 * cell index is slot * weeks + week.
 */
#include "grids/GridCommands.h"

#include <QSet>
#include <QStringList>

#include "model/ChangeRecord.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/ClassSubjects.h"
#include "rules/LessonOps.h"

namespace zu {

void SetCellsLessonType(const QList<int>& cells, qint16 type) {
  UserAction action;
  // One entry more than LastCell is needed to index LastCell itself; qMax keeps a value below -1
  // from asking for a negative size.
  const int size = qMax(int(M.LastCell) + 1, 0);
  M.课性质.resize(size);
  for (int f : cells) {
    if (f < 0 || f >= M.课性质.size()) continue;
    if (M.课性质[f] != type) {
      for (int k = 0; k < M.Classes.size(); ++k) {
        const ClassRecord& c = M.Classes[k];
        // A class timetable may be shorter than the type list, so the bound comes before the
        // lookup.
        if (f < c.课表.size() && !c.课表[f].课程.isEmpty())
          ClearLesson(qint16(k), qint16(f), -1, 0, -1);
      }
    }
    // Stored after the clearing, so ClearLesson still finds the old type in M.
    M.课性质[f] = type;
  }
}

void ClearClassTimetable(qint16 ban) {
  UserAction action;
  if (!At(M.Classes, ban)) return;
  for (int cell = 0; cell < M.Classes[ban].课表.size(); ++cell) {
    // Looked up anew for each cell, because ClearLesson edits the same timetable while the loop
    // runs.
    const CellRecord& e = M.Classes[ban].课表[cell];
    if (e.特殊 == 1 || e.锁定 != 0) continue;
    ClearLesson(ban, qint16(cell), -1, 0, -1);
  }
}

void ClearTeacherTimetable(qint16 tea) {
  UserAction action;
  if (!At(M.Teachers, tea)) return;
  for (int cell = 0; cell < M.Teachers[tea].课表.size(); ++cell) {
    const TeacherRecord& now = M.Teachers[tea];
    if (cell < now.大课.size() && now.大课[cell] == 1) continue;
    // The teacher's cell holds the index of the class taught. The lock sits on the class's own
    // cell, so it is read there.
    const qint16 k = now.课表[cell];
    const ClassRecord* c = At(M.Classes, k);
    if (!c || cell >= c->课表.size() || c->课表[cell].锁定 != 0) continue;
    ClearLesson(k, qint16(cell), -1, 0, -1);
  }
}

// Goes through the groups first, so entries come sorted by subject, then class. A course whose
// name belongs to no group is not offered and therefore cannot be taken away by the reply.
QString TeacherCourseOffer(qint16 tea) {
  const TeacherRecord* t = At(M.Teachers, tea);
  if (!t) return QString();
  QStringList entries;
  for (const GroupRecord& g : M.Groups) {
    if (g.名称.isEmpty()) continue;
    for (int k = 0; k < M.Classes.size(); ++k) {
      const ClassRecord& c = M.Classes[k];
      for (int s = 0; s < c.科目.size(); ++s) {
        const ClassSubjectRecord& sub = c.科目[s];
        if (sub.名称 != g.名称) continue;
        // Class 3, course 2 gives "-1|3|2|grade|true|teacher". The three names go into one arg
        // call, so a percent sign in a name is not taken for a placeholder.
        entries << QStringLiteral("-1|%1|%2|%3|%4|%5")
                       .arg(k)
                       .arg(s)
                       .arg(c.年级名,
                            sub.教师 == t->姓名 ? QStringLiteral("true") : QStringLiteral("false"),
                            sub.教师);
      }
    }
  }
  return entries.join(u',');
}

namespace {

struct OfferEntry {
  int ban = -1, km = -1;
  bool ticked = false;
};

QList<OfferEntry> parseOffer(const QString& text) {
  QList<OfferEntry> out;
  for (const QString& entry : text.split(u',')) {
    if (entry.trimmed().isEmpty()) continue;
    // Padding to six fields keeps the indexes below in range: "-1|3|2" reads as class 3, course 2,
    // unticked.
    QStringList f = entry.split(u'|');
    while (f.size() < 6) f.append(QString());
    bool okBan = false, okKm = false;
    OfferEntry e;
    e.ban = f[1].trimmed().toInt(&okBan);
    e.km = f[2].trimmed().toInt(&okKm);
    if (!okBan || !okKm) continue;
    e.ticked = f[4].trimmed().compare(u"true", Qt::CaseInsensitive) == 0;
    out.append(e);
  }
  return out;
}

}  // namespace

void ApplyTeacherCourseReply(qint16 tea, const QString& offer, const QString& reply) {
  UserAction action;
  const TeacherRecord* t = At(M.Teachers, tea);
  if (!t) return;
  const QString name = t->姓名;
  QSet<QPair<int, int>> offered, kept;
  for (const OfferEntry& e : parseOffer(offer)) offered.insert({e.ban, e.km});
  // If (3,2) and (4,1) were offered and only (3,2) is ticked, (3,2) is assigned and kept, and
  // (4,1) goes to the removal loop.
  for (const OfferEntry& e : parseOffer(reply)) {
    if (!e.ticked || e.ban < 0 || e.km < 0) continue;
    const ClassRecord* c = At(M.Classes, e.ban);
    const ClassSubjectRecord* s = c ? At(c->科目, e.km) : nullptr;
    if (!s) continue;
    AssignSubjectTeacher(qint16(e.ban), name, s->名称);
    kept.insert({e.ban, e.km});
  }
  // Only courses the user saw and left unticked lose the teacher.
  for (int k = 0; k < M.Classes.size(); ++k) {
    for (int s = 0; s < M.Classes[k].科目.size(); ++s) {
      if (!offered.contains({k, s}) || kept.contains({k, s})) continue;
      const ClassSubjectRecord& sub = M.Classes[k].科目[s];
      // An unticked course given by somebody else stays with that teacher.
      if (sub.教师 != name) continue;
      RemoveSubjectTeacher(qint16(k), name, sub.名称);
    }
  }
}

QString CombinedExclusionList(qint16 ban, qint16 slot, qint16 week) {
  const int W = M.周数;
  QStringList out;
  for (int i = 0; i < M.Classes.size(); ++i) {
    bool skip = i == ban;
    for (int w = 0; w < W && !skip; ++w) {
      if (week >= 0 && w != week) continue;
      // Slot 5 in week 1 of a two-week cycle is cell 5 * 2 + 1 = 11.
      const int cell = int(slot) * W + w;
      const CellRecord* e = At(M.Classes[i].课表, cell);
      if (e && e->特殊 == 1) skip = true;
    }
    if (skip) out << QString::number(i);
  }
  return out.join(u'|');
}

void SetHalfDayFrom(qint16 period, bool morning) {
  // Without this, an afternoon call with -1 would turn every period into afternoon, since i >= -1
  // holds for all.
  if (period < 0) return;
  for (int i = 0; i < M.Periods.size(); ++i) {
    if (morning && i <= period) M.Periods[i].类型 = 0;
    if (!morning && i >= period) M.Periods[i].类型 = 1;
  }
}

QString PeriodJsStr(qint16 period) {
  const PeriodRecord* p = At(M.Periods, period);
  if (!p) return QString();
  // The leading bar leaves field 0 empty, so the name is field 1 when the reply is split.
  return u'|' + p->名称 + u'|' + (p->连堂 != 0 ? QStringLiteral("True") : QStringLiteral("False")) +
         u'|' + (p->类型 == 1 ? QStringLiteral("下午课") : QStringLiteral("上午课")) + u'|' +
         QString::number(p->上课时间) + u'|' + QString::number(p->下课时间);
}

void ApplyPeriodJsStr(qint16 period, const QString& reply) {
  PeriodRecord* p = At(M.Periods, period);
  if (!p || reply.isEmpty()) return;
  QStringList f = reply.split(u'|');
  while (f.size() < 6) f.append(QString());
  p->名称 = f[1];
  p->连堂 = f[2].trimmed().compare(u"True", Qt::CaseInsensitive) == 0 ? -1 : 0;
  // Anything but the exact morning text counts as afternoon, a missing field included.
  p->类型 = f[3] == u"上午课" ? 0 : 1;
  bool ok = false;
  const qint32 start = f[4].trimmed().toInt(&ok);
  // A time that is no number leaves the old one; toInt sets ok afresh for each of the two times.
  if (ok) p->上课时间 = start;
  const qint32 end = f[5].trimmed().toInt(&ok);
  if (ok) p->下课时间 = end;
  // Spreads the half-day to the earlier periods for morning or the later ones for afternoon, so
  // mornings stay before afternoons.
  SetHalfDayFrom(period, p->类型 == 0);
}

}  // namespace zu
