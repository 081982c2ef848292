// The writer of the workbook timetable file: one sheet after the other, each
// value in its own cell, texts as texts, numbers as numbers and flags as
// logical values.

#include "files/DayLimits.h"
#include "files/FileWindow.h"
#include "files/WorkbookTimetable.h"
#include "files/XmlTimetable.h"
#include "model/School.h"
#include "platform/TextConv.h"
#include "platform/Workbook.h"

namespace zu {
namespace {

using platform::CellValue;
using platform::Worksheet;

constexpr int kGrey = 15;

// The three helpers fix the cell type by the C++ type chosen here, so a name made of digits goes
// in as a text. Each nonzero flag becomes a logical true: 1 and -1 give the same cell.
CellValue text(const QString& s) { return CellValue(s); }
CellValue number(qint32 v) { return CellValue(int(v)); }
CellValue flag(qint16 v) { return CellValue(v != 0); }

// Rows outside 1 to kMaxRows are passed over without a sign to the caller, which goes on counting.
// A list too long for the sheet therefore loses its tail. The column is not checked.
void put(Worksheet* ws, int row, int column, const CellValue& v) {
  if (row >= 1 && row <= platform::kMaxRows) ws->PutValue(row, column, v);
}

void greyRow(Worksheet* ws, int row) { ws->Rows(row).Interior().SetColorIndex(kGrey); }

// Greys the whole row, then fills it from column 1 in the order of the list, so a table's column
// numbers follow from the order of its header texts.
void headers(Worksheet* ws, int row, std::initializer_list<const char*> texts) {
  greyRow(ws, row);
  int c = 1;
  for (const char* t : texts) put(ws, row, c++, text(QString::fromUtf8(t)));
}

void writeProgress(const QString& s) { FileView().SetProgress(s); }

QString joinNumbers(const QList<qint16>& list, const QString& sep) {
  QStringList parts;
  parts.reserve(list.size());
  for (qint16 v : list) parts.append(QString::number(v));
  return parts.join(sep);
}

// One entry per lesson type; a type the list does not reach stays empty.
QString typeList(const QList<LessonTypeSettings>& s, qint16 LessonTypeSettings::*field) {
  // The length comes from the lesson types in M, not from the settings, so the position of a
  // number tells its type. With three types and two settings of 4 and 1 the result is "4,1,";
  // settings beyond the last type are dropped.
  QStringList parts(M.所有课性质.size());
  for (qsizetype k = 0; k < s.size() && k < parts.size(); ++k)
    parts[k] = QString::number(s[k].*field);
  return parts.join(u',');
}

// The rows down to the period header at 17 are fixed. Below them the tables follow one another
// without a blank row, so each header row also marks the end of the table before it.
void writeSettings(Worksheet* ws) {
  ws->Columns(1).SetColumnWidth(27);
  ws->Columns(2).SetColumnWidth(30);
  ws->Cells().Borders().SetColorIndex(kGrey);
  put(ws, 1, 1, text(kWorkbookMarker));
  put(ws, 2, 1, text(kWorkbookVersion));
  headers(ws, 3, {"属性", "值"});
  struct Row {
    const char* label;
    CellValue value;
  };
  const Row rows[] = {
      {"学校名字", text(M.学校名)},
      {"课表名字", text(M.课表名)},
      {"课的性质", text(M.所有课性质.join(u','))},
      {"课的时间分类", text(M.课时名.join(u','))},
      {"科目的性质", text(M.科目性质.join(u','))},
      {"课表中使用简化名称", flag(M.课表简化)},
      {"日课时数", number(M.日课时)},
      {"循环排课的周数", number(M.周数)},
      {"周上课天数", number(M.上课天数)},
      {"从星期几开始上课", CellValue()},
      {"学校ID", number(M.学校ID)},
      {"极限参数", text(DayLimitsText(M.极限参数))},
      {"排课选项", text(M.排课选项)},
  };
  // Row 3 holds the header, and the loop steps before it writes, so the 13 entries land in rows 4
  // to 16.
  int r = 3;
  for (const Row& row : rows) {
    ++r;
    put(ws, r, 1, text(QString::fromUtf8(row.label)));
    // An entry with an empty CellValue, such as the one for the first weekday, gets its label but
    // no cell in column 2.
    if (!row.value.IsEmpty()) put(ws, r, 2, row.value);
  }
  // Row 16 is that of the last entry (3 + 13), and this text sits beside its value in column 3. An
  // entry added to the list shifts that row, so this number and the 17 below have to move with it.
  put(ws, 16, 3, text(M.打印选项));

  r = 17;
  headers(ws, r, {"课时名称", "连堂标志", "课性质", "课类型", "上课时间", "下课时间"});
  for (const PeriodRecord& p : std::as_const(M.Periods)) {
    writeProgress(QStringLiteral("正在存入") + p.名称 + QStringLiteral("的设置..."));
    ++r;
    put(ws, r, 1, text(p.名称));
    put(ws, r, 2, flag(p.连堂));
    put(ws, r, 3, number(p.性质));
    put(ws, r, 4, number(p.类型));
    put(ws, r, 5, number(p.上课时间));
    put(ws, r, 6, number(p.下课时间));
  }
  headers(ws, ++r, {"教师组名", "组长", "拼音码", "是否主科", "科目/组", "特殊情况"});
  for (const GroupRecord& g : std::as_const(M.Groups)) {
    writeProgress(QStringLiteral("正在存入") + g.名称 + QStringLiteral("组的设置..."));
    ++r;
    put(ws, r, 1, text(g.名称));
    put(ws, r, 2, text(g.组长));
    put(ws, r, 3, text(g.拼音码));
    put(ws, r, 4, number(g.Template.主科));
    put(ws, r, 5, flag(g.是否科目));
    put(ws, r, 6, text(g.特殊情况));
  }
  headers(ws, ++r, {"年级名", "年级简称"});
  for (const GradeRecord& g : std::as_const(M.Grades)) {
    writeProgress(QStringLiteral("正在存入") + g.名称 + QStringLiteral("的设置..."));
    ++r;
    put(ws, r, 1, text(g.名称));
    put(ws, r, 2, text(g.简称));
  }
  headers(ws, ++r, {"教室名", "拼音码", "特殊情况", "能容纳的班数"});
  for (const RoomRecord& room : std::as_const(M.Rooms)) {
    writeProgress(QStringLiteral("正在存入") + room.名称 + QStringLiteral("的设置..."));
    ++r;
    put(ws, r, 1, text(room.名称));
    put(ws, r, 2, text(room.拼音码));
    put(ws, r, 3, text(room.特殊情况));
    put(ws, r, 4, number(room.班数));
  }
  // The preset timetable has no header of its own: label, names and type numbers share one row,
  // directly after the last room.
  ++r;
  put(ws, r, 1, text(QStringLiteral("默认预设课表")));
  put(ws, r, 2, text(M.预设课表.join(u',')));
  put(ws, r, 3, text(joinNumbers(M.课性质, QStringLiteral(","))));
  put(ws, ++r, 1, text(QStringLiteral("结束")));
}

// Returns the row after the teacher table.
int writeClassesAndTeachers(Worksheet* ws) {
  // Classes come first, then teachers, on one sheet with one running row counter. The result is
  // where writeCourses puts its title, so the tables neither overlap nor leave a gap.
  writeProgress(QStringLiteral("正在存入教师信息..."));
  ws->Cells().Borders().SetColorIndex(kGrey);
  int r = 1;
  put(ws, r, 1, text(QStringLiteral("所有班级")));
  headers(ws, ++r,
          {"年级名", "班名", "年级简称", "班简称", "班主任", "是否使用默认预设课", "锁定"});
  for (const ClassRecord& c : std::as_const(M.Classes)) {
    writeProgress(QStringLiteral("正在存入") + c.年级名 + c.班名 + QStringLiteral("的设置..."));
    ++r;
    put(ws, r, 1, text(c.年级名));
    put(ws, r, 2, text(c.班名));
    put(ws, r, 3, text(c.年级名简));
    put(ws, r, 4, text(c.班名简));
    put(ws, r, 5, text(c.班主任));
    put(ws, r, 6, flag(c.默认预设课表));
    put(ws, r, 7, flag(c.锁定));
  }
  put(ws, ++r, 1, text(QStringLiteral("全体教师")));
  headers(ws, ++r, {"教师名", "拼音码", "性别", "锁定", "所属组", "特殊情况", "课表"});
  // Counted by index because TeacherKBText takes the teacher's position in M.Teachers, not the
  // record.
  for (qsizetype j = 0; j < M.Teachers.size(); ++j) {
    const TeacherRecord& t = std::as_const(M.Teachers)[j];
    writeProgress(QStringLiteral("正在存入") + t.姓名 + QStringLiteral("的设置..."));
    ++r;
    put(ws, r, 1, text(t.姓名));
    put(ws, r, 2, text(t.拼音码));
    put(ws, r, 3, number(t.性别));
    put(ws, r, 4, flag(t.锁定));
    put(ws, r, 5, text(t.所属组));
    put(ws, r, 6, text(t.特殊情况));
    put(ws, r, 7, text(TeacherKBText(qint16(j), QString())));
  }
  return r + 1;
}

// Goes on at row r of the sheet that already holds classes and teachers, with one row per pair of
// class and subject. A class without subjects gets no row here.
void writeCourses(Worksheet* ws, int r) {
  put(ws, r, 1, text(QStringLiteral("课时总表")));
  headers(ws, ++r, {"班级", "科目名", "任课教师", "课时数", "连堂数", "教室", "特殊要求"});
  for (const ClassRecord& c : std::as_const(M.Classes))
    for (const ClassSubjectRecord& s : c.科目) {
      writeProgress(QStringLiteral("正在存入") + c.年级名 + c.班名 + s.名称 +
                    QStringLiteral("的设置..."));
      ++r;
      put(ws, r, 1, text(c.Key()));
      put(ws, r, 2, text(s.名称));
      put(ws, r, 3, text(s.教师));
      put(ws, r, 6, text(s.教室));
      // The whole code list, one code per slot.
      put(ws, r, 7, text(joinNumbers(s.特殊, QStringLiteral("|"))));
      // Both columns hold one number per lesson type in the same order, so the second number in
      // one belongs with the second number in the other.
      put(ws, r, 4, text(typeList(s.TypeSettings, &LessonTypeSettings::课时)));
      put(ws, r, 5, text(typeList(s.TypeSettings, &LessonTypeSettings::连堂)));
    }
  put(ws, ++r, 1, text(QStringLiteral("结束")));
}

// Each class takes one block at the same rows on all four sheets: a grey heading row, then P rows
// of periods. The texts are gathered in memory first, and each sheet gets its block in a single
// SetValues call.
void writeGrids(platform::Workbook& book) {
  const char* names[] = {"教室课程表", "预设课程表", "教师课程表", "真实课程表"};
  Worksheet* sheets[4];  // 真实, 教师, 预设, 教室
  for (int i = 0; i < 4; ++i) {
    Worksheet* ws = book.Add();
    ws->Cells().Borders().SetColorIndex(kGrey);
    ws->SetName(QString::fromUtf8(names[i]));
    // The names run backwards against the array, so 3 - i puts the last one, 真实课程表, at index 0.
    // sheets[i] must stay in step with tables[i], which is filled below in that order.
    sheets[3 - i] = ws;
  }
  // Negative counts are taken as 0, as they serve as list sizes below.
  const int P = qMax<int>(0, M.日课时);
  const int D = qMax<int>(0, M.上课天数);
  QList<QStringList> tables[4];
  // P rows of D + 1 texts, where column 0 is for the period name. The tables are reused for each
  // class; nothing carries over because the loops below overwrite every cell.
  for (QList<QStringList>& t : tables) t = QList<QStringList>(P, QStringList(D + 1));
  int r = 0;
  for (qsizetype k = 0; k < M.Classes.size(); ++k) {
    const ClassRecord& c = std::as_const(M.Classes)[k];
    writeProgress(QStringLiteral("正在存入") + c.年级名 + c.班名 + QStringLiteral("的课表..."));
    ++r;
    // A block needs rows r to r + P. If it does not fit it is left out whole, and the loop ends,
    // since later classes would lie even lower.
    if (r + P > platform::kMaxRows) break;
    for (Worksheet* ws : sheets) {
      greyRow(ws, r);
      put(ws, r, 1, text(c.Key()));
      // The heading tries seven day names whatever D is; a day for which At finds no name gets no
      // cell.
      for (int d = 0; d < 7; ++d)
        if (const QString* name = At(M.日期名称, d)) put(ws, r, d + 2, text(*name));
    }
    const qint16 ban = qint16(k);
    for (int p = 0; p < P; ++p) {
      // A period without a record in M.Periods still gets its row, with an empty name.
      const QString period = At(M.Periods, p) ? M.Periods[p].名称 : QString();
      for (QList<QStringList>& t : tables) t[p][0] = period;
      for (int d = 0; d < D; ++d) {
        const qint16 dd = qint16(d), pp = qint16(p);
        const QString w = QStringLiteral("write");
        // The fourth argument picks what the cell shows: 1 to 3 fill one sheet each, while the
        // last sheet joins 4 and 5. Its comma is put in even when both parts are empty.
        tables[0][p][d + 1] = GridCellText(ban, dd, pp, 1, QString(), w);
        tables[1][p][d + 1] = GridCellText(ban, dd, pp, 2, QString(), w);
        tables[2][p][d + 1] = GridCellText(ban, dd, pp, 3, QString(), w);
        tables[3][p][d + 1] = GridCellText(ban, dd, pp, 4, QString(), w) + QLatin1Char(',') +
                              GridCellText(ban, dd, pp, 5, QString(), w);
      }
    }
    // r now stands on the last row of the block. With P = 8 the first class has its heading in row
    // 1 and periods in rows 2 to 9, and the next heading goes to row 10.
    r += P;
    // Without periods the range would end above its own start, so only the headings are written.
    if (P > 0)
      for (int i = 0; i < 4; ++i) sheets[i]->Range(r - P + 1, 1, r, D + 1).SetValues(tables[i]);
  }
}

}  // namespace

// Builds the workbook in memory and hands it to the caller, who owns it; nothing is saved to disk
// here.
std::unique_ptr<platform::Workbook> TimetableWorkbook() {
  auto book = std::make_unique<platform::Workbook>();
  Worksheet* settings = book->Add();
  settings->SetName(QStringLiteral("系统设置"));
  writeProgress(QStringLiteral("正在存入系统设置..."));
  writeSettings(settings);
  Worksheet* people = book->Add();
  people->SetName(QStringLiteral("教师表"));
  // The inner call is an argument, so it runs first: classes and teachers are written before the
  // course table, which needs the row it returns.
  writeCourses(people, writeClassesAndTeachers(people));
  writeGrids(*book);
  return book;
}

}  // namespace zu
