#pragma once
// Opening attachments (mdlDraw): the path of a stored file is found (the list item's stored
// copy, the row's FilePath, the installation's shared folder joined with RelPath, or a local
// copy written out of the row's body column when the file is missing) and handed to the
// desktop's opener. Every path read from a row goes through MapStoredPath first. A file that
// cannot be found or opened is said so to the user.
#include <QString>

#include "platform/db/Recordset.h"

class DataLink;
class FlexGrid;
class QListWidget;

namespace mdlDraw {

// Opens the selected item of an attachment list; nothing without a selection.
void ListViewViewPic(QListWidget* lst, DataLink& db, const QString& table);
// Opens the file of the grid's current row (columns ID, FilePath, FileName, FileExt, RelPath).
// dftRelPath stands for an empty RelPath in the shared-folder mode.
void OpenFileByGrid(FlexGrid* grid, const QString& dftRelPath, const QString& table);
// The same for the recordset's current row; rs may be replaced by the row read afresh.
void OpenFileByRs(RecordsetPtr& rs, const QString& table);
// Writes the file of rs's row of table out of the body column under the picture folder when
// the stored path is missing (server edition), then opens it. The copy written out always lies
// inside the picture folder, whatever the row's RelPath and FileName say.
void OpenDBFile(DataLink& db, Recordset* rs, const QString& table);
// Writes the body column of the row with that ID to a new file, in blocks. Raises when the
// file exists, when the value is Null or when the file cannot be written (nothing is left).
void SaveBodyToFile(DataLink& db, const QString& table, const QString& column, qint32 id, const QString& path);
// A free name for a scratch copy in the Temp folder of the program folder: name, then base1,
// base2 ... with the same extension. The folder is not created.
QString TempFileName(const QString& name);

// The shared-folder mode (gParm.UseServerShare 1): the folder of a row on this machine, the
// installation's share joined with rel (created when missing). Raises when rel leads out of
// the share.
QString SharedFolderPath(const QString& rel);
// Hands the file the path names (LocateStoredFile) to the desktop's opener; a missing file or a
// refusal is told to the user.
bool OpenAttachPath(const QString& path);

}  // namespace mdlDraw
