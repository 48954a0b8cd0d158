// The print of selected asset rows: the questions and checks in their order, one flow code and
// one summary per selection (kept for the next print), and the report window set up with the
// summary and its detail rows.
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "BillsMoreFixture.h"
#include "approval/dlgInputExPagesLinks.h"
#include "bills/mdlJxcAsset.h"
#include "common/Vb.h"
#include "platform/ui/ModalSeam.h"
#include "support/ModalDriver.h"
#include "support/TestRights.h"
#include "system/ReportLink.h"

namespace {

// What the report window was given.
struct AssetReportCall {
  // The tests meet 0 for preview and export and 1 for design, so -1 stands for a value that was
  // never given.
  qint32 viewType = -1;
  QString path;
  QStringList summary;  // CWCode|TotalAmount of the summary rows
  QStringList detail;   // ID of the detail rows
};

// Turns the rows into plain strings at once, so the checks do not depend on the recordset staying
// open or on its position. A null recordset gives an empty list, and the walk leaves the cursor at
// the end.
QStringList AssetColumn(const RecordsetPtr& rs, const QStringList& columns) {
  QStringList out;
  if (!rs) return out;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    QStringList cells;
    for (const QString& c : columns) cells << vb::CStr(rs->Value(c));
    out << cells.join(QLatin1Char('|'));
  }
  return out;
}

// Stands in for the report window and writes down what it was set up with. A new one is made for
// each print, so the record lives in the test and not in the window.
class FakeAssetReport : public IReportWindow {
 public:
  explicit FakeAssetReport(std::vector<AssetReportCall>* calls) : calls_(calls) {
    // The modal driver finds its answer for the window by this object name.
    dlg_.setObjectName(QStringLiteral("frmPreview"));
  }
  QDialog* Dialog() override { return &dlg_; }
  // Called when the report is set up, before the window is shown, so a call is recorded even if
  // the window never appears.
  void Init(qint32 type, const QString& path, const QString&, RecordsetPtr rs, RecordsetPtr rsSub) override {
    calls_->push_back({type, path, AssetColumn(rs, {"CWCode", "TotalAmount"}), AssetColumn(rsSub, {"ID"})});
  }
  void SetDirectToPrint(qint32) override {}
  void SetDataRSSub(RecordsetPtr, RecordsetPtr) override {}
  void SetParms(const QVariantMap&, const QString&, FlexGrid*) override {}

 private:
  // Not owned: it points at the test's list, which has to outlive the window.
  std::vector<AssetReportCall>* calls_;
  QDialog dlg_;
};

const QString kConfirm = QStringLiteral("请确认是打印单挑还是打印多条，如果打印多条，可以选中多条,单页每次打印最多8条，确信打印吗？");
const QString kOverSix = QStringLiteral("选中超过6条记录，可能导致一页无法打印，请选中不要超过6条记录,确信要打印吗?");
// The order matters: card() and the tests fill grid rows by position in this same order.
const QStringList kCardKeys = {"ID", "AuthStatus", "EquipType", "DepartMent", "LBSubject", "AccountType", "EquipAddType", "CWCode"};

