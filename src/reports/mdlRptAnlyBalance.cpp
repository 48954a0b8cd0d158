// Stock balance: per goods item (and as chosen per warehouse, colour and size, batch) the
// opening stock before the period, what came in and went out during it, the net movement and
// the closing stock, in quantity, money (the line amounts) and the three custom values.
#include "reports/mdlRptAnly.h"

#include <QStringList>

#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "system/mdlDbUtil.h"

namespace mdlRpt {

namespace {

// A date without a time of day means the whole day: the end of a period runs to its last second.
QString BalanceEndDate(const QString& end) {
  const QString e = end.trimmed();
  return e.size() <= 10 ? e + QStringLiteral(" 23:59:59") : e;
}

QString BalanceBeginDate(const QString& begin) {
  const QString b = begin.trimmed();
  return b.size() <= 10 ? b + QStringLiteral(" 00:00:00") : b;
}

}  // namespace

bool AnlyCKCJB(AnlyArgs& a) {
  const qint32 t = a.gridType;
  const bool byWarehouse = t == 74 || t == 184;
  const bool unitMerge = t == 76 || t == 186;
  const qint32 groupMode = t == 420 ? 1 : t == 423 ? 2 : 0;

  AnlyRun run(a, QStringLiteral("AnlyCKCJB"), QStringLiteral("正在进行商品库存统计"));
  if (run.failed()) return run.Finish(QString(), false, false);
  const QString begin = SqlStr(BalanceBeginDate(a.beginDate));
  const QString end = SqlStr(BalanceEndDate(a.endDate));

  const QString s1 = run.WorkTable(QStringLiteral("Anly_CKCJB"), QStringLiteral("1"));
  if (run.failed()) return run.Finish(QString(), false, false);

  const QString f = (byWarehouse ? QStringLiteral("CKName,") : QString()) + a.goodsFields;
  // Transfers only move stock between warehouses: without the warehouse they count nowhere.
  const QString x = byWarehouse ? QString() : QStringLiteral(" And OrderType<>57");
  const QString c = JoinCondition(a.condition, true);
  const QString view = QStringLiteral("v_cjkc");

  // The three stages of a movement: before the period (the opening), in and out during it.
  // Kind 33 always counts as in, kinds 42 and 52 always as out, with their signs.
  const QString opening = QStringLiteral("BillDate < ") + begin;
  const QString in = QStringLiteral("BillDate >= ") + begin +
                     QStringLiteral(" And ((IOType=1  And OrderType <>42 And OrderType<> 52 ) Or OrderType=33)");
  const QString out = QStringLiteral("BillDate >= ") + begin +
                      QStringLiteral(" And ((IOType=-1 And OrderType<>33) Or OrderType =42 Or OrderType=52)");
  // A stage's sum of a value over the item's movements of that stage: 0 when the item has none
  // there, the sum (Null when every value is Null) when it has some; out sums are turned.
  const auto stageSum = [](const QString& stage, const QString& value, const QString& sign) {
    return QStringLiteral("CASE WHEN Sum(CASE WHEN ") + stage + QStringLiteral(" THEN 1 ELSE 0 END) > 0 THEN ") + sign +
           QStringLiteral("Sum(CASE WHEN ") + stage + QStringLiteral(" THEN ") + value +
           QStringLiteral(" END) ELSE 0 END");
  };
  const QStringList values = {"Amount*IOType", "SumP * IOType", "CusVal1*Amount*IOType", "CusVal2*Amount*IOType",
                              "CusVal3*Amount*IOType"};
  // The work table's columns of the five values: the opening, in, out, net movement, closing.
  const QStringList qc = {"QCAmount", "QCSumPrice", "QCCusVal1", "QCCusVal2", "QCCusVal3"};
  const QStringList bqIn = {"BQAmountIn", "BQSumPriceIn", "BQCusValIn1", "BQCusValIn2", "BQCusValIn3"};
  const QStringList bqOut = {"BQAmountOut", "BQSumPriceOut", "BQCusValOut1", "BQCusValOut2", "BQCusValOut3"};
  const QStringList bq = {"BQAmount", "BQSumPrice", "BQCusVal1", "BQCusVal2", "BQCusVal3"};
  const QStringList qm = {"QMAmount", "QMSumPrice", "QMCusVal1", "QMCusVal2", "QMCusVal3"};
  const auto stageColumns = [&](const QString& stage, const QStringList& of, const QString& sign,
                                const QStringList& names) {
    QStringList sums;
    for (int i = 0; i < of.size(); ++i) sums << stageSum(stage, of[i], sign) + QStringLiteral(" AS ") + names[i];
    return sums.join(QStringLiteral(", "));
  };
  const QString movements = QStringLiteral(" From ") + view + QStringLiteral(" Where BillDate <= ") + end +
                            QStringLiteral(" ") + c + x;
  // One pass over the movements up to the end of the period gives every item its opening, in
  // and out; an item comes in when it has a movement in one of the stages.
  QString grouped;
  if (run.dbType() == 1) {
    grouped = QStringLiteral("SELECT ") + f + QStringLiteral(", ") + stageColumns(opening, values, QString(), qc) +
              QStringLiteral(", ") + stageColumns(in, values, QString(), bqIn) + QStringLiteral(", ") +
              stageColumns(out, values, QStringLiteral("-1*"), bqOut) + movements + QStringLiteral(" GROUP BY ") + f +
              QStringLiteral(" Having Sum(CASE WHEN ") + opening + QStringLiteral(" Or (") + in +
              QStringLiteral(") Or (") + out + QStringLiteral(") THEN 1 ELSE 0 END) > 0");
  } else {
    // The data file's engine tests each sum's stage anew on every line: eighteen tests of dates
    // and kinds a line. An inner pass works each line's stage out once (1 the opening, 2 in, 3
    // out; no line is in and out: kind 33 is never out, kinds 42 and 52 never in, any other kind
    // goes by its direction) with its five values, and the sums test the stage's number. The
    // inner pass's "LIMIT -1 OFFSET 0" keeps the engine from folding it into the grouping, which
    // would bring the tests back into every sum.
    QStringList inner;
    for (int i = 0; i < values.size(); ++i) inner << QStringLiteral("AnlyValue%1").arg(i);
    QStringList named;
    for (int i = 0; i < values.size(); ++i) named << values[i] + QStringLiteral(" AS ") + inner[i];
    const QString stage = QStringLiteral("CASE WHEN ") + opening + QStringLiteral(" THEN 1 WHEN ") + in +
                          QStringLiteral(" THEN 2 WHEN ") + out + QStringLiteral(" THEN 3 END AS AnlyStage");
    grouped = QStringLiteral("SELECT ") + f + QStringLiteral(", ") +
              stageColumns(QStringLiteral("AnlyStage=1"), inner, QString(), qc) + QStringLiteral(", ") +
              stageColumns(QStringLiteral("AnlyStage=2"), inner, QString(), bqIn) + QStringLiteral(", ") +
              stageColumns(QStringLiteral("AnlyStage=3"), inner, QStringLiteral("-1*"), bqOut) +
              QStringLiteral(" From (SELECT ") + f + QStringLiteral(", ") + stage + QStringLiteral(", ") +
              named.join(QStringLiteral(", ")) + movements + QStringLiteral(" LIMIT -1 OFFSET 0) AS m GROUP BY ") + f +
              QStringLiteral(" Having Sum(CASE WHEN AnlyStage Is Not Null THEN 1 ELSE 0 END) > 0");
  }
  // The rows go into the work table with their net movement and closing worked out on the way;
  // the money (the second value) is rounded as the bills keep it, the quantities and custom
  // values stay as they add up.
  constexpr int kMoney = 1;
  const auto money = [&](int i, const QString& expr) { return i == kMoney ? run.Money(expr) : expr; };
  QStringList derived, read;
  for (int i = 0; i < values.size(); ++i) derived << money(i, QStringLiteral("%1-%2").arg(bqIn[i], bqOut[i]));
  for (int i = 0; i < values.size(); ++i)
    derived << money(i, QStringLiteral("%1+(%2-%3)").arg(qc[i], bqIn[i], bqOut[i]));
  for (const QStringList* stage : {&qc, &bqIn, &bqOut})
    for (int i = 0; i < values.size(); ++i) read << money(i, (*stage)[i]);
  const QString stored = f + QLatin1Char(',') + (qc + bqIn + bqOut).join(QLatin1Char(','));
  const auto copy = [&](const QString& from) {
    return QStringLiteral("insert into ") + s1 + QStringLiteral("(") + stored + QLatin1Char(',') +
           (bq + qm).join(QLatin1Char(',')) + QStringLiteral(") SELECT ") + f + QLatin1Char(',') +
           read.join(QLatin1Char(',')) + QLatin1Char(',') + derived.join(QLatin1Char(',')) + QStringLiteral(" From ") +
           from;
  };
  if (run.dbType() == 1) {
    // The server runs a grouped pass in parallel workers when it makes a table of it, never
    // when it inserts it into one: the pass makes a table of its own, copied into the work
    // table.
    const QString pass = s1 + QStringLiteral("_g");
    if (!mdlSystem::DropTempTable(run.db(), pass)) run.Fail(QStringLiteral("统计失败：") + run.db().LastError());
    run.Exec(QStringLiteral("CREATE TEMP TABLE ") + pass + QStringLiteral(" AS ") + grouped);
    run.Exec(copy(pass));
    run.Exec(QStringLiteral("DROP TABLE ") + pass);
  } else {
    run.Exec(copy(QStringLiteral("(") + grouped + QStringLiteral(") AS g")));
  }
  if (a.qmShowZero == 1) run.Exec(QStringLiteral("Delete From ") + s1 + QStringLiteral(" Where QMAmount=0"));

  // The sums of the merged and grouped results.
  const auto moneySum = [&](const QString& column) {
    return run.Money(QStringLiteral("Sum(") + column + QLatin1Char(')')) + QStringLiteral(" As Sum") + column;
  };
  const QString sums =
      QStringLiteral(",Sum(BQAmount) As SumBQAmount,") + moneySum(QStringLiteral("BQSumPrice")) +
      QStringLiteral(" ,Sum(BQAmountIn) As SumBQAmountIn,") + moneySum(QStringLiteral("BQSumPriceIn")) +
      QStringLiteral(" ,Sum(BQAmountOut) As SumBQAmountOut,") + moneySum(QStringLiteral("BQSumPriceOut")) +
      QStringLiteral(" ,Sum(QMAmount) As SumQMAmount,") + moneySum(QStringLiteral("QMSumPrice")) + QLatin1Char(' ') +
      QStringLiteral(",Sum(QCCusVal1) As SumQCCusVal1,Sum(BQCusVal1) As SumBQCusVal1 ") +
      QStringLiteral(",Sum(BQCusValIn1) As SumBQCusValIn1,Sum(BQCusValOut1) As SumBQCusValOut1 ") +
      QStringLiteral(",Sum(QMCusVal1) As SumQMCusVal1 ");
  QString result;
  if (unitMerge) {
    MergeUnits(run, s1, f, {"QCAmount", "BQAmount", "BQAmountIn", "BQAmountOut", "QMAmount"},
               {"QCSumPrice", "BQSumPrice", "BQSumPriceIn", "BQSumPriceOut", "QMSumPrice", "QCCusVal1", "BQCusVal1",
                "BQCusValIn1", "BQCusValOut1", "QMCusVal1"});
    result = QStringLiteral("Select ") + f + QStringLiteral(",Sum(QCAmount) As SumQCAmount,") + moneySum(QStringLiteral("QCSumPrice")) +
             sums + QStringLiteral(" From ") + s1 + QStringLiteral("  Group By  ") + f + QStringLiteral(" Order By ") + f;
  } else if (groupMode == 1) {
    result = QStringLiteral("SELECT A.*,C.CostPrice,C.SalePrice, C.GroupName, C.GroupID FROM ") + s1 +
             QStringLiteral(" AS A LEFT JOIN v_Pub_CJB AS C ON A.CLCode = C.Code") +
             QStringLiteral(" Order By C.GroupID,A.CLCode,A.CLName,A.Unit");
  } else if (groupMode == 2) {
    result = QStringLiteral("Select C.GroupName, C.GroupID,Sum(QCAmount) As SumQCAmount,") +
             moneySum(QStringLiteral("QCSumPrice")) +
             sums + QStringLiteral(" From ") + s1 + QStringLiteral(" AS A LEFT JOIN v_Pub_CJB AS C ON A.CLCode = C.Code") +
             QStringLiteral(" Group By C.GroupName, C.GroupID ") + QStringLiteral(" Order By C.GroupID");
  } else {
    result = QStringLiteral("Select *  From ") + s1 + QStringLiteral("  Order By  ") + f;
  }
  QStringList moneyColumns;
  for (const char* column : {"QCSumPrice", "BQSumPriceIn", "BQSumPriceOut", "BQSumPrice", "QMSumPrice"})
    moneyColumns << QLatin1String(column) << QStringLiteral("Sum") + QLatin1String(column);
  return run.Finish(result, a.showXJ != 0, a.showZJ != 0, moneyColumns);
}

}  // namespace mdlRpt
