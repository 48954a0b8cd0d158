#pragma once
// Small pieces the shared click rules are written with: the steps that may skip a missing
// list index or column, required and optional targets, rows read by a query.
#include <QString>
#include <QVariant>
#include <memory>

#include "common/ErrorTrap.h"
#include "platform/db/Recordset.h"

class ControlItem;
class ControlItems;
class DataLink;
class QComboBox;
class QWidget;

namespace fieldclick {

inline const QString kSource = QStringLiteral("mdlControl");

// One step of a rule: a missing list index (381) or column (3265) ends the step only; any
// other error goes on to the handler's trap.
template <class F>
bool Step(F&& body) {
  return ResumeNext(SkipErrors{VbErr::BadIndex, VbErr::ItemNotFound}, std::forward<F>(body));
}

// The item data of the entry chosen in the field's combo box; raises 381 when none is chosen
// (or the field has no combo box).
qint32 SelectedData(const ControlItem* item);
// The panel's field; raises "object not set" when the layout lacks it.
ControlItem* Required(ControlItems* ctrls, const QString& field);
// The field's combo box; raises "object not set" when it has none.
QComboBox* ComboOf(ControlItem* item);

// The rows of a query; raises with the engine's message when the query fails (or there is no
// database).
RecordsetPtr Query(DataLink* db, const QString& sql);
using ::HasRow;
// The column of the current row as text (Null gives ""); raises 3265 when the row lacks it.
QString Col(Recordset* rs, const QString& column);
// The number a column's text starts with, written back as text ("0" when there is none).
QString NumCol(Recordset* rs, const QString& column);

// Writes the field's text when the panel has the field.
void SetIfPresent(ControlItems* ctrls, const QString& field, const QString& text);
// Enables or disables the field when the panel has it.
void EnableIfPresent(ControlItems* ctrls, const QString& field, bool enabled);

// The text shown by the label of a field; "" when the field has no label.
QString LabelCaption(ControlItems* ctrls, const QString& field);
// The host window of the panel (the window that made its controls).
QWidget* Host(ControlItems* ctrls);

// The lookup-button rules of the click handler, by lookup key (mdlFieldClickButton.cpp).
void ButtonRule(ControlItems* ctrls, ControlItem* button, const QString& key);

}  // namespace fieldclick
