#pragma once
// Lines taken from other bills, and batch numbers numbered per bill kind.
//
// References: the bill kinds that take lines from source bills, the header checks that must
// pass before the reference picker opens, and the pickers themselves. The reference picker
// (lists the source bills and inserts the chosen ones through the bill window) and the bill
// finder are windows of their own; each installs a factory here. Until one is installed the
// command that would open it opens nothing.
//
// Batch numbers: consecutive numbers of at least eight digits that continue the greatest
// number of the earlier bills of the kind. The bill window shows them at once, but the save
// takes them again inside its transaction, holding the kind's numbering, so two bills numbered
// at the same time never keep the same numbers.
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class ControlItem;
class ControlItems;
class DataLink;
class FlexGrid;
class IRelOrderTarget;
class QDialog;
class clsMtl;
class dlgOrder;
using clsMtlPtr = std::shared_ptr<clsMtl>;

namespace mdlJxc {

class OrderModel;

// ---- References ---------------------------------------------------------------------------

// True for the kinds that take lines from source bills.
bool IsRelOrderKind(qint32 orderType);

// The outcome of the header checks of a reference command.
struct RelOrderCheck {
  bool open = false;           // the picker may open
  QString vender, customer;    // the filters handed to the picker
  qint32 relType = 0;          // the source kind handed to the picker (0: the kind's default)
  QString refusal;             // why not (a warning for the user)
  ControlItem* field = nullptr;  // the field the user must fill
};

// Walks the header fields (labels and buttons skipped): the vendor is needed by the default
// reference (relType 0) of every kind but 1, 5 and 71 (71 takes it even empty), the customer by
// every reference but to sales orders (2), the workshop ("sccj") by kinds 4703 and 4704. The
// default reference of a kind with a workshop goes to production plans (4701), and the
// reference button's caption may name the source kind of the default reference. A type the
// caller chose (a menu entry) is kept.
RelOrderCheck CheckRelOrder(ControlItems* items, qint32 orderType, qint32 relType, const QString& buttonCaption);

// The reference picker: source bills of one type, filtered by partner; the chosen ones go into
// `target` through its insert operations while the picker is open (shown modal).
class IRelOrderPicker {
 public:
  virtual ~IRelOrderPicker() = default;
  virtual QDialog* Dialog() = 0;
  virtual void Init(const QString& vender, const QString& customer, qint32 orderType, qint32 relGridType,
                    IRelOrderTarget* target) = 0;
  virtual void SetRelOrderType(qint32 relType) = 0;
};

// The bill finder, shown modeless beside the bill window. The factory hands over a finder whose
// dialog owns it and deletes itself when closed.
class IOrderFinder {
 public:
  virtual ~IOrderFinder() = default;
  virtual QDialog* Dialog() = 0;
  virtual void InitEx(dlgOrder* window, qint32 orderType) = 0;
};

struct RelOrderPickers {
  std::function<std::unique_ptr<IRelOrderPicker>()> NewRelOrderPicker;
  std::function<IOrderFinder*()> NewOrderFinder;
};
// The installed factories (none by default).
RelOrderPickers& RelOrderPickerLinks();

// ---- Batch numbers ------------------------------------------------------------------------

// The number as a batch number: eight digits at least, leading zeros ("00000042").
QString PiHaoText(qint64 number);

// The greatest batch number of the stock lines of live bills of the kind outside the bill
// billCode, as a number (0 when there is none). Texts that are no number are passed over.
// Raises on a database failure.
qint64 LastPiHao(DataLink& db, qint32 orderType, const QString& billCode);
// The same inside the caller's transaction, first holding the kind's numbering until that
// transaction ends, so that another client's save numbering the same kind waits for it.
qint64 LastPiHaoLocked(DataLink& db, qint32 orderType, const QString& billCode);

// Numbers every data row of the line grid from last + 1 down: the row's goods line and its
// "PiHao" cell. A row without a goods line raises, the rows above staying numbered, unless
// rowsOfCells (then only its cell is numbered). The lines of `typed` keep their own numbers;
// byShownNumber numbers the rows in the order of the numbers they show (rows showing none last).
void NumberPiHao(FlexGrid* grid, qint64 last, bool rowsOfCells = false, const QList<clsMtlPtr>& typed = {},
                 bool byShownNumber = false);

// The bill window's command: numbers the lines of the model's bill after the kind's greatest
// number and marks the bill changed, its numbers to be taken again at the save. No bill raises;
// a bill without lines changes nothing.
void AutoPiHao(OrderModel& model);

// The save's part, inside its transaction: when the bill's lines were numbered automatically,
// numbers them again after the kind's greatest number as it is now. Raises on failure.
void TakeAutoPiHao(OrderModel& model, DataLink& db, const QString& billCode, FlexGrid* grid);

}  // namespace mdlJxc
