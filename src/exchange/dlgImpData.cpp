/*
 * Sets up and shows the one window that previews a source file and matches its columns to a
 * target's captions. An entry in mdlIO goes through ImpShow, which finds or makes the window, runs
 * Init or InitEx on it and only then shows it; the first show loads the stored settings.
 * OpenSource then lists the sheets, FillTable reads one into the grid and AutoMatchColumns gives
 * each matched column its target's key. That column key, empty for an unmatched column, is what
 * the colouring and the list of left-out columns go by.
 */
#include "exchange/dlgImpData.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolBar>
#include <QAction>

#include "common/ErrorTrap.h"
#include "exchange/mdlImpSource.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "rights/mdlGroupFilter.h"
#include "system/MainLink.h"
#include "system/ProgressScope.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlFile.h"
#include "system/mdlReg.h"

namespace {

// Serves as the window's object name, as the source named in error traps and as the prefix of the
// check boxes' setting names, so changing it loses their remembered states.
const QString kImpWindow = QStringLiteral("dlgImpData");
const QString kImpTitle = QStringLiteral("导入记录");

// The QPointer turns null by itself when the window is destroyed, so Instance never hands out a
// dead window and makes a new one on the next entry.
QPointer<dlgImpData>& ImpTheWindow() {
  static QPointer<dlgImpData> window;
  return window;
}

// The stored check boxes and their controls' names.
QList<QCheckBox*> ImpStoredChecks(dlgImpData* w) {
  // Form_Load and Form_Unload both walk this list, so a box added here is restored and saved
  // alike. chkImpCol is left out on purpose of the list: each load starts it unchecked.
  return {w->chkCheck, w->chkCheckName, w->chkCodeAuto, w->chkDftDate, w->chkAutoGroup, w->chkImpRowPos};
}

QString ImpFilter(int kind) {
  switch (kind) {
    case mdlImp::kSourceAccess: return QStringLiteral("Access 数据库(*.mdb)|*.mdb");
    case mdlImp::kSourceCsv: return QStringLiteral("CSV 文件(*.csv)|*.csv|文本文件(*.txt)|*.txt");
    default: return QStringLiteral("Excel 文件(*.xlsx;*.xls)|*.xlsx;*.xls");
  }
}

}  // namespace

dlgImpData::dlgImpData(QWidget* parent) : QDialog(parent) {
  setObjectName(kImpWindow);
  setWindowTitle(kImpTitle);
  // Closing must not delete the window at once; closeEvent decides that with deleteLater.
  setAttribute(Qt::WA_DeleteOnClose, false);
  BuildUi();
  mdlImp::ResetPreview(grdTbl);
  grdTbl->SetEditable(flexEDKbdMouse);
  grdTbl->SetSelectionMode(flexSelectionListBox);
  SetImportEnabled(false);
  chkCodeAuto->setVisible(false);

  connect(cmdBrow, &QPushButton::clicked, this, [this] { cmdBrow_Click(); });
  connect(cmdBrowEx, &QPushButton::clicked, this, [this] { cmdBrowEx_Click(); });
  // The activated signal comes only from a choice by the user, so setCurrentIndex(0) in OpenSource
  // does not read the sheet a second time.
  connect(cmbSheet, qOverload<int>(&QComboBox::activated), this, [this] { cmbSheet_Click(); });
  connect(grdTbl, &FlexGrid::BeforeEdit, this, [this](int r, int c, bool& cancel) { grdTbl_BeforeEdit(r, c, cancel); });
  connect(grdTbl, &FlexGrid::ValidateEdit, this,
          [this](int r, int c, bool& cancel) { grdTbl_ValidateEdit(r, c, cancel); });
  // Ends the edit as soon as the drop-down closes, so a picked caption need not be confirmed
  // separately.
  connect(grdTbl, &FlexGrid::ComboCloseUp, this, [](int, int, bool& finish) { finish = true; });
  connect(chkAutoGroup, &QCheckBox::toggled, this, [this](bool on) { cmbGroup->setEnabled(!on); });
  connect(cmbGroup, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    if (i >= 0) mlngGroupValue = cmbGroup->itemData(i).toInt();
  });
}

