// Follow-up bills made from stored ones.
#include "bills/mdlJxcFollow.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QSet>
#include <utility>
#include <vector>

#include "approval/dlgInputExPagesLinks.h"
#include "bills/mdlJxcCheck.h"
#include "bills/mdlJxcLines.h"
#include "bills/mdlJxcOrder.h"
#include "bills/mdlJxcRel.h"
#include "bills/mdlJxcStock.h"
#include "bills/mdlJxcTables.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "goods/mdlMtl.h"
#include "lists/mdlCode.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "records/BillLink.h"
#include "reports/ReportBillLink.h"
#include "rights/mdlGroupFilter.h"
#include "rights/mdlRights.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "system/mdlWriteFault.h"

namespace mdlJxc {

namespace {

const QString kFollowSource = QStringLiteral("mdlJXC");

FollowNotify followTeller(const FollowNotify& notify) {
  return notify ? notify : FollowNotify([](const QString& text) { mdlMtl::MtlNotify(text); });
}

// The caption, code prefix and code format of a kind's OrderList row.
struct FollowKind {
  QString Caption, PreCode, Format;
};

FollowKind followKind(qint32 kind) {
  FollowKind k;
  qint32 childGrid = 0, softId = 0, inOut = 0, relGrid = 0;
  QString parentPath, rptFile;
  InitOrderInfo(kind, childGrid, k.Caption, softId, inOut, k.PreCode, k.Format, relGrid, parentPath, rptFile);
  return k;
}

// The last follow-up number handed out and the date it was numbered for: a number another copy
// of the program stores meanwhile is replaced by a fresh one of the same date.
struct FollowCodeDate {
  QString code, date;
};
FollowCodeDate& followLastCode() {
  static FollowCodeDate last;
  return last;
}

QString followNewCode(qint32 kind, const FollowKind& k, const QString& billDate) {
  QString date = billDate;
  const QString code = mdlSystem::GetOrderCodeWithDept(kind, k.PreCode, k.Format, date);
  followLastCode() = {code, date};
  return code;
}

// Inside the follow-up's transaction, before its header is written: when another bill holds the
// order's number now, a fresh number from the kind's numbering, as a new bill's save takes one.
// False (told) when the table cannot be read or no free number comes.
bool followFreeCode(clsOrder& order, const FollowNotify& tell) {
  constexpr int kTries = 20;
  for (int tries = 0;; ++tries) {
    const Stored taken = IsCodeTaken(order.OrderType(), order.Code);
    if (taken == Stored::No) return true;
    if (taken == Stored::Failed) {
      tell(QStringLiteral("无法读取单据表，原因已写入错误日志。"));
      return false;
    }
    const FollowCodeDate last = followLastCode();
    const QString fresh = tries < kTries ? followNewCode(order.OrderType(), followKind(order.OrderType()),
                                                         last.code == order.Code ? last.date : QString())
                                         : QString();
    if (fresh.isEmpty() || fresh == order.Code) {
      tell(QStringLiteral("单据编号[%1]已经存在，无法取得新的单据编号！").arg(order.Code.left(100)));
      return false;
    }
    order.Code = fresh;
  }
}

// Copies of the grid's goods lines, as new lines of a new bill: a row's line object, else a line
// read from its cells. Rows without goods, and rows of quantity 0 when the grid has a quantity
// column, are left out, as the line writer leaves them out of a grid.
QList<clsMtlPtr> followCopies(FlexGrid* grid) {
  QList<clsMtlPtr> copies;
  if (!grid) return copies;
  const bool hasAmount = grid->ColIndex(QStringLiteral("Amount")) > 0;
  for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
    clsMtlPtr line;
    if (const clsMtlPtr own = mdlMtl::MtlOfRowData(grid->RowData(r))) {
      line = own->Clone();
    } else {
      line = std::make_shared<clsMtl>();
      mdlMtl::UpdateGridRowToMtl(grid, r, line.get());
    }
    if ((line->Code.isEmpty() && line->name.isEmpty()) || (hasAmount && line->Amount() == 0)) continue;
    line->ID = -1;
    copies << line;
  }
  return copies;
}

// The stored goods lines of a bill.
QList<clsMtlPtr> followStoredLines(DataLink& db, const QString& table, const QString& code) {
  QList<clsMtlPtr> lines;
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where BillCode=") + SqlStr(code) +
                              QStringLiteral(" Order By OrderNo, ID"));
  if (!rs) RaiseError(AdoError::Failed, db.LastError());
  for (; !rs->Eof(); rs->MoveNext()) {
    auto line = std::make_shared<clsMtl>();
    line->Serial(true, rs.get());
    lines << line;
  }
  return lines;
}

