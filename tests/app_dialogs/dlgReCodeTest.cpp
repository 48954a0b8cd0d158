// The renumbering options: what a first opening proposes, OK reading the controls into the
// members and remembering them, damaged options, Cancel and the close box.
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/dlgReCode.h"
#include "support/DialogFixture.h"

namespace {

int Checked(QRadioButton* const (&buttons)[2]) {
  for (int i = 0; i < 2; ++i)
    if (buttons[i]->isChecked()) return i;
  return -1;
}

int CheckedRule(const dlgReCode& d) {
  for (int i = 0; i < 3; ++i)
    if (d.optReCodeType[i]->isChecked()) return i;
  return -1;
}

// Shows the dialog and runs fill while it is up.
void ShowReCode(ModalDriver& modal, dlgReCode& d, std::function<void(dlgReCode&)> fill) {
  modal.answerDialog(QStringLiteral("dlgReCode"), [fill](QDialog* dlg) {
    fill(*static_cast<dlgReCode*>(dlg));
    return dlg->result();
  });
  ShowModal(&d);
}

}  // namespace

using ReCodeDialogTest = DialogTest;

TEST_F(ReCodeDialogTest, AFirstOpeningProposesAllRowsCodeAndRuleOne) {
  ModalDriver modal;
  dlgReCode d;
  ShowReCode(modal, d, [](dlgReCode& r) {
    EXPECT_EQ(r.windowTitle(), QStringLiteral("重新编码"));
    EXPECT_EQ(Checked(r.optRange), 0);
    EXPECT_EQ(Checked(r.optType), 0);
    EXPECT_EQ(CheckedRule(r), 0);
    EXPECT_EQ(r.txtPreCode->text(), QStringLiteral("A"));
    EXPECT_EQ(r.txtCodeLen->text(), QStringLiteral("6"));
    EXPECT_FALSE(r.chkAddTpye[0]->isChecked());
    EXPECT_TRUE(r.chkAddTpye[1]->isChecked());
    EXPECT_FALSE(r.chkStartNo->isChecked());
    EXPECT_EQ(r.txtStartNo->text(), QStringLiteral("0"));
    EXPECT_FALSE(r.chkReCodeNull->isChecked());
    EXPECT_FALSE(r.chkReCodeGroup->isChecked());
    EXPECT_FALSE(r.chkRecodeAutoExport->isChecked());
    // Control arrays share their name and carry their index.
    EXPECT_EQ(r.optReCodeType[2]->objectName(), QStringLiteral("optReCodeType"));
    EXPECT_EQ(r.optReCodeType[2]->property("Index").toInt(), 2);
    r.cmdCancel->click();
  });
  EXPECT_EQ(d.mRet, 2);
  EXPECT_FALSE(d.isVisible());
}

TEST_F(ReCodeDialogTest, OkGivesTheChoicesToTheCallerAndTheNextOpeningProposesThem) {
  ModalDriver modal;
  {
    dlgReCode d;
    ShowReCode(modal, d, [](dlgReCode& r) {
      r.optRange[1]->click();
      EXPECT_EQ(r.mlngRange, 1);  // a click counts at once
      r.chkReCodeNull->click();
      EXPECT_EQ(r.mlngReCodeNull, 1);
      r.optType[1]->click();
      r.optReCodeType[2]->click();
      r.txtPreCode->setText(QStringLiteral("HT"));
      r.txtCodeLen->setText(QStringLiteral("4"));
      r.chkAddTpye[0]->setChecked(true);
      r.chkAddTpye[1]->setChecked(false);
      r.chkStartNo->setChecked(true);
      r.txtStartNo->setText(QStringLiteral("120.5"));
      r.chkReCodeGroup->setChecked(true);
      r.chkRecodeAutoExport->setChecked(true);
      r.cmdOk->click();
    });
    EXPECT_EQ(d.mRet, 1);
    EXPECT_EQ(d.mlngRange, 1);
    EXPECT_EQ(d.mlngType, 1);
    EXPECT_EQ(d.mlngReCodeType, 2);
    EXPECT_EQ(d.mlngReCodeNull, 1);
    EXPECT_EQ(d.mlchkStartNo, 1);
    EXPECT_DOUBLE_EQ(d.mlngStartNo, 120.5);
    EXPECT_EQ(d.mlngAddType0, 1);
    EXPECT_EQ(d.mlngAddTYpe1, 0);
    // Hidden, not unloaded: the caller reads these controls afterwards.
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.txtPreCode->text(), QStringLiteral("HT"));
    EXPECT_EQ(d.txtCodeLen->text(), QStringLiteral("4"));
    EXPECT_TRUE(d.chkRecodeAutoExport->isChecked());

    // Shown again and closed with the close box: no answer, although the last one was OK.
    ShowReCode(modal, d, [](dlgReCode& r) { r.close(); });
    EXPECT_EQ(d.mRet, 2);
  }

  dlgReCode again;
  ShowReCode(modal, again, [](dlgReCode& r) {
    EXPECT_EQ(Checked(r.optRange), 1);
    EXPECT_EQ(Checked(r.optType), 1);
    EXPECT_EQ(CheckedRule(r), 2);
    EXPECT_EQ(r.txtPreCode->text(), QStringLiteral("HT"));
    EXPECT_EQ(r.txtCodeLen->text(), QStringLiteral("4"));
    EXPECT_TRUE(r.chkAddTpye[0]->isChecked());
    EXPECT_FALSE(r.chkAddTpye[1]->isChecked());
    EXPECT_TRUE(r.chkStartNo->isChecked());
    EXPECT_EQ(r.txtStartNo->text(), QStringLiteral("120.5"));
    EXPECT_TRUE(r.chkReCodeNull->isChecked());
    EXPECT_TRUE(r.chkReCodeGroup->isChecked());
    EXPECT_TRUE(r.chkRecodeAutoExport->isChecked());
    key(&r, Qt::Key_Escape);  // the cancel key
  });
  EXPECT_EQ(again.mRet, 2);
}

TEST_F(ReCodeDialogTest, DamagedOptionsSelectNoRuleAndStartAtZero) {
  mdlReg::SaveSettingValue(QStringLiteral("dlgReCodeoptReCodeType"), 5);
  mdlReg::SaveSettingValue(QStringLiteral("dlgReCodemlngStartNo"), QStringLiteral("abc"));
  mdlReg::SaveSettingValue(QStringLiteral("dlgReCodeoptType"), QStringLiteral("x"));
  ModalDriver modal;
  modal.answer(QStringLiteral("请选择编码规则!"), vbOK);
  dlgReCode d;
  ShowReCode(modal, d, [](dlgReCode& r) {
    EXPECT_EQ(CheckedRule(r), -1);
    EXPECT_EQ(r.txtStartNo->text(), QStringLiteral("0"));
    EXPECT_EQ(Checked(r.optType), 0);  // an unreadable option keeps the default
    // OK without a rule asks for one and stays open.
    r.cmdOk->click();
    EXPECT_TRUE(r.isVisible());
    EXPECT_EQ(r.mRet, 2);
    r.optReCodeType[1]->click();
    r.cmdOk->click();
  });
  EXPECT_EQ(d.mRet, 1);
  EXPECT_EQ(d.mlngReCodeType, 1);
  EXPECT_DOUBLE_EQ(d.mlngStartNo, 0);
}
