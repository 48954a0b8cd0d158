// The import window for goods lines: the rows it hands to the window that asked for them (code,
// the line columns, the options), the controls of that mode, the scanned-code hand-over, and
// what the user is told.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>

#include "exchange/dlgImpData.h"
#include "platform/ui/FlexGrid.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "system/SysGlobals.h"

namespace {

class ImpLinesFakeTarget : public QObject, public IImpLineTarget {
 public:
  QList<ImpLineResult> ImportGoodsLines(const QList<ImpGoodsLine>& lines, const ImpLineOptions& options) override {
    got = lines;
    opts = options;
    QList<ImpLineResult> out;
    for (const ImpGoodsLine& l : lines) {
      ImpLineResult r;
      r.outcome = l.code == QLatin1String("NO") ? ImpLineResult::NoGoods : ImpLineResult::Added;
      out << r;
    }
    return out;
  }
  void GridImpMtlByBarCode(FlexGrid* preview) override { scanned = preview; }

  QList<ImpGoodsLine> got;
  ImpLineOptions opts;
  FlexGrid* scanned = nullptr;
};

class ImportLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    QX_OPEN_ENGINE_DATA_FILE(file, Engine::File, QStringLiteral("qx_implines"));
    testdb::OpenSysDb(*file.install());
    testdb::InitProgramRegKeys();
  }
  void TearDown() override { ResetSysGlobals(); }

  QString writeCsv(const QByteArray& text) {
    const QString path = QDir(file.install()->root()).filePath(QStringLiteral("lines.csv"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    return path;
  }
  // Set up as a bill's line toolbar sets it up (grid type 121, the receipt's lines), shown,
  // with the file read.
  void open(dlgImpData& dlg, const QString& csv, QObject* target, const QString& field = {}) {
    dlg.InitEx(nullptr, nullptr, 121, QStringLiteral("JXC_IOCKCJB"), 7, field, target);
    dlg.show();
    dlg.optDbType[2]->setChecked(true);
    dlg.txtFile->setText(csv);
    dlg.OpenSource(0);
  }

  EngineDataFile file;
};

TEST_F(ImportLinesTest, RowsGoToTheTargetWithTheirCodeAndLineColumns) {
  ModalDriver modal;
  ImpLinesFakeTarget target;
  dlgImpData dlg;
  open(dlg, writeCsv("商品编码,数量,备注,商品名称\nLS01,10,a,x\nNO,2,,y\nLM01,3,c,z\n"), &target);
  EXPECT_EQ(dlg.Mode(), 1);
  // The mode's controls: no group list and no code prompt, the load-by-code option instead.
  EXPECT_FALSE(dlg.cmbGroup->isVisible());
  EXPECT_FALSE(dlg.chkCheck->isVisible());
  EXPECT_TRUE(dlg.chkCodeAuto->isVisible());

  dlg.chkImpRowPos->setChecked(true);
  dlg.chkCodeAuto->setChecked(true);
  modal.answer(QStringLiteral("成功导入2条记录!\r以下编码 NO 在系统中的基本商品资料不存在，无法导入!"), vbOK);
  dlg.CheckImportReady();
  ASSERT_EQ(target.got.size(), 3);
  EXPECT_EQ(target.got[0].code, QStringLiteral("LS01"));
  EXPECT_EQ(target.got[0].cells.value("Amount"), QStringLiteral("10"));
  EXPECT_EQ(target.got[0].cells.value("Remark"), QStringLiteral("a"));
  // Only the line's own columns go over; the goods data is the goods item's.
  EXPECT_FALSE(target.got[0].cells.contains("CLName"));
  EXPECT_EQ(target.got[2].number, 3);
  EXPECT_TRUE(target.opts.atRow);
  EXPECT_TRUE(target.opts.loadByCode);
  EXPECT_EQ(target.opts.lineTable, QStringLiteral("JXC_IOCKCJB"));
  EXPECT_EQ(target.opts.ownerID, 7);

  // "选定行": only the selected rows.
  dlg.optRang[1]->setChecked(true);
  dlg.grdTbl->SetIsSelected(4, true);
  modal.answer(QStringLiteral("成功导入1条记录!"), vbOK);
  dlg.CheckImportReady();
  ASSERT_EQ(target.got.size(), 1);
  EXPECT_EQ(target.got[0].code, QStringLiteral("LM01"));
  dlg.hide();
}

// Without a code column there is no goods line to make: the user is asked to match one. The
// window the lines were for, closed meanwhile, gets none.
TEST_F(ImportLinesTest, RefusedWithoutACodeColumnOrATarget) {
  ModalDriver modal;
  auto* target = new ImpLinesFakeTarget;
  dlgImpData dlg;
  open(dlg, writeCsv("数量,备注\n1,a\n"), target);
  modal.answer(QStringLiteral("请在第一行中为商品编码列选择匹配，再导入！"), vbOK);
  dlg.CheckImportReady();
  EXPECT_TRUE(target->got.isEmpty());

  open(dlg, writeCsv("商品编码,数量\nLS01,1\n"), target);
  delete target;
  modal.answer(QStringLiteral("导入的目标窗口已经关闭，无法导入！"), vbOK);
  dlg.CheckImportReady();
  dlg.hide();
}

// A scanned code list goes to the window whole; the window then set up for records shows its
// group list again.
TEST_F(ImportLinesTest, ScannedCodesGoWholeAndRecordsShowTheirControlsAgain) {
  ModalDriver modal;
  ImpLinesFakeTarget target;
  dlgImpData dlg;
  open(dlg, writeCsv("商品编码,数量\nLS01,1\n"), &target, QStringLiteral("BarCode"));
  dlg.CheckImportReady();
  EXPECT_EQ(target.scanned, dlg.grdTbl);
  EXPECT_TRUE(target.got.isEmpty());

  dlg.Init(nullptr, 0, 7001, QStringLiteral("RS_EmpGroup"), QStringLiteral("RS_Employee"), nullptr, QString(), 0);
  EXPECT_EQ(dlg.Mode(), 0);
  EXPECT_TRUE(dlg.cmbGroup->isVisible());
  EXPECT_TRUE(dlg.chkCheck->isVisible());
  EXPECT_FALSE(dlg.chkCodeAuto->isVisible());
  dlg.hide();
}

TEST(ImportLinesSummaryTest, CountsAndCodesByReason) {
  const auto line = [](const char* code, int n) {
    ImpGoodsLine l;
    l.code = QString::fromLatin1(code);
    l.number = n;
    return l;
  };
  const auto result = [](ImpLineResult::Outcome o, const char* why = "") {
    ImpLineResult r;
    r.outcome = o;
    r.reason = QString::fromUtf8(why);
    return r;
  };
  EXPECT_EQ(dlgImpData::GoodsLineSummary({line("A", 1), line("B", 2)},
                                         {result(ImpLineResult::Added), result(ImpLineResult::Added)}),
            QStringLiteral("成功导入2条记录!"));
  // A code named once however often it came; refused rows by their number and reason.
  EXPECT_EQ(dlgImpData::GoodsLineSummary(
                {line("X", 1), line("X", 2), line("Y", 3), line("Z", 4), line("A", 5)},
                {result(ImpLineResult::NoGoods), result(ImpLineResult::NoGoods), result(ImpLineResult::OnLines),
                 result(ImpLineResult::Refused, "数量[q]不是数字"), result(ImpLineResult::Added)}),
            QStringLiteral("成功导入1条记录!\r以下编码 X 在系统中的基本商品资料不存在，无法导入!"
                           "\r以下编码 Y 已经存在，不能重复导入!\r第4行 Z：数量[q]不是数字"));

  // 50,000 unknown codes and 50,000 refused rows (one code of 10,000 letters among them): the
  // first ten of each are named, the rest counted, a long code cut short.
  QList<ImpGoodsLine> lines;
  QList<ImpLineResult> results;
  for (int i = 1; i <= 100000; ++i) {
    ImpGoodsLine l;
    l.code = i == 1 ? QString(10000, u'L') : QStringLiteral("C%1").arg(i);
    l.number = i;
    lines << l;
    results << (i % 2 ? result(ImpLineResult::NoGoods) : result(ImpLineResult::Refused, "数量[q]不是数字"));
  }
  const QString summary = dlgImpData::GoodsLineSummary(lines, results);
  EXPECT_LT(summary.size(), 1000);
  EXPECT_TRUE(summary.contains(QStringLiteral("以下编码 ") + QString(30, u'L') + QStringLiteral("…,C3,C5,")))
      << summary.toStdString();
  EXPECT_TRUE(summary.contains(QStringLiteral(",C19 等50000个 在系统中的基本商品资料不存在，无法导入!")))
      << summary.toStdString();
  EXPECT_TRUE(summary.contains(QStringLiteral("\r第20行 C20：数量[q]不是数字\r共50000行未能导入，以上是前10行")))
      << summary.toStdString();
  EXPECT_FALSE(summary.contains(QStringLiteral("第22行")));
}

}  // namespace
