// The main toolbar of the input dialog: save and print, the approval decision, audit and
// execute, the layout designer; and the commands of its button menus.
#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <memory>

#include "approval/dlgInputExPages.h"
#include "approval/mdlInputPagesCells.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "dialogs/dlgInput.h"
#include "approval/mdlAuthAfter.h"
#include "lists/mdlComboFill.h"
#include "grid/mdlGridStyle.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "input/dlgInputEx.h"
#include "system/frmDocumentCmdHooks.h"
#include "objects/mdlObjectUtil.h"
#include "rights/mdlRights.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"

namespace {

using inputpages::kInputPagesSource;

// Names of this file's helpers carry "top" because unity builds share a translation unit.

// Audit and execution are two bookkeeping marks of a record, worked the same way: a flag
// column with the date and the user who set it, a dialog state, a label and a toolbar button
// whose caption names the next direction.
struct TopMark {
  QString procedure;
  int oper;
  QString flagCol, dateCol, manCol;
  QString notSupported, notSaved, already, setDone, resetDone;
  QString labelSet, labelUnset;
  QString buttonKey;
  // The button's captions: the one that sets the mark, the one that clears it.
  QString (*setWord)();
  QString (*resetWord)();
  qint32 dlgInputEx::*state;
  QLabel* dlgInputEx::*label;
};

const TopMark& topAuditMark() {
  static const TopMark m{QStringLiteral("ProcAudit"),
                         PermOper::Audit,
                         QStringLiteral("CheckFlag"),
                         QStringLiteral("AuthDate"),
                         QStringLiteral("AuthMan"),
                         QStringLiteral("不支持审核操作！"),
                         QStringLiteral("还未保存不能审核！"),
                         QStringLiteral("已经审核不能再审核！"),
                         QStringLiteral("单据审核成功！"),
                         QStringLiteral("单据反审核成功！"),
                         QStringLiteral("已审核"),
                         QStringLiteral("未审核"),
                         QStringLiteral("Audit"),
                         [] { return gAuditWord.Audit; },
                         [] { return gAuditWord.UnAudit; },
                         &dlgInputEx::mlngCheckFlag,
                         &dlgInputEx::lblFlag};
  return m;
}

const TopMark& topExecMark() {
  static const TopMark m{QStringLiteral("ProcExec"),
                         PermOper::Execute,
                         QStringLiteral("FlagE"),
                         QStringLiteral("FKDate"),
                         QStringLiteral("ExecMan"),
                         QStringLiteral("不支持执行操作！"),
                         QStringLiteral("还未保存不能执行！"),
                         QStringLiteral("已经执行不能再执行！"),
                         QStringLiteral("单据执行成功！"),
                         QStringLiteral("单据反执行成功！"),
                         QStringLiteral("已执行"),
                         QStringLiteral("未执行"),
                         QStringLiteral("Exec"),
                         [] { return QStringLiteral("执行"); },
                         [] { return QStringLiteral("反执行"); },
                         &dlgInputEx::mlngFlagE,
                         &dlgInputEx::lblExec};
  return m;
}

QString topButtonText(dlgInputEx& d, const QString& key) {
  QAction* a = d.TopButton(key);
  return a ? a->text() : QString();
}

// Today as the date text both database kinds read in a quoted literal.
QString topToday() { return vb::FormatDateTimeYMDHMS(QDateTime(QDate::currentDate(), QTime(0, 0))); }

QString topMarkSql(const dlgInputEx& d, const TopMark& m, qint32 flag) {
  const QString head = QStringLiteral("Update ") + d.mstrTableName + QStringLiteral("  Set ") + m.flagCol;
  const QString tail = QStringLiteral(" Where ID=") + QString::number(d.mlngID);
  if (flag == 1)
    return head + QStringLiteral("=1, ") + m.dateCol + QStringLiteral("=") + SqlStr(topToday()) +
           QStringLiteral(",") + m.manCol + QStringLiteral("=") + SqlStr(gSys.UserName) + tail;
  return head + QStringLiteral("=0,  ") + m.dateCol + QStringLiteral("=null,") + m.manCol + QStringLiteral("=''") + tail;
}

QString topFieldText(const RecordsetPtr& rs, const char* name) {
  return rs ? vb::CStr(rs->Value(QString::fromLatin1(name))) : QString();
}

// The operation-log row of an audit (written only when the operation log is on).
void topAuditLog(dlgInputEx& d, const QString& buttonCaption) {
  QString billCode = topFieldText(d.mAdoRs, "Code");
  QString operation = topFieldText(d.mAdoRs, "Name");
  if (d.mlngGridType == 4006) {
    billCode = topFieldText(d.mrsParent, "Code");
    operation = topFieldText(d.mrsParent, "Name") + QStringLiteral("[") + topFieldText(d.mAdoRs, "SFKName") +
                QStringLiteral("]");
  }
  mdlDoc::AddLogInfoEx(*gSys.DB, billCode, operation, d.mstrCaption + QStringLiteral(":") + buttonCaption, false);
}

// Contract payments carry the contract's totals: executing one recomputes its contract.
void topExecContract(dlgInputEx& d) {
  if (d.mstrTableName.toLower() != QLatin1String("ht_fkb") || d.mlngObjID <= 0) return;
  const mdlDoc::ContractExecUpdater& update = mdlDoc::ContractExecUpdaterFn();
  if (!update) return;
  QString why;
  if (!update(QStringLiteral("HTB"), d.mlngObjID, d.mstrTableName, d.mlngID, &why))
    LogTrappedError(kInputPagesSource, QStringLiteral("ProcExec"), QStringLiteral("UpdateHTLR"), AdoError::Failed, why);
}

// Sets (1) or clears (0) a mark on the stored record. The "already set" test uses the dialog's
// own state; the lookup only proves that the table has the column and the record is stored.
void topProcMark(dlgInputEx& d, const TopMark& m, qint32 flag, void (*after)(dlgInputEx&, const QString&)) {
  if (mdlRights::IsNotValidOperMsg(d.mlngMsgID, m.oper)) return;
  ErrorTrap(
      kInputPagesSource, m.procedure,
      [&] {
        if (!gSys.DB) return;
        DataLink& db = *gSys.DB;
        RecordsetPtr rs = db.OpenRs(QStringLiteral("Select ") + m.flagCol + QStringLiteral(" From ") + d.mstrTableName +
                                    QStringLiteral(" Where ID=") + QString::number(d.mlngID));
        if (!rs) {
          MsgBox(m.notSupported, vbExclamation);
          return;
        }
        if (rs->Eof()) {
          MsgBox(m.notSaved, vbExclamation);
          return;
        }
        qint32& state = d.*m.state;
        if (flag == 1 && state == 1) {
          MsgBox(m.already, vbExclamation);
          return;
        }
        const qint32 before = state;
        state = flag;
        if (db.Execute(topMarkSql(d, m, flag), 600)) {
          (d.*m.label)->setText(flag == 1 ? m.labelSet : m.labelUnset);
          MsgBox(flag == 1 ? m.setDone : m.resetDone, vbInformation);
        } else {
          // The record was not changed: the dialog keeps showing what is stored.
          state = before;
          MsgBox(QStringLiteral("无法完成此操作"), vbExclamation);
        }
        ResumeNext(SkipErrors{VbErr::ItemNotFound}, [&] { after(d, topButtonText(d, m.buttonKey)); });
        if (QAction* button = d.TopButton(m.buttonKey)) button->setText(state != 0 ? m.resetWord() : m.setWord());
        qint32 row = d.mGrid ? d.mGrid->Row() : 0;
        d.SaveData(row);
      },
      QStringLiteral("cOrder"));
}

// The layout designer of the grid type's entry form and default reports; the report list
// follows what it saved.
void topDesign(dlgInputEx& d) {
  if (mdlRights::IsNotValidOper(d.mlngMsgID, PermOper::Execute)) {
    MsgBox(QStringLiteral("您没有权限执行此项操作，需要获得相应的操作执行权限！"), vbExclamation);
    return;
  }
  if (!DocServices().LayoutDesigner) return;
  std::unique_ptr<ILayoutDesigner> designer = DocServices().LayoutDesigner();
  if (!designer) return;
  designer->InitEx(d.mlngGridType, d.mlngSoftID, QStringLiteral("DBTblDftRpt"));
  QDialog* dlg = designer->Dialog();
  if (QWidget* owner = frmMain::Widget(); owner && dlg->parentWidget() != owner)
    dlg->setParent(owner, dlg->windowFlags() | Qt::Dialog);
  ShowModal(dlg);
  if (designer->Ret() != 1) return;
  d.cmbFile->setEditText(d.mstrRptFileName);
  mdlControl::LoadComboListBySql(d.cmbFile, gDbSys.get(),
                                 QStringLiteral("Select * From DBTblDftRpt Where ObjID=") +
                                     QString::number(d.mlngGridType),
                                 QStringLiteral("FileName"),
                                 QStringLiteral("dlgInputExcmbFile") + QString::number(d.mlngGridType), true);
}

// The field lists an administrator keeps for the dialog's table or grid type.
struct TopFieldList {
  const char* key;
  qint32 mode;
  const char* codePrefix;
  bool byTable;  // the duplicate check is kept per table, the other lists per grid type
  QString dlgInputEx::*kept;
  bool ownedByDialog;
};

const TopFieldList kTopFieldLists[] = {
    {"setfield", 15, "fieldlist", true, &dlgInputEx::mstrFieldList, true},
    {"setcryptfield", 19, "fieldcrypt", false, &dlgInputEx::mstrFieldCrypt, true},
    {"setfieldstrict", 20, "fieldstrict", false, &dlgInputEx::mstrFieldStrict, false},
};

bool topAdminCheck() {
  if (mdlRights::AdminCheck()) return true;
  MsgBox(mdlRights::DenialText(), vbExclamation);
  return false;
}

// Each entry's text is "Key|Caption"; the list keeps "Key|" of every ticked entry.
QString topTickedKeys(const dlgInput& dlg) {
  QString list;
  for (int i = 0; i < dlg.ListCount(); ++i)
    if (dlg.ListTicked(i)) {
      const QString text = dlg.ListText(i);
      list += text.left(text.indexOf(QLatin1Char('|')) + 1);
    }
  return list;
}

void topSetFieldList(dlgInputEx& d, const TopFieldList& f) {
  if (!topAdminCheck()) return;
  std::unique_ptr<dlgInput> own;
  dlgInput* dlg = f.ownedByDialog ? (own = std::make_unique<dlgInput>(&d)).get() : dlgInput::Default();
  dlg->SetGridType(d.mlngGridType);
  // A list that cannot be read leaves the dialog empty; the user can still cancel.
  ResumeNext([&] { dlg->Init(f.mode, d.*f.kept, QString()); });
  ShowModal(dlg);
  if (dlg->mRet != 1) return;
  const QString list = topTickedKeys(*dlg);
  d.*f.kept = list;
  const QString owner = f.byTable ? d.mstrTableName : QString::number(d.mlngGridType);
  ResumeNext([&] { mdlSystem::SetParmValue(QString::fromLatin1(f.codePrefix) + owner, list); });
  dlg->Unload();
}

}  // namespace

