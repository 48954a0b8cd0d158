#pragma once
// The record stage of a venue save: what a venue window writes for its command, from the
// window's state handed over in a VenueSave (the venue window fills it; tests fill it directly).
//
//   1162 open a bill on one or more units      1164 add consumption
//   1163 reserve units                         1166 check out
//   1167 merge bills under a main unit         1180 fast food and takeaway
//   1168 split merged bills                    1194 expense bill
//   1171 move the bill to another unit
//
// A save is one transaction: SaveVenueBill asks every question first, then opens it, re-checks
// inside it that the target units are still free (so of two clients opening one unit, one wins
// and the other is told), runs the window's own command stage and the record stage
// (SavePropEx), and commits. IDs and bill codes are taken inside it. Any failure rolls the whole
// save back; the messages of the save reach the notifier after the transaction has ended.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

#include "venue/mdlHotel.h"

class FlexGrid;

namespace mdlHotel {

// The venue window's state a save reads.
struct VenueSave {
  qint32 MsgID = 0;       // the venue command
  HotelPtr Hotel;         // the working unit, filled from the header panel by the command stage
  HotelPtr SrcHotel;      // the unit as the caller passed it to the window
  qint32 FlagF = 0;       // the passed unit's FlagF; 3 marks a checkout already settled
  qint32 KDModal = 0;     // the open-bill mode
  qint32 OrderType = 0;   // the bill kind
  QString TableName;      // the kind's header table (checkout: the payment table)
  QString TableProp;      // the kind's line table
  QString HotelTable;     // the unit table: "Hotel", "YL_Hotel", "CY_Table" or "YL_SP"
  QString PreCode;        // prefix and date pattern of the kind's bill codes
  QString Format;
  QString DateText;       // the window's date box, dating new bill codes
  FlexGrid* Page = nullptr;  // the line grid: units of the command, or consumption lines
  FlexGrid* Left = nullptr;  // checkout: one row per stay closed, columns Code and BillCode
  bool HasSKModeItem = true;  // the header panel has a field "SKMode"

  // Answers to the questions of the save, asked before its transaction (AskVenueQuestions).
  // Moving to a unit of another group: whether the old unit's lines go.
  bool DropOldLines = false;

  // What the user is told after the save committed (a unit reserved while not free ...).
  QStringList Notes;
};

// Asks the questions of the save through the modal seam, before any write. False when the user
// cancels (none of the current questions can be cancelled).
bool AskVenueQuestions(VenueSave& s);

// The re-check of the target units inside the save's transaction: every unit an opening puts a
// bill on must be free or reserved (or already carry this bill); the unit a bill moves to must
// be free. Each unit row is locked first, so a second client waits and then sees the first
// one's bill. False, with the message "房间<code>已经被占用，不能开单！" / "...不能换房！".
// A merge or split must leave the units of one opening (one bill code) in one group, the one
// whose checkout charges their bill: else false, with a message naming two of them.
bool RecheckTargetUnits(VenueSave& s);

// The next bill code of `table` for the save's kind (its prefix and date pattern), dated by the
// window's date box. Taken inside the save's transaction, a second client waits for it and then
// takes the next one. Empty when none could be made.
QString DrawVenueBillCode(const VenueSave& s, const QString& table);

// The record stage, inside the caller's transaction. False after a failure (logged and told).
bool SavePropEx(VenueSave& s);

// The whole save: questions, one transaction (re-check, the window's command stage when
// given, SavePropEx), commit, then the messages and notes. True when it committed.
bool SaveVenueBill(VenueSave& s, const std::function<bool()>& commandStage = {});

}  // namespace mdlHotel
