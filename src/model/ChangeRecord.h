#pragma once
// The undo and redo log of timetable cell changes. A user action is the run
// of entries from one with step 0 to the next: whoever starts an action sets
// DqPoint to 0, and every recorded change takes the next step number.

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include "model/Records.h"

namespace zu {

struct ChangeEntry {
  qint32 DqPoint = 0;  // step within its user action
  qint16 Ban = 0;      // class index
  qint16 njs = 0;      // cell index
  QString KmC;         // course after the change
  QString oldKmC;      // course before the change
};

// The lesson operation that undo and redo go through (PlaceLesson of the
// rules); installed by them, since the rules build on this library.
using PlaceLessonFn = qint16 (*)(qint16 ban, qint16 cell, qint16 km, qint16 lock, qint16 noRecord,
                                 qint16& waive);
void SetPlaceLessonForUndo(PlaceLessonFn fn);

class SkRecClass : public QObject {
  Q_OBJECT
 public:
  SkRecClass() = default;

  // Step of the entry at the position (-1 at the start marker).
  qint32 DqPoint() const;
  // The step the next recorded change gets.
  void SetDqPoint(qint32 step);
  void OpenRec() { isOpen_ = 1; }
  void CloseRec();
  void Clear();
  qint32 Count() const { return qint32(entries_.size()) - (entries_.isEmpty() ? 0 : 1); }
  QString ReadRecTxt(qint16 DPoint) const;
  void MovePre(qint16 DPoint);
  void MoveNext(qint16 DPoint);
  void Add(qint16 Ban, qint16 njs, const QString& KmC, const QString& oldKmC);

  qint32 POINT() const { return point_; }
  void SetPOINT(qint32 p) { point_ = p; }
  qint16 REC() const { return rec_; }
  void SetREC(qint16 r) { rec_ = r; }
  bool IsOpen() const { return isOpen_ != 0; }
  // The entry at the position (the start marker at 0).
  const ChangeEntry& Current() const;
  // Entry i, 1..Count.
  const ChangeEntry& Entry(qint32 i) const { return entries_[i]; }

  // Exact images of the records an action changes, so that undo gives back
  // what stood before it (marks, locks, codes and bookings too) and redo
  // what stood after it. The lesson operations call KeepClass before they
  // write a class's timetable, courses, preset switch or lock, KeepTeacher
  // before they write a teacher's occupancy, and Seal when a change is
  // complete. Edits made since that the record does not hold stay; an
  // action where one of them changed the very part it changed is undone by
  // course names instead.
  void KeepClass(qint16 ban);
  void KeepTeacher(qint16 teacher);
  // `dropEmpty`: the writes since the action began recorded nothing and
  // nothing may record them later, so they belong to no action.
  void Seal(bool dropEmpty);

 signals:
  // The position after the change; undo is possible while it is above 0,
  // redo while it is below Count().
  void ValueChange(qint32 Value);

 private:
  struct ClassImage {
    qint16 ban;
    ClassRecord rec[2];  // before, after
  };
  struct TeacherImage {
    qint16 teacher;
    TeacherRecord rec[2];
  };
  // Which record each teacher, room and group name stood for when the
  // images were taken, so that names changed since are read as they are now.
  struct Names {
    QHash<QString, quint64> teachers, rooms, groups;
  };
  // The images of the entries first..last (-1 while none is recorded).
  struct Images {
    qint32 first = -1, last = -1;
    QList<ClassImage> classes;
    QList<TeacherImage> teachers;
    Names names;
  };

  void empty();
  bool capturing() const { return isOpen_ != 0 && rec_ != 0 && !replaying_; }
  Images& openImages();
  void closeImages();
  // Entries lo..hi put back from their images (side 0 before, 1 after):
  // each part of a record the action changed (a cell, a field of a class
  // subject, a teacher's booking of a cell, ...) takes the side's value
  // where it still holds the other side's, and parts the action left alone
  // keep what they hold now. They are not put back when a part changed
  // since, or a teacher, room or group the side names is gone. An action that
  // changes went on joining after an undo or redo has images one after
  // another: undo takes them newest first, redo oldest first.
  bool restoreImages(qint32 lo, qint32 hi, int side);
  // One run of images put back, when it fits the school as it stands.
  bool restoreOne(const Images& images, int side);
  static Names namesNow();
  // Entries lo..hi replayed by course names: the records as they stood
  // before and after become their images in place of those that did not
  // fit, so that going the other way and back again is exact.
  void imageReplay(qint32 lo, qint32 hi, const QList<ClassRecord>& classesBefore,
                   const QList<ClassRecord>& classesAfter,
                   const QList<TeacherRecord>& teachersBefore,
                   const QList<TeacherRecord>& teachersAfter);

  QList<Images> images_;
  bool imagesOpen_ = false;
  bool replaying_ = false;
  QList<ChangeEntry> entries_;
  qint32 point_ = 0;
  qint32 nextStep_ = 0;
  qint16 rec_ = 0;
  qint16 isOpen_ = 0;
};

// The one change record of the process, created at first use.
SkRecClass& ChangeRecord();

}  // namespace zu
