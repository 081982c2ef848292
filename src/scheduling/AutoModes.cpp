/*
 * Fills free cells of the classes by one of several sweeps over days and periods. A slot's week-0
 * cell is (period * days + day) * weeks, so the same day's next period lies days * weeks further
 * on. The sweeps look for a free cell, enough remaining lessons of the cell's type and a pass from
 * AutoCheck before they call AutoPlace; doubles go through placeDouble. The grouped modes first
 * gather a teacher's like courses as text, read it back into members and let these take turns in
 * sweepGroups.
 */
#include "model/Lookups.h"
#include "model/School.h"
#include "rules/LessonCounters.h"
#include "rules/LessonOps.h"
#include "rules/RuleHelpers.h"
#include "scheduling/AutoRun.h"

namespace zu {

using rules::Days;
using rules::TypeOf;
using rules::Weeks;

namespace {

// mark is the list index of the group's first member, or -1 while the course belongs to no group.
struct Candidate {
  qint16 ban, km, mark;
};

bool sameLessons(const ClassSubjectRecord& a, const ClassSubjectRecord& b) {
  for (qsizetype l = 0; l < a.TypeSettings.size(); ++l) {
    const LessonTypeSettings* other = At(b.TypeSettings, l);
    if (!other || other->课时 != a.TypeSettings[l].课时) return false;
  }
  return true;
}

const ClassSubjectRecord& courseOf(const Candidate& c) { return M.Classes[c.ban].科目[c.km]; }

bool freeAt(qint16 ban, int cell) {
  const ClassRecord& c = M.Classes[ban];
  // A cell past the stored timetable counts as not free; cell must not be negative.
  return cell < c.课表.size() && c.课表[cell].课程.isEmpty();
}

bool sameSection(int a, int b) {
  qint16 x = qint16(a), y = qint16(b);
  return SameSection(x, y) != 0;
}

}  // namespace

// Gives one text per teacher, empty where no two courses match, so positions follow M.Teachers.
// Two groups read as "1,0;2,0;|3,1;4,1", class index before subject index.
QStringList BuildTeacherGroups(const QStringList& groupSubjects) {
  QStringList lists;
  for (const TeacherRecord& teacher : M.Teachers) {
    // The filler at index 0 lets the real candidates, and with them the marks, start at 1.
    QList<Candidate> list{{-1, -1, -1}};
    for (qint16 c = 0; c < M.Classes.size(); ++c)
      for (qint16 k = 0; k < M.Classes[c].科目.size(); ++k) {
        const ClassSubjectRecord& s = M.Classes[c].科目[k];
        if (s.教师 != teacher.姓名) continue;
        for (const QString& caption : groupSubjects)
          if (caption == s.名称) list.append({c, k, -1});
      }
    for (qsizetype a = 1; a + 1 < list.size(); ++a) {
      if (list[a].mark != -1) continue;
      for (qsizetype b = a + 1; b < list.size(); ++b) {
        if (list[b].mark != -1) continue;
        const ClassSubjectRecord& x = courseOf(list[a]);
        const ClassSubjectRecord& y = courseOf(list[b]);
        // Members share course name, grade and lesson counts; a course that matches no other keeps
        // -1 and is left out.
        if (x.名称 != y.名称 || M.Classes[list[a].ban].年级名 != M.Classes[list[b].ban].年级名 ||
            !sameLessons(x, y))
          continue;
        list[a].mark = qint16(a);
        list[b].mark = qint16(a);
      }
    }
    QString text;
    for (qsizetype i = 1; i < list.size(); ++i) {
      // Copied, because the inner loop resets the marks of the members it writes; that reset also
      // keeps the group from being written again when i reaches its later members.
      const qint16 g = list[i].mark;
      if (g == -1) continue;
      text += u'|';
      for (qsizetype j = 1; j < list.size(); ++j) {
        if (list[j].mark != g) continue;
        list[j].mark = -1;
        text += QStringLiteral("%1,%2;").arg(list[j].ban).arg(list[j].km);
      }
    }
    if (text.startsWith(u'|')) text.remove(0, 1);
    if (text.endsWith(u';')) text.chop(1);
    lists.append(text.trimmed());
  }
  return lists;
}

QList<QList<GroupMember>> ReadTeacherGroups(const QString& text) {
  QList<QList<GroupMember>> groups;
  for (const QString& piece : text.split(u'|')) {
    if (piece.isEmpty()) continue;
    QList<GroupMember> members;
    for (const QString& item : piece.split(u';')) {
      // Skips the empty piece that the ";" before a "|" leaves behind.
      if (item.trimmed().isEmpty()) continue;
      const QStringList fields = item.split(u',');
      members.append({qint16(fields.value(0).trimmed().toShort()),
                      qint16(fields.value(1).trimmed().toShort())});
    }
    groups.append(members);
  }
  return groups;
}

void AutoRun::runMode() {
  switch (options_.mode) {
    case AutoMode::AllDoubles:
      if (options_.grouped)
        AutoGroupDoubles();
      else
        AutoAllDoubles();
      break;
    case AutoMode::None:
      if (options_.grouped) AutoGroups();
      break;
    case AutoMode::NoDoubles:
      AutoNoDoubles();
      break;
    case AutoMode::SubjectTogether:
      AutoSubjectTogether();
      break;
    case AutoMode::TeacherTogether:
      AutoTeacherTogether();
      break;
  }
}

// One sweep per group, day-major over periods 0 … lastPeriod; the current
// member moves on only when `step` places it.
void AutoRun::sweepGroups(int lastPeriod, const GroupStep& step) {
  const QStringList lists = BuildTeacherGroups(options_.groupSubjects);
  for (const QString& list : lists) {
    if (list.isEmpty()) continue;
    for (const QList<GroupMember>& group : ReadTeacherGroups(list)) {
      if (group.isEmpty()) continue;
      qsizetype current = 0;
      for (int d = 0; d < Days(); ++d)
        for (int p = 0; p <= lastPeriod; ++p) {
          const GroupMember& m = group[current];
          const ClassRecord* c = At(M.Classes, m.ban);
          if (!c || !At(c->科目, m.km)) continue;
          // For members A, B and C, a refusal of B keeps B in turn for the following periods, and
          // C waits until B is placed.
          if (step(m.ban, m.km, d, p)) current = (current + 1) % group.size();
        }
    }
    if (stopped()) return;
  }
}

void AutoRun::AutoGroups() {
  const int W = Weeks(), D = Days();
  sweepGroups(M.日课时 - 1, [&](qint16 ban, qint16 km, int d, int p) {
    // With 5 days and 2 weeks, day 1 of period 2 is cell (2 * 5 + 1) * 2 = 22, and the period
    // below starts at 32.
    const int cell = (p * D + d) * W;
    qint16 week = -1;
    if (AutoSameDayLimits(ban, km, qint16(cell), week) != 0) return false;
    // One placement serves the W week copies, so W lessons of the type must remain.
    if (RemainingByType(ban, km, TypeOf(cell)) < W || !freeAt(ban, cell)) return false;
    if (AutoCheck(ban, qint16(cell), km, -1) != 0) return false;
    AutoPlace(ban, qint16(cell), km, -1);
    return true;
  });
}

// Both periods of a double from week-0 cell `a` and the one below, with the
// marks on the week-0 copies.
bool AutoRun::placeDouble(qint16 ban, qint16 km, int a) {
  const int b = a + Days() * Weeks();
  const bool upper = AutoCheck(ban, qint16(a), km, -1) == 0;
  const bool lower = AutoCheck(ban, qint16(b), km, -1) == 0;
  if (!upper || !lower) return false;
  // Qt's lists are shared until written, so the two copies cost little unless AutoPlace changes
  // them. Whatever else AutoPlace came to change would have to be put back here too.
  const ClassRecord before = M.Classes[ban];
  const QList<TeacherRecord> teachers = M.Teachers;
  AutoPlace(ban, qint16(a), km, -1);
  // Each half was tested without the other: while the same-day limits
  // apply, the lower one is tested again with the upper one standing.
  if (options_.schedulingOptions[5] == 0 && AutoCheck(ban, qint16(b), km, -1) != 0) {
    M.Classes[ban] = before;
    M.Teachers = teachers;
    return false;
  }
  AutoPlace(ban, qint16(b), km, -1);
  M.Classes[ban].课表[a].连堂 = 1;
  M.Classes[ban].课表[b].连堂 = 2;
  return true;
}

void AutoRun::AutoGroupDoubles() {
  const int W = Weeks(), D = Days();
  // Stops one period early, so the period below exists.
  sweepGroups(M.日课时 - 2, [&](qint16 ban, qint16 km, int d, int p) {
    const int a = (p * D + d) * W, b = a + D * W;
    qint16 week = -1;
    if (AutoSameDayLimits(ban, km, qint16(a), week) != 0) return false;
    // Two halves in W week copies need 2 * W lessons; two periods in different sections do not
    // form a double.
    if (!sameSection(a, b) || RemainingByType(ban, km, TypeOf(a)) < 2 * W) return false;
    if (!freeAt(ban, a) || !freeAt(ban, b)) return false;
    return placeDouble(ban, km, a);
  });
}

void AutoRun::AutoAllDoubles() {
  const int W = Weeks(), D = Days(), P = M.日课时;
  const int last = UBound(M.Groups);
  for (int g = 0; g <= last; ++g) {
    const GroupRecord& group = M.Groups[g];
    if (group.是否科目 != -1) continue;
    reporter_.Progress(last + 1, g + 1);
    reporter_.Status(QStringLiteral("正在排") + group.名称 + QStringLiteral("..."));
    // Days run inside periods, so a course is offered the same period on the following days before
    // a later one, which tends to spread its doubles over the week.
    for (int p = 0; p + 1 < P; ++p)
      for (int d = 0; d < D; ++d)
        for (qint16 ban = 0; ban < M.Classes.size(); ++ban) {
          if (!takesPart(ban)) continue;
          const int a = (p * D + d) * W, b = a + D * W;
          if (!freeAt(ban, a) || !freeAt(ban, b)) continue;
          const qint16 k = FindClassSubject(ban, group.名称);
          if (k < 0 || RemainingByType(ban, k, TypeOf(a)) < 2 * W || !sameSection(a, b)) continue;
          placeDouble(ban, k, a);
        }
    if (stopped()) return;
  }
}

void AutoRun::AutoNoDoubles() {
  const int W = Weeks(), D = Days(), P = M.日课时, stride = D * W;
  const int G = UBound(M.Groups);
  reporter_.Progress(G + 1, 1);
  // With one group, that group is still tried once.
  const int tries = qMax(2 * G, 1);
  for (int d = 0; d < D; ++d)
    for (int p = 0; p < P; ++p)
      for (qint16 ban = 0; ban < M.Classes.size(); ++ban) {
        if (!takesPart(ban)) continue;
        const int a = (p * D + d) * W;
        if (!freeAt(ban, a)) continue;
        const QList<CellRecord>& cells = M.Classes[ban].课表;
        // The draw sets where the ring of indexes 0 to G is entered. With G = 3 and a draw of 0.5,
        // s starts at 2 and the six tries are 3, 0, 1, 2, 3, 0; from G = 1 on, 2 * G tries reach
        // each index.
        int s = int(draw_() * G) + 1;
        for (int i = 0; i < tries; ++i) {
          s = s + 1 > G ? 0 : s + 1;
          const GroupRecord& group = M.Groups[s];
          if (group.是否科目 != -1) continue;
          const qint16 k = FindClassSubject(ban, group.名称);
          if (k < 0) continue;
          const QString& name = M.Classes[ban].科目[k].名称;
          // The p tests come first and keep the index inside the grid; a neighbour in another
          // section does not count as a double.
          const bool above = p >= 1 && sameSection(a, a - stride) && cells[a - stride].课程 == name;
          const bool below =
              p < P - 1 && sameSection(a, a + stride) && cells[a + stride].课程 == name;
          if (above || below || RemainingByType(ban, k, TypeOf(a)) < W ||
              AutoCheck(ban, qint16(a), k, -1) != 0)
            continue;
          // The cell is filled, so the search goes on with the next class; name and cells are not
          // read after the placement.
          AutoPlace(ban, qint16(a), k, -1);
          break;
        }
      }
}

void AutoRun::AutoTeacherTogether() {
  const int W = Weeks(), D = Days(), P = M.日课时;
  const int last = UBound(M.Teachers);
  reporter_.Progress(last + 1, 0);
  for (int t = 0; t <= last; ++t) {
    const QString name = M.Teachers[t].姓名;
    reporter_.Progress(last + 1, t + 1);
    reporter_.Status(QStringLiteral("正在排") + name + QStringLiteral("..."));
    for (int d = 0; d < D; ++d)
      for (int p = 0; p < P; ++p)
        for (qint16 ban = 0; ban < M.Classes.size(); ++ban) {
          const int a = (p * D + d) * W;
          if (!takesPart(ban) || !freeAt(ban, a)) continue;
          for (qint16 k = 0; k < M.Classes[ban].科目.size(); ++k) {
            if (M.Classes[ban].科目[k].教师 != name) continue;
            if (RemainingByType(ban, k, TypeOf(a)) >= W && AutoCheck(ban, qint16(a), k, -1) == 0)
              AutoPlace(ban, qint16(a), k, -1);
          }
        }
    if (stopped()) return;
  }
}

void AutoRun::AutoSubjectTogether() {
  const int W = Weeks(), D = Days(), P = M.日课时;
  const int last = UBound(M.Groups);
  reporter_.Progress(last + 1, 0);
  for (int g = 0; g <= last; ++g) {
    const GroupRecord& group = M.Groups[g];
    reporter_.Progress(last + 1, g + 1);
    reporter_.Status(QStringLiteral("正在排") + group.名称 + QStringLiteral("..."));
    if (group.是否科目 != -1) continue;
    // Day outside, periods inside: the course is tried through a whole day before the next day, so
    // its lessons come in adjoining periods where the checks allow.
    for (int d = 0; d < D; ++d)
      for (int p = 0; p < P; ++p)
        for (qint16 ban = 0; ban < M.Classes.size(); ++ban) {
          const int a = (p * D + d) * W;
          if (!takesPart(ban) || !freeAt(ban, a)) continue;
          const qint16 k = FindClassSubject(ban, group.名称);
          if (k >= 0 && RemainingByType(ban, k, TypeOf(a)) >= W &&
              AutoCheck(ban, qint16(a), k, -1) == 0)
            AutoPlace(ban, qint16(a), k, -1);
        }
    if (stopped()) return;
  }
}

}  // namespace zu
