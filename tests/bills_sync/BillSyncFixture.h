#pragma once
// Bills of one vendor entered through the bill model on either engine, and a second client: the
// same test program run as a child process on the same data file (the stand-alone file or the
// server database), which performs one bill operation and says what it was told.
//
//   const QString r = receipt("V1", 10, 5);          // 10 of G1 at 5 into W1 for vendor V1
//   openBill(31, r);                                  // this client's window on it
//   runClient("audit", r);                            // the other client audits it meanwhile
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

#include "bills_save/OrderSaveFixture.h"
#include "support/ChildTest.h"

namespace billsync {

inline const char* kDbType = "QX_SYNC_DB_TYPE";
inline const char* kDbSource = "QX_SYNC_DB_SOURCE";
inline const char* kDbName = "QX_SYNC_DB_NAME";
inline const char* kDbUser = "QX_SYNC_DB_USER";
inline const char* kDbPwd = "QX_SYNC_DB_PWD";
inline const char* kOp = "QX_SYNC_OP";
inline const char* kBill = "QX_SYNC_BILL";
inline const char* kGoFile = "QX_SYNC_GO";

}  // namespace billsync

class BillSyncTest : public OrderSaveTest {
 protected:
  void SetUp() override {
    OrderSaveTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    exec(QStringLiteral("Insert Into Pub_Vender (ID, Code, Name) Values (1, 'V1', '甲供'), (2, 'V2', '乙供')"));
    exec(QStringLiteral("Insert Into Pub_Customer (ID, Code, Name) Values (1, 'C1', '丙客')"));
  }

  static QString vendorName(const QString& code) { return code == QLatin1String("V1") ? QStringLiteral("甲供") : QStringLiteral("乙供"); }

  // A new bill of the vendor in a new model (receipt 31, return 33 or payment 71).
  mdlJxc::OrderModel& vendorBill(qint32 kind, const QString& vendor) {
    mdlJxc::OrderModel& m = newBill(kind, kind == 31 ? QStringLiteral("W1") : QString(), kind == 33 ? QStringLiteral("W1") : QString());
    m.mcOrder->CustomerCode = vendor;
    m.mcOrder->Vender = vendorName(vendor);
    return m;
  }
  // A receipt of the goods G1 into W1 for the vendor, saved; its code.
  QString receipt(const QString& vendor, double amount, double price) {
    vendorBill(31, vendor);
    addLine(QStringLiteral("G1"), amount, price);
    EXPECT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    return code();
  }
  // A return of 2 of G1 made from the receipt, saved through the model; its code.
  QString returnOf(const QString& source, const QString& vendor) {
    vendorBill(33, vendor);
    const clsMtlPtr line = addLine(QStringLiteral("G1"), 2, 5);
    line->RelBillCode = source;
    line->RelOrderType = 31;
    EXPECT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    return code();
  }
  // A payment to the vendor of the amount, saved; its code.
  QString payment(const QString& vendor, double amount) {
    vendorBill(71, vendor);
    FlexGrid* g = view->grdPage();
    auto fee = std::make_shared<clsFee>();
    fee->BCSFMoney = amount;
    g->SetRows(g->FixedRows() + 1);
    g->SetTextMatrix(1, g->ColIndex(QStringLiteral("BCSFMoney")), QString::number(amount));
    g->SetRowData(1, QVariant::fromValue(fee));
    EXPECT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    return code();
  }
  // The opened bill's first line takes the amount, and its cells show the line's new figures.
  void setFirstAmount(double amount) {
    FlexGrid* g = view->grdPage();
    const clsMtlPtr line = mdlMtl::MtlOfRowData(g->RowData(1));
    line->SetAmount(amount);
    mdlMtl::UpdateMtlToGrid(g, line, 1, true);
    model->mbChanged = true;
  }
  // TotalJE|TotalYSFMoney|TotalWSFMoney of the vendor.
  QString vendorTotals(const QString& vendor) {
    return rows("Select TotalJE, TotalYSFMoney, TotalWSFMoney From Pub_Vender Where Code = " + SqlStr(vendor)).join(',');
  }

  // ---- the second client ----

  QProcessEnvironment clientEnv(const QString& op, const QString& bill) const {
    QProcessEnvironment env;
    const DataLink& link = *gSys.DB;
    env.insert(QString::fromLatin1(billsync::kDbType), QString::number(link.DBType));
    env.insert(QString::fromLatin1(billsync::kDbSource), link.DBSource);
    env.insert(QString::fromLatin1(billsync::kDbName), link.DBName);
    env.insert(QString::fromLatin1(billsync::kDbUser), link.DBUser);
    env.insert(QString::fromLatin1(billsync::kDbPwd), link.DBPwd);
    env.insert(QString::fromLatin1(billsync::kOp), op);
    env.insert(QString::fromLatin1(billsync::kBill), bill);
    return env;
  }
  static QString clientTest() { return QStringLiteral("Client/BillSyncClient.DISABLED_Runs/SQLite"); }
  // Runs the operation in the other client to its end; what it printed.
  QString runClient(const QString& op, const QString& bill) {
    auto p = StartChildTest(clientTest(), clientEnv(op, bill));
    EXPECT_TRUE(p->waitForFinished(60000));
    const QString out = QString::fromUtf8(p->readAll());
    EXPECT_TRUE(out.contains(QStringLiteral("CLIENT DONE"))) << out.toStdString();
    return out;
  }
  // Starts the operation in the other client, to be waited for by the caller; it has begun its
  // operation when this returns. With `go`, the client keeps its transaction open until that
  // file exists, then commits half a second later.
  std::unique_ptr<QProcess> startClient(const QString& op, const QString& bill, const QString& go = {}) {
    QProcessEnvironment env = clientEnv(op, bill);
    if (!go.isEmpty()) env.insert(QString::fromLatin1(billsync::kGoFile), go);
    auto p = StartChildTest(clientTest(), env);
    const QString mark = go.isEmpty() ? QStringLiteral("CLIENT START") : QStringLiteral("CLIENT HOLDING");
    QByteArray out;
    while (!out.contains(mark.toUtf8()) && p->state() == QProcess::Running) {
      p->waitForReadyRead(500);
      out += p->peek(1 << 20);
    }
    EXPECT_TRUE(out.contains(mark.toUtf8())) << out.toStdString();
    return p;
  }
  static QString finish(QProcess& p) {
    EXPECT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAll());
    EXPECT_TRUE(out.contains(QStringLiteral("CLIENT DONE"))) << out.toStdString();
    return out;
  }
};
