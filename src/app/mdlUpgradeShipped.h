#pragma once
// What the upgrade knows of the shipped rows over time: the tables whose shipped rows reach
// older databases (by their key), and the values earlier releases shipped in rows that have
// changed since.
#include <QList>

namespace upgrade_detail {

// A table whose shipped rows are added to an older database when its key is missing there.
// keys: the key columns, ";"-separated; omit: a generated column left to the database.
struct KeyedTable {
  const char* database;  // "datafile", "qxcfg" or "dbmng"
  const char* table;
  const char* keys;
  const char* omit;
};

// A value an earlier release shipped: a row still holding it takes the value shipped now; a
// row holding neither was changed by the user and is kept (and listed).
// key: "Column=value" pairs of the table's key columns, ";"-separated, as KeyedTable names them.
struct EarlierValue {
  const char* database;
  const char* table;
  const char* key;
  const char* column;
  const char* value;
};

const QList<KeyedTable>& KeyedTables();
const QList<EarlierValue>& EarlierValues();

}  // namespace upgrade_detail
