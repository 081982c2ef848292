/*
 * Finds shown records again after the school's lists change. A ShownRecord keeps a serial, with
 * the last index as a first guess and the name as a sign that it holds something. Code that moves
 * or removes records calls NoticeRenumbered, which a RenumberBatch may delay; each follower then
 * looks up its records again. The three switch helpers give all record kinds one access path, and
 * callers check the index before asking for a name or serial.
 */
#include "model/ShownRecord.h"

#include <QList>
#include <QMetaObject>
#include <QObject>

#include "model/Lookups.h"
#include "model/School.h"

namespace zu {
namespace {

qsizetype countOf(RecordKind kind) {
  switch (kind) {
    case RecordKind::Class:
      return M.Classes.size();
    case RecordKind::Teacher:
      return M.Teachers.size();
    case RecordKind::Grade:
      return M.Grades.size();
    case RecordKind::Room:
      return M.Rooms.size();
    case RecordKind::Group:
      return M.Groups.size();
    case RecordKind::Course:
      return M.SpecialCourses.size();
  }
  return 0;
}

QString nameAt(RecordKind kind, qsizetype i) {
  switch (kind) {
    case RecordKind::Class:
      // A class without 班名 counts as nameless even when its 年级名 is set, since Key() alone would
      // still return the grade.
      return M.Classes[i].班名.isEmpty() ? QString() : M.Classes[i].Key();
    case RecordKind::Teacher:
      return M.Teachers[i].姓名;
    case RecordKind::Grade:
      return M.Grades[i].名称;
    case RecordKind::Room:
      return M.Rooms[i].名称;
    case RecordKind::Group:
      return M.Groups[i].名称;
    case RecordKind::Course:
      return M.SpecialCourses[i].课程;
  }
  return QString();
}

quint64 serialAt(RecordKind kind, qsizetype i) {
  switch (kind) {
    case RecordKind::Class:
      return M.Classes[i].Serial.Value();
    case RecordKind::Teacher:
      return M.Teachers[i].Serial.Value();
    case RecordKind::Grade:
      return M.Grades[i].Serial.Value();
    case RecordKind::Room:
      return M.Rooms[i].Serial.Value();
    case RecordKind::Group:
      return M.Groups[i].Serial.Value();
    case RecordKind::Course:
      return M.SpecialCourses[i].Serial.Value();
  }
  return 0;
}

QList<RenumberFollower*>& followers() {
  static QList<RenumberFollower*> list;
  return list;
}

int g_batchDepth = 0;
bool g_pending = false;

}  // namespace

ShownRecord::ShownRecord(RecordKind kind, qint16 index) : kind_(kind) {
  if (index < 0 || index >= countOf(kind)) return;
  name_ = nameAt(kind, index);
  if (name_.isEmpty()) return;
  index_ = index;
  serial_ = serialAt(kind, index);
}

ShownRecord ShownRecord::ClassOrTeacher(qint16 ban, qint16 tea) {
  return tea < 0 ? ShownRecord(RecordKind::Class, ban) : ShownRecord(RecordKind::Teacher, tea);
}

void ShownRecord::Follow(qint16& ban, qint16& tea) {
  const qint16 now = Find();
  if (tea >= 0 && now >= 0) {
    tea = now;
  } else {
    // A lost teacher leaves now at -1, so ban becomes -1 too and the view does not fall back to a
    // class.
    tea = -1;
    ban = now;
  }
}

// The serial alone is not enough: deleting the only teacher blanks its record in place and keeps
// the serial, so an empty name also counts as gone.
bool ShownRecord::Is(qint16 index) const {
  return !name_.isEmpty() && index >= 0 && index < countOf(kind_) &&
         serialAt(kind_, index) == serial_ && !nameAt(kind_, index).isEmpty();
}

qint16 ShownRecord::Find() {
  if (name_.isEmpty()) return index_ = -1;
  if (Is(index_)) {
    name_ = nameAt(kind_, index_);
    return index_;
  }
  // A failed search leaves name_ and serial_ as they were, so a later call finds the record if it
  // is put back with its serial.
  index_ = IndexOfSerial(kind_, serial_);
  if (index_ >= 0 && nameAt(kind_, index_).isEmpty()) index_ = -1;
  if (index_ >= 0) name_ = nameAt(kind_, index_);
  return index_;
}

qint16 IndexOfSerial(RecordKind kind, quint64 serial) {
  if (serial == 0) return -1;
  for (qsizetype i = 0; i < countOf(kind); ++i)
    if (serialAt(kind, i) == serial) return qint16(i);
  return -1;
}

qint16 FollowShown(QObject* window, ShownRecord& shown, std::function<void()> gone) {
  if (shown.IsNone()) return -1;
  const qint16 now = shown.Find();
  if (now < 0)
    QMetaObject::invokeMethod(
        window,
        [&shown, gone = std::move(gone)] {
          // Several notices may queue several calls; once the first has shown another record, the
          // rest do nothing. `shown` is held by reference and must live as long as `window`.
          if (!shown.IsNone() && shown.Find() < 0) gone();
        },
        Qt::QueuedConnection);
  return now;
}

RenumberFollower::RenumberFollower() { followers().append(this); }

RenumberFollower::~RenumberFollower() { followers().removeOne(this); }

void NoticeRenumbered() {
  if (g_batchDepth > 0) {
    g_pending = true;
    return;
  }
  // The loop runs over a copy because a redraw may create or destroy followers; the live list is
  // checked before each pointer is used.
  const QList<RenumberFollower*> now = followers();
  for (RenumberFollower* f : now)
    if (followers().contains(f)) f->RecordsRenumbered();
}

RenumberBatch::RenumberBatch() { ++g_batchDepth; }

RenumberBatch::~RenumberBatch() {
  // With two nested batches the inner end brings the depth from 2 to 1 and leaves g_pending set
  // for the outer one.
  if (--g_batchDepth > 0 || !g_pending) return;
  g_pending = false;
  NoticeRenumbered();
}

void RenewRecordSerials() {
  for (ClassRecord& r : M.Classes) r.Serial.Renew();
  for (TeacherRecord& r : M.Teachers) r.Serial.Renew();
  for (GradeRecord& r : M.Grades) r.Serial.Renew();
  for (RoomRecord& r : M.Rooms) r.Serial.Renew();
  for (GroupRecord& r : M.Groups) r.Serial.Renew();
  for (SpecialCourseRecord& r : M.SpecialCourses) r.Serial.Renew();
  // The undo log's name tables hold serials.
  TeacherNamesChanged();
  PlaceNamesChanged();
}

}  // namespace zu
