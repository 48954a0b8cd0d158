// The quick-entry panel of a bill window on a data file: its pages, Enter in its boxes, the
// goods picker of the manual page, and "导入卡号" with its log.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

#include "billwindow/dlgOrder.h"
#include "billwindow_scan/ScanFixture.h"
#include "exchange/dlgImpData.h"
#include "goods/frmGoods.h"
#include "platform/os/Shell.h"

namespace {

class ScanWindowTest : public ScanModelTest {
 protected:
  ScanWindowTest() : ScanModelTest(QStringLiteral("qx_scanwin")) {}
  void SetUp() override {
    ScanModelTest::SetUp();
    if (IsSkipped()) return;
    testdb::InitProgramRegKeys();
  }
  void TearDown() override {
    Shell::SetLauncherForTests({});
    if (dlgImpData* imp = dlgImpData::Instance(false)) imp->close();
    if (frmGoods* g = frmGoods::Shared()) g->close();
    if (win) win->Model().mbChanged = false;
    win.reset();
    ScanModelTest::TearDown();
  }

  dlgOrder& openWindow(qint32 kind) {
    win = std::make_unique<dlgOrder>();
    win->Init(nullptr, kind, 0, 0, QString());
    win->show();
    win->Form_Load();
    return *win;
  }
  QStringList winLines() const {
    QStringList out;
    FlexGrid* g = win->grdPage();
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      if (const clsMtlPtr l = mdlMtl::MtlOfRowData(g->RowData(r)))
        out << l->Code + QLatin1Char(':') + QString::number(l->Amount()) + QLatin1Char('@') + QString::number(l->Price());
    return out;
  }
  static void type(QWidget* w, const QString& text) {
    w->setFocus();
    QTest::keyClicks(w, text);
    QTest::keyClick(w, Qt::Key_Return);
  }

