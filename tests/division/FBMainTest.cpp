#include "division/FBMain.h"

#include <gtest/gtest.h>

TEST(DivvoFBMain, ShowsTheApplicationTitle) {
  divvo::FBMain w;
  w.show();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Divvo系统"));
}
