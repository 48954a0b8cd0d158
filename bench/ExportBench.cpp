// The staff list of 1,000,000 generated records exported as the record window exports it (its
// paged list recordset, every record, through mdlIO::WriteGridFile), side by side with bare
// loops over the same query writing the same cells:
//   xlsx  libxlsxwriter in constant-memory mode, values as sqlite3 gives them    goal <= 1.3 x
//   csv   the same CSV text (UTF-8 with BOM, quoted, formula-guarded) by stdio    goal <= 1.5 x
//   memory  resident growth (peak) of each of our exports                         goal <= 200 MB
// Each side runs QX_EXPORT_REPEATS times (default 3), alternating; the medians are compared.
// The data file is the one PagedListBench generates (bench-data/, QX_BENCH_ROWS rows).
#include <sqlite3.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

#include "StaffBench.h"
#include "common/AppInfo.h"
#include "exchange/mdlIO.h"
#include "grid/mdlGridEx.h"
#include "platform/db/DataLink.h"
#include "platform/files/WorkbookWriter.h"
#include "platform/files/XlsxLib.h"
#include "platform/ui/FlexGrid.h"

namespace {

const char* const kExportColumns =
    "ID, GroupID, OrderNo, Code, Name, DepartMent, NewDepartMent, Sex, Birthday, RZDate, Age, "
    "WorkYears, Tel, MobileTel, IDCard, ZZState, Nation, Education, Email, Remark";
constexpr int kExportCols = 20;
// Columns 0-2, 10, 11 are numbers; 8, 9 dates; the rest text.
bool IsNumberCol(int c) { return c <= 2 || c == 10 || c == 11; }
bool IsDateCol(int c) { return c == 8 || c == 9; }

QByteArray ExportSql() {
  return QStringLiteral("SELECT %1 FROM RS_Employee ORDER BY ID").arg(QLatin1String(kExportColumns)).toUtf8();
}

// The run's peak resident memory above where it started, sampled every 20 ms beside it.
double TimedMs(const std::function<void()>& run, long* peakGrowthKb = nullptr) {
  const long before = staffbench::ResidentKb();
  std::atomic<bool> running{true};
  std::atomic<long> peak{before};
  std::thread sampler([&] {
    while (running) {
      const long now = staffbench::ResidentKb();
      if (now > peak) peak = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  QElapsedTimer t;
  t.start();
  run();
  const double ms = t.nsecsElapsed() / 1e6;
  running = false;
  sampler.join();
  if (peakGrowthKb) *peakGrowthKb = peak - before;
  return ms;
}

// A date text of the data file ("yyyy-MM-dd HH:mm:ss") as libxlsxwriter's date.
bool ParseDate(const unsigned char* text, lxw_datetime* dt) {
  if (!text) return false;
  int y, m, d, hh = 0, mm = 0, ss = 0;
  if (std::sscanf(reinterpret_cast<const char*>(text), "%d-%d-%d %d:%d:%d", &y, &m, &d, &hh, &mm, &ss) < 3)
    return false;
  *dt = {y, m, d, hh, mm, double(ss)};
  return true;
}

void BareXlsx(sqlite3* db, const QString& path) {
  const XlsxLib* X = XlsxLib::Get();
  const QByteArray name = QFile::encodeName(path);
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* wb = X->workbook_new_opt(name.constData(), &options);
  lxw_format* date = X->workbook_add_format(wb);
  X->format_set_num_format(date, "yyyy-mm-dd");
  lxw_format* dateTime = X->workbook_add_format(wb);
  X->format_set_num_format(dateTime, "yyyy-mm-dd hh:mm:ss");
  lxw_worksheet* ws = X->workbook_add_worksheet(wb, "Sheet1");
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, ExportSql().constData(), -1, &st, nullptr);
  for (int c = 0; c < kExportCols; ++c) X->worksheet_write_string(ws, 0, lxw_col_t(c), sqlite3_column_name(st, c), nullptr);
  lxw_row_t row = 1;
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int c = 0; c < kExportCols; ++c) {
      if (sqlite3_column_type(st, c) == SQLITE_NULL) continue;
      const lxw_col_t col = lxw_col_t(c);
      if (IsNumberCol(c)) {
        X->worksheet_write_number(ws, row, col, sqlite3_column_double(st, c), nullptr);
      } else if (IsDateCol(c)) {
        lxw_datetime dt;
        if (ParseDate(sqlite3_column_text(st, c), &dt))
          X->worksheet_write_datetime(ws, row, col, &dt, dt.hour || dt.min || dt.sec ? dateTime : date);
      } else {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        if (text && *text) X->worksheet_write_string(ws, row, col, text, nullptr);
      }
    }
    ++row;
  }
  sqlite3_finalize(st);
  X->workbook_close(wb);
}

void CsvText(FILE* out, const char* text) {
  const bool guard = *text == '=' || *text == '+' || *text == '-' || *text == '@';
  const bool quote = std::strpbrk(text, ",\"\r\n") != nullptr;
  if (quote) std::fputc('"', out);
  if (guard) std::fputc('\'', out);
  for (const char* p = text; *p; ++p) {
    if (*p == '"') std::fputc('"', out);
    std::fputc(*p, out);
  }
  if (quote) std::fputc('"', out);
}

void BareCsv(sqlite3* db, const QString& path) {
  FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
  std::fputs("\xEF\xBB\xBF", out);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, ExportSql().constData(), -1, &st, nullptr);
  for (int c = 0; c < kExportCols; ++c) {
    if (c) std::fputc(',', out);
    CsvText(out, sqlite3_column_name(st, c));
  }
  std::fputs("\r\n", out);
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int c = 0; c < kExportCols; ++c) {
      if (c) std::fputc(',', out);
      if (sqlite3_column_type(st, c) == SQLITE_NULL) continue;
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
      if (IsNumberCol(c)) {
        std::fputs(text, out);
      } else if (IsDateCol(c)) {
        // A date at midnight is written without its time.
        const size_t n = std::strlen(text);
        if (n == 19 && std::strcmp(text + 10, " 00:00:00") == 0) std::fwrite(text, 1, 10, out);
        else std::fputs(text, out);
      } else {
        CsvText(out, text);
      }
    }
    std::fputs("\r\n", out);
  }
  sqlite3_finalize(st);
  std::fclose(out);
}

}  // namespace

