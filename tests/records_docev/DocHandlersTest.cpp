// The record window's smaller handlers: e-mail to the selected rows, asset scrapping, the
// approval toolbar state, bills opened from the list and the rows a saved bill refreshes.
#include <QAction>
#include <QToolBar>
#include <QTreeWidget>

#include "common/CmdIds.h"
#include "platform/os/Shell.h"
#include "records/BillLink.h"
#include "attach/IWebView.h"
#include "objects/mdlObjectAddEdit.h"
#include "records_doc/DocFixture.h"
#include "support/InstallDbs.h"
#include "support/TestRights.h"
#include "platform/db/SqlQuote.h"

namespace {

// A record dialog that is shown and answers as told, keeping the grid types it was opened with.
class DocEvFakeDialog : public IRecordDialog {
 public:
  // The list belongs to the test and must outlive the dialog. The object name is the one the modal
  // driver is told to answer to, so it has to stay the same in both places.
  DocEvFakeDialog(qint32 ret, QList<qint32>* gridTypes) : ret_(ret), gridTypes_(gridTypes) {
    dlg_.setObjectName(QStringLiteral("dlgInputEx"));
  }
  QDialog* Dialog() override { return &dlg_; }
  void SetDbAdo(DataLink*) override {}
  // Keeps only the second argument, the grid type, which tells a test which form was asked for;
  // the others are ignored.
  void Init(qint32, qint32 gridType, qint32, FlexGrid*, RecordsetPtr, const QString&, Recordset*, const QString&,
            qint32) override {
    *gridTypes_ << gridType;
  }
  void SetNeedAuth(qint32) override {}
  void SetPID(qint32) override {}
  void SetRelID(qint32) override {}
  void SetShowSelObj(qint32) override {}
  // This is the answer the window acts on, separate from the code with which the QDialog closes.
  qint32 Ret() const override { return ret_; }

 private:
  QDialog dlg_;
  qint32 ret_;
  QList<qint32>* gridTypes_;
};

// A bill window that records how it was opened.
class DocEvFakeBill : public IBillWindow {
 public:
  // The default answer 2 stands for a bill that was not saved; a test that needs a saved one
  // passes 1.
  explicit DocEvFakeBill(QStringList* log, qint32 ret = 2) : log_(log), ret_(ret) {
    dlg_.setObjectName(QStringLiteral("dlgOrder"));
  }
  QDialog* Dialog() override { return &dlg_; }
  // A null bill means a new one and is logged as "new". Otherwise code, order type and operation
  // are joined, so E002 with 0 and 3 gives "bill E002 0 3". A second entry holds the kind and the
  // modal flag, so each opening adds two entries.
  void Init(const OrderRef* bill, qint32 orderType, qint32 modal, qint32, const QString&) override {
    *log_ << (bill ? QStringLiteral("bill %1 %2 %3").arg(bill->Code).arg(bill->OrderType).arg(bill->OperType)
                   : QStringLiteral("new"))
          << QStringLiteral("kind %1 modal %2").arg(orderType).arg(modal);
  }
  void SetNeedAuth(qint32 n) override { *log_ << QStringLiteral("needauth %1").arg(n); }
  void SetMsgID(qint32 id) override { *log_ << QStringLiteral("msgid %1").arg(id); }
  qint32 Ret() const override { return ret_; }

