// A school read from either kind of timetable file holds each distinct cell
// text, requirement code list, lesson-type list and combined-course mark
// list once, and a
// save after the open copies none of what the read school shares.

#include <QSet>

#include "FilesFixture.h"
#include "LargeSchool.h"
#include "files/FileWindow.h"
#include "files/SharedCopies.h"  // the hash of lesson-type settings
#include "model/School.h"
#include "support/SchoolMemory.h"
#include "support/TinySchool.h"

namespace zu::test {
namespace {

// Distinct values and distinct heap blocks among the non-empty values.
struct Sharing {
  qsizetype values = 0, blocks = 0;
};

template <class T>
struct SharingCount {
  QSet<T> values;
  QSet<const void*> blocks;
  void Add(const T& v) {
    if (v.isEmpty()) return;
    values.insert(v);
    blocks.insert(v.constData());
  }
  Sharing Got() const { return {values.size(), blocks.size()}; }
};

Sharing cellTexts() {
  SharingCount<QString> n;
  for (const ClassRecord& c : std::as_const(M.Classes))
    for (const CellRecord& cell : c.课表)
      for (const QString* t : {&cell.课程, &cell.预设, &cell.教师, &cell.教室}) n.Add(*t);
  return n.Got();
}

Sharing subjectCodes() {
  SharingCount<QList<qint16>> n;
  for (const ClassRecord& c : std::as_const(M.Classes))
    for (const ClassSubjectRecord& s : c.科目) n.Add(s.特殊);
  return n.Got();
}

Sharing typeLists() {
  SharingCount<QList<LessonTypeSettings>> n;
  for (const ClassRecord& c : std::as_const(M.Classes))
    for (const ClassSubjectRecord& s : c.科目) n.Add(s.TypeSettings);
  return n.Got();
}

Sharing courseMarks() {
  SharingCount<QList<qint16>> n;
  for (const TeacherRecord& t : std::as_const(M.Teachers)) n.Add(t.大课);
  return n.Got();
}

// Ten subjects and their teachers over 8 classes of 2 weeks, some lessons
// differing between the weeks, some in a room.
void buildSchool() {
  bench::BuildLargeSchool(8, 5, 7, 2);
  for (ClassRecord& c : M.Classes)
    for (CellRecord& cell : c.课表)
      if (cell.课程 == QStringLiteral("物理")) cell.教室 = QStringLiteral("实验室");
}

const char* const kFiles[] = {"school.ykb", "school.xlsx"};

class ReadSharingTest : public FilesTest {};

TEST_F(ReadSharingTest, EqualTextsAndListsReadShareOneCopy) {
  struct Case {
    const char* what;
    Sharing (*count)();
    qsizetype leastDistinct;  // what the school written holds at least
  };
  const Case cases[] = {
      {"cell texts", cellTexts, 10 + 40 + 1 + 1},  // subjects, teachers, preset, room
      {"requirement codes", subjectCodes, 3},
      {"lesson-type lists", typeLists, 1},
      {"combined-course marks", courseMarks, 1},
  };
  for (const char* file : kFiles) {
    SCOPED_TRACE(file);
    buildSchool();
    const QString path = Path(QString::fromUtf8(file));
    ASSERT_TRUE(SaveSystem(path));
    std::vector<qsizetype> written;
    for (const Case& c : cases) written.push_back(c.count().values);
    ResetSchool();
    ASSERT_TRUE(OpenSystem(path));
    EXPECT_TRUE(ui->Messages().isEmpty()) << ui->Messages().join(u'\n').toStdString();
    for (size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(cases[i].what);
      const Sharing got = cases[i].count();
      EXPECT_GE(got.values, cases[i].leastDistinct);
      EXPECT_EQ(got.values, written[i]);
      EXPECT_EQ(got.blocks, got.values);
    }
  }
}

// The cells, class subjects and teacher lists of a school just read are
// shared with its snapshots; saving either kind of file only reads them.
TEST_F(ReadSharingTest, SavingAfterAnOpenCopiesNothingShared) {
  for (const char* from : kFiles)
    for (const char* to : kFiles) {
      SCOPED_TRACE(std::string(from) + " saved as " + to);
      buildSchool();
      ASSERT_TRUE(SaveSystem(Path(QString::fromUtf8(from))));
      ResetSchool();
      ASSERT_TRUE(OpenSystem(Path(QString::fromUtf8(from))));
      const SchoolMemory before = MeasureSchool(M);
      ASSERT_EQ(before[HeldPart::CellRecords].blocks, M.Classes.size());
      ASSERT_TRUE(SaveSystem(Path(QStringLiteral("again-") + QString::fromUtf8(to))));
      const SchoolMemory after = MeasureSchool(M);
      for (HeldPart p : {HeldPart::CellRecords, HeldPart::CellTexts, HeldPart::ClassSubjects,
                         HeldPart::TeacherLists}) {
        SCOPED_TRACE(HeldPartName(p));
        EXPECT_EQ(after[p].blocks, before[p].blocks);
        EXPECT_EQ(after[p].bytes, before[p].bytes);
      }
    }
}

}  // namespace
}  // namespace zu::test
