/*
 * Checks the file and folder dialogs of mdlFile and its path, folder and text file helpers. No
 * real dialog is answered by hand: a ModalDriver is given the answers beforehand, the function
 * under test runs, and the requests recorded in shown() are compared with the expected title,
 * filter and start folder. Start folders come from gSet, which SetUp points into the temporary
 * installation. Answers have to be queued before the call that consumes them, and an empty path
 * stands for a cancelled dialog.
 */
#include <QDir>

#include "SettingsFixture.h"
#include "common/AppInfo.h"
#include "support/ModalDriver.h"
#include "system/mdlFile.h"

class FileDialogTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    SetAppTitle(QStringLiteral("启序zazuzuzi"));
    // Each setting gets a different path, so an expected start folder shows which setting was
    // used. Only the strings are set here; the dialog requests are expected to carry them whether
    // or not the folders exist.
    gSet.DftPathWork = install.file(QStringLiteral("work"));
    gSet.DftPathOutput = install.file(QStringLiteral("work/Output"));
    gSet.DftPathBackup = install.file(QStringLiteral("work/Backup"));
    gSet.DftPathRpt = install.file(QStringLiteral("Report"));
    gSet.DftPathMtl = install.file(QStringLiteral("work/Price"));
    gSet.DftPathPhoto = install.file(QStringLiteral("work/Image"));
  }

  // Creates an empty file below the installation and returns its full path. The permissions are
  // reduced only after closing, because the file must first be opened for writing. Read-only here
  // means that the owner's write bit is missing, which is the bit the overwrite test looks at.
  QString makeFile(const QString& name, bool readOnly) {
    const QString path = install.file(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    if (readOnly) f.setPermissions(QFile::ReadOwner | QFile::ReadGroup);
    return path;
  }
};

TEST_F(FileDialogTest, SaveDialogSetUpByKeyAndPath) {
  ModalDriver modal;
  // One reusable answer cancels all four dialogs below, so this test is about what is asked for
  // and not about what is returned.
  modal.answerFile(QString(), QString()).reusable();
  const QString folder = install.file(QStringLiteral("exports"));

  // A path ending with a separator is the start folder, with no name proposed.
  EXPECT_EQ(mdlFile::ShowSaveDialog(folder + u'/', QStringLiteral("xls"), QString()), QString());
  // A bare name starts in the key's folder and is proposed.
  mdlFile::ShowSaveDialog(QStringLiteral("月报.tab"), QStringLiteral("rpt"), QStringLiteral("保存报表"));
  // The key is given in upper case on purpose: it must select the same "*.bak" filter as the lower
  // case one.
  mdlFile::ShowSaveDialog(folder + QStringLiteral("/a.bak"), QStringLiteral("BAK"), QString());
  mdlFile::ShowSaveDialog(QString(), QStringLiteral("zip"), QString());

  // The requests are listed in call order, so index 0 belongs to the "xls" call and index 3 to the
  // "zip" call.
  const auto& shown = modal.shown();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].kind, ModalKind::SaveFile);
  EXPECT_EQ(shown[0].title, QStringLiteral("另存为..."));
  EXPECT_EQ(shown[0].filter, QStringLiteral("电子表格文件(*.xls)|*.xls|所有文件(*.*)|*.*"));
  // The separator at the end of the passed path is dropped: "exports/" is requested as "exports".
  EXPECT_EQ(shown[0].initDir, folder);
  EXPECT_EQ(shown[0].defaultText, QString());
  EXPECT_EQ(shown[0].defaultExt, QStringLiteral("xls"));
  EXPECT_TRUE(shown[0].overwritePrompt);

  EXPECT_EQ(shown[1].title, QStringLiteral("保存报表"));
  EXPECT_EQ(shown[1].filter, QStringLiteral("报表文件(*.tab)|*.tab|报表文件(*.rpt)|*.rpt|所有文件(*.*)|*.*"));
  EXPECT_EQ(shown[1].initDir, gSet.DftPathRpt);
  EXPECT_EQ(shown[1].defaultText, QStringLiteral("月报.tab"));

  EXPECT_EQ(shown[2].filter, QStringLiteral("备份文件(*.bak)|*.bak|所有文件(*.*)|*.*"));
  EXPECT_EQ(shown[2].initDir, folder);  // the path's folder wins over the key's
  EXPECT_EQ(shown[2].defaultText, QStringLiteral("a.bak"));

  EXPECT_EQ(shown[3].filter, QString());  // unknown key: no filter, no start folder
  EXPECT_EQ(shown[3].initDir, QString());
}

