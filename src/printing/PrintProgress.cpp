/*
 * Keeps the one installed window factory and opens waiting windows through it.
 */
#include "printing/PrintProgress.h"

namespace zu {
namespace {

class SilentProgress final : public PrintProgress {
 public:
  void SetText(const QString&) override {}
};

PrintProgressFactory& factory() {
  static PrintProgressFactory f;
  return f;
}

}  // namespace

PrintProgressFactory SetPrintProgressFactory(PrintProgressFactory f) {
  std::swap(f, factory());
  return f;
}

std::unique_ptr<PrintProgress> OpenPrintProgress(const QString& ShowTxt) {
  std::unique_ptr<PrintProgress> p;
  if (factory()) p = factory()(ShowTxt);
  // No factory and a factory that gives null both end here, so callers need no null check.
  if (!p) p = std::make_unique<SilentProgress>();
  return p;
}

}  // namespace zu
