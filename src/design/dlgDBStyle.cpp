// The layout designer's life, toolbars, kind chooser, layout list, derived layouts, context
// menus, duplicate check, automatic layout and entry-form preview.
#include "design/dlgDBStyle.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedLayout>
#include <QTabWidget>
#include <QToolBar>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "grid/GridDispCache.h"
#include "grid/dlgGridSet.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridRows.h"
#include "input/dlgInputEx.h"
#include "platform/db/DataLink.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WaitCursor.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"
#include "system/mdlReg.h"
#include "system/mdlShell.h"
#include "platform/db/SqlQuote.h"

namespace {

// Choices for the list's Format column, separated by bars. Form_Load converts them with
// fromLatin1, so they must stay within Latin-1.
const char* const kAutoCodeFormats =
    "|yyyymmdd|yyyymmdd_|yymmdd|yyyy0000|_yyyymmdd_|yyyymm0000|yyyymm-0000|yyyymmdd-0000|yyyymmdd0000|"
    "main000|main0000|main00000|00000|000000|00000000||000000000";

// The layout columns the list shows, in the order they are filled.
const char* const kListColumns[] = {"ID",        "ParentID",  "GridType", "Name",          "tblName",
                                    "Caption",   "ParentPath", "Rows",    "Cols",          "RowHeight",
                                    "ColWidth",  "lblWidth",  "AutoCode", "DateField",     "PreCode",
                                    "Format",    "RptFileName", "SpaceColWidth", "SpaceRowHeight"};

// Form_Load reads and Form_Unload writes the selected tab under this one key.
QString DBStyleTabKey(const QWidget* w) { return w->objectName() + QStringLiteral("TabPropEx"); }

}  // namespace

dlgDBStyle::dlgDBStyle(QWidget* parent) : QDialog(parent) { BuildUi(); }

dlgDBStyle::~dlgDBStyle() = default;

// A copy of the names Init or InitEx stored; before either has run they are empty and no store
// call can use them.
mdlDesign::LayoutTables dlgDBStyle::Tables() const {
  mdlDesign::LayoutTables t;
  t.list = mstrTblList;
  t.field = mstrTblField;
  t.report = mstrDftRptTable;
  return t;
}

// Prepares the dialog for bill layouts. This or InitEx must run before the dialog is shown, since
// the list query and the settings keys are built from these fields.
void dlgDBStyle::Init(qint32 lngOrderType, qint32 lngSoftID, const QString& strDftTblRptFile) {
  ErrorTrap(objectName(), QStringLiteral("Init"), [&] {
    mlngSoftID = lngSoftID;
    mlngSelObj = lngOrderType;
    mlngPageGridType = 114;
    mstrTblList = QStringLiteral("OrderList");
    mstrTblField = QStringLiteral("OrderField");
    mstrDftRptTable = strDftTblRptFile;
  });
}

// The counterpart of Init for table layouts. The different page grid type keeps their columns,
// widths and window position apart from those of bills.
void dlgDBStyle::InitEx(qint32 lngGridType, qint32 lngSoftID, const QString& strDftTblRptFile) {
  ErrorTrap(objectName(), QStringLiteral("InitEx"), [&] {
    mlngSoftID = lngSoftID;
    mlngSelObj = lngGridType;
    mlngPageGridType = 115;
    mstrTblList = QStringLiteral("DBTblList");
    mstrTblField = QStringLiteral("DBTblField");
    mstrDftRptTable = strDftTblRptFile;
  });
}

// Must follow Init or InitEx, as both overwrite mlngSelObj. After InitEx with 20, a selection of
// 35 makes 35 current, while 0 leaves 20.
void dlgDBStyle::SetGroupType(qint32 lngGridType, qint32 lngGridTypeSel, const QString& sGName) {
  mlngGroupGridType = lngGridType;
  if (lngGridTypeSel > 0) mlngSelObj = lngGridTypeSel;
  mlngGroupMode = 1;
  mstrGroupName = sGName;
}

// ---- life ----------------------------------------------------------------------------------

void dlgDBStyle::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Later show events must not load again, which would throw away the current selection and
  // unsaved formulas.
  if (loaded_) return;
  loaded_ = true;
  mRet = 0;
  if (!Form_Load()) {
    // Closes once the modal show is running, so that the show returns at once.
    unloaded_ = true;
    // With unloaded_ already set, Form_Unload does nothing, so the defaults of a dialog that was
    // refused are not stored over the real settings.
    QMetaObject::invokeMethod(this, [this] { done(QDialog::Rejected); }, Qt::QueuedConnection);
  }
}

