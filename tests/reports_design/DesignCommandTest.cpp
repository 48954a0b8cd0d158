// The designer's commands: cell roles, fixed header rows, page settings, formulas, the
// sub-table list, styles, borders, merges and rows; opening and saving templates, the save
// question when changes would be lost, and a template designed here, saved and opened again,
// filling as it was designed.
#include "reports_design/DesignFixture.h"

namespace {
class DesignCommandTest : public DesignTest {};
}  // namespace

TEST_F(DesignCommandTest, CellRoleCommandsWorkOnTheSelection) {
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

TEST_F(DesignCommandTest, FormulasGoWhereTheyBelong) {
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

TEST_F(DesignCommandTest, PageSettingsAskAndCheckTheirNumbers) {
  auto w = design(payList());
  ReportSheet* s = w->Sheet();
  struct Case {
    const char* key;
    QString prompt;  // the start of the explanation
    QString answer;
    std::function<qint64()> read;
    qint64 expected;
    bool refused = false;
    QString refusal = QStringLiteral("输入的不是有效的数字，设置没有改变！");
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
      // Each record short of the least is an empty copy of the band: the count is bounded.
      {"SetMinRows", QStringLiteral("说明：设置了每页最少打印的记录数之后"), QStringLiteral("2147483647"),
       [s] { return qint64(s->UserValue(1, 2)); }, 12, true,
       QStringLiteral("每页最少打印记录数必须是0到32767之间的整数，设置没有改变！")},
  };
  for (const Case& c : cases) {
    modal.answerInput(c.prompt, c.answer, ModalDriver::Contains);
    if (c.refused) modal.answer(c.refusal, vbOK);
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

TEST_F(DesignCommandTest, FixedHeaderRowsToggle) {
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
TEST_F(DesignCommandTest, ADesignedTemplateIsSavedAndFillsTheSameWhenReopened) {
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

TEST_F(DesignCommandTest, SaveAsNamesTheNewFileAndKeepsTheWindowsTemplate) {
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
TEST_F(DesignCommandTest, ADesignPreviewIsNeverSavedAsTheTemplate) {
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

TEST_F(DesignCommandTest, LeavingTheDesignTabAsksWhetherToSave) {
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
  modal.answer(QStringLiteral("保存文件【") + path + QStringLiteral("】成功！"), vbOK);
  w->tabRpt->setCurrentIndex(0);
  EXPECT_EQ(reopen(path)->CellRawText(1, 1), QStringLiteral("改过"));
}

// 是 on leaving the design tab saves as 保存 does: a workbook opened as the template is never
// written over (a template name is asked for), and a save that fails is said, keeping the
// design tab, its edits and the question at close.
TEST_F(DesignCommandTest, LeavingTheDesignTabSavesWithTheChecksOfSave) {
  const QString question = QStringLiteral("报表已经修改,是否保存更改?");
  QDir().mkpath(gSet.DftPathRpt);
  const QString book = gSet.DftPathRpt + QStringLiteral("/工资表.xlsx");
  {
    ReportSheet s;
    s.SetRowCount(2);
    s.SetColumnCount(2);
    s.SetCellText(1, 1, QStringLiteral("工资表"));
    ASSERT_TRUE(s.ExportWorkbook(book)) << s.LastError().toStdString();
  }
  auto bytes = [](const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QByteArray bookBytes = bytes(book);
  {
    auto w = design(book);
    select(*w, 1, 1);
    ASSERT_TRUE(edit(w->grdPropEx, 4, QStringLiteral("薪资表")));
    const QString copy = gSet.DftPathRpt + QStringLiteral("/薪资表.tab");
    modal.answer(question, vbYes);
    modal.answerFile(QString(), copy);
    modal.answer(QStringLiteral("另存为文件【") + copy + QStringLiteral("】成功！"), vbOK);
    w->tabRpt->setCurrentIndex(0);
    EXPECT_EQ(w->tabRpt->currentIndex(), 0);
    EXPECT_EQ(bytes(book), bookBytes);
    EXPECT_EQ(reopen(copy)->CellRawText(1, 1), QStringLiteral("薪资表"));
  }

  const QString path = payList();
  auto w = design(path);
  select(*w, 1, 1);
  ASSERT_TRUE(edit(w->grdPropEx, 4, QStringLiteral("改过")));
  ASSERT_TRUE(QDir(gSet.DftPathRpt).removeRecursively());
  modal.answer(question, vbYes);
  modal.answer(QStringLiteral("无法写入"), vbOK, ModalDriver::Contains);
  w->tabRpt->setCurrentIndex(0);
  EXPECT_EQ(w->tabRpt->currentIndex(), 1);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("报表设计"));
  EXPECT_EQ(w->Sheet()->CellRawText(1, 1), QStringLiteral("改过"));
  EXPECT_TRUE(w->DesignTouched());
  // Closing asks again; with the folder back, the edits are saved.
  ASSERT_TRUE(QDir().mkpath(gSet.DftPathRpt));
  modal.answer(question, vbYes);
  modal.answer(QStringLiteral("保存文件【") + path + QStringLiteral("】成功！"), vbOK);
  static_cast<QDialog*>(w.get())->done(QDialog::Rejected);
  EXPECT_EQ(reopen(path)->CellRawText(1, 1), QStringLiteral("改过"));
}

TEST_F(DesignCommandTest, StyleAndLayoutCommandsActOnTheSelection) {
  auto w = design(payList());
  ReportSheet* s = w->Sheet();
  QAction* bold = nullptr;
  for (QAction* a : w->tbToolBar->actions())
    if (a->objectName() == QLatin1String("Bold")) bold = a;
  ASSERT_TRUE(bold);
  selectRange(*w, 2, 1, 2, 2);
  w->tbToolBar_ButtonClick(QStringLiteral("Bold"));
  EXPECT_TRUE(s->CellBold(2, 1) && s->CellBold(2, 2));
  EXPECT_TRUE(bold->isChecked());
  w->tbToolBar_ButtonClick(QStringLiteral("Horz Center"));
  EXPECT_EQ(s->CellHAlign(2, 2), 2);
  // The thick outer frame of the selection, in the chosen line style.
  w->cmbLineStyle->setCurrentIndex(2);
  w->tbToolBar_ButtonMenuClick(QStringLiteral("DrawLine"), 1);
  EXPECT_EQ(s->BorderStyle(2, 1, 0), 2);
  EXPECT_EQ(s->BorderStyle(2, 2, 3), 2);
  w->tbToolBar_ButtonMenuClick(QStringLiteral("ClearCellBorder"), 0);
  EXPECT_EQ(s->BorderStyle(2, 1, 0), -1);

  w->tbRptEx_ButtonClick(QStringLiteral("cell combination"));
  int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
  EXPECT_TRUE(s->MergedRange(2, 2, &r1, &c1, &r2, &c2));
  w->tbRptEx_ButtonClick(QStringLiteral("cell uncombination"));
  EXPECT_FALSE(s->MergedRange(2, 2, &r1, &c1, &r2, &c2));
  select(*w, 4, 1);
  w->tbRptEx_ButtonClick(QStringLiteral("insert row"));
  EXPECT_EQ(s->RowCount(), 6);
  EXPECT_EQ(s->CellRawText(5, 1), QStringLiteral("合计"));
  select(*w, 4, 1);
  w->tbRptEx_ButtonClick(QStringLiteral("DeleteRow"));
  EXPECT_EQ(s->RowCount(), 5);
  EXPECT_EQ(s->CellRawText(4, 1), QStringLiteral("合计"));
}

TEST_F(DesignCommandTest, OpenShowsAnotherTemplateInTheDesigner) {
  const QString pay = payList();
  ReportSheet other;
  other.SetRowCount(2);
  other.SetColumnCount(2);
  other.SetCellText(1, 1, QStringLiteral("考勤表"));
  const QString otherPath = gSet.DftPathRpt + QStringLiteral("/考勤表.tab");
  ASSERT_TRUE(other.SaveTemplate(otherPath));
  auto w = design(pay);
  // A change not saved is asked about before the other template replaces it.
  select(*w, 2, 1);
  ASSERT_TRUE(edit(w->grdPropEx, 4, QStringLiteral("名字")));
  modal.answerFile(QString(), otherPath);
  modal.answer(QStringLiteral("报表已经修改,是否保存更改?"), vbNo);
  w->tbToolBar_ButtonClick(QStringLiteral("Open"));
  EXPECT_EQ(w->FileName(), otherPath);
  EXPECT_EQ(reopen(pay)->CellRawText(2, 1), QStringLiteral("姓名"));
  // Preview and back: design shows the opened template, not the first one.
  w->tabRpt->setCurrentIndex(0);
  w->tabRpt->setCurrentIndex(1);
  EXPECT_EQ(w->Sheet()->CellRawText(1, 1), QStringLiteral("考勤表"));
  // A file that is no template is named, and the designer keeps what it shows.
  const QString broken = gSet.DftPathRpt + QStringLiteral("/坏.tab");
  QFile f(broken);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("{\"format\": \"qxsheet\", \"rows\": ");
  f.close();
  modal.answerFile(QString(), broken);
  modal.answer(QStringLiteral("打开报表文件出错!"), vbOK, ModalDriver::Contains);
  w->tbToolBar_ButtonClick(QStringLiteral("Open"));
  EXPECT_EQ(w->FileName(), otherPath);
  EXPECT_EQ(w->Sheet()->CellRawText(1, 1), QStringLiteral("考勤表"));
}

// Closing the designer with changes not saved asks, as leaving the design tab does.
TEST_F(DesignCommandTest, ClosingTheDesignerWithChangesAsksWhetherToSave) {
  const QString path = payList();
  auto w = design(path);
  select(*w, 2, 1);
  ASSERT_TRUE(edit(w->grdPropEx, 4, QStringLiteral("名字")));
  modal.answer(QStringLiteral("报表已经修改,是否保存更改?"), vbYes);
  modal.answer(QStringLiteral("保存文件【") + path + QStringLiteral("】成功！"), vbOK);
  static_cast<QDialog*>(w.get())->done(QDialog::Rejected);
  EXPECT_EQ(reopen(path)->CellRawText(2, 1), QStringLiteral("名字"));
  // Saved and closed again: nothing to ask.
  auto again = design(path);
  static_cast<QDialog*>(again.get())->done(QDialog::Rejected);
  EXPECT_EQ(modal.shown().size(), 2u);
}
