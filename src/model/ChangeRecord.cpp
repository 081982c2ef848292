#include "model/ChangeRecord.h"

#include <QSet>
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
  // What an action records after the log was emptied begins a new one.
  beginPending_ = depth_ > 0;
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
  if (beginPending_) {
    nextStep_ = 0;
    beginPending_ = false;
  }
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
      // This entry begins an action within the images' run: the records as
      // they stand stand before it.
      sealImages();
      Images split;
      split.names = images_.last().names;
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
  sealImages();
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
  const QList<ClassRecord> classes = M.Classes;
  const QList<TeacherRecord> teachers = M.Teachers;
  const qint32 hi = point_;
  replaying_ = true;
  while (point_ > 0 && point_ < entries_.size()) {
    const ChangeEntry e = entries_[point_];
    restore(e, e.oldKmC);
    --point_;
    if (e.DqPoint == qint32(DPoint)) break;
  }
  replaying_ = false;
  imageReplay(point_ + 1, hi, M.Classes, classes, M.Teachers, teachers);
  emit ValueChange(point_);
}

void SkRecClass::MoveNext(qint16 DPoint) {
  sealImages();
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
  const QList<ClassRecord> classes = M.Classes;
  const QList<TeacherRecord> teachers = M.Teachers;
  const qint32 lo = point_ + 1;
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
  imageReplay(lo, point_, classes, M.Classes, teachers, M.Teachers);
  emit ValueChange(point_);
}

void SkRecClass::imageReplay(qint32 lo, qint32 hi, const QList<ClassRecord>& classesBefore,
                             const QList<ClassRecord>& classesAfter,
                             const QList<TeacherRecord>& teachersBefore,
                             const QList<TeacherRecord>& teachersAfter) {
  if (lo > hi) return;
  // Images of the range that did not fit go: only the replay's own stay.
  for (qsizetype i = images_.size() - 1; i >= 0; --i)
    if (images_[i].first <= hi && images_[i].last >= lo) images_.removeAt(i);
  if (classesBefore.size() != classesAfter.size() || teachersBefore.size() != teachersAfter.size())
    return;
  Images replayed{lo, hi, {}, {}, namesNow()};
  for (qsizetype i = 0; i < classesBefore.size(); ++i)
    if (!(classesBefore[i] == classesAfter[i])) {
      if (classesBefore[i].Serial.Value() != classesAfter[i].Serial.Value()) return;
      replayed.classes.append(
          ClassImage{qint16(i), {ownCopy(classesBefore[i]), ownCopy(classesAfter[i])}});
    }
  for (qsizetype i = 0; i < teachersBefore.size(); ++i)
    if (!(teachersBefore[i] == teachersAfter[i])) {
      if (teachersBefore[i].Serial.Value() != teachersAfter[i].Serial.Value()) return;
      replayed.teachers.append(
          TeacherImage{qint16(i), {ownCopy(teachersBefore[i]), ownCopy(teachersAfter[i])}});
    }
  // A replay that changed nothing leaves the next one to replay too.
  if (!replayed.classes.isEmpty() || !replayed.teachers.isEmpty()) images_.append(replayed);
}

