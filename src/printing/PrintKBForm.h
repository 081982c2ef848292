#pragma once
// The waiting window of the print and report jobs: a banner and one text
// line, without frame, centred over its owner.

#include <QWidget>

#include "printing/PrintProgress.h"

class QLabel;

namespace zu {

class PrintKBForm : public QWidget, public PrintProgress {
  Q_OBJECT
 public:
  // Shows itself at once with the opening text.
  PrintKBForm(QWidget* owner, const QString& ShowTxt);
  void SetText(const QString& text) override;
  QLabel* Label1() const { return label1_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QLabel* label1_;
};

// Every print job from now on shows a PrintKBForm owned by `owner`.
void InstallPrintKBForm(QWidget* owner);

}  // namespace zu
