// The record window's context menus: for each kind, module, running build and tree mode, the
// entries in order with their command numbers, separators, the data-check sub-menu and which
// entries the window greys.
#include <QAction>
#include <QMenu>

#include "fields/clsProp.h"
#include "input/dlgInputEx.h"
#include "objects/mdlObjectAddEdit.h"
#include "records_doc/DocFixture.h"
#include "support/InstallDbs.h"

namespace {

// A menu as text: "id caption" per entry, "-" per separator, "off" after a greyed entry,
// sub-menu entries indented under theirs.
QStringList Render(QMenu* menu, const QString& indent = {}) {
  QStringList out;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) {
      out << indent + "-";
      continue;
    }
    out << indent + QStringLiteral("%1 %2%3").arg(a->property("CmdID").toInt()).arg(a->text(),
                                                                               a->isEnabled() ? "" : " off");
    if (a->menu()) out << Render(a->menu(), indent + "  ");
  }
  return out;
}

class DocMenuTest : public DocTest {
 protected:
  DocMenuTest() { mdlDoc::RegisterRecordInputDialog(); }
  ~DocMenuTest() override { mdlDoc::SetRecordDialogFactory({}); }

  // A module listing the staff table under its own number and grid type.
  void module(int softId, int gridType, const char* table = "RS_Employee") {
    execSys(QStringLiteral("Delete From SoftParm Where SoftID=%1").arg(softId));
    execSys(QStringLiteral("Insert Into SoftParm (SoftID, Caption, GridType, TableGroup, TableName, ViewName, "
                           "ParentKey) Values (%1, 'm', %2, 'RS_EmpGroup', '%3', '%3', 'GroupID')")
                .arg(softId).arg(gridType).arg(QString::fromLatin1(table)));
  }
  QStringList menu(frmDocument* doc, int kind) {
    doc->ShowPopupMenu(kind);
    if (!doc->CommandBars) return {"no menu"};
    QStringList out = Render(doc->CommandBars);
    doc->CommandBars->hide();
    return out;
  }
  // The entries after the module's own block, as a window of the staff table has them.
  static QStringList commonTail(bool pinyin = true) {
    QStringList out;
    if (pinyin) out << "1092 生成拼音码";
    out << "2 导出选定字段 off" << "29 打印列表" << "3 按照当前排序生产新序号" << "-" << "9 查找编码相同" << "11 查找条形码相同"
        << "10 查找名称相同" << "-" << "1515 自动计算" << "-" << "-2 批量修改" << "-" << "-4 自动让部门等于分组";
    return out;
  }
};

