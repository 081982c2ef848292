// The program's own start, in a process of its own: no display name is set
// beside the name, so window captions reach the window system unchanged.
#include "mainwindow/ProgramSetup.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "mainwindow/KbMain.h"

namespace zu {
namespace {

TEST(ProgramSetup, TheDisplayNameFollowsTheNameAndIsNeverPinned) {
  EXPECT_EQ(QApplication::applicationName(), ApplicationTitle());
  // Message boxes take their caption from here.
  EXPECT_EQ(QApplication::applicationDisplayName(), ApplicationTitle());
  // A display name of its own would not follow a change of the name; one
  // that follows was never set, and the window system shows captions as
  // they are.
  QApplication::setApplicationName(QStringLiteral("probe"));
  EXPECT_EQ(QApplication::applicationDisplayName(), u"probe");
  QApplication::setApplicationName(ApplicationTitle());
}

}  // namespace
}  // namespace zu

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  zu::SetUpProgram(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
