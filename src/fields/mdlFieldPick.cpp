/*
 * Copies values from one database row into the fields of a panel once a project, contract, seal or
 * department has been picked. The project and contract fill-ins find their row through one shared
 * lookup, by ID or by name, hand the row's ID back through id and then copy column by column. The
 * seal and department fill-in looks its row up by ID only and returns whether the pick may stand,
 * so its caller has to look at the result.
 */
#include "fields/mdlFieldPick.h"

#include <initializer_list>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/mdlFieldClickUtil.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/ModalSeam.h"
#include "fields/mdlFieldClick.h"
#include "system/SysGlobals.h"

namespace mdlControl {

namespace {

using namespace fieldclick;

// The picked row: by ID when id is 1 or more, else by name; null when there is none or the
// query fails (a fill-in never reports).
RecordsetPtr PickRow(const QString& table, const QString& name, qint32 id) {
  // The table name is joined into the statement unquoted, so a name that is not a plain SQL name
  // ends the lookup here.
  if (!gSys.DB || !IsPlainSqlName(table)) return nullptr;
  // An id of 12 gives "ID=12"; 0 or a negative id falls back to the name. No order is requested,
  // so among rows sharing a name the database decides which comes first.
  const QString where = id >= 1 ? QStringLiteral("ID=") + QString::number(id) : QStringLiteral("Name=") + SqlStr(name);
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ") + where);
  return HasRow(rs.get()) ? rs : nullptr;
}

// The field takes the column's text when the panel has the field and the row the column.
void PickCopyColumn(ControlItems* ctrls, Recordset* rs, const QString& field, const QString& column) {
  ControlItem* item = ctrls->GetItem(field);
  if (item && rs->HasField(column)) item->SetText(vb::CStr(rs->Value(column)));
}

// Each listed field the panel has takes the column of the same name.
void PickCopyColumns(ControlItems* ctrls, Recordset* rs, std::initializer_list<const char*> names) {
  for (const char* n : names) PickCopyColumn(ctrls, rs, QString::fromLatin1(n), QString::fromLatin1(n));
}

}  // namespace

void UpdateCtrlByXMB(ControlItems* ctrls, const QString& name, qint32& id) {
  if (!ctrls) return;
  RecordsetPtr rs = PickRow(QStringLiteral("HT_XMB"), name, id);
  if (!rs) return;
  // Reached only with a row in hand, so a failed lookup leaves the caller's id as it was.
  Step([&] { id = qint32(vb::Val(Col(rs.get(), QStringLiteral("ID")))); });
  FillCtrlsFromXMB(ctrls, rs.get());
}

void FillCtrlsFromXMB(ControlItems* ctrls, Recordset* project) {
  if (!ctrls || !HasRow(project)) return;
  // Field and column names differ here, so this pair cannot go through the same-name copy below.
  if (ControlItem* xm = ctrls->GetItem(QStringLiteral("xmname"))) {
    Step([&] { xm->SetText(Col(project, QStringLiteral("Name"))); });
    Step([&] { xm->SetTag(Col(project, QStringLiteral("ID"))); });
  }
  PickCopyColumns(ctrls, project,
                  {"HTCust1", "HTCust2", "HTCust3", "HTCust4", "HTCust5", "XMVal1", "XMVal2", "XMVal3", "XMVal4",
                   "XMVal5"});
}

void UpdateCtrlByContract(const QString& table, ControlItems* ctrls, const QString& name, qint32& id) {
  if (!ctrls) return;
  RecordsetPtr rs = PickRow(table, name, id);
  if (!rs) return;
  // Has to come before SetObjID: after a pick by name, id does not yet hold the contract's ID.
  Step([&] { id = qint32(vb::Val(Col(rs.get(), QStringLiteral("ID")))); });
  // Inside the record input dialog the picked contract owns the record being entered.
  if (auto* dlg = dynamic_cast<IFieldRecordHost*>(ctrls->mForm.data())) dlg->SetObjID(id);
  PickCopyColumn(ctrls, rs.get(), QStringLiteral("htcode"), QStringLiteral("Code"));
  PickCopyColumn(ctrls, rs.get(), QStringLiteral("projname"), QStringLiteral("Name"));
  PickCopyColumns(ctrls, rs.get(), {"Custom1", "Custom2", "Custom3"});
  if (table.compare(QStringLiteral("HT_SB"), Qt::CaseInsensitive) == 0)
    PickCopyColumns(ctrls, rs.get(), {"BQPrice", "CQPrice1", "CQPrice2"});
}

bool UpdateCtrlCodeByName(ControlItems* ctrls, const QString& fieldName, qint32 id) {
  const QString key = fieldName.toLower();
  // Stays false until the last statement of the body, so every early return refuses the pick.
  bool accepted = false;
  ErrorTrap(
      kSource, QStringLiteral("UpdateCtrlCodeByName"),
      [&] {
        if (key == QLatin1String("yzname")) {
          RecordsetPtr seal = Query(gSys.DB.get(), QStringLiteral("Select * From HT_YZB Where ID=") + QString::number(id));
          if (!HasRow(seal.get())) return;
          QString code;
          Step([&] { code = Col(seal.get(), QStringLiteral("Code")); });
          // A return inside a step's lambda leaves only that lambda, so the refusal is carried out
          // through this flag.
          bool usable = true;
          Step([&] {
            if (Col(seal.get(), QStringLiteral("YZState")) != QStringLiteral("正常")) {
              MsgBox(QStringLiteral("印章【") + code + QStringLiteral("】不是正常状态,请选择正常状态印章！"),
                     vbExclamation);
              usable = false;
            }
          });
          // Stopping here keeps a seal that fails both checks from showing two messages.
          if (!usable) return;
          Step([&] {
            const QString project = Col(seal.get(), QStringLiteral("ProjName"));
            if (!project.isEmpty()) {
              MsgBox(QStringLiteral("印章【") + code + QStringLiteral("】已经借出工程【") + project +
                         QStringLiteral("】了,请选择还未使用的工程！"),
                     vbExclamation);
              usable = false;
            }
          });
          if (!usable) return;
          // Written only after both checks, so a refused seal leaves the old code in place.
          SetIfPresent(ctrls, QStringLiteral("yzcode"), code);
        } else if (key == QLatin1String("department")) {
          RecordsetPtr entry =
              Query(gSys.DB.get(), QStringLiteral("Select * From Pub_TypeDetail Where ID=") + QString::number(id));
          if (!HasRow(entry.get())) return;
          Step([&] { SetIfPresent(ctrls, QStringLiteral("deptcode"), Col(entry.get(), QStringLiteral("Code"))); });
        }
        // Field names other than the two above come straight here and are accepted without a
        // query.
        accepted = true;
      },
      fieldName);
  return accepted;
}

}  // namespace mdlControl
