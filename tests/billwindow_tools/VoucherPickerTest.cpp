// The voucher line's cell buttons: the subject tree fills code and name, the summary list the
// summary; a picker closed without a choice leaves the row as it was.
#include <QDialog>

#include "billwindow/dlgOrder.h"
#include "bills_model/OrderModelFixture.h"
#include "system/mdlObjectPick.h"
#include "system/mdlReg.h"

namespace {

// What the window asked of the picker it was given; the window deletes the picker once it is
// done with it, so the test keeps this instead of the picker.
struct PickerSeen {
  bool made = false;
  QString key, table;
  qint32 tree = 0;
};

struct FakePicker : IDictPicker {
  QDialog dialog;
  PickerSeen* seen;
  QString node, name;
  qint32 result = 1;
  bool hasNode = true;
  explicit FakePicker(PickerSeen* s) : seen(s) {
    dialog.setObjectName(QStringLiteral("dlgTypeSet"));
    seen->made = true;
  }
  QDialog* Dialog() override { return &dialog; }
  void Init(const QString& k, DataLink*, const QString& t, bool) override {
    seen->key = k;
    seen->table = t;
  }
  void SetParentInfo(QWidget*, ControlItem*) override {}
  qint32 ModalResult() const override { return result; }
  QString CurrentName() const override { return name; }
  void SetGridShowTree(qint32 v) override { seen->tree = v; }
  bool SelectedTreeText(QString* text) const override {
    if (hasNode) *text = node;
    return hasNode;
  }
};

class VoucherPickerTest : public OrderModelTest {
 protected:
  VoucherPickerTest() : OrderModelTest(QStringLiteral("qx_voucher")) {}
  void SetUp() override {
    OrderModelTest::SetUp();
    if (IsSkipped()) return;
    testdb::InitProgramRegKeys();
  }
  void TearDown() override {
    mdlDoc::SetDictPickerFactory({});
    win.reset();
    OrderModelTest::TearDown();
  }
  std::unique_ptr<dlgOrder> win;
};

TEST_P(VoucherPickerTest, CellButtonsFillTheRowFromThePicker) {
  win = std::make_unique<dlgOrder>();
  win->Init(nullptr, 5101, 0, 0, QString());
  win->Form_Load();
  FlexGrid* g = win->grdPage();
  g->SetCols(5);
  g->SetFixedCols(1);
  g->SetFixedRows(1);
  g->SetRows(2);
  const QStringList keys = {"", "SubCode", "SubName", "CertMemo", "JMoney"};
  for (int c = 0; c < keys.size(); ++c) g->SetColKey(c, keys[c]);
  modal.answerDialog(QStringLiteral("dlgTypeSet"), [](QDialog*) { return QDialog::Accepted; }).reusable();

  struct Case {
    int col;
    const char* node;
    qint32 result;
    bool hasNode;
    const char* code, *name, *memo, *key;
  } cases[] = {
      {1, "1001|Cash", 1, true, "1001", "Cash", "", "191K"},
      {2, "1002|A|B", 1, true, "1002", "A|B", "", "191K"},   // the SubName button does the same
      {1, "1003|X", 2, true, "1002", "A|B", "", "191K"},     // closed without confirming
      {1, "", 1, false, "1002", "A|B", "", "191K"},          // confirmed with no node
      {1, "1004", 1, true, "1002", "A|B", "", "191K"},       // no bar: nothing written, logged
      {3, "", 1, true, "1002", "A|B", "摘要一", "193K"},
      {4, "9|Z", 1, true, "1002", "A|B", "摘要一", ""},      // other columns open nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    PickerSeen seen;
    mdlDoc::SetDictPickerFactory([&]() {
      auto p = std::make_unique<FakePicker>(&seen);
      p->node = QString::fromUtf8(c.node);
      p->result = c.result;
      p->hasNode = c.hasNode;
      p->name = QStringLiteral("摘要一");
      return p;
    });
    win->ToolsCellButtonClick(1, c.col);
    EXPECT_EQ(g->TextMatrix(1, 1), QString::fromUtf8(c.code));
    EXPECT_EQ(g->TextMatrix(1, 2), QString::fromUtf8(c.name));
    EXPECT_EQ(g->TextMatrix(1, 3), QString::fromUtf8(c.memo));
    EXPECT_EQ(seen.made, *c.key != 0);
    if (*c.key) {
      EXPECT_EQ(seen.key, QString::fromUtf8(c.key));
      EXPECT_EQ(seen.table, c.col == 3 ? "Pub_TypeDetail" : "CW_SubjectNew");
      EXPECT_EQ(seen.tree, c.col == 3 ? 0 : 1);
    }
  }
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, "grdPage_ValidateEdit");
}

INSTANTIATE_TEST_SUITE_P(Engines, VoucherPickerTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
