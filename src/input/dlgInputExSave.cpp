// The save path of the record input dialog: the checks, the codes of a new record, the record
// and its later steps written in one transaction, the caller's grid row refreshed, and the
// dialog hidden or made ready for the next record.
//
// A save either stores the whole record and its later steps, or stores nothing, keeps the
// dialog open with the user's input and says why.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlTypes.h"
#include "fields/mdlFieldCheck.h"
#include "lists/mdlAutoCalc.h"
#include "lists/mdlCode.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WaitCursor.h"
#include "grid/mdlGridRows.h"
#include "input/dlgInputEx.h"
#include "input/dlgInputExServices.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"
#include "system/mdlDbUtil.h"
#include "system/mdlNewID.h"
#include "system/mdlWriteFault.h"

namespace {

const QString kSaveSource = QStringLiteral("dlgInputEx");

// The field's name for a message: its caption without the layout's "*" of a required field.
QString SaveFieldCaption(const ControlItem* item) {
  QString caption = item->Caption.isEmpty() ? item->FieldName : item->Caption;
  if (caption.endsWith(QLatin1Char('*'))) caption.chop(1);
  return caption;
}

// The required fields: the panel's own check, which passes over what the user cannot edit
// (a field a rule disabled or hid), then a required date picker that shows no date, which that
// check counts as filled. True when every required field the user can fill is filled.
bool SaveRequiredFilled(ControlItems* ctrls) {
  if (!ctrls) return true;
  if (!mdlControl::IsValidData(ctrls)) return false;
  for (ControlItem* item : ctrls->Items()) {
    if (!item || item->NotNull != 1 || item->ControlType != CtrlDTPicker) continue;
    if (!item->dtp || !item->dtp->IsEmptyDate() || !item->Enabled()) continue;
    MsgBox(SaveFieldCaption(item) + QStringLiteral("不能为空"), vbExclamation);
    ResumeNext([&] { item->SetFocus(); });
    return false;
  }
  return true;
}

// What the user is told when a new record's code was replaced.
QString SaveCodeNotice(const QString& taken, const QString& fresh) {
  return taken.isEmpty() ? QStringLiteral("编码为空，本记录使用新编码[") + fresh + QStringLiteral("]保存。")
                         : QStringLiteral("编码[") + taken + QStringLiteral("]已被其他记录使用，本记录改用新编码[") +
                               fresh + QStringLiteral("]保存。");
}

// Tables whose grid formulas run after a save, and the one that passes its group and owner.
bool SaveHasGridFormulas(const QString& upperTable) {
  static const QStringList tables = {QStringLiteral("HTB"), QStringLiteral("HT_GCB"), QStringLiteral("HT_SKB"),
                                     QStringLiteral("HT_FKMX"), QStringLiteral("PUB_CUSTOMER"),
                                     QStringLiteral("CRM_STOCK")};
  return tables.contains(upperTable);
}

}  // namespace

DataLink* dlgInputEx::RecordDb() const { return gSys.DB.get(); }

QString dlgInputEx::NewCode(const QString& field, const QString& format) const {
  QString today;
  const QString code = mdlSystem::GetOrderCode(field, mstrTableName, mstrTableGroup, mlngGroupID, mstrPreCode,
                                               format, today, mstrDateField);
  if (!code.isEmpty()) heldCodes_.append({field, code});
  return code;
}

void dlgInputEx::ReleaseHeldCodes() {
  for (const auto& [field, code] : std::as_const(heldCodes_))
    mdlSystem::ReleaseOrderCode(field, mstrTableName, code);
  heldCodes_.clear();
}

QString dlgInputEx::SetAutoCode() {
  QString billCode;
  if (!mCtrlItems) return billCode;
  if (mbAutoCode) {
    if (mlngGridType != 6020)
      if (ControlItem* code = mCtrlItems->GetItem(QStringLiteral("Code")))
        code->SetText(NewCode(QStringLiteral("Code"), mstrFormat));
    if (ControlItem* bill = mCtrlItems->GetItem(QStringLiteral("BillCode"))) {
      billCode = NewCode(QStringLiteral("BillCode"), mstrFormat);
      bill->SetText(billCode);
    }
  }
  if (ControlItem* bar = mCtrlItems->GetItem(QStringLiteral("BarCode"))) {
    bool numeric = false;
    mstrFormat.toLongLong(&numeric);
    bar->SetText(NewCode(QStringLiteral("BarCode"), numeric ? mstrFormat : QStringLiteral("00000000")));
  }
  return billCode;
}

