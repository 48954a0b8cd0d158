/*
 * Turns the amounts entered in a receivables or payables grid into stored receipt or payment
 * bills, and records approval decisions for projects. The grid carries the settlement from step to
 * step: UpdateWSFMoney works out what is open, ValidateSettleEdit holds edits to it,
 * SettleGroupsOfGrid collects the rows with an amount by partner, BuildSettleOrders saves a bill
 * per group and SettleResultText words the outcome. The same SettleKind has to go through
 * grouping, building and wording, since it picks the partner column and both order types. The
 * approval functions stand apart and take their connection as an argument, while BuildSettleOrders
 * works on gSys.DB.
 */
#include "finder/FinderBuild.h"

#include <QHash>
#include <QPair>

#include "bills/clsFee.h"
#include "bills/clsOrder.h"
#include "bills/mdlJxcCheck.h"
#include "bills/mdlJxcRel.h"
#include "bills/mdlJxcTables.h"
#include "common/Decimal.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "lists/mdlCode.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysGlobals.h"
#include "system/mdlNewID.h"
#include "system/mdlParm.h"
#include "system/mdlWriteFault.h"

namespace mdlJxc {

namespace {

const QString kFbSource = QStringLiteral("dlgFindOrder");
constexpr int kFbRed = 255;

// The leading number of a cell by column key; 0 when the grid has no such column.
double fbCell(const FlexGrid& grid, int row, const QString& key) {
  const int c = grid.ColIndex(key);
  return c < 0 ? 0 : vb::Val(grid.TextMatrix(row, c));
}

// Gives an empty text when the grid has no such column, which callers cannot tell from an empty
// cell.
QString fbText(const FlexGrid& grid, int row, const QString& key) {
  const int c = grid.ColIndex(key);
  return c < 0 ? QString() : grid.TextMatrix(row, c);
}

// A missing column is passed over silently, so the edit rules also work on a list that lacks it.
void fbSetText(FlexGrid& grid, int row, const QString& key, const QString& text) {
  const int c = grid.ColIndex(key);
  if (c >= 0) grid.SetTextMatrix(row, c, text);
}

// The bill of the settled kind with the code; No when it is gone.
Stored fbSourceBill(const QString& code, qint32 relOrderType, clsOrder* bill) {
  // The result has three outcomes that callers treat differently: BuildSettleOrders skips the
  // group on No but counts a failure on Failed, while fbWriteFees takes anything but Yes as a bill
  // without a known date.
  bill->SetOrderType(relOrderType);
  bill->Code = code;
  RecordsetPtr rs;
  return GetOrderInfo(*bill, relOrderType, rs);
}

// Writes the fee lines of one generated bill and brings the settled bills' paid figures up to
// date; inside the caller's transaction.
bool fbWriteFees(DataLink& db, const clsOrder& bill, const SettleGroup& group, const clsOrder& first,
                 const SettleKind& kind, const QString& today, const OrderNotify& notify) {
  // Fee rows already stored under this code go first, so that afterwards the bill has exactly the
  // lines of the group.
  if (!db.ExecuteBound(QStringLiteral("Delete From JXC_SFDetail Where BillCode = ?"), {bill.Code}))
    return ReportDbFailure(notify, QStringLiteral("ProcBuildOrder"), bill.Code, db.LastError());
  // The condition is false for every row: the recordset comes back empty and serves only to append
  // the new lines.
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From JXC_SFDetail Where 1=2"));
  if (!rs) return ReportDbFailure(notify, QStringLiteral("ProcBuildOrder"), bill.Code, db.LastError());
  for (const SettleRow& row : group.rows) {
    clsFee fee;
    // The group's first bill was already read by the caller, so only the other rows cost a query.
    // When such a bill cannot be read its date is cleared, and today is stored in its place below.
    QString relDate = first.BillDate;
    if (row.Code != first.Code) {
      clsOrder settled;
      if (fbSourceBill(row.Code, kind.relOrderType, &settled) == Stored::Yes) relDate = settled.BillDate;
      else relDate.clear();
    }
    fee.BillCode = bill.Code;
    fee.RelBillCode = row.Code;
    fee.RelBillDate = relDate.isEmpty() ? today : relDate;
    fee.RelOrderType = kind.relOrderType;
    fee.RelTotalPrice = row.TotalPrice;
    fee.YSFMoney = row.YSFMoney;
    fee.WSFMoney = row.WSFMoney;
    fee.BCSFMoney = row.BCSFMoney;
    // GetNewID reports failure by throwing. The exception is turned into the same
    // notify-and-return-false path as the other errors, so it does not leave the caller's
    // transaction block.
    try {
      fee.ID = mdlIndex::GetNewID(db, QStringLiteral("JXC_SFDetail"));
    } catch (const VbError& e) {
      return ReportDbFailure(notify, QStringLiteral("ProcBuildOrder"), bill.Code, e.Description);
    }
    if (!rs->AddNew())
      return ReportDbFailure(notify, QStringLiteral("ProcBuildOrder"), bill.Code, rs->LastError());
    // Either the fee refuses to fill the row or the engine refuses to store it. The fee's own text
    // wins when there is one, and it is fetched before CancelUpdate drops the half-made row.
    if (!fee.Serial(false, rs.get()) || !rs->Update()) {
      const QString why = fee.Error().isEmpty() ? rs->LastError() : fee.Error();
      rs->CancelUpdate();
      return ReportRuleFailure(notify, QStringLiteral("ProcBuildOrder"), bill.Code, why,
                               QStringLiteral("费用明细不能保存：") + mdlSystem::WriteFailureReason(why));
    }
    // Runs after the fee row is stored and inside the same transaction, once per settled bill. A
    // false result ends the loop, the caller then does not commit, and the fee lines already
    // written go with the rest.
    if (!UpdateRelOrderByFee(&db, row.Code, kind.orderType, kind.relOrderType, QString(), notify)) return false;
  }
  return true;
}

}  // namespace

// ---- The settlement columns -----------------------------------------------------------------

bool SettleKindOf(qint32 msgID, SettleKind* kind) {
  // On false *kind is left as it was, so the caller must test the result before using it.
  if (msgID == 1404) {
    *kind = {QStringLiteral("收款"), QStringLiteral("Customer"), 81, 41};
    return true;
  }
  if (msgID == 1405) {
    *kind = {QStringLiteral("付款"), QStringLiteral("Vender"), 71, 31};
    return true;
  }
  return false;
}

// Any nonzero leading number counts as ticked, so "1" and "-1" do; "False", "0" and an empty text
// read as 0 and do not.
bool SettleFlagTicked(const QString& text) {
  const QString t = text.trimmed();
  return t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || vb::Val(t) != 0;
}

// Has to run after the list is filled and before any settlement edit, because ValidateSettleEdit
// trusts the WSFMoney written here. With TotalPrice 1000, YSFMoney 300, YTMoney 100 and YUSFK 50
// the row gets 550 and turns red. Columns the list lacks count as 0, and the work runs under
// ErrorTrap.
void UpdateWSFMoney(FlexGrid& grid) {
  ErrorTrap(kFbSource, QStringLiteral("UpdateWSFMoney"), [&] {
    const int wsf = grid.ColIndex(QStringLiteral("WSFMoney"));
    const int flag = grid.ColIndex(QStringLiteral("SFKFlag"));
    if (flag >= 0) grid.SetColHidden(flag, false);
    // A Boolean column is cleared with "False", any other with "0"; SettleFlagTicked reads both as
    // not ticked.
    const QString unticked = flag >= 0 && grid.ColDataType(flag) == flexDTBoolean ? QStringLiteral("False") : QStringLiteral("0");
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
      if (wsf >= 0) {
        // A voided bill (listed under 显示作废) owes nothing and cannot be settled.
        const bool voided = fbCell(grid, r, QStringLiteral("FlagE")) == -1;
        const double open =
            voided ? 0
                   : mdlSystem::StoredMoney(fbCell(grid, r, QStringLiteral("TotalPrice")) - fbCell(grid, r, QStringLiteral("YSFMoney")) -
                                            fbCell(grid, r, QStringLiteral("YTMoney")) - fbCell(grid, r, QStringLiteral("YUSFK")));
        grid.SetTextMatrix(r, wsf, Decimal::NumText(open));
        if (open > 0) grid.SetCell(flexcpBackColor, r, wsf, kFbRed);
      }
      if (flag >= 0) grid.SetTextMatrix(r, flag, unticked);
    }
  });
}