 private:
  QDialog dlg_;
  QStringList* log_;
  qint32 ret_;
};

class DocHandlersTest : public DocTest {
 protected:
  // The windows go first, while the hooks they may call are still set. The hooks are then cleared
  // because they are process-wide and capture this fixture or locals of the test body; one left
  // behind would be called by a later test with dangling references.
  ~DocHandlersTest() override {
    docsOwned.clear();
    Shell::SetLauncherForTests({});
    mdlDoc::SetRecordDialogFactory({});
    mdlBillLink::SetBillWindowFactory({});
    mdlBillLink::SetBillRules(nullptr);
  }
  QStringList rows(const QString& sql) { return testdb::Rows(db(), sql); }
  // The window listing every group's staff.
  frmDocument* openAll() {
    frmDocument* doc = open();
    // Clicking the node with key "1K" loads the list, so the tests that follow have data rows to
    // select.
    doc->treeGroup_NodeClick(mdlIndex::NodeByKey(doc->treeGroup, "1K"));
    return doc;
  }
  void catchMail() {
    // Notes the target instead of starting a program, and returns true so that the caller sees a
    // successful launch.
    Shell::SetLauncherForTests([this](const QString& what, const QStringList&) {
      opened << what;
      return true;
    });
  }
  QStringList opened;
  // Holds windows a test builds itself, so that the destructor can drop them before it clears the
  // factories.
  std::vector<std::unique_ptr<frmDocument>> docsOwned;
};

TEST_F(DocHandlersTest, EmailToTheSelectedRowsKeepsTheirOrderAndPlaces) {
  struct Case {
    QList<const char*> mails;  // of the selected rows, in selection order
    QString expected;          // "" : nothing opened, the warning shown
  };
  // Blank addresses before the first real one leave no trace, but one in between keeps its place:
  // a, blank, b gives "a;;b", while blank, blank, c gives just "c".
  const Case cases[] = {
      {{"a@x.cn", "", "b@x.cn"}, "mailto:a@x.cn;;b@x.cn"},
      {{"", "", "c@x.cn"}, "mailto:c@x.cn"},
      {{"d@x.cn"}, "mailto:d@x.cn"},
      {{"", ""}, ""},
  };
  catchMail();
  frmDocument* doc = openAll();
  FlexGrid* grid = doc->grdPage;
  // The layout may lack an Email column. It is then added at the right end, so that the lookup by
  // key below cannot fail.
  if (grid->ColIndex("Email") < 0) {
    grid->SetCols(grid->Cols() + 1);
    grid->SetColKey(grid->Cols() - 1, "Email");
  }
  const int col = grid->ColIndex("Email");
  grid->SetSelectionMode(3);
  for (const Case& c : cases) {
    opened.clear();
    // The grid is shared by all cases, so rows selected for a longer earlier case must be released
    // or their addresses would join this one.
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r) grid->SetIsSelected(r, false);
    for (int i = 0; i < c.mails.size(); ++i) {
      // Takes every second row: with one fixed row, the mails land in rows 2, 4 and 6. The gaps
      // show that the unselected rows between them are skipped.
      const int row = grid->FixedRows() + 2 * i + 1;
      grid->SetTextMatrix(row, col, QString::fromLatin1(c.mails[i]));
      grid->SetIsSelected(row, true);
    }
    // The warning is prepared only for the case without any address; in the others no message is
    // expected.
    if (c.expected.isEmpty()) modal.answer(QStringLiteral("在选定的用户中没有Email，请重新选择！"), vbOK);
    doc->SendEmail(1);
    EXPECT_EQ(opened, c.expected.isEmpty() ? QStringList() : QStringList{c.expected}) << c.expected.toStdString();
  }
}

TEST_F(DocHandlersTest, EmailWithoutAnAddressColumnIsLoggedAndOpensNothing) {
  catchMail();
  frmDocument* doc = openAll();
  FlexGrid* grid = doc->grdPage;
  // Renaming the key makes the lookup of "Email" fail even if the layout has such a column.
  if (const int col = grid->ColIndex("Email"); col >= 0) grid->SetColKey(col, "Mail2");
  doc->SendEmail(1);
  EXPECT_TRUE(opened.isEmpty());
  // Asserted, not just expected, because back() on an empty list is undefined.
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back().procedure, QStringLiteral("SendEmail"));
}

