/*
 * Lets the user pick a salary account set in cmbZT and open, add or delete one of its months,
 * which are GZ_GZZT rows shown in grdPage, while the employee rows of a month lie in GZ_GZDetail
 * with ObjID set to the month's ID. mlngZTID holds the current set and drives the month list and
 * new months. Init must come before LoadForm, which reads the mode, fills the combo and loads the
 * grid. Database helpers raise on failure, and the ErrorTrap around each action ends it there,
 * with TransScope keeping grouped writes together. A separate path imports a data file into the
 * manager database's DBList.
 */
#include "accounts/dlgWzdGZ.h"

#include <QComboBox>
#include <QCursor>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/AppInfo.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "dialogs/dlgInputDate.h"
#include "lists/mdlComboFill.h"
#include "grid/GridDispCache.h"
#include "grid/dlgGridSet.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridRows.h"
#include "lists/mdlPinyin.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "trees/mdlIndex.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlFile.h"
#include "system/mdlReg.h"


namespace {

constexpr qint32 kWzdGridType = 8001;
const QString kWzdTable = QStringLiteral("GZ_GZZT");
const QString kWzdGZSource = QStringLiteral("dlgWzdGZ");

// Columns a new month never takes over from the default month.
bool WzdKeptColumn(const QString& name) {
  // Names are stored in lower case because the lookup lowers the field name first; an entry with a
  // capital letter would never match. Identity columns such as id, objid and empid must stay in
  // the set, or copying would overwrite the new row's own keys.
  static const QSet<QString> kept = {
      QStringLiteral("sj"),           QStringLiteral("sum"),          QStringLiteral("gzyear"),
      QStringLiteral("gzdays"),       QStringLiteral("qqdays"),       QStringLiteral("gzmonth"),
      QStringLiteral("gzyearmonth"),  QStringLiteral("ztid"),         QStringLiteral("isjz"),
      QStringLiteral("isdft"),        QStringLiteral("id"),           QStringLiteral("objid"),
      QStringLiteral("orderno"),      QStringLiteral("empid"),        QStringLiteral("curmontxdays"),
      QStringLiteral("curmonqjdays"), QStringLiteral("cqdays"),       QStringLiteral("curmonjbdays"),
      QStringLiteral("daygz"),        QStringLiteral("yfgz"),         QStringLiteral("flagf"),
      QStringLiteral("markf"),        QStringLiteral("workyears")};
  return kept.contains(name.toLower());
}

QString WzdNum(qint64 n) { return QString::number(n); }

// Returns the first column of the first row, or 0 for an empty result. A failed query raises, so
// callers can trust 0 to mean that nothing was found; ProcDelete deletes sheets on that basis.
qint64 WzdCount(DataLink& db, const QString& sql) {
  RecordsetPtr rs = db.OpenRs(sql);
  if (!rs) RaiseError(VbErr::AdoBadArgument, db.LastError(), kWzdGZSource);
  return rs->Eof() ? 0 : rs->Value(0).toLongLong();
}

// Turns a false result into an error, which leaves the enclosing trap and any TransScope before
// its commit.
void WzdExec(DataLink& db, const QString& sql) {
  if (!db.Execute(sql, 600)) RaiseError(VbErr::AdoBadArgument, db.LastError(), kWzdGZSource);
}

}  // namespace

