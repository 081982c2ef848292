// The export of the settings workbook in its three styles.

#include <QSet>
#include <memory>

#include "model/Lookups.h"
#include "model/School.h"
#include "platform/TextConv.h"
#include "platform/Workbook.h"
#include "platform/WorkbookHandOver.h"
#include "printing/SettingsWorkbook.h"
#include "printing/SettingsWorkbookStage.h"

namespace zu {
namespace {

using platform::BorderIndex;
using platform::CellValue;
using platform::Worksheet;

// Builds a new workbook from the school held in the global M and hands it over to be shown;
// nothing is written back to M. Style one spreads settings, week and teaching tasks over three
// sheets marked V2.0, while styles two and three share one V3.0 sheet whose columns stand for the
// groups. Nearly all cells go through put(), which drops empty texts, so callers need no tests of
// their own. Layouts count on fixed rows and columns, and these must stay in step with what the
// import expects. The colours carry red in the lowest byte, hence yellow 65535 = 255 + 65280.
constexpr quint32 kRed = 255, kGreen = 65280, kYellow = 65535;

// Empty texts leave the cell empty.
void put(Worksheet* ws, int r, int c, const CellValue& v) {
  // Cells beyond the sheet's limits are dropped without a word, so an oversized school gives a
  // cut-off sheet.
  if (r < 1 || c < 1 || r > platform::kMaxRows || c > platform::kMaxColumns) return;
  // Only texts are tested: a number 0 is still written, which the hours columns rely on.
  if (v.IsText() && v.TextValue().isEmpty()) return;
  ws->Cells(r, c).SetValue(v);
}

// Periods before the first change of half-day.
int morningCount() {
  // With types 0,0,0,0,1,1,1 the first change lies after p = 3, giving 4 morning periods. Without
  // a change all periods count as morning, and the callers' P minus this gives 0 for the
  // afternoon.
  const int P = M.日课时;
  for (int p = 0; p + 1 < P && p + 1 < M.Periods.size(); ++p)
    if (M.Periods[p].类型 != M.Periods[p + 1].类型) return p + 1;
  return P;
}

Worksheet* addSheet(platform::Workbook& book, const QString& name) {
  Worksheet* ws = book.Add();
  ws->SetName(name);
  return ws;
}

// Brackets mark a group that is no subject, so the difference survives in a plain heading text. An
// unnamed group gives an empty text.
QString groupHeading(const GroupRecord& g) {
  if (g.名称.isEmpty()) return QString();
  return g.是否科目 ? g.名称 : QStringLiteral("[") + g.名称 + QStringLiteral("]");
}

// The group column of a class subject, or -1.
qint16 groupOf(const ClassSubjectRecord& s) { return s.名称.isEmpty() ? -1 : FindGroup(s.名称); }

// Takes the workbook over: the caller's pointer is null afterwards, so this has to be the last
// step of an export.
void handOver(std::unique_ptr<platform::Workbook> book) {
  platform::HandOverWorkbook(std::shared_ptr<platform::Workbook>(std::move(book)),
                             platform::HandOverMode::Show);
}

void styleOne() {
  auto book = std::make_unique<platform::Workbook>();
  const int D = M.上课天数, P = M.日课时, W = qMax<int>(1, M.周数), Mo = morningCount();

  Worksheet* ws = addSheet(*book, settings::kSheet);
  // Labels and values are paired by index, row r taking entry r - 1; a new setting needs an entry
  // in both lists and a higher loop end.
  const QStringList labels = {settings::kMarker,
                              QStringLiteral("学校名字"),
                              QStringLiteral("课表名字"),
                              QStringLiteral("几周一个循环排课"),
                              QStringLiteral("上午节数(含早自习)"),
                              QStringLiteral("下午节数(含晚自习)"),
                              QStringLiteral("课的类型")};
  const QList<CellValue> values = {
      QStringLiteral("V2.0"), M.学校名, M.课表名, int(M.周数), Mo, P - Mo, M.所有课性质.join(u'|')};
  for (int r = 1; r <= 7; ++r) {
    put(ws, r, 1, labels[r - 1]);
    put(ws, r, 2, values[r - 1]);
  }

  ws = addSheet(*book, settings::kWeekSheet);
  put(ws, 1, 1, settings::kWeekSheet);
  // The day rows end at the first blank or "课性质" in column A: eight days
  // fit above the lesson types in row 11, a longer week moves them down,
  // and a day without a name gets one, so that every day reads back.
  const QString typesLabel = QStringLiteral("课性质");
  // With 8 days the day rows are 3 to 10 and the types stay in row 11; with 9 days they reach row
  // 11 and the types move to 12.
  const int typesRow = qMax(11, D + 3);
  put(ws, typesRow, 1, typesLabel);
  for (int p = 0; p < P && p < M.Periods.size(); ++p) put(ws, 2, p + 2, M.Periods[p].名称);
  for (int d = 0; d < D; ++d) {
    QString day = M.日期名称.value(d);
    if (conv::Trim(day).isEmpty() || conv::Trim(day) == typesLabel) day = settings::BlankDayName(d);
    put(ws, d + 3, 1, day);
    put(ws, typesRow + 1 + d, 1, day);
    for (int p = 0; p < P; ++p) {
      // Slots run period by period, then day, then week, so this is the slot's first week, the
      // only one exported. With D = 5 and W = 2, period 1 on day 2 gives (5 + 2) * 2 = 14.
      const int cell = (p * D + d) * W;
      put(ws, d + 3, p + 2, M.预设课表.value(cell));
      put(ws, typesRow + 1 + d, p + 2, M.所有课性质.value(M.课性质.value(cell)));
    }
  }

  ws = addSheet(*book, settings::kTaskSheet);
  const QStringList heads = {QStringLiteral("教师姓名"), QStringLiteral("任课年级"),
                             QStringLiteral("班"), QStringLiteral("科目"), QStringLiteral("教室")};
  for (int c = 0; c < heads.size(); ++c) put(ws, 2, c + 1, heads[c]);
  // Lesson types start in column 6, right of the five fixed heads; the hours below use the same v
  // + 6 and so stand under their type.
  for (int v = 0; v < M.所有课性质.size(); ++v) put(ws, 2, v + 6, M.所有课性质[v]);
  int row = 3;
  for (const ClassRecord& c : M.Classes)
    for (const ClassSubjectRecord& s : c.科目) {
      put(ws, row, 1, s.教师);
      put(ws, row, 2, c.年级名);
      put(ws, row, 3, c.班名);
      put(ws, row, 4, s.名称);
      put(ws, row, 5, s.教室);
      for (int v = 0; v < s.TypeSettings.size(); ++v)
        put(ws, row, v + 6, int(s.TypeSettings[v].课时));
      ++row;
    }
  // Teachers without any class subject appear in no row above, so each gets a row with the name
  // alone; otherwise the export would lose them.
  QSet<QString> teaching;
  for (const ClassRecord& c : M.Classes)
    for (const ClassSubjectRecord& s : c.科目) teaching.insert(s.教师);
  for (const TeacherRecord& t : M.Teachers)
    if (!t.姓名.isEmpty() && !teaching.contains(t.姓名)) put(ws, row++, 1, t.姓名);
  handOver(std::move(book));
}

// Styles two (3 == false) and three.
void compactStyle(bool three) {
  auto book = std::make_unique<platform::Workbook>();
  const int P = M.日课时, W = qMax<int>(1, M.周数), Mo = morningCount();
  Worksheet* ws = addSheet(*book, settings::kSheet);
  put(ws, 1, 1, settings::kMarker);
  put(ws, 1, 2, QStringLiteral("V3.0"));
  // Both compact styles carry V3.0; in row 1 only this pair in D1 and E1 tells style three from
  // style two.
  if (three) {
    put(ws, 1, 4, QStringLiteral("样式"));
    put(ws, 1, 5, QStringLiteral("2"));
  }
  ws->Columns(1).SetColumnWidth(12.63);
  put(ws, 2, 1, QStringLiteral("系统设置"));
  put(ws, 2, 2,
      QStringLiteral("1至7行绝对不可以删除！这里的是全校的安排，如果某个班的课时比这个少，"
                     "请导入后，在课表中禁止排课"));
  ws->Cells(2, 2).Font().SetColor(kRed);
  ws->Rows(2).Interior().SetColor(kYellow);
  ws->Rows(2).Borders(BorderIndex::EdgeBottom).SetLineStyle(1);
  put(ws, 3, 1, QStringLiteral("每周上课天数"));
  put(ws, 3, 2, int(M.上课天数));
  put(ws, 4, 1, QStringLiteral("每天上午课时"));
  put(ws, 4, 2, Mo);
  put(ws, 5, 1, QStringLiteral("每天下午课时"));
  put(ws, 5, 2, P - Mo);
  put(ws, 6, 1, QStringLiteral("课时安排"));
  put(ws, 6, 2,
      three ? QStringLiteral("任课老师后面的数字表明这门课的课时数")
            : QStringLiteral("班为空的时候，表示设置年级的课时，如果每个班的课时都不一样，"
                             "请直接在课表中去设置，课时为零，表示没有这节课"));
  ws->Cells(6, 2).Font().SetColor(kRed);
  ws->Rows(6).Interior().SetColor(kYellow);
  put(ws, 7, 1, QStringLiteral("年级"));
  put(ws, 7, 2, QStringLiteral("班"));
  ws->Rows(7).SetRowHeight(18.75);
  ws->Rows(7).Borders(BorderIndex::EdgeTop).SetLineStyle(1);
  ws->Rows(7).Borders(BorderIndex::EdgeBottom).SetLineStyle(1);
  ws->Rows(7).Interior().SetColor(kGreen);
  // Style three gives each group two columns, teacher and hours, after one label column: group 1
  // takes 4 and 5. Style two gives it one column after grade and class: group 1 takes 5.
  auto column = [&](int g) { return three ? g * 2 + 2 : g + 3; };
  // Columns follow the group's index, so an unnamed group leaves a gap instead of shifting those
  // after it.
  for (int g = 0; g < M.Groups.size(); ++g) {
    const QString h = groupHeading(M.Groups[g]);
    if (!h.isEmpty()) ws->Cells(7, column(g)).SetValue(h);
  }

  int row = 7;
  if (!three)
    for (const GradeRecord& grade : M.Grades) {
      ++row;
      put(ws, row, 1, grade.名称);
      // Zero is the starting value for every named group; the first class's hours then overwrite
      // it. A grade without classes keeps the zeros.
      for (int g = 0; g < M.Groups.size(); ++g)
        if (!M.Groups[g].名称.isEmpty()) put(ws, row, column(g), 0);
      const ClassRecord* first = nullptr;
      for (const ClassRecord& c : M.Classes)
        if (c.年级名 == grade.名称) {
          first = &c;
          break;
        }
      if (!first) continue;
      // Several subject records may fall into one group, so hours add up over records and lesson
      // types. The cell is rewritten after each record and the last write holds the full total,
      // shared out over the weeks: 3 + 1 hours over 2 weeks give 2.
      QList<int> sums(M.Groups.size(), 0);
      for (const ClassSubjectRecord& s : first->科目) {
        const qint16 g = groupOf(s);
        if (g < 0) continue;
        for (const LessonTypeSettings& t : s.TypeSettings) sums[g] += t.课时;
        put(ws, row, column(g), int(conv::ToInt16(double(sums[g]) / W).value_or(0)));
      }
    }
  for (const ClassRecord& c : M.Classes) {
    ++row;
    if (three) {
      put(ws, row, 1, c.Key());
    } else {
      put(ws, row, 1, c.年级名);
      put(ws, row, 2, c.班名);
    }
    for (const ClassSubjectRecord& s : c.科目) {
      const qint16 g = groupOf(s);
      if (g < 0) continue;
      // put() skips an empty teacher, so without clearing first, a second record of the same group
      // would leave the earlier teacher's name standing.
      ws->Cells(row, column(g)).ClearContents();
      put(ws, row, column(g), s.教师);
      if (three)
        put(ws, row, column(g) + 1, s.TypeSettings.isEmpty() ? 0 : s.TypeSettings[0].课时 / W);
    }
  }
  handOver(std::move(book));
}

}  // namespace

// The numbers in these names do not follow the styles: OutKbSet2 writes style one and OutKbSet
// style two. The argument goes unused in all three, as the workbook is shown rather than saved
// under a given name.
void OutKbSet2(const QString&) { styleOne(); }
void OutKbSet(const QString&) { compactStyle(false); }
void OutKbSet3(const QString&) { compactStyle(true); }

}  // namespace zu
