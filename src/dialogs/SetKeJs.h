#pragma once
// The exchange string of one period, "|name|True|上午课|480|525|": seven
// "|" fields, and times of day as hours ":" minutes.

#include <QString>
#include <QStringList>

namespace zu {

// `JsStr` cut or padded to exactly seven fields.
QStringList SplitJsStr(const QString& jsStr);
// Minutes after midnight as "h:m" without leading zeros (480 → "8:0");
// a field that is no whole number is shown as it stands.
QString MinutesText(const QString& minutes);
// "8:30" → "510", "7:75" → "495"; a text without a whole hour and minute
// part (or beyond 16 bits) comes back as it was typed with ":" appended.
QString TimeField(const QString& boxText);
// The string "确定" returns: fields 1 to 5 rewritten from the boxes.
QString BuildJsStr(QStringList fields, const QString& name, bool doubleFlag, bool morning,
                   const QString& start, const QString& end);

}  // namespace zu
