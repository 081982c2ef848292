/*
 * Checks that a shown main window carries the application title.
 */
#include "comments/Form1.h"

#include <gtest/gtest.h>

TEST(VelmoForm1, ShowsTheApplicationTitle) {
  velmo::Form1 w;
  w.show();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("LumoVelmo管理系统"));
}
