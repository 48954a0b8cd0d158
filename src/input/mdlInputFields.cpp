/*
 * Moves values between a record and the field panel of the input dialog and applies the rules
 * around that: starting values, group lists, password fields, and the columns completed before a
 * save. The small accessors answer a missing panel, field, row or column with an empty text or
 * false, so the rules run on whatever fields a form has. A new record passes through
 * PreLoadSerialControl; a save passes through SaveSerialControl once the panel has been written
 * into the record. User, department and open database come from the shared gSys. LoadPwdControl
 * decodes the password into the panel and the save encodes it again.
 */
#include "input/mdlInputFields.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QSet>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/mdlString.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "grid/GridDispCache.h"
#include "grid/clsGridCol.h"
#include "grid/clsGridDisp.h"
#include "lists/mdlComboFill.h"
#include "lists/mdlCode.h"
#include "rights/mdlGroupFilter.h"
#include "lists/mdlServices.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/ModalSeam.h"
#include "trees/mdlIndex.h"
#include "system/SysGlobals.h"

namespace mdlInputFields {

namespace {

const QString kFldSource = QStringLiteral("dlgInputEx");

QString FldNowText() { return vb::FormatDateTimeYMDHMS(QDateTime::currentDateTime()); }

DataLink* FldCurrentDb() { return gSys.DB.get(); }

}  // namespace

// ---- panel and record access ----------------------------------------------------------------

bool SetField(ControlItems* panel, const QString& field, const QString& text) {
  ControlItem* item = panel ? panel->GetItem(field) : nullptr;
  if (!item) return false;
  item->SetText(text);
  return true;
}

QString FieldText(ControlItems* panel, const QString& field) {
  ControlItem* item = panel ? panel->GetItem(field) : nullptr;
  return item ? item->Text() : QString();
}

bool HasField(ControlItems* panel, const QString& field) {
  return panel && panel->GetItem(field) != nullptr;
}

// Combo entries carry their record ID as item data. Without a match the selection stays as it was,
// and with several matches the last one is selected. Control types other than the two handled here
// are left alone.
void SelectById(ControlItem* item, qint32 id) {
  if (!item) return;
  if (item->ControlType == CtrlComboBox && item->cmbBox) {
    QComboBox* cmb = item->cmbBox;
    for (int i = 0; i < cmb->count(); ++i)
      if (cmb->itemData(i).toInt() == id) cmb->setCurrentIndex(i);
  } else if (item->ControlType == CtrlImageCombo) {
    item->SetSelect(id);
  }
}


QString ColText(Recordset* rs, const QString& column) {
  if (!HasRow(rs) || !rs->HasField(column)) return {};
  return vb::CStr(rs->Value(column));
}

double ColVal(Recordset* rs, const QString& column) { return vb::Val(ColText(rs, column)); }

// Sets the value in the recordset's current row only; the row is stored by the Update of the
// caller. False for a missing column, so rules can name columns that not every table has.
bool SetCol(Recordset* rs, const QString& column, const QVariant& value) {
  if (!rs || !rs->HasField(column)) return false;
  return rs->SetValue(column, value);
}

// Each pair names the panel field first and the record column second: {"OldTeam", "UseTeam"} puts
// the value of UseTeam into the field OldTeam. A column the record lacks empties its field, while
// a recordset without a row changes nothing.
void SetFieldsFromColumns(ControlItems* panel, Recordset* rs, FieldColumns fieldsFromColumns) {
  if (!HasRow(rs)) return;
  for (const auto& [field, column] : fieldsFromColumns)
    SetField(panel, QLatin1String(field), ColText(rs, QLatin1String(column)));
}

// ---- records of other tables ----------------------------------------------------------------

RecordsetPtr GetRsByID(qint64 id, DataLink* db, const QString& table) {
  if (!IsPlainSqlName(table)) return nullptr;
  DataLink* link = db ? db : FldCurrentDb();
  if (!link) return nullptr;
  return link->OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=") +
                      QString::number(id));
}

