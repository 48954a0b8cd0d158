#include "grid/mdlGridBatch.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QStringList>

#include "dialogs/dlgInput.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "grid/clsMtl.h"
#include "grid/mdlGridPop.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"

namespace gridbatch_detail {

const QString kBatchSource = QStringLiteral("mdlGridEx");

// Fills the field list with "key|caption" for every column right of the fixed ones (hidden
// columns too) and shows the dialog. True after OK.
bool AskFieldAndValue(dlgInput* dlg, FlexGrid* grid, const QString& gridType,
                      const QString& table) {
  dlg->Init(3, gridType, table);
  dlg->cmbField->clear();
  const int captionRow = grid->FixedRows() - 1;
  for (int c = grid->FixedCols(); c < grid->Cols(); ++c)
    dlg->cmbField->addItem(grid->ColKey(c) + QLatin1Char('|') +
                           (captionRow >= 0 ? grid->TextMatrix(captionRow, c) : QString()));
  dlg->RegLoadCmbField();
  ShowModal(dlg);
  return dlg->mRet == 1;
}

// The chosen field's key: the entry's text up to the first "|".
QString ChosenField(dlgInput* dlg) {
  const QString entry = dlg->cmbField->currentText();
  const qsizetype bar = entry.indexOf(QLatin1Char('|'));
  if (bar < 0) RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"), kBatchSource);
  return entry.left(bar);
}

bool IsListValuedKey(const QString& field) {
  static const QStringList kKeys = {QStringLiteral("htsftype"),     QStringLiteral("groupid"),
                                    QStringLiteral("objid"),        QStringLiteral("mtltype"),
                                    QStringLiteral("colorgroupid"), QStringLiteral("sizegroupid"),
                                    QStringLiteral("permid"),       QStringLiteral("zjtype")};
  return kKeys.contains(field.toLower());
}

// For a list-valued key, the item data of the entry the shown text belongs to (the first entry
// included: it is a real group like the others); otherwise the shown text itself.
QString StoredValue(dlgInput* dlg, const QString& field, const QString& display) {
  if (!IsListValuedKey(field)) return display;
  const int index = dlg->cmbEdit->currentIndex();
  if (index < 0 || dlg->cmbEdit->itemText(index) != display) return display;
  const QVariant data = dlg->cmbEdit->itemData(index);
  if (!data.isValid() || data.isNull() || data.toString().isEmpty()) return display;
  return data.toString();
}

// A yes/no text: "True"/"False" (any case) or a number, non-zero meaning yes.
bool ReadYesNo(const QString& text, bool* ok) {
  const QString t = text.trimmed();
  *ok = true;
  if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
  if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
  if (vb::IsNumeric(t)) return vb::Val(t) != 0;
  *ok = false;
  return false;
}

// The value part of the SET clause for the field's class; empty with *refusal set when the
// value does not fit the field.
QString SqlValueFor(qint32 fieldClass, const QString& stored, const QString& display,
                    QString* refusal) {
  switch (fieldClass) {
    case 1: {
      // The leading number counts, as VB's Val reads it ("12.50元" is 12.5, empty is 0); a
      // text with no number at its start (a name typed into a coded column) would store 0
      // over the record's value, so it is refused.
      static const QRegularExpression leadingNumber(QStringLiteral(R"(^\s*[-+]?\s*(\d|\.\d))"));
      const QString t = stored.trimmed();
      if (!t.isEmpty() && !leadingNumber.match(t).hasMatch()) {
        *refusal = QStringLiteral("[") + display + QStringLiteral("]不是有效的数字，请输入数字！");
        return {};
      }
      return vb::CStr(QVariant(vb::Val(t)));
    }
    case 2: {
      // An empty text clears the date; any other text must be a date.
      if (display.trimmed().isEmpty()) return QStringLiteral("null");
      bool ok = false;
      const QDateTime d = vb::CDate(display.trimmed(), &ok);
      if (!ok || !vb::IsDate(display.trimmed())) {
        *refusal = QStringLiteral("[") + display + QStringLiteral("]不是有效的日期，请输入日期！");
        return {};
      }
      return SqlStr(vb::FormatDateTimeYMDHMS(d));
    }
    case 3: {
      bool ok = false;
      const bool yes = ReadYesNo(stored, &ok);
      if (!ok) {
        *refusal = QStringLiteral("[") + display +
                   QStringLiteral("]不是有效的是否值，请输入 True 或 False！");
        return {};
      }
      return yes ? QStringLiteral("-1") : QStringLiteral("0");
    }
    default:
      return SqlStr(display);
  }
}

// The record ID of a row: the whole number in its "ID" cell; false when there is none.
bool RowRecordId(FlexGrid* grid, int row, int colId, qint64* id) {
  if (colId < 0) return false;
  const QString text = grid->TextMatrix(row, colId).trimmed();
  if (!vb::IsNumeric(text)) return false;
  const double v = vb::Val(text);
  if (v != static_cast<double>(static_cast<qint64>(v))) return false;
  *id = static_cast<qint64>(v);
  return true;
}

}  // namespace gridbatch_detail

