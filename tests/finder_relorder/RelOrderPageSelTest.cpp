// The record input dialog's page key "sel" opens the reference picker on the dialog's related
// table: the rows picked there become child rows of the page.
#include "approval_pagebar/PageBarFixture.h"
#include "finder/dlgRelOrder.h"
#include "bills/OrderRefs.h"

namespace {

class RelOrderPageSelTest : public PageBarTest {
 protected:
  // The installed picker links are shared state that outlives a test, so they are emptied here, or
  // later tests would still find the picker connected.
  ~RelOrderPageSelTest() override { mdlJxc::RelOrderPickerLinks() = {}; }
};

TEST_F(RelOrderPageSelTest, RowsPickedFromTheRelatedTableBecomeChildRowsOfThePage) {
  defineBill();
  // The picker's list: the related table's code and name (the dialog's page grid type + 1).
  exec(*gDbSys, QStringLiteral("Insert Into GridList (GridType, TblName, ChineseName, SoftID, FixRows) "
                               "Values (%1, 'T_Bill', '相关', 0, 1)")
                    .arg(kLineType + 1));
  // A single arg call fills all three %1 markers, so every column lands under the same grid type
  // as the list above.
  exec(*gDbSys, QStringLiteral("Insert Into GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, "
                               "IsHidden, IsShow, OrderNo, SQLFlag) Values (%1, 'ID', 'ID', 'ID', 600, 5, 0, '', 0, 1, 1, 0), "
                               "(%1, 'Code', '编码', '编码', 900, 8, 0, '', 0, 1, 2, 1), "
                               "(%1, 'Name', '名称', '名称', 900, 8, 0, '', 0, 1, 3, 0)")
                    .arg(kLineType + 1));
  mdlGridEx::ResetGridDispCache();
  storeBill(1, QStringLiteral("R1"));
  storeBill(2, QStringLiteral("R2"));
  mdlJxc::InstallRelOrderPicker();

  QString table;
  qint32 kind = 0;
  QStringList listed;
  // The answer is registered before the trigger below opens the picker; it fills the captured
  // locals, which are checked once openBill returns. If the cast fails they keep their initial
  // values and those checks fail.
  modal.answerDialog(QStringLiteral("dlgRelOrder"), [&](QDialog* dlg) {
    auto* p = qobject_cast<dlgRelOrder*>(dlg);
    if (!p) return 0;
    table = p->Table();
    kind = p->OrderType();
    for (int r = p->grdPage->FixedRows(); r < p->grdPage->Rows(); ++r)
      listed << p->grdPage->TextMatrix(r, p->grdPage->ColIndex(QStringLiteral("Code")));
    // The last row is R2, since the rows list as R1, R2; one selected row gives the count of 1 in
    // the message answered below.
    p->grdPage->SetIsSelected(p->grdPage->Rows() - 1, true);
    p->tbrPropEx_ButtonClick(QStringLiteral("Insert"));
    p->tbrPropEx_ButtonClick(QStringLiteral("Close"));
    return 0;
  });
  modal.answer(QStringLiteral("成功导入1条记录!"), vbOK);
  openBill(RecordOperType::Add, 0, [&](dlgInputEx* d) {
    d->mstrTableRel = QStringLiteral("T_Bill");
    d->mstrDateCode.clear();
    d->PropButton(QStringLiteral("Sel"))->trigger();
    EXPECT_EQ(column(d, QStringLiteral("Code")), QStringList{QStringLiteral("R2")});
    // The new child row shows ID 0, not the 2 that R2 was stored with.
    EXPECT_EQ(column(d, QStringLiteral("ID")), QStringList{QStringLiteral("0")});
    d->CancelInput();
  });
  EXPECT_EQ(table, QStringLiteral("T_Bill"));
  // kind starts at 0, so -1 can only have come from the dialog.
  EXPECT_EQ(kind, -1);
  EXPECT_EQ(listed, (QStringList{QStringLiteral("R1"), QStringLiteral("R2")}));
}

}  // namespace
