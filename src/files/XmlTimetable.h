#pragma once
// The XML timetable file (".ykb", ".xml"): the whole school in one document
// under the root 课表信息. OpenXML reads it into the model and runs the
// steps after loading; CloseXML writes the model to it.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace zu {

enum class XmlOpenResult {
  Opened,         // read; the file is the current file
  Missing,        // no ordinary file at the path
  NotTimetable,   // not XML, no 版本, or a shape the model cannot hold
  WrongVersion,   // 版本 neither "V3.0" nor "V6.0"
  PasswordAsked,  // the password prompt is shown; the model is untouched
};

// Reads the file into the model inside the file window, with the messages of
// every failure. The password is tested against FileValues().TypedPassword.
XmlOpenResult OpenXML(const QString& FileName);

// Writes the model to the file inside the file window; on success the file
// becomes the current file and is recorded in userset.xml. A failed save
// says so and leaves the old file, CurrentFile and userset.xml as they were.
bool CloseXML(const QString& FileName);

// Why a file of the school as it stands would not open again, in Chinese,
// or empty when it would: CloseXML refuses such a school before it writes.
QString TimetableFileRefusal();

// The document CloseXML stores (UTF-8, no declaration, no indentation).
// Writing brings requirement codes 9 into step with locked lessons.
QByteArray TimetableDocument();

// A teacher's occupancy list in text form: with "" the list of teacher
// `teacher` joined by ","; with any other text the list is parsed from it
// (and sized to LastCell + 1) and "" is returned.
QString TeacherKBText(qint16 teacher, const QString& text);

// How the file is read, and what the last open held, for tests and
// benchmarks. The file is read a piece at a time, the records of its class
// and teacher sections one at a time; a text outside what that takes with
// certainty is read whole, as one document.
struct TimetableReadProbe {
  qsizetype pieceBytes = qsizetype(1) << 20;  // read from the file at a time
  bool whole = false;                         // always read the text whole
  qint64 heldBytes = 0;                       // the most bytes of text held at once
  bool inPieces = false;                      // the last open read in pieces
};
TimetableReadProbe& TimetableReading();

// The bytes of a timetable file as UTF-8: a UTF-8 BOM is dropped, UTF-16
// with a BOM and documents declaring GB2312, GBK or GB18030 are converted.
QByteArray TimetableTextAsUtf8(const QByteArray& bytes);

}  // namespace zu
