// The check that ends every open settles the school: a second check finds
// nothing to mend, and saving and opening again gives back the same school.

#include <QDirIterator>
#include <QTemporaryDir>
#include <string>

#include "OpsFixture.h"
#include "files/FileWindow.h"
#include "files/UserSet.h"
#include "files/XmlTimetable.h"
#include "operations/ModelCheck.h"

namespace zu::test {
namespace {

// The school as saved: the document first, as writing it brings the codes 9
// of the class subjects into step with the locks.
struct Opened {
  QByteArray document = TimetableDocument();
  QList<ClassRecord> classes = M.Classes;
  QList<TeacherRecord> teachers = M.Teachers;
};

// Where the school differs from `was`: empty when it does not.
std::string ChangeSince(const Opened& was) {
  const Opened now;
  if (now.document != was.document) {
    qsizetype i = 0;
    while (i < now.document.size() && i < was.document.size() && now.document[i] == was.document[i])
      ++i;
    const qsizetype from = qMax(qsizetype(0), i - 200);
    return "the document, from byte " + std::to_string(i) + ":\n" +
           was.document.mid(from, 400).toStdString() + "\nbecame\n" +
           now.document.mid(from, 400).toStdString();
  }
  if (now.classes != was.classes) return "the classes";
  if (now.teachers != was.teachers) return "the teachers";
  return {};
}

class ModelCheckFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    SetUserSetPath(dir.filePath(QStringLiteral("userset.xml")));
  }
  void TearDown() override { SetUserSetPath(QString()); }

  // Opens `path` into a fresh school; false when it does not open.
  static bool Open(const QString& path) {
    ResetSchool();
    FileValues() = FileWindowValues{};
    return OpenXML(path) == XmlOpenResult::Opened;
  }

  // After an open of `path`: a check again, a save and an open of the save
  // all leave the school as the open gave it.
  void ExpectSettled(const QString& path) {
    SCOPED_TRACE(qPrintable(path));
    ASSERT_TRUE(Open(path));
    const Opened first;
    CheckModel();  // finds nothing more (beyond what always counts)
    EXPECT_EQ(ChangeSince(first), "") << "a second check changed the school";
    const QString saved = dir.filePath(QStringLiteral("saved.ykb"));
    ASSERT_TRUE(CloseXML(saved));
    FileValues() = FileWindowValues{};
    FileValues().TypedPassword = M.密码;
    ASSERT_EQ(OpenXML(saved), XmlOpenResult::Opened);
    EXPECT_EQ(ChangeSince(first), "") << "save and open changed the school";
  }

  FakeFrontend ui;
  QTemporaryDir dir;
};

TEST_F(ModelCheckFile, OpenSaveOpenKeepsLessonsAndBookings) {
  const char* files[] = {
      // A class subject there names a teacher (无此人) the school does not have.
      "operations/check-does-not-settle.ykb",
      // A class holds more lessons of a subject than its weekly count.
      "files/open-does-not-settle-bookings.ykb",
  };
  for (const char* file : files) ExpectSettled(QStringLiteral(ZU_TEST_DATA "/") + file);
}

TEST_F(ModelCheckFile, EveryTimetableFileOfTheTestsSettlesAtTheOpen) {
  int opened = 0;
  QDirIterator it(QStringLiteral(ZU_TEST_DATA), {QStringLiteral("*.ykb"), QStringLiteral("*.xml")},
                  QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (!Open(path)) continue;
    ++opened;
    ExpectSettled(path);
  }
  EXPECT_GE(opened, 4);
}

}  // namespace
}  // namespace zu::test
