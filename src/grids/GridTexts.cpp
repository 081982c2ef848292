/*
 * Turns the school M into text for the grid's information box, the clipboard and the class picker.
 * The weeks of a slot lie side by side in a timetable, at slot * weeks + week, and SlotInfoText
 * walks them in that order. ClassPickerTree ends each class key with the class index, which
 * ClassIndexOfPickerKey reads back after a tick.
 */
#include "grids/GridTexts.h"

#include "model/Lookups.h"
#include "model/School.h"
#include "operations/SpecialCourses.h"

namespace zu {
namespace {

QString weekHead(int w) { return QStringLiteral("第") + QString::number(w + 1) + u'周'; }

// The cell's type number is itself an index into the type names; if either index is out of range
// the name is empty.
QString lessonTypeName(int cell) {
  if (cell < 0 || cell >= M.课性质.size()) return QString();
  const int t = M.课性质[cell];
  return t >= 0 && t < M.所有课性质.size() ? M.所有课性质[t] : QString();
}

}  // namespace

QString SingleSlotMask(int slot, int slotCount) {
  // SingleSlotMask(2, 4) gives "||1|". A slot out of range gives a mask without a 1, and a count
  // below 1 still gives one empty entry.
  QStringList parts(qMax(slotCount, 1));
  if (slot >= 0 && slot < parts.size()) parts[slot] = QStringLiteral("1");
  return parts.join(u'|');
}

QString SlotInfoText(qint16 ban, qint16 tea, qint16 slot, qint16 showZou) {
  QString text;
  const int W = M.周数;
  const int slotCount = int(M.上课天数) * int(M.日课时);
  for (int w = 0; w < W; ++w) {
    const int cell = int(slot) * W + w;
    // c is the class whose ordinary lesson is shown and h the combined course; -1 means none.
    qint16 c = -1, h = -1;
    if (tea < 0) {
      c = ban;
      const ClassRecord* k = At(M.Classes, c);
      const CellRecord* e = k ? At(k->课表, cell) : nullptr;
      if (e && e->特殊 == 1)
        h = FindSpecialCourseConflict(QString::number(c), SingleSlotMask(slot, slotCount), showZou);
    } else if (const TeacherRecord* t = At(M.Teachers, tea)) {
      // Where 大课 is set, the teacher's cell holds an index into SpecialCourses instead of Classes.
      const qint16 v = cell < t->课表.size() ? t->课表[cell] : qint16(-1);
      if (cell < t->大课.size() && t->大课[cell] != 0)
        h = v;
      else
        c = v;
    }
    if (h >= 0) {
      if (const SpecialCourseRecord* s = At(M.SpecialCourses, h)) {
        text += weekHead(w) + QStringLiteral("[合班课]: ") + s->课程 + u' ';
        for (const QString& k : s->班级) text += k + u' ';
        for (const QString& t : s->教师) text += t + u' ';
        continue;
      }
      // In the class view c is still set, so the class's own cell is shown when the combined
      // course is not found.
      if (tea >= 0) continue;
    }
    const ClassRecord* k = At(M.Classes, c);
    if (!k) continue;
    const QString p = PresetCourseOf(c, qint16(cell));
    text += weekHead(w) + u'[';
    // The type name belongs to the second branch, so a cell without a preset shows the forbidden
    // text alone.
    text += p.isEmpty() ? QStringLiteral("禁止排课") : p + u' ' + lessonTypeName(cell);
    text += QStringLiteral("]: ") + k->Key() + u' ';
    if (const CellRecord* e = At(k->课表, cell))
      text += e->课程 + u' ' + e->教师 + u' ' + e->教室 + u' ';
    text += u' ';
  }
  return text;
}

QString TileInfoText(qint16 ban, qint16 km, const QString& kmName) {
  const ClassRecord* c = At(M.Classes, ban);
  if (!c) return QString();
  QString text = c->Key() + u' ' + kmName + u' ' + QStringLiteral("全部课时数：");
  const ClassSubjectRecord* s = At(c->科目, km);
  // An unknown subject has no types, which leaves both lists empty.
  const int types = s ? int(s->TypeSettings.size()) : 0;
  auto typeName = [](int t) { return t < M.所有课性质.size() ? M.所有课性质[t] : QString(); };
  for (int t = 0; t < types; ++t)
    text += u'[' + typeName(t) + u']' + QString::number(s->TypeSettings[t].课时) + u' ';
  text += QStringLiteral("实际已排：");
  for (int t = 0; t < types; ++t) {
    int n = 0;
    for (int cell = 0; cell < c->课表.size(); ++cell)
      if (c->课表[cell].课程 == kmName && cell < M.课性质.size() && M.课性质[cell] == t) ++n;
    text += u'[' + typeName(t) + u']' + QString::number(n) + u' ';
  }
  return text;
}

QString TimetableClipboardText(const QStringList& days, const QStringList& periods,
                               const QList<QStringList>& cells) {
  const QString tab = QStringLiteral("\t"), crlf = QStringLiteral("\r\n");
  // The first column of the heading row stays empty, above the period names.
  QString text = tab;
  for (const QString& d : days) text += d + tab;
  text += crlf;
  for (int p = 0; p < periods.size(); ++p) {
    text += periods[p] + tab;
    // Missing rows and cells become empty texts, so every line has the same number of tabs.
    const QStringList row = p < cells.size() ? cells[p] : QStringList();
    for (int d = 0; d < days.size(); ++d) text += (d < row.size() ? row[d] : QString()) + tab;
    text += crlf;
  }
  return text;
}

QList<PickerGrade> ClassPickerTree(const QString& NoSelectBans) {
  QList<int> left;
  if (NoSelectBans.isEmpty()) {
    // An empty string must not reach split: it would give one blank part, toInt would read that as
    // 0, and class 0 would be left out. No class has index -1.
    left = {-1};
  } else {
    for (const QString& part : NoSelectBans.split(u'|')) left.append(part.trimmed().toInt());
  }
  QList<PickerGrade> tree;
  // A grade stays in the tree even if all its classes are left out.
  for (int g = 0; g < M.Grades.size(); ++g) {
    PickerGrade grade;
    grade.key = QStringLiteral("LJ_") + QString::number(g);
    grade.text = M.Grades[g].名称;
    for (int i = 0; i < M.Classes.size(); ++i) {
      const ClassRecord& c = M.Classes[i];
      if (c.年级名 != M.Grades[g].名称 || left.contains(i)) continue;
      grade.classes.append({c.年级名 + c.班名 + u'_' + QString::number(i), c.班名});
    }
    tree.append(grade);
  }
  return tree;
}

// A key without "_" is read whole, and text that is no number gives 0. A grade key such as "LJ_2"
// would give 2, so pass class keys only.
int ClassIndexOfPickerKey(const QString& key) { return key.mid(key.lastIndexOf(u'_') + 1).toInt(); }

QList<qint16> PickedClasses(const QString& SelectBans) {
  QList<qint16> out;
  if (SelectBans.isEmpty()) return out;
  for (const QString& part : SelectBans.split(u'|')) {
    bool ok = false;
    // Read as a real number and then cut, so "3.7" gives 3.
    const double v = part.trimmed().toDouble(&ok);
    if (ok) out.append(qint16(v));
  }
  return out;
}

}  // namespace zu
