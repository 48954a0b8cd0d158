// The checkout's controls in a venue bill window: the payment boxes clicked or set by code, the
// amount on account typed, the signed-bill frame, the stored-value card check before the
// checkout and the Enter rules of the header's checkout fields.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "dialogs/dlgInput.h"
#include "platform/db/SqlQuote.h"
#include "venue_window/VenueWindowFixture.h"

namespace {

class VenueCheckoutWindowTest : public VenueWindowFixture {
 protected:
  VenueCheckoutWindowTest() : VenueWindowFixture(QStringLiteral("qx_venuejz")) {}

  // Room 101 open with a stay of 500 (ten beers at 50) and a deposit of 100.
  void storeStay() {
    exec(QStringLiteral("Update Hotel Set State=1, BillCode='B101' Where Code='101'"));
    exec(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, RZState, YJMoney, TotalPrice, TotalSumHK) "
                        "Values (9101, 'B101', '101', '正在消费', 100, 0, 0)"));
    exec(QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, Amount, OriginPrice, CJPrice, Price, Agio, "
                        "SumP, MtlType, OrderNo) Values (9101, 'B101', 'G1', '啤酒', 10, 50, 50, 50, 1, 500, 0, 1)"));
  }
  // The checkout window of room 101, as the consumption window opens it, with the stay's money
  // in the unit and the header (500 to pay, 100 deposit).
  dlgOrder& openCheckout() {
    storeStay();
    win = &open(1166, room(QStringLiteral("101")));
    clsHotel& h = unit();
    h.TotalSumHK = 500;
    h.TotalPrice = 500;
    h.YJMoney = 100;
    h.BKZFMoney = h.SSMoney();
    h.SerialControls(true, win->CtrlItems());
    return *win;
  }

  mdlHotel::VenueMode& mode() { return VenueWindowFixture::mode(*win); }
  clsHotel& unit() { return *mode().mHotel; }
  ControlItem* item(const char* name) { return win->CtrlItems()->GetItem(QString::fromLatin1(name)); }
  QString shown(const char* name) { return field(*win, name); }
  // Types into the header field and presses Enter there, as the user does.
  void enterField(const char* name, const QString& text) {
    ControlItem* it = item(name);
    ASSERT_TRUE(it) << name;
    QWidget* box = it->txtBox ? static_cast<QWidget*>(it->txtBox.data()) : it->mCtrl.data();
    ASSERT_TRUE(box) << name;
    it->SetText(QString());
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  // A click on the box itself (its indicator), where a person clicks.
  static void clickBox(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
  }
  // A header field the shipped layout of the kind lacks.
  // style 3: a check box.
  static void addHeaderField(qint32 kind, int id, const char* code, int row, int col, int style = 0) {
    testdb::Exec(*gDbSys, QStringLiteral("Insert Into OrderField (ID, ObjID, OrderType, GridType, Row, Col, Code, Field, "
                                         "Title, Style, RowCount, ColCount, HasButton, CmbStyle, IsLocked, \"notnull\", "
                                         "DataType, DataFormat) Values (%1, %2, %2, 0, %3, %4, '%5', '%5', '%5', %6, 1, 1, "
                                         "0, 0, 0, 0, 0, 0)")
                              .arg(id)
                              .arg(kind)
                              .arg(row)
                              .arg(col)
                              .arg(QString::fromLatin1(code))
                              .arg(style));
  }
  // Member M9, 钱会员, buys at 80 %.
  static void addMember() {
    exec(QStringLiteral("Insert Into Member (ID,Code,Name,MemGrade,Phone,Sex,YHAgio) "
                        "Values (9,'M9','钱会员','金卡','139','女',0.8)"));
  }
  // Types into the header text box, as the user does, without pressing Enter.
  void typeField(const char* name, const QString& text) {
    ControlItem* it = item(name);
    ASSERT_TRUE(it && it->txtBox) << name;
    QTest::keyClicks(it->txtBox.data(), text);
  }

  dlgOrder* win = nullptr;
};

