/*
 * Runs a window that lists groups beside the items of the chosen group and turns toolbar and menu
 * commands into changes of two database tables. Init reads the table names and grid types, and
 * Load, started by the first show, checks the view right, prepares the grids and fills the groups.
 * Choosing a group stores its ID in mlngCurTypeID, loads the matching items and decides which
 * group new items join. mlngShowType picks between grid and tree handling of the groups. Context
 * menu commands go back through the toolbar handlers, so rights are checked in one place, and
 * closing saves the layout once.
 */
#include "dictionaries/dlgTypeSetEx.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "common/mdlString.h"
#include "system/mdlShell.h"
#include "fields/ControlItem.h"
#include "fields/mdlFormUtil.h"
#include "grid/dlgGridSet.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridRows.h"
#include "grid/mdlGridTree.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/CmdMenu.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"
#include "rights/mdlRights.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "grid/mdlGridCsv.h"
#include "system/mdlFile.h"
#include "system/mdlReg.h"

namespace {

// Load tests the view right against this number and then stores it in mlngMsgID, which the later
// add, edit, delete and print checks use.
constexpr qint32 kTseMsgID = 1246;
// Node relation of a row added below the current one.
constexpr qint32 kTseNextSibling = 6;

QWidget* TseOwner(QWidget* fallback) { return frmMain::Widget() ? frmMain::Widget() : fallback; }

}  // namespace

dlgTypeSetEx::dlgTypeSetEx(QWidget* parent) : QDialog(parent) { BuildControls(); }

dlgTypeSetEx::~dlgTypeSetEx() = default;

// Call this before the first show, because Load takes the table names, grid types and title from
// the fields set here. An error raised on the way skips the remaining assignments, and db_ is set
// near the end, so the Db() tests elsewhere keep a half-read window from touching tables.
void dlgTypeSetEx::Init(qint32 lTypeID, std::shared_ptr<DataLink> db, const QVariant& lShowType) {
  ErrorTrap(Source(), QStringLiteral("Init"), [&] {
    if (!gDbSys) RaiseError(VbErr::ObjectNotSet, QStringLiteral("gDbSys"));
    RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select * From TypeList Where ID= ") + QString::number(lTypeID));
    if (!rs) RaiseError(VbErr::AdoBadArgument, gDbSys->LastError());
    if (rs->Eof()) return;
    const auto text = [&](const char* f) { return vb::CStr(rs->Value(QString::fromLatin1(f))); };
    const auto number = [&](const char* f) { return vb::CLng(vb::Val(text(f))); };
    mstrCode = text("Code");
    mstrName = text("Name");
    mstrTableName = text("TableName");
    mstrTableGroup = text("TableGroup");
    mlngGridType = number("GridType");
    mlngGridTypeG = number("GridTypeG");
    mlngGridTypeCmb = number("GridTypeCmb");
    // Table names come from the configuration; only plain names are joined into statements.
    for (QString* table : {&mstrTableName, &mstrTableGroup})
      if (!table->isEmpty() && !IsPlainSqlName(*table)) {
        mdlFile::WriteErrorLog(this, QStringLiteral("Init"), *table, QStringLiteral("表名无效"));
        // An empty name is the mark the loaders test before building a statement. Clearing the
        // name therefore leaves that part of the window empty instead of stopping Init.
        table->clear();
      }
    mlngShowType = vb::CLng(lShowType);
    db_ = db ? std::move(db) : gSys.DB;
    // Needs mlngGridTypeCmb from above. The pick list built here is handed to the item columns
    // later, in Load.
    BuildPickDict();
  });
}

void dlgTypeSetEx::SetMsgID(qint32 lMsgID) { mlngMsgID = lMsgID; }

void dlgTypeSetEx::SetParm(qint32 lShowType) { mlngShowType = lShowType; }

// The answer starts as refused, so an error inside the rights check leaves the cells closed to
// editing.
bool dlgTypeSetEx::mayEditCells() const {
  bool refused = true;
  ResumeNext([&] { refused = mdlRights::IsNotValidOper(mlngMsgID, PermOper::Edit); });
  return !refused;
}

