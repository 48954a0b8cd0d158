// The chart drawn to a picture and printed to PDF: slices in their shares, labels readable.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/ui/ChartView.h"

namespace {

// How many pixels of the picture carry the colour (within a small tolerance).
int CountColour(const QImage& image, QColor colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // A channel may differ by up to 5, so small rendering differences still count, while clearly
      // blended edge pixels fall outside.
      if (qAbs(c.red() - colour.red()) < 6 && qAbs(c.green() - colour.green()) < 6 &&
          qAbs(c.blue() - colour.blue()) < 6)
        ++n;
    }
  return n;
}

}  // namespace

TEST(ChartViewTest, PieSlicesTakeTheirSharesOfThePicture) {
  ChartView chart;
  chart.SetTitle(QStringLiteral("按部门统计人数"));
  chart.AddPoint(QStringLiteral("1. 男[2]"), 2);
  chart.AddPoint(QStringLiteral("2. 女[3]"), 3);
  chart.AddPoint(QStringLiteral("3. 未填[5]"), 5);
  // Shares are of the sum of the points: 2 of 10 is 20.00%, 5 of 10 is 50.00%.
  EXPECT_EQ(chart.PercentText(0), QStringLiteral("20.00%"));
  EXPECT_EQ(chart.PercentText(2), QStringLiteral("50.00%"));
  const QImage image = chart.ToImage(QSize(600, 400));
  const int a = CountColour(image, QColor(0x4e, 0x79, 0xa7));
  const int b = CountColour(image, QColor(0xf2, 0x8e, 0x2b));
  const int c = CountColour(image, QColor(0xe1, 0x57, 0x59));
  // This count is the divisor below, so the test must stop here if the first slice is missing or
  // tiny.
  ASSERT_GT(a, 1000);
  // Slices (and the legend's small boxes) in the ratio 2 : 3 : 5.
  EXPECT_NEAR(double(b) / a, 1.5, 0.15);
  // 5 / 2 = 2.5, with a tenth of that as the allowance for edges and legend boxes.
  EXPECT_NEAR(double(c) / a, 2.5, 0.25);
}

TEST(ChartViewTest, BarsAndLinesDrawEveryPointAndAnEmptyChartOnlyItsTitle) {
  ChartView chart;
  for (ChartView::Kind kind : {ChartView::Kind::Bar, ChartView::Kind::Line}) {
    chart.Clear();
    chart.SetKind(kind);
    // The values run 1, 2, 0, 1, 2, 0 and so on, so both kinds also meet points of zero height.
    for (int m = 1; m <= 12; ++m) chart.AddPoint(QString::number(m), m % 3);
    const QImage image = chart.ToImage(QSize(600, 300));
    EXPECT_GT(CountColour(image, QColor(0x4e, 0x79, 0xa7)), 50) << int(kind);
  }
  chart.Clear();
  const QImage empty = chart.ToImage(QSize(200, 100));
  // No title was set on this chart, so the whole picture must stay white.
  EXPECT_EQ(CountColour(empty, Qt::white), 200 * 100);
}

TEST(ChartViewTest, PrintsToPdfWithItsLabels) {
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  // A developer's machine may lack the tool, but with CI set to "true" the test goes on and fails
  // at the next line instead of being skipped.
  if (pdftotext.isEmpty() && qgetenv("CI") != "true") GTEST_SKIP() << "pdftotext is not installed";
  ASSERT_FALSE(pdftotext.isEmpty());
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("chart.pdf"));
  ChartView chart;
  chart.SetTitle(QStringLiteral("按学历统计人数"));
  chart.AddPoint(QStringLiteral("1. 本科[3]"), 3);
  chart.AddPoint(QStringLiteral("2. 大专[1]"), 1);
  {
    // The inner block ends the painter first and then the writer, which completes the file before
    // pdftotext opens it.
    QPdfWriter pdf(path);
    QPainter p(&pdf);
    chart.Render(p, QRect(0, 0, pdf.width(), pdf.height()));
  }
  QProcess proc;
  // The "-" sends the extracted text to standard output, where it is read below.
  proc.start(pdftotext, {path, QStringLiteral("-")});
  ASSERT_TRUE(proc.waitForFinished(30000));
  // The CJK font maps some characters to their radical forms' code points in the text layer.
  const QString text = QString::fromUtf8(proc.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
  // 3 of 4 gives 75.00% and 1 of 4 gives 25.00%.
  for (const char* expected : {"按学历统计人数", "75.00%", "25.00%", "1. 本科[3]", "2. 大专[1]"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in " << text.toStdString();
}
