#pragma once
// The statistics window: the tree of the module's statistics entries (AnlyList), the chosen
// entry's condition layout, field conditions and options, and its result page by page with
// sub-totals, a total from the database and a chart.
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QVector>
#include <QWidget>

#include "platform/db/Recordset.h"
#include "objects/dlgTree.h"
#include "reports/mdlAnlySql.h"

class ChartView;
class ControlItem;
class ControlItems;
class clsMtl;
struct FieldKeyPressArgs;
class FlexGrid;
class QAction;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

class frmReport : public QWidget, public IControlTextReceiver {
  Q_OBJECT

 public:
  explicit frmReport(QWidget* owner = nullptr);
  ~frmReport() override;

  // ---- set-up by the openers (takes effect when the window loads) ------------------------
  void Init(qint32 lAnlyType, const QString& strTablName, const QString& strRptIndex, bool bShowNav);
  void SetRemindFlag() { mlngRemindFlag = 1; }
  void SetClickSql() { mlngClickSql = 1; }
  void SetParm(qint32 lngShowDebug) { mlngShowDebug = lngShowDebug; }
  void SetCaption(const QString& caption) { mstrCaption = caption; }
  // Loads the window once (options, presets, tree, current entry); showing it does so too.
  void Form_Load();

  // ---- the entry and its run ---------------------------------------------------------------
  void InitAnlyInfo(qint32 lAnlyType, bool bSwitchLayout);
  void LoadRsToGrid(qint32 lAnlyType);
  // The finished statement of the current entry for the current data file.
  mdlAnlySql::Built BuildAnlySql();
  // The date condition of the shown layout followed by the panel conditions.
  mdlAnlySql::Built BuildDateCondition();
  mdlAnlySql::Built GetUnExecCondition();
  // Fills the chart from the result (columns Name and SumCount).
  void LoadCharToGrid(ChartView* chart, Recordset* rs);

  // ---- toolbar, paging, presets, printing, menus -------------------------------------------
  void tbrPage_ButtonClick(const QString& key);
  void tbrTop_ButtonClick(const QString& key);
  void tbrTop_ButtonMenuClick(const QString& key);
  void ProcPrintPreview(qint32 lPriViewType);
  void ProcPrintChart();
  QString GetRptFolder();
  QString GetRptFileName();
  // The pop-up menus: kind 0 the result grid's, 1 the tree's; the chosen command is run.
  QMenu* BuildPopupMenu(qint32 kind);
  void ShowPopupMenu(qint32 kind);
  void CmdBars_Execute(int id);
  void executePlan(const QString& planTable);
  // Recomputes the executed quantities and reference state of the bills rs lists (column
  // BillCode) by the entry's kind, then runs the entry again; a failure is logged and told,
  // and the entry is not run again.
  void ReClacAmountExec(const RecordsetPtr& rs);
  void treeGroup_NodeClick(QTreeWidgetItem* node);
  void treeGroup_Expand(QTreeWidgetItem* node);

  // ---- the field-condition panel -----------------------------------------------------------
  void mCtrlItems_Click(ControlItem* item);
  void mCtrlItems_GotFocus(ControlItem* item);
  void mCtrlItems_KeyPress(ControlItem* item, FieldKeyPressArgs& args);
  // The goods picker's choice (through the goods module's receiver for this window).
  void SetMtl(clsMtl& line);
  void grdPage_BeforeEdit(int row, int col, bool& cancel);
  // A picker's choice for the field whose button was clicked last.
  void SetControlText(const QString& sCode, const QString& sText, qint32 lID) override;

  // ---- state (names of the window's design) ------------------------------------------------
  qint32 mlngAnlyType = -1;
  qint32 mlngGridType = 0;
  QString mstrTableName = QStringLiteral("AnlyList");
  QString mstrRptIndex;
  bool mbShowNav = true;
  qint32 mlngShowDebug = 0;
  QString mstrCaption = QStringLiteral("报表统计");
  qint32 mlngRemindFlag = 0;
  qint32 mlngClickSql = 0;
  QString mstrDayTimeStart = QStringLiteral("00:00:00");
  qint32 mlngShowHideRpt = 0;
  qint32 mlngPageSize = 600;
  bool mbLoaded = false;
  qint32 mlngShowXJ = 0, mlngShowZJ = 0, mlngShowZero = 0, mlngQMShowZero = 0, mlngUnitHB = 0,
         mlngShowSizeColor = 0, mlngShowPiHao = 0, mlngNotShowDel = 0, mlngMegre = 0,
         mlngSqlLike = 1, mlngShowUnExec = 0;

