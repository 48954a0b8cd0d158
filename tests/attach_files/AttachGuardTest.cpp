// Attachments on a data file where they can go wrong: names and paths that would lead out of the
// picture folder, copies still named elsewhere, failures of an add, bodies kept in the rows (the
// server's way, forced onto the data file) and files larger than 2 GB.
#include <QDir>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "attach_files/AttachFixture.h"
#include "platform/ui/FlexGrid.h"

using namespace mdlDraw;

namespace {

// Peak resident memory since the last reset, in bytes (Linux: VmHWM, reset through clear_refs).
struct PeakMemory {
  PeakMemory() {
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (reset.open(QIODevice::WriteOnly)) reset.write("5");
    base = read(QByteArrayLiteral("VmRSS:"));
  }
  static qint64 read(const QByteArray& key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
      if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
  }
  qint64 growth() const { return read(QByteArrayLiteral("VmHWM:")) - base; }
  qint64 base = 0;
};
constexpr qint64 kMaxGrowth = 64LL * 1024 * 1024;

// A sparse file of the given length with marks at both ends.
QString sparseFile(const QString& path, qint64 length) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || !f.resize(length)) return {};
  f.write("head");
  f.seek(length - 4);
  f.write("tail");
  return path;
}

class AttachGuardTest : public AttachTest {
 protected:
  AttachGuardTest() { makeTable(QStringLiteral("T_FJ")); }
  QListWidgetItem* select(qint32 id, const QString& path = {}) {
    lst.clear();
    QListWidgetItem* item = AddListItem(&lst, MakeItemKey(id, QStringLiteral("P")), QStringLiteral("x"), path);
    item->setSelected(true);
    return item;
  }
  QByteArray bodyOf(qint32 id, const QString& table = QStringLiteral("T_FJ")) {
    QByteArray bytes;
    bool isNull = false;
    EXPECT_TRUE(db->ReadBody(table, QStringLiteral("ContB"), QStringLiteral("ID"), id,
                             [&](const char* data, qint64 n) {
                               bytes.append(data, n);
                               return true;
                             },
                             &isNull))
        << db->LastError().toStdString();
    return bytes;
  }
  struct Measured {
    qint32 id = 0;
    qint64 addGrowth = 0, openGrowth = 0;
  };
  static qint64 peakGrowth(const std::function<void()>& work) {
    PeakMemory peak;
    work();
    return peak.growth();
  }
  // Adds the file and opens it (its stored copy removed first when dropCopy, so that opening
  // writes it out of the row), with the growth of resident memory each step caused.
  Measured addAndOpen(const QString& path, bool dropCopy) {
    Measured m;
    m.addGrowth = peakGrowth([&] { m.id = add(path); });
    if (m.id <= 0) return m;
    if (dropCopy) EXPECT_TRUE(QFile::remove(gSet.DftPathPhoto + QLatin1Char('/') + FileNameOf(path)));
    select(m.id);
    opened.clear();
    m.openGrowth = peakGrowth([&] { ListViewViewPic(&lst, *db, QStringLiteral("T_FJ")); });
    return m;
  }
  // Files directly in the install root, outside the picture folder.
  QStringList outside() const {
    return QDir(install.root()).entryList({QStringLiteral("*escaped*")}, QDir::Files | QDir::Hidden);
  }
};

