// The entry tree of tree-shaped lists: levels read on expansion, a leaf picked by double
// click, entries added as siblings or children through the record input dialog, and the tree
// form of the entry operations.
#include <QTreeWidget>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "dictionaries/dlgTypeSet.h"
#include "platform/db/DataLink.h"
#include "platform/db/DbRaise.h"
#include "platform/ui/ModalSeam.h"
#include "input/dlgInputEx.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"
#include "rights/mdlRights.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"

namespace {

const QString kTsTreeSource = QStringLiteral("dlgTypeSet");

std::function<std::unique_ptr<ITreeEntryDialog>()>& TsTreeEntryFactory() {
  static std::function<std::unique_ptr<ITreeEntryDialog>()> factory;
  return factory;
}

// The record input dialog as the entry tree uses it, unless another one is installed.
class TsTreeEntryInput : public ITreeEntryDialog {
 public:
  QDialog* Dialog() override { return &dlg_; }
  void InitEx(qint32 lngOperType, qint32 lngGridType, qint32 lParentID, QTreeWidget* trvView, RecordsetPtr rs,
              qint32 lMsgID) override {
    dlg_.InitEx(lngOperType, lngGridType, lParentID, trvView, std::move(rs), lMsgID);
  }
  qint32 Ret() const override { return dlg_.mRet; }
  Recordset* SavedRecord() override { return dlg_.mAdoRs.get(); }

 private:
  dlgInputEx dlg_;
};

std::unique_ptr<ITreeEntryDialog> TsTreeEntryDialog() {
  auto& factory = TsTreeEntryFactory();
  if (factory) return factory();
  return std::make_unique<TsTreeEntryInput>();
}

}  // namespace

void dlgTypeSet::SetTreeEntryDialogFactory(std::function<std::unique_ptr<ITreeEntryDialog>()> factory) {
  TsTreeEntryFactory() = std::move(factory);
}

void dlgTypeSet::treeRight_Expand(QTreeWidgetItem* nd) {
  if (!nd || !mDbAdo) return;
  ErrorTrap(kTsTreeSource, QStringLiteral("treeRight_Expand"),
            [&] { mdlIndex::LoadIndex(treeRight, *mDbAdo, nd, 0, false, QString(), QString()); });
}

void dlgTypeSet::treeRight_DblClick() {
  QTreeWidgetItem* nd = treeRight->currentItem();
  if (!nd || nd->childCount() > 0 || !mfrmParent) return;
  confirm();
}