// The codes of the bills of kind target an earlier generation made from the source (OldCode).
QStringList followEarlierCodes(DataLink& db, const clsOrder& source, qint32 target) {
  RecordsetPtr rs = db.OpenRsBound(QStringLiteral("Select Code From ") + GetOrderTable(target) +
                                       QStringLiteral(" Where OrderType=? And OldCode=? Order By ID"),
                                   {target, source.Code});
  if (!rs) RaiseError(AdoError::Failed, db.LastError());
  QStringList codes;
  for (; !rs->Eof(); rs->MoveNext()) codes << vb::CStr(rs->Value(0));
  return codes;
}

// Whether the user may make a bill of kind target: its add right, and its delete right when the
// bills an earlier generation made from the source are to go. A refusal is told with the rights
// message, before anything is written; a follow-up made inside another save (a receipt's
// requisition) is told through that save's notifier, so nobody waits on a box while it writes.
bool followAllowed(const clsOrder& source, qint32 target, bool replaceEarlier, const FollowNotify& tell) {
  const qint32 item = mdlSystem::GetOrderTypeMsgID(target);
  bool refused = mdlRights::IsNotValidOper(item, PermOper::Add);
  if (!refused && replaceEarlier && !source.Code.isEmpty() && gSys.DB &&
      mdlRights::IsNotValidOper(item, PermOper::Delete)) {
    QStringList earlier;
    // A check that cannot read refuses rather than lets the delete through unasked.
    refused = !ErrorTrap(kFollowSource, QStringLiteral("BuildRelOrder"),
                         [&] { earlier = followEarlierCodes(*gSys.DB, source, target); }) ||
              !earlier.isEmpty();
  }
  if (refused) tell(mdlRights::DenialText());
  return !refused;
}

// How one follow-up is made.
struct FollowPlan {
  bool replaceEarlier = false;  // earlier bills of the target kind from this source go first
  qint32 direction = 0;
  QString warehouse;
  QString doneMessage;  // told once saved; empty: nothing
  bool open = true;
  bool modal = false;
  bool lineDateToday = false;  // order lines get today as their date
  // Orders made from a bill (ops B and E) get the back reference only after their lines are
  // written, so the writer does not count them as executing the source; otherwise the lines
  // carry it from the start.
  bool backRefAfter = false;
};

// A bill an earlier generation made from the source, as stored, with its goods lines.
struct FollowEarlier {
  clsOrder header;
  QList<clsMtlPtr> lines;
};

// The bills of kind target given by their codes (held by the caller), read before anything is
// written, so that their partners', stock and goods rows are held with the new bill's.
QList<FollowEarlier> followReadEarlier(DataLink& db, const QStringList& codes, qint32 target) {
  QList<FollowEarlier> earlier;
  const QString lineTable = GetOrderDetailTable(target);
  for (const QString& code : codes) {
    FollowEarlier e;
    e.header.SetOrderType(target);
    e.header.Code = code;
    RecordsetPtr row;
    if (GetOrderInfo(e.header, target, row) != Stored::Yes) RaiseError(AdoError::Failed, QStringLiteral("bill ") + code);
    e.lines = followStoredLines(db, lineTable, code);
    earlier.append(std::move(e));
  }
  return earlier;
}

