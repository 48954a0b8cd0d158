// Stand-ins for the content checks and the approval-list row until their own module joins this
// branch: every check passes and no list row is written. Delete this file when the real
// definitions arrive (they have the same names and signatures).
#include "approval/mdlAuthFlow.h"

namespace mdlDoc {

bool IsValidSubmitData(qint32, Recordset*) { return true; }
bool IsValidAuthFields(qint32, Recordset*) { return true; }
bool AddEditOAAuth(Recordset*, const QString&, qint32, qint32, const QString&) { return true; }

}  // namespace mdlDoc