class AssetPrintTest : public BillsMoreTest {
 public:
  // Installs the fake window and prepares a template and a grid, so that a test has only to add
  // rows and answer the questions.
  void SetUp() override {
    BillsMoreTest::SetUp();
    // A skip or fatal failure ends only the base SetUp, so both have to be looked at here.
    if (IsSkipped() || HasFatalFailure()) return;
    // The factory holds a pointer to this test object, so TearDown has to remove it before the
    // object goes.
    mdlReport::SetReportWindowFactory([this] { return std::make_unique<FakeAssetReport>(&calls); });
    template_ = dir.filePath(QStringLiteral("固定资产卡片.tab"));
    QFile f(template_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The fake window never reads the template, so it is enough that the file exists.
    f.write("{}");
    f.close();
    keyed(grid, kCardKeys);
    grid.SetSelectionMode(3);
  }
  void TearDown() override {
    mdlReport::SetReportWindowFactory({});
    BillsMoreTest::TearDown();
  }

  // An asset card row, in the table and in the grid (selected).
  void card(int id, const QString& status, const QString& dept, const QString& cwCode = {},
            const QString& account = QStringLiteral("后勤部")) {
    // Placeholders go by number and not by position: %5 is the account although it stands before
    // %4, the flow code. The id fills both places of %1 first, then the four texts are put in
    // together, so a percent sign in one of them is not replaced again.
    exec(QStringLiteral("Insert Into EquipMent (ID, Code, EquipType, AuthStatus, DepartMent, LBSubject, AccountType, "
                        "EquipAddType, LYType, CWCode, AmountDJ, Price) Values (%1, 'E%1', '固定资产', '%2', '%3', '装备费', "
                        "'%5', '本级自筹', '', '%4', 1, 100)")
             .arg(id)
             .arg(status, dept, cwCode, account));
    // The grid repeats the stored values, because the checks read the grid while the report's
    // detail comes from the table.
    addRow(grid, {QString::number(id), status, QStringLiteral("固定资产"), dept, QStringLiteral("装备费"), account,
                  QStringLiteral("本级自筹"), cwCode});
    grid.SetIsSelected(grid.Rows() - 1, true);
  }
  // The 0 passes no rights item, so a refused right does not stop these prints.
  bool print(qint32 gridType = 5101, qint32 kind = mdlJxc::AssetPrint::Preview) {
    return mdlJxc::PrintPreviewGrid(gridType, &grid, 0, template_, kind);
  }
  // Reads the codes from the grid and not from the table, which shows whether a new code was
  // written back to the rows.
  QString cwCodes() const {
    QStringList out;
    for (int r = 1; r < grid.Rows(); ++r) out << grid.TextMatrix(r, grid.ColIndex(QStringLiteral("CWCode")));
    return out.join(QLatin1Char(','));
  }

  QTemporaryDir dir;
  QString template_;
  FlexGrid grid;
  std::vector<AssetReportCall> calls;
};

// A selection without a flow code gets one summary; printing it again finds that code and makes
// no second one.
TEST_P(AssetPrintTest, OneSummaryPerSelectionKeptForTheNextPrint) {
  // Both cards start without a flow code, which is what makes the first print create a summary.
  card(1, QStringLiteral("办理审结"), QStringLiteral("一科"));
  card(2, QStringLiteral("办理审结"), QStringLiteral("一科"));
  ModalDriver modal;
  // Two prints follow, so the answers must serve more than once.
  modal.answer(kConfirm, vbOK).reusable();
  modal.answerDialog(QStringLiteral("frmPreview"), [](QDialog*) { return QDialog::Accepted; }).reusable();
  ASSERT_TRUE(print());
  // The flow code is the ID of the new summary row, written as text.
  const QString code = QString::number(num("Select Max(ID) From Equip_LSM"));
  EXPECT_EQ(cwCodes(), code + QLatin1Char(',') + code);
  // The code also goes into the stored cards, so the link between cards and summary does not rest
  // on the grid alone.
  EXPECT_EQ(num(QStringLiteral("Select Count(*) From EquipMent Where CWCode='%1'").arg(code)), 2);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].viewType, 0);
  EXPECT_EQ(calls[0].path, template_);
  // Two cards with an AmountDJ of 1 each give a total of 2.
  EXPECT_EQ(calls[0].summary, QStringList{code + QStringLiteral("|2")});
  EXPECT_EQ(calls[0].detail, (QStringList{"1", "2"}));

  // The rows now carry the code from the first print, so the summary is found again and its count
  // stays at 1.
  ASSERT_TRUE(print());
  EXPECT_EQ(num("Select Count(*) From Equip_LSM"), 1);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].summary, calls[0].summary);
}

// A grid that cannot show flow codes is refused before anything is asked or written: each print
// of it would have made one more summary.
TEST_P(AssetPrintTest, AGridWithoutFlowCodesIsRefused) {
  card(1, QStringLiteral("办理审结"), QStringLiteral("一科"));
  FlexGrid bare;
  keyed(bare, {"ID", "AuthStatus", "DepartMent"});
  // The row is approved and selected, so the missing column is the only ground for a refusal.
  addRow(bare, {"1", QStringLiteral("办理审结"), QStringLiteral("一科")});
  bare.SetSelectionMode(3);
  bare.SetIsSelected(1, true);
  ModalDriver modal;
  // No answer is prepared for the confirmation, so this message has to come before it.
  modal.answer(QStringLiteral("列表中没有流水码[CWCode]列，不能汇总打印！"), vbOK);
  EXPECT_FALSE(mdlJxc::PrintPreviewGrid(5102, &bare, 0, template_, 0));
  EXPECT_EQ(num("Select Count(*) From Equip_LSM"), 0);
  EXPECT_TRUE(calls.empty());
}

