#include "app/dlgReCode.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/ErrorTrap.h"
#include "common/VbErrors.h"
#include "common/Vb.h"
#include "platform/ui/ModalSeam.h"
#include "system/mdlReg.h"

namespace dlgrecode_detail {

QString OptionName(const char* name) { return QStringLiteral("dlgReCode") + QString::fromLatin1(name); }

QVariant Setting(const char* name, const QVariant& deflt) {
  return mdlReg::GetSettingValue(OptionName(name), deflt);
}

void Save(const char* name, const QVariant& value) {
  ResumeNext([&] { mdlReg::SaveSettingValue(OptionName(name), value); });
}

// VB's assignment of a text to a Long: a text that is no number is an error.
qint32 LongOf(const QVariant& v) {
  bool ok = false;
  const qint32 n = vb::CLng(v, &ok);
  if (!ok) RaiseError(VbErr::TypeMismatch, QStringLiteral("Type mismatch"));
  return n;
}

qint32 ValLong(const QVariant& v) {
  bool ok = false;
  const qint32 n = vb::CLng(vb::Val(v), &ok);
  return ok ? n : 0;
}

}  // namespace dlgrecode_detail

dlgReCode::dlgReCode(QWidget* parent) : QDialog(parent) {
  BuildControls();
  connect(grpRange, &QButtonGroup::idClicked, this, [this](int id) { mlngRange = id; });
  connect(chkReCodeNull, &QCheckBox::clicked, this,
          [this] { mlngReCodeNull = chkReCodeNull->isChecked() ? 1 : 0; });
  connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  // A window without a saved place opens at the size its controls need.
  adjustSize();
}

dlgReCode::~dlgReCode() {
  if (loaded_) ResumeNext([&] { mdlReg::SaveFormPosition(this); });
}

void dlgReCode::SelectIndex(QButtonGroup* group, qint32 index) {
  // No button is chosen when the index is none of theirs.
  group->setExclusive(false);
  for (QAbstractButton* b : group->buttons()) b->setChecked(group->id(b) == index);
  group->setExclusive(true);
}

void dlgReCode::setVisible(bool visible) {
  if (visible) {
    if (!loaded_) Form_Load();
    mRet = 2;
  }
  QDialog::setVisible(visible);
}

void dlgReCode::Form_Load() {
  using namespace dlgrecode_detail;
  loaded_ = true;
  mRet = 2;
  // Each step goes on after an error: a damaged option keeps the value it had.
  ResumeNext([&] { mlngType = LongOf(Setting("optType", QStringLiteral("0"))); });
  ResumeNext([&] { mlngReCodeNull = LongOf(Setting("chkReCodeNull", QStringLiteral("0"))); });
  ResumeNext([&] { mlngRange = ValLong(Setting("optRange", QStringLiteral("0"))); });
  SelectIndex(grpType, mlngType);
  SelectIndex(grpRange, mlngRange);
  ResumeNext([&] { mlngReCodeType = LongOf(Setting("optReCodeType", QStringLiteral("0"))); });
  SelectIndex(grpReCodeType, mlngReCodeType);
  ResumeNext([&] { chkAddTpye[0]->setChecked(ValLong(Setting("AddType0", 0)) != 0); });
  ResumeNext([&] { chkAddTpye[1]->setChecked(ValLong(Setting("AddType1", 1)) != 0); });
  chkReCodeNull->setChecked(mlngReCodeNull != 0);
  ResumeNext([&] { txtPreCode->setText(vb::CStr(Setting("PreCode", QStringLiteral("A")))); });
  ResumeNext([&] { txtCodeLen->setText(vb::CStr(Setting("CodeLen", 6))); });
  ResumeNext([&] { chkReCodeGroup->setChecked(ValLong(Setting("ReCodeGroup", 0)) != 0); });
  ResumeNext([&] { chkRecodeAutoExport->setChecked(ValLong(Setting("RecodeAutoExport", 0)) != 0); });
  ResumeNext([&] { chkStartNo->setChecked(ValLong(Setting("chkStartNo", 0)) != 0); });
  ResumeNext([&] { txtStartNo->setText(vb::CStr(vb::Val(Setting("mlngStartNo", mlngStartNo)))); });
  ResumeNext([&] { mdlReg::RestoreFormPosition(this, false); });
}

void dlgReCode::Unload() {
  if (loaded_) {
    loaded_ = false;
    ResumeNext([&] { mdlReg::SaveFormPosition(this); });
  }
  if (isVisible()) done(QDialog::Rejected);
}

void dlgReCode::reject() { cmdCancel_Click(); }

void dlgReCode::cmdOk_Click() {
  using namespace dlgrecode_detail;
  // A remembered option that names no button leaves its group empty: the user picks one.
  struct Group {
    QButtonGroup* group;
    const char* message;
  };
  const Group groups[] = {{grpRange, "请选择编码范围!"},
                          {grpType, "请选择重编编码字段!"},
                          {grpReCodeType, "请选择编码规则!"}};
  for (const Group& g : groups) {
    if (g.group->checkedId() < 0) {
      MsgBox(QString::fromUtf8(g.message), vbExclamation);
      g.group->buttons().first()->setFocus();
      return;
    }
  }

  mlngRange = grpRange->checkedId();
  mlngType = grpType->checkedId();
  mlngReCodeType = grpReCodeType->checkedId();
  mlngReCodeNull = chkReCodeNull->isChecked() ? 1 : 0;
  mlchkStartNo = chkStartNo->isChecked() ? 1 : 0;
  mlngStartNo = vb::Val(txtStartNo->text());
  mlngAddType0 = chkAddTpye[0]->isChecked() ? 1 : 0;
  mlngAddTYpe1 = chkAddTpye[1]->isChecked() ? 1 : 0;

  // Remembered for the next renumbering, under the names read at loading.
  Save("optType", mlngType);
  Save("chkReCodeNull", mlngReCodeNull);
  Save("optRange", mlngRange);
  Save("optReCodeType", mlngReCodeType);
  Save("AddType0", mlngAddType0);
  Save("AddType1", mlngAddTYpe1);
  Save("PreCode", txtPreCode->text());
  Save("CodeLen", txtCodeLen->text());
  Save("ReCodeGroup", chkReCodeGroup->isChecked() ? 1 : 0);
  Save("RecodeAutoExport", chkRecodeAutoExport->isChecked() ? 1 : 0);
  Save("chkStartNo", mlchkStartNo);
  Save("mlngStartNo", mlngStartNo);

  mRet = 1;
  // Hidden, not unloaded: the caller still reads the prefix, the width and the check boxes.
  done(QDialog::Accepted);
}

void dlgReCode::cmdCancel_Click() {
  mRet = 2;
  Unload();
}
