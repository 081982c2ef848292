/*
 * Builds spreadsheet packages of a chosen kind and approximate cell count, filled with invented
 * school data, and zips them in memory. The kind and count are first turned into a shape; each
 * sheet is then written cell by cell from a pure function of kind, sheet, row and column, so the
 * same request gives the same cell contents, and a single cell's expected text can be had without
 * building anything. Texts go into one string table shared by all sheets, which can be written out
 * only after the last sheet. A separate helper pads a package to an exact byte size.
 */
#include "support/HonestWorkbooks.h"

#include <zip.h>

#include <QHash>
#include <QStringList>
#include <algorithm>

namespace zu::test {

namespace {

// The shape of a sheet of the kind: rows of data below `titleRows`, and
// columns.
struct HonestShape {
  int titleRows = 1;
  qint64 rows = 0;
  int columns = 0;
  int sheets = 1;
};

// kListColumns goes with ValueAt: number and name plus the five headings listed there. A larger
// value would read past the end of those headings.
constexpr int kAttendanceDays = 100, kScoreColumns = 61, kListColumns = 7, kClassPupils = 50,
              kClassColumns = 20, kMaxHonestSheets = 1000;

// Turns a wanted cell count into whole rows, or whole sheets for ManySheets, rounding down. For
// Attendance, 10200 cells over 102 columns make 100 rows, 2 of them titles, so 98 rows of data. A
// very small count still gives one row of data, and so more cells than asked for.
HonestShape ShapeOf(HonestKind kind, qint64 cells) {
  HonestShape s;
  switch (kind) {
    case HonestKind::Attendance:
      s.titleRows = 2;
      s.columns = kAttendanceDays + 2;
      break;
    case HonestKind::ScoreGrid:
    case HonestKind::BorderedBlank:
      s.columns = kScoreColumns;
      break;
    case HonestKind::LongList:
      s.columns = kListColumns;
      break;
    case HonestKind::ManySheets:
      s.columns = kClassColumns;
      s.rows = kClassPupils;
      // One sheet holds 20 columns of 50 pupils and a heading row, 1020 cells, so 10200 cells give
      // 10 sheets. The clamp keeps at least one sheet and at most kMaxHonestSheets, so larger
      // counts stop growing at 1020000 cells.
      s.sheets = int(std::clamp<qint64>(cells / (qint64(kClassColumns) * (kClassPupils + 1)), 1,
                                        kMaxHonestSheets));
      return s;
  }
  s.rows = std::max<qint64>(1, cells / s.columns - s.titleRows);
  return s;
}

// Column letters have no zero digit, hence the c - 1 in both places. 26 gives Z and stops; 27
// gives A, then 1 is left and gives another A; 102 gives X, then 3 is left and gives C: "CX".
// Columns count from 1.
QByteArray ColumnName(int c) {
  QByteArray s;
  for (; c > 0; c = (c - 1) / 26) s.prepend(char('A' + (c - 1) % 26));
  return s;
}
QByteArray Ref(qint64 r, int c) { return ColumnName(c) + QByteArray::number(r); }

const char* const kSurnames = "赵钱孙李周吴郑王冯陈褚卫蒋沈韩杨朱秦尤许何吕施张";
const char* const kGiven = "伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华";

// Both lists have 24 characters. Pupil 25 takes the second surname and the second given character
// twice, then 25: 钱芳芳25. The three characters repeat only after 24 × 24 × 24 pupils and the number
// after 97, which share no factor, so equal names are 1340928 pupils apart. The string table
// therefore grows with the rows.
QString PupilName(qint64 i) {
  const QString sur = QString::fromUtf8(kSurnames), given = QString::fromUtf8(kGiven);
  return QString(sur[i % sur.size()]) + given[(i / sur.size()) % given.size()] +
         given[(i / (sur.size() * given.size()) + i) % given.size()] + QString::number(i % 97);
}

// A cell's content: nothing, a number, or a text.
struct HonestValue {
  enum { None, Number, Text } type = None;
  double number = 0;
  QString text;
};

HonestValue Number(double d) { return {HonestValue::Number, d, {}}; }
HonestValue Text(const QString& t) { return {HonestValue::Text, 0, t}; }

const char* const kSubjects[] = {"语文", "数学", "英语", "物理", "化学", "生物",
                                 "历史", "地理", "政治", "体育", "音乐", "美术"};

// Row r counts from 1 over the whole sheet, title rows included.
HonestValue ValueAt(HonestKind kind, const HonestShape& s, int sheet, qint64 r, int c) {
  if (r <= s.titleRows) {
    // The title stands in the first column alone; SheetPart merges the rest of the row into it.
    if (kind == HonestKind::Attendance && r == 1)
      return c == 1 ? Text(QStringLiteral("2026年秋季学期 学生出勤登记表")) : HonestValue{};
    if (c == 1) return Text(QStringLiteral("学号"));
    if (c == 2) return Text(QStringLiteral("姓名"));
    switch (kind) {
      case HonestKind::Attendance:
        return Text(QStringLiteral("第%1天").arg(c - 2));
      case HonestKind::LongList: {
        static const char* const heads[] = {"性别", "班级", "出生日期", "家庭住址", "联系电话"};
        return Text(QString::fromUtf8(heads[c - 3]));
      }
      default:
        // Subjects repeat with a rising number: column 3 is 语文1, column 15 is 语文2.
        return Text(QString::fromUtf8(kSubjects[(c - 3) % 12]) + QString::number((c - 3) / 12 + 1));
    }
  }
  // Pupils are numbered on from sheet to sheet: with 50 rows a sheet, the first pupil of the
  // second sheet is 51, so student numbers do not repeat within a workbook.
  const qint64 pupil = r - s.titleRows + qint64(sheet) * s.rows;
  if (c == 1) return Number(double(20260000 + pupil));
  if (c == 2) return Text(PupilName(pupil));
  switch (kind) {
    case HonestKind::Attendance:
      // Nearly all are present: a 0 falls on every 37th sum, for pupil 1 first in column 36.
      return Number((pupil + c) % 37 == 0 ? 0 : 1);
    case HonestKind::ScoreGrid:
    case HonestKind::ManySheets:
      // Scores run from 0 to 99.5 in halves. Pupil 1 has 70 in column 3 (37 + 33, even sum) and
      // 81.5 in column 4 (37 + 44, odd sum).
      return Number(double((pupil * 37 + c * 11) % 100) + ((pupil + c) % 2 ? 0.5 : 0));
    case HonestKind::BorderedBlank:
      // Only headings, numbers and names are filled; the other cells are still written, with
      // borders and no value.
      return {};
    case HonestKind::LongList:
      switch (c) {
        case 3:
          return Text(pupil % 2 ? QStringLiteral("男") : QStringLiteral("女"));
        case 4:
          return Text(QStringLiteral("初%1（%2）班").arg(pupil % 3 + 1).arg(pupil / 50 % 40 + 1));
        case 5:
          // A date is stored as a count of days, and only the date format of style 3 in SheetPart
          // makes it show as one.
          return Number(double(38000 + pupil % 1500));
        case 6:
          return Text(QStringLiteral("城关镇幸福路%1号%2单元%3室")
                          .arg(pupil % 900 + 1)
                          .arg(pupil % 6 + 1)
                          .arg(pupil % 30 + 101));
        default:
          // Padded to nine digits, so pupil 1 gets 13000007919. As 7919 shares no factor with
          // 1000000000, each pupil of a list gets a number of his own, and so another shared
          // string.
          return Text(QStringLiteral("13%1").arg(pupil * 7919 % 1000000000, 9, 10, QChar(u'0')));
      }
  }
  return {};
}

QByteArray Escaped(const QString& t) { return t.toHtmlEscaped().toUtf8(); }

// These three are set when the program starts, in the order they stand, and kHonestStyles is
// joined from the first two: they must stay above it.
const QByteArray kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
const QByteArray kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const QByteArray kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Styles: 0 plain, 1 the title (bold, larger, centred), 2 thin borders all
// round, 3 thin borders with a date format, 4 a header: bold, bordered,
// grey, centred.
const QByteArray kHonestStyles =
    kXmlHead + "<styleSheet xmlns=\"" + kMain +
    "\"><numFmts count=\"1\"><numFmt numFmtId=\"176\" "
    "formatCode=\"yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;\"/></numFmts>"
    "<fonts count=\"3\"><font><sz val=\"11\"/><color theme=\"1\"/><name val=\"宋体\"/>"
    "<family val=\"2\"/><charset val=\"134\"/><scheme val=\"minor\"/></font>"
    "<font><b/><sz val=\"16\"/><color theme=\"1\"/><name val=\"黑体\"/><family val=\"3\"/>"
    "<charset val=\"134\"/></font><font><b/><sz val=\"11\"/><color theme=\"1\"/>"
    "<name val=\"宋体\"/><family val=\"3\"/><charset val=\"134\"/></font></fonts>"
    "<fills count=\"3\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
    "patternType=\"gray125\"/></fill><fill><patternFill patternType=\"solid\"><fgColor "
    "theme=\"0\" tint=\"-0.14996795556505021\"/><bgColor indexed=\"64\"/></patternFill></fill>"
    "</fills><borders count=\"2\"><border><left/><right/><top/><bottom/><diagonal/></border>"
    "<border><left style=\"thin\"><color indexed=\"64\"/></left><right style=\"thin\"><color "
    "indexed=\"64\"/></right><top style=\"thin\"><color indexed=\"64\"/></top><bottom "
    "style=\"thin\"><color indexed=\"64\"/></bottom><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\">"
    "<alignment vertical=\"center\"/></xf></cellStyleXfs><cellXfs count=\"5\">"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"><alignment "
    "vertical=\"center\"/></xf><xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" "
    "xfId=\"0\" applyFont=\"1\" applyAlignment=\"1\"><alignment horizontal=\"center\" "
    "vertical=\"center\"/></xf><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"1\" "
    "xfId=\"0\" applyBorder=\"1\" applyAlignment=\"1\"><alignment horizontal=\"center\" "
    "vertical=\"center\"/></xf><xf numFmtId=\"176\" fontId=\"0\" fillId=\"0\" borderId=\"1\" "
    "xfId=\"0\" applyNumberFormat=\"1\" applyBorder=\"1\"><alignment vertical=\"center\"/></xf>"
    "<xf numFmtId=\"0\" fontId=\"2\" fillId=\"2\" borderId=\"1\" xfId=\"0\" applyFont=\"1\" "
    "applyFill=\"1\" applyBorder=\"1\" applyAlignment=\"1\"><alignment horizontal=\"center\" "
    "vertical=\"center\" wrapText=\"1\"/></xf></cellXfs><cellStyles count=\"1\"><cellStyle "
    "name=\"常规\" xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>";

// The shared strings in the order first used.
class StringTable {
 public:
  // Cells refer to a text by its position in list_, so nothing may be reordered or removed once an
  // index has been given out. The index is the size of the list before the text is added.
  int Index(const QString& s) {
    const auto it = index_.constFind(s);
    if (it != index_.cend()) return *it;
    index_.insert(s, int(list_.size()));
    list_ << s;
    return int(list_.size()) - 1;
  }
  // `uses` counts the cells that refer to a text, repeats included, while uniqueCount is the
  // number of different texts. Call it after the last sheet is written, or later texts would be
  // missing.
  QByteArray Part(qint64 uses) const {
    QByteArray out = kXmlHead + "<sst xmlns=\"" + kMain + "\" count=\"" + QByteArray::number(uses) +
                     "\" uniqueCount=\"" + QByteArray::number(list_.size()) + "\">";
    for (const QString& s : list_) out += "<si><t>" + Escaped(s) + "</t></si>";
    return out + "</sst>";
  }

