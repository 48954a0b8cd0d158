#include <gtest/gtest.h>

#include <QApplication>

#include "common/AppInfo.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName(AppInfo::ExeName());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
