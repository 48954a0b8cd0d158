// The record window's list printed as it stands: its visible columns, widths and header rows
// go through the report window's list template (a grid print).
#include <QDialog>
#include <QFileInfo>
#include <QVariantMap>
#include <memory>

#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ModalSeam.h"
#include "records/frmDocument.h"
#include "rights/mdlRights.h"
#include "system/ReportLink.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlFile.h"

namespace {

// The shipped grid-print template, in the default report folder.
const QString kPlTemplate = QStringLiteral("列表打印.tab");

}  // namespace

void frmDocument::tbrPrintList() {
  // The print right of the window's item, as the export asks it.
  if (mlngMsgID != 0 && mdlRights::IsNotValidOperMsg(mlngMsgID, 7)) return;
  const QString path = mdlFile::JoinPath(gSet.DftPathRpt, kPlTemplate);
  if (!QFileInfo::exists(path)) {
    MsgBox(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请选择相应的报表文件！"), vbExclamation);
    return;
  }
  std::unique_ptr<IReportWindow> preview = mdlReport::NewReportWindow();
  if (!preview) return;
  // The company variables, for templates that print the company's name.
  QVariantMap parms;
  mdlReport::AddCompanyParms(parms);
  preview->Init(0, path, gSys.DB ? gSys.DB->ConnectString() : QString(), nullptr, nullptr);
  preview->SetParms(parms, cmdCaption(), grdPage);
  if (QDialog* dlg = preview->Dialog()) ShowModal(dlg);
}
