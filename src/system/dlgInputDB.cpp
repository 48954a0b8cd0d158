/*
 * Asks for a code and a name and hands both back trimmed. The caller runs Init, shows the dialog
 * modally, then reads Modal, and on 1 takes mstrCode and mstrName. OK, Cancel and closing the
 * window end in onOK, onCancel or the rejected handler, which set Modal.
 */
#include "system/dlgInputDB.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Vb.h"
#include "platform/ui/ModalSeam.h"

dlgInputDB::dlgInputDB(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgInputDB"));
  auto* form = new QFormLayout;
  txtCode = new QLineEdit(this);
  txtCode->setObjectName(QStringLiteral("txtCode"));
  txtName = new QLineEdit(this);
  txtName->setObjectName(QStringLiteral("txtName"));
  form->addRow(QStringLiteral("编号"), txtCode);
  form->addRow(QStringLiteral("名称"), txtName);

  cmdOK = new QPushButton(QStringLiteral("确定"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(QStringLiteral("取消"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);

  connect(cmdOK, &QPushButton::clicked, this, [this] { onOK(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { onCancel(); });
  // Closing the window counts as cancel.
  connect(this, &QDialog::rejected, this, [this] { Modal = 2; });
}

void dlgInputDB::Init(const QString& caption, const QString& defaultCode,
                      const QString& defaultName) {
  // Starts from the cancelled state with empty results, so a dialog used again can't hand back the
  // answer of its previous run.
  Modal = 2;
  mstrCode.clear();
  mstrName.clear();
  setWindowTitle(caption);
  txtCode->setText(defaultCode);
  txtName->setText(defaultName);
}

void dlgInputDB::onOK() {
  const QString name = vb::Trim(txtName->text());
  if (name.isEmpty()) {
    MsgBox(QStringLiteral("名称不能为空!"), vbExclamation);
    txtName->setFocus();
    return;
  }
  // Only the name is required; the code may be empty. The results are set before accept(), because
  // that ends the modal run and the caller reads them next.
  mstrCode = vb::Trim(txtCode->text());
  mstrName = name;
  Modal = 1;
  accept();
}

void dlgInputDB::onCancel() {
  Modal = 2;
  reject();
}