// Keys must match exactly, letter case included; a column not named here is read-only.
bool SettleColumnEditable(const QString& key) {
  static const QStringList keys = {"CLCode", "BillCode", "CLName", "Code",    "Amount",    "CJPrice", "OriginPrice", "Price",
                                   "Agio",   "Cess",     "SFKFlag", "BCSFMoney", "Remark", "FeeType", "FeeName"};
  return keys.contains(key);
}

// The two columns act differently: an edit of the flag writes BCSFMoney into the grid at once,
// while an edit of BCSFMoney only returns the text to store and leaves the flag alone. A caller
// must therefore not call this just to test a flag value.
SettleEdit ValidateSettleEdit(FlexGrid& grid, int row, const QString& key, const QString& typed) {
  SettleEdit out;
  out.editText = typed;
  const double open = fbCell(grid, row, QStringLiteral("WSFMoney"));
  const QString noneOpen = QStringLiteral("无未收付款金额不能收付！");
  if (key == QLatin1String("SFKFlag")) {
    out.refreshTotals = true;
    if (!SettleFlagTicked(typed)) {
      fbSetText(grid, row, QStringLiteral("BCSFMoney"), QString());
    } else if (open > 0) {
      // Ticking proposes the full open amount, copied as text so that it equals WSFMoney exactly;
      // the user may lower it afterwards.
      fbSetText(grid, row, QStringLiteral("BCSFMoney"), fbText(grid, row, QStringLiteral("WSFMoney")));
    } else {
      // With nothing open the tick is refused and an amount left in the row is removed, so the row
      // cannot take part in the grouping.
      out.cancel = true;
      out.message = noneOpen;
      fbSetText(grid, row, QStringLiteral("BCSFMoney"), QString());
    }
  } else if (key == QLatin1String("BCSFMoney")) {
    // Taken in as the bill it makes stores money.
    const double amount = mdlSystem::StoredMoney(vb::Val(typed));
    // Tested before the upper limit, so that a row with nothing open gets this message and not the
    // one about too large an amount. The edit is not cancelled here but stores an empty text.
    if (open <= 0) {
      out.message = noneOpen;
      out.editText.clear();
    } else if (amount > open) {
      // The limit itself is allowed: with 550 open, 550 is taken and 600 is refused with the old
      // value kept.
      out.cancel = true;
      out.message = QStringLiteral("收付款金额不能大于未收付金额，请重新输入！");
    } else {
      out.editText = Decimal::NumText(amount);
      out.refreshTotals = true;
    }
  }
  return out;
}

