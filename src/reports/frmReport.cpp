/*
 * Runs the statistics window: a tree of entries on the left, and on the right the conditions and
 * options over a chart and a list. The openers at the end share one window and call Init before
 * show, because the first showEvent runs Form_Load, which reads the saved settings, presets the
 * dates, loads the tree and then sets up the current entry through InitAnlyInfo. Tree levels below
 * the first are read when a node is expanded, in place of a placeholder child. Clicking a leaf
 * changes the entry, and closing the window writes the settings back.
 */
#include "reports/frmReport.h"
#include "reports/mdlRemind.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItems.h"
#include "grid/GridDispCache.h"
#include "lists/mdlDateRange.h"
#include "grid/mdlGridEx.h"
#include "platform/db/DataLink.h"
#include "platform/ui/DateKeys.h"
#include "platform/ui/ChartView.h"
#include "platform/ui/ControlTag.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/MainLink.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/frmDocumentCmdHooks.h"
#include "system/mdlFile.h"
#include "system/mdlReg.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"

namespace {

const QString kSource = QStringLiteral("frmReport");

// The date presets of the find button's menu: caption and key.
const QList<QPair<QString, QString>>& DatePresets() {
  static const QList<QPair<QString, QString>> presets = {
      {QStringLiteral("当日报表"), QStringLiteral("DayCur")},
      {QStringLiteral("昨天报表"), QStringLiteral("DayPre")},
      {QStringLiteral("前天报表"), QStringLiteral("DayPrePre")},
      {QStringLiteral("最近3天"), QStringLiteral("DayThree")},
      {QStringLiteral("最近一周"), QStringLiteral("Week")},
      {QStringLiteral("上周报表"), QStringLiteral("lastweek")},
      {QStringLiteral("本周至今"), QStringLiteral("thisweek")},
      {QStringLiteral("本月至今"), QStringLiteral("MonthCur")},
      {QStringLiteral("上月报表"), QStringLiteral("MonthOne")},
      {QStringLiteral("本年度上半年"), QStringLiteral("HalfYear")},
      {QStringLiteral("本年度下半年"), QStringLiteral("halfyearnext")},
      {QStringLiteral("本年至今"), QStringLiteral("Year")},
      {QStringLiteral("建账至今"), QStringLiteral("AllDate")}};
  return presets;
}

// The window deletes itself on close, and QPointer then turns null by itself, so the openers see
// that they must create a new one instead of using a dangling pointer.
QPointer<frmReport>& SharedWindow() {
  static QPointer<frmReport> window;
  return window;
}

QWidget* OwnerWidget() {
  IMainWindow* main = ::MainWindow();
  return main ? main->Widget() : nullptr;
}

// An index from 0 up is stored in the property "Index"; the default -1 leaves the property unset.
// Controls that repeat share one object name and are told apart by it, for example the seven
// frames named frameSql with Index 0 to 6.
template <class T>
T* Named(T* w, const QString& name, int index = -1) {
  w->setObjectName(name);
  if (index >= 0) w->setProperty("Index", index);
  return w;
}

}  // namespace

// Just builds the controls. Settings and data wait for Form_Load, since the openers call Init
// after construction. Qt::Window keeps it a separate window although it has an owner, which still
// destroys it along with itself.
frmReport::frmReport(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("frmReport"));
  setAttribute(Qt::WA_DeleteOnClose);
  buildUi();
}

frmReport::~frmReport() = default;

// Has to run before the first show, as Form_Load works from these members. It also resets the
// caption and the reminder and debug values, so an opener that wants others sets them after this
// call, as OpenRemind does.
void frmReport::Init(qint32 lAnlyType, const QString& strTablName, const QString& strRptIndex,
                     bool bShowNav) {
  mlngAnlyType = lAnlyType;
  mstrTableName = strTablName;
  mlngShowDebug = 0;
  mstrRptIndex = strRptIndex;
  mbShowNav = bShowNav;
  mstrCaption = QStringLiteral("报表统计");
  mlngRemindFlag = 0;
  mlngGridType = 0;
}

// ---- controls ------------------------------------------------------------------------------

