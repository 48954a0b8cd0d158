// Two users editing one staff record at once, on both engines: user A through the staff list's
// entry form or its field page, user B through the entry form on a connection of his own. A's
// save writes only what A changed, so B's fields stay; a field both changed refuses A's save.
#include <QAction>
#include <QApplication>
#include <QLineEdit>

#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "grid/GridDispCache.h"
#include "input/dlgInputEx.h"
#include "objects/mdlObjectAddEdit.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"
#include "rights/mdlRights.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"
#include "system/mdlReg.h"
#include "trees/mdlIndexNodes.h"

namespace {

const QString kTaken = QStringLiteral("这条记录在打开后已被其他用户修改，[电话]也被您修改了，本次没有保存！请重新打开记录后再修改。");

class RecordTwoClientsTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    testdb::ResetProgramState();
    testdb::OpenSysDb(install);
    QX_OPEN_ENGINE_DATA_FILE(data, GetParam(), QStringLiteral("qx_rec2"));
    gSoftID = 17;
    gSys.CfgVer = 7;
    gSys.UserName = QStringLiteral("Admin");
    mdlDoc::RegisterRecordInputDialog();
    exec("Delete From RS_Employee");
    exec("Delete From RS_EmpGroup");
    exec("Insert Into RS_EmpGroup (ID, ParentID, Code, Name, OrderNo) Values (1, 0, 'G1', '所有', 1), "
         "(2, 1, 'G2', '人事部', 1)");
    exec("Insert Into RS_Employee (ID, GroupID, Code, Name, Tel, School, RZDate, ZZState) Values "
         "(1, 2, 'E001', '张三', '111', '一中', '2015-07-01 00:00:00', '在职')");
    other = data.secondLink();
    ASSERT_TRUE(other);
  }
  void TearDown() override {
    docs.clear();
    other.reset();
    mdlDoc::SetRecordDialogFactory({});
    testdb::ClearProgramState();
  }

  void exec(const char* sql) { testdb::Exec(*gSys.DB, QString::fromUtf8(sql)); }
  QString stored() { return testdb::Rows(*gSys.DB, "Select Name, Tel, School From RS_Employee Where ID=1").join(QLatin1Char(';')); }

  // The staff list, shown, the record of 张三 current (its field page filled).
  frmDocument* openList() {
    docs.push_back(std::make_unique<frmDocument>());
    frmDocument* doc = docs.back().get();
    doc->SetSoftID(17);
    doc->Init(17, nullptr);
    doc->show();
    QApplication::processEvents();
    doc->treeGroup_NodeClick(mdlIndex::NodeByKey(doc->treeGroup, "1K"));
    EXPECT_EQ(doc->grdPage->Rows() - doc->grdPage->FixedRows(), 1);
    doc->grdPage->SetRow(doc->grdPage->FixedRows());
    return doc;
  }

  static void type(dlgInputEx* d, const char* name, const QString& text) {
    ControlItem* item = d->mCtrlItems ? d->mCtrlItems->GetItem(QString::fromLatin1(name)) : nullptr;
    ASSERT_TRUE(item && item->txtBox) << name;
    item->txtBox->setText(text);
  }
  static bool pressOK(dlgInputEx* d) {
    d->TopButton(QStringLiteral("OK"))->trigger();
    return !d->isVisible();
  }

  // A types into 张三's 电话 cell in the list and leaves it.
  static void typeTel(FlexGrid* g, const QString& text) {
    const int tel = g->ColIndex(QStringLiteral("Tel"));
    ASSERT_GE(tel, 0);
    g->Select(g->FixedRows(), tel);
    ASSERT_TRUE(g->EditCell());
    g->SetEditText(text);
    g->FinishEditing();
  }

  // User B, on his own connection, opens the record in the entry form, types and saves.
  void otherUserSaves(const std::function<void(dlgInputEx*)>& input) {
    FlexGrid list;
    list.SetCols(2);
    list.SetColKey(1, QStringLiteral("ID"));
    list.AddItem(QStringLiteral("\t1"));
    list.SetRow(list.Rows() - 1);
    const std::shared_ptr<DataLink> mine = std::exchange(gSys.DB, other);
    modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* d) {
      auto* dlg = static_cast<dlgInputEx*>(d);
      input(dlg);
      EXPECT_TRUE(pressOK(dlg));
      return d->result();
    });
    mdlDoc::ObjectAddEditArgs a;
    a.lngOperType = RecordOperType::Edit;
    a.lngGridType = 7001;
    a.strTable = QStringLiteral("RS_Employee");
    a.grid = &list;
    a.lMsgID = 1192;
    EXPECT_EQ(mdlDoc::ObjectAddEdit(a), 1);
    gSys.DB = mine;
  }

  TempInstall install;
  EngineDataFile data;
  std::shared_ptr<DataLink> other;
  ModalDriver modal;
  std::vector<std::unique_ptr<frmDocument>> docs;
};

