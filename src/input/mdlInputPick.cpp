/*
 * Carries a picked record into the dialog's panel. OwnerOf turns a grid type into the table and
 * list to pick from, the Fill functions copy columns of the chosen record into panel fields, and
 * the rest check a seal, show a picked group or refresh a list that depends on it. The functions
 * keep no state of their own and can be called independently; results go straight into the panel's
 * controls.
 */
#include "input/mdlInputPick.h"

#include <QComboBox>

#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "lists/mdlComboFill.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/ModalSeam.h"
#include "input/mdlInputFields.h"
#include "system/SysGlobals.h"

namespace mdlInputPick {

namespace {

using mdlInputFields::ColText;
using mdlInputFields::HasRow;
using mdlInputFields::SetField;
using mdlInputFields::SetFieldsFromColumns;

}  // namespace

// A gridTypeG above 0 takes the place of gridType both for choosing the table and as the final
// detail type. OwnerOf(4262, 0) gives HT_SB with 4001, while OwnerOf(5036, 2086) gives
// Pub_CustomerEx with 2086. A type outside the ranges gets an empty table and keeps its own
// number.
OwnerKind OwnerOf(qint32 gridType, qint32 gridTypeG) {
  const qint32 g = gridTypeG > 0 ? gridTypeG : gridType;
  OwnerKind k{{}, g, false};
  if (g >= 2001 && g <= 2998) {
    k = {g == 2086 ? QStringLiteral("Pub_CustomerEx") : QStringLiteral("Pub_Customer"), 2001, false};
  } else if (g >= 3001 && g <= 3998) {
    // 4261 lies inside the contract range but belongs to equipment, so it is excluded here and
    // caught by the next branch.
    k = {QStringLiteral("Pub_Customer"), 3001, false};
  } else if (g >= 4001 && g <= 4998 && g != 4261) {
    QString table = QStringLiteral("HTB");
    if (g == 4262) table = QStringLiteral("HT_SB");
    else if (g == 4177) table = QStringLiteral("HT_ZJJK");
    else if (g == 4175) table = QStringLiteral("HT_ZJB");
    k = {table, 4001, true};
  } else if (g == 4261 || (g >= 6001 && g <= 6998)) {
    k = {QStringLiteral("EquipMent"), 6001, false};
  } else if (g >= 7001 && g <= 7998) {
    k = {QStringLiteral("RS_Employee"), 7001, false};
  }
  // Must stay after the ranges, since each of them assigns the whole of k with its own default
  // type.
  if (gridTypeG > 0) k.detailGridType = gridTypeG;
  return k;
}

// One address column feeds four panel fields; a form normally shows some of them, and fields it
// lacks are skipped. An empty column clears its field.
void FillFromEquipment(ControlItems* panel, Recordset* equip) {
  SetFieldsFromColumns(panel, equip,
                       {{"oldprojname", "ProjName"}, {"olddepartment", "usedepartment"},
                        {"oldaddress", "address"}, {"oldbgman", "bgman"}, {"oldteam", "UseTeam"},
                        {"PriceED", "PriceED"}, {"YHED", "YHED"}, {"syaddress", "address"},
                        {"address", "address"}, {"SGAddress", "address"}});
}

void FillFromFund(ControlItems* panel, Recordset* fund) {
  // Each borrowing field takes the fund field of the same number.
  SetFieldsFromColumns(panel, fund,
                       {{"JKCust1", "JYCust1"}, {"JKCust2", "JYCust2"}, {"JKCust3", "JYCust3"},
                        {"JKVal1", "FWVal1"}, {"JKVal2", "FWVal4"}});
}

void FillFromContract(const QString& table, ControlItems* panel, Recordset* contract) {
  SetFieldsFromColumns(panel, contract,
                       {{"htcode", "Code"}, {"projname", "Name"}, {"Custom1", "Custom1"},
                        {"Custom2", "Custom2"}, {"Custom3", "Custom3"}});
  // The price columns are copied for HT_SB alone, so for other tables these panel fields keep
  // their content.
  if (table.compare(QStringLiteral("HT_SB"), Qt::CaseInsensitive) == 0)
    SetFieldsFromColumns(panel, contract,
                         {{"BQPrice", "BQPrice"}, {"CQPrice1", "CQPrice1"}, {"CQPrice2", "CQPrice2"}});
}

// Without a row the pick is refused silently; the other refusals tell the user. A Null YZState
// reads as empty text and is refused too.
bool SealPickAllowed(Recordset* seal, const QString& code) {
  if (!HasRow(seal)) return false;
  if (ColText(seal, QStringLiteral("YZState")) != QStringLiteral("正常")) {
    MsgBox(QStringLiteral("印章【") + code + QStringLiteral("】不是正常状态,请选择完好状态印章！"),
           vbExclamation | vbOKOnly);
    return false;
  }
  // A project name on the seal means it is lent out; only an empty one lets the pick through.
  const QString project = ColText(seal, QStringLiteral("ProjName"));
  if (!project.isEmpty()) {
    MsgBox(QStringLiteral("印章【") + code + QStringLiteral("】已经借出工程【") + project +
               QStringLiteral("】了,请选择还未使用的工程！"),
           vbExclamation | vbOKOnly);
    return false;
  }
  return true;
}

// A text box keeps the id in its Tag, a combo selects the entry carrying it; other control types
// are left alone.
void SetGroupPick(ControlItem* item, const QString& text, qint32 id) {
  if (!item) return;
  if (item->ControlType == CtrlTextBox) {
    item->SetText(text);
    item->SetTag(id);
  } else if (item->ControlType == CtrlComboBox && item->cmbBox) {
    item->SetText(text);
    // Selecting by id comes after the text so that the id decides between entries of the same
    // name. An id not in the list gives -1, and the text set above stays.
    const int index = item->cmbBox->findData(id);
    if (index >= 0) item->cmbBox->setCurrentIndex(index);
  }
}

void ReloadBGManList(ControlItems* panel, qint32 groupID) {
  ControlItem* item = panel ? panel->GetItem(QStringLiteral("BGMan")) : nullptr;
  if (!item || !item->cmbBox) return;
  // Emptied before the query so that no user of the former group remains, even when the new group
  // has none.
  item->cmbBox->clear();
  mdlControl::LoadComboListBySql(
      item->cmbBox, gSys.DB.get(),
      QStringLiteral("Select * From Sys_Users where GroupID=") + QString::number(groupID) +
          QStringLiteral(" And AuthGrade>0"),
      QStringLiteral("Name"));
  item->IsLoadList = true;
}

// The name is shown even when the database is absent or knows no such employee.
void FillEmployeePick(ControlItems* panel, ControlItem* target, const QString& name) {
  if (target) target->SetText(name);
  if (!gSys.DB) return;
  RecordsetPtr rs = gSys.DB->OpenRs(
      QStringLiteral("Select NewDepartMent, Tel,MobileTel From RS_Employee Where Name=") +
      SqlStr(name));
  // Without this check, an unknown name would blank both department fields, as ColText gives empty
  // text when there is no row.
  if (!HasRow(rs.get())) return;
  const QString dept = ColText(rs.get(), QStringLiteral("NewDepartMent"));
  SetField(panel, QStringLiteral("DepartMent"), dept);
  SetField(panel, QStringLiteral("NewDepartMent"), dept);
}

}  // namespace mdlInputPick
