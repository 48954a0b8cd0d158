// The bill window's line toolbar: which lines add and delete by the kind's lines, export and
// import, goods lines imported from a file through the bill's own line insertion (priced as
// picked goods are), the goods picture of the lines, and the bill's attachments.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QToolBar>
#include <malloc.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include "bills/clsFee.h"
#include "billwindow/dlgOrder.h"
#include "common/Vb.h"
#include "bills_model/OrderModelFixture.h"
#include "common/Vb.h"
#include "exchange/dlgImpData.h"
#include "goods/frmGoods.h"
#include "goods/mdlMtl.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysSetting.h"
#include "system/mdlReg.h"

namespace {

class LineBarTest : public OrderModelTest {
 protected:
  LineBarTest() : OrderModelTest(QStringLiteral("qx_linebar")) {}
  void SetUp() override {
    OrderModelTest::SetUp();
    if (IsSkipped()) return;
    testdb::InitProgramRegKeys();
    testdb::Exec(db(), QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice, Price1) Values "
                                      "(9001, 'LS01', '螺丝', '个', 2, 3, 2.8), (9002, 'LM01', '螺母', '个', 1, 2, 1.5), "
                                      "(9003, 'DP01', '垫片', '个', 0.5, 1, 1)"));
  }
  void TearDown() override {
    if (dlgImpData* imp = dlgImpData::Instance(false)) delete imp;
    win.reset();
    OrderModelTest::TearDown();
  }

  dlgOrder& openWindow(qint32 kind, const QString& code = {}) {
    win = std::make_unique<dlgOrder>();
    OrderRef ref;
    ref.Code = code;
    ref.OrderType = kind;
    ref.OperType = 3;
    win->Init(code.isEmpty() ? nullptr : &ref, kind, 0, 0, QString());
    win->Form_Load();
    return *win;
  }
  FlexGrid* grid() { return win->grdPage(); }
  int dataRows() { return grid()->Rows() - grid()->FixedRows(); }
  QString cell(int row, const char* key) { return grid()->TextMatrix(row, grid()->ColIndex(QString::fromLatin1(key))); }
  QString writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = QDir(install.root()).filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  // The line toolbar's 导入 with the file read into the import window, which is left open.
  dlgImpData* importWindow(const QString& csv) {
    win->tbrProp_ButtonClick(QStringLiteral("Import"));
    dlgImpData* imp = dlgImpData::Instance(false);
    if (!imp) return nullptr;
    imp->optDbType[2]->setChecked(true);
    imp->txtFile->setText(csv);
    imp->OpenSource(0);
    return imp;
  }

  // The import's closing message, answered and kept in `summary` each time it is shown.
  void readSummaries(QString& summary) {
    modal
        .on(
            "summary", [](const ModalRequest& r) { return r.text.startsWith(QStringLiteral("成功导入")); },
            [&summary](const ModalRequest& r) {
              summary = r.text;
              ModalAnswer a;
              a.result = vbOK;
              return a;
            })
        .reusable();
  }

  std::unique_ptr<dlgOrder> win;
};

TEST_P(LineBarTest, ToolbarsAsLaidOut) {
  dlgOrder& w = openWindow(31);
  QStringList shown;
  for (QAction* a : w.tbrProp->actions())
    if (a->isVisible()) shown << a->text();
  EXPECT_EQ(shown, (QStringList{"增加", "修改", "删除", "导入", "导出"}));
  QAction* excel = dlgOrder::FindButton(w.tbrProp, "Excel");
  ASSERT_TRUE(excel && excel->menu());
  EXPECT_EQ(excel->toolTip(), QStringLiteral("导出到Excel"));
  EXPECT_EQ(excel->menu()->actions().at(0)->text(), QStringLiteral("导出单价"));
  QAction* price = w.FindMenuItem(w.tbrProp, "Import", "ImpPrice");
  ASSERT_TRUE(price);
  EXPECT_EQ(price->text(), QStringLiteral("导入单价"));
  // The purchase receipt's attachments: the toolbar and the list are there.
  EXPECT_EQ(w.AttachTable(), QStringLiteral("JXC_IOCKFJ"));
  shown.clear();
  for (QAction* a : w.tbrPropEx->actions())
    if (a->isVisible()) shown << a->text();
  EXPECT_EQ(shown, (QStringList{"增加", "修改", "更名", "删除", "查看"}));
  EXPECT_TRUE(w.lstProp->isVisibleTo(&w));

  // A fee bill imports no goods lines.
  dlgOrder& fee = openWindow(71);
  EXPECT_FALSE(dlgOrder::FindButton(fee.tbrProp, "Import")->isVisible());
  EXPECT_TRUE(errors.empty());
}

