#pragma once
// "导入记录": rows of a workbook sheet, an Access table or a CSV file into a record table (mode
// 0, the list windows' "导入") or into the detail table of one record (mode 2, a property
// page's "导入"). One window serves every caller: an entry finds it (or makes it), sets it up
// for its target with Init and shows it modeless over the main window.
//
// The user picks the kind and the file, a sheet or table, corrects the column matches in the
// match row of the preview (row 1: a drop-down of the target's captions) and presses "导入".
// The rows then go in through mdlImp (one transaction for the whole import); at the end a
// summary says what became of every row and offers to save that list. While an import runs, the
// import command and closing the window are refused.
#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

#include "exchange/mdlImpRows.h"
#include "lists/mdlDict.h"

class DataLink;
class FlexGrid;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolBar;

class dlgImpData : public QDialog {
  Q_OBJECT
 public:
  explicit dlgImpData(QWidget* parent = nullptr);
  ~dlgImpData() override;

  // The one window of the program: found while it lives, else made.
  static dlgImpData* Instance(bool create);

  // Set-up for a record table (lImpType 0) or a detail table (2).
  void Init(QWidget* frmP, qint32 lngParentID, qint32 lngGridType, const QString& TableGroup,
            const QString& Table, FlexGrid* grid, const QString& Caption, qint32 lImpType);
  QString GetCaption() const { return mCaption; }

  // ---- sources ----
  void cmdBrow_Click();
  void cmdBrowEx_Click();
  // Opens the file of txtFile by its kind; flag 1 reads the first sheet at once.
  void OpenSource(int flag);
  void cmbSheet_Click();
  // Reads the sheet or table of cmbSheet's index into the preview; false after a message.
  bool FillTable(int sheet);
  // flag is kept for callers; every loader puts the titles in row 1.
  void AutoMatchColumns(int flag);

  // ---- the import ----
  void tbrTop_ButtonClick(const QString& key);
  void CheckImportReady();
  void ApplyMatchKeys();
  // The key of the target column with that caption (as stored or as the drop-down shows it).
  QString TargetKey(const QString& caption) const;
  void ProcInsDataEx();
  void ProcImpProp();
  bool Importing() const { return mbInseting; }
  // What the last import did (empty before the first).
  const mdlImp::ImpReport& LastReport() const { return mLastReport; }

  // Rows per batch within the import's transaction (tests use small batches).
  int mBatchRows = 5000;

  // ---- controls ----
  QToolBar* tbrTop = nullptr;
  QGroupBox* FrameType = nullptr;
  QList<QRadioButton*> optDbType;
  QList<QLabel*> lblTil;
  QLineEdit* txtFile = nullptr;
  QPushButton* cmdBrow = nullptr;
  QPushButton* cmdBrowEx = nullptr;
  QComboBox* cmbSheet = nullptr;
  QGroupBox* FrameRange = nullptr;
  QList<QRadioButton*> optRang;
  QCheckBox* chkCheck = nullptr;
  QCheckBox* chkCheckName = nullptr;
  QCheckBox* chkCodeAuto = nullptr;
  QCheckBox* chkDftDate = nullptr;
  QCheckBox* chkImpCol = nullptr;
  QCheckBox* chkImpRowPos = nullptr;
  QCheckBox* chkAutoGroup = nullptr;
  QLabel* lblGroup = nullptr;
  QComboBox* cmbGroup = nullptr;
  FlexGrid* grdTbl = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 public slots:
  void reject() override;

 private:
  void BuildUi();
  void Form_Load();
  void Form_Unload();
  void CancelImport();
  void LoadGroups();
  void grdTbl_BeforeEdit(int row, int col, bool& cancel);
  void grdTbl_ValidateEdit(int row, int col, bool& cancel);
  void SetImportEnabled(bool enabled);
  int DbType() const;
  mdlImp::ImpOptions Options() const;
  mdlImp::ImpHooks Hooks(class ProgressScope* progress);
  // One run of an insertion: busy, with progress, its report kept.
  void RunImport(const std::function<mdlImp::ImpReport(const mdlImp::ImpOptions&, const mdlImp::ImpHooks&)>& insert);
  // After an import: the new records in the target grid, the summary, the list offered.
  void FinishImport(const QString& procedure);
  void ShowNewRows();
  void OfferList();
  DataLink* db() const;

  QWidget* mfrmP = nullptr;
  FlexGrid* mGrid = nullptr;
  qint32 mlngGridType = 0;
  qint32 mlngParentID = 0;
  qint32 mlngGroupValue = 0;
  QString mTableGroup;
  QString mTable;
  QString mCaption;
  qint32 mlImpType = 0;
  OrderedDict<clsCalcParm> mDicCol;
  QString mstrCaptionList;
  bool mLoaded = false;
  bool mbInseting = false;
  mdlImp::ImpReport mLastReport;
};

namespace mdlIO {

// The record window's "导入": the window's table, grouped by its group table, into the grid.
void ProcImport(QWidget* frmP, qint32 lngParentID, qint32 lngGridType, const QString& TableGroup,
                const QString& Table, FlexGrid* grid, const QString& Caption);
// A property page's "导入": rows of the page's table for the record lngParentID.
void ProcImportProp(QWidget* frmP, qint32 lngParentID, qint32 lngGridType, const QString& TableGroup,
                    const QString& Table, FlexGrid* grid, const QString& Caption);

}  // namespace mdlIO
