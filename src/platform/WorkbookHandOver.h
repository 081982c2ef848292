#pragma once
// Handing a finished workbook to the user. Logic that builds a print-out or
// an export calls HandOverWorkbook(); the program installs the handler that
// opens a workbook window (InstallWorkbookWindowHandOver, in the window
// library), and tests install a recorder.

#include <functional>
#include <memory>
#include <vector>

#include "platform/Workbook.h"

namespace platform {

enum class HandOverMode {
  Show,          // a window with the sheets
  PrintPreview,  // the same window, with the active sheet in print preview
};

using WorkbookHandOverFn = std::function<void(std::shared_ptr<Workbook>, HandOverMode)>;

// Installs the handler; returns the one it replaces. An empty function
// leaves hand-overs without effect.
WorkbookHandOverFn SetWorkbookHandOver(WorkbookHandOverFn fn);

// Gives the workbook to the installed handler. The caller keeps no hold on
// it afterwards. Without a handler the workbook is dropped.
void HandOverWorkbook(std::shared_ptr<Workbook> book,
                      HandOverMode mode = HandOverMode::PrintPreview);

// Test recorder: installs itself for its lifetime and keeps every workbook
// handed over, in order.
class WorkbookHandOverRecorder {
 public:
  struct Entry {
    std::shared_ptr<Workbook> book;
    HandOverMode mode;
  };
  WorkbookHandOverRecorder();
  ~WorkbookHandOverRecorder();
  WorkbookHandOverRecorder(const WorkbookHandOverRecorder&) = delete;
  WorkbookHandOverRecorder& operator=(const WorkbookHandOverRecorder&) = delete;

  std::vector<Entry> handed;
  // The last workbook handed over, or null.
  std::shared_ptr<Workbook> Last() const { return handed.empty() ? nullptr : handed.back().book; }

 private:
  WorkbookHandOverFn previous_;
};

}  // namespace platform
