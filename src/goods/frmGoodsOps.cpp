// The goods item operations: the main toolbar, add, edit with the code change carried into the
// related rows, delete, audit; carrying goods data into bill lines, the default price and the
// duplicate search.
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "attach/mdlAttach.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "design/dlgAdvSql.h"
#include "exchange/mdlIO.h"
#include "goods/GoodsSql.h"
#include "goods/frmGoods.h"
#include "goods/mdlMtl.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridRows.h"
#include "grid/mdlGridSetting.h"
#include "dictionaries/dlgTypeSet.h"
#include "input/dlgInputExServices.h"
#include "objects/mdlObjectAddEdit.h"
#include "objects/mdlObjectRecode.h"
#include "objects/mdlObjectUtil.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WaitCursor.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"
#include "system/mdlNewID.h"
#include "system/mdlParm.h"
#include "system/mdlWriteFault.h"
#include "trees/mdlIndexNodes.h"

namespace {

const QString kOpsSource = QStringLiteral("frmGoods");

// True when the table has a row whose CLCode is the code (a missing table names nothing).
bool OpsCodeUsedIn(DataLink& db, const QString& table, const QString& code) {
  if (!db.IsExistTable(table)) return false;
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select ID From ") + table + QStringLiteral(" Where CLCode=") + SqlStr(code));
  if (!rs) RaiseError(AdoError::Failed, db.LastError());
  return !rs->Eof();
}

// The condition on a line table that keeps the lines of unfinished bills.
QString OpsOpenLines(DataLink& db, const QString& view, const QString& headTable) {
  RecordsetPtr probe = db.OpenRs(QStringLiteral("Select ID, FlagE From ") + view + QStringLiteral(" Where 1=0"));
  if (probe) return QStringLiteral(" And ID In ( Select ID From ") + view + QStringLiteral(" Where FlagE<>1)");
  // Without a finish mark the audit of the bill's head decides.
  return QStringLiteral(" And ObjID In ( Select ID From ") + headTable + QStringLiteral(" Where CheckFlag<>1)");
}

void OpsExec(DataLink& db, const QString& sql) {
  if (!db.Execute(sql, 600)) RaiseError(AdoError::Failed, db.LastError());
}

// What a carry asks of the database before it writes: whether there are order lines, and the
// conditions that keep the lines of finished bills as they are.
struct OpsCarryProbe {
  bool orders = false;
  QString openIo;
  QString openOrders;
};

OpsCarryProbe OpsProbeCarry(DataLink& db) {
  OpsCarryProbe p;
  p.orders = db.IsExistTable(QStringLiteral("JXC_OrderCJB"));
  p.openIo = OpsOpenLines(db, QStringLiteral("v_cjio"), QStringLiteral("JXC_IOCK"));
  if (p.orders) p.openOrders = OpsOpenLines(db, QStringLiteral("v_cjdd"), QStringLiteral("JXC_Order"));
  return p;
}

// The item's new code and descriptions into the bills of materials, the open bills' lines and
// the stock rows that name its old code; raises on the first statement that fails. Runs inside
// the caller's transaction.
void OpsCarryRows(DataLink& db, const OpsCarryProbe& p, const QString& oldCode, const clsMtl& line, bool used,
                  QString* lastSql) {
  const QString code = line.Code;
  auto run = [&](const QString& sql) {
    *lastSql = sql;
    OpsExec(db, sql);
  };
  run(goodssql::BomDescriptionSql(oldCode, code, line.name, line.XHType, line.CodeEx, line.Unit, line.BarCode));
  if (used) {
    run(goodssql::BillLineDescriptionSql(QStringLiteral("JXC_IOCKCJB"), oldCode, line.name, line.XHType, line.CodeEx,
                                         line.PinPai, line.Color));
    if (p.orders)
      run(goodssql::BillLineDescriptionSql(QStringLiteral("JXC_OrderCJB"), oldCode, line.name, line.XHType, line.CodeEx,
                                           line.PinPai, line.Color));
  }
  if (code == oldCode) return;
  // The item's own bill of materials keeps its parent.
  run(QStringLiteral("Update SC_BOM Set ParentCode=") + SqlStr(code) + QStringLiteral(" Where ParentCode=") + SqlStr(oldCode));
  if (used) {
    if (p.orders)
      run(QStringLiteral("Update JXC_OrderCJB Set CLCode=") + SqlStr(code) + QStringLiteral(" Where CLCode=") +
          SqlStr(oldCode) + p.openOrders);
    run(QStringLiteral(" Update JXC_IOCKCJB SET CLCode=") + SqlStr(code) + QStringLiteral("  Where CLCode=") +
        SqlStr(oldCode) + p.openIo);
  }
  // The stock rows move to the new code rather than being dropped. No goods item holds the new
  // code (the edit refuses one that another item has), so rows left under it belong to none.
  run(QStringLiteral("delete From  JXC_CKCJB Where CLCode=") + SqlStr(code));
  run(QStringLiteral("Update JXC_CKCJB Set CLCode=") + SqlStr(code) + QStringLiteral(" Where CLCode=") + SqlStr(oldCode));
  mdlDoc::AddLogInfoEx(db, oldCode, QStringLiteral("商品资料"), QStringLiteral("变更为 ") + code, false);
}

// The refusal of a code another goods item of the table holds; empty when the code is free.
QString OpsTakenCodeText(DataLink& db, const QString& table, const QString& code, qint64 id) {
  if (code.isEmpty()) return {};
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select ID From ") + table + QStringLiteral(" Where Code=") + SqlStr(code) +
                              QStringLiteral(" And ID<>") + QString::number(id));
  if (!rs) RaiseError(AdoError::Failed, db.LastError());
  if (rs->Eof()) return {};
  return QStringLiteral("编码") + code + QStringLiteral("已经存在，请重新输入!");
}

