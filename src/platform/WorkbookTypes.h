#pragma once
// Values and formats of workbook cells, and the numeric codes the automation
// interface used for them (alignment, orientation, borders, colours).

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

namespace platform {

// Sheet limits of the .xlsx format.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
constexpr int kMaxSheetNameLength = 31;
constexpr int kMaxCellTextLength = 32767;

// Column letters of a 1-based column number: 1 "A", 26 "Z", 27 "AA",
// 702 "ZZ", 703 "AAA". 0 or less gives "".
QString ColumnLetters(int column);
// The inverse, case-insensitive; 0 for anything that is not letters or lies
// beyond the last column.
int ColumnNumber(const QString& letters);
// "B3" for (3, 2).
QString CellAddress(int row, int column);

enum class CellType { Empty, Text, Integer, Number, Logical, Error };

// One cell value. Integers and numbers are kept apart so that a whole number
// written as such reads back as one; on file they are both numbers and a
// number read back with no fraction is an integer.
class CellValue {
 public:
  CellValue() = default;
  CellValue(const QString& text);               // NOLINT: a text converts implicitly
  CellValue(const char* utf8);                  // NOLINT
  CellValue(int value);                         // NOLINT
  CellValue(qint64 value);                      // NOLINT
  CellValue(double value);                      // NOLINT
  CellValue(bool value);                        // NOLINT
  static CellValue Error(const QString& code);  // "#N/A", "#VALUE!", ...

  CellType Type() const { return type_; }
  bool IsEmpty() const { return type_ == CellType::Empty; }
  bool IsText() const { return type_ == CellType::Text; }
  bool IsNumeric() const { return type_ == CellType::Integer || type_ == CellType::Number; }

  // The text a program reading the cell gets: "" for empty, decimal for
  // numbers (up to 15 significant digits, no exponent for ordinary sizes),
  // "TRUE"/"FALSE", the error code.
  QString ToText() const;
  // Numbers as they are, TRUE 1 and FALSE 0 (ok set), a text that is wholly
  // a number converted; empty gives 0 with ok set; anything else 0, ok false.
  double ToNumber(bool* ok = nullptr) const;
  // Logical value: TRUE and every non-zero number are true; FALSE, 0, empty
  // false; "TRUE"/"FALSE" texts in any case likewise; other texts not ok.
  bool ToBool(bool* ok = nullptr) const;

  qint64 IntegerValue() const {
    return type_ == CellType::Integer || type_ == CellType::Logical ? integer_ : 0;
  }
  double NumberValue() const {
    return type_ == CellType::Integer ? double(integer_) : type_ == CellType::Number ? number_ : 0;
  }
  bool LogicalValue() const { return IntegerValue() != 0; }
  const QString& TextValue() const { return text_; }  // text or error code

  bool operator==(const CellValue& o) const;
  bool operator!=(const CellValue& o) const { return !(*this == o); }

