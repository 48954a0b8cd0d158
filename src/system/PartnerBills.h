#pragma once
// How a partner's bills are told apart from the others' wherever they are found or totalled
// (the reference picker, the partner's bill pages, the partner totals and the analyses).
//
// A bill keeps the partner's code (CustomerCode, for a vendor as for a customer) beside the
// partner's name as it read on the day the bill was made. A partner renamed later keeps the
// code, so the code decides; the name counts only for a bill that carries no code.
#include <QString>

namespace mdlPartner {

// The condition of the bills of the partner: "(CustomerCode='<code>' Or ((CustomerCode Is Null
// Or CustomerCode='') And <nameColumn>='<name>'))". A partner without a code (code empty) owns
// only the bills without a code that carry his name: a bill with a code belongs to the partner
// of that code. nameColumn is the bills' partner column ("Customer" or "Vender"), prefix an
// optional table alias with its dot ("H."). Texts are quoted; the column names are the caller's.
QString BillsOf(const QString& nameColumn, const QString& code, const QString& name,
                const QString& prefix = QString());

// The name a bill is counted under in a summary by partner: the name of the partner of its
// code (partnerTable "Pub_Customer" or "Pub_Vender") as it reads now, so that a partner
// renamed since is one partner; the bill's own name (nameColumn) where it has no code or the
// code names no partner. prefix qualifies the bill's columns ("H." or "JXC_IOCK.").
QString PresentName(const QString& partnerTable, const QString& nameColumn, const QString& prefix);

}  // namespace mdlPartner
