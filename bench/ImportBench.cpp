// A staff workbook of 100,000 rows and 20 columns (Chinese names and addresses) imported into
// a copy of the shipped data file through the import window (file read into the preview,
// columns matched by caption, the import command), side by side with a bare loop that reads
// the same file with our reader and inserts with one prepared statement in one transaction,
// and with LibreOffice opening the same file (converting it to CSV; skipped when soffice is
// missing). The sides run in turns, each run cold: the workbook and the fresh data file are
// dropped from the page cache before it, so that every run reads them from the disk alike.
// How it is measured: QX_IMPORT_REPEATS rounds (default 5, after a warming round), the import
// and the bare loop moments apart in each, their order alternating; the figure is the median of
// the rounds' ratios, not the ratio of the two sides' medians (the machine's pace moves between
// rounds by a third at times, and two medians taken apart may then come from rounds of another
// pace). Each side must leave the 100,000 records in its data file, or the run fails (a non-zero
// exit).
// Goals: the import at most 1.3 x the bare loop, at least twice as fast as LibreOffice opening
// the file, and resident memory growing by no more than 200 MB.
// The quick setting imports 30,000 rows (both sides' work grows with the rows alike; the memory
// limit shrinks with them), still 5 runs (short runs move more with the machine's load), and
// times LibreOffice once (its figure has a wide margin).
// The workbook is kept in the build folder between runs (made again by a rebuilt benchmark).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "BenchSupport.h"
#include "common/AppInfo.h"
#include "exchange/dlgImpData.h"
#include "exchange/mdlImpSource.h"
#include "platform/ui/FlexGrid.h"
#include "platform/db/DataLink.h"
#include "platform/files/WorkbookReader.h"
#include "platform/files/WorkbookWriter.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"

namespace {

const int kImpRows = benchdata::Sized(100000, 30000);

// The captions of the staff list (grid type 7001) and the columns they stand for.
const char* const kImpCaptions[] = {"编号", "姓名", "性别", "出生日期", "部门", "职务", "入职日期", "电话", "手机", "身份证号",
                                    "学历", "在职状态", "民族", "籍贯", "政治面貌", "婚姻状况", "毕业院校", "专业", "电子邮件", "住址"};
const char* const kImpFields[] = {"Code", "Name", "Sex", "Birthday", "DepartMent", "HeadShip", "RZDate", "Tel", "MobileTel",
                                  "IDCard", "Education", "ZZState", "Nation", "NativePlace", "Politics", "Marriage", "School",
                                  "Speciality", "Email", "Address"};

QTemporaryDir& ImpBenchDir() {
  static QTemporaryDir dir;
  return dir;
}
// The kept workbook of the run's rows (the name LibreOffice's CSV takes is "员工.csv").
QString ImpBenchBook() {
  static const QString path = [] {
    const QString dir = QStringLiteral(QX_BENCH_CACHE_DIR "/import-%1").arg(kImpRows);
    QDir().mkpath(dir);
    return QDir(dir).filePath(QStringLiteral("员工.xlsx"));
  }();
  return path;
}

// True when the kept workbook was written by this build of the benchmark.
bool ImpBenchBookIsCurrent() {
  const QFileInfo kept(ImpBenchBook());
  return kept.exists() && kept.lastModified() >= QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
}

void ImpBenchWriteBook() {
  if (ImpBenchBookIsCurrent()) return;
  const QString part = ImpBenchBook() + QStringLiteral(".part");
  static const char* surnames = "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗";
  static const char* given = "伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超兰霞平刚桂英";
  const QString sur = QString::fromUtf8(surnames), giv = QString::fromUtf8(given);
  const QStringList cities = {QStringLiteral("北京市海淀区"), QStringLiteral("上海市浦东新区"), QStringLiteral("广州市天河区"),
                              QStringLiteral("成都市武侯区"), QStringLiteral("杭州市西湖区")};
  auto w = qxfiles::NewSheetWriter(qxfiles::SheetFileKind::Xlsx, QStringLiteral("员工"));
  w->Open(part);
  QVariantList header;
  for (const char* c : kImpCaptions) header << QString::fromUtf8(c);
  w->WriteRow(header);
  for (int i = 1; i <= kImpRows; ++i) {
    const QString name = QString(sur[i % sur.size()]) + giv[(i / 7) % giv.size()] + giv[(i / 131) % giv.size()];
    w->WriteRow({QStringLiteral("YG%1").arg(i, 6, 10, QLatin1Char('0')), name, i % 2 ? QStringLiteral("男") : QStringLiteral("女"),
                 QDate(1970, 1, 1).addDays(i % 12000), QStringLiteral("部门%1").arg(i % 40), QStringLiteral("职员"),
                 QDate(2000, 1, 1).addDays(i % 8000), QStringLiteral("010-%1").arg(60000000 + i),
                 QStringLiteral("139%1").arg(10000000 + i), QStringLiteral("1101011990%1").arg(i, 8, 10, QLatin1Char('0')),
                 QStringLiteral("本科"), QStringLiteral("在职"), QStringLiteral("汉族"), cities[i % 5].left(3),
                 QStringLiteral("群众"), QStringLiteral("已婚"), QStringLiteral("第%1大学").arg(i % 300),
                 QStringLiteral("计算机"), QStringLiteral("yg%1@example.com").arg(i),
                 cities[i % 5] + QStringLiteral("幸福路%1号%2室").arg(i % 999).arg(i % 30)});
  }
  if (!w->Commit()) {
    std::fprintf(stderr, "cannot write the workbook: %s\n", qPrintable(w->LastError()));
    return;
  }
  QFile::remove(ImpBenchBook());
  QFile::rename(part, ImpBenchBook());
}

// A fresh copy of the shipped data file with its staff table emptied.
QString ImpBenchDataFile(int n) {
  const QString path = QDir(ImpBenchDir().path()).filePath(QStringLiteral("data%1.sys").arg(n));
  QFile::remove(path);
  QFile::copy(QStringLiteral(QX_BENCH_DATA_DIR "/qxrecordsData.sys"), path);
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  return path;
}

long ImpBenchPeakKb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return 0;
}

