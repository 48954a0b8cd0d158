// A staff workbook of 100,000 rows and 20 columns (Chinese names and addresses) imported into
// a copy of the shipped data file through the import window (file read into the preview,
// columns matched by caption, the import command), side by side with a bare loop that reads
// the same file with our reader and inserts with one prepared statement in one transaction,
// and with LibreOffice converting the same file to CSV (skipped when soffice is missing).
// Goals: the import within twice the bare loop, faster than the conversion, and resident
// memory growing by no more than 300 MB.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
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
#include "exchange/dlgImpData.h"
#include "exchange/mdlImpSource.h"
#include "platform/ui/FlexGrid.h"
#include "platform/db/DataLink.h"
#include "platform/files/WorkbookReader.h"
#include "platform/files/WorkbookWriter.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"

namespace {

constexpr int kImpRows = 100000;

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
QString ImpBenchBook() { return QDir(ImpBenchDir().path()).filePath(QStringLiteral("员工.xlsx")); }

void ImpBenchWriteBook() {
  static const char* surnames = "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗";
  static const char* given = "伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超兰霞平刚桂英";
  const QString sur = QString::fromUtf8(surnames), giv = QString::fromUtf8(given);
  const QStringList cities = {QStringLiteral("北京市海淀区"), QStringLiteral("上海市浦东新区"), QStringLiteral("广州市天河区"),
                              QStringLiteral("成都市武侯区"), QStringLiteral("杭州市西湖区")};
  auto w = qxfiles::NewSheetWriter(qxfiles::SheetFileKind::Xlsx, QStringLiteral("员工"));
  w->Open(ImpBenchBook());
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
  if (!w->Commit()) std::fprintf(stderr, "cannot write the workbook: %s\n", qPrintable(w->LastError()));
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

long gImpGrowthKb = 0;
qint64 gImpImported = 0;

void BM_ImportWindow(benchmark::State& state) {
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto link = std::make_shared<DataLink>();
    link->DBSource = ImpBenchDataFile(++n);
    if (!link->Open()) state.SkipWithError("cannot open the data file");
    gSys.DB = link;
    auto dlg = std::make_unique<dlgImpData>();
    ImpBenchResetPeak();
    const long before = ImpBenchRssKb();
    state.ResumeTiming();
    dlg->Init(nullptr, 1, 7001, QStringLiteral("RS_EmpGroup"), QStringLiteral("RS_Employee"), nullptr, QString(), 0);
    dlg->txtFile->setText(ImpBenchBook());
    dlg->OpenSource(0);
    dlg->CheckImportReady();
    state.PauseTiming();
    gImpGrowthKb = qMax(gImpGrowthKb, ImpBenchPeakKb() - before);
    gImpImported = dlg->LastReport().imported;
    dlg.reset();
    gSys.DB.reset();
    state.ResumeTiming();
  }
}

void BM_BareLoop(benchmark::State& state) {
  int n = 100;
  for (auto _ : state) {
    state.PauseTiming();
    const QString path = ImpBenchDataFile(++n);
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    state.ResumeTiming();
    QString sql = QStringLiteral("INSERT INTO RS_Employee (ID, GroupID");
    for (const char* f : kImpFields) sql += QLatin1Char(',') + QLatin1String(f);
    sql += QStringLiteral(") VALUES (?,?");
    for (int i = 0; i < 20; ++i) sql += QStringLiteral(",?");
    sql += QLatin1Char(')');
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
    int id = 0;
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
                             sqlite3_step(st);
                             sqlite3_reset(st);
                             return true;
                           },
                           &error);
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    state.PauseTiming();
    sqlite3_close(db);
    state.ResumeTiming();
  }
}

// The preview of a CSV file of one title row and one data row of 1,000,000 columns (a 7 MB
// line): the reader, the grid and the colouring of the match row. Goal: within 20 s (it took
// over 300 s while each coloured cell searched the row's settings from the start).
void BM_WideCsvPreview(benchmark::State& state) {
  const QString path = QDir(ImpBenchDir().path()).filePath(QStringLiteral("wide.csv"));
  if (!QFileInfo::exists(path)) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QByteArray titles, values;
    for (int c = 0; c < 1000000; ++c) {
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

void BM_OfficeConvert(benchmark::State& state) {
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (soffice.isEmpty()) {
    state.SkipWithError("soffice is not installed");
    return;
  }
  const QString out = QDir(ImpBenchDir().path()).filePath(QStringLiteral("office"));
  QDir().mkpath(out);
  const QString profile = QStringLiteral("-env:UserInstallation=file://") + QDir(ImpBenchDir().path()).filePath(QStringLiteral("lo-profile"));
  for (auto _ : state) {
    QProcess p;
    p.start(soffice, {profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("csv"),
                      QStringLiteral("--outdir"), out, ImpBenchBook()});
    p.waitForFinished(600000);
  }
}

}  // namespace

int main(int argc, char** argv) {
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
  benchmark::RegisterBenchmark("import_window", BM_ImportWindow)->Unit(benchmark::kMillisecond)->Iterations(3);
  benchmark::RegisterBenchmark("bare_loop", BM_BareLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
  benchmark::RegisterBenchmark("wide_csv_preview", BM_WideCsvPreview)->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::RegisterBenchmark("office_convert", BM_OfficeConvert)->Unit(benchmark::kMillisecond)->Iterations(1);
  benchdata::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("import_window", "import window", "bare_loop", "bare loop", 2.0, kImpRows, 20, true);
  const auto office = reporter.times.find("office_convert");
  const auto ours = reporter.times.find("import_window");
  if (office != reporter.times.end() && ours != reporter.times.end())
    std::printf("LibreOffice conversion %.1f ms, import %.1f ms: %s\n", office->second, ours->second,
                ours->second < office->second ? "faster OK" : "SLOWER");
  std::printf("rows imported %lld; resident memory growth during an import %.1f MB (goal <= 300) %s\n",
              static_cast<long long>(gImpImported), gImpGrowthKb / 1024.0, gImpGrowthKb <= 300 * 1024 ? "OK" : "TOO MUCH");
  gDbSys.reset();
  return 0;
}
