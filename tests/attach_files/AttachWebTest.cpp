// The web attachment mode: the page of thumbnails, deleting rows with their server files, and
// the remote names; the display-mode choice of the attachment page.
#include <QBuffer>
#include <QTextDocument>

#include "grid/mdlGridEx.h"

#include "common/AppInfo.h"
#include "platform/ui/FlexGrid.h"
#include "records/mdlAttachPage.h"
#include "attach/mdlAttachWeb.h"
#include "attach/wndThumbPage.h"
#include "attach_files/AttachFixture.h"

using namespace mdlDraw;

namespace {

// An FTP store that keeps its files in a set and can be told to refuse.
class FakeFtp : public IFtpStore {
 public:
  bool AddFiles(FlexGrid*, DataLink&, const QString&, const QString&, const QString&, qint32,
                const QString&) override {
    return false;
  }
  // A refused path and an unknown one both fail with a reason in error. The set changes only on
  // success, so a failed move leaves the file under its old name.
  bool Rename(const QString& from, const QString& to, QString* error) override {
    if (refuse.contains(from) || !files.contains(from)) {
      *error = QStringLiteral("550 refused");
      return false;
    }
    files.remove(from);
    files.insert(to);
    return true;
  }
  // True only if the file was there. The refuse set plays no part here, only in Rename and
  // Missing.
  bool Remove(const QString& path, QString*) override { return files.remove(path); }
  // A refused file does not count as missing. This lets a caller tell a file that is gone from one
  // the server will not release.
  bool Missing(const QString& path) override { return !files.contains(path) && !refuse.contains(path); }
  QSet<QString> files, refuse;
};

class AttachWebTest : public AttachTest {
 protected:
  AttachWebTest() {
    makeTable(QStringLiteral("T_Web"));
    grid.SetRows(1);
    grid.SetCols(5);
    const char* keys[] = {"", "ID", "FilePath", "FileName", "FileExt"};
    // The columns are keyed by the field names of the table; column 0 gets no key.
    for (int c = 1; c < 5; ++c) grid.SetColKey(c, QString::fromLatin1(keys[c]));
  }
  // Both settings are global and may point to locals of the test that has just ended, the fake
  // store and the variables captured by the fetcher. Left in place, they would dangle in the next
  // test.
  ~AttachWebTest() override {
    SetFtpStore(nullptr);
    wndThumbPage::SetFetcherForTests({});
  }
  void insert(int id, const QString& folder, const QString& name, const QString& ext) {
    testdb::Exec(*db, QStringLiteral("Insert Into T_Web (ID, ObjID, FilePath, FileName, FileExt) "
                                     "Values (%1, 5, %2, %3, %4)")
                          .arg(id)
                          .arg(SqlStr(folder), SqlStr(name), SqlStr(ext)));
  }
  RecordsetPtr rows() { return db->OpenRs(QStringLiteral("Select * From T_Web Order By ID")); }