void frmReport::buildUi() {
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(4, 4, 4, 4);

  // Top band: toolbar, template list, condition layouts.
  tbrTop = Named(new QToolBar(this), QStringLiteral("tbrTop"));
  tbrTop->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  auto addButton = [&](const QString& caption, const QString& key, QMenu* menu = nullptr) {
    QAction* a = tbrTop->addAction(caption);
    a->setObjectName(key);
    // Buttons other than these two get an empty tip, for which Qt shows the action's text instead.
    a->setToolTip(key == QLatin1String("Find") ? caption
                  : key == QLatin1String("Export") ? QStringLiteral("导出到Excel")
                                                   : QString());
    // The key is captured by value: the connection lives as long as the action, while addButton's
    // parameters are gone when it returns.
    connect(a, &QAction::triggered, this, [this, key] { tbrTop_ButtonClick(key); });
    if (menu) {
      a->setMenu(menu);
      // The tool button exists only once the action is in the toolbar. MenuButtonPopup splits it:
      // the main part still triggers the button's own key, and the arrow opens the menu, so a
      // click on the find button does not open the date presets.
      if (auto* b = qobject_cast<QToolButton*>(tbrTop->widgetForAction(a)))
        b->setPopupMode(QToolButton::MenuButtonPopup);
    }
    return a;
  };
  auto menuOf = [&](const QList<QPair<QString, QString>>& entries) {
    auto* m = new QMenu(this);
    for (const auto& [caption, key] : entries) {
      QAction* a = m->addAction(caption);
      a->setObjectName(key);
      // The init-capture makes a copy of the key, which comes from a structured binding over a
      // list that does not outlive the constructor.
      connect(a, &QAction::triggered, this, [this, key = key] { tbrTop_ButtonMenuClick(key); });
    }
    return m;
  };
  addButton(QStringLiteral("查询"), QStringLiteral("Find"), menuOf(DatePresets()));
  tbrTop->addSeparator();
  addButton(QStringLiteral("导出"), QStringLiteral("Export"));
  addButton(QStringLiteral("打印"), QStringLiteral("PrintPreview"),
            menuOf({{QStringLiteral("报表设置"), QStringLiteral("RptDesign")}}));
  cmbFile = Named(new QComboBox(this), QStringLiteral("cmbFile"));
  cmbFile->setEditable(true);
  cmbFile->setMinimumWidth(140);
  // activated is sent for a choice by the user and not for setCurrentIndex in code, so filling the
  // list leaves mstrRptFileName alone.
  connect(cmbFile, &QComboBox::activated, this, [this] { mstrRptFileName = cmbFile->currentText(); });
  tbrTop->addWidget(cmbFile);
  addButton(QStringLiteral("设置"), QStringLiteral("Set"),
            menuOf({{QStringLiteral("设置缺省报表"), QStringLiteral("dftrpt")},
                    {QStringLiteral("设置提前提醒天数"), QStringLiteral("settipdays")},
                    {QStringLiteral("设置班次时间"), QStringLiteral("setbc")}}));
  addButton(QStringLiteral("退出"), QStringLiteral("Exit"));
  main->addWidget(tbrTop);
  main->addWidget(buildConditionLayouts());

  // Left: the entry tree; right: conditions and options over the result.
  auto* split = Named(new QSplitter(Qt::Horizontal, this), QStringLiteral("elcMain"));
  auto* left = new QWidget(split);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  treeGroup = Named(new QTreeWidget(left), QStringLiteral("treeGroup"));
  treeGroup->setHeaderHidden(true);
  treeGroup->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(treeGroup, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { treeGroup_NodeClick(n); });
  connect(treeGroup, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* n) { treeGroup_Expand(n); });
  connect(treeGroup, &QWidget::customContextMenuRequested, this, [this] { ShowPopupMenu(1); });
  leftLayout->addWidget(treeGroup);
  chkShowRemind = Named(new QCheckBox(QStringLiteral("启动时自动显示提醒内容"), left), QStringLiteral("chkShowRemind"));
  leftLayout->addWidget(chkShowRemind);

  auto* right = new QSplitter(Qt::Vertical, split);
  right->addWidget(buildOptions());
  right->addWidget(buildResult());
  // Extra height goes to the result pane, while the conditions above keep theirs.
  right->setStretchFactor(1, 1);
  split->addWidget(left);
  split->addWidget(right);
  split->setStretchFactor(1, 1);
  // The two widths add up to the 1000 pixels the window is given below.
  split->setSizes({220, 780});
  main->addWidget(split, 1);
  resize(1000, 680);
}

// Builds seven alternative condition frames, all hidden. Each control list gets one entry per
// frame, null where the frame lacks that control, so that one index reaches the same frame in all
// lists. Frame 3, for example, has dates but a null txtYear[3], and frame 5 has a year but a null
// cmbPeriod[5]. Code that indexes these lists must know which kind of frame it has.
QWidget* frmReport::buildConditionLayouts() {
  auto* band = new QWidget(this);
  auto* row = new QHBoxLayout(band);
  row->setContentsMargins(0, 0, 0, 0);
  for (int k = 0; k <= 6; ++k) {
    const bool titled = k == 0 || k == 2 || k == 3 || k == 4;
    auto* frame = Named(new QGroupBox(titled ? QStringLiteral("查询条件") : QString(), band), QStringLiteral("frameSql"), k);
    auto* h = new QHBoxLayout(frame);
    QDateTimeEdit *start = nullptr, *end = nullptr;
    QLineEdit* year = nullptr;
    QSpinBox* spin = nullptr;
    QComboBox* period = nullptr;
    if (titled) {
      // Frame 3 picks months; the other dated frames go down to the second, which the shift times
      // set by applyPresets need.
      const QString format = k == 3 ? QStringLiteral("yyyy-MM") : QStringLiteral("yyyy-MM-dd HH:mm:ss");
      start = Named(new QDateTimeEdit(frame), QStringLiteral("dtpStart"), k);
      end = Named(new QDateTimeEdit(frame), QStringLiteral("dtpEnd"), k);
      for (QDateTimeEdit* e : {start, end}) {
        e->setDisplayFormat(format);
        e->setCalendarPopup(true);
        TypeWholeDates(e);
      }
      h->addWidget(new QLabel(QStringLiteral("起始日期："), frame));
      h->addWidget(start);
      h->addWidget(new QLabel(QStringLiteral("终止日期："), frame));
      h->addWidget(end);
    } else {
      year = Named(new QLineEdit(frame), QStringLiteral("txtYear"), k);
      year->setMaximumWidth(70);
      spin = Named(new QSpinBox(frame), QStringLiteral("UpDownYear"), k);
      // The range is set before valueChanged is connected. It moves the spin box from 0 to 1900,
      // and that value would otherwise be written into the year field.
      spin->setRange(1900, 9999);
      // Narrow enough to leave just the arrows; the year itself is shown and typed in the line
      // edit beside it.
      spin->setFixedWidth(18);
      spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
      connect(spin, &QSpinBox::valueChanged, this, [year](int v) { year->setText(QString::number(v)); });
      h->addWidget(new QLabel(QStringLiteral("年份："), frame));
      h->addWidget(year);
      h->addWidget(spin);
      if (k == 1 || k == 6) {
        period = Named(new QComboBox(frame), QStringLiteral("cmbPeriod"), k);
        h->addWidget(new QLabel(QStringLiteral("时期："), frame));
        h->addWidget(period);
      }
    }
    h->addStretch(1);
    // All six lists must be appended to on every pass, nulls included, or the indexes of the later
    // frames would shift.
    frameSql << frame;
    dtpStart << start;
    dtpEnd << end;
    txtYear << year;
    UpDownYear << spin;
    cmbPeriod << period;
    frame->setVisible(false);
    row->addWidget(frame, 1);
  }
  return band;
}