TEST_P(VenueCheckoutWindowTest, ABoxTickedByCodeRunsTheSameRulesAsAClick) {
  openCheckout();
  mdlHotel::VenueMode& m = mode();
  item("Custom1")->SetText(QStringLiteral("FP-0042"));

  // A click on "免费" ticks "退押金" as well and frees the bill.
  clickBox(m.chkFkType[2]);
  EXPECT_TRUE(m.chkFkType[4]->isChecked());
  EXPECT_TRUE(m.chkFkType[4]->isEnabled());
  EXPECT_EQ(unit().JSState, QStringLiteral("免费"));
  EXPECT_EQ(unit().mbTYJ, 1);
  EXPECT_EQ(shown("SSMoney"), QStringLiteral("0"));
  // The header was written anew from the unit; the invoice number typed stays.
  EXPECT_EQ(shown("Custom1"), QStringLiteral("FP-0042"));

  // Ticking "挂账" by code: the last tick wins, the amount box shows what is still open.
  m.chkFkType[1]->setChecked(true);
  EXPECT_FALSE(m.chkFkType[2]->isChecked());
  EXPECT_FALSE(m.chkFkType[4]->isChecked());
  EXPECT_TRUE(m.chkFkType[1]->isChecked());
  EXPECT_EQ(unit().JSState, QStringLiteral("挂账"));
  EXPECT_EQ(unit().mbTYJ, 0);
  EXPECT_FALSE(m.FrameGZ->isHidden());
  EXPECT_EQ(m.txtGZMoney->text(), QStringLiteral("400"));
  EXPECT_DOUBLE_EQ(unit().GZMoney, 400);

  // Clearing it by a click: no state, nothing on account, the refund box unusable. The way of
  // payment "免费" went with its box, so the bill is to be collected again.
  clickBox(m.chkFkType[1]);
  EXPECT_EQ(unit().JSState, QString());
  EXPECT_TRUE(m.FrameGZ->isHidden());
  EXPECT_EQ(m.txtGZMoney->text(), QStringLiteral("0"));
  EXPECT_FALSE(m.chkFkType[4]->isEnabled());
  EXPECT_EQ(unit().SKMode, QString());
  EXPECT_EQ(shown("SKMode"), QString());
  EXPECT_EQ(shown("SSMoney"), QStringLiteral("400"));
  clickBox(m.chkFkType[5]);
  EXPECT_EQ(unit().InvoiceFlag, QStringLiteral("是"));
  EXPECT_EQ(shown("SSMoney"), QStringLiteral("400"));
  EXPECT_EQ(shown("BKZFMoney"), QStringLiteral("400"));
  EXPECT_EQ(shown("ZLMoney"), QStringLiteral("0"));
}

TEST_P(VenueCheckoutWindowTest, ABillOnAccountStartsItsSettlementWithoutARefundToTick) {
  storeStay();
  exec(QStringLiteral("Update Hotel Set JSState='挂账' Where Code='101'"));
  win = &open(1166, room(QStringLiteral("101")));
  QCoreApplication::processEvents();
  mdlHotel::VenueMode& m = mode();
  // The loading starts a new settlement: nothing is chosen, so the refund cannot be ticked.
  EXPECT_EQ(unit().JSState, QString());
  EXPECT_FALSE(m.chkFkType[1]->isEnabled());
  EXPECT_FALSE(m.chkFkType[4]->isEnabled());
  clickBox(m.chkFkType[3]);
  EXPECT_TRUE(m.chkFkType[4]->isEnabled());
  EXPECT_TRUE(m.chkFkType[4]->isChecked());
}

