// The state marks of the open bill (audit, execution, reference), its review opinions and its
// approval step. Each operation that writes runs in one transaction: a refusal or a failure
// leaves the stored bill, the header in memory and what the window shows as they were, and
// tells why.
#include <QComboBox>
#include <QDateTime>
#include <QStringList>
#include <functional>
#include <optional>

#include "approval/mdlAuthFlow.h"
#include "approval/mdlAuthStep.h"
#include "bills/OrderModel.h"
#include "bills/mdlJxcFee.h"
#include "bills/mdlJxcLog.h"
#include "bills/mdlJxcTables.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "dialogs/dlgInput.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "records/BillLink.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"
#include "system/mdlNewID.h"
#include "system/mdlParm.h"
#include "system/mdlWriteFault.h"

namespace mdlJxc {

namespace {

const QString kMarksSource = QStringLiteral("dlgOrder");
const QString kMarksCannot = QStringLiteral("无法完成此操作");
const QString kMarksNotSaved =
    QStringLiteral("当前单据还未保存到数据库中，或者还未选择单据！请先保存当前单据或重新选择单据！");

QString marksNow() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QString marksErrorText(const CaughtError& err) {
  return QStringLiteral("操作出错：") + mdlSystem::WriteFailureReason(err.description);
}

// Runs an operation under an error trap: a run-time error (a list the dialog cannot offer, a
// table that cannot be read) is logged under proc and told.
void marksTrap(OrderModel& m, const QString& proc, const QString& context, const std::function<void()>& body) {
  CaughtError err;
  if (TryRun(body, &err)) return;
  LogTrappedError(kMarksSource, proc, context, err.number, err.description);
  m.Tell(marksErrorText(err));
}

// Runs body in one transaction, committed only when body answers true. The rules' messages
// are collected and told once the transaction has ended (nobody waits on the user while it is
// open); a run-time error is logged under proc. A failure ends with "无法完成此操作".
// `handled`: set by body when it has refused in a way its caller tells itself; nothing is told
// then.
bool marksInTransaction(OrderModel& m, const QString& proc, const std::function<bool(const OrderNotify&)>& body,
                        const bool* handled = nullptr) {
  QStringList told;
  const OrderNotify collect = [&told](const QString& s) { told << s; };
  bool committed = false;
  CaughtError err;
  const bool ran = TryRun(
      [&] {
        if (!gSys.DB) RaiseError(VbErr::AdoFailed, QStringLiteral("no data file"));
        TransScope trans(*gSys.DB);
        trans.RaiseIfNotActive(kMarksSource);
        if (!body(collect)) return;
        committed = trans.Commit();
        if (!committed) told << mdlSystem::LogWriteFailure(gSys.DB->LastError(), kMarksSource, proc);
      },
      &err);
  if (!ran) {
    LogTrappedError(kMarksSource, proc, QStringLiteral("cOrder"), err.number, err.description);
    told << marksErrorText(err);
  }
  if (ran && !committed && handled && *handled) return false;
  if (!committed) told << kMarksCannot;
  for (const QString& s : told) m.Tell(s);
  return committed;
}

const QString kMarksVoid = QStringLiteral("该单据已经作废，不能进行此操作！");

// One column a mark writes, with its value (a null QVariant stores Null).
using MarkColumn = QPair<QString, QVariant>;

// Writes a mark: only its own columns, on the bill's row as stored, which is held first (FOR
// UPDATE on the server) and read into *stored; another client's edit of the other columns
// stays, and so does the owner the window never loaded. A bill found gone or void refuses.
// `more` runs after, on the stored bill. With `readRows` (the bill's own rows as the window read
// them), a bill another user changed since is refused too: *overtaken is set and nothing told,
// for the caller to offer the bill afresh. One transaction; true when committed.
bool marksWrite(OrderModel& m, const QString& proc, const clsOrder& work, const QList<MarkColumn>& columns,
                clsOrder* stored, const std::function<bool(const clsOrder&, const OrderNotify&)>& more = {},
                const std::optional<QString>* readRows = nullptr, bool* overtaken = nullptr,
                const QList<std::pair<qint32, BillIdUse>>& adds = {}) {
  return marksInTransaction(m, proc, [&](const OrderNotify& notify) {
    DataLink& db = *gSys.DB;
    const QString table = GetOrderTable(work.OrderType());
    if (table.isEmpty() || !IsPlainSqlName(table))
      return ReportRuleFailure(notify, proc, work.Code, table,
                               QStringLiteral("单据类型%1没有单据表！").arg(work.OrderType()));
    auto dbFail = [&] {
      return ReportDbFailure(notify, proc, work.Code, db.LastError());
    };
    // The ID locks of the bills `more` may add, before the bill's row is held.
    if (!adds.isEmpty() && !HoldBillNewIdLocks(db, adds)) return dbFail();
    if (db.OnServer() &&
        !db.ExecuteBound(QStringLiteral("Select ID From ") + table + QStringLiteral(" Where ID=? For Update"), {work.ID}))
      return dbFail();
    RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=") +
                                QString::number(work.ID));
    if (!rs) return dbFail();
    if (!HasRow(rs.get())) {
      notify(QStringLiteral("单据[%1]不存在，可能已被删除！").arg(work.Code.left(100)));
      return false;
    }
    stored->Serial(true, rs.get());
    stored->SetOrderType(work.OrderType());
    stored->ID = work.ID;
    if (stored->FlagE < 0) {
      notify(kMarksVoid);
      return false;
    }
    if (readRows) {
      QString refusal;
      if (!BillRowsUnchanged(db, work, *readRows, [&refusal](const QString& t) { refusal = t; })) {
        if (overtaken && refusal == BillChangedText(work.Code))
          *overtaken = true;
        else
          notify(refusal);
        return false;
      }
    }
    QStringList sets;
    QVariantList values;
    for (const MarkColumn& c : columns) {
      sets << c.first + QStringLiteral("=?");
      values << c.second;
    }
    values << work.ID;
    if (!db.ExecuteBound(QStringLiteral("Update ") + table + QStringLiteral(" Set ") + sets.join(QLatin1Char(',')) +
                             QStringLiteral(" Where ID=?"),
                         values))
      return dbFail();
    // The same log row as a save of the header.
    AddLogInfo(work, QStringLiteral("修改操作"));
    return !more || more(*stored, notify);
  }, overtaken);
}

// Auditing a purchase or sales order with an advance makes its advance payment or receipt
// bill from the order as stored, without which the audit is not saved.
bool marksAdvance(const clsOrder& stored, const QString& dateText, const OrderNotify& notify) {
  if (BuildAdvanceOrder(stored, dateText, notify)) return true;
  notify(QStringLiteral("预收付款单不能生成，单据没有审核！"));
  return false;
}

// The checks every mark operation makes before it changes anything: the user's right, the
// mark not already set, a stored bill that is not void. False after telling why.
bool marksMayChange(OrderModel& m, int oper, qint32 current, qint32 flag, const QString& alreadySet,
                    const QString& notSaved) {
  if (mdlRights::IsNotValidOperMsg(m.RightsItem(), oper)) return false;
  if (m.mcOrder && current == flag && flag == 1) {
    m.Tell(alreadySet);
    return false;
  }
  if (!m.mcOrder || m.mcOrder->ID == 0) {
    m.Tell(notSaved);
    return false;
  }
  if (m.mcOrder->FlagE < 0) {
    m.Tell(kMarksVoid);
    return false;
  }
  return true;
}

// A mark refused because another user changed the bill since the window read it: the save's
// refusal, and the bill offered afresh as stored.
void marksOfferReopen(OrderModel& m) {
  const QString code = m.mcOrder ? m.mcOrder->Code : QString();
  if (MsgBox(BillChangedText(code) + QStringLiteral("\r\r是否重新打开该单据？"), vbYesNo | vbQuestion) == vbYes)
    m.ReopenBill();
}

// The window's bill takes the marks written (the caller's object stays the window's bill), and
// the copy kept of the stored bill follows.
void marksTakeOver(OrderModel& m, const clsOrder& work) {
  m.mcOrder->CheckFlag = work.CheckFlag;
  m.mcOrder->AuthMan = work.AuthMan;
  m.mcOrder->AuthDate = work.AuthDate;
  m.mcOrder->FlagE = work.FlagE;
  m.mcOrder->FlagF = work.FlagF;
  m.mcOrderOld = std::make_shared<clsOrder>(*m.mcOrder);
}

void marksSetLabel(IOrderView& view, OrderLabel label, const QString& caption) {
  OrderLabelState state = view.Label(label);
  state.caption = caption;
  view.SetLabel(label, state);
}

// Asks for a review opinion in the input dialog's opinion mode; false when the user gave none
// (cancelled or closed the dialog). Raises when the opinion list cannot be offered.
bool marksAskOpinion(QString* opinion) {
  dlgInput* dlg = dlgInput::Default();
  dlg->Init(16, QString());
  ShowModal(dlg);
  if (dlg->mRet != 1) return false;
  *opinion = dlg->cmbEdit->currentText();
  dlg->Unload();
  return true;
}

// Asks which approval flow the bill goes through; 0 when the user gave none, after telling
// why when he confirmed without a choice.
qint32 marksAskFlow(OrderModel& m) {
  dlgInput* dlg = dlgInput::Default();
  dlg->SetGridType(m.mlGridType);
  dlg->Init(21, QString());
  ShowModal(dlg);
  if (dlg->mRet != 1) return 0;
  const int index = dlg->cmbEdit->currentIndex();
  const qint32 flowID = index < 0 ? 0 : dlg->cmbEdit->itemData(index).toInt();
  dlg->Unload();
  if (flowID < 1) m.Tell(QStringLiteral("还未选定审核流程!"));
  return flowID;
}

}  // namespace

