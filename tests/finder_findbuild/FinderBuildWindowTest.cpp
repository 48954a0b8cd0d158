// The receivables list and the approval list as windows (no menu opens them): the settlement
// columns edited in the list, 生成 making the receipts and reloading the list, a decision on
// an approval row and the project settlement.
#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include "bills/BillRules.h"
#include "billwindow/BillWidgets.h"
#include "finder/dlgFindOrder.h"
#include "billwindow/dlgOrder.h"
#include "bills_model/OrderModelFixture.h"
#include "dialogs/dlgInput.h"
#include "grid/GridDispCache.h"
#include "lists/mdlCmbList.h"
#include "platform/ui/FlexGrid.h"
#include "records/BillLink.h"
#include "support/TestRights.h"

namespace {

class FinderBuildWindowTest : public OrderModelTest {
 protected:
  FinderBuildWindowTest() : OrderModelTest(QStringLiteral("qx_findbuildw")) {}

  void SetUp() override {
    OrderModelTest::SetUp();
    if (IsSkipped()) return;
    testdb::InitProgramRegKeys();
    mdlGridEx::ResetGridDispCache();
    mdlJxc::InstallBillRules();
    mdlSystem::InstallInputDialogLists();
    mdlBillLink::SetBillWindowFactory([] { return std::unique_ptr<IBillWindow>(new dlgOrder()); });
  }
  void TearDown() override {
    if (win) win->close();
    win.reset();
    mdlBillLink::SetBillWindowFactory({});
    mdlBillLink::SetBillRules(nullptr);
    mdlGridEx::ResetGridDispCache();
    OrderModelTest::TearDown();
  }

  dlgFindOrder& open(qint32 msgID) {
    win = std::make_unique<dlgFindOrder>();
    win->Init(nullptr, 2);
    win->SetMsgID(msgID);
    win->show();
    QCoreApplication::processEvents();
    return *win;
  }
  void storeDelivery(qint32 id, const QString& code, const QString& partnerCode, const QString& partner, double total,
                     double advance) {
    ASSERT_TRUE(db().ExecuteBound(
        QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, BillDate, Customer, CustomerCode, TotalPrice, YSFMoney, "
                       "YTMoney, YUSFK, FlagE, CheckFlag, BillMan) Values (?, ?, 41, ?, ?, ?, ?, 0, 0, ?, 0, 0, '张三')"),
        {id, code, QDateTime::currentDateTime(), partner, partnerCode, total, advance}))
        << db().LastError().toStdString();
  }
  int rowOf(const QString& code) {
    FlexGrid* g = win->grdPage;
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      if (g->TextMatrix(r, g->ColIndex(QStringLiteral("Code"))) == code) return r;
    return -1;
  }
  QString cell(const QString& code, const char* key) {
    const int r = rowOf(code);
    return r < 0 ? QStringLiteral("<no row>") : win->grdPage->TextMatrix(r, win->grdPage->ColIndex(QString::fromLatin1(key)));
  }
  // Edits a list cell as the user does: the editor opened, the text typed (a check box toggles
  // on its own), the edit ended. False when the grid refused to open the editor.
  bool edit(const QString& code, const char* key, const QString* typed = nullptr) {
    FlexGrid* g = win->grdPage;
    g->SetRow(rowOf(code));
    g->SetCol(g->ColIndex(QString::fromLatin1(key)));
    if (!g->EditCell()) return false;
    if (typed) g->SetEditText(*typed);
    g->FinishEditing();
    return true;
  }
  bool type(const QString& code, const char* key, const QString& text) { return edit(code, key, &text); }
  void triggerBuild() { mdlJxc::BillBarButtonByKey(win->tbrTop, QStringLiteral("Build"))->trigger(); }

  std::unique_ptr<dlgFindOrder> win;
};

