// The invigilator assignment and the manual changes of its result.
#include <gtest/gtest.h>

#include "ExamFixture.h"
#include "exams/ExamAssign.h"
#include "exams/ExamResult.h"

namespace zu::test {
namespace {

class RecordingProgress : public ExamProgress {
 public:
  void SetText(const QString& text) override { texts.append(text); }
  QStringList texts;
};

class ExamAssignTest : public ExamFixture {
 protected:
  // Two rooms of 高一级, pool 甲 乙 丙, slot 0 语文 for all grades.
  ExamPlan TwoRooms() {
    AddTinyClass(QStringLiteral("高一级"), QStringLiteral("1班"));
    AddTinyClass(QStringLiteral("高一级"), QStringLiteral("2班"));
    for (const char* t : {"甲", "乙", "丙"}) AddTinyTeacher(QString::fromUtf8(t));
    ExamPlan p;
    ResetExamPlan(p, QDate(2026, 3, 4));
    for (ExamSlot& s : p.堂) s = EmptyExamSlot();
    p.堂[0] = ExamSlot{QStringLiteral("9:00-11:00"), {ExamArrangement{k所有年级, "语文", ""}}};
    p.监考老师 = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")};
    p.同一考试 = -1;
    p.监考自己所教学科 = -1;
    return p;
  }
  int Assign(ExamPlan& p) { return AssignInvigilators(p, random, progress); }
  ExamRandom random{42};
  RecordingProgress progress;
};

TEST_F(ExamAssignTest, SameRoomFillsPlacesInPoolOrder) {
  ExamPlan p = TwoRooms();
  EXPECT_EQ(Assign(p), 1);  // the one place left empty
  EXPECT_EQ(p.考室[0].监考表[0].教师, (QStringList{"甲", "乙"}));
  EXPECT_EQ(p.考室[1].监考表[0].教师, (QStringList{"丙", ""}));
  EXPECT_EQ(p.考室[0].监考表[0].科目, QStringLiteral("语文"));
  EXPECT_EQ(p.考室[0].监考表[0].时间, QStringLiteral("9:00-11:00"));
  // A slot without a subject keeps its one free place.
  EXPECT_EQ(p.考室[0].监考表[1].教师, QStringList{QString()});
  EXPECT_EQ(progress.texts, (QStringList{"正在排1考室(高一级1班)的监考表...",
                                         "正在排2考室(高一级2班)的监考表..."}));
  // Corrections are gone after a second run, which gives the same result.
  const ExamPlan first = p;
  RemoveInvigilator(p, 0, 0, QStringLiteral("甲"));
  Assign(p);
  EXPECT_TRUE(p.SameContents(first));
}

TEST_F(ExamAssignTest, OwnSubjectTeachersAreRefusedUnlessAllowed) {
  ExamPlan p = TwoRooms();
  AddTinySubject(0, QStringLiteral("语文"), QStringLiteral("甲"), 4);
  AddTinySubject(1, QStringLiteral("数学"), QString(), 4);
  M.Classes[1].科目[0].教师 = QStringLiteral("外聘");  // not a teacher of the school
  p.监考自己所教学科 = 0;
  p.监考老师 = {QStringLiteral("甲"), QStringLiteral("外聘"), QStringLiteral("乙")};
  p.监考教师数 = 1;
  p.堂[1] = ExamSlot{QStringLiteral("13:00"), {ExamArrangement{k所有年级, "数学", ""}}};
  Assign(p);
  EXPECT_EQ(p.考室[0].监考表[0].教师, QStringList{"外聘"});
  EXPECT_EQ(p.考室[1].监考表[0].教师, QStringList{"乙"});
  // 外聘 is no teacher of the school, so teaching 数学 does not count.
  EXPECT_EQ(p.考室[0].监考表[1].教师, QStringList{"甲"});
  EXPECT_EQ(p.考室[1].监考表[1].教师, QStringList{"外聘"});
  EXPECT_EQ(AddableInvigilators(p, 0, 0), QString());
  RemoveInvigilator(p, 1, 0, QStringLiteral("乙"));
  EXPECT_EQ(AddableInvigilators(p, 1, 0), QStringLiteral("乙"));
}

TEST_F(ExamAssignTest, RoomsWriteTheFirstArrangementOfTheirGrade) {
  AddTinyClass(QStringLiteral("高一级"), QStringLiteral("1班"));
  AddTinyClass(QStringLiteral("高二级"), QStringLiteral("1班"));
  M.Grades.append(GradeRecord{QStringLiteral("高一"), {}, 0});
  ExamPlan p;
  ResetExamPlan(p, QDate(2026, 3, 4));
  p.考室 = {MakeExamRoom("A", "", "高一级"), MakeExamRoom("B", "", "高二级"),
            MakeExamRoom("C", "高一级1班", k本班), MakeExamRoom("D", "礼堂", ""),
            MakeExamRoom("E", "", "高一")};
  p.堂[3] = ExamSlot{"13:00-14:30",
                     {ExamArrangement{"高一", "化学", ""}, ExamArrangement{"高一级", "物理", ""},
                      ExamArrangement{k所有年级, "语文", "14:00-15:00"}}};
  p.堂[4] = ExamSlot{"8:00", {ExamArrangement{}}};
  p.监考老师.clear();  // read from a file: no entry
  Assign(p);
  QStringList got;
  for (const ExamRoom& r : p.考室) got.append(r.监考表[3].科目 + u'@' + r.监考表[3].时间);
  // Grades are matched by their whole name: 高一 is not 高一级.
  EXPECT_EQ(got, (QStringList{"物理@13:00-14:30", "语文@14:00-15:00", "物理@13:00-14:30", "@",
                              "化学@13:00-14:30"}));
  EXPECT_EQ(p.考室[0].监考表[4].时间, QStringLiteral("8:00"));
  EXPECT_EQ(p.考室[0].监考表[4].科目, QString());
  EXPECT_EQ(p.考室[3].监考表[4].时间, QString());
  EXPECT_EQ(p.考室[0].监考表[3].教师, (QStringList{"", ""}));
}

TEST_F(ExamAssignTest, CountBelowOneBecomesOneAndAnEmptyPoolFillsNothing) {
  ExamPlan p = TwoRooms();
  p.监考教师数 = 0;
  p.监考老师 = {QString()};  // what "清空" leaves
  EXPECT_EQ(Assign(p), 2);   // one place in each room
  EXPECT_EQ(p.监考教师数, 1);
  EXPECT_EQ(p.考室[0].监考表[0].教师, QStringList{QString()});
}

TEST_F(ExamAssignTest, RandomDrawsKeepBothChecks) {
  ExamPlan p = TwoRooms();
  p.同一考试 = 0;
  p.监考老师 = {"甲", "乙", "丙", "丁", "戊", "己"};
  for (int i = 0; i < 12; ++i) p.堂[i] = ExamSlot{"9:00", {ExamArrangement{k所有年级, "数学", ""}}};
  AddTinySubject(0, QStringLiteral("数学"), QStringLiteral("甲"), 4);
  AddTinyTeacher(QStringLiteral("丁"));
  p.监考自己所教学科 = 0;
  Assign(p);
  int filled = 0;
  for (int i = 0; i < 12; ++i) {
    QStringList seen;
    for (const ExamRoom& r : p.考室)
      for (const QString& t : r.监考表[i].教师) {
        if (t.isEmpty()) continue;
        ++filled;
        EXPECT_FALSE(seen.contains(t)) << i;
        EXPECT_NE(t, QStringLiteral("甲"));
        seen.append(t);
      }
  }
  EXPECT_GT(filled, 40);  // of 48 places: draws are independent
  ExamRandom a(7), b(7);
  EXPECT_EQ(a.Next(), b.Next());
}

// The checks look over the school's classes once a run, not once a check:
// at the largest school, a check that did took the export ten minutes.
TEST_F(ExamAssignTest, TheClassesAreLookedOverOnceARun) {
  constexpr int kClasses = 30;
  ExamPlan p;
  ResetExamPlan(p, QDate(2026, 3, 4));
  for (ExamSlot& s : p.堂) s = EmptyExamSlot();
  p.考室.clear();
  p.监考老师.clear();
  for (int c = 0; c < kClasses; ++c) {
    const QString name = QStringLiteral("%1班").arg(c + 1);
    const QString teacher = QStringLiteral("师%1").arg(c);
    const qint16 ban = AddTinyClass(QStringLiteral("高一级"), name);
    AddTinyTeacher(teacher);
    AddTinySubject(ban, QStringLiteral("数学"), c % 2 ? teacher : QString(), 4);
    p.考室.append(MakeExamRoom(QString::number(c + 1), QStringLiteral("高一级") + name, k本班));
    p.监考老师.append(teacher);
  }
  for (int i = 0; i < 6; ++i) p.堂[i] = ExamSlot{"9:00", {ExamArrangement{k所有年级, "数学", ""}}};
  p.监考自己所教学科 = 0;
  p.同一考试 = -1;
  p.监考教师数 = 1;
  const qint64 before = ExamClassRecordsLookedAt();
  EXPECT_EQ(Assign(p), 6 * kClasses / 2);  // half the teachers teach 数学
  EXPECT_LE(ExamClassRecordsLookedAt() - before, 2 * kClasses);
  for (int i = 0; i < 6; ++i) {
    QStringList seen;
    for (const ExamRoom& r : p.考室)
      for (const QString& t : r.监考表[i].教师)
        if (!t.isEmpty()) {
          EXPECT_FALSE(seen.contains(t)) << i;
          EXPECT_EQ(t.mid(1).toInt() % 2, 0) << t.toStdString();
          seen.append(t);
        }
    EXPECT_EQ(seen.size(), kClasses / 2) << i;
  }
  // The first room took the first teacher free of 数学; set free, he is the one to add.
  EXPECT_EQ(p.考室[0].监考表[0].教师, QStringList{"师0"});
  RemoveInvigilator(p, 0, 0, QStringLiteral("师0"));
  EXPECT_EQ(AddableInvigilators(p, 0, 0), QStringLiteral("师0"));
  EXPECT_LE(ExamClassRecordsLookedAt() - before, 3 * kClasses);
}

TEST_F(ExamAssignTest, ManualAddLengthensThePlacesAndRefusesSeparators) {
  ExamPlan p = TwoRooms();
  Assign(p);
  p.考室[1].监考表[0].教师 = {QStringLiteral("丙")};  // as read from a file
  p.监考教师数 = 3;
  p.监考老师.append(QStringLiteral("丁"));
  EXPECT_EQ(AddableInvigilators(p, 1, 0), QStringLiteral("丁"));
  EXPECT_TRUE(AddInvigilator(p, 1, 0, QStringLiteral("丁")));
  EXPECT_EQ(p.考室[1].监考表[0].教师, (QStringList{"丙", "丁", ""}));
  EXPECT_FALSE(AddInvigilator(p, 1, 0, QStringLiteral("戊/己")));
  EXPECT_EQ(ui.Messages(), QStringList{"Ok|" + kSeparatorInName});
  p.监考老师.append(QStringLiteral("张/王"));  // a pool name is kept whole
  EXPECT_TRUE(AddInvigilator(p, 1, 0, QStringLiteral("张/王")));
  EXPECT_EQ(p.考室[1].监考表[0].教师, (QStringList{"丙", "丁", "张/王"}));
  p.考室[1].监考表[0].教师[2].clear();
  RemoveInvigilator(p, 1, 0, QStringLiteral("丙"));
  EXPECT_EQ(p.考室[1].监考表[0].教师, (QStringList{"", "丁", ""}));
}

TEST_F(ExamAssignTest, ResultGridsShowARoomOrATeacher) {
  ExamPlan p = TwoRooms();
  Assign(p);
  p.堂[7] = ExamSlot{"10:00", {ExamArrangement{k所有年级, "数学", ""}}};
  p.考室[1].监考表[7] = RoomSlot{"数学", "10:00", {"甲"}};
  ResultGrid room = RoomResult(p, 0, ResultContent::Invigilators);
  EXPECT_EQ(room.Texts[0], QStringLiteral("9:00-11:00\r\n甲\r\n乙"));
  EXPECT_EQ(room.CellRoom[5], 0);
  EXPECT_EQ(RoomResult(p, 1, ResultContent::Invigilators).Texts[0],
            QStringLiteral("9:00-11:00\r\n丙\r\n"));
  EXPECT_EQ(RoomResult(p, 9, ResultContent::Subject).Texts[0],
            QStringLiteral("9:00-11:00\r\n语文"));
  ResultGrid teacher = TeacherResult(p, 0, ResultContent::Room);
  EXPECT_EQ(teacher.Texts[7], QStringLiteral("10:00\r\n2考室\r\n高一级2班"));
  EXPECT_EQ(teacher.CellRoom[7], 1);
  EXPECT_EQ(teacher.CellRoom[1], -1);
  p.考室 = {MakeExamRoom(QString(), QString(), QString())};
  EXPECT_FALSE(RoomResult(p, 0, ResultContent::Subject).Coloured);
}

}  // namespace
}  // namespace zu::test
