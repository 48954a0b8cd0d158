#pragma once
// The bill rules as the record and partner windows reach them (IBillRules), installed at start.
#include "records/BillLink.h"

namespace mdlJxc {

class BillRules : public IBillRules {
 public:
  // The bill's header row from the header table of its kind; null when there is none. A
  // database failure raises VbError for the window's trap.
  RecordsetPtr GetOrderInfo(const OrderRef& bill) override;
  // Recomputes the totals of the bill's customer or vendor; a failure raises VbError, so that
  // the window tells the user which step failed.
  void UpdateCrmInfoByOrder(const OrderRef& bill) override;
};

// Registers BillRules with the record windows, and the header tables that bill codes are
// numbered in.
void InstallBillRules();

}  // namespace mdlJxc