// Steps 3 to 12 of a save: every refusal leaves the database untouched and has said why.
bool dlgInputEx::SaveChecks() {
  // Grid type 5101 is the asset record, which its save rule completes (AmountDJ from Amount);
  // a form of that type over a table without that column is a flow choice, which is no
  // record: refuse it rather than warn and store it anyway.
  if (mlngGridType == 5101 && !(mAdoRs && mAdoRs->HasField(QStringLiteral("AmountDJ")))) {
    MsgBox(QStringLiteral("注意：流程选择不能保存！"), vbExclamation);
    return false;
  }
  if (lblFlag->isVisibleTo(this) && mlngCheckFlag == 1) {
    MsgBox(QStringLiteral("单据记录已审核，不能再修改！"), vbExclamation);
    return false;
  }
  const int oper = mlngOperType == RecordOperType::CopyAdd ? RecordOperType::Add : mlngOperType;
  if (mdlRights::IsNotValidOperMsg(mlngMsgID, oper)) return false;
  return true;
}

// Step 13: a new record's codes. A code another record holds is replaced by a new one, and
// the user is told the code the record gets. A code that cannot be generated stops the save.
void dlgInputEx::ReplaceTakenCodes(bool& stop) {
  stop = false;
  if (!IsNewRecord(mlngOperType) || !mCtrlItems) return;
  QStringList notices;
  QString why;
  if (!ClaimCodes(nullptr, notices, why)) {
    MsgBox(why, vbExclamation);
    stop = true;
    return;
  }
  for (const QString& notice : std::as_const(notices)) MsgBox(notice, vbInformation);
  if (mlngCheckCode == 1) {
    if (ControlItem* code = mCtrlItems->GetItem(QStringLiteral("Code"))) {
      const QString text = code->Text();
      if (mdlSystem::IsExistRs(mstrTableName, text, QStringLiteral("Code")) &&
          MsgBox(QStringLiteral("编码[") + text + QStringLiteral("]已存在，是否继续增加？"), vbYesNo | vbQuestion) != vbYes)
        stop = true;
    }
  }
}

// The generated codes of a new record that are empty or stored by another record get new
// ones; notices say what the user is to be told. With db, this runs inside the save's
// transaction: on the server the record's table is locked first (as its new ID locks it), so
// a second writer waits and then sees the first one's row; on a stand-alone file the
// transaction holds the file. False (why says why) when no code could be generated.
bool dlgInputEx::ClaimCodes(DataLink* db, QStringList& notices, QString& why) {
  if (!mbAutoCode || !IsNewRecord(mlngOperType) || !mCtrlItems) return true;
  if (db && db->DBType == 1 && IsPlainSqlName(mstrTableName) && !mdlIndex::LockTableForWriters(*db, mstrTableName)) {
    why = db->LastError();
    return false;
  }
  for (const QString& field : {QStringLiteral("Code"), QStringLiteral("BillCode")}) {
    ControlItem* item = mCtrlItems->GetItem(field);
    if (!item) continue;
    const QString taken = item->Text();
    if (!taken.isEmpty() && !mdlSystem::IsExistRs(mstrTableName, taken, field)) continue;
    const QString fresh = NewCode(field, mstrFormat);
    if (fresh.isEmpty()) {
      why = QStringLiteral("没有能生成【") + SaveFieldCaption(item) + QStringLiteral("】的新编码，记录没有保存！");
      return false;
    }
    item->SetText(fresh);
    notices << SaveCodeNotice(taken, fresh);
  }
  return true;
}

QString dlgInputEx::OverlongFieldText() const {
  if (!mCtrlItems || !mAdoRs) return {};
  for (ControlItem* item : mCtrlItems->Items()) {
    if (!item || !(item->ControlType == CtrlTextBox || item->ControlType == CtrlComboBox)) continue;
    Field* f = mAdoRs->Fields(item->FieldName);
    if (!f) continue;
    const int type = f->Type();
    if (type != AdoType::VarWChar) continue;
    const long size = f->DefinedSize();
    const QString text = vb::Trim(item->Text());
    if (size <= 0 || text.size() <= size) continue;
    ResumeNext([&] { item->SetFocus(); });
    return QStringLiteral("【") + SaveFieldCaption(item) +
           QStringLiteral("】的内容有") + QString::number(text.size()) + QStringLiteral("个字，超过了最多") +
           QString::number(size) + QStringLiteral("个字的限制，请修改后再保存！");
  }
  return {};
}

