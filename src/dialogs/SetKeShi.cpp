/*
 * Turns the five limit tables into rows of text and back, with row n - 1 standing for entry n.
 */
#include "dialogs/SetKeShi.h"

#include "model/School.h"
#include "operations/LimitTables.h"
#include "platform/TextConv.h"

namespace zu {
namespace {
// The order here fixes the column order for reading and storing alike. The pointers refer into t,
// which must outlive them.
std::array<std::array<qint16, LimitTables::kSize>*, 5> columns(LimitTables& t) {
  return {&t.日, &t.上午, &t.下午, &t.连堂, &t.间隔};
}
}  // namespace

LimitRows LimitRowsOf(const LimitTables& t) {
  LimitTables copy = t;
  const auto cols = columns(copy);
  LimitRows rows;
  for (int n = 1; n < LimitTables::kSize; ++n) {
    QStringList r;
    for (auto* c : cols) r.append(QString::number((*c)[n]));
    rows.append(r);
  }
  return rows;
}

LimitTables ComputedLimitTables() {
  // BuildLimitTables leaves its result in M.最值, so the current tables are saved and put back.
  const LimitTables kept = M.最值;
  BuildLimitTables();
  const LimitTables built = M.最值;
  M.最值 = kept;
  return built;
}

bool StoreLimitRows(const LimitRows& rows) {
  LimitTables t = M.最值;
  const auto cols = columns(t);
  for (int n = 1; n < LimitTables::kSize; ++n)
    for (int k = 0; k < 5; ++k) {
      // A missing row or column reads as empty text instead of indexing out of range.
      const auto v = conv::ToInt16(rows.value(n - 1).value(k));
      if (!v) return false;
      (*cols[k])[n] = *v;
    }
  M.最值 = t;
  return true;
}

}  // namespace zu
