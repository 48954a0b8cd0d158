// A staff card printed as a user prints it: a record chosen in the staff list, opened, "打印" in
// the input dialog, the card previewed in the report window and exported to a PDF file.
#include <QComboBox>
#include <QDir>
#include <QToolBar>

#include "input/dlgInputEx.h"
#include "journeys/Journey.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ReportSheet.h"
#include "records/frmDocument.h"
#include "reports/frmPreview.h"
#include "support/PdfText.h"

using namespace journey;

namespace {

class ReportJourney : public JourneyTest {
 protected:
  void SetUp() override {
    JourneyTest::SetUp();
    ASSERT_TRUE(installShippedReports());
  }
};

// The record has no archive files and no transfers: the card's two lists print blank, and the
// PDF reads back as a user searches it (员工, 入职日期), with the record's values and no field
// names.
TEST_F(ReportJourney, StaffCardPreviewedAndExportedToPdf) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  addStaff(QStringLiteral("YG0001"), QStringLiteral("张三"));
  modal.answerDialog(QStringLiteral("dlgInputEx"), [](QDialog* d) {
    auto* dlg = static_cast<dlgInputEx*>(d);
    typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("Code"))->txtBox, QStringLiteral("YG0002"));
    typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("Name"))->txtBox, QStringLiteral("李四"));
    chooseEmploymentState(dlg->mCtrlItems);
    typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("MobileTel"))->txtBox, QStringLiteral("13700001111"));
    clickToolButton(dlg->tbrTop, QStringLiteral("OK"));
    return d->result();
  });
  clickToolButton(w->tbrTop[1], QStringLiteral("增加"));
  const int row = gridRow(w->grdPage, QStringLiteral("姓名"), QStringLiteral("李四"));
  ASSERT_GE(row, 0);
  clickGridCell(w->grdPage, row, gridCol(w->grdPage, QStringLiteral("姓名")));

  const QString pdf = install.file(QStringLiteral("李四.pdf"));
  QStringList shown;
  modal.answerDialog(QStringLiteral("frmPreview"), [&](QDialog* d) {
    auto* preview = qobject_cast<frmPreview*>(d);
    EXPECT_TRUE(preview && preview->isVisible());
    if (!preview) return int(QDialog::Rejected);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("报表预览"));
    const ReportSheet* sheet = preview->Sheet();
    shown << sheet->CellText(1, 1) << sheet->CellText(2, 1) << sheet->CellText(3, 2) << sheet->CellText(3, 4);
    modal.answerFile(QString(), pdf);
    clickToolButton(preview->tbPreview, QStringLiteral("导出PDF"));
    clickToolButton(preview->tbPreview, QStringLiteral("关闭"));
    return preview->result();
  });
  modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* d) {
    auto* dlg = static_cast<dlgInputEx*>(d);
    EXPECT_EQ(dlg->cmbFile->currentText(), QStringLiteral("员工档案卡"));
    clickToolButton(dlg->tbrTop, QStringLiteral("打印"));
    clickToolButton(dlg->tbrTop, QStringLiteral("取消"));
    return d->result();
  });
  clickToolButton(w->tbrTop[1], QStringLiteral("修改"));

  EXPECT_EQ(shown, (QStringList{"示范公司", "员工档案卡", "YG0002", "李四"}));
  ASSERT_TRUE(QFileInfo::exists(pdf));
  if (!pdftext::Available()) GTEST_SKIP() << "pdftotext is not installed";
  const QString text = pdftext::Read(pdf);
  // The card's own words too: 工, 日, 生, 入, 手 and 身 share their glyphs with radicals.
  for (const char* found : {"员工档案卡", "李四", "YG0002", "13700001111", "出生日期", "入职日期", "手机", "身份证号"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(found))) << found << " in " << text.toStdString();
  for (const char* absent : {"张三", "DAType", "SaveAddress", "DDDate", "OldDepartment", "NewDepartment"})
    EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent << " in " << text.toStdString();
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

// The staff roll chosen in the input dialog's report list lists the department of the record
// printed, and nobody else.
TEST_F(ReportJourney, StaffRollOfTheRecordsDepartment) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  addStaff(QStringLiteral("YG0001"), QStringLiteral("张三"));
  addStaff(QStringLiteral("YG0002"), QStringLiteral("李四"));
  addStaff(QStringLiteral("YG0003"), QStringLiteral("王五"));
  // Departments are the groups the staff are filed under.
  execFile(dataFile(), {QStringLiteral("Insert Into RS_EmpGroup (ID, ParentID, OrderNo, Code, Name) Values "
                                       "(901, 0, 1, '901', '研发部'), (902, 0, 2, '902', '财务部')"),
                        QStringLiteral("Update RS_Employee Set GroupID=901 Where Code In ('YG0001', 'YG0003')"),
                        QStringLiteral("Update RS_Employee Set GroupID=902 Where Code='YG0002'")});
  clickGridCell(w->grdPage, gridRow(w->grdPage, QStringLiteral("姓名"), QStringLiteral("王五")),
                gridCol(w->grdPage, QStringLiteral("姓名")));

  QStringList listed;
  QString footer;
  modal.answerDialog(QStringLiteral("frmPreview"), [&](QDialog* d) {
    auto* preview = qobject_cast<frmPreview*>(d);
    if (!preview) return int(QDialog::Rejected);
    const ReportSheet* sheet = preview->Sheet();
    for (int r = 5; r < sheet->RowCount(); ++r) listed << sheet->CellText(r, 2);
    footer = sheet->CellText(sheet->RowCount(), 1);
    clickToolButton(preview->tbPreview, QStringLiteral("关闭"));
    return preview->result();
  });
  modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* d) {
    auto* dlg = static_cast<dlgInputEx*>(d);
    EXPECT_TRUE(pickComboItem(dlg->cmbFile, QStringLiteral("员工花名册")));
    clickToolButton(dlg->tbrTop, QStringLiteral("打印"));
    clickToolButton(dlg->tbrTop, QStringLiteral("取消"));
    return d->result();
  });
  clickToolButton(w->tbrTop[1], QStringLiteral("修改"));
  EXPECT_EQ(listed, (QStringList{"张三", "王五"}));
  EXPECT_EQ(footer, QStringLiteral("第1页  共1页"));
}

}  // namespace
