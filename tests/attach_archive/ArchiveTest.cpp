// The archive dialogs on a temporary installation: the folder import (per-file all or nothing,
// with its summary), the archive search (typed text found literally) and the material upload
// dialog against a store in a folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "common/AppInfo.h"
#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "attach/dlgDAFind.h"
#include "attach/dlgDAImp.h"
#include "attach/dlgFtpUpLoad.h"
#include "attach/dlgFtpUpLoadStore.h"
#include "attach/mdlAttach.h"
#include "attach_archive/ArchiveSupport.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"

namespace {

// Drives the archive dialogs from button click to stored result on a temporary installation. The
// constructor opens the data database and creates two employees and the archive table T_DA; a test
// then writes input files, queues the answers to the expected messages, runs a dialog and compares
// rows, files and log text. The dialogs reach the database and settings through globals, which are
// reset before and after each test. Later tests run the same dialogs against a real FTP server and
// are skipped without one.
class ArchiveTest : public ::testing::Test {
 protected:
  ArchiveTest() {
    // The resets come first because OpenDataDb is what leaves the connection in gSys.DB, from
    // which db is taken.
    ResetSysGlobals();
    ResetSysSettings();
    ResetParmGlobals();
    testdb::OpenDataDb(install);
    db = gSys.DB.get();
    root = install.root();
    // The user's work folder, apart from the program folder, which may be read-only.
    gSet.DftPathWork = root + QStringLiteral("/work");
    // Any employee table already in the data database gives way to one with just the columns and
    // people used here.
    testdb::Exec(*db, QStringLiteral("Drop Table If Exists RS_Employee"));
    testdb::Exec(*db, QStringLiteral("Create Table RS_Employee (ID INT PRIMARY KEY, Code TEXT, "
                                     "GZBankNumber TEXT, Name TEXT, Birthday TEXT)"));
    // Each employee can be matched by Code or by GZBankNumber; the import tests use both kinds of
    // key.
    testdb::Exec(*db, QStringLiteral("Insert Into RS_Employee Values (37, '20230001', '62220000001', "
                                     "'张三', '1990-05-01')"));
    testdb::Exec(*db, QStringLiteral("Insert Into RS_Employee Values (38, '20230002', '62220000002', "
                                     "'李四', '1991-01-01')"));
    // A file name the table refuses stands for a row that cannot be written.
    testdb::Exec(*db, QStringLiteral("Create Table T_DA (ID INT PRIMARY KEY, ObjID INT, Cont TEXT, "
                                     "FilePath TEXT, FileName TEXT CHECK (FileName <> '20230002_refused'), "
                                     "FileExt TEXT, FileLength INT, FileDate TEXT, NoteF TEXT)"));
  }
  ~ArchiveTest() override {
    // A destructor body runs before the members are destroyed, so the globals are reset while the
    // temporary installation still exists.
    ResetParmGlobals();
    ResetSysSettings();
    ResetSysGlobals();
  }
  // Creates the parent folders as needed and hands the path back, so a call can be nested in
  // another one. The file is closed when f goes out of scope, before the caller uses it.
  QString write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  // A file that cannot be opened reads as empty, so comparing with non-empty bytes also proves
  // that the file exists.
  static QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Every file under dir, relative, sorted (hidden ones too: a leftover temporary shows).
  static QStringList filesUnder(const QString& dir) {
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(dir).relativeFilePath(it.next());
    // QDirIterator gives no fixed order; sorting lets the result be compared with a literal list.
    out.sort();
    return out;
  }