 private:
  QHash<QString, int> index_;
  QStringList list_;
};

// Adds to *uses for text cells only, and to *held for each cell written, empty ones included. Both
// run on over the sheets of a workbook, so the caller sets them to zero once.
QByteArray SheetPart(HonestKind kind, const HonestShape& s, int sheet, StringTable* strings,
                     qint64* uses, qint64* held) {
  const qint64 lastRow = s.titleRows + s.rows;
  QByteArray out = kXmlHead + "<worksheet xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
                   "\"><dimension ref=\"A1:" + Ref(lastRow, s.columns) +
                   "\"/><sheetViews><sheetView " + (sheet == 0 ? "tabSelected=\"1\" " : "") +
                   "workbookViewId=\"0\"><pane xSplit=\"2\" ySplit=\"" +
                   QByteArray::number(s.titleRows) + "\" topLeftCell=\"C" +
                   QByteArray::number(s.titleRows + 1) +
                   "\" activePane=\"bottomRight\" state=\"frozen\"/></sheetView></sheetViews>"
                   "<sheetFormatPr defaultColWidth=\"9\" defaultRowHeight=\"13.5\"/><cols>"
                   "<col min=\"1\" max=\"1\" width=\"11.625\" customWidth=\"1\"/>"
                   "<col min=\"2\" max=\"2\" width=\"9.5\" customWidth=\"1\"/>";
  if (s.columns > 2)
    out += "<col min=\"3\" max=\"" + QByteArray::number(s.columns) + "\" width=\"" +
           (kind == HonestKind::Attendance ? "3.625" : "8.25") + "\" customWidth=\"1\"/>";
  out += "</cols><sheetData>";
  const QByteArray spans = " spans=\"1:" + QByteArray::number(s.columns) + "\"";
  for (qint64 r = 1; r <= lastRow; ++r) {
    out += "<row r=\"" + QByteArray::number(r) + "\"" + spans;
    if (r <= s.titleRows)
      out += " ht=\"" + QByteArray(r == 1 ? "27" : "20") + "\" customHeight=\"1\"";
    out += ">";
    for (int c = 1; c <= s.columns; ++c) {
      const HonestValue v = ValueAt(kind, s, sheet, r, c);
      const bool title = kind == HonestKind::Attendance && r == 1;
      // The order of the tests matters: the title row is also within titleRows, and the heading of
      // the date column must get the header style before column 5 is looked at.
      const int style = title                                    ? 1
                        : r <= s.titleRows                       ? 4
                        : kind == HonestKind::LongList && c == 5 ? 3
                                                                 : 2;
      if (title && c > 1) {
        out += "<c r=\"" + Ref(r, c) + "\" s=\"1\"/>";
      } else if (v.type == HonestValue::None) {
        out += "<c r=\"" + Ref(r, c) + "\" s=\"" + QByteArray::number(style) + "\"/>";
      } else if (v.type == HonestValue::Number) {
        // Fifteen digits keep student numbers whole; the default of six would write 20260001 as
        // 2.026e+07.
        out += "<c r=\"" + Ref(r, c) + "\" s=\"" + QByteArray::number(style) + "\"><v>" +
               QByteArray::number(v.number, 'g', 15) + "</v></c>";
      } else {
        ++*uses;
        out += "<c r=\"" + Ref(r, c) + "\" s=\"" + QByteArray::number(style) + "\" t=\"s\"><v>" +
               QByteArray::number(strings->Index(v.text)) + "</v></c>";
      }
      ++*held;
    }
    out += "</row>";
  }
  out += "</sheetData>";
  if (kind == HonestKind::Attendance)
    out += "<mergeCells count=\"1\"><mergeCell ref=\"A1:" + Ref(1, s.columns) + "\"/></mergeCells>";
  // The format fixes the order of the elements after sheetData: merged cells, phonetics, margins,
  // page setup, then the footer.
  out +=
      "<phoneticPr fontId=\"1\" type=\"noConversion\"/><pageMargins left=\"0.7\" "
      "right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/><pageSetup "
      "paperSize=\"9\" orientation=\"" +
      QByteArray(s.columns > 10 ? "landscape" : "portrait") +
      "\"/><headerFooter><oddFooter>&amp;C第 &amp;P 页，共 &amp;N 页</oddFooter></headerFooter>"
      "</worksheet>";
  return out;
}

}  // namespace

QByteArray ZippedParts(const std::vector<std::pair<QByteArray, QByteArray>>& parts) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
  // zip_close lets go of the source it writes to. This second reference keeps the finished bytes
  // readable afterwards, until zip_source_free below.
  zip_source_keep(out);
  zip_t* z = zip_open_from_source(out, ZIP_TRUNCATE, &err);
  zip_error_fini(&err);
  for (const auto& [name, body] : parts) {
    // The zero means libzip neither copies nor frees the bytes. They are read only in zip_close,
    // so `parts` must stay unchanged until then; the loop binds references, not copies, for the
    // same reason.
    zip_source_t* src = zip_source_buffer(z, body.constData(), zip_uint64_t(body.size()), 0);
    const zip_int64_t i = zip_file_add(z, name.constData(), src, ZIP_FL_OVERWRITE);
    zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, 6);
  }
  zip_close(z);
  QByteArray data;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_source_stat(out, &st) == 0 && zip_source_open(out) == 0) {
    data.resize(qsizetype(st.size));
    zip_source_read(out, data.data(), st.size);
    zip_source_close(out);
  }
  zip_source_free(out);
  return data;
}