// "增加" and "删除" work on the lines the kind holds: goods lines on goods bills (the
// production kinds above 2000 too), fee lines on fee bills, none on vouchers; "修改" does
// nothing.
TEST_P(LineBarTest, AddAndDeleteFollowTheKindsLines) {
  enum Lines { None, Goods, Fees };
  struct Case {
    qint32 kind;
    Lines lines;
  } cases[] = {{31, Goods}, {41, Goods}, {71, Fees}, {81, Fees}, {4702, Goods}, {5101, None}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    openWindow(c.kind);
    const int before = dataRows();
    win->tbrProp_ButtonClick(QStringLiteral("add"));
    if (c.lines == None) {
      EXPECT_EQ(dataRows(), before);
      continue;
    }
    ASSERT_EQ(dataRows(), before + 1);
    const QVariant data = grid()->RowData(grid()->Row());
    EXPECT_EQ(data.canConvert<clsFeePtr>() && data.value<clsFeePtr>() != nullptr, c.lines == Fees);
    EXPECT_EQ(mdlMtl::MtlOfRowData(data) != nullptr, c.lines == Goods);
    win->tbrProp_ButtonClick(QStringLiteral("Edit"));
    EXPECT_EQ(dataRows(), before + 1);
    grid()->SetIsSelected(grid()->Row(), true);
    modal.answer(QStringLiteral("删除下列行："), vbYes, ModalDriver::Contains);
    win->tbrProp_ButtonClick(QStringLiteral("DELETE"));
    EXPECT_EQ(dataRows(), before);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_P(LineBarTest, FindPicksGoodsOrAddsAFeeLine) {
  openWindow(71);
  win->tbrProp_ButtonClick(QStringLiteral("find"));
  EXPECT_EQ(dataRows(), 1);
  openWindow(31);
  win->tbrProp_ButtonClick(QStringLiteral("find"));
  EXPECT_EQ(dataRows(), 0);
  frmGoods* picker = frmGoods::Shared();
  ASSERT_TRUE(picker);
  EXPECT_TRUE(picker->isVisible());
  // The shared window goes with this data file: the next one opens it afresh.
  delete picker;
}

// The price-file entries of the drop-downs ask for the file to write or to read.
TEST_P(LineBarTest, PriceFileEntriesAskForTheirFile) {
  openWindow(31);
  modal.answerFile(QStringLiteral("mtl"), QString());
  modal.answerFile(QStringLiteral("mtl"), QString());
  win->tbrProp_ButtonMenuClick(QStringLiteral("ExpPrice"));
  win->tbrProp_ButtonMenuClick(QStringLiteral("impprice"));
  win->tbrProp_ButtonMenuClick(QStringLiteral("ImpBarCode"));
  ASSERT_EQ(modal.shown().size(), 2u);
  EXPECT_EQ(modal.shown()[0].kind, ModalKind::SaveFile);
  EXPECT_EQ(modal.shown()[1].kind, ModalKind::OpenFile);
  EXPECT_EQ(dataRows(), 0);
}

// Goods lines from a file: each code's goods item through the bill's line insertion (a receipt
// at cost, a delivery at the sale price the user's option names), the file's quantity and, when
// it has one, its price; unknown codes, codes already on the lines and quantities that are no
// numbers are named and left out. The next save recomputes the totals.
TEST_P(LineBarTest, ImportedGoodsLinesArePricedAsPickedOnes) {
  const QString csv = writeFile(QStringLiteral("lines.csv"),
                                QByteArray("商品编码,数量,备注\nLS01,10,first\nXX99,3,\nLM01,abc,\nLM01,4,\n"));
  dlgOrder& w = openWindow(31);
  EXPECT_FALSE(w.Model().mbNeedCalc);
  dlgImpData* imp = importWindow(csv);
  ASSERT_TRUE(imp);
  EXPECT_TRUE(w.Model().mbNeedCalc);
  EXPECT_EQ(imp->Mode(), 1);
  EXPECT_EQ(imp->grdTbl->ColKey(1), QStringLiteral("CLCode"));
  EXPECT_EQ(imp->grdTbl->ColKey(2), QStringLiteral("Amount"));
  QString summary;
  readSummaries(summary);
  imp->CheckImportReady();
  EXPECT_TRUE(summary.startsWith(QStringLiteral("成功导入2条记录!"))) << summary.toStdString();
  EXPECT_TRUE(summary.contains(QStringLiteral("以下编码 XX99 在系统中的基本商品资料不存在，无法导入!")));
  EXPECT_TRUE(summary.contains(QStringLiteral("数量[abc]不是数字")));
  ASSERT_EQ(dataRows(), 2);
  const int first = grid()->FixedRows();
  EXPECT_EQ(cell(first, "CLName"), QStringLiteral("螺丝"));
  EXPECT_EQ(vb::Val(cell(first, "Amount")), 10);
  EXPECT_EQ(vb::Val(cell(first, "Price")), 2);  // the cost price of a receipt
  EXPECT_EQ(vb::Val(cell(first, "SumP")), 20);
  EXPECT_EQ(cell(first, "Remark"), QStringLiteral("first"));
  EXPECT_EQ(cell(first + 1, "CLCode"), QStringLiteral("LM01"));
  EXPECT_TRUE(w.Model().mbChanged);

  // With "编码相同时弹出提示" (hidden here, kept from the record imports) a code on the lines
  // is not taken again; a price in the file wins over the goods item's.
  const QString again = writeFile(QStringLiteral("again.csv"), QByteArray("商品编码,数量,单价\nLS01,1,9\nDP01,2,7.5\n"));
  imp->chkCheck->setChecked(true);
  imp->txtFile->setText(again);
  imp->OpenSource(0);
  imp->CheckImportReady();
  EXPECT_TRUE(summary.startsWith(QStringLiteral("成功导入1条记录!"))) << summary.toStdString();
  EXPECT_TRUE(summary.contains(QStringLiteral("以下编码 LS01 已经存在，不能重复导入!"))) << summary.toStdString();
  ASSERT_EQ(dataRows(), 3);
  EXPECT_EQ(cell(first + 2, "CLCode"), QStringLiteral("DP01"));
  EXPECT_DOUBLE_EQ(vb::Val(cell(first + 2, "Price")), 7.5);
  EXPECT_DOUBLE_EQ(vb::Val(cell(first + 2, "SumP")), 15);
  imp->hide();
  EXPECT_TRUE(errors.empty());
}

// Cells that cannot be taken as they read are refused, each named with its row, and only the
// other lines come in: a workbook formula the file holds no result for (it is neither 1 nor the
// goods price), and a code holding a NUL (which would cut the goods lookup's statement).
TEST_P(LineBarTest, FormulasWithoutResultsAndCodesWithANulAreRefusedByRow) {
  const QString xlsx = QDir(install.root()).filePath(QStringLiteral("lines.xlsx"));
  {
    QuaZip zip(xlsx);
    ASSERT_TRUE(zip.open(QuaZip::mdCreate));
    const auto put = [&](const char* part, const QByteArray& bytes) {
      QuaZipFile f(&zip);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(part))));
      f.write(bytes);
    };
    const auto text = [](const char* ref, const char* t) {
      return "<c r=\"" + QByteArray(ref) + "\" t=\"inlineStr\"><is><t>" + QByteArray(t) + "</t></is></c>";
    };
    put("xl/workbook.xml",
        "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    put("xl/_rels/workbook.xml.rels",
        "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
    put("xl/worksheets/sheet1.xml",
        "<worksheet><sheetData><row r=\"1\">" + text("A1", "商品编码") + text("B1", "数量") + text("C1", "单价") +
            "</row><row r=\"2\">" + text("A2", "LS01") + "<c r=\"B2\"><f>1/0</f></c></row><row r=\"3\">" +
            text("A3", "LM01") + "<c r=\"B3\"><v>2</v></c><c r=\"C3\"><f>2+2</f></c></row><row r=\"4\">" +
            text("A4", "DP01") + "<c r=\"B4\"><f>1+2</f><v>3</v></c></row></sheetData></worksheet>");
  }
  openWindow(31);
  win->tbrProp_ButtonClick(QStringLiteral("Import"));
  dlgImpData* imp = dlgImpData::Instance(false);
  ASSERT_TRUE(imp);
  imp->optDbType[0]->setChecked(true);
  imp->txtFile->setText(xlsx);
  imp->OpenSource(0);
  QString summary;
  readSummaries(summary);
  imp->CheckImportReady();
  EXPECT_EQ(summary, QStringLiteral("成功导入1条记录!\r第1行 LS01：数量[=1/0]不是数字\r第2行 LM01：单价[=2+2]不是数字"));
  ASSERT_EQ(dataRows(), 1);
  EXPECT_EQ(cell(grid()->FixedRows(), "CLCode"), QStringLiteral("DP01"));
  EXPECT_EQ(vb::Val(cell(grid()->FixedRows(), "Amount")), 3);

  const QString csv = writeFile(QStringLiteral("nul.csv"),
                                QByteArray("商品编码,数量\nLS01,1\n") + QByteArray("LS\0", 3) + "01,2\n");
  imp->optDbType[2]->setChecked(true);
  imp->txtFile->setText(csv);
  imp->OpenSource(0);
  imp->CheckImportReady();
  EXPECT_EQ(summary, QStringLiteral("成功导入1条记录!\r第2行 LS\\001：编码含有不能保存的空字符(NUL)"));
  EXPECT_EQ(dataRows(), 2);
  imp->hide();
  EXPECT_TRUE(errors.empty()) << errors[0].description.toStdString();
}

