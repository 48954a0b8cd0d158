// What a final approval updates by document type, each case run in a transaction that is
// rolled back afterwards, so all start from the same rows.
#include <gtest/gtest.h>

#include <tuple>

#include "approval/mdlAuthAfter.h"
#include "approval_flow/AuthFlowSqliteFixture.h"

using namespace mdlDoc;

namespace {

// Gives each test its own small set of asset, contract and stock rows, and reads them back as text
// so that a whole table can be compared at once.
class AuthAfterTest : public AuthFlowSqliteTest {
 protected:
  AuthAfterTest() {
    // The tables of the assets, contracts and stock bills, as far as a final approval uses them;
    // the shipped ones are replaced by these narrow forms.
    const char* sql[] = {
        "DROP TABLE IF EXISTS EquipMent", "DROP TABLE IF EXISTS Equip_MX",
        "DROP TABLE IF EXISTS Equip_FS",  "DROP TABLE IF EXISTS HT_FKB",
        "DROP TABLE IF EXISTS JXC_Order", "DROP TABLE IF EXISTS JXC_IOCK",
        "CREATE TABLE EquipMent (ID int PRIMARY KEY, Amount double, Price double, SumP double, AmountDJ double)",
        "CREATE TABLE Equip_MX (ID int PRIMARY KEY, ObjID int, DBState varchar(50), LYType varchar(50), "
        "CKName varchar(50), Address varchar(50))",
        "CREATE TABLE Equip_FS (ID int PRIMARY KEY, PID int, ObjID int)",
        "CREATE TABLE HT_FKB (ID int PRIMARY KEY, ObjID int)",
        "CREATE TABLE JXC_Order (ID int PRIMARY KEY, CheckFlag int)",
        "CREATE TABLE JXC_IOCK (ID int PRIMARY KEY, CheckFlag int)",
        "Insert Into EquipMent (ID, Amount, Price, SumP, AmountDJ) Values (1, 3, 10, 0, 7)",
        "Insert Into EquipMent (ID, Amount, Price, SumP, AmountDJ) Values (2, 2, 5, 0, 0)",
        "Insert Into EquipMent (ID, Amount, Price, SumP, AmountDJ) Values (3, 4, 2.5, 1, 0)",
        "Insert Into Equip_MX (ID, ObjID, DBState, LYType, CKName, Address) Values (12, 9, '在途', '', '一号库', '')",
        "Insert Into Equip_MX (ID, ObjID, DBState, LYType, CKName, Address) Values (15, 9, '在途', '', '一号库', '')",
        "Insert Into Equip_MX (ID, ObjID, DBState, LYType, CKName, Address) Values (16, 9, '在途', '', '一号库', '')",
        "Insert Into Equip_MX (ID, ObjID, DBState, LYType, CKName, Address) Values (20, 8, '在途', '', '一号库', '')",
        "Insert Into Equip_FS (ID, PID, ObjID) Values (1, 50, 2)",
        "Insert Into Equip_FS (ID, PID, ObjID) Values (2, 50, 3)",
        "Insert Into HT_FKB (ID, ObjID) Values (7, 33)",
        "Insert Into JXC_Order (ID, CheckFlag) Values (1, 0)",
        "Insert Into JXC_IOCK (ID, CheckFlag) Values (1, 0)",
        "CREATE TABLE T_Move (ID int PRIMARY KEY, ObjID int, MXList varchar(50), InCK varchar(50), "
        "Address varchar(50), LYType varchar(50))",
        "Insert Into T_Move (ID, ObjID, MXList, InCK, Address, LYType) Values (1, 1, '', '', '', '')",
        "Insert Into T_Move (ID, ObjID, MXList, InCK, Address, LYType) Values (2, 9, ',12,15,20', '二号''库', '3楼', '')",
        "Insert Into T_Move (ID, ObjID, MXList, InCK, Address, LYType) Values (3, 9, ',,12,15', '三号库', 'A区', '调拨出库')",
        "Insert Into T_Move (ID, ObjID, MXList, InCK, Address, LYType) Values (4, 9, '12;15', '四号库', '', '')",
        "CREATE TABLE T_Bare (ID int PRIMARY KEY, ObjID int, MXList varchar(50))",
        "Insert Into T_Bare (ID, ObjID, MXList) Values (1, 9, '16')",
    };
    // Runs in list order: the drops must come before the creates, and the creates before the
    // inserts.
    for (const char* s : sql) testdb::Exec(db(), QString::fromUtf8(s));
  }

