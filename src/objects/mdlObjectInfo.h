#pragma once
// The text summary of a record, the classes of column types, text to Boolean, and the
// quantity columns of an asset recomputed from its movement rows.
#include <QString>
#include <QStringList>

class QTextEdit;
class Recordset;

namespace mdlDoc {

// "caption: value" lines of the record's visible columns of the grid type (items 1 to 19 into
// the first box, from 20 on into the second; the last column and the key "groupname" left out).
// The values of the columns keyed in `masked` (any case) read as masks, one character each.
void FillDetailInfo(Recordset* rs, qint32 lMsgID, qint32 lngGridType, QTextEdit* txtDetail,
                    QTextEdit* txtDetailEx, const QStringList& masked = {});

// 1 number, 2 date, 3 Boolean, 0 anything else (ADO type codes).
int GetFieldTypeClass(int adoType);
bool IsNumFieldType(int adoType);
bool IsDateFieldType(int adoType);
// False for "" and for a text that is not a Boolean or a number; 0 false, other numbers true.
bool StrToBool(const QString& text);

// The quantities of the asset lObjID from its movements. lExceptID (above 0) leaves that
// movement row of the caller's list lngGridType out of the sums and then the movement totals
// (AmountIn, AmountOut, AmountInReal, AmountOutReal, AmountKC) are not written. The six values
// come back in the references.
void CalcEquipSBAmount(qint32 lObjID, qint32 lngGridType, qint32 lExceptID, double& AmountIn,
                       double& AmountOut, double& AmountKC, double& AmountBG, double& AmountCZ,
                       double& AmountHB);
// The same without the values.
void CalcEquipSBAmount(qint32 lObjID, qint32 lngGridType = 0, qint32 lExceptID = 0);

// A deleted asset movement (grid type 5106) recomputes its asset's quantities inside the
// delete's transaction (mdlGridEx::SetRowDeletedFn); the program does it once at start-up.
void InstallAssetMovementRecount();

}  // namespace mdlDoc
