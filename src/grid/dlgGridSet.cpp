#include "grid/dlgGridSet.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "dialogs/mdlShell.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "grid/GridDispCache.h"
#include "grid/clsGridDisp.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridRows.h"
#include "grid/mdlGridSetting.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "records/mdlIndex.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"
#include "system/mdlReg.h"

using mdlGridSetting::NumberOfText;
using mdlGridSetting::SqlNumber;

namespace {

const QString kGridSetSource = QStringLiteral("dlgGridSet");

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

const QString kListDataType = QStringLiteral("#0;自动型|#8;字符串|#5;数字型|#11;布尔型|#7;日期型");
const QString kListAlignment = QStringLiteral("#1;左对齐|#4;居中|#7;右对齐");
const QString kListSortMode = QStringLiteral("Asc|Desc");
const QString kListTotalFunc = QStringLiteral("Sum|Avg");
const QString kListEditType = QStringLiteral("tpEdit|tpButtonEdit|tpDropDown|tpRead|tpDate|tpCheck");

struct ToolDef {
  const char* caption;
  const char* key;
};
const ToolDef kGridSetTools[] = {
    {"顶部", "Top"}, {"向上", "Up"},   {"向下", "Down"}, {"底部", "Bottom"}, {"增加", "Add"},
    {"删除", "Delete"}, {"确定", "OK"}, {"应用", "Apply"}, {"导出", "Export"}, {"取消", "Cancel"},
};

// Keys never reported as missing from the data table (computed or joined columns).
bool IsGridSetVirtualKey(const QString& lowerKey) {
  static const QSet<QString> keys = {
      QStringLiteral("groupname"), QStringLiteral("sumcost"),  QStringLiteral("sumhk"),
      QStringLiteral("fzunit"),    QStringLiteral("uamount1"), QStringLiteral("uamount2"),
      QStringLiteral("ubamount"),  QStringLiteral("uprice1"),  QStringLiteral("uprice2"),
      QStringLiteral("pihao"),     QStringLiteral("sumlr"),    QStringLiteral("sumlrrate"),
      QStringLiteral("pwdex"),     QStringLiteral("age"),      QStringLiteral("objcode"),
      QStringLiteral("objname"),   QStringLiteral("perjs")};
  return keys.contains(lowerKey);
}

// Bill and venue tables whose columns are fixed by their modules.
bool IsGridSetLockedTable(const QString& lowerTable) {
  static const QSet<QString> tables = {
      QStringLiteral("jxc_iock"),    QStringLiteral("jxc_order"), QStringLiteral("jxc_ordercjb"),
      QStringLiteral("jxc_iockcjb"), QStringLiteral("jxc_sfb"),   QStringLiteral("jxc_sfdetail"),
      QStringLiteral("hotel_bkkd"),  QStringLiteral("hotel_order")};
  return tables.contains(lowerTable);
}

// Columns every record table relies on; their definition rows may be hidden, not deleted.
bool IsGridSetSystemKey(const QString& key) {
  static const QSet<QString> keys = {QStringLiteral("id"),   QStringLiteral("groupid"),
                                     QStringLiteral("orderno"), QStringLiteral("code"),
                                     QStringLiteral("name"), QStringLiteral("seqno")};
  return keys.contains(key.toLower());
}

// "True", "-1" and non-zero numbers are true, "False" and "0" false; ok is false for a text
// that is no truth value (an empty cell).
bool GridSetTruth(const QString& text, bool& ok) {
  ok = false;
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  return vb::CBool(t, &ok);
}

// One definition row as it will be written.
struct GridSetRowWrite {
  int row = 0;
  qint32 id = 0;  // 0: a row added in the dialog, stored with a new ID
  QString key;
  bool exists = true;
  int isHidden = 0;
  int sqlFlag = 0;
};

}  // namespace

dlgGridSet::dlgGridSet(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgGridSet"));
  setWindowTitle(QStringLiteral("表格设置"));
  resize(900, 560);

  tbrTop = new QToolBar(this);
  tbrTop->setObjectName(QStringLiteral("tbrTop"));
  tbrTop->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  for (const ToolDef& t : kGridSetTools) {
    const QString key = QString::fromLatin1(t.key);
    QAction* a = tbrTop->addAction(QString::fromUtf8(t.caption));
    a->setObjectName(key);
    a->setProperty("Key", key);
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
  SetupColumns();

  auto* options = new QGridLayout;
  options->addWidget(lblGrid, 0, 0);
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
  root->addWidget(grdCols, 1);

  connect(cmbGrid, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) {
    if (!mFillingCombo) cmbGrid_Click();
  });
  connect(chkShow, &QCheckBox::toggled, this, [this](bool) { chkShow_Click(); });
  connect(chkSqlNo, &QCheckBox::toggled, this, [this](bool) { chkSqlNo_Click(); });
  connect(cmdCheck, &QPushButton::clicked, this, [this] { cmdCheck_Click(); });
  connect(grdCols, &FlexGrid::BeforeEdit, this,
          [this](int row, int col, bool& cancel) { grdCols_BeforeEdit(row, col, cancel); },
          Qt::DirectConnection);
  connect(grdCols, &FlexGrid::ValidateEdit, this,
          [this](int row, int col, bool& cancel) { grdCols_ValidateEdit(row, col, cancel); },
          Qt::DirectConnection);
}

