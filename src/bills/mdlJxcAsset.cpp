// The print of selected asset and stock-material rows.
#include "bills/mdlJxcAsset.h"

#include <QDialog>
#include <QFileInfo>
#include <QString>
#include <memory>

#include "approval/dlgInputExPagesLinks.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "objects/mdlObjectInfo.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "reports/frmPreview.h"
#include "reports/mdlEquipCost.h"
#include "rights/mdlRights.h"
#include "system/MainLink.h"
#include "system/ReportLink.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"

namespace mdlJxc {

namespace {

const QString kAssetSource = QStringLiteral("mdlRpt");
const QString kApproved = QStringLiteral("办理审结");
const QString kFixedAsset = QStringLiteral("固定资产");
const QString kStockMaterial = QStringLiteral("库存物资");
const QString kDirectIssue = QStringLiteral("直接领用");
const QString kDirectIssueForm = QStringLiteral("库存物资直接领用单");

// The detail view and the table of a grid type; both empty for other types.
struct AssetForm {
  QString view, table;
};
AssetForm AssetFormOf(qint32 gridType) {
  switch (gridType) {
    case 5101:
    case 5106:
      return {QStringLiteral("v_EquipMentEx"), QStringLiteral("EquipMent")};
    case 5102:
    case 5103:
      return {QStringLiteral("v_Equip_ZCIO"), QStringLiteral("Equip_ZCIO")};
    case 5105:
      return {QStringLiteral("v_Equip_ZCCZ"), QStringLiteral("Equip_ZCCZ")};
    case 5107:
      return {QStringLiteral("v_Equip_ZCBG"), QStringLiteral("Equip_ZCBG")};
    case 6094:
      return {QStringLiteral("Equip_FS"), QStringLiteral("Equip_FS")};
    default:
      return {};
  }
}

// The selected rows in selection order and their cells by column key; a key the grid lacks
// reads as empty.
class AssetRows {
 public:
  explicit AssetRows(FlexGrid* grid) : grid_(grid) {
    for (int i = 0; i < grid->SelectedRows(); ++i) rows_.append(grid->SelectedRow(i));
  }
  const QList<int>& Rows() const { return rows_; }
  bool Has(const char* key) const { return grid_->ColIndex(QLatin1String(key)) >= 0; }
  QString Text(int row, const char* key) const {
    const int col = grid_->ColIndex(QLatin1String(key));
    return col < 0 ? QString() : grid_->TextMatrix(row, col);
  }
  void SetText(int row, const char* key, const QString& text) const {
    const int col = grid_->ColIndex(QLatin1String(key));
    if (col >= 0) grid_->SetTextMatrix(row, col, text);
  }

