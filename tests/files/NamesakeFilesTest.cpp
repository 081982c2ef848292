// Opening a file whose teachers share a name says so.

#include "FilesFixture.h"
#include "files/FileWindow.h"
#include "model/School.h"
#include "support/TinySchool.h"

namespace zu::test {
namespace {

class NamesakeFilesTest : public FilesTest {};

TEST_F(NamesakeFilesTest, OpeningEitherKindOfFileSaysItHoldsNamesakes) {
  for (const char* name : {"namesakes.ykb", "namesakes.lkb"}) {
    SCOPED_TRACE(name);
    ResetSchool(5, 4, 1);
    const qint16 a = AddTinyClass(QStringLiteral("一年级"), QStringLiteral("1班"));
    const qint16 b = AddTinyClass(QStringLiteral("二年级"), QStringLiteral("1班"));
    AddTinySubject(a, QStringLiteral("语文"), QStringLiteral("张三"), 3);
    AddTinySubject(b, QStringLiteral("英语"), QStringLiteral("李四"), 2);
    AddTinyTeacher(QStringLiteral("张三"));
    const QString path = Path(QString::fromUtf8(name));
    ASSERT_TRUE(SaveSystem(path));
    ResetSchool(5, 4, 1);
    ui->calls.clear();
    ASSERT_TRUE(OpenSystem(path));
    ASSERT_EQ(M.Teachers.size(), 3) << "both readers keep namesakes";
    const QStringList messages = ui->Messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("同名的教师：张三。")));
    EXPECT_TRUE(messages[0].contains(QStringLiteral("改名")));
  }
  // A file without namesakes opens without a word.
  ResetSchool(5, 4, 1);
  AddTinyTeacher(QStringLiteral("张三"));
  const QString plain = Path(QStringLiteral("plain.ykb"));
  ASSERT_TRUE(SaveSystem(plain));
  ui->calls.clear();
  ASSERT_TRUE(OpenSystem(plain));
  EXPECT_TRUE(ui->Messages().isEmpty());
}

}  // namespace
}  // namespace zu::test
