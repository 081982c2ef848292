/*
 * Derives what a timetable cell shows in two steps. LoadZouKB copies the slot's class cells into
 * ZouKB, one per week, found through the class or the teacher; MakeTexts then turns one week, or
 * all weeks compared, into texts, caption and lock state. Both read the global school M and write
 * only to the CellTexts passed in. Except for tiles, MakeTexts replaces Ban and Tea by those of
 * the lesson found, so the cell's owner has to be set again before another load.
 */
#include "widgets/CellTexts.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "model/Lookups.h"
#include "model/School.h"

namespace zu {
namespace {

const QString kAuto = QStringLiteral("自动");

qint16 teacherOf(const QString& name) { return name.isEmpty() ? qint16(-1) : FindTeacher(name); }

QString classKey(qint16 ban) {
  const ClassRecord* c = At(M.Classes, ban);
  return c ? c->Key() : QString();
}

// Cell `cell` of class `ban` as shown by a cell control.
CellRecord copyOf(qint16 ban, int cell) {
  // Only the upper end is checked here, so `cell` must not be negative; LoadZouKB returns early on
  // a negative slot.
  const ClassRecord* c = At(M.Classes, ban);
  if (!c || cell >= c->课表.size()) return EmptyWeek();
  CellRecord e = c->课表[cell];
  // Owner and preset are filled in on the copy, leaving the school's record untouched.
  e.OwnerClass = ban;
  e.预设 = PresetCourseOf(ban, qint16(cell));
  return e;
}

// A week outside ZouKB yields a shared empty record, so callers can ask for a week without
// checking the size. The reference lasts only until ZouKB changes.
const CellRecord& weekOf(const CellTexts& s, int w) {
  static const CellRecord empty = EmptyWeek();
  return w >= 0 && w < s.ZouKB.size() ? s.ZouKB[w] : empty;
}

void clearTexts(CellTexts& s) {
  s.BjName.clear();
  s.Teaname.clear();
  s.KmName.clear();
  s.RoomName.clear();
  s.KmSet = kAuto;
  s.HeBan = 0;
}

void textsOf(CellTexts& s, const CellRecord& e) {
  s.BjName = classKey(e.OwnerClass);
  s.Teaname = e.教师;
  s.KmName = e.课程;
  s.RoomName = e.教室;
  s.LockMark = e.锁定;
  s.KmSet = e.预设;
  s.HeBan = e.特殊;
}

void captionByType(CellTexts& s) {
  switch (s.DispType) {
    case 2:
      s.Caption = s.Teaname;
      break;
    case 3:
      s.Caption = s.RoomName;
      break;
    case 4:
      s.Caption = s.KmSet;
      break;
    case 5:
      s.Caption = s.BjName;
      break;
    default:
      s.Caption = s.KmName;
  }
}

// Lock and combined-class marks are not compared, so weeks that differ only in these still count
// as one lesson.
bool sameLesson(const CellRecord& a, const CellRecord& b) {
  return a.OwnerClass == b.OwnerClass && a.课程 == b.课程 && a.教师 == b.教师 && a.教室 == b.教室 &&
         a.预设 == b.预设;
}

// Joins the first characters of each week: 数学 and then 语文 give "数|语". A free week adds an empty
// piece, as in "数|", so positions still tell the week.
void foldedTexts(CellTexts& s, int weeks) {
  QStringList subjects, teachers, classes, rooms;
  for (int w = 0; w < weeks; ++w) {
    const CellRecord& e = weekOf(s, w);
    subjects.append(e.课程.left(1));
    teachers.append(e.教师.left(1));
    const ClassRecord* c = e.OwnerClass >= 0 ? At(M.Classes, e.OwnerClass) : nullptr;
    classes.append(c ? c->年级名简 + c->班名简 : QString());
    rooms.append(e.教室.left(1));
  }
  s.BjName = classes.join(u'|');
  s.Teaname = teachers.join(u'|');
  s.KmName = subjects.join(u'|');
  s.Caption = s.KmName;
  s.RoomName = rooms.join(u'|');
  // Without a room in any week only bars remain, and the text is emptied.
  if (std::all_of(s.RoomName.cbegin(), s.RoomName.cend(), [](QChar ch) { return ch == u'|'; }))
    s.RoomName.clear();
  s.KmSet = kAuto;
  s.HeBan = weekOf(s, 0).特殊;
}

}  // namespace

CellTexts::CellTexts() : ZouKB{EmptyWeek()} {}

void CellTexts::SetDispType(qint16 value) {
  DispType = value;
  // Display types from 1 up use a single line, for which Text() returns the caption alone.
  ShowType = value >= 1 ? 1 : 0;
}

void CellTexts::SetLockkb(qint32 value) {
  Lockkb = value;
  LockMark = value == 1 ? -1 : 0;
}

QString CellTexts::Text() const {
  if (ShowType == 1) return Caption;
  if (KmName.isEmpty()) return QString();
  return Teaname + u',' + KmName + u',' + RoomName;
}

CellRecord EmptyWeek(const QString& preset) {
  CellRecord e;
  e.OwnerClass = -1;
  e.预设 = preset;
  return e;
}

qint16 ClassOfTeacherCell(qint16 tea, int cell) {
  const TeacherRecord* t = At(M.Teachers, tea);
  if (!t || cell < 0 || cell >= t->课表.size() || t->课表[cell] < 0) return -1;
  // The value has two meanings: where 大课 is 1 it indexes the special courses, otherwise it is the
  // class index itself.
  const qint16 v = t->课表[cell];
  if (cell < t->大课.size() && t->大课[cell] == 1) {
    const SpecialCourseRecord* course = At(M.SpecialCourses, v);
    return course && !course->班级.isEmpty() ? FindClass(course->班级.first()) : qint16(-1);
  }
  return v;
}

void LoadZouKB(CellTexts& s) {
  const int weeks = std::max<int>(M.周数, 0);
  // Sized before the early returns, so ZouKB has one empty entry per week even for tiles or a cell
  // without slot.
  s.ZouKB = QList<CellRecord>(weeks, EmptyWeek());
  if (s.FatherBox == 2 || s.FatherBox == 3 || s.js < 0) return;
  if (s.FatherBox == 0 && s.Ban >= 0) {
    // The weeks of a slot lie side by side: with 2 weeks, slot 3 covers cells 6 and 7.
    for (int w = 0; w < weeks; ++w) s.ZouKB[w] = copyOf(s.Ban, s.js * weeks + w);
  } else if (s.FatherBox == 1 && s.Tea >= 0) {
    const TeacherRecord* t = At(M.Teachers, s.Tea);
    if (!t) return;
    for (int w = 0; w < weeks; ++w) {
      const int c = s.js * weeks + w;
      const qint16 v = c < t->课表.size() ? t->课表[c] : qint16(-1);
      const qint16 k = ClassOfTeacherCell(s.Tea, c);
      // A free week carries the preset "自动". A lesson whose class cannot be found keeps the plain
      // empty entry set above.
      if (v < 0)
        s.ZouKB[w] = EmptyWeek(kAuto);
      else if (k >= 0)
        s.ZouKB[w] = copyOf(k, c);
    }
  }
}

void MakeTexts(CellTexts& s) {
  s.LockMark = 0;
  if (s.FatherBox == 2 || s.FatherBox == 3) {
    clearTexts(s);
    // A tile takes its texts straight from course `km` of class `Ban` and ignores ZouKB. A
    // negative km or unknown class leaves them empty.
    const ClassRecord* c = s.km >= 0 ? At(M.Classes, s.Ban) : nullptr;
    if (const ClassSubjectRecord* sub = c ? At(c->科目, s.km) : nullptr) {
      s.BjName = c->Key();
      s.Teaname = sub->教师;
      s.KmName = sub->名称;
      s.RoomName = sub->教室;
    }
    captionByType(s);
  } else if (s.Zou >= 0) {
    const CellRecord e = weekOf(s, s.Zou);
    s.Ban = e.OwnerClass;
    s.Tea = teacherOf(e.教师);
    clearTexts(s);
    s.LockMark = 0;
    if (e.OwnerClass >= 0) textsOf(s, e);
    s.Caption.clear();
    captionByType(s);
    // Runs after textsOf because it sets LockMark as well as Lockkb: a 锁定 of -1 gives Lockkb 1 and
    // LockMark -1.
    s.SetLockkb(e.锁定 == -1 ? 1 : 0);
  } else {
    // At least one week is compared and no more than were copied. The inner max keeps the upper
    // bound from falling below the lower one, which clamp requires.
    const int weeks = std::clamp<int>(M.周数, 1, std::max<int>(s.ZouKB.size(), 1));
    const CellRecord first = weekOf(s, 0);
    s.Ban = first.OwnerClass;
    s.Tea = teacherOf(first.教师);
    bool same = true;
    // Comparing neighbours is enough, as equality carries along the chain. Two free weeks count as
    // equal, a free one beside a taken one does not.
    for (int w = 0; w + 1 < weeks; ++w) {
      const CellRecord& a = weekOf(s, w);
      const CellRecord& b = weekOf(s, w + 1);
      if (a.OwnerClass >= 0 && b.OwnerClass >= 0) {
        if (!sameLesson(a, b)) same = false;
        if (b.锁定 == -1) s.LockMark = -1;
      } else if ((a.OwnerClass < 0) != (b.OwnerClass < 0)) {
        same = false;
      }
    }
    if (same && first.OwnerClass < 0) {
      clearTexts(s);
      s.Caption.clear();
    } else if (same) {
      textsOf(s, first);
      s.SetLockkb(first.锁定 == -1 ? 1 : 0);
    } else {
      foldedTexts(s, weeks);
    }
    captionByType(s);
  }
  // Looked up last, because it depends on the Ban and KmName settled by the branches above.
  s.km = s.Ban >= 0 ? FindClassSubject(s.Ban, s.KmName) : qint16(-1);
}

// Takes three fifths of the smaller side, never below 10: a side of 21 gives 12.6 and so 13, a
// side of 10 gives 6 and so 10.
int FitFontSize(int a, int b) {
  const int size = int(std::nearbyint(std::min(a, b) / 5.0 * 3));  // halves to even
  return size < 10 ? 10 : size;
}

}  // namespace zu
