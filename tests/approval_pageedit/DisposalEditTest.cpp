// Disposal rows: the quantity typed on a row is held against what its asset may still have
// disposed of; a refused quantity changes nothing in the database, an accepted one is stored on
// the row at once and the asset is recounted with it. On the stand-alone file and, when a
// server is given, on PostgreSQL.
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "approval_pageedit/PageEditFixture.h"
#include "common/Vb.h"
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

// SQLite's own file system under a default of the test's that reports when a connection gives
// up its lock on a main database file after writing, on the thread that gave it up: the moment
// a user's transaction (or the check's transaction before it) has ended, when another user may
// take the file.
namespace {

struct DisposalWatchedFile {
  sqlite3_file base;
  sqlite3_file* real;
  bool mainDb;
  int level;
  bool wrote;
};

sqlite3_vfs* gDisposalRealVfs = nullptr;
sqlite3_vfs gDisposalVfs;
sqlite3_io_methods gDisposalMethods;
// Run once, when a connection of the armed thread ends its write and holds no lock any more.
std::function<void()> gDisposalOnRelease;
std::thread::id gDisposalArmedThread;

sqlite3_file* DisposalReal(sqlite3_file* f) { return reinterpret_cast<DisposalWatchedFile*>(f)->real; }

int DisposalUnlock(sqlite3_file* f, int level) {
  auto* w = reinterpret_cast<DisposalWatchedFile*>(f);
  const int rc = w->real->pMethods->xUnlock(w->real, level);
  w->level = level;
  if (rc == SQLITE_OK && level == SQLITE_LOCK_NONE && w->mainDb && w->wrote) {
    w->wrote = false;
    if (gDisposalOnRelease && std::this_thread::get_id() == gDisposalArmedThread) {
      const std::function<void()> run = std::move(gDisposalOnRelease);
      gDisposalOnRelease = nullptr;
      run();
    }
  }
  return rc;
}

int DisposalLock(sqlite3_file* f, int level) {
  auto* w = reinterpret_cast<DisposalWatchedFile*>(f);
  const int rc = w->real->pMethods->xLock(w->real, level);
  if (rc == SQLITE_OK) {
    w->level = level;
    if (level >= SQLITE_LOCK_RESERVED) w->wrote = true;
  }
  return rc;
}

int DisposalOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  auto* w = reinterpret_cast<DisposalWatchedFile*>(f);
  w->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(DisposalWatchedFile));
  w->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
  w->level = SQLITE_LOCK_NONE;
  w->wrote = false;
  const int rc = gDisposalRealVfs->xOpen(gDisposalRealVfs, name, w->real, flags, outFlags);
  f->pMethods = w->real->pMethods ? &gDisposalMethods : nullptr;
  return rc;
}

