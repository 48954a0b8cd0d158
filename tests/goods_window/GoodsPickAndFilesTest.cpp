// The goods window as a picker (what each caller receives, in which order), the goods library
// file (export, browse, import) and the printouts' refusals, on both engines.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "dialogs/dlgInput.h"
#include "goods/mdlMtl.h"
#include "goods_window/GoodsWindowFixture.h"
#include "objects/mdlObjectRecode.h"
#include "platform/ui/ModalSeam.h"
#include "system/ReportLink.h"

namespace {

// A caller that offers the picker's operations and records what it gets.
class GoodsCaller : public QWidget, public IGoodsReceiver {
 public:
  // Each entry is the operation and the item's code parted by a blank, such as "InsertMtl B02", so
  // comparing one list checks operation, item and order together.
  QStringList calls;
  // Runs parallel to calls: entry i is the object behind calls[i]. The shared pointers are kept so
  // a test can compare identity, not just codes.
  QList<clsMtlPtr> lines;
  FlexGrid grid;
  void SetMtl(const clsMtlPtr& m) override { note("SetMtl", m); }
  void InsertMtl(const clsMtlPtr& m) override {
    note("InsertMtl", m);
    // An insert adds a row as a bill would, giving the picker something to number afterwards.
    // SetMtl and ReplaceMtl leave the row count alone.
    grid.SetRows(grid.Rows() + 1);
  }
  void ReplaceMtl(const clsMtlPtr& m) override { note("ReplaceMtl", m); }
  FlexGrid* GoodsLineGrid() override { return &grid; }
  QString ReceiverName() const override { return QStringLiteral("frmBill"); }

 private:
  // m must not be null, since its code is read for the entry.
  void note(const char* op, const clsMtlPtr& m) {
    calls << QLatin1String(op) + QLatin1Char(' ') + m->Code;
    lines << m;
  }
};

}  // namespace

TEST_P(GoodsWindowTest, APickerHandsTheChosenLinesToItsCaller) {
  GoodsCaller caller;
  caller.grid.SetCols(2);
  // With one fixed row, line n stands in row n, which is why the numbering check below looks for
  // "2" in row 2, column 0.
  caller.grid.SetFixedRows(1);
  frmGoods* w = open(1, &caller, 0);
  chooseGroup(2);
  FlexGrid* g = w->grdPage;

  // A double-click hands the row's own line, priced at its sale price.
  selectCode(QStringLiteral("B02"));
  w->grdPage_DblClick();
  w->grdPage_DblClick();
  ASSERT_EQ(caller.calls, (QStringList{"InsertMtl B02", "InsertMtl B02"}));
  // Pointer comparison: both double-clicks hand over the same object, not a fresh copy each time.
  EXPECT_EQ(caller.lines[0], caller.lines[1]);
  EXPECT_DOUBLE_EQ(caller.lines[0]->OriginPrice(), 0.8);

  // "插入商品" hands every selected row in selection order and renumbers the caller's lines.
  caller.calls.clear();
  // Any earlier selection of B02 is dropped first. The rows are handed over in selection order, so
  // a leftover B02 could come before A01.
  for (int r = g->FixedRows(); r < g->Rows(); ++r) g->SetIsSelected(r, false);
  for (int r = g->FixedRows(); r < g->Rows(); ++r) g->SetIsSelected(r, true);
  w->ExecPopupCmd(1);
  EXPECT_EQ(caller.calls, (QStringList{"InsertMtl A01", "InsertMtl B02"}));
  EXPECT_EQ(caller.grid.TextMatrix(2, 0), QStringLiteral("2"));
  // "替换商品" hands the first selected row only.
  caller.calls.clear();
  // Both rows are still selected from the step before. A01 was selected first, so it is the one
  // handed over.
  w->ExecPopupCmd(2);
  EXPECT_EQ(caller.calls, QStringList{"ReplaceMtl A01"});

  // A caller filling one field gets SetMtl from the double-click.
  w->SetEditTextBox();
  caller.calls.clear();
  selectCode(QStringLiteral("A01"));
  // The same double-click gave InsertMtl earlier; SetEditTextBox is what turns it into SetMtl.
  w->grdPage_DblClick();
  EXPECT_EQ(caller.calls, QStringList{"SetMtl A01"});
  // The picker's list menu offers only its three commands.
  EXPECT_EQ(frmGoods::PopupItems(2).size(), 3);
}

