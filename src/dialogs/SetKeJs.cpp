/*
 * Converts between the "|" string of a period and the texts its dialog shows, with times held as
 * minutes after midnight.
 */
#include "dialogs/SetKeJs.h"

#include <cmath>

#include "platform/TextConv.h"

namespace zu {

QStringList SplitJsStr(const QString& jsStr) {
  // The string starts with "|", so field 0 is empty and the name is field 1.
  QStringList f = jsStr.split(u'|');
  f.resize(7);
  return f;
}

QString MinutesText(const QString& minutes) {
  const auto m = conv::ToInt16(minutes);
  if (!m) return minutes;
  // 525 gives "8:45".
  return QString::number(*m / 60) + u':' + QString::number(*m % 60);
}

QString TimeField(const QString& boxText) {
  const QString typed = boxText + u':';
  const QStringList parts = typed.split(u':');
  const auto h = conv::ToInt16(parts.value(0));
  const auto m = conv::ToInt16(parts.value(1));
  if (!h || !m) return typed;
  // Computed as int, since "600:0" makes 36000, beyond 16 bits; that text comes back as "600:0:".
  const int total = int(*h) * 60 + int(*m);
  if (total < -32768 || total > 32767) return typed;
  return QString::number(total);
}

QString BuildJsStr(QStringList fields, const QString& name, bool doubleFlag, bool morning,
                   const QString& start, const QString& end) {
  // Fields 0 and 6 pass through unchanged.
  fields.resize(7);
  fields[1] = name;
  fields[2] = doubleFlag ? QStringLiteral("True") : QStringLiteral("False");
  fields[3] = morning ? QStringLiteral("上午课") : QStringLiteral("下午课");
  fields[4] = TimeField(start);
  fields[5] = TimeField(end);
  return fields.join(u'|');
}

}  // namespace zu
