// The teaching-hours report "课时分工报表": per teacher the class subjects
// assigned and the lessons the timetable gives, raw and weighted by 折算,
// one sheet per lesson type and one over all of them ("总课时").
#include <QStringList>
#include <cmath>

#include "model/Lookups.h"
#include "model/School.h"
#include "platform/TextConv.h"
#include "platform/Workbook.h"
#include "printing/PrintKBClass.h"
#include "printing/PrintProgress.h"
#include "printing/ReportBooks.h"

namespace zu {
namespace {

using platform::Worksheet;

constexpr int kHoursCentre = -4108;
const QString kCrLf = QStringLiteral("\r\n");

// Whether each slot counts: an empty entry (after trimming) counts, any
// other is crossed out.
QList<bool> slotMask(const QString& yqStr) {
  const int slotCount = qMax<int>(M.上课天数, 0) * qMax<int>(M.日课时, 0);
  const QStringList entries = yqStr.split(u'|');
  QList<bool> counts(slotCount, true);
  for (int i = 0; i < slotCount && i < entries.size(); ++i)
    counts[i] = conv::Trim(entries[i]).isEmpty();
  return counts;
}

// Whether the cell's lesson is the teacher's. A combined lesson names all
// its teachers, space-joined, and counts for each of them.
bool teaches(const CellRecord& k, const QString& name) {
  // The unnamed record of a school without teachers teaches nothing.
  if (name.isEmpty()) return false;
  if (k.教师 == name) return true;
  return k.特殊 == 1 && k.教师.split(u' ').contains(name);
}

struct Hours {
  float raw = 0, weighted = 0;
};

// `type` -1: every lesson type, each weighted by its cell's own type.
Hours countHours(const QString& name, int type, const QList<bool>& mask) {
  Hours h;
  const int W = qMax<int>(M.周数, 1);
  for (int c = 0; c < M.Classes.size(); ++c) {
    const ClassRecord& k = M.Classes[c];
    for (int cell = 0; cell < k.课表.size(); ++cell) {
      if (!mask.value(cell / W, false)) continue;
      const int cellType = M.课性质.value(cell, 0);
      if (type >= 0 && cellType != type) continue;
      const CellRecord& r = k.课表[cell];
      if (!teaches(r, name)) continue;
      h.raw += 1;
      const qint16 s = FindClassSubject(qint16(c), r.课程);
      if (s < 0) {
        h.weighted += 1;
      } else if (const LessonTypeSettings* lt = At(k.科目[s].TypeSettings, cellType)) {
        h.weighted = float(h.weighted + lt->折算 / 100.0);
      }
    }
  }
  return h;
}

// Rounded to the nearest whole number (a half to the even one), then per
// week of the cycle, the fraction dropped.
int perWeek(float sum) {
  const qint64 whole = qint64(std::nearbyint(sum));
  return int(whole / qMax<int>(M.周数, 1));
}

// "年级名班名 名称(课时)" per assigned class subject; `type` -1 lists every
// type's 课时, "/"-joined.
QString classList(const QString& name, int type) {
  QStringList lines;
  for (const ClassRecord& k : M.Classes)
    for (const ClassSubjectRecord& s : k.科目) {
      if (name.isEmpty() || s.教师 != name) continue;
      QStringList hours;
      for (int i = 0; i < s.TypeSettings.size(); ++i)
        if (type < 0 ? i < M.所有课性质.size() : i == type)
          hours << QString::number(s.TypeSettings[i].课时);
      lines << k.年级名 + k.班名 + u' ' + s.名称 + u'(' + hours.join(u'/') + u')';
    }
  return lines.join(kCrLf);
}

void fillSheet(Worksheet* ws, int type, const QList<bool>& mask) {
  ws->Cells(1, 1).SetValue(QStringLiteral("教师姓名"));
  ws->Cells(1, 2).SetValue(type < 0 ? QStringLiteral("任课班级") + kCrLf + u'(' +
                                          M.所有课性质.join(u'/') + u')'
                                    : QStringLiteral("任课班级"));
  ws->Cells(1, 3).SetValue(QStringLiteral("原始课时"));
  ws->Cells(1, 4).SetValue(QStringLiteral("折算课时"));
  ws->SetColumnWidth(2, 22);
  for (int t = 0; t < M.Teachers.size(); ++t) {
    const QString& name = M.Teachers[t].姓名;
    const Hours h = countHours(name, type, mask);
    ws->Cells(t + 2, 1).SetValue(name);
    ws->Cells(t + 2, 2).SetValue(classList(name, type));
    ws->Cells(t + 2, 3).SetValue(perWeek(h.raw));
    ws->Cells(t + 2, 4).SetValue(perWeek(h.weighted));
  }
  const platform::Range table = ws->Range(1, 1, int(M.Teachers.size()) + 1, 4);
  table.Borders().SetLineStyle(1);
  table.SetHorizontalAlignment(kHoursCentre);
}

}  // namespace

void PrintKBClass::KsReport(const QString& yqStr) {
  const QList<bool> mask = slotMask(yqStr);
  auto book = std::make_shared<platform::Workbook>(1);
  {
    const std::unique_ptr<PrintProgress> progress =
        OpenPrintProgress(QStringLiteral("请稍候，正在生成报表..."));
    // Each sheet goes before the last one added: the tabs read 总课时,
    // then the lesson types in order.
    for (int i = int(M.所有课性质.size()) - 1; i >= 0; --i) {
      const QString& type = M.所有课性质[i];
      progress->SetText(QStringLiteral("正在生成") + type + QStringLiteral("报表..."));
      Worksheet* ws = book->Add();
      ws->SetName(type);
      fillSheet(ws, i, mask);
    }
    progress->SetText(QStringLiteral("正在生成总课时的报表..."));
    Worksheet* ws = book->Add();
    ws->SetName(QStringLiteral("总课时"));
    fillSheet(ws, -1, mask);
  }
  HandOverPreview(book);
}

}  // namespace zu
