// Many clerks on one data file at once: N clerk programs (1, 4, 8 and 20), each a process of its
// own with its own connection and program state, saving bills through the bill model (the bill
// window without its widgets) on one server database, and four on one stand-alone file.
//
//   day's mix        1,000 goods, 100 customers and 100 vendors, 3 warehouses: purchase
//                    receipts, sales orders, deliveries (typed, taken from an order, or made by
//                    the follow-up command), sales returns of deliveries (typed, or made by the
//                    follow-up command: of a follow-up delivery, a follow-up of a follow-up;
//                    of a delivery taken from an order, a recount that reaches the order),
//                    follow-up deliveries given to another customer and made again from their
//                    order (the new and the replaced bill's customers crossing between clerks),
//                    purchase returns, receipts moved to another warehouse, customer receipts
//                    and vendor payments settling deliveries and receipts, edits (returns
//                    too), deletes and voids of the clerk's own bills
//   contended mix    the same operations on 6 goods, 2 customers, 2 vendors and one warehouse
//                    (receipts moved between two), each clerk also editing, deleting and voiding
//                    the others' bills
//   SQLite file      the day's mix, 4 clerks on one stand-alone data file
//   logins           the day's and the contended mix again, half the clerks under a login of
//                    their own that may read and write every table but may not draw from the
//                    counters of new IDs, which the owner made before (as in an office whose
//                    clerks' login was added after the owner had worked alone): every clerk
//                    then takes new IDs as the largest plus one under the table's ID lock
//
// Each clerk is this program started again in its clerk mode (--clerk): it opens the shipped
// configuration and the data file, opens a model on every kind it saves, says it is ready and,
// once all are, works for the run's time, one operation after another with no pause, timing
// each (the bill opened, changed and saved, as a clerk does it in the window). An operation the
// program refuses by a rule (stock going below zero, a bill referenced or changed meanwhile by
// another clerk) is counted apart; one the database refused (a deadlock, a lock wait given up,
// any error trapped on the way) is a failed operation. Deadlocks are the server's own count
// for the run's database (pg_stat_database, after the run less before it: SQLSTATE 40P01,
// whether the program then retried or not).
//
// Printed per run: operations a second (all clerks: the operations that ended between the end of
// the run's first eighth, at least its first second, and the run's end, over that time; all clerks
// start at once and finish their last operations one by one after the run's end, and neither
// ramp is the pace the clerks keep, the more so the more clerks share the machine), the median, 95th percentile and longest time of an operation, deadlocks,
// failed operations and rule refusals, the machine's load and its CPU busy share while the clerks
// worked (near 100%: the machine, not the clerks' waits, limits the run), the server's own CPU
// time per operation (ServerCpu: every process of a server on this machine, the sessions that
// ended with the run included; a figure the cores the clerks share with the server do not blur
// the way a pace does); on the server, where the clerks'
// sessions waited (pg_stat_activity sampled every 50 ms: wait events and statements, and
// pg_locks: the lock modes waited for, by table).
// After each run every stored figure is compared with its recount, one query each: stock by
// warehouse and goods against the live movements, executed quantities of order lines against
// the live deliveries taken from them, settled money of receipts and deliveries against the
// live fee rows; a difference is a wrong result.
// Goals: no deadlock and no failed operation in any run (the login runs too); on the day's mix 8 clerks at least 3 x
// the operations a second of 1 clerk, the 95th percentile at 20 clerks at most 1 s; on the
// contended mix no operation over 5 s. 20 clerks against 8 is printed, with no goal: the clerks
// share the machine's cores with the server, and past 8 more clerks only share them more.
// A run lasts 8 s in the quick setting, 60 s otherwise (QX_CLERK_SECONDS sets it);
// QX_CLERK_COUNTS ("1,4,8,20") and QX_CLERK_MIXES ("day,contended,file,logins") choose the runs
// (the login runs at the counts above 1).
// The server runs need QX_PG_HOST/QX_PG_PORT (`eval "$(scripts/pgtest.sh start)"`).
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include <unistd.h>

#include "BareDb.h"
#include "BenchSupport.h"
#include "bills/OrderModel.h"
#include "bills/clsFee.h"
#include "bills/clsOrder.h"
#include "bills/mdlJxcFollow.h"
#include "bills/mdlJxcOrder.h"
#include "bills/mdlJxcTables.h"
#include "bills_model/FakeOrderView.h"
#include "common/AppInfo.h"
#include "common/ErrorTrap.h"
#include "goods/mdlMtl.h"
#include "grid/clsMtl.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "records/BillLink.h"
#include "support/QuietBillWindow.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"
#include "system/mdlNewID.h"
#include "system/mdlReg.h"

