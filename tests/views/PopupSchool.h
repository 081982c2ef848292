#pragma once
// A two-week school for the pop-up and room views: 一年级 1班 and 2班, 张三
// teaching 语文 in both, 李四 数学 in 1班; five days of four periods.

#include <gtest/gtest.h>

#include "model/Lookups.h"
#include "model/School.h"
#include "rules/LessonOps.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"

namespace zu::test {

class PopupSchool : public ::testing::Test {
 public:
  void SetUp() override { Build(2); }

  void Build(int weeks) {
    ResetSchool(5, 4, weeks);
    InstallLessonOperations();
    a = AddTinyClass(QStringLiteral("一年级"), QStringLiteral("1班"));
    b = AddTinyClass(QStringLiteral("一年级"), QStringLiteral("2班"));
    M.Classes[a].年级名简 = M.Classes[b].年级名简 = QStringLiteral("一．");
    M.Classes[a].班名简 = QStringLiteral("1");
    M.Classes[b].班名简 = QStringLiteral("2");
    yw = AddTinySubject(a, QStringLiteral("语文"), QStringLiteral("张三"), 8);
    sx = AddTinySubject(a, QStringLiteral("数学"), QStringLiteral("李四"), 8);
    AddTinySubject(b, QStringLiteral("语文"), QStringLiteral("张三"), 8);
    zhang = FindTeacher(QStringLiteral("张三"));
    li = FindTeacher(QStringLiteral("李四"));
  }

  // Room 201 and the teaching groups named, the first ones 张三's.
  void AddRoomAndTeams(std::initializer_list<const char*> teams, int zhangs) {
    M.Rooms = {RoomRecord{QStringLiteral("201"), {}, {}, 0}};
    QStringList his;
    for (const char* name : teams) {
      GroupRecord team;
      team.名称 = QString::fromUtf8(name);
      M.Groups.append(team);
      if (his.size() < zhangs) his << team.名称;
    }
    M.Teachers[zhang].所属组 = his.join(u'|');
  }

  // The cell of slot `slot` in week `week` (0-based).
  static qint16 Cell(int slot, int week) { return qint16(slot * M.周数 + week); }
  CellRecord& At(qint16 ban, int cell) { return M.Classes[ban].课表[cell]; }

  qint16 a = 0, b = 0, yw = 0, sx = 0, zhang = 0, li = 0;
};

}  // namespace zu::test
