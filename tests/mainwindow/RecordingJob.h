/*
 * Stands in for a real print job so that a test can check what the main window asked to have
 * printed. A call prints nothing; it appends one line of text, the method's name and then its
 * arguments, to a list the test handed in, so the list keeps the calls in the order they came.
 */
#pragma once
// A print job for the main window's tests: writes down every call.

#include <QStringList>

#include "mainwindow/FileCommands.h"

namespace zu::test {

// A print job that writes down its calls.
class RecordingJob : public PrintJob {
 public:
  explicit RecordingJob(QStringList* log) : log_(log) {}
  // Add(2, 5, 0) is written as "Add 2 5 0".
  void Add(qint32 kind, qint16 index, qint32 mode) override {
    log_->append(QStringLiteral("Add %1 %2 %3").arg(kind).arg(index).arg(mode));
  }
  void PrintKB() override { log_->append(QStringLiteral("PrintKB")); }
  void printAllKb() override { log_->append(QStringLiteral("printAllKb")); }
  void printAllTeaKb() override { log_->append(QStringLiteral("printAllTeaKb")); }
  void KsReport(const QString& m) override { log_->append(QStringLiteral("KsReport ") + m); }
  void PrintKBchange() override { log_->append(QStringLiteral("PrintKBchange")); }
  void InPutSet(const QString& f) override { log_->append(QStringLiteral("InPutSet ") + f); }
  void OutKbSet2(const QString& f) override { log_->append(QStringLiteral("OutKbSet2 ") + f); }
  void OutKbSet(const QString& f) override { log_->append(QStringLiteral("OutKbSet ") + f); }
  void OutKbSet3(const QString& f) override { log_->append(QStringLiteral("OutKbSet3 ") + f); }

 private:
  // Belongs to the test; it must not be null and must outlive the job.
  QStringList* log_;
};

}  // namespace zu::test
