// The reference picker as a window over the shipped configuration and a data file: its filter
// bar, the lines of the bill under the cursor, and what it hands to the calling window, which
// here is a stand-in that records the calls and refuses the rows it is told to.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "billwindow/dlgOrder.h"
#include "finder/dlgRelOrder.h"
#include "grid/GridDispCache.h"
#include "grid/IRelOrderTarget.h"
#include "platform/ui/FlexGrid.h"
#include "support/DialogFixture.h"

namespace {

class RelOrderStandIn : public IRelOrderTarget {
 public:
  bool InsertRelOrderInfo(FlexGrid* grdSrc) override {
    calls << QStringLiteral("bills:%1").arg(grdSrc ? grdSrc->SelectedRows() : -1);
    return true;
  }
  bool InsertMtlByRelOrder(const QString& code, qint32 kind, const QString& goods, qint32 id) override {
    calls << QStringLiteral("%1/%2/%3/%4").arg(code).arg(kind).arg(goods).arg(id);
    return !refuse.contains(code + goods);
  }
  QStringList calls;
  QStringList refuse;  // bill code + goods code of the rows that fail
};

// A caller that offers the bill operations but not the fee lines of applications.
class RelOrderBillsOnly : public RelOrderStandIn {};

class RelOrderWindowTest : public DialogTest {
 protected:
  void SetUp() override {
    mdlGridEx::ResetGridDispCache();
    exec(*gSys.DB,
         QStringLiteral("Insert Into JXC_Order (ID, OrderType, Code, Customer, FlagF, FlagE, CheckFlag, BillDate, "
                        "BillMan) Values (1, 2, 'XS1', 'C1', 0, 0, 0, '2026-03-01 00:00:00', 'Admin'), "
                        "(2, 2, 'XS2', 'C1', 0, 0, 0, '2026-03-02 00:00:00', 'Admin'), "
                        "(3, 2, 'XS3', 'C1', 0, 0, 0, '2026-03-03 00:00:00', 'Admin'), "
                        "(4, 2, 'XS9', 'C2', 0, 0, 0, '2026-03-03 00:00:00', 'Admin')"));
    exec(*gSys.DB, QStringLiteral("Insert Into JXC_OrderCJB (ID, BillCode, CLCode, CLName, Amount, AmountExec, "
                                  "OrderNo) Values (11, 'XS1', 'G1', '螺丝', 5, 2, 1), (12, 'XS1', 'G2', '螺母', 4, 0, 2), "
                                  "(13, 'XS1', 'G3', '垫片', 1, 0, 3)"));
  }
  void TearDown() override { mdlGridEx::ResetGridDispCache(); }

  // A picker of a delivery of customer C1, loaded as when shown.
  std::unique_ptr<dlgRelOrder> deliveryPicker(IRelOrderTarget* target) {
    auto p = std::make_unique<dlgRelOrder>();
    p->Init(QString(), QStringLiteral("C1"), 41, 208, target);
    p->SetRelOrderType(0);
    p->Form_Load();
    return p;
  }
  static int rowOf(FlexGrid* g, const QString& key, const QString& text) {
    const int col = g->ColIndex(key);
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      if (g->TextMatrix(r, col) == text) return r;
    return -1;
  }
  static QStringList column(FlexGrid* g, const QString& key) {
    QStringList out;
    for (int r = g->FixedRows(); r < g->Rows(); ++r) out << g->TextMatrix(r, g->ColIndex(key));
    return out;
  }