// Lists the record as text, one "caption: value" line for each column of the grid type, in the
// grid's column order. Hidden columns are left out unless flag is 1. After an error the answer is
// empty, not the part collected so far.
QString GetTextFromRs(qint32 gridType, Recordset* rs, qint32 flag) {
  if (gridType == 0 || !HasRow(rs)) return {};
  const QString source = QStringLiteral("mdlgJXC");
  const QString proc = QStringLiteral("GetTextFromRs");
  QString text;
  CaughtError err;
  if (!TryRun(
          [&] {
            // A grid type no grid has shown yet is read without entering the cache, which the
            // grids fill with their own settings.
            clsGridDispPtr disp = GridDispCache.Item(GridDispKey(gridType));
            if (!disp) disp = std::make_shared<clsGridDisp>();
            if (disp->Count() == 0) disp->CreatePage(gridType);
            for (const clsGridColPtr& col : *disp) {
              if (!col || (col->Hidden && flag != 1)) continue;
              // The group's name and the stored age (counted anew wherever it is shown) stay out.
              if (col->key.compare(QStringLiteral("groupname"), Qt::CaseInsensitive) == 0 ||
                  col->key.compare(QStringLiteral("age"), Qt::CaseInsensitive) == 0)
                continue;
              if (!rs->HasField(col->key)) {
                LogTrappedError(source, proc, QStringLiteral("字段：") + col->key, VbErr::ItemNotFound,
                                QStringLiteral("没有该字段"));
                continue;
              }
              QString value = vb::CStr(rs->Value(col->key));
              // Only the day is shown, without the time; a value that is no date keeps its text.
              if (col->DataType == 7 && !value.isEmpty() && vb::IsDate(value))
                value = vb::CDate(value).toString(QStringLiteral("yyyy-MM-dd"));
              QString caption = col->Caption;
              caption.remove(QLatin1Char('\r'));
              text += caption + QStringLiteral(": ") + value + QStringLiteral("\r\n");
            }
          },
          &err)) {
    LogTrappedError(source, proc, QString::number(err.number), err.number, err.description);
    return {};
  }
  return text;
}

// Adds up Period over the equipment's rows, leaving out the row excludedID: with rows of 5, 7 and
// 3 hours and the second excluded the answer is 8. Raises an error when there is no database or
// the query fails; CalcEquipTJ absorbs it and answers 0.
double EquipRunningHours(qint64 equipID, qint64 excludedID) {
  DataLink* db = FldCurrentDb();
  if (!db) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"));
  RecordsetPtr rs = db->OpenRs(QStringLiteral("Select Sum(Period) As SumHours From Equip_YX Where  ID<>") +
                               QString::number(excludedID) + QStringLiteral(" And  ObjID=") +
                               QString::number(equipID));
  if (!rs) RaiseError(VbErr::AdoFailed, db->LastError());
  // Sum without Group By answers one row even when no record matches, with Null as its value, so
  // an equipment without records gets past the Eof test and its Null goes through Val.
  return rs->Eof() ? 0.0 : vb::Val(rs->Value(0));
}

double CalcEquipTJ(const QString& kind, qint64 equipID, int /*year*/, int /*month*/,
                   qint64 excludedID) {
  if (kind.compare(QStringLiteral("ljyzhours"), Qt::CaseInsensitive) != 0) return 0;
  double hours = 0;
  ResumeNext([&] { hours = EquipRunningHours(equipID, excludedID); });
  return hours;
}

// Compares whole entries with the spaces around them ignored but case respected: "A, B" plus "B"
// stays "A, B", while "A" plus "B" gives "A,B". An empty list gives the name alone.
QString AddNameToList(const QString& list, const QString& name) {
  if (list.isEmpty()) return name;
  if (name.isEmpty()) return list;
  for (const QString& entry : list.split(QLatin1Char(',')))
    if (entry.trimmed() == name.trimmed()) return list;
  return list + QLatin1Char(',') + name;
}

// ---- load side -----------------------------------------------------------------------------

