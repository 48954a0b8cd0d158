// After a bill of a customer was saved, the customer's totals, rules and list row are brought
// up to date; whatever fails of that is told to the user instead of leaving a stale row behind
// in silence. A bill page opens its bills in the bill window once that is part of the build.
#include <QDialog>
#include <functional>

#include "common/ErrorTrap.h"
#include "common/VbErrors.h"
#include "platform/ui/ModalSeam.h"
#include "records/BillLink.h"
#include "records_partner2/PartnerPagesFixture.h"

namespace {

class RaisingRules : public IBillRules {
 public:
  RecordsetPtr GetOrderInfo(const OrderRef&) override { return nullptr; }
  void UpdateCrmInfoByOrder(const OrderRef&) override {
    RaiseError(VbErr::AdoFailed, QStringLiteral("合计表被锁定"));
  }
};

// A bill window that saves whatever it is given and remembers what that was; its delete runs
// `remove` on the bill's code.
struct SeenBill {
  bool opened = false;
  QString code;
  qint32 kind = 0;
  qint32 owner = 0;
  QString deleted;
  std::function<bool(const QString&)> remove;
};
class FakeBillWindow : public IBillWindow {
 public:
  explicit FakeBillWindow(SeenBill* seen) : seen_(seen) { dialog_.setObjectName(QStringLiteral("dlgOrder")); }
  QDialog* Dialog() override { return &dialog_; }
  void Init(const OrderRef* bill, qint32 orderType, qint32, qint32 objID, const QString&) override {
    seen_->opened = true;
    seen_->code = bill ? bill->Code : QString();
    seen_->kind = orderType;
    seen_->owner = objID;
  }
  void SetNeedAuth(qint32) override {}
  void SetMsgID(qint32) override {}
  qint32 Ret() const override { return 1; }
  bool DeleteBill() override {
    seen_->deleted = seen_->code;
    return seen_->remove && seen_->remove(seen_->code);
  }

 private:
  SeenBill* seen_;
  QDialog dialog_;
};

class PartnerRefreshTest : public PartnerPagesTest {
 protected:
  void TearDown() override {
    mdlBillLink::SetBillRules(nullptr);
    mdlBillLink::SetBillWindowFactory({});
    PartnerPagesTest::TearDown();
  }
  // Customer 3's sales page (kind 3651) over T_Bills with the rows given, bills opened in the
  // fake window reporting to `seen`.
  frmDocument* salesPage(SeenBill& seen, const QString& billRows) {
    billTable();
    addPage({206, QStringLiteral("试用销售单"), 5, QStringLiteral("T_Bills"), 9202, 0, 3651});
    exec(QStringLiteral("Insert Into T_Bills (ID, Code, ObjID, OldCode, OrderType) Values ") + billRows);
    mdlBillLink::SetBillWindowFactory([&seen] { return std::make_unique<FakeBillWindow>(&seen); });
    frmDocument* doc = open();
    EXPECT_TRUE(choose(doc, 3));
    openPage(doc, QStringLiteral("试用销售单"));
    return doc;
  }
};

TEST_P(PartnerRefreshTest, ASavedBillsRefreshSaysWhichStepFailedAndStillRewritesTheRow) {
  frmDocument* doc = open();
  ASSERT_TRUE(choose(doc, 1));
  const int row = doc->grdPage->Row();
  const int nameCol = doc->grdPage->ColIndex(QStringLiteral("Name"));
  // The customer was renamed meanwhile: the refresh shows the stored name.
  exec(QStringLiteral("Update Pub_Customer Set Name='华东贸易集团' Where ID=1"));
  mdlBillLink::SetBillRules(std::make_shared<RaisingRules>());
  modal.answer(QStringLiteral("合计表被锁定"), vbOK, ModalDriver::Contains);
  doc->LoadOrderToGridByRow(OrderRef{QStringLiteral("XS9"), 3, 2}, 1);
  EXPECT_EQ(doc->grdPage->TextMatrix(row, nameCol), QStringLiteral("华东贸易集团"));

  // The customer's table cannot be read: the row stays as it was, and the user hears why.
  mdlBillLink::SetBillRules(nullptr);
  exec(QStringLiteral("Alter Table Pub_Customer Rename To Pub_Customer_Old"));
  modal.answer(QStringLiteral("读取当前记录"), vbOK, ModalDriver::Contains);
  doc->LoadOrderToGridByRow(OrderRef{QStringLiteral("XS9"), 3, 2}, 1);
  EXPECT_EQ(doc->grdPage->TextMatrix(row, nameCol), QStringLiteral("华东贸易集团"));
}

TEST_P(PartnerRefreshTest, ABillPageOpensItsBillsInTheBillWindowForTheCustomer) {
  SeenBill seen;
  frmDocument* doc =
      salesPage(seen, QStringLiteral("(1, 'HT1', 0, 'KH3', 51), (2, 'HT2', 3, '', 51), (3, 'HT3', 1, '', 51)"));
  EXPECT_EQ(column(doc->grdProp, "Code"), (QStringList{"HT1", "HT2"}));
  EXPECT_TRUE(doc->IsCmdAvailable(1125));
  modal.answerDialog(QStringLiteral("dlgOrder"), [](QDialog*) { return int(QDialog::Accepted); }).reusable();
  doc->grdProp->SetRow(doc->grdProp->FixedRows() + 1);
  doc->ProcProp(3, 0);
  EXPECT_TRUE(seen.opened);
  EXPECT_EQ(seen.code, QStringLiteral("HT2"));
  EXPECT_EQ(seen.kind, 51);  // kept as the kind it is stored under
  EXPECT_EQ(seen.owner, 3);
  seen = {};
  doc->ProcProp(2, 0);
  EXPECT_TRUE(seen.opened);
  EXPECT_EQ(seen.code, QString());
  EXPECT_EQ(seen.kind, 3651);
}

// The page's delete hands the row's bill to the bill window's own delete, the window never
// shown; the page then lists what is left. A delete the window refused changes nothing.
TEST_P(PartnerRefreshTest, ABillPageDeletesItsBillThroughTheBillWindow) {
  SeenBill seen;
  frmDocument* doc = salesPage(seen, QStringLiteral("(1, 'HT1', 3, '', 51), (2, 'HT2', 3, '', 51)"));
  ASSERT_EQ(column(doc->grdProp, "Code"), (QStringList{"HT1", "HT2"}));

  // Refused (the user said no, or the bill could not go).
  seen.remove = [](const QString&) { return false; };
  doc->grdProp->SetRow(doc->grdProp->FixedRows() + 1);
  doc->ProcProp(4, 0);
  EXPECT_EQ(seen.deleted, QStringLiteral("HT2"));
  EXPECT_EQ(seen.kind, 51);
  EXPECT_EQ(seen.owner, 3);
  EXPECT_EQ(column(doc->grdProp, "Code"), (QStringList{"HT1", "HT2"}));
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From T_Bills")), QStringList{QStringLiteral("2")});

  seen.deleted.clear();
  seen.remove = [this](const QString& code) {
    exec(QStringLiteral("Delete From T_Bills Where Code = ") + SqlStr(code));
    return true;
  };
  doc->grdProp->SetRow(doc->grdProp->FixedRows() + 1);
  doc->ProcProp(4, 0);
  EXPECT_EQ(seen.deleted, QStringLiteral("HT2"));
  EXPECT_EQ(column(doc->grdProp, "Code"), QStringList{QStringLiteral("HT1")});
  // No dialog was shown: the modal seam would have failed the test.
  EXPECT_TRUE(modal.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, PartnerRefreshTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