dlgImpData::~dlgImpData() = default;

// With create false the result is null while no window lives. The main window is the parent, so
// the import window is destroyed with it at the latest.
dlgImpData* dlgImpData::Instance(bool create) {
  QPointer<dlgImpData>& w = ImpTheWindow();
  if (!w && create) w = new dlgImpData(frmMain::Widget());
  return w;
}

DataLink* dlgImpData::db() const { return gSys.DB.get(); }

// Works both before the first show and on a window already in use. The column dictionary must be
// refilled before LoadFormLabels runs, because that keeps only labels whose field is found in it.
void dlgImpData::Init(QWidget* frmP, qint32 lngParentID, qint32 lngGridType, const QString& TableGroup,
                      const QString& Table, FlexGrid* grid, const QString& Caption, qint32 lImpType) {
  mfrmP = frmP;
  mlngParentID = lngParentID;
  mlngGroupValue = lngParentID;
  mlngGridType = lngGridType;
  mTableGroup = TableGroup;
  mTable = Table;
  mGrid = grid;
  mlImpType = lImpType;
  mDicCol.Clear();
  // The extra first entry lets the user detach a column: TargetKey finds no such caption among the
  // target's columns and returns an empty key.
  mstrCaptionList = QStringLiteral("无|") + mdlSystem::GetGridDispCaptionList(lngGridType, mDicCol, QStringLiteral("Caption"));
  LoadFormLabels();
  if (Caption != mCaption) {
    mCaption = Caption;
    setWindowTitle(Caption.isEmpty() ? kImpTitle : kImpTitle + QStringLiteral("[") + Caption + QStringLiteral("]"));
  }
  // Clears what an earlier goods-line set-up through InitEx may have left in the window.
  mField.clear();
  mlObjID = 0;
  mLineTarget.clear();
  // A window reused for another table lists that table's groups.
  if (mLoaded) {
    // Before the first show this is skipped, since Form_Load makes both calls itself.
    LoadGroups();
    ShowModeControls();
  }
}

void dlgImpData::InitEx(QWidget* frmP, FlexGrid* grid, qint32 lngGridType, const QString& Table, qint32 lObjID,
                        const QString& Field, QObject* target) {
  mfrmP = frmP;
  mGrid = grid;
  mlngGridType = lngGridType;
  mDicCol.Clear();
  mstrCaptionList = mdlSystem::GetGridDispCaptionList(lngGridType, mDicCol, QStringLiteral("Caption"));
  mFormLabels.clear();
  mlImpType = 1;
  mField = Field;
  mTable = Table;
  mlObjID = lObjID;
  mLineTarget = target;
  if (mLoaded) ShowModeControls();
}

// Fills mFormLabels with pairs of form label and column key, in form order. Without the system
// database or a result the list stays empty, and columns are then matched by caption alone.
void dlgImpData::LoadFormLabels() {
  mFormLabels.clear();
  if (!gDbSys) return;
  RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select Field, Title From DBTblField Where ObjID=") +
                                   QString::number(mlngGridType) + QStringLiteral(" Order By Row, Col"));
  if (!rs) return;
  for (; !rs->Eof(); rs->MoveNext()) {
    const QString label = rs->ValueText(1).trimmed();
    // Only a field the list has a column for can take the column's cells.
    const clsCalcParm* item = mDicCol.Find(rs->ValueText(0).trimmed());
    if (!label.isEmpty() && item) mFormLabels << qMakePair(label, item->key);
  }
}

void dlgImpData::ShowModeControls() {
  const bool lines = mlImpType == 1;
  cmbGroup->setVisible(!lines);
  lblGroup->setVisible(!lines);
  chkCodeAuto->setVisible(lines);
  chkCheck->setVisible(!lines);
}

void dlgImpData::showEvent(QShowEvent* event) {
  // The flag is set before loading, so showing the window again after a mere hide keeps the user's
  // choices. closeEvent clears it, and the next show loads afresh.
  if (!mLoaded) {
    mLoaded = true;
    ErrorTrap(kImpWindow, QStringLiteral("Form_Load"), [&] { Form_Load(); });
  }
  QDialog::showEvent(event);
}

