// The partner window's pages under the list: the tabs it remembers, a payment's attachment page
// that leaves the payment current, picked goods stored for the current customer, the copy of
// page rows to other customers, the remark with quotes, and contact records corrected in place.
#include <QAction>
#include <QListWidget>
#include <QTextEdit>
#include <QToolBar>

#include "common/CmdIds.h"
#include "fields/ControlItem.h"
#include "fields/clsProp.h"
#include "fields/ControlItems.h"
#include "grid/clsMtl.h"
#include "platform/ui/ModalSeam.h"
#include "records/BillLink.h"
#include "records_partner2/PartnerPagesFixture.h"
#include "support/TestRights.h"

namespace {

// Goods lines of a customer (ObjID), shown on a page of its own.
constexpr int kGoodsGrid = 9201;
const char* const kGoodsTable =
    "CREATE TABLE T_CusGoods (ID INT PRIMARY KEY, ObjID INT, CLCode VARCHAR(50), CLName VARCHAR(50), "
    "Amount DOUBLE PRECISION)";

class PartnerPagesFileTest : public PartnerPagesTest {};

TEST_P(PartnerPagesFileTest, TheGroupTabAndThePageTabComeBackWithTheWindow) {
  // Two groups: the form alone, then the details with the remark.
  sys(QStringLiteral("Insert Into TabPropM (ID, SoftID, OrderNo, TabData, TabCaption, TabVisible) Values "
                     "(1, 2, 1, 50, '资料', -1), (2, 2, 2, 60, '其他', -1)"));
  sys(QStringLiteral("Update TabPropInfo Set ObjID=50 Where ID=201"));
  sys(QStringLiteral("Update TabPropInfo Set ObjID=60 Where ID In (202, 203)"));
  frmDocument* doc = open();
  ASSERT_EQ(doc->TabPropM->count(), 2);
  doc->TabPropM->setCurrentIndex(1);
  openPage(doc, QStringLiteral("备注"));
  window.reset();

  doc = open();
  EXPECT_EQ(doc->TabPropM->currentIndex(), 1);
  ASSERT_EQ(doc->TabPropEx->count(), 2);
  EXPECT_EQ(doc->TabPropEx->tabText(doc->TabPropEx->currentIndex()), QStringLiteral("备注"));
  ASSERT_TRUE(doc->mcurProp);
  EXPECT_EQ(doc->mcurProp->ControlType, 7);
}

TEST_P(PartnerPagesFileTest, BillPagesListTheCustomersBillsAndChangeNoneWithoutTheBillWindow) {
  // A build without the bill window (the program installs one).
  mdlBillLink::SetBillWindowFactory({});
  billTable();
  addPage({206, QStringLiteral("试用销售单"), 5, QStringLiteral("T_Bills"), 9202, 0, 3});
  // The customer's bills: his own (ObjID), and those of his code whatever name they kept (XS3 was
  // made before a rename); a bill of another code is not his though it carries his name.
  exec(QStringLiteral("Insert Into T_Bills (ID, Code, ObjID, CustomerCode, Customer, OrderType) Values "
                      "(1, 'XS1', 1, '', '', 3), (2, 'XS2', 0, 'KH1', '华东贸易', 3), (3, 'XS3', 0, 'KH1', '别人', 3), "
                      "(4, 'TH1', 1, '', '', 5), (5, 'XS5', 3, '', '', 3), (6, 'XS6', 0, 'KH9', '华东贸易', 3)"));
  frmDocument* doc = open();
  ASSERT_TRUE(choose(doc, 1));
  openPage(doc, QStringLiteral("试用销售单"));
  EXPECT_EQ(column(doc->grdProp, "Code"), (QStringList{"XS1", "XS2", "XS3"}));

  // The page's row commands are greyed, in its toolbar and in its menu, and a double click
  // (or a key that reaches the command) says why nothing happens.
  for (const char* key : {"Add", "Edit", "Delete"}) {
    QAction* a = frmDocument::FindButton(doc->tbrPropEx, QString::fromLatin1(key));
    ASSERT_TRUE(a) << key;
    EXPECT_TRUE(a->isVisible()) << key;
    EXPECT_FALSE(a->isEnabled()) << key;
  }
  for (int id : {1124, 1125, 1126}) EXPECT_FALSE(doc->IsCmdAvailable(id)) << id;
  doc->WinCmdMsg(1126);
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From T_Bills")), QStringList{QStringLiteral("6")});
  modal.answer(QStringLiteral("本系统没有单据窗口，不能在此增加、修改或删除单据！"), vbOK);
  doc->ProcProp(3, 0);

  // A page of plain rows has its commands back.
  openPage(doc, QStringLiteral("备注"));
  EXPECT_TRUE(frmDocument::FindButton(doc->tbrPropEx, QStringLiteral("Edit"))->isEnabled());
  EXPECT_TRUE(doc->IsCmdAvailable(1125));
}

// ---- on both engines --------------------------------------------------------------------

TEST_P(PartnerPagesTest, APaymentsAttachmentPageShowsItsContractsFilesAndLeavesThePaymentCurrent) {
  // A window on the payments of contracts: its attachment page shows the contract's files.
  gridDef(9101, QStringLiteral("HT_FKB"), {{"ID", 5}, {"Code", 8}});
  sys(QStringLiteral("Insert Into SoftParm (SoftID, Caption, GridType, ColorObjID, TableGroup, TableName, ViewName, "
                     "ParentKey, StrGridListIndex, StrNavIndex, TabPropInfo, RoleStrIndex) Values "
                     "(91, '付款', 9101, 0, '', 'HT_FKB', '', 'ObjID', '0', '', 'TabPropInfo', '')"));
  addPage({9101, QStringLiteral("附件"), 6, QStringLiteral("RS_EmpFJ"), 0, 0, 0, 91});
  addPage({9102, QStringLiteral("考勤"), 5, QStringLiteral("RS_KQB"), 7104, 0, 0, 91});
  exec(QStringLiteral("Insert Into HT_FKB (ID, ObjID, Code) Values (5, 9, 'FK5'), (7, 5, 'FK7')"));
  exec(QStringLiteral("Insert Into RS_EmpFJ (ID, ObjID, FileName, FileExt) Values (1, 5, '合同扫描', 'pdf'), "
                      "(2, 7, '付款单', 'jpg')"));
  exec(QStringLiteral("Insert Into RS_KQB (ID, ObjID, KQType) Values (1, 7, '加班'), (2, 5, '调休')"));
  window = std::make_unique<dlgCustomer>();
  window->Init(91, nullptr);
  window->show();
  QApplication::processEvents();
  frmDocument* doc = window->Doc();
  // A window without a group tree lists its records when asked to.
  doc->LoadMainRSToGrid(QString(), 0);
  ASSERT_TRUE(choose(doc, 7));
  openPage(doc, QStringLiteral("附件"));
  ASSERT_EQ(doc->lstProp->count(), 1);
  EXPECT_EQ(doc->lstProp->item(0)->text(), QStringLiteral("合同扫描.pdf"));
  // The next page is still the payment's, not the record with the contract's number.
  openPage(doc, QStringLiteral("考勤"));
  EXPECT_EQ(column(doc->grdProp, "KQType"), QStringList{QStringLiteral("加班")});
}

TEST_P(PartnerPagesTest, PickedGoodsAreStoredForTheCurrentCustomerBeforeTheirRowAppears) {
  exec(QString::fromLatin1(kGoodsTable));
  gridDef(kGoodsGrid, QStringLiteral("T_CusGoods"), {{"ID", 5}, {"CLCode", 8}, {"CLName", 8}, {"Amount", 5}});
  addPage({204, QStringLiteral("商品"), 5, QStringLiteral("T_CusGoods"), kGoodsGrid});
  addPage({205, QStringLiteral("考勤"), 5, QStringLiteral("RS_KQB"), 7104});
  clsMtl line;
  line.Code = QStringLiteral("G1");
  line.name = QStringLiteral("螺丝");
  line.SetAmount(3);
  frmDocument* doc = open();
  openPage(doc, QStringLiteral("商品"));

  // No customer chosen: nothing stored, no row.
  doc->grdPage->SetRow(0);
  const int before = doc->grdProp->Rows();
  modal.answer(QStringLiteral("没有选择主表内容！"), vbOK);
  doc->InsertMtl(&line);
  EXPECT_EQ(doc->grdProp->Rows(), before);

  // For a customer: stored under the customer, then shown; the same goods again changes nothing.
  ASSERT_TRUE(choose(doc, 3));
  doc->InsertMtl(&line);
  doc->InsertMtl(&line);
  EXPECT_EQ(rows(QStringLiteral("Select ID, ObjID, CLCode, CLName, Amount From T_CusGoods")),
            QStringList{QStringLiteral("1|3|G1|螺丝|3")});
  EXPECT_EQ(column(doc->grdProp, "CLCode"), QStringList{QStringLiteral("G1")});
  EXPECT_EQ(column(doc->grdProp, "ID"), QStringList{QStringLiteral("1")});
  // The page reads it back for the customer.
  ASSERT_TRUE(choose(doc, 1));
  EXPECT_EQ(column(doc->grdProp, "CLCode"), QStringList());
  ASSERT_TRUE(choose(doc, 3));
  EXPECT_EQ(column(doc->grdProp, "CLCode"), QStringList{QStringLiteral("G1")});

  // A page whose table cannot take goods: the user is told, no row, nothing stored.
  openPage(doc, QStringLiteral("考勤"));
  const int kept = doc->grdProp->Rows();
  modal.answer(QStringLiteral("商品没有保存："), vbOK, ModalDriver::Contains);
  doc->InsertMtl(&line);
  EXPECT_EQ(doc->grdProp->Rows(), kept);
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From RS_KQB")), QStringList{QStringLiteral("0")});
}

TEST_P(PartnerPagesTest, PageRowsCopiedToOtherCustomersOrNothingCopiedIsSaid) {
  exec(QString::fromLatin1(kGoodsTable));
  exec(QStringLiteral("Insert Into T_CusGoods (ID, ObjID, CLCode, CLName, Amount) Values "
                      "(1, 1, 'G1', '螺丝', 3), (2, 1, 'G2', '螺母', 5)"));
  gridDef(kGoodsGrid, QStringLiteral("T_CusGoods"), {{"ID", 5}, {"CLCode", 8}, {"CLName", 8}, {"Amount", 5}});
  addPage({204, QStringLiteral("商品"), 5, QStringLiteral("T_CusGoods"), kGoodsGrid});
  frmDocument* doc = open();
  ASSERT_TRUE(choose(doc, 1));
  openPage(doc, QStringLiteral("商品"));
  ASSERT_EQ(column(doc->grdProp, "CLCode"), (QStringList{"G1", "G2"}));
  doc->grdProp->SetSelectionMode(flexSelectionListBox);
  for (int r = doc->grdProp->FixedRows(); r < doc->grdProp->Rows(); ++r) doc->grdProp->SetIsSelected(r, true);
  doc->grdPage->SetSelectionMode(flexSelectionListBox);
  const int current = doc->grdPage->Row();

  // Only the customer whose rows they are: there is nowhere to copy to, and the user hears so.
  doc->grdPage->SetIsSelected(current, true);
  modal.answer(QStringLiteral("没有拷贝任何内容"), vbOK, ModalDriver::Contains);
  doc->PropPropCopy();
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From T_CusGoods")), QStringList{QStringLiteral("2")});

  ASSERT_TRUE(choose(doc, 3));
  doc->grdPage->SetIsSelected(doc->grdPage->Row(), true);
  ASSERT_TRUE(choose(doc, 1));
  openPage(doc, QStringLiteral("商品"));
  for (int r = doc->grdProp->FixedRows(); r < doc->grdProp->Rows(); ++r) doc->grdProp->SetIsSelected(r, true);
  modal.answer(QStringLiteral("拷贝成功!"), vbOK);
  doc->PropPropCopy();
  EXPECT_EQ(rows(QStringLiteral("Select ObjID, CLCode, Amount From T_CusGoods Where ObjID=3 Order By ID")),
            (QStringList{"3|G1|3", "3|G2|5"}));
}

TEST_P(PartnerPagesTest, TheRemarkIsStoredWithItsQuotes) {
  frmDocument* doc = open();
  ASSERT_TRUE(choose(doc, 2));
  openPage(doc, QStringLiteral("备注"));
  const QString text = QStringLiteral("O'Brien 说：\"下周' or 1=1 --再联系\"");
  doc->rtfProp->setPlainText(text);
  doc->tbrPropEx_ButtonClick(QStringLiteral("Edit"));
  EXPECT_EQ(rows(QStringLiteral("Select Remark From Pub_Customer Where ID=2")), QStringList{text});
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From Pub_Customer Where Remark Is Null Or Remark=''")),
            QStringList{QStringLiteral("2")});
}

