// The bounds of the timetable file from both sides: a school at a bound is
// saved and opens again as it was; a school past it is refused by the save,
// with its cause, before the old file is touched, and a file past it is not
// read.

#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "FilesFixture.h"
#include "files/FileWindow.h"
#include "files/XmlTimetable.h"
#include "model/School.h"
#include "operations/LimitTables.h"
#include "operations/ModelCheck.h"
#include "support/TinySchool.h"

namespace zu::test {
namespace {

// `n` copies of the first record of `list`.
template <class T>
void grow(QList<T>& list, qsizetype n) {
  const T first = list.first();
  list.resize(n, first);
}

// Classes of one subject each with every cell of the week.
void growClasses(qsizetype n) {
  ClassRecord c = M.Classes.first();
  c.课表 = QList<CellRecord>(M.LastCell + 1);
  M.Classes = QList<ClassRecord>(n, c);
  for (qsizetype k = 0; k < n; ++k) {
    M.Classes[k].ID = qint16(k + 1);
    M.Classes[k].班名 = QStringLiteral("%1班").arg(k + 1);
  }
}

// Subjects in the classes, as many in each as `perClass` gives.
void growSubjects(const QList<qsizetype>& perClass) {
  growClasses(perClass.size());
  ClassSubjectRecord s;
  s.特殊 = QList<qint16>(M.LastSlot + 1, 0);
  s.TypeSettings = QList<LessonTypeSettings>(M.所有课性质.size());
  for (qsizetype k = 0; k < perClass.size(); ++k) M.Classes[k].科目 = {perClass[k], s};
}

void growTeachers(qsizetype n) {
  TeacherRecord t;
  t.课表 = QList<qint16>(M.LastCell + 1, -1);
  t.大课 = QList<qint16>(M.LastCell + 1, 0);
  M.Teachers = QList<TeacherRecord>(n, t);
  for (qsizetype k = 0; k < n; ++k) M.Teachers[k].姓名 = QStringLiteral("T%1").arg(k + 1);
}

struct BoundCase {
  const char* what;
  int days, periods, weeks;
  std::function<void()> grow;
  const char16_t* refusal;  // nullptr: the school is saved and opens again
};

QString refusalText(const char16_t* cause) {
  return QStringLiteral("Ok|") + SaveFailedText(QString::fromUtf16(cause));
}

class FileBoundsTest : public FilesTest {};

TEST_F(FileBoundsTest, AtEachBoundTheSchoolOpensAgainPastItTheSaveRefuses) {
  const char16_t* lists =
      u"科目组、特殊课程、年级、教室或课时过多：课表文件每种至多能保存 32767 个";
  const BoundCase cases[] = {
      {"grades", 1, 1, 1, [] { grow(M.Grades, 32767); }, nullptr},
      {"grades", 1, 1, 1, [] { grow(M.Grades, 32768); }, lists},
      {"rooms", 1, 1, 1, [] { grow(M.Rooms, 32767); }, nullptr},
      {"rooms", 1, 1, 1, [] { grow(M.Rooms, 32768); }, lists},
      {"groups", 1, 1, 1, [] { grow(M.Groups, 32768); }, lists},
      {"courses", 1, 1, 1, [] { grow(M.SpecialCourses, 32768); }, lists},
      {"classes", 1, 1, 1, [] { growClasses(32767); }, nullptr},
      {"classes", 1, 1, 1, [] { growClasses(32768); },
       u"班级过多：课表文件至多能保存 32767 个班级"},
      {"subjects of a class", 1, 1, 1, [] { growSubjects({32767}); }, nullptr},
      {"subjects of a class", 1, 1, 1, [] { growSubjects({32768}); },
       u"一个班的科目过多：课表文件每班至多能保存 32767 个科目"},
      {"teachers", 1, 1, 1, [] { growTeachers(32767); }, nullptr},
      {"teachers", 1, 1, 1, [] { growTeachers(32768); },
       u"教师过多：课表文件至多能保存 32767 位教师"},
      {"teacher cells", 7, 13, 4, [] { growTeachers(30247); },
       u"教师过多：每周 364 个课时格时，课表文件至多能保存 30246 位教师"},
      // With the one group and the one course: 32,768 subject lists of
      // 1,024 slots, four times what the file once took.
      {"subject slots", 1, 1024, 1,
       [] {
         growSubjects({16384, 16382});
       },
       nullptr},
      {"subject slots", 1, 1024, 1,
       [] {
         growSubjects({16384, 16383});
       },
       u"科目过多：每周 1024 节课时，课表文件至多能保存 32768 个科目（含科目组和特殊课程）"},
      // 64 lesson types of the subjects and the one group.
      {"subject lesson types", 1, 1, 1,
       [] {
         M.所有课性质 = QStringList(64, QStringLiteral("正课"));
         growSubjects({16384, 16383});
       },
       nullptr},
      {"subject lesson types", 1, 1, 1,
       [] {
         M.所有课性质 = QStringList(64, QStringLiteral("正课"));
         growSubjects({16384, 16384});
       },
       u"科目过多：64 种课性质时，课表文件至多能保存 32768 个科目（含科目组）"},
  };
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << " at " << c.days << "×" << c.periods << "×"
                                    << c.weeks << (c.refusal ? ", refused" : ", saved"));
    ResetSchool(c.days, c.periods, c.weeks);
    c.grow();
    // In the state an open leaves a school in.
    M.日期名称.resize(c.days);
    const qsizetype types = M.所有课性质.size();
    for (GroupRecord& g : M.Groups) {
      g.Template.TypeSettings.resize(types);
      g.Template.特殊.resize(M.LastSlot + 1);
    }
    for (SpecialCourseRecord& k : M.SpecialCourses) k.课表.resize(M.LastSlot + 1);
    for (ClassRecord& k : M.Classes)
      for (ClassSubjectRecord& s : k.科目)
        if (s.TypeSettings.size() != types) s.TypeSettings.resize(types);
    ApplyLimitTablesAll();
    RaiseLimitTables();
    CheckModel();
    const QString path = Write(QStringLiteral("课表.ykb"), "old timetable");
    ui->calls.clear();
    if (c.refusal) {
      ui->answers = {MsgAnswer::Ok};
      EXPECT_FALSE(CloseXML(path));
      EXPECT_EQ(ui->Messages(), QStringList({refusalText(c.refusal)}));
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_EQ(f.readAll(), QByteArray("old timetable"));
      continue;
    }
    const QByteArray saved = Fingerprint();
    ASSERT_TRUE(CloseXML(path));
    ResetSchool();
    ASSERT_EQ(OpenXML(path), XmlOpenResult::Opened);
    EXPECT_TRUE(Fingerprint() == saved);
    EXPECT_TRUE(ui->Messages().isEmpty());
  }
}

