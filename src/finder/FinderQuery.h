#pragma once
// The bill finder's list query, without the window: the conditions of its fixed filters and of
// its filter panel, the statement over one bill kind and a bill-date range, and the date ranges
// of the toolbar's period entries.
//
// Values a user typed never become SQL text unquoted: texts are quoted (LIKE patterns found
// literally), numbers are checked to be numbers and written back as numbers, field names must
// be plain names. Texts compare without case on both engines. The date range takes the whole
// start and end seconds (a bill at 00:00:00 on the start day is listed).
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

class ControlItems;

namespace mdlJxc {

// One field of the filter panel as the query reads it.
struct FinderField {
  QString fieldName;
  QString caption;    // names the field in a refusal
  qint32 ctrlType = 0;  // 0 text box, 1 combo box, others add nothing
  QString text;
  bool hasSelection = false;  // combo box: an entry is selected
  QVariant itemData;          // combo box: the selected entry's data
};

// The window's filters.
struct FinderFilter {
  qint32 audit = 0;  // 0 all, 1 audited only, 2 not audited only
  QString billMan;   // empty or "所有": any maker
  QString code;
  bool unpaidOnly = false;  // the box is ticked and shown
  bool voided = false;      // voided bills only (else voided bills are left out)
  bool panelShown = false;  // the panel's fields count only while it is shown
  QList<FinderField> fields;
};

// The conditions, each beginning with " And ", or a refusal for the user (a number field
// holding no number, a field name that is no plain name).
struct FinderSql {
  bool ok = true;
  QString sql;
  QString message;
  QString field;  // the panel field the refusal is about
};

// The fields of the panel that compare as numbers (by name, without case).
bool IsFinderNumberField(const QString& fieldName);

// The conditions of the filters; table is the table or view queried (the unpaid filter applies
// to the stock-bill headers only).
FinderSql FinderFilterSql(const FinderFilter& filter, const QString& table);

// What the list query needs besides the filters.
struct FinderQueryArgs {
  QString table;
  qint32 orderType = 0;
  QDateTime start, end;  // both ends included
  qint32 msgID = 0;      // a rights-item mode orders by partner and date
  bool authMode = false;  // the approvals list: the range alone, newest first
  qint32 dbType = 0;     // 1: the server's date literals
};

// The whole statement; the table must be a plain name.
FinderSql FinderListSql(const FinderQueryArgs& args, const FinderFilter& filter);

// The first and last second of the period a toolbar entry names ("daycur", "daypre",
// "dayprepre", "daythree", "week", "monthcur", "monthone", "halfyear", "halfyearnext", "year";
// without case), counted from today. False for any other key.
bool FinderDateRange(const QString& key, const QDate& today, QDateTime* start, QDateTime* end);

// The panel's fields as the query reads them.
QList<FinderField> FinderPanelFields(const ControlItems& panel);

}  // namespace mdlJxc
