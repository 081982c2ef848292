// The school model: reset, cell arithmetic and lookups.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>

#include "model/ChangeRecord.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "model/ShownRecord.h"
#include "support/FakeFrontend.h"
#include "support/SchoolMemory.h"
#include "support/TinySchool.h"

namespace zu {
namespace {

TEST(ResetModel, LeavesTheResetState) {
  test::ResetSchool();
  M.所有课性质 = {QStringLiteral("正课"), QStringLiteral("早自习")};
  M.学校名 = QStringLiteral("某校");
  test::FakeFrontend ui;
  ResetModel();
  EXPECT_EQ(M.上课天数, 5);
  ASSERT_EQ(M.日期名称.size(), 7);
  EXPECT_EQ(M.日期名称[0], QStringLiteral("星期日"));
  EXPECT_EQ(M.日期名称[6], QStringLiteral("星期六"));
  EXPECT_EQ(M.日课时, 0);
  EXPECT_EQ(M.周数, 1);
  EXPECT_EQ(M.LastSlot, -1);
  EXPECT_EQ(M.LastCell, -1);
  EXPECT_EQ(M.极简, -1);
  EXPECT_EQ(M.课表简化, -1);
  ASSERT_EQ(M.Classes.size(), 1);
  EXPECT_TRUE(M.Classes[0].班名.isEmpty());
  EXPECT_EQ(M.Classes[0].科目.size(), 1);
  EXPECT_TRUE(M.Classes[0].课表.isEmpty());
  ASSERT_EQ(M.SpecialCourses.size(), 1);
  EXPECT_EQ(M.SpecialCourses[0].教师, QStringList{QString()});
  EXPECT_EQ(M.SpecialCourses[0].课表, QList<qint16>{0});
  // Lesson types and text settings are kept.
  EXPECT_EQ(M.所有课性质.size(), 2);
  EXPECT_EQ(M.学校名, QStringLiteral("某校"));
  EXPECT_EQ(ChangeRecord().Count(), 0);
  EXPECT_EQ(ChangeRecord().REC(), -1);
  EXPECT_EQ(ui.CallsOf(QStringLiteral("WriteTreeview1")).size(), 1);
}

TEST(ResetModel, ReusesTheOneChangeRecord) {
  SkRecClass* first = &ChangeRecord();
  ResetModel();
  ResetModel();
  EXPECT_EQ(&ChangeRecord(), first);
}

TEST(Records, CopyDeeply) {
  ClassRecord a;
  a.课表 = QList<CellRecord>(2);
  a.科目 = {ClassSubjectRecord{}};
  ClassRecord b = a;
  b.课表[0].课程 = QStringLiteral("语文");
  b.科目[0].特殊.append(9);
  EXPECT_TRUE(a.课表[0].课程.isEmpty());
  EXPECT_TRUE(a.科目[0].特殊.isEmpty());
}

// A cell's batch mark is part of its value: cells alike in all else differ
// by their marks, and marks of the same texts are equal wherever those are
// held.
TEST(Records, CellsDifferByTheirBatchMarks) {
  const QString yw = QStringLiteral("语文"), sx = QStringLiteral("数学");
  const QString ban = QStringLiteral("不准排"), must = QStringLiteral("必须排");
  const struct {
    QString target, operation, otherTarget, otherOperation;
    bool equal;
  } cases[] = {
      {{}, {}, {}, {}, true},     {yw, ban, yw, ban, true},   {yw, ban, {}, {}, false},
      {yw, ban, sx, ban, false},  {yw, ban, yw, must, false}, {{}, ban, {}, {}, false},
      {{}, ban, {}, must, false}, {yw, {}, {}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.target + u'|' + c.operation + u'/' + c.otherTarget + u'|' + c.otherOperation)
                     .toStdString());
    CellRecord a, b;
    a.课程 = b.课程 = sx;
    a.锁定 = b.锁定 = -1;
    // Each from texts of its own, so that equal marks share nothing.
    a.BatchMark = {QString(c.target.data(), c.target.size()), c.operation};
    b.BatchMark = {QString(c.otherTarget.data(), c.otherTarget.size()), c.otherOperation};
    EXPECT_EQ(a == b, c.equal);
    EXPECT_EQ(b == a, c.equal);
    EXPECT_EQ(a.BatchMark.BatchTarget(), c.target);
    EXPECT_EQ(a.BatchMark.BatchOperation(), c.operation);
    // A mark of two empty texts holds nothing; a copy shares the block.
    EXPECT_EQ(a.BatchMark.IsEmpty(), c.target.isEmpty() && c.operation.isEmpty());
    const CellRecord copy = a;
    EXPECT_EQ(copy.BatchMark.Block(), a.BatchMark.Block());
    EXPECT_EQ(copy, a);
    a.BatchMark = {};
    EXPECT_TRUE(a.BatchMark.IsEmpty());
    EXPECT_EQ(copy.BatchMark.BatchTarget(), c.target);  // the copy keeps its own
  }
}

// The cells of a school hold no block for a mark they lack, and one for a
// mark they share; a cell record is not much more than its four texts.
TEST(Records, EmptyMarksHoldNoBlock) {
  using test::HeldPart;
  test::ResetSchool(7, 12, 4);
  for (int k = 0; k < 3; ++k)
    test::AddTinyClass(QStringLiteral("初一级"), QStringLiteral("%1班").arg(k + 1));
  qint64 cells = 0;
  for (ClassRecord& c : M.Classes) {
    c.课表[0].课程 = QStringLiteral("语文");
    cells += c.课表.size();
  }
  ASSERT_EQ(cells, 3 * 336);
  const test::SchoolMemory bare = test::MeasureSchool(M);
  // Per list, malloc's word and the list's header besides the records.
  EXPECT_LE(bare[HeldPart::CellRecords].bytes, cells * 112 + 3 * 48);

  const BatchMark mark(QString::fromUtf8("张三"), QString::fromUtf8("不准排"));
  for (ClassRecord& c : M.Classes)
    for (CellRecord& k : c.课表) k.BatchMark = mark;
  const test::SchoolMemory marked = test::MeasureSchool(M);
  // The mark's block and its two texts.
  EXPECT_EQ(marked[HeldPart::CellTexts].blocks, bare[HeldPart::CellTexts].blocks + 3);
  EXPECT_EQ(marked[HeldPart::CellRecords].bytes, bare[HeldPart::CellRecords].bytes);

  for (ClassRecord& c : M.Classes)
    for (CellRecord& k : c.课表) k.BatchMark = {QString(), QString()};
  const test::SchoolMemory cleared = test::MeasureSchool(M);
  EXPECT_EQ(cleared[HeldPart::CellTexts].blocks, bare[HeldPart::CellTexts].blocks);
  EXPECT_EQ(cleared[HeldPart::CellTexts].bytes, bare[HeldPart::CellTexts].bytes);
}

TEST(CellArithmetic, SplitsACellIntoPeriodDayWeek) {
  test::ResetSchool(5, 4, 2);
  const struct {
    qint16 cell, period, day, week, slot;
  } cases[] = {
      {0, 0, 0, 0, 0}, {23, 2, 1, 1, 11}, {1, 0, 0, 1, 0}, {10, 1, 0, 0, 5}, {39, 3, 4, 1, 19},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PeriodOfCell(c.cell), c.period) << c.cell;
    EXPECT_EQ(DayOfCell(c.cell), c.day) << c.cell;
    EXPECT_EQ(WeekOfCell(c.cell), c.week) << c.cell;
    EXPECT_EQ(SlotOfCell(c.cell), c.slot) << c.cell;
  }
}

class LookupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetSchool(5, 2, 1);
    ban = test::AddTinyClass(QStringLiteral("初一级"), QStringLiteral("1班"));
    test::AddTinyClass(QStringLiteral("初一级"), QStringLiteral("2班"));
    test::AddTinySubject(ban, QStringLiteral("语文"), QStringLiteral("张三"), 3);
    test::AddTinySubject(ban, QStringLiteral("数学"), QStringLiteral("李四"), 2);
    test::AddTinySubject(ban, QStringLiteral("自动"), QString(), 0);
    M.Teachers[test::AddTinyTeacher(QStringLiteral("王五"))].拼音码 = QStringLiteral("ww");
    M.Rooms[0].名称 = QStringLiteral("微机室");
    GroupRecord twin;
    twin.名称 = QStringLiteral("语文");
    M.Groups.append(twin);
    M.所有课性质 = {QStringLiteral("正课"), QStringLiteral("早自习")};
  }
  qint16 ban = 0;
};

TEST_F(LookupsTest, FindsByExactNameAndTakesTheFirstMatch) {
  EXPECT_EQ(FindTeacher(QStringLiteral("李四")), 1);
  EXPECT_EQ(FindTeacher(QStringLiteral("李四 ")), -1);
  EXPECT_EQ(FindTeacherByPinyin(QStringLiteral("ww")), 2);
  EXPECT_EQ(FindGrade(QStringLiteral("初一级")), 0);
  EXPECT_EQ(FindClass(QStringLiteral("初一级2班")), 1);
  EXPECT_EQ(FindClass(QStringLiteral("2班")), -1);
  EXPECT_EQ(FindRoom(QStringLiteral("微机室")), 0);
  EXPECT_EQ(FindRoom(QStringLiteral("   ")), -1);
  EXPECT_EQ(FindClassSubject(ban, QStringLiteral("数学")), 1);
  EXPECT_EQ(FindClassSubject(-1, QStringLiteral("数学")), -1);
  EXPECT_EQ(FindClassSubject(9, QStringLiteral("数学")), -1);
  EXPECT_EQ(FindClassSubjectByTeacher(ban, QStringLiteral("李四"), QStringLiteral("数学")), 1);
  EXPECT_EQ(FindClassSubjectByTeacher(ban, QStringLiteral("张三"), QStringLiteral("数学")), -1);
}

