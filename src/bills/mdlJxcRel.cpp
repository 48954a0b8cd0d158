// Recomputing source bills from the bills that reference them.
#include "bills/mdlJxcRel.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "bills/clsFee.h"
#include "bills/clsOrder.h"
#include "bills/mdlJxcLookup.h"
#include "bills/mdlJxcOrder.h"
#include "bills/mdlJxcTables.h"
#include "common/Decimal.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "grid/MtlNotifier.h"
#include "grid/clsMtl.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"
#include "system/mdlWriteFault.h"

namespace mdlJxc {

namespace {

// Shown when the settled money cannot be written: the data file lacks the column.
const char kRelOldDb[] =
    "系统检测到您使用的是旧版本数据库，请重启软件后做升级数据库操作，或者联系软件开发商升级为最新数据库版本！";

void RelExec(DataLink& db, const QString& sql) {
  if (!db.Execute(sql)) RaiseError(AdoError::Failed, db.LastError());
}

RecordsetPtr RelOpen(DataLink& db, const QString& sql) {
  RecordsetPtr rs = db.OpenRs(sql);
  if (!rs) RaiseError(AdoError::Failed, db.LastError());
  return rs;
}

// "Select Sum(expr) From table Where cond": 0 for no row or a Null sum; a failure raises.
double RelSum(DataLink& db, const QString& table, const QString& expr, const QString& cond) {
  return GetSumByWhere(db, table, expr, cond);
}

// Lines of voided bills carry EditFlag -1 from structure version 11 on; they never count.
QString RelLive() { return gSys.DBVer > 10 ? QStringLiteral(" And EditFlag>-1") : QString(); }

QString RelNum(double v) { return Decimal::NumText(v); }

// Lines of `code` with goods `goods` (the source side names the bill BillCode, the referencing
// side RelBillCode).
QString RelLineCond(const QString& codeColumn, const QString& code, const QString& goods) {
  return codeColumn + QStringLiteral(" =") + SqlStr(code) + QStringLiteral(" And CLCode =") + SqlStr(goods);
}

// The kinds whose line page holds fee lines (receipts, payments and the other money bills).
bool RelIsFeeKind(qint32 kind) { return kind > 60 && kind != 5101 && !(kind > 4700 && kind < 4705); }

// An order (kinds below 20) made from another bill plans what the source asks for; it takes
// nothing from it, so its lines never count as executing the source, at any save.
bool RelIsOrderKind(qint32 kind) { return kind > 0 && kind < 20; }

// Kinds 4 and 7 keep their figures: nothing executes against them.
bool RelKeepsFigures(qint32 relOrderType) { return relOrderType == 4 || relOrderType == 7; }

// The distinct goods codes of a line table's rows under cond, in their first order.
QStringList RelGoodsOf(DataLink& db, const QString& table, const QString& cond) {
  QStringList goods;
  QSet<QString> seen;
  RecordsetPtr rs = RelOpen(db, QStringLiteral("Select CLCode From ") + table + QStringLiteral(" Where ") + cond);
  for (; !rs->Eof(); rs->MoveNext()) {
    const QString g = vb::CStr(rs->Value(0));
    if (!seen.contains(g)) {
      seen.insert(g);
      goods.append(g);
    }
  }
  return goods;
}

// One line of a source bill, as the spread of an item's figure over its lines reads it.
struct RelLine {
  qint32 id = 0;
  double amount = 0;
};

// The lines of the source bill `code` in the line table `src` grouped by goods item: the items
// in the order they first appear, each item's lines in line order. `more` narrows the lines.
QList<std::pair<QString, QList<RelLine>>> RelLinesByGoods(DataLink& db, const QString& src, const QString& code,
                                                          const QString& more = {}) {
  QList<std::pair<QString, QList<RelLine>>> items;
  QHash<QString, qsizetype> at;
  RecordsetPtr rs = RelOpen(db, QStringLiteral("Select ID, CLCode, Amount From ") + src + QStringLiteral(" Where BillCode=") +
                                    SqlStr(code) + more + QStringLiteral(" Order By OrderNo, ID"));
  for (; !rs->Eof(); rs->MoveNext()) {
    const QString goods = vb::CStr(rs->Value(1));
    auto it = at.find(goods);
    if (it == at.end()) {
      it = at.insert(goods, items.size());
      items.append({goods, {}});
    }
    items[*it].second.append({qint32(vb::Val(rs->Value(0))), vb::Val(rs->Value(2))});
  }
  return items;
}

// Writes an item's executed (or returned) total over the item's lines of a source bill: in line
// order each line takes up to its own quantity and the last takes what is left, so an item on
// two lines is complete only when both are. `more` gives further columns set with a line's
// figure (", Column=value").
void RelSpread(DataLink& db, const QString& src, const QList<RelLine>& lines, double total,
               const std::function<QString(double)>& more = {}) {
  double left = total;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const bool last = i + 1 == lines.size();
    const double figure = last ? left : std::clamp(left, 0.0, std::max(lines[i].amount, 0.0));
    left -= figure;
    RelExec(db, QStringLiteral("Update ") + src + QStringLiteral(" Set AmountExec=") + RelNum(figure) +
                    (more ? more(figure) : QString()) + QStringLiteral(" Where ID=") + QString::number(lines[i].id));
  }
}

void RelFlag(DataLink& db, const QString& relCode, qint32 relOrderType) {
  if (relCode.isEmpty() || RelKeepsFigures(relOrderType)) return;
  const QString header = GetOrderTable(relOrderType);
  if (header.compare(QStringLiteral("JXC_Order"), Qt::CaseInsensitive) != 0 &&
      header.compare(QStringLiteral("JXC_IOCK"), Qt::CaseInsensitive) != 0)
    return;
  RecordsetPtr open = RelOpen(db, QStringLiteral("Select ID From ") + GetOrderDetailTable(relOrderType) +
                              QStringLiteral(" Where Amount-AmountExec>0 And BillCode =") + SqlStr(relCode));
  RelExec(db, QStringLiteral("Update ") + header + QStringLiteral(" Set FlagF=") +
          (HasRow(open.get()) ? QStringLiteral("0") : QStringLiteral("1")) + QStringLiteral(" Where Code =") +
          SqlStr(relCode));
}

void RelByFee(DataLink& db, const QString& relCode, qint32 orderType, qint32 relOrderType, const QString& remark) {
  const QString own = GetOrderDetailTable(orderType);
  if (relCode.isEmpty() || own.isEmpty()) return;
  const double settled =
      RelSum(db, own, QStringLiteral("BCSFMoney"), QStringLiteral("RelBillCode = ") + SqlStr(relCode) + RelLive());
  if (GetOrderTable(relOrderType).compare(QStringLiteral("JXC_IOCK"), Qt::CaseInsensitive) == 0) {
    if (!db.Execute(QStringLiteral("Update JXC_IOCK Set YSFMoney =") + RelNum(settled) +
                    QStringLiteral(" Where Code = ") + SqlStr(relCode))) {
      // Only a column the table lacks means an old database; any other failure (another
      // client's lock, a full disk) is told as the write's fault.
      const QString engine = db.LastError();
      if (!mdlSystem::IsMissingColumn(engine)) RaiseError(AdoError::Failed, engine);
      RaiseError(AdoError::Failed, QString::fromUtf8(kRelOldDb) + QStringLiteral("（") + engine + QStringLiteral("）"));
    }
  }
  // A delete or void passes no remark: the remarks users entered on the source stay.
  const QString src = GetOrderDetailTable(relOrderType);
  if (orderType != 81 || gSet.AutoCalcCMtlAmount == 0 || remark.isEmpty() || src.isEmpty()) return;
  for (const QString& column : {QStringLiteral("Remark"), QStringLiteral("Memos")})
    RelExec(db, QStringLiteral("Update ") + src + QStringLiteral(" Set ") + column + QStringLiteral("=") +
            SqlStr(remark) + QStringLiteral(" Where BillCode=") + SqlStr(relCode));
}

void RelExecOf(DataLink& db, const QString& relCode, qint32 orderType, qint32 relOrderType, const clsOrder* order);

// A return (33, 42): the money returned against the source, the quantity returned against
// each source line and, with THAutoCalcDD 1, the orders behind the source lines.
void RelReturns(DataLink& db, const QString& c, qint32 t, qint32 r, const clsOrder* order) {
  const QString own = GetOrderDetailTable(t);
  const QString srcHeader = GetOrderTable(r);
  const QString src = GetOrderDetailTable(r);
  if (own.isEmpty() || srcHeader.isEmpty() || src.isEmpty()) return;
  const double returned = RelSum(db, QStringLiteral("v_cjIO"), QStringLiteral("SumP"),
                                 QStringLiteral("RelBillCode=") + SqlStr(c) + QStringLiteral(" And OrderType =") +
                                     QString::number(t));
  RelExec(db, QStringLiteral("Update ") + srcHeader + QStringLiteral(" Set YTMoney=") + RelNum(returned) +
          QStringLiteral(" Where Code=") + SqlStr(c));
  for (const auto& [goods, lines] : RelLinesByGoods(db, src, c, RelLive()))
    RelSpread(db, src, lines,
              RelSum(db, own, QStringLiteral("Amount"), RelLineCond(QStringLiteral("RelBillCode"), c, goods) + RelLive()));
  if (gParm.THAutoCalcDD != 1) return;
  // The orders behind the source lines, first line of each order first.
  QList<std::pair<QString, qint32>> orders;
  QSet<QString> seen;
  RecordsetPtr rs = RelOpen(db, QStringLiteral("Select RelBillCode, RelOrderType From ") + src +
                            QStringLiteral(" Where BillCode=") + SqlStr(c) + RelLive() + QStringLiteral(" Order By ID"));
  for (; !rs->Eof(); rs->MoveNext()) {
    const QString orderCode = vb::CStr(rs->Value(0));
    if (!orderCode.isEmpty() && !seen.contains(orderCode)) {
      seen.insert(orderCode);
      orders.append({orderCode, qint32(vb::Val(rs->Value(1)))});
    }
  }
  for (const auto& [orderCode, orderKind] : orders) {
    RelExecOf(db, orderCode, r, orderKind, order);
    RelFlag(db, orderCode, orderKind);
  }
}

// A material requisition from a processing bill: the quantity requisitioned per line.
void RelRequisitions(DataLink& db, const QString& c) {
  for (const QString& goods : RelGoodsOf(db, QStringLiteral("SC_JGDetail"), QStringLiteral("BillCode=") + SqlStr(c))) {
    const double taken = RelSum(db, QStringLiteral("JXC_IOCKCJB"), QStringLiteral("Amount"),
                                RelLineCond(QStringLiteral("RelBillCode"), c, goods) + RelLive());
    RelExec(db, QStringLiteral("Update SC_JGDetail Set  LYAmount=") + RelNum(taken) + QStringLiteral(" Where ") +
            RelLineCond(QStringLiteral("BillCode"), c, goods));
  }
}

// The executed quantity of each source line: what the referencing lines took, less what came
// back against them. An order line (kind 1) also gets its delivery date: today while something
// is delivered, none when nothing is.
void RelNetExecuted(DataLink& db, const QString& c, qint32 t, qint32 r) {
  const QString own = GetOrderDetailTable(t);
  const QString src = GetOrderDetailTable(r);
  if (own.isEmpty() || src.isEmpty() || RelKeepsFigures(r)) return;
  const QString today = SqlStr(vb::FormatDateYMD(QDateTime::currentDateTime()));
  std::function<QString(double)> date;
  if (r == 1)
    date = [&today](double executed) {
      return QStringLiteral(", SJJHDate=") + (executed != 0 ? today : QStringLiteral("Null"));
    };
  for (const auto& [goods, lines] : RelLinesByGoods(db, src, c))
    RelSpread(db, src, lines,
              RelSum(db, own, QStringLiteral("Amount-AmountExec"),
                     RelLineCond(QStringLiteral("RelBillCode"), c, goods) + RelLive()),
              date);
}

// An acceptance bill (4704) against processing bill c: the accepted and scrap quantities of
// the processing bill are the sums over all its live acceptance lines, and each component line
// of it gets the sum over the accepted goods that use it (the bill of materials' quantity per
// unit times accepted plus scrap, and times scrap; 0 when no accepted goods use it).
void RelAcceptance(DataLink& db, const QString& c) {
  const QString ofC = QStringLiteral("RelBillCode=") + SqlStr(c) + RelLive();
  const double accepted = RelSum(db, QStringLiteral("SC_YSDetail"), QStringLiteral("YSAmount"), ofC);
  const double scrap = RelSum(db, QStringLiteral("SC_YSDetail"), QStringLiteral("FPAmount"), ofC);
  RelExec(db, QStringLiteral("Update SC_JGD Set SYAmount=") + RelNum(accepted) + QStringLiteral(" ,FPAmount=") +
          RelNum(scrap) + QStringLiteral(" Where Code=") + SqlStr(c));
  QHash<QString, std::pair<double, double>> components;  // code -> (used, scrap)
  for (const QString& g : RelGoodsOf(db, QStringLiteral("SC_YSDetail"), ofC)) {
    const QString cond = ofC + QStringLiteral(" And CLCode=") + SqlStr(g);
    const double gAccepted = RelSum(db, QStringLiteral("SC_YSDetail"), QStringLiteral("YSAmount"), cond);
    const double gScrap = RelSum(db, QStringLiteral("SC_YSDetail"), QStringLiteral("FPAmount"), cond);
    RecordsetPtr bom = RelOpen(db, QStringLiteral(" SELECT B.Amount As BomAmount, C.Code As Code ") +
                               QStringLiteral(" FROM SC_BOM AS B INNER JOIN Pub_CJB AS C ON B.Code = C.Code ") +
                               QStringLiteral(" Where B.ParentCode=") + SqlStr(g));
    for (; !bom->Eof(); bom->MoveNext()) {
      const double per = vb::Val(bom->Value(0));
      auto& sums = components[vb::CStr(bom->Value(1))];
      sums.first += per * (gAccepted + gScrap);
      sums.second += per * gScrap;
    }
  }
  for (const QString& code : RelGoodsOf(db, QStringLiteral("SC_JGDetail"), QStringLiteral("BillCode=") + SqlStr(c))) {
    const auto sums = components.value(code);
    RelExec(db, QStringLiteral("Update SC_JGDetail Set SYAmount=") + RelNum(sums.first) + QStringLiteral(",FPAmount=") +
            RelNum(sums.second) + QStringLiteral("  Where BillCode=") + SqlStr(c) + QStringLiteral(" And CLCode=") +
            SqlStr(code));
  }
}

void RelExecOf(DataLink& db, const QString& c, qint32 t, qint32 r, const clsOrder* order) {
  if (c.isEmpty() || RelIsOrderKind(t)) return;
  switch (t) {
    case 33:
    case 42:
      RelReturns(db, c, t, r, order);
      return;
    case 51:
      if (r == 4702) RelRequisitions(db, c);
      else if (r == 6) RelNetExecuted(db, c, t, r);
      return;
    case 4701:
    case 4703:
      return;
    case 4702:
      if (order && !order->RelBillCode.isEmpty())
        RelExec(db, QStringLiteral("Update SC_JHD Set YXDAmount=") +
                RelNum(RelSum(db, QStringLiteral("SC_JGD"), QStringLiteral("JGAmount"),
                              QStringLiteral("RelBillCode=") + SqlStr(c) + QStringLiteral(" And FlagE>-1"))) +
                QStringLiteral(" Where Code=") + SqlStr(c));
      return;
    case 4704:
      RelAcceptance(db, c);
      return;
    default:
      RelNetExecuted(db, c, t, r);
  }
}

// Runs one procedure's work on the link under the error trap: a failure is logged, told to the
// user (through the caller's notify, else the notifier the bill save installed) and answered
// with false, so that the caller rolls its operation back.
template <class F>
bool RelRun(DataLink* link, const char* procedure, const char* context, const QString& code, const RelNotify& notify,
            F&& body) {
  CaughtError err;
  if (TryRun(
          [&] {
            if (!link) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"));
            body(*link);
          },
          &err))
    return true;
  return ReportRuleFailure(notify ? notify : RelNotify(mdlMtl::MtlNotify), QString::fromLatin1(procedure),
                           QString::fromLatin1(context), err.description,
                           QStringLiteral("源单[") + code + QStringLiteral("]没有更新：") + err.description);
}

// Each distinct source once, in the order first named, recounted as the save recounts the
// sources of its lines: the executed quantities net of returns (a return's recount reaches the
// orders behind the returned bill) and the reference state; for fee lines the settled money.
bool relSourcesRun(DataLink* link, const char* procedure, const clsOrder& order, const QList<RelSource>& sources,
                   const RelNotify& notify) {
  const qint32 t = order.OrderType();
  const bool fees = RelIsFeeKind(t);
  QString code;  // the source being updated when one fails
  return RelRun(link, procedure, fees ? "cOrder" : "cMtl", code, notify, [&](DataLink& db) {
    QSet<QString> seen;
    for (const RelSource& s : sources) {
      if (s.Code.isEmpty() || seen.contains(s.Code)) continue;
      seen.insert(s.Code);
      code = s.Code;
      if (fees) {
        RelByFee(db, s.Code, t, s.Kind, QString());
      } else {
        RelExecOf(db, s.Code, t, s.Kind, &order);
        RelFlag(db, s.Code, s.Kind);
      }
    }
  });
}

}  // namespace

