#pragma once
// What the record input dialog asks of the subsystems built around it: its child-row and
// approval pages, the approval list, and the rules that run after a record is saved. Each
// default does nothing and lets the save go on; the subsystems install their own through the
// registration calls below.
//
// The writing members run inside the save's transaction: answering false (with a reason in
// `why`) rolls the whole record back and the dialog says why.
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "grid/clsMtl.h"
#include "platform/db/Recordset.h"

class ControlItems;
class FlexGrid;
class dlgInputEx;

class IRecordPages {
 public:
  virtual ~IRecordPages() = default;
  // Child rows of the record into the page grid.
  virtual void LoadProp(dlgInputEx&) {}
  // Writes the page rows of the saved record.
  virtual bool SaveProp(dlgInputEx&, QString& why) {
    Q_UNUSED(why);
    return true;
  }
  virtual void DelProp(dlgInputEx&) {}
  virtual void AutoEquipPD(dlgInputEx&) {}
  // Confirms equipment rows going out or coming back; false stops the save.
  virtual bool ConfirmPropIO(dlgInputEx&) { return true; }
  // Questions the later steps of a save depend on, asked once the checks passed and before the
  // record is written, so that no question waits inside the save's transaction.
  virtual void AskBeforeWrite(dlgInputEx&) {}
  // Recomputes the equipment rows the page rows refer to.
  virtual bool CalcProp(dlgInputEx&, FlexGrid* grdPage, ControlItems* ctrls, QString& why) {
    Q_UNUSED(grdPage);
    Q_UNUSED(ctrls);
    Q_UNUSED(why);
    return true;
  }
  virtual void LoadAuthInfo(dlgInputEx&) {}
  virtual void LoadAuthStep(dlgInputEx&, FlexGrid* grid) { Q_UNUSED(grid); }
  virtual void InsertMtl(dlgInputEx&, const clsMtlPtr& mtl, bool bAddRow) {
    Q_UNUSED(mtl);
    Q_UNUSED(bAddRow);
  }
  virtual RecordsetPtr GetSubRs2(dlgInputEx&, Recordset* rsMain) {
    Q_UNUSED(rsMain);
    return nullptr;
  }
  virtual bool InsertRelOrderInfo(dlgInputEx&, FlexGrid* grdSrc) {
    Q_UNUSED(grdSrc);
    return false;
  }
  virtual void InsertSBBarCodeEx(dlgInputEx&, const QString& barCode, double amount) {
    Q_UNUSED(barCode);
    Q_UNUSED(amount);
  }
  // The first approval flow the user may start for the document type; 0 when none.
  virtual qint32 GetUserFlowID(const QString& userName, qint32 gridType) {
    Q_UNUSED(userName);
    Q_UNUSED(gridType);
    return 0;
  }
  // Creates or updates the approval-list row (HT_Auth) of a saved record; the default writes it.
  virtual bool AddEditAuthList(qint32 gridType, const QString& caption, const QString& table,
                               Recordset* rs, QString& why);
  // A toolbar button of the dialog other than OK and Cancel (print, audit, page buttons ...);
  // true when handled.
  virtual bool ButtonClick(dlgInputEx&, const QString& toolbar, const QString& key) {
    Q_UNUSED(toolbar);
    Q_UNUSED(key);
    return false;
  }
  // An entry of a button menu of the main toolbar (print and design menus), by its key.
  virtual void ButtonMenuClick(dlgInputEx&, const QString& /*key*/) {}

  // Events of the page grid (grdPage), the approval-step grid (grdAuth) and the panel's grid
  // fields (GridMain). Mouse positions are in twips from the grid's top-left corner.
  virtual void PageBeforeEdit(dlgInputEx&, int /*row*/, int /*col*/, bool& /*cancel*/) {}
  virtual void PageStartEdit(dlgInputEx&, int /*row*/, int /*col*/, bool& /*cancel*/) {}
  virtual void PageValidateEdit(dlgInputEx&, int /*row*/, int /*col*/, bool& /*cancel*/) {}
  virtual void PageBeforeUserResize(dlgInputEx&, int /*row*/, int /*col*/, bool& /*cancel*/) {}
  virtual void PageBeforeMouseDown(dlgInputEx&, int /*button*/, int /*shift*/, double /*x*/, double /*y*/,
                                   bool& /*cancel*/) {}
  virtual void PageMouseDown(dlgInputEx&, int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}
  virtual void AuthBeforeEdit(dlgInputEx&, int /*row*/, int /*col*/, bool& /*cancel*/) {}
  virtual void AuthCellButtonClick(dlgInputEx&, int /*row*/, int /*col*/) {}
  virtual void AuthMouseDown(dlgInputEx&, int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}
  virtual void GridMainBeforeMouseDown(dlgInputEx&, int /*index*/, int /*button*/, int /*shift*/, double /*x*/,
                                       double /*y*/, bool& /*cancel*/) {}
  virtual void GridMainMouseDown(dlgInputEx&, int /*index*/, int /*button*/, int /*shift*/, double /*x*/,
                                 double /*y*/) {}
  // Enter in the bar-code box.
  virtual void InsertBarCode(dlgInputEx&) {}
  // The decision button of the approval page.
  virtual void SaveAuthInfo(dlgInputEx&) {}
  // Recomputes one asset-movement row of a page grid.
  virtual void CalcEquipAmount(dlgInputEx&, FlexGrid* /*grid*/, int /*row*/) {}
  // A record dialog of the page's child table (operation 2: a new row).
  virtual void ProcProp(dlgInputEx&, qint32 /*operType*/) {}
};

// The rules that run after a record is written, inside the save's transaction.
struct AfterSaveArgs {
  ControlItems* ctrls = nullptr;
  QString table;
  qint32 objID = 0;
  qint32 id = 0;
  qint32 gridType = 0;
  QString tableGroup;
  FlexGrid* page = nullptr;
};

class IRecordAfterSave {
 public:
  virtual ~IRecordAfterSave() = default;
  // The after-save rules of the table.
  virtual bool ProcAfterSave(const AfterSaveArgs& a, QString& why) = 0;
  // The after-save formulas of the grid type on the saved row; objID may be filled in. False,
  // with the message in why, when a formula was refused: the caller shows it once no
  // transaction of its own is open.
  virtual bool UpdateGridFunc(const AfterSaveArgs& a, qint32& objID, QString& why) = 0;
};

namespace mdlDoc {
// Each dialog gets its own pages object from the factory; none installed: pages do nothing.
void SetRecordPagesFactory(std::function<std::unique_ptr<IRecordPages>()> factory);
std::unique_ptr<IRecordPages> NewRecordPages();
// One after-save service for the whole program; nullptr removes it.
void SetRecordAfterSave(std::shared_ptr<IRecordAfterSave> service);
std::shared_ptr<IRecordAfterSave> RecordAfterSave();
// The writer of a saved record's approval-list row behind IRecordPages::AddEditAuthList
// (mdlDoc::AddEditAuthList of the approval module, which installs it at start-up). Without one
// no row is written and the save goes on.
using AuthListWriter = std::function<bool(qint32 gridType, const QString& caption, const QString& table,
                                          Recordset* rs, QString* why)>;
void SetAuthListWriter(AuthListWriter writer);
}  // namespace mdlDoc
