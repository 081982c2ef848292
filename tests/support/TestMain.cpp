// Shared main of every test executable: a QApplication on the offscreen
// platform, so window tests run without a display.
#include <gtest/gtest.h>

#include <QApplication>

#include "model/Lookups.h"
#include "platform/AppSetup.h"
#include "rules/LessonTransaction.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty()
                                 ? QByteArray("offscreen")
                                 : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  platform::SetUpApplication(app, QStringLiteral("Lumo排课系统单机版"));
  // A lesson change that a transaction would not put back stops the test.
  zu::rules::SetTransactionAudit(true);
  // So does a teacher name written in place without saying so.
  zu::SetNameAudit(true);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
