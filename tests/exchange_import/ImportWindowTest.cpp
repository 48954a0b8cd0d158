// The import window around the rows: its refusals before an import, matching by caption
// without case, the options it keeps and the one it never keeps, and the summary whose list
// the user saves through the save dialog.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <memory>

#include "exchange/dlgImpData.h"
#include "platform/db/DataLink.h"
#include "platform/files/WorkbookWriter.h"
#include "platform/ui/FlexGrid.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"

namespace {

// The window over a data file of the engine; ImportWindowTest runs on the file alone,
// ImportWindowEnginesTest on both engines.
template <class Base>
class ImportWindowFixture : public Base {
 protected:
  virtual Engine engine() const { return Engine::File; }
  void SetUp() override {
    ResetSysGlobals();
    QX_OPEN_ENGINE_DATA_FILE(file, engine(), QStringLiteral("qx_impwin"));
    testdb::OpenSysDb(installation());
    testdb::InitProgramRegKeys();
    testdb::Exec(*gSys.DB, QStringLiteral("Delete From RS_Employee"));
  }
  void TearDown() override { ResetSysGlobals(); }
  // The program's folder: the data file's, or one of its own beside a server's data.
  const TempInstall& installation() {
    if (file.install()) return *file.install();
    if (!ownInstall) ownInstall = std::make_unique<TempInstall>();
    return *ownInstall;
  }

  QString writeBook(const QList<QVariantList>& rows) {
    const QString path = QDir(installation().root()).filePath(QStringLiteral("staff.xlsx"));
    auto w = qxfiles::NewSheetWriter(qxfiles::SheetFileKind::Xlsx);
    EXPECT_TRUE(w->Open(path));
    for (const QVariantList& r : rows) w->WriteRow(r);
    EXPECT_TRUE(w->Commit());
    return path;
  }
  // The window set up as the staff list's "导入" sets it up, shown, with the file read.
  void open(dlgImpData& dlg, const QString& path) {
    dlg.Init(nullptr, 0, 7001, QStringLiteral("RS_EmpGroup"), QStringLiteral("RS_Employee"), nullptr,
             QStringLiteral("员工档案"), 0);
    dlg.show();
    dlg.txtFile->setText(path);
    dlg.OpenSource(0);
  }

  EngineDataFile file;
  std::unique_ptr<TempInstall> ownInstall;
};

using ImportWindowTest = ImportWindowFixture<::testing::Test>;

class ImportWindowEnginesTest : public ImportWindowFixture<::testing::TestWithParam<Engine>> {
 protected:
  Engine engine() const override { return GetParam(); }
};

TEST_F(ImportWindowTest, RefusalsBeforeAnImport) {
  ModalDriver modal;
  dlgImpData dlg;
  dlg.Init(nullptr, 0, 7001, QStringLiteral("RS_EmpGroup"), QStringLiteral("RS_Employee"), nullptr, QString(), 0);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("导入记录"));
  modal.answer(QStringLiteral("无数据内容可导入！      "), vbOK);
  dlg.CheckImportReady();

  // Titles only: nothing to import with every row chosen.
  open(dlg, writeBook({{QStringLiteral("编号"), QStringLiteral("备注栏")}}));
  modal.answer(QStringLiteral("无数据内容可导入！      "), vbOK);
  dlg.CheckImportReady();

  // Rows, but "选定行" with only the match row selected, then no column matched.
  open(dlg, writeBook({{QStringLiteral("其他"), QStringLiteral("备注栏")}, {QStringLiteral("x"), QStringLiteral("y")}}));
  dlg.optRang[1]->setChecked(true);
  dlg.grdTbl->SetIsSelected(1, true);
  modal.answer(QStringLiteral("请选定数据内容，再导入！      "), vbOK);
  dlg.CheckImportReady();
  dlg.optRang[0]->setChecked(true);
  modal.answer(QStringLiteral("请至少选定一列匹配，在第一行中下拉选择，再导入！      "), vbOK);
  dlg.CheckImportReady();
  EXPECT_EQ(testdb::Scalar(*gSys.DB, QStringLiteral("Select Count(*) From RS_Employee")).toInt(), 0);
  dlg.hide();
}