// Before the follow-up's first write: the partners of the new bill and of every bill it
// replaces, then the stock and goods rows of all their lines, each in one step in the one order
// of every client. Held bill by bill, two follow-ups whose earlier bills' customers were swapped
// (or whose goods cross) would each hold what the other waits for. The new lines are held in
// the warehouse the line writer gives them. False (told) when a partner's row could not be
// held; raises when the stock could not be locked.
bool followHoldRows(DataLink& db, mdlMtl::StockHold& hold, const clsOrder& order, const QList<clsMtlPtr>& lines,
                    const QList<FollowEarlier>& earlier, const FollowPlan& plan, const FollowNotify& tell) {
  QList<const clsOrder*> partners = {&order};
  for (const FollowEarlier& e : earlier) partners << &e.header;
  if (!HoldCrmPartners(partners, tell)) return false;
  if (!db.OnServer()) return true;
  // Copies as the line writer posts them: only bills of stock kinds post stock.
  std::vector<clsMtl> posted;
  if (order.OrderType() > 10) {
    posted.reserve(size_t(lines.size()));
    for (const clsMtlPtr& line : lines) {
      if (!line || (line->Code.isEmpty() && line->name.isEmpty())) continue;
      posted.push_back(*line);
      posted.back().CKName = plan.warehouse;
    }
  }
  QList<BillLines> bills;
  QList<clsMtl*> newLines;
  for (clsMtl& line : posted) newLines << &line;
  bills.append({&order, newLines});
  for (const FollowEarlier& e : earlier) bills.append({&e.header, mdlMtl::RawMtls(e.lines)});
  if (!HoldBillsStock(hold, bills)) RaiseError(AdoError::Failed, QStringLiteral("the stock could not be locked"));
  return true;
}

// Deletes the earlier bills of kind target, read and held by the caller, with their stock and
// the bills their lines came from recounted. False (after a message) when one of them is
// referenced by a later bill or a step failed; the caller rolls back.
bool followDeleteEarlier(DataLink& db, QList<FollowEarlier>& earlier, qint32 target, const FollowNotify& tell,
                         QList<clsOrder>* deleted) {
  // Made by another user since the rights were asked: the delete right is asked again.
  if (!earlier.isEmpty() && mdlRights::IsNotValidOper(mdlSystem::GetOrderTypeMsgID(target), PermOper::Delete)) {
    tell(mdlRights::DenialText());
    return false;
  }
  for (FollowEarlier& e : earlier) {
    clsOrder& old = e.header;
    QString sMsg;
    const Stored referenced = IsHasYYEx(old, sMsg);
    if (referenced != Stored::No) {
      tell((referenced == Stored::Yes ? QStringLiteral("以前生成的[%1]已被引用，不能重新生成！").arg(old.Code)
                                      : QStringLiteral("无法检查以前生成的[%1]是否已被引用，不能重新生成！").arg(old.Code)) +
           QLatin1Char('\r') + sMsg);
      return false;
    }
    if (!DelOrder(old, tell) || !UpdateStockByLines(db, old, mdlMtl::RawMtls(e.lines))) return false;
    deleted->append(old);
    QSet<QString> sources;
    for (const clsMtlPtr& l : e.lines) {
      if (l->RelBillCode.isEmpty() || sources.contains(l->RelBillCode)) continue;
      sources.insert(l->RelBillCode);
      if (!UpdateRelOrderExec(&db, l->RelBillCode, target, l->RelOrderType, &old, tell) ||
          !UpdateRelOrderFlag(&db, l->RelBillCode, l->RelOrderType, target, tell))
        return false;
    }
  }
  return true;
}

// The modeless bill windows a follow-up opened, kept until they are closed. Never destroyed: a
// window still open when the program ends goes with its owner, not after the application.
std::vector<std::unique_ptr<IBillWindow>>& followOpenWindows() {
  static auto* windows = new std::vector<std::unique_ptr<IBillWindow>>();
  return *windows;
}

// Drops the window from the list; deletes it, unless its dialog is already gone.
void followForget(IBillWindow* raw, bool destroy) {
  auto& windows = followOpenWindows();
  for (auto it = windows.begin(); it != windows.end(); ++it)
    if (it->get() == raw) {
      std::unique_ptr<IBillWindow> window = std::move(*it);
      windows.erase(it);
      if (!destroy) (void)window.release();
      return;
    }
}

