#pragma once
// The content checks of the approval flow for the asset and equipment documents, chosen by the
// record's document type (DBID). The approval step asks them before it writes anything:
//   IsValidSubmitData  before a record is submitted into its flow;
//   IsValidAuthFields  before the pass that completes the flow.
// A document type without a check passes at once. Each shows at most one message box, writes
// nothing and leaves the record's recordset where it stands. A column the record lacks counts
// as empty, and a number read from it as 0.
#include <QtGlobal>

class Recordset;

namespace mdlDoc {

// False when the submission must stop: the user was told why, or cancelled the question that
// an asset record always asks.
bool IsValidSubmitData(qint32 dbid, Recordset* rs);

// False when the final approval must not be given: the user was told which fields are empty.
bool IsValidAuthFields(qint32 dbid, Recordset* rs);

}  // namespace mdlDoc
