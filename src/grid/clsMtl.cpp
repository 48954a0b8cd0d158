#include "grid/clsMtl.h"

#include <cmath>
#include <limits>

#include "common/Vb.h"
#include "platform/ui/FlexGrid.h"

QString clsMtl::Field(const QString& key) const { return fields_.value(key.toLower()); }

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

}  // namespace mdlMtl
