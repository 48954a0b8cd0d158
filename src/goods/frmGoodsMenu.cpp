// The goods window's context menus and their one command executor, the group tree and its
// toolbar, and the wiring of the controls' events.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "admin/dlgPerm.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "goods/frmGoods.h"
#include "grid/dlgGridSet.h"
#include "grid/mdlGridBatch.h"
#include "grid/mdlGridRows.h"
#include "lists/mdlPinyin.h"
#include "platform/db/DataLink.h"
#include "platform/ui/CmdMenu.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "rights/mdlGroupFilter.h"
#include "rights/mdlRights.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "system/mdlWriteFault.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"

// Turns menu choices, toolbar buttons and control events into the actions of the goods window.
// ShowPopupMenu builds a menu from the entries PopupItems gives for a kind, and the chosen command
// number goes through the event queue to ExecPopupCmd. A click in the group tree, or goods dropped
// on it, sets the current group and its node list, from which the goods list is then queried.
// connectEvents ties the controls to their handlers, and eventFilter takes the keys that the
// search box and date boxes need handled before the dialog sees them.
QList<frmGoods::PopupItem> frmGoods::PopupItems(qint32 kind) {
  auto S = [](const char* s) { return QString::fromUtf8(s); };
  switch (kind) {
    case 0:
      return {{1060, S("增加货品"), false},        {1061, S("修改货品"), false},      {1062, S("删除货品"), false},
              {-2, S("批量修改"), true},           {8, S("显示隐藏列"), true},        {1155, S("自定义排列顺序"), false},
              {1092, S("生成拼音码"), true},       {9, S("查找编码相同"), true},      {10, S("查找名称相同"), true},
              {12, S("同步名称型号规格"), true},   {13, S("同步单位"), false},        {18, S("按照当前排序生产新序号"), true}};
    case 1:
      return {{1035, S("增加分组"), false},     {1036, S("增加子分组"), false}, {1038, S("修改分组名称"), false},
              {1037, S("删除分组"), false},     {1041, S("上移"), true},        {1042, S("下移"), false},
              {1034, S("查看权限设置"), true},  {14, S("显示编码"), true},      {15, S("显示所有"), true}};
    case 2:
      return {{1, S("插入商品"), false}, {2, S("替换商品"), false}, {8, S("显示隐藏列"), true}};
    case 3:
      return {{1124, S("增加价格"), false}, {1126, S("删除"), false}, {1127, S("显示隐藏列"), false},
              {1125, S("设置为当前缺省价格"), false}};
    // Commands 1124, 1126 and 1127 also appear in other kinds. ExecPopupCmd isn't told the kind
    // and goes by mlngCurTab, so these entries depend on the tab being the one whose grid was
    // clicked.
    case 4:
      return {{1124, S("增加"), false}, {1126, S("删除"), false}, {1127, S("显示隐藏列"), false},
              {17, S("按编码重新排序"), true}};
    case 5:
      return {{11, S("重算并刷新库存"), false}, {1127, S("显示隐藏列"), false}};
    // An unknown kind gives a menu without entries, not an error.
    default:
      return {};
  }
}

void frmGoods::ShowPopupMenu(qint32 kind) {
  QMenu* menu = nullptr;
  ErrorTrap(QStringLiteral("frmGoods"), QStringLiteral("ShowPopupMenu"), [&] {
    QList<CmdMenuItem> items;
    for (const PopupItem& p : PopupItems(kind)) items.append({p.cmd, p.caption, p.beginGroup, {}});
    // The command runs once the menu has handled its click: a command that lets events run
    // (a question, a progress display) would otherwise delete the closed menu under its handler.
    menu = MakeCmdMenu(this, items, [this](int cmd) {
      QMetaObject::invokeMethod(this, [this, cmd] { ExecPopupCmd(cmd); }, Qt::QueuedConnection);
    });
    menu->setObjectName(QStringLiteral("Popup"));
    for (QAction* a : menu->actions()) {
      // Commands 14 and 15 are switches. Their check marks come from the same flags that
      // ExecPopupCmd flips, and are right at each opening because the menu is built anew.
      const int id = a->property("CmdID").toInt();
      if (id == 14 || id == 15) {
        a->setCheckable(true);
        a->setChecked(id == 14 ? mbShowCode != 0 : mbExpandAll != 0);
      }
    }
  });
  // The trap may have ended before the menu was made.
  if (!menu) return;
  // popup returns at once while the menu is still open, so the menu can't be deleted here and has
  // to delete itself on closing.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(QCursor::pos());
}

