// The record window's pane sizes (restored per module from the sizer table) and the state of
// its context-menu commands.
#include <QAction>
#include <QCheckBox>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>

#include "common/ErrorTrap.h"
#include "common/Twips.h"
#include "fields/mdlFormUtil.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"

namespace {

constexpr qint32 kDocPaneTotalsTw = 550;
constexpr qint32 kDocPaneCollapsedTw = 1;

// Gives one pane of a splitter its size; the neighbour pane takes up the difference.
void DocPaneSize(QSplitter* elc, int index, qint32 sizeTw) {
  if (!elc || index < 0 || index >= elc->count()) return;
  QList<int> sizes = elc->sizes();
  const int px = sizeTw <= kDocPaneCollapsedTw ? 0 : twips::ToPixels(sizeTw);
  const int delta = sizes[index] - px;
  sizes[index] = px;
  const int neighbour = index + 1 < sizes.size() ? index + 1 : index - 1;
  if (neighbour >= 0) sizes[neighbour] = qMax(0, sizes[neighbour] + delta);
  elc->setSizes(sizes);
}

// The context commands that stay usable in the browse state and in the approval view.
bool DocPaneOpenWhileBrowsing(int id) {
  switch (id) {
    case 1034: case 1035: case 1036: case 1037: case 1038: case 1040: case 1042:
    case 1127: case 1142: case 1155: case 1158:
      return true;
    default:
      return false;
  }
}

}  // namespace

void frmDocument::ArrangePanes() {
  // 1. The property panel (a module without property pages has nothing to show there).
  ResumeNext([&] {
    // A collapsed pane is also hidden, so that its controls ask for no room.
    const bool show = mbShowProp && !mColProp.isEmpty();
    elcRight[0]->widget(2)->setVisible(show);
    if (show)
      mdlControl::RegLoadSaveElasticPos(sizerName(QStringLiteral("elcRight")), elcRight[0],
                                        kSizerRowHeight, 2, mlngElcState);
    else
      DocPaneSize(elcRight[0], 2, kDocPaneCollapsedTw);
  });
  // 2. The navigation column.
  ResumeNext([&] {
    elcMain->widget(0)->setVisible(mbShowNav);
    if (mbShowNav) {
      qint32 state = 0;
      mdlControl::RegLoadSaveElasticPos(sizerName(QStringLiteral("elcMain")), elcMain,
                                        kSizerColWidth, 0, state);
    } else {
      DocPaneSize(elcMain, 0, kDocPaneCollapsedTw);
    }
  });
  // 3, 4. The totals rows.
  ResumeNext([&] {
    DocPaneSize(elcGridEx, 1, mlngShowSum == 1 ? kDocPaneTotalsTw : kDocPaneCollapsedTw);
    // Under the totals the list scrolls sideways with the totals grid's bar.
    grdPage->SetScrollBars(mlngShowSum == 1 ? flexScrollBarVertical : flexScrollBarBoth);
  });
  ResumeNext([&] {
    DocPaneSize(elcGrid, 2, mlngShowPropSum == 1 ? kDocPaneTotalsTw : kDocPaneCollapsedTw);
  });
  // 5.
  ResumeNext([&] { DocPaneSize(elcLstPic, 0, kDocPaneCollapsedTw); });
}

void frmDocument::ArrangeLeftPane() {
  auto collapse = [&] {
    ResumeNext([&] { DocPaneSize(elcLeft[0], 0, kDocPaneCollapsedTw); });
    ResumeNext([&] { DocPaneSize(elcLeft[0], 1, kDocPaneCollapsedTw); });
    treeGroup->hide();
    elcLeft[0]->setChildrenCollapsible(false);
    chkSqlUnion->hide();
    tbrGroup->hide();
  };
  // The approval list has no group tree: it lists every group's records waiting for the user.
  // A module window whose records need approval keeps its group tree, where its groups are
  // made and chosen, with the approval states beside it in the navigation tree.
  if (mlngNeedAuth == 1 && mlngAuthState == 1) {
    collapse();
  } else {
    ResumeNext([&] {
      qint32 state = 0;
      mdlControl::RegLoadSaveElasticPos(leftSizerName(), elcLeft[0], kSizerRowHeight, 1, state);
    });
  }
  if (mlngHideTreeGroup == 1) collapse();
}

void frmDocument::CommandBars_Execute(QAction* control) {
  if (!control) return;
  WinCmdMsg(control->property("CmdID").toInt());
}

void frmDocument::CommandBars_Update(QAction* control) {
  if (!control) return;
  const int id = control->property("CmdID").toInt();
  if (id == 27)
    control->setText(mlngGridCollapsed == 1 ? QStringLiteral("展开节点") : QStringLiteral("收缩节点"));
  if (id == 1158) control->setEnabled(mbShowProp);
  if ((mlngBrowState == 1 || mlngAuthState == 1) && !DocPaneOpenWhileBrowsing(id))
    control->setEnabled(false);
  // Commands whose part of the system is not in this build are shown, greyed.
  if (!IsCmdAvailable(id)) control->setEnabled(false);
}
