#pragma once
// Steps the print-outs and reports share: the page set-up of a printed
// sheet and handing the finished workbook to the user.

#include <memory>

namespace platform {
class Workbook;
class Worksheet;
}  // namespace platform

namespace zu {

// A4, centred across the page, colour, 100 %.
void SetPrintPageSetup(platform::Worksheet* ws);

// Marks the workbook saved and hands it over in print preview.
void HandOverPreview(std::shared_ptr<platform::Workbook> book);

}  // namespace zu
