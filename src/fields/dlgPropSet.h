#pragma once
// "属性页显示设置": the user renames, hides and shows and reorders the property pages of a
// module (TabPropInfo rows of the configuration database), then asks the record window to
// rebuild its pages. Shown non-modally over the main window; one instance lives for the run,
// and each showing reads the rows afresh.
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QtGlobal>

class FlexGrid;
class dlgGridSet;
class QCheckBox;
class QComboBox;
class QHideEvent;
class QLabel;
class QShowEvent;
class QToolBar;

// What a window that shows property pages offers the page settings dialog.
class ITabPropHost {
 public:
  virtual ~ITabPropHost() = default;
  // Rebuilds the window's second set of pages from its page table (lObjID below 1: all pages
  // of the module).
  virtual void InitTabPropEx(qint32 lObjID = 0) = 0;
};

class dlgPropSet : public QDialog {
  Q_OBJECT

 public:
  explicit dlgPropSet(QWidget* parent = nullptr);
  ~dlgPropSet() override;

  // The record window whose pages are edited (told to rebuild them on apply), the grid type
  // of the page grid (the record window passes 112) and the module whose rows are listed.
  void Init(QWidget* frmP, qint32 lGridType, qint32 lSoftID);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Form_Load();
  void Form_Unload();
  void tbrTop_ButtonClick(const QString& strKey);
  void grdPage_BeforeEdit(int row, int col, bool& cancel);
  void grdPage_AfterEdit(int row, int col);
  void chkSqlNo_Click();
  void cmbGrid_Click();

  // Writes the shown rows' captions and visible flags (one transaction); true when every row
  // was written. On failure *error holds the reason and nothing is written.
  bool SaveRows(QString* error);
  // Saves (when something changed) and has the record window rebuild its pages; a failed save
  // is reported and asks for no rebuild. True when saved.
  bool Apply();
  // Shows the sort column or the display columns as the check box says.
  void ApplySortView();
  void SetColHiddenByKey(const QString& key, bool hidden);

  QPointer<QWidget> mfrmP;
  qint32 mlngGridType = 0;
  qint32 mlngSoftID = 0;
  QString mstrTableName;
  bool mbChanged = false;
  qint32 mlngSortView = 0;
  // The grid settings dialogs opened from here: they edit the page grid, so they must not
  // outlive it.
  QList<QPointer<dlgGridSet>> mGridSets;

  QWidget* elcMain = nullptr;
  QLabel* lblGrid = nullptr;
  QComboBox* cmbGrid = nullptr;
  QToolBar* tbrTop = nullptr;
  FlexGrid* grdPage = nullptr;
  QCheckBox* chkSqlNo = nullptr;
};
