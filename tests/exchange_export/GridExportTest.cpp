// A list exported as the user sees it: every record of the paged list (not only the loaded
// page) to .xlsx and .csv, read back by our reader and by LibreOffice; the export wizard's
// choices; and failures that the user is told about.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>

#include "exchange/dlgExport.h"
#include "exchange/mdlIO.h"
#include "grid/mdlGridEx.h"
#include "platform/db/DataLink.h"
#include "platform/files/WorkbookReader.h"
#include "platform/os/Shell.h"
#include "platform/ui/FlexGrid.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/OfficeConvert.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlReg.h"

namespace {

// Checks the grid export from the file writer up to the wizard. The setup stores 25 employees,
// opens them as a paged recordset and loads the first page into a grid. The export takes columns,
// captions and masks from the grid but the records from the recordset, or from the grid's own rows
// when no recordset is given. The wizard tests queue their answers in a ModalDriver before the
// call that opens the dialog, since that call does not return until the dialog is answered. The
// column layout and file name checks at the end need no database.
class GridExportTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    QX_OPEN_ENGINE_DATA_FILE(file, GetParam(), QStringLiteral("qx_export"));
    testdb::InitProgramRegKeys();
    testdb::Exec(*gSys.DB, QStringLiteral("Delete From RS_Employee"));
    // The two-digit number serves both the code and the day of birth: record 2 gets YG02, 3 days
    // and 1990-01-02. With 25 records the day stays valid for January.
    for (int i = 1; i <= 25; ++i)
      testdb::Exec(*gSys.DB, QStringLiteral("Insert Into RS_Employee (ID, Code, Name, HSTxDays, Birthday) Values "
                                            "(%1, 'YG%2', '员工%1', %3, '1990-01-%2 00:00:00')")
                                 .arg(i)
                                 .arg(i, 2, 10, QLatin1Char('0'))
                                 .arg(i * 1.5));
    // Ten records to a page split the 25 into pages of 10, 10 and 5, so an export of the loaded
    // page alone would be short.
    rs = gSys.DB->OpenRsPaged(QStringLiteral("Select ID, Code, Name, HSTxDays, Birthday From RS_Employee Order By ID"),
                              10);
    ASSERT_TRUE(rs) << gSys.DB->LastError().toStdString();
    grid.SetCols(6);
    grid.SetFixedCols(1);
    grid.SetFixedRows(1);
    grid.SetRows(1);
    // The three arrays run in step, one entry per grid column. The keys are the query's field
    // names, and their order differs from the query's: ID comes first there and last here.
    const char* keys[] = {"", "Code", "Name", "HSTxDays", "Birthday", "ID"};
    const char* captions[] = {"", "编号", "姓名", "休假天数", "出生日期", "ID"};
    const int types[] = {flexDTString, flexDTString, flexDTString, flexDTDouble, flexDTDate, flexDTLong};
    for (int c = 0; c < 6; ++c) {
      grid.SetColKey(c, QString::fromLatin1(keys[c]));
      grid.SetTextMatrix(0, c, QString::fromUtf8(captions[c]));
      grid.SetColDataType(c, types[c]);
    }
    grid.SetColHidden(5, true);
    // The window shows page 1: ten records.
    ASSERT_TRUE(mdlGridEx::LoadGridByRsSum(&grid, rs.get(), false, false, true, 0, 1, 10).toBool());
    ASSERT_EQ(grid.Rows(), 11);
  }
  void TearDown() override {
    // The wizard test installs a launcher that holds a reference to one of its local variables.
    // That variable is gone by now, so the launcher must not stay installed.
    Shell::SetLauncherForTests({});
    ResetSysGlobals();
  }

  // The rows a user sees for records from..to.
  static QList<QStringList> expectedRows(int from, int to) {
    // The header row has four captions: the fixed column and the hidden ID column are not
    // exported.
    QList<QStringList> out{{"编号", "姓名", "休假天数", "出生日期"}};
    for (int i = from; i <= to; ++i)
      out << QStringList{QStringLiteral("YG%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("员工%1").arg(i),
                         qxfiles::CellText(i * 1.5), QStringLiteral("1990-01-%1").arg(i, 2, 10, QLatin1Char('0'))};
    return out;
  }

  EngineDataFile file;
  TempInstall work{false};  // a folder for the files
  RecordsetPtr rs;
  FlexGrid grid;
};

