/*
 * Gives the click rules two ways to meet a gap in the panel or the data: raise a VB error number,
 * or do nothing. Errors 381 and 3265, raised by SelectedData and Col, end only the Step around
 * them, while an absent required field, combo box or database, or a failed query, passes through
 * Step and ends the whole rule. SetIfPresent, EnableIfPresent, LabelCaption and Host accept a null
 * panel and raise nothing for it.
 */
#include "fields/mdlFieldClickUtil.h"

#include <QComboBox>
#include <QLabel>

#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"

namespace fieldclick {

qint32 SelectedData(const ControlItem* item) {
  const QComboBox* cmb = item ? item->cmbBox.data() : nullptr;
  if (!cmb || cmb->currentIndex() < 0 || cmb->currentIndex() >= cmb->count())
    RaiseError(VbErr::BadIndex, QStringLiteral("无效的属性数组索引"));
  return qint32(vb::Val(cmb->itemData(cmb->currentIndex())));
}

ControlItem* Required(ControlItems* ctrls, const QString& field) {
  ControlItem* item = ctrls ? ctrls->GetItem(field) : nullptr;
  if (!item) RaiseError(VbErr::ObjectNotSet, QStringLiteral("对象变量未设置: ") + field);
  return item;
}

QComboBox* ComboOf(ControlItem* item) {
  if (!item || !item->cmbBox)
    RaiseError(VbErr::ObjectNotSet, QStringLiteral("对象变量未设置: ") + (item ? item->FieldName : QString()));
  return item->cmbBox;
}

RecordsetPtr Query(DataLink* db, const QString& sql) {
  if (!db) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"));
  RecordsetPtr rs = db->OpenRs(sql, 2, 3, 3, 300);
  // Only a null recordset raises; a result without rows is returned as it is, so the caller has to
  // check for a row.
  if (!rs) RaiseError(VbErr::AdoFailed, db->LastError());
  return rs;
}


QString Col(Recordset* rs, const QString& column) {
  if (!rs || !rs->HasField(column)) RaiseError(VbErr::ItemNotFound, QStringLiteral("找不到项目: ") + column);
  return vb::CStr(rs->Value(column));
}

// Col still raises first for a missing column, so "0" stands for an empty or non-numeric value,
// not for an absent column.
QString NumCol(Recordset* rs, const QString& column) { return vb::CStr(vb::Val(Col(rs, column))); }

void SetIfPresent(ControlItems* ctrls, const QString& field, const QString& text) {
  if (ControlItem* item = ctrls ? ctrls->GetItem(field) : nullptr) item->SetText(text);
}

void EnableIfPresent(ControlItems* ctrls, const QString& field, bool enabled) {
  if (ControlItem* item = ctrls ? ctrls->GetItem(field) : nullptr) item->SetEnabled(enabled);
}

QString LabelCaption(ControlItems* ctrls, const QString& field) {
  ControlItem* label = ctrls ? ctrls->GetLableItem(field) : nullptr;
  // The cast gives null for a control that is not a QLabel, so that case returns "" as well.
  if (const auto* l = label ? qobject_cast<const QLabel*>(label->mCtrl.data()) : nullptr) return l->text();
  return {};
}

QWidget* Host(ControlItems* ctrls) { return ctrls ? ctrls->mForm.data() : nullptr; }

}  // namespace fieldclick
