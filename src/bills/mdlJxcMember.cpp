// Member totals on request, through the member rule.
#include "bills/mdlJxcMember.h"

#include <QString>

#include "bills/mdlJxcOrder.h"
#include "exchange/mdlImpLinks.h"
#include "grid/MtlNotifier.h"
#include "input/dlgInputExServices.h"
#include "rules/mdlAfterSave.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"

namespace mdlJxc {

bool UpdateMemTotal(const QString& sTable, qint32 lMemberID, const MemberNotify& notify) {
  const QString table = sTable.toLower();
  bool ok = true;
  if (table == QLatin1String("mem_pay") || table == QLatin1String("jxc_iock") || table == QLatin1String("hotel_sfb")) {
    QString why;
    // A missing data file is treated like a failed rule: ok and why are set, and the block below
    // reports both cases.
    if (!gSys.DB) {
      why = QStringLiteral("没有打开数据文件");
      ok = false;
    } else {
      AfterSaveArgs args;
      args.table = sTable;
      args.objID = lMemberID;
      ok = mdlAfterSave::RunScoped(*gSys.DB, args, &mdlAfterSave::Rule_Member, &why);
    }
    if (!ok)
      ReportRuleFailure(notify ? notify : MemberNotify(mdlMtl::MtlNotify), QStringLiteral("UpdateMemTotal"),
                        QStringLiteral("cOrder"), why,
                        QStringLiteral("会员[") + QString::number(lMemberID) +
                            QStringLiteral("]的余额、积分和消费合计没有更新：") + why);
  }
  // Stands outside the table test, so the display is also switched off for other tables and after
  // a failure.
  frmMain::SetProgressOff();
  return ok;
}

void InstallMemberTotals() {
  // The fixed table name passes the test in UpdateMemTotal, so the rule runs for each member ID
  // the hook receives; failures go to mdlMtl::MtlNotify, as no notifier is given.
  mdlImp::SetMemberTotalsHook([](qint32 memberID) { return UpdateMemTotal(QStringLiteral("Mem_Pay"), memberID); });
}

}  // namespace mdlJxc
