#pragma once
// The general input dialog: one small modal window through which windows ask for a single
// answer (a password, a user and password, a choice from a list, a field and a value, ticked
// items, a time of day, a free text). The caller picks the question by a mode number:
//
//   dlgInput* dlg = dlgInput::Default();
//   dlg->SetGridType(...);              // modes 15, 19, 20, 21
//   dlg->Init(mode, message, table);    // may raise VbError (a list that cannot be read)
//   ...fill cmbField / lstBox ...       // modes 3, 7, 9
//   dlg->RegLoadCmbField();             // modes 3, 9
//   ShowModal(dlg);
//   if (dlg->mRet == 1) ...read the controls...
//   dlg->Unload();
//
// The dialog judges nothing; every answer is the caller's to check. OK hides it (it stays
// loaded so that its controls can be read), Cancel unloads it; after an unload the next Init
// starts from the designed layout. Each mode keeps its own window position ("dlgInput<mode>").
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QVariant>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class dlgInput : public QDialog {
  Q_OBJECT
 public:
  explicit dlgInput(QWidget* parent = nullptr);
  ~dlgInput() override;

  // The one instance the windows share, created on first use (owned by the main window when
  // there is one).
  static dlgInput* Default();

  // Stores the mode and the message, lays the dialog out for the mode (LoadEx), then stores
  // the table name. The message is a text in most modes and a QFont in mode 12.
  void Init(qint32 mode, const QVariant& msg = QVariant(), const QString& tableName = QString());
  void SetMsg(const QVariant& msg);  // the prompt
  void SetGridType(qint32 gridType);
  // The layout of a mode; normally reached through Init. Raises VbError when a list it reads
  // cannot be read (the caller's error trap handles it).
  void LoadEx(qint32 mode, const QVariant& msg);
  // Selects the remembered cmbField entry of the grid type ("dlgInputcmbField<grid type>").
  void RegLoadCmbField();
  // VB's Unload: saves the window position and closes the window; mRet keeps its value.
  void Unload();

  // 1 after OK, 2 after Cancel; 0 again each time the dialog is shown, so that closing the
  // window never counts as an answer.
  qint32 mRet = 0;

  qint32 InputDlgMode() const { return mInputDlgMode; }
  qint32 GridType() const { return mlngGridType; }
  QString TableName() const { return mstrTableName; }

  // The check-box list: an entry counts as chosen when it is ticked; item data is kept in
  // Qt::UserRole. Entries added straight to lstBox get their check box as well.
  void AddListItem(const QString& text, const QVariant& itemData = QVariant(), bool ticked = false);
  int ListCount() const;
  QString ListText(int index) const;
  QVariant ListItemData(int index) const;
  bool ListTicked(int index) const;

  QLabel* lblInput = nullptr;
  QComboBox* cmbField = nullptr;
  QComboBox* cmbEdit = nullptr;
  QLineEdit* txtEdit = nullptr;
  QPlainTextEdit* txtEditMul = nullptr;
  QListWidget* lstBox = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 protected:
  void setVisible(bool visible) override;
  void keyPressEvent(QKeyEvent* event) override;

 public slots:
  // The window's close box and the window manager end up here: an unload without an answer.
  void reject() override;

 private:
  struct ModeRow;
  static const ModeRow* FindModeRow(qint32 mode);
  void ShowModeControls(int layout);
  void LoadAdminUsers(const QString& text);
  void LoadFontChoice(const QVariant& msg);
  void LoadReviewOpinions(const QString& text);
  void LoadApprovalFlows();
  void EnsureLoaded();
  void Form_Load();
  void SetDesignedLayout();
  void ListLayout();
  void LoadTickedFields(bool byOrderNo);
  void LoadOrderList();
  void cmbField_Click();
  void cmdOK_Click();
  void cmdCancel_Click();
  QString RegFieldKey() const;

  bool loaded_ = false;
  qint32 mInputDlgMode = 0;
  QString mstrMsg;
  qint32 mlngGridType = 0;
  QString mstrTableName;

  static QPointer<dlgInput> default_;
};
