#pragma once
// Small services of the record operations (mdlDoc): the operation-log row they write, and the
// list helpers the record windows share (duplicate rows, picture and attachment addresses,
// equipment of a project, merging comma lists).
#include <QString>

class DataLink;
class FlexGrid;

namespace mdlDoc {

// One operation-log row (Sys_Log) on db, written when force is on or the operation-log option
// (gSet.AutoLog) is on: a login row ("Login", "登陆") has FlagL 1, a logout row ("LoginOut",
// "退出") neither flag, any other row FlagO 1. Under a transaction the row belongs to it. True when a row was
// written; false when none was due or the insert failed (LastError of db says why).
bool AddLogInfoEx(DataLink& db, const QString& billCode, const QString& operation,
                  const QString& action, bool force);

// Refills the grid with the records of the table (or view) whose value in the column occurs
// more than once (all of them). NULL values never match; repeated empty texts do.
void FindSameRows(const QString& column, FlexGrid* grid, const QString& table);

// Makes the picture of the grid's current row (FilePath/FileName.FileExt) the record's
// default print photo (ImgUrl). Header rows do nothing; failures are silent.
void SetImgUrl(qint32 lID, FlexGrid* grid, const QString& table);

// Opens the file of the current attachment row through the attachment web server.
void OpenFileUrl(FlexGrid* grid);

// The address of a stored file on the attachment web server (ServerHTTP, "/", the path).
QString GetHttpUrl(const QString& path);

// The ObjIDs of the equipment issued to the project, in the order returned, joined by ",".
QString GetProjEquipIDs(const QString& projectName);

// list followed by each item of more that does not occur inside list (a substring search with
// case, always in the given list), joined by ","; one leading "," removed.
QString MergeStrList(const QString& list, const QString& more);

}  // namespace mdlDoc
