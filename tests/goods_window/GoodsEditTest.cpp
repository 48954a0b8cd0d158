// A goods item edited through the entry form, on both engines: a code another item holds is
// refused and nothing changes, and the item and the rows its code change carries are stored
// together or not at all.
#include <QAction>
#include <QLineEdit>
#include <QToolBar>

#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "goods_window/GoodsWindowFixture.h"
#include "input/dlgInputEx.h"
#include "input/dlgInputExServices.h"
#include "objects/mdlObjectAddEdit.h"

namespace {

class GoodsEditTest : public GoodsWindowTest {
 protected:
  void SetUp() override {
    GoodsWindowTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    mdlDoc::RegisterRecordInputDialog();
    exec("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values (1, '总仓', 'A01', 5), (2, '总仓', 'B02', 40), "
         "(3, '分仓', 'B02', 7)");
    exec("Insert Into SC_BOM (ID, ParentCode, Code, Name, Amount, OrderNo) Values (1, 'C03', 'A01', '螺丝', 2, 1)");
  }
  void TearDown() override {
    mdlDoc::SetRecordDialogFactory({});
    mdlDoc::SetRecordPagesFactory({});
    mdlDoc::SetRecordAfterSave(nullptr);
    GoodsWindowTest::TearDown();
  }
  // Edits A01 through the entry form: the code typed, saved with 保存; when the save is
  // refused the form is closed with 取消. What the form said is collected.
  void editA01To(const QString& code) {
    modal.answerDialog(QStringLiteral("dlgInputEx"), [code](QDialog* d) {
      auto* dlg = static_cast<dlgInputEx*>(d);
      ControlItem* item = dlg->mCtrlItems->GetItem(QStringLiteral("Code"));
      EXPECT_TRUE(item && item->txtBox);
      if (!item || !item->txtBox) return int(QDialog::Rejected);
      item->txtBox->setText(code);
      dlg->TopButton(QStringLiteral("OK"))->trigger();
      if (d->isVisible()) dlg->TopButton(QStringLiteral("Cancel"))->trigger();
      return d->result();
    });
    frmGoods* w = open();
    chooseGroup(2);
    selectCode(QStringLiteral("A01"));
    w->ProcEditMtl();
  }
};

TEST_P(GoodsEditTest, ACodeAnotherItemHoldsIsRefusedAndNothingChanges) {
  modal.answer(QStringLiteral("记录没有保存：编码B02已经存在，请重新输入!"), vbOK);
  editA01To(QStringLiteral("B02"));
  EXPECT_EQ(rows("Select Code From Pub_CJB Order By ID"), (QStringList{"A01", "B02", "C03"}));
  EXPECT_EQ(rows("Select CLCode, CKName, Amount From JXC_CKCJB Order By ID"),
            (QStringList{"A01|总仓|5", "B02|总仓|40", "B02|分仓|7"}));
  EXPECT_EQ(rows("Select Code From SC_BOM"), QStringList{"A01"});
  EXPECT_EQ(listed(), (QStringList{"A01", "B02"}));
}

TEST_P(GoodsEditTest, AFreeCodeIsStoredWithTheRowsItCarries) {
  editA01To(QStringLiteral("N01"));
  EXPECT_EQ(rows("Select Code From Pub_CJB Order By ID"), (QStringList{"N01", "B02", "C03"}));
  EXPECT_EQ(rows("Select CLCode, Amount From JXC_CKCJB Order By ID"), (QStringList{"N01|5", "B02|40", "B02|7"}));
  EXPECT_EQ(rows("Select Code From SC_BOM"), QStringList{"N01"});
  EXPECT_EQ(listed(), (QStringList{"N01", "B02"}));
}

TEST_P(GoodsEditTest, ACarryThatFailsLeavesTheItemAsItWas) {
  // The bill of materials cannot be written: the code change is not stored either.
  exec("Drop Table SC_BOM");
  modal.answer(QStringLiteral("记录没有保存：没有能带到物料清单、单据和库存中"), vbOK, ModalDriver::Contains);
  editA01To(QStringLiteral("N01"));
  EXPECT_EQ(rows("Select Code From Pub_CJB Order By ID"), (QStringList{"A01", "B02", "C03"}));
  EXPECT_EQ(rows("Select CLCode From JXC_CKCJB Order By ID"), (QStringList{"A01", "B02", "B02"}));
  EXPECT_EQ(listed(), (QStringList{"A01", "B02"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, GoodsEditTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