TEST_F(DocMenuTest, ListMenuOfEachModuleKind) {
  const QStringList defaultBlock = {"1134 增加", "1135 复制增加", "-", "1137 删除", "1138 删除名称为空的记录",
                                    "1155 自定义排列顺序", "1156 提醒显示", "1159 重新编码", "1149 发送Email",
                                    "-", "1142 显示隐藏列", "1158 显示隐藏属性"};
  const QStringList treeBlock = {"1134 增加", "1135 复制增加", "-", "12 增加子节点", "28 复制增加子节点", "-",
                                 "25 设置父节点", "26 取消父节点", "27 收缩节点", "-", "1137 删除",
                                 "1138 删除名称为空的记录", "1155 自定义排列顺序", "1156 提醒显示", "1159 重新编码",
                                 "1149 发送Email", "-", "1142 显示隐藏列", "1158 显示隐藏属性"};
  const QStringList customers = {"1134 增加", "1135 复制增加", "-", "1137 删除", "1138 删除名称为空的记录",
                                 "1155 自定义排列顺序", "1156 提醒显示", "1159 重新编码", "1149 发送Email",
                                 "-", "1142 显示隐藏列", "1158 显示隐藏属性"};
  const QStringList members = {"20031 会员卡挂失", "20032 取消挂失", "20033 会员卡换卡", "-", "1134 增加",
                               "1135 复制增加", "1137 删除", "1155 自定义排列顺序", "1139 检查数据",
                               "  1152 编码相同", "  1146 名称相同", "  1147 手机相同", "  1148 邮件相同",
                               "  1153 公司相同", "1156 提醒显示", "-", "1159 重新编码", "-",
                               "1149 给选定用户发送Email", "-", "1142 显示隐藏列", "1158 显示隐藏属性"};
  const QStringList contractsTree = {"1134 增加", "1135 复制增加", "12 增加子合同", "-", "1137 删除",
                                     "1138 删除名称为空的记录", "1155 自定义排列顺序", "-", "1142 显示隐藏列",
                                     "1158 显示隐藏属性", "-", "1901 发送通知信息"};
  const QStringList assets = {"1134 新增资产", "1135 复制增加", "1137 删除", "1155 自定义排列顺序", "1139 检查数据",
                              "  1152 编码相同", "  1146 名称相同", "1151 资产清理", "1159 重新编码", "-",
                              "1142 显示隐藏列", "1158 显示隐藏属性", "1154 查看折旧信息", "1855 资产拆分", "-",
                              "1467 自动报废"};
  struct Case {
    const char* name;
    int softId;
    int runningBuild;
    int tree;
    QStringList block;
    QStringList tail;
  };
  const Case cases[] = {
      {"staff", 7, 17, 0, defaultBlock, commonTail()},
      {"staff as a tree", 7, 17, 1, treeBlock, commonTail()},
      {"customers", 2082, 17, 0, customers, commonTail()},
      {"members", 3, 17, 0, members, commonTail()},
      {"contracts as a tree", 82, 17, 2, contractsTree, commonTail()},
      {"assets", 5, 38, 0, assets, commonTail(false)},
      {"assets, rental build", 36, 89, 0, assets + QStringList{"-", "1468 自动计算日租金"}, commonTail()},
      // A window configured without a module (by a definition row) has no table of its own.
      {"no module", 0, 17, 0, {}, commonTail().mid(0, 8) << "-" << "-2 批量修改"},
  };
  for (const Case& c : cases) {
    gSoftID = c.runningBuild;
    module(c.softId, 9001);
    frmDocument* doc = configure(c.softId);
    doc->SetShowTree(c.tree);
    QStringList expected = c.block;
    // A block that ends in no separator of its own runs straight into the common entries.
    expected << c.tail;
    // The first entry never has a separator above it.
    if (!expected.isEmpty() && expected.first() == "-") expected.removeFirst();
    EXPECT_EQ(menu(doc, 1), expected) << c.name;
  }
}

TEST_F(DocMenuTest, ListMenuEntriesThatDependOnTheWindow) {
  struct Case {
    const char* name;
    int runningBuild;
    int gridType;
    int tree;
    const char* table;
    bool filePath;
    QStringList tail;  // what follows 批量修改
  };
  const Case cases[] = {
      {"attachment column", 17, 9001, 0, "RS_Employee", true, {"-", "13 查看附件 off", "-", "-4 自动让部门等于分组"}},
      {"equipment parts", 95, 5101, 0, "RS_Employee", false, {"-", "1829 自动生成附属设备", "-", "-4 自动让部门等于分组"}},
      {"equipment parts, other build", 17, 5101, 0, "RS_Employee", false, {"-", "-4 自动让部门等于分组"}},
      {"tree list of child nodes", 17, 5121, 1, "RS_Employee", false, {"12 增加子节点", "-", "-4 自动让部门等于分组"}},
      {"child nodes without tree", 17, 5121, 0, "RS_Employee", false, {"-", "-4 自动让部门等于分组"}},
      {"asset details", 17, 5301, 0, "RS_Employee", false, {"-", "1829 自动生成资产明细", "-", "-4 自动让部门等于分组"}},
      {"other table", 17, 9001, 0, "RS_EmpGroup", false, {}},
  };
  for (const Case& c : cases) {
    gSoftID = c.runningBuild;
    module(7, c.gridType, c.table);
    frmDocument* doc = configure(7);
    doc->SetShowTree(c.tree);
    if (c.filePath) {
      doc->grdPage->SetCols(doc->grdPage->Cols() + 1);
      doc->grdPage->SetColKey(doc->grdPage->Cols() - 1, "FilePath");
    }
    QStringList shown = menu(doc, 1);
    const qsizetype batch = shown.indexOf("-2 批量修改");
    ASSERT_GE(batch, 0) << c.name;
    EXPECT_EQ(shown.mid(batch + 1), c.tail) << c.name;
    // 自动计算 belongs to the staff and the contract-detail tables only.
    EXPECT_EQ(shown.contains("1515 自动计算"), QString::fromLatin1(c.table) == "RS_Employee") << c.name;
  }
  // The first column holds the row numbers: a FilePath key there is no attachment column.
  gSoftID = 17;
  module(7, 9001, "RS_Employee");
  frmDocument* doc = configure(7);
  doc->grdPage->SetColKey(0, "FilePath");
  EXPECT_FALSE(menu(doc, 1).contains("13 查看附件 off"));
}

