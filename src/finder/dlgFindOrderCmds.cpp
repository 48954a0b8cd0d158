// The finder's commands: its toolbars, the right-click menus of the list and the attachments,
// opening the chosen bill, handing lines of earlier bills to the owner bill window, and the
// attachment page of the current bill.
#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>

#include "attach/mdlAttachOpen.h"
#include "billwindow/BillWidgets.h"
#include "finder/dlgFindOrder.h"
#include "billwindow/dlgOrder.h"
#include "common/ErrorTrap.h"
#include "common/Paths.h"
#include "common/Vb.h"
#include "dictionaries/dlgTypeSet.h"
#include "exchange/mdlIO.h"
#include "goods/mdlMtl.h"
#include "grid/dlgGridSet.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridRows.h"
#include "objects/mdlObjectAddEdit.h"
#include "platform/db/DataLink.h"
#include "platform/ui/CmdMenu.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "records/BillLink.h"
#include "rights/mdlGroupFilter.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"

namespace {

const QString kCmdsSource = QStringLiteral("dlgFindOrder");

// Command IDs of the menus and of WinCmdMsg.
enum : qint32 {
  kCmdSee = 1,
  kCmdGridSet = 4,
  kCmdBuildSK = 5,
  kCmdBuildFK = 6,
  kCmdInsert = 7,
  kCmdProp = 8,
  kCmdAuth = 9,
  kCmdPropAdd = 1124,
  kCmdPropEdit = 1125,
  kCmdPropDel = 1126,
  kCmdPropGridSet = 1127,
  kCmdPropOpen = 1131,
};

// The layout sizes of the attachment area: collapsed at the start, opened by command 8.
constexpr int kPropCollapsed = 15;
constexpr int kPropOpen = 5000;

QString cmdsKeyOf(const QAction* a) { return a ? a->property("Key").toString() : QString(); }

// A modeless window of the finder's commands over the main window, gone when closed.
void cmdsShowOverMain(QWidget* w) {
  QWidget* main = frmMain::Widget();
  if (main && w->parentWidget() != main) w->setParent(main, w->windowFlags() | Qt::Dialog);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
}

void cmdsSetPropSize(QSplitter* split, int propSize) {
  if (!split || split->count() < 2) return;
  split->setSizes({kPropOpen, propSize});
}

}  // namespace

void dlgFindOrder::CmdsSetUp() {
  const std::pair<const char*, const char*> propKeys[] = {
      {"Add", "增加"},      {"Edit", "修改"},  {"Delete", "删除"},       {"Find", "查看"},
      {"ReName", "更名"},   {"FindHttp", "网页模式浏览"}, {"FindGrid", "表格式浏览"}, {"Import", "导入"},
      {"Export", "导出"},   {"Design", "设计"}};
  for (const auto& [key, caption] : propKeys) {
    auto* a = new QAction(QString::fromUtf8(caption), tbrPropEx);
    a->setObjectName(QString::fromLatin1(key));
    a->setProperty("Key", QString::fromLatin1(key));
    tbrPropEx->addAction(a);
  }
  // The drop-down entries reach the toolbar too while their menu is open: only the buttons are
  // taken here, the entries belong to their menus.
  connect(tbrTop, &QToolBar::actionTriggered, this, [this](QAction* a) {
    if (a->parent() == tbrTop) tbrTop_ButtonClick(cmdsKeyOf(a));
  });
  connect(tbrPropEx, &QToolBar::actionTriggered, this, [this](QAction* a) { tbrPropEx_ButtonClick(cmdsKeyOf(a)); });
  connect(grdPage, &FlexGrid::DblClick, this, [this] { grdPage_DblClick(); });
  connect(grdPage, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == Qt::RightButton) ShowPopupMenu(0);
  });
  connect(grdProp, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == Qt::RightButton) ShowPopupMenu(3);
  });
  // The attachments follow the list's current bill.
  connect(this, &dlgFindOrder::CurrentBillChanged, this, [this](qint32 id) { LoadProp(id); });
  cmdsSetPropSize(findChild<QSplitter*>(QStringLiteral("elcMain")), kPropCollapsed);
}

// ---- Toolbars -------------------------------------------------------------------------------