QString GroupListTable(const GroupListContext& ctx) {
  if (ctx.TableName.compare(QStringLiteral("rs_ddgl"), Qt::CaseInsensitive) == 0)
    return gSys.MergeDeptGroup == 1 ? QStringLiteral("sys_ugroup") : QStringLiteral("rs_empgroup");
  return ctx.TableGroup;
}

// Fills a group field once: IsLoadList marks a filled item, and later calls return at the first
// test.
void LoadGroupList(ControlItem* item, const GroupListContext& ctx) {
  if (!item || item->IsLoadList || ctx.TableGroup.isEmpty()) return;
  // The condition follows the dialog's own group table, also where rs_ddgl lists another one.
  static const QSet<QString> kFiltered{
      QStringLiteral("pub_cusgroup"), QStringLiteral("equip_group"), QStringLiteral("mem_group"),
      QStringLiteral("ht_group"),     QStringLiteral("rs_empgroup"), QStringLiteral("sys_ugroup")};
  QString condition;
  if (kFiltered.contains(ctx.TableGroup.toLower()) && ctx.GridType != 6082)
    condition = mdlSystem::GetGroupFilterSql(ctx.TableGroup, QStringLiteral("ID"), 0, ctx.MsgID, 0);
  const QString table = GroupListTable(ctx);
  if (!IsPlainSqlName(table)) RaiseError(VbErr::InvalidProcedureCall, table);

  if (item->ControlType == CtrlComboBox && item->cmbBox) {
    const QString sql =
        condition.isEmpty()
            ? QStringLiteral("Select * From ") + table + QStringLiteral("  Order By ParentID,OrderNo")
            : QStringLiteral("Select * From ") + table + QStringLiteral(" Where ") + condition +
                  QStringLiteral("  Order By ParentID, OrderNo");
    DataLink* db = (table.compare(QStringLiteral("pub_cjgroup"), Qt::CaseInsensitive) == 0 &&
                    ctx.DbAdo)
                       ? ctx.DbAdo
                       : FldCurrentDb();
    mdlControl::LoadComboListBySql(item->cmbBox, db, sql, QStringLiteral("Name"));
  } else if (item->ControlType == CtrlImageCombo && item->cmbTree) {
    // The tree gets its table as a tag before loading; the load call below is passed no table
    // name.
    item->SetTag(table);
    SetControlTag(item->cmbTree, table);
    if (FldCurrentDb()) mdlIndex::LoadIndexAllEx(item->cmbTree, *FldCurrentDb(), 1, 0, condition);
  }
  item->IsLoadList = true;
}

// In SerialControls this runs after the general transfer, which puts the stored, scrambled text
// into Pwd; it replaces that with the clear text, in PwdEx too so that both agree. Saving relies
// on this: FldSaveAfterPass encodes whatever Pwd holds, and would scramble an already encoded text
// twice.
void LoadPwdControl(ControlItems* panel, Recordset* rs) {
  for (const QString& field : {QStringLiteral("Pwd"), QStringLiteral("PwdEx")}) {
    ControlItem* item = panel ? panel->GetItem(field) : nullptr;
    if (item && item->txtBox) item->txtBox->setEchoMode(QLineEdit::Password);
  }
  if (!HasRow(rs) || !rs->HasField(QStringLiteral("Pwd"))) return;
  const QString clear = mdlString::DecodePwd(ColText(rs, QStringLiteral("Pwd")));
  SetField(panel, QStringLiteral("Pwd"), clear);
  SetField(panel, QStringLiteral("PwdEx"), clear);
}

// ---- save side -----------------------------------------------------------------------------