void dlgImpData::Form_Load() {
  const int kind = mdlReg::GetSettingValue(QStringLiteral("ImportDataDbType"), 0).toInt();
  // A stored number outside the existing buttons is ignored, which leaves the button set by the
  // window's construction.
  if (kind >= 0 && kind < optDbType.size()) optDbType[kind]->setChecked(true);
  const int rang = mdlReg::GetSettingValue(QStringLiteral("ImportDataRang"), 0).toInt();
  if (rang >= 0 && rang < optRang.size()) optRang[rang]->setChecked(true);
  for (QCheckBox* box : ImpStoredChecks(this))
    box->setChecked(mdlReg::GetSettingValue(kImpWindow + box->objectName(), 0).toInt() != 0);
  chkImpCol->setChecked(false);
  // Needed besides the toggled connection: that signal is not sent when the stored state equals
  // the current one.
  cmbGroup->setEnabled(!chkAutoGroup->isChecked());
  LoadGroups();
  ShowModeControls();
  mdlReg::RestoreFormPositionEx(this, QString::number(mlngGridType), true);
}

void dlgImpData::LoadGroups() {
  cmbGroup->clear();
  // The table name is put into the SQL text as it stands, hence the check for a plain name first.
  // Returning here leaves the group list empty.
  if (mTableGroup.isEmpty() || !IsPlainSqlName(mTableGroup) || !db()) return;
  QString filter;
  const QString lower = mTableGroup.toLower();
  // Only these four group tables, compared without case, ask for a filter. An empty filter, as for
  // any other table, lists all groups.
  if (lower == QLatin1String("pub_cusgroup") || lower == QLatin1String("equip_group") ||
      lower == QLatin1String("mem_group") || lower == QLatin1String("ht_group"))
    ResumeNext([&] { filter = mdlSystem::GetGroupFilterSql(mTableGroup, QStringLiteral("ID"), 0, 0, 0); });
  const QString sql = filter.isEmpty()
                          ? QStringLiteral("Select ID, Name From ") + mTableGroup + QStringLiteral("  Order By OrderNo")
                          : QStringLiteral("Select ID, Name From ") + mTableGroup + QStringLiteral(" Where ") + filter +
                                QStringLiteral("  Order By  OrderNo");
  if (RecordsetPtr rs = db()->OpenRs(sql))
    for (; !rs->Eof(); rs->MoveNext()) cmbGroup->addItem(rs->ValueText(1), int(rs->Value(0).toLongLong()));
  for (int i = 0; i < cmbGroup->count(); ++i)
    if (cmbGroup->itemData(i).toInt() == mlngParentID) cmbGroup->setCurrentIndex(i);
  // Taken from the parent ID and not from the list, so it holds even if no entry has that ID; it
  // changes when the user picks a group.
  mlngGroupValue = mlngParentID;
}

// Runs only from closeEvent, so hiding the window with cancel stores nothing.
void dlgImpData::Form_Unload() {
  mdlReg::SaveSettingValue(QStringLiteral("ImportDataFile"), txtFile->text());
  mdlReg::SaveSettingValue(QStringLiteral("ImportDataRang"), optRang[0]->isChecked() ? 0 : 1);
  for (QCheckBox* box : ImpStoredChecks(this)) mdlReg::SaveSettingValue(kImpWindow + box->objectName(), box->isChecked() ? 1 : 0);
  mdlReg::SaveSettingValue(QStringLiteral("ImportDataDbType"), DbType());
  mdlReg::SaveFormPositionEx(this, QString::number(mlngGridType));
}

void dlgImpData::closeEvent(QCloseEvent* event) {
  // A running import keeps its window: the rows it reads are in it.
  if (mbInseting) {
    event->ignore();
    return;
  }
  ResumeNext([&] { Form_Unload(); });
  mLoaded = false;
  event->accept();
  // The program's window goes with "退出"; the next entry makes a new one.
  if (ImpTheWindow() == this) deleteLater();
}

