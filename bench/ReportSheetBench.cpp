// A staff list filled into a report template and written out, side by side in one run with
// bare loops that write the same texts in the same grid:
//   pdf   template filled (10,000 records) and written by ReportSheet::ExportPdf, against a bare
//         QPdfWriter loop drawing the same texts and lines on the same pages      goal <= 2 x
//   xlsx  the same fill exported by ReportSheet::ExportWorkbook, against a bare libxlsxwriter
//         loop (through XlsxLib) writing the same cells with the same formats     goal <= 1.5 x
//   memory  peak resident growth of a fill and PDF of 100,000 records            goal <= 200 MB
// Each side runs QX_SHEET_REPEATS times (default 3) after a warming run; medians are compared.
// The quick setting fills 5,000 records for the times and measures the memory on 30,000 records
// against the limit in proportion.
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "StaffBench.h"
#include "platform/db/DataLink.h"
#include "platform/files/XlsxLib.h"
#include "platform/ui/ReportSheet.h"

namespace {

constexpr int kCols = 6;
constexpr int kRowsPerPage = 40;
const char* const kFields[kCols] = {"Code", "Name", "Dept", "Sex", "Birthday", "Salary"};
const char* const kCaptions[kCols] = {"编号", "姓名", "部门", "性别", "出生日期", "工资"};
constexpr int kWidths[kCols] = {90, 110, 120, 50, 100, 90};

// Title over the columns, captions, the band, a footer with the page number; every row has
// thin borders on all sides; 40 records a page.
QByteArray TemplateJson() {
  QByteArray cells = R"({"r": 1, "c": 1, "text": "员工花名册", "hAlign": 2, "size": 16, "bold": true})";
  const QByteArray border = R"("borders": {"top": [0, "#000000"], "left": [0, "#000000"], "bottom": [0, "#000000"], "right": [0, "#000000"]})";
  for (int c = 0; c < kCols; ++c) {
    cells += QStringLiteral(R"(, {"r": 2, "c": %1, "text": "%2", "hAlign": 2, %3})")
                 .arg(c + 1).arg(QString::fromUtf8(kCaptions[c]), QString::fromUtf8(border)).toUtf8();
    cells += QStringLiteral(R"(, {"r": 3, "c": %1, "field": "%2", %3})")
                 .arg(c + 1).arg(QLatin1String(kFields[c]), QString::fromUtf8(border)).toUtf8();
  }
  cells += R"(, {"r": 4, "c": 1, "formula": "=\"第\"&Page()&\"页  共\"&MaxPage()&\"页\""})";
  QByteArray widths;
  for (int c = 0; c < kCols; ++c) widths += QStringLiteral("%1\"%2\": %3").arg(c ? ", " : "").arg(c + 1).arg(kWidths[c]).toUtf8();
  return R"({"format": "qxsheet", "rows": 4, "cols": 6, "fixedHeaderRows": 2, "footerRows": 1, "rowsPerPage": 40,
    "merges": [[1, 1, 1, 6], [4, 1, 4, 6]], "colWidths": {)" + widths + R"(}, "cells": [)" + cells + "]}";
}

bool MakeStaff(DataLink& db, int n) {
  return db.Execute(QStringLiteral("Drop Table IF EXISTS Staff")) &&
         db.Execute(QStringLiteral(
             "Create Table Staff (ID INT, Code VARCHAR(20), Name VARCHAR(50), Dept VARCHAR(50), "
             "Sex VARCHAR(4), Birthday DATETIME, Salary FLOAT)")) &&
         db.Execute(QStringLiteral(
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
             "INSERT INTO Staff SELECT i, printf('YG%06d', i), '员工' || i, '第' || (i % 37) || '部门', "
             "CASE WHEN i % 2 = 1 THEN '男' ELSE '女' END, "
             "strftime('%Y-%m-%d 00:00:00', '1970-01-01', '+' || (i % 12000) || ' days'), 3000 + i % 5000 FROM n")
                         .arg(n));
}

// Our side: the template opened, filled and written as PDF or as a workbook.
bool Ours(const QString& tab, RecordsetPtr rs, const QString& out, bool pdf) {
  ReportSheet sheet;
  if (!sheet.OpenTemplate(tab)) return false;
  sheet.Bind(rs);
  sheet.Fill();
  const bool ok = pdf ? sheet.ExportPdf(out) : sheet.ExportWorkbook(out);
  if (!ok) std::fprintf(stderr, "%s: %s\n", pdf ? "pdf" : "xlsx", qPrintable(sheet.LastError()));
  return ok;
}