// Titles match captions without case ("编号" is the caption of Code; "code" and "NAME" are no
// captions here, so they stay unmatched); a caption picked in the match row matches its
// column, and the header row is what counts at import time.
TEST_F(ImportWindowTest, MatchingByCaption) {
  ModalDriver modal;
  testdb::Exec(*gDbSys, QStringLiteral("Update GridDisp Set Caption='Tel No' Where GridType=7001 And Key='Tel'"));
  dlgImpData dlg;
  open(dlg, writeBook({{QStringLiteral("编号"), QStringLiteral("TEL NO"), QStringLiteral("名字")},
                       {QStringLiteral("A1"), QStringLiteral("123"), QStringLiteral("张三")}}));
  EXPECT_EQ(dlg.grdTbl->ColKey(1), QStringLiteral("Code"));
  EXPECT_EQ(dlg.grdTbl->ColKey(2), QStringLiteral("Tel"));
  EXPECT_EQ(dlg.grdTbl->TextMatrix(0, 2), QStringLiteral("Tel No"));
  EXPECT_EQ(dlg.grdTbl->ColKey(3), QString());

  // The match row's drop-down offers "无" and the captions; picking 姓名 matches the column.
  bool cancel = false;
  emit dlg.grdTbl->BeforeEdit(1, 3, cancel);
  EXPECT_TRUE(dlg.grdTbl->ColComboList(3).startsWith(QStringLiteral("无||ID|编号|姓名|")));
  dlg.grdTbl->Select(1, 3);
  ASSERT_TRUE(dlg.grdTbl->EditCell());
  dlg.grdTbl->SetEditText(QStringLiteral("姓名"));
  dlg.grdTbl->FinishEditing();
  EXPECT_EQ(dlg.grdTbl->TextMatrix(0, 3), QStringLiteral("姓名"));
  EXPECT_EQ(dlg.grdTbl->ColKey(3), QStringLiteral("Name"));

  modal.answer(QStringLiteral("已成功导入1记录！"), vbNo, ModalDriver::Contains);
  dlg.CheckImportReady();
  EXPECT_EQ(testdb::Rows(*gSys.DB, QStringLiteral("Select Code, Tel, Name From RS_Employee")),
            QStringList{QStringLiteral("A1|123|张三")});
  dlg.hide();
}

// The options come back as they were closed, except merging by code, which starts unticked
// every time; the summary's list is saved where the user says.
TEST_F(ImportWindowTest, OptionsAndTheSavedList) {
  ModalDriver modal;
  const QString path = writeBook({{QStringLiteral("编号"), QStringLiteral("出生日期")},
                                  {QStringLiteral("A1"), QStringLiteral("1990-01-02")},
                                  {QStringLiteral("A2"), QStringLiteral("不详")}});
  {
    auto* dlg = new dlgImpData;
    open(*dlg, path);
    dlg->chkCheckName->setChecked(true);
    dlg->chkImpCol->setChecked(true);
    dlg->optRang[1]->setChecked(true);
    dlg->close();
    delete dlg;
  }
  EXPECT_EQ(mdlReg::GetSettingValue(QStringLiteral("dlgImpDatachkCheckName"), 0).toInt(), 1);
  EXPECT_EQ(mdlReg::GetSettingValue(QStringLiteral("ImportDataRang"), 0).toInt(), 1);

  dlgImpData dlg;
  open(dlg, path);
  EXPECT_TRUE(dlg.chkCheckName->isChecked());
  EXPECT_FALSE(dlg.chkImpCol->isChecked());
  EXPECT_TRUE(dlg.optRang[1]->isChecked());
  dlg.optRang[0]->setChecked(true);

  const QString list = QDir(installation().root()).filePath(QStringLiteral("清单.csv"));
  modal.on(QStringLiteral("summary"),
           [](const ModalRequest& q) { return q.kind == ModalKind::MsgBox && q.text.startsWith(QStringLiteral("已成功导入1记录！")); },
           [](const ModalRequest& q) {
             EXPECT_EQ(q.icon, vbExclamation);
             EXPECT_TRUE(q.text.contains(QStringLiteral("行号：2 被拒绝 【出生日期】不是日期：不详")));
             ModalAnswer a;
             a.result = vbYes;
             return a;
           });
  modal.answerFile(QStringLiteral("保存导入清单"), list);
  dlg.CheckImportReady();
  QFile saved(list);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray bytes = saved.readAll();
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  EXPECT_EQ(QString::fromUtf8(bytes.mid(3)),
            QStringLiteral("行号,结果,ID,原因\r\n1,已导入,1,\r\n2,被拒绝,,【出生日期】不是日期：不详\r\n"));
  dlg.hide();
}

