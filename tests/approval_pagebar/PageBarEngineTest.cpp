// What the page procedures read from the data file, on a SQLite data file and on a PostgreSQL
// database (skipped without a server): the cost rows of a contract, and equipment found by a
// scanned bar code that holds a quote.
#include <gtest/gtest.h>

#include <memory>

#include "approval/dlgInputExPages.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "input/dlgInputEx.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "support/PgFixture.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"

namespace {

// Runs each test once per engine. SetUp opens only the chosen engine's database and puts its link
// into gSys.DB, through which the tests insert their rows; only one of install and pg is set.
class PageBarEngineTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    if (GetParam() == Engine::Server) {
      // Checked before the scratch database is made, so a run without a server creates nothing.
      QX_REQUIRE_PG_SERVER();
      pg = std::make_unique<PgScratchDb>(QStringLiteral("qx_page_bar"), PgScratchDb::ShippedDataFile);
      ASSERT_EQ(pg->error(), QString());
      gSys.DBType = 1;
      gSys.DB = std::make_shared<DataLink>();
      PgServer::FromEnvironment().pointAt(*gSys.DB, pg->name());
      ASSERT_TRUE(gSys.DB->Open()) << gSys.DB->LastError().toStdString();
    } else {
      install = std::make_unique<TempInstall>();
      gSys.DB = testdb::OpenInstallFile(*install, QStringLiteral("qxrecordsData.sys"));
      ASSERT_TRUE(gSys.DB);
    }
  }
  // Resets the globals while install and pg still exist, as members are destroyed after TearDown.
  void TearDown() override { ResetSysGlobals(); }

  // Reads from the current row to the end, so a recordset can be listed once; a null one gives an
  // empty list.
  static QStringList rowsOf(Recordset* rs, const QString& field) {
    QStringList out;
    for (; rs && !rs->Eof(); rs->MoveNext()) out << vb::CStr(rs->Value(field));
    return out;
  }

  std::unique_ptr<TempInstall> install;
  std::unique_ptr<PgScratchDb> pg;
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder{errors};
};

TEST_P(PageBarEngineTest, ContractCostRowsInTheirOrder) {
  // Contract 7 has its rows stored against their order: ID 1 has OrderNo 2 and ID 2 has OrderNo 1,
  // so 人工 must come first. Row 3 belongs to contract 8 and must stay out.
  testdb::Exec(*gSys.DB, QStringLiteral("Insert Into HT_COST (ID, ObjID, OrderNo, CBLB) Values "
                                        "(1, 7, 2, '材料'), (2, 7, 1, '人工'), (3, 8, 1, '其他')"));
  dlgInputEx d;
  dlgInputExPages pages;
  // A record that names its contract, and one that names none (owner 0: no rows).
  RecordsetPtr main = gSys.DB->OpenRs(QStringLiteral("Select 7 As HTParentID"));
  RecordsetPtr none = gSys.DB->OpenRs(QStringLiteral("Select Null As HTParentID"));
  ASSERT_TRUE(main && none);
  RecordsetPtr cost = pages.GetSubRs2(d, main.get());
  EXPECT_EQ(rowsOf(cost.get(), QStringLiteral("CBLB")), (QStringList{QStringLiteral("人工"), QStringLiteral("材料")}));
  cost = pages.GetSubRs2(d, none.get());
  // No contract still yields a recordset, an empty one, not a null pointer.
  ASSERT_TRUE(cost);
  EXPECT_EQ(cost->RecordCount(), 0);
}

TEST_P(PageBarEngineTest, EquipmentFoundByABarCodeWithAQuote) {
  // The doubled quote is SQL escaping; the stored code is O'B.
  testdb::Exec(*gSys.DB, QStringLiteral("Insert Into EquipMent (ID, Code, Name, BarCode, Amount) Values "
                                        "(4, 'E4', '阀门', 'O''B', 3)"));
  dlgInputEx d;
  d.mlngGridType = 5036;
  FlexGrid* page = d.grdPage;
  // Just the heading row, so a count of 2 afterwards means one row was added.
  page->SetRows(1);
  page->SetCols(7);
  page->SetFixedRows(1);
  page->SetFixedCols(1);
  const char* keys[] = {"", "Code", "BarCode", "ObjID", "AmountEx", "PDAmount", "AmountDiff"};
  for (int c = 1; c < 7; ++c) page->SetColKey(c, QString::fromLatin1(keys[c]));
  dlgInputExPages pages;
  pages.InsertSBBarCodeEx(d, QStringLiteral("O'B"), 1);
  ASSERT_EQ(page->Rows(), 2);
  // ObjID takes the equipment's ID 4 and AmountEx its Amount 3; one piece counted gives 1 - 3 =
  // -2. The mid(1) drops the fixed column, which has no key.
  EXPECT_EQ(page->RowTexts(1).mid(1), (QStringList{QStringLiteral("E4"), QStringLiteral("O'B"), QStringLiteral("4"),
                                                   QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("-2")}));
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, PageBarEngineTest, ::testing::Values(Engine::File, Engine::Server),
                         [](const ::testing::TestParamInfo<Engine>& i) {
                           return i.param == Engine::File ? std::string("SQLite") : std::string("PostgreSQL");
                         });

}  // namespace
