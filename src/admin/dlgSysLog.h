#pragma once
// "系统日志": the operation log (Sys_Log of the current data file) for a date range, newest
// first and at most a chosen number of rows. Administrators delete the selected rows and
// export the list. Shown modeless over the main window; one instance while it is open.
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QtGlobal>

class FlexGrid;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QMenu;
class QHideEvent;
class QShowEvent;
class QToolBar;

class dlgSysLog : public QDialog {
  Q_OBJECT

 public:
  explicit dlgSysLog(QWidget* parent = nullptr);
  ~dlgSysLog() override;

  // The grid type of the list (110 from every caller); the table is "Sys_Log".
  void Init(qint32 lGridType);

  // The list's query: at most n rows logged after start and up to end (inclusive), newest
  // first. Dates are ISO text: "#...#" for the file database (dbType 0), quoted on the server.
  static QString BuildLogQuery(qint32 dbType, qint32 n, const QDateTime& start,
                               const QDateTime& end);
  // The row limit typed into the box: a whole number from 1 up; false for anything else.
  static bool ParseRowLimit(const QString& text, qint32* n);

  // Reloads the list; false (after telling the user) when the row limit is not a number or
  // the list could not be read.
  bool LoadList();
  // The toolbar and context-menu commands (keys compared in lower case; menu IDs 1 to 3).
  void tbrTop_ButtonClick(const QString& strKey);
  void CmdBars_Execute(int id);

  FlexGrid* Grid() const { return grdPage; }
  QDateTimeEdit* StartPicker() const { return dtpStart; }
  QDateTimeEdit* EndPicker() const { return dtpEnd; }
  QComboBox* RowCountBox() const { return cmbRsCount; }
  QMenu* ContextMenu() const { return CmdBars; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void BuildControls();  // dlgSysLogUi.cpp
  void Form_Load();
  void Form_Unload();
  void grdPage_MouseDown(int button, int shift, double x, double y);
  // Refusal messages of the two administrator tests.
  bool ToolbarAdminRefused(bool forExport);
  bool MenuDeleteRefused();
  void DeleteRows();
  void ExportRows();

  qint32 mlngGridType = 0;
  QString mstrTableName;
  bool mbLoaded = false;
  // The column settings opened from the context menu: owned by the main window, they work on
  // grdPage, so they go when this window goes.
  QList<QPointer<QDialog>> mGridSets;

  QLabel* lblStart = nullptr;
  QDateTimeEdit* dtpStart = nullptr;
  QLabel* lblEnd = nullptr;
  QDateTimeEdit* dtpEnd = nullptr;
  QLabel* lblRsCount = nullptr;
  QComboBox* cmbRsCount = nullptr;
  QToolBar* tbrTop = nullptr;
  FlexGrid* grdPage = nullptr;
  QMenu* CmdBars = nullptr;
};
