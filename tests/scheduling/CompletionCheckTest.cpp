// The counts that prove a timetable cannot be completed: what they name, and
// random small schools against a complete search through the placement test.

#include <random>

#include "FullAutoFixture.h"
#include "operations/ClassSubjects.h"
#include "scheduling/CompletionCheck.h"

namespace zu::test {
namespace {

// The members are public because the cases' lambdas reach them through a fixture reference from
// outside the class.
class CompletionCheckTest : public FullAutoFixture {
 public:
  // 数学 and 英语 of 一班, four lessons each, whose teachers are both free
  // only in the first four slots (one a day).
  void ShareFourSlots() {
    // Each course fits the four shared slots alone. Only together do they fall short, 8 lessons
    // for 4 places.
    Type0(ban, sx).课时 = Type0(ban, yy).课时 = 4;
    // With these lessons left in, 李四 would be short on his own and the school would have a second
    // shortfall.
    Type0(other, 1).课时 = 0;  // 李四's 数学 of 二班
    // One entry per slot: "1" forbids it, an empty entry leaves it free. Slots 0-3 are the first
    // period of days 0-3.
    QStringList text(20, QStringLiteral("1"));
    for (int s = 0; s < 4; ++s) text[s].clear();
    for (const QString& t : {QStringLiteral("李四"), QStringLiteral("王五")})
      SetTeacherSlotConstraints(t, text.join(u'|'));
  }
};

// Each case changes a newly built school before the count is taken. Only the first shortfall's
// text is compared, so the order in which they are listed matters too: under the day limit of two,
// 李四 is short just as 张三 is, but 张三 is expected first.
TEST_F(CompletionCheckTest, NamesWhatHasMoreLessonsThanPlaces) {
  struct Case {
    const char* what;
    std::function<void(CompletionCheckTest&)> arrange;
    const char* text;  // "" for a school that can be completed
  };
  const Case cases[] = {
      {"the tiny school", [](auto&) {}, ""},
      {"class over-full", [](auto& t) { t.Type0(t.ban, t.yw).课时 = 9; },
       "一年级一班有21节正课，最多只能排20节"},
      {"teacher's day limit", [](auto&) { M.极限参数[0] = 2; },  // 张三: 12 lessons, 10 places
       "教师张三有12节正课，最多只能排10节"},
      {"teacher locked with lessons to give", [](auto& t) { t.Teacher(t.li).锁定 = -1; },
       "一年级一班数学有6节正课，最多只能排0节"},
      {"course day limit", [](auto& t) { t.Type0(t.ban, t.sx).日最大课时 = 1; },
       "一年级一班数学有6节正课，最多只能排5节"},
      {"course's forbidden slotCount and a locked cell",
       [](auto& t) {
         // Slots 14 to 19 stay open, six places for six lessons. Locking the empty cell 14 takes
         // one away and leaves five.
         for (int s = 0; s < 14; ++s) t.Course(t.ban, t.yy).特殊[s] = 1;
         t.Cell(t.ban, 14).锁定 = -1;
       },
       "一年级一班英语有6节正课，最多只能排5节"},
      {"room with a class limit",
       [](auto& t) {
         const QString room = AddTinyRoom(QStringLiteral("机房"), 1);
         t.Course(t.ban, t.yy).教室 = t.Course(t.other, 1).教室 = room;
         // The room is asked for 11 + 11 = 22 lessons in 20 cells. The counts below keep 一班 at 19
         // and 二班 at 20, so that neither class is over-full and the room alone is named.
         t.Type0(t.ban, t.yy).课时 = t.Type0(t.other, 1).课时 = 11;
         t.Type0(t.ban, t.yw).课时 = t.Type0(t.ban, t.sx).课时 = 4;
         t.Type0(t.other, 0).课时 = 9;
       },
       "教室机房有22节课，最多只能排20节"},
      {"a class takes one place of a room, however many of its courses use it",
       [](auto& t) {
         // The room would take two classes at once, but only 一班 uses it, and a class has one
         // lesson per cell. With slots 10-19 forbidden, its 6 + 6 lessons have 10 places, not 20.
         const QString room = AddTinyRoom(QStringLiteral("机房"), 2);
         for (qint16 k : {t.yy, t.sx}) {
           t.Course(t.ban, k).教室 = room;
           for (int s = 10; s < 20; ++s) t.Course(t.ban, k).特殊[s] = 1;
         }
       },
       "教室机房有12节课，最多只能排10节"},
      {"two teachers of the class free only at the same four slots",
       [](auto& t) { t.ShareFourSlots(); },
       "一年级一班数学（教师李四）、英语（教师王五）有8节正课，最多只能排4节"},
      {"a course's day limit keeps it out of the cells another one needs",
       [](auto& t) {
         // 数学 once a day on the first three days, 英语 every period of
         // the first day: each fits alone, and 数学 fits on seven cells.
         t.Type0(t.ban, t.sx).课时 = 3;
         // If 英语 fills all four periods of day 0, 数学 keeps only days 1 and 2: 4 + 2 = 6. If 数学
         // takes a cell of day 0, 英语 loses one: 3 + 3 = 6. The seventh lesson never fits.
         t.Type0(t.ban, t.sx).日最大课时 = 1;
         t.Type0(t.ban, t.yy).课时 = 4;
         for (int s = 0; s < 20; ++s) {
           t.Course(t.ban, t.sx).特殊[s] = s % 5 >= 3 ? 1 : 0;
           t.Course(t.ban, t.yy).特殊[s] = s % 5 >= 1 ? 1 : 0;
         }
       },
       "一年级一班数学（教师李四）、英语（教师王五）有7节正课，最多只能排6节"},
      {"locked lessons count as placed",
       [](auto& t) {
         // 8 + 6 + 6 = 20 lessons fill the class exactly. Taking the two locked cells off the
         // places without taking their lessons off the demand would wrongly give 20 lessons for 18
         // places.
         t.Type0(t.ban, t.yw).课时 = 8;
         for (int cell : {0, 1}) {
           PutLesson(t.ban, cell, 语文);
           t.Cell(t.ban, cell).锁定 = -1;
         }
       },
       ""},
  };
  for (const Case& c : cases) {
    Build(1);
    c.arrange(*this);
    const CompletionCheck check = CompletionCheck::Count();
    const QString first = check.Completable() ? QString() : check.Shortfalls()[0].text;
    EXPECT_EQ(first, QString::fromUtf8(c.text)) << c.what;
  }
}

TEST_F(CompletionCheckTest, BlockedCoursesAndSummary) {
  // Two lessons on each of five days make 10 places, against the 12 lessons that 张三 and 李四 each
  // have over the two classes.
  M.极限参数[0] = 2;
  const CompletionCheck check = CompletionCheck::Count();
  // A teacher's shortfall blocks that teacher's courses in both classes while the timetable is
  // still empty, unlike the class and course-group shortfalls in the tests below.
  EXPECT_TRUE(check.Blocked(ban, yw, 0));
  EXPECT_TRUE(check.Blocked(other, 0, 0));
  EXPECT_TRUE(check.Blocked(ban, sx, 0));  // 李四 too
  EXPECT_FALSE(check.Blocked(ban, yy, 0));
  EXPECT_EQ(check.Why(ban, yw, 0), QStringLiteral("教师张三有12节正课，最多只能排10节"));
  EXPECT_EQ(check.Why(ban, yy, 0), QString());
  EXPECT_EQ(check.Summary(), QStringLiteral("不能排完：教师张三有12节正课，最多只能排10节；"
                                            "教师李四有12节正课，最多只能排10节。"));
}

TEST_F(CompletionCheckTest, FullClassBlocksOnceItsPlacesAreFilled) {
  // 9 + 6 + 6 = 21 lessons for 20 cells.
  Type0(ban, yw).课时 = 9;
  const CompletionCheck check = CompletionCheck::Count();
  ASSERT_FALSE(check.Completable());
  EXPECT_FALSE(check.Blocked(ban, yw, 0));
  // The check was counted before these lessons were put in, yet its answers change below: Blocked
  // looks at the timetable as it stands. The full class blocks even 英语, which has no lesson
  // placed.
  for (int cell = 0; cell < 20; ++cell) PutLesson(ban, cell, cell < 8 ? 语文 : 数学);
  EXPECT_TRUE(check.Blocked(ban, yw, 0));
  EXPECT_TRUE(check.Blocked(ban, yy, 0));
  EXPECT_FALSE(check.Blocked(other, 0, 0));
}

TEST_F(CompletionCheckTest, CoursesShortTogetherBlockOnceTheirPlacesAreFilled) {
  ShareFourSlots();
  const CompletionCheck check = CompletionCheck::Count();
  // Exactly one shortfall, so neither the teachers nor the single courses may be reported as short
  // by themselves.
  ASSERT_EQ(check.Shortfalls().size(), 1);
  EXPECT_EQ(check.Shortfalls()[0].kind, Shortfall::Kind::Courses);
  EXPECT_EQ(check.Why(ban, yy, 0), check.Shortfalls()[0].text);
  EXPECT_EQ(check.Why(ban, yw, 0), QString());
  // Three of the four places taken, one by a course of the class outside
  // the two: they can still gain a lesson.
  PutLesson(ban, 0, 英语);
  PutLesson(ban, 1, 数学);
  PutLesson(ban, 2, 语文);
  EXPECT_FALSE(check.Blocked(ban, sx, 0));
  EXPECT_FALSE(check.Blocked(ban, yy, 0));
  // All four slots are now taken, but only three by the pair. The 语文 in slot 2 could still move
  // away and let a fourth lesson in, so the pair is not blocked yet.
  PutLesson(ban, 3, 数学);
  EXPECT_FALSE(check.Blocked(ban, sx, 0));
  // Their lessons fill all four.
  ClearLesson(ban, 2, 0, -1, 0);
  PutLesson(ban, 2, 英语);
  EXPECT_TRUE(check.Blocked(ban, sx, 0));
  EXPECT_TRUE(check.Blocked(ban, yy, 0));
  EXPECT_FALSE(check.Blocked(ban, yw, 0));
}

// A complete search of a small school through the placement test: every
// free cell of every class in turn either stays empty or takes a course
// the test allows. Nodes bound the search; -1 when they ran out.
class CompleteSearch {
 public:
  // Returns 1 when all missing lessons can be placed, 0 when they cannot, and -1 when the nodes
  // ran out. The members are filled by appending, so each object serves for one run.
  int Run() {
    for (qint16 c = 0; c < M.Classes.size(); ++c) {
      const ClassRecord& cls = M.Classes[c];
      QList<int> left;
      int sum = 0;
      for (const ClassSubjectRecord& s : cls.科目) {
        int standing = 0;
        for (const CellRecord& k : cls.课表) standing += k.课程 == s.名称;
        // A locked lesson may stand for a course that was drawn with no lessons. The surplus
        // counts as zero, so it cannot offset what other courses still miss.
        left << qMax(0, s.TypeSettings[0].课时 - standing);
        sum += left.last();
      }
      left_ << left;
      lessons_ << sum;
      open_ << 0;
      // Cells that are filled or locked are not searched: standing lessons stay put, and a locked
      // empty cell stays empty.
      for (int x = 0; x <= M.LastCell; ++x)
        if (cls.课表[x].课程.isEmpty() && cls.课表[x].锁定 == 0) cells_.append({c, x}), ++open_[c];
    }
    return step(0);
  }

