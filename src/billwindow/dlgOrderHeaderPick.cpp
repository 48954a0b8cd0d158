// The header fields' pickers and change events, and the header filled from a picked record.
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "billwindow/dlgOrder.h"
#include "bills/mdlJxcLookup.h"
#include "bills/mdlJxcTables.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/mdlFieldClick.h"
#include "fields/mdlFieldEvents.h"
#include "lists/mdlCmbList.h"
#include "lists/mdlDict.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "records/dlgCustomer.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"
#include "system/mdlObjectPick.h"

namespace {

// Keeps an order's header fields, its bill object and its goods lines in step when the user picks,
// clicks, spins or dates something in the header. Header panel signals arrive in the mCtrlItems
// handlers, which write to the order in Model().mcOrder, open a picker or reprice the lines, and
// mark the bill changed. msCurField is the shared thread: whoever opens a picker or the date box
// sets it first, because SetControlText and headerDatePicked write to the field it names. The Fill
// methods look a partner up by the name already stored in the order, so that name must be assigned
// before they run. mbEventsOn mutes the click and spin handlers while code itself rewrites a
// field.
const QString kHpSource = QStringLiteral("dlgOrder");

// Both the field code and the standard name are lowered, so the keys compared against this result
// must be lower-case literals.
QString hpKey(const QString& fieldCode) { return fieldxfer::GetStdFieldName(fieldCode.toLower()).toLower(); }

// The column's text on rs's current row ("" for a null column or one the row lacks).
QString hpCol(Recordset* rs, const char* column) {
  const QString name = QString::fromLatin1(column);
  // A missing column and a null one both read as "", so callers that must tell them apart test
  // HasField themselves, as UpdateCtrlByRs does.
  return rs && rs->HasField(name) ? vb::CStr(rs->Value(name)) : QString();
}

// The header field takes the text when the layout has it.
void hpSetField(ControlItems* items, const char* field, const QString& text) {
  if (!items) return;
  if (ControlItem* it = items->GetItem(QString::fromLatin1(field))) it->SetText(text);
}

// A contact field of the header takes the text, and so does the bill's member of that name
// (the header shown again from the bill keeps it); a field the layout lacks changes neither.
void hpFill(ControlItems* items, const char* field, QString& member, const QString& text) {
  ControlItem* it = items ? items->GetItem(QString::fromLatin1(field)) : nullptr;
  if (!it) return;
  it->SetText(text);
  member = text;
}

// The item data of the combo's chosen entry; no entry chosen is a failure of the click.
qint32 hpChosenValue(ControlItem* item) {
  auto* fc = qobject_cast<FieldComboBox*>(item->cmbBox.data());
  // A cleared combo has index -1 and raises here, so callers under the click's ErrorTrap stop
  // before a missing choice is taken for item data 0, which is a real choice for some fields.
  if (!item->cmbBox || item->cmbBox->currentIndex() < 0)
    RaiseError(VbErr::BadIndex, QStringLiteral("无效的列表索引"));
  // FieldComboBox is asked for its item data through its own list index; a plain combo box falls
  // back to Qt's current data, converted to a number.
  if (fc) return fc->ItemData(fc->ListIndex());
  return static_cast<qint32>(vb::Val(item->cmbBox->currentData()));
}

// The header date picker: Esc or Enter hides it, leaving it hides it and writes its date once
// more into the field it lies over.
class HpDateKeys : public QObject {
 public:
  HpDateKeys(DTPicker* picker, std::function<void()> left) : QObject(picker), left_(std::move(left)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // The cast relies on the constructor, which takes only a DTPicker as parent; that parent also
    // owns the filter and deletes it.
    auto* picker = static_cast<DTPicker*>(parent());
    if (watched != picker) return false;
    if (e->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(e)->key();
      // While a date is being typed, these keys go on to the picker itself; otherwise they are
      // swallowed after hiding it, so neither reaches another handler.
      if (!picker->IsTyping() && (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        picker->hide();
        return true;
      }
    } else if (e->type() == QEvent::FocusOut) {
      const auto reason = static_cast<QFocusEvent*>(e)->reason();
      // Opening the picker's own popup or switching to another window also takes the focus away,
      // and neither means the user is done with the field. The visibility test skips a picker that
      // Esc or Enter has already hidden, so those keys do not run left_.
      if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && picker->isVisible()) {
        picker->FinishTyping();
        picker->hide();
        // Runs after FinishTyping, because the callback reads the picker's date at this moment.
        left_();
      }
    }
    return false;
  }

 private:
  std::function<void()> left_;
};

}  // namespace


