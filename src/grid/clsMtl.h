#pragma once
// One goods line: a goods item with its master data, the quantity in the base unit and in up to
// two auxiliary units, the price chain (list price x discount ratio = deal price, plus tax and
// the extra amount YSFY = unit price with tax), the sums derived from them, stock and batch
// data, the source-bill reference and custom fields.
//
// A line is shared by reference: a goods-line grid keeps a shared pointer to it as a row's
// data, and whoever takes the line from the row changes the same object. Prices and sums are
// computed when read, so a line always agrees with its inputs.
//
// Besides its members a line keeps the texts of cells by column key (Field/SetField): the
// record input dialog's pages hold columns that are no goods members, and a line loaded from a
// row keeps every column's text there too.
//
// Arithmetic that cannot be done (a tax rate of -100, an auxiliary factor whose whole value is
// 0, a quantity or factor outside the 32-bit range) is refused with a message; the line keeps
// what it held.
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <memory>

class Field;
class FlexGrid;
class Recordset;

class clsMtl {
 public:
  clsMtl();

  QString ParentCode;
  qint32 ParentID = 0;
  qint32 ObjID = 0;
  QString BillCode;
  qint32 PreID = 0;
  qint32 ID = 0;
  qint32 MtlType = 0;
  qint32 RowLevel = 0;
  qint32 OrderNo = 0;
  QString Code;
  QString BarCode;
  QString Color;
  qint32 ColorID = 0;
  QString SizeEx;
  QString PinPai;
  QString SNPre;
  QString SNLen;
  QString FCode;
  QString PosCode;
  QString sName;
  QString name;
  qint32 GroupID = 0;
  QString GroupName;
  QString XHType;
  QString MoneyType;
  QString CodeEx;
  QString Unit;
  double AmountOut = 0;
  double AmountExec = 0;
  double QMAmount = 0;
  double PDAmount = 0;
  double UpAmount = 0;
  double DownAmount = 0;
  double CurCkSumAmount = 0;
  double CurCkPHSumAmount = 0;
  double BuyPrice = 0;
  double CostPrice = 0;
  double SalePrice = 0;
  QString EmpMan;
  double JF = 0;
  QString DefaultCK;
  QString Remark;
  QString Memos;
  qint32 AgioFlag = 0;
  QString Provide;
  QString ProductArea;
  qint32 UseDate = 0;
  double Cess = 0;
  double mOriginPrice = 0;
  double mCJPrice = 0;
  double mAgio = 0;
  double Price1 = 0;
  double Price2 = 0;
  double PriceNew = 0;
  QString RelBillCode;
  qint32 RelOrderType = 0;
  QString RelBillDate;
  qint32 CustomerID = 0;
  double UnAmountExec = 0;
  qint32 KCFlag = 0;
  qint32 IOType = 0;
  qint32 IsRoom = 0;
  qint32 RateType = 0;
  bool IsSaved = false;
  qint32 TDFlag = 0;
  qint32 CheckFlag = 0;
  QString AuthDate;
  QString AuthMan;
  QString BillMan;
  QString BillDate;
  QString CKName;
  double YSFY = 0;
  double CusVal1 = 0;
  double CusVal2 = 0;
  double CusVal3 = 0;
  QString CusText1;
  QString CusText2;
  QString CusText3;
  QString CusText4;
  QString CusText5;
  QString XFDate;
  QString XQDate;
  QString SJJHDate;
  double JS = 0;
  qint32 PrintFlag = 0;
  qint32 EditFlag = 0;
  QString mstrFZUnit;
  double mdUBAmount = 0;
  double mdUAmount1 = 0;
  double mdUXS1 = 0;
  double mdUAmount2 = 0;
  double mdUXS2 = 0;
  bool IsNeedCalcUnit = false;
  QString CKAmountInfo;
  QString CKPHAmountInfo;
  qint32 StopJS = 0;
  qint32 HourJF = 0;
  qint32 SizeGroupID = 0;
  qint32 ColorGroupID = 0;
  std::shared_ptr<void> mColGCL;
  std::shared_ptr<void> mColGCLSum;
  QString PiHao;
  QString ExpDate;
  QString PiHaoList;
  std::shared_ptr<void> mColPiHao;

  // ---- quantities and auxiliary units ----
  double Amount() const { return mAmount; }
  void SetAmount(double v) { mAmount = v; }
  double KCAmount() const { return mAmount - AmountOut; }
  QString FZUnit() const { return mstrFZUnit; }
  // An empty text keeps the old definition and factors.
  void SetFZUnit(const QString& v);
  // Factor 1 and 2 from the numbers after the first and second "=" of FZUnit.
  void CalcUnitXS(const QVariant& unused = {});
  double UBAmount() const { return mdUBAmount; }
  void SetUBAmount(double v) { mdUBAmount = v; }
  double UAmount1() const { return mdUAmount1; }
  void SetUAmount1(double v) { mdUAmount1 = v; }
  double UAmount2() const { return mdUAmount2; }
  // Stores v and joins the auxiliary entry into Amount.
  void SetUAmount2(double v);
  double UPrice1() const;
  void SetUPrice1(double v);
  void SetUPrice2(double v);
  void CalcSumAmount();
  // Splits Amount into the auxiliary entry; false (after a message, nothing changed) when a
  // factor's whole value is 0 or a value is outside the 32-bit range.
  bool CalcFJAmount();
  double PerJS();