TEST_P(GridExportTest, EveryRecordOfThePagedListIsWritten) {
  // A position other than the first record lets the check at the end tell a restored position from
  // a rewound one.
  rs->SetAbsolutePosition(3);
  const QString dir = work.root();
  for (const auto kind : {qxfiles::SheetFileKind::Xlsx, qxfiles::SheetFileKind::Csv}) {
    const QString path = QDir(dir).filePath(kind == qxfiles::SheetFileKind::Xlsx ? "全部 人员.xlsx" : "全部 人员.csv");
    QString error;
    ASSERT_TRUE(mdlIO::WriteGridFile(&grid, rs.get(), path, kind, QStringLiteral("人员"), &error))
        << error.toStdString();
    qxfiles::WorkbookData book;
    ASSERT_TRUE(qxfiles::ReadWorkbook(path, &book, &error)) << error.toStdString();
    // The sheet has 26 rows, the header and 25 records, although the grid holds only ten of them.
    EXPECT_EQ(qxfiles::SheetTexts(book.sheets[0]), expectedRows(1, 25));
  }
  // The list is where the user left it.
  EXPECT_EQ(rs->AbsolutePosition(), 3);
  EXPECT_EQ(rs->PageSize(), 10);

  if (GetParam() == Engine::Server) return;  // LibreOffice reads the same file either way
  // This comes after the checks with our own reader, so those have run before LibreOffice is
  // needed.
  QX_REQUIRE_OFFICE();
  EXPECT_EQ(office::SheetAsOfficeSees(QDir(dir).filePath("全部 人员.xlsx"), dir), expectedRows(1, 25));
}

TEST_P(GridExportTest, AGridAloneWritesItsRowsAndMaskedColumnsStayMasked) {
  // The mask is written into the ten loaded rows only, while the database keeps the real names.
  // Records 11 to 25 have no grid row, so the export has to carry the mask over to them.
  for (int r = 1; r < grid.Rows(); ++r) grid.SetTextMatrix(r, 2, QStringLiteral("*********"));
  const QString dir = work.root();
  const QString path = QDir(dir).filePath("page.xlsx");
  QString error;
  // The whole list, masked like the window.
  ASSERT_TRUE(mdlIO::WriteGridFile(&grid, rs.get(), path, qxfiles::SheetFileKind::Xlsx, QString(), &error));
  qxfiles::WorkbookData book;
  ASSERT_TRUE(qxfiles::ReadWorkbook(path, &book, &error));
  ASSERT_EQ(book.sheets[0].rows.size(), 26);
  // Grid column 2 is sheet column 1, because the fixed column is dropped.
  for (int r = 1; r < 26; ++r) EXPECT_EQ(book.sheets[0].Cell(r, 1), QVariant(QStringLiteral("*********")));
  // Without the list: the grid's own rows, numbers and dates kept as such.
  ASSERT_TRUE(mdlIO::WriteGridFile(&grid, nullptr, path, qxfiles::SheetFileKind::Xlsx, QString(), &error));
  ASSERT_TRUE(qxfiles::ReadWorkbook(path, &book, &error));
  ASSERT_EQ(book.sheets[0].rows.size(), 11);
  // Sheet row 2 is record 2: 2 * 1.5 gives 3.0. Comparing with a double here and a QDate below
  // also checks that the cells are not stored as text.
  EXPECT_EQ(book.sheets[0].Cell(2, 2), QVariant(3.0));
  EXPECT_EQ(book.sheets[0].Cell(2, 3), QVariant(QDate(1990, 1, 2)));
}

// The wizard's own checks run no SQL of their own: on the file engine only.
class ExportWizardTest : public GridExportTest {};

