/*
 * Works out which fields the current user may not read and disguises them. The keys from
 * HiddenKeys go to MaskFields for live controls, while MaskedText covers values written out as
 * plain text.
 */
#include "fields/mdlFieldSecret.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyle>

#include "common/ErrorTrap.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "rights/mdlRights.h"

namespace mdlFieldSecret {

QStringList FieldKeys(const QString& list) {
  QStringList keys;
  // Pieces are trimmed, with order and duplicates kept: "A| B ||" gives "A", "B".
  for (const QString& k : list.split(QLatin1Char('|')))
    if (!k.trimmed().isEmpty()) keys << k.trimmed();
  return keys;
}

QStringList HiddenKeys(qint32 msgID, const QString& list) {
  // An empty list returns before the right is looked up.
  if (list.isEmpty() || !mdlRights::IsNotValidOper(msgID, PermOper::Secret)) return {};
  return FieldKeys(list);
}

void MaskFields(ControlItems* items, const QStringList& hiddenKeys) {
  if (!items) return;
  for (const QString& key : hiddenKeys) {
    ControlItem* item = items->GetItem(key);
    if (!item) continue;
    // Wrapped per field, so an error on one does not stop the later keys from being masked.
    ResumeNext([&] {
      item->SetEnabled(false);
      // Password echo masks the text without changing it, so a save stores the real value.
      if (item->txtBox)
        item->txtBox->setEchoMode(QLineEdit::Password);
      else
        item->SetVisible(false);
    });
  }
}

QString MaskedText(const QString& value) {
  const QStyle* style = QApplication::style();
  // Asks the style for its password character, falling back to U+25CF when there is no style.
  const QChar mask = style ? QChar(style->styleHint(QStyle::SH_LineEdit_PasswordCharacter)) : QChar(0x25CF);
  return QString(value.size(), mask);
}

}  // namespace mdlFieldSecret