TEST_F(FileDialogTest, ReadOnlyFileAsksBeforeItIsOverwritten) {
  const QString ro = makeFile(QStringLiteral("locked.xls"), true);
  // The question must match word for word, with the full path in square brackets, because the
  // driver's answer is tied to this text.
  const QString question = u'[' + ro + QStringLiteral("]是一个只读文件,是否强行覆盖它?");
  {
    ModalDriver modal;
    modal.answerFile(QString(), ro);
    modal.answer(question, vbNo);
    // Answering No makes the call return an empty string, just like a cancelled dialog, and leaves
    // the file read-only.
    EXPECT_EQ(mdlFile::ShowSaveDialog(QString(), QStringLiteral("xls")), QString());
    // Two requests are expected: the save dialog at index 0 and the message box at index 1.
    ASSERT_EQ(modal.shown().size(), 2u);
    EXPECT_EQ(modal.shown()[1].style, vbYesNo | vbQuestion);
    EXPECT_EQ(modal.shown()[1].title, QStringLiteral("启序zazuzuzi"));
    EXPECT_FALSE(QFileInfo(ro).permissions() & QFileDevice::WriteOwner);
  }
  {
    // A new driver in its own scope starts with an empty list of answers and requests, so nothing
    // carries over from the No case.
    ModalDriver modal;
    modal.answerFile(QString(), ro);
    modal.answer(question, vbYes);
    EXPECT_EQ(mdlFile::ShowSaveDialog(QString(), QStringLiteral("xls")), ro);
    // Yes does more than return the path: the owner's write permission is switched on, so that the
    // caller can then overwrite the file.
    EXPECT_TRUE(QFileInfo(ro).permissions() & QFileDevice::WriteOwner);
  }
  {
    // A writable file and a cancelled dialog ask nothing more.
    const QString rw = makeFile(QStringLiteral("open.xls"), false);
    ModalDriver modal;
    modal.answerFile(QString(), rw);
    modal.answerFile(QString(), QString());
    EXPECT_EQ(mdlFile::ShowSaveDialog(QString(), QStringLiteral("xls")), rw);
    EXPECT_EQ(mdlFile::ShowSaveDialog(QString(), QStringLiteral("xls")), QString());
    // Two calls and two requests: had either call asked about overwriting, the count would be 3.
    EXPECT_EQ(modal.shown().size(), 2u);
  }
}

TEST_F(FileDialogTest, OpenDialogKeys) {
  // One open dialog per key with the request it must produce. The folders are read from gSet while
  // the table is built, which works because SetUp has already filled it. An empty initDir means
  // the key brings no start folder, and an empty filter means the key is unknown.
  struct Case {
    const char* key;
    QString title;
    QString filter;
    QString initDir;
  } cases[] = {
      {"exe", QStringLiteral("选用应用程序"), QStringLiteral("应用程序(*.exe)|*.exe|所有文件(*.*)|*.*"), QString()},
      {"XLS", QStringLiteral("电子表格文件"), QStringLiteral("电子表格文件(*.xls)|*.xls|所有文件(*.*)|*.*"), gSet.DftPathWork},
      {"xlsx", QStringLiteral("电子表格文件"), QStringLiteral("电子表格文件Excel(*.xls;*.xlsx)|*.xls;*.xlsx;"), gSet.DftPathWork},
      {"bmp", QStringLiteral("打开"), QStringLiteral("位图文件(*.bmp)|*.bmp|图像(*.gif)|*.gif|JPEG图像(*.jpg)|*.jpg"), gSet.DftPathWork},
      {"lb_mdb", QStringLiteral("鲁班算量接口"), QStringLiteral("鲁班算量接口(*.mdb)|*.mdb|所有文件(*.*)|*.*"), gSet.DftPathOutput},
      {"ini", QStringLiteral("打开"), QStringLiteral("INI文件(*.ini)|*.sys|所有文件(*.*)|*.*"), gSet.DftPathWork},
      {"txt", QStringLiteral("文本文件"), QStringLiteral("文本文件(*.txt)|*.txt|所有文件(*.*)|*.*|所有文件(*.*)|*.*"), gSet.DftPathBackup},
      {"mtl", QStringLiteral("商品价格文件"), QStringLiteral("电子表格文件(*.mtl)|*.mtl|所有文件(*.*)|*.*"), gSet.DftPathMtl},
      {"bak", QStringLiteral("选用备份文件"), QStringLiteral("备份文件(*.bak)|*.bak|所有文件(*.*)|*.*"), gSet.DftPathBackup},
      {"jpg", QStringLiteral("选用图片文件"), QStringLiteral("图片文件(*.jpg)|*.jpg|所有文件(*.*)|*.*"), gSet.DftPathPhoto},
      {"pic", QStringLiteral("选用图片文件"), QStringLiteral("所有图片文件|*.jpg;*.bmp;*.png;*.ico;*.jpeg;*.gif;|所有文件(*.*)|*.*"), gSet.DftPathPhoto},
      {"picex", QStringLiteral("选用图片文件"), QStringLiteral("所有图片文件|*.jpg;*.bmp;*.png;*.ico;*.jpeg;*.gif;|所有文件(*.*)|*.*"), QString()},
      {"fmt", QStringLiteral("打开"), QStringLiteral("报表文件(*.tab)|*.tab|报表文件(*.rpt)|*.rpt|所有文件(*.*)|*.*"), gSet.DftPathRpt},
      {"other", QStringLiteral("打开"), QString(), QString()},
  };
  // A fresh driver for each key keeps the request at index 0. The key is added to the failure
  // text, since all rows share the same expectations.
  for (const Case& c : cases) {
    ModalDriver modal;
    // The chosen path does not exist; it has to come back unchanged, so the open dialog's result
    // may not depend on a check of the file.
    modal.answerFile(QString(), QStringLiteral("/x/chosen"));
    EXPECT_EQ(mdlFile::ShowOpenDialog(QString(), QString::fromLatin1(c.key)), QStringLiteral("/x/chosen"));
    ASSERT_EQ(modal.shown().size(), 1u) << c.key;
    const ModalRequest& r = modal.shown()[0];
    EXPECT_EQ(r.kind, ModalKind::OpenFile) << c.key;
    EXPECT_EQ(r.title, c.title) << c.key;
    EXPECT_EQ(r.filter, c.filter) << c.key;
    EXPECT_EQ(r.initDir, c.initDir) << c.key;
    EXPECT_EQ(r.defaultText, QString()) << c.key;
  }
}

