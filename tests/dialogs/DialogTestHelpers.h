#pragma once
// Finding a dialog's controls by what they show.

#include <QPushButton>
#include <QString>
#include <QWidget>

namespace zu::test {

// The first push button of `w` showing `text`; nullptr when none does.
inline QPushButton* ButtonWithText(QWidget* w, const QString& text) {
  for (auto* b : w->findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

}  // namespace zu::test
