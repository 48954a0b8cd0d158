// The temporary file an export writes beside its target: a process killed while exporting
// leaves it, and the next export into the folder removes it once that process is gone, never
// while the process that made it is still writing.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

#include "platform/files/WorkbookWriter.h"
#include "support/ChildTest.h"

using namespace qxfiles;

namespace {

QStringList TftHidden(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression(QStringLiteral("^\\.")));
}

bool TftExport(const QString& target) {
  auto w = NewSheetWriter(SheetFileKind::Xlsx);
  return w->Open(target) && w->WriteRow({QStringLiteral("编号"), 1.0}) && w->Commit();
}

}  // namespace

// The child: an .xlsx export that is never finished; it says so and waits to be killed.
TEST(TempFilesChild, DISABLED_ExportsUntilKilled) {
  const QString target = qEnvironmentVariable("QX_TEST_EXPORT");
  ASSERT_FALSE(target.isEmpty());
  auto w = NewSheetWriter(SheetFileKind::Xlsx);
  ASSERT_TRUE(w->Open(target)) << w->LastError().toStdString();
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(w->WriteRow({QStringLiteral("第%1行").arg(i), double(i)}));
  std::printf("exporting\n");
  std::fflush(stdout);
  QThread::sleep(120);
}

TEST(TempFiles, AKilledExportsLeftoverGoesWithTheNextExportOnlyOnceItsProcessIsGone) {
  QTemporaryDir dir;
  const QString big = dir.filePath(QStringLiteral("全员.xlsx"));
  auto child = StartChildTest(QStringLiteral("TempFilesChild.DISABLED_ExportsUntilKilled"),
                              [&] {
                                QProcessEnvironment env;
                                env.insert(QStringLiteral("QX_TEST_EXPORT"), big);
                                return env;
                              }());
  QByteArray said;
  while (!said.contains("exporting") && child->state() == QProcess::Running && child->waitForReadyRead(30000))
    said += child->readAll();
  ASSERT_TRUE(said.contains("exporting")) << said.toStdString();
  const QStringList writing = TftHidden(dir.path());
  ASSERT_EQ(writing.size(), 1) << writing.join(u' ').toStdString();

  // Another host's leftover is not ours to judge.
  const QString foreign = dir.filePath(QStringLiteral(".别处.xlsx~qxpart-00000000-1-abcdef"));
  QFile f(foreign);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();

  // While the child runs, its file stays.
  const QString small = dir.filePath(QStringLiteral("部门.xlsx"));
  ASSERT_TRUE(TftExport(small));
  EXPECT_TRUE(QFileInfo::exists(dir.filePath(writing[0])));

  child->kill();  // SIGKILL
  ASSERT_TRUE(child->waitForFinished(30000));
  EXPECT_TRUE(QFileInfo::exists(dir.filePath(writing[0])));
  EXPECT_FALSE(QFileInfo::exists(big));

  ASSERT_TRUE(TftExport(small));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(writing[0])));
  EXPECT_TRUE(QFileInfo::exists(foreign));
  EXPECT_EQ(TftHidden(dir.path()), QStringList{QFileInfo(foreign).fileName()});
  EXPECT_TRUE(QFileInfo::exists(small));
}
