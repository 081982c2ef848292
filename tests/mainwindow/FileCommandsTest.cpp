/*
 * Drives the file commands (save, save as, open, new, the close prompt, settings import and
 * export) against real files in a temporary folder, with a scripted frontend in place of the
 * dialogs. The fixture points the user-set path and M.DataFolder into that folder, so remembered
 * names and saved timetables land there. A test queues replies in ui->answers and ui->files, runs
 * a command, then compares ui's recorded calls, the global model M and the bytes on disk. The
 * start-up test goes through Main, whose open request reaches the frontend and is handed on to the
 * FileCommands under test.
 */
#include "mainwindow/FileCommands.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <memory>
#include <pugixml.hpp>

#include "RecordingJob.h"
#include "files/FileWindow.h"
#include "files/NewSystem.h"
#include "files/UserSet.h"
#include "model/School.h"
#include "operations/Startup.h"
#include "platform/PlatformFacts.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"

namespace zu {
namespace {

// The scripted frontend, with the start-up's open going to the file
// commands as the main window does.
class StartFrontend : public test::FakeFrontend {
 public:
  // Borrowed pointer. SetUp must assign it before Main runs, because OpenXmlFile goes straight
  // through it.
  FileCommands* commands = nullptr;
  void OpenXmlFile(const QString& kbFile) override {
    // The base version runs too, so the fake still handles the request itself; the start-up test
    // later looks for OpenXmlFile among the recorded calls.
    FakeFrontend::OpenXmlFile(kbFile);
    commands->OpenXmlFile(kbFile);
  }
};

// A file that cannot be opened gives an empty array, the same result as an empty file.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The parent folders are made first because QFile does not create them. A failed ASSERT returns
// from this helper only, so the calling test carries on. The bytes are flushed when f goes out of
// scope.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

class FileCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its folder.
    ASSERT_TRUE(dir.isValid());
    // The fallback folder beside the program lives in the temporary folder.
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("xdg")).toLocal8Bit());
    // This path and the environment variable hold for the whole process, which is why TearDown has
    // to undo both.
    SetUserSetPath(dir.filePath(QStringLiteral("userset.xml")));
    ui = std::make_unique<StartFrontend>();
    ui->commands = &files;
    test::ResetSchool(5, 4, 1);
    // The save and open tests compare the dialog's start folder with this string, trailing slash
    // included.
    M.DataFolder = dir.path() + u'/';
    // Empty means that no file is current. Save then asks for a name, and New and Open skip their
    // question.
    M.CurrentFile.clear();
  }
  void TearDown() override {
    // Drops the path into the temporary folder, which disappears when dir is destroyed after
    // TearDown.
    SetUserSetPath(QString());
    ui.reset();
    qunsetenv("XDG_DATA_HOME");
  }

  // A small school saved as a timetable file; the model keeps it.
  QString SavedSchool(const QString& name, const QString& timetable = QStringLiteral("文件课表")) {
    test::ResetSchool(5, 4, 1);
    test::AddTinyClass(QStringLiteral("初一级"), QStringLiteral("1班"));
    test::AddTinyTeacher(QStringLiteral("张三"));
    // Set after ResetSchool, which starts the model over. Tests recognise an opened file by this
    // name.
    M.课表名 = timetable;
    const QString path = dir.filePath(name);
    // EXPECT rather than ASSERT: an ASSERT returns without a value and does not compile in a
    // function that returns a QString.
    EXPECT_TRUE(SaveSystem(path));
    // Callers start with no current file, whatever the save left here; a test that needs one sets
    // it after this call.
    M.CurrentFile.clear();
    return path;
  }

  // Members are destroyed in reverse order, so the folder outlives both files and ui.
  QTemporaryDir dir;
  FileCommands files;
  std::unique_ptr<StartFrontend> ui;
};

