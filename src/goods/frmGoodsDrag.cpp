// Goods rows dragged from the list onto a group of the group tree.
#include <cmath>

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTreeWidget>

#include "goods/frmGoods.h"
#include "platform/ui/FlexGrid.h"
#include "trees/mdlIndexNodes.h"

namespace {

const QString kGoodsRowsMime = QStringLiteral("application/x-qxrecords-goods-rows");

// The rows a drag carries, as text ("3,5,4" in selection order).
QByteArray DragRowsData(FlexGrid* g) {
  QStringList rows;
  for (int i = 0; i < g->SelectedRows(); ++i) rows << QString::number(g->SelectedRow(i));
  if (rows.isEmpty() && g->Row() >= g->FixedRows()) rows << QString::number(g->Row());
  return rows.join(QLatin1Char(',')).toLatin1();
}

}  // namespace

QString frmGoods::RowsMimeFormat() { return kGoodsRowsMime; }

void frmGoods::connectDrag() {
  connect(grdPage, &FlexGrid::MouseDown, this, [this](int button, int, double x, double y) {
    mDragArmed = button == 1 && grdPage->MouseRow() >= grdPage->FixedRows();
    mDragX = x;
    mDragY = y;
  });
  connect(grdPage, &FlexGrid::MouseUp, this, [this](int, int, double, double) { mDragArmed = false; });
  connect(grdPage, &FlexGrid::MouseMove, this, [this](int button, int, double x, double y) {
    if (!mDragArmed || button != 1) return;
    const int px = FlexGrid::TwipsToPixels(int(std::abs(x - mDragX) + std::abs(y - mDragY)));
    if (px < QApplication::startDragDistance()) return;
    mDragArmed = false;
    auto* drag = new QDrag(grdPage);
    auto* mime = new QMimeData;
    mime->setData(kGoodsRowsMime, DragRowsData(grdPage));
    drag->setMimeData(mime);
    // A move is the only effect a drop can have.
    drag->exec(Qt::MoveAction);
  });
  treeGroup->setAcceptDrops(true);
  treeGroup->viewport()->setAcceptDrops(true);
  treeGroup->viewport()->installEventFilter(this);
}

bool frmGoods::treeDragEvent(QEvent* event) {
  if (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove && event->type() != QEvent::Drop) return false;
  auto* e = static_cast<QDropEvent*>(event);
  if (!e->mimeData()->hasFormat(kGoodsRowsMime)) return false;
  QTreeWidgetItem* node = treeGroup->itemAt(e->position().toPoint());
  // Not onto the group the list shows, nor onto the group that stands for none.
  const bool target = node && node != treeGroup->currentItem() && mdlIndex::NodeKey(node) != QLatin1String("0K");
  if (event->type() == QEvent::DragEnter) {
    e->acceptProposedAction();
    return true;
  }
  if (event->type() == QEvent::DragMove) {
    if (target) {
      e->setDropAction(Qt::MoveAction);
      e->accept();
    } else {
      e->ignore();
    }
    return true;
  }
  e->setDropAction(Qt::IgnoreAction);
  if (!target) return true;
  QList<qint32> rows;
  for (const QByteArray& part : e->mimeData()->data(kGoodsRowsMime).split(','))
    if (!part.isEmpty()) rows << part.toInt();
  // A drag that names no rows carries the list's selection.
  if (rows.isEmpty())
    for (int i = 0; i < grdPage->SelectedRows(); ++i) rows << grdPage->SelectedRow(i);
  e->accept();
  DropRowsOnGroup(rows, node);
  return true;
}
