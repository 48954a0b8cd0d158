#pragma once
// What the input dialog's pages ask of parts of the system built elsewhere: the equipment
// register services, follow-up bills and grid printing of the bill rules, the related-record
// picker and the goods catalogue lookup. Each part installs its entries when it is built in;
// until then an empty entry does nothing (a lookup answers nothing) and the page goes on.
#include <QString>
#include <QtGlobal>
#include <functional>

#include "grid/clsMtl.h"

class FlexGrid;
class Recordset;
class dlgInputEx;

// The bill header a repair record hands to the follow-up bill.
struct PageOrderHeader {
  qint32 OrderType = 0;
  QString Code;
  QString OutCK;
};

struct InputPageLinks {
  // Equipment register: the use state while a repair or inspection is open.
  std::function<void(const QString& state, qint32 equipID)> UpdateEquipMentState;
  // A plan row executed on a date: its last and next dates and its state.
  std::function<void(const QString& table, const QString& date, qint32 planID)> UpdatJHAllByID;
  // The maintenance marks of the running records of one day (mode 1 takes bill code and kind
  // from that day's repair record).
  std::function<void(qint32 mode, qint32 equipID, const QString& billCode, const QString& byType,
                     const QString& date)>
      UpdateEquipMentBYMark;
  // The equipment's inspection dates and period from its inspection plan.
  std::function<void(qint32 equipID, qint32 planID)> UpdateEquipMentJYDate;
  // The state of a plan row (rs: the row when the caller has it open).
  std::function<void(const QString& table, qint32 id, Recordset* rs)> UndateJHState;
  // One monthly statistic of one piece of equipment, recomputed and stored.
  std::function<double(const QString& kind, qint32 equipID, int year, int month)> CalcEquipTJ;

  // Bill rules: a follow-up bill from a header and the goods lines of a grid, opened for
  // completion; the print of the selected rows of an asset or stock grid.
  std::function<void(const PageOrderHeader& header, qint32 billKind, FlexGrid* grid, const QString& date)>
      BuildRelOrder;
  std::function<void(qint32 gridType, FlexGrid* grid, qint32 msgID, const QString& rptPath, qint32 printType)>
      PrintPreviewGrid;

  // The related-record picker, shown modally; the rows taken reach host.InsertRelOrderInfo.
  std::function<void(const QString& tableRel, const QString& dateField, qint32 gridType, dlgInputEx& host)>
      SelRelOrder;
  // A goods line of the catalogue by the value of a column ("BarCode" or "Code"), priced by
  // price kind for the customer; null when none is found.
  std::function<clsMtlPtr(const QString& value, qint32 priceKind, const QString& customer, const QString& column)>
      GetMtlFromDBByCode;
};

// The one set of entries of the program.
InputPageLinks& PageLinks();
