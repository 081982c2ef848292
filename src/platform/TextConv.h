#pragma once
// Conversions of text and numbers with the rules the timetable files and
// settings were written under: leading-number reading, 16-bit integers with
// half-to-even rounding, "True"/"False" flags, blank trimming and the "|"
// and "," lists.

#include <QString>
#include <QStringList>
#include <optional>

namespace conv {

// Numeric value of the number at the start of a text: blanks, tabs and line
// feeds are skipped anywhere, an optional sign, digits, one decimal point and
// an exponent (E or D) are taken, "&H"/"&O" read hex and octal; reading stops
// at the first other character. No number gives 0.
double Val(const QString& text);

// The value of "0" & text: a number at the very start of the text, and 0 for
// a leading sign (since "0-5" reads as 0).
double ValZero(const QString& text);

// Half-to-even rounding into -32768..32767; nullopt outside it or for NaN.
std::optional<qint16> ToInt16(double value);

// A text that is wholly a number (blanks around it allowed), converted as
// above; nullopt for an empty or non-numeric text or out of range.
std::optional<qint16> ToInt16(const QString& text);

// 16-bit value of the leading number of "0" & text, clamped to the 16-bit
// range; the reading most settings fields use.
qint16 Int16OfText(const QString& text);

// 32-bit counterpart of Int16OfText (times of day, step numbers).
qint32 Int32OfText(const QString& text);

// "True"/"False" in any case, or a number (non-zero is true);
// nullopt for anything else.
std::optional<bool> ToBool(const QString& text);

// Flags inside records: -1 for true, 0 for false.
constexpr qint16 Flag(bool b) { return b ? qint16(-1) : qint16(0); }
constexpr bool IsSet(qint16 flag) { return flag != 0; }

// Removes U+0020 only, from both ends (tabs and full-width blanks stay).
QString Trim(const QString& text);
QString LTrim(const QString& text);
QString RTrim(const QString& text);

// Split with the empty-text rule: "" gives no entries at all, otherwise
// every entry, empty ones included ("a||b" gives three).
QStringList Split(const QString& text, const QString& sep);
QString Join(const QStringList& items, const QString& sep);

// Character operations on UTF-16 code units, 1-based where positions are
// involved; out-of-range lengths are clipped instead of failing.
QString Left(const QString& text, qsizetype n);
QString Right(const QString& text, qsizetype n);
QString Mid(const QString& text, qsizetype start, qsizetype length = -1);
// 1-based position of needle at or after start, 0 when absent.
qsizetype InStr(qsizetype start, const QString& text, const QString& needle);
inline qsizetype InStr(const QString& text, const QString& needle) {
  return InStr(1, text, needle);
}

// Text form of a number as the runtime printed it: integers without a
// decimal point, others with up to 15 significant digits.
QString NumberText(double value);

// A list of names a message can show: all of them joined by "、" while they
// are few, else the first few and the count, as "甲、乙、丙、丁、戊等8000个".
// `unit` is the measure word of the count.
QString FewNames(const QStringList& names, const QString& unit = QStringLiteral("个"));

// Characters XML 1.0 cannot hold: controls other than tab, line feed and
// carriage return, U+FFFE, U+FFFF and lone surrogates.
bool IsBadXmlChar(QStringView text, qsizetype i);
bool XmlCanHold(QStringView text);
QString WithoutBadXmlChars(QStringView text);
// The bytes are valid UTF-8 and hold no character, raw or as a character
// reference, that XML 1.0 cannot hold.
bool XmlBytesClean(const QByteArray& utf8);

}  // namespace conv
