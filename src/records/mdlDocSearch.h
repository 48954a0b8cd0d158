#pragma once
// The record window's search bar as SQL: the condition one search field, its operator and the
// user's text give, the group part that keeps a search inside the selected groups, and the
// duplicate finder's statement. Free of widgets, so that every hostile text can be run against
// both database kinds.
//
// Rules kept by every builder here:
// - A text the user typed enters SQL only as a quoted literal. A "contains" search escapes the
//   LIKE wildcards "%" and "_" (and the escape mark itself) and says so with ESCAPE, so that
//   what the user typed is found literally on SQLite and PostgreSQL alike; "*", "?", "[" and "]"
//   are no wildcards on either engine and pass as typed.
// - A number field takes a number only; a date range takes dates only. Anything else fails with
//   a message that names the field, and a failed condition must never be run as "no condition".
// - Column names come from configuration and must be plain SQL names.
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QDialog;
class Recordset;

namespace mdlDocSearch {

// A condition, or why none could be built. Callers must look at ok: an empty sql with ok means
// "no restriction".
struct [[nodiscard]] SearchCondition {
  bool ok = true;
  QString sql;
  QString message;  // for the user, when !ok
};

// The kind of a search column, from its grid data type (3 and 5 numbers, 7 dates).
enum class SearchKind { Text, Number, Date };
SearchKind KindOfDataType(int dataType);

// " <field>>= '<start>' And <field><='<end>' " on the server, with "#" marks on a file database
// (the file dialect's date literal). A day without time is widened to the whole day: the start
// at 00:00:00, the end at 23:59:59. An empty field gives no condition. Texts that are no dates
// fail naming the caption.
SearchCondition DateRangeCondition(const QString& field, const QString& caption,
                                   const QString& startText, const QString& endText, int dbType);

// What the value part of the search bar holds.
struct ValueInput {
  QString field;       // column key
  QString caption;     // for messages
  SearchKind kind = SearchKind::Text;
  QString text;        // the typed or chosen text
  int listIndex = -1;  // the chosen list entry (0 is "所有"), -1 when the text names none
  QVariant itemData;   // the chosen entry's item data
};

// The value condition: "所有" or an empty text give none; a coded list field ("memcardtype")
// takes the chosen entry's item data; a number field the typed number, or the item data of a
// chosen entry after the first; a text field matches texts that contain the typed text.
SearchCondition ValueCondition(const ValueInput& in);

// " and  <parentKey> In (<ids>)" when the search stays in the selected groups; "" when there are
// no groups or no group column. ids is the tree's comma list of group IDs.
QString GroupPart(const QString& parentKey, const QString& nodeIndexs);


// The duplicate finder: every row of table whose field value occurs more than once, ordered by
// that field. rightsCond (a condition on the table's columns, may be empty) limits both the rows
// and the rows counted, so that duplicates in groups the user may not see are neither listed
// nor betrayed. Empty when the table or field is no plain name.
QString FindSameSql(const QString& table, const QString& field, const QString& rightsCond);

// The advanced search dialog as the record window drives it. The dialog installs its factory
// when it is built into the program; until then the advanced search says it is not available.
class IAdvSearchDialog {
 public:
  virtual ~IAdvSearchDialog() = default;
  virtual QDialog* Dialog() = 0;
  // Grid type, rights item, the current record (may be null) and the group table.
  virtual void Init(qint32 gridType, qint32 msgId, Recordset* rs, const QString& groupTable) = 0;
  virtual qint32 Ret() const = 0;  // 1 when the user confirmed
  // The confirmed condition, each part beginning with " and ".
  virtual QString SqlCont() const = 0;
};
using AdvSearchDialogFactory = std::function<std::unique_ptr<IAdvSearchDialog>()>;
void SetAdvSearchDialogFactory(AdvSearchDialogFactory factory);
// A new dialog, or null when none is installed.
std::unique_ptr<IAdvSearchDialog> NewAdvSearchDialog();

}  // namespace mdlDocSearch