// Builds the controls and wires their signals; no data is read until LoadForm. The grid handlers
// look at mode_ when they fire, so Init may still set it afterwards.
dlgWzdGZ::dlgWzdGZ(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgWzdGZ"));
  setWindowTitle(QStringLiteral("打开"));
  auto* label = new QLabel(QStringLiteral("请选择工资帐套"), this);
  label->setObjectName(QStringLiteral("Label1"));
  cmbZT = new QComboBox(this);
  cmbZT->setObjectName(QStringLiteral("cmbZT"));
  grdPage = new FlexGrid(this);
  grdPage->setObjectName(QStringLiteral("grdPage"));
  tbrTop = new QToolBar(this);
  tbrTop->setObjectName(QStringLiteral("tbrTop"));
  // The second text of each pair is both the click key and the action's object name, and LoadForm
  // picks the visible buttons by that name.
  const QList<QPair<QString, QString>> buttons = {{QStringLiteral("打开"), QStringLiteral("OK")},
                                                  {QStringLiteral("取消"), QStringLiteral("Cancel")},
                                                  {QStringLiteral("新建"), QStringLiteral("Add")},
                                                  {QStringLiteral("删除"), QStringLiteral("Delete")},
                                                  {QStringLiteral("导入"), QStringLiteral("Import")}};
  for (const auto& [caption, key] : buttons) {
    QAction* a = tbrTop->addAction(caption);
    a->setObjectName(key);
    connect(a, &QAction::triggered, this, [this, key] { tbrTop_ButtonClick(key); });
  }
  auto* top = new QHBoxLayout;
  top->addWidget(label);
  top->addWidget(cmbZT, 1);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(tbrTop);
  outer->addLayout(top);
  outer->addWidget(grdPage, 1);

  // Keeps mlngZTID in step with the combo. The ID is set before loadMonths, which builds its query
  // from it.
  connect(cmbZT, &QComboBox::currentIndexChanged, this, [this] {
    mlngZTID = cmbZT->currentData().toInt();
    loadMonths();
  });
  connect(grdPage, &FlexGrid::DblClick, this, [this] {
    if (mode_ == 0) ProcOpenFile();
  });
  connect(grdPage, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(0);
  });
  // QQDays is the one editable column; an edit in another column is cancelled before it starts.
  connect(grdPage, &FlexGrid::BeforeEdit, this, [this](int, int col, bool& cancel) {
    if (grdPage->ColKey(col).compare(QStringLiteral("QQDays"), Qt::CaseInsensitive) != 0) cancel = true;
  });
  // Saves while the cell still holds the old text, which is what SaveQQDays compares with. The
  // cancel flag is left alone, so the grid accepts the typed text whether or not it was a number.
  connect(grdPage, &FlexGrid::ValidateEdit, this, [this](int row, int col, bool&) {
    if (grdPage->ColKey(col).compare(QStringLiteral("QQDays"), Qt::CaseInsensitive) == 0)
      SaveQQDays(row, grdPage->EditText());
  });
}

dlgWzdGZ::~dlgWzdGZ() = default;

// Must be called before LoadForm, which sets the title and the visible buttons from the mode.
void dlgWzdGZ::Init(int lMode) { mode_ = lMode; }

void dlgWzdGZ::LoadForm() {
  ErrorTrap(kWzdGZSource, QStringLiteral("Form_Load"), [&] {
    if (mode_ == 1) setWindowTitle(QStringLiteral("月末处理"));
    // Columns have to be in place before loadMonths fills rows. The same grid type is used when
    // done() saves the widths.
    mdlGridEx::PrepareGrid(grdPage, kWzdGridType, true, 0);
    mdlReg::RestoreFormPosition(this, false);
    // Mode 0 shows the whole toolbar; in other modes only the Import button stays.
    for (QAction* a : tbrTop->actions())
      a->setVisible(mode_ == 0 || a->objectName() == QLatin1String("Import"));
    // From here on done() may save the layout, since the grid and position have been restored.
    loaded_ = true;
    // Filling the combo and choosing an entry would each fire currentIndexChanged and load the
    // grid. Signals stay off, and the set's ID and the months are then loaded once by hand.
    cmbZT->blockSignals(true);
    mdlControl::LoadComboListBySql(cmbZT, gSys.DB.get(), QStringLiteral("Select * From GZ_ZTB Order By OrderNo"),
                       QStringLiteral("Name"));
    const int at = mdlReg::GetSettingValue(QStringLiteral("dlgWzdGZcmbZT"), 0).toInt();
    // The stored value is a position, not an ID, so it can lie outside a list that has shrunk: a
    // stored 7 with three entries becomes 2.
    if (cmbZT->count() > 0) cmbZT->setCurrentIndex(qBound(0, at, cmbZT->count() - 1));
    cmbZT->blockSignals(false);
    // An empty combo has no current data, so the ID becomes 0 and the query asks for the months of
    // set 0.
    mlngZTID = cmbZT->currentData().toInt();
    loadMonths();
  });
}