TEST_F(FileDialogTest, OpenDialogFoldersKeyAndMultipleChoice) {
  ModalDriver modal;
  modal.answerFile(QString(), QString()).reusable();
  // The key comes back in lower case.
  QString key = QStringLiteral("XLS");
  // The key is changed in the caller's variable even though the dialog is cancelled. With no
  // report folder given, the start folder is the folder part of the path, "/data/in".
  EXPECT_EQ(mdlFile::ShowOpenDialog(QStringLiteral("/data/in/list.xls"), key), QString());
  EXPECT_EQ(key, QStringLiteral("xls"));
  // Report keys take the caller's report folder over the path's folder.
  mdlFile::ShowOpenDialog(QStringLiteral("/data/in/a.tab"), QStringLiteral("tab"), false, QStringLiteral("/rpt"));
  // An empty report folder does not count as a choice, so the path's folder is used again.
  mdlFile::ShowOpenDialog(QStringLiteral("/data/in/a.tab"), QStringLiteral("tab"), false, QString());
  ASSERT_EQ(modal.shown().size(), 3u);
  EXPECT_EQ(modal.shown()[0].initDir, QStringLiteral("/data/in"));
  EXPECT_EQ(modal.shown()[1].initDir, QStringLiteral("/rpt"));
  EXPECT_EQ(modal.shown()[2].initDir, QStringLiteral("/data/in"));

  // This second driver takes over while the first is still in scope, so the requests from here on
  // are found in multi.shown().
  ModalDriver multi;
  // The three answers are used up in this order: several files, one file, none.
  multi.answerFiles(QString(), {QStringLiteral("/p/a.jpg"), QStringLiteral("/p/b.jpg")});
  multi.answerFiles(QString(), {QStringLiteral("/p/one.jpg")});
  multi.answerFiles(QString(), {});
  // The separator is built from a QChar so that the string really contains one NUL character.
  const QString nul(QChar(0));
  // Several files come back as the folder followed by the bare names, separated by NUL: "/p",
  // "a.jpg", "b.jpg". A single file comes back as a plain full path without NUL, and a cancelled
  // choice as an empty string, so callers must handle three shapes.
  EXPECT_EQ(mdlFile::ShowOpenDialog(QString(), QStringLiteral("picex"), true),
            QStringLiteral("/p") + nul + QStringLiteral("a.jpg") + nul + QStringLiteral("b.jpg"));
  EXPECT_EQ(mdlFile::ShowOpenDialog(QString(), QStringLiteral("picex"), true), QStringLiteral("/p/one.jpg"));
  EXPECT_EQ(mdlFile::ShowOpenDialog(QString(), QStringLiteral("picex"), true), QString());
  EXPECT_EQ(multi.shown()[0].kind, ModalKind::OpenFiles);
}

