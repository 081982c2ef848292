// The timetable print-outs of the print list, in the normal layout (days
// across) and the vertical one (days down), drawn directly or through the
// print template.
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <algorithm>

#include "model/Frontend.h"
#include "model/School.h"
#include "platform/Workbook.h"
#include "platform/WorkbookFile.h"
#include "printing/PrintCellTexts.h"
#include "printing/PrintGrids.h"
#include "printing/PrintKBClass.h"
#include "printing/PrintProgress.h"
#include "printing/ReportBooks.h"

namespace zu {
namespace {

using platform::Range;
using platform::Worksheet;

constexpr int kCentre = -4108;
constexpr int kRight = -4152;
constexpr int kStacked = -4166;
// Characters of the texts a print template may hold.
constexpr qint64 kMaxTemplateChars = 200'000;

class PrintRun {
 public:
  PrintRun(Worksheet* ws, bool vertical, PrintProgress& progress)
      : ws_(ws), vertical_(vertical), progress_(progress) {
    D_ = qMax<int>(M.上课天数, 0);
    P_ = qMax<int>(M.日课时, 0);
    s_ = LastMorningPeriod();
    perBand_ = M.每排课表;
  }

  // False, with the reason, when the template is asked for but cannot be
  // used.
  bool OpenTemplate(std::shared_ptr<platform::Workbook> book, QString* why) {
    tplBook_ = std::move(book);
    tpl_ = tplBook_ ? tplBook_->Sheet(QString::fromUtf16(kTemplateSheet)) : nullptr;
    if (!tplBook_) return false;  // the reader's reason stands
    if (!tpl_ || tpl_->IsEmpty()) {
      *why = QStringLiteral("需要其中的工作表“%1”，且不能是空的")
                 .arg(QString::fromUtf16(kTemplateSheet));
      tpl_ = nullptr;
      return false;
    }
    // Each print-out copies the block from A1 that holds the texts and
    // placeholders, with the merged areas they stand in: formats alone, far
    // out, widen it not.
    platform::CellRange block = tpl_->ValueArea();
    block.row1 = block.col1 = 1;
    for (bool grown = true; grown;) {
      grown = false;
      for (const platform::CellRange& m : tpl_->MergedAreasTouching(block)) {
        const platform::CellRange u{1, 1, std::max(block.row2, m.row2),
                                    std::max(block.col2, m.col2)};
        grown = grown || !(u == block);
        block = u;
      }
    }
    // One far too large is no template; nor one whose texts, gone through
    // for every placeholder of every print-out, would take long.
    if (!platform::BlockFits(*tpl_, block, why)) {
      tpl_ = nullptr;
      return false;
    }
    qint64 chars = 0;
    for (const auto& [key, cell] : tpl_->CellMap())
      if (block.Contains(Worksheet::RowOfKey(key), Worksheet::ColumnOfKey(key)))
        chars += cell.value.TextValue().size();
    if (chars > kMaxTemplateChars) {
      *why = QStringLiteral("其中的文字多于 %1 个字").arg(kMaxTemplateChars);
      tpl_ = nullptr;
      return false;
    }
    tR_ = block.row2;
    tC_ = block.col2;
    for (int c = 1; c <= tC_; ++c) ws_->SetColumnWidth(c, tpl_->ColumnWidth(c));
    return true;
  }

  void Run(const QList<PrintItem>& items) {
    for (int i = 0; i < items.size(); ++i) {
      const PrintItem& it = items[i];
      last_ = i == items.size() - 1;
      T_ = R_;
      if (it.BJ < 0) continue;
      if (it.xz >= 2 && it.xz <= 4) closeBand();
      bool pageBreak = !vertical_;
      switch (it.xz) {
        case 0:
        case 1:
          if (tpl_)
            templateTable(it);
          else if (vertical_)
            verticalTable(it);
          else
            normalTable(it);
          break;
        case 2:
          vertical_ ? verticalGrade(it) : normalGrade(it);
          pageBreak = true;
          break;
        case 3:
        case 4:
          if (roomGroupName(it).isEmpty()) continue;
          roomGroup(it);
          pageBreak = true;
          break;
        default:
          break;
      }
      // A break above an open band would leave a page of its own above it.
      if (pageBreak && n_ == 0) breakBelow();
    }
  }

