// The finder's list: one query over the header table (or the related-bills line view) of the
// kind, the date range and the filters; the toolbar's drop-down entries.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "billwindow/BillWidgets.h"
#include "finder/dlgFindOrder.h"
#include "bills/mdlJxcTables.h"
#include "common/ErrorTrap.h"
#include "dialogs/dlgInput.h"
#include "grid/mdlGridEx.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "rights/mdlGroupFilter.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"

namespace {

// The list is filled by LoadRsOrderToGrid, reached from the toolbar, from Enter in the code box
// and from the drop-down's date entries, which set the two date pickers first. It settles the
// order type, checks the user's right, turns the controls into a filter and lets mdlJxc build the
// SQL. The statement stays in mstrSql, which ProcPrintPreview runs again to print the same rows. A
// refused query leaves mstrSql and the list as they were.
const QString kQuerySource = QStringLiteral("dlgFindOrder");

// A picker value without a time of day stands for the whole day: from its first second (start)
// or to its last (end).
QDateTime FindRangeEnd(const QDateTime& v, bool start) {
  if (v.time() != QTime(0, 0, 0)) return v;
  // 5 March 00:00:00 stays as a start but becomes 5 March 23:59:59 as an end; an end of 14:30 has
  // already been returned unchanged. Midnight chosen on purpose cannot be told from a date without
  // a time.
  return start ? v : QDateTime(v.date(), QTime(23, 59, 59));
}

}  // namespace

void dlgFindOrder::QuerySetUp() {
  for (const char* button : {"PrintPreview", "Set"}) {
    QAction* b = mdlJxc::BillBarButtonByKey(tbrTop, QString::fromLatin1(button));
    if (!b || !b->menu()) continue;
    connect(b->menu(), &QMenu::triggered, this, [this](QAction* item) { tbrTop_ButtonMenuClick(item); });
  }
  // 查找 runs the query through the toolbar's commands (tbrTop_ButtonClick), once a click.
  connect(txtCode, &QLineEdit::returnPressed, this, [this] { LoadRsOrderToGrid(); });
}

mdlJxc::FinderFilter dlgFindOrder::CurrentFilter() const {
  mdlJxc::FinderFilter f;
  // A combo box with no choice reports -1, which is passed on as 0.
  f.audit = cmbAutdit->currentIndex() < 0 ? 0 : cmbAutdit->currentIndex();
  f.billMan = cmbUserID->currentText();
  f.code = txtCode->text();
  // A tick left in a hidden box must not narrow the list.
  f.unpaidOnly = chkShowWSF->isChecked() && !chkShowWSF->isHidden();
  f.voided = chkShowDel->isChecked();
  // Both tests are needed: the items object outlives a hidden panel, and it is null until a panel
  // with fields has been built. The dereference below relies on this.
  f.panelShown = mbShowSql && mCtrlItems;
  if (f.panelShown) f.fields = mdlJxc::FinderPanelFields(*mCtrlItems);
  return f;
}

// A refused filter comes back as an empty string without a message; LoadRsOrderToGrid gets its
// message from FinderListSql instead.
QString dlgFindOrder::GetOrderFilterSql() {
  // The box shows the code as it is searched: without line breaks.
  QString code = txtCode->text();
  if (code.contains(QLatin1Char('\n')) || code.contains(QLatin1Char('\r')))
    txtCode->setText(code.remove(QLatin1Char('\n')).remove(QLatin1Char('\r')));
  // CurrentFilter reads the code box again, so the cleaning above has to come first.
  const mdlJxc::FinderSql r = mdlJxc::FinderFilterSql(CurrentFilter(), mstrTable);
  return r.ok ? r.sql : QString();
}