void dlgWzdGZ::loadMonths() {
  if (!gSys.DB) return;
  mdlGridEx::LoadGridBySQL(grdPage, gSys.DB.get(), QStringLiteral("Select * From ") + kWzdTable + QStringLiteral(" Where ZTID=") + WzdNum(mlngZTID));
}

// Keys are compared in lower case. "del" and "exit" are accepted as well, although the toolbar
// built here sends "Delete" and "Cancel".
void dlgWzdGZ::tbrTop_ButtonClick(const QString& key) {
  ErrorTrap(kWzdGZSource, QStringLiteral("tbrTop_ButtonClick"), [&] {
    const QString k = key.toLower();
    if (k == QLatin1String("ok")) {
      ProcOpenFile();
    } else if (k == QLatin1String("add")) {
      dlgInputDate dlg(this);
      dlg.Init();
      ShowModal(&dlg);
      // Leaving the date dialog without confirming adds nothing.
      if (dlg.Modal != 1) return;
      AddMonth(dlg.mlngYear.toInt(), dlg.mlngMonth.toInt());
    } else if (k == QLatin1String("delete") || k == QLatin1String("del")) {
      ProcDelete();
    } else if (k == QLatin1String("import")) {
      ProcImport();
    } else if (k == QLatin1String("exit") || k == QLatin1String("cancel")) {
      reject();
    }
  });
}

// Hands the chosen month to the caller through members and closes the dialog. Before that it
// offers to complete the month's sheet with employees who joined the set later. Returns true only
// when it got through to the end.
bool dlgWzdGZ::ProcOpenFile() {
  const int row = grdPage->Row();
  if (row < grdPage->FixedRows() || row >= grdPage->Rows()) {
    MsgBox(QStringLiteral("请选定要打开的帐套！"), vbExclamation);
    return false;
  }
  bool opened = false;
  ErrorTrap(kWzdGZSource, QStringLiteral("ProcOpenFile"), [&] {
    DataLink& db = *gSys.DB;
    // Set before the counts, because the queries below filter by this month's ID.
    mlngGZZTID = grdPage->TextMatrix(row, grdPage->ColIndex(QStringLiteral("ID"))).toInt();
    mlngIsJZ = grdPage->TextMatrix(row, grdPage->ColIndex(QStringLiteral("IsJZ"))).toInt();
    mstrGZZTName = grdPage->TextMatrix(row, grdPage->ColIndex(QStringLiteral("Name")));
    // Clears rows with ID 0 before the sheet is counted, so they do not count as employees
    // present.
    WzdExec(db, QStringLiteral("Delete From GZ_GZDetail Where ID=0 "));
    const qint64 inSet = WzdCount(db, QStringLiteral("SELECT Count(*) FROM RS_Employee INNER JOIN GZ_ZTRYB ON RS_Employee.ID = GZ_ZTRYB.EmpID  Where ZTID  =") + WzdNum(mlngZTID));
    const qint64 onSheet = WzdCount(db, QStringLiteral("SELECT Count(*) FROM RS_Employee INNER JOIN GZ_GZDetail ON RS_Employee.ID = GZ_GZDetail.EmpID  Where ObjID  =") + WzdNum(mlngGZZTID));
    // With 12 employees in the set and 10 on the sheet the user is asked, and a yes adds those
    // missing. A no still opens the month with the sheet as it is.
    if (onSheet < inSet &&
        MsgBox(QStringLiteral("帐套的员工数[") + WzdNum(inSet) + QStringLiteral("]大于工资表的员工数[") + WzdNum(onSheet) +
                   QStringLiteral("]，是否把那些员工加入到工资表中？"),
               vbYesNo | vbQuestion) == vbYes) {
      // The added rows are committed together, so an error halfway leaves the sheet without any of
      // them.
      TransScope t(db);
      t.RaiseIfNotActive(kWzdGZSource);
      // The account set's employees without a row in this month's sheet.
      RecordsetPtr rs = db.OpenRs(
          QStringLiteral("SELECT Z.*, G.ObjID FROM (Select * From GZ_ZTRYB Where ZTID=") + WzdNum(mlngZTID) +
          QStringLiteral(") AS Z LEFT JOIN (Select * From GZ_GZDetail WHERE ObjID=") + WzdNum(mlngGZZTID) +
          QStringLiteral(") AS G ON G.EmpID = Z.EmpID"));
      if (!rs) RaiseError(VbErr::AdoBadArgument, db.LastError(), kWzdGZSource);
      // The IDs are collected first and inserted afterwards, so the recordset is read to its end
      // before its table changes. The left join gives no ObjID for an employee without a row, and
      // that reads as 0.
      QList<qint64> missing;
      for (; !rs->Eof(); rs->MoveNext())
        if (rs->Value(QStringLiteral("ObjID")).toLongLong() == 0) missing.append(rs->Value(QStringLiteral("EmpID")).toLongLong());
      for (qint64 emp : missing) {
        const qint32 id = mdlIndex::GetNewID(db, QStringLiteral("GZ_GZDetail"));
        WzdExec(db, QStringLiteral("Insert Into GZ_GZDetail (ID, ObjID, EmpID) Values (") + WzdNum(id) + QStringLiteral(", ") +
                     WzdNum(mlngGZZTID) + QStringLiteral(", ") + WzdNum(emp) + QStringLiteral(")"));
      }
      t.CommitOrRaise(kWzdGZSource);
    }
    // hide() ends a modal loop without going through done(), so the outcome is carried by
    // ModalResult and the members set above.
    ModalResult = 1;
    opened = true;
    hide();
  });
  return opened;
}

