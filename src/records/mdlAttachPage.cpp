// Events of the record window's attachment page.
#include "records/mdlAttachPage.h"

#include <QCursor>
#include <QListWidget>
#include <QPointer>

#include "common/ErrorTrap.h"
#include "fields/clsProp.h"
#include "platform/ui/CmdMenu.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"
#include "attach/mdlAttachOpen.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlReg.h"

namespace mdlDraw {

namespace {

constexpr int kRightButton = 2;

// Replaces whatever attachment menu the window still has with a new one for kind and opens it at
// the mouse pointer. popup returns at once, so the choice arrives later through the callback,
// which hands the command number to WinCmdMsg.
void pageShowMenu(frmDocument* doc, int kind) {
  if (QMenu* old = doc->findChild<QMenu*>(QStringLiteral("mnuAttach"), Qt::FindDirectChildrenOnly))
  {
    // The menu shown before goes at the next turn of the event loop; it no longer answers to
    // the name from now on.
    old->setObjectName(QString());
    old->deleteLater();
  }
  // The callback can fire long after this call, so it tests a guarded pointer: once the window is
  // gone, a choice does nothing.
  QPointer<frmDocument> self(doc);
  QMenu* menu = MakeCmdMenu(doc, AttachMenuEntries(kind), 0, [self](int id) {
    if (self) self->WinCmdMsg(id);
  });
  // The next call finds this menu by its name, so without it old menus would pile up as children
  // of the window.
  menu->setObjectName(QStringLiteral("mnuAttach"));
  menu->popup(QCursor::pos());
}

}  // namespace

QList<std::pair<int, QString>> AttachMenuEntries(int kind) {
  if (kind == 7) return {{1125, QStringLiteral("重命名文件")}, {23, QStringLiteral("设置为缺省照片")}};
  if (kind == 10)
    return {{1124, QStringLiteral("增加")},       {1126, QStringLiteral("删除")},
            {1131, QStringLiteral("查看")},       {1129, QStringLiteral("导出")},
            {7, QStringLiteral("显示隐藏列")},    {22, QStringLiteral("设置为缺省打印照片")}};
  return {};
}

bool SwitchImgBrowMode(int oldTab, int newTab) {
  if (oldTab == newTab) return false;
  gSet.ImgBrowMode = newTab;
  mdlReg::SaveSettingValue(QStringLiteral("ImgBrowMode"), newTab);
  return newTab == 1;
}

void ConnectAttachPage(frmDocument* doc) {
  // With either widget missing, neither is connected.
  if (!doc || !doc->lstProp || !doc->grdPropPic) return;
  QListWidget* lst = doc->lstProp;
  lst->setContextMenuPolicy(Qt::CustomContextMenu);
  // doc is also the context object of these connections: Qt drops them when the window is
  // destroyed, so the captured raw pointer is not used afterwards.
  QObject::connect(lst, &QListWidget::itemDoubleClicked, doc, [doc](QListWidgetItem*) {
    if (!gSys.DB || !doc->mcurProp) return;
    ListViewViewPic(doc->lstProp, *gSys.DB, doc->mcurProp->TableName);
  });
  // The context menu comes with the right button only.
  QObject::connect(lst, &QWidget::customContextMenuRequested, doc, [doc](const QPoint&) { pageShowMenu(doc, 7); });
  // The same command as the grid menu's 1131 entry, so both ways run through WinCmdMsg.
  QObject::connect(doc->grdPropPic, &FlexGrid::DblClick, doc, [doc] { doc->WinCmdMsg(1131); });
  QObject::connect(doc->grdPropPic, &FlexGrid::MouseDown, doc, [doc](int button, int, double, double) {
    if (button == kRightButton) pageShowMenu(doc, 10);
  });
}

}  // namespace mdlDraw
