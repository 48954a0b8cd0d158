// The window's menu and command-bar commands and the line grid's context menu.
#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QDate>
#include <QMenu>

#include "billwindow/dlgOrder.h"
#include "bills/mdlJxcFollow.h"
#include "common/ErrorTrap.h"
#include "dialogs/dlgInput.h"
#include "fields/ControlItem.h"
#include "goods/mdlMtl.h"
#include "grid/dlgGridSet.h"
#include "grid/mdlGridBatch.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridRows.h"
#include "grid/mdlGridStyle.h"
#include "platform/ui/CmdMenu.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "reports/mdlRptAnly.h"
#include "rights/mdlRights.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"

namespace {

const QString kMenusSource = QStringLiteral("dlgOrder");

// The rights items of the venue commands that open venue bills.
bool menusVenueMsgID(qint32 msgID) { return msgID == 1162 || msgID == 1163 || msgID == 1167 || msgID == 1168; }

// Goods kinds whose lines are timed: services, rooms and kind 6.
bool menusTimed(qint32 mtlType) { return mtlType == 1 || mtlType == 2 || mtlType == 6; }

// 自动盘点: the lines become the warehouse's book stock, each counted quantity preset to it.
void menusBookStockLines(mdlJxc::OrderModel& m, FlexGrid* grd, FlexGrid* grdSum, const QString& warehouse) {
  if (grd->Rows() > grd->FixedRows() &&
      MsgBox(QStringLiteral("自动盘点将用账面库存替换现有的明细，是否继续？"), vbYesNo | vbQuestion) != vbYes)
    return;
  QList<mdlRpt::StockCountLine> lines;
  QString message;
  if (!mdlRpt::AnlyPDCKCJB(warehouse, QDate::currentDate(), &lines, &message)) {
    MsgBox(message, vbExclamation);
    return;
  }
  // The replaced lines go to the save, which recounts their stock.
  for (int r = grd->FixedRows(); r < grd->Rows(); ++r)
    if (clsMtlPtr line = mdlMtl::MtlOfRowData(grd->RowData(r)); line && !m.mRemovedLines.contains(line))
      m.mRemovedLines << line;
  grd->SetRows(grd->FixedRows());
  for (const mdlRpt::StockCountLine& l : std::as_const(lines)) {
    const int row = grd->Rows();
    grd->SetRows(row + 1);
    mdlMtl::UpdateMtlToGrid(grd, l.line, row, true);
  }
  mdlGridEx::NumberGridRows(grd);
  ResumeNext([&] { m.CalcOrderMtlPrice(); });
  mdlGridEx::AddGridTotalRow(grd, grdSum);
  m.mbChanged = true;
}

}  // namespace

void dlgOrder::MenusSetUp() {
  connect(grdPage_, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button != 2) return;
    ResumeNext([&] {
      const mdlJxc::OrderModel& m = *model_;
      ShowPopupMenu(LinePopupKind(m.mlngMsgID, m.mlGridTypeC, m.mlngPropType, m.mlngOrderType));
    });
  });
  connect(grdDetail_, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(mlGridTypeD == 90 ? 8 : 10);
  });
  // A double click under the lines edits the user's own review opinion, whatever the grid.
  connect(grdDetail_, &FlexGrid::DblClick, this, [this] { model_->ProcAuth(3); });
}

// ---- The context menus -------------------------------------------------------------------------

qint32 dlgOrder::LinePopupKind(qint32 msgID, qint32 gridTypeC, qint32 propType, qint32 orderType) {
  if (menusVenueMsgID(msgID)) return 7;
  struct Row {
    std::initializer_list<qint32> types;
    qint32 kind;
  };
  // 2120: the consumption lines of the shipped venue kinds, which take the consumption menu.
  static const Row rows[] = {{{5, 6, 9, 19, 20}, 0},   {{7, 8}, 1},    {{10, 11}, 2},   {{28}, 9},
                             {{157, 158}, 1},          {{165, 166, 169}, 0}, {{170, 193}, 2},
                             {{2105, 2205, 2120}, 6},  {{2107, 2207}, 5}, {{2113}, 7}};
  for (const Row& r : rows)
    for (qint32 t : r.types)
      if (t == gridTypeC) return r.kind;
  // The shipped kinds have line grid types of their own: the menu follows what the lines are,
  // so a fee bill never offers goods-line commands and the stock count keeps its own menu.
  if (propType == mdlJxc::kPropFee || propType == mdlJxc::kPropVoucher) return 1;
  if (orderType == 56) return 9;
  return 0;
}

