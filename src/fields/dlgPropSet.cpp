/*
 * Shows the page rows of one module in an editable grid and writes changed captions and visibility
 * back to the system database. Init has to run before the dialog is shown, because showing it
 * loads the grid with the values Init stored. Finished edits set mbChanged; OK and Apply then save
 * the rows in one transaction and ask the host window to rebuild its tabs. Choosing an entry in
 * cmbGrid replaces the rows with the column settings of another grid type, and the check box
 * switches which of those columns are visible.
 */
#include "fields/dlgPropSet.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QShowEvent>
#include <QToolBar>
#include <QVBoxLayout>

#include "system/mdlShell.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "grid/dlgGridSet.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridRows.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"
#include "system/mdlReg.h"

namespace propset_detail {

// The columns the user may edit in the page grid.
bool IsEditableKey(const QString& key) {
  // Column keys are compared ignoring case; grdPage_BeforeEdit refuses an edit in a column not
  // listed here.
  for (const char* k : {"IsShow", "TabCaption", "TabVisible", "DataType", "Alignment"})
    if (key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Takes the leading number of the value and falls back to 0 when it cannot be converted, so an
// empty cell or combo entry without data counts as 0.
qint32 WholeNumberOrZero(const QVariant& v) {
  bool ok = false;
  const qint32 n = vb::CLng(vb::Val(v), &ok);
  return ok ? n : 0;
}

}  // namespace propset_detail

dlgPropSet::dlgPropSet(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgPropSet"));
  setWindowTitle(QStringLiteral("属性页显示设置"));
  resize(600, 420);

  elcMain = new QWidget(this);
  elcMain->setObjectName(QStringLiteral("elcMain"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(elcMain);

  lblGrid = new QLabel(QStringLiteral("当前表格："), elcMain);
  lblGrid->setObjectName(QStringLiteral("lblGrid"));
  cmbGrid = new QComboBox(elcMain);
  cmbGrid->setObjectName(QStringLiteral("cmbGrid"));
  tbrTop = new QToolBar(elcMain);
  tbrTop->setObjectName(QStringLiteral("tbrTop"));
  tbrTop->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // Toolbar buttons in display order; the entry with a null key becomes a separator.
  const struct {
    const char* caption;
    const char* key;
  } buttons[] = {{"顶部", "Top"}, {"向上", "Up"}, {"向下", "Down"}, {"底部", "Bottom"},
                 {"设置", "Set"}, {nullptr, nullptr}, {"确定", "OK"}, {"应用", "Apply"},
                 {"取消", "Cancel"}};
  for (const auto& b : buttons) {
    if (!b.key) {
      tbrTop->addSeparator();
      continue;
    }
    QAction* act = tbrTop->addAction(QString::fromUtf8(b.caption));
    const QString key = QString::fromLatin1(b.key);
    act->setObjectName(key);
    act->setProperty("Key", key);
    // The key is captured by value because the loop variable is gone by the time the button is
    // pressed.
    connect(act, &QAction::triggered, this, [this, key] { tbrTop_ButtonClick(key); });
  }

  grdPage = new FlexGrid(elcMain);
  grdPage->setObjectName(QStringLiteral("grdPage"));
  grdPage->SetEditable(flexEDKbdMouse);
  // BeforeEdit hands over cancel by reference, so the handler must run before the signal returns;
  // a queued call would answer too late.
  connect(grdPage, &FlexGrid::BeforeEdit, this, &dlgPropSet::grdPage_BeforeEdit, Qt::DirectConnection);
  connect(grdPage, &FlexGrid::AfterEdit, this, &dlgPropSet::grdPage_AfterEdit, Qt::DirectConnection);

  chkSqlNo = new QCheckBox(QStringLiteral("显示排序设置（次序>0才参与排序）"), elcMain);
  chkSqlNo->setObjectName(QStringLiteral("chkSqlNo"));
  connect(chkSqlNo, &QCheckBox::clicked, this, [this] { chkSqlNo_Click(); });
  // activated and clicked fire on user action only, so setting the combo or check box from code
  // does not start a reload or change the view.
  connect(cmbGrid, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbGrid_Click(); });

  auto* top = new QHBoxLayout;
  top->addWidget(lblGrid);
  top->addWidget(cmbGrid, 1);
  auto* layout = new QVBoxLayout(elcMain);
  layout->addLayout(top);
  layout->addWidget(tbrTop);
  layout->addWidget(grdPage, 1);
  layout->addWidget(chkSqlNo);
}

dlgPropSet::~dlgPropSet() {
  // A grid settings dialog belongs to the main window but works on grdPage.
  for (const QPointer<dlgGridSet>& d : mGridSets) delete d.data();
}

// Only stores the values; nothing is read from the database until the dialog is shown.
void dlgPropSet::Init(QWidget* frmP, qint32 lGridType, qint32 lSoftID) {
  mfrmP = frmP;
  mlngGridType = lGridType;
  mlngSoftID = lSoftID;
  mstrTableName = QStringLiteral("TabPropInfo");
}

void dlgPropSet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous events come from the window system, for example when a minimised window is
  // restored. Skipping them keeps such a restore from reloading the grid over unsaved edits.
  if (!event->spontaneous()) Form_Load();
}

void dlgPropSet::hideEvent(QHideEvent* event) {
  // Likewise, minimising does not count as closing; the position is saved only when the program
  // hides the dialog.
  if (!event->spontaneous()) Form_Unload();
  QDialog::hideEvent(event);
}

void dlgPropSet::Form_Load() {
  // The grid type can be picked only when Init was given none, that is zero or a negative number.
  cmbGrid->setEnabled(mlngGridType <= 0);
  ResumeNext([&] { mdlSystem::InitToolBarIcons(tbrTop); });
  ResumeNext([&] { mdlReg::RestoreFormPositionEx(this, QString::number(mlngGridType), false); });
  ResumeNext([&] { mdlGridEx::PrepareGrid(grdPage, mlngGridType, true, 0); });
  bool loaded = false;
  // For SoftID 12 the query is "Select * From TabPropInfo Where SoftID=12 Order By OrderNo".
  // loaded starts as false, so a call that fails before returning also leads to the message below.
  ResumeNext([&] {
    loaded = mdlGridEx::LoadGridBySQL(grdPage, gDbSys.get(),
                                      QStringLiteral("Select * From ") + mstrTableName +
                                          QStringLiteral(" Where SoftID=") +
                                          QString::number(mlngSoftID) +
                                          QStringLiteral(" Order By OrderNo"),
                                      true, 0, true);
  });
  // An empty list would read as "this module has no pages".
  if (!loaded) MsgBox(QStringLiteral("属性页列表读取失败！"), vbOKOnly | vbExclamation);
}

void dlgPropSet::Form_Unload() {
  ResumeNext([&] { mdlReg::SaveFormPositionEx(this, QString::number(mlngGridType)); });
}

void dlgPropSet::grdPage_BeforeEdit(int /*row*/, int col, bool& cancel) {
  ResumeNext([&] {
    // cancel is left as it came for editable columns, so a refusal made elsewhere stands.
    if (!propset_detail::IsEditableKey(grdPage->ColKey(col))) cancel = true;
  });
}

void dlgPropSet::grdPage_AfterEdit(int /*row*/, int /*col*/) { mbChanged = true; }

void dlgPropSet::tbrTop_ButtonClick(const QString& strKey) {
  const QString key = strKey.toLower();
  if (key == QLatin1String("ok")) {
    // A failed save keeps the dialog open with the user's edits.
    if (Apply()) close();
  } else if (key == QLatin1String("apply")) {
    Apply();
  } else if (key == QLatin1String("cancel")) {
    close();
  } else if (key == QLatin1String("set")) {
    QWidget* owner = frmMain::Widget() ? frmMain::Widget() : this;
    auto* dlg = new dlgGridSet(owner);
    // The settings dialog is shown without blocking and deletes itself once finished, which clears
    // its entry in mGridSets; the next line drops such empty entries before the new one is added.
    connect(dlg, &QDialog::finished, dlg, &QObject::deleteLater);
    mGridSets.removeIf([](const QPointer<dlgGridSet>& d) { return d.isNull(); });
    mGridSets.append(dlg);
    dlg->Init(grdPage, mlngGridType, 0, nullptr);
    dlg->show();
  } else {
    // Translates the button into the move code of ProcGridMove: 4 top, 2 up, 3 down, 5 bottom. An
    // unknown key leaves 0 and nothing is moved.
    qint32 move = 0;
    if (key == QLatin1String("top")) move = 4;
    else if (key == QLatin1String("up")) move = 2;
    else if (key == QLatin1String("down")) move = 3;
    else if (key == QLatin1String("bottom")) move = 5;
    if (move) mdlGridEx::ProcGridMove(grdPage, move, true, gDbSys.get(), mstrTableName);
  }
}

// Writes every data row, not just the edited ones, and reaches Commit only after the last Update
// succeeded. On false, *error holds the reason, so error must not be null.
bool dlgPropSet::SaveRows(QString* error) {
  const int colId = grdPage->ColIndex(QStringLiteral("ID"));
  const int colCaption = grdPage->ColIndex(QStringLiteral("TabCaption"));
  const int colVisible = grdPage->ColIndex(QStringLiteral("TabVisible"));
  // One of the two value columns is enough to go on, which also guarantees that the Set list built
  // below is not empty.
  if (colId < 0 || (colCaption < 0 && colVisible < 0)) return true;  // nothing this grid can save
  if (!gDbSys) {
    *error = QStringLiteral("系统数据库没有打开");
    return false;
  }
  DataLink& db = *gDbSys;
  TransScope t(db);
  if (!t.Active()) {
    *error = db.LastError();
    return false;
  }
  // Starting at FixedRows skips the heading rows.
  for (int r = grdPage->FixedRows(); r < grdPage->Rows(); ++r) {
    bool idOk = false;
    const qint32 id = vb::CLng(vb::Trim(grdPage->TextMatrix(r, colId)), &idOk);
    if (!idOk) continue;  // a row without a stored ID names no record
    QStringList set;
    if (colVisible >= 0) {
      bool ok = false;
      // "False" stores 0; "True" and an empty cell both store 1.
      const bool visible = vb::CBool(vb::Trim(grdPage->TextMatrix(r, colVisible)), &ok);
      // An empty or unreadable flag keeps the page visible.
      set << QStringLiteral("TabVisible = ") + QString::number(ok && !visible ? 0 : 1);
    }
    if (colCaption >= 0) set << QStringLiteral("TabCaption = ") + SqlStr(grdPage->TextMatrix(r, colCaption));
    // For a visible page with ID 7 the text begins "Update TabPropInfo Set TabVisible = 1" and
    // ends "Where ID=7", with the caption between them when that column exists.
    const QString sql = QStringLiteral("Update ") + mstrTableName + QStringLiteral(" Set ") +
                        set.join(QStringLiteral(" , ")) + QStringLiteral(" Where ID=") + QString::number(id);
    if (!db.Execute(sql)) {
      *error = db.LastError();
      return false;
    }
  }
  if (!t.Commit()) {
    *error = db.LastError();
    return false;
  }
  return true;
}

// Returns false only when saving failed; with nothing changed it still refreshes the host and
// returns true.
bool dlgPropSet::Apply() {
  // An edit still open in the grid belongs to what is saved.
  if (grdPage->IsEditing()) grdPage->FinishEditing();
  // Tested after the open edit is finished, because mbChanged is set in grdPage_AfterEdit.
  if (mbChanged) {
    QString error;
    if (!SaveRows(&error)) {
      mdlFile::WriteErrorLog(this, QStringLiteral("SaveSetting"), mstrTableName, error);
      MsgBox(QStringLiteral("属性页设置保存失败：") + error, vbOKOnly | vbExclamation);
      return false;
    }
  }
  ResumeNext([&] {
    // The cast gives null when the host is gone or does not implement ITabPropHost, and the
    // refresh is then left out. The rows are already stored at this point, so the result stays
    // true.
    if (auto* host = dynamic_cast<ITabPropHost*>(mfrmP.data())) host->InitTabPropEx();
  });
  return true;
}

// A key the grid has no column for is ignored, so callers need not know which columns are loaded.
void dlgPropSet::SetColHiddenByKey(const QString& key, bool hidden) {
  const int col = grdPage->ColIndex(key);
  if (col >= 0) grdPage->SetColHidden(col, hidden);
}

// The two views exclude each other: sorting shows SqlNo and hides the four format columns, the
// normal view does the reverse.
void dlgPropSet::ApplySortView() {
  const bool sortView = mlngSortView == 1;
  for (const char* k : {"Width", "DataType", "Alignment", "Format"})
    SetColHiddenByKey(QString::fromLatin1(k), sortView);
  SetColHiddenByKey(QStringLiteral("SqlNo"), !sortView);
}

void dlgPropSet::chkSqlNo_Click() {
  // Kept in a member so that cmbGrid_Click can apply the same view again after loading another
  // grid type.
  mlngSortView = chkSqlNo->isChecked() ? 1 : 0;
  ApplySortView();
}

void dlgPropSet::cmbGrid_Click() {
  using propset_detail::WholeNumberOrZero;
  const int index = cmbGrid->currentIndex();
  if (index < 0) return;
  const qint32 gridType = WholeNumberOrZero(cmbGrid->itemData(index));
  // Asks only when the type really changes and edits are pending. Answering no goes on and drops
  // the edits; a failed save returns before the type changes or any row is removed.
  if (gridType != mlngGridType && mbChanged &&
      MsgBox(QStringLiteral("网格设置已经更改，是否保存更改？"), vbYesNo | vbQuestion) == vbYes) {
    QString error;
    if (!SaveRows(&error)) {
      mdlFile::WriteErrorLog(this, QStringLiteral("cmbGrid_Click"), mstrTableName, error);
      MsgBox(QStringLiteral("属性页设置保存失败：") + error, vbOKOnly | vbExclamation);
      return;
    }
  }
  mlngGridType = gridType;
  ErrorTrap(QStringLiteral("dlgPropSet"), QStringLiteral("cmbGrid_Click"), [&] {
    if (!gDbSys) RaiseError(VbErr::ObjectNotSet, QStringLiteral("系统数据库没有打开"));
    RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select * From GridDisp Where GridType=") +
                                     QString::number(mlngGridType) + QStringLiteral(" Order By OrderNo"));
    if (!rs) RaiseError(VbErr::AdoConnectionFailed, gDbSys->LastError());
    // Removes the old data rows but keeps the headings. It comes after the query has opened, so a
    // failed read leaves the previous rows in place.
    grdPage->SetRows(grdPage->FixedRows());
    const int colType = grdPage->ColIndex(QStringLiteral("DataType"));
    if (colType >= 0)
      grdPage->SetColComboList(colType, QStringLiteral("#0;自动型|#8;字符串|#5;数字型|#11;布尔型|#7;日期型"));
    const int colAlign = grdPage->ColIndex(QStringLiteral("Alignment"));
    if (colAlign >= 0) grdPage->SetColComboList(colAlign, QStringLiteral("#1;左对齐|#4;居中|#7;右对齐"));
    ApplySortView();
    grdPage->SetColWidth(0, 600);
    grdPage->SetColDataType(0, flexDTLong);
    grdPage->SetOutlineBar(flexOutlineBarSimpleLeaf);
    auto setByKey = [&](int row, const char* key, const QString& text) {
      const int col = grdPage->ColIndex(QString::fromLatin1(key));
      if (col >= 0) grdPage->SetTextMatrix(row, col, text);
    };
    for (; !rs->Eof(); rs->MoveNext()) {
      grdPage->SetRows(grdPage->Rows() + 1);
      // With one heading row the first record lands in row 1, the next in row 2.
      const int r = grdPage->Rows() - 1;
      grdPage->SetTextMatrix(r, 0, QString::number(WholeNumberOrZero(rs->Value(QStringLiteral("OrderNo")))));
      setByKey(r, "SqlNo", QString::number(WholeNumberOrZero(rs->Value(QStringLiteral("SqlNo")))));
      setByKey(r, "Key", vb::CStr(rs->Value(QStringLiteral("Key"))));
      setByKey(r, "Caption", vb::CStr(rs->Value(QStringLiteral("Caption"))));
      setByKey(r, "Width", vb::CStr(rs->Value(QStringLiteral("Width"))));
      setByKey(r, "DataType", QString::number(WholeNumberOrZero(rs->Value(QStringLiteral("DataType")))));
      setByKey(r, "Alignment", QString::number(WholeNumberOrZero(rs->Value(QStringLiteral("Alignment")))));
      setByKey(r, "Format", vb::CStr(rs->Value(QStringLiteral("Format"))));
      bool ok = false;
      // The conversion runs before ok is tested, since && evaluates left to right. The table
      // stores hidden but the grid shows IsShow, so the flag is inverted; an unreadable value
      // counts as shown.
      const bool hidden = vb::CBool(rs->Value(QStringLiteral("IsHidden")), &ok) && ok;
      setByKey(r, "IsShow", hidden ? QStringLiteral("False") : QStringLiteral("True"));
      // Only subtotal rows form nodes of the grid's outline, so each row is marked as one, all at
      // the top level.
      grdPage->SetIsSubtotal(r, true);
      grdPage->SetRowOutlineLevel(r, 0);
    }
  }, QStringLiteral("ndParent"));
}
