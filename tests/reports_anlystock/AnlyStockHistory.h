#pragma once
// Stock bills written straight into the data file's bill tables, as the saves leave them, for
// the stock analyses' tests: each line's money SumP is its quantity times its price.
#include <QList>
#include <QString>

#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "support/EngineDb.h"
#include "system/SysGlobals.h"

struct AnlyStockLine {
  QString ck;
  QString code;
  double amount = 0;
  int io = 1;             // 1 into stock, -1 out of it
  double price = 0;       // SumP = amount x price
  double cost = 0;        // CostPrice
  QString unit = QStringLiteral("个");
  QString xhType = QString();
};

// A bill of the kind dated `date` (yyyy-MM-dd); flagE -1 is a voided bill.
inline void AnlyStockBill(int id, int kind, const QString& date, const QList<AnlyStockLine>& lines, int flagE = 0,
                          const QString& caption = QString()) {
  const QString code = QStringLiteral("AS%1").arg(id);
  testdb::Exec(*gSys.DB, QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, OrderCaption, BillDate, Customer, Vender, "
                                        "FlagE) Values (%1, %2, %3, %4, '%5 00:00:00', '客户', '', %6)")
                             .arg(id)
                             .arg(kind)
                             .arg(SqlStr(code), SqlStr(caption.isEmpty() ? QStringLiteral("单%1").arg(kind) : caption), date)
                             .arg(flagE));
  int n = 0;
  for (const AnlyStockLine& l : lines)
    testdb::Exec(*gSys.DB,
                 QStringLiteral("Insert Into JXC_IOCKCJB (ID, ObjID, BillCode, CKName, CLCode, CLName, Unit, XHType, Color, "
                                "SizeEx, PiHao, Amount, IOType, Price, CJPrice, OriginPrice, CostPrice, SumP, EditFlag) Values "
                                "(%1, %2, %3, %4, %5, '品', %6, %7, '', '', '', %8, %9, %10, %10, %10, %11, %12, 0)")
                     .arg(id * 100 + ++n)
                     .arg(id)
                     .arg(SqlStr(code), SqlStr(l.ck), SqlStr(l.code), SqlStr(l.unit), SqlStr(l.xhType))
                     .arg(l.amount)
                     .arg(l.io)
                     .arg(l.price)
                     .arg(l.cost)
                     .arg(l.amount * l.price));
}
