#pragma once
// The summary columns of contracts (HTB), projects (HT_XMB) and project items (HT_GCB),
// recomputed from their detail rows after a detail row was saved, deleted, approved or
// executed. Each run recomputes full sums from the database, so any order of saves gives the
// same totals.
//
// Every procedure raises a VbError when a statement fails (the caller's transaction then
// rolls back what it did); a contract or project that does not exist is left alone.
#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace mdlControl {

// Progress (HT_JDGL), receipts (HT_SFB) and invoices of one contract: in all, this year and
// this month, by the saved table (compared without case): "HT_JDGL" progress; "HT_SFB"
// receipts and invoices; "HT_FPGL" invoices; "HTB" all three; any other name none. Then the
// contract's project (UpdateHTXMB). `now` is the end of the period (empty: the current time).
void UpdateJDFK(const QString& strTable, qint32 lID, const QDateTime& now = {});
// A project's totals (in ten thousands) and yearly percentages from its contracts.
void UpdateHTXMB(qint32 lXMID);
// CusVal1 to CusVal10 of the project item lObjID as the sums over its payment details.
void UpdateHTFKMX(const QString& strTable, qint32 lObjID, const QString& strSubTable, qint32 lSubID);
// Receipts (HT_SKB) and payments (HT_FKB) of contract lID in table strTable; payments, real
// cost and profit of its parent (the contract itself at the top of the tree).
void UpdateHTLR(const QString& strTable, qint32 lID, const QString& strSubTable, qint32 lSubID);

// The invoice table: HT_SFB in data files of structure version 13, else HT_FPGL.
QString InvoiceTable();

// Hands UpdateHTLR to the final approval of contract payments.
void InstallContractTotalsUpdater();

}  // namespace mdlControl
