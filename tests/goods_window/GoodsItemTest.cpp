// Goods item operations on both engines: a code change carried into the related rows, deletes
// that keep goods bills still name, audits that change the shown state only once stored,
// carrying names and units into bill lines, the default price, and a drop onto a group.
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>

#include "goods_window/GoodsWindowFixture.h"
#include "platform/ui/ModalSeam.h"
#include "support/PgFixture.h"
#include "support/TestRights.h"

namespace {

// A stock bill (head and one line) of the goods code; a finished bill is executed (FlagE 1).
void AddBill(DataLink& db, int id, const char* code, int finished) {
  testdb::Exec(db, QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, FlagE) Values (%1, 41, 'R%1', %2)")
                       .arg(id)
                       .arg(finished));
  testdb::Exec(db, QStringLiteral("Insert Into JXC_IOCKCJB (ID, ObjID, BillCode, CKName, CLCode, CLName, Unit, Amount, "
                                  "IOType, EditFlag) Values (%1, %1, 'R%1', '总仓', '%2', '旧名', '只', 5, 1, 0)")
                       .arg(id)
                       .arg(QLatin1String(code)));
}

}  // namespace

TEST_P(GoodsWindowTest, ACodeChangeMovesOpenBillsStockAndTheBillOfMaterials) {
  AddBill(*gSys.DB, 1, "A01", 1);  // finished
  AddBill(*gSys.DB, 2, "A01", 0);  // open
  exec("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount, UpAmount) Values (1, '总仓', 'A01', 5, 9), (2, '总仓', 'N01', 1, 0)");
  exec("Insert Into SC_BOM (ID, ParentCode, Code, Name, Amount, OrderNo) Values (1, 'C03', 'A01', '螺丝', 2, 1), "
       "(2, 'A01', 'B02', '螺母', 1, 1)");
  gSet.AutoLog = 1;
  frmGoods* w = open();
  clsMtl line;
  line.Code = QStringLiteral("N01");
  line.name = QStringLiteral("新螺丝");
  line.XHType = QStringLiteral("M3");
  line.Unit = QStringLiteral("个");
  ASSERT_TRUE(w->CarryEdit(QStringLiteral("A01"), line, true));

  // Both bills take the new name; only the open one the new code.
  EXPECT_EQ(rows("Select ID, CLCode, CLName, XHType From JXC_IOCKCJB Order By ID"),
            (QStringList{"1|A01|新螺丝|M3", "2|N01|新螺丝|M3"}));
  // The stock row moves to the new code (a stale row of the new code goes first).
  EXPECT_EQ(rows("Select ID, CLCode, Amount, UpAmount From JXC_CKCJB Order By ID"), QStringList{"1|N01|5|9"});
  // Components named by the old code, and the item's own bill of materials, follow.
  EXPECT_EQ(rows("Select ID, ParentCode, Code, Name From SC_BOM Order By ID"), (QStringList{"1|C03|N01|新螺丝", "2|N01|B02|螺母"}));
  EXPECT_EQ(rows("Select BillCode From Sys_Log Where Action Like '变更为%'"), QStringList{"A01"});

  // The same edit without a code change keeps the stock rows and writes no log.
  line.name = QStringLiteral("螺丝钉");
  ASSERT_TRUE(w->CarryEdit(QStringLiteral("N01"), line, true));
  EXPECT_EQ(rows("Select CLCode From JXC_CKCJB"), QStringList{"N01"});
  EXPECT_EQ(rows("Select Count(*) From Sys_Log Where Action Like '变更为%'"), QStringList{"1"});
}

TEST_P(GoodsWindowTest, DeleteKeepsGoodsThatBillsNameAndRemovesRowsOnlyWhenDeleted) {
  AddBill(*gSys.DB, 1, "B02", 0);
  exec("Insert Into Pub_CJImg (ID, ObjID, FileName) Values (1, 1, 'a.png'), (2, 2, 'b.png')");
  frmGoods* w = open();
  chooseGroup(2);
  FlexGrid* g = w->grdPage;
  for (int r = g->FixedRows(); r < g->Rows(); ++r) g->SetIsSelected(r, true);
  modal.answer(QStringLiteral("删除"), vbYes, ModalDriver::Contains);
  modal.answer(QStringLiteral("下列商品已经在单据中使用，不能删除：\rB02"), vbOK);
  w->ProcDelMtlInfo();
  EXPECT_EQ(listed(), QStringList{"B02"});
  EXPECT_EQ(rows("Select Code From Pub_CJB Order By ID"), (QStringList{"B02", "C03"}));
  EXPECT_EQ(rows("Select ObjID From Pub_CJImg"), QStringList{"2"});
}