// Wires the header panel to this window. It needs items_ to exist and should run once per panel:
// the connections are not unique, so a second call would make each click or spin act twice.
void dlgOrder::HeaderPickConnect() {
  ControlItems* items = items_.get();
  if (!items) return;
  connect(items, &ControlItems::Click, this, &dlgOrder::mCtrlItems_Click);
  connect(items, &ControlItems::GotFocus, this, &dlgOrder::mCtrlItems_GotFocus);
  connect(items, &ControlItems::UpClick, this, [this](ControlItem* it) { mCtrlItems_Spin(it, 1); });
  connect(items, &ControlItems::DownClick, this, [this](ControlItem* it) { mCtrlItems_Spin(it, -1); });
  connect(items, &ControlItems::Change, this, &dlgOrder::headerBillDateChanged);
  if (DTPicker* picker = items->GetDtpickMain()) {
    connect(picker, &QDateTimeEdit::dateChanged, this, &dlgOrder::headerDatePicked);
    // dateChanged stays silent when the user accepts the date the picker opened with, so leaving
    // the picker has to write the date itself. Without this, a blank field that was offered
    // today's date would stay blank.
    picker->installEventFilter(new HpDateKeys(picker, [this, picker] { headerDatePicked(picker->date()); }));
  }
}

// ---- The header filled from a picked record --------------------------------------------------

void dlgOrder::SetControlText(const QString& sCode, const QString& sText, qint32 lID) {
  mdlJxc::OrderModel& m = Model();
  ControlItems* items = items_.get();
  if (!items) return;
  const QString key = hpKey(msCurField);
  // A bill whose lines came from another customer's source bills keeps its customer unless
  // the user lets those lines go.
  if (key == QLatin1String("customer") && !customerChangeAllowed(sText)) return;
  // The field gets the name first in every case; the branches below may replace it, as oldcode
  // does with the code. A failure here is passed over so the order is still updated.
  ResumeNext([&] {
    if (ControlItem* it = items->GetItem(msCurField)) it->SetText(sText);
  });
  clsOrder* order = m.mcOrder.get();
  if (!order) return;
  if (key == QLatin1String("vender")) {
    // Stored before the fill, since FillVenderFields finds the record by order->Vender.
    order->Vender = sText;
    order->CustomerCode = mdlJxc::GetValueByNameEx(sText, QStringLiteral("Pub_Vender"), QStringLiteral("Code"));
    ResumeNext([&] { FillVenderFields(items); });
  } else if (key == QLatin1String("customer")) {
    order->Customer = sText;
    // With this gSoftID customers are rows of Member, so the code comes from there and the
    // Pub_Customer fill is left out.
    if (gSoftID == 22) {
      order->CustomerCode = mdlJxc::GetValueByNameEx(sText, QStringLiteral("Member"), QStringLiteral("Code"));
      return;
    }
    order->CustomerCode = mdlJxc::GetValueByNameEx(sText, QStringLiteral("Pub_Customer"), QStringLiteral("Code"));
    FillCustomerFields();
  } else if (key == QLatin1String("empman")) {
    // The layout is asked first, so no employee lookup is made when there is no field to show the
    // telephone in.
    if (items->GetItem(QStringLiteral("custom3")))
      hpSetField(items, "custom3", mdlJxc::GetValueByNameEx(sText, QStringLiteral("RS_Employee"), QStringLiteral("Tel")));
  } else if (key == QLatin1String("htcode") || key == QLatin1String("projname")) {
    order->HTCode = sCode;
    order->ProjName = sText;
    ResumeNext([&] {
      RecordsetPtr rs;
      // An ID identifies the row exactly, while a name is only the fallback. If neither finds a
      // row, the header keeps the text set above and the order keeps sCode and sText.
      if (lID >= 1) {
        DataLink* db = nullptr;
        rs = mdlJxc::GetRsByID(lID, db, QStringLiteral("HTB"));
      } else {
        rs = mdlJxc::GetRsByName(sText, QStringLiteral("HTB"));
      }
      if (!rs || rs->Eof()) return;
      hpSetField(items, "htcode", hpCol(rs.get(), "Code"));
      hpSetField(items, "projname", hpCol(rs.get(), "Name"));
      hpSetField(items, "Custom1", hpCol(rs.get(), "Custom1"));
      hpSetField(items, "Custom2", hpCol(rs.get(), "Custom2"));
      hpSetField(items, "Custom3", hpCol(rs.get(), "Custom3"));
    });
  } else if (key == QLatin1String("oldcode")) {
    // The text written above was the name; this field shows the code instead.
    order->OldCode = sCode;
    ResumeNext([&] {
      if (ControlItem* it = items->GetItem(msCurField)) it->SetText(order->OldCode);
    });
  }
}

