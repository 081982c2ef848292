// A workbook saved as .xlsx appears whole or not at all, and a failed save
// says why in the user's words.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/Workbook.h"
#include "support/FileLimits.h"
#include "support/Utf8.h"

using namespace platform;

TEST(XlsxSave, AFailedSaveSaysWhyAndKeepsTheOldFile) {
  Workbook book(1);
  Worksheet* ws = book.ActiveSheet();
  for (int r = 1; r <= 3000; ++r)
    for (int c = 1; c <= 8; ++c)
      ws->PutValue(r, c, CellValue(QStringLiteral("初一%1班").arg(r * c)));
  QTemporaryDir dir;
  const QString folder = dir.path() + Q("/课表");
  ASSERT_TRUE(QDir().mkpath(folder));
  QFile::setPermissions(folder, QFile::Permissions(0x7777));
  const QString target = folder + Q("/课表.xlsx");
  const QByteArray old = "old workbook";
  {
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(old);
  }
  // What the save writes, whole.
  const QString scratch = dir.path() + Q("/scratch.xlsx");
  ASSERT_TRUE(book.SaveAs(scratch));
  const qint64 whole = QFileInfo(scratch).size();
  ASSERT_GT(whole, 4096);
  const struct {
    const char* name;
    qint64 room;  // bytes a file may grow to; 0 for a folder not written
    const char* says;
  } cases[] = {{"full disk", 1024, "磁盘可能已满"},
               {"room for half the workbook", whole / 2, "磁盘可能已满"},
               {"read-only folder", 0, "无法写入"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString& path : {target, folder + Q("/新.xlsx")}) {
      QString err;
      bool saved = true;
      if (c.room > 0) {
        const zu::test::FileSizeLimit fullDisk(rlim_t(c.room));
        saved = book.SaveAs(path, &err);
      } else {
        const zu::test::ReadOnlyFolder readOnly(folder);
        saved = book.SaveAs(path, &err);
      }
      EXPECT_FALSE(saved) << QFileInfo(path).size() << " of " << whole;
      EXPECT_TRUE(err.startsWith(Q("保存失败：") + path + Q("（"))) << err.toStdString();
      EXPECT_TRUE(err.contains(Q(c.says))) << err.toStdString();
      // Nothing of the library's own words besides the path.
      EXPECT_FALSE(
          err.mid(Q("保存失败：").size() + path.size()).contains(QRegularExpression(Q("[A-Za-z]"))))
          << err.toStdString();
      QFile f(target);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_EQ(f.readAll(), old);
      EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{Q("课表.xlsx")});
    }
  }
  // With room it saves.
  QString err;
  EXPECT_TRUE(book.SaveAs(target, &err)) << err.toStdString();
}
