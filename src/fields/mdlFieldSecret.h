#pragma once
// The protected ("secret") fields of a module as a user without the right to read them sees
// them, wherever a record's fields are shown: the record input dialog and the record window's
// field and detail pages decide alike.
#include <QString>
#include <QStringList>

class ControlItems;

namespace mdlFieldSecret {

// The field keys of a protected-field list ("Key|Key|"), without empty pieces.
QStringList FieldKeys(const QString& list);

// The keys of the list the user of the rights item may not read: all of them for a user
// refused the secret-field operation, none for any other.
QStringList HiddenKeys(qint32 msgID, const QString& list);

// Masks the panel's fields of the keys (HiddenKeys): each is disabled; a text box keeps its text
// but shows a mask character for each character (a save stores the real value), any other
// field is hidden.
void MaskFields(ControlItems* items, const QStringList& hiddenKeys);

// A protected value written as text: a text box's mask character for each character.
QString MaskedText(const QString& value);

}  // namespace mdlFieldSecret
