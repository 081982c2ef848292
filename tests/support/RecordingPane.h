#pragma once
// A view of the main window's right pane that remembers what it was given.

#include <QString>
#include <QWidget>

#include "mainwindow/TimetablePane.h"

namespace zu::test {

class RecordingPane : public TimetablePane {
 public:
  QWidget* Widget() override { return &widget; }
  QString czStr() const override { return key; }
  void SetczStr(const QString& k) override { key = k; }
  void ReWrite() override { ++rewrites; }
  QWidget widget;
  QString key;
  int rewrites = 0;
};

}  // namespace zu::test