  std::unique_ptr<dlgOrder> win;
};

TEST_P(ScanWindowTest, ThePanelShowsItsPagesAndTakesScannedCodes) {
  dlgOrder& w = openWindow(41);
  EXPECT_FALSE(w.frameInput->isVisible());
  QTest::mouseClick(w.chkShowFZInPut, Qt::LeftButton);
  EXPECT_TRUE(w.frameInput->isVisible());
  EXPECT_GT(w.frameInput->height(), 0);
  EXPECT_TRUE(w.frameInputPage[0]->isVisible());
  EXPECT_FALSE(w.frameInputPage[1]->isVisible());
  EXPECT_EQ(w.frameInputPage[0]->title(), QStringLiteral("F3定位条码输入,F4定位数量"));

  // A scanner's code and Enter, twice; then a typed code, Tab and a quantity.
  type(w.txtBarCode, QStringLiteral("6901000000017"));
  type(w.txtBarCode, QStringLiteral("6901000000017"));
  type(w.txtBarCode, QStringLiteral("6901000000024\t3"));
  EXPECT_EQ(winLines(), (QStringList{"A01:2@3", "B02:3@4"}));
  EXPECT_EQ(w.txtBarCode->toPlainText(), QString());
  EXPECT_TRUE(w.Model().mbChanged);

  // The comma chosen: a line "code,quantity".
  w.cmbSep->setCurrentIndex(1);
  emit w.cmbSep->activated(1);
  EXPECT_EQ(w.msBarCodeSep, QStringLiteral("逗号"));
  type(w.txtBarCode, QStringLiteral("6901000000024,2"));
  EXPECT_EQ(winLines(), (QStringList{"A01:2@3", "B02:5@4"}));

  QTest::mouseClick(w.optInputMode[1], Qt::LeftButton);
  EXPECT_FALSE(w.frameInputPage[0]->isVisible());
  EXPECT_TRUE(w.frameInputPage[1]->isVisible());
  EXPECT_EQ(w.mlInputMode, 1);
  QTest::mouseClick(w.chkShowFZInPut, Qt::LeftButton);
  EXPECT_FALSE(w.frameInput->isVisible());
}

TEST_P(ScanWindowTest, TheManualPageLooksUpTheCodeAndInsertsTheLine) {
  dlgOrder& w = openWindow(41);
  QTest::mouseClick(w.chkShowFZInPut, Qt::LeftButton);
  QTest::mouseClick(w.optInputMode[1], Qt::LeftButton);

  w.txtAmount->setText(QStringLiteral("9"));
  type(w.txtCLCode, QStringLiteral("A01"));
  EXPECT_EQ(w.txtCLName->text(), QStringLiteral("苹果"));
  EXPECT_EQ(w.cmbUnit->currentText(), QStringLiteral("个"));
  EXPECT_EQ(w.txtPrice->text(), QStringLiteral("3"));
  EXPECT_EQ(w.txtAmount->text(), QString());
  EXPECT_EQ(w.focusWidget(), w.txtAmount);
  // KeyEnter off: the quantity's Enter inserts at the price shown; the code box is ready again.
  type(w.txtAmount, QStringLiteral("2"));
  EXPECT_EQ(winLines(), QStringList{"A01:2@3"});
  EXPECT_EQ(w.txtCLCode->text(), QString());
  EXPECT_EQ(w.focusWidget(), w.txtCLCode);

  // KeyEnter on: the price box is emptied for the price; left empty, the goods' price stays.
  gSet.KeyEnter = 1;
  type(w.txtCLCode, QStringLiteral("B02"));
  type(w.txtAmount, QStringLiteral("4"));
  EXPECT_EQ(w.txtPrice->text(), QString());
  EXPECT_EQ(w.focusWidget(), w.txtPrice);
  type(w.txtPrice, QString());
  type(w.txtCLCode, QStringLiteral("A01"));
  type(w.txtAmount, QStringLiteral("1"));
  type(w.txtPrice, QStringLiteral("0"));
  EXPECT_EQ(winLines().size(), 3);
  EXPECT_TRUE(winLines().contains(QStringLiteral("B02:4@4")));
  EXPECT_TRUE(winLines().contains(QStringLiteral("A01:1@0")));
  EXPECT_DOUBLE_EQ(w.Model().mcOrder->TotalPrice, 6 + 16);
}

// The window goes with the focus in the bar-code box and a code half typed, closed first or
// deleted while shown: the box's keys must not reach the window once its own part is gone (the
// sanitizer run reports such a read).
TEST_P(ScanWindowTest, AWindowGoesQuietlyWithTheFocusInTheBarCodeBox) {
  for (const bool closeFirst : {true, false}) {
    SCOPED_TRACE(closeFirst ? "closed, then deleted" : "deleted while shown");
    dlgOrder& w = openWindow(41);
    QApplication::setActiveWindow(&w);
    QTest::mouseClick(w.chkShowFZInPut, Qt::LeftButton);
    w.txtBarCode->setFocus();
    QTest::keyClicks(w.txtBarCode, QStringLiteral("69010"));
    ASSERT_EQ(w.focusWidget(), w.txtBarCode);
    w.Model().mbChanged = false;
    if (closeFirst) w.close();
    win.reset();
    EXPECT_TRUE(errors.empty());
  }
}

// Scanned codes make goods lines: a payment's fee lines take none, and it offers no import of codes.
TEST_P(ScanWindowTest, APaymentTakesNoScannedGoods) {
  dlgOrder& w = openWindow(71);
  QTest::mouseClick(w.chkShowFZInPut, Qt::LeftButton);
  const int rows = w.grdPage()->Rows();
  type(w.txtBarCode, QStringLiteral("6901000000017"));
  EXPECT_EQ(w.grdPage()->Rows(), rows);
  EXPECT_TRUE(winLines().isEmpty());
  QAction* item = w.FindMenuItem(w.tbrProp, QStringLiteral("Import"), QStringLiteral("ImpBarCode"));
  EXPECT_TRUE(!item || !item->isVisible());
}

// The goods picker of the manual page fills its boxes; closed without a choice, a later pick
// from any picker goes where that picker was opened for, not into these boxes.
TEST_P(ScanWindowTest, ACancelledGoodsPickerLeavesTheManualBoxes) {
  dlgOrder& w = openWindow(41);
  QTest::mouseClick(w.chkShowFZInPut, Qt::LeftButton);
  QTest::mouseClick(w.optInputMode[1], Qt::LeftButton);
  QTest::mouseClick(w.cmdBrow, Qt::LeftButton);
  frmGoods* picker = frmGoods::Shared();
  ASSERT_TRUE(picker && picker->isVisible());
  EXPECT_EQ(w.Model().mlngQuickPick, 1);
  picker->close();
  EXPECT_EQ(w.Model().mlngQuickPick, 0);
  auto b02 = std::make_shared<clsMtl>();
  b02->Code = QStringLiteral("B02");
  b02->name = QStringLiteral("香蕉");
  w.SetMtl(b02);
  EXPECT_EQ(w.txtCLCode->text(), QString());

  // A pick while it is open fills the boxes once.
  QTest::mouseClick(w.cmdBrow, Qt::LeftButton);
  w.SetMtl(b02);
  EXPECT_EQ(w.txtCLCode->text(), QStringLiteral("B02"));
  EXPECT_EQ(w.txtCLName->text(), QStringLiteral("香蕉"));
  EXPECT_EQ(w.Model().mlngQuickPick, 0);
}

// A source grid as the import window hands it over: row 0 titles, row 1 the match row, then
// the file's rows, with their numbers in column 0.
void ScanSource(FlexGrid& src, const QStringList& codes) {
  src.SetCols(2);
  src.SetFixedCols(1);
  src.SetFixedRows(1);
  src.SetRows(2 + int(codes.size()));
  src.SetColKey(1, QStringLiteral("BarCode"));
  src.SetTextMatrix(0, 1, QStringLiteral("条码"));
  for (int i = 0; i < codes.size(); ++i) {
    src.SetTextMatrix(2 + i, 0, QString::number(i + 1));
    src.SetTextMatrix(2 + i, 1, codes[i]);
  }
}

TEST_P(ScanWindowTest, AnImportTellsItsCountOpensItsLogAndSaysWhenTheLogCannotBeWritten) {
  dlgOrder& w = openWindow(57);
  QAction* item = w.FindMenuItem(w.tbrProp, QStringLiteral("Import"), QStringLiteral("ImpBarCode"));
  ASSERT_TRUE(item);
  EXPECT_TRUE(item->isVisible());
  EXPECT_EQ(item->text(), QStringLiteral("导入卡号"));
  item->trigger();
  dlgImpData* imp = dlgImpData::Instance(false);
  ASSERT_TRUE(imp && imp->isVisible());
  EXPECT_EQ(imp->Mode(), 1);

  QTemporaryDir dir;
  gSet.DftPathLog = QDir(dir.path()).filePath(QStringLiteral("log"));
  QStringList opened;
  Shell::SetLauncherForTests([&](const QString& what, const QStringList&) {
    opened << what;
    return true;
  });
  w.txtCLCode->setText(QStringLiteral("A01"));
  w.txtAmount->setText(QStringLiteral("1"));
  FlexGrid src;
  ScanSource(src, {"K1", "", "K2", "K1"});
  // Nothing else runs while the rows go in: a timer due at once waits for the import's end.
  bool fired = false;
  QTimer::singleShot(0, &w, [&] { fired = true; });
  modal.answer(QStringLiteral("成功导入2条记录!"), vbOK);
  w.GridImpMtlByBarCode(&src);
  EXPECT_FALSE(fired);
  EXPECT_EQ(winLines(), (QStringList{"A01:1@2", "A01:1@2"}));
  const QStringList logs = QDir(gSet.DftPathLog).entryList(QDir::Files);
  ASSERT_EQ(logs.size(), 1);
  ASSERT_EQ(opened.size(), 1);
  EXPECT_TRUE(opened[0].endsWith(logs[0]));
  // The file's rows are numbered in the import window's first column.
  EXPECT_EQ(src.TextMatrix(4, 0), QStringLiteral("3"));

  // A log folder that cannot be made: the count, and that the log is missing.
  const QString plain = QDir(dir.path()).filePath(QStringLiteral("plain"));
  QFile f(plain);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  gSet.DftPathLog = plain;
  ScanSource(src, {"K3", "K1"});
  QString said;
  modal.on(
      QStringLiteral("the import's end"), [](const ModalRequest& r) { return r.text.startsWith(QStringLiteral("成功导入")); },
      [&](const ModalRequest& r) {
        said = r.text;
        ModalAnswer a;
        a.result = vbOK;
        return a;
      });
  w.GridImpMtlByBarCode(&src);
  EXPECT_TRUE(said.startsWith(QStringLiteral("成功导入1条记录!\n扫描日志无法写入：") + plain)) << said.toStdString();
  EXPECT_EQ(opened.size(), 1);
  EXPECT_EQ(winLines().size(), 3);
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, ScanWindowTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
