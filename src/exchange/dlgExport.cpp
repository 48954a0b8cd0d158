/*
 * Asks for the type, folder and file name of an export and leaves the answers in members; writing
 * the file is not done here. Init has to run before the dialog is shown, since it fills the lists
 * and restores the last choices from the settings. OK checks the input, stores it and asks before
 * an existing file is overwritten, after which TargetPath gives the full path. mRet tells how the
 * dialog ended: 1 for OK, 2 for Cancel, 0 when it was dismissed in another way.
 */
#include "exchange/dlgExport.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/ErrorTrap.h"
#include "fields/mdlFormUtil.h"
#include "platform/os/Shell.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysSetting.h"
#include "system/mdlFile.h"
#include "system/mdlReg.h"

namespace {

// One row of the type list: the text shown, the code kept in the item's user data, and the
// description displayed when the row is selected.
struct DlgExportType {
  const char16_t* text;
  qint32 code;
  const char16_t* note;
};

// The setting "ExportType" stores a row number, not a code: a stored 2 means CSV because CSV is
// third here. Reordering the rows would change what a remembered choice selects.
const DlgExportType kDlgExportTypes[] = {
    {u"Excel文件", dlgExport::kExcel, u"导出为 Excel 文件格式"},
    {u"导出到 Access文件", dlgExport::kAccess, u"导出为 Access 文件格式"},
    {u"导出到 CSV 文件", dlgExport::kCsv, u""},
};

}  // namespace

