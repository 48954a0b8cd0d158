// The print of a venue window adding consumption (打印新增加的消费): the rows saved first, the
// grouped tickets when the kitchen prints by goods group, the report window otherwise, the kitchen
// printer switched in around it and put back however the print ends, and the print mark only on
// rows whose ticket or report went out.
#include <QAction>
#include <QDir>
#include <QFile>

#include "platform/os/clsPrint.h"
#include "platform/ui/ReportSheet.h"
#include "reports/frmPreview.h"
#include "system/ReportLink.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"
#include "venue_window/VenueWindowFixture.h"

namespace {

class VenuePrintWindow : public VenueWindowFixture {
 protected:
  VenuePrintWindow() : VenueWindowFixture(QStringLiteral("qx_venueprint")) {}

  void SetUp() override {
    VenueWindowFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    clsPrint::SetSource({[] { return QStringList(); }, [] { return QString(); }});
    mdlRpt::InstallReportWindow();
    gSet.DftPathRpt = install.file(QStringLiteral("Report"));
    ASSERT_TRUE(QDir().mkpath(gSet.DftPathRpt + QStringLiteral("/单据")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QX_TEST_SOURCE_DIR "/../report/单据/消费单.tab"),
                            gSet.DftPathRpt + QStringLiteral("/单据/消费单.tab")));
    // Room 101 has stay B1: a dish not printed yet, a drink printed before and the room charge.
    exec(QStringLiteral("Update Hotel Set State=1, BillCode='B1' Where Code='101'"));
    exec(QStringLiteral("Insert Into Hotel_BKKD (ID,BillCode,Code,RZState,BeginDate) Values "
                        "(1,'B1','101','正在消费','2026-03-14 08:00:00')"));
    exec(QStringLiteral("Insert Into Pub_CJGroup (ID,ParentID,Code,Name,DftPrint) Values "
                        "(9301,1,'93','热菜','厨房打印机'), (9302,1,'94','饮品','吧台打印机')"));
    exec(QStringLiteral("Insert Into Pub_CJB (ID,Code,Name,GroupID) Values (9301,'RC01','宫保鸡丁',9301), "
                        "(9302,'YP01','橙汁',9302)"));
    exec(QStringLiteral("Insert Into Hotel_XFMX (ID,BillCode,OrderNo,CLCode,CLName,MtlType,Amount,OriginPrice,Price,"
                        "CJPrice,Agio,SumP,PrintFlag) Values (1,'B1',1,'RC01','宫保鸡丁',0,2,38,38,38,1,76,0), "
                        "(2,'B1',2,'YP01','橙汁',0,3,12,12,12,1,36,1), (3,'B1',3,'FF01','标准间房费',2,1,288,288,288,1,288,0)"));
  }
  void TearDown() override {
    clsPrint::SetSource({});
    mdlReport::SetReportWindowFactory({});
    VenueWindowFixture::TearDown();
  }

  // The consumption window of room 101 with one more drink taken and not saved yet.
  dlgOrder& consumption() {
    dlgOrder& w = open(1164, room(QStringLiteral("101")));
    auto drink = std::make_shared<clsMtl>();
    drink->Code = QStringLiteral("YP01");
    drink->name = QStringLiteral("橙汁");
    drink->SetAgio(1);
    drink->SetOriginPrice(12);
    drink->SetAmount(1);
    FlexGrid* page = w.grdPage();
    const int row = page->FixedRows() + 3;  // after the stay's lines, above the total row
    page->AddItem(QString(), row);
    page->SetRowData(row, QVariant::fromValue(drink));
    return w;
  }
  static void printNew(dlgOrder& w) {
    QAction* button = dlgOrder::FindButton(w.tbrRelOper, QStringLiteral("PrintNew"));
    ASSERT_TRUE(button && button->isVisible());
    button->trigger();
  }
  // Name|Amount|PrintFlag of the stay's rows in grid order.
  QStringList stayRows() {
    return rows(QStringLiteral("Select CLName,Amount,PrintFlag From Hotel_XFMX Where BillCode='B1' Order By OrderNo"));
  }
  // The report window answered: `exportTo` non-empty writes the report there, then it closes.
  void answerPreview(const QString& exportTo, QStringList* cells) {
    modal.answerDialog(QStringLiteral("frmPreview"), [this, exportTo, cells](QDialog* d) {
      auto* p = qobject_cast<frmPreview*>(d);
      if (!p) return int(QDialog::Rejected);
      const ReportSheet* sheet = p->Sheet();
      for (int r = 1; r <= sheet->RowCount(); ++r)
        for (int c = 1; c <= sheet->ColumnCount(); ++c)
          if (!sheet->CellText(r, c).isEmpty()) *cells << sheet->CellText(r, c);
      if (!exportTo.isEmpty()) {
        modal.answerFile(QStringLiteral("导出PDF"), exportTo);
        p->ExportPdf();
      }
      return int(QDialog::Rejected);
    });
  }
};

}  // namespace