// The bare side: the same pages drawn straight from the recordset's texts.
void BarePdf(Recordset& rs, const QString& out) {
  QPdfWriter writer(out);
  writer.setResolution(600);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  QPainter p(&writer);
  const double scale = writer.width() / (QPageSize(QPageSize::A4).size(QPageSize::Point).width() * 96 / 72);
  QFont body, title;
  body.setFamilies({QStringLiteral("Noto Sans CJK SC")});
  body.setPixelSize(14);
  body.setStyleStrategy(QFont::PreferNoShaping);  // as the sheet draws
  title = body;
  title.setPixelSize(21);
  title.setBold(true);
  const long n = rs.RecordCount();
  const int pages = int((n + kRowsPerPage - 1) / kRowsPerPage);
  double x[kCols + 1] = {0};
  for (int c = 0; c < kCols; ++c) x[c + 1] = x[c] + kWidths[c];
  int fieldIndex[kCols];
  for (int c = 0; c < kCols; ++c)
    for (int f = 0; f < rs.FieldCount(); ++f)
      if (rs.Fields(f)->Name().compare(QLatin1String(kFields[c]), Qt::CaseInsensitive) == 0) fieldIndex[c] = f;
  auto row = [&](double y, const std::function<QString(int)>& text) {
    for (int c = 0; c < kCols; ++c) {
      const QRectF cell(x[c], y, kWidths[c], 24);
      p.drawText(cell.adjusted(2, 1, -2, -1), Qt::AlignLeft | Qt::AlignVCenter, text(c));
      p.drawLine(cell.topLeft(), cell.topRight());
      p.drawLine(cell.topLeft(), cell.bottomLeft());
      p.drawLine(cell.bottomLeft(), cell.bottomRight());
      p.drawLine(cell.topRight(), cell.bottomRight());
    }
  };
  for (int page = 0; page < pages; ++page) {
    if (page > 0) writer.newPage();
    p.save();
    p.scale(scale, scale);
    p.translate(50.4 * 96 / 72, 72);
    p.setFont(title);
    p.drawText(QRectF(0, 0, x[kCols], 24), Qt::AlignCenter, QStringLiteral("员工花名册"));
    p.setFont(body);
    row(24, [](int c) { return QString::fromUtf8(kCaptions[c]); });
    double y = 48;
    for (long r = long(page) * kRowsPerPage; r < std::min<long>(n, long(page + 1) * kRowsPerPage); ++r, y += 24)
      row(y, [&](int c) { return rs.StoredValueText(r, fieldIndex[c]); });
    p.drawText(QRectF(0, y, x[kCols], 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("第%1页  共%2页").arg(page + 1).arg(pages));
    p.restore();
  }
}

void BareXlsx(const XlsxLib& xl, Recordset& rs, const QString& out) {
  lxw_workbook* wb = xl.workbook_new(out.toUtf8().constData());
  lxw_worksheet* ws = xl.workbook_add_worksheet(wb, nullptr);
  lxw_format* cell = xl.workbook_add_format(wb);
  xl.format_set_font_name(cell, "Noto Sans CJK SC");
  xl.format_set_top(cell, LXW_BORDER_THIN);
  xl.format_set_bottom(cell, LXW_BORDER_THIN);
  xl.format_set_left(cell, LXW_BORDER_THIN);
  xl.format_set_right(cell, LXW_BORDER_THIN);
  lxw_format* head = xl.workbook_add_format(wb);
  xl.format_set_bold(head);
  for (int c = 0; c < kCols; ++c) xl.worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), (kWidths[c] - 5) / 7.0, nullptr);
  xl.worksheet_merge_range(ws, 0, 0, 0, kCols - 1, "员工花名册", head);
  for (int c = 0; c < kCols; ++c) xl.worksheet_write_string(ws, 1, lxw_col_t(c), kCaptions[c], cell);
  int fieldIndex[kCols];
  for (int c = 0; c < kCols; ++c)
    for (int f = 0; f < rs.FieldCount(); ++f)
      if (rs.Fields(f)->Name().compare(QLatin1String(kFields[c]), Qt::CaseInsensitive) == 0) fieldIndex[c] = f;
  const long n = rs.RecordCount();
  for (long r = 0; r < n; ++r)
    for (int c = 0; c < kCols; ++c)
      xl.worksheet_write_string(ws, lxw_row_t(r + 2), lxw_col_t(c), rs.StoredValueText(r, fieldIndex[c]).toUtf8().constData(), cell);
  xl.worksheet_merge_range(ws, lxw_row_t(n + 2), 0, lxw_row_t(n + 2), kCols - 1, "第1页  共1页", nullptr);
  xl.workbook_close(wb);
}