// Returns the new month's ID, or 0 when the month exists already or a step failed. The row in
// GZ_GZZT and the sheet from InitGZZTInfo share one transaction; the grid is touched only after
// the commit.
qint32 dlgWzdGZ::AddMonth(int year, int month) {
  qint32 newId = 0;
  ErrorTrap(kWzdGZSource, QStringLiteral("ProcOpenFile"), [&] {
    DataLink& db = *gSys.DB;
    // One month per set: the year and month are looked up within the current ZTID only, so another
    // set may have the same month.
    RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From GZ_GZZT Where ZTID= ") + WzdNum(mlngZTID) +
                                QStringLiteral(" And GZYear =") + WzdNum(year) + QStringLiteral(" And GZMonth=") +
                                WzdNum(month) + QStringLiteral(" "));
    if (!rs) RaiseError(VbErr::AdoBadArgument, db.LastError(), kWzdGZSource);
    if (!rs->Eof()) {
      MsgBox(QStringLiteral("帐套 已经存在,请重新输入!"), vbExclamation);
      return;
    }
    // Neither number is padded: 2024 and 3 give "2024年3月".
    const QString name = WzdNum(year) + QStringLiteral("年") + WzdNum(month) + QStringLiteral("月");
    const QString today = vb::FormatDateYMD(QDateTime::currentDateTime());
    const int days = mdlSystem::DaysInMonth(year, month);
    // The month and its sheet are written together: a failure leaves neither behind.
    TransScope t(db);
    t.RaiseIfNotActive(kWzdGZSource);
    const qint32 id = mdlIndex::GetNewID(db, kWzdTable);
    WzdExec(db, QStringLiteral("Insert Into GZ_GZZT (ID, ZTID, Name, GZDate, GZYear, GZMonth, GZDays) Values (") +
                 WzdNum(id) + QStringLiteral(", ") + WzdNum(mlngZTID) + QStringLiteral(", ") + SqlStr(name) +
                 QStringLiteral(", ") + SqlStr(today) + QStringLiteral(", ") + WzdNum(year) + QStringLiteral(", ") +
                 WzdNum(month) + QStringLiteral(", ") + WzdNum(days) + QStringLiteral(")"));
    // Raises when the sheet cannot be built, which skips the commit below and so gives up the
    // month row as well.
    InitGZZTInfo(id, mlngZTID);
    t.CommitOrRaise(kWzdGZSource);
    // Assigned after the commit, so a caller never receives the ID of a month that was rolled
    // back.
    newId = id;
    const int r = mdlGridEx::NewGridRow(grdPage, false);
    // A column the user's grid does not have is passed over without an error, since the month is
    // already stored.
    auto put = [&](const char* key, const QString& text) {
      const int c = grdPage->ColIndex(QString::fromLatin1(key));
      if (c >= 0 && r > 0) grdPage->SetTextMatrix(r, c, text);
    };
    put("ID", WzdNum(id));
    put("ZTID", WzdNum(mlngZTID));
    put("Name", name);
    put("GZDate", today);
    put("GZYear", WzdNum(year));
    put("GZMonth", WzdNum(month));
    if (grdPage->ColIndex(QStringLiteral("GZDays")) > 0) put("GZDays", WzdNum(days));
  });
  return newId;
}

