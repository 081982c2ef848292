// The placement test over every cell and subject of a generated school of
// 60 classes, built straight into the model: 6 grades of 10 classes, 5 days
// of 8 periods, 11 subjects of 40 weekly lessons, teachers shared by 2 to 5
// classes, a shared laboratory, group and teacher arrangements, day limits,
// and about half of the timetable placed.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release
//         -DZU_BUILD_BENCH=ON -DZU_BUILD_TESTS=OFF
//   cmake --build build-bench --target rules_bench
//   ./build-bench/bench/rules_bench

#include <benchmark/benchmark.h>

#include <QStringList>

#include "model/ChangeRecord.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "rules/Exchange.h"
#include "rules/LessonOps.h"

namespace zu {
namespace {

struct SubjectPlan {
  const char16_t* name;
  int lessons;
  int classesPerTeacher;
};

const SubjectPlan kPlan[] = {
    {u"语文", 8, 2}, {u"数学", 8, 2}, {u"英语", 6, 2}, {u"物理", 4, 3},
    {u"化学", 3, 3}, {u"生物", 3, 4}, {u"历史", 2, 5}, {u"地理", 2, 5},
    {u"体育", 2, 5}, {u"音乐", 1, 5}, {u"美术", 1, 5},
};

void buildSchool(int weeks) {
  const int days = 5, periods = 8, grades = 6, perGrade = 10;
  M = School{};
  M.上课天数 = qint16(days);
  M.日课时 = qint16(periods);
  M.周数 = qint16(weeks);
  M.LastSlot = qint16(days * periods - 1);
  M.LastCell = qint16(days * periods * weeks - 1);
  M.所有课性质 = {QStringLiteral("正课")};
  for (int p = 0; p < periods; ++p) {
    const bool morning = p < 4;
    M.Periods.append(PeriodRecord{QStringLiteral("第%1节").arg(p + 1),
                                  qint16(p < 2 || (p >= 4 && p < 6) ? -1 : 0), 0,
                                  qint16(morning ? 0 : 1), 0, 0});
  }
  M.预设课表 = QStringList(M.LastCell + 1, QStringLiteral("自动"));
  M.课性质 = QList<qint16>(M.LastCell + 1, 0);
  M.EnforceWeeklyCounts = -1;
  M.极限参数 = {6, 0, 5, 0, 4, 0, 3, 0};

  QList<qint16> noCodes(M.LastSlot + 1, 0);
  for (const SubjectPlan& s : kPlan) {
    GroupRecord g;
    g.名称 = QString::fromUtf16(s.name);
    g.是否科目 = -1;
    g.Template.名称 = g.名称;
    g.Template.特殊 = noCodes;
    M.Groups.append(g);
  }
  GroupRecord arts;
  arts.名称 = QStringLiteral("文科组");
  arts.特殊情况 = QStringLiteral("|||||||||||||||||||1");  // slot 19
  M.Groups.append(arts);
  M.Rooms.append(RoomRecord{QStringLiteral("实验室"), QString(), QStringLiteral("1"), 2});

  for (int g = 0; g < grades; ++g) {
    const QString grade = QStringLiteral("%1年级").arg(g + 1);
    M.Grades.append(GradeRecord{grade, QString(), qint16(g + 1)});
    for (int c = 0; c < perGrade; ++c) {
      ClassRecord cls;
      cls.年级名 = grade;
      cls.班名 = QStringLiteral("%1班").arg(c + 1);
      cls.课表 = QList<CellRecord>(M.LastCell + 1);
      for (CellRecord& k : cls.课表) k.预设 = QStringLiteral("自动");
      for (const SubjectPlan& s : kPlan) {
        ClassSubjectRecord subject;
        subject.名称 = QString::fromUtf16(s.name);
        subject.教师 =
            QStringLiteral("%1%2-%3").arg(subject.名称).arg(g + 1).arg(c / s.classesPerTeacher + 1);
        if (subject.名称 == u"物理" || subject.名称 == u"化学")
          subject.教室 = QStringLiteral("实验室");
        subject.特殊 = noCodes;
        LessonTypeSettings t;
        t.课时 = qint16(s.lessons * weeks);
        t.日最大课时 = 2;
        t.上午最大课时数 = s.lessons >= 6 ? 2 : 1;
        subject.TypeSettings = {t};
        cls.科目.append(subject);
        if (FindTeacher(subject.教师) < 0) {
          TeacherRecord teacher;
          teacher.姓名 = subject.教师;
          teacher.课表 = QList<qint16>(M.LastCell + 1, -1);
          teacher.大课 = QList<qint16>(M.LastCell + 1, 0);
          if (subject.名称 == u"历史" || subject.名称 == u"地理")
            teacher.所属组 = QStringLiteral("文科组");
          if (c % 4 == 1) teacher.特殊情况 = QStringLiteral("1|||||1");
          M.Teachers.append(teacher);
        }
      }
      M.Classes.append(cls);
    }
  }
  // Every second slot of every class, first subject that fits.
  for (qint16 ban = 0; ban < M.Classes.size(); ++ban)
    for (qint16 cell = 0; cell <= M.LastCell; cell += qint16(2 * weeks))
      for (qint16 km = 0; km < M.Classes[ban].科目.size(); ++km) {
        qint16 partner = -99, level = -1;
        if (CanPlaceAllWeeks(ban, cell, km, partner, -1, level) == 0) {
          PlaceLessonAllWeeks(ban, cell, km, 0, -1);
          break;
        }
      }
  ChangeRecord().Clear();
}

void placementSweep(benchmark::State& state) {
  buildSchool(int(state.range(0)));
  qint16 partner = -99, mode = -1, level = -1;
  int64_t calls = 0, allowed = 0;
  for (auto _ : state) {
    for (qint16 ban = 0; ban < M.Classes.size(); ++ban) {
      const qint16 subjects = qint16(M.Classes[ban].科目.size());
      for (qint16 cell = 0; cell <= M.LastCell; ++cell)
        for (qint16 km = 0; km < subjects; ++km) {
          allowed += CanPlaceLesson(ban, cell, km, partner, mode, level) == 0;
          ++calls;
        }
    }
  }
  state.SetItemsProcessed(calls);
  state.counters["allowed_share"] = calls ? double(allowed) / double(calls) : 0;
}
BENCHMARK(placementSweep)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Exchange tests of every pair of cells in one day of every class.
void exchangeSweep(benchmark::State& state) {
  buildSchool(1);
  qint16 level = -1;
  int64_t calls = 0;
  const int stride = M.上课天数 * M.周数;
  for (auto _ : state) {
    for (qint16 ban = 0; ban < M.Classes.size(); ++ban)
      for (int a = 0; a <= M.LastCell; a += stride)
        for (int b = a + stride; b <= M.LastCell; b += stride) {
          benchmark::DoNotOptimize(CanSwapCells(ban, qint16(a), qint16(b), -1, level));
          ++calls;
        }
  }
  state.SetItemsProcessed(calls);
}
BENCHMARK(exchangeSweep)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zu

BENCHMARK_MAIN();