  // Each row comes back as its columns joined by "|", so asset 1 reads "1|7|0": ID 1, AmountDJ 7,
  // SumP 0.
  QStringList assets() { return testdb::Rows(db(), "Select ID, AmountDJ, SumP From EquipMent Order By ID"); }
  QStringList details() {
    return testdb::Rows(db(), "Select ID, DBState, LYType, CKName, Address From Equip_MX Order By ID");
  }
  QStringList stock() {
    return testdb::Rows(db(), "Select CheckFlag From JXC_Order Union All Select CheckFlag From JXC_IOCK");
  }
};

// The seeded state of the three readers. Change these together with the inserts above, since the
// cases use them to say that a table must stay untouched.
const QStringList kAssets = {"1|7|0", "2|0|0", "3|0|1"};
const QStringList kDetails = {"12|在途||一号库|", "15|在途||一号库|", "16|在途||一号库|", "20|在途||一号库|"};
const QStringList kStock = {"0", "0"};

// The id means different things by type. For 5105 it is a T_Move row whose ObjID names asset 1,
// giving SumP 3 * 10 = 30. For 5106 it is the PID in Equip_FS: 50 leads to assets 2 and 3, giving
// 2 * 5 = 10 and 4 * 2.5 = 10. For 5301 it is the owner itself, so rows 12, 15 and 16 of owner 9
// change and row 20 of owner 8 does not. With dbid 0 the table name alone picks the update.
TEST_F(AuthAfterTest, UpdatesByDocumentType) {
  ASSERT_EQ(assets(), kAssets);
  // The last three members are the full expected contents after the call, so an update that
  // reaches a wrong table fails as well.
  struct Case {
    const char* what;
    qint32 dbid;
    const char* table;
    qint32 id;
    QStringList assets, details, stock;
  } cases[] = {
      {"asset: registered quantity from its quantity", 5101, "EquipMent", 1, {"1|3|0", "2|0|0", "3|0|1"}, kDetails, kStock},
      {"value change: the asset it names", 5105, "T_Move", 1, {"1|7|30", "2|0|0", "3|0|1"}, kDetails, kStock},
      {"value change whose record is gone", 5105, "T_Move", 99, kAssets, kDetails, kStock},
      {"attachments: each asset of its rows", 5106, "T_Move", 50, {"1|7|0", "2|0|10", "3|0|10"}, kDetails, kStock},
      {"attachments without rows", 5106, "T_Move", 51, kAssets, kDetails, kStock},
      {"registration: every detail row of the owner", 5301, "T_Move", 9, kAssets,
       {"12|完成|入库|一号库|", "15|完成|入库|一号库|", "16|完成|入库|一号库|", "20|在途||一号库|"}, kStock},
      {"transfer: listed rows of the owner only, leading comma", 5302, "T_Move", 2, kAssets,
       {"12|在途||二号'库|3楼", "15|在途||二号'库|3楼", "16|在途||一号库|", "20|在途||一号库|"}, kStock},
      {"transfer: a record without warehouse columns moves nothing", 5302, "T_Bare", 1, kAssets, kDetails, kStock},
      {"issue: two leading commas", 5303, "T_Move", 3, kAssets,
       {"12|完成|调拨出库|三号库|A区", "15|完成|调拨出库|三号库|A区", "16|在途||一号库|", "20|在途||一号库|"}, kStock},
      {"issue: a record without warehouse columns is only marked done", 5303, "T_Bare", 1, kAssets,
       {"12|在途||一号库|", "15|在途||一号库|", "16|完成||一号库|", "20|在途||一号库|"}, kStock},
      {"stock order", 0, "JXC_Order", 1, kAssets, kDetails, {"1", "0"}},
      {"stock bill, name in other letter case", 0, "jxc_iock", 1, kAssets, kDetails, {"0", "1"}},
      {"no updates of its own", 1234, "T_Move", 1, kAssets, kDetails, kStock},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Several cases change the same rows, such as asset 1 or details 12 and 15, so each needs its
    // own transaction to start from the seeded state.
    ASSERT_TRUE(db().BeginTrans());
    // True is expected in each case, including those that find nothing to update: a missing value
    // change record or a type without updates is no failure.
    EXPECT_TRUE(SaveAuthInfoOneAfter(c.dbid, QString::fromLatin1(c.table), c.id));
    EXPECT_EQ(assets(), c.assets);
    EXPECT_EQ(details(), c.details);
    EXPECT_EQ(stock(), c.stock);
    ASSERT_TRUE(db().RollbackTrans());
  }
  // Checked once after the loop, since a log entry from one of the cases would still be in the
  // list.
  EXPECT_TRUE(errors.empty());
}

// Payment 7 belongs to contract 33, so the updater must receive "HTB", 33 and the payment's own
// table and ID. Without a payment row the updater is still called, with contract 0.
TEST_F(AuthAfterTest, ContractPaymentRecomputesItsContract) {
  std::vector<std::tuple<QString, qint32, QString, qint32>> calls;
  SetContractTotalsUpdater([&](const QString& parent, qint32 contract, const QString& table, qint32 id) {
    calls.emplace_back(parent, contract, table, id);
    // Reports failure for ID 9 only, to show that the updater's result becomes the result of
    // SaveAuthInfoOneAfter and is logged.
    return id != 9;
  });
  EXPECT_TRUE(SaveAuthInfoOneAfter(4249, QStringLiteral("HT_FKB"), 7));
  EXPECT_TRUE(SaveAuthInfoOneAfter(4249, QStringLiteral("HT_FKB"), 8));  // no payment row: contract 0
  EXPECT_FALSE(SaveAuthInfoOneAfter(4249, QStringLiteral("HT_FKB"), 9));  // the totals failed
  // The installed lambda refers to the local calls vector, so it must be removed before the test
  // ends, and before an ASSERT can leave the test early.
  SetContractTotalsUpdater({});
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], std::make_tuple(QStringLiteral("HTB"), 33, QStringLiteral("HT_FKB"), 7));
  EXPECT_EQ(std::get<1>(calls[1]), 0);
  EXPECT_EQ(errors.size(), 1u);
}

