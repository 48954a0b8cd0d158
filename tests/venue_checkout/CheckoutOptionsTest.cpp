// The payment options of a checkout without a window: each sequence of ticks and clears and
// the state it ends in, the amount on account and its keys, the signed-bill frame.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "venue/VenueCheckout.h"
#include "venue/clsHotel.h"

namespace {

using namespace mdlHotel;

// A stay of 500 with a deposit of 100, paid in cash.
clsHotel CheckoutUnit() {
  clsHotel h;
  h.TotalPrice = 500;
  h.TotalSumHK = 500;
  h.YJMoney = 100;
  h.SKMode = QStringLiteral("现金");
  return h;
}

QString TickedBoxes(const CheckoutOptions& c) {
  QString s;
  for (int i = 0; i < kCheckoutOptions; ++i)
    if (c.Ticked(i)) s += QString::number(i);
  return s;
}

struct OptionCase {
  const char* name;
  std::vector<std::pair<int, bool>> events;
  const char* ticked;  // the indexes of the ticked boxes
  const char* jsState;
  int tyj;
  double bkzf;
  double gz;
  bool accountShown;
  bool signedShown;
  const char* skMode;
};

TEST(VenueCheckoutOptions, EachSequenceOfTicksEndsInItsState) {
  const OptionCase cases[] = {
      {"on account", {{kFkAccount, true}}, "1", "挂账", 0, 0, 400, true, false, "现金"},
      {"on account, cleared", {{kFkAccount, true}, {kFkAccount, false}}, "", "", 0, 400, 0, false, false, "现金"},
      {"free", {{kFkFree, true}}, "24", "免费", 1, 0, 0, false, false, "免费"},
      // A bill no longer free has no way of payment: the checkout then takes cash.
      {"free, cleared: the way of payment goes with it", {{kFkFree, true}, {kFkFree, false}}, "", "", 0, 0, 0, false, false,
       ""},
      {"returned", {{kFkReturn, true}}, "34", "退单", 1, 0, 0, false, false, "现金"},
      {"returned, cleared", {{kFkReturn, true}, {kFkReturn, false}}, "", "", 0, 0, 0, false, false, "现金"},
      // The last tick wins: the cleared box's rule does not empty the state of the one ticked.
      {"free, then on account", {{kFkFree, true}, {kFkAccount, true}}, "1", "挂账", 0, 0, 400, true, false, ""},
      {"returned, then on account", {{kFkReturn, true}, {kFkAccount, true}}, "1", "挂账", 0, 0, 400, true, false, "现金"},
      {"on account, then free", {{kFkAccount, true}, {kFkFree, true}}, "24", "免费", 1, 0, 0, false, false, "免费"},
      {"on account, then returned", {{kFkAccount, true}, {kFkReturn, true}}, "34", "退单", 1, 0, 0, false, false, "现金"},
      {"free, then returned", {{kFkFree, true}, {kFkReturn, true}}, "34", "退单", 1, 0, 0, false, false, ""},
      {"returned, then free", {{kFkReturn, true}, {kFkFree, true}}, "24", "免费", 1, 0, 0, false, false, "免费"},
      // The deposit refunded with a bill on account: the deposit is no longer taken off.
      {"on account with the deposit refunded", {{kFkAccount, true}, {kFkRefund, true}}, "14", "挂账", 1, 100, 400, true,
       false, "现金"},
      {"refund cleared under free", {{kFkFree, true}, {kFkRefund, false}}, "2", "免费", 0, 0, 0, false, false, "免费"},
      {"signed", {{kFkSigned, true}}, "0", "", 0, 0, 0, false, true, "现金"},
      {"signed, cleared", {{kFkSigned, true}, {kFkSigned, false}}, "", "", 0, 0, 0, false, false, "现金"},
      {"free, then signed: signing clears free", {{kFkFree, true}, {kFkSigned, true}}, "0", "", 0, 0, 0, false, true,
       ""},
      {"on account, then signed: both stay", {{kFkAccount, true}, {kFkSigned, true}}, "01", "挂账", 0, 0, 400, true, true,
       "现金"},
      {"signed, then on account", {{kFkSigned, true}, {kFkAccount, true}}, "01", "挂账", 0, 0, 400, true, true, "现金"},
      {"a box set to what it holds runs nothing", {{kFkAccount, false}, {kFkFree, false}}, "", "", 0, 0, 0, false, false,
       "现金"},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    clsHotel h = CheckoutUnit();
    CheckoutOptions options(h);
    for (const auto& [index, ticked] : c.events) options.SetOption(index, ticked);
    EXPECT_EQ(TickedBoxes(options), QString::fromLatin1(c.ticked));
    EXPECT_EQ(h.JSState, QString::fromUtf8(c.jsState));
    EXPECT_EQ(h.mbTYJ, c.tyj);
    EXPECT_DOUBLE_EQ(h.BKZFMoney, c.bkzf);
    EXPECT_DOUBLE_EQ(h.GZMoney, c.gz);
    EXPECT_EQ(options.AccountShown(), c.accountShown);
    EXPECT_EQ(options.SignedShown(), c.signedShown);
    EXPECT_EQ(h.SKMode, QString::fromUtf8(c.skMode));
    // The refund box is usable exactly while the bill has a settlement state.
    EXPECT_EQ(options.RefundEnabled(), !h.JSState.isEmpty());
  }
}

TEST(VenueCheckoutOptions, AnOptionShowsTheMoneyOfTheUnitAfterItsChain) {
  clsHotel h = CheckoutUnit();
  h.BKZFMoney = 450;
  CheckoutOptions options(h);
  options.SetOption(kFkFree, true);
  options.SetOption(kFkAccount, true);
  const CheckoutShown& shown = options.Shown();
  EXPECT_TRUE(shown.rewritePanel);
  ASSERT_TRUE(shown.ssMoney && shown.bkzfMoney && shown.zlMoney);
  EXPECT_DOUBLE_EQ(*shown.ssMoney, 0);
  EXPECT_DOUBLE_EQ(*shown.bkzfMoney, 0);
  EXPECT_DOUBLE_EQ(*shown.zlMoney, 0);
  EXPECT_EQ(options.AccountText(), QStringLiteral("400"));

  options.SetOption(kFkInvoice, true);
  EXPECT_EQ(h.InvoiceFlag, QStringLiteral("是"));
  options.SetOption(kFkInvoice, false);
  EXPECT_EQ(h.InvoiceFlag, QStringLiteral("否"));
  EXPECT_EQ(h.JSState, QStringLiteral("挂账"));
}

TEST(VenueCheckoutOptions, TheAmountOnAccountStartsFromWhatIsStillOpen) {
  clsHotel h = CheckoutUnit();
  h.QDMoney = 50;
  h.DJQMoney = 20.5;
  CheckoutOptions options(h);
  options.SetOption(kFkAccount, true);
  EXPECT_EQ(options.AccountText(), QStringLiteral("329.5"));
  EXPECT_DOUBLE_EQ(h.GZMoney, 329.5);

  // A part on account: the rest is what the header asks for.
  options.SetAccountText(QStringLiteral("300元"));
  EXPECT_DOUBLE_EQ(h.GZMoney, 300);
  CheckoutShown shown = options.Shown();
  EXPECT_FALSE(shown.rewritePanel);
  ASSERT_TRUE(shown.ssMoney && shown.bkzfMoney);
  EXPECT_DOUBLE_EQ(*shown.ssMoney, 100);
  EXPECT_DOUBLE_EQ(*shown.bkzfMoney, 100);
  EXPECT_FALSE(shown.zlMoney);

  // With the deposit refunded the change is shown as well; a text without a number is 0.
  options.SetOption(kFkRefund, true);
  h.BKZFMoney = 300;
  options.SetAccountText(QStringLiteral("abc"));
  EXPECT_DOUBLE_EQ(h.GZMoney, 0);
  shown = options.Shown();
  ASSERT_TRUE(shown.zlMoney);
  EXPECT_DOUBLE_EQ(*shown.ssMoney, 400);
  EXPECT_DOUBLE_EQ(*shown.zlMoney, 300);  // nothing is collected while nothing is on account
}

TEST(VenueCheckoutOptions, KeysOfTheAmountOnAccount) {
  clsHotel h = CheckoutUnit();
  CheckoutOptions options(h);
  struct KeyCase {
    const char* text;
    int key;
    int result;
  };
  const KeyCase cases[] = {
      {"40", '5', '5'},  {"40", '.', '.'},   {"40", 8, 8},      {"40", 'a', 0},  {"40", 13, 0},    {"40", '-', 0},
      {"500", '1', '1'},  // at the total, not above it
      {"501", '1', 8},   {"501", 'a', 8},    {"600", 8, 8},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " + " + std::to_string(c.key));
    options.SetAccountText(QString::fromLatin1(c.text));
    EXPECT_EQ(options.AccountKey(c.key), c.result);
  }
}