// While rows go in, a second "导入" and closing the window are refused: the question asked in
// the middle of the run tries both.
TEST_F(ImportWindowTest, ARunningImportCannotStartTwiceNorClose) {
  ModalDriver modal;
  testdb::Exec(*gSys.DB, QStringLiteral("Insert Into RS_Employee (ID, Code, Name) Values (1, 'A0', '张三')"));
  auto* dlg = new dlgImpData;
  open(*dlg, writeBook({{QStringLiteral("编号"), QStringLiteral("姓名")},
                        {QStringLiteral("A1"), QStringLiteral("张三")},
                        {QStringLiteral("A2"), QStringLiteral("李四")}}));
  dlg->chkCheckName->setChecked(true);
  modal.on(QStringLiteral("question"),
           [](const ModalRequest& q) { return q.text == QStringLiteral("已经存在记录[张三]是否继续导入！"); },
           [&](const ModalRequest&) {
             EXPECT_TRUE(dlg->Importing());
             dlg->CheckImportReady();
             EXPECT_FALSE(dlg->close());
             ModalAnswer a;
             a.result = vbYes;
             return a;
           });
  modal.answer(QStringLiteral("已成功导入2记录！"), vbNo, ModalDriver::Contains);
  dlg->CheckImportReady();
  EXPECT_FALSE(dlg->Importing());
  EXPECT_EQ(testdb::Scalar(*gSys.DB, QStringLiteral("Select Count(*) From RS_Employee")).toInt(), 3);
  EXPECT_TRUE(dlg->close());
  delete dlg;
}

// The rows go in as the preview shows them: a cell still being edited when "导入" is pressed
// goes in with what was typed, and while the rows go in no cell can be edited; afterwards the
// preview can be edited again.
TEST_F(ImportWindowTest, AnOpenEditGoesInAndThePreviewWaitsForTheImport) {
  ModalDriver modal;
  testdb::Exec(*gSys.DB, QStringLiteral("Insert Into RS_Employee (ID, Code, Name) Values (1, 'A0', '张三')"));
  dlgImpData dlg;
  open(dlg, writeBook({{QStringLiteral("编号"), QStringLiteral("姓名")},
                       {QStringLiteral("A1"), QStringLiteral("张三")},
                       {QStringLiteral("A2"), QStringLiteral("李四")}}));
  dlg.chkCheckName->setChecked(true);
  dlg.grdTbl->Select(3, 2);
  ASSERT_TRUE(dlg.grdTbl->EditCell());
  dlg.grdTbl->SetEditText(QStringLiteral("李五"));
  modal.on(QStringLiteral("question"),
           [](const ModalRequest& q) { return q.text == QStringLiteral("已经存在记录[张三]是否继续导入！"); },
           [&](const ModalRequest&) {
             EXPECT_FALSE(dlg.grdTbl->IsEditing());
             EXPECT_EQ(dlg.grdTbl->Editable(), flexEDNone);
             ModalAnswer a;
             a.result = vbYes;
             return a;
           });
  modal.answer(QStringLiteral("已成功导入2记录！"), vbNo, ModalDriver::Contains);
  dlg.CheckImportReady();
  EXPECT_EQ(testdb::Rows(*gSys.DB, QStringLiteral("Select Code, Name From RS_Employee Where ID>1 Order By ID")),
            (QStringList{QStringLiteral("A1|张三"), QStringLiteral("A2|李五")}));
  EXPECT_EQ(dlg.grdTbl->Editable(), flexEDKbdMouse);
  dlg.hide();
}

