// The grouped consumption tickets: one ticket per printer of the goods groups of a stay's rows
// not printed yet, to PDF where the printer is not one of this computer's, and the print mark
// only on the rows of a ticket that went out.
#include <QFile>
#include <QTemporaryDir>

#include "platform/os/clsPrint.h"
#include "support/PdfText.h"
#include "venue/VenueMode.h"
#include "venue_ops/VenueOpsFixture.h"

namespace {

class VenueTicket : public VenueOpsTest {
 protected:
  void SetUp() override {
    VenueOpsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    clsPrint::SetSource({[] { return QStringList(); }, [] { return QString(); }});
    // 热菜 prints in the kitchen, 饮品 at the bar, 杂项 names no printer. 热菜's code is the
    // code of a drink: rows belong to the group of their goods, not to a group of their code.
    exec(QStringLiteral("Insert Into Pub_CJGroup (ID,ParentID,Code,Name,DftPrint) Values "
                        "(9101,1,'YP01','热菜','厨房打印机'), (9102,1,'92','饮品','吧台打印机'), (9103,1,'93','杂项',Null), (9104,1,'94','纸品','')"));
    exec(QStringLiteral("Insert Into Pub_CJB (ID,Code,Name,GroupID) Values (9101,'RC01','宫保鸡丁',9101), "
                        "(9102,'YP01','橙汁',9102), (9103,'ZX01','纸巾',9103), (9104,'FF9','包间费',9103), (9105,'ZP01','湿巾',9104)"));
    addStay(1, QStringLiteral("B1"), QStringLiteral("801"));
    addLine(1, QStringLiteral("B1"), QStringLiteral("RC01"), 2, 38);
    addLine(2, QStringLiteral("B1"), QStringLiteral("YP01"), 3, 12);
    addLine(3, QStringLiteral("B1"), QStringLiteral("ZX01"), 1, 2);
    addLine(4, QStringLiteral("B1"), QStringLiteral("NOGRP"), 1, 9);  // goods of no group
    addLine(5, QStringLiteral("B1"), QStringLiteral("FF9"), 1, 288, 2);  // the room charge
    addLine(6, QStringLiteral("B1"), QStringLiteral("ZP01"), 2, 3);  // no printer either: one ticket with 纸巾
    exec(QStringLiteral("Update Hotel_XFMX Set CLName='宫保鸡丁' Where CLCode='RC01'"));
    exec(QStringLiteral("Update Hotel_XFMX Set CLName='橙汁' Where CLCode='YP01'"));
    exec(QStringLiteral("Update Hotel_XFMX Set CLName='纸巾' Where CLCode='ZX01'"));
    exec(QStringLiteral("Update Hotel_XFMX Set CLName='湿巾' Where CLCode='ZP01'"));
    // A main/detail ticket: the unit, its rows and their total.
    tab = dir.filePath(QStringLiteral("ticket.tab"));
    QFile f(tab);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArrayLiteral(R"json({"format": "qxsheet", "version": 1, "rows": 3, "cols": 3,
      "cells": [ {"r": 1, "c": 1, "userValue": 1, "field": "main.Code"},
                 {"r": 2, "c": 1, "field": "CLName"}, {"r": 2, "c": 2, "field": "Amount"},
                 {"r": 2, "c": 3, "field": "SumP"},
                 {"r": 3, "c": 1, "text": "合计"}, {"r": 3, "c": 3, "formula": "=Sum(C2:C2)"} ]})json"));
  }
  void TearDown() override {
    clsPrint::SetSource({});
    VenueOpsTest::TearDown();
  }

  QList<qint32> print() {
    QList<qint32> printed;
    RecordsetPtr header = gSys.DB->OpenRs(QStringLiteral("Select * From Hotel_BKKD Where BillCode='B1'"));
    EXPECT_NO_THROW(mdlHotel::VenueMode::PrintTickets(QStringLiteral("B1"), tab, header, &printed));
    return printed;
  }
  QString pdf(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
  static QString ticket(const QString& file) {
    EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    return pdftext::Compact(pdftext::Read(file));
  }
  QStringList printedRows() { return rows(QStringLiteral("Select ID,PrintFlag From Hotel_XFMX Order By ID")); }

  QTemporaryDir dir;
  QString tab;
  ModalDriver modal;
};

}  // namespace

TEST_P(VenueTicket, EachGroupPrinterGetsItsRowsAndOnlyPrintedRowsAreMarked) {
  modal.answerFile(QStringLiteral("保存消费单：厨房打印机"), pdf("kitchen.pdf"));
  modal.answerFile(QStringLiteral("保存消费单：吧台打印机"), pdf("bar.pdf"));
  modal.answerFile(QStringLiteral("保存消费单：杂项、纸品"), pdf("other.pdf"));
  EXPECT_EQ(print(), (QList<qint32>{1, 2, 3, 6}));
  // The goods of no group and the room charge are on no ticket and stay unprinted.
  EXPECT_EQ(printedRows(), (QStringList{QStringLiteral("1|1"), QStringLiteral("2|1"), QStringLiteral("3|1"),
                                        QStringLiteral("4|0"), QStringLiteral("5|0"), QStringLiteral("6|1")}));

  // A second print takes only the row added since.
  addLine(7, QStringLiteral("B1"), QStringLiteral("YP01"), 1, 12);
  exec(QStringLiteral("Update Hotel_XFMX Set CLName='橙汁' Where ID=7"));
  modal.answerFile(QStringLiteral("保存消费单：吧台打印机"), pdf("bar2.pdf"));
  EXPECT_EQ(print(), QList<qint32>{7});
  EXPECT_EQ(text(QStringLiteral("Select PrintFlag From Hotel_XFMX Where ID=7")), QStringLiteral("1"));

  if (!pdftext::Available()) GTEST_SKIP() << "pdftotext is not installed";
  // Each ticket: the unit, its rows (name, quantity, amount) and their total, as the reader
  // gives the columns one after the other.
  EXPECT_EQ(ticket(pdf("kitchen.pdf")), QStringLiteral("801宫保鸡丁合计27676"));
  EXPECT_EQ(ticket(pdf("bar.pdf")), QStringLiteral("801橙汁合计33636"));
  // The groups without a printer, whether left empty or never set, share one ticket.
  EXPECT_EQ(ticket(pdf("other.pdf")), QStringLiteral("801纸巾12湿巾26合计8"));
  EXPECT_EQ(ticket(pdf("bar2.pdf")), QStringLiteral("801橙汁合计11212"));
}

TEST_P(VenueTicket, ATicketThatFailedOrWasCancelledLeavesItsRowsUnprinted) {
  // The kitchen printer is installed but cannot print; the bar's file is not chosen.
  clsPrint::SetSource({[] { return QStringList{QStringLiteral("厨房打印机")}; }, [] { return QString(); }});
  modal.answer(QStringLiteral("消费单未能在打印机[厨房打印机]上打印："), vbOK, ModalDriver::Contains);
  modal.answerFile(QStringLiteral("保存消费单：吧台打印机"), QString());
  modal.answerFile(QStringLiteral("保存消费单：杂项、纸品"), pdf("other.pdf"));
  EXPECT_EQ(print(), (QList<qint32>{3, 6}));
  EXPECT_EQ(printedRows(), (QStringList{QStringLiteral("1|0"), QStringLiteral("2|0"), QStringLiteral("3|1"),
                                        QStringLiteral("4|0"), QStringLiteral("5|0"), QStringLiteral("6|1")}));
}

VENUE_OPS_ENGINES(VenueTicket);
