#pragma once
// "材料单价": the price structure of one goods line (origin price, discount ratio, deal price,
// tax rate, price with tax) on a copy of the line; amounts, tax and total follow each edit.
// The caller takes the copy (mcMtl) when mRet is 1; the line itself is never touched here.
#include <QDialog>
#include <QtGlobal>

#include "grid/clsMtl.h"

class QLineEdit;
class QPushButton;

namespace mdlJxc {

class dlgPrice : public QDialog {
  Q_OBJECT

 public:
  explicit dlgPrice(QWidget* parent = nullptr);

  // Takes a copy of the line to edit.
  void Init(const clsMtl& cMtl);
  // All eleven boxes from the copy.
  void LoadUIFromMtl();

  qint32 mRet = 2;  // 1 confirmed, 2 cancelled or closed
  clsMtlPtr mcMtl;

  QLineEdit* txtName = nullptr;
  QLineEdit* txtUnit = nullptr;
  QLineEdit* txtAmount = nullptr;
  QLineEdit* txtOriginPrice = nullptr;
  QLineEdit* txtAgio = nullptr;
  QLineEdit* txtCJPrice = nullptr;
  QLineEdit* txtCess = nullptr;
  QLineEdit* txtPrice = nullptr;
  QLineEdit* txtHK = nullptr;
  QLineEdit* txtSumCess = nullptr;
  QLineEdit* txtSumP = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int r) override;

 private:
  // A box was left: its number into the copy, then the whole line shown again.
  void Validate(QLineEdit* box);
  bool positioned_ = false;
};

}  // namespace mdlJxc