 private:
  Range rng(int r1, int c1, int r2, int c2) { return ws_->Range(r1, c1, r2, c2); }

  void breakBelow() {
    if (!last_ && PrintOption(14)) ws_->AddHPageBreak(R_);
  }

  // An entry of another kind starts below a band still open.
  void closeBand() {
    if (n_ == 0) return;
    R_ = std::max(R_, bandBottom_);
    T_ = R_;
    n_ = 0;
    b_ = 0;
  }

  void writeGrid(int r1, int c1, int rows, int cols) {
    QList<QStringList> table;
    for (int r = 0; r < rows && r < M.GridBuffer.Rows(); ++r) {
      QStringList row;
      for (int c = 0; c < cols && c < M.GridBuffer.Columns(); ++c) row << M.GridBuffer(r, c);
      table << row;
    }
    if (table.isEmpty() || table[0].isEmpty()) return;
    rng(r1, c1, r1 + int(table.size()) - 1, c1 + int(table[0].size()) - 1).SetValues(table);
  }

  static void centre(const Range& r) {
    r.SetHorizontalAlignment(kCentre);
    r.SetVerticalAlignment(kCentre);
  }
  static void titleFont(const Range& r) {
    r.Font().SetBold(true);
    r.Font().SetName(QStringLiteral("黑体"));
    r.Font().SetSize(12);
  }
  static void label(const Range& r, const QString& text, bool stacked) {
    if (!r.Valid()) return;
    r.Merge();
    if (stacked) r.SetOrientation(kStacked);
    r.SetValue(text);
    r.Font().SetSize(10);
    r.Font().SetBold(true);
    r.SetHorizontalAlignment(kCentre);
    r.SetVerticalAlignment(kCentre);
  }

  // Progress text and title of a class or teacher entry.
  QString announce(const PrintItem& it, QString* key) {
    if (it.xz == 0) {
      const ClassRecord* c = At(M.Classes, it.BJ);
      *key = c ? c->年级名 + c->班名 : QString();
      progress_.SetText(QStringLiteral("正在生成") + *key + QStringLiteral("的课表..."));
      return M.学校名 + u' ' + *key + QStringLiteral(" 课表");
    }
    const TeacherRecord* t = At(M.Teachers, it.BJ);
    *key = t ? t->姓名 : QString();
    progress_.SetText(QStringLiteral("正在生成") + *key + QStringLiteral(" 的课表..."));
    return *key + QStringLiteral(" 课表");
  }

  qint16 fillTable(const PrintItem& it) {
    return it.xz == 0 ? FillClassGrid(it.BJ, it.kblr) : FillTeacherGrid(it.BJ, it.kblr);
  }

  // Band step after a class or teacher timetable of `width` columns whose
  // bottom (the next free row) is R. Gives whether the band is complete.
  bool advanceBand(int width) {
    bandBottom_ = std::max(bandBottom_, R_);
    ++n_;
    if (n_ < perBand_) {
      R_ = T_;
      b_ += width;
      return false;
    }
    R_ = std::max(R_, bandBottom_);
    bandBottom_ = 0;
    n_ = 0;
    b_ = 0;
    return true;
  }

