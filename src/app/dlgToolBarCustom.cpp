/*
 * Shows the command library as a two-level tree of tick boxes and works out how the ticks differ
 * from the buttons now on a toolbar. The constructor fills the tree from Library(); Init then
 * records the bar's commands in onBar_ and sets the ticks, so it has to run before the user sees
 * the window. While the user ticks, entries sharing an ID are kept alike, with syncing_ holding
 * back the signals the code causes itself. Afterwards Added and Removed compare the ticks with
 * onBar_; neither changes the bar.
 */
#include "app/dlgToolBarCustom.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Each library entry's tree item carries its command ID here; group items carry none.
constexpr int kToolBarCustomIdRole = Qt::UserRole + 1;

}  // namespace

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. IDs are not unique: 1215 stands under both 需求计划 and XMSZ. Code that walks the entries
// must therefore allow for the same command turning up again.
const QList<dlgToolBarCustom::Group>& dlgToolBarCustom::Library() {
  // The designed library in its order; each group is a run of neighbouring entries of one kind.
  static const QList<Group> library = {
      {"文件",
       {{57600, "新建(&N)"}, {57601, "打开(&O)"}, {57602, "退出(&C)"}, {57603, "保存(&S)"},
        {57604, "另存为"}, {57665, "退出(&E)"}}},
      {"编辑",
       {{57643, "撤销(U)"}, {57635, "剪切"}, {57634, "复制(&C)"}, {57637, "粘贴(P)"}}},
      {"窗口",
       {{59393, "状态条"}, {57650, "层叠(&C)"}, {57651, "平铺"}, {57649, "排列图标"}, {35000, "文件列表"}}},
      {"帮助",
       {{57664, "关于"}, {1020, "给我Email"}, {1021, "访问主页"}, {1022, "帮助手册"}, {1023, "在线更新"}}},
      {"工具",
       {{1026, "计算器"}, {1027, "电话号码归属地"}, {1028, "IP地址查询"}, {1030, "万年历"}, {1029, "系统选项"},
        {1025, "工具(&T)"}, {1031, "用户论坛"}}},
      {"分组",
       {{1035, "增加分组"}, {1036, "增加子分组"}, {1037, "删除分组"}, {1038, "重命名分组"}, {1039, "展开所有"},
        {1040, "折叠"}, {1041, "分组上移"}, {1042, "分组下移"}}},
      {"记录",
       {{1043, "Person"}, {1044, "增加空白记录"}, {1045, "增加相似记录"}, {1046, "修改记录"}, {1047, "删除记录"},
        {1048, "删除姓名为空的记录"}, {1049, "联系记录"}, {1050, "增加联系记录"}, {1051, "删除联系记录"},
        {1052, "导出联系记录"}, {1053, "修改联系记录"}, {1054, "高级查询"}}},
      {"界面",
       {{1057, "界面外观"}, {1058, "WinXp样式"}, {1061, "Office2000样式"}, {1060, "Office2003样式"},
        {1062, "NativeXp样式"}, {1063, "显示/隐藏分组"}, {1064, "全选"}, {1065, "书签"}, {1066, "上一书签"},
        {1067, "下一书签"}, {1068, "清除所有书签"}, {1069, "设置书签"}, {1070, "显示隐藏列"}, {1071, "自定义列"},
        {1072, "表格显示在上"}}},
      {"用户和数据",
       {{1073, "用户设置"}, {1074, "密码修改"}, {1075, "导出数据"}, {1076, "导入数据"}, {1077, "预览"},
        {57607, "打印"}, {1078, "切换用户"}}},
      {"通讯",
       {{1080, "给该组发送Email"}, {1081, "给该组发送短信"}, {1082, "发送Email"}, {1083, "发送短信"},
        {1084, "显示隐藏属性"}, {1085, "企业名录"}, {1086, "显示隐藏列"}, {1087, "发送Email"},
        {1095, "导入到我的通讯录"}}},
      {"列表",
       {{1089, "导出到Excel"}, {1091, "显示详细信息"}, {1092, "名片设置"}, {1093, "界面方案"},
        {1094, "导出到Excel"}, {1096, "报表设置"}, {1097, "显示大图标"}, {1099, "工具条图标"}, {1100, "显示中等图标"},
        {1103, "显示小图标"}, {1104, "邮编查询"}, {1105, "自定义排列顺序"}, {1106, "显示提醒信息"}}},
      {"查重",
       {{1107, "检查数据"}, {1110, "姓名相同"}, {1111, "手机相同"}, {1112, "办公电话相同"}, {1113, "邮箱相同"},
        {1114, "公司相同"}}},
      {"查询",
       {{1115, "高级查询"}, {1117, "互联网搜索"}, {1118, "查看公告"}, {1119, "互联网搜索"}, {1120, "选择所有"},
        {1121, "取消所有选择"}, {1122, "显示隐藏列"}}},
      {"明细",
       {{1124, "Add"}, {1125, "Edit"}, {1126, "Del"}, {1127, "ShowHideCol"}, {1128, "Import"},
        {1129, "Export"}, {1130, "PrintView"}, {1131, "Find"}, {1132, "Insert"}}},
      {"档案",
       {{1134, "增加"}, {1135, "增加类似"}, {1136, "修改"}, {1137, "Del"}, {1138, "DelNull"},
        {1139, "Check"}, {1140, "Import"}, {1141, "Export"}, {1142, "显示隐藏列"}, {1143, "Sql"},
        {1144, "AdvSql"}, {1145, "Insert"}, {1152, "CheckA"}, {1146, "CheckB"},
        {1147, "CheckC"}, {1148, "CheckD"}, {1153, "CheckE"}, {1149, "发送Email"},
        {1150, "ShowHideTab"}, {1151, "资产清除"}, {1154, "排序"}, {1155, "排序设置"}, {1156, "显示提醒"},
        {1157, "显示编码"}, {1158, "显示隐藏属性"}, {1159, "重新编码"}, {1160, "身份证验证"}}},
      {"客房餐饮",
       {{1162, "宾客开单"}, {1163, "宾客预定"}, {1164, "增加消费"}, {1165, "续退押金"}, {1166, "宾客结账"},
        {1167, "合并账单"}, {1168, "拆分账单"}, {1171, "更换房间"}, {1170, "房态更改"}, {1172, "交班管理"},
        {1173, "更改宾客登记信息"}, {1174, "系统配置"}, {1175, "商品管理"}, {1176, "房间设置"}, {1177, "报表查询"},
        {1178, "预订管理"}, {1179, "挂账管理"}, {1180, "快餐外卖"}, {1181, "财务管理"}, {1182, "系统设置"},
        {1183, "JBGL"}}},
      {"系统维护",
       {{1184, "清空数据"}, {1185, "记事本"}, {1186, "备份数据"}, {1187, "恢复数据"}, {1188, "压缩数据"},
        {1189, "会员管理"}, {1190, "客户管理"}, {1191, "公司设置"}, {1192, "员工管理"}, {1193, "数据库升级"}}},
      {"其他",
       {{1194, "费用开支"}, {1195, "历史明细"}, {1197, "ShowWebB"}, {1198, "技师管理"}, {1199, "手牌管理"},
        {1200, "计费设置"}, {1201, "并入客房"}, {1202, "修改数量"}, {1203, "维修计划"}, {1204, "检修计划"},
        {1205, "设备出入库"}, {1206, "调拨管理"}, {1207, "设备试验"}, {1208, "维修管理"}, {1209, "供应商资料"},
        {1210, "配件入库"}, {1211, "配件领用"}, {1212, "合同管理"}, {1213, "客户管理"}, {1214, "集装箱动态图"},
        {1215, "需求计划"}, {1216, "Refresh"}, {1217, "OA"}, {1218, "流程设置"}, {1219, "PD"},
        {1215, "XMSZ"}}},
  };
  return library;
}

