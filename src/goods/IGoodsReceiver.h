#pragma once
// What a window that opens the goods window as a picker offers it: the goods window hands each
// chosen goods line to one of these. A caller implements only what it needs; the others raise
// VB's error 438 ("object doesn't support this property or method"), which the goods window
// passes over on a double-click and logs for its menu commands, as a call by name did.
//
// Windows below the goods folder (the record input dialog, the record window) are reached
// through adapters the goods window builds for them (GoodsReceiverFor); windows above it
// implement this interface themselves.
#include <QString>
#include <memory>

#include "grid/clsMtl.h"

class FlexGrid;
class QWidget;

class IGoodsReceiver {
 public:
  virtual ~IGoodsReceiver() = default;
  virtual void SetMtl(const clsMtlPtr& mtl);
  virtual void InsertMtl(const clsMtlPtr& mtl);
  virtual bool InsertMtlBom(const clsMtlPtr& mtl);
  virtual void ReplaceMtl(const clsMtlPtr& mtl);
  // The caller's line grid, renumbered after a multi-row hand-over.
  virtual FlexGrid* GoodsLineGrid();
  // The caller's window name ("frmGoods" for a goods window collecting components).
  virtual QString ReceiverName() const = 0;
};

// The receiver for a caller window: the window itself when it implements the interface, else
// an adapter for the known callers below this folder; null for any other window.
std::shared_ptr<IGoodsReceiver> GoodsReceiverFor(QWidget* caller);
