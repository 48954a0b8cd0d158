// In-place edits of the list: only the approval cells of unlocked rows open, and a write-back
// stores what was typed, quotes included.
#include <gtest/gtest.h>

#include <QDialog>
#include <functional>

#include "DocWindowFixture.h"
#include "objects/mdlObjectAddEdit.h"
#include "support/ModalDriver.h"
#include "support/TestRights.h"

namespace {

class DocGridTest : public DocWindowTest {};

// The record dialog as the double click opens it: the operation and record it was given.
class DocGridRecordDialog : public QDialog, public IRecordDialog {
 public:
  explicit DocGridRecordDialog(QStringList& log) : log_(log) { setObjectName(QStringLiteral("dlgInputEx")); }
  QDialog* Dialog() override { return this; }
  void SetDbAdo(DataLink*) override {}
  void Init(qint32 op, qint32, qint32, FlexGrid*, RecordsetPtr rs, const QString&, Recordset*, const QString&,
            qint32) override {
    log_ << QStringLiteral("%1:%2").arg(op).arg(rs && !rs->Eof() ? rs->Value(QStringLiteral("ID")).toString() : QString());
  }
  void SetNeedAuth(qint32) override {}
  void SetPID(qint32) override {}
  void SetRelID(qint32) override {}
  void SetShowSelObj(qint32) override {}
  qint32 Ret() const override { return 2; }

