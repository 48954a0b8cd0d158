// The report window in design mode: the property grids and what they write, the designer's
// commands (cell roles, fixed header rows, page settings, formulas, the sub-table list), saving,
// the save question when leaving the design tab, and a template designed here, saved and
// opened again, filling as it was designed.
#include <QDir>
#include <QFile>
#include <QTabBar>
#include <QToolBar>
#include <functional>
#include <memory>

#include "platform/ui/FlexGrid.h"
#include "platform/ui/ReportSheet.h"
#include "reports/frmPreview.h"
#include "reports/frmPreviewDesignView.h"
#include "support/DialogFixture.h"
#include "system/SysSetting.h"

namespace {

class DesignTest : public DialogTest {
 protected:
  DesignTest() {
    gSet.DftPathRpt = install.file(QStringLiteral("Report"));
    exec(*gSys.DB, QStringLiteral("Create Table T_Pay (ID INT PRIMARY KEY, Name VARCHAR(50), Amount DOUBLE)"));
    exec(*gSys.DB, QStringLiteral("Insert Into T_Pay Values (1, '张三', 100), (2, '李四', 250.5)"));
  }

  // A list template: title, a header row, the band in row 3, a totals row; 6 columns so that
  // there is room to the right.
  QString payList() {
    ReportSheet s;
    s.SetRowCount(5);
    s.SetColumnCount(6);
    s.SetCellText(1, 1, QStringLiteral("工资表"));
    s.SetCellText(2, 1, QStringLiteral("姓名"));
    s.SetCellText(2, 2, QStringLiteral("金额"));
    s.SetDataField(3, 1, QStringLiteral("Name"));
    s.SetDataField(3, 2, QStringLiteral("Amount"));
    s.SetCellText(4, 1, QStringLiteral("合计"));
    s.SetCellText(5, 1, QStringLiteral("制表"));
    QDir().mkpath(gSet.DftPathRpt);
    const QString path = gSet.DftPathRpt + QStringLiteral("/工资表.tab");
    EXPECT_TRUE(s.SaveTemplate(path)) << s.LastError().toStdString();
    return path;
  }
  RecordsetPtr pay() { return gSys.DB->OpenRs(QStringLiteral("Select * From T_Pay Order By ID")); }

  // The window opened for design, as the input dialog's "报表设置" opens it.
  std::unique_ptr<frmPreview> design(const QString& path) {
    auto w = std::make_unique<frmPreview>();
    w->Init(1, path, QString(), pay(), pay());
    w->SetParms({}, QString(), nullptr);
    w->show();
    return w;
  }
  std::unique_ptr<frmPreview> preview(const QString& path) {
    auto w = std::make_unique<frmPreview>();
    w->Init(0, path, QString(), pay(), pay());
    w->SetParms({}, QString(), nullptr);
    w->show();
    return w;
  }

  // Makes (row, col) the current cell as a click in the design area does.
  static void select(frmPreview& w, int row, int col) { w.Sheet()->SetCurrentCell(row, col); }
  static void selectRange(frmPreview& w, int r1, int c1, int r2, int c2) {
    w.Sheet()->SetCurrentCell(r1, c1);
    w.Sheet()->SetSelection(r1, c1, r2, c2);
  }
  // Types text into a property grid's value cell and commits it as the grid's editor does; false
  // when the grid refused the edit.
  static bool edit(FlexGrid* g, int row, const QString& text) {
    g->Select(row, 2);
    if (!g->EditCell()) return false;
    g->SetEditText(text);
    return g->FinishEditing();
  }
  static QString value(FlexGrid* g, int row) { return g->TextMatrix(row, 2); }

  static std::unique_ptr<ReportSheet> reopen(const QString& path) {
    auto s = std::make_unique<ReportSheet>();
    EXPECT_TRUE(s->OpenTemplate(path)) << s->LastError().toStdString();
    return s;
  }

  ModalDriver modal;
};

}  // namespace