TEST_F(AttachGuardTest, EveryFailedAddIsToldAndNothingStays) {
  testdb::Exec(*db, QStringLiteral("Create Table T_FJShort (ID INT PRIMARY KEY, ObjID INT, FileName VARCHAR(255), "
                                   "FilePath VARCHAR(40), FileExt VARCHAR(50), FileLength INT, ContB BLOB)"));
  struct Case {
    QString file, table, message;
  };
  const Case cases[] = {
      {QStringLiteral("a..b.pdf"), QStringLiteral("T_FJ"), kBadNameMsg + QStringLiteral("a..b.pdf")},
      // The data file would take the path; the other engine would not.
      {QStringLiteral("a_rather_long_scan_name.pdf"), QStringLiteral("T_FJShort"), QStringLiteral("个字的限制")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    modal.answer(c.message, vbOK, ModalDriver::Contains);
    EXPECT_EQ(add(makeFile(c.file, "PDF"), c.table), -1);
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From ") + c.table), 0);
    EXPECT_TRUE(storeFiles().isEmpty());
  }
}

TEST_F(AttachGuardTest, AnAddAskedForWhileAnotherRunsIsRefusedWithAMessage) {
  const QString big = sparseFile(src + QStringLiteral("/big.bin"), 16 * 1024 * 1024);
  const QString small = makeFile(QStringLiteral("small.txt"), "s");
  qint32 second = 0;
  QTimer::singleShot(0, [&] { second = add(small); });
  modal.answer(QStringLiteral("另一个附件正在增加，请等它完成后再增加：\r") + small, vbOK);
  EXPECT_GT(add(big), 0);
  EXPECT_EQ(second, -1);
  EXPECT_EQ(count("Select Count(*) From T_FJ"), 1);
  EXPECT_GT(add(small), 0) << "once the first is in, the next add works";
}

TEST_F(AttachGuardTest, RenameRefusesNamesThatWouldLeaveTheFolder) {
  const qint32 id = add(makeFile(QStringLiteral("scan.pdf"), "PDF"));
  ASSERT_GT(id, 0);
  for (const QString& name : {QStringLiteral("../../.config/autostart/x"), QStringLiteral("a/b"),
                              QStringLiteral("a\\b"), QStringLiteral("..")}) {
    SCOPED_TRACE(name.toStdString());
    lst.item(0)->setSelected(true);
    modal.answerInput(QStringLiteral("请输入图片名称"), name);
    modal.answer(kBadNameMsg + name, vbOK);
    ListViewReNamePic(&lst, *db, QStringLiteral("T_FJ"));
    EXPECT_EQ(testdb::Scalar(*db, QStringLiteral("Select FileName From T_FJ")).toString(), QStringLiteral("scan"));
    EXPECT_EQ(lst.item(0)->text(), QStringLiteral("scan"));
  }
  modal.answerInput(QStringLiteral("请输入图片名称"), QStringLiteral("扫描 v2.final"));
  ListViewReNamePic(&lst, *db, QStringLiteral("T_FJ"));
  EXPECT_EQ(testdb::Scalar(*db, QStringLiteral("Select FileName From T_FJ")).toString(), QStringLiteral("扫描 v2.final"));
}

// Bodies kept in the rows, as on the server, here through the data file's incremental blob I/O.
TEST_F(AttachGuardTest, BodiesWrittenOutOfRowsStayInsideThePictureFolder) {
  db->DBType = 1;
  gParm.FileSaveToDB = 1;
  QByteArray bytes(3 * 1024 * 1024 + 3, Qt::Uninitialized);
  for (int i = 0; i < bytes.size(); ++i) bytes[i] = char(i % 249);
  const qint32 id = add(makeFile(QStringLiteral("doc.desktop"), bytes));
  ASSERT_GT(id, 0);
  EXPECT_EQ(bodyOf(id), bytes);
  const QString stored = gSet.DftPathPhoto + QStringLiteral("/doc.desktop");
  ASSERT_TRUE(QFile::remove(stored));

  // A row's texts that climb out: refused, nothing written or opened outside.
  struct Case {
    QString fileName, relPath;
  };
  for (const Case& c : {Case{QStringLiteral("../escaped"), {}}, Case{QStringLiteral("escaped"), QStringLiteral("..\\..")},
                        Case{QStringLiteral("escaped"), QStringLiteral("a/../../..")}}) {
    SCOPED_TRACE((c.fileName + QLatin1Char('|') + c.relPath).toStdString());
    testdb::Exec(*db, QStringLiteral("Update T_FJ Set FileName=%1, RelPath=%2, FilePath='gone.desktop'")
                          .arg(SqlStr(c.fileName), SqlStr(c.relPath)));
    RecordsetPtr rs = db->OpenRs(QStringLiteral("Select ID, FileName, FilePath, FileExt, RelPath From T_FJ"));
    opened.clear();
    modal.answer(QStringLiteral("附件路径超出了它的文件夹"), vbOK, ModalDriver::Contains);
    OpenFileByRs(rs, QStringLiteral("T_FJ"));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(outside().isEmpty());
  }

  // A stored path that climbs out of the store is written inside it under its own name.
  testdb::Exec(*db, QStringLiteral("Update T_FJ Set FilePath=%1")
                        .arg(SqlStr(gSet.DftPathPhoto + QStringLiteral("/../lv_escaped.desktop"))));
  select(id);
  opened.clear();
  ListViewViewPic(&lst, *db, QStringLiteral("T_FJ"));
  EXPECT_EQ(opened, QStringList{gSet.DftPathPhoto + QStringLiteral("/lv_escaped.desktop")});
  EXPECT_EQ(readAll(gSet.DftPathPhoto + QStringLiteral("/lv_escaped.desktop")), bytes);
  EXPECT_TRUE(outside().isEmpty());

  // A link inside the store that leads out of it is no way out either.
  QDir().mkpath(install.root() + QStringLiteral("/elsewhere"));
  ASSERT_TRUE(QFile::link(install.root() + QStringLiteral("/elsewhere"), gSet.DftPathPhoto + QStringLiteral("/link")));
  testdb::Exec(*db, QStringLiteral("Update T_FJ Set FileName='escaped', RelPath='link', FilePath='gone.desktop'"));
  RecordsetPtr rs = db->OpenRs(QStringLiteral("Select ID, FileName, FilePath, FileExt, RelPath From T_FJ"));
  modal.answer(QStringLiteral("附件路径超出了它的文件夹"), vbOK, ModalDriver::Contains);
  opened.clear();
  OpenFileByRs(rs, QStringLiteral("T_FJ"));
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_TRUE(QDir(install.root() + QStringLiteral("/elsewhere")).isEmpty());
}

TEST_F(AttachGuardTest, ACopyNamedByAnotherTableOrADefaultPictureStays) {
  makeTable(QStringLiteral("T_FJ2"));
  testdb::Exec(*db, QStringLiteral("Create Table T_Owner (ID INT PRIMARY KEY, ImgUrl VARCHAR(255))"));
  // A file already in the picture folder is recorded where it lies, by each table it is added to.
  const QString copy = gSet.DftPathPhoto + QStringLiteral("/shared.jpg");
  {
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("JPEG");
  }
  const qint32 a = add(copy);
  const qint32 b = add(copy, QStringLiteral("T_FJ2"));
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  select(a, copy);
  SetDftPic(&lst, *db, QStringLiteral("T_FJ"), 5, QStringLiteral("T_Owner"));
  testdb::Exec(*db, QStringLiteral("Insert Into T_Owner Values (5, %1)").arg(SqlStr(copy)));
  const auto del = [&](const QString& table, qint32 id) {
    select(id, copy);
    modal.answer(QStringLiteral("确实要删除选定的图片信息？"), vbYes);
    ListViewDelPic(&lst, *db, table);
  };
  del(QStringLiteral("T_FJ"), a);
  EXPECT_TRUE(QFile::exists(copy)) << "T_FJ2 and the owner's ImgUrl still name it";
  del(QStringLiteral("T_FJ2"), b);
  EXPECT_EQ(count("Select Count(*) From T_FJ2"), 0);
  EXPECT_TRUE(QFile::exists(copy)) << "the owner's ImgUrl still names it";
  testdb::Exec(*db, QStringLiteral("Update T_Owner Set ImgUrl=Null"));
  testdb::Exec(*db, QStringLiteral("Insert Into T_FJ2 (ID, ObjID, FileName, FilePath) Values (9, 5, 's', %1)").arg(SqlStr(copy)));
  del(QStringLiteral("T_FJ2"), 9);
  EXPECT_FALSE(QFile::exists(copy)) << "named by no row any more";
}

// Files past 2 GB: stored in blocks with their exact length, memory staying flat.
TEST_F(AttachGuardTest, AFileLargerThanTwoGigabytesIsStoredAndOpenedInBlocks) {
  const qint64 length = (2LL << 30) + 12345;
  const QString source = sparseFile(src + QStringLiteral("/huge.bin"), length);
  ASSERT_FALSE(source.isEmpty());
  const QString stored = gSet.DftPathPhoto + QStringLiteral("/huge.bin");
  Measured m = addAndOpen(source, false);
  ASSERT_GT(m.id, 0);
  EXPECT_EQ(testdb::Scalar(*db, QStringLiteral("Select FileLength From T_FJ Where ID=%1").arg(m.id)).toLongLong(), length);
  EXPECT_EQ(QFileInfo(stored).size(), length);
  EXPECT_EQ(opened, QStringList{stored});
  QFile::remove(stored);
  std::printf("[ memory ] 2 GB+ file, stand-alone: add grew resident memory by %lld KB, open by %lld KB\n",
              m.addGrowth / 1024, m.openGrowth / 1024);
  EXPECT_LE(m.addGrowth, kMaxGrowth);
  EXPECT_LE(m.openGrowth, kMaxGrowth);

  // The same file cannot be a body in a data file's row (one value holds at most 1 GB there):
  // refused with a message, nothing left behind.
  db->DBType = 1;
  modal.answer(QStringLiteral("超过了数据文件中一个内容最多"), vbOK, ModalDriver::Contains);
  EXPECT_EQ(add(source), -1);
  EXPECT_EQ(count("Select Count(*) From T_FJ"), 1);
  EXPECT_FALSE(QFile::exists(stored));
  QFile::remove(source);

  // A body of several hundred MB goes into the row and back out a block at a time.
  const qint64 bodyLength = 600LL * 1024 * 1024 + 7;
  const QString bodyCopy = gSet.DftPathPhoto + QStringLiteral("/body.bin");
  m = addAndOpen(sparseFile(src + QStringLiteral("/body.bin"), bodyLength), true);
  ASSERT_GT(m.id, 0);
  EXPECT_EQ(opened, QStringList{bodyCopy});
  EXPECT_EQ(QFileInfo(bodyCopy).size(), bodyLength);
  QFile out(bodyCopy);
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  EXPECT_EQ(out.read(4), "head");
  out.seek(bodyLength - 4);
  EXPECT_EQ(out.read(4), "tail");
  std::printf("[ memory ] 600 MB body in the row: add grew resident memory by %lld KB, open by %lld KB\n",
              m.addGrowth / 1024, m.openGrowth / 1024);
  EXPECT_LE(m.addGrowth, kMaxGrowth);
  EXPECT_LE(m.openGrowth, kMaxGrowth);
}

}  // namespace
