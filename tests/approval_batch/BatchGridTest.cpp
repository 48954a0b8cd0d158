// The approval columns of a list grid prepared after each load of the list.
#include <gtest/gtest.h>

#include <memory>

#include "approval/mdlAuthBatch.h"
#include "grid/mdlGridAuth.h"
#include "platform/ui/FlexGrid.h"

namespace {

// A loaded list of two records (IDs 1 and 2) with the approval columns of the window's mode.
std::unique_ptr<FlexGrid> BatchGridList(qint32 authState) {
  auto grid = std::make_unique<FlexGrid>();
  grid->SetCols(3);
  grid->SetRows(1);
  grid->SetColKey(1, QStringLiteral("ID"));
  grid->SetColKey(2, QStringLiteral("Code"));
  grid->AddRows({{QString(), "1", "A"}, {QString(), "2", "B"}});
  mdlGridEx::GridAddAuthCols(grid.get(), authState);
  return grid;
}

// The submit case gets the blank row under either filter in mode 1, but in mode 0 only under
// "未提交/未通过". Mode 2 gets none.
TEST(BatchGridTest, TheBlankRowTheSubmitColumnAndClearTicksByModeAndFilter) {
  struct Case {
    qint32 authState;
    const char* filter;
    bool blankRow;
  };
  for (const Case& c : {Case{1, "等待办理", true}, Case{1, "", true}, Case{0, "未提交/未通过", true},
                        Case{0, "等待办理", false}, Case{2, "办理审结", false}}) {
    SCOPED_TRACE(std::string(c.filter) + " " + std::to_string(c.authState));
    auto grid = BatchGridList(c.authState);
    // Ticks the second record before the call, so the "False" checks at the end show that
    // InitGridAuthCols cleared the columns. A key the mode lacks is skipped.
    for (const char* key : {"@AuthSubmit", "@AuthPass", "@AuthNoPass"})
      if (grid->ColIndex(QLatin1String(key)) > 0) grid->SetTextMatrix(2, grid->ColIndex(QLatin1String(key)), "True");
    mdlDoc::InitGridAuthCols(c.authState, grid.get(), 0, QString(), QString::fromUtf8(c.filter));
    const int first = grid->FixedRows();
    const int idCol = grid->ColIndex("ID");
    EXPECT_EQ(grid->Rows(), first + 2 + (c.blankRow ? 1 : 0));
    // The blank row goes in ahead of the records and pushes ID 1 down by one; without it, ID 1
    // stays on the first row.
    EXPECT_EQ(grid->TextMatrix(first, idCol), c.blankRow ? QString() : QStringLiteral("1"));
    if (c.blankRow) {
      // The colour has its top bit set, so it is cast to int to match the signed value that toInt
      // gives.
      EXPECT_EQ(grid->Cell(flexcpBackColor, first, idCol).toInt(), static_cast<int>(0x80000018u));
    }
    const int submitCol = grid->ColIndex("@AuthSubmit");
    EXPECT_EQ(submitCol > 0, c.authState != 1);
    if (submitCol > 0) {
      // The submit column exists in modes 0 and 2 but shows only together with the blank row.
      EXPECT_EQ(grid->ColHidden(submitCol), !c.blankRow);
    }
    for (const char* key : {"@AuthSubmit", "@AuthPass", "@AuthNoPass"}) {
      const int col = grid->ColIndex(QLatin1String(key));
      // Starts at the first data row, so the blank row too must hold "False" and not an empty
      // text.
      for (int r = first; col > 0 && r < grid->Rows(); ++r) {
        EXPECT_EQ(grid->TextMatrix(r, col), QStringLiteral("False")) << key;
      }
    }
  }
}

TEST(BatchGridTest, TheCurrentRowStaysOnItsRecord) {
  auto grid = BatchGridList(1);
  // Row 2 holds ID 2 below one fixed row. The blank row takes row 1, so the selection must move to
  // 3 to stay on that record.
  grid->SetRow(2);
  mdlDoc::InitGridAuthCols(1, grid.get(), 0, QString(), QString());
  EXPECT_EQ(grid->Row(), 3);
  EXPECT_EQ(grid->TextMatrix(grid->Row(), grid->ColIndex("ID")), QStringLiteral("2"));
}

// Names match whole and in any letter case: "EQUIPMENT" is a tree, its beginning "Equip" is not.
TEST(BatchGridTest, OnlyTheOutlineTablesShowAsATree) {
  for (const char* t : {"HTB", "htb", "EquipMent", "EQUIPMENT", "Equip_LBSubject"})
    EXPECT_TRUE(mdlDoc::IsTreeGridTable(QString::fromLatin1(t))) << t;
  for (const char* t : {"", "HT_FKB", "Equip", "RS_Employee"})
    EXPECT_FALSE(mdlDoc::IsTreeGridTable(QString::fromLatin1(t))) << t;
}

}  // namespace

#include "system/frmDocumentCmdHooks.h"
#include "records/frmDocumentCmdTable.h"

namespace {

// The record window's batch key is enabled and runs the batch in every build.
TEST(BatchGridTest, TheRecordWindowsBatchKeyRunsTheBatch) {
  EXPECT_TRUE(DocCmd::IsInstalled(DocCmd::NeedsOfToolKey(QStringLiteral("BatchSubmit"))));
  using Batch = void (*)(qint32, const QString&, FlexGrid*, qint32, const QString&);
  // target gives a null pointer unless the stored callable has exactly this type, so a lambda
  // around the function would fail here too.
  const Batch* installed = DocServices().SaveAuthInfoAll.target<Batch>();
  ASSERT_TRUE(installed);
  EXPECT_EQ(*installed, &mdlDoc::SaveAuthInfoAll);
}

}  // namespace
