#pragma once
// The reference picker "相关订单": lists the source bills a bill of the caller's kind may take
// over (or the rows of a record dialog's related table), filtered by dates, bill maker and up to
// six field filters, with the lines of the bill under the cursor; hands the chosen bills or lines
// to the calling window while it stays open (shown modal).
//
//   dlgRelOrder dlg;
//   dlg.Init(vender, customer, orderType, relGridType, target);   // the bill window
//   dlg.SetRelOrderType(relType);
//   ShowModal(&dlg);
//   // or dlg.InitRel(tableRel, dateCode, gridType, target) for the record input dialog
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <array>
#include <memory>

#include "bills/OrderRefs.h"
#include "bills/RelOrderList.h"

class FlexGrid;
class IRelOrderTarget;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QToolBar;
class QWidget;

class dlgRelOrder : public QDialog, public mdlJxc::IRelOrderPicker {
  Q_OBJECT
 public:
  static constexpr int kSlots = 6;

  explicit dlgRelOrder(QWidget* parent = nullptr);
  ~dlgRelOrder() override;

  // ---- Set-ups ------------------------------------------------------------------------------
  QDialog* Dialog() override { return this; }
  void Init(const QString& sVender, const QString& sCustomer, qint32 lngOrderType, qint32 lngRelGridType,
            IRelOrderTarget* frmP) override;
  void InitEx(qint32 lngOrderType, qint32 lngRelOrderType, qint32 lngRelGridType, IRelOrderTarget* frmP);
  void InitRel(const QString& strTableRel, const QString& strDateCode, qint32 lngRelGridType, IRelOrderTarget* frmP);
  void SetRelOrderType(qint32 lngRelOrderType) override;

  // ---- Listing and filters ------------------------------------------------------------------
  // The filter bar, the date range and the first listing (no filter); run once when shown.
  void Form_Load();
  // Lists the candidates with the filter text (" And " + f); false when the kind lists nothing.
  bool LoadRelOrderList(const QString& f);
  // The code of the partner of the name in the partner table ("" when none has the name or it
  // cannot be read: then his bills are found by the name alone).
  static QString PartnerCode(const QString& name, const QString& table);
  // The date range and the field filters as the user set them.
  QString GetDateFilterSql();
  QString GetFilterSql();
  // The lines of the current row of grid.
  void LoadProp(FlexGrid* grid);

  // ---- Commands -----------------------------------------------------------------------------
  void tbrPropEx_ButtonClick(const QString& key);
  // Command numbers of the context menus: 1 insert bills, 2 and 4 the grids' columns, 3 insert
  // lines.
  void CmdBarsExecute(int id);
  QMenu* ShowPopupMenu(int kind);
  void ProcInsert();
  void ProcInsertRelOrder();
  void ProcInsertMtl();
  void ProcSeeOrder();

  // State, read by tests.
  qint32 OrderType() const { return mlngOrderType; }
  qint32 RelOrderType() const { return mlngRelOrderType; }
  qint32 LineGridType() const { return mlngLineGridType; }
  const QString& Table() const { return mstrTable; }
  const QString& LastListSql() const { return mstrLastSql; }

  // ---- Controls -----------------------------------------------------------------------------
  QToolBar* tbrPropEx = nullptr;
  FlexGrid* grdPage = nullptr;
  FlexGrid* grdProp = nullptr;
  QDateTimeEdit* dtpStart = nullptr;
  QDateTimeEdit* dtpEnd = nullptr;
  QLabel* lblStart = nullptr;
  QLabel* lblEnd = nullptr;
  QComboBox* cmbUserID = nullptr;
  QLabel* Label3 = nullptr;
  std::array<QLabel*, kSlots> lblField{};
  std::array<QComboBox*, kSlots> cmbField{};
  std::array<QPushButton*, kSlots> cmdField{};
  QCheckBox* chkSqlLike = nullptr;
  QGroupBox* frameSQLCon = nullptr;
  QWidget* FrameSql = nullptr;
  QSplitter* elcMain = nullptr;
  QWidget* elcProp = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void buildWidgets();
  void connectCommands();
  void InitFilterBar();
  // The line band shrinks to nothing while no lines are listed.
  void collapseLines();
  // A selected row's cell by column key ("" when the grid has no such column).
  static QString cellOf(FlexGrid* grid, int row, const QString& key);

  IRelOrderTarget* mfrmP = nullptr;
  QString mstrVender;
  QString mstrCustomer;
  qint32 mlngRelGridType = 0;
  qint32 mlngOrderType = 0;
  qint32 mlngRelOrderType = 0;
  QString mstrTable;
  QString mstrDateCode;
  QString mstrLineTable;
  qint32 mlngLineGridType = 0;
  qint32 mlngSqlLike = 0;
  QString mstrLastSql;
  bool mbLoaded = false;
  QPointer<QMenu> mPopup;
};

namespace mdlJxc {
// Installs the picker as the bill window's reference picker and as the record input dialog's
// related-record picker.
void InstallRelOrderPicker();
}  // namespace mdlJxc