// Runs a command from any of the menus. Rights and state are tested here in the single cases,
// since the menus offer their entries without looking at them.
void frmGoods::ExecPopupCmd(qint32 cmd) {
  // The index in grdProp is the same as the tab number in mlngCurTab: 1 for prices, 2 for the bill
  // of materials.
  FlexGrid* priceGrid = grdProp[1];
  FlexGrid* bomGrid = grdProp[2];
  auto showGridSet = [this](FlexGrid* grid, qint32 type, qint32 showSqlNo, bool modalFallback) {
    auto* dlg = new dlgGridSet(frmMain::Widget());
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->Init(grid, type, showSqlNo, nullptr);
    // The settings dialog belongs to the main window, not to this one. While this window is modal
    // it would block a modeless dialog there, so the dialog is run modally as well.
    if (isModal() && modalFallback) {
      ShowModal(dlg);
      return;
    }
    dlg->show();
  };
  ResumeNext([&] {
    switch (cmd) {
      case 1060:
        // The menu asks the add right as the toolbar does.
        if (refusedMsg(2)) return;
        recordAdd(2);
        return;
      case 1061: ProcEditMtl(); return;
      case 1062: ProcDelMtlInfo(); return;
      case -2:
        if (refusedMsg(3)) return;
        mdlGridEx::GridBatchEdit(grdPage, mstrTableName, mstrTableGroup, mDB);
        return;
      case 8:
        if (mdlRights::IsNotValidOper(1245, 5)) {
          MsgBox(QStringLiteral("必须有商品审核权限才能设置显示隐藏列等操作,请联系管理员开通此权限!"), vbExclamation);
          return;
        }
        showGridSet(grdPage, mlngGridType, 0, true);
        return;
      case 1: ProcInsertMtl(); return;
      case 2: ProcReplaceMtl(); return;
      // The tree functions take the database by reference, so each of these group commands has to
      // test the pointer first.
      case 1035: if (mDB) mdlIndex::IndexAdd(treeGroup, *mDB, 0); return;
      case 1036: if (mDB) mdlIndex::IndexAddEx(treeGroup, *mDB, 1); return;
      case 1038: if (mDB) mdlIndex::IndexReName(treeGroup, *mDB, QString()); return;
      case 1037: if (mDB) mdlIndex::IndexDel(treeGroup, *mDB, mstrTableName, true, false); return;
      case 1041: if (mDB) mdlIndex::IndexMove(treeGroup, *mDB, 0); return;
      case 1042: if (mDB) mdlIndex::IndexMove(treeGroup, *mDB, 1); return;
      case 1034:
        if (!mdlRights::AdminCheck()) {
          MsgBox(mdlRights::DenialText(), vbExclamation);
          return;
        }
        if (dlgPerm* perm = dlgPerm::Default()) {
          perm->SetGroupSet(mstrTableGroup);
          ShowModal(perm);
        }
        return;
      case 1124:
        // mcPropMtl supplies the goods code that a new price row is tied to, so without it there
        // is nothing to add to.
        if (!mcPropMtl || !mDB || refusedMsg(3)) return;
        if (mlngCurTab == 2) {
          // On the bill-of-materials tab "增加" adds a component row, as its toolbar does.
          if (mcMtl && mcMtl->CheckFlag == 1) {
            MsgBox(QStringLiteral("已经审核不能再增加"));
            return;
          }
          ProcAddDelBOM(bomGrid, 2);
          return;
        }
        mdlGridEx::GridAddToDB(priceGrid, 6, mDB, QStringLiteral("Pub_CJPrice"), QStringLiteral("Code"), mcPropMtl->Code, 0);
        return;
      case 1126:
        if (!mDB || refusedMsg(3)) return;
        // The tab decides which table loses rows: 1 the prices, 2 the components. On the remaining
        // tab the command does nothing.
        if (mlngCurTab == 1) mdlGridEx::GridDelFromDB(priceGrid, mDB, QStringLiteral("Pub_CJPrice"), false, false, 0);
        if (mlngCurTab == 2) {
          if (mcMtl && mcMtl->CheckFlag == 1) {
            MsgBox(QStringLiteral("已经审核不能再删除"));
            return;
          }
          mdlGridEx::GridDelFromDB(bomGrid, mDB, QStringLiteral("SC_Bom"), false, false, 0);
        }
        return;
      case 1125: UpdateCostSalePrice(); return;
      case 1127:
        // Each property grid has a layout number of its own, and the one on the first tab has two,
        // chosen by mbShowPiHao. A wrong pairing would apply one grid's column settings to
        // another.
        if (mlngCurTab == 1)
          showGridSet(priceGrid, 22, 0, true);
        else if (mlngCurTab == 2)
          showGridSet(bomGrid, 154, 0, true);
        else
          showGridSet(grdProp[0], mbShowPiHao == 1 ? 93 : 21, 0, true);
        return;
      case 1155: showGridSet(grdPage, mlngGridType, 1, true); return;
      case 1092:
        if (refusedMsg(3)) return;
        mdlSystem::BuildPinyinCodes(grdPage, mstrTableName, mDB);
        return;
      case 9: FindSameByField(QStringLiteral("Code"), grdPage, mstrViewName); return;
      case 10: FindSameByField(QStringLiteral("Name"), grdPage, mstrViewName); return;
      case 11: ReCalcPiHao(); return;
      case 12: UpdateMtlIO(grdPage, QString()); return;
      case 13: UpdateMtlIO(grdPage, QStringLiteral("Unit")); return;
      // Only the flag changes here. The codes appear or vanish when treeGroup_Expand next passes
      // the flag on for a node.
      case 14: mbShowCode = mbShowCode == 1 ? 0 : 1; return;
      case 15: mbExpandAll = mbExpandAll == 1 ? 0 : 1; return;
      case 17:
        // The grid still has the old order after the numbers are rewritten, so the tab is loaded
        // again, but only if the update reports success.
        if (mDB && mdlGridEx::UpdateOrderByField(bomGrid, QStringLiteral("SC_BOM"), QStringLiteral("Code"), mDB))
          LoadProp(mlngCurTab, mcMtl);
        return;
      case 18: {
        if (!mDB || refusedMsg(3)) return;
        // The range covers the data rows alone: with 1 fixed row and 51 rows in all it runs from 1
        // to 50.
        qint32 first = grdPage->FixedRows();
        qint32 last = grdPage->Rows() - 1;
        QString table = mstrTableName;
        mdlGridEx::RefreshOrderNo(grdPage, first, last, true, mDB, table);
        return;
      }
      default: return;
    }
  });
}