TEST(VenueCheckoutOptions, TheSignedBillIsTakenOnlyWhenConfirmed) {
  clsHotel h = CheckoutUnit();
  h.BKZFMoney = 400;
  CheckoutOptions options(h);
  options.SetOption(kFkSigned, true);
  ASSERT_TRUE(options.SignedShown());
  options.ExitSigned();
  EXPECT_FALSE(options.SignedShown());
  EXPECT_DOUBLE_EQ(h.QDMoney, 0);
  EXPECT_FALSE(options.Shown().ssMoney);

  options.SetOption(kFkSigned, false);
  options.SetOption(kFkSigned, true);
  h.BKZFMoney = 400;
  options.ConfirmSigned(QStringLiteral("150"));
  EXPECT_FALSE(options.SignedShown());
  EXPECT_DOUBLE_EQ(h.QDMoney, 150);
  const CheckoutShown& shown = options.Shown();
  ASSERT_TRUE(shown.ssMoney && shown.zlMoney);
  EXPECT_DOUBLE_EQ(*shown.ssMoney, 250);
  EXPECT_DOUBLE_EQ(*shown.zlMoney, 150);
  EXPECT_FALSE(shown.bkzfMoney);
  EXPECT_TRUE(options.Ticked(kFkSigned));
}

}  // namespace