bool dlgInputExPages::tbrTop_ButtonClick(dlgInputEx& d, const QString& key) {
  // Errors of the called procedures end the click quietly; they report their own.
  bool handled = true;
  ResumeNext([&] {
    if (key == QLatin1String("Print") || key == QLatin1String("PrintPreview")) {
      if (d.ProcSave(false)) ProcPrintPreview(d, 0, 0);
    } else if (key == QLatin1String("BatchSubmit")) {
      d.SaveAuthInfo();
    } else if (key == QLatin1String("Design")) {
      topDesign(d);
    } else if (key == QLatin1String("Audit")) {
      // The caption names the direction: the audit word audits, any other reverses.
      ProcAudit(d, topButtonText(d, key) == topAuditMark().setWord() ? 1 : 0);
    } else if (key == QLatin1String("Exec")) {
      ProcExec(d, topButtonText(d, key) == topExecMark().setWord() ? 1 : 0);
    } else {
      // "Excel" and "Set" have no action.
      handled = false;
    }
  });
  return handled;
}

void dlgInputExPages::ButtonMenuClick(dlgInputEx& d, const QString& key) {
  const QString k = key.toLower();
  ResumeNext([&] {
    if (k == QLatin1String("printset")) {
      ProcPrintPreview(d, 1, 0);
    } else if (k == QLatin1String("printdirect")) {
      ProcPrintPreview(d, 0, 1);
    } else if (k == QLatin1String("printword")) {
      ProcPrintPreview(d, 3, 0);
    } else if (k == QLatin1String("styleimp") || k == QLatin1String("styleexp")) {
      mdlGridEx::GridDispImpExp(k == QLatin1String("styleimp") ? 1 : -1, d.mGrid, d.mlngGridType, 0, d.mlngGridType);
    } else if (k == QLatin1String("setfieldpermgrade")) {
      topAdminCheck();
    } else {
      for (const TopFieldList& f : kTopFieldLists)
        if (k == QLatin1String(f.key)) topSetFieldList(d, f);
    }
  });
}

void dlgInputExPages::ProcAudit(dlgInputEx& d, qint32 flag) { topProcMark(d, topAuditMark(), flag, topAuditLog); }

void dlgInputExPages::ProcExec(dlgInputEx& d, qint32 flag) {
  topProcMark(d, topExecMark(), flag, [](dlgInputEx& dlg, const QString&) { topExecContract(dlg); });
}
