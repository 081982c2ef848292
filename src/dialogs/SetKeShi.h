#pragma once
// The rows of the limits dialog: for 1 to 40 lessons a week the five limit
// table entries as text, and their store at "确定".

#include <QList>
#include <QStringList>

#include "model/Records.h"

namespace zu {

// Row N − 1 holds the texts of entries N of 日, 上午, 下午, 连堂 and 间隔.
using LimitRows = QList<QStringList>;

LimitRows LimitRowsOf(const LimitTables& t);
// The tables "计算" would build from 有效天数; the model is left as it is.
LimitTables ComputedLimitTables();
// Writes the rows into the model's tables (entry 0 untouched); false, with
// nothing written, when a text is no whole 16-bit number.
bool StoreLimitRows(const LimitRows& rows);

}  // namespace zu