TEST_P(VenueCheckoutWindowTest, TheAmountOnAccountFollowsWhatIsTypedAndStopsAtTheTotal) {
  openCheckout();
  mdlHotel::VenueMode& m = mode();
  clickBox(m.chkFkType[1]);
  m.txtGZMoney->selectAll();
  QTest::keyClicks(m.txtGZMoney, QStringLiteral("3x00"));
  EXPECT_EQ(m.txtGZMoney->text(), QStringLiteral("300"));
  EXPECT_DOUBLE_EQ(unit().GZMoney, 300);
  EXPECT_EQ(shown("SSMoney"), QStringLiteral("100"));
  EXPECT_EQ(shown("BKZFMoney"), QStringLiteral("100"));

  // Above the total every key takes a character away.
  m.txtGZMoney->setText(QStringLiteral("5001"));
  m.txtGZMoney->end(false);
  QTest::keyClicks(m.txtGZMoney, QStringLiteral("7"));
  EXPECT_EQ(m.txtGZMoney->text(), QStringLiteral("500"));
  QTest::keyClicks(m.txtGZMoney, QStringLiteral("7"));
  EXPECT_EQ(m.txtGZMoney->text(), QStringLiteral("5007"));
}

TEST_P(VenueCheckoutWindowTest, TheSignedBillFrameTakesTheAmountOnlyWhenConfirmed) {
  openCheckout();
  mdlHotel::VenueMode& m = mode();
  clickBox(m.chkFkType[0]);
  EXPECT_FALSE(win->frameQD->isHidden());
  m.txtQDMoney->setText(QStringLiteral("150"));
  QTest::mouseClick(m.cmdExit, Qt::LeftButton);
  EXPECT_TRUE(win->frameQD->isHidden());
  EXPECT_DOUBLE_EQ(unit().QDMoney, 0);

  clickBox(m.chkFkType[0]);
  clickBox(m.chkFkType[0]);
  EXPECT_FALSE(win->frameQD->isHidden());
  item("BKZFMoney")->SetText(QStringLiteral("300"));
  unit().BKZFMoney = 300;
  QTest::mouseClick(m.cmdOK, Qt::LeftButton);
  EXPECT_TRUE(win->frameQD->isHidden());
  EXPECT_DOUBLE_EQ(unit().QDMoney, 150);
  EXPECT_EQ(shown("SSMoney"), QStringLiteral("250"));
  EXPECT_EQ(shown("ZLMoney"), QStringLiteral("50"));
}

// ---- the stored-value card -------------------------------------------------------------------

