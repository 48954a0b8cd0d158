// Goods labels printed from the goods window through the real report window with the shipped
// label template: the PDF the report window exports holds, for every selected goods item and
// for no other, its name, code and price and a Code 128 and a QR symbol a reader decodes to its
// code. On both engines.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QToolBar>
#include <algorithm>

#include "goods_window/GoodsWindowFixture.h"
#include "platform/ui/ReportSheet.h"
#include "reports/frmPreview.h"
#include "reports_extras/ExtrasTools.h"
#include "support/PdfText.h"
#include "support/ZbarDecode.h"
#include "system/ReportLink.h"

namespace {

class GoodsLabelTest : public GoodsWindowTest {
 protected:
  void SetUp() override {
    GoodsWindowTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    gSet.DftPathRpt = install.root() + QStringLiteral("/Report");
    gSet.DftPathWork = install.root();
    QDir().mkpath(install.root() + QStringLiteral("/Image"));
    // The shipped label template, where the goods window looks for it.
    const QString folder = gSet.DftPathRpt + QStringLiteral("/仓库管理");
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(QStringLiteral(QX_BUILD_DATA_DIR "/../Report/仓库管理/商品条码标签.tab"),
                            folder + QStringLiteral("/商品条码标签.tab")));
    exec("Delete From Sys_Info Where ID = 1 Or Code = 'CorpName'");
    exec("Insert Into Sys_Info (ID, Code, Cont) Values (1, 'CorpName', '某五金公司')");
    mdlRpt::InstallReportWindow();
  }
  void TearDown() override {
    mdlReport::SetReportWindowFactory({});
    GoodsWindowTest::TearDown();
  }

  // Prints the labels of the selected list rows and exports them to `pdf` from the report
  // window, as its 导出PDF button does; `shown` receives the filled sheet's texts.
  void printLabels(const QString& pdf, QStringList* shown = nullptr) {
    modal.answerDialog(QStringLiteral("frmPreview"), [&](QDialog* d) {
      auto* preview = qobject_cast<frmPreview*>(d);
      EXPECT_TRUE(preview);
      if (!preview) return int(QDialog::Rejected);
      if (shown) {
        const ReportSheet* s = preview->Sheet();
        for (int r = 1; r <= s->RowCount(); ++r)
          for (int c = 1; c <= s->ColumnCount(); ++c)
            if (!s->CellText(r, c).isEmpty()) *shown << s->CellText(r, c);
      }
      modal.answerFile(QString(), pdf);
      QAction* exportPdf = preview->tbPreview->findChild<QAction*>(QStringLiteral("ExportPdf"));
      EXPECT_TRUE(exportPdf);
      if (exportPdf) exportPdf->trigger();
      return int(QDialog::Accepted);
    });
    window->ProcPrintMain(0, 0);
  }

  // The symbols of one kind a reader finds in the labels of every page of the PDF, sorted. The
  // pages are cut into single labels first, as a scanner held over a label sees one: a reader
  // given a column of QR symbols pairs finder patterns of different symbols and misses some.
  // Labels are parted by the borders that run across the whole label; the text under the bars
  // of a Code 128 picture never does.
  QStringList scan(const QString& pdf, const QString& symbology) {
    QStringList codes;
    extras::RunTool(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"), pdf, pages.filePath(QStringLiteral("p"))});
    int n = 0;
    for (const QString& png : QDir(pages.path()).entryList({QStringLiteral("p-*.png")})) {
      const QImage page = QImage(pages.filePath(png)).convertToFormat(QImage::Format_Grayscale8);
      QList<int> cuts{0};
      for (int y = 0; y < page.height(); ++y) {
        const uchar* line = page.constScanLine(y);
        int dark = 0;
        const int x1 = page.width() / 10, x2 = page.width() * 3 / 4;
        for (int x = x1; x < x2; ++x) dark += line[x] < 128;
        if (dark > (x2 - x1) * 95 / 100 && y > cuts.last() + 2) cuts << y;
      }
      cuts << page.height();
      for (int i = 0; i + 1 < cuts.size(); ++i) {
        const QString part = pages.filePath(QStringLiteral("label%1.png").arg(++n));
        page.copy(0, cuts[i], page.width(), cuts[i + 1] - cuts[i] + 1).save(part);
        const QString out = extras::RunTool(
            QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                                        QStringLiteral("-S%1.enable").arg(symbology), part});
        for (const QString& code : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) codes << code.trimmed();
      }
    }
    std::sort(codes.begin(), codes.end());
    return codes;
  }

