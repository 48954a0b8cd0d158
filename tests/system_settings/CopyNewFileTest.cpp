// Copying a shipped template into place.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "system/mdlFile.h"

namespace {

QByteArray copyNewFileRead(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void copyNewFileWrite(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

}  // namespace

TEST(CopyNewFile, TemplateIsPreparedUnderATemporaryNameAndArrivesWritable) {
  QTemporaryDir dir;
  const QString templ = dir.filePath("tmpqx.sys");
  const QString target = dir.filePath("Data/Data.sys");  // its folder is made
  copyNewFileWrite(templ, "shipped");
  QFile::setPermissions(templ, QFileDevice::ReadOwner);

  QString preparedAt;
  bool targetThereWhilePrepared = true;
  ASSERT_TRUE(mdlFile::CopyNewFile(templ, target, [&](const QString& part) {
    preparedAt = part;
    targetThereWhilePrepared = QFileInfo::exists(target);
    QFile f(part);
    EXPECT_TRUE(f.open(QIODevice::Append));  // writable before it takes its name
    f.write(" and set up");
    return true;
  }));
  EXPECT_EQ(QFileInfo(preparedAt).absolutePath(), QFileInfo(target).absolutePath());
  EXPECT_NE(preparedAt, target);
  EXPECT_FALSE(targetThereWhilePrepared);
  EXPECT_EQ(copyNewFileRead(target), "shipped and set up");
  EXPECT_TRUE(QFileInfo(target).isWritable());
  EXPECT_EQ(QDir(dir.filePath("Data")).entryList(QDir::Files | QDir::Hidden), QStringList{"Data.sys"});
  QFile::setPermissions(templ, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A file that has the name is never removed or replaced: one there before, or one another
// process gave the name while this copy was being set up (that process may have it open).
// The file is there either way, so the caller opens it.
TEST(CopyNewFile, AFileThatHasTheNameStaysAsItIs) {
  QTemporaryDir dir;
  const QString templ = dir.filePath("tmpqx.sys");
  const QString target = dir.filePath("Data.sys");
  copyNewFileWrite(templ, "shipped");
  for (const bool meanwhile : {false, true}) {
    SCOPED_TRACE(meanwhile ? "made meanwhile" : "there before");
    QFile::remove(target);
    if (!meanwhile) copyNewFileWrite(target, "the user's");
    QFile held(target);
    QString error;
    EXPECT_TRUE(mdlFile::CopyNewFile(templ, target, [&](const QString&) {
      if (meanwhile) {
        copyNewFileWrite(target, "the user's");
        EXPECT_TRUE(held.open(QIODevice::ReadOnly));
      }
      return true;
    }, &error));
    EXPECT_EQ(error, QString());
    EXPECT_EQ(copyNewFileRead(target), "the user's");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"Data.sys", "tmpqx.sys"}));
    if (meanwhile) {
      // The file the other process opened still has the name.
      EXPECT_EQ(held.readAll(), "the user's");
      struct stat open {}, named {};
      ASSERT_EQ(::fstat(held.handle(), &open), 0);
      ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &named), 0);
      EXPECT_EQ(open.st_ino, named.st_ino);
    }
  }
}

// A set-up that fails places nothing; a template that cannot be read leaves nothing and says
// why.
TEST(CopyNewFile, NothingIsPlacedWhenTheCopyOrItsSetUpFails) {
  QTemporaryDir dir;
  const QString templ = dir.filePath("tmpqx.sys");
  const QString target = dir.filePath("Data.sys");
  copyNewFileWrite(templ, "shipped");
  EXPECT_FALSE(mdlFile::CopyNewFile(templ, target, [](const QString&) { return false; }));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"tmpqx.sys"});

  bool prepared = false;
  QString error;
  EXPECT_FALSE(mdlFile::CopyNewFile(dir.filePath("missing.sys"), target, [&](const QString&) { return prepared = true; },
                                    &error));
  EXPECT_FALSE(prepared);
  EXPECT_TRUE(error.contains(target)) << error.toStdString();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"tmpqx.sys"});
}