// Scrapping copies the asset into the scrap table only when the scrapping form was saved.
class DocScrapTest : public DocHandlersTest {
 protected:
  // The two tables differ on purpose: EquipMent has a column Extra that Equip_BF lacks, so the
  // copy has to cope with a field that has no target. Asset 3 carries a quote in its note; asset 4
  // has an empty price and a purchase date that is no date.
  DocScrapTest() {
    exec("Drop Table If Exists EquipMent");
    exec("Drop Table If Exists Equip_BF");
    exec("Create Table EquipMent (ID INT PRIMARY KEY, Code VARCHAR(20), Price DOUBLE, BuyDate DATETIME, Note TEXT, "
         "Extra TEXT)");
    exec("Create Table Equip_BF (ID INT PRIMARY KEY, Code VARCHAR(20), Price DOUBLE, BuyDate DATETIME, Note TEXT)");
    exec("Insert Into EquipMent Values (3, 'EQ3', 1250.5, '2020-03-04 00:00:00', 'it''s old', 'x')");
    exec("Insert Into EquipMent Values (4, 'EQ4', '', 'soon', '', 'y')");
  }
  frmDocument* windowOnAsset(qint32 id, qint32 dialogRet) {
    // The form closes as accepted whatever dialogRet is, so only the value from Ret() can separate
    // a saved form from a cancelled one.
    mdlDoc::SetRecordDialogFactory([this, dialogRet] { return std::make_unique<DocEvFakeDialog>(dialogRet, &forms); });
    modal.answerDialog(QStringLiteral("dlgInputEx"), [](QDialog*) { return int(QDialog::Accepted); }).reusable();
    frmDocument* doc = openAll();
    // Set last, after the list has loaded, so that the asset is the current record when EquipBF
    // runs. An ID that does not exist gives an empty recordset.
    doc->mAdoRs = db().OpenRs(QStringLiteral("Select * From EquipMent Where ID=%1").arg(id));
    return doc;
  }
  QList<qint32> forms;
};

TEST_F(DocScrapTest, SavedScrapFormCopiesTheAssetOnceWithEmptyValuesAsNull) {
  frmDocument* doc = windowOnAsset(3, 1);
  doc->EquipBF();
  // Scrapping the same asset again opens the form a second time, hence two entries of 5010, but
  // must not add a second row: ID is the primary key of Equip_BF.
  doc->EquipBF();
  EXPECT_EQ(forms, QList<qint32>({5010, 5010}));
  ASSERT_EQ(rows("Select ID, Code, Price, Note From Equip_BF"), QStringList({"3|EQ3|1250.5|it's old"}));
  // Only the beginning is compared, as the column also carries a time of day.
  EXPECT_TRUE(testdb::Scalar(db(), "Select BuyDate From Equip_BF").toString().startsWith("2020-03-04"));

  doc->mAdoRs = db().OpenRs("Select * From EquipMent Where ID=4");
  doc->EquipBF();
  // Price and date both report 1 for null: the empty text and the word "soon" are not carried over
  // as values. The last field, the note, reads back empty.
  EXPECT_EQ(rows("Select ID, Price Is Null, BuyDate Is Null, Note From Equip_BF Where ID=4"),
            QStringList({"4|1|1|"}));
}

TEST_F(DocScrapTest, CancelledScrapFormWritesNothing) {
  frmDocument* doc = windowOnAsset(3, 2);
  // A row with the same ID is already there. It must survive unchanged, which shows that
  // cancelling neither deletes nor overwrites an earlier scrap record.
  exec("Insert Into Equip_BF (ID, Code) Values (3, 'earlier')");
  doc->EquipBF();
  EXPECT_EQ(forms.size(), 1);
  EXPECT_EQ(rows("Select ID, Code From Equip_BF"), QStringList({"3|earlier"}));
}

TEST_F(DocScrapTest, NoCurrentAssetIsRefusedBeforeAnyForm) {
  // No asset has ID 99, so the current recordset is empty. The message must come before the form,
  // which is why forms has to stay empty.
  frmDocument* doc = windowOnAsset(99, 1);
  modal.answer(QStringLiteral("请选定要报废的资产设备！"), vbOK);
  doc->EquipBF();
  EXPECT_TRUE(forms.isEmpty());
  EXPECT_EQ(testdb::Scalar(db(), "Select Count(*) From Equip_BF").toInt(), 0);
}

