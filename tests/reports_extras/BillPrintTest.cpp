// Printing one bill on the calling window's report control: which rows are bound, the code
// quoted, and a failed print told to the user.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/os/clsPrint.h"
#include "platform/ui/ReportSheet.h"
#include "reports/mdlBillPrint.h"
#include "support/DialogFixture.h"
#include "support/ModalDriver.h"

namespace {

// Prepares two bills with their lines and a small template, and prints them on a ReportSheet owned
// by the test. The sheet's cells then show which rows were bound.
class BillPrintTest : public DialogTest {
 protected:
  BillPrintTest() {
    // Reports an empty printer list and no default printer, so printing fails in the same way on
    // every machine. The destructor puts the usual source back for later tests.
    clsPrint::SetSource({[] { return QStringList(); }, [] { return QString(); }});
    exec(*gSys.DB, QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, CustomerName) Values (901, 21, 'RK''01', '东方公司')"));
    exec(*gSys.DB, QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, CustomerName) Values (902, 21, 'RK02', '西方公司')"));
    // ObjID is 0 in these lines, so only BillCode can tie them to their bill. The quote in RK'01
    // is doubled for the insert and tests that PrintOrder quotes the code too.
    const char* lines[][3] = {{"9011", "RK'01", "螺丝"}, {"9012", "RK'01", "螺母"}, {"9021", "RK02", "垫片"}};
    for (auto& l : lines)
      exec(*gSys.DB, QStringLiteral("Insert Into JXC_IOCKCJB (ID, ObjID, BillCode, CLName) Values (%1, 0, '%2', '%3')")
                         .arg(QString::fromUtf8(l[0]), QString::fromUtf8(l[1]).replace(QStringLiteral("'"), QStringLiteral("''")),
                              QString::fromUtf8(l[2])));
  }
  ~BillPrintTest() override { clsPrint::SetSource({}); }

  // A template: the customer of the main record in row 1, a detail band of material names in
  // row 2, the company name parameter in row 3.
  QString writeTemplate(int kind) {
    const QString path = dir.filePath(QStringLiteral("bill%1.tab").arg(kind));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral(R"({"format": "qxsheet", "version": 1, "rows": 3, "cols": 2,
      "cells": [ {"r": 1, "c": 1, "userValue": %1, "field": "main.CustomerName"},
                 {"r": 2, "c": 1, "field": "CLName"},
                 {"r": 3, "c": 1, "userString": "l_test"} ]})")
                .arg(kind)
                .toUtf8());
    return path;
  }

  QTemporaryDir dir;
  ModalDriver modal;
  ReportSheet ctl;
};

}  // namespace

TEST_F(BillPrintTest, MainDetailTemplateGetsTheBillAndItsLinesThenTellsThereIsNoPrinter) {
  // Returns the name of the line table as parameter l_test, so that the sheet itself shows which
  // table was chosen.
  mdlRpt::SetBillParmBuilder([](const mdlRpt::BillRef&, const QString& lineTable) {
    return QVariantMap{{QStringLiteral("l_test"), lineTable}};
  });
  modal.answer(QStringLiteral("单据[RK'01]没有打印：") + clsPrint::NoPrinterText(), vbOK);
  // The result is false for want of a printer, but the data is bound before that, so the cells can
  // still be checked.
  EXPECT_FALSE(mdlRpt::PrintOrder({21, QStringLiteral("RK'01")}, &ctl, writeTemplate(1)));
  mdlRpt::SetBillParmBuilder({});
  EXPECT_EQ(ctl.CellText(1, 1), QStringLiteral("东方公司"));
  EXPECT_EQ(ctl.CellText(2, 1), QStringLiteral("螺丝"));
  EXPECT_EQ(ctl.CellText(3, 1), QStringLiteral("螺母"));
  // The parameter stood in row 3 of the template. Two lines stretch the one-row detail band over
  // rows 2 and 3 and push it down to row 4.
  EXPECT_EQ(ctl.CellText(4, 1), QStringLiteral("JXC_IOCKCJB"));
  EXPECT_TRUE(errorLog().contains(QStringLiteral("PrintOrder")));
}

TEST_F(BillPrintTest, OtherKindsGetTheLinesAlone) {
  modal.answer(QStringLiteral("没有打印"), vbOK, ModalDriver::Contains);
  EXPECT_FALSE(mdlRpt::PrintOrder({21, QStringLiteral("RK02")}, &ctl, writeTemplate(1000)));
  // Kind 1000 binds no main record, so the customer cell stays empty while the bill's line still
  // appears.
  EXPECT_EQ(ctl.CellText(1, 1), QString());
  EXPECT_EQ(ctl.CellText(2, 1), QStringLiteral("垫片"));
}

TEST_F(BillPrintTest, MissingTemplateIsReportedNotPrinted) {
  modal.answer(QStringLiteral("单据[RK02]没有打印："), vbOK, ModalDriver::Contains);
  // No such file was written, so the failure comes from the template; the user still gets the
  // message with the bill's code, and the log an entry.
  EXPECT_FALSE(mdlRpt::PrintOrder({21, QStringLiteral("RK02")}, &ctl, dir.filePath(QStringLiteral("none.tab"))));
  EXPECT_TRUE(errorLog().contains(QStringLiteral("PrintOrder")));
}
