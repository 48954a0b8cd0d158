#pragma once
// "公司(单位)资料": the company data of the current data file, one Sys_Info row per item
// (code, label, content), which report templates use as company variables. Administrators
// only; shown modal over the main window. Edits are stored as each cell edit completes; add
// and delete store or remove their rows at once.
#include <QDialog>
#include <QString>
#include <QtGlobal>

class FlexGrid;
class QHideEvent;
class QMenu;
class QShowEvent;
class QToolBar;

class dlgSysInfo : public QDialog {
  Q_OBJECT

 public:
  explicit dlgSysInfo(QWidget* parent = nullptr);
  ~dlgSysInfo() override;

  // The grid type of the caller (kept; the grid itself is always grid type 529).
  void Init(qint32 lGridType);
  // The rights item asked before edit (3), add (2) and delete (4); 0 asks nothing.
  void SetMsgID(qint32 lMsgID);

  // Reads the rows afresh.
  void LoadRows();
  // Toolbar keys (compared in lower case) and the context menu's IDs 1 to 3.
  void tbrTop_ButtonClick(const QString& strKey);
  void CmdBars_Execute(int id);

  // True when the opening administrator test refused the user (the window then closes).
  bool Refused() const { return mbRefused; }
  FlexGrid* Grid() const { return grdPage; }
  QMenu* ContextMenu() const { return CmdBars; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Form_Load();
  void grdPage_BeforeEdit(int row, int col, bool& cancel);
  void grdPage_AfterEdit(int row, int col);
  void grdPage_MouseDown(int button, int shift, double x, double y);
  void AddRow();
  void DeleteRows();
  // Writes the edited cell into its record; false (old text back, user told) on failure.
  bool StoreCell(int row, int col);

  qint32 mlngGridType = 0;
  qint32 mlngMsgID = 0;
  bool mbRefused = false;
  QString mstrEditOld;  // the cell's text when its edit began

  QWidget* elcMain = nullptr;
  QToolBar* tbrTop = nullptr;
  FlexGrid* grdPage = nullptr;
  QMenu* CmdBars = nullptr;
};