TEST_F(DesignTest, TheCellGridShowsTheCellAndWritesItsRoles) {
  auto w = design(payList());
  ASSERT_EQ(w->tabRpt->currentIndex(), 1);
  ReportSheet* s = w->Sheet();
  s->SetUserValue(3, 2, 3, 2, 1005);
  select(*w, 3, 2);
  FlexGrid* g = w->grdPropEx;
  EXPECT_EQ(value(g, 1), QStringLiteral("3"));
  EXPECT_EQ(value(g, 2), QStringLiteral("2"));
  EXPECT_EQ(value(g, 3), QStringLiteral("Amount"));
  EXPECT_EQ(value(g, 5), QStringLiteral("是"));
  EXPECT_EQ(value(g, 6), QStringLiteral("动态图片"));

  // Rows 1 to 3 are not for editing.
  EXPECT_FALSE(edit(g, 1, QStringLiteral("9")));
  // "二维码" in row 6 makes a QR cell: row 5 then reads "否".
  ASSERT_TRUE(edit(g, 6, QStringLiteral("二维码")));
  EXPECT_EQ(s->UserValue(3, 2), 6);
  select(*w, 1, 1);
  select(*w, 3, 2);
  EXPECT_EQ(value(g, 5), QStringLiteral("否"));
  EXPECT_EQ(value(g, 6), QStringLiteral("二维码"));

  struct Case {
    int row;
    QString text;
    qint32 userValue;
  } cases[] = {
      {6, QStringLiteral("无"), 0},       {7, QStringLiteral("1005"), 1005}, {5, QStringLiteral("否"), 0},
      {5, QStringLiteral("是"), 1005},    {6, QStringLiteral("一维码"), 5},  {6, QStringLiteral("随便"), 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(edit(g, c.row, c.text)) << c.text.toStdString();
    EXPECT_EQ(s->UserValue(3, 2), c.userValue) << c.row << " " << c.text.toStdString();
  }
  // A whole number only in row 7: anything else is refused with a message, the value kept.
  modal.answer(QStringLiteral("请输入一个整数！"), vbOK);
  EXPECT_FALSE(edit(g, 7, QStringLiteral("12abc")));
  EXPECT_EQ(s->UserValue(3, 2), 0);

  // The value row writes texts and formulas; "@公式" writes nothing.
  ASSERT_TRUE(edit(g, 4, QStringLiteral("=Sum(B3:B3)")));
  EXPECT_EQ(s->Formula(3, 2), QStringLiteral("=Sum(B3:B3)"));
  ASSERT_TRUE(edit(g, 4, QStringLiteral("@公式")));
  EXPECT_EQ(s->Formula(3, 2), QStringLiteral("=Sum(B3:B3)"));
  ASSERT_TRUE(edit(g, 4, QStringLiteral("Sum")));
  EXPECT_EQ(s->CellRawText(3, 2), QStringLiteral("Sum"));
}

TEST_F(DesignTest, CompanyVariablesAreChosenByNameAndKeptByKey) {
  exec(*gSys.DB, QStringLiteral("Delete From Sys_Info"));
  exec(*gSys.DB, QStringLiteral("Insert Into Sys_Info (Code, Name, Cont) Values ('CorpName', '公司名称', '示范公司')"));
  exec(*gSys.DB, QStringLiteral("Insert Into Sys_Info (Code, Name, Cont) Values ('Tel', '公司电话', '123')"));
  auto w = design(payList());
  ReportSheet* s = w->Sheet();
  select(*w, 1, 3);
  FlexGrid* g = w->grdPropEx;
  g->Select(9, 2);
  ASSERT_TRUE(g->EditCell());
  QStringList entries;
  for (int i = 0; i < g->ComboCount(); ++i) entries << g->ComboItem(i);
  EXPECT_EQ(entries, (QStringList{"无", "公司名称", "公司电话"}));
  g->SetEditText(QStringLiteral("公司名称"));
  ASSERT_TRUE(g->FinishEditing());
  EXPECT_EQ(s->UserString(1, 3), QStringLiteral("l_corpname"));
  select(*w, 1, 1);
  select(*w, 1, 3);
  EXPECT_EQ(value(g, 8), QStringLiteral("l_corpname"));
  EXPECT_EQ(value(g, 9), QStringLiteral("公司名称"));
  // A key that differs in letter case is no company variable; "无" empties the string.
  s->SetUserString(1, 3, 1, 3, QStringLiteral("L_CorpName"));
  select(*w, 1, 1);
  select(*w, 1, 3);
  EXPECT_EQ(value(g, 9), QString());
  ASSERT_TRUE(edit(g, 9, QStringLiteral("无")));
  EXPECT_EQ(s->UserString(1, 3), QString());
}

TEST_F(DesignTest, TheReportGridWritesTheSheetsSettings) {
  auto w = design(payList());
  ReportSheet* s = w->Sheet();
  select(*w, 2, 1);
  FlexGrid* g = w->grdProp;
  EXPECT_EQ(value(g, 1), QStringLiteral("5"));
  EXPECT_EQ(value(g, 2), QStringLiteral("6"));
  EXPECT_FALSE(edit(g, 1, QStringLiteral("9")));

  ASSERT_TRUE(edit(g, 3, QStringLiteral("是")));
  EXPECT_EQ(s->UserValue(1, 1), 1);
  ASSERT_TRUE(edit(g, 3, QStringLiteral("否")));
  EXPECT_EQ(s->UserValue(1, 1), 0);
  // A special kind in the same cell stays when "否" is chosen: it is no main/detail report.
  ASSERT_TRUE(edit(g, 10, QStringLiteral(" 1000 ")));
  EXPECT_EQ(s->UserValue(1, 1), 1000);
  EXPECT_EQ(value(g, 10), QStringLiteral("1000"));
  ASSERT_TRUE(edit(g, 3, QStringLiteral("否")));
  EXPECT_EQ(s->UserValue(1, 1), 1000);

  ASSERT_TRUE(edit(g, 5, QStringLiteral("20行")));
  EXPECT_EQ(s->RowsPerPage(), 20);
  ASSERT_TRUE(edit(g, 7, QStringLiteral("2")));
  EXPECT_EQ(s->FooterRows(), 2);
  ASSERT_TRUE(edit(g, 8, QStringLiteral("abc")));
  EXPECT_EQ(s->PreFooterRows(), 0);
  ASSERT_TRUE(edit(g, 6, QStringLiteral("10")));
  EXPECT_EQ(s->UserValue(1, 2), 10);
  ASSERT_TRUE(edit(g, 9, QStringLiteral("2,7010|15,7012")));
  EXPECT_EQ(s->UserString(2, 2), QStringLiteral("2,7010|15,7012"));
  ASSERT_TRUE(edit(g, 4, QStringLiteral("2")));
  EXPECT_EQ(s->FixedHeaderRows(), 2);
  // Counts of rows beyond 16 bits are refused, the setting kept.
  modal.answer(QStringLiteral("行数必须是0到32767之间的整数！"), vbOK);
  EXPECT_FALSE(edit(g, 5, QStringLiteral("40000")));
  EXPECT_EQ(s->RowsPerPage(), 20);
}

TEST_F(DesignTest, CellRoleCommandsWorkOnTheSelection) {
  auto w = design(payList());
  ReportSheet* s = w->Sheet();
  selectRange(*w, 3, 1, 3, 2);
  modal.answer(QStringLiteral("已经成功设置一维码"), vbOK);
  w->tbToolBarEx_ButtonMenuClick(QStringLiteral("barcode"));
  EXPECT_EQ(s->UserValue(3, 1), 5);
  EXPECT_EQ(s->UserValue(3, 2), 5);
  // A bar-code range becomes QR cells without a question.
  modal.answer(QStringLiteral("已经成功设置二维码"), vbOK);
  w->tbToolBarEx_ButtonMenuClick(QStringLiteral("setqrcode"));
  EXPECT_EQ(s->UserValue(3, 2), 6);
  // Again on QR cells: the question, and No keeps them.
  modal.answer(QStringLiteral("已经是二维码，是否取消二维码效果，单击是取消二维码"), vbNo);
  w->tbToolBarEx_ButtonMenuClick(QStringLiteral("setqrcode"));
  EXPECT_EQ(s->UserValue(3, 1), 6);
  modal.answer(QStringLiteral("已经成功设置为图片打印状态"), vbOK);
  w->tbToolBarEx_ButtonMenuClick(QStringLiteral("SetAutoImg"));
  modal.answer(QStringLiteral("当前状态已经是动态图片打印状态,单击是取消图片打印状态"), vbYes);
  w->tbToolBarEx_ButtonMenuClick(QStringLiteral("SetAutoImg"));
  EXPECT_EQ(s->UserValue(3, 1), 0);
  EXPECT_EQ(s->UserValue(3, 2), 0);
}

TEST_F(DesignTest, FormulasGoWhereTheyBelong) {
  auto w = design(payList());
  ReportSheet* s = w->Sheet();
  // The vertical sum of the selected rows goes under them.
  selectRange(*w, 3, 2, 3, 2);
  w->tbToolBarEx_ButtonMenuClick(QStringLiteral("SumVert"));
  EXPECT_EQ(s->Formula(4, 2), QStringLiteral("=Sum(B3:B3)"));
  // Columns past Z have two letters.
  s->SetColumnCount(28);
  selectRange(*w, 2, 28, 3, 28);
  w->tbToolBarEx_ButtonMenuClick(QStringLiteral("SumVert"));
  EXPECT_EQ(s->Formula(4, 28), QStringLiteral("=Sum(AB2:AB3)"));

  select(*w, 5, 2);
  w->tbToolBarEx_ButtonMenuClick(QStringLiteral("PAGE"));
  EXPECT_EQ(s->Formula(5, 2), QStringLiteral("=\"第\"&Page()&\"页  共\"& MaxPage()&\"页\""));
  select(*w, 5, 3);
  w->tbToolBarEx_ButtonMenuClick(QStringLiteral("Now"));
  EXPECT_EQ(s->Formula(5, 3), QStringLiteral("=Now()"));

  // The page subtotal: only with footer rows, and only in them.
  const QString none = QStringLiteral("还未设置页脚行数或者页前脚行数，设置分页小计将无法起作用！");
  const QString notThere = QStringLiteral("页脚行数为 2行，设置分页小计必须在倒数 2行设置！");
  const QString done = QStringLiteral("已经成功设置缺省对SumP字段做分页小计，如果要对其他字段做分页小计，请修改SumP");
  modal.answer(none, vbOK);
  select(*w, 5, 4);
  w->tbToolBarEx_ButtonMenuClick(QStringLiteral("FieldPageCount"));
  EXPECT_EQ(s->Formula(5, 4), QString());
  s->SetFooterRows(2);
  modal.answer(notThere, vbOK);
  select(*w, 3, 4);
  w->tbToolBarEx_ButtonMenuClick(QStringLiteral("FieldPageCount"));
  EXPECT_EQ(s->Formula(3, 4), QString());
  modal.answer(done, vbOK);
  select(*w, 4, 4);
  w->tbToolBarEx_ButtonMenuClick(QStringLiteral("FieldPageCount"));
  EXPECT_EQ(s->Formula(4, 4), QStringLiteral("=FieldPageCount(\"@SumP\",0)"));
}

TEST_F(DesignTest, PageSettingsAskAndCheckTheirNumbers) {
  auto w = design(payList());
  ReportSheet* s = w->Sheet();
  struct Case {
    const char* key;
    QString prompt;  // the start of the explanation
    QString answer;
    std::function<qint64()> read;
    qint64 expected;
    bool refused = false;
  } cases[] = {
      {"SetOnePrintPageDetailZoneRows", QStringLiteral("说明：打印时每页显示的行数"), QStringLiteral("30"),
       [s] { return qint64(s->RowsPerPage()); }, 30},
      {"SetMinRows", QStringLiteral("说明：设置了每页最少打印的记录数之后"), QStringLiteral("12"),
       [s] { return qint64(s->UserValue(1, 2)); }, 12},
      {"SetPageFooterRows", QStringLiteral("说明：页脚的行从报表最后一行向上算起。   如"), QStringLiteral("2"),
       [s] { return qint64(s->FooterRows()); }, 2},
      {"SetPagePreFooterRows", QStringLiteral("说明：页前脚的行是从报表页脚前一行开始向上算起"), QStringLiteral("1"),
       [s] { return qint64(s->PreFooterRows()); }, 1},
      // Cancel (an empty answer) changes nothing; a text that is no number is said so.
      {"SetPageFooterRows", QStringLiteral("说明：页脚"), QString(), [s] { return qint64(s->FooterRows()); }, 2},
      {"SetPageFooterRows", QStringLiteral("说明：页脚"), QStringLiteral("两行"), [s] { return qint64(s->FooterRows()); }, 2,
       true},
      {"SetOnePrintPageDetailZoneRows", QStringLiteral("说明：打印时"), QStringLiteral("70000"),
       [s] { return qint64(s->RowsPerPage()); }, 30, true},
  };
  for (const Case& c : cases) {
    modal.answerInput(c.prompt, c.answer, ModalDriver::Contains);
    if (c.refused) modal.answer(QStringLiteral("输入的不是有效的数字，设置没有改变！"), vbOK);
    w->tbToolBarEx_ButtonMenuClick(QLatin1String(c.key));
    EXPECT_EQ(c.read(), c.expected) << c.key << " " << c.answer.toStdString();
  }
  // The sub-table list: Cancel keeps it; an answer replaces it.
  s->SetUserString(2, 2, 2, 2, QStringLiteral("2,7010"));
  modal.answerInput(QStringLiteral("说明： 设置多个子表属性"), QString(), ModalDriver::Contains);
  w->tbToolBarEx_ButtonMenuClick(QStringLiteral("SetSubRptList"));
  EXPECT_EQ(s->UserString(2, 2), QStringLiteral("2,7010"));
  modal.answerInput(QStringLiteral("说明： 设置多个子表属性"), QStringLiteral("2,7010|15,7012"), ModalDriver::Contains);
  w->tbToolBarEx_ButtonMenuClick(QStringLiteral("SetSubRptList"));
  EXPECT_EQ(s->UserString(2, 2), QStringLiteral("2,7010|15,7012"));
  EXPECT_EQ(modal.shown()[0].title, QStringLiteral("设置每页打印的行数"));
}

TEST_F(DesignTest, FixedHeaderRowsToggle) {
  auto w = design(payList());
  ReportSheet* s = w->Sheet();
  select(*w, 2, 1);
  modal.answer(QStringLiteral("已经成功设置将前【2】行固定行表头！"), vbOK);
  w->tbRptEx_ButtonClick(QStringLiteral("SetRowLabel"));
  EXPECT_EQ(s->FixedHeaderRows(), 2);
  QAction* button = nullptr;
  for (QAction* a : w->tbRptEx->actions())
    if (a->objectName() == QLatin1String("SetRowLabel")) button = a;
  ASSERT_TRUE(button);
  EXPECT_TRUE(button->isChecked());
  w->tbRptEx_ButtonClick(QStringLiteral("SetRowLabel"));
  EXPECT_EQ(s->FixedHeaderRows(), 0);
  EXPECT_FALSE(button->isChecked());
  // A merge across the boundary refuses.
  s->Merge(2, 3, 3, 3);
  modal.answer(QStringLiteral("设置固定表头失败，不能选择具有组合行的单元设置,请选择没有组合行的行设置！"), vbOK);
  w->tbRptEx_ButtonClick(QStringLiteral("SetRowLabel"));
  EXPECT_EQ(s->FixedHeaderRows(), 0);
  EXPECT_EQ(modal.shown().back().icon, vbCritical);
}

// Designed through the designer's own commands, saved, opened again: the file holds the design
// and fills as the design says.
TEST_F(DesignTest, ADesignedTemplateIsSavedAndFillsTheSameWhenReopened) {
  const QString path = payList();
  {
    auto w = design(path);
    ReportSheet* s = w->Sheet();
    select(*w, 3, 2);
    ASSERT_TRUE(edit(w->grdPropEx, 6, QStringLiteral("一维码")));
    ASSERT_TRUE(edit(w->grdPropEx, 6, QStringLiteral("无")));
    ASSERT_TRUE(edit(w->grdPropEx, 4, QStringLiteral("")));
    select(*w, 3, 2);
    w->tbToolBarEx_ButtonMenuClick(QStringLiteral("SumVert"));
    select(*w, 2, 1);
    modal.answer(QStringLiteral("已经成功设置将前【2】行固定行表头！"), vbOK);
    w->tbRptEx_ButtonClick(QStringLiteral("SetRowLabel"));
    ASSERT_TRUE(edit(w->grdProp, 7, QStringLiteral("1")));
    modal.answer(QStringLiteral("保存文件【") + path + QStringLiteral("】成功！"), vbOK);
    w->tbToolBar_ButtonClick(QStringLiteral("Save"));
    EXPECT_FALSE(s->IsModified());
  }
  auto saved = reopen(path);
  EXPECT_EQ(saved->Formula(4, 2), QStringLiteral("=Sum(B3:B3)"));
  EXPECT_EQ(saved->FixedHeaderRows(), 2);
  EXPECT_EQ(saved->FooterRows(), 1);
  EXPECT_EQ(saved->DataField(3, 2), QStringLiteral("Amount"));

  auto p = preview(path);
  const ReportSheet* s = p->Sheet();
  EXPECT_EQ(s->CellText(3, 1), QStringLiteral("张三"));
  EXPECT_EQ(s->CellText(4, 1), QStringLiteral("李四"));
  EXPECT_EQ(s->CellText(5, 2), QStringLiteral("350.5"));
  EXPECT_EQ(s->CellText(6, 1), QStringLiteral("制表"));
}

TEST_F(DesignTest, SaveAsNamesTheNewFileAndKeepsTheWindowsTemplate) {
  const QString path = payList();
  auto w = design(path);
  select(*w, 1, 1);
  ASSERT_TRUE(edit(w->grdPropEx, 4, QStringLiteral("薪资表")));
  const QString copy = gSet.DftPathRpt + QStringLiteral("/薪资表.tab");
  modal.answerFile(QString(), copy);
  modal.answer(QStringLiteral("另存为文件【") + copy + QStringLiteral("】成功！"), vbOK);
  w->tbToolBar_ButtonClick(QStringLiteral("SaveAs"));
  EXPECT_EQ(reopen(copy)->CellRawText(1, 1), QStringLiteral("薪资表"));
  EXPECT_EQ(reopen(path)->CellRawText(1, 1), QStringLiteral("工资表"));
  modal.answer(QStringLiteral("保存文件【") + path + QStringLiteral("】成功！"), vbOK);
  w->tbToolBar_ButtonClick(QStringLiteral("Save"));
  EXPECT_EQ(reopen(path)->CellRawText(1, 1), QStringLiteral("薪资表"));
}

// The print preview of design mode fills the report, and the designer then holds the unfilled
// template again: Save stores the design, never the data.
TEST_F(DesignTest, ADesignPreviewIsNeverSavedAsTheTemplate) {
  const QString path = payList();
  auto w = design(path);
  int previewRows = 0;
  modal.answerDialog(QStringLiteral("dlgPrintPreview"), [&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("启序打印预览"));
    previewRows = w->Sheet()->RowCount();
    return int(QDialog::Rejected);
  });
  w->tbToolBar_ButtonClick(QStringLiteral("PrintPreview"));
  EXPECT_EQ(previewRows, 6);
  EXPECT_EQ(w->Sheet()->RowCount(), 5);
  EXPECT_EQ(w->Sheet()->DataField(3, 1), QStringLiteral("Name"));
  modal.answer(QStringLiteral("保存文件【") + path + QStringLiteral("】成功！"), vbOK);
  w->tbToolBar_ButtonClick(QStringLiteral("Save"));
  auto saved = reopen(path);
  EXPECT_EQ(saved->RowCount(), 5);
  EXPECT_EQ(saved->CellRawText(3, 1), QString());
}