long ImpBenchRssKb() {
  QFile f(QStringLiteral("/proc/self/statm"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  return f.readAll().split(' ').value(1).toLong() * 4;
}

void ImpBenchResetPeak() {
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

constexpr double kImportGoal = 1.3;
constexpr double kOfficeFactorGoal = 2.0;
// The limit of the full setting's 100,000 rows, in proportion to the rows of the run.
const double kGrowthGoalMb = 200.0 * kImpRows / 100000;

long gImpGrowthKb = 0;

// The staff records a side left in its data file; -1 when it cannot be read.
long ImpBenchCount(const QString& path) {
  sqlite3* db = nullptr;
  long n = -1;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "Select Count(*) From RS_Employee", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return n;
}

// A fresh data file and the workbook, both out of the page cache; the data file's path.
QString ImpBenchColdStart(int n) {
  const QString path = ImpBenchDataFile(n);
  benchdata::DropFromPageCache(path);
  benchdata::DropFromPageCache(ImpBenchBook());
  return path;
}

void ImpBenchCheck(const char* side, const QString& path, long before) {
  const long after = ImpBenchCount(path);
  if (after - before != kImpRows)
    benchdata::FailResult(side, QStringLiteral("%1 records written, %2 expected").arg(after - before).arg(kImpRows));
}

// One import through the window into a fresh data file (the set-up before the timing).
struct ImportRun {
  QString path;
  long before = 0;
  std::unique_ptr<dlgImpData> dlg;
  void Prepare(int n) {
    path = ImpBenchColdStart(n);
    before = ImpBenchCount(path);
    auto link = std::make_shared<DataLink>();
    link->DBSource = path;
    if (!link->Open()) benchdata::FailResult("import window", QStringLiteral("cannot open the data file"));
    gSys.DB = link;
    dlg = std::make_unique<dlgImpData>();
  }
  void Run() {
    ImpBenchResetPeak();
    const long rss = ImpBenchRssKb();
    dlg->Init(nullptr, 1, 7001, QStringLiteral("RS_EmpGroup"), QStringLiteral("RS_Employee"), nullptr, QString(), 0);
    dlg->txtFile->setText(ImpBenchBook());
    dlg->OpenSource(0);
    dlg->CheckImportReady();
    gImpGrowthKb = qMax(gImpGrowthKb, ImpBenchPeakKb() - rss);
  }
  void Finish() {
    dlg.reset();
    gSys.DB.reset();
    ImpBenchCheck("import window", path, before);
  }
};

// The bare loop: our reader, one prepared statement, one transaction.
void BareImport(const QString& path) {
  sqlite3* db = nullptr;
  sqlite3_open(QFile::encodeName(path).constData(), &db);
  QString sql = QStringLiteral("INSERT INTO RS_Employee (ID, GroupID");
  for (const char* f : kImpFields) sql += QLatin1Char(',') + QLatin1String(f);
  sql += QStringLiteral(") VALUES (?,?");
  for (int i = 0; i < 20; ++i) sql += QStringLiteral(",?");
  sql += QLatin1Char(')');
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
  // New IDs after the records the file holds already, as the import takes them.
  sqlite3_stmt* top = nullptr;
  sqlite3_prepare_v2(db, "Select Coalesce(Max(ID), 0) From RS_Employee", -1, &top, nullptr);
  int id = sqlite3_step(top) == SQLITE_ROW ? sqlite3_column_int(top, 0) : 0;
  sqlite3_finalize(top);
  QString error;
  qxfiles::ReadSheetRows(ImpBenchBook(), 0, nullptr,
                         [&](int row, QStringList&& cells) {
                           if (row == 0) return true;
                           sqlite3_bind_int(st, 1, ++id);
                           sqlite3_bind_int(st, 2, 1);
                           for (int c = 0; c < 20; ++c) {
                             const QByteArray v = cells.value(c).toUtf8();
                             sqlite3_bind_text(st, c + 3, v.constData(), int(v.size()), SQLITE_TRANSIENT);
                           }
                           if (sqlite3_step(st) != SQLITE_DONE)
                             benchdata::FailResult("bare loop", QString::fromUtf8(sqlite3_errmsg(db)));
                           sqlite3_reset(st);
                           return true;
                         },
                         &error);
  sqlite3_finalize(st);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// The preview of a CSV file of one title row and one data row of 1,000,000 columns (a 7 MB
// line): the reader, the grid and the colouring of the match row. Goal: within 20 s (it took
// over 300 s while each coloured cell searched the row's settings from the start). The quick
// setting's line has 250,000 columns.
void BM_WideCsvPreview(benchmark::State& state) {
  const QString path = QDir(ImpBenchDir().path()).filePath(QStringLiteral("wide.csv"));
  if (!QFileInfo::exists(path)) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QByteArray titles, values;
    for (int c = 0, n = benchdata::Sized(1000000, 250000); c < n; ++c) {
      if (c) titles += ',', values += ',';
      titles += 'T' + QByteArray::number(c);
      values += QByteArray::number(c % 10);
    }
    f.write(titles + "\r\n" + values + "\r\n");
  }
  for (auto _ : state) {
    auto grid = std::make_unique<FlexGrid>();
    QString error;
    if (!mdlImp::FillPreview(grid.get(), path, mdlImp::kSourceCsv, 0, &error)) state.SkipWithError(qPrintable(error));
    benchmark::DoNotOptimize(grid->Cols());
  }
}

// LibreOffice opening the workbook (and writing it as CSV); false when soffice is missing.
bool OfficeOpen() {
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (soffice.isEmpty()) return false;
  const QString out = QDir(ImpBenchDir().path()).filePath(QStringLiteral("office"));
  QDir().mkpath(out);
  // The profile is kept beside the workbook: a fresh one costs LibreOffice seconds of set-up that
  // are no part of opening a file.
  const QString profile = QStringLiteral("-env:UserInstallation=file://") + QFileInfo(ImpBenchBook()).absolutePath() +
                          QStringLiteral("/lo-profile");
  QProcess p;
  p.start(soffice, {profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("csv"),
                    QStringLiteral("--outdir"), out, ImpBenchBook()});
  p.waitForFinished(600000);
  if (!QFileInfo::exists(QDir(out).filePath(QStringLiteral("员工.csv"))))
    benchdata::FailResult("LibreOffice", QStringLiteral("no CSV written"));
  return true;
}

// The medians of the three sides, run in turns; each run cold (see the top of the file).
void MeasureImport() {
  const int repeats = qEnvironmentVariableIsEmpty("QX_IMPORT_REPEATS") ? 5 : qEnvironmentVariableIntValue("QX_IMPORT_REPEATS");
  const bool office = !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty();
  std::vector<double> ours, bare, conv, ratios;
  int n = 0;
  auto timed = [](const std::function<void()>& run) {
    QElapsedTimer t;
    t.start();
    run();
    return t.nsecsElapsed() / 1e6;
  };
  for (int i = 0; i <= repeats; ++i) {
    // The memory the wide preview freed goes back to the system before the warming round, whose
    // growth is measured too: growth the allocator's kept memory hid would depend on the file
    // that was read before. The timed rounds meet the heap as a program does after its first.
    if (i == 0) ::malloc_trim(0);
    auto runOurs = [&] {
      ImportRun imp;
      imp.Prepare(++n);
      const double ms = timed([&] { imp.Run(); });
      imp.Finish();
      return ms;
    };
    auto runBare = [&] {
      const QString path = ImpBenchColdStart(++n);
      const long before = ImpBenchCount(path);
      const double ms = timed([&] { BareImport(path); });
      ImpBenchCheck("bare loop", path, before);
      return ms;
    };
    // The import first in the warming round, whose memory growth is the figure's.
    double a = 0, b = 0;
    if (i % 2 == 0) {
      a = runOurs();
      b = runBare();
    } else {
      b = runBare();
      a = runOurs();
    }
    double c = 0;
    // One run of LibreOffice in the quick setting, the last one: its figure has a wide margin.
    if (office && (!benchdata::Quick() || i == repeats)) {
      benchdata::DropFromPageCache(ImpBenchBook());
      c = timed([] { OfficeOpen(); });
    }
    if (i == 0) continue;  // the warming round
    ours.push_back(a);
    bare.push_back(b);
    ratios.push_back(a / b);
    if (c > 0) conv.push_back(c);
    std::printf("run %d: import %.0f ms, bare loop %.0f ms, LibreOffice %.0f ms\n", i, a, b, c);
  }
  const benchdata::PairedFigure paired = benchdata::PairedOf(ours, bare, ratios);
  const double mOurs = paired.ours, mConv = benchdata::MedianOf(conv);
  std::printf("\n%d rows x 20 columns, %d cold rounds:\n", kImpRows, repeats);
  benchdata::PrintPaired(QStringLiteral("import"), "import window", "bare loop", paired, kImportGoal);
  // Twice as fast as the office suite opening the file: the import at most half its time.
  if (office)
    benchdata::PrintComparison(QStringLiteral("import against LibreOffice opening the file"), "import", mOurs,
                               "LibreOffice", mConv, 1 / kOfficeFactorGoal);
  else
    benchdata::Skipped(QStringLiteral("LibreOffice: soffice is not installed"));
  benchdata::PrintLimit(QStringLiteral("resident memory growth during an import"), gImpGrowthKb / 1024.0, kGrowthGoalMb,
                        "MB");
}

}  // namespace

int main(int argc, char** argv) {
  AppInfo::PinLocalTimeZone();  // as the program does
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  ImpBenchWriteBook();
  gDbSys = std::make_shared<DataLink>();
  gDbSys->DBSource = QStringLiteral(QX_BENCH_DATA_DIR "/qxcfg.sys");
  if (!gDbSys->Open()) {
    std::fprintf(stderr, "cannot open the configuration: %s\n", qPrintable(gDbSys->LastError()));
    return 1;
  }
  // The summary at the end of each import is answered "No" (no list saved).
  SetModalHandler([](const ModalRequest& q) {
    ModalAnswer a = CancelAnswer(q);
    if (q.kind == ModalKind::MsgBox) a.result = vbNo;
    return a;
  });
  // QX_IMPORT_ONLY=1 leaves the wide preview out.
  if (qEnvironmentVariableIsEmpty("QX_IMPORT_ONLY")) {
    benchmark::RegisterBenchmark("wide_csv_preview", BM_WideCsvPreview)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchdata::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
  }
  MeasureImport();
  gDbSys.reset();
  return benchdata::ExitCode();
}