// Adds a step to the record dialog's after-save rules while a goods edit is open: the step
// runs inside the dialog's save transaction, after the program's own rules, and a refusal
// keeps the record unsaved with the dialog open. The rules in force before come back after.
class OpsEditStep : public IRecordAfterSave {
 public:
  using Step = std::function<bool(const AfterSaveArgs&, QString&)>;
  explicit OpsEditStep(Step step) : inner_(mdlDoc::RecordAfterSave()), step_(std::move(step)) {}
  bool ProcAfterSave(const AfterSaveArgs& a, QString& why) override {
    if (inner_ && !inner_->ProcAfterSave(a, why)) return false;
    return step_(a, why);
  }
  bool UpdateGridFunc(const AfterSaveArgs& a, qint32& objID, QString& why) override {
    return !inner_ || inner_->UpdateGridFunc(a, objID, why);
  }
  const std::shared_ptr<IRecordAfterSave>& inner() const { return inner_; }

 private:
  std::shared_ptr<IRecordAfterSave> inner_;
  Step step_;
};

struct OpsEditStepScope {
  explicit OpsEditStepScope(OpsEditStep::Step step) {
    auto added = std::make_shared<OpsEditStep>(std::move(step));
    before = added->inner();
    mdlDoc::SetRecordAfterSave(added);
  }
  ~OpsEditStepScope() { mdlDoc::SetRecordAfterSave(before); }
  OpsEditStepScope(const OpsEditStepScope&) = delete;
  OpsEditStepScope& operator=(const OpsEditStepScope&) = delete;
  std::shared_ptr<IRecordAfterSave> before;
};

}  // namespace

void frmGoods::tbrTop_ButtonClick(const QString& button) {
  const QString key = button.toLower();
  ErrorTrap(kOpsSource, QStringLiteral("tbrTop_ButtonClick"), [&] {
    if (key == QLatin1String("add") || key == QLatin1String("addsame")) {
      if (refusedMsg(2)) return;
      recordAdd(key == QLatin1String("add") ? RecordOperType::Add : RecordOperType::CopyAdd);
    } else if (key == QLatin1String("edit")) {
      ExecPopupCmd(1061);
    } else if (key == QLatin1String("delete")) {
      ProcDelMtlInfo();
    } else if (key == QLatin1String("import")) {
      // Goods and their groups from an exchange file, into the data file.
      if (refusedMsg(2) || mLibDB) return;
      mdlIO::ProcImportTable(mstrTableGroup, mstrTableName, QString());
      loadTreeTop();
      mCurGroupIndex = -1;
    } else if (key == QLatin1String("export")) {
      mdlIO::ProcExportExcel(this, grdPage);
    } else if (key == QLatin1String("top") || key == QLatin1String("up") || key == QLatin1String("down") ||
               key == QLatin1String("bottom")) {
      if (mDB) mdlGridEx::GridGotoPos(grdPage, key, mDB, mstrTableName);
    } else if (key == QLatin1String("set")) {
      if (mdlRights::IsNotValidOper(1249, 1) || mdlRights::IsNotValidOper(1073, 1)) {
        MsgBox(mdlRights::DenialText(), vbExclamation);
        return;
      }
      dlgTypeSet::ShowMaintenance(this);
    } else if (key == QLatin1String("recode")) {
      if (refusedMsg(6)) return;
      mdlDoc::ObjectReCode(grdPage, mstrTableName, mDB);
    } else if (key == QLatin1String("find")) {
      QString w = GetSqlContent();
      LoadMainRSToGrid(w);
    } else if (key == QLatin1String("advsql")) {
      ProcAdvSearch();
    } else if (key == QLatin1String("printpreview")) {
      ProcPrintMain(0, 0);
    } else if (key == QLatin1String("exit")) {
      close();
    }
  });
}

