// The stock analyses beside the stock balance: the book stock of a stock-taking bill, purchases
// against sales, the stock movement detail, stock by month and the stock structure of a year.
//
// Statements are written in the dialect of the connection (Access on the data file, SQL Server
// on the server) and translated by DataLink; dates go between the dialect's delimiters here, so
// a value inside a condition is never rewritten. Rows are grouped by the goods field list, and
// every step that matches rows of one group with another's matches on the whole group, so one
// group never takes another's figures.
#include <QDate>
#include <QHash>
#include <QRegularExpression>

#include "common/Decimal.h"
#include "common/Vb.h"
#include "grid/clsMtl.h"
#include "grid/mdlGridEx.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "reports/mdlRptAnly.h"

namespace mdlRpt {

namespace {

// A date of the window between the delimiters of the connection's dialect.
QString stockDate(const AnlyRun& run, const QString& date) {
  return run.dbType() == 1 ? SqlStr(date) : QLatin1Char('#') + SqlEsc(date) + QLatin1Char('#');
}

// The columns of a comma list ("CKName,CLCode,Unit ..."), trimmed, empty ones dropped.
QStringList stockColumns(const QString& list) {
  QStringList out;
  for (const QString& c : list.split(QLatin1Char(','))) {
    const QString t = c.trimmed();
    if (!t.isEmpty()) out << t;
  }
  return out;
}

// "a.X=b.X and a.Y=b.Y ..." over the columns: rows of the same group.
QString stockSameGroup(const QStringList& columns) {
  QStringList parts;
  for (const QString& c : columns) parts << QStringLiteral("a.%1=b.%1").arg(c);
  return parts.join(QStringLiteral(" and "));
}

// A number spliced into SQL as a decimal (never an integer, so that "/" divides as decimals).
QString stockDecimalText(double value) {
  QString t = Decimal::NumText(value);
  if (!t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char('e')) && !t.contains(QLatin1Char('E')))
    t += QStringLiteral(".0");
  return t;
}

// The year of the year box, or 0 when it is no year.
int stockYear(const QString& text) {
  bool ok = false;
  const int y = text.trimmed().toInt(&ok);
  return ok && y > 0 && y < 10000 ? y : 0;
}

const QString kStockCountCaption = QStringLiteral("正在进行商品库存统计");
const QString kStockCalcCaption = QStringLiteral("正在进行商品计算分析");
const QString kStockBadYear = QStringLiteral("请输入正确的年份！");

}  // namespace

// ---- Book stock of a stock-taking bill -----------------------------------------------------------

bool AnlyPDCKCJB(const QString& warehouse, const QDate& day, QList<StockCountLine>* lines, QString* message) {
  if (lines) lines->clear();
  RecordsetPtr rs;
  AnlyArgs args;
  args.result = &rs;
  AnlyRun run(args, QStringLiteral("AnlyPDCKCJB"), kStockCountCaption);
  auto fail = [&] {
    if (lines) lines->clear();
    if (message) *message = args.message;
    return false;
  };
  const QString work = run.WorkTable(QStringLiteral("Anly_CKCJB"));
  if (work.isEmpty()) return fail();
  const QString f = QStringLiteral("CKName,CLCode,Unit,CLName,XHType,Color,SizeEx");
  // Movements dated the count's day are not in the book stock: the count is taken at its start.
  // The warehouse is a value of the bill, bound rather than spliced; the text is one both
  // engines take as it is.
  const QString insert =
      QStringLiteral("INSERT INTO %1 (%2,QMAmount,QMSumPrice,QMCusVal1,QMCusVal2,QMCusVal3) SELECT %2, "
                     "Sum(Amount*IOType), Sum(Amount*CostPrice*IOType), Sum(CusVal1*Amount*IOType), "
                     "Sum(CusVal2*Amount*IOType), Sum(CusVal3*Amount*IOType) FROM v_cjkc "
                     "WHERE BillDate < '%3' AND CKName = ? GROUP BY %2")
          .arg(work, f, day.toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
  if (!run.db().ExecuteBound(insert, {warehouse})) {
    run.Fail(QStringLiteral("统计失败：") + run.db().LastError());
    return fail();
  }
  const QString sql = QStringLiteral(
                          "SELECT A.*,C.CostPrice,C.SalePrice, C.GroupName, C.GroupID FROM %1 AS A LEFT JOIN v_Pub_CJB "
                          "AS C ON A.CLCode = C.Code Order By C.GroupID,A.CLCode,A.CLName,A.Unit")
                          .arg(work);
  rs = run.Open(sql);
  if (!rs) return fail();
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    StockCountLine l;
    l.line = std::make_shared<clsMtl>();
    l.line->Serial(true, rs.get());
    l.bookAmount = vb::Val(rs->Value(QStringLiteral("QMAmount")));
    // A new line whose difference is 0 until the user types the count.
    l.line->SetAmount(0);
    l.line->QMAmount = l.bookAmount;
    l.line->PDAmount = l.bookAmount;
    l.line->SetOriginPrice(l.line->CostPrice);
    l.line->SetCJPrice(l.line->OriginPrice());
    l.line->ID = -1;
    l.line->IsSaved = false;
    if (lines) lines->append(l);
  }
  return true;
}