// Ignoring the event keeps the dialog open when the user does not want to give up formula edits.
// mRet is not touched, so the close box leaves 0, distinct from OK and "Close".
void dlgDBStyle::closeEvent(QCloseEvent* e) {
  if (!ConfirmFormulaEdits()) {
    e->ignore();
    return;
  }
  Form_Unload();
  QDialog::closeEvent(e);
}

bool dlgDBStyle::Form_Load() {
  // Steps get a trap of their own, so that a failure in one, such as the icons, does not keep the
  // following ones from running.
  auto step = [this](auto&& body) { ErrorTrap(objectName(), QStringLiteral("Form_Load"), body); };
  // The preview needs a layout with a table: none is current before the list is filled.
  step([&] { tbrToolBar->findChild<QAction*>(QStringLiteral("PrintPreview"))->setVisible(!mstrTblName.isEmpty()); });
  // Tested before the grids and the list are loaded. The false result makes showEvent close the
  // dialog.
  if (!mdlRights::AdminCheck()) {
    MsgBox(mdlRights::AdminOnlyText(), vbExclamation);
    return false;
  }
  step([&] { mdlSystem::InitToolBarIcons(tbrToolBar); });
  // The grids come first: the Format column is looked up next, and FillKindChooser puts rows into
  // the columns made here.
  step([&] { mdlGridEx::PrepareGrid(grdPage, mlngPageGridType, true, 0); });
  step([&] {
    const int c = grdPage->ColIndex(QStringLiteral("Format"));
    if (c >= 0) grdPage->SetColComboList(c, QString::fromLatin1(kAutoCodeFormats));
  });
  step([&] { mdlGridEx::PrepareGrid(grdProp, 116, true, 0); });
  // Reaches far beyond the chooser: through cmbType_Click and LoadTableList it also selects the
  // current layout and loads its raster, report files and formulas.
  step([&] { FillKindChooser(); });
  step([&] { mdlReg::RestoreFormPositionEx(this, QString::number(mlngPageGridType), false); });
  step([&] { TabPropEx->setCurrentIndex(vb::CLng(mdlReg::GetSettingValue(DBStyleTabKey(this), 0))); });
  // In group mode the group decides what is listed, so the message label takes the chooser's place
  // in their shared stack.
  if (mlngGroupMode == 1) {
    auto* stack = qobject_cast<QStackedLayout*>(cmbType->parentWidget()->layout());
    if (stack) stack->setCurrentWidget(lblMsg);
    // Set after FillKindChooser, because SelectLayoutRow writes this label too; selecting another
    // layout later replaces this request with the plain group text.
    lblMsg->setText(QStringLiteral("请为分组【") + mstrGroupName + QStringLiteral("】选择录入界面格式【") +
                    QString::number(mlngSelObj) + QStringLiteral("】"));
  }
  // Version 6 hides the third tab, 7 shows it. This follows the restored tab index, which may have
  // pointed at that tab.
  if (gSys.CfgVer < 7) TabPropEx->setTabVisible(2, false);
  // After loading a layout with a table, the preview is there to try it.
  step([&] { tbrToolBar->findChild<QAction*>(QStringLiteral("PrintPreview"))->setVisible(!mstrTblName.isEmpty()); });
  return true;
}

void dlgDBStyle::Form_Unload() {
  // The settings are stored once, and not for a dialog that was never loaded.
  if (unloaded_ || !loaded_) return;
  unloaded_ = true;
  auto step = [this](auto&& body) { ErrorTrap(objectName(), QStringLiteral("Form_Unload"), body); };
  step([&] { mdlReg::SaveFormPositionEx(this, QString::number(mlngPageGridType)); });
  step([&] { mdlGridEx::SaveGridColWidths(grdPage, mlngPageGridType); });
  step([&] { mdlReg::SaveSettingValue(DBStyleTabKey(this), TabPropEx->currentIndex()); });
}

void dlgDBStyle::Unload() {
  if (!ConfirmFormulaEdits()) return;
  Form_Unload();
  done(QDialog::Rejected);
}

// ---- kind chooser and layout list ---------------------------------------------------------

