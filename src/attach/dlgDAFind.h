#pragma once
// The archive search: finds the attachment rows of the running module's pages whose note or
// file name contains any of the typed words, literally (quotes, "%" and "_" included), and
// lists them in one grid labelled with their page. Double-click opens a row's file.
#include <QDialog>

class FlexGrid;
class QCheckBox;
class QLineEdit;
class QPushButton;

class dlgDAFind : public QDialog {
  Q_OBJECT
 public:
  explicit dlgDAFind(QWidget* parent = nullptr);
  ~dlgDAFind() override;

  // The condition for the typed text: for every word (blank separated, last word first; "%" is a
  // mark like any other) the
  // note or the file name contains it. Empty when there is no word.
  static QString BuildFindCondition(const QString& text);

  void ProcFind();
  void chkAll_Click();

  QLineEdit* txtNoteF = nullptr;
  QCheckBox* chkTbl[10] = {};
  QCheckBox* chkAll = nullptr;
  QCheckBox* chkFindType = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  FlexGrid* grdPage = nullptr;
  qint32 mlngFindType = 1;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void FormLoad();
  void ShowPopupMenu();
  void ShowColumns();

  qint32 mlngGridType = 1003;
};