dlgGridSet::~dlgGridSet() = default;

void dlgGridSet::SetupColumns() {
  const int n = int(std::size(kGridSetColumns));
  grdCols->SetCols(n + 1);
  grdCols->SetFixedCols(1);
  grdCols->SetRows(1);
  grdCols->SetFixedRows(1);
  grdCols->SetEditable(flexEDKbdMouse);
  grdCols->SetAllowUserResizing(flexResizeColumns);
  for (int i = 0; i < n; ++i) {
    const int col = i + 1;
    grdCols->SetColKey(col, QString::fromLatin1(kGridSetColumns[i].key));
    grdCols->SetTextMatrix(0, col, QString::fromUtf8(kGridSetColumns[i].header));
    grdCols->SetColWidth(col, kGridSetColumns[i].width);
  }
  grdCols->SetColHidden(grdCols->ColIndex(QStringLiteral("ID")), true);
  grdCols->SetColHidden(grdCols->ColIndex(QStringLiteral("EditType")), true);
  grdCols->SetColDataType(grdCols->ColIndex(QStringLiteral("IsShow")), flexDTBoolean);
  grdCols->SetColDataType(grdCols->ColIndex(QStringLiteral("SQLFlag")), flexDTBoolean);
  // Every row is a level-0 node so that a new row can be added as the next sibling.
  grdCols->SetOutlineCol(1);
  grdCols->SetOutlineBar(flexOutlineBarSimpleLeaf);
}

QAction* dlgGridSet::ToolButton(const QString& key) const {
  for (QAction* a : tbrTop->actions())
    if (a->property("Key").toString().compare(key, Qt::CaseInsensitive) == 0) return a;
  return nullptr;
}

void dlgGridSet::Init(FlexGrid* Grid, qint32 lGridType, qint32 lShowSqlNo, FlexGrid* GridSum) {
  mGrid = Grid;
  mGridSum = GridSum;
  mGridType = lGridType;
  mAppliedGridType = lGridType;
  mShowSqlNo = lShowSqlNo;
}

void dlgGridSet::SetMsgID(qint32 lMsgID) { mMsgID = lMsgID; }

void dlgGridSet::setVisible(bool visible) {
  if (visible && !mLoaded) {
    if (!Load()) {
      QDialog::setVisible(visible);
      // Refused: close once the dialog is up (its event loop runs the close).
      QTimer::singleShot(0, this, [this] { reject(); });
      return;
    }
  }
  QDialog::setVisible(visible);
}

bool dlgGridSet::Load() {
  if (mLoaded) return !mRefused;
  mLoaded = true;
  mUnloaded = false;
  if (mdlRights::IsNotValidOper(1073, 1) || mdlRights::IsNotValidOper(1249, 1)) {
    MsgBox(mdlRights::AdminOnlyText(), vbOKOnly | vbExclamation, AppTitle());
    mRefused = true;
    return false;
  }
  if (mGridType >= 1) cmbGrid->setEnabled(false);
  ResumeNext([&] { mdlSystem::InitToolBarIcons(tbrTop); });
  ResumeNext([&] {
    const QVariant v = mdlReg::GetSettingValue(QStringLiteral("chkShow") + QString::number(mGridType), 0);
    chkShow->setChecked(vb::Val(v) != 0);
  });
  ResumeNext([&] { mdlReg::RestoreFormPositionEx(this, QString::number(mGridType), false); });
  InitSetting();
  return true;
}

void dlgGridSet::InitSetting() {
  ErrorTrap(kGridSetSource, QStringLiteral("InitSetting"), [&] {
    if (!gDbSys) RaiseError(91, QStringLiteral("The configuration file is not open"), kGridSetSource);
    RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select * From GridList where GridType =") +
                                     QString::number(mGridType));
    if (!rs) RaiseError(3001, gDbSys->LastError(), kGridSetSource);
    mFillingCombo = true;
    for (; !rs->Eof(); rs->MoveNext()) {
      const QString chinese = vb::CStr(rs->Value(QStringLiteral("ChineseName")));
      const qint32 type = vb::CLng(vb::Val(rs->Value(QStringLiteral("GridType"))));
      setWindowTitle(QStringLiteral("列设置[") + chinese + QStringLiteral("][GridType=") +
                     QString::number(mGridType) + QLatin1Char(']'));
      cmbGrid->addItem(chinese + vb::CStr(rs->Value(QStringLiteral("TblName"))) +
                           QStringLiteral(" GridType=") + QString::number(type),
                       type);
    }
    const int index = cmbGrid->findData(mGridType);
    cmbGrid->setCurrentIndex(index);
    mFillingCombo = false;
    if (index >= 0) cmbGrid_Click();
  }, QStringLiteral("ndParent"));
  mFillingCombo = false;
}