TEST(ExtensionRule, YkbIsAppendedUnlessTheNameEndsInYkbOrXml) {
  const struct {
    const char* typed;
    const char* saved;
  } cases[] = {
      {"abc", "abc.ykb"},     {"abc.xls", "abc.xls.ykb"},   {"abc.Xml", "abc.Xml"},
      {"abc.YKB", "abc.YKB"}, {"abc.ykbx", "abc.ykbx.ykb"}, {"/a.b/c", "/a.b/c.ykb"},
      {"x.lkb", "x.lkb.ykb"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WithTimetableExtension(QString::fromUtf8(c.typed)), QString::fromUtf8(c.saved))
        << c.typed;
}

TEST_F(FileCommandsTest, UserSetHoldsOnePathRelativeInsideTheProgramFolder) {
  const QString program = platform::ProgramFolder();
  const struct {
    QString file, stored;
  } cases[] = {
      {program + QStringLiteral("/课表.ykb"), QStringLiteral("课表.ykb")},
      {program + QStringLiteral("/sub/课表.ykb"), QStringLiteral("sub/课表.ykb")},
      {QStringLiteral("/elsewhere/课表.ykb"), QStringLiteral("/elsewhere/课表.ykb")},
      // Another spelling of the program folder is kept whole.
      {program.toUpper() + QStringLiteral("/a.ykb"), program.toUpper() + QStringLiteral("/a.ykb")},
  };
  // Each round must replace the entry of the round before: the checks below accept a single 文件
  // element. A path inside the program folder loses that folder and its slash, so program +
  // /sub/课表.ykb is stored as sub/课表.ykb. The prefix is compared with case, which is why the
  // upper-case spelling stays whole.
  for (const auto& c : cases) {
    ASSERT_TRUE(CheckMenuFile(c.file));
    const QByteArray text = ReadAll(UserSetPath());
    // Tested on the raw bytes, so neither an XML declaration nor a byte order mark may come before
    // the root element.
    EXPECT_TRUE(text.startsWith("<用户设置>")) << text.constData();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(text.constData(), size_t(text.size())));
    const pugi::xml_node root = doc.first_child();
    // A default xml_node is the null node, so equality here means that there is no second root.
    EXPECT_EQ(root.next_sibling(), pugi::xml_node());
    const pugi::xml_node files = root.first_child();
    EXPECT_STREQ(files.name(), "课表文件");
    EXPECT_STREQ(files.next_sibling().name(), "联系人");
    // The 联系人 element has to be written even though it holds nothing.
    EXPECT_EQ(files.next_sibling().first_child(), pugi::xml_node());
    EXPECT_EQ(files.next_sibling().next_sibling(), pugi::xml_node());
    EXPECT_STREQ(files.first_child().name(), "文件");
    EXPECT_EQ(files.first_child().next_sibling(), pugi::xml_node());
    EXPECT_EQ(RememberedFile(), c.stored);
  }
}

TEST_F(FileCommandsTest, StartFileFromTheCommandLineOrTheRememberedFile) {
  // Both files exist and have different names, so the result shows which source supplied it.
  const QString here = SavedSchool(QStringLiteral("a.ykb"));
  const QString other = SavedSchool(QStringLiteral("b.ykb"));
  // A quoted, padded command line names the file.
  EXPECT_EQ(StartFileOf(QStringLiteral("  \"") + here + QStringLiteral("\"  ")), here);
  // A missing one falls back to the remembered file.
  ASSERT_TRUE(CheckMenuFile(other));
  // gone.ykb is never created, so the command line's candidate is dropped and the remembered file
  // takes its place.
  EXPECT_EQ(StartFileOf(dir.filePath(QStringLiteral("gone.ykb"))), other);
  EXPECT_EQ(StartFileOf(QString()), other);
  // A remembered file that is gone, and an empty element, open nothing.
  ASSERT_TRUE(CheckMenuFile(dir.filePath(QStringLiteral("gone.ykb"))));
  // CheckMenuFile accepted a path with no file behind it; existence is tested when the start file
  // is chosen.
  EXPECT_EQ(StartFileOf(QString()), QString());
  WriteAll(UserSetPath(), "<用户设置><课表文件><文件/></课表文件><联系人/></用户设置>");
  EXPECT_EQ(StartFileOf(QString()), QString());
  // Text that is not XML, and below a missing settings file, count as having nothing remembered.
  WriteAll(UserSetPath(), "not xml");
  EXPECT_EQ(StartFileOf(QString()), QString());
  QFile::remove(UserSetPath());
  EXPECT_EQ(StartFileOf(QString()), QString());
}