void frmGoods::tbrGroup_ButtonClick(const QString& button) {
  // Button names are compared in lower case, so their spelling on the toolbar may vary in case. A
  // name that matches none of the branches does nothing.
  const QString key = button.toLower();
  ErrorTrap(QStringLiteral("frmGoods"), QStringLiteral("tbrGroup_ButtonClick"), [&] {
    if (!mDB) return;
    if (key == QLatin1String("groupadd"))
      mdlIndex::IndexAdd(treeGroup, *mDB, 0);
    else if (key == QLatin1String("groupaddchild"))
      mdlIndex::IndexAddEx(treeGroup, *mDB, 1);
    else if (key == QLatin1String("groupedit"))
      mdlIndex::IndexReNameEx(treeGroup, *mDB, QString());
    else if (key == QLatin1String("groupdel"))
      mdlIndex::IndexDel(treeGroup, *mDB, mstrTableName, true, false);
    else if (key == QLatin1String("open"))
      ProcOpenDBFile();
    else if (key == QLatin1String("save"))
      ProcSaveDBFile();
    else if (key == QLatin1String("impmtl"))
      ProcImpMtlFile();
  });
}

// Loads the tree below the node when it is opened, passing on the code display flag as it is now
// and the permitted groups in mstrPermGroupList.
void frmGoods::treeGroup_Expand(QTreeWidgetItem* node) {
  if (!node || !mDB) return;
  mdlIndex::LoadIndex(treeGroup, *mDB, node, 0, mbShowCode != 0, mstrPermGroupList, QString());
  trimEmptyCodes();
}