void dlgGridSet::ApplyView(bool sortView) {
  for (const char* k : {"Width", "DataType", "Alignment", "Format"})
    ResumeNext([&] { grdCols->SetColHidden(grdCols->ColIndex(QString::fromLatin1(k)), sortView); });
  for (const char* k : {"SqlNo", "SortMode"})
    ResumeNext([&] { grdCols->SetColHidden(grdCols->ColIndex(QString::fromLatin1(k)), !sortView); });
}

void dlgGridSet::cmbGrid_Click() {
  const int index = cmbGrid->currentIndex();
  if (index < 0) return;
  const qint32 chosen = cmbGrid->itemData(index).toInt();
  if (chosen != mGridType && IsChangeGrid) {
    if (MsgBox(QStringLiteral("网格设置已经更改，是否保存更改？"), vbYesNo | vbQuestion) == vbYes)
      SaveGridSetting();
  }
  if (chosen != mGridType) mDeletedIDs.clear();  // the rows they belonged to are gone
  mGridType = chosen;

  const SkipErrors skip{381, 3265};
  ErrorTrap(kGridSetSource, QStringLiteral("cmbGrid_Click"), [&] {
    if (!gDbSys) RaiseError(91, QStringLiteral("The configuration file is not open"), kGridSetSource);
    RecordsetPtr rsList = gDbSys->OpenRs(QStringLiteral("Select * From GridList Where GridType=") +
                                         QString::number(mGridType) + QLatin1Char(' '));
    if (!rsList) RaiseError(3001, gDbSys->LastError(), kGridSetSource);

    // The options as the grids of this type use them: the cached definition, or the stored row
    // when no grid of the type has been prepared in this run.
    const clsGridDispPtr disp = GridDispCache.Item(GridDispKey(mGridType));
    if (disp) {
      txtRowHeigh->setText(QString::number(disp->GetRowHeightMin()));
      chkWordWrap->setChecked(disp->GetWordWrap() != 0);
      txtFixRows->setText(QString::number(disp->GetFixRows()));
      txtFrozenCols->setText(QString::number(disp->GetFrozeCols()));
      txtFuncList->setText(disp->GetFuncList());
    } else if (!rsList->Eof()) {
      ResumeNext(skip, [&] {
        const double h = vb::Val(rsList->Value(QStringLiteral("RowHeight")));
        txtRowHeigh->setText(SqlNumber(h == 0 ? 300 : h));
      });
      ResumeNext(skip, [&] { chkWordWrap->setChecked(vb::Val(rsList->Value(QStringLiteral("WordWrap"))) != 0); });
      ResumeNext(skip, [&] { txtFixRows->setText(SqlNumber(vb::Val(rsList->Value(QStringLiteral("FixRows"))))); });
      ResumeNext(skip, [&] { txtFrozenCols->setText(SqlNumber(vb::Val(rsList->Value(QStringLiteral("FrozenCols"))))); });
      ResumeNext(skip, [&] { txtFuncList->setText(vb::CStr(rsList->Value(QStringLiteral("FuncList")))); });
    }

    mTblName.clear();
    mRsTable.reset();
    if (!rsList->Eof()) mTblName = vb::CStr(rsList->Value(QStringLiteral("TblName"))).trimmed();
    if (!mTblName.isEmpty() && gSys.DB && IsPlainSqlName(mTblName))
      mRsTable = gSys.DB->OpenRs(QStringLiteral("Select * From ") + mTblName + QStringLiteral(" Where 1=-1"));

    RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select * From GridDisp Where GridType=") +
                                     QString::number(mGridType) + QStringLiteral(" Order By OrderNo"));
    if (!rs) RaiseError(3001, gDbSys->LastError(), kGridSetSource);
    if (!rs->HasField(QStringLiteral("SortMode")))
      gDbSys->Execute(QStringLiteral(" alter table GridDisp add SortMode varchar(50) "));

    grdCols->SetRedraw(false);
    grdCols->SetWordWrap(true);
    grdCols->SetRows(grdCols->FixedRows());
    ResumeNext(skip, [&] { grdCols->SetColComboList(grdCols->ColIndex(QStringLiteral("DataType")), kListDataType); });
    ResumeNext(skip, [&] { grdCols->SetColComboList(grdCols->ColIndex(QStringLiteral("Alignment")), kListAlignment); });
    ResumeNext(skip, [&] { grdCols->SetColComboList(grdCols->ColIndex(QStringLiteral("SortMode")), kListSortMode); });
    ResumeNext(skip, [&] { grdCols->SetColComboList(grdCols->ColIndex(QStringLiteral("TotalFunc")), kListTotalFunc); });
    ResumeNext(skip, [&] { grdCols->SetColComboList(grdCols->ColIndex(QStringLiteral("EditType")), kListAlignment); });
    ApplyView(mShowSqlNo != 0);
    ResumeNext(skip, [&] { grdCols->SetColHidden(grdCols->ColIndex(QStringLiteral("Name")), true); });
    grdCols->SetColWidth(0, 600);
    grdCols->SetColDataType(0, flexDTLong);

    auto text = [&](const char* field) { return vb::CStr(rs->Value(QString::fromLatin1(field))); };
    auto put = [&](int row, const char* key, const QString& value) {
      ResumeNext(skip, [&] { grdCols->SetTextMatrix(row, grdCols->ColIndex(QString::fromLatin1(key)), value); });
    };
    for (; !rs->Eof(); rs->MoveNext()) {
      const int row = grdCols->Rows();
      grdCols->SetRows(row + 1);
      grdCols->SetTextMatrix(row, 0, text("OrderNo"));
      put(row, "ID", SqlNumber(NumberOfText(text("ID"))));
      put(row, "SqlNo", SqlNumber(NumberOfText(text("SqlNo"))));
      put(row, "Key", text("Key"));
      if (gSys.CfgSysVer >= 2) put(row, "Name", text("Name"));
      const QString caption = text("Caption");
      put(row, "Caption", caption);
      put(row, "Width", text("Width"));
      put(row, "DataType", SqlNumber(NumberOfText(text("DataType"))));
      put(row, "Alignment", SqlNumber(NumberOfText(text("Alignment"))));
      put(row, "Format", text("Format"));
      bool ok = false;
      const bool hidden = GridSetTruth(text("IsHidden"), ok);
      put(row, "IsShow", hidden ? QStringLiteral("False") : QStringLiteral("True"));
      put(row, "SQLFlag", NumberOfText(text("SQLFlag")) != 0 ? QStringLiteral("True") : QStringLiteral("False"));
      put(row, "SortMode", text("SortMode"));
      put(row, "TotalFunc", text("TotalFunc"));
      if (caption.contains(QLatin1Char('\r'))) grdCols->SetRowHeight(row, 600);
      put(row, "EditType", text("EditType"));
      grdCols->SetIsSubtotal(row, true);
      grdCols->SetRowOutlineLevel(row, 0);
    }
    rs->Close();
  }, QStringLiteral("ndParent"));
  grdCols->SetRedraw(true);
}

