// Picker callbacks of the record input dialog and the saved record's row in the caller's grid.
#include <QLineEdit>
#include <QTextEdit>

#include "common/ErrorTrap.h"
#include "fields/ControlItem.h"
#include "fields/mdlFieldPick.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridRows.h"
#include "grid/mdlGridTree.h"
#include "platform/ui/FlexGrid.h"
#include "input/dlgInputEx.h"
#include "input/mdlInputFields.h"
#include "input/mdlInputPick.h"
#include "system/SysGlobals.h"

using mdlInputFields::GetRsByID;
using mdlInputFields::HasRow;
using mdlInputFields::SetField;

namespace {

// The comparison is case-sensitive against lower-case names, so callers pass the field through
// toLower first.
bool InputPickIsUserList(const QString& field) {
  return field == QLatin1String("authmanlist") || field == QLatin1String("userlistsee") ||
         field == QLatin1String("userlistperm");
}

}  // namespace

// The mode chooses where the name goes: 1 the current page row, 2 the next approvers' box, 3 the
// approval-step grid. Any other mode does nothing. In every case AddNameToList combines the name
// with the text already there, and each return leaves only the trapped block.
void dlgInputEx::AddUserToList(qint32 mode, const QString& code, const QString& name) {
  Q_UNUSED(code);
  ErrorTrap(QStringLiteral("dlgInputEx"), QStringLiteral("AddUserToList"), [&] {
    if (mode == 1) {
      const QString key = mstrPickField.toLower();
      if (!InputPickIsUserList(key)) return;
      const int col = grdPage->ColIndex(key);
      const int row = grdPage->Row();
      // A negative column means the page grid has no column of that field, and a row below
      // FixedRows is a heading, which must not receive a name.
      if (col < 0 || row < grdPage->FixedRows()) return;
      grdPage->SetTextMatrix(row, col, mdlInputFields::AddNameToList(grdPage->TextMatrix(row, col), name));
    } else if (mode == 2) {
      txtNextAuthManList->setText(mdlInputFields::AddNameToList(txtNextAuthManList->text(), name));
    } else if (mode == 3) {
      // The approver cell of the approval-step grid whose button opened the picker: its editor
      // while it is still open, else the cell.
      if (grdAuth->IsEditing()) {
        grdAuth->SetEditText(mdlInputFields::AddNameToList(grdAuth->EditText(), name));
      } else {
        const int row = grdAuth->Row();
        const int col = grdAuth->Col();
        if (row < grdAuth->FixedRows() || col < 0) return;
        grdAuth->SetTextMatrix(row, col, mdlInputFields::AddNameToList(grdAuth->TextMatrix(row, col), name));
      }
    }
  });
}

// Makes the picked record the owner of this one. The grid types decide through OwnerOf which table
// lID belongs to, so the same number can mean a contract, a piece of equipment or another record.
void dlgInputEx::PickOwner(qint32 lID) {
  mlngObjID = lID;
  const mdlInputPick::OwnerKind kind = mdlInputPick::OwnerOf(mlngGridType, mlngGridTypeG);
  RecordsetPtr owner = GetRsByID(lID, nullptr, kind.table);
  // This comes before the null check, so a contract owner that was not found still reaches
  // FillFromContract, as a null record.
  if (kind.contract) ResumeNext([&] { mdlInputPick::FillFromContract(kind.table, mCtrlItems, owner.get()); });
  if (!owner) return;
  // A failed lookup has returned above and keeps the former parent. A recordset without a row does
  // replace it, but leaves the owner fields and the detail text alone.
  mrsParent = owner;
  if (!HasRow(mrsParent.get())) return;
  const QString table = kind.table.toLower();
  if (table == QLatin1String("equipment")) mdlInputPick::FillFromEquipment(mCtrlItems, mrsParent.get());
  if (table == QLatin1String("ht_zjb")) mdlInputPick::FillFromFund(mCtrlItems, mrsParent.get());
  SetField(mCtrlItems, QStringLiteral("objid"), QString::number(lID));
  SetField(mCtrlItems, QStringLiteral("objname"), mdlInputFields::ColText(mrsParent.get(), QStringLiteral("Name")));
  // The tag carries the owner's ID as text, and SaveSerialControl hands it to the save rules as
  // DetailTag, so it has to change together with the detail text.
  SetControlTag(txtDetail, QString::number(lID));
  txtDetail->setPlainText(mdlInputFields::GetTextFromRs(kind.detailGridType, mrsParent.get(), 0));
}