namespace {

// ---- the data ---------------------------------------------------------------------------------

constexpr int kGoods = 1000;
constexpr int kPartners = 100;  // customers, and as many vendors
constexpr int kHistoryBills = 3000;
constexpr int kHistoryLines = 10;
const QStringList kWarehouses = {QStringLiteral("一号仓"), QStringLiteral("二号仓"), QStringLiteral("三号仓")};

QString GoodsCode(int i) { return QStringLiteral("G%1").arg(1000 + i); }  // i in 1 .. kGoods
QString CustomerCode(int i) { return QStringLiteral("C%1").arg(100 + i); }
QString CustomerName(int i) { return QStringLiteral("客户%1").arg(i); }
QString VendorCode(int i) { return QStringLiteral("V%1").arg(100 + i); }
QString VendorName(int i) { return QStringLiteral("供应商%1").arg(i); }

// The goods, partners, an opening receipt per warehouse, earlier receipts and deliveries, and
// stored stock equal to the movements: SQL both engines take.
bool FillData(DataLink& db) {
  const QString n = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
  QStringList steps = {
      n.arg(kGoods) + QStringLiteral("INSERT INTO Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice) "
                                     "SELECT i, 'G' || (1000 + i), '商品' || i, '个', 10, 20 FROM n"),
      n.arg(kPartners) + QStringLiteral("INSERT INTO Pub_Customer (ID, Code, Name) SELECT i, 'C' || (100 + i), '客户' || i FROM n"),
      n.arg(kPartners) + QStringLiteral("INSERT INTO Pub_Vender (ID, Code, Name) SELECT i, 'V' || (100 + i), '供应商' || i FROM n"),
      // Bills 1-3: the opening stock of each warehouse, 10,000 of every goods item.
      QStringLiteral("INSERT INTO JXC_IOCK (ID, Code, OrderType, OrderCaption, InOutType, InCK, OutCK, CustomerCode, Vender, "
                     "TotalPrice, FlagE, CheckFlag) VALUES (1, 'QC1', 31, '采购收货单', 1, '一号仓', '', 'V101', '供应商1', 0, 0, 0), "
                     "(2, 'QC2', 31, '采购收货单', 1, '二号仓', '', 'V101', '供应商1', 0, 0, 0), "
                     "(3, 'QC3', 31, '采购收货单', 1, '三号仓', '', 'V101', '供应商1', 0, 0, 0)"),
      n.arg(kGoods * 3) +
          QStringLiteral("INSERT INTO JXC_IOCKCJB (ID, BillCode, OrderNo, CLCode, CLName, Unit, CKName, Amount, AmountExec, "
                         "IOType, CJPrice, Price, SumP, CostPrice, EditFlag) SELECT i, 'QC' || ((i - 1) / %1 + 1), "
                         "(i - 1) % %1 + 1, 'G' || (1000 + (i - 1) % %1 + 1), '商品', '个', CASE (i - 1) / %1 WHEN 0 THEN "
                         "'一号仓' WHEN 1 THEN '二号仓' ELSE '三号仓' END, 10000, 0, 1, 10, 10, 100000, 10, 0 FROM n")
              .arg(kGoods),
      // Earlier bills: receipts and deliveries of 10 lines over the goods, partners and warehouses.
      n.arg(kHistoryBills) +
          QStringLiteral("INSERT INTO JXC_IOCK (ID, Code, OrderType, OrderCaption, InOutType, InCK, OutCK, CustomerCode, "
                         "Customer, Vender, TotalPrice, YSFMoney, FlagE, CheckFlag) SELECT 3 + i, 'H' || i, "
                         "CASE WHEN i % 2 = 0 THEN 41 ELSE 31 END, CASE WHEN i % 2 = 0 THEN '销售出库单' ELSE '采购收货单' END, "
                         "CASE WHEN i % 2 = 0 THEN -1 ELSE 1 END, CASE WHEN i % 2 = 0 THEN '' ELSE CASE i % 3 WHEN 0 THEN "
                         "'一号仓' WHEN 1 THEN '二号仓' ELSE '三号仓' END END, CASE WHEN i % 2 = 0 THEN CASE i % 3 WHEN 0 THEN "
                         "'一号仓' WHEN 1 THEN '二号仓' ELSE '三号仓' END ELSE '' END, CASE WHEN i % 2 = 0 THEN 'C' ELSE 'V' END "
                         "|| (100 + i % %1 + 1), CASE WHEN i % 2 = 0 THEN '客户' || (i % %1 + 1) ELSE '' END, CASE WHEN i % 2 = 0 "
                         "THEN '' ELSE '供应商' || (i % %1 + 1) END, 0, 0, 0, 0 FROM n")
              .arg(kPartners),
      n.arg(kHistoryBills * kHistoryLines) +
          QStringLiteral("INSERT INTO JXC_IOCKCJB (ID, BillCode, OrderNo, CLCode, CLName, Unit, CKName, Amount, AmountExec, "
                         "IOType, CJPrice, Price, SumP, CostPrice, EditFlag) SELECT %1 + i, 'H' || ((i - 1) / %2 + 1), "
                         "(i - 1) % %2 + 1, 'G' || (1000 + (i * 7) % %3 + 1), '商品', '个', CASE ((i - 1) / %2 + 1) % 3 WHEN "
                         "0 THEN '一号仓' WHEN 1 THEN '二号仓' ELSE '三号仓' END, 1 + i % 5, 0, CASE WHEN ((i - 1) / %2 + 1) % 2 "
                         "= 0 THEN -1 ELSE 1 END, 10, 10, (1 + i % 5) * 10, 10, 0 FROM n")
              .arg(kGoods * 3)
              .arg(kHistoryLines)
              .arg(kGoods),
      QStringLiteral("UPDATE JXC_IOCK SET TotalPrice = (SELECT Sum(L.SumP) FROM JXC_IOCKCJB L WHERE L.BillCode = JXC_IOCK.Code)"),
      QStringLiteral("INSERT INTO JXC_CKCJB (ID, CKName, CLCode, Amount, GG) SELECT ROW_NUMBER() OVER (ORDER BY CKName, "
                     "CLCode), CKName, CLCode, Sum(Amount*IOType), '1' FROM v_cjkc GROUP BY CKName, CLCode"),
  };
  for (const QString& sql : steps)
    if (!db.ExecuteBound(sql, {})) {
      std::fprintf(stderr, "ClerkBench: %s\n", db.LastError().toUtf8().constData());
      return false;
    }
  if (benchdata::SettleAfterLoad(db)) return true;
  std::fprintf(stderr, "ClerkBench: %s\n", db.LastError().toUtf8().constData());
  return false;
}

// The figures other bills keep, each against its recount: the rows that differ (one query each).
struct Recount {
  const char* what;
  const char* sql;
};
const Recount kRecounts[] = {
    {"stock (warehouse and goods) = the live movements",
     "Select Count(*) From (Select CKName, CLCode, Sum(Amount) As Stored, Count(*) As Rows From JXC_CKCJB Group By CKName, "
     "CLCode) S Full Join (Select L.CKName, L.CLCode, Sum(L.Amount*L.IOType) As Moved From JXC_IOCKCJB L Inner Join JXC_IOCK H "
     "On H.Code = L.BillCode Where L.EditFlag > -1 And H.FlagE > -1 And H.OrderType Between 21 And 59 Group By L.CKName, "
     "L.CLCode) M On M.CKName = S.CKName And M.CLCode = S.CLCode Where S.Rows > 1 Or Abs(Coalesce(S.Stored, 0) - "
     "Coalesce(M.Moved, 0)) > 0.0001"},
    {"executed quantity of order lines = the live deliveries taken from them",
     "Select Count(*) From JXC_OrderCJB L Inner Join JXC_Order H On H.Code = L.BillCode Where H.FlagE > -1 And "
     "Abs(Coalesce(L.AmountExec, 0) - Coalesce((Select Sum(D.Amount - Coalesce(D.AmountExec, 0)) From v_cjio D Where "
     "D.OrderType = 41 And D.RelBillCode = L.BillCode And D.CLCode = L.CLCode), 0)) > 0.0001"},
    {"settled money of receipts and deliveries = the live fee rows",
     "Select Count(*) From JXC_IOCK H Where H.FlagE > -1 And H.OrderType In (31, 41) And Abs(Coalesce(H.YSFMoney, 0) - "
     "Coalesce((Select Sum(D.BCSFMoney) From JXC_SFDetail D Inner Join JXC_SFB S On S.Code = D.BillCode Where S.FlagE > -1 "
     "And D.EditFlag > -1 And D.RelBillCode = H.Code), 0)) > 0.004"},
};

// ---- a clerk -----------------------------------------------------------------------------------

enum class Mix { Day, Contended };

// What an operation came to.
enum class Outcome { Done, Refused, Failed };

// Texts that tell a failure of the database rather than a rule of the program.
bool IsFailureText(const QString& text) {
  for (const char* needle : {"数据库拒绝了这条记录", "其他用户正在保存数据", "旧版本数据库", "已经存在，请重新输入", "无法读取",
                             "deadlock", "40P01", "could not serialize", "database is locked"})
    if (text.contains(QString::fromUtf8(needle), Qt::CaseInsensitive)) return true;
  return false;
}

class Clerk {
 public:
  Clerk(Mix mix, int index, unsigned seed) : mix_(mix), index_(index), rng_(seed) {}

  // The kinds' models opened once, as a clerk's program has its windows' kinds read.
  void warmUp() {
    for (qint32 kind : {31, 2, 41, 42, 33, 81, 71}) open(kind);
  }

  // One operation; its name in *what.
  Outcome operate(QString* what) {
    told_.clear();
    what_.clear();
    errors_.clear();
    bool done = false;
    const int op = pick(100);
    if (op < 15) {
      what_ = QStringLiteral("receipt");
      done = goodsBill(31);
    } else if (op < 22) {
      what_ = QStringLiteral("sales order");
      done = goodsBill(2);
    } else if (op < 35) {
      what_ = QStringLiteral("delivery");
      done = goodsBill(41);
    } else if (op < 39) {
      what_ = QStringLiteral("delivery from an order");
      done = deliveryFromOrder(false);
    } else if (op < 43) {
      what_ = QStringLiteral("follow-up delivery");
      done = deliveryFromOrder(true);
    } else if (op < 47) {
      what_ = QStringLiteral("return");
      done = returnOf(41, false);
    } else if (op < 51) {
      what_ = QStringLiteral("follow-up return");
      done = returnOf(41, true);
    } else if (op < 53) {
      what_ = QStringLiteral("purchase return");
      done = returnOf(31, true);
    } else if (op < 58) {
      what_ = QStringLiteral("warehouse move");
      done = move();
    } else if (op < 66) {
      what_ = QStringLiteral("customer receipt");
      done = feeBill(81);
    } else if (op < 72) {
      what_ = QStringLiteral("vendor payment");
      done = feeBill(71);
    } else if (op < 83) {
      what_ = QStringLiteral("edit");
      done = edit();
    } else if (op < 86) {
      what_ = QStringLiteral("follow-up again");
      done = followUpAgain();
    } else if (op < 93) {
      what_ = QStringLiteral("delete");
      done = end(false);
    } else {
      what_ = QStringLiteral("void");
      done = end(true);
    }
    *what = what_;
    if (done) return Outcome::Done;
    if (!errors_.isEmpty()) return Outcome::Failed;
    for (const QString& t : std::as_const(told_))
      if (IsFailureText(t)) return Outcome::Failed;
    return Outcome::Refused;
  }
  // What the operation was told and what errors were trapped, joined.
  QString said() const { return (told_ + errors_).join(QLatin1Char('|')); }
  bool sawDeadlock() const {
    for (const QString& e : (told_ + errors_))
      if (e.contains(QLatin1String("40P01")) || e.contains(QLatin1String("deadlock"), Qt::CaseInsensitive)) return true;
    return false;
  }
  QStringList& errors() { return errors_; }
  QStringList& told() { return told_; }

 private:
  int pick(int n) { return int(rng_() % unsigned(n)); }
  bool contended() const { return mix_ == Mix::Contended; }
  int goodsCount() const { return contended() ? 6 : kGoods; }
  int partnerIndex() { return 1 + pick(contended() ? 2 : kPartners); }
  QString warehouse() { return contended() ? kWarehouses[0] : kWarehouses[pick(3)]; }