void dlgGridSet::grdCols_BeforeEdit(int row, int col, bool& cancel) {
  if (row < grdCols->FixedRows() || col < grdCols->FixedCols()) {
    cancel = true;
    return;
  }
  const QString key = grdCols->ColKey(col).toLower();
  static const QSet<QString> freeEdit = {QStringLiteral("key"),   QStringLiteral("isshow"),
                                     QStringLiteral("caption"), QStringLiteral("format"),
                                     QStringLiteral("width"), QStringLiteral("sqlno"),
                                     QStringLiteral("sqlflag")};
  if (freeEdit.contains(key)) return;
  if (key == QLatin1String("sortmode")) grdCols->SetColComboList(col, kListSortMode);
  else if (key == QLatin1String("datatype")) grdCols->SetColComboList(col, kListDataType);
  else if (key == QLatin1String("alignment")) grdCols->SetColComboList(col, kListAlignment);
  else if (key == QLatin1String("edittype")) grdCols->SetColComboList(col, kListEditType);
  else if (key == QLatin1String("totalfunc")) grdCols->SetColComboList(col, kListTotalFunc);
  else cancel = true;
}

void dlgGridSet::grdCols_ValidateEdit(int row, int col, bool& cancel) {
  Q_UNUSED(row);
  const QString key = grdCols->ColKey(col).toLower();
  if (key == QLatin1String("sqlflag") && !mdlRights::AdminCheck()) {
    MsgBox(QStringLiteral("只有管理员权限才能设置查询标志！"), vbExclamation);
    cancel = true;
    return;
  }
  if (key == QLatin1String("width") || key == QLatin1String("sqlno")) {
    const QString t = grdCols->EditText().trimmed();
    if (!t.isEmpty() && !vb::IsNumeric(t)) {
      MsgBox(QStringLiteral("请输入数字！"), vbExclamation);
      cancel = true;
      return;
    }
  }
  IsChangeGrid = true;
}

