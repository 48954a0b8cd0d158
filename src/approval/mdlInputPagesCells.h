#pragma once
// What the input dialog's page procedures share: the source their errors are logged under,
// the panel fields they cannot do without, page cells read and written by column key (a column
// the page lacks reads as empty and is not written), and numbers written as plain decimal text.
#include <QString>
#include <QtGlobal>
#include <cmath>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "fields/ControlItems.h"
#include "platform/ui/FlexGrid.h"

namespace inputpages {

// Errors of the page procedures are logged as the dialog's own.
inline const QString kInputPagesSource = QStringLiteral("dlgInputEx");

// A panel field the procedure cannot do without: its absence raises "object not set".
inline ControlItem* RequiredField(const ControlItems* ctrls, const QString& name) {
  ControlItem* item = ctrls ? ctrls->GetItem(name) : nullptr;
  if (!item) RaiseError(VbErr::ObjectNotSet, QStringLiteral("对象变量或 With 块变量未设置：") + name);
  return item;
}

// A cell's text by column key; "" when the grid has no such column.
inline QString PageCell(const FlexGrid* grid, int row, const QString& key) {
  const int col = grid->ColIndex(key);
  return col < 0 ? QString() : grid->TextMatrix(row, col);
}

// The leading number of a cell; 0 when the grid has no such column.
inline double PageCellNum(const FlexGrid* grid, int row, const QString& key) {
  return vb::Val(PageCell(grid, row, key));
}

// A cell holding a record ID, as a whole number (the fraction cut off).
inline qint32 PageCellID(const FlexGrid* grid, int row, const QString& key) {
  return static_cast<qint32>(PageCellNum(grid, row, key));
}

// A number as cells and statements show it: plain decimal notation, up to 15 significant
// digits, no trailing zeros (3, 2.5, -2, never 1E+20).
inline QString PlainNum(double v) {
  if (!std::isfinite(v) || v == 0) return QStringLiteral("0");
  // d.dddddddddddddde±x: the 15 significant digits and where the point goes.
  const QString sci = QString::number(std::fabs(v), 'e', 14);
  const int ePos = sci.indexOf(QLatin1Char('e'));
  QString digits = sci.left(1) + sci.mid(2, ePos - 2);
  const int point = sci.mid(ePos + 1).toInt() + 1;  // digits before the decimal point
  while (digits.size() > 1 && digits.endsWith(QLatin1Char('0'))) digits.chop(1);
  QString out;
  if (point <= 0)
    out = QStringLiteral("0.") + QString(-point, QLatin1Char('0')) + digits;
  else if (point >= digits.size())
    out = digits + QString(point - digits.size(), QLatin1Char('0'));
  else
    out = digits.left(point) + QLatin1Char('.') + digits.mid(point);
  return v < 0 ? QLatin1Char('-') + out : out;
}

// Writes a cell by column key; nothing when the grid has no such column.
inline void SetPageCell(FlexGrid* grid, int row, const QString& key, const QString& text) {
  const int col = grid->ColIndex(key);
  if (col >= 0) grid->SetTextMatrix(row, col, text);
}

inline void SetPageCellNum(FlexGrid* grid, int row, const QString& key, double v) {
  SetPageCell(grid, row, key, PlainNum(v));
}

}  // namespace inputpages
