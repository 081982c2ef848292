/*
 * Turns the school's timetable into the texts, tips and colours of one pop-up window. A slot
 * covers as many consecutive cells as there are weeks, so week i of a slot is cell slot * weeks +
 * i. FillCellOwner has to run first: the other text functions go from a cell to its owner class
 * and from there to that class's lesson record. SlotText then picks one week's text or the merged
 * text of all weeks, depending on the View.
 */
#include "views/ShowKBTexts.h"

#include <QStringList>

#include "model/Lookups.h"
#include "model/School.h"

namespace zu::showkb {
namespace {

// At least 1: with 0 all slots would fall on cell 0, and the week limit in SlotText would turn
// negative.
int weeks() { return M.周数 < 1 ? 1 : M.周数; }

// A cell outside the list counts as free, and so does any cell before FillCellOwner has run.
qint16 ownerOf(const View& v, int cell) { return v.CellOwner.value(cell, -1); }

const CellRecord* recordOf(const View& v, int cell) {
  const ClassRecord* c = At(M.Classes, ownerOf(v, cell));
  return c ? At(c->课表, cell) : nullptr;
}

QString preset(const View& v, int cell) { return PresetCourseOf(ownerOf(v, cell), qint16(cell)); }

// The full value of a copy in the current mode; "" without owner.
QString fullText(const View& v, int cell) {
  const CellRecord* k = recordOf(v, cell);
  if (!k) return QString();
  switch (v.DispLR) {
    case 0:
      return k->课程;
    case 1:
      // A teacher's own name says nothing in the teacher view: class and course.
      return v.Tea < 0 ? k->教师 : ClassLabel(ownerOf(v, cell)) + u' ' + k->课程;
    case 2:
      return k->教室;
    case 3:
      return ClassLabel(ownerOf(v, cell));
    case 4:
      return preset(v, cell);
    default:
      return QString();
  }
}

// The value two copies of a slot are compared by (mode 3: owners only).
QString comparedValue(const View& v, int cell) {
  // With empty values only the owners can differ. In a class view they are equal throughout, so
  // the first week's copy stands for all.
  return v.DispLR == 3 ? QString() : fullText(v, cell);
}

}  // namespace

void FillCellOwner(View& v) {
  const int size = qMax(0, M.LastCell + 1);
  v.CellOwner = QList<qint16>(size, -1);
  if (v.Tea < 0) {
    if (At(M.Classes, v.Ban)) v.CellOwner.fill(v.Ban);
    return;
  }
  const TeacherRecord* t = At(M.Teachers, v.Tea);
  if (!t) return;
  for (int c = 0; c < size; ++c) {
    qint16 owner = t->课表.value(c, -1);
    // For a combined lesson the teacher's cell holds an index into the combined courses, not a
    // class index, so it has to be translated before the check below. A course without classes
    // leaves the cell free.
    if (t->大课.value(c, 0) == 1) {
      const SpecialCourseRecord* sc = At(M.SpecialCourses, owner);
      owner = sc && !sc->班级.isEmpty() ? FindClass(sc->班级.first()) : qint16(-1);
    }
    v.CellOwner[c] = At(M.Classes, owner) ? owner : qint16(-1);
  }
}

QString ClassLabel(qint16 ban) {
  const ClassRecord* c = At(M.Classes, ban);
  if (!c) return QString();
  return M.课表简化 != 0 ? c->年级名简 + c->班名简 : c->年级名 + c->班名;
}

QString Caption(const View& v) {
  if (v.Tea < 0) {
    const ClassRecord* c = At(M.Classes, v.Ban);
    return c ? c->年级名 + c->班名 + QStringLiteral("的课表") : QString();
  }
  const TeacherRecord* t = At(M.Teachers, v.Tea);
  return t ? t->姓名 + QStringLiteral("的课表") : QString();
}

QString SingleWeekText(const View& v, int cell) {
  const CellRecord* k = recordOf(v, cell);
  if (!k) return QString();
  const bool classView = v.Tea < 0;
  switch (v.DispLR) {
    case 0:
      return k->课程;
    case 1:
      return classView ? k->教师 : ClassLabel(ownerOf(v, cell)) + k->课程.left(1);
    case 2:
      return k->教室;
    case 3:
      if (!classView) return ClassLabel(ownerOf(v, cell));
      // Initials of course and teacher, as in "数 王"; without a course the teacher is left out too.
      return k->课程.isEmpty() ? QString() : k->课程.left(1) + u' ' + k->教师.left(1);
    case 4:
      return preset(v, cell);
    default:
      return QString();
  }
}

QString MergedCellText(const View& v, int slot) {
  const int w = weeks();
  const int b = slot * w;
  bool same = true;
  // Neighbours are compared, which is enough to prove all weeks equal. Two free weeks match
  // without a look at their values; a single week skips the loop.
  for (int i = 0; i + 1 < w && same; ++i) {
    const qint16 a = ownerOf(v, b + i);
    if (a != ownerOf(v, b + i + 1))
      same = false;
    else if (a >= 0 && comparedValue(v, b + i) != comparedValue(v, b + i + 1))
      same = false;
  }
  if (same) return ownerOf(v, b) < 0 ? QString() : SingleWeekText(v, b);

  QStringList entries;
  for (int i = 0; i < w; ++i) {
    const int cell = b + i;
    const CellRecord* k = recordOf(v, cell);
    QString e;
    if (k) {
      switch (v.DispLR) {
        case 0:
          e = k->课程.left(1);
          break;
        case 1:
          e = v.Tea < 0 ? k->教师.left(1) : SingleWeekText(v, cell);
          break;
        case 2:
          e = k->教室.left(1);
          break;
        case 3:
          // The class itself: an index's first digit would name no class.
          e = ClassLabel(ownerOf(v, cell));
          break;
        case 4:
          e = preset(v, cell).left(1);
          break;
        default:
          break;
      }
    }
    // A free week adds an empty entry, so the position still tells the week: with two weeks and
    // only the second taught, the result is "|数".
    entries << e;
  }
  return entries.join(u'|');
}

QString SlotText(const View& v, int slot) {
  const int w = weeks();
  // All weeks: a lesson in a later week shows even when the first is free.
  if (v.DispZou < 0) return MergedCellText(v, slot);
  // A week past the last one shows the last: with 2 weeks, slot 5 and DispZou 3 the cell is 10 + 1
  // = 11.
  const int cell = slot * w + qMin<int>(v.DispZou, w - 1);
  return ownerOf(v, cell) < 0 ? QString() : SingleWeekText(v, cell);
}

QString SlotTip(const View& v, int slot) {
  const int w = weeks();
  QStringList parts;
  for (int i = 0; i < w; ++i) parts << fullText(v, slot * w + i);
  return parts.join(u'/');
}

TextColour SlotTextColour(const QString& text, int slot) {
  // Tested first, so this text stays grey whatever the lesson type. The type is read from the
  // slot's first week copy, and a missing one counts as 0, hence black.
  if (text == QStringLiteral("自动")) return TextColour::Grey;
  return M.课性质.value(slot * weeks(), 0) != 0 ? TextColour::Blue : TextColour::Black;
}

qint16 FollowClass(qint16 index, const QString& key) {
  if (key.isEmpty()) return -1;
  const ClassRecord* c = At(M.Classes, index);
  // The old index is tried before the search, so among several classes with the same key the
  // window stays with its own.
  if (c && c->Key() == key) return index;
  return FindClass(key);
}

qint16 FollowTeacher(qint16 index, const QString& name) {
  if (name.isEmpty()) return -1;
  const TeacherRecord* t = At(M.Teachers, index);
  if (t && t->姓名 == name) return index;
  return FindTeacher(name);
}

}  // namespace zu::showkb
