#pragma once
// A data file of either engine for the tests of source-bill updates and print data, with
// shorthands for header and line rows, the figures read back, and the errors and messages the
// rules gave.
#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "bills/clsOrder.h"
#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "support/EngineDataFileTest.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"

class BillsRelatedTest : public EngineDataFileTest {
 public:
  BillsRelatedTest() : EngineDataFileTest(QStringLiteral("qx_bills_related")) {}

 protected:
  // A bill header row; ids are the test's own.
  static void header(const QString& table, int id, int kind, const QString& code, const QString& more = {},
                     const QString& values = {}) {
    exec(QStringLiteral("Insert Into %1 (ID, OrderType, Code%2) Values (%3, %4, '%5'%6)")
             .arg(table, more.isEmpty() ? QString() : QStringLiteral(", ") + more)
             .arg(id)
             .arg(kind)
             .arg(SqlEsc(code), values.isEmpty() ? QString() : QStringLiteral(", ") + values));
  }

  // A goods line: bill, goods, quantity, direction, the source it references, its EditFlag.
  struct Line {
    QString bill;
    QString goods;
    double amount = 0;
    int ioType = 1;
    QString rel;
    int relKind = 0;
    int editFlag = 0;
    double amountExec = 0;
    double sumP = 0;
  };
  static void line(const QString& table, int id, const Line& l) {
    exec(QStringLiteral("Insert Into %1 (ID, BillCode, CLCode, Amount, IOType, RelBillCode, RelOrderType, EditFlag, "
                        "AmountExec, SumP) Values (%2, '%3', '%4', %5, %6, '%7', %8, %9, %10, %11)")
             .arg(table)
             .arg(id)
             .arg(l.bill, l.goods)
             .arg(l.amount)
             .arg(l.ioType)
             .arg(l.rel)
             .arg(l.relKind)
             .arg(l.editFlag)
             .arg(l.amountExec)
             .arg(l.sumP));
  }

  static clsOrder order(int kind, const QString& code, const QString& rel = {}) {
    clsOrder o;
    o.SetOrderType(kind);
    o.Code = code;
    o.RelBillCode = rel;
    return o;
  }

  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder{errors};
  QStringList told;
  std::function<void(const QString&)> notify = [this](const QString& m) { told << m; };
};
