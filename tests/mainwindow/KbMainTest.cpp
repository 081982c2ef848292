#include "mainwindow/KbMain.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "mainwindow/QtFrontend.h"

namespace zu {
namespace {

TEST(KbMain, ShowsTheApplicationTitle) {
  KbMain w;
  w.show();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Lumo排课系统单机版"));
  w.close();
}

TEST(QtFrontend, MessageBoxCarriesTheTitleAndReturnsThePressedButton) {
  QtFrontend f;
  QString caption, text;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
        caption = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::No)->click();
      }
  });
  EXPECT_EQ(f.MessageBox(QStringLiteral("是否保存？"), MsgButtons::YesNoCancel, MsgIcon::Question),
            MsgAnswer::No);
  EXPECT_EQ(caption, QApplication::applicationDisplayName());
  EXPECT_EQ(text, QStringLiteral("是否保存？"));
}

}  // namespace
}  // namespace zu