QString dlgTypeSetEx::SalaryNote() {
  return QStringLiteral("注意:ID,EmpID,CurMonQJDays,CQDays,EmpCode,EmpName,Sum,SJ,YFGZ等字段不能删除") +
         QLatin1Char('\r') + QStringLiteral("首次做工资帐套可以在下方点击右键利用自动填充数据功能！");
}

// The first show triggers the load, and loaded_ keeps later hide and show cycles from loading
// again. A refused window is still shown first, so that the queued reject() ends a dialog that is
// really open.
void dlgTypeSetEx::setVisible(bool visible) {
  if (visible && !loaded_ && !Load()) {
    QDialog::setVisible(visible);
    // Refused: close once the window is up (its event loop runs the close).
    QTimer::singleShot(0, this, [this] { reject(); });
    return;
  }
  QDialog::setVisible(visible);
}

// Runs once; a further call only repeats the first result. Most steps sit in their own ResumeNext,
// so a failure in one, such as restoring the position, does not keep the rest of the window from
// loading.
bool dlgTypeSetEx::Load() {
  if (loaded_) return !refused_;
  loaded_ = true;
  mlngMsgID = kTseMsgID;
  if (mdlRights::IsNotValidOperMsg(kTseMsgID, PermOper::View)) {
    refused_ = true;
    return false;
  }
  // Show type 0 gives page 0, any other value page 1, and the item toolbar follows the same index.
  // The page is chosen only here, so SetParm has to be called before the window loads.
  const bool tree = mlngShowType != 0;
  mlngPageIndex = tree ? 1 : 0;
  ResumeNext([&] {
    for (QToolBar* bar : {tbrGroup, tbrTop[0], tbrTop[1]}) mdlSystem::InitToolBarIcons(bar);
  });
  // Both pages are prepared, not just the active one, because AssignItemColumnLists walks both and
  // finds its columns by key.
  for (FlexGrid* grid : grdPage) ResumeNext([&] { mdlGridEx::PrepareGrid(grid, mlngGridType, true, 0); });
  ArrangePanes();
  if (tree) {
    ResumeNext([&] { LoadGroupTree(); });
  } else {
    ResumeNext([&] { LoadGroupGrid(); });
  }
  ResumeNext([&] { AssignItemColumnLists(); });
  ResumeNext([&] { mdlGridEx::InitGridComboList(grdLeft, mlngGridTypeG, false); });
  // The note's carriage return is its line break.
  lblMsg->setText((mstrCode.toUpper() == QLatin1String("ZTSZ") ? SalaryNote()
                                                               : QStringLiteral("注意:ID,Code,Name等系统字段不要删除！"))
                      .replace(QLatin1Char('\r'), QLatin1Char('\n')));
  setWindowTitle(mstrName);
  // The grid type in the suffix gives each kind of list its own remembered position. Unload builds
  // the same text, so the two must change together.
  const QString suffix = objectName() + QString::number(mlngGridType);
  ResumeNext([&] { mdlReg::RestoreFormPositionEx(this, suffix, false); });
  // The remembered pane sizes: the tree's width, or the item pane's height under the groups.
  qint32 state = 1;
  ResumeNext([&] {
    if (tree) elcBottom->setVisible(false);
    const PaneSize pane = paneSize();
    mdlControl::RegLoadSaveElasticPos(pane.key, elcMain, pane.kind, pane.index, state);
  });
  return true;
}

// Load and Unload both take their key from here, so a size is read back from where it was saved.
// With grid type 8003 the key ends in "elcMain8003W0" in tree mode and "elcMain8003H1" in grid
// mode; separate keys keep a width from being restored as a height.
dlgTypeSetEx::PaneSize dlgTypeSetEx::paneSize() const {
  const QString key = objectName() + QStringLiteral("elcMain") + QString::number(mlngGridType);
  if (mlngShowType != 0) return {key + QStringLiteral("W0"), mdlControl::kElasticColWidth, 0};
  return {key + QStringLiteral("H1"), mdlControl::kElasticRowHeight, 1};
}

