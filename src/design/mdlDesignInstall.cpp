/*
 * Makes the design windows available to other modules without those depending on the dialog
 * classes. Two adapters each own a dialog and forward the interface calls to it;
 * InstallDesignWindows registers a factory for each, which creates a new adapter per call.
 */
#include "design/mdlDesignInstall.h"

#include <memory>

#include "design/dlgAdvSql.h"
#include "design/dlgDBStyle.h"
#include "records/mdlDocSearch.h"
#include "system/frmDocumentCmdHooks.h"

namespace mdlDesign {

namespace {

class DesignLayoutWindow : public ILayoutDesigner {
 public:
  // The pointer refers to a member, so it is valid only as long as this adapter lives and must not
  // be deleted by the caller.
  QDialog* Dialog() override { return &dlg_; }
  void InitEx(qint32 lGridType, qint32 lSoftID, const QString& strDftRptTable) override {
    dlg_.InitEx(lGridType, lSoftID, strDftRptTable);
  }
  void SetGroupType(qint32 lGridTypeDB, qint32 lCurGridType, const QString& groupName) override {
    dlg_.SetGroupType(lGridTypeDB, lCurGridType, groupName);
  }
  qint32 Ret() const override { return dlg_.mRet; }
  qint32 GetSelObj() const override { return dlg_.GetSelObj(); }

 private:
  dlgDBStyle dlg_;
};

class DesignAdvSearch : public mdlDocSearch::IAdvSearchDialog {
 public:
  QDialog* Dialog() override { return &dlg_; }
  void Init(qint32 gridType, qint32 msgId, Recordset* rs, const QString& groupTable) override {
    dlg_.Init(gridType, msgId, rs, groupTable);
  }
  qint32 Ret() const override { return dlg_.mRet; }
  QString SqlCont() const override { return dlg_.mstrSqlCont; }

 private:
  dlgAdvSql dlg_;
};

}  // namespace

// Has to run before either window is asked for.
void InstallDesignWindows() {
  DocServices().LayoutDesigner = [] { return std::make_unique<DesignLayoutWindow>(); };
  mdlDocSearch::SetAdvSearchDialogFactory([] { return std::make_unique<DesignAdvSearch>(); });
}

}  // namespace mdlDesign
