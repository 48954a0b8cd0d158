#pragma once
// The payment options of a checkout as plain rules, without a window: the six option boxes,
// the amount put on account, the signed-bill frame and what the header shows of the money.
// The venue mode feeds each change of a box or of the amount box in and mirrors the result
// into its widgets; tests feed the same events and read the same state.
//
// A box that a rule ticks or clears runs its own rule in turn, as a click on it would. The
// settlement state is decided by the box ticked last: a rule clears the boxes it excludes
// before it sets its own state, so the cleared box's rule cannot undo it.
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

class clsHotel;

namespace mdlHotel {

// The option boxes (chkFkType) by index.
enum CheckoutOption : int {
  kFkSigned = 0,   // "签单"
  kFkAccount = 1,  // "挂账"
  kFkFree = 2,     // "免费"
  kFkReturn = 3,   // "退单"
  kFkRefund = 4,   // "退押金"
  kFkInvoice = 5,  // "开发票"
};
constexpr int kCheckoutOptions = 6;

// The money the header shows after an event. A value left empty is not written; with
// rewritePanel the whole unit is first written into the panel (the typed "Custom1" to
// "Custom4" are kept).
struct CheckoutShown {
  bool rewritePanel = false;
  std::optional<double> ssMoney;    // "SSMoney"
  std::optional<double> bkzfMoney;  // "BKZFMoney"
  std::optional<double> zlMoney;    // "ZLMoney"
};

class CheckoutOptions {
 public:
  // The rules work on the unit bound last, which must outlive them (or be bound anew).
  explicit CheckoutOptions(clsHotel& unit) : unit_(&unit) {}
  void Bind(clsHotel& unit) { unit_ = &unit; }

  // A box was ticked or cleared, by the user or by code. Nothing runs when the box already
  // holds that value.
  void SetOption(int index, bool ticked);
  // The text of the amount put on account changed.
  void SetAccountText(const QString& text);
  // A key typed into the amount box, before it takes effect: the key to let through (8: a
  // backspace instead), 0 to drop it.
  int AccountKey(int keyAscii) const;
  // The signed-bill frame: confirmed with the amount signed for, or left.
  void ConfirmSigned(const QString& amountText);
  void ExitSigned();

  bool Ticked(int index) const { return index >= 0 && index < kCheckoutOptions && ticked_[size_t(index)]; }
  // Box 4 ("退押金") can be used only while the bill has a settlement state.
  bool RefundEnabled() const;
  bool AccountShown() const { return accountShown_; }  // FrameGZ
  bool SignedShown() const { return signedShown_; }    // frameQD
  const QString& AccountText() const { return accountText_; }
  const CheckoutShown& Shown() const { return shown_; }
  clsHotel& Unit() { return *unit_; }

 private:
  void runOption(int index);
  void setBox(int index, bool ticked);
  void showOptionMoney();

  clsHotel* unit_;
  std::array<bool, kCheckoutOptions> ticked_{};
  bool accountShown_ = false;
  bool signedShown_ = false;
  QString accountText_;
  CheckoutShown shown_;
};

}  // namespace mdlHotel
