#pragma once
// The options of the renumbering of record codes: which rows, which field, which rule, the
// prefix and number width of rule 1, a start number and two follow-up options. Every option is
// remembered between uses ("dlgReCode" followed by the option's name).
//
//   dlgReCode dlg;
//   ShowModal(&dlg);
//   if (dlg.mRet == 1) ...read the members, txtPreCode, txtCodeLen, chkAddTpye, chkRecodeAutoExport...
//
// OK hides the dialog (its controls stay readable); Cancel and the close box unload it.
#include <QDialog>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class dlgReCode : public QDialog {
  Q_OBJECT
 public:
  explicit dlgReCode(QWidget* parent = nullptr);
  ~dlgReCode() override;

  // VB's Unload: saves the window position and closes the window.
  void Unload();

  qint32 mRet = 2;        // 1 confirmed; 2 otherwise (set each time the dialog is shown)
  qint32 mlngType = 0;    // field: 0 Code, 1 BarCode
  qint32 mlngRange = 0;   // rows: 0 all, 1 the selected ones
  qint32 mlngReCodeType = 0;  // rule: 0 rule 1, 1 rule 2, 2 rule 3
  qint32 mlngReCodeNull = 0;  // 1: only rows with an empty code
  qint32 mlchkStartNo = 0;    // 1: the start number applies
  double mlngStartNo = 0;
  qint32 mlngAddType0 = 0;  // the "+" of rule 2 (1 ticked)
  qint32 mlngAddTYpe1 = 0;  // the "+" of rule 3 (1 ticked)

  QLabel* lblTip = nullptr;
  QLabel* lblTip2 = nullptr;
  QCheckBox* chkStartNo = nullptr;
  QLineEdit* txtStartNo = nullptr;
  QCheckBox* chkReCodeNull = nullptr;
  QRadioButton* optRange[2] = {};
  QRadioButton* optType[2] = {};
  QRadioButton* optReCodeType[3] = {};
  QLineEdit* txtPreCode = nullptr;
  QLineEdit* txtCodeLen = nullptr;
  QCheckBox* chkAddTpye[2] = {};
  QCheckBox* chkReCodeGroup = nullptr;
  QCheckBox* chkRecodeAutoExport = nullptr;
  QPushButton* cmdOk = nullptr;
  QPushButton* cmdCancel = nullptr;

 protected:
  void setVisible(bool visible) override;

 public slots:
  void reject() override;  // Escape, the close box: as Cancel

 private:
  // Builds the controls (dlgReCodeUi.cpp); Form_Load fills them.
  void BuildControls();
  void Form_Load();
  void cmdOk_Click();
  void cmdCancel_Click();
  static void SelectIndex(QButtonGroup* group, qint32 index);

  QButtonGroup* grpRange = nullptr;
  QButtonGroup* grpType = nullptr;
  QButtonGroup* grpReCodeType = nullptr;
  bool loaded_ = false;
};
