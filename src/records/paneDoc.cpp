#include "records/paneDoc.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QMenu>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/CmdIds.h"
#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "platform/ui/ModalSeam.h"
#include "records/dlgCustomer.h"
#include "records/frmDocument.h"
#include "rights/mdlRights.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"

namespace {

// The modules the pane offers, in this order; the item ID is the module number. A module that
// the main window also opens by a command is guarded by that command's rights item, so the
// pane is no way round a refused view right (0: no item of its own).
struct PaneDocModule {
  int id;
  const char* caption;
  int rightsItem;
};
const PaneDocModule kPaneDocModules[] = {{2, "客户管理", CmdId::CustomerManagement},
                                         {3, "会员管理", CmdId::MemberManagement},
                                         {4, "合同管理", CmdId::ContractManagement},
                                         {5, "资产管理", 0},
                                         {6, "设备管理", 0},
                                         {7, "人事管理", 0},
                                         {8, "工资管理", 0}};

int PaneDocRightsItem(int id) {
  for (const PaneDocModule& m : kPaneDocModules)
    if (m.id == id) return m.rightsItem;
  return 0;
}

// The modules whose records are partners of the others (customers, members).
bool PaneDocIsPartnerModule(int id) { return id == 2 || id == 3; }

constexpr int kPaneDocMoreLines = 300;
constexpr int kPaneDocFewerLines = 301;
constexpr int kPaneDocMaxLines = 9;

// True when the configuration holds the module's parameters: re-reading a module without them
// would end the program.
bool PaneDocModuleConfigured(int softId) {
  if (!gDbSys) return false;
  RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("select SoftID From SoftParm where SoftID= ") + QString::number(softId));
  return rs && rs->RecordCount() > 0;
}

}  // namespace

// ---- shortcut bar -----------------------------------------------------------------------------

ShortcutBar::ShortcutBar(QWidget* parent) : QWidget(parent) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(1);
  // The items' client areas are empty trees: kept, but taking no room from the lines.
  clients_ = new QStackedWidget(this);
  clients_->hide();
  outer->addWidget(clients_);
  lines_ = new QVBoxLayout;
  lines_->setSpacing(1);
  outer->addLayout(lines_);
  outer->addStretch(1);
  strip_ = new QHBoxLayout;
  strip_->setSpacing(1);
  strip_->addStretch(1);
  chevron_ = new QToolButton(this);
  chevron_->setObjectName(QStringLiteral("chevron"));
  chevron_->setText(QStringLiteral("»"));
  chevron_->setAutoRaise(true);
  connect(chevron_, &QToolButton::clicked, this, [this] { ClickExpandButton(); });
  strip_->addWidget(chevron_);
  outer->addLayout(strip_);
}

void ShortcutBar::AddItem(int id, const QString& caption, QWidget* client) {
  Item it;
  it.id = id;
  it.caption = caption;
  it.client = client;
  if (client) clients_->addWidget(client);
  it.line = new QToolButton(this);
  it.line->setText(caption);
  it.line->setCheckable(true);
  it.line->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  it.line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(it.line, &QToolButton::clicked, this, [this, id] { ClickItem(id); });
  lines_->addWidget(it.line);
  // Items beyond the lines stay reachable from the strip beside the chevron.
  it.small = new QToolButton(this);
  it.small->setText(caption.left(1));
  it.small->setToolTip(caption);
  it.small->setAutoRaise(true);
  connect(it.small, &QToolButton::clicked, this, [this, id] { ClickItem(id); });
  strip_->insertWidget(strip_->count() - 1, it.small);
  items_ << it;
  relayout();
}

int ShortcutBar::ItemId(int index) const { return index >= 0 && index < items_.size() ? items_[index].id : 0; }

const ShortcutBar::Item* ShortcutBar::find(int id) const {
  for (const Item& it : items_)
    if (it.id == id) return &it;
  return nullptr;
}

QString ShortcutBar::ItemCaption(int id) const {
  const Item* it = find(id);
  return it ? it->caption : QString();
}

QWidget* ShortcutBar::ItemClient(int id) const {
  const Item* it = find(id);
  return it ? it->client : nullptr;
}

void ShortcutBar::SetSelectedId(int id) {
  if (!find(id)) return;
  selectedId_ = id;
  relayout();
}

void ShortcutBar::SetExpandedLinesCount(int count) {
  expandedLines_ = qBound(1, count, kPaneDocMaxLines);
  relayout();
}

QList<int> ShortcutBar::HiddenItemIds() const {
  QList<int> ids;
  for (int i = expandedLines_; i < items_.size(); ++i) ids << items_[i].id;
  return ids;
}

void ShortcutBar::ClickItem(int id) {
  if (!find(id)) return;
  SetSelectedId(id);
  if (onSelectedChanged) onSelectedChanged(id);
}

void ShortcutBar::ClickExpandButton() {
  bool handled = false;
  if (onExpandButton) onExpandButton(handled);
}

