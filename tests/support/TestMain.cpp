#include <gtest/gtest.h>

#include <QApplication>

#include "app/mdlLayerLinks.h"
#include "common/AppInfo.h"
#include "common/ErrorTrap.h"
#include "support/ModalDriver.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName(AppInfo::ExeName());
  // A modal that no test answers fails that test instead of waiting for a user.
  SetModalHandler(FailUnansweredModal);
  // VB's End must not end the test program: it throws ProgramEnd for the test to see.
  SetEndProgramThrows(true);
  // The lower layers reach the modules above them as in the program.
  mdlMain::InstallLayerLinks();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