  mdlJxc::OrderModel& open(qint32 kind, const QString& code = {}) {
    model_.reset();
    view_ = std::make_unique<FakeOrderView>();
    model_ = std::make_unique<mdlJxc::OrderModel>(*view_, [this](const QString& m) { told_ << m; });
    clsOrderPtr bill;
    if (!code.isEmpty()) {
      bill = std::make_shared<clsOrder>();
      bill->SetOrderType(kind);
      bill->Code = code;
    }
    model_->Init(bill, kind, 0, 0, QString());
    prepareGrid(mdlJxc::OrderModel::GetPropType(model_->mlngOrderType));
    model_->OnLoad();
    return *model_;
  }
  // The line grid's columns as the window has them: goods lines or fee lines.
  void prepareGrid(qint32 propType) {
    static const QStringList numberKeys = {"Amount", "Price", "SumP", "RelTotalPrice", "YSFMoney", "YTMoney", "WSFMoney", "BCSFMoney"};
    const QStringList keys = propType == mdlJxc::kPropFee
                                 ? QStringList{"", "ID", "BillCode", "RelBillCode", "RelBillDate", "RelTotalPrice", "YSFMoney",
                                               "YTMoney", "WSFMoney", "BCSFMoney", "Remark", "FeeType", "FeeName"}
                                 : QStringList{"", "Code", "Name", "Unit", "Amount", "Price", "SumP", "CKName"};
    for (FlexGrid* grid : {view_->grdPage(), view_->grdSum()}) {
      grid->SetCols(int(keys.size()));
      grid->SetFixedCols(1);
      grid->SetFixedRows(grid == view_->grdPage() ? 1 : 0);
      grid->SetRows(1);
      for (int c = 0; c < keys.size(); ++c) {
        grid->SetColKey(c, keys[c]);
        if (numberKeys.contains(keys[c])) grid->SetColDataType(c, flexDTDouble);
      }
    }
  }
  // A goods line typed into the line grid.
  clsMtlPtr addLine(const QString& code, double amount, double price) {
    auto line = std::make_shared<clsMtl>();
    line->ID = -1;
    line->Code = code;
    line->name = QStringLiteral("商品");
    line->Unit = QStringLiteral("个");
    line->SetAmount(amount);
    line->SetOriginPrice(price);
    line->SetCJPrice(price);
    FlexGrid* g = view_->grdPage();
    const int row = g->Rows();
    g->SetRows(row + 1);
    g->SetTextMatrix(row, 0, QString::number(row));
    mdlMtl::UpdateMtlToGrid(g, line, row, true);
    return line;
  }
  void feeRow(int row, const QString& source, qint32 sourceKind, double money) {
    FlexGrid* g = view_->grdPage();
    if (g->Rows() <= row) g->SetRows(row + 1);
    auto fee = std::make_shared<clsFee>();
    fee->RelBillCode = source;
    fee->RelOrderType = sourceKind;
    fee->BCSFMoney = money;
    g->SetTextMatrix(row, g->ColIndex(QStringLiteral("RelBillCode")), source);
    g->SetTextMatrix(row, g->ColIndex(QStringLiteral("BCSFMoney")), QString::number(money));
    g->SetRowData(row, QVariant::fromValue(fee));
  }
  QStringList column(const QString& sql) {
    QStringList values;
    RecordsetPtr rs = gSys.DB->OpenRs(sql);
    // A query of the clerk's own that fails makes the operation a failed one.
    if (!rs) errors_ << gSys.DB->LastError();
    for (; rs && !rs->Eof(); rs->MoveNext()) values << rs->Value(0).toString();
    return values;
  }
  // The bills a clerk works on: his own in the day's mix, anyone's (the latest) in the
  // contended one; live ones of the kinds.
  QStringList bills(const QString& table, const QString& kinds, const QString& also = {}) {
    QString sql = QStringLiteral("Select Code From %1 Where FlagE > -1 And OrderType In (%2)").arg(table, kinds) + also;
    if (!contended()) sql += QStringLiteral(" And BillMan = ") + SqlStr(gSys.UserName);
    return column(sql.replace(QStringLiteral("Select Code"), QStringLiteral("Select Top 30 Code")) + QStringLiteral(" Order By ID Desc"));
  }
  QString any(const QStringList& list) { return list.isEmpty() ? QString() : list[pick(int(list.size()))]; }

  // A new goods bill; it names the operation, also where another operation found nothing to
  // work on and made one instead.
  bool goodsBill(qint32 kind) {
    what_ = kind == 31 ? QStringLiteral("receipt") : kind == 2 ? QStringLiteral("sales order") : QStringLiteral("delivery");
    const QString ck = warehouse();
    mdlJxc::OrderModel& m = open(kind);
    if (!m.mcOrder) return false;
    m.mcOrder->InCK = kind == 31 ? ck : QString();
    // A sales order names the warehouse its deliveries go out of.
    m.mcOrder->OutCK = kind == 41 || kind == 2 ? ck : QString();
    const int p = partnerIndex();
    if (kind == 31) {
      m.mcOrder->CustomerCode = VendorCode(p);
      m.mcOrder->Vender = VendorName(p);
    } else {
      m.mcOrder->CustomerCode = CustomerCode(p);
      m.mcOrder->Customer = CustomerName(p);
    }
    const int lines = contended() ? 1 + pick(3) : kind == 31 ? 3 + pick(6) : 2 + pick(5);
    QStringList used;
    for (int k = 0; k < lines; ++k) {
      const QString goods = GoodsCode(1 + pick(goodsCount()));
      if (used.contains(goods)) continue;
      used << goods;
      addLine(goods, kind == 31 ? 5 + pick(20) : 1 + pick(5), kind == 31 ? 8 + pick(5) : 15 + pick(10));
    }
    m.mbChanged = true;
    return m.ProcSaveOrder(false);
  }

  // The follow-up command's bill of the kind made from the stored bill `header` with its lines
  // read in `lines`, each of the quantity `amount` gives.
  bool followUpOf(const clsOrder& header, qint32 target, Recordset& lines, const std::function<double(const clsMtl&)>& amount) {
    FlexGrid grid;
    grid.SetCols(2);
    grid.SetFixedRows(1);
    grid.SetRows(1);
    for (; !lines.Eof(); lines.MoveNext()) {
      auto l = std::make_shared<clsMtl>();
      l->Serial(true, &lines);
      l->SetAmount(amount(*l));
      grid.SetRows(grid.Rows() + 1);
      grid.SetRowData(grid.Rows() - 1, QVariant::fromValue(l));
    }
    return mdlJxc::BuildRelOrder(header, target, &grid, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
                                 [this](const QString& m) { told_ << m; })
        .Saved;
  }

  // The stored sales order's header into *header and its lines (those `also` leaves), in their
  // order; nothing when it is gone or has no such line.
  RecordsetPtr salesOrder(const QString& order, const QString& also, clsOrder* header) {
    header->SetOrderType(2);
    header->Code = order;
    RecordsetPtr rs;
    if (mdlJxc::GetOrderInfo(*header, 2, rs) != mdlJxc::Stored::Yes) return nullptr;
    RecordsetPtr lines = gSys.DB->OpenRs(QStringLiteral("Select * From JXC_OrderCJB Where BillCode = ") + SqlStr(order) + also +
                                         QStringLiteral(" Order By OrderNo, ID"));
    return lines && !lines->Eof() ? lines : nullptr;
  }

  // A delivery of what is left of an open sales order: typed from its lines, or made by the
  // follow-up command.
  bool deliveryFromOrder(bool followUp) {
    // Orders not yet delivered in full.
    const QString order = any(bills(QStringLiteral("JXC_Order"), QStringLiteral("2"), QStringLiteral(" And Coalesce(FlagF, 0) = 0")));
    if (order.isEmpty()) return goodsBill(2);
    clsOrder header;
    RecordsetPtr lines = salesOrder(order, QStringLiteral(" And Amount > AmountExec"), &header);
    if (!lines) return false;
    if (followUp) return followUpOf(header, 41, *lines, [](const clsMtl& l) { return l.Amount() - l.AmountExec; });
    mdlJxc::OrderModel& m = open(41);
    if (!m.mcOrder) return false;
    m.mcOrder->OutCK = header.OutCK;
    m.mcOrder->CustomerCode = header.CustomerCode;
    m.mcOrder->Customer = header.Customer;
    for (; !lines->Eof(); lines->MoveNext()) {
      const double left = lines->Value(QStringLiteral("Amount")).toDouble() - lines->Value(QStringLiteral("AmountExec")).toDouble();
      const clsMtlPtr l = addLine(lines->Value(QStringLiteral("CLCode")).toString(), left,
                                  lines->Value(QStringLiteral("Price")).toDouble());
      l->RelBillCode = order;
      l->RelOrderType = 2;
    }
    m.mbChanged = true;
    return m.ProcSaveOrder(false);
  }

