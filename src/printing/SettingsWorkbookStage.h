#pragma once
// The settings workbook as read, before it touches the school: every cell
// the import uses, checked for sizes and numbers.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/Workbook.h"

namespace zu::settings {

inline const QString kMarker = QStringLiteral("课表配置文件");
inline const QString kSheet = QStringLiteral("系统设置");
inline const QString kWeekSheet = QStringLiteral("作息时间");
inline const QString kTaskSheet = QStringLiteral("课程任务");

// Codes shown after "导入文件有错，请核对！".
enum ErrorCode { kOverflow = 6, kTooLarge = 7, kBadShape = 9, kNotNumber = 13 };

// A cell read as a 16-bit number: empty reads 0, halves go to even.
enum class NumberKind { Ok, NotNumber, Overflow };
struct Number {
  NumberKind kind = NumberKind::Ok;
  qint16 value = 0;
};
Number ReadNumber(const platform::CellValue& v);

struct TaskRow {
  QString teacher, grade, cls, subject, room;
  QList<std::optional<qint16>> hours;  // per lesson type; none: not a number
};

struct Stage {
  bool v3 = false;
  // V3.0
  bool teacherTable = false;
  qint16 days = 5, morning = 0, afternoon = 0;
  QStringList headings;     // row 7 by column (index 0 = A), trimmed
  QList<QStringList> rows;  // rows 8 on, trimmed texts by column
  // V2.0
  QString school, title;
  QStringList types;
  qint16 weeks = 1;
  QStringList dayNames;          // by day, column A of the day rows
  QStringList periodNames;       // by period
  QStringList periodTypes;       // default lesson type name by period
  QList<QStringList> presets;    // [day][period]
  QList<QStringList> cellTypes;  // [day][period]
  QList<TaskRow> tasks;
};

// Reads the workbook whose sheet "系统设置" holds the marker and version;
// nullopt with a code, and for some codes a reason, when it is not sound.
std::optional<Stage> ReadStage(const platform::Workbook& book, bool v3, int* code,
                               QString* reason = nullptr);

// A cell whose text the add operations would refuse as a name: left out of
// the school, and named to the user at the end.
struct Refusal {
  QString sheet;
  int row = 0, column = 0;
  QString text;
};

// Replaces the school by the staged one through the operations; gives the
// refused cells in the order met.
QList<Refusal> ApplyStage(const Stage& s);

// One message naming every refused cell (a long list is cut short).
QString RefusalMessage(const QList<Refusal>& refused);

// A heading's group: the name and whether it is a subject.
struct GroupHeading {
  QString name;
  bool subject = true;
};
GroupHeading HeadingGroup(const QString& heading);

// The name of day d (from 0) where the workbook has none to give.
QString BlankDayName(int d);

// The class a teacher-and-hours label names: grade and class name.
QStringList ClassOfLabel(const QString& label);

void Progress(const QString& text);

}  // namespace zu::settings
