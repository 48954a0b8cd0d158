// Field rules that read the database or write a grid: the payment plan of a receipt and the
// commission rows.
#include <QComboBox>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "input/mdlInputRules.h"
#include "system/SysGlobals.h"

namespace inputrules {

namespace {

// The plan row chosen in SFKName: its ID is the item data of the selected entry.
RecordsetPtr ChosenPlanRow(ControlItems* ctrls) {
  ControlItem* plan = ItemOrRaise(ctrls, QStringLiteral("SFKName"));
  QComboBox* cmb = plan->cmbBox;
  if (!cmb || cmb->currentIndex() < 0)
    RaiseError(VbErr::BadIndex, QStringLiteral("no payment plan chosen"));
  // An entry without item data turns into ID 0, which then goes through the same lookup. The
  // number needs no quoting in the statement.
  const qint64 id = cmb->itemData(cmb->currentIndex()).toLongLong();
  if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no data file"));
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From HT_SFJH Where ID=") +
                                    QString::number(id));
  // One error covers two cases, told apart by the message: the ID when no row matches, the
  // database's own text when the query failed.
  if (!rs || rs->Eof())
    RaiseError(VbErr::AdoNoCurrentRecord, QStringLiteral("payment plan not found: ") +
                                           (rs ? QString::number(id) : gSys.DB->LastError()));
  return rs;
}

}  // namespace

void ApplyPaymentPlanRule(ControlItems* ctrls) {
  RecordsetPtr rs = ChosenPlanRow(ctrls);
  SetFieldText(ctrls, QStringLiteral("YSMoney"), NumText(vb::Val(rs->Value(QStringLiteral("YSMoney")))));
  // Read back from the panel, so the form must have the field even though the write above
  // tolerates its absence.
  const double planned = StrictNum(ItemOrRaise(ctrls, QStringLiteral("YSMoney"))->Text());
  // Passed on as text and not through Val, so a value that isn't a number raises on the next line,
  // with YSMoney already written.
  SetFieldText(ctrls, QStringLiteral("YiShouMoney"), vb::CStr(rs->Value(QStringLiteral("YiShouMoney"))));
  const double before = StrictNum(ItemOrRaise(ctrls, QStringLiteral("YiShouMoney"))->Text());
  const double now = FieldNum(ctrls, QStringLiteral("ssmoney"));
  // A plan of 1000 with 300 received before and 200 now leaves 500; receiving more than the rest
  // gives a negative amount.
  SetFieldTextOrRaise(ctrls, QStringLiteral("WSFMoney"), NumText(planned - before - now));
}

void GridCalcField(ControlItems* ctrls, FlexGrid* grid) {
  if (!ctrls || !grid) return;
  const int colField = grid->ColIndex(QStringLiteral("TCField"));
  const int colType = grid->ColIndex(QStringLiteral("TCType"));
  const int colMoney = grid->ColIndex(QStringLiteral("TCJE"));
  if (colField < 0 || colType < 0 || colMoney < 0) return;
  for (int n = 1; n <= 20; ++n) {
    const QString key = QStringLiteral("JSVal") + QString::number(n);
    ControlItem* item = ctrls->GetItem(key);
    if (!item) return;  // only an unbroken run JSVal1, JSVal2 ... is copied
    const double value = vb::Val(item->Value());
    int row = -1;
    // Finds the row by its key in TCField, so running this again rewrites the same row and adds no
    // second one.
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
      if (grid->TextMatrix(r, colField) == key) {
        row = r;
        break;
      }
    }
    // A value of 0 or less adds no row, but it is still written into a row that exists; rows
    // aren't removed here.
    if (value > 0 && row < 0) {
      grid->SetRows(grid->Rows() + 1);
      row = grid->Rows() - 1;
    }
    // Catches row still at -1: nothing found and nothing added.
    if (row < grid->FixedRows()) continue;
    grid->SetTextMatrix(row, colField, key);
    grid->SetTextMatrix(row, colType, item->Caption);
    grid->SetTextMatrix(row, colMoney, NumText(value));
  }
}

}  // namespace inputrules
