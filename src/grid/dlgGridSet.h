#pragma once
// The grid settings dialog: an administrator edits one grid type's definition, its GridList
// options and its GridDisp column rows, and applies them to the calling grid.
//
//   dlgGridSet dlg(owner);
//   dlg.SetMsgID(msgId);
//   dlg.Init(grid, gridType, 0 /* 1: the sort view */, totalsGrid /* or nullptr */);
//   ShowModal(&dlg);
//
// Added, deleted and moved rows go to GridDisp at once. Cell edits and the options stay in the
// dialog until Apply or OK, which writes them in one transaction on gDbSys; Cancel drops them.
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include "platform/db/Recordset.h"

class FlexGrid;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;

class dlgGridSet : public QDialog {
  Q_OBJECT
 public:
  explicit dlgGridSet(QWidget* parent = nullptr);
  ~dlgGridSet() override;

  // The grid whose definition is edited (may be nullptr), its grid type, the view (0 columns,
  // 1 sort order) and the totals grid prepared again on apply (may be nullptr).
  void Init(FlexGrid* Grid, qint32 lGridType, qint32 lShowSqlNo, FlexGrid* GridSum);
  // The calling window's rights item, passed on when the definition is reloaded.
  void SetMsgID(qint32 lMsgID);

  // True when the data table of the grid type has the field (always true without a data table,
  // and for "groupname").
  bool IsExistField(const QString& sField, Recordset* rs);
  // Adds a column to a table of the current data file: aType 3 int, 7/133/134 datetime,
  // 14 float, 200 varchar(100). True when the column was added.
  bool RsFieldAdd(const QString& sField, qint32 aType, const QString& strTable);
  // Drops a column of a table of the current data file. True when it was dropped.
  bool RsFeildDelete(const QString& sField, const QString& strTable);

  // Opening: the administrator check, the remembered options, the grid type's rows. Runs once
  // when the dialog is first shown; false when the user was refused (the dialog then closes).
  bool Load();
  bool IsLoaded() const { return mLoaded; }

  // The toolbar's commands by key ("top", "up", "down", "bottom", "add", "delete", "ok",
  // "apply", "export", "cancel"; any case).
  void tbrTop_ButtonClick(const QString& key);
  // Writes the settings (one transaction) and rebuilds the definition and the caller's grid.
  // False when nothing was written (the user was told why).
  bool ApplyGridSetting();
  void CancelGridSetting();
  // Stores a new definition row (width 1000, left aligned, not shown) and inserts it after the
  // current row.
  void InsertGridDispRow();
  // Deletes the selected definition rows after asking and renumbers the others; refused when a
  // selected row is a system column.
  void DeleteGridDispRows();
  // Writes GridList options and, when the rows changed, the GridDisp rows. False when the
  // transaction failed and was rolled back (reported to the user).
  bool SaveGridSetting();
  void cmbGrid_Click();
  void chkShow_Click();
  void chkSqlNo_Click();
  void cmdCheck_Click();

  qint32 EditedGridType() const { return mGridType; }
  QString TableName() const { return mTblName; }

  // Set by every validated cell edit; the GridDisp rows are written only when it is set.
  bool IsChangeGrid = false;

  QLabel* lblGrid = nullptr;
  QComboBox* cmbGrid = nullptr;
  QLabel* lblRowHeight = nullptr;
  QLineEdit* txtRowHeigh = nullptr;
  QLabel* lblFixRows = nullptr;
  QLineEdit* txtFixRows = nullptr;
  QLabel* lblFrozenCols = nullptr;
  QLineEdit* txtFrozenCols = nullptr;
  QCheckBox* chkWordWrap = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* txtFuncList = nullptr;
  QPushButton* cmdCheck = nullptr;
  QCheckBox* chkShow = nullptr;
  QCheckBox* chkSqlNo = nullptr;
  QToolBar* tbrTop = nullptr;
  FlexGrid* grdCols = nullptr;

  // The toolbar button of a key ("Top" ... "Cancel"), nullptr when there is none.
  QAction* ToolButton(const QString& key) const;

 protected:
  void setVisible(bool visible) override;
  void done(int result) override;

 private:
  // The controls and their layout (dlgGridSetUi.cpp).
  void BuildControls();
  void SetupColumns();
  void InitSetting();
  void ApplyView(bool sortView);
  void Form_Unload();
  void grdCols_BeforeEdit(int row, int col, bool& cancel);
  void grdCols_ValidateEdit(int row, int col, bool& cancel);

  QPointer<FlexGrid> mGrid;  // the caller's grids: they may close before this dialog
  QPointer<FlexGrid> mGridSum;
  qint32 mGridType = 0;         // edited
  qint32 mAppliedGridType = 0;  // rebuilt on apply
  qint32 mShowSqlNo = 0;
  qint32 mMsgID = 0;
  QString mTblName;
  RecordsetPtr mRsTable;
  bool mLoaded = false;
  bool mRefused = false;
  bool mUnloaded = false;
  bool mFillingCombo = false;
};