// A file written by hand of as many subjects as the slots bound holds, in
// two classes, opens; one more and it is not read.
TEST_F(FileBoundsTest, SubjectSlotsOfAFileWrittenByHand) {
  struct Case {
    int first, second;
    bool opens;
  };
  const Case cases[] = {{16384, 16384, true}, {16384, 16385, false}, {8193, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " + " << c.second << " subjects");
    ResetSchool();
    QString rest = QStringLiteral("<班>");
    for (int n : {c.first, c.second}) {
      if (n == 0) continue;
      rest += QStringLiteral("<班><班名>1班</班名><科目>");
      for (int s = 0; s < n; ++s) rest += QStringLiteral("<科目/>");
      rest += QStringLiteral("</科目></班>");
    }
    rest += QStringLiteral("</班>");
    const QString week =
        QStringLiteral("<日课时>1024</日课时><周数>1</周数><上课天数>1</上课天数>");
    const QString path = Write(QStringLiteral("t.ykb"), Doc(week, rest));
    ASSERT_EQ(OpenXML(path) == XmlOpenResult::Opened, c.opens);
    if (!c.opens) continue;
    EXPECT_EQ(M.Classes.first().科目.size(), c.first);
    EXPECT_EQ(M.Classes.last().科目.size(), c.second ? c.second : c.first);
  }
}

}  // namespace
}  // namespace zu::test
