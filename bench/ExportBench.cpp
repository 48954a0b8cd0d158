// The staff list of 1,000,000 generated records exported as the record window exports it (its
// paged list recordset, every record, through mdlIO::WriteGridFile), side by side with bare
// loops over the same query writing the same cells:
//   xlsx  libxlsxwriter in constant-memory mode, values as sqlite3 gives them    goal <= 1.3 x
//   csv   the same CSV text (UTF-8 with BOM, quoted, formula-guarded, a text a spreadsheet
//         would read as a number written as ="..."), by stdio, synced to the disk before it is
//         closed as the program's file is                                        goal <= 1.5 x
//   memory  resident growth (peak) of each of our exports                         goal <= 200 MB
// How it is measured: each kind runs in alternating pairs of our export and the bare loop, the
// pair's order turning and the first pair warming both sides alike (the data file's pages, the
// statements, the output folder); both output files are removed, untimed, before each pair, so
// that every run writes a new file. The figure is the median of the pairs' ratios (ours over
// bare, moments apart: the machine's load of the moment falls on both alike), not the ratio of
// two medians taken apart (benchdata::MeasurePairs), pairs being added until that median
// settles. The csv files of the two sides must be the same bytes, or the run is a wrong result.
// The data file is the one PagedListBench generates (bench-data/, QX_BENCH_ROWS rows).
#include <sqlite3.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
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
  options.use_zip64 = LXW_TRUE;  // as the program writes it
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

// The length of a currency sign at p (UTF-8: $, ¥, ￥, €, £), 0 when there is none.
size_t CurrencyAt(const char* p, const char* end) {
  const size_t n = size_t(end - p);
  if (n >= 1 && *p == '$') return 1;
  if (n >= 2 && std::memcmp(p, "\xC2\xA5", 2) == 0) return 2;
  if (n >= 2 && std::memcmp(p, "\xC2\xA3", 2) == 0) return 2;
  if (n >= 3 && std::memcmp(p, "\xEF\xBF\xA5", 3) == 0) return 3;
  if (n >= 3 && std::memcmp(p, "\xE2\x82\xAC", 3) == 0) return 3;
  return 0;
}

size_t CurrencyBefore(const char* begin, const char* end) {
  for (size_t k : {size_t(1), size_t(2), size_t(3)})
    if (size_t(end - begin) >= k && CurrencyAt(end - k, end) == k) return k;
  return 0;
}

bool Digit(char c) { return c >= '0' && c <= '9'; }

// A number as spreadsheets read one: sign, currency, digits with thousands commas, a point, an
// exponent, percent or currency after, or in parentheses.
bool NumberLike(const char* p, const char* end) {
  if (end - p >= 2 && *p == '(' && end[-1] == ')') ++p, --end;
  if (p < end && (*p == '+' || *p == '-')) ++p;
  p += CurrencyAt(p, end);
  if (p < end && (*p == '+' || *p == '-')) ++p;
  if (p < end && end[-1] == '%') --end;
  else end -= CurrencyBefore(p, end);
  int digits = 0;
  for (; p < end && (Digit(*p) || (*p == ',' && digits > 0)); ++p) digits += Digit(*p);
  if (p < end && *p == '.')
    for (++p; p < end && Digit(*p); ++p) ++digits;
  if (digits == 0) return false;
  if (p < end && (*p == 'e' || *p == 'E')) {
    if (++p < end && (*p == '+' || *p == '-')) ++p;
    const char* from = p;
    while (p < end && Digit(*p)) ++p;
    if (p == from) return false;
  }
  return p == end;
}

// A date, a time or a fraction: runs of at most four digits joined by - / . : or a space, an AM
// or PM after it.
bool DateLike(const char* p, const char* end) {
  if (end - p >= 2 && (strncasecmp(end - 2, "am", 2) == 0 || strncasecmp(end - 2, "pm", 2) == 0)) {
    end -= 2;
    while (end > p && std::isspace(static_cast<unsigned char>(end[-1]))) --end;
  }
  if (p == end || !Digit(*p) || !Digit(end[-1])) return false;
  int runs = 0, run = 0;
  bool joined = false;
  for (; p < end; ++p) {
    if (Digit(*p)) {
      if (run++ == 0) ++runs;
      if (run > 4) return false;
    } else if (*p == '-' || *p == '/' || *p == '.' || *p == ':' || *p == ' ') {
      if (run == 0) return false;
      joined = joined || *p != ' ';
      run = 0;
    } else {
      return false;
    }
  }
  return joined && runs >= 2;
}

// A text a spreadsheet would turn into a number, a date or a time (a whole number it shows as
// written excepted): written as ="...".
bool NumberText(const char* text, size_t n) {
  if (n == 0 || n > 64) return false;
  const char* end = text + n;
  if (static_cast<unsigned char>(*text) >= 'A' && CurrencyAt(text, end) == 0) return false;
  bool whole = n <= 15 && (*text != '0' || n == 1);
  for (const char* p = text; whole && p < end; ++p) whole = Digit(*p);
  if (whole) return false;
  const char* p = text;
  while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
  while (end > p && std::isspace(static_cast<unsigned char>(end[-1]))) --end;
  return NumberLike(p, end) || DateLike(p, end);
}