// Rebuilds a month's sheet from nothing: deletes its rows, inserts one for each employee of the
// set, then copies the numeric salary columns from the set's default month. Existing entries of
// the month are lost, so call it for a new month or a deliberate reset.
void dlgWzdGZ::InitGZZTInfo(qint32 lGZZTID, qint32 lZTID) {
  DataLink& db = *gSys.DB;
  // Rows are written together, so that a failure leaves the month's sheet as it was. Under an
  // enclosing transaction (a month being added) the rows are part of it.
  const bool ran = ErrorTrap(kWzdGZSource, QStringLiteral("InitGZZTInfo"), [&] {
    TransScope t(db);
    t.RaiseIfNotActive(kWzdGZSource);
    WzdExec(db, QStringLiteral("Delete From GZ_GZDetail Where ObjID=") + WzdNum(lGZZTID));
    // Marks the lower bound for the rows inserted below. The update compares with first - 1, so a
    // row with exactly this ID is included: with first = 501 the condition is ID>500.
    const qint32 first = mdlIndex::GetNewID(db, QStringLiteral("GZ_GZDetail"));
    // The inner join leaves out members of the set who have no RS_Employee record.
    RecordsetPtr emp = db.OpenRs(QStringLiteral("SELECT A.*, R.NewDepartMent FROM GZ_ZTRYB AS A INNER JOIN RS_Employee AS R ON A.EmpID = R.ID              Where A.ZTID=") +
                                 WzdNum(lZTID) + QStringLiteral("  "));
    if (!emp) RaiseError(VbErr::AdoBadArgument, db.LastError(), kWzdGZSource);
    for (; !emp->Eof(); emp->MoveNext()) {
      const qint32 id = mdlIndex::GetNewID(db, QStringLiteral("GZ_GZDetail"));
      QString cols = QStringLiteral("ID, ObjID, EmpID");
      QString vals = WzdNum(id) + QStringLiteral(", ") + WzdNum(lGZZTID) + QStringLiteral(", ") +
                     WzdNum(emp->Value(QStringLiteral("EmpID")).toLongLong());
      // GZDepartMent is written only from DBVer 18 on; at 17 the insert names just the three key
      // columns.
      if (gSys.DBVer >= 18) {
        cols += QStringLiteral(", GZDepartMent");
        vals += QStringLiteral(", ") + SqlStr(emp->Value(QStringLiteral("NewDepartMent")).toString());
      }
      WzdExec(db, QStringLiteral("Insert Into GZ_GZDetail (") + cols + QStringLiteral(") Values (") + vals + QStringLiteral(")"));
    }
    RecordsetPtr dft = db.OpenRs(QStringLiteral("Select * From GZ_GZZT Where ZTID=") + WzdNum(lZTID) + QStringLiteral(" And IsDft=1"));
    if (!dft) RaiseError(VbErr::AdoBadArgument, db.LastError(), kWzdGZSource);
    if (!dft->Eof()) {
      const qint64 dftId = dft->Value(QStringLiteral("ID")).toLongLong();
      // When the month being built is itself the default, its old rows were deleted above, so
      // there is nothing to copy from.
      if (dftId != lGZZTID) {
        RecordsetPtr rows = db.OpenRs(QStringLiteral("Select * From GZ_GZDetail Where  ObjID=") + WzdNum(dftId));
        if (!rows) RaiseError(VbErr::AdoBadArgument, db.LastError(), kWzdGZSource);
        // Goes through the default month's employees. One who has left the set has no row in the
        // new sheet, so the update matches nothing; one who is new to the set keeps the values of
        // the plain insert.
        for (; !rows->Eof(); rows->MoveNext()) {
          QStringList sets;
          for (int i = 0; i < rows->FieldCount(); ++i) {
            Field* f = rows->Fields(i);
            // Only fields of type class 1 that WzdKeptColumn does not exclude are copied; their
            // values are read as doubles.
            if (adotypes::GetFieldTypeClass(f->Type()) != 1 || WzdKeptColumn(f->Name())) continue;
            // Seventeen significant digits carry a double over unchanged, and QString::number
            // writes a decimal point whatever the locale, as SQL needs. An empty value is copied
            // as 0.
            sets << f->Name() + QStringLiteral("=") + QString::number(f->Value().toDouble(), 'g', 17);
          }
          // Without a column the statement would have an empty Set list, so the reason is raised
          // here in plain words.
          if (sets.isEmpty()) RaiseError(VbErr::AdoBadArgument, QStringLiteral("no salary column to copy"), kWzdGZSource);
          WzdExec(db, QStringLiteral("Update  GZ_GZDetail Set ") + sets.join(QLatin1Char(',')) +
                       QStringLiteral(" Where EmpID=") + WzdNum(rows->Value(QStringLiteral("EmpID")).toLongLong()) +
                       QStringLiteral(" And ObjID=") + WzdNum(lGZZTID) + QStringLiteral(" And ID>") + WzdNum(first - 1));
        }
      }
    }
    t.CommitOrRaise(kWzdGZSource);
  });
  // A caller that writes the month in the same transaction must not keep it.
  if (!ran) RaiseError(VbErr::AdoBadArgument, db.LastError().isEmpty() ? QStringLiteral("InitGZZTInfo") : db.LastError(), kWzdGZSource);
}