// Installs the watching file system as the default for connections opened from now on.
void DisposalWatchFiles() {
  if (gDisposalRealVfs) return;
  gDisposalRealVfs = sqlite3_vfs_find(nullptr);
  gDisposalVfs = *gDisposalRealVfs;
  // Version 2: the real system's calls that take the file system itself get the real one.
  gDisposalVfs.iVersion = 2;
  gDisposalVfs.zName = "qxdisposalwatch";
  gDisposalVfs.szOsFile = int(sizeof(DisposalWatchedFile)) + gDisposalRealVfs->szOsFile;
  gDisposalVfs.xOpen = DisposalOpen;
  gDisposalVfs.xDelete = [](sqlite3_vfs*, const char* n, int sync) {
    return gDisposalRealVfs->xDelete(gDisposalRealVfs, n, sync);
  };
  gDisposalVfs.xAccess = [](sqlite3_vfs*, const char* n, int flags, int* out) {
    return gDisposalRealVfs->xAccess(gDisposalRealVfs, n, flags, out);
  };
  gDisposalVfs.xFullPathname = [](sqlite3_vfs*, const char* n, int size, char* out) {
    return gDisposalRealVfs->xFullPathname(gDisposalRealVfs, n, size, out);
  };
  gDisposalVfs.xDlOpen = [](sqlite3_vfs*, const char* n) { return gDisposalRealVfs->xDlOpen(gDisposalRealVfs, n); };
  gDisposalVfs.xDlError = [](sqlite3_vfs*, int n, char* out) { gDisposalRealVfs->xDlError(gDisposalRealVfs, n, out); };
  gDisposalVfs.xDlSym = [](sqlite3_vfs*, void* h, const char* s) { return gDisposalRealVfs->xDlSym(gDisposalRealVfs, h, s); };
  gDisposalVfs.xDlClose = [](sqlite3_vfs*, void* h) { gDisposalRealVfs->xDlClose(gDisposalRealVfs, h); };
  gDisposalVfs.xRandomness = [](sqlite3_vfs*, int n, char* out) {
    return gDisposalRealVfs->xRandomness(gDisposalRealVfs, n, out);
  };
  gDisposalVfs.xSleep = [](sqlite3_vfs*, int us) { return gDisposalRealVfs->xSleep(gDisposalRealVfs, us); };
  gDisposalVfs.xCurrentTime = [](sqlite3_vfs*, double* t) { return gDisposalRealVfs->xCurrentTime(gDisposalRealVfs, t); };
  gDisposalVfs.xGetLastError = [](sqlite3_vfs*, int n, char* out) {
    return gDisposalRealVfs->xGetLastError(gDisposalRealVfs, n, out);
  };
  gDisposalVfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* t) {
    return gDisposalRealVfs->xCurrentTimeInt64(gDisposalRealVfs, t);
  };
  // Version 1 of the file calls: no shared memory (the data files keep the rollback journal)
  // and no memory mapping.
  gDisposalMethods = {};
  gDisposalMethods.iVersion = 1;
  gDisposalMethods.xClose = [](sqlite3_file* f) { return DisposalReal(f)->pMethods->xClose(DisposalReal(f)); };
  gDisposalMethods.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
    return DisposalReal(f)->pMethods->xRead(DisposalReal(f), p, n, o);
  };
  gDisposalMethods.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    return DisposalReal(f)->pMethods->xWrite(DisposalReal(f), p, n, o);
  };
  gDisposalMethods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
    return DisposalReal(f)->pMethods->xTruncate(DisposalReal(f), n);
  };
  gDisposalMethods.xSync = [](sqlite3_file* f, int flags) { return DisposalReal(f)->pMethods->xSync(DisposalReal(f), flags); };
  gDisposalMethods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
    return DisposalReal(f)->pMethods->xFileSize(DisposalReal(f), n);
  };
  gDisposalMethods.xLock = DisposalLock;
  gDisposalMethods.xUnlock = DisposalUnlock;
  gDisposalMethods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
    return DisposalReal(f)->pMethods->xCheckReservedLock(DisposalReal(f), out);
  };
  gDisposalMethods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
    return DisposalReal(f)->pMethods->xFileControl(DisposalReal(f), op, arg);
  };
  gDisposalMethods.xSectorSize = [](sqlite3_file* f) { return DisposalReal(f)->pMethods->xSectorSize(DisposalReal(f)); };
  gDisposalMethods.xDeviceCharacteristics = [](sqlite3_file* f) {
    return DisposalReal(f)->pMethods->xDeviceCharacteristics(DisposalReal(f));
  };
  sqlite3_vfs_register(&gDisposalVfs, 1);
}

void DisposalUnwatchFiles() {
  if (!gDisposalRealVfs) return;
  sqlite3_vfs_register(gDisposalRealVfs, 1);
  sqlite3_vfs_unregister(&gDisposalVfs);
  gDisposalRealVfs = nullptr;
}

// Polls until the condition holds; false after half a minute without it.
bool DisposalEventually(const std::function<bool()>& cond) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!cond()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The other user's page raising bill 6's disposal of asset 1 to 4, as the page does it: the
// asset held, what it may still have disposed of counted with everything stored, and the
// quantity stored only within that. True when stored.
bool DisposalOtherUserRaises(DataLink& link) {
  if (!link.BeginTrans()) return false;
  if (link.OnServer()) link.OpenRs(QStringLiteral("Select ID From EquipMent Where ID=1 For Update"));
  RecordsetPtr rs =
      link.OpenRs(QStringLiteral("Select Sum(AmountEx) As Done From T_BillLine Where ObjID=1 And ID<>601"));
  const double others = rs && !rs->Eof() ? vb::Val(vb::CStr(rs->Value(0))) : 0;
  // Asset 1: 6 issued, none written off.
  if (4 > 6 - others) {
    link.RollbackTrans();
    return false;
  }
  link.Execute(QStringLiteral("Update T_BillLine Set AmountEx=4 Where ID=601"));
  return link.CommitTrans();
}

// The disposal race where the other user's quantity is stored after this user's check and
// before this user's store: it has to wait for the store, and then it is refused.
class DisposalRaceTest : public DisposalEditTest {
 protected:
  void TearDown() override {
    gDisposalOnRelease = nullptr;
    if (swappedDb_) {
      gSys.DB->Close();
      gSys.DB = swappedDb_;
    }
    DisposalUnwatchFiles();
    DisposalEditTest::TearDown();
  }