 private:
  FlexGrid* grid_;
  QList<int> rows_;
};

bool AssetStop(const QString& message) {
  MsgBox(message, vbExclamation);
  return false;
}

// The first pass: approval, and for asset cards the in/out state against the template. The
// asset type and in/out state of the last row stay for the second pass.
bool AssetFirstPass(const AssetRows& sel, qint32 gridType, const QString& baseName, QString& equipType, QString& ioType) {
  for (int r : sel.Rows()) {
    if (gridType != 5107 && gridType != 6094 && sel.Text(r, "AuthStatus") != kApproved)
      return AssetStop(QStringLiteral("还未通过最后审批，暂时不能打印！"));
    if (gridType != 5101) continue;
    equipType = sel.Text(r, "EquipType");
    if (!sel.Has("ZCIOType")) continue;
    ioType = sel.Text(r, "ZCIOType");
    if (baseName == kDirectIssueForm) {
      if (ioType != kDirectIssue)
        return AssetStop(
            QStringLiteral("资产明细这里只能打印库存物资直接领用单，出入库状态为【直接领用】才能打印！"));
      if (equipType == kFixedAsset)
        return AssetStop(QStringLiteral(
            "库存物资才能打印库存物资直接领用单，资产类型必须为【固定资产】，请在右上角选择固定资产减少报表！"));
    } else if (baseName.contains(kFixedAsset) && equipType == kStockMaterial) {
      return AssetStop(QStringLiteral(
          "库存物资只能选择库存物资直接领用单，资产类型必须为【固定资产】，请在右上角选择固定资产减少报表！"));
    }
  }
  return true;
}

// One compared column of the second pass: a row differs when the text remembered is not empty
// and is not its own; the row's text is remembered then (unless keep).
bool AssetSame(const AssetRows& sel, int row, const char* key, QString& remembered, const QString& message,
               bool keep = false) {
  if (!sel.Has(key)) return true;
  const QString text = sel.Text(row, key);
  if (!remembered.isEmpty() && remembered != text) return AssetStop(message);
  if (!keep) remembered = text;
  return true;
}

// The second pass: every row like the one before it. ids receives the record IDs, flowCode the
// flow code the rows share (empty when none has one).
bool AssetSecondPass(const AssetRows& sel, qint32 gridType, QString equipType, const QString& ioType, QString& ids,
                     QString& flowCode) {
  QString dept, subject, account, source;
  for (int r : sel.Rows()) {
    if (!AssetSame(sel, r, "EquipType", equipType, QStringLiteral("选定的包含库存物资和固定资产，不能混合在一起打印！")) ||
        !AssetSame(sel, r, "DepartMent", dept,
                   QStringLiteral("必须是同一个部门才能在一起打印，不同部门的不能混合在一起打印！")))
      return false;
    QString io = ioType;
    if (!AssetSame(sel, r, "ZCIOType", io,
                   QStringLiteral("选定的库存物资必须是都是直接领用或者都是入库的，不能混合在一起打印！"), true) ||
        !AssetSame(sel, r, "LBSubject", subject, QStringLiteral("选定的库存物资列报经费科目必须一致才能一起打印！")) ||
        !AssetSame(sel, r, "AccountType", account, QStringLiteral("选定的库存物资经费管理部门必须一致才能一起打印！")))
      return false;
    if (sel.Has("AccountType") && gridType == 5101 && account.isEmpty())
      return AssetStop(QStringLiteral("选定的库存物资经费管理部门不能为空，为空则不能打印！"));
    if (!AssetSame(sel, r, "EquipAddType", source, QStringLiteral("选定的库存物资资产来源必须一致才能一起打印！")))
      return false;
    const QString code = sel.Text(r, "CWCode");
    if (!flowCode.isEmpty() && flowCode != code)
      return AssetStop(QStringLiteral("同一个流水码才能一起打印，不同部门的不能混合在一起打印！流水码[") + flowCode +
                       QStringLiteral(",") + code + QStringLiteral("]"));
    flowCode = code;
    ids += QString::number(vb::CLng(vb::Val(sel.Text(r, "ID")))) + QStringLiteral(",");
  }
  ids.chop(1);
  return true;
}

RecordsetPtr AssetOpen(const QString& sql, QString& lastSql) {
  lastSql = sql;
  RecordsetPtr rs = gSys.DB->OpenRs(sql);
  if (!rs) RaiseError(AdoError::Failed, gSys.DB->LastError());
  return rs;
}

// The report window set up by print kind and shown modally over the main window; false when
// there is none or the export target was not chosen.
bool AssetShow(const QString& path, qint32 printType, qint32 directPrint, RecordsetPtr summary, RecordsetPtr detail) {
  std::unique_ptr<IReportWindow> window = mdlReport::NewReportWindow();
  if (!window) return false;
  const QString source = gSys.DB ? gSys.DB->ConnectString() : QString();
  window->Init(printType == AssetPrint::Design ? 1 : 0, path, source, summary, detail);
  if (printType == AssetPrint::Preview) window->SetDirectToPrint(directPrint);
  if (printType == AssetPrint::Excel) {
    const QString target = mdlFile::ShowSaveDialog(QString(), QStringLiteral("xls"));
    if (target.isEmpty()) return false;
    if (auto* preview = dynamic_cast<frmPreview*>(window.get())) preview->SetExportExcel(1, target);
  }
  QDialog* dlg = window->Dialog();
  if (QWidget* owner = frmMain::Widget(); owner && dlg->parentWidget() != owner)
    dlg->setParent(owner, dlg->windowFlags() | Qt::Dialog);
  ShowModal(dlg);
  return true;
}

}  // namespace

bool PrintPreviewGrid(qint32 gridType, FlexGrid* grid, qint32 msgID, const QString& rptPath, qint32 printType,
                      qint32 directPrint) {
  bool shown = false;
  QString lastSql;
  ErrorTrap(
      kAssetSource, QStringLiteral("PrintPreviewGrid"),
      [&] {
        if (mdlRights::IsNotValidOperMsg(msgID, PermOper::Print)) return;
        RecordsetPtr summary, detail;
        if (printType != AssetPrint::Design) {
          if (!grid) return;
          AssetRows sel(grid);
          // Rows that cannot show a flow code would be given a new summary at every print.
          if (!sel.Has("CWCode")) {
            AssetStop(QStringLiteral("列表中没有流水码[CWCode]列，不能汇总打印！"));
            return;
          }
          if (MsgBox(QStringLiteral("请确认是打印单挑还是打印多条，如果打印多条，可以选中多条,单页每次打印最多8条，确信打印吗？"),
                     vbOKCancel | vbQuestion) != vbOK)
            return;
          const int count = static_cast<int>(sel.Rows().size());
          if (count > 6 &&
              MsgBox(QStringLiteral("选中超过6条记录，可能导致一页无法打印，请选中不要超过6条记录,确信要打印吗?"),
                     vbOKCancel | vbQuestion) != vbOK)
            return;
          if (count > 8) {
            MsgBox(QStringLiteral("选中超过8条记录，请选中不要超过8条记录!"), vbInformation);
            return;
          }
          QString equipType, ioType, ids, flowCode;
          if (!AssetFirstPass(sel, gridType, QFileInfo(rptPath).completeBaseName(), equipType, ioType) ||
              !AssetSecondPass(sel, gridType, equipType, ioType, ids, flowCode))
            return;
          const AssetForm form = AssetFormOf(gridType);
          if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"));
          if (!form.table.isEmpty()) {
            if (flowCode.isEmpty()) {
              // The summary tells the user itself when it could not be made.
              flowCode = mdlRpt::SummarizeAssetBills(gridType, form.view, form.table, ids);
              if (flowCode.isEmpty()) return;
              for (int r : sel.Rows()) sel.SetText(r, "CWCode", flowCode);
            }
            summary = AssetOpen(QStringLiteral("Select * From Equip_LSM Where CWCode=") + SqlStr(flowCode), lastSql);
            // The views list the form tables' rows as they are; a data file without them
            // prints from the table.
            const QString source = gSys.DB->IsExistView(form.view) ? form.view : form.table;
            detail = AssetOpen(QStringLiteral("Select *") +
                                   (gridType == 6094 ? QStringLiteral(",AmountEx*1 As AmountDJ") : QString()) +
                                   QStringLiteral(" From ") + source + QStringLiteral(" Where CWCode=") +
                                   SqlStr(flowCode) + QStringLiteral(" Order By DepartMent, LBSubject"),
                               lastSql);
          }
          if (sel.Has("ObjID"))
            for (int r : sel.Rows()) mdlDoc::CalcEquipSBAmount(vb::CLng(vb::Val(sel.Text(r, "ObjID"))), gridType);
        }
        if (!QFileInfo(rptPath).isFile()) {
          AssetStop(QStringLiteral("报表文件[") + rptPath + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"));
          return;
        }
        if (!detail) detail = summary;
        shown = AssetShow(rptPath, printType, directPrint, summary, detail);
      },
      lastSql);
  return shown;
}

void InstallAssetPrint() {
  PageLinks().PrintPreviewGrid = [](qint32 gridType, FlexGrid* grid, qint32 msgID, const QString& path, qint32 type) {
    PrintPreviewGrid(gridType, grid, msgID, path, type);
  };
}

}  // namespace mdlJxc