QList<dlgOrder::PopupItem> dlgOrder::PopupItems(qint32 kind, qint32 propType, qint32 orderType, bool noBOM,
                                                bool hasLine, const clsMtl* line, bool* show) {
  auto S = [](const char* s) { return QString::fromUtf8(s); };
  QList<PopupItem> items;
  *show = true;
  const bool goods = propType == mdlJxc::kPropGoods;
  switch (kind) {
    case 0:
    case 9:
      items = {{1060, S("增加")}, {kCmdDelMtl, S("删除")}, {1061, S("批量修改")}, {1262, S("查找"), true}, {1261, S("显示隐藏列")}};
      if (kind == 0) {
        if (goods) {
          if (!noBOM) items << PopupItem{14, S("展开物料清单(BOM)")};
          items << PopupItem{31, S("上移"), true} << PopupItem{32, S("下移")};
        }
        items << PopupItem{38, S("按照编码重新排序")};
        if (orderType == 31) items << PopupItem{15, S("自动生成唯一码")};
      } else if (goods) {
        if (orderType == 56) items << PopupItem{33, S("自动盘点"), true} << PopupItem{34, S("计算当前库存")};
        items << PopupItem{31, S("上移"), true} << PopupItem{32, S("下移")};
      }
      break;
    case 1:
    case 2:
      items = {{kCmdFeeAdd, S("增加")}, {12, S("删除")}, {13, S("查找"), true}, {1261, S("显示隐藏列")}};
      break;
    case 3: items = {{10, S("显示隐藏列")}}; break;
    case 5: items = {{20, S("打折")}}; break;
    case 6: {
      if (!hasLine) {
        *show = false;
        break;
      }
      PopupItem timing{1057, S("停止计时"), true};
      if (line) {
        if (!menusTimed(line->MtlType))
          timing.visible = false;
        else if (line->StopJS == 1)
          timing.caption = S("重新计时");
      }
      items = {{1060, S("增加消费")}, {kCmdReturnXF, S("消费退单")}, {4, S("消费赠单")}, {kCmdDelMtl, S("删除消费")}, timing,
               {31, S("上移"), true},   {32, S("下移")}};
      if (line && line->MtlType == 2) items << PopupItem{1202, S("修改数量")};
      items << PopupItem{1261, S("显示隐藏列")};
      break;
    }
    case 7: items = {{1261, S("显示隐藏列")}}; break;
    case 8: items = {{1126, S("删除")}, {1127, S("显示隐藏列")}}; break;
    case 10: items = {{1125, S("修改")}, {1127, S("显示隐藏列")}}; break;
    default: break;
  }
  return items;
}

clsMtlPtr dlgOrder::menusCurrentLine(int* row) const {
  const int r = grdPage_->Row();
  if (row) *row = r;
  if (r < grdPage_->FixedRows() || r >= grdPage_->Rows()) return nullptr;
  return mdlMtl::MtlOfRowData(grdPage_->RowData(r));
}