void dlgGridSet::chkShow_Click() {
  const int colShow = grdCols->ColIndex(QStringLiteral("IsShow"));
  if (colShow < 0) return;
  for (int row = grdCols->FixedRows(); row < grdCols->Rows(); ++row) {
    if (grdCols->TextMatrix(row, colShow).isEmpty()) grdCols->SetTextMatrix(row, colShow, QStringLiteral("False"));
    bool ok = false;
    if (!GridSetTruth(grdCols->TextMatrix(row, colShow), ok))
      grdCols->SetRowHidden(row, chkShow->isChecked());
  }
}

void dlgGridSet::chkSqlNo_Click() {
  mShowSqlNo = chkSqlNo->isChecked() ? 1 : 0;
  // The check box switches the sort order with the search flag; the sort direction stays as
  // opening left it.
  const bool sortView = mShowSqlNo != 0;
  for (const char* k : {"Width", "DataType", "Alignment", "Format"})
    ResumeNext([&] { grdCols->SetColHidden(grdCols->ColIndex(QString::fromLatin1(k)), sortView); });
  for (const char* k : {"SqlNo", "SQLFlag"})
    ResumeNext([&] { grdCols->SetColHidden(grdCols->ColIndex(QString::fromLatin1(k)), !sortView); });
}

void dlgGridSet::renumberRows() {
  for (int row = grdCols->FixedRows(); row < grdCols->Rows(); ++row)
    grdCols->SetTextMatrix(row, 0, QString::number(row - grdCols->FixedRows() + 1));
}

void dlgGridSet::tbrTop_ButtonClick(const QString& key) {
  const QString k = key.toLower();
  if (k == QLatin1String("ok")) {
    if (ApplyGridSetting()) accept();
  } else if (k == QLatin1String("apply")) {
    ApplyGridSetting();
  } else if (k == QLatin1String("cancel")) {
    CancelGridSetting();
  } else if (k == QLatin1String("top") || k == QLatin1String("up") || k == QLatin1String("down") ||
             k == QLatin1String("bottom")) {
    const int code = k == QLatin1String("top") ? flexNMFirst
                     : k == QLatin1String("up") ? flexNMUp
                     : k == QLatin1String("down") ? flexNMDown
                                                  : flexNMLast;
    if (grdCols->Row() < grdCols->FixedRows()) return;
    const int before = grdCols->Row();
    // The new order is stored with the other settings on apply.
    mdlGridEx::ProcGridMove(grdCols, code, false, nullptr, QStringLiteral("GridDisp"));
    renumberRows();
    if (grdCols->Row() != before) IsChangeGrid = true;
  } else if (k == QLatin1String("add")) {
    InsertGridDispRow();
  } else if (k == QLatin1String("delete")) {
    DeleteGridDispRows();
  }
}

void dlgGridSet::CancelGridSetting() { reject(); }

void dlgGridSet::InsertGridDispRow() {
  ErrorTrap(kGridSetSource, QStringLiteral("InsertGridDispRow"), [&] {
    const int fixed = grdCols->FixedRows();
    const int cur = grdCols->Row();
    int newRow = -1;
    if (grdCols->Rows() > fixed && cur >= fixed) {
      const FlexNode node = grdCols->GetNode(cur);
      if (!node.IsNull()) newRow = node.AddNode(flexNTNextSibling).Row();
    }
    if (newRow < 0) {
      newRow = (grdCols->Rows() > fixed && cur >= fixed) ? cur + 1 : fixed;
      grdCols->AddItem(QString(), newRow);
      grdCols->SetIsSubtotal(newRow, true);
      grdCols->SetRowOutlineLevel(newRow, 0);
    }
    // The values a new definition row starts with; it is stored (with its ID) on apply.
    grdCols->SetTextMatrix(newRow, grdCols->ColIndex(QStringLiteral("IsShow")), QStringLiteral("False"));
    grdCols->SetTextMatrix(newRow, grdCols->ColIndex(QStringLiteral("SQLFlag")), QStringLiteral("False"));
    grdCols->SetTextMatrix(newRow, grdCols->ColIndex(QStringLiteral("Width")), QStringLiteral("1000"));
    grdCols->SetTextMatrix(newRow, grdCols->ColIndex(QStringLiteral("Alignment")), QStringLiteral("1"));
    grdCols->SetRow(newRow);
    renumberRows();
    IsChangeGrid = true;
  });
}

