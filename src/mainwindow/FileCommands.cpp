/*
 * Runs the File menu: it decides when to ask about saving, gets and checks file names, and hands
 * the real reading and writing to hooks. Commands that replace the school pass through
 * AskSaveFirst, which may itself run a save, and go on only if that save succeeded.
 * `M.CurrentFile` links them: it decides whether the question is asked and whether a save needs a
 * name. At start, OpenXmlFile picks a file from the given name or the remembered one.
 */
#include "mainwindow/FileCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <pugixml.hpp>

#include "files/FileWindow.h"
#include "files/UserSet.h"
#include "model/Frontend.h"
#include "model/Prompts.h"
#include "model/School.h"
#include "operations/DefaultSchool.h"
#include "operations/LimitTables.h"
#include "platform/PlatformFacts.h"
#include "platform/TextConv.h"

namespace zu {
namespace {

const QString kOpenTitle = QStringLiteral("打开文件的路径及文件名...");
const QString kSaveTitle = QStringLiteral("保存文件的路径及文件名...");

// A folder does not count, even when it exists.
bool IsFile(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

bool HasName(const QString* name) { return name && !name->isEmpty(); }

// Runs a command; a failure that reaches it ends it with the one message.
template <class F>
void Guarded(F&& f) {
  // Nothing is passed on to the caller, so a command with a result must set its failure value
  // before it gets here.
  try {
    f();
  } catch (...) {
    UI().MessageBox(QStringLiteral("未知原因导致操作失败!"), MsgButtons::Ok);
  }
}

}  // namespace

// "a.xml" stays as it is, while "a.lkb" becomes "a.lkb.ykb".
QString WithTimetableExtension(const QString& name) {
  return IsXmlTimetableName(name) ? name : name + QStringLiteral(".ykb");
}

QString UserSetReadPath() {
  const QString written = UserSetPath();
  if (QFileInfo::exists(written)) return written;
  return platform::BesideProgramReadPath(QStringLiteral("userset.xml"));
}

QString RememberedFile() {
  QFile file(UserSetReadPath());
  if (!file.open(QIODevice::ReadOnly)) return QString();
  const QByteArray bytes = file.readAll();
  pugi::xml_document doc;
  if (!doc.load_buffer(bytes.constData(), size_t(bytes.size()))) return QString();
  // Takes the first match in document order; without one the node is null and tests false below.
  const pugi::xml_node node = doc.select_node("用户设置/课表文件/文件").node();
  if (!node) return QString();
  QString path = QString::fromUtf8(node.text().get());
  path.replace(u'\\', u'/');
  return path;
}

QString StartFileOf(const QString& kbFile) {
  QString name = kbFile;
  name.remove(u'"');
  name = conv::Trim(name);
  if (!IsFile(name)) name.clear();
  if (name.isEmpty()) {
    if (!QFileInfo::exists(UserSetReadPath())) return QString();
    name = RememberedFile();
    if (name.isEmpty()) return QString();
    // A relative name is tried against the working folder first.
    if (!IsFile(name) && QDir::isRelativePath(name)) name = platform::ProgramFolder() + u'/' + name;
  }
  return IsFile(name) ? name : QString();
}

bool SchoolHoldsNames() {
  // Looks at the first record of each list alone; a name further down does not count. An empty
  // list is expected to give a null pointer, which HasName takes as no name.
  const GradeRecord* g = At(M.Grades, 0);
  const ClassRecord* c = At(M.Classes, 0);
  const GroupRecord* gp = At(M.Groups, 0);
  const TeacherRecord* t = At(M.Teachers, 0);
  return HasName(g ? &g->名称 : nullptr) || HasName(c ? &c->班名 : nullptr) ||
         HasName(gp ? &gp->名称 : nullptr) || HasName(t ? &t->姓名 : nullptr);
}

bool ReplacingAsksFirst() { return !M.CurrentFile.isEmpty(); }

bool SameFile(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  const QString ca = QFileInfo(a).canonicalFilePath();
  // A path that does not exist has an empty canonical form, so two missing files are not taken for
  // the same one.
  return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

QString OpenDialogFilter() {
  return QStringLiteral(
      "6.X版课表文件 (*.ykb);;3-5.X版课表文件 (*.xml);;2.X版课表文件 (*.lkb);;"
      "2.X版课表文件 (*.xls);;所有文件 (*.*)");
}

QString SaveDialogFilter() {
  return QStringLiteral("课表文件 (*.ykb);;旧版数据文件 (*.xml);;所有文件 (*.*)");
}

QString ImportDialogFilter() {
  return QStringLiteral("课表数据文件 (*.xls;*.xlsx);;所有文件 (*.*)");
}

QString NewTimetableTip() {
  const QStringList lines = {
      QStringLiteral("您接下来应该完成以下操作："),
      QString(),
      QStringLiteral(
          "  "
          "1、单击工具栏上的“设置”按钮修改课表基本参数（比如哪些时候有课、一天中的课时安排等）。"),
      QStringLiteral("  2、单击工具栏上的“年级”按钮，新建若干年级。"),
      QStringLiteral("  3、单击工具栏上的“班”按钮，新建若干班。"),
      QStringLiteral("  4、单击工具栏上的“教师”按钮，新建若干教师。"),
      QStringLiteral("  5、在教师属性中，为教师安排教学的班级及科目。"),
      QStringLiteral("  6、单击工具栏上的“zu”按钮排课。"),
      QString(),
      QStringLiteral("  别忘了经常使用工具栏上的保存按钮保存课表哦。"),
      QString(),
      QStringLiteral("特别提示：按F1键可以获取更多帮助信息，操作时可以把这个窗口拖到别的地方，"
                     "单击可以关闭这个窗口。"),
  };
  // Line breaks as the widgets hold them.
  QString text;
  for (const QString& line : lines) text += line + u'\n';
  return text;
}

QString TimetableWebAddress() { return QStringLiteral("https://lumo.example/showkb/showkb.asp"); }

FileCommands::FileCommands()
    : OpenSystem([](const QString& name) { return zu::OpenSystem(name); }),
      SaveSystem([](const QString& name) { return zu::SaveSystem(name); }),
      NewPrintJob([] { return zu::NewPrintJob(); }) {}

bool FileCommands::AskSaveFirst() {
  if (!ReplacingAsksFirst()) return true;
  switch (UI().MessageBox(QStringLiteral("是否要保存你刚才的操作？"), MsgButtons::YesNoCancel)) {
    case MsgAnswer::Yes:
      // A cancelled name dialog or a failed write counts as a refusal, so the school in memory is
      // not replaced while still unsaved.
      return Menu_F_Save_Click() == SaveResult::Saved;
    case MsgAnswer::No:
      return true;
    default:
      return false;
  }
}

void FileCommands::Menu_F_New_Click() {
  if (!AskSaveFirst()) return;
  ResetModel();
  BuildDefaultSchool(0);
  // With no current file, the next save asks for a name instead of writing over the file that was
  // open before.
  M.CurrentFile.clear();
  // A zero in this entry is taken to mean that the limit tables are not built yet; a filled table
  // is kept.
  if (M.最值.日[40] == 0) BuildLimitTables();
  UI().ShowMainWindow();
  ShowTip(NewTimetableTip(), -1);
}

void FileCommands::Menu_F_New2_Click() {
  // The hook is tested first, so without a wizard the save question is not put either.
  if (!ShowWizard || !AskSaveFirst()) return;
  ShowWizard();
  if (M.最值.日[40] == 0) BuildLimitTables();
}

void FileCommands::Menu_F_Open_Click() {
  Guarded([this] {
    if (!AskSaveFirst()) return;
    QString name = UI().OpenFileName(kOpenTitle, M.DataFolder, OpenDialogFilter());
    // Keeps the text up to the first NUL character. A cancelled dialog gives an empty name, which
    // ends the command.
    name = name.section(QChar(0), 0, 0);
    if (name.isEmpty()) return;
    OpenSystem(name);
  });
}

QString FileCommands::askSaveName(bool saveAs) {
  QString name = UI().SaveFileName(kSaveTitle, M.DataFolder, SaveDialogFilter());
  name = name.section(QChar(0), 0, 0);
  if (name.isEmpty()) return QString();
  // The extension comes before the existence test, so that the overwrite question concerns the
  // name that will be written.
  name = WithTimetableExtension(name);
  // Saving under the current file's own name with Save As skips the question; a different existing
  // file needs a Yes, and anything else returns an empty name.
  if (QFileInfo::exists(name) && !(saveAs && SameFile(name, M.CurrentFile)) &&
      UI().MessageBox(QStringLiteral("这个文件已经存在，是否要覆盖？"), MsgButtons::YesNo) !=
          MsgAnswer::Yes)
    return QString();
  return name;
}

SaveResult FileCommands::write(const QString& name) {
  // The writer makes the file the current one once it is stored; a failed
  // write leaves the current file as it was.
  if (!SaveSystem(name)) return SaveResult::Failed;
  // Set here as well, so that the current file is right whichever SaveSystem hook is installed.
  M.CurrentFile = name;
  return SaveResult::Saved;
}

SaveResult FileCommands::Menu_F_Save_Click() {
  // Stays Failed when Guarded swallows an exception, so AskSaveFirst and MayClose do not take a
  // broken save for a done one.
  SaveResult result = SaveResult::Failed;
  Guarded([&] {
    QString name = M.CurrentFile;
    if (name.isEmpty()) name = askSaveName(false);
    result = name.isEmpty() ? SaveResult::Cancelled : write(name);
  });
  return result;
}

SaveResult FileCommands::Menu_F_SaveAs_Click() {
  SaveResult result = SaveResult::Failed;
  Guarded([&] {
    // Asks for a name even when a current file exists, unlike the plain save.
    const QString name = askSaveName(true);
    result = name.isEmpty() ? SaveResult::Cancelled : write(name);
  });
  return result;
}

void FileCommands::Menu_F_InDat_Click() {
  if (!NewPrintJob) return;
  Guarded([this] {
    if (!AskSaveFirst()) return;
    QString name = UI().OpenFileName(kOpenTitle, platform::ProgramFolder(), ImportDialogFilter());
    name = name.section(QChar(0), 0, 0);
    if (name.isEmpty()) return;
    // The factory may return null, in which case nothing is imported; otherwise the job is
    // destroyed once InPutSet returns.
    if (std::unique_ptr<PrintJob> job = NewPrintJob()) job->InPutSet(name);
  });
}

void FileCommands::ExportSettings(int style) {
  if (!NewPrintJob) return;
  std::unique_ptr<PrintJob> job = NewPrintJob();
  if (!job) return;
  if (style == 1)
    job->OutKbSet2(QString());
  else if (style == 2)
    job->OutKbSet(QString());
  else if (style == 3)
    job->OutKbSet3(QString());
}

bool FileCommands::MayClose() {
  // Tests for names rather than for a current file, so a named school that was not stored yet
  // still brings up the question here, although replacing it would not.
  if (!SchoolHoldsNames()) return true;
  switch (
      UI().MessageBox(QStringLiteral("是否保存你对课表所作的修改？"), MsgButtons::YesNoCancel)) {
    case MsgAnswer::Yes:
      // Only a save that was done lets the program end.
      return Menu_F_Save_Click() == SaveResult::Saved;
    case MsgAnswer::No:
      return true;
    default:
      return false;
  }
}

void FileCommands::OpenXmlFile(const QString& kbFile) {
  // An empty result means that no existing file was found, and the school in memory stays as it
  // is. No save question is put before opening.
  const QString name = StartFileOf(kbFile);
  if (name.isEmpty()) return;
  OpenSystem(name);
}

}  // namespace zu