// Each check compares a row with the one before it; a refusal writes nothing.
TEST_P(AssetPrintTest, SelectionsThatMayNotGoTogether) {
  // A department or code is compared only once the row before has one. That is why an empty
  // department followed by a filled one prints, while the reverse is refused. The flow code
  // message names both values, the earlier one first: [7,9], or [7,] when the second is empty.
  const struct {
    const char* name;
    qint32 gridType;
    QStringList depts, codes, statuses, accounts;
    QString message;  // empty: printed
  } cases[] = {
      {"departments differ", 5101, {"一科", "二科"}, {"", ""}, {"办理审结", "办理审结"}, {"后勤部", "后勤部"},
       QStringLiteral("必须是同一个部门才能在一起打印，不同部门的不能混合在一起打印！")},
      {"empty department after one", 5101, {"一科", ""}, {"", ""}, {"办理审结", "办理审结"}, {"后勤部", "后勤部"},
       QStringLiteral("必须是同一个部门才能在一起打印，不同部门的不能混合在一起打印！")},
      {"empty department first", 5101, {"", "一科"}, {"", ""}, {"办理审结", "办理审结"}, {"后勤部", "后勤部"}, {}},
      {"flow codes differ", 5101, {"一科", "一科"}, {"7", "9"}, {"办理审结", "办理审结"}, {"后勤部", "后勤部"},
       QStringLiteral("同一个流水码才能一起打印，不同部门的不能混合在一起打印！流水码[7,9]")},
      {"code then none", 5101, {"一科", "一科"}, {"7", ""}, {"办理审结", "办理审结"}, {"后勤部", "后勤部"},
       QStringLiteral("同一个流水码才能一起打印，不同部门的不能混合在一起打印！流水码[7,]")},
      {"not approved", 5101, {"一科", "一科"}, {"", ""}, {"办理审结", "等待办理"}, {"后勤部", "后勤部"},
       QStringLiteral("还未通过最后审批，暂时不能打印！")},
      {"changes need no approval", 5107, {"一科", "一科"}, {"", ""}, {"等待办理", ""}, {"后勤部", "后勤部"}, {}},
      {"empty account on cards", 5101, {"一科", "一科"}, {"", ""}, {"办理审结", "办理审结"}, {"", ""},
       QStringLiteral("选定的库存物资经费管理部门不能为空，为空则不能打印！")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases use the IDs 1 and 2 again and count the summaries from zero, so the tables, the
    // grid rows and the recorded calls must be emptied each time.
    exec("Delete From EquipMent");
    exec("Delete From Equip_ZCBG");
    exec("Delete From Equip_LSM");
    // One row remains, the header.
    grid.SetRows(1);
    calls.clear();
    for (int i = 0; i < 2; ++i) {
      // Grid type 5107 takes its detail from the change table Equip_ZCBG and not from the cards,
      // so its rows are stored there.
      if (c.gridType == 5107) {
        exec(QStringLiteral("Insert Into Equip_ZCBG (ID, ObjID, EquipAddType, DepartMent, AmountEx, SumP) Values "
                            "(%1, %1, '本级自筹', '%2', 1, 10)")
                 .arg(i + 1)
                 .arg(c.depts[i]));
        addRow(grid, {QString::number(i + 1), c.statuses[i], QString(), c.depts[i], QStringLiteral("装备费"),
                      c.accounts[i], QStringLiteral("本级自筹"), c.codes[i]});
        grid.SetIsSelected(grid.Rows() - 1, true);
      } else {
        card(i + 1, c.statuses[i], c.depts[i], c.codes[i], c.accounts[i]);
      }
    }
    ModalDriver modal;
    // The confirmation comes first in each case, even where the selection is then refused.
    modal.answer(kConfirm, vbOK);
    if (c.message.isEmpty())
      modal.answerDialog(QStringLiteral("frmPreview"), [](QDialog*) { return QDialog::Accepted; });
    else
      modal.answer(c.message, vbOK);
    // The result is true exactly when no refusal is expected.
    EXPECT_EQ(print(c.gridType), c.message.isEmpty());
    EXPECT_EQ(num("Select Count(*) From Equip_LSM"), c.message.isEmpty() ? 1 : 0);
    EXPECT_EQ(calls.size(), c.message.isEmpty() ? 1u : 0u);
  }
}

// Seven rows: the confirmation, then the warning about more than six; nine rows: both, then the
// refusal. The design view asks nothing and makes no flow code.
TEST_P(AssetPrintTest, SelectionSizesAndDesign) {
  // Cards are added in order below the header, so the grid row number equals the card's ID.
  for (int id = 1; id <= 9; ++id) card(id, QStringLiteral("办理审结"), QStringLiteral("一科"));
  {
    ModalDriver modal;
    modal.answer(kConfirm, vbOK);
    modal.answer(kOverSix, vbOK);
    modal.answer(QStringLiteral("选中超过8条记录，请选中不要超过8条记录!"), vbOK);
    EXPECT_FALSE(print());
    // The last box only informs. Answering it with OK does not let the print go on, unlike the two
    // questions before it.
    EXPECT_EQ(modal.shown().back().icon, vbInformation);
  }
  // Leaves seven rows selected: over the warning limit of six, within the hard limit of eight.
  grid.SetIsSelected(8, false);
  grid.SetIsSelected(9, false);
  {
    ModalDriver modal;
    modal.answer(kConfirm, vbOK);
    // Cancelling at the warning ends the print before a flow code is made, so no summary is left
    // behind.
    modal.answer(kOverSix, vbCancel);
    EXPECT_FALSE(print());
    EXPECT_EQ(num("Select Count(*) From Equip_LSM"), 0);
  }
  {
    ModalDriver modal;
    // Only the window has an answer here; a question would find none.
    modal.answerDialog(QStringLiteral("frmPreview"), [](QDialog*) { return QDialog::Accepted; });
    EXPECT_TRUE(print(5101, mdlJxc::AssetPrint::Design));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].viewType, 1);
    EXPECT_EQ(num("Select Count(*) From Equip_LSM"), 0);
  }
  {
    ModalDriver modal;
    modal.answer(kConfirm, vbOK);
    modal.answer(kOverSix, vbOK);
    modal.answerDialog(QStringLiteral("frmPreview"), [](QDialog*) { return QDialog::Accepted; });
    EXPECT_TRUE(print());
    // The design view has already added a call, so the last one is read. Its seven rows show that
    // going on after the warning drops none.
    EXPECT_EQ(calls.back().detail.size(), 7);
  }
}