QMenu* dlgOrder::ShowPopupMenu(qint32 kind) {
  QMenu* menu = nullptr;
  ErrorTrap(kMenusSource, QStringLiteral("ShowPopupMenu"), [&] {
    int row = -1;
    const clsMtlPtr line = menusCurrentLine(&row);
    const bool hasLine = row >= grdPage_->FixedRows() && row < grdPage_->Rows();
    bool show = true;
    const QList<PopupItem> items =
        PopupItems(kind, model_->mlngPropType, model_->mlngOrderType, mlNoBOM != 0, hasLine, line.get(), &show);
    if (!show) return;
    // One menu per click: the one of an earlier click goes.
    delete mPopup.data();
    QList<CmdMenuItem> entries;
    for (const PopupItem& p : items) entries.append({p.id, p.caption, p.beginGroup, {}});
    // The command runs once the menu has handled its click: a question asked by the command
    // would otherwise run inside the closing menu.
    menu = MakeCmdMenu(this, entries, [this](int cmd) {
      QString caption;
      if (mPopup)
        for (QAction* a : mPopup->actions())
          if (a->property("CmdID").toInt() == cmd && a->isVisible()) caption = a->text();
      QMetaObject::invokeMethod(this, [this, cmd, caption] { CmdBarsExecute(cmd, caption); }, Qt::QueuedConnection);
    });
    menu->setObjectName(QStringLiteral("Popup"));
    const QList<QAction*> actions = menu->actions();
    int i = 0;
    for (QAction* a : actions) {
      if (a->isSeparator()) continue;
      a->setVisible(items[i++].visible);
      CmdBarsUpdate(a);
    }
    mPopup = menu;
    menu->popup(QCursor::pos());
  });
  return menu;
}

void dlgOrder::CmdBarsUpdate(QAction* item) {
  if (!item) return;
  const int id = item->property("CmdID").toInt();
  const mdlJxc::OrderModel& m = *model_;
  if (m.mlngPropType != mdlJxc::kPropGoods) return;
  if (id != kCmdReturnXF && !(id == kCmdDelMtl && m.mbHotelMode)) return;
  const clsMtlPtr line = menusCurrentLine();
  // Without a current line (or a row without its goods line) the item stays as it is.
  if (!line) return;
  if (id == kCmdReturnXF)
    item->setVisible(line->Amount() > 0 && line->TDFlag == 0 && line->IsSaved);
  else
    item->setVisible(!line->IsSaved);
}

// ---- The commands --------------------------------------------------------------------------------

void dlgOrder::CmdBarsExecute(int cmdId, const QString& caption) {
  mdlJxc::OrderModel& m = *model_;
  ErrorTrap(kMenusSource, QStringLiteral("CmdBars_Execute"), [&] {
    switch (cmdId) {
      case 1:
      case 1166: RefreshOwnerList(); break;
      case 2:
        if (m.ProcSaveOrder(false)) m.mRet = 1;
        break;
      case 3: menusPrintAfterSave(); break;
      case 5:
      case 6: m.SetInputFocus(cmdId); break;
      case 7: close(); break;
      case 8: ProcPrintPreview(0, 0, 0, 1); break;
      case 10: menusGridSettings(grdLeft_, m.mlRelGridType, nullptr); break;
      // Lines are added by the rule Insert follows: fee lines to fee bills, goods lines to goods
      // and venue bills, none to others.
      case kCmdFeeAdd:
        if (m.TakesFeeLines()) m.ProcAddDelFee(2);
        break;
      case 12: m.ProcAddDelFee(4); break;
      case 13: {
        qint32 relType = 0;
        ProcRelOrder(relType);
        break;
      }
      case 36:
      case 37: ProcSeeImg(cmdId == 36 ? 0 : 1); break;
      case 14:
        mdlMtl::ProcBacthEdit(grdPage_);
        mdlGridEx::AddGridTotalRow(grdPage_, grdSum_);
        break;
      case 15: ProcAutoPiHao(); break;
      case 20: m.ProcBacthEdit(QStringLiteral("Agio")); break;
      case 31:
      case 32:
        if (mdlGridEx::GridGotoPosLocal(grdPage_, cmdId == 31 ? QStringLiteral("pre") : QStringLiteral("next")))
          m.mbChanged = true;
        break;
      case 33:
      case 34: menusStockCount(cmdId); break;
      case 38: menusSortByCode(); break;
      case 1060:
        if (m.TakesGoodsLines()) AddGoodsLineAtCode();
        break;
      case 1061: mdlGridEx::GridBatchEditMtl(grdPage_, m.mlGridTypeC); break;
      case kCmdDelMtl: m.ProcAddDelMtl(4); break;
      case 1125: m.ProcAuth(3); break;
      case 1126: mdlGridEx::GridDelSelRows(grdDetail_, QString(), 0); break;
      case 1127: menusGridSettings(grdDetail_, mlGridTypeD, grdDetailSum); break;
      case 1202: ProcChangeAmount(); break;
      case 1261: menusGridSettings(grdPage_, m.mlGridTypeC, grdSum_); break;
      case 1262: ShowGoodsPicker(); break;
      // The consumption commands (4 gift, 11 return, 1057 timing) come with the venue mode.
      case 1057:
        // The item reads "重新计时" on a line whose timing is stopped.
        if (venue_) venue_->EditStopJS(caption == QStringLiteral("重新计时") ? 0 : 1);
        break;
      case 4:
        if (venue_) venue_->ProcGiftXF();
        break;
      case kCmdReturnXF:
        if (venue_) venue_->ProcReturnXF();
        break;
      default: break;
    }
  });
}

