#pragma once
// dlgDBStyle: the layout designer, "数据字段设置". An administrator picks a layout of a module
// (a table layout: a DBTblList row with its DBTblField rows) or of a bill group (an OrderList
// row with its OrderField rows) and edits its settings, its placed fields on a raster of rows
// and column pairs, its report files and its formulas. In group mode it also chooses the
// layout a record group uses and creates or removes layouts derived from the group's base.
//
// Every edit is stored when it is made, each as one transaction on the configuration database
// (mdlLayoutStore); a refused edit puts the grid back and says so. There is no save step.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <map>
#include <vector>

#include "design/mdlLayoutStore.h"

class FlexGrid;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolBar;
class QLineEdit;

class dlgDBStyle : public QDialog {
 public:
  explicit dlgDBStyle(QWidget* parent = nullptr);
  ~dlgDBStyle() override;

  // ---- the interface, in its order ----
  qint32 mRet = 0;  // 1 after "OK", 2 after "Close"
  void Init(qint32 lngOrderType, qint32 lngSoftID, const QString& strDftTblRptFile);
  void InitEx(qint32 lngGridType, qint32 lngSoftID, const QString& strDftTblRptFile);
  void SetGroupType(qint32 lngGridType, qint32 lngGridTypeSel, const QString& sGName);
  qint32 GetSelObj() const { return mlngSelObj; }

  // ---- state ----
  qint32 mlngSoftID = 0;
  qint32 mlngSelObj = 0;
  QString mstrTblList;
  QString mstrTblField;
  QString mstrTblName;
  QString mstrDftRptTable;
  qint32 mlngPageGridType = 0;
  qint32 mlngGroupGridType = 0;
  qint32 mlngFieldGridType = 0;
  QString mstrGroupName;
  qint32 mlngGroupMode = 0;

  // ---- controls ----
  QComboBox* cmbType = nullptr;
  QLabel* lblMsg = nullptr;
  QToolBar* tbrToolBar = nullptr;
  FlexGrid* grdPage = nullptr;
  QTabWidget* TabPropEx = nullptr;
  FlexGrid* grdField = nullptr;
  FlexGrid* grdPropEx = nullptr;
  QToolBar* tbrTop = nullptr;
  FlexGrid* grdProp = nullptr;
  QPlainTextEdit* txtFuncList = nullptr;
  QLineEdit* txtFieldListCalc = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdCheck = nullptr;
  // The context menu shown last (CmdBars' "Popup"); its actions carry their identifiers.
  QMenu* mPopup = nullptr;

  // ---- operations ----
  void LoadTableList(qint32 lngSoftID);
  void LoadFieldList(qint32 lngGridType);
  void LoadLayoutRaster(qint32 lngObjID);
  void LoadDftRpt(qint32 lngObjID);
  void LoadFieldProps(qint32 lngFieldID);
  void LoadFuncList(qint32 lngObjID);
  bool SaveFuncList(qint32 lngObjID);
  void CheckFuncList();
  void ProcAddDelGridType(qint32 mode);
  void ProcAdd();
  void DeleteLayoutRow(qint32 mode);
  bool HasSameEx();
  void AutoFillLayout();
  // Kind 0: the layout list's menu; 1: the raster's. Shown at the mouse, not waited for.
  void ShowPopupMenu(qint32 kind);
  void CmdBars_Execute(qint32 id);
  void tbrToolBar_ButtonClick(const QString& key);
  void tbrTop_ButtonClick(const QString& key);

  // The entries the raster's content columns offer, in order (the remark line last).
  const std::vector<mdlDesign::FieldEntry>& FieldEntries() const { return entries_; }
  mdlDesign::LayoutTables Tables() const;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  // dlgDBStyleUi.cpp
  void BuildUi();
  // dlgDBStyle.cpp
  bool Form_Load();
  void Form_Unload();
  void FillKindChooser();
  void cmbType_Click();
  void grdPage_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
  void SelectLayoutRow(int row);
  void Preview();
  void Unload();
  bool ConfirmFormulaEdits();
  // dlgDBStyleRaster.cpp
  void grdField_BeforeEdit(int row, int col, bool& cancel);
  void grdField_ValidateEdit(int row, int col, bool& cancel);
  void grdField_AfterEdit(int row, int col);
  void grdField_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
  void NumberRasterRows(int from);
  // dlgDBStyleProps.cpp
  void grdPage_BeforeEdit(int row, int col, bool& cancel);
  void grdPage_ValidateEdit(int row, int col, bool& cancel);
  void grdPage_CellButtonClick(int row, int col);
  void grdProp_BeforeEdit(int row, int col, bool& cancel);
  void grdProp_CellButtonClick(int row, int col);
  void grdPropEx_BeforeEdit(int row, int col, bool& cancel);
  void grdPropEx_ValidateEdit(int row, int col, bool& cancel);
  // Tells the user that an edit was not stored.
  void SayNotStored(const QString& why);

  bool loaded_ = false;
  bool unloaded_ = false;
  bool loadingList_ = false;
  std::vector<mdlDesign::FieldEntry> entries_;
  QString entryList_;    // the content columns' drop-down
  QString captionList_;  // the title columns' drop-down
  // The formula texts as last loaded or saved, to tell unsaved edits.
  QString savedFuncList_, savedFieldListCalc_;
};
