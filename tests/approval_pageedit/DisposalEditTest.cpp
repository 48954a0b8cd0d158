// Disposal rows: the quantity typed on a row is held against what its asset may still have
// disposed of; a refused quantity changes nothing in the database, an accepted one is stored on
// the row at once and the asset is recounted with it. On the stand-alone file and, when a
// server is given, on PostgreSQL.
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "approval_pageedit/PageEditFixture.h"
#include "objects/mdlObjectInfo.h"
#include "support/InstallDbs.h"
#include "support/PgFixture.h"

namespace {

class DisposalEditTest : public PageEditTest {
 protected:
  static constexpr qint32 kDisposal = 5106;

  // Assets 1 (taken in: 6 issued, 2 disposed of on another bill), 2 (registered as issued) and
  // 3 (issued directly: 8 registered, 1 written off); bill 5 disposes of them on rows 501-503.
  // The disposal rows the recount reads are the page table's rows.
  void buildWorld(const QStringList& cols = {"ObjID", "Code", "Amount", "AmountEx", "Price", "SumP", "SumPrice"},
                  const QStringList& panel = {}) {
    definePage(kDisposal, 6, cols, panel);
    for (const char* sql :
         {"Drop Table If Exists v_Equip_ZCIO", "Drop Table If Exists v_Equip_ZCBG", "Drop Table If Exists v_Equip_ZCCZ",
          "Create Table v_Equip_ZCIO (ID INT, ObjID INT, AmountEx REAL, ZCIOType VARCHAR(20), CWCode VARCHAR(20))",
          "Create Table v_Equip_ZCBG (ID INT, ObjID INT, AmountEx REAL)",
          "Create Table v_Equip_ZCCZ (ID INT, ObjID INT, AmountEx REAL)",
          "Create View Equip_FS As Select ID, ObjID, AmountEx From T_BillLine", "Delete From EquipMent",
          "Insert Into EquipMent (ID, ZCIOType, AmountDJ, Price) Values (1, '入库', 10, 100)",
          "Insert Into EquipMent (ID, ZCIOType, AmountDJ, Price) Values (2, '出库', 5, 50)",
          "Insert Into EquipMent (ID, ZCIOType, AmountDJ, Price) Values (3, '直接领用', 8, 10)",
          "Insert Into v_Equip_ZCIO Values (1, 1, 10, '入库', 'K1')",
          "Insert Into v_Equip_ZCIO Values (2, 1, 6, '出库', 'K2')", "Insert Into v_Equip_ZCCZ Values (1, 3, 1)"})
      exec(*gSys.DB, QString::fromUtf8(sql));
    storeBill(5, "D005",
              {{{"ObjID", "1"}, {"AmountEx", "1"}},
               {{"ObjID", "2"}, {"AmountEx", "0"}},
               {{"ObjID", "3"}, {"AmountEx", "0"}}});
    storeBill(6, "D006", {{{"ObjID", "1"}, {"AmountEx", "2"}}});
    for (qint32 asset : {1, 2, 3}) mdlDoc::CalcEquipSBAmount(asset);
  }

  QStringList stored() {
    return rows("Select ID, AmountEx From T_BillLine Order By ID") +
           rows("Select ID, AmountOut, AmountCZ, AmountHB, Amount, SumP From EquipMent Order By ID");
  }