  TempInstall install;
  // Borrowed from gSys.DB, which owns the connection; not to be deleted here.
  DataLink* db = nullptr;
  QString root;
  // Must stay declared before recorder_, which is constructed with a reference to it.
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder_{errors};
  ModalDriver modal;
};

// Five files go in and two come out stored. The part of a name before the underscore is the key:
// 20230001 finds employee 37, while 62220000002 has no underscore and finds 38 by bank number. The
// three others fail for different reasons, and none of them may stop the good ones or leave a file
// in the store.
TEST_F(ArchiveTest, FolderImportStoresGoodFilesAndNamesEveryRefusedOne) {
  const QString src = root + QStringLiteral("/scan"), dst = root + QStringLiteral("/store");
  QDir().mkpath(dst);
  write(src + QStringLiteral("/20230001_diploma.pdf"), "PDF-1");
  write(src + QStringLiteral("/abc_other.pdf"), "X");                  // key matches nobody
  write(src + QStringLiteral("/20230002_refused.jpg"), "REFUSED");     // row cannot be written
  write(src + QStringLiteral("/sub/62220000002.jpg"), "JPG-2");        // whole name is the key
  // The clash is on the name without its extension: this .png and the .pdf above are both
  // 20230001_diploma of person 37.
  write(src + QStringLiteral("/sub/20230001_diploma.png"), "CLASH");   // same stored name again

  dlgDAImp dlg;
  ChooseImportCategory(dlg, QStringLiteral("T_DA"));
  dlg.txtSrcFolder[0]->setText(src);
  dlg.txtSrcFolder[1]->setText(dst);
  // Answers are queued before the click, because the message box opens and closes inside
  // cmdOk_Click.
  modal.answer(QStringLiteral("导入完毕"), vbOK);
  dlg.cmdOk_Click();

  // Rows joins the columns of a row with bars. An import into a folder records FilePath with a
  // backslash, whereas the FTP import below records a slash.
  EXPECT_EQ(testdb::Rows(*db, QStringLiteral("Select ObjID, Cont, FilePath, FileName, FileExt From T_DA "
                                             "Order By ObjID")),
            (QStringList{QStringLiteral("37|学历学位|37\\学历学位|20230001_diploma|pdf"),
                         QStringLiteral("38|学历学位|38\\学历学位|62220000002|jpg")}));
  // The full listing also shows that the refused row left no file under 38 and that no temporary
  // remained.
  EXPECT_EQ(filesUnder(dst), (QStringList{QStringLiteral("37/学历学位/20230001_diploma.pdf"),
                                          QStringLiteral("38/学历学位/62220000002.jpg")}));
  EXPECT_EQ(read(dst + QStringLiteral("/37/学历学位/20230001_diploma.pdf")), "PDF-1");
  EXPECT_TRUE(QFile::exists(src + QStringLiteral("/20230001_diploma.pdf")));  // copies, not moves

  const QString log = dlg.txtMsg->toPlainText();
  EXPECT_TRUE(log.contains(QStringLiteral("abc_other文件未找到主表对应的学号或者报名号无法导入")));
  EXPECT_TRUE(log.contains(QStringLiteral("20230002_refused.jpg失败：写入数据库失败")));
  EXPECT_TRUE(log.contains(QStringLiteral("20230001_diploma.png失败：与本次已导入的文件重名")));
  EXPECT_TRUE(log.contains(QStringLiteral("成功导入2个文件，未导入3个文件")));
  // The log file in the work folder holds the text of the message box plus one line feed, in
  // UTF-8.
  EXPECT_EQ(read(gSet.DftPathWork + QStringLiteral("/outlog.txt")), (log + QLatin1Char('\n')).toUtf8());
  EXPECT_FALSE(QFile::exists(AppInfo::Path() + QStringLiteral("/outlog.txt")));

  // A second run replaces the person's row of the same file instead of adding one.
  modal.answer(QStringLiteral("导入完毕"), vbOK);
  // The dialog still holds the folders and the category of the first run, so the same five files
  // are offered again.
  dlg.cmdOk_Click();
  EXPECT_EQ(testdb::Scalar(*db, QStringLiteral("Select Count(*) From T_DA Where ObjID=37")).toInt(), 1);
}

TEST_F(ArchiveTest, FolderImportRefusesMissingInputBeforeDoingAnything) {
  dlgDAImp dlg;
  ChooseImportCategory(dlg, QStringLiteral("T_DA"));
  // cat is the index given to cmbType; -1 leaves nothing selected.
  struct Case { QString src, dst; int cat; QString message; };
  const Case cases[] = {
      {{}, root, 0, QStringLiteral("导入文件夹不能为空!")},
      {root, {}, 0, QStringLiteral("目标文件夹不能为空!")},
      {root, root, -1, QStringLiteral("请选择要导入的分组类型")},
      {root + QStringLiteral("/none"), root, 0, QStringLiteral("导入文件夹不存在：") + root + QStringLiteral("/none")},
  };
  // Each case spoils one input and keeps the others valid, so the message can only come from that
  // input.
  for (const Case& c : cases) {
    dlg.txtSrcFolder[0]->setText(c.src);
    dlg.txtSrcFolder[1]->setText(c.dst);
    dlg.cmbType->setCurrentIndex(c.cat);
    modal.answer(c.message, vbOK);
    dlg.cmdOk_Click();
  }
  // One count after the loop covers the four refused clicks together.
  EXPECT_EQ(testdb::Scalar(*db, QStringLiteral("Select Count(*) From T_DA")).toInt(), 0);
}

TEST_F(ArchiveTest, SearchFindsTypedTextLiterally) {
  testdb::Exec(*db, QStringLiteral("Create Table T_DB (ID INT, ObjID INT, FileName TEXT, FileExt TEXT, "
                                   "FilePath TEXT, NoteF TEXT, Cont TEXT)"));
  // Names in look-alike pairs: as wildcards, the percent sign of 100% would also match 1000 and
  // the underscore of plain_a would also match plainXa.
  const QStringList names = {QStringLiteral("O'Brien 100%"), QStringLiteral("OXBrien 1000"),
                             QStringLiteral("plain_a"), QStringLiteral("plainXa")};
  // IDs follow the list position, so O'Brien 100% is 1 and plain_a is 3. SqlStr is needed for the
  // quote in the first name.
  for (int i = 0; i < names.size(); ++i)
    testdb::Exec(*db, QStringLiteral("Insert Into T_DA (ID, ObjID, FileName) Values (%1, 1, %2)")
                          .arg(i + 1)
                          .arg(SqlStr(names[i])));
  // The file name is only x, so row 9 can be found through NoteF alone.
  testdb::Exec(*db, QStringLiteral("Insert Into T_DB (ID, ObjID, FileName, NoteF) Values (9, 1, 'x', "
                                   "'note plain_a')"));
  struct Case { QString text; QStringList ids; };
  // The last case has two blanks between its words. A row matches when it holds either word: 1000
  // gives 2, plain_a gives 3 and 9. An empty word taken from between the blanks would match rows 1
  // and 4 as well.
  const Case cases[] = {
      {QStringLiteral("O'Brien"), {QStringLiteral("1")}},
      {QStringLiteral("100%"), {QStringLiteral("1")}},
      {QStringLiteral("plain_a"), {QStringLiteral("3"), QStringLiteral("9")}},
      {QStringLiteral("1000  plain_a"), {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("9")}},
  };
  dlgDAFind dlg;
  // Clearing here means that the check after the loop reports only errors raised by the searches
  // themselves.
  errors.clear();  // no grid definition 1003 in this installation
  dlg.chkTbl[0]->setText(QStringLiteral("学历"));
  // The Tag property carries the name of the table that a ticked box adds to the search.
  dlg.chkTbl[0]->setProperty("Tag", QStringLiteral("T_DA"));
  dlg.chkTbl[1]->setText(QStringLiteral("合同"));
  dlg.chkTbl[1]->setProperty("Tag", QStringLiteral("T_DB"));
  dlg.chkAll->setChecked(true);
  dlg.chkAll_Click();  // boxes without a page are passed over
  for (const Case& c : cases) {
    dlg.txtNoteF->setText(c.text);
    dlg.ProcFind();
    QStringList ids;
    // Runs the same condition directly on both tables, so a wrong condition can be told apart from
    // a wrongly filled grid.
    RecordsetPtr rs = db->OpenRs(QStringLiteral("Select ID From T_DA Where ") +
                                 dlgDAFind::BuildFindCondition(c.text) + QStringLiteral(" Union All Select ID From T_DB Where ") +
                                 dlgDAFind::BuildFindCondition(c.text) + QStringLiteral(" Order By ID"));
    ASSERT_TRUE(rs) << db->LastError().toStdString();
    for (; !rs->Eof(); rs->MoveNext()) ids << rs->Value(0).toString();
    EXPECT_EQ(ids, c.ids) << c.text.toStdString();
    // Rows counts the fixed heading rows too, so they are taken off before comparing with the
    // number of hits.
    EXPECT_EQ(dlg.grdPage->Rows() - dlg.grdPage->FixedRows(), c.ids.size()) << c.text.toStdString();
  }
  for (const ErrorRecord& e : errors) ADD_FAILURE() << e.procedure.toStdString() << e.description.toStdString();
  modal.answer(QStringLiteral("检索内容不能为空！"), vbOK);
  // Blanks alone count as empty input and bring up the message instead of a search.
  dlg.txtNoteF->setText(QStringLiteral("   "));
  dlg.ProcFind();
}

// Takes one record through add, rename and delete. Each step uses a new dialog in its own block,
// so nothing but the table row and the store carries over; the store is declared outside because
// the dialogs only get a pointer to it.
TEST_F(ArchiveTest, UploadDialogAddsRenamesAndDeletesInFolderMode) {
  material::FolderStore store(root + QStringLiteral("/ftp"));
  QDir().mkpath(root + QStringLiteral("/ftp"));
  const QString local = write(root + QStringLiteral("/in/diploma.jpg"), "JPEG");
  {
    dlgFtpUpLoad dlg;
    dlg.Init(QStringLiteral("T_DA"), QStringLiteral("学历职称"), QStringLiteral("ObjID"),
             QStringLiteral("学历职称"), 15);
    dlg.SetStore(&store);
    // Queues the file choice that the browse button will ask for.
    modal.answerFiles(QString(), {local});
    dlg.cmdBrowFile_Click();
    dlg.txtNoteF->setText(QStringLiteral("O'Neil"));
    modal.answer(QStringLiteral("已经成功上传并保存到数据库中！"), vbOK);
    dlg.cmdOK_Click();
    EXPECT_EQ(dlg.mRet, 1);
    // Keys in mdicRetRs are the row ID followed by K; the first row of the empty table gives 1K.
    EXPECT_EQ(dlg.mdicRetRs.keys(), QStringList{QStringLiteral("1K")});
  }
  // The 4 is FileLength, the four bytes of JPEG. 学历职称 goes into the path, while Cont is stored as
  // 学历学位. The quote in the note must arrive unchanged.
  EXPECT_EQ(testdb::Rows(*db, QStringLiteral("Select ObjID, FilePath, FileName, FileExt, FileLength, Cont, NoteF "
                                             "From T_DA")),
            QStringList{QStringLiteral("15|15/学历职称|diploma|jpg|4|学历学位|O'Neil")});
  EXPECT_EQ(read(root + QStringLiteral("/ftp/15/学历职称/diploma.jpg")), "JPEG");

  {  // rename
    dlgFtpUpLoad dlg;
    dlg.Init(QStringLiteral("T_DA"), QStringLiteral("学历职称"), QStringLiteral("ObjID"), QString(), 15);
    // Mode 3 renames; the dialog works on the current row of the recordset it is given.
    dlg.SetEditMode(3, db->OpenRs(QStringLiteral("Select * From T_DA Where ID=1")));
    dlg.SetStore(&store);
    dlg.FormLoad();
    // The name is typed without an extension, and the stored file keeps its .jpg.
    dlg.txtRemoteFileName->setText(QStringLiteral("学位证"));
    modal.answer(QStringLiteral("已经成功更新文件并保存到数据库中！"), vbOK);
    dlg.cmdOK_Click();
    EXPECT_TRUE(dlg.mbSuccess);
  }
  EXPECT_EQ(testdb::Scalar(*db, QStringLiteral("Select FileName From T_DA Where ID=1")).toString(),
            QStringLiteral("学位证"));
  // With a single entry in the listing, the file was really moved and no copy stayed under the old
  // name.
  EXPECT_EQ(filesUnder(root + QStringLiteral("/ftp")), QStringList{QStringLiteral("15/学历职称/学位证.jpg")});

  {  // delete
    dlgFtpUpLoad dlg;
    dlg.Init(QStringLiteral("T_DA"), QStringLiteral("学历职称"), QStringLiteral("ObjID"), QString(), 15);
    // Mode 4 deletes. FormLoad is not called here, so the deletion has to manage with the
    // recordset alone.
    dlg.SetEditMode(4, db->OpenRs(QStringLiteral("Select * From T_DA Where ID=1")));
    dlg.SetStore(&store);
    modal.answer(QStringLiteral("删除文件成功！"), vbOK);
    dlg.cmdOK_Click();
  }
  EXPECT_EQ(testdb::Scalar(*db, QStringLiteral("Select Count(*) From T_DA")).toInt(), 0);
  EXPECT_TRUE(filesUnder(root + QStringLiteral("/ftp")).isEmpty());
}

// Four files are chosen at once, and two are refused in the middle of the list. The loop must
// carry on after a refusal, so b.jpg at the end is still stored and the closing message counts 2.
TEST_F(ArchiveTest, UploadOfSeveralFilesCountsTheStoredOnesAndNeverOverwrites) {
  material::FolderStore store(root + QStringLiteral("/ftp"));
  QDir().mkpath(root + QStringLiteral("/ftp/15/合同"));
  // This file has no row in T_DA, so only a look into the store itself can reveal that the name is
  // taken.
  write(root + QStringLiteral("/ftp/15/合同/taken.pdf"), "OTHER ROW'S FILE");
  const QString in = root + QStringLiteral("/in");
  write(in + QStringLiteral("/a.pdf"), "A");
  write(in + QStringLiteral("/empty.pdf"), "");
  write(in + QStringLiteral("/taken.pdf"), "NEW");
  write(in + QStringLiteral("/b.jpg"), "B");
  dlgFtpUpLoad dlg;
  dlg.Init(QStringLiteral("T_DA"), QStringLiteral("合同"), QString(), QStringLiteral("合同"), 15);
  dlg.SetStore(&store);
  modal.answer(QStringLiteral("文件长度为0，非法文件！"), vbOK);
  modal.answer(QStringLiteral("服务器上已存在同名文件"), vbOK, ModalDriver::Contains);
  modal.answer(QStringLiteral("成功上传[2[个文件"), vbOK);
  // A multiple choice arrives as one string: the folder first, then the bare file names, separated
  // by null characters. A single file is passed as a plain path, as the next test does.
  dlg.AddFtpFiles(in + QChar(0) + QStringLiteral("a.pdf") + QChar(0) + QStringLiteral("empty.pdf") +
                  QChar(0) + QStringLiteral("taken.pdf") + QChar(0) + QStringLiteral("b.jpg"));
  EXPECT_EQ(dlg.mdicRetRs.size(), 2);
  EXPECT_EQ(testdb::Column(*db, QStringLiteral("Select FileName || '.' || FileExt From T_DA Order By ID")),
            (QStringList{QStringLiteral("a.pdf"), QStringLiteral("b.jpg")}));
  // Had the upload overwritten the file, this would read NEW.
  EXPECT_EQ(read(root + QStringLiteral("/ftp/15/合同/taken.pdf")), "OTHER ROW'S FILE");
  EXPECT_EQ(filesUnder(root + QStringLiteral("/ftp")),
            (QStringList{QStringLiteral("15/合同/a.pdf"), QStringLiteral("15/合同/b.jpg"),
                         QStringLiteral("15/合同/taken.pdf")}));
}

// The name breaks the CHECK on T_DA.FileName, so the insert fails for a file that the store itself
// would accept. Row and file must stand or fall together.
TEST_F(ArchiveTest, UploadWhoseRowCannotBeWrittenLeavesNoFileBehind) {
  material::FolderStore store(root + QStringLiteral("/ftp"));
  QDir().mkpath(root + QStringLiteral("/ftp"));
  const QString local = write(root + QStringLiteral("/in/20230002_refused.jpg"), "JPEG");
  dlgFtpUpLoad dlg;
  dlg.Init(QStringLiteral("T_DA"), QStringLiteral("合同"), QStringLiteral("ObjID"), QStringLiteral("合同"), 15);
  dlg.SetStore(&store);
  modal.answer(QStringLiteral("上传错误:AddFtpFile:"), vbOK, ModalDriver::Contains);
  dlg.AddFtpFiles(local);
  // 2 reports the failed upload, where a successful one gives 1.
  EXPECT_EQ(dlg.mRet, 2);
  EXPECT_EQ(testdb::Scalar(*db, QStringLiteral("Select Count(*) From T_DA")).toInt(), 0);
  EXPECT_TRUE(filesUnder(root + QStringLiteral("/ftp")).isEmpty());
  // The failure recorded here is the expected one.
  errors.clear();
}

TEST_F(ArchiveTest, UnreachableFtpServerImportsNothingAndDeleteAsksFirst) {
  gParm.ServerFTP = QStringLiteral("127.0.0.1:1");  // nobody listens there
  const QString src = root + QStringLiteral("/scan");
  // The key matches employee 37, so the connection is the only thing that can stop this import.
  write(src + QStringLiteral("/20230001_x.pdf"), "X");
  {
    dlgDAImp dlg;
    ChooseImportCategory(dlg, QStringLiteral("T_DA"));
    dlg.chkUseFTP->setChecked(true);
    dlg.txtSrcFolder[0]->setText(src);
    modal.answer(QStringLiteral("无法正确连接FTP服务器，请确认FTP服务器是否开启？"), vbOK, ModalDriver::Contains);
    dlg.cmdOk_Click();
  }
  // An FTP import moves its source files away once they are uploaded; with no upload the file must
  // stay where it was.
  EXPECT_TRUE(QFile::exists(src + QStringLiteral("/20230001_x.pdf")));
  EXPECT_EQ(testdb::Scalar(*db, QStringLiteral("Select Count(*) From T_DA")).toInt(), 0);

  testdb::Exec(*db, QStringLiteral("Insert Into T_DA (ID, ObjID, FilePath, FileName, FileExt) "
                                   "Values (1, 15, '15/合同', 'a', 'pdf')"));
  // Cancel has to come first, because OK removes the row that both rounds open.
  for (int answer : {vbCancel, vbOK}) {
    dlgFtpUpLoad dlg;
    dlg.Init(QStringLiteral("T_DA"), QStringLiteral("合同"), QStringLiteral("ObjID"), QString(), 15);
    dlg.SetEditMode(4, db->OpenRs(QStringLiteral("Select * From T_DA Where ID=1")));
    // This question belongs to the unreachable server: where the file can be reached, the other
    // tests delete without being asked.
    modal.answer(QStringLiteral("点击确定将会从数据库中删除记录"), answer, ModalDriver::Contains);
    // Queued only for OK, since after Cancel the dialog ends without a second message.
    if (answer == vbOK)
      modal.answer(QStringLiteral("FTP服务器上不存在该文件，已经从数据库中成功删除该记录"), vbOK,
                   ModalDriver::Contains);
    dlg.cmdOK_Click();
    EXPECT_EQ(testdb::Scalar(*db, QStringLiteral("Select Count(*) From T_DA")).toInt(),
              answer == vbOK ? 0 : 1);
  }
}

// Renames and deletes through the upload dialog, against the given store (null: the FTP server
// of the data file's parameters).
class MaterialRows {
 public:
  // Both arguments are borrowed and must outlive this object.
  MaterialRows(DataLink& db, material::IMaterialStore* store) : db_(db), store_(store) {}
  // Opens the dialog on row id in mode 3 (rename to name) or 4 (delete).
  void run(qint32 id, qint32 oper, const QString& name = {}) {
    // A new dialog for every call, so a refused rename cannot influence the next one.
    dlgFtpUpLoad dlg;
    dlg.Init(QStringLiteral("T_DA"), QStringLiteral("合同"), QStringLiteral("ObjID"), QString(), 15);
    dlg.SetEditMode(oper, db_.OpenRs(QStringLiteral("Select * From T_DA Where ID=%1").arg(id)));
    if (store_) dlg.SetStore(store_);
    dlg.FormLoad();
    // The name is typed after FormLoad, in the order a user would meet the opened dialog; a delete
    // needs no name.
    if (oper == 3) dlg.txtRemoteFileName->setText(name);
    dlg.cmdOK_Click();
  }

