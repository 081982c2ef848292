/*
 * Splits the names at "|" and adds each part in order; "a|b|" has an empty third part, and its
 * result is the one returned.
 */
#include "dialogs/NewBanNames.h"

#include <QStringList>

#include "operations/GradesClasses.h"

namespace zu {

qint16 AddClassesFromText(const QString& grade, const QString& names) {
  qint16 last = -1;
  for (const QString& part : names.split(u'|')) last = AddClass(grade, part);
  return last;
}

}  // namespace zu
