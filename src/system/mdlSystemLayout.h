#pragma once
// The layout tables of the system configuration file: the one-time copy at start-up, the
// refresh of a data-file table from another database, the preparation of a new data file, and
// the recordset copy helpers they rest on.
#include <QString>
#include <QVariant>

#include "platform/db/Recordset.h"

class DataLink;

namespace mdlSystem {

// Appends every row of rsSource (from its current row to its end) to rsTarget, field by field
// by name (without regard to case), with the main window's progress display. A field rsTarget
// lacks or refuses is skipped; a row rsTarget refuses is dropped and the copy goes on.
// CopyRsData writes the values unchanged and leaves out the field named vSkipField ("" leaves
// out nothing). CopyRsDataEx converts each value by the class of its source field (numbers,
// dates, yes/no, text). CopyRsDataByID converts as CopyRsDataEx and gives the new rows the IDs
// lNextID, lNextID + 1 ...; lNextID is the next free number afterwards.
// All three: true when every row was written.
bool CopyRsData(const RecordsetPtr& rsSource, const RecordsetPtr& rsTarget,
                const QString& vSkipField = {});
bool CopyRsDataEx(const RecordsetPtr& rsSource, const RecordsetPtr& rsTarget,
                  const QVariant& unused = {});
bool CopyRsDataByID(const RecordsetPtr& rsSource, const RecordsetPtr& rsTarget, qint32& lNextID);

// Replaces all rows of sTable in the current data file (gSys.DB) by the rows of the same table
// in dbSource, in one transaction: when anything fails, the table keeps its rows. True when the
// copy ran (also for an empty source table).
bool DBUpdateTableSysToAdo(DataLink* dbSource, const QString& sTable);

// The one-time copy of the module's layouts (GridList/GridDisp, OrderList/OrderField,
// DBTblList/DBTblField) from its default configuration file into the system configuration file
// gDbSys. SysInfo.ValueF = 1 records that it is done; it is written in the same transaction as
// the copy, so a copy that fails runs again at the next start.
void DBSysInit();

// Prepares a data file just made from the template: the company mobile number is cleared.
// gSys.DBType chooses the kind: a server database (sSource server, sDBName, sUser) or a
// stand-alone file (sSource its path). True when the file was opened and updated.
bool DBInitMtl(const QString& sSource, const QString& sUser, const QString& sDBName);
// DBInitMtl's work on a stand-alone file, without its error trap: nothing is reported (it may
// run away from the window's thread); false with the reason in *error.
bool InitMtlFile(const QString& path, QString* error);

}  // namespace mdlSystem