void dlgFindOrder::LoadRsOrderToGrid() {
  ErrorTrap(kQuerySource, QStringLiteral("LoadRsOrderToGrid"), [&] {
    // While the type frame is in use its choice replaces mlngOrderType. This comes first because
    // the rights check, the table and the SQL below all depend on the type.
    if (!Frame2->isHidden()) {
      if (cmbType->currentIndex() < 0) {
        MsgBox(QStringLiteral("请选择要查找的订单类型!"), vbExclamation);
        cmbType->setFocus();
        return;
      }
      mlngOrderType = cmbType->currentData().toInt();
    }
    if (mdlRights::IsNotValidOperMsg(mdlSystem::GetOrderTypeMsgID(mlngOrderType), 1)) return;
    mdlJxc::FinderQueryArgs a;
    a.start = FindRangeEnd(dtpStart->dateTime(), true);
    a.end = FindRangeEnd(dtpEnd->dateTime(), false);
    a.authMode = mlngAuthMode == 1;
    a.msgID = mlngMsgID;
    a.orderType = mlngOrderType;
    a.dbType = gSys.DB ? gSys.DB->DBType : 0;
    // The type may have just changed, so the table is derived anew. The approvals list and the
    // related-bills pick (mlngModal 1) keep the table they already have.
    if (!a.authMode && mlngModal != 1) mstrTable = mdlJxc::GetOrderTable(mlngOrderType);
    a.table = mstrTable;
    GetOrderFilterSql();  // cleans the code box
    const mdlJxc::FinderSql sql = mdlJxc::FinderListSql(a, CurrentFilter());
    if (!sql.ok) {
      MsgBox(sql.message, vbExclamation);
      // The builder names the field it refused, so the cursor can go straight to that filter.
      if (mCtrlItems && !sql.field.isEmpty())
        if (ControlItem* it = mCtrlItems->GetItem(sql.field)) it->SetFocus();
      return;
    }
    // Stored before loading, so after a failed load mstrSql already holds the new statement.
    mstrSql = sql.sql;
    if (!mdlGridEx::LoadGridBySQL(grdPage, gSys.DB.get(), mstrSql, true, 0, false)) {
      MsgBox(QStringLiteral("查询单据失败！"), vbExclamation);
      return;
    }
    // The total row comes last, after UpdateWSFMoney and the directly connected receivers of
    // RightsListLoaded have worked on the grid.
    if (mlngMsgID != 0 && mlngModal != 1) {
      UpdateWSFMoney(grdPage, mlngMsgID);
      emit RightsListLoaded(grdPage);
      mdlGridEx::AddGridTotalRow(grdPage, grdSum);
    }
  });
}

// Returns false and leaves both pickers untouched when the key names no date range.
bool dlgFindOrder::ApplyDateRangeKey(const QString& key, const QDate& today) {
  QDateTime start, end;
  if (!mdlJxc::FinderDateRange(key, today, &start, &end)) return false;
  dtpStart->setDateTime(start);
  dtpEnd->setDateTime(end);
  return true;
}

void dlgFindOrder::tbrTop_ButtonMenuClick(QAction* item) {
  if (!item) return;
  const QString key = item->property("Key").toString().isEmpty() ? item->objectName() : item->property("Key").toString();
  if (key == QLatin1String("SetOrderList")) {
    ResumeNext([&] { ProcSetOrderList(); });
    return;
  }
  // The print entries belong to the printing section, which connects them itself.
  if (key == QLatin1String("PrintList") || key == QLatin1String("PrintAll") || key == QLatin1String("PrintSel") ||
      key == QLatin1String("PrintSet"))
    return;
  // The result is not tested: an entry that is no date range simply runs the query again with the
  // dates already set.
  ResumeNext([&] { ApplyDateRangeKey(key, QDate::currentDate()); });
  ResumeNext([&] { LoadRsOrderToGrid(); });
}

void dlgFindOrder::ProcSetOrderList() {
  dlgInput* dlg = dlgInput::Default();
  dlg->Init(14, QVariant(), QString());
  ShowModal(dlg);
  // On acceptance each entry is written, ticked as 1 and unticked as 0, so the same dialog both
  // hides kinds and brings them back. The item data is the OrderList ID, and its conversion to int
  // lets only a number into the SQL.
  if (dlg->mRet == 1) {
    for (int i = 0; i < dlg->ListCount(); ++i) {
      const QString id = QString::number(dlg->ListItemData(i).toInt());
      gDbSys->Execute(QStringLiteral("Update OrderList Set IsHide=") + (dlg->ListTicked(i) ? QStringLiteral("1") : QStringLiteral("0")) +
                          QStringLiteral(" Where ID=") + id,
                      600);
    }
  }
  // Reached after a cancel too, since the dialog is the shared default instance.
  dlg->Unload();
}