bool followOpen(const clsOrderPtr& order, bool saved, qint32 entry, qint32 msgId, bool modal) {
  std::unique_ptr<IBillWindow> window = mdlBillLink::NewBillWindow();
  if (!window) return false;
  OrderRef ref;
  ref.Code = order->Code;
  ref.OrderType = order->OrderType();
  ref.OperType = saved ? 3 : 2;
  // An unsaved bill exists only as this header: the window starts from it.
  if (!saved) ref.Header = QVariant::fromValue(order);
  window->Init(&ref, entry, 0, 0, QString());
  // The window asks the rights of the kind it shows, as one opened from a list does; the item
  // named by the caller serves a kind without one.
  const qint32 kindItem = mdlSystem::GetOrderTypeMsgID(order->OrderType());
  if (kindItem != 0 || msgId != 0) window->SetMsgID(kindItem != 0 ? kindItem : msgId);
  QDialog* dlg = window->Dialog();
  if (!dlg) return false;
  if (QWidget* owner = frmMain::Widget(); owner && dlg->parentWidget() != owner)
    dlg->setParent(owner, dlg->windowFlags() | Qt::Dialog);
  // Under a modal window (the bill window the follow-up was made from) a modeless one would
  // take no input until that one closed: it opens modal on top of it.
  if (modal || QApplication::activeModalWidget()) {
    ShowModal(dlg);
    return true;
  }
  IBillWindow* raw = window.get();
  followOpenWindows().push_back(std::move(window));
  QObject::connect(dlg, &QObject::destroyed, qApp, [raw] { followForget(raw, false); });
  // Deleted after the signal has returned: the window's own handler may still be running.
  QObject::connect(dlg, &QDialog::finished, qApp, [raw] {
    QMetaObject::invokeMethod(qApp, [raw] { followForget(raw, true); }, Qt::QueuedConnection);
  });
  dlg->show();
  return true;
}

// Points the order lines of the new bill at the source they were made from (the lines in
// memory too); the source's executed quantities stay as they were.
bool followBackReference(DataLink& db, const clsOrder& source, const clsOrder& order, QList<clsMtlPtr>& lines) {
  if (!db.ExecuteBound(QStringLiteral("Update JXC_OrderCJB Set RelBillCode=?, RelOrderType=? Where BillCode=?"),
                       {source.Code, source.OrderType(), order.Code}))
    return false;
  for (const clsMtlPtr& line : lines) {
    line->RelBillCode = source.Code;
    line->RelOrderType = source.OrderType();
  }
  return true;
}

