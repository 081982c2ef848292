#pragma once
// The one school in memory: its settings, its entity lists and the run-time
// state that belongs to no file. Every subsystem reads and writes `M`
// directly; structural changes go through the operations.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "model/Records.h"

namespace zu {

// The settings of the open timetable (the file's 系统 section).
struct SchoolSettings {
  QString 学校名;
  QString 课表名;
  QString 密码;            // the file password (hashed only in the file); never logged or shown
  QStringList 所有课性质;  // lesson types; entry 0 is "正课"
  QStringList 课时名;      // "上午课", "下午课"
  QStringList 科目性质;    // "待定", "主科", "副科"
  qint16 课表简化 = 0;
  qint16 日课时 = 0;     // periods per day (P)
  QStringList 日期名称;  // day names, at least one per day
  qint16 周数 = 0;       // weeks per cycle (W), 1..4
  qint16 上课天数 = 0;   // days per week (D)
  qint16 极简 = 0;
  qint16 有效天数 = 0;
  qint16 正课节数 = 0;
  qint16 学校ID = 0;
  // Teacher day limits: max/min per day, max/min regular per day, max/min
  // regular mornings, max/min regular afternoons; 0 = no limit.
  std::array<qint16, 8> 极限参数{};
  QString 排课选项;  // "0"/"1" entries joined by "|"
  qint16 排课方式 = 0;
  qint16 自动帮助 = 0;
  QString 打印选项;
  QString 课表页眉;
  QString 课表页脚;
  qint16 每排课表 = 0;
  qint16 最值全部计算 = 0;
  qint16 开启ID = 0;
  QString 批量命令;
  LimitTables 最值;
  QStringList 预设课表;  // school-wide preset per cell
  QList<qint16> 课性质;  // lesson type per cell
};

// A rows × columns grid of texts, indexed (row, column).
class StringGrid {
 public:
  StringGrid() { Resize(1, 1); }
  void Resize(int rows, int columns) {
    rows_ = rows < 0 ? 0 : rows;
    columns_ = columns < 0 ? 0 : columns;
    cells_ = QStringList(qsizetype(rows_) * columns_);
  }
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  QString& operator()(int row, int column) { return cells_[qsizetype(row) * columns_ + column]; }
  const QString& operator()(int row, int column) const {
    return cells_[qsizetype(row) * columns_ + column];
  }

 private:
  int rows_ = 0, columns_ = 0;
  QStringList cells_;
};

// Attempts of the chain exchange per class cell.
struct SwapAttempt {
  qint16 Ban = 0, Cell = 0, Attempts = 0;
};

struct School : SchoolSettings {
  QList<ClassRecord> Classes;
  QList<TeacherRecord> Teachers;
  QList<GroupRecord> Groups;
  QList<RoomRecord> Rooms;
  QList<GradeRecord> Grades;
  QList<PeriodRecord> Periods;
  QList<SpecialCourseRecord> SpecialCourses;
  QList<ClassRecord> ClassSnapshot;
  QList<TeacherRecord> TeacherSnapshot;

  std::array<qint16, 41> SchedulingOptions{};

  // Run-time state, not saved.
  qint16 LastSlot = 0;  // 上课天数 × 日课时 − 1
  qint16 LastCell = 0;  // 上课天数 × 日课时 × 周数 − 1
  StringGrid GridBuffer;
  QString VerdictText;
  qint16 EnforceWeeklyCounts = 0;
  qint16 RunLockLevel = 0;
  QList<SwapAttempt> SwapAttempts;
  qint16 SelectedSlot = 0;
  qint16 InterfaceMode = 0;
  QString CurrentFile;
  QString DataFolder;
  QString VersionText;
  qint16 FlatCellPaint = 0;
};

// The school of this process.
extern School M;

// Empties the school: one empty record in every list, five days with seven
// day names, no periods, one week, both bounds -1, the change record emptied,
// the tree rebuilt. Lesson types, per-cell arrays and text settings stay.
void ResetModel();

// Every whole reload of the school (reset, new school, wizard, either kind of
// timetable file, settings import) ends here: the undo log names classes and
// cells of the school that was there before, so it starts afresh.
void SchoolReplaced();
// Which school the model holds: a new value after every SchoolReplaced(),
// never handed to another school while the program runs.
quint64 SchoolSerial();

// Checked access: nullptr for an index outside the list.
template <class T>
T* At(QList<T>& list, qsizetype i) {
  return i >= 0 && i < list.size() ? &list[i] : nullptr;
}
template <class T>
const T* At(const QList<T>& list, qsizetype i) {
  return i >= 0 && i < list.size() ? &list[i] : nullptr;
}

// Upper bound of a list (size − 1), as a 16-bit value.
template <class T>
qint16 UBound(const QList<T>& list) {
  return qint16(list.size() - 1);
}

}  // namespace zu
