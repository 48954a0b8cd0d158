// A seeded random run of bill operations through the bill model, on both engines: receipts,
// deliveries, returns of both, transfers, stock-taking, orders and their follow-ups, edits of
// lines, prices and partners, fee rows settling bills, deletes, voids and audits, with
// THAutoCalcDD 1 and batches. After every operation a list of named invariants is checked
// against the data file. The seed is printed; QX_BILL_RUN_SEED runs another one, and
// QX_BILL_RUN_DUMP prints each step and, on a failure, the rows.
#include <QCoreApplication>
#include <QDialog>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <random>

#include "bills/clsFee.h"
#include "bills_save/OrderSaveFixture.h"
#include "platform/db/Recordset.h"
#include "records/BillLink.h"
#include "support/QuietBillWindow.h"

namespace {

// What the data file held before the operation, for the invariants that compare.
struct RunBefore {
  QStringList rows;              // every bill, line, stock and goods row
  QHash<QString, double> costs;  // goods code -> CostPrice
};

// Money compared as stored: to the cent, no binary drift.
bool runSame(double a, double b) { return std::fabs(a - b) < 0.005; }

class BillRandomRunTest : public OrderSaveTest {
 protected:
  void SetUp() override {
    OrderSaveTest::SetUp();
    if (IsSkipped()) return;
    gParm.GoodsPriceCalcType = 1;
    gParm.THAutoCalcDD = 1;
    gParm.AllowZeroKC = 0;
    gSet.AutoCKTip = 0;
    exec("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice) Values (4, 'G3', '垫片', '个', 0, 0)");
    mdlBillLink::SetBillWindowFactory([] { return std::make_unique<QuietBillWindow>(); });
    modal.answerDialog(QStringLiteral("dlgOrder"), [](QDialog*) { return int(QDialog::Rejected); }).reusable();
    // Every delete and void is confirmed; a refused one never asks.
    modal.answer(QStringLiteral("确实要删除单据【编号="), vbYes, ModalDriver::Contains).reusable();
    modal.answer(QStringLiteral("单据作废后将无法恢复，确实要作废单据【编号="), vbYes, ModalDriver::Contains).reusable();
    modal.allowUnused();
  }
  void TearDown() override {
    mdlBillLink::UnloadBillWindows();
    QCoreApplication::processEvents();
    mdlBillLink::SetBillWindowFactory({});
    OrderSaveTest::TearDown();
  }

  int pick(int n) { return int(rng() % unsigned(n)); }
  template <class T>
  const T& any(const QList<T>& list) { return list[pick(int(list.size()))]; }

