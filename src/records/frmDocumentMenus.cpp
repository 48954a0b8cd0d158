// The record window's context menus: which entries each right click offers, by the control
// clicked, the module shown, the running build and the list's tree mode.
#include <QAction>
#include <QCursor>
#include <QMenu>

#include "common/CmdIds.h"
#include "common/ErrorTrap.h"
#include "fields/clsProp.h"
#include "platform/ui/CmdMenu.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"
#include "system/SysGlobals.h"

namespace {

using Items = QList<CmdMenuItem>;

// The returned item has an empty submenu list; CheckDataMenu is the helper that fills one
// afterwards.
CmdMenuItem Cmd(int id, const char* caption, bool beginGroup = false) {
  return CmdMenuItem{id, QString::fromUtf8(caption), beginGroup, {}};
}

// The duplicate checks of the members and assets lists.
CmdMenuItem CheckDataMenu(bool members) {
  // The parent entry has an id of its own besides its children. With members true it gets five
  // checks, otherwise just the first two.
  CmdMenuItem m = Cmd(1139, "检查数据");
  m.sub << Cmd(1152, "编码相同") << Cmd(1146, "名称相同");
  if (members) m.sub << Cmd(1147, "手机相同") << Cmd(1148, "邮件相同") << Cmd(1153, "公司相同");
  return m;
}

Items GroupTreeItems() {
  return {Cmd(1035, "增加分组"),       Cmd(1036, "增加子分组"),      Cmd(1037, "删除分组"),
          Cmd(1038, "重命名分组"),     Cmd(1041, "分组上移", true), Cmd(1042, "分组下移"),
          Cmd(1034, "查看权限设置", true)};
}

// The entries a module kind puts at the top of the list menu.
Items ListBlockItems(qint32 softId, bool treeMode) {
  // The switch goes by the window's module, not the running build. treeMode matters in the
  // contract case (4, 82) and in the default; the other cases ignore it.
  switch (softId) {
    case 0:
      return {};
    case 2:
    case 2082:
      return {Cmd(1134, "增加", true),     Cmd(1135, "复制增加"),      Cmd(1137, "删除", true),
              Cmd(1138, "删除名称为空的记录"), Cmd(1155, "自定义排列顺序"), Cmd(1156, "提醒显示"),
              Cmd(1159, "重新编码"),       Cmd(1149, "发送Email"),     Cmd(1142, "显示隐藏列", true),
              Cmd(1158, "显示隐藏属性")};
    case 3:
      return {Cmd(20031, "会员卡挂失"), Cmd(20032, "取消挂失"),  Cmd(20033, "会员卡换卡"),
              Cmd(1134, "增加", true),  Cmd(1135, "复制增加"),    Cmd(1137, "删除"),
              Cmd(1155, "自定义排列顺序"), CheckDataMenu(true),    Cmd(1156, "提醒显示"),
              Cmd(1159, "重新编码", true), Cmd(1149, "给选定用户发送Email", true),
              Cmd(1142, "显示隐藏列", true), Cmd(1158, "显示隐藏属性")};
    case 4:
    case 82: {
      Items items{Cmd(1134, "增加", true), Cmd(1135, "复制增加")};
      // Id 12 is the same command as the default case's child-node entry; just the caption
      // differs, so both reach WinCmdMsg with the same number.
      if (treeMode) items << Cmd(12, "增加子合同");
      items << Cmd(1137, "删除", true) << Cmd(1138, "删除名称为空的记录") << Cmd(1155, "自定义排列顺序")
            << Cmd(1142, "显示隐藏列", true) << Cmd(1158, "显示隐藏属性") << Cmd(1901, "发送通知信息", true);
      return items;
    }
    case 5:
    case 6:
    case 35:
    case 36:
    case 38:
    case 89:
    case 95: {
      Items items{Cmd(1134, "新增资产", true), Cmd(1135, "复制增加"),   Cmd(1137, "删除"),
                  Cmd(1155, "自定义排列顺序"), CheckDataMenu(false),     Cmd(1151, "资产清理"),
                  Cmd(1159, "重新编码"),       Cmd(1142, "显示隐藏列", true), Cmd(1158, "显示隐藏属性"),
                  Cmd(1154, "查看折旧信息"),   Cmd(1855, "资产拆分"),    Cmd(1467, "自动报废", true)};
      // This tests the running build, not softId: module 5 in build 89 gets the entry, while
      // module 89 in build 95 does not.
      if (gSoftID == 89) items << Cmd(1468, "自动计算日租金", true);
      return items;
    }
    default: {
      Items items{Cmd(1134, "增加"), Cmd(1135, "复制增加")};
      if (treeMode)
        items << Cmd(12, "增加子节点", true) << Cmd(28, "复制增加子节点") << Cmd(25, "设置父节点", true)
              << Cmd(26, "取消父节点") << Cmd(27, "自动收缩子节点");
      items << Cmd(1137, "删除", true) << Cmd(1138, "删除名称为空的记录") << Cmd(1155, "自定义排列顺序")
            << Cmd(1156, "提醒显示") << Cmd(1159, "重新编码") << Cmd(1149, "发送Email")
            << Cmd(1142, "显示隐藏列", true) << Cmd(1158, "显示隐藏属性");
      return items;
    }
  }
}

}  // namespace

