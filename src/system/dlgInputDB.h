#pragma once
// The small dialog that asks for a data file's (or a server database's) code and name.
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class dlgInputDB : public QDialog {
 public:
  explicit dlgInputDB(QWidget* parent = nullptr);

  // Caption and the proposed code and name; the caller then shows the dialog modally.
  void Init(const QString& caption, const QString& defaultCode, const QString& defaultName);

  // 1 after OK, 2 after cancel (or closing the window).
  int Modal = 2;
  QString mstrCode;  // trimmed
  QString mstrName;  // trimmed

  QLineEdit* txtCode = nullptr;
  QLineEdit* txtName = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 private:
  void onOK();
  void onCancel();
};
