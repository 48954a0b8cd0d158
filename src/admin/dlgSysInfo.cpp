/*
 * Lists the records of Sys_Info in a grid and writes each edited cell straight back to the table.
 * Showing the window runs Form_Load, which turns away users without both administrator rights,
 * prepares the columns and then has LoadRows fill them. SetMsgID has to be called before that,
 * because the ID decides whether the grid can be edited. An edit passes from grdPage_BeforeEdit,
 * which keeps the old text in mstrEditOld, to grdPage_AfterEdit and StoreCell, which puts that
 * text back if the write fails. Toolbar and context menu share tbrTop_ButtonClick.
 */
#include "admin/dlgSysInfo.h"

#include <QAction>
#include <QHideEvent>
#include <QCursor>
#include <QMenu>
#include <QShowEvent>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "system/mdlShell.h"
#include "common/ErrorTrap.h"
#include "common/VbErrors.h"
#include "common/Vb.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridRows.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/CmdMenu.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "rights/mdlRights.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "system/SysToolbar.h"
#include "grid/mdlGridCsv.h"
#include "system/mdlReg.h"
#include "system/mdlWriteFault.h"

namespace {

const QString kSysInfoSource = QStringLiteral("dlgSysInfo");
const QString kSysInfoTable = QStringLiteral("Sys_Info");
constexpr qint32 kSysInfoGridType = 529;

// Items whose content is not shown.
bool SysInfoHidesContent(const QString& code) {
  // Case and surrounding blanks do not matter here. Only the display is affected: LoadRows leaves
  // the Cont cell of such a row blank.
  const QString c = vb::UCase(vb::Trim(code));
  return c == QLatin1String("RGNTYPE") || c == QLatin1String("PROJTYPE");
}

bool SysInfoKeyIs(const QString& key, const char* name) {
  return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Builds the controls only; columns and rows come with each showing, in Form_Load.
dlgSysInfo::dlgSysInfo(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgSysInfo"));
  setWindowTitle(QStringLiteral("公司(单位)资料"));
  resize(760, 480);

  elcMain = new QWidget(this);
  elcMain->setObjectName(QStringLiteral("elcMain"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(elcMain);

  tbrTop = new QToolBar(elcMain);
  tbrTop->setObjectName(QStringLiteral("tbrTop"));
  tbrTop->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  systoolbar::AddButtons(tbrTop,
                         {{"增加", "Add", nullptr}, {"修改", "Edit", nullptr}, {"删除", "Delete", nullptr},
                          {"导出", "Export", "导出到Excel"}, {"顶部", "First", nullptr}, {"向上", "Up", nullptr},
                          {"向下", "Down", nullptr}, {"底部", "Last", nullptr}, {"保存", "Save", nullptr},
                          {"打印", "PrintPreview", nullptr}, {"取消", "Cancel", nullptr}, {"设置", "Set", nullptr},
                          {"退出", "Exit", nullptr}},
                         [this](const QString& key) { tbrTop_ButtonClick(key); });

  grdPage = new FlexGrid(elcMain);
  grdPage->setObjectName(QStringLiteral("grdPage"));
  // The connection must be direct: the grid reads cancel as soon as the signal returns, and the
  // old text has to be kept before the edit begins.
  connect(grdPage, &FlexGrid::BeforeEdit, this, &dlgSysInfo::grdPage_BeforeEdit, Qt::DirectConnection);
  connect(grdPage, &FlexGrid::AfterEdit, this, &dlgSysInfo::grdPage_AfterEdit, Qt::DirectConnection);
  connect(grdPage, &FlexGrid::MouseDown, this, &dlgSysInfo::grdPage_MouseDown);

  // The numbers 1 to 3 are the ones CmdBars_Execute turns into toolbar keys, so the two lists must
  // change together.
  CmdBars = MakeCmdMenu(this,
                        {{1, QStringLiteral("增加参数")},
                         {2, QStringLiteral("删除参数")},
                         {3, QStringLiteral("导出信息")}},
                        3, [this](int id) { CmdBars_Execute(id); });

  auto* layout = new QVBoxLayout(elcMain);
  layout->addWidget(tbrTop);
  layout->addWidget(grdPage, 1);
}

dlgSysInfo::~dlgSysInfo() = default;

void dlgSysInfo::Init(qint32 lGridType) { mlngGridType = lGridType; }

// With 0 the rights tied to a message ID are not asked for: Form_Load, AddRow and DeleteRows skip
// those checks.
void dlgSysInfo::SetMsgID(qint32 lMsgID) { mlngMsgID = lMsgID; }

// Spontaneous events come from the window system, for example when a minimised window is restored.
// Loading on them would discard the user's place in the grid.
void dlgSysInfo::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) Form_Load();
}

// The position is saved only when the program hides the window and the user had been let in; a
// refused showing never restored a position. A failure to save does not stop the hiding.
void dlgSysInfo::hideEvent(QHideEvent* event) {
  if (!event->spontaneous() && !mbRefused) ResumeNext([&] { mdlReg::SaveFormPosition(this); });
  QDialog::hideEvent(event);
}

// Runs at each showing by the program, so the refusal mark of an earlier showing has to be cleared
// first.
void dlgSysInfo::Form_Load() {
  mbRefused = false;
  ResumeNext([&] { mdlSystem::InitToolBarIcons(tbrTop); });
  // Lacking either right is enough to be refused.
  if (mdlRights::IsNotValidOper(1073, 1) || mdlRights::IsNotValidOper(1249, 1)) {
    // Set before the message and the delayed close, so that hideEvent finds it and skips saving
    // the position.
    mbRefused = true;
    MsgBox(mdlRights::AdminOnlyText(), vbExclamation);
    // Closed once the showing is over; closing inside it would leave a modal loop running.
    QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
    return;
  }
  ErrorTrap(kSysInfoSource, QStringLiteral("Form_Load"), [&] {
    ResumeNext([&] { mdlReg::RestoreFormPosition(this, false); });
    // The columns must exist before LoadRows looks them up by key.
    mdlGridEx::PrepareGrid(grdPage, kSysInfoGridType, true, 0);
    // A message ID of 0 leaves the grid editable; any other ID needs the Edit right.
    const bool readOnly = mlngMsgID != 0 && mdlRights::IsNotValidOper(mlngMsgID, PermOper::Edit);
    grdPage->SetEditable(readOnly ? flexEDNone : flexEDKbdMouse);
    LoadRows();
    setWindowTitle(QStringLiteral("公司(单位)资料"));
  });
}

// Refills the whole grid from the table, at opening and on refresh. A failed query raises before
// the grid is touched, so the old rows stay.
void dlgSysInfo::LoadRows() {
  const bool ran = ErrorTrap(kSysInfoSource, QStringLiteral("LoadRows"), [&] {
    if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("No data file"), kSysInfoSource);
    // In the stored order, so that the moves of the toolbar are what the next opening shows.
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From Sys_Info Order By OrderNo, ID"));
    if (!rs) RaiseError(VbErr::AdoBadArgument, gSys.DB->LastError(), kSysInfoSource);
    grdPage->SetRedraw(false);
    // Cutting back to the fixed rows empties the grid; without it a refresh would add every record
    // a second time.
    grdPage->SetRows(grdPage->FixedRows());
    const int colId = grdPage->ColIndex(QStringLiteral("ID"));
    const int colCode = grdPage->ColIndex(QStringLiteral("Code"));
    const int colName = grdPage->ColIndex(QStringLiteral("Name"));
    const int colCont = grdPage->ColIndex(QStringLiteral("Cont"));
    const int colOrg = grdPage->ColIndex(QStringLiteral("IsOrg"));
    // A column missing from the grid's layout has a negative index and is skipped, so a layout
    // without it still loads.
    auto put = [&](int row, int col, const QString& text) {
      if (col >= 0) grdPage->SetTextMatrix(row, col, text);
    };
    for (; !rs->Eof(); rs->MoveNext()) {
      grdPage->AddItem(QString());
      const int r = grdPage->Rows() - 1;
      // Level-0 nodes: the moves of the toolbar move nodes.
      grdPage->SetIsSubtotal(r, true);
      grdPage->SetRowOutlineLevel(r, 0);
      const qint32 id = vb::CLng(vb::Nz(rs->Value(QStringLiteral("ID")), 0));
      const QString code = vb::CStr(vb::Nz(rs->Value(QStringLiteral("Code"))));
      // The running number starts at 1: with one fixed row the first record is in row 1 and gets 1
      // - 1 + 1 = 1.
      put(r, 0, QString::number(r - grdPage->FixedRows() + 1));
      put(r, colId, QString::number(id));
      put(r, colCode, code);
      put(r, colName, vb::CStr(vb::Nz(rs->Value(QStringLiteral("Name")))));
      put(r, colOrg, vb::CStr(vb::Nz(rs->Value(QStringLiteral("IsOrg")))));
      // StoreCell takes the record's ID from here first, so saving does not depend on an ID
      // column.
      grdPage->SetRowData(r, id);
      if (!SysInfoHidesContent(code)) put(r, colCont, vb::CStr(vb::Nz(rs->Value(QStringLiteral("Cont")))));
    }
    grdPage->SetRedraw(true);
  });
  // An error inside the trap skips the line that turns drawing on again, and the grid would stay
  // frozen.
  if (!ran) grdPage->SetRedraw(true);
}

void dlgSysInfo::grdPage_BeforeEdit(int row, int col, bool& cancel) {
  ResumeNext([&] {
    const QString key = grdPage->ColKey(col);
    // The ID names the record; IsOrg is never edited here.
    if (SysInfoKeyIs(key, "IsOrg") || SysInfoKeyIs(key, "ID")) {
      cancel = true;
    } else if (SysInfoKeyIs(key, "Cont")) {
      const int colCode = grdPage->ColIndex(QStringLiteral("Code"));
      // Unlike SysInfoHidesContent, this compares exactly: the content is locked only where the
      // code reads ZYLB in capitals without blanks.
      if (colCode >= 0 && grdPage->TextMatrix(row, colCode) == QLatin1String("ZYLB")) cancel = true;
    }
    // Kept only for an edit that goes ahead. grdPage_AfterEdit compares with it and StoreCell
    // restores it, so it must be the text of this very cell.
    if (!cancel) mstrEditOld = grdPage->TextMatrix(row, col);
  });
}

void dlgSysInfo::grdPage_AfterEdit(int row, int col) {
  ErrorTrap(kSysInfoSource, QStringLiteral("grdPage_AfterEdit"), [&] {
    // An unchanged cell is not written: the hidden content of RGNTYPE/PROJTYPE stays as it is
    // unless the user types a new one.
    if (grdPage->TextMatrix(row, col) != mstrEditOld) StoreCell(row, col);
  });
  // Outside the trap, so it also runs when storing the cell raised an error.
  frmMain::SetProgressOff();
}

// Returns true when the value was written or the column is not one that is stored, and false once
// the old text is back and the user has been told.
bool dlgSysInfo::StoreCell(int row, int col) {
  const QString key = grdPage->ColKey(col);
  // The key goes into the statement as a column name, without quoting, so this test also limits it
  // to three known columns.
  if (!SysInfoKeyIs(key, "Code") && !SysInfoKeyIs(key, "Name") && !SysInfoKeyIs(key, "Cont"))
    return true;
  qint32 id = vb::CLng(vb::Val(grdPage->RowData(row)));
  const int colId = grdPage->ColIndex(QStringLiteral("ID"));
  // The ID cell is the fallback when the row data holds no number; if both give 0, there is no
  // record to update and the edit is undone.
  if (id == 0 && colId >= 0) id = vb::CLng(vb::Val(grdPage->TextMatrix(row, colId)));
  QString error;
  if (!gSys.DB) {
    error = QStringLiteral("没有打开数据文件");
  } else if (id != 0) {
    // Only the edited column is written: a change to the Name cell of record 7 updates Name where
    // ID=7 and nothing else.
    const QString sql = QStringLiteral("Update Sys_Info Set ") + key + QStringLiteral("=") +
                        SqlStr(grdPage->TextMatrix(row, col)) + QStringLiteral(" Where ID=") +
                        QString::number(id);
    if (!gSys.DB->Execute(sql)) error = gSys.DB->LastError();
  } else {
    error = QStringLiteral("该行没有对应的记录");
  }
  if (error.isEmpty()) return true;
  // Puts the old text back so that the grid does not show a value the table lacks.
  grdPage->SetTextMatrix(row, col, mstrEditOld);
  MsgBox(QStringLiteral("保存失败：") + mdlSystem::LogWriteFailure(error, QStringLiteral("dlgSysInfo"), QStringLiteral("StoreCell")),
         vbExclamation);
  return false;
}

void dlgSysInfo::AddRow() {
  if (mlngMsgID != 0 && mdlRights::IsNotValidOperMsg(mlngMsgID, PermOper::Add)) return;
  if (!gSys.DB) return;
  const int lastRow = grdPage->Rows() - 1;
  // Appended after the last row, whichever row is current.
  if (lastRow >= grdPage->FixedRows()) grdPage->SetRow(lastRow);
  // In a grid with one fixed row and no records, lastRow is 0, so no row is selected and 0 is
  // passed; with five records it is 5. A result of 0 or less is treated as failure.
  const qint32 row = mdlGridEx::GridAddToDB(grdPage, flexNTLastSibling, gSys.DB.get(), kSysInfoTable,
                                            QString(), QVariant(),
                                            lastRow >= grdPage->FixedRows() ? lastRow : 0);
  if (row <= 0) {
    MsgBox(QStringLiteral("增加参数失败：") + gSys.DB->LastError(), vbExclamation);
    return;
  }
  // The new row is last; the stored order follows the grid.
  qint32 start = 0, end = 0;
  QString table = kSysInfoTable;
  // LoadRows sorts by OrderNo, so without this the new record could turn up elsewhere at the next
  // opening.
  mdlGridEx::RefreshOrderNo(grdPage, start, end, true, gSys.DB.get(), table);
  const int colCode = grdPage->ColIndex(QStringLiteral("Code"));
  // The record is stored by now, so trouble in moving the selection is ignored. Without a Code
  // column the first column that is not fixed is used.
  ResumeNext([&] {
    grdPage->Select(row, colCode >= 0 ? colCode : grdPage->FixedCols());
    grdPage->ShowCell(row, colCode >= 0 ? colCode : grdPage->FixedCols());
  });
}

// The Delete right is checked before the grid helper is given the table, and the helper does the
// rest.
void dlgSysInfo::DeleteRows() {
  if (mlngMsgID != 0 && mdlRights::IsNotValidOperMsg(mlngMsgID, PermOper::Delete)) return;
  if (!gSys.DB) return;
  mdlGridEx::GridDelFromDB(grdPage, gSys.DB.get(), kSysInfoTable);
}

void dlgSysInfo::tbrTop_ButtonClick(const QString& strKey) {
  ErrorTrap(kSysInfoSource, QStringLiteral("tbrTop_ButtonClick"), [&] {
    // Lower case lets the toolbar's Add and the menu's add reach the same branch.
    const QString key = strKey.toLower();
    if (key == QLatin1String("refresh")) {
      LoadRows();
    } else if (key == QLatin1String("add")) {
      AddRow();
    } else if (key == QLatin1String("delete")) {
      DeleteRows();
    } else if (key == QLatin1String("excel") || key == QLatin1String("export")) {
      sysdlgexport::ExportGridCsv(grdPage, windowTitle());
    } else if (key == QLatin1String("exit")) {
      close();
    } else {
      // 0 means that the key is no move, and such a key does nothing here. The other values are
      // the move codes of ProcGridMove, which also gets the table so that the new order can be
      // stored.
      qint32 move = 0;
      if (key == QLatin1String("first")) move = 4;
      else if (key == QLatin1String("up")) move = 2;
      else if (key == QLatin1String("down")) move = 3;
      else if (key == QLatin1String("last")) move = 5;
      if (move != 0 && gSys.DB) mdlGridEx::ProcGridMove(grdPage, move, true, gSys.DB.get(), kSysInfoTable);
    }
  }, strKey);
}

// Goes through the toolbar's handler, so menu commands get the same rights checks and error trap
// as the buttons.
void dlgSysInfo::CmdBars_Execute(int id) {
  switch (id) {
    case 1: tbrTop_ButtonClick(QStringLiteral("add")); break;
    case 2: tbrTop_ButtonClick(QStringLiteral("delete")); break;
    case 3: tbrTop_ButtonClick(QStringLiteral("export")); break;
    default: break;
  }
}

void dlgSysInfo::grdPage_MouseDown(int button, int /*shift*/, double /*x*/, double /*y*/) {
  // popup expects screen coordinates, so the cursor's position is used instead of the x and y of
  // the signal.
  if (button == 2) CmdBars->popup(QCursor::pos());
}
