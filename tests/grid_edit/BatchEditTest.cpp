// Batch edit: the chosen column of the selected rows set in the grid and in the table, by the
// class of the field; bad values refused; failed rows restored.
#include "support/GridEditFixture.h"
#include "dialogs/dlgInput.h"
#include "grid/clsMtl.h"
#include "grid/mdlGridBatch.h"

namespace {

// Drives GridBatchEdit and GridBatchEditMtl through a scripted dlgInput and compares the table,
// the grid and the log afterwards. The constructor builds a table and a grid with the same four
// records, so grid row n shows the record with ID n and entry n-1 of storedColumn. answerBatch and
// modal.answer queue the replies, so they must be called before the edit and in the order in which
// the dialogs open. The edit reads the chosen field and value, converts the value by field class,
// then updates the selected rows by ID.
class BatchEditTest : public GridEditTest {
 protected:
  BatchEditTest() {
    dataExec(
        "Create Table T_Batch (ID INT PRIMARY KEY, Name VARCHAR(50), Qty DOUBLE, "
        "BDate DATETIME, Flag BOOLEAN, GroupID INT)");
    dataExec("Create Table T_BGroup (ID INT, Name VARCHAR(50), OrderNo INT)");
    dataExec("Insert Into T_BGroup Values (5, '一组', 1)");
    dataExec("Insert Into T_BGroup Values (7, '二组', 2)");
    shapeGrid(grid, {"ID", "Name", "Qty", "BDate", "Flag", "GroupID"});
    for (int id = 1; id <= 4; ++id) {
      dataExec(
          QStringLiteral("Insert Into T_Batch Values (%1, 'N%1', %1, '2020-01-0%1 00:00:00', 0, 0)")
              .arg(id));
      // Seven values for six named columns: the first fills the fixed column 0, so ID is column 1,
      // Name column 2 and Qty column 3.
      grid.AddItem(QStringLiteral("%1\t%1\tN%1\t%1\t2020-01-0%1\tFalse\t0").arg(id));
    }
    grid.SetTag("7001");
  }

  // Answers dlgInput: chooses the field with the key and the value (an entry of the value list
  // when there is one with that text, else typed), then OK.
  void answerBatch(const QString& key, const QString& value) {
    modal.answerDialog("dlgInput", [=](QDialog* d) {
      auto* dlg = static_cast<dlgInput*>(d);
      int field = -1;
      // The bar after the key makes the match exact, so a key that merely begins like another is
      // not taken.
      for (int i = 0; i < dlg->cmbField->count(); ++i)
        if (dlg->cmbField->itemText(i).startsWith(key + "|")) field = i;
      EXPECT_GE(field, 0) << key.toStdString();
      // The field is chosen before the value is looked up, so that findText searches the list
      // belonging to that field.
      dlg->cmbField->setCurrentIndex(field);
      const int entry = dlg->cmbEdit->findText(value);
      if (entry >= 0) {
        dlg->cmbEdit->setCurrentIndex(entry);
      } else {
        // Free text needs an editable box; a listed value is chosen as an entry instead, which is
        // how a group name leads to its ID.
        dlg->cmbEdit->setEditable(true);
        dlg->cmbEdit->setEditText(value);
      }
      dlg->cmdOK->click();
      return int(QDialog::Accepted);
    });
  }
  void selectRows(std::initializer_list<int> rows) {
    // The list must not be empty, since its first element is read without a check.
    grid.SetRow(*rows.begin());
    for (int r : rows) grid.SetIsSelected(r, true);
  }