// A's entry form is open while B stores 电话 and 毕业院校: A's 姓名 goes in beside them. Where B
// stored 电话 and A typed 电话 too, A is told, nothing of his is written, and his form stays
// open with what he typed.
TEST_P(RecordTwoClientsTest, TheEntryFormWritesOnlyWhatItsUserChanged) {
  frmDocument* doc = openList();
  modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* d) {
    auto* dlg = static_cast<dlgInputEx*>(d);
    otherUserSaves([](dlgInputEx* b) {
      type(b, "Tel", QStringLiteral("222"));
      type(b, "School", QStringLiteral("二中"));
    });
    type(dlg, "Name", QStringLiteral("张三丰"));
    EXPECT_TRUE(pressOK(dlg));
    return d->result();
  });
  doc->ObjectAddDelEx(RecordOperType::Edit, 0);
  EXPECT_EQ(stored(), "张三丰|222|二中");
  EXPECT_EQ(doc->grdPage->TextMatrix(doc->grdPage->Row(), doc->grdPage->ColIndex("Name")), "张三丰");

  modal.answer(QStringLiteral("记录没有保存：") + kTaken, vbOK);
  modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* d) {
    auto* dlg = static_cast<dlgInputEx*>(d);
    otherUserSaves([](dlgInputEx* b) { type(b, "Tel", QStringLiteral("333")); });
    type(dlg, "Tel", QStringLiteral("444"));
    type(dlg, "Name", QStringLiteral("张三"));
    EXPECT_FALSE(pressOK(dlg));
    EXPECT_EQ(dlg->mCtrlItems->GetItem(QStringLiteral("Tel"))->Text(), "444");
    dlg->TopButton(QStringLiteral("Cancel"))->trigger();
    return d->result();
  });
  doc->ObjectAddDelEx(RecordOperType::Edit, 0);
  EXPECT_EQ(stored(), "张三丰|333|二中");
}

// The same through the list's field page, saved with its 修改 key.
TEST_P(RecordTwoClientsTest, TheFieldPageWritesOnlyWhatItsUserChanged) {
  frmDocument* doc = openList();
  auto pageField = [doc](const char* name) {
    return doc->picPropPanel->findChild<QLineEdit*>(QStringLiteral("picPropPanel") + QString::fromLatin1(name));
  };
  ASSERT_TRUE(pageField("Name") && pageField("Tel"));
  ASSERT_EQ(pageField("Tel")->text(), "111");

  otherUserSaves([](dlgInputEx* b) {
    type(b, "Tel", QStringLiteral("222"));
    type(b, "School", QStringLiteral("二中"));
  });
  pageField("Name")->setText(QStringLiteral("张三丰"));
  doc->tbrPropEx_ButtonClick(QStringLiteral("Edit"));
  EXPECT_EQ(stored(), "张三丰|222|二中");

  // The page shows the record as stored after its save; B changes 电话 once more and A types
  // his own: refused, B's stays.
  otherUserSaves([](dlgInputEx* b) { type(b, "Tel", QStringLiteral("333")); });
  modal.answer(kTaken, vbOK);
  pageField("Tel")->setText(QStringLiteral("444"));
  pageField("Name")->setText(QStringLiteral("张三"));
  doc->tbrPropEx_ButtonClick(QStringLiteral("Edit"));
  EXPECT_EQ(stored(), "张三丰|333|二中");
  EXPECT_EQ(pageField("Tel")->text(), "444");
}

// A types into the list's 电话 cell after B stored another number through the entry form: A is
// told as the form tells him, the cell shows B's number and nothing of A's is written. Typed
// again over what the list now shows, it goes in, and only into its own column: B's 毕业院校,
// stored meanwhile, stays.
TEST_P(RecordTwoClientsTest, AListCellIsWrittenOnlyOverWhatTheListShowed) {
  frmDocument* doc = openList();
  FlexGrid* g = doc->grdPage;
  const int row = g->FixedRows();
  const int tel = g->ColIndex(QStringLiteral("Tel"));
  ASSERT_GE(tel, 0);
  ASSERT_EQ(g->TextMatrix(row, tel), "111");
  auto typeCell = [&](const QString& text) { typeTel(g, text); };

  otherUserSaves([](dlgInputEx* b) { type(b, "Tel", QStringLiteral("222")); });
  modal.answer(kTaken, vbOK);
  typeCell(QStringLiteral("333"));
  EXPECT_EQ(stored(), "张三|222|一中");
  EXPECT_EQ(g->TextMatrix(row, tel), "222");

  otherUserSaves([](dlgInputEx* b) { type(b, "School", QStringLiteral("二中")); });
  typeCell(QStringLiteral("333"));
  EXPECT_EQ(stored(), "张三|333|二中");
  EXPECT_EQ(g->TextMatrix(row, tel), "333");
}

