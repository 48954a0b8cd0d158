#include "approval/mdlAuthCheck.h"

#include <QtMath>

#include "approval/mdlAuthAfter.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ModalSeam.h"
#include "input/mdlInputFields.h"
#include "system/SysGlobals.h"

namespace mdlDoc {

namespace {

const QString kAuthCheckCr = QStringLiteral("\r");

// A column the record lacks reads as empty, a number from it as 0.
using mdlInputFields::ColText;
using mdlInputFields::ColVal;

// An asset record: quantity times price should give the amount, within a thousandth of it.
// The user confirms every submission of such a record and may submit it anyway.
bool AuthCheckAssetFigures(Recordset* rs) {
  const double amount = ColVal(rs, QStringLiteral("Amount"));
  const double price = ColVal(rs, QStringLiteral("Price"));
  const double sum = ColVal(rs, QStringLiteral("SumP"));
  QString msg;
  // The tolerance is a share of the amount's size, so a credit (negative amount) gets the same.
  if (qAbs(sum - amount * price) > qAbs(sum) * 0.001) msg = QStringLiteral("数量 * 单价 <> 金额 ,相差太大");
  msg += QStringLiteral("请确认提交审核部门是否正确，数量 单价 金额 是否吻合，单击确定继续提交！");
  return MsgBox(msg, vbOKCancel | vbQuestion) != vbCancel;
}

// A registration into stock: one asset detail row for every registered unit.
bool AuthCheckStockRegister(Recordset* rs) {
  double details = 0;
  if (gSys.DB) ResumeNext([&] {
    RecordsetPtr count = gSys.DB->OpenRs(QStringLiteral("Select Count(*) From Equip_MX Where ObjID=") +
                                         QString::number(static_cast<qint64>(ColVal(rs, QStringLiteral("ID")))));
    if (count && !count->Eof()) details = vb::Val(vb::CStr(count->Value(0)));
  });
  if (details == ColVal(rs, QStringLiteral("AmountDJ"))) return true;
  MsgBox(QStringLiteral("登记入库数量跟资产明细数量不一致，请检查确保生产的资产明细数量跟登记数量一致！"), vbExclamation);
  return false;
}

// An issue from stock: a quantity, a receiving warehouse, and for a transfer another warehouse
// than the issuing one. Every failed test is named in the one box.
bool AuthCheckStockIssue(Recordset* rs) {
  const QString completeThem = QStringLiteral("不能提交审核，请完善这些字段信息，再重新提交审批！");
  const QString inCK = ColText(rs, QStringLiteral("InCK"));
  QString msg;
  // The message asks for a quantity above 0, and that is the limit applied.
  if (ColVal(rs, QStringLiteral("AmountEx")) <= 0)
    msg += QStringLiteral("出库数量必须大于0！ ") + kAuthCheckCr + completeThem;
  if (inCK.isEmpty()) msg += QStringLiteral("做出库时候，转入仓库等字段不能为空！ ") + kAuthCheckCr + completeThem;
  if (ColText(rs, QStringLiteral("LYType")) == QStringLiteral("调拨出库") &&
      inCK == ColText(rs, QStringLiteral("OutCK")))
    msg += QStringLiteral("转入仓库不能跟转出仓库是同一个仓库，请重新选择转入仓库！");
  if (msg.isEmpty()) return true;
  MsgBox(msg, vbExclamation);
  return false;
}

const QString kAuthCheckFinalTail = QStringLiteral("等字段不能为空，不能通过终审，请完善这些字段信息，再重新审批通过！");

// An asset record before its final approval: every data field of its entry layout filled.
bool AuthCheckAssetFields(qint32 dbid, Recordset* rs) {
  QString msg = QStringLiteral("资产编码[") + ColText(rs, QStringLiteral("Code")) + QStringLiteral("]名称[") +
                ColText(rs, QStringLiteral("Name")) + QStringLiteral("]  ");
  bool valid = true;
  if (gDbSys) ResumeNext([&] {
    RecordsetPtr fields = gDbSys->OpenRs(QStringLiteral("Select * From DBTblField Where ObjID=") + QString::number(dbid));
    if (!fields) return;
    for (; !fields->Eof(); fields->MoveNext()) {
      if (vb::CStr(fields->Value(QStringLiteral("Field"))) == QStringLiteral("@备注说明行")) continue;
      const QString code = vb::CStr(fields->Value(QStringLiteral("Code")));
      const QString key = code.toLower();
      if (key == QLatin1String("equiptype1") || key == QLatin1String("equiptype2") ||
          key == QLatin1String("remark2") || key == QLatin1String("emcust1"))
        continue;
      if (!ColText(rs, code).isEmpty()) continue;
      msg += kAuthCheckCr + vb::CStr(fields->Value(QStringLiteral("Title"))) + QStringLiteral(",");
      valid = false;
    }
  });
  if (valid) return true;
  MsgBox(msg + kAuthCheckCr + kAuthCheckFinalTail, vbExclamation);
  return false;
}

}  // namespace

bool IsValidSubmitData(qint32 dbid, Recordset* rs) {
  switch (dbid) {
    case AuthDocType::AssetRecord: return AuthCheckAssetFigures(rs);
    case AuthDocType::AssetRegistration: return AuthCheckStockRegister(rs);
    case AuthDocType::AssetIssue: return AuthCheckStockIssue(rs);
    default: return true;
  }
}

bool IsValidAuthFields(qint32 dbid, Recordset* rs) {
  switch (dbid) {
    case AuthDocType::AssetRecord:
    case AuthDocType::AssetAttachments: return AuthCheckAssetFields(dbid, rs);
    case AuthDocType::AssetIssue:
      if (!ColText(rs, QStringLiteral("InCK")).isEmpty()) return true;
      MsgBox(QStringLiteral("转入仓库") + kAuthCheckCr + kAuthCheckFinalTail, vbExclamation);
      return false;
    default: return true;
  }
}

}  // namespace mdlDoc
