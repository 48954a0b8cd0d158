#pragma once
// The salary-month window (caption "打开", "月末处理" at month end): lists the months of a
// salary account set, opens a month (adding sheet rows for the account set's employees who
// have none), adds a month with its sheet built from the employees and the default month's
// salary values, deletes months with their sheets, and edits a month's full-attendance days.
#include <QDialog>
#include <QPointer>

class FlexGrid;
class QComboBox;
class QLabel;
class QMenu;
class QToolBar;

class dlgWzdGZ : public QDialog {
  Q_OBJECT

 public:
  explicit dlgWzdGZ(QWidget* parent = nullptr);
  ~dlgWzdGZ() override;

  // 0 choose and open a month, 1 month-end processing. Called before the window is shown.
  void Init(int lMode);
  // Fills the controls (called when the window is shown).
  void LoadForm();

  // Rebuilds the sheet of month lGZZTID of account set lZTID: one row per existing employee
  // of the account set, and, when the account set has a default month, each employee's
  // numeric salary values copied from it. The rows are written together or not at all.
  void InitGZZTInfo(qint32 lGZZTID, qint32 lZTID);

  // The toolbar's work by key ("ok", "add", "delete"/"del", "import", "exit"/"cancel").
  void tbrTop_ButtonClick(const QString& key);
  // Adds the month of the given year and month to the chosen account set; false when it
  // exists already (after the warning) or could not be written. The new month's ID.
  qint32 AddMonth(int year, int month);
  // Opens the grid's current month; false when no month row is current.
  bool ProcOpenFile();
  // Deletes the selected months and the sheets of those actually deleted.
  void ProcDelete();
  // Writes an edited full-attendance day count of the month on the grid row.
  void SaveQQDays(int row, const QString& text);
  // Stand-alone data files only: copies a chosen data file into the work folder under the
  // first free name and lists it in the data-file manager. The file and its list row are
  // written together or not at all.
  void ProcImport();

  // The month list's pop-up menu: kind 0 holds "显示隐藏列", any other kind is empty.
  void ShowPopupMenu(int kind);
  QMenu* PopupMenu() const { return popup_; }  // the last pop-up shown
  // The pop-up's "显示隐藏列": the grid settings of the month list, modal over the main window.
  void ShowGridSet();

  // The account set's list selects the account set; the month list.
  QComboBox* cmbZT = nullptr;
  FlexGrid* grdPage = nullptr;
  QToolBar* tbrTop = nullptr;

  // The chosen account set and, after a month was opened, that month.
  qint32 mlngZTID = 0;
  qint32 mlngGZZTID = 0;
  qint32 mlngIsJZ = 0;
  QString mstrGZZTName;
  int ModalResult = 0;  // 1 when a month was opened

 protected:
  void done(int r) override;

 private:
  void loadMonths();

  int mode_ = 0;
  bool loaded_ = false;
  QPointer<QMenu> popup_;
};
