#include "rights/clsPerm.h"

#include "common/ErrorTrap.h"

QString clsPerm::key() const {
  return QString::number(UserID) + QLatin1Char('K') + QString::number(MsgID);
}

bool clsPerm::IsValidOper(int lOper) const {
  // VB's Mid with a start below 1 is an invalid procedure call; the caller's trap sees it.
  if (lOper < 1)
    RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"),
               QStringLiteral("clsPerm"));
  if (lOper > PermString.size()) return false;
  return PermString.at(lOper - 1) == QLatin1Char('A');
}

bool clsPerm::IsValidRpt(int rptId) const {
  return PermString.contains(QLatin1Char('|') + QString::number(rptId) + QLatin1Char('|'));
}

bool clsPerm::IsValidOperByKey(const QString& strOper) const {
  // The last character read as a number; a non-digit reads as 0, which is an invalid position.
  const QChar last = strOper.isEmpty() ? QChar() : strOper.at(strOper.size() - 1);
  const int oper = last.isDigit() ? last.digitValue() : 0;
  return IsValidOper(oper);
}