 private:
  QStringList& log_;
};

// Approval cells open in unlocked rows; other cells open when they show a column of the table
// other than its key, and not while the window only browses.
TEST_F(DocGridTest, WhichCellsOpenAnEditor) {
  FlexGrid* g = doc->grdPage;
  g->SetRows(2);
  g->SetCols(8);
  const char* keys[] = {"", "ID", "Name", "@AuthPass", "@AuthNoPass", "@AuthNote", "@IsLock", "NoSuchColumn"};
  for (int c = 1; c < 8; ++c) g->SetColKey(c, QString::fromLatin1(keys[c]));
  struct Case {
    const char* lock;
    int col;
    bool opens;
  };
  const Case cases[] = {
      {"", 3, true},      {"False", 4, true}, {"False", 5, true}, {"True", 3, false}, {"True", 5, false},
      {"-1", 4, false},   {"", 2, true},      {"True", 2, true},  {"False", 1, false}, {"", 6, false},
      {"", 7, false},
  };
  for (const Case& c : cases) {
    g->SetTextMatrix(1, 6, QString::fromLatin1(c.lock));
    bool cancel = false;
    doc->grdPage_BeforeEdit(1, c.col, cancel);
    EXPECT_EQ(!cancel, c.opens) << "lock '" << c.lock << "' column " << keys[c.col];
  }
  doc->SetBrowState(1);
  bool cancel = false;
  doc->grdPage_BeforeEdit(1, 2, cancel);
  EXPECT_TRUE(cancel) << "browsing";
}

// A list cell is the record: another user's record in only-own mode, or one under approval,
// stays shut for a user without the audit right, as its pages do. The editor decides on the
// record the list read for the current row, without asking the file; the write asks the file,
// holding the row, so a lock the list did not know refuses the typed text there, says why and
// puts the cell back.
TEST_F(DocGridTest, ListCellsKeepTheRecordsLock) {
  showRows({1, 2, 3});
  // The owner and approval columns, where this data file's staff table lacks them.
  gSys.DB->Execute(QStringLiteral("Alter Table RS_Employee Add BillMan VARCHAR(50)"));
  gSys.DB->Execute(QStringLiteral("Alter Table RS_Employee Add AuthStatus INT"));
  gSys.DB->Execute(QStringLiteral("Alter Table RS_Employee Add AuthResult VARCHAR(50)"));
  testdb::Exec(*gSys.DB, QStringLiteral("Update RS_Employee Set BillMan='other', AuthResult='' Where ID=1"));
  testdb::Exec(*gSys.DB, QStringLiteral("Update RS_Employee Set BillMan='', AuthResult='通过' Where ID=2"));
  testdb::Exec(*gSys.DB, QStringLiteral("Update RS_Employee Set BillMan='', AuthResult='' Where ID=3"));
  const int onlyOwn = gSys.OnlyOperMe;
  gSys.OnlyOperMe = 1;
  for (int item : {1133, 1192}) RefuseOper(item, PermOper::Audit);
  const struct {
    int row;
    bool opens;
    const char* message;
  } cases[] = {
      {1, false, "该单据由[other]制作"},
      {2, false, "已提交审核，不能修改或删除"},
      {3, true, nullptr},
  };
  auto remark = [](int id) {
    return testdb::Scalar(*gSys.DB, QStringLiteral("Select Coalesce(Remark, '') From RS_Employee Where ID=%1").arg(id)).toString();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    {
      // The row's record as the list read it when the row became current.
      doc->mAdoRs = gSys.DB->OpenRs(QStringLiteral("Select * From RS_Employee Where ID=%1").arg(c.row));
      ModalDriver modal;
      if (c.message) modal.answer(QString::fromUtf8(c.message), vbOK, ModalDriver::Contains);
      bool cancel = false;
      doc->grdPage_BeforeEdit(c.row, 3, cancel);
      EXPECT_EQ(!cancel, c.opens);
    }
    // The list read another record: the editor opens, and the write refuses.
    doc->mAdoRs.reset();
    ModalDriver modal;
    if (c.message) modal.answer(QString::fromUtf8(c.message), vbOK, ModalDriver::Contains);
    bool cancel = true;
    doc->grdPage_BeforeEdit(c.row, 3, cancel);
    EXPECT_FALSE(cancel);
    doc->grdPage_ValidateEdit(c.row, 3, cancel);
    doc->grdPage->SetTextMatrix(c.row, 3, QStringLiteral("typed"));
    doc->grdPage_AfterEdit(c.row, 3);
    EXPECT_EQ(remark(c.row), c.opens ? QStringLiteral("typed") : QString());
    EXPECT_EQ(doc->grdPage->TextMatrix(c.row, 3), c.opens ? QStringLiteral("typed") : QString());
  }
  // With the audit right every record opens.
  mdlRights::ResetRights();
  doc->mAdoRs = gSys.DB->OpenRs(QStringLiteral("Select * From RS_Employee Where ID=1"));
  bool cancel = true;
  doc->grdPage_BeforeEdit(1, 2, cancel);
  EXPECT_FALSE(cancel);
  gSys.OnlyOperMe = onlyOwn;
}

// A cell is written only over what the list showed in it: in a text column the same text, in a
// number column the same number however it is written.
TEST_F(DocGridTest, ACellIsComparedAsItsColumnHoldsIt) {
  showRows({1});
  const struct {
    const char* key;
    const char* stored;  // what the file holds (a colleague's change, or not)
    const char* shown;   // what the list showed
    bool written;
  } cases[] = {
      {"Remark", "0555", "555", false},
      {"Remark", "555", "0555", false},
      {"Remark", "5.50", "5.5", false},
      {"Remark", "555", "555", true},
      {"Age", "30", "30.0", true},
      {"Age", "30", "030", true},
      {"Age", "31", "30", false},
      {"Age", "10", "1e1", true},
      {"Age", "1234", "1,234", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.stored + " shown " + c.shown);
    const QString key = QString::fromLatin1(c.key);
    testdb::Exec(*gSys.DB, QStringLiteral("Update RS_Employee Set %1='%2' Where ID=1").arg(key, QString::fromLatin1(c.stored)));
    doc->grdPage->SetColKey(3, key);
    doc->grdPage->SetTextMatrix(1, 3, QString::fromLatin1(c.shown));
    ModalDriver modal;
    if (!c.written) modal.answer(QStringLiteral("在打开后已被其他用户修改"), vbOK, ModalDriver::Contains);
    bool cancel = false;
    doc->grdPage_ValidateEdit(1, 3, cancel);
    doc->grdPage->SetTextMatrix(1, 3, QStringLiteral("44"));
    doc->grdPage_AfterEdit(1, 3);
    const QString now = testdb::Scalar(*gSys.DB, QStringLiteral("Select %1 From RS_Employee Where ID=1").arg(key)).toString();
    EXPECT_EQ(now, c.written ? QStringLiteral("44") : QString::fromLatin1(c.stored));
  }
}

TEST_F(DocGridTest, WriteBackStoresTheTypedTextQuoted) {
  showRows({1, 2});
  const QString typed = QStringLiteral("O'Brien'; Update RS_Employee Set Name='x' --");
  bool cancel = false;
  doc->grdPage_ValidateEdit(1, 3, cancel);  // as the grid asks before it stores the text
  doc->grdPage->SetTextMatrix(1, 3, typed);
  doc->grdPage_AfterEdit(1, 3);
  EXPECT_EQ(testdb::Scalar(*gSys.DB, QStringLiteral("Select Remark From RS_Employee Where ID=1")).toString(), typed);
  EXPECT_EQ(testdb::Column(*gSys.DB, QStringLiteral("Select Name From RS_Employee Order By ID")),
            (QStringList{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")}));
}

TEST_F(DocGridTest, ApprovalNoteStaysInTheGridForTheBatchApproval) {
  showRows({1});
  doc->grdPage->SetCols(5);
  doc->grdPage->SetColKey(4, QStringLiteral("@AuthNote"));
  doc->grdPage->SetTextMatrix(1, 4, QStringLiteral("同意"));
  ModalDriver modal;  // no message: nothing is written and nothing fails
  doc->grdPage_AfterEdit(1, 4);
  EXPECT_TRUE(modal.shown().empty());
  EXPECT_EQ(doc->grdPage->TextMatrix(1, 4), QStringLiteral("同意"));
}

TEST_F(DocGridTest, AWriteBackTheDatabaseRefusesIsReported) {
  showRows({1});
  doc->grdPage->SetColKey(3, QStringLiteral("NoSuchColumn"));
  doc->grdPage->SetTextMatrix(1, 3, QStringLiteral("x"));
  ModalDriver modal;
  modal.answer(QStringLiteral("保存失败："), vbOK, ModalDriver::Contains);
  doc->grdPage_AfterEdit(1, 3);
}

TEST_F(DocGridTest, DoubleClickOpensTheRowForEditingOrApproval) {
  QStringList opened;
  mdlDoc::SetRecordDialogFactory([&opened] { return std::make_unique<DocGridRecordDialog>(opened); });
  ModalDriver modal;
  modal.answerDialog(QStringLiteral("dlgInputEx"), [](QDialog*) { return int(QDialog::Rejected); }).reusable();
  modal.allowUnused();
  // Module 55 lists the staff under grid type 5114, which administrators may correct while
  // browsing; whether one is an administrator is a matter of rights, not of the user's name.
  testdb::Exec(*gDbSys, QStringLiteral("Insert Into SoftParm (SoftID, Caption, GridType, TableGroup, TableName, "
                                       "ViewName, ParentKey) Values (55, 'x', 5114, 'RS_EmpGroup', 'RS_Employee', "
                                       "'RS_Employee', 'GroupID')"));
  struct Case {
    const char* name;
    qint32 softId;
    std::function<void(frmDocument&)> state;
    const char* opened;  // "operation:ID", "" when nothing opens
  };
  const Case cases[] = {
      {"list", 17, [](frmDocument&) {}, "3:2"},
      {"approval list", 17, [](frmDocument& d) { d.SetAuthState(1); }, "5:2"},
      {"browsing", 17, [](frmDocument& d) { d.SetBrowState(1); }, ""},
      {"browsing 5114 as administrator", 55, [](frmDocument& d) { d.SetBrowState(1); }, "3:2"},
      {"browsing 5114 without administration rights", 55,
       [](frmDocument& d) {
         d.SetBrowState(1);
         RefuseOper(1249, PermOper::View);
       },
       ""},
  };
  for (const Case& c : cases) {
    mdlRights::ResetRights();
    doc = std::make_unique<frmDocument>();
    doc->Init(c.softId, nullptr);
    showRows({1, 2});
    doc->grdPage->SetRow(2);
    c.state(*doc);
    opened.clear();
    doc->grdPage_DblClick();
    EXPECT_EQ(opened.join(QLatin1Char(',')), QString::fromLatin1(c.opened)) << c.name;
  }
  mdlDoc::SetRecordDialogFactory({});
}

}  // namespace