void dlgDBStyle::FillKindChooser() {
  // Clearing the box and adding its first entry change the current index; the flag makes
  // cmbType_Click ignore that.
  loadingList_ = true;
  cmbType->clear();
  // Table layouts are grouped by the modules in SoftParm, with Caption standing in for an empty
  // Name. Bill layouts use the fixed kinds below. Either way the entry's data is the SoftID used
  // to filter the list.
  if (mstrTblList != QLatin1String("OrderList")) {
    RecordsetPtr rs = gDbSys->OpenRs(gSoftID == 117 ? QStringLiteral("Select *  from SoftParm Where SoftID=7")
                                                    : QStringLiteral("Select *  from SoftParm  Order By SoftID"));
    for (; rs && !rs->Eof(); rs->MoveNext()) {
      QString name = rs->Value(QStringLiteral("Name")).toString();
      if (name.isEmpty()) name = rs->Value(QStringLiteral("Caption")).toString();
      cmbType->addItem(name, vb::CLng(vb::Val(rs->Value(QStringLiteral("SoftID")))));
    }
  } else {
    const std::pair<const char*, int> kinds[] = {
        {"所有单据", 0}, {"进货管理", 1}, {"销售管理", 2}, {"仓库管理", 3}, {"现金银行", 5}};
    for (const auto& k : kinds) cmbType->addItem(QString::fromUtf8(k.first), k.second);
  }
  loadingList_ = false;
  if (cmbType->count() == 0) return;
  RecordsetPtr sel = gDbSys->OpenRs(QStringLiteral("Select * From ") + mstrTblList + QStringLiteral(" Where ID=") +
                                    QString::number(mlngSelObj));
  // The current layout's own SoftID takes precedence over the one the caller gave, so the chooser
  // opens on the module that contains it.
  if (sel && !sel->Eof()) mlngSoftID = vb::CLng(vb::Val(sel->Value(QStringLiteral("SoftID"))));
  // Without a match the index is -1: the chooser shows no entry and no list is loaded. A bill
  // layout with SoftID 4 ends this way, as the fixed kinds are 0, 1, 2, 3 and 5.
  const int i = cmbType->findData(mlngSoftID);
  cmbType->setCurrentIndex(i);
  if (i >= 0) cmbType_Click();
}

void dlgDBStyle::cmbType_Click() {
  if (loadingList_ || cmbType->currentIndex() < 0) return;
  // Asked before the list is reloaded, because selecting a layout there replaces the formula
  // texts.
  if (!ConfirmFormulaEdits()) return;
  mlngSoftID = cmbType->currentData().toInt();
  LoadTableList(mlngSoftID);
}

void dlgDBStyle::LoadTableList(qint32 lngSoftID) {
  WaitCursor wait;
  // Emptying and refilling the grid moves its current row; the flag keeps
  // grdPage_AfterRowColChange from loading a layout for those moves.
  loadingList_ = true;
  grdPage->SetRows(grdPage->FixedRows());
  QString sql;
  // Group mode ignores the module and lists the group's base with the layouts derived from it: for
  // group type 20, rows whose GridType or ParentID is 20. The order by ID matters, since
  // ProcAddDelGridType takes the first row as the base.
  if (mlngGroupMode == 1)
    sql = QStringLiteral("Select * From ") + mstrTblList + QStringLiteral(" Where  (GridType=") +
          QString::number(mlngGroupGridType) + QStringLiteral("  Or ParentID=") + QString::number(mlngGroupGridType) +
          QStringLiteral(") Order BY ID ");
  else if (gSoftID == 117)
    sql = QStringLiteral("Select * From ") + mstrTblList + QStringLiteral(" Where SoftID=") + QString::number(lngSoftID) +
          QStringLiteral(" And ID=7001 Order BY ID ");
  else
    sql = QStringLiteral("Select * From ") + mstrTblList + QStringLiteral(" Where SoftID=") + QString::number(lngSoftID) +
          QStringLiteral(" Order BY ID ");
  const int parentCol = grdPage->ColIndex(QStringLiteral("ParentID"));
  if (parentCol >= 0) {
    grdPage->SetColHidden(parentCol, mlngGroupMode != 1);
    if (mlngGroupMode == 1) grdPage->SetOutlineCol(parentCol);
  }
  int selRow = -1;
  ErrorTrap(objectName(), QStringLiteral("LoadTableList"), [&] {
    RecordsetPtr rs = gDbSys->OpenRs(sql);
    // Raised inside the trap, so the lines after it still run and loadingList_ is reset; left set,
    // it would mute the list and the chooser for good.
    if (!rs) RaiseError(AdoError::Failed, gDbSys->LastError());
    for (; !rs->Eof(); rs->MoveNext()) {
      const int row = grdPage->Rows();
      grdPage->SetRows(row + 1);
      const qint32 id = vb::CLng(vb::Val(rs->Value(QStringLiteral("ID"))));
      // SelectLayoutRow takes the layout's ID from the row data, so a row without it could not be
      // opened.
      grdPage->SetRowData(row, id);
      for (const char* name : kListColumns) {
        const int c = grdPage->ColIndex(QLatin1String(name));
        // Columns missing in the grid or in the table are skipped, which lets one name list serve
        // both layout tables.
        if (c < 0 || !rs->HasField(QLatin1String(name))) continue;
        grdPage->SetTextMatrix(row, c, vb::CStr(rs->Value(QLatin1String(name))));
      }
      grdPage->SetIsSubtotal(row, true);
      // A row with a ParentID above 0 is indented under the base as level 1. ShowPopupMenu offers
      // removal for rows with a level above 0.
      grdPage->SetRowOutlineLevel(row, vb::Val(rs->Value(QStringLiteral("ParentID"))) > 0 ? 1 : 0);
      if (id == mlngSelObj) selRow = row;
    }
  });
  loadingList_ = false;
  // SelectLayoutRow is called explicitly because the change handler ignores a move to the same
  // row. If the current layout is not in this list, nothing is selected or loaded here.
  if (selRow >= 0) {
    grdPage->SetRow(selRow);
    grdPage->ShowCell(selRow, grdPage->Col());
    SelectLayoutRow(selRow);
  }
}