void dlgFindOrder::tbrTop_ButtonClick(const QString& key) {
  ErrorTrap(kCmdsSource, QStringLiteral("tbrTop_ButtonClick"), [&] {
    if (key == QLatin1String("FindOrder")) {
      LoadRsOrderToGrid();
    } else if (key == QLatin1String("Set")) {
      auto* dlg = new dlgTypeSet;
      dlg->Init(QString(), gSys.DB.get(), QStringLiteral("Pub_TypeDetail"), true);
      cmdsShowOverMain(dlg);
    } else if (key == QLatin1String("PrintPreview")) {
      PrintOrderList(grdPage, 1, 0);
    } else if (key == QLatin1String("Export")) {
      mdlIO::ProcExport(this, grdPage, windowTitle(), nullptr);
    } else if (key == QLatin1String("Exit")) {
      close();
    }
    // Build is the settlement section's; Add, Edit, Delete, First, Up, Down, Last, Audit, Cancel
    // and Refresh do nothing here.
  });
}

void dlgFindOrder::tbrPropEx_ButtonClick(const QString& key) {
  qint32 cmd = 0;
  if (key == QLatin1String("Add")) cmd = kCmdPropAdd;
  else if (key == QLatin1String("Edit")) cmd = kCmdPropEdit;
  else if (key == QLatin1String("Delete") || key == QLatin1String("Del")) cmd = kCmdPropDel;
  else if (key == QLatin1String("Find")) cmd = kCmdPropOpen;
  if (cmd != 0) WinCmdMsg(cmd);
}

// ---- Menus and commands ---------------------------------------------------------------------

QMenu* dlgFindOrder::ShowPopupMenu(qint32 kind) {
  QMenu* menu = nullptr;
  ErrorTrap(kCmdsSource, QStringLiteral("ShowPopupMenu"), [&] {
    QList<std::pair<int, QString>> entries;
    if (kind == 0 && mlngModal == 1) {
      entries = {{kCmdInsert, QStringLiteral("插入")}, {kCmdSee, QStringLiteral("查看")},
                 {kCmdGridSet, QStringLiteral("显示隐藏列")}};
    } else if (kind == 0) {
      entries = {{kCmdSee, QStringLiteral("查看")}, {kCmdGridSet, QStringLiteral("显示隐藏列")}};
      if (mlngMsgID == 1404) entries.append({kCmdBuildSK, QStringLiteral("生成收款单")});
      else if (mlngMsgID == 1405) entries.append({kCmdBuildFK, QStringLiteral("生成付款单")});
      if (mlngAuthMode == 1) entries.append({kCmdAuth, QStringLiteral("审核")});
      else entries.append({kCmdProp, QStringLiteral("附件管理")});
    } else if (kind == 3) {
      entries = {{kCmdPropAdd, QStringLiteral("插入")}, {kCmdPropEdit, QStringLiteral("修改")},
                 {kCmdPropDel, QStringLiteral("删除")}, {kCmdPropOpen, QStringLiteral("查看")},
                 {kCmdPropGridSet, QStringLiteral("显示隐藏列")}};
    } else {
      return;
    }
    delete mPopup.data();
    // The command runs once the menu has handled its click: a window or question it opens would
    // otherwise run inside the closing menu.
    menu = MakeCmdMenu(this, entries, 0, [this](int cmd) {
      QMetaObject::invokeMethod(this, [this, cmd] { CmdBarsExecute(cmd); }, Qt::QueuedConnection);
    });
    menu->setObjectName(QStringLiteral("Popup"));
    mPopup = menu;
    menu->popup(QCursor::pos());
  });
  return menu;
}

void dlgFindOrder::CmdBarsExecute(qint32 id) {
  // A failing command is logged and the window goes on.
  ErrorTrap(kCmdsSource, QStringLiteral("CmdBars_Execute"), [&] {
    switch (id) {
      case kCmdSee:
        ProcSeeOrder();
        break;
      case kCmdGridSet:
      case kCmdPropGridSet: {
        auto* dlg = new dlgGridSet;
        if (id == kCmdGridSet) dlg->Init(grdPage, mlngGridType, 0, nullptr);
        else dlg->Init(grdProp, mlngPropGridType, 0, nullptr);
        cmdsShowOverMain(dlg);
        break;
      }
      case kCmdBuildSK:
      case kCmdBuildFK:
        ProcBuildOrder(mlngMsgID);
        break;
      case kCmdInsert:
        ProcInsertLines();
        break;
      case kCmdProp:
        ProcShowProp();
        break;
      default:
        WinCmdMsg(id);
        break;
    }
  });
}

