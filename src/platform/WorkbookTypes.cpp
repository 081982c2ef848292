/*
 * Holds the basic types of the workbook model: cell addresses, typed cell values, the colour
 * palette and the integer codes for formats. Addresses convert between letter form and 1-based
 * numbers, with failed parsing reported as 0 or an empty optional. A CellValue carries a type tag
 * that decides which of its fields counts, and conversions and comparison switch on that tag. The
 * code tables run both ways, from codes to enums and back, and unknown codes give no value so that
 * callers can leave a setting alone.
 */
#include "platform/WorkbookTypes.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "platform/TextConv.h"

namespace platform {

// Column letters are a base-26 system without a zero digit, hence the subtraction of 1 in each
// round. A column below 1 gives an empty string.
QString ColumnLetters(int column) {
  QString out;
  while (column > 0) {
    // For 28, k is 1, giving B, and the column becomes 1; that gives A in front, so the result is
    // "AB".
    const int k = (column - 1) % 26;
    out.prepend(QChar(u'A' + k));
    column = (column - 1) / 26;
  }
  return out;
}

// The reverse of ColumnLetters, in either case: "AB" gives 1 * 26 + 2 = 28. Zero means that the
// letters name no column.
int ColumnNumber(const QString& letters) {
  // Three letters reach at most 18278, so the sum can't overflow; the limit of the sheet is tested
  // at the end.
  if (letters.isEmpty() || letters.size() > 3) return 0;
  int n = 0;
  for (QChar ch : letters) {
    const char16_t c = ch.toUpper().unicode();
    if (c < u'A' || c > u'Z') return 0;
    n = n * 26 + (c - u'A' + 1);
  }
  return n <= kMaxColumns ? n : 0;
}

QString CellAddress(int row, int column) { return ColumnLetters(column) + QString::number(row); }

QString CellRange::Address() const {
  // Spanning all rows leaves only the columns to name, as in "A:C", and spanning all columns gives
  // "3:5". A range covering the whole sheet fits neither case and is written with its two corners.
  if (AllRows() && !AllColumns()) return ColumnLetters(col1) + u':' + ColumnLetters(col2);
  if (AllColumns() && !AllRows()) return QString::number(row1) + u':' + QString::number(row2);
  if (IsSingleCell()) return CellAddress(row1, col1);
  return CellAddress(row1, col1) + u':' + CellAddress(row2, col2);
}

namespace {

// One end of an address: letters, digits or both (with optional '$').
struct AddressPart {
  int row = 0, col = 0;
};

std::optional<AddressPart> ParsePart(const QString& s) {
  // All parts are optional, so the pattern also accepts an empty string or a lone '$'; the test
  // for missing letters and digits below rejects those. Seven digits always fit an int.
  static const QRegularExpression re(QStringLiteral("^\\$?([A-Za-z]{0,3})\\$?([0-9]{0,7})$"));
  const auto m = re.match(s);
  if (!m.hasMatch()) return std::nullopt;
  AddressPart p;
  const QString letters = m.captured(1), digits = m.captured(2);
  if (letters.isEmpty() && digits.isEmpty()) return std::nullopt;
  if (!letters.isEmpty()) {
    // ColumnNumber returns 0 for letters beyond the last column, which must fail here because 0 in
    // a part means that no column was given.
    p.col = ColumnNumber(letters);
    if (p.col == 0) return std::nullopt;
  }
  if (!digits.isEmpty()) {
    p.row = digits.toInt();
    if (p.row < 1 || p.row > kMaxRows) return std::nullopt;
  }
  return p;
}

}  // namespace

// Accepts a cell, two cells, two columns or two rows, with spaces around the whole address
// allowed. The result has its corners sorted, so "C3:A1" gives the same range as "A1:C3".
std::optional<CellRange> ParseRangeAddress(const QString& address) {
  const QStringList parts = address.trimmed().split(u':');
  if (parts.size() < 1 || parts.size() > 2) return std::nullopt;
  const auto a = ParsePart(parts[0]);
  // A single address serves as both ends. The column and row cases below still ask for two parts,
  // so "A" alone is refused.
  const auto b = parts.size() == 2 ? ParsePart(parts[1]) : a;
  if (!a || !b) return std::nullopt;
  const bool aCell = a->row && a->col, bCell = b->row && b->col;
  CellRange r;
  if (aCell && bCell) {
    r = {a->row, a->col, b->row, b->col};
  } else if (!a->row && !b->row && parts.size() == 2) {  // "A:C"
    r = {1, a->col, kMaxRows, b->col};
  } else if (!a->col && !b->col && parts.size() == 2) {  // "3:5"
    r = {a->row, 1, b->row, kMaxColumns};
  } else {
    // The two ends are of different kinds, as in "A1:B" or "A:5", or a lone column or row was
    // given.
    return std::nullopt;
  }
  if (r.row1 > r.row2) std::swap(r.row1, r.row2);
  if (r.col1 > r.col2) std::swap(r.col1, r.col2);
  return r;
}

// ---- CellValue ----

CellValue::CellValue(const QString& text) : type_(CellType::Text), text_(text) {}
// Without this overload a string literal would pick the bool constructor, since a pointer converts
// to bool ahead of any conversion to QString.
CellValue::CellValue(const char* utf8) : CellValue(QString::fromUtf8(utf8)) {}
CellValue::CellValue(int value) : type_(CellType::Integer), integer_(value) {}
CellValue::CellValue(qint64 value) : type_(CellType::Integer), integer_(value) {}
CellValue::CellValue(double value) : type_(CellType::Number), number_(value) {
  // Infinity and NaN become an error value. Numbers made here are therefore finite, which keeps
  // the ordering in Range::Sort consistent.
  if (!std::isfinite(value)) {
    type_ = CellType::Error;
    text_ = QStringLiteral("#NUM!");
    integer_ = 0;
  }
}
CellValue::CellValue(bool value) : type_(CellType::Logical), integer_(value ? 1 : 0) {}

CellValue CellValue::Error(const QString& code) {
  CellValue v;
  v.type_ = CellType::Error;
  v.text_ = code;
  return v;
}

QString CellValue::ToText() const {
  switch (type_) {
    case CellType::Empty:
      return QString();
    case CellType::Text:
    case CellType::Error:
      return text_;
    case CellType::Integer:
      return QString::number(integer_);
    case CellType::Number:
      return conv::NumberText(number_);
    case CellType::Logical:
      return integer_ ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
  }
  return QString();
}

// An empty value counts as 0 and succeeds, whereas an empty text fails. The ok pointer may be
// null; a caller that needs to tell a real 0 from a failure must pass it.
double CellValue::ToNumber(bool* ok) const {
  bool good = true;
  double v = 0;
  switch (type_) {
    case CellType::Empty:
      break;
    case CellType::Integer:
      v = double(integer_);
      break;
    case CellType::Number:
      v = number_;
      break;
    case CellType::Logical:
      v = integer_ ? 1 : 0;
      break;
    case CellType::Text:
      v = text_.trimmed().toDouble(&good);
      break;
    case CellType::Error:
      good = false;
      break;
  }
  if (!good) v = 0;
  if (ok) *ok = good;
  return v;
}

// Text may say TRUE or FALSE in any case or hold a number, where anything but 0 is true: "2" gives
// true. Other text and errors give false with ok set to false.
bool CellValue::ToBool(bool* ok) const {
  bool good = true;
  bool v = false;
  switch (type_) {
    case CellType::Empty:
      break;
    case CellType::Integer:
      v = integer_ != 0;
      break;
    case CellType::Number:
      v = number_ != 0;
      break;
    case CellType::Logical:
      v = integer_ != 0;
      break;
    case CellType::Text: {
      const QString t = text_.trimmed();
      if (t.compare(u"TRUE", Qt::CaseInsensitive) == 0)
        v = true;
      else if (t.compare(u"FALSE", Qt::CaseInsensitive) == 0)
        v = false;
      else {
        const double d = t.toDouble(&good);
        v = good && d != 0;
      }
      break;
    }
    case CellType::Error:
      good = false;
      break;
  }
  if (ok) *ok = good;
  return good && v;
}

// The type must match too, so the integer 1 and the number 1.0 are different. Only the field that
// belongs to the type is compared.
bool CellValue::operator==(const CellValue& o) const {
  if (type_ != o.type_) return false;
  switch (type_) {
    case CellType::Empty:
      return true;
    case CellType::Integer:
    case CellType::Logical:
      return integer_ == o.integer_;
    case CellType::Number:
      return number_ == o.number_;
    case CellType::Text:
    case CellType::Error:
      return text_ == o.text_;
  }
  return false;
}

// ---- colours ----

namespace {

// The order matters, since an index is a position counted from 1. Some colours occur twice:
// 0x000080 is both 11 and 25.
constexpr std::array<Rgb, 56> kPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

}  // namespace

OptRgb PaletteColor(int index) {
  if (index < 1 || index > 56) return std::nullopt;
  return kPalette[size_t(index - 1)];
}

// Finds the entry with the smallest squared distance over red, green and blue, so any colour gets
// an index from 1 to 56.
int PaletteIndex(Rgb rgb) {
  int best = 1;
  long bestDist = std::numeric_limits<long>::max();
  for (int i = 0; i < 56; ++i) {
    const Rgb p = kPalette[size_t(i)];
    const long dr = long((p >> 16) & 0xFF) - long((rgb >> 16) & 0xFF);
    const long dg = long((p >> 8) & 0xFF) - long((rgb >> 8) & 0xFF);
    const long db = long(p & 0xFF) - long(rgb & 0xFF);
    const long d = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the first of equal entries. A colour set by index 25 is
    // therefore reported as 11.
    if (d < bestDist) {
      bestDist = d;
      best = i + 1;
      if (d == 0) break;
    }
  }
  return best;
}

// ---- codes ----

std::optional<HAlign> HAlignFromCode(int code) {
  // These codes must stay in step with CodeOf(HAlign), which maps each of them back.
  switch (code) {
    case 1:
      return HAlign::General;
    case -4131:
      return HAlign::Left;
    case -4108:
      return HAlign::Center;
    case -4152:
      return HAlign::Right;
    case 5:
      return HAlign::Fill;
    case -4130:
      return HAlign::Justify;
    case 7:
      return HAlign::CenterAcross;
    case -4117:
      return HAlign::Distributed;
    default:
      return std::nullopt;
  }
}

std::optional<VAlign> VAlignFromCode(int code) {
  // Center, Justify and Distributed share their codes with the horizontal table, but Top and
  // Bottom have codes of their own, so the two tables can't be exchanged.
  switch (code) {
    case -4160:
      return VAlign::Top;
    case -4108:
      return VAlign::Center;
    case -4107:
      return VAlign::Bottom;
    case -4130:
      return VAlign::Justify;
    case -4117:
      return VAlign::Distributed;
    default:
      return std::nullopt;
  }
}

int CodeOf(HAlign a) {
  // Each enumerator returns from the switch. The value after it is for one outside the enum, here
  // treated as General.
  switch (a) {
    case HAlign::General:
      return 1;
    case HAlign::Left:
      return -4131;
    case HAlign::Center:
      return -4108;
    case HAlign::Right:
      return -4152;
    case HAlign::Fill:
      return 5;
    case HAlign::Justify:
      return -4130;
    case HAlign::CenterAcross:
      return 7;
    case HAlign::Distributed:
      return -4117;
  }
  return 1;
}

int CodeOf(VAlign a) {
  switch (a) {
    case VAlign::Top:
      return -4160;
    case VAlign::Center:
      return -4108;
    case VAlign::Bottom:
      return -4107;
    case VAlign::Justify:
      return -4130;
    case VAlign::Distributed:
      return -4117;
  }
  return -4107;
}

// Turns a code or an angle from -90 to 90 into the stored rotation. Upward angles stay as they are
// and downward ones are stored as 91 to 180.
std::optional<int> RotationFromOrientationCode(int code) {
  switch (code) {
    case -4166:
      return kStackedText;
    case -4128:
    case 0:
      return 0;
    case -4171:
      return 90;
    case -4170:
      return 180;  // 90 degrees down
    default:
      break;
  }
  if (code > 0 && code <= 90) return code;
  // An angle of -45 becomes 90 + 45 = 135, and OrientationCodeOf returns 90 - 135 = -45.
  if (code < 0 && code >= -90) return 90 - code;
  return std::nullopt;
}

int OrientationCodeOf(int rotation) {
  // Stacked text is a marker and not an angle, so it is tested before the arithmetic. Named codes
  // for 90 and 180 are not restored: those rotations read back as 90 and -90.
  if (rotation == kStackedText) return -4166;
  if (rotation == 0) return -4128;
  if (rotation <= 90) return rotation;
  return 90 - rotation;
}

std::optional<LineStyle> LineStyleFromCode(int code) {
  switch (code) {
    case 1:
      return LineStyle::Continuous;
    case -4115:
      return LineStyle::Dash;
    case 4:
      return LineStyle::DashDot;
    case 5:
      return LineStyle::DashDotDot;
    case -4118:
      return LineStyle::Dot;
    case -4119:
      return LineStyle::Double;
    case 13:
      return LineStyle::SlantDashDot;
    // Two codes mean no line; CodeOf(LineStyle) gives -4142 for it, so a 0 that was set doesn't
    // read back as 0.
    case -4142:
    case 0:
      return LineStyle::None;
    default:
      return std::nullopt;
  }
}

std::optional<BorderWeight> WeightFromCode(int code) {
  // The numbers overlap with line style codes but mean other things: 4 is Thick here and DashDot
  // there.
  switch (code) {
    case 1:
      return BorderWeight::Hairline;
    case 2:
      return BorderWeight::Thin;
    case -4138:
      return BorderWeight::Medium;
    case 4:
      return BorderWeight::Thick;
    default:
      return std::nullopt;
  }
}

int CodeOf(LineStyle s) {
  switch (s) {
    case LineStyle::None:
      return -4142;
    case LineStyle::Continuous:
      return 1;
    case LineStyle::Dash:
      return -4115;
    case LineStyle::DashDot:
      return 4;
    case LineStyle::DashDotDot:
      return 5;
    case LineStyle::Dot:
      return -4118;
    case LineStyle::Double:
      return -4119;
    case LineStyle::SlantDashDot:
      return 13;
  }
  return -4142;
}

int CodeOf(BorderWeight w) {
  // Mirrors WeightFromCode, so a weight survives the way to its code and back. A value outside the
  // enum counts as Thin.
  switch (w) {
    case BorderWeight::Hairline:
      return 1;
    case BorderWeight::Thin:
      return 2;
    case BorderWeight::Medium:
      return -4138;
    case BorderWeight::Thick:
      return 4;
  }
  return 2;
}

}  // namespace platform