void dlgTypeSetEx::LoadGroupTree() {
  // The buttons are matched to what tbrGroup_ButtonClick handles in tree mode: adding a child and
  // renaming have branches there, moving and exporting do not.
  for (QAction* a : tbrGroup->actions()) {
    const QString key = a->objectName();
    if (key == QLatin1String("GroupAddChild") || key == QLatin1String("Edit")) a->setVisible(true);
    if (key == QLatin1String("Top") || key == QLatin1String("Up") || key == QLatin1String("Down") ||
        key == QLatin1String("Bottom") || key == QLatin1String("Export"))
      a->setVisible(false);
  }
  // LoadIndex is given no table name in its arguments, so the tree carries the group table in its
  // Tag, which has to be set before the load.
  treeGroup->setProperty("Tag", mstrTableGroup);
  if (!Db() || mstrTableGroup.isEmpty()) return;
  mdlIndex::LoadIndex(treeGroup, *Db(), nullptr, 0);
  mdlIndex::ExpandNode(treeGroup);
}

void dlgTypeSetEx::LoadGroupGrid() {
  ResumeNext([&] { mdlGridEx::PrepareGrid(grdLeft, mlngGridTypeG, true, 0); });
  if (!Db() || mstrTableGroup.isEmpty()) return;
  mdlGridEx::LoadGridBySQL(grdLeft, Db(),
                           QStringLiteral("Select * From  ") + mstrTableGroup + QStringLiteral(" Order By OrderNo"));
  // The first group is chosen at once, so its items show.
  if (grdLeft->Rows() > grdLeft->FixedRows()) {
    // If loading already left a data row current, selecting it again would be no change of row, so
    // the handler is called directly. Otherwise Select makes the change.
    if (grdLeft->Row() >= grdLeft->FixedRows())
      grdLeft_AfterRowColChange(grdLeft->Row());
    else
      grdLeft->Select(grdLeft->FixedRows(), qMax(mdlGridEx::FirstVisibleCol(grdLeft), grdLeft->FixedCols()));
  }
}

// Any index other than 1 falls back to page 0, so the array is never read out of bounds.
FlexGrid* dlgTypeSetEx::ActivePage() const { return grdPage[mlngPageIndex == 1 ? 1 : 0]; }

QToolBar* dlgTypeSetEx::ActiveToolbar() const { return tbrTop[mlngPageIndex == 1 ? 1 : 0]; }

// ---- choosing a group ------------------------------------------------------------------------

void dlgTypeSetEx::grdLeft_AfterRowColChange(int newRow) {
  // Heading rows and positions outside the grid, as in an empty list, are ignored and the previous
  // group stays current.
  if (newRow < grdLeft->FixedRows() || newRow >= grdLeft->Rows()) return;
  ErrorTrap(Source(), QStringLiteral("grdLeft_AfterRowColChange"), [&] {
    const int colId = grdLeft->ColIndex(QStringLiteral("ID"));
    if (colId < 0) return;
    // Stored before the table test, so the current group is known even when no items can be
    // loaded.
    mlngCurTypeID = vb::CLng(vb::Val(grdLeft->TextMatrix(newRow, colId)));
    if (!Db() || mstrTableName.isEmpty()) return;
    FlexGrid* grid = grdPage[0];
    // CodeName is computed for display: Code "CQDays" and Name "天数" show as "CQDays_天数". The pick
    // list uses the same form, and grdPage_ValidateEdit splits a picked text at the first "_".
    mdlGridEx::LoadGridBySQL(grid, Db(),
                             QStringLiteral("Select Code+'_' +Name As CodeName, * From ") + mstrTableName +
                                 QStringLiteral(" Where ObjID=") + QString::number(mlngCurTypeID) +
                                 QStringLiteral(" Order By OrderNo"));
    const int colName = grid->ColIndex(QStringLiteral("Name"));
    if (colName < 0) return;
    // A carriage return in Name means a heading of several lines, so the row is made taller. The
    // same height is set after a pick in grdPage_ValidateEdit.
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
      if (grid->TextMatrix(r, colName).contains(QLatin1Char('\r'))) grid->SetRowHeight(r, 600);
  });
}

