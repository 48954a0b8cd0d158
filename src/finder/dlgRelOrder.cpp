/*
 * Runs a modal picker with two grids: the upper lists candidate bills, the lower shows the lines
 * of the bill under the cursor. A caller first runs one of the Init functions, which set the
 * kinds, table and target; the first show event then builds the filter bar and lists without a
 * filter. LoadRelOrderList decides the line table and line grid kind that LoadProp and
 * ProcInsertMtl depend on later. Chosen bills or lines go to the IRelOrderTarget, which may refuse
 * one and so stop the run. The end of the code registers the picker with the windows that open it.
 */
#include "finder/dlgRelOrder.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include "approval/dlgInputExPagesLinks.h"
#include "billwindow/BillWidgets.h"
#include "bills/clsOrder.h"
#include "billwindow/dlgOrder.h"
#include "bills/mdlJxcLookup.h"
#include "bills/mdlJxcTables.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "grid/GridDispCache.h"
#include "grid/IRelOrderTarget.h"
#include "grid/clsGridCol.h"
#include "grid/clsGridDisp.h"
#include "grid/dlgGridSet.h"
#include "grid/mdlGridEx.h"
#include "input/dlgInputEx.h"
#include "lists/mdlCmbList.h"
#include "lists/mdlComboFill.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/CmdMenu.h"
#include "platform/ui/DateKeys.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/MainLink.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"
#include "system/mdlReg.h"
#include "rights/mdlRights.h"

using mdlJxc::BillNamed;

namespace {

const QString kRelOrderSource = QStringLiteral("dlgRelOrder");

// Lines the current user marked as his own stand out in light green.
constexpr int kOwnLineColor = 0xFF80;

}  // namespace