// Deletes the selected months through the grid helper, then the sheets belonging to them. The IDs
// must be noted first, because deleted rows can no longer be read from the grid.
void dlgWzdGZ::ProcDelete() {
  ErrorTrap(kWzdGZSource, QStringLiteral("ProcOpenFile"), [&] {
    DataLink& db = *gSys.DB;
    const int idCol = grdPage->ColIndex(QStringLiteral("ID"));
    QList<qint64> chosen;
    // Selected rows in the fixed header area are skipped; with nothing usable selected, the
    // current row is taken.
    for (int i = 0; i < grdPage->SelectedRows(); ++i) {
      const int r = grdPage->SelectedRow(i);
      if (r >= grdPage->FixedRows()) chosen.append(grdPage->TextMatrix(r, idCol).toLongLong());
    }
    if (chosen.isEmpty() && grdPage->Row() >= grdPage->FixedRows())
      chosen.append(grdPage->TextMatrix(grdPage->Row(), idCol).toLongLong());
    mdlGridEx::GridDelFromDB(grdPage, &db, kWzdTable);
    // Only the sheets of months that are gone: a declined or refused row keeps its sheet.
    for (qint64 id : chosen) {
      // A row without a number in its ID cell reads as 0. No month would be found for it, and the
      // delete would then hit rows whose ObjID is 0.
      if (id == 0) continue;
      // The database is asked, not the grid: a month still in GZ_GZZT was not deleted, so its
      // employee rows must stay.
      if (WzdCount(db, QStringLiteral("Select Count(*) From GZ_GZZT Where ID=") + WzdNum(id)) == 0)
        WzdExec(db, QStringLiteral("Delete From GZ_GZDetail Where ObjID=") + WzdNum(id));
    }
  });
}