// ---- Purchases against sales ------------------------------------------------------------------------

bool PurchaseSaleStock(AnlyArgs& a) {
  AnlyRun run(a, QStringLiteral("PurchaseSaleStock"), QStringLiteral("正在进行商品购销分析"));
  const QString work = run.WorkTable(QStringLiteral("Anly_CKCJB"));
  const QString sales = work.isEmpty() ? QString() : run.WorkTable(QStringLiteral("Anly_CKCJB"), QStringLiteral("1"));
  if (sales.isEmpty()) return false;
  const QString f = a.goodsFields.trimmed();
  const QString c = JoinCondition(a.condition);
  const QString range = QStringLiteral(" Where BillDate >= %1  And BillDate <= %2 ")
                            .arg(stockDate(run, a.beginDate), stockDate(run, a.endDate));
  const QString same = stockSameGroup(stockColumns(f));

  // Purchases of the period, the first day included.
  const bool ok =
      run.Exec(QStringLiteral("insert into %1 (%2,QCAmount,QCSumPrice,QMAmount,QMSumPrice) SELECT %2, Sum(Amount*IOType) "
                          "AS QCAmount, sum(Amount*CostPrice*IOType) AS QCSumPrice,0,0 From v_cjStock%3%4 GROUP BY %2 ")
               .arg(work, f, range, c)) &&
      run.Exec(QStringLiteral("Update %1 Set BQAmountIn=0, BQAmountOut=0, BQAmount=0,BQSumPriceIn=0,BQSumPriceOut=0,"
                              "BQSumPrice=0  ,BQCusVal1=0,BQCusValIn1=0,BQCusValOut1=0,BQCusVal2=0,BQCusValIn2=0,"
                              "BQCusValOut2=0,BQCusVal3=0,BQCusValIn3=0,BQCusValOut3 =0")
                   .arg(work)) &&
      // Sales of the period, per group, as absolute figures; the money is the sum of the stored
      // line amounts (rounded as the bills rounded them), so it agrees with the bills to the cent.
      run.Exec(QStringLiteral("insert into %1 (%2,QMAmount,QMSumPrice) SELECT %2, Abs(sum(Amount*IOType)) AS QMAmount, "
                              "Abs(sum(SumP*IOType)) AS QMSumPrice From v_cjSale%3%4 GROUP BY %2   ")
                   .arg(sales, f, range, c)) &&
      // A group sold but not bought gets a row of its own with zero purchases.
      run.Exec(QStringLiteral("insert into %1 (%2,QCAmount,QCSumPrice,QCCusVal1,QCCusVal2,QCCusVal3,BQAmountIn,"
                              "BQSumPriceIn,BQAmountOut,BQSumPriceOut,BQCusValIn1,BQCusValIn2,BQCusValIn3,BQCusValOut1,"
                              "BQCusValOut2,BQCusValOut3,BQAmount,BQSumPrice,BQCusVal1,BQCusVal2,BQCusVal3,QMAmount,"
                              "QMSumPrice) select %2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0 from %3 b where not "
                              "exists (select * from %1 a where %4)")
                   .arg(work, f, sales, same)) &&
      run.Exec(run.dbType() == 1
                   ? QStringLiteral("update %1 set QMAmount=b.QMAmount,QMSumPrice=b.QMSumPrice From %1 a ,%2 b where %3")
                         .arg(work, sales, same)
                   : QStringLiteral("update %1 a ,%2 b set a.QMAmount=b.QMAmount,a.QMSumPrice=b.QMSumPrice where %3")
                         .arg(work, sales, same)) &&
      run.Exec(QStringLiteral("Update %1 Set BQAmount=QMAmount-QCAmount,BQSumPrice=QMSumPrice-QCSumPrice").arg(work)) &&
      run.Exec(QStringLiteral("Update %1 Set BQCusVal2 =1.0*BQSumPrice/QMSumPrice ,BQCusVal1= 1.0*QMAmount/QCAmount  "
                              "Where QCAmount<>0 And QMSumPrice<>0 ")
                   .arg(work));
  if (!ok) return false;
  if (!run.Finish(QStringLiteral("Select * From %1 Order By %2").arg(work, f), false, a.showZJ != 0)) return false;
  // The ratios of the goods do not add up: the total row leaves them blank.
  FlexGrid* g = a.grid;
  if (a.showZJ != 0 && g && g->Rows() > g->FixedRows())
    for (const char* key : {"BQCusVal1", "BQCusVal2"})
      if (const int c = g->ColIndex(QLatin1String(key)); c >= 0) g->SetTextMatrix(g->Rows() - 1, c, QString());
  return true;
}

