// Field key, leave and focus rules of the record input dialog: Enter computes and moves on,
// numeric fields take only what a number or a date can hold, leaving a field checks it, and a
// date field shown as text gets the floating date picker laid over it.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/ControlTypes.h"
#include "lists/mdlComboFill.h"
#include "fields/mdlFieldEvents.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ModalSeam.h"
#include "input/dlgInputEx.h"
#include "input/mdlInputFields.h"
#include "input/mdlInputRules.h"
#include "system/SysGlobals.h"

namespace {

const QString kKeysSource = QStringLiteral("dlgInputEx");

}  // namespace

void dlgInputEx::mCtrlItems_KeyPress(ControlItem* item, FieldKeyPressArgs& args) {
  if (!item) return;
  ErrorTrap(kKeysSource, QStringLiteral("mCtrlItems_KeyPress"), [&] {
    const QString key = item->FieldName.toLower();
    if (args.KeyAscii == 13) {
      EnterRules(item, key, args);
      // Enter has done its work; a dialog must not take it for its default button.
      args.KeyAscii = 0;
      return;
    }
    const bool numeric = item->ControlType == CtrlTextBox && item->DateType == 1;
    if (numeric && !inputrules::NumericKeyPasses(args.KeyAscii)) {
      args.KeyAscii = 0;
      return;
    }
    // A period has at most four characters; deleting and replacing a selection stay possible.
    if (key == QLatin1String("period") && args.KeyAscii != 0 && !inputrules::IsEditingKey(args.KeyAscii) &&
        item->Text().size() >= 4 && !(item->txtBox && item->txtBox->hasSelectedText()))
      args.KeyAscii = 0;
  });
}

void dlgInputEx::EnterRules(ControlItem* item, const QString& key, FieldKeyPressArgs& args) {
  QWidget* const before = QApplication::focusWidget();
  const inputrules::EnterRule rule = inputrules::ApplyEnterRule(mCtrlItems, key, QDate::currentDate());
  if (rule == inputrules::EnterRule::None) mdlControl::CtrlItems_KeyPress(mCtrlItems, item, args.KeyAscii);
  // Move on with a Tab after the event, unless the field's text was refused or the shared
  // handler has moved the focus already (a second Tab would skip a field).
  if (rule != inputrules::EnterRule::Refused && QApplication::focusWidget() == before) {
    QPointer<QWidget> from = item->txtBox ? static_cast<QWidget*>(item->txtBox.data()) : item->mCtrl.data();
    QTimer::singleShot(0, this, [from] {
      if (from) fieldxfer::SendTab(from);
    });
  }
  if (inputrules::IsFormulaField(mstrFieldListCalc, key))
    inputrules::CalcFuncList(mCtrlItems, mAdoRs.get(), key, mstrFuncList);
}

void dlgInputEx::mCtrlItems_Validate(ControlItem* item, FieldCancelArgs& args) {
  if (!mbElcInit || !item || item->ControlType != CtrlTextBox) return;
  // Leaving a field is no change of the record: the rules below mark it only where they write
  // a field (through that field's change event).
  ErrorTrap(kKeysSource, QStringLiteral("mCtrlItems_Validate"), [&] {
    const QString key = item->FieldName.toLower();
    const double value = vb::Val(item->Text());
    if (key == QLatin1String("jfprice")) {
      if (mrsParent && mrsParent->RecordCount() > 0)
        inputrules::SetFieldText(mCtrlItems, QStringLiteral("JFValue"), inputrules::NumText(value));
    } else if (key == QLatin1String("perexec")) {
      if (value < 0 || value > 100) {
        MsgBox(QStringLiteral("进度描述在0到100之间，请正确输入！"), vbOKOnly);
        args.Cancel = true;
      }
    } else if (key == QLatin1String("debitmoney") || key == QLatin1String("creditmoney")) {
      // A record is booked on one side only: an amount on this side clears the other one, and
      // merely passing through an empty field clears nothing.
      if (value != 0) {
        const QString other = key == QLatin1String("debitmoney") ? QStringLiteral("creditmoney")
                                                                   : QStringLiteral("debitmoney");
        inputrules::SetFieldText(mCtrlItems, other, QString());
      }
    } else if (key == QLatin1String("period")) {
      if (mCtrlItems->GetItem(QStringLiteral("LJYZHours"))) {
        const qint32 excluded = mlngOperType == RecordOperType::Edit ? mlngID : 0;
        inputrules::SetFieldText(mCtrlItems, QStringLiteral("LJYZHours"),
                                 inputrules::NumText(mdlInputFields::EquipRunningHours(mlngObjID, excluded) + value));
      }
    }
  });
}

void dlgInputEx::mCtrlItems_GotFocus(ControlItem* item) {
  if (!item) return;
  ErrorTrap(kKeysSource, QStringLiteral("mCtrlItems_GotFocus"), [&] {
    const QString key = item->FieldName.toLower();
    if (key == QLatin1String("groupid")) {
      if (!item->IsLoadList && !mstrTableGroup.isEmpty()) LoadGroupList(item);
    } else if (key == QLatin1String("sfkname")) {
      if (!item->IsLoadList) {
        if (!mrsParent) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no owner record"));
        const qint64 owner = qint64(vb::Val(mrsParent->Value(QStringLiteral("ID"))));
        mdlControl::LoadComboListBySql(item->cmbBox, gSys.DB.get(),
                                       QStringLiteral("Select * From HT_SFJH Where  ObjID= ") +
                                           QString::number(owner),
                                       QStringLiteral("SFKName"));
        item->IsLoadList = true;
      }
    } else {
      qint32 parm = mlngGridType;
      mdlControl::CtrlItems_GotFocus(mCtrlItems, item, parm);
    }
    if (item->ControlType == CtrlTextBox && item->ControlTypeEx == kCtrlExDateAsText)
      ShowDatePickerOver(item, key);
  });
}

void dlgInputEx::ShowDatePickerOver(ControlItem* item, const QString& key) {
  if (!dtPickMain || !item->txtBox) return;
  mstrSelField = key;
  QLineEdit* box = item->txtBox;
  QWidget* area = dtPickMain->parentWidget();
  const QPoint at = area ? box->mapTo(area, QPoint(0, 0)) : box->pos();
  dtPickMain->setGeometry(QRect(at, box->size()));
  dtPickMain->raise();
  dtPickMain->SetFormatCode(item->DateType == 1 ? 1 : 0);
  const QString text = item->Text();
  {
    // Showing the field's date is no pick: nothing may reach the field from here.
    const QSignalBlocker quiet(dtPickMain);
    bool ok = false;
    const QDateTime shown = vb::IsDate(text) ? vb::CDate(text, &ok) : QDateTime();
    dtPickMain->setDateTime(ok ? shown : QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0)));
  }
  SetControlTag(dtPickMain, text);
  dtPickMain->SetFieldCaption(item->Caption);
  dtPickMain->show();
  // The field is still taking the focus: the picker takes it once that is over, and F4 then
  // opens its calendar.
  QPointer<DTPicker> picker = dtPickMain;
  QTimer::singleShot(0, this, [picker] {
    if (!picker || !picker->isVisible()) return;
    picker->setFocus(Qt::OtherFocusReason);
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QCoreApplication::sendEvent(picker, &f4);
  });
}

void dlgInputEx::mCtrlItems_KeyUp(ControlItem* item, FieldKeyArgs& args) {
  Q_UNUSED(item);
  Q_UNUSED(args);
}