  // A delivery the follow-up command made from a sales order, given to another customer (an edit
  // in its window), then made again from the order with all the order's lines, which replaces it.
  // Two clerks doing so with deliveries that took each other's customers make follow-ups whose
  // new and replaced bills name the same two customers the other way round.
  bool followUpAgain() {
    // One no return and no receipt refers to yet: made again, it goes.
    const QString delivery = any(bills(QStringLiteral("JXC_IOCK"), QStringLiteral("41"),
                                       QStringLiteral(" And OldCode <> '' And Coalesce(YSFMoney, 0) = 0 And Not Exists (Select 1 "
                                                      "From JXC_IOCKCJB R Where R.RelBillCode = JXC_IOCK.Code)")));
    if (delivery.isEmpty()) {
      what_ = QStringLiteral("follow-up delivery");
      return deliveryFromOrder(true);
    }
    mdlJxc::OrderModel& m = open(41, delivery);
    if (!m.mcOrder || m.mcOrder->OldCode.isEmpty()) return false;
    const QString order = m.mcOrder->OldCode;
    int p = partnerIndex();
    if (CustomerCode(p) == m.mcOrder->CustomerCode) p = p % (contended() ? 2 : kPartners) + 1;
    m.mcOrder->CustomerCode = CustomerCode(p);
    m.mcOrder->Customer = CustomerName(p);
    m.mbChanged = true;
    if (!m.ProcSaveOrder(false)) return false;
    clsOrder header;
    RecordsetPtr lines = salesOrder(order, {}, &header);
    if (!lines) return false;
    return followUpOf(header, 41, *lines, [](const clsMtl& l) { return l.Amount(); });
  }

  // A customer receipt settling open deliveries (81) or a vendor payment settling open
  // receipts (71) of one partner: one or two rows, part or all of what is open.
  bool feeBill(qint32 kind) {
    const bool customer = kind == 81;
    const QString source = any(bills(QStringLiteral("JXC_IOCK"), customer ? QStringLiteral("41") : QStringLiteral("31")));
    if (source.isEmpty()) return goodsBill(customer ? 41 : 31);
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select CustomerCode, Customer, Vender From JXC_IOCK Where Code = ") + SqlStr(source));
    if (!rs || rs->Eof()) return false;
    const QString partner = rs->Value(0).toString();
    const QString name = rs->Value(customer ? 1 : 2).toString();
    const QStringList unpaid = column(QStringLiteral("Select Top 5 Code From JXC_IOCK Where FlagE > -1 And OrderType = %1 And "
                                                   "CustomerCode = %2 And TotalPrice - Coalesce(YSFMoney, 0) > 1 Order By ID "
                                                   "Desc")
                                        .arg(customer ? 41 : 31)
                                        .arg(SqlStr(partner)));
    if (unpaid.isEmpty()) return goodsBill(customer ? 41 : 31);
    mdlJxc::OrderModel& m = open(kind);
    if (!m.mcOrder) return false;
    m.mcOrder->CustomerCode = partner;
    (customer ? m.mcOrder->Customer : m.mcOrder->Vender) = name;
    const int rows = std::min<int>(1 + pick(2), int(unpaid.size()));
    for (int row = 1; row <= rows; ++row) feeRow(row, unpaid[row - 1], customer ? 41 : 31, 1 + pick(5));
    m.mbChanged = true;
    return m.ProcSaveOrder(false);
  }

  // A return of a stored delivery (41: a sales return, 42) or receipt (31: a purchase return, 33)
  // of one's own (anyone's in the contended mix): typed from part of its lines, or made by the
  // follow-up command from all of them. A delivery taken from an order makes the return's recount
  // reach the order behind it; one made by the follow-up command makes this a follow-up of a
  // follow-up.
  bool returnOf(qint32 sourceKind, bool followUp) {
    const qint32 target = sourceKind == 41 ? 42 : 33;
    const QString source = any(bills(QStringLiteral("JXC_IOCK"), QString::number(sourceKind)));
    if (source.isEmpty()) return goodsBill(sourceKind);
    clsOrder header;
    header.SetOrderType(sourceKind);
    header.Code = source;
    RecordsetPtr rs;
    if (mdlJxc::GetOrderInfo(header, sourceKind, rs) != mdlJxc::Stored::Yes) return false;
    RecordsetPtr lines = gSys.DB->OpenRs(QStringLiteral("Select * From JXC_IOCKCJB Where BillCode = ") + SqlStr(source) +
                                         QStringLiteral(" And EditFlag > -1 Order By OrderNo, ID"));
    if (!lines || lines->Eof()) return false;
    if (followUp) return followUpOf(header, target, *lines, [](const clsMtl&) { return 1.0; });
    mdlJxc::OrderModel& m = open(target);
    if (!m.mcOrder) return false;
    // A sales return comes into the warehouse the delivery went out of; a purchase return goes
    // out of the one the receipt came into.
    (target == 42 ? m.mcOrder->InCK : m.mcOrder->OutCK) = target == 42 ? header.OutCK : header.InCK;
    m.mcOrder->CustomerCode = header.CustomerCode;
    m.mcOrder->Customer = header.Customer;
    m.mcOrder->Vender = header.Vender;
    for (int k = 0; !lines->Eof(); lines->MoveNext(), ++k) {
      if (k > 0 && pick(2) == 0) continue;  // part of the lines
      const clsMtlPtr l = addLine(lines->Value(QStringLiteral("CLCode")).toString(), 1,
                                  lines->Value(QStringLiteral("Price")).toDouble());
      l->RelBillCode = source;
      l->RelOrderType = sourceKind;
    }
    m.mbChanged = true;
    return m.ProcSaveOrder(false);
  }

  // A receipt of one's own (anyone's in the contended mix) moved to another warehouse, as a
  // clerk corrects the warehouse a receipt was entered into: its lines leave one warehouse's
  // stock and join another's in one save.
  bool move() {
    const QString code = any(bills(QStringLiteral("JXC_IOCK"), QStringLiteral("31")));
    if (code.isEmpty()) return goodsBill(31);
    mdlJxc::OrderModel& m = open(31, code);
    if (!m.mcOrder) return false;
    // The contended mix moves between its first two warehouses.
    const int count = contended() ? 2 : int(kWarehouses.size());
    const int from = std::max<int>(0, int(kWarehouses.indexOf(m.mcOrder->InCK)));
    m.mcOrder->InCK = kWarehouses[(from + 1 + pick(count - 1)) % count];
    m.mbChanged = true;
    return m.ProcSaveOrder(false);
  }

  qint32 kindOf(const QString& table, const QString& code) {
    const QStringList k = column(QStringLiteral("Select OrderType From %1 Where Code = %2").arg(table, SqlStr(code)));
    return k.isEmpty() ? 0 : k[0].toInt();
  }
  // A bill of one's own (any, in the contended mix) to change: its code and kind.
  bool someBill(QString* code, qint32* kind) {
    const int t = pick(10);
    const QString table = t < 6 ? QStringLiteral("JXC_IOCK") : t < 8 ? QStringLiteral("JXC_Order") : QStringLiteral("JXC_SFB");
    const QString kinds = t < 6 ? QStringLiteral("31,41,33,42") : t < 8 ? QStringLiteral("2") : QStringLiteral("71,81");
    *code = any(bills(table, kinds));
    if (code->isEmpty()) return false;
    *kind = kindOf(table, *code);
    return *kind != 0;
  }

  // A stored bill opened, one goods line's quantity (or the first fee row's money) changed,
  // and saved again.
  bool edit() {
    QString code;
    qint32 kind = 0;
    if (!someBill(&code, &kind)) return goodsBill(31);
    mdlJxc::OrderModel& m = open(kind, code);
    FlexGrid* g = view_->grdPage();
    if (!m.mcOrder || g->Rows() <= g->FixedRows()) return false;
    const int row = g->FixedRows() + pick(g->Rows() - g->FixedRows());
    if (m.mlngPropType == mdlJxc::kPropFee) {
      const QVariant data = g->RowData(row);
      if (!data.canConvert<clsFeePtr>()) return false;
      const clsFeePtr fee = data.value<clsFeePtr>();
      if (!fee) return false;
      fee->BCSFMoney = 1 + pick(5);
      g->SetTextMatrix(row, g->ColIndex(QStringLiteral("BCSFMoney")), QString::number(fee->BCSFMoney));
    } else {
      const clsMtlPtr line = mdlMtl::MtlOfRowData(g->RowData(row));
      if (!line) return false;
      const double amount = kind == 31 ? 5 + pick(20) : kind == 33 || kind == 42 ? 1 : 1 + pick(5);
      line->SetAmount(amount);
      g->SetTextMatrix(row, g->ColIndex(QStringLiteral("Amount")), QString::number(amount));
      mdlMtl::UpdateMtlToGrid(g, line, row, true);
    }
    m.mbChanged = true;
    return m.ProcSaveOrder(false);
  }

  // A stored bill deleted (or voided), its question answered yes; done when it is no longer live.
  bool end(bool voiding) {
    QString code;
    qint32 kind = 0;
    if (!someBill(&code, &kind)) return goodsBill(41);
    mdlJxc::OrderModel& m = open(kind, code);
    if (!m.mcOrder) return false;
    m.ProcOrder(voiding ? 9 : 4, true);
    return column(QStringLiteral("Select Code From %1 Where FlagE > -1 And Code = %2")
                      .arg(mdlJxc::GetOrderTable(kind), SqlStr(code)))
        .isEmpty();
  }