  FlexGrid grid;
};

TEST_F(AttachWebTest, PageLinksEachRowToTheServerByItsKind) {
  const struct {
    const char* server;
    const char* base;
  } bases[] = {{"files.example.com/", "http://files.example.com"},
               {"http://files.example.com", "http://files.example.com"},
               {"HTTP://files.example.com", "http://HTTP://files.example.com"},
               {"https://a.b//", "https://a.b/"}};
  // A missing scheme is put in front, and exactly one closing slash is taken off, so two slashes
  // leave one.
  for (const auto& b : bases) EXPECT_EQ(HttpBase(QString::fromLatin1(b.server)), QString::fromLatin1(b.base));

  gParm.ServerHTTP = QStringLiteral("files.example.com/");
  // The upper-case extension still counts as a picture, and the link keeps its case, since file
  // names on a server may be case-sensitive.
  insert(1, QStringLiteral("12/photo"), QStringLiteral("a"), QStringLiteral("JPG"));
  insert(2, QStringLiteral("12"), QStringLiteral("clip"), QStringLiteral("mp4"));
  insert(3, QStringLiteral("12"), QStringLiteral("<b>报告 & \"x\""), QStringLiteral("xlsx"));
  insert(4, QStringLiteral("12"), QStringLiteral("noext"), QString());
  const QString html = BuildThumbPageHtml(rows().get());
  EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"http://files.example.com/12/photo/a.JPG\" target=_blank>"
                                           "<img width=100 height=100 src=\"http://files.example.com/12/photo/a.JPG\" "
                                           "border=0 alt=\"点击查看大图\">")));
  EXPECT_TRUE(html.contains(QStringLiteral("src=\"http://files.example.com/video.jpg\" border=0 alt=\"点击查看视频\"")));
  // The count is 2 because a file without an extension gets the document icon, just as the xlsx
  // does.
  EXPECT_EQ(html.count(QStringLiteral("src=\"http://files.example.com/word.jpg\" border=0 alt=\"点击查看相应文档\"")), 2);
  // The name is user text and must be escaped. Otherwise its tag and quotes would become part of
  // the page's markup.
  EXPECT_TRUE(html.contains(QStringLiteral("<td>&lt;b&gt;报告 &amp; &quot;x&quot;.xlsx </td>")));
  // Four entries fill two table rows, and the empty table below also has two.
  EXPECT_EQ(html.count(QStringLiteral("<tr>")), 2);

  testdb::Exec(*db, "Delete From T_Web");
  EXPECT_TRUE(BuildThumbPageHtml(rows().get()).contains(QStringLiteral("<table><tr></tr><tr></tr></table>")));
}

TEST_F(AttachWebTest, ThePageIsWrittenOutsideTheProgramFolderAndShowsFetchedPictures) {
  gParm.ServerHTTP = QStringLiteral("http://srv");
  insert(1, QStringLiteral("p"), QStringLiteral("a"), QStringLiteral("png"));
  insert(2, QStringLiteral("p"), QStringLiteral("b"), QStringLiteral("pdf"));
  QStringList asked;
  // Stands in for the network: it notes each address and returns a small PNG for a.png only. The
  // empty answer for the icon acts as a failed fetch.
  wndThumbPage::SetFetcherForTests([&](const QString& url) {
    asked << url;
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return url.endsWith(QLatin1String("a.png")) ? png : QByteArray();
  });
  wndThumbPage page;
  LoadHttpPic(&page, &grid, rows().get());
  // One heading row and two attachments: the grid is filled in the same call as the page.
  EXPECT_EQ(grid.Rows(), 3);
  const QString file = ThumbPageFile();
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_FALSE(file.startsWith(AppInfo::Path())) << file.toStdString();
  EXPECT_TRUE(QFileInfo(file).absolutePath().startsWith(install.root()));
  EXPECT_EQ(page.Location(), file);
  page.FetchPictures();
  // The pdf row asks for the icon, not for the document itself.
  EXPECT_EQ(asked, (QStringList{"http://srv/p/a.png", "http://srv/word.jpg"}));
  EXPECT_FALSE(page.document()->resource(QTextDocument::ImageResource, QUrl("http://srv/p/a.png")).isNull());
  // The icon came back empty the first time and is still not asked for again, so failed fetches
  // are remembered too.
  page.FetchPictures();
  EXPECT_EQ(asked.size(), 2) << "a picture is fetched once per page";

  // A click on a thumbnail opens its address.
  emit page.anchorClicked(QUrl(QStringLiteral("http://srv/p/a.png")));
  EXPECT_EQ(opened, QStringList{"http://srv/p/a.png"});
}