void CsvText(FILE* out, const char* text) {
  const size_t n = std::strlen(text);
  if (n == 0) return;
  const bool number = NumberText(text, n);
  const bool guard = !number && (*text == '=' || *text == '+' || *text == '-' || *text == '@' || *text == '\'');
  const bool quote = number || std::strpbrk(text, ",\"\r\n") != nullptr;
  if (quote) std::fputc('"', out);
  if (number) std::fputs("=\"\"", out);
  if (guard) std::fputc('\'', out);
  for (const char* p = text; *p; ++p) {
    if (*p == '"') std::fputc('"', out);
    std::fputc(*p, out);
  }
  if (number) std::fputs("\"\"", out);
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
  // The program's file reaches the disk before it takes its name: so does this one.
  std::fflush(out);
  ::fdatasync(::fileno(out));
  std::fclose(out);
}

// Where two files first differ ("" when they hold the same bytes).
QString FirstDifference(const QString& a, const QString& b) {
  QFile fa(a), fb(b);
  if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return QStringLiteral("cannot read the files");
  const QByteArray x = fa.readAll(), y = fb.readAll();
  if (x == y) return QString();
  qsizetype at = 0;
  while (at < x.size() && at < y.size() && x[at] == y[at]) ++at;
  const qsizetype from = std::max<qsizetype>(0, x.lastIndexOf('\n', at) + 1);
  return QStringLiteral("%1 and %2 bytes, first difference at byte %3:\n  ours: %4\n  bare: %5")
      .arg(x.size())
      .arg(y.size())
      .arg(at)
      .arg(QString::fromUtf8(x.mid(from, x.indexOf('\n', at) - from + 1)).trimmed())
      .arg(QString::fromUtf8(y.mid(from, y.indexOf('\n', at) - from + 1)).trimmed());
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
    benchdata::PairPlan plan;
    bool sameBytes;  // the two sides' files must be equal (an .xlsx holds the time it was made)
    std::function<void(const QString&)> bareRun;
  } cases[] = {
      // Some 2 x 1.7 s a pair, the temporary files of both writers on the disk.
      {"xlsx", qxfiles::SheetFileKind::Xlsx, 1.3, benchdata::SettlingPairs(11, 31, benchdata::Sized(90000, 45000)), false,
       [&](const QString& p) { BareXlsx(bare, p); }},
      // Some 2 x 0.3 s a pair, the sync to the disk of each its noisiest part.
      {"csv", qxfiles::SheetFileKind::Csv, 1.5, benchdata::SettlingPairs(15, 61, benchdata::Sized(30000, 20000)), true,
       [&](const QString& p) { BareCsv(bare, p); }},
  };
  for (const auto& c : cases) {
    // QX_EXPORT_ONLY=csv or xlsx: one kind only (for profiling).
    if (!qEnvironmentVariableIsEmpty("QX_EXPORT_ONLY") && qEnvironmentVariable("QX_EXPORT_ONLY") != QLatin1String(c.name))
      continue;
    const QString ours = QDir(outDir).filePath(QStringLiteral("ours.") + QLatin1String(c.name));
    const QString theirs = QDir(outDir).filePath(QStringLiteral("bare.") + QLatin1String(c.name));
    // QX_EXPORT_PAIRS=n: n pairs after the warming one, whatever their spread (for profiling).
    benchdata::PairPlan plan = c.plan;
    if (const int n = qEnvironmentVariableIntValue("QX_EXPORT_PAIRS"); n > 0) plan.minPairs = plan.maxPairs = n;
    long growth = 0;
    QString error;
    const benchdata::PairedFigure figure = benchdata::MeasurePairs(
        plan,
        [&](int) {
          QFile::remove(ours);
          QFile::remove(theirs);
        },
        [&](int) {
          long g = 0;
          const double ms = TimedMs(
              [&] {
                if (!mdlIO::WriteGridFile(&grid, rs.get(), ours, c.kind, QStringLiteral("Sheet1"), &error))
                  benchdata::FailResult("export", error);
              },
              &g);
          growth = qMax(growth, g);
          return ms;
        },
        [&](int) { return TimedMs([&] { c.bareRun(theirs); }); });
    benchdata::PrintPaired(QLatin1String(c.name), "ours", "bare", figure, c.goal);
    benchdata::PrintLimit(QLatin1String(c.name) + QStringLiteral(": peak growth"), growth / 1024.0, 200, "MB");
    std::printf("      files: ours %.1f MB, bare %.1f MB\n", QFileInfo(ours).size() / 1048576.0,
                QFileInfo(theirs).size() / 1048576.0);
    if (c.sameBytes) {
      const QString difference = FirstDifference(ours, theirs);
      if (!difference.isEmpty()) benchdata::FailResult(c.name, QStringLiteral("the files differ: ") + difference);
    }
    QFile::remove(ours);
    QFile::remove(theirs);
  }
  sqlite3_close(bare);
  return benchdata::ExitCode();
}
