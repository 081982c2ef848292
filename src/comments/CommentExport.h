#pragma once
// Exports of all students' comments, and the names of a workbook's "姓名"
// column.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/DocxWriter.h"
#include "platform/Workbook.h"

namespace velmo {

// A new workbook with its default sheets and one more named "Velmo":
// "姓名", "评语" in row 1, then one row per student.
std::shared_ptr<platform::Workbook> CommentWorkbook();
bool ExportToExcelFile(const QString& path, QString* error);

// One block per student: name and "：", the indented comment, the
// signature right-aligned, then a page break or an empty line.
platform::DocxDocument CommentDocument(bool pageBreaks);
bool ExportToWordFile(const QString& path, bool pageBreaks, QString* error);

// The names under the first cell of row 1 (columns 1 to 256) that reads
// "姓名", on the first sheet of the workbook file that has one: rows 2 to
// 350, empty cells skipped. Every sheet is read, one at a time, each let
// go before the next, so a file a load refuses is refused alike (`error`
// says why). `progress` gets the texts to show while reading.
enum class NamesRead { Found, NoColumn, Unread };
NamesRead NamesOfWorkbookFile(const QString& path, QStringList* names, QString* error,
                              const std::function<void(const QString&)>& progress = {});

}  // namespace velmo
