/*
 * Lets a user edit how one grid type is laid out: its options in GridList and its column
 * definitions in GridDisp, both held in the configuration database. Init must come first, because
 * the first show runs Load, which checks rights and then fills the combo and the definition grid
 * for the type Init stored. Accepted cell edits set IsChangeGrid, and SaveGridSetting rewrites the
 * definition rows under that flag, in one transaction. ApplyGridSetting then refreshes the
 * caller's grids. Adding, deleting and moving rows bypass that path and reach the database at
 * once.
 */
#include "grid/dlgGridSet.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QToolBar>
#include <cmath>

#include "system/mdlShell.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "grid/GridDispCache.h"
#include "grid/clsGridDisp.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridFunc.h"
#include "grid/mdlGridRows.h"
#include "grid/mdlGridSetting.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"
#include "system/mdlReg.h"

using mdlGridSetting::NumberOfText;
using mdlGridSetting::SqlNumber;

namespace {

const QString kGridSetSource = QStringLiteral("dlgGridSet");

// Each "#n;label" entry shows the label while the cell holds the number, so choosing 数字型 leaves 5
// in DataType. The lists without "#" store the shown text itself, which is why SortMode, TotalFunc
// and EditType are saved as strings.
const QString kListDataType = QStringLiteral("#0;自动型|#8;字符串|#5;数字型|#11;布尔型|#7;日期型");
const QString kListAlignment = QStringLiteral("#1;左对齐|#4;居中|#7;右对齐");
const QString kListSortMode = QStringLiteral("Asc|Desc");
const QString kListTotalFunc = QStringLiteral("Sum|Avg");
const QString kListEditType = QStringLiteral("tpEdit|tpButtonEdit|tpDropDown|tpRead|tpDate|tpCheck");

// Keys never reported as missing from the data table (computed or joined columns).
bool IsGridSetVirtualKey(const QString& lowerKey) {
  static const QSet<QString> keys = {
      QStringLiteral("groupname"), QStringLiteral("sumcost"),  QStringLiteral("sumhk"),
      QStringLiteral("fzunit"),    QStringLiteral("uamount1"), QStringLiteral("uamount2"),
      QStringLiteral("ubamount"),  QStringLiteral("uprice1"),  QStringLiteral("uprice2"),
      QStringLiteral("pihao"),     QStringLiteral("sumlr"),    QStringLiteral("sumlrrate"),
      QStringLiteral("pwdex"),     QStringLiteral("age"),      QStringLiteral("objcode"),
      QStringLiteral("objname"),   QStringLiteral("perjs")};
  // The lookup is exact and the entries are lower case, so the caller has to lower the key first,
  // as SaveGridSetting does.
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
  // Cleared first so that a blank returns false with ok still false. Callers then pick their own
  // default: SaveGridSetting takes a blank IsShow as shown but a blank SQLFlag as set.
  ok = false;
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  return vb::CBool(t, &ok);
}

// One definition row as it will be written.
struct GridSetRowWrite {
  // Index of the row in grdCols. The cells not copied into this struct are read through it at
  // write time, and OrderNo is worked out from it, so the grid must not be reordered between
  // collecting and writing.
  int row = 0;
  qint32 id = 0;
  QString key;
  // False when the grid type's data table is open and has no such column. It stays true when there
  // is no table to compare with.
  bool exists = true;
  int isHidden = 0;
  int sqlFlag = 0;
};

}  // namespace