// Saves the new bill with its lines in one transaction (with the earlier bills' removal when
// planned); false when anything failed, everything then rolled back and the reasons in `why`.
// A number another bill took meanwhile is replaced by a fresh one; a transaction the server gave
// up for another client's sake runs again whole, from the bill and lines as they were.
bool followSave(const clsOrder& source, clsOrder& order, QList<clsMtlPtr>& lines, const FollowPlan& plan,
                QStringList& why) {
  if (!gSys.DB) {
    why << QStringLiteral("没有打开数据文件");
    return false;
  }
  DataLink& db = *gSys.DB;
  const clsOrder before = order;
  QList<clsMtlPtr> linesBefore;
  for (const clsMtlPtr& l : lines) linesBefore << l->Clone();
  const qsizetype toldBefore = why.size();
  bool ran = false;
  bool replan = false;  // the try found bills to replace that it had not held first
  for (int tried = 1;; ++tried) {
    // A try that runs again leaves nothing in the error log.
    ErrorLogHold logged;
    bool refused = false;
    replan = false;
    {
      // The writers tell through the goods notifier: their reasons are gathered for one message.
      mdlMtl::MtlMessages collected;
      const FollowNotify gather = [&why](const QString& text) { why << text; };
      TransScope t(db);
      ran = ErrorTrap(kFollowSource, QStringLiteral("BuildRelOrder"), [&] {
        t.RaiseIfNotActive(kFollowSource);
        // The ID locks of the new bill's header and lines before any row is held.
        if (!HoldBillNewIdLocks(db, {{order.OrderType(), BillIdUse::Adds}})) RaiseError(AdoError::Failed, db.LastError());
        // The source first: a change of it by another client (a delete, a void) waits for this one,
        // and one another client deleted since the window showed it is refused, as an edit whose
        // lines name it is. With it the bills an earlier generation made from it, which go below:
        // all in the one order of every client (an edit of such a bill holds it before its
        // source). Then the partners and the stock, before anything is written.
        const bool replacing = plan.replaceEarlier && !source.Code.isEmpty();
        const QStringList earlierRead = replacing ? followEarlierCodes(db, source, order.OrderType()) : QStringList();
        QList<SourceBill> earlier;
        for (const QString& code : earlierRead) earlier.append({code, order.OrderType()});
        if (!source.Code.isEmpty() && !HoldSourceOrders(db, {{source.Code, source.OrderType()}}, gather, true, earlier)) {
          refused = true;
          return;
        }
        // Read again with the source held, which keeps any other client from making more from
        // it. One made in between was not held before the source: held now, it would be taken
        // out of the one order (an edit of it holds it, then its source), so the try ends here
        // and the next one holds it first.
        const QStringList earlierCodes = replacing ? followEarlierCodes(db, source, order.OrderType()) : QStringList();
        for (const QString& code : earlierCodes)
          if (!earlierRead.contains(code)) {
            replan = refused = true;
            return;
          }
        // The partners, stock and goods rows of the new bill and of the bills it replaces.
        QList<FollowEarlier> replaced = followReadEarlier(db, earlierCodes, order.OrderType());
        mdlMtl::StockHold stockHold(db);
        if (!followHoldRows(db, stockHold, order, lines, replaced, plan, gather)) {
          refused = true;
          return;
        }
        QList<clsOrder> deleted;
        if (plan.replaceEarlier && !followDeleteEarlier(db, replaced, order.OrderType(), gather, &deleted)) {
          refused = true;
          return;
        }
        if (!followFreeCode(order, gather) || !AddOrder(order, gather)) {
          refused = true;
          return;
        }
        qint32 newId = 1;
        if (!SaveMtlLines(db, order, lines, plan.direction, plan.warehouse, newId)) {
          refused = true;
          return;
        }
        if (plan.backRefAfter && !followBackReference(db, source, order, lines))
          RaiseError(AdoError::Failed, db.LastError());
        if (plan.lineDateToday &&
            !db.ExecuteBound(QStringLiteral("Update JXC_OrderCJB Set XQDate=? Where BillCode=?"),
                             {QDateTime(QDate::currentDate(), QTime(0, 0)), order.Code}))
          RaiseError(AdoError::Failed, db.LastError());
        // The totals of the new bill's partner, and of the partners of the bills it replaced.
        QList<const clsOrder*> partners = {&order};
        for (const clsOrder& d : std::as_const(deleted)) partners << &d;
        if (!UpdateCrmInfoByOrders(partners, gather)) {
          refused = true;
          return;
        }
        t.CommitOrRaise(kFollowSource);
      }, QStringLiteral("cOrder"));
      why << collected.Texts();
    }
    if (ran && !refused) return true;
    if (replan ? tried >= kConflictTries : !RunAgainAfterConflict(db, tried)) break;
    logged.Drop();
    // Nothing of the failed try is kept: the header and lines as they were, its reasons gone.
    order = before;
    lines.clear();
    for (const clsMtlPtr& l : linesBefore) lines << l->Clone();
    why.erase(why.begin() + toldBefore, why.end());
  }
  if (replan || !db.TransConflict().isEmpty()) {
    // Given up for other clients every time: the user reads that another user is saving.
    why.erase(why.begin() + toldBefore, why.end());
    why << mdlSystem::WriteFaultText(mdlSystem::WriteFault::OtherWriter);
  }
  if (!ran && why.size() == toldBefore) why << QStringLiteral("原因已写入错误日志");
  return false;
}

// Saves the prepared header and its lines, tells the user and opens the bill.
FollowResult followMake(const clsOrder& source, const clsOrderPtr& order, QList<clsMtlPtr> lines,
                        const FollowPlan& plan, const FollowNotify& tell) {
  FollowResult result;
  result.Order = order;
  // The lines name the source they were made from, so that the save recomputes its executed
  // quantities and reference state with them; orders made from a bill get the reference after
  // their lines are written.
  if (!plan.backRefAfter)
    for (const clsMtlPtr& line : lines) {
      line->RelBillCode = source.Code;
      line->RelOrderType = source.OrderType();
    }
  QStringList why;
  // No goods to copy (a window that showed the source after another client deleted it shows
  // none): refused before anything is written, as the save of a bill without lines is.
  if (lines.isEmpty())
    why << BillWithoutLinesText();
  else
    result.Saved = followSave(source, *order, lines, plan, why);
  if (result.Saved) {
    if (!plan.doneMessage.isEmpty()) tell(plan.doneMessage);
  } else {
    tell(QStringLiteral("没有生成[%1]：").arg(order->OrderCaption) + why.join(QLatin1Char('\r')) +
         (plan.open ? QStringLiteral("\r请在打开的单据中完善后保存。") : QString()));
  }
  if (plan.open) result.Opened = followOpen(order, result.Saved, order->OrderType(), 0, plan.modal);
  return result;
}

}  // namespace

