#include "operations/Periods.h"

#include <algorithm>

#include "model/School.h"
#include "operations/OperationHelpers.h"
#include "platform/TextConv.h"

namespace zu {
namespace {

void setBounds() {
  const int d = std::max<int>(0, M.上课天数);
  const int w = std::max<int>(1, M.周数);
  M.LastSlot = qint16(d * M.日课时 - 1);
  M.LastCell = qint16(d * M.日课时 * w - 1);
}

// Brings a list to `n` entries, new ones taking `fill`.
template <class T>
void fitTo(QList<T>& list, qsizetype n, const T& fill) {
  if (list.size() > n)
    list.resize(n);
  else
    while (list.size() < n) list.append(fill);
}

// Every per-cell and per-slot array to the present bounds. Templates are
// per-slot arrays too: a subject added later copies its template's codes.
void fitArrays() {
  const qsizetype cells = M.LastCell + 1, slotTotal = M.LastSlot + 1;
  fitTo(M.预设课表, cells, QString());
  fitTo(M.课性质, cells, qint16(0));
  for (ClassRecord& c : M.Classes) {
    fitTo(c.课表, cells, CellRecord{});
    for (ClassSubjectRecord& s : c.科目) fitTo(s.特殊, slotTotal, qint16(0));
  }
  for (GroupRecord& g : M.Groups) fitTo(g.Template.特殊, slotTotal, qint16(0));
  for (TeacherRecord& t : M.Teachers) {
    fitTo(t.课表, cells, qint16(-1));
    fitTo(t.大课, cells, qint16(0));
  }
  for (SpecialCourseRecord& course : M.SpecialCourses) fitTo(course.课表, slotTotal, qint16(0));
}

}  // namespace

qint16 AddPeriod(const QString& nameIn, qint16 flag, qint16 halfDay, qint16 lessonType) {
  const QString name = conv::Trim(nameIn);
  if (name.isEmpty()) return 0;
  qsizetype p = 0;
  while (p < M.Periods.size() && !M.Periods[p].名称.isEmpty()) ++p;
  if (p == M.Periods.size()) M.Periods.append(PeriodRecord{});
  PeriodRecord& r = M.Periods[p];
  r.名称 = name;
  r.连堂 = flag;
  r.类型 = halfDay;
  r.性质 = lessonType;
  M.日课时 = qint16(M.Periods.size());
  setBounds();
  fitTo(M.预设课表, M.LastCell + 1, QString());
  fitTo(M.课性质, qsizetype(M.LastCell) + 1, qint16(0));
  const int d = std::max<int>(0, M.上课天数), w = std::max<int>(1, M.周数);
  if (M.日课时 > 1)
    for (int s = (M.日课时 - 1) * d; s < M.日课时 * d; ++s)
      for (int k = 0; k < w; ++k) {
        M.预设课表[s * w + k] = M.预设课表[(s - d) * w + k];
        M.课性质[s * w + k] = M.课性质[(s - d) * w + k];
      }
  fitArrays();
  return 0;
}

void RemoveLastPeriod() {
  if (M.日课时 <= 1) return;
  --M.日课时;
  if (M.Periods.size() > M.日课时) M.Periods.resize(M.日课时);
  setBounds();
  fitArrays();
  // The change record may name cells of the removed period.
  ops::ForgetChanges();
}

}  // namespace zu