dlgGridSet::dlgGridSet(QWidget* parent) : QDialog(parent) {
  BuildControls();
  // Filling the combo also changes its current index and would load a grid type halfway through.
  // While mFillingCombo is set the signal is ignored, and InitSetting calls cmbGrid_Click itself
  // once the list is complete.
  connect(cmbGrid, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) {
    if (!mFillingCombo) cmbGrid_Click();
  });
  connect(chkShow, &QCheckBox::toggled, this, [this](bool) { chkShow_Click(); });
  connect(chkSqlNo, &QCheckBox::toggled, this, [this](bool) { chkSqlNo_Click(); });
  connect(cmdCheck, &QPushButton::clicked, this, [this] { cmdCheck_Click(); });
  // The handlers answer through the cancel reference, so they have to run before the signal
  // returns. A queued call would come too late to stop the edit.
  connect(grdCols, &FlexGrid::BeforeEdit, this,
          [this](int row, int col, bool& cancel) { grdCols_BeforeEdit(row, col, cancel); },
          Qt::DirectConnection);
  connect(grdCols, &FlexGrid::ValidateEdit, this,
          [this](int row, int col, bool& cancel) { grdCols_ValidateEdit(row, col, cancel); },
          Qt::DirectConnection);
}

dlgGridSet::~dlgGridSet() = default;

// Stores the caller's grids and type without reading anything. mGridType follows the combo from
// here on, while mAppliedGridType stays with the type of the caller's grid and is the one
// ApplyGridSetting refreshes. Grid and GridSum may be null, in which case their refresh steps are
// skipped.
void dlgGridSet::Init(FlexGrid* Grid, qint32 lGridType, qint32 lShowSqlNo, FlexGrid* GridSum) {
  mGrid = Grid;
  mGridSum = GridSum;
  mGridType = lGridType;
  mAppliedGridType = lGridType;
  mShowSqlNo = lShowSqlNo;
}

void dlgGridSet::SetMsgID(qint32 lMsgID) { mMsgID = lMsgID; }

// Loading is tied to the first show, so Init and SetMsgID can still set things up after
// construction. Later shows find mLoaded set and keep the contents as they are.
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

// Does its work once; a further call just repeats the earlier outcome, true for loaded and false
// for refused. mLoaded is set before the rights check so that a refusal also counts as an answer
// and the message isn't shown twice.
bool dlgGridSet::Load() {
  if (mLoaded) return !mRefused;
  mLoaded = true;
  mUnloaded = false;
  if (mdlRights::IsNotValidOper(1073, 1) || mdlRights::IsNotValidOper(1249, 1)) {
    MsgBox(mdlRights::AdminOnlyText(), vbOKOnly | vbExclamation, AppTitle());
    mRefused = true;
    return false;
  }
  // A dialog opened for a definite grid type stays on it; the combo remains usable when the type
  // is below 1.
  if (mGridType >= 1) cmbGrid->setEnabled(false);
  ResumeNext([&] { mdlSystem::InitToolBarIcons(tbrTop); });
  // The check box is remembered per grid type: for type 12 the setting name is "chkShow12".
  // Form_Unload writes the same name, so the two must change together.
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
    if (!gDbSys) RaiseError(VbErr::ObjectNotSet, QStringLiteral("The configuration file is not open"), kGridSetSource);
    RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select * From GridList where GridType =") +
                                     QString::number(mGridType));
    if (!rs) RaiseError(VbErr::AdoBadArgument, gDbSys->LastError(), kGridSetSource);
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
    // findData gives -1 when GridList has no row for this type. The combo then has no selection
    // and the definition grid is not loaded.
    const int index = cmbGrid->findData(mGridType);
    cmbGrid->setCurrentIndex(index);
    mFillingCombo = false;
    if (index >= 0) cmbGrid_Click();
  }, QStringLiteral("ndParent"));
  // Repeated after the trap because an error raised while filling skips the reset inside, and the
  // combo would then ignore the user's choices for good.
  mFillingCombo = false;
}