  void runDisposals() {
    buildWorld();
    okEveryMessage();
    const QStringList before = stored();
    ASSERT_EQ(before.mid(4), (QStringList{"1|6|0|3|7|700", "2|0|0|0|5|250", "3|0|1|0|7|70"}));
    openBill(
        RecordOperType::Edit, 5,
        [&](dlgInputEx* d) {
          // The stored rows come back with the bill; the rows as typed here replace them.
          d->grdPage->SetRows(d->grdPage->FixedRows());
          for (int asset : {1, 2, 3})
            addLine(d, {{"ID", QString::number(500 + asset)},
                        {"ObjID", QString::number(asset)},
                        {"AmountEx", "1"},
                        {"Amount", "1"}});
          struct Refused {
            int row;
            const char* typed;
            const char* message;
          };
          const Refused refused[] = {
              {1, "5", "该资产出库[6]已处置[0]已验收[2]本次处置数量不能大于 (4)"},
              {2, "1", "该资产登记方式为[出库]，不能在此处置，本次处置数量不能大于 (0)"},
              {3, "7.5", "该资产登记[8]已处置[1]已验收[0]本次处置数量不能大于 (7)"},
          };
          for (const Refused& r : refused) {
            SCOPED_TRACE(r.typed);
            EXPECT_FALSE(typeInto(d, r.row, "AmountEx", r.typed));
            EXPECT_EQ(messages().last(), QStringLiteral("48|") + QString::fromUtf8(r.message));
            EXPECT_EQ(cell(d, r.row, "AmountEx"), "1");
            EXPECT_EQ(cell(d, r.row, "Amount"), "1");
            EXPECT_EQ(stored(), before);
            settle();
            EXPECT_EQ(d->grdPage->EditText(), r.typed);
            d->grdPage->FinishEditing(true);
          }
          EXPECT_EQ(messages().size(), 3);

          EXPECT_TRUE(typeInto(d, 1, "AmountEx", "4"));
          EXPECT_TRUE(typeInto(d, 2, "AmountEx", "0"));
          EXPECT_EQ(messages().size(), 3);
          EXPECT_EQ(cell(d, 1, "Amount"), "4");
          EXPECT_EQ(cell(d, 1, "SumP"), "400");
          EXPECT_EQ(cell(d, 1, "SumPrice"), "400");
          // Stored on the row and counted on the asset before the record is saved.
          EXPECT_EQ(stored(), (QStringList{"501|4", "502|0", "503|0", "601|2", "1|6|0|6|4|400", "2|0|0|0|5|250",
                                           "3|0|1|0|7|70"}));
          d->CancelInput();
        },
        kDisposal);
    EXPECT_EQ(rows("Select AmountEx From T_BillLine Where ID=501"), QStringList{"4"});
  }

  // A second user's connection to the same data.
  std::shared_ptr<DataLink> secondLink() {
    if (serverDatabase().isEmpty()) return testdb::OpenInstallFile(install, QStringLiteral("qxrecordsData.sys"));
    auto link = std::make_shared<DataLink>();
    PgServer::FromEnvironment().pointAt(*link, serverDatabase());
    link->DBType = 1;
    EXPECT_TRUE(link->Open()) << link->LastError().toStdString();
    return link;
  }

  // Another user raises bill 6's disposal of asset 1 from 2 to 4 while this user types 4 on
  // bill 5: once the other's quantity is stored only 2 are left, and this user is refused.
  void runRace() {
    buildWorld();
    okEveryMessage();
    std::shared_ptr<DataLink> other = secondLink();
    ASSERT_TRUE(other);
    openBill(
        RecordOperType::Edit, 5,
        [&](dlgInputEx* d) {
          d->grdPage->SetRows(d->grdPage->FixedRows());
          addLine(d, {{"ID", "501"}, {"ObjID", "1"}, {"AmountEx", "1"}, {"Amount", "1"}});
          std::atomic<bool> holding = false;
          std::thread otherUser([&] {
            // The other user's disposal takes the same hold on the asset as the page does.
            if (!other->BeginTrans()) return;
            if (other->OnServer()) other->OpenRs(QStringLiteral("Select ID From EquipMent Where ID=1 For Update"));
            other->Execute(QStringLiteral("Update T_BillLine Set AmountEx=4 Where ID=601"));
            holding = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            other->CommitTrans();
          });
          while (!holding) std::this_thread::sleep_for(std::chrono::milliseconds(5));
          EXPECT_FALSE(typeInto(d, 1, "AmountEx", "4"));
          otherUser.join();
          EXPECT_EQ(messages(), QStringList{"48|该资产出库[6]已处置[0]已验收[4]本次处置数量不能大于 (2)"});
          d->grdPage->FinishEditing(true);
          d->CancelInput();
        },
        kDisposal);
    EXPECT_EQ(rows("Select ID, AmountEx From T_BillLine Where ObjID=1 Order By ID"), (QStringList{"501|1", "601|4"}));
  }
};

TEST_F(DisposalEditTest, RefusedQuantitiesChangeNothingAndAcceptedOnesAreStoredAtOnce) { runDisposals(); }

TEST_F(DisposalEditTest, TwoUsersNeverDisposeOfMoreThanTheAssetHas) { runRace(); }

TEST_F(DisposalEditTest, APageWithoutItsMoneyColumnStoresNothing) {
  buildWorld({"ObjID", "Amount", "AmountEx"});
  const QStringList before = stored();
  openBill(
      RecordOperType::Edit, 5,
      [&](dlgInputEx* d) {
        const int row = addLine(d, {{"ID", "501"}, {"ObjID", "1"}, {"AmountEx", "1"}, {"Amount", "1"}});
        // The failure is logged and the edit taken, but neither the row nor the asset is written.
        EXPECT_TRUE(typeInto(d, row, "AmountEx", "3"));
        EXPECT_EQ(stored(), before);
        d->CancelInput();
      },
      kDisposal);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, "grdPage_ValidateEdit");
}