  // Stock-limit warning for the warehouse; sets KCFlag (1 above, -1 below, 0 within).
  QString GetWarnMsg(const QString& sCkName);

  // ---- price chain ----
  double CJPrice() const { return mCJPrice; }
  void SetCJPrice(double v);
  double OriginPrice() const { return mOriginPrice; }
  void SetOriginPrice(double v);
  double Agio() const { return mAgio; }
  void SetAgio(double v);
  // The unit price with tax, recomputed (and kept) on every read.
  double Price();
  // False (after a message, nothing changed) for a tax rate of -100.
  bool SetPrice(double v);
  bool UpdatePrice(double dVal);

  // ---- sums ----
  double SumHK() const { return mCJPrice * mAmount; }
  double SumPrice() const { return mCJPrice * mAmount; }
  double SumP();
  // The entered sum is the line amount with the YSFY share inside it, so the unit price is
  // derived from it through UpdatePrice, which takes the share off once.
  bool UpdateSumP(double dSum);
  double SumPEx() { return SumP() + CusVal1 + CusVal2 + CusVal3; }
  double SumJF() const { return mAmount * JF; }
  double SumYH() { return (mOriginPrice - Price()) * mAmount; }
  double SumDiffPrice() { return (PriceNew - Price()) * mAmount; }
  double SumCess() const { return mAmount * mCJPrice * Cess / 100; }
  double SumLR() { return (Price() - CostPrice) * mAmount; }
  double SumLRRate() { return CostPrice == 0 ? 0 : (Price() - CostPrice) * 100 / CostPrice; }
  double SumCost() const { return mAmount * CostPrice; }

  QString GetCellText() const;

  // ---- copies and rows ----
  // A new line with the master data, quantities and prices of this one, its references and
  // dates; no batch list and no object members.
  std::shared_ptr<clsMtl> Clone() const;
  // Loads the line from (bLoad) or stores it into the current row of rs, column by column by
  // name without regard to case. Columns that fail are written to the error log naming the
  // column and left as they were; the answer is then false and SerialErrors() names them.
  // Storing refuses a text longer than its column and a non-date text for a date column.
  bool Serial(bool bLoad, Recordset* rs);
  const QStringList& SerialErrors() const { return mSerialErrors; }
  // The value Serial stores into a column of that name (without case); false when the line
  // stores nothing there. For writers that insert many lines through one prepared statement.
  bool StoreValue(const QString& column, QVariant* value);
  // StoreValue's way to the value of one column, found once for many lines: null when the line
  // stores nothing there.
  using Store = QVariant (*)(clsMtl&);
  static Store StoreOf(const QString& column);

  // ---- cell texts by column key (pages of the record input dialog) ----
  QString Field(const QString& key) const;
  bool HasField(const QString& key) const;
  // Sets the field; "ID", "OrderNo" and "SizeGroupID" also set the members of the same name
  // (to the text's leading whole number).
  void SetField(const QString& key, const QString& text);
  // The goods code the cells show: a page's "CLCode" cell wins over a catalogue's "Code".
  QString FieldCode() const;

 private:
  double mAmount = 0;
  double mPrice = 0;
  QHash<QString, QString> fields_;  // keyed by the lower-case column key
  QStringList mSerialErrors;
};

using clsMtlPtr = std::shared_ptr<clsMtl>;
Q_DECLARE_METATYPE(clsMtlPtr)

// A colour-and-size quantity of a goods line.
struct clsMtlSL {
  QString BillCode;
  QString CLCode;
  qint32 ObjID = 0;
  qint32 SizeID = 0;
  qint32 ColorID = 0;
  double SL = 0;
  QString key() const { return QString::number(ColorID) + QLatin1Char('_') + QString::number(SizeID); }
};

namespace mdlMtl {

// A failure of the goods procedures, for the error log (through the error sink).
void LogMtlError(const QString& source, const QString& procedure, const QString& context,
                 const QString& description);
// Why the value cannot be stored into the field (a text longer than a text column, a text that
// is no date for a date column), or the empty text when it can.
QString ColumnRefusal(Field* f, const QVariant& v);
// The same for a column of the given type and defined size.
QString ColumnRefusal(int type, long definedSize, const QVariant& v);
// A new goods line with its initial values, as row data.
QVariant NewMtlRowData();
// The goods line a row data value holds; null when it holds none.
clsMtlPtr MtlOfRowData(const QVariant& rowData);
// The lines themselves, in their order, for the stock and posting calls that take them so.
QList<clsMtl*> RawMtls(const QList<clsMtlPtr>& lines);
// Copies the row's cells into the line's fields, column by column by column key (columns
// without a key are skipped).
void UpdateGridRowToFields(FlexGrid* grid, qint32 row, clsMtl* mtl);
// Writes the line's fields into the row: the row number into column 0, each field into the
// column of its key, the goods code into "CLCode" (columns the line has no field for keep their
// text). With bSetRowData the row keeps the line as its data.
void UpdateFieldsToGrid(FlexGrid* grid, const clsMtlPtr& mtl, qint32 row, bool bSetRowData);

}  // namespace mdlMtl
