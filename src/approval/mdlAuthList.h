#pragma once
// The two approval-list tables of the data file, one summary row per record, so that
// approvals can be listed across tables without opening each table:
//   OA_FlowAuthList  one row per record, document type and flow: a copy of the record's
//                    approval state, brought up to date after every approval step;
//   HT_Auth          one row per record and layout that needs approval: the record's identity
//                    with its contract and file columns, written when the record is saved.
// Both find the record's row, add it when there is none and overwrite it from the record. A
// column that the record or the list table lacks is passed over. Neither moves the record's
// recordset; any other failure is logged ("mdlDoc") and the row is left as it was stored.
#include <QString>
#include <QtGlobal>

class Recordset;

namespace mdlDoc {

// The OA_FlowAuthList row of the record on which rs stands (after its approval columns were
// saved). The row's ID, ObjID, DBID, FlowID and FlowSDate are set when it is created and kept
// afterwards; FlowEDate holds the time of the write while the record is "办理审结".
// True when the row was saved.
bool AddEditOAAuth(Recordset* rs, const QString& orderCaption, qint32 dbid, qint32 flowID,
                   const QString& authEdManList);

// The HT_Auth row of the saved record on which rs stands, for the layout orderType. A new row
// gets a new ID; an existing row keeps its own. True when the row was saved; otherwise *why
// (when given) says what failed.
bool AddEditAuthList(qint32 orderType, const QString& orderCaption, const QString& tableName,
                     Recordset* rs, QString* why = nullptr);

// Hands AddEditAuthList to the record input dialog (input/dlgInputExServices.h), which sits
// below the approval module; the program does it once at start-up.
void InstallAuthListWriter();

}  // namespace mdlDoc
