#include "files/DayLimits.h"

#include <QStringList>

#include "platform/TextConv.h"

namespace zu {
namespace {

// Position in memory of the value at position `i` of the file.
constexpr size_t memoryIndex(qsizetype i) { return size_t(i < 4 ? 2 * i : 2 * (i - 4) + 1); }

}  // namespace

QString DayLimitsText(const DayLimits& limits) {
  QStringList parts;
  for (qsizetype i = 0; i < 8; ++i) parts.append(QString::number(limits[memoryIndex(i)]));
  return parts.join(u'|');
}

void ReadDayLimits(const QString& text, DayLimits& limits) {
  const QStringList parts = conv::Split(text, QStringLiteral("|"));
  for (qsizetype i = 0; i < parts.size() && i < 8; ++i) {
    const auto v = conv::ToInt16(parts[i]);
    if (!v) return;
    limits[memoryIndex(i)] = *v;
  }
}

}  // namespace zu
