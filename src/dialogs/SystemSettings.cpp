/*
 * Moves the system settings between the model and the text boxes of a dialog, and shifts entries
 * of the ordering lists. LoadSettings turns the model into box texts, MergedSettings combines a
 * dialog's edits with a fresh load, and SaveSettings parses every number into a local before its
 * first write to the model. RedistributeLessonHours builds on SaveSettings, while MoveOrderEntry
 * works straight on the model's lists.
 */
#include "dialogs/SystemSettings.h"

#include "model/EditedFields.h"
#include "model/Frontend.h"
#include "model/School.h"
#include "operations/ClassSubjects.h"
#include "operations/GradesClasses.h"
#include "operations/LimitTables.h"
#include "operations/Presets.h"
#include "operations/RoomsGroups.h"
#include "operations/WeekShape.h"
#include "platform/TextConv.h"

namespace zu {
namespace {

// Returns false so that a failed check can show its message and leave its caller in a single
// return statement.
bool refuse(const QString& text) {
  UI().MessageBox(text, MsgButtons::Ok, MsgIcon::Exclamation);
  return false;
}

// A 16-bit number box; an empty box reads 0.
bool number(const QString& text, const QString& caption, qint16& out) {
  const QString t = conv::Trim(text);
  if (t.isEmpty()) {
    out = 0;
    return true;
  }
  // A text with a point is refused whatever the conversion makes of it, so "3.0" does not pass as
  // 3. `out` keeps its value on a refusal.
  const auto v = conv::ToInt16(t);
  if (!v || t.contains(u'.'))
    return refuse(QStringLiteral("“") + caption +
                  QStringLiteral("”只能填写-32768到32767之间的整数。"));
  out = *v;
  return true;
}

}  // namespace

SettingsValues LoadSettings() {
  SettingsValues v;
  v.学校名 = M.学校名;
  v.课表名 = M.课表名;
  v.密码 = M.密码;
  v.上课天数 = QString::number(M.上课天数);
  v.有效天数 = QString::number(M.有效天数);
  v.正课节数 = QString::number(M.正课节数);
  v.自动帮助 = M.自动帮助 != 0;
  v.开启ID = M.开启ID != 0;
  v.周数 = QString::number(M.周数);
  v.所有课性质 = M.所有课性质.join(u',');
  for (int i = 0; i < 8; ++i) v.极限参数[i] = QString::number(M.极限参数[i]);
  // Anything but exactly 1 shows as unticked, and SaveSettings then stores it as 0.
  for (int i = 0; i < 7; ++i) v.排课选项[i] = M.SchedulingOptions[i] == 1;
  v.新版方式 = M.排课方式 != 0;
  if (M.打印选项.isEmpty()) M.打印选项 = QStringLiteral("100100100100");
  for (int i = 0; i < 15; ++i) v.打印选项[i] = conv::Val(M.打印选项.mid(i, 1)) != 0;
  v.课表页眉 = M.课表页眉;
  v.课表页脚 = M.课表页脚;
  v.每排课表 = QString::number(M.每排课表);
  return v;
}

SettingsValues MergedSettings(const SettingsValues& loaded, const SettingsValues& edited,
                              EditedFields& fields) {
  // The fresh load is the third side of the merge: what the model holds now, against what the
  // boxes were filled with and what they hold after editing.
  SettingsValues v = LoadSettings();
  // The member pointer lets one lambda serve texts, flags and arrays. An array is merged as a
  // whole, so the eight limits form one field and not eight.
  auto take = [&](const char* caption, auto member) {
    v.*member = fields.Merge(QString::fromUtf8(caption), loaded.*member, v.*member, edited.*member);
  };
  take("学校名", &SettingsValues::学校名);
  take("课表名", &SettingsValues::课表名);
  take("密码", &SettingsValues::密码);
  take("上课天数", &SettingsValues::上课天数);
  take("有效天数", &SettingsValues::有效天数);
  take("正课节数", &SettingsValues::正课节数);
  take("自动帮助", &SettingsValues::自动帮助);
  take("开启ID", &SettingsValues::开启ID);
  take("周数", &SettingsValues::周数);
  take("所有课性质", &SettingsValues::所有课性质);
  take("极限参数", &SettingsValues::极限参数);
  take("排课选项", &SettingsValues::排课选项);
  take("排课方式", &SettingsValues::新版方式);
  take("打印选项", &SettingsValues::打印选项);
  take("课表页眉", &SettingsValues::课表页眉);
  take("课表页脚", &SettingsValues::课表页脚);
  take("每排课表", &SettingsValues::每排课表);
  return v;
}

bool SaveSettings(SettingsValues& v) {
  v.所有课性质.replace(QStringLiteral("，"), QStringLiteral(","));
  if (!v.所有课性质.startsWith(QStringLiteral("正课")))
    return refuse(QStringLiteral("课类型的第一种必须为正课！"));
  v.所有课性质 = conv::Trim(v.所有课性质);
  const QString school = conv::Trim(v.学校名);
  if (school.contains(u'|')) return refuse(QStringLiteral("学校名中不能含有“|”。"));
  qint16 effective = 0, regular = 0, perRow = 0, weeks = 0;
  std::array<qint16, 8> limits{};
  // Neighbouring limits share a caption: indexes 4 and 5 are both refused under "上午的正课节数".
  static const char* const kLimitCaptions[] = {"上课节数",       "上课节数",       "正课节数",
                                               "正课节数",       "上午的正课节数", "上午的正课节数",
                                               "下午的正课节数", "下午的正课节数"};
  // The || chain stops at the first refused box, so the user gets one message at a time.
  if (!number(v.有效天数, QStringLiteral("有效上课天数"), effective) ||
      !number(v.正课节数, QStringLiteral("每天正课节数"), regular) ||
      !number(v.每排课表, QStringLiteral("每横排课表个数"), perRow))
    return false;
  for (int i = 0; i < 8; ++i)
    if (!number(v.极限参数[i], QString::fromUtf8(kLimitCaptions[i]), limits[i])) return false;
  if (!number(v.周数, QStringLiteral("几周一个循环排课"), weeks)) return false;  // said why
  // An empty box has been read as 0 and is refused here.
  if (weeks < 1 || weeks > 4) return refuse(QStringLiteral("几周一个循环排课只能是1到4。"));

  // The model is written from here on, so a new check belongs above this line. The comparison
  // keeps SetLessonTypes from running when the list is unchanged.
  if (v.所有课性质 != M.所有课性质.join(u',')) SetLessonTypes(v.所有课性质);
  M.有效天数 = effective;
  // Never stored below `effective`: typed 5 and 4 store 5 and 5, typed 5 and 7 stay as they are.
  M.正课节数 = regular < effective ? effective : regular;
  M.密码 = conv::Trim(v.密码);
  M.极限参数 = limits;
  QStringList options;
  // The same ticks are kept twice, as numbers and as a "1|0|…" text, and both have to be written
  // together.
  for (int i = 0; i < 7; ++i) {
    options.append(v.排课选项[i] ? QStringLiteral("1") : QStringLiteral("0"));
    M.SchedulingOptions[i] = v.排课选项[i] ? 1 : 0;
  }
  M.排课选项 = options.join(u'|');
  QString print;
  for (bool b : v.打印选项) print += b ? u'1' : u'0';
  M.打印选项 = print;
  M.课表页眉 = v.课表页眉;
  M.课表页脚 = v.课表页脚;
  M.每排课表 = perRow;
  M.课表名 = conv::Trim(v.课表名);
  M.学校名 = school;
  // Any nonzero value loads as ticked, but a tick is stored as 4.
  M.排课方式 = v.新版方式 ? 4 : 0;
  M.自动帮助 = conv::Flag(v.自动帮助);
  M.开启ID = conv::Flag(v.开启ID);
  if (weeks != M.周数) SetWeeksPerCycle(weeks);
  // Presets come last, when the new limits, options and week count are already in the model.
  qint16 keepLocks = 1;
  ApplyAllPresets(keepLocks);
  return true;
}

bool RedistributeLessonHours(SettingsValues& v) {
  if (!SaveSettings(v)) return false;
  ApplyLimitTablesAll();
  return true;
}

int MoveOrderEntry(const QString& kind, int i, int direction) {
  int t = i + direction;
  if (kind == QStringLiteral("BA")) {
    t = -1;
    if (i < 0 || i >= M.Classes.size()) return -1;
    // A class trades places with the nearest one of its own grade, passing over others: with
    // grades A, B, A, moving index 0 down gives t = 2. Without such a class t stays -1.
    for (int j = i + direction; j >= 0 && j < M.Classes.size(); j += direction)
      if (M.Classes[j].年级名 == M.Classes[i].年级名) {
        t = j;
        break;
      }
  }
  if (t < 0) return -1;
  qint16 r = 0;
  if (kind == QStringLiteral("LJ")) {
    if (t >= M.Grades.size()) return -1;
    r = SwapGrades(qint16(i), qint16(t));
  } else if (kind == QStringLiteral("BA")) {
    r = SwapClasses(qint16(i), qint16(t));
  } else if (kind == QStringLiteral("TE")) {
    if (t >= M.Teachers.size()) return -1;
    r = SwapTeachers(qint16(i), qint16(t));
  } else if (kind == QStringLiteral("GP")) {
    if (t >= M.Groups.size()) return -1;
    r = SwapGroups(qint16(i), qint16(t));
  }
  // The swap operations report success as -1; r is still 0 for an unknown kind, which therefore
  // counts as not moved.
  return r == -1 ? t : -1;
}

}  // namespace zu