FollowResult BuildRelOrder(const clsOrder& source, qint32 target, FlexGrid* grid, const QString& billDate,
                           const FollowNotify& notify, bool overModal) {
  const FollowNotify tell = followTeller(notify);
  const qint32 kind = source.OrderType();
  const bool fromOrder = kind == 1 || kind == 2;
  const bool fromStock = kind == 6 || kind == 31 || kind == 41 || kind == 53 || kind == 6003;
  enum { None, A, B, C, D, E } op = None;
  if (fromOrder && (target == 31 || target == 41)) op = A;
  else if (fromOrder && (target == 1 || target == 6 || target == 10)) op = B;
  else if (fromStock && (target == 33 || target == 42)) op = C;
  else if (fromStock && target == 51) op = D;
  else if (fromStock && target == 1) op = E;
  if (op == None) return {};
  // The rights first: a user refused them is told so, and nothing is written or opened.
  if (!followAllowed(source, target, op == A || op == C, tell)) return {};
  if (op == D && source.FlagF == 1) {
    tell(QStringLiteral("已经引用完毕，不能再生成领料出库单！"));
    return {};
  }

  const clsOrderPtr order = source.Clone();
  const QString user = gSys.UserName;
  FollowPlan plan;
  const FollowKind k = followKind(target);
  order->SetOrderType(target);
  order->OrderCaption = k.Caption;
  order->OldCode = source.Code;
  order->BillMan = user;
  switch (op) {
    case A:
    case B:
      order->EmpMan = user;
      order->Remark = source.OrderCaption + QLatin1Char('[') + source.Code + QStringLiteral("在") + source.BillDate +
                      QStringLiteral("]产生");
      order->CheckFlag = 0;
      plan.replaceEarlier = op == A;
      plan.backRefAfter = op == B;
      plan.direction = order->InOutType;
      // The warehouse the stock bill moves (the order's, as copied), so that its lines post there.
      plan.warehouse = target == 31 ? order->InCK : target == 41 ? order->OutCK : QString();
      plan.doneMessage = QStringLiteral("已经成功生成[%1]，还有部分信息未完善，请继续完善并保存").arg(k.Caption);
      break;
    case C: {
      QString taken;
      if (target == 33) {
        taken = order->InCK;
        order->InCK.clear();
        order->OutCK = taken;
      } else {
        taken = order->OutCK;
        order->OutCK.clear();
        order->InCK = taken;
      }
      order->InOutType = -order->InOutType;
      order->Remark = source.OrderCaption + QLatin1Char('[') + source.BillDate + QStringLiteral("]产生");
      plan.replaceEarlier = true;
      plan.direction = order->InOutType;
      plan.warehouse = taken;
      break;
    }
    case D:
      order->InCK.clear();
      order->OutCK = source.InCK;
      order->InOutType = -1;
      order->CheckFlag = 0;
      order->Remark = kind == 6003 ? QStringLiteral("由维修单[%1]产生").arg(source.Code)
                                   : QStringLiteral("直拨领用单由采购入库单[%1]产生").arg(source.Code);
      plan.direction = -1;
      plan.warehouse = order->OutCK;
      plan.open = kind == 6 || kind == 6003;
      plan.modal = true;
      if (plan.open) plan.doneMessage = QStringLiteral("已经成功生成领料单，还有领料仓，领料部门，领料人等信息还未完善，请继续完善");
      break;
    case E:
      order->InCK.clear();
      order->OutCK = source.InCK;
      order->InOutType = 1;
      order->EmpMan = user;
      order->CheckFlag = 0;
      order->Remark = QStringLiteral("生产订单[%1]采购订单").arg(source.Code);
      plan.direction = -1;
      plan.warehouse = order->OutCK;
      plan.lineDateToday = true;
      plan.backRefAfter = true;
      plan.modal = true;
      plan.doneMessage = QStringLiteral("已经成功生成采购订单，还有供应商信息未完善，请继续完善");
      break;
    case None:
      break;
  }
  if (overModal) plan.modal = true;
  order->Code = followNewCode(target, k, billDate);
  return followMake(source, order, followCopies(grid), plan, tell);
}