// Builds and wires the controls only. Listing waits for showEvent, because the kinds and the
// target arrive through the Init functions after construction.
dlgRelOrder::dlgRelOrder(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgRelOrder"));
  setWindowTitle(QStringLiteral("相关订单"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  buildWidgets();
  connectCommands();
}

dlgRelOrder::~dlgRelOrder() = default;

void dlgRelOrder::buildWidgets() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(2, 2, 2, 2);
  root->setSpacing(2);
  tbrPropEx = mdlJxc::BillToolBar(this, QStringLiteral("tbrPropEx"),
                                  {{"Insert", "确定"}, {"Close", "取消"}, {"Find", "查看"}});
  root->addWidget(tbrPropEx);

  frameSQLCon = BillNamed(new QGroupBox, "frameSQLCon");
  auto* bar = new QGridLayout(frameSQLCon);
  bar->setContentsMargins(4, 2, 4, 2);
  lblStart = BillNamed(new QLabel(QStringLiteral("起始日期")), "lblStart");
  lblEnd = BillNamed(new QLabel(QStringLiteral("终止日期")), "lblEnd");
  dtpStart = BillNamed(new QDateTimeEdit, "dtpStart");
  dtpEnd = BillNamed(new QDateTimeEdit, "dtpEnd");
  for (QDateTimeEdit* d : {dtpStart, dtpEnd}) {
    d->setProperty("Index", 0);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    TypeWholeDates(d);
  }
  Label3 = BillNamed(new QLabel(QStringLiteral("制单员")), "Label3");
  cmbUserID = BillNamed(new QComboBox, "cmbUserID");
  cmbUserID->setEditable(true);
  chkSqlLike = BillNamed(new QCheckBox(QStringLiteral("模糊查询")), "chkSqlLike");
  bar->addWidget(lblStart, 0, 0);
  bar->addWidget(dtpStart, 0, 1);
  bar->addWidget(lblEnd, 1, 0);
  bar->addWidget(dtpEnd, 1, 1);
  bar->addWidget(Label3, 0, 2);
  bar->addWidget(cmbUserID, 0, 3);
  bar->addWidget(chkSqlLike, 1, 3);

  FrameSql = BillNamed(new QWidget, "FrameSql");
  auto* fields = new QGridLayout(FrameSql);
  fields->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < kSlots; ++i) {
    lblField[i] = BillNamed(new QLabel(QStringLiteral("查询条件")), "lblField");
    cmbField[i] = BillNamed(new QComboBox, "cmbField");
    cmdField[i] = BillNamed(new QPushButton(QStringLiteral("...")), "cmdField");
    cmbField[i]->setEditable(true);
    cmdField[i]->setMaximumWidth(24);
    // Slots start hidden and stay so until InitFilterBar gives them a column; GetFilterSql reads
    // the hidden state to tell which slots count.
    for (QWidget* w : {static_cast<QWidget*>(lblField[i]), static_cast<QWidget*>(cmbField[i]),
                       static_cast<QWidget*>(cmdField[i])}) {
      w->setProperty("Index", i);
      w->hide();
    }
    // Three filters to a row, each taking three layout columns. Slot 4 gives row 1 and column 3,
    // so its label, box and button sit in columns 3, 4 and 5.
    const int row = i / 3;
    const int col = (i % 3) * 3;
    fields->addWidget(lblField[i], row, col);
    fields->addWidget(cmbField[i], row, col + 1);
    fields->addWidget(cmdField[i], row, col + 2);
  }
  bar->addWidget(FrameSql, 0, 4, 2, 1);
  bar->setColumnStretch(4, 1);
  root->addWidget(frameSQLCon);

  elcMain = mdlJxc::BillSplitter(Qt::Vertical, "elcMain");
  grdPage = mdlJxc::BillGrid(elcMain, "grdPage");
  elcMain->addWidget(grdPage);
  elcProp = BillNamed(new QWidget, "elcProp");
  auto* pl = new QVBoxLayout(elcProp);
  pl->setContentsMargins(0, 0, 0, 0);
  grdProp = mdlJxc::BillGrid(elcProp, "grdProp");
  pl->addWidget(grdProp);
  elcMain->addWidget(elcProp);
  elcMain->setStretchFactor(0, 3);
  elcMain->setStretchFactor(1, 2);
  root->addWidget(elcMain, 1);

  for (FlexGrid* g : {grdPage, grdProp}) {
    g->SetEditable(flexEDNone);
    g->SetSelectionMode(flexSelectionListBox);
  }
  resize(900, 560);
}

void dlgRelOrder::connectCommands() {
  // The command is told by the action's Key property, not by its caption, so the shown texts can
  // change without touching the dispatch.
  connect(tbrPropEx, &QToolBar::actionTriggered, this,
          [this](QAction* a) { tbrPropEx_ButtonClick(a->property("Key").toString()); });
  connect(grdPage, &FlexGrid::BeforeEdit, this, [](int, int, bool& cancel) { cancel = true; });
  connect(grdPage, &FlexGrid::DblClick, this, [this] { ProcInsert(); });
  connect(grdProp, &FlexGrid::DblClick, this, [this] { ProcInsertMtl(); });
  connect(grdPage, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(0);
  });
  connect(grdProp, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(1);
  });
  // Only a change of row reloads the lines; moving across the columns of one bill runs no query.
  connect(grdPage, &FlexGrid::AfterRowColChange, this, [this](int oldRow, int, int newRow, int) {
    if (newRow != oldRow) LoadProp(grdPage);
  });
  // Ticking the box only records the choice. It takes effect when GetFilterSql next runs, that is,
  // with the next Find.
  connect(chkSqlLike, &QCheckBox::toggled, this, [this](bool on) { mlngSqlLike = on ? 1 : 0; });
}

// ---- Set-ups ------------------------------------------------------------------------------------

void dlgRelOrder::Init(const QString& sVender, const QString& sCustomer, qint32 lngOrderType, qint32 lngRelGridType,
                       IRelOrderTarget* frmP) {
  // The target is kept as a bare pointer and not owned, so it must outlive every command of this
  // dialog. The source kind is not set here; SetRelOrderType supplies it.
  mfrmP = frmP;
  mstrVender = sVender;
  mstrCustomer = sCustomer;
  mlngOrderType = lngOrderType;
  mlngRelGridType = lngRelGridType;
  mstrDateCode = QStringLiteral("BillDate");
}