// ---- Stock movement detail -------------------------------------------------------------------------

// The optional detail columns that the view and the work table both have and the column list
// does not name yet, each as ",Name" in the view's order and spelling.
QString GetCJMXFieldList(const QString& columnList, Recordset* work, Recordset* view) {
  static const QStringList optional = {
      QStringLiteral("empman"),      QStringLiteral("custom1"),      QStringLiteral("custom2"),
      QStringLiteral("custom3"),     QStringLiteral("ysfy"),         QStringLiteral("originprice"),
      QStringLiteral("pihao"),       QStringLiteral("pinpai"),       QStringLiteral("fcode"),
      QStringLiteral("poscode"),     QStringLiteral("custext4"),     QStringLiteral("custext5"),
      QStringLiteral("memos"),       QStringLiteral("remark"),       QStringLiteral("indepartment"),
      QStringLiteral("outdepartment")};
  if (!work || !view) return {};
  const QString lowerList = columnList.toLower();
  QString out;
  for (int i = 0; i < view->FieldCount(); ++i) {
    const QString name = view->Fields(i)->Name();
    const QString lower = name.toLower();
    if (optional.contains(lower) && !lowerList.contains(lower) && work->HasField(name)) out += QLatin1Char(',') + name;
  }
  return out;
}

bool AnlyCJBMX(AnlyArgs& a) {
  a.pagedQuery.clear();
  AnlyRun run(a, QStringLiteral("AnlyCJBMX"), QStringLiteral("正在进行商品库存明细统计"));
  const bool byWarehouse = a.gridType == 405;
  const QString first = run.WorkTable(QStringLiteral("Anly_CJMX"), QStringLiteral("1"));
  const QString second = first.isEmpty() ? QString() : run.WorkTable(QStringLiteral("Anly_CJMX"), QStringLiteral("2"));
  if (second.isEmpty()) return false;
  const QString prefix = byWarehouse ? QStringLiteral("CKName,") : QString();
  const QString f = a.goodsFields;
  // Values in the condition are lower-cased with it; text compares without case on both engines.
  const QString cond = a.condition.trimmed().toLower();
  const bool leadingAnd = cond.left(3) == QLatin1String("and");
  // The condition picks movements, so it limits the inserts, all of them; it stands before the
  // date range, where "1=1" carries its leading "and". It is not put on the work table again:
  // the opening and closing lines carry no warehouse (unless separated by warehouse), partner
  // or bill, and would drop out.
  const QString clause = cond.isEmpty() ? QString()
                                        : QStringLiteral("1=1 ") + (leadingAnd ? cond : QStringLiteral("and ") + cond) +
                                              QStringLiteral(" And ");
  const QString head =
      QStringLiteral("(%1 %2,Amount,Sump,SumHK,SumPrice,CusVal1,CusVal2,CusVal3,OrderCaption,BillDate) ").arg(prefix, f);
  const QString sums = QStringLiteral(
      ", sum(Amount*IOType) AS SumAmount, sum(Amount*CostPrice*IOType) AS SumCost,sum(Amount*OriginPrice*IOType) AS "
      "SumHK, sum(SumP*IOType) AS SumPrice,Sum(Amount*CusVal1*IOType) As SumCusVal1,Sum(Amount*CusVal2*IOType) As "
      "SumCusVal2,Sum(Amount*CusVal3*IOType) As SumCusVal3,");
  const QString begin = stockDate(run, a.beginDate);
  const QString end = stockDate(run, a.endDate);

  bool ok = run.Exec(QStringLiteral("Insert into %1%2SELECT %3 %4%5'期初',%6  From v_cjkc Where %7  BillDate < %6  "
                                    "GROUP BY %3 %4 ")
                         .arg(first, head, prefix, f, sums, begin, clause)) &&
            run.Exec(QStringLiteral("Insert into %1%2SELECT %3 %4%5'期末',%6  From v_cjkc Where %7 BillDate <= %6  "
                                    "GROUP BY %3%4 ")
                         .arg(second, head, prefix, f, sums, end, clause));
  // A group that has stock at the end but none before the period opens with zeros; the match
  // is on the whole group, the warehouse included when separated by warehouse.
  const QString same = stockSameGroup(stockColumns(prefix + f));
  ok = ok &&
       run.Exec(QStringLiteral("insert into %1%2 select %3 %4,0,0,0,0,0,0,0,'期初',%5  from %6 b  where not exists "
                               "(select * from %1 a where %7)")
                    .arg(first, head, prefix, f, begin, second, same)) &&
       run.Exec(QStringLiteral("insert into %1%2 select %3 %4,Amount,Sump,SumHK,SumPrice,CusVal1,CusVal2,CusVal3,"
                               "OrderCaption,BillDate  from %5 b ")
                    .arg(first, head, prefix, f, second));
  if (!ok) return false;

  RecordsetPtr view = run.Open(QStringLiteral("Select * From v_cjkc Where 1=-1"));
  RecordsetPtr work = view ? run.Open(QStringLiteral("Select * From %1 Where 1=-1").arg(first)) : nullptr;
  if (!work) return false;
  if (a.result) *a.result = work;
  QString list = f;
  if (!list.contains(QLatin1String("Color"))) list += QStringLiteral(",Color,SizeEx");
  list = (list + GetCJMXFieldList(list, work.get(), view.get())).trimmed();
  if (!list.isEmpty() && !list.endsWith(QLatin1Char(','))) list += QLatin1Char(',');
  // The partner is the customer or the vendor, the other one empty. On the data file "+" adds
  // two texts as numbers; Access's "&" joins them (a Null as empty text).
  const QString corpName = run.dbType() == 1 ? QStringLiteral("Customer+Vender") : QStringLiteral("Customer & Vender");

  ok = run.Exec(QStringLiteral(" Insert   into   %1   (Customer,Vender,CorpName, BillCode,OrderType,OrderCaption,BillDate,"
                               "CKName, %2 BarCode,Amount,CusVal1,CusVal2,CusVal3,CusText1,CusText2,CusText3,CostPrice,"
                               "Price,CJPrice,SumP,SumPrice,SumHK)  Select  Customer,Vender,%6 As CorpName, "
                               "BillCode,OrderType,OrderCaption,BillDate,CKName, %2 BarCode,Amount*IOType,CusVal1*IOType,"
                               "CusVal2*IOType,CusVal3*IOType,CusText1,CusText2,CusText3,CostPrice,Price,CJPrice,"
                               "Amount*CostPrice ,SumP,Amount*OriginPrice From   v_cjkc   Where %3  BillDate >= %4 And   "
                               "BillDate <= %5 ")
                    .arg(first, list, clause, begin, end, corpName));
  // An item code with exactly two rows has its opening and closing line only.
  if (ok && a.showZero == 1)
    ok = run.Exec(QStringLiteral("Delete From   %1 Where CLCode In (Select CLCode From %1 Group By CLCode Having "
                                 "Count(*)=2)")
                      .arg(first));
  if (!ok) return false;

  const QString query = QStringLiteral("Select * From %1   ").arg(first);
  QString order = prefix.trimmed() + QStringLiteral("CLCode,Unit,");
  if (a.showSizeColor > 0) order += QStringLiteral("Color,SizeEx,");
  if (a.showPiHao > 0) order += QStringLiteral("PiHao,");
  order += QStringLiteral("BillDate,OrderType");
  a.pagedQuery = query + QStringLiteral(" Order By ") + order;
  return true;
}

