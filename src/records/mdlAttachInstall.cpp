// Hands the attachment entries to the property pages of the record window, which call them
// where an attachment page lists, adds, renames, deletes or opens its files, and to the record
// window's commands that open an attachment row or make a picture the record's default.
#include <QLabel>

#include "fields/clsProp.h"
#include "platform/db/DataLink.h"
#include "records/frmDocument.h"
#include "system/frmDocumentCmdHooks.h"
#include "attach/mdlAttach.h"
#include "attach/mdlAttachFtp.h"
#include "attach/mdlAttachOpen.h"
#include "records/mdlAttachPage.h"
#include "attach/mdlAttachWeb.h"
#include "attach/mdlPicture.h"
#include "attach/mdlProp.h"
#include "system/SysGlobals.h"

namespace mdlDraw {

void InstallAttachServices() {
  mdlProp::PropAttachServices& s = mdlProp::PropAttach();
  s.LoadListViewPic = [](QListWidget* lst, Recordset* rs) { LoadListViewPic(lst, rs); };
  s.LoadHttpPic = [](QWidget* browser, FlexGrid* grid, Recordset* rs) { LoadHttpPic(browser, grid, rs); };
  s.ListViewAddPic = [](QListWidget* lst, DataLink* db, const QString& table, const QString& body,
                        const QString& owner, qint32 ownerId, const QString& sub, qint32 group, qint32 mode) {
    if (db) ListViewAddPic(lst, *db, table, body, owner, ownerId, sub, group, mode);
  };
  s.ListViewReNamePic = [](QListWidget* lst, DataLink* db, const QString& table) {
    if (db) ListViewReNamePic(lst, *db, table);
  };
  s.ListViewDelPic = [](QListWidget* lst, DataLink* db, const QString& table) {
    if (db) ListViewDelPic(lst, *db, table);
  };
  s.ListViewViewPic = [](QListWidget* lst, DataLink* db, const QString& table) {
    if (db) ListViewViewPic(lst, *db, table);
  };
  s.SavePicFile = [](QWidget* picture, DataLink* db, const QString& table, const QString& body,
                     const QString& owner, qint32 ownerId) {
    if (db) SavePicFile(qobject_cast<QLabel*>(picture), *db, table, body, owner, ownerId);
  };
  s.GetFtpFileName = [](const QString& first, const QString& second, const QString& name, qint32 mode) {
    return GetFtpFileName(first, second, name, mode);
  };
  s.FtpAddFile = [](FlexGrid* grid, DataLink* db, const QString& table, const QString& caption,
                    const QString& owner, qint32 ownerId, const QString& name) {
    if (db) FtpAddFile(grid, *db, table, caption, owner, ownerId, name);
  };
  s.FtpEditFile = [](FlexGrid* grid, DataLink* db, const QString& table, const QString& caption,
                     const QString& owner, qint32 ownerId, const QString& name) {
    if (db) FtpEditFile(grid, *db, table, caption, owner, ownerId, name);
  };
  s.FtpDelFile = [](FlexGrid* grid, DataLink* db, const QString& table) {
    if (db) FtpDelFile(grid, *db, table);
  };
  // The web mode's files go to the FTP server of the data file's parameters (ServerFTP).
  InstallFtpStore();

  // The record window's commands "查看" (1131) and "设置为缺省照片" (23).
  DocCommandServices& cmd = DocServices();
  cmd.OpenFileByGrid = [](FlexGrid* grid, const QString& folder, const QString& table) {
    OpenFileByGrid(grid, folder, table);
  };
  cmd.SetDftPic = [](frmDocument& doc) {
    if (!gSys.DB || !doc.mcurProp || !doc.mAdoRs || doc.mAdoRs->Eof() || doc.mAdoRs->Bof()) return;
    const qint32 ownerId = doc.mAdoRs->Value(QStringLiteral("ID")).toInt();
    SetDftPic(doc.lstProp, *gSys.DB, doc.mcurProp->TableName, ownerId, doc.GetTableName());
  };
}

}  // namespace mdlDraw
