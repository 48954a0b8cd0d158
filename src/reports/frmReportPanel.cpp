// The statistics window's field-condition panel: clicks, first focus of its lists, and the
// values pickers hand back.
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/mdlFieldClick.h"
#include "fields/mdlFieldEvents.h"
#include "fields/mdlFieldSearch.h"
#include "grid/clsMtl.h"
#include "platform/ui/FlexGrid.h"
#include "lists/mdlCmbList.h"
#include "fields/mdlFieldDateRange.h"
#include "lists/mdlDateRange.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "reports/frmReport.h"
#include "system/SysGlobals.h"

// Ties the condition panel's signals to their handlers and sends picked values back into it. A
// click stores the field's name in mstrCurField, and SetControlText later goes by that name to
// choose the conditions it fills, so the click has to come first. Focus fills a list once and
// marks it with the "Loaded" property. The connections belong to one ControlItems object, so
// connectPanel has to run again for each new panel, as InitAnlyInfo does.
void frmReport::connectPanel() {
  connect(mCtrlItems, &ControlItems::Click, this, [this](ControlItem* item) { mCtrlItems_Click(item); });
  connect(mCtrlItems, &ControlItems::GotFocus, this, [this](ControlItem* item) { mCtrlItems_GotFocus(item); });
  connect(mCtrlItems, &ControlItems::KeyPress, this,
          [this](ControlItem* item, FieldKeyPressArgs& a) { mCtrlItems_KeyPress(item, a); });
}

// Enter in a condition looks its code up as every field panel does, then moves on to the next
// condition.
void frmReport::mCtrlItems_KeyPress(ControlItem* item, FieldKeyPressArgs& args) {
  if (!item || !mbLoaded || args.KeyAscii != 13) return;
  if (item->ControlType != CtrlTextBox && item->ControlType != CtrlComboBox && item->ControlType != CtrlDTPicker)
    return;
  // Remembered so that a lookup which moves the focus itself is noticed below; a further Tab would
  // then skip a condition.
  QWidget* const before = QApplication::focusWidget();
  ResumeNext([&] { mdlControl::CtrlItems_KeyPress(mCtrlItems, item, args.KeyAscii); });
  args.KeyAscii = 0;
  if (QApplication::focusWidget() != before) return;
  // The Tab is sent on a later turn of the event loop, and the panel may have been rebuilt by
  // then. The QPointer turns null if the widget is gone.
  QPointer<QWidget> from = item->txtBox ? static_cast<QWidget*>(item->txtBox.data()) : item->mCtrl.data();
  QTimer::singleShot(0, this, [from] {
    if (from) fieldxfer::SendTab(from);
  });
}

// A goods line chosen in the goods picker fills the goods conditions.
void frmReport::SetMtl(clsMtl& line) {
  if (!mCtrlItems) return;
  auto put = [&](const char* field, const QString& text) {
    // Trapped field by field, so one condition that refuses its text does not keep the rest from
    // being filled.
    ResumeNext([&] {
      if (ControlItem* item = mCtrlItems->GetItem(QString::fromLatin1(field))) item->SetText(text);
    });
  };
  // Called at each use rather than computed once: after SetAmount(1) below, an amount of 0 reaches
  // Custom9, JGAmount and Amount as 1.
  auto amount = [&] { return vb::CStr(QVariant(line.Amount())); };
  if (mCtrlItems->GetItem(QStringLiteral("CLCode"))) {
    put("CLCode", line.Code);
  } else {
    put("Custom10", line.Code);
    if (line.Amount() == 0) line.SetAmount(1);
    put("Custom9", amount());
    put("Custom8", line.name);
  }
  put("CLName", line.name);
  put("Unit", line.Unit);
  put("XHType", line.XHType);
  put("JGAmount", amount());
  put("Amount", amount());
  // The caller's line is changed: it goes back with an amount of 1, whatever it came with.
  line.SetAmount(1);
}

// Result cells open only to be read and copied, in the code and name columns; nothing an
// editor holds is stored.
void frmReport::grdPage_BeforeEdit(int row, int col, bool& cancel) {
  Q_UNUSED(row);
  static const QStringList readable = {QStringLiteral("Code"),  QStringLiteral("BillCode"), QStringLiteral("Name"),
                                       QStringLiteral("CLCode"), QStringLiteral("CLName"),  QStringLiteral("BY1"),
                                       QStringLiteral("BY2")};
  cancel = !readable.contains(grdPage->ColKey(col), Qt::CaseInsensitive);
}

void frmReport::mCtrlItems_Click(ControlItem* item) {
  ErrorTrap(QStringLiteral("frmReport"), QStringLiteral("mCtrlItems_Click"), [&] {
    if (!item) return;
    // Stored ahead of the mbCondReady test, so the field is known to SetControlText even when the
    // click does nothing else.
    mstrCurField = item->FieldName;
    if (!mbCondReady) return;
    const QString tag = vb::CStr(item->Tag());
    // The tag is the common stem of a pair of date fields: "X" leads to "Xstart" and "Xend". A
    // tagged list without such a pair does nothing on a click.
    if (item->cmbBox && !tag.isEmpty()) {
      if (mCtrlItems->GetItem(tag + QStringLiteral("start")))
        mdlSystem::SetDateRange(mCtrlItems, item->cmbBox, tag + QStringLiteral("start"), tag + QStringLiteral("end"));
      return;
    }
    if (item->cmbBox || item->cmdButton) mdlControl::CtrlItems_Click(mCtrlItems, item);
  });
}

