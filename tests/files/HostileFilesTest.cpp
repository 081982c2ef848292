// Files that broke a reader: opening them gives a message and leaves the
// open school as it was.
#include <gtest/gtest.h>

#include <QFile>

#include "FilesFixture.h"
#include "files/FileWindow.h"
#include "model/School.h"

namespace zu::test {
namespace {

QString Data(const QString& name) { return QStringLiteral(ZU_TEST_DATA "/") + name; }

class HostileFilesTest : public FilesTest {
 protected:
  // Opens a copy of fixture `name` as `as` over the two-week school.
  void ExpectRefused(const QString& name, const QString& as) {
    SCOPED_TRACE(qPrintable(name));
    ui.reset();
    ui = std::make_unique<FakeFrontend>();
    ui->answers = {MsgAnswer::Ok};
    BuildTwoWeekSchool();
    M.CurrentFile = QStringLiteral("old.ykb");
    const QByteArray before = Fingerprint();
    const QString path = Path(as);
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(Data(name), path));
    EXPECT_FALSE(OpenSystem(path));
    EXPECT_EQ(ui->Messages().size(), 1);
    EXPECT_EQ(Fingerprint(), before);
    EXPECT_EQ(M.CurrentFile, QStringLiteral("old.ykb"));
  }
};

TEST_F(HostileFilesTest, AWorkbookThatBreaksTheXlsReaderLeavesTheSchool) {
  ExpectRefused(QStringLiteral("workbook/xls-reader-overrun.xls"), QStringLiteral("旧课表.lkb"));
  ExpectRefused(QStringLiteral("workbook/xls-reader-overrun.xls"), QStringLiteral("旧课表.xls"));
}

}  // namespace
}  // namespace zu::test