  ModalDriver modal;
  FlexGrid grid;
};

TEST_F(BatchEditTest, OffersEveryColumnWithItsCaption) {
  // Hides ID to show that a hidden column is offered like the visible ones.
  grid.SetColHidden(1, true);
  QStringList offered;
  modal.answerDialog("dlgInput", [&](QDialog* d) {
    auto* dlg = static_cast<dlgInput*>(d);
    for (int i = 0; i < dlg->cmbField->count(); ++i) offered << dlg->cmbField->itemText(i);
    dlg->cmdCancel->click();
    return int(QDialog::Rejected);
  });
  selectRows({1});
  mdlGridEx::GridBatchEdit(&grid, "T_Batch", "T_BGroup");
  EXPECT_EQ(offered, QStringList({"ID|ID名", "Name|Name名", "Qty|Qty名", "BDate|BDate名",
                                  "Flag|Flag名", "GroupID|GroupID名"}));
  EXPECT_EQ(storedColumn("T_Batch", "Name"), QStringList({"N1", "N2", "N3", "N4"}));
}

TEST_F(BatchEditTest, WritesEachFieldClassToTheSelectedRows) {
  struct Case {
    QString key, typed, stored, shown;
  };
  // The table gets the converted value while the cell keeps the typed text: 12.50 is stored as
  // 12.5 but shown as 12.50. Empty text becomes 0 in a number field and Null in a date field, True
  // is stored as -1, and a group name is stored as the group's ID.
  const std::vector<Case> cases = {
      {"Name", "O'Brien", "O'Brien", "O'Brien"},
      {"Qty", "12.50", "12.5", "12.50"},
      {"Qty", "-3", "-3", "-3"},
      {"Qty", "12.50元", "12.5", "12.50元"},  // the leading number, as VB reads it
      {"Qty", "", "0", ""},
      {"BDate", "2024-3-5", "2024-03-05 00:00:00", "2024-3-5"},
      {"BDate", "", "<null>", ""},
      {"Flag", "True", "-1", "True"},
      {"Flag", "0", "0", "0"},
      {"GroupID", "一组", "5", "一组"},  // the first entry is a group like the others
      {"GroupID", "二组", "7", "二组"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key.toStdString() + " = " + c.typed.toStdString());
    // Read anew for each case, because the cases run on the same table and earlier ones have
    // already changed it.
    const QStringList before = storedColumn("T_Batch", c.key);
    selectRows({1, 3});
    answerBatch(c.key, c.typed);
    mdlGridEx::GridBatchEdit(&grid, "T_Batch", "T_BGroup");
    const QStringList stored = storedColumn("T_Batch", c.key);
    EXPECT_EQ(stored[0], c.stored);
    EXPECT_EQ(stored[2], c.stored);
    EXPECT_EQ(stored[1], before[1]);  // rows not selected keep their values
    EXPECT_EQ(stored[3], before[3]);
    const int col = grid.ColIndex(c.key);
    EXPECT_EQ(grid.TextMatrix(1, col), c.shown);
    EXPECT_EQ(grid.TextMatrix(3, col), c.shown);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(BatchEditTest, TheRecordKeyIsNeverBatchEdited) {
  const QStringList before = storedColumn("T_Batch", "ID");
  selectRows({1, 3});
  // Rows are updated by their ID, so one common value for two records would clash with the primary
  // key and break the link between row and record.
  answerBatch("ID", "7");
  modal.answer("[ID]是记录的编号，不能批量修改！", vbOK);
  mdlGridEx::GridBatchEdit(&grid, "T_Batch", "T_BGroup");
  EXPECT_EQ(storedColumn("T_Batch", "ID"), before);
}

TEST_F(BatchEditTest, RefusesValuesThatDoNotFitTheField) {
  struct Case {
    QString key, typed, message;
  };
  // A number field is refused only when no number leads the text: 元 fails here, while 12.50元 was
  // accepted above. A group name that is not in the list is judged as a number, hence the number
  // message.
  const std::vector<Case> cases = {
      {"Qty", "元", "[元]不是有效的数字，请输入数字！"},
      {"GroupID", "没有这个组", "[没有这个组]不是有效的数字，请输入数字！"},
      {"BDate", "明天", "[明天]不是有效的日期，请输入日期！"},
      {"Flag", "maybe", "[maybe]不是有效的是否值，请输入 True 或 False！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key.toStdString() + " = " + c.typed.toStdString());
    const QStringList before = storedColumn("T_Batch", c.key);
    selectRows({1, 2});
    answerBatch(c.key, c.typed);
    modal.answer(c.message, vbOK);
    mdlGridEx::GridBatchEdit(&grid, "T_Batch", "T_BGroup");
    EXPECT_EQ(storedColumn("T_Batch", c.key), before);
    EXPECT_NE(grid.TextMatrix(1, grid.ColIndex(c.key)), c.typed);
  }
}

TEST_F(BatchEditTest, FailedRowGetsItsOldTextBackAndTheUserIsTold) {
  // The trigger makes the update of record 3 fail and lets the others through.
  dataExec(
      "Create Trigger T_Batch_No3 Before Update On T_Batch When NEW.ID = 3 "
      "Begin Select Raise(Abort, 'row 3 is locked'); End");
  selectRows({1, 2, 3, 4});
  answerBatch("Name", "新名");
  modal.answer("有 1 行未能保存，表格中已恢复原来的值。", vbOK);
  mdlGridEx::GridBatchEdit(&grid, "T_Batch", "T_BGroup");
  // Row 4 comes after the failing row and is still saved, so one failure neither stops the loop
  // nor undoes the rows already written.
  EXPECT_EQ(storedColumn("T_Batch", "Name"), QStringList({"新名", "新名", "N3", "新名"}));
  EXPECT_EQ(grid.TextMatrix(3, 2), "N3");
  EXPECT_EQ(grid.TextMatrix(4, 2), "新名");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].source, "mdlGridEx");
  EXPECT_EQ(errors[0].procedure, "GridBatchEdit");
  EXPECT_EQ(errors[0].context, "Update T_Batch Set Name = '新名' Where ID=3");
}

TEST_F(BatchEditTest, CancelAndBadNamesChangeNothing) {
  selectRows({1});
  modal.answerDialog("dlgInput", [](QDialog* d) {
    static_cast<dlgInput*>(d)->cmdCancel->click();
    return int(QDialog::Rejected);
  });
  mdlGridEx::GridBatchEdit(&grid, "T_Batch", "");
  EXPECT_TRUE(errors.empty());

  // A column the table does not have, and a table name that is not a plain name.
  grid.SetColKey(2, "NoField");
  answerBatch("NoField", "x");
  mdlGridEx::GridBatchEdit(&grid, "T_Batch", "");
  answerBatch("Qty", "1");
  // This text is more than a table name. It is refused with a log entry, and Qty keeps 1 to 4
  // where running it could have set 0.
  mdlGridEx::GridBatchEdit(&grid, "T_Batch Set Qty=0 --", "");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].procedure, "GridBatchEdit");
  EXPECT_EQ(storedColumn("T_Batch", "Qty"), QStringList({"1", "2", "3", "4"}));
  EXPECT_EQ(grid.TextMatrix(1, 2), "N1");
}

