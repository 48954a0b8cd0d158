#pragma once
// What the report window's design files share: the rows of the two property grids, the cell
// roles of the template conventions, and the checks of typed numbers.
#include <QString>
#include <QtGlobal>

namespace frmpreviewdesign {

// The rows of the cell-property grid grdPropEx.
enum CellPropRow {
  kPdxRow = 1,
  kPdxCol,
  kPdxField,
  kPdxValue,
  kPdxAutoImg,
  kPdxCode,
  kPdxUserValue,
  kPdxUserString,
  kPdxSysVar
};

// The rows of the report-property grid grdProp.
enum ReportPropRow {
  kPdpRows = 1,
  kPdpCols,
  kPdpMainSub,
  kPdpFixedRows,
  kPdpRowsPerPage,
  kPdpMinRows,
  kPdpFooter,
  kPdpPreFooter,
  kPdpSubList,
  kPdpKind
};

// Cell roles kept in a cell's user value.
constexpr qint32 kRoleBarCode = 5;
constexpr qint32 kRoleQRCode = 6;
constexpr qint32 kRoleAutoImg = 1005;

// A whole number (blanks around it allowed) within [low, high]; false for anything else.
bool WholeNumber(const QString& text, qint64 low, qint64 high, qint64* out);
// The least records per page, as the designer takes it.
extern const QString kMinRowsMessage;
// A count of rows as the sheet keeps it (16 bits): the text's leading number ("12abc" 12,
// "abc" 0), refused below 0, above `high` or with a fraction.
bool RowCountAnswer(const QString& text, qint64* out, qint64 high = 32767);

}  // namespace frmpreviewdesign
