#pragma once
// The pages of the record input dialog: its child rows (the page grid with its toolbar, menus,
// pickers and bar-code box), the equipment recalculation after a save, the approval page, the
// audit and execute commands of its main toolbar, its menu commands and the printing of a
// record. One object serves one dialog; the dialog reaches it through IRecordPages and keeps
// the state the procedures share (dlgInputEx.h).
//
// Each section below lives in its own source file (named in the section's heading).
#include <QString>
#include <QVariantMap>
#include <QtGlobal>

#include "input/dlgInputExServices.h"

class ControlItems;
class FlexGrid;
class Recordset;
class dlgInputEx;

class dlgInputExPages final : public IRecordPages {
 public:
  // ---- the dialog's entry points (dlgInputExPages.cpp) -----------------------------------
  bool ButtonClick(dlgInputEx& d, const QString& toolbar, const QString& key) override;

  // ---- page rows (dlgInputExPagesRows.cpp) -------------------------------------------------
  void LoadProp(dlgInputEx& d) override;
  bool ConfirmPropIO(dlgInputEx& d) override;
  bool SaveProp(dlgInputEx& d, QString& why) override;
  void DelProp(dlgInputEx& d) override;
  // Automatic stock-taking rows and the record dialog of a new child row.
  void AutoEquipPD(dlgInputEx& d) override;
  void ProcProp(dlgInputEx& d, qint32 operType) override;
  // The rows of an opened record could not be read: a save would replace them unseen.
  bool mbPropLoadFailed = false;

  // ---- equipment recalculation after a save (dlgInputExPagesEquip.cpp) --------------------
  bool CalcProp(dlgInputEx& d, FlexGrid* grdPage, ControlItems* ctrls, QString& why) override;
  // The disposal question, asked before the record is written so that it never waits inside
  // the save's transaction.
  void AskBeforeWrite(dlgInputEx& d) override;
  qint32 mlngRemoveDisposed = -1;  // its answer for the save under way: 1 remove, 0 keep, -1 none

  // ---- page grid editing and stock checks (dlgInputExPagesEdit.cpp) -----------------------
  void PageBeforeEdit(dlgInputEx& d, int row, int col, bool& cancel) override;
  void PageStartEdit(dlgInputEx& d, int row, int col, bool& cancel) override;
  void PageValidateEdit(dlgInputEx& d, int row, int col, bool& cancel) override;
  void PageBeforeUserResize(dlgInputEx& d, int row, int col, bool& cancel) override;
  void CalcEquipAmount(dlgInputEx& d, FlexGrid* grid, int row) override;

  // ---- pickers and context menus of the dialog's grids (dlgInputExPagesPick.cpp) ----------
  void PageBeforeMouseDown(dlgInputEx& d, int button, int shift, double x, double y, bool& cancel) override;
  void PageMouseDown(dlgInputEx& d, int button, int shift, double x, double y) override;
  void AuthBeforeEdit(dlgInputEx& d, int row, int col, bool& cancel) override;
  void AuthCellButtonClick(dlgInputEx& d, int row, int col) override;
  void AuthMouseDown(dlgInputEx& d, int button, int shift, double x, double y) override;
  void GridMainBeforeMouseDown(dlgInputEx& d, int index, int button, int shift, double x, double y,
                               bool& cancel) override;
  void GridMainMouseDown(dlgInputEx& d, int index, int button, int shift, double x, double y) override;
  // Builds and shows a context menu: 0 page grid, 1 approval-step grid, 3 a panel grid.
  void ShowPopupMenu(dlgInputEx& d, qint32 kind, qint32 index);

  // ---- page toolbar, row insertion and bar-code entry (dlgInputExPagesBar.cpp) ------------
  bool tbrProp_ButtonClick(dlgInputEx& d, const QString& key);
  void InsertMtl(dlgInputEx& d, const clsMtlPtr& mtl, bool bAddRow) override;
  bool InsertRelOrderInfo(dlgInputEx& d, FlexGrid* grdSrc) override;
  RecordsetPtr GetSubRs2(dlgInputEx& d, Recordset* rsMain) override;
  void ProcSelMtl(dlgInputEx& d);
  void InsertBarCode(dlgInputEx& d) override;
  void InsertMtlByCode(dlgInputEx& d);
  void InsertSBByBarCode(dlgInputEx& d);
  void InsertSBBarCodeEx(dlgInputEx& d, const QString& barCode, double amount) override;

  // ---- main toolbar, audit, execute and menu commands (dlgInputExPagesTop.cpp) ------------
  bool tbrTop_ButtonClick(dlgInputEx& d, const QString& key);
  void ButtonMenuClick(dlgInputEx& d, const QString& key) override;
  void ProcAudit(dlgInputEx& d, qint32 flag);
  void ProcExec(dlgInputEx& d, qint32 flag);

  // ---- record print and preview (dlgInputExPagesPrint.cpp) --------------------------------
  // printType 0 preview (direct 1: print at once), 1 template design, 3 Word output.
  void ProcPrintPreview(dlgInputEx& d, qint32 printType, qint32 direct);

  // ---- approval page (dlgInputExPagesAuth.cpp) --------------------------------------------
  void LoadAuthInfo(dlgInputEx& d) override;
  void LoadAuthStep(dlgInputEx& d, FlexGrid* grid) override;
  void SaveAuthInfo(dlgInputEx& d) override;
  qint32 GetUserFlowID(const QString& userName, qint32 gridType) override;
  // True when the record may be submitted (payment rows need their parent approved).
  bool IsValidSubmitMain(dlgInputEx& d);

  // The report parameters of the last print (keys in lower case).
  QVariantMap mdicParms;
};

namespace mdlDoc {
// Gives every record input dialog its pages.
void RegisterInputPages();
}  // namespace mdlDoc
