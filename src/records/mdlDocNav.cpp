/*
 * Lets the user tick lookup lists and turns the ticks into a comma list of IDs. NewNavListChooser
 * hands out the installed factory's dialog or, with none installed, the plain dlgNavList on the
 * program's database. Init has to run before the dialog is shown, because it fills the tree and
 * sets the ticks; Ret and NavIndex are read after it closes.
 */
#include "records/mdlDocNav.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "system/SysGlobals.h"

namespace {

// A static inside the function is built on first use, so a factory can be installed even during
// static initialisation.
NavListChooserFactory& DocNavFactory() {
  static NavListChooserFactory factory;
  return factory;
}

}  // namespace

void SetNavListChooserFactory(NavListChooserFactory factory) { DocNavFactory() = std::move(factory); }

std::unique_ptr<INavListChooser> NewNavListChooser() {
  if (DocNavFactory()) return DocNavFactory()();
  return std::make_unique<dlgNavList>(gSys.DB.get());
}

namespace mdlDocNav {

bool IsIdList(const QString& list) {
  // Each comma needs a number on both sides: "17, -2" passes, while "", "17," and "1,,2" do not.
  static const QRegularExpression kIds(QStringLiteral("^\\s*-?\\d+\\s*(,\\s*-?\\d+\\s*)*$"));
  return kIds.match(list).hasMatch();
}

}  // namespace mdlDocNav

dlgNavList::dlgNavList(DataLink* db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(QStringLiteral("dlgNavList"));
  setWindowTitle(QStringLiteral("导航显示设置"));
  auto* layout = new QVBoxLayout(this);
  treeList = new QTreeWidget(this);
  treeList->setObjectName(QStringLiteral("treeList"));
  treeList->setHeaderHidden(true);
  layout->addWidget(treeList, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { cmdOK_Click(); });
  connect(buttons, &QDialogButtonBox::rejected, this, [this] {
    mRet = 2;
    reject();
  });
  layout->addWidget(buttons);
}

void dlgNavList::Init(const QString& strNavIndex) {
  // Until OK is pressed the result counts as cancelled, also when a dialog is filled a second
  // time.
  mRet = 2;
  treeList->clear();
  QSet<qint64> ticked;
  // Compared as numbers, not text, so blanks or leading zeros in the list do not hinder a match.
  for (const QString& id : strNavIndex.split(QLatin1Char(','), Qt::SkipEmptyParts))
    ticked.insert(qint64(vb::Val(id)));
  if (!db_) return;
  ErrorTrap(QStringLiteral("dlgNavList"), QStringLiteral("Init"), [&] {
    RecordsetPtr rs = db_->OpenRs(QStringLiteral("Select ID, Name From Pub_TypeList Order By ParentID, OrderNo, ID"));
    // Raised inside the trap, so a failed query ends the filling there.
    if (!rs) RaiseError(0, db_->LastError());
    for (; !rs->Eof(); rs->MoveNext()) {
      const qint64 id = qint64(vb::Val(rs->Value(QStringLiteral("ID"))));
      auto* item = new QTreeWidgetItem(treeList, {vb::CStr(rs->Value(QStringLiteral("Name")))});
      item->setData(0, Qt::UserRole, id);
      item->setCheckState(0, ticked.contains(id) ? Qt::Checked : Qt::Unchecked);
    }
  });
}

void dlgNavList::cmdOK_Click() {
  QStringList ids;
  for (int i = 0; i < treeList->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = treeList->topLevelItem(i);
    // IDs come out in tree order, not in the order Init received them, and an ID without a row in
    // the table drops out.
    if (item->checkState(0) == Qt::Checked) ids << QString::number(item->data(0, Qt::UserRole).toLongLong());
  }
  mstrNavIndex = ids.join(QLatin1Char(','));
  // Result and list are set before accept closes the dialog, so whoever waits for it reads
  // finished values.
  mRet = 1;
  accept();
}
