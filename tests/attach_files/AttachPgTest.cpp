// Attachments on the server edition (runs when QX_PG_HOST/QX_PG_PORT name a PostgreSQL server;
// skipped otherwise): the file's bytes kept in the row, a missing stored copy written back from
// them and opened, and the row deleted with its copy.
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QUrl>
#include <vector>

#include "common/ErrorTrap.h"
#include "platform/os/Shell.h"
#include "platform/ui/FlexGrid.h"
#include "attach/mdlAttach.h"
#include "attach/mdlAttachOpen.h"
#include "attach/mdlPicture.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/PgFixture.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"

using namespace mdlDraw;

namespace {

// Prepares its state in SetUp, not in a constructor, because the base class decides there whether
// to skip and because ASSERT macros cannot be used in a constructor. The tests share T_PgFJ, which
// is made afresh for each of them, and reach the database through gSys.DB as the program does.
class AttachPgTest : public PgTest {
 protected:
  void SetUp() override {
    PgTest::SetUp();
    // A skip or fatal failure inside the base SetUp ends just that function. Without this check
    // the lines below would go on without a server.
    if (IsSkipped() || HasFatalFailure()) return;
    resetProgramState();
    connectProgramDb();
    gSet.DftPathPhoto = install.root() + QStringLiteral("/Image");
    SetAttachPathMapForTests({});
    imgListViewPic().Clear();
    gAttachKeys().clear();
    // Dropping first clears a table left by a run that ended early. FileLength is a 32-bit integer
    // here, and the test of lengths past 2 GB depends on that for its refusal.
    ASSERT_TRUE(PgFixtureExec(QStringLiteral(
        "DROP TABLE IF EXISTS T_PgFJ; CREATE TABLE T_PgFJ (ID integer PRIMARY KEY, ObjID integer, "
        "FileName varchar(255), FilePath text, FileExt varchar(50), FileLength integer, GroupID integer, "
        "RelPath text, ContB bytea);")));
    Shell::SetLauncherForTests([this](const QString& what, const QStringList&) {
      // toLocalFile returns an empty string for anything but a file URL, so another kind of target
      // would show up as an empty entry.
      opened << QUrl(what).toLocalFile();
      return true;
    });
    lst.setProperty("Tag", QStringLiteral("G"));
  }
  void TearDown() override {
    Shell::SetLauncherForTests({});
    // TearDown runs after a skipped SetUp too, when there may be no connection to drop the table
    // through.
    if (gSys.DB) PgFixtureExec(QStringLiteral("DROP TABLE IF EXISTS T_PgFJ"));
    ResetSysGlobals();
    ResetParmGlobals();
    PgTest::TearDown();
  }
  QString makeFile(const QString& name, const QByteArray& bytes) {
    // Sources are written to the install root, outside the picture folder, so an add has to make a
    // copy of its own.
    const QString path = install.root() + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  // The body as the program reads it (in blocks, whatever its stored form); Null when there is none.
  QVariant body(qint32 id) {
    QByteArray bytes;
    bool isNull = false;
    // A failed read and a Null body both come back as a Null QVariant. A test that needs to know
    // whether the row itself exists has to count rows as well.
    if (!gSys.DB->ReadBody(QStringLiteral("T_PgFJ"), QStringLiteral("ContB"), QStringLiteral("ID"), id,
                           [&](const char* data, qint64 n) {
                             bytes.append(data, n);
                             return true;
                           },
                           &isNull) ||
        isNull)
      return {};
    return bytes;
  }
  // Counts the large objects of the whole database, other tables' included, so a test should
  // compare two readings and not expect a fixed number.
  QString largeObjects() { return PgFixtureScalar(QStringLiteral("SELECT count(*) FROM pg_largeobject_metadata")); }
  qint32 add(const QString& path) {
    return AddPic(path, &lst, *gSys.DB, QStringLiteral("T_PgFJ"), QStringLiteral("ContB"), QStringLiteral("ObjID"), 8,
                  {});
  }

  TempInstall install;
  QListWidget lst;
  QStringList opened;
  std::vector<ErrorRecord> errors;
  // Keeps a reference to errors, so errors must stay declared above it.
  ErrorRecorder recorder_{errors};
  ModalDriver modal;
};

TEST_F(AttachPgTest, BodiesAreKeptInTheRowAndWrittenBackWhenTheCopyIsGone) {
  QByteArray bytes;
  // The pattern repeats every 251 bytes, a prime, so blocks of a power-of-two size that are
  // swapped or repeated do not match. It also contains zero bytes, which would cut short anything
  // treated as a C string.
  for (int i = 0; i < 10000; ++i) bytes += char(i % 251);
  // The name carries a space, an apostrophe and non-ASCII letters, so it tests SQL quoting and
  // path handling together.
  const qint32 id = add(makeFile(QStringLiteral("扫描 件's.pdf"), bytes));
  ASSERT_GT(id, 0) << (errors.empty() ? "" : errors[0].description.toStdString());
  EXPECT_EQ(body(id).toByteArray(), bytes);
  const qint32 empty = add(makeFile(QStringLiteral("empty.txt"), {}));
  ASSERT_GT(empty, 0);
  EXPECT_TRUE(body(empty).isNull()) << "an empty file leaves the body as it is";

  // The stored copy is gone: opening writes it back from the row, once.
  const QString stored = gSet.DftPathPhoto + QStringLiteral("/扫描 件's.pdf");
  ASSERT_TRUE(QFile::remove(stored));
  // Items stand in the order of the adds: 0 is this file and 1 is the empty one used further down.
  lst.item(0)->setSelected(true);
  ListViewViewPic(&lst, *gSys.DB, QStringLiteral("T_PgFJ"));
  EXPECT_EQ(opened, QStringList{stored});
  QFile f(stored);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), bytes);
  f.close();

