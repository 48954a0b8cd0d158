// The report window's two modes: preview (tab 0, the filled report's pages) and design (tab 1,
// the unfilled template), the switch between them with its save question, and the company
// variables the design mode offers.
#include <QPrintPreviewWidget>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ReportSheet.h"
#include "reports/frmPreview.h"
#include "system/SysGlobals.h"

void frmPreview::AdjustRptChange(qint32 lOpentype) {
  ErrorTrap(QStringLiteral("ExcelRpt"), QStringLiteral("AdjustRptChange"), [&] {
    if (lOpentype != 0 && lOpentype != 1) return;
    setWindowTitle(lOpentype == 1 ? QStringLiteral("报表设计") : QStringLiteral("报表预览"));
    picRpt->setCurrentIndex(lOpentype);
    tbPreview->setVisible(lOpentype == 0);
    if (tabRpt->currentIndex() != lOpentype) {
      mbSwitchingTab = true;
      tabRpt->setCurrentIndex(lOpentype);
      mbSwitchingTab = false;
    }
  });
}

void frmPreview::LoadPropDisp(qint32 lOpentype) {
  if (lOpentype == 1) ResumeNext([&] { InitSys_Info(); });
  ResumeNext([&] { designModeShown(lOpentype); });
}

void frmPreview::InitSys_Info() {
  mdicSysInfo.clear();
  mstrSysInfoList = QStringLiteral("无");
  if (!gSys.DB) return;
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From Sys_Info "));
  if (!rs) return;
  for (; !rs->Eof(); rs->MoveNext()) {
    const QString name = vb::CStr(rs->Value(QStringLiteral("Name")));
    mdicSysInfo.insert(QStringLiteral("l_") + vb::CStr(rs->Value(QStringLiteral("Code"))).toLower(), name);
    mstrSysInfoList += QLatin1Char('|') + name;
  }
  rs->Close();
}

void frmPreview::tabRpt_Switch(int fromTab, int toTab) {
  ErrorTrap(objectName(), QStringLiteral("tabRpt_Switch"), [&] {
    if (fromTab == toTab || mstrFileName.isEmpty()) return;
    if (fromTab == 1 && mbDesignTouched && ExcelRpt->IsModified()) {
      if (MsgBox(QStringLiteral("报表已经修改,是否保存更改?"), vbYesNo | vbQuestion) == vbYes) {
        // Saved as 保存 saves; a save that failed or was cancelled keeps the design tab and its
        // edits, which the preview's fill would otherwise replace.
        if (!designSave()) {
          AdjustRptChange(fromTab);
          return;
        }
        mbDesignTouched = false;
      } else if (mvRptBuf.isValid()) {
        ExcelRpt->RestoreSnapshot(mvRptBuf);
      }
    }
    mlngViewType = toTab;
    AdjustRptChange(toTab);
    PrintPreviewEx(false, toTab);
    LoadPropDisp(toTab);
  });
}
