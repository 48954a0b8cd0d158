#pragma once
// Moving values between a field panel and the current record of a recordset, both ways.
//
// The panel's field codes are the recordset's column names. Every value crosses as one text;
// what it becomes depends on the control type of the field and on the type class of the
// column (number, date, Boolean, text, from the column's ADO type). The caller opens and
// positions the recordset and calls Update itself after a save.
#include <QPixmap>
#include <QString>
#include <memory>

class ControlItem;
class ControlItems;
class Recordset;

namespace fieldxfer {

// The column type classes are adotypes:: (platform/db/AdoTypes.h).
// false for the empty text and for a text that is not a Boolean; "1", "-1", "True" (and any
// other non-zero number) give true.
bool StrToBool(const QString& text);
// The recordset has a field of that name (without regard to case); false without a recordset.
bool IsExistRsField(const Recordset* rs, const QString& name);

// The number a typed text stands for: VB's numeric texts, with commas only as thousands
// separators ("1,234.50" is 1234.5; "2,5" is no number). An empty text is 0. False for a text
// that is no number as a whole ("12abc", "NaN", a full-width digit, "1e309").
bool NumberFromText(const QString& text, double* out);

// ---- pictures -----------------------------------------------------------------------------
// The web address of a stored file: the data-file parameter ServerHTTP without a trailing "/"
// ("http://" put in front when it does not begin with "http"), "/" and the relative path.
QString GetHttpUrl(const QString& relativePath);
// The address with its path (and query) percent-encoded as UTF-8; scheme, host, port and the
// "/" separators are kept as they are. An address already encoded is not encoded twice.
QString EncodeUrlPath(const QString& url);
// Loads a picture from a file path or an http:// address. For an address the request runs in
// a local event loop (the window stays responsive) and gives up after timeoutMs. loaded tells
// whether a picture came back; on failure the result is an empty pixmap.
QPixmap LoadPicturePath(const QString& pathOrUrl, bool& loaded, int timeoutMs = 8000);

// The text a date picker's value is saved as: "1901-01-01" for the empty date, else
// "yyyy-MM-dd", with " HH:mm:ss" when the time is not midnight.
QString DatePickerText(const ControlItem* item);

}  // namespace fieldxfer

namespace mdlControl {

// bDirection true: record to panel (load); false: panel to record (save, into the
// recordset's edit buffer). False when the panel or the recordset is missing, the recordset
// is at EOF or BOF, or a value was refused (the user is warned about the field and the error
// is logged); fields handled before the failing one keep their new values. Saving a combo on a
// number column whose text is neither one of its entries nor a number (for a coded list: not
// one of its entries) writes nothing, tells the user and returns false; an emptied list saves 0.
bool SerialAdoRs(ControlItems* ctrls, Recordset* rs, bool bDirection);
inline bool SerialAdoRs(ControlItems* ctrls, const std::shared_ptr<Recordset>& rs,
                        bool bDirection) {
  return SerialAdoRs(ctrls, rs.get(), bDirection);
}

}  // namespace mdlControl