// Here the receiver is another goods window. Its bill-of-materials tab, index 2, collects the
// picked goods as components of its current item, and refuses a code already listed as well as the
// item's own code.
TEST_P(GoodsWindowTest, AGoodsWindowCollectsPickedComponentsOnce) {
  frmGoods* owner = open();
  owner->TabProp->setCurrentIndex(2);
  chooseGroup(3);
  // Group 3 holds only C03, which becomes the current item and so the parent of whatever is
  // picked.
  ASSERT_TRUE(owner->mcMtl);
  frmGoods picker;
  picker.Init(1, owner, clsMtlPtr());
  picker.show();
  QApplication::processEvents();
  QTreeWidgetItem* root = mdlIndex::NodeByKey(picker.treeGroup, QStringLiteral("1K"));
  ASSERT_TRUE(root);
  // The root lists every group, so both A01 and the owner's own C03 can be picked from one list.
  picker.treeGroup_NodeClick(root);
  FlexGrid* pg = picker.grdPage;
  // Makes the row with this code current and double-clicks it. A failed ASSERT leaves only this
  // lambda, so the test itself runs on to its later checks.
  auto pick = [&](const char* code) {
    const int r = pg->FindRow(QString::fromLatin1(code), pg->FixedRows(), pg->ColIndex(QStringLiteral("Code")), false);
    ASSERT_GE(r, pg->FixedRows());
    pg->SetRow(r);
    picker.grdPage_DblClick();
  };
  pick("A01");
  modal.answer(QStringLiteral("编码【a01】 已经存在！请重新选择!"), vbOK);
  // Called directly, because the picker's rows hold only the stored spelling. "a01" is refused
  // against the listed "A01", so the duplicate check ignores case, and the message repeats the
  // code as it was given.
  EXPECT_FALSE(owner->InsertMtlBom(std::make_shared<clsMtl>([] {
    clsMtl m;
    m.Code = QStringLiteral("a01");
    return m;
  }())));
  modal.answer(QStringLiteral("编码【C03】 跟主编码相同，请重新选择!"), vbOK);
  pick("C03");
  // Only the first pick got through: neither refusal left a row behind, and a new component starts
  // with amount 1.
  EXPECT_EQ(listed(owner->grdProp[2]), QStringList{"A01"});
  EXPECT_EQ(listed(owner->grdProp[2], "Amount"), QStringList{"1"});
  // The component is a line of its own: saving it never touches the picker's row.
  const int a01 = pg->FindRow(QStringLiteral("A01"), pg->FixedRows(), pg->ColIndex(QStringLiteral("Code")), false);
  EXPECT_NE(mdlMtl::MtlOfRowData(owner->grdProp[2]->RowData(owner->grdProp[2]->FixedRows())),
            mdlMtl::MtlOfRowData(pg->RowData(a01)));
  picker.close();
}