  Mix mix_;
  int index_;
  std::mt19937 rng_;
  std::unique_ptr<FakeOrderView> view_;
  std::unique_ptr<mdlJxc::OrderModel> model_;
  QStringList told_, errors_;
  QString what_;
};

// The environment a clerk gets from the run.
const char* kEnvDbType = "QX_CLERK_DB_TYPE";
const char* kEnvDbSource = "QX_CLERK_DB_SOURCE";
const char* kEnvDbName = "QX_CLERK_DB_NAME";
const char* kEnvDbUser = "QX_CLERK_DB_USER";
const char* kEnvDbPwd = "QX_CLERK_DB_PWD";
const char* kEnvConfig = "QX_CLERK_CONFIG";
const char* kEnvGo = "QX_CLERK_GO";
const char* kEnvMix = "QX_CLERK_MIX";
const char* kEnvIndex = "QX_CLERK_INDEX";
const char* kEnvMs = "QX_CLERK_MS";

void Say(const QString& line) {
  std::printf("%s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

// The clerk's program: its own settings, configuration copy and connection; then the run.
// Prints "READY", then one "OP <kind> <outcome> <ms> <deadlock> <end> <what told>" line per
// operation and "SPAN <first start> <last end>" (ends and the span in ms since the epoch).
int RunClerk() {
  QTemporaryDir home;
  qputenv("HOME", QFile::encodeName(home.path()));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
  const QString cfg = QDir(home.path()).filePath(QStringLiteral("qxcfg.sys"));
  if (!QFile::copy(qEnvironmentVariable(kEnvConfig), cfg) || !QFile(cfg).setPermissions(QFile::ReadOwner | QFile::WriteOwner)) {
    Say(QStringLiteral("CLERK ERROR cannot copy the configuration"));
    return 1;
  }
  ResetSysGlobals();
  ResetParmGlobals();
  ResetSysSettings();
  mdlReg::InitRegKeys(QStringLiteral("SOFTWARE\\Tavrix\\qxrecords"), QStringLiteral("Postion"), QStringLiteral("Setting"),
                      QStringLiteral("WzdFile"), QStringLiteral("RecentFile"));
  gDbSys = std::make_shared<DataLink>();
  gDbSys->DBSource = cfg;
  auto link = std::make_shared<DataLink>();
  link->DBType = qEnvironmentVariableIntValue(kEnvDbType);
  link->DBSource = qEnvironmentVariable(kEnvDbSource);
  link->DBName = qEnvironmentVariable(kEnvDbName);
  link->DBUser = qEnvironmentVariable(kEnvDbUser);
  link->DBPwd = qEnvironmentVariable(kEnvDbPwd);
  if (!gDbSys->Open() || !link->Open()) {
    Say(QStringLiteral("CLERK ERROR ") + link->LastError() + gDbSys->LastError());
    return 1;
  }
  gSys.DB = link;
  gSys.DBType = link->DBType;
  gSys.DBVer = 19;
  gSoftID = 17;
  const int index = qEnvironmentVariableIntValue(kEnvIndex);
  gSys.UserID = 1;
  gSys.PermUserID = 1;
  gSys.UserName = QStringLiteral("营业员%1").arg(index);
  gParm.MoneyLen = 2;
  gParm.AllowZeroKC = 0;
  gParm.GoodsPriceCalcType = 1;
  gParm.THAutoCalcDD = 1;
  gSet.AutoCKTip = 0;
  mdlJxc::InstallOrderTables();
  mdlBillLink::SetBillWindowFactory([] { return std::make_unique<QuietBillWindow>(); });
  // Every delete and void is confirmed; a follow-up's window is closed unchanged; any other
  // box is acknowledged.
  const Mix mix = qEnvironmentVariable(kEnvMix) == QLatin1String("contended") ? Mix::Contended : Mix::Day;
  Clerk clerk(mix, index, 7919u * unsigned(index + 1) + (mix == Mix::Contended ? 17u : 0u));
  SetModalHandler([&clerk](const ModalRequest& r) {
    if (r.kind == ModalKind::Dialog) return ModalAnswer{int(QDialog::Rejected), {}, {}, 0};
    if (r.kind != ModalKind::MsgBox) return CancelAnswer(r);
    if (r.text.contains(QStringLiteral("确实要删除单据")) || r.text.contains(QStringLiteral("确实要作废单据")))
      return ModalAnswer{vbYes, {}, {}, 0};
    clerk.told() << r.text;
    const QList<int> buttons = MsgBoxButtonResults(r.buttons);
    return ModalAnswer{buttons.contains(vbOK) ? vbOK : MsgBoxEscapeResult(r.buttons), {}, {}, 0};
  });
  SetErrorSink([&clerk](const ErrorRecord& e) {
    clerk.errors() << QStringLiteral("%1.%2: %3 %4").arg(e.source, e.procedure, e.description, e.context.left(120));
  });
  clerk.warmUp();
  Say(QStringLiteral("READY"));
  const QString go = qEnvironmentVariable(kEnvGo);
  while (!QFile::exists(go)) QThread::msleep(5);
  const qint64 runMs = qEnvironmentVariableIntValue(kEnvMs);
  QElapsedTimer run;
  run.start();
  const qint64 first = QDateTime::currentMSecsSinceEpoch();
  qint64 last = first;
  while (run.elapsed() < runMs) {
    QString what;
    QElapsedTimer t;
    t.start();
    const Outcome outcome = clerk.operate(&what);
    const double ms = t.nsecsElapsed() / 1e6;
    last = QDateTime::currentMSecsSinceEpoch();
    const char* name = outcome == Outcome::Done ? "done" : outcome == Outcome::Refused ? "refused" : "failed";
    QString said = clerk.said();
    said.replace(QLatin1Char('\n'), QLatin1Char(' '));
    Say(QStringLiteral("OP\t%1\t%2\t%3\t%4\t%5\t%6")
            .arg(what, QLatin1String(name))
            .arg(ms, 0, 'f', 2)
            .arg(clerk.sawDeadlock() ? 1 : 0)
            .arg(last)
            .arg(said.left(300)));
  }
  Say(QStringLiteral("SPAN\t%1\t%2").arg(first).arg(last));
  mdlBillLink::SetBillWindowFactory({});
  SetErrorSink({});
  gSys.DB.reset();
  gDbSys.reset();
  return 0;
}

// ---- the run -----------------------------------------------------------------------------------

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = size_t(std::ceil(p * double(v.size()))) - (p > 0 ? 1 : 0);
  return v[std::min(i, v.size() - 1)];
}

QString LoadAverage() {
  QFile f(QStringLiteral("/proc/loadavg"));
  return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 0) : QStringLiteral("?");
}

// The machine's CPU time so far, busy and in all (jiffies of /proc/stat's first line): what a run
// used of the machine is the busy share of the difference between its end and its start.
struct CpuTimes {
  qint64 busy = 0, total = 0;
  static CpuTimes Now() {
    CpuTimes t;
    QFile f(QStringLiteral("/proc/stat"));
    if (!f.open(QIODevice::ReadOnly)) return t;
    const QList<QByteArray> v = f.readLine().simplified().split(' ');
    for (int i = 1; i < v.size(); ++i) {
      const qint64 n = v[i].toLongLong();
      t.total += n;
      if (i != 4 && i != 5) t.busy += n;  // all but idle and iowait
    }
    return t;
  }
  static double BusyShare(const CpuTimes& from, const CpuTimes& to) {
    const qint64 total = to.total - from.total;
    return total > 0 ? double(to.busy - from.busy) / double(total) : 0;
  }
};

// The CPU time (user and system) a PostgreSQL server on this machine has used so far, in
// seconds: its postmaster's with that of the sessions and workers it has reaped (each ended
// session), and that of its processes still running. The difference between two readings is
// what the whole server used in between, the sessions of clerks that left included. Found from
// a session of the run's database on a link of the benchmark (its process's parent); none when
// that process is not a local server's (another machine or a container names other processes).
class ServerCpu {
 public:
  explicit ServerCpu(DataLink& session, const QString& database) {
    RecordsetPtr rs = session.OpenRs(QStringLiteral("select pg_backend_pid()"));
    if (!rs || rs->Eof()) return;
    const qint64 backend = rs->Value(0).toLongLong();
    Stat own;
    // A local session's process names its database in its title; its parent is the server's.
    if (!read(backend, &own) || !file(backend, "cmdline").toLower().contains(database.toLower().toUtf8()) ||
        file(own.ppid, "comm").trimmed() != QByteArray("postgres"))
      return;
    postmaster_ = own.ppid;
  }
  bool Known() const { return postmaster_ > 0; }
  double Seconds() const {
    Stat main;
    if (!Known() || !read(postmaster_, &main)) return -1;
    qint64 ticks = main.self + main.children;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& p : pids) {
      bool number = false;
      const qint64 pid = p.toLongLong(&number);
      Stat child;
      if (number && read(pid, &child) && child.ppid == postmaster_) ticks += child.self + child.children;
    }
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
  }