void dlgOrder::menusGridSettings(FlexGrid* grid, qint32 gridType, FlexGrid* sum) {
  auto* dlg = new dlgGridSet(frmMain::Widget());
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  dlg->SetMsgID(model_->RightsItem());
  dlg->Init(grid, gridType, 0, sum);
  // A modal bill window leaves input only to windows it opens modally.
  if (model_->mlngModal == 1 || isModal())
    ShowModal(dlg);
  else
    dlg->show();
}

void dlgOrder::menusPrintAfterSave() {
  mdlJxc::OrderModel& m = *model_;
  if (m.mcOrder && m.mcOrder->CheckFlag == 0 && m.mbChanged) {
    if (MsgBox(QStringLiteral("单据已经改变，需先保存修改才能打印，是否保存当前单据?"), vbYesNo | vbQuestion) != vbYes) return;
    if (!m.ProcSaveOrder(false)) return;
  }
  mlPrintDirect = chkPriintDirect->isChecked() ? 1 : 0;
  ProcPrintPreview(0, mlPrintDirect, mlPrintMergeCode, 0);
}

void dlgOrder::menusStockCount(int cmdId) {
  ControlItem* field = items_ ? items_->GetItem(QStringLiteral("InCK")) : nullptr;
  if (!field || !field->mCtrl) return;
  const QString warehouse = field->Text();
  if (warehouse.isEmpty()) {
    MsgBox(QStringLiteral("请选择要盘点的仓库！"), vbExclamation);
    return;
  }
  if (cmdId == 34) {
    model_->TakeCurrentBookStock(warehouse);
    return;
  }
  menusBookStockLines(*model_, grdPage_, grdSum_, warehouse);
}

void dlgOrder::menusSortByCode() {
  mdlJxc::OrderModel& m = *model_;
  const int codeCol = grdPage_->ColIndex(QStringLiteral("CLCode"));
  if (codeCol < 0 || !m.mcOrder) return;
  const bool stored = m.mlngOperType == 3;
  if (stored && !m.mbChanged) {
    // Nothing typed would be lost: the stored lines are renumbered and shown again.
    if (mdlGridEx::UpdateOrderByField(grdPage_, m.mstrTableProp, QStringLiteral("CLCode")))
      m.LoadProp(*m.mcOrder, grdPage_);
    return;
  }
  // Lines not saved yet would be dropped by showing the stored ones again: the rows are put in
  // code order where they are, and the save stores that order.
  const int first = grdPage_->FixedRows();
  for (int i = first + 1; i < grdPage_->Rows(); ++i) {
    const QString code = grdPage_->TextMatrix(i, codeCol);
    int to = i;
    while (to > first && QString::compare(grdPage_->TextMatrix(to - 1, codeCol), code) > 0) --to;
    if (to != i) grdPage_->SetRowPosition(i, to);
  }
  mdlGridEx::NumberGridRows(grdPage_);
  m.mbChanged = true;
}

