#pragma once
// The character maps of a PDF written by Qt's PDF engine give, for each
// glyph, the lowest code point the font's own table draws with it: a space
// read as a tab, digits and letters that shaping draws with glyphs of no
// code point were lost, and ideographs that share a glyph with a radical
// read as the radical. The maps are built anew from the texts drawn: the
// painter hands the engine one text item per run of one font, and the
// engine writes each item as one text object, a glyph to a character.

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace platform {

// The texts of the text items drawn on each page, in the order the painter
// handed them to the PDF engine.
using DrawnTexts = QList<QStringList>;

// The PDF with the character map of every font naming, for each glyph, the
// character drawn with it, by an incremental update at its end. Glyphs no
// text drawn accounts for keep their entries, radicals mended to their
// ideographs. The PDF as it was when nothing changes or it cannot be
// followed.
QByteArray MendPdfTextMaps(const QByteArray& pdf, const DrawnTexts& drawn);

// Whether the PDF is written to its end: a trailer at the end of the file
// and every object its cross-reference table lists where it says. A write
// cut short (a full disk, a crash) leaves a file that is not.
bool WholePdf(const QByteArray& pdf);

}  // namespace platform
