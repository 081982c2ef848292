// The check that ends every open settles the school: opening, saving and
// opening again gives back every lesson and teacher booking.

#include <QTemporaryDir>

#include "OpsFixture.h"
#include "files/FileWindow.h"
#include "files/UserSet.h"
#include "files/XmlTimetable.h"
#include "operations/ModelCheck.h"

namespace zu::test {
namespace {

struct Opened {
  QList<ClassRecord> classes = M.Classes;
  QList<TeacherRecord> teachers = M.Teachers;
  friend bool operator==(const Opened&, const Opened&) = default;
};

TEST(ModelCheckFile, OpenSaveOpenKeepsLessonsAndBookings) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  FakeFrontend ui;
  ResetSchool();
  SetUserSetPath(dir.filePath(QStringLiteral("userset.xml")));
  FileValues() = FileWindowValues{};

  // A class subject there names a teacher (无此人) the school does not have.
  ASSERT_EQ(OpenXML(QStringLiteral(ZU_TEST_DATA "/operations/check-does-not-settle.ykb")),
            XmlOpenResult::Opened);
  const Opened first;
  CheckModel();  // finds nothing more (beyond what always counts)
  EXPECT_TRUE(Opened() == first);
  const QString saved = dir.filePath(QStringLiteral("saved.ykb"));
  ASSERT_TRUE(CloseXML(saved));
  ASSERT_EQ(OpenXML(saved), XmlOpenResult::Opened);
  EXPECT_TRUE(Opened() == first);
  SetUserSetPath(QString());
}

}  // namespace
}  // namespace zu::test