// Shows one of two column sets in the same grid: layout columns when sortView is false, sort
// columns when it is true. Each column has its own ResumeNext, so one that is absent doesn't keep
// the others from switching.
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
  // The offer to save has to come before mGridType changes, because SaveGridSetting puts mGridType
  // in its GridList conditions and would otherwise write the old options to the newly chosen type.
  // After a No, the edits are replaced by the rows loaded below.
  if (chosen != mGridType && IsChangeGrid) {
    if (MsgBox(QStringLiteral("网格设置已经更改，是否保存更改？"), vbYesNo | vbQuestion) == vbYes)
      SaveGridSetting();
  }
  mGridType = chosen;

  // The two kinds of error the small steps below may pass over: a GridList field or a grid column
  // that isn't there. Such a step leaves its control or cell as it was and the load goes on.
  const SkipErrors skip{VbErr::BadIndex, VbErr::ItemNotFound};
  ErrorTrap(kGridSetSource, QStringLiteral("cmbGrid_Click"), [&] {
    if (!gDbSys) RaiseError(VbErr::ObjectNotSet, QStringLiteral("The configuration file is not open"), kGridSetSource);
    RecordsetPtr rsList = gDbSys->OpenRs(QStringLiteral("Select * From GridList Where GridType=") +
                                         QString::number(mGridType) + QLatin1Char(' '));
    if (!rsList) RaiseError(VbErr::AdoBadArgument, gDbSys->LastError(), kGridSetSource);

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
        // A height of 0 means none was stored, and the box then offers 300; a stored 450 is shown
        // as 450.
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
    // The condition 1=-1 matches no row, so the recordset carries just the table's column list,
    // which IsExistField consults. The name is joined into the SQL unquoted, hence the plain-name
    // test. If the test fails or there is no data connection, mRsTable stays null and fields are
    // not checked against the table.
    if (!mTblName.isEmpty() && gSys.DB && IsPlainSqlName(mTblName))
      mRsTable = gSys.DB->OpenRs(QStringLiteral("Select * From ") + mTblName + QStringLiteral(" Where 1=-1"));

    RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select * From GridDisp Where GridType=") +
                                     QString::number(mGridType) + QStringLiteral(" Order By OrderNo"));
    if (!rs) RaiseError(VbErr::AdoBadArgument, gDbSys->LastError(), kGridSetSource);
    if (!rs->HasField(QStringLiteral("SortMode")))
      gDbSys->Execute(QStringLiteral(" alter table GridDisp add SortMode varchar(50) "));

    grdCols->SetRedraw(false);
    grdCols->SetWordWrap(true);
    // Cutting back to the fixed rows drops the definitions of the grid type shown before and keeps
    // the headings.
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
    // The value is read from the recordset before put is entered, so the skipped errors cover the
    // grid column alone. A field that can't be read ends the whole fill through the surrounding
    // trap.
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
      // The table stores "hidden" but the grid shows "shown", so the value is turned round: a
      // stored 1 becomes "False", while 0 or a blank becomes "True". SaveGridSetting turns it
      // back.
      const bool hidden = GridSetTruth(text("IsHidden"), ok);
      put(row, "IsShow", hidden ? QStringLiteral("False") : QStringLiteral("True"));
      put(row, "SQLFlag", NumberOfText(text("SQLFlag")) != 0 ? QStringLiteral("True") : QStringLiteral("False"));
      put(row, "SortMode", text("SortMode"));
      put(row, "TotalFunc", text("TotalFunc"));
      // A caption with a carriage return takes more than one line, so its row is made taller.
      if (caption.contains(QLatin1Char('\r'))) grdCols->SetRowHeight(row, 600);
      put(row, "EditType", text("EditType"));
      // Outline operations of the grid work on subtotal rows. Marking each definition as one, at
      // level 0, makes them siblings, which the next-sibling insert in InsertGridDispRow relies
      // on.
      grdCols->SetIsSubtotal(row, true);
      grdCols->SetRowOutlineLevel(row, 0);
    }
    rs->Close();
  }, QStringLiteral("ndParent"));
  // Outside the trap, so that the grid paints again even when loading stopped on an error.
  grdCols->SetRedraw(true);
}

// Decides by column key whether a cell may be edited: the keys in freeEdit take typed text, five
// others get their drop-down list here, and the rest are refused. ID falls in the last group,
// which matters because SaveGridSetting finds the stored record by it.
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

// Checks the text still in the editor, before it reaches the cell. Blank is accepted for Width and
// SqlNo; other text there must be numeric. Setting cancel refuses the new text.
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
  // Set for each accepted edit, even if the text is the same as before. Without it SaveGridSetting
  // writes the GridList options and leaves the definition rows alone.
  IsChangeGrid = true;
}

