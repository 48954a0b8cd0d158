#pragma once
// New record IDs (the table's largest ID plus 1, 1 for an empty table) and the loading of
// group tables (ID, ParentID, Code, Name, OrderNo) into tree drop-downs.
#include <QString>

class DataLink;
class ImageCombo;

namespace mdlIndex {

// Call it inside the transaction that inserts the row, so that no other writer takes the same
// ID. A query that fails raises VbError with the engine's message.
qint32 GetNewID(DataLink& db, const QString& table);

// Fills the tree drop-down with the group table named by its tag, from the children of
// lngParentID downwards, depth first, one query per node ("... Where ParentID = n Order By
// OrderNo"; with strWhere "... Where <strWhere> And ParentID = n  Order By ParentID, OrderNo"
// at the first level). Entries are keyed "<ID>K", show Name (Code directly followed by Name at
// the first level with bShowCode) and are indented by depth (lngLevel 1 = indentation 0). Rows
// below the first level are read without the condition and without codes. A row already listed
// is not walked again, so a row filed under itself cannot recurse forever. A query that fails
// raises VbError with the engine's message.
void LoadIndexAllEx(ImageCombo* cmbIndex, DataLink& db, qint32 lngLevel, qint64 lngParentID,
                    const QString& strWhere = {}, bool bShowCode = false);

}  // namespace mdlIndex
