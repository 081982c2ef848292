#pragma once
// A scripted frontend and a small school for the class dialogs' tests; every
// dialog left open is closed and deleted afterwards.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "DialogTestHelpers.h"
#include "dialogs/ClassSettings.h"
#include "mainwindow/Pickers.h"
#include "mainwindow/Registry.h"
#include "model/School.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"

namespace zu::test {

class ClassDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFrontend(&ui);
    ResetSchool(5, 6, 1);
    ForgetCopiedClass();
    pickers::ResetPickers();
    ResetInstalls();
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    pickers::ResetPickers();
    ResetInstalls();
    SetFrontend(nullptr);
  }

  static QPushButton* ButtonOf(QWidget* w, const QString& text) {
    QPushButton* b = ButtonWithText(w, text);
    if (!b) ADD_FAILURE() << "no button " << text.toStdString();
    return b;
  }
  static void Click(QWidget* w, const QString& text) {
    if (QPushButton* b = ButtonOf(w, text)) QTest::mouseClick(b, Qt::LeftButton);
  }
  // Runs `act` on the modal dialog of type T once it is up.
  template <class T>
  static void WhenModal(std::function<void(T*)> act) {
    QTimer::singleShot(0, [act] {
      auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      act(d);
    });
  }

  FakeFrontend ui;
};

}  // namespace zu::test