// Builds a fresh list on each call from the window's present state, so a change of module, table
// or tree mode shows at the next right click.
QList<CmdMenuItem> frmDocument::PopupMenuItems(qint32 lType) const {
  const bool treeMode = mlngShowTree != 0;
  switch (lType) {
    case 0:
      return GroupTreeItems();
    case 1: {
      // The module's own entries come first and the shared ones are appended, so module 0, whose
      // block is empty, starts with the shared entries.
      Items items = ListBlockItems(mlngSoftID, treeMode);
      if (gSoftID != 38) items << Cmd(1092, "生成拼音码");
      items << Cmd(2, "导出选定字段") << Cmd(CmdId::PrintList, "打印列表") << Cmd(3, "按照当前排序生产新序号") << Cmd(9, "查找编码相同", true)
            << Cmd(11, "查找条形码相同") << Cmd(10, "查找名称相同");
      // Folding the case lets a table name such as "Rs_Employee" match however the setting spells
      // it.
      const QString lower = mstrTableName.toLower();
      if (lower == QLatin1String("rs_employee") || lower == QLatin1String("ht_zwb"))
        items << Cmd(1515, "自动计算", true);
      items << Cmd(-2, "批量修改", true);
      // A column at index 0 does not count as found here, nor does a negative index.
      if (grdPage && grdPage->ColIndex(QStringLiteral("FilePath")) > 0) items << Cmd(13, "查看附件", true);
      // At most one branch of this chain applies. Grid type 5101 outside build 95 fails the later
      // tests too and adds nothing.
      if (mlngGridType == 5101 && gSoftID == 95)
        items << Cmd(1829, "自动生成附属设备", true);
      else if (mlngGridType == 5121 && mlngShowTree == 1)
        items << Cmd(12, "增加子节点");
      else if (mlngGridType == 5301)
        items << Cmd(1829, "自动生成资产明细", true);
      const QString upper = mstrTableName.toUpper();
      if (upper == QLatin1String("RS_EMPLOYEE") || upper == QLatin1String("EQUIPMENT"))
        items << Cmd(-4, "自动让部门等于分组", true);
      return items;
    }
    case 2: {
      Items items{Cmd(1124, "增加"),           Cmd(1126, "删除"),         Cmd(1131, "查看"),
                  Cmd(1129, "导出", true),     Cmd(1127, "显示隐藏列", true),
                  Cmd(20, "设置自定义排列顺序", true)};
      // An index of -1, or one equal to the page count, gives a null page. The type then reads as
      // 0 and neither extra entry is added.
      const clsProp* page = mcurPropPage >= 0 && mcurPropPage < mColProp.size() ? mColProp[mcurPropPage] : nullptr;
      const qint32 pageType = page ? page->GridType : 0;
      if (pageType == 6005) items << Cmd(14, "拷贝属性到选定主表内容");
      if (pageType == 6021 || pageType == 6025) items << Cmd(1044, "执行此计划", true);
      return items;
    }
    case 4:
      return {Cmd(57601, "打开"), Cmd(57664, "关于"), Cmd(57602, "退出")};
    case 5:
      return {Cmd(1145, "选择插入"), Cmd(1142, "显示隐藏列")};
    case 6:
      return {Cmd(1150, "属性页显示设置")};
    case 7:
      return {Cmd(1125, "重命名文件"), Cmd(23, "设置为缺省照片", true)};
    case 8:
      return {Cmd(1123, "导航显示设置")};
    case 9:
      return {Cmd(-3, "显示隐藏列")};
    case 10:
      return {Cmd(1124, "增加"),          Cmd(1126, "删除"),       Cmd(1131, "查看"),
              Cmd(1129, "导出", true),    Cmd(7, "显示隐藏列", true), Cmd(22, "设置为缺省打印照片", true)};
    case 11:
      return {Cmd(15, "选择该分组", true)};
    // Unlisted kinds, 3 among them, give an empty list rather than an error.
    default:
      return {};
  }
}

void frmDocument::ShowPopupMenu(qint32 lType) {
  QMenu* menu = nullptr;
  const bool built = ErrorTrap(objectName(), QStringLiteral("ShowPopupMenu"), [&] {
    // The menu's handler can run after this function has returned, so it holds a guarded pointer
    // that turns null if the window is destroyed first.
    QPointer<frmDocument> self(this);
    menu = MakeCmdMenu(this, PopupMenuItems(lType), [self](int id) {
      if (self) self->WinCmdMsg(id);
    });
    // The window's state greys or renames some entries before they show.
    const std::function<void(QMenu*)> update = [&](QMenu* m) {
      // A std::function captured by reference can call itself, which carries the state update into
      // submenus such as the duplicate checks under 1139.
      for (QAction* a : m->actions()) {
        if (a->isSeparator()) continue;
        // Since the menu is rebuilt for each click, an entry disabled here does not stay disabled
        // in the next menu.
        CommandBars_Update(a);
        if (a->menu()) update(a->menu());
      }
    };
    update(menu);
  });
  if (!built) {
    // menu is still null if the failure came before it was assigned; deleting null does nothing.
    // The previous CommandBars menu stays in place.
    delete menu;
    return;
  }
  // Deferred deletion lets the old menu finish any event it is still handling before it goes.
  if (CommandBars) CommandBars->deleteLater();
  CommandBars = menu;
  // popup returns at once, unlike exec, so the menu must outlive this call; CommandBars keeps hold
  // of it until the next one replaces it.
  menu->popup(QCursor::pos());
}
