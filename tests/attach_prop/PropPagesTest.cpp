// The dossier pages of the staff window: the strips built from the page rows, the page loaded
// by its kind for the record of the list's current row, and the toolbar set up for the kind.
#include <QTextEdit>

#include "PropFixture.h"
#include "system/mdlReg.h"

namespace {

class PropPagesTest : public PropTest {};

TEST_F(PropPagesTest, ShippedPagesOfTheModuleMakeTheStripInOrder) {
  doc->InitTabProp(0);
  EXPECT_EQ(tabs(doc->TabPropEx),
            (QStringList{"基本信息", "详细资料", "档案文件", "调动记录", "考勤记录", "附件资料", "照片", "备注"}));
  // No group rows: the group strip stays hidden and every page is of the one strip.
  EXPECT_EQ(doc->mlngHasPropM, 0);
  EXPECT_FALSE(doc->TabPropM->isVisibleTo(doc.get()));
  ASSERT_EQ(doc->mColProp.size(), 8);
  const clsProp* files = doc->mColProp.at(2);
  EXPECT_EQ(files->key(), QStringLiteral("2K"));
  EXPECT_EQ(files->TableName, QStringLiteral("RS_DAB"));
  EXPECT_EQ(files->ChildTableName, QStringLiteral("RS_DAIO"));
  EXPECT_EQ(files->GridChild, 7102);
  // The first page is loaded at once: the current page is the field page.
  EXPECT_EQ(doc->mcurPropPage, 0);
  EXPECT_EQ(doc->mcurProp, doc->mColProp.at(0));
}

TEST_F(PropPagesTest, RestoredPageStepsOverAHiddenTabOnce) {
  exec(*gDbSys, QStringLiteral("Update TabPropInfo Set TabVisible=0 Where SoftID=17 And OrderNo In (3, 4)"));
  struct Case {
    const char* name;
    int saved;
    int current;
  };
  const Case cases[] = {
      {"a visible page comes back", 4, 4},
      {"a hidden page gives the next, even when that is hidden too", 2, 3},
      {"an index beyond the strip gives the first page", 42, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mdlReg::SaveSettingValue(QStringLiteral("CurTabPropEx17"), c.saved);
    doc->InitTabProp(0);
    EXPECT_EQ(doc->TabPropEx->currentIndex(), c.current);
    EXPECT_EQ(doc->mcurPropPage, c.current);
    ASSERT_TRUE(doc->mcurProp);
    EXPECT_EQ(doc->mcurProp->TabIndex, c.current);
  }
  EXPECT_EQ(tabs(doc->TabPropEx).mid(2, 2), (QStringList{"档案文件(hidden)", "调动记录(hidden)"}));
}

TEST_F(PropPagesTest, GroupTabsBuildThePagesOfTheirGroup) {
  exec(*gDbSys, QStringLiteral("Insert Into TabPropM (ID, SoftID, OrderNo, TabData, TabCaption, TabVisible) Values "
                               "(1, 17, 1, 50, '档案', -1), (2, 17, 2, 60, '考勤', -1), (3, 17, 3, 70, '空组', -1)"));
  exec(*gDbSys, QStringLiteral("Update TabPropInfo Set ObjID=50 Where SoftID=17 And OrderNo In (3, 4)"));
  exec(*gDbSys, QStringLiteral("Update TabPropInfo Set ObjID=60 Where SoftID=17 And OrderNo=5"));
  doc->InitTabProp(0);
  EXPECT_EQ(doc->mlngHasPropM, 1);
  EXPECT_EQ(tabs(doc->TabPropM), (QStringList{"档案", "考勤", "空组"}));
  // The group shown first has its pages built although its tab did not change.
  EXPECT_EQ(tabs(doc->TabPropEx), (QStringList{"档案文件", "调动记录"}));
  doc->TabPropM->setCurrentIndex(1);
  EXPECT_EQ(tabs(doc->TabPropEx), QStringList{"考勤记录"});
  // A group without pages: no pages, the strip keeps its captions and nothing loads.
  doc->TabPropM->setCurrentIndex(2);
  EXPECT_TRUE(doc->mColProp.isEmpty());
  EXPECT_EQ(tabs(doc->TabPropEx), QStringList{"考勤记录"});
}

TEST_F(PropPagesTest, IdListModeShowsTheListedLayoutsInIdOrderWithoutTheTabToolbar) {
  doc->SetPropID(-1);
  doc->mstrPropIDList = QStringLiteral("7104, 7101,7103");
  doc->InitTabProp(0);
  EXPECT_EQ(tabs(doc->TabPropEx), (QStringList{"档案文件", "调动记录", "考勤记录"}));
  EXPECT_FALSE(doc->tbrTab->isVisibleTo(doc.get()));
  ASSERT_EQ(doc->mColProp.size(), 3);
  EXPECT_EQ(doc->mColProp.at(0)->TableName, QStringLiteral("RS_DAB"));
  // A list that is not a list of numbers builds nothing.
  doc->mstrPropIDList = QStringLiteral("7101) Or (1=1");
  doc->InitTabPropEx(0);
  EXPECT_TRUE(doc->mColProp.isEmpty());
}

TEST_F(PropPagesTest, ThePageFollowsTheListsCurrentRowWithoutReloadingTheList) {
  doc->InitTabProp(0);
  openPage(QStringLiteral("调动记录"));
  doc->grdPage->SetRow(1);
  // Newest transfer first (the grid's sort column).
  EXPECT_EQ(column(doc->grdProp, "NewDepartment"), (QStringList{"财务部", "销售部"}));
  doc->grdPage->SetTextMatrix(2, 3, QStringLiteral("李四(未保存)"));
  doc->grdPage->SetRow(2);
  EXPECT_EQ(column(doc->grdProp, "NewDepartment"), QStringList{"财务部"});
  EXPECT_EQ(column(doc->grdProp, "OldDepartment"), QStringList{"总部"});
  doc->grdPage->SetRow(3);
  EXPECT_TRUE(column(doc->grdProp, "NewDepartment").isEmpty());
  // The list itself was not read again: what it showed is still there.
  EXPECT_EQ(doc->grdPage->Rows(), 4);
  EXPECT_EQ(doc->grdPage->TextMatrix(2, 3), QStringLiteral("李四(未保存)"));
  // Another page shows the same record.
  openPage(QStringLiteral("考勤记录"));
  EXPECT_EQ(column(doc->grdProp, "KQType"), QStringList{"加班"});
}

TEST_F(PropPagesTest, AListLoadedAgainShowsItsCurrentRecordOnThePage) {
  doc->show();
  doc->LoadMainRSToGrid(QString(), 0);
  openPage(QStringLiteral("调动记录"));
  ASSERT_EQ(doc->grdPage->Row(), 1);
  EXPECT_EQ(column(doc->grdProp, "NewDepartment"), (QStringList{"财务部", "销售部"}));
  // The load empties the page first; the current row of the new list fills it again.
  doc->LoadMainRSToGrid(QString(), 0);
  EXPECT_EQ(column(doc->grdProp, "NewDepartment"), (QStringList{"财务部", "销售部"}));
  doc->close();
}

TEST_F(PropPagesTest, EachKindOfPageShowsTheRecord) {
  doc->InitTabProp(0);
  doc->grdPage->SetRow(1);
  // The field page: the staff form with the record in it.
  openPage(QStringLiteral("基本信息"));
  ASSERT_EQ(doc->picProp->currentWidget()->objectName(), QStringLiteral("picPropPanelArea"));
  // Detail text: caption and value lines of the list's columns.
  openPage(QStringLiteral("详细资料"));
  EXPECT_TRUE(doc->txtDetail->toPlainText().contains(QStringLiteral("张三")));
  // Archive files with the lending movements of the current file beside them.
  openPage(QStringLiteral("档案文件"));
  EXPECT_EQ(column(doc->grdProp, "Code"), QStringList{"DA01"});
  EXPECT_EQ(column(doc->grdPropEx, "ZCIOType"), (QStringList{"借出", "归还"}));
  doc->grdPage->SetRow(3);
  EXPECT_TRUE(column(doc->grdProp, "Code").isEmpty());
  EXPECT_TRUE(column(doc->grdPropEx, "ZCIOType").isEmpty());
  // The remark of the record, empty for a Null.
  openPage(QStringLiteral("备注"));
  EXPECT_EQ(doc->rtfProp->toPlainText(), QString());
  doc->grdPage->SetRow(1);
  EXPECT_EQ(doc->rtfProp->toPlainText(), QStringLiteral("能干"));
}

TEST_F(PropPagesTest, AttachmentPageListsTheRecordsFilesThroughThePictureSide) {
  exec(*gSys.DB, QStringLiteral("Insert Into RS_EmpFJ (ID, ObjID, FileName, FileExt) Values "
                                "(1, 1, '合同', 'pdf'), (2, 2, '照片', 'jpg'), (3, 1, '简历 ''新''', 'doc')"));
  doc->InitTabProp(0);
  doc->grdPage->SetRow(1);
  // Without the picture side the files are listed by name.
  openPage(QStringLiteral("附件资料"));
  QStringList names;
  for (int i = 0; i < doc->lstProp->count(); ++i) names << doc->lstProp->item(i)->text();
  names.sort();
  EXPECT_EQ(names, (QStringList{"合同.pdf", "简历 '新'.doc"}));
  // With it, the picture side gets the rows of the record.
  QStringList seen;
  mdlProp::PropAttach().LoadListViewPic = [&](QListWidget* list, Recordset* rs) {
    EXPECT_EQ(list, doc->lstProp);
    for (; rs && !rs->Eof(); rs->MoveNext()) seen << rs->Value(QStringLiteral("FileName")).toString();
  };
  doc->grdPage->SetRow(2);
  EXPECT_EQ(seen, QStringList{"照片"});
}

TEST_F(PropPagesTest, DisplayModeStripLoadsThePreviewAtOnceAndRecordsTheOtherModes) {
  gParm.ImgSaveMode = 1;
  gSet.ImgBrowMode = 2;
  int previews = 0;
  mdlProp::PropAttach().LoadHttpPic = [&](QWidget*, FlexGrid*, Recordset*) { ++previews; };
  doc->InitTabProp(0);
  doc->grdPage->SetRow(1);
  openPage(QStringLiteral("附件资料"));
  ASSERT_EQ(doc->TabPropPic->currentIndex(), 2);
  EXPECT_TRUE(doc->grdPropPic->isVisibleTo(doc.get()));
  previews = 0;
  doc->TabPropPic->setCurrentIndex(1);
  EXPECT_EQ(gSet.ImgBrowMode, 1);
  EXPECT_EQ(previews, 1);
  EXPECT_TRUE(doc->WebBrowser1->isVisibleTo(doc.get()));
  EXPECT_FALSE(doc->grdPropPic->isVisibleTo(doc.get()));
  // Back to the list: the mode is recorded and the grid shown, nothing is loaded now.
  doc->TabPropPic->setCurrentIndex(2);
  EXPECT_EQ(gSet.ImgBrowMode, 2);
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(mdlReg::GetSettingValue(QStringLiteral("ImgBrowMode"), 0).toInt(), 2);
  EXPECT_TRUE(doc->grdPropPic->isVisibleTo(doc.get()));
}

TEST_F(PropPagesTest, ToolbarFollowsTheKindOfThePage) {
  doc->InitTabProp(0);
  doc->grdPage->SetRow(1);
  struct Case {
    const char* page;
    bool toolbar;
    bool add, del, design, rename, find;
    const char* editCaption;
  };
  const Case cases[] = {
      {"基本信息", true, false, false, true, false, false, "修改"},
      // The detail page hides the toolbar although its row asks for one... here it asks none.
      {"详细资料", false, false, false, true, false, false, "修改"},
      {"备注", true, false, false, false, false, false, "保存修改"},
      // After the remark page the edit button is "修改" again.
      {"调动记录", true, true, true, true, false, false, "修改"},
      {"附件资料", true, true, true, false, true, true, "修改"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    openPage(QString::fromUtf8(c.page));
    EXPECT_EQ(doc->tbrPropEx->isVisibleTo(doc.get()), c.toolbar);
    if (!c.toolbar) continue;
    EXPECT_EQ(button("Add")->isVisible(), c.add);
    EXPECT_EQ(button("Delete")->isVisible(), c.del);
    EXPECT_EQ(button("Design")->isVisible(), c.design);
    EXPECT_EQ(button("ReName")->isVisible(), c.rename);
    EXPECT_EQ(button("Find")->isVisible(), c.find);
    EXPECT_EQ(button("Edit")->text(), QString::fromUtf8(c.editCaption));
  }
  // A detail page whose row asks for the toolbar still hides it.
  exec(*gDbSys, QStringLiteral("Update TabPropInfo Set HasToolBar=-1 Where ID=1702"));
  doc->InitTabPropEx(0);
  openPage(QStringLiteral("详细资料"));
  EXPECT_FALSE(doc->tbrPropEx->isVisibleTo(doc.get()));
  // An attachment page browsed as a web page offers no renaming.
  gSet.ImgBrowMode = 1;
  openPage(QStringLiteral("照片"));
  EXPECT_FALSE(button("ReName")->isVisible());
}

TEST_F(PropPagesTest, LeavingARowPageStoresTheSubGridWidthInItsOwnRow) {
  doc->InitTabProp(0);
  doc->grdPage->SetRow(1);
  doc->resize(1200, 800);
  openPage(QStringLiteral("档案文件"));
  doc->elcGrid->setSizes({200, 400, 0});
  const int shown = doc->elcGrid->sizes().at(0);
  ASSERT_GT(shown, 0);
  openPage(QStringLiteral("调动记录"));
  EXPECT_EQ(testdb::Scalar(*gDbSys, QStringLiteral("Select GridChildWidth From TabPropInfo Where ID=1703")).toInt(),
            shown * 15);
  // No other definition row changed: the other shipped width (the personnel module 7's copy of
  // the page) is as shipped.
  EXPECT_EQ(testdb::Column(*gDbSys, QStringLiteral("Select ID || ':' || GridChildWidth From TabPropInfo Where "
                                                   "GridChildWidth <> 0 And ID <> 1703")),
            QStringList{QStringLiteral("703:4000")});
}

}  // namespace
