#pragma once
// The records of the school: members in their stored order and widths.
// Integers are 16-bit, flags hold -1 (true) or 0 (false). Every record copies
// deeply (QList and QString are values).

#include <QList>
#include <QSharedData>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>

namespace zu {

// Who a record is while the program runs: every record made or read gets
// its own, copies keep it, none is handed on, none is written to a file. It
// is no part of the record's values: records compare equal whatever theirs.
class RecordSerial {
 public:
  RecordSerial() : value_(next()) {}
  quint64 Value() const { return value_; }
  // The record now stands for another one.
  void Renew() { value_ = next(); }
  friend bool operator==(const RecordSerial&, const RecordSerial&) { return true; }

 private:
  static quint64 next() {
    static std::atomic<quint64> last{0};
    return ++last;
  }
  quint64 value_;
};

// Mark left on a cell by a batch command while it runs. Almost every cell
// has none: an empty mark holds no block and is one pointer wide; a set one
// is shared by its copies. Marks compare by their two texts.
class BatchMark {
 public:
  BatchMark() = default;
  BatchMark(const QString& target, const QString& operation) {
    if (!target.isEmpty() || !operation.isEmpty()) d_ = new Data(target, operation);
  }
  // The teacher or subject the command names.
  const QString& BatchTarget() const { return d_ ? d_->target : none_; }
  // The command's operation word.
  const QString& BatchOperation() const { return d_ ? d_->operation : none_; }
  bool IsEmpty() const { return !d_; }
  // The block that holds the texts, and its size; null for an empty mark.
  const void* Block() const { return d_.data(); }
  static constexpr size_t kBlockSize = 2 * sizeof(QString) + sizeof(void*);

  friend bool operator==(const BatchMark& a, const BatchMark& b) {
    return a.d_ == b.d_ ||
           (a.d_ && b.d_ && a.d_->target == b.d_->target && a.d_->operation == b.d_->operation);
  }

 private:
  struct Data : QSharedData {
    Data(const QString& t, const QString& o) : target(t), operation(o) {}
    QString target;
    QString operation;
  };
  static_assert(sizeof(Data) == kBlockSize);
  static inline const QString none_;
  QExplicitlySharedDataPointer<const Data> d_;
};

// Records are indexed in 16 bits: no list of the school holds more.
constexpr qsizetype kMaxRecords = 32767;

// One cell (one week copy of one slot) of a class timetable. It has no
// spare text member: one would take part in nothing, and every pass over the
// school's cells would read past it. 锁定 is a flag (-1 or 0) and
// TempLockLevel is never read from a file, the program writing no level
// above 5: a byte holds each.
struct CellRecord {
  QString 课程;     // subject placed; "" = no lesson
  QString 预设;     // own preset: "", "自动" or a subject name
  QString 教师;     // teacher; a combined lesson joins its teachers with " "
  QString 教室;     // room; "" = the class's own
  qint16 连堂 = 0;  // 0 none, 1 first, 2 second period of a double lesson
  qint16 OwnerClass = 0;
  qint16 特殊 = 0;  // 1 = taken by a combined-class course
  qint8 锁定 = 0;
  qint8 TempLockLevel = 0;
  ::zu::BatchMark BatchMark;

  friend bool operator==(const CellRecord&, const CellRecord&) = default;
};
// Two million of them make the largest school a file holds.
static_assert(sizeof(CellRecord) <= 112);

// Settings of one class subject (or template) for one lesson type.
struct LessonTypeSettings {
  qint16 课时 = 0;  // lessons per cycle
  qint16 折算 = 0;  // workload weighting, percent
  qint16 连堂 = 0;  // double lessons
  qint16 日最大课时 = 0;
  qint16 间隔天数 = 0;
  qint16 上午最大课时数 = 0;
  qint16 下午最大课时数 = 0;
  QString 分组;
  QString 课时分布;
  qint16 尽量排 = 0;

