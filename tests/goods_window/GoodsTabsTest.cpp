// The property tabs on both engines: the bill of materials saved whole or not at all, price and
// stock-limit cells written as numbers to the row edited, stock dates by the stock row's own
// ID, warehouse rows added and deleted, and the stock recounted by the refresh.
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "dialogs/dlgInput.h"
#include "goods_window/GoodsWindowFixture.h"
#include "platform/ui/ModalSeam.h"

namespace {

// Types text into the cell as a user does: the editor opens, takes the text and closes.
bool EditGridCell(FlexGrid* g, int row, const char* key, const QString& text) {
  g->SetRow(row);
  g->SetCol(g->ColIndex(QString::fromLatin1(key)));
  if (!g->EditCell()) return false;
  g->SetEditText(text);
  g->FinishEditing(false);
  return true;
}

}  // namespace

TEST_P(GoodsWindowTest, ABillOfMaterialsIsSavedWholeOrNotAtAll) {
  exec("Insert Into SC_BOM (ID, ParentCode, Code, Name, Amount, OrderNo) Values (1, 'C03', 'A01', '螺丝', 4, 1)");
  frmGoods* w = open();
  w->TabProp->setCurrentIndex(2);
  chooseGroup(3);
  FlexGrid* bom = w->grdProp[2];
  ASSERT_EQ(listed(bom), QStringList{"A01"});

  // A typed code that names no goods item is refused; one that does fills the row.
  bom->SetRow(bom->FixedRows());
  w->ProcAddDelBOM(bom, 2);
  const int added = bom->Row();
  modal.answer(QStringLiteral("编码【ZZ】 不存在！请重新输入!"), vbOK);
  ASSERT_TRUE(EditGridCell(bom, added, "Code", QStringLiteral("ZZ")));
  modal.answer(QStringLiteral("编码【C03】 跟主编码相同，请重新选择!"), vbOK);
  ASSERT_TRUE(EditGridCell(bom, added, "Code", QStringLiteral("C03")));
  ASSERT_TRUE(EditGridCell(bom, added, "Code", QStringLiteral("B02")));
  EXPECT_EQ(listed(bom), (QStringList{"A01", "B02"}));
  EXPECT_EQ(listed(bom, "Name").last(), QStringLiteral("螺母"));

  // A row whose code is empty stops the save before anything is written.
  w->ProcAddDelBOM(bom, 2);
  modal.answer(QStringLiteral("编码【】 不存在！请重新输入!"), vbOK);
  w->tbrProp_ButtonClick(QStringLiteral("Save"));
  EXPECT_EQ(rows("Select Code From SC_BOM Where ParentCode='C03'"), QStringList{"A01"});
  ASSERT_EQ(bom->Row(), bom->Rows() - 1);
  bom->RemoveItem(bom->Row());

  modal.answer(QStringLiteral("已经成功保存！"), vbOK);
  w->tbrProp_ButtonClick(QStringLiteral("Save"));
  EXPECT_EQ(rows("Select Code, OrderNo, Amount From SC_BOM Where ParentCode='C03' Order By OrderNo"),
            (QStringList{"A01|1|4", "B02|2|1"}));
  // The first save records who made the bill of materials.
  EXPECT_EQ(rows("Select BillMan From Pub_CJB Where Code='C03'"), QStringList{"tom"});

  // An audited bill of materials is not saved again.
  w->mcMtl->CheckFlag = 1;
  modal.answer(QStringLiteral("已经审核不能再保存"), vbOK);
  w->tbrProp_ButtonClick(QStringLiteral("Save"));
  EXPECT_EQ(rows("Select Count(*) From SC_BOM"), QStringList{"2"});
}