 private:
  struct Stat {
    qint64 ppid = 0, self = 0, children = 0;  // clock ticks: utime + stime, cutime + cstime
  };
  static bool read(qint64 pid, Stat* s) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = f.readAll();
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0) return false;
    const QList<QByteArray> v = text.mid(close + 2).split(' ');  // from the state (field 3) on
    if (v.size() < 15) return false;
    s->ppid = v[1].toLongLong();
    s->self = v[11].toLongLong() + v[12].toLongLong();
    s->children = v[13].toLongLong() + v[14].toLongLong();
    return true;
  }
  // A file of the process in /proc: its command line (a session's carries its title) or name.
  static QByteArray file(qint64 pid, const char* name) {
    QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  qint64 postmaster_ = 0;
};

struct RunResult {
  QString label;
  int clerks = 0;
  int ops = 0;
  double seconds = 0;
  double opsPerSecond = 0;
  double medianMs = 0, p95Ms = 0, longestMs = 0;
  long deadlocks = 0;        // the server's count (-1: not on a server)
  double serverCpuMs = -1;   // the server's CPU time per operation (-1: not measured)
  int deadlockOps = 0;       // operations that were told of one
  int failed = 0, refused = 0;
  QString load;  // the machine's load average at the run's end
  double busy = 0;  // the machine's CPU busy share while the clerks worked
  bool ran = false;
};

// Where the clerks' sessions waited, sampled while they work (on a connection of its own to the
// run's database, so that the tables of the locks waited for have their names).
class WaitSampler {
 public:
  explicit WaitSampler(std::shared_ptr<DataLink> db) : db_(std::move(db)) {}
  void sample() {
    if (!db_) return;
    ++samples_;
    RecordsetPtr rs = db_->OpenRs(QStringLiteral(
        "select coalesce(wait_event_type, 'CPU'), coalesce(wait_event, 'running'), left(query, 80) from pg_stat_activity "
        "where datname = current_database() and state = 'active' and pid <> pg_backend_pid()"));
    for (; rs && !rs->Eof(); rs->MoveNext()) {
      const QString type = rs->Value(0).toString();
      ++events_[type + QLatin1Char('/') + rs->Value(1).toString()];
      ++active_;
      const QString statement = rs->Value(2).toString().simplified().left(70);
      ++running_[statement];
      if (type == QLatin1String("Lock")) ++statements_[statement];
    }
    rs = db_->OpenRs(QStringLiteral("select coalesce(c.relname, l.locktype), l.mode from pg_locks l left join pg_class c on "
                                    "c.oid = l.relation where not l.granted"));
    for (; rs && !rs->Eof(); rs->MoveNext()) ++locks_[rs->Value(0).toString() + QLatin1Char(' ') + rs->Value(1).toString()];
  }
  void print() const {
    if (!db_ || samples_ == 0) return;
    std::printf("    sessions working (average of %d samples): %.1f\n", samples_, double(active_) / samples_);
    printTop("    waiting on (share of the working sessions' samples):", events_, active_);
    printTop("    statements running or waiting:", running_, active_);
    printTop("    statements waiting for a lock:", statements_, active_);
    int waits = 0;
    for (const auto& [k, v] : locks_) waits += v;
    printTop("    locks waited for (table or kind, mode):", locks_, waits);
  }

 private:
  static void printTop(const char* title, const std::map<QString, int>& counts, int total) {
    std::vector<std::pair<int, QString>> top;
    for (const auto& [k, v] : counts) top.push_back({v, k});
    std::sort(top.rbegin(), top.rend());
    if (top.empty()) return;
    std::printf("%s\n", title);
    for (size_t i = 0; i < top.size() && i < 6; ++i)
      std::printf("      %5.1f%%  %s\n", total ? 100.0 * top[i].first / total : 0.0, top[i].second.toUtf8().constData());
  }
  std::shared_ptr<DataLink> db_;
  int samples_ = 0, active_ = 0;
  std::map<QString, int> events_, running_, statements_, locks_;
};

using Engine = benchdata::BillBenchData::Engine;