// Peak resident growth while `run` runs, in MB.
double PeakGrowthMb(const std::function<void()>& run) {
  const long before = staffbench::ResidentKb();
  std::atomic<bool> running{true};
  std::atomic<long> peak{before};
  std::thread sampler([&] {
    while (running) {
      peak = std::max<long>(peak, staffbench::ResidentKb());
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  run();
  running = false;
  sampler.join();
  return (std::max<long>(peak, staffbench::ResidentKb()) - before) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int repeats = std::max(1, qEnvironmentVariableIntValue("QX_SHEET_REPEATS") ? qEnvironmentVariableIntValue("QX_SHEET_REPEATS") : 3);
  QTemporaryDir dir;
  const QString dataFile = dir.filePath(QStringLiteral("staff.sys"));
  QFile(dataFile).open(QIODevice::WriteOnly);
  DataLink db;
  db.DBSource = dataFile;
  const QString tab = dir.filePath(QStringLiteral("staff.tab"));
  QFile t(tab);
  if (!db.Open() || !MakeStaff(db, benchdata::Sized(10000, 5000)) || !t.open(QIODevice::WriteOnly)) {
    std::fprintf(stderr, "cannot prepare: %s\n", qPrintable(db.LastError()));
    return 1;
  }
  t.write(TemplateJson());
  t.close();
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From Staff Order By ID"));
  if (!rs) return 1;

  std::printf("Staff list of %ld records, %d columns, %d a page\n", rs->RecordCount(), kCols, kRowsPerPage);
  bool ok = true;
  const double oursPdf = staffbench::MedianMs(repeats, [&] { ok = Ours(tab, rs, dir.filePath("ours.pdf"), true) && ok; });
  const double barePdf = staffbench::MedianMs(repeats, [&] { BarePdf(*rs, dir.filePath("bare.pdf")); });
  benchdata::PrintComparison(QStringLiteral("pdf"), "ours", oursPdf, "bare", barePdf, 2.0);
  std::printf("    files: ours %.1f MB, bare %.1f MB\n", QFileInfo(dir.filePath("ours.pdf")).size() / 1048576.0,
              QFileInfo(dir.filePath("bare.pdf")).size() / 1048576.0);

  const XlsxLib* xl = XlsxLib::Get();
  if (!xl) {
    std::fprintf(stderr, "%s\n", qPrintable(XlsxLib::Error()));
    return 1;
  }
  const double oursXlsx = staffbench::MedianMs(repeats, [&] { ok = Ours(tab, rs, dir.filePath("ours.xlsx"), false) && ok; });
  const double bareXlsx = staffbench::MedianMs(repeats, [&] { BareXlsx(*xl, *rs, dir.filePath("bare.xlsx")); });
  benchdata::PrintComparison(QStringLiteral("xlsx"), "ours", oursXlsx, "bare", bareXlsx, 1.5);

  // Memory: 100,000 records filled and printed to PDF, then exported to .xlsx.
  const int memRecords = benchdata::Sized(100000, 30000);
  const double memLimitMb = 200.0 * memRecords / 100000;
  rs.reset();
  if (!MakeStaff(db, memRecords)) return 1;
  RecordsetPtr big = db.OpenRs(QStringLiteral("Select * From Staff Order By ID"));
  if (!big) return 1;
  const double pdfMb = PeakGrowthMb([&] { ok = Ours(tab, big, dir.filePath("big.pdf"), true) && ok; });
  const double xlsxMb = PeakGrowthMb([&] { ok = Ours(tab, big, dir.filePath("big.xlsx"), false) && ok; });
  const QString memLabel = QStringLiteral("memory, %1,000 records: ").arg(memRecords / 1000);
  benchdata::PrintLimit(memLabel + QStringLiteral("pdf peak growth"), pdfMb, memLimitMb, "MB");
  benchdata::PrintLimit(memLabel + QStringLiteral("xlsx peak growth"), xlsxMb, memLimitMb, "MB");
  if (!ok) benchdata::FailResult("ours", QStringLiteral("a fill or an export failed"));
  return benchdata::ExitCode();
}
