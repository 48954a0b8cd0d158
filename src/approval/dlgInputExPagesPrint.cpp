// Printing a record through a report template: the checks, the report parameters and the
// recordsets handed to the report window or to the Word output.
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <algorithm>

#include "approval/dlgInputExPages.h"
#include "approval/mdlInputPagesCells.h"
#include "common/ErrorTrap.h"
#include "common/Paths.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/ModalSeam.h"
#include "input/dlgInputEx.h"
#include "system/ReportLink.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"

namespace {

constexpr qint32 kPrWord = 3;
constexpr qint32 kPrDesign = 1;

RecordsetPtr PrOpen(const QString& sql) { return gSys.DB ? gSys.DB->OpenRs(sql) : nullptr; }

bool PrHasRow(const RecordsetPtr& rs) { return rs && rs->RecordCount() > 0; }

// Adds a parameter unless the key is taken. A company variable whose code equals an owner
// field's name keeps the company's value rather than stop the print.
void PrAddParm(QVariantMap& parms, const QString& name, const QVariant& value) {
  const QString key = QStringLiteral("l_") + name.toLower();
  if (!parms.contains(key)) parms.insert(key, vb::CStr(value));
}

// Templates were named on a file system that ignores case; each part of the path below the
// report folder is matched the same way. The path as configured when nothing matches.
QString PrTemplatePath(const QString& parentPath, const QString& baseName) {
  const QString wanted = PathJoin({gSet.DftPathRpt, parentPath, baseName + QStringLiteral(".tab")});
  if (QFileInfo::exists(wanted)) return wanted;
  QString found = gSet.DftPathRpt;
  const QStringList parts = (parentPath + QLatin1Char('/') + baseName + QStringLiteral(".tab"))
                                .split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts);
  for (const QString& part : parts) {
    const QStringList entries = QDir(found).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const QString& e) { return e.compare(part, Qt::CaseInsensitive) == 0; });
    if (it == entries.end()) return wanted;
    found = PathJoin(found, *it);
  }
  return found;
}

// The template's base name: no folder, no extension.
QString PrBaseName(const QString& file) {
  return QFileInfo(QString(file).replace(QLatin1Char('\\'), QLatin1Char('/'))).completeBaseName();
}

// The approval state of the record as stored; the approval page's label when the record has
// none (not saved yet, or a table without approval columns).
QString PrAuthStatus(const dlgInputEx& d) {
  if (d.mlngID > 0 && IsPlainSqlName(d.mstrTableName)) {
    const RecordsetPtr rs = PrOpen(QStringLiteral("Select AuthStatus From ") + d.mstrTableName +
                                   QStringLiteral(" Where ID=") + QString::number(d.mlngID));
    if (PrHasRow(rs)) return vb::CStr(rs->Value(QStringLiteral("AuthStatus")));
  }
  return d.lblAuthStatus ? d.lblAuthStatus->text() : QString();
}

// The flow the record runs under: the stored one, else the one chosen in the dialog.
qint32 PrFlowID(const dlgInputEx& d) {
  if (d.mAdoRs && d.mAdoRs->HasField(QStringLiteral("FlowID"))) {
    const qint32 stored = qint32(vb::Val(d.mAdoRs->Value(QStringLiteral("FlowID"))));
    if (stored != 0) return stored;
  }
  return d.mlngFlowID;
}

struct PrRecordsets {
  RecordsetPtr main;
  RecordsetPtr detail;
};

// A record without a page: the owner (or the record, or its view row) over the record itself
// or its approval history.
PrRecordsets PrWithoutPage(const dlgInputEx& d) {
  PrRecordsets r;
  r.main = d.mrsParent ? d.mrsParent : d.mAdoRs;
  const QString id = QString::number(d.mlngID);
  if (!d.mstrTableView.isEmpty()) {
    // A record read from its own table and filed under a group carries the group's name as
    // GroupName, as its list shows it (the staff card's 部门).
    QString groupName;
    if (d.mstrTableView.compare(d.mstrTableName, Qt::CaseInsensitive) == 0 &&
        d.mstrTGField.compare(QLatin1String("GroupID"), Qt::CaseInsensitive) == 0 &&
        IsPlainSqlName(d.mstrTableGroup) && IsPlainSqlName(d.mstrTableView))
      groupName = QStringLiteral(", (Select %1.Name From %1 Where %1.ID=%2.GroupID) As GroupName")
                      .arg(d.mstrTableGroup, d.mstrTableView);
    r.main = PrOpen(QStringLiteral("Select *") + groupName + QStringLiteral(" From ") + d.mstrTableView +
                    QStringLiteral(" Where ID=") + id);
  }
  if (!r.main) r.main = d.mAdoRs;
  r.detail = d.mAdoRs;
  if (d.mlngNeedAuth == 1)
    r.detail =
        PrOpen(QStringLiteral("select * from OA_AuthStep Where (AuthResult='提交' Or AuthResult='通过' ) And   DBID=") +
               QString::number(d.mlngGridType) + QStringLiteral(" And FlowID=") + QString::number(PrFlowID(d)) +
               QStringLiteral(" and ObjID=") + id + QStringLiteral("  and  stepno<>0 order by ID"));
  return r;
}