  ModalDriver modal;
};

TEST_F(RelOrderWindowTest, TheFilterBarOffersTheSearchableColumnsAndTheFirstListingIsUnfiltered) {
  RelOrderStandIn target;
  auto p = deliveryPicker(&target);
  QStringList captions, buttons;
  for (int i = 0; i < dlgRelOrder::kSlots; ++i) {
    if (p->lblField[i]->isHidden()) continue;
    captions << p->lblField[i]->text();
    if (!p->cmdField[i]->isHidden()) buttons << p->lblField[i]->text();
    EXPECT_EQ(p->cmbField[i]->itemText(0), QStringLiteral("所有"));
  }
  EXPECT_EQ(captions, (QStringList{QStringLiteral("单据编号"), QStringLiteral("客户"), QStringLiteral("供应商"),
                                   QStringLiteral("业务员")}));
  EXPECT_EQ(buttons, (QStringList{QStringLiteral("客户"), QStringLiteral("供应商")}));
  // Every open order of the customer, whatever the dates the bar shows.
  EXPECT_EQ(column(p->grdPage, QStringLiteral("Code")),
            (QStringList{QStringLiteral("XS1"), QStringLiteral("XS2"), QStringLiteral("XS3")}));
  EXPECT_EQ(p->RelOrderType(), 2);
  // 查看 applies the bar: the dates and a code typed into the first slot.
  p->dtpStart->setDate(QDate(2026, 3, 2));
  p->dtpEnd->setDate(QDate(2026, 3, 3));
  p->tbrPropEx_ButtonClick(QStringLiteral("Find"));
  EXPECT_EQ(column(p->grdPage, QStringLiteral("Code")), (QStringList{QStringLiteral("XS2"), QStringLiteral("XS3")}));
  p->cmbField[0]->setEditText(QStringLiteral("XS3"));
  p->tbrPropEx_ButtonClick(QStringLiteral("Find"));
  EXPECT_EQ(column(p->grdPage, QStringLiteral("Code")), QStringList{QStringLiteral("XS3")});
  EXPECT_TRUE(errors.empty());
}

TEST_F(RelOrderWindowTest, BillsAreHandedOverInTurnUntilOneCannotBe) {
  RelOrderStandIn target;
  target.refuse << QStringLiteral("XS2");
  auto p = deliveryPicker(&target);
  for (const char* code : {"XS1", "XS2", "XS3"})
    p->grdPage->SetIsSelected(rowOf(p->grdPage, QStringLiteral("Code"), QLatin1String(code)), true);
  modal.answer(QStringLiteral("单据XS2未能引用，已引用1项，其余的没有引用！"), vbOK);
  // 插入订单 of the list's menu.
  p->CmdBarsExecute(1);
  EXPECT_EQ(target.calls, (QStringList{QStringLiteral("XS1/2//0"), QStringLiteral("XS2/2//0")}));
  // 确定 (and a double click) give the whole selection to the caller at once.
  target.calls.clear();
  p->tbrPropEx_ButtonClick(QStringLiteral("Insert"));
  EXPECT_EQ(target.calls, QStringList{QStringLiteral("bills:3")});
}

// The view of a listed bill opens over the picker, read-only, on the first selected bill.
TEST_F(RelOrderWindowTest, TheFirstSelectedBillIsOpenedForViewing) {
  RelOrderStandIn target;
  auto p = deliveryPicker(&target);
  p->grdPage->SetIsSelected(rowOf(p->grdPage, QStringLiteral("Code"), QStringLiteral("XS2")), true);
  p->grdPage->SetIsSelected(rowOf(p->grdPage, QStringLiteral("Code"), QStringLiteral("XS3")), true);
  QString code;
  qint32 seeMode = -1;
  QWidget* owner = nullptr;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    auto* bill = qobject_cast<dlgOrder*>(d);
    if (!bill) return 0;
    code = bill->Model().mcOrder ? bill->Model().mcOrder->Code : QString();
    seeMode = bill->Model().mlngSeeMode;
    owner = bill->parentWidget();
    return 0;
  });
  p->ProcSeeOrder();
  EXPECT_EQ(code, QStringLiteral("XS2"));
  EXPECT_EQ(seeMode, 1);
  EXPECT_EQ(owner, p.get());
  // Nothing selected: nothing opens.
  p->grdPage->SetIsSelected(rowOf(p->grdPage, QStringLiteral("Code"), QStringLiteral("XS2")), false);
  p->grdPage->SetIsSelected(rowOf(p->grdPage, QStringLiteral("Code"), QStringLiteral("XS3")), false);
  errors.clear();
  p->ProcSeeOrder();
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(RelOrderWindowTest, LinesOfTheBillUnderTheCursorGoOneByOneWithTheSourceKind) {
  RelOrderStandIn target;
  target.refuse << QStringLiteral("XS1G2");
  auto p = deliveryPicker(&target);
  p->grdPage->SetRow(rowOf(p->grdPage, QStringLiteral("Code"), QStringLiteral("XS1")));
  p->LoadProp(p->grdPage);
  EXPECT_EQ(column(p->grdProp, QStringLiteral("CLName")),
            (QStringList{QStringLiteral("螺丝"), QStringLiteral("螺母"), QStringLiteral("垫片")}));
  for (int r = p->grdProp->FixedRows(); r < p->grdProp->Rows(); ++r) p->grdProp->SetIsSelected(r, true);
  modal.answer(QStringLiteral("商品G2未能引用，已引用1项，其余的没有引用！"), vbOK);
  p->CmdBarsExecute(3);
  EXPECT_EQ(target.calls, (QStringList{QStringLiteral("XS1/2/G1/11"), QStringLiteral("XS1/2/G2/12")}));
}