void frmGoods::treeGroup_NodeClick(QTreeWidgetItem* node) {
  if (!node) return;
  const qint64 id = mdlIndex::NodeID(node);
  // A second click on the current group doesn't query again. Code that needs a reload first sets
  // mCurGroupIndex to another value, as ProcOpenDBFile does with -1 and DropRowsOnGroup with -2.
  if (id == mCurGroupIndex) return;
  mCurGroupIndex = id;
  // LoadMainRSToGrid hands this list to the query, so it has to be set before the list is loaded.
  ResumeNext([&] { mstrNodeIndexs = mdlIndex::GetNodeChildIndexS(node); });
  ResumeNext([&] {
    QTreeWidgetItem* root = node;
    while (root->parent()) root = root->parent();
    // For a top-level node the climb ends at the node itself, so the texts are equal and the list
    // is cleared: the query then gets no nodes to narrow it. For a lower node the list stays, even
    // if its text is the same as the root's.
    if (node->text(0) == root->text(0) && !node->parent()) mstrNodeIndexs.clear();
  });
  ResumeNext([&] {
    // The condition is empty: choosing a group drops the search that was in effect before.
    QString w;
    LoadMainRSToGrid(w);
  });
}

void frmGoods::DropRowsOnGroup(const QList<qint32>& rows, QTreeWidgetItem* node) {
  if (!node || !mDB) return;
  const qint64 groupId = mdlIndex::NodeID(node);
  // Only goods the user may edit, into a group that exists.
  if (groupId <= 0 || refusedMsg(3)) return;
  const int idCol = grdPage->ColIndex(QStringLiteral("ID"));
  QStringList ids;
  for (qint32 row : rows) {
    // Row numbers that point at fixed rows or past the end of the grid are passed over; the others
    // are still moved.
    if (row < grdPage->FixedRows() || row >= grdPage->Rows()) continue;
    clsMtlPtr line = mdlMtl::MtlOfRowData(grdPage->RowData(row));
    bool ok = false;
    // The ID comes from the row's goods item if that has one, otherwise from the text of the ID
    // column. There "17" gives 17, while a blank or other text gives 0.
    const qint64 id = line && line->ID > 0 ? line->ID : (idCol > 0 ? grdPage->TextMatrix(row, idCol).trimmed().toLongLong(&ok) : 0);
    // A row whose ID is no number names no goods row: it is left where it is.
    if (id <= 0) continue;
    ids << QString::number(id);
  }
  // One statement moves all the collected goods. If it fails, the message is shown and neither the
  // selected node nor the list changes; with no IDs it is skipped.
  if (!ids.isEmpty() && !mDB->Execute(QStringLiteral("Update ") + mstrTableName + QStringLiteral(" Set GroupID = ") +
                                      QString::number(groupId) + QStringLiteral(" Where ID In (") + ids.join(QLatin1Char(',')) +
                                      QStringLiteral(")"))) {
    MsgBox(QStringLiteral("商品没有移动：") +
               mdlSystem::LogWriteFailure(mDB->LastError(), QStringLiteral("frmGoods"), QStringLiteral("MoveToGroup")),
           vbExclamation);
    return;
  }
  treeGroup->setCurrentItem(node);
  mCurGroupIndex = -2;  // the drop group's goods are listed again even when it was current
  treeGroup_NodeClick(node);
}