// Sets both kinds in one call but takes no partner names. On a new dialog these stay empty, and
// PartnerCode then returns an empty code without a lookup.
void dlgRelOrder::InitEx(qint32 lngOrderType, qint32 lngRelOrderType, qint32 lngRelGridType, IRelOrderTarget* frmP) {
  mfrmP = frmP;
  mlngRelOrderType = lngRelOrderType;
  mlngOrderType = lngOrderType;
  mlngRelGridType = lngRelGridType;
  mstrDateCode = QStringLiteral("BillDate");
}

// For a related table instead of a bill kind: the caller names the table and its date column. The
// -1 in the order kind also makes CmdBarsExecute hand the whole grid to the target through
// ProcInsert.
void dlgRelOrder::InitRel(const QString& strTableRel, const QString& strDateCode, qint32 lngRelGridType,
                          IRelOrderTarget* frmP) {
  mfrmP = frmP;
  mlngRelGridType = lngRelGridType;
  mstrTable = strTableRel;
  mstrDateCode = strDateCode;
  mlngOrderType = -1;
  mlngRelOrderType = -1;
}

// Call this before the dialog is shown, since the first listing already uses the value.
// LoadRelOrderList may replace it with the kind the source resolves to.
void dlgRelOrder::SetRelOrderType(qint32 lngRelOrderType) { mlngRelOrderType = lngRelOrderType; }

// ---- Loading and closing -----------------------------------------------------------------------

void dlgRelOrder::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A dialog can receive several show events, for example when it is hidden and shown again; the
  // flag keeps the user's filters and list from being reset.
  if (!mbLoaded) Form_Load();
}

void dlgRelOrder::Form_Load() {
  // Set before any work, so that a show event arriving during the loading, while a message box is
  // open for instance, cannot start it a second time.
  mbLoaded = true;
  mlngSqlLike = chkSqlLike->isChecked() ? 1 : 0;
  ResumeNext([&] { InitFilterBar(); });
  ResumeNext([&] { mdlReg::RestoreFormPosition(this, false); });
  const QDate today = QDate::currentDate();
  // Offers the thirty days up to today: on 31 March the range starts on 1 March. The dates only
  // count once Find builds a filter from them.
  dtpStart->setDate(today.addDays(-30));
  dtpEnd->setDate(today);
  // LoadRelOrderList reads the bill maker from this box even when it gets no filter text, so the
  // box must be empty for the first listing to cover all makers.
  cmbUserID->setEditText(QString());
  // The first listing shows every open candidate: no date range, no field filter.
  LoadRelOrderList(QString());
  // Filled after the first listing on purpose of order: a combo box may select its first entry
  // while being filled, and that name would have narrowed the list.
  ResumeNext([&] { mdlJxc::LoadBillMakers(cmbUserID); });
}

void dlgRelOrder::closeEvent(QCloseEvent* e) {
  ResumeNext([&] { mdlReg::SaveFormPosition(this); });
  // Widths are stored under the grid kind, so each kind of list keeps its own. The Close command
  // also comes through here, because it calls close().
  ResumeNext([&] { mdlGridEx::SaveGridColWidths(grdPage, mlngRelGridType); });
  QDialog::closeEvent(e);
}

