/*
 * Saves a workbook as an xlsx file through libxlsxwriter. SaveXlsx checks the cell count against
 * the read limits, opens a save file and gives the library a path to its descriptor. WriteSheet
 * then passes on one sheet at a time, with a FormatCache shared between them that turns cell
 * formats into library formats. Closing the workbook is what produces the file. The result is read
 * back with libzip and measured against the limits once more, and the final commit alone replaces
 * the old file, so an earlier failure leaves that one as it was.
 */
#include "platform/XlsxWriter.h"

#include <sys/stat.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <QHash>
#include <QSaveFile>
#include <cerrno>
#include <unordered_map>
#include <vector>

#include "platform/Workbook.h"
#include "platform/WorkbookFile.h"
#include "platform/XlsxParts.h"

namespace platform {

namespace {

// The library takes 0 as "no colour set", so black has to go in as its own constant, which lies
// outside the 24-bit range.
lxw_color_t LxwColor(Rgb rgb) {
  return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(rgb & 0xFFFFFF);
}

// Joins style and weight into the one border number the file format knows. Dashes come in a light
// and a medium form, so Dash with Thick becomes MEDIUM_DASHED. Dot, Double and SlantDashDot have
// one form and ignore the weight.
uint8_t LxwBorder(const BorderLine& b) {
  const bool heavy = b.weight == BorderWeight::Medium || b.weight == BorderWeight::Thick;
  switch (b.style) {
    case LineStyle::None:
      return LXW_BORDER_NONE;
    case LineStyle::Continuous:
      switch (b.weight) {
        case BorderWeight::Hairline:
          return LXW_BORDER_HAIR;
        case BorderWeight::Thin:
          return LXW_BORDER_THIN;
        case BorderWeight::Medium:
          return LXW_BORDER_MEDIUM;
        case BorderWeight::Thick:
          return LXW_BORDER_THICK;
      }
      // Reached just for a weight value outside the enumeration, as the inner switch returns for
      // the named ones.
      return LXW_BORDER_THIN;
    case LineStyle::Dash:
      return heavy ? LXW_BORDER_MEDIUM_DASHED : LXW_BORDER_DASHED;
    case LineStyle::DashDot:
      return heavy ? LXW_BORDER_MEDIUM_DASH_DOT : LXW_BORDER_DASH_DOT;
    case LineStyle::DashDotDot:
      return heavy ? LXW_BORDER_MEDIUM_DASH_DOT_DOT : LXW_BORDER_DASH_DOT_DOT;
    case LineStyle::Dot:
      return LXW_BORDER_DOTTED;
    case LineStyle::Double:
      return LXW_BORDER_DOUBLE;
    case LineStyle::SlantDashDot:
      return LXW_BORDER_SLANT_DASH_DOT;
  }
  return LXW_BORDER_NONE;
}

// Shares format_set_align with LxwVAlign: the library's constants do not overlap, so one setter
// can tell horizontal from vertical.
uint8_t LxwHAlign(HAlign a) {
  switch (a) {
    case HAlign::General:
      return LXW_ALIGN_NONE;
    case HAlign::Left:
      return LXW_ALIGN_LEFT;
    case HAlign::Center:
      return LXW_ALIGN_CENTER;
    case HAlign::Right:
      return LXW_ALIGN_RIGHT;
    case HAlign::Fill:
      return LXW_ALIGN_FILL;
    case HAlign::Justify:
      return LXW_ALIGN_JUSTIFY;
    case HAlign::CenterAcross:
      return LXW_ALIGN_CENTER_ACROSS;
    case HAlign::Distributed:
      return LXW_ALIGN_DISTRIBUTED;
  }
  return LXW_ALIGN_NONE;
}

// The fallback is Bottom, the same value that Get leaves unset as the library's default.
uint8_t LxwVAlign(VAlign a) {
  switch (a) {
    case VAlign::Top:
      return LXW_ALIGN_VERTICAL_TOP;
    case VAlign::Center:
      return LXW_ALIGN_VERTICAL_CENTER;
    case VAlign::Bottom:
      return LXW_ALIGN_VERTICAL_BOTTOM;
    case VAlign::Justify:
      return LXW_ALIGN_VERTICAL_JUSTIFY;
    case VAlign::Distributed:
      return LXW_ALIGN_VERTICAL_DISTRIBUTED;
  }
  return LXW_ALIGN_VERTICAL_BOTTOM;
}

// A text key for identical formats, so each is added to the file once.
QString FormatKey(const CellFormat& f) {
  // Whatever Get passes to the library has to appear in this key; a property left out would make
  // two different formats share one entry. Bold Arial 11 without colour or fill starts as
  // "Arial|11|100-|-|".
  QString k;
  // A dash marks no colour, which must stay apart from black, written as 0.
  auto col = [](const OptRgb& c) { return c ? QString::number(*c, 16) : QStringLiteral("-"); };
  k += f.font.name + u'|' + QString::number(f.font.size) + u'|' + QChar(u'0' + f.font.bold) +
       QChar(u'0' + f.font.italic) + QChar(u'0' + f.font.underline) + col(f.font.color) + u'|' +
       col(f.fill) + u'|' + QString::number(int(f.hAlign)) + QString::number(int(f.vAlign)) +
       QChar(u'0' + f.wrap) + u'|' + QString::number(f.rotation) + u'|' + f.numberFormat + u'|';
  for (const BorderLine& b : f.borders)
    k += QString::number(int(b.style)) + QString::number(int(b.weight)) + col(b.color) + u',';
  return k;
}

// Hands out library formats, one for each distinct key. They belong to the workbook and are freed
// when it is closed, so neither the cache nor its pointers may be used after workbook_close.
class FormatCache {
 public:
  explicit FormatCache(lxw_workbook* wb) : wb_(wb) {}
  lxw_format* Get(const CellFormat& f) {
    // The full path: build the text key, and create a library format just when the key is new. The
    // other overload avoids this cost for cells that share a format.
    const QString key = FormatKey(f);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it.value();
    lxw_format* x = workbook_add_format(wb_);
    const QByteArray name = f.font.name.toUtf8();
    format_set_font_name(x, name.constData());
    format_set_font_size(x, f.font.size);
    // The switches are set when on and otherwise left alone, since a new library format starts
    // with them off.
    if (f.font.bold) format_set_bold(x);
    if (f.font.italic) format_set_italic(x);
    if (f.font.underline) format_set_underline(x, LXW_UNDERLINE_SINGLE);
    if (f.font.color) format_set_font_color(x, LxwColor(*f.font.color));
    if (f.fill) {
      // In a solid pattern the foreground is the colour that shows, so the fill goes there and not
      // into the background.
      format_set_pattern(x, LXW_PATTERN_SOLID);
      format_set_fg_color(x, LxwColor(*f.fill));
    }
    // General and Bottom are what the library assumes by itself, so they are left out.
    if (f.hAlign != HAlign::General) format_set_align(x, LxwHAlign(f.hAlign));
    if (f.vAlign != VAlign::Bottom) format_set_align(x, LxwVAlign(f.vAlign));
    if (f.wrap) format_set_text_wrap(x);
    // The library wants -90 to 90 degrees, with 270 for stacked letters, whereas the program keeps
    // downward angles as 91 to 180. So 45 stays 45, 135 becomes -45 and 180 becomes -90.
    if (f.rotation == kStackedText)
      format_set_rotation(x, 270);
    else if (f.rotation > 0 && f.rotation <= 90)
      format_set_rotation(x, int16_t(f.rotation));
    else if (f.rotation > 90 && f.rotation <= 180)
      format_set_rotation(x, int16_t(90 - f.rotation));
    // General is the library's default too, so it needs no entry of its own.
    if (!f.numberFormat.isEmpty() && f.numberFormat != u"General") {
      const QByteArray nf = f.numberFormat.toUtf8();
      format_set_num_format(x, nf.constData());
    }
    const BorderLine* b = f.borders.data();
    // An edge's colour is passed on just when the edge has a line and a colour of its own;
    // otherwise the library's automatic colour applies.
    if (b[kLeft].IsSet()) {
      format_set_left(x, LxwBorder(b[kLeft]));
      if (b[kLeft].color) format_set_left_color(x, LxwColor(*b[kLeft].color));
    }
    if (b[kRight].IsSet()) {
      format_set_right(x, LxwBorder(b[kRight]));
      if (b[kRight].color) format_set_right_color(x, LxwColor(*b[kRight].color));
    }
    if (b[kTop].IsSet()) {
      format_set_top(x, LxwBorder(b[kTop]));
      if (b[kTop].color) format_set_top_color(x, LxwColor(*b[kTop].color));
    }
    if (b[kBottom].IsSet()) {
      format_set_bottom(x, LxwBorder(b[kBottom]));
      if (b[kBottom].color) format_set_bottom_color(x, LxwColor(*b[kBottom].color));
    }
    // The file holds one diagonal line for both directions. When both are set, the style and
    // colour of the downward one are used for the pair.
    const BorderLine& diag = b[kDiagDown].IsSet() ? b[kDiagDown] : b[kDiagUp];
    if (diag.IsSet()) {
      const bool down = b[kDiagDown].IsSet(), up = b[kDiagUp].IsSet();
      format_set_diag_type(x, down && up
                                  ? LXW_DIAGONAL_BORDER_UP_DOWN
                                  : (down ? LXW_DIAGONAL_BORDER_DOWN : LXW_DIAGONAL_BORDER_UP));
      format_set_diag_border(x, LxwBorder(diag));
      if (diag.color) format_set_diag_color(x, LxwColor(*diag.color));
    }
    cache_.insert(key, x);
    return x;
  }
  // Cells sharing one copy of a format are looked up once.
  lxw_format* Get(const CellStyle& s) {
    // The key is an address, valid as long as the formats live and do not move, which holds while
    // the const workbook is being saved. Get(*s) changes cache_ and not shared_, so the iterator
    // is still good when the result is stored.
    auto [it, added] = shared_.try_emplace(s.Identity(), nullptr);
    if (added) it->second = Get(*s);
    return it->second;
  }

