// The finder's filter panel: the kind's header fields laid out as filters, their pickers, and
// the hand-back of a picked value (partners, goods, the project of the approvals list).
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "finder/dlgFindOrder.h"
#include "billwindow/BillWidgets.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/mdlFieldEvents.h"
#include "fields/mdlFieldLayout.h"
#include "grid/mdlGridEx.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "records/dlgCustomer.h"
#include "system/SysGlobals.h"
#include "system/mdlObjectPick.h"

namespace {

// The filter panel is a toggled frame whose controls are rebuilt from the OrderListField rows of
// the current mlngOrderType each time it is shown. Picking a value takes two steps: the click
// handler notes the target field in mstrCurKey and opens a picker, then the choice comes back
// through SetControlText, or through InsertMtl for goods. CurrentFilter in the query code reads
// the same mbShowSql and mCtrlItems, so both must stay in step with what is on screen. A picked
// contract also reloads the list itself.
const QString kPanelSource = QStringLiteral("dlgFindOrder");

}  // namespace

void dlgFindOrder::PanelSetUp() {
  connect(cmdSql, &QPushButton::clicked, this, [this] { cmdSql_Click(); });
  connect(cmdSelHT, &QPushButton::clicked, this, [this] { cmdSelHT_Click(); });
}

void dlgFindOrder::cmdSql_Click() {
  mbShowSql = !mbShowSql;
  cmdSql->setText(mbShowSql ? QStringLiteral("隐藏过滤条件") : QStringLiteral("设置过滤条件"));
  InitDynamicControl();
}

// Clearing comes before the visibility test, so hiding the panel drops its controls while the
// mCtrlItems object lives on. A kind without OrderListField rows leaves the frame shown but empty,
// and mCtrlItems may then still be null.
void dlgFindOrder::InitDynamicControl() {
  ErrorTrap(kPanelSource, QStringLiteral("InitDynamicControl"), [&] {
    if (mCtrlItems) mCtrlItems->Clear();
    frameLine->setVisible(mbShowSql);
    if (!mbShowSql) return;
    RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select * From OrderListField  Where ObjID=") +
                                     QString::number(mlngOrderType) + QStringLiteral(" Order By Row,Col"));
    if (!rs || rs->Eof()) return;
    // Built once and reused: connecting again on each rebuild would make one click run
    // mCtrlItems_Click several times.
    if (!mCtrlItems) {
      mCtrlItems = std::make_unique<ControlItems>();
      mCtrlItems->SetForm(this, frameLine);
      mCtrlItems->SetRemarkTextBox(this, 3);
      connect(mCtrlItems.get(), &ControlItems::Click, this, [this](ControlItem* item) { mCtrlItems_Click(item); });
      connect(mCtrlItems.get(), &ControlItems::GotFocus, this, [this](ControlItem* item) {
        qint32 parm = 0;
        ResumeNext([&] { mdlControl::CtrlItems_GotFocus(mCtrlItems.get(), item, parm); });
      });
    }
    mdlControl::InitControls(mCtrlItems.get(), rs);
    mdlJxc::FitSideButtons(frameLine);
    // Measured last, because PanelHeight reads the geometry the controls have after layout.
    frameLine->setMinimumHeight(PanelHeight());
  });
}