void dlgDBStyle::grdPage_AfterRowColChange(int oldRow, int, int newRow, int) {
  // A move between columns of one row keeps the layout and needs no reload.
  if (loadingList_ || newRow == oldRow) return;
  // Formulas typed for the layout being left are saved or given up knowingly; a user who
  // stays keeps the layout on the list as well.
  if (!ConfirmFormulaEdits()) {
    loadingList_ = true;
    // Done with the flag set, so that going back does not ask about the formulas a second time.
    grdPage->SetRow(oldRow);
    loadingList_ = false;
    return;
  }
  SelectLayoutRow(newRow);
}

// Makes the row's layout the current one and loads its raster, report files and formulas; a
// fixed row reloads the current layout.
void dlgDBStyle::SelectLayoutRow(int row) {
  auto step = [this](auto&& body) { ResumeNext(body); };
  // The row's layout gets two keys: mlngSelObj, its ID, finds raster, report files and formulas,
  // while mlngFieldGridType, its GridType, finds the fields it can offer. If the grid has no
  // GridType column, the ID serves for both.
  if (row >= grdPage->FixedRows() && row < grdPage->Rows()) {
    step([&] {
      mlngSelObj = grdPage->RowData(row).toInt();
      const int t = grdPage->ColIndex(QStringLiteral("tblName"));
      mstrTblName = t >= 0 ? grdPage->TextMatrix(row, t) : QString();
      const int g = grdPage->ColIndex(QStringLiteral("GridType"));
      mlngFieldGridType = g >= 0 ? vb::CLng(vb::Val(grdPage->TextMatrix(row, g))) : mlngSelObj;
      LoadFieldList(mlngFieldGridType);
    });
  }
  step([&] {
    lblMsg->setText(QStringLiteral("分组【") + mstrGroupName + QStringLiteral("】录入界面格式【") +
                    QString::number(mlngSelObj) + QStringLiteral("】"));
  });
  step([&] { LoadLayoutRaster(mlngSelObj); });
  step([&] { LoadDftRpt(mlngSelObj); });
  step([&] { LoadFuncList(mlngSelObj); });
  step([&] { tbrToolBar->findChild<QAction*>(QStringLiteral("PrintPreview"))->setVisible(!mstrTblName.isEmpty()); });
}

// ---- derived layouts ------------------------------------------------------------------------

