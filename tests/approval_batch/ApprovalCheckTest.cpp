// The content checks before a submission and before the final approval, by document type.
#include "AuthBatchFixture.h"
#include "approval/mdlAuthCheck.h"

namespace {

// Each refused point of an issue carries this tail after its own sentence, so the case with
// neither quantity nor warehouse expects it twice in one box.
const QString kCompleteThem = QStringLiteral("不能提交审核，请完善这些字段信息，再重新提交审批！");
const QString kAssetQuestion = QStringLiteral("请确认提交审核部门是否正确，数量 单价 金额 是否吻合，单击确定继续提交！");
// Goes in front of the question and does not replace it: the asset case can still be confirmed
// with OK and then returns true.
const QString kFiguresDiffer = QStringLiteral("数量 * 单价 <> 金额 ,相差太大");
const QString kFinalTail = QStringLiteral("等字段不能为空，不能通过终审，请完善这些字段信息，再重新审批通过！");

// Each case is one row of T_Asset handed to a check as an open recordset. The constructor prepares
// the tables once per test, and asset() replaces the row for every case.
class ApprovalCheckTest : public AuthBatchTest {
 protected:
  ApprovalCheckTest() {
    exec(*gSys.DB,
         "Create Table T_Asset (ID INT PRIMARY KEY, Code VARCHAR(50), Name VARCHAR(50), Amount DOUBLE, Price DOUBLE, "
         "SumP DOUBLE, AmountDJ DOUBLE, AmountEx DOUBLE, InCK VARCHAR(50), OutCK VARCHAR(50), LYType VARCHAR(50), "
         "BuyDate DATETIME, Remark2 VARCHAR(50))");
    // T_Asset is created unconditionally, while this table may already be in the database the base
    // fixture sets up, where a second Create Table would fail.
    if (!gSys.DB->IsExistTable(QStringLiteral("Equip_MX")))
      exec(*gSys.DB, "Create Table Equip_MX (ID INT PRIMARY KEY, ObjID INT)");
    // Removes existing layout rows of these two types, so the fields demanded at final approval
    // are just those the test inserts.
    exec(*gDbSys, "Delete From DBTblField Where ObjID In (5101, 5106)");
  }

