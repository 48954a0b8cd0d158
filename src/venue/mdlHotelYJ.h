#pragma once
// Deposits of a stay: each deposit or refund is one row of Hotel_YJGL, named by its receipt
// code (BillCode) and tied to the stay by RelBillCode; refunds are negative rows. The stay's
// YJMoney in Hotel_BKKD is the sum of its deposit rows.
//
// Runs inside the caller's transaction (the venue save's TransScope) as a savepoint of its
// own, and never commits: on a failure nothing of the booking is kept, the reason is logged,
// the user is told through `notify` (the goods and bill notifier without one) and the answer
// is false, for the caller to roll its save back.
#include <QString>

#include "bills/mdlJxcOrder.h"

class clsHotel;

namespace mdlHotel {

// Books `mHotel` as one deposit row of the stay `stayBillCode`: a row left by an earlier
// booking of the same receipt (mHotel.BillCode) is replaced; the row takes the unit's columns,
// TotalPrice = mHotel.YJMoney and SKMode "现金" when the unit has none or the amount is a
// refund; the stay's booked days grow by mHotel.XZDays; then the stay's YJMoney and
// mHotel.YJMoney become the sum of the stay's deposit rows (0 without any).
// A refund larger than what the stay's other rows hold is refused with a message.
bool HotelAddYJ(clsHotel& mHotel, const QString& stayBillCode, const mdlJxc::OrderNotify& notify = {});

}  // namespace mdlHotel
