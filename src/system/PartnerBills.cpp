#include "system/PartnerBills.h"

#include "platform/db/SqlQuote.h"

namespace mdlPartner {

QString BillsOf(const QString& nameColumn, const QString& code, const QString& name, const QString& prefix) {
  const QString byName = prefix + nameColumn + QLatin1Char('=') + SqlStr(name);
  if (code.isEmpty()) return byName;
  const QString codeColumn = prefix + QStringLiteral("CustomerCode");
  return QStringLiteral("(") + codeColumn + QLatin1Char('=') + SqlStr(code) + QStringLiteral(" Or ((") + codeColumn +
         QStringLiteral(" Is Null Or ") + codeColumn + QStringLiteral("='') And ") + byName + QStringLiteral("))");
}

}  // namespace mdlPartner