dlgExport::dlgExport(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgExport"));
  setWindowTitle(QStringLiteral("导出向导"));
  lblType = new QLabel(QStringLiteral("导出类型："), this);
  lblType->setObjectName(QStringLiteral("lblType"));
  lstType = new QListWidget(this);
  lstType->setObjectName(QStringLiteral("lstType"));
  lstType->setMaximumHeight(lstType->fontMetrics().height() * 5);
  Label4 = new QLabel(QStringLiteral("描述："), this);
  Label4->setObjectName(QStringLiteral("Label4"));
  lblNote = new QPlainTextEdit(this);
  lblNote->setObjectName(QStringLiteral("lblNote"));
  lblNote->setReadOnly(true);
  lblNote->setMaximumHeight(60);
  lblFilePath = new QLabel(QStringLiteral("文件路径："), this);
  lblFilePath->setObjectName(QStringLiteral("lblFilePath"));
  cmbFilePath = new QComboBox(this);
  cmbFilePath->setObjectName(QStringLiteral("cmbFilePath"));
  cmbFilePath->setMinimumWidth(260);
  cmbBrowFilePath = new QToolButton(this);
  cmbBrowFilePath->setObjectName(QStringLiteral("cmbBrowFilePath"));
  cmbBrowFilePath->setText(QStringLiteral("..."));
  cmdBrowFolder = new QPushButton(QStringLiteral("打开"), this);
  cmdBrowFolder->setObjectName(QStringLiteral("cmdBrowFolder"));
  // Push buttons in a QDialog are auto-default unless told otherwise; switching that off leaves
  // the Enter key to cmdOK.
  cmdBrowFolder->setAutoDefault(false);
  lblFileName = new QLabel(QStringLiteral("文件名称："), this);
  lblFileName->setObjectName(QStringLiteral("lblFileName"));
  txtFileName = new QLineEdit(this);
  txtFileName->setObjectName(QStringLiteral("txtFileName"));
  cmdOK = new QPushButton(QStringLiteral("确定"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(QStringLiteral("取消"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setAutoDefault(false);

  auto* grid = new QGridLayout;
  grid->addWidget(lblType, 0, 0, Qt::AlignTop);
  grid->addWidget(lstType, 0, 1, 1, 3);
  grid->addWidget(Label4, 1, 0, Qt::AlignTop);
  grid->addWidget(lblNote, 1, 1, 1, 3);
  grid->addWidget(lblFilePath, 2, 0);
  grid->addWidget(cmbFilePath, 2, 1);
  grid->addWidget(cmbBrowFilePath, 2, 2);
  grid->addWidget(cmdBrowFolder, 2, 3);
  grid->addWidget(lblFileName, 3, 0);
  grid->addWidget(txtFileName, 3, 1, 1, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  // Reacts to the keyboard as well as the mouse, but not when the row set is already the current
  // one.
  connect(lstType, &QListWidget::currentRowChanged, this, [this] { lstType_Click(); });
  connect(cmbBrowFilePath, &QToolButton::clicked, this, [this] { cmbBrowFilePath_Click(); });
  connect(cmdBrowFolder, &QPushButton::clicked, this, [this] { cmdBrowFolder_Click(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

// The dot is part of the result because TargetPath appends it directly; a code other than kAccess
// and kCsv gives .xlsx.
QString dlgExport::TypeExtension(qint32 type) {
  switch (type) {
    case kAccess: return QStringLiteral(".mdb");
    case kCsv: return QStringLiteral(".csv");
    default: return QStringLiteral(".xlsx");
  }
}

// Drops a folder part and the last extension: out\report.v2.xls becomes report.v2. qMax takes the
// later of the two kinds of slash, and -1 means there is none. A dot in first place is not taken
// for an extension, so .csv stays .csv.
QString dlgExport::BaseName(const QString& typed) {
  QString name = typed;
  const qsizetype slash = qMax(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
  if (slash >= 0) name = name.mid(slash + 1);
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot > 0) name = name.left(dot);
  return name;
}

// The date is added as eight digits, and "|" is removed because Windows does not allow it in a
// file name.
QString dlgExport::ProposedName(const QString& caption, const QDate& today) {
  QString name = (caption.isEmpty() ? QStringLiteral("导出文件") : caption) + today.toString(QStringLiteral("yyyyMMdd"));
  name.remove(u'|');
  return name;
}

// Depends on the members cmdOK_Click stores. A typed report.xls with CSV chosen ends in
// report.csv, because the typed extension is replaced by that of the type.
QString dlgExport::TargetPath() const {
  return mdlFile::JoinPath(mstrPath, BaseName(mstrFileName) + TypeExtension(mlngExportType));
}

void dlgExport::addFolder(const QString& folder) {
  const qint16 index = mdlPublic::AddToComboBoxList(cmbFilePath, folder);
  cmbFilePath->setCurrentIndex(index);
}

void dlgExport::Init(qint32 lImpExpType, QWidget* frm, const QString& strCaption) {
  ErrorTrap(QStringLiteral("dlgExport"), QStringLiteral("Init"), [&] {
    cmbFilePath->clear();
    mdlReg::LoadComboMRU(this, cmbFilePath);
    mstrCaption = strCaption;
    if (cmbFilePath->count() == 0 || cmbFilePath->currentIndex() < 0) {
      addFolder(gSet.DftPathOutput.isEmpty() ? QDir::homePath() : gSet.DftPathOutput);
      cmbFilePath->setCurrentIndex(0);
    }
    const int remembered = mdlReg::GetSettingValue(QStringLiteral("ImpExpcmbFilePath"), 0).toInt();
    // The remembered index is checked against the current count, since the folder list may have
    // become shorter since it was saved.
    if (remembered >= 0 && remembered < cmbFilePath->count()) cmbFilePath->setCurrentIndex(remembered);
    mlImpExpType = lImpExpType;
    mfrm = frm;
    lblType->setText(QStringLiteral("导出类型："));
    txtFileName->setText(ProposedName(mstrCaption, QDate::currentDate()));
    // A currentRowChanged during the refill would run lstType_Click, which could overwrite the
    // setting "ExportType" before it is read below.
    lstType->blockSignals(true);
    lstType->clear();
    for (const DlgExportType& t : kDlgExportTypes) {
      auto* item = new QListWidgetItem(QString::fromUtf16(t.text), lstType);
      item->setData(Qt::UserRole, t.code);
    }
    lstType->blockSignals(false);
    int type = mdlReg::GetSettingValue(QStringLiteral("ExportType"), 0).toInt();
    if (type < 0 || type >= lstType->count()) type = 0;
    lstType->setCurrentRow(type);
    // Called directly because setCurrentRow emits nothing when the row does not change; running it
    // a second time stores the same values again.
    lstType_Click();
  });
}

void dlgExport::lstType_Click() {
  ErrorTrap(QStringLiteral("dlgExport"), QStringLiteral("lstType_Click"), [&] {
    const int row = lstType->currentRow();
    if (row < 0) return;
    const qint32 code = lstType->item(row)->data(Qt::UserRole).toInt();
    for (const DlgExportType& t : kDlgExportTypes)
      if (t.code == code) lblNote->setPlainText(QString::fromUtf16(t.note));
    mlngExportType = code;
    // The typed name stays when the type changes: only the extension the export adds differs.
    mdlReg::SaveSettingValue(QStringLiteral("ExportType"), row);
  });
}

void dlgExport::cmbBrowFilePath_Click() {
  const QString folder = mdlFile::BrowseFolderEx(this, cmbFilePath->currentText());
  if (!folder.isEmpty()) addFolder(folder);
}

void dlgExport::cmdBrowFolder_Click() { Shell::ShellOpen(cmbFilePath->currentText()); }

void dlgExport::cmdOK_Click() {
  ErrorTrap(QStringLiteral("dlgExport"), QStringLiteral("cmdOK_Click"), [&] {
    const QString typed = txtFileName->text().trimmed();
    if (typed.isEmpty()) {
      MsgBox(QStringLiteral("文件名不能为空！请重新输入！"), vbExclamation);
      txtFileName->setFocus();
      return;
    }
    // A name is a name: a folder part would write somewhere the user did not choose.
    if (typed.contains(u'/') || typed.contains(u'\\') || BaseName(typed).isEmpty()) {
      MsgBox(QStringLiteral("文件名不能包含“/”或“\\”！请重新输入！"), vbExclamation);
      txtFileName->setFocus();
      return;
    }
    if (lstType->currentRow() < 0) {
      MsgBox(QStringLiteral("请选择导出文件类型！"), vbExclamation);
      return;
    }
    mdlReg::SaveComboMRU(this, cmbFilePath);
    mdlReg::SaveSettingValue(QStringLiteral("ImpExpcmbFilePath"), cmbFilePath->currentIndex());
    mstrPath = cmbFilePath->currentText();
    mstrFileName = typed;
    mlngExportType = lstType->currentItem()->data(Qt::UserRole).toInt();
    const QString target = TargetPath();
    // Declining keeps the dialog open and leaves mRet as it was, while the folder list and the
    // chosen folder have already been saved.
    if (QFileInfo::exists(target) &&
        MsgBox(QStringLiteral("文件") + target + QStringLiteral("已经存在！确实要覆盖吗？"), vbOKCancel | vbInformation) != vbOK) {
      txtFileName->setFocus();
      return;
    }
    // Set before the dialog closes, so the result is in place when ShowModal or a similar caller
    // continues; done() does not go through reject().
    mRet = 1;
    hide();
    done(QDialog::Accepted);
  });
}

void dlgExport::cmdCancel_Click() {
  mRet = 2;
  done(QDialog::Rejected);
}

// Escape and the window's close button arrive here. They count as 0, while a 1 or 2 already stored
// by the buttons is kept.
void dlgExport::reject() {
  if (mRet != 1 && mRet != 2) mRet = 0;
  QDialog::reject();
}
