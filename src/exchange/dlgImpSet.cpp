/*
 * Lets the user pick an account set and one of its salary entries, and edit the items of that set
 * in a grid. Init stores the grid type and loads the account sets; choosing one in cmbZT then
 * fills both cmbGZZT and the grid. An edit in the grid is written to the database as the cell is
 * validated, so cancelling the dialog does not take it back. OK hands the chosen ID to the caller
 * through mlngGZZTID with mRet 1, and the other ways out leave mRet at 2.
 */
#include "exchange/dlgImpSet.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>
#include <QGridLayout>

#include "common/ErrorTrap.h"
#include "lists/mdlComboFill.h"
#include "grid/dlgGridSet.h"
#include "grid/mdlGridEx.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"
#include "system/mdlReg.h"
#include "system/mdlWriteFault.h"

namespace {
const QString kImpSetSource = QStringLiteral("dlgImpSet");
}  // namespace

dlgImpSet::dlgImpSet(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgImpSet"));
  setWindowTitle(QStringLiteral("工资帐套导入设置"));
  tbrTop = new QToolBar(this);
  tbrTop->setObjectName(QStringLiteral("tbrTop"));
  for (const auto& [key, text] : {std::pair{"OK", "确定"}, std::pair{"Cancel", "取消"}}) {
    QAction* a = tbrTop->addAction(QString::fromUtf8(text));
    a->setObjectName(QString::fromLatin1(key));
    a->setProperty("Key", QString::fromLatin1(key));
    connect(a, &QAction::triggered, this, [this, a] { tbrTop_ButtonClick(a->property("Key").toString()); });
  }
  Label1 = new QLabel(QStringLiteral("帐套类型"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  cmbZT = new QComboBox(this);
  cmbZT->setObjectName(QStringLiteral("cmbZT"));
  Label2 = new QLabel(QStringLiteral("工资帐套"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  cmbGZZT = new QComboBox(this);
  cmbGZZT->setObjectName(QStringLiteral("cmbGZZT"));
  Label3 = new QLabel(QStringLiteral("导入字段选择"), this);
  Label3->setObjectName(QStringLiteral("Label3"));
  grdPage = new FlexGrid(this);
  grdPage->setObjectName(QStringLiteral("grdPage"));
  auto* top = new QGridLayout;
  top->addWidget(Label1, 0, 0);
  top->addWidget(cmbZT, 0, 1);
  top->addWidget(Label2, 1, 0);
  top->addWidget(cmbGZZT, 1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tbrTop);
  layout->addLayout(top);
  layout->addWidget(Label3);
  layout->addWidget(grdPage, 1);
  resize(520, 420);

  popMenu = new QMenu(this);
  popMenu->setObjectName(QStringLiteral("popMenu"));
  popMenu->addAction(QStringLiteral("选择所有"), this, [this] { RunPopCommand(2); });
  popMenu->addAction(QStringLiteral("取消所有选择"), this, [this] { RunPopCommand(3); });
  popMenu->addSeparator();
  popMenu->addAction(QStringLiteral("显示隐藏列"), this, [this] { RunPopCommand(4); });
  // Button 2 is the right mouse button. popup returns at once, so the grid's mouse handling
  // finishes while the menu is open.
  connect(grdPage, &FlexGrid::MouseUp, this, [this](int button, int, double, double) {
    if (button == 2) popMenu->popup(QCursor::pos());
  });
  // activated fires for the user's choices only, so setting the index to -1 from code does not run
  // cmbZT_Click.
  connect(cmbZT, qOverload<int>(&QComboBox::activated), this, [this] { cmbZT_Click(); });
  // Keeps the cell's text from before the edit, which grdPage_ValidateEdit compares with the new
  // text to skip unchanged cells.
  connect(grdPage, &FlexGrid::StartEdit, this, [this](int row, int col, bool&) {
    editBefore_ = grdPage->TextMatrix(row, col);
  });
  connect(grdPage, &FlexGrid::ValidateEdit, this,
          [this](int row, int col, bool& cancel) { grdPage_ValidateEdit(row, col, cancel); });
}

dlgImpSet::~dlgImpSet() = default;

// Looked up on each call, so mDbAdo may be set after construction, but it must be set before Init,
// which already loads the account sets through it.
DataLink* dlgImpSet::db() const { return mDbAdo ? mDbAdo : gSys.DB.get(); }

// The type is stored before Form_Load because the window position and the grid columns are both
// looked up by it. A second call changes the stored type but loads nothing again, as loaded_ is
// already set.
void dlgImpSet::Init(qint32 lGridType) {
  mlngGridType = lGridType;
  mstrCurTypeID = QString::number(lGridType);
  Form_Load();
}

void dlgImpSet::Form_Load() {
  if (loaded_) return;
  loaded_ = true;
  // Each step is trapped separately, so a failed one, such as restoring the position, does not
  // keep the following ones from running.
  ResumeNext([&] { mdlReg::RestoreFormPositionEx(this, QString::number(mlngGridType), false); });
  ResumeNext([&] { mdlGridEx::PrepareGrid(grdPage, mlngGridType, true, 0); });
  ResumeNext([&] { mdlControl::LoadComboListByTable(cmbZT, db(), QStringLiteral("GZ_ZTB"), QStringLiteral("Name")); });
  cmbZT->setCurrentIndex(-1);
}

// The item data of cmbZT is the ID of the account set, and both queries filter by it: ID 7 lists
// the GZ_GZZT rows with ZTID=7 and the GZ_ZTDetail rows with ObjID=7.
void dlgImpSet::cmbZT_Click() {
  ErrorTrap(kImpSetSource, QStringLiteral("cmbZT_Click"), [&] {
    const int index = cmbZT->currentIndex();
    if (index < 0) return;
    const qint64 id = cmbZT->itemData(index).toLongLong();
    cmbGZZT->clear();
    mdlControl::LoadComboListBySql(cmbGZZT, db(), QStringLiteral("Select * From GZ_GZZT Where ZTID=%1").arg(id),
                                   QStringLiteral("Name"));
    // Nothing is preselected, so the user has to choose an entry; OK refuses while the index is
    // below 0.
    cmbGZZT->setCurrentIndex(-1);
    mdlGridEx::LoadGridBySQL(grdPage, db(),
                             QStringLiteral("Select * From GZ_ZTDetail Where TypeF=0 And ObjID=%1").arg(id));
  });
}

void dlgImpSet::RunPopCommand(int command) {
  ErrorTrap(kImpSetSource, QStringLiteral("RunPopCommand"), [&] {
    if (command == 2 || command == 3) {
      const int col = grdPage->ColIndex(QStringLiteral("IsUse"));
      if (col < 0) return;
      for (int r = grdPage->FixedRows(); r < grdPage->Rows(); ++r)
        grdPage->SetTextMatrix(r, col, command == 2 ? QStringLiteral("True") : QStringLiteral("False"));
    } else if (command == 4) {
      dlgGridSet set;
      set.Init(grdPage, mlngGridType, 0, nullptr);
      ShowModal(&set);
    }
  });
}

// Keys are compared in lower case, so the action key "OK" matches "ok".
void dlgImpSet::tbrTop_ButtonClick(const QString& key) {
  ErrorTrap(kImpSetSource, QStringLiteral("tbrTop_ButtonClick"), [&] {
    const QString k = key.toLower();
    if (k == QLatin1String("ok")) {
      if (cmbGZZT->currentIndex() < 0) {
        MsgBox(QStringLiteral("请选择要导入的工资帐套！"), vbExclamation);
        cmbGZZT->setFocus();
        return;
      }
      // The results are set before done, which ends the modal show and lets the caller read them.
      mlngGZZTID = cmbGZZT->itemData(cmbGZZT->currentIndex()).toInt();
      mRet = 1;
      mdlReg::SaveFormPositionEx(this, mstrCurTypeID);
      done(QDialog::Accepted);
    } else if (k == QLatin1String("cancel") || k == QLatin1String("exit")) {
      mRet = 2;
      mdlReg::SaveFormPositionEx(this, mstrCurTypeID);
      // Calling done instead of reject keeps the override below from saving the position a second
      // time.
      done(QDialog::Rejected);
    }
  });
}

// Reached by Esc and by the window's close button, which bypass the toolbar, so the result and the
// position are set here as well.
void dlgImpSet::reject() {
  mRet = 2;
  mdlReg::SaveFormPositionEx(this, mstrCurTypeID);
  QDialog::reject();
}

// Writes one changed cell to its record. Changing the Name column of the row with ID 12 to A, for
// example, updates Name in GZ_ZTDetail where ID=12.
void dlgImpSet::grdPage_ValidateEdit(int row, int col, bool& cancel) {
  Q_UNUSED(cancel);
  ErrorTrap(kImpSetSource, QStringLiteral("grdPage_ValidateEdit"), [&] {
    const QString key = grdPage->ColKey(col);
    const QString text = grdPage->EditText();
    if (text == editBefore_ || key.compare(QLatin1String("ChangeType"), Qt::CaseInsensitive) == 0 ||
        key.compare(QLatin1String("InOutType"), Qt::CaseInsensitive) == 0)
      return;
    const int idCol = grdPage->ColIndex(QStringLiteral("ID"));
    // The record ID comes from the ID column when the grid has one, otherwise from the data
    // attached to the row.
    const QVariant idValue = idCol >= 0 ? QVariant(grdPage->TextMatrix(row, idCol)) : grdPage->RowData(row);
    bool ok = false;
    const qint64 id = idValue.toLongLong(&ok);
    DataLink* link = db();
    // The column key goes into the statement as a field name, where quoting as a value is no use,
    // so only a plain name is let through. Without a numeric ID there is no record to update.
    if (!ok || !link || !IsPlainSqlName(key)) return;
    // The grid shows GZ_ZTDetail rows: an edited item is written back to its own row.
    if (!link->Execute(QStringLiteral("Update GZ_ZTDetail Set %1 = %2 Where ID=%3").arg(key, SqlStr(text)).arg(id))) {
      // The log keeps the database's own error text, while the user gets the reason derived from
      // it.
      mdlFile::WriteErrorLog(kImpSetSource, QStringLiteral("grdPage_ValidateEdit"), QString(), link->LastError());
      MsgBox(QStringLiteral("修改没有能保存：") + mdlSystem::WriteFailureReason(link->LastError()), vbExclamation);
    }
  });
}
