/*
 * Prepares a loaded list grid for batch ticking and tells which tables can be shown as an outline.
 * InitGridAuthCols must run once per list load, since each qualifying call inserts another blank
 * row.
 */
#include "approval/mdlAuthBatch.h"

#include "approval/mdlAuthFlowData.h"
#include "common/ErrorTrap.h"
#include "grid/mdlGridAuth.h"
#include "platform/ui/FlexGrid.h"

namespace mdlDoc {

namespace {

// The tooltip background, which marks the blank row whose ticks go to every row.
constexpr int kBatchGridBlankRowColor = static_cast<int>(0x80000018u);

}  // namespace

void InitGridAuthCols(qint32 authState, FlexGrid* grid, qint32 gridType, const QString& table,
                      const QString& stateFilter) {
  Q_UNUSED(gridType);
  Q_UNUSED(table);
  if (!grid) return;
  ErrorTrap(authflow::kAuthSource, QStringLiteral("InitGridAuthCols"), [&] {
    const int first = grid->FixedRows();
    if (authState == 1 || stateFilter == QStringLiteral("未提交/未通过")) {
      const int current = grid->Row();
      grid->AddItem(QString());
      grid->SetRowPosition(grid->Rows() - 1, first);
      // The inserted row pushes the records down by one, so the selection follows: with one fixed
      // row, a record selected at row 3 is now at row 4.
      if (current >= first) grid->SetRow(current + 1);
      if (grid->Cols() > 1)
        grid->SetCell(flexcpBackColor, first, 1, first, grid->Cols() - 1, kBatchGridBlankRowColor);
      mdlGridEx::GridHideAuthSubmit(grid, false);
    } else {
      mdlGridEx::GridHideAuthSubmit(grid, true);
    }
    for (const char* key : {"@AuthSubmit", "@AuthPass", "@AuthNoPass"}) {
      const int col = grid->ColIndex(QLatin1String(key));
      if (col <= 0) continue;
      // Starting at the first data row clears the blank row too, if one was inserted.
      for (int row = first; row < grid->Rows(); ++row) grid->SetTextMatrix(row, col, QStringLiteral("False"));
    }
  });
}

bool IsTreeGridTable(const QString& table) {
  // Lowering the name first lets it match whatever its case, so literals added here must be lower
  // case.
  const QString t = table.toLower();
  return t == QLatin1String("htb") || t == QLatin1String("equipment") || t == QLatin1String("equip_lbsubject");
}

}  // namespace mdlDoc