  // A copy recorded on another machine's drive comes back into the picture folder.
  PgFixtureExec(QStringLiteral("UPDATE T_PgFJ SET FilePath='E:\\scans\\old.pdf' WHERE ID=%1").arg(id));
  // Clears the value kept on the item, so that the row's changed FilePath decides. Of
  // E:\scans\old.pdf just the last part, old.pdf, is used for the copy.
  lst.item(0)->setData(kItemTagRole, QString());
  opened.clear();
  ListViewViewPic(&lst, *gSys.DB, QStringLiteral("T_PgFJ"));
  EXPECT_EQ(opened, QStringList{gSet.DftPathPhoto + QStringLiteral("/old.pdf")});

  // The grid opener writes its copy under the picture folder and the row's folder.
  gParm.FileSaveToDB = 1;
  // The backslash in RelPath separates folders: 2020\A01 becomes 2020/A01 below the picture
  // folder.
  PgFixtureExec(QStringLiteral("UPDATE T_PgFJ SET RelPath='2020\\A01' WHERE ID=%1").arg(id));
  FlexGrid grid;
  grid.SetRows(1);
  grid.SetCols(6);
  const char* keys[] = {"", "ID", "FilePath", "FileName", "FileExt", "RelPath"};
  for (int c = 1; c < 6; ++c) grid.SetColKey(c, QString::fromLatin1(keys[c]));
  // The leading tab leaves column 0 blank, so the values line up with keys from column 1 on.
  grid.AddItem(QStringLiteral("\t%1\tE:\\scans\\old.pdf\t扫描 件's\tpdf\t2020\\A01").arg(id));
  grid.SetRow(1);
  opened.clear();
  OpenFileByGrid(&grid, {}, QStringLiteral("T_PgFJ"));
  // The grid opener names its copy from FileName and FileExt, not from FilePath, which is why this
  // is not old.pdf.
  const QString local = gSet.DftPathPhoto + QStringLiteral("/2020/A01/扫描 件's.pdf");
  EXPECT_EQ(opened, QStringList{local});
  EXPECT_EQ(QFileInfo(local).size(), bytes.size());

  // A row without a body whose copy is gone: said so, nothing opened.
  ASSERT_TRUE(QFile::remove(gSet.DftPathPhoto + QStringLiteral("/empty.txt")));
  lst.clearSelection();
  lst.item(1)->setSelected(true);
  opened.clear();
  modal.answer(QStringLiteral("无法打开附件：数据库中没有保存该附件的内容"), vbOK, ModalDriver::Contains);
  ListViewViewPic(&lst, *gSys.DB, QStringLiteral("T_PgFJ"));
  EXPECT_TRUE(opened.isEmpty());