// ---- Making the bills -----------------------------------------------------------------------

QList<SettleGroup> SettleGroupsOfGrid(const FlexGrid& grid, const SettleKind& kind) {
  // The hash maps a partner to a position in the list rather than to a pointer, because appending
  // may move the groups in memory.
  QList<SettleGroup> groups;
  QHash<QPair<QString, QString>, int> byPartner;
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
    SettleRow row;
    row.row = r;
    row.BCSFMoney = fbCell(grid, r, QStringLiteral("BCSFMoney"));
    // Rows with an empty, zero or negative amount take no part.
    if (!(row.BCSFMoney > 0)) continue;
    row.Code = fbText(grid, r, QStringLiteral("Code")).trimmed();
    row.CustomerCode = fbText(grid, r, QStringLiteral("CustomerCode")).trimmed();
    row.Partner = fbText(grid, r, kind.partnerKey).trimmed();
    row.TotalPrice = fbCell(grid, r, QStringLiteral("TotalPrice"));
    row.YSFMoney = fbCell(grid, r, QStringLiteral("YSFMoney"));
    row.WSFMoney = fbCell(grid, r, QStringLiteral("WSFMoney"));
    const QPair<QString, QString> partner{row.CustomerCode, row.Partner};
    auto it = byPartner.constFind(partner);
    if (it == byPartner.constEnd()) {
      // The size is read before the append, so it is the index the new group is about to get; the
      // two statements must keep this order.
      it = byPartner.insert(partner, int(groups.size()));
      groups.append(SettleGroup{row.CustomerCode, row.Partner, {}, 0});
    }
    SettleGroup& g = groups[*it];
    g.rows.append(row);
    // Rounded after each addition, so binary remainders do not build up: 0.1 and 0.2 give the
    // stored form of 0.3 and not 0.30000000000000004.
    g.total = mdlSystem::StoredMoney(g.total + row.BCSFMoney);
  }
  return groups;
}

// Adds the group totals with the same rounding as the groups themselves; an empty list gives 0.
double SettleTotal(const QList<SettleGroup>& groups) {
  double total = 0;
  for (const SettleGroup& g : groups) total = mdlSystem::StoredMoney(total + g.total);
  return total;
}