TEST_F(LookupsTest, QuirksOfGroupsLessonTypesAndAuto) {
  EXPECT_EQ(FindGroup(QStringLiteral("语文")), M.Groups.size() - 1);  // the last match
  EXPECT_EQ(FindLessonType(QStringLiteral("早自习")), 1);
  EXPECT_EQ(FindLessonType(QStringLiteral("晚自习")), 0);
  EXPECT_EQ(FindClassSubjectOrAuto(ban, QString()), -2);
  EXPECT_EQ(FindClassSubjectOrAuto(ban, QStringLiteral("自动")),
            -1);  // even though a subject has it
  EXPECT_EQ(FindClassSubjectOrAuto(ban, QStringLiteral("英语")), -3);
  EXPECT_EQ(FindClassSubjectOrAuto(ban, QStringLiteral("数学")), 1);
}

TEST_F(LookupsTest, AnEmptyNameFindsThePlaceholderRecord) {
  test::ResetSchool();
  EXPECT_EQ(FindTeacher(QString()), 0);
  EXPECT_EQ(FindRoom(QString()), -1);
}

// FindTeacher answers as a walk over the list would, whatever was done to
// the list since the last lookup, a name written between its ends said.
TEST(TeacherNameIndex, FollowsEveryChangeOfTheList) {
  auto walk = [](const QString& name) -> qint16 {
    for (qsizetype i = 0; i < M.Teachers.size(); ++i)
      if (M.Teachers[i].姓名 == name) return qint16(i);
    return -1;
  };
  auto teacher = [](const char* n) {
    TeacherRecord t;
    t.姓名 = QString::fromUtf8(n);
    return t;
  };
  auto names = [&](std::initializer_list<const char*> list) {
    QList<TeacherRecord> out;
    for (const char* n : list) out.append(teacher(n));
    return out;
  };
  auto rename = [](qsizetype i, const char* n) { M.Teachers[i].姓名 = QString::fromUtf8(n); };
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  QList<TeacherRecord> kept;
  const Case cases[] = {
      {"read in place as a file reader does",
       [&] {
         M.Teachers.resize(1);
         M.Teachers.resize(5);
         const char* read[] = {"丁", "戊", "甲", "乙", "丁"};  // 丁 stays last, and comes first
         for (int i = 0; i < 5; ++i) rename(i, read[i]);
       }},
      {"replaced by a list of the same size",
       [&] {
         M.Teachers = names({"子", "丑", "寅", "卯", "辰"});
       }},
      {"renamed through the operations",
       [&] {
         rename(2, "丑");
         TeacherNamesChanged();
       }},
      {"reordered through the operations",
       [&] {
         M.Teachers.swapItemsAt(1, 3);
         TeacherNamesChanged();
       }},
      {"one removed", [&] { M.Teachers.removeAt(1); }},
      {"one appended", [&] { M.Teachers.append(teacher("巳")); }},
      {"a kept copy put back",
       [&] {
         kept = M.Teachers;
         M.Teachers[1].课表 = {0};
         rename(1, "午");
         M.Teachers = kept;
       }},
      {"a middle name written and said",
       [&] {
         rename(2, "未");
         TeacherNamesChanged();
       }},
      {"the first and last names emptied",
       [&] {
         rename(0, "");
         rename(M.Teachers.size() - 1, "");
       }},
  };
  M.Teachers = names({"甲", "乙", "丙", "甲", "丁"});
  QStringList asked = {QString(), QStringLiteral("无此人"), QStringLiteral("甲 ")};
  for (const Case& c : cases) {
    for (const TeacherRecord& t : M.Teachers) asked << t.姓名;
    for (const QString& n : asked) FindTeacher(n);  // the index stands for the list as it was
    c.change();
    // Names that hit first, then the misses.
    QStringList now;
    for (const TeacherRecord& t : M.Teachers) now << t.姓名;
    asked = now + asked;
    for (const QString& n : asked)
      EXPECT_EQ(FindTeacher(n), walk(n)) << c.what << ": " << n.toStdString();
  }
}