TEST_F(FileCommandsTest, RelativeRememberedNamesTryTheWorkingFolderThenTheProgramFolder) {
  // The replace turns the name into sub_c.ykb, because the folder sub does not exist yet when the
  // school is saved. The copy to sub/c.ykb follows once the folder is made.
  const QString saved = SavedSchool(QStringLiteral("sub/c.ykb").replace(u'/', u'_'));
  QDir().mkpath(dir.filePath(QStringLiteral("sub")));
  ASSERT_TRUE(QFile::copy(saved, dir.filePath(QStringLiteral("sub/c.ykb"))));
  // The working folder belongs to the process, so it is noted here and put back at the end.
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  // Written with either separator.
  WriteAll(UserSetPath(),
           "<用户设置><课表文件><文件>sub\\c.ykb</文件></课表文件><联系人/></用户设置>");
  // The stored backslash comes back as a slash, and the name stays relative to the working folder.
  EXPECT_EQ(StartFileOf(QString()), QStringLiteral("sub/c.ykb"));

  // A bare name found only in the program folder.
  const QString bare = QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".ykb");
  // A random name cannot match a file already in the real program folder, nor one in the working
  // folder that is tried first.
  const QString inProgram = platform::ProgramFolder() + u'/' + bare;
  ASSERT_TRUE(QFile::copy(saved, inProgram));
  ASSERT_TRUE(CheckMenuFile(inProgram));
  EXPECT_EQ(RememberedFile(), bare);
  // The working folder holds no such file, so the full path in the program folder is returned.
  EXPECT_EQ(StartFileOf(QString()), inProgram);
  // This copy lies outside the temporary folder, so nothing else would remove it.
  QFile::remove(inProgram);
  QDir::setCurrent(before);
}

TEST_F(FileCommandsTest, StartUpOpensTheCommandLineThenTheRememberedFileElseKeepsTheSample) {
  const QString path = SavedSchool(QStringLiteral("start.ykb"));
  // The command line.
  Main(QStringLiteral("\"") + path + QStringLiteral("\""));
  EXPECT_EQ(M.课表名, QStringLiteral("文件课表"));
  EXPECT_EQ(M.CurrentFile, path);
  EXPECT_EQ(RememberedFile(), path);

  // userset.xml beside the program (in its fallback folder here).
  const QString fallback = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  // Confirms that XDG_DATA_HOME took effect. Otherwise the lines below would write into the user's
  // own data folder.
  ASSERT_TRUE(fallback.startsWith(dir.path()));
  SetUserSetPath(fallback + QStringLiteral("/userset.xml"));
  QDir().mkpath(fallback);
  ASSERT_TRUE(CheckMenuFile(path));
  // Emptied so that the check after Main can pass only if Main opened the file again.
  M.CurrentFile.clear();
  Main(QString());
  EXPECT_EQ(M.课表名, QStringLiteral("文件课表"));
  EXPECT_EQ(M.CurrentFile, path);

  // Neither: the sample school stays, without a word.
  QFile::remove(fallback + QStringLiteral("/userset.xml"));
  M.CurrentFile.clear();
  // The two earlier starts did open a file, so their recorded calls must go before the emptiness
  // check.
  ui->calls.clear();
  Main(QString());
  EXPECT_NE(M.课表名, QStringLiteral("文件课表"));
  EXPECT_EQ(M.学校名, QStringLiteral("测试学校"));
  EXPECT_TRUE(M.CurrentFile.isEmpty());
  EXPECT_TRUE(ui->CallsOf(QStringLiteral("OpenXmlFile")).isEmpty());
  // With nothing remembered either, a missing file on the command line acts like no argument: the
  // sample school stays and no message or tip appears.
  Main(dir.filePath(QStringLiteral("missing.ykb")));
  EXPECT_NE(M.课表名, QStringLiteral("文件课表"));
  EXPECT_EQ(M.学校名, QStringLiteral("测试学校"));
  EXPECT_TRUE(ui->Messages().isEmpty());
  EXPECT_TRUE(ui->CallsOf(QStringLiteral("ShowTip")).isEmpty());
}

