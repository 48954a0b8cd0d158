// The controls of the grid settings window: toolbar, options and the settings grid with its
// fourteen columns.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <iterator>

#include "grid/dlgGridSet.h"
#include "platform/ui/FlexGrid.h"

namespace {

// Keys are decoded as Latin-1 and headers as UTF-8, so a key must stay plain ASCII while a header
// may hold Chinese text. Other code finds a column by its key through ColIndex.
struct GridSetColumn {
  const char* key;
  const char* header;
  int width;
};

// The settings grid's columns, in their order after the fixed column 0.
const GridSetColumn kGridSetColumns[] = {
    {"ID", "", 552},           {"IsShow", "显示", 552},     {"Key", "编码", 1248},
    {"Name", "名称", 1260},     {"Caption", "显示标题", 1680}, {"SqlNo", "排序次序", 900},
    {"SortMode", "升降序", 864}, {"Width", "宽度", 852},     {"DataType", "数据类型", 948},
    {"Format", "格式", 828},     {"EditType", "编辑方式", 1380}, {"Alignment", "对齐方式", 852},
    {"SQLFlag", "查询标志", 828}, {"TotalFunc", "汇总类型", 864},
};

// The key is what ToolButton looks up and what tbrTop_ButtonClick receives; the caption is only
// shown, so it can change freely.
struct GridSetToolDef {
  const char* caption;
  const char* key;
};
// Array order is button order. The Export entry must stay as long as BuildControls uses the
// pointer ToolButton returns for it without a null test.
const GridSetToolDef kGridSetTools[] = {
    {"顶部", "Top"}, {"向上", "Up"},   {"向下", "Down"}, {"底部", "Bottom"}, {"增加", "Add"},
    {"删除", "Delete"}, {"确定", "OK"}, {"应用", "Apply"}, {"导出", "Export"}, {"取消", "Cancel"},
};

}  // namespace