 private:
  CellType type_ = CellType::Empty;
  union {  // integer_ for integers and logical values, number_ for numbers
    qint64 integer_ = 0;
    double number_;
  };
  QString text_;
};

// Colours are 0xRRGGBB; no value means automatic (font) or none (fill).
using Rgb = quint32;
using OptRgb = std::optional<Rgb>;

// The automation colour value 0x00BBGGRR (red in the low byte) and back.
constexpr Rgb RgbFromBgr(quint32 bgr) {
  return ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}
constexpr quint32 BgrFromRgb(Rgb rgb) { return RgbFromBgr(rgb); }

// The standard 56-colour palette, index 1 to 56; nullopt for other indexes.
OptRgb PaletteColor(int index);
// The palette index of a colour: the exact one, else the nearest.
int PaletteIndex(Rgb rgb);
// Colour index codes with no palette entry.
constexpr int kColorIndexNone = -4142;
constexpr int kColorIndexAutomatic = -4105;

enum class HAlign { General, Left, Center, Right, Fill, Justify, CenterAcross, Distributed };
enum class VAlign { Top, Center, Bottom, Justify, Distributed };

// Automation codes: -4108 centre, -4131 left, -4152 right, 1 general, 5
// fill, -4130 justify, 7 centre across selection, -4117 distributed;
// vertical -4160 top, -4108 centre, -4107 bottom, -4130 justify, -4117
// distributed. nullopt for an unknown code.
std::optional<HAlign> HAlignFromCode(int code);
std::optional<VAlign> VAlignFromCode(int code);
int CodeOf(HAlign a);
int CodeOf(VAlign a);

// Text orientation as kept in the file: 0 horizontal, 1..90 turned up,
// 91..180 turned down (90 + degrees), 255 stacked letters.
constexpr int kStackedText = 255;
// Orientation codes: -4166 stacked, -4128 or 0 horizontal, -4171 upward,
// -4170 downward, or degrees -90..90. nullopt for anything else.
std::optional<int> RotationFromOrientationCode(int code);
int OrientationCodeOf(int rotation);

enum class LineStyle { None, Continuous, Dash, DashDot, DashDotDot, Dot, Double, SlantDashDot };
enum class BorderWeight { Hairline, Thin, Medium, Thick };

// Line style codes: 1 continuous, -4115 dash, 4 dash-dot, 5 dash-dot-dot,
// -4118 dot, -4119 double, 13 slant dash-dot, -4142 none.
// Weight codes: 1 hairline, 2 thin, -4138 medium, 4 thick.
std::optional<LineStyle> LineStyleFromCode(int code);
std::optional<BorderWeight> WeightFromCode(int code);
int CodeOf(LineStyle s);
int CodeOf(BorderWeight w);

// Border indexes: 5 diagonal down (top left to bottom right), 6 diagonal up,
// 7 left, 8 top, 9 bottom, 10 right, 11 inside vertical, 12 inside
// horizontal.
enum class BorderIndex {
  DiagonalDown = 5,
  DiagonalUp = 6,
  EdgeLeft = 7,
  EdgeTop = 8,
  EdgeBottom = 9,
  EdgeRight = 10,
  InsideVertical = 11,
  InsideHorizontal = 12,
};

struct BorderLine {
  LineStyle style = LineStyle::None;
  BorderWeight weight = BorderWeight::Thin;
  OptRgb color;  // automatic (black) when unset
  bool IsSet() const { return style != LineStyle::None; }
  bool operator==(const BorderLine&) const = default;
};

// Edges kept on each cell.
enum Edge { kLeft = 0, kTop, kRight, kBottom, kDiagDown, kDiagUp, kEdgeCount };

struct FontSpec {
  QString name = QStringLiteral("宋体");
  double size = 11;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  OptRgb color;  // automatic
  bool operator==(const FontSpec&) const = default;
};

struct CellFormat {
  FontSpec font;
  OptRgb fill;  // solid interior colour
  HAlign hAlign = HAlign::General;
  VAlign vAlign = VAlign::Bottom;
  bool wrap = false;
  int rotation = 0;  // see kStackedText
  QString numberFormat = QStringLiteral("General");
  std::array<BorderLine, kEdgeCount> borders;
  bool operator==(const CellFormat&) const = default;
  bool Stacked() const { return rotation == kStackedText; }
};

// A block of cells, 1-based and inclusive.
struct CellRange {
  int row1 = 1, col1 = 1, row2 = 1, col2 = 1;
  int Rows() const { return row2 - row1 + 1; }
  int Columns() const { return col2 - col1 + 1; }
  bool Contains(int r, int c) const { return r >= row1 && r <= row2 && c >= col1 && c <= col2; }
  bool Intersects(const CellRange& o) const {
    return row1 <= o.row2 && o.row1 <= row2 && col1 <= o.col2 && o.col1 <= col2;
  }
  bool IsSingleCell() const { return row1 == row2 && col1 == col2; }
  bool AllRows() const { return row1 == 1 && row2 == kMaxRows; }
  bool AllColumns() const { return col1 == 1 && col2 == kMaxColumns; }
  QString Address() const;  // "A1:C3", "B2" for one cell
  bool operator==(const CellRange&) const = default;
};

// "A1", "$B$2", "A1:C3", "A:C", "3:5" (case-insensitive); nullopt when the
// text is no address or lies outside the sheet.
std::optional<CellRange> ParseRangeAddress(const QString& address);

}  // namespace platform