// Gives the slots, in page order, to the columns whose SQLFlag is 1, and fills each box with
// choices. The column key is left on the box for GetFilterSql.
void dlgRelOrder::InitFilterBar() {
  if (mlngRelGridType == 0) return;
  for (int i = 0; i < kSlots; ++i) {
    lblField[i]->hide();
    cmbField[i]->hide();
    cmdField[i]->hide();
  }
  QString groupTable = gSoft.TableGroup;
  clsGridDispPtr disp = GridDispCache.Item(GridDispKey(mlngRelGridType));
  // A cached layout without columns counts as missing. It is built anew and the old entry is
  // removed before the new one is added under the same key.
  if (!disp || disp->Count() == 0) {
    auto made = std::make_shared<clsGridDisp>();
    if (!made->CreatePage(mlngRelGridType)) return;
    if (GridDispCache.Exists(GridDispKey(mlngRelGridType))) GridDispCache.Remove(GridDispKey(mlngRelGridType));
    GridDispCache.Add(GridDispKey(mlngRelGridType), made);
    disp = made;
  }
  int slot = 0;
  for (const clsGridColPtr& col : *disp) {
    // Filter columns beyond the sixth get no slot. Columns without the flag use none up: flags 0,
    // 1, 1 fill slots 0 and 1.
    if (slot >= kSlots) break;
    if (!col || col->SQLFlag != 1) continue;
    const int i = slot++;
    lblField[i]->setText(col->Caption);
    lblField[i]->show();
    cmbField[i]->show();
    cmbField[i]->clear();
    cmbField[i]->addItem(QStringLiteral("所有"));
    // Without a configured group table, the caption of the first filter column picks one, and that
    // choice then holds for the slots after it.
    if (groupTable.isEmpty()) {
      if (col->Caption.contains(QStringLiteral("客户"))) groupTable = QStringLiteral("Pub_CusGroup");
      else if (col->Caption.contains(QStringLiteral("供应商"))) groupTable = QStringLiteral("Pub_VenGroup");
      else groupTable = QStringLiteral("Pub_CJGroup");
    }
    const QString key = col->key;
    ResumeNext([&] {
      if (key.compare(QLatin1String("groupid"), Qt::CaseInsensitive) == 0) {
        // The module's group table comes from the configuration.
        if (!IsPlainSqlName(groupTable)) return;
        // A table name cannot be bound as a query parameter, so it is joined into the text, and
        // only after the name check. A refused name leaves the box with its single entry 所有.
        mdlControl::LoadComboListBySql(cmbField[i], gSys.DB.get(),
                                       QStringLiteral("Select * From ") + groupTable + QStringLiteral("  Order By OrderNo"),
                                       QStringLiteral("Name"));
      } else {
        mdlSystem::LoadCmbList(cmbField[i], key, false, 0);
        if (key.compare(QLatin1String("billman"), Qt::CaseInsensitive) == 0)
          cmbField[i]->setEditText(QStringLiteral("所有"));
      }
    });
    // Stored outside the guarded block above, so that the slot keeps its column key even when its
    // choices could not be loaded.
    cmbField[i]->setProperty("Tag", key);
    if (key == QLatin1String("CLCode") || key == QLatin1String("CLName") || key == QLatin1String("Vender") ||
        key == QLatin1String("Customer"))
      cmdField[i]->show();
  }
}

// ---- Listing ------------------------------------------------------------------------------------

QString dlgRelOrder::PartnerCode(const QString& name, const QString& table) {
  if (name.isEmpty()) return {};
  bool ok = false;
  const QString code = mdlJxc::GetValueByNameEx(name, table, QStringLiteral("Code"), &ok);
  return ok ? code : QString();
}

