#pragma once
// The data-file manager window: lists the data files of the manager database (DBList through
// gSys.DBMng), opens the chosen one and logs a user in (ModalResult 2), and creates, imports,
// renames, marks as default and deletes data files.
//
// Codes typed by the user become file names and server database names, so they must be plain
// names (letters, digits, "_", not starting with a digit); anything else is refused before a
// file or database is touched. A new or imported data file is made under a temporary name and
// takes its real name only when it is complete; its DBList row is written last, and a row that
// cannot be written takes the new data away again.
#include <QDialog>
#include <QString>

class FlexGrid;
class QToolBar;
class QAction;

class dlgWzdFile : public QDialog {
 public:
  explicit dlgWzdFile(QWidget* parent = nullptr);
  ~dlgWzdFile() override;

  // 0 until a data file was opened and a user logged in; then 2.
  int ModalResult = 0;

  void LoadDbList();
  void ProcOpenFile();
  void ProcRenameFile();
  void ShowPopupMenu(int flag);
  // 2 creates a data file, 4 deletes the current one; the second argument is not used.
  void ProcAddDelFile(int operation, int reserved = 0);
  void ProcImportDB();
  void tbrTop_ButtonClick(const QString& key);

  FlexGrid* grdPage = nullptr;
  QToolBar* tbrTop = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int r) override;

 private:
  void Form_Load();
  void Form_Unload();
  void grdPage_AfterEdit(int row, int col);
  void BuildControls();
  void ApplyOwnLayout();
  // The login dialog over gSys.DB; on success the user becomes the current user.
  bool LoginToCurrentFile();

  // Creating, importing and deleting (dlgWzdFileAddDel.cpp).
  void CreateStandAlone();
  void CreateOnServer();
  void ImportStandAlone();
  void ImportOnServer();
  void DeleteCurrent();
  QString ProposeCode(const QString& chosenFile = QString());
  bool AcceptCode(const QString& code);
  bool AddListRow(const QString& code, const QString& name, const QString& source);
  bool HasListRow(const QString& code);
  bool IsServerMachine(const QString& serverIP, bool strictLocal) const;

  QString mListTitle;
  int mGridType = 0;
  QString mTemplate;
  bool mLoaded = false;
  // The data file a logged-in user works in while the window is open (lower-case server
  // database name or absolute file path); empty at start-up.
  QString mWorkingFile;
};

// Registers the window with the data-file connection (mdlSystem::SetWzdFileDialog).
void RegisterWzdFileDialog();