TEST_P(GoodsWindowTest, PriceAndLimitCellsAreWrittenAsNumbersToTheRowEdited) {
  exec("Insert Into Pub_CJPrice (ID, Code, CostPrice, SalePrice, OrderNo) Values (7, 'A01', 0.5, 1.2, 1)");
  exec("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount, UpAmount) Values (1, '总仓', 'A01', 12.50, 3), "
       "(2, '总仓', 'B02', 1, 3), (3, '分仓', 'A01', 0, 0)");
  frmGoods* w = open();
  w->TabProp->setCurrentIndex(1);
  chooseGroup(2);
  FlexGrid* price = w->grdProp[1];
  ASSERT_EQ(price->Rows() - price->FixedRows(), 1);
  modal.answer(QStringLiteral("请输入数字！"), vbOK);
  ASSERT_TRUE(EditGridCell(price, price->FixedRows(), "SalePrice", QStringLiteral("1; Delete From Pub_CJB")));
  // Nor is a text that only some reader would take for a number.
  modal.answer(QStringLiteral("请输入数字！"), vbOK);
  ASSERT_TRUE(EditGridCell(price, price->FixedRows(), "SalePrice", QStringLiteral("NaN")));
  ASSERT_TRUE(EditGridCell(price, price->FixedRows(), "CostPrice", QStringLiteral("0.75")));
  EXPECT_EQ(rows("Select CostPrice, SalePrice From Pub_CJPrice"), QStringList{"0.75|1.2"});
  ASSERT_TRUE(EditGridCell(price, price->FixedRows(), "SalePrice", QStringLiteral("１．５")));
  EXPECT_EQ(rows("Select CostPrice, SalePrice From Pub_CJPrice"), QStringList{"0.75|1.5"});
  EXPECT_EQ(rows("Select Count(*) From Pub_CJB"), QStringList{"3"});

  // Limits: every goods item of the list selected, one cell of A01's stock edited.
  w->TabProp->setCurrentIndex(0);
  FlexGrid* stock = w->grdProp[0];
  EXPECT_EQ(listed(stock, "Amount"), (QStringList{"0", "12.5"}));
  for (int r = w->grdPage->FixedRows(); r < w->grdPage->Rows(); ++r) w->grdPage->SetIsSelected(r, true);
  const int main = stock->FindRow(QStringLiteral("总仓"), stock->FixedRows(), stock->ColIndex(QStringLiteral("CKName")), false);
  EXPECT_FALSE(EditGridCell(stock, main, "Amount", QStringLiteral("99"))) << "the stock itself is not edited";
  // A limit that is not wholly a number, or longer than the column keeps, is refused: the cell and
  // the stored limit stay (they used to become 0 or the first digits).
  for (const auto& [typed, said] : {std::pair{"abc", "[abc]不是数字，请重新输入！"},
                                    std::pair{"NaN", "[NaN]不是数字，请重新输入！"},
                                    std::pair{"8箱", "[8箱]不是数字，请重新输入！"},
                                    std::pair{"12345678901234567890", "数字[12345678901234567890]超出范围，请重新输入！"}}) {
    SCOPED_TRACE(typed);
    modal.answer(QString::fromUtf8(said), vbOK);
    ASSERT_TRUE(EditGridCell(stock, main, "UpAmount", QString::fromUtf8(typed)));
    EXPECT_EQ(stock->TextMatrix(main, stock->ColIndex(QStringLiteral("UpAmount"))), QStringLiteral("3"));
  }
  EXPECT_EQ(rows("Select ID, UpAmount From JXC_CKCJB Order By ID"), (QStringList{"1|3", "2|3", "3|0"}));
  // Full-width digits and an exponent are the number they write.
  ASSERT_TRUE(EditGridCell(stock, main, "UpAmount", QStringLiteral("１e3")));
  EXPECT_EQ(stock->TextMatrix(main, stock->ColIndex(QStringLiteral("UpAmount"))), QStringLiteral("1000"));
  EXPECT_EQ(rows("Select ID, UpAmount From JXC_CKCJB Order By ID"), (QStringList{"1|1000", "2|3", "3|0"}));
  ASSERT_TRUE(EditGridCell(stock, main, "UpAmount", QStringLiteral("8")));
  EXPECT_EQ(rows("Select ID, UpAmount From JXC_CKCJB Order By ID"), (QStringList{"1|8", "2|3", "3|0"}));

  // A date picked for a stock row goes to that row by its own ID.
  const int dateCol = stock->ColIndex(QStringLiteral("EndDate"));
  ASSERT_GT(dateCol, 0);
  stock->SetRow(main);
  stock->SetCol(dateCol);
  bool cancel = false;
  w->grdProp_BeforeEdit(0, main, dateCol, cancel);
  EXPECT_TRUE(cancel) << "the date picker edits date cells";
  QDateEdit* picker = nullptr;
  for (QDateEdit* d : w->findChildren<QDateEdit*>(QStringLiteral("dtPick")))
    if (d->property("Index").toInt() == 0) picker = d;
  ASSERT_TRUE(picker);
  EXPECT_TRUE(picker->isVisibleTo(w));
  picker->setDate(QDate(2027, 3, 1));
  EXPECT_EQ(rows("Select ID From JXC_CKCJB Where EndDate Is Not Null"), QStringList{"1"});
  EXPECT_EQ(stock->TextMatrix(main, dateCol), QStringLiteral("2027-03-01"));
}