TEST_P(FinderBuildWindowTest, TheReceivablesListSettlesWhatTheUserSetAndReloads) {
  storeDelivery(1, "XS-1", "C1", "甲", 100, 0);
  storeDelivery(2, "XS-2", "C2", "乙", 50, 10);
  storeDelivery(3, "XS-3", "C1", "甲", 30, 0);
  dlgFindOrder& w = open(1404);
  w.LoadRsOrderToGrid();
  // The unpaid amount counts the advance; every flag starts cleared and shows.
  EXPECT_EQ(cell("XS-2", "WSFMoney"), "40");
  EXPECT_FALSE(w.grdPage->ColHidden(w.grdPage->ColIndex("SFKFlag")));
  // Only the settlement columns (and a few line columns) open an editor.
  EXPECT_FALSE(type("XS-1", "TotalPrice", "1"));

  EXPECT_TRUE(edit("XS-1", "SFKFlag"));
  EXPECT_EQ(cell("XS-1", "BCSFMoney"), "100");
  modal.answer(QStringLiteral("收付款金额不能大于未收付金额，请重新输入！"), vbOK);
  EXPECT_TRUE(type("XS-2", "BCSFMoney", "41"));
  EXPECT_EQ(cell("XS-2", "BCSFMoney"), "");
  EXPECT_TRUE(type("XS-2", "BCSFMoney", "25"));
  EXPECT_EQ(cell("XS-2", "BCSFMoney"), "25");
  // The totals row follows the amounts set.
  const int bcsf = w.grdSum->ColIndex(QStringLiteral("BCSFMoney"));
  ASSERT_GT(bcsf, 0);
  EXPECT_EQ(w.grdSum->ValueMatrix(0, bcsf), 125);

  // Cancel at the question writes nothing.
  modal.answer(QStringLiteral("本次收款额为:125是否确认收款？"), vbCancel);
  triggerBuild();
  EXPECT_EQ(num("Select Count(*) From JXC_SFB"), 0);

  QString opened;
  modal.answer(QStringLiteral("本次收款额为:125是否确认收款？"), vbOK);
  modal.answer(QStringLiteral("已经成功生成收款单："), vbYes, ModalDriver::Contains);
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    if (auto* bill = qobject_cast<dlgOrder*>(d)) opened = bill->txtCode->text();
    return 0;
  });
  triggerBuild();
  const QStringList made = rows("Select Code, CustomerCode, TotalPrice From JXC_SFB Order By ID");
  ASSERT_EQ(made.size(), 2);
  EXPECT_TRUE(made[0].endsWith("|C1|100")) << made[0].toStdString();
  EXPECT_TRUE(made[1].endsWith("|C2|25")) << made[1].toStdString();
  // The last bill made opens; the list shows the new figures with every flag cleared.
  EXPECT_EQ(opened, made[1].section('|', 0, 0));
  EXPECT_EQ(cell("XS-1", "WSFMoney"), "0");
  EXPECT_EQ(cell("XS-2", "WSFMoney"), "15");
  EXPECT_EQ(cell("XS-2", "BCSFMoney"), "");
}

TEST_P(FinderBuildWindowTest, NothingSetIsToldAfterTheQuestion) {
  storeDelivery(1, "XS-1", "C1", "甲", 100, 0);
  open(1405);
  modal.answer(QStringLiteral("本次付款额为:0是否确认付款？"), vbOK);
  modal.answer(QStringLiteral("请设置需要付款的内容"), vbOK, ModalDriver::Contains);
  triggerBuild();
  // The repair list shows no bills a receipt or payment settles.
  win.reset();
  open(1203);
  modal.answer(QStringLiteral("只有应收管理和应付管理能自动生成收付款单！"), vbOK);
  triggerBuild();
  EXPECT_EQ(num("Select Count(*) From JXC_SFB"), 0);
}