// Unlike a value change, whose missing record passes quietly, an issue whose record is gone fails.
// So does a list with a wrong separator or a table name that is more than a name.
TEST_F(AuthAfterTest, UnreadableMovementsChangeNothingAndAreLogged) {
  struct Case {
    qint32 dbid;
    const char* table;
    qint32 id;
  } cases[] = {
      {5302, "T_Move", 4},   // "12;15" is no list of rows
      {5303, "T_Move", 99},  // the record is gone
      {5105, "T_Move; Drop Table EquipMent", 1},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so that the count of one below belongs to this call alone.
    errors.clear();
    EXPECT_FALSE(SaveAuthInfoOneAfter(c.dbid, QString::fromLatin1(c.table), c.id)) << c.table << " " << c.id;
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].procedure, QStringLiteral("SaveAuthInfoOneAfter"));
  }
  // No transaction is rolled back here, so a change made by one of the three calls would still
  // show in these rows.
  EXPECT_EQ(details(), kDetails);
  EXPECT_EQ(assets(), kAssets);
}

// Empty parts and spaces around numbers are ignored, so ",,12, 15," gives 12 and 15. One part that
// is no number fails the whole list, while an empty list succeeds with no IDs.
TEST(AuthAfterListTest, DetailRowLists) {
  struct Case {
    const char* list;
    bool ok;
    QList<qint64> ids;
  } cases[] = {
      {"12,15", true, {12, 15}}, {",12,15", true, {12, 15}}, {",,12, 15,", true, {12, 15}},
      {"", true, {}},           {"12,x", false, {}},        {"1) Or (1=1", false, {}},
  };
  for (const Case& c : cases) {
    QList<qint64> ids;
    EXPECT_EQ(ParseIDList(QString::fromLatin1(c.list), &ids), c.ok) << c.list;
    // The IDs are compared only on success; what a failed parse leaves in the list is not fixed by
    // this test.
    if (c.ok) EXPECT_EQ(ids, c.ids) << c.list;
  }
}

}  // namespace
