#pragma once
// The exchange of two lessons as the classic grids make it: asked first when
// the rules refuse it, the changes of a chain listed afterwards, and a
// refusal told with its reason.

#include <QtGlobal>

namespace zu {

// `week` 0 or less: all weeks (a and b are week-0 cells), else that week's
// cells a and b. 1 when the user declined, else 0.
qint16 AskedSwap(qint16 week, qint16 ban, qint16 a, qint16 b);

}  // namespace zu