void frmGoods::tbrTop_ButtonMenuClick(const QString& key) {
  ErrorTrap(kOpsSource, QStringLiteral("tbrTop_ButtonMenuClick"), [&] {
    if (key.toLower() == QLatin1String("printset")) ProcPrintMain(1, 0);
  });
}

void frmGoods::recordAdd(qint32 mode) {
  mdlDoc::ObjectAddEditArgs a;
  a.lngOperType = mode;
  a.lParentID = qint32(mCurGroupIndex < 0 ? 0 : mCurGroupIndex);
  a.grid = grdPage;
  a.lngGridType = mlngGridType;
  a.strTable = mstrTableName;
  a.TableGroup = mstrTableGroup;
  a.lMsgID = 0;
  a.db = mDB;
  if (mdlDoc::ObjectAddEdit(a) != 1 || !hasListRow()) return;
  recountList();
  // The saved row is the current one: its tabs and pictures belong to it from now on.
  mcMtl = rowMtl(grdPage, grdPage->Row(), true);
  LoadProp(mlngCurTab, mcMtl);
}

void frmGoods::ProcEditMtl() {
  QString lastSql;
  ErrorTrap(
      kOpsSource, QStringLiteral("ProcEditMtl"),
      [&] {
        if (refusedMsg(3)) return;
        if (!hasListRow() || !mDB) return;
        const int row = grdPage->Row();
        QString oldCode = grdPage->TextMatrix(row, grdPage->ColIndex(QStringLiteral("Code")));
        const clsMtlPtr before = rowMtl(grdPage, row, true);
        const qint64 editedId = before ? before->ID : 0;
        const bool used = OpsCodeUsedIn(*mDB, QStringLiteral("JXC_IOCKCJB"), oldCode) ||
                          OpsCodeUsedIn(*mDB, QStringLiteral("JXC_OrderCJB"), oldCode);
        if (used && mdlRights::IsNotValidOper(rightsItem(), 5)) {
          MsgBox(QStringLiteral("您需要商品资料审核权限，才能执行此操作！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！"),
                 vbExclamation);
          return;
        }
        if (mCurGroupIndex == -1) mCurGroupIndex = 0;
        const OpsCarryProbe probe = OpsProbeCarry(*mDB);
        // The edited item's code is checked and carried into its related rows inside the
        // dialog's save: the item and its carry are stored together or not at all.
        OpsEditStepScope step([&](const AfterSaveArgs& s, QString& why) {
          if (s.table.compare(mstrTableName, Qt::CaseInsensitive) != 0 || s.id != editedId) return true;
          QString refusal;
          QString code;
          CaughtError err;
          const bool ran = TryRun(
              [&] {
                RecordsetPtr rs = mDB->OpenRs(QStringLiteral("Select * From ") + mstrTableName + QStringLiteral(" Where ID=") +
                                              QString::number(s.id));
                if (!rs) RaiseError(AdoError::Failed, mDB->LastError());
                if (rs->Eof()) return;
                clsMtl saved;
                if (!saved.Serial(true, rs.get())) RaiseError(AdoError::Failed, saved.SerialErrors().join(QLatin1Char(',')));
                code = saved.Code;
                refusal = OpsTakenCodeText(*mDB, mstrTableName, code, s.id);
                if (refusal.isEmpty()) OpsCarryRows(*mDB, probe, oldCode, saved, used, &lastSql);
              },
              &err);
          if (!refusal.isEmpty()) {
            why = refusal;
            return false;
          }
          if (!ran) {
            LogTrappedError(kOpsSource, QStringLiteral("ProcEditMtl"), lastSql, err.number, err.description);
            why = QStringLiteral("没有能带到物料清单、单据和库存中：") + err.description;
            return false;
          }
          // A second save from the same dialog carries from the code stored now.
          if (!code.isEmpty()) oldCode = code;
          return true;
        });
        mdlDoc::ObjectAddEditArgs a;
        a.lngOperType = RecordOperType::Edit;
        a.lParentID = qint32(mCurGroupIndex);
        a.grid = grdPage;
        a.lngGridType = mlngGridType;
        a.strTable = mstrTableName;
        a.TableGroup = mstrTableGroup;
        a.db = mDB;
        if (mdlDoc::ObjectAddEdit(a) != 1) return;
        clsMtlPtr line = rowMtl(grdPage, grdPage->Row(), true);
        mdlMtl::UpdateGridRowToMtl(grdPage, grdPage->Row(), line.get());
        mcMtl = line;
        LoadProp(mlngCurTab, mcMtl);
      },
      lastSql);
}

