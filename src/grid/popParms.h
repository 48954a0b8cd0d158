#pragma once
// The pop-up cell editor: a small window opened under a grid cell that offers the cell's value
// for editing. The caller places it, initialises it and shows it modally:
//
//   popParms pop;
//   pop.Init(title, currentText, editorKind, gSys.DB.get());
//   ShowModal(&pop);
//   if (pop.ModalResult == 1) ...pop.ResultText...
//
// Enter (or OK) takes the value (ModalResult 1); Escape or closing leaves it (2).
#include <QDialog>
#include <QString>

class DataLink;
class QLabel;
class QLineEdit;
class QPushButton;

class popParms : public QDialog {
  Q_OBJECT
 public:
  explicit popParms(QWidget* parent = nullptr);

  // Caption, current value, editor kind and the database the editor may read.
  void Init(const QString& sTitle, const QString& sResult, qint32 lType, DataLink* db);

  // 1 a value was taken, 2 left; 2 again each time the window is shown.
  qint32 ModalResult = 2;
  QString ResultText;
  qint32 EditorKind() const { return mlngType; }

  QLabel* lblTitle = nullptr;
  QLineEdit* txtValue = nullptr;
  QPushButton* cmdOK = nullptr;

 protected:
  void setVisible(bool visible) override;

 public slots:
  void accept() override;
  void reject() override;

 private:
  qint32 mlngType = 0;
  DataLink* mDb = nullptr;
};
