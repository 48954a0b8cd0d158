// The FTP store of the web attachment mode against a loopback server: a file and its row arrive
// together or not at all, taken names are never overwritten, and the attachment page adds and
// deletes through the installed store.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "attach/dlgFtpUpLoadStore.h"
#include "attach/mdlAttach.h"
#include "attach/mdlAttachFtp.h"
#include "records/mdlAttachPage.h"
#include "attach/mdlAttachWeb.h"
#include "attach_ftp/FtpServer.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"

using namespace ftptest;
using namespace mdlDraw;

namespace {

class FtpStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QX_REQUIRE_FTP_SERVER();
    ResetSysGlobals();
    ResetSysSettings();
    ResetParmGlobals();
    testdb::OpenDataDb(install);
    db = gSys.DB.get();
    testdb::Exec(*db, "Create Table T_FtpFJ (ID INT PRIMARY KEY, ObjID INT, FileName VARCHAR(255), FilePath TEXT, "
                      "FileExt VARCHAR(50), FileLength INT, FileDate DATETIME, Cont VARCHAR(100), NoteF VARCHAR(255))");
    pointAt(Env("QX_FTP_PORT").toInt());
  }
  void TearDown() override {
    SetFtpStore(nullptr);
    ResetParmGlobals();
    ResetSysSettings();
    ResetSysGlobals();
  }
  static void pointAt(int port) {
    gParm.ServerFTP = Env("QX_FTP_HOST") + QLatin1Char(':') + QString::number(port);
    gParm.FtpUser = Env("QX_FTP_USER");
    gParm.FtpPwd = Env("QX_FTP_PWD");
  }
  QString localFile(const QString& name, const QByteArray& bytes) {
    const QString path = tmp.path() + QLatin1Char('/') + name;
    EXPECT_TRUE(WriteAll(path, bytes));
    return path;
  }
  QStringList rows() { return testdb::Rows(*db, "Select ObjID, FilePath, FileName, FileExt, FileLength, Cont From T_FtpFJ Order By ID"); }
  static QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }

  TempInstall install;
  DataLink* db = nullptr;
  QTemporaryDir tmp;
  ModalDriver modal;
};

TEST_F(FtpStoreTest, FileAndRowArriveTogetherAndTakenNamesAreKept) {
  Scratch dir(QStringLiteral("s15"));
  FtpAttachStore store;
  const QString folder = dir.remote(QStringLiteral("学历职称"));
  const QString scan = localFile(QStringLiteral("毕业证.jpg"), Bytes(9000, 1));
  QString error;
  // The folders are made on the way; a second file of the same name gets a number.
  const qint32 first = store.StoreFile(*db, "T_FtpFJ", "ObjID", 15, folder, scan, QStringLiteral("学历学位"), &error);
  ASSERT_GT(first, 0) << error.toStdString();
  WriteAll(scan, Bytes(7000, 2));
  const qint32 second = store.StoreFile(*db, "T_FtpFJ", "ObjID", 15, folder, scan, QStringLiteral("学历学位"), &error);
  ASSERT_GT(second, first) << error.toStdString();
  EXPECT_EQ(rows(), (QStringList{"15|s15/学历职称|毕业证|jpg|9000|学历学位", "15|s15/学历职称|毕业证_1|jpg|7000|学历学位"}));
  EXPECT_EQ(filesIn(dir.local(QStringLiteral("学历职称"))), (QStringList{"毕业证.jpg", "毕业证_1.jpg"}));
  EXPECT_EQ(ReadAll(dir.local(QStringLiteral("学历职称/毕业证.jpg"))), Bytes(9000, 1));
  EXPECT_EQ(ReadAll(dir.local(QStringLiteral("学历职称/毕业证_1.jpg"))), Bytes(7000, 2));

  const struct {
    QString path;
    const char* message;
  } refused[] = {{localFile("empty.pdf", {}), "文件长度为0，非法文件！"},
                 {tmp.path() + "/none.pdf", "文件不存在，请重新选择！"},
                 {QString(), "请选择要增加的材料文件！"}};
  for (const auto& r : refused) {
    EXPECT_EQ(store.StoreFile(*db, "T_FtpFJ", "ObjID", 15, folder, r.path, {}, &error), 0);
    EXPECT_EQ(error, QString::fromUtf8(r.message));
  }
  EXPECT_EQ(rows().size(), 2);
}

