// A waiter prints what room 101 took: the consumption window that follows the room's opening,
// its 打印 button, and one ticket per goods group's printer (the bar's, the therapists' that has
// none), each written to a PDF file naming its goods and their total; a second 打印 finds
// nothing new to send.
#include <QTest>
#include <QToolBar>

#include "billwindow/dlgOrder.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/os/clsPrint.h"
#include "support/PdfText.h"
#include "system/SysSetting.h"
#include "venue/mdlHotel.h"

using namespace journey;

namespace {

class VenuePrintJourney : public JourneyTest {
 protected:
  void SetUp() override {
    JourneyTest::SetUp();
    ASSERT_TRUE(installShippedReports());
    clsPrint::SetSource({[] { return QStringList(); }, [] { return QString(); }});
  }
  void TearDown() override {
    clsPrint::SetSource({});
    JourneyTest::TearDown();
  }
  QString printFlags() {
    QStringList flags;
    for (const char* code : {"SW01", "ZL01"})
      flags << fileValue(QStringLiteral("Select PrintFlag From Hotel_XFMX Where CLCode='%1'").arg(QLatin1String(code)))
                   .toString();
    return flags.join(u',');
  }
};

TEST_F(VenuePrintJourney, TheNewConsumptionGoesOutOneTicketPerGroupPrinter) {
  ASSERT_TRUE(startAndLogin());
  // Room 101 is open on stay KD1 with two bottles of water (酒水饮料, printed at the bar) and a
  // foot massage (技师服务, no printer of its own) not printed yet.
  execFile(dataFile(),
           {QStringLiteral("Delete From Hotel Where Code='101'"),
            QStringLiteral("Insert Into Hotel (ID, ObjID, OrderNo, Code, Name, GroupName, State, BillCode, PriceDay, "
                           "PriceYJ, Agio, IsHotel, YZDays, ParentID) Values (9501, 1, 1, '101', '101房', '标准间', 1, "
                           "'KD1', 288, 200, 1, 1, 1, 0)"),
            QStringLiteral("Insert Into Hotel_BKKD (ID,BillCode,Code,RZState,BeginDate) Values "
                           "(1,'KD1','101','正在消费','2026-03-14 08:00:00')"),
            QStringLiteral("Insert Into Pub_CJGroup (ID,ParentID,Code,Name,DftPrint) Values "
                           "(9501,1,'95','酒水饮料','吧台打印机'), (9502,1,'96','技师服务',Null)"),
            QStringLiteral("Insert Into Pub_CJB (ID,Code,Name,Unit,GroupID) Values (9501,'SW01','矿泉水','瓶',9501), "
                           "(9502,'ZL01','足疗','钟',9502)"),
            QStringLiteral("Insert Into Hotel_XFMX (ID,BillCode,OrderNo,CLCode,CLName,Unit,MtlType,Amount,OriginPrice,"
                           "Price,CJPrice,Agio,SumP,PrintFlag) Values "
                           "(1,'KD1',1,'SW01','矿泉水','瓶',0,2,5,5,5,1,10,0), "
                           "(2,'KD1',2,'ZL01','足疗','钟',1,1,128,128,128,1,128,0)")});
  const qint32 byType = gSet.PrintByType;
  gSet.PrintByType = 1;  // the venue's option: kitchen tickets by goods group

  const mdlHotel::HotelPtr room =
      mdlHotel::GetHotelByCode(QStringLiteral("101"), QStringLiteral("Hotel"), QStringLiteral("Code"));
  ASSERT_TRUE(room);
  mdlHotel::ShowHotelOrder(1162, room);
  settle();
  auto* bill = qobject_cast<dlgOrder*>(topLevel(QStringLiteral("dlgOrder")));
  ASSERT_TRUE(bill);

  const QString bar = install.file(QStringLiteral("bar.pdf"));
  const QString massage = install.file(QStringLiteral("massage.pdf"));
  modal.answerFile(QStringLiteral("保存消费单：吧台打印机"), bar);
  modal.answerFile(QStringLiteral("保存消费单：技师服务"), massage);
  int reports = 0;
  modal.answerDialog(QStringLiteral("frmPreview"), [&](QDialog*) {
    ++reports;
    return int(QDialog::Rejected);
  }).reusable();
  ASSERT_TRUE(clickToolButton(bill->tbrRelOper, QStringLiteral("PrintNew")));
  EXPECT_EQ(printFlags(), QStringLiteral("1,1"));
  EXPECT_EQ(reports, 1);

  // Nothing new since: Ctrl+P sends no ticket, only the bill's report window again.
  const size_t asked = modal.shown().size();
  bill->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(bill));
  QTest::keyClick(bill, Qt::Key_P, Qt::ControlModifier);
  settle();
  EXPECT_EQ(modal.shown().size(), asked + 1);
  EXPECT_EQ(reports, 2);
  clickWindowToolButton(bill, QStringLiteral("Exit"));
  gSet.PrintByType = byType;

  ASSERT_TRUE(QFileInfo::exists(bar));
  ASSERT_TRUE(QFileInfo::exists(massage));
  if (!pdftext::Available()) GTEST_SKIP() << "pdftotext is not installed";
  const QString barText = pdftext::Read(bar);
  // Each ticket as the reader gives it, column after column: its row (name, quantity, price,
  // amount, group) and under the amounts the ticket's total, the amount of its own rows; the
  // amounts with two decimals.
  EXPECT_EQ(pdftext::Compact(barText),
            QStringLiteral("消费单房台号：商品名称矿泉水101数量单号：KD1单价2金额5合计：类别10.00酒水饮料10.00"));
  const QString massageText = pdftext::Read(massage);
  EXPECT_EQ(pdftext::Compact(massageText),
            QStringLiteral("消费单房台号：商品名称足疗101数量单号：KD1单价1金额128合计：类别128.00技师服务128.00"));
}

}  // namespace
