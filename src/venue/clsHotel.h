#pragma once
// One venue unit (a hotel room, an entertainment room, a dining table or a hand token) with the
// stay open on it: a flat record named like the columns of the unit and stay tables, the money
// rules of a checkout, the transfer to and from a table row (clsHotelSerial.cpp), the header
// panel and a grid row, and the display texts and timing (clsHotelTexts.cpp).
//
// Dates of a stay are text. Every date this class writes is "yyyy-MM-dd HH:mm:ss", so SQLite's
// text comparison orders them. "Now" comes from clsHotel::Clock, which tests set.
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>

class ControlItems;
class FlexGrid;
class Recordset;

// The values of clsHotel::State.
enum RoomState : qint32 {
  RoomFree = 0,      // "可供"
  RoomOpen = 1,      // "开单"
  RoomReserved = 2,  // "预订"
  RoomCleaning = 3,  // "清洁"
  RoomRepair = 4,    // "维修"
  RoomHeld = 5,      // "保留"
  RoomUnused = 6,    // "停用"
};

class clsHotel : public std::enable_shared_from_this<clsHotel> {
 public:
  clsHotel() = default;

  // ---- the unit ----
  qint32 ID = 0;
  qint32 OrderType = 0;
  qint32 ObjID = 0;
  qint32 OrderNo = 0;
  qint32 ParentID = 0;    // the main unit of a merged bill; 0 for a bill of its own
  QString ParentCode;
  QString BillCode;       // the stay open on the unit; empty when none
  QString Code;
  QString name;
  QString GroupName;
  qint32 State = RoomFree;  // a RoomState
  QString RoomTel;
  QString GateKeyCode;    // read from rows, never written to them
  QString Address;
  qint32 ForeColor = 0;
  QString BackColor;

  // ---- the stay ----
  QString BeginDate;
  QString EndDate;
  qint32 YZDays = 1;      // booked days; booked hours for an entertainment room (IsKTV)
  qint32 XZDays = 0;      // days of an extension
  QString YDLKDate;       // expected leave date
  QString BillMan;
  QString BillDate;
  QString RemainTimes;    // hold-until time of a reservation
  QString RZState;        // "正在消费" / "已经离店"
  qint32 AutoCancel = 0;
  QString OutDepartMent;
  QString InDepartMent;
  QString Remark;
  qint32 FlagF = 0;
  double ZLMoney = 0;     // change due as last worked out by the window
  QString EmpMan;
  QString OrderCaption;

  // ---- prices ----
  double MinConsume = 0;
  double MaxMans = 0;
  double PriceDay = 0;
  double PriceHalf = 0;
  double PriceHour = 0;
  double PriceYJ = 0;     // deposit per booked day
  double OriginPrice = 0;
  double Price = 0;
  qint32 AmountBed = 0;
  qint32 CanHourJF = 0;

  // ---- money of the checkout ----
  double TotalSumHK = 0;  // consumption at list prices
  double TotalPrice = 0;  // to be paid
  QString InvoiceFlag;
  double YJMoney = 0;     // deposit paid
  double DJQMoney = 0;    // paid with vouchers
  double mSSMoney = 0;    // amount to collect as SSMoney() last worked it out, unrounded
  double QDMoney = 0;     // signed for
  double SKMoney = 0;
  double mYHMoney = 0;    // discount as SetYHMoney() last stored it
  double BKZFMoney = 0;   // handed over by the guest
  QString JSState;        // "", "挂账", "免费", "退单", "已结账"
  qint32 mbTYJ = 0;       // 1: the deposit is refunded at checkout
  qint32 HourJF = 0;      // non-zero: charged by the hour
  QString SKMode;
  QString FKMode;

  // ---- the guest ----
  QString Sex;
  QString CusSource;
  QString CusType;
  QString CusGrade;
  QString CusArea;
  QString Grade;
  QString CustomerCode;
  QString Customer;
  QString CorpName;
  qint32 CusCount = 1;
  QString CusAddress;
  QString Tel;
  QString IDClass;
  QString IDNumber;
  QString IDCard;

  // ---- the bill ----
  QString AgioType;
  double Agio = 1;        // deal price / standard price; 0 counts as 1
  double Cess = 0;
  QString ChangeType;
  qint32 InOutType = 0;
  QString InvoiceType;
  qint32 ZZCXType = 0;
  double TotalJF = 0;
  QString InCK;
  QString OutCK;
  QString InAccount;
  QString OutAccount;
  qint32 RateType = 0;
  qint32 IsHotel = 0;     // 1: a hotel room (unit table "Hotel")
  qint32 FJCount = 0;     // units merged into this unit's bill, as GetChildCodeList counted them
  bool IsKTV = false;     // an entertainment room timed by booked hours (see TimedByHours)
  QString Custom1;
  QString Custom2;
  QString Custom3;
  QString Custom4;
  QString Custom5;
  double GZMoney = 0;     // put on account at checkout