TEST_F(FileDialogTest, FolderChoosers) {
  ModalDriver modal;
  modal.answerFolder(QStringLiteral("选择备份目录"), QStringLiteral("/backup"));
  modal.answerFolder(QString(), QString());
  // BrowseForFolder passes on a title and no start folder; BrowseFolderEx does the opposite. The
  // checks on both requests keep the two from being mixed up.
  EXPECT_EQ(mdlFile::BrowseForFolder(nullptr, QStringLiteral("选择备份目录")), QStringLiteral("/backup"));
  EXPECT_EQ(mdlFile::BrowseFolderEx(nullptr, QStringLiteral("/start/here")), QString());
  ASSERT_EQ(modal.shown().size(), 2u);
  EXPECT_EQ(modal.shown()[0].initDir, QString());
  EXPECT_EQ(modal.shown()[1].initDir, QStringLiteral("/start/here"));
  EXPECT_EQ(modal.shown()[1].title, QString());
}

TEST_F(FileDialogTest, PathHelpers) {
  // Exactly one separator is expected between the parts, whether or not the folder already ends
  // with one. An empty folder still gets it, so "b.txt" becomes "/b.txt" and not a relative name.
  struct JoinCase {
    QString folder, name, joined;
  } joins[] = {
      {QStringLiteral("/a/"), QStringLiteral("b.txt"), QStringLiteral("/a/b.txt")},
      {QStringLiteral("/a"), QStringLiteral("b.txt"), QStringLiteral("/a/b.txt")},
      {QString(), QStringLiteral("b.txt"), QStringLiteral("/b.txt")},
  };
  for (const JoinCase& c : joins) EXPECT_EQ(mdlFile::JoinPath(c.folder, c.name), c.joined) << c.folder.toStdString();

  // A separator at the end is ignored, so "/a/b/" has the same parent as "/a/b". The root and a
  // bare name have no parent and give an empty string. Paths with backslashes are split too, and
  // the result keeps them.
  struct ParentCase {
    QString path, parent;
  } parents[] = {
      {QStringLiteral("/a/b"), QStringLiteral("/a")},
      {QStringLiteral("/a/b/"), QStringLiteral("/a")},
      {QStringLiteral("/a"), QStringLiteral("/")},
      {QStringLiteral("/"), QString()},
      {QStringLiteral("name"), QString()},
      {QStringLiteral("\\\\server\\share\\dir"), QStringLiteral("\\\\server\\share")},
  };
  for (const ParentCase& c : parents) EXPECT_EQ(mdlFile::GetParentPath(c.path), c.parent) << c.path.toStdString();
  // The empty path stands for the program folder.
  EXPECT_EQ(mdlFile::GetParentPath(QString()), install.root());
  // Without an argument the result is the folder that contains AppInfo::Path().
  EXPECT_EQ(mdlFile::GetParentPath(), QFileInfo(AppInfo::Path()).absolutePath());
  // The system directory: an existing folder, never a bare root.
  const QString systemDir = mdlFile::GetSystemDir();
  EXPECT_GT(systemDir.size(), 1);
  EXPECT_LE(systemDir.size(), 256);
  EXPECT_TRUE(QFileInfo(systemDir).isDir()) << systemDir.toStdString();
}

TEST_F(FileDialogTest, FolderTreesAndTextFiles) {
  // Creates the missing levels, "share" included, and returns the joined path.
  const QString deep = mdlFile::MakeFilePath(install.file(QStringLiteral("share")), QStringLiteral("2024/05/emp"));
  EXPECT_EQ(deep, install.file(QStringLiteral("share/2024/05/emp")));
  EXPECT_TRUE(QFileInfo(deep).isDir());
  EXPECT_NO_THROW(mdlFile::CreateFolderTree(deep));  // already there

  // A folder below a plain file cannot be made: the caller gets the error.
  const QString plain = makeFile(QStringLiteral("plain"), false);
  // A try block is used so that the error number can be checked as well; ADD_FAILURE catches the
  // case where nothing is raised.
  try {
    mdlFile::CreateFolderTree(plain + QStringLiteral("/sub/dir"));
    ADD_FAILURE() << "no error raised";
  } catch (const VbError& e) {
    EXPECT_EQ(e.Number, 75);
  }

  const QString txt = install.file(QStringLiteral("out.txt"));
  // The last argument chooses between appending (true) and replacing (false). Each call ends its
  // text with CR LF, so two calls give two lines, and the later call with false leaves only
  // "only".
  EXPECT_TRUE(mdlFile::WriteTextFile(QStringLiteral("第一行"), txt, false));
  EXPECT_TRUE(mdlFile::WriteTextFile(QStringLiteral("second"), txt, true));
  EXPECT_EQ(readAll(txt), QStringLiteral("第一行\r\nsecond\r\n"));
  EXPECT_TRUE(mdlFile::WriteTextFile(QStringLiteral("only"), txt, false));
  EXPECT_EQ(readAll(txt), QStringLiteral("only\r\n"));
  // A missing folder is not created here: the result is false and no error is raised.
  EXPECT_FALSE(mdlFile::WriteTextFile(QStringLiteral("x"), install.file(QStringLiteral("no/such/f.txt")), false));
}
