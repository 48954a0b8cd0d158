// Money-type summary, service due dates and the analyses that have nothing to compute.
#include "reports/mdlRptAnly.h"

#include <QVariantList>

#include "common/Vb.h"
#include "lists/mdlDateRange.h"
#include "lists/mdlDict.h"
#include "platform/db/DataLink.h"
#include "reports/mdlAnlySql.h"

namespace mdlRpt {

namespace {

// The factor and the base currency of a currency from the conversion list; a currency without
// an entry is its own base with factor 1.
double MoneyFactor(const QString& moneyType, QString* base) {
  if (const clsUnit* u = mdlSystem::MoneyTranDict().Find(moneyType + QStringLiteral("K"))) {
    *base = u->BaseUnit;
    return u->dXS;
  }
  *base = moneyType;
  return 1;
}

// A column of the entry's rows; one the statement does not give reads as empty.
QVariant MoneyInput(const Recordset& rs, const QString& column) {
  return rs.HasField(column) ? rs.Value(column) : QVariant();
}

// The grid types bound to analyses without anything to compute: they run and leave the
// result, the grid and the data as they are.
bool AnlyNoOp(AnlyArgs& a) {
  a.message.clear();
  return true;
}

bool MoneyTypeVendors(AnlyArgs& a) {
  a.direction = 1;
  return MoneyTypeSummary(a);
}

bool MoneyTypeCustomers(AnlyArgs& a) {
  a.direction = -1;
  return MoneyTypeSummary(a);
}

}  // namespace

bool MoneyTypeSummary(AnlyArgs& a) {
  const QString partner = a.direction == 1 ? QStringLiteral("Vender") : QStringLiteral("Customer");
  AnlyRun run(a, QStringLiteral("MoneyTypeSummary"), QString());
  const QString work = run.WorkTable(QStringLiteral("Anly_IO_MoneyType"));
  if (run.failed()) return run.Finish(QString(), false, false);
  if (a.entrySql.trimmed().isEmpty()) {
    run.Fail(QStringLiteral("该统计项目没有统计语句"));
    return run.Finish(QString(), false, false);
  }
  RecordsetPtr input = run.Open(a.entrySql);
  if (!input) return run.Finish(QString(), false, false);

  // Every row of the entry in the base currency of its own currency; names and currencies are
  // bound, never spliced.
  const QString insert = QStringLiteral("INSERT INTO %1 (CorpCode, %2, SumAmount, SumHK, SumCessP, SumPrice, MoneyType) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?)")
                             .arg(work, partner);
  const QStringList sums = {QStringLiteral("SumAmount"), QStringLiteral("SumHK"), QStringLiteral("SumCessP"),
                            QStringLiteral("SumPrice")};
  for (input->MoveFirst(); !input->Eof(); input->MoveNext()) {
    QString base;
    const double factor = MoneyFactor(vb::CStr(MoneyInput(*input, QStringLiteral("MoneyType"))), &base);
    QVariantList row;
    for (const QString& textColumn : {QStringLiteral("CorpCode"), partner}) {
      const QVariant v = MoneyInput(*input, textColumn);
      row << (v.isNull() ? QVariant() : QVariant(vb::CStr(v)));
    }
    for (const QString& s : sums) row << vb::Val(MoneyInput(*input, s)) * factor;
    row << base;
    if (!run.db().ExecuteBound(insert, row)) {
      run.Fail(QStringLiteral("统计失败：") + run.db().LastError());
      return run.Finish(QString(), false, false);
    }
  }

  const QString keys = QStringLiteral("CorpCode, MoneyType, ") + partner;
  return run.Finish(QStringLiteral("Select ") + keys +
                        QStringLiteral(",Sum(SumAmount) As SumAmountEx,Sum(SumHK) As SumHKEx,"
                                       " Sum(SumCessP) As SumCessPEx,Sum(SumPrice) As SumPriceEx From ") +
                        work + QStringLiteral(" Group By ") + keys + QStringLiteral(" Order By ") + keys,
                    false, true);
}

bool AnlyCrmWX(AnlyArgs& a) {
  // The service date and interval columns of the kind of service the grid type checks.
  const bool second = a.gridType == 2074;
  const QString d = second ? QStringLiteral("BYDate2") : QStringLiteral("BYDate1");
  const QString p = second ? QStringLiteral("BYPeriod2") : QStringLiteral("BYPeriod1");
  AnlyRun run(a, QStringLiteral("AnlyCrmWX"), QStringLiteral("正在计算"));
  if (run.failed()) return run.Finish(QString(), false, false);

  // Due by the end of the last reminder day; every overdue item is due as well.
  const QDate today = a.today.isValid() ? a.today : mdlSystem::DateRangeNow().date();
  const QString limit = mdlAnlySql::DateOnlyText(today.addDays(a.tipDays)) + QStringLiteral(" 23:59:59");

  // An item never serviced (or with a date before it was installed) counts from its
  // installation: the date is set for good.
  run.Exec(QStringLiteral("Update Crm_SaleSvc Set ") + d + QStringLiteral(" = AZDate Where ") + d +
           QStringLiteral("<AZDate Or ") + d + QStringLiteral(" Is Null"));

  QString sql;
  if (run.dbType() == 1)
    sql = QStringLiteral("select *,dateadd(Month,") + p + QLatin1Char(',') + d +
          QStringLiteral(") As DQDate from v_Crm_SaleSvc  Where dateadd(Month,") + p + QLatin1Char(',') + d +
          QStringLiteral(")  <= '") + limit + QStringLiteral("'");
  else
    // The day alone, as the server's date reads: the stand-alone file keeps dates as text.
    sql = QStringLiteral("select *,date(dateadd('m',") + p + QLatin1Char(',') + d +
          QStringLiteral(")) As DQDate from v_Crm_SaleSvc  Where dateadd('m',") + p + QLatin1Char(',') + d +
          QStringLiteral(")  <= #") + limit + QStringLiteral("#");
  // Nothing due empties the grid: the items of an earlier run are no longer the answer.
  return run.Finish(sql + QStringLiteral(" Order By DQDate, ID"), false, true);
}

AnlyProc MoneyAnalysisFor(qint32 gridType) {
  switch (gridType) {
    case 210: return MoneyTypeVendors;
    case 313: return MoneyTypeCustomers;
    case 2073: case 2074: return AnlyCrmWX;
    case 5026: case 5029: case 5035: case 5074: return AnlyNoOp;
    default: return nullptr;
  }
}

}  // namespace mdlRpt