TEST_P(ExportWizardTest, TheWizardAndTheExportTellTheUserWhatWentWrong) {
  const QString dir = work.root();
  gSet.DftPathOutput = dir;
  QStringList opened;
  Shell::SetLauncherForTests([&](const QString& what, const QStringList&) {
    opened << what;
    return true;
  });
  ModalDriver modal;
  // A folder that is not there: the user reads why nothing was written.
  modal.answerDialog(QStringLiteral("dlgExport"), [&](QDialog* d) {
    auto* dlg = static_cast<dlgExport*>(d);
    dlg->cmbFilePath->insertItem(0, QDir(dir).filePath(QStringLiteral("没有的目录")));
    dlg->cmbFilePath->setCurrentIndex(0);
    dlg->cmdOK->click();
    return dlg->result();
  });
  // Answers are queued in the order the windows appear: first the wizard, then the message about
  // its result.
  modal.answer(QStringLiteral("导出失败！"), vbOK, ModalDriver::Contains);
  mdlIO::ProcExport(nullptr, &grid, QStringLiteral("人员档案"), rs.get());
  ASSERT_FALSE(modal.shown().empty());
  EXPECT_TRUE(modal.shown().back().text.contains(QStringLiteral("文件夹不存在")));

  // CSV into a folder with a space, the name typed with an extension; the folder is offered.
  const QString spaced = QDir(dir).filePath(QStringLiteral("导出 目录"));
  QDir().mkpath(spaced);
  modal.answerDialog(QStringLiteral("dlgExport"), [&](QDialog* d) {
    auto* dlg = static_cast<dlgExport*>(d);
    dlg->cmbFilePath->insertItem(0, spaced);
    dlg->cmbFilePath->setCurrentIndex(0);
    dlg->lstType->setCurrentRow(2);
    dlg->txtFileName->setText(QStringLiteral("清单.xls"));
    dlg->cmdOK->click();
    return dlg->result();
  });
  modal.answer(QStringLiteral("已成功导出,是否打开相应的目录? 单击是打开相应的文件夹目录！"), vbYes);
  mdlIO::ProcExport(nullptr, &grid, QStringLiteral("人员档案"), rs.get());
  EXPECT_TRUE(QFileInfo::exists(QDir(spaced).filePath(QStringLiteral("清单.csv"))));
  // The list has collected launches since the start of the test, so a single entry also shows that
  // the failed export opened nothing.
  EXPECT_EQ(opened, QStringList{QUrl::fromLocalFile(spaced).toString()});
}

TEST_P(ExportWizardTest, TheWizardProposesChecksAndAsks) {
  const QString dir = work.root();
  gSet.DftPathOutput = dir;
  mdlReg::SaveSettingValue(QStringLiteral("ExportType"), 5);  // beyond the list: Excel
  ModalDriver modal;
  dlgExport dlg;
  // The bar cannot stay in a file name: 人员|档案 is proposed as 人员档案, followed by the date.
  dlg.Init(1, nullptr, QStringLiteral("人员|档案"));
  EXPECT_EQ(dlg.cmbFilePath->count(), 1);
  EXPECT_EQ(dlg.cmbFilePath->currentText(), dir);
  EXPECT_EQ(dlg.lstType->currentItem()->text(), QStringLiteral("Excel文件"));
  EXPECT_EQ(dlg.txtFileName->text(), QStringLiteral("人员档案") + QDate::currentDate().toString("yyyyMMdd"));
  EXPECT_EQ(dlgExport::ProposedName(QString(), QDate(2024, 3, 5)), QStringLiteral("导出文件20240305"));

  // Choosing another type keeps the typed name.
  dlg.txtFileName->setText(QStringLiteral("名单.xls.bak"));
  dlg.lstType->setCurrentRow(2);
  EXPECT_EQ(dlg.txtFileName->text(), QStringLiteral("名单.xls.bak"));
  // The choice is stored as soon as the type changes, before OK is clicked.
  EXPECT_EQ(mdlReg::GetSettingValue(QStringLiteral("ExportType"), 0).toInt(), 2);

  const struct {
    const char* typed;
    const char* message;
  } refused[] = {{"", "文件名不能为空！请重新输入！"}, {"a/b", "文件名不能包含"}, {"..\\x", "文件名不能包含"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.typed);
    dlg.txtFileName->setText(QString::fromUtf8(c.typed));
    modal.answer(QString::fromUtf8(c.message), vbOK, ModalDriver::Contains);
    dlg.cmdOK->click();
    EXPECT_EQ(dlg.mRet, 0);
  }
  // An existing file: asked; Cancel keeps the wizard open, OK takes it.
  QFile existing(QDir(dir).filePath(QStringLiteral("名单.xls.csv")));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();
  dlg.txtFileName->setText(QStringLiteral("名单.xls.bak"));
  const QString question = QStringLiteral("文件") + existing.fileName() + QStringLiteral("已经存在！确实要覆盖吗？");
  modal.answer(question, vbCancel);
  dlg.cmdOK->click();
  EXPECT_EQ(dlg.mRet, 0);
  modal.answer(question, vbOK);
  dlg.cmdOK->click();
  EXPECT_EQ(dlg.mRet, 1);
  EXPECT_EQ(dlg.TargetPath(), existing.fileName());
  EXPECT_EQ(dlg.mlngExportType, dlgExport::kCsv);
}