TEST_P(GoodsWindowTest, WarehouseRowsAreAddedOnceAndTheRefreshRecounts) {
  exec("Insert Into JXC_CK (ID, OrderNo, Name) Values (1, 1, '总仓'), (2, 2, '分仓')");
  exec("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values (1, '总仓', 'A01', 99)");
  // A receipt of 5 into 总仓: the stored 99 is wrong.
  exec("Insert Into JXC_IOCK (ID, OrderType, Code) Values (1, 41, 'R1')");
  exec("Insert Into JXC_IOCKCJB (ID, ObjID, BillCode, CKName, CLCode, Amount, IOType, EditFlag) Values "
       "(1, 1, 'R1', '总仓', 'A01', 5, 1, 0)");
  frmGoods* w = open();
  w->TabProp->setCurrentIndex(0);
  chooseGroup(2);
  FlexGrid* stock = w->grdProp[0];
  // 总仓 is refused (it has a row), then 分仓 taken.
  const QStringList picks = {QStringLiteral("总仓"), QStringLiteral("分仓")};
  for (const QString& ck : picks)
    modal.answerDialog(QStringLiteral("dlgInput"), [ck](QDialog* d) {
      auto* dlg = static_cast<dlgInput*>(d);
      const int at = dlg->cmbEdit->findText(ck);
      if (at >= 0) dlg->cmbEdit->setCurrentIndex(at);
      if (dlg->cmbEdit->isEditable()) dlg->cmbEdit->setEditText(ck);
      dlg->cmdOK->click();
      return d->result();
    });
  modal.answer(QStringLiteral("仓库总仓已经存在，请从新选择！"), vbOK);
  w->tbrProp_ButtonClick(QStringLiteral("AddKC"));
  EXPECT_EQ(rows("Select CKName From JXC_CKCJB Where CLCode='A01' Order By ID"), (QStringList{"总仓", "分仓"}));
  EXPECT_EQ(listed(stock, "CKName").size(), 2);

  modal.answer(QStringLiteral("重算"), vbOK, ModalDriver::Contains).reusable();
  w->ExecPopupCmd(11);
  EXPECT_EQ(rows("Select Amount From JXC_CKCJB Where CKName='总仓' And CLCode='A01'"), QStringList{"5"});
  EXPECT_EQ(listed(stock, "Amount"), (QStringList{"0", "5"}));

  // Deleting asks, then removes the row from the table and the grid.
  stock->SetRow(stock->FixedRows());
  for (int r = stock->FixedRows(); r < stock->Rows(); ++r) stock->SetIsSelected(r, r == stock->FixedRows());
  const QString gone = stock->TextMatrix(stock->FixedRows(), stock->ColIndex(QStringLiteral("CKName")));
  modal.answer(QStringLiteral("删除下列行："), vbYes, ModalDriver::Contains);
  w->tbrProp_ButtonClick(QStringLiteral("DelKC"));
  EXPECT_EQ(listed(stock, "CKName").size(), 1);
  EXPECT_EQ(testdb::Rows(*gSys.DB, QStringLiteral("Select Count(*) From JXC_CKCJB Where CKName=") + SqlStr(gone) +
                                       QStringLiteral(" And CLCode='A01'")),
            QStringList{"0"});
}

// The bill-of-materials tab's menu finds its stored rows by their IDs: 按编码重新排序 and 删除
// change SC_BOM, also for rows just saved; 导出 opens the export dialog.
TEST_P(GoodsWindowTest, TheBillOfMaterialsMenuReordersDeletesAndExportsStoredRows) {
  exec("Insert Into SC_BOM (ID, ParentCode, Code, Name, Amount, OrderNo) Values (1, 'C03', 'B02', '螺母', 1, 1), "
       "(2, 'C03', 'A01', '螺丝', 4, 2)");
  frmGoods* w = open();
  w->TabProp->setCurrentIndex(2);
  chooseGroup(3);
  FlexGrid* bom = w->grdProp[2];
  ASSERT_EQ(listed(bom), (QStringList{"B02", "A01"}));

  w->ExecPopupCmd(17);
  EXPECT_EQ(rows("Select Code, OrderNo From SC_BOM Order By OrderNo"), (QStringList{"A01|1", "B02|2"}));
  EXPECT_EQ(listed(bom), (QStringList{"A01", "B02"}));

  auto selectComponent = [&](const QString& code) {
    const int r = bom->FindRow(code, bom->FixedRows(), bom->ColIndex(QStringLiteral("Code")), false);
    ASSERT_GE(r, bom->FixedRows());
    bom->SetRow(r);
    for (int i = bom->FixedRows(); i < bom->Rows(); ++i) bom->SetIsSelected(i, i == r);
  };
  selectComponent(QStringLiteral("B02"));
  modal.answer(QStringLiteral("删除"), vbYes, ModalDriver::Contains);
  w->ExecPopupCmd(1126);
  EXPECT_EQ(rows("Select Code From SC_BOM"), QStringList{"A01"});
  EXPECT_EQ(listed(bom), QStringList{"A01"});

  // A component added and saved gets new IDs; the menu's delete finds it by them.
  w->ProcAddDelBOM(bom, 2);
  ASSERT_TRUE(EditGridCell(bom, bom->Rows() - 1, "Code", QStringLiteral("B02")));
  modal.answer(QStringLiteral("已经成功保存！"), vbOK);
  w->tbrProp_ButtonClick(QStringLiteral("Save"));
  ASSERT_EQ(rows("Select Count(*) From SC_BOM"), QStringList{"2"});
  selectComponent(QStringLiteral("B02"));
  modal.answer(QStringLiteral("删除"), vbYes, ModalDriver::Contains);
  w->ExecPopupCmd(1126);
  EXPECT_EQ(rows("Select Code From SC_BOM"), QStringList{"A01"});

  bool exportShown = false;
  modal.answerDialog(QStringLiteral("dlgExport"), [&](QDialog*) {
    exportShown = true;
    return int(QDialog::Rejected);
  });
  w->tbrProp_ButtonClick(QStringLiteral("Export"));
  EXPECT_TRUE(exportShown);
}