// Takes a picker's result and sends it on by the field that opened the picker. The user-list step
// does not end the call: the name may go to a list first and the pick is then handled as usual. An
// empty mstrPickField means the pick adds a page row.
void dlgInputEx::SetControlText(const QString& key, const QString& sText, qint32 lID) {
  if (mlngUserListMode > 0) AddUserToList(mlngUserListMode, key, sText);
  if (mstrPickField.isEmpty()) {
    AddPageRowByID(key, sText, lID);
    return;
  }
  if (mlngObjID == -3) {
    // A record shown read-only shows the picked record instead of its own.
    ResumeNext([&] {
      // When the lookup gives nothing, mAdoRs stays as it is and the text below is built from the
      // record already held.
      if (RecordsetPtr rs = GetRsByID(lID, nullptr, mstrTableName)) mAdoRs = rs;
      txtDetail->setPlainText(mdlInputFields::GetTextFromRs(mlngGridTypeG > 0 ? mlngGridTypeG : mlngGridType,
                                                            mAdoRs.get(), 0));
    });
    return;
  }
  if (!mCtrlItems) return;
  const QString field = mstrPickField.toLower();
  // The target can be null when the panel has no such field. Branches that write to it directly
  // test it first, while the others work through mCtrlItems or pass it on.
  ControlItem* target = mCtrlItems->GetItem(mstrPickField);
  ResumeNext([&] {
    if (field == QLatin1String("objid") || field == QLatin1String("objname")) {
      PickOwner(lID);
    } else if (field == QLatin1String("htcode") || field == QLatin1String("projname")) {
      mrsParent = GetRsByID(lID, nullptr, QStringLiteral("HTB"));
      // This return leaves the block before mlngObjID is set, so a contract without a row does not
      // become the owner.
      if (!HasRow(mrsParent.get())) return;
      mdlInputPick::FillFromContract(QStringLiteral("HTB"), mCtrlItems, mrsParent.get());
      mlngObjID = lID;
    } else if (field == QLatin1String("xmname")) {
      mrsParent = GetRsByID(lID, nullptr, QStringLiteral("HT_XMB"));
      mdlControl::FillCtrlsFromXMB(mCtrlItems, mrsParent.get());
    } else if (field == QLatin1String("zlcode") || field == QLatin1String("zlname")) {
      mrsParent = GetRsByID(lID, nullptr, QStringLiteral("HTB"));
      SetField(mCtrlItems, QStringLiteral("zlcode"), key);
      SetField(mCtrlItems, QStringLiteral("zlname"), sText);
    } else if (field == QLatin1String("yzname") || field == QLatin1String("yzcode")) {
      RecordsetPtr seal = GetRsByID(lID, nullptr, QStringLiteral("HT_YZB"));
      // The check stands before both writes, so a refused seal leaves its code and name unchanged
      // together.
      if (!mdlInputPick::SealPickAllowed(seal.get(), key)) return;
      SetField(mCtrlItems, QStringLiteral("yzcode"), key);
      SetField(mCtrlItems, QStringLiteral("yzname"), sText);
    } else if (InputPickIsUserList(field)) {
      if (target) target->SetText(mdlInputFields::AddNameToList(target->Text(), sText));
    } else if (field == QLatin1String("groupid") || field == QLatin1String("usedepartment")) {
      mdlInputPick::SetGroupPick(target, sText, lID);
      // A department pick reloads the list in any case, a group pick only when UseGroup is 1.
      if (field == QLatin1String("usedepartment") || gSys.UseGroup == 1)
        mdlInputPick::ReloadBGManList(mCtrlItems, lID);
    } else if (field == QLatin1String("empman")) {
      mdlInputPick::FillEmployeePick(mCtrlItems, target, sText);
    } else if (target) {
      target->SetText(sText);
    }
  });
}

