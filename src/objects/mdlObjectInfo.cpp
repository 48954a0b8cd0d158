/*
 * Writes a record out as caption-and-value text for two boxes, and recomputes an asset's quantity
 * columns in EquipMent from its movement rows. The recount sums the movements by kind, writes the
 * sums back through gSys.DB and then lets the database derive Amount and SumP from the stored
 * columns, so those two updates must come last. A hook registered for grid type 5106 starts the
 * same recount when a row of that grid is deleted.
 */
#include "objects/mdlObjectInfo.h"

#include <QTextEdit>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/mdlFieldSecret.h"
#include "fields/mdlFieldXfer.h"
#include "grid/GridDispCache.h"
#include "grid/clsGridDisp.h"
#include "grid/mdlGridRows.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/DataLink.h"
#include "platform/db/DbRaise.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysGlobals.h"

namespace mdlDoc {

namespace {

const QString kInfoSource = QStringLiteral("mdlDoc");

// A number as statements take it: decimal point, no exponent, no trailing zeros.
QString InfoNumText(double v) {
  // Ten decimals come out first and the tail is cut: 12.5 gives 12.5000000000 and then 12.5. The
  // loop stops once the point is gone, so 100 keeps its own zeros.
  QString s = QString::number(v, 'f', 10);
  while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
    s.chop(1);
  // A tiny negative rounds to -0.0000000000, which the loop trims to -0.
  return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

// The first column of the first row as its leading number; 0 for no row or NULL. A failed
// read raises an error no step passes over: its 0 would be written as the asset's quantity.
double InfoSum(DataLink& db, const QString& sql) {
  RecordsetPtr rs = OpenRsOrRaise(db, sql);
  if (rs->Eof()) return 0;
  return vb::Val(vb::CStr(rs->Value(0)));
}

}  // namespace

void FillDetailInfo(Recordset* rs, qint32 lMsgID, qint32 lngGridType, QTextEdit* txtDetail,
                    QTextEdit* txtDetailEx, const QStringList& masked) {
  Q_UNUSED(lMsgID);
  ErrorTrap(kInfoSource, QStringLiteral("FillDetailInfo"), [&] {
    clsGridDispPtr disp = GridDispCache.Item(GridDispKey(lngGridType));
    if (!disp) RaiseError(VbErr::ItemNotFound, QStringLiteral("No grid definition: ") + QString::number(lngGridType));
    // With no current record the boxes keep the text they had; they are not cleared.
    if (!rs || rs->RecordCount() == 0 || rs->Eof()) return;
    QString first, second;
    // i is the item's position, and skipped columns use theirs up: hidden columns among items 1 to
    // 19 make the first box shorter and pull no later ones in.
    for (int i = 1; i <= disp->Count() - 1; ++i) {
      clsGridColPtr col = disp->Item(i);
      if (!col || col->Hidden || col->key == QLatin1String("groupname")) continue;
      // A column that is not a field of the record shows an empty value.
      QString value = rs->HasField(col->key) ? vb::CStr(rs->Value(col->key)) : QString();
      if (masked.contains(col->key, Qt::CaseInsensitive)) value = mdlFieldSecret::MaskedText(value);
      (i < 20 ? first : second) += col->Caption + QStringLiteral(": ") + value + QStringLiteral("\r\n");
    }
    if (txtDetail) txtDetail->setPlainText(first);
    if (txtDetailEx) txtDetailEx->setPlainText(second);
  });
}

int GetFieldTypeClass(int adoType) { return adotypes::GetFieldTypeClass(adoType); }
bool IsNumFieldType(int adoType) { return adotypes::IsNumFieldType(adoType); }
bool IsDateFieldType(int adoType) { return adotypes::IsDateFieldType(adoType); }
bool StrToBool(const QString& text) { return fieldxfer::StrToBool(text); }

void CalcEquipSBAmount(qint32 lObjID, qint32 lngGridType, qint32 lExceptID, double& AmountIn,
                       double& AmountOut, double& AmountKC, double& AmountBG, double& AmountCZ,
                       double& AmountHB) {
  DataLink* db = gSys.DB.get();
  if (!db) return;
  const QString obj = QString::number(lObjID);
  const QString except = QStringLiteral(" And ID<>") + QString::number(lExceptID);
  const QString where = QStringLiteral(" Where ID=") + obj;
  auto exec = [&](const QString& sql) { db->Execute(sql, 600); };
  // Errors 381 and 3265 pass over one step; anything else ends the run.
  auto step = [&](auto&& body) { ResumeNext(SkipErrors{VbErr::BadIndex, VbErr::ItemNotFound}, body); };
  ErrorTrap(kInfoSource, QStringLiteral("CalcEquipSBAmount"), [&] {
    const bool stockList = lngGridType == 5102 || lngGridType == 5103 || lngGridType == 5302 || lngGridType == 5303;
    QString base = QStringLiteral("Select Sum(AmountEx) From v_Equip_ZCIO Where ObjID=") + obj + QLatin1Char(' ');
    if (stockList && lExceptID > 0) base += except;
    double in = 0, out = 0, direct = 0, codedIn = 0, codedOut = 0;
    step([&] { in = InfoSum(*db, base + QStringLiteral(" And ZCIOType='入库'")); });
    step([&] { out = InfoSum(*db, base + QStringLiteral(" And  ZCIOType='出库'")); });
    step([&] { direct = InfoSum(*db, base + QStringLiteral(" And ZCIOType='直接领用'")); });
    QString coded = QStringLiteral("Select Sum(AmountEx) From v_Equip_ZCIO Where ObjID=") + obj +
                    QStringLiteral(" And CWCode<>'' ");
    if (lExceptID > 0) coded += except;
    step([&] { codedIn = InfoSum(*db, coded + QStringLiteral(" And ZCIOType='入库'")); });
    step([&] { codedOut = InfoSum(*db, coded + QStringLiteral(" And  ZCIOType='出库'")); });
    // Direct issues (直接领用) count as both received and issued: in 10, out 4 and direct 2 give
    // AmountIn 12 and AmountOut 6.
    AmountIn = direct + in;
    AmountOut = direct + out;
    AmountKC = codedIn - AmountOut;
    // A sum with a row left out is not the asset's total, so it goes back to the caller and is not
    // stored.
    if (lExceptID == 0) {
      exec(QStringLiteral("Update EquipMent Set AmountIn=") + InfoNumText(AmountIn) + QStringLiteral(" ,AmountOut=") +
           InfoNumText(AmountOut) + where);
      exec(QStringLiteral("Update EquipMent Set AmountInReal=") + InfoNumText(codedIn) +
           QStringLiteral(" ,AmountOutReal=") + InfoNumText(codedOut) + where);
      exec(QStringLiteral("Update EquipMent Set AmountKC= ") + InfoNumText(AmountKC) + where);
    }
    // Each source is paired with the one grid type whose lExceptID applies to it, as the same ID
    // may be an unrelated row elsewhere. Grid type 5106 with ID 9 drops that row from the Equip_FS
    // sum and leaves the other two whole.
    struct Source {
      const char* from;
      qint32 gridType;
      const char* column;
      double* value;
    } sources[] = {{"v_Equip_ZCBG", 5107, "AmountBG", &AmountBG},
                   {"v_Equip_ZCCZ", 5105, "AmountCZ", &AmountCZ},
                   {"Equip_FS", 5106, "AmountHB", &AmountHB}};
    for (const Source& s : sources) {
      QString sql = QStringLiteral("Select Sum(AmountEx) From ") + QString::fromLatin1(s.from) +
                    QStringLiteral(" Where ObjID=") + obj + QLatin1Char(' ');
      if (lngGridType == s.gridType && lExceptID > 0) sql += except;
      step([&] { *s.value = InfoSum(*db, sql); });
      exec(QStringLiteral("Update EquipMent Set ") + QString::fromLatin1(s.column) + QStringLiteral("= ") +
           InfoNumText(*s.value) + where);
    }
    // AmountDJ is taken as stored: 10 less HB 1, CZ 2 and BG 3 leaves 4, and at a Price of 50 SumP
    // becomes 200. SumP has its own later statement because standard SQL computes an UPDATE from
    // the values before it.
    exec(QStringLiteral("Update EquipMent Set Amount=AmountDJ-AmountHB-AmountCZ-AmountBG") + where);
    exec(QStringLiteral("Update EquipMent Set SumP=Amount*Price") + where);
  });
}

void CalcEquipSBAmount(qint32 lObjID, qint32 lngGridType, qint32 lExceptID) {
  // A step passed over leaves its reference as it was, so the values start at 0.
  double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
  CalcEquipSBAmount(lObjID, lngGridType, lExceptID, a, b, c, d, e, f);
}

void InstallAssetMovementRecount() {
  // The asset comes from the deleted row's ObjID cell, so that row must still be in the grid when
  // the hook runs. The default arguments leave no movement out, so the movement totals are stored
  // too.
  mdlGridEx::SetRowDeletedFn(5106, [](FlexGrid* grid, int row) {
    const int colObj = grid->ColIndex(QStringLiteral("ObjID"));
    if (colObj >= 0) CalcEquipSBAmount(vb::CLng(vb::Val(grid->TextMatrix(row, colObj))));
  });
}

}  // namespace mdlDoc
