#pragma once
// A fee line of a receipt or payment bill (one row of JXC_SFDetail, usually the amount received
// or paid against one earlier bill), and a customer contact record (a row of CRM_RelInfo).
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

class Recordset;

class clsFee {
 public:
  qint32 ID = 0;
  QString BillCode;
  QString RelBillCode;
  QString RelBillDate;
  double RelTotalPrice = 0;
  qint32 RelOrderType = 0;
  double YSFMoney = 0;
  double WSFMoney = 0;
  double YTMoney = 0;
  double BCSFMoney = 0;
  double BCJHMoney = 0;
  QString Remark;
  QString Memos;
  QString FeeType;
  QString FeeName;

  // Loads the line from (bLoad) or stores it into the current row of rs, column by column by
  // lower-case name; other columns are passed over. Neither moves nor updates the row. A value
  // that cannot be transferred (a whole number outside 32 bits, a value the column refuses)
  // stops the transfer at that column: the answer is false, the error log and Error() say
  // which column, and the columns before it keep their new values.
  bool Serial(bool bLoad, Recordset* rs);
  const QString& Error() const { return mError; }

 private:
  QString mError;
};

using clsFeePtr = std::shared_ptr<clsFee>;
Q_DECLARE_METATYPE(clsFeePtr)

class clsRelInfo {
 public:
  qint32 ID = 0;
  qint32 RelID = 0;
  qint32 PropType = 0;
  qint32 CustomerID = 0;
  QString name;
  QString PersonType;
  QString ProjectName;
  QString RelContent;
  QString RelBeginTime;
  QString RelTime;
  QString RelAddress;
  QString RelMode;
  QString RelType;
  QString RelName;
  QString RelResult;
  QString RelCourse;
  QString NextRelDate;
  QString NextRelContent;
  QString BookinDate;
  QString Remark;
  QString Title;
  QString Cont;
  QString Result;
  QString EmpMan;
  QString RelDate;
  QString RelMan;

  std::shared_ptr<clsRelInfo> Clone() const { return std::make_shared<clsRelInfo>(*this); }
};

using clsRelInfoPtr = std::shared_ptr<clsRelInfo>;
Q_DECLARE_METATYPE(clsRelInfoPtr)
