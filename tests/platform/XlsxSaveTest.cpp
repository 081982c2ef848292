// A workbook saved as .xlsx appears whole or not at all, and a failed save
// says why in the user's words.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/Workbook.h"
#include "platform/WorkbookFile.h"
#include "platform/XlsxWriter.h"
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

// A save takes the readers' rule of cells by the size of the file it makes:
// what it saves reads again under the same limits, and what it refuses the
// readers refuse. A sweep over books that pack ever more cells into a byte
// finds where it turns, and either side of it agrees.
TEST(XlsxSave, WhatItSavesOpensAgainAndWhatItRefusesWouldNot) {
  // Scaled down: past the floor, a cell takes 8 bytes of the file.
  WorkbookReadLimits limits;
  limits.maxCells = 2000;
  limits.floorBytes = 8 * limits.maxCells;
  // 2,000 numbers that do not pack, then `same` cells alike, that do.
  const auto bookOf = [](int same) {
    auto book = std::make_unique<Workbook>(1);
    Worksheet* ws = book->ActiveSheet();
    for (int i = 0; i < 2000; ++i)
      ws->PutValue(i / 10 + 1, i % 10 + 1, CellValue(double(quint32(i) * 2654435761u) / 7.0));
    for (int i = 0; i < same; ++i) ws->PutValue(i / 10 + 201, i % 10 + 1, CellValue(1));
    return book;
  };
  QTemporaryDir dir;
  const QString target = dir.filePath(Q("课表.xlsx")), scratch = dir.filePath(Q("scratch.xlsx"));
  // Whether the book of `same` saves, and when it does not, that the file
  // it would have written is refused, `far` from the turn (the time of
  // writing in the file may change its size by a byte).
  const auto saves = [&](int same, bool far) {
    SCOPED_TRACE(same);
    QFile::remove(target);
    const auto book = bookOf(same);
    QString err;
    const bool saved = SaveXlsx(*book, target, &err, limits);
    QString unread;
    if (saved) {
      const auto back = LoadWorkbook(target, &unread, limits);
      EXPECT_TRUE(back) << unread.toStdString();
      if (back) {
        EXPECT_EQ(qint64(back->Sheet(1)->CellMap().size()), 2000 + same);
      }
    } else {
      EXPECT_TRUE(err.contains(Q("单元格多于"))) << err.toStdString();
      EXPECT_FALSE(QFileInfo::exists(target));
      if (far) {
        EXPECT_TRUE(SaveXlsx(*book, scratch, &err)) << err.toStdString();
        EXPECT_FALSE(LoadWorkbook(scratch, &unread, limits));
        EXPECT_TRUE(unread.contains(Q("单元格多于"))) << unread.toStdString();
      }
    }
    return saved;
  };
  int lo = 0, hi = 8000;
  ASSERT_TRUE(saves(lo, true));
  ASSERT_FALSE(saves(hi, true));
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    (saves(mid, false) ? lo : hi) = mid;
  }
  // Past the floor, and short of the most any file holds.
  const qint64 most = limits.maxCells * limits.maxGrowth;
  EXPECT_GT(2000 + lo, limits.maxCells);
  EXPECT_LT(2000 + hi, most);
  for (const int same : {lo - 8, lo - 1}) EXPECT_TRUE(saves(same, true));
  for (const int same : {hi + 8, hi + 100}) EXPECT_FALSE(saves(same, true));
  // More than any file may hold.
  EXPECT_FALSE(saves(int(most), true));
}