TEST_P(VenueCheckoutWindowTest, TheStoredValueCardMustExistBeUsableHoldEnoughAndKnowItsPassword) {
  const char* kPaid = "储值卡扣除";
  exec(QStringLiteral("Delete From Member"));
  // A card's state is a text ("可用", "不可用", as the member window and the card-loss command
  // write it) on both engines; a card added without one is usable.
  auto addCard = [&](int id, const QString& code, const char* flag, double balance, const char* pwd) {
    exec(QStringLiteral("Insert Into Member (ID, Code, Name, UseFlag, TotalJE, Pwd) Values (%1, %2, '会员%1', %3, %4, %5)")
             .arg(id)
             .arg(SqlStr(code), SqlStr(QString::fromUtf8(flag)))
             .arg(balance)
             .arg(SqlStr(QString::fromUtf8(pwd))));
  };
  addCard(1, QStringLiteral("A001"), "可用", 500, "");
  addCard(2, QStringLiteral("A002"), "可用", 300, "123");
  addCard(3, QStringLiteral("A003"), "不可用", 900, "");
  addCard(4, QStringLiteral("O'Neil"), "可用", 900, "");
  exec(QStringLiteral("Insert Into Member (ID, Code, Name, TotalJE) Values (5, 'A005', '新会员', 900)"));
  openCheckout();

  struct Case {
    const char* name;
    const char* skMode;
    const char* card;
    double total;
    const char* password;  // typed into the prompt; nullptr: cancelled; "": no prompt expected
    bool ok;
    const char* message;  // "" for none
  };
  const Case cases[] = {
      {"cash passes without a card", "现金", "", 800, "", true, ""},
      {"no card", kPaid, "", 100, "", false, "储值卡扣除时，卡号不能为空！"},
      {"unknown card", kPaid, "X9", 100, "", false, "编号X9不存在，请重新输入!"},
      {"card not usable", kPaid, "A003", 100, "", false, "卡片处于不可用状态，不能结账！"},
      {"balance equal to the bill", kPaid, "A001", 500, "", true, ""},
      {"balance a cent short", kPaid, "A001", 500.01, "", false, "卡内余额为[500]<当前消费金额[500.01]"},
      {"a quote in the card number is the card's", kPaid, "O'Neil", 100, "", true, ""},
      {"a new card", kPaid, "A005", 100, "", true, ""},
      {"the card's password", kPaid, "A002", 200, "123", true, ""},
      {"a wrong password", kPaid, "A002", 200, "12", false, "密码不正确，请重新输入,无法结账!"},
      {"the prompt cancelled", kPaid, "A002", 200, nullptr, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModalDriver modal;
    QString prompt;
    const bool asks = !c.password || *c.password;
    if (asks)
      modal.answerDialog(QStringLiteral("dlgInput"), [&c, &prompt](QDialog* d) {
        auto* in = static_cast<dlgInput*>(d);
        prompt = in->lblInput->text();
        EXPECT_EQ(in->txtEdit->echoMode(), QLineEdit::Password);
        if (!c.password) {
          in->cmdCancel->click();
        } else {
          in->txtEdit->setText(QString::fromUtf8(c.password));
          in->cmdOK->click();
        }
        return d->result();
      });
    if (*c.message) modal.answer(QString::fromUtf8(c.message), vbOK);
    item("SKMode")->SetText(QString::fromUtf8(c.skMode));
    item("CustomerCode")->SetText(QString::fromUtf8(c.card));
    unit().TotalPrice = c.total;
    EXPECT_EQ(win->IsCanJZ(), c.ok);
    if (asks) EXPECT_EQ(prompt, QStringLiteral("输入正确的密码才能从储值卡扣除！"));
    size_t boxes = 0;
    for (const ModalRequest& r : modal.shown())
      if (r.kind == ModalKind::MsgBox) {
        ++boxes;
        EXPECT_EQ(r.icon, vbExclamation);
      }
    EXPECT_EQ(boxes, *c.message ? 1u : 0u);
  }
}

// ---- the header's checkout fields ------------------------------------------------------------

TEST_P(VenueCheckoutWindowTest, EnterInTheMoneyFieldsWorksOutTheChangeAndTheAmountToCollect) {
  addHeaderField(2105, 219901, "Agio", 6, 4);
  addHeaderField(2105, 219904, "YHAgio", 6, 6);
  openCheckout();
  // Handed over 500 of 400 to collect.
  enterField("BKZFMoney", QStringLiteral("500"));
  EXPECT_DOUBLE_EQ(unit().BKZFMoney, 500);
  EXPECT_EQ(shown("ZLMoney"), QStringLiteral("100"));
  EXPECT_EQ(shown("SSMoney"), QStringLiteral("400"));
  EXPECT_TRUE(win->Model().mbChanged);
  // A voucher lowers what is collected and raises the change.
  enterField("DJQMoney", QStringLiteral("50"));
  EXPECT_EQ(shown("SSMoney"), QStringLiteral("350"));
  EXPECT_EQ(shown("ZLMoney"), QStringLiteral("150"));
  // A discount amount lowers the total and shows the whole unit again.
  enterField("YHAgio", QStringLiteral("30"));
  EXPECT_DOUBLE_EQ(unit().TotalPrice, 470);
  EXPECT_EQ(shown("TotalPrice"), QStringLiteral("470"));
  EXPECT_EQ(shown("YHMoney"), QStringLiteral("30"));
  EXPECT_EQ(shown("SSMoney"), QStringLiteral("320"));
  // A total typed in: what is collected follows.
  enterField("TotalPrice", QStringLiteral("450"));
  EXPECT_DOUBLE_EQ(unit().TotalPrice, 450);
  EXPECT_EQ(shown("SSMoney"), QStringLiteral("300"));
  // The discount ratio (last: the lines take it and the totals follow them) on a room charged by the day (288 a day): the price follows.
  enterField("Agio", QStringLiteral("0.8"));
  EXPECT_DOUBLE_EQ(unit().Agio, 0.8);
  EXPECT_DOUBLE_EQ(unit().OriginPrice, 288);
  EXPECT_DOUBLE_EQ(unit().Price, 230.4);
}

TEST_P(VenueCheckoutWindowTest, EnterInTheDaysPutsTheDepositOfTheDaysTyped) {
  storeStay();
  exec(QStringLiteral("Update Hotel_BKKD Set YZDays=2 Where BillCode='B101'"));
  addHeaderField(2104, 219902, "BeginDate", 6, 2);
  addHeaderField(2104, 219903, "RemainTimes", 6, 4);
  win = &open(1165, room(QStringLiteral("101")));
  // An extension of two days at a deposit of 200 a day: its deposit is the price of those two
  // days, not of the whole stay (the deposit row books them onto the stay).
  enterField("XZDays", QStringLiteral("2.5"));
  EXPECT_EQ(unit().XZDays, 2);
  EXPECT_EQ(shown("YJMoney"), QStringLiteral("400"));
  EXPECT_DOUBLE_EQ(unit().YJMoney, 400);
  enterField("XZDays", QStringLiteral("3.5"));
  EXPECT_EQ(unit().XZDays, 4);
  EXPECT_EQ(shown("YJMoney"), QStringLiteral("800"));
  // The hold time runs 28.8 minutes from the start typed.
  enterField("BeginDate", QStringLiteral("2020-12-17 10:00:00"));
  EXPECT_EQ(shown("RemainTimes"), QStringLiteral("2020-12-17 10:28:48"));
}

// A free bill made paid again: the way of payment 免费 goes with the box, so the checkout is
// paid in cash and collects what is owed.
TEST_P(VenueCheckoutWindowTest, ABillNoLongerFreeIsPaidInCash) {
  openCheckout();
  win->chkRelOper->setChecked(false);
  mdlHotel::VenueMode& m = mode();
  clickBox(m.chkFkType[2]);
  EXPECT_EQ(unit().SKMode, QStringLiteral("免费"));
  clickBox(m.chkFkType[2]);
  EXPECT_EQ(unit().SKMode, QString());
  EXPECT_EQ(unit().JSState, QString());
  enterField("BKZFMoney", QStringLiteral("400"));
  ASSERT_TRUE(win->Model().ProcSaveOrder(false));
  EXPECT_EQ(rows(QStringLiteral("Select SKMode,JSState,SSMoney From Hotel_SFB")),
            QStringList{QStringLiteral("现金|已结账|400")});
}

// A member typed in at the checkout is the stay's guest: his name, grade and telephone fill the
// unit and the header, his discount prices the room line (the beer allows none), and the payment
// row names him and counts to his spending. The bill header takes nothing of him.
TEST_P(VenueCheckoutWindowTest, AMemberTypedInIsTheGuestAndHisDiscountPricesTheStay) {
  addMember();
  storeStay();
  exec(QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, Amount, OriginPrice, CJPrice, Price, Agio, "
                      "SumP, MtlType, IsRoom, OrderNo) Values (9102, 'B101', '101', '主房间费', 1, 288, 288, 288, 1, 288, 6, 1, 2)"));
  win = &open(1166, room(QStringLiteral("101")));
  win->chkRelOper->setChecked(false);
  ASSERT_EQ(shown("TotalPrice"), QStringLiteral("788"));
  enterField("CustomerCode", QStringLiteral("M9"));
  EXPECT_EQ(unit().CustomerCode, QStringLiteral("M9"));
  EXPECT_EQ(unit().Customer, QStringLiteral("钱会员"));
  EXPECT_EQ(unit().CusGrade, QStringLiteral("金卡"));
  EXPECT_EQ(unit().Tel, QStringLiteral("139"));
  EXPECT_DOUBLE_EQ(unit().Agio, 0.8);
  EXPECT_EQ(shown("Customer"), QStringLiteral("钱会员"));
  EXPECT_EQ(shown("TotalPrice"), QStringLiteral("730.4"));
  EXPECT_EQ(shown("BKZFMoney"), QStringLiteral("630.4"));
  EXPECT_TRUE(win->Model().mcOrder->CustomerCode.isEmpty());
  ASSERT_TRUE(win->Model().ProcSaveOrder(false));
  EXPECT_EQ(rows(QStringLiteral("Select CustomerCode,Customer,TotalPrice From Hotel_SFB")),
            QStringList{QStringLiteral("M9|钱会员|730.4")});
  // The list total is what the lines list at; the discount is the member's.
  EXPECT_EQ(rows(QStringLiteral("Select TotalSumHK,YHMoney From Hotel_SFB")), QStringList{QStringLiteral("788|57.6")});
  EXPECT_DOUBLE_EQ(num(QStringLiteral("Select TotalXF From Member Where Code='M9'")), 730.4);
}

