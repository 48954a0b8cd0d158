#include "records/dlgCustomer.h"

#include <QVBoxLayout>

#include "common/ErrorTrap.h"
#include "records/frmDocument.h"
#include "system/MainLink.h"

namespace {

// The window's client area as designed (11880 x 9432 twips at 96 dpi).
constexpr int kCustomerWidthPx = 792;
constexpr int kCustomerHeightPx = 629;

}  // namespace

dlgCustomer::dlgCustomer(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgCustomer"));
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  mDoc = new frmDocument(this);
  // The window name keys every remembered option, position and pane size of the window.
  mDoc->setObjectName(QStringLiteral("dlgCustomer"));
  layout->addWidget(mDoc);
  // The caption the record window gives itself is the window's caption.
  connect(mDoc, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
  resize(kCustomerWidthPx, kCustomerHeightPx);
}

dlgCustomer::~dlgCustomer() {
  // The options are written while the window is still whole.
  if (mDoc && mDoc->IsLoaded()) ResumeNext([this] { mDoc->Form_Unload(); });
}

void dlgCustomer::done(int r) {
  if (mDoc && mDoc->IsLoaded()) ResumeNext([this] { mDoc->Form_Unload(); });
  QDialog::done(r);
}

void dlgCustomer::setVisible(bool visible) {
  // Placed where the user left it before its first layout.
  if (visible && !isVisible() && mDoc) mDoc->PlaceBeforeFirstShow();
  QDialog::setVisible(visible);
}

int dlgCustomer::exec() {
  // A window whose definition row is missing has said so and does not open.
  if (!mDoc->IsDefined()) return QDialog::Rejected;
  return QDialog::exec();
}

void dlgCustomer::Init(qint32 lType, QWidget* frmP) { mDoc->Init(lType, frmP); }

void dlgCustomer::InitEx(qint32 lID, const QString& strTable, QWidget* frmP) {
  QString table = strTable;
  mDoc->InitEx(lID, table, frmP);
}

void dlgCustomer::SetShowNav(bool bShow) { mDoc->SetShowNav(bShow); }
void dlgCustomer::SetShowProp(bool bShow) { mDoc->SetShowProp(bShow); }
void dlgCustomer::SetHideToolBar(qint32 lHideToolBarTop) { mDoc->SetHideToolBar(lHideToolBarTop); }
void dlgCustomer::SetMulInsert(qint32 lngIsMulInsert) { mDoc->SetMulInsert(lngIsMulInsert); }
void dlgCustomer::SetSqlCont(const QString& sqlCont) { mDoc->SetSqlCont(sqlCont); }
void dlgCustomer::SetParm(const QString& sCaption) { mDoc->SetParm(sCaption); }
void dlgCustomer::SetSelState(qint32 lSelState) { mDoc->SetSelState(lSelState); }
void dlgCustomer::SetBrowState(qint32 lBrowState) { mDoc->SetBrowState(lBrowState); }
void dlgCustomer::SetShowTree(qint32 bShow) { mDoc->SetShowTree(bShow); }
Recordset* dlgCustomer::SelectedRs() { return mDoc->mAdoRs.get(); }

void dlgCustomer::RegisterRecordPicker() {
  mdlDoc::SetRecordPickerFactory([] { return std::unique_ptr<IRecordPicker>(new dlgCustomer()); });
}

dlgCustomer* dlgCustomer::OpenModule(qint32 softId, const QString& caption, qint32 msgId, bool showProp,
                                     bool shared) {
  // The shared window: the same module comes forward again; another module takes its place.
  static QPointer<dlgCustomer> sharedWindow;
  if (shared && sharedWindow) {
    if (sharedWindow->Doc()->SoftID() == softId) {
      if (!caption.isEmpty()) sharedWindow->SetParm(caption);
      sharedWindow->showNormal();
      sharedWindow->raise();
      sharedWindow->activateWindow();
      return sharedWindow;
    }
    sharedWindow->close();
  }
  auto* dlg = new dlgCustomer(frmMain::Widget());
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  dlg->setWindowFlags(dlg->windowFlags() | Qt::Window);
  if (msgId != 0) dlg->Doc()->SetMsgID(msgId);
  dlg->Init(softId, nullptr);
  if (!dlg->Doc()->IsDefined()) {
    delete dlg;
    return nullptr;
  }
  if (!caption.isEmpty()) dlg->SetParm(caption);
  dlg->SetShowProp(showProp);
  dlg->setModal(false);
  dlg->show();
  if (shared) sharedWindow = dlg;
  return dlg;
}