namespace {

// Columns the save gives the current date and time when the form leaves them empty.
bool FldIsStampDateColumn(const QString& lower) {
  return lower == QLatin1String("billdate") || lower == QLatin1String("lrdate") ||
         lower == QLatin1String("bookindate") || lower == QLatin1String("jddate");
}

// The pass over the record's columns: owner, group, hidden ids and dates.
void FldSaveColumnPass(Recordset* rs, ControlItems* panel, const SaveRuleContext& ctx) {
  for (int i = 0; i < rs->FieldCount(); ++i) {
    Field* f = rs->Fields(i);
    if (!f) continue;
    const QString name = f->Name();
    const QString lower = name.toLower();
    // Each column is handled on its own, so an error on one does not keep the later ones from
    // their values.
    ResumeNext([&] {
      if (lower == QLatin1String("objid")) {
        if (ctx.ObjID > 0) f->SetValue(ctx.ObjID);
      } else if (lower == QLatin1String("groupid")) {
        // A group field on the form takes precedence; only a form without one files the record
        // under ObjID.
        if (!HasField(panel, QStringLiteral("groupid")) && ctx.ObjID > 0) f->SetValue(ctx.ObjID);
      } else if (lower == QLatin1String("xmid")) {
        // The form shows XMName as text; the number to store is read from that item's tag.
        if (ControlItem* xm = panel->GetItem(QStringLiteral("XMName")))
          f->SetValue(vb::Val(xm->Tag().toString()));
      } else if (lower == QLatin1String("htsftype")) {
        ControlItem* sfk = panel->GetItem(QStringLiteral("SFKName"));
        if (ctx.GridType == 4002 && !HasField(panel, QStringLiteral("HTSFType")) && sfk)
          f->SetValue(vb::Val(sfk->Tag().toString()));
      } else if (adotypes::GetFieldTypeClass(f->Type()) == 2) {
        // A date the form shows is left alone, even when empty. A hidden empty one gets the
        // current time if it is one of the four stamp columns, such as billdate, and otherwise a
        // null value.
        if (!HasField(panel, name) && vb::CStr(f->Value()).isEmpty())
          f->SetValue(FldIsStampDateColumn(lower) ? QVariant(QDateTime::currentDateTime())
                                               : QVariant());
      }
    });
  }
}

// Works on what the panel and the column pass have put into the record, so it has to come second.
// Each step runs under its own ResumeNext: one that fails does not stop the next.
void FldSaveAfterPass(Recordset* rs, ControlItems* panel, const SaveRuleContext& ctx) {
  const auto has = [rs](const char* c) { return rs->HasField(QLatin1String(c)); };
  ResumeNext([&] {
    if (!has("SName")) return;
    SetCol(rs, QStringLiteral("SName"),
           HasField(panel, QStringLiteral("SName"))
               ? FieldText(panel, QStringLiteral("SName"))
               : mdlString::GetPinyinInitials(ColText(rs, QStringLiteral("Name"))));
  });
  // A form without Pwd leaves the stored password untouched, as encoding it here would encode it a
  // second time.
  ResumeNext([&] {
    // The panel always holds the clear password (see LoadPwdControl): scrambled once, here.
    if (has("Pwd") && HasField(panel, QStringLiteral("Pwd")))
      SetCol(rs, QStringLiteral("Pwd"), mdlString::EncodePwd(FieldText(panel, QStringLiteral("Pwd"))));
  });
  ResumeNext([&] {
    if (has("AuthStatus") && ColText(rs, QStringLiteral("AuthStatus")).isEmpty())
      SetCol(rs, QStringLiteral("AuthStatus"),
             HasField(panel, QStringLiteral("AuthStatus"))
                 ? FieldText(panel, QStringLiteral("AuthStatus"))
                 : QStringLiteral("未提交/未通过"));
  });
  ResumeNext([&] {
    if (ctx.PID != 0 && ctx.OperType != 3) SetCol(rs, QStringLiteral("ParentID"), ctx.PID);
  });
  ResumeNext([&] {
    if (ctx.RelID != 0 && has("RelID")) SetCol(rs, QStringLiteral("RelID"), ctx.RelID);
  });
  ResumeNext([&] {
    if (has("BillMan") && ColText(rs, QStringLiteral("BillMan")).isEmpty() &&
        !HasField(panel, QStringLiteral("BillMan")))
      SetCol(rs, QStringLiteral("BillMan"), gSys.UserName);
  });
  ResumeNext([&] {
    // A code is drawn only when the form has no BillCode field; a field left empty by the user
    // stays empty.
    if (has("BillCode") && ColText(rs, QStringLiteral("BillCode")).isEmpty() &&
        !HasField(panel, QStringLiteral("BillCode"))) {
      QString today = vb::FormatDateYMD(QDateTime::currentDateTime());
      SetCol(rs, QStringLiteral("BillCode"),
             mdlSystem::GetOrderCode(QStringLiteral("BillCode"), ctx.TableName, ctx.TableGroup,
                                     ctx.GroupID, ctx.PreCode, ctx.CodeFormat, today,
                                     ctx.DateField));
    }
  });
  ResumeNext([&] {
    const QString amount = ColText(rs, QStringLiteral("Amount"));
    if (ctx.GridType == 5106 && has("IsMain")) {
      SetCol(rs, QStringLiteral("AmountDJ"), amount);
      SetCol(rs, QStringLiteral("IsMain"), 1);
    }
    if (ctx.GridType == 5101 || ctx.GridType == 5301) SetCol(rs, QStringLiteral("AmountDJ"), amount);
    if (ctx.GridType == 5115) {
      SetCol(rs, QStringLiteral("AuthMan"), gSys.UserName);
      SetCol(rs, QStringLiteral("AuthTime"), QDateTime::currentDateTime());
    }
  });
  ResumeNext([&] {
    // Comes last and so replaces the ObjID that the column pass wrote.
    if (ctx.ShowSelObj == 1) SetCol(rs, QStringLiteral("ObjID"), vb::Val(ctx.DetailTag));
  });
}

}  // namespace