FollowResult BuildOrderFromMtlUse(const QString&, FlexGrid* grid, const FollowNotify& notify) {
  const FollowNotify tell = followTeller(notify);
  if (!followAllowed(clsOrder(), 51, false, tell)) return {};
  // Every row's quantity and price first: a text that is no number refuses the requisition
  // before anything is saved.
  QList<clsMtlPtr> lines;
  if (grid) {
    const int amountCol = grid->ColIndex(QStringLiteral("SumAmount"));
    const int priceCol = grid->ColIndex(QStringLiteral("AvgPrice"));
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
      const QString amountText = amountCol >= 0 ? grid->TextMatrix(r, amountCol) : QString();
      const QString priceText = priceCol >= 0 ? grid->TextMatrix(r, priceCol) : QString();
      bool amountOk = false, priceOk = false;
      const double amount = vb::CDbl(QVariant(amountText), &amountOk);
      const double price = vb::CDbl(QVariant(priceText), &priceOk);
      if (!amountOk || !priceOk) {
        tell(QStringLiteral("第%1行的%2[%3]不是数字，不能生成领用单！")
                 .arg(r - grid->FixedRows() + 1)
                 .arg(!amountOk ? QStringLiteral("数量") : QStringLiteral("平均价"))
                 .arg((!amountOk ? amountText : priceText).left(40)));
        return {};
      }
      auto line = std::make_shared<clsMtl>();
      mdlMtl::UpdateGridRowToMtl(grid, r, line.get());
      line->ID = -1;
      line->SetAmount(amount);
      line->CostPrice = price;
      line->UpdatePrice(price);
      lines << line;
    }
  }
  const clsOrderPtr order = std::make_shared<clsOrder>();
  order->InOutType = -1;
  const FollowKind k = followKind(51);
  order->SetOrderType(51);
  order->OrderCaption = k.Caption;
  order->Remark = QStringLiteral("由货品领用产生");
  order->Code = followNewCode(51, k, vb::FormatDateYMD(QDateTime::currentDateTime()));
  FollowPlan plan;
  plan.direction = -1;
  QStringList why;
  FollowResult result;
  result.Order = order;
  clsOrder none;
  result.Saved = followSave(none, *order, lines, plan, why);
  if (!result.Saved)
    tell(QStringLiteral("没有生成[%1]：").arg(order->OrderCaption) + why.join(QLatin1Char('\r')) +
         QStringLiteral("\r请在打开的单据中完善后保存。"));
  result.Opened = followOpen(order, result.Saved, 2451, 2451, false);
  return result;
}

qint32 GetRelOrderTypeByType(qint32 orderType) {
  switch (orderType) {
    case 1: return 5;
    case 4:
    case 7:
    case 51:
    case 2451: return 7;
    default: return 0;
  }
}

bool ReCalcAmountExec(const QStringList& codes, qint32 orderType, qint32 relOrderType, const FollowNotify& notify) {
  if (!gSys.DB) return false;
  const FollowNotify tell = followTeller(notify);
  DataLink& db = *gSys.DB;
  TransScope t(db);
  if (!t.Active()) {
    tell(QStringLiteral("重新计算已经执行量失败：") + db.LastError());
    return false;
  }
  for (const QString& code : codes)
    if (!UpdateRelOrderExec(&db, code, orderType, relOrderType, nullptr, tell) ||
        !UpdateRelOrderFlag(&db, code, relOrderType, orderType, tell))
      return false;
  if (t.Commit()) return true;
  tell(QStringLiteral("重新计算已经执行量失败：") + db.LastError());
  return false;
}

void InstallFollowLinks() {
  // A repair record's goods lines become a requisition (its header: kind 6003, its code and
  // warehouse).
  PageLinks().BuildRelOrder = [](const PageOrderHeader& header, qint32 billKind, FlexGrid* grid, const QString& date) {
    clsOrder source;
    source.SetOrderType(header.OrderType);
    source.Code = header.Code;
    source.OutCK = header.OutCK;
    BuildRelOrder(source, billKind, grid, date);
  };
  mdlRpt::ReportBills().ReCalcAmountExec = [](const QStringList& codes, qint32 orderType, qint32 relOrderType) {
    return ReCalcAmountExec(codes, orderType, relOrderType);
  };
  mdlRpt::ReportBills().BuildOrderFromMtlUse = [](FlexGrid* grid) { BuildOrderFromMtlUse(QString(), grid); };
}

}  // namespace mdlJxc
