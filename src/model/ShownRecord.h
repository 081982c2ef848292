#pragma once
// What a view or dialog shows, kept by identity rather than by its place in
// a list, and the notice that the lists were renumbered. Views that hold an
// index follow the notice: they find their record again and redraw, or show
// nothing when it is gone.

#include <QString>
#include <functional>

class QObject;

namespace zu {

// Course: a combined-class course, named by its subject.
enum class RecordKind { Class, Teacher, Grade, Room, Group, Course };

class ShownRecord {
 public:
  ShownRecord() = default;
  // The record at `index` of the kind's list; an index outside the list or
  // a record without a name is none.
  ShownRecord(RecordKind kind, qint16 index);
  // What a view of one class, or of one teacher when `tea` >= 0, shows.
  static ShownRecord ClassOrTeacher(qint16 ban, qint16 tea);
  // Follows such a view's record: the teacher to its new place, else the
  // class; both -1 when it is gone.
  void Follow(qint16& ban, qint16& tea);

  RecordKind Kind() const { return kind_; }
  bool IsNone() const { return name_.isEmpty(); }
  // The place it was last found at (-1 for none).
  qint16 Index() const { return index_; }
  // The name (a class's key) it had when last found.
  const QString& Name() const { return name_; }

  // Where the record is now, found by its serial whatever it is called now,
  // remembered for the next time; -1 when it is gone (a serial is never
  // handed to another record, not across a new or opened school either).
  qint16 Find();

  // The record at `index` is this one.
  bool Is(qint16 index) const;

 private:
  RecordKind kind_ = RecordKind::Class;
  qint16 index_ = -1;
  quint64 serial_ = 0;
  QString name_;
};

// Where the record of that serial stands now; -1 when none has it.
qint16 IndexOfSerial(RecordKind kind, quint64 serial);

// Every record of the school stands for a new one: a whole school was read
// into the lists.
void RenewRecordSerials();

// A window that shows records by their index: listed from its construction
// to its destruction, told when the indexes may have changed.
class RenumberFollower {
 public:
  RenumberFollower();
  virtual ~RenumberFollower();
  RenumberFollower(const RenumberFollower&) = delete;
  RenumberFollower& operator=(const RenumberFollower&) = delete;

  // Records were moved, removed or replaced: find what is shown again and
  // redraw, or show nothing.
  virtual void RecordsRenumbered() = 0;
};

// For a modeless dialog's RecordsRenumbered: where `shown` stands now. When
// it is gone, `gone` runs once the change that removed it is over (from the
// event loop), while `window` lives and `shown` is still gone, to say so
// and show another record: nothing is stored on a record not shown.
qint16 FollowShown(QObject* window, ShownRecord& shown, std::function<void()> gone);

// Tells every follower, at once or, inside a RenumberBatch, once when the
// outermost batch ends. A follower removed by another's redraw is skipped.
void NoticeRenumbered();

// Holds the notices of several changes back to one.
class RenumberBatch {
 public:
  RenumberBatch();
  ~RenumberBatch();
  RenumberBatch(const RenumberBatch&) = delete;
  RenumberBatch& operator=(const RenumberBatch&) = delete;
};

}  // namespace zu
