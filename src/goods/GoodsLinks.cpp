#include "goods/GoodsLinks.h"

#include "approval/dlgInputExPagesLinks.h"
#include "goods/mdlMtl.h"

namespace mdlMtl {

void RegisterGoodsLookups() {
  PageLinks().GetMtlFromDBByCode = [](const QString& value, qint32 priceKind, const QString& customer,
                                      const QString& column) -> clsMtlPtr {
    clsMtlPtr line = GetMtlFromDBByCode(value, priceKind, customer, column);
    return line->Code.isEmpty() ? nullptr : line;
  };
}

}  // namespace mdlMtl