// Fills the contact fields from the supplier named in order->Vender. An unknown name changes
// nothing, but a found row with an empty column blanks the matching field, so text typed there
// earlier is replaced.
void dlgOrder::FillVenderFields(ControlItems* items) {
  clsOrder* order = Model().mcOrder.get();
  if (!order || !items) return;
  RecordsetPtr rs = mdlJxc::GetRsByName(order->Vender, QStringLiteral("Pub_Vender"));
  if (!rs || rs->Eof()) return;
  // Assigned directly as well as through hpFill below, because hpFill leaves the member alone when
  // the layout has no CustomerCode field.
  order->CustomerCode = hpCol(rs.get(), "Code");
  hpFill(items, "LinkMan", order->LinkMan, hpCol(rs.get(), "LinkMan"));
  hpFill(items, "LinkCall", order->LinkCall, hpCol(rs.get(), "CorpTel"));
  hpFill(items, "HeadShip", order->HeadShip, hpCol(rs.get(), "HeadShip"));
  hpFill(items, "CorpFax", order->CorpFax, hpCol(rs.get(), "CorpFax"));
  hpFill(items, "CorpAddress", order->CorpAddress, hpCol(rs.get(), "CorpAddress"));
  hpFill(items, "CustomerCode", order->CustomerCode, hpCol(rs.get(), "Code"));
}

// Does for order->Customer what FillVenderFields does for the supplier. Several header fields take
// a column of another name: JHAddress is filled from CorpAddress, LinkCall from Phone, EmpMan from
// BillMan, and Custom1 and Custom2 from CrmCust1 and CrmCust2.
void dlgOrder::FillCustomerFields() {
  // Where the customers are members (the member module), the member's row fills the bill
  // (UpdateCtrlByRs). The picker's lasting member flag does not decide it: a later bill of
  // another module names a customer again.
  if (gSoftID == 22) return;
  clsOrder* order = Model().mcOrder.get();
  ControlItems* items = items_.get();
  if (!order || !items) return;
  RecordsetPtr rs = mdlJxc::GetRsByName(order->Customer, QStringLiteral("Pub_Customer"));
  if (!rs || rs->Eof()) return;
  // One failing field ends the rest of this fill but not the caller, so the customer's name,
  // already in the order, stands.
  ResumeNext([&] {
    order->CustomerCode = hpCol(rs.get(), "Code");
    hpFill(items, "JHAddress", order->JHAddress, hpCol(rs.get(), "CorpAddress"));
    hpFill(items, "LinkMan", order->LinkMan, hpCol(rs.get(), "LinkMan"));
    hpFill(items, "LinkCall", order->LinkCall, hpCol(rs.get(), "Phone"));
    hpFill(items, "Custom1", order->Custom1, hpCol(rs.get(), "CrmCust1"));
    hpFill(items, "Custom2", order->Custom2, hpCol(rs.get(), "CrmCust2"));
    hpFill(items, "EmpMan", order->EmpMan, hpCol(rs.get(), "BillMan"));
    hpFill(items, "CorpFax", order->CorpFax, hpCol(rs.get(), "CorpFax"));
    hpFill(items, "CustomerCode", order->CustomerCode, hpCol(rs.get(), "Code"));
  });
}

// Finds a member by exact code and hands the row to UpdateCtrlByRs. False covers a missing
// connection, a failed query and an unknown code, but only the unknown code shows a message.
bool dlgOrder::UpdateByCustomerCode(const QString& sCusCode) {
  if (!gSys.DB) return false;
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From Member Where Code=") + SqlStr(sCusCode));
  if (!rs) return false;
  if (!rs->Eof()) {
    UpdateCtrlByRs(rs.get());
    return true;
  }
  MsgBox(QStringLiteral("编号") + sCusCode + QStringLiteral("不存在，请重新输入!"), vbExclamation | vbOKOnly);
  return false;
}

