// The page commands of the staff window: child rows added, edited and deleted through the
// record input dialog, the field page and the remark saved, and child rows copied to other
// staff members.
#include <QDateTime>
#include <QLineEdit>
#include <QTextEdit>

#include "PropFixture.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "support/TestRights.h"

namespace {

class PropCommandsTest : public PropTest {
 protected:
  PropCommandsTest() {
    doc->InitTabProp(0);
    doc->grdPage->SetRow(1);
  }

  static ControlItem* field(dlgInputEx* d, const char* name) {
    ControlItem* item = d->mCtrlItems ? d->mCtrlItems->GetItem(QString::fromLatin1(name)) : nullptr;
    EXPECT_TRUE(item) << name;
    return item;
  }
  static void type(dlgInputEx* d, const char* name, const QString& text) {
    if (ControlItem* item = field(d, name)) item->SetText(text);
  }
  static void ok(dlgInputEx* d) { d->TopButton(QStringLiteral("OK"))->trigger(); }

  // Answers the record input dialog once with fill, which works it while it is shown.
  void answerDialog(std::function<void(dlgInputEx*)> fill) {
    modal.answerDialog(QStringLiteral("dlgInputEx"), [fill](QDialog* d) {
      auto* dlg = dynamic_cast<dlgInputEx*>(d);
      EXPECT_TRUE(dlg);
      if (dlg) fill(dlg);
      return d->result();
    });
  }

  // The current row of the page grid moved to the row whose column holds the text.
  void selectPageRow(const char* key, const QString& text) {
    FlexGrid* g = doc->grdProp;
    const int c = g->ColIndex(QString::fromLatin1(key));
    for (int r = g->FixedRows(); r < g->Rows(); ++r) {
      if (g->TextMatrix(r, c) != text) continue;
      g->SetRow(r);
      return;
    }
    ADD_FAILURE() << "no page row " << text.toStdString();
  }