  QString warehouse() { return pick(2) ? QStringLiteral("W1") : QStringLiteral("W2"); }
  // n goods items; now and then the first comes again on a last line, so that later bills take
  // one item from two lines of their source.
  QStringList goods(int n) {
    QStringList all{"G1", "G2", "G3"};
    std::shuffle(all.begin(), all.end(), rng);
    QStringList drawn = all.mid(0, n);
    if (pick(3) == 0) drawn << drawn.front();
    return drawn;
  }
  // Codes of live bills of the kinds.
  QStringList live(const QString& kinds) {
    QStringList codes;
    for (const QString& t : {QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_Order"), QStringLiteral("JXC_SFB")})
      codes << rows("Select Code From " + t + " Where FlagE > -1 And OrderType In (" + kinds + ") Order By ID");
    return codes;
  }
  qint32 kindOf(const QString& code) {
    for (const QString& t : {QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_Order"), QStringLiteral("JXC_SFB")}) {
      const QStringList k = rows("Select OrderType From " + t + " Where Code = " + SqlStr(code));
      if (!k.isEmpty()) return k[0].toInt();
    }
    return 0;
  }

  // A goods line into the model's grid, with a batch now and then.
  void line(const QString& code, double amount, double price, const QString& source = {}, qint32 sourceKind = 0) {
    const clsMtlPtr l = addLine(code, amount, price);
    if (pick(4) == 0) l->PiHao = QStringLiteral("P%1").arg(1 + pick(2));
    l->RelBillCode = source;
    l->RelOrderType = sourceKind;
  }
  // A new goods bill of the kind with random lines; from `source` (its lines' goods) when given.
  bool newGoodsBill(qint32 kind, const QString& source = {}, qint32 sourceKind = 0) {
    const QString a = warehouse(), b = a == "W1" ? QStringLiteral("W2") : QStringLiteral("W1");
    const bool in = kind == 31 || kind == 42 || kind == 56;
    mdlJxc::OrderModel& m = newBill(kind, in || kind == 57 ? a : QString(), in ? QString() : kind == 57 ? b : a);
    m.mcOrder->Vender = pick(2) ? QStringLiteral("V1") : QStringLiteral("V2");
    m.mcOrder->Customer = pick(2) ? QStringLiteral("C1") : QStringLiteral("C2");
    QStringList items = source.isEmpty() ? goods(1 + pick(3))
                                         : rows("Select Distinct CLCode From " + mdlJxc::GetOrderDetailTable(sourceKind) +
                                                " Where BillCode = " + SqlStr(source));
    if (items.isEmpty()) return false;
    if (!source.isEmpty()) items = items.mid(0, 1 + pick(int(items.size())));
    for (const QString& g : items) {
      const double amount = kind == 56 ? (pick(2) ? 1 : -1) * (1 + pick(3)) : (kind == 42 || kind == 33 ? 1 : 1 + pick(8));
      line(g, amount, 0.5 * (1 + pick(40)), source, sourceKind);
    }
    return m.ProcSaveOrder(false);
  }
  // A fee bill (81 settling deliveries, 71 settling receipts) of one or two rows.
  bool newFeeBill(qint32 kind) {
    const QStringList settles = live(kind == 81 ? "41" : "31");
    if (settles.isEmpty()) return false;
    newBill(kind);
    for (int row = 1, n = 1 + pick(2); row <= n; ++row) feeRow(row, any(settles), kind == 81 ? 41 : 31);
    return model->ProcSaveOrder(false);
  }
  void feeRow(int row, const QString& source, qint32 sourceKind) {
    FlexGrid* g = view->grdPage();
    if (g->Rows() <= row) g->SetRows(row + 1);
    auto fee = std::make_shared<clsFee>();
    fee->RelBillCode = source;
    fee->RelOrderType = source.isEmpty() ? 0 : sourceKind;
    const QString money = QString::number(0.5 * (1 + pick(10)));
    fee->BCSFMoney = money.toDouble();
    g->SetTextMatrix(row, g->ColIndex(QStringLiteral("RelBillCode")), source);
    g->SetTextMatrix(row, g->ColIndex(QStringLiteral("BCSFMoney")), money);
    g->SetRowData(row, QVariant::fromValue(fee));
  }
  // A stored bill opened, one line replaced (other quantity or price, same source) or the
  // partner or a fee row changed, and saved again.
  bool edit(const QString& code) {
    const qint32 kind = kindOf(code);
    mdlJxc::OrderModel& m = openBill(kind, code);
    FlexGrid* g = view->grdPage();
    if (g->Rows() <= g->FixedRows()) return false;
    if (m.mlngPropType == mdlJxc::kPropFee) {
      const QStringList settles = live(kind == 81 ? "41" : "31");
      feeRow(1, pick(3) == 0 || settles.isEmpty() ? QString() : any(settles), kind == 81 ? 41 : 31);
    } else if (pick(4) == 0) {
      m.mcOrder->Vender = m.mcOrder->Vender == "V1" ? QStringLiteral("V2") : QStringLiteral("V1");
      m.mcOrder->Customer = m.mcOrder->Customer == "C1" ? QStringLiteral("C2") : QStringLiteral("C1");
    } else {
      const int row = g->FixedRows() + pick(g->Rows() - g->FixedRows());
      const clsMtlPtr old = mdlMtl::MtlOfRowData(g->RowData(row));
      if (!old) return false;
      m.mRemovedLines << old;
      g->RemoveItem(row);
      const double amount = kind == 56 ? old->Amount() + 1 : kind == 42 || kind == 33 ? 1 : 1 + pick(8);
      line(old->Code, amount, pick(2) ? old->Price() : 0.5 * (1 + pick(40)), old->RelBillCode, old->RelOrderType);
    }
    m.mbChanged = true;
    return m.ProcSaveOrder(false);
  }
  // A follow-up made from a stored bill: a delivery from a sales order, a return from a receipt.
  bool followUp(const QString& source, qint32 target) { return OrderSaveTest::followUp(source, kindOf(source), target).Saved; }
  bool endBill(const QString& code, bool voiding) {
    const qint32 kind = kindOf(code);
    openBill(kind, code);
    model->ProcOrder(voiding ? 9 : 4, true);
    return !live(QString::number(kind)).contains(code);
  }
  bool audit(const QString& code) {
    const qint32 kind = kindOf(code);
    const QString checked = "Select CheckFlag From " + mdlJxc::GetOrderTable(kind) + " Where Code = " + SqlStr(code);
    const QString before = text(checked);
    openBill(kind, code);
    model->ProcAudit(before == "1" ? 0 : 1);
    return text(checked) != before;
  }

  // One random operation; false when the program refused it (it must then have written nothing).
  bool operate(QString* what) {
    const int op = pick(20);
    const QStringList orders = live("2"), deliveries = live("41"), receipts = live("31");
    const QStringList all = live("2,31,33,41,42,44,56,57,71,81");
    switch (op) {
      case 0: case 1: *what = "receipt"; return newGoodsBill(31);
      case 2: *what = "delivery"; return newGoodsBill(pick(4) ? 41 : 44);
      case 3: *what = "order"; return newGoodsBill(2);
      case 4:
        *what = "delivery from an order";
        return !orders.isEmpty() && newGoodsBill(41, any(orders), 2);
      case 5:
        *what = "follow-up delivery";
        return !orders.isEmpty() && followUp(any(orders), 41);
      case 6:
        *what = "sales return";
        return !deliveries.isEmpty() && newGoodsBill(42, any(deliveries), 41);
      case 7:
        *what = pick(2) ? "purchase return" : "follow-up purchase return";
        if (receipts.isEmpty()) return false;
        return *what == "purchase return" ? newGoodsBill(33, any(receipts), 31) : followUp(any(receipts), 33);
      case 8: *what = "transfer"; return newGoodsBill(57);
      case 9: *what = "stock-taking"; return newGoodsBill(56);
      case 10: case 11: *what = "fee bill"; return newFeeBill(pick(2) ? 81 : 71);
      case 12: case 13: case 14: *what = "edit"; return !all.isEmpty() && edit(any(all));
      case 15: case 16: *what = "delete"; return !all.isEmpty() && endBill(any(all), false);
      case 17: *what = "void"; return !all.isEmpty() && endBill(any(all), true);
      default: *what = "audit"; return !all.isEmpty() && audit(any(all));
    }
  }

  RunBefore snapshot() {
    RunBefore b;
    for (const char* t : {"JXC_IOCK", "JXC_IOCKCJB", "JXC_Order", "JXC_OrderCJB", "JXC_SFB", "JXC_SFDetail", "JXC_CKCJB",
                          "JXC_CKCJBPH"})
      b.rows << rows(QStringLiteral("Select * From %1 Order By ID").arg(QString::fromLatin1(t)));
    for (const QString& r : rows("Select Code, CostPrice From Pub_CJB Order By Code")) {
      b.rows << r;
      b.costs.insert(r.section('|', 0, 0), r.section('|', 1).toDouble());
    }
    return b;
  }

  // ---- The invariants: each gives the texts of what it found wrong ---------------------------

  QStringList stockEqualsMovements(const RunBefore&) { return stocktest::StockDrift(db()); }

  QStringList headerTotalsEqualLines(const RunBefore&) {
    QStringList wrong;
    const struct {
      const char* header;
      const char* lines;
      const char* column;
      const char* sum;
    } pages[] = {
        // A transfer stores each line twice (out and in): its total is one of them.
        {"JXC_IOCK", "JXC_IOCKCJB", "TotalPrice", "Sum(Case When H.OrderType = 57 And L.IOType = 1 Then 0 Else L.SumP End)"},
        {"JXC_Order", "JXC_OrderCJB", "TotalPrice", "Sum(L.SumP)"},
        {"JXC_SFB", "JXC_SFDetail", "TotalSumHK", "Sum(L.BCSFMoney)"},
    };
    for (const auto& p : pages)
      for (const QString& r : rows(QStringLiteral("Select H.Code, H.%3, Coalesce((Select %4 From %2 L Where L.BillCode = H.Code), 0) "
                                                  "From %1 H Where H.FlagE > -1")
                                       .arg(p.header, p.lines, p.column, p.sum))) {
        const QStringList f = r.split('|');
        if (!runSame(f[1].toDouble(), f[2].toDouble())) wrong << QStringLiteral("%1 %2 %3 vs lines %4").arg(f[0], p.column, f[1], f[2]);
      }
    return wrong;
  }

  QStringList costIsTheAverage(const RunBefore& before) {
    QStringList wrong;
    for (const QString& r : rows("Select C.Code, C.CostPrice, Coalesce(Sum(V.Amount*V.IOType), 0), Coalesce(Sum(V.SumP*V.IOType), 0) "
                                 "From Pub_CJB C Left Join v_cjio V On V.CLCode = C.Code And V.OrderType In (31,33,35,36,53) "
                                 "Group By C.Code, C.CostPrice")) {
      const QStringList f = r.split('|');
      const double cost = f[1].toDouble(), amount = f[2].toDouble(), value = f[3].toDouble();
      // Nothing left to average over: the cost stays what it was.
      const double expected = amount > 0 ? value / amount : before.costs.value(f[0]);
      if (std::fabs(cost - expected) > 1e-6 * std::max(1.0, std::fabs(expected)))
        wrong << QStringLiteral("%1 cost %2 vs %3").arg(f[0], f[1]).arg(expected);
    }
    return wrong;
  }

  // The lines of each item of a source, "bill|goods|amount|executed" rows in line order, hold
  // the item's total spread in line order: each line up to its quantity, the last any excess.
  QStringList spreadWrong(const QStringList& lines, const std::function<double(const QString&, const QString&)>& total) {
    QStringList wrong;
    for (qsizetype i = 0; i < lines.size();) {
      const QStringList first = lines[i].split('|');
      qsizetype end = i;
      while (end < lines.size() && lines[end].section('|', 0, 1) == lines[i].section('|', 0, 1)) ++end;
      double left = total(first[0], first[1]);
      for (qsizetype k = i; k < end; ++k) {
        const QStringList f = lines[k].split('|');
        const double expected = k + 1 == end ? left : std::clamp(left, 0.0, std::max(f[2].toDouble(), 0.0));
        left -= expected;
        if (!runSame(f[3].toDouble(), expected))
          wrong << QStringLiteral("%1/%2 line %3 executed %4 vs %5").arg(f[0], f[1]).arg(k - i + 1).arg(f[3]).arg(expected);
      }
      i = end;
    }
    return wrong;
  }

  QStringList executedIsTakenLessReturned(const RunBefore&) {
    // What came back against each delivery or receipt item, and what each order item gave out
    // (the delivered lines less what came back against them).
    QStringList wrong = spreadWrong(
        rows("Select L.BillCode, L.CLCode, L.Amount, L.AmountExec From v_cjio L Where L.OrderType In (31,41) "
             "Order By L.BillCode, L.CLCode, L.OrderNo, L.ID"),
        [this](const QString& bill, const QString& goods) {
          return num("Select Coalesce(Sum(R.Amount), 0) From v_cjio R Where R.OrderType In (33,42) And R.RelBillCode = " +
                     SqlStr(bill) + " And R.CLCode = " + SqlStr(goods));
        });
    wrong << spreadWrong(
        rows("Select L.BillCode, L.CLCode, L.Amount, L.AmountExec From JXC_OrderCJB L Inner Join JXC_Order H On "
             "H.Code = L.BillCode Where H.FlagE > -1 Order By L.BillCode, L.CLCode, L.OrderNo, L.ID"),
        [this](const QString& order, const QString& goods) {
          return num("Select Coalesce(Sum(D.Amount - D.AmountExec), 0) From v_cjio D Where D.OrderType In (31,41) And "
                     "D.RelBillCode = " + SqlStr(order) + " And D.CLCode = " + SqlStr(goods));
        });
    for (const QString& r : rows("Select H.Code, H.FlagF, (Select Count(*) From JXC_OrderCJB L Where L.BillCode = H.Code And "
                                 "L.Amount - L.AmountExec > 0) From JXC_Order H Where H.FlagE > -1")) {
      const QStringList f = r.split('|');
      if ((f[1] == "1") != (f[2] == "0")) wrong << QStringLiteral("order %1 FlagF %2 with %3 open lines").arg(f[0], f[1], f[2]);
    }
    return wrong;
  }

  QStringList settledMoneyIsTheLiveFeeRows(const RunBefore&) {
    QStringList wrong;
    for (const QString& r : rows("Select H.Code, H.OrderType, H.YSFMoney, H.TotalPrice, Coalesce((Select Sum(D.BCSFMoney) From "
                                 "JXC_SFDetail D Inner Join JXC_SFB S On S.Code = D.BillCode Where S.FlagE > -1 And "
                                 "D.EditFlag > -1 And D.RelBillCode = H.Code), 0) From JXC_IOCK H Where H.FlagE > -1")) {
      const QStringList f = r.split('|');
      // Kinds 36 and 44 are paid when saved.
      const double expected = f[1] == "36" || f[1] == "44" ? f[3].toDouble() : f[4].toDouble();
      if (!runSame(f[2].toDouble(), expected)) wrong << QStringLiteral("%1 YSFMoney %2 vs %3").arg(f[0], f[2]).arg(expected);
    }
    return wrong;
  }

  QStringList liveLinesPointAtLiveBills(const RunBefore&) {
    const QString liveBill = "(Select Code From JXC_IOCK Where FlagE > -1 Union Select Code From JXC_Order Where FlagE > -1)";
    QStringList wrong = rows("Select L.BillCode, L.RelBillCode From v_cjio L Where L.RelBillCode <> '' And L.RelBillCode Not In " +
                             liveBill);
    wrong << rows("Select D.BillCode, D.RelBillCode From JXC_SFDetail D Inner Join JXC_SFB S On S.Code = D.BillCode Where "
                  "S.FlagE > -1 And D.EditFlag > -1 And D.RelBillCode <> '' And D.RelBillCode Not In " + liveBill);
    return wrong;
  }

  // Each partner's totals as its live bills give them: the stock bills' amounts (a customer's
  // deliveries count positive) and the payments.
  QStringList partnerTotalsFollowTheirBills(const RunBefore&) {
    QStringList wrong;
    const struct {
      const char* table;
      const char* name;
      const char* kinds;
      const char* sign;
      const char* payKind;
    } partners[] = {{"Pub_Customer", "Customer", "41,42,48", "-", "81"}, {"Pub_Vender", "Vender", "31,33", "", "71"}};
    for (const auto& p : partners) {
      const QString sql =
          QStringLiteral("Select P.Code, P.Name, Coalesce(P.TotalJE, 0), Coalesce(P.TotalYSFMoney, 0), "
                         "Coalesce((Select %4Sum(H.TotalPrice * H.InOutType) From JXC_IOCK H Where H.OrderType In (%3) "
                         "And H.FlagE > -1 And H.CustomerCode = P.Code And H.%2 = P.Name), 0), "
                         "Coalesce((Select Sum(S.TotalPrice) From JXC_SFB S Where S.OrderType = %5 And S.FlagE > -1 "
                         "And S.CustomerCode = P.Code And S.%2 = P.Name), 0) From %1 P")
              .arg(QLatin1String(p.table), QLatin1String(p.name), QLatin1String(p.kinds), QLatin1String(p.sign),
                   QLatin1String(p.payKind));
      for (const QString& r : rows(sql)) {
        const QStringList f = r.split('|');
        if (!runSame(f[2].toDouble(), f[4].toDouble()) || !runSame(f[3].toDouble(), f[5].toDouble()))
          wrong << QStringLiteral("%1 %2 totals %3/%4 vs bills %5/%6").arg(f[0], f[1], f[2], f[3], f[4], f[5]);
      }
    }
    return wrong;
  }

  using Invariant = QStringList (BillRandomRunTest::*)(const RunBefore&);
  struct NamedInvariant {
    const char* name;
    Invariant check;
  };
  std::vector<NamedInvariant> invariants() {
    return {
        {"stock and batch stock = movements of live lines", &BillRandomRunTest::stockEqualsMovements},
        {"header totals = sums of the lines", &BillRandomRunTest::headerTotalsEqualLines},
        {"cost = average over the remaining movements", &BillRandomRunTest::costIsTheAverage},
        {"executed = taken less returned", &BillRandomRunTest::executedIsTakenLessReturned},
        {"settled money = live fee rows", &BillRandomRunTest::settledMoneyIsTheLiveFeeRows},
        {"live lines point at live bills", &BillRandomRunTest::liveLinesPointAtLiveBills},
        {"partner totals = their live bills", &BillRandomRunTest::partnerTotalsFollowTheirBills},
    };
  }

  std::mt19937 rng;
};

TEST_P(BillRandomRunTest, EveryOperationKeepsTheFiguresOtherBillsHoldRight) {
  const QByteArray given = qgetenv("QX_BILL_RUN_SEED");
  const unsigned seed = given.isEmpty() ? 7501u : given.toUInt();
  std::cout << "[ seed ] QX_BILL_RUN_SEED=" << seed << std::endl;
  RecordProperty("seed", int(seed));
  rng.seed(seed);
  QMap<QString, int> done, refused;
  for (int step = 0; step < 200; ++step) {
    const RunBefore before = snapshot();
    QString what;
    told.clear();
    const bool ok = operate(&what);
    SCOPED_TRACE(::testing::Message() << "seed " << seed << ", step " << step << ": " << what.toStdString() << " ("
                                      << (ok ? "done" : "refused") << ") " << told.join(QLatin1Char('|')).toStdString());
    (ok ? done : refused)[what]++;
    if (qEnvironmentVariableIsSet("QX_BILL_RUN_DUMP"))
      std::cout << step << " " << what.toStdString() << (ok ? " done " : " refused ") << told.join('|').toStdString() << std::endl;
    if (!ok) {
      ASSERT_EQ(snapshot().rows, before.rows) << "a refused operation wrote something";
    }
    for (const NamedInvariant& inv : invariants()) {
      const QStringList wrong = (this->*inv.check)(before);
      ASSERT_TRUE(wrong.isEmpty()) << inv.name << ": " << wrong.join(QStringLiteral("; ")).toStdString()
                                   << (qEnvironmentVariableIsSet("QX_BILL_RUN_DUMP") ? "\n" + snapshot().rows.join("\n").toStdString() : "");
    }
  }
  for (auto it = done.begin(); it != done.end(); ++it)
    std::cout << "[ done ] " << it.key().toStdString() << " " << it.value() << ", refused " << refused.value(it.key()) << std::endl;
  // The run reached every kind of operation, each at least once carried out.
  EXPECT_GE(done.size(), 13) << "operations carried out: " << QStringList(done.keys()).join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, BillRandomRunTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
