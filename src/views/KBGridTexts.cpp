/*
 * Turns the timetable records in M and the view state into what the grid writes: titles, cell
 * captions, tips, course counts and colours. ResetKbThis fills the list of owning classes for the
 * class or teacher shown; the caption functions ask the state for a cell's owner and read that
 * class's own table. Cells are numbered by period, then day, then week, so the weeks of one slot
 * lie side by side. DispLR picks which field is shown.
 */
#include "views/KBGridTexts.h"

#include "model/Lookups.h"
#include "model/School.h"
#include "rules/LessonCounters.h"

namespace zu {

namespace {

// At least 1, because CellTipText divides by it.
int weeks() { return M.周数 > 0 ? M.周数 : 1; }

const CellRecord* cellOf(const KBGridState& s, qsizetype n) {
  const ClassRecord* c = At(M.Classes, s.Owner(n));
  return c ? At(c->课表, n) : nullptr;
}

bool bigLesson(const KBGridState& s, qsizetype n) {
  const TeacherRecord* t = At(M.Teachers, s.Tea);
  const qint16* big = t ? At(t->大课, n) : nullptr;
  return big && *big != 0;
}

QString first(const QString& text) { return text.left(1); }

// The value the merged view compares between weeks.
QString weekValue(const KBGridState& s, qsizetype n) {
  const CellRecord* k = cellOf(s, n);
  if (!k) return QString();
  switch (s.DispLR) {
    case 0:
      return k->课程;
    case 1:
      return k->教师;
    case 2:
      return k->教室;
    case 3:
      return QString::number(k->OwnerClass);
    case 4:
      return PresetCourseOf(s.Owner(n), qint16(n));
    default:
      return QString();
  }
}

}  // namespace

// Rewrites the whole list in the state passed in and returns the title, which is empty when the
// class or teacher does not exist. An entry of -1 marks a cell with no class to show.
QString ResetKbThis(KBGridState& s) {
  s.KbThis = QList<qint16>(M.LastCell + 1, 0);
  if (s.ClassMode()) {
    const ClassRecord* c = At(M.Classes, s.Ban);
    if (!c) {
      s.KbThis.fill(-1);
      return QString();
    }
    // Cells past the end of this class's table get -1.
    for (qsizetype i = 0; i < s.KbThis.size(); ++i) s.KbThis[i] = i < c->课表.size() ? s.Ban : -1;
    return c->年级名 + c->班名 + QStringLiteral("的课表");
  }
  if (s.Ban < 0) s.Ban = 0;
  const TeacherRecord* t = At(M.Teachers, s.Tea);
  if (!t) {
    s.KbThis.fill(-1);
    return QString();
  }
  for (qsizetype i = 0; i < s.KbThis.size(); ++i) {
    const qint16* entry = At(t->课表, i);
    if (!entry) {
      s.KbThis[i] = -1;
      continue;
    }
    const qint16* big = At(t->大课, i);
    // With the flag at 1 the teacher's entry is an index into SpecialCourses, not a class. The
    // first class listed there stands for the whole group, and an empty list gives -1.
    if (big && *big == 1) {
      const SpecialCourseRecord* hb = At(M.SpecialCourses, *entry);
      s.KbThis[i] = hb && !hb->班级.isEmpty() ? FindClass(hb->班级[0]) : qint16(-1);
    } else {
      s.KbThis[i] = *entry;
    }
  }
  return t->姓名 + QStringLiteral("的课表");
}

QString ClassLabel(qint16 cls) {
  const ClassRecord* c = At(M.Classes, cls);
  if (!c) return QString();
  return M.课表简化 != 0 ? c->年级名简 + c->班名简 : c->年级名 + c->班名;
}

QString CellText(const KBGridState& s, qsizetype n) {
  const qint16 o = s.Owner(n);
  const CellRecord* k = cellOf(s, n);
  if (o < 0 || !k) return QString();
  const bool teacher = !s.ClassMode();
  switch (s.DispLR) {
    case 0:
      return k->课程;
    case 1:
      if (!teacher) return k->教师;
      if (bigLesson(s, n)) return QStringLiteral("合 ") + first(k->课程);
      // Direct indexing relies on cellOf having found class o above.
      return M.Classes[o].年级名简 + M.Classes[o].班名简 + u' ' + first(k->课程);
    case 2:
      return k->教室;
    case 3:
      if (teacher) {
        const TeacherRecord* t = At(M.Teachers, s.Tea);
        const qint16* big = t ? At(t->大课, n) : nullptr;
        return big && *big == 1 ? QStringLiteral("合班") : ClassLabel(o);
      }
      if (k->课程.isEmpty()) return QString();
      return first(k->课程) + u' ' + first(k->教师);
    case 4:
      return PresetCourseOf(o, qint16(n));
    default:
      return QString();
  }
}

QString MergedCellText(const KBGridState& s, int period, int day) {
  const int W = weeks();
  // First week of the slot: with 5 days and 2 weeks, period 1, day 2 starts at (1 * 5 + 2) * 2 =
  // 14.
  const qsizetype b = qsizetype(period * M.上课天数 + day) * W;
  bool differ = false;
  // Comparing neighbours is enough, as an unbroken run of equal pairs means all weeks agree. With
  // one week the loop does not run.
  for (int k = 0; k + 1 < W && !differ; ++k) {
    const qint16 x = s.Owner(b + k), y = s.Owner(b + k + 1);
    // Two cells without an owner count as equal; an owned one beside an unowned one differs.
    if (x < 0 || y < 0)
      differ = (x < 0) != (y < 0);
    else
      differ = weekValue(s, b + k) != weekValue(s, b + k + 1);
  }
  if (!differ) return s.Owner(b) < 0 ? QString() : CellText(s, b);
  // One part per week, kept even when empty so that position tells the week: 语文 and 数学 become 语|数.
  QStringList parts;
  for (int k = 0; k < W; ++k)
    parts << (s.Owner(b + k) < 0 ? QString() : first(weekValue(s, b + k)));
  return parts.join(u'|');
}

QString CellTipText(const KBGridState& s, qsizetype n, const QString& caption) {
  if (caption.indexOf(u'|', 1) > 0) return caption;
  const int W = weeks();
  // Rounds down to the slot's first week: n = 15 with 2 weeks gives 14.
  const qsizetype f = (n / W) * W;
  QString out;
  for (int i = 0; i < W; ++i) {
    const qsizetype c = f + i;
    const qint16 o = s.Owner(c);
    if (c <= M.LastCell && o >= 0) {
      const CellRecord* k = cellOf(s, c);
      switch (s.DispLR) {
        case 0:
          out += k ? k->课程 : QString();
          break;
        case 1:
          out += k ? k->教师 : QString();
          break;
        case 2:
          out += k ? k->教室 : QString();
          break;
        case 3:
          out += ClassLabel(o);
          break;
        case 4:
          out += PresetCourseOf(o, qint16(c));
          break;
        default:
          break;
      }
    }
    // Added for blank weeks too, so each keeps its place; the last slash is cut after the loop.
    out += u'/';
  }
  out.chop(1);
  return out;
}

CourseCount CourseCountOf(qint16 ban, qint16 i) {
  CourseCount out;
  const ClassRecord* c = At(M.Classes, ban);
  const ClassSubjectRecord* subject = c ? At(c->科目, i) : nullptr;
  if (!subject) return out;
  const qsizetype types = M.所有课性质.size();
  QList<int> planned(types, 0), remaining(types, 0);
  int sum = 0;
  for (qsizetype j = 0; j < types; ++j) {
    const LessonTypeSettings* t = At(subject->TypeSettings, j);
    planned[j] = t ? t->课时 : 0;
    // Goes negative when more lessons are placed than planned, and then lowers the sum.
    remaining[j] = planned[j] - PlacedCount(ban, i, qint16(j));
    sum += remaining[j];
  }
  // Nothing left overall: the planned totals are listed instead, in grey, such as 总数:4:1: before
  // the teacher.
  if (sum <= 0) {
    out.text = QStringLiteral("总数:");
    for (qsizetype j = 0; j < types; ++j) out.text += QString::number(planned[j]) + u':';
    out.text += u' ' + subject->教师;
    out.color = 0xC0C0C0;
    return out;
  }
  for (qsizetype j = 0; j < types; ++j) {
    if (remaining[j] > 0) out.text += M.所有课性质[j] + u':' + QString::number(remaining[j]) + u' ';
  }
  out.text += u' ' + subject->教师;
  return out;
}

quint32 CellForeColor(qsizetype n, const QString& caption) {
  // The caption is tested first, so it outranks the lesson type.
  if (caption == QStringLiteral("自动")) return 0xC0C0C0;
  const qint16* type = At(M.课性质, n);
  return type && *type != 0 ? 0xFF0000 : 0;
}

}  // namespace zu
