/*
 * Turns a class and a cell number into the texts of the slot strip, reading the school model and
 * changing nothing. The rows are made and named first, so a missing class still returns one row
 * per week. With a class, each row then takes its week's cell, and special cells add the matching
 * combined courses to one shared text.
 */
#include "views/KBTSRows.h"

#include "model/Lookups.h"
#include "model/School.h"

namespace zu {

KBTSContent MakeKBTSContent(qint16 ban, qint16 njs) {
  KBTSContent out;
  const int W = M.周数 > 0 ? M.周数 : 1;
  const int D = M.上课天数 > 0 ? M.上课天数 : 1;
  // Cells run week by week within a slot, and slots day by day within a period. With 2 weeks and 5
  // days, cell 13 gives f = 12 and s = 6, so day 1 and period 1, both counted from 0; its weeks
  // are cells 12 and 13.
  const int f = (njs / W) * W;
  const int s = f / W;
  const int day = s % D, period = s / D;
  out.slotText =
      M.日期名称.value(day) + u' ' + (At(M.Periods, period) ? M.Periods[period].名称 : QString());
  for (int w = 0; w < W; ++w) {
    KBTSRow row;
    row.Zou = QStringLiteral("第%1周").arg(w + 1);
    out.rows.append(row);
  }
  const ClassRecord* c = At(M.Classes, ban);
  if (ban < 0 || !c) return out;
  const QString key = c->Key();
  out.heading = key + u' ' + out.slotText;
  for (int w = 0; w < W; ++w) {
    const int cell = f + w;
    const CellRecord* k = At(c->课表, cell);
    if (!k) continue;
    KBTSRow& row = out.rows[w];
    row.KM = k->课程;
    row.Tea = k->教师;
    row.Room = k->教室;
    row.Set = PresetCourseOf(ban, qint16(cell));
    if (const qint16* t = At(M.课性质, cell)) row.XZ = M.所有课性质.value(*t);
    row.Lock = k->锁定 != 0 ? QStringLiteral("锁定") : QString();
    if (k->特殊 != 1) continue;
    row.combined = true;
    row.Set += QStringLiteral(" 合班");
    out.showCombined = true;
    for (const SpecialCourseRecord& hb : M.SpecialCourses) {
      const qint16* held = At(hb.课表, s);
      if (!held || *held != 1) continue;
      // A course held in all weeks (-1) is listed in the pass for week 0 alone, so its text is not
      // repeated for each week.
      if (!(hb.周 == w || (hb.周 == -1 && w == 0))) continue;
      for (const QString& member : hb.班级) {
        if (member != key) continue;
        const QString weekText =
            hb.周 == -1 ? QStringLiteral("所有周") : QStringLiteral("第%1周").arg(hb.周 + 1);
        out.combinedText += weekText + QStringLiteral(" 由以下班合上这一节课：\n");
        for (const QString& k2 : hb.班级) out.combinedText += QStringLiteral("    ") + k2 + u'\n';
        out.combinedText += QStringLiteral("    合课教师：") + hb.教师.join(u',') + u'\n';
      }
    }
  }
  return out;
}

qint16 ClassOfHeading(const QString& caption) {
  for (qsizetype i = 0; i < M.Classes.size(); ++i) {
    if (caption.startsWith(M.Classes[i].Key())) return qint16(i);
  }
  return -1;
}

}  // namespace zu
