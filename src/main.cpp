#include <QApplication>

#include "common/AppInfo.h"
#include "system/SoftParm.h"
#include "system/mdlFile.h"
#include "system/mdlSystem.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(AppInfo::ExeName());
  // Every trapped error from here on lands in "Log/ErrorOper.log".
  mdlFile::InstallErrorLogSink();
  mdlSoftParm::InitBrand();
  mdlSystem::InitSysInfo();
  // The main window, the data-file connection and the login take over here as they are built.
  return 0;
}
