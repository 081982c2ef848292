/*
 * Builds the text of one printed slot by reading its cell in each week of the cycle and folding
 * equal weeks into one. The three text functions share that path: weekParts calls a lambda once
 * per week, the lambda picks the fields for the content mode, and allEqual decides between a
 * single text and numbered lines. The week copies of a slot lie side by side, so cell = slot ×
 * weeks + week. A missing class or teacher ends as an empty text.
 */
#include "printing/PrintCellTexts.h"

#include <QStringList>
#include <functional>

#include "model/Lookups.h"
#include "model/School.h"

namespace zu {
namespace {

const QChar kLf(u'\n');

// Gives a shared blank record for a null class or an index outside 课表, so callers can read fields
// without a check. Otherwise the reference points into the school's own list.
const CellRecord& cellOf(const ClassRecord* c, int cell) {
  static const CellRecord empty;
  if (!c || cell < 0 || cell >= c->课表.size()) return empty;
  return c->课表[cell];
}

const ClassRecord* classAt(int ban) { return At(M.Classes, ban); }

QString shortLabel(const ClassRecord* c) { return c ? c->年级名简 + c->班名简 : QString(); }
QString fullLabel(const ClassRecord* c) { return c ? c->年级名 + c->班名 : QString(); }

// When the first line is switched off or empty, the text starts with the separator of the second
// line. Just one separator is removed.
void dropLeadingLf(QString& s) {
  if (s.startsWith(kLf)) s.remove(0, 1);
}

// A list of none or one counts as equal, so a one-week cycle is never numbered.
bool allEqual(const QStringList& parts) {
  for (int i = 1; i < parts.size(); ++i)
    if (parts[i] != parts[i - 1]) return false;
  return true;
}

int weeks() { return M.周数 < 1 ? 1 : M.周数; }

// The texts of the slot's week copies, one per week, from the text of one
// copy (given its cell index).
QStringList weekParts(qint16 slot, const std::function<QString(int cell)>& part) {
  QStringList parts;
  // In a two-week cycle slot 7 reads cells 14 and 15.
  for (int w = 0; w < weeks(); ++w) parts << part(slot * weeks() + w);
  return parts;
}

// The text of a lesson cell of class `ban` in the modes that show one field:
// 1 teacher, 2 room, 3 class name, 4 preset; "" for the others.
QString fieldText(qint32 mode, const ClassRecord* c, const CellRecord& k, qint16 ban, int cell) {
  switch (mode) {
    case 1:
      return k.教师;
    case 2:
      return k.教室;
    case 3:
      return fullLabel(c);
    case 4:
      return c ? PresetCourseOf(ban, qint16(cell)) : QString();
    default:
      return QString();
  }
}

}  // namespace

// Options count from 1, the string from 0. The range test must come first, as it guards the index.
bool PrintOption(int n) { return n >= 1 && n <= M.打印选项.size() && M.打印选项[n - 1] == u'1'; }

qint16 LastMorningPeriod() {
  const int p = M.日课时;
  // Ends at p - 2 because each period is compared with its successor. A pair with a missing record
  // is passed over. With no periods the result is -1.
  for (int i = 0; i <= p - 2; ++i) {
    const PeriodRecord* a = At(M.Periods, i);
    const PeriodRecord* b = At(M.Periods, i + 1);
    if (a && b && a->类型 != b->类型) return qint16(i);
  }
  return qint16(p - 1);
}

QString ClassCellText(qint16 ban, qint16 slot, qint32 mode, const QString& kind) {
  const ClassRecord* c = classAt(ban);
  const int first = kind == QLatin1String("ban") ? 1 : 4;
  QStringList parts = weekParts(slot, [&](int cell) {
    const CellRecord& k = cellOf(c, cell);
    QString part;
    if (mode == 0) {
      if (PrintOption(first)) part = k.课程;
      // In an empty cell this still adds a bare separator, which dropLeadingLf removes below, so
      // the week stays blank.
      if (PrintOption(first + 1)) part += kLf + k.教师;
      if (PrintOption(first + 2) && !k.教室.isEmpty()) part += kLf + k.教室;
    } else {
      part = fieldText(mode, c, k, ban, cell);
    }
    dropLeadingLf(part);
    return part;
  });
  if (allEqual(parts)) return parts.value(0);
  // Blank weeks are numbered too: "X" followed by a free week gives "1.X" and "2.".
  for (int w = 0; w < parts.size(); ++w) parts[w].prepend(QString::number(w + 1) + u'.');
  return parts.join(kLf);
}

QString TeacherCellText(qint16 tea, qint16 slot, qint32 mode) {
  const TeacherRecord* t = At(M.Teachers, tea);
  QStringList parts = weekParts(slot, [&](int cell) {
    QString part;
    // A value from 0 up is an index, and 大课 of the same cell tells into which list: SpecialCourses
    // when it is not 0, else Classes. A missing teacher or cell reads as -1, a free period.
    const qint16 v = t ? t->课表.value(cell, -1) : qint16(-1);
    if (v >= 0) {
      if (t->大课.value(cell, 0) != 0) {
        const SpecialCourseRecord* sc = At(M.SpecialCourses, v);
        const QString classes = sc ? sc->班级.join(u',') : QString();
        switch (mode) {
          case 0:
            if (PrintOption(7) && sc) part = sc->课程;
            if (PrintOption(8) && !classes.isEmpty()) part += kLf + classes;
            break;
          case 1:
            part = sc ? sc->教师.join(u',') : QString();
            break;
          case 3:
            part = classes;
            break;
          case 4:
            part = QStringLiteral("合班课");
            break;
          default:
            break;
        }
      } else {
        const ClassRecord* c = classAt(v);
        const CellRecord& k = cellOf(c, cell);
        if (mode == 0) {
          if (PrintOption(7)) part = k.课程;
          if (PrintOption(8) && !k.课程.isEmpty())
            part += kLf + (M.课表简化 == -1 ? shortLabel(c) : fullLabel(c));
          if (PrintOption(9) && !k.教室.isEmpty()) part += kLf + k.教室;
        } else {
          part = fieldText(mode, c, k, v, cell);
        }
      }
    }
    dropLeadingLf(part);
    return part;
  });
  if (allEqual(parts)) return parts.value(0);
  // Blank weeks get no number here, unlike in ClassCellText. A free first week and "X" in the
  // second join to "\n2.X", which the trimming below turns into "2.X".
  for (int w = 0; w < parts.size(); ++w)
    if (!parts[w].isEmpty()) parts[w].prepend(QString::number(w + 1) + u'.');
  QString s = parts.join(kLf);
  dropLeadingLf(s);
  if (s.endsWith(kLf)) s.chop(1);
  return s;
}

QString RoomGroupShareText(qint16 ban, qint16 slot, qint32 mode, const QString& name,
                           bool isGroup) {
  const ClassRecord* c = classAt(ban);
  QStringList parts = weekParts(slot, [&](int cell) {
    const CellRecord& k = cellOf(c, cell);
    // A group matches by subject name first, then through the groups of the cell's teacher, a
    // "|"-separated list compared by whole entries.
    bool belongs = false;
    if (!isGroup) {
      belongs = k.教室 == name;
    } else if (k.课程 == name) {
      belongs = true;
    } else if (const TeacherRecord* t = At(M.Teachers, FindTeacher(k.教师))) {
      belongs = !t->所属组.isEmpty() && t->所属组.split(u'|').contains(name);
    }
    QString part;
    if (belongs) {
      switch (mode) {
        case 0:
          part = k.课程;
          break;
        case 1:
          part = k.教师;
          break;
        case 2:
          part = k.教室;
          break;
        case 3:
          part = fullLabel(c);
          break;
        case 4:
          part = c ? PresetCourseOf(ban, qint16(cell)) : QString();
          break;
        default:
          break;
      }
    }
    return part;
  });
  QString s;
  if (allEqual(parts)) {
    s = parts.value(0).isEmpty() ? QString() : shortLabel(c) + parts.value(0);
  } else {
    for (int w = 0; w < parts.size(); ++w)
      if (!parts[w].isEmpty()) parts[w] = QString::number(w + 1) + u'.' + shortLabel(c) + parts[w];
    s = parts.join(kLf);
  }
  bool onlyLf = true;
  for (QChar ch : s)
    if (ch != kLf) onlyLf = false;
  // The closing line feed lets FillRoomGroupGrid append one class after another. A share without
  // content must return none, or each class with no lesson here would add a blank line.
  return onlyLf ? QString() : s + kLf;
}

}  // namespace zu