void dlgFindOrder::WinCmdMsg(qint32 iMsgID, qint32 /*wParam*/, qint32 /*lParam*/) {
  ErrorTrap(kCmdsSource, QStringLiteral("WinCmdMsg"), [&] {
    const QString propTable = mstrTable + QStringLiteral("FJ");
    // The current bill's record, the parent of its attachments.
    auto readBill = [&] {
      if (!gSys.DB) return false;
      mAdoRs = gSys.DB->OpenRs(QStringLiteral("Select * From ") + mstrTable + QStringLiteral(" Where ID=") +
                               QString::number(mlngObjID));
      return mAdoRs && !mAdoRs->Eof();
    };
    switch (iMsgID) {
      case kCmdAuth:
        ProcAuthRows(grdPage);
        break;
      case kCmdPropAdd:
      case kCmdPropEdit: {
        if (!readBill()) {
          if (iMsgID == kCmdPropAdd) MsgBox(QStringLiteral("未选定左边单据内容，无法上传附件"), vbExclamation);
          return;
        }
        mdlDoc::ObjectAddEditArgs a;
        a.lngOperType = iMsgID == kCmdPropAdd ? RecordOperType::Add : RecordOperType::Edit;
        a.lParentID = mlngObjID;
        a.grid = grdProp;
        a.lngGridType = mlngPropGridType;
        a.strTable = propTable;
        a.rsParent = mAdoRs.get();
        a.lMsgID = 0;
        mdlDoc::ObjectAddEdit(a);
        break;
      }
      case kCmdPropDel:
        mdlGridEx::GridDelFromDB(grdProp, gSys.DB.get(), propTable);
        break;
      case kCmdPropOpen:
        if (!readBill()) return;
        // The bill's own folder under the kind's folder stands for an attachment without one.
        mdlDraw::OpenFileByGrid(grdProp, PathJoin(mstrParentPath, mAdoRs->Value(QStringLiteral("Code")).toString()),
                                propTable);
        break;
      default:
        break;
    }
  });
}

// ---- Opening bills and handing lines over ---------------------------------------------------

void dlgFindOrder::ProcSeeOrder() {
  ErrorTrap(kCmdsSource, QStringLiteral("ProcSeeOrder"), [&] {
    if (grdPage->SelectedRows() <= 0) return;
    const int row = grdPage->SelectedRow(0);
    if (row < grdPage->FixedRows()) return;
    if (mlngAuthMode == 1) {
      mdlDoc::ObjectEditFind(grdPage, gSys.DB.get(), mlngMsgID);
      return;
    }
    int col = grdPage->ColIndex(QStringLiteral("Code"));
    if (col < 1) col = grdPage->ColIndex(QStringLiteral("BillCode"));
    if (col < 1) return;
    OrderRef bill;
    bill.Code = grdPage->TextMatrix(row, col);
    bill.OrderType = mlngOrderType;
    auto* w = new dlgOrder(this);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->Init(&bill, mlngOrderType, 0, 0, QString());
    w->SetMsgID(mdlSystem::GetOrderTypeMsgID(mlngOrderType));
    w->SetSeeMode(2);
    w->show();
  });
}

