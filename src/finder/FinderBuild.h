#pragma once
// The receivables and payables lists of the bill finder without the window: the unpaid amount
// of each listed bill, the rules of the two settlement columns (the receipt flag SFKFlag and
// the this-time amount BCSFMoney), and the receipt (kind 81) or payment (kind 71) bills made
// from the amounts set, one per partner. Also the approval list of a project: recording a
// decision on a row and the check that lets the project be settled.
//
// Every bill made is saved in a transaction of its own (header, fee lines, the settled bills'
// paid figures and the partner's totals together), so a bill that fails leaves no trace and
// the bills before it stay saved.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "bills/mdlJxcOrder.h"

class DataLink;
class FlexGrid;

namespace mdlJxc {

// ---- The settlement columns -----------------------------------------------------------------

// What a list settles: receipts of deliveries in the receivables list (rights item 1404),
// payments of stock receipts in the payables list (1405).
struct SettleKind {
  QString word;        // "收款" / "付款", in the messages
  QString partnerKey;  // the list column and source-bill field naming the partner
  qint32 orderType = 0;     // the bill made: 81 / 71
  qint32 relOrderType = 0;  // the bills settled: 41 / 31
};
// The kind of the list with the rights item; false for any other list (repair, maintenance),
// whose rows are no bills of those kinds and so cannot be settled here.
bool SettleKindOf(qint32 msgID, SettleKind* kind);

// The unpaid amount of every data row (TotalPrice - YSFMoney - YTMoney - YUSFK, each read by its
// leading number) into WSFMoney, red where it is above 0, 0 for a voided bill (FlagE -1); every
// receipt flag cleared and shown.
void UpdateWSFMoney(FlexGrid& grid);

// The list columns that may be edited (the settlement columns and a few line columns).
bool SettleColumnEditable(const QString& key);

// The outcome of an edit of SFKFlag or BCSFMoney: `cancel` refuses the typed value (the old
// one stays), `editText` is what the edit stores, `message` (when not empty) is shown as a
// warning, `refreshTotals` asks for the totals row.
struct SettleEdit {
  bool cancel = false;
  QString editText;
  QString message;
  bool refreshTotals = false;
};
// The rules of an edit of the list's row `row`, column key `key`, typed text `typed` (for the
// flag: its new value, "True"/"1" ticked). Other columns pass unchanged. The flag rules also
// set BCSFMoney of the row.
SettleEdit ValidateSettleEdit(FlexGrid& grid, int row, const QString& key, const QString& typed);

// Whether a receipt-flag text reads as ticked ("True", "1", "-1").
bool SettleFlagTicked(const QString& text);

// ---- Making the bills -----------------------------------------------------------------------

// A row of the list that takes part: its this-time amount is above 0.
struct SettleRow {
  int row = 0;  // the grid row
  QString Code, CustomerCode, Partner;
  double TotalPrice = 0, YSFMoney = 0, WSFMoney = 0, BCSFMoney = 0;
};
// The rows of one partner, in list order. Rows are grouped by partner code and name together
// in the order each partner first appears, so rows of partners A, B, A make two bills.
struct SettleGroup {
  QString CustomerCode, Partner;
  QList<SettleRow> rows;
  double total = 0;
};
QList<SettleGroup> SettleGroupsOfGrid(const FlexGrid& grid, const SettleKind& kind);
double SettleTotal(const QList<SettleGroup>& groups);

struct SettleResult {
  QStringList saved;    // codes of the bills saved, in order
  QStringList skipped;  // one message per group whose first bill is gone
  QString failure;      // the first group that could not be saved, and why
  int failed = 0;       // how many groups could not be saved
};
// One bill per group, each in its own transaction: the header from the group's first bill
// (dated today, the user's, cash account, the group's total, a new code of the kind), one fee
// line per row, the settled bills' paid figures and the partner's totals. A group whose first
// bill is no longer stored is skipped; a failing group rolls back and the next ones go on.
// `today` is the bill date ("yyyy-MM-dd").
SettleResult BuildSettleOrders(const QList<SettleGroup>& groups, const SettleKind& kind, const QString& today);
// What the user reads after the generation: the bills saved and the first failure or skip.
QString SettleResultText(const SettleResult& result, const SettleKind& kind);

// ---- Approvals of a project -----------------------------------------------------------------

// One decision on a row of the approval list: the approved record (its table and ID) and the
// row of HT_Auth. Both rows are updated in one transaction, or neither; false (with the reason
// in *why) when the row has no approval record yet, the table is not one of the data file, or
// either row is gone.
bool RecordAuthDecision(DataLink& db, const QString& tableName, qint32 orderID, qint32 authID,
                        const QString& decision, const QString& user, const QString& today, QString* why);

// A row of the approval list as the settlement reads it.
struct AuthStep {
  QString caption;   // OrderCaption
  QString needAuth;  // NeedAuth as shown
  QString result;    // AuthResult
};
enum class SettleCheck { Ready, Blocked, BadRow };
// Whether the project (of type gcType) may be settled: Blocked names the first required step
// not agreed ("同意") in *message; BadRow when a NeedAuth cell is no whole number (*message
// names the step). A "管线" project never needs "罐清洗", any other never "管线表".
SettleCheck CheckProjectSettle(const QList<AuthStep>& steps, const QString& gcType, QString* message);
// Marks the project completed (HTB.WGState "完工").
bool SettleProject(DataLink& db, const QString& htCode, QString* why);

}  // namespace mdlJxc