int main(int argc, char** argv) {
  AppInfo::PinLocalTimeZone();  // as the program does
  QApplication app(argc, argv);
  // Both sides write every record: a smaller file in the quick setting (their ratios are the
  // full setting's within the noise).
  const long rows = staffbench::StaffRows(50000);
  const QString file = staffbench::CachedStaffFile(rows);
  if (!staffbench::EnsureStaffFile(file, rows)) return 1;
  const QString outDir = QDir::temp().filePath(QStringLiteral("qx-export-bench"));
  QDir().mkpath(outDir);

  DataLink link;
  link.DBType = 0;
  link.DBSource = file;
  if (!link.Open()) {
    std::fprintf(stderr, "%s\n", qPrintable(link.LastError()));
    return 1;
  }
  // The record window's list: paged 600 a page, the first page in the grid.
  RecordsetPtr rs = link.OpenRsPaged(QString::fromUtf8(ExportSql()), 600);
  FlexGrid grid;
  grid.SetRedraw(false);
  grid.SetCols(kExportCols + 1);
  grid.SetFixedCols(1);
  grid.SetFixedRows(1);
  grid.SetRows(1);
  const QStringList keys = QString::fromLatin1(kExportColumns).split(QStringLiteral(", "));
  for (int c = 0; c < kExportCols; ++c) {
    grid.SetColKey(c + 1, keys[c]);
    grid.SetTextMatrix(0, c + 1, keys[c]);
    grid.SetColDataType(c + 1, IsNumberCol(c) ? flexDTLong : IsDateCol(c) ? flexDTDate : flexDTString);
  }
  mdlGridEx::LoadGridByRsSum(&grid, rs.get(), false, false, true, 0, 1, 600);

  sqlite3* bare = nullptr;
  sqlite3_open_v2(QFile::encodeName(file).constData(), &bare, SQLITE_OPEN_READONLY, nullptr);

  std::printf("Export of %ld staff records, %d columns\n", rows, kExportCols);
  // QX_EXPORT_PROFILE: also the time of reading the list alone, the floor of our export.
  if (qEnvironmentVariableIsSet("QX_EXPORT_PROFILE")) {
    long sink = 0;
    const double readMs = TimedMs([&] {
      rs->SetPageSize(10000);
      rs->MoveFirst();
      while (!rs->Eof()) {
        for (int c = 0; c < kExportCols; ++c) sink += rs->Value(c).isNull();
        rs->MoveNext();
      }
      rs->SetPageSize(600);
    });
    std::printf("read only: %.0f ms (%ld)\n", readMs, sink);
  }
  const struct {
    const char* name;
    qxfiles::SheetFileKind kind;
    double goal;
    std::function<void(const QString&)> bareRun;
  } cases[] = {
      {"xlsx", qxfiles::SheetFileKind::Xlsx, 1.3, [&](const QString& p) { BareXlsx(bare, p); }},
      {"csv", qxfiles::SheetFileKind::Csv, 1.5, [&](const QString& p) { BareCsv(bare, p); }},
  };
  for (const auto& c : cases) {
    // QX_EXPORT_ONLY=csv or xlsx: one kind only (for profiling).
    if (!qEnvironmentVariableIsEmpty("QX_EXPORT_ONLY") && qEnvironmentVariable("QX_EXPORT_ONLY") != QLatin1String(c.name))
      continue;
    const QString ours = QDir(outDir).filePath(QStringLiteral("ours.") + QLatin1String(c.name));
    const QString theirs = QDir(outDir).filePath(QStringLiteral("bare.") + QLatin1String(c.name));
    // Runs alternate, bare and ours, and each side's median counts: the machine's other work
    // then weighs on both alike.
    const int repeats = qMax(1, qEnvironmentVariableIntValue("QX_EXPORT_REPEATS") ? qEnvironmentVariableIntValue("QX_EXPORT_REPEATS") : 3);
    std::vector<double> bareRuns, ourRuns;
    long growth = 0;
    QString error;
    for (int i = 0; i < repeats; ++i) {
      bareRuns.push_back(TimedMs([&] { c.bareRun(theirs); }));
      long g = 0;
      ourRuns.push_back(TimedMs(
          [&] {
            if (!mdlIO::WriteGridFile(&grid, rs.get(), ours, c.kind, QStringLiteral("Sheet1"), &error))
              benchdata::FailResult("export", error);
          },
          &g));
      growth = qMax(growth, g);
    }
    std::sort(bareRuns.begin(), bareRuns.end());
    std::sort(ourRuns.begin(), ourRuns.end());
    const double bareMs = bareRuns[bareRuns.size() / 2];
    const double oursMs = ourRuns[ourRuns.size() / 2];
    benchdata::PrintComparison(QLatin1String(c.name), "ours", oursMs, "bare", bareMs, c.goal);
    benchdata::PrintLimit(QLatin1String(c.name) + QStringLiteral(": peak growth"), growth / 1024.0, 200, "MB");
    std::printf("      files: ours %.1f MB, bare %.1f MB\n", QFileInfo(ours).size() / 1048576.0,
                QFileInfo(theirs).size() / 1048576.0);
    QFile::remove(ours);
    QFile::remove(theirs);
  }
  sqlite3_close(bare);
  return benchdata::ExitCode();
}