// What an imported line holds, measured on the heap over 3,000 lines: each goods item loaded
// kept its own lower-case copy of every column's name as its fields' keys, 14 KB a line here
// (100,000 lines took 1.9 GB); with the names shared, each line still held every column of its
// goods row, about 9.7 KB. Lines of one goods item now share that row: a line is its own
// members and its grid row, under 3 KB.
TEST_P(LineBarTest, ImportedLinesShareTheirColumnNames) {
  QByteArray csv = "商品编码,数量\n";
  const int n = 3000;
  for (int i = 0; i < n; ++i)
    csv += (i % 3 == 0 ? "LS01" : i % 3 == 1 ? "LM01" : "DP01") + QByteArray(",") + QByteArray::number(i % 5 + 1) + "\n";
  openWindow(31);
  dlgImpData* imp = importWindow(writeFile(QStringLiteral("many.csv"), csv));
  ASSERT_TRUE(imp);
  modal.answer(QStringLiteral("成功导入3000条记录!"), vbOK);
  malloc_trim(0);
  const double before = double(mallinfo2().uordblks);
  imp->CheckImportReady();
  malloc_trim(0);
  const double perLine = (double(mallinfo2().uordblks) - before) / n;
  EXPECT_EQ(dataRows(), n);
  EXPECT_LT(perLine, 4000);
  // Lines of one goods item keep their own quantities and sums.
  const int first = grid()->FixedRows();
  for (const int i : {0, 3, 6}) {
    EXPECT_EQ(cell(first + i, "CLCode"), QStringLiteral("LS01"));
    EXPECT_EQ(vb::Val(cell(first + i, "Amount")), i % 5 + 1);
    EXPECT_EQ(vb::Val(cell(first + i, "SumP")), 2 * (i % 5 + 1));
  }
  imp->hide();
  EXPECT_TRUE(errors.empty());
}

