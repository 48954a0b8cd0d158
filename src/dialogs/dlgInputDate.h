#pragma once
// Asks for one year and one month, proposing the current ones (the salary-month wizard names a
// new salary month with it).
//
//   dlgInputDate dlg;
//   ShowModal(&dlg);
//   if (dlg.Modal == 1) ...dlg.mlngYear, dlg.mlngMonth (digits)...
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class dlgInputDate : public QDialog {
  Q_OBJECT
 public:
  explicit dlgInputDate(QWidget* parent = nullptr);
  ~dlgInputDate() override;

  void Init();  // Modal := 2
  // The window title for the next loading; an empty text keeps "时间选择".
  void SetCaption(const QString& caption);
  // VB's Unload: saves the window position and closes the window.
  void Unload();

  // 1 confirmed, 2 cancelled; 2 again each time the dialog is shown, so that closing the
  // window never counts as an answer.
  qint32 Modal = 2;
  QString mlngYear;   // the year, as digits
  QString mlngMonth;  // the month, as digits without a leading zero

  QLabel* lblYear = nullptr;
  QLineEdit* txtYear = nullptr;
  QSpinBox* UpDownYear = nullptr;
  QLabel* lblPeriod = nullptr;
  QComboBox* cmbPeriod = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 protected:
  void setVisible(bool visible) override;

 public slots:
  void reject() override;  // Escape, the close box: as Cancel

 private:
  void Form_Load();
  void cmdOK_Click();
  void cmdCancel_Click();
  void UnloadWith(int result);

  QString mstrCaption;
  bool loaded_ = false;
};