SkRecClass::Images& SkRecClass::openImages() {
  if (!imagesOpen_) {
    images_.append(Images{-1, -1, {}, {}, namesNow()});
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
  // Within an action, changes recorded from here on are a new one in the
  // log; their images split from the earlier ones in Add.
  beginPending_ = false;
  nextStep_ = step;
}

void SkRecClass::BeginAction() {
  if (depth_++ > 0) return;
  closeImages();
  beginPending_ = true;
}

void SkRecClass::EndAction() {
  if (depth_ <= 0 || --depth_ > 0) return;
  beginPending_ = false;
  const bool unrecorded = imagesOpen_ && images_.last().first < 0 && changedSince(images_.last());
  sealImages();
  closeImages();
  // A change that left no entry: undo would meet records the log does not
  // know, so the log begins anew.
  if (unrecorded) Clear();
}

namespace {

// What the images of earlier actions hold and put back changed: a cell
// (its lock too), the subjects, their teachers and requirement codes, the
// preset switch. Left unrecorded, it would keep those images from fitting.
bool imagedPartsDiffer(const ClassRecord& a, const ClassRecord& b) {
  if (a.默认预设课表 != b.默认预设课表 || a.课表 != b.课表 || a.科目.size() != b.科目.size())
    return true;
  for (qsizetype i = 0; i < a.科目.size(); ++i)
    if (a.科目[i].名称 != b.科目[i].名称 || a.科目[i].教师 != b.科目[i].教师 ||
        a.科目[i].特殊 != b.科目[i].特殊)
      return true;
  return false;
}

}  // namespace

bool SkRecClass::changedSince(const Images& images) {
  for (const ClassImage& i : images.classes) {
    const ClassRecord* c = At(std::as_const(M.Classes), i.ban);
    if (!c || c->Serial.Value() != i.rec[0].Serial.Value() || imagedPartsDiffer(*c, i.rec[0]))
      return true;
  }
  for (const TeacherImage& i : images.teachers) {
    const TeacherRecord* t = At(std::as_const(M.Teachers), i.teacher);
    if (!t || t->Serial.Value() != i.rec[0].Serial.Value() || t->课表 != i.rec[0].课表 ||
        t->大课 != i.rec[0].大课)
      return true;
  }
  return false;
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
  ++imagesKept_;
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
  ++imagesKept_;
}

void SkRecClass::sealImages() {
  if (!imagesOpen_ || replaying_) return;
  Images& open = images_.last();
  if (open.first < 0) return;  // closing drops it
  for (ClassImage& i : open.classes)
    if (const ClassRecord* c = At(std::as_const(M.Classes), i.ban);
        c && c->Serial.Value() == i.rec[0].Serial.Value())
      i.rec[1] = ownCopy(*c);
  for (TeacherImage& i : open.teachers)
    if (const TeacherRecord* t = At(std::as_const(M.Teachers), i.teacher);
        t && t->Serial.Value() == i.rec[0].Serial.Value())
      i.rec[1] = ownCopy(*t);
  // Names given within the action stand in the images' after side.
  const Names now = namesNow();
  for (auto [table, more] :
       {std::pair{&open.names.teachers, &now.teachers}, std::pair{&open.names.rooms, &now.rooms},
        std::pair{&open.names.groups, &now.groups}})
    for (auto it = more->cbegin(); it != more->cend(); ++it)
      if (!table->contains(it.key())) table->insert(it.key(), it.value());
}

namespace {

// Brings `table` up to date with `list`: records added at its end are read,
// and all of it when a name or record read before stands no more. With
// `lastWins` the last of records sharing a name is the one found.
template <class T, class Read, class Table>
void readNames(const QList<T>& list, QString T::*field, Read& read, Table& table, bool lastWins,
               qint64& built, qint64& checked) {
  qsizetype from = read.pinned.size();
  const auto pinnedAt = [&](qsizetype i) {
    ++checked;
    const QString& name = list[i].*field;
    const QString& pinned = std::as_const(read.pinned)[i];
    return name.constData() == pinned.constData() && name.size() == pinned.size() &&
           list[i].Serial.Value() == std::as_const(read.serials)[i];
  };
  // No name said to have changed: the ends of the records read tell names
  // read into them in place, and those between stand as read.
  const bool said = read.revision == NamesRevision() && list.size() >= from &&
                    (from == 0 || (pinnedAt(0) && pinnedAt(from - 1)));
  if (said && NameAudit())
    for (qsizetype i = 0; i < from; ++i)
      if (list[i].*field != std::as_const(read.pinned)[i] ||
          list[i].Serial.Value() != std::as_const(read.serials)[i])
        qFatal("names or records written in place without saying so");
  if (said && list.size() == from) {
    read.data = list.constData();
    return;
  }
  read.data = list.constData();
  read.revision = NamesRevision();
  bool same = said || list.size() >= from;
  for (qsizetype i = 0; !said && same && i < from; ++i) same = pinnedAt(i);
  if (!same) {
    read.pinned.clear();
    read.serials.clear();
    table.clear();
    from = 0;
    ++built;
  }
  for (qsizetype i = from; i < list.size(); ++i) {
    const QString& name = list[i].*field;
    read.pinned.append(name);
    read.serials.append(list[i].Serial.Value());
    if (!name.isEmpty() && (lastWins || !table.contains(name)))
      table.insert(name, list[i].Serial.Value());
  }
}

}  // namespace

SkRecClass::Names SkRecClass::namesNow() {
  readNames(std::as_const(M.Teachers), &TeacherRecord::姓名, teachersRead_, names_.teachers, false,
            namesBuilt_, namesChecked_);
  readNames(std::as_const(M.Rooms), &RoomRecord::名称, roomsRead_, names_.rooms, false, namesBuilt_,
            namesChecked_);
  readNames(std::as_const(M.Groups), &GroupRecord::名称, groupsRead_, names_.groups, true,
            namesBuilt_, namesChecked_);
  return names_;
}

namespace {

bool teachersThere(const QString& names) {
  for (const QString& n : names.split(u' ', Qt::SkipEmptyParts))
    if (FindTeacher(n) < 0) return false;
  return true;
}

bool roomThere(const QString& name) { return name.isEmpty() || FindRoom(name) >= 0; }

// What a class record names is all there, a lesson's subject in the class.
bool namesThere(const ClassRecord& c) {
  QSet<QString> subjects;
  for (const ClassSubjectRecord& s : c.科目) {
    if ((!s.名称.isEmpty() && FindGroup(s.名称) < 0) || !teachersThere(s.教师) ||
        !roomThere(s.教室))
      return false;
    subjects.insert(s.名称);
  }
  for (const CellRecord& k : c.课表)
    if (!teachersThere(k.教师) || !roomThere(k.教室) ||
        (k.特殊 == 0 && !k.课程.isEmpty() && !subjects.contains(k.课程)))
      return false;
  return true;
}

// Every lesson of the class stands where the presets in force leave a
// lesson position: one put back where they leave none would go at the next
// open (an action whose images began after it changed the presets).
bool lessonsHavePositions(const ClassRecord& c) {
  for (qsizetype i = 0; i < c.课表.size(); ++i) {
    const CellRecord& k = c.课表[i];
    if (k.特殊 != 0 || k.课程.isEmpty()) continue;
    const QString preset = c.默认预设课表 == -1 ? k.预设 : M.预设课表.value(i);
    if (preset.isEmpty()) return false;
  }
  return true;
}

// Reads the names an image holds as the records they stood for are named
// now. A name of a record that is gone, or that was not there when the
// images were taken, stays as it is.
class Renamer {
 public:
  using Table = QHash<QString, quint64>;
  Renamer(const Table& teachers, const Table& rooms, const Table& groups)
      : teachers_{teachers, {}}, rooms_{rooms, {}}, groups_{groups, {}} {
    for (const TeacherRecord& t : M.Teachers) teachers_.now.insert(t.Serial.Value(), t.姓名);
    for (const RoomRecord& r : M.Rooms) rooms_.now.insert(r.Serial.Value(), r.名称);
    for (const GroupRecord& g : M.Groups) groups_.now.insert(g.Serial.Value(), g.名称);
  }

  ClassRecord operator()(const ClassRecord& image) const {
    ClassRecord c = ownCopy(image);
    for (CellRecord& k : c.课表) {
      k.课程 = groups_.name(k.课程);
      k.预设 = groups_.name(k.预设);
      k.教师 = teacherList(k.教师);
      k.教室 = rooms_.name(k.教室);
    }
    for (ClassSubjectRecord& s : c.科目) {
      s.名称 = groups_.name(s.名称);
      s.教师 = teacherList(s.教师);
      s.教室 = rooms_.name(s.教室);
    }
    return c;
  }

 private:
  struct Kind {
    const Table& was;
    QHash<quint64, QString> now;
    QString name(const QString& n) const {
      const auto serial = was.constFind(n);
      if (serial == was.cend()) return n;
      const auto named = now.constFind(serial.value());
      return named == now.cend() ? n : named.value();
    }
  };

  // A combined lesson names all its teachers in one text.
  QString teacherList(const QString& names) const {
    if (!names.contains(u' ')) return teachers_.name(names);
    QStringList list = names.split(u' ');
    for (QString& n : list) n = teachers_.name(n);
    return list.join(u' ');
  }

  Kind teachers_, rooms_, groups_;
};

// Three-way merge of one part of a record: `now` takes `want` where the
// action changed the part (`want` differs from `other`) and `now` still holds
// `other`; false where the part was changed since, even to `want`: going
// back the other way would then undo that change.
template <class T>
bool mergePart(T& now, const T& want, const T& other) {
  if (want == other) return true;
  if (!(now == other)) return false;
  now = want;
  return true;
}

// A list merged element by element while all three have one length, as a
// whole otherwise.
template <class T, class Part>
bool mergeList(QList<T>& now, const QList<T>& want, const QList<T>& other, Part part) {
  if (want == other) return true;
  if (want.size() != other.size() || now.size() != want.size()) return mergePart(now, want, other);
  for (qsizetype i = 0; i < now.size(); ++i)
    if (!part(now[i], want[i], other[i])) return false;
  return true;
}

template <class T>
bool mergeValues(QList<T>& now, const QList<T>& want, const QList<T>& other) {
  return mergeList(now, want, other, mergePart<T>);
}

// A requirement code: as a part, except that a code 9 brought into step
// with the locks since (a show or a save does it) may already hold `want`.
bool mergeCode(qint16& now, const qint16& want, const qint16& other) {
  const auto mustOrNone = [](qint16 c) { return c == 0 || c == 9; };
  if (now == want && now != other && mustOrNone(want) && mustOrNone(other)) return true;
  return mergePart(now, want, other);
}

// Only what the lesson operations write is merged: a subject's teacher and
// requirement codes, a class's cells, subjects and preset switch, a
// teacher's bookings. Names, hours, rooms of subjects, locks of classes and
// teachers and the like change by other edits alone and stay as they stand.
bool mergeSubject(ClassSubjectRecord& now, const ClassSubjectRecord& want,
                  const ClassSubjectRecord& other) {
  return mergePart(now.教师, want.教师, other.教师) &&
         mergeList(now.特殊, want.特殊, other.特殊, mergeCode);
}

const ClassSubjectRecord* subjectNamed(const QList<ClassSubjectRecord>& list, const QString& name) {
  for (const ClassSubjectRecord& s : list)
    if (s.名称 == name) return &s;
  return nullptr;
}

// A subject list the action changed in its subjects (one added, deleted or
// put in another's place) takes `want`'s subjects in its order: each that
// stands on both sides of the action as it is now, merged, so that edits
// made since to its hours or room stay; each on `want`'s side alone as
// `want` has it. Not when a subject came or went since, or one the action
// brought is changed since.
bool mergeSubjects(QList<ClassSubjectRecord>& now, const QList<ClassSubjectRecord>& want,
                   const QList<ClassSubjectRecord>& other) {
  bool sameSubjects = want.size() == other.size();
  for (qsizetype i = 0; sameSubjects && i < want.size(); ++i)
    sameSubjects = want[i].名称 == other[i].名称;
  if (sameSubjects) return mergeList(now, want, other, mergeSubject);
  QList<ClassSubjectRecord> merged;
  for (const ClassSubjectRecord& w : want) {
    const ClassSubjectRecord* o = subjectNamed(other, w.名称);
    const ClassSubjectRecord* n = subjectNamed(now, w.名称);
    if (o) {
      if (!n) return false;
      ClassSubjectRecord m = *n;
      if (!mergeSubject(m, w, *o)) return false;
      merged.append(m);
    } else {
      if (n) return false;
      merged.append(w);
    }
  }
  for (const ClassSubjectRecord& o : other)
    if (!subjectNamed(want, o.名称)) {
      const ClassSubjectRecord* n = subjectNamed(now, o.名称);
      if (!n || !(*n == o)) return false;
    }
  for (const ClassSubjectRecord& n : now)
    if (!subjectNamed(want, n.名称) && !subjectNamed(other, n.名称)) return false;
  now = merged;
  return true;
}

bool mergeClass(ClassRecord& now, const ClassRecord& want, const ClassRecord& other) {
  return mergeValues(now.课表, want.课表, other.课表) &&
         mergeSubjects(now.科目, want.科目, other.科目) &&
         mergePart(now.默认预设课表, want.默认预设课表, other.默认预设课表);
}

bool mergeTeacher(TeacherRecord& now, const TeacherRecord& want, const TeacherRecord& other) {
  return mergeValues(now.课表, want.课表, other.课表) &&
         mergeValues(now.大课, want.大课, other.大课);
}

// Each lesson the merge put back, or whose subject got another teacher,
// names its subject's teacher: an action undone from the middle of an
// operation may leave one that does not, which replay by name then mends.
bool lessonsNameTheirTeachers(const ClassRecord& merged, const ClassRecord& was) {
  QHash<QString, const ClassSubjectRecord*> subjects;
  for (const ClassSubjectRecord& s : merged.科目) subjects.insert(s.名称, &s);
  QSet<QString> handedOver;
  for (const ClassSubjectRecord& s : was.科目)
    if (const ClassSubjectRecord* m = subjects.value(s.名称); m && m->教师 != s.教师)
      handedOver.insert(s.名称);
  for (qsizetype i = 0; i < merged.课表.size(); ++i) {
    const CellRecord& k = merged.课表[i];
    if (k.特殊 != 0 || k.课程.isEmpty()) continue;
    if (!handedOver.contains(k.课程) && i < was.课表.size() && k == was.课表[i]) continue;
    const ClassSubjectRecord* s = subjects.value(k.课程);
    if (s && s->教师 != k.教师) return false;
  }
  return true;
}

// The teacher record that is the one imaged, wherever it stands now.
qint16 teacherOfSerial(qint16 at, quint64 serial) {
  if (const TeacherRecord* t = At(std::as_const(M.Teachers), at); t && t->Serial.Value() == serial)
    return at;
  for (qsizetype i = 0; i < M.Teachers.size(); ++i)
    if (std::as_const(M.Teachers)[i].Serial.Value() == serial) return qint16(i);
  return -1;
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
      TeacherNamesChanged();
      ClassNamesChanged();
      return false;
    }
  UI().RefreshTimetableViews();
  return true;
}

bool SkRecClass::restoreOne(const Images& images, int side) {
  const int other = 1 - side;
  const Renamer renamed(images.names.teachers, images.names.rooms, images.names.groups);
  for (const ClassImage& i : images.classes) {
    const ClassRecord* c = At(std::as_const(M.Classes), i.ban);
    if (!c || c->Serial.Value() != i.rec[0].Serial.Value()) return false;
    ClassRecord merged = ownCopy(*c);
    if (!mergeClass(merged, renamed(i.rec[side]), renamed(i.rec[other])) || !namesThere(merged) ||
        !lessonsHavePositions(merged) || !lessonsNameTheirTeachers(merged, *c))
      return false;
    M.Classes[i.ban] = merged;
  }
  for (const TeacherImage& i : images.teachers) {
    const qint16 t = teacherOfSerial(i.teacher, i.rec[0].Serial.Value());
    if (t < 0) {
      // A teacher deleted since is left out only when the action left him alone.
      if (i.rec[0] == i.rec[1]) continue;
      return false;
    }
    TeacherRecord merged = ownCopy(std::as_const(M.Teachers)[t]);
    if (!mergeTeacher(merged, i.rec[side], i.rec[other])) return false;
    M.Teachers[t] = merged;
  }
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