TEST_F(FileCommandsTest, ClosePromptAnswers) {
  const QString existing = SavedSchool(QStringLiteral("close.ykb"));
  const struct {
    const char* what;
    MsgAnswer answer;
    QString current;  // the current file
    QString dialog;   // the save dialog's answer ("-": not asked)
    bool ends;
    // A failed save adds its own box to the question, hence 2 in that row.
    int messages;  // boxes shown in all
  } cases[] = {
      {"yes saves the current file", MsgAnswer::Yes, existing, QStringLiteral("-"), true, 1},
      {"yes without a file, dialog cancelled", MsgAnswer::Yes, QString(), QString(), false, 1},
      {"yes, a failed save", MsgAnswer::Yes, dir.filePath(QStringLiteral("no/such/x.ykb")),
       QStringLiteral("-"), false, 2},
      {"no", MsgAnswer::No, existing, QStringLiteral("-"), true, 1},
      {"cancel", MsgAnswer::Cancel, existing, QStringLiteral("-"), false, 1},
  };
  for (const auto& c : cases) {
    ui->calls.clear();
    // Removed in every round, so if the file exists afterwards, this round's save wrote it.
    QFile::remove(existing);
    M.CurrentFile = c.current;
    ui->answers = {c.answer};
    // The marker is needed because an empty name is itself a reply, namely an abandoned dialog.
    if (c.dialog != u"-") ui->files = {c.dialog};
    // Closing goes ahead after No or after a save that succeeded; an abandoned dialog, a failed
    // save and Cancel keep the program open.
    EXPECT_EQ(files.MayClose(), c.ends) << c.what;
    EXPECT_EQ(ui->Messages().value(0), QStringLiteral("YesNoCancel|是否保存你对课表所作的修改？"))
        << c.what;
    EXPECT_EQ(ui->Messages().size(), c.messages) << c.what;
    EXPECT_EQ(QFile::exists(existing), c.answer == MsgAnswer::Yes && c.current == existing)
        << c.what;
  }
  // A school without names ends at once.
  test::ResetSchool(5, 4, 1);
  ui->calls.clear();
  EXPECT_TRUE(files.MayClose());
  EXPECT_TRUE(ui->Messages().isEmpty());
}

TEST_F(FileCommandsTest, SaveWithoutCurrentFileAppendsTheExtensionAndAsksBeforeOverwriting) {
  SavedSchool(QStringLiteral("first.ykb"));
  ui->files = {dir.filePath(QStringLiteral("abc"))};
  EXPECT_EQ(files.Menu_F_Save_Click(), SaveResult::Saved);
  EXPECT_EQ(M.CurrentFile, dir.filePath(QStringLiteral("abc.ykb")));
  EXPECT_TRUE(QFile::exists(M.CurrentFile));
  // A successful save also becomes the remembered file for the next start.
  EXPECT_EQ(RememberedFile(), M.CurrentFile);
  EXPECT_EQ(
      ui->CallsOf(QStringLiteral("SaveFileName")).value(0),
      QStringLiteral("保存文件的路径及文件名...|") + M.DataFolder + u'|' + SaveDialogFilter());

  // An XML name in any case is kept; an existing other file is asked about.
  M.CurrentFile.clear();
  ui->files = {dir.filePath(QStringLiteral("old.XML"))};
  EXPECT_EQ(files.Menu_F_Save_Click(), SaveResult::Saved);
  EXPECT_EQ(M.CurrentFile, dir.filePath(QStringLiteral("old.XML")));
  M.CurrentFile.clear();
  ui->calls.clear();
  // Typed without an extension, so the overwrite question must look for first.ykb, the name after
  // the extension is added, and not for first.
  ui->files = {dir.filePath(QStringLiteral("first"))};
  ui->answers = {MsgAnswer::No};
  const QByteArray before = ReadAll(dir.filePath(QStringLiteral("first.ykb")));
  // The changed name makes the model differ from the file, so an overwrite would show up in the
  // bytes compared below.
  M.课表名 = QStringLiteral("改过的课表");
  EXPECT_EQ(files.Menu_F_Save_Click(), SaveResult::Cancelled);
  EXPECT_EQ(ui->Messages(), QStringList{QStringLiteral("YesNo|这个文件已经存在，是否要覆盖？")});
  EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("first.ykb"))), before);
  EXPECT_TRUE(M.CurrentFile.isEmpty());
}