// A property page's "导入": the rows become detail rows of the open record, matched by the
// page's captions, and the list of records is left as it was.
TEST_F(ImportWindowTest, DetailRowsGoUnderTheOpenRecord) {
  ModalDriver modal;
  testdb::Exec(*gSys.DB, QStringLiteral("Insert Into RS_Employee (ID, Code, Name) Values (7, 'A7', '张三')"));
  testdb::Exec(*gSys.DB, QStringLiteral("Delete From RS_DDGL"));
  FlexGrid list;
  list.SetRows(1);
  dlgImpData dlg;
  dlg.Init(nullptr, 7, 7103, QStringLiteral("RS_Employee"), QStringLiteral("RS_DDGL"), &list, QStringLiteral("调动记录"), 2);
  dlg.show();
  dlg.txtFile->setText(writeBook({{QStringLiteral("调动日期"), QStringLiteral("新部门")},
                                  {QStringLiteral("2024-03-01"), QStringLiteral("财务部")},
                                  {QStringLiteral("2024-04-01"), QStringLiteral("销售部")}}));
  dlg.OpenSource(0);
  modal.answer(QStringLiteral("已成功导入2记录！"), vbNo, ModalDriver::Contains);
  dlg.CheckImportReady();
  EXPECT_EQ(testdb::Rows(*gSys.DB, QStringLiteral("Select ObjID, NewDepartment From RS_DDGL Order By ID")),
            (QStringList{"7|财务部", "7|销售部"}));
  EXPECT_EQ(list.Rows(), 1);
  dlg.hide();
}

// A window hidden with "取消" and opened again for another table lists that table's groups,
// so no group of the first table is written into the second.
TEST_F(ImportWindowTest, AReusedWindowListsTheNewTablesGroups) {
  testdb::Exec(*gSys.DB, QStringLiteral("Delete From RS_EmpGroup"));
  testdb::Exec(*gSys.DB, QStringLiteral("Delete From Mem_Group"));
  testdb::Exec(*gSys.DB, QStringLiteral("Insert Into RS_EmpGroup (ID, ParentID, Name, OrderNo) Values (5, 0, '财务部', 1)"));
  testdb::Exec(*gSys.DB, QStringLiteral("Insert Into Mem_Group (ID, ParentID, Name, OrderNo) Values (8, 0, '金卡会员', 1)"));
  dlgImpData dlg;
  dlg.Init(nullptr, 5, 7001, QStringLiteral("RS_EmpGroup"), QStringLiteral("RS_Employee"), nullptr, QString(), 0);
  dlg.show();
  EXPECT_EQ(dlg.cmbGroup->currentText(), QStringLiteral("财务部"));
  dlg.tbrTop_ButtonClick(QStringLiteral("Cancel"));
  EXPECT_FALSE(dlg.isVisible());
  dlg.Init(nullptr, 8, 7001, QStringLiteral("Mem_Group"), QStringLiteral("Member"), nullptr, QString(), 0);
  dlg.show();
  ASSERT_EQ(dlg.cmbGroup->count(), 1);
  EXPECT_EQ(dlg.cmbGroup->currentText(), QStringLiteral("金卡会员"));
  dlg.hide();
}