// The last argument is the number of values per output row, with an empty cell between neighbours.
// A row ends after a grid row whose index is a multiple of that number: with 2, the breaks come
// after rows 2, 4 and 6.
TEST(ColumnExport, ValuesFillOddColumnsAndBreakByGridRowIndex) {
  FlexGrid grid;
  grid.SetCols(2);
  grid.SetFixedCols(1);
  grid.SetFixedRows(1);
  grid.SetRows(7);
  for (int r = 1; r < 7; ++r) grid.SetTextMatrix(r, 1, QStringLiteral("v%1").arg(r));
  const auto texts = [](const QList<QVariantList>& rows) {
    QList<QStringList> out;
    for (const QVariantList& r : rows) {
      QStringList t;
      for (const QVariant& v : r) t << v.toString();
      out << t;
    }
    return out;
  };
  EXPECT_EQ(texts(mdlIO::ColumnLayout(&grid, 1, 2)),
            (QList<QStringList>{{"v1", "", "v2"}, {"v3", "", "v4"}, {"v5", "", "v6"}}));
  // Zero values per row is accepted and gives each of the six values a row of its own.
  EXPECT_EQ(mdlIO::ColumnLayout(&grid, 1, 0).size(), 6);
  grid.SetFixedRows(2);
  // With two fixed rows the values start at row 2. The break still comes after grid row 3, so the
  // first output row has two values and the next has three, v4 to v6.
  EXPECT_EQ(texts(mdlIO::ColumnLayout(&grid, 1, 3)), (QList<QStringList>{{"v2", "", "v3"}, {"v4", "", "v5", "", "v6"}}));
}

// The converted workbook expected beside the source: only the file's own extension changes,
// not a ".xls" in a folder name.
TEST(ConvertExcel, OnlyTheFilesOwnExtensionIsReplaced) {
  EXPECT_EQ(mdlIO::ConvertedFileName(QStringLiteral("/data/旧.xls/清单.xls"), QStringLiteral("xlsx")),
            QStringLiteral("/data/旧.xls/清单.xlsx"));
  EXPECT_EQ(mdlIO::ConvertedFileName(QStringLiteral("/data/a.xlsx/b.xlsx"), QStringLiteral("xls")),
            QStringLiteral("/data/a.xlsx/b.xls"));
}

INSTANTIATE_TEST_SUITE_P(Engines, GridExportTest, ::testing::Values(Engine::File, Engine::Server), EngineName);
// A derived fixture is a suite of its own: it needs its own instantiation and does not run the
// base suite's tests again.
INSTANTIATE_TEST_SUITE_P(File, ExportWizardTest, ::testing::Values(Engine::File), EngineName);

}  // namespace