TEST_F(DesignTest, LeavingTheDesignTabAsksWhetherToSave) {
  const QString path = payList();
  auto w = design(path);
  ReportSheet* s = w->Sheet();
  // Nothing touched: no question.
  w->tabRpt->setCurrentIndex(0);
  w->tabRpt->setCurrentIndex(1);
  EXPECT_TRUE(modal.shown().empty());

  const QString question = QStringLiteral("报表已经修改,是否保存更改?");
  select(*w, 1, 1);
  ASSERT_TRUE(edit(w->grdPropEx, 4, QStringLiteral("改过")));
  modal.answer(question, vbNo);
  w->tabRpt->setCurrentIndex(0);
  w->tabRpt->setCurrentIndex(1);
  EXPECT_EQ(s->CellRawText(1, 1), QStringLiteral("工资表"));
  EXPECT_EQ(reopen(path)->CellRawText(1, 1), QStringLiteral("工资表"));

  select(*w, 1, 1);
  ASSERT_TRUE(edit(w->grdPropEx, 4, QStringLiteral("改过")));
  modal.answer(question, vbYes);
  w->tabRpt->setCurrentIndex(0);
  EXPECT_EQ(reopen(path)->CellRawText(1, 1), QStringLiteral("改过"));
}

TEST_F(DesignTest, TheDesignAreaEditsTheSheet) {
  auto w = design(payList());
  frmPreviewDesignView* v = w->grdDesign;
  ASSERT_TRUE(v);
  v->Refresh();
  EXPECT_EQ(v->model()->rowCount(), 5);
  const QModelIndex b3 = v->model()->index(2, 1);
  v->setCurrentIndex(b3);
  EXPECT_EQ(w->Sheet()->CurrentRow(), 3);
  EXPECT_EQ(w->Sheet()->CurrentCol(), 2);
  EXPECT_EQ(w->grdPropEx->TextMatrix(3, 2), QStringLiteral("Amount"));
  ASSERT_TRUE(v->model()->setData(b3, QStringLiteral("=1+2")));
  EXPECT_EQ(w->Sheet()->Formula(3, 2), QStringLiteral("=1+2"));
  ASSERT_TRUE(v->model()->setData(b3, QStringLiteral("文字")));
  EXPECT_EQ(w->Sheet()->CellRawText(3, 2), QStringLiteral("文字"));
  w->Sheet()->SetColumnCount(30);
  v->Refresh();
  EXPECT_EQ(v->model()->headerData(27, Qt::Horizontal).toString(), QStringLiteral("AB"));
}