  QTemporaryDir pages;
};

TEST_P(GoodsLabelTest, SelectedGoodsPrintAsLabelsWhoseCodesScan) {
  QX_REQUIRE_ZBAR();
  QX_REQUIRE_TOOL("pdftoppm");
  open();
  chooseGroup(2);
  for (int r = window->grdPage->FixedRows(); r < window->grdPage->Rows(); ++r) window->grdPage->SetIsSelected(r, true);
  const QString pdf = install.root() + QStringLiteral("/labels.pdf");
  QStringList shown;
  printLabels(pdf, &shown);

  ASSERT_TRUE(QFileInfo::exists(pdf));
  // Every code cell became a picture: no code is left showing as a bare text cell beside its
  // caption but the one of the 编码 line.
  EXPECT_EQ(shown.count(QStringLiteral("A01")), 1) << shown.join(QLatin1Char(',')).toStdString();
  EXPECT_EQ(shown.count(QStringLiteral("B02")), 1);
  EXPECT_TRUE(shown.contains(QStringLiteral("某五金公司")));
  EXPECT_EQ(scan(pdf, QStringLiteral("code128")), (QStringList{"A01", "B02"}));
  EXPECT_EQ(scan(pdf, QStringLiteral("qrcode")), (QStringList{"A01", "B02"}));
  if (pdftext::Available()) {
    const QString text = pdftext::Compact(pdftext::Read(pdf));
    for (const char* s : {"螺丝", "A01", "B02", "1.20", "0.80", "某五金公司", "商品条码标签"})
      EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << " in " << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("电线")));
    EXPECT_FALSE(text.contains(QStringLiteral("C03")));
  }
}

// Labels enough for several pages: a page break never cuts a label, and codes as goods are
// coded (short, a 13-digit article number, a long one of 20 characters) fit their cells, so
// every code on every page still scans, each once.
TEST_P(GoodsLabelTest, LabelsOverSeveralPagesAreNeverCut) {
  QX_REQUIRE_ZBAR();
  QX_REQUIRE_TOOL("pdftoppm");
  QStringList codes{QStringLiteral("6901234567892"), QStringLiteral("GD-2026-000123-XL-BK")};
  for (int i = 0; i < 12; ++i) codes << QStringLiteral("P%1").arg(100 + i);
  for (int i = 0; i < codes.size(); ++i) addGoods(10 + i, 3, codes[i].toUtf8().constData(), "电缆", 1, 9.9);
  codes << QStringLiteral("C03");
  std::sort(codes.begin(), codes.end());
  open();
  chooseGroup(3);
  ASSERT_EQ(window->grdPage->Rows() - window->grdPage->FixedRows(), 15);
  for (int r = window->grdPage->FixedRows(); r < window->grdPage->Rows(); ++r) window->grdPage->SetIsSelected(r, true);
  const QString pdf = install.root() + QStringLiteral("/many.pdf");
  printLabels(pdf);
  ASSERT_TRUE(QFileInfo::exists(pdf));
  if (pdftext::Available()) EXPECT_GE(pdftext::PageCount(pdf), 2);
  EXPECT_EQ(scan(pdf, QStringLiteral("code128")), codes);
  EXPECT_EQ(scan(pdf, QStringLiteral("qrcode")), codes);
}

INSTANTIATE_TEST_SUITE_P(Engines, GoodsLabelTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