// The list shows 电话 555; B stores 0555, a text of its own though the same number: A's 444 typed
// over the 555 he saw is refused and the cell shows B's 0555. Typed over that, it goes in.
TEST_P(RecordTwoClientsTest, ATextCellIsComparedAsText) {
  exec("Update RS_Employee Set Tel='555' Where ID=1");
  frmDocument* doc = openList();
  FlexGrid* g = doc->grdPage;
  const int row = g->FixedRows();
  const int tel = g->ColIndex(QStringLiteral("Tel"));
  ASSERT_EQ(g->TextMatrix(row, tel), "555");
  auto typeCell = [&](const QString& text) { typeTel(g, text); };

  otherUserSaves([](dlgInputEx* b) { type(b, "Tel", QStringLiteral("0555")); });
  modal.answer(kTaken, vbOK);
  typeCell(QStringLiteral("444"));
  EXPECT_EQ(stored(), "张三|0555|一中");
  EXPECT_EQ(g->TextMatrix(row, tel), "0555");

  typeCell(QStringLiteral("444"));
  EXPECT_EQ(stored(), "张三|444|一中");
}

// 年龄 is a whole-number column: a typed text that is no number, or a number it does not keep,
// is refused with the bill grids' words and nothing is written; a number in another form goes
// in as its number and the cell shows it so, and the next text typed over it is compared with
// the file as that number, not taken for another user's change.
TEST_P(RecordTwoClientsTest, ANumberCellTakesOnlyANumber) {
  exec("Update RS_Employee Set Age=30 Where ID=1");
  frmDocument* doc = openList();
  FlexGrid* g = doc->grdPage;
  const int row = g->FixedRows();
  const int age = g->ColIndex(QStringLiteral("Age"));
  ASSERT_GE(age, 0);
  ASSERT_EQ(g->TextMatrix(row, age), "30");
  const auto storedAge = [&] {
    return testdb::Scalar(*gSys.DB, "Select Coalesce(Cast(Age As VARCHAR(30)), 'Null') From RS_Employee Where ID=1").toString();
  };
  const struct {
    const char* typed;
    const char* told;    // the message, none when it is stored
    const char* stored;  // what the file holds after it
    const char* shown;   // what the cell shows after it
  } cases[] = {
      {"12abc", "[12abc]不是数字，请重新输入！", "30", "30"},
      {"NaN", "[NaN]不是数字，请重新输入！", "30", "30"},
      {"12345678901234567890", "数字[12345678901234567890]超出范围，请重新输入！", "30", "30"},
      {"1e1", nullptr, "10", "10"},
      {"１２", nullptr, "12", "12"},
      {" 12 ", nullptr, "12", "12"},
      {"1e1", nullptr, "10", "10"},
      {"41", nullptr, "41", "41"},
      {"", nullptr, "Null", ""},
      {"2147483648", "数字[2147483648]超出范围，请重新输入！", "Null", ""},
      {"-7", nullptr, "-7", "-7"},
  };
  for (const auto& c : cases) {
    const QString typed = QString::fromUtf8(c.typed);
    SCOPED_TRACE(c.typed);
    const std::size_t before = modal.shown().size();
    if (c.told) modal.answer(QString::fromUtf8(c.told), vbOK);
    g->Select(row, age);
    ASSERT_TRUE(g->EditCell());
    g->SetEditText(typed);
    g->FinishEditing();
    EXPECT_EQ(modal.shown().size() - before, c.told ? 1u : 0u);
    EXPECT_EQ(storedAge(), QString::fromUtf8(c.stored));
    EXPECT_EQ(g->TextMatrix(row, age), QString::fromUtf8(c.shown));
  }
  // What went in is a number, not a text that looks like one.
  if (GetParam() == Engine::File)
    EXPECT_EQ(testdb::Scalar(*gSys.DB, "Select typeof(Age) From RS_Employee Where ID=1").toString(), "integer");
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordTwoClientsTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