// Resolves the source, builds the statement, then prepares and fills the grids. The result turns
// true only after the bill grid has been loaded.
bool dlgRelOrder::LoadRelOrderList(const QString& f) {
  bool listed = false;
  ErrorTrap(kRelOrderSource, QStringLiteral("LoadRelOrderList"), [&] {
    // Works on a copy, so the member changes only at the two assignments below: at once for kind
    // 71, otherwise when a line grid applies.
    qint32 relType = mlngRelOrderType;
    // The partner the header names is found by his code: his bills made before a rename carry
    // the former name, and only the code tells that they are his.
    const mdlJxc::RelOrderSource source =
        mdlJxc::RelOrderSourceOf(mlngOrderType, relType, mstrVender, mstrCustomer, mstrTable,
                                 PartnerCode(mstrVender, QStringLiteral("Pub_Vender")),
                                 PartnerCode(mstrCustomer, gSoftID == 22 ? QStringLiteral("Member")
                                                                         : QStringLiteral("Pub_Customer")));
    // Kind 71 takes its source kind at once, before anything is listed.
    if (mlngOrderType == 71) mlngRelOrderType = relType;
    mdlJxc::RelOrderListOptions options;
    options.auditedOnly = gParm.YYCheck == 1;
    options.dbVer = gSys.DBVer;
    // The maker travels in the options and not in f, so it narrows the list even when the filter
    // text is empty.
    options.billMan = cmbUserID->currentText().trimmed();
    const QString sql = mdlJxc::RelOrderListSql(source, f, options);
    // Leaves before either grid is touched, so a kind without related bills keeps whatever was
    // listed before.
    if (sql.isEmpty()) {
      MsgBox(QStringLiteral("该类型订单无相关订单信息"), vbExclamation);
      return;
    }
    mdlGridEx::PrepareGrid(grdPage, mlngRelGridType, true, 0);
    // Keeps the resolved table, which is passed to RelOrderSourceOf again on the next listing.
    mstrTable = source.table;
    // Only a source with a line grid of its own replaces the line table and kind; otherwise the
    // values of an earlier listing stay in force.
    if (source.lineGridType > 0) {
      mstrLineTable = source.lineTable;
      mlngLineGridType = source.lineGridType;
    }
    if (mlngLineGridType > 0) {
      // ProcInsertMtl passes this as the bill kind of the lines, so it must match the source now
      // being listed.
      mlngRelOrderType = source.relKind;
      mdlGridEx::PrepareGrid(grdProp, mlngLineGridType, true, 0);
      elcProp->show();
    } else {
      collapseLines();
    }
    mstrLastSql = sql;
    // Loaded last: a row change in this grid calls LoadProp, which needs the line table, the line
    // kind and the prepared line grid.
    mdlGridEx::LoadGridBySQL(grdPage, gSys.DB.get(), sql);
    listed = true;
  });
  return listed;
}

void dlgRelOrder::collapseLines() {
  QList<int> sizes = elcMain->sizes();
  // The upper pane takes over the space of the lower: sizes of 300 and 200 become 500 and 0.
  if (sizes.size() == 2) {
    sizes[0] += sizes[1];
    sizes[1] = 0;
    elcMain->setSizes(sizes);
  }
  // Hidden only after the sizes were read, because a splitter reports a hidden pane as 0 and its
  // space could not be added.
  elcProp->hide();
}

QString dlgRelOrder::GetDateFilterSql() {
  const QString dates = mdlJxc::RelOrderDateSql(mstrDateCode, dtpStart->date(), dtpEnd->date());
  // When the range yields no date text, the field filters are not gathered at all, so no
  // department message appears either.
  return mdlJxc::RelOrderFilterSql(dates, dates.isEmpty() ? QString() : GetFilterSql());
}

