// Batch approval from a list grid: the approval columns prepared after each load, every ticked
// row taken through its own approval step, the refused rows named in the summary.
#include <QComboBox>
#include <QPushButton>
#include <memory>

#include "AuthBatchFixture.h"
#include "approval/mdlAuthBatch.h"
#include "approval/mdlAuthFlow.h"
#include "approval/mdlAuthStep.h"
#include "dialogs/dlgInput.h"
#include "grid/mdlGridAuth.h"
#include "platform/ui/FlexGrid.h"

namespace {

const QString kBatchNoTick = QStringLiteral("没有明确审核意见，不能批量提交,请至少选定一条记录进行审核!");
const QString kBatchFinalTail = QStringLiteral("等字段不能为空，不能通过终审，请完善这些字段信息，再重新审批通过！");

class BatchApprovalTest : public AuthBatchTest {
 protected:
  BatchApprovalTest() {
    // Issues from stock (5303) in T_Stock: one flow of one step signed by 张三, and a flow of
    // two steps open to every user.
    exec(*gSys.DB,
         "Create Table T_Stock (ID INT PRIMARY KEY, Code VARCHAR(50), AmountEx DOUBLE DEFAULT 1, InCK VARCHAR(50), BillMan VARCHAR(50), "
         "FlowID INT DEFAULT 0, AuthStepNo INT DEFAULT 0, AuthStepName VARCHAR(50), AuthStatus VARCHAR(50), "
         "AuthResult VARCHAR(50), AuthNote VARCHAR(50), AuthMan VARCHAR(50), AuthTime DATETIME, "
         "NextAuthMan VARCHAR(255), AuthEdManList VARCHAR(255), FlowSDate DATETIME, FlowEDate DATETIME)");
    // These flows replace the one the data file ships.
    exec(*gSys.DB, "Delete From OA_FlowStep");
    exec(*gSys.DB, "Delete From OA_FlowList");
    exec(*gSys.DB,
         "Insert Into OA_FlowList (ID, DBID, Name, UserListPerm, StepS) Values "
         "(3, 5303, '出库审批', '李四,张三', 1), (4, 5303, '出库会签', '[所有人]', 2)");
    exec(*gSys.DB,
         "Insert Into OA_FlowStep (ID, ObjID, StepNo, Name, AuthManList) Values "
         "(1, 3, 1, '库管审核', '张三'), (2, 4, 1, '库管审核', '张三'), (3, 4, 2, '经理审核', '王五')");
    exec(*gSys.DB,
         "Insert Into T_Stock (ID, Code, InCK, BillMan) Values "
         "(1, 'CK-1', '二库', '李四'), (2, 'CK-2', '二库', '李四'), (3, 'CK-3', '二库', '李四'), (4, 'CK-4', '二库', '李四')");
  }

  // The list grid of a record window with batch approval on, one row per record given.
  void loadGrid(qint32 authState, const QString& stateFilter, const QList<qint32>& ids,
                const QStringList& keys = {"ID", "Code", "BillMan", "FLowID"}) {
    grid = std::make_unique<FlexGrid>();
    grid->SetCols(1 + keys.size());
    grid->SetRows(1);
    for (int c = 0; c < keys.size(); ++c) {
      grid->SetColKey(c + 1, keys[c]);
      grid->SetTextMatrix(0, c + 1, keys[c]);
    }
    for (qint32 id : ids) {
      const QStringList values = rows(QStringLiteral("Select ") + keys.join(QLatin1Char(',')) +
                                      QStringLiteral(" From T_Stock Where ID=") + QString::number(id))
                                     .value(0)
                                     .split(QLatin1Char('|'));
      grid->AddRows({QStringList{QString()} + values});
    }
    mdlGridEx::GridAddAuthCols(grid.get(), authState);
    mdlDoc::InitGridAuthCols(authState, grid.get(), 5303, QStringLiteral("T_Stock"), stateFilter);
  }
  int rowOf(qint32 id) { return grid->FindRow(QString::number(id), grid->FixedRows() + 1, grid->ColIndex("ID")); }
  void tick(qint32 id, const char* key) { grid->SetTextMatrix(rowOf(id), grid->ColIndex(QLatin1String(key)), "True"); }
  QString cell(qint32 id, const char* key) { return grid->TextMatrix(rowOf(id), grid->ColIndex(QLatin1String(key))); }