SettleResult BuildSettleOrders(const QList<SettleGroup>& groups, const SettleKind& kind, const QString& today) {
  SettleResult result;
  // Without an open data file every group counts as failed, under one shared reason.
  if (!gSys.DB) {
    result.failure = QStringLiteral("没有打开数据文件");
    result.failed = int(groups.size());
    return result;
  }
  DataLink& db = *gSys.DB;
  qint32 childGridType = 0, softID = 0, inOutType = 0, relGridType = 0;
  QString caption, preCode, format, parentPath, rptFileName;
  InitOrderInfo(kind.orderType, childGridType, caption, softID, inOutType, preCode, format, relGridType, parentPath,
                rptFileName);
  for (const SettleGroup& group : groups) {
    // The code below takes the first row without asking, which needs a group that has rows.
    if (group.rows.isEmpty()) continue;
    const QString firstCode = group.rows.first().Code;
    // Keeps the reason of the first failure only and counts the later ones; SettleResultText
    // relies on this split.
    auto fail = [&](const QString& why) {
      if (result.failed++ == 0) result.failure = QStringLiteral("[") + group.Partner + QStringLiteral("] ") + why;
    };
    clsOrder first;
    const Stored found = fbSourceBill(firstCode, kind.relOrderType, &first);
    if (found == Stored::No) {
      // Without its first bill the group has no partner data to copy: nothing is made for it.
      result.skipped << QStringLiteral("单据[%1]已不存在，未生成[%2]的%3单。").arg(firstCode, group.Partner, kind.word);
      continue;
    }
    if (found == Stored::Failed) {
      fail(QStringLiteral("无法读取单据[%1]").arg(firstCode));
      continue;
    }
    QStringList told;
    // Messages of the steps are collected instead of shown, so no dialog waits for the user while
    // the transaction holds locks.
    const OrderNotify gather = [&told](const QString& m) { told << m; };
    // The clone carries over the partner data of the first bill. Every field that must differ in
    // the new bill therefore has to be set below, before AddOrder.
    clsOrderPtr bill = first.Clone();
    bool ok = false;
    QString engine;
    {
      // The block bounds the transaction: if it is left without a successful Commit, what the
      // group wrote is undone, and only then is the result reported and the next group begun.
      TransScope t(db);
      ok = t.Active();
      if (ok) {
        bill->SetOrderType(kind.orderType);
        bill->BillDate = today;
        bill->BillMan = gSys.UserName;
        if (kind.orderType == 81)
          bill->InAccount = QStringLiteral("现金");
        else
          bill->OutAccount = QStringLiteral("现金");
        bill->CustomerCode = group.CustomerCode;
        bill->SKType = 0;
        bill->OrderCaption = caption;
        // Names only the first bill even when the group settles several; the complete link to the
        // settled bills is in the fee lines.
        bill->OldCode = firstCode;
        bill->Remark = QStringLiteral("直接生成[") + firstCode + QStringLiteral("]");
        bill->TotalPrice = group.total;
        bill->RealSFMoney = group.total;
        // A copy is handed to the numbering, so today stays the same for the fee lines and the
        // next groups.
        QString date = today;
        bill->Code = mdlSystem::GetOrderCodeWithDept(kind.orderType, preCode, format, date);
        if (bill->Code.isEmpty()) told << QStringLiteral("无法取得新的单据编号");
        // The settled bills' rows before the partner's (AddOrder), as every writer takes them.
        QList<SourceBill> settled;
        for (const SettleRow& row : group.rows) settled.append({row.Code, kind.relOrderType});
        // The ID locks of the new bill's header and fee rows before any row is held.
        ok = !bill->Code.isEmpty() && HoldBillNewIdLocks(db, {{kind.orderType, BillIdUse::Adds}}) &&
             HoldSourceOrders(db, {}, gather, false, settled) && AddOrder(*bill, gather) &&
             fbWriteFees(db, *bill, group, first, kind, today, gather) &&
             UpdateCrmInfoByOrder(*bill, gather) && t.Commit();
      }
      // Read while the scope is still open, before ending the transaction can replace the last
      // error.
      if (!ok) engine = db.LastError();
      // Logged here only when no step has given a message of its own.
      if (!ok && told.isEmpty() && !engine.isEmpty())
        LogTrappedError(kFbSource, QStringLiteral("ProcBuildOrder"), bill->Code, VbErr::AdoFailed, engine);
    }
    if (ok)
      result.saved << bill->Code;
    else
      fail(FailureTold(told, engine));
  }
  return result;
}

QString SettleResultText(const SettleResult& result, const SettleKind& kind) {
  QStringList lines;
  if (!result.saved.isEmpty())
    lines << QStringLiteral("已经成功生成%1单：").arg(kind.word) + result.saved.join(QStringLiteral("、"));
  lines << result.skipped;
  if (result.failed > 0) {
    QString f = QStringLiteral("%1单生成失败：").arg(kind.word) + result.failure;
    // The first failed group is named in full, so the others number one less: with 3 failed the
    // text speaks of 2 more.
    if (result.failed > 1) f += QStringLiteral("（另有%1个单位也未能生成）").arg(result.failed - 1);
    lines << f;
  }
  // Lines are parted by a carriage return alone, so a reader that splits the text must look for
  // that and not for a line feed.
  return lines.join(QLatin1Char('\r'));
}