TEST_F(BatchEditTest, ATableWhoseFieldsCannotBeReadIsReported) {
  selectRows({1, 2});
  answerBatch("Name", "新名");
  modal.answer("无法读取表[T_Gone]的字段类型，没有修改任何数据！", vbOK, ModalDriver::Contains);
  mdlGridEx::GridBatchEdit(&grid, "T_Gone", "");
  EXPECT_EQ(grid.TextMatrix(1, 2), "N1");
  EXPECT_EQ(grid.TextMatrix(2, 2), "N2");
  // Two rows are selected but one entry is logged: the field types are read once, before any row
  // is touched. The condition 1=-1 matches no record, so that query yields just the fields.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, "GridBatchEdit");
  EXPECT_EQ(errors[0].context, "Select * From T_Gone Where 1=-1");
  EXPECT_TRUE(modal.shown().back().text.contains("T_Gone"));
}

TEST_F(BatchEditTest, LineGridVariantChangesCellsAndGoodsLines) {
  std::vector<clsMtlPtr> lines;
  for (int r = 1; r <= 4; ++r) {
    grid.SetRowData(r, mdlMtl::NewMtlRowData());
    // Holds the same line object as the grid row, so changes made by the edit can be seen here.
    lines.push_back(mdlMtl::MtlOfRowData(grid.RowData(r)));
    ASSERT_TRUE(lines.back());
  }
  selectRows({2, 4});
  answerBatch("Qty", "8");
  mdlGridEx::GridBatchEditMtl(&grid, 22);
  EXPECT_EQ(grid.TextMatrix(2, 3), "8");
  EXPECT_EQ(grid.TextMatrix(3, 3), "3");
  EXPECT_EQ(lines[1]->Field("qty"), "8");
  // Name was not edited, yet the line has it: the edit brings the row's other cells into the line
  // as well. The line of row 3, not selected, stays blank.
  EXPECT_EQ(lines[1]->Field("Name"), "N2");
  EXPECT_EQ(lines[1]->ID, 2);
  EXPECT_EQ(lines[2]->Field("Qty"), "");
  EXPECT_EQ(lines[3]->Field("Qty"), "8");
  // This variant works on the grid and its goods lines; the table is not written.
  EXPECT_EQ(storedColumn("T_Batch", "Qty"), QStringList({"1", "2", "3", "4"}));
}

TEST(GoodsLineFields, NumbersOutsideTheMembersRangeLeaveThemAsTheyWere) {
  struct Case {
    const char* text;
    qint32 expected;
  };
  // Decimals are cut and not rounded, so 7.9 gives 7. 2147483647 is the largest value that fits;
  // 2147483648 is one too many and leaves the 5 set beforehand.
  const Case cases[] = {{"12", 12},          {"7.9", 7},         {"-4", -4},
                        {"2147483647", 2147483647},              {"1e20", 5},
                        {"99999999999", 5},  {"-3000000000", 5}, {"2147483648", 5}};
  for (const Case& c : cases) {
    clsMtl line;
    line.ID = line.OrderNo = line.SizeGroupID = 5;
    line.SetField(QStringLiteral("ID"), QString::fromLatin1(c.text));
    line.SetField(QStringLiteral("orderno"), QString::fromLatin1(c.text));
    line.SetField(QStringLiteral("SizeGroupID"), QString::fromLatin1(c.text));
    EXPECT_EQ(line.ID, c.expected) << c.text;
    EXPECT_EQ(line.OrderNo, c.expected) << c.text;
    EXPECT_EQ(line.SizeGroupID, c.expected) << c.text;
    // The text is kept as the field's value even when the number did not fit the member, so the
    // two can differ.
    EXPECT_EQ(line.Field(QStringLiteral("id")), QString::fromLatin1(c.text));
  }
}

}  // namespace