TEST_F(DisposalEditTest, AQuantityTheRecordsMovementRefusesLeavesTheRowAsItWas) {
  buildWorld({"ObjID", "Amount", "AmountKC", "AmountEx", "Price", "SumP"}, {"ZCIOType"});
  okEveryMessage();
  const QStringList before = stored();
  openBill(
      RecordOperType::Edit, 5,
      [&](dlgInputEx* d) {
        type(d, "ZCIOType", "出库");
        const int row =
            addLine(d, {{"ID", "501"}, {"ObjID", "1"}, {"AmountEx", "1"}, {"Amount", "1"}, {"AmountKC", "0"}});
        // Within what the asset may still have disposed of, but more than the stock issued.
        EXPECT_FALSE(typeInto(d, row, "AmountEx", "3"));
        EXPECT_EQ(messages(), QStringList{"48|库存只有0本次出库不能大于 (0)"});
        EXPECT_EQ(cell(d, row, "Amount"), "1");
        EXPECT_EQ(cell(d, row, "AmountEx"), "1");
        EXPECT_EQ(stored(), before);
        d->CancelInput();
      },
      kDisposal);
}

// A saved page recounts every asset its rows name with all of them written: two rows of one
// asset count together, and an asset the page no longer names keeps its figures.
TEST_F(DisposalEditTest, SavedRowsRecountEachAssetWithAllItsRows) {
  buildWorld();
  okEveryMessage();
  openBill(
      RecordOperType::Edit, 5,
      [&](dlgInputEx* d) {
        d->grdPage->SetRows(d->grdPage->FixedRows());
        addLine(d, {{"ObjID", "1"}, {"AmountEx", "1"}});
        addLine(d, {{"ObjID", "3"}, {"AmountEx", "0"}});
        addLine(d, {{"ObjID", "1"}, {"AmountEx", "2"}});
        ok(d);
        EXPECT_FALSE(d->isVisible());
      },
      kDisposal);
  EXPECT_EQ(rows("Select ObjID, AmountEx From T_BillLine Where PID=5 Order By ID"),
            (QStringList{"1|1", "3|0", "1|2"}));
  EXPECT_EQ(rows("Select ID, AmountOut, AmountCZ, AmountHB, Amount, SumP From EquipMent Order By ID"),
            (QStringList{"1|6|0|5|5|500", "2|0|0|0|5|250", "3|0|1|0|7|70"}));
}

class DisposalEditPgTest : public DisposalEditTest {
 protected:
  void SetUp() override {
    QX_REQUIRE_PG_SERVER();
    useServer(QStringLiteral("qx_pageedit"));
  }
};

TEST_F(DisposalEditPgTest, RefusedQuantitiesChangeNothingAndAcceptedOnesAreStoredAtOnce) { runDisposals(); }

TEST_F(DisposalEditPgTest, TwoUsersNeverDisposeOfMoreThanTheAssetHas) { runRace(); }

}  // namespace
