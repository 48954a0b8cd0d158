// Load-side field rules of the record input dialog: its state from the record, group lists,
// the decoded password.
#include <QTextEdit>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "input/dlgInputEx.h"
#include "input/mdlInputFields.h"

using mdlInputFields::ColVal;
using mdlInputFields::HasRow;

// Takes over the dialog's state from the record in steps, each in its own ResumeNext, so a
// `return` inside one leaves only that step and the later ones still run. The owner steps come
// before the column loop, which fills only ids that are still 0.
void dlgInputEx::InitSerialControl(Recordset* rs) {
  // The remark boxes are the panel's by now; whether they take pastes follows the user's right.
  ResumeNext([&] { GuardRemarkBoxes(); });
  if (!mCtrlItems) return;
  const auto has = [rs](const char* c) { return rs && rs->HasField(QLatin1String(c)); };
  // Columns and row are tested apart, because a recordset can have a column and still hold no row
  // to read.
  const bool hasRow = HasRow(rs);

  ResumeNext([&] {
    if (has("pwd") && mlngOperType == RecordOperType::Edit)
      mdlInputFields::LoadPwdControl(mCtrlItems, rs);
  });
  for (const char* group : {"groupid", "oldgroupid", "newgroupid"})
    ResumeNext([&] { LoadGroupList(mCtrlItems->GetItem(QLatin1String(group))); });

  // The owner's name from the group table; the detail box reads the owner from the main table,
  // which may be the group table again: its row is then read once.
  RecordsetPtr groupOwner;
  // A zero or negative owner id is kept in mlngObjID but not looked up. A found owner also becomes
  // mrsParent, which the field rules read later.
  ResumeNext([&] {
    ControlItem* objName = mCtrlItems->GetItem(QStringLiteral("ObjName"));
    if (!objName || !hasRow || !has("objid")) return;
    mlngObjID = qint32(ColVal(rs, QStringLiteral("ObjID")));
    if (mlngObjID <= 0) return;
    if (RecordsetPtr owner = mdlInputFields::GetRsByID(mlngObjID, nullptr, mstrTableGroup)) {
      groupOwner = owner;
      mrsParent = owner;
      if (HasRow(owner.get())) objName->SetText(mdlInputFields::ColText(owner.get(), QStringLiteral("Name")));
    }
  });
  ResumeNext([&] {
    ControlItem* xm = mCtrlItems->GetItem(QStringLiteral("XMName"));
    if (has("xmid") && xm) xm->SetTag(ColVal(rs, QStringLiteral("XMID")));
  });
  // Runs even where the form has no ObjName field. The owner from the main table replaces the
  // group row in mrsParent; if none comes back, the group row stays.
  ResumeNext([&] {
    if (!has("objid") || !hasRow) return;
    mlngObjID = qint32(ColVal(rs, QStringLiteral("ObjID")));
    if (!mstrTableMain.isEmpty()) {
      const bool sameRow = groupOwner && mstrTableMain.compare(mstrTableGroup, Qt::CaseInsensitive) == 0;
      if (RecordsetPtr owner = sameRow ? groupOwner : mdlInputFields::GetRsByID(mlngObjID, nullptr, mstrTableMain)) {
        mrsParent = owner;
        if (HasRow(owner.get()) && mlngGridType >= 5101 && mlngGridType <= 5107)
          txtDetail->setPlainText(mdlInputFields::GetTextFromRs(5101, owner.get(), 0));
      }
    }
    // Comes after the 5101 text on purpose of order: where both conditions hold, this text is the
    // one that remains in the box.
    if (mlngShowSelObj == 1 || (mlngObjID > 0 && mlngGridTypeG > 0)) {
      SetControlTag(txtDetail, QString::number(mlngObjID));
      if (HasRow(mrsParent.get()))
        txtDetail->setPlainText(mdlInputFields::GetTextFromRs(mlngGridTypeG, mrsParent.get(), 0));
    }
  });
  // The steps above cope without a row; everything below reads values from one.
  if (!hasRow) return;

  for (int i = 0; i < rs->FieldCount(); ++i) {
    ResumeNext([&] {
      const Field* f = rs->Fields(i);
      const QString lower = f->Name().toLower();
      const QVariant value = f->Value();
      const qint32 number = qint32(vb::Val(vb::CStr(value)));
      if (lower == QLatin1String("objid")) {
        if (mlngObjID == 0 && number != 0) mlngObjID = number;
      } else if (lower == QLatin1String("groupid")) {
        // A group already set wins: with mlngGroupID at 12 a record value of 7 is ignored, with 0
        // it becomes 7.
        if (mlngGroupID == 0 && number != 0) mlngGroupID = number;
      } else if (lower == QLatin1String("authman")) {
        mstrAuthMan = vb::CStr(value);
      } else if (lower == QLatin1String("billman")) {
        mstrBillMan = vb::CStr(value);
      } else if (lower == QLatin1String("htsftype") && mlngGridType == 4002) {
        if (ControlItem* sfk = mCtrlItems->GetItem(QStringLiteral("SFKName"))) sfk->SetTag(number);
      }
    });
  }
  // In edit mode the period rule passes this id to EquipRunningHours as the record to exclude.
  ResumeNext([&] { mlngID = qint32(ColVal(rs, QStringLiteral("ID"))); });
  ResumeNext([&] {
    if (has("checkflag")) mlngCheckFlag = qint32(ColVal(rs, QStringLiteral("CheckFlag")));
  });
  ResumeNext([&] {
    if (mlngShowExec == 1 && has("flage")) mlngFlagE = qint32(ColVal(rs, QStringLiteral("FlagE")));
  });
}

// Also called when groupid gets the focus while its list is not yet loaded. The context is built
// on each call, so it carries the current table names and ids.
void dlgInputEx::LoadGroupList(ControlItem* item) {
  mdlInputFields::LoadGroupList(
      item, mdlInputFields::GroupListContext{mstrTableName, mstrTableGroup, mlngGridType, mlngMsgID, mDbAdo});
}

// Tests neither the edit mode nor the pwd column, unlike the password step in InitSerialControl.
void dlgInputEx::LoadPwdControl(Recordset* rs) {
  ResumeNext([&] { mdlInputFields::LoadPwdControl(mCtrlItems, rs); });
}