QWidget* frmReport::buildOptions() {
  auto* area = new QWidget(this);
  auto* v = new QVBoxLayout(area);
  v->setContentsMargins(0, 0, 0, 0);
  frameSQLCon = Named(new QGroupBox(QStringLiteral("条件"), area), QStringLiteral("frameSQLCon"));
  auto* conLayout = new QVBoxLayout(frameSQLCon);
  auto* scroll = new QScrollArea(frameSQLCon);
  // The panel keeps its own size instead of being stretched to the area. Code that puts controls
  // on it must resize it, or they are cut off and no scroll bar appears.
  scroll->setWidgetResizable(false);
  scroll->setFrameShape(QFrame::NoFrame);
  // Created without a parent, because setWidget hands it to the scroll area, which then owns it.
  panelHost = Named(new QWidget(), QStringLiteral("panelHost"));
  scroll->setWidget(panelHost);
  scroll->setMinimumHeight(60);
  conLayout->addWidget(scroll);
  chkSqlLike = Named(new QCheckBox(QStringLiteral("模糊查询"), frameSQLCon), QStringLiteral("chkSqlLike"));
  conLayout->addWidget(chkSqlLike);
  v->addWidget(frameSQLCon, 1);

  frameShow = Named(new QGroupBox(area), QStringLiteral("frameShow"));
  auto* opts = new QHBoxLayout(frameShow);
  // Takes the member pointer by reference and fills it in, so the boxes appear in the row in the
  // order of the calls.
  auto box = [&](QCheckBox*& member, const QString& caption, const QString& name) {
    member = Named(new QCheckBox(caption, frameShow), name);
    opts->addWidget(member);
  };
  box(chkShowXJ, QStringLiteral("显示小计"), QStringLiteral("chkShowXJ"));
  box(chkShowZJ, QStringLiteral("显示总计"), QStringLiteral("chkShowZJ"));
  box(chkMegre, QStringLiteral("自动合并相同内容"), QStringLiteral("chkMegre"));
  box(chkUnitHB, QStringLiteral("单位合并汇总"), QStringLiteral("chkUnitHB"));
  box(chkShowZero, QStringLiteral("本期发生额为0不显示"), QStringLiteral("chkShowZero"));
  box(chkQMShowZero, QStringLiteral("不显示期末数量为0的商品"), QStringLiteral("chkQMShowZero"));
  box(chkShowUnExec, QStringLiteral("仅显示未执行数量"), QStringLiteral("chkShowUnExec"));
  box(chkShowSizeColor, QStringLiteral("按颜色尺寸统计"), QStringLiteral("chkShowSizeColor"));
  box(chkShowPiHao, QStringLiteral("按批号统计"), QStringLiteral("chkShowPiHao"));
  box(chkNotShowDel, QStringLiteral("不显示已删除物料"), QStringLiteral("chkNotShowDel"));
  box(chkHideBF, QStringLiteral("不显示报废资产"), QStringLiteral("chkHideBF"));
  opts->addStretch(1);
  // Each entry shows the boxes it uses: hidden until then, the row of every box would widen
  // the window past the screen on its first showing.
  for (QCheckBox* b : {chkUnitHB, chkShowZero, chkQMShowZero, chkShowUnExec, chkShowSizeColor, chkShowPiHao,
                       chkNotShowDel, chkHideBF})
    b->setVisible(false);
  v->addWidget(frameShow);

  // Each box keeps its member; the sub-total and total boxes also write the entry's row.
  auto keep = [this](QCheckBox* b, qint32* member, const char* column = nullptr) {
    // clicked is sent for the user's clicks and not for setChecked. When Form_Load sets the boxes
    // from the saved settings, no member is overwritten and no row is updated.
    connect(b, &QCheckBox::clicked, this, [this, b, member, column] {
      *member = b->isChecked() ? 1 : 0;
      // Boxes without a column stop here, as do all of them when there is no system database: the
      // choice then lasts in the member alone.
      if (!column || !gDbSys) return;
      // The table and the entry are read at the moment of the click, so the entry open at that
      // time is changed. Ticking the sub-total box on entry 12 sets ShowXJ = 1 in the AnlyList row
      // with ID 12.
      gDbSys->Execute(QStringLiteral("Update ") + mstrTableName + QStringLiteral("  Set ") +
                      QLatin1String(column) + QStringLiteral(" = ") + QString::number(*member) +
                      QStringLiteral(" Where ID=") + QString::number(mlngAnlyType));
    });
  };
  keep(chkSqlLike, &mlngSqlLike);
  keep(chkNotShowDel, &mlngNotShowDel);
  keep(chkShowSizeColor, &mlngShowSizeColor);
  keep(chkShowPiHao, &mlngShowPiHao);
  keep(chkUnitHB, &mlngUnitHB);
  keep(chkShowZero, &mlngShowZero);
  keep(chkQMShowZero, &mlngQMShowZero);
  keep(chkShowUnExec, &mlngShowUnExec);
  keep(chkMegre, &mlngMegre);
  keep(chkShowXJ, &mlngShowXJ, "ShowXJ");
  keep(chkShowZJ, &mlngShowZJ, "ShowZJ");

  txtSql = Named(new QPlainTextEdit(area), QStringLiteral("txtSql"));
  txtSql->setMaximumHeight(80);
  txtSql->installEventFilter(this);
  v->addWidget(txtSql);
  return area;
}