// Merging by code: the list's row of the merged record shows the new values at once; a caption
// stored with a line break is matched by the text the drop-down shows.
TEST_F(ImportWindowTest, MergedRecordsShowTheirNewValuesInTheList) {
  ModalDriver modal;
  testdb::Exec(*gDbSys, QStringLiteral("Update GridDisp Set Caption='手机' || char(13) || char(10) || '号码' "
                                       "Where GridType=7001 And Key='MobileTel'"));
  testdb::Exec(*gSys.DB, QStringLiteral("Insert Into RS_Employee (ID, Code, Name) Values (7, 'A7', '张三')"));
  FlexGrid list;
  list.SetCols(3);
  list.SetRows(2);
  list.SetColKey(1, QStringLiteral("ID"));
  list.SetColKey(2, QStringLiteral("Name"));
  list.SetRowTexts(1, {QString(), QStringLiteral("7"), QStringLiteral("张三")});
  dlgImpData dlg;
  dlg.Init(nullptr, 0, 7001, QStringLiteral("RS_EmpGroup"), QStringLiteral("RS_Employee"), &list, QString(), 0);
  dlg.show();
  dlg.txtFile->setText(writeBook({{QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("手机号码")},
                                  {QStringLiteral("a7"), QStringLiteral("张三丰"), QStringLiteral("13900000000")}}));
  dlg.OpenSource(0);
  dlg.grdTbl->Select(1, 3);
  ASSERT_TRUE(dlg.grdTbl->EditCell());
  dlg.grdTbl->SetEditText(QStringLiteral("手机号码"));
  dlg.grdTbl->FinishEditing();
  EXPECT_EQ(dlg.grdTbl->ColKey(3), QStringLiteral("MobileTel"));
  dlg.chkImpCol->setChecked(true);
  modal.answer(QStringLiteral("已成功导入1记录！\r新增0条，合并1条"), vbNo, ModalDriver::Contains);
  dlg.CheckImportReady();
  EXPECT_EQ(dlg.LastReport().merged, 1);
  EXPECT_EQ(list.TextMatrix(1, 2), QStringLiteral("张三丰"));
  EXPECT_EQ(testdb::Rows(*gSys.DB, QStringLiteral("Select ID, Code, Name, MobileTel From RS_Employee")),
            QStringList{QStringLiteral("7|a7|张三丰|13900000000")});
  dlg.hide();
}

}  // namespace