  // The current entry.
  QString mstrSqlQuery, mstrRptFileName, mstrTblName, mstrDateCode, mstrAnlyName, mstrGroupCode,
      mstrChartType;
  qint32 mlngTblType = 0, mlngSqlConType = -1, mlngShowPhoto = 0, mlngBuildType = 0, mlngIsTip = 0,
         mlngTipDays = 30, mlngPaged = 0;
  ControlItems* mCtrlItems = nullptr;
  bool mbCondReady = false;
  QString mstrCurField;
  QString mstrRptGroup;
  QString mstrGroupTable;
  bool mbSqlEdited = false;

  // The result of the last run: paged in the database; the statement it came from.
  RecordsetPtr mAdoRsResult;
  QString mstrResultSql;
  // Named figures an analysis hands to the print (the hotel analysis); empty after any other run.
  QVariantMap mdictAnly;
  qint32 mlngPageCount = 0;
  qint32 mlngCurPage = 0;

  // ---- controls ------------------------------------------------------------------------------
  QToolBar* tbrTop = nullptr;
  QToolBar* tbrPage = nullptr;
  QComboBox* cmbFile = nullptr;
  QVector<QGroupBox*> frameSql;
  QVector<QDateTimeEdit*> dtpStart, dtpEnd;
  QVector<QLineEdit*> txtYear;
  QVector<QSpinBox*> UpDownYear;
  QVector<QComboBox*> cmbPeriod;
  QTreeWidget* treeGroup = nullptr;
  QCheckBox* chkShowRemind = nullptr;
  QGroupBox* frameSQLCon = nullptr;
  QWidget* panelHost = nullptr;
  QGroupBox* frameShow = nullptr;
  QCheckBox *chkSqlLike = nullptr, *chkNotShowDel = nullptr, *chkShowSizeColor = nullptr,
            *chkShowPiHao = nullptr, *chkUnitHB = nullptr, *chkShowZero = nullptr,
            *chkQMShowZero = nullptr, *chkShowUnExec = nullptr, *chkMegre = nullptr,
            *chkShowXJ = nullptr, *chkShowZJ = nullptr, *chkHideBF = nullptr;
  QPlainTextEdit* txtSql = nullptr;
  QTabWidget* tabRpt = nullptr;
  ChartView* msChartRpt = nullptr;
  FlexGrid* grdPage = nullptr;
  QWidget* pageBar = nullptr;
  QLineEdit* txtPageSize = nullptr;
  QLabel* lblPageInfo = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildUi();
  void connectPanel();
  QWidget* buildConditionLayouts();
  QWidget* buildOptions();
  QWidget* buildResult();
  void applyPresets();
  void loadTree();
  void addTreeLevel(QTreeWidgetItem* parent, qint64 parentId, const QString& filter);
  void saveSettings();
  void clearResult();
  void loadResultPage();
  // The entry's built-in analysis by its grid type; false when there is none or it failed.
  bool runBuiltInAnalysis();
  bool runGoodsAnalysis();  // the goods, stock and money analyses (mdlRptAnly)
  // Pop-up commands 18 and 19: the year and month of the condition layout.
  void runMonthCommand(int id);
  void addTotalRow();
  void showPageBar(bool show);
  void writePageInfo();
  bool layoutHasPickers(qint32 k) const;
  void applyDatePreset(const QString& key);
  void hideCheckedEntries();
  void toggleHiddenEntries();
  void setTipDays();
  void setShiftTime();
  QTreeWidgetItem* selectedNode() const;
  mdlAnlySql::DateInput dateInput() const;
};

namespace mdlRpt {

// The shared statistics window (created on first use, again after it was closed) set up for
// the entry and shown modeless over the main window.
void ShowReport(qint32 lAnlyType, bool bShowNav);
// The reminder window, when the module's reminder option is on / always.
void ShowRemind();
void OpenRemindWindow(const QString& unused);
// The shared window on a plan statistics entry (6032 maintenance, 6036 inspection) below the
// plan root 38, running entries on click and showing the reminder marks.
void ShowPlanReport(qint32 lAnlyType);
// The shared window, or null while none is open.
frmReport* SharedReportWindow();
// Lets the main window and the record windows open the statistics window.
void InstallStatistics();

}  // namespace mdlRpt
