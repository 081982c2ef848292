#pragma once
// The older timetable file: a workbook of version "V2.0" with the sheets
// "系统设置", "教师表" and the four grid sheets "教室课程表", "预设课程表",
// "教师课程表", "真实课程表". It is written as .xlsx content under whatever
// name it is given; the reader goes by content.

#include <QString>
#include <QStringList>
#include <memory>

namespace platform {
class Workbook;
class WorkbookSheets;
}  // namespace platform
namespace zu::files {
template <class T>
class SharedCopies;
}

namespace zu {

// A1 and A2 of "系统设置".
inline const QString kWorkbookMarker =
    QStringLiteral("课表专用文件,请别去乱修改，否则可能系统无法读出这个文件。");
inline const QString kWorkbookVersion = QStringLiteral("V2.0");

// Opens the workbook at the path into the model, inside the file window,
// with every message of a failure. A failed open leaves the school as it
// was (apart from building missing limit tables). True when opened.
bool OpenWorkbookTimetable(const QString& FileName);

// Writes the model into a new workbook stored at the path. A failed save
// says so and leaves the old file whole. True when stored.
bool SaveWorkbookTimetable(const QString& FileName);

// The workbook of the model, as the save stores it.
std::unique_ptr<platform::Workbook> TimetableWorkbook();

// Reads a workbook into the model (the sheets only: no messages, no steps
// after reading). Teachers sharing a name come in renamed, the new names in
// `renamed`. On a failure the school is left as it was. Each sheet of the
// timetable is let go of once it has been read (the workbook keeps its last
// sheet): the book is not read twice.
enum class WorkbookReadResult { Read, NotTimetable, WrongVersion };
WorkbookReadResult ReadTimetableWorkbook(platform::Workbook& book, QStringList* renamed = nullptr);
// The same, one sheet at a time; `unread` tells why a file that could not
// be read was not (NotTimetable).
WorkbookReadResult ReadTimetableWorkbook(platform::WorkbookSheets& book, QStringList* renamed,
                                         QString* unread = nullptr);
// When the workbook read came from an old binary file: tells the user that
// only its values were read, and how to keep its formatting.
void TellOfTimetableValuesOnly(const platform::WorkbookSheets& book);

// One grid cell of the slot (period, day) of a class: mode "write" gives the
// text of field `kind` (1 课程, 2 教师, 3 预设, 4 教室, 5 连堂) over the weeks
// of the slot; any other mode stores `text` into those weeks and gives "".
// A store takes each text from `shared` where given, so that equal texts
// share one string.
QString GridCellText(qint16 ban, qint16 day, qint16 period, qint16 kind, const QString& text,
                     const QString& mode, files::SharedCopies<QString>* shared = nullptr);

}  // namespace zu
