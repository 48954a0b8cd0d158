// The report window filling templates with code cells and with a caller's grid: each record's
// codes scan to its own values; a grid print takes the caller's title over one it had already.
#include <gtest/gtest.h>

#include <QDir>
#include <memory>

#include "platform/ui/FlexGrid.h"
#include "platform/ui/ReportSheet.h"
#include "reports/frmPreview.h"
#include "reports/mdlRptCode.h"
#include "support/DialogFixture.h"
#include "support/ZbarDecode.h"
#include "system/SysSetting.h"

namespace {

// Saves a small template to the report folder, opens it in frmPreview and checks the sheet the
// window has filled. One path goes through detail records, where a template row is repeated for
// each record and its code cells become pictures. The other goes through a caller's grid, which is
// copied into the template under the caller's title. In both, the template must be on disk before
// the window is opened, because the window gets only its path.
class ReportWindowExtrasTest : public DialogTest {
 protected:
  ReportWindowExtrasTest() {
    gSet.DftPathRpt = install.file(QStringLiteral("Report"));
    gSet.DftPathWork = install.file(QStringLiteral("Work"));
    // save() writes into this folder, so it has to exist before the first template is stored.
    QDir().mkpath(gSet.DftPathRpt);
  }
  QString save(ReportSheet& s, const QString& name) {
    const QString path = gSet.DftPathRpt + QLatin1Char('/') + name;
    // An EXPECT, because an ASSERT can't be used in a function that returns a value. The path is
    // returned even after a failed save.
    EXPECT_TRUE(s.SaveTemplate(path)) << s.LastError().toStdString();
    return path;
  }
  // The records and the parameters are handed over before the window is shown. The grid is passed
  // as a bare pointer and stays the caller's, so a test declares it before the window, which is
  // then destroyed first.
  std::unique_ptr<frmPreview> open(const QString& path, RecordsetPtr detail, const QVariantMap& parms,
                                   const QString& title, FlexGrid* grid) {
    auto w = std::make_unique<frmPreview>();
    w->Init(0, path, QString(), nullptr, std::move(detail));
    w->SetParms(parms, title, grid);
    w->show();
    return w;
  }
  ModalDriver modal;
};

}  // namespace

TEST_F(ReportWindowExtrasTest, EachDetailRowsCodesScanToItsRecord) {
  QX_REQUIRE_ZBAR();
  exec(*gSys.DB, QStringLiteral("Create Table T_Codes (ID INT, Code VARCHAR(20), Name VARCHAR(20))"));
  exec(*gSys.DB, QStringLiteral("Insert Into T_Codes Values (1, 'A-100', '张三')"));
  exec(*gSys.DB, QStringLiteral("Insert Into T_Codes Values (2, 'B-200', '李四')"));
  ReportSheet t;
  t.SetRowCount(3);
  t.SetColumnCount(3);
  t.SetRowHeight(3, 3, 140);
  t.SetColumnWidth(2, 3, 140);
  t.SetDataField(3, 1, QStringLiteral("Name"));
  t.SetUserValue(3, 2, 3, 2, mdlRpt::kQrCodeCell);
  // The pattern lets one cell hold two fields of the record, while the bar code cell beside it
  // gets its text through its data field.
  t.SetUserString(3, 2, 3, 2, QStringLiteral("[Name]:[Code]"));
  t.SetDataField(3, 3, QStringLiteral("Code"));
  t.SetUserValue(3, 3, 3, 3, mdlRpt::kBarCodeCell);
  RecordsetPtr rows = gSys.DB->OpenRs(QStringLiteral("Select * From T_Codes Order By ID"));
  ASSERT_TRUE(rows);
  auto w = open(save(t, QStringLiteral("codes.tab")), rows, {}, QString(), nullptr);
  const ReportSheet* s = w->Sheet();
  const QStringList expected[] = {{"张三:A-100", "A-100"}, {"李四:B-200", "B-200"}};
  // Template row 3 becomes sheet rows 3 and 4 for the two records, so record k is found in row 3 +
  // k. Each picture must decode to its own record, which fails if the rows share one file.
  for (int k = 0; k < 2; ++k) {
    const int row = 3 + k;
    EXPECT_EQ(s->CellText(row, 2), QString()) << row;
    EXPECT_EQ(QString::fromUtf8(zbar::DecodeFile(s->CellPicture(row, 2), QStringLiteral("qrcode"))), expected[k][0]);
    EXPECT_EQ(QString::fromUtf8(zbar::DecodeFile(s->CellPicture(row, 3), QStringLiteral("code128"))), expected[k][1]);
  }
  EXPECT_TRUE(errors.empty());
}

// The header goes to row 3 and the two data rows to rows 4 and 5, which moves the totals text from
// row 4 to row 6. The parameter already holds 旧 under "rpttitle", and the window's title argument
// has to replace it.
TEST_F(ReportWindowExtrasTest, GridPrintTakesTheCallersTitleOverAnEarlierOne) {
  ReportSheet t;
  t.SetRowCount(4);
  t.SetColumnCount(2);
  t.SetUserValue(1, 1, 1, 1, 1000);
  // Names the parameter whose value this cell shows, which is how the title reaches row 1.
  t.SetUserString(1, 2, 1, 2, QStringLiteral("rpttitle"));
  t.SetCellText(4, 1, QStringLiteral("合计"));
  FlexGrid grid;
  grid.SetCols(2);
  grid.SetFixedCols(0);
  grid.SetRows(3);
  grid.SetFixedRows(1);
  grid.SetTextMatrix(0, 0, QStringLiteral("编号"));
  grid.SetTextMatrix(0, 1, QStringLiteral("姓名"));
  grid.SetRowTexts(1, {QStringLiteral("YG01"), QStringLiteral("张三")});
  grid.SetRowTexts(2, {QStringLiteral("YG02"), QStringLiteral("李四")});
  auto w = open(save(t, QStringLiteral("grid.tab")), nullptr, {{QStringLiteral("rpttitle"), QStringLiteral("旧")}},
                QStringLiteral("人员名单"), &grid);
  const ReportSheet* s = w->Sheet();
  EXPECT_EQ(s->CellText(1, 2), QStringLiteral("人员名单"));
  EXPECT_EQ(s->CellText(3, 2), QStringLiteral("姓名"));
  EXPECT_EQ(s->CellText(4, 1), QStringLiteral("YG01"));
  EXPECT_EQ(s->CellText(5, 2), QStringLiteral("李四"));
  EXPECT_EQ(s->CellText(6, 1), QStringLiteral("合计"));
  EXPECT_FALSE(w->FillFailed());
  EXPECT_TRUE(errors.empty());
}