// An export asks for its file once the report is set up; without a file the window is not shown.
TEST_P(AssetPrintTest, AnExportWithoutAFileShowsNothing) {
  card(1, QStringLiteral("办理审结"), QStringLiteral("一科"));
  ModalDriver modal;
  modal.answer(kConfirm, vbOK).reusable();
  // An empty file name stands for a file dialog that was cancelled.
  modal.answerFile(QString(), QString());
  EXPECT_FALSE(print(5101, mdlJxc::AssetPrint::Excel));
  modal.answerFile(QString(), dir.filePath(QStringLiteral("卡片.xls")));
  modal.answerDialog(QStringLiteral("frmPreview"), [](QDialog*) { return QDialog::Accepted; });
  EXPECT_TRUE(print(5101, mdlJxc::AssetPrint::Excel));
  // Both exports set up the report, including the one without a file, because the file is asked
  // for only afterwards.
  ASSERT_EQ(calls.size(), 2u);
  // An export opens the report with the same view type as a preview.
  EXPECT_EQ(calls[1].viewType, 0);
}

// The rights refusal comes before any question; the toolbar's print reaches the print once the
// bill rules are installed.
TEST_P(AssetPrintTest, RightsAndTheToolbarLink) {
  card(1, QStringLiteral("办理审结"), QStringLiteral("一科"));
  gSys.PermUserID = 5;
  RefuseOper(5101, 7);
  {
    ModalDriver modal;
    // An empty text matched by Contains fits whatever wording the refusal has; the checks below
    // only make sure that it is the single box and not the confirmation.
    modal.answer(QString(), vbOK, ModalDriver::Contains);
    EXPECT_FALSE(mdlJxc::PrintPreviewGrid(5101, &grid, 5101, template_, 0));
    ASSERT_EQ(modal.shown().size(), 1u);
    EXPECT_NE(modal.shown()[0].text, kConfirm);
  }
  // Puts the print behind the page links, through which the toolbar reaches it without calling the
  // bill code directly.
  mdlJxc::InstallAssetPrint();
  ModalDriver modal;
  modal.answer(kConfirm, vbOK);
  modal.answerDialog(QStringLiteral("frmPreview"), [](QDialog*) { return QDialog::Accepted; });
  // The right is still refused at this point, but with 0 as the rights item the print goes
  // through.
  PageLinks().PrintPreviewGrid(5101, &grid, 0, template_, 0);
  EXPECT_EQ(calls.size(), 1u);
}

// A template that does not exist is named after the checks and the flow code were done.
TEST_P(AssetPrintTest, AMissingTemplateIsNamed) {
  card(1, QStringLiteral("办理审结"), QStringLiteral("一科"));
  // The path lies in the test's own directory, and no file is ever made there.
  const QString missing = dir.filePath(QStringLiteral("无此报表.tab"));
  ModalDriver modal;
  modal.answer(kConfirm, vbOK);
  modal.answer(QStringLiteral("报表文件[") + missing + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"), vbOK);
  EXPECT_FALSE(mdlJxc::PrintPreviewGrid(5101, &grid, 0, missing, 0));
  // The summary stays although nothing was printed, since the template is looked for only after
  // the flow code has been given.
  EXPECT_EQ(num("Select Count(*) From Equip_LSM"), 1);
  EXPECT_TRUE(calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, AssetPrintTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