TEST_F(AttachWebTest, DeletingRowsTakesServerFilesAndKeepsWhatFailed) {
  FakeFtp ftp;
  SetFtpStore(&ftp);
  // The IDs have gaps, so that a grid row number cannot pass for an ID: rows 1 to 4 hold 3, 4, 7
  // and 9.
  for (int id : {3, 4, 7, 9}) insert(id, QStringLiteral("12/doc"), QStringLiteral("f%1").arg(id), QStringLiteral("pdf"));
  // f3 is gone from the server already; the server refuses to move f7.
  ftp.files = {"12/doc/f4.pdf", "12/doc/f7.pdf", "12/doc/f9.pdf"};
  ftp.refuse = {"12/doc/f7.pdf"};
  mdlGridEx::LoadGridByRs(&grid, rows().get());
  grid.SetRow(1);
  for (int r : {1, 2, 3, 4}) grid.SetIsSelected(r, true);
  modal.answer(QStringLiteral("是否删除下列行"), vbYes, ModalDriver::Contains);
  modal.answer(QStringLiteral("以下附件未删除"), vbOK, ModalDriver::Contains);
  // One failure is enough for False, but the other rows are deleted all the same. Row 3 goes
  // although its file was already missing; row 7 stays because its file could not be moved.
  EXPECT_FALSE(FtpDelFile(&grid, *db, QStringLiteral("T_Web")));
  EXPECT_EQ(testdb::Column(*db, "Select ID From T_Web"), QStringList{"7"});
  EXPECT_EQ(ftp.files, QSet<QString>{"12/doc/f7.pdf"});
  ASSERT_EQ(grid.Rows(), 2);
  EXPECT_EQ(grid.TextMatrix(1, 1), "7");
  // One log entry covers the whole run. The order 9,4,3 fits a walk from the last row up, where
  // taking a row out does not shift those still to come; row 7 is not listed.
  EXPECT_EQ(testdb::Rows(*db, "Select BillCode, Action From Sys_Log Where Operation='删除'"),
            QStringList{"Delete From T_Web Where ID =3|删除,9,4,3"});
}

TEST_F(AttachWebTest, RemoteNamesAndFolders) {
  // The mode decides how the three parts are shared between folder and name: mode 0 puts the first
  // two in the folder, mode 2 joins them into the name. A mode not provided for, here 5, gives
  // empty texts for both.
  const struct {
    int mode;
    const char* name;
    const char* folder;
  } cases[] = {{0, "Photos", "A01/1980"}, {1, "A01/Photos", "1980/A01"}, {2, "A01_1980", ""}, {5, "", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(GetFtpFileName("A01", "1980", "Photos", c.mode), QString::fromLatin1(c.name)) << c.mode;
    EXPECT_EQ(JoinFtpPath("A01", "1980", c.mode), QString::fromLatin1(c.folder)) << c.mode;
  }
  // The mode may also come as text; "1" gives the same name as the number 1.
  EXPECT_EQ(GetFtpFileName("A01", "1980", "Photos", QStringLiteral("1")), "A01/Photos");
}

TEST_F(AttachWebTest, AddingWithoutAnFtpStoreSaysSo) {
  modal.answer(QStringLiteral("尚未设置FTP附件服务器，网页附件模式下无法增加附件！"), vbOK);
  EXPECT_FALSE(FtpAddFile(&grid, *db, QStringLiteral("T_Web"), "附件", "ObjID", 5, "x"));
  EXPECT_EQ(count("Select Count(*) From T_Web"), 0);
}

TEST_F(AttachWebTest, DisplayModeIsStoredOnlyWhenItChanges) {
  gSet.ImgBrowMode = 0;
  EXPECT_FALSE(SwitchImgBrowMode(0, 0));
  // The result does not say whether the mode was stored: going from 0 to 2 stores the new mode and
  // still returns False.
  EXPECT_FALSE(SwitchImgBrowMode(0, 2));
  EXPECT_EQ(gSet.ImgBrowMode, 2);
  EXPECT_TRUE(SwitchImgBrowMode(2, 1)) << "the preview loads the page again at once";
  EXPECT_EQ(gSet.ImgBrowMode, 1);
  EXPECT_EQ(AttachMenuEntries(7).size(), 2);
  EXPECT_EQ(AttachMenuEntries(10).at(2), std::make_pair(1131, QStringLiteral("查看")));
}

}  // namespace