void ShortcutBar::relayout() {
  for (int i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    const bool inLines = i < expandedLines_;
    it.line->setVisible(inLines);
    it.small->setVisible(!inLines);
    it.line->setChecked(it.id == selectedId_);
    if (it.id == selectedId_ && it.client) clients_->setCurrentWidget(it.client);
  }
}

// ---- pane -------------------------------------------------------------------------------------

paneDoc::paneDoc(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("paneDoc"));
  wndShortcutBar = new ShortcutBar(this);
  wndShortcutBar->setObjectName(QStringLiteral("wndShortcutBar"));
  for (int i = 0; i < 9; ++i) {
    treeNavigate[i] = new QTreeWidget(this);
    treeNavigate[i]->setObjectName(QStringLiteral("treeNavigate"));
    treeNavigate[i]->setProperty("Index", i);
    treeNavigate[i]->setHeaderHidden(true);
    // Nothing fills the trees: none takes room, also those no item holds.
    treeNavigate[i]->hide();
  }
  wndShortcutBar->onSelectedChanged = [this](int id) { wndShortcutBar_SelectedChanged(id); };
  wndShortcutBar->onExpandButton = [this](bool& handled) { wndShortcutBar_ExpandButtonDown(handled); };
  // Load.
  CreateShortcutBar();
}

void paneDoc::CreateShortcutBar() {
  int i = 0;
  for (const PaneDocModule& m : kPaneDocModules)
    wndShortcutBar->AddItem(m.id, QString::fromUtf8(m.caption), treeNavigate[i++]);
  // Marked, not picked: no module opens while the pane is built.
  wndShortcutBar->SetSelectedId(kPaneDocModules[1].id);
  wndShortcutBar->SetExpandedLinesCount(kPaneDocMaxLines);
  setAutoFillBackground(true);
}

void paneDoc::WinCmdMsg(qint32 /*iMsgID*/, const QVariant& /*wParam*/, const QVariant& /*lParam*/) {}

QSize paneDoc::sizeHint() const { return wndShortcutBar->sizeHint(); }

QSize paneDoc::minimumSizeHint() const { return wndShortcutBar->minimumSizeHint(); }

void paneDoc::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  wndShortcutBar->setGeometry(0, 0, width(), height());
  wndShortcutBar->raise();
}

void paneDoc::wndShortcutBar_SelectedChanged(int itemId) {
  const QString caption = wndShortcutBar->ItemCaption(itemId);
  CaughtError err;
  const bool ran = TryRun(
      [&] {
        const int rightsItem = PaneDocRightsItem(itemId);
        if (rightsItem != 0 && mdlRights::IsNotValidOperMsg(rightsItem, 1)) return;
        if (!PaneDocModuleConfigured(itemId)) {
          MsgBox(QStringLiteral("模块【") + caption + QStringLiteral("】尚未配置，无法打开！"), vbExclamation);
          return;
        }
        // Customers and members are listed in a partner window of their own beside the
        // running module's record window.
        if (PaneDocIsPartnerModule(itemId)) {
          dlgCustomer::OpenModule(itemId, caption);
          return;
        }
        // The running program stays the module it started as (gSoftID, gSoft): its report
        // rights, data-group rights and report tree are loaded for it, so a picked module is
        // only a record window of its own beside it.
        frmMain::OpenFile(itemId);
      },
      &err);
  if (!ran)
    LogTrappedError(QStringLiteral("paneDoc"), QStringLiteral("wndShortcutBar_SelectedChanged"), caption, err.number,
                    err.description);
}

void paneDoc::wndShortcutBar_ExpandButtonDown(bool& handled) {
  handled = true;
  if (expandMenu_) expandMenu_->deleteLater();
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("Popup"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  auto add = [&](int id, const QString& caption, bool enabled) {
    QAction* a = menu->addAction(caption);
    a->setProperty("CmdID", id);
    a->setEnabled(enabled);
    connect(a, &QAction::triggered, this, [this, id] { expandMenuChosen(id); });
  };
  const int lines = wndShortcutBar->ExpandedLinesCount();
  add(kPaneDocMoreLines, QStringLiteral("显示更多按钮"), lines != kPaneDocMaxLines);
  add(kPaneDocFewerLines, QStringLiteral("显示更少按钮"), lines != 1);
  bool first = true;
  for (int id : wndShortcutBar->HiddenItemIds()) {
    if (first) menu->addSeparator();
    first = false;
    add(id, wndShortcutBar->ItemCaption(id), true);
  }
  expandMenu_ = menu;
  menu->popup(QCursor::pos());
}

void paneDoc::expandMenuChosen(int id) {
  if (id == kPaneDocMoreLines)
    wndShortcutBar->SetExpandedLinesCount(wndShortcutBar->ExpandedLinesCount() + 1);
  else if (id == kPaneDocFewerLines)
    wndShortcutBar->SetExpandedLinesCount(wndShortcutBar->ExpandedLinesCount() - 1);
  else if (id != 0)
    wndShortcutBar->ClickItem(id);
}