class Bench {
 public:
  bool prepare() {
    if (!dir_.isValid()) return false;
    dir_.setAutoRemove(!qEnvironmentVariableIsSet("QX_CLERK_KEEP"));
    // The shipped configuration, with the bill kinds' header fields taken out: the clerks set
    // the partner and warehouses in the model's record, which the fields would be read over.
    config_ = dir_.filePath(QStringLiteral("qxcfg.sys"));
    if (!QFile::copy(QStringLiteral(QX_BENCH_DATA_DIR "/qxcfg.sys"), config_) ||
        !QFile(config_).setPermissions(QFile::ReadOwner | QFile::WriteOwner))
      return false;
    {
      DataLink cfg;
      cfg.DBSource = config_;
      if (!cfg.Open() || !cfg.Execute(QStringLiteral("Delete From OrderField"))) return false;
    }
    if (!data_.makeFile("ClerkBench")) return false;
    std::shared_ptr<DataLink> file = data_.link(Engine::File);
    return file && FillData(*file);
  }
  // The server's filled database every run copies; false without a server (said) or when it
  // cannot be made.
  bool prepareServer() {
    if (!data_.makeServer("ClerkBench")) return false;
    std::shared_ptr<DataLink> db = data_.link(Engine::Server);
    return db && FillData(*db);
  }
  ~Bench() {
    for (const QString& d : std::as_const(made_)) data_.admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(d));
    // Its rights went with the run databases.
    if (!clerksLogin_.isEmpty()) data_.admin(QStringLiteral("DROP ROLE IF EXISTS %1").arg(clerksLogin_));
  }

  // The login half the clerks of a login run work under, made once (named for the benchmark's
  // database, so that two benchmarks on one server never share it); empty (said) when it
  // cannot be made.
  QString clerksLogin() {
    if (!clerksLogin_.isEmpty()) return clerksLogin_;
    const QString name = data_.database() + QStringLiteral("_clerks");
    data_.admin(QStringLiteral("DROP ROLE IF EXISTS %1").arg(name));
    if (!data_.admin(QStringLiteral("CREATE ROLE %1 LOGIN").arg(name))) {
      std::fprintf(stderr, "ClerkBench: the clerks' login could not be made\n");
      return {};
    }
    clerksLogin_ = name;
    return clerksLogin_;
  }

  // A login run's database as its office has it: the owner's counters of new IDs made (the
  // owner's first ID of every table whose ID column the table does not number itself, drawn as
  // the program draws it), and the clerks' login given every table and the tables' own
  // sequences (the code holds' numbering), not the counters. False (said) when it cannot be set
  // up.
  bool prepareLoginRun(const QString& database, const QString& login) {
    DataLink owner;
    data_.pointAt(owner, database);
    if (!owner.Open()) return false;
    bool ok = owner.ExecuteBound(QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(login), {}) &&
              owner.ExecuteBound(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1").arg(login), {}) &&
              owner.ExecuteBound(QStringLiteral("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO %1").arg(login), {});
    RecordsetPtr rs = ok ? owner.OpenRs(QStringLiteral("Select c.table_name From information_schema.columns c Join "
                                                       "information_schema.tables t On t.table_name = c.table_name And "
                                                       "t.table_schema = c.table_schema Where c.table_schema = 'public' And "
                                                       "c.column_name = 'id' And t.table_type = 'BASE TABLE' And c.data_type "
                                                       "In ('integer', 'bigint', 'smallint') And c.is_identity = 'NO' And "
                                                       "c.column_default Is Null"))
                         : nullptr;
    QStringList tables;
    for (; rs && !rs->Eof(); rs->MoveNext()) tables << rs->Value(0).toString();
    ok = ok && rs && ErrorTrap(QStringLiteral("ClerkBench"), QStringLiteral("prepareLoginRun"), [&] {
           for (const QString& table : std::as_const(tables)) mdlIndex::GetNewID(owner, table);
         });
    // The counters the data file had before too.
    RecordsetPtr counters = ok ? owner.OpenRsBound(QStringLiteral("Select relname From pg_class Where relkind = 'S' And "
                                                                  "relname Like 'qx!_newid!_%' Escape '!'"),
                                                   {})
                               : nullptr;
    ok = ok && counters;
    for (; ok && !counters->Eof(); counters->MoveNext())
      ok = owner.ExecuteBound(QStringLiteral("REVOKE ALL ON SEQUENCE %1 FROM %2").arg(counters->Value(0).toString(), login), {});
    if (!ok) std::fprintf(stderr, "ClerkBench: the login run could not be set up: %s\n", owner.LastError().toUtf8().constData());
    return ok;
  }

  // `login`: the login every second clerk works under (empty: all under the owner's).
  RunResult run(const QString& mix, int clerks, bool server, int seconds, const QString& login = {}) {
    RunResult result;
    result.clerks = clerks;
    result.label = server ? QStringLiteral("%1 mix, %2 clerk%3").arg(mix == QLatin1String("day") ? QStringLiteral("day's")
                                                                                             : QStringLiteral("contended"))
                                .arg(clerks)
                                .arg(clerks == 1 ? "" : "s")
                          : QStringLiteral("SQLite file, day's mix, %1 copies").arg(clerks);
    if (!login.isEmpty()) result.label += QStringLiteral(", half without the ID counters");
    // A fresh copy of the filled data for each run.
    const QString database = QStringLiteral("%1_%2_%3%4").arg(data_.database(), mix).arg(clerks).arg(login.isEmpty() ? "" : "_l");
    const QString file = dir_.filePath(QStringLiteral("run-%1-%2.sys").arg(mix).arg(clerks));
    DataLink where;
    if (server) {
      if (!data_.admin(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(database, data_.database()))) return result;
      made_ << database;
      data_.pointAt(where, database);
      if (!login.isEmpty() && !prepareLoginRun(database, login)) return result;
    } else {
      QFile::remove(file);
      if (!QFile::copy(data_.file(), file)) return result;
      where.DBSource = file;
    }
    const QString go = dir_.filePath(QStringLiteral("go-%1-%2").arg(mix).arg(clerks));
    QFile::remove(go);
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int i = 0; i < clerks; ++i) {
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert(QString::fromLatin1(kEnvDbType), QString::number(where.DBType));
      env.insert(QString::fromLatin1(kEnvDbSource), where.DBSource);
      env.insert(QString::fromLatin1(kEnvDbName), where.DBName);
      const bool clerksLogin = !login.isEmpty() && i % 2 == 1;
      env.insert(QString::fromLatin1(kEnvDbUser), clerksLogin ? login : where.DBUser);
      env.insert(QString::fromLatin1(kEnvDbPwd), clerksLogin ? QString() : where.DBPwd);
      env.insert(QString::fromLatin1(kEnvConfig), config_);
      env.insert(QString::fromLatin1(kEnvGo), go);
      env.insert(QString::fromLatin1(kEnvMix), mix);
      env.insert(QString::fromLatin1(kEnvIndex), QString::number(i + 1));
      env.insert(QString::fromLatin1(kEnvMs), QString::number(seconds * 1000));
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
      auto p = std::make_unique<QProcess>();
      p->setProcessEnvironment(env);
      p->setProcessChannelMode(QProcess::SeparateChannels);
      p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--clerk")});
      procs.push_back(std::move(p));
    }
    std::vector<QByteArray> out(clerks);
    auto drain = [&] {
      for (int i = 0; i < clerks; ++i) {
        procs[i]->waitForReadyRead(0);
        out[i] += procs[i]->readAllStandardOutput();
      }
    };
    // All ready, then go.
    QElapsedTimer wait;
    wait.start();
    for (;;) {
      drain();
      int ready = 0, gone = 0;
      for (int i = 0; i < clerks; ++i) {
        ready += out[i].contains("READY\n");
        gone += procs[i]->state() == QProcess::NotRunning;
      }
      if (ready == clerks) break;
      if (gone > 0 || wait.elapsed() > 120000) {
        for (int i = 0; i < clerks; ++i)
          if (!out[i].contains("READY\n"))
            std::fprintf(stderr, "clerk %d: %s%s\n", i + 1, out[i].constData(), procs[i]->readAllStandardError().constData());
        benchdata::FailResult(result.label.toUtf8().constData(), QStringLiteral("a clerk did not start"));
        for (auto& p : procs) p->kill();
        for (auto& p : procs) p->waitForFinished(5000);
        return result;
      }
      QThread::msleep(20);
    }
    std::shared_ptr<DataLink> probe;
    if (server) {
      probe = std::make_shared<DataLink>();
      data_.pointAt(*probe, database);
      if (!probe->Open()) probe.reset();
    }
    WaitSampler sampler(probe);
    const long deadlocksBefore = server ? serverDeadlocks(database, false) : -1;
    std::optional<ServerCpu> serverCpu;
    if (probe) serverCpu.emplace(*probe, database);
    const double serverFrom = serverCpu && serverCpu->Known() ? serverCpu->Seconds() : -1;
    const CpuTimes cpuFrom = CpuTimes::Now();
    QFile(go).open(QIODevice::WriteOnly);
    for (;;) {
      drain();
      bool running = false;
      for (auto& p : procs) running = running || p->state() != QProcess::NotRunning;
      if (!running) break;
      sampler.sample();
      QThread::msleep(50);
    }
    result.busy = CpuTimes::BusyShare(cpuFrom, CpuTimes::Now());
    drain();
    probe.reset();
    result.ran = true;

    // The operations.
    std::vector<double> ms;
    std::vector<qint64> ends;
    qint64 first = 0, last = 0;
    std::map<QString, int> refusals, failures;
    std::map<QString, std::pair<int, double>> kinds;
    for (int i = 0; i < clerks; ++i) {
      if (procs[i]->exitCode() != 0 || !out[i].contains("SPAN\t")) {
        benchdata::FailResult(result.label.toUtf8().constData(),
                              QStringLiteral("clerk %1 ended with %2: %3").arg(i + 1).arg(procs[i]->exitCode())
                                  .arg(QString::fromUtf8(procs[i]->readAllStandardError().right(600))));
        continue;
      }
      for (const QByteArray& raw : out[i].split('\n')) {
        const QStringList f = QString::fromUtf8(raw).split(QLatin1Char('\t'));
        if (f.value(0) == QLatin1String("SPAN")) {
          const qint64 a = f.value(1).toLongLong(), b = f.value(2).toLongLong();
          first = first == 0 ? a : std::min(first, a);
          last = std::max(last, b);
        }
        if (f.value(0) != QLatin1String("OP") || f.size() < 6) continue;
        const double t = f[3].toDouble();
        ms.push_back(t);
        ends.push_back(f[5].toLongLong());
        kinds[f[1]].first++;
        kinds[f[1]].second += t;
        if (f[4] == QLatin1String("1")) ++result.deadlockOps;
        if (f[2] == QLatin1String("refused")) {
          ++result.refused;
          ++refusals[f[1] + QStringLiteral(": ") + f.value(6).left(60)];
        } else if (f[2] == QLatin1String("failed")) {
          ++result.failed;
          ++failures[f[1] + QStringLiteral(": ") + f.value(6).left(160)];
        }
      }
    }
    // The pace the clerks keep: the operations that ended after the run's first eighth (at least
    // a second) and before its end, over that time.
    const qint64 from = first + std::max<qint64>(1000, seconds * 1000 / 8), to = first + qint64(seconds) * 1000;
    result.ops = int(std::count_if(ends.begin(), ends.end(), [&](qint64 e) { return e > from && e <= to; }));
    result.seconds = last > first ? (to - from) / 1000.0 : 0;
    result.opsPerSecond = result.seconds > 0 ? result.ops / result.seconds : 0;
    result.medianMs = Percentile(ms, 0.5);
    result.p95Ms = Percentile(ms, 0.95);
    result.longestMs = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
    // Once the clerks' sessions have left (their statistics sent, their processes reaped).
    const long deadlocksAfter = server ? serverDeadlocks(database, true) : -1;
    result.deadlocks = deadlocksAfter < 0 ? -1 : deadlocksAfter - std::max(0L, deadlocksBefore);
    if (serverFrom >= 0 && !ms.empty()) {
      const double serverTo = serverCpu->Seconds();
      if (serverTo >= serverFrom) result.serverCpuMs = 1000 * (serverTo - serverFrom) / double(ms.size());
    }
    result.load = LoadAverage();

    std::printf("\n%s: %d operations in %.1f s: %.1f a second; per operation median %.0f ms, 95th percentile %.0f ms, longest "
                "%.0f ms; deadlocks %s, failed %d, refused by a rule %d; load %s, CPU busy %.0f%%; server CPU %s a "
                "operation\n",
                result.label.toUtf8().constData(), result.ops, result.seconds, result.opsPerSecond, result.medianMs,
                result.p95Ms, result.longestMs,
                server ? QByteArray::number(qlonglong(result.deadlocks)).constData() : "(none on a file)", result.failed,
                result.refused, result.load.toUtf8().constData(), 100 * result.busy,
                (result.serverCpuMs >= 0 ? QByteArray::number(result.serverCpuMs, 'f', 2) + " ms"
                 : server             ? QByteArray("(not measured: not a server on this machine)")
                                      : QByteArray("(none on a file)"))
                    .constData());
    if (result.deadlockOps > 0) std::printf("    operations told of a deadlock: %d\n", result.deadlockOps);
    std::printf("    by operation (count, mean ms):");
    for (const auto& [k, v] : kinds) std::printf(" %s %d/%.0f;", k.toUtf8().constData(), v.first, v.second / std::max(1, v.first));
    std::printf("\n");
    printTop("    failed:", failures);
    printTop("    refused:", refusals);
    sampler.print();
    recount(result.label, where);
    dropRun(server, database, file);
    std::fflush(stdout);
    return result;
  }

 private:
  void dropRun(bool server, const QString& database, const QString& file) {
    if (qEnvironmentVariableIsSet("QX_CLERK_KEEP")) {
      // Kept to be looked into: the run's database or file stays (and is named).
      std::printf("    kept: %s\n", (server ? database : file).toUtf8().constData());
      made_.removeAll(database);
    } else if (server) {
      data_.admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
      made_.removeAll(database);
    } else {
      QFile::remove(file);
    }
  }

  static void printTop(const char* title, const std::map<QString, int>& counts) {
    if (counts.empty()) return;
    std::vector<std::pair<int, QString>> top;
    for (const auto& [k, v] : counts) top.push_back({v, k});
    std::sort(top.rbegin(), top.rend());
    std::printf("%s\n", title);
    for (size_t i = 0; i < top.size() && i < 6; ++i) std::printf("      %4d  %s\n", top[i].first, top[i].second.toUtf8().constData());
  }
  // The server's count of deadlocks in the database (0 before it has any statistics); `settle`:
  // once the clerks' sessions have left theirs.
  long serverDeadlocks(const QString& database, bool settle) const {
    if (settle) QThread::msleep(1200);
    DataLink db;
    data_.pointAt(db, QStringLiteral("postgres"));
    RecordsetPtr rs = db.Open() ? db.OpenRsBound(QStringLiteral("select deadlocks from pg_stat_database where datname = ?"), {database})
                                : nullptr;
    if (!rs) return -1;
    return rs->Eof() || rs->Value(0).isNull() ? 0 : rs->Value(0).toLongLong();
  }
  // Every stored figure against its recount, one query each.
  void recount(const QString& label, DataLink& db) {
    const QByteArray side = label.toUtf8();
    if (!db.Open()) {
      benchdata::FailResult(side.constData(), QStringLiteral("cannot open the data to recount: ") + db.LastError());
      return;
    }
    for (const Recount& r : kRecounts) {
      RecordsetPtr rs = db.OpenRs(QString::fromUtf8(r.sql));
      if (!rs || rs->Eof())
        benchdata::FailResult(side.constData(), QStringLiteral("the recount of %1 failed: %2").arg(QString::fromUtf8(r.what), db.LastError()));
      else if (rs->Value(0).toInt() != 0)
        benchdata::FailResult(side.constData(), QStringLiteral("%1 rows differ from their recount: %2").arg(rs->Value(0).toInt()).arg(QString::fromUtf8(r.what)));
    }
    db.Close();
  }

  QTemporaryDir dir_;
  QString config_;
  benchdata::BillBenchData data_;
  QStringList made_;
  QString clerksLogin_;
};