// Describes all six slots, used or not, and leaves it to RelOrderFieldSql to turn them into
// conditions.
QString dlgRelOrder::GetFilterSql() {
  QList<mdlJxc::RelOrderFilterSlot> fields;
  for (int i = 0; i < kSlots; ++i) {
    mdlJxc::RelOrderFilterSlot s;
    // Asks whether the box itself was hidden. isVisible would also be false while a parent is not
    // on screen, and the filter would be lost.
    s.visible = !cmbField[i]->isHidden();
    s.key = cmbField[i]->property("Tag").toString();
    s.text = cmbField[i]->currentText();
    const int col = s.key.isEmpty() ? -1 : grdPage->ColIndex(s.key);
    // The data type comes from the bill grid, so the grid must have been prepared. A missing
    // column and column 0 both give type 0.
    s.dataType = col > 0 ? grdPage->ColDataType(col) : 0;
    // The entry data of the entry whose text is shown (none when the text was typed).
    const int entry = cmbField[i]->findText(s.text);
    // Typed text equal to an entry, letter case included, also takes that entry's data. Among
    // entries with the same text the first one wins.
    if (entry >= 0) s.data = cmbField[i]->itemData(entry);
    fields << s;
  }
  mdlJxc::RelOrderFilterContext context;
  context.partial = mlngSqlLike == 1;
  context.codeRanges = gSet.AutoCalcCMtlAmount == 1;
  // Both checks have to pass before any department is allowed; the second is not run when the
  // first fails.
  ResumeNext([&] { context.anyDepartment = !mdlRights::IsNotValidOper(1073, 1) && !mdlRights::IsNotValidOper(1249, 1); });
  context.defaultDepartment = gSet.CurDept;
  bool refused = false;
  const QString sql = mdlJxc::RelOrderFieldSql(fields, context, &refused);
  // A refusal only informs the user. The text is still returned and the search goes on with it.
  if (refused) MsgBox(mdlJxc::RelOrderDepartmentRefusal(gSys.UserName), vbExclamation);
  return sql;
}

void dlgRelOrder::LoadProp(FlexGrid* grid) {
  ErrorTrap(kRelOrderSource, QStringLiteral("LoadProp"), [&] {
    if (!grid || mlngLineGridType <= 0) return;
    QString code;
    const int codeCol = grid->ColIndex(QStringLiteral("Code"));
    // A grid without a Code column goes on with an empty code, and RelOrderLineSql decides whether
    // that gives a statement.
    if (codeCol > 0) {
      const int row = grid->Row();
      // The cursor may stand on a heading or outside an empty list. With one fixed row and five
      // rows in all, rows 1 to 4 pass; otherwise the lines shown stay.
      if (row < grid->FixedRows() || row >= grid->Rows()) return;
      code = grid->TextMatrix(row, codeCol);
    }
    const QString sql = mdlJxc::RelOrderLineSql(mstrLineTable, mlngLineGridType, code);
    if (sql.isEmpty()) return;
    mdlGridEx::LoadGridBySQL(grdProp, gSys.DB.get(), sql);
    const int mark = grdProp->ColIndex(QStringLiteral("CusText5"));
    // Only line grid kind 120 is coloured. A line counts as the user's own when its CusText5
    // equals his user name, and the colour starts at column 1.
    if (mlngLineGridType != 120 || mark <= 0) return;
    for (int r = grdProp->FixedRows(); r < grdProp->Rows(); ++r)
      if (grdProp->TextMatrix(r, mark) == gSys.UserName)
        grdProp->SetCell(flexcpBackColor, r, 1, r, grdProp->Cols() - 1, kOwnLineColor);
  });
}

// ---- Commands -----------------------------------------------------------------------------------

void dlgRelOrder::tbrPropEx_ButtonClick(const QString& key) {
  if (key == QLatin1String("Insert")) {
    ProcInsert();
  } else if (key == QLatin1String("Find")) {
    // Builds the filter from the controls as they stand now and lists again; edits in the filter
    // bar have no effect before this.
    LoadRelOrderList(GetDateFilterSql());
  } else if (key == QLatin1String("Close")) {
    close();
  } else if (key == QLatin1String("See")) {
    ProcSeeOrder();
  }
}

void dlgRelOrder::CmdBarsExecute(int id) {
  switch (id) {
    case 1:
      // For these kinds the target receives the grid and walks the selection itself. For the
      // others this dialog hands over the bills one by one.
      if (mlngOrderType == -1 || mlngOrderType == 4702 || mlngOrderType == 4703 || mlngOrderType == 4704)
        ProcInsert();
      else
        ProcInsertRelOrder();
      break;
    case 2:
    case 4: {
      // The grid and its kind must be chosen together, since the settings dialog edits the columns
      // of that kind.
      FlexGrid* grid = id == 2 ? grdPage : grdProp;
      const qint32 type = id == 2 ? mlngRelGridType : mlngLineGridType;
      dlgGridSet settings(frmMain::Widget());
      settings.Init(grid, type, 0, nullptr);
      ShowModal(&settings);
      break;
    }
    case 3:
      ProcInsertMtl();
      break;
    default:
      break;
  }
}

