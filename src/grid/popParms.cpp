#include "grid/popParms.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

popParms::popParms(QWidget* parent) : QDialog(parent, Qt::Popup) {
  setObjectName(QStringLiteral("popParms"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  lblTitle = new QLabel(this);
  lblTitle->setObjectName(QStringLiteral("lblTitle"));
  txtValue = new QLineEdit(this);
  txtValue->setObjectName(QStringLiteral("txtValue"));
  cmdOK = new QPushButton(QStringLiteral("确定"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  auto* row = new QHBoxLayout;
  row->addWidget(txtValue, 1);
  row->addWidget(cmdOK);
  layout->addWidget(lblTitle);
  layout->addLayout(row);
  connect(cmdOK, &QPushButton::clicked, this, &popParms::accept);
  connect(txtValue, &QLineEdit::returnPressed, this, &popParms::accept);
  resize(240, 64);
}

void popParms::Init(const QString& sTitle, const QString& sResult, qint32 lType, DataLink* db) {
  setWindowTitle(sTitle);
  lblTitle->setText(sTitle);
  txtValue->setText(sResult);
  txtValue->selectAll();
  ResultText = sResult;
  mlngType = lType;
  mDb = db;
}

void popParms::setVisible(bool visible) {
  // Each showing starts without an answer.
  if (visible && !isVisible()) ModalResult = 2;
  QDialog::setVisible(visible);
  if (visible) txtValue->setFocus();
}

void popParms::accept() {
  ResultText = txtValue->text();
  ModalResult = 1;
  QDialog::accept();
}

void popParms::reject() {
  ModalResult = 2;
  QDialog::reject();
}