bool UpdateRelOrderFlag(const QString& relCode, qint32 relOrderType, qint32 orderType, const RelNotify& notify) {
  return UpdateRelOrderFlag(gSys.DB.get(), relCode, relOrderType, orderType, notify);
}

bool UpdateRelOrderFlag(DataLink* db, const QString& relCode, qint32 relOrderType, qint32, const RelNotify& notify) {
  return RelRun(db, "UpdateRelOrderFlag", "cMtl", relCode, notify,
                [&](DataLink& link) { RelFlag(link, relCode, relOrderType); });
}

bool UpdateRelOrderByFee(const QString& relCode, qint32 orderType, qint32 relOrderType, const QString& remark,
                         const RelNotify& notify) {
  return UpdateRelOrderByFee(gSys.DB.get(), relCode, orderType, relOrderType, remark, notify);
}

bool UpdateRelOrderByFee(DataLink* db, const QString& relCode, qint32 orderType, qint32 relOrderType,
                         const QString& remark, const RelNotify& notify) {
  return RelRun(db, "UpdateRelOrderByFee", "cOrder", relCode, notify,
                [&](DataLink& link) { RelByFee(link, relCode, orderType, relOrderType, remark); });
}

bool UpdateRelOrderExec(const QString& relCode, qint32 orderType, qint32 relOrderType, const clsOrder* order,
                        const RelNotify& notify) {
  return UpdateRelOrderExec(gSys.DB.get(), relCode, orderType, relOrderType, order, notify);
}

