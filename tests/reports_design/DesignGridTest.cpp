// The design mode's property grids: what the cell grid and the report grid show for the
// current cell and what an edit in them writes into the template; the design area itself.
#include "reports_design/DesignFixture.h"

namespace {
class DesignGridTest : public DesignTest {};
}  // namespace

TEST_F(DesignGridTest, TheCellGridShowsTheCellAndWritesItsRoles) {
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

TEST_F(DesignGridTest, CompanyVariablesAreChosenByNameAndKeptByKey) {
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

TEST_F(DesignGridTest, TheReportGridWritesTheSheetsSettings) {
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
  // The least records per page pad the report with that many rows: bounded as well.
  modal.answer(QStringLiteral("每页最少打印记录数必须是0到32767之间的整数，设置没有改变！"), vbOK);
  EXPECT_FALSE(edit(g, 6, QStringLiteral("2147483647")));
  EXPECT_EQ(s->UserValue(1, 2), 10);
}

TEST_F(DesignGridTest, TheDesignAreaEditsTheSheet) {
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

// The hidden string's "..." opens the text dialog with the string; OK writes the typed text.
TEST_F(DesignGridTest, TheHiddenStringIsEditedInTheTextDialog) {
  auto w = design(payList());
  ReportSheet* s = w->Sheet();
  s->SetUserString(3, 1, 3, 1, QStringLiteral("subrs2"));
  select(*w, 3, 1);
  QString shown;
  modal.answerDialog(QStringLiteral("dlgInput"), [&](QDialog* d) {
    auto* dlg = static_cast<dlgInput*>(d);
    shown = dlg->txtEditMul->toPlainText();
    dlg->txtEditMul->setPlainText(QStringLiteral("l_corpname|l_tel"));
    dlg->cmdOK->click();
    return d->result();
  });
  FlexGrid* g = w->grdPropEx;
  g->Select(8, 2);
  ASSERT_TRUE(g->EditCell());
  g->PressCellButton();
  EXPECT_EQ(shown, QStringLiteral("subrs2"));
  EXPECT_EQ(s->UserString(3, 1), QStringLiteral("l_corpname|l_tel"));
  EXPECT_EQ(g->EditText(), QStringLiteral("l_corpname|l_tel"));
}
