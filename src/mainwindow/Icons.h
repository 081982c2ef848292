#pragma once
// The pictures of the object tree and the toolbar, drawn by the program.

#include <QPixmap>

namespace zu {

// The tree's pictures, 1..6: open folder, timetable sheet, sheet with a red
// tick, folder with a person, folder with a picture, folder with a document.
// Any other index gives a null pixmap.
QPixmap TreeImage(int index);

// The toolbar's 20 × 20 pictures, 1..15: open folder, floppy disk, person,
// stacked windows, blank page, two persons, house, gear, undo arrow, redo
// arrow, open box, right arrow, identity card, green tick, red cross.
QPixmap ToolbarImage(int index);

}  // namespace zu