dlgToolBarCustom::dlgToolBarCustom(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgToolBarCustom"));
  setWindowTitle(QStringLiteral("自定义工具条"));
  auto* layout = new QVBoxLayout(this);
  treeLibrary = new QTreeWidget(this);
  treeLibrary->setObjectName(QStringLiteral("treeLibrary"));
  treeLibrary->setHeaderLabels({QStringLiteral("命令")});
  treeLibrary->header()->hide();
  layout->addWidget(treeLibrary, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  cmdOK = new QPushButton(QStringLiteral("确定"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdCancel = new QPushButton(QStringLiteral("取消"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  layout->addLayout(buttons);
  resize(360, 480);

  for (const Group& group : Library()) {
    // A group item gets neither an ID nor a check state, so it shows no tick box.
    auto* top = new QTreeWidgetItem(treeLibrary, QStringList{group.caption});
    for (const Entry& entry : group.entries) {
      auto* item = new QTreeWidgetItem(top, QStringList{entry.caption});
      item->setData(0, kToolBarCustomIdRole, entry.id);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      // A tree item shows a box only once it has a check state, so the unticked state has to be
      // stored explicitly.
      item->setCheckState(0, Qt::Unchecked);
    }
  }
  // Connected only after the tree is filled, so that creating the items does not call the handler
  // for each of them.
  connect(treeLibrary, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { treeLibrary_ItemChanged(item); });
  connect(cmdOK, &QPushButton::clicked, this, [this] {
    // The result is set before accept(), because accept() ends the modal showing and the caller
    // reads mRet next.
    mRet = 1;
    accept();
  });
  connect(cmdCancel, &QPushButton::clicked, this, [this] {
    mRet = 0;
    reject();
  });
}

// Replaces both the remembered bar and all ticks, so nothing of an earlier call remains. IDs that
// the library lacks are kept in onBar_ as well; they have no entry to tick, and Removed() leaves
// them out.
void dlgToolBarCustom::Init(const QList<int>& onBar) {
  onBar_ = QSet<int>(onBar.begin(), onBar.end());
  // Each tick changed below emits itemChanged. Without the flag, the handler would walk the whole
  // tree again for every one of them.
  syncing_ = true;
  for (int g = 0; g < treeLibrary->topLevelItemCount(); ++g) {
    QTreeWidgetItem* top = treeLibrary->topLevelItem(g);
    for (int i = 0; i < top->childCount(); ++i) {
      QTreeWidgetItem* item = top->child(i);
      item->setCheckState(0, onBar_.contains(item->data(0, kToolBarCustomIdRole).toInt()) ? Qt::Checked : Qt::Unchecked);
    }
  }
  syncing_ = false;
}

// Carries a tick over to the other entries of the same command: ticking 需求计划 also ticks XMSZ,
// since both hold 1215, and unticking works the same way.
void dlgToolBarCustom::treeLibrary_ItemChanged(QTreeWidgetItem* item) {
  // Group items are the ones without a parent; they carry no ID and must not be matched against
  // the entries.
  if (syncing_ || !item || !item->parent()) return;
  const int id = item->data(0, kToolBarCustomIdRole).toInt();
  const Qt::CheckState state = item->checkState(0);
  // Setting the other entries emits itemChanged again, from inside this handler; the flag makes
  // those nested calls return at once.
  syncing_ = true;
  for (int g = 0; g < treeLibrary->topLevelItemCount(); ++g) {
    QTreeWidgetItem* top = treeLibrary->topLevelItem(g);
    for (int i = 0; i < top->childCount(); ++i) {
      QTreeWidgetItem* other = top->child(i);
      if (other != item && other->data(0, kToolBarCustomIdRole).toInt() == id) other->setCheckState(0, state);
    }
  }
  syncing_ = false;
}

// Reads the ticks from the tree at the moment of the call. As the result is a set, a command
// ticked under two captions counts once.
QSet<int> dlgToolBarCustom::tickedIds() const {
  QSet<int> ids;
  for (int g = 0; g < treeLibrary->topLevelItemCount(); ++g) {
    const QTreeWidgetItem* top = treeLibrary->topLevelItem(g);
    for (int i = 0; i < top->childCount(); ++i)
      if (top->child(i)->checkState(0) == Qt::Checked) ids.insert(top->child(i)->data(0, kToolBarCustomIdRole).toInt());
  }
  return ids;
}

// Walks the library rather than the set of ticks, because a set has no order and holds no
// captions. With 57603 on the bar and 57603, 1026 and 1215 ticked, the result is 1026 and then
// 1215, the latter once and with the caption 需求计划, which comes first.
QList<dlgToolBarCustom::Entry> dlgToolBarCustom::Added() const {
  const QSet<int> ticked = tickedIds();
  QList<Entry> added;
  QSet<int> taken;
  for (const Group& group : Library())
    for (const Entry& entry : group.entries)
      if (ticked.contains(entry.id) && !onBar_.contains(entry.id) && !taken.contains(entry.id)) {
        added << entry;
        taken.insert(entry.id);
      }
  return added;
}

// A bar button is reported only if the library offers its command. With 1026, 1027 and an ID
// unknown to the library on the bar, and only 1027 ticked, the result is 1026 alone: the user had
// no entry with which to keep the unknown one, so its missing tick means nothing.
QList<int> dlgToolBarCustom::Removed() const {
  const QSet<int> ticked = tickedIds();
  QList<int> removed;
  QSet<int> inLibrary;
  for (const Group& group : Library())
    for (const Entry& entry : group.entries) inLibrary.insert(entry.id);
  for (int id : onBar_)
    if (inLibrary.contains(id) && !ticked.contains(id) && !removed.contains(id)) removed << id;
  // onBar_ is a hash set whose order is arbitrary; sorting makes the result the same on every run.
  std::sort(removed.begin(), removed.end());
  return removed;
}