bool UpdateRelOrderExec(DataLink* db, const QString& relCode, qint32 orderType, qint32 relOrderType,
                        const clsOrder* order, const RelNotify& notify) {
  return RelRun(db, "UpdateRelOrderExec", "cMtl", relCode, notify,
                [&](DataLink& link) { RelExecOf(link, relCode, orderType, relOrderType, order); });
}

bool UpdateRelOrderInfo(const clsOrder& order, const FlexGrid& grid, const RelNotify& notify) {
  QList<RelSource> sources;
  for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
    const QVariant data = grid.RowData(row);
    switch (order.OrderType()) {
      case 31:
      case 33:
      case 41:
      case 42:
      case 51:
        if (const clsMtlPtr line = mdlMtl::MtlOfRowData(data)) sources.append({line->RelBillCode, line->RelOrderType});
        break;
      case 71:
      case 81:
        if (data.canConvert<clsFeePtr>())
          if (const clsFeePtr fee = data.value<clsFeePtr>()) sources.append({fee->RelBillCode, fee->RelOrderType});
        break;
      default:
        return true;
    }
  }
  return relSourcesRun(gSys.DB.get(), "UpdateRelOrderInfo", order, sources, notify);
}

bool UpdateRelSources(DataLink* db, const clsOrder& order, const QList<RelSource>& sources, const RelNotify& notify) {
  return relSourcesRun(db, "UpdateRelSources", order, sources, notify);
}

}  // namespace mdlJxc