void dlgDBStyle::ProcAddDelGridType(qint32 mode) {
  // Mode 0 derives a new layout from the base; other modes remove the selected derived ones. The
  // right is tested again here, at the moment of the change.
  if (!mdlRights::AdminCheck()) {
    MsgBox(mdlRights::AdminOnlyText(), vbExclamation);
    return;
  }
  const int first = grdPage->FixedRows();
  if (grdPage->Rows() <= first) return;
  const int idCol = grdPage->ColIndex(QStringLiteral("ID"));
  if (mode == 0) {
    // The first data row is the base, whichever row is current, so new layouts derive from it.
    const QString source = QString::number(grdPage->RowData(first).toInt());
    QString why;
    const qint32 n = mdlDesign::GenNewType(*gDbSys, mstrTblList, source, &why);
    if (n == 0) {
      // Nothing was stored: no row stands for a layout that does not exist.
      MsgBox(QStringLiteral("无法增加录入界面样式：") + why, vbExclamation);
      return;
    }
    // Builds the row without rereading the list: the base's texts are copied, then ParentID, ID
    // and GridType are replaced. With base 20 and new number 35 the row carries 20, 35 and 35.
    const int row = grdPage->GetNode(first).AddNode(flexNTLastChild).Row();
    for (int c = grdPage->FixedCols(); c < grdPage->Cols(); ++c) grdPage->SetTextMatrix(row, c, grdPage->TextMatrix(first, c));
    const auto set = [&](const char* key, const QString& v) {
      const int c = grdPage->ColIndex(QLatin1String(key));
      if (c >= 0) grdPage->SetTextMatrix(row, c, v);
    };
    set("ParentID", source);
    set("ID", QString::number(n));
    set("GridType", QString::number(n));
    // Must precede SetRow: the row change it causes reads the ID from the row data to load the new
    // layout.
    grdPage->SetRowData(row, n);
    grdPage->SetRow(row);
    grdPage->ShowCell(row, grdPage->Col());
    return;
  }
  // The base layout stays: it is neither removable as the current row nor as a selected one.
  if (grdPage->Row() <= first) return;
  QString title;
  QList<qint32> rows;
  if (!mdlGridEx::ShowDelMsg(grdPage, title, rows)) return;
  std::vector<qint32> ids;
  QList<qint32> removable;
  for (const qint32 r : rows) {
    // The selection may include the base row; it is dropped here, so the other rows can still be
    // removed.
    if (r <= first) continue;
    ids.push_back(idCol >= 0 ? vb::CLng(vb::Val(grdPage->TextMatrix(r, idCol))) : grdPage->RowData(r).toInt());
    removable << r;
  }
  // The database goes first. If it refuses, the grid keeps its rows and still matches what is
  // stored.
  const mdlDesign::StoreResult r = mdlDesign::RemoveLayouts(*gDbSys, Tables(), ids);
  if (!r.ok) {
    SayNotStored(r.error);
    return;
  }
  // Removed from the bottom up, because RemoveItem shifts the rows below. Taking row 3 before row
  // 5 would make index 5 hit the former row 6.
  std::sort(removable.begin(), removable.end(), std::greater<>());
  for (const qint32 row : removable) grdPage->RemoveItem(row);
  // Another layout is current after the removal; loading it keeps mlngSelObj from naming a deleted
  // one.
  SelectLayoutRow(grdPage->Row());
}

// ---- menus and toolbars ---------------------------------------------------------------------

void dlgDBStyle::ShowPopupMenu(qint32 kind) {
  ErrorTrap(objectName(), QStringLiteral("ShowPopupMenu"), [&] {
    // popup() returns at once, so the menu must outlive this call. It is held in mPopup and
    // replaced when the next one is opened.
    delete mPopup;
    mPopup = new QMenu(this);
    mPopup->setObjectName(QStringLiteral("Popup"));
    const auto add = [this](qint32 id, const char* caption) {
      QAction* a = mPopup->addAction(QString::fromUtf8(caption));
      a->setData(id);
      connect(a, &QAction::triggered, this, [this, id] { CmdBars_Execute(id); });
    };
    if (kind == 0) {
      add(1, "显示隐藏列");
      if (mlngGroupMode == 1) {
        add(6, "增加录入界面样式");
        const int row = grdPage->Row();
        // Removal is offered on a derived layout's row alone, not on the base or a fixed row.
        if (row > grdPage->FixedRows() && row < grdPage->Rows() && grdPage->RowOutlineLevel(row) > 0)
          add(7, "删除界面录入样式");
      }
    } else {
      add(5, "增加一行");
      add(4, "删除选定行");
      add(3, "删除选定字段");
      add(2, "自动填充");
    }
    mPopup->popup(QCursor::pos());
  });
}