QMenu* dlgRelOrder::ShowPopupMenu(int kind) {
  QMenu* menu = nullptr;
  ErrorTrap(kRelOrderSource, QStringLiteral("ShowPopupMenu"), [&] {
    // At most one menu is kept. The QPointer turns null if the old menu is already gone, and
    // deleting null does nothing.
    delete mPopup.data();
    const QList<std::pair<int, QString>> entries =
        kind == 0 ? QList<std::pair<int, QString>>{{1, QStringLiteral("插入订单")}, {2, QStringLiteral("显示隐藏列")}}
                  : QList<std::pair<int, QString>>{{3, QStringLiteral("插入引用")}, {4, QStringLiteral("显示隐藏列")}};
    // The command runs once the menu has closed: the caller's messages would otherwise open
    // inside the closing menu.
    menu = MakeCmdMenu(this, entries, kind == 0 ? 2 : 4, [this](int cmd) {
      // The dialog is the context of the queued call, so Qt drops the command if the dialog is
      // destroyed before it runs.
      QMetaObject::invokeMethod(this, [this, cmd] { CmdBarsExecute(cmd); }, Qt::QueuedConnection);
    });
    menu->setObjectName(QStringLiteral("Popup"));
    mPopup = menu;
    // popup returns at once, so the caller gets the menu while it is still open.
    menu->popup(QCursor::pos());
  });
  return menu;
}

QString dlgRelOrder::cellOf(FlexGrid* grid, int row, const QString& key) {
  const int col = grid->ColIndex(key);
  // A missing column raises an error instead of giving an empty text, so a command never hands
  // over a blank code because of the grid's layout.
  if (col < 0) RaiseError(VbErr::BadIndex, QStringLiteral("没有列：") + key);
  return grid->TextMatrix(row, col);
}

void dlgRelOrder::ProcInsert() {
  ErrorTrap(kRelOrderSource, QStringLiteral("ProcInsert"), [&] {
    // Raised within the trap, so a dialog opened without a target ends in an error rather than in
    // a call through a null pointer.
    if (!mfrmP) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有接收引用的窗口"));
    // The caller walks the selection itself and tells the user where it stopped.
    mfrmP->InsertRelOrderInfo(grdPage);
  });
}

// Hands over the selected bills in order and stops at the first refusal. If the third of four is
// refused, the first two stay handed over, the message gets the count 2, and the fourth is not
// tried.
void dlgRelOrder::ProcInsertRelOrder() {
  ErrorTrap(kRelOrderSource, QStringLiteral("ProcInsertRelOrder"), [&] {
    if (!mfrmP) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有接收引用的窗口"));
    int done = 0;
    for (int i = 0; i < grdPage->SelectedRows(); ++i) {
      const int row = grdPage->SelectedRow(i);
      const QString code = cellOf(grdPage, row, QStringLiteral("Code"));
      const qint32 kind = qint32(vb::Val(cellOf(grdPage, row, QStringLiteral("OrderType"))));
      if (!mfrmP->InsertMtlByRelOrder(code, kind)) {
        MsgBox(mdlJxc::RelOrderStopText(QStringLiteral("单据") + code, done), vbExclamation);
        return;
      }
      ++done;
    }
  });
}

