#pragma once
// The waiting window of the planner's long runs, as the logic sees it.

#include <QString>

namespace zu {

class ExamProgress {
 public:
  virtual ~ExamProgress() = default;
  // Replaces the window's text line and repaints it.
  virtual void SetText(const QString& text) = 0;
};

// Shows nothing.
class NoExamProgress final : public ExamProgress {
 public:
  void SetText(const QString&) override {}
};

}  // namespace zu
