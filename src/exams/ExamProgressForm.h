#pragma once
// The small waiting window of the planner's runs: a banner and one text
// line, without frame, over its owner.

#include <QWidget>

#include "exams/ExamProgress.h"

class QLabel;

namespace zu {

class ExamProgressForm : public QWidget, public ExamProgress {
  Q_OBJECT
 public:
  // Shows itself at once with the opening text.
  ExamProgressForm(QWidget* owner, const QString& ShowTxt);
  void SetText(const QString& text) override;
  QString Text() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QLabel* label1_;
};

}  // namespace zu