QWidget* frmReport::buildResult() {
  tabRpt = Named(new QTabWidget(this), QStringLiteral("tabRpt"));
  msChartRpt = new ChartView(tabRpt);
  tabRpt->addTab(msChartRpt, QStringLiteral("图解式"));
  auto* listPage = new QWidget(tabRpt);
  auto* v = new QVBoxLayout(listPage);
  v->setContentsMargins(0, 0, 0, 0);
  grdPage = Named(new FlexGrid(listPage), QStringLiteral("grdPage"));
  grdPage->SetCols(1);
  grdPage->SetRows(1);
  grdPage->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grdPage, &QWidget::customContextMenuRequested, this, [this] { ShowPopupMenu(0); });
  // The handler answers through the cancel reference, so this connection has to stay a direct one;
  // a queued call would come too late to stop the edit.
  connect(grdPage, &FlexGrid::BeforeEdit, this, [this](int r, int c, bool& cancel) { grdPage_BeforeEdit(r, c, cancel); });
  v->addWidget(grdPage, 1);
  pageBar = new QWidget(listPage);
  auto* h = new QHBoxLayout(pageBar);
  h->setContentsMargins(0, 0, 0, 0);
  tbrPage = Named(new QToolBar(pageBar), QStringLiteral("tbrPage"));
  for (const auto& [caption, key, tip] :
       {std::tuple{QStringLiteral("首页"), QStringLiteral("First"), QStringLiteral("跳转到首项")},
        std::tuple{QStringLiteral("前页"), QStringLiteral("Pre"), QStringLiteral("跳转到前项")},
        std::tuple{QStringLiteral("后页"), QStringLiteral("Next"), QStringLiteral("跳转到下项")},
        std::tuple{QStringLiteral("末页"), QStringLiteral("Last"), QStringLiteral("跳转到最后项")}}) {
    QAction* a = tbrPage->addAction(caption);
    a->setObjectName(key);
    a->setToolTip(tip);
    connect(a, &QAction::triggered, this, [this, key = key] { tbrPage_ButtonClick(key); });
  }
  tbrPage->addSeparator();
  h->addWidget(tbrPage);
  h->addWidget(new QLabel(QStringLiteral("每页记录数"), pageBar));
  txtPageSize = Named(new QLineEdit(pageBar), QStringLiteral("txtPageSize"));
  txtPageSize->setMaximumWidth(60);
  // textChanged is also sent for setText, so mlngPageSize follows the field whether the user or
  // Form_Load filled it.
  connect(txtPageSize, &QLineEdit::textChanged, this,
          [this](const QString& t) { mlngPageSize = vb::CLng(QVariant(vb::Val(t))); });
  h->addWidget(txtPageSize);
  lblPageInfo = Named(new QLabel(pageBar), QStringLiteral("lblPageInfo"));
  h->addWidget(lblPageInfo, 1);
  v->addWidget(pageBar);
  pageBar->setVisible(false);
  tabRpt->addTab(listPage, QStringLiteral("列表式"));
  // The chart was added first and is page 0; the window opens on the list, page 1.
  tabRpt->setCurrentIndex(1);
  return tabRpt;
}

// ---- loading ---------------------------------------------------------------------------------

void frmReport::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window is shown again after being hidden or minimised too; the flag keeps the loading to the
  // first time.
  if (!mbLoaded) Form_Load();
}