 private:
  // Not owned: SaveXlsx creates and closes the workbook.
  lxw_workbook* wb_;
  QHash<QString, lxw_format*> cache_;
  std::unordered_map<const void*, lxw_format*> shared_;
};

// Why the library failed, in the user's words; `err` is the system's error
// code at the failure.
QString LxwReason(lxw_error e, int err) {
  // Looked at before the library's code, because a full disk or quota can surface under several of
  // the library's errors and the system's code is more exact.
  if (err == ENOSPC || err == EFBIG || err == EDQUOT)
    return QStringLiteral("写入不完整，磁盘可能已满");
  switch (e) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
      return QStringLiteral("内存不足");
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
      return QStringLiteral("无法写入临时文件");
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
      return QStringLiteral("写入文件时出错");
    case LXW_ERROR_32_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_128_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_255_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
      return QStringLiteral("文字过长");
    case LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED:
    case LXW_ERROR_INVALID_SHEETNAME_CHARACTER:
    case LXW_ERROR_SHEETNAME_START_END_APOSTROPHE:
    case LXW_ERROR_SHEETNAME_ALREADY_USED:
      return QStringLiteral("工作表名称不可用");
    default:
      return QStringLiteral("无法写入工作簿");
  }
}

// Header or footer text from its three sections.
QString HeaderText(const QString& l, const QString& c, const QString& r) {
  // The codes &L, &C and &R open the sections, and an empty section leaves out its code: "A", ""
  // and "B" give "&LA&RB".
  QString s;
  if (!l.isEmpty()) s += QStringLiteral("&L") + l;
  if (!c.isEmpty()) s += QStringLiteral("&C") + c;
  if (!r.isEmpty()) s += QStringLiteral("&R") + r;
  return s;
}

// False, with the reason, when the library refused a part of the sheet.
bool WriteSheet(lxw_workbook* wb, FormatCache& formats, const Worksheet& ws, QString* reason) {
  // The library counts rows and columns from 0 and the program from 1, hence the "- 1" on what is
  // passed below.
  const QByteArray name = ws.Name().toUtf8();
  lxw_worksheet* xs = workbook_add_worksheet(wb, name.constData());
  if (!xs) {
    *reason = QStringLiteral("无法写入工作表“%1”").arg(ws.Name());
    return false;
  }
  if (ws.Parent() && ws.Parent()->ActiveSheet() == &ws) worksheet_activate(xs);
  const CellFormat plain;
  // A changed default height would mark every row as set; the default is
  // written only when it is not ours.
  if (ws.StandardHeight() != kStandardRowHeight)
    worksheet_set_default_row(xs, ws.StandardHeight(), LXW_FALSE);

  // Columns: runs alike in width and format, the sheet's format over the
  // gaps.
  const bool sheetFormatted = !(ws.SheetFormat() == plain);
  // Steps from run to run instead of through the columns one by one. A step ends where the width
  // or the format changes first: with widths alike up to 5 and formats up to 3, the steps are 1 to
  // 3 and 4 to 5. RunEnd must not lie before c, or the loop would not advance.
  for (int c = 1; c <= kMaxColumns;) {
    const int last = std::min(ws.ColumnWidths().RunEnd(c), ws.ColumnFormats().RunEnd(c));
    const double* w = ws.ColumnWidths().Find(c);
    const CellStyle* style = ws.ColumnFormats().Find(c);
    const CellFormat* f = style ? &**style : nullptr;
    // A column's own format goes before the sheet's.
    if (!f && sheetFormatted) f = &ws.SheetFormat();
    // A run with neither width nor format is not written at all, which leaves it to the library's
    // defaults.
    if (w || f)
      worksheet_set_column(xs, lxw_col_t(c - 1), lxw_col_t(last - 1), w ? *w : LXW_DEF_COL_WIDTH,
                           f ? formats.Get(*f) : nullptr);
    c = last + 1;
  }

  // Rows with a height or a format of their own.
  std::map<int, std::pair<std::optional<double>, std::optional<CellFormat>>> rows;
  for (const auto& [r, h] : ws.RowHeights()) rows[r].first = h;
  for (const auto& [r, f] : ws.RowFormats()) rows[r].second = *f;
  for (const auto& [r, hf] : rows) {
    const double height = hf.first ? *hf.first : LXW_DEF_ROW_HEIGHT;
    worksheet_set_row(xs, lxw_row_t(r - 1), height, hf.second ? formats.Get(*hf.second) : nullptr);
  }

  // Must run before the cells are written: merging writes blanks over the whole area, and the
  // value of its first cell is then put back by the loop below. In the other order the value would
  // be lost.
  for (const CellRange& m : ws.MergedAreas())
    worksheet_merge_range(xs, lxw_row_t(m.row1 - 1), lxw_col_t(m.col1 - 1), lxw_row_t(m.row2 - 1),
                          lxw_col_t(m.col2 - 1), "",
                          formats.Get(ws.EffectiveFormat(m.row1, m.col1)));

  for (const auto& [k, cell] : ws.CellMap()) {
    const lxw_row_t r = lxw_row_t(Worksheet::RowOfKey(k) - 1);
    const lxw_col_t c = lxw_col_t(Worksheet::ColumnOfKey(k) - 1);
    lxw_format* fmt = formats.Get(cell.format);
    lxw_error e = LXW_NO_ERROR;
    const CellValue& v = cell.value;
    switch (v.Type()) {
      case CellType::Empty:
        // A blank cell is worth writing for its format, which would otherwise be missing from the
        // file.
        e = worksheet_write_blank(xs, r, c, fmt);
        break;
      case CellType::Text:
      case CellType::Error:
        // Empty text is stored like an empty cell, so it comes back as a blank and not as a
        // string. Errors take the same way as text and are written as the string they show.
        if (v.TextValue().isEmpty()) {
          e = worksheet_write_blank(xs, r, c, fmt);
        } else {
          const QByteArray t = v.TextValue().toUtf8();
          e = worksheet_write_string(xs, r, c, t.constData(), fmt);
        }
        break;
      case CellType::Integer:
      case CellType::Number:
        e = worksheet_write_number(xs, r, c, v.ToNumber(), fmt);
        break;
      case CellType::Logical:
        e = worksheet_write_boolean(xs, r, c, v.LogicalValue(), fmt);
        break;
    }
    // The first refused cell ends the sheet. Its address is turned back to counting from 1 for the
    // message.
    if (e != LXW_NO_ERROR) {
      *reason = QStringLiteral("无法写入单元格 %1：%2")
                    .arg(CellAddress(int(r) + 1, int(c) + 1), LxwReason(e, errno));
      return false;
    }
  }

  // Page set-up.
  const PageSetup& p = ws.PageSetup();
  worksheet_set_paper(xs, uint8_t(p.PaperSize));
  if (p.Orientation == PageOrientation::Landscape)
    worksheet_set_landscape(xs);
  else
    worksheet_set_portrait(xs);
  // The program keeps margins in points and the library wants inches: 54 becomes 0.75.
  worksheet_set_margins(xs, p.LeftMargin / 72.0, p.RightMargin / 72.0, p.TopMargin / 72.0,
                        p.BottomMargin / 72.0);
  if (p.CenterHorizontally) worksheet_center_horizontally(xs);
  if (p.CenterVertically) worksheet_center_vertically(xs);
  // Gridlines stay visible on screen in both cases; the choice concerns the printout.
  worksheet_gridlines(xs, p.PrintGridlines ? LXW_SHOW_ALL_GRIDLINES : LXW_SHOW_SCREEN_GRIDLINES);
  // Fitting to pages and a fixed scale exclude each other, and fitting wins. A zoom of 100 is the
  // default, and one outside 10 to 400 is passed over.
  if (p.FitToPage)
    worksheet_fit_to_pages(xs, uint16_t(p.FitToPagesWide), uint16_t(p.FitToPagesTall));
  else if (p.Zoom != 100 && p.Zoom >= 10 && p.Zoom <= 400)
    worksheet_set_print_scale(xs, uint16_t(p.Zoom));
  if (p.FirstPageNumber > 0) worksheet_set_start_page(xs, uint16_t(p.FirstPageNumber));
  // Cut to 255 UTF-16 units, with the section codes counted in. The cut comes before the
  // conversion, so it does not count UTF-8 bytes.
  const QByteArray header =
      HeaderText(p.LeftHeader, p.CenterHeader, p.RightHeader).left(255).toUtf8();
  const QByteArray footer =
      HeaderText(p.LeftFooter, p.CenterFooter, p.RightFooter).left(255).toUtf8();
  lxw_header_footer_options ho{};
  ho.margin = p.HeaderMargin / 72.0;
  lxw_header_footer_options fo{};
  fo.margin = p.FooterMargin / 72.0;
  worksheet_set_header_opt(xs, header.constData(), &ho);
  worksheet_set_footer_opt(xs, footer.constData(), &fo);
  // "$1:$3" loses its dollar signs, is parsed as rows 1 to 3 and goes out as 0 to 2. A range that
  // does not span all columns, or does not parse, sets no title rows.
  if (!p.PrintTitleRows.isEmpty()) {
    const auto r = ParseRangeAddress(QString(p.PrintTitleRows).remove(u'$'));
    if (r && r->AllColumns())
      worksheet_repeat_rows(xs, lxw_row_t(r->row1 - 1), lxw_row_t(r->row2 - 1));
  }
  // A break at row 21 is passed as 20, which the library places between rows 20 and 21. At most
  // 1023 breaks are taken; the rest are dropped.
  std::vector<lxw_row_t> hb;
  for (int b : ws.HPageBreaks())
    if (hb.size() < 1023) hb.push_back(lxw_row_t(b - 1));
  if (!hb.empty()) {
    // The library gets no length and reads the array up to a 0, so the terminator is required and
    // comes on top of the 1023.
    hb.push_back(0);
    worksheet_set_h_pagebreaks(xs, hb.data());
  }
  // The same scheme for columns, with the same limit and closing 0.
  std::vector<lxw_col_t> vb;
  for (int b : ws.VPageBreaks())
    if (vb.size() < 1023) vb.push_back(lxw_col_t(b - 1));
  if (!vb.empty()) {
    vb.push_back(0);
    worksheet_set_v_pagebreaks(xs, vb.data());
  }
  return true;
}

// The cells a reader of the workbook counts: the cells, the rows' formats
// and the cells merged areas make beyond those.
qint64 CellsRead(const Workbook& book) {
  // SaveXlsx compares this number with the readers' limit, so it has to follow their way of
  // counting; counting less would let a workbook through that does not open again.
  qint64 n = 0;
  for (int i = 1; i <= book.Count(); ++i) {
    const Worksheet& ws = *book.Sheet(i);
    n += qint64(ws.CellMap().size()) + qint64(ws.RowFormats().size());
    for (const CellRange& m : ws.MergedAreas()) n += xlsx::CellsMerged(ws, m);
  }
  return n;
}

// Whether the file at `path` is a package whose directory agrees with its
// entries, every entry reads whole (its checksum too), and every part of
// markup ends with the end of its document element: the library's own
// temporaries, cut short, would go unnoticed otherwise.
bool WholePackage(const QByteArray& path) {
  int err = 0;
  // CHECKCONS makes libzip compare the directory with the entries' own headers while opening, so a
  // mismatch already fails here.
  zip_t* z = zip_open(path.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
  if (!z) return false;
  const zip_int64_t n = zip_get_num_entries(z, 0);
  // An archive without entries does not count as whole.
  bool whole = n > 0;
  std::vector<char> buf(1 << 16);
  for (zip_int64_t i = 0; i < n && whole; ++i) {
    const QByteArrayView name(zip_get_name(z, zip_uint64_t(i), 0));
    const bool markup = name.endsWith(".xml") || name.endsWith(".rels");
    zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
    if (!f) {
      whole = false;
      break;
    }
    // Just the two ends of a markup entry are kept, whatever its size: the start to find the
    // element's name, the last 256 bytes to find its closing tag.
    QByteArray head, tail;
    // Read to the very end even for entries that are not markup, because libzip compares the
    // checksum when it reaches the end and reports a mismatch as a negative count.
    for (zip_int64_t got; (got = zip_fread(f, buf.data(), buf.size())) != 0;) {
      if (got < 0) {
        whole = false;
        break;
      }
      if (!markup) continue;
      if (head.size() < 1024)
        head += QByteArray(buf.data(), qsizetype(std::min<zip_int64_t>(got, 1024)));
      // The old tail is joined on before cutting, as the closing tag may be split between two
      // reads.
      tail = (tail + QByteArray(buf.data(), qsizetype(got))).right(256);
    }
    zip_fclose(f);
    if (markup && whole) {
      // The document element's name, after the declaration.
      qsizetype at = head.indexOf('<');
      // Steps over the XML declaration, comments and the like, which begin with "<?" or "<!".
      while (at >= 0 && at + 1 < head.size() && (head[at + 1] == '?' || head[at + 1] == '!'))
        at = head.indexOf('<', at + 1);
      // The name runs to a space, line break, ">" or "/". From "<worksheet xmlns=...>" it is
      // "worksheet", so the tail must end with "</worksheet>" once trailing white space is
      // trimmed.
      qsizetype end = at + 1;
      while (at >= 0 && end < head.size() && head[end] != ' ' && head[end] != '>' &&
             head[end] != '/' && head[end] != '\r' && head[end] != '\n')
        ++end;
      whole = at >= 0 && tail.trimmed().endsWith("</" + head.mid(at + 1, end - at - 1) + ">");
    }
  }
  // Closes the archive without writing to it; the file still belongs to the save in progress.
  zip_discard(z);
  return whole;
}

}  // namespace

bool SaveXlsx(const Workbook& book, const QString& path, QString* error,
              const WorkbookReadLimits& limits) {
  // Returns false so that a caller can report and leave in one statement; error may be null.
  const auto failed = [&](const QString& reason) {
    if (error) *error = QStringLiteral("保存失败：%1（%2）").arg(path, reason);
    return false;
  };
  if (book.Count() == 0) return failed(QStringLiteral("工作簿中没有工作表"));
  // What the program writes opens again: the readers take as many cells as
  // the size of the file brings (WorkbookReadLimits::ForFile).
  const qint64 cells = CellsRead(book);
  const auto tooManyCells = [&](qint64 limit) {
    return failed(QStringLiteral("工作簿的单元格多于 %1 个，存下后无法再打开").arg(limit));
  };
  // A first check before the costly writing, with the limit for the largest file allowed. The
  // check on the finished file may be stricter, as its real size is known by then.
  if (const qint64 most = limits.ForFile(limits.maxFileBytes).maxCells; cells > most)
    return tooManyCells(most);
  // The library writes to a path of its own choosing; it is given the open
  // save file, so the workbook appears whole under its name or not at all
  // (a save killed midway leaves nothing behind), keeps the old file's
  // permissions and replaces the target of a link.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return failed(QStringLiteral("无法写入这个位置"));
  // Through this path the library opens the same temporary file that QSaveFile holds. The
  // descriptor must therefore stay open until the package has been checked, and it ties this
  // function to systems with /proc.
  const QByteArray through = "/proc/self/fd/" + QByteArray::number(file.handle());
  lxw_workbook* wb = workbook_new(through.constData());
  if (!wb) {
    file.cancelWriting();
    return failed(QStringLiteral("无法创建文件"));
  }
  FormatCache formats(wb);
  QString reason;
  bool ok = true;
  for (int i = 1; i <= book.Count() && ok; ++i)
    ok = WriteSheet(wb, formats, *book.Sheet(i), &reason);
  // Reset so that an old error code is not taken for the cause if closing fails.
  errno = 0;
  // Called even after a sheet has failed, since closing also frees the workbook and its formats.
  // The sheet's reason is kept in that case, being closer to the cause than what closing returns.
  const lxw_error closed = workbook_close(wb);
  if (ok && closed != LXW_NO_ERROR) {
    ok = false;
    reason = LxwReason(closed, errno);
  }
  // The library does not tell every write that failed: what it left must
  // read as a whole package.
  if (ok && !WholePackage(through)) {
    ok = false;
    reason = QStringLiteral("写入不完整，磁盘可能已满");
  }
  if (!ok) {
    file.cancelWriting();
    return failed(reason);
  }
  // Measured through the descriptor, as nothing has been placed under the final name yet.
  struct stat written {};
  if (fstat(file.handle(), &written) != 0) {
    file.cancelWriting();
    return failed(QStringLiteral("无法读出写下的文件"));
  }
  if (written.st_size > limits.maxFileBytes) {
    file.cancelWriting();
    return failed(QStringLiteral("文件过大，存下后无法再打开"));
  }
  // The number of cells a reader accepts depends on the file's size, so a small file with very
  // many cells can fail here after passing the first check.
  if (const qint64 limit = limits.ForFile(written.st_size).maxCells; cells > limit) {
    file.cancelWriting();
    return tooManyCells(limit);
  }
  // The one step that touches the existing file. If it fails, the old workbook stays in place.
  if (!file.commit()) return failed(QStringLiteral("无法替换原来的文件"));
  return true;
}

}  // namespace platform
