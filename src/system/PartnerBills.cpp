#include "system/PartnerBills.h"

#include "platform/db/SqlQuote.h"

namespace mdlPartner {

QString BillsOf(const QString& nameColumn, const QString& code, const QString& name, const QString& prefix) {
  const QString codeColumn = prefix + QStringLiteral("CustomerCode");
  const QString uncoded = QStringLiteral("((") + codeColumn + QStringLiteral(" Is Null Or ") + codeColumn +
                          QStringLiteral("='') And ") + prefix + nameColumn + QLatin1Char('=') + SqlStr(name) +
                          QLatin1Char(')');
  if (code.isEmpty()) return uncoded;
  return QStringLiteral("(") + codeColumn + QLatin1Char('=') + SqlStr(code) + QStringLiteral(" Or ") + uncoded +
         QLatin1Char(')');
}

}  // namespace mdlPartner