// The order of the steps matters: settings first, since the date presets and the tree filter read
// them, then the tree, then the reminder marks that are drawn on it, and last the current entry.
// An error ends the sequence where it happens and leaves the remaining steps undone.
void frmReport::Form_Load() {
  if (mbLoaded) return;
  const bool loaded = ErrorTrap(QStringLiteral("frmReport"), QStringLiteral("Form_Load"), [&] {
    setWindowTitle(mstrCaption);
    // Time of day at which a working day begins. applyPresets builds its date ranges on it, so it
    // is read before that call.
    mstrDayTimeStart = mdlReg::GetSettingValue(QStringLiteral("DayTimeStart"), QStringLiteral("00:00:00")).toString();
    chkShowRemind->setVisible(mlngRemindFlag == 1);
    chkShowRemind->setChecked(
        vb::Val(mdlReg::GetSettingValue(QStringLiteral("ShowRemind") + QString::number(gSoftID), 0)) == 1);
    // Reads one number under the name prefixed with "frmReport", such as "frmReportPageSize", the
    // names that saveSettings writes. The second argument counts as long as nothing has been
    // saved.
    auto option = [](const char* name, int dft) {
      return vb::CLng(QVariant(vb::Val(mdlReg::GetSettingValue(QStringLiteral("frmReport") + QLatin1String(name), dft))));
    };
    mlngShowZero = option("ShowZero", 0);
    mlngQMShowZero = option("QMShowZero", 0);
    mlngUnitHB = option("UnitHB", 0);
    mlngShowSizeColor = option("ShowSizeColor", 0);
    mlngShowPiHao = option("ShowPiHao", 0);
    mlngSqlLike = option("SqlLike", 1);
    mlngNotShowDel = option("NotShowDel", 0);
    const qint32 pageSize = option("PageSize", 600);
    txtPageSize->setText(QString::number(pageSize));
    mlngPageSize = pageSize;
    chkSqlLike->setChecked(mlngSqlLike == 1);
    chkNotShowDel->setChecked(mlngNotShowDel == 1);
    chkShowSizeColor->setChecked(mlngShowSizeColor == 1);
    chkShowPiHao->setChecked(mlngShowPiHao == 1);
    chkUnitHB->setChecked(mlngUnitHB == 1);
    chkQMShowZero->setChecked(mlngQMShowZero == 1);
    // Read before loadTree, because expanding a node uses it to decide whether entries with IsHide
    // set are listed.
    mlngShowHideRpt = vb::CLng(QVariant(vb::Val(mdlReg::GetSettingValue(QStringLiteral("ShowHideRpt"), 0))));
    applyPresets();
    // Hides the whole left pane, the reminder check box included, not the tree alone.
    treeGroup->parentWidget()->setVisible(mbShowNav);
    txtSql->setVisible(mlngShowDebug == 1);
    loadTree();
    // The reminder window marks the entries with due rows; the plan window shows the marks
    // its command has just found.
    QStringList unmarked;
    // Comes after loadTree, as the marks go onto existing nodes, and before ShowTipMarks, which
    // shows what was found. Entries that could not be queried are collected and told in one
    // message.
    if (mlngRemindFlag == 1) mdlRpt::MarkTipEntries(0, mstrRptIndex, &unmarked);
    if (mlngRemindFlag == 1 || mlngClickSql == 1) mdlRpt::ShowTipMarks(treeGroup);
    if (!unmarked.isEmpty())
      MsgBox(QStringLiteral("以下提醒项目没有能查询，原因已写入错误日志：\n") + unmarked.join(QLatin1Char('\n')),
             vbExclamation);
    mdlGridEx::PrepareGrid(grdPage, mlngGridType, true, 0);
    InitAnlyInfo(mlngAnlyType, true);
    if (mlngAnlyType > 0) {
      // Node keys are the entry's ID followed by K, so entry 12 is looked up as "12K", the form in
      // which loadTree and addTreeLevel add it.
      if (QTreeWidgetItem* nd = mdlIndex::NodeByKey(treeGroup, QString::number(mlngAnlyType) + QLatin1Char('K'))) {
        // Setting the current item sends no itemClicked, so treeGroup_NodeClick does not run and
        // the entry is not set up a second time.
        treeGroup->setCurrentItem(nd);
        // The tag holds the depth in the tree, 1 for a top entry. The reminder window runs the
        // entry at once only from depth 2 on, so a top entry is selected but not queried.
        if (mlngRemindFlag == 1 && mdlIndex::NodeTagNum(nd) > 1) LoadRsToGrid(mlngAnlyType);
      }
    }
    mbLoaded = true;
    // The reminder flag is part of the name, so the reminder window and the normal one each
    // remember their own position, as "frmReport1" and "frmReport0".
    mdlReg::RestoreFormPositionEx(this, objectName() + QString::number(mlngRemindFlag), true);
  });
  // Set after a failure as well: otherwise every later showEvent would load again into half-filled
  // controls and repeat the message.
  mbLoaded = true;
  // A window that stopped halfway says so rather than looking complete.
  if (!loaded) MsgBox(QStringLiteral("统计窗口没有能完全打开，原因已写入错误日志。"), vbExclamation);
}

