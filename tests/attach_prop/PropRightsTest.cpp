// What the staff window's dossier pages may change: every page of the shipped window has a
// rights item in the shipped rights tree (or edits the record under the staff item), every
// command that writes through a page asks it, and a record under approval keeps its pages.
#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>

#include "PropFixture.h"
#include "common/CmdIds.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/mdlFieldSecret.h"
#include "system/frmDocumentCmdHooks.h"
#include "support/TestRights.h"

namespace {

class PropRightsTest : public PropTest {
 protected:
  PropRightsTest() {
    doc->InitTabProp(0);
    doc->grdPage->SetRow(1);
  }
  QString remarkOf(int id) {
    return testdb::Scalar(*gSys.DB, QStringLiteral("Select Remark From RS_Employee Where ID=%1").arg(id)).toString();
  }
  // Messages shown so far.
  QStringList messages() const {
    QStringList out;
    for (const ModalRequest& r : modal.shown())
      if (r.kind == ModalKind::MsgBox) out << r.text;
    return out;
  }
  ModalDriver modal;
};

TEST_F(PropRightsTest, EveryPageOfTheShippedWindowHasAnItemInTheShippedRightsTree) {
  QStringList codes;
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select Code From Sys_Roles"));
  for (; rs && !rs->Eof(); rs->MoveNext()) codes << rs->Value(0).toString();
  ASSERT_TRUE(codes.contains(QString::number(doc->GetMsgID())));
  for (const clsProp* page : doc->mColProp) {
    SCOPED_TRACE(page->TabCaption.toStdString());
    const qint32 item = mdlRights::GetPropPageMsgID(*page);
    // Pages without an item of their own are the field panel, the detail text and the remark.
    if (item == 0) EXPECT_TRUE(page->ControlType <= 4 || page->ControlType == 7) << page->ControlType;
    else EXPECT_TRUE(codes.contains(QString::number(item))) << item;
  }
  // The shipped administrator holds them; a new user gets their defaults.
  gSys.UserID = 1;
  mdlRights::LoadUserPermission(0);
  EXPECT_FALSE(mdlRights::IsNotValidOper(17103, 4));
  EXPECT_FALSE(mdlRights::IsNotValidOper(10000, 3));
}

TEST_F(PropRightsTest, FieldAndRemarkPagesAskTheStaffItemsEditRight) {
  RefuseOper(doc->GetMsgID(), 3);
  // The field panel: no command of its page stores the typed value.
  openPage(QStringLiteral("基本信息"));
  ControlItems* panel = doc->findChild<ControlItems*>();
  ASSERT_TRUE(panel && panel->GetItem(QStringLiteral("Tel")));
  panel->GetItem(QStringLiteral("Tel"))->SetText(QStringLiteral("010-555"));
  modal.answer(mdlRights::DenialText(), vbOK).reusable();
  for (int oper : {2, 3, 4}) doc->ProcProp(oper, QVariant());
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From RS_Employee Where Tel Is Not Null")), QStringList{"0"});
  // The remark: neither its commands nor leaving the box store it, and the box shows the
  // stored text again.
  openPage(QStringLiteral("备注"));
  doc->rtfProp->setPlainText(QStringLiteral("改过"));
  doc->ProcProp(3, QVariant());
  EXPECT_EQ(remarkOf(1), QStringLiteral("能干"));
  doc->rtfProp->setPlainText(QStringLiteral("改过"));
  doc->rtfProp_Validate();
  EXPECT_EQ(remarkOf(1), QStringLiteral("能干"));
  EXPECT_EQ(doc->rtfProp->toPlainText(), QStringLiteral("能干"));
  EXPECT_EQ(messages().size(), 5);

  // With the right, the same remark is stored.
  mdlRights::ResetRights();
  doc->rtfProp->setPlainText(QStringLiteral("改过"));
  doc->ProcProp(3, QVariant());
  EXPECT_EQ(remarkOf(1), QStringLiteral("改过"));
}

// A field protected from users without the secret right reads as the input dialog shows it on
// both pages that show the record's fields: the field page's box shows a mask for each
// character and takes no typing, the detail text shows the masks; the number is still stored
// unchanged when the page is saved. The rule knows no owner: the user who entered the record
// reads it masked too. An administrator reads it in clear.
TEST_F(PropRightsTest, ProtectedFieldsAreMaskedOnTheFieldAndDetailPagesForUsersWithoutTheRight) {
  exec(*gSys.DB, QStringLiteral("Update RS_Employee Set Tel='13912345678', EmpMan='小王' Where ID=1"));
  mdlSystem::SetParmValue(QStringLiteral("fieldcrypt7001"), QStringLiteral("Tel|Sex|"));
  const QString number = QStringLiteral("13912345678");
  struct Case {
    const char* user;
    bool refused;
  } cases[] = {{"小李", true}, {"小王", true}, {"admin", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    mdlRights::ResetRights();
    gSys.UserName = QString::fromUtf8(c.user);
    if (c.refused) RefuseOper(1192, 11);
    // Each user opens the window anew, as he does after his login.
    doc = std::make_unique<frmDocument>();
    doc->Init(17, nullptr);
    ASSERT_EQ(doc->GetMsgID(), 1192);
    fillList();
    doc->InitTabProp(0);
    doc->grdPage->SetRow(1);
    openPage(QStringLiteral("基本信息"));
    ControlItems* panel = doc->findChild<ControlItems*>();
    ASSERT_TRUE(panel && panel->GetItem(QStringLiteral("Tel")) && panel->GetItem(QStringLiteral("Tel"))->txtBox);
    QLineEdit* tel = panel->GetItem(QStringLiteral("Tel"))->txtBox;
    EXPECT_EQ(tel->text(), number);
    EXPECT_EQ(tel->displayText() == number, !c.refused) << tel->displayText().toStdString();
    EXPECT_EQ(tel->displayText().size(), number.size());
    EXPECT_EQ(tel->isEnabled(), !c.refused);
    // Another field changed and the page saved: the protected number is stored as it was.
    // A protected field that is no text box is not shown at all.
    ASSERT_TRUE(panel->GetItem(QStringLiteral("Sex"))->cmbBox);
    EXPECT_EQ(panel->GetItem(QStringLiteral("Sex"))->cmbBox->isHidden(), c.refused);
    // Another field changed and the page saved: the protected number is stored as it was.
    panel->GetItem(QStringLiteral("Address"))->SetText(QStringLiteral("北京"));
    doc->ProcProp(3, QVariant());
    EXPECT_EQ(rows(QStringLiteral("Select Tel, Address From RS_Employee Where ID=1")),
              QStringList{QStringLiteral("13912345678|北京")});

    openPage(QStringLiteral("详细资料"));
    const QString detail = doc->txtDetail->toPlainText() + doc->txtDetailEx->toPlainText();
    EXPECT_TRUE(detail.contains(QStringLiteral("张三"))) << detail.toStdString();
    EXPECT_EQ(detail.contains(number), !c.refused) << detail.toStdString();
    EXPECT_EQ(detail.contains(QStringLiteral("电话: ") + mdlFieldSecret::MaskedText(number)), c.refused)
        << detail.toStdString();
  }
  // The administrator's window stays open while a user without the right takes over: the next
  // record it shows hides the field.
  exec(*gSys.DB, QStringLiteral("Update RS_Employee Set Tel='13800000000' Where ID=2"));
  RefuseOper(1192, 11);
  doc->grdPage->SetRow(2);
  openPage(QStringLiteral("基本信息"));
  QLineEdit* tel = doc->findChild<ControlItems*>()->GetItem(QStringLiteral("Tel"))->txtBox;
  EXPECT_EQ(tel->text(), QStringLiteral("13800000000"));
  EXPECT_EQ(tel->displayText(), mdlFieldSecret::MaskedText(tel->text()));
}

TEST_F(PropRightsTest, ARecordUnderApprovalKeepsItsPagesForUsersWithoutTheAuditRight) {
  exec(*gSys.DB, QStringLiteral("Alter Table RS_Employee Add AuthStatus VARCHAR(20)"));
  exec(*gSys.DB, QStringLiteral("Alter Table RS_Employee Add AuthResult VARCHAR(20)"));
  exec(*gSys.DB, QStringLiteral("Update RS_Employee Set AuthStatus='审核中', AuthResult='通过' Where ID=1"));
  RefuseOper(doc->GetMsgID(), 5);
  modal.answer(QStringLiteral("张三已提交审核，不能修改或删除！"), vbOK, ModalDriver::Contains).reusable();
  openPage(QStringLiteral("备注"));
  doc->rtfProp->setPlainText(QStringLiteral("改过"));
  doc->ProcProp(3, QVariant());
  EXPECT_EQ(remarkOf(1), QStringLiteral("能干"));
  // Child rows of the record are not added either.
  openPage(QStringLiteral("调动记录"));
  doc->ProcProp(2, QVariant());
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From RS_DDGL")), QStringList{"3"});
  // A record not under approval keeps its pages open.
  doc->grdPage->SetRow(2);
  openPage(QStringLiteral("备注"));
  doc->rtfProp->setPlainText(QStringLiteral("李四的备注"));
  doc->ProcProp(3, QVariant());
  EXPECT_EQ(remarkOf(2), QStringLiteral("李四的备注"));
}

TEST_F(PropRightsTest, RenameCopyAndDefaultPicturesAskTheirRights) {
  int renamed = 0, defaulted = 0;
  mdlProp::PropAttach().ListViewReNamePic = [&](QListWidget*, DataLink*, const QString&) { ++renamed; };
  DocCommandServices& s = DocServices();
  const auto previousDftPic = s.SetDftPic;
  s.SetDftPic = [&](frmDocument&) { ++defaulted; };
  // The picture grid's current row names the file that becomes the default print photo.
  FlexGrid* pics = doc->grdPropPic;
  pics->SetRows(1);
  pics->SetFixedRows(1);
  pics->SetCols(4);
  pics->SetColKey(1, QStringLiteral("FilePath"));
  pics->SetColKey(2, QStringLiteral("FileName"));
  pics->SetColKey(3, QStringLiteral("FileExt"));
  pics->AddItem(QStringLiteral("\timg\tphoto\tjpg"));
  pics->SetRow(1);
  openPage(QStringLiteral("附件资料"));

  // Refused: the attachment pages' edit (10000), then the staff item's edit.
  struct Case {
    const char* what;
    qint32 item;
  };
  const Case cases[] = {{"attachment pages refused", 10000}, {"staff records refused", doc->GetMsgID()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mdlRights::ResetRights();
    RefuseOper(c.item, 3);
    modal.answer(mdlRights::DenialText(), vbOK).reusable();
    doc->tbrPropEx_ButtonClick(QStringLiteral("ReName"));
    doc->WinCmdMsg(CmdId::DefaultPhoto);
    doc->WinCmdMsg(CmdId::DefaultPrintPhoto);
    EXPECT_EQ(defaulted, 0);
    EXPECT_TRUE(testdb::Scalar(*gSys.DB, QStringLiteral("Select ImgUrl From RS_Employee Where ID=1")).isNull());
  }
  // Renaming is the attachment page's edit only.
  EXPECT_EQ(renamed, 1);
  mdlRights::ResetRights();
  doc->tbrPropEx_ButtonClick(QStringLiteral("ReName"));
  doc->WinCmdMsg(CmdId::DefaultPhoto);
  doc->WinCmdMsg(CmdId::DefaultPrintPhoto);
  EXPECT_EQ(renamed, 2);
  EXPECT_EQ(defaulted, 1);
  EXPECT_EQ(testdb::Scalar(*gSys.DB, QStringLiteral("Select ImgUrl From RS_Employee Where ID=1")).toString(),
            QStringLiteral("img/photo.jpg"));
  s.SetDftPic = previousDftPic;

  // Copying transfers to other records adds rows to their page: the page's add right.
  openPage(QStringLiteral("调动记录"));
  doc->grdProp->SetSelectionMode(flexSelectionListBox);
  for (int r = doc->grdProp->FixedRows(); r < doc->grdProp->Rows(); ++r) doc->grdProp->SetIsSelected(r, true);
  doc->grdPage->SetSelectionMode(flexSelectionListBox);
  for (int r : {1, 2}) doc->grdPage->SetIsSelected(r, true);
  RefuseOper(17103, 2);
  doc->PropPropCopy();
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From RS_DDGL")), QStringList{"3"});
}

TEST_F(PropRightsTest, CopyingToARecordUnderApprovalCopiesNothing) {
  exec(*gSys.DB, QStringLiteral("Alter Table RS_Employee Add AuthStatus VARCHAR(20)"));
  exec(*gSys.DB, QStringLiteral("Alter Table RS_Employee Add AuthResult VARCHAR(20)"));
  exec(*gSys.DB, QStringLiteral("Update RS_Employee Set AuthStatus='审核中', AuthResult='通过' Where ID=3"));
  RefuseOper(doc->GetMsgID(), 5);
  openPage(QStringLiteral("调动记录"));
  doc->grdProp->SetSelectionMode(flexSelectionListBox);
  for (int r = doc->grdProp->FixedRows(); r < doc->grdProp->Rows(); ++r) doc->grdProp->SetIsSelected(r, true);
  doc->grdPage->SetSelectionMode(flexSelectionListBox);
  for (int r : {1, 2, 3}) doc->grdPage->SetIsSelected(r, true);
  modal.answer(QStringLiteral("王五已提交审核，不能修改或删除！"), vbOK, ModalDriver::Contains);
  doc->PropPropCopy();
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From RS_DDGL")), QStringList{"3"});
}

// "导入" on a page adds rows under the record: the page's add right and the record's locks
// come first, and the record's own page (whose table is the list's) imports nothing.
TEST_F(PropRightsTest, ImportOnAPageAsksItsAddRightAndNeverFilesRowsUnderTheRecordsOwnPage) {
  DocCommandServices& s = DocServices();
  const auto previous = s.ImportProp;
  QStringList imported;
  s.ImportProp = [&](QWidget*, qint32 owner, qint32, const QString&, const QString& table, FlexGrid*, const QString&) {
    imported << QStringLiteral("%1:%2").arg(table).arg(owner);
  };
  openPage(QStringLiteral("基本信息"));
  modal.answer(QStringLiteral("本页是记录本身的信息，不能导入明细行；请在列表的【导入】中导入记录！"), vbOK);
  doc->tbrPropEx_ButtonClick(QStringLiteral("Import"));
  EXPECT_EQ(imported, QStringList());

  openPage(QStringLiteral("调动记录"));
  RefuseOper(17103, 2);
  modal.answer(mdlRights::DenialText(), vbOK);
  doc->tbrPropEx_ButtonClick(QStringLiteral("Import"));
  EXPECT_EQ(imported, QStringList());

  mdlRights::ResetRights();
  exec(*gSys.DB, QStringLiteral("Alter Table RS_Employee Add AuthStatus VARCHAR(20)"));
  exec(*gSys.DB, QStringLiteral("Alter Table RS_Employee Add AuthResult VARCHAR(20)"));
  exec(*gSys.DB, QStringLiteral("Update RS_Employee Set AuthStatus='审核中', AuthResult='通过' Where ID=1"));
  RefuseOper(doc->GetMsgID(), 5);
  modal.answer(QStringLiteral("张三已提交审核，不能修改或删除！"), vbOK, ModalDriver::Contains);
  doc->tbrPropEx_ButtonClick(QStringLiteral("Import"));
  EXPECT_EQ(imported, QStringList());

  // Another record, not under approval: its transfers are imported under it.
  doc->grdPage->SetRow(2);
  openPage(QStringLiteral("调动记录"));
  doc->tbrPropEx_ButtonClick(QStringLiteral("Import"));
  EXPECT_EQ(imported, QStringList{QStringLiteral("RS_DDGL:2")});
  EXPECT_EQ(messages().size(), 3);
  s.ImportProp = previous;
}

}  // namespace
