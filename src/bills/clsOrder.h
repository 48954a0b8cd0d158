#pragma once
// The header of one bill of any kind: a flat record named like the columns of the header
// tables, with the bill kind, three computed money values, the transfer to and from one row of
// a header table (Serial) and a copy (Clone).
//
// Serial matches columns by lower-case name in the row's column order, so where two columns
// feed one member ("reamrk"/"remark", "agio"/"yhagio") the later one wins. "yhmoney" acts on the
// totals as they stand when its column is reached; a row that stores its net amount
// ("totalprice") keeps it, the discount only rebuilding a gross of 0.
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>

class ControlItem;
class ControlItems;
class Recordset;
class clsOrder;

// An extension of a header (production or voucher data) that carries columns of its own.
// Nothing attaches one today; Serial hands it the columns no member takes.
class clsOrderExt {
 public:
  virtual ~clsOrderExt() = default;
  virtual void SerialRsField(bool bLoad, Recordset* rs, int index) = 0;
  // A field of the header panel no member takes.
  virtual void SerialCtrlItem(bool /*bLoad*/, ControlItem* /*item*/) {}
};

class clsOrder {
 public:
  clsOrder() = default;

  qint32 ID = 0;
  qint32 ObjID = 0;
  QString Code;
  QString RelBillCode;
  QString InDepartMent;
  QString OutDepartMent;
  QString CustomerCode;
  QString Vender;
  QString Customer;
  QString LinkMan;
  QString LinkCall;
  QString CorpAddress;
  QString CorpFax;
  QString HeadShip;
  QString DHDate;
  QString JHDate;
  QString JHAddress;
  double TotalSumHK = 0;
  double TotalPrice = 0;
  double YUSFK = 0;
  double RealSFMoney = 0;
  qint32 FlagE = 0;
  double DJQMoney = 0;
  double SSMoney = 0;
  double QDMoney = 0;
  double SKMoney = 0;
  double BKZFMoney = 0;
  QString JSTypeEx;
  double YSFMoney = 0;
  double YTMoney = 0;
  QString EmpCode;
  QString EmpMan;
  QString BGMan;
  QString YSMan;
  qint32 CheckFlag = 0;
  QString OldCode;
  QString CheckCode;
  QString MoneyType;
  qint32 FlagY = 0;
  qint32 FlagF = 0;
  QString DDState;
  QString Remark;
  QString OrderCaption;
  QString SHType;
  qint32 JHQX = 0;
  QString InCK;
  QString Branch;
  QString OutCK;
  QString SRType;
  QString ZCType;
  QString Custom1;
  QString Custom2;
  QString Custom3;
  QString Custom4;
  QString Custom5;
  QString Custom6;
  QString Custom7;
  QString Custom8;
  QString Custom9;
  QString Custom10;
  QString HTCode;
  QString ProjName;
  QString InAccount;
  QString OutAccount;
  QString FKMode;
  QString SKMode;
  qint32 FKType = 0;
  qint32 SKType = 0;
  qint32 TKType = 0;
  QString FKTypeT;
  QString SKTypeT;
  QString TKTypeT;
  qint32 JSType = 0;
  QString JSState;
  qint32 SFKTimeLimit = 0;
  QString AgioType;
  double Agio = 0;
  double Cess = 0;
  QString ChangeType;
  qint32 InOutType = 0;
  QString InvoiceType;
  qint32 ZZCXType = 0;
  double TotalJF = 0;
  QString MemGrade;
  bool HasRelOrder = false;
  qint32 OperType = 0;
  qint32 FlowID = 0;
  QString AuthStatus;
  QString BillMan;
  QString BillDate;
  QString AuthMan;
  QString AuthDate;
  bool HasSCD = false;
  std::shared_ptr<clsOrderExt> mcSCD;
  bool HasCW = false;
  std::shared_ptr<clsOrderExt> mCW;

  // The discount: TotalSumHK - TotalPrice to 2 places, made positive. A TotalSumHK of 0 first
  // takes TotalPrice.
  double YHMoney();
  // Stores the discount and sets TotalPrice to TotalSumHK - v (TotalSumHK first becomes
  // TotalPrice + v when it is 0).
  void SetYHMoney(double v);
  // The change to hand back at checkout: BKZFMoney - SSMoney to 2 places.
  double GetZLMoney() const;
  // The amount still open: TotalPrice - YSFMoney - YTMoney - YUSFK, unrounded.
  double WSFMoney() const;
  qint32 OrderType() const { return mOrderType; }
  // 4701-4704 set HasSCD, 5101 sets HasCW; nothing clears them.
  void SetOrderType(qint32 n);

  // Loads the record from (bLoad) or stores it into the current row of rs, column by column.
  // Neither moves nor updates the row. A value a column refuses (a text longer than the
  // column, a text that is no date for a date column, a number the column cannot take) or a
  // whole number outside 32 bits is written to the error log naming the column and left as it
  // was; the answer is then false and SerialErrors() names the columns, so that a save can be
  // refused instead of storing half a header. Strict columns holding no number leave their
  // member as it was and are no failure.
  bool Serial(bool bLoad, Recordset* rs);
  const QStringList& SerialErrors() const { return mSerialErrors; }

  // The header panel: LoadControls shows the members in the fields named like them (filling
  // the type lists on the way); SaveControls reads the fields back, looks up the codes of the
  // chosen partner and employee, derives the discount ratio, and refuses a missing required
  // choice with a message to `notify` (without one, the notifier of grid/MtlNotifier.h; focus
  // on the field) and false. Fields are taken in panel
  // order; labels, buttons and up-down fields are passed over; a step a field cannot take
  // (a text box where a list is needed, a text that is no number for a strict value) is
  // skipped.
  bool SerilaControl(bool bLoad, ControlItems* items, const std::function<void(const QString&)>& notify = {});
  bool LoadControls(ControlItems* items);
  bool SaveControls(ControlItems* items, const std::function<void(const QString&)>& notify = {});

  // An independent copy of the members a new bill takes from this one: no states, no
  // payments, no approval data, no source bill.
  std::shared_ptr<clsOrder> Clone() const;

 private:
  double mYHMoney = 0;
  qint32 mOrderType = 0;
  QStringList mSerialErrors;
};

using clsOrderPtr = std::shared_ptr<clsOrder>;
Q_DECLARE_METATYPE(clsOrderPtr)