// Pads with one extra entry until the package has exactly `bytes` bytes. The result is empty if
// that can't be reached: when the package is already larger, when the room left is too small for
// the entry's own headers, or after 32 tries.
QByteArray ZippedPartsOfSize(std::vector<std::pair<QByteArray, QByteArray>> parts, qint64 bytes) {
  const QByteArray bare = ZippedParts(parts);
  if (bare.size() == bytes) return bare;
  parts.push_back({"docProps/thumbnail.jpeg", QByteArray()});
  // Refers into the vector, so nothing may be added to `parts` after this.
  QByteArray& pad = parts.back().second;
  // A fixed seed makes the padding the same on each run. The loop takes the top byte of each step
  // because the lowest byte of such a generator repeats after 256 steps, which deflate would
  // shrink.
  quint32 seed = 12345;
  // Deflate keeps such bytes as they are, but for a few of its own each
  // block: the length is found in a few steps.
  qint64 want = bytes - bare.size();
  for (int tries = 0; tries < 32 && want > 0; ++tries) {
    while (pad.size() < want) pad.append(char((seed = seed * 1103515245u + 12345u) >> 24));
    pad.truncate(qsizetype(want));
    const QByteArray made = ZippedParts(parts);
    if (made.size() == bytes) return made;
    // Corrects by the error just measured: if a pad of 4000 gives a package 130 bytes too long,
    // the next try uses 3870.
    want += bytes - made.size();
  }
  return {};
}