void frmReport::mCtrlItems_GotFocus(ControlItem* item) {
  if (!item || !item->cmbBox || item->cmbBox->property("Loaded").toBool()) return;
  QComboBox* cmb = item->cmbBox;
  const QString code = item->FieldName.toLower();
  // A list that cannot be read stays as it is; the user may still type a value.
  ResumeNext([&] {
    // Leaves only the lambda, so the list is still marked as loaded at the end.
    if (code == QLatin1String("corpcity")) return;
    if (code == QLatin1String("corpcountry") || code == QLatin1String("corpprovince")) {
      qint32 parm = 0;
      mdlControl::CtrlItems_GotFocus(mCtrlItems, item, parm);
      return;
    }
    // clear() also empties the edit line, so what the user typed is kept here and put back after
    // the list is filled.
    const QString text = cmb->currentText();
    cmb->clear();
    if (code == QLatin1String("groupid")) {
      // The table name goes into the statement unquoted, hence the IsPlainSqlName test. The row
      // IDs become item data, by which SetControlText finds a picked group.
      mstrGroupTable = mdlControl::GetGroupTableName(mlngGridType);
      if (!mstrGroupTable.isEmpty() && IsPlainSqlName(mstrGroupTable) && gSys.DB) {
        RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From ") + mstrGroupTable + QStringLiteral("  Order By OrderNo"));
        if (rs)
          for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            cmb->addItem(vb::CStr(rs->Value(QStringLiteral("Name"))), rs->Value(QStringLiteral("ID")));
      }
    } else if (!vb::CStr(item->Tag()).isEmpty() && mCtrlItems->GetItem(vb::CStr(item->Tag()) + QStringLiteral("start"))) {
      mdlSystem::FillDateRangeCombo(cmb);
    } else {
      cmb->addItem(QStringLiteral("所有"));
      mdlSystem::LoadCmbList(cmb, fieldxfer::GetStdFieldName(item->FieldName), false);
    }
    cmb->setEditText(text);
  });
  // Set after a failed read too, so the list is not read again at every focus.
  cmb->setProperty("Loaded", true);
}

void frmReport::SetControlText(const QString& sCode, const QString& sText, qint32 lID) {
  if (!mCtrlItems) return;
  const QString field = mstrCurField.toLower();
  auto set = [&](const QString& name, const QString& text) {
    ResumeNext([&] {
      if (ControlItem* it = mCtrlItems->GetItem(name)) it->SetText(text);
    });
  };
  ControlItem* clicked = mCtrlItems->GetItem(mstrCurField);
  if (field == QLatin1String("objid") || field == QLatin1String("objname") || field == QLatin1String("htcode") ||
      field == QLatin1String("projname") || field == QLatin1String("xmname")) {
    return;  // the contract fields belong to the contract module
  }
  // Either field of the pair may have been clicked; both are filled, so code and name stay
  // together.
  if (field == QLatin1String("zlcode") || field == QLatin1String("zlname")) {
    set(QStringLiteral("zlcode"), sCode);
    set(QStringLiteral("zlname"), sText);
  } else if (field == QLatin1String("yzcode") || field == QLatin1String("yzname")) {
    set(QStringLiteral("yzcode"), sCode);
    set(QStringLiteral("yzname"), sText);
  } else if (field == QLatin1String("authmanlist") || field == QLatin1String("userlistsee") ||
             field == QLatin1String("userlistperm")) {
    // Names gather with commas: "A", then "B", gives "A,B", and picking "A" again changes nothing.
    if (clicked && !clicked->Text().contains(sText))
      clicked->SetText(clicked->Text().isEmpty() ? sText : clicked->Text() + QLatin1Char(',') + sText);
  } else if (field == QLatin1String("groupid") || field == QLatin1String("usedepartment")) {
    ResumeNext([&] {
      if (!clicked) return;
      if (clicked->cmbBox) {
        // The text goes in first, so a name still shows when no list entry carries its ID and
        // findData returns -1.
        clicked->cmbBox->setEditText(sText);
        const int i = clicked->cmbBox->findData(lID);
        if (i >= 0) clicked->cmbBox->setCurrentIndex(i);
      } else {
        clicked->SetText(sText);
        if (clicked->mCtrl) clicked->mCtrl->setProperty("Tag", lID);
      }
    });
  } else if (field == QLatin1String("empman")) {
    // Shown before the employee is looked up, so the name stands even without a database or a
    // matching row.
    if (clicked) clicked->SetText(sText);
    // The name is a value: quoted, so a name with an apostrophe finds its row.
    ResumeNext([&] {
      if (!gSys.DB) return;
      RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select NewDepartMent, Tel,MobileTel From RS_Employee Where Name=") +
                                        SqlStr(sText));
      if (!rs || rs->Eof()) return;
      // A panel may have either field name; set() passes over the one it lacks.
      const QString dept = vb::CStr(rs->Value(QStringLiteral("NewDepartMent")));
      set(QStringLiteral("DepartMent"), dept);
      set(QStringLiteral("NewDepartMent"), dept);
    });
  } else if (clicked) {
    clicked->SetText(sText);
  }
}
