#pragma once
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A throwaway installation: a program folder holding a copy of the build's Data folder,
// a user config folder and HOME, all inside one temporary folder that is removed afterwards.
// While it lives, AppInfo::Path() is its program folder and HOME / XDG_CONFIG_HOME point
// inside it, so nothing outside it is touched.
class TempInstall {
 public:
  // withData false gives an empty program folder; true copies the build's Data folder and
  // its installation files ("SysInfo.ini").
  explicit TempInstall(bool withData = true);
  ~TempInstall();
  TempInstall(const TempInstall&) = delete;
  TempInstall& operator=(const TempInstall&) = delete;

  QString root() const;        // the temporary folder
  QString appPath() const;     // the program folder
  QString dataPath() const;    // <program folder>/Data
  QString configPath() const;  // the user config folder (XDG_CONFIG_HOME)
  QString homePath() const;    // HOME
  // A path below the program folder, joined with "/".
  QString file(const QString& relative) const;

  // Copies a directory tree; used for the Data folder, handy in tests too.
  static bool copyTree(const QString& from, const QString& to);

 private:
  QTemporaryDir dir_;
  QByteArray oldHome_, oldXdg_;
};

// Base fixture for tests that need a temporary installation.
class TempInstallTest : public ::testing::Test {
 protected:
  TempInstall install;
};