  void templateTable(const PrintItem& it) {
    const Range block = rng(T_, b_ + 1, T_ + tR_ - 1, b_ + tC_);
    tpl_->Range(1, 1, tR_, tC_).CopyTo(ws_->Cells(T_, b_ + 1));
    // Every text of the block gone through once, whatever the placeholders.
    QHash<QString, QString> values;
    values.insert(QStringLiteral("[KBNAME]"), M.课表名);
    values.insert(QStringLiteral("[SCHOOLNAME]"), M.学校名);
    QString key;
    announce(it, &key);
    values.insert(QStringLiteral("[BAN-TEA]"), key);
    for (int p = 0; p < P_; ++p)
      for (int d = 0; d < D_; ++d) {
        const qint16 slot = qint16(p * D_ + d);
        values.insert(QStringLiteral("[J%1W%2]").arg(p).arg(d),
                      it.xz == 0 ? ClassCellText(it.BJ, slot, it.kblr, QStringLiteral("ban"))
                                 : TeacherCellText(it.BJ, slot, it.kblr));
      }
    block.ReplaceBracketed(values);
    for (int r = 1; r <= tR_; ++r)
      if (tpl_->HasRowHeight(r)) ws_->SetRowHeight(T_ + r - 1, tpl_->RowHeight(r));
    for (int c = 1; c <= tC_; ++c) ws_->SetColumnWidth(b_ + c, tpl_->ColumnWidth(c));
    R_ = T_ + tR_;
    const bool complete = advanceBand(tC_ + 2);
    if (vertical_ && complete) breakBelow();
  }

  void normalTable(const PrintItem& it) {
    QString key;
    const QString title = announce(it, &key);
    if (!M.课表页眉.isEmpty()) {
      ws_->Cells(R_, b_ + 1).SetValue(M.课表页眉);
      ++R_;
    }
    ws_->Cells(R_, b_ + 1).SetValue(title);
    ws_->Cells(R_, b_ + 1).SetHorizontalAlignment(kCentre);
    ++R_;
    const int rows = fillTable(it);
    writeGrid(R_, b_ + 2, rows, D_ + 1);
    const int r1 = R_, r2 = R_ + P_, cL = b_ + 1, c0 = b_ + 2, c2 = b_ + D_ + 2;
    centre(rng(r1 - 1, c0, r2, c2));
    ws_->SetRowHeight(r1 - 1, 21.75);
    const Range titleRow = rng(r1 - 1, cL, r1 - 1, c2);
    titleRow.Merge();
    titleFont(titleRow);
    rng(r1, cL, r1, c2).Font().SetBold(true);
    if (P_ > 0) label(rng(r1 + 1, cL, r1 + 1 + s_, cL), QStringLiteral("上午"), true);
    if (P_ > 0 && s_ < P_ - 1) label(rng(r1 + 2 + s_, cL, r2, cL), QStringLiteral("下午"), true);
    ws_->SetColumnWidth(cL, 3.63);
    rng(r1 + 1, c0, r2, c0).Font().SetBold(true);
    rng(r1 + 1, c0, r2, c2).Font().SetSize(10);
    rng(r1, cL, r2, c2).Borders().SetLineStyle(1);
    R_ = r2 + 1;
    footer(c2);
    ++R_;
    advanceBand(D_ + 3);
  }

  void verticalTable(const PrintItem& it) {
    QString key;
    const QString title = announce(it, &key);
    if (!M.课表页眉.isEmpty()) {
      ws_->Cells(R_, b_ + 1).SetValue(M.课表页眉);
      ++R_;
    }
    ws_->Cells(R_, b_ + 1).SetValue(title);
    fillTable(it);
    const int rows = TransposeGrid();
    R_ += 2;
    const int c1 = b_ + 1, c2 = b_ + 1 + P_;
    writeGrid(R_, c1, rows, P_ + 1);
    centre(rng(R_ - 1, c1, R_ + D_, c2));
    if (P_ > 0) label(rng(R_ - 1, b_ + 2, R_ - 1, b_ + 2 + s_), QStringLiteral("上午"), false);
    if (P_ > 0 && s_ < P_ - 1)
      label(rng(R_ - 1, b_ + 3 + s_, R_ - 1, c2), QStringLiteral("下午"), false);
    const Range time = rng(R_ - 1, c1, R_, c1);
    time.Merge();
    time.SetValue(QStringLiteral("时间"));
    rng(R_ + 1, b_ + 2, R_ + D_, c2).Font().SetSize(10);
    rng(R_ - 1, c1, R_ + D_, c2).Borders().SetLineStyle(1);
    R_ = R_ + rows;
    footer(c2);
    ++R_;
    if (advanceBand(P_ + 2)) breakBelow();
  }

