// Asset batch commands, grid-definition list builders, module tool buttons and the member
// summary line of member bills.
#include <QAction>
#include <QToolBar>

#include "common/Vb.h"
#include "lists/mdlDict.h"
#include "lists/mdlEquip.h"
#include "lists/mdlPinyin.h"
#include "lists/mdlServices.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "support/DialogFixture.h"

using namespace mdlSystem;

namespace {

// Counts from the real current date, so expectations built on it must be offsets: IsoDay(-1) is
// yesterday whenever the test runs. The text has no time part, which lets callers append one
// inside the SQL.
QString IsoDay(int daysFromToday) {
  return QDate::currentDate().addDays(daysFromToday).toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

// Googletest constructs a new fixture object for each test, so the constructor gives every test
// empty asset tables and the tests can reuse the same IDs.
class AssetsTest : public DialogTest {
 protected:
  // The statements run on gSys.DB in the constructor, not in SetUp, so the data file has to be
  // open before this body starts.
  AssetsTest() {
    // The shipped asset tables make way for the columns these tests use.
    exec(*gSys.DB, QStringLiteral("Drop Table If Exists EquipMent"));
    exec(*gSys.DB, QStringLiteral("Drop Table If Exists Equip_IO"));
    exec(*gSys.DB, QStringLiteral("Create Table EquipMent (ID INT, Code VARCHAR(255), Name VARCHAR(255), "
                                  "BeginDate DATETIME, UseYears DOUBLE, UseState VARCHAR(50), Amount DOUBLE, "
                                  "DayRent DOUBLE, AuthStatus VARCHAR(50), Address VARCHAR(255), CKName VARCHAR(255))"));
    // The view passes the table through unchanged, so rows a test inserts into EquipMent can be
    // read under both names.
    exec(*gSys.DB, QStringLiteral("Create View v_EquipMent As Select * From EquipMent"));
    exec(*gSys.DB, QStringLiteral("Create Table Equip_IO (ID INT, ObjID INT, ZCIOType VARCHAR(50), JCDate DATETIME, "
                                  "SumRent DOUBLE)"));
    // Unlike the two tables above, this one is not dropped first; the statement relies on the data
    // file having no Equip_FS yet.
    exec(*gSys.DB, QStringLiteral("Create Table Equip_FS (ID INT, ObjID INT, Code VARCHAR(255), BarCode VARCHAR(255), "
                                  "Address VARCHAR(255), CKName VARCHAR(255), Amount DOUBLE, LYType VARCHAR(50), "
                                  "DBState VARCHAR(50))"));
  }
  QString scalar(const QString& sql) {
    RecordsetPtr rs = gSys.DB->OpenRs(sql);
    return rs && !rs->Eof() ? vb::CStr(rs->Value(0)) : QStringLiteral("<none>");
  }
  // Answers are queued with the expected message text before the command that shows the message is
  // called.
  ModalDriver modal;
};

// A1 is past its life, A2 is on the boundary, A3 is past it with a Null state and A4 is already
// scrapped. Only A1 and A3 may be taken, so a Null state must not exclude an asset.
TEST_F(AssetsTest, ScrappingTakesAssetsPastTheirLifeOnce) {
  // 5 years = 1825 days: begun 1826 days ago is past, 1825 days ago ends today (not yet past).
  exec(*gSys.DB, QStringLiteral("Insert Into EquipMent (ID, Code, Name, BeginDate, UseYears, UseState) Values "
                                "(1, 'A1', '车床', '%1', 5, '在用'), (2, 'A2', '钻床', '%2', 5, '在用'), "
                                "(3, 'A3', '刨床', '%1', 5, Null), (4, 'A4', '铣床', '%1', 5, '已报废')")
                     .arg(IsoDay(-1826), IsoDay(-1825)));
  modal.answer(QStringLiteral("自动报废成功，共报废 2个资产！\n[A1]车床\n[A3]刨床\n"), vbOK);
  EXPECT_EQ(EquipAutoBF(), 2);
  // Three, not two: A1 and A3 from this run plus A4, which was inserted as scrapped.
  EXPECT_EQ(scalar("Select Count(*) From EquipMent Where UseState='已报废'"), "3");
  EXPECT_EQ(scalar("Select UseState From EquipMent Where ID=2"), "在用");
  modal.answer(QStringLiteral("无有效的报废资产信息！"), vbOK);
  EXPECT_EQ(EquipAutoBF(), 0);  // a second run lists none again
}

// Days are counted by date, not in blocks of 24 hours. Asset 1, lent today, gives 0 x 10 = 0 and
// replaces the 99; asset 2, lent yesterday at 23:59, gives 1 x 2.5 = 2.5 even when the test runs
// just after midnight.
TEST_F(AssetsTest, RentCountsCalendarDaysSinceLending) {
  exec(*gSys.DB, QStringLiteral("Insert Into EquipMent (ID, Code, DayRent) Values (1, 'A1', 10), (2, 'A2', 2.5)"));
  modal.answer(QStringLiteral("无有效的资产借出信息！"), vbOK);
  EXPECT_EQ(EquipAutoCalcRent(), 0);
  exec(*gSys.DB, QStringLiteral("Insert Into Equip_IO (ID, ObjID, ZCIOType, JCDate, SumRent) Values "
                                "(1, 1, '借出', '%1 08:00:00', 99), (2, 2, '借出', '%2 23:59:00', 0), "
                                "(3, 2, '归还', '%2', 7)")
                     .arg(IsoDay(0), IsoDay(-1)));
  // The lending with a rent of 0 counts too; the return in row 3 does not.
  modal.answer(QStringLiteral("自动计算日租金成功，共有 2个资产！"), vbOK);
  EXPECT_EQ(EquipAutoCalcRent(), 2);
  EXPECT_EQ(scalar("Select SumRent From Equip_IO Where ID=1"), "0");
  EXPECT_EQ(scalar("Select SumRent From Equip_IO Where ID=2"), "2.5");
  EXPECT_EQ(scalar("Select SumRent From Equip_IO Where ID=3"), "7");  // not lent: untouched

  // A lending without a date fails: logged, no message, nothing half written.
  exec(*gSys.DB, QStringLiteral("Insert Into Equip_IO (ID, ObjID, ZCIOType) Values (4, 1, '借出')"));
  // A completed run would put 2.5 here, so a 5 that survives shows that the failure on row 4 left
  // the valid lending unwritten as well.
  exec(*gSys.DB, QStringLiteral("Update Equip_IO Set SumRent=5 Where ID=2"));
  // Failure is -1, which callers can tell from the 0 for nothing to calculate.
  EXPECT_EQ(EquipAutoCalcRent(), -1);
  EXPECT_EQ(scalar("Select SumRent From Equip_IO Where ID=2"), "5");
  EXPECT_FALSE(errors.empty());
}

TEST_F(AssetsTest, UnitDetailsOneRowPerUnitWithBarCodes) {
  // Leaves exactly one definition with this ID, tying grid type 5120 to the table Equip_FS.
  exec(*gDbSys, QStringLiteral("Delete From DBTblList Where ID=5120"));
  exec(*gDbSys, QStringLiteral("Insert Into DBTblList (ID, GridType, tblName) Values (5120, 5120, 'Equip_FS')"));
  // Asset 1 can be split into units. The others differ in one point each: 2 is already approved, 3
  // has an empty code and 4 has an amount of 0.
  exec(*gSys.DB, QStringLiteral("Insert Into EquipMent (ID, Code, Amount, AuthStatus, Address, CKName) Values "
                                "(1, 'A01', 3, '未提交/未通过', '一楼', '总库'), (2, 'B01', 2, '已通过', '', ''), "
                                "(3, '', 2, '未提交/未通过', '', ''), (4, 'D01', 0, '未提交/未通过', '', '')"));
  // An existing unit of another asset with ID 7, so that new rows must continue at 8.
  exec(*gSys.DB, QStringLiteral("Insert Into Equip_FS (ID, ObjID, Code) Values (7, 9, 'X')"));
  FlexGrid grid;
  grid.SetCols(2);
  // One fixed row and five data rows. Only rows 1 to 4 get an ID below, which leaves row 5 as the
  // case where no asset is selected.
  grid.SetRows(6);
  grid.SetFixedRows(1);
  grid.SetColKey(1, QStringLiteral("ID"));
  for (int r = 1; r <= 4; ++r) grid.SetTextMatrix(r, 1, QString::number(r));
  // The command is given no asset; it works on the grid's current row, so the row is set just
  // before the call.
  auto runOn = [&](int row) {
    grid.SetRow(row);
    return EquipAutoBuildFS(&grid, 5120);
  };

  modal.answer(QStringLiteral("自动生成，共有 3个资产！"), vbOK);
  EXPECT_EQ(runOn(1), 3);
  // The count reaches 3 only if each new row meets the whole condition: IDs 8 to 10, amount 1 per
  // unit, and address and store copied from the asset.
  EXPECT_EQ(scalar("Select Count(*) From Equip_FS Where ObjID=1 And ID>=8 And ID<=10 And Amount=1 "
                   "And LYType='入库' And DBState='调拨中' And Address='一楼' And CKName='总库'"),
            "3");
  // A bar code is the asset code followed by the unit's number in three digits: A01 and 001 for
  // the first unit, A01 and 003 for the third.
  EXPECT_EQ(scalar("Select BarCode From Equip_FS Where ID=8") + scalar("Select BarCode From Equip_FS Where ID=10"),
            "A01001A01003");

  struct Refusal {
    int row;
    QString message;
  };
  for (const Refusal& r : {Refusal{2, "只有未提交未审核状态才能做生成操作,切勿重复生成资产明细！"},
                           Refusal{3, "资产编码不能为空！"}, Refusal{5, "请选定资产！"}}) {
    modal.answer(r.message, vbOK);
    EXPECT_EQ(runOn(r.row), 0) << r.row;
  }
  // An amount of 0 is not refused: the success message appears with a count of 0 and no row is
  // added.
  modal.answer(QStringLiteral("自动生成，共有 0个资产！"), vbOK);
  EXPECT_EQ(runOn(4), 0);
  // The row with ID 7 plus the three units of asset 1; the refused runs added nothing.
  EXPECT_EQ(scalar("Select Count(*) From Equip_FS"), "4");
  // One message for the successful run, three refusals and one for the amount of 0.
  EXPECT_EQ(modal.shown().size(), 5u);
}

TEST_F(AssetsTest, GridDefinitionListsAndDictionary) {
  exec(*gDbSys, QStringLiteral("Delete From GridDisp Where GridType=99001"));
  // Inserted out of order, so the expected sequence Code, Name, Memo can only come from OrderNo.
  // The caption of Code has a line break in the middle.
  exec(*gDbSys, QStringLiteral("Insert Into GridDisp (GridType, Key, Caption, OrderNo) Values "
                               "(99001, 'Name', '名称', 2), (99001, 'Code', '编' || char(13) || char(10) || '码', 1), "
                               "(99001, 'Memo', '', 3)"));
  OrderedDict<clsCalcParm> dict;
  // An entry present beforehand under the key Name, with another caption, to show that filling the
  // dictionary does not overwrite it.
  clsCalcParm kept;
  kept.key = QStringLiteral("Name");
  kept.name = QStringLiteral("旧名");
  dict.Add(kept.key, kept);
  // Each column adds a bar, its key, an underscore and its caption. The line break is taken out of
  // the list text, but the dictionary entry checked below keeps it.
  EXPECT_EQ(GetGridDispKeyList(99001, dict), QStringLiteral("|Code_编码|Name_名称|Memo_"));
  ASSERT_EQ(dict.Count(), 2);  // Memo has no caption; Name was there already
  EXPECT_EQ(dict.Find(QStringLiteral("Name"))->name, QStringLiteral("旧名"));
  EXPECT_EQ(dict.Find(QStringLiteral("Code"))->name, QStringLiteral("编\r\n码"));

  OrderedDict<clsCalcParm> other;
  // The closing bar is not a terminator: it belongs to Memo, whose caption is empty.
  EXPECT_EQ(GetGridDispCaptionList(99001, other, QStringLiteral("Caption")), QStringLiteral("|编码|名称|"));
  EXPECT_EQ(GetGridDispCaptionList(99001, other, QStringLiteral("Key")), QStringLiteral("|Code|Name|Memo"));
  // A grid type without definitions still gives one bar, not an empty text.
  EXPECT_EQ(GetGridDispKeyList(99002, other), QStringLiteral("|"));
}

TEST(ModuleToolButtonsTest, AssetGridTypeSwapsTheButtons) {
  // Gives every action its key as object name, which is what the keys helper reads back in toolbar
  // order.
  auto bar = [](QToolBar& t, std::initializer_list<const char*> keys) {
    for (const char* k : keys) t.addAction(QString::fromLatin1(k))->setObjectName(QString::fromLatin1(k));
  };
  auto keys = [](QToolBar& t) {
    QStringList out;
    for (QAction* a : t.actions()) out << a->objectName();
    return out.join(',');
  };
  QToolBar first, second;
  bar(first, {"New", "Edit"});
  bar(second, {"Add", "DelNull", "Save"});  // no AddLike
  // Any change to the bars would show in the next check; for this grid type the result is null and
  // both stay as built.
  EXPECT_EQ(InitModuleToolButtons(1, &first, &second), nullptr);
  EXPECT_EQ(keys(first) + "/" + keys(second), "New,Edit/Add,DelNull,Save");
  QAction* zcjt = InitModuleToolButtons(5076, &first, &second);
  ASSERT_NE(zcjt, nullptr);
  EXPECT_EQ(zcjt->text(), QStringLiteral("资产计提"));
  // ZCJT takes the first place, where New was, and Add and DelNull are gone. The absent AddLike
  // button does not disturb the swap.
  EXPECT_EQ(keys(first) + "/" + keys(second), "ZCJT,Edit/Save");
}

namespace {

// A bill header in memory. The grade starts with a recognisable old value, so a test can see
// whether it was replaced.
struct BillHeader : IMemberBillHeader {
  qint32 kind = 46;
  QString grade = QStringLiteral("旧");
  qint32 OrderType() const override { return kind; }
  QString Customer() const override { return QStringLiteral("王五"); }
  QString MemGrade() const override { return grade; }
  void SetMemGrade(const QString& g) override { grade = g; }
};

}  // namespace

TEST_F(AssetsTest, MemberSummaryOnlyForMemberBills) {
  // A Select without a table supplies the member record, so no member data has to exist.
  RecordsetPtr member = gSys.DB->OpenRs(
      QStringLiteral("Select '金卡' As MemGrade, 120.5 As TotalJE, 30 As TotalJF"));
  ASSERT_TRUE(member);
  BillHeader bill;
  EXPECT_EQ(GetMemberInfoText(bill, *member), QStringLiteral("客户：王五 等级:金卡 可用金额:120.5 可用积分:30"));
  BillHeader other;
  // With kind 45 in place of 46 the text is empty and the grade must stay untouched, although the
  // same member record is passed.
  other.kind = 45;
  EXPECT_EQ(GetMemberInfoText(other, *member), QString());
  EXPECT_EQ(other.grade, QStringLiteral("旧"));
}