TEST_F(FtpStoreTest, AFailureMidwayLeavesNoRowAndNoFileAndARetryWorks) {
  Scratch dir(QStringLiteral("midway"));
  const QString scan = localFile("big.pdf", Bytes(3 << 20, 3));
  QString error;
  {
    SecondServer server;
    pointAt(server.Port());
    FtpAttachStore store;
    QObject::connect(&store.Client(), &clsFTP::FileTransferProgress, [&](double, double) { server.Kill(); });
    EXPECT_EQ(store.StoreFile(*db, "T_FtpFJ", "ObjID", 7, dir.remote(), scan, {}, &error), 0);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.local("big.pdf"))) << "only a temporary name may be left behind";
  }
  // The same store reaches the server again once it answers.
  pointAt(Env("QX_FTP_PORT").toInt());
  FtpAttachStore store;
  ASSERT_GT(store.StoreFile(*db, "T_FtpFJ", "ObjID", 7, dir.remote(), scan, {}, &error), 0) << error.toStdString();
  EXPECT_EQ(ReadAll(dir.local("big.pdf")), Bytes(3 << 20, 3));

  // A row that cannot be written takes its file off the server again.
  testdb::Exec(*db, "Create Table T_NoCont (ID INT PRIMARY KEY, ObjID INT, FileName VARCHAR(255), FilePath TEXT, "
                    "FileExt VARCHAR(50), FileLength INT, FileDate DATETIME, Cont VARCHAR(100), Must INT NOT NULL)");
  const QString other = localFile("other.pdf", Bytes(5000, 4));
  EXPECT_EQ(store.StoreFile(*db, "T_NoCont", "ObjID", 7, dir.remote(), other, QStringLiteral("x"), &error), 0);
  EXPECT_TRUE(error.startsWith(QStringLiteral("上传错误:AddFtpFile:"))) << error.toStdString();
  // The server died before the cut-off upload's temporary file could be removed; nothing
  // points at it.
  EXPECT_EQ(filesIn(dir.local()).filter(QRegularExpression("^(?!\\.qxup)")), QStringList{"big.pdf"});
}

TEST_F(FtpStoreTest, AttachmentPageAddsAndDeletesThroughTheStore) {
  Scratch dir(QStringLiteral("21"));
  InstallFtpStore();
  ASSERT_NE(FtpStore(), nullptr);
  FlexGrid grid;
  grid.SetRows(1);
  grid.SetCols(5);
  const char* keys[] = {"", "ID", "FilePath", "FileName", "FileExt"};
  for (int c = 1; c < 5; ++c) grid.SetColKey(c, QString::fromLatin1(keys[c]));

  // A record folder that climbs is refused before anything is chosen or sent.
  modal.answer(mdlDraw::kBadNameMsg + QStringLiteral("../../x"), vbOK);
  EXPECT_FALSE(FtpAddFile(&grid, *db, "T_FtpFJ", QStringLiteral("合同"), "ObjID", 21, QStringLiteral("../../x")));
  // An upload cut off long ago left its part file: the next upload there clears it.
  QDir().mkpath(dir.local(QStringLiteral("合同")));
  const QString cut = dir.local(QStringLiteral("合同/.qxupcut.part"));
  {
    QFile f(cut);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CUT");
    ASSERT_TRUE(f.flush());  // a write flushed later would date the file anew
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-2 * material::kStalePartSeconds),
                              QFileDevice::FileModificationTime));
  }

  const QString a = localFile(QStringLiteral("合同 一.pdf"), Bytes(4096, 5));
  const QString b = localFile("photo.png", Bytes(12345, 6));
  modal.answerFiles(QString(), {a, b});
  modal.answer(QStringLiteral("已经成功上传并保存到数据库中！"), vbOK);
  EXPECT_FALSE(FtpAddFile(&grid, *db, "T_FtpFJ", QStringLiteral("合同"), "ObjID", 21, QStringLiteral("合同")));
  EXPECT_EQ(rows(), (QStringList{"21|21/合同|合同 一|pdf|4096|合同", "21|21/合同|photo|png|12345|合同"}));
  ASSERT_EQ(grid.Rows(), 3);
  EXPECT_EQ(ReadAll(dir.local(QStringLiteral("合同/合同 一.pdf"))), Bytes(4096, 5));
  EXPECT_EQ(ReadAll(dir.local(QStringLiteral("合同/photo.png"))), Bytes(12345, 6));
  EXPECT_FALSE(QFile::exists(cut));

  grid.SetRow(1);
  for (int r : {1, 2}) grid.SetIsSelected(r, true);
  modal.answer(QStringLiteral("是否删除下列行"), vbYes, ModalDriver::Contains);
  EXPECT_FALSE(FtpDelFile(&grid, *db, "T_FtpFJ"));
  EXPECT_TRUE(rows().isEmpty());
  EXPECT_EQ(grid.Rows(), 1);
  EXPECT_TRUE(filesIn(dir.local(QStringLiteral("合同"))).isEmpty());

  // A row whose folder climbs into another owner's folder goes alone: that owner's file stays.
  Scratch other(QStringLiteral("22"));
  QDir().mkpath(other.local());
  {
    QFile f(other.local(QStringLiteral("theirs.pdf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("THEIRS");
  }
  testdb::Exec(*db, QStringLiteral("Insert Into T_FtpFJ (ID, ObjID, FilePath, FileName, FileExt) "
                                   "Values (77, 21, '21/../22', 'theirs', 'pdf')"));
  grid.AddItem(QStringLiteral("\t77\t21/../22\ttheirs\tpdf"));
  grid.SetRow(1);
  grid.SetIsSelected(1, true);
  modal.answer(QStringLiteral("是否删除下列行"), vbYes, ModalDriver::Contains);
  FtpDelFile(&grid, *db, "T_FtpFJ");
  EXPECT_TRUE(rows().isEmpty());
  EXPECT_EQ(ReadAll(other.local(QStringLiteral("theirs.pdf"))), QByteArray("THEIRS"));

  // Without a server in the parameters the page says so and adds nothing.
  gParm.ServerFTP.clear();
  modal.answer(QStringLiteral("尚未设置FTP附件服务器，网页附件模式下无法增加附件！"), vbOK);
  EXPECT_FALSE(FtpAddFile(&grid, *db, "T_FtpFJ", QStringLiteral("合同"), "ObjID", 21, QStringLiteral("合同")));
}

}  // namespace
