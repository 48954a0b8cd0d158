// Reference and later-bill checks before a stored bill is changed.
#include "bills/mdlJxcCheck.h"

#include "bills/clsOrder.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"

namespace mdlJxc {

namespace {

const QString kCheckSource = QStringLiteral("mdlJXC");

RecordsetPtr checkOpen(const QString& sql) {
  if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"));
  RecordsetPtr rs = gSys.DB->OpenRs(sql);
  if (!rs) RaiseError(AdoError::Failed, gSys.DB->LastError());
  return rs;
}

// "caption:code" of the first row.
QString checkNamed(Recordset& rs) {
  return vb::CStr(rs.Value(QStringLiteral("OrderCaption"))) + QLatin1Char(':') + vb::CStr(rs.Value(QStringLiteral("Code")));
}

}  // namespace

Stored IsHasYYEx(const clsOrder& cOrder, QString& sMsg) {
  sMsg.clear();
  Stored found = Stored::No;
  CaughtError err;
  const bool ran = TryRun(
      [&] {
        const QString code = SqlStr(cOrder.Code);
        const qint32 kind = cOrder.OrderType();
        if (kind == 31 || kind == 41) {
          // The fee line's source bill, not the header's (which links an advance bill to its order).
          RecordsetPtr rs = checkOpen(
              QStringLiteral("SELECT S.OrderCaption, S.Code FROM JXC_SFB AS S INNER JOIN JXC_SFDetail AS D ON S.Code = "
                             "D.BillCode Where D.RelBillCode=") +
              code + QStringLiteral(" Order By S.ID"));
          if (HasRow(rs.get())) {
            sMsg = checkNamed(*rs);
            found = Stored::Yes;
            return;
          }
        }
        RecordsetPtr rs = checkOpen(QStringLiteral("Select OrderCaption, Code From v_cjio Where RelBillCode=") + code +
                                    QStringLiteral(" Order By ID"));
        if (HasRow(rs.get())) {
          sMsg += checkNamed(*rs);
          found = Stored::Yes;
        }
        if (!sMsg.isEmpty())
          sMsg += QStringLiteral("\r请先删除引用该单据的单据号，然后再试着修改或者删除本单据！");
      },
      &err);
  if (ran) return found;
  LogTrappedError(kCheckSource, QStringLiteral("IsHasYY"), QStringLiteral("cOrder"), err.number, err.description);
  sMsg = QStringLiteral("无法检查该单据是否已被引用：") + err.description;
  return Stored::Failed;
}

bool IsHasYY(const clsOrder& cOrder, QString& sMsg) { return IsHasYYEx(cOrder, sMsg) != Stored::No; }

bool CheckOrderNotReferenced(const clsOrder& cOrder, bool voiding, const OrderNotify& notify) {
  QString sMsg;
  const Stored found = IsHasYYEx(cOrder, sMsg);
  if (found == Stored::No) return true;
  QString text;
  if (found == Stored::Yes)
    text = (voiding ? QStringLiteral("该单据已被引用，无法作废！") : QStringLiteral("该单据已被引用，无法修改或删除！")) +
           QLatin1Char('\r') + sMsg;
  else
    text = (voiding ? QStringLiteral("无法作废：") : QStringLiteral("无法修改或删除：")) + sMsg;
  if (notify) notify(text);
  return false;
}

bool IsHasNextOrder(const clsOrder& cOrder, QString& sMsg) {
  sMsg.clear();
  if (cOrder.InOutType != 1 || cOrder.OrderType() == 1 || gParm.GoodsPriceCalcType <= 0) return false;
  bool found = false;
  ErrorTrap(kCheckSource, QStringLiteral("IsHasNextOrder"), [&] {
    RecordsetPtr rs = checkOpen(QStringLiteral("Select OrderCaption, Code From JXC_IOCK Where ID>") +
                                QString::number(cOrder.ID) + QStringLiteral(" Order By ID"));
    if (!HasRow(rs.get())) return;
    sMsg = checkNamed(*rs) + QStringLiteral("\r采用加权平均价计算方法，后面有相关的出入库单号，将会重新计算成本价！");
    found = true;
  }, QStringLiteral("cOrder"));
  return found;
}

}  // namespace mdlJxc
