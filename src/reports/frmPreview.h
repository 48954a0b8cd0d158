#pragma once
// The report window: a caller hands it a template, the data file's connection text, its
// recordsets, report parameters, a title and a grid; the window opens the template in its report
// control (ExcelRpt), fills it and then previews it, prints it at once, exports it to a workbook,
// or shows the unfilled template for design. Each report gets a window of its own (made through
// mdlReport::NewReportWindow); showing it loads it, and loading opens and fills the template.
//
// Template conventions the filling reads (the designer writes them):
//   user value of (1,1)   report kind: 1 main/detail, 1000 grid print, 1001/1003 no data step,
//                         any other value a plain report
//   user value of (1,2)   minimum rows per page of a main/detail report
//   user value of (2,1)   first header row of a grid print
//   user string of (2,2)  sub-table list "row,gridtype|row,gridtype"
//   user string "subrs2"/"subrs3" in column 1: rows of the second and third detail lists
//   a cell's user string (one key, or keys joined by "|") or its text naming a parameter key
//   user value 1005: dynamic picture (the filled text is a picture path); 5/6 code cells
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>

#include "platform/db/Recordset.h"
#include "system/ReportLink.h"

class FlexGrid;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QStackedWidget;
class QTabBar;
class QTimer;
class QToolBar;
class ReportSheet;
class frmPreviewDesignView;

class frmPreview : public QDialog, public IReportWindow {
  Q_OBJECT

 public:
  explicit frmPreview(QWidget* owner = nullptr);
  ~frmPreview() override;

  // ---- set-up by the callers (none of them shows the window) ---------------------------
  QDialog* Dialog() override { return this; }
  void Init(qint32 lPriViewType, const QString& sFileName, const QString& sDBSource, RecordsetPtr rs,
            RecordsetPtr rsSub) override;
  void SetDirectToPrint(qint32 lDirectToPrint) override { mlngDirectToPrint = lDirectToPrint; }
  void SetExportExcel(qint32 lngExportExcel, const QString& strExcelFile);
  // Lower-cases the key and replaces an entry of that key.
  void AddParm(const QString& sKey, const QVariant& sValue);
  void SetParms(const QVariantMap& dicParms, const QString& strTitle, FlexGrid* grid) override;
  void SetFileName(const QString& sFileName) { mstrFileName = sFileName; }
  // Hands the connection text to the control at once; the stored text stays.
  void SetDatabaseSource(const QString& sDBSource);
  void SetDataRSSub(RecordsetPtr rsSub2, RecordsetPtr rsSub3) override;
  // Bind the control at once (one recordset; main and detail).
  void SetRecordset(RecordsetPtr rs);
  void SetMainSubRecordSet(RecordsetPtr rsMain, RecordsetPtr rsSub);

  // ---- life cycle ------------------------------------------------------------------------
  // Opens and fills the template once; showing the window does it.
  void Form_Load();
  // Opens a template and carries out the caller's choice (fill, export, direct print).
  // lOpentype -1 takes the current tab.
  void OpenRptFile(const QString& sFileName, qint32 lOpentype, bool bReOpenFile = false);
  void Timer1_Timer();
  // Unloads the window (Form_Unload) and closes it with the result.
  void done(int r) override;
  // Shown modally: the load runs first, and a load that printed or exported the report ends
  // the window at once instead of running a loop for a window nobody sees.
  int exec() override;
  void Form_Unload();

  // ---- filling ---------------------------------------------------------------------------
  // Fills (view type 0) or restores the unfilled template (view type 1).
  void PrintPreviewEx(bool PreviewMode, qint32 lOpentype, bool IsAfterPrintPreview = false);
  bool BuildRptData();
  void BindRecordsets();
  void FillCodeCells();
  void chkMainSub_Click();

  // ---- sub-tables ------------------------------------------------------------------------
  void BuildSubRptList();
  void BuildSubRpt(qint32 lRowStart, qint32 lGridType);
  void BuildSubRptOtherList();
  void BuildSubRptOther(qint32 lRowStart, RecordsetPtr rs);

  // ---- output ----------------------------------------------------------------------------
  // The print dialog (through the modal seam), then the printer.
  void PrintReport();
  // Asks for a file and writes the filled report there; the chosen path, empty when nothing
  // was written.
  QString ExportPdf();
  QString ExportExcel();
  // Redraws the preview pages from the sheet.
  void RefreshPreview();

  // ---- the two modes (the designer builds on these) --------------------------------------
  void AdjustRptChange(qint32 lOpentype);
  void LoadPropDisp(qint32 lOpentype);
  void InitSys_Info();
  void tabRpt_Switch(int fromTab, int toTab);

  // ---- grid and picture printing, formatting aids (frmPreviewGrid.cpp) --------------------
  // The grid handed over by SetParms copied into the sheet (report kind 1000); false after a
  // failure, which has been logged and shown: the report is then not printed.
  bool ImportGridToSheet();
  static QString MergeText(const QString& sText);
  // A picture (a chart) printed through the template instead of data; the sizes are not used.
  void SetPrintPicture(const QImage& picChart, qint32 lWidth = 0, qint32 lHeight = 0);
  void PrintPicture(bool PreviewMode, qint32 lOpentype, const QImage& picChart);
  // The sheet's pop-up entries, added when the window loads.
  void AddSheetPopupItems();
  // True when the last fill failed: nothing is printed or exported from it.
  bool FillFailed() const { return mbFillFailed; }
  // True once the report went to a printer or was written as a PDF file since Init: the
  // callers that mark what was printed ask it after the window closed.
  bool Printed() const { return mbPrinted; }
  // ---- end of grid and picture printing ---------------------------------------------------