TEST_P(GoodsWindowTest, ALibraryFileIsExportedBrowsedAndImportedWhole) {
  exec("Insert Into SC_BOM (ID, ParentCode, Code, Name, Amount, OrderNo) Values (1, 'C03', 'A01', '螺丝', 2, 1)");
  const QString path = install.root() + QStringLiteral("/goods.mtl");
  frmGoods* w = open();
  modal.answer(QStringLiteral("保存成功!"), vbOK);
  w->ProcSaveDBFile(path);
  {
    // This link lives only in the block, so it is gone before the window opens the same file
    // below.
    DataLink file;
    file.DBSource = path;
    ASSERT_TRUE(file.Open());
    EXPECT_EQ(testdb::Rows(file, QStringLiteral("Select Code, GroupID From Pub_CJB Order By ID")),
              (QStringList{"A01|2", "B02|2", "C03|3"}));
    EXPECT_EQ(testdb::Rows(file, QStringLiteral("Select Count(*) From Pub_CJGroup")), QStringList{"3"});
    EXPECT_EQ(testdb::Rows(file, QStringLiteral("Select ParentCode, Code From SC_BOM")), QStringList{"C03|A01"});
  }

  // Browsing the file: an audit writes the file's goods row, never the data file's.
  w->ProcOpenDBFile(path);
  chooseGroup(2);
  selectCode(QStringLiteral("A01"));
  modal.answer(QStringLiteral("单据审核成功！"), vbOK);
  w->ProcAudit(1);
  // ID 1 exists in both databases, so the two queries together tell which one the audit wrote: 0
  // here and 1 in the file.
  EXPECT_EQ(rows("Select CheckFlag From Pub_CJB Where ID=1"), QStringList{"0"});
  {
    DataLink file;
    file.DBSource = path;
    ASSERT_TRUE(file.Open());
    EXPECT_EQ(testdb::Rows(file, QStringLiteral("Select CheckFlag From Pub_CJB Where ID=1")), QStringList{"1"});
    // The new name and the audit flag now exist only in the library file. Finding both in the data
    // file after the import shows that the rows came from there.
    testdb::Exec(file, QStringLiteral("Update Pub_CJB Set Name='新螺丝' Where ID=1"));
  }

  // Importing replaces the data file's goods by the file's, twice giving the same result.
  w->Init(0, nullptr, clsMtlPtr());
  // X08 is only in the data file. It must be gone afterwards, because an import replaces the goods
  // and does not merge them.
  exec("Insert Into Pub_CJB (ID, GroupID, Code, Name) Values (8, 2, 'X08', '多余')");
  // Each of the two imports shows this message, so one registered answer has to serve twice.
  modal.answer(QStringLiteral("导入成功，请退出该界面后，再重新开启！"), vbOK).reusable();
  w->ProcImpMtlFile(path);
  w->ProcImpMtlFile(path);
  EXPECT_EQ(rows("Select ID, Code, Name, CheckFlag From Pub_CJB Order By ID"),
            (QStringList{"1|A01|新螺丝|1", "2|B02|螺母|0", "3|C03|电线|0"}));
  EXPECT_EQ(rows("Select ParentCode, Code From SC_BOM"), QStringList{"C03|A01"});
}

