// The approval-list rows of a record: OA_FlowAuthList after each approval step, HT_Auth after
// each save of a record that needs approval.
#include <QDateTime>

#include "AuthBatchFixture.h"
#include "approval/mdlAuthList.h"

namespace {

class ApprovalListTest : public AuthBatchTest {
 protected:
  bool writeFlowRow(qint32 id, qint32 dbid, qint32 flow, const QString& signers = QStringLiteral("张三,")) {
    RecordsetPtr rs = record(QStringLiteral("T_Doc"), id);
    return rs && mdlDoc::AddEditOAAuth(rs.get(), QStringLiteral("合同"), dbid, flow, signers);
  }
  QString listRow(qint32 id, qint32 dbid, qint32 flow) {
    const QStringList r = rows(QStringLiteral("Select ID, Code, Name, OrderCaption, AuthStepNo, AuthStepName, BillMan, "
                                              "AuthStatus, NextAuthMan, AuthEdManList From OA_FlowAuthList Where ObjID=") +
                               QString::number(id) + QStringLiteral(" And DBID=") + QString::number(dbid) +
                               QStringLiteral(" And FlowID=") + QString::number(flow));
    return r.size() == 1 ? r[0] : r.join(QStringLiteral(" / "));
  }
  QVariant listValue(const char* column, qint32 id, qint32 flow = 3) {
    return scalar(QStringLiteral("Select ") + QLatin1String(column) + QStringLiteral(" From OA_FlowAuthList Where ObjID=") +
                  QString::number(id) + QStringLiteral(" And FlowID=") + QString::number(flow));
  }
};

TEST_F(ApprovalListTest, TheFlowRowFollowsTheRecordThroughItsSteps) {
  exec(*gSys.DB,
       "Insert Into T_Doc (ID, Code, BILLCODE, Name, Title, BillMan, BillDate, AuthStepNo, AuthStepName, AuthStatus, "
       "AuthResult, AuthMan, AuthTime, NextAuthMan) Values (7, 'C7', 'B7', '名称', '标题', '李四', '2026-01-05 00:00:00', "
       "1, '部门审核', '等待办理', '通过', '张三', '2026-01-06 09:00:00', '王五,')");
  ASSERT_TRUE(writeFlowRow(7, 6001, 3));
  // The bill code and the title name the record, whatever the case of the column's name.
  EXPECT_EQ(listRow(7, 6001, 3), QStringLiteral("1|B7|标题|合同|1|部门审核|李四|等待办理|王五,|张三,"));
  const QVariant id = listValue("ID", 7);
  const QVariant started = listValue("FlowSDate", 7);
  EXPECT_FALSE(started.isNull());
  EXPECT_TRUE(listValue("FlowEDate", 7).isNull());
  EXPECT_EQ(vb::CStr(listValue("AuthTime", 7)).left(16), QStringLiteral("2026-01-06 09:00"));

  // The final pass stamps the end; the row, its key and its start stay.
  exec(*gSys.DB, "Update T_Doc Set AuthStepNo=3, AuthStatus='办理审结', NextAuthMan=',', AuthTime=Null Where ID=7");
  ASSERT_TRUE(writeFlowRow(7, 6001, 3, QStringLiteral("张三,王五,")));
  EXPECT_EQ(listRow(7, 6001, 3), QStringLiteral("1|B7|标题|合同|3|部门审核|李四|办理审结|,|张三,王五,"));
  EXPECT_EQ(listValue("ID", 7), id);
  EXPECT_EQ(listValue("FlowSDate", 7), started);
  EXPECT_FALSE(listValue("FlowEDate", 7).isNull());
  // An empty time is stored as no time, not as an empty text.
  EXPECT_TRUE(listValue("AuthTime", 7).isNull());

  // Rejected and submitted again: the end is cleared.
  exec(*gSys.DB, "Update T_Doc Set AuthStepNo=0, AuthStatus='未提交/未通过' Where ID=7");
  ASSERT_TRUE(writeFlowRow(7, 6001, 3));
  EXPECT_TRUE(listValue("FlowEDate", 7).isNull());

  // Another flow or another document type is a row of its own.
  ASSERT_TRUE(writeFlowRow(7, 6001, 4));
  ASSERT_TRUE(writeFlowRow(7, 6002, 3));
  EXPECT_EQ(rows("Select ID From OA_FlowAuthList Where ObjID=7 Order By ID"), (QStringList{"1", "2", "3"}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(ApprovalListTest, ColumnsTheRecordLacksKeepWhatTheFlowRowHeld) {
  exec(*gSys.DB, "Create Table T_Bare (ID INT PRIMARY KEY, Name VARCHAR(50), AuthStatus VARCHAR(50))");
  exec(*gSys.DB, "Insert Into T_Bare (ID, Name, AuthStatus) Values (5, Null, '等待办理')");
  exec(*gSys.DB,
       "Insert Into OA_FlowAuthList (ID, ObjID, DBID, FlowID, Code, Name, BillMan, AuthStepName) "
       "Values (9, 5, 6001, 3, '旧编码', '旧名称', '李四', '旧步骤')");
  RecordsetPtr rs = record(QStringLiteral("T_Bare"), 5);
  ASSERT_TRUE(mdlDoc::AddEditOAAuth(rs.get(), QStringLiteral("登记"), 6001, 3, QString()));
  // A Null name becomes an empty text; code, submitter and step name are not the record's to change.
  EXPECT_EQ(rows("Select ID, Code, Name, BillMan, AuthStepName, AuthStatus, OrderCaption From OA_FlowAuthList"),
            QStringList{"9|旧编码||李四|旧步骤|等待办理|登记"});
  EXPECT_TRUE(errors.empty());
}

TEST_F(ApprovalListTest, AFailedWriteIsLoggedAndLeavesNoRow) {
  exec(*gSys.DB, "Insert Into T_Doc (ID, Code, AuthStatus) Values (7, 'C7', '等待办理')");
  // A recordset past its last row has no record to copy.
  RecordsetPtr rs = record(QStringLiteral("T_Doc"), 7);
  rs->MoveNext();
  EXPECT_FALSE(mdlDoc::AddEditOAAuth(rs.get(), QStringLiteral("合同"), 6001, 3, QString()));
  // A refused insert drops the new row.
  exec(*gSys.DB, "Create Trigger T_NoList Before Insert On OA_FlowAuthList Begin Select Raise(Abort, '拒绝写入'); End");
  EXPECT_FALSE(writeFlowRow(7, 6001, 3));
  EXPECT_TRUE(rows("Select ID From OA_FlowAuthList").isEmpty());
  ASSERT_EQ(errors.size(), 2u);
  for (const ErrorRecord& e : errors) {
    EXPECT_EQ(e.source, QStringLiteral("mdlDoc"));
    EXPECT_EQ(e.procedure, QStringLiteral("AddEditOAAuth"));
  }
  EXPECT_TRUE(errors[1].description.contains(QStringLiteral("拒绝写入")));
}

TEST_F(ApprovalListTest, TheLayoutRowIsOneRowPerRecordAndKeepsItsKey) {
  exec(*gSys.DB,
       "Create Table T_Pay (ID INT PRIMARY KEY, ObjID VARCHAR(20), HTCode VARCHAR(50), ProjName VARCHAR(50), "
       "cont TEXT, BillMan VARCHAR(50), BillDate DATETIME, BillCode VARCHAR(50), FileName VARCHAR(50), Remark VARCHAR(50))");
  exec(*gSys.DB,
       "Insert Into T_Pay (ID, ObjID, HTCode, ProjName, cont, BillMan, BillDate, BillCode, FileName) Values "
       "(12, '', 'HT-01', '一号楼', '进度款', '李四', Null, 'FK-12', Null)");
  exec(*gSys.DB, "Insert Into HT_Auth (ID, OrderID, OrderType, FileLength) Values (30, 99, 6030, 0)");
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  RecordsetPtr rs = record(QStringLiteral("T_Pay"), 12);
  ASSERT_TRUE(mdlDoc::AddEditAuthList(6030, QStringLiteral("付款"), QStringLiteral("T_Pay"), rs.get()));
  EXPECT_EQ(rows("Select ID, OrderID, OrderType, OrderCaption, TableName, ObjID, HTCode, ProjName, Cont, BillMan, "
                 "BillCode, FileName, FileLength From HT_Auth Where OrderID=12"),
            QStringList{"31|12|6030|付款|T_Pay|0|HT-01|一号楼|进度款|李四|FK-12||0"});
  // An empty bill date is the moment of the save.
  const QDateTime billDate = vb::CDate(scalar("Select BillDate From HT_Auth Where OrderID=12"));
  EXPECT_GE(billDate, before.addSecs(-1));
  EXPECT_LE(billDate, QDateTime::currentDateTime().addSecs(1));

  // Saved again: the same row under the same key, with the record's new values.
  exec(*gSys.DB, "Update T_Pay Set ObjID='4', BillDate='2026-02-01 00:00:00', cont='尾款' Where ID=12");
  rs = record(QStringLiteral("T_Pay"), 12);
  ASSERT_TRUE(mdlDoc::AddEditAuthList(6030, QStringLiteral("付款"), QStringLiteral("T_Pay"), rs.get()));
  EXPECT_EQ(rows("Select ID, ObjID, Cont, Substr(BillDate, 1, 19) From HT_Auth Where OrderID=12"),
            QStringList{"31|4|尾款|2026-02-01 00:00:00"});
  EXPECT_EQ(rows("Select ID From HT_Auth Order By ID"), (QStringList{"30", "31"}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(ApprovalListTest, ARefusedLayoutRowSaysWhy) {
  exec(*gSys.DB, "Insert Into T_Doc (ID, Code) Values (7, 'C7')");
  exec(*gSys.DB, "Create Trigger T_NoAuth Before Insert On HT_Auth Begin Select Raise(Abort, '审批列表已锁定'); End");
  RecordsetPtr rs = record(QStringLiteral("T_Doc"), 7);
  QString why;
  EXPECT_FALSE(mdlDoc::AddEditAuthList(6001, QStringLiteral("合同"), QStringLiteral("T_Doc"), rs.get(), &why));
  EXPECT_TRUE(why.contains(QStringLiteral("审批列表已锁定")));
  EXPECT_TRUE(rows("Select ID From HT_Auth").isEmpty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, QStringLiteral("AddEditAuthList"));
  EXPECT_EQ(errors[0].context, QString());
}

}  // namespace

#include "input/dlgInputExServices.h"

namespace {

// The record input dialog writes the layout row through its pages' default.
TEST_F(ApprovalListTest, TheInputDialogsDefaultPagesWriteTheLayoutRow) {
  exec(*gSys.DB, "Insert Into T_Doc (ID, BILLCODE, BillMan) Values (7, 'B7', '李四')");
  RecordsetPtr rs = record(QStringLiteral("T_Doc"), 7);
  QString why;
  EXPECT_TRUE(mdlDoc::NewRecordPages()->AddEditAuthList(6001, QStringLiteral("合同"), QStringLiteral("T_Doc"), rs.get(), why));
  EXPECT_EQ(rows("Select OrderID, OrderType, BillCode, BillMan From HT_Auth"), QStringList{"7|6001|B7|李四"});
}

}  // namespace