// ---- Stock by month and the stock structure of a year ----------------------------------------------

bool AnlyCKKCByMonth(AnlyArgs& a) {
  AnlyRun run(a, QStringLiteral("AnlyCKKCByMonth"), kStockCalcCaption);
  FlexGrid* grid = a.grid;
  if (grid) grid->SetRows(grid->FixedRows());
  const int year = stockYear(a.year);
  if (!year) {
    run.Fail(kStockBadYear);
    return false;
  }
  const QString f = a.goodsFields.trimmed();
  const QStringList columns = stockColumns(f);
  auto monthSql = [&](int m) {
    return QStringLiteral("SELECT %1, sum(Amount*IOType) AS SumAmount, sum(SumP*IOType) AS SumPrice  From v_cjkc where "
                          "Month(BillDate) <= %2 And Year(BillDate)= %3 GROUP BY %1 Order By %1")
        .arg(f)
        .arg(m)
        .arg(year);
  };
  // One grid row per group of the field list, in the order the groups first appear.
  QHash<QString, int> rowOf;
  for (int m = 1; m <= 12; ++m) {
    RecordsetPtr rs = run.Open(monthSql(m));
    if (!rs) return false;
    if (!grid) continue;
    const int amountCol = grid->ColIndex(QStringLiteral("Amount%1").arg(m));
    const int sumCol = grid->ColIndex(QStringLiteral("Sum%1").arg(m));
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
      QStringList keyParts;
      for (const QString& c : columns) keyParts << vb::CStr(rs->Value(c));
      const QString key = keyParts.join(QChar(0x1f));
      int row = rowOf.value(key, -1);
      if (row < 0) {
        row = grid->Rows();
        grid->SetRows(row + 1);
        rowOf.insert(key, row);
        for (const QString& c : columns)
          if (const int col = grid->ColIndex(c); col >= 0) grid->SetTextMatrix(row, col, vb::CStr(rs->Value(c)));
        grid->SetRowData(row, 0);
      }
      if (amountCol >= 0) grid->SetTextMatrix(row, amountCol, Decimal::NumText(vb::Val(rs->Value(QStringLiteral("SumAmount")))));
      if (sumCol >= 0) grid->SetTextMatrix(row, sumCol, Decimal::NumText(vb::Val(rs->Value(QStringLiteral("SumPrice")))));
    }
  }
  RecordsetPtr last = run.Open(monthSql(12));
  if (!last) return false;
  if (a.result) *a.result = last;
  if (grid) mdlGridEx::AddGridTotalRowByRs(grid, last.get(), false);
  return true;
}

