// Requirement codes: text round trips, the lock sync of code 9 and applying
// the codes to the timetable.

#include "RulesFixture.h"
#include "model/ChangeRecord.h"
#include "rules/SlotCodes.h"

namespace zu::test {
namespace {

using SlotCodesTest = RulesFixture;  // 20 slots

// Builds a full code list from a few slot and code pairs, with 0 elsewhere. The length comes from
// M.LastSlot, so the school must be built before the call.
QList<qint16> codesWith(std::initializer_list<std::pair<int, qint16>> set) {
  QList<qint16> codes(M.LastSlot + 1, 0);
  for (auto [slot, code] : set) codes[slot] = code;
  return codes;
}

// One code list as slot and code pairs, with the text it must turn into. In the text an entry's
// place gives its slot: in "|1|||9" the 1 belongs to slot 1 and the 9 to slot 4.
struct RoundTrip {
  const char* name;
  QList<std::pair<int, qint16>> codes;
  const char16_t* text;
};

TEST_F(SlotCodesTest, TextRoundTrips) {
  const RoundTrip cases[] = {
      {"AllZero", {}, u""},
      {"First", {{0, 1}}, u"1|||||||||||||||||||"},
      {"Mixed", {{1, 1}, {4, 9}, {9, 2}, {19, 8}}, u"|1|||9|||||2||||||||||8"},
  };
  for (const RoundTrip& c : cases) {
    QList<qint16> codes(M.LastSlot + 1, 0);
    for (auto [slot, code] : c.codes) codes[slot] = code;
    Course(ban, yy).特殊 = codes;
    const QString text = SlotCodesToText(ban, yy);
    EXPECT_EQ(text, QString::fromUtf16(c.text)) << c.name;
    // A list of the wrong length and with wrong values stands in the way, so the reading has to
    // rebuild all 20 entries to pass.
    Course(ban, yy).特殊 = QList<qint16>(3, 7);
    ASSERT_TRUE(TextToSlotCodes(ban, yy, text)) << c.name;
    EXPECT_EQ(Course(ban, yy).特殊, codes) << c.name;
  }
}

// A short text leaves the remaining slots at 0. Of the 25 entries in the second text the last five
// are dropped, and the blanks around 9 do not stop it from being read as a number.
TEST_F(SlotCodesTest, ReadingPadsTrimsAndIgnoresExtraEntries) {
  ASSERT_TRUE(TextToSlotCodes(ban, yy, QStringLiteral("1")));
  EXPECT_EQ(Course(ban, yy).特殊, codesWith({{0, 1}}));
  QStringList many(25, QStringLiteral("2"));
  many[1] = QStringLiteral(" 9 ");
  ASSERT_TRUE(TextToSlotCodes(ban, yy, many.join(u'|')));
  EXPECT_EQ(Course(ban, yy).特殊.size(), 20);
  EXPECT_EQ(Course(ban, yy).特殊[1], 9);
  EXPECT_EQ(Course(ban, yy).特殊[19], 2);
}

TEST_F(SlotCodesTest, BadEntriesFailAsAWhole) {
  // A code that none of the bad texts contains, so that even a partial write would show. In
  // "2|9|a" the first two entries are good, but they must not be stored either.
  Course(ban, yy).特殊 = codesWith({{3, 8}});
  for (const char16_t* bad : {u"1|x", u"|-1", u"99999", u"1.5", u"2|9|a"}) {
    EXPECT_FALSE(TextToSlotCodes(ban, yy, QString::fromUtf16(bad)))
        << QString::fromUtf16(bad).toStdString();
    EXPECT_EQ(Course(ban, yy).特殊, codesWith({{3, 8}}));
  }
  // The class has subjects 0 to 2 and the school classes 0 and 1, so both calls name nothing and
  // must fail.
  EXPECT_FALSE(TextToSlotCodes(ban, 9, QStringLiteral("1")));
  EXPECT_FALSE(TextToSlotCodes(5, 0, QStringLiteral("1")));
  EXPECT_EQ(SlotCodesToText(ban, -1), QString());
  EXPECT_EQ(SlotCodesToText(9, 0), QString());
}

// With class -1 the second index names a group, and the codes are read from and written to its
// template. A template has no timetable behind it, so its own code 9 is written out as it stands.
TEST_F(SlotCodesTest, GroupTemplateHasNoLockSync) {
  const qint16 g = FindGroup(QStringLiteral("英语"));
  M.Groups[g].Template.特殊 = codesWith({{2, 9}});
  Place(ban, 2, yy, -1);  // a locked lesson of the subject elsewhere changes nothing
  EXPECT_EQ(SlotCodesToText(-1, g), QStringLiteral("||9|||||||||||||||||"));
  ASSERT_TRUE(TextToSlotCodes(-1, g, QStringLiteral("1")));
  EXPECT_EQ(M.Groups[g].Template.特殊, codesWith({{0, 1}}));
}

// Writing the text first corrects the codes from the timetable. The locked 英语 in slot 2 turns its
// code into 9, while the unlocked one in slot 3 loses its 9, because that code stands for a locked
// lesson.
TEST_F(SlotCodesTest, LockedLessonsReadAsCode9) {
  Place(ban, 2, yy, -1);
  Place(ban, 3, yy);
  Course(ban, yy).特殊[3] = 9;
  EXPECT_EQ(SlotCodesToText(ban, yy), QStringLiteral("||9|||||||||||||||||"));
  EXPECT_EQ(Course(ban, yy).特殊[2], 9);
  EXPECT_EQ(Course(ban, yy).特殊[3], 0);
  // A school of one class is not synced.
  M.Classes.removeLast();
  Course(ban, yy).特殊 = codesWith({{3, 9}});
  EXPECT_EQ(SlotCodesToText(ban, yy), QStringLiteral("|||9||||||||||||||||"));
}

// Slot 2 is cells 4 and 5, with 英语 in week 0 and 数学 in week 1. A code speaks for the whole slot,
// so a slot whose weeks differ is left alone both ways: no 9 is read from it, and code 1 does not
// clear it.
TEST_F(SlotCodesTest, DifferingWeekCopiesAreNeitherSyncedNorApplied) {
  Build(2);
  Place(ban, 4, yy, -1);  // slot 2, week 0 only
  Place(ban, 5, sx);
  EXPECT_EQ(SlotCodesToText(ban, yy), QString());
  ASSERT_TRUE(TextToSlotCodes(ban, yy, QStringLiteral("||1")));
  EXPECT_EQ(Cell(ban, 4).课程, QStringLiteral("英语"));
}

TEST_F(SlotCodesTest, ApplyPlacesRemovesAndUnlocks) {
  Build(2);
  Place(ban, 2, yy);  // slot 1, both weeks
  Place(ban, 3, yy);
  Place(ban, 4, yy, -1);  // slot 2, locked
  Place(ban, 5, yy, -1);
  ChangeRecord().Clear();
  ChangeRecord().Add(0, 0, QString(), QString());  // emptied by the apply
  // Each entry asks for something else. The 9 places and locks 英语 in both weeks of slot 0, the 1
  // clears slot 1, and the blank for slot 2 keeps the lesson but takes off its lock.
  ASSERT_TRUE(TextToSlotCodes(ban, yy, QStringLiteral("9|1|")));
  EXPECT_EQ(Cell(ban, 0).课程, QStringLiteral("英语"));
  EXPECT_EQ(Cell(ban, 1).课程, QStringLiteral("英语"));
  EXPECT_EQ(Cell(ban, 0).锁定, -1);
  EXPECT_EQ(Cell(ban, 1).锁定, -1);
  EXPECT_TRUE(Cell(ban, 2).课程.isEmpty());
  EXPECT_TRUE(Cell(ban, 3).课程.isEmpty());
  EXPECT_EQ(Cell(ban, 4).课程, QStringLiteral("英语"));
  EXPECT_EQ(Cell(ban, 4).锁定, 0);
  EXPECT_EQ(Cell(ban, 5).锁定, 0);
  // The clears of slot 1, then the placements of slot 0... in slot order.
  QStringList entries;
  // Entries are numbered from 1. Each is written as cell:new<old, so "2:<英语" means that cell 2
  // went from 英语 to empty. Unlocking slot 2 changes no course and adds no entry.
  for (qint32 i = 1; i <= ChangeRecord().Count(); ++i)
    entries << QStringLiteral("%1:%2<%3")
                   .arg(ChangeRecord().Entry(i).njs)
                   .arg(ChangeRecord().Entry(i).KmC, ChangeRecord().Entry(i).oldKmC);
  EXPECT_EQ(entries, (QStringList{"0:英语<", "1:英语<", "2:<英语", "3:<英语"}));
  EXPECT_EQ(ChangeRecord().REC(), -1);
  // The text now shows the placed lessons as code 9.
  EXPECT_EQ(SlotCodesToText(ban, yy), QStringLiteral("9|1||||||||||||||||||"));
}

}  // namespace
}  // namespace zu::test
