// Reading the settings workbook into a stage, and rebuilding the school from
// the stage through the add operations.

#include <QHash>
#include <QSet>
#include <cmath>
#include <optional>
#include <vector>

#include "model/ChangeRecord.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/ClassSubjects.h"
#include "operations/DefaultSchool.h"
#include "operations/GradesClasses.h"
#include "operations/LimitTables.h"
#include "operations/ModelCheck.h"
#include "operations/OperationHelpers.h"
#include "operations/RoomsGroups.h"
#include "platform/TextConv.h"
#include "printing/SettingsWorkbookStage.h"

namespace zu::settings {
namespace {

using platform::CellValue;
using platform::Worksheet;

// The highest qint16: setShape keeps the last slot and the last cell in that type.
constexpr int kMaxCells = 32767;

// Thrown by the readers below and caught in ReadStage, which turns it into an error code and a
// reason. It must not be thrown once ApplyStage runs, as nothing catches it there.
struct Bad {
  explicit Bad(int c, const QString& why = QString()) : code(c), reason(why) {}
  int code;
  QString reason;
};

// The last used row and column, counted from A1 over the
// cells that hold values: formats alone do not count. The block read, of at
// least `columnsRead` columns, must be small enough to read cell by cell.
struct Extent {
  int rows = 0, columns = 0;
};
Extent extent(const Worksheet& ws, int columnsRead = 0) {
  const platform::CellRange v = ws.ValueArea();
  // The default range alone does not prove the sheet empty, so A1 is looked at as well.
  if (v == platform::CellRange{} && ws.ValueAt(1, 1).IsEmpty()) return {};
  const Extent e{v.row2, v.col2};
  QString why;
  // `columnsRead` widens the check for a caller that reads a fixed number of columns, even where
  // fewer hold values.
  if (!platform::BlockFits(ws, {1, 1, e.rows, qMax(e.columns, columnsRead)}, &why))
    throw Bad{kTooLarge, why};
  return e;
}

QString text(const Worksheet& ws, int r, int c) { return ws.ValueAt(r, c).ToText(); }
QString trimmed(const Worksheet& ws, int r, int c) { return conv::Trim(text(ws, r, c)); }

// A count cell; `fallback` for a text that is no number.
qint16 count(const Worksheet& ws, int r, int c, qint16 fallback = 0) {
  // The fallback does not stand in for a number that is too large: that stops the whole read.
  const Number n = ReadNumber(ws.ValueAt(r, c));
  if (n.kind == NumberKind::Overflow) throw Bad{kOverflow};
  return n.kind == NumberKind::NotNumber ? fallback : n.value;
}

// The lessons of a grade row: "0" & v must read wholly as a number.
qint16 gradeLessons(const QString& v) {
  // The leading "0" lets an empty cell count as 0 and leaves "12" at 12 ("012"), while "-3"
  // becomes "0-3" and is refused.
  const auto n = conv::ToInt16(QStringLiteral("0") + v);
  if (!n) throw Bad{kNotNumber};
  return *n;
}

// The qint64 parameters keep the product from overflowing before it is compared: two qint16 period
// counts may add up to 65534, and 32767 days of them over 4 weeks make about 8.6 billion. Five
// days of 7 periods in one week give 35 and pass.
void checkShape(qint64 days, qint64 periods, qint64 weeks) {
  if (days < 1 || periods < 1 || weeks < 1 || weeks > 4 || days * periods * weeks > kMaxCells)
    throw Bad{kBadShape};
}

// The number 2 in E1 chooses the table with a teacher and an hours column per subject; otherwise
// each subject has one column. Row 7 holds the headings and the data start at row 8. Stage lists
// count from 0, so sheet column c is found at c - 1.
void readV3(const Worksheet& ws, Stage& s) {
  s.teacherTable = count(ws, 1, 5) == 2;
  s.days = count(ws, 3, 2, 5);
  s.morning = count(ws, 4, 2);
  s.afternoon = count(ws, 5, 2);
  if (s.morning < 0 || s.afternoon < 0) throw Bad{kBadShape};
  // The shape is settled before the table is read, so a bad one stops the import early.
  checkShape(s.days, qint64(s.morning) + s.afternoon, 1);
  const Extent e = extent(ws);
  const int cols = e.columns;
  for (int c = 1; c <= cols; ++c) s.headings.append(trimmed(ws, 7, c));
  for (int r = 8; r <= e.rows; ++r) {
    QStringList row;
    for (int c = 1; c <= cols; ++c) row.append(trimmed(ws, r, c));
    // These are the grade rows, with a name in column 1 and none in column 2. gradeAndClassTable
    // converts the same cells again while the school is being built, where a Bad would go
    // uncaught; this trial conversion makes sure that it cannot fail there.
    if (!s.teacherTable && !row.value(0).isEmpty() && row.value(1).isEmpty())
      for (int c = 3; c <= cols; ++c) gradeLessons(row[c - 1]);
    // Only an overflow stops the import here. An hours text that is no number is let through, and
    // teacherAndHoursTable passes over that subject.
    if (s.teacherTable)
      for (int c = 3; c <= cols; c += 2)
        if (ReadNumber(CellValue(row[c - 1])).kind == NumberKind::Overflow) throw Bad{kOverflow};
    s.rows.append(row);
  }
}

// Takes the school's names, lesson types and counts from the settings sheet, the days and periods
// with their presets from the week sheet, and one TaskRow per row of the task sheet. The week
// sheet has two blocks, presets on top and lesson types below the label "课性质".
void readV2(const platform::Workbook& book, const Worksheet& ws, Stage& s) {
  s.school = text(ws, 2, 2);
  s.title = text(ws, 3, 2);
  s.types = conv::Split(text(ws, 7, 2), QStringLiteral("|"));
  s.weeks = count(ws, 4, 2, 1);
  const qint16 morning = count(ws, 5, 2), afternoon = count(ws, 6, 2);
  if (s.types.isEmpty() || morning < 0 || afternoon < 0) throw Bad{kBadShape};
  const int P = morning + afternoon;

  const Worksheet* week = book.Sheet(kWeekSheet);
  const Worksheet* tasks = book.Sheet(kTaskSheet);
  if (!week || !tasks) throw Bad{kBadShape};
  const int last = extent(*week).rows;
  int D = 1, R = 0;
  // The day count is not stored but found: the days start in row 3 and end before the first blank
  // cell or the label. With days in rows 3 to 7 the loop stops at row 8 and D is 5.
  for (int r = 3; r <= last; ++r) {
    const QString a = trimmed(*week, r, 1);
    if (a.isEmpty() || a == QStringLiteral("课性质")) {
      D = r - 3;
      break;
    }
  }
  // There is no break, so the last row with the label counts.
  for (int r = 3; r <= last; ++r)
    if (trimmed(*week, r, 1) == QStringLiteral("课性质")) R = r;
  // Must come before the loops below, whose lengths are P and D.
  checkShape(D, P, s.weeks);

  for (int p = 0; p < P; ++p) {
    s.periodNames.append(text(*week, 2, p + 2));
    // Row R + 1 is read twice: here as the default type of each period and below, with d = 0, as
    // the types of the first day.
    s.periodTypes.append(text(*week, R + 1, p + 2));
  }
  for (int d = 0; d < D; ++d) {
    s.dayNames.append(text(*week, d + 3, 1));
    QStringList presets, types;
    for (int p = 0; p < P; ++p) {
      presets.append(text(*week, d + 3, p + 2));
      types.append(text(*week, R + 1 + d, p + 2));
    }
    s.presets.append(presets);
    s.cellTypes.append(types);
  }
  s.morning = morning;
  s.afternoon = afternoon;
  s.days = qint16(D);

  // Five text columns come first, then one hours column per lesson type from column 6. The extent
  // check has to cover them all, even those that hold no value.
  const int lastTask = extent(*tasks, 5 + int(s.types.size())).rows;
  for (int r = 3; r <= lastTask; ++r) {
    TaskRow t{text(*tasks, r, 1), text(*tasks, r, 2), text(*tasks, r, 3),
              text(*tasks, r, 4), text(*tasks, r, 5), {}};
    for (int k = 0; k < s.types.size(); ++k) {
      const Number n = ReadNumber(tasks->ValueAt(r, k + 6));
      if (n.kind == NumberKind::Overflow) throw Bad{kOverflow};
      // No number means nullopt rather than 0, so that applyV2 can leave the hours the subject
      // already has.
      t.hours.append(n.kind == NumberKind::Ok ? std::optional<qint16>(n.value) : std::nullopt);
    }
    s.tasks.append(t);
  }
}

// LastSlot counts one week and LastCell all weeks, both as last indexes: 5 days of 7 periods over
// 2 weeks give 34 and 69. The casts lose nothing because checkShape has limited the product. Lists
// with an entry per cell are sized from LastCell, so this runs first.
void setShape(qint16 days, qint16 periods, qint16 weeks) {
  M.上课天数 = days;
  M.日课时 = periods;
  M.周数 = weeks;
  M.LastSlot = qint16(days * periods - 1);
  M.LastCell = qint16(days * periods * weeks - 1);
}

// Morning periods share one segment flag, afternoon periods the other; V2.0
// also starts a segment where the default lesson type changes.
void setSegments(bool byType) {
  for (qsizetype p = 0; p < M.Periods.size(); ++p) {
    if (p == 0) {
      M.Periods[0].连堂 = -1;
      continue;
    }
    const PeriodRecord& a = M.Periods[p - 1];
    PeriodRecord& b = M.Periods[p];
    const bool same = a.类型 == b.类型 && (!byType || a.性质 == b.性质);
    // The flag flips at a boundary, so it only tells neighbours apart and may come back later.
    // With `byType`, a morning of types A, A, B and an afternoon that starts with B get -1, -1, 0,
    // -1.
    b.连堂 = same ? a.连堂 : qint16(a.连堂 ? 0 : -1);
  }
}

// The cells whose texts the add operations would refuse as names. They are
// passed over here, so that the operations show no message of their own,
// and each is noted once.
class Names {
 public:
  bool Ok(const QString& sheet, int row, int column, const QString& text) {
    if (ops::NameStorable(text)) return true;
    // The key is the place and not the text: a heading tested again for every data row is noted
    // once, while the same bad name in two cells is noted twice.
    const QString key = sheet + u'!' + QString::number(row) + u'.' + QString::number(column);
    if (!seen_.contains(key)) {
      seen_.insert(key);
      refused.append({sheet, row, column, text});
    }
    return false;
  }
  QList<Refusal> refused;