void frmReport::applyPresets() {
  const QDate t = mdlSystem::DateRangeNow().date();
  // A saved value not in the form HH:mm:ss, such as "8:00", gives an invalid time, and the ranges
  // then begin at midnight.
  const QTime s = QTime::fromString(mstrDayTimeStart, QStringLiteral("HH:mm:ss"));
  // The working day ends one second before the next one starts. With a start of 08:00:00 on 15
  // May, this is 16 May 07:59:59; with the default 00:00:00 it is 15 May 23:59:59.
  const QDateTime shiftEnd = QDateTime(t.addDays(1), s.isValid() ? s : QTime(0, 0)).addSecs(-1);
  auto at = [&](const QDate& d) { return QDateTime(d, s.isValid() ? s : QTime(0, 0)); };
  // Normally 30 days back at the start of the working day, so 15 May gives 15 April. Where gSoftID
  // is 95 the range has a fixed start instead.
  dtpStart[0]->setDateTime(gSoftID == 95 ? QDateTime(QDate(2000, 1, 1), QTime(0, 0, 1)) : at(t.addDays(-30)));
  dtpEnd[0]->setDateTime(shiftEnd);
  dtpStart[2]->setDateTime(at(t));
  dtpEnd[2]->setDateTime(shiftEnd);
  // The fields show year and month, but their values still carry today's day of the month.
  dtpStart[3]->setDateTime(t.startOfDay());
  dtpEnd[3]->setDateTime(t.startOfDay());
  dtpStart[4]->setDateTime(QDate(1900, 1, 1).startOfDay());
  dtpEnd[4]->setDateTime(t.startOfDay());
  // Just the frames without date fields; the year controls of the other frames are null.
  for (int k : {1, 5, 6}) {
    UpDownYear[k]->setValue(t.year());
    txtYear[k]->setText(QString::number(t.year()));
  }
  cmbPeriod[1]->clear();
  // The month is stored as item data, one more than the index: March sits at index 2 with data 3.
  // The quarters below work the same way.
  for (int m = 1; m <= 12; ++m) cmbPeriod[1]->addItem(QString::number(m) + QStringLiteral("月"), m);
  // Adding the first item to an empty box selects it; this takes the selection back, so that no
  // period counts as chosen until the user picks one.
  cmbPeriod[1]->setCurrentIndex(-1);
  cmbPeriod[6]->clear();
  for (int q = 1; q <= 4; ++q) cmbPeriod[6]->addItem(QString::number(q) + QStringLiteral("季度"), q);
  cmbPeriod[6]->setCurrentIndex(-1);
}

// ---- the entry tree --------------------------------------------------------------------------

void frmReport::loadTree() {
  SetControlTag(treeGroup, mstrTableName);
  treeGroup->clear();
  if (!gDbSys) return;
  QString sql = QStringLiteral("Select * From AnlyList Where ParentID = 0");
  // A blank index sets no limit, and all top entries are listed.
  if (!mstrRptIndex.trimmed().isEmpty()) {
    // Only a list of numbers goes into the statement.
    QStringList ids;
    // Empty parts are dropped, so "12,,7" gives In (12,7) and a trailing comma does not break the
    // statement.
    for (const QString& part : mstrRptIndex.split(QLatin1Char(','), Qt::SkipEmptyParts))
      ids << QString::number(vb::CLng(QVariant(vb::Val(part))));
    sql += QStringLiteral(" And ID In (") + ids.join(QLatin1Char(',')) + QStringLiteral(") ");
  }
  if (mlngRemindFlag == 1) sql += QStringLiteral(" And IsTip=1");
  sql += QStringLiteral(" Order By OrderNo");
  RecordsetPtr rs = gDbSys->OpenRs(sql);
  if (!rs) {
    // A failed query leaves an empty tree; the statement and the database's message go to the
    // error log.
    mdlFile::WriteErrorLog(this, QStringLiteral("LoadIndex"), sql, gDbSys->LastError());
    return;
  }
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    const qint64 id = vb::CLng(rs->Value(QStringLiteral("ID")));
    const QString key = QString::number(id) + QLatin1Char('K');
    QTreeWidgetItem* nd = mdlIndex::AddNode(treeGroup, nullptr, key, vb::CStr(rs->Value(QStringLiteral("Name"))), 1);
    // The depth starts at 1 here; addTreeLevel counts on from the parent's tag, and Form_Load
    // tests it.
    mdlIndex::SetNodeTag(nd, 1);
    // Asks only whether there are children. If so, the node gets a single placeholder child, which
    // makes it expandable; treeGroup_Expand reads the real rows when it is opened.
    RecordsetPtr kids = gDbSys->OpenRs(QStringLiteral("Select ID From AnlyList Where ParentID =") + QString::number(id));
    if (kids && kids->RecordCount() > 0)
      mdlIndex::AddNode(treeGroup, nd, mdlIndex::GetTempNodeKey(key), QString(), 1);
  }
  // Two passes open the first levels.
  // Expanding a node replaces its placeholder, so nodes are found again by their keys.
  for (int pass = 0; pass < 2; ++pass) {
    // The keys are gathered before anything is expanded, since expanding changes the tree being
    // walked. The first pass opens the top entries and so creates the second level; the next pass
    // opens that level and brings in the third.
    QStringList keys;
    for (QTreeWidgetItem* nd : mdlIndex::AllNodes(treeGroup))
      if (!mdlIndex::NodeKey(nd).contains(QLatin1Char('\r'))) keys << mdlIndex::NodeKey(nd);
    for (const QString& key : keys)
      if (QTreeWidgetItem* nd = mdlIndex::NodeByKey(treeGroup, key))
        if (nd->childCount() > 0) nd->setExpanded(true);
  }
}