// Applies a picked row to the order. The row may come from differently shaped tables, so each
// column is tested before it overwrites a member: an absent column keeps the old value, while a
// present but empty one clears it.
void dlgOrder::UpdateCtrlByRs(Recordset* rs) {
  mdlJxc::OrderModel& m = Model();
  if (!rs || rs->Eof() || rs->Bof()) return;
  // A venue window's guest is its unit: the member's discount and totals go with it.
  if (m.mbHotelMode && venue_) {
    // The venue takes the row over completely; the order's own members are not touched on this
    // path.
    venue_->GuestPicked(rs, false);
    m.mbChanged = true;
    return;
  }
  clsOrder* order = m.mcOrder.get();
  if (!order) return;
  if (rs->HasField(QStringLiteral("Code"))) order->CustomerCode = hpCol(rs, "Code");
  if (rs->HasField(QStringLiteral("Name"))) order->Customer = hpCol(rs, "Name");
  if (rs->HasField(QStringLiteral("HomeAddress"))) order->JHAddress = hpCol(rs, "HomeAddress");
  const bool discount = rs->HasField(QStringLiteral("YHAgio"));
  if (discount) {
    // A member without a discount buys at full price: 0 would price every line at nothing.
    const double agio = vb::Val(hpCol(rs, "YHAgio"));
    // For example, a YHAgio of 0.85 is kept, while an empty or null column reads as 0 and becomes
    // 1.
    order->Agio = agio == 0 ? 1 : agio;
  }
  // Must follow the assignment of order->Customer, which is the name this call looks up.
  ResumeNext([&] { FillCustomerFields(); });
  // A customer's row has no discount: the lines keep theirs.
  if (discount) {
    ResumeNext([&] { hpSetField(items_.get(), "Agio", vb::CStr(order->Agio)); });
    ResumeNext([&] { CalcMtlRow(QStringLiteral("Agio"), order->Agio); });
  }
  m.mbChanged = true;
}

// Names the partner on a new bill by imitating a pick: it finds the header field for the owner
// table, makes it the current field and calls SetControlText. It does nothing without an owner ID
// of at least 1, or for an owner table other than the three tested here.
void dlgOrder::NewBillShown() {
  mdlJxc::OrderModel& m = Model();
  ControlItems* items = items_.get();
  if (!items || m.mlngObjID < 1 || msOwnerTable.isEmpty()) return;
  // The partner whose page opened the window names the new bill, filled as a pick fills it.
  const QString table = msOwnerTable.toLower();
  if (table == QLatin1String("member")) {
    NewMemberBillShown();
    return;
  }
  QString key;
  if (table == QLatin1String("pub_customer")) key = QStringLiteral("customer");
  else if (table == QLatin1String("pub_vender")) key = QStringLiteral("vender");
  else return;
  ControlItem* field = nullptr;
  // A button or spinner can carry the same FieldName as the field it serves, so those are skipped
  // and the first real field wins. Comparing through hpKey also finds a field whose layout name
  // differs from the standard one.
  for (ControlItem* it : items->Items())
    if (it->ControlType != CtrlCommandButton && it->ControlType != CtrlUpDown && hpKey(it->FieldName) == key) {
      field = it;
      break;
    }
  if (!field) return;
  bool ok = false;
  const QString name = mdlJxc::GetValueByName(m.mlngObjID, msOwnerTable, QStringLiteral("Name"), &ok);
  if (!ok || name.isEmpty()) return;
  // SetControlText chooses its branch by msCurField, so this has to be set before the call.
  msCurField = field->FieldName;
  SetControlText(mdlJxc::GetValueByName(m.mlngObjID, msOwnerTable, QStringLiteral("Code")), name, m.mlngObjID);
}

// Members are written straight to the order and the header instead of through SetControlText,
// whose customer branch looks in Pub_Customer unless gSoftID is 22.
void dlgOrder::NewMemberBillShown() {
  mdlJxc::OrderModel& m = Model();
  clsOrder* order = m.mcOrder.get();
  if (!order) return;
  DataLink* db = nullptr;
  RecordsetPtr rs = mdlJxc::GetRsByID(m.mlngObjID, db, QStringLiteral("Member"));
  if (!rs || rs->Eof()) return;
  order->CustomerCode = hpCol(rs.get(), "Code");
  order->Customer = hpCol(rs.get(), "Name");
  hpSetField(items_.get(), "CustomerCode", order->CustomerCode);
  hpSetField(items_.get(), "Customer", order->Customer);
  // Only this gSoftID gives the new bill the member's discount; for the others the order's Agio
  // stays as it was.
  if (gSoftID != 3) return;
  // A member without a discount buys at full price: 0 would price every line at nothing.
  const double agio = vb::Val(hpCol(rs.get(), "YHAgio"));
  order->Agio = agio == 0 ? 1 : agio;
  ResumeNext([&] { hpSetField(items_.get(), "Agio", vb::CStr(order->Agio)); });
}