// A record with a page: the record (joined with its equipment or contract where the template
// needs their columns) over its page rows; the owner's fields become parameters.
PrRecordsets PrWithPage(dlgInputEx& d, QVariantMap& parms) {
  PrRecordsets r;
  r.main = d.mAdoRs;
  if (d.mrsParent)
    for (int i = 0; i < d.mrsParent->FieldCount(); ++i)
      PrAddParm(parms, d.mrsParent->Fields(i)->Name(), d.mrsParent->Value(i));
  const QString id = QString::number(d.mlngID);
  if (d.mstrTableName == QStringLiteral("Equip_WX") && d.mlngGridTypeC > 6000 && d.mlngGridTypeC < 7000)
    r.main = PrOpen(QStringLiteral("Select M.Code, M.BarCode, M.Name, M.XHType, M.Factory, M.GBCode,M.OriginValue, "
                                   "M.BuildDate,M.BuyDate,M.EmpMan, M.UseDepartment, M.UseState, M.Address, M.BGMan, "
                                   "P.* From EquipMent As M Inner Join ") +
                    d.mstrTableName + QStringLiteral(" As P On M.ID=P.ObjID Where P.ID=") + id);
  if (d.mlngGridType == 4051 || d.mlngGridType == 4054)
    r.main = PrOpen(QStringLiteral("Select M.BarCode, P.* From HTB As M Inner Join ") + d.mstrTableName +
                    QStringLiteral(" As P On M.Code=P.HTCode Where P.ID=") + id);
  if (!r.main) r.main = d.mAdoRs;
  if (d.mstrTableSubView.isEmpty()) d.mstrTableSubView = d.mstrTableSub;
  r.detail = PrOpen(QStringLiteral("Select * From ") + d.mstrTableSubView + QStringLiteral(" Where ") + d.mstrRelField +
                    QStringLiteral("=") + id);
  return r;
}

}  // namespace

void dlgInputExPages::ProcPrintPreview(dlgInputEx& d, qint32 printType, qint32 direct) {
  ErrorTrap(inputpages::kInputPagesSource, QStringLiteral("ProcPrintPreview"), [&] {
    mdicParms = QVariantMap();
    if (mdlRights::IsNotValidOperMsg(d.mlngMsgID, PermOper::Print)) return;
    if ((d.mlngAuthing != 0 || d.mlngNeedAuth == 1) && PrAuthStatus(d) != QStringLiteral("办理审结")) {
      MsgBox(QStringLiteral("还未办理审结，不能打印！"), vbExclamation);
      return;
    }
    if (RecordsetPtr info = PrOpen(QStringLiteral("Select * From Sys_Info "))) {
      for (; !info->Eof(); info->MoveNext())
        PrAddParm(mdicParms, vb::CStr(info->Value(QStringLiteral("Code"))), info->Value(QStringLiteral("Cont")));
      info->Close();
    }

    const QString baseName = PrBaseName(d.mstrRptFileName);
    const QString path = PrTemplatePath(d.mstrParentPath, baseName);
    if (printType != kPrWord && !QFileInfo(path).isFile()) {
      MsgBox(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"),
             vbExclamation);
      return;
    }
    if (baseName == QStringLiteral("工程项目财务结算单") && printType == 0) {
      QString state;
      if (d.mAdoRs && d.mAdoRs->RecordCount() > 0 && d.mAdoRs->MoveFirst())
        state = vb::CStr(d.mAdoRs->Value(QStringLiteral("WGState")));
      if (state != QStringLiteral("完工")) {
        MsgBox(QStringLiteral("项目信息还有未完善的部分，具体请查看该项目属性页对应项目结算信息,"
                              "建议先做完该项目的项目审核工作再打印!"),
               vbExclamation);
        return;
      }
    }

    const bool hasPage = d.mlngGridTypeC >= 1;
    PrRecordsets rs = hasPage ? PrWithPage(d, mdicParms) : PrWithoutPage(d);
    if (!rs.detail) rs.detail = rs.main;

    RecordsetPtr costRows;
    if (d.mlngGridType == 4251) {
      ControlItem* flagE = inputpages::RequiredField(d.mCtrlItems, QStringLiteral("FlagE"));
      if (vb::Val(flagE->Value()) == 1) {
        MsgBox(QStringLiteral("已经执行付款单，不允许再打印，请跟财务确认重新打印问题！"), vbExclamation);
        return;
      }
      costRows = d.GetSubRs2(rs.main.get());
    }

    if (printType == kPrWord) {
      mdlReport::PrintWord(rs.main, hasPage ? rs.detail : nullptr);
      return;
    }
    std::unique_ptr<IReportWindow> window = mdlReport::NewReportWindow();
    if (!window) return;
    if (d.mlngGridType == 4251) window->SetDataRSSub(costRows, nullptr);
    const QString source = gSys.DB ? gSys.DB->ConnectString() : QString();
    window->Init(printType == kPrDesign ? 1 : 0, path, source, rs.main, rs.detail);
    if (printType != kPrDesign) window->SetDirectToPrint(direct);
    window->SetParms(mdicParms, QString(), nullptr);
    QDialog* dlg = window->Dialog();
    if (dlg->parentWidget() != &d) dlg->setParent(&d, dlg->windowFlags() | Qt::Dialog);
    ShowModal(dlg);
  });
}