// QDialog calls this for the Esc key as well. The window is hidden and not closed, so its file,
// preview and matches are still there when an entry shows it again.
void dlgImpData::reject() {
  if (mbInseting) return;
  CancelImport();
}

void dlgImpData::CancelImport() { hide(); }

// The button's position is the source kind passed to mdlImp, so the order of optDbType must agree
// with the mdlImp::kSource constants. With no button checked the result is 0.
int dlgImpData::DbType() const {
  for (int i = 0; i < optDbType.size(); ++i)
    if (optDbType[i]->isChecked()) return i;
  return 0;
}

void dlgImpData::SetImportEnabled(bool enabled) {
  for (QAction* a : tbrTop->actions())
    if (a->objectName() == QLatin1String("Import")) a->setEnabled(enabled);
}

// ---- sources ---------------------------------------------------------------------------------

void dlgImpData::cmdBrow_Click() {
  ErrorTrap(kImpWindow, QStringLiteral("cmdBrow_Click"), [&] {
    QString folder = QFileInfo(txtFile->text().trimmed()).absolutePath();
    if (txtFile->text().trimmed().isEmpty() || !QFileInfo(folder).isDir()) folder = gSet.DftPathOutput;
    const QString path = GetOpenFileName(QStringLiteral("选择导入文件"), ImpFilter(DbType()), folder);
    // If the path comes back empty, the file box is cleared and OpenSource returns early with the
    // import command disabled.
    txtFile->setText(path);
    OpenSource(0);
  });
}

void dlgImpData::cmdBrowEx_Click() {
  ErrorTrap(kImpWindow, QStringLiteral("cmdBrowEx_Click"), [&] { OpenSource(1); });
}

void dlgImpData::OpenSource(int flag) {
  // Disabled before any check, so each early return below leaves the command off; only a
  // successful FillTable turns it on again.
  SetImportEnabled(false);
  const QString path = txtFile->text().trimmed();
  if (path.isEmpty() || !QFileInfo(path).isFile()) return;
  cmbSheet->clear();
  const int kind = DbType();
  QStringList names;
  QString error;
  if (!mdlImp::ListSheets(path, kind, &names, &error)) {
    mdlImp::ResetPreview(grdTbl);
    MsgBox(error, vbExclamation);
    return;
  }
  // A CSV file has no sheets to choose from, so the box stays empty for it and the sheet number 0
  // is passed to FillTable directly.
  if (kind != mdlImp::kSourceCsv) cmbSheet->addItems(names);
  if (names.isEmpty()) {
    mdlImp::ResetPreview(grdTbl);
    MsgBox(QStringLiteral("文件中没有可导入的工作表或数据表！"), vbExclamation);
    return;
  }
  Q_UNUSED(flag);  // every kind reads its first sheet or table first
  cmbSheet->setCurrentIndex(0);
  if (FillTable(0)) AutoMatchColumns(0);
}

void dlgImpData::cmbSheet_Click() {
  ErrorTrap(kImpWindow, QStringLiteral("cmbSheet_Click"), [&] {
    if (cmbSheet->currentIndex() < 0) return;
    if (FillTable(cmbSheet->currentIndex())) AutoMatchColumns(0);
  });
}

