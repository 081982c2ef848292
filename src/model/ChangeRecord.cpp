#include "model/ChangeRecord.h"

#include <algorithm>

#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/School.h"

namespace zu {
namespace {

PlaceLessonFn g_placeLesson = nullptr;

const ChangeEntry& startMarker() {
  static const ChangeEntry marker{-1, 0, -1, QString(), QString()};
  return marker;
}

// Puts `course` back into one week copy of a cell, without recording and
// without the weekly-count check. Entries that no longer fit the school
// (a class or cell removed since) are passed over.
void restore(const ChangeEntry& e, const QString& course) {
  if (!g_placeLesson) return;
  const ClassRecord* c = At(M.Classes, e.Ban);
  if (!c || !At(c->课表, e.njs)) return;
  qint16 waive = -1;
  // No lesson is no subject, not even a class's unnamed placeholder.
  const qint16 km = course.isEmpty() ? qint16(-1) : FindClassSubject(e.Ban, course);
  g_placeLesson(e.Ban, e.njs, km, 0, -1, waive);
}

// A copy that shares no list with the school: the lesson operations hold
// references into the lists they change while they call one another.
ClassRecord ownCopy(const ClassRecord& c) {
  ClassRecord copy = c;
  copy.课表.detach();
  copy.科目.detach();
  for (ClassSubjectRecord& s : copy.科目) {
    s.特殊.detach();
    s.TypeSettings.detach();
  }
  return copy;
}

TeacherRecord ownCopy(const TeacherRecord& t) {
  TeacherRecord copy = t;
  copy.课表.detach();
  copy.大课.detach();
  return copy;
}

QString courseText(const QString& course) {
  return course.isEmpty() ? QStringLiteral("空课") : course;
}

}  // namespace

void SetPlaceLessonForUndo(PlaceLessonFn fn) { g_placeLesson = fn; }

SkRecClass& ChangeRecord() {
  static SkRecClass* instance = new SkRecClass;
  return *instance;
}

qint32 SkRecClass::DqPoint() const { return Current().DqPoint; }

const ChangeEntry& SkRecClass::Current() const {
  if (point_ <= 0 || point_ >= entries_.size()) return startMarker();
  return entries_[point_];
}

void SkRecClass::empty() {
  images_.clear();
  imagesOpen_ = false;
  point_ = 0;
  nextStep_ = -1;
  entries_ = {startMarker()};
  emit ValueChange(0);
}

void SkRecClass::CloseRec() {
  isOpen_ = 0;
  empty();
}

void SkRecClass::Clear() {
  empty();
  OpenRec();
}

void SkRecClass::Add(qint16 Ban, qint16 njs, const QString& KmC, const QString& oldKmC) {
  if (isOpen_ == 0 || rec_ == 0) return;
  if (entries_.isEmpty()) entries_ = {startMarker()};
  ++point_;
  entries_.resize(point_);
  entries_.append(ChangeEntry{nextStep_, Ban, njs, KmC, oldKmC});
  // Images of entries that are gone go with them.
  const qsizetype kept = images_.size() - (imagesOpen_ ? 1 : 0);
  for (qsizetype i = kept - 1; i >= 0; --i)
    if (images_[i].last >= point_) images_.removeAt(i);
  if (imagesOpen_) {
    if (nextStep_ == 0 && images_.last().first >= 0) {
      // This entry begins an action within the images' run (the first
      // changes after emptying): the records as the last complete change
      // left them stand before it.
      Images split;
      for (const ClassImage& i : std::as_const(images_.last().classes))
        split.classes.append(ClassImage{i.ban, {i.rec[1], i.rec[1]}});
      for (const TeacherImage& i : std::as_const(images_.last().teachers))
        split.teachers.append(TeacherImage{i.teacher, {i.rec[1], i.rec[1]}});
      images_.append(split);
    }
    Images& open = images_.last();
    if (open.first < 0) open.first = point_;
    open.last = point_;
  }
  emit ValueChange(point_);
  ++nextStep_;
}

void SkRecClass::MovePre(qint16 DPoint) {
  closeImages();
  if (point_ > 0 && point_ < entries_.size()) {
    qint32 lo = point_;
    while (lo > 1 && entries_[lo].DqPoint != qint32(DPoint)) --lo;
    if (restoreImages(lo, point_, 0)) {
      point_ = lo - 1;
      emit ValueChange(point_);
      return;
    }
  }
  replaying_ = true;
  while (point_ > 0 && point_ < entries_.size()) {
    const ChangeEntry e = entries_[point_];
    restore(e, e.oldKmC);
    --point_;
    if (e.DqPoint == qint32(DPoint)) break;
  }
  replaying_ = false;
  emit ValueChange(point_);
}

void SkRecClass::MoveNext(qint16 DPoint) {
  closeImages();
  if (point_ < Count()) {
    qint32 hi = point_ + 1;
    while (hi + 1 <= Count() && entries_[hi + 1].DqPoint != qint32(DPoint)) ++hi;
    if (restoreImages(point_ + 1, hi, 1)) {
      point_ = hi;
      emit ValueChange(point_);
      return;
    }
  }
  replaying_ = true;
  // Never past the last entry.
  if (point_ < Count()) {
    ++point_;
    for (;;) {
      const ChangeEntry& e = entries_[point_];
      restore(e, e.KmC);
      if (point_ + 1 > Count()) break;
      if (entries_[point_ + 1].DqPoint == qint32(DPoint)) break;
      ++point_;
    }
  }
  replaying_ = false;
  emit ValueChange(point_);
}

SkRecClass::Images& SkRecClass::openImages() {
  if (!imagesOpen_) {
    images_.append(Images{});
    imagesOpen_ = true;
  }
  return images_.last();
}

void SkRecClass::closeImages() {
  if (!imagesOpen_) return;
  imagesOpen_ = false;
  if (images_.last().first < 0) images_.removeLast();
}

void SkRecClass::SetDqPoint(qint32 step) {
  // A new action begins: what comes now is imaged apart.
  closeImages();
  nextStep_ = step;
}

void SkRecClass::KeepClass(qint16 ban) {
  if (!capturing()) return;
  const ClassRecord* c = At(std::as_const(M.Classes), ban);
  if (!c) return;
  Images& open = openImages();
  for (const ClassImage& i : std::as_const(open.classes))
    if (i.ban == ban) return;
  const ClassRecord copy = ownCopy(*c);
  open.classes.append(ClassImage{ban, {copy, copy}});
}

void SkRecClass::KeepTeacher(qint16 teacher) {
  if (!capturing()) return;
  const TeacherRecord* t = At(std::as_const(M.Teachers), teacher);
  if (!t) return;
  Images& open = openImages();
  for (const TeacherImage& i : std::as_const(open.teachers))
    if (i.teacher == teacher) return;
  const TeacherRecord copy = ownCopy(*t);
  open.teachers.append(TeacherImage{teacher, {copy, copy}});
}

void SkRecClass::Seal(bool dropEmpty) {
  if (!imagesOpen_ || replaying_) return;
  Images& open = images_.last();
  if (open.first < 0 && dropEmpty) {
    images_.removeLast();
    imagesOpen_ = false;
    return;
  }
  for (ClassImage& i : open.classes)
    if (const ClassRecord* c = At(std::as_const(M.Classes), i.ban);
        c && c->Serial.Value() == i.rec[0].Serial.Value())
      i.rec[1] = ownCopy(*c);
  for (TeacherImage& i : open.teachers)
    if (const TeacherRecord* t = At(std::as_const(M.Teachers), i.teacher);
        t && t->Serial.Value() == i.rec[0].Serial.Value())
      i.rec[1] = ownCopy(*t);
}

namespace {

bool teachersThere(const QString& names) {
  for (const QString& n : names.split(u' ', Qt::SkipEmptyParts))
    if (FindTeacher(n) < 0) return false;
  return true;
}

bool roomThere(const QString& name) { return name.isEmpty() || FindRoom(name) >= 0; }

// What a class record names is all there.
bool namesThere(const ClassRecord& c) {
  for (const ClassSubjectRecord& s : c.科目)
    if ((!s.名称.isEmpty() && FindGroup(s.名称) < 0) || !teachersThere(s.教师) ||
        !roomThere(s.教室))
      return false;
  for (const CellRecord& k : c.课表)
    if (!teachersThere(k.教师) || !roomThere(k.教室)) return false;
  return true;
}

}  // namespace

bool SkRecClass::restoreImages(qint32 lo, qint32 hi, int side) {
  QList<const Images*> chain;
  for (qint32 next = lo; next <= hi;) {
    const Images* found = nullptr;
    for (const Images& i : std::as_const(images_))
      if (i.first == next && i.last <= hi) found = &i;
    if (!found) return false;
    chain.append(found);
    next = found->last + 1;
  }
  if (chain.isEmpty()) return false;
  if (side == 0) std::reverse(chain.begin(), chain.end());
  // A run that does not fit puts back the runs before it.
  const QList<ClassRecord> classes = M.Classes;
  const QList<TeacherRecord> teachers = M.Teachers;
  for (const Images* i : std::as_const(chain))
    if (!restoreOne(*i, side)) {
      M.Classes = classes;
      M.Teachers = teachers;
      return false;
    }
  UI().RefreshTimetableViews();
  return true;
}

bool SkRecClass::restoreOne(const Images& images, int side) {
  const int other = 1 - side;
  for (const ClassImage& i : images.classes) {
    const ClassRecord* c = At(std::as_const(M.Classes), i.ban);
    if (!c || c->Serial.Value() != i.rec[0].Serial.Value() || !(*c == i.rec[other]) ||
        !namesThere(i.rec[side]))
      return false;
  }
  for (const TeacherImage& i : images.teachers) {
    const TeacherRecord* t = At(std::as_const(M.Teachers), i.teacher);
    if (!t || t->Serial.Value() != i.rec[0].Serial.Value() || !(*t == i.rec[other])) return false;
  }
  for (const ClassImage& i : images.classes) M.Classes[i.ban] = ownCopy(i.rec[side]);
  for (const TeacherImage& i : images.teachers) M.Teachers[i.teacher] = ownCopy(i.rec[side]);
  return true;
}

QString SkRecClass::ReadRecTxt(qint16 DPoint) const {
  QString out;
  const qint32 last = Count();
  if (last < 1) return out;
  const qint16 w = WeekOfCell(entries_[last].njs);
  for (qint32 i = last; i >= 1; --i) {
    const ChangeEntry& e = entries_[i];
    if (WeekOfCell(e.njs) == w) {
      const ClassRecord* c = At(M.Classes, e.Ban);
      const QString* day = At(M.日期名称, DayOfCell(e.njs));
      const PeriodRecord* period = At(M.Periods, PeriodOfCell(e.njs));
      out += (c ? c->年级名 + c->班名 : QString()) + u' ' + (day ? *day : QString()) +
             (period ? period->名称 : QString()) + u' ' + courseText(e.oldKmC) +
             QStringLiteral("→") + courseText(e.KmC) + QStringLiteral("\r\n");
    }
    if (e.DqPoint == qint32(DPoint)) break;
  }
  return out;
}

}  // namespace zu