TEST_P(LineBarTest, ADeliveryImportsAtTheSalePriceOfTheUsersOption) {
  const qint32 priceType = gSet.DftPriceType;
  gSet.DftPriceType = 1;  // the first price list
  const QString csv = writeFile(QStringLiteral("sale.csv"), QByteArray("商品编码,数量\nLS01,2\n"));
  openWindow(41);
  dlgImpData* imp = importWindow(csv);
  ASSERT_TRUE(imp);
  modal.answer(QStringLiteral("成功导入1条记录!"), vbOK);
  imp->CheckImportReady();
  gSet.DftPriceType = priceType;
  ASSERT_EQ(dataRows(), 1);
  EXPECT_DOUBLE_EQ(vb::Val(cell(grid()->FixedRows(), "Price")), 2.8);
  imp->hide();
  EXPECT_TRUE(errors.empty());
}

// The goods picture: the goods items of all lines or of the current line, each once, shown as
// the pictures stored for them.
TEST_P(LineBarTest, TheGoodsPictureShowsThePicturesOfTheLinesGoods) {
  openWindow(31);
  for (const char* code : {"LS01", "LM01", "LS01", "NONE"}) {
    win->tbrProp_ButtonClick(QStringLiteral("add"));
    grid()->SetTextMatrix(grid()->Row(), grid()->ColIndex(QStringLiteral("CLCode")), QString::fromLatin1(code));
  }
  EXPECT_EQ(win->SeeImgIds(1), (QList<qint32>{9001, 9002}));
  grid()->SetRow(grid()->FixedRows() + 1);
  EXPECT_EQ(win->SeeImgIds(0), (QList<qint32>{9002}));
  grid()->SetRow(0);  // the title row: nothing
  EXPECT_TRUE(win->SeeImgIds(0).isEmpty());

  // Goods without pictures say so.
  modal.answer(QStringLiteral("所选商品没有图片！"), vbOK);
  win->ProcSeeImg(1);

  testdb::Exec(db(), QStringLiteral("Insert Into Pub_CJImg (ID, ObjID, OrderNo, FileName, FilePath, FileExt) Values "
                                    "(1, 9001, 1, '螺丝正面', '', 'png'), (2, 9002, 1, '螺母', '', 'png'), "
                                    "(3, 9003, 1, '别的', '', 'png')"));
  QStringList pictures;
  modal.answerDialog(QStringLiteral("dlgSeeImg"), [&](QDialog* d) {
    if (auto* list = d->findChild<QListWidget*>(QStringLiteral("lstImg")))
      for (int i = 0; i < list->count(); ++i) pictures << list->item(i)->text();
    return 0;
  });
  win->ProcSeeImg(1);
  EXPECT_EQ(pictures, (QStringList{"螺丝正面", "螺母"}));
  EXPECT_TRUE(errors.empty());
}