bool frmGoods::CarryEdit(const QString& oldCode, const clsMtl& line, bool used) {
  QString lastSql;
  return ErrorTrap(
      kOpsSource, QStringLiteral("ProcEditMtl"),
      [&] {
        if (!mDB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"));
        // Asked before the transaction: a failing probe would spoil a server transaction.
        const OpsCarryProbe probe = OpsProbeCarry(*mDB);
        // The related rows follow the item in one transaction: all of it or none.
        TransScope t(*mDB);
        t.RaiseIfNotActive(kOpsSource);
        OpsCarryRows(*mDB, probe, oldCode, line, used, &lastSql);
        t.CommitOrRaise(kOpsSource);
      },
      lastSql);
}

void frmGoods::InsertMtl(const clsMtlPtr& cMtl) { InsertMtlResult(cMtl); }

bool frmGoods::InsertMtlResult(const clsMtlPtr& cMtl) {
  bool result = false;
  ErrorTrap(kOpsSource, QStringLiteral("InsertMtl"), [&] {
    if (!cMtl || !mDB) return;
    if (refusedMsg(2)) return;
    RecordsetPtr rs = mDB->OpenRs(QStringLiteral("Select * From ") + mstrTableName + QStringLiteral(" Where Code =") +
                                  SqlStr(cMtl->Code));
    if (!rs) RaiseError(AdoError::Failed, mDB->LastError());
    if (!rs->Eof()) {
      MsgBox(QStringLiteral("编码") + cMtl->Code + QStringLiteral("已经存在，请重新输入!"));
      return;
    }
    if (QTreeWidgetItem* node = treeGroup->currentItem()) cMtl->GroupName = node->text(0);
    if (cMtl->GroupID == 0) cMtl->GroupID = qint32(qMax<qint64>(0, mCurGroupIndex));
    // Into the window's own database (the library file while one is open), in one transaction
    // with its new ID.
    {
      TransScope t(*mDB);
      t.RaiseIfNotActive(kOpsSource);
      cMtl->ID = mdlIndex::GetNewID(*mDB, mstrTableName);
      if (!rs->AddNew()) RaiseError(AdoError::Failed, mDB->LastError());
      if (!cMtl->Serial(false, rs.get())) RaiseError(AdoError::Failed, cMtl->SerialErrors().join(QLatin1Char(',')));
      if (!rs->Update()) RaiseError(AdoError::Failed, mDB->LastError());
      t.CommitOrRaise(kOpsSource);
    }
    cMtl->IsSaved = true;
    const int row = mdlGridEx::NewGridRow(grdPage, true);
    result = mdlMtl::UpdateMtlToGrid(grdPage, cMtl, row, false);
  });
  return result;
}

void frmGoods::ProcDelMtlInfo() {
  ErrorTrap(kOpsSource, QStringLiteral("ProcDelMtlInfo"), [&] {
    if (refusedMsg(4)) return;
    if (!mDB) return;
    QString title;
    QList<qint32> rows;
    if (!mdlGridEx::ShowDelMsg(grdPage, title, rows)) return;
    const int idCol = grdPage->ColIndex(QStringLiteral("ID"));
    const int codeCol = grdPage->ColIndex(QStringLiteral("Code"));
    QStringList refused;
    QString failedCode;
    QString lastSql;
    CaughtError err;
    int removedCount = 0;
    // Each goods item is deleted in its own transaction and leaves the list once it is gone,
    // so a failure part way leaves the list showing what is stored.
    TryRun(
        [&] {
          for (int i = rows.size() - 1; i >= 0; --i) {
            const int row = rows[i];
            clsMtlPtr line = rowMtl(grdPage, row, false);
            const qint64 id =
                line && line->ID > 0 ? line->ID : (idCol > 0 ? qint64(vb::Val(grdPage->TextMatrix(row, idCol))) : 0);
            const QString code = codeCol > 0 ? grdPage->TextMatrix(row, codeCol) : QString();
            // A row without an ID names no goods row.
            if (id <= 0) continue;
            failedCode = code;
            // Goods that bills still name stay.
            if (OpsCodeUsedIn(*mDB, QStringLiteral("JXC_IOCKCJB"), code) ||
                OpsCodeUsedIn(*mDB, QStringLiteral("JXC_OrderCJB"), code)) {
              refused << code;
              continue;
            }
            // The pictures' stored copies (and their bodies kept outside the rows) go with them.
            mdlDraw::AttachFileTrash pictures;
            TransScope t(*mDB);
            t.RaiseIfNotActive(kOpsSource);
            lastSql = QStringLiteral("Delete From ") + mstrTableName + QStringLiteral(" Where ID =") + QString::number(id);
            OpsExec(*mDB, lastSql);
            pictures.StageRows(*mDB, QStringLiteral("Pub_CJImg"), QStringLiteral("ObjID=") + QString::number(id));
            lastSql = QStringLiteral("Delete From Pub_CJImg Where ObjID =") + QString::number(id);
            OpsExec(*mDB, lastSql);
            t.CommitOrRaise(kOpsSource);
            pictures.Commit();
            grdPage->RemoveItem(row);
            ++removedCount;
          }
          failedCode.clear();
        },
        &err);
    mdlGridEx::NumberGridRows(grdPage);
    if (err.number != 0) {
      LogTrappedError(kOpsSource, QStringLiteral("ProcDelMtlInfo"), lastSql, err.number, err.description);
      MsgBox(QStringLiteral("删除失败，该商品及其图片均未删除：") + failedCode + QStringLiteral("\r") +
                 mdlSystem::WriteFailureReason(err.description),
             vbExclamation);
    }
    if (removedCount > 0) recountList();
    if (!refused.isEmpty())
      MsgBox(QStringLiteral("下列商品已经在单据中使用，不能删除：\r") + refused.join(QStringLiteral("，")), vbExclamation);
  });
}

void frmGoods::ProcAudit(qint32 audit) {
  ErrorTrap(kOpsSource, QStringLiteral("ProcAudit"), [&] {
    if (refusedMsg(5)) return;
    if (!mcMtl) return;
    if (audit == 1 && mcMtl->CheckFlag == 1) {
      MsgBox(QStringLiteral("已经审核不能再审核！"), vbExclamation);
      return;
    }
    if (mcMtl->ID == 0) {
      MsgBox(QStringLiteral("还未选择单据！请选择单据！或先保存当前单据！"), vbExclamation);
      return;
    }
    // The new state is tried on a copy: the shown item changes only once it is stored.
    clsMtlPtr next = mcMtl->Clone();
    next->ID = mcMtl->ID;
    if (audit == 1) {
      next->AuthDate = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
      next->AuthMan = gSys.UserName;
    } else {
      if (gParm.AuditSame == 1 && gSys.UserName != mcMtl->AuthMan) {
        MsgBox(QStringLiteral("系统设置了单据审核和反审核必须是同一个人！该单据被[") + mcMtl->AuthMan +
                   QStringLiteral("]审核，请联系[") + mcMtl->AuthMan + QStringLiteral("反审]"),
               vbInformation);
        return;
      }
      next->AuthDate.clear();
      next->AuthMan.clear();
    }
    next->CheckFlag = audit;
    if (!UpdateMtl(*next, mcMtl.get())) {
      MsgBox(QStringLiteral("无法完成此操作"), vbExclamation);
      return;
    }
    mcMtl->CheckFlag = next->CheckFlag;
    mcMtl->AuthDate = next->AuthDate;
    mcMtl->AuthMan = next->AuthMan;
    setAuditPanel(*mcMtl);
    MsgBox(audit == 1 ? QStringLiteral("单据审核成功！") : QStringLiteral("单据反审核成功！"), vbInformation);
  });
}

bool frmGoods::UpdateMtlIO(FlexGrid* grid, const QString& field) {
  if (!grid) return false;
  if (mdlRights::IsNotValidOper(rightsItem(), 6)) {
    MsgBox(QStringLiteral("需要有商品资料执行权限才能执行此操作，管理员可以在【文件】-【操作员管理】或【用户管理】可以设置权限管理！"),
           vbExclamation);
    return false;
  }
  // Bill lines live in the data file: a browsed library file has none to carry goods into.
  if (mLibDB) {
    MsgBox(QStringLiteral("当前打开的是商品库文件，没有可同步的单据！"), vbExclamation);
    return false;
  }
  const bool unit = field == QLatin1String("Unit");
  if (unit) {
    if (MsgBox(QStringLiteral("执行此同步操作将会把当前选定的商品出入库记录中的单位同步为同一种类型的单位，如果有的商品涉及多单位出库，切勿执行此操作！\r"
                              "执行此操作将可以避免汇总时候出现同一个编码出现多个汇总的情况，确定执行此操作吗?"),
               vbOKCancel + vbQuestion) != vbOK)
      return false;
    if (MsgBox(QStringLiteral("因为执行此操作将是不可逆转的操作，涉及多单位出入库记录的将被同步成一个单位！请认真考虑是否执行此操作，确认要同步点击确定执行此操作，如果还没想好请先取消！"),
               vbOKCancel + vbQuestion, QStringLiteral("再次确认是否同步单位")) != vbOK)
      return false;
  } else if (MsgBox(QStringLiteral("执行此同步操作将会把当前选定的商品出入库记录中的名称、型号规格等内容同步为当前商品的名称、型号规格！\r"
                                   "执行此操作将可以避免汇总时候出现同一个编码出现多个汇总的情况，确定执行此操作吗?"),
                    vbOKCancel + vbQuestion) != vbOK) {
    return false;
  }
  WaitCursor wait;
  DataLink* db = gSys.DB.get();
  const bool ok = ErrorTrap(kOpsSource, QStringLiteral("UpdateMtlIO"), [&] {
    if (!db) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"));
    QStringList tables;
    if (db->IsExistTable(QStringLiteral("JXC_OrderCJB"))) tables << QStringLiteral("JXC_OrderCJB");
    tables << QStringLiteral("JXC_IOCKCJB");
    TransScope t(*db);
    t.RaiseIfNotActive(kOpsSource);
    for (int i = 0; i < grid->SelectedRows(); ++i) {
      clsMtlPtr line = rowMtl(grid, grid->SelectedRow(i), true);
      if (!line || line->Code.isEmpty()) continue;
      for (const QString& table : tables)
        OpsExec(*db, unit ? goodssql::BillLineUnitSql(table, line->Code, line->Unit)
                          : goodssql::BillLineDescriptionSql(table, line->Code, line->name, line->XHType, line->CodeEx,
                                                             line->PinPai, line->Color));
    }
    t.CommitOrRaise(kOpsSource);
  });
  MsgBox(ok ? QStringLiteral("同步完成!") : QStringLiteral("同步失败!"), vbExclamation);
  return false;
}

void frmGoods::UpdateCostSalePrice() {
  ErrorTrap(kOpsSource, QStringLiteral("UpdateCostSalePrice"), [&] {
    FlexGrid* g = grdProp[1];
    if (!hasListRow() || g->Row() < g->FixedRows() || g->Row() >= g->Rows() || !mDB) return;
    if (refusedMsg(3)) return;
    if (MsgBox(QStringLiteral("确定把当前价格设置为该商品的缺省成本价和销售价吗？"), vbOKCancel + vbQuestion) != vbOK) return;
    clsMtlPtr line = rowMtl(grdPage, grdPage->Row(), true);
    const double cost = vb::Val(g->TextMatrix(g->Row(), g->ColIndex(QStringLiteral("CostPrice"))));
    const double sale = vb::Val(g->TextMatrix(g->Row(), g->ColIndex(QStringLiteral("SalePrice"))));
    OpsExec(*mDB, QStringLiteral("Update ") + mstrTableName + QStringLiteral(" Set CostPrice =") + mdlGridSetting::SqlNumber(cost) +
                      QStringLiteral(",SalePrice=") + mdlGridSetting::SqlNumber(sale) + QStringLiteral(" Where ID=") +
                      QString::number(line->ID));
    line->CostPrice = cost;
    line->SalePrice = sale;
    mdlMtl::UpdateMtlToGrid(grdPage, line, grdPage->Row(), true);
  });
}

void frmGoods::FindSameByField(const QString& field, FlexGrid* grid, const QString& view) {
  ResumeNext([&] {
    if (!IsPlainSqlName(field) || !IsPlainSqlName(view) || !mDB) return;
    mAdoRsPage.reset();
    mdlMtl::LoadMtlRsToGrid(grid, mDB, goodssql::SameValueSql(view, field));
  });
}