const std::vector<HonestWorkbook>& HonestWorkbooks() {
  static const std::vector<HonestWorkbook> all = {
      {"attendance", HonestKind::Attendance},        {"score-grid", HonestKind::ScoreGrid},
      {"bordered-blank", HonestKind::BorderedBlank}, {"long-list", HonestKind::LongList},
      {"many-sheets", HonestKind::ManySheets},
  };
  return all;
}

// `cells` is a target; the number really written goes to *held, which may be null.
QByteArray MakeHonestWorkbook(HonestKind kind, qint64 cells, qint64* held) {
  const HonestShape s = ShapeOf(kind, cells);
  StringTable strings;
  qint64 uses = 0, count = 0;
  std::vector<std::pair<QByteArray, QByteArray>> parts;
  QByteArray book = kXmlHead + "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
                    "\"><workbookPr/><bookViews><workbookView xWindow=\"0\" yWindow=\"0\" "
                    "windowWidth=\"28800\" windowHeight=\"12300\"/></bookViews><sheets>";
  QByteArray rels = kXmlHead +
                    "<Relationships xmlns=\"http://schemas.openxmlformats.org/"
                    "package/2006/relationships\">";
  QByteArray names = "<definedNames>";
  QByteArray types = kXmlHead +
                     "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                     "content-types\"><Default Extension=\"rels\" "
                     "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                     "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
  for (int i = 0; i < s.sheets; ++i) {
    const QByteArray n = QByteArray::number(i + 1);
    const QString title = kind == HonestKind::ManySheets
                              ? QStringLiteral("初%1（%2）班").arg(i / 40 + 1).arg(i % 40 + 1)
                              : QStringLiteral("Sheet1");
    book += "<sheet name=\"" + Escaped(title) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + kRel +
            "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
    // localSheetId counts from 0, unlike sheetId and the file names, which count from 1.
    names += "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"" + QByteArray::number(i) +
             "\">'" + Escaped(title) + "'!$1:$" + QByteArray::number(s.titleRows) +
             "</definedName>";
    types += "<Override PartName=\"/xl/worksheets/sheet" + n +
             ".xml\" ContentType=\"application/"
             "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    parts.push_back(
        {"xl/worksheets/sheet" + n + ".xml", SheetPart(kind, s, i, &strings, &uses, &count)});
  }
  // Sheets take rId1 up to their number; styles and shared strings take the next two, so no id is
  // used twice.
  const QByteArray m = QByteArray::number(s.sheets + 1);
  book += "</sheets>" + names + "</definedNames><calcPr calcId=\"191029\"/></workbook>";
  rels += "<Relationship Id=\"rId" + m + "\" Type=\"" + kRel +
          "/styles\" Target=\"styles.xml\"/><Relationship Id=\"rId" +
          QByteArray::number(s.sheets + 2) + "\" Type=\"" + kRel +
          "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
  types +=
      "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
      "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/></Types>";
  parts.push_back({"[Content_Types].xml", types});
  parts.push_back({"xl/workbook.xml", book});
  parts.push_back({"xl/_rels/workbook.xml.rels", rels});
  parts.push_back({"xl/styles.xml", kHonestStyles});
  parts.push_back({"xl/sharedStrings.xml", strings.Part(uses)});
  if (held) *held = count;
  return ZippedParts(parts);
}

// Gives the text of a cell on the first sheet, with numbers written as SheetPart writes them, so a
// date comes back as its day count and an empty cell as an empty string. Row and column count from
// 1, title rows included, and the column must lie within the sheet. `cells` does not affect the
// result, since the number of rows counts only from the second sheet on; a row below the last one
// still yields a value.
QString HonestCellText(HonestKind kind, qint64 cells, int row, int column) {
  const HonestShape s = ShapeOf(kind, cells);
  const HonestValue v = ValueAt(kind, s, 0, row, column);
  if (v.type == HonestValue::Number) return QString::number(v.number, 'g', 15);
  return v.text;
}

}  // namespace zu::test
