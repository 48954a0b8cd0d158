/*
 * Checks the window that manages data files in the file edition: creating, opening, importing,
 * renaming, marking as default and deleting. Each data file exists twice, as a row of DBList and
 * as a .sys file in the work folder, and most checks are about the two staying in step when a step
 * is refused or cancelled. Answers are queued in a ModalDriver before each action. Tests that
 * expect an early refusal queue only its message, which shows that the later dialogs are not
 * reached.
 */
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>

#include "accounts_wzd/WzdFileFixture.h"
#include "platform/ui/ModalSeam.h"

TEST_F(WzdFileTest, EmptyListOffersCreationAndTheNewFileOpensAndLogsIn) {
  // The shipped list is not empty, and the offer to create a data file is made only when no row
  // exists.
  ASSERT_TRUE(gSys.DBMng->Execute(QStringLiteral("Delete From DBList")));
  dlgWzdFile w;
  {
    ModalDriver modal;
    modal.answer("系统检测到您还未创建帐套数据！单击确定将自动创建一个新的帐套！", vbOK);
    modal.answerDialog("dlgInputDB", [](QDialog* d) {
      auto* dlg = static_cast<dlgInputDB*>(d);
      // The proposal: the program's name and the first free counter.
      EXPECT_EQ(dlg->txtCode->text(), QStringLiteral("qxrecords1"));
      dlg->txtName->setText(QStringLiteral("二〇二六年帐"));
      dlg->cmdOK->click();
      return dlg->result();
    });
    // Showing the window is enough to start the offer, so both answers have to be queued before
    // this call.
    w.show();
  }
  EXPECT_EQ(listRows(), QStringList{"qxrecords1|二〇二六年帐|0"});
  ASSERT_TRUE(QFileInfo::exists(workFile("qxrecords1")));
  // The work folder must hold only the finished file, with no .qxnew file left beside it.
  EXPECT_FALSE(QFileInfo::exists(workFile("qxrecords1") + ".qxnew"));
  const int row = rowOf(w, "qxrecords1");
  ASSERT_GT(row, 0);
  // The code is shown whole, not cut by its column.
  const int codeCol = w.grdPage->ColIndex(QStringLiteral("DBName"));
  // ColWidth is in twips and the text width in pixels, hence the conversion; the text must fit
  // with 4 pixels to spare.
  EXPECT_LE(QFontMetrics(w.grdPage->font()).horizontalAdvance(w.grdPage->TextMatrix(row, codeCol)),
            FlexGrid::TwipsToPixels(w.grdPage->ColWidth(codeCol)) - 4);
  w.grdPage->SetRow(row);

  // A cancelled login keeps the window open with nothing chosen.
  {
    ModalDriver modal;
    cancelLogin(modal);
    w.ProcOpenFile();
    // ModalResult stays 0 as long as nothing is chosen and becomes 2 once a data file is opened
    // and logged into.
    EXPECT_EQ(w.ModalResult, 0);
  }
  ModalDriver modal;
  answerLogin(modal, "Admin");
  w.tbrTop_ButtonClick(QStringLiteral("OK"));
  EXPECT_EQ(w.ModalResult, 2);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(gSys.UserName, QStringLiteral("Admin"));
  EXPECT_EQ(gSys.DBName, QStringLiteral("qxrecords1"));
  EXPECT_EQ(gSys.DBCaption, QStringLiteral("二〇二六年帐"));
  ASSERT_TRUE(gSys.DB && gSys.DB->IsOpen());
  // Comparing QFileInfo objects rather than strings accepts two spellings of the same path.
  EXPECT_EQ(QFileInfo(gSys.DB->DBSource), QFileInfo(workFile("qxrecords1")));
  EXPECT_TRUE(errors.empty());
}

TEST_F(WzdFileTest, OpenRefusesNoRowAndAMissingFile) {
  dlgWzdFile w;
  w.show();
  {
    ModalDriver modal;
    modal.answer("请选定要打开的帐套！", vbOK);
    w.grdPage->SetRow(0);
    w.ProcOpenFile();
  }
  create(w, "gone", "甲");
  // Only the file is removed and its row stays, so the code can still be selected. The check for
  // the file comes before the login, which is why no login answer is queued.
  ASSERT_TRUE(QFile::remove(workFile("gone")));
  w.grdPage->SetRow(rowOf(w, "gone"));
  ModalDriver modal;
  modal.answer("文件" + workFile("gone") + "不存在！请删掉该帐套后新建一个帐套！", vbOK);
  w.ProcOpenFile();
  EXPECT_EQ(w.ModalResult, 0);
  EXPECT_FALSE(gSys.DB);
}

