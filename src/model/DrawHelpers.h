#pragma once
// Small drawing helpers for the timetable windows.

#include <QString>

class QPainter;
class QWidget;

namespace zu {

// Draws one line of text vertically centred in a rectangle given in twips:
// alignment 1 centred, 2 right, anything else left. The painter's font and
// pen apply.
void DrawTextInRect(QPainter& painter, const QString& text, qint32 left, qint32 top,
                    qint32 right, qint32 bottom, qint32 alignment);

// Sets the item height of a list or combo box; other widgets are left alone.
void SetListItemHeight(QWidget* control, qint16 height);

}  // namespace zu
