#include "grid/clsMtl.h"

#include <cmath>
#include <limits>

#include "common/Vb.h"
#include "platform/ui/FlexGrid.h"

QString clsMtl::Field(const QString& key) const { return fields_.value(key.toLower()); }
bool clsMtl::HasField(const QString& key) const { return fields_.contains(key.toLower()); }

void clsMtl::SetField(const QString& key, const QString& text) {
  const QString k = key.toLower();
  fields_.insert(k, text);
  // A number outside the members' range (a mistyped cell) leaves the member as it was rather
  // than turning it into an arbitrary ID.
  const double v = vb::Val(text);
  if (!std::isfinite(v) || v <= double(std::numeric_limits<qint32>::min()) - 1.0 ||
      v >= double(std::numeric_limits<qint32>::max()) + 1.0)
    return;
  const auto whole = static_cast<qint32>(v);
  if (k == QLatin1String("id"))
    ID = whole;
  else if (k == QLatin1String("orderno"))
    OrderNo = whole;
  else if (k == QLatin1String("sizegroupid"))
    SizeGroupID = whole;
}

QString clsMtl::Code() const {
  const QString shown = Field(QStringLiteral("CLCode"));
  return shown.isEmpty() ? Field(QStringLiteral("Code")) : shown;
}

std::shared_ptr<clsMtl> clsMtl::Clone() const { return std::make_shared<clsMtl>(*this); }

namespace mdlMtl {

QVariant NewMtlRowData() { return QVariant::fromValue(std::make_shared<clsMtl>()); }

clsMtlPtr MtlOfRowData(const QVariant& rowData) {
  if (!rowData.isValid() || !rowData.canConvert<clsMtlPtr>()) return {};
  if (rowData.metaType() != QMetaType::fromType<clsMtlPtr>()) return {};
  return rowData.value<clsMtlPtr>();
}

void UpdateGridRowToMtl(FlexGrid* grid, qint32 row, clsMtl* mtl) {
  if (!grid || !mtl) return;
  for (int c = grid->FixedCols(); c < grid->Cols(); ++c) {
    const QString key = grid->ColKey(c);
    if (!key.isEmpty()) mtl->SetField(key, grid->TextMatrix(row, c));
  }
}

void UpdateMtlToGrid(FlexGrid* grid, const clsMtlPtr& mtl, qint32 row, bool bSetRowData) {
  if (!grid || !mtl || row < grid->FixedRows() || row >= grid->Rows()) return;
  if (grid->FixedCols() > 0)
    grid->SetTextMatrix(row, 0, QString::number(row - grid->FixedRows() + 1));
  for (int c = grid->FixedCols(); c < grid->Cols(); ++c) {
    const QString key = grid->ColKey(c);
    if (key.isEmpty()) continue;
    if (key.compare(QLatin1String("CLCode"), Qt::CaseInsensitive) == 0) {
      grid->SetTextMatrix(row, c, mtl->Code());
      continue;
    }
    if (mtl->HasField(key)) grid->SetTextMatrix(row, c, mtl->Field(key));
  }
  if (bSetRowData) grid->SetRowData(row, QVariant::fromValue(mtl));
}

}  // namespace mdlMtl
