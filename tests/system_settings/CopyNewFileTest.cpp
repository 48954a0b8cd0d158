// Copying a shipped template into place.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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
  const QString target = dir.filePath("Data.sys");
  copyNewFileWrite(templ, "shipped");
  QFile::setPermissions(templ, QFileDevice::ReadOwner);
  // A part left by a start that was cut short is made again.
  copyNewFileWrite(target + ".part", "half");

  QString preparedAt;
  bool targetThereWhilePrepared = true;
  ASSERT_TRUE(mdlFile::CopyNewFile(templ, target, [&](const QString& part) {
    preparedAt = part;
    targetThereWhilePrepared = QFileInfo::exists(target);
    QFile f(part);
    ASSERT_TRUE(f.open(QIODevice::Append));  // writable before it takes its name
    f.write(" and set up");
  }));
  EXPECT_EQ(preparedAt, target + ".part");
  EXPECT_FALSE(targetThereWhilePrepared);
  EXPECT_EQ(copyNewFileRead(target), "shipped and set up");
  EXPECT_TRUE(QFileInfo(target).isWritable());
  EXPECT_FALSE(QFileInfo::exists(target + ".part"));
  QFile::setPermissions(templ, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(CopyNewFile, MissingTemplateLeavesNothing) {
  QTemporaryDir dir;
  const QString target = dir.filePath("Data.sys");
  bool prepared = false;
  EXPECT_FALSE(mdlFile::CopyNewFile(dir.filePath("missing.sys"), target, [&](const QString&) { prepared = true; }));
  EXPECT_FALSE(prepared);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}
