#pragma once
// The consistency check: repairs what it knows of in the whole school and
// returns the number of repairs.

#include <QtGlobal>

namespace zu {

qint16 CheckModel();

}  // namespace zu