TEST_P(GoodsWindowTest, PrintsRefuseWithoutASelectionOrATemplate) {
  // Stands in for the report window and records what the print command passes to Init. It lives
  // only as long as the command keeps it, so the results go through pointers into the test's own
  // variables.
  struct StandIn : IReportWindow {
    QDialog dlg;
    QString* file;
    // Receives -1 for a null record set, which keeps it apart from an empty one with 0 rows.
    int* rowsSeen;
    QDialog* Dialog() override { return &dlg; }
    void Init(qint32, const QString& f, const QString&, RecordsetPtr rs, RecordsetPtr) override {
      *file = f;
      *rowsSeen = rs ? int(rs->RecordCount()) : -1;
    }
    void SetDirectToPrint(qint32) override {}
    void SetDataRSSub(RecordsetPtr, RecordsetPtr) override {}
    void SetParms(const QVariantMap&, const QString&, FlexGrid*) override {}
  };
  QString file;
  int seen = 0;
  // The factory is global and captures file and seen by reference, so it has to be reset before
  // this test ends and those variables vanish.
  mdlReport::SetReportWindowFactory([&] {
    auto w = std::make_unique<StandIn>();
    w->file = &file;
    w->rowsSeen = &seen;
    return std::unique_ptr<IReportWindow>(std::move(w));
  });
  // Both conditions are needed: the insert uses ID 1, and a second CorpName row under another ID
  // would leave two company names to choose from.
  exec("Delete From Sys_Info Where ID = 1 Or Code = 'CorpName'");
  exec("Insert Into Sys_Info (ID, Code, Cont) Values (1, 'CorpName', '某公司')");
  gSet.DftPathRpt = install.root() + QStringLiteral("/Report");
  frmGoods* w = open();
  const QString tpl = gSet.DftPathRpt + QStringLiteral("/仓库管理/商品条码标签.tab");
  // The template's folder is not created until after this call, so the first print stops at the
  // missing file.
  modal.answer(QStringLiteral("报表文件[") + tpl + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"), vbOK);
  w->ProcPrintMain(0, 0);
  QDir().mkpath(gSet.DftPathRpt + QStringLiteral("/仓库管理"));
  QFile f(tpl);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  // No goods chosen: nothing is printed, and the user is told.
  modal.answer(QStringLiteral("没有选择要打印的商品！"), vbOK);
  w->ProcPrintMain(0, 0);
  // Still empty after both refusals, so neither of them got as far as Init.
  EXPECT_TRUE(file.isEmpty());
  chooseGroup(2);
  for (int r = w->grdPage->FixedRows(); r < w->grdPage->Rows(); ++r) w->grdPage->SetIsSelected(r, true);
  modal.answerDialog(QStringLiteral("QDialog"), [](QDialog*) { return 1; });
  w->ProcPrintMain(0, 0);
  EXPECT_EQ(file, tpl);
  // One record for each selected item of group 2, A01 and B02.
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(w->mdicParms.value(QStringLiteral("l_corpname")), QStringLiteral("某公司"));
  mdlReport::SetReportWindowFactory({});
}

// With a library file open, the list's commands and a second 商品管理 write the file: the data
// file's rows with the same IDs stay as they were.
TEST_P(GoodsWindowTest, WithALibraryOpenTheListCommandsWriteTheLibrary) {
  // The data file keeps the order numbers 5 and 6, while the exported copy is set to 2 and 1
  // below. The values then show which database the later sort has written.
  exec("Insert Into SC_BOM (ID, ParentCode, Code, Name, Amount, OrderNo) Values (1, 'C03', 'A01', '螺丝', 2, 5), "
       "(2, 'C03', 'B02', '螺母', 1, 6)");
  const QString path = install.root() + QStringLiteral("/goods.mtl");
  frmGoods::OpenMaster();
  // A QPointer turns null when the window is destroyed, so the clean-up at the end works whether
  // or not close() already deletes it.
  QPointer<frmGoods> w = frmGoods::Shared();
  ASSERT_TRUE(w && w->isVisible());
  modal.answer(QStringLiteral("保存成功!"), vbOK);
  w->ProcSaveDBFile(path);
  // Stays open beside the window's own use of the file, to read back what each command has stored.
  DataLink file;
  file.DBSource = path;
  ASSERT_TRUE(file.Open());
  testdb::Exec(file, QStringLiteral("Update SC_BOM Set OrderNo=2 Where ID=1"));
  testdb::Exec(file, QStringLiteral("Update SC_BOM Set OrderNo=1 Where ID=2"));
  auto fileRows = [&](const char* sql) { return testdb::Rows(file, QString::fromUtf8(sql)); };
  w->ProcOpenDBFile(path);
  // Works on the shared window that OpenMaster created. Group 2 has the node key "2K".
  auto choose = [&](qint64 group) {
    QTreeWidgetItem* node = mdlIndex::NodeByKey(w->treeGroup, QString::number(group) + QLatin1Char('K'));
    EXPECT_TRUE(node);
    if (!node) return;
    w->treeGroup->setCurrentItem(node);
    w->treeGroup_NodeClick(node);
  };
  choose(2);
  FlexGrid* g = w->grdPage;
  for (int r = g->FixedRows(); r < g->Rows(); ++r) g->SetIsSelected(r, true);

  // 生成拼音码
  modal.answer(QStringLiteral("拼音码生成成功！"), vbOK);
  w->ExecPopupCmd(1092);
  // Two goods are selected, so two rows get a value. The condition leaves out null as well as
  // empty texts, because a comparison with null is not true in SQL.
  EXPECT_EQ(fileRows("Select Count(*) From Pub_CJB Where SName<>''"), QStringList{"2"});
  EXPECT_EQ(rows("Select Count(*) From Pub_CJB Where SName<>''"), QStringList{"0"});

  // 批量修改: the name of both selected goods
  modal.answerDialog(QStringLiteral("dlgInput"), [](QDialog* d) {
    auto* dlg = static_cast<dlgInput*>(d);
    // Entries begin with the column name and a bar. Matching from the start keeps "Name|" from
    // also hitting a name that merely ends in it, such as "SName|".
    for (int i = 0; i < dlg->cmbField->count(); ++i)
      if (dlg->cmbField->itemText(i).startsWith(QStringLiteral("Name|"))) dlg->cmbField->setCurrentIndex(i);
    // Made editable so that a text not in the drop-down list can be entered.
    dlg->cmbEdit->setEditable(true);
    dlg->cmbEdit->setEditText(QStringLiteral("库存件"));
    dlg->cmdOK->click();
    return int(QDialog::Accepted);
  });
  w->ExecPopupCmd(-2);
  EXPECT_EQ(fileRows("Select Name From Pub_CJB Where GroupID=2 Order By ID"), (QStringList{"库存件", "库存件"}));
  EXPECT_EQ(rows("Select Name From Pub_CJB Where GroupID=2 Order By ID"), (QStringList{"螺丝", "螺母"}));

  // 重编
  mdlDoc::SetReCodeDialogFn([](mdlDoc::ReCodeOptions& o) {
    // Prefix K and a length of 3 number the two goods K001 and K002: the length counts the digits
    // after the prefix, not the whole code.
    o.prefix = QStringLiteral("K");
    o.codeLen = 3;
    o.range = 1;
    return true;
  });
  w->tbrTop_ButtonClick(QStringLiteral("ReCode"));
  // The hook is global, so it is cleared as soon as the command is done.
  mdlDoc::SetReCodeDialogFn({});
  EXPECT_EQ(fileRows("Select Code From Pub_CJB Where GroupID=2 Order By ID"), (QStringList{"K001", "K002"}));
  EXPECT_EQ(rows("Select Code From Pub_CJB Order By ID"), (QStringList{"A01", "B02", "C03"}));

  // 按编码重新排序 on the bill-of-materials tab of C03
  choose(3);
  w->grdPage->SetRow(w->grdPage->FixedRows());
  // Called by hand with -1 as the row left, so that C03 becomes the current item and its
  // components are loaded for the tab.
  w->grdPage_AfterRowColChange(-1, w->grdPage->FixedRows());
  w->TabProp->setCurrentIndex(2);
  ASSERT_EQ(w->grdProp[2]->Rows() - w->grdProp[2]->FixedRows(), 2);
  w->ExecPopupCmd(17);
  // In the file A01 had 2 and B02 had 1; sorting by code swaps them to 1 and 2. The data file
  // still has 5 and 6.
  EXPECT_EQ(fileRows("Select Code, OrderNo From SC_BOM Order By ID"), (QStringList{"A01|1", "B02|2"}));
  EXPECT_EQ(rows("Select Code, OrderNo From SC_BOM Order By ID"), (QStringList{"A01|5", "B02|6"}));

  // 商品管理 chosen again keeps the library: a drag then moves the library's goods.
  frmGoods::OpenMaster();
  // The same window object comes back, not a new one on the data file.
  ASSERT_EQ(frmGoods::Shared(), w.data());
  choose(2);
  QTreeWidgetItem* electric = mdlIndex::NodeByKey(w->treeGroup, QStringLiteral("3K"));
  ASSERT_TRUE(electric);
  // The first listed row is the item with ID 1. The drop puts it in group 3 of the library, while
  // its namesake in the data file stays in group 2.
  w->DropRowsOnGroup({w->grdPage->FixedRows()}, electric);
  EXPECT_EQ(fileRows("Select GroupID From Pub_CJB Where ID=1"), QStringList{"3"});
  EXPECT_EQ(rows("Select GroupID From Pub_CJB Where ID=1"), QStringList{"2"});
  w->close();
  // The shared window is not left for later tests. If close() has already destroyed it, data() is
  // null and the delete does nothing.
  delete w.data();
}
