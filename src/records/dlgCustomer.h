#pragma once
// The partner window: the record window's list of one configured table (customers, members,
// vendors, contracts, staff ...) as a window of its own instead of a child of the main window.
// It is the same window inside: every behaviour is the record window's (frmDocument), which it
// hosts under the window name "dlgCustomer", so that its remembered options, positions and pane
// sizes never mix with the record window's of the same module.
//
// Two uses: browsing and editing, opened modeless by the main window and the navigation pane;
// and as the record picker of other windows (record input dialog, pickers of the record
// operations), shown modally. A picker hands its choice back through the caller's
// SetControlText, or, in single-pick mode, leaves it in mAdoRs (SelectedRs) and hides.
//
// Calling order as the record window's: Init or InitEx, then the setters (through Doc() for the
// rest of the record window's interface), then show.
#include <QDialog>
#include <QPointer>

#include "system/mdlObjectPick.h"

class frmDocument;

class dlgCustomer : public QDialog, public IRecordPicker {
  Q_OBJECT

 public:
  explicit dlgCustomer(QWidget* parent = nullptr);
  ~dlgCustomer() override;

  // The window's whole interface: the record window it hosts.
  frmDocument* Doc() const { return mDoc; }

  // ---- the picker protocol ---------------------------------------------------------------
  QDialog* Dialog() override { return this; }
  void Init(qint32 lType, QWidget* frmP) override;
  void InitEx(qint32 lID, const QString& strTable, QWidget* frmP) override;
  void SetShowNav(bool bShow) override;
  void SetShowProp(bool bShow) override;
  void SetHideToolBar(qint32 lHideToolBarTop) override;
  void SetMulInsert(qint32 lngIsMulInsert) override;
  void SetSqlCont(const QString& sqlCont) override;
  void SetParm(const QString& sCaption) override;
  void SetSelState(qint32 lSelState) override;
  void SetBrowState(qint32 lBrowState) override;
  void SetShowTree(qint32 bShow) override;
  Recordset* SelectedRs() override;

  // Installs the window as the record picker of the record operations (at start-up).
  static void RegisterRecordPicker();
  // A partner window for the module, shown modeless over the main window, deleted when
  // closed; with a caption the window takes it, with a rights item other than 0 that item is
  // its default (a rights item of the module's definition row wins). nullptr when the module
  // is not configured (the user has been told). A shared opening brings the one shared window
  // forward when it lists the module already, and replaces it otherwise; an unshared one
  // (command 1213) always opens a new window.
  static dlgCustomer* OpenModule(qint32 softId, const QString& caption = QString(), qint32 msgId = 0,
                                 bool showProp = true, bool shared = true);

 public:
  int exec() override;
  void setVisible(bool visible) override;

 protected:
  void done(int r) override;

 private:
  frmDocument* mDoc = nullptr;
};