  friend bool operator==(const LessonTypeSettings&, const LessonTypeSettings&) = default;
};

// A subject taught in a class; also the template of a subject group.
struct ClassSubjectRecord {
  QString 名称;
  QString 教师;
  QString 教室;
  QList<qint16> 特殊;                      // requirement code per slot
  QList<LessonTypeSettings> TypeSettings;  // one per lesson type
  QString GroupList;
  QString DayPattern;
  qint16 主科 = 0;  // index into 科目性质

  friend bool operator==(const ClassSubjectRecord&, const ClassSubjectRecord&) = default;
};

struct ClassRecord {
  QString 班名;
  QString 年级名;
  QString 班名简;
  QString 年级名简;
  QList<CellRecord> 课表;  // one per cell index
  QList<ClassSubjectRecord> 科目;
  QString 班主任;
  qint16 默认预设课表 = 0;  // -1: the class's own presets are in force
  qint16 锁定 = 0;
  qint16 ID = 0;
  RecordSerial Serial{};

  QString Key() const { return 年级名 + 班名; }

  friend bool operator==(const ClassRecord&, const ClassRecord&) = default;
};

struct GroupRecord {
  QString 名称;
  QString 组长;
  QString 拼音码;
  qint16 是否科目 = 0;  // -1: a subject; 0: a teaching group
  QString 特殊情况;     // per-slot arrangement, "|"-joined
  ClassSubjectRecord Template;
  qint16 SpareValue = 0;
  RecordSerial Serial{};

  friend bool operator==(const GroupRecord&, const GroupRecord&) = default;
};

struct TeacherRecord {
  QString 姓名;
  QString 拼音码;
  qint16 性别 = 0;     // 0 not given, 1 男, 2 女
  QList<qint16> 课表;  // class index per cell, -1 free (course index where 大课 is 1)
  QList<qint16> 大课;  // 1: 课表 holds a combined-course index
  QString 特殊情况;
  QString 所属组;
  qint16 锁定 = 0;
  qint16 ID = 0;
  RecordSerial Serial{};

  friend bool operator==(const TeacherRecord&, const TeacherRecord&) = default;
};

struct RoomRecord {
  QString 名称;
  QString 拼音码;
  QString 特殊情况;
  qint16 班数 = 0;  // classes at once; 0 = unlimited
  RecordSerial Serial{};

  friend bool operator==(const RoomRecord&, const RoomRecord&) = default;
};

struct GradeRecord {
  QString 名称;
  QString 简称;
  qint16 ID = 0;
  RecordSerial Serial{};

  friend bool operator==(const GradeRecord&, const GradeRecord&) = default;
};

struct PeriodRecord {
  QString 名称;
  qint16 连堂 = 0;      // section flag
  qint16 性质 = 0;      // default lesson type
  qint16 类型 = 0;      // 0 morning, 1 afternoon
  qint32 上课时间 = 0;  // minutes after midnight
  qint32 下课时间 = 0;

  friend bool operator==(const PeriodRecord&, const PeriodRecord&) = default;
};

// A combined-class course, taught to several classes together.
struct SpecialCourseRecord {
  QStringList 教师;
  QStringList 班级;  // class keys
  QString 课程;
  qint16 周 = 0;       // week of the cycle; -1 = every week
  QList<qint16> 课表;  // per slot: 1 = held there
  RecordSerial Serial{};

  friend bool operator==(const SpecialCourseRecord&, const SpecialCourseRecord&) = default;
};

// The five limit tables, indexed by lessons per week 0..40.
struct LimitTables {
  static constexpr int kSize = 41;
  std::array<qint16, kSize> 日{};
  std::array<qint16, kSize> 上午{};
  std::array<qint16, kSize> 下午{};
  std::array<qint16, kSize> 连堂{};
  std::array<qint16, kSize> 间隔{};

  friend bool operator==(const LimitTables&, const LimitTables&) = default;
};

}  // namespace zu
