#pragma once
// "工资帐套导入设置": the salary data to take into a grid: an account set, one salary month of it,
// and, ticked in a grid, the salary items. Configured by Init, read back through mRet and
// mlngGZZTID after a modal show. Items edited in the grid are written back to their rows of
// GZ_ZTDetail, the table the grid shows.
#include <QDialog>
#include <QString>

class DataLink;
class FlexGrid;
class QComboBox;
class QLabel;
class QMenu;
class QToolBar;

class dlgImpSet : public QDialog {
  Q_OBJECT
 public:
  explicit dlgImpSet(QWidget* parent = nullptr);
  ~dlgImpSet() override;

  // The grid type of the salary-item grid; call before showing.
  void Init(qint32 lGridType);

  qint32 mRet = 2;
  qint32 mlngGZZTID = 0;
  QString mstrCurTypeID;
  // The data file the dialog reads and writes; the current data file when none is handed over.
  DataLink* mDbAdo = nullptr;

  QLabel* Label1 = nullptr;
  QComboBox* cmbZT = nullptr;
  QLabel* Label2 = nullptr;
  QComboBox* cmbGZZT = nullptr;
  QLabel* Label3 = nullptr;
  FlexGrid* grdPage = nullptr;
  QToolBar* tbrTop = nullptr;
  QMenu* popMenu = nullptr;

  // The pop-up menu's commands: 2 tick all, 3 untick all, 4 the grid settings.
  void RunPopCommand(int command);
  // The toolbar's buttons by key ("ok", "cancel", "exit").
  void tbrTop_ButtonClick(const QString& key);
  void cmbZT_Click();

 public slots:
  void reject() override;

 private:
  void Form_Load();
  void grdPage_ValidateEdit(int row, int col, bool& cancel);
  DataLink* db() const;

  qint32 mlngGridType = 0;
  bool loaded_ = false;
  QString editBefore_;
};
