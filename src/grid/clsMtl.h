#pragma once
// One goods line of a bill's line grid, kept as the row data of its grid row (a shared pointer
// in the row's QVariant, so that copies of the row data name the same line). Only what the
// grid engine reads and writes of a line is here: its ID, its order number, the size group of
// its goods and the texts of its cells by column key.
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <memory>

class FlexGrid;

class clsMtl {
 public:
  qint32 ID = 0;
  qint32 OrderNo = 0;
  qint32 SizeGroupID = 0;

  // The field of the line named by a column key (without regard to case); "" when unset.
  QString Field(const QString& key) const;
  bool HasField(const QString& key) const;
  // Sets the field; "ID", "OrderNo" and "SizeGroupID" also set the members of the same name
  // (to the text's leading whole number).
  void SetField(const QString& key, const QString& text);
  // The goods code: a page shows it in its "CLCode" column, a catalogue line holds it as
  // "Code"; the page's cell wins, so that a code typed into the row is the line's code.
  QString Code() const;
  // An independent copy: changing it leaves this line as it is.
  std::shared_ptr<clsMtl> Clone() const;

 private:
  QHash<QString, QString> fields_;  // keyed by the lower-case column key
};

using clsMtlPtr = std::shared_ptr<clsMtl>;
Q_DECLARE_METATYPE(clsMtlPtr)

namespace mdlMtl {

// A new goods line with its initial values, as row data.
QVariant NewMtlRowData();
// The goods line a row data value holds; null when it holds none.
clsMtlPtr MtlOfRowData(const QVariant& rowData);
// Copies the row's cells into the line's fields, column by column by column key (columns
// without a key are skipped).
void UpdateGridRowToMtl(FlexGrid* grid, qint32 row, clsMtl* mtl);
// Writes the line into the row: the row number into column 0, each field into the column of
// its key, the goods code into "CLCode" (columns the line has no field for keep their text).
// With bSetRowData the row keeps the line as its data.
void UpdateMtlToGrid(FlexGrid* grid, const clsMtlPtr& mtl, qint32 row, bool bSetRowData);

}  // namespace mdlMtl