  modal.answer(QStringLiteral("确实要删除选定的图片信息？"), vbYes);
  lst.clearSelection();
  lst.item(0)->setSelected(true);
  // Read immediately before the delete, so that the difference of one belongs to this row's body.
  const QString objectsBefore = largeObjects();
  ListViewDelPic(&lst, *gSys.DB, QStringLiteral("T_PgFJ"));
  EXPECT_TRUE(body(id).isNull());
  // Needed beside the check above, because body() gives Null for a row that merely has no content
  // as well.
  EXPECT_EQ(PgFixtureScalar(QStringLiteral("SELECT count(*) FROM T_PgFJ WHERE ID=%1").arg(id)), "0");
  EXPECT_EQ(largeObjects().toInt(), objectsBefore.toInt() - 1) << "the body's large object goes with its row";
}

TEST_F(AttachPgTest, BodiesLiveOutsideTheRowAndOldRowsStillOpen) {
  // The length is odd, so no even block size divides it and the last block is a partial one. The
  // factor 7 shares no divisor with 253, so the pattern runs through 253 different values before
  // it repeats.
  QByteArray bytes(3 * 1024 * 1024 + 17, Qt::Uninitialized);
  for (int i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 7) % 253);
  const qint32 id = add(makeFile(QStringLiteral("big.bin"), bytes));
  ASSERT_GT(id, 0);
  EXPECT_EQ(body(id).toByteArray(), bytes);
  // octet_length measures what the column itself holds: fewer than 40 bytes for a body of 3145745.
  EXPECT_LT(PgFixtureScalar(QStringLiteral("SELECT octet_length(ContB) FROM T_PgFJ WHERE ID=%1").arg(id)).toInt(), 40)
      << "the row holds only a reference to its large object";

  // A row written before bodies moved out keeps its bytes in the row; it is read in blocks too.
  QByteArray old(2 * 1024 * 1024 + 5, 'o');
  old[0] = '\0';  // even a value that starts like a reference, but is longer than one
  old.replace(1, 5, "qxlo:");
  // Goes round the program's own add, which would move the body out of the row. Hex 6f is the
  // letter o, repeated 2097157 times to match old.
  ASSERT_TRUE(PgFixtureExec(QStringLiteral("INSERT INTO T_PgFJ (ID, ObjID, FileName, FilePath, FileExt, ContB) "
                                           "VALUES (900, 8, 'old', '%1/old.bin', 'bin', "
                                           "decode(repeat('6f', %2), 'hex'))")
                                .arg(gSet.DftPathPhoto)
                                .arg(old.size())));
  // Without a FOR part, overlay replaces as many bytes as it is given, here six: a zero byte and
  // "qxlo:". The length stays the same and the value equals old.
  ASSERT_TRUE(PgFixtureExec(QStringLiteral("UPDATE T_PgFJ SET ContB = overlay(ContB placing '\\x0071786c6f3a'::bytea "
                                           "from 1) WHERE ID=900")));
  EXPECT_EQ(body(900).toByteArray(), old);
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select ID, FileName, FilePath, FileExt, RelPath From T_PgFJ Where ID=900"));
  // The opener works on the recordset's current row, so there has to be one.
  ASSERT_TRUE(rs && !rs->Eof());
  gParm.FileSaveToDB = 1;
  OpenFileByRs(rs, QStringLiteral("T_PgFJ"));
  // The insert left RelPath Null, so the copy goes straight into the picture folder, named from
  // FileName and FileExt.
  const QString written = gSet.DftPathPhoto + QStringLiteral("/old.bin");
  EXPECT_EQ(opened, QStringList{written});
  QFile f(written);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), old);
}