bool dlgImpData::FillTable(int sheet) {
  SetImportEnabled(false);
  QString error;
  // The windows repaint while a large sheet is read; the user's clicks wait.
  ProgressScope progress(QStringLiteral("正在读取数据"), 0);
  const auto step = [](int) { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
  const bool ok =
      mdlImp::FillPreview(grdTbl, txtFile->text().trimmed(), DbType(), sheet, &error, mdlImp::kMaxSourceRows, step);
  if (!ok) {
    MsgBox(error, vbExclamation);
    return false;
  }
  // The error text has two roles: after a failure it is the reason, while after a success a
  // non-empty text is a remark and the import is still allowed.
  if (!error.isEmpty()) MsgBox(error, vbInformation);
  SetImportEnabled(true);
  return true;
}

void dlgImpData::AutoMatchColumns(int) {
  // The titles are kept before the loop below writes captions over row 1. Fixed columns get an
  // empty entry so that a position in the list equals the column number.
  mSourceTitles.clear();
  for (int c = 0; c < grdTbl->Cols(); ++c)
    mSourceTitles << (c < grdTbl->FixedCols() ? QString() : grdTbl->TextMatrix(1, c).trimmed());
  for (int c = grdTbl->FixedCols(); c < grdTbl->Cols(); ++c) {
    QString text = grdTbl->TextMatrix(1, c).trimmed();
    // A blank title cell falls back on the next row, so a heading that stands one row lower can
    // still be matched.
    if (text.isEmpty() && grdTbl->Rows() > 2) text = grdTbl->TextMatrix(2, c).trimmed();
    const clsCalcParm* found = nullptr;
    // Captions compare without case; the column then shows the caption as stored, which is
    // what the import command looks for.
    for (const auto& [key, item] : mDicCol) {
      if (text.isEmpty()) break;
      QString flat = item.name;
      flat.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
      // A stored caption with a line break, such as "联系", break, "电话", equals the title "联系电话"
      // through its flat form. The first fitting item in dictionary order wins.
      if (item.name.compare(text, Qt::CaseInsensitive) != 0 && flat.compare(text, Qt::CaseInsensitive) != 0) continue;
      found = &item;
      break;
    }
    // A title that is no caption may be the field's label on the entry form (地址 where the
    // list says 住址): the column shows the list's caption all the same.
    for (int i = 0; !found && !text.isEmpty() && i < mFormLabels.size(); ++i)
      if (mFormLabels[i].first.compare(text, Qt::CaseInsensitive) == 0) found = mDicCol.Find(mFormLabels[i].second);
    if (found) {
      grdTbl->SetTextMatrix(0, c, found->name);
      grdTbl->SetTextMatrix(1, c, found->name);
      grdTbl->SetColKey(c, found->key);
    } else {
      // The header keeps the source's title; the match cell says the column goes nowhere.
      grdTbl->SetColKey(c, QString());
      if (!grdTbl->TextMatrix(1, c).trimmed().isEmpty()) grdTbl->SetTextMatrix(1, c, QStringLiteral("无"));
    }
    ShowMatch(c);
  }
}

void dlgImpData::ShowMatch(int col) {
  if (col < grdTbl->FixedCols() || col >= grdTbl->Cols() || grdTbl->Rows() < 2) return;
  // The key decides, not the text in the cell. A matched column gets the grid's own colours back,
  // which removes the marking once the user has corrected it.
  const bool matched = !grdTbl->ColKey(col).isEmpty();
  // Unmatched: dark red on pale red, as a cell that needs the user's eye.
  grdTbl->SetCell(flexcpBackColor, 1, col, matched ? grdTbl->BackColor() : FlexGrid::FromQColor(QColor(255, 228, 225)));
  grdTbl->SetCell(flexcpForeColor, 1, col, matched ? grdTbl->ForeColor() : FlexGrid::FromQColor(QColor(176, 0, 0)));
}

// With the titles "姓名" and "备注" and a key on the first column only, the result is "备注". A column
// with no title in the source or in the header row is not named.
QStringList dlgImpData::LeftOutColumns() const {
  QStringList titles;
  for (int c = grdTbl->FixedCols(); c < grdTbl->Cols(); ++c) {
    if (!grdTbl->ColKey(c).isEmpty()) continue;
    // The source's title; a column whose title the user replaced by "无" is still that column.
    QString title = mSourceTitles.value(c);
    if (title.isEmpty()) title = grdTbl->TextMatrix(0, c).trimmed();
    if (!title.isEmpty() && title != QStringLiteral("无")) titles << title;
  }
  return titles;
}

void dlgImpData::grdTbl_BeforeEdit(int row, int col, bool&) {
  // The drop-down belongs to the whole column, so it is set at each edit: captions for the match
  // row, none for other rows, which are edited as plain text.
  grdTbl->SetColComboList(col, row == 1 ? mstrCaptionList : QString());
}

void dlgImpData::grdTbl_ValidateEdit(int row, int col, bool&) {
  if (row != 1) return;
  const QString text = grdTbl->EditText();
  // The header takes the chosen text too, which is why LeftOutColumns asks mSourceTitles first.
  // The key must be set before ShowMatch, which reads it.
  grdTbl->SetTextMatrix(0, col, text);
  grdTbl->SetColKey(col, TargetKey(text));
  ShowMatch(col);
}

// Compares with case, unlike AutoMatchColumns, because the text comes from the drop-down. An empty
// or unknown caption gives an empty key, meaning no target column.
QString dlgImpData::TargetKey(const QString& caption) const {
  // The drop-down shows captions without their line breaks; the stored caption may have one.
  const auto flat = [](QString t) { return t.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')); };
  if (caption.isEmpty()) return QString();
  for (const auto& [key, item] : mDicCol)
    if (item.name == caption || flat(item.name) == caption) return item.key;
  return QString();
}

// Cancel only hides the window and keeps its contents, while exit goes through closeEvent, which
// saves the settings and lets the window be deleted.
void dlgImpData::tbrTop_ButtonClick(const QString& key) {
  const QString k = key.toLower();
  ResumeNext([&] {
    if (k == QLatin1String("import")) CheckImportReady();
    else if (k == QLatin1String("cancel")) CancelImport();
    else if (k == QLatin1String("exit")) close();
  });
}

// ---- entries ----------------------------------------------------------------------------------

namespace {

// The one window, set up by setUp, shown modeless over the main window.
void ImpShow(const QString& procedure, const std::function<void(dlgImpData*)>& setUp) {
  ErrorTrap(QStringLiteral("mdlIO"), procedure, [&] {
    dlgImpData* w = dlgImpData::Instance(true);
    // Must come before showing: the first show runs Form_Load, which reads the group table, parent
    // ID, grid type and mode set here.
    setUp(w);
    if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != w) {
      // Under a modal window a modeless one would take no input: shown modally instead.
      ShowModal(w);
      return;
    }
    // Changing a window flag hides a visible widget in Qt, so show has to follow even when the
    // window was already open.
    w->setWindowFlag(Qt::Window, true);
    w->show();
    w->raise();
    w->activateWindow();
  });
}

void ImpOpen(const QString& procedure, QWidget* frmP, qint32 lngParentID, qint32 lngGridType,
             const QString& TableGroup, const QString& Table, FlexGrid* grid, const QString& Caption, qint32 mode) {
  ImpShow(procedure, [&](dlgImpData* w) { w->Init(frmP, lngParentID, lngGridType, TableGroup, Table, grid, Caption, mode); });
}

}  // namespace

namespace mdlIO {

void ProcImport(QWidget* frmP, qint32 lngParentID, qint32 lngGridType, const QString& TableGroup,
                const QString& Table, FlexGrid* grid, const QString& Caption) {
  // Mode 0 imports into a record table; ProcImportProp differs only in passing mode 2, for the
  // detail rows of one record.
  ImpOpen(QStringLiteral("ProcImport"), frmP, lngParentID, lngGridType, TableGroup, Table, grid, Caption, 0);
}

void ProcImportProp(QWidget* frmP, qint32 lngParentID, qint32 lngGridType, const QString& TableGroup,
                    const QString& Table, FlexGrid* grid, const QString& Caption) {
  ImpOpen(QStringLiteral("ProcImportProp"), frmP, lngParentID, lngGridType, TableGroup, Table, grid, Caption, 2);
}

void GridImportMtl(QWidget* frmP, FlexGrid* grid, qint32 lngGridType, const QString& Table, qint32 lObjID,
                   QObject* target, const QString& Field) {
  // Does not go through ImpOpen, since InitEx sets mode 1 itself and takes a line target in place
  // of a group table.
  ImpShow(QStringLiteral("GridImportMtl"), [&](dlgImpData* w) {
    w->InitEx(frmP, grid, lngGridType, Table, lObjID, Field, target);
  });
}

}  // namespace mdlIO