TEST_F(DocMenuTest, TheOtherMenusByKind) {
  frmDocument* doc = open();
  struct Case {
    int kind;
    int pageGridType;
    QStringList items;
  };
  // The page commands run through the property pages; opening, export and the default picture
  // wait for services the test installs none of.
  const QStringList pageGrid = {"1124 增加", "1126 删除", "1131 查看 off", "-", "1129 导出 off", "-",
                                "1127 显示隐藏列", "-", "20 设置自定义排列顺序"};
  const Case cases[] = {
      {0, 0, {"1035 增加分组", "1036 增加子分组", "1037 删除分组", "1038 重命名分组", "-", "1041 分组上移",
              "1042 分组下移", "-", "1034 查看权限设置"}},
      {2, 0, pageGrid},
      {2, 6005, pageGrid + QStringList{"14 拷贝属性到选定主表内容"}},
      {2, 6025, pageGrid + QStringList{"-", "1044 执行此计划"}},
      {2, 6021, pageGrid + QStringList{"-", "1044 执行此计划"}},
      {3, 0, {}},
      {4, 0, {"57601 打开", "57664 关于", "57602 退出"}},
      {5, 0, {"1145 选择插入", "1142 显示隐藏列"}},
      {6, 0, {"1150 属性页显示设置"}},
      {7, 0, {"1125 重命名文件", "-", "23 设置为缺省照片 off"}},
      {8, 0, {"1123 导航显示设置"}},
      {9, 0, {"-3 显示隐藏列"}},
      {10, 0, {"1124 增加", "1126 删除", "1131 查看 off", "-", "1129 导出 off", "-", "7 显示隐藏列", "-",
               "22 设置为缺省打印照片"}},
      {11, 0, {"15 选择该分组"}},
      {12, 0, {}},
      {-1, 0, {}},
  };
  for (const Case& c : cases) {
    auto* page = new clsProp;
    page->GridType = c.pageGridType;
    doc->mColProp.prepend(page);
    doc->mcurPropPage = 0;
    EXPECT_EQ(menu(doc, c.kind), c.items) << "kind " << c.kind << " page " << c.pageGridType;
  }
}

TEST_F(DocMenuTest, ChoosingAnEntryRunsItsCommand) {
  // The members list with the staff list's columns.
  module(3, testdb::Scalar(*gDbSys, QStringLiteral("Select GridType From SoftParm Where SoftID=17")).toInt());
  frmDocument* doc = open(3);
  doc->treeGroup_NodeClick(mdlIndex::NodeByKey(doc->treeGroup, "1K"));
  exec(QStringLiteral("Update RS_Employee Set Name='Twin' Where ID In (3, 8)"));
  doc->ShowPopupMenu(1);
  ASSERT_TRUE(doc->CommandBars);
  // 名称相同 of the data-check sub-menu lists the records that share a name.
  QAction* sameName = nullptr;
  for (QAction* a : doc->CommandBars->actions())
    if (a->menu())
      for (QAction* s : a->menu()->actions())
        if (s->property("CmdID").toInt() == 1146) sameName = s;
  ASSERT_NE(sameName, nullptr);
  sameName->trigger();
  EXPECT_EQ(column(doc->grdPage, "Name"), QStringList({"Twin", "Twin"}));
}

}  // namespace