// A large school asks FindTeacher the names its records hold, each in a
// buffer of its own (as a file read gives them): the last answers keep one
// for most buffers, so that asking them again seldom reaches the index,
// and every answer is the first teacher of that name.
TEST(TeacherNameIndex, KeepsTheAnswersOfALargeSchoolsNames) {
  test::ResetSchool();
  const int teachers = 500, copies = 4;
  M.Teachers.resize(teachers);
  for (int i = 0; i < teachers; ++i) M.Teachers[i].姓名 = QStringLiteral("教师%1").arg(i % 480);
  TeacherNamesChanged();
  QList<QString> asked;
  for (int c = 0; c < copies; ++c)
    for (int i = 0; i < teachers; ++i) {
      const QString& name = M.Teachers[i].姓名;
      asked << QString(name.constData(), name.size());  // a buffer of its own
    }
  for (const QString& n : asked) FindTeacher(n);
  const quint64 before = TeacherLookups();
  for (const QString& n : asked) {
    const qint16 first = qint16(n.mid(2).toInt());
    ASSERT_EQ(FindTeacher(n), first) << n.toStdString();
  }
  EXPECT_LT(TeacherLookups() - before, quint64(asked.size() / 4));
}

// A teacher or class name written between the ends of its list without a
// word: the indexes and the undo log's name tables take the list as said,
// so the audit the tests run with stops the program at the next lookup
// that trusts it.
TEST(NameIndexDeathTest, ANameWrittenUnsaidStopsTheAudit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* what;
    std::function<void()> write, say, lookUp;
    std::function<bool()> seen;
    const char* message;
  };
  const Case cases[] = {
      {"a teacher miss", [] { M.Teachers[1].姓名 = QStringLiteral("戊"); }, TeacherNamesChanged,
       [] { FindTeacher(QStringLiteral("无此人")); },
       [] {
         return FindTeacher(QStringLiteral("戊")) == 1 && FindTeacher(QStringLiteral("乙")) < 0;
       },
       "teacher names written in place without saying so"},
      {"a teacher added", [] { M.Teachers[1].姓名 = QStringLiteral("戊"); }, TeacherNamesChanged,
       [] {
         M.Teachers.append(TeacherRecord{});
         FindTeacher(QString());
       },
       [] {
         return FindTeacher(QStringLiteral("戊")) == 1 && FindTeacher(QStringLiteral("乙")) < 0;
       },
       "teacher names written in place without saying so"},
      {"a class miss", [] { M.Classes[1].班名 = QStringLiteral("9班"); }, ClassNamesChanged,
       [] { FindClass(QStringLiteral("无此班")); },
       [] {
         return FindClass(QStringLiteral("高一9班")) == 1 &&
                FindClass(QStringLiteral("高一2班")) < 0;
       },
       "class names written in place without saying so"},
  };
  for (const Case& c : cases) {
    test::ResetSchool();
    for (const char* n : {"甲", "乙", "丙", "丁"}) test::AddTinyTeacher(QString::fromUtf8(n));
    for (const char* n : {"1班", "2班", "3班"})
      test::AddTinyClass(QStringLiteral("高一"), QString::fromUtf8(n));
    TeacherNamesChanged();
    ClassNamesChanged();
    c.lookUp();
    EXPECT_EXIT(
        {
          c.write();
          c.lookUp();
          std::exit(0);
        },
        ::testing::KilledBySignal(SIGABRT), c.message)
        << c.what;
    c.write();
    c.say();
    c.lookUp();
    EXPECT_TRUE(c.seen()) << c.what << ", said";
  }
}