  void submit(std::initializer_list<qint32> ids, qint32 flow) {
    const QString user = gSys.UserName;
    gSys.UserName = QStringLiteral("李四");
    for (qint32 id : ids)
      ASSERT_TRUE(mdlDoc::SaveAuthInfoOne(QStringLiteral("出库"), flow, 5303, QStringLiteral("T_Stock"), id, QString(),
                                          QString(), QString()));
    gSys.UserName = user;
  }
  QString state(qint32 id) {
    return rows(QStringLiteral("Select AuthStatus, AuthStepNo, NextAuthMan From T_Stock Where ID=") + QString::number(id))
        .value(0);
  }
  int history(qint32 id) {
    return rows(QStringLiteral("Select ID From OA_AuthStep Where ObjID=") + QString::number(id)).size();
  }
  // Answers the flow question by choosing the entry (-1: none) and pressing OK.
  void chooseFlow(int index) {
    modal.answerDialog(QStringLiteral("dlgInput"), [index](QDialog* d) {
      auto* in = static_cast<dlgInput*>(d);
      in->cmbEdit->setCurrentIndex(index);
      in->cmdOK->click();
      return d->result();
    });
  }

  std::unique_ptr<FlexGrid> grid = std::make_unique<FlexGrid>();
};

TEST_F(BatchApprovalTest, EveryTickedRowIsPassedOnItsOwnAndTheRefusedAreNamed) {
  submit({1, 2, 3, 4}, 3);
  // Since then another approver has been named for the third record, and the fourth has lost
  // its receiving warehouse, which its final approval requires.
  exec(*gSys.DB, "Update T_Stock Set NextAuthMan='王五,' Where ID=3");
  exec(*gSys.DB, "Update T_Stock Set InCK='' Where ID=4");
  loadGrid(1, QStringLiteral("等待办理"), {1, 2, 3, 4});
  for (qint32 id : {1, 2, 3, 4}) tick(id, "@AuthPass");
  grid->SetTextMatrix(rowOf(1), grid->ColIndex("@AuthNote"), QStringLiteral("按期出库"));
  modal.answer(QStringLiteral("转入仓库\r") + kBatchFinalTail, vbOK);
  modal.answer(QStringLiteral("已经提交[2]条记录\r[2]条记录信息不全不能通过审批!\rCK-3：") +
                   mdlDoc::AuthManRefusedText(QStringLiteral("张三")) + QStringLiteral("\rCK-4"),
               vbOK);
  mdlDoc::SaveAuthInfoAll(1, QStringLiteral("出库"), grid.get(), 5303, QStringLiteral("T_Stock"));

  for (qint32 id : {1, 2}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(state(id), QStringLiteral("办理审结|1|,"));
    EXPECT_EQ(cell(id, "@IsLock"), QStringLiteral("True"));
    EXPECT_EQ(history(id), 2);
    EXPECT_EQ(rows(QStringLiteral("Select AuthStatus, OrderCaption From OA_FlowAuthList Where ObjID=") + QString::number(id)),
              QStringList{"办理审结|出库"});
  }
  // The refused records stand where they stood: no history row, no list change.
  EXPECT_EQ(state(3), QStringLiteral("等待办理|0|王五,"));
  EXPECT_EQ(state(4), QStringLiteral("等待办理|0|张三,"));
  for (qint32 id : {3, 4}) {
    SCOPED_TRACE(id);
    EXPECT_NE(cell(id, "@IsLock"), QStringLiteral("True"));
    EXPECT_EQ(history(id), 1);
    EXPECT_EQ(rows(QStringLiteral("Select AuthStatus From OA_FlowAuthList Where ObjID=") + QString::number(id)),
              QStringList{"等待办理"});
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(BatchApprovalTest, ARowTickedBothWaysIsRejectedAndCountedOnce) {
  submit({1, 2}, 3);
  loadGrid(1, QStringLiteral("等待办理"), {1, 2});
  tick(1, "@AuthPass");
  tick(1, "@AuthNoPass");
  // The blank first row is no record, even ticked.
  grid->SetTextMatrix(grid->FixedRows(), grid->ColIndex("@AuthPass"), "True");
  grid->SetTextMatrix(grid->FixedRows(), grid->ColIndex("ID"), "2");
  modal.answer(QStringLiteral("已经提交[1]条记录"), vbOK);
  mdlDoc::SaveAuthInfoAll(1, QStringLiteral("出库"), grid.get(), 5303, QStringLiteral("T_Stock"));
  EXPECT_EQ(state(1), QStringLiteral("未提交/未通过|0|李四,"));
  EXPECT_EQ(scalar("Select AuthNote From T_Stock Where ID=1").toString(), QStringLiteral("不同意"));
  EXPECT_EQ(state(2), QStringLiteral("等待办理|0|张三,"));
}

TEST_F(BatchApprovalTest, ASubmissionGoesIntoTheChosenFlow) {
  exec(*gSys.DB, "Update T_Stock Set FlowID=3");
  loadGrid(0, QStringLiteral("未提交/未通过"), {1, 2, 3});
  tick(1, "@AuthSubmit");
  tick(3, "@AuthSubmit");
  gSys.UserName = QStringLiteral("李四");
  chooseFlow(1);  // the flows open to 李四 by StepS: 出库审批, 出库会签
  modal.answer(QStringLiteral("已经提交[2]条记录"), vbOK);
  mdlDoc::SaveAuthInfoAll(0, QStringLiteral("出库"), grid.get(), 5303, QStringLiteral("T_Stock"));
  for (qint32 id : {1, 3}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(cell(id, "FLowID"), QStringLiteral("4"));
    EXPECT_EQ(cell(id, "@IsLock"), QStringLiteral("True"));
    EXPECT_EQ(rows(QStringLiteral("Select FlowID, AuthStatus, NextAuthMan From T_Stock Where ID=") + QString::number(id)),
              QStringList{"4|等待办理|张三,"});
  }
  EXPECT_EQ(cell(2, "FLowID"), QStringLiteral("3"));
  EXPECT_EQ(history(2), 0);
}

// Rows without a flow go into the first flow their own submitter may start.
TEST_F(BatchApprovalTest, ARowWithoutAFlowTakesItsSubmittersFlow) {
  exec(*gSys.DB, "Update T_Stock Set BillMan='王五' Where ID=2");
  loadGrid(2, QStringLiteral("未提交/未通过"), {1, 2, 3});
  for (qint32 id : {1, 2, 3}) tick(id, "@AuthSubmit");
  modal.answer(QStringLiteral("已经提交[3]条记录"), vbOK);
  mdlDoc::SaveAuthInfoAll(2, QStringLiteral("出库"), grid.get(), 5303, QStringLiteral("T_Stock"));
  EXPECT_EQ(rows("Select ID, FlowID, AuthStatus From T_Stock Where ID In (1, 2, 3) Order By ID"),
            (QStringList{"1|3|等待办理", "2|4|等待办理", "3|3|等待办理"}));
}

TEST_F(BatchApprovalTest, NothingIsWrittenWithoutAFlowOrATick) {
  loadGrid(0, QStringLiteral("未提交/未通过"), {1, 2});
  tick(1, "@AuthSubmit");
  gSys.UserName = QStringLiteral("李四");
  // Cancelled: nothing happens, nothing is said.
  modal.answerDialog(QStringLiteral("dlgInput"), [](QDialog* d) {
    static_cast<dlgInput*>(d)->cmdCancel->click();
    return d->result();
  });
  mdlDoc::SaveAuthInfoAll(0, QStringLiteral("出库"), grid.get(), 5303, QStringLiteral("T_Stock"));
  EXPECT_EQ(modal.shown().size(), 1u);
  // Confirmed without a flow.
  chooseFlow(-1);
  modal.answer(QStringLiteral("还未选定审核流程!"), vbOK);
  mdlDoc::SaveAuthInfoAll(0, QStringLiteral("出库"), grid.get(), 5303, QStringLiteral("T_Stock"));
  // A window that submits without asking, and no row ticked.
  grid->SetTextMatrix(rowOf(1), grid->ColIndex("@AuthSubmit"), "False");
  modal.answer(kBatchNoTick, vbOK);
  mdlDoc::SaveAuthInfoAll(2, QStringLiteral("出库"), grid.get(), 5303, QStringLiteral("T_Stock"));
  // A grid without the flow column stops at the first ticked row.
  loadGrid(2, QStringLiteral("未提交/未通过"), {1, 2}, {"ID", "Code", "BillMan"});
  tick(2, "@AuthSubmit");
  modal.answer(QStringLiteral("缺少流程ID 【FlowID】字段将无法正确保存,请在显示隐藏列操作中增加FlowID字段！ "), vbOK);
  mdlDoc::SaveAuthInfoAll(2, QStringLiteral("出库"), grid.get(), 5303, QStringLiteral("T_Stock"));
  EXPECT_TRUE(rows("Select ID From OA_AuthStep").isEmpty());
  EXPECT_EQ(rows("Select Count(*) From T_Stock Where AuthStatus Is Not Null"), QStringList{"0"});
}

TEST_F(BatchApprovalTest, AnApprovalListRowIsStepOnItsOwnRecord) {
  submit({1, 2}, 3);
  exec(*gDbSys, "Delete From DBTblList Where ID=5303");
  exec(*gDbSys, "Insert Into DBTblList (ID, GridType, tblName, Caption) Values (5303, 5303, 'T_Stock', '出库')");
  // The window lists the approval list itself: its rows name the document type and record.
  grid->SetCols(6);
  grid->SetRows(1);
  const QStringList keys = {"ID", "OrderCaption", "DBID", "ObjID", "BillMan"};
  for (int c = 0; c < keys.size(); ++c) grid->SetColKey(c + 1, keys[c]);
  grid->SetCols(7);
  grid->SetColKey(6, QStringLiteral("FlowID"));
  for (const QString& r : rows("Select ID, OrderCaption, DBID, ObjID, BillMan, FlowID From OA_FlowAuthList Order By ObjID"))
    grid->AddRows({QStringList{QString()} + r.split(QLatin1Char('|'))});
  mdlGridEx::GridAddAuthCols(grid.get(), 1);
  mdlDoc::InitGridAuthCols(1, grid.get(), 0, QStringLiteral("OA_FlowAuthList"), QString());
  const int last = grid->Rows() - 1;
  grid->SetTextMatrix(last, grid->ColIndex("@AuthPass"), "True");
  modal.answer(QStringLiteral("已经提交[1]条记录"), vbOK);
  mdlDoc::SaveAuthInfoAll(1, QStringLiteral("审批列表"), grid.get(), 0, QStringLiteral("OA_FlowAuthList"));
  EXPECT_EQ(state(2), QStringLiteral("办理审结|1|,"));
  EXPECT_EQ(state(1), QStringLiteral("等待办理|0|张三,"));
  EXPECT_EQ(rows("Select ObjID, DBID, AuthStatus, OrderCaption From OA_FlowAuthList Order By ObjID"),
            (QStringList{"1|5303|等待办理|出库", "2|5303|办理审结|出库"}));
}

}  // namespace
