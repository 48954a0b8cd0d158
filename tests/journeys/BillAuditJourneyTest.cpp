// A delivery audited in the bill window, as a clerk does it from the customer's page: the
// audit marks the bill and leaves it on that page, where it is opened again and un-audited.
#include <QToolBar>

#include "billwindow/dlgOrder.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"
#include "system/SysSetting.h"

using namespace journey;

namespace {

class BillAuditJourney : public JourneyTest {};

TEST_F(BillAuditJourney, AnAuditedDeliveryStaysOnItsCustomersPageAndIsUnauditedThere) {
  ASSERT_TRUE(startAndLogin());
  // 明达商行 buys; 一号仓 holds 50 screws from an earlier receipt.
  execFile(dataFile(),
           {QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 1, 'KH0001', '明达商行')"),
            QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name, Unit, CostPrice, SalePrice) Values "
                           "(9001, 1, 'LS01', '螺丝', '个', 2, 3)"),
            QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, InCK, InOutType, FlagE, CheckFlag) Values "
                           "(1, 31, 'RK0', '一号仓', 1, 0, 1)"),
            QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, OrderNo, CLCode, CLName, CKName, Amount, IOType, "
                           "EditFlag) Values (1, 'RK0', 1, 'LS01', '螺丝', '一号仓', 50, 1, 0)"),
            QStringLiteral("Insert Into JXC_CK (ID, OrderNo, Code, Name) Values (1, 1, '01', '一号仓')"),
            QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values (1, '一号仓', 'LS01', 50)")});
  frmDocument* w = customerBillPage(mainWindow(), QStringLiteral("明达商行"), QStringLiteral("销售出库单"));
  ASSERT_TRUE(w);

  // The delivery entered and saved with 确定.
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    FlexGrid* grid = startDelivery(bill, QStringLiteral("明达商行"), QStringLiteral("一号仓"));
    if (!grid) return 0;
    pickFirstLine(modal, grid, QStringLiteral("螺丝"), {{"数量", "8"}, {"原价", "3"}});
    modal.answer(QStringLiteral("已经成功保存到数据库中!"), vbOK);
    clickWindowToolButton(d, QStringLiteral("OK"));
    return d->result();
  });
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
  const QString code = fileValue(QStringLiteral("Select Code From JXC_IOCK Where OrderType=41")).toString();
  ASSERT_FALSE(code.isEmpty());

  // Opened from the page's list, audited (or un-audited: the message says which) and closed;
  // what the state label read after the click.
  auto markFromThePage = [&](const QString& told, QString* after) {
    ASSERT_TRUE(clickTab(w->TabPropEx, QStringLiteral("销售出库单")));
    const int row = gridRow(w->grdProp, QStringLiteral("单据编号"), code);
    ASSERT_GE(row, w->grdProp->FixedRows()) << gridColumn(w->grdProp, QStringLiteral("单据编号")).join(',').toStdString();
    modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
      dlgOrder* bill = billWindow(d);
      if (!bill) return 0;
      modal.answer(told, vbOK);
      clickWindowToolButton(d, QStringLiteral("Audit"));
      *after = bill->lblFlag->text();
      clickWindowToolButton(d, QStringLiteral("Exit"));
      return 0;
    });
    clickGridCell(w->grdProp, row, gridCol(w->grdProp, QStringLiteral("单据编号")));
    ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Edit")));
  };
  QString audited;
  markFromThePage(QStringLiteral("单据审核成功！"), &audited);
  EXPECT_EQ(audited, QStringLiteral("已审核"));
  EXPECT_EQ(fileValue(QStringLiteral("Select CheckFlag From JXC_IOCK Where Code='%1'").arg(code)).toInt(), 1);

  // The page still lists the audited bill under its customer; there it is un-audited.
  QString unaudited;
  markFromThePage(QStringLiteral("单据反审核成功！"), &unaudited);
  EXPECT_EQ(unaudited, QStringLiteral("未审核"));
  EXPECT_EQ(fileValue(QStringLiteral("Select CheckFlag From JXC_IOCK Where Code='%1'").arg(code)).toInt(), 0);
  EXPECT_EQ(fileValue(QStringLiteral("Select ObjID From JXC_IOCK Where Code='%1'").arg(code)).toInt(), 1);
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

}  // namespace
