// Member totals after a venue checkout: the member is found by its code, then the member rule
// that every member payment and member bill runs recomputes the figures.
#include "venue/mdlHotelMember.h"

#include "bills/mdlJxcMember.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "system/SysGlobals.h"

namespace mdlHotel {

bool SaveMemTotal(const QString& sTable, const QString& sMemberCode, const mdlJxc::OrderNotify& notify) {
  const QString proc = QStringLiteral("SaveMemTotal");
  if (!gSys.DB)
    return mdlJxc::ReportRuleFailure(notify, proc, sMemberCode, QStringLiteral("没有打开数据文件"),
                                     QStringLiteral("会员合计没有更新：没有打开数据文件"));
  const QString table = sTable.toLower();
  if (table != QLatin1String("mem_pay") && table != QLatin1String("jxc_iock") && table != QLatin1String("hotel_sfb"))
    return true;
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select ID From Member Where Code=") + SqlStr(sMemberCode) +
                                    QStringLiteral(" Order By ID"));
  if (!rs)
    return mdlJxc::ReportRuleFailure(notify, proc, sMemberCode, gSys.DB->LastError(),
                                     QStringLiteral("会员合计没有更新：") + gSys.DB->LastError());
  if (!HasRow(rs.get())) return true;
  const qint32 id = static_cast<qint32>(vb::Val(vb::CStr(rs->Value(0))));
  return mdlJxc::UpdateMemTotal(sTable, id, notify);
}

}  // namespace mdlHotel