TEST_F(RelOrderWindowTest, ApplicationLinesAskForTheFeesOfTheirOwnSourceBill) {
  exec(*gSys.DB, QStringLiteral("Insert Into JXC_SQD (ID, OrderType, Code, Vender, FlagF, FlagE, BillDate) Values "
                                "(1, 101, 'FKSQ1', 'V1', 0, 0, '2026-03-01 00:00:00')"));
  exec(*gSys.DB, QStringLiteral("Insert Into JXC_SQDetail (ID, BillCode, RelBillCode, RelOrderType, OrderNo, EditFlag) "
                                "Values (21, 'FKSQ1', 'SH7', 31, 1, 0)"));
  RelOrderBillsOnly target;
  dlgRelOrder p;
  p.Init(QStringLiteral("V1"), QString(), 71, 322, &target);
  p.SetRelOrderType(101);
  p.Form_Load();
  EXPECT_EQ(p.LineGridType(), 37);
  p.grdPage->SetRow(p.grdPage->FixedRows());
  p.LoadProp(p.grdPage);
  ASSERT_EQ(p.grdProp->Rows() - p.grdProp->FixedRows(), 1);
  p.grdProp->SetIsSelected(p.grdProp->FixedRows(), true);
  // The caller takes no fee lines: the hand-over stops at once, saying so.
  modal.answer(QStringLiteral("单据SH7未能引用，已引用0项，其余的没有引用！"), vbOK);
  p.CmdBarsExecute(3);
}

TEST_F(RelOrderWindowTest, AKindWithoutSourceBillsSaysSoAndTheRecordDialogsTableIsListedWhole) {
  RelOrderStandIn target;
  dlgRelOrder none;
  none.Init(QString(), QString(), 56, 0, &target);
  modal.answer(QStringLiteral("该类型订单无相关订单信息"), vbOK);
  none.Form_Load();

  // The record dialog's table without a date column: 查看 filters nothing.
  dlgRelOrder rel;
  rel.InitRel(QStringLiteral("JXC_Order"), QString(), 208, &target);
  rel.Form_Load();
  EXPECT_EQ(rel.OrderType(), -1);
  EXPECT_EQ(rel.GetDateFilterSql(), QString());
  rel.tbrPropEx_ButtonClick(QStringLiteral("Find"));
  EXPECT_EQ(rel.grdPage->Rows() - rel.grdPage->FixedRows(), 4);
  for (int r = rel.grdPage->FixedRows(); r < rel.grdPage->Rows(); ++r) rel.grdPage->SetIsSelected(r, true);
  rel.CmdBarsExecute(1);
  EXPECT_EQ(target.calls, QStringList{QStringLiteral("bills:4")});
}

}  // namespace