TEST_F(LookupsTest, CellQuestions) {
  test::PutLesson(ban, 3, QStringLiteral("数学"));
  EXPECT_EQ(SubjectOfCell(ban, 3), 1);
  EXPECT_EQ(SubjectOfCell(ban, -1), -1);
  EXPECT_EQ(SubjectOfCell(ban, 10), -1);
  EXPECT_EQ(CourseChoiceOfCell(ban, 3, 0), 1);
  EXPECT_EQ(CourseChoiceOfCell(ban, 4, 0), -2);
  // Own presets in force, a subject name preset on an empty cell.
  M.Classes[ban].默认预设课表 = -1;
  M.Classes[ban].课表[4].预设 = QStringLiteral("语文");
  EXPECT_EQ(CourseChoiceOfCell(ban, 4, -1), -3);
  M.Classes[ban].课表[4].预设 = QString();
  EXPECT_EQ(CourseChoiceOfCell(ban, 4, -1), -2);
}

TEST_F(LookupsTest, PresetInForce) {
  M.预设课表[2] = QString();
  M.Classes[ban].课表[2].预设 = QStringLiteral("语文");
  EXPECT_EQ(PresetCourseOf(ban, 2), QString());  // school-wide
  EXPECT_EQ(PresetCourseOf(ban, 1), QStringLiteral("自动"));
  EXPECT_EQ(PresetCourseOf(ban, 99), QString());
  EXPECT_EQ(PresetCourseOf(-1, 1), QString());
  EXPECT_EQ(PresetCourseOf(7, 1), QString());
  M.Classes[ban].默认预设课表 = -1;
  EXPECT_EQ(PresetCourseOf(ban, 2), QStringLiteral("语文"));
}

TEST_F(LookupsTest, RemainingLessonsCanGoNegative) {
  EXPECT_EQ(RemainingLessons(ban, 1), 2);
  for (qint16 cell : {0, 1, 2}) test::PutLesson(ban, cell, QStringLiteral("数学"));
  EXPECT_EQ(RemainingLessons(ban, 1), -1);
  EXPECT_EQ(RemainingLessons(ban, 7), 0);
  EXPECT_EQ(RemainingLessons(-1, 0), 0);
}

// A teacher as an add makes it: the next ID, a record of its own.
void AddTeacherRecord(const QString& name, qint16 id) {
  TeacherRecord t;
  t.姓名 = name;
  t.ID = id;
  M.Teachers.append(t);
}

