#pragma once
// The print job of the printing subsystem as the main window uses it: one
// object per command, made by the factory that subsystem installs.

#include <QString>
#include <functional>
#include <memory>

namespace zu {

class PrintJob {
 public:
  virtual ~PrintJob() = default;
  // kind 0 class, 1 teacher, 2 grade (index 9999: the whole school).
  virtual void Add(qint32 kind, qint16 index, qint32 mode) = 0;
  virtual void PrintKB() = 0;
  virtual void printAllKb() = 0;
  virtual void printAllTeaKb() = 0;
  virtual void KsReport(const QString& yqStr) = 0;
  virtual void PrintKBchange() = 0;
  virtual void InPutSet(const QString& FileName) = 0;
  virtual void OutKbSet2(const QString& FileName) = 0;
  virtual void OutKbSet(const QString& FileName) = 0;
  virtual void OutKbSet3(const QString& FileName) = 0;
};
using PrintJobFactory = std::function<std::unique_ptr<PrintJob>()>;

// Installs the factory (an empty one takes it back); the print, import and
// export commands stay disabled while there is none.
void SetPrintJobFactory(PrintJobFactory factory);
bool HasPrintJobs();
// A new job, or nullptr while none is installed.
std::unique_ptr<PrintJob> NewPrintJob();

// Adds every record of the classes (kind 0), teachers (1) or grades (2) to
// the job, index 0 first, each with content mode 0.
void AddEveryRecord(PrintJob& job, qint32 kind);

}  // namespace zu
