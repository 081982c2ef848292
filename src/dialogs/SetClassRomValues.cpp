/*
 * Turns the typed class limit into a 16-bit number, holding values beyond the range at its ends.
 */
#include "dialogs/SetClassRomValues.h"

#include "platform/TextConv.h"

namespace zu {

qint16 ClassesAtOnceOfText(const QString& text) {
  const double v = conv::Val(text);
  // Only NaN differs from itself.
  if (v != v) return 0;
  // Clamped before converting, so 40000 gives 32767 rather than the fallback 0.
  if (v >= 32767) return 32767;
  if (v <= -32768) return -32768;
  return conv::ToInt16(v).value_or(0);
}

}  // namespace zu