// Steps 17 to 20: the page rows, the after-save rules, the grid formulas and the equipment
// rows, inside the record's transaction.
bool dlgInputEx::WriteLaterSteps(QString& why) {
  if (mlngGridTypeC > 0 && mPages && !mPages->SaveProp(*this, why)) return false;
  const std::shared_ptr<IRecordAfterSave> after = mdlDoc::RecordAfterSave();
  if (after) {
    AfterSaveArgs a;
    a.ctrls = mCtrlItems;
    a.table = mstrTableName;
    a.objID = mlngObjID;
    a.id = mlngID;
    a.gridType = mlngGridType;
    a.page = grdPage;
    if (mlngGridType == 4077 || mlngGridType == 4106) {
      a.id = 0;
      a.page = nullptr;
    }
    if (!after->ProcAfterSave(a, why)) return false;
    const QString upper = mstrTableName.toUpper();
    if (SaveHasGridFormulas(upper)) {
      AfterSaveArgs f = a;
      f.id = mlngID;
      qint32 owner = 0;
      if (upper == QStringLiteral("CRM_STOCK")) {
        f.tableGroup = mstrTableGroup;
        owner = mlngObjID;
      }
      if (!after->UpdateGridFunc(f, owner, why)) return false;
      if (upper == QStringLiteral("CRM_STOCK")) mlngObjID = owner;
    }
  }
  if (mPages && !mPages->CalcProp(*this, grdPage, mCtrlItems, why)) return false;
  // A staff record's age and years of service follow its dates at once, not only after the
  // next day's recalculation.
  if (mstrTableName.compare(QLatin1String("RS_Employee"), Qt::CaseInsensitive) == 0 && mlngID > 0 &&
      !mdlSystem::RSAutoCalcAgeOf(*RecordDb(), QStringLiteral("ID=") + QString::number(mlngID), &why))
    return false;
  return true;
}

// Steps 15 to 20 in one transaction. On failure nothing is stored and the dialog's record
// and ID are what they were before, so the user can correct the input and save again.
bool dlgInputEx::WriteRecord(QString& why, QStringList& notices) {
  DataLink* db = RecordDb();
  if (!db) {
    why = QStringLiteral("没有打开数据文件。");
    return false;
  }
  const RecordsetPtr keepRs = mAdoRs;
  const mdlRecordMerge::ReadRecord keepRead = mReadRow;
  const qint32 keepID = mlngID;
  const qint32 keepObjID = mlngObjID;
  bool ok = false;
  {
    TransScope t(db);
    if (!t.Active()) {
      why = db->LastError();
      return false;
    }
    ok = ClaimCodes(db, notices, why) && SerialControls(false, mlngOperType) && WriteLaterSteps(why);
    if (ok && !t.Commit()) {
      why = db->LastError();
      ok = false;
    }
  }
  if (ok) return true;
  if (why.isEmpty()) why = mstrSaveError;
  mAdoRs = keepRs;
  mReadRow = keepRead;
  mlngID = keepID;
  mlngObjID = keepObjID;
  return false;
}