void dlgTypeSet::IndexAddDlg(QTreeWidget* treeIndex, DataLink* db, qint32 lAddType) {
  if (!treeIndex || !db) return;
  ErrorTrap(kTsTreeSource, QStringLiteral("IndexAddDlg"), [&] {
    // Adding is an add of the dictionary function, whichever key or menu asked for it.
    if (mdlRights::IsNotValidOperMsg(kMsgID, 2)) return;
    const QString table = ControlTag(treeIndex);
    const qint32 listId = KeyID(mstrKey);
    if (treeIndex->topLevelItemCount() == 0) {
      mdlIndex::AddRootIndex(treeIndex, *db);
      // The root belongs to this list, or the list would not show it when read again.
      if (IsDetailTable(table) && treeIndex->topLevelItemCount() > 0)
        ExecuteOrRaise(*db, QStringLiteral("Update ") + table + QStringLiteral(" set ObjID=") + QString::number(listId) +
                                QStringLiteral(" Where ID=") +
                                QString::number(mdlIndex::NodeID(treeIndex->topLevelItem(0))));
      onListsChanged();
      return;
    }
    QTreeWidgetItem* nd = treeIndex->currentItem();
    if (!nd) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有选中的节点"));
    RecordsetPtr rs = OpenRsOrRaise(*db, QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=") +
                                             QString::number(mdlIndex::NodeID(nd)));
    if (rs->Eof()) return;
    const qint64 parentId = lAddType == 0 ? qint64(vb::Val(vb::CStr(rs->Value(QStringLiteral("ParentID")))))
                                          : qint64(vb::Val(vb::CStr(rs->Value(QStringLiteral("ID")))));
    std::unique_ptr<ITreeEntryDialog> dlg = TsTreeEntryDialog();
    if (!dlg) return;
    dlg->InitEx(2, mlngGridType, static_cast<qint32>(parentId), treeIndex, rs, 0);
    QDialog* d = dlg->Dialog();
    if (QWidget* owner = frmMain::Widget(); owner && d->parentWidget() != owner)
      d->setParent(owner, d->windowFlags() | Qt::Dialog);
    ShowModal(d);
    if (dlg->Ret() != 1) return;
    Recordset* saved = dlg->SavedRecord();
    if (!saved || saved->Eof() || saved->Bof()) return;
    const qint64 savedId = qint64(vb::Val(vb::CStr(saved->Value(QStringLiteral("ID")))));
    const QString code = vb::CStr(saved->Value(QStringLiteral("Code")));
    const QString name = vb::CStr(saved->Value(QStringLiteral("Name")));
    const QString where = QStringLiteral(" Where ID=") + QString::number(savedId);
    // Their outcome is not awaited: a table without ObjID keeps its rows as they are.
    db->Execute(QStringLiteral("Update ") + table + QStringLiteral(" set ParentID=") + QString::number(parentId) + where);
    db->Execute(QStringLiteral("Update ") + table + QStringLiteral(" set ObjID=") + QString::number(listId) + where);
    const QString key = QString::number(savedId) + QLatin1Char('K');
    const QString text = code + QLatin1Char('|') + name;
    QTreeWidgetItem* added =
        lAddType == 1 ? mdlIndex::AddNode(treeIndex, nd, key, text, 1, 2)
                      : mdlIndex::AddNode(treeIndex, nd->parent(), key, text, 1, 2, mdlIndex::SiblingIndex(nd) + 1);
    mdlIndex::SetNodeTag(added, lAddType == 1 ? mdlIndex::NodeTagNum(nd) + 1 : mdlIndex::NodeTagNum(nd));
    if (lAddType == 1) nd->setExpanded(true);
    treeIndex->setCurrentItem(added);
    mdlIndex::SetOrderNo(treeIndex, added, *db);
    onListsChanged();
  });
}

// Editing a node is renaming it: its code and name, in its row and its node.
void dlgTypeSet::IndexEdit(QTreeWidget* treeIndex, DataLink* db, const QString& sTblChild) {
  if (!treeIndex || !db) return;
  mdlIndex::IndexReName(treeIndex, *db, sTblChild);
  onListsChanged();
}

void dlgTypeSet::ProcTypeIndex(qint32 lOperType, qint32 lAddType) {
  ErrorTrap(kTsTreeSource, QStringLiteral("ProcTypeIndex"), [&] {
    if (mdlRights::IsNotValidOperMsg(kMsgID, lOperType)) return;
    if (lOperType == 2) IndexAddDlg(treeRight, mDbAdo, lAddType);
    // The tree's delete acts on the selected node, not on the hidden grid's rows.
    else if (lOperType == 4) deleteTreeNode();
  });
}

void dlgTypeSet::deleteTreeNode() {
  DataLink* db = mDbAdo ? mDbAdo : gSys.DB.get();
  if (!db) return;
  // Entries have no member rows to move: no member table is named.
  ErrorTrap(kTsTreeSource, QStringLiteral("IndexDel"), [&] {
    if (QTreeWidgetItem* nd = treeRight->currentItem())
      if (refuseEntryInUse(NodeEntryName(nd), QString::number(mdlIndex::NodeID(nd)), entryUsers())) return;
    mdlIndex::IndexDel(treeRight, *db, QString(), true, true);
  });
  onListsChanged();
}