void dlgTypeSetEx::grdLeft_AfterCollapse(int row, int state) {
  if (state != flexOutlineExpanded || !Db()) return;
  // Each return in this block leaves only the block, so the refresh of the expanded rows below
  // still runs. A first child with row data -1 is what triggers loading the children.
  ResumeNext([&] {
    FlexNode node = grdLeft->GetNode(row);
    if (node.IsNull() || node.Children() == 0) return;
    FlexNode first = node.GetNode(flexNTFirstChild);
    if (!first.IsNull() && first.Data().toInt() == -1)
      mdlGridEx::LoadGridChild(grdLeft, Db(), QStringLiteral("RS_Employee"), node, QStringLiteral("GroupID"), QString());
  });
  ResumeNext([&] {
    // Rows() is read again on each pass, because loading under an expanded node can lengthen the
    // grid.
    for (int r = grdLeft->FixedRows(); r < grdLeft->Rows(); ++r) {
      FlexNode node = grdLeft->GetNode(r);
      if (!node.IsNull() && node.Expanded()) mdlGridEx::LoadGridIndex(grdLeft, Db(), mstrTableGroup, node);
    }
  });
}

void dlgTypeSetEx::treeGroup_NodeClick(QTreeWidgetItem* node) {
  if (!node) return;
  const qint32 id = qint32(mdlIndex::NodeID(node));
  // Clicking the current group again does not reload its items.
  if (id == mlngCurTypeID) return;
  mlngCurTypeID = id;
  LoadGridInfo(mlngCurTypeID);
}

void dlgTypeSetEx::treeGroup_Expand(QTreeWidgetItem* node) {
  if (!Db() || !node) return;
  // Fills the tree one level at a time: the opened node is passed as the parent, where the first
  // load passes nullptr for the top level.
  ErrorTrap(Source(), QStringLiteral("LoadIndex"), [&] { mdlIndex::LoadIndex(treeGroup, *Db(), node, 0); });
}

// Does not change mlngCurTypeID. A caller that shows another group must set it as well, or new
// items would join the old one.
void dlgTypeSetEx::LoadGridInfo(qint32 lID) {
  ErrorTrap(Source(), QStringLiteral("LoadGridInfo"), [&] {
    if (!Db() || mstrTableName.isEmpty()) return;
    mdlGridEx::LoadGridBySQL(ActivePage(), Db(),
                             QStringLiteral("Select * From ") + mstrTableName + QStringLiteral(" Where ObjID=") +
                                 QString::number(lID));
  });
}

// ---- item commands -------------------------------------------------------------------------------