// Decides whether the customer may change, and carries out the consequences when it may. True is
// returned at once if no lines were drawn from source bills or the name is unchanged; otherwise
// the grid is emptied and the totals recomputed before returning. Call it before order->Customer
// is overwritten, because both the comparison and the restoring of the field need the old name.
bool dlgOrder::customerChangeAllowed(const QString& name) {
  mdlJxc::OrderModel& m = Model();
  clsOrder* order = m.mcOrder.get();
  if (!order || !order->HasRelOrder || name == order->Customer) return true;
  FlexGrid* grd = grdPage_;
  const bool hasLines = grd && grd->Rows() > grd->FixedRows();
  if (hasLines && MsgBox(QStringLiteral("更换客户将删除引用的明细，是否继续？"), vbYesNo | vbQuestion) != vbYes) {
    // The field shows the customer the bill keeps.
    const bool on = mbEventsOn;
    // Setting the text back could fire the click handler and ask the same question again. The
    // previous state is restored instead of plain true, so a caller that had already muted events
    // keeps them muted.
    mbEventsOn = false;
    ResumeNext([&] {
      if (ControlItem* it = items_ ? items_->GetItem(msCurField.isEmpty() ? QStringLiteral("Customer") : msCurField)
                                   : nullptr)
        it->SetText(order->Customer);
    });
    mbEventsOn = on;
    return false;
  }
  if (grd) {
    // The removed goods lines go to the save, which recounts their stock.
    for (int r = grd->FixedRows(); r < grd->Rows(); ++r)
      if (clsMtlPtr line = mdlMtl::MtlOfRowData(grd->RowData(r)); line && !m.mRemovedLines.contains(line))
        m.mRemovedLines << line;
    // All lines go, including any the user added by hand, as the grid is cut back to its fixed
    // rows.
    grd->SetRows(grd->FixedRows());
  }
  // With the flag cleared, the next customer change on this bill passes without a question.
  order->HasRelOrder = false;
  ResumeNext([&] {
    if (m.mlngPropType == mdlJxc::kPropFee)
      m.CalcOrderFeePrice();
    else
      m.CalcOrderMtlPrice();
  });
  return true;
}

// ---- The header panel's events ---------------------------------------------------------------

void dlgOrder::mCtrlItems_Click(ControlItem* item) {
  // Clicks caused by code filling the header are ignored here, so they neither run the steps nor
  // mark the bill changed.
  if (!mbEventsOn || !item) return;
  bool changed = false;
  ErrorTrap(kHpSource, QStringLiteral("mCtrlItems_Click"), [&] {
    switch (item->ControlType) {
      case CtrlComboBox: changed = headerComboClick(item); break;
      case CtrlCommandButton: changed = headerButtonClick(item); break;
      case CtrlCheckBox:
        if (Model().mbHotelMode && venue_) venue_->HeaderClick(item->FieldName, item->Value().toInt() != 0);
        changed = true;
        break;
      default: changed = true; break;
    }
  });
  // The flag is set only when a handler finished and returned true. A step that raised an error
  // leaves changed false, and so does a refused customer change.
  if (changed) Model().mbChanged = true;
}

