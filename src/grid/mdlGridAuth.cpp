/*
 * Adds columns to grids at run time, for approval marks and for goods sizes. Both kinds are
 * appended at the right end, given key, caption and format there, and then moved into place.
 * GridAddAuthCols works from a short list of AuthColumn entries, and GridHideAuthSubmit finds one
 * of them later by its key. GridUpdateSizeColList reads the shared SizeGroupDict, which must be
 * filled beforehand, and reuses size columns the grid already has.
 */
#include "grid/mdlGridAuth.h"

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/ui/FlexGrid.h"

QMap<QString, QList<SizeGroupItem>> SizeGroupDict;

namespace mdlGridEx {

namespace gridauth_detail {

struct AuthColumn {
  const char* key;
  QString caption;
  int dataType;
  bool lock;       // the hidden 1-twip lock column
  bool mergeCol;   // "@AuthNoPass" leaves MergeCol as it was
};

void AppendAuthColumn(FlexGrid* grid, const AuthColumn& ac) {
  grid->SetCols(grid->Cols() + 1);
  const int c = grid->Cols() - 1;
  grid->SetColKey(c, QString::fromLatin1(ac.key));
  for (int r = 0; r < grid->FixedRows(); ++r) grid->SetTextMatrix(r, c, ac.caption);
  if (ac.lock) grid->SetColWidth(c, 1);
  if (ac.mergeCol) grid->SetMergeCol(c, true);
  if (ac.lock) grid->SetColHidden(c, true);
  grid->SetColDataType(c, ac.dataType);
  grid->SetColAlignment(c, flexAlignCenterCenter);
  // The move comes last: c is the index at the right end, and once the column has moved that index
  // may belong to another one.
  grid->SetColPosition(c, 1);
}

}  // namespace gridauth_detail

void GridAddAuthCols(FlexGrid* grid, qint32 lAuthState) {
  using namespace gridauth_detail;
  if (!grid) return;
  const QString cr = QStringLiteral("\r");
  ErrorTrap(QStringLiteral("mdlGridEx"), QStringLiteral("GridAddAuthCols"), [&] {
    std::vector<AuthColumn> cols;
    if (lAuthState == 1) {
      cols.push_back({"@AuthNote", QStringLiteral("审核") + cr + QStringLiteral("建议"), 4, false,
                      true});
      cols.push_back({"@AuthNoPass", QStringLiteral("审核") + cr + QStringLiteral("未通过"),
                      flexDTBoolean, false, false});
      cols.push_back({"@AuthPass", QStringLiteral("审核") + cr + QStringLiteral("通过"),
                      flexDTBoolean, false, true});
    } else {
      cols.push_back({"@AuthSubmit", QStringLiteral("是否提交审核"), flexDTBoolean, false, true});
    }
    cols.push_back({"@IsLock", QStringLiteral("锁定"), flexDTBoolean, true, true});
    // Each column lands at position 1 and pushes the earlier ones right, so the list is in reverse
    // order: @IsLock, added last, ends up leftmost of them.
    for (const AuthColumn& ac : cols) AppendAuthColumn(grid, ac);
  });
}

void GridHideAuthSubmit(FlexGrid* grid, bool bHidden) {
  if (!grid) return;  // a window whose list is gone: nothing to show or hide
  const int c = grid->ColIndex(QStringLiteral("@AuthSubmit"));
  if (c > 0) grid->SetColHidden(c, bHidden);
}

void GridUpdateSizeColList(qint32 lSizeGroupID, FlexGrid* grid, bool bNoCaption) {
  if (!grid) return;
  const auto group = SizeGroupDict.constFind(QString::number(lSizeGroupID) + QLatin1Char('K'));
  if (group == SizeGroupDict.constEnd()) return;
  ErrorTrap(QStringLiteral("mdlGridEx"), QStringLiteral("GridUpdateSizeColList"), [&] {
    const QString sizeWord = QStringLiteral("尺码");
    if (grid->Rows() > 0) {
      for (int c = grid->FixedCols(); c < grid->Cols(); ++c) {
        if (grid->TextMatrix(0, c).startsWith(sizeWord)) grid->SetColHidden(c, true);
      }
    }
    const int sizeExCol = grid->ColIndex(QStringLiteral("SizeEx"));
    const QList<SizeGroupItem>& sizes = group.value();
    // Runs backwards because new columns are all inserted at the same index, sizeExCol, each
    // pushing the previous ones and SizeEx right. With SizeEx at 10 and A, B, C missing, C, B and
    // A go to 10 in turn and end as A 10, B 11, C 12, SizeEx 13.
    for (auto it = sizes.crbegin(); it != sizes.crend(); ++it) {
      const int existing = grid->ColIndex(it->Key);
      if (existing >= 1) {
        grid->SetColHidden(existing, false);
        continue;
      }
      grid->SetCols(grid->Cols() + 1);
      const int c = grid->Cols() - 1;
      grid->SetColKey(c, it->Key);
      grid->SetColWidth(c, 200 * int(it->Name.size()));
      // Row 0 carries the size's ID as a number: Val reads "12K" as 12.
      if (grid->Rows() > 0) grid->SetCell(flexcpData, 0, c, qint64(vb::Val(it->Key)));
      if (!bNoCaption) {
        // The leading word must stay: the hiding loop above recognises size columns by it on the
        // next call.
        const QString caption = sizeWord + QStringLiteral("\r") + it->Name;
        const int lastRow = qMax(grid->FixedRows(), 1) - 1;
        for (int r = 0; r <= lastRow && r < grid->Rows(); ++r) grid->SetTextMatrix(r, c, caption);
      }
      grid->SetColAlignment(c, flexAlignCenterCenter);
      // Without a SizeEx column the new column stays at the end rather than failing.
      if (sizeExCol >= 1) grid->SetColPosition(c, sizeExCol);
    }
  });
}

}  // namespace mdlGridEx