// Hides the rows whose IsShow is false while the box is checked, and brings them back when it is
// not. A blank IsShow is first filled with "False", so such a row counts as hidden from then on,
// also for a later save.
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
  // Kept in the member as well, because cmbGrid_Click passes it to ApplyView when another grid
  // type is loaded.
  mShowSqlNo = chkSqlNo->isChecked() ? 1 : 0;
  // The check box switches the sort order with the search flag; the sort direction stays as
  // opening left it.
  const bool sortView = mShowSqlNo != 0;
  for (const char* k : {"Width", "DataType", "Alignment", "Format"})
    ResumeNext([&] { grdCols->SetColHidden(grdCols->ColIndex(QString::fromLatin1(k)), sortView); });
  for (const char* k : {"SqlNo", "SQLFlag"})
    ResumeNext([&] { grdCols->SetColHidden(grdCols->ColIndex(QString::fromLatin1(k)), !sortView); });
}

// Keys are compared without case. "ok" closes the dialog after a successful save and otherwise
// leaves it open with the edits intact; "apply" keeps it open either way. "cancel" discards
// unsaved cell edits but doesn't take back moves, additions or deletions, which are already
// stored.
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
    // With the current row among the headings there is no definition to move.
    if (grdCols->Row() < grdCols->FixedRows()) return;
    // The new order goes to GridDisp at once (a failed store puts the rows back and says so).
    mdlGridEx::ProcGridMove(grdCols, code, true, gDbSys.get(), QStringLiteral("GridDisp"));
  } else if (k == QLatin1String("add")) {
    InsertGridDispRow();
  } else if (k == QLatin1String("delete")) {
    DeleteGridDispRows();
  }
}

void dlgGridSet::CancelGridSetting() { reject(); }

void dlgGridSet::InsertGridDispRow() {
  ErrorTrap(kGridSetSource, QStringLiteral("InsertGridDispRow"), [&] {
    if (!gDbSys) RaiseError(VbErr::ObjectNotSet, QStringLiteral("The configuration file is not open"), kGridSetSource);
    // The new definition row is stored at once, right after the current row.
    const QList<QPair<QString, QVariant>> fields = {
        {QStringLiteral("Width"), 1000},
        {QStringLiteral("Alignment"), 1},
        {QStringLiteral("GridType"), mGridType},
    };
    // GridType in the field list ties the new record to the type being edited; without it the
    // query in cmbGrid_Click would not find the row again. A result of 0 or less leaves the
    // current row where it was.
    const int newRow = mdlGridEx::GridAddToDBFields(grdCols, flexNTNextSibling, gDbSys.get(),
                                                    QStringLiteral("GridDisp"), fields);
    if (newRow > 0) grdCols->SetRow(newRow);
  });
}

void dlgGridSet::DeleteGridDispRows() {
  ErrorTrap(kGridSetSource, QStringLiteral("DeleteGridDispRows"), [&] {
    const int fixed = grdCols->FixedRows();
    if (grdCols->Rows() <= fixed || grdCols->Row() < fixed) return;
    const int colKey = grdCols->ColIndex(QStringLiteral("Key"));
    // The whole selection is examined before anything is deleted, so a single system column among
    // the selected rows refuses the entire request rather than deleting part of it.
    for (int i = 0; i < grdCols->SelectedRows(); ++i) {
      const int row = grdCols->SelectedRow(i);
      if (row >= fixed && IsGridSetSystemKey(grdCols->TextMatrix(row, colKey))) {
        MsgBox(QStringLiteral(" ID GroupID OrderN Code Name等字段为系统字段，不允许删除，如果不想显示这些字段可以隐藏，"
                              "因为删除可能会导致意外的错误！"),
               vbExclamation);
        return;
      }
    }
    // Asks, deletes the records and rows at once and renumbers OrderNo.
    mdlGridEx::GridDelFromDB(grdCols, gDbSys.get(), QStringLiteral("GridDisp"), true, false, 0);
  });
}