// Attachments belong to a stored bill: added under its ID and listed when it is shown; a bill
// not saved yet has none to add to.
TEST_P(LineBarTest, AttachmentsOfAStoredBill) {
  const QString photos = QDir(install.root()).filePath(QStringLiteral("photos"));
  QDir().mkpath(photos);
  gSet.DftPathPhoto = photos;
  const QString file = writeFile(QStringLiteral("delivery-note.pdf"), QByteArray("%PDF-1.4 note"));

  dlgOrder& fresh = openWindow(31);
  modal.answer(QStringLiteral("无主项目或者主属性，无法增加图片"), vbOK, ModalDriver::Contains);
  fresh.tbrPropEx_ButtonClick(QStringLiteral("Add"));
  EXPECT_EQ(testdb::Scalar(db(), QStringLiteral("Select Count(*) From JXC_IOCKFJ")).toInt(), 0);

  const clsOrder stored = storeBill(31, "RK1");
  dlgOrder& w = openWindow(31, "RK1");
  ASSERT_GT(stored.ID, 0);
  EXPECT_EQ(w.lstProp->count(), 0);
  modal.answerFiles(QString(), {file});
  w.tbrPropEx_ButtonClick(QStringLiteral("add"));
  EXPECT_EQ(testdb::Rows(db(), QStringLiteral("Select ObjID, FileName From JXC_IOCKFJ")),
            (QStringList{QString::number(stored.ID) + QStringLiteral("|delivery-note")}));
  ASSERT_EQ(w.lstProp->count(), 1);

  // Shown again, the bill lists it; another bill does not.
  storeBill(31, "RK2");
  dlgOrder& other = openWindow(31, "RK2");
  EXPECT_EQ(other.lstProp->count(), 0);
  dlgOrder& again = openWindow(31, "RK1");
  ASSERT_EQ(again.lstProp->count(), 1);
  EXPECT_EQ(again.lstProp->item(0)->text(), QStringLiteral("delivery-note"));
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, LineBarTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
