#pragma once
// The tiny school with a full-automatic run whose draws are scripted and
// whose window is a recorder.

#include <QStringList>

#include "SchedulingFixture.h"
#include "scheduling/FullAutoRun.h"

namespace zu::test {

class RecordingFullAutoReporter : public FullAutoReporter {
 public:
  void Clear() override { phases.clear(), problems.clear(), unfinished.clear(); }
  void Phase(const QString& text) override { phases << text, status = text; }
  void Status(const QString& text) override { status = text; }
  void Summary(const QString& text) override { summary = text; }
  void Problems(const QString& text) override { problems = text; }
  void Unfinished(const QString& text) override { unfinished = text; }
  void Progress(int maximum, int value) override { this->maximum = maximum, this->value = value; }
  void Pump() override { ++pumps; }

  QStringList phases;
  QString status, summary, problems, unfinished;
  int maximum = 0, value = 0, pumps = 0;
};

class FullAutoFixture : public SchedulingFixture {
 public:
  // A run whose draws come from the list (0 once it is used up).
  FullAutoRun MakeFullRun(std::deque<double> draws = {}) {
    auto queue = std::make_shared<std::deque<double>>(std::move(draws));
    return FullAutoRun({}, recorder, [queue] {
      if (queue->empty()) return 0.0;
      const double d = queue->front();
      queue->pop_front();
      return d;
    });
  }
  FullAutoRun SeededRun(quint32 seed) { return FullAutoRun({seed}, recorder); }

  static int TempLocked() {
    int n = 0;
    for (const ClassRecord& c : M.Classes)
      for (const CellRecord& k : c.课表) n += k.TempLockLevel != 0;
    return n;
  }

  RecordingFullAutoReporter recorder;
};

}  // namespace zu::test
