#pragma once
// The window a finished workbook is handed to: its sheets as tabs, drawn as
// a grid with their formatting, a print preview of the active sheet, Print,
// Save As .xlsx or .pdf, and opening a copy in the desktop's spreadsheet
// program. Several may be open at once; each lives until the user closes it.

#include <QMainWindow>
#include <memory>

#include "platform/WorkbookHandOver.h"

class QAbstractScrollArea;
class QPrinter;
class QTabWidget;

namespace platform {

// Prints every page of the sheet on the printer (paper, orientation and
// margins taken from the sheet's page set-up). A printer that prints into a
// PDF file replaces the old file in one step, as SaveWorksheetPdf does;
// false, with "保存失败" and the reason in `error`, when it could not.
bool PrintWorksheet(QPrinter* printer, const Worksheet& ws, const QString& fileName = QString(),
                    QString* error = nullptr);
// Writes the sheet's pages as a PDF file, replacing the old file in one
// step; false, with "保存失败" and the reason in `error`, when it could not.
bool SaveWorksheetPdf(const Worksheet& ws, const QString& path, QString* error = nullptr);

class WorkbookWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit WorkbookWindow(std::shared_ptr<Workbook> book, QWidget* parent = nullptr);

  Workbook* Book() const { return book_.get(); }
  QTabWidget* Tabs() const { return tabs_; }
  // The sheet shown in the current tab.
  Worksheet* CurrentSheet() const;

 public slots:
  void ShowPrintPreview();
  void Print();
  void SaveAs();
  void OpenInSpreadsheetProgram();

 private:
  std::shared_ptr<Workbook> book_;
  QTabWidget* tabs_;
};

// Makes hand-overs open a WorkbookWindow (and, for print-outs, its print
// preview). Called once by each program at start.
void InstallWorkbookWindowHandOver();

}  // namespace platform