  void footer(int column) {
    if (M.课表页脚.isEmpty()) return;
    const Range f = ws_->Cells(R_, column);
    f.SetValue(M.课表页脚);
    f.SetHorizontalAlignment(kRight);
    f.SetWrapText(false);
    ++R_;
  }

  // Title of a grade or whole-school table; gives whether it is the whole school.
  bool gradeTitle(const PrintItem& it) {
    const GradeRecord* g = it.BJ <= UBound(M.Grades) ? At(M.Grades, it.BJ) : nullptr;
    const bool whole = it.BJ > UBound(M.Grades);
    if (!whole) {
      const QString name = g ? g->名称 : QString();
      progress_.SetText(QStringLiteral("正在生成") + name + QStringLiteral("的总课表..."));
      ws_->Cells(R_, 1).SetValue(M.学校名 + name + QStringLiteral("的总课表"));
    } else {
      progress_.SetText(QStringLiteral("正在生成") + M.学校名 + QStringLiteral("的全校总课表..."));
      ws_->Cells(R_, 1).SetValue(M.学校名 + QStringLiteral("的全校总课表"));
    }
    return whole;
  }

  static bool subjectsOnly() { return !PrintOption(5) && !PrintOption(6); }

  // Cells of the block whose weeks differ lie flat in a widened column.
  void flattenMultiWeek(int r1, int c1, int r2, int c2) {
    progress_.SetText(QStringLiteral("正在对课表进行格式设置..."));
    if (!subjectsOnly()) return;
    for (int c = c1; c <= c2; ++c)
      for (int r = r1; r <= r2; ++r)
        if (ws_->ValueAt(r, c).ToText().contains(u'\n')) {
          ws_->Cells(r, c).SetOrientation(0);
          ws_->SetColumnWidth(c, 5.63);
        }
  }

  void bodyWidths(int lastColumn, const Range& body) {
    const bool narrow = subjectsOnly();
    for (int c = 1; c <= lastColumn; ++c) ws_->SetColumnWidth(c, narrow ? 2.75 : 5.63);
    body.SetOrientation(narrow ? kStacked : 0);
  }

  void normalGrade(const PrintItem& it) {
    ++R_;
    const bool whole = gradeTitle(it);
    const int c0 = whole ? 2 : 1;
    ++R_;
    const int m = FillGradeGrid(it.BJ, it.kblr);
    const int r1 = R_, r2 = R_ + m - 1, c2 = D_ * P_ + 2;
    writeGrid(r1, c0, m, c2 - c0 + 1);
    const Range titleRow = rng(r1 - 1, 1, r1 - 1, c2);
    titleRow.Merge();
    titleFont(titleRow);
    rng(r1 + 2, c0 + 1, r2, c2).Font().SetSize(10);
    bodyWidths(c2, rng(r1 + 1, 1, r2, c2));
    for (int j = 0; j < D_; ++j) rng(r1, c0 + j * P_ + 1, r1, c0 + (j + 1) * P_).Merge();
    centre(rng(r1, 1, r2, c2));
    rng(r1, 1, r2, c2).Borders().SetLineStyle(1);
    if (whole) {
      int row = r1 + 2;
      for (int g = 0; g < M.Grades.size(); ++g) {
        const int count = int(ClassesOfGrade(qint16(g)).size());
        if (count == 0) continue;
        const Range r = rng(row, 1, row + count - 1, 1);
        r.Merge();
        r.SetValue(M.Grades[g].名称);
        row += count;
      }
    }
    flattenMultiWeek(r1, c0, r2, c2);
    R_ = r2 + 2;
  }