// A user who may not add receipts is refused 生成 with the rights message before the question;
// nothing is made and the list keeps what he set.
TEST_P(FinderBuildWindowTest, AUserRefusedTheReceiptsAddMakesNone) {
  storeDelivery(1, "XS-1", "C1", "甲", 100, 0);
  dlgFindOrder& w = open(1404);
  w.LoadRsOrderToGrid();
  EXPECT_TRUE(edit("XS-1", "SFKFlag"));
  RightsRestorer restore;
  RefuseOper(1085, PermOper::Add);
  modal.answer(mdlRights::DenialText(), vbOK);
  triggerBuild();
  EXPECT_EQ(num("Select Count(*) From JXC_SFB"), 0);
  EXPECT_EQ(cell("XS-1", "BCSFMoney"), "100");
}

TEST_P(FinderBuildWindowTest, TheApprovalListRecordsADecisionAndSettlesTheProject) {
  exec("Insert Into HTB (ID, Code, Name, GCType, WGState) Values (1, 'HT-1', '一号工程', '土建', '')");
  exec("Insert Into HT_AUTHTemp (ID, OrderType, OrderCaption, NeedAuth) Values (1, 7, '合同评审', 1), (2, 8, '图纸会审', 0)");
  exec("Insert Into HT_SKB (ID, AuthResult) Values (3, '')");
  exec("Insert Into HT_Auth (ID, OrderID, OrderType, ObjID, HTCode, TableName) Values (5, 3, 7, 1, 'HT-1', 'HT_SKB')");
  win = std::make_unique<dlgFindOrder>();
  win->InitAuth();
  win->show();
  QCoreApplication::processEvents();
  dlgFindOrder& w = *win;
  w.mstrCurKey = QStringLiteral("projname");
  w.SetControlText(QString(), QString(), 1);
  ASSERT_GT(w.grdPage->Rows(), w.grdPage->FixedRows() + 1);
  FlexGrid* g = w.grdPage;
  auto rowOfStep = [&](const char* caption) {
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      if (g->TextMatrix(r, g->ColIndex("OrderCaption")) == QString::fromUtf8(caption)) return r;
    return -1;
  };

  // Not yet agreed: the settlement names the step.
  modal.answer(QStringLiteral("[合同评审]还有未审核的项目，请先审核完毕再进行项目结算！"), vbOK);
  w.cmdAudid->click();

  // A step without an approval record is refused; the opinion was asked first.
  auto decide = [&](const QString& opinion) {
    modal.answerDialog(QStringLiteral("dlgInput"), [opinion](QDialog* d) {
      auto* in = static_cast<dlgInput*>(d);
      in->cmbEdit->setCurrentIndex(in->cmbEdit->findText(opinion));
      in->cmdOK->click();
      return int(QDialog::Accepted);
    });
  };
  g->SetRow(rowOfStep("图纸会审"));
  decide(QStringLiteral("同意"));
  modal.answer(QStringLiteral("该项目还没有提交审核的记录，不能审核！"), vbOK);
  w.ProcAuthRows(g);
  EXPECT_EQ(g->TextMatrix(rowOfStep("图纸会审"), g->ColIndex("AuthResult")), "");

  g->SetRow(rowOfStep("合同评审"));
  decide(QStringLiteral("同意"));
  w.ProcAuthRows(g);
  EXPECT_EQ(g->TextMatrix(rowOfStep("合同评审"), g->ColIndex("AuthResult")), "同意");
  EXPECT_EQ(rows("Select AuthResult, AuthMan From HT_SKB Union All Select AuthResult, AuthMan From HT_Auth"),
            (QStringList{"同意|张三", "同意|张三"}));

  modal.answer(QStringLiteral("是否要对项目【一号工程】进行项目结算,单击是将结算！"), vbYes);
  w.cmdAudid->click();
  EXPECT_EQ(text("Select WGState From HTB Where ID=1"), "完工");
}

INSTANTIATE_TEST_SUITE_P(Engines, FinderBuildWindowTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
