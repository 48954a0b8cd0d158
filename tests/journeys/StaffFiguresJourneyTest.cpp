// A records office on its first day: two departments made, staff added through the input
// dialog into one and a sheet imported into the other. Ages and years of service are right in
// the list at once, the list after the import shows its count and its current record, and the
// statistics count each department and each age band by name. "导入" on the record's own page
// is refused.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>

#include "exchange/dlgImpData.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "input/dlgInputEx.h"
#include "journeys/Journey.h"
#include "platform/files/WorkbookWriter.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"
#include "reports/frmReport.h"

using namespace journey;

namespace {

// A day `years` whole years and some days before today: the age is exactly `years`.
QDate YearsAgo(int years) { return QDate::currentDate().addYears(-years).addDays(-10); }
QString Ymd(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

class StaffFiguresJourney : public JourneyTest {
 protected:
  // 增加 in the record window: code, name, birthday, hire date and "在职" in the input dialog.
  // The dates are set on their controls (typing dates is the dialog's own journey).
  void addStaffWithDates(const QString& code, const QString& name, const QDate& born, const QDate& hired) {
    modal.answerDialog(QStringLiteral("dlgInputEx"), [=](QDialog* d) {
      auto* dlg = static_cast<dlgInputEx*>(d);
      ControlItems* items = dlg->mCtrlItems;
      typeInto(items->GetItem(QStringLiteral("Code"))->txtBox, code);
      typeInto(items->GetItem(QStringLiteral("Name"))->txtBox, name);
      items->GetItem(QStringLiteral("Birthday"))->SetText(Ymd(born));
      items->GetItem(QStringLiteral("RZDate"))->SetText(Ymd(hired));
      chooseEmploymentState(items);
      clickToolButton(dlg->tbrTop, QStringLiteral("OK"));
      return d->result();
    });
    clickToolButton(recordWindow()->tbrTop[1], QStringLiteral("增加"));
  }
  // The list's cell of the column with the caption in the row of the name.
  QString listed(const QString& name, const QString& caption) {
    FlexGrid* g = recordWindow()->grdPage;
    const int row = gridRow(g, QStringLiteral("姓名"), name);
    return row < 0 ? QStringLiteral("<no row>") : g->TextMatrix(row, gridCol(g, caption));
  }
  QString writeBook(const QList<QStringList>& rows) {
    const QString path = QDir(install.root()).filePath(QStringLiteral("研发部员工.xlsx"));
    auto w = qxfiles::NewSheetWriter(qxfiles::SheetFileKind::Xlsx, QStringLiteral("员工"));
    EXPECT_TRUE(w->Open(path));
    w->WriteRow({QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("出生日期"), QStringLiteral("入职日期"),
                 QStringLiteral("在职状态"), QStringLiteral("年龄")});
    for (const QStringList& r : rows) {
      QVariantList cells;
      for (const QString& c : r) cells << c;
      w->WriteRow(cells);
    }
    EXPECT_TRUE(w->Commit());
    return path;
  }
  QStringList statRows(frmReport* stats, const QString& entry) {
    EXPECT_TRUE(clickTreeItem(stats->treeGroup, entry));
    EXPECT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("查询")));
    return journey::shownRows(stats->grdPage);
  }
};

