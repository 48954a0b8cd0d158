// Printing a bill from its window: the template found for the kind, the print right and the
// print-once rule, the bill marked executed only once it was printed, the export to a workbook,
// the template chosen in the window, and the size-matrix lines built apart from other prints.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include "billwindow/dlgOrder.h"
#include "bills/mdlJxcPrint.h"
#include "bills_model/OrderModelFixture.h"
#include "common/Vb.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ReportSheet.h"
#include "reports/frmPreview.h"
#include "support/TestRights.h"
#include "system/ReportLink.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"
#include "system/mdlReg.h"

namespace {

TEST(BillsPrintTemplateTest, BaseNameOfTheKindsTemplateInItsSubFolder) {
  const QString folder = gSet.DftPathRpt;
  gSet.DftPathRpt = QStringLiteral("/rpt");
  const struct {
    const char *parent, *name, *path;
  } cases[] = {
      {"单据", "销售单据", "/rpt/单据/销售单据.tab"},
      {"单据", "D:\\A\\B.xls", "/rpt/单据/B.tab"},
      {"单据", "B.xls", "/rpt/单据/B.tab"},
      {"", "B", "/rpt/B.tab"},
      {"单据", "单据.v2.xls", "/rpt/单据/单据.v2.tab"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(mdlJxc::BillTemplatePath(QString::fromUtf8(c.parent), QString::fromUtf8(c.name)), QString::fromUtf8(c.path))
        << c.name;
  gSet.DftPathRpt = folder;
}

class BillsPrintTest : public OrderModelTest {
 protected:
  BillsPrintTest() : OrderModelTest(QStringLiteral("qx_print")) {}
  RightsRestorer rights_;  // the cases refuse and clear rights: the next test finds them as they were
  void SetUp() override {
    OrderModelTest::SetUp();
    if (IsSkipped()) return;
    testdb::InitProgramRegKeys();
    mdlRpt::InstallReportWindow();
    gSet.DftPathRpt = install.file(QStringLiteral("Report"));
    ASSERT_TRUE(QDir().mkpath(gSet.DftPathRpt + QStringLiteral("/单据")));
    for (const char* name : {"销售单据.tab", "采购单据.tab"})
      ASSERT_TRUE(QFile::copy(QStringLiteral(QX_TEST_SOURCE_DIR "/../report/单据/") + QString::fromUtf8(name),
                              gSet.DftPathRpt + QStringLiteral("/单据/") + QString::fromUtf8(name)));
  }
  void TearDown() override {
    win.reset();
    mdlReport::SetReportWindowFactory({});
    OrderModelTest::TearDown();
  }

  // A stored sale delivery XS1 to 明达商行 with two lines.
  void storeDelivery(qint32 flagE = 0) {
    storeBill(41, QStringLiteral("XS1"));
    exec(QStringLiteral("Update JXC_IOCK Set Customer='明达商行', FlagE=%1 Where Code='XS1'").arg(flagE));
    exec(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, OrderNo, CLCode, CLName, Unit, Amount, Price, SumP, "
                        "IOType) Values (7001, 'XS1', 1, 'LS01', '螺丝', '个', 8, 3, 24, -1), "
                        "(7002, 'XS1', 2, 'LM01', '螺母', '个', 5, 2, 10, -1)"));
  }
  dlgOrder& openWindow(qint32 kind, const QString& code) {
    win = std::make_unique<dlgOrder>();
    OrderRef ref;
    ref.Code = code;
    ref.OrderType = kind;
    ref.OperType = 3;
    win->Init(&ref, kind, 0, 0, QString());
    win->Form_Load();
    return *win;
  }
  qint32 storedFlagE() { return vb::CLng(testdb::Scalar(db(), "Select FlagE From JXC_IOCK Where Code='XS1'")); }

  // What the report window was given and showed; `then` acts in it before it closes.
  struct Shown {
    bool opened = false;
    QString file;
    qint32 viewType = -1;
    QStringList cells;
  };
  Shown answerPreview(const std::function<void(frmPreview*)>& then = {}) {
    auto shown = std::make_shared<Shown>();
    shown_ = shown;
    modal.answerDialog(QStringLiteral("frmPreview"), [shown, then](QDialog* d) {
      auto* p = qobject_cast<frmPreview*>(d);
      if (!p) return int(QDialog::Rejected);
      shown->opened = true;
      shown->file = p->FileName();
      shown->viewType = p->ViewType();
      const ReportSheet* sheet = p->Sheet();
      for (int r = 1; r <= sheet->RowCount(); ++r)
        for (int c = 1; c <= sheet->ColumnCount(); ++c)
          if (!sheet->CellText(r, c).isEmpty()) shown->cells << sheet->CellText(r, c);
      if (then) then(p);
      return int(QDialog::Rejected);
    });
    return {};
  }
  Shown shown() const { return shown_ ? *shown_ : Shown{}; }

  std::unique_ptr<dlgOrder> win;
  std::shared_ptr<Shown> shown_;
};

// The preview of a stored delivery: the kind's template, the bill's code and customer in its
// head, one row per line.
TEST_P(BillsPrintTest, PreviewFillsTheKindsTemplateWithTheBillAndItsLines) {
  storeDelivery();
  dlgOrder& w = openWindow(41, QStringLiteral("XS1"));
  answerPreview();
  w.ProcPrintPreview(0, 0, 0, 0);
  const Shown s = shown();
  ASSERT_TRUE(s.opened);
  EXPECT_EQ(s.file, gSet.DftPathRpt + QStringLiteral("/单据/销售单据.tab"));
  EXPECT_EQ(s.viewType, 0);
  for (const char* text : {"XS1", "明达商行", "LS01", "螺丝", "LM01", "螺母", "24.00", "10.00"})
    EXPECT_TRUE(s.cells.contains(QString::fromUtf8(text))) << text << " in " << s.cells.join('|').toStdString();
  EXPECT_EQ(w.mParmDict.value(QStringLiteral("c_name")).toString(), QString());  // no such customer row
  EXPECT_TRUE(errors.empty()) << errors[0].description.toStdString();

  // Design mode opens the unfilled template.
  answerPreview();
  w.ProcPrintPreview(1, 0, 0, 0);
  EXPECT_EQ(shown().viewType, 1);
  EXPECT_FALSE(shown().cells.contains(QStringLiteral("螺丝")));
}

// Without the template file nothing opens, in any mode, and the user reads the path looked for.
TEST_P(BillsPrintTest, MissingTemplateIsNamedInEveryMode) {
  storeDelivery();
  QFile::remove(gSet.DftPathRpt + QStringLiteral("/单据/销售单据.tab"));
  dlgOrder& w = openWindow(41, QStringLiteral("XS1"));
  const QString expected = QStringLiteral("报表文件[") + gSet.DftPathRpt +
                           QStringLiteral("/单据/销售单据.tab]不存在，请在样式设计中选择相应的报表文件！");
  for (qint32 mode : {0, 1, 2, 3}) {
    SCOPED_TRACE(mode);
    const size_t before = modal.shown().size();
    modal.answer(expected, vbOK);
    w.ProcPrintPreview(mode, 0, 0, 0);
    EXPECT_EQ(modal.shown().size(), before + 1);
  }
}

// A damaged template is named with why it cannot be read, and then no report window opens: in
// preview, print and export alike.
TEST_P(BillsPrintTest, ADamagedTemplateIsNamedAndNoReportWindowOpens) {
  storeDelivery();
  const QString path = gSet.DftPathRpt + QStringLiteral("/单据/销售单据.tab");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("{\"rows\": 3, \"cols\"");
  file.close();
  dlgOrder& w = openWindow(41, QStringLiteral("XS1"));
  // Export asks for its file only once the template reads.
  modal.answerFile(QStringLiteral("xlsx"), QDir(install.root()).filePath(QStringLiteral("XS1.xlsx"))).reusable();
  for (qint32 mode : {0, 2}) {
    SCOPED_TRACE(mode);
    // No answer is given for the report window: were it shown, the test would fail.
    const size_t before = modal.shown().size();
    modal.answer(QStringLiteral("打开报表文件出错!\r") + path + u'\r', vbOK, ModalDriver::Contains);
    w.ProcPrintPreview(mode, 0, 0, 0);
    ASSERT_GT(modal.shown().size(), before);
    EXPECT_TRUE(modal.shown().back().text.startsWith(QStringLiteral("打开报表文件出错!\r") + path + u'\r'))
        << modal.shown().back().text.toStdString();
  }
  EXPECT_EQ(storedFlagE(), 0);
}

// Print once: an executed bill is previewed or printed again only by an administrator; design,
// export and Word output are not limited. A refused print right stops every mode.
TEST_P(BillsPrintTest, ReprintOfAnExecutedBillNeedsAnAdministrator) {
  storeDelivery(1);
  gParm.PrintOne = 1;
  RefuseOper(1249, PermOper::View);
  dlgOrder& w = openWindow(41, QStringLiteral("XS1"));
  for (qint32 direct : {0, 1}) {
    modal.answer(QStringLiteral("该单据已经打印过，不能重复打印,只有管理员权限可重复打印!"), vbOK);
    w.ProcPrintPreview(0, direct, 0, 0);
    ASSERT_FALSE(modal.shown().empty());
    EXPECT_EQ(modal.shown().back().text, QStringLiteral("该单据已经打印过，不能重复打印,只有管理员权限可重复打印!"));
    EXPECT_FALSE(shown().opened);
  }
  answerPreview();
  w.ProcPrintPreview(1, 0, 0, 0);
  EXPECT_TRUE(shown().opened);

  mdlRights::UserPermDict().clear();
  answerPreview();
  w.ProcPrintPreview(0, 0, 0, 0);
  EXPECT_TRUE(shown().opened) << "an administrator prints again";

  w.Model().SetMsgID(1084);
  RefuseOper(1084, PermOper::Print);
  for (qint32 mode : {0, 1, 2, 3}) {
    shown_.reset();
    modal.answer(mdlRights::DenialText(), vbOK);
    w.ProcPrintPreview(mode, 0, 0, 0);
    EXPECT_FALSE(shown().opened) << mode;
    EXPECT_EQ(modal.shown().back().text, mdlRights::DenialText()) << mode;
  }
}

// With "executed on print", the bill becomes executed when the report went to paper or to a PDF
// file; a preview closed unprinted leaves it open, and a void bill stays void.
TEST_P(BillsPrintTest, ExecutedOnlyOncePrinted) {
  gParm.PrintExec = 1;
  storeDelivery();
  dlgOrder& w = openWindow(41, QStringLiteral("XS1"));
  answerPreview();
  w.ProcPrintPreview(0, 0, 0, 0);
  ASSERT_TRUE(shown().opened);
  EXPECT_EQ(storedFlagE(), 0);
  EXPECT_EQ(w.Model().mcOrder->FlagE, 0);

  const QString pdf = install.file(QStringLiteral("XS1.pdf"));
  answerPreview([&](frmPreview* p) {
    modal.answerFile(QString(), pdf);
    p->ExportPdf();
  });
  w.ProcPrintPreview(0, 0, 0, 0);
  EXPECT_TRUE(QFileInfo::exists(pdf));
  EXPECT_EQ(storedFlagE(), 1);
  EXPECT_EQ(w.Model().mcOrder->FlagE, 1);
  EXPECT_TRUE(w.lblFlag->text().endsWith(QStringLiteral("[已执行]"))) << w.lblFlag->text().toStdString();

  exec(QStringLiteral("Update JXC_IOCK Set FlagE=-1 Where Code='XS1'"));
  dlgOrder& voided = openWindow(41, QStringLiteral("XS1"));
  answerPreview([&](frmPreview* p) {
    modal.answerFile(QString(), pdf);
    p->ExportPdf();
  });
  voided.ProcPrintPreview(0, 0, 0, 0);
  EXPECT_TRUE(shown().opened);
  EXPECT_EQ(storedFlagE(), -1);
  EXPECT_EQ(voided.Model().mcOrder->FlagE, -1);
}

// The mark that fails to be stored is not shown as done: the window keeps the bill open and the
// user is told.
TEST_P(BillsPrintTest, AFailedExecutedMarkKeepsTheBillOpenAndSaysSo) {
  if (GetParam() != Engine::File) GTEST_SKIP() << "the refusing trigger is written for the file engine";
  gParm.PrintExec = 1;
  storeDelivery();
  exec(QStringLiteral("Create Trigger qx_print_refuse Before Update Of FlagE On JXC_IOCK "
                      "Begin Select Raise(Abort, 'bill locked'); End"));
  dlgOrder& w = openWindow(41, QStringLiteral("XS1"));
  const QString pdf = install.file(QStringLiteral("XS1.pdf"));
  answerPreview([&](frmPreview* p) {
    modal.answerFile(QString(), pdf);
    p->ExportPdf();
  });
  modal.on(QStringLiteral("the failed mark"),
           [](const ModalRequest& r) { return r.text.startsWith(QStringLiteral("单据已打印")); },
           [](const ModalRequest&) { return ModalAnswer{vbOK}; });
  w.ProcPrintPreview(0, 0, 0, 0);
  ASSERT_TRUE(QFileInfo::exists(pdf));
  EXPECT_EQ(storedFlagE(), 0);
  EXPECT_EQ(w.Model().mcOrder->FlagE, 0);
  EXPECT_FALSE(w.lblFlag->text().contains(QStringLiteral("已执行")));
  ASSERT_FALSE(modal.shown().empty());
  EXPECT_TRUE(modal.shown().back().text.startsWith(QStringLiteral("单据已打印，但未能改为执行状态：")))
      << modal.shown().back().text.toStdString();
  EXPECT_TRUE(modal.shown().back().text.contains(QStringLiteral("bill locked")));
}

// The export asks for a workbook, writes the filled bill there without showing the window, and
// changes nothing of the bill; cancelled, nothing happens.
TEST_P(BillsPrintTest, ExportWritesTheFilledBillAsAWorkbook) {
  gParm.PrintExec = 1;
  storeDelivery();
  dlgOrder& w = openWindow(41, QStringLiteral("XS1"));
  const QString xlsx = install.file(QStringLiteral("out.xlsx"));
  modal.answerFile(QString(), install.file(QStringLiteral("out.xls")));
  modal.answer(QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"), vbNo);
  answerPreview();
  w.ProcPrintPreview(2, 0, 0, 0);
  EXPECT_TRUE(QFileInfo::exists(xlsx));
  EXPECT_GT(QFileInfo(xlsx).size(), 0);
  EXPECT_EQ(storedFlagE(), 0);

  QFile::remove(xlsx);
  shown_.reset();
  modal.answerFile(QString(), QString());
  w.ProcPrintPreview(2, 0, 0, 0);
  EXPECT_FALSE(shown().opened);
  EXPECT_FALSE(QFileInfo::exists(xlsx));
}

// The template chosen in the window is the one printed, and the choice is kept for the kind.
TEST_P(BillsPrintTest, TheTemplateChosenInTheWindowIsPrintedAndRemembered) {
  testdb::Exec(*gDbSys, QStringLiteral("Insert Into OrderDftRpt (ID, ObjID, GridType, OrderNo, FileName, PrintPreview) "
                                       "Values (4192, 41, 121, 2, '采购单据', 0)"));
  storeDelivery();
  dlgOrder& w = openWindow(41, QStringLiteral("XS1"));
  ASSERT_EQ(w.cmbFile->count(), 2);
  EXPECT_EQ(w.cmbFile->currentText(), QStringLiteral("销售单据"));
  w.cmbFile->setCurrentIndex(1);
  EXPECT_EQ(w.Model().mstrRptFileName, QStringLiteral("采购单据"));
  EXPECT_EQ(vb::CLng(mdlReg::GetSettingValue(QStringLiteral("dlgOrdercmbFile41"), -1)), 1);
  answerPreview();
  w.ProcPrintPreview(0, 0, 0, 0);
  EXPECT_EQ(shown().file, gSet.DftPathRpt + QStringLiteral("/单据/采购单据.tab"));
}

// ---- size-matrix lines ------------------------------------------------------------------------

class BillsPrintSizeTest : public BillsPrintTest {
 protected:
  // Size columns titled 尺码 S, M, L, XL, XXL added to the window's line grid before SizeEx.
  void addSizeColumns(dlgOrder& w, const QList<QStringList>& perRow) {
    FlexGrid* g = w.grdPage();
    int at = g->ColIndex(QStringLiteral("SizeEx"));
    if (at < 0) {
      g->SetCols(g->Cols() + 1);
      g->SetColKey(g->Cols() - 1, QStringLiteral("SizeEx"));
      at = g->Cols() - 1;
    }
    const QStringList sizes = {"S", "M", "L", "XL", "XXL"};
    for (int k = 0; k < sizes.size(); ++k) {
      g->SetCols(g->Cols() + 1);
      const int c = g->Cols() - 1;
      g->SetColKey(c, QStringLiteral("size") + sizes[k]);
      g->SetTextMatrix(0, c, QStringLiteral("尺码\r") + sizes[k]);
      g->SetColPosition(c, at + k);
    }
    for (int i = 0; i < perRow.size(); ++i)
      for (int k = 0; k < perRow[i].size(); ++k) g->SetTextMatrix(g->FixedRows() + i, at + k, perRow[i][k]);
  }
  static QStringList read(Recordset& rs, const QStringList& columns) {
    QStringList out;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
      QStringList row;
      for (const QString& c : columns) row << vb::CStr(rs.Value(c));
      out << row.join(QLatin1Char('|'));
    }
    return out;
  }
};

// Each line carries its size quantities as M1..M5 (the leading number of the cell; empty is 0),
// the columns past the grid's sizes stay empty, and the amount at the origin price and the goods
// group come along.
TEST_P(BillsPrintSizeTest, LinesCarryTheirSizeQuantities) {
  storeDelivery();
  exec(QStringLiteral("Update JXC_IOCKCJB Set OriginPrice=4 Where ID=7001"));
  exec(QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, Code, Name) Values (801, 0, '801', '五金')"));
  exec(QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name, Unit) Values (9801, 801, 'LS01', '螺丝', '个')"));
  dlgOrder& w = openWindow(41, QStringLiteral("XS1"));
  addSizeColumns(w, {{"1", "2件", "", "abc", "3"}, {"", "", "4", "", ""}});
  RecordsetPtr rs = w.GetSubRsEx();
  ASSERT_TRUE(rs) << (errors.empty() ? std::string() : errors[0].description.toStdString());
  EXPECT_EQ(read(*rs, {"CLCode", "M1", "M2", "M3", "M4", "M5", "M6", "M20", "SumHK", "GroupName"}),
            (QStringList{"LS01|1|2|0|0|3|||32|五金", "LM01|0|0|4|0|0|||0|"}));
  EXPECT_FALSE(rs->HasField(QStringLiteral("M21")));
  EXPECT_TRUE(rs->HasField(QStringLiteral("PerJS")));
  EXPECT_TRUE(errors.empty());
}

// The rows are the bill's own, and kinds 58 and 57 leave out assembled products and incoming
// lines.
TEST_P(BillsPrintSizeTest, OnlyTheBillsLinesOfTheKind) {
  struct Line {
    const char* billCode;
    qint32 ioType, isZZCX;
    const char* code;
  };
  const QList<Line> lines = {{"ZZ1", -1, 0, "A"}, {"ZZ1", 1, 1, "B"}, {"ZZ1", 1, 0, "C"}, {"OTHER", -1, 0, "D"}};
  QList<mdlJxc::SizeMatrixLine> in;
  for (const Line& l : lines) {
    auto m = std::make_shared<clsMtl>();
    m->BillCode = QString::fromLatin1(l.billCode);
    m->Code = QString::fromLatin1(l.code);
    m->IOType = l.ioType;
    m->SetField(QStringLiteral("IsZZCX"), QString::number(l.isZZCX));
    m->OrderNo = int(in.size()) + 1;
    in << mdlJxc::SizeMatrixLine{m, {1}};
  }
  const struct {
    qint32 kind;
    QStringList codes;
  } cases[] = {{41, {"A", "B", "C"}}, {58, {"A", "C"}}, {57, {"A"}}};
  for (const auto& c : cases) {
    RecordsetPtr rs = mdlJxc::SizeMatrixRows(QStringLiteral("ZZ1"), c.kind, QStringLiteral("JXC_IOCKCJB"), in);
    ASSERT_TRUE(rs) << c.kind;
    EXPECT_EQ(read(*rs, {"CLCode"}), c.codes) << c.kind;
  }
}

// A size print leaves nothing behind and never touches a work table other prints use: the rows
// of another workstation in the shared table of older data files stay.
TEST_P(BillsPrintSizeTest, OtherPrintsRowsAreNeverTouched) {
  exec(QStringLiteral("Create Table JXC_IOCKCJBEx (ID INT, BillCode VARCHAR(50), CLCode VARCHAR(50), M1 DOUBLE)"));
  exec(QStringLiteral("Insert Into JXC_IOCKCJBEx (ID, BillCode, CLCode, M1) Values (1, 'XS9', 'LS01', 6)"));
  storeDelivery();
  dlgOrder& w = openWindow(41, QStringLiteral("XS1"));
  addSizeColumns(w, {{"1"}, {"2"}});
  w.chkPrintCM->setChecked(true);
  answerPreview();
  w.ProcPrintPreview(0, 0, 0, 0);
  ASSERT_TRUE(shown().opened);
  EXPECT_TRUE(shown().cells.contains(QStringLiteral("螺丝")));
  EXPECT_EQ(rows(QStringLiteral("Select BillCode, CLCode, M1 From JXC_IOCKCJBEx")), (QStringList{"XS9|LS01|6"}));
  // A second print builds its rows anew.
  answerPreview();
  w.ProcPrintPreview(0, 0, 0, 0);
  EXPECT_TRUE(shown().cells.contains(QStringLiteral("螺母")));
  EXPECT_TRUE(errors.empty()) << errors[0].description.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, BillsPrintTest, ::testing::Values(Engine::File, Engine::Server), EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, BillsPrintSizeTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