// The login runs: the day's and the contended mix at each count above 1, half the clerks under
// a login without the ID counters; by mix, then count.
void RunLoginRuns(Bench& bench, int seconds, std::map<QString, std::map<int, RunResult>>* results);

QList<int> Counts() {
  QList<int> counts;
  for (const QString& c : qEnvironmentVariable("QX_CLERK_COUNTS", QStringLiteral("1,4,8,20")).split(QLatin1Char(',')))
    if (c.toInt() > 0) counts << c.toInt();
  return counts;
}

void PrintCount(const QString& label, const char* what, double count) {
  benchdata::PrintFigure(label + QStringLiteral(": ") + QLatin1String(what), QStringLiteral("%1").arg(count), count, 0);
}

void RunLoginRuns(Bench& bench, int seconds, std::map<QString, std::map<int, RunResult>>* results) {
  const QString login = bench.clerksLogin();
  if (login.isEmpty()) return;
  for (const QString& mix : {QStringLiteral("day"), QStringLiteral("contended")})
    for (int n : Counts())
      if (n > 1) (*results)[mix + QStringLiteral(" logins")][n] = bench.run(mix, n, true, seconds, login);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && qstrcmp(argv[1], "--clerk") == 0) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppInfo::PinLocalTimeZone();
    return RunClerk();
  }
  QCoreApplication app(argc, argv);
  const int seconds = qEnvironmentVariableIntValue("QX_CLERK_SECONDS") > 0 ? qEnvironmentVariableIntValue("QX_CLERK_SECONDS")
                                                                             : benchdata::Sized(60, 8);
  const QStringList mixes =
      qEnvironmentVariable("QX_CLERK_MIXES", QStringLiteral("day,contended,file,logins")).split(QLatin1Char(','));
  Bench bench;
  if (!bench.prepare()) {
    std::fprintf(stderr, "ClerkBench: the data file could not be made\n");
    return 1;
  }
  std::printf("ClerkBench: %d s a run, load at start %s\n", seconds, LoadAverage().toUtf8().constData());
  std::map<QString, std::map<int, RunResult>> results;
  const bool server = (mixes.contains(QStringLiteral("day")) || mixes.contains(QStringLiteral("contended")) ||
                       mixes.contains(QStringLiteral("logins"))) &&
                      bench.prepareServer();
  if (server)
    for (const QString& mix : {QStringLiteral("day"), QStringLiteral("contended")})
      if (mixes.contains(mix))
        for (int n : Counts()) results[mix][n] = bench.run(mix, n, true, seconds);
  if (server && mixes.contains(QStringLiteral("logins"))) RunLoginRuns(bench, seconds, &results);
  if (mixes.contains(QStringLiteral("file"))) results[QStringLiteral("file")][4] = bench.run(QStringLiteral("day"), 4, false, seconds);

  // The runs in one table, then the goals.
  std::printf("\n| run | operations a second | median | 95th percentile | longest | deadlocks | failed | refused by a rule | load "
              "| server CPU an operation |\n"
              "|---|---|---|---|---|---|---|---|---|---|\n");
  for (const auto& [mix, runs] : results)
    for (const auto& [n, r] : runs)
      if (r.ran)
        std::printf("| %s | %.1f | %.0f ms | %.0f ms | %.0f ms | %s | %d | %d | %s | %s |\n", r.label.toUtf8().constData(),
                    r.opsPerSecond, r.medianMs, r.p95Ms, r.longestMs,
                    r.deadlocks < 0 ? "-" : QByteArray::number(qlonglong(r.deadlocks)).constData(), r.failed, r.refused,
                    r.load.toUtf8().constData(),
                    r.serverCpuMs < 0 ? "-" : (QByteArray::number(r.serverCpuMs, 'f', 2) + " ms").constData());
  std::printf("\n");
  for (const auto& [mix, runs] : results)
    for (const auto& [n, r] : runs) {
      if (!r.ran) continue;
      if (r.deadlocks >= 0) PrintCount(r.label, "deadlocks", double(r.deadlocks));
      PrintCount(r.label, "failed operations", r.failed);
    }
  const auto& day = results[QStringLiteral("day")];
  auto opsOf = [&day](int n) { const auto it = day.find(n); return it == day.end() || !it->second.ran ? 0.0 : it->second.opsPerSecond; };
  if (opsOf(1) > 0 && opsOf(8) > 0)
    benchdata::PrintFigure(QStringLiteral("day's mix: 8 clerks against 1"),
                           QStringLiteral("%1 against %2 operations a second (%3 x)").arg(opsOf(8), 0, 'f', 1).arg(opsOf(1), 0, 'f', 1)
                               .arg(opsOf(8) / opsOf(1), 0, 'f', 2),
                           3 * opsOf(1) / opsOf(8), 1.0, QStringLiteral(", that is at least 3 x"));
  if (opsOf(8) > 0 && opsOf(20) > 0)
    std::printf("day's mix: 20 clerks against 8: %.1f against %.1f operations a second (%.2f x; no goal: the clerks share the "
                "machine's cores with the server)\n",
                opsOf(20), opsOf(8), opsOf(20) / opsOf(8));
  if (day.count(20) && day.at(20).ran)
    benchdata::PrintLimit(QStringLiteral("day's mix, 20 clerks: 95th percentile of an operation"), day.at(20).p95Ms / 1000, 1.0, "s");
  for (const auto& [n, r] : results[QStringLiteral("contended")])
    if (r.ran) benchdata::PrintLimit(r.label + QStringLiteral(": longest operation"), r.longestMs / 1000, 5.0, "s");
  return benchdata::ExitCode();
}
