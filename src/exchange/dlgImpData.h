#pragma once
// "导入记录": rows of a workbook sheet, an Access table or a CSV file into a record table (mode
// 0, the list windows' "导入"), into the detail table of one record (mode 2, a property page's
// "导入") or as goods lines into a window's line grid (mode 1, a bill's line toolbar). One
// window serves every caller: an entry finds it (or makes it), sets it up for its target with
// Init or InitEx and shows it modeless over the main window.
//
// The user picks the kind and the file, a sheet or table, corrects the column matches in the
// match row of the preview (row 1: a drop-down of the target's captions) and presses "导入".
// A column is matched by its title: a caption of the list, or the label the entry form gives
// the field; a column matched to nothing reads "无" in the match row, in its own colour, and
// the import names such columns before it starts and again in its summary, so that no column
// of the file is left out unseen. The rows then go in through mdlImp (one transaction for the
// whole import); at the end a summary says what became of every row and offers to save that
// list. While an import runs, the import command and closing the window are refused.
#include <QDialog>
#include <QHash>
#include <QList>
#include <QPair>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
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

// One chosen row of the preview as a goods line: its goods code (the column keyed CLCode, else
// Code) and the texts of the line's columns it carries, by column key.
struct ImpGoodsLine {
  int number = 0;  // the row's number in the source
  QString code;
  QHash<QString, QString> cells;
};
// The options of the goods-line import the target reads.
struct ImpLineOptions {
  bool loadByCode = false;      // chkCodeAuto: the goods data by the code
  bool atRow = false;           // chkImpRowPos: after the grid's current row, else appended
  bool refuseExisting = false;  // chkCheck: a code already on the lines is not added again
  QString lineTable;            // the bill kind's line table
  qint32 ownerID = 0;           // the bill's ID (0: not saved yet)
};
// What became of one goods line.
struct ImpLineResult {
  enum Outcome { Added, NoGoods, OnLines, Refused };
  Outcome outcome = Refused;
  QString reason;  // Refused: why
};
// A window that takes imported goods lines (a bill window): the import window hands it the
// chosen rows; lines go in through the window's own line insertion.
class IImpLineTarget {
 public:
  virtual ~IImpLineTarget() = default;
  // One result per line, in the order given.
  virtual QList<ImpLineResult> ImportGoodsLines(const QList<ImpGoodsLine>& lines, const ImpLineOptions& options) = 0;
  // A scanned code list: the preview itself (match row included) for the window to read.
  virtual void GridImpMtlByBarCode(FlexGrid* preview) { (void)preview; }
};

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
  // Set-up for goods lines (mode 1) into grid: the target columns are the line grid type's;
  // Table and lObjID the bill's line table and ID. target (a QObject that is an
  // IImpLineTarget, usually a child of frmP) receives the lines; with a non-empty Field the
  // preview goes to its GridImpMtlByBarCode instead.
  void InitEx(QWidget* frmP, FlexGrid* grid, qint32 lngGridType, const QString& Table, qint32 lObjID,
              const QString& Field, QObject* target);
  qint32 Mode() const { return mlImpType; }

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
  // The match cell (row 1) of the column shows whether the column feeds a target column: an
  // unmatched one in its own colour.
  void ShowMatch(int col);
  // The titles of the source columns that are matched to no target column, left to right.
  QStringList LeftOutColumns() const;

  // ---- the import ----
  void tbrTop_ButtonClick(const QString& key);
  void CheckImportReady();
  void ApplyMatchKeys();
  // The key of the target column with that caption (as stored or as the drop-down shows it).
  QString TargetKey(const QString& caption) const;
  void ProcInsDataEx();
  void ProcImpProp();
  // Mode 1: the chosen rows to the target as goods lines, then what became of them.
  void ProcImpMtl();
  // The goods lines of the chosen rows (rows without a code column give none).
  QList<ImpGoodsLine> GoodsLines(const QList<int>& rows) const;
  // "成功导入n条记录!" and the codes not imported, by reason.
  static QString GoodsLineSummary(const QList<ImpGoodsLine>& lines, const QList<ImpLineResult>& results);
  bool Importing() const { return mbInseting; }
  // What the last import did (empty before the first).
  const mdlImp::ImpReport& LastReport() const { return mLastReport; }

  // Rows per batch within the import's transaction (tests use small batches).
  int mBatchRows = mdlImp::ImpOptions().batchRows;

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
  void LoadFormLabels();
  // The controls of the mode: the group list and the code check for records and details, the
  // load-by-code option for goods lines.
  void ShowModeControls();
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
  // The entry form's labels of the target's columns (label, key), in the form's order: a title
  // that is no caption may be the label the user knows the field by.
  QList<QPair<QString, QString>> mFormLabels;
  // The source's own title of every preview column, as read (the match puts a caption there).
  QStringList mSourceTitles;
  QString mstrCaptionList;
  bool mLoaded = false;
  bool mbInseting = false;
  mdlImp::ImpReport mLastReport;
  // Mode 1.
  QString mField;
  qint32 mlObjID = 0;
  QPointer<QObject> mLineTarget;
};

namespace mdlIO {

// The record window's "导入": the window's table, grouped by its group table, into the grid.
void ProcImport(QWidget* frmP, qint32 lngParentID, qint32 lngGridType, const QString& TableGroup,
                const QString& Table, FlexGrid* grid, const QString& Caption);
// A property page's "导入": rows of the page's table for the record lngParentID.
void ProcImportProp(QWidget* frmP, qint32 lngParentID, qint32 lngGridType, const QString& TableGroup,
                    const QString& Table, FlexGrid* grid, const QString& Caption);
// A line grid's "导入": goods lines of the chosen rows handed to target (see InitEx); with a
// Field, the preview itself ("导入卡号").
void GridImportMtl(QWidget* frmP, FlexGrid* grid, qint32 lngGridType, const QString& Table, qint32 lObjID,
                   QObject* target, const QString& Field = {});

}  // namespace mdlIO