TEST_P(VenuePrintWindow, TicketsByGroupTakeTheNewRowsAndTheMarkSurvivesTheNextSave) {
  gSet.PrintByType = 1;
  dlgOrder& w = consumption();
  modal.answerFile(QStringLiteral("保存消费单：厨房打印机"), install.file(QStringLiteral("kitchen.pdf")));
  modal.answerFile(QStringLiteral("保存消费单：吧台打印机"), install.file(QStringLiteral("bar.pdf")));
  QStringList shown;
  answerPreview(QString(), &shown);
  printNew(w);
  EXPECT_TRUE(QFile::exists(install.file(QStringLiteral("kitchen.pdf"))));
  EXPECT_TRUE(QFile::exists(install.file(QStringLiteral("bar.pdf"))));
  // The new drink was saved and printed with the dish; the room charge is on no ticket.
  const QStringList printed{QStringLiteral("宫保鸡丁|2|1"), QStringLiteral("橙汁|3|1"), QStringLiteral("标准间房费|1|0"),
                            QStringLiteral("橙汁|1|1")};
  EXPECT_EQ(stayRows(), printed);
  // The report window that follows has no new row left to show.
  EXPECT_FALSE(shown.contains(QStringLiteral("宫保鸡丁"))) << shown.join('|').toStdString();
  // The window's lines carry the mark: saving them again keeps it.
  ASSERT_TRUE(mode(w).PrintSaveRows());
  EXPECT_EQ(stayRows(), printed);
  EXPECT_TRUE(errors.empty()) << errors[0].description.toStdString();
}

TEST_P(VenuePrintWindow, TheReportMarksTheNewRowsOnlyWhenItWentOut) {
  const struct {
    const char* what;
    bool exported;
    QString flags;
  } cases[] = {{"closed unprinted", false, QStringLiteral("0,1,0,0")}, {"written to PDF", true, QStringLiteral("1,1,0,1")}};
  // The data file's rule that a printed bill becomes executed has no bill to execute here.
  gParm.PrintExec = 1;
  for (const auto& c : cases) {
    exec(QStringLiteral("Delete From Hotel_XFMX Where OrderNo=4"));
    exec(QStringLiteral("Update Hotel_XFMX Set PrintFlag=0 Where ID=1"));
    dlgOrder& w = consumption();
    QStringList shown;
    answerPreview(c.exported ? install.file(QStringLiteral("new.pdf")) : QString(), &shown);
    printNew(w);
    // The new rows only: the dish and the drink just taken, never the room.
    EXPECT_TRUE(shown.contains(QStringLiteral("宫保鸡丁")) && shown.contains(QStringLiteral("橙汁")) &&
                !shown.contains(QStringLiteral("标准间房费")))
        << c.what << ": " << shown.join('|').toStdString();
    EXPECT_EQ(shown.count(QStringLiteral("橙汁")), 1) << c.what;
    EXPECT_EQ(rows(QStringLiteral("Select PrintFlag From Hotel_XFMX Where BillCode='B1' Order By OrderNo")).join(','),
              c.flags)
        << c.what;
    w.close();
  }
}

TEST_P(VenuePrintWindow, TheCheckoutPrintsEveryRowOfTheStayUnderTheUnitAndItsTotal) {
  dlgOrder& w = open(1166, room(QStringLiteral("101")));
  QStringList shown;
  answerPreview(install.file(QStringLiteral("checkout.pdf")), &shown);
  w.ProcPrintPreview(0, 0, 0, 0);
  for (const char* text : {"101", "B1", "宫保鸡丁", "橙汁", "标准间房费", "400.00"})
    EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text << " in " << shown.join('|').toStdString();
  EXPECT_EQ(rows(QStringLiteral("Select PrintFlag From Hotel_XFMX Where BillCode='B1' Order By OrderNo")).join(','),
            QStringLiteral("1,1,1"));
  EXPECT_TRUE(errors.empty()) << errors[0].description.toStdString();
}

TEST_P(VenuePrintWindow, TheKitchenPrinterIsPutBackHoweverThePrintEnds) {
  clsPrint::SetSource({[] { return QStringList{QStringLiteral("前台打印机"), QStringLiteral("后厨打印机")}; },
                       [] { return QStringLiteral("前台打印机"); }});
  gSet.PrintAfter = 1;
  gSet.PrinterDftNameAfter = QStringLiteral("后厨打印机");
  dlgOrder& w = consumption();
  QString during;
  modal.answerDialog(QStringLiteral("frmPreview"), [&](QDialog*) {
    during = clsPrint::Instance().CurrentPrinterName();
    return int(QDialog::Rejected);
  });
  printNew(w);
  EXPECT_EQ(during, QStringLiteral("后厨打印机"));
  EXPECT_EQ(clsPrint::Instance().CurrentPrinterName(), QStringLiteral("前台打印机"));

  // A print that stops before the report window (no template) puts it back too.
  QFile::remove(gSet.DftPathRpt + QStringLiteral("/单据/消费单.tab"));
  modal.answer(QStringLiteral("报表文件["), vbOK, ModalDriver::Contains);
  printNew(w);
  EXPECT_EQ(clsPrint::Instance().CurrentPrinterName(), QStringLiteral("前台打印机"));
}

INSTANTIATE_TEST_SUITE_P(Engines, VenuePrintWindow, ::testing::Values(Engine::File, Engine::Server), EngineName);