// ---- Approvals of a project -----------------------------------------------------------------

bool RecordAuthDecision(DataLink& db, const QString& tableName, qint32 orderID, qint32 authID,
                        const QString& decision, const QString& user, const QString& today, QString* why) {
  // These checks come before the transaction and change nothing. *why is meaningful only after a
  // false result.
  const QString table = tableName.trimmed();
  if (table.isEmpty() || orderID <= 0 || authID <= 0) {
    *why = QStringLiteral("该项目还没有提交审核的记录，不能审核！");
    return false;
  }
  // The name is joined into the statements below, where a parameter cannot stand for a table, so
  // it must be a plain name and an existing table first.
  if (!IsPlainSqlName(table) || !db.IsExistTable(table)) {
    *why = QStringLiteral("审核记录所在的表[%1]不存在，不能审核！").arg(table.left(60));
    return false;
  }
  bool ok = false;
  {
    TransScope t(db);
    ok = t.Active();
    // Both rows must be there: a decision recorded on one of them only would tell the two
    // lists different things.
    const QList<QPair<QString, qint32>> targets = {{table, orderID}, {QStringLiteral("HT_Auth"), authID}};
    for (const auto& [name, id] : targets) {
      if (!ok) break;
      // An Update that matches no row is no error in SQL, so the row is counted first to notice
      // that it is gone.
      RecordsetPtr rs = db.OpenRs(QStringLiteral("Select Count(*) From ") + name + QStringLiteral(" Where ID=") + QString::number(id));
      if (!rs) {
        *why = db.LastError();
        ok = false;
      } else if (vb::Val(rs->Value(0)) < 1) {
        *why = QStringLiteral("审核的记录已不存在（%1 ID=%2），不能审核！").arg(name).arg(id);
        ok = false;
      } else if (!db.ExecuteBound(QStringLiteral("Update ") + name + QStringLiteral(" Set AuthResult=?, AuthMan=?, AuthDate=? Where ID=?"),
                                  {decision, user, vb::CDate(today), id})) {
        *why = db.LastError();
        ok = false;
      }
    }
    // If the second target or the commit fails, the decision written to the first is rolled back
    // too.
    if (ok && !t.Commit()) {
      *why = db.LastError();
      ok = false;
    }
  }
  if (!ok) LogTrappedError(kFbSource, QStringLiteral("ProcAuthRows"), table, VbErr::AdoFailed, *why);
  return ok;
}

// Steps are judged in list order and the first one that is unreadable or not agreed decides; an
// empty list is Ready. The number is checked before the exemption, so an exempt step with NeedAuth
// "1.5" or an empty cell still gives BadRow.
SettleCheck CheckProjectSettle(const QList<AuthStep>& steps, const QString& gcType, QString* message) {
  const QString exempt = gcType == QStringLiteral("管线") ? QStringLiteral("罐清洗") : QStringLiteral("管线表");
  for (const AuthStep& s : steps) {
    bool whole = false;
    const int need = s.needAuth.trimmed().toInt(&whole);
    if (!whole) {
      *message = QStringLiteral("[") + s.caption + QStringLiteral("]的审核要求不是整数：") + s.needAuth.left(20);
      LogTrappedError(kFbSource, QStringLiteral("cmdAudid_Click"), s.caption, VbErr::TypeMismatch, *message);
      return SettleCheck::BadRow;
    }
    // Only a NeedAuth of exactly 1 makes a step required; 0 or 2 passes whatever its result.
    if (need != 1 || s.caption == exempt) continue;
    if (s.result != QStringLiteral("同意")) {
      *message = QStringLiteral("[") + s.caption + QStringLiteral("]还有未审核的项目，请先审核完毕再进行项目结算！");
      return SettleCheck::Blocked;
    }
  }
  return SettleCheck::Ready;
}

// Does not look at the approval steps itself: the caller must have had Ready from
// CheckProjectSettle first.
bool SettleProject(DataLink& db, const QString& htCode, QString* why) {
  if (db.ExecuteBound(QStringLiteral("Update HTB Set WGState='完工' Where Code=?"), {htCode})) return true;
  *why = db.LastError();
  return false;
}

}  // namespace mdlJxc