 private:
  int step(int pos) {
    // The count runs over the whole search, not one branch. As -1 is not 0, it stops the course
    // loop and the empty-cell branch in every caller, while each caller still undoes its own
    // placement.
    if (++nodes_ > kNodes) return -1;
    bool done = true;
    for (int n : lessons_) done = done && n == 0;
    // Tested before the end of the cells, because the lesson that completes the school may have
    // gone into the last one.
    if (done) return 1;
    if (pos == cells_.size()) return 0;
    const auto [c, x] = cells_[pos];
    // From here on open_ counts the class's free cells after this one.
    --open_[c];
    int found = 0;
    for (qint16 k = 0; k < left_[c].size() && found == 0; ++k) {
      if (left_[c][k] == 0) continue;
      qint16 partner = -99, mode = -1, level = -1;
      if (CanPlaceLesson(c, qint16(x), k, partner, mode, level) != 0) continue;
      qint16 waive = 0;
      PlaceLesson(c, qint16(x), k, 0, 1, waive);
      --left_[c][k], --lessons_[c];
      found = step(pos + 1);
      // Undone whatever the result, success included, so the search leaves the timetable as it
      // found it. The caller asserts this.
      ++left_[c][k], ++lessons_[c];
      ClearLesson(c, qint16(x), 0, 1, 0);
    }
    // Leaving the cell empty is worth trying only if the later cells can hold what the class still
    // misses: with 3 lessons left and 2 cells to come, the branch is dead.
    if (found == 0 && open_[c] >= lessons_[c]) found = step(pos + 1);
    ++open_[c];
    return found;
  }

