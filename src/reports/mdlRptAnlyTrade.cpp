// The analyses of money and trade: bank balances, price ranges, receivables and payables,
// purchases and sales by month and against the previous period, sales and gain by month.
//
// Statements are written in the dialect of the connection (the file engine's with #dates#,
// the server's with quoted dates) and run through the frame, which stops at the first failure.
// Names and codes read from the data enter statements only quoted.
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <cmath>

#include "common/Decimal.h"
#include "common/Vb.h"
#include "common/VbWholeText.h"
#include "grid/mdlGridEx.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "reports/mdlRptAnly.h"
#include "system/SysGlobals.h"

namespace mdlRpt {

namespace {

// A date of the window (or one the analysis computed) as a literal of the connection's dialect.
// Empty, with the failure recorded, for a text that is no date: it never enters the statement.
QString TradeDate(AnlyRun& run, const QString& text) {
  bool ok = false;
  const QDateTime d = vb::CDate(text, &ok);
  if (!ok || !d.isValid()) {
    run.Fail(QStringLiteral("日期无效：") + text);
    return QString();
  }
  const QString body = d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  return run.dbType() == 1 ? QLatin1Char('\'') + body + QLatin1Char('\'')
                           : QLatin1Char('#') + body + QLatin1Char('#');
}

QString TradeDay(AnlyRun& run, const QDate& day) {
  return TradeDate(run, day.toString(QStringLiteral("yyyy-MM-dd")));
}

// A figure of a result as SQL number text (C locale; Null and empty are 0).
double TradeNum(const QVariant& v) { return v.isNull() ? 0.0 : vb::Val(v); }
// A whole number below 10^15 is its digits in CStr's 'G' form too: sums of quantities mostly
// are, and their text is then made without the long way round of 15 significant digits.
QString TradeNumText(double v) {
  if (std::abs(v) < 1e15 && v == std::trunc(v)) return vb::WholeText(qint64(v));
  return Decimal::NumText(v);
}
QString TradeNumText(const QVariant& v) { return Decimal::NumText(TradeNum(v)); }

// The year box as a number; the text enters statements only as that number.
bool TradeYear(const QString& text, int* year) {
  bool ok = false;
  const int y = text.trimmed().toInt(&ok);
  if (!ok || y < 1 || y > 9999) return false;
  *year = y;
  return true;
}

QString TradeView(qint32 direction) {
  return direction == 1 ? QStringLiteral("v_cjStock") : QStringLiteral("v_cjSale");
}

// The goods lines of one period, their quantity and money in the previous period's columns or
// in the chosen period's; the other pair is 0.
QString TradePeriodRows(const QString& goods, const QString& view, const QString& d, const QString& from,
                        const QString& to, bool previous) {
  const QString amount = d + QStringLiteral("*Amount*IOType"), money = d + QStringLiteral("*SumP*IOType");
  const QString zero = QStringLiteral("0");
  return QStringLiteral("SELECT ") + goods + QStringLiteral(", ") + (previous ? amount : zero) +
         QStringLiteral(" AS PreAmount, ") + (previous ? money : zero) + QStringLiteral(" AS PreSumPrice, ") +
         (previous ? zero : amount) + QStringLiteral(" AS SumAmount, ") + (previous ? zero : money) +
         QStringLiteral(" AS SumPrice From ") + view + QStringLiteral(" Where BillDate >= ") + from +
         QStringLiteral("  And BillDate < ") + to;
}

// The month rows of purchases or sales written cell by cell, one grid row per item code: the
// item's first row gives its texts, a month's cells show its last row, and the row's totals add
// up every row of the item. A month without its columns stays out of the row and its totals.
// A year of a few thousand goods is some ten thousand month rows: every column and field is
// found once, cells take the recordset's own text of a value, and an item's rows, which the
// query's order keeps together, find their grid row without a lookup.
void TradeFillMonthGrid(FlexGrid* g, Recordset* rs) {
  g->SetRows(g->FixedRows());
  const auto col = [g](const QString& key) { return g->ColIndex(key); };
  const auto set = [g](int row, int c, const QString& text) {
    if (c >= 0) g->SetTextMatrix(row, c, text);
  };
  int colAmountOf[13], colSumOf[13];
  for (int m = 1; m <= 12; ++m) {
    colAmountOf[m] = col(QStringLiteral("Amount") + QString::number(m));
    colSumOf[m] = col(QStringLiteral("Sum") + QString::number(m));
  }
  const int colCode = col(QStringLiteral("CLCode")), colAmount = col(QStringLiteral("Amount")),
            colTotal = col(QStringLiteral("TotalPrice"));
  const int fieldCode = rs->FieldIndex(QStringLiteral("CLCode")), fieldMonth = rs->FieldIndex(QStringLiteral("Month")),
            fieldAmount = rs->FieldIndex(QStringLiteral("SumAmount")),
            fieldMoney = rs->FieldIndex(QStringLiteral("SumPrice"));
  // The item's texts: each column with the field it shows (-1 for a field the query lacks,
  // which shows empty). The optional ones are written only where both are there.
  struct TextCell {
    int col, field;
  };
  std::vector<TextCell> texts;
  for (const char* key : {"CLName", "XHType"})
    texts.push_back({col(QLatin1String(key)), rs->FieldIndex(QLatin1String(key))});
  for (const char* key : {"CodeEx", "Color", "SizeEx"}) {
    const int c = col(QLatin1String(key)), f = rs->FieldIndex(QLatin1String(key));
    if (c > 0 && f >= 0) texts.push_back({c, f});
  }
  texts.push_back({col(QStringLiteral("Unit")), rs->FieldIndex(QStringLiteral("Unit"))});

  struct RowTotals {
    int row;
    double amount = 0, money = 0;
    bool hasAmount = false, hasMoney = false;
  };
  std::vector<RowTotals> totals;
  QHash<QString, int> itemOf;  // the item's place in totals, by its code
  QString lastCode;
  int item = -1;
  for (; !rs->Eof(); rs->MoveNext()) {
    const QString code = rs->ValueText(fieldCode);
    if (item < 0 || code != lastCode) {
      auto it = itemOf.constFind(code);
      if (it == itemOf.cend()) {
        const int row = g->Rows();
        g->SetRows(row + 1);
        it = itemOf.insert(code, int(totals.size()));
        totals.push_back(RowTotals{row});
        set(row, colCode, code);
        for (const TextCell& t : texts) set(row, t.col, rs->ValueText(t.field));
      }
      item = *it;
      lastCode = code;
    }
    RowTotals& t = totals[size_t(item)];
    const QVariant month = rs->Value(fieldMonth);
    const qint32 m = month.typeId() == QMetaType::Int ? month.toInt() : vb::CLng(month);
    if (m < 1 || m > 12) continue;
    if (colAmountOf[m] >= 0) {
      const QVariant value = rs->Value(fieldAmount);
      const double amount = TradeNum(value);
      // A stored double's text is the recordset's own (the same digits, made without CStr's
      // long way round); any other value goes through the number as before.
      set(t.row, colAmountOf[m],
          value.typeId() == QMetaType::Double ? rs->ValueText(fieldAmount) : TradeNumText(amount));
      t.amount += amount;
      t.hasAmount = true;
    }
    if (colSumOf[m] >= 0) {
      set(t.row, colSumOf[m], rs->ValueText(fieldMoney));
      t.money += TradeNum(rs->Value(fieldMoney));
      t.hasMoney = true;
    }
  }
  // The totals are written once, when every month of the row is in.
  for (const RowTotals& t : totals) {
    if (t.hasAmount) set(t.row, colAmount, TradeNumText(t.amount));
    if (t.hasMoney) set(t.row, colTotal, TradeNumText(t.money));
  }
}

// ---- price range ------------------------------------------------------------------------

struct TradePriceViews {
  QString range, partners, joined;  // t_cjP, t_cjIO, t_cjSum with the user's number
};

// Dropped in the order the views depend on one another (the server refuses to drop a view
// another one reads). Errors are of no interest: a view that is not there is the usual case.
void TradeDropPriceViews(DataLink& db, const TradePriceViews& v) {
  for (const QString& name : {v.joined, v.partners, v.range})
    db.Execute(QStringLiteral("Drop View If Exists ") + name);
}

}  // namespace

// ---- bank balances -----------------------------------------------------------------------

bool AnlyBankIO(AnlyArgs& a) {
  AnlyRun run(a, QStringLiteral("AnlyBankIO"), QStringLiteral("正在进行银计算分析"));
  const QString begin = TradeDate(run, a.beginDate);
  const QString end = TradeDate(run, a.endDate);
  if (run.failed()) return false;
  const QString w = run.WorkTable(QStringLiteral("Anly_BankSumByPeriod"));
  if (w.isEmpty()) return false;

  // One row per account; the accounts' order is kept for the result.
  if (!run.Exec(QStringLiteral("Insert Into ") + w +
                QStringLiteral(" (AccountName,BankAccount,OrderNo,QCMoney,BQMoneyIn,BQMoneyOut,QMMoney) "
                               "Select Name,BankAccount,OrderNo,0,0,0,0 From Pub_Bank")))
    return false;

  // Money booked to an account that is not listed touches no row.
  const auto setByAccount = [&](const QString& query, const QString& column) {
    const RecordsetPtr rs = run.Open(query);
    if (!rs) return false;
    for (; !rs->Eof(); rs->MoveNext())
      if (!run.Exec(QStringLiteral("Update ") + w + QStringLiteral(" Set ") + column + QLatin1Char('=') +
                    TradeNumText(rs->Value(column)) + QStringLiteral(" Where AccountName=") +
                    SqlStr(vb::CStr(rs->Value(QStringLiteral("AccountName"))))))
        return false;
    return true;
  };
  if (!setByAccount(QStringLiteral("Select AccountName,Sum(TotalPriceReal) As QMMoney From v_sfbUnion "
                                   "Where BillDate<= ") +
                        end + QStringLiteral("    Group By AccountName"),
                    QStringLiteral("QMMoney")))
    return false;
  if (!setByAccount(QStringLiteral("Select AccountName,Sum(TotalPriceReal) As QCMoney From v_sfbUnion "
                                   "Where BillDate< ") +
                        begin + QStringLiteral("    Group By AccountName"),
                    QStringLiteral("QCMoney")))
    return false;

  const RecordsetPtr rs = run.Open(
      QStringLiteral("Select AccountName,Sum(TotalPriceReal) As BQMoney,Sum(TotalPriceIn) As BQMoneyIn,"
                     "Sum(TotalPriceOut)  As BQMoneyOut From v_sfbUnion Where BillDate>= ") +
      begin + QStringLiteral(" And  BillDate <=") + end + QStringLiteral("    Group By AccountName"));
  if (!rs) return false;
  for (; !rs->Eof(); rs->MoveNext()) {
    const QString account = SqlStr(vb::CStr(rs->Value(QStringLiteral("AccountName"))));
    if (!run.Exec(QStringLiteral("Update ") + w + QStringLiteral(" Set  BQMoneyIn=") +
                  TradeNumText(rs->Value(QStringLiteral("BQMoneyIn"))) + QStringLiteral(",BQMoneyOut=") +
                  TradeNumText(rs->Value(QStringLiteral("BQMoneyOut"))) +
                  QStringLiteral(" Where AccountName=") + account))
      return false;
    if (!run.Exec(QStringLiteral("Update ") + w +
                  QStringLiteral(" Set QCMoney=QMMoney-BQMoneyIn+BQMoneyOut  Where AccountName=") + account))
      return false;
  }
  const QStringList money = {QStringLiteral("QCMoney"), QStringLiteral("BQMoneyIn"), QStringLiteral("BQMoneyOut"),
                             QStringLiteral("QMMoney")};
  if (!run.RoundMoney(w, money)) return false;
  return run.Finish(QStringLiteral("Select * From ") + w + QStringLiteral(" Order By OrderNo"), false, true, money);
}

// ---- price range of purchases or sales ---------------------------------------------------

bool AnlyIOPrice(AnlyArgs& a) {
  AnlyRun run(a, QStringLiteral("AnlyIOPrice"), QStringLiteral("正在进行商品计算分析"));
  const QString begin = TradeDate(run, a.beginDate);
  const QString end = TradeDate(run, a.endDate);
  if (run.failed()) return false;
  const QString view = TradeView(a.direction);
  const QString d = a.direction == 1 ? QStringLiteral("1") : QStringLiteral("-1");
  const QString user = QStringLiteral("%1").arg(gSys.UserID, 3, 10, QLatin1Char('0'));
  // TEMP views: the connection's own, so two users never read each other's.
  const TradePriceViews v{QStringLiteral("t_cjP") + user, QStringLiteral("t_cjIO") + user,
                          QStringLiteral("t_cjSum") + user};
  DataLink& db = run.db();
  TradeDropPriceViews(db, v);

  const QString range = QStringLiteral(" BillDate>= ") + begin + QStringLiteral(" And BillDate<=") + end +
                        QLatin1Char(' ');
  const bool made =
      run.Exec(QStringLiteral("Create Temp View ") + v.range + QStringLiteral(" As  Select ") + a.goodsFields +
               QStringLiteral(", IOType, max(price) AS maxprice, min(price) AS minprice, avg(price) AS avgprice "
                              "From ") +
               view + QStringLiteral(" where IOType =") + d + QStringLiteral(" And ") + range +
               QStringLiteral(" GROUP BY ") + a.goodsFields + QStringLiteral(", IOType")) &&
      run.Exec(QStringLiteral("Create Temp View ") + v.partners + QStringLiteral(" As Select ") + a.goodsFields +
               QStringLiteral(", Price,Vender,Customer,IOType From ") + view + QStringLiteral("  where IOType =") +
               d + QStringLiteral(" And ") + range + QStringLiteral(" GROUP BY ") + a.goodsFields +
               QStringLiteral(", IOType,Price,Vender,Customer")) &&
      run.Exec(QStringLiteral("Create Temp View ") + v.joined +
               QStringLiteral(" As  SELECT C.*, A.Vender AS MaxVender, A.Customer AS MaxCustomer, B.Vender AS "
                              "MinVender, B.Customer AS MinCustomer FROM (") +
               v.range + QStringLiteral(" AS C LEFT JOIN ") + v.partners +
               QStringLiteral(" AS A ON (C.clcode = A.CLCode) AND (C.IOType = A.IOType) AND (C.maxprice = "
                              "A.Price)) LEFT JOIN ") +
               v.partners +
               QStringLiteral(" AS B ON (C.minprice = B.Price) AND (C.clcode = B.CLCode) AND (C.IOType = "
                              "B.IOType)"));
  RecordsetPtr rs;
  if (made) rs = run.Open(QStringLiteral("select * From ") + v.joined);
  if (rs) {
    // The recordset holds its rows, so the views can go at once.
    if (a.grid) mdlGridEx::LoadGridByRsEx(a.grid, rs.get(), true);
    if (a.result) *a.result = rs;
  }
  TradeDropPriceViews(db, v);
  return rs != nullptr;
}

// ---- receivables and payables ------------------------------------------------------------

bool ReceivablesByPeriod(AnlyArgs& a) {
  AnlyRun run(a, QStringLiteral("ReceivablesByPeriod"), QStringLiteral("正在进行应收付款分析"));
  const QString first = TradeDate(run, a.beginDate);
  const QString last = TradeDate(run, a.endDate);
  if (run.failed()) return false;
  const QString w = run.WorkTable(QStringLiteral("Anly_YSF"));
  if (w.isEmpty()) return false;
  const QString side = a.direction == 1 ? QStringLiteral("Customer") : QStringLiteral("Vender");

  if (!run.Exec(QStringLiteral("Insert Into ") + w + QStringLiteral(" (") + side +
                QStringLiteral(",QMMoney,BQMoney,BQSFMoney,QCMoney) SELECT ") + side +
                QStringLiteral(",Sum(TotalPriceIn-TotalPriceOut) As QMMoney,0,0,0  From v_ysfb Where ") + side +
                QStringLiteral(" <>'' And BillDate <= ") + last + QStringLiteral("  GROUP BY ") + side +
                QLatin1Char(' ')))
    return false;
  // Names compare without case in the data file, so the set does too.
  QSet<QString> partners;
  {
    const RecordsetPtr rs = run.Open(QStringLiteral("Select ") + side + QStringLiteral(" From ") + w);
    if (!rs) return false;
    for (; !rs->Eof(); rs->MoveNext()) partners.insert(vb::CStr(rs->Value(0)).toCaseFolded());
  }

  const RecordsetPtr rs = run.Open(
      QStringLiteral("SELECT ") + side +
      QStringLiteral(",Sum(TotalPriceIn) As BQMoney, Sum(TotalPriceOut) As BQSFMoney From v_ysfb Where ") + side +
      QStringLiteral(" <>'' And BillDate >= ") + first + QStringLiteral("  And BillDate <= ") + last +
      QStringLiteral("  GROUP BY ") + side + QLatin1Char(' '));
  if (!rs) return false;
  for (; !rs->Eof(); rs->MoveNext()) {
    const QString name = vb::CStr(rs->Value(0));
    // Both sums keep their signs: money given back is negative and lowers what was settled.
    const QString m = TradeNumText(rs->Value(QStringLiteral("BQMoney")));
    const QString s = TradeNumText(rs->Value(QStringLiteral("BQSFMoney")));
    bool ok;
    if (partners.contains(name.toCaseFolded())) {
      ok = run.Exec(QStringLiteral("Update ") + w + QStringLiteral(" Set BQSFMoney=") + s +
                    QStringLiteral(",BQMoney=") + m + QStringLiteral(" Where ") + side + QStringLiteral("= ") +
                    SqlStr(name));
    } else {
      partners.insert(name.toCaseFolded());
      ok = run.Exec(QStringLiteral("Insert Into ") + w + QStringLiteral(" (") + side +
                    QStringLiteral(",BQMoney,BQSFMoney) Values (") + SqlStr(name) + QLatin1Char(',') + m +
                    QLatin1Char(',') + s + QLatin1Char(')'));
    }
    if (!ok) return false;
  }
  // The opening is what the closing leaves when the period's movements are taken back; every
  // figure is money worked out from sums.
  if (!run.Exec(QStringLiteral("Update ") + w + QStringLiteral(" Set QCMoney=") +
                run.Money(QStringLiteral("QMMoney-BQMoney+BQSFMoney")) + QStringLiteral(",QMMoney=") +
                run.Money(QStringLiteral("QMMoney")) + QStringLiteral(",BQMoney=") + run.Money(QStringLiteral("BQMoney")) +
                QStringLiteral(",BQSFMoney=") + run.Money(QStringLiteral("BQSFMoney"))))
    return false;

  // The panel's condition picks partners; the period is this analysis' own, and the work table
  // has no date to test.
  QString sql = QStringLiteral("Select * From ") + w;
  if (!a.condition.trimmed().isEmpty()) sql += QStringLiteral(" Where 1=1") + JoinCondition(a.condition);
  return run.Finish(sql + QStringLiteral(" Order By ") + side, false, true,
                    {QStringLiteral("QCMoney"), QStringLiteral("BQMoney"), QStringLiteral("BQSFMoney"),
                     QStringLiteral("QMMoney")});
}

// ---- purchases or sales by month ---------------------------------------------------------

bool AnlyIOAmountByMonth(AnlyArgs& a) {
  AnlyRun run(a, QStringLiteral("AnlyIOAmountByMonth"), QStringLiteral("正在进行商品计算分析"));
  int year = 0;
  if (a.direction != 1 && a.direction != -1) return run.Fail(QStringLiteral("统计方向无效"));
  if (!TradeYear(a.year, &year)) return run.Fail(QStringLiteral("请输入正确的年份"));
  const QString d = QString::number(a.direction);
  const QString sql = QStringLiteral("SELECT ") + a.goodsFields + QStringLiteral(", Month(BillDate) AS [Month], sum(") +
                      d + QStringLiteral("*Amount*IOType) AS SumAmount, sum(") + d +
                      QStringLiteral("*SumP*IOType) AS SumPrice  From ") + TradeView(a.direction) +
                      QStringLiteral(" Where Year(BillDate)= ") + QString::number(year) +
                      QStringLiteral(" GROUP BY ") + a.goodsFields + QStringLiteral(" , Month(BillDate)") +
                      QStringLiteral(" ORDER BY ") + a.goodsFields + QStringLiteral(" , Month(BillDate)");
  const RecordsetPtr rs = run.Open(sql);
  if (!rs) return false;
  FlexGrid* g = a.grid;
  if (rs->RecordCount() == 0 || !g) return run.Finish(sql, false, false);

  g->SetRedraw(false);
  TradeFillMonthGrid(g, rs.get());
  mdlGridEx::AddGridTotalRowEx(g, false, true);
  g->SetRedraw(true);
  // The recordset holds the month rows already: the window's result is the same query.
  rs->MoveFirst();
  if (a.result) *a.result = rs;
  return true;
}

// ---- purchases or sales against the previous period --------------------------------------

bool AnlyIOAmountByPeriod(AnlyArgs& a) {
  int year = 0;
  const int n = a.period;
  const int last = a.periodIsQuarter ? 4 : 12;
  if (n < 1 || n > last) {
    a.message = QStringLiteral("请选择时期");
    return false;
  }
  AnlyRun run(a, QStringLiteral("AnlyIOAmountByPeriod"), QStringLiteral("正在进行商品计算分析"));
  if (!TradeYear(a.year, &year)) return run.Fail(QStringLiteral("请输入正确的年份"));
  // The first month or quarter of a year is compared with the last one of the year before.
  const int months = a.periodIsQuarter ? 3 : 1;
  const QDate chosen(year, a.periodIsQuarter ? 3 * (n - 1) + 1 : n, 1);
  const QString prevStart = TradeDay(run, chosen.addMonths(-months));
  const QString chosenStart = TradeDay(run, chosen);
  const QString nextStart = TradeDay(run, chosen.addMonths(months));
  if (run.failed()) return false;
  const QString w = run.WorkTable(QStringLiteral("Anly_IOAmountByPeriod"));
  if (w.isEmpty()) return false;

  const QString view = TradeView(a.direction);
  const QString d = a.direction == 1 ? QStringLiteral("1") : QStringLiteral("-1");
  const QString goods = a.goodsFields;
  // Both periods grouped in one pass by the whole goods field list: each period's sums land on
  // the row of their own unit, colour and batch, and goods fields without a value group together.
  const QString period = TradePeriodRows(goods, view, d, prevStart, chosenStart, true) +
                         QStringLiteral(" UNION ALL ") +
                         TradePeriodRows(goods, view, d, chosenStart, nextStart, false);
  if (!run.Exec(QStringLiteral("Insert Into ") + w + QStringLiteral(" (") + goods +
                QStringLiteral(", PreAmount, PreSumPrice, SumAmount, SumPrice) SELECT ") + goods +
                QStringLiteral(", Sum(PreAmount), ") + run.Money(QStringLiteral("Sum(PreSumPrice)")) +
                QStringLiteral(", Sum(SumAmount), ") + run.Money(QStringLiteral("Sum(SumPrice)")) + QStringLiteral(" FROM (") +
                period +
                QStringLiteral(") AS t GROUP BY ") + goods))
    return false;

  // Percentages divide as decimals; a previous figure of 0 gives 100.
  const QString inc = QStringLiteral("Update ") + w + QStringLiteral(" Set IncAmount=SumAmount-PreAmount,IncSumPrice=") +
                      run.Money(QStringLiteral("SumPrice-PreSumPrice"));
  if (!run.Exec(inc + QStringLiteral(",PerAmount=100.0*(SumAmount-PreAmount)/PreAmount,"
                                     "PerSumPrice=100.0*(SumPrice-PreSumPrice)/PreSumPrice"
                                     " Where PreAmount<>0 And PreSumPrice<>0")) ||
      !run.Exec(inc + QStringLiteral(",PerAmount=100 Where PreAmount=0 ")) ||
      !run.Exec(inc + QStringLiteral(",PerSumPrice=100 Where PreSumPrice=0")))
    return false;
  return run.Finish(QStringLiteral("Select * From ") + w + QStringLiteral(" Order By ") + goods, false, true,
                    {QStringLiteral("PreSumPrice"), QStringLiteral("SumPrice"), QStringLiteral("IncSumPrice")});
}

// ---- sales, cost and gain by month -------------------------------------------------------

bool AnlySalesByMonthInYear(AnlyArgs& a) {
  AnlyRun run(a, QStringLiteral("AnlySalesByMonthInYear"), QStringLiteral("正在进行商品计算分析"));
  int year = 0;
  if (!TradeYear(a.year, &year)) return run.Fail(QStringLiteral("请输入正确的年份"));
  const QString w = run.WorkTable(QStringLiteral("Anly_SaleInYear"));
  if (w.isEmpty()) return false;
  for (int m = 1; m <= 12; ++m)
    if (!run.Exec(QStringLiteral("Insert Into ") + w + QStringLiteral(" ([Month]) Values (") + QString::number(m) +
                  QLatin1Char(')')))
      return false;

  const QString sales =
      QStringLiteral("SELECT  Month(BillDate) AS [Month],Sum(-1*Amount*IOType*CJPrice) AS SumCJPrice,  "
                     "Sum(AmountReal) AS SumAmount, Sum(-1*Amount*IOType*CostPrice) AS SumCostPrice, "
                     "Sum(SumCessReal) AS SumCessP, Sum(SumPReal) AS SumPrice From v_cjSale Where Year(BillDate)= ") +
      QString::number(year) + QStringLiteral(" GROUP BY  Month(BillDate)");
  RecordsetPtr rs = run.Open(sales);
  if (!rs) return false;
  if (rs->RecordCount() == 0) return run.Finish(sales, false, false);
  for (; !rs->Eof(); rs->MoveNext())
    if (!run.Exec(QStringLiteral("Update ") + w + QStringLiteral(" Set SumCJPrice=") +
                  TradeNumText(rs->Value(QStringLiteral("SumCJPrice"))) + QStringLiteral(" , SumPrice=") +
                  TradeNumText(rs->Value(QStringLiteral("SumPrice"))) + QStringLiteral(" , SumCostPrice=") +
                  TradeNumText(rs->Value(QStringLiteral("SumCostPrice"))) + QStringLiteral(" ,SumCessP= ") +
                  TradeNumText(rs->Value(QStringLiteral("SumCessP"))) + QStringLiteral("  Where [Month]=") +
                  QString::number(vb::CLng(rs->Value(QStringLiteral("Month"))))))
      return false;
  if (!run.Exec(QStringLiteral("Update ") + w + QStringLiteral(" Set SumGain= SumPrice-SumCostPrice")))
    return false;

  const QString months = QStringLiteral("Select * From ") + w + QStringLiteral(" Order By [Month]");
  rs = run.Open(months);
  if (!rs) return false;
  double p = 0;  // the gain of the month before
  for (; !rs->Eof(); rs->MoveNext()) {
    const qint32 m = vb::CLng(rs->Value(QStringLiteral("Month")));
    const double g = TradeNum(rs->Value(QStringLiteral("SumGain")));
    if (m >= 2) {
      const double r = p == 0 ? 0.0 : (g - p) * 100.0 / p;
      // In parentheses: a negative gain before never makes "--", which starts a comment.
      if (!run.Exec(QStringLiteral("Update ") + w + QStringLiteral(" Set IncSumGain= SumGain-(") + TradeNumText(p) +
                    QStringLiteral(") ,PerSumGain= ") + TradeNumText(r) + QStringLiteral("  Where [Month]=") +
                    QString::number(m)))
        return false;
    }
    p = g;
  }
  return run.Finish(months, false, false);
}

}  // namespace mdlRpt