// Loads a node's children the first time it is opened. The work is done only if the sole child is
// the placeholder made from the node's own key, so closing and reopening a loaded node neither
// reads nor doubles anything, even where it has just one real child.
void frmReport::treeGroup_Expand(QTreeWidgetItem* node) {
  if (!node || node->childCount() != 1) return;
  QTreeWidgetItem* first = node->child(0);
  if (mdlIndex::NodeKey(first) != mdlIndex::GetTempNodeKey(mdlIndex::NodeKey(node))) return;
  // Deleting the item also takes it out of its parent, so the real children are added to an empty
  // node.
  delete first;
  QString filter;
  // In the reminder window with hidden entries left out, the text becomes "And IsTip=1 And
  // IsHide=0". On its own the second part starts with a space, which is trimmed away because
  // addTreeLevel puts one in front.
  if (mlngRemindFlag == 1) filter = QStringLiteral("And IsTip=1");
  if (mlngShowHideRpt != 1) filter += QStringLiteral(" And IsHide=0");
  addTreeLevel(node, mdlIndex::NodeID(node), filter.trimmed());
}

// Adds one level under the given node. The parent must already carry its depth as tag, as the new
// nodes take that number plus one. Without a database, or if the query fails, the node stays empty
// and no message is given.
void frmReport::addTreeLevel(QTreeWidgetItem* parent, qint64 parentId, const QString& filter) {
  QString sql = QStringLiteral("Select * From AnlyList Where ParentID =") + QString::number(parentId);
  if (!filter.isEmpty()) sql += QLatin1Char(' ') + filter;
  sql += QStringLiteral(" Order By OrderNo");
  RecordsetPtr rs = gDbSys ? gDbSys->OpenRs(sql) : nullptr;
  if (!rs) return;
  const int level = mdlIndex::NodeTagNum(parent) + 1;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    const qint64 id = vb::CLng(rs->Value(QStringLiteral("ID")));
    const QString key = QString::number(id) + QLatin1Char('K');
    QTreeWidgetItem* nd = mdlIndex::AddNode(treeGroup, parent, key, vb::CStr(rs->Value(QStringLiteral("Name"))), 1, 2);
    mdlIndex::SetNodeTag(nd, level);
    // The check box stands for IsHide, so a ticked entry is a hidden one. It appears only while
    // hidden entries are listed and the tree's "Checks" property is set; an unset property reads
    // as false.
    if (mlngShowHideRpt == 1 && treeGroup->property("Checks").toBool())
      nd->setCheckState(0, vb::Val(rs->Value(QStringLiteral("IsHide"))) == 1 ? Qt::Checked : Qt::Unchecked);
    RecordsetPtr kids = gDbSys->OpenRs(QStringLiteral("Select ID From AnlyList Where ParentID =") + QString::number(id));
    if (kids && kids->RecordCount() > 0)
      mdlIndex::AddNode(treeGroup, nd, mdlIndex::GetTempNodeKey(key), QString(), 1);
  }
}

void frmReport::treeGroup_NodeClick(QTreeWidgetItem* node) {
  ErrorTrap(QStringLiteral("frmReport"), QStringLiteral("treeGroup_NodeClick"), [&] {
    // A node with children just groups others; only a leaf opens an entry.
    if (!node || node->childCount() > 0) return;
    const qint64 id = mdlIndex::NodeID(node);
    // Another click on the open entry does nothing, so the conditions typed for it and its result
    // stay.
    if (id == mlngAnlyType) return;
    // The column widths and the chosen template belong to the entry being left. They are saved
    // before InitAnlyInfo, while mlngGridType and mlngAnlyType still name it; later they would be
    // filed under the new entry.
    mdlGridEx::SaveGridColWidths(grdPage, mlngGridType);
    mdlReg::SaveSettingValue(QStringLiteral("frmReportcmbFile") + QString::number(mlngAnlyType), cmbFile->currentIndex());
    InitAnlyInfo(qint32(id), true);
    // The reminder and plan windows fill the list at once; in a normal window a click on an entry
    // runs no query here.
    if (mlngRemindFlag == 1 || mlngClickSql == 1) LoadRsToGrid(mlngAnlyType);
  });
}

// Null while no node is current, for example in an empty tree.
QTreeWidgetItem* frmReport::selectedNode() const { return treeGroup->currentItem(); }

// ---- closing ---------------------------------------------------------------------------------

void frmReport::closeEvent(QCloseEvent* event) {
  // Saved before the close goes on, while the controls still exist. A window destroyed without
  // being closed gets no close event and saves nothing.
  saveSettings();
  QWidget::closeEvent(event);
}