TEST_F(FileCommandsTest, SaveAsAsksOnlyForAnotherFileThanTheCurrentOne) {
  const QString a = SavedSchool(QStringLiteral("a.ykb"));
  const QString b = SavedSchool(QStringLiteral("b.ykb"));
  // Relies on a file system that distinguishes letter case; a.ykb and A.ykb have to be two files.
  const QString upper = SavedSchool(QStringLiteral("A.ykb"));
  const QString link = dir.filePath(QStringLiteral("link.ykb"));
  // The link gives the current file a second path, so comparing the path texts alone would wrongly
  // ask about overwriting.
  ASSERT_TRUE(QFile::link(a, link));
  M.CurrentFile = a;
  // The current file itself, also through another path to it.
  for (const QString& target : {a, link}) {
    ui->calls.clear();
    ui->files = {target};
    EXPECT_EQ(files.Menu_F_SaveAs_Click(), SaveResult::Saved) << target.toStdString();
    EXPECT_TRUE(ui->Messages().isEmpty()) << target.toStdString();
    // Puts a back in case saving through the link changed the current file.
    M.CurrentFile = a;
  }
  // Another file, also one whose name differs only in letter case.
  for (const QString& target : {b, upper}) {
    ui->calls.clear();
    ui->files = {target};
    ui->answers = {MsgAnswer::No};
    const QByteArray before = ReadAll(target);
    M.课表名 = QStringLiteral("改过的课表");
    EXPECT_EQ(files.Menu_F_SaveAs_Click(), SaveResult::Cancelled) << target.toStdString();
    EXPECT_EQ(ui->Messages(), QStringList{QStringLiteral("YesNo|这个文件已经存在，是否要覆盖？")});
    EXPECT_EQ(ReadAll(target), before);
    EXPECT_EQ(M.CurrentFile, a);
  }
}

TEST_F(FileCommandsTest, ReplacingTheSchoolAsksFirstOnlyWithACurrentFile) {
  // Without a current file nothing is asked, also when the school holds
  // classes: a school just made by the wizard, or one never saved.
  NewSystemTexts wizard;
  wizard.Text4 = QStringLiteral("张三");
  wizard.Text2[0] = QStringLiteral("初一级");
  wizard.Text3[0] = QStringLiteral("2");
  BuildNewSystem(wizard);
  ASSERT_TRUE(M.CurrentFile.isEmpty());
  ui->calls.clear();
  // An empty reply abandons the open dialog, so only the question before it is under test.
  ui->files = {QString()};
  files.Menu_F_Open_Click();
  EXPECT_TRUE(ui->Messages().isEmpty());
  EXPECT_EQ(ui->CallsOf(QStringLiteral("OpenFileName")).size(), 1);
  SavedSchool(QStringLiteral("held.ykb"));  // classes, no current file
  ui->calls.clear();
  files.Menu_F_New_Click();
  EXPECT_TRUE(ui->Messages().isEmpty());

  const QString current = dir.filePath(QStringLiteral("current.ykb"));
  SavedSchool(QStringLiteral("current.ykb"));
  // Set after SavedSchool, which empties the current file before it returns.
  M.CurrentFile = current;
  // Cancel ends the command before any dialog.
  ui->calls.clear();
  ui->answers = {MsgAnswer::Cancel};
  files.Menu_F_Open_Click();
  EXPECT_EQ(ui->Messages(), QStringList{QStringLiteral("YesNoCancel|是否要保存你刚才的操作？")});
  EXPECT_TRUE(ui->CallsOf(QStringLiteral("OpenFileName")).isEmpty());
  EXPECT_EQ(M.课表名, QStringLiteral("文件课表"));

  // With a current file, Yes saves it and the open dialog goes on.
  QFile::remove(current);
  // Deleted first, so that finding it again proves that Yes saved it.
  ui->calls.clear();
  ui->answers = {MsgAnswer::Yes};
  ui->files = {QString()};
  files.Menu_F_Open_Click();
  EXPECT_TRUE(QFile::exists(current));
  EXPECT_EQ(ui->CallsOf(QStringLiteral("OpenFileName")),
            QStringList{QStringLiteral("打开文件的路径及文件名...|") + M.DataFolder + u'|' +
                        OpenDialogFilter()});
  EXPECT_EQ(M.CurrentFile, current);
}

