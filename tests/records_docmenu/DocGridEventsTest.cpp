// The staff list edited in place: an edit is written to its record by ID and read back, an edit
// the database refuses is put back with a message, date cells are edited with the date editor
// (Esc undoes a picked date in the record too), Insert and Down add rows, the right button
// opens the list's menu.
#include <QAction>
#include <QMenu>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTableView>

#include "platform/ui/ModalSeam.h"
#include "input/dlgInputEx.h"
#include "fields/ControlItem.h"
#include "records_doc/DocFixture.h"
#include "support/InstallDbs.h"
#include "system/SysSetting.h"

namespace {

class DocGridEventsTest : public DocTest {
 protected:
  DocGridEventsTest() {
    doc = open();
    doc->treeGroup_NodeClick(mdlIndex::NodeByKey(doc->treeGroup, "1K"));
    grid = doc->grdPage;
  }

  int col(const char* key) { return grid->ColIndex(QString::fromLatin1(key)); }
  QString id(int row) { return grid->TextMatrix(row, col("ID")); }
  QString stored(const char* field, int row) {
    return testdb::Scalar(db(), QStringLiteral("Select %1 From RS_Employee Where ID=%2")
                                    .arg(QString::fromLatin1(field), id(row)))
        .toString();
  }
  // Types text into the cell and leaves it as the user does; true when the grid kept the text.
  bool type(int row, const char* key, const QString& text) {
    grid->Select(row, col(key));
    if (!grid->EditCell()) return false;
    grid->SetEditText(text);
    return grid->FinishEditing();
  }

