#pragma once
// The class dialog's quick actions: the check of a class's lesson counts
// against the positions its presets offer, and copying one class's presets
// and courses onto another.

#include <QList>
#include <QString>

namespace zu {

// One line per lesson type: "<type>: <positions> 完成。" when the positions
// the class's presets offer equal the lessons asked for, else
// "<type>: <positions>/<asked> 失败！". `asked` holds the lessons the course
// list asks for per lesson type (missing entries count 0).
QString ClassCheckText(qint16 ban, const QList<double>& asked);

// The class-settings clipboard. It remembers the copied class itself, not
// its place in the list, so deletes and reloads do not turn it into another
// class.
void CopyClassSettings(qint16 ban);
// True once a class was copied in this run.
bool ClassWasCopied();
// The index of the copied class; 0 while nothing was copied, -1 when the
// copied class is no longer in the school.
qint16 CopiedClassIndex();
// Back to "nothing copied" (tests).
void ForgetCopiedClass();

// Makes the presets and courses of class `target` those of class `source`;
// each course the target already had keeps its teacher, the others come
// without one, and courses the source lacks are deleted with their lessons.
// Nothing happens when either index names no class.
void PasteClassSettings(qint16 source, qint16 target);

}  // namespace zu