void dlgGridSet::DeleteGridDispRows() {
  ErrorTrap(kGridSetSource, QStringLiteral("DeleteGridDispRows"), [&] {
    const int fixed = grdCols->FixedRows();
    if (grdCols->Rows() <= fixed || grdCols->Row() < fixed) return;
    const int colKey = grdCols->ColIndex(QStringLiteral("Key"));
    for (int i = 0; i < grdCols->SelectedRows(); ++i) {
      const int row = grdCols->SelectedRow(i);
      if (row >= fixed && IsGridSetSystemKey(grdCols->TextMatrix(row, colKey))) {
        MsgBox(QStringLiteral(" ID GroupID OrderN Code Name等字段为系统字段，不允许删除，如果不想显示这些字段可以隐藏，"
                              "因为删除可能会导致意外的错误！"),
               vbExclamation);
        return;
      }
    }
    QString title;
    QList<qint32> rows;
    if (!mdlGridEx::ShowDelMsg(grdCols, title, rows)) return;
    std::sort(rows.begin(), rows.end(), std::greater<qint32>());
    const int colId = grdCols->ColIndex(QStringLiteral("ID"));
    for (qint32 row : rows) {
      if (row < fixed || row >= grdCols->Rows()) continue;
      const qint32 id = qint32(NumberOfText(grdCols->TextMatrix(row, colId)));
      if (id > 0) mDeletedIDs << id;
      grdCols->RemoveItem(row);
    }
    renumberRows();
    IsChangeGrid = true;
  });
}