bool AnlyCKKCJG(AnlyArgs& a) {
  AnlyRun run(a, QStringLiteral("AnlyCKKCJG"), kStockCalcCaption);
  const int year = stockYear(a.year);
  if (!year) {
    run.Fail(kStockBadYear);
    return false;
  }
  const QString f = a.goodsFields.trimmed();
  // Shares are of the chosen year, so that they add up to 100.
  RecordsetPtr totals = run.Open(QStringLiteral("Select Sum(Amount*IOType) As TotalAmount,Sum(SumP*IOType) As "
                                                "TotalPrice From v_cjkc Where Year(BillDate) = %1")
                                     .arg(year));
  if (!totals) return false;
  double totalAmount = 0, totalPrice = 0;
  if (totals->RecordCount() > 0) {
    totalAmount = vb::Val(totals->Value(QStringLiteral("TotalAmount")));
    totalPrice = vb::Val(totals->Value(QStringLiteral("TotalPrice")));
  }
  if (totalAmount == 0) totalAmount = 1;
  if (totalPrice == 0) totalPrice = 1;
  const QString sql =
      QStringLiteral("SELECT %1, Sum(Amount*IOType) AS SumAmount,100* Sum(Amount*IOType) /%2  AS PerAmount,"
                     "Sum(SumCess*IOType) As SumCessP, Sum(SumP*IOType) AS SumPrice,100* Sum(SumP*IOType)/%3  As PerPrice"
                     " From v_cjkc Where Year(BillDate) = %4 GROUP BY %1 Order By %1")
          .arg(f, stockDecimalText(totalAmount), stockDecimalText(totalPrice))
          .arg(year);
  return run.Finish(sql, false, true);
}

}  // namespace mdlRpt
