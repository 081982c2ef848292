#pragma once
// The teacher's student file student.xml: the settings under system/sysinfo
// and the students under system/students.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <pugixml.hpp>

namespace velmo {

extern const char* const kStudentTemplate;

// Parses a student file and brings its frame in order (missing settings
// elements and the students element are added); false with a reason when it
// is not a well-formed student file.
bool ReadStudentFile(const QByteArray& data, pugi::xml_document& doc, QString* error);

struct StudentLoad {
  enum Kind { New, Read, Broken } kind = New;
  QString keptAs;  // Broken: where the unreadable file was moved (empty if it stayed)
  QString reason;
};
// Fills StudentDoc from the file beside the program, or from the template.
// A file that cannot be read is moved aside (never overwritten later) and
// the template is used.
StudentLoad LoadStudentFile();
bool SaveStudentFile(QString* error);

// The student file follows every change at once, so that no failure later in
// the run loses an edit. StudentChanged writes now; StudentEdited (typing)
// writes after a short pause, or with the next StudentChanged or
// FlushStudentFile. The first failure of a series is reported.
void StudentChanged();
void StudentEdited();
void FlushStudentFile();
bool StudentWritePending();

pugi::xml_node SysInfo();
pugi::xml_node StudentsNode();
QString SysText(const char* name);
void SetSysText(const char* name, const QString& text);

// Settings flags and start counter of a start: systemset repaired ("00"
// when empty), usedtimes counted up. True when the reminder is due.
bool CountStart(bool* clickSelect, bool* autoChange);
// teacherinfo and schoolxz defaults when empty.
void FillDefaults(const QDate& today);

// "[BR]" in stored texts stands for a line break.
QString BrToLines(const QString& stored);  // CR LF
QString LinesToBr(const QString& text);    // CR LF, CR or LF

}  // namespace velmo