  ModalDriver modal;
};

TEST_F(PropCommandsTest, ChildRowsAreAddedAndEditedThroughTheDialogUnderTheCurrentRecord) {
  openPage(QStringLiteral("考勤记录"));
  answerDialog([&](dlgInputEx* d) {
    field(d, "TXDate")->SetText(QStringLiteral("2024-06-03"));
    type(d, "KQType", QStringLiteral("加班"));
    type(d, "JBDays", QStringLiteral("1.5"));
    type(d, "Remark", QStringLiteral("O'Neil 周末"));
    ok(d);
  });
  doc->ProcProp(2, QVariant());
  EXPECT_EQ(rows(QStringLiteral("Select ObjID, KQType, JBDays, Remark From RS_KQB Where ID=4")),
            QStringList{QStringLiteral("1|加班|1.5|O'Neil 周末")});
  // The page shows the new row with the record's others; the totals follow.
  EXPECT_EQ(column(doc->grdProp, "ID").size(), 3);
  EXPECT_TRUE(column(doc->grdProp, "Remark").contains(QStringLiteral("O'Neil 周末")));

  // Edit the row just added: the dialog shows it and saves into the same row.
  selectPageRow("ID", QStringLiteral("4"));
  answerDialog([&](dlgInputEx* d) {
    EXPECT_EQ(field(d, "KQType")->Text(), QStringLiteral("加班"));
    type(d, "JBDays", QStringLiteral("2"));
    ok(d);
  });
  doc->ProcProp(3, 0);
  EXPECT_EQ(rows(QStringLiteral("Select ObjID, JBDays From RS_KQB Where ID=4")), QStringList{QStringLiteral("1|2")});
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From RS_KQB")), QStringList{QStringLiteral("4")});

  // A cancelled dialog writes nothing.
  modal.answerDialog(QStringLiteral("dlgInputEx"), [](QDialog*) { return int(QDialog::Rejected); });
  doc->ProcProp(2, QVariant());
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From RS_KQB")), QStringList{QStringLiteral("4")});
}

// Notes the after-save rules and the record's grid formulas that the page commands run.
class PropAfterSaveLog : public IRecordAfterSave {
 public:
  bool ProcAfterSave(const AfterSaveArgs& a, QString&) override {
    calls << QStringLiteral("rules|%1|%2|%3").arg(a.table).arg(a.objID).arg(a.id);
    return true;
  }
  bool UpdateGridFunc(const AfterSaveArgs& a, qint32&, QString&) override {
    calls << QStringLiteral("formulas|%1|%2|%3").arg(a.table).arg(a.id).arg(a.gridType);
    return true;
  }
  QStringList calls;
};

TEST_F(PropCommandsTest, PageToolbarReachesThePageCommandsThroughTheCommandHandler) {
  openPage(QStringLiteral("调动记录"));
  answerDialog([&](dlgInputEx* d) {
    field(d, "DDDate")->SetText(QStringLiteral("2024-07-01"));
    type(d, "NewDepartment", QStringLiteral("财务部"));
    ok(d);
  });
  button("Add")->trigger();
  EXPECT_EQ(rows(QStringLiteral("Select ObjID, NewDepartment From RS_DDGL Where ID=4")),
            QStringList{QStringLiteral("1|财务部")});
  // A double click on a row edits it.
  selectPageRow("ID", QStringLiteral("4"));
  answerDialog([&](dlgInputEx* d) {
    type(d, "Reason", QStringLiteral("轮岗"));
    ok(d);
  });
  emit doc->grdProp->DblClick();
  EXPECT_EQ(rows(QStringLiteral("Select Reason From RS_DDGL Where ID=4")), QStringList{QStringLiteral("轮岗")});
}

TEST_F(PropCommandsTest, DeletingAnArchiveFileAsksAndTakesItsLendingRowsWithIt) {
  auto log = std::make_shared<PropAfterSaveLog>();
  mdlDoc::SetRecordAfterSave(log);
  openPage(QStringLiteral("档案文件"));
  ASSERT_EQ(column(doc->grdProp, "Code"), QStringList{"DA01"});
  modal.answer(QStringLiteral("是否删除"), vbNo, ModalDriver::Contains);
  doc->ProcProp(4, 0);
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From RS_DAIO Where PID=1")), QStringList{QStringLiteral("2")});
  EXPECT_EQ(column(doc->grdProp, "Code"), QStringList{"DA01"});

  modal.answer(QStringLiteral("是否删除"), vbYes, ModalDriver::Contains);
  doc->ProcProp(4, 0);
  EXPECT_EQ(rows(QStringLiteral("Select ID From RS_DAB")), QStringList{QStringLiteral("2")});
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From RS_DAIO")), QStringList{QStringLiteral("0")});
  EXPECT_TRUE(column(doc->grdProp, "Code").isEmpty());
  // The page table's rules run for the owner once the row is gone (not after the refusal),
  // then the staff record's grid formulas.
  EXPECT_EQ(log->calls, (QStringList{"rules|RS_DAB|1|0", "formulas|RS_Employee|1|7001"}));
}

// The page table's rule fails after a transfer row is deleted: the row stays (on the page
// too), the employee keeps its department, and the user is told why.
TEST_F(PropCommandsTest, AFailingRuleAfterAPageDeleteKeepsTheRowAndSaysWhy) {
  class RefusingRule : public IRecordAfterSave {
   public:
    bool ProcAfterSave(const AfterSaveArgs& a, QString& why) override {
      EXPECT_EQ(a.objID, 1);
      gSys.DB->Execute(QStringLiteral("Update RS_Employee Set NewDepartMent='销售部' Where ID=1"));
      why = QStringLiteral("保存后更新相关记录失败（RS_DDGL）：不行");
      return false;
    }
    bool UpdateGridFunc(const AfterSaveArgs&, qint32&, QString&) override { return true; }
  };
  mdlDoc::SetRecordAfterSave(std::make_shared<RefusingRule>());
  exec(*gSys.DB, QStringLiteral("Update RS_Employee Set NewDepartMent='财务部' Where ID=1"));
  openPage(QStringLiteral("调动记录"));
  selectPageRow("ID", QStringLiteral("2"));
  doc->grdProp->SetIsSelected(doc->grdProp->Row(), true);
  modal.answer(QStringLiteral("是否删除"), vbYes, ModalDriver::Contains);
  modal.answer(QStringLiteral("删除失败，该记录及其相关数据均未删除：\r保存后更新相关记录失败（RS_DDGL）：不行"), vbOK);
  doc->ProcProp(4, 0);
  EXPECT_EQ(rows(QStringLiteral("Select ID From RS_DDGL Where ObjID=1 Order By ID")), (QStringList{"1", "2"}));
  EXPECT_EQ(rows(QStringLiteral("Select NewDepartMent From RS_Employee Where ID=1")), QStringList{"财务部"});
  QStringList shown = column(doc->grdProp, "ID");
  shown.sort();
  EXPECT_EQ(shown, (QStringList{"1", "2"}));
}

TEST_F(PropCommandsTest, CommandsNeedACurrentRecordAndARightToTheirPage) {
  openPage(QStringLiteral("调动记录"));
  // The page's rights item is its grid type + 10000: a refused add opens no dialog.
  RefuseOper(17103, 2);
  modal.answer(mdlRights::DenialText(), vbOK);
  doc->ProcProp(2, QVariant());
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From RS_DDGL")), QStringList{QStringLiteral("3")});
  // A page the user may not view is set up but not filled: no rows of the new record, and
  // none of the one before either.
  RefuseOper(17103, 1);
  doc->grdPage->SetRow(2);
  EXPECT_TRUE(column(doc->grdProp, "NewDepartment").isEmpty());
  mdlRights::ResetRights();

  doc->grdPage->SetRow(0);
  modal.answer(QStringLiteral("没有选择主表内容！"), vbOK);
  doc->ProcProp(2, QVariant());
  EXPECT_EQ(modal.shown().back().icon, vbExclamation);
  // Detail pages have no command: nothing is opened or written.
  doc->grdPage->SetRow(1);
  openPage(QStringLiteral("详细资料"));
  for (int oper : {2, 3, 4}) doc->ProcProp(oper, QVariant());
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From RS_DDGL")), QStringList{QStringLiteral("3")});
}

TEST_F(PropCommandsTest, RemarkWithQuotesIsSavedByEveryCommandOfItsPage) {
  openPage(QStringLiteral("备注"));
  const QString text = QStringLiteral("他说：\"好\"，O'Brien's 评语\n第二行');Drop Table RS_Employee;--");
  for (int oper : {2, 3, 4}) {
    SCOPED_TRACE(oper);
    doc->rtfProp->setPlainText(text + QString::number(oper));
    doc->ProcProp(oper, QVariant());
    EXPECT_EQ(testdb::Scalar(*gSys.DB, QStringLiteral("Select Remark From RS_Employee Where ID=1")).toString(),
              text + QString::number(oper));
  }
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From RS_Employee")), QStringList{QStringLiteral("3")});
}

TEST_F(PropCommandsTest, FieldPageSavesThePanelIntoTheCurrentRecordOnly) {
  openPage(QStringLiteral("基本信息"));
  ControlItems* panel = doc->findChild<ControlItems*>();
  ASSERT_TRUE(panel);
  ASSERT_TRUE(panel->GetItem(QStringLiteral("Name")));
  EXPECT_EQ(panel->GetItem(QStringLiteral("Name"))->Text(), QStringLiteral("张三"));
  // The panel follows the list's current row.
  doc->grdPage->SetRow(2);
  EXPECT_EQ(panel->GetItem(QStringLiteral("Name"))->Text(), QStringLiteral("李四"));
  panel->GetItem(QStringLiteral("Tel"))->SetText(QStringLiteral("010-555"));
  for (int oper : {2, 4}) doc->ProcProp(oper, QVariant());
  EXPECT_EQ(rows(QStringLiteral("Select ID, Name, Tel From RS_Employee Order By ID")),
            (QStringList{"1|张三|", "2|李四|010-555", "3|王五|"}));
}

TEST_F(PropCommandsTest, CopiedChildRowsGoToTheOtherSelectedRecordsInOneStep) {
  openPage(QStringLiteral("调动记录"));
  // Both transfers of 张三, to 张三 himself (skipped), 李四 and 王五.
  doc->grdProp->SetSelectionMode(flexSelectionListBox);
  for (int r = doc->grdProp->FixedRows(); r < doc->grdProp->Rows(); ++r) doc->grdProp->SetIsSelected(r, true);
  doc->grdPage->SetSelectionMode(flexSelectionListBox);
  for (int r : {1, 2, 3}) doc->grdPage->SetIsSelected(r, true);
  modal.answer(QStringLiteral("拷贝成功!"), vbOK);
  doc->PropPropCopy();
  EXPECT_EQ(rows(QStringLiteral("Select ID, ObjID, NewDepartment From RS_DDGL Where ID > 3 Order By ID")),
            (QStringList{"4|2|销售部", "5|2|财务部", "6|3|销售部", "7|3|财务部"}));
  // Empty columns stay empty (Null) in the copies.
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From RS_DDGL Where ID > 3 And Reason Is Null And EmpMan Is Null")),
            QStringList{QStringLiteral("4")});

  // A copy that fails on one record writes none, and says so.
  exec(*gSys.DB, QStringLiteral("Create Trigger StopCopy Before Insert On RS_DDGL When New.ObjID = 3 "
                                "Begin Select Raise(Abort, 'refused'); End"));
  modal.answer(QStringLiteral("拷贝失败"), vbOK, ModalDriver::Contains);
  doc->PropPropCopy();
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From RS_DDGL")), QStringList{QStringLiteral("7")});

  // Nothing selected on the page: nothing is copied and nothing is said.
  for (int r = doc->grdProp->FixedRows(); r < doc->grdProp->Rows(); ++r) doc->grdProp->SetIsSelected(r, false);
  doc->PropPropCopy();
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From RS_DDGL")), QStringList{QStringLiteral("7")});
}

}  // namespace