namespace {

// Why a line of the related-bills list cannot be handed over (empty: it can), with the goods
// line it becomes. Without fallback a code without goods is refused; with it an empty line
// stands in (the double-click).
QString cmdsHandOverLine(FlexGrid* grid, int row, bool takeAmount, bool emptyFallback, clsMtlPtr& line) {
  const auto cell = [&](const char* key) {
    const int c = grid->ColIndex(QLatin1String(key));
    return c >= 0 ? grid->TextMatrix(row, c) : QString();
  };
  const QString code = cell("CLCode");
  const QString price = cell("Price").trimmed();
  line = mdlMtl::GetMtlFromDBByCode(code, 0, QString(), QStringLiteral("Code"));
  if (!line || line->Code.isEmpty()) {
    if (!emptyFallback) return QStringLiteral("在系统中不存在");
    line = std::make_shared<clsMtl>();
  }
  if (price.isEmpty() || !vb::IsNumeric(QVariant(price))) return QStringLiteral("的单价[") + price + QStringLiteral("]不是数字");
  line->SalePrice = vb::Val(price);
  if (takeAmount) line->SetAmount(vb::Val(cell("Amount")));
  return QString();
}

QString cmdsRefusal(FlexGrid* grid, int row, const QString& reason, int inserted) {
  const int c = grid->ColIndex(QStringLiteral("CLCode"));
  const QString code = c >= 0 ? grid->TextMatrix(row, c) : QString();
  return QStringLiteral("第") + QString::number(row - grid->FixedRows() + 1) + QStringLiteral("行商品[") + code +
         QStringLiteral("]") + reason + QStringLiteral("，无法插入；已插入") + QString::number(inserted) +
         QStringLiteral("条！");
}

}  // namespace

void dlgFindOrder::grdPage_DblClick() {
  ErrorTrap(kCmdsSource, QStringLiteral("grdPage_DblClick"), [&] {
    if (mlngModal == 1) {
      const int row = grdPage->Row();
      if (row < grdPage->FixedRows() || row >= grdPage->Rows() || !mOwnerOrder) return;
      clsMtlPtr line;
      const QString why = cmdsHandOverLine(grdPage, row, false, true, line);
      if (!why.isEmpty()) {
        MsgBox(cmdsRefusal(grdPage, row, why, 0), vbExclamation);
        return;
      }
      mOwnerOrder->InsertMtl(line);
      return;
    }
    const int col = grdPage->MouseCol() >= 0 ? grdPage->MouseCol() : grdPage->Col();
    const QString key = col >= 0 && col < grdPage->Cols() ? grdPage->ColKey(col) : QString();
    // These two columns are edited by a double-click, not opened.
    if (key == QLatin1String("SFKFlag") || key == QLatin1String("BCSFMoney")) return;
    ProcSeeOrder();
  });
}

void dlgFindOrder::ProcInsertLines() {
  ErrorTrap(kCmdsSource, QStringLiteral("ProcInsertLines"), [&] {
    if (mlngModal != 1 || !mOwnerOrder) return;
    QList<int> rows;
    for (int i = 0; i < grdPage->SelectedRows(); ++i) rows << grdPage->SelectedRow(i);
    int inserted = 0;
    for (int row : rows) {
      if (row < grdPage->FixedRows()) continue;
      clsMtlPtr line;
      const QString why = cmdsHandOverLine(grdPage, row, true, false, line);
      // The lines before stay inserted; the user learns where it stopped and how far it got.
      if (!why.isEmpty()) {
        MsgBox(cmdsRefusal(grdPage, row, why, inserted), vbExclamation);
        return;
      }
      if (!mOwnerOrder) return;
      mOwnerOrder->InsertMtl(line);
      ++inserted;
    }
  });
}

// ---- Attachments ----------------------------------------------------------------------------

void dlgFindOrder::ProcShowProp() {
  ErrorTrap(kCmdsSource, QStringLiteral("ProcShowProp"), [&] {
    const int row = grdPage->Row();
    if (row < grdPage->FixedRows() || row >= grdPage->Rows()) return;
    const int idCol = grdPage->ColIndex(QStringLiteral("ID"));
    if (idCol >= 1) mlngObjID = qint32(vb::Val(grdPage->TextMatrix(row, idCol)));
    LoadProp(mlngObjID);
    cmdsSetPropSize(findChild<QSplitter*>(QStringLiteral("elcMain")), kPropOpen);
  });
}

void dlgFindOrder::LoadProp(qint32 lngID) {
  ErrorTrap(kCmdsSource, QStringLiteral("LoadProp"), [&] {
    // Only the bill lists have an attachment grid type; the others keep the grid empty.
    if (mlngPropGridType == 0 || !gSys.DB) return;
    mdlGridEx::PrepareGrid(grdProp, mlngPropGridType, true, 0);
    mdlGridEx::LoadGridBySQL(grdProp, gSys.DB.get(),
                             QStringLiteral("Select * From  ") + mstrTable + QStringLiteral("FJ  Where ObjID=") +
                                 QString::number(lngID) + QStringLiteral(" Order By ID"));
  });
}
