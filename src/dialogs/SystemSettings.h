#pragma once
// The values of the system settings dialog and its store step: every box is
// checked first, and nothing is written when one is refused.

#include <QString>
#include <QStringList>
#include <array>

namespace zu {

struct SettingsValues {
  QString 学校名, 课表名, 密码;
  QString 上课天数, 有效天数, 正课节数;  // box texts
  bool 自动帮助 = false, 开启ID = false;
  QString 周数, 所有课性质;
  std::array<QString, 8> 极限参数;
  std::array<bool, 7> 排课选项{};
  bool 新版方式 = false;
  std::array<bool, 15> 打印选项{};
  QString 课表页眉, 课表页脚;  // CR LF line breaks
  QString 每排课表;
};

// The dialog's boxes as the model fills them. An empty 打印选项 becomes
// "100100100100" in the model.
SettingsValues LoadSettings();

class EditedFields;
// The values to store for boxes filled as `loaded` and holding `edited`:
// each value the user changed, unless other windows changed it meanwhile
// too (then noted in `fields`); every other one as the model holds it now.
SettingsValues MergedSettings(const SettingsValues& loaded, const SettingsValues& edited,
                              EditedFields& fields);

// Checks every value and, when all are accepted, writes them (lesson types
// and weeks through their operations, presets placed and locked). On a
// refusal shows its message and returns false with the model untouched.
// `values.所有课性质` comes back with full-width commas replaced and trimmed.
bool SaveSettings(SettingsValues& values);

// "重新分配课时": the store step, then the limit tables rebuilt from the
// stored 有效天数 and given to every subject and group.
bool RedistributeLessonHours(SettingsValues& values);

// The ordering page: kind "LJ", "BA", "TE" or "GP", entry index and
// direction (-1 up, 1 down). Returns the entry's new index, or -1 when
// nothing moved.
int MoveOrderEntry(const QString& kind, int index, int direction);

}  // namespace zu