// The values are taken from the controls as they stand, under the names Form_Load reads.
void frmReport::saveSettings() {
  ResumeNext([&] { mdlReg::SaveFormPositionEx(this, objectName() + QString::number(mlngRemindFlag)); });
  // Every value is saved under its own ResumeNext, so one that fails does not keep the following
  // ones from being written.
  auto save = [](const QString& name, const QVariant& v) { ResumeNext([&] { mdlReg::SaveSettingValue(name, v); }); };
  save(QStringLiteral("ShowRemind") + QString::number(gSoftID), chkShowRemind->isChecked() ? 1 : 0);
  save(QStringLiteral("frmReportShowZero"), chkShowZero->isChecked() ? 1 : 0);
  save(QStringLiteral("frmReportQMShowZero"), chkQMShowZero->isChecked() ? 1 : 0);
  save(QStringLiteral("frmReportUnitHB"), chkUnitHB->isChecked() ? 1 : 0);
  save(QStringLiteral("frmReportShowSizeColor"), chkShowSizeColor->isChecked() ? 1 : 0);
  save(QStringLiteral("frmReportShowPiHao"), chkShowPiHao->isChecked() ? 1 : 0);
  // The reminder window opens on the entry it was left on; a normal window's entry is no
  // reminder entry and would be run at once there.
  if (mlngRemindFlag == 1) save(QStringLiteral("TipAnlyType"), mlngAnlyType);
  save(QStringLiteral("frmReportSqlLike"), chkSqlLike->isChecked() ? 1 : 0);
  save(QStringLiteral("frmReportNotShowDel"), chkNotShowDel->isChecked() ? 1 : 0);
  save(QStringLiteral("frmReportPageSize"), vb::CLng(QVariant(vb::Val(txtPageSize->text()))));
}

// ---- openers -----------------------------------------------------------------------------------

namespace mdlRpt {

// Null when no window is open; a caller must test it and should not keep it, as closing deletes
// the window.
frmReport* SharedReportWindow() { return SharedWindow().data(); }

void ShowReport(qint32 lAnlyType, bool bShowNav) {
  ErrorTrap(QStringLiteral("mdlRpt"), QStringLiteral("ShowReport"), [&] {
    if (!SharedWindow()) SharedWindow() = new frmReport(OwnerWidget());
    frmReport* w = SharedWindow();
    // Init and SetParm come before show, because the first show runs Form_Load inside the call and
    // uses what they set.
    w->Init(lAnlyType, QStringLiteral("AnlyList"), gSoft.RptStrIndex, bShowNav);
    w->SetParm(gSys.ShowDebug);
    w->show();
    w->raise();
    w->activateWindow();
  });
}

namespace {
// Shared by ShowRemind and OpenRemindWindow. The entry is the one saveSettings stored when a
// reminder window was last closed, or 1 if none was. The window is raised but, unlike with the
// other openers, not activated.
void OpenRemind() {
  const qint32 tip = vb::CLng(QVariant(vb::Val(mdlReg::GetSettingValue(QStringLiteral("TipAnlyType"), 1))));
  frmReport* w = SharedWindow();
  if (!w) {
    w = new frmReport(OwnerWidget());
    SharedWindow() = w;
  }
  w->Init(tip, QStringLiteral("AnlyList"), gSoft.RptStrIndex, true);
  w->SetParm(gSys.ShowDebug);
  // Follows Init, which sets the flag to 0 and the caption to the normal one, and precedes show:
  // Form_Load picks the tree filter, the marks and the window position by the flag.
  w->SetRemindFlag();
  w->SetCaption(QStringLiteral("提醒显示"));
  w->show();
  w->raise();
}
}  // namespace

void ShowRemind() {
  ErrorTrap(QStringLiteral("mdlRpt"), QStringLiteral("ShowRemind"), [&] {
    // The stored choice is kept per gSoftID and counts as off until it has been saved, so at first
    // nothing opens.
    if (vb::Val(mdlReg::GetSettingValue(QStringLiteral("ShowRemind") + QString::number(gSoftID), 0)) != 1) return;
    OpenRemind();
  });
}

// Ignores both its argument and the stored choice and opens the window in any case. It has no
// ErrorTrap of its own, so an error reaches the caller.
void OpenRemindWindow(const QString&) { OpenRemind(); }

void ShowPlanReport(qint32 lAnlyType) {
  ErrorTrap(QStringLiteral("mdlRpt"), QStringLiteral("ShowPlanReport"), [&] {
    if (!SharedWindow()) SharedWindow() = new frmReport(OwnerWidget());
    frmReport* w = SharedWindow();
    // The index "38" limits the tree to the top entry with that ID and what lies below it.
    w->Init(lAnlyType, QStringLiteral("AnlyList"), QStringLiteral("38"), true);
    // Called before show, since Form_Load displays the marks when mlngClickSql is 1, without
    // searching for them again as the reminder window does.
    w->SetClickSql();
    w->show();
    w->raise();
    w->activateWindow();
  });
}

void InstallStatistics() {
  // Other parts open the window through this entry of DocServices, so it has to be installed
  // before they use it.
  DocServices().ShowReport = [](qint32 lAnlyType, bool bShowNav) { ShowReport(lAnlyType, bShowNav); };
  InstallReminders();
}

}  // namespace mdlRpt