// Works in three stages: collect the rows from the grid, write them in one transaction, then bring
// the screen in line. Questions and warnings about duplicates come in the first stage, so no
// transaction waits on a message box. False means the database kept its former settings; true is
// also returned when duplicates were left out or columns are missing from the data table.
bool dlgGridSet::SaveGridSetting() {
  // At least one fixed row is needed for the headings. The box is corrected too, so the user sees
  // the number that is stored.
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
    // The first row with a key wins. With "Code" in row 2 and "code" in row 5, row 5 is reported
    // and gets no update, so its stored record keeps its former key, order and other values.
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
      // This decides just the message at the end. A computed column such as "sumcost" is left out
      // of the message, yet its record is still marked DBNotExist below if the table lacks it.
      if (!w.exists && !mTblName.isEmpty() && !IsGridSetVirtualKey(lower)) missing << w.key;
      bool ok = false;
      const bool shown = GridSetTruth(grdCols->TextMatrix(row, colShow), ok);
      // "True" gives 0, "False" gives 1, and a blank gives 0, so a row is hidden by an explicit
      // choice alone.
      w.isHidden = ok ? (shown ? 0 : 1) : 0;
      const bool flag = GridSetTruth(grdCols->TextMatrix(row, colFlag), ok);
      // The blank case goes the other way here: "True" gives 1, "False" gives 0 and a blank gives
      // 1.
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
  // Turns a failed statement into a raised error, which leaves the transaction block before
  // CommitOrRaise is reached. The statement is kept in failedSql so that the log can name it.
  auto exec = [&](const QString& sql) {
    if (!db.Execute(sql, 600)) {
      failedSql = sql;
      RaiseError(VbErr::AdoBadArgument, db.LastError(), kGridSetSource);
    }
  };
  auto cell = [&](int row, const char* key) {
    return grdCols->TextMatrix(row, grdCols->ColIndex(QString::fromLatin1(key)));
  };
  CaughtError err;
  const bool ok = TryRun([&] {
    TransScope trans(db);
    // Without a running transaction the updates would take effect one by one, so nothing is
    // written in that case.
    trans.RaiseIfNotActive(kGridSetSource);
    exec(QStringLiteral("Update GridList Set RowHeight =") + SqlNumber(rowHeight) +
         QStringLiteral(",FixRows=") + SqlNumber(fixRows) + QStringLiteral(", WordWrap=") +
         QString::number(wordWrap) + QStringLiteral(" Where GridType=") + gridType);
    exec(QStringLiteral("Update GridList Set FrozenCols=") + SqlNumber(frozenCols) +
         QStringLiteral(" Where GridType=") + gridType);
    exec(QStringLiteral("Update GridList Set FuncList ='") + SqlEsc(funcList) +
         QStringLiteral("' Where GridType=") + gridType);
    if (IsChangeGrid) {
    for (const GridSetRowWrite& w : writes) {
      // The order follows the position in the grid, counted from 1. With one fixed row, grid rows
      // 1, 2 and 4 get 1, 2 and 4 when row 3 was left out as a duplicate; the gap does no harm to
      // sorting by OrderNo.
      const QString orderNo = QString::number(w.row - grdCols->FixedRows() + 1);
      const QString where = QStringLiteral(" Where ID= ") + QString::number(w.id);
      if (!w.exists) exec(QStringLiteral("Update GridDisp Set DBNotExist=1") + where);
      // Key is a reserved word in SQL, hence the brackets. Text cells go through SqlEsc because
      // they stand between quotes, and numeric cells through NumberOfText and SqlNumber because
      // they stand bare.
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
    }
    trans.CommitOrRaise(kGridSetSource);
  }, &err);
  if (!ok) {
    mdlFile::WriteErrorLog(this, QStringLiteral("SaveGridSetting"), failedSql, err.description);
    MsgBox(QStringLiteral("表格设置保存失败，没有保存任何更改：") + QStringLiteral("\r\n") + err.description,
           vbExclamation);
    return false;
  }

  // Stored: column 0 shows the order the rows now hold.
  if (IsChangeGrid)
    for (const GridSetRowWrite& w : writes)
      grdCols->SetTextMatrix(w.row, 0, QString::number(w.row - grdCols->FixedRows() + 1));

  if (mGrid) {
    // Heights below 270 become 300 in the caller's grid: 200 gives 300, 270 stays 270. The stored
    // figure remains what was entered.
    ResumeNext([&] { mGrid->SetRowHeightMin(rowHeight < 270 ? 300 : int(rowHeight)); });
    ResumeNext([&] { mGrid->SetWordWrap(wordWrap != 0); });
    ResumeNext([&] {
      // A grid can't have more fixed rows than rows, so one is added first: with 1 row and 2
      // wanted, the grid grows to 2.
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

// The save must succeed first, since the reload takes its definition from the database. The
// function list is put on the cached definition after the reload, so that it lands on the object
// now in the cache. The totals grid is prepared last, with the same grid type.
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

// Checks the text now in the box, which need not have been saved.
void dlgGridSet::cmdCheck_Click() {
  mdlGridFunc::CheckGridFunc(mTblName, -1, mGridType, txtFuncList->text(), 0);
}

// Answers true when no table is open, so that a grid type without a table has no column flagged.
// "groupname" also passes without a lookup. An error during the lookup counts as not found.
bool dlgGridSet::IsExistField(const QString& sField, Recordset* rs) {
  if (!mRsTable) return true;
  if (sField.toLower() == QLatin1String("groupname")) return true;
  bool found = false;
  ResumeNext([&] { found = rs && rs->HasField(sField); });
  return found;
}

// Adds a column to a data table, choosing the SQL type and default from the ADO type number: 3
// gives an int with default 0, 200 a varchar(100). Locked tables, "groupname" and unlisted types
// return false without a log entry; names that aren't plain and failed statements are logged.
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
  // The default is written as date() and changed for servers with DBType 1, where "DEFAULT
  // (date())" becomes "DEFAULT (getdate())".
  if (gSys.DB->DBType == 1) sql.replace(QStringLiteral("date()"), QStringLiteral("getdate()"));
  // The server runs an ADD with a default as two statements: both or neither.
  DataLink& db = *gSys.DB;
  QString err;
  bool ok = false;
  {
    TransScope trans(db);
    ok = db.Execute(sql, 600);
    // Taken right after the statement, before a commit or the end of the scope can replace the
    // connection's last error. If it is empty, as after a failed commit, the log falls back on the
    // connection's error at that point.
    err = db.LastError();
    if (ok && trans.Active()) ok = trans.Commit();
  }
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
  // Reopens the column list when the change was to this grid type's own table, so that
  // IsExistField stops finding the dropped column. Table names are compared without case.
  if (table.compare(mTblName, Qt::CaseInsensitive) == 0)
    mRsTable = gSys.DB->OpenRs(QStringLiteral("Select * From ") + mTblName + QStringLiteral(" Where 1=-1"));
  return true;
}

// The two settings are saved separately, so a failure to store the position doesn't lose the check
// box. Both are filed under the grid type current at closing.
void dlgGridSet::Form_Unload() {
  ResumeNext([&] { mdlReg::SaveFormPositionEx(this, QString::number(mGridType)); });
  ResumeNext([&] {
    mdlReg::SaveSettingValue(QStringLiteral("chkShow") + QString::number(mGridType), chkShow->isChecked() ? 1 : 0);
  });
}

// Accepting, rejecting and closing the window all end here in Qt, which makes it the one place to
// save the form's state. The flags limit that to once per load and skip it for a dialog that was
// never shown. It runs before the base call, while the window is still up and its position can be
// read.
void dlgGridSet::done(int result) {
  if (mLoaded && !mUnloaded) {
    mUnloaded = true;
    Form_Unload();
  }
  QDialog::done(result);
}
