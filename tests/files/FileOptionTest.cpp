// The file window and its password prompt, driven by clicks and keys.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "FilesFixture.h"
#include "files/FileOption.h"
#include "files/XmlTimetable.h"
#include "model/School.h"
#include "support/TinySchool.h"

namespace zu::test {
namespace {

// Every test starts with the same school saved in two files, a.ykb under the password "abc" and
// b.ykb under "xyz", and an otherwise empty school in memory. `school` and `empty` are what memory
// must match after a successful and an abandoned open.
class FileOptionTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    BuildTwoWeekSchool();
    M.密码 = QStringLiteral("abc");
    // The fingerprint leaves the password out, so it holds for both files.
    school = Fingerprint();
    ASSERT_TRUE(CloseXML(Path(QStringLiteral("a.ykb"))));
    M.密码 = QStringLiteral("xyz");
    ASSERT_TRUE(CloseXML(Path(QStringLiteral("b.ykb"))));
    ResetSchool(5, 4, 1);
    M.学校名 = QStringLiteral("别的学校");  // the file brings its own
    M.CurrentFile = QStringLiteral("old.ykb");
    empty = Fingerprint();
  }
  void TearDown() override {
    // The window is a shared instance that outlives the test, so a prompt left open has to be
    // closed before the base class drops the front end.
    w.Close();
    FilesTest::TearDown();
  }
  void Type(const QString& text) {
    w.Text1->clear();
    QTest::keyClicks(w.Text1, text);
  }
  bool PromptShown() const { return w.isVisible() && w.Picture1->isVisible(); }

  FileOption& w = FileOption::Instance();
  QByteArray school, empty;
};

TEST_F(FileOptionTest, WindowShowsTheVersionAndMasksThePassword) {
  M.VersionText = QStringLiteral("6.01");
  // OpenSystem does not wait for the password: it returns false with the prompt still up, and true
  // only if the file was opened at once.
  EXPECT_FALSE(w.OpenSystem(Path(QStringLiteral("a.ykb")), nullptr));
  EXPECT_EQ(w.Label2->text(), QGuiApplication::applicationDisplayName() + QStringLiteral("V6.01"));
  EXPECT_EQ(w.Label3->text(), QStringLiteral("请输入课表文件的密码："));
  EXPECT_EQ(w.Command1->text(), QStringLiteral("确定"));
  EXPECT_EQ(w.Command2->text(), QStringLiteral("放弃"));
  EXPECT_EQ(w.Text1->echoMode(), QLineEdit::Password);
  EXPECT_EQ(w.width(), 450);
  EXPECT_EQ(w.height(), 253);
}

TEST_F(FileOptionTest, WrongPasswordsKeepThePromptTheRightOneOpens) {
  EXPECT_FALSE(w.OpenSystem(Path(QStringLiteral("a.ykb")), nullptr));
  ASSERT_TRUE(PromptShown());
  EXPECT_TRUE(w.Text1->text().isEmpty());
  Type(QStringLiteral("abd"));
  QTest::mouseClick(w.Command1, Qt::LeftButton);
  EXPECT_TRUE(PromptShown());
  EXPECT_TRUE(w.Text1->text().isEmpty());
  EXPECT_EQ(Fingerprint(), empty);
  EXPECT_EQ(M.CurrentFile, QStringLiteral("old.ykb"));

  Type(QStringLiteral("abc"));
  // Return in the password box does the same as clicking Command1.
  QTest::keyClick(w.Text1, Qt::Key_Return);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(M.CurrentFile, Path(QStringLiteral("a.ykb")));
  EXPECT_EQ(M.密码, QStringLiteral("abc"));
  EXPECT_EQ(Fingerprint(), school);

  // The typed password outlives the window: the same one opens at once,
  // another one asks again.
  EXPECT_TRUE(w.OpenSystem(Path(QStringLiteral("a.ykb")), nullptr));
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(w.OpenSystem(Path(QStringLiteral("b.ykb")), nullptr));
  EXPECT_TRUE(PromptShown());
}

TEST_F(FileOptionTest, GiveUpLeavesEverythingAndAsksAgainNextTime) {
  // This remembered password does not fit the file, so the prompt appears. Giving up must leave it
  // as it was and not store the half-typed "ab".
  FileValues().TypedPassword = QStringLiteral("old");
  EXPECT_FALSE(w.OpenSystem(Path(QStringLiteral("a.ykb")), nullptr));
  Type(QStringLiteral("ab"));
  QTest::mouseClick(w.Command2, Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(Fingerprint(), empty);
  EXPECT_EQ(M.CurrentFile, QStringLiteral("old.ykb"));
  EXPECT_EQ(FileValues().TypedPassword, QStringLiteral("old"));

  EXPECT_FALSE(w.OpenSystem(Path(QStringLiteral("a.ykb")), nullptr));
  EXPECT_TRUE(PromptShown());
  EXPECT_TRUE(w.Text1->text().isEmpty());
}

TEST_F(FileOptionTest, SaveWhilePromptShownRunsInTheSameWindow) {
  EXPECT_FALSE(w.OpenSystem(Path(QStringLiteral("a.ykb")), nullptr));
  ASSERT_TRUE(PromptShown());
  // Saving needs no answer to the pending prompt: it goes through, hides the window and makes
  // c.ykb the current file.
  EXPECT_TRUE(w.SaveSystem(Path(QStringLiteral("c.ykb"))));
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.Label1->text(), QStringLiteral("保存完毕！"));
  EXPECT_EQ(M.CurrentFile, Path(QStringLiteral("c.ykb")));
}

}  // namespace
}  // namespace zu::test