// Runs what follows from a choice in a header list, by the lower-cased field name. False means the
// choice was refused or could not be applied, so the bill is not marked changed on its account.
bool dlgOrder::headerComboClick(ControlItem* item) {
  mdlJxc::OrderModel& m = Model();
  ControlItems* items = items_.get();
  QComboBox* cmb = item->cmbBox;
  if (!cmb) return true;
  // This entry stands for "make empty", so its caption is replaced by no text before the branches
  // read the field.
  if (item->Text().trimmed() == QStringLiteral("...置空")) item->SetText(QString());
  clsOrder* order = m.mcOrder.get();
  const QString field = item->FieldName.toLower();
  if (field == QLatin1String("sktype") || field == QLatin1String("fktype")) {
    // Item data 1 hides the three money columns and any other choice shows them again; a column
    // the grid lacks gives index -1 and is skipped.
    const bool advance = hpChosenValue(item) == 1;
    for (const char* col : {"YSFMoney", "YTMoney", "WSFMoney"}) {
      const int c = grdPage_ ? grdPage_->ColIndex(QString::fromLatin1(col)) : -1;
      if (c >= 0) grdPage_->SetColHidden(c, advance);
    }
  } else if (field == QLatin1String("changetype")) {
    // Returns quietly with nothing chosen, where hpChosenValue would raise an error.
    if (!order || cmb->currentIndex() < 0) return false;
    order->ChangeType = cmb->currentText();
    DataLink* db = nullptr;
    RecordsetPtr rs = mdlJxc::GetRsByID(hpChosenValue(item), db, QStringLiteral("Pub_TypeDetail"));
    if (rs && !rs->Eof()) order->InOutType = static_cast<qint32>(vb::Val(hpCol(rs.get(), "InOutType")));
    if (ControlItem* io = items->GetItem(QStringLiteral("InOutType")); io && io->cmbBox) {
      // The list has to be loaded before an index can be set on it; IsLoadList prevents loading it
      // again on the next choice.
      if (!io->IsLoadList) {
        mdlSystem::LoadCmbList(io->cmbBox, io->FieldName, true, 0);
        io->IsLoadList = true;
      }
      // An InOutType of 1 selects the first entry and any other value the second. The box is then
      // locked, since the direction follows from the change type.
      io->cmbBox->setCurrentIndex(order->InOutType == 1 ? 0 : 1);
      io->cmbBox->setEnabled(false);
    }
  } else if (field == QLatin1String("jstype")) {
    if (ControlItem* acc = items->GetItem(QStringLiteral("inaccount"))) {
      const qint32 v = hpChosenValue(item);
      // Choice 0 empties the account and choice 1 preselects the first one; any other choice
      // leaves the account as it is.
      if (v == 0) {
        acc->SetText(QString());
      } else if (v == 1 && acc->cmbBox) {
        if (!acc->IsLoadList && acc->cmbBox->count() == 0) {
          mdlSystem::LoadCmbList(acc->cmbBox, acc->FieldName, true, 0);
          acc->IsLoadList = true;
        }
        if (acc->cmbBox->count() > 0) acc->cmbBox->setCurrentIndex(0);
      }
    }
  } else if (field == QLatin1String("invoicetype")) {
    if (!order) return false;
    // Item data 2 gives a Cess of 17 and every other choice 0; the rate goes to the header, the
    // order and the lines alike, so the three agree.
    const double rate = hpChosenValue(item) == 2 ? 17 : 0;
    hpSetField(items, "Cess", vb::CStr(rate));
    order->Cess = rate;
    CalcMtlRow(QStringLiteral("Cess"), rate);
  } else if (field == QLatin1String("agiotype")) {
    if (!order) return false;
    headerDiscountStep(item, QStringLiteral("Pub_TypeDetail"));
  } else if (field == QLatin1String("memgrade")) {
    // A member grade's discount is the grade's own (Mem_Grade), as the shared handler reads it.
    if (!order) return false;
    headerDiscountStep(item, QStringLiteral("Mem_Grade"));
  } else if (field == QLatin1String("vender")) {
    if (!order) return false;
    order->Vender = item->Text();
    order->CustomerCode =
        mdlJxc::GetValueByNameEx(order->Vender, QStringLiteral("Pub_Vender"), QStringLiteral("Code"));
    FillVenderFields(items);
  } else if (field == QLatin1String("customer")) {
    if (!order) return false;
    const QString name = item->Text();
    if (gSoftID == 21 || gSoftID == 22) {
      order->Customer = name;
      order->CustomerCode = mdlJxc::GetValueByNameEx(name, gSoftID == 21 ? QStringLiteral("Pub_Customer")
                                                                         : QStringLiteral("Member"),
                                                     QStringLiteral("Code"));
    } else {
      const QString keep = msCurField;
      // customerChangeAllowed restores the text of the field in msCurField when the user says no,
      // so this combo is made current for the call and the former field is put back afterwards.
      msCurField = item->FieldName;
      const bool allowed = customerChangeAllowed(name);
      msCurField = keep;
      if (!allowed) return false;
      order->Customer = name;
      FillCustomerFields();
    }
  } else if (field == QLatin1String("moneytype")) {
    const QString money = item->Text();
    // Lines added later take it too: the goods lookups give each new line the default type.
    mdlSystem::gMoneyType() = money;
    if (FlexGrid* g = grdPage_) {
      const int col = g->ColIndex(QStringLiteral("MoneyType"));
      for (int r = g->FixedRows(); r < g->Rows(); ++r) {
        // The line object is updated even when the grid has no such column, so the choice is not
        // lost with a layout that hides it.
        if (col >= 0) g->SetTextMatrix(r, col, money);
        if (clsMtlPtr line = mdlMtl::MtlOfRowData(g->RowData(r))) line->MoneyType = money;
      }
    }
  } else if (field == QLatin1String("inck") || field == QLatin1String("outck")) {
    // Only a bill known to be stored counts as having its CK edited; with no order, or any other
    // answer from IsExistOrder, the flag is cleared.
    m.mbCKEdited = order && mdlJxc::IsExistOrder(*order) == mdlJxc::Stored::Yes;
  } else if (field == QLatin1String("inouttype") || field == QLatin1String("agio") ||
             field == QLatin1String("member") || field == QLatin1String("realsfmoney") ||
             field == QLatin1String("ydsd")) {
    // Read by the save; nothing follows from the choice.
  } else {
    mdlControl::CtrlItems_Click(items, item);
  }
  return true;
}