  // ---- read by callers and tests ---------------------------------------------------------
  ReportSheet* Sheet() const { return ExcelRpt; }
  QString FileName() const { return mstrFileName; }
  qint32 ViewType() const { return mlngViewType; }
  bool IsLoadedFlag() const { return mlngLoaded == 1; }
  const QVariantMap& Parms() const { return mdicParms; }

  // The template snapshot taken right after a template is opened (the unfilled template).
  QVariant mvRptBuf;

  // ---- controls --------------------------------------------------------------------------
  ReportSheet* ExcelRpt = nullptr;
  QTabBar* tabRpt = nullptr;
  QStackedWidget* picRpt = nullptr;  // page 0 the preview, page 1 the design area
  QPrintPreviewWidget* prvRpt = nullptr;
  QWidget* picDesign = nullptr;
  QToolBar* tbPreview = nullptr;
  QCheckBox* chkMainSub = nullptr;
  QLabel* lblMsgTotal = nullptr;
  QTimer* Timer1 = nullptr;

 protected:
  void setVisible(bool visible) override;

 private:
  void buildControls();
  void tbPreview_ButtonClick(const QString& key);
  void paintPreview(QPrinter* printer);
  void setMainSubCheck();
  // After a direct print or an export the window goes without having been seen.
  bool runsHidden() const;
  void reportSubFieldMissing(const QString& name);
  void writeSubRows(qint32 lRowStart, const QStringList& fields, Recordset& rs, bool keepMarks);

  QString mstrFileName;
  QString mstrDBSource;
  qint32 mlngViewType = 0;
  bool mbDesignTouched = false;
  RecordsetPtr mrs;
  RecordsetPtr mrsSub;
  RecordsetPtr mrsSub2;
  RecordsetPtr mrsSub3;
  QVariantMap mdicParms;
  QString mstrTitle;
  QPointer<FlexGrid> mGrid;
  qint32 mlngExportExcel = 0;
  QString mstrExcelFile;
  bool mbPrintPicture = false;
  qint32 mlngDirectToPrint = 0;
  qint32 mlngLoaded = 0;
  bool mbLoading = false;
  // The load printed or exported the report: the window goes without being shown.
  bool mbGoesUnseen = false;
  bool mbUnloaded = false;
  // The tab shown before a switch, and a switch made by the window itself (no save question).
  int mlngTabShown = 0;
  bool mbSwitchingTab = false;
  std::unique_ptr<QPrinter> mPrinter;  // the preview's page device
  bool mbSettingCheck = false;
  // Company variables for the designer: "l_" + code -> name, and the list "无|name|...".
  QVariantMap mdicSysInfo;
  QString mstrSysInfoList;
  // Grid and picture printing: the picture to print, and a fill that failed.
  QImage mPicChart;
  bool mbFillFailed = false;
  bool mbPrinted = false;
  // Sub-table fields already reported missing during one fill: each is named once.
  QStringList mMissingSubFields;

  // ==== design mode (frmPreviewDesign*.cpp) ===============================================
 public:
  // Fills both property grids for the cell (whole numbers passed as variants).
  void LoadPropField(const QVariant& vRow, const QVariant& vCol);
  void grdProp_BeforeEdit(int row, int col, bool& cancel);
  void grdPropEx_BeforeEdit(int row, int col, bool& cancel);
  void grdProp_ValidateEdit(int row, int col, bool& cancel);
  void grdPropEx_ValidateEdit(int row, int col, bool& cancel);
  void grdPropEx_CellButtonClick(int row, int col);
  void tbToolBar_ButtonClick(const QString& key);
  // A border entry: the button's key and the kind of lines (SheetBorder).
  void tbToolBar_ButtonMenuClick(const QString& buttonKey, int kind);
  void tbRptEx_ButtonClick(const QString& key);
  void tbToolBarEx_ButtonMenuClick(const QString& key);
  bool DesignTouched() const { return mbDesignTouched; }

  QToolBar* tbToolBar = nullptr;
  QToolBar* tbRptEx = nullptr;
  QToolBar* tbToolBarEx = nullptr;
  QComboBox* cmbFontName = nullptr;
  QComboBox* cmbFontSize = nullptr;
  QComboBox* cmbLineStyle = nullptr;
  FlexGrid* grdProp = nullptr;
  FlexGrid* grdPropEx = nullptr;
  frmPreviewDesignView* grdDesign = nullptr;

 private:
  void buildDesignControls();
  // Shows the design controls for view type 1 and hides them for 0.
  void designModeShown(qint32 lOpentype);
  // Design changes not saved: asks whether to save them before they are lost (closing the
  // window, opening another template).
  bool designAskToSave();
  void designCurrentCellChanged(int row, int col);
  // The style buttons pressed as the current cell's style is.
  void designSyncButtons();
  QAction* designButton(QToolBar* bar, const QString& key) const;
  void designOpen();
  bool designSave();
  bool designSaveAs();
  void designPrintPreview();
  void designPageSetup();
  void designPrinterSetup();
  void designPageSetting(const char* key, const char* title, const char* explanation);
  void designCellRole(qint32 value, const char* question, const char* done);
  void designSubRptList();
  void designPageSubtotal(int r1, int c1, int r2);
  void designFixedRows();
  void designDataField();
  void designUserString();
  void designColor(bool back);
  void designPicture(bool inCell);
  // ==== end of design mode ================================================================
};

namespace mdlRpt {

// Writes the report parameters into the cells that name them (user string keys, texts that are
// keys).
void CalcRptUserValue(ReportSheet& sheet, const QVariantMap& parms);
// Registers the report window with the callers (record input dialog, statistics ...).
void InstallReportWindow();

}  // namespace mdlRpt