void dlgRelOrder::ProcInsertMtl() {
  ErrorTrap(kRelOrderSource, QStringLiteral("ProcInsertMtl"), [&] {
    if (!mfrmP) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有接收引用的窗口"));
    // The lines shown belong to the bill under the list's cursor.
    const int billRow = grdPage->Row();
    // With no bill under the cursor there is nothing the lines could belong to, so the command
    // ends without a message.
    if (billRow < grdPage->FixedRows() || billRow >= grdPage->Rows()) return;
    const QString code = cellOf(grdPage, billRow, QStringLiteral("Code"));
    int done = 0;
    for (int i = 0; i < grdProp->SelectedRows(); ++i) {
      const int row = grdProp->SelectedRow(i);
      bool handed = true;
      QString what;
      // These lines belong to the bill itself: its code goes along with the goods code and the
      // line's ID.
      if (mlngLineGridType == 120) {
        const qint32 id = qint32(vb::Val(cellOf(grdProp, row, QStringLiteral("ID"))));
        const QString goods = cellOf(grdProp, row, QStringLiteral("CLCode"));
        what = QStringLiteral("商品") + goods;
        handed = mfrmP->InsertMtlByRelOrder(code, mlngRelOrderType, goods, id);
      } else if (mlngLineGridType == 37) {
        // Here each line names a bill of its own, so its code and kind come from the line and not
        // from the bill under the cursor.
        const qint32 kind = qint32(vb::Val(cellOf(grdProp, row, QStringLiteral("RelOrderType"))));
        const QString source = cellOf(grdProp, row, QStringLiteral("RelBillCode"));
        what = QStringLiteral("单据") + source;
        handed = mfrmP->InsertFeeBySQD(source, kind);
      } else {
        // Other line kinds have no way of being handed over; their rows are passed by and not
        // counted.
        continue;
      }
      if (!handed) {
        MsgBox(mdlJxc::RelOrderStopText(what, done), vbExclamation);
        return;
      }
      ++done;
    }
  });
}

void dlgRelOrder::ProcSeeOrder() {
  ErrorTrap(kRelOrderSource, QStringLiteral("ProcSeeOrder"), [&] {
    // Checked first because the view opens a single bill, the first selected one, however many are
    // selected.
    if (grdPage->SelectedRows() <= 0) RaiseError(VbErr::BadIndex, QStringLiteral("没有选中的单据"));
    const int row = grdPage->SelectedRow(0);
    const QString code = cellOf(grdPage, row, QStringLiteral("Code"));
    const qint32 kind = qint32(vb::Val(cellOf(grdPage, row, QStringLiteral("OrderType"))));
    auto order = std::make_shared<clsOrder>();
    order->Code = code;
    // Code and kind are put on the order before GetOrderInfo receives it. The filled order then
    // travels in the reference as a shared pointer.
    order->SetOrderType(kind);
    RecordsetPtr rs;
    mdlJxc::GetOrderInfo(*order, kind, rs);
    // The picker is modal: the bill is viewed in a window owned by it.
    dlgOrder view(this);
    OrderRef ref;
    ref.Code = code;
    ref.OrderType = kind;
    ref.Header = QVariant::fromValue(clsOrderPtr(order));
    // Init gets the address of a local, which stays alive until ShowModal has returned.
    view.Init(&ref, kind, 0, 0, QString());
    // Set before the window is shown, so that it opens in see mode from the start.
    view.SetSeeMode(1);
    ShowModal(&view);
  });
}

namespace mdlJxc {

// Run this before either window asks for a picker, since both reach it only through these hooks.
void InstallRelOrderPicker() {
  RelOrderPickerLinks().NewRelOrderPicker = [] {
    // The caller owns this picker and still has to set it up and show it. Deleting it also takes
    // it off the main window's children.
    return std::unique_ptr<IRelOrderPicker>(new dlgRelOrder(frmMain::Widget()));
  };
  PageLinks().SelRelOrder = [](const QString& tableRel, const QString& dateField, qint32 gridType, dlgInputEx& host) {
    // This hook does everything itself: a new picker for each call, so each starts with a fresh
    // listing, and it is gone once the dialog closes.
    dlgRelOrder picker(frmMain::Widget());
    picker.InitRel(tableRel, dateField, gridType, &host);
    ShowModal(&picker);
  };
}

}  // namespace mdlJxc