// Sets the order's discount from the chosen row of table and reprices the bill. The caller must
// have checked that the order exists. A negative item data means no discount, so Agio becomes 1.
void dlgOrder::headerDiscountStep(ControlItem* item, const QString& table) {
  mdlJxc::OrderModel& m = Model();
  clsOrder* order = m.mcOrder.get();
  const qint32 value = hpChosenValue(item);
  if (value < 0) {
    order->Agio = 1;
  } else {
    if (table == QLatin1String("Mem_Grade"))
      order->MemGrade = item->Text();
    else
      order->AgioType = item->Text();
    RecordsetPtr rs;
    CaughtError err;
    TryRun([&] {
      DataLink* db = nullptr;
      rs = mdlJxc::GetRsByID(value, db, table);
    }, &err);
    // No recordset at all, from a failed or fruitless lookup, makes the entry's own text the
    // discount, so "0.9" gives 0.9. An empty recordset is different: the row does not exist, and
    // the discount is 1.
    if (!rs) {
      order->Agio = vb::Val(item->Text());
    } else if (!rs->Eof()) {
      order->Agio = vb::Val(hpCol(rs.get(), "Agio"));
      if (rs->HasField(QStringLiteral("Remark"))) order->Remark = hpCol(rs.get(), "Remark");
    } else {
      order->Agio = 1;
    }
  }
  // Order types 60 to 2000, both ends included, are priced through their fee lines; the others
  // have the discount written to their goods lines.
  if (m.mlngOrderType >= 60 && m.mlngOrderType <= 2000)
    m.CalcOrderFeePrice(QStringLiteral("agio"));
  else
    CalcMtlRow(QStringLiteral("Agio"), order->Agio);
  hpSetField(items_.get(), "Agio", vb::CStr(order->Agio));
}

// Opens the picker that belongs to the button's field. Each branch sets msCurField before opening,
// because a pick delivered to SetControlText goes to the field named there.
bool dlgOrder::headerButtonClick(ControlItem* item) {
  mdlJxc::OrderModel& m = Model();
  ControlItems* items = items_.get();
  const QString key = hpKey(item->FieldName);
  // A clear button has emptied its field; it opens nothing, on a picker's field neither.
  if (item->cmdButton && item->cmdButton->text() == QLatin1String("X")) return false;
  if (key == QLatin1String("vender")) {
    msCurField = QStringLiteral("Vender");
    mdlDoc::SelVender(this, 0, QString());
  } else if (key == QLatin1String("customer")) {
    msCurField = QStringLiteral("Customer");
    mdlDoc::SelCustomer(this, 0, QString(), 0);
  } else if (key == QLatin1String("oldcode")) {
    msCurField = QStringLiteral("OldCode");
    dlgCustomer picker;
    picker.Init(gSoftID == 36 ? 6 : 4, this);
    mdlDoc::ShowPicker(&picker);
  } else if (key == QLatin1String("clcode") || key == QLatin1String("custom10")) {
    msCurField = key;
    mdlDoc::SelMtl(this, m.mlngModal == 1 ? 1 : 0);
  } else if (key == QLatin1String("htcode") || key == QLatin1String("projname")) {
    // The button's own field name is kept here, since htcode and projname share this branch and
    // the pick has to land in the one that was clicked.
    msCurField = item->FieldName.toLower();
    mdlDoc::SelTypeDetail(items, item);
  } else if (key == QLatin1String("empman")) {
    msCurField = item->FieldName.toLower();
    mdlDoc::SelEmployee(this, 0);
  } else {
    // The dictionary editor of the field's list.
    ControlItem* field = items->GetItem(item->FieldName);
    if (!field) return true;
    // The Tag caches the list's ID: an empty or zero Tag is resolved once by field name, and later
    // clicks reuse it.
    if (vb::Val(field->Tag()) == 0) field->SetTag(mdlSystem::GetFieldTypeListID(field->FieldName));
    const qint32 listID = static_cast<qint32>(vb::Val(field->Tag()));
    // These two lists need an operation right; when it is refused, the editor stays closed and the
    // bill is not marked changed.
    if ((listID == 41 || listID == 42) && mdlRights::IsNotValidOperMsg(1246, 1)) return false;
    mdlDoc::SelTypeDetail(items, field);
  }
  return true;
}