  void verticalGrade(const PrintItem& it) {
    ++R_;
    const bool whole = gradeTitle(it);
    if (whole) ++R_;
    ++R_;
    const int r1 = R_;
    FillGradeGrid(it.BJ, it.kblr);
    const int rows = TransposeGrid();
    const int C = M.GridBuffer.Columns();
    const int last = r1 + D_ * P_ + 1;
    writeGrid(r1, 1, rows, C);
    rng(r1 + 1, 2, last, C).Font().SetSize(10);
    bodyWidths(C, rng(r1 + 1, 1, last, C));
    for (int d = 0; d < D_; ++d) {
      const Range r = rng(r1 + d * P_ + 1, 1, r1 + (d + 1) * P_, 1);
      r.Merge();
      r.SetOrientation(kStacked);
    }
    ws_->SetColumnWidth(1, 3.63);
    centre(rng(r1, 1, last, C));
    rng(whole ? r1 - 1 : r1, 1, r1 + D_ * P_, C).Borders().SetLineStyle(1);
    if (whole) {
      int column = 3;
      for (int g = 0; g < M.Grades.size(); ++g) {
        const int count = int(ClassesOfGrade(qint16(g)).size());
        if (count == 0) continue;
        const Range r = rng(r1 - 1, column, r1 - 1, column + count - 1);
        r.Merge();
        r.SetValue(M.Grades[g].名称);
        r.SetHorizontalAlignment(kCentre);
        column += count;
      }
    }
    flattenMultiWeek(r1, 1, last, C);
    R_ = r1 + rows + 1;
    if (!M.课表页脚.isEmpty()) {
      if (C - 2 >= 1) ws_->Cells(R_, C - 2).SetValue(M.课表页脚);
      ++R_;
    }
  }

  // A room or group without a name (the empty record of a school that has
  // none) gives no timetable.
  static QString roomGroupName(const PrintItem& it) {
    if (it.xz == 4) {
      const GroupRecord* g = At(M.Groups, it.BJ);
      return g ? g->名称 : QString();
    }
    const RoomRecord* r = At(M.Rooms, it.BJ);
    return r ? r->名称 : QString();
  }

  void roomGroup(const PrintItem& it) {
    const bool group = it.xz == 4;
    const QString name = roomGroupName(it);
    if (group) {
      progress_.SetText(QStringLiteral("正在生成") + name + QStringLiteral("组 的课表..."));
      ws_->Cells(R_, 1).SetValue(name + QStringLiteral("组 课表"));
    } else {
      progress_.SetText(QStringLiteral("正在生成") + name + QStringLiteral(" 的课表..."));
      ws_->Cells(R_, 1).SetValue(name + QStringLiteral(" 课表"));
    }
    const int rows = FillRoomGroupGrid(name, it.kblr, group);
    ++R_;
    const int r1 = R_, r2 = R_ + P_, c2 = D_ + 1;
    writeGrid(r1, 1, rows, D_ + 1);
    centre(rng(r1 - 1, 1, r2, c2));
    ws_->SetRowHeight(r1 - 1, 21.75);
    const Range titleRow = rng(r1 - 1, 1, r1 - 1, c2);
    titleRow.Merge();
    titleFont(titleRow);
    rng(r1, 1, r1, c2).Font().SetBold(true);
    rng(r1 + 1, 1, r2, c2).Font().SetSize(10);
    for (int c = 2; c <= c2; ++c) ws_->SetColumnWidth(c, 9.7);
    rng(r1 - 1, 1, r2, c2).Borders().SetLineStyle(1);
    R_ = r2 + 2;
  }