bool dlgGridSet::SaveGridSetting() {
  if (NumberOfText(txtFixRows->text()) < 1) txtFixRows->setText(QStringLiteral("1"));
  const double rowHeight = NumberOfText(txtRowHeigh->text());
  const double fixRows = NumberOfText(txtFixRows->text());
  const double frozenCols = NumberOfText(txtFrozenCols->text());
  const int wordWrap = chkWordWrap->isChecked() ? 1 : 0;
  const QString funcList = txtFuncList->text();
  const QString gridType = QString::number(mGridType);

  // The rows to write, duplicates left out (the user is told about each one).
  QList<GridSetRowWrite> writes;
  QStringList missing;
  if (IsChangeGrid) {
    const int colKey = grdCols->ColIndex(QStringLiteral("Key"));
    const int colId = grdCols->ColIndex(QStringLiteral("ID"));
    const int colShow = grdCols->ColIndex(QStringLiteral("IsShow"));
    const int colFlag = grdCols->ColIndex(QStringLiteral("SQLFlag"));
    QSet<QString> seen;
    for (int row = grdCols->FixedRows(); row < grdCols->Rows(); ++row) {
      GridSetRowWrite w;
      w.row = row;
      w.key = grdCols->TextMatrix(row, colKey);
      // Column keys are matched without case everywhere, so "Code" and "code" are one key.
      const QString lower = w.key.toLower();
      if (seen.contains(lower)) {
        MsgBox(QStringLiteral("编码【") + w.key +
                   QStringLiteral("】已经存在！重复编码将不能保持，请更改重复的编码使其唯一"),
               vbExclamation);
        continue;
      }
      seen.insert(lower);
      w.id = qint32(std::lround(NumberOfText(grdCols->TextMatrix(row, colId))));
      w.exists = IsExistField(w.key, mRsTable.get());
      if (!w.exists && !mTblName.isEmpty() && !IsGridSetVirtualKey(lower)) missing << w.key;
      bool ok = false;
      const bool shown = GridSetTruth(grdCols->TextMatrix(row, colShow), ok);
      w.isHidden = ok ? (shown ? 0 : 1) : 0;
      const bool flag = GridSetTruth(grdCols->TextMatrix(row, colFlag), ok);
      w.sqlFlag = ok ? (flag ? 1 : 0) : 1;
      writes << w;
    }
  }

  if (!gDbSys) {
    MsgBox(QStringLiteral("表格设置保存失败：配置数据库没有打开"), vbExclamation);
    return false;
  }
  DataLink& db = *gDbSys;
  QString failedSql;
  QList<QPair<int, qint32>> newIds;  // row, ID given on insert
  auto exec = [&](const QString& sql) {
    if (!db.Execute(sql, 600)) {
      failedSql = sql;
      RaiseError(3001, db.LastError(), kGridSetSource);
    }
  };
  auto cell = [&](int row, const char* key) {
    return grdCols->TextMatrix(row, grdCols->ColIndex(QString::fromLatin1(key)));
  };
  CaughtError err;
  bool inTrans = false;
  const bool ok = TryRun([&] {
    if (!db.BeginTrans()) RaiseError(3001, db.LastError(), kGridSetSource);
    inTrans = true;
    exec(QStringLiteral("Update GridList Set RowHeight =") + SqlNumber(rowHeight) +
         QStringLiteral(",FixRows=") + SqlNumber(fixRows) + QStringLiteral(", WordWrap=") +
         QString::number(wordWrap) + QStringLiteral(" Where GridType=") + gridType);
    exec(QStringLiteral("Update GridList Set FrozenCols=") + SqlNumber(frozenCols) +
         QStringLiteral(" Where GridType=") + gridType);
    exec(QStringLiteral("Update GridList Set FuncList ='") + SqlEsc(funcList) +
         QStringLiteral("' Where GridType=") + gridType);
    if (!IsChangeGrid) return;
    for (qint32 id : mDeletedIDs)
      exec(QStringLiteral("Delete From GridDisp Where ID=") + QString::number(id) +
           QStringLiteral(" And GridType=") + gridType);
    for (GridSetRowWrite& w : writes) {
      const QString orderNo = QString::number(w.row - grdCols->FixedRows() + 1);
      if (w.id <= 0) {
        // Taken inside this transaction, so no other writer gets the same ID.
        w.id = mdlIndex::GetNewID(db, QStringLiteral("GridDisp"));
        exec(QStringLiteral("Insert Into GridDisp (ID, GridType, OrderNo, Width, Alignment) Values (") +
             QString::number(w.id) + QLatin1Char(',') + gridType + QLatin1Char(',') + orderNo +
             QStringLiteral(",1000,1)"));
        newIds << qMakePair(w.row, w.id);
      }
      const QString where = QStringLiteral(" Where ID= ") + QString::number(w.id);
      if (!w.exists)
        exec(QStringLiteral("Update GridDisp Set DBNotExist=1") + where);
      else if (mRsTable)
        exec(QStringLiteral("Update GridDisp Set DBNotExist=0") + where);
      exec(QStringLiteral("Update GridDisp Set [Key]='") + SqlEsc(w.key) + QStringLiteral("', IsHidden = ") +
           QString::number(w.isHidden) + QStringLiteral(" , Caption = '") + SqlEsc(cell(w.row, "Caption")) +
           QStringLiteral("',Format='") + SqlEsc(cell(w.row, "Format")) + QStringLiteral("', OrderNo = ") +
           orderNo + QStringLiteral(", Width =") + SqlNumber(NumberOfText(cell(w.row, "Width"))) +
           QStringLiteral(" ,Alignment=") + SqlNumber(NumberOfText(cell(w.row, "Alignment"))) +
           QStringLiteral(",DataType =") + SqlNumber(NumberOfText(cell(w.row, "DataType"))) +
           QStringLiteral(" ,SqlNo=") + SqlNumber(NumberOfText(cell(w.row, "SqlNo"))) +
           QStringLiteral(" ,SQLFlag=") + QString::number(w.sqlFlag) + where);
      exec(QStringLiteral("Update GridDisp Set SortMode = '") + SqlEsc(cell(w.row, "SortMode")) +
           QLatin1Char('\'') + where);
      exec(QStringLiteral("Update GridDisp Set TotalFunc = '") + SqlEsc(cell(w.row, "TotalFunc")) +
           QLatin1Char('\'') + where);
      exec(QStringLiteral("Update GridDisp Set EditType='") + SqlEsc(cell(w.row, "EditType")) +
           QLatin1Char('\'') + where);
    }
  }, &err) && TryRun([&] {
    inTrans = false;
    if (!db.CommitTrans()) RaiseError(3001, db.LastError(), kGridSetSource);
  }, &err);
  if (!ok) {
    if (inTrans) db.RollbackTrans();
    mdlFile::WriteErrorLog(this, QStringLiteral("SaveGridSetting"), failedSql, err.description);
    MsgBox(QStringLiteral("表格设置保存失败，没有保存任何更改：") + QStringLiteral("\r\n") + err.description,
           vbExclamation);
    return false;
  }

  // Stored: the dialog now shows what the definition holds.
  const int colId = grdCols->ColIndex(QStringLiteral("ID"));
  for (const auto& p : newIds) grdCols->SetTextMatrix(p.first, colId, QString::number(p.second));
  if (IsChangeGrid) {
    mDeletedIDs.clear();
    renumberRows();
  }

  if (mGrid) {
    ResumeNext([&] { mGrid->SetRowHeightMin(rowHeight < 270 ? 300 : int(rowHeight)); });
    ResumeNext([&] { mGrid->SetWordWrap(wordWrap != 0); });
    ResumeNext([&] {
      if (fixRows > mGrid->Rows()) mGrid->SetRows(mGrid->Rows() + 1);
      mGrid->SetFixedRows(int(std::lround(fixRows)));
    });
    ResumeNext([&] { mGrid->SetFrozenCols(int(std::lround(frozenCols))); });
  }

  if (!missing.isEmpty())
    MsgBox(QStringLiteral("[") + missing.join(QLatin1Char(',')) +
               QStringLiteral("]等字段在数据库中不存在,可能无法起作用，该提示对系统正常使用毫无影响！"),
           vbInformation);
  return true;
}