TEST_F(DocHandlersTest, ApprovalStateShowsBatchSubmitOnlyForUnsubmittedRecords) {
  frmDocument* doc = openAll();
  QAction* submit = frmDocument::FindButton(doc->tbrTop[0], "BatchSubmit");
  // If the toolbar comes without this button, one is added under the same object name, so that the
  // window can find it by key.
  if (!submit) {
    submit = doc->tbrTop[0]->addAction(QStringLiteral("批量提交"));
    submit->setObjectName(QStringLiteral("BatchSubmit"));
  }
  FlexGrid* grid = doc->grdPage;
  grid->SetCols(grid->Cols() + 1);
  const int col = grid->Cols() - 1;
  grid->SetColKey(col, "@AuthSubmit");
  // Adds a navigation node with the given caption, clicks it and returns what is visible as two
  // words: "button -" means the button is shown and the column hidden. The tree owns the node.
  auto click = [&](const QString& text) {
    auto* node = new QTreeWidgetItem(doc->treeNavigate, QStringList{text});
    doc->treeNavigate_NodeClick(node);
    return QStringLiteral("%1 %2").arg(submit->isVisible() ? "button" : "-").arg(grid->ColHidden(col) ? "-" : "column");
  };
  // Without approval nothing changes.
  submit->setVisible(false);
  // Both start hidden, so "- -" proves that the click switched neither of them on while approval
  // is off.
  grid->SetColHidden(col, true);
  EXPECT_EQ(click(QStringLiteral("未提交/未通过")), QStringLiteral("- -"));

  doc->SetNeedAuth(1);
  EXPECT_EQ(click(QStringLiteral("未提交/未通过")), QStringLiteral("button column"));
  // An ordinary node keeps the button but not the column; the nodes for finished and waiting
  // records hide both. The unsubmitted node is clicked again in between to show that both come
  // back from the hidden state.
  EXPECT_EQ(click(QStringLiteral("Sales")), QStringLiteral("button -"));
  EXPECT_EQ(click(QStringLiteral("办理审结")), QStringLiteral("- -"));
  EXPECT_EQ(click(QStringLiteral("未提交/未通过")), QStringLiteral("button column"));
  EXPECT_EQ(click(QStringLiteral("等待办理")), QStringLiteral("- -"));
}

TEST_F(DocHandlersTest, BillWindowOpensTheCurrentRowsBillOrANewOne) {
  QStringList log;
  mdlBillLink::SetBillWindowFactory([&] { return std::make_unique<DocEvFakeBill>(&log); });
  modal.answerDialog(QStringLiteral("dlgOrder"), [](QDialog*) { return int(QDialog::Rejected); }).reusable();
  frmDocument* doc = openAll();
  doc->SetNeedAuth(1);
  FlexGrid* grid = doc->grdPage;

  grid->SetRow(0);
  doc->OpenBillWindow(3, 21, grid);
  EXPECT_TRUE(log.isEmpty());  // the header row holds no bill

  // The second data row holds E002. Operation 3 opens that row's bill, whereas operation 2 below
  // ignores the row and opens a new one.
  grid->SetRow(grid->FixedRows() + 1);
  doc->OpenBillWindow(3, 21, grid);
  EXPECT_EQ(log, QStringList({"bill E002 0 3", "kind 21 modal 1", "needauth 1"}));
  log.clear();
  doc->OpenBillWindow(2, 21, grid);
  EXPECT_EQ(log, QStringList({"new", "kind 21 modal 1", "needauth 1"}));

  // The view right of the bill kind comes first.
  log.clear();
  // The rights item is the bill kind itself, 21. The empty text matched with Contains accepts any
  // wording, since only the refusal matters here.
  RefuseOper(21, 1);
  modal.answer(QString(), vbOK, ModalDriver::Contains);
  doc->OpenBillWindow(2, 21, grid);
  EXPECT_TRUE(log.isEmpty());
}