// Only fills the record; the caller's Update stores it. The caller has to transfer the panel
// first, since several rules test whether a column is still empty.
void SaveSerialControl(Recordset* rs, ControlItems* panel, const SaveRuleContext& ctx) {
  if (!rs || !panel) return;
  FldSaveColumnPass(rs, panel, ctx);
  FldSaveAfterPass(rs, panel, ctx);
}

// ---- new record ----------------------------------------------------------------------------

namespace {

struct FldTextDefault {
  qint32 gridType;
  const char* field;
  const char* text;
};

// Kinds of record whose new rows start with fixed texts.
constexpr FldTextDefault kFldTextDefaults[] = {
    {4077, "JCState", "进行中"},
    {4108, "ZCIOType", "出库"},
    {4108, "JCState", "进行中"},
    {6107, "Amount", "1"},
};

// The defaults by kind of record. Each kind reads only what is there: a missing owner or
// record row skips that kind's defaults instead of ending the rest.
bool FldApplyKindDefaults(ControlItems* panel, NewRecordContext& ctx) {
  for (const FldTextDefault& d : kFldTextDefaults)
    if (d.gridType == ctx.GridType) SetField(panel, QLatin1String(d.field), QString::fromUtf8(d.text));

  switch (ctx.GridType) {
    case 4162:
      SetFieldsFromColumns(panel, ctx.AdoRs,
                           {{"CQPrice1", "CQPrice1"}, {"CQPrice2", "CQPrice2"}, {"BQPrice", "BQPrice"}});
      break;
    case 5008:
    case 6008:
      SetFieldsFromColumns(panel, ctx.Parent,
                           {{"OldDepartMent", "UseDepartMent"}, {"OldEmpMan", "EmpMan"},
                            {"OldBGMan", "BGMan"}, {"OldAddress", "Address"}, {"OldTeam", "UseTeam"}});
      break;
    case 5101:
    case 5106:
      // The user's own group replaces the owner set in PreLoadSerialControl, also for the caller,
      // since ObjID is a pointer. DepartMent, set there to the user's department, now gets the
      // parent department.
      if (ControlItem* group = panel->GetItem(QStringLiteral("GroupID"))) {
        *ctx.ObjID = gSys.UserGroupID;
        group->SetText(gSys.DeptName);
        SelectById(group, *ctx.ObjID);
        SetField(panel, QStringLiteral("UseDepartMent"), gSys.DeptName);
        SetField(panel, QStringLiteral("DepartMent"), gSys.ParentDeptName);
        SetField(panel, QStringLiteral("BGMan"), gSys.DeptManager);
      }
      break;
    case 6085: {
      qint32 stepNo = 0;
      const QString step =
          mdlSystem::GetNextFlowStep(ctx.GridType, *ctx.ObjID, ctx.TableName, stepNo);
      // No next step means nothing is left to approve; false makes PreLoadSerialControl answer
      // Refused.
      if (step.isEmpty()) {
        MsgBox(QStringLiteral("已经审核完毕，无需再审核！"), vbExclamation | vbOKOnly);
        return false;
      }
      SetField(panel, QStringLiteral("FlowCurNo"), QString::number(stepNo));
      SetField(panel, QStringLiteral("FlowCurStep"), step);
      break;
    }
    case 7002:
      // SetFieldsFromColumns tests for a row itself; this test is for OldGroupID, which would
      // otherwise be set from an absent group.
      if (HasRow(ctx.Parent)) {
        SetFieldsFromColumns(panel, ctx.Parent,
                             {{"OldDepartMent", "NewDepartMent"}, {"OldHeadShip", "HeadShip"},
                              {"oldGWType", "GWType"}});
        if (ControlItem* old = panel->GetItem(QStringLiteral("OldGroupID")))
          old->SetSelect(qint32(ColVal(ctx.Parent, QStringLiteral("GroupID"))));
      }
      break;
    default: break;
  }
  return true;
}

}  // namespace

