#pragma once
// The web attachment mode (mdlDraw, gParm.ImgSaveMode 1): attachment rows whose files lie on a
// web server filled over FTP. FilePath is the file's folder on the server ("/" separated) and
// FileName "." FileExt its name there. The rows are listed in the attachment grid and shown as
// a page of thumbnails (wndThumbPage).
//
// The FTP client is reached through IFtpStore, which the FTP layer installs. Until one is
// installed the mode lists and shows rows and deletes rows (their server files stay); adding a
// file says that no FTP store is set up.
#include <QString>
#include <QVariant>

class DataLink;
class FlexGrid;
class Recordset;
class QWidget;

namespace mdlDraw {

// What the attachment pages need of the FTP client.
class IFtpStore {
 public:
  virtual ~IFtpStore() = default;
  // Uploads files chosen by the user for the owner record and writes their rows (the upload
  // dialog's work); true when rows were added.
  virtual bool AddFiles(FlexGrid* grid, DataLink& db, const QString& table, const QString& caption,
                        const QString& ownerCol, qint32 ownerId, const QString& remoteName) = 0;
  // Renames / deletes a file on the server (paths relative to the server root); false with
  // *error set when the server refused or could not be reached.
  virtual bool Rename(const QString& from, const QString& to, QString* error) = 0;
  virtual bool Remove(const QString& path, QString* error) = 0;
  // True only when the server answered that there is no such file (a row whose file is already
  // gone can still be deleted); false also when the server could not be asked.
  virtual bool Missing(const QString& path) = 0;
};
// Installs the FTP store (null removes it); the caller keeps ownership.
void SetFtpStore(IFtpStore* store);
IFtpStore* FtpStore();

// The web server's base address: ServerHTTP with "http://" put in front unless it starts with
// "http" (exact case), without one trailing "/".
QString HttpBase(const QString& serverHttp);
// The page of thumbnails for the rows from the recordset's first row: one table row of linked
// thumbnails (100 x 100), one of names. Texts are escaped for HTML.
QString BuildThumbPageHtml(Recordset* rs);
// Where the page file is written: "index.html" in the user's cache folder of this program.
QString ThumbPageFile();

// Fills the grid from the recordset, writes the page file and shows it in the browser (a
// wndThumbPage fetches the remote pictures; any other QTextBrowser just shows the page).
void LoadHttpPic(QWidget* browser, FlexGrid* grid, Recordset* rs);
// The page commands of the web attachment mode; all give false, as the callers expect.
bool FtpAddFile(FlexGrid* grid, DataLink& db, const QString& table, const QString& caption,
                const QString& ownerCol, qint32 ownerId, const QString& remoteName);
bool FtpEditFile(FlexGrid* grid, DataLink& db, const QString& table, const QString& caption,
                 const QString& ownerCol, qint32 ownerId, const QString& remoteName);
bool FtpDelFile(FlexGrid* grid, DataLink& db, const QString& table);
bool FtpDelRows(FlexGrid* grid, DataLink& db, const QString& table);

// Remote names: mode 0 name; 1 first "/" name; 2 first "_" second; other modes empty.
QString GetFtpFileName(const QString& first, const QString& second, const QString& name,
                       const QVariant& mode);
// Remote folders: mode 0 first "/" second; 1 second "/" first; other modes empty.
QString JoinFtpPath(const QString& first, const QString& second, qint32 mode);
// The command procedure of commands that do nothing.
void ProcNone();

}  // namespace mdlDraw