namespace {

// A sheet of 300,000 staff rows under 30 titles with seven of them filled (A-F and AD): the
// empty columns between make it 9 million positions, a quarter of them filled.
QList<QVariantList> ImpWinWideSparseRows() {
  const QStringList matched = {QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("性别"),
                               QStringLiteral("职务"), QStringLiteral("电话"), QStringLiteral("手机")};
  QVariantList titles;
  for (const QString& t : matched) titles << t;
  for (int c = 7; c <= 29; ++c) titles << QStringLiteral("备用%1").arg(c);
  titles << QStringLiteral("住址");
  QList<QVariantList> rows = {titles};
  rows.reserve(300001);
  for (int i = 1; i <= 300000; ++i) {
    QVariantList r = {QStringLiteral("YG%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("张%1").arg(i),
                      i % 2 ? QStringLiteral("男") : QStringLiteral("女"), QStringLiteral("职员"),
                      QStringLiteral("010-%1").arg(60000000 + i), QStringLiteral("139%1").arg(10000000 + i)};
    r.resize(29);
    r << QStringLiteral("北京市海淀区%1号").arg(i);
    rows << r;
  }
  return rows;
}

}  // namespace

// An ordinary long sheet with empty optional columns is previewed and imported whole; only a
// sheet whose positions would not fit the preview is refused as scattered.
TEST_F(ImportWindowTest, ALongSheetWithEmptyColumnsImportsEveryRow) {
  ModalDriver modal;
  dlgImpData dlg;
  open(dlg, writeBook(ImpWinWideSparseRows()));
  ASSERT_EQ(dlg.grdTbl->Rows(), 300002) << modal.shown().size();
  EXPECT_EQ(dlg.grdTbl->TextMatrix(300001, 30), QStringLiteral("北京市海淀区300000号"));
  EXPECT_EQ(dlg.grdTbl->ColKey(30), QStringLiteral("Address"));
  // The 23 spare columns feed nothing: the question names the first ten and counts them all.
  modal.answer(QStringLiteral("以下列没有匹配，不会导入：【备用7】【备用8】【备用9】【备用10】【备用11】【备用12】【备用13】"
                              "【备用14】【备用15】【备用16】 等23列\r\r"),
               vbYes, ModalDriver::Contains);
  modal.answer(QStringLiteral("已成功导入300000记录！"), vbNo, ModalDriver::Contains);
  dlg.CheckImportReady();
  EXPECT_EQ(dlg.LastReport().imported, 300000);
  EXPECT_EQ(testdb::Rows(*gSys.DB, QStringLiteral("Select Count(*), Count(Distinct Code) From RS_Employee")),
            QStringList{QStringLiteral("300000|300000")});
  EXPECT_EQ(testdb::Rows(*gSys.DB, QStringLiteral("Select Name, HeadShip, MobileTel, Address From RS_Employee "
                                                  "Where Code='YG300000'")),
            QStringList{QStringLiteral("张300000|职员|13910300000|北京市海淀区300000号")});
  dlg.hide();
}

// A title that is the entry form's label of a field (地址, where the list says 住址) feeds that
// field; a column that feeds nothing reads 无 in its match cell, in its own colour, and the import
// names it before it starts and in its summary. Merged rows count in the headline.
TEST_P(ImportWindowEnginesTest, ALabelTitleMatchesAndAColumnOfNoMatchIsNamed) {
  ModalDriver modal;
  dlgImpData dlg;
  open(dlg, writeBook({{QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("地址"), QStringLiteral("爱好")},
                       {QStringLiteral("A1"), QStringLiteral("张三"), QStringLiteral("北京"), QStringLiteral("下棋")},
                       {QStringLiteral("A2"), QStringLiteral("李四"), QStringLiteral("上海"), QStringLiteral("游泳")}}));
  FlexGrid* g = dlg.grdTbl;
  EXPECT_EQ(g->RowTexts(0), (QStringList{"", "编号", "姓名", "住址", "爱好"}));
  EXPECT_EQ(g->RowTexts(1), (QStringList{"", "编号", "姓名", "住址", "无"}));
  EXPECT_EQ(g->ColKey(3), QStringLiteral("Address"));
  EXPECT_EQ(g->ColKey(4), QString());
  const auto back = [g](int col) { return g->Cell(flexcpBackColor, 1, col).toInt(); };
  EXPECT_EQ(back(1), back(3));
  EXPECT_NE(back(4), back(1));
  EXPECT_NE(g->Cell(flexcpForeColor, 1, 4).toInt(), g->Cell(flexcpForeColor, 1, 1).toInt());

  // Asked first; No leaves the table as it was and the window as it was.
  const QString asked = QStringLiteral("以下列没有匹配，不会导入：【爱好】\r\r如需导入，请在第一行中下拉选择对应的列。是否继续导入？");
  modal.answer(asked, vbNo);
  dlg.CheckImportReady();
  EXPECT_EQ(testdb::Scalar(*gSys.DB, QStringLiteral("Select Count(*) From RS_Employee")).toInt(), 0);
  EXPECT_TRUE(dlg.LastReport().rows.isEmpty());

  modal.answer(asked, vbYes);
  modal.answer(QStringLiteral("已成功导入2记录！\r新增2条，合并0条，跳过0条，拒绝0条。\r未匹配的列没有导入：【爱好】"), vbNo,
               ModalDriver::Contains);
  dlg.CheckImportReady();
  EXPECT_EQ(dlg.LastReport().leftOut, QStringList{QStringLiteral("爱好")});
  EXPECT_EQ(testdb::Rows(*gSys.DB, QStringLiteral("Select Code, Name, Address From RS_Employee Order By Code")),
            (QStringList{"A1|张三|北京", "A2|李四|上海"}));

  // The same rows merged into their records: both written, both counted.
  dlg.chkImpCol->setChecked(true);
  modal.answer(asked, vbYes);
  modal.answer(QStringLiteral("已成功导入2记录！\r新增0条，合并2条"), vbNo, ModalDriver::Contains);
  dlg.CheckImportReady();
  EXPECT_EQ(dlg.LastReport().merged, 2);
  EXPECT_EQ(testdb::Scalar(*gSys.DB, QStringLiteral("Select Count(*) From RS_Employee")).toInt(), 2);
  dlg.hide();
}

INSTANTIATE_TEST_SUITE_P(Engines, ImportWindowEnginesTest, ::testing::Values(Engine::File, Engine::Server), EngineName);