// Tells three outcomes apart: Refused when the rules for the kind of record turn it down, Failed
// when an error came before the first three fields were set, Go otherwise. An error after those
// fields still answers Go, so the form opens with the defaults reached so far.
PreLoadResult PreLoadSerialControl(ControlItems* panel, NewRecordContext& ctx) {
  qint32 localObjID = 0;
  // ObjID goes in and out: a group found here reaches the caller. With no pointer given a local 0
  // stands in, so the code below can read and write it without a test.
  if (!ctx.ObjID) ctx.ObjID = &localObjID;
  bool passedUser = false;
  bool refused = false;
  ErrorTrap(kFldSource, QStringLiteral("PreLoadSerialControl"), [&] {
    SetField(panel, QStringLiteral("BillMan"), gSys.UserName);
    SetField(panel, QStringLiteral("EmpMan"), gSys.UserName);
    SetField(panel, QStringLiteral("DepartMent"), gSys.DeptName);
    passedUser = true;

    if (HasField(panel, QStringLiteral("LJYZHours"))) {
      const QDate today = QDate::currentDate();
      SetField(panel, QStringLiteral("LJYZHours"),
               vb::CStr(CalcEquipTJ(QStringLiteral("ljyzhours"), *ctx.ObjID, today.year(),
                                    today.month(), 0)));
    }
    if (ctx.GridType == 6060) SetField(panel, QStringLiteral("PeriodUnit"), QStringLiteral("小时"));

    if (ControlItem* group = panel->GetItem(QStringLiteral("GroupID"))) {
      // Owner 0 means none was chosen; the default group of the table takes its place, and the
      // ObjID field below gets the same number.
      if (*ctx.ObjID == 0) *ctx.ObjID = qint32(mdlIndex::GetDftDeptID(ctx.TableGroup));
      SelectById(group, *ctx.ObjID);
    }
    SetField(panel, QStringLiteral("ObjID"), QString::number(*ctx.ObjID));
    if (ctx.FillNextCodes) ctx.FillNextCodes();

    if (ctx.OperType == 2 || ctx.OperType == 8) {
      if (!FldApplyKindDefaults(panel, ctx)) {
        refused = true;
        return;
      }
      SetField(panel, QStringLiteral("AuthMan"), gSys.UserName);
      SetField(panel, QStringLiteral("AuthDate"), FldNowText());
    }
  });
  // Tested first, because passedUser is true in this case as well.
  if (refused) return PreLoadResult::Refused;
  return passedUser ? PreLoadResult::Go : PreLoadResult::Failed;
}

}  // namespace mdlInputFields