  frmDocument* doc = nullptr;
  FlexGrid* grid = nullptr;
};

TEST_F(DocGridEventsTest, AnEditIsWrittenToItsRecordByID) {
  ASSERT_GE(col("Name"), 0);
  ASSERT_GE(col("ID"), 0);
  const int row = grid->FixedRows() + 2;
  struct Case {
    const char* key;
    QString typed;
    bool kept;
    QString inTable;
  };
  // Dates are compared by their day.
  const QString before = stored("Birthday", row).left(10);
  const Case cases[] = {
      {"Name", QStringLiteral("A01"), true, QStringLiteral("A01")},
      // A quote is text like any other: the statement still changes this one record.
      {"Name", QStringLiteral("O'Brien' Where 1=1 --"), true, QStringLiteral("O'Brien' Where 1=1 --")},
      // A birthday typed as text must be a date.
      {"Birthday", QStringLiteral("no date"), false, before},
      {"Birthday", QStringLiteral("2001-05-06"), true, QStringLiteral("2001-05-06")},
  };
  const int birthday = col("Birthday");
  ASSERT_GE(birthday, 0);
  grid->SetColDataType(birthday, flexDTString);
  for (const Case& c : cases) {
    const QString old = grid->TextMatrix(row, col(c.key));
    EXPECT_EQ(type(row, c.key, c.typed), c.kept) << c.key << " " << c.typed.toStdString();
    EXPECT_EQ(grid->TextMatrix(row, col(c.key)), c.kept ? c.typed : old) << c.typed.toStdString();
    const QString read = stored(c.key, row);
    EXPECT_EQ(QString::fromLatin1(c.key) == "Birthday" ? read.left(10) : read, c.inTable) << c.typed.toStdString();
  }
  // No other record changed.
  EXPECT_EQ(testdb::Scalar(db(), QStringLiteral("Select Count(*) From RS_Employee Where Name='A01' Or Name Like 'O''Brien%'"))
                .toInt(),
            1);
  EXPECT_TRUE(modal.shown().empty());
}

TEST_F(DocGridEventsTest, AnEditTheDatabaseRefusesIsPutBackAndReported) {
  exec(QStringLiteral("Create Trigger NoBad Before Update Of Name On RS_Employee When NEW.Name='bad' "
                      "Begin Select Raise(Abort, 'name refused'); End"));
  const int row = grid->FixedRows() + 1;
  const QString old = grid->TextMatrix(row, col("Name"));
  modal.answer(QStringLiteral("保存失败：数据库拒绝了这条记录，详细原因已写入错误日志。"), vbOK);
  type(row, "Name", QStringLiteral("bad"));
  EXPECT_EQ(grid->TextMatrix(row, col("Name")), old);
  EXPECT_EQ(stored("Name", row), old);
  ASSERT_EQ(modal.shown().size(), 1u);
  // The engine's words are for the error log, not for the user.
  EXPECT_FALSE(modal.shown()[0].text.contains(QStringLiteral("name refused")));
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
  // The next edit of the same cell is written as usual.
  EXPECT_TRUE(type(row, "Name", QStringLiteral("good")));
  EXPECT_EQ(stored("Name", row), QStringLiteral("good"));
}

TEST_F(DocGridEventsTest, AListColumnStoresTheEntrysNumber) {
  exec(QStringLiteral("Alter Table RS_Employee Add YHType INT"));
  // The list loaded again knows the table's new column.
  ASSERT_TRUE(doc->LoadMainRSToGrid(QString(), 0));
  grid->SetCols(grid->Cols() + 1);
  const int c = grid->Cols() - 1;
  grid->SetColKey(c, QStringLiteral("YHType"));
  grid->SetColComboList(c, QStringLiteral("#3;次卡|#5;储值卡"));
  const int row = grid->FixedRows() + 1;
  EXPECT_TRUE(type(row, "YHType", QStringLiteral("储值卡")));
  EXPECT_EQ(stored("YHType", row), QStringLiteral("5"));
  // A text that is no entry is not stored as one.
  modal.answer(QStringLiteral("不是列表中的选项"), vbOK, ModalDriver::Contains);
  type(row, "YHType", QStringLiteral("x"));
  EXPECT_EQ(grid->TextMatrix(row, c), QStringLiteral("5"));
  EXPECT_EQ(stored("YHType", row), QStringLiteral("5"));
}

TEST_F(DocGridEventsTest, DateCellsAreEditedWithTheDateEditor) {
  const int birthday = col("Birthday");
  ASSERT_GE(birthday, 0);
  grid->SetColDataType(birthday, flexDTDate);
  const int row = grid->FixedRows();
  const QString old = grid->TextMatrix(row, birthday);
  const QDate oldDate = QDateTime::fromString(stored("Birthday", row).left(10), QStringLiteral("yyyy-MM-dd")).date();

  grid->Select(row, birthday);
  EXPECT_FALSE(grid->EditCell());  // the grid's own editor stays closed
  ASSERT_TRUE(doc->dtPick->isVisible());
  EXPECT_EQ(doc->dtPick->date(), oldDate);
  // While it is open the columns keep their widths.
  bool cancel = false;
  doc->grdPage_BeforeUserResize(0, birthday, cancel);
  EXPECT_TRUE(cancel);

  // Each picked date is saved at once.
  doc->dtPick->setDate(QDate(2001, 5, 6));
  EXPECT_EQ(grid->TextMatrix(row, birthday), QStringLiteral("2001-05-06"));
  EXPECT_EQ(stored("Birthday", row).left(10), QStringLiteral("2001-05-06"));
  // Esc undoes it in the cell and in the record.
  doc->dtPick_KeyDown(27, 0);
  EXPECT_FALSE(doc->dtPick->isVisible());
  EXPECT_EQ(grid->TextMatrix(row, birthday), old);
  EXPECT_EQ(stored("Birthday", row).left(10), oldDate.toString(QStringLiteral("yyyy-MM-dd")));

  // Enter keeps the picked date.
  grid->EditCell();
  doc->dtPick->setDate(QDate(2002, 3, 4));
  doc->dtPick_KeyDown(13, 0);
  EXPECT_FALSE(doc->dtPick->isVisible());
  EXPECT_EQ(stored("Birthday", row).left(10), QStringLiteral("2002-03-04"));
  cancel = false;
  doc->grdPage_BeforeUserResize(0, birthday, cancel);
  EXPECT_FALSE(cancel);
  EXPECT_TRUE(modal.shown().empty());
}

TEST_F(DocGridEventsTest, APickedDateTheDatabaseRefusesIsPutBack) {
  exec(QStringLiteral("Create Trigger NoDate Before Update Of Birthday On RS_Employee "
                      "Begin Select Raise(Abort, 'dates locked'); End"));
  const int birthday = col("Birthday");
  grid->SetColDataType(birthday, flexDTDate);
  const int row = grid->FixedRows();
  const QString old = grid->TextMatrix(row, birthday);
  grid->Select(row, birthday);
  grid->EditCell();
  modal.answer(QStringLiteral("保存失败：数据库拒绝了这条记录，详细原因已写入错误日志。"), vbOK);
  doc->dtPick->setDate(QDate(2001, 5, 6));
  EXPECT_EQ(grid->TextMatrix(row, birthday), old);
  EXPECT_FALSE(doc->dtPick->isVisible());
}

TEST_F(DocGridEventsTest, OperationCellTextsAreLinks) {
  grid->SetCols(grid->Cols() + 1);
  const int c = grid->Cols() - 1;
  grid->SetColKey(c, QStringLiteral("operexec"));
  grid->SetColWidth(c, 4000);
  grid->SetColHidden(c, false);
  const int row = grid->FixedRows();
  grid->SetTextMatrix(row, c, QStringLiteral("执行"));
  grid->SetCell(flexcpData, row, c, QStringLiteral("12#1#下次保养：2024-05-01"));
  grid->ShowCell(row, c);
  QCoreApplication::processEvents();
  QWidget* area = grid->View()->viewport();
  const QRect cell = grid->View()->visualRect(grid->View()->model()->index(row, c));
  ASSERT_TRUE(cell.isValid());
  auto moveTo = [&](int x) {
    QMouseEvent move(QEvent::MouseMove, QPointF(x, cell.center().y()), area->mapToGlobal(QPointF(x, cell.center().y())),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &move);
  };
  moveTo(cell.left() + 2);
  EXPECT_EQ(grid->MousePointer(), flexHand);
  EXPECT_EQ(grid->toolTip(), QStringLiteral("下次保养：2024-05-01"));
  // Beside the text the cell is no link.
  moveTo(cell.right() - 2);
  EXPECT_EQ(grid->MousePointer(), flexDefault);
  EXPECT_EQ(grid->toolTip(), QString());
  // Nor is any other column.
  moveTo(grid->View()->visualRect(grid->View()->model()->index(row, col("Name"))).left() + 2);
  EXPECT_EQ(grid->MousePointer(), flexDefault);
}

TEST_F(DocGridEventsTest, InsertAndDownAddRowsWhereTheyShould) {
  struct Case {
    const char* name;
    int key;
    int shift;
    bool lastRow;
    int appendOption;
    bool adds;
  };
  const Case cases[] = {
      {"Insert", 45, 0, false, 0, true},           {"Ctrl+Insert", 45, 2, false, 0, true},
      {"Ctrl+Shift+Insert", 45, 3, false, 0, true}, {"Shift+Insert", 45, 1, false, 0, false},
      {"Alt+Insert", 45, 4, false, 0, false},       {"Down on the last row", 40, 0, true, 1, true},
      {"Down, option off", 40, 0, true, 0, false},   {"Down above the last row", 40, 0, false, 1, false},
      {"another key", 46, 2, true, 1, false},
  };
  for (const Case& c : cases) {
    gSet.KeyDownAppend = c.appendOption;
    grid->SetRow(c.lastRow ? grid->Rows() - 1 : grid->FixedRows());
    const int before = dataRows(grid);
    const int records = testdb::Scalar(db(), QStringLiteral("Select Count(*) From RS_Employee")).toInt();
    int key = c.key;
    doc->grdPage_KeyDown(key, c.shift);
    EXPECT_EQ(dataRows(grid), before + (c.adds ? 1 : 0)) << c.name;
    EXPECT_EQ(testdb::Scalar(db(), QStringLiteral("Select Count(*) From RS_Employee")).toInt(),
              records + (c.adds ? 1 : 0))
        << c.name;
  }
  gSet.KeyDownAppend = 0;
}

TEST_F(DocGridEventsTest, TheRightButtonOpensTheListMenuOrThePickMenu) {
  doc->grdPage_MouseDown(2, 0, 0, 0);
  ASSERT_TRUE(doc->CommandBars);
  EXPECT_EQ(doc->CommandBars->actions().value(0)->property("CmdID").toInt(), 1134);
  doc->CommandBars->hide();

  QWidget caller;
  frmDocument picker;
  picker.SetSoftID(17);
  picker.Init(17, &caller);
  picker.grdPage_MouseDown(2, 0, 0, 0);
  ASSERT_TRUE(picker.CommandBars);
  QList<int> ids;
  for (QAction* a : picker.CommandBars->actions()) ids << a->property("CmdID").toInt();
  EXPECT_EQ(ids, QList<int>({1145, 1142}));
  picker.CommandBars->hide();
}

}  // namespace