  Worksheet* ws_;
  bool vertical_;
  PrintProgress& progress_;
  int D_ = 0, P_ = 0, s_ = 0, perBand_ = 1;
  int R_ = 2, T_ = 2, b_ = 0, n_ = 0, bandBottom_ = 0;
  bool last_ = false;
  std::shared_ptr<platform::Workbook> tplBook_;
  Worksheet* tpl_ = nullptr;
  int tR_ = 0, tC_ = 0;
};

// The print template. A missing one (as on the first print-out) is built
// first and saved where the next print-out looks; should the save fail,
// this print-out still uses it.
// Whether the template is a default one laid out for another week (the one
// shipped is laid out for a new school's): a placeholder for every period and
// day of a week of another shape. Printed through, it would leave lessons out
// or show days and periods the school does not have. A template of the
// school's own making, with placeholders where it wants them, is no such one.
bool madeForAnotherWeek(const platform::Workbook& book) {
  const Worksheet* t = book.Sheet(QString::fromUtf16(kTemplateSheet));
  if (!t) return false;  // refused when opened
  const platform::CellRange area = t->ValueArea();
  if (!platform::BlockFits(*t, area)) return false;
  static const QRegularExpression mark(QStringLiteral("\\[J(\\d+)W(\\d+)\\]"),
                                       QRegularExpression::CaseInsensitiveOption);
  QSet<std::pair<int, int>> found;
  int periods = 0, days = 0;
  // The texts the template holds, not every cell of their block.
  for (const auto& [key, cell] : t->CellMap()) {
    if (!cell.value.IsText()) continue;
    for (auto m = mark.globalMatch(cell.value.TextValue()); m.hasNext();) {
      const QRegularExpressionMatch one = m.next();
      const int p = one.captured(1).toInt(), d = one.captured(2).toInt();
      found.insert({p, d});
      periods = qMax(periods, p + 1);
      days = qMax(days, d + 1);
    }
  }
  const bool wholeWeek = !found.isEmpty() && found.size() == qsizetype(periods) * days;
  return wholeWeek && (periods != qMax<int>(M.日课时, 0) || days != qMax<int>(M.上课天数, 0));
}

// Null, with the reader's reason, when the file there cannot be read.
std::shared_ptr<platform::Workbook> templateBook(PrintProgress& progress, QString* why) {
  const QString path = PrintTemplatePath();
  if (QFileInfo::exists(path)) {
    std::shared_ptr<platform::Workbook> book = platform::LoadWorkbook(path, why);
    if (!book) return book;
    if (!madeForAnotherWeek(*book)) {
      TellOfTemplateValuesOnly(*book);
      return book;
    }
    // The file stays as it is; this print-out uses the school's own week.
    progress.SetText(QStringLiteral("打印模板与本校的作息不符，正在按本校的作息生成打印模板..."));
    return BuildPrintTemplate();
  }
  progress.SetText(QStringLiteral("请稍候，正在生成默认打印模板..."));
  std::shared_ptr<platform::Workbook> book = BuildPrintTemplate();
  book->SaveAs(PrintTemplateWritePath());
  return book;
}

bool usesTemplate(const QList<PrintItem>& items) {
  if (!PrintOption(15)) return false;
  return std::any_of(items.begin(), items.end(),
                     [](const PrintItem& it) { return it.BJ >= 0 && (it.xz == 0 || it.xz == 1); });
}

}  // namespace

void PrintKBClass::printList(bool vertical) {
  outBook_ = std::make_shared<platform::Workbook>(1);
  outSheet_ = outBook_->Sheet(1);
  SetPrintPageSetup(outSheet_);

  std::unique_ptr<PrintProgress> progress =
      OpenPrintProgress(QStringLiteral("请稍候，正在生成课表..."));
  PrintRun run(outSheet_, vertical, *progress);
  QString why;
  if (usesTemplate(items_) && !run.OpenTemplate(templateBook(*progress, &why), &why)) {
    progress.reset();
    UI().MessageBox(
        QStringLiteral("打印模板“%1”不可用（%2），"
                       "课表没有生成。请先生成默认打印模板，或在系统设置中不使用打印模板。")
            .arg(PrintTemplatePath(), why),
        MsgButtons::Ok, MsgIcon::Exclamation);
    return;
  }
  run.Run(items_);
  progress.reset();

  const bool anyEntry =
      std::any_of(items_.begin(), items_.end(), [](const PrintItem& it) { return it.BJ >= 0; });
  if (anyEntry && outSheet_->IsEmpty()) {
    UI().MessageBox(QStringLiteral("课表生成失败：没有可以打印的内容。"), MsgButtons::Ok,
                    MsgIcon::Exclamation);
    return;
  }
  HandOverPreview(outBook_);
}

}  // namespace zu