// The opening's hourly box prices the room by the hour, in the header and on the room's row;
// what was typed in the header before an Enter stays when a member then fills the unit; the
// room is saved at the hourly price with the member's discount.
TEST_P(VenueCheckoutWindowTest, TheHourlyBoxAndAMemberPriceTheOpeningAndKeepWhatWasTyped) {
  addMember();
  addHeaderField(2102, 219905, "HourJF", 8, 2, 3);
  addHeaderField(2102, 219906, "Price", 8, 4);
  win = &open(1162, room(QStringLiteral("101")));
  ASSERT_EQ(shown("Price"), QStringLiteral("288"));
  ControlItem* hourly = item("HourJF");
  ASSERT_TRUE(hourly && hourly->chkBox);
  clickBox(hourly->chkBox);
  EXPECT_EQ(unit().HourJF, 1);
  EXPECT_DOUBLE_EQ(unit().Price, 58);
  EXPECT_EQ(shown("Price"), QStringLiteral("58"));
  EXPECT_FALSE(item("Price")->Enabled());
  EXPECT_EQ(column(win->grdPage(), "Price"), QStringList{QStringLiteral("58")});

  typeField("Remark", QStringLiteral("VIP late"));
  enterField("CustomerCode", QStringLiteral("M9"));
  EXPECT_EQ(shown("Remark"), QStringLiteral("VIP late"));
  EXPECT_EQ(shown("Customer"), QStringLiteral("钱会员"));
  EXPECT_EQ(column(win->grdPage(), "Price"), QStringList{QStringLiteral("46.4")});

  ASSERT_TRUE(win->Model().ProcSaveOrder(false));
  const QString bill = unit().BillCode;
  EXPECT_EQ(rows(QStringLiteral("Select CLName,OriginPrice From Hotel_XFMX Where BillCode='%1'").arg(bill)),
            QStringList{QStringLiteral("钟点房|58")});
  EXPECT_DOUBLE_EQ(num(QStringLiteral("Select CJPrice From Hotel_XFMX Where BillCode='%1'").arg(bill)), 46.4);
  EXPECT_EQ(rows(QStringLiteral("Select Customer,Remark From Hotel_BKKD Where BillCode='%1'").arg(bill)),
            QStringList{QStringLiteral("钱会员|VIP late")});
}

INSTANTIATE_TEST_SUITE_P(Engines, VenueCheckoutWindowTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
