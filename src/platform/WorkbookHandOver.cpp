/*
 * Passes finished workbooks to a single handler shared by the whole program; the recorder swaps
 * itself in on construction and puts the previous handler back on destruction.
 */
#include "platform/WorkbookHandOver.h"

#include <QtDebug>

namespace platform {

namespace {
WorkbookHandOverFn& Handler() {
  static WorkbookHandOverFn fn;
  return fn;
}
}  // namespace

WorkbookHandOverFn SetWorkbookHandOver(WorkbookHandOverFn fn) {
  WorkbookHandOverFn old = std::move(Handler());
  Handler() = std::move(fn);
  return old;
}

void HandOverWorkbook(std::shared_ptr<Workbook> book, HandOverMode mode) {
  if (!book) return;
  if (!Handler()) {
    qWarning("workbook handed over with no window to show it");
    return;
  }
  Handler()(std::move(book), mode);
}

WorkbookHandOverRecorder::WorkbookHandOverRecorder() {
  previous_ = SetWorkbookHandOver([this](std::shared_ptr<Workbook> book, HandOverMode mode) {
    handed.push_back({std::move(book), mode});
  });
}

// Nested recorders must end in reverse order, or a handler of a destroyed one is reinstated.
WorkbookHandOverRecorder::~WorkbookHandOverRecorder() { SetWorkbookHandOver(std::move(previous_)); }

}  // namespace platform
