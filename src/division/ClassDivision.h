#pragma once
// Dividing the students of a sheet into new classes. A copy of the sheet's
// used range is sorted by up to three balance columns, class numbers are
// dealt down the sorted rows 1..N, N..1, 1..N…, written into a new first
// column "新班", and the rows are sorted by that column. The first row of
// the used range is the heading row and stays on top. The used range is the
// block of the cells that hold values.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace platform {
class Workbook;
class Worksheet;
}  // namespace platform

namespace divvo {

// Heading of the class column in front of the result.
QString NewClassHeading();

// Class numbers of `rows` students over `classes` classes, dealt back and
// forth: 1, 2, …, N, N, N-1, …, 1, 1, 2, … Every complete run of 2N rows
// gives each class two students. Empty for no rows or no classes.
std::vector<int> SerpentineClasses(int rows, int classes);

// The texts of one row of the sheet's value block (the cells that hold
// values; 1: its first row), one per column of the block in column order,
// trimmed of blanks; empty cells give empty entries. Empty beyond the
// block's last row, and for a block too large to read.
QStringList TitleRowTexts(const platform::Worksheet& sheet, int titleRow);

// Builds the result: a new workbook whose first sheet holds the class column
// and the source's value block (with its formats), sorted by class. `keys` are heading texts of
// the first used row; empty ones are skipped. The source is only read.
// Null, with a message for the user, when the division cannot be done.
std::shared_ptr<platform::Workbook> DivideIntoClasses(platform::Worksheet& source,
                                                      const QStringList& keys, int classes,
                                                      QString* error);

}  // namespace divvo