void OrderModel::ProcAudit(qint32 lType) {
  const qint32 flag = lType == 1 ? 1 : 0;
  if (!marksMayChange(*this, PermOper::Audit, mcOrder ? mcOrder->CheckFlag : 0, lType,
                      QStringLiteral("已经审核不能再审核！"),
                      QStringLiteral("还未选择单据！请选择单据！或先保存当前单据！")))
    return;
  const QString auditor = mcOrder->AuthMan;
  // A bill audited without a recorded auditor (an older data file, a bill written by another
  // program) could otherwise never be un-audited: any user with the audit right may then.
  if (flag != 1 && gParm.AuditSame == 1 && !auditor.isEmpty() && gSys.UserName != auditor) {
    Inform(QStringLiteral("系统设置了单据审核和反审核必须是同一个人！该单据被[") + auditor +
         QStringLiteral("]审核，请联系[") + auditor + QStringLiteral("反审]"));
    return;
  }
  clsOrder work = *mcOrder;
  work.CheckFlag = flag;
  work.AuthMan = flag == 1 ? gSys.UserName : QString();
  work.AuthDate = flag == 1 ? marksNow() : QString();
  // Un-auditing clears the stored audit date too.
  const QVariant authDate =
      flag == 1 ? QVariant(QDateTime::fromString(work.AuthDate, QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant();
  const QString dateText = View().DateValue();
  clsOrder stored;
  bool advance = false, overtaken = false;
  // The audit approves the bill the auditor sees: one another user changed since the window
  // read it is refused, as its save would be.
  const bool saved = marksWrite(*this, QStringLiteral("ProcAudit"), work,
                                {{QStringLiteral("CheckFlag"), flag}, {QStringLiteral("AuthMan"), work.AuthMan},
                                 {QStringLiteral("AuthDate"), authDate}},
                                &stored, [&](const clsOrder& as, const OrderNotify& notify) {
                                  // The advance follows the order as stored, with its new marks.
                                  clsOrder o = as;
                                  o.CheckFlag = work.CheckFlag;
                                  o.AuthMan = work.AuthMan;
                                  o.AuthDate = work.AuthDate;
                                  advance = flag == 1 && o.YUSFK > 0 && (o.OrderType() == 1 || o.OrderType() == 2);
                                  return !advance || marksAdvance(o, dateText, notify);
                                },
                                &mReadRows, &overtaken,
                                // An order's audit may add its advance payment or receipt.
                                flag == 1 && (work.OrderType() == 1 || work.OrderType() == 2)
                                    ? QList<std::pair<qint32, BillIdUse>>{{work.OrderType() == 1 ? 71 : 81, BillIdUse::Adds}}
                                    : QList<std::pair<qint32, BillIdUse>>{});
  if (!saved) {
    if (overtaken) marksOfferReopen(*this);
    return;
  }
  marksTakeOver(*this, work);
  if (flag == 1) {
    if (mlngOrderType >= 10)
      Inform(QStringLiteral("单据审核成功！"));
    else if (advance)
      Tell(QStringLiteral("单据审核成功,自动产生了一张预收付款单，请注意查看！"));
    SetOrderLock(true);
  } else {
    SetOrderLock(false);
    Inform(QStringLiteral("单据反审核成功！"));
  }
  OrderButtonState button = View().Button(OrderToolbar::Top, QStringLiteral("Audit"));
  button.caption = mcOrder->CheckFlag == 0 ? gAuditWord.Audit : gAuditWord.UnAudit;
  View().SetButton(OrderToolbar::Top, QStringLiteral("Audit"), button);
  ShowAuditState();
  View().SetText(OrderText::AuthMan, mcOrder->AuthMan);
  View().SetText(OrderText::AuthDate, mcOrder->AuthDate);
}

void OrderModel::ProcExec(qint32 lType) {
  const qint32 flag = lType == 1 ? 1 : 0;
  if (!marksMayChange(*this, PermOper::Execute, mcOrder ? mcOrder->FlagE : 0, lType,
                      QStringLiteral("已经执行不能再执行！"), kMarksNotSaved))
    return;
  clsOrder work = *mcOrder;
  work.FlagE = flag;
  clsOrder stored;
  if (!marksWrite(*this, QStringLiteral("ProcExec"), work, {{QStringLiteral("FlagE"), flag}}, &stored)) return;
  marksTakeOver(*this, work);
  if (flag == 1) {
    Inform(QStringLiteral("单据执行成功！"));
    SetOrderLock(true);
  } else {
    Inform(QStringLiteral("单据反执行成功！"));
  }
  ShowAuditState();
}

void OrderModel::ProcRelFlag(qint32 lType) {
  const qint32 flag = lType == 1 ? 1 : 0;
  if (!marksMayChange(*this, PermOper::Execute, mcOrder ? mcOrder->FlagF : 0, lType,
                      QStringLiteral("已经引用不能再引用！"), kMarksNotSaved))
    return;
  clsOrder work = *mcOrder;
  work.FlagF = flag;
  clsOrder stored;
  if (!marksWrite(*this, QStringLiteral("ProcRelFlag"), work, {{QStringLiteral("FlagF"), flag}}, &stored)) return;
  marksTakeOver(*this, work);
  if (flag == 1) {
    Inform(QStringLiteral("单据引用成功！"));
    SetOrderLock(true);
    marksSetLabel(View(), OrderLabel::FlagF, QStringLiteral("已被引用"));
  } else {
    Inform(QStringLiteral("单据反引用成功！"));
    marksSetLabel(View(), OrderLabel::FlagF, QStringLiteral("未引用"));
  }
}

void OrderModel::ProcAuth(qint32 lType) {
  const QString proc = QStringLiteral("ProcAuth");
  marksTrap(
      *this, proc, QStringLiteral("cOrder"),
      [&] {
        if (mdlRights::IsNotValidOperMsg(RightsItem(), PermOper::Audit)) return;
        const Stored stored = mcOrder ? IsExistOrder(*mcOrder) : Stored::No;
        if (stored == Stored::Failed) RaiseError(VbErr::AdoFailed, gSys.DB ? gSys.DB->LastError() : QString());
        if (stored != Stored::Yes) {
          Tell(QStringLiteral("还未选择单据，不能评审！"));
          return;
        }
        FlexGrid* grid = View().grdDetail();
        const int colMan = grid->ColIndex(QStringLiteral("AuthMan"));
        int row = -1;
        qint32 id = 0;
        if (lType != 2) {
          row = grid->Row();
          if (row < grid->FixedRows() || row >= grid->Rows() || colMan < 0) return;
          if (grid->TextMatrix(row, colMan) != gSys.UserName) {
            Tell(QStringLiteral("系统评审只能修改自己的评审意见，不能修改其他人评审意见！"));
            return;
          }
          const int colID = grid->ColIndex(QStringLiteral("ID"));
          bool ok = false;
          id = vb::CLng(vb::Val(colID < 0 ? QString() : grid->TextMatrix(row, colID)), &ok);
        }
        QString opinion;
        if (!marksAskOpinion(&opinion)) return;
        const QDateTime now = QDateTime::fromString(marksNow(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (lType != 2) {
          // An opinion deleted meanwhile (with its bill) leaves nothing to change.
          RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select ID From JXC_OrderAuth Where ID=") +
                                            QString::number(id));
          if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
          if (!HasRow(rs.get())) return;
        }
        const bool saved = marksInTransaction(*this, proc, [&](const OrderNotify& notify) {
          DataLink& db = *gSys.DB;
          bool done = false;
          if (lType == 2) {
            id = mdlIndex::GetNewID(db, QStringLiteral("JXC_OrderAuth"));
            done = db.ExecuteBound(QStringLiteral("Insert Into JXC_OrderAuth (ID, BillCode, AuthMan, AuthDate, AuthCont) "
                                                  "Values (?, ?, ?, ?, ?)"),
                                   {id, mcOrder->Code, gSys.UserName, now, opinion});
          } else {
            done = db.ExecuteBound(QStringLiteral("Update JXC_OrderAuth Set AuthCont=?, AuthDate=? Where ID=?"),
                                   {opinion, now, id});
          }
          return done || ReportDbFailure(notify, proc, mcOrder->Code, db.LastError());
        });
        if (!saved) return;
        if (lType == 2) {
          grid->SetRows(grid->Rows() + 1);
          row = grid->Rows() - 1;
          const int colID = grid->ColIndex(QStringLiteral("ID"));
          if (colID >= 0) grid->SetTextMatrix(row, colID, QString::number(id));
        }
        const int colDate = grid->ColIndex(QStringLiteral("AuthDate"));
        const int colCont = grid->ColIndex(QStringLiteral("AuthCont"));
        if (colMan >= 0) grid->SetTextMatrix(row, colMan, gSys.UserName);
        if (colDate >= 0) grid->SetTextMatrix(row, colDate, now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        if (colCont >= 0) grid->SetTextMatrix(row, colCont, opinion);
        View().SetText(OrderText::AuthMan, mcOrder->AuthMan);
        View().SetText(OrderText::AuthDate, mcOrder->AuthDate);
      });
}

void OrderModel::SaveAuthInfo() {
  marksTrap(*this, QStringLiteral("SaveAuthInfo"), QString(), [&] {
    if (!mcOrder) return;
    QString decision;
    clsOrder work = *mcOrder;
    if (mlngViewOpen == 1) {
      if (!marksAskOpinion(&decision)) return;
    } else {
      if (mlngNeedAuth == 1 && !mdlDoc::CheckFlowReStart(mcOrder->ID, mlGridType)) return;
      const qint32 flowID = marksAskFlow(*this);
      if (flowID < 1) return;
      work.FlowID = flowID;
    }
    std::optional<QString> written;
    const bool saved = marksInTransaction(*this, QStringLiteral("SaveAuthInfo"), [&](const OrderNotify& notify) {
      // The whole bill is written: refused, as a save is, when another user changed it since.
      if (!BillRowsUnchanged(*gSys.DB, work, mReadRows, notify)) return false;
      if (!EditOrder(work, notify)) return false;
      if (!SaveProp(work, View().grdPage())) return false;
      return mdlDoc::SaveAuthInfoOne(mstrCaption, work.FlowID, mlGridType, mstrTable, work.ID, decision, QString(),
                                     QString()) &&
             BillRowsWritten(*gSys.DB, work, &written);
    });
    if (!saved) return;
    mReadRows = written;
    // The whole header was saved: the window's bill takes it all.
    *mcOrder = work;
    mcOrderOld = std::make_shared<clsOrder>(work);
    mbChanged = false;
    // The window that opened the bill shows the saved bill in its current row.
    if (mfrmParent) {
      OrderRef ref;
      ref.Code = mcOrder->Code;
      ref.OrderType = mcOrder->OrderType();
      ref.OperType = 3;
      mfrmParent->LoadOrderToGridByRow(ref, 3);
    }
    View().CloseWindow();
  });
}

}  // namespace mdlJxc
