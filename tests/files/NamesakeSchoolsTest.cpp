// Random schools with groups of namesakes (and names like 张三(2) already
// taken), saved in both kinds of file and opened again, checked against what
// was generated: every lesson stays where it was, each teacher's bookings
// are what the timetables hold, and every name is carried once.

#include <QSet>
#include <random>

#include "FilesFixture.h"
#include "files/FileWindow.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "support/TinySchool.h"

namespace zu::test {
namespace {

// What the generator made, by teacher index.
struct Generated {
  struct Lesson {
    QString subject;
    // Teachers are recorded by index, since several may share a name and the text alone could not
    // tell which of them was meant.
    int teacher = -1;  // -1: none
  };
  QStringList names;                  // per teacher, as generated
  QList<QList<Lesson>> lessons;       // per class, per cell
  QList<QList<int>> subjectTeachers;  // per class, per subject
  QList<int> courseTeachers;          // of the one combined course
  QList<qint16> courseCells;          // its cells
  QList<int> courseClasses;
  int partnerEntries = 0;
};

// Fills the model M and records alongside it what went in. The choices are drawn from `rng` in a
// fixed order, so the same seed and withCourse give the same school.
Generated generate(std::mt19937& rng, bool withCourse) {
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  const int D = 1 + pick(3), P = 1 + pick(3), W = 1 + pick(2);
  ResetSchool(D, P, W);
  const int cells = D * P * W, slotTotal = D * P;
  // 张三 stands twice and so is drawn more often. The names that already end in a number occupy what
  // a renamed teacher might otherwise get.
  static const QStringList pool = {"张三", "张三", "李四", "张三(2)", "王五", "王五(3)", "张三(3)"};
  Generated g;
  const int T = 1 + pick(8);
  M.Teachers.clear();
  for (int t = 0; t < T; ++t) {
    TeacherRecord r;
    r.姓名 = pool[pick(int(pool.size()))];
    r.课表 = QList<qint16>(cells, -1);
    r.大课 = QList<qint16>(cells, 0);
    r.ID = qint16(t + 1);
    // Empty parts joined by bars, one per slot: 6 slots give 5 bars. The partner step below splits
    // this text and indexes it by slot.
    r.特殊情况 = QStringList(slotTotal).join(u'|');
    M.Teachers.append(r);
    g.names.append(r.姓名);
  }
  TeacherNamesChanged();
  static const QStringList subjects = {"语文", "数学", "英语"};
  const int C = 1 + pick(3);
  for (int b = 0; b < C; ++b) {
    const qint16 ban = AddTinyClass(QStringLiteral("年级%1").arg(b), QStringLiteral("1班"));
    g.lessons.append(QList<Generated::Lesson>(cells));
    g.subjectTeachers.append(QList<int>());
    for (const QString& s : subjects) {
      if (pick(3) == 0) continue;
      const int t = pick(T + 1) - 1;
      const qint16 k = AddTinySubject(ban, s, QString(), 2);
      M.Classes[ban].科目[k].教师 = t >= 0 ? g.names[t] : QString();
      g.subjectTeachers[ban].append(t);
    }
  }
  if (withCourse && pick(2) == 0) {
    const int slot = pick(slotTotal);
    g.courseTeachers = {pick(T)};
    // The offset of 1 to T - 1 cannot lead back to the first teacher: with T = 3 and the first at
    // 2 it gives 0 or 1. The two may still share a name.
    if (T > 1 && pick(2) == 0) g.courseTeachers.append((g.courseTeachers[0] + 1 + pick(T - 1)) % T);
    g.courseClasses = {pick(C)};
    SpecialCourseRecord course;
    course.课程 = QStringLiteral("活动");
    course.周 = -1;
    course.课表 = QList<qint16>(slotTotal, 0);
    course.课表[slot] = 1;
    for (int t : g.courseTeachers) course.教师.append(g.names[t]);
    for (int b : g.courseClasses) course.班级.append(M.Classes[b].Key());
    M.SpecialCourses = {course};
    for (int w = 0; w < W; ++w) {
      const qint16 c = qint16(slot * W + w);
      g.courseCells.append(c);
      for (int b : g.courseClasses) {
        CellRecord& k = M.Classes[b].课表[c];
        k.特殊 = 1;
        k.锁定 = -1;
        k.课程 = course.课程;
        k.教师 = course.教师.join(u' ');
        g.lessons[b][c].subject = course.课程;
      }
      for (int t : g.courseTeachers) {
        // 大课 1 with 课表 0 is how a combined lesson is booked, whichever class takes part; check
        // expects the same pair of values.
        M.Teachers[t].大课[c] = 1;
        M.Teachers[t].课表[c] = 0;
      }
    }
  }
  for (int b = 0; b < C; ++b)
    for (int c = 0; c < cells; ++c) {
      const ClassRecord& cls = M.Classes[b];
      // A class without subjects has to be skipped before the draw below, as pick(0) would divide
      // by zero. Of the other cells about two in five stay free.
      if (cls.课表[c].特殊 != 0 || g.subjectTeachers[b].isEmpty() || pick(5) < 2) continue;
      const int s = pick(int(g.subjectTeachers[b].size()));
      const int t = g.subjectTeachers[b][s];
      // A teacher holds at most one class per cell, combined lessons included. The search for the
      // class of a booking in check relies on this.
      if (t >= 0 && M.Teachers[t].课表[c] != -1) continue;
      CellRecord& k = M.Classes[b].课表[c];
      k.课程 = cls.科目[s].名称;
      k.教师 = t >= 0 ? g.names[t] : QString();
      if (t >= 0) M.Teachers[t].课表[c] = qint16(b);
      g.lessons[b][c] = {k.课程, t};
    }
  // Partners, paired by index: each names the other in the slot.
  for (int s = 0; s < slotTotal && T > 1; ++s) {
    if (pick(2) == 0) continue;
    const int a = pick(T), b = (a + 1 + pick(T - 1)) % T;
    QStringList ea = M.Teachers[a].特殊情况.split(u'|'), eb = M.Teachers[b].特殊情况.split(u'|');
    if (!ea[s].isEmpty() || !eb[s].isEmpty()) continue;
    ea[s] = g.names[b];
    eb[s] = g.names[a];
    M.Teachers[a].特殊情况 = ea.join(u'|');
    M.Teachers[b].特殊情况 = eb.join(u'|');
    g.partnerEntries += 2;
  }
  return g;
}

// The faults found in the school read back, as texts.
QStringList check(const Generated& g, bool withCourse) {
  QStringList faults;
  auto fault = [&](const QString& what) {
    if (faults.size() < 10) faults.append(what);
  };
  const int T = int(g.names.size());
  if (M.Teachers.size() != T) return {QStringLiteral("teacher count %1").arg(M.Teachers.size())};
  QStringList now;
  QSet<QString> seen;
  for (int t = 0; t < T; ++t) {
    const QString name = M.Teachers[t].姓名;
    now.append(name);
    if (seen.contains(name)) fault(QStringLiteral("name carried twice: ") + name);
    // The first bearer keeps the name as it is; a later one must continue it with a bracket,
    // whatever the number. A second 张三 may thus be 张三(3) where 张三(2) is taken, and a second 张三(2)
    // must go on with another bracket.
    const bool first = g.names.indexOf(g.names[t]) == t;
    if (first ? name != g.names[t] : !name.startsWith(g.names[t] + u'('))
      fault(QStringLiteral("teacher %1 named %2").arg(t).arg(name));
    seen.insert(name);
  }
  for (int b = 0; b < g.lessons.size(); ++b) {
    const ClassRecord& cls = M.Classes[b];
    for (int c = 0; c < g.lessons[b].size(); ++c) {
      const CellRecord& k = cls.课表[c];
      const Generated::Lesson& l = g.lessons[b][c];
      if (k.课程 != l.subject)
        fault(QStringLiteral("class %1 cell %2 holds %3").arg(b).arg(c).arg(k.课程));
      if (k.特殊 != 0) {
        QStringList want;
        for (int t : g.courseTeachers) want.append(now[t]);
        QStringList got = k.教师.split(u' ');
        want.sort();
        got.sort();
        if (got != want) fault(QStringLiteral("combined cell %1 names %2").arg(c).arg(k.教师));
        continue;
      }
      const QString teacher = l.teacher >= 0 ? now[l.teacher] : QString();
      if (k.教师 != teacher)
        fault(QStringLiteral("class %1 cell %2 names %3").arg(b).arg(c).arg(k.教师));
    }
    for (int s = 0; s < g.subjectTeachers[b].size(); ++s) {
      const int t = g.subjectTeachers[b][s];
      bool taught = false;
      // The generated course holds just a name, so its lessons decide which namesake it belongs
      // to. This looks for one that the teacher gives in this class.
      for (const Generated::Lesson& l : g.lessons[b])
        taught = taught || (l.teacher == t && l.subject == cls.科目[s].名称);
      // A course without lessons shows no teacher of its own: the first of the name keeps it.
      const QString want = t < 0 ? QString() : taught ? now[t] : g.names[t];
      if (cls.科目[s].教师 != want)
        fault(
            QStringLiteral("class %1 course %2 taught by %3").arg(b).arg(s).arg(cls.科目[s].教师));
    }
  }
  // Bookings are what the timetables hold.
  for (int t = 0; t < T; ++t) {
    const TeacherRecord& r = M.Teachers[t];
    for (int c = 0; c < r.课表.size(); ++c) {
      if (withCourse && g.courseCells.contains(qint16(c)) && g.courseTeachers.contains(t)) {
        if (r.大课.value(c) != 1 || r.课表[c] != 0)
          fault(QStringLiteral("course booking %1 %2").arg(t).arg(c));
        continue;
      }
      // Worked out from the class timetables as read back, not from the generator, so that the two
      // sides of the model must agree. The test for an empty name keeps cells without a teacher
      // from matching.
      qint16 want = -1;
      for (int b = 0; b < g.lessons.size(); ++b)
        if (M.Classes[b].课表[c].特殊 == 0 && !r.姓名.isEmpty() &&
            M.Classes[b].课表[c].教师 == r.姓名)
          want = qint16(b);
      if (r.课表[c] != want || r.大课.value(c) != 0)
        fault(QStringLiteral("teacher %1 cell %2 booked %3, timetables %4")
                  .arg(t)
                  .arg(c)
                  .arg(r.课表[c])
                  .arg(want));
    }
  }
  if (withCourse && !g.courseTeachers.isEmpty()) {
    // value(0) gives a blank record if the list is empty, so a lost course is reported as a fault
    // and does not break the run.
    QStringList want, got = M.SpecialCourses.value(0).教师;
    for (int t : g.courseTeachers) want.append(now[t]);
    want.sort();
    got.sort();
    if (got != want) fault(QStringLiteral("course taught by ") + got.join(u','));
  }
  // Partner entries stay paired.
  int entries = 0;
  for (int t = 0; t < T; ++t) {
    const QStringList e = M.Teachers[t].特殊情况.split(u'|');
    for (int s = 0; s < e.size(); ++s) {
      if (e[s].isEmpty() || e[s] == QStringLiteral("1")) continue;
      ++entries;
      // With each name carried once, the entry leads to a single teacher, whose own part for this
      // slot must name teacher t in return.
      const int p = int(now.indexOf(e[s]));
      if (p < 0 || M.Teachers[p].特殊情况.split(u'|').value(s) != now[t])
        fault(QStringLiteral("teacher %1 slot %2 partner %3 does not answer")
                  .arg(t)
                  .arg(s)
                  .arg(e[s]));
    }
  }
  // Pairing alone would still hold if both sides of a pair were lost. Two pairs make 4 entries, so
  // a count of 2 reveals it.
  if (entries != g.partnerEntries) fault(QStringLiteral("%1 partner entries").arg(entries));
  return faults;
}

class NamesakeSchoolsTest : public FilesTest {};

TEST_F(NamesakeSchoolsTest, RandomSchoolsComeInWholeThroughEveryReader) {
  const int rounds = qEnvironmentVariableIntValue("ZU_NAMESAKE_ROUNDS") > 0
                         ? qEnvironmentVariableIntValue("ZU_NAMESAKE_ROUNDS")
                         : 60;
  int failed = 0, renamedSchools = 0;
  for (const char* file : {"random.ykb", "random.lkb"}) {
    // Combined courses are not carried by the workbook, so they are generated and checked for the
    // XML file alone.
    const bool xml = QString::fromUtf8(file).endsWith(QStringLiteral(".ykb"));
    for (int seed = 0; seed < rounds; ++seed) {
      // Seeded afresh each round, so a failure can be repeated from the file and seed named in its
      // message.
      std::mt19937 rng{unsigned(seed)};
      const Generated g = generate(rng, xml);
      const QString path = Path(QString::fromUtf8(file));
      ASSERT_TRUE(SaveSystem(path));
      // The model is reset and the recorded calls are cleared between saving and opening, so that
      // what is checked comes from the opening.
      ResetSchool();
      ui->calls.clear();
      ASSERT_TRUE(OpenSystem(path));
      QStringList faults = check(g, xml);
      bool namesakes = false;
      for (int t = 0; t < g.names.size(); ++t)
        namesakes = namesakes || g.names.indexOf(g.names[t]) != t;
      renamedSchools += namesakes;
      if (ui->Messages().size() != (namesakes ? 1 : 0))
        faults.append(QStringLiteral("%1 messages").arg(ui->Messages().size()));
      // The increment runs only when there are faults. Every failing school is counted, but just
      // the first five are printed.
      if (!faults.isEmpty() && ++failed <= 5)
        ADD_FAILURE() << file << " seed " << seed << ": "
                      << faults.join(QStringLiteral("; ")).toStdString();
    }
  }
  EXPECT_EQ(failed, 0);
  // Guards against a run that passes because hardly any school had namesakes: with 60 rounds, more
  // than 30 of the 120 schools must have some.
  EXPECT_GT(renamedSchools, rounds / 2);
}

}  // namespace
}  // namespace zu::test
