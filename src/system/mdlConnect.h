#pragma once
// Connecting the data-file manager database (gSys.DBMng) and the current data file (gSys.DB),
// in stand-alone mode (SQLite files) and database-server mode.
#include <QString>
#include <functional>
#include <memory>

class DataLink;
struct SysContext;

namespace mdlSystem {

// The fixed password of data files.
inline constexpr const char* kDataFilePwd = "mqbrel_907188";

// Connects the manager database and opens a data file: at start-up (false) the default data
// file through the main window's OpenFile; with true (or always in server mode) through the
// data-file manager window. True when a data file was opened. May end the program.
bool ShowWzdFile(bool bShowDialog);

// Connects gSys.DBMng to the database server, through the server connection dialog when asked
// or on the first run. False when the dialog is cancelled.
bool ConnectDBMng(bool bShowDialog);

// A new DataLink in sys.DB connected to the current data file (gSys.DBType, DBSource, DBName,
// DBUser, DBPwd; stand-alone files with the data-file password). A stand-alone failure is told
// to the user and leaves sys.DB unset. The second argument is accepted and not used.
// `openedAhead`, a link DataFileLink made and opened elsewhere (on a worker thread, before the
// open was asked for), is taken as it is when it is open and names what this open would.
bool DBAdoConnect(SysContext& sys, int reserved = 0,
                  const std::shared_ptr<DataLink>& openedAhead = nullptr);

// The link DBAdoConnect opens for the data file `dbSource`, with the other settings as gSys
// holds them now; not opened.
std::shared_ptr<DataLink> DataFileLink(const QString& dbSource);

// The stand-alone manager files: the shipped copy in the data folder and the working file the
// program uses (copied from the shipped one when missing).
QString DBMngShippedFile();
QString DBMngWorkFile();

// The path of a stand-alone data file named in the manager's list. A name without a folder
// lies where the default data file lives: the work folder (gSet.DftPathWork), or the data folder
// when the program runs from a sub-folder (gSys.RunInfo 1).
QString DataFilePath(const QString& dbSource);

// ---- windows of other subsystems, registered by them -------------------------------------
// The server connection dialog (frmLoginDB): Init with the manager's DataLink, shown modally.
// Modal is 1 after OK (which has already stored the connection settings), anything else after
// cancel; the three boxes as typed.
struct LoginDBAnswer {
  int Modal = 2;
  QString txtServer;
  QString txtUserName;
  QString txtPwd;
};
using LoginDBDialogFn = std::function<LoginDBAnswer(DataLink& link)>;
// Registers the dialog (an empty function removes it). Without one the dialog counts as
// cancelled.
void SetLoginDBDialog(LoginDBDialogFn dialog);

// The data-file manager window (dlgWzdFile), shown modally over the main window: its
// ModalResult, 2 when a data file was connected and a user logged in.
using WzdFileDialogFn = std::function<int()>;
// Registers the window (an empty function removes it). Without one the window counts as closed
// without a data file.
void SetWzdFileDialog(WzdFileDialogFn dialog);

// The "test connection" button of the server dialogs: connects to the server's "master" with
// the typed login (trimmed) and password, and tells the user whether the server answers and
// whether the database (trimmed) exists there (a missing one is named as typed); strSuccess is
// the message for both being there.
void TestServerConnection(const QString& strServer, const QString& strUser, const QString& strPwd,
                          const QString& strDBName, const QString& strSuccess);

}  // namespace mdlSystem
