#include "grid/clsMtl.h"

#include "common/Vb.h"
#include "platform/ui/FlexGrid.h"

QString clsMtl::Field(const QString& key) const { return fields_.value(key.toLower()); }

void clsMtl::SetField(const QString& key, const QString& text) {
  const QString k = key.toLower();
  fields_.insert(k, text);
  const auto whole = [&] { return static_cast<qint32>(vb::Val(text)); };
  if (k == QLatin1String("id"))
    ID = whole();
  else if (k == QLatin1String("orderno"))
    OrderNo = whole();
  else if (k == QLatin1String("sizegroupid"))
    SizeGroupID = whole();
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
