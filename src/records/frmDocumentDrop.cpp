// Rows of the record window's list dropped on a group of its group tree.
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEvent>
#include <QMimeData>
#include <QTreeWidget>
#include <functional>

#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "records/frmDocument.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"

namespace {

const QString kDocDropSource = QStringLiteral("frmDocument");

// Hands the drag events of the group tree's viewport to the window: the tree itself takes only
// its own items.
class DocTreeDropFilter : public QObject {
 public:
  // The parent owns the filter and deletes it with itself, so nobody else has to keep or free it.
  DocTreeDropFilter(QObject* parent, std::function<void(QDragMoveEvent*)> over, std::function<void(QDropEvent*)> drop)
      : QObject(parent), over_(std::move(over)), drop_(std::move(drop)) {}
  // False passes the event on to the tree, which keeps its own item drags working; true ends it
  // here.
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        // Both signs are needed: the format marks a drag of list rows but carries empty data, and
        // the rows themselves are read later from the grid in gDragSource.
        if (!gDragSource || !e->mimeData()->hasFormat(QStringLiteral("application/x-qxrecords-rows"))) return false;
        // Runs before the acceptance below, because it may ignore the event and on entering the
        // acceptance has to win.
        over_(e);
        // Entering is always accepted so that the moves over the nodes arrive.
        if (event->type() == QEvent::DragEnter) e->acceptProposedAction();
        return true;
      }
      case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        if (!gDragSource || !e->mimeData()->hasFormat(QStringLiteral("application/x-qxrecords-rows"))) return false;
        drop_(e);
        return true;
      }
      default:
        return false;
    }
  }

 private:
  std::function<void(QDragMoveEvent*)> over_;
  std::function<void(QDropEvent*)> drop_;
};

}  // namespace

void frmDocument::wireGroupDrop() {
  // Drag events of a scrolling view arrive at its viewport, so a filter on the tree itself would
  // miss them.
  treeGroup->viewport()->installEventFilter(new DocTreeDropFilter(
      treeGroup, [this](QDragMoveEvent* e) { treeGroup_OLEDragOver(e); },
      [this](QDropEvent* e) { treeGroup_OLEDragDrop(e); }));
  // These three connections feed one gesture: the press may be held back through cancel, the move
  // starts the drag, and the release makes up for a click that was held back. Call this method
  // once, since a second call would connect each handler twice.
  connect(grdPage, &FlexGrid::BeforeMouseDown, this,
          [this](int button, int shift, double, double, bool& cancel) { listMouseDown(button, shift, cancel); });
  connect(grdPage, &FlexGrid::MouseMove, this,
          [this](int button, int, double x, double y) { listMouseMove(button, x, y); });
  connect(grdPage, &FlexGrid::MouseUp, this, [this](int, int, double, double) { listMouseUp(); });
}

void frmDocument::treeGroup_OLEDragOver(QDragMoveEvent* event) {
  // Starts at 0 so that a position for which IndexDragOver sets nothing is refused; only 2 is
  // taken as a move.
  qint32 effect = 0;
  const QPoint p = event->position().toPoint();
  mdlIndex::IndexDragOver(treeGroup, p.x(), p.y(), effect);
  if (effect == 2) {
    event->setDropAction(Qt::MoveAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void frmDocument::treeGroup_OLEDragDrop(QDropEvent* event) {
  // The rows are written here; the drag source removes nothing.
  if (event) {
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
  }
  auto* source = qobject_cast<FlexGrid*>(gDragSource.data());
  // The target is the highlighted node, not the one under the drop position, so it must be read
  // before the highlight is cleared at the end.
  QTreeWidgetItem* target = mdlIndex::DropHighlight(treeGroup);
  if (source) {
    // Rows move only to the group the user dropped them on.
    if (target) moveSelectedRowsToGroup(source, target);
    gDragSource = nullptr;
    // The move reports no result, so the target becomes current even when the move was refused or
    // failed.
    if (target) treeGroup->setCurrentItem(target);
  }
  // A failing click handler is passed over here, so the highlight below is still cleared.
  ResumeNext([&] {
    if (QTreeWidgetItem* selected = treeGroup->currentItem()) treeGroup_NodeClick(selected);
  });
  mdlIndex::SetDropHighlight(treeGroup, nullptr);
}

void frmDocument::moveSelectedRowsToGroup(FlexGrid* source, QTreeWidgetItem* target) {
  ErrorTrap(kDocDropSource, QStringLiteral("treeGroup_OLEDragDrop"), [&] {
    // Moving a record to another group edits it.
    if (mdlRights::IsNotValidOperMsg(recordRightsItem(), PermOper::Edit)) return;
    const qint64 groupId = mdlIndex::NodeID(target);
    const QString allowed = mdlRights::GetPermGroupIDList(mdlRights::GetGroupPermMsgID(mstrTableGroup), 0);
    // An empty list or "all" in any letter case sets no limit. Otherwise the list is split and
    // whole entries are compared: with "15,25" group 5 is refused, though a plain text search
    // would find it.
    if (!allowed.isEmpty() && allowed.compare(QLatin1String("all"), Qt::CaseInsensitive) != 0 &&
        !allowed.split(QLatin1Char(',')).contains(QString::number(groupId))) {
      MsgBox(QStringLiteral("用户") + gSys.UserName + QStringLiteral("没有分组[") + target->text(0) +
                 QStringLiteral("]的权限，不能把记录移到该分组！"),
             vbExclamation);
      return;
    }
    // The default is stored in the member, so it stays in force after this drop.
    if (mstrTGField.isEmpty()) mstrTGField = QStringLiteral("GroupID");
    DataLink* db = listDb();
    // Table and field names are joined into the SQL text, so anything but a plain name stops the
    // move, without a message.
    if (!db || !IsPlainSqlName(mstrTableName) || !IsPlainSqlName(mstrTGField)) return;
    const int idCol = source->ColIndex(QStringLiteral("ID"));
    if (idCol < 0) return;
    QStringList sql;
    for (int i = 0; i < source->SelectedRows(); ++i) {
      const int row = source->SelectedRow(i);
      // Header rows can be part of the selection but hold no record.
      if (row < source->FixedRows()) continue;
      // One statement for each record, all built before the transaction opens so that it spans
      // only the writes. Dropping record 12 on group 7 with the default field ends in "Set GroupID
      // = 7 Where ID = 12".
      sql << QStringLiteral("Update ") + mstrTableName + QStringLiteral(" Set ") + mstrTGField + QStringLiteral(" = ") +
                 QString::number(groupId) + QStringLiteral(" Where ID = ") +
                 QString::number(qint64(source->ValueMatrix(row, idCol)));
    }
    // All rows move or none does.
    QString failure;
    {
      // The block ends the transaction before the message box below, which would otherwise keep it
      // open until the user answers.
      TransScope t(*db);
      if (!t.Active()) failure = db->LastError();
      // The failure text doubles as the stop flag: the first error ends the loop and also keeps
      // Commit from being called.
      for (int i = 0; failure.isEmpty() && i < sql.size(); ++i)
        if (!db->Execute(sql[i], 600)) failure = db->LastError();
      if (failure.isEmpty() && !t.Commit()) failure = db->LastError();
    }
    if (!failure.isEmpty()) {
      // Logged under the name of the drop handler that called this method, as is the trap around
      // it.
      LogTrappedError(kDocDropSource, QStringLiteral("treeGroup_OLEDragDrop"), QString(), 0, failure);
      MsgBox(QStringLiteral("移动到分组[") + target->text(0) + QStringLiteral("]失败，记录未作修改：") + failure,
             vbExclamation);
    }
  });
}
