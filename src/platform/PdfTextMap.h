#pragma once
// The character maps of a PDF written by Qt's PDF engine give, for each
// glyph, the lowest code point the font draws with it. CJK fonts draw a
// Kangxi radical (U+2F00 ...) and its ideograph with one glyph, so the text
// of the PDF read "⼀" where "一" was drawn, and searches and copies failed.
// The maps are mended to the ideographs: the radicals stand in no
// timetable, and each is the ideograph's compatibility form.

#include <QByteArray>

namespace platform {

// The PDF with every character map that names a radical replaced, by an
// incremental update at its end; the PDF as it was when none does or it
// cannot be followed.
QByteArray MendPdfTextMaps(const QByteArray& pdf);

}  // namespace platform