bool dlgGridSet::ApplyGridSetting() {
  if (!SaveGridSetting()) return false;
  ResumeNext([&] { mdlGridEx::ReloadGridDisp(mGrid, mAppliedGridType, mMsgID); });
  ResumeNext([&] {
    const clsGridDispPtr disp = GridDispCache.Item(GridDispKey(mAppliedGridType));
    if (disp) disp->SetFuncList(txtFuncList->text());
  });
  if (mGridSum) ResumeNext([&] { mdlGridEx::PrepareGrid(mGridSum, mAppliedGridType, false, 0); });
  return true;
}

void dlgGridSet::cmdCheck_Click() {
  mdlGridSetting::CheckGridFunc(mTblName, true, mGridType, txtFuncList->text(), -1);
}

bool dlgGridSet::IsExistField(const QString& sField, Recordset* rs) {
  if (!mRsTable) return true;
  if (sField.toLower() == QLatin1String("groupname")) return true;
  bool found = false;
  ResumeNext([&] { found = rs && rs->HasField(sField); });
  return found;
}

bool dlgGridSet::RsFieldAdd(const QString& sField, qint32 aType, const QString& strTable) {
  const QString table = strTable.trimmed();
  if (table.isEmpty() || IsGridSetLockedTable(table.toLower())) return false;
  if (sField.toLower() == QLatin1String("groupname")) return false;
  if (!IsPlainSqlName(sField) || !IsPlainSqlName(table)) {
    mdlFile::WriteErrorLog(this, QStringLiteral("RsFieldAdd"), table + QLatin1Char('.') + sField,
                           QStringLiteral("not a plain column or table name"));
    return false;
  }
  QString type;
  switch (aType) {
    case 3: type = QStringLiteral(" int Default(0)"); break;
    case 7:
    case 133:
    case 134: type = QStringLiteral(" datetime DEFAULT (date())"); break;
    case 14: type = QStringLiteral(" float Default(0)"); break;
    case 200: type = QStringLiteral(" varchar(100)"); break;
    default: return false;
  }
  if (!gSys.DB) return false;
  QString sql = QStringLiteral("alter table ") + mdlGridSetting::QuoteIdentifier(table) + QStringLiteral(" add ") +
                mdlGridSetting::QuoteIdentifier(sField) + type;
  if (gSys.DB->DBType == 1) sql.replace(QStringLiteral("date()"), QStringLiteral("getdate()"));
  // The server runs an ADD with a default as two statements: both or neither.
  DataLink& db = *gSys.DB;
  const bool inTrans = db.BeginTrans();
  bool ok = db.Execute(sql, 600);
  const QString err = db.LastError();
  if (inTrans) ok = ok ? db.CommitTrans() : (db.RollbackTrans(), false);
  if (!ok) {
    mdlFile::WriteErrorLog(this, QStringLiteral("RsFieldAdd"), sql, err.isEmpty() ? db.LastError() : err);
    return false;
  }
  // The grid type's own table: later field checks see the new column.
  if (table.compare(mTblName, Qt::CaseInsensitive) == 0)
    mRsTable = gSys.DB->OpenRs(QStringLiteral("Select * From ") + mTblName + QStringLiteral(" Where 1=-1"));
  return true;
}

bool dlgGridSet::RsFeildDelete(const QString& sField, const QString& strTable) {
  const QString table = strTable.trimmed();
  if (table.isEmpty() || !gSys.DB) return false;
  if (!IsPlainSqlName(sField) || !IsPlainSqlName(table)) {
    mdlFile::WriteErrorLog(this, QStringLiteral("RsFeildDelete"), table + QLatin1Char('.') + sField,
                           QStringLiteral("not a plain column or table name"));
    return false;
  }
  const QString sql = QStringLiteral("alter table ") + mdlGridSetting::QuoteIdentifier(table) +
                      QStringLiteral(" drop column  ") + mdlGridSetting::QuoteIdentifier(sField) +
                      QLatin1Char(' ');
  const bool ok = gSys.DB->Execute(sql, 600);
  if (!ok) {
    mdlFile::WriteErrorLog(this, QStringLiteral("RsFeildDelete"), sql, gSys.DB->LastError());
    return false;
  }
  if (table.compare(mTblName, Qt::CaseInsensitive) == 0)
    mRsTable = gSys.DB->OpenRs(QStringLiteral("Select * From ") + mTblName + QStringLiteral(" Where 1=-1"));
  return true;
}

void dlgGridSet::Form_Unload() {
  ResumeNext([&] { mdlReg::SaveFormPositionEx(this, QString::number(mGridType)); });
  ResumeNext([&] {
    mdlReg::SaveSettingValue(QStringLiteral("chkShow") + QString::number(mGridType), chkShow->isChecked() ? 1 : 0);
  });
}

void dlgGridSet::done(int result) {
  if (mLoaded && !mUnloaded) {
    mUnloaded = true;
    Form_Unload();
  }
  QDialog::done(result);
}