  // The record 1 with the given columns; the rest Null.
  RecordsetPtr asset(const QString& columns, const QString& values) {
    // The record always has ID 1, so the previous case's row must go first or the primary key
    // would refuse the insert.
    exec(*gSys.DB, "Delete From T_Asset");
    // Columns and values must be empty together. Both empty gives "(ID) Values (1)", which leaves
    // every other column Null.
    exec(*gSys.DB, QStringLiteral("Insert Into T_Asset (ID") + (columns.isEmpty() ? QString() : QStringLiteral(", ") + columns) +
                       QStringLiteral(") Values (1") + (values.isEmpty() ? QString() : QStringLiteral(", ") + values) +
                       QStringLiteral(")"));
    return record(QStringLiteral("T_Asset"), 1);
  }
};

struct CheckCase {
  const char* what;
  bool final;  // the final-approval check, else the submission check
  qint32 dbid;
  const char* columns;
  const char* values;
  int press;             // the button pressed in the box; 0: no box expected
  QString message;       // the box's text
  bool expected;
};

TEST_F(ApprovalCheckTest, ChecksByDocumentType) {
  // Two detail rows belong to record 1 and one to record 9. A registered quantity of 2 therefore
  // matches, while 3 and 2.5 do not.
  exec(*gSys.DB, "Insert Into Equip_MX (ID, ObjID) Values (1, 1), (2, 1), (3, 9)");
  // Name, under the field that starts with @, and Remark2 stay Null in the "layout filled" case,
  // which still has to pass. The titles in the refusal appear in the order of these IDs.
  exec(*gDbSys,
       "Insert Into DBTblField (ID, ObjID, Field, Code, Title) Values "
       "(90001, 5101, 'Code', 'Code', '资产编码'), (90002, 5101, '@备注说明行', 'Name', '说明'), "
       "(90003, 5101, 'Amount', 'Amount', '数量'), (90004, 5101, 'BuyDate', 'BuyDate', '购置日期'), "
       "(90005, 5101, 'Remark2', 'REMARK2', '备注二'), (90006, 5101, 'Price', 'Price', '单价'), "
       "(90007, 5106, 'InCK', 'InCK', '仓库')");
  // The tolerance is relative: 3 * 10 = 30 against 30.02 is off by about 0.0007 of the amount and
  // passes, while 30.04 is off by about 0.0013 and brings the warning.
  const CheckCase cases[] = {
      // Submission of an asset record: always asked; the warning line only when the figures disagree.
      {"figures within a thousandth", false, 5101, "Amount, Price, SumP", "3, 10, 30.02", vbOK, kAssetQuestion, true},
      {"figures too far apart", false, 5101, "Amount, Price, SumP", "3, 10, 30.04", vbOK, kFiguresDiffer + kAssetQuestion, true},
      {"no amount at all", false, 5101, "Amount, Price, SumP", "3, 10, 0", vbOK, kFiguresDiffer + kAssetQuestion, true},
      {"a credit that adds up", false, 5101, "Amount, Price, SumP", "-3, 10, -30", vbOK, kAssetQuestion, true},
      {"cancelled", false, 5101, "Amount, Price, SumP", "3, 10, 30", vbCancel, kAssetQuestion, false},
      // Registration: one detail row per registered unit.
      {"details match", false, 5301, "AmountDJ", "2", 0, {}, true},
      {"details missing", false, 5301, "AmountDJ", "3", vbOK,
       QStringLiteral("登记入库数量跟资产明细数量不一致，请检查确保生产的资产明细数量跟登记数量一致！"), false},
      {"a part unit never matches", false, 5301, "AmountDJ", "2.5", vbOK,
       QStringLiteral("登记入库数量跟资产明细数量不一致，请检查确保生产的资产明细数量跟登记数量一致！"), false},
      // Issue: quantity above 0, a receiving warehouse, a transfer between two warehouses.
      {"a transfer between two warehouses", false, 5303, "AmountEx, InCK, OutCK, LYType", "1, '二库', '一库', '调拨出库'", 0, {}, true},
      {"a part quantity", false, 5303, "AmountEx, InCK", "0.5, '二库'", 0, {}, true},
      {"no quantity, no warehouse", false, 5303, "AmountEx", "0", vbOK,
       QStringLiteral("出库数量必须大于0！ \r") + kCompleteThem + QStringLiteral("做出库时候，转入仓库等字段不能为空！ \r") + kCompleteThem,
       false},
      {"a transfer without warehouses", false, 5303, "AmountEx, LYType", "2, '调拨出库'", vbOK,
       QStringLiteral("做出库时候，转入仓库等字段不能为空！ \r") + kCompleteThem +
           QStringLiteral("转入仓库不能跟转出仓库是同一个仓库，请重新选择转入仓库！"),
       false},
      {"a transfer within one warehouse", false, 5303, "AmountEx, InCK, OutCK, LYType", "2, '一库', '一库', '调拨出库'", vbOK,
       QStringLiteral("转入仓库不能跟转出仓库是同一个仓库，请重新选择转入仓库！"), false},
      {"an other document type", false, 6001, "", "", 0, {}, true},
      // Final approval: every data field of the layout filled; 0 and dates count as filled.
      {"layout filled", true, 5101, "Code, Amount, Price, BuyDate", "'ZC1', 0, 0, '2026-01-01 00:00:00'", 0, {}, true},
      {"layout fields empty", true, 5101, "Code, Name, Amount", "'', '车床', 2", vbOK,
       QStringLiteral("资产编码[]名称[车床]  \r资产编码,\r购置日期,\r单价,\r") + kFinalTail, false},
      {"an asset change with its field filled", true, 5106, "InCK", "'一库'", 0, {}, true},
      {"an issue without warehouse", true, 5303, "AmountEx", "1", vbOK, QStringLiteral("转入仓库\r") + kFinalTail, false},
      {"an issue with warehouse", true, 5303, "InCK", "'二库'", 0, {}, true},
      {"an other document type passes", true, 6001, "", "", 0, {}, true},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    RecordsetPtr rs = asset(QString::fromUtf8(c.columns), QString::fromUtf8(c.values));
    ASSERT_TRUE(rs);
    // The list of shown boxes grows over the whole loop, so each case is judged by the difference
    // from this count.
    const size_t shownBefore = modal.shown().size();
    // An answer is queued only where a box is expected, so none is left over for a later case.
    if (c.press) modal.answer(c.message, c.press);
    const bool result = c.final ? mdlDoc::IsValidAuthFields(c.dbid, rs.get()) : mdlDoc::IsValidSubmitData(c.dbid, rs.get());
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(modal.shown().size() - shownBefore, c.press ? 1u : 0u);
    // Without a new box, back() would be an earlier case's box, or undefined on an empty list.
    if (c.press && modal.shown().size() > shownBefore) {
      const ModalRequest& box = modal.shown().back();
      // The conditional binds last: the question icon is for the asset submission alone, and every
      // other box is a refusal with an exclamation mark.
      EXPECT_EQ(box.icon, c.final || c.dbid != 5101 ? vbExclamation : vbQuestion);
      EXPECT_EQ(box.buttons, c.dbid == 5101 && !c.final ? vbOKCancel : vbOKOnly);
    }
    // The record stays where the step left it.
    EXPECT_FALSE(rs->Eof());
  }
  // A refused check is a normal result and must not leave an entry in the error log.
  EXPECT_TRUE(errors.empty());
}

}  // namespace