// Text boxes are handled here: a date shown as text opens the shared picker over itself and other
// text boxes need nothing. The remaining control types go to the common focus handler.
void dlgOrder::mCtrlItems_GotFocus(ControlItem* item) {
  if (!item) return;
  if (item->ControlType == CtrlTextBox) {
    if (item->ControlTypeEx == kCtrlExDateAsText) openHeaderDatePicker(item);
    return;
  }
  qint32 parm = 0;
  mdlControl::CtrlItems_GotFocus(items_.get(), item, parm);
}

// The spinner serves the field of the same name, and direction is 1 for up and -1 for down. With
// text "5" and a step of 2, down gives 3; an empty field counts as 0.
void dlgOrder::mCtrlItems_Spin(ControlItem* item, int direction) {
  if (!mbEventsOn || !item || item->ControlType != CtrlUpDown) return;
  ResumeNext([&] {
    ControlItem* field = items_ ? items_->GetItem(item->FieldName) : nullptr;
    if (!field || !item->updDown) return;
    field->SetText(vb::CStr(vb::Val(field->Text()) + direction * item->updDown->singleStep()));
  });
  Model().mbChanged = true;
}

// Lays the one shared date picker over the text box that got the focus. Closing it with Esc or
// Enter writes nothing, while a changed date or leaving by focus writes through headerDatePicked.
void dlgOrder::openHeaderDatePicker(ControlItem* item) {
  DTPicker* picker = items_ ? items_->GetDtpickMain() : nullptr;
  if (!picker || !item->txtBox) return;
  // Set before the picker is shown, as headerDatePicked finds the target field through it.
  msCurField = item->FieldName;
  QLineEdit* box = item->txtBox;
  const QRect r(box->mapTo(picker->parentWidget(), QPoint(0, 0)), box->size());
  picker->setGeometry(r);
  // Only the first ten characters count, so "2024-03-05 14:20" gives 5 March 2024. Other date
  // forms are tried next, and an empty or unreadable field starts at today.
  QDate date = QDate::fromString(box->text().left(10), QStringLiteral("yyyy-MM-dd"));
  if (!date.isValid() && vb::IsDate(box->text())) date = vb::CDate(box->text()).date();
  if (!date.isValid() || date == DTPicker::EmptyDate()) date = QDate::currentDate();
  {
    // Placing the picker is no pick.
    const QSignalBlocker quiet(picker);
    picker->setDate(date);
  }
  picker->raise();
  picker->show();
  picker->setFocus();
  QApplication::processEvents();
  picker->ShowCalendar();
}

void dlgOrder::headerDatePicked(const QDate& date) {
  if (msCurField.isEmpty() || !items_ || !date.isValid()) return;
  ControlItem* field = items_->GetItem(msCurField);
  // msCurField also names fields set by the other pickers, so a date is accepted only when the
  // current field really is a date shown as text.
  if (!field || field->ControlTypeEx != kCtrlExDateAsText) return;
  field->SetValue(date.toString(QStringLiteral("yyyy-MM-dd")));
  if (field->txtBox) field->txtBox->raise();
}

namespace {
bool hpIsBillDate(const ControlItem* item) {
  return item && item->FieldName.compare(QLatin1String("BillDate"), Qt::CaseInsensitive) == 0;
}

// The date a bill-date field shows; invalid while it shows none (or a date being typed).
QDate hpFieldDate(const ControlItem* item) {
  // The picker's empty date is turned into an invalid QDate, so callers need a single isValid test
  // for both kinds of field.
  if (item->dtp) return item->dtp->IsEmptyDate() ? QDate() : item->dtp->date();
  return QDate::fromString(item->Text().left(10), QStringLiteral("yyyy-MM-dd"));
}
}  // namespace

// Passes a bill date changed in the header on to dtpDate, the date box at the top. A half-typed
// date such as "2024-3" is invalid and waits until it is complete.
void dlgOrder::headerBillDateChanged(ControlItem* item) {
  if (!hpIsBillDate(item) || item->ControlType == CtrlLabel) return;
  const QDate date = hpFieldDate(item);
  // The box at the top runs the rest (a new bill's number) as for a date picked there.
  if (date.isValid() && date != dtpDate->date()) dtpDate->setDate(date);
}

// The opposite direction of headerBillDateChanged: shows the given date in the header's BillDate
// field, if the layout has one with a live control that is not a label.
void dlgOrder::showBillDateInPanel(const QDate& date) {
  ControlItem* field = items_ ? items_->GetItem(QStringLiteral("BillDate")) : nullptr;
  if (!field || !field->mCtrl || field->ControlType == CtrlLabel || hpFieldDate(field) == date) return;
  ResumeNext([&] { field->SetValue(date.toString(QStringLiteral("yyyy-MM-dd"))); });
}