// Writes an edited QQDays value to the month row at once. Unchanged text causes no statement.
void dlgWzdGZ::SaveQQDays(int row, const QString& text) {
  if (row < grdPage->FixedRows() || text == grdPage->TextMatrix(row, grdPage->ColIndex(QStringLiteral("QQDays")))) return;
  bool ok = false;
  // Parsing follows the C locale: "2.5" is taken, while "2,5" and an empty text are not numbers.
  const double days = text.trimmed().toDouble(&ok);
  if (!ok) return;  // not a number: nothing is written, as a failing statement would
  // The statement is built from the parsed number, not from the typed text. Fifteen digits keep
  // 0.1 as 0.1, where seventeen would write its binary rounding error.
  gSys.DB->Execute(QStringLiteral("Update GZ_GZZT Set QQDays=") + QString::number(days, 'g', 15) +
                       QStringLiteral(" Where ID=") +
                       WzdNum(grdPage->TextMatrix(row, grdPage->ColIndex(QStringLiteral("ID"))).toLongLong()),
                   600);
}

// Accepting, rejecting and closing the window come through here, so layout and combo position are
// saved in one place. A dialog that LoadForm never prepared saves nothing and keeps the stored
// settings.
void dlgWzdGZ::done(int r) {
  if (loaded_) {
    // An error while saving the widths must not keep the position from being saved or the dialog
    // from closing.
    ResumeNext([&] { mdlGridEx::SaveGridColWidths(grdPage, kWzdGridType); });
    mdlReg::SaveFormPosition(this);
    mdlReg::SaveSettingValue(QStringLiteral("dlgWzdGZcmbZT"), cmbZT->currentIndex());
  }
  QDialog::done(r);
}