void dlgOrder::ProcChangeAmount() {
  mdlJxc::OrderModel& m = *model_;
  int row = -1;
  const clsMtlPtr line = menusCurrentLine(&row);
  if (!line) return;
  const QString answer = InputBox(QStringLiteral("请输入数量！"), QStringLiteral("修改数量"),
                                  mdlJxc::TypedNumberText(QString::number(line->Amount(), 'g', 15)));
  if (answer.trimmed().isEmpty()) return;
  const double amount = mdlJxc::TypedNumber(answer);
  if (amount <= 0 || amount == line->Amount()) return;
  line->SetAmount(amount);
  // An edited line is no longer the line as loaded: the save writes it.
  line->IsSaved = false;
  mdlMtl::UpdateMtlToGrid(grdPage_, line, row, true);
  m.CalcOrderMtlPrice();
  m.mbChanged = true;
}

// ---- The drop-down entries of the main toolbar ----------------------------------------------------

void dlgOrder::SetCryptFields() {
  if (!mdlRights::AdminCheck()) {
    MsgBox(mdlRights::DenialText(), vbExclamation);
    return;
  }
  mdlJxc::OrderModel& m = *model_;
  dlgInput dlg(this);
  dlg.SetGridType(m.mlGridTypeC);
  // A list that cannot be read leaves the dialog empty; the user can still cancel.
  ResumeNext([&] { dlg.Init(19, msCryptFields, QString()); });
  ShowModal(&dlg);
  if (dlg.mRet != 1) return;
  QString list;
  for (int i = 0; i < dlg.ListCount(); ++i)
    if (dlg.ListTicked(i)) {
      const QString text = dlg.ListText(i);
      list += text.left(text.indexOf(QLatin1Char('|')) + 1);
    }
  msCryptFields = list;
  mdlSystem::SetParmValue(QStringLiteral("fieldcrypt") + QString::number(m.mlGridTypeC), list);
  dlg.Unload();
}

void dlgOrder::MenusButtonMenuClick(const QString& itemKey) {
  mdlJxc::OrderModel& m = *model_;
  const QString key = itemKey.toLower();
  static const std::pair<const char*, qint32> followUps[] = {
      {"buildcgrkd", 31}, {"buildcklld", 51}, {"buildxsckd", 41},     {"buildcgdd", 1},   {"buildscddtocgdd", 1},
      {"buildxsddtoscdd", 6}, {"buildsczld", 10}, {"buildcgthd", 33}, {"buildxsthd", 42}};
  ErrorTrap(kMenusSource, QStringLiteral("tbrTop_ButtonMenuClick"), [&] {
    for (const auto& [k, kind] : followUps)
      if (key == QLatin1String(k)) {
        // From a modal bill window the new bill opens modal over it, where it takes input at once.
        if (m.mcOrder)
          mdlJxc::BuildRelOrder(*m.mcOrder, kind, grdPage_, DateValue(), [&m](const QString& t) { m.Tell(t); },
                                m.mlngModal == 1 || isModal());
        return;
      }
    if (key == u"setcryptfield")
      SetCryptFields();
    else if (key == u"printset")
      ProcPrintPreview(1, 0, 0, 0);
    else if (key == u"printword")
      ProcPrintPreview(3, 0, 0, 0);
    else if (key == u"printdirect")
      ProcPrintPreview(0, 1, mlPrintMergeCode, 0);
    else if (key == u"styleimp" || key == u"styleexp")
      mdlGridEx::GridDispImpExp(key == u"styleimp" ? 1 : -1, grdPage_, m.mlGridTypeC, m.mlngID, 0);
    else if (key == u"exec" || key == u"unexec")
      m.ProcExec(key == u"exec" ? 1 : 0);
    else if (key == u"execf" || key == u"unexecf")
      m.ProcRelFlag(key == u"execf" ? 1 : 0);
    else if (key == u"auth")
      m.ProcAuth(2);
  });
}
