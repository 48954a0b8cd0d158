/*
 * Gives each attachment test a fresh database, picture folder and source folder, and clears the
 * program's globals before and after, since they outlive the test object. A test writes a source
 * file, passes it to add, then compares the table rows with the folder listing. Message boxes have
 * to be given their answers before the call that raises them.
 */
#pragma once
// A temporary installation with its data file open, a picture folder of its own, the desktop
// opener recorded instead of run, the modal seam answered and trapped errors recorded.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QStringList>
#include <QUrl>
#include <vector>

#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/os/Shell.h"
#include "attach/mdlAttach.h"
#include "attach/mdlAttachOpen.h"
#include "attach/mdlPicture.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"

class AttachTest : public ::testing::Test {
 protected:
  AttachTest() {
    // The resets come first because the lines below fill the same globals: opening the data file
    // sets gSys.DB, and DftPathPhoto goes into gSet.
    ResetSysGlobals();
    ResetSysSettings();
    ResetParmGlobals();
    testdb::OpenDataDb(install);
    // Borrowed pointer: gSys.DB keeps ownership, so db must not be used once the destructor has
    // reset the globals.
    db = gSys.DB.get();
    gSet.DftPathPhoto = install.root() + QStringLiteral("/Image");
    QDir().mkpath(gSet.DftPathPhoto);
    src = install.root() + QStringLiteral("/src");
    QDir().mkpath(src);
    mdlDraw::SetAttachPathMapForTests({});
    mdlDraw::imgListViewPic().Clear();
    mdlDraw::gAttachKeys().clear();
    Shell::SetLauncherForTests([this](const QString& what, const QStringList&) {
      opened << (QUrl(what).isLocalFile() ? QUrl(what).toLocalFile() : what);
      return true;
    });
    lst.setProperty("Tag", QStringLiteral("P"));
  }
  ~AttachTest() override {
    // The launcher captured this, so it is replaced before the members it writes to are destroyed.
    Shell::SetLauncherForTests({});
    mdlDraw::SetAttachPathMapForTests({});
    ResetParmGlobals();
    ResetSysSettings();
    ResetSysGlobals();
  }

  // A source file of the given bytes under src/.
  QString makeFile(const QString& name, const QByteArray& bytes) {
    const QString path = src + QLatin1Char('/') + name;
    QFile f(path);
    // EXPECT is used because ASSERT macros need a function returning void.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
    return path;
  }
  // A picture file of one colour.
  QString makePicture(const QString& name, QColor colour, const char* format) {
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(colour);
    const QString path = src + QLatin1Char('/') + name;
    EXPECT_TRUE(img.save(path, format));
    return path;
  }
  static QByteArray readAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives the same empty result as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static QByteArray digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
  }
  // Files of the picture folder (hidden ones too), sorted.
  QStringList storeFiles() const {
    return QDir(gSet.DftPathPhoto).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }
  // An attachment table of the usual shape.
  void makeTable(const QString& name, const QString& extra = {}) {
    // Both arguments go into the SQL unquoted. A non-empty extra has to start with its own comma,
    // such as ", Extra INT".
    testdb::Exec(*db, QStringLiteral("Create Table ") + name +
                          QStringLiteral(" (ID INT PRIMARY KEY, ObjID INT, OrderNo DOUBLE, FileName VARCHAR(255), "
                                         "FilePath TEXT, FileDate DATETIME, FileExt VARCHAR(50), FileLength INT, "
                                         "GroupID INT, RelPath TEXT, Remark VARCHAR(255), ContB BLOB") +
                          extra + QLatin1Char(')'));
  }
  // Returns the new row's ID, or -1 when the add is refused.
  qint32 add(const QString& path, const QString& table = QStringLiteral("T_FJ"), qint32 owner = 5) {
    return mdlDraw::AddPic(path, &lst, *db, table, QStringLiteral("ContB"), QStringLiteral("ObjID"), owner, {});
  }
  int count(const QString& sql) { return testdb::Scalar(*db, sql).toInt(); }

  TempInstall install;
  DataLink* db = nullptr;
  QString src;
  QListWidget lst;
  QStringList opened;
  std::vector<ErrorRecord> errors;
  // Holds a reference to errors, which therefore has to be declared before it.
  ErrorRecorder recorder_{errors};
  ModalDriver modal;
};