void dlgTypeSetEx::tbrTop_ButtonClick(const QString& key) {
  // Keys are compared here with their exact case, unlike in tbrGroup_ButtonClick, so callers must
  // pass "Add" and not "add".
  FlexGrid* grid = ActivePage();
  if (key == QLatin1String("Add")) {
    if (mdlRights::IsNotValidOperMsg(mlngMsgID, PermOper::Add)) return;
    // Stays 0 if the add fails with an error, and the State cell is then left alone.
    qint32 row = 0;
    ResumeNext([&] {
      row = mdlGridEx::GridAddToDB(grid, kTseNextSibling, Db(), mstrTableName, QStringLiteral("ObjID"), mlngCurTypeID);
    });
    const int colState = grid->ColIndex(QStringLiteral("State"));
    // State 0 is the "可供" entry of the column's list. ItemDeleteCheck stops only on values above
    // 0, so a row just added can be deleted again.
    if (row > 0 && colState > 0) grid->SetTextMatrix(row, colState, QStringLiteral("0"));
  } else if (key == QLatin1String("AddSame")) {
    // Adding a copy is adding: it asks the same right.
    if (mdlRights::IsNotValidOperMsg(mlngMsgID, PermOper::Add)) return;
    ResumeNext([&] { ItemAddSame(grid); });
  } else if (key == QLatin1String("Delete")) {
    if (mdlRights::IsNotValidOperMsg(mlngMsgID, PermOper::Delete)) return;
    if (!ItemDeleteCheck(grid)) return;
    ResumeNext([&] { mdlGridEx::GridDelFromDB(grid, Db(), mstrTableName, false, false, 0); });
  } else if (const qint32 mode = mdlGridEx::GridMoveTypeOfKey(key, Qt::CaseSensitive); mode != 0) {
    if (mdlRights::IsNotValidOperMsg(mlngMsgID, PermOper::Edit)) return;
    ResumeNext([&] { mdlGridEx::ProcGridMove(grid, mode, true, Db(), mstrTableName); });
  } else if (key == QLatin1String("Export") || key == QLatin1String("Excel")) {
    if (mdlRights::IsNotValidOperMsg(mlngMsgID, PermOper::Print)) return;
    ResumeNext([&] { sysdlgexport::ExportGridCsv(grid, windowTitle()); });
  } else if (key == QLatin1String("Exit")) {
    close();
  }
}

void dlgTypeSetEx::ItemAddSame(FlexGrid* grid) {
  const qint32 row =
      mdlGridEx::GridAddToDB(grid, kTseNextSibling, Db(), mstrTableName, QStringLiteral("ObjID"), mlngCurTypeID);
  if (row <= 0) return;
  QString code;
  QString name;
  const int colCode = grid->ColIndex(QStringLiteral("Code"));
  const int colName = grid->ColIndex(QStringLiteral("Name"));
  // The row above serves as the pattern for the new code and name. If it is a heading row there is
  // no pattern, and both stay empty.
  if (row - 1 >= grid->FixedRows()) {
    if (colCode > 0) code = mdlString::NextCodeNumber(grid->TextMatrix(row - 1, colCode));
    if (colName > 0) name = mdlString::NextCodeNumber(grid->TextMatrix(row - 1, colName));
  }
  const qint32 id = vb::CLng(grid->RowData(row));
  // The cells are filled only after the update succeeds, so the grid does not show a code or name
  // the table did not take.
  if (Db()->Execute(QStringLiteral("Update ") + mstrTableName + QStringLiteral(" Set Code=") + SqlStr(code) +
                    QStringLiteral(" ,Name=") + SqlStr(name) + QStringLiteral(" Where ID=") + QString::number(id))) {
    if (colCode > 0) grid->SetTextMatrix(row, colCode, code);
    if (colName > 0) grid->SetTextMatrix(row, colName, name);
  }
  const int colState = grid->ColIndex(QStringLiteral("State"));
  if (colState > 0) grid->SetTextMatrix(row, colState, QStringLiteral("0"));
  // Making the new row current lets the next copy continue from it, so repeated clicks carry the
  // numbering on.
  grid->Select(row, grid->Col());
  grid->SetIsSelected(row, true);
}

// A row in use, or a salary column the salary sheets rely on, stops the whole delete.
bool dlgTypeSetEx::ItemDeleteCheck(FlexGrid* grid) {
  const int colState = grid->ColIndex(QStringLiteral("State"));
  const int colName = grid->ColIndex(QStringLiteral("Name"));
  const bool salary = mstrCode.toUpper() == QLatin1String("ZTSZ");
  // Stops at the first blocking row. The caller deletes only after the whole selection has passed,
  // so a mixed selection loses nothing.
  for (int i = 0; i < grid->SelectedRows(); ++i) {
    const int row = grid->SelectedRow(i);
    // A State of 3 blocks the delete, while 0 or an empty cell lets it pass. Without a State
    // column the test is skipped.
    if (colState > 0 && vb::Val(grid->TextMatrix(row, colState)) > 0) {
      // The first two characters of the heading name the thing in the message: "房间名称" gives
      // "该房间已处于占用状态".
      const QString caption = colName > 0 ? grid->TextMatrix(0, colName).left(2) : QString();
      MsgBox(QStringLiteral("该") + caption + QStringLiteral("已处于占用状态，无法删除！"), vbOKOnly | vbExclamation);
      return false;
    }
    if (salary && SalaryColumnProtected(grid, row)) return false;
  }
  return true;
}