TEST_F(StaffFiguresJourney, AddedAndImportedStaffCountByDepartmentAndAgeBand) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  makeGroup(QStringLiteral("下级"), QStringLiteral("人事部"));
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  makeGroup(QStringLiteral("下级"), QStringLiteral("研发部"));

  // Three staff through the input dialog: the list shows their age, years of service and
  // department as soon as each is saved.
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("人事部")));
  addStaffWithDates(QStringLiteral("RS01"), QStringLiteral("张伟"), YearsAgo(25), YearsAgo(3));
  EXPECT_EQ(listed(QStringLiteral("张伟"), QStringLiteral("年龄")), QStringLiteral("25"));
  EXPECT_EQ(listed(QStringLiteral("张伟"), QStringLiteral("工龄")), QStringLiteral("3"));
  addStaffWithDates(QStringLiteral("RS02"), QStringLiteral("李娜"), YearsAgo(35), YearsAgo(12));
  addStaffWithDates(QStringLiteral("RS03"), QStringLiteral("王建国"), YearsAgo(45), YearsAgo(20));
  EXPECT_EQ(listed(QStringLiteral("王建国"), QStringLiteral("年龄")), QStringLiteral("45"));
  EXPECT_EQ(listed(QStringLiteral("王建国"), QStringLiteral("工龄")), QStringLiteral("20"));
  EXPECT_EQ(gridColumn(w->grdPage, QStringLiteral("部门")),
            (QStringList{QStringLiteral("人事部"), QStringLiteral("人事部"), QStringLiteral("人事部")}));
  EXPECT_EQ(fileValue("Select Age From RS_Employee Where Code='RS02'").toInt(), 35);

  // A sheet into 研发部 whose 年龄 column is stale: the ages come from the birthdays. A row
  // whose age is written in words is refused and named.
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("研发部")));
  const QString book = writeBook({
      {"YF01", QStringLiteral("赵敏"), Ymd(YearsAgo(25)), Ymd(YearsAgo(1)), QStringLiteral("在职"), "0"},
      {"YF02", QStringLiteral("钱程"), Ymd(YearsAgo(35)), Ymd(YearsAgo(5)), QStringLiteral("在职"), "0"},
      {"YF03", QStringLiteral("孙立"), Ymd(YearsAgo(55)), Ymd(YearsAgo(30)), QStringLiteral("在职"), "99"},
      {"YF04", QStringLiteral("李想"), Ymd(YearsAgo(58)), Ymd(YearsAgo(31)), QStringLiteral("在职"), ""},
      {"YF05", QStringLiteral("周到"), Ymd(YearsAgo(40)), Ymd(YearsAgo(2)), QStringLiteral("在职"), QStringLiteral("三十")},
      {"YF06", QStringLiteral("吴用"), "", "", QStringLiteral("在职"), ""},
  });
  clickToolButton(w->tbrTop[1], QStringLiteral("导入"));
  auto* dlg = qobject_cast<dlgImpData*>(topLevel(QStringLiteral("dlgImpData")));
  ASSERT_TRUE(dlg);
  modal.answerFile(QString(), book);
  click(dlg->cmdBrow);
  ASSERT_EQ(dlg->grdTbl->Rows(), 8);
  QString summary;
  modal.answer(QStringLiteral("已成功导入5记录！"), vbNo, ModalDriver::Contains);
  ASSERT_TRUE(clickToolButton(dlg->tbrTop, QStringLiteral("导入")));
  for (const QString& m : messages())
    if (m.contains(QStringLiteral("已成功导入"))) summary = m;
  EXPECT_TRUE(summary.contains(QStringLiteral("行号：5 被拒绝 【年龄】不是数字：三十"))) << summary.toStdString();
  ASSERT_TRUE(clickToolButton(dlg->tbrTop, QStringLiteral("退出")));
  settle();

  // The window shows the imported list at once: its count, its department, its figures, and
  // the first imported record in the pages below.
  EXPECT_TRUE(pageLabel().endsWith(QStringLiteral("共[5]条记录"))) << pageLabel().toStdString();
  EXPECT_EQ(gridColumn(w->grdPage, QStringLiteral("部门")), QStringList(5, QStringLiteral("研发部")));
  EXPECT_EQ(listed(QStringLiteral("孙立"), QStringLiteral("年龄")), QStringLiteral("55"));
  EXPECT_EQ(listed(QStringLiteral("孙立"), QStringLiteral("工龄")), QStringLiteral("30"));
  EXPECT_EQ(listed(QStringLiteral("赵敏"), QStringLiteral("年龄")), QStringLiteral("25"));
  auto* name = find<QLineEdit>(w->picPropPanel, QStringLiteral("picPropPanelName"));
  ASSERT_TRUE(name);
  EXPECT_EQ(name->text(), QStringLiteral("赵敏"));

  // The statistics, each row by name.
  ASSERT_TRUE(clickWindowToolButton(mainWindow(), QStringLiteral("统计报表")));
  auto* stats = qobject_cast<frmReport*>(topLevel(QStringLiteral("frmReport")));
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(statRows(stats, QStringLiteral("按部门统计人数")),
            (QStringList{QStringLiteral("人事部|3"), QStringLiteral("研发部|5"), QStringLiteral("合计：|8")}));
  QStringList bands = statRows(stats, QStringLiteral("按年龄段统计人数"));
  bands.sort();
  QStringList expected{QStringLiteral("30岁以下|2"), QStringLiteral("30-39岁|2"), QStringLiteral("40-49岁|1"),
                       QStringLiteral("50岁及以上|2"), QStringLiteral("未填|1"), QStringLiteral("合计：|8")};
  expected.sort();
  EXPECT_EQ(bands, expected);
  ASSERT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("退出")));

  // 导入 on the record's own page would file staff under a record: refused with a message.
  clickGridCell(w->grdPage, gridRow(w->grdPage, QStringLiteral("姓名"), QStringLiteral("钱程")),
                gridCol(w->grdPage, QStringLiteral("姓名")));
  ASSERT_EQ(w->TabPropEx->tabText(w->TabPropEx->currentIndex()), QStringLiteral("基本信息"));
  const QString refusal = QStringLiteral("本页是记录本身的信息，不能导入明细行；请在列表的【导入】中导入记录！");
  modal.answer(refusal, vbOK);
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("导入")));
  EXPECT_EQ(messages().last(), refusal);
  EXPECT_EQ(topLevel(QStringLiteral("dlgImpData")), nullptr);
  EXPECT_EQ(fileValue("Select Count(*) From RS_Employee").toInt(), 8);
  EXPECT_EQ(errorLog(), QString());
}

}  // namespace
