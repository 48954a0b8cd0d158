#pragma once
// The export wizard "导出向导": the file type, the target folder and the file name of an export.
// It writes nothing but its remembered settings; it checks the name and asks before an existing
// file is overwritten, so the export that follows writes without asking again.
//
//   dlgExport dlg;
//   dlg.Init(1, window, caption);
//   ShowModal(&dlg);
//   if (dlg.mRet == 1) ... dlg.TargetPath() ...
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class dlgExport : public QDialog {
  Q_OBJECT
 public:
  // Type codes (item data of lstType and mlngExportType).
  static constexpr qint32 kExcel = 0;
  static constexpr qint32 kAccess = 1;
  static constexpr qint32 kCsv = 2;

  explicit dlgExport(QWidget* parent = nullptr);

  void Init(qint32 lImpExpType, QWidget* frm, const QString& strCaption);

  qint32 mRet = 0;  // 1 OK, 2 Cancel, 0 closed by the frame
  qint32 mlngExportType = 0;
  QString mstrPath;
  QString mstrFileName;
  qint32 mlImpExpType = 0;

  // The file extension of a type code: ".xlsx" (the program writes .xlsx workbooks), ".mdb",
  // ".csv".
  static QString TypeExtension(qint32 type);
  // The typed name without its folder part and its last extension ("清单.xls.bak" gives
  // "清单.xls").
  static QString BaseName(const QString& typed);
  // The file an export of the chosen type writes: folder, base name, extension.
  QString TargetPath() const;
  // The proposed name: the caption (or "导出文件") and the date as yyyyMMdd, without "|".
  static QString ProposedName(const QString& caption, const QDate& today);

  QLabel* lblType = nullptr;
  QListWidget* lstType = nullptr;
  QLabel* Label4 = nullptr;
  QPlainTextEdit* lblNote = nullptr;
  QLabel* lblFilePath = nullptr;
  QComboBox* cmbFilePath = nullptr;
  QToolButton* cmbBrowFilePath = nullptr;
  QPushButton* cmdBrowFolder = nullptr;
  QLabel* lblFileName = nullptr;
  QLineEdit* txtFileName = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 public slots:
  void reject() override;

 private:
  void lstType_Click();
  void cmbBrowFilePath_Click();
  void cmdBrowFolder_Click();
  void cmdOK_Click();
  void cmdCancel_Click();
  void addFolder(const QString& folder);

  QString mstrCaption;
  QWidget* mfrm = nullptr;
};
