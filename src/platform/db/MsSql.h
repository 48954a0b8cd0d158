#pragma once
// The database-server dialect (SQL Server's Transact-SQL, as the callers write it for DBType 1)
// on PostgreSQL.
//
// Conventions shared by the translation, the generated schema scripts (Data/pg/*.sql) and the
// PostgreSQL backend:
//
// - Names. Tables and columns are created unquoted, so they fold to lower case and the
//   callers' unquoted, mixed-case SQL finds them. A name that PostgreSQL reserves (Left, User,
//   NotNull ...) or that is no plain identifier (blanks, punctuation) is written in double
//   quotes with its ASCII letters lowered: [Left] and "Left" become "left". PgIdent gives the
//   spelling; the backend quotes names it builds itself (write-back) the same way.
// - Types. VARCHAR/TEXT columns are citext (equality, ORDER BY and LIKE without regard to case,
//   as the original server's default collation had it); DATETIME is timestamp(0); BOOLEAN is
//   the domain yesno (smallint holding 1 or 0, as the original bit; ADO type 11); CURRENCY is
//   the domain currency (numeric(19,4); ADO type 6); DOUBLE is double precision; BLOB bytea;
//   auto-numbered keys are identity columns that also accept given values. PostgreSQL reports
//   a domain column with its base type, so the backend tells yesno and currency apart by the
//   type of the column in its table (pg_attribute.atttypid -> pg_type.typname).
// - Server functions. What the dialect calls and PostgreSQL lacks (getdate, datediff, dateadd,
//   datepart, year, month, day, len, charindex, iif, ltrim/rtrim of numbers ...) and the
//   operators "+" on two texts and on a date and a number of days are created in every
//   database by the schema scripts (data/pg/functions.sql). The translation does not emulate
//   them; it only rewrites what PostgreSQL cannot parse or resolve.
// - Databases. "master" in the dialect is the server's maintenance database "postgres".
#include <QString>
#include <QStringList>

namespace MsSql {

// Translates SQL-Server-dialect SQL into PostgreSQL. Usually one statement comes back; some
// constructs need several (an ALTER TABLE adding a column whose default is an expression),
// which run in order. Statements separated by ";" are translated one by one. What the
// translation does not know passes through unchanged; text it cannot tokenise (an open quote)
// comes back as given, so that the server reports the error on the caller's own text. Text
// nested deeper than sqltok::kMaxNesting gives no statement and the reason in *error.
QStringList ToPostgres(const QString& sql, QString* error = nullptr);

// The spelling of a table or column name in our PostgreSQL databases (see above).
QString PgIdent(const QString& name);

// The name of the maintenance database for a database name of the dialect ("master").
QString PgDatabaseName(const QString& name);

constexpr int kDefaultPgPort = 5432;
constexpr int kMaxPort = 65535;

// Splits a server setting "host", "host:port" or "host,port" (SQL Server's form). An empty
// host, "." and "(local)" mean this machine (127.0.0.1); without a port, 5432. A port that is
// not a number from 1 to 65535 gives false, with the reason in *error; host and port are
// filled all the same (the port with 5432).
bool SplitServer(const QString& source, QString* host, int* port, QString* error = nullptr);

}  // namespace MsSql