// Every control gets this dialog as its Qt parent, which deletes it, so the member pointers own
// nothing. Call it once per dialog: a second call would create a second set of controls, and a
// QWidget takes only one layout.
void dlgGridSet::BuildControls() {
  setObjectName(QStringLiteral("dlgGridSet"));
  setWindowTitle(QStringLiteral("表格设置"));
  resize(900, 560);

  tbrTop = new QToolBar(this);
  tbrTop->setObjectName(QStringLiteral("tbrTop"));
  tbrTop->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  for (const GridSetToolDef& t : kGridSetTools) {
    const QString key = QString::fromLatin1(t.key);
    QAction* a = tbrTop->addAction(QString::fromUtf8(t.caption));
    a->setObjectName(key);
    // ToolButton matches on this property, not on the object name or the translated caption.
    a->setProperty("Key", key);
    // The key is captured by value because the loop's variable is gone by the time a button is
    // clicked.
    connect(a, &QAction::triggered, this, [this, key] { tbrTop_ButtonClick(key); });
  }
  // Export to a spreadsheet belongs to the import/export module, which this build lacks.
  ToolButton(QStringLiteral("Export"))->setEnabled(false);

  auto makeLabel = [this](const char* name, const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  auto makeEdit = [this](const char* name, const char* text) {
    auto* e = new QLineEdit(QString::fromUtf8(text), this);
    e->setObjectName(QString::fromLatin1(name));
    return e;
  };
  auto makeCheck = [this](const char* name, const char* text) {
    auto* c = new QCheckBox(QString::fromUtf8(text), this);
    c->setObjectName(QString::fromLatin1(name));
    return c;
  };

  lblGrid = makeLabel("lblGrid", "当前表格：");
  cmbGrid = new QComboBox(this);
  cmbGrid->setObjectName(QStringLiteral("cmbGrid"));
  lblRowHeight = makeLabel("lblRowHeight", "行高");
  // The texts given to the edits here are only starting values, shown until other code fills them.
  txtRowHeigh = makeEdit("txtRowHeigh", "300");
  lblFixRows = makeLabel("lblFixRows", "列表头行数");
  txtFixRows = makeEdit("txtFixRows", "1");
  lblFrozenCols = makeLabel("lblFrozenCols", "固定列");
  txtFrozenCols = makeEdit("txtFrozenCols", "0");
  chkWordWrap = makeCheck("chkWordWrap", "表格宽度不够时文字自动换行");
  Label1 = makeLabel("Label1", "执行参数等式注意用;分开");
  txtFuncList = makeEdit("txtFuncList", "");
  cmdCheck = new QPushButton(QStringLiteral("检查公式"), this);
  cmdCheck->setObjectName(QStringLiteral("cmdCheck"));
  chkShow = makeCheck("chkShow", "隐藏不显示的列");
  chkSqlNo = makeCheck("chkSqlNo", "显示排序设置（次序>0才参与排序）");

  grdCols = new FlexGrid(this);
  grdCols->setObjectName(QStringLiteral("grdCols"));
  // SetupColumns works on grdCols, so the grid has to exist first.
  SetupColumns();

  auto* options = new QGridLayout;
  options->addWidget(lblGrid, 0, 0);
  // The options use four layout columns; spanning 1 row and 3 columns lets the combo box fill
  // columns 1 to 3 beside its label.
  options->addWidget(cmbGrid, 0, 1, 1, 3);
  options->addWidget(lblRowHeight, 1, 0);
  options->addWidget(txtRowHeigh, 1, 1);
  options->addWidget(lblFixRows, 1, 2);
  options->addWidget(txtFixRows, 1, 3);
  options->addWidget(lblFrozenCols, 2, 0);
  options->addWidget(txtFrozenCols, 2, 1);
  options->addWidget(chkWordWrap, 2, 2, 1, 2);
  options->addWidget(Label1, 3, 0);
  options->addWidget(txtFuncList, 3, 1, 1, 2);
  options->addWidget(cmdCheck, 3, 3);
  auto* checks = new QHBoxLayout;
  checks->addWidget(chkShow);
  checks->addWidget(chkSqlNo);
  checks->addStretch();
  auto* root = new QVBoxLayout(this);
  root->addWidget(tbrTop);
  root->addLayout(options);
  root->addLayout(checks);
  // Stretch 1 against the default 0 of the other items gives the settings grid the extra height
  // when the dialog grows.
  root->addWidget(grdCols, 1);
}

void dlgGridSet::SetupColumns() {
  const int n = int(std::size(kGridSetColumns));
  // One more than the table, for the fixed column 0: 14 entries make 15 columns.
  grdCols->SetCols(n + 1);
  grdCols->SetFixedCols(1);
  grdCols->SetRows(1);
  grdCols->SetFixedRows(1);
  grdCols->SetEditable(flexEDKbdMouse);
  grdCols->SetAllowUserResizing(flexResizeColumns);
  for (int i = 0; i < n; ++i) {
    // Entry i lands in column i + 1, so "ID" (i = 0) is column 1 and "TotalFunc" (i = 13) is
    // column 14.
    const int col = i + 1;
    grdCols->SetColKey(col, QString::fromLatin1(kGridSetColumns[i].key));
    grdCols->SetTextMatrix(0, col, QString::fromUtf8(kGridSetColumns[i].header));
    grdCols->SetColWidth(col, kGridSetColumns[i].width);
  }
  // These lookups by key work only after the loop above has assigned the keys.
  grdCols->SetColHidden(grdCols->ColIndex(QStringLiteral("ID")), true);
  grdCols->SetColHidden(grdCols->ColIndex(QStringLiteral("EditType")), true);
  grdCols->SetColDataType(grdCols->ColIndex(QStringLiteral("IsShow")), flexDTBoolean);
  grdCols->SetColDataType(grdCols->ColIndex(QStringLiteral("SQLFlag")), flexDTBoolean);
  // Every row is a level-0 node so that a new row can be added as the next sibling.
  grdCols->SetOutlineCol(1);
  grdCols->SetOutlineBar(flexOutlineBarSimpleLeaf);
}

// Case is ignored, so "top" finds the button keyed "Top".
QAction* dlgGridSet::ToolButton(const QString& key) const {
  for (QAction* a : tbrTop->actions())
    if (a->property("Key").toString().compare(key, Qt::CaseInsensitive) == 0) return a;
  return nullptr;
}

