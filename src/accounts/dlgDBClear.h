#pragma once
// The table-clearing window (caption "数据清除"): empties the ticked groups of tables of the
// current data file. The groups come from the TableList column of the running module's
// SoftParm row ("caption:T1|T2;caption:T3;"). Administrators only.
#include <QDialog>
#include <QList>
#include <QPair>
#include <memory>

class DataLink;
class QListWidget;
class QPushButton;

class dlgDBClear : public QDialog {
  Q_OBJECT

 public:
  explicit dlgDBClear(QWidget* parent = nullptr);

  // The data file's connection. The table groups are read when the window is shown.
  void Init(std::shared_ptr<DataLink> db);

  // Reads the groups; false (after the administrator message) when the user may not clear
  // tables, and the window must not be shown.
  bool LoadForm();

  // Empties every table named in the "|"-separated text (empty names skipped). Raises on the
  // first table that cannot be emptied, so that the caller's transaction is rolled back.
  void DeleteArrTable(const QString& strTable);

  // The "清  除" button: after the question, empties the ticked groups in one transaction.
  // True when they were emptied (also when nothing was ticked).
  bool cmdOK_Click();

  // Splits a TableList text into (caption, tables) entries; the text after the last ";" is
  // not an entry, and an entry without ":" has an empty caption.
  static QList<QPair<QString, QString>> ParseTableList(const QString& tableList);

  QListWidget* lstTable = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 protected:
  void done(int r) override;

 private:
  std::shared_ptr<DataLink> db_;
  QList<QPair<QString, QString>> entries_;
};

namespace mdlAccounts {
// The main window's "clear data" command: the rights check has been passed; shows the
// window modally over the main window unless the user is no administrator.
void ShowDBClear(QWidget* owner);
}  // namespace mdlAccounts