bool dlgInputEx::ProcSave(bool hide) {
  // A date still being typed over a field is the field's before anything is checked (the save
  // button takes no focus from the picker).
  if (dtPickMain) dtPickMain->FinishTyping();
  if (!SaveChecks()) return false;
  if (IsViewOnly()) return true;
  if (!SaveRequiredFilled(mCtrlItems)) return false;
  if (mPages && !mPages->ConfirmPropIO(*this)) return false;
  if (!CheckEditRight()) return false;
  if (mbSaving) {
    // Saved before in this dialog (printing saves without closing): nothing new to write
    // unless the user changed the input since. Then the stored record is updated, never
    // added a second time.
    if (!mbChanged) {
      SaveCompleted(hide);
      return true;
    }
    if (IsNewRecord(mlngOperType)) mlngOperType = RecordOperType::Edit;
  }
  if (mCtrlItems) {
    ControlItem* pwd = mCtrlItems->GetItem(QStringLiteral("Pwd"));
    ControlItem* pwdEx = mCtrlItems->GetItem(QStringLiteral("PwdEx"));
    if (pwd && pwdEx && pwd->Text() != pwdEx->Text()) {
      MsgBox(QStringLiteral("两次密码输入不一致！"), vbExclamation);
      return false;
    }
    if (ControlItem* group = mCtrlItems->GetItem(QStringLiteral("GroupID"))) {
      const bool none = (group->ControlType == CtrlComboBox && group->cmbBox && group->cmbBox->currentIndex() < 0) ||
                        (group->ControlType == CtrlImageCombo && group->cmbTree && group->cmbTree->SelectedIndex() == 0);
      if (none) {
        MsgBox(QStringLiteral("请选定分组！"), vbExclamation);
        ResumeNext([&] { group->SetFocus(); });
        return false;
      }
    }
  }
  if (!CheckSaveRules()) return false;
  bool stop = false;
  ReplaceTakenCodes(stop);
  if (stop) return false;
  if (const QString overlong = OverlongFieldText(); !overlong.isEmpty()) {
    MsgBox(overlong, vbExclamation);
    return false;
  }

  if (mPages) mPages->AskBeforeWrite(*this);
  QString why;
  QStringList notices;
  bool written = false;
  {
    WaitCursor wait;
    mstrSaveError.clear();
    written = WriteRecord(why, notices);
  }
  if (!written) {
    // The engine's words and statement go to the error log; the user reads the reason.
    MsgBox(QStringLiteral("记录没有保存：") + mdlSystem::LogWriteFailure(why, kSaveSource, QStringLiteral("ProcSave")),
           vbExclamation);
    return false;
  }
  // Codes another writer stored while this record was checked, told once the record is in.
  for (const QString& notice : std::as_const(notices)) MsgBox(notice, vbInformation);
  // Only a stored record reaches the caller's grid.
  qint32 row = 0;
  if (!mbTreeView) row = RefreshCallerGridRow(mlngOperType, mGrid);
  SaveData(row);
  SaveCompleted(hide);
  return true;
}

// Step 22: the record is saved.
void dlgInputEx::SaveCompleted(bool hide) {
  mRet = 1;
  const bool keepAdding = chkAddType->isChecked() && mlngOperType != RecordOperType::Edit;
  if (keepAdding)
    SetAutoCode();
  else if (hide)
    done(QDialog::Accepted);
  mbChanged = false;
  mbSaving = !chkAddType->isChecked();
}

void dlgInputEx::SaveData(qint32& row) {
  if (!mGrid) return;
  if (row == 0) row = mGrid->Row();
  ErrorTrap(kSaveSource, QStringLiteral("SaveData"), [&] {
    DataLink* db = RecordDb();
    if (!db) return;
    const QString id = QString::number(mlngID);
    QString sql;
    const QString tg = mstrTGField.toLower();
    if (!mstrTableView.isEmpty()) {
      sql = QStringLiteral("Select * From ") + mstrTableView + QStringLiteral(" Where ID=") + id;
    } else if (!mstrTGField.isEmpty() && !mstrTableGroup.isEmpty() &&
               (tg == QLatin1String("objid") || tg == QLatin1String("groupid") || tg == QLatin1String("permid"))) {
      // The group's code and name joined in; the record's own row leads so that it is read
      // whether or not its group exists.
      const QString alias = tg == QLatin1String("objid") ? QStringLiteral("Obj") : QStringLiteral("Group");
      sql = QStringLiteral("Select G.Code As ") + alias + QStringLiteral("Code,G.Name As ") + alias +
            QStringLiteral("Name, M.* From ") + mstrTableName + QStringLiteral(" As M LEFT Join ") + mstrTableGroup +
            QStringLiteral(" As G On G.ID=M.") + mstrTGField + QStringLiteral(" Where M.ID=") + id;
    } else {
      sql = QStringLiteral("Select * From ") + mstrTableName + QStringLiteral(" Where ID=") + id;
    }
    RecordsetPtr rs = db->OpenRs(sql, 2, 3, 3, 300);
    if (!rs) RaiseError(VbErr::AdoFailed, db->LastError(), kSaveSource);
    mAdoRs = rs;
    mdlGridEx::RefreshGridRowByRs(mGrid, mAdoRs.get(), row);
  });
}