// Copies a chosen data file into the work folder under a free name and lists it in DBList. It does
// nothing unless DBType is 0. The three variables below record what has been made so far, and each
// is cleared once its item needs no undoing.
void dlgWzdGZ::ProcImport() {
  if (gSys.DBType != 0) return;
  // Until the list row is committed the copy lies under a temporary name; on any failure the
  // copy, a file already moved into place and the grid row are taken away again.
  QString partFile;
  QString placedFile;
  int gridRow = 0;
  const bool done = ErrorTrap(kWzdGZSource, QStringLiteral("ProcOpenFile"), [&] {
    if (!gSys.DBMng) RaiseError(VbErr::ObjectNotSet, QStringLiteral("DBMng"), kWzdGZSource);
    DataLink& mng = *gSys.DBMng;
    const QString source = mdlFile::ShowOpenDialog(QString(), QStringLiteral("sys"));
    // A failed query raises here; taken as "not listed", it would let a used name pass as free.
    auto listed = [&](const QString& name) {
      RecordsetPtr rs = mng.OpenRs(QStringLiteral("Select * From DBList Where DBName=") + SqlStr(name));
      if (!rs) RaiseError(VbErr::AdoBadArgument, mng.LastError(), kWzdGZSource);
      return !rs->Eof();
    };
    const QString exe = AppInfo::ExeName();
    auto pathOf = [&](int n) {
      return mdlFile::JoinPath(gSet.DftPathWork, exe + WzdNum(n) + QStringLiteral(".sys"));
    };
    // The counter first passes listed names, then existing files. With 0 and 1 listed and a file
    // for 2 on disk, n ends at 3.
    int n = 0;
    while (listed(exe + WzdNum(n))) ++n;
    while (QFileInfo::exists(pathOf(n))) ++n;
    const QString name = exe + WzdNum(n);
    const QString path = pathOf(n);

    QString part = path + QStringLiteral(".part");
    // Looks for an unused temporary name, as QFile::copy would fail on one left by an earlier run.
    for (int k = 1; QFileInfo::exists(part); ++k) part = path + QStringLiteral(".part") + WzdNum(k);
    if (source.isEmpty() || !QFile::copy(source, part))
      RaiseError(VbErr::FileNotFound, QStringLiteral("文件未找到: ") + source, kWzdGZSource);
    partFile = part;

    // Needed again because the file loop may have moved on to a number that is listed although its
    // file is missing.
    if (listed(name)) {
      MsgBox(QStringLiteral("帐套") + path + QStringLiteral(" 已经存在,请重新输入!"), vbExclamation);
      return;  // the copy goes: a file nobody lists is not kept
    }
    const QString now = vb::FormatDateTimeYMDHMS(QDateTime::currentDateTime());
    // Noted before the cells are filled, so an error in the middle of filling still removes the
    // row.
    gridRow = mdlGridEx::NewGridRow(grdPage, false);
    auto put = [&](const QString& key, const QString& text) {
      // Unlike the helper in AddMonth, a missing column is an error here; it ends the import
      // before DBList is written.
      const int c = grdPage->ColIndex(key);
      if (c < 0 || gridRow < grdPage->FixedRows()) RaiseError(VbErr::BadIndex, key, kWzdGZSource);
      grdPage->SetTextMatrix(gridRow, c, text);
    };
    put(QStringLiteral("ChineseName"), QString());
    put(QStringLiteral("DBName"), name);
    put(QStringLiteral("DBSource"), path);
    put(QStringLiteral("CreateTime"), now);

    // The file gets its real name between the insert and the commit. If the rename fails, the
    // uncommitted row is dropped with the transaction; if the commit fails, placedFile tells the
    // cleanup to remove the file.
    TransScope t(mng);
    t.RaiseIfNotActive(kWzdGZSource);
    if (!mng.Execute(QStringLiteral("Insert Into DBList (DBName, ChineseName, DBSource, CreateTime) Values (") +
                     SqlStr(name) + QStringLiteral(", '', ") + SqlStr(path) + QStringLiteral(", ") + SqlStr(now) +
                     QStringLiteral(")")))
      RaiseError(VbErr::AdoBadArgument, mng.LastError(), kWzdGZSource);
    if (!QFile::rename(part, path)) RaiseError(VbErr::PathFileAccess, path, kWzdGZSource);
    // The temporary name no longer exists after the rename, so responsibility passes from partFile
    // to placedFile.
    partFile.clear();
    placedFile = path;
    t.CommitOrRaise(kWzdGZSource);
    // With the row committed, file and grid row belong together and are kept.
    placedFile.clear();
    gridRow = 0;
  });
  // Outside the test on done, because the return for a listed name counts as a normal end and
  // still leaves a copy to remove.
  if (!partFile.isEmpty()) QFile::remove(partFile);
  if (!done) {
    if (!placedFile.isEmpty()) QFile::remove(placedFile);
    // The row number is 0 when no row was added or the import succeeded, which keeps it below the
    // data rows as long as the grid has a fixed header row.
    if (gridRow >= grdPage->FixedRows() && gridRow < grdPage->Rows()) grdPage->RemoveItem(gridRow);
  }
}

// Opens the grid's context menu at the mouse pointer. Only kind 0 has an entry, the one for
// showing and hiding columns.
void dlgWzdGZ::ShowPopupMenu(int kind) {
  ErrorTrap(QStringLiteral("mdlPublic"), QStringLiteral("ShowPopupMenu"), [&] {
    // A menu still open from an earlier click is closed first, so two are not on screen together.
    if (popup_) popup_->close();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("Popup"));
    // popup() returns at once, so the menu must outlive this call; it is created on the heap and
    // deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (kind == 0) {
      QAction* a = menu->addAction(QStringLiteral("显示隐藏列"));
      connect(a, &QAction::triggered, this, [this] { ShowGridSet(); });
    }
    popup_ = menu;
    menu->popup(QCursor::pos());
  });
}

void dlgWzdGZ::ShowGridSet() {
  ErrorTrap(QStringLiteral("mdlPublic"), QStringLiteral("ShowPopupMenu"), [&] {
    // The main window owns the settings dialog when there is one; otherwise this dialog does.
    QWidget* owner = frmMain::Widget() ? frmMain::Widget() : this;
    dlgGridSet dlg(owner);
    // Uses the same grid type as LoadForm and done(), so the column settings apply to this grid's
    // stored layout.
    dlg.Init(grdPage, kWzdGridType, 0, nullptr);
    ShowModal(&dlg);
  });
}