TEST_F(DocHandlersTest, BillListAddsAndEditsInTheBillWindowOnly) {
  // A bill list over the staff table: kind 21 comes from OrderType, and the staff codes serve as
  // bill codes.
  execSys("Insert Into OrderList (ID, OrderType, Caption, GridType, tblName, TableGroup) "
          "Values (901, 21, '销售单', 7001, 'RS_Employee', 'RS_EmpGroup')");
  // Built here instead of through open(), because InitEx has to be given the OrderList table and
  // its row 901.
  docsOwned.push_back(std::make_unique<frmDocument>());
  frmDocument* doc = docsOwned.back().get();
  QString table = QStringLiteral("OrderList");
  doc->InitEx(901, table, nullptr);
  doc->show();
  doc->treeGroup_NodeClick(mdlIndex::NodeByKey(doc->treeGroup, "1K"));
  FlexGrid* grid = doc->grdPage;
  // The edit further down uses the third data row, so fewer than three rows would make the rest
  // meaningless.
  ASSERT_GT(dataRows(grid), 2);

  // Without a bill window (a build without one: the program installs it) the record commands
  // are off, and no record dialog opens either.
  mdlBillLink::SetBillWindowFactory({});
  bool recordDialog = false;
  // Notes that it was asked and returns nothing, so a wrong turn to the record dialog is seen
  // without one being shown.
  mdlDoc::SetRecordDialogFactory([&]() -> std::unique_ptr<IRecordDialog> {
    recordDialog = true;
    return nullptr;
  });
  EXPECT_FALSE(doc->IsCmdAvailable(CmdId::Add));
  EXPECT_FALSE(doc->IsCmdAvailable(CmdId::Edit));
  // Tries both ways in, the window command and the direct call, since a check in one would not
  // cover the other.
  doc->WinCmdMsg(CmdId::Edit);
  doc->ObjectAddDelEx(RecordOperType::Add, 0);
  EXPECT_FALSE(recordDialog);

  QStringList log;
  // Installing the factory is enough to bring the commands back; the window that is already open
  // need not be loaded again.
  mdlBillLink::SetBillWindowFactory([&] { return std::make_unique<DocEvFakeBill>(&log); });
  modal.answerDialog(QStringLiteral("dlgOrder"), [](QDialog*) { return int(QDialog::Rejected); }).reusable();
  EXPECT_TRUE(doc->IsCmdAvailable(CmdId::Edit));
  grid->SetRow(grid->FixedRows() + 2);
  doc->WinCmdMsg(CmdId::Edit);
  doc->WinCmdMsg(CmdId::Add);
  // Edit passes the row's code with the list's order type 21, and Add passes no bill. needauth is
  // 0 because this test never calls SetNeedAuth.
  EXPECT_EQ(log, QStringList({"bill " + grid->TextMatrix(grid->Row(), grid->ColIndex("Code")) + " 21 3",
                              "kind 21 modal 1", "needauth 0", "new", "kind 21 modal 1", "needauth 0"}));
  EXPECT_FALSE(recordDialog);
}

// The result comes from the bill window's Ret(), not from the dialog's code: the driver accepts
// both times, yet the answers are 1 and 2. A refused view right gives 0. The number passed in
// serves as message ID, 33, and as rights item, 34.
TEST_F(DocHandlersTest, ShowBillDialogAnswersWhetherTheBillWasSaved) {
  QStringList log;
  modal.answerDialog(QStringLiteral("dlgOrder"), [](QDialog*) { return int(QDialog::Accepted); }).reusable();
  frmDocument* doc = openAll();
  EXPECT_EQ(doc->ShowBillDialog(std::make_unique<DocEvFakeBill>(&log, 1), 33, doc->grdProp), 1);
  EXPECT_EQ(doc->ShowBillDialog(std::make_unique<DocEvFakeBill>(&log, 2), 33, doc->grdProp), 2);
  EXPECT_EQ(log, QStringList({"msgid 33", "msgid 33"}));
  RefuseOper(34, 1);
  modal.answer(QString(), vbOK, ModalDriver::Contains);
  EXPECT_EQ(doc->ShowBillDialog(std::make_unique<DocEvFakeBill>(&log, 1), 34, doc->grdProp), 0);
}

