/*
 * Shows the price figures of one goods line and lets the user alter five of them on a private
 * clone. Init makes the clone and fills the boxes, so it comes before the dialog is shown. An
 * edited box passes through Validate into the clone, and LoadUIFromMtl then rewrites the boxes so
 * that dependent figures follow. The clone, not the boxes, holds the exact values, since some
 * texts are rounded. Closing by any way but the OK button leaves mRet at 2.
 */
#include "billwindow/dlgPrice.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "bills/OrderTotals.h"
#include "common/Decimal.h"
#include "common/Vb.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"
#include "system/mdlReg.h"

namespace mdlJxc {

namespace {

QString plain(double v) { return vb::CStr(QVariant(v)); }
// 12.34567 is shown as 12.3457.
QString fourPlaces(double v) { return plain(Decimal::Round(v, 4)); }

}  // namespace

dlgPrice::dlgPrice(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgPrice"));
  setWindowTitle(QStringLiteral("材料单价"));
  auto* grid = new QGridLayout(this);
  auto box = [this](const char* name, bool editable) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(!editable);
    // editingFinished comes on Enter and when the focus leaves. Read-only boxes are not connected,
    // so they never write to the clone.
    if (editable) connect(e, &QLineEdit::editingFinished, this, [this, e] { Validate(e); });
    return e;
  };
  // A field takes two grid columns: col 0 puts the label in 0 and the box in 1, col 2 uses 2 and
  // 3.
  auto row = [&](int r, int col, const char* caption, QLineEdit* e) {
    grid->addWidget(new QLabel(QString::fromUtf8(caption), this), r, col);
    grid->addWidget(e, r, col + 1);
  };
  txtName = box("txtName", false);
  row(0, 0, "商品名称：", txtName);
  // The helper gave the name box a single cell; it is taken out and put back across columns 1 to
  // 3.
  grid->removeWidget(txtName);
  grid->addWidget(txtName, 0, 1, 1, 3);

  txtUnit = box("txtUnit", false);
  txtAmount = box("txtAmount", false);
  txtOriginPrice = box("txtOriginPrice", true);
  txtAgio = box("txtAgio", true);
  txtCJPrice = box("txtCJPrice", true);
  txtCess = box("txtCess", true);
  txtPrice = box("txtPrice", true);
  txtHK = box("txtHK", false);
  txtSumCess = box("txtSumCess", false);
  txtSumP = box("txtSumP", false);
  row(1, 0, "单位：", txtUnit);
  row(2, 0, "数量：", txtAmount);
  row(3, 0, "原始单价：", txtOriginPrice);
  row(4, 0, "折扣比例：", txtAgio);
  row(5, 0, "成交单价：", txtCJPrice);
  row(1, 2, "税率：", txtCess);
  row(2, 2, "含税单价：", txtPrice);
  row(3, 2, "货款：", txtHK);
  row(4, 2, "税款：", txtSumCess);
  row(5, 2, "价税合计：", txtSumP);

  cmdOK = new QPushButton(QStringLiteral("确定(&Y)"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  grid->addLayout(buttons, 6, 0, 1, 4);
  connect(cmdOK, &QPushButton::clicked, this, [this] {
    // Set before accept(), which ends the dialog, so that the caller already finds the 1.
    mRet = 1;
    accept();
  });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void dlgPrice::Init(const clsMtl& cMtl) {
  mcMtl = cMtl.Clone();
  // The copy re-derives its ratio from the two prices, which makes a free line (ratio 0)
  // a charged one; the open quantity of an order line is not copied either.
  if (cMtl.Agio() == 0) mcMtl->SetAgio(0);
  mcMtl->UnAmountExec = cMtl.UnAmountExec;
  // Resets the answer, so a dialog used again does not carry over an earlier confirmation.
  mRet = 2;
  LoadUIFromMtl();
}

void dlgPrice::LoadUIFromMtl() {
  if (!mcMtl) return;
  clsMtl& m = *mcMtl;
  // setText also clears each box's modified mark: only what the user types is read back.
  txtName->setText(m.name);
  txtUnit->setText(m.Unit);
  // The tax rate is rounded to the MoneyLen setting, amount and price with tax are shown
  // unrounded, and the other prices and sums get four places.
  txtCess->setText(plain(Decimal::Round(m.Cess, gParm.MoneyLen)));
  txtAmount->setText(plain(m.Amount()));
  txtPrice->setText(plain(m.Price()));
  txtOriginPrice->setText(fourPlaces(m.OriginPrice()));
  txtCJPrice->setText(fourPlaces(m.CJPrice()));
  txtSumCess->setText(fourPlaces(m.SumCess()));
  txtSumP->setText(fourPlaces(m.SumP()));
  txtHK->setText(fourPlaces(m.SumPrice()));
  txtAgio->setText(plain(m.Agio()));
}

// Typing 0.8 in txtAgio, for example, calls SetAgio(0.8) and then reloads the boxes, which also
// clears the modified mark, so leaving the box again does nothing.
void dlgPrice::Validate(QLineEdit* box) {
  // A box left as shown keeps the exact figure behind its rounded text.
  if (!mcMtl || !box->isModified()) return;
  const double x = TypedNumber(box->text());
  clsMtl& m = *mcMtl;
  if (box == txtOriginPrice) m.SetOriginPrice(x);
  else if (box == txtAgio) m.SetAgio(x);
  else if (box == txtCJPrice) m.SetCJPrice(x);
  else if (box == txtCess) m.Cess = x;
  else if (box == txtPrice) m.UpdatePrice(x);  // refused at a tax rate of -100: the copy stays
  LoadUIFromMtl();
}

void dlgPrice::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A show event comes with each showing; the saved position is restored only at the first, so
  // later ones don't move the window.
  if (!positioned_) {
    positioned_ = true;
    mdlReg::RestoreFormPosition(this, false);
  }
}

// accept() and reject() both end here, so the position is saved however the dialog closes, and
// while it is still on screen.
void dlgPrice::done(int r) {
  mdlReg::SaveFormPosition(this);
  QDialog::done(r);
}

}  // namespace mdlJxc
