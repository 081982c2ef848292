/*
 * Converts lesson-type settings to and from the texts of the dialog and works out limits for them.
 * Taking the rows stores them first and totals their day maxima; a total of 0 or less hands the
 * stored settings to FillAutomaticLimits. AutoCalculateRow makes its proposal on texts alone, and
 * CheckHoursRow only reports. The table lookups and checks depend on the week and day counts held
 * in M.
 */
#include "dialogs/HoursCheck.h"

#include <algorithm>
#include <optional>

#include "model/School.h"
#include "platform/TextConv.h"

namespace zu {
namespace {

// At least 1, so that the divisions by it cannot meet a zero.
int weeks() { return std::max<int>(1, M.周数); }

// Hours as the buttons read them: "0" & the trimmed text.
int hoursOf(const QString& box) { return conv::Int16OfText(conv::Trim(box)); }
int numberOf(const QString& box) { return conv::Int16OfText(box); }

void takeNumber(const QString& text, qint16& field) {
  if (const std::optional<qint16> v = conv::ToInt16(text)) field = *v;
}

}  // namespace

LessonTypeRow RowOfSettings(const LessonTypeSettings& s) {
  return {QString::number(s.课时),
          QString::number(s.连堂),
          QString::number(s.日最大课时),
          QString::number(s.间隔天数),
          QString::number(s.上午最大课时数),
          QString::number(s.下午最大课时数),
          s.分组,
          QString::number(s.折算)};
}

// With 2 weeks, 7 hours give 3 and a remainder, so 4; 6 hours give exactly 3.
int WeeklyCount(int hours) { return hours / weeks() + (hours % weeks() > 0 ? 1 : 0); }

int TakeLessonTypeSettings(const QList<LessonTypeRow>& rows, const QString& requirements,
                           QList<LessonTypeSettings>& settings) {
  const QStringList entries = requirements.split(u'|');
  const int slotCount = std::max(0, int(M.上课天数) * M.日课时);
  const int w = std::max<int>(1, M.周数);
  settings.resize(rows.size());
  int totalHours = 0, totalDayMax = 0;
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const LessonTypeRow& row = rows[i];
    LessonTypeSettings& s = settings[i];
    int hours = 0;
    for (int slot = 0; slot < slotCount; ++slot) {
      // The cells of one slot's weeks lie side by side, so slot × w is its first week: with w = 2,
      // slot 3 is looked up in cell 6.
      const qsizetype cell = qsizetype(slot) * w;
      if (cell < M.课性质.size() && M.课性质[cell] == i && slot < entries.size() &&
          entries[slot] == u"9")
        hours += w;
    }
    hours = std::min(hours, 32767);
    // The leading 0 makes an empty box read as 0. A typed number can raise the hours above the
    // must-slot count but not lower them.
    if (const std::optional<qint16> v = conv::ToInt16(QStringLiteral("0") + row[0]))
      hours = std::max<int>(hours, *v);
    s.课时 = qint16(hours);
    takeNumber(row[1], s.连堂);
    takeNumber(row[2], s.日最大课时);
    takeNumber(row[3], s.间隔天数);
    takeNumber(row[4], s.上午最大课时数);
    takeNumber(row[5], s.下午最大课时数);
    s.分组 = row[6];
    takeNumber(row[7], s.折算);
    totalHours += s.课时;
    totalDayMax += s.日最大课时;
    if (s.折算 <= 0) s.折算 = 100;
  }
  // Decided on the total after the loop, so rows with day maxima of 0 and 4 keep their limits as
  // typed, the 0 included.
  if (totalDayMax <= 0) FillAutomaticLimits(settings);
  return totalHours;
}

void FillAutomaticLimits(QList<LessonTypeSettings>& settings) {
  const LimitTables& t = M.最值;
  for (qsizetype i = 0; i < settings.size(); ++i) {
    LessonTypeSettings& s = settings[i];
    const int a = WeeklyCount(s.课时);
    if (i == 0) {
      // A weekly count outside the table leaves the limits as they are.
      if (a < 0 || a >= LimitTables::kSize) continue;
      s.连堂 = t.连堂[a];
      s.日最大课时 = t.日[a];
      s.间隔天数 = t.间隔[a];
      s.上午最大课时数 = t.上午[a];
      s.下午最大课时数 = t.下午[a];
    } else {
      // The other lesson types use no table: 5 lessons a week give 连堂 2, at most 5 a day and a gap
      // of 0.
      s.连堂 = qint16(a / 2);
      s.日最大课时 = qint16(a);
      s.间隔天数 = 0;
      s.上午最大课时数 = qint16(a);
      s.下午最大课时数 = qint16(a);
    }
  }
}

LessonTypeRow AutoCalculateRow(int typeRow, const LessonTypeRow& boxes) {
  LessonTypeRow out = boxes;
  // typeRow counts from 1, so this is the entry with index 0 in FillAutomaticLimits.
  if (typeRow == 1) {
    const int a = WeeklyCount(hoursOf(boxes[0]));
    if (a >= 0 && a < LimitTables::kSize) {
      const LimitTables& t = M.最值;
      out[1] = QString::number(t.连堂[a]);
      out[2] = QString::number(t.日[a]);
      out[3] = QString::number(t.间隔[a]);
      out[4] = QString::number(t.上午[a]);
      out[5] = QString::number(t.下午[a]);
    }
  } else {
    if (out[0].isEmpty()) out[0] = QStringLiteral("0");
    // The weekly count, as the automatic limits at apply use it.
    const int a = std::max(0, WeeklyCount(hoursOf(out[0])));
    out[1] = QString::number(a / 2);
    out[2] = out[4] = out[5] = QString::number(a);
    out[3] = QStringLiteral("0");
  }
  out[7] = QStringLiteral("100");
  return out;
}

QString CheckHoursRow(int typeRow, const LessonTypeRow& boxes) {
  if (typeRow != 1)
    return QStringLiteral("系统不对正课以外的课的课进行自动处理，请人工校对或者使用自动计算。");
  // Lessons per cycle against what the cycle holds: the weekly limits
  // count once in every week.
  const qint64 h = hoursOf(boxes[0]);
  const qint64 days = M.有效天数, w = weeks();
  QString message;
  if (h < 0) message += QStringLiteral("课时数至少应该为何0！");
  if (h > qint64(M.日课时) * days * w) message += QStringLiteral("课时数太多！");
  // One 连堂 takes two lessons in each week: 3 of them over 2 weeks need at least 12 hours.
  if (h < 2 * numberOf(boxes[1]) * w) message += QStringLiteral("连堂次数太多！");
  if (numberOf(boxes[2]) * days * w < h) message += QStringLiteral("日最大课时太少！");
  if (numberOf(boxes[3]) > days - 1) message += QStringLiteral("间隔天数太大！");
  if ((numberOf(boxes[4]) + numberOf(boxes[5])) * days * w < h)
    message += QStringLiteral("上午或者下午的最多课时数太少！");
  return message.isEmpty() ? QStringLiteral("祝获你，你的数据顺利通过检查！！") : message;
}

}  // namespace zu
