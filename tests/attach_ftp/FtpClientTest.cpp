// The FTP client against a loopback server: transfers byte for byte with their block progress,
// folders and names (Chinese ones too), refusals with the server's reason, and the rules of the
// session (properties, reconnecting after the server went away).
#include <QTemporaryDir>

#include "common/ErrorTrap.h"
#include "attach_ftp/FtpServer.h"

using namespace ftptest;

namespace {

using Events = std::vector<std::pair<double, double>>;

// AddRemSlash changes its argument in place and returns 1. Adding is skipped if a backslash is
// already there, so "abc\" is not doubled, while an empty path becomes a lone backslash.
TEST(FtpClientHelpers, SlashesAndNulls) {
  const struct {
    const char* in;
    bool add;
    const char* out;
  } cases[] = {{"abc", true, "abc\\"}, {"abc\\", false, "abc"}, {"", true, "\\"}, {"abc\\", true, "abc\\"}, {"abc", false, "abc"}};
  for (const auto& c : cases) {
    QString p = QString::fromLatin1(c.in);
    EXPECT_EQ(clsFTP::AddRemSlash(p, c.add), 1);
    EXPECT_EQ(p, QString::fromLatin1(c.out)) << c.in;
  }
  // The result is the text before the first null character. Without one it is empty, not the whole
  // text, so only null-terminated buffers should be passed in.
  EXPECT_EQ(clsFTP::StripNull(QStringLiteral("abc")), QString());
  EXPECT_EQ(clsFTP::StripNull(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")), QStringLiteral("ab"));
}

TEST(FtpClientHelpers, WithoutConnectionEveryOperationSaysSo) {
  clsFTP ftp;
  // Filled beforehand to show that a listing that fails leaves the caller's list as it was.
  QStringList names{"keep"};
  QVector<qint32> sizes{1};
  EXPECT_EQ(ftp.GetFile("a", "/tmp/x"), clsFTP::ErrNotConnected);
  EXPECT_EQ(ftp.PutFile("/etc/hostname", "a"), clsFTP::ErrNotConnected);
  EXPECT_EQ(ftp.RenameFile("a", "b"), clsFTP::ErrNotConnected);
  EXPECT_EQ(ftp.DeleteFile("a"), clsFTP::ErrNotConnected);
  EXPECT_EQ(ftp.ChangeDir("a"), clsFTP::ErrNotConnected);
  EXPECT_EQ(ftp.GetDirListing(names, sizes), clsFTP::ErrNotConnected);
  EXPECT_EQ(names, QStringList{"keep"});
  EXPECT_EQ(ftp.Directory(), QStringLiteral("<Unknown>"));
  EXPECT_FALSE(ftp.IsConnected());
  EXPECT_FALSE(ftp.CreateFTPDirectory("a"));
  EXPECT_FALSE(ftp.GetLastErrMsg().isEmpty());
  // A property has no return value to carry an error code, so its setter raises the error.
  // ADD_FAILURE catches the case in which nothing is thrown.
  try {
    ftp.SetDirectory("a");
    ADD_FAILURE() << "no error raised";
  } catch (const VbError& e) {
    EXPECT_EQ(e.Number, clsFTP::ErrNotConnected);
    EXPECT_EQ(e.Description, QStringLiteral("无法正确连接FTP服务器"));
  }
  // Blank names transfer nothing and succeed.
  QString local = "  ", remote = " x ";
  EXPECT_TRUE(ftp.FTPUploadFile(local, remote));
  EXPECT_EQ(remote, QStringLiteral("x"));
}

class FtpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QX_REQUIRE_FTP_SERVER();
    ASSERT_TRUE(tmp.isValid());
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on an open
    // connection.
    ASSERT_EQ(ConnectTo(ftp), 1) << ftp.GetLastErrMsg().toStdString();
    QObject::connect(&ftp, &clsFTP::FileTransferProgress, [this](double a, double b) { events.emplace_back(a, b); });
  }
  QString localFile(const QString& name, const QByteArray& bytes) {
    const QString path = tmp.path() + QLatin1Char('/') + name;
    EXPECT_TRUE(WriteAll(path, bytes));
    return path;
  }
  QTemporaryDir tmp;
  clsFTP ftp;
  Events events;
};

TEST_F(FtpClientTest, UploadsInBlocksAndDownloadsByteForByte) {
  Scratch dir(QStringLiteral("blocks"));
  ASSERT_TRUE(ftp.CreateFTPDirectory(dir.remote()));
  // Each event gives the bytes sent so far and the total, after every block of 4096. A short block
  // ends the transfer: 5000 gives 4096, then 5000. With 8192 both blocks are full, so a further
  // empty read is needed to find the end, and it reports 8192 again.
  const struct {
    int size;
    Events expected;
  } cases[] = {{0, {{0, 0}}},
               {5000, {{4096, 5000}, {5000, 5000}}},
               {8192, {{4096, 8192}, {8192, 8192}, {8192, 8192}}},
               {300000, {}}};
  for (const auto& c : cases) {
    events.clear();
    const QByteArray bytes = Bytes(c.size, c.size);
    // Blanks are put before the local name and after the remote one. The upload trims both
    // variables, so remote can be used again for the download below.
    QString local = QStringLiteral("  ") + localFile(QStringLiteral("f%1.bin").arg(c.size), bytes);
    QString remote = dir.remote(QStringLiteral("f%1.bin ").arg(c.size));
    ASSERT_TRUE(ftp.FTPUploadFile(local, remote)) << ftp.GetLastErrMsg().toStdString();
    EXPECT_FALSE(local.startsWith(QLatin1Char(' ')));
    if (!c.expected.empty()) EXPECT_EQ(events, c.expected) << c.size;
    else {
      // 300000 / 4096 is 73, plus one for the short last block, which makes 74 events.
      ASSERT_EQ(events.size(), size_t(c.size / 4096 + 1));
      EXPECT_EQ(events.back(), std::make_pair(double(c.size), double(c.size)));
    }
    EXPECT_EQ(ReadAll(dir.local(QStringLiteral("f%1.bin").arg(c.size))), bytes) << c.size;
    const QString back = tmp.path() + QStringLiteral("/back.bin");
    // Every round downloads to the same back.bin, so GetFile has to replace a file that already
    // exists.
    ASSERT_EQ(ftp.GetFile(remote, back), 1);
    EXPECT_EQ(ReadAll(back), bytes) << c.size;
  }
  // PutFile sends a whole file in one call.
  ASSERT_EQ(ftp.PutFile(localFile("whole.bin", Bytes(10000)), dir.remote("whole.bin")), 1);
  EXPECT_EQ(ReadAll(dir.local("whole.bin")), Bytes(10000));
}

TEST_F(FtpClientTest, NestedChineseFoldersRenameListAndDelete) {
  Scratch dir(QStringLiteral("中文"));
  const QString folder = dir.remote(QStringLiteral("15/学历职称"));
  // Inner folders cannot be made before their parents.
  EXPECT_FALSE(ftp.CreateFTPDirectory(folder));
  // This code says that the server itself refused, as opposed to a lost connection or a name the
  // client rejects.
  EXPECT_EQ(ftp.LastDllError, clsFTP::kErrServerReply);
  ASSERT_TRUE(ftp.CreateFTPDirectory(dir.remote()));
  ASSERT_TRUE(ftp.CreateFTPDirectory(dir.remote("15")));
  ASSERT_TRUE(ftp.CreateFTPDirectory(folder));
  EXPECT_TRUE(QFileInfo(dir.local("15/学历职称")).isDir()) << "names are UTF-8 on the server";

  QString local = localFile(QStringLiteral("毕业证 扫描.jpg"), Bytes(6000));
  QString remote = folder + QStringLiteral("/毕业证 扫描.jpg");
  ASSERT_TRUE(ftp.FTPUploadFile(local, remote)) << ftp.GetLastErrMsg().toStdString();
  EXPECT_FALSE(ftp.FTPFileMissing(remote));
  // The file is looked up in a folder that exists, so the answer is about the file and not its
  // path.
  EXPECT_TRUE(ftp.FTPFileMissing(folder + QStringLiteral("/无此文件.jpg")));

  // Both names are full paths from the same starting folder; the new name is not taken relative to
  // the old file.
  ASSERT_TRUE(ftp.RenameFTPFile(remote, folder + QStringLiteral("/学位证.jpg")));
  EXPECT_TRUE(QFile::exists(dir.local(QStringLiteral("15/学历职称/学位证.jpg"))));
  EXPECT_FALSE(QFile::exists(dir.local(QStringLiteral("15/学历职称/毕业证 扫描.jpg"))));

  // The listing is of the current folder plus the sub-folder; folders end in "/".
  ASSERT_EQ(ftp.ChangeDir(dir.remote("15")), 1);
  EXPECT_TRUE(ftp.Directory().endsWith(QStringLiteral("/中文/15"))) << ftp.Directory().toStdString();
  QStringList names;
  QVector<qint32> sizes;
  ASSERT_EQ(ftp.GetDirListing(names, sizes), 1);
  EXPECT_EQ(names, QStringList{"学历职称/"});
  // Folders are listed with size 0, so the slash at the end of the name is what tells them from
  // empty files.
  EXPECT_EQ(sizes, QVector<qint32>{0});
  ASSERT_EQ(ftp.GetDirListing(names, sizes, QStringLiteral("学历职称")), 1);
  // The second listing replaces the contents of both lists; the folder found before is no longer
  // in them.
  EXPECT_EQ(names, QStringList{"学位证.jpg"});
  EXPECT_EQ(sizes, QVector<qint32>{6000});
  // Relative names now resolve against the new current folder.
  EXPECT_EQ(ftp.RenameFile(QStringLiteral("学历职称/学位证.jpg"), QStringLiteral("学历职称/b.jpg")), 1);
  EXPECT_EQ(ftp.DeleteFile(QStringLiteral("学历职称/b.jpg")), 1);
  // The file went with the call before, so this one fails. The numeric methods answer with a code
  // of their own, while DeleteFTPFile returns False and leaves the server's text to GetLastErrMsg.
  EXPECT_EQ(ftp.DeleteFile(QStringLiteral("学历职称/b.jpg")), clsFTP::ErrDelete);
  EXPECT_FALSE(ftp.DeleteFTPFile(QStringLiteral("学历职称/b.jpg")));
  EXPECT_TRUE(ftp.GetLastErrMsg().startsWith(QStringLiteral("550"))) << ftp.GetLastErrMsg().toStdString();
  // The folder is empty by now, as its only file was deleted above.
  EXPECT_TRUE(ftp.RemoveFTPDirectory(QStringLiteral("学历职称")));
  EXPECT_FALSE(QFileInfo::exists(dir.local("15/学历职称")));
  EXPECT_EQ(ftp.ChangeDir(QStringLiteral("无此目录")), clsFTP::ErrChangeDir);
}

TEST_F(FtpClientTest, RefusalsCarryTheServersReason) {
  Scratch dir(QStringLiteral("refusals"));
  // Uploading into a folder that does not exist: the code that makes callers create it.
  QString local = localFile("a.txt", "abc"), remote = dir.remote("missing/a.txt");
  // The server is reached and the local file can be read; only the missing parent folder stands in
  // the way.
  EXPECT_FALSE(ftp.FTPUploadFile(local, remote));
  EXPECT_EQ(ftp.LastDllError, clsFTP::kErrServerReply);
  EXPECT_TRUE(ftp.GetLastErrMsg().startsWith(QStringLiteral("550"))) << ftp.GetLastErrMsg().toStdString();
  // A line break would smuggle a second command to the server.
  EXPECT_FALSE(ftp.CreateFTPDirectory(QStringLiteral("x\r\nDELE y")));
  // A separate code from a server refusal: the name is rejected by the client itself.
  EXPECT_EQ(ftp.LastDllError, clsFTP::kErrBadName);
  // A download that fails keeps the local file as it was.
  const QString keep = localFile("keep.txt", "old");
  EXPECT_EQ(ftp.GetFile(dir.remote("nothing.txt"), keep), clsFTP::ErrGet);
  // The old contents survive, so the local file may not be opened for overwriting before the
  // server has agreed to send.
  EXPECT_EQ(ReadAll(keep), QByteArray("old"));
  // An unreadable local file is the caller's error.
  QString none = tmp.path() + "/none.bin", r2 = dir.remote("x.bin");
  // Raised as an error instead of returning False, which keeps it apart from the refusals above.
  EXPECT_THROW(ftp.FTPUploadFile(none, r2), VbError);
}

TEST_F(FtpClientTest, SessionRules) {
  EXPECT_TRUE(ftp.IsConnected());
  // A second Connect changes nothing and only reports that the session is open. Disconnect has to
  // come first.
  EXPECT_EQ(ftp.Connect(), clsFTP::ErrConnected);
  EXPECT_TRUE(ftp.IsConnected()) << "the first connection stays open";
  const QString host = ftp.Host();
  try {
    // Changing the host during a session would make the property disagree with the server in use,
    // so the setter raises an error and the old value stays.
    ftp.SetHost("elsewhere");
    ADD_FAILURE() << "no error raised";
  } catch (const VbError& e) {
    EXPECT_EQ(e.Number, clsFTP::ErrConnected);
    EXPECT_EQ(e.Source, QStringLiteral("clsFTP:Host [Let]"));
    EXPECT_EQ(e.Description, QStringLiteral("Cannot change property while connected to FTP server"));
  }
  EXPECT_EQ(ftp.Host(), host);
  const qint32 port = ftp.Port();
  EXPECT_EQ(ftp.Disconnect(), 1);
  // Disconnect clears host, user and password but keeps the port, so a later Connect without
  // arguments no longer has the login data.
  EXPECT_EQ(ftp.Host(), QString());
  EXPECT_EQ(ftp.User(), QString());
  EXPECT_EQ(ftp.Password(), QString());
  EXPECT_EQ(ftp.Port(), port);

  // A refused login leaves its own reason, not an older one.
  ftp.szErrorMessage = QStringLiteral("stale");
  EXPECT_EQ(ftp.Connect(Env("QX_FTP_HOST"), 0, Env("QX_FTP_USER"), QStringLiteral("wrong")), clsFTP::ErrConnect);
  EXPECT_NE(ftp.GetLastErrMsg(), QStringLiteral("stale"));
  EXPECT_FALSE(ftp.IsConnected());
  // TCP ports end at 65535, so 70000 cannot be used. The setter accepts it, and the error comes
  // only from Connect.
  ftp.SetPort(70000);
  EXPECT_EQ(ftp.Connect(), 6);
}

TEST_F(FtpClientTest, ALostServerIsReportedAndAReconnectWorks) {
  Scratch dir(QStringLiteral("lost"));
  ASSERT_TRUE(ftp.CreateFTPDirectory(dir.remote()));
  clsFTP other;
  // 2 << 20 is 2097152 bytes, or 512 blocks of 4096, so most of the file is still unsent when the
  // first progress event arrives.
  QString local = localFile("big.bin", Bytes(2 << 20)), remote = dir.remote("big.bin");
  qint32 port = 0;
  {
    SecondServer server;
    port = server.Port();
    ASSERT_EQ(ConnectTo(other, port), 1) << other.GetLastErrMsg().toStdString();
    bool killed = false;
    // Disconnected at the end of the block: the upload below reports progress too, after
    // `killed` and the server are gone.
    const QMetaObject::Connection kill = QObject::connect(&other, &clsFTP::FileTransferProgress, [&](double, double) {
      if (!killed) server.Kill();
      killed = true;
    });
    EXPECT_FALSE(other.FTPUploadFile(local, remote));
    EXPECT_TRUE(killed);
    // No refusal came from the server, so the code must differ from kErrServerReply. A caller that
    // creates the folder on a refusal would otherwise try that on a dead connection.
    EXPECT_NE(other.LastDllError, clsFTP::kErrServerReply);
    EXPECT_FALSE(other.GetLastErrMsg().isEmpty());
    // The loss also ends the session: the object no longer counts as connected, although nobody
    // has called Disconnect.
    EXPECT_FALSE(other.IsConnected());
    QObject::disconnect(kill);
  }
  // The same object connects again once a server answers and the upload goes through.
  other.Disconnect();
  ASSERT_EQ(ConnectTo(other), 1);
  // FTPUploadFile takes both names by reference and may change them, so they are set afresh before
  // the second attempt.
  local = tmp.path() + "/big.bin";
  remote = dir.remote("big.bin");
  EXPECT_TRUE(other.FTPUploadFile(local, remote)) << other.GetLastErrMsg().toStdString();
  // The whole file must be there, not just the part after the point where the first attempt broke
  // off.
  EXPECT_EQ(ReadAll(dir.local("big.bin")), Bytes(2 << 20));
}

}  // namespace