  // The data file reopened under the watching file system.
  void watchDataFile() {
    DisposalWatchFiles();
    swappedDb_ = gSys.DB;
    gSys.DB = testdb::OpenInstallFile(install, QStringLiteral("qxrecordsData.sys"));
    ASSERT_TRUE(gSys.DB);
  }

  static qint32 backendPid(DataLink& link) {
    RecordsetPtr rs = link.OpenRs(QStringLiteral("Select pg_backend_pid() As P"));
    return rs && !rs->Eof() ? vb::CLng(vb::CStr(rs->Value(0))) : 0;
  }

  void runCheckThenOtherThenStore() {
    const bool server = !serverDatabase().isEmpty();
    if (!server) watchDataFile();
    buildWorld();
    okEveryMessage();
    std::shared_ptr<DataLink> other = secondLink();
    ASSERT_TRUE(other);
    std::atomic<bool> otherDone = false, otherStored = false;
    auto otherUser = [&] {
      otherStored = DisposalOtherUserRaises(*other);
      otherDone = true;
    };
    openBill(
        RecordOperType::Edit, 5,
        [&](dlgInputEx* d) {
          d->grdPage->SetRows(d->grdPage->FixedRows());
          addLine(d, {{"ID", "501"}, {"ObjID", "1"}, {"AmountEx", "1"}, {"Amount", "1"}});
          bool accepted = false;
          if (!server) {
            // On the file the other user comes in the moment this user's connection first gives
            // the file up after writing: right after the check where the store is not part of its
            // transaction.
            gDisposalArmedThread = std::this_thread::get_id();
            gDisposalOnRelease = otherUser;
            accepted = typeInto(d, 1, "AmountEx", "4");
          } else {
            // On the server a third session holds this user's row, so that his store waits
            // there, after the check; the other user comes in while it waits, and the row is let
            // go once the other has stored or waits himself.
            std::shared_ptr<DataLink> rowHolder = secondLink(), watch = secondLink();
            const qint32 firstPid = backendPid(*gSys.DB), otherPid = backendPid(*other);
            ASSERT_TRUE(rowHolder->BeginTrans());
            ASSERT_TRUE(rowHolder->OpenRs(QStringLiteral("Select ID From T_BillLine Where ID=501 For Update")));
            auto waits = [&](qint32 pid) {
              RecordsetPtr rs = watch->OpenRs(QStringLiteral("Select Count(*) As N From pg_locks Where pid=") +
                                              QString::number(pid) + QStringLiteral(" And Not granted"));
              return rs && !rs->Eof() && vb::CLng(vb::CStr(rs->Value(0))) > 0;
            };
            std::thread conductor([&] {
              EXPECT_TRUE(DisposalEventually([&] { return waits(firstPid); })) << "this user's store waits on its row";
              std::thread otherThread(otherUser);
              EXPECT_TRUE(DisposalEventually([&] { return otherDone || waits(otherPid); }));
              rowHolder->RollbackTrans();
              otherThread.join();
            });
            accepted = typeInto(d, 1, "AmountEx", "4");
            conductor.join();
          }
          // This user checked first and is taken; the other, counting this user's 4, is refused.
          EXPECT_TRUE(accepted);
          EXPECT_EQ(messages(), QStringList());
          EXPECT_TRUE(otherDone);
          EXPECT_FALSE(otherStored);
          d->CancelInput();
        },
        kDisposal);
    EXPECT_EQ(rows("Select ID, AmountEx From T_BillLine Where ObjID=1 Order By ID"), (QStringList{"501|4", "601|2"}));
    EXPECT_EQ(rows("Select AmountOut, AmountHB From EquipMent Where ID=1"), QStringList{"6|6"});
  }

  std::shared_ptr<DataLink> swappedDb_;
};

TEST_F(DisposalRaceTest, AnotherUsersDisposalBetweenCheckAndStoreIsCounted) { runCheckThenOtherThenStore(); }

class DisposalRacePgTest : public DisposalRaceTest {
 protected:
  void SetUp() override {
    QX_REQUIRE_PG_SERVER();
    useServer(QStringLiteral("qx_pageedit"));
  }
};

TEST_F(DisposalRacePgTest, AnotherUsersDisposalBetweenCheckAndStoreIsCounted) { runCheckThenOtherThenStore(); }

}  // namespace