 private:
  QSet<QString> seen_;
};

qint16 makeGroup(const QString& heading) {
  const GroupHeading g = HeadingGroup(heading);
  return AddGroup(g.name, QString(), 0, conv::Flag(g.subject));
}

// The group of each heading column, made at its first use: the import
// removes no group, so the index found stays the one makeGroup gives.
class ColumnGroups {
 public:
  // The caller tests the heading with Names::Ok first. A failed add is kept as well, so it is not
  // tried again for each row; callers must therefore expect a negative index.
  qint16 Of(int column, const QString& heading) {
    if (column >= int(made_.size())) made_.resize(column + 1, kNotMade);
    qint16& g = made_[size_t(column)];
    if (g == kNotMade) g = makeGroup(heading);
    return g;
  }

 private:
  static constexpr qint16 kNotMade = -2;
  std::vector<qint16> made_;
};

// The rows readV3 reads from. They turn positions in the stage back into sheet rows for the
// refusal message and must change together with it.
constexpr int kFirstDataRow = 8, kHeadingRow = 7;

// Room in the class's subject list for `more` subjects, so that it grows
// once; a blank first record takes the first of them.
void roomForSubjects(qint16 ban, qsizetype more) {
  // Read through std::as_const, since a non-const access would detach a shared list only to look
  // at it.
  const QList<ClassSubjectRecord>& now = std::as_const(M.Classes)[ban].科目;
  const bool blank = now.size() == 1 && now[0].名称.isEmpty();
  // A class with one blank record and 6 subjects to come wants 1 + 6 - 1 = 6 places; one with 3
  // real subjects wants 9. Only capacity is reserved, the size stays.
  const qsizetype want = now.size() + more - (blank ? 1 : 0);
  if (want > now.capacity()) M.Classes[ban].科目.reserve(want);
}

// Goes over the rows twice. The first pass adds grades, classes and the teacher of each subject;
// the second takes the rows without a class name and writes their lessons into the subjects of
// that grade's classes. The order matters: a grade row may stand above its classes, whose subjects
// must exist before they can be given hours.
void gradeAndClassTable(const Stage& s, Names& names) {
  const int cols = int(s.headings.size());
  auto nameOk = [&](int i, int c, const QString& text) {
    return names.Ok(kSheet, i < 0 ? kHeadingRow : kFirstDataRow + i, c, text);
  };
  ColumnGroups groups;
  for (int i = 0; i < s.rows.size(); ++i) {
    const QStringList& row = s.rows[i];
    // A refused grade name drops the row. A grade row still adds its grade here, so the grades
    // keep the order of the sheet.
    if (row.value(0).isEmpty() || !nameOk(i, 1, row[0])) continue;
    const qint16 g = AddGrade(row[0]);
    if (g < 0 || row.value(1).isEmpty() || !nameOk(i, 2, row[1])) continue;
    const qint16 ban = AddClass(M.Grades[g].名称, row[1]);
    if (ban < 0) continue;
    Progress(QStringLiteral("正在导入") + M.Classes[ban].年级名 + M.Classes[ban].班名 +
             QStringLiteral("……"));
    qsizetype given = 0;
    for (int c = 3; c <= cols; ++c) given += !row.value(c - 1).isEmpty();
    roomForSubjects(ban, given);
    for (int c = 3; c <= cols; ++c) {
      const QString h = s.headings[c - 1], v = row.value(c - 1);
      if (h.isEmpty() || v.isEmpty() || !nameOk(-1, c, h)) continue;
      const qint16 gp = groups.Of(c, h);
      if (gp < 0 || !nameOk(i, c, v)) continue;
      const qint16 k = AssignSubjectTeacher(ban, v, M.Groups[gp].名称);
      if (ClassSubjectRecord* subject = At(M.Classes[ban].科目, k))
        if (!subject->TypeSettings.isEmpty()) subject->TypeSettings[0].课时 = 0;
    }
  }
  // The classes of each grade, for the grade rows below (which add none).
  QHash<QString, QList<qsizetype>> ofGrade;
  for (qsizetype b = 0; b < M.Classes.size(); ++b) ofGrade[M.Classes[b].年级名].append(b);
  for (int i = 0; i < s.rows.size(); ++i) {
    const QStringList& row = s.rows[i];
    if (row.value(0).isEmpty() || !row.value(1).isEmpty() || !nameOk(i, 1, row[0])) continue;
    const qint16 g = AddGrade(row[0]);
    if (g < 0) continue;
    const QString grade = M.Grades[g].名称;
    const QList<qsizetype> members = ofGrade.value(grade);
    Progress(QStringLiteral("正在设置") + grade + QStringLiteral("……"));
    for (int c = 3; c <= cols; ++c) {
      const QString h = s.headings[c - 1], v = row.value(c - 1);
      const qint16 gp =
          h.isEmpty() || v.isEmpty() || !nameOk(-1, c, h) ? qint16(-1) : groups.Of(c, h);
      // Cannot throw here: readV3 has converted the cells of these same rows.
      const qint16 n = gradeLessons(v);
      // Bracketed headings take a teacher in the class rows but no hours, and a count below 1
      // leaves the 0 of the first pass.
      if (gp < 0 || !HeadingGroup(h).subject || n < 1) continue;
      // The template belongs to the group and not to the grade, so the last grade row wins: with 4
      // lessons in one grade and 5 in the next it ends at 5, while the classes of each grade keep
      // their own number.
      if (!M.Groups[gp].Template.TypeSettings.isEmpty())
        M.Groups[gp].Template.TypeSettings[0].课时 = n;
      for (qsizetype b : members)
        for (ClassSubjectRecord& subject : M.Classes[b].科目)
          if (subject.名称 == h && !subject.TypeSettings.isEmpty())
            subject.TypeSettings[0].课时 = n;
    }
  }
}

// Subjects stand in column pairs: the teacher in an even column c under the heading, the hours in
// c + 1. For c = 2 these are row[1] and row[2]. One row makes one class, with grade and class name
// both taken from its label.
void teacherAndHoursTable(const Stage& s, Names& names) {
  const int cols = int(s.headings.size());
  ColumnGroups groups;
  for (int i = 0; i < s.rows.size(); ++i) {
    const QStringList& row = s.rows[i];
    const int r = kFirstDataRow + i;
    if (row.value(0).isEmpty() || !names.Ok(kSheet, r, 1, row[0])) continue;
    const QStringList parts = ClassOfLabel(row[0]);
    const qint16 ban = AddClass(parts.value(0), parts.value(1));
    if (ban < 0) continue;
    qsizetype given = 0;
    for (int c = 2; c <= cols; c += 2) given += !row.value(c - 1).isEmpty();
    roomForSubjects(ban, given);
    for (int c = 2; c <= cols; c += 2) {
      const QString h = s.headings[c - 1];
      if (h.isEmpty() || !names.Ok(kSheet, kHeadingRow, c, h)) continue;
      // Called before the hours are looked at, so a group is made for the heading even where the
      // class has no lessons in it.
      const qint16 gp = groups.Of(c, h);
      const QString hours = row.value(c);
      if (gp < 0 || hours.isEmpty()) continue;
      const Number n = ReadNumber(CellValue(hours));
      // Without at least one lesson, neither the teacher nor the subject is added from this pair.
      if (n.kind != NumberKind::Ok || n.value < 1) continue;
      const QString teacher = row.value(c - 1);
      if (teacher.isEmpty() || !names.Ok(kSheet, r, c, teacher)) continue;
      const qint16 t = AddTeacher(teacher, QString());
      if (t < 0) continue;
      const QString name = M.Groups[gp].名称;
      AssignSubjectTeacher(ban, M.Teachers[t].姓名, name);
      if (ClassSubjectRecord* subject = At(M.Classes[ban].科目, FindClassSubjectOrAuto(ban, name)))
        if (!subject->TypeSettings.isEmpty()) subject->TypeSettings[0].课时 = n.value;
    }
  }
}

// A week of up to 6 days starts on Monday, so 5 days run from 星期一 to 星期五; one of exactly 7 starts
// on Sunday. From 8 days on the days are numbered, as the table has no more names.
QString dayName(int d, int days) {
  static const QStringList week = {QStringLiteral("星期日"), QStringLiteral("星期一"),
                                   QStringLiteral("星期二"), QStringLiteral("星期三"),
                                   QStringLiteral("星期四"), QStringLiteral("星期五"),
                                   QStringLiteral("星期六")};
  if (days < 7) return week[d + 1];
  if (days == 7) return week[d];
  return BlankDayName(d);
}

// This form carries no weeks, presets, names of periods or lesson types, so they are filled in:
// one week, the single type 正课 for every cell and the preset 自动. The shape and these lists are set
// before the tables add classes and subjects.
void applyV3(const Stage& s, Names& names) {
  const qint16 P = qint16(s.morning + s.afternoon);
  setShape(s.days, P, 1);
  M.日期名称.clear();
  for (int d = 0; d < s.days; ++d) M.日期名称.append(dayName(d, s.days));
  M.Periods.clear();
  for (int p = 0; p < P; ++p) {
    PeriodRecord period;
    period.名称 = QStringLiteral("第%1节").arg(p + 1);
    period.类型 = p < s.morning ? 0 : 1;
    M.Periods.append(period);
  }
  M.所有课性质 = {QStringLiteral("正课")};
  M.预设课表 = QStringList(M.LastCell + 1, QStringLiteral("自动"));
  M.课性质 = QList<qint16>(M.LastCell + 1, 0);
  if (s.teacherTable)
    teacherAndHoursTable(s, names);
  else
    gradeAndClassTable(s, names);
  BuildLimitTables();
  ApplyLimitTablesAll();
  setSegments(false);
}

// The form with full detail: shape, names, presets and types come from the stage, then each task
// row adds its teacher, room, grade, class and subject. A refused name drops only what depends on
// it.
void applyV2(const Stage& s, Names& names) {
  M.学校名 = s.school;
  M.课表名 = s.title;
  M.所有课性质 = s.types;
  const qint16 P = qint16(s.morning + s.afternoon), D = s.days, W = s.weeks;
  setShape(D, P, W);
  // The day names stand in column A of the day rows; one the file cannot
  // hold gets the name of a new day.
  M.日期名称.clear();
  for (int d = 0; d < D; ++d)
    M.日期名称.append(names.Ok(kWeekSheet, d + 3, 1, s.dayNames[d]) ? s.dayNames[d]
                                                                    : BlankDayName(d));
  M.Periods = QList<PeriodRecord>(P);
  M.预设课表 = QStringList(M.LastCell + 1);
  M.课性质 = QList<qint16>(M.LastCell + 1, 0);
  for (int p = 0; p < P; ++p) {
    M.Periods[p].类型 = p < s.morning ? 0 : 1;
    M.Periods[p].名称 = s.periodNames[p];
    M.Periods[p].性质 = FindLessonType(s.periodTypes[p]);
  }
  for (int d = 0; d < D; ++d)
    for (int p = 0; p < P; ++p)
      for (int w = 0; w < W; ++w) {
        // Cells run by period, then day, then week. With D = 5 and W = 2, period 1, day 2, week 1
        // is (1 * 5 + 2) * 2 + 1 = 15. The sheet has one grid for all weeks, so each week gets the
        // same preset and type.
        const int cell = (p * D + d) * W + w;
        M.预设课表[cell] = s.presets[d][p];
        M.课性质[cell] = FindLessonType(s.cellTypes[d][p]);
      }
  setSegments(true);

  for (int i = 0; i < s.tasks.size(); ++i) {
    const TaskRow& row = s.tasks[i];
    const int r = 3 + i;
    auto ok = [&](int c, const QString& text) { return names.Ok(kTaskSheet, r, c, text); };
    // A refused teacher leaves t at -1 and the row goes on, so the subject is still added, without
    // a teacher from this row.
    const qint16 t = ok(1, row.teacher) ? AddTeacher(row.teacher, QString()) : qint16(-1);
    Progress(QStringLiteral("正在导入") + row.teacher + QStringLiteral("★★"));
    const QString room = ok(5, row.room) ? row.room : QString();
    if (!room.isEmpty()) AddRoom(room, QString());
    // A row may hold just a teacher or a room; both have been added by now.
    if (row.grade.isEmpty()) continue;
    qint16 ban = -1;
    // The grade is added even if the class name is refused.
    if (ok(2, row.grade)) {
      AddGrade(row.grade);
      if (ok(3, row.cls)) ban = AddClass(row.grade, row.cls);
    }
    if (row.subject.isEmpty() || !ok(4, row.subject)) continue;
    // Stands before the test of `ban`, so the subject group is made even when the row gives no
    // class.
    AddGroup(row.subject, QString(), 0, -1);
    if (ban < 0) continue;
    const qint16 k = AddClassSubject(ban, row.subject, room);
    if (t >= 0) AssignSubjectTeacher(ban, M.Teachers[t].姓名, row.subject);
    // Looked up after the teacher is assigned, so that no pointer into the subject list is held
    // across that call.
    ClassSubjectRecord* subject = At(M.Classes[ban].科目, k);
    if (!subject) continue;
    // Hours and settings both follow the order of the lesson types; the shorter list sets the end.
    for (qsizetype v = 0; v < row.hours.size() && v < subject->TypeSettings.size(); ++v)
      if (row.hours[v]) subject->TypeSettings[v].课时 = *row.hours[v];
  }
}

// Every list by lesson type holds one entry per type, and every group
// template and special course one code per slot, the placeholder records'
// too: the file reads them back so.
void fitLists() {
  // Resizing keeps what is there, cuts a list that is too long and fills a short one with default
  // entries. With 5 days of 7 periods each slot list ends up with 35 codes.
  const qsizetype types = M.所有课性质.size();
  for (ClassRecord& c : M.Classes)
    for (ClassSubjectRecord& k : c.科目) k.TypeSettings.resize(types);
  const qsizetype codes = qMax(0, M.LastSlot + 1);
  for (GroupRecord& g : M.Groups) {
    g.Template.TypeSettings.resize(types);
    g.Template.特殊.resize(codes);
  }
  for (SpecialCourseRecord& c : M.SpecialCourses) c.课表.resize(qMax(0, M.LastSlot + 1), 0);
}

// A plain whole number of a few digits, "12" or "-3", read as the full
// conversion reads it; none for any other text.
std::optional<double> plainWhole(QStringView t) {
  const bool minus = t.startsWith(u'-');
  const QStringView digits = t.mid(minus ? 1 : 0);
  // Nine digits, at most 999999999, fit an int; longer texts are left to the full conversion, as
  // are "+5" and "4.0". A lone "-" has no digits and gives none.
  if (digits.isEmpty() || digits.size() > 9) return std::nullopt;
  int n = 0;
  for (QChar c : digits) {
    if (c < u'0' || c > u'9') return std::nullopt;
    n = n * 10 + (c.unicode() - u'0');
  }
  return minus ? -double(n) : double(n);
}

}  // namespace

// Accepts number cells and texts that read as numbers, blanks around them ignored. "12" gives Ok
// with 12, "abc" NotNumber and "40000" Overflow, as it is above 32767. An empty cell and a blank
// text give the default Number alike.
Number ReadNumber(const CellValue& v) {
  double d = 0;
  if (v.IsEmpty()) return {};
  if (v.IsNumeric()) {
    d = v.ToNumber();
  } else if (v.IsText()) {
    const QString t = v.TextValue().trimmed();
    if (t.isEmpty()) return {};
    const std::optional<double> whole = plainWhole(t);
    bool ok = whole.has_value();
    d = ok ? *whole : t.toDouble(&ok);
    if (!ok) return {NumberKind::NotNumber, 0};
  } else {
    return {NumberKind::NotNumber, 0};
  }
  const auto n = conv::ToInt16(d);
  if (!n) return {NumberKind::Overflow, 0};
  return {NumberKind::Ok, *n};
}

QString BlankDayName(int d) { return QStringLiteral("第%1天").arg(d + 1); }

GroupHeading HeadingGroup(const QString& heading) {
  // "[教研]" gives the name 教研 and no subject. The last character is cut without a look at what it
  // is.
  if (heading.startsWith(u'[')) return {heading.mid(1, heading.size() - 2), false};
  return {heading, true};
}

// Brings both ways of writing a class to dots: "高一(3)班" becomes "高一.3" and "高2023级3班" becomes
// "高2023.3". The added ".1.1.1" means that a second part always exists, so "高一" alone is read as
// class 1.
QStringList ClassOfLabel(const QString& label) {
  QString t = label;
  t.replace(u'(', u'.').remove(u')').replace(QStringLiteral("级"), QStringLiteral("."));
  t.remove(QStringLiteral("班"));
  return (t + QStringLiteral(".1.1.1")).split(u'.');
}

std::optional<Stage> ReadStage(const platform::Workbook& book, bool v3, int* code,
                               QString* reason) {
  const Worksheet* ws = book.Sheet(kSheet);
  // InPutSet has already looked for this sheet; *code stays as the caller set it.
  if (!ws) return std::nullopt;
  Stage s;
  s.v3 = v3;
  // Only `s` is written in here, so a failed read leaves M alone. A std::bad_alloc is not caught
  // but goes on to importStage.
  try {
    if (v3)
      readV3(*ws, s);
    else
      readV2(book, *ws, s);
  } catch (const Bad& b) {
    if (code) *code = b.code;
    if (reason) *reason = b.reason;
    return std::nullopt;
  }
  return s;
}

// Clears M and builds it from the stage, with no way back of its own: importStage keeps a copy of
// the school and restores it when memory runs out or an add was refused for want of room. Returns
// the cells whose names were passed over.
QList<Refusal> ApplyStage(const Stage& s) {
  // The tree is written whole when the school stands.
  std::optional<TreeOnHold> tree(std::in_place);
  StartDefaultSchool();
  ResetModel();
  // The school is built anew: none of its steps is one undo could take
  // back, so the log keeps no images of them and starts afresh at the end.
  struct Unrecorded {
    Unrecorded() { ChangeRecord().SetREC(0); }
    // A destructor, so that recording is switched on again even if building the school throws. The
    // log is cleared before that.
    ~Unrecorded() {
      ChangeRecord().Clear();
      ChangeRecord().SetREC(-1);
    }
  } unrecorded;
  Names names;
  if (s.v3)
    applyV3(s, names);
  else
    applyV2(s, names);
  // After all adds, so that their new records are fitted too, and before CheckModel sees the
  // lists.
  fitLists();
  // Ends the hold so that the next write reaches the tree. The hold is taken up again for
  // CheckModel, and the second write shows what that may have changed.
  tree.reset();
  UI().ShowMainWindow();
  UI().WriteTreeview1();
  tree.emplace();
  CheckModel();
  tree.reset();
  UI().WriteTreeview1();
  // applyV3 has already applied the limit tables itself.
  if (!s.v3) ApplyLimitTablesAll();
  return names.refused;
}

QString RefusalMessage(const QList<Refusal>& refused) {
  constexpr int kListed = 20;
  QString text = QStringLiteral("下列单元格中的名称含有“|”、“,”或控制字符，没有导入：");
  for (int i = 0; i < refused.size() && i < kListed; ++i) {
    const Refusal& f = refused[i];
    QString shown;
    // A control character is shown by its code, a tab as \x09, so that a line break in a name
    // cannot split the message.
    for (QChar c : f.text)
      shown += c.unicode() < 0x20 ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'))
                                  : QString(c);
    // The three texts go into one arg call, which fills them in a single pass: a "%1" inside a
    // cell's text stays as it is.
    text +=
        QStringLiteral("\n工作表“%1”%2：%3")
            .arg(f.sheet, platform::CellRange{f.row, f.column, f.row, f.column}.Address(), shown);
  }
  // With 25 refusals, 20 are listed and this line gives the total of 25.
  if (refused.size() > kListed) text += QStringLiteral("\n……共%1处。").arg(refused.size());
  return text;
}

}  // namespace zu::settings
