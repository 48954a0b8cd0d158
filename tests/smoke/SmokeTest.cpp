/*
 * Checks the fixed program name, and that the application path points into a temporary
 * installation while it exists and elsewhere afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "common/AppInfo.h"
#include "support/TempInstall.h"

TEST(AppInfoTest, ExeNameIsFixedAndPathFollowsTheTemporaryInstallation) {
  EXPECT_EQ(AppInfo::ExeName(), "qxrecords");
  QString inside;
  {
    TempInstall install(false);
    inside = AppInfo::Path();
    EXPECT_EQ(inside, install.appPath());
    EXPECT_TRUE(QDir(install.homePath()).exists());
  }
  EXPECT_NE(AppInfo::Path(), inside);
}