namespace mdlGridEx {

void GridBatchEdit(FlexGrid* grid, const QString& strTable, const QString& strGroupTable, DataLink* db) {
  if (!grid) return;
  if (!db) db = gSys.DB.get();
  namespace d = gridbatch_detail;
  dlgInput* dlg = dlgInput::Default();
  ErrorTrap(d::kBatchSource, QStringLiteral("GridBatchEdit"), [&] {
    if (!d::AskFieldAndValue(dlg, grid, grid->Tag(), strGroupTable)) return;
    const QString field = d::ChosenField(dlg);
    const QString display = dlg->cmbEdit->currentText();
    const QString stored = d::StoredValue(dlg, field, display);
    // One value for the record key of several rows would make them one record.
    if (field.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) {
      MsgBox(QStringLiteral("[ID]是记录的编号，不能批量修改！"), vbExclamation);
      return;
    }
    if (!IsPlainSqlName(strTable) || !IsPlainSqlName(field))
      RaiseError(
          VbErr::InvalidProcedureCall,
          QStringLiteral("not a plain table or field name: ") + strTable + QLatin1Char('.') + field,
          d::kBatchSource);
    if (!db) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no data file is connected"), d::kBatchSource);
    const QString typesSql = QStringLiteral("Select * From ") + strTable + QStringLiteral(" Where 1=-1");
    RecordsetPtr rs = db->OpenRs(typesSql);
    if (!rs) {
      // Without the field types no value can be written safely: nothing is changed.
      const QString why = db->LastError();
      LogTrappedError(d::kBatchSource, QStringLiteral("GridBatchEdit"), typesSql, AdoError::Failed, why);
      MsgBox(QStringLiteral("无法读取表[") + strTable + QStringLiteral("]的字段类型，没有修改任何数据！") +
                 QStringLiteral("\r\n") + why,
             vbExclamation);
      return;
    }
    Field* f = rs->Fields(field);
    if (!f) RaiseError(VbErr::ItemNotFound, QStringLiteral("Item not found: ") + field, d::kBatchSource);
    QString refusal;
    const QString value = d::SqlValueFor(adotypes::GetFieldTypeClass(f->Type()), stored, display, &refusal);
    rs->Close();
    if (!refusal.isEmpty()) {
      MsgBox(refusal, vbExclamation);
      return;
    }
    const int col = grid->ColIndex(field);
    if (col < 0) RaiseError(VbErr::ItemNotFound, QStringLiteral("Item not found: ") + field, d::kBatchSource);
    const int colId = grid->ColIndex(QStringLiteral("ID"));
    QList<int> rows;
    for (int i = 0; i < grid->SelectedRows(); ++i) rows << grid->SelectedRow(i);
    int failed = 0;
    for (int row : rows) {
      if (row < grid->FixedRows()) continue;
      qint64 id = 0;
      if (!d::RowRecordId(grid, row, colId, &id)) continue;  // no record behind the row
      const QString sql = QStringLiteral("Update ") + strTable + QStringLiteral(" Set ") + field +
                          QStringLiteral(" = ") + value + QStringLiteral(" Where ID=") +
                          QString::number(id);
      const QString old = grid->TextMatrix(row, col);
      grid->SetTextMatrix(row, col, display);
      if (!db->Execute(sql)) {
        // The grid must not show as saved what the table did not take.
        grid->SetTextMatrix(row, col, old);
        LogTrappedError(d::kBatchSource, QStringLiteral("GridBatchEdit"), sql, AdoError::Failed,
                        db->LastError());
        ++failed;
      }
    }
    if (failed > 0)
      MsgBox(QStringLiteral("有 %1 行未能保存，表格中已恢复原来的值。").arg(failed), vbExclamation);
  });
  ResumeNext([&] { dlg->Unload(); });
}

void GridBatchEditMtl(FlexGrid* grid, qint32 lGridType) {
  if (!grid) return;
  namespace d = gridbatch_detail;
  dlgInput* dlg = dlgInput::Default();
  ErrorTrap(d::kBatchSource, QStringLiteral("GridBatchEditMtl"), [&] {
    if (!d::AskFieldAndValue(dlg, grid, QString::number(lGridType), QString())) return;
    const QString field = d::ChosenField(dlg);
    const QString value = dlg->cmbEdit->currentText();
    const int col = grid->ColIndex(field);
    if (col < 0) RaiseError(VbErr::ItemNotFound, QStringLiteral("Item not found: ") + field, d::kBatchSource);
    QList<int> rows;
    for (int i = 0; i < grid->SelectedRows(); ++i) rows << grid->SelectedRow(i);
    for (int row : rows) {
      if (row < grid->FixedRows()) continue;
      grid->SetTextMatrix(row, col, value);
      if (clsMtlPtr mtl = mdlMtl::MtlOfRowData(grid->RowData(row)))
        mdlMtl::UpdateGridRowToFields(grid, row, mtl.get());
    }
  });
  ResumeNext([&] { dlg->Unload(); });
}

}  // namespace mdlGridEx