// Run this once, after the controls have been created. A second run would connect the lambdas
// again, and each event would be handled twice.
void frmGoods::connectEvents() {
  connect(treeGroup, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* n) { treeGroup_Expand(n); });
  connect(treeGroup, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n, int) { treeGroup_NodeClick(n); });
  treeGroup->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(treeGroup, &QWidget::customContextMenuRequested, this, [this] { ShowPopupMenu(1); });
  // activated is sent for a choice by the user, not when code fills the combo or sets its index,
  // so loading the field list doesn't trigger the handler.
  connect(cmbField, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbField_Click(); });
  txtValue->installEventFilter(this);
  // The check box only records the choice. It reaches the list through showCK the next time
  // LoadMainRSToGrid runs.
  connect(chkShowCK, &QCheckBox::clicked, this, [this](bool on) { mbShowCK = on ? 1 : 0; });
  connect(chkShowPiHao, &QCheckBox::clicked, this, [this](bool on) { mbShowPiHao = on ? 1 : 0; });
  connect(grdPage, &FlexGrid::AfterRowColChange, this,
          [this](int oldRow, int, int newRow, int) { grdPage_AfterRowColChange(oldRow, newRow); });
  connect(grdPage, &FlexGrid::DblClick, this, [this] { grdPage_DblClick(); });
  connect(grdPage, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    // The list has two menus: the one for inserting and replacing when the window was opened with
    // type 1, the one for editing goods otherwise.
    if (button == 2) ShowPopupMenu(mlngType == 1 ? 2 : 0);
  });
  connect(cmdPrevPage, &QToolButton::clicked, this, [this] { ShowListPage(mlngPageNo - 1); });
  connect(cmdNextPage, &QToolButton::clicked, this, [this] { ShowListPage(mlngPageNo + 1); });
  connect(TabProp, &QTabWidget::currentChanged, this, [this](int idx) { TabProp_Switch(mlngCurTab, idx); });
  // The lambdas capture i by value, so each grid's events arrive with that grid's own index. A
  // reference would point to a loop variable that is gone when the event comes.
  for (int i = 0; i < 3; ++i) {
    FlexGrid* g = grdProp[i];
    connect(g, &FlexGrid::BeforeEdit, this, [this, i](int r, int c, bool& cancel) { grdProp_BeforeEdit(i, r, c, cancel); });
    connect(g, &FlexGrid::ValidateEdit, this, [this, i](int r, int c, bool& cancel) { grdProp_ValidateEdit(i, r, c, cancel); });
    connect(g, &FlexGrid::BeforeMouseDown, this,
            [this, i](int button, int, double x, double y, bool& cancel) { grdProp_BeforeMouseDown(i, button, x, y, cancel); });
    connect(g, &FlexGrid::MouseDown, this, [this, i](int button, int, double, double) {
      // Grid 0 gets menu kind 5, grid 1 kind 3 and grid 2 kind 4, in line with the tab tests in
      // ExecPopupCmd.
      if (button == 2) ShowPopupMenu(i == 0 ? 5 : (i == 1 ? 3 : 4));
    });
    // Resizing is refused while this grid's date box is showing, so that the cells don't shift
    // under it.
    connect(g, &FlexGrid::BeforeUserResize, this, [this, i](int, int, bool& cancel) { cancel = dtPick[i]->isVisible(); });
    connect(dtPick[i], &QDateEdit::dateChanged, this, [this, i](const QDate&) { dtPick_Change(i); });
    dtPick[i]->installEventFilter(this);
  }
  connect(lstProp, &QListWidget::itemDoubleClicked, this, [this] { lstProp_DblClick(); });
  // Filling the combo in code doesn't send this signal, so LoadDftRpt reads the text into
  // mstrRptFile itself.
  connect(cmbFile, qOverload<int>(&QComboBox::activated), this, [this](int) { mstrRptFile = cmbFile->currentText(); });
  connectDrag();
}

bool frmGoods::eventFilter(QObject* watched, QEvent* event) {
  // Qt delivers drag and drop events of an item view to its viewport, so the test is on that and
  // not on the tree itself.
  if (watched == treeGroup->viewport() && treeDragEvent(event)) return true;
  if (watched == txtValue && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      txtValue_KeyPress(13);
      // The key has to stop here: passed on, Enter would reach the dialog and could press its
      // default button as well.
      return true;
    }
  }
  for (QDateEdit* d : dtPick) {
    if (watched != d) continue;
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Escape is caught too, because the dialog would take it as a request to close the whole
      // window. While the date box has the focus, it only hides the box.
      if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        d->hide();
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      // The box is hidden, but the event isn't swallowed: it goes on so that the control can
      // finish its own handling of the lost focus.
      d->hide();
    }
  }
  return QDialog::eventFilter(watched, event);
}