// The bill rules stand-in: the header row of the saved bill, and the partner totals asked for.
class DocEvFakeRules : public IBillRules {
 public:
  // Builds a header of one row without any bill table. Its column names matter, as they are
  // matched with the column keys of the page grid.
  RecordsetPtr GetOrderInfo(const OrderRef& bill) override {
    asked << bill.Code;
    return gSys.DB->OpenRs(QStringLiteral("Select 7 As ID, ") + SqlStr(bill.Code) + QStringLiteral(" As Code, 99.5 As Amount"));
  }
  void UpdateCrmInfoByOrder(const OrderRef& bill) override { asked << QStringLiteral("crm ") + bill.Code; }
  // Both methods write to this one list, so it also shows the order in which they were called.
  QStringList asked;
};

TEST_F(DocHandlersTest, SavedBillFillsANewPageRowAndRereadsTheListRow) {
  auto rules = std::make_shared<DocEvFakeRules>();
  mdlBillLink::SetBillRules(rules);
  frmDocument* doc = openAll();
  FlexGrid* grid = doc->grdPage;
  // A record made current in the list, then changed under it.
  doc->ObjectAddDel(2);
  // Changed directly in the table, so the list can show the new name only if its row is read
  // again.
  exec("Update RS_Employee Set Name='Renamed' Where ID=26");
  // The page grid as a bill page lays it out (the record's own page was shown meanwhile).
  FlexGrid* page = doc->grdProp;
  // Just the header row is left, so the added bill must become row 1. Column 0 gets no key here;
  // the other three are named like the fields of the rules' recordset.
  page->SetRows(1);
  page->SetCols(4);
  page->SetColKey(1, "ID");
  page->SetColKey(2, "Code");
  page->SetColKey(3, "Amount");

  // Operation 2 adds a row, so the grid goes from one row to two.
  doc->LoadOrderToGridByRow(OrderRef{QStringLiteral("XS-001"), 21, 2}, 2);
  ASSERT_EQ(page->Rows(), 2);
  EXPECT_EQ(page->TextMatrix(1, 2), QStringLiteral("XS-001"));
  EXPECT_EQ(page->TextMatrix(1, 3), QStringLiteral("99.5"));
  // The header is read first, then the partner totals are updated, once each.
  EXPECT_EQ(rules->asked, QStringList({"XS-001", "crm XS-001"}));
  EXPECT_EQ(grid->TextMatrix(grid->Row(), grid->ColIndex("Name")), QStringLiteral("Renamed"));
}

}  // namespace

namespace {

class DocEvFakeView : public IWebView {
 public:
  void Refresh2() override { ++reloads; }
  int reloads = 0;
};

TEST_F(DocHandlersTest, PicturePageReloadsOncePerLoadedPageAfterTheWindowLoaded) {
  DocEvFakeView view;
  // configure() gives a window that has not finished loading, unlike openAll(), so its completion
  // event must be ignored.
  frmDocument* early = configure();
  early->WebBrowser1_DocumentComplete(&view);
  EXPECT_EQ(view.reloads, 0);  // the window is still loading

  frmDocument* doc = openAll();
  ASSERT_TRUE(doc->IsLoaded());
  // Reloading raises a completion of its own, so reacting to each event would never end. The
  // events alternate instead: the first reloads, the second is taken as the echo, the third
  // reloads again, giving counts 1, 1 and 2.
  doc->WebBrowser1_DocumentComplete(&view);
  EXPECT_EQ(view.reloads, 1);
  // The reload's own completion does not reload again; the next page does.
  doc->WebBrowser1_DocumentComplete(&view);
  EXPECT_EQ(view.reloads, 1);
  doc->WebBrowser1_DocumentComplete(&view);
  EXPECT_EQ(view.reloads, 2);
}

}  // namespace
