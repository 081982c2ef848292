#pragma once
// A small school and a grid view of 9000 × 6000 twips over it, with the
// scripted frontend, and mouse helpers that press a control and drag with
// the pointer captured as the platform does.

#include <gtest/gtest.h>

#include <QPoint>
#include <memory>

#include "grids/ykKBGrid.h"
#include "support/FakeFrontend.h"

namespace zu::test {

class GridTest : public ::testing::Test {
 protected:
  // Class 0 初一级1班 and class 1 初一级2班; 语文 (张老师, 5 lessons) and 数学
  // (李老师, 5 lessons) in both; 5 days, 8 periods, `weeks` weeks.
  void MakeSchool(int weeks = 1);
  void SetUp() override;
  void TearDown() override;
  // A new grid showing the key.
  void Show(const QString& key);

  // Pixel centre of a child control, in the grid's coordinates.
  QPoint CentreOf(const QWidget* w) const;
  // Presses `from` with the button, moves to the grid point `to` and releases
  // there, all delivered to `from`.
  void Drag(QWidget* from, QPoint to, Qt::MouseButton button = Qt::LeftButton);
  void Click(QWidget* w, Qt::MouseButton button = Qt::LeftButton);

  FakeFrontend fe;
  std::unique_ptr<ykKBGrid> grid;
  // Menus popped up, by object name.
  QStringList popups;
};

// The course of a class cell.
QString at(int ban, int cell);

}  // namespace zu::test