TEST_P(PartnerPagesTest, ContactRecordsAreCorrectedInTheirCellsOrKeepWhatTheTableKeeps) {
  exec(QStringLiteral("CREATE TABLE CRM_RelInfo (ID INT PRIMARY KEY, ObjID INT, RelBeginTime TIMESTAMP, "
                      "Content VARCHAR(255) CHECK (length(Content) <= 12))"));
  exec(QStringLiteral("Insert Into CRM_RelInfo (ID, ObjID, RelBeginTime, Content) Values "
                      "(1, 1, '2024-01-02 00:00:00', '电话')"));
  gridDef(9203, QStringLiteral("CRM_RelInfo"), {{"ID", 5}, {"RelBeginTime", 7}, {"Content", 8}});
  addPage({207, QStringLiteral("联系记录"), 5, QStringLiteral("CRM_RelInfo"), 9203, 9});
  addPage({208, QStringLiteral("其他记录"), 5, QStringLiteral("CRM_RelInfo"), 9203, 8});
  frmDocument* doc = open();
  ASSERT_TRUE(choose(doc, 1));
  openPage(doc, QStringLiteral("联系记录"));
  FlexGrid* g = doc->grdProp;
  ASSERT_EQ(g->Rows(), g->FixedRows() + 1);
  const int row = g->FixedRows();
  auto type = [&](const char* key, const QString& text) {
    g->Select(row, g->ColIndex(QString::fromLatin1(key)));
    if (!g->EditCell()) return false;
    g->SetEditText(text);
    return g->FinishEditing();
  };
  auto stored = [] {
    return rows(QStringLiteral("Select RelBeginTime, Content From CRM_RelInfo Where ID=1")).value(0).left(10) + "|" +
           rows(QStringLiteral("Select Content From CRM_RelInfo Where ID=1")).value(0);
  };
  const struct {
    const char* what;
    const char* key;
    QString text;
    bool kept;
    const char* message;  // shown when the write failed
    QString stored;
  } cases[] = {
      {"a text with quotes", "Content", QStringLiteral("O'Brien 来访"), true, nullptr,
       QStringLiteral("2024-01-02|O'Brien 来访")},
      {"a date", "RelBeginTime", QStringLiteral("2024-03-05"), true, nullptr, QStringLiteral("2024-03-05|O'Brien 来访")},
      {"no date: refused without a word", "RelBeginTime", QStringLiteral("下周"), false, nullptr,
       QStringLiteral("2024-03-05|O'Brien 来访")},
      {"a text the table refuses", "Content", QStringLiteral("一二三四五六七八九十一二三"), false, "保存失败：",
       QStringLiteral("2024-03-05|O'Brien 来访")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString before = g->TextMatrix(row, g->ColIndex(QString::fromLatin1(c.key)));
    if (c.message) modal.answer(QString::fromUtf8(c.message), vbOK, ModalDriver::Contains);
    EXPECT_EQ(type(c.key, c.text), c.kept);
    EXPECT_EQ(g->TextMatrix(row, g->ColIndex(QString::fromLatin1(c.key))).left(10),
              (c.kept ? c.text : before).left(10));
    EXPECT_EQ(stored(), c.stored);
  }

  // Not on other pages, not while browsing, not without the page's edit right.
  openPage(doc, QStringLiteral("其他记录"));
  EXPECT_FALSE(type("Content", QStringLiteral("x")));
  openPage(doc, QStringLiteral("联系记录"));
  doc->SetBrowState(1);
  EXPECT_FALSE(type("Content", QStringLiteral("x")));
  doc->SetBrowState(0);
  ASSERT_TRUE(doc->mcurProp);
  RefuseOper(mdlRights::GetPropPageMsgID(*doc->mcurProp), 3);
  EXPECT_FALSE(type("Content", QStringLiteral("x")));
  EXPECT_EQ(stored(), QStringLiteral("2024-03-05|O'Brien 来访"));

  // Another user changed the contact since the page showed it: the cell shows that change,
  // and nothing of this user's is written.
  mdlRights::ResetRights();
  exec(QStringLiteral("Update CRM_RelInfo Set Content='同事改的' Where ID=1"));
  modal.answer(QStringLiteral("这条记录在打开后已被其他用户修改，["), vbOK, ModalDriver::Contains);
  EXPECT_FALSE(type("Content", QStringLiteral("x")));
  EXPECT_EQ(g->TextMatrix(row, g->ColIndex(QStringLiteral("Content"))), QStringLiteral("同事改的"));
  EXPECT_EQ(stored(), QStringLiteral("2024-03-05|同事改的"));
}

TEST_P(PartnerPagesTest, APickedProjectListsItsEquipmentAndAPickedDepartmentFillsTheField) {
  // Two more fields on the customers' form: a project and a department.
  sys(QStringLiteral("Insert Into DBTblField (ID, ObjID, GridType, Row, Col, Code, Field, Title, Style, RowCount, "
                     "ColCount, HasButton, CmbStyle, IsLocked, \"notnull\", DataType, DataFormat) Values "
                     "(200190, 2001, 2001, 9, 2, 'ProjName', 'ProjName', '项目', 0, 1, 1, 0, 0, 0, 0, 0, 0), "
                     "(200191, 2001, 2001, 9, 4, 'UseDepartment', 'UseDepartment', '部门', 0, 1, 1, 0, 0, 0, 0, 0, 0)"));
  exec(QStringLiteral("CREATE TABLE v_Equip_IODOut (ID INT PRIMARY KEY, ObjID INT, ProjName VARCHAR(50))"));
  exec(QStringLiteral("Insert Into v_Equip_IODOut (ID, ObjID, ProjName) Values (1, 1, '一号工地'), (2, 3, '一号工地'), "
                      "(3, 2, 'O''Neil 工地')"));
  frmDocument* doc = open();
  ASSERT_TRUE(choose(doc, 1));
  openPage(doc, QStringLiteral("基本信息"));
  auto* panel = doc->findChild<ControlItems*>();
  ASSERT_TRUE(panel);
  const struct {
    const char* field;  // the field clicked before the pick ("" none)
    QString picked;
    QStringList listed;  // the list's IDs after the pick
    QString fieldText;   // the clicked field's text after the pick
  } cases[] = {
      {"ProjName", QStringLiteral("一号工地"), {"1", "3"}, QString()},
      {"ProjName", QStringLiteral("O'Neil 工地"), {"2"}, QString()},
      {"ProjName", QStringLiteral("没有设备的项目"), {}, QString()},
      {"UseDepartment", QStringLiteral("财务部"), {}, QStringLiteral("财务部")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picked.toStdString());
    ControlItem* item = panel->GetItem(QString::fromLatin1(c.field));
    ASSERT_TRUE(item);
    emit panel->Click(item);
    doc->SetControlText(QString(), c.picked, 0);
    EXPECT_EQ(sortedIds(), c.listed);
    if (!c.fieldText.isEmpty()) EXPECT_EQ(item->Text(), c.fieldText);
  }
}

INSTANTIATE_TEST_SUITE_P(File, PartnerPagesFileTest, ::testing::Values(Engine::File), EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, PartnerPagesTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
