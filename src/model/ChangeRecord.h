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

  // A user action runs from BeginAction to the matching EndAction; calls
  // nest, and the outermost pair is the action. Its first recorded change
  // takes step 0. Exact images of the records it changes are kept from its
  // first write to its end, and never longer, so that undo gives back what
  // stood before it (marks, locks, codes and bookings too) and redo what
  // stood after it: ClassForChange and SetOccupancy call KeepClass and
  // KeepTeacher before they write. An action that changed what images hold
  // (a cell, its lock included, the courses, their teachers and codes, a
  // class's preset switch, a teacher's bookings) but recorded nothing
  // empties the log as it ends. A write made outside an action is imaged by none; an action where
  // such a write changed the very part it changed is undone by course names
  // instead.
  void BeginAction();
  void EndAction();
  void KeepClass(qint16 ban);
  void KeepTeacher(qint16 teacher);
  // How often a name table was read whole, not brought up to date.
  qint64 NamesBuilt() const { return namesBuilt_; }
  // How many records the name tables looked at to tell they stand as read.
  qint64 NamesChecked() const { return namesChecked_; }
  // How many class and teacher records were copied into images.
  qint64 ImagesKept() const { return imagesKept_; }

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
  bool capturing() const { return depth_ > 0 && isOpen_ != 0 && rec_ != 0 && !replaying_; }
  Images& openImages();
  // The images of the action take the records as they stand now; images
  // without an entry go.
  void sealImages();
  // A record of the images has its lessons changed now.
  static bool changedSince(const Images& images);
  void closeImages();
  // Entries lo..hi put back from their images (side 0 before, 1 after):
  // each part of a record the action changed (a cell, a field of a class
  // subject, a teacher's booking of a cell, ...) takes the side's value
  // where it still holds the other side's, and parts the action left alone
  // keep what they hold now. They are not put back when a part changed
  // since, or a teacher, room or group the side names is gone. Entries
  // imaged in several runs (an undo or redo replayed by names images its
  // own) are put back run by run: undo newest first, redo oldest first.
  bool restoreImages(qint32 lo, qint32 hi, int side);
  // One run of images put back, when it fits the school as it stands.
  bool restoreOne(const Images& images, int side);
  // The names as they stand now, brought up to date from those given
  // last time: a table whose names and records stand as they did, grown or
  // not, is not built again.
  Names namesNow();
  // Entries lo..hi replayed by course names: the records as they stood
  // before and after become their images in place of those that did not
  // fit, so that going the other way and back again is exact.
  void imageReplay(qint32 lo, qint32 hi, const QList<ClassRecord>& classesBefore,
                   const QList<ClassRecord>& classesAfter,
                   const QList<TeacherRecord>& teachersBefore,
                   const QList<TeacherRecord>& teachersAfter);

  // Each name table as namesNow last read it: every name is pinned (a copy
  // holds its buffer alive), so a name written since has another buffer.
  struct NamesRead {
    QList<QString> pinned;
    QList<quint64> serials;
    const void* data = nullptr;  // the list's buffer
    quint64 revision = 0;        // NamesRevision() when read
  };
  Names names_;
  NamesRead teachersRead_, roomsRead_, groupsRead_;
  qint64 namesBuilt_ = 0;
  qint64 namesChecked_ = 0;
  qint64 imagesKept_ = 0;

  QList<Images> images_;
  bool imagesOpen_ = false;
  bool replaying_ = false;
  int depth_ = 0;
  // The action has recorded nothing yet: its first change takes step 0.
  bool beginPending_ = false;
  QList<ChangeEntry> entries_;
  qint32 point_ = 0;
  qint32 nextStep_ = 0;
  qint16 rec_ = 0;
  qint16 isOpen_ = 0;
};

// The one change record of the process, created at first use.
SkRecClass& ChangeRecord();

// One user action for as long as it lives (see BeginAction); the command
// that makes the action holds it, and so does every operation that writes
// the school, so that a write made alone is an action of its own.
class UserAction {
 public:
  UserAction() { ChangeRecord().BeginAction(); }
  ~UserAction() { ChangeRecord().EndAction(); }
  UserAction(const UserAction&) = delete;
  UserAction& operator=(const UserAction&) = delete;
};

}  // namespace zu