TEST_P(GoodsWindowTest, AnAuditShowsItsStateOnlyOnceStored) {
  frmGoods* w = open();
  chooseGroup(2);
  selectCode(QStringLiteral("A01"));
  ASSERT_TRUE(w->mcMtl);
  modal.answer(QStringLiteral("单据审核成功！"), vbOK);
  w->ProcAudit(1);
  EXPECT_EQ(rows("Select CheckFlag, AuthMan From Pub_CJB Where ID=1"), QStringList{"1|tom"});
  EXPECT_EQ(w->lblFlag->text(), QStringLiteral("已审核"));

  // The goods row is gone meanwhile: the unaudit cannot be stored and nothing changes.
  exec("Delete From Pub_CJB Where ID=1");
  modal.answer(QStringLiteral("无法完成此操作"), vbOK);
  w->ProcAudit(0);
  EXPECT_EQ(w->mcMtl->CheckFlag, 1);
  EXPECT_EQ(w->mcMtl->AuthMan, QStringLiteral("tom"));
  EXPECT_EQ(w->lblFlag->text(), QStringLiteral("已审核"));

  // Unaudit by another user when audit and unaudit must be one person.
  gParm.AuditSame = 1;
  gSys.UserName = QStringLiteral("ann");
  modal.answer(QStringLiteral("系统设置了单据审核和反审核必须是同一个人！该单据被[tom]审核，请联系[tom反审]"), vbOK);
  w->ProcAudit(0);
  EXPECT_EQ(w->mcMtl->CheckFlag, 1);
}

// Another user changes the item's price and name on his own connection while this window shows
// it: the audit stores its own columns and leaves his.
TEST_P(GoodsWindowTest, AnAuditLeavesWhatAnotherUserChangedMeanwhile) {
  frmGoods* w = open();
  chooseGroup(2);
  selectCode(QStringLiteral("A01"));
  ASSERT_TRUE(w->mcMtl);
  {
    std::shared_ptr<DataLink> other = data.secondLink();
    ASSERT_TRUE(other);
    testdb::Exec(*other, QStringLiteral("Update Pub_CJB Set SalePrice=9.5, Name='不锈钢螺丝' Where ID=1"));
  }
  modal.answer(QStringLiteral("单据审核成功！"), vbOK);
  w->ProcAudit(1);
  EXPECT_EQ(rows("Select CheckFlag, AuthMan, SalePrice, Name From Pub_CJB Where ID=1"), QStringList{"1|tom|9.5|不锈钢螺丝"});
}

TEST_P(GoodsWindowTest, BillLinesTakeNamesAndUnitsOnlyAfterTheQuestionsAndTheRight) {
  AddBill(*gSys.DB, 1, "A01", 1);
  exec("Update Pub_CJB Set Name='螺丝钉', Unit='盒' Where Code='A01'");
  frmGoods* w = open();
  chooseGroup(2);
  selectCode(QStringLiteral("A01"));

  modal.answer(QStringLiteral("执行此同步操作将会把当前选定的商品出入库记录中的名称"), vbCancel, ModalDriver::Contains);
  w->UpdateMtlIO(w->grdPage, QString());
  EXPECT_EQ(rows("Select CLName From JXC_IOCKCJB"), QStringList{"旧名"});

  modal.answer(QStringLiteral("执行此同步操作将会把当前选定的商品出入库记录中的单位"), vbOK, ModalDriver::Contains);
  modal.answer(QStringLiteral("因为执行此操作将是不可逆转的操作"), vbOK, ModalDriver::Contains);
  modal.answer(QStringLiteral("同步完成!"), vbOK);
  w->UpdateMtlIO(w->grdPage, QStringLiteral("Unit"));
  EXPECT_EQ(rows("Select CLName, Unit From JXC_IOCKCJB"), QStringList{"旧名|盒"});

  RefuseOper(frmGoods::kGoodsMsgID, 6);
  modal.answer(QStringLiteral("需要有商品资料执行权限才能执行此操作"), vbOK, ModalDriver::Contains);
  w->UpdateMtlIO(w->grdPage, QString());
  EXPECT_EQ(rows("Select CLName From JXC_IOCKCJB"), QStringList{"旧名"});
}

TEST_P(GoodsWindowTest, ADropMovesGoodsWithRealIDsOnly) {
  frmGoods* w = open();
  chooseGroup(2);
  FlexGrid* g = w->grdPage;
  // A row that holds no goods line and no numeric ID names nothing.
  const int bad = g->Rows();
  g->SetRows(bad + 1);
  g->SetTextMatrix(bad, g->ColIndex(QStringLiteral("ID")), QStringLiteral("x"));
  g->SetTextMatrix(bad, g->ColIndex(QStringLiteral("Code")), QStringLiteral("??"));
  w->DropRowsOnGroup({g->FixedRows(), bad}, mdlIndex::NodeByKey(w->treeGroup, QStringLiteral("3K")));
  EXPECT_EQ(rows("Select ID, GroupID From Pub_CJB Order By ID"), (QStringList{"1|3", "2|2", "3|3"}));
  EXPECT_EQ(w->mCurGroupIndex, 3);
  EXPECT_EQ(listed(), (QStringList{"A01", "C03"}));
}

