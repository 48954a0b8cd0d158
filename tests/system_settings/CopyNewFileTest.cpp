// Copying a shipped template into place.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/files/WorkbookWriter.h"
#include "support/FileSizeLimit.h"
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

// A copy the disk cannot take says the failing write's own reason (here the file size limit a
// full disk is played with, in a child so that the limit binds no other test), not the
// "Input/output error" a short copy used to give, and leaves no file under the name.
TEST(CopyNewFile, ACopyTheDiskCannotTakeSaysTheWritesOwnReason) {
  QTemporaryDir dir;
  const QString templ = dir.filePath("tmpqx.sys");
  const QString target = dir.filePath("Data.sys");
  copyNewFileWrite(templ, QByteArray(256 * 1024, 'd'));
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(out[0]);
    FileSizeLimit full(64 * 1024);
    QString error = QStringLiteral("the limit was not set");
    if (full.Active()) mdlFile::CopyNewFile(templ, target, [](const QString&) { return true; }, &error);
    const QByteArray bytes = error.toUtf8();
    if (::write(out[1], bytes.constData(), size_t(bytes.size())) < 0) _exit(2);
    _exit(0);
  }
  ::close(out[1]);
  QByteArray said;
  char block[512];
  for (ssize_t n; (n = ::read(out[0], block, sizeof block)) > 0;) said.append(block, int(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const QString error = QString::fromUtf8(said);
  EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << error.toStdString();
  EXPECT_FALSE(error.contains(QString::fromLocal8Bit(std::strerror(EIO)))) << error.toStdString();
  EXPECT_TRUE(error.contains(target)) << error.toStdString();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"tmpqx.sys"});
}

// On a file system with neither the non-replacing rename nor hard links, the data file is
// still made while its name is free, and a file that has the name is still never replaced.
TEST(CopyNewFile, AFileSystemWithoutNoReplaceRenameOrLinksStillGetsTheFile) {
  struct Case {
    const char* name;
    int renameError, linkError;  // 0: the call works
  };
  const Case cases[] = {
      {"neither call", EINVAL, EPERM},
      {"neither call, said otherwise", ENOSYS, EOPNOTSUPP},
      {"links only", EINVAL, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString templ = dir.filePath("tmpqx.sys");
    const QString target = dir.filePath("Data.sys");
    copyNewFileWrite(templ, "shipped");
    const auto unsupported = [](int code) {
      return [code](const char* from, const char* to) { return code == 0 ? ::link(from, to) : (errno = code, -1); };
    };
    const qxfiles::NewFilePlacers before =
        qxfiles::SetNewFilePlacersForTests({unsupported(c.renameError), unsupported(c.linkError)});
    QString error;
    EXPECT_TRUE(mdlFile::CopyNewFile(templ, target, [](const QString&) { return true; }, &error));
    EXPECT_EQ(error, QString());
    EXPECT_EQ(copyNewFileRead(target), "shipped");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"Data.sys", "tmpqx.sys"}));
    // Another process made the file meanwhile: it stays.
    QFile::remove(target);
    EXPECT_TRUE(mdlFile::CopyNewFile(templ, target, [&](const QString&) {
      copyNewFileWrite(target, "the user's");
      return true;
    }, &error));
    EXPECT_EQ(copyNewFileRead(target), "the user's");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"Data.sys", "tmpqx.sys"}));
    qxfiles::SetNewFilePlacersForTests(before);
  }
}
