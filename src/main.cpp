#include <QApplication>

#include "common/AppInfo.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(AppInfo::ExeName());
  // The start-up sequence and the main window take over here as they are built.
  return 0;
}
