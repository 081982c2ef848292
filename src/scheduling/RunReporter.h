#pragma once
// What a scheduling run tells whoever started it: a status text, log lines,
// progress, and the points where it may dispatch pending events or stop.

#include <QString>

namespace zu {

class RunReporter {
 public:
  virtual ~RunReporter() = default;
  // Shown at once (the run holds the thread).
  virtual void Status(const QString& text) = 0;
  virtual void Log(const QString& line) = 0;
  virtual void ShowProgress(bool visible) = 0;
  virtual void Progress(int maximum, int value) = 0;
  // Dispatch pending events once.
  virtual void Pump() = 0;
  // Asked between passes; true ends the run after the pass in progress.
  virtual bool StopRequested() = 0;
};

// Reports to nobody and never stops (tests, benchmarks).
class NullRunReporter : public RunReporter {
 public:
  void Status(const QString&) override {}
  void Log(const QString&) override {}
  void ShowProgress(bool) override {}
  void Progress(int, int) override {}
  void Pump() override {}
  bool StopRequested() override { return false; }
};

}  // namespace zu