// The length of a file past 2 GB is kept exactly where the column can hold it, and refused
// with the reason where it cannot (a column made before lengths grew past 32 bits).
TEST_F(AttachPgTest, LengthsPastTwoGigabytesAreExactOrRefused) {
  // The same columns as far as the add needs them, but with FileLength as bigint, to set against
  // the 32-bit column of T_PgFJ.
  ASSERT_TRUE(PgFixtureExec(QStringLiteral(
      "DROP TABLE IF EXISTS T_PgFJBig; CREATE TABLE T_PgFJBig (ID integer PRIMARY KEY, ObjID integer, "
      "FileName varchar(255), FilePath text, FileExt varchar(50), FileLength bigint, ContB bytea);")));
  // 3221225473, above the 32-bit limit of 2147483647. The LL suffix makes the shift itself 64 bits
  // wide. The length is handed over as a number, so no file of that size is needed.
  const qint64 length = (3LL << 30) + 1;
  CaughtError err;
  EXPECT_TRUE(TryRun([&] { AddAttachRow(*gSys.DB, QStringLiteral("T_PgFJBig"), {1, "a", "/x/a.bin", "bin", length}); },
                     &err))
      << err.description.toStdString();
  EXPECT_EQ(PgFixtureScalar(QStringLiteral("SELECT FileLength FROM T_PgFJBig WHERE ID=1")), QString::number(length));
  // TryRun returns false when the work raises an error and puts the reason in err. The count below
  // then shows that no row with a wrong length was left.
  EXPECT_FALSE(TryRun([&] { AddAttachRow(*gSys.DB, QStringLiteral("T_PgFJ"), {1, "a", "/x/a.bin", "bin", length}); },
                      &err));
  EXPECT_FALSE(err.description.isEmpty());
  EXPECT_EQ(PgFixtureScalar(QStringLiteral("SELECT count(*) FROM T_PgFJ")), "0");
  // TearDown drops T_PgFJ alone, so a test removes its additional tables itself.
  PgFixtureExec(QStringLiteral("DROP TABLE IF EXISTS T_PgFJBig"));
}

// A copy that another table or a record's default picture still names outlives this row.
TEST_F(AttachPgTest, ACopyNamedByAnotherTableOrADefaultPictureStays) {
  ASSERT_TRUE(PgFixtureExec(QStringLiteral(
      "DROP TABLE IF EXISTS T_PgFJ2; DROP TABLE IF EXISTS T_PgOwner; "
      "CREATE TABLE T_PgFJ2 (ID integer PRIMARY KEY, ObjID integer, FileName varchar(255), FilePath text, "
      "FileExt varchar(50), FileLength integer, GroupID integer, RelPath text, ContB bytea); "
      "CREATE TABLE T_PgOwner (ID integer PRIMARY KEY, ImgUrl varchar(255));")));
  // SetUp sets this path without creating the folder, and opening a QFile for writing does not
  // create missing folders.
  QDir().mkpath(gSet.DftPathPhoto);
  QFile in(gSet.DftPathPhoto + QStringLiteral("/shared.jpg"));
  ASSERT_TRUE(in.open(QIODevice::WriteOnly));
  in.write("JPEG");
  in.close();
  const QString copy = in.fileName();
  // The file already lies in the picture folder and is recorded in place, so all three tables end
  // up naming one and the same file.
  const qint32 first = add(copy);
  ASSERT_GT(first, 0);
  ASSERT_TRUE(PgFixtureExec(QStringLiteral("INSERT INTO T_PgFJ2 (ID, ObjID, FileName, FilePath) VALUES (1, 8, 'shared', '%1'); "
                                           "INSERT INTO T_PgOwner VALUES (8, '%1')")
                                .arg(copy)));
  // Each call uses a list of its own with one selected item, so nothing selected earlier is
  // deleted along with it. The item's key carries the row ID.
  const auto del = [&](const QString& table, qint32 id) {
    QListWidget list;
    AddListItem(&list, MakeItemKey(id, QStringLiteral("G")), QStringLiteral("shared"), copy)->setSelected(true);
    modal.answer(QStringLiteral("确实要删除选定的图片信息？"), vbYes);
    ListViewDelPic(&list, *gSys.DB, table);
  };
  del(QStringLiteral("T_PgFJ"), first);
  EXPECT_TRUE(QFile::exists(copy)) << "T_PgFJ2 and the owner's ImgUrl still name it";
  del(QStringLiteral("T_PgFJ2"), 1);
  EXPECT_TRUE(QFile::exists(copy)) << "the owner's ImgUrl still names it";
  // Clearing ImgUrl does not remove the file by itself; the check comes with a delete. Both
  // attachment rows are gone by now, so a new row 2 is needed to delete as the last one naming the
  // copy.
  ASSERT_TRUE(PgFixtureExec(QStringLiteral("UPDATE T_PgOwner SET ImgUrl = NULL; "
                                           "INSERT INTO T_PgFJ2 (ID, ObjID, FileName, FilePath) VALUES (2, 8, 's', '%1')")
                                .arg(copy)));
  del(QStringLiteral("T_PgFJ2"), 2);
  EXPECT_FALSE(QFile::exists(copy)) << "named by no row any more";
  PgFixtureExec(QStringLiteral("DROP TABLE IF EXISTS T_PgFJ2; DROP TABLE IF EXISTS T_PgOwner"));
}

}  // namespace
