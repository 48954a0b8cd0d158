// Stock balance: per goods item (and as chosen per warehouse, colour and size, batch) the
// opening stock before the period, what came in and went out during it, the net movement and
// the closing stock, in quantity, money (the line amounts) and the three custom values.
#include "reports/mdlRptAnly.h"

#include <QStringList>

#include "platform/db/SqlQuote.h"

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
  const bool sizeColor = a.showSizeColor == 1;
  const bool batch = a.showPiHao == 1;

  AnlyRun run(a, QStringLiteral("AnlyCKCJB"), QStringLiteral("正在进行商品库存统计"));
  if (run.failed()) return run.Finish(QString(), false, false);
  const QString begin = SqlStr(BalanceBeginDate(a.beginDate));
  const QString end = SqlStr(BalanceEndDate(a.endDate));

  // Stage 1 takes the opening rows and becomes the result; 2 and 3 the period's in and out.
  const QString s1 = run.WorkTable(QStringLiteral("Anly_CKCJB"), QStringLiteral("1"));
  const QString s2 = run.WorkTable(QStringLiteral("Anly_CKCJB"), QStringLiteral("2"));
  const QString s3 = run.WorkTable(QStringLiteral("Anly_CKCJB"), QStringLiteral("3"));
  if (run.failed()) return run.Finish(QString(), false, false);

  const QString f = (byWarehouse ? QStringLiteral("CKName,") : QString()) + a.goodsFields;
  // Transfers only move stock between warehouses: without the warehouse they count nowhere.
  const QString x = byWarehouse ? QString() : QStringLiteral(" And OrderType<>57");
  const QString c = JoinCondition(a.condition, true);
  const QString m = QStringLiteral(" Sum (SumP * IOType)");
  const QString view = QStringLiteral("v_cjkc");

  run.Exec(QStringLiteral("insert into ") + s1 + QStringLiteral("(") + f + QStringLiteral(",") +
           QStringLiteral("QCAmount,QCSumPrice,QCCusVal1,QCCusVal2,QCCusVal3) ") + QStringLiteral("SELECT ") + f +
           QStringLiteral(", sum(Amount*IOType) AS QCAmount, ") + m + QStringLiteral(" AS QCSumPrice") +
           QStringLiteral(",Sum(CusVal1*Amount*IOType) AS QCCusVal1, Sum(CusVal2*Amount*IOType) AS QCCusVal2, "
                          "Sum(CusVal3*Amount*IOType) AS QCCusVal3") +
           QStringLiteral(" From ") + view + QStringLiteral(" Where BillDate < ") + begin + QStringLiteral(" ") + c + x +
           QStringLiteral(" GROUP BY ") + f + QStringLiteral(" "));

  const QString period = QStringLiteral(" From ") + view + QStringLiteral(" Where BillDate >= ") + begin +
                         QStringLiteral("  And BillDate <= ") + end + QStringLiteral(" ");
  run.Exec(QStringLiteral("insert into ") + s2 + QStringLiteral("(") + f + QStringLiteral(",") +
           QStringLiteral("BQAmountIn,BQSumPriceIn,BQCusValIn1,BQCusValIn2,BQCusValIn3) ") + QStringLiteral("SELECT ") + f +
           QStringLiteral(", sum(Amount*IOType) AS BQAmount, ") + m + QStringLiteral(" AS BQSumPrice") +
           QStringLiteral(",Sum(CusVal1*Amount*IOType) AS BQCusVal1, Sum(CusVal2*Amount*IOType) AS BQCusVal2, "
                          "Sum(CusVal3*Amount*IOType) AS BQCusVal3") +
           period + QStringLiteral(" And ((IOType=1  And OrderType <>42 And OrderType<> 52 ) Or OrderType=33)") + c + x +
           QStringLiteral(" GROUP BY ") + f + QStringLiteral("   "));
  run.Exec(QStringLiteral("insert into ") + s3 + QStringLiteral("(") + f + QStringLiteral(",") +
           QStringLiteral("BQAmountOut,BQSumPriceOut,BQCusValOut1,BQCusValOut2,BQCusValOut3) ") + QStringLiteral("SELECT ") +
           f + QStringLiteral(", -1*sum(Amount*IOType) AS BQAmount, -1*") + m + QStringLiteral(" AS BQSumPrice") +
           QStringLiteral(",-1*Sum(CusVal1*Amount*IOType) AS BQCusVal1, -1*Sum(CusVal2*Amount*IOType) AS BQCusVal2, "
                          "-1*Sum(CusVal3*Amount*IOType) AS BQCusVal3") +
           period + QStringLiteral(" And ((IOType=-1 And OrderType<>33) Or OrderType =42 Or OrderType=52)") + c + x +
           QStringLiteral(" GROUP BY ") + f + QStringLiteral("   "));

  run.Exec(QStringLiteral("Update ") + s1 +
           QStringLiteral(" Set BQAmountIn=0, BQAmountOut=0, BQAmount=0,BQSumPriceIn=0,BQSumPriceOut=0,BQSumPrice=0 ") +
           QStringLiteral(" ,BQCusVal1=0,BQCusValIn1=0,BQCusValOut1=0,BQCusVal2=0,BQCusValIn2=0,BQCusValOut2=0,"
                          "BQCusVal3=0,BQCusValIn3=0,BQCusValOut3 =0"));

  // The extra keys rows are matched on besides code, unit and model.
  QString keys;
  if (byWarehouse) keys += QStringLiteral(" and a.ckname= b.ckname");
  if (sizeColor) keys += QStringLiteral(" and a.Color= b.Color and a.SizeEx=b.SizeEx");
  if (batch) keys += QStringLiteral(" and a.PiHao=b.PiHao ");
  QString existsKeys;
  if (byWarehouse) existsKeys += QStringLiteral(" and a.ckname=b.ckname ");
  if (sizeColor) existsKeys += QStringLiteral(" and a.Color= b.Color and a.SizeEx=b.SizeEx");
  if (batch) existsKeys += QStringLiteral(" and a.PiHao=b.PiHao ");
  const bool file = run.dbType() == 0;
  // The period's sums of a stage table ("In" or "Out") onto the matching rows of stage 1.
  const auto copyPeriod = [&](const QString& stage, const QString& d) {
    const QStringList cols = {"BQAmount" + d, "BQSumPrice" + d, "BQCusVal" + d + "1", "BQCusVal" + d + "2",
                              "BQCusVal" + d + "3"};
    QStringList sets;
    for (const QString& col : cols) sets << (file ? "a." : "") + col + "=b." + col;
    const QString match = QStringLiteral(" where a.clcode=b.clcode and a.unit=b.unit and a.xhtype=b.xhtype") + keys;
    if (file)
      run.Exec(QStringLiteral("update ") + s1 + QStringLiteral(" a ,") + stage + QStringLiteral(" b set ") +
               sets.join(',') + QStringLiteral("  ") + match.mid(1));
    else
      run.Exec(QStringLiteral("update ") + s1 + QStringLiteral(" set ") + sets.join(',') + QStringLiteral(" From ") + s1 +
               QStringLiteral(" a ,") + stage + QStringLiteral(" b") + match);
  };

  // The items of a period's stage table that the work table lacks come in with that period's
  // figures, the other period and the opening at 0.
  auto addMissing = [&](const QString& stage, const QString& d, const QString& other) {
    auto periodCols = [](const QString& p) {
      return "BQAmount" + p + ",BQSumPrice" + p + ",BQCusVal" + p + "1,BQCusVal" + p + "2,BQCusVal" + p + "3";
    };
    const QString mine = periodCols(d), theirs = periodCols(other);
    run.Exec(QStringLiteral("insert into ") + s1 + QStringLiteral("(") + f + QStringLiteral(",") + mine +
             QStringLiteral(", ") + theirs + QStringLiteral(", QCAmount,QCSumPrice,QCCusVal1,QCCusVal2,QCCusVal3) ") +
             QStringLiteral(" select ") + f + QStringLiteral(",") + mine + QStringLiteral(",  0,0,0,0,0,  0,0,0,0,0 ") +
             QStringLiteral(" from ") + stage + QStringLiteral(" b ") + QStringLiteral(" where not exists (select * from ") +
             s1 + QStringLiteral(" a where a.clcode=b.clcode and a.unit=b.unit and a.xhtype=b.xhtype ") + existsKeys +
             QStringLiteral(" )"));
  };

  copyPeriod(s2, QStringLiteral("In"));
  addMissing(s2, QStringLiteral("In"), QStringLiteral("Out"));
  copyPeriod(s3, QStringLiteral("Out"));
  addMissing(s3, QStringLiteral("Out"), QStringLiteral("In"));

  run.Exec(QStringLiteral("Update ") + s1 +
           QStringLiteral(" Set BQAmount=BQAmountIn-BQAmountOut,BQSumPrice=BQSumPriceIn-BQSumPriceOut ") +
           QStringLiteral(" ,BQCusVal1=BQCusValIn1-BQCusValOut1,BQCusVal2=BQCusValIn2-BQCusValOut2,"
                          "BQCusVal3=BQCusValIn3-BQCusValOut3 "));
  run.Exec(QStringLiteral("Update ") + s1 + QStringLiteral(" Set QMAmount=QCAmount+BQAmount,QMSumPrice=QCSumPrice+BQSumPrice ") +
           QStringLiteral(" ,QMCusVal1=QCCusVal1+BQCusVal1,QMCusVal2=QCCusVal2+BQCusVal2,QMCusVal3=QCCusVal3+BQCusVal3 "));
  if (a.qmShowZero == 1) run.Exec(QStringLiteral("Delete From ") + s1 + QStringLiteral(" Where QMAmount=0"));

  // The sums of the merged and grouped results.
  const QString sums =
      QStringLiteral(",Sum(BQAmount) As SumBQAmount,Sum(BQSumPrice) As SumBQSumPrice ") +
      QStringLiteral(",Sum(BQAmountIn) As SumBQAmountIn,Sum(BQSumPriceIn) As SumBQSumPriceIn ") +
      QStringLiteral(",Sum(BQAmountOut) As SumBQAmountOut,Sum(BQSumPriceOut) As SumBQSumPriceOut ") +
      QStringLiteral(",Sum(QMAmount) As SumQMAmount,Sum(QMSumPrice) As SumQMSumPrice ") +
      QStringLiteral(",Sum(QCCusVal1) As SumQCCusVal1,Sum(BQCusVal1) As SumBQCusVal1 ") +
      QStringLiteral(",Sum(BQCusValIn1) As SumBQCusValIn1,Sum(BQCusValOut1) As SumBQCusValOut1 ") +
      QStringLiteral(",Sum(QMCusVal1) As SumQMCusVal1 ");
  QString result;
  if (unitMerge) {
    MergeUnits(run, s1, f, {"QCAmount", "BQAmount", "BQAmountIn", "BQAmountOut", "QMAmount"},
               {"QCSumPrice", "BQSumPrice", "BQSumPriceIn", "BQSumPriceOut", "QMSumPrice", "QCCusVal1", "BQCusVal1",
                "BQCusValIn1", "BQCusValOut1", "QMCusVal1"});
    result = QStringLiteral("Select ") + f + QStringLiteral(",Sum(QCAmount) As SumQCAmount,Sum(QCSumPrice) As SumQCSumPrice ") +
             sums + QStringLiteral(" From ") + s1 + QStringLiteral("  Group By  ") + f + QStringLiteral(" Order By ") + f;
  } else if (groupMode == 1) {
    result = QStringLiteral("SELECT A.*,C.CostPrice,C.SalePrice, C.GroupName, C.GroupID FROM ") + s1 +
             QStringLiteral(" AS A LEFT JOIN v_Pub_CJB AS C ON A.CLCode = C.Code") +
             QStringLiteral(" Order By C.GroupID,A.CLCode,A.CLName,A.Unit");
  } else if (groupMode == 2) {
    result = QStringLiteral("Select C.GroupName, C.GroupID,Sum(QCAmount) As SumQCAmount,Sum(QCSumPrice) As SumQCSumPrice ") +
             sums + QStringLiteral(" From ") + s1 + QStringLiteral(" AS A LEFT JOIN v_Pub_CJB AS C ON A.CLCode = C.Code") +
             QStringLiteral(" Group By C.GroupName, C.GroupID ") + QStringLiteral(" Order By C.GroupID");
  } else {
    result = QStringLiteral("Select *  From ") + s1 + QStringLiteral("  Order By  ") + f;
  }
  return run.Finish(result, a.showXJ != 0, a.showZJ != 0);
}

}  // namespace mdlRpt