// ---- group commands -------------------------------------------------------------------------------

namespace {

// The right a group toolbar key (lower case) needs; 0 for keys that change nothing.
int TseGroupOper(const QString& k) {
  if (k == QLatin1String("groupadd") || k == QLatin1String("add") || k == QLatin1String("groupaddchild") ||
      k == QLatin1String("addchild"))
    return PermOper::Add;
  // Moving a group needs the edit right, just like renaming it.
  if (k == QLatin1String("groupedit") || k == QLatin1String("edit") || mdlGridEx::GridMoveTypeOfKey(k) != 0)
    return PermOper::Edit;
  if (k == QLatin1String("groupdel") || k == QLatin1String("del") || k == QLatin1String("delete"))
    return PermOper::Delete;
  if (k == QLatin1String("export") || k == QLatin1String("excel")) return PermOper::Print;
  return 0;
}

}  // namespace

void dlgTypeSetEx::tbrGroup_ButtonClick(const QString& key) {
  ErrorTrap(Source(), QStringLiteral("tbrGroup_ButtonClick"), [&] {
    const QString k = key.toLower();
    // Handled before the database test, so a window that has no database can still be closed by
    // its button.
    if (k == QLatin1String("exit")) {
      close();
      return;
    }
    if (!Db()) return;
    // Groups are rows of the list like its items: the same rights.
    const int oper = TseGroupOper(k);
    // One check here covers both the tree and the grid branches below, so a new key must also be
    // added to TseGroupOper or it runs without a rights check.
    if (oper != 0 && mdlRights::IsNotValidOperMsg(mlngMsgID, oper)) return;
    if (mlngShowType != 0) {
      if (k == QLatin1String("groupadd") || k == QLatin1String("add")) {
        mdlIndex::IndexAdd(treeGroup, *Db(), 0);
      } else if (k == QLatin1String("groupaddchild") || k == QLatin1String("addchild")) {
        mdlIndex::IndexAdd(treeGroup, *Db(), 1);
      } else if (k == QLatin1String("groupedit") || k == QLatin1String("edit")) {
        mdlIndex::IndexReName(treeGroup, *Db(), QString());
      } else if (k == QLatin1String("groupdel") || k == QLatin1String("del") || k == QLatin1String("delete")) {
        // Items that name their group by GroupID are moved to no group; items that name it by
        // ObjID only have no such column, and resetting it would refuse every delete.
        RecordsetPtr probe = Db()->OpenRs(QStringLiteral("Select * From ") + mstrTableName + QStringLiteral(" Where 1=-1"));
        // The probe's condition is never true, so it brings the field list without rows. A probe
        // that cannot be opened counts as having no GroupID.
        const bool grouped = probe && probe->HasField(QStringLiteral("GroupID"));
        mdlIndex::IndexDel(treeGroup, *Db(), grouped ? mstrTableName : QString(), true, true);
      }
      return;
    }
    if (k == QLatin1String("add")) {
      // A group belongs to no other row in grid mode, so the link field and its value are empty,
      // where items pass ObjID and the current group.
      mdlGridEx::GridAddToDB(grdLeft, kTseNextSibling, Db(), mstrTableGroup, QString(), QVariant());
    } else if (k == QLatin1String("delete") || k == QLatin1String("del")) {
      mdlGridEx::GridDelFromDBEx(grdLeft, Db(), mstrTableGroup, mstrTableName);
    } else if (const qint32 mode = mdlGridEx::GridMoveTypeOfKey(k); mode != 0) {
      mdlGridEx::ProcGridMove(grdLeft, mode, true, Db(), mstrTableGroup);
    } else if (k == QLatin1String("export") || k == QLatin1String("excel")) {
      sysdlgexport::ExportGridCsv(grdLeft, windowTitle());
    }
  });
}