  // ---- the clock ----
  // The time every rule of the unit takes as now; unset, the system clock. Tests set it.
  static std::function<QDateTime()> Clock;
  static QDateTime Now();
  // Now as "yyyy-MM-dd HH:mm:ss".
  static QString NowText();

  // ---- money rules ----
  // The discount: |TotalSumHK - TotalPrice| to 2 places.
  double YHMoney() const;
  // Stores the discount and sets TotalPrice to TotalSumHK - v, unrounded.
  void SetYHMoney(double dYHMoeny);
  // The amount to collect at checkout to 2 places (negative: money to hand back); refreshes
  // mSSMoney with the unrounded amount.
  double SSMoney();
  // The change: BKZFMoney - SSMoney() to 2 places (refreshes mSSMoney).
  double GetZLMoney();
  // BillCode := Code + now as "yyMMddHHmmss"; returns it.
  QString GenNewBillCode();
  // OriginPrice := GetOriginPrice(); Price := OriginPrice x Agio (0 as 1), unrounded.
  void UpdatePrice();
  // OriginPrice := PriceHour when HourJF, else PriceDay; returns it.
  double GetOriginPrice();
  // The text of State ("可供" ... "停用"); empty outside 0 to 6.
  QString GetStrState() const;
  static QString StateText(qint32 state);
  // Whether a unit is an entertainment room whose YZDays counts booked hours: a unit of the
  // entertainment-room table, i.e. not a hotel room under module 24. Reading a unit from a row
  // sets IsKTV from it.
  static bool TimedByHours(qint32 softID, qint32 isHotel);

  // ---- row transfer (clsHotelSerial.cpp) ----
  // Loads the unit from (bLoad) or stores it into the current row of rs, column by column by
  // lower-case name; columns the unit has no member for are left alone. Neither moves nor
  // updates the row. A value a column refuses is logged naming the column and skipped; the
  // answer is then false and SerialErrors() names the columns. Writing fills an empty
  // BeginDate (now), RemainTimes (now + 1 day) and YDLKDate (now + YZDays days) first, and
  // writes every date that reads as one as "yyyy-MM-dd HH:mm:ss".
  bool Serial(bool bLoad, Recordset* rs);
  const QStringList& SerialErrors() const { return mSerialErrors; }

  // ---- panel and grid transfer (clsHotelSerial.cpp) ----
  // bLoad: fills the header panel from the unit; else reads it back. A field whose text cannot
  // be taken (a money field that is no number, a date that is no date) stops the read-back
  // there: the answer is false and SerialControlsField() names that field. An empty money
  // field reads as 0; typed dates are kept as "yyyy-MM-dd HH:mm:ss"; booked days ("yzdays",
  // "xzdays") set YDLKDate from BeginDate. No panel answers true.
  bool SerialControls(bool bLoad, ControlItems* mCtrlItems);
  const QString& SerialControlsField() const { return mControlsField; }
  // bLoad: fills row lRow from the unit and keeps the unit (this very object, which must be
  // held by a clsHotelPtr, else VbError 91) as the row's data; else reads the row's cells
  // back. A strict cell that is no number, or a row the grid lacks, throws VbError.
  void SerialGridRow(bool bLoad, FlexGrid* Grid, qint32 lRow);
  // A new unit with the members a working copy takes (not the checkout options, the
  // accounts, the rate type, IsKTV or GZMoney).
  std::shared_ptr<clsHotel> Clone() const;

  // ---- texts and timing (clsHotelTexts.cpp) ----
  // Now minus BeginDate, as "HH:mm:ss" under a day, else "<days> HH:mm:ss". Throws VbError
  // when BeginDate is no date.
  QString HasXHSJ() const;
  // The time used since BeginDate: lType 21 "1天2小时15分", else "26小时15分"; empty when no
  // minute boundary has passed. An empty BeginDate first becomes now.
  QString GetYYTime(qint32 lType);
  // Whole minutes from `from` to `to` as calendar-minute boundaries passed.
  static qint64 MinutesPassed(const QDateTime& from, const QDateTime& to);
  // An entertainment room with an open bill whose booked hours end in under 20 minutes.
  bool IsOverTime() const;
  // The room-map cell; lShowState 1 adds state, group and room kind.
  QString GetCellText(qint32 lShowState) const;
  // The detail text of a dining table (lType 22) or a room (other).
  QString GetDetailText(qint32 lType);
  // The codes of the units merged into this unit's bill, six to a line; FJCount := their
  // number. A failed query gives empty text and leaves FJCount.
  QString GetChildCodeList();

 private:
  QStringList mSerialErrors;
  QString mControlsField;
};

using clsHotelPtr = std::shared_ptr<clsHotel>;
Q_DECLARE_METATYPE(clsHotelPtr)

// The unit a grid row's data holds; null when it holds none.
clsHotelPtr HotelOfRowData(const QVariant& rowData);
