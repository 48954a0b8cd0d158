/*
 * Shows one group table as a tree in a modal picker and hands the chosen group to the calling
 * window. Init has to come first, because it stores the database, table and preset ID that loading
 * uses; the first show then fills the top level, and deeper levels are read as nodes are expanded.
 * The same filter source serves loading and picking, but picking asks for it without sub-groups. A
 * pick that passes the check is delivered to the caller before the dialog closes.
 */
#include "objects/dlgTree.h"

#include <QAction>
#include <QShowEvent>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/ErrorTrap.h"
#include "system/mdlShell.h"
#include "fields/ControlItem.h"
#include "fields/mdlFieldEvents.h"
#include "rights/mdlGroupFilter.h"
#include "platform/db/DataLink.h"
#include "platform/ui/ModalSeam.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"
#include "system/mdlReg.h"

dlgTree::dlgTree(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgTree"));
  setWindowTitle(QStringLiteral("树形选择"));
  auto* layout = new QVBoxLayout(this);
  tbrGroup = new QToolBar(this);
  tbrGroup->setObjectName(QStringLiteral("tbrGroup"));
  for (const char* key : {"sel", "exit"}) {
    QAction* a = tbrGroup->addAction(QString::fromLatin1(key));
    a->setObjectName(QString::fromLatin1(key));
    a->setProperty("Key", QString::fromLatin1(key));
    // The lambda keeps only the pointer to key, which stays valid because it points to a string
    // literal.
    connect(a, &QAction::triggered, this, [this, key] { tbrGroup_ButtonClick(QString::fromLatin1(key)); });
  }
  // The captions are assigned by position, so they depend on the order of the keys in the loop
  // above.
  tbrGroup->actions().at(0)->setText(QStringLiteral("选择"));
  tbrGroup->actions().at(1)->setText(QStringLiteral("退出"));
  elcLeft = new QWidget(this);
  elcLeft->setObjectName(QStringLiteral("elcLeft"));
  auto* inner = new QVBoxLayout(elcLeft);
  inner->setContentsMargins(0, 0, 0, 0);
  treeGroup = new QTreeWidget(elcLeft);
  treeGroup->setObjectName(QStringLiteral("treeGroup"));
  treeGroup->setHeaderHidden(true);
  inner->addWidget(treeGroup);
  layout->addWidget(tbrGroup);
  layout->addWidget(elcLeft);
  connect(treeGroup, &QTreeWidget::itemExpanded, this, &dlgTree::onExpanded);
  connect(treeGroup, &QTreeWidget::itemDoubleClicked, this, [this] { Pick(); });
  GroupFilter = [](const QString& table, qint32 msgId, bool bSubGroups) {
    QString cond;
    // Rights that cannot be read show none of the restricted groups, never all of them.
    if (!ResumeNext([&] {
          cond = mdlSystem::GetGroupFilterSql(table, QStringLiteral("ID"), 0, msgId, bSubGroups ? 1 : 0);
        }))
      return QStringLiteral("ID In (0)");
    return cond;
  };
}

// Only stores the values; clearing loaded_ makes the next show load the tree again. db is kept as
// a plain pointer and has to outlive its use here, while the caller is held in a QPointer that
// turns null when that window is destroyed.
void dlgTree::Init(DataLink* db, QWidget* frmP, const QString& table, qint32 msgId, qint32 id, const QString&) {
  db_ = db;
  caller_ = frmP;
  strTalbe = table;
  lMsgID = msgId;
  lID = id;
  loaded_ = false;
}

void dlgTree::SetAllRight(const QVariant& v) { lSetAllRight = v.toInt(); }

QString dlgTree::filterSql(bool bSubGroups) const {
  // An empty condition means no restriction.
  if (lSetAllRight == 1 || !GroupFilter) return {};
  QString out;
  ResumeNext([&] { out = GroupFilter(strTalbe, lMsgID, bSubGroups); });
  return out;
}

void dlgTree::Form_Load() {
  // Without a database loaded_ stays false, so a later show can still load.
  if (loaded_ || !db_) return;
  loaded_ = true;
  SetControlTag(treeGroup, strTalbe);
  filter_ = filterSql(true);
  mdlIndex::LoadIndex(treeGroup, *db_, nullptr, 0, false, QString(), filter_);
  ResumeNext([&] { mdlSystem::InitToolBarIcons(tbrGroup); });
  mdlIndex::FindNodeByDB(*db_, treeGroup, lID, filter_, 0);
  // The position is stored per message ID, for example under "dlgTree12" for ID 12. done() builds
  // the same key, so the two must change together.
  ResumeNext([&] { mdlReg::RestoreFormPositionEx(this, QStringLiteral("dlgTree") + QString::number(lMsgID), false); });
}

void dlgTree::showEvent(QShowEvent* e) {
  // Filling and placing the window comes before the base class handles the show event.
  Form_Load();
  QDialog::showEvent(e);
}

void dlgTree::onExpanded(QTreeWidgetItem* nd) {
  if (!db_) return;
  ErrorTrap(QStringLiteral("dlgTree"), QStringLiteral("tbrGroup_ButtonClick"), [&] {
    mdlIndex::LoadIndex(treeGroup, *db_, nd, 0, false, QString(), filterSql(true));
  });
}

void dlgTree::Pick() {
  QTreeWidgetItem* nd = treeGroup->currentItem();
  const qint32 id = nd ? qint32(mdlIndex::NodeID(nd)) : 0;
  const QString text = nd ? nd->text(0) : QString();
  // Stricter than the filter used for loading: a group can be visible as a sub-group and still be
  // refused here.
  const QString allowed = filterSql(false);
  if (!allowed.isEmpty()) {
    // "ID In (12,35,0)": the closing 0 is no group.
    const int open = allowed.indexOf(QLatin1Char('('));
    const int close = allowed.lastIndexOf(QLatin1Char(')'));
    // For the example this cuts out "12,35,0" and splits it into three entries. ID 35 matches the
    // second one; the last is skipped when it is "0", so ID 0 finds no match through it.
    const QStringList ids = allowed.mid(open + 1, close - open - 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    bool ok = false;
    for (int i = 0; i < ids.size(); ++i)
      if (!(i == ids.size() - 1 && ids[i].trimmed() == QLatin1String("0")) && ids[i].trimmed() == QString::number(id) && nd)
        ok = true;
    // The dialog stays open after a refusal, so the user can choose another node. With a filter
    // present, having no current node is refused too.
    if (!ok) {
      MsgBox(QStringLiteral("用户无法操作分组[") + text + QStringLiteral("],请选择该分组子节点，重试！"), vbExclamation);
      return;
    }
  }
  lID = id;
  // A caller that is gone or does not implement the interface gets nothing, yet the dialog still
  // closes as accepted and lID holds the pick.
  if (auto* receiver = dynamic_cast<IControlTextReceiver*>(caller_.data())) receiver->SetControlText(QString(), text, id);
  accept();
}

void dlgTree::tbrGroup_ButtonClick(const QString& key) {
  ErrorTrap(QStringLiteral("dlgTree"), QStringLiteral("tbrGroup_ButtonClick"), [&] {
    const QString k = key.toLower();
    if (k == QLatin1String("sel")) Pick();
    else if (k == QLatin1String("exit")) reject();
  });
}

// accept() and reject() both end here, so the position is saved whichever way the dialog closes.
void dlgTree::done(int r) {
  ResumeNext([&] { mdlReg::SaveFormPositionEx(this, QStringLiteral("dlgTree") + QString::number(lMsgID)); });
  QDialog::done(r);
}
