// Save checks and saving: placeholders until the save section lands, so that the model links.
// They save nothing: ProcSaveOrder answers false (not saved).
#include "bills/OrderModel.h"

namespace mdlJxc {

bool OrderModel::ProcSaveOrder(bool /*bAddNew*/) { return false; }
void OrderModel::ProcOrder(qint32 /*OperType*/, bool /*bCheck*/) {}
void OrderModel::SerailMtl(clsOrder& /*cOrder*/, bool /*bLoad*/) {}
void OrderModel::LoadVoucherLines(clsOrder& /*cOrder*/, FlexGrid* /*grd*/) {}

}  // namespace mdlJxc