// ---- context menus --------------------------------------------------------------------------------

void dlgTypeSetEx::ShowPopupMenu(qint32 lMenu) {
  ErrorTrap(Source(), QStringLiteral("ShowPopupMenu"), [&] {
    // The old menu may still be delivering the click that led here, so it is deleted later from
    // the event loop. popup_ is a QPointer and turns null by itself when that happens.
    if (popup_) popup_->deleteLater();
    QList<CmdMenuItem> items;
    // The two menus use different command numbers, 11, 12 and 14 against 1, 3, 4 and 5, because
    // CmdBars_Execute switches on the number alone.
    if (lMenu == 1) {
      items = {{11, QStringLiteral("增加"), false, {}},
               {12, QStringLiteral("删除"), false, {}},
               {14, QStringLiteral("显示隐藏列"), true, {}}};
    } else {
      items = {{1, QStringLiteral("增加"), false, {}},
               {3, QStringLiteral("删除"), false, {}},
               {5, QStringLiteral("显示隐藏列"), true, {}}};
      if (mlngGridType == 8003) items.append({4, QStringLiteral("自动填充数据"), true, {}});
    }
    // popup() returns at once and the choice comes later, so lMenu is captured by value.
    QMenu* menu = MakeCmdMenu(this, items, [this, lMenu](int id) { CmdBars_Execute(lMenu, id); });
    popup_ = menu;
    menu->popup(QCursor::pos());
  });
}

void dlgTypeSetEx::CmdBars_Execute(qint32 lMenu, qint32 lCmdID) {
  FlexGrid* grid = lMenu == 1 ? grdLeft : ActivePage();
  // The menus add and delete as the toolbars do, with the same rights and checks.
  switch (lCmdID) {
    case 11:
      tbrGroup_ButtonClick(QStringLiteral("Add"));
      break;
    case 12:
      tbrGroup_ButtonClick(QStringLiteral("Delete"));
      break;
    case 1:
      tbrTop_ButtonClick(QStringLiteral("Add"));
      break;
    case 3:
      tbrTop_ButtonClick(QStringLiteral("Delete"));
      break;
    case 14: case 5:
      ResumeNext([&] {
        dlgGridSet dlg(TseOwner(this));
        // The grid and its type must belong together: command 14 comes from the group menu and
        // takes mlngGridTypeG, command 5 from the item menu and takes mlngGridType.
        dlg.Init(grid, lCmdID == 14 ? mlngGridTypeG : mlngGridType, 0, nullptr);
        ShowModal(&dlg);
      });
      break;
    case 4:
      if (mlngGridType == 8003) AutoFillGrid();
      break;
    default:
      break;
  }
}

// ---- unloading ------------------------------------------------------------------------------------

void dlgTypeSetEx::Unload() {
  // A window that was never loaded, or was refused, has restored no layout, and saving it would
  // overwrite the remembered one. unloaded_ limits the saving to once, since one close can arrive
  // here twice.
  if (unloaded_ || !loaded_ || refused_) return;
  unloaded_ = true;
  ResumeNext([&] { mdlReg::SaveFormPositionEx(this, objectName() + QString::number(mlngGridType)); });
  ResumeNext([&] { mdlReg::SaveSettingValue(QStringLiteral("ObjID"), mlngCurTypeID); });
  ResumeNext([&] {
    const PaneSize pane = paneSize();
    mdlControl::RegSaveElasticPos(pane.key, elcMain, pane.kind, pane.index, 1);
  });
}

// Escape and reject() end a dialog through done() without a close event, so the layout has to be
// saved here too, before the base class hides the window.
void dlgTypeSetEx::done(int r) {
  Unload();
  QDialog::done(r);
}

// For a visible dialog the base handler calls reject(), which leads on to done() and a second
// Unload that does nothing.
void dlgTypeSetEx::closeEvent(QCloseEvent* event) {
  Unload();
  QDialog::closeEvent(event);
}
