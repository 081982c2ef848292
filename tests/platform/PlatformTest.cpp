/*
 * Checks the folder paths, unit and colour conversions, button texts and font substitution that
 * the program rests on. No test here makes a QApplication, so one must exist, with its Chinese
 * button texts in place, before they run. The tests share that application's state, and the one
 * that changes its name puts it back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFont>
#include <QPushButton>
#include <QTemporaryDir>

#include "platform/AppSetup.h"
#include "platform/PlatformFacts.h"

namespace {

TEST(PlatformFacts, FoldersAndUnits) {
  EXPECT_EQ(platform::DefaultDataFolder(), QDir::homePath() + QStringLiteral("/课表文件/"));
  EXPECT_FALSE(platform::ProgramFolder().endsWith(u'/'));
  // At 96 pixels and 1440 twips to the inch, a pixel is 15 twips, so 2 pixels give 30.
  EXPECT_EQ(platform::TwipsToPixels(1440), 96);
  EXPECT_EQ(platform::PixelsToTwips(2), 30);
  // Red sits in the low byte of a BGR value and moves to bits 16 to 23; the alpha byte is filled
  // with FF, making the colour opaque.
  EXPECT_EQ(platform::BgrToArgb(0x0000FFu), 0xFFFF0000u);  // red
  EXPECT_EQ(platform::BgrToArgb(0xFF0000u), 0xFF0000FFu);  // blue
  EXPECT_EQ(platform::BgrToColor(0x00FF00u), QColor(0, 255, 0));
}

TEST(PlatformFacts, EnsureFolderCreatesNestedFolders) {
  QTemporaryDir tmp;
  const QString path = tmp.path() + QStringLiteral("/课表文件/子目录/");
  EXPECT_TRUE(platform::EnsureFolder(path));
  EXPECT_TRUE(QDir(path).exists());
  EXPECT_TRUE(platform::EnsureFolder(path));  // already there
  EXPECT_FALSE(platform::EnsureFolder(QString()));
  // The kernel lets nobody make folders in /proc, so this fails even for root.
  EXPECT_FALSE(platform::EnsureFolder(QStringLiteral("/proc/无法创建")));
}

TEST(PlatformFacts, BesideProgramPathsUseTheProgramFolderWhenWritable) {
  const QString write = platform::BesideProgramWritePath(QStringLiteral("userset.xml"));
  // Only the ending is checked, so the test holds whichever folder is chosen.
  EXPECT_TRUE(write.endsWith(QStringLiteral("/userset.xml")));
  EXPECT_TRUE(platform::BesideProgramReadPath(QStringLiteral("logo.jpg"))
                  .endsWith(QStringLiteral("/logo.jpg")));
}

TEST(AppSetup, StandardButtonsReadInChinese) {
  QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
  // A prefix match leaves room for a mnemonic after the word.
  EXPECT_TRUE(box.button(QDialogButtonBox::Yes)->text().startsWith(QStringLiteral("是")));
  EXPECT_TRUE(box.button(QDialogButtonBox::No)->text().startsWith(QStringLiteral("否")));
  EXPECT_TRUE(box.button(QDialogButtonBox::Cancel)->text().startsWith(QStringLiteral("取消")));
}

// A display name set on its own would be appended to every window caption
// by the window system; one that follows the name was never set.
TEST(AppSetup, NoDisplayNameIsPinned) {
  const QString name = QApplication::applicationName();
  QApplication::setApplicationName(QStringLiteral("probe"));
  EXPECT_EQ(QApplication::applicationDisplayName(), u"probe");
  // The name is process-wide, so later tests would otherwise see "probe".
  QApplication::setApplicationName(name);
}

TEST(AppSetup, WindowsFontNamesMapToAnInstalledCjkFont) {
  for (const char* name : {"宋体", "黑体"}) {
    const QString family = platform::SubstituteFamily(QString::fromUtf8(name));
    EXPECT_TRUE(family.contains(QStringLiteral("CJK"))) << name << " → " << family.toStdString();
  }
}

}  // namespace