  static constexpr int kNodes = 40000;
  QList<std::pair<qint16, int>> cells_;
  QList<QList<int>> left_;
  QList<int> lessons_, open_;
  int nodes_ = 0;
};

TEST_F(CompletionCheckTest, NeverProvesACompletableSchoolIncomplete) {
  // With a fixed seed and a plain remainder the same schools come up on each run. Adding, removing
  // or reordering a draw changes every school after it, and with them the tallies tested at the
  // end.
  std::mt19937 random(20240611);
  const auto pick = [&](int n) { return int(random() % unsigned(n)); };
  const QString subjects[] = {语文, 数学, 英语};
  const QString teachers[] = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")};
  int completable = 0, proved = 0, open = 0, inconclusive = 0;
  for (int school = 0; school < 1000; ++school) {
    const int weeks = pick(4) == 0 ? 2 : 1;
    // Keeps a class at 4 to 9 cells, or 8 with two weeks, small enough for the complete search.
    const int days = weeks == 2 ? 2 : 2 + pick(2), periods = weeks == 2 ? 2 : 2 + pick(2);
    ResetSchool(days, periods, weeks);
    rules::ForgetSlotTexts();
    InstallLessonOperations();
    M.EnforceWeeklyCounts = -1;
    if (pick(2)) M.Periods[periods - 1].类型 = 1;  // the last period in the afternoon
    // Requirements are kept per slot and shared by the weeks, while timetable cells and locks
    // count each week separately. The two sizes differ when there are two weeks.
    const int slotCount = days * periods, cells = slotCount * weeks;
    M.极限参数[0] = qint16(pick(2) == 0 ? 0 : 1 + pick(3));
    if (pick(4) == 0) M.极限参数[4] = qint16(1 + pick(2));
    if (pick(4) == 0) M.极限参数[6] = 1;
    const bool room = pick(3) == 0;
    if (room) {
      RoomRecord r;
      r.名称 = QStringLiteral("机房");
      r.班数 = 1;
      if (pick(2)) {
        QStringList entries(slotCount);
        entries[pick(slotCount)] = QStringLiteral("1");
        r.特殊情况 = entries.join(u'|');
      }
      M.Rooms.append(r);
    }
    for (const QString& name : {QStringLiteral("一班"), QStringLiteral("二班")}) {
      const qint16 c = AddTinyClass(QStringLiteral("一年级"), name);
      const int courses = 2 + pick(2);
      // One class in six asks for one lesson more than it has cells, which cannot be completed.
      // The others leave up to three cells spare.
      int budget = pick(6) == 0 ? cells + 1 : cells - pick(4);
      for (int k = 0; k < courses; ++k) {
        // The last course takes what is left. With 9 lessons and two courses, a first draw of 4
        // leaves 5.
        const int lessons = k + 1 == courses ? qMax(0, budget) : qMin(budget, 1 + pick(cells / 2));
        budget -= lessons;
        const qint16 km = AddTinySubject(c, subjects[k], teachers[pick(3)], lessons);
        // Taken again for each course, after the append that may move the list's elements.
        ClassSubjectRecord& s = M.Classes[c].科目[km];
        s.特殊 = QList<qint16>(slotCount, 0);
        if (pick(3) == 0) s.特殊[pick(slotCount)] = 1;
        if (pick(3) == 0) s.TypeSettings[0].日最大课时 = qint16(1 + pick(3));
        if (pick(5) == 0) s.TypeSettings[0].上午最大课时数 = 1;
        // Only the first course uses the room, so the two classes compete for its single place.
        if (room && k == 0) s.教室 = QStringLiteral("机房");
      }
      if (pick(3) == 0) {
        const int x = pick(cells);
        PutLesson(c, qint16(x), M.Classes[c].科目[pick(courses)].名称);
        M.Classes[c].课表[x].锁定 = -1;
      }
      if (pick(6) == 0) M.Classes[c].课表[pick(cells)].锁定 = -1;
    }
    for (TeacherRecord& t : M.Teachers) {
      if (pick(3) == 0) {
        QStringList entries(slotCount);
        entries[pick(slotCount)] = QStringLiteral("1");
        t.特殊情况 = entries.join(u'|');
      }
      if (pick(25) == 0) t.锁定 = -1;
    }
    // The subject is drawn even when the one-in-four chance then fails. No group may be found, as
    // when neither class has a third course.
    if (const qint16 g = FindGroup(subjects[pick(3)]); pick(4) == 0 && g >= 0) {
      QStringList entries(slotCount);
      entries[pick(slotCount)] = QStringLiteral("1");
      M.Groups[g].特殊情况 = entries.join(u'|');
    }

    const CompletionCheck check = CompletionCheck::Count();
    // QList shares its data until one side is written to, so this copy keeps the state from before
    // the search.
    const QList<ClassRecord> before = M.Classes;
    const int found = CompleteSearch().Run();
    ASSERT_EQ(M.Classes, before) << school;
    if (found < 0) {
      ++inconclusive;
      continue;
    }
    if (found == 1) {
      ++completable;
      // Only this direction is a fault: a shortfall must mean that no completion exists. An
      // incomplete school that the counts miss is merely tallied as open.
      EXPECT_TRUE(check.Completable())
          << "school " << school << ": " << check.Summary().toStdString();
    } else {
      ++(check.Completable() ? open : proved);
    }
  }
  // Both sides are met often enough to mean something.
  EXPECT_GT(completable, 150);
  EXPECT_GT(proved, 100);
  // Schools whose search ran out of nodes test nothing, so their number is kept low.
  EXPECT_LT(inconclusive, 50);
  std::printf("completable %d, proved incomplete %d, incomplete unproved %d, inconclusive %d\n",
              completable, proved, open, inconclusive);
}

}  // namespace
}  // namespace zu::test