TEST_P(GoodsWindowTest, TheDefaultPriceIsAskedForAndNeedsTheEditRight) {
  exec("Insert Into Pub_CJPrice (ID, Code, CostPrice, SalePrice, OrderNo) Values (7, 'A01', 0.7, 1.5, 1)");
  frmGoods* w = open();
  w->TabProp->setCurrentIndex(1);
  chooseGroup(2);
  FlexGrid* price = w->grdProp[1];
  price->SetRow(price->FixedRows());
  const QString question = QStringLiteral("确定把当前价格设置为该商品的缺省成本价和销售价吗？");
  modal.answer(question, vbCancel);
  w->ExecPopupCmd(1125);
  EXPECT_EQ(rows("Select CostPrice, SalePrice From Pub_CJB Where ID=1"), QStringList{"0.5|1.2"});
  modal.answer(question, vbOK);
  w->ExecPopupCmd(1125);
  EXPECT_EQ(rows("Select CostPrice, SalePrice From Pub_CJB Where ID=1"), QStringList{"0.7|1.5"});
  EXPECT_EQ(listed("SalePrice").first(), QStringLiteral("1.5"));

  RefuseOper(frmGoods::kGoodsMsgID, 3);
  exec("Update Pub_CJPrice Set SalePrice=9 Where ID=7");
  w->LoadProp(1, w->mcMtl);
  price->SetRow(price->FixedRows());
  modal.answer(mdlRights::DenialText(), vbOK);
  w->ExecPopupCmd(1125);
  EXPECT_EQ(rows("Select SalePrice From Pub_CJB Where ID=1"), QStringList{"1.5"});
}

// A deleted item's pictures go with it: the stored copy, and on the server the large object
// that kept its bytes.
TEST_P(GoodsWindowTest, DeletedGoodsTakeTheirPicturesStoredCopiesAlong) {
  const bool server = GetParam() == Engine::Server;
  gSet.DftPathPhoto = install.root() + QStringLiteral("/Image");
  auto largeObjects = [&] { return rows("Select Count(*) From pg_largeobject_metadata"); };
  const QStringList before = server ? largeObjects() : QStringList();
  frmGoods* w = open();
  chooseGroup(2);
  selectCode(QStringLiteral("A01"));
  w->grdPage_AfterRowColChange(-1, w->grdPage->Row());
  const QString pic = install.root() + QStringLiteral("/screw.png");
  QImage img(8, 8, QImage::Format_RGB32);
  img.fill(Qt::gray);
  ASSERT_TRUE(img.save(pic));
  modal.answerFiles(QString(), {pic});
  w->tbrPropEx_ButtonClick(QStringLiteral("Add"));
  const QStringList stored = rows("Select FilePath From Pub_CJImg Where ObjID=1");
  ASSERT_EQ(stored.size(), 1);
  ASSERT_TRUE(QFileInfo::exists(stored[0])) << stored[0].toStdString();
  if (server) EXPECT_NE(largeObjects(), before);

  modal.answer(QStringLiteral("删除"), vbYes, ModalDriver::Contains);
  w->ProcDelMtlInfo();
  EXPECT_EQ(rows("Select Count(*) From Pub_CJImg"), QStringList{"0"});
  EXPECT_FALSE(QFileInfo::exists(stored[0]));
  if (server) EXPECT_EQ(largeObjects(), before);
  EXPECT_EQ(listed(), QStringList{"B02"});
}

// A delete that fails part way: the goods deleted before stay deleted and leave the list, the
// one refused stays listed, and the user is told which.
TEST_P(GoodsWindowTest, ADeleteThatFailsPartWayListsWhatIsStoredAndSaysSo) {
  if (GetParam() == Engine::Server) {
    PgScratchConn conn(gSys.DB->DBName);
    ASSERT_EQ(conn.exec(QStringLiteral(
                  "CREATE FUNCTION qx_keep_one() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                  "IF OLD.ID = 1 THEN RAISE EXCEPTION 'kept'; END IF; RETURN OLD; END $$;"
                  "CREATE TRIGGER qx_keep_one BEFORE DELETE ON Pub_CJB FOR EACH ROW EXECUTE FUNCTION qx_keep_one();")),
              QString());
  } else {
    exec("CREATE TRIGGER qx_keep_one BEFORE DELETE ON Pub_CJB WHEN OLD.ID = 1 BEGIN SELECT RAISE(ABORT, 'kept'); END");
  }
  frmGoods* w = open();
  chooseGroup(2);
  FlexGrid* g = w->grdPage;
  for (int r = g->FixedRows(); r < g->Rows(); ++r) g->SetIsSelected(r, true);
  modal.answer(QStringLiteral("删除"), vbYes, ModalDriver::Contains);
  modal.answer(QStringLiteral("删除失败，该商品及其图片均未删除：A01"), vbOK, ModalDriver::Contains);
  w->ProcDelMtlInfo();
  EXPECT_EQ(rows("Select Code From Pub_CJB Order By ID"), (QStringList{"A01", "C03"}));
  EXPECT_EQ(listed(), QStringList{"A01"});
}