// The counterpart of SetControlText for a pick from a group tree. It adds no page rows and changes
// no owner: without a matching control it ends after the user-list step.
void dlgInputEx::SetSelGroup(qint32 lID, const QString& sText, const QString& strTalbe) {
  if (mlngUserListMode > 0) AddUserToList(mlngUserListMode, QString(), sText);
  if (!mCtrlItems) return;
  const QString field = mstrPickField.toLower();
  ControlItem* target = mCtrlItems->GetItem(mstrPickField);
  if (!target) return;
  ResumeNext([&] {
    if (field == QLatin1String("usedepartment")) {
      RecordsetPtr group = GetRsByID(lID, nullptr, strTalbe);
      // The name is read from the group's record instead of sText; if no row is found the control
      // keeps its text.
      if (HasRow(group.get())) target->SetText(mdlInputFields::ColText(group.get(), QStringLiteral("Name")));
    } else if (InputPickIsUserList(field)) {
      target->SetText(mdlInputFields::AddNameToList(target->Text(), sText));
    } else if (field == QLatin1String("groupid")) {
      // The entry of the picked group, not merely one that has the same name.
      mdlInputPick::SetGroupPick(target, sText, lID);
    } else {
      target->SetText(sText);
    }
  });
}

// A recordset the caller already holds is kept, and lID and TableName matter only when rs is null.
// The result comes back through rs, as the return value is always empty.
QVariant dlgInputEx::UpdateObjectState(const QString& TableName, qint32 lID, RecordsetPtr& rs) {
  if (!rs) ResumeNext([&] { rs = GetRsByID(lID, nullptr, TableName); });
  return {};
}

// Returns the row that shows the saved record. ProcSave passes it to SaveData, which reads 0 as
// the grid's current row.
qint32 dlgInputEx::RefreshCallerGridRow(qint32 lngOperType, FlexGrid* grid) {
  if (!grid) return 0;
  qint32 row = grid->Row();
  // The panel keeps the saved record's codes: a later save of this dialog (print, then OK)
  // updates that record and must not give it the next record's code. The save's completion
  // fills the next codes when the dialog stays open for another record.
  if (IsNewRecord(lngOperType)) row = mdlGridEx::NewGridRow(grid, true);
  mdlGridEx::RefreshGridRowByRs(grid, mAdoRs.get(), row);
  // The refresh above comes first, so the group text shown in the panel has the last word in the
  // GroupName cell.
  ResumeNext([&] {
    const int col = grid->ColIndex(QStringLiteral("GroupName"));
    ControlItem* group = mCtrlItems ? mCtrlItems->GetItem(QStringLiteral("GroupID")) : nullptr;
    if (col >= 0 && group) grid->SetTextMatrix(row, col, group->Text());
  });
  // A record with a parent is drawn as a tree node at outline level 1, with the tree icon in its
  // Code cell if that column exists.
  if (mlngPID != 0) {
    ResumeNext([&] {
      grid->SetIsSubtotal(row, true);
      grid->SetRowOutlineLevel(row, 1);
      const int code = grid->ColIndex(QStringLiteral("Code"));
      if (code >= 0) grid->SetCell(flexcpPicture, row, code, mdlGridEx::GridTreeIcon(true));
    });
  }
  return row;
}

void dlgInputEx::PrepareNextCodes(qint32 lngOperType) {
  if (IsNewRecord(lngOperType)) FillNextCodes();
}
