/*
 * Builds SQL fragments that match bills to a partner by code, and by name only where the bill has
 * no code.
 */
#include "system/PartnerBills.h"

#include "platform/db/SqlQuote.h"

namespace mdlPartner {

QString BillsOf(const QString& nameColumn, const QString& code, const QString& name, const QString& prefix) {
  const QString codeColumn = prefix + QStringLiteral("CustomerCode");
  const QString uncoded = QStringLiteral("((") + codeColumn + QStringLiteral(" Is Null Or ") + codeColumn +
                          QStringLiteral("='') And ") + prefix + nameColumn + QLatin1Char('=') + SqlStr(name) +
                          QLatin1Char(')');
  if (code.isEmpty()) return uncoded;
  // The outer parentheses keep the Or together when the caller adds further And conditions.
  return QStringLiteral("(") + codeColumn + QLatin1Char('=') + SqlStr(code) + QStringLiteral(" Or ") + uncoded +
         QLatin1Char(')');
}

QString PresentName(const QString& partnerTable, const QString& nameColumn, const QString& prefix) {
  const QString code = prefix + QStringLiteral("CustomerCode");
  // MIN keeps the subquery to one value when several partners share a code; with no match the
  // bill's own name is used.
  return QStringLiteral("COALESCE((SELECT MIN(P.Name) FROM ") + partnerTable + QStringLiteral(" P WHERE P.Code = ") +
         code + QStringLiteral(" AND ") + code + QStringLiteral(" <> ''), ") + prefix + nameColumn + QStringLiteral(", '')");
}

}  // namespace mdlPartner