TEST_F(WzdFileTest, CreationRefusesTakenAndUnsafeCodes) {
  dlgWzdFile w;
  w.show();
  create(w, "acme", "甲");
  const QStringList before = listRows();
  struct Case {
    QString code;
    QString message;
  };
  // The first code has the right form but is taken; the other two contain characters outside
  // letters, digits and underscore, so the rule for the form rejects them.
  const Case cases[] = {
      {"acme", "帐套" + workFile("acme") + " 已经存在,请重新输入!"},
      {"../escape", "帐套代号[../escape]只能由字母、数字和下划线组成，且不能以数字开头！"},
      {"a'b", "帐套代号[a'b]只能由字母、数字和下划线组成，且不能以数字开头！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code.toStdString());
    ModalDriver modal;
    answerInputDB(modal, c.code, "x");
    modal.answer(c.message, vbOK);
    w.ProcAddDelFile(2);
  }
  EXPECT_EQ(listRows(), before);
  // Joined to the work folder, "../escape" would lead one level up to this path, so the file is
  // looked for here and not in the work folder.
  EXPECT_FALSE(QFileInfo::exists(install.root() + "/escape.sys"));
}

TEST_F(WzdFileTest, ImportAcceptsOnlyDataFilesOfThisSystem) {
  dlgWzdFile w;
  w.show();
  const QStringList before = listRows();
  // A SQLite file of another program, and a file that is no database at all.
  const QString foreign = install.root() + "/foreign.sys";
  {
    // An empty file is an empty SQLite database; the link opens only files that exist.
    QFile empty(foreign);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    DataLink db;
    db.DBType = 0;
    db.DBSource = foreign;
    ASSERT_TRUE(db.Open());
    ASSERT_TRUE(db.Execute("Create Table Customers (ID INT, Name VARCHAR(20))"));
  }
  const QString text = install.root() + "/notes.sys";
  {
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("just some text, not a database\n");
  }
  struct Case {
    QString file;
    QString message;
  };
  // The two files fail at different stages: the first opens as a database but has only a Customers
  // table, while the second cannot be read as a database at all. Each stage has its own message.
  const Case refused[] = {
      {foreign, "数据库 不是启序软件系列的数据库！请检查后再导入！"},
      {text, "数据库 不是一个有效的数据库！请检查后再导入！"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.file.toStdString());
    ModalDriver modal;
    modal.answerFile("", c.file);
    modal.answer(c.message, vbOK);
    w.tbrTop_ButtonClick("Import");
  }
  EXPECT_EQ(listRows(), before);

  // A data file of this system is copied into the work folder under the proposed code.
  const QString ours = install.root() + "/ours.sys";
  ASSERT_TRUE(QFile::copy(install.dataPath() + "/tmpqx.sys", ours));
  ModalDriver modal;
  modal.answerFile("", ours);
  w.ProcImportDB();
  // An import asks for no caption, so the middle field is empty, and the new row is not made the
  // default.
  EXPECT_TRUE(listRows().contains("qxrecords1||0"));
  EXPECT_TRUE(QFileInfo::exists(workFile("qxrecords1")));
  EXPECT_GT(rowOf(w, "qxrecords1"), 0);
}

TEST_F(WzdFileTest, DefaultMarkAndRenameKeepOneDefaultAndQuotedNames) {
  dlgWzdFile w;
  w.show();
  create(w, "one", "一");
  create(w, "two", "二");
  FlexGrid* g = w.grdPage;
  const int isDft = g->ColIndex("IsDft");
  const int two = rowOf(w, "two");
  g->SetTextMatrix(two, isDft, "True");
  // The signal is emitted by hand to stand for the end of a user's edit; the window reacts to it
  // by writing the mark to DBList.
  emit g->AfterEdit(two, isDft);
  EXPECT_EQ(listRows(), (QStringList{"one|一|0", "qxrecordsData|默认帐套|0", "two|二|1"}));
  // The grid must follow the table: the mark may stand in the edited row and nowhere else.
  for (int r = g->FixedRows(); r < g->Rows(); ++r)
    EXPECT_EQ(g->ValueMatrix(r, isDft) != 0, r == two) << r;
  g->SetTextMatrix(two, isDft, "False");
  emit g->AfterEdit(two, isDft);
  // Taking the mark away does not pass it to another row, so having no default at all is a valid
  // state.
  EXPECT_FALSE(listRows().join(",").contains("|1"));

  g->SetRow(rowOf(w, "one"));
  ModalDriver modal;
  // The apostrophe has to reach both the table and the grid unchanged, although it is also the
  // quote character of SQL text.
  modal.answerInput("请输入新的帐套名称", "O'Brien 公司");
  w.ProcRenameFile();
  modal.answerInput("请输入新的帐套名称", "");  // cancelled: nothing changes
  w.ProcRenameFile();
  EXPECT_EQ(listRows().first(), QStringLiteral("one|O'Brien 公司|0"));
  EXPECT_EQ(g->TextMatrix(rowOf(w, "one"), g->ColIndex("ChineseName")), "O'Brien 公司");
}

// A deletion passes through five steps: the backup notice, the backup dialog, the question, the
// login and the final confirmation. Each block below stops one step further on, and only the last
// goes through all of them.
TEST_F(WzdFileTest, DeleteOffersBackupNeedsTheAdministratorAndRemovesFileAndRow) {
  dlgWzdFile w;
  w.show();
  create(w, "old", "旧帐");
  const QString file = workFile("old");
  const QString notice = "在删除帐套前，请先备份该帐套，然后再删除该帐套，点击确定开始备份帐套";
  const QString question =
      "删除帐套需要有该帐套管理员权限才可以删除,如果选择是将会弹出登录对话确认框确认您是否有删除"
      "权限！确信要删除帐套吗？";
  // Cancelling the backup does not stop the deletion; the question still follows, so each run has
  // to answer both.
  const auto cancelBackup = [](ModalDriver& modal) {
    modal.answerDialog("dlgBackRestore", [](QDialog*) { return int(QDialog::Rejected); });
  };

  // No, a cancelled login, and No at the last confirmation each leave file and row.
  {
    ModalDriver modal;
    // The row is selected only here; the later blocks rely on the selection surviving each refused
    // deletion.
    w.grdPage->SetRow(rowOf(w, "old"));
    modal.answer(notice, vbOK);
    cancelBackup(modal);
    modal.answer(question, vbNo);
    w.ProcAddDelFile(4);
  }
  {
    ModalDriver modal;
    modal.answer(notice, vbOK);
    cancelBackup(modal);
    modal.answer(question, vbYes);
    cancelLogin(modal);
    w.ProcAddDelFile(4);
  }
  {
    ModalDriver modal;
    modal.answer(notice, vbOK);
    cancelBackup(modal);
    modal.answer(question, vbYes);
    answerLogin(modal, "Admin");
    modal.answer("删除下列行：", vbNo, ModalDriver::Contains);
    w.ProcAddDelFile(4);
  }
  // A user without the administrator's rights is refused, and stays the current user.
  {
    DataLink db;
    db.DBType = 0;
    db.DBSource = file;
    ASSERT_TRUE(db.Open());
    // The clerk is written straight into the data file, with an empty password to match the
    // default of answerLogin and AuthGrade 0. The block ends this link before the window works
    // with the file again.
    ASSERT_TRUE(db.Execute(
        "INSERT INTO Sys_Users (ID, ParentID, OrderNo, Code, Name, Pwd, GroupID, PermID, "
        "AuthGrade, IsGroup, UserAuthID, IsTemp) VALUES (2, 0, 2, 'clerk', 'clerk', '', 0, 0, 0, "
        "0, 0, 0)"));
  }
  {
    ModalDriver modal;
    modal.answer(notice, vbOK);
    cancelBackup(modal);
    modal.answer(question, vbYes);
    answerLogin(modal, "clerk");
    modal.answer("用户clerk没有对该操作的权限，需要具有管理员权限的才能删除帐套！\r\r"
                 "管理员可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！",
                 vbOK);
    w.ProcAddDelFile(4);
    EXPECT_EQ(gSys.UserName, QStringLiteral("clerk"));
  }
  EXPECT_TRUE(QFileInfo::exists(file));
  EXPECT_TRUE(listRows().contains("old|旧帐|0"));

  ModalDriver modal;
  modal.answer(notice, vbOK);
  cancelBackup(modal);
  modal.answer(question, vbYes);
  answerLogin(modal, "Admin");
  modal.answer("删除下列行：", vbYes, ModalDriver::Contains);
  w.ProcAddDelFile(4);
  EXPECT_FALSE(QFileInfo::exists(file));
  // The bar after the code limits the search to this code as it is printed by listRows.
  EXPECT_FALSE(listRows().join(",").contains("old|"));
  EXPECT_EQ(rowOf(w, "old"), -1);
}

TEST_F(WzdFileTest, DeleteRefusesTheOpenDataFileAndDropsRowsOfVanishedFiles) {
  const QString file = workFile("busy");
  {
    dlgWzdFile w;
    w.show();
    create(w, "busy", "忙");
    create(w, "vanished", "无");
  }
  // The user works in "busy" when the manager is opened from the main window.
  gSys.DB = std::make_shared<DataLink>();
  gSys.DB->DBType = 0;
  gSys.DB->DBSource = file;
  ASSERT_TRUE(gSys.DB->Open());
  gSys.UserName = "Admin";
  dlgWzdFile w;
  w.show();
  {
    ModalDriver modal;
    // A file in use is refused before the backup notice, so this is the only answer needed.
    modal.answer("帐套busy正在使用中，不能删除！", vbOK);
    w.grdPage->SetRow(rowOf(w, "busy"));
    w.ProcAddDelFile(4);
  }
  EXPECT_TRUE(QFileInfo::exists(file));

  ASSERT_TRUE(QFile::remove(workFile("vanished")));
  ModalDriver modal;
  // Without a file there is nothing to back up or log into, so after this message the window goes
  // straight to the final confirmation and removes just the row.
  modal.answer("连接数据库服务器 " + workFile("vanished") + " 失败,无法删除！", vbOK);
  modal.answer("删除下列行：", vbYes, ModalDriver::Contains);
  w.grdPage->SetRow(rowOf(w, "vanished"));
  w.ProcAddDelFile(4);
  EXPECT_FALSE(listRows().join(",").contains("vanished"));
  // Connecting did not make an empty file in its place.
  EXPECT_FALSE(QFileInfo::exists(workFile("vanished")));
}