TEST_F(FileCommandsTest, NewEmptyTimetableWithoutQuestionShowsTheTipUntilClosed) {
  M.学校名 = QStringLiteral("旧学校");
  files.Menu_F_New_Click();
  EXPECT_TRUE(ui->Messages().isEmpty());
  EXPECT_TRUE(M.CurrentFile.isEmpty());
  EXPECT_NE(M.最值.日[40], 0);
  const QStringList tips = ui->CallsOf(QStringLiteral("ShowTip"));
  ASSERT_EQ(tips.size(), 1);
  // The recorded tip starts with its duration; -1 marks a tip that stays until it is closed.
  EXPECT_TRUE(tips[0].startsWith(QStringLiteral("-1|您接下来应该完成以下操作：\n\n  1、")));
  EXPECT_TRUE(tips[0].endsWith(QStringLiteral("单击可以关闭这个窗口。\n")));
  EXPECT_EQ(ui->CallsOf(QStringLiteral("ShowMainWindow")).size(), 1);
}

TEST_F(FileCommandsTest, OpenReadsTheChosenFileIntoTheModel) {
  const QString path = SavedSchool(QStringLiteral("open.ykb"), QStringLiteral("打开的课表"));
  // Clears the saved names from the model, so the name checked below has to come from the file.
  test::ResetSchool(5, 4, 1);
  ui->files = {path};
  files.Menu_F_Open_Click();
  EXPECT_EQ(M.课表名, QStringLiteral("打开的课表")) << ui->calls.join(u'\n').toStdString();
  EXPECT_EQ(M.CurrentFile, path);
}

TEST_F(FileCommandsTest, SettingsImportAndExportGoToANewPrintJobEach) {
  QStringList log;
  int made = 0;
  // Three exports and one import each ask this factory for a job, which gives the 4 checked at the
  // end. The log is shared, so the order of calls across jobs is kept.
  files.NewPrintJob = [&] {
    ++made;
    return std::make_unique<test::RecordingJob>(&log);
  };
  // The style numbers do not follow the method names: style 1 calls OutKbSet2, style 2 calls
  // OutKbSet and style 3 calls OutKbSet3.
  for (int style : {1, 2, 3}) files.ExportSettings(style);
  EXPECT_EQ(log, (QStringList{QStringLiteral("OutKbSet2 "), QStringLiteral("OutKbSet "),
                              QStringLiteral("OutKbSet3 ")}));
  log.clear();
  ui->files = {dir.filePath(QStringLiteral("设置.xls"))};
  files.Menu_F_InDat_Click();
  EXPECT_EQ(log,
            QStringList{QStringLiteral("InPutSet ") + dir.filePath(QStringLiteral("设置.xls"))});
  // The import dialog starts in the program folder, while open and save start in M.DataFolder.
  EXPECT_EQ(ui->CallsOf(QStringLiteral("OpenFileName")).value(0),
            QStringLiteral("打开文件的路径及文件名...|") + platform::ProgramFolder() + u'|' +
                ImportDialogFilter());
  EXPECT_EQ(made, 4);
}

TEST_F(FileCommandsTest, EveryRecordOfATableGoesToThePrintList) {
  QStringList log;
  test::RecordingJob job(&log);
  AddEveryRecord(job, 0);  // the one unnamed class record
  test::AddTinyTeacher(QStringLiteral("张三"));
  test::AddTinyTeacher(QStringLiteral("李四"));
  AddEveryRecord(job, 1);
  // The first number is the table passed to AddEveryRecord and the second is the record's index,
  // so the second teacher gives Add 1 1 0.
  EXPECT_EQ(log, (QStringList{QStringLiteral("Add 0 0 0"), QStringLiteral("Add 1 0 0"),
                              QStringLiteral("Add 1 1 0")}));
}

TEST(FileDialogs, FiltersAreTheTextsTheDialogsShow) {
  const struct {
    QString filter;
    QStringList texts;
  } cases[] = {
      {OpenDialogFilter(),
       {"6.X版课表文件 (*.ykb)", "3-5.X版课表文件 (*.xml)", "2.X版课表文件 (*.lkb)",
        "2.X版课表文件 (*.xls)", "所有文件 (*.*)"}},
      {SaveDialogFilter(), {"课表文件 (*.ykb)", "旧版数据文件 (*.xml)", "所有文件 (*.*)"}},
      {ImportDialogFilter(), {"课表数据文件 (*.xls;*.xlsx)", "所有文件 (*.*)"}},
  };
  // Qt separates the entries of a filter with two semicolons; the single one inside the import
  // entry belongs to its text.
  for (const auto& c : cases) EXPECT_EQ(c.filter.split(QStringLiteral(";;")), c.texts);
}

}  // namespace
}  // namespace zu