// Teachers 张三 (ID 1), 李四 (ID 2), 张三 (ID 3) and the shown record found
// again after the list changed; no other record is ever taken for it.
TEST(ShownRecord, FindsTheRecordWhereverItIsAndNoOtherForIt) {
  struct Case {
    const char* what;
    bool sharedIds;  // an older file's one ID for all
    std::function<void()> change;
    qint16 expected;
  };
  const Case cases[] = {
      {"unchanged", false, [] {}, 2},
      {"earlier removed", false, [] { M.Teachers.removeAt(0); }, 1},
      {"moved", false, [] { M.Teachers.swapItemsAt(0, 2); }, 0},
      {"renamed", false, [] { M.Teachers[2].姓名 = QStringLiteral("王五"); }, 2},
      {"renamed and the name taken", false,
       [] {
         M.Teachers[2].姓名 = QStringLiteral("王五");
         M.Teachers[1].姓名 = QStringLiteral("张三");
       },
       2},
      {"removed", false, [] { M.Teachers.removeAt(2); }, -1},
      {"shared IDs, unchanged", true, [] {}, 2},
      {"shared IDs, earlier removed", true, [] { M.Teachers.removeAt(1); }, 1},
      {"shared IDs, namesake removed", true, [] { M.Teachers.removeAt(0); }, 1},
      {"shared IDs, moved", true, [] { M.Teachers.swapItemsAt(1, 2); }, 1},
      {"removed, another given its ID", false,
       [] {
         M.Teachers.removeAt(2);
         AddTeacherRecord(QStringLiteral("王五"), 3);
       },
       -1},
      {"removed, a namesake given its ID", false,
       [] {
         M.Teachers.removeAt(2);
         AddTeacherRecord(QStringLiteral("张三"), 3);
       },
       -1},
      {"another school read into the same records", false,
       [] {
         for (qint16 t = 0; t < 3; ++t) M.Teachers[t].姓名 = QStringLiteral("赵%1").arg(t);
         RenewRecordSerials();
       },
       -1},
      {"a copy of the list put back", false,
       [] {
         const QList<TeacherRecord> before = M.Teachers;
         M.Teachers.removeAt(0);
         M.Teachers = before;
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ResetSchool();
    for (const char* n : {"张三", "李四", "张三"}) test::AddTinyTeacher(QString::fromUtf8(n));
    for (qint16 t = 0; t < 3; ++t) M.Teachers[t].ID = c.sharedIds ? qint16(0) : qint16(t + 1);
    ShownRecord shown(RecordKind::Teacher, 2);
    c.change();
    EXPECT_EQ(shown.Find(), c.expected);
  }
  // Rooms and groups have no ID; renamed they are still found, a new one of
  // the old name is not; an empty record is none.
  test::ResetSchool();
  M.Rooms = {RoomRecord{}, RoomRecord{}};
  M.Rooms[0].名称 = QStringLiteral("101");
  M.Rooms[1].名称 = QStringLiteral("102");
  ShownRecord room(RecordKind::Room, 1);
  M.Rooms.removeAt(0);
  EXPECT_EQ(room.Find(), 0);
  M.Rooms[0].名称 = QStringLiteral("202");
  EXPECT_EQ(room.Find(), 0);
  EXPECT_EQ(room.Name(), QStringLiteral("202"));
  M.Rooms.removeAt(0);
  M.Rooms.append(RoomRecord{});
  M.Rooms[0].名称 = QStringLiteral("202");
  EXPECT_EQ(room.Find(), -1);
  M.Groups = {GroupRecord{}, GroupRecord{}};
  M.Groups[0].名称 = QStringLiteral("语文");
  M.Groups[1].名称 = QStringLiteral("数学");
  ShownRecord group(RecordKind::Group, 1);
  M.Groups[1].名称 = QStringLiteral("算术");
  M.Groups.swapItemsAt(0, 1);
  EXPECT_EQ(group.Find(), 0);
  EXPECT_TRUE(group.Is(0));
  EXPECT_FALSE(group.Is(1));
  EXPECT_TRUE(ShownRecord(RecordKind::Room, 5).IsNone());
  M.Rooms = {RoomRecord{}};
  EXPECT_TRUE(ShownRecord(RecordKind::Room, 0).IsNone());
}

TEST(ShownRecord, FollowersHearOnceForABatch) {
  struct Follower : RenumberFollower {
    int told = 0;
    void RecordsRenumbered() override { ++told; }
  } f;
  NoticeRenumbered();
  EXPECT_EQ(f.told, 1);
  {
    const RenumberBatch outer;
    {
      const RenumberBatch inner;
      NoticeRenumbered();
      NoticeRenumbered();
    }
    EXPECT_EQ(f.told, 1);
  }
  EXPECT_EQ(f.told, 2);
  { const RenumberBatch quiet; }
  EXPECT_EQ(f.told, 2);
}

}  // namespace
}  // namespace zu
