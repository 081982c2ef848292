/*
 * Loads, edits and saves the student document held in State(). LoadStudentFile has to run first,
 * because the accessors and the save work on that shared document. Changes are made in memory, and
 * StudentChanged or StudentEdited then brings them to disk through SaveStudentFile. PendingEdit
 * links typing to its delayed write, and StudentFileHeld blocks saving when a broken file could
 * not be moved away.
 */
#include "comments/StudentFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>

#include "comments/VelmoState.h"
#include "platform/TextConv.h"

namespace velmo {

const char* const kStudentTemplate =
    "<system><sysinfo><schoolxz/><userid/><username/><usedtimes/><teacherinfo/><systemset/>"
    "</sysinfo><students/></system>";

namespace {
const char* const kSettingNames[] = {"schoolxz",  "userid",      "username",
                                     "usedtimes", "teacherinfo", "systemset"};
}

bool ReadStudentFile(const QByteArray& data, pugi::xml_document& doc, QString* error) {
  if (!ParseDocument(data, doc, error)) return false;
  pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "system") {
    if (error) *error = QStringLiteral("根元素不是 system");
    doc.reset();
    return false;
  }
  // Child returns the existing element or appends one, so a file that lacks some settings gains
  // them empty and keeps the rest.
  pugi::xml_node sys = Child(root, "sysinfo");
  for (const char* name : kSettingNames) Child(sys, name);
  Child(root, "students");
  return true;
}

// The kind stays New when there is no file. A file that fails to open or to parse gives Broken,
// and both New and Broken go on with the template.
StudentLoad LoadStudentFile() {
  StudentLoad out;
  pugi::xml_document& doc = State().StudentDoc;
  const QString path = ReadPathOf(QString::fromUtf8(kStudentFileName));
  QFile file(path);
  if (file.exists()) {
    if (file.open(QIODevice::ReadOnly)) {
      const QByteArray data = file.readAll();
      file.close();
      if (ReadStudentFile(data, doc, &out.reason)) {
        out.kind = StudentLoad::Read;
        return out;
      }
    } else {
      out.reason = file.errorString();
    }
    out.kind = StudentLoad::Broken;
    // The copy gets a name such as student.xml, a dot, fourteen digits of local time and ".bad".
    // The time keeps copies from different starts apart.
    const QString aside = path + QStringLiteral(".") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) +
                          QStringLiteral(".bad");
    // If the rename fails, the unreadable file still sits under its own name, so saving is blocked
    // to keep it from being overwritten.
    if (QFile::rename(path, aside))
      out.keptAs = aside;
    else
      State().StudentFileHeld = true;
  }
  doc.reset();
  doc.load_string(kStudentTemplate);
  return out;
}

bool SaveStudentFile(QString* error) {
  if (State().StudentFileHeld) {
    if (error) *error = QStringLiteral("原来的文件无法读取，没有覆盖它。");
    return false;
  }
  return SaveDocument(State().StudentDoc, WritePathOf(QString::fromUtf8(kStudentFileName)), error);
}

namespace {

constexpr int kEditPauseMs = 400;
int editCount = 0;

}  // namespace

void StudentChanged() {
  VelmoState& s = State();
  // Cleared before the write, so timers still running find no matching number and do not write
  // again. After a failed write nothing is pending either, and the next change tries again.
  s.PendingEdit = 0;
  if (s.StudentFileHeld) return;  // the close reports it
  QString error;
  if (SaveStudentFile(&error)) {
    s.SaveFailureShown = false;
  } else if (!s.SaveFailureShown) {
    // Set before the message is shown, so a further failure while the box is open does not raise a
    // second one.
    s.SaveFailureShown = true;
    Message(QStringLiteral("学生评语文件 %1 没有保存：%2")
                .arg(WritePathOf(QString::fromUtf8(kStudentFileName)), error));
  }
}

void StudentEdited() {
  // Each edit takes a new number and starts its own timer. After edits 1, 2 and 3 in quick
  // succession PendingEdit is 3, so the timers of 1 and 2 do nothing and the third writes once.
  const int edit = State().PendingEdit = ++editCount;
  QTimer::singleShot(kEditPauseMs, QCoreApplication::instance(), [edit] {
    if (State().PendingEdit == edit) StudentChanged();
  });
}

void FlushStudentFile() {
  if (State().PendingEdit != 0) StudentChanged();
}

bool StudentWritePending() { return State().PendingEdit != 0; }

// Gives a null node while the document is empty. Reading then yields an empty text, and SetSysText
// does nothing.
pugi::xml_node SysInfo() { return State().StudentDoc.child("system").child("sysinfo"); }
pugi::xml_node StudentsNode() { return State().StudentDoc.child("system").child("students"); }
QString SysText(const char* name) { return TextOf(SysInfo().child(name)); }
void SetSysText(const char* name, const QString& text) { SetText(Child(SysInfo(), name), text); }

bool CountStart(bool* clickSelect, bool* autoChange) {
  // The first character is the clickSelect flag and the second autoChange: "10" turns on only the
  // first. Missing characters count as off.
  QString set = SysText("systemset");
  if (set.isEmpty()) {
    set = QStringLiteral("00");
    SetSysText("systemset", set);
  }
  *clickSelect = set.size() >= 1 && set.at(0) == u'1';
  *autoChange = set.size() >= 2 && set.at(1) == u'1';

  const QString used = SysText("usedtimes");
  int times = 1;
  if (!used.isEmpty()) {
    const auto n = conv::ToInt16(conv::Val(used));
    // A count that does not convert starts again from 0 and is stored as 1. A stored 9 becomes 10
    // and gives false, a stored 10 becomes 11 and gives true.
    times = n ? *n : 0;
    if (times < 32767) ++times;  // stays at the top of its range
  }
  SetSysText("usedtimes", QString::number(times));
  return times > 10;
}

void FillDefaults(const QDate& today) {
  if (SysText("teacherinfo").isEmpty())
    SetSysText("teacherinfo", QStringLiteral("教师姓名[BR]") +
                                  QLocale::system().toString(today, QLocale::ShortFormat));
  if (SysText("schoolxz").isEmpty()) SetSysText("schoolxz", QStringLiteral("普通"));
}

QString BrToLines(const QString& stored) {
  QString s = stored;
  return s.replace(QStringLiteral("[BR]"), QStringLiteral("\r\n"));
}

QString LinesToBr(const QString& text) {
  QString s = text;
  // The pair goes first, otherwise one CR LF would become two marks: "a\r\nb" has to give
  // "a[BR]b".
  s.replace(QStringLiteral("\r\n"), QStringLiteral("[BR]"));
  s.replace(u'\r', QStringLiteral("[BR]"));
  s.replace(u'\n', QStringLiteral("[BR]"));
  return s;
}

}  // namespace velmo