 private:
  DataLink& db_;
  material::IMaterialStore* store_;
};

// Two rows, a.pdf and b.pdf, in 15/合同 of the store under folder.
void MakeTwoMaterialRows(DataLink& db, const QString& folder) {
  QDir().mkpath(folder + QStringLiteral("/15/合同"));
  for (const char* name : {"a", "b"}) {
    QFile f(folder + QStringLiteral("/15/合同/") + QLatin1String(name) + QStringLiteral(".pdf"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The content names its own file, so a file overwritten by the other one is noticed.
    f.write(QByteArray("BYTES OF ") + name);
  }
  // The rows are inserted directly, without the dialog, so IDs 1 and 2 must still be free in T_DA.
  testdb::Exec(db, QStringLiteral("Insert Into T_DA (ID, ObjID, FilePath, FileName, FileExt) Values "
                                  "(1, 15, '15/合同', 'a', 'pdf'), (2, 15, '15/合同', 'b', 'pdf')"));
}

// Each refused action must leave both the rows and the files as they were. The store lies two
// levels below root, so a file that escaped from it would still land inside the tree being
// compared.
TEST_F(ArchiveTest, UploadDialogKeepsTypedNamesInsideTheStoreAndRowsWithTheirFiles) {
  const QString ftp = root + QStringLiteral("/store/ftp");
  material::FolderStore store(ftp);
  MakeTwoMaterialRows(*db, ftp);
  MaterialRows rows(*db, &store);
  // Lists the whole of root, not just the store: from store/ftp/15/合同 the name
  // ../../../renamed_out would end up in store, outside ftp.
  const QStringList before = filesUnder(root);

  // Names that would move the file out of its folder, or onto another row's file.
  for (const QString& name : {QStringLiteral("../../../renamed_out"), QStringLiteral("x/y"), QStringLiteral("x\\y")}) {
    SCOPED_TRACE(name.toStdString());
    modal.answer(mdlDraw::kBadNameMsg, vbOK, ModalDriver::Contains);
    rows.run(1, 3, name);
  }
  modal.answer(QStringLiteral("服务器上已存在同名文件，请换一个文件名"), vbOK, ModalDriver::Contains);
  // b.pdf belongs to row 2; renaming a to b would destroy its bytes and leave two rows pointing to
  // one file.
  rows.run(1, 3, QStringLiteral("b"));
  EXPECT_EQ(testdb::Column(*db, QStringLiteral("Select FileName From T_DA Order By ID")),
            (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  EXPECT_EQ(filesUnder(root), before);
  EXPECT_EQ(read(ftp + QStringLiteral("/15/合同/b.pdf")), "BYTES OF b");

  // A record folder that climbs out is refused at add.
  {
    const QString local = write(root + QStringLiteral("/in/new.pdf"), "NEW");
    dlgFtpUpLoad dlg;
    // From the folder 15 in the store, ../../.. leads up to root itself, where the copy would show
    // in the listing below.
    dlg.Init(QStringLiteral("T_DA"), QStringLiteral("合同"), QStringLiteral("ObjID"), QStringLiteral("../../.."), 15);
    dlg.SetStore(&store);
    modal.answer(mdlDraw::kBadNameMsg, vbOK, ModalDriver::Contains);
    dlg.AddFtpFiles(local);
    EXPECT_EQ(testdb::Scalar(*db, QStringLiteral("Select Count(*) From T_DA")).toInt(), 2);
    // The upload's own source file lies under root too, so it is the one permitted addition.
    QStringList expected = before + QStringList{QStringLiteral("in/new.pdf")};
    expected.sort();
    EXPECT_EQ(filesUnder(root), expected);
  }

  // A row that cannot be deleted keeps its file; once it can, both go.
  testdb::Exec(*db, QStringLiteral("Create Trigger T_DA_Keep Before Delete On T_DA Begin "
                                   "Select Raise(Abort, 'kept by a rule'); End"));
  // The trigger makes the database refuse the delete. If the file were removed for good before the
  // row, this refusal would leave a row without its file.
  modal.answer(QStringLiteral("删除记录失败："), vbOK, ModalDriver::Contains);
  rows.run(1, 4);
  EXPECT_EQ(testdb::Scalar(*db, QStringLiteral("Select Count(*) From T_DA")).toInt(), 2);
  EXPECT_EQ(read(ftp + QStringLiteral("/15/合同/a.pdf")), "BYTES OF a");
  testdb::Exec(*db, QStringLiteral("Drop Trigger T_DA_Keep"));
  modal.answer(QStringLiteral("删除文件成功！"), vbOK);
  rows.run(1, 4);
  EXPECT_EQ(filesUnder(ftp), QStringList{QStringLiteral("15/合同/b.pdf")});
  errors.clear();
}

// Uses the store directly, without a dialog. Put has to replace an existing file, and in the same
// folder it clears abandoned .part files while leaving recent ones alone.
TEST_F(ArchiveTest, FolderStoreReplacesAFileOnlyOnceTheNewOneIsInAndClearsCutUploads) {
  const QString ftp = root + QStringLiteral("/ftp");
  material::FolderStore store(ftp);
  write(ftp + QStringLiteral("/f/x.pdf"), "OLD");
  // A part file is hidden and named after its target: y.pdf is uploaded as .y.pdf.part.
  const QString stale = write(ftp + QStringLiteral("/f/.y.pdf.part"), "CUT");
  const QString fresh = write(ftp + QStringLiteral("/f/.z.pdf.part"), "RUNNING");
  // Only this part is dated back, to twice the age limit; the other keeps its current time and so
  // counts as running.
  ASSERT_TRUE(MakePartStale(stale));
  const QString local = write(root + QStringLiteral("/in/x.pdf"), "NEW");
  QString error;
  ASSERT_TRUE(store.Put(local, QStringLiteral("f/x.pdf"), nullptr, &error)) << error.toStdString();
  EXPECT_EQ(read(ftp + QStringLiteral("/f/x.pdf")), "NEW");
  EXPECT_FALSE(QFile::exists(stale)) << "a part nobody writes any more is cleared";
  EXPECT_TRUE(QFile::exists(fresh)) << "a part still being written is another upload's";

  // Paths leading out of the root are refused by every operation.
  for (const QString& out : {QStringLiteral("../out.pdf"), QStringLiteral("f/../../out.pdf")}) {
    SCOPED_TRACE(out.toStdString());
    EXPECT_FALSE(store.Put(local, out, nullptr, &error));
    EXPECT_FALSE(store.Rename(QStringLiteral("f/x.pdf"), out, &error));
    EXPECT_FALSE(store.Remove(out, &error));
    // Exists answers true although no such file is there, which makes a caller that looks for a
    // free name turn away from it.
    EXPECT_TRUE(store.Exists(out)) << "counted as taken: nothing is written there";
  }
  EXPECT_FALSE(QFile::exists(root + QStringLiteral("/out.pdf")));
}

// Without a record of the folders already visited, the walk would go round through sub/up without
// end.
TEST_F(ArchiveTest, FolderImportWalksEachFolderOnceThroughLinkLoops) {
  const QString src = root + QStringLiteral("/scan"), dst = root + QStringLiteral("/store");
  QDir().mkpath(dst);
  write(src + QStringLiteral("/sub/20230001_diploma.pdf"), "PDF-1");
  ASSERT_TRUE(QFile::link(src, src + QStringLiteral("/sub/up")));       // back to the top
  ASSERT_TRUE(QFile::link(src + QStringLiteral("/sub"), src + QStringLiteral("/again")));  // the same folder twice
  dlgDAImp dlg;
  RunFolderImport(dlg, QStringLiteral("T_DA"), src, dst, modal);
  EXPECT_EQ(testdb::Scalar(*db, QStringLiteral("Select Count(*) From T_DA")).toInt(), 1);
  // The zero matters: a second visit to the file would be refused as a repeated name and counted
  // as not imported, while the table would still hold one row.
  EXPECT_TRUE(dlg.txtMsg->toPlainText().contains(QStringLiteral("成功导入1个文件，未导入0个文件")));
}

// The same dialogs against the loopback FTP server (scripts/ftptest.sh; QX_FTP_* set).
class ArchiveFtpTest : public ArchiveTest {
 protected:
  // The base constructor has already cleared the parameters, so the values set here stay in force
  // for the test until the destructor resets them. GTEST_SKIP in SetUp keeps the test body from
  // running.
  void SetUp() override {
    const QByteArray host = qgetenv("QX_FTP_HOST");
    if (host.isEmpty()) GTEST_SKIP() << "no test FTP server (QX_FTP_HOST)";
    gParm.ServerFTP = QString::fromUtf8(host) + QLatin1Char(':') + QString::fromUtf8(qgetenv("QX_FTP_PORT"));
    gParm.FtpUser = QString::fromUtf8(qgetenv("QX_FTP_USER"));
    gParm.FtpPwd = QString::fromUtf8(qgetenv("QX_FTP_PWD"));
    // The server's root as a local folder, which lets the tests check and prepare files without
    // going through FTP.
    served = QString::fromUtf8(qgetenv("QX_FTP_DIR")) + QStringLiteral("/root");
  }
  QString served;
};

TEST_F(ArchiveFtpTest, ImportUploadsMovesSourceAndRecordsSlashPaths) {
  const QString src = root + QStringLiteral("/scan");
  write(src + QStringLiteral("/20230001_ftp.pdf"), "FTP-PDF");
  write(src + QStringLiteral("/zz_none.pdf"), "X");
  dlgDAImp dlg;
  // The empty target folder makes RunFolderImport tick the FTP box.
  RunFolderImport(dlg, QStringLiteral("T_DA"), src, {}, modal);
  EXPECT_EQ(testdb::Rows(*db, QStringLiteral("Select ObjID, FilePath, FileName, FileExt From T_DA")),
            QStringList{QStringLiteral("37|37/学历学位|20230001_ftp|pdf")});
  EXPECT_EQ(read(served + QStringLiteral("/37/学历学位/20230001_ftp.pdf")), "FTP-PDF");
  // The listing includes hidden files, so a .part file left by the upload would show.
  EXPECT_EQ(filesUnder(served + QStringLiteral("/37")), QStringList{QStringLiteral("学历学位/20230001_ftp.pdf")});
  EXPECT_FALSE(QFile::exists(src + QStringLiteral("/20230001_ftp.pdf")));
  // The uploaded source file is moved into a folder for the current month under outPut in the work
  // folder.
  EXPECT_TRUE(QFile::exists(gSet.DftPathWork + QStringLiteral("/outPut/") +
                            QDate::currentDate().toString(QStringLiteral("yyyyMM")) +
                            QStringLiteral("/20230001_ftp.pdf")));
  EXPECT_FALSE(QFile::exists(AppInfo::Path() + QStringLiteral("/outPut")));
  // A file that matches no employee is not uploaded and therefore stays in the source folder.
  EXPECT_TRUE(QFile::exists(src + QStringLiteral("/zz_none.pdf")));
}

TEST_F(ArchiveFtpTest, UploadDialogAddsRenamesAndDeletesOnTheServer) {
  // The Chinese name has to come through the transfer intact, and so do all 10000 bytes.
  const QString local = write(root + QStringLiteral("/in/证书.jpg"), QByteArray(10000, 'j'));
  {
    dlgFtpUpLoad dlg;
    // Record 16 keeps this test's folder on the shared server apart from the 15 used by the next
    // one.
    dlg.Init(QStringLiteral("T_DA"), QStringLiteral("合同"), QStringLiteral("ObjID"), QStringLiteral("合同"), 16);
    modal.answer(QStringLiteral("已经成功上传并保存到数据库中！"), vbOK);
    dlg.AddFtpFiles(local);
    ASSERT_EQ(dlg.mRet, 1);
  }
  EXPECT_EQ(read(served + QStringLiteral("/16/合同/证书.jpg")), QByteArray(10000, 'j'));
  // Rename goes before delete, which removes the row; the row is the only one in the table, so the
  // query needs no condition.
  for (int oper : {3, 4}) {
    dlgFtpUpLoad dlg;
    dlg.Init(QStringLiteral("T_DA"), QStringLiteral("合同"), QStringLiteral("ObjID"), QString(), 16);
    dlg.SetEditMode(oper, db->OpenRs(QStringLiteral("Select * From T_DA")));
    dlg.FormLoad();
    if (oper == 3) {
      dlg.txtRemoteFileName->setText(QStringLiteral("新证书"));
      modal.answer(QStringLiteral("已经成功更新文件并保存到数据库中！"), vbOK);
    } else {
      modal.answer(QStringLiteral("删除文件成功！"), vbOK);
    }
    dlg.cmdOK_Click();
    EXPECT_TRUE(dlg.mbSuccess);
    // After the delete the folder must be empty instead, which is checked below the loop.
    if (oper == 3)
      EXPECT_EQ(filesUnder(served + QStringLiteral("/16")), QStringList{QStringLiteral("合同/新证书.jpg")});
  }
  EXPECT_TRUE(filesUnder(served + QStringLiteral("/16")).isEmpty());
  EXPECT_EQ(testdb::Scalar(*db, QStringLiteral("Select Count(*) From T_DA")).toInt(), 0);
}

TEST_F(ArchiveFtpTest, UploadDialogRefusesATakenRenameAndKeepsARowThatCannotGo) {
  // The files are put straight into the server's folder, so only the renames and deletes go
  // through FTP.
  MakeTwoMaterialRows(*db, served);
  // Without a store the dialog turns to the server set in gParm.
  MaterialRows rows(*db, nullptr);
  // The server itself would replace b.pdf on a rename.
  modal.answer(QStringLiteral("服务器上已存在同名文件，请换一个文件名"), vbOK, ModalDriver::Contains);
  rows.run(1, 3, QStringLiteral("b"));
  // Both contents are compared, because a listing alone would not show which bytes ended up under
  // b.pdf.
  EXPECT_EQ(read(served + QStringLiteral("/15/合同/a.pdf")), "BYTES OF a");
  EXPECT_EQ(read(served + QStringLiteral("/15/合同/b.pdf")), "BYTES OF b");
  modal.answer(mdlDraw::kBadNameMsg, vbOK, ModalDriver::Contains);
  rows.run(1, 3, QStringLiteral("../../../out"));
  EXPECT_EQ(filesUnder(served + QStringLiteral("/15")),
            (QStringList{QStringLiteral("合同/a.pdf"), QStringLiteral("合同/b.pdf")}));

  testdb::Exec(*db, QStringLiteral("Create Trigger T_DA_Keep Before Delete On T_DA Begin "
                                   "Select Raise(Abort, 'kept by a rule'); End"));
  modal.answer(QStringLiteral("删除记录失败："), vbOK, ModalDriver::Contains);
  // As in the folder test, the refused delete must leave the file on the server, here for row 2.
  rows.run(2, 4);
  EXPECT_EQ(testdb::Scalar(*db, QStringLiteral("Select Count(*) From T_DA")).toInt(), 2);
  EXPECT_EQ(filesUnder(served + QStringLiteral("/15")),
            (QStringList{QStringLiteral("合同/a.pdf"), QStringLiteral("合同/b.pdf")}));
  errors.clear();
  // The two files were never deleted through the dialog, so the shared folder is tidied by hand.
  QDir(served + QStringLiteral("/15")).removeRecursively();
}

TEST_F(ArchiveFtpTest, ReimportReplacesTheFileOnlyOnceTheNewOneIsInAndClearsCutUploads) {
  const QString src = root + QStringLiteral("/scan");
  // Employee 38's folder: the first import test, which may run at the same time, uses 37's.
  const QString folder = served + QStringLiteral("/38/学历学位");
  QDir().mkpath(folder);
  ASSERT_TRUE(MakePartStale(write(folder + QStringLiteral("/.cut.pdf.part"), "CUT")));
  // Just written, so its age is below the limit and the import has to leave it alone.
  write(folder + QStringLiteral("/.running.pdf.part"), "RUNNING");
  for (const char* bytes : {"FIRST", "SECOND"}) {
    // Written anew in each round, because the import before it moved the source file away.
    write(src + QStringLiteral("/20230002_ftp.pdf"), bytes);
    dlgDAImp dlg;
    RunFolderImport(dlg, QStringLiteral("T_DA"), src, {}, modal);
    // The second round must read SECOND, which proves the stored file was replaced and not refused
    // as a taken name.
    EXPECT_EQ(read(folder + QStringLiteral("/20230002_ftp.pdf")), bytes);
  }
  // The second import replaces the row of employee 38 instead of adding another.
  EXPECT_EQ(testdb::Scalar(*db, QStringLiteral("Select Count(*) From T_DA")).toInt(), 1);
  EXPECT_EQ(filesUnder(folder), (QStringList{QStringLiteral(".running.pdf.part"), QStringLiteral("20230002_ftp.pdf")}))
      << "the old file was moved aside and removed, the cut upload cleared, the running one kept";
  QDir(served + QStringLiteral("/38")).removeRecursively();  // the server's folder is shared by the tests
}

}  // namespace
