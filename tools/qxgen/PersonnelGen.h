#pragma once
// Generated staff records for benchmarks and trials: N rows of RS_Employee with plausible values
// (Chinese names from common surnames and given names, codes, sex, birth and entry dates, phone
// and ID-card numbers) spread over a tree of departments, in Sys_UGroup and in the personnel
// module's RS_EmpGroup. The same seed gives the same rows. Written in one transaction, many rows
// to a statement.
#include <QString>

namespace qxdb {
class Backend;
}

namespace qxgen {

struct PersonnelOptions {
  long rows = 1000;
  unsigned seed = 20240501;
  int topGroups = 6;       // departments under the root
  int subGroupsEach = 5;   // sections under each department (employees belong to these)
};

// Writes the group tree and the staff rows into an open data database made from the shipped
// template (its tables RS_Employee, Sys_UGroup and RS_EmpGroup, empty of generated rows). False
// with *error.
bool GeneratePersonnel(qxdb::Backend& backend, const PersonnelOptions& options, QString* error);

// The ID-card check character of the first 17 digits (weights and remainders of the national
// standard), so that generated numbers pass a validity check.
QChar IdCardCheck(const QString& first17);

}  // namespace qxgen

namespace qxgen {

// A server database made for generated rows: dropped if it is there, created, and given the
// data-database schema from `scriptPath` (the shipped PostgreSQL script). `server` is
// "host[:port]". False with *error.
bool MakePgDataDatabase(const QString& server, const QString& user, const QString& password,
                        const QString& database, const QString& scriptPath, QString* error);
// Drops a server database (ending its sessions); false with *error.
bool DropPgDatabase(const QString& server, const QString& user, const QString& password,
                    const QString& database, QString* error);

}  // namespace qxgen
