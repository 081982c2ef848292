#pragma once
// The waiting window of the print and report jobs, as the logic sees it.
// The program installs the window (InstallPrintKBForm); without it the
// jobs run silently. One window per job: it opens with the job's opening
// text and closes when the job drops it.

#include <QString>
#include <functional>
#include <memory>

namespace zu {

class PrintProgress {
 public:
  virtual ~PrintProgress() = default;
  // Replaces the window's text line and repaints it.
  virtual void SetText(const QString& text) = 0;
};

using PrintProgressFactory = std::function<std::unique_ptr<PrintProgress>(const QString& ShowTxt)>;

// Installs the factory; gives the one it replaces.
PrintProgressFactory SetPrintProgressFactory(PrintProgressFactory f);

// A new window showing `ShowTxt` (a silent one when none is installed).
std::unique_ptr<PrintProgress> OpenPrintProgress(const QString& ShowTxt);

}  // namespace zu
