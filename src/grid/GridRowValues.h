#pragma once
// Reading GridList/GridDisp rows: every value goes through its text, so Null and empty give 0
// (numbers) or "" (texts), and an older configuration file's missing column is error 3265.
#include <QString>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"

namespace gridrow {

// The field's value as text (Null gives ""); error 3265 when the row has no such field.
inline QString FieldText(const Recordset& rs, const QString& name) {
  if (!rs.HasField(name))
    RaiseError(vb::ErrItemNotFound,
               QStringLiteral("Item cannot be found in the collection corresponding to the "
                              "requested name or ordinal: %1")
                   .arg(name));
  return vb::CStr(rs.Value(name));
}

// The leading number of the text (0 when there is none), halves to even; error 6 when it
// does not fit 32 bits.
inline qint32 TextNumber(const QString& text) {
  bool ok = false;
  const qint32 n = vb::CLng(vb::Val(text), &ok);
  if (!ok) RaiseError(vb::ErrOverflow, QStringLiteral("Overflow"));
  return n;
}

inline qint32 FieldNumber(const Recordset& rs, const QString& name) {
  return TextNumber(FieldText(rs, name));
}

// "True"/"False" in any case, or a number (nonzero is true); any other text, the empty text
// too, is error 13.
inline bool TextBool(const QString& text) {
  bool ok = false;
  const bool b = vb::CBool(text, &ok);
  if (!ok) RaiseError(vb::ErrTypeMismatch, QStringLiteral("Type mismatch"));
  return b;
}

[[noreturn]] inline void RaiseNoObject() {
  RaiseError(91, QStringLiteral("Object variable or With block variable not set"));
}

// A query that gave no recordset: the engine's message with the statement.
[[noreturn]] inline void RaiseQueryFailed(const DataLink& db) {
  RaiseError(AdoError::Failed, db.LastError());
}

}  // namespace gridrow