// Takes the lowest bottom edge among the direct children and adds a margin of 4. A child at y 10
// with height 20 has bottom() 29, which gives 33; no children give 4. isHidden() skips only
// explicitly hidden children, so the result also holds while the window itself is not yet shown.
int dlgFindOrder::PanelHeight() const {
  int bottom = 0;
  for (QWidget* w : frameLine->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (!w->isHidden()) bottom = qMax(bottom, w->geometry().bottom());
  return bottom + 4;
}

void dlgFindOrder::mCtrlItems_Click(ControlItem* item) {
  if (!item || item->ControlType != 4) return;
  const QString name = item->FieldName.toLower();
  if (name == QLatin1String("vender")) {
    // The key must be set before the picker opens, since SetControlText finds the field to fill by
    // it.
    mstrCurKey = QStringLiteral("Vender");
    dlgCustomer picker;
    picker.Init(1, this);
    mdlDoc::ShowPicker(&picker);
  } else if (name == QLatin1String("customer")) {
    mstrCurKey = QStringLiteral("Customer");
    dlgCustomer picker;
    picker.Init(gSoftID == 22 ? 3 : 2, this);
    mdlDoc::ShowPicker(&picker);
  } else if (name == QLatin1String("clcode")) {
    mstrCurKey = QStringLiteral("clcode");
    mdlDoc::SelMtl(this, 1);
  }
}

void dlgFindOrder::cmdSelHT_Click() {
  // The contracts of the project module, picked one at a time; the choice comes back through
  // SetControlText.
  mstrCurKey = QStringLiteral("projname");
  dlgCustomer picker;
  picker.Init(4, this);
  mdlDoc::ShowPicker(&picker);
}

// Goods come back here and go to the fixed field clcode, whatever mstrCurKey holds.
void dlgFindOrder::InsertMtl(const clsMtlPtr& mtl) {
  if (!mtl || !mCtrlItems) return;
  if (ControlItem* it = mCtrlItems->GetItem(QStringLiteral("clcode"))) it->SetText(mtl->Code);
}

void dlgFindOrder::SetControlText(const QString& sCode, const QString& sText, qint32 lID) {
  Q_UNUSED(sCode);
  if (mCtrlItems)
    if (ControlItem* it = mCtrlItems->GetItem(mstrCurKey)) it->SetText(sText);
  // Partner picks end here. The comparison is case-sensitive, so the contract keys have to be
  // stored in lower case.
  if (mstrCurKey != QLatin1String("htcode") && mstrCurKey != QLatin1String("projname")) return;
  // The returns inside leave only this lambda; the list below is still loaded, with whatever
  // mlngHTID and mstrHTCode hold by then.
  ResumeNext([&] {
    if (lID <= 0) return;
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From HTB Where ID=") + QString::number(lID));
    if (!rs || rs->Eof()) return;
    mlngHTID = qint32(vb::Val(vb::CStr(rs->Value(QStringLiteral("ID")))));
    mstrHTCode = vb::CStr(rs->Value(QStringLiteral("Code")));
    mstrProjName = vb::CStr(rs->Value(QStringLiteral("Name")));
    mstrGCType = vb::CStr(rs->Value(QStringLiteral("GCType")));
    lblCode->setText(mstrHTCode);
    txtCode->setText(mstrProjName);
    lblGCType->setText(mstrGCType);
  });
  ResumeNext([&] {
    // A table name cannot be passed as a quoted value, so anything but a plain name stops the
    // query before it is joined into the SQL.
    if (!IsPlainSqlName(mstrTable)) return;
    // The contract condition sits inside the subquery so that the left join keeps each HT_AUTHTemp
    // row. With three order types there and one bill of the contract, three rows come out, two of
    // them with null A columns; in an outer Where those two would vanish.
    const QString sql =
        QStringLiteral("SELECT T.AuthRequire,T.OrderType, T.OrderCaption, T.NeedAuth, A.ID, A.OrderNo, A.OrderID, "
                       "A.ObjID, A.DBInputID,  A.HTCode, A.ProjName, A.Cont, A.TableName, A.BillCode, A.FlowCurStep, "
                       "A.FlowState, A.AuthMan, A.BillMan, A.BillDate, A.AuthDate, A.AuthResult, A.AuthMemo, "
                       "A.FileName, A.RelPath, A.FilePath, A.FileExt, A.FileLength  FROM HT_AUTHTemp AS T LEFT JOIN "
                       "(Select * From ") +
        mstrTable + QStringLiteral(" Where ObjID=") + QString::number(mlngHTID) + QStringLiteral(" Or HTCode=") +
        SqlStr(mstrHTCode) + QStringLiteral(") AS A ON T.OrderType = A.OrderType ");
    mdlGridEx::LoadGridBySQL(grdPage, gSys.DB.get(), sql, true, 0, false);
  });
}