void dlgDBStyle::CmdBars_Execute(qint32 id) {
  // The numbers are those ShowPopupMenu gives its entries. 3 and 4 are also passed on as the mode
  // that tells DeleteLayoutRow whether a field or a row goes.
  switch (id) {
    case 1: {
      dlgGridSet dlg(this);
      dlg.Init(grdPage, mlngPageGridType, 0, nullptr);
      ShowModal(&dlg);
      break;
    }
    case 2: AutoFillLayout(); break;
    case 3: DeleteLayoutRow(3); break;
    case 4: DeleteLayoutRow(4); break;
    case 5: ProcAdd(); break;
    case 6: ProcAddDelGridType(0); break;
    case 7: ProcAddDelGridType(1); break;
    default: break;
  }
}

void dlgDBStyle::tbrToolBar_ButtonClick(const QString& key) {
  ErrorTrap(objectName(), QStringLiteral("tbrToolBar_ButtonClick"), [&] {
    if (key == QLatin1String("PrintPreview")) {
      Preview();
    } else if (key == QLatin1String("OK")) {
      // Duplicate fields block OK, whereas "Close" lets the user leave with them. mRet is set
      // before done(), so the caller finds it when the modal show returns.
      if (HasSameEx()) return;
      if (!ConfirmFormulaEdits()) return;
      mRet = 1;
      Form_Unload();
      done(QDialog::Accepted);
    } else if (key == QLatin1String("Help")) {
      MsgBox(QStringLiteral("注意 对于分组ID( GroupID )在设计字段时注意，注意不要随便删除！"), vbOKOnly);
    } else if (key == QLatin1String("Close")) {
      if (!ConfirmFormulaEdits()) return;
      mRet = 2;
      Form_Unload();
      done(QDialog::Rejected);
    }
  });
}

// The form built from the current layout, to try out. Whatever is saved in it is taken back
// when it closes: a trial record must not land among the real ones.
void dlgDBStyle::Preview() {
  if (mstrTblName.isEmpty() || !gSys.DB || !IsPlainSqlName(mstrTblName)) return;
  // The condition matches no row; the result brings the table's columns for the form to work with.
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From ") + mstrTblName + QStringLiteral("  Where 1=-1"));
  if (!rs) return;
  // No commit follows, so leaving this function rolls back what the form saved on this connection.
  // Declared before the grid and the form, the scope ends after both are destroyed.
  TransScope trial(*gSys.DB);
  // Without a transaction a trial record would stay in the table, so no form is opened.
  if (!trial.Active()) {
    SayNotStored(gSys.DB->LastError());
    return;
  }
  // The form writes a saved row into its caller's grid: a grid of its own, not the raster.
  FlexGrid scratch;
  dlgInputEx dlg(this);
  dlg.Init(2, mlngSelObj, 1, &scratch, rs, QString(), nullptr, QString(), 0);
  ShowModal(&dlg);
}

// ---- whole-layout operations ----------------------------------------------------------------

bool dlgDBStyle::HasSameEx() {
  // An empty report means no duplicates. True tells the caller to stop, after the user has seen
  // which fields repeat.
  const QString report = mdlDesign::DuplicateReport(*gDbSys, Tables(), mlngSelObj);
  if (report.isEmpty()) return false;
  MsgBox(QStringLiteral("设计出现重复字段,请根据提示信息修改") + QStringLiteral("\r\n") + report, vbExclamation);
  return true;
}

void dlgDBStyle::AutoFillLayout() {
  if (MsgBox(QStringLiteral("自动填充功能是根据当前列设置自动填充，生成录入界面，将会删除以前的录入样式!") +
                 QStringLiteral("\r") + QStringLiteral("请慎重使用此功能，单击确定自动填充！"),
             vbOKCancel | vbQuestion) != vbOK)
    return;
  // Writes to the layout mlngSelObj using the fields of mlngFieldGridType, which differ when the
  // layout's GridType is not its ID. The raster is reloaded after success alone.
  const mdlDesign::StoreResult r = mdlDesign::AutoFillLayout(*gDbSys, Tables(), mlngSelObj, mlngFieldGridType);
  if (!r.ok) {
    SayNotStored(r.error);
    return;
  }
  LoadLayoutRaster(mlngSelObj);
}

void dlgDBStyle::SayNotStored(const QString& why) {
  MsgBox(QStringLiteral("保存失败,错误信息：") + why, vbExclamation);
}
