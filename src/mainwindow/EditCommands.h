#pragma once
// The whole-school commands of the Edit menu and the look-ups of the View
// menu, over the model. The main window redraws afterwards.

#include <QString>

namespace zu {

// Computer-placed lessons of every class cleared.
void ClearAutoLessonsAll();
// Hand-locked cells on free positions of every class unlocked.
void UnlockAutoPresetCellsAll();
// Every requirement code of class subjects and group templates back to 0,
// every teacher's and group's arrangement emptied, every combined course
// left without slots and the combined lessons re-derived. Rooms keep theirs.
void ClearAllSpecialRequirements();
// The class-level lock of every class (-1 or 0).
void SetAllClassesLocked(qint16 locked);
// The message after the model check.
QString CheckResultText(qint16 count);

// The teacher asked for by name or, for a text that starts with an ASCII
// character, by pinyin code; -1 when none. The text is trimmed first.
qint16 TeacherOfAnswer(const QString& answer);
// The class asked for by its class key (a text holding "级") or else by its
// short grade and class names; -1 when none. The text is trimmed first.
qint16 ClassOfAnswer(const QString& answer);

}  // namespace zu
