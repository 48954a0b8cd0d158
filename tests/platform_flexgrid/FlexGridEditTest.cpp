// Editing through the grid's members (as windows and the engine drive it), drop-down lists,
// check-box columns and formats.
#include <gtest/gtest.h>

#include "platform/ui/FlexGrid.h"

namespace flexedit {

// Holds one header row and two data rows, with handlers that log the three edit signals in the
// order they fire, so a test can compare the whole sequence. The handlers capture this, so the
// object must stay where it was constructed.
struct EditGrid {
  FlexGrid g;
  std::vector<QString> events;
  bool cancelBefore = false;
  bool cancelValidate = false;
  // The editor's text at the moment ValidateEdit fired, before anything was stored in the cell.
  QString seenInValidate;
  EditGrid() {
    g.SetCols(4);
    g.SetRows(1);
    // SetRows(1) left only the header, so these land at rows 1 and 2. The list test uses the
    // "1"/"0" column 2, the check-box test the "False"/"True" column 3.
    g.AddRows({{"1", "old", "1", "False"}, {"2", "two", "0", "True"}});
    g.SetEditable(flexEDKbdMouse);
    QObject::connect(&g, &FlexGrid::BeforeEdit, [this](int r, int c, bool& cancel) {
      events.push_back(QStringLiteral("BeforeEdit %1,%2").arg(r).arg(c));
      cancel = cancelBefore;
    });
    QObject::connect(&g, &FlexGrid::ValidateEdit, [this](int r, int c, bool& cancel) {
      events.push_back(QStringLiteral("ValidateEdit %1,%2").arg(r).arg(c));
      seenInValidate = g.EditText();
      cancel = cancelValidate;
    });
    QObject::connect(&g, &FlexGrid::AfterEdit, [this](int r, int c) {
      events.push_back(QStringLiteral("AfterEdit %1,%2").arg(r).arg(c));
    });
  }
  // what a user does: go to the cell, open the editor, type, leave
  bool edit(int r, int c, const QString& text) {
    g.Select(r, c);
    // False here means the editor never opened, while false from FinishEditing means the text was
    // not stored. The event log tells the two apart.
    if (!g.EditCell()) return false;
    g.SetEditText(text);
    return g.FinishEditing();
  }
};

TEST(FlexGridEdit, AValidatedEditIsStoredAndKeepsTheCellsData) {
  EditGrid t;
  // Cell data and row data are set first, because storing an edit must replace the text and leave
  // both alone.
  t.g.SetCell(flexcpData, 1, 1, QStringLiteral("mark"));
  t.g.SetRowData(1, 5);
  EXPECT_TRUE(t.edit(1, 1, "new"));
  EXPECT_EQ(t.g.TextMatrix(1, 1), "new");
  EXPECT_EQ(t.seenInValidate, "new");
  EXPECT_EQ(t.events, (std::vector<QString>{"BeforeEdit 1,1", "ValidateEdit 1,1", "AfterEdit 1,1"}));
  EXPECT_EQ(t.g.Cell(flexcpData, 1, 1).toString(), "mark");
  EXPECT_EQ(t.g.RowData(1).toInt(), 5);
  EXPECT_FALSE(t.g.IsEditing());
}

TEST(FlexGridEdit, CancelledEditsKeepTheOldText) {
  {
    EditGrid t;
    t.cancelValidate = true;
    // A refusal in ValidateEdit still closes the editor. AfterEdit stays out of the log because
    // nothing was stored.
    EXPECT_FALSE(t.edit(1, 1, "rejected"));
    EXPECT_EQ(t.g.TextMatrix(1, 1), "old");
    EXPECT_EQ(t.events, (std::vector<QString>{"BeforeEdit 1,1", "ValidateEdit 1,1"}));
    EXPECT_FALSE(t.g.IsEditing());
  }
  {
    EditGrid t;
    t.cancelBefore = true;
    t.g.Select(1, 1);
    // A refusal in BeforeEdit means that no edit begins, so there is nothing to finish and no
    // later event.
    EXPECT_FALSE(t.g.EditCell());
    EXPECT_FALSE(t.g.IsEditing());
    EXPECT_EQ(t.events, (std::vector<QString>{"BeforeEdit 1,1"}));
  }
  {
    EditGrid t;  // Esc: no validation, nothing stored
    t.g.Select(1, 1);
    ASSERT_TRUE(t.g.EditCell());
    t.g.SetEditText("typed");
    // The argument true abandons the edit, and the result is false as for any text not stored.
    EXPECT_FALSE(t.g.FinishEditing(true));
    EXPECT_EQ(t.g.TextMatrix(1, 1), "old");
    EXPECT_EQ(t.events, (std::vector<QString>{"BeforeEdit 1,1"}));
  }
}

TEST(FlexGridEdit, AHandlerMayCorrectTheTextBeforeItIsStored) {
  EditGrid t;
  // Connected after the fixture's own handler, so it runs second and seenInValidate would hold
  // "abc". The grid has to read the editor's text again once the handlers are done, or the
  // upper-case form would be lost.
  QObject::connect(&t.g, &FlexGrid::ValidateEdit, [&](int, int, bool&) { t.g.SetEditText(t.g.EditText().toUpper()); });
  EXPECT_TRUE(t.edit(2, 1, "abc"));
  EXPECT_EQ(t.g.TextMatrix(2, 1), "ABC");
}

TEST(FlexGridEdit, RowsChangedByValidateEditDoNotTakeTheText) {
  {
    // a handler that reloads the grid: the edited row is gone, no other row gets its text
    EditGrid t;
    // The new row 1 has the index of the edited row but is a different row. An edit that
    // remembered only the index would overwrite "reloaded".
    QObject::connect(&t.g, &FlexGrid::ValidateEdit, [&](int, int, bool&) {
      t.g.SetRows(1);
      t.g.AddRows({{"1", "reloaded"}, {"2", "two"}});
    });
    EXPECT_FALSE(t.edit(1, 1, "new"));
    EXPECT_EQ(t.g.TextMatrix(1, 1), "reloaded");
  }
  {
    // a row added above: the text follows its row
    EditGrid t;
    // The leading tab leaves column 0 empty and puts "above" in column 1. Inserting at 1 pushes
    // the edited row from 1 to 2, so AfterEdit reports 2,1 although BeforeEdit reported 1,1.
    QObject::connect(&t.g, &FlexGrid::ValidateEdit, [&](int, int, bool&) { t.g.AddItem("\tabove", 1); });
    EXPECT_TRUE(t.edit(1, 1, "new"));
    EXPECT_EQ(t.g.TextMatrix(1, 1), "above");
    EXPECT_EQ(t.g.TextMatrix(2, 1), "new");
    EXPECT_EQ(t.events.back(), "AfterEdit 2,1");
  }
}

TEST(FlexGridEdit, FixedCellsAndNoCurrentCellAreNotEdited) {
  EditGrid t;
  // Row 0 and column 0 are fixed by the grid's defaults. The refusal comes before BeforeEdit
  // fires, which is why the log stays empty.
  t.g.Select(0, 1);
  EXPECT_FALSE(t.g.EditCell());
  t.g.Select(1, 0);
  EXPECT_FALSE(t.g.EditCell());
  EXPECT_TRUE(t.events.empty());
}

TEST(FlexGridEdit, TranslatedListsStoreTheValueAndShowTheText) {
  EditGrid t;
  // An entry "#value;text" keeps the value in the cell and shows the text. The leading bar adds no
  // entry, so the count is 2.
  t.g.SetColComboList(2, QStringLiteral("|#1;已审核|#0;未审核"));
  EXPECT_EQ(t.g.Cell(flexcpTextDisplay, 1, 2).toString(), "已审核");
  EXPECT_EQ(t.g.Cell(flexcpTextDisplay, 2, 2).toString(), "未审核");
  t.g.Select(1, 2);
  ASSERT_TRUE(t.g.EditCell());
  EXPECT_EQ(t.g.EditText(), "已审核");  // the editor shows the entry's text
  EXPECT_EQ(t.g.ComboCount(), 2);
  EXPECT_EQ(t.g.ComboIndex(), 0);
  // Picking an entry changes the text and the data together. FinishEditing stores the data, so the
  // cell gets "0" and not the text shown.
  t.g.SetComboIndex(1);
  EXPECT_EQ(t.g.EditText(), "未审核");
  EXPECT_EQ(t.g.ComboData().toString(), "0");
  ASSERT_TRUE(t.g.FinishEditing());
  EXPECT_EQ(t.g.TextMatrix(1, 2), "0");
  // a value that is no entry shows as it is
  t.g.SetTextMatrix(2, 2, "5");
  EXPECT_EQ(t.g.Cell(flexcpTextDisplay, 2, 2).toString(), "5");
  // typed text that is no entry is stored as typed
  EXPECT_TRUE(t.edit(2, 2, "7"));
  EXPECT_EQ(t.g.TextMatrix(2, 2), "7");
}

TEST(FlexGridEdit, PlainListsStoreWhatTheyShow) {
  EditGrid t;
  t.g.SetColComboList(1, QStringLiteral("|男|女|      编辑...|"));
  // The bars at both ends add no entries, and the blanks before the last entry are part of its
  // text.
  EXPECT_EQ(t.g.ComboCount(), 3);
  EXPECT_EQ(t.g.ComboItem(2), "      编辑...");
  EXPECT_TRUE(t.edit(1, 1, "女"));
  EXPECT_EQ(t.g.TextMatrix(1, 1), "女");
  EXPECT_EQ(t.g.Cell(flexcpTextDisplay, 1, 1).toString(), "女");
}

TEST(FlexGridEdit, TheCellButtonOfAnEllipsisColumn) {
  EditGrid t;
  // A list of just "..." gives the column a button instead of a drop-down, so ComboCount is 0.
  t.g.SetColComboList(1, QStringLiteral("..."));
  std::vector<std::pair<int, int>> clicks;
  QObject::connect(&t.g, &FlexGrid::CellButtonClick, [&](int r, int c) { clicks.push_back({r, c}); });
  t.g.Select(2, 1);
  t.g.PressCellButton();
  t.g.Select(2, 3);
  t.g.PressCellButton();  // no button in a column without "..."
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], std::make_pair(2, 1));
  EXPECT_EQ(t.g.ComboCount(), 0);
}

TEST(FlexGridEdit, CheckBoxColumnsToggleThroughTheEdit) {
  EditGrid t;
  t.g.SetColDataType(3, flexDTBoolean);
  // 1 is ticked, 2 is unticked and 0 means the cell has no check box.
  EXPECT_EQ(t.g.Cell(flexcpChecked, 1, 3).toInt(), 2);
  EXPECT_EQ(t.g.Cell(flexcpChecked, 2, 3).toInt(), 1);
  EXPECT_EQ(t.g.Cell(flexcpChecked, 1, 2).toInt(), 0);  // no check box outside the column
  t.g.Select(1, 3);
  // Opening the edit already flips the value: the cell holds "False" and the editor "True".
  // Finishing without typing therefore stores the toggle.
  ASSERT_TRUE(t.g.EditCell());
  EXPECT_EQ(t.g.EditText(), "True");  // the toggled value
  ASSERT_TRUE(t.g.FinishEditing());
  EXPECT_EQ(t.g.TextMatrix(1, 3), "True");
  // a refused toggle leaves it
  t.cancelValidate = true;
  t.g.Select(2, 3);
  ASSERT_TRUE(t.g.EditCell());
  EXPECT_FALSE(t.g.FinishEditing());
  EXPECT_EQ(t.g.TextMatrix(2, 3), "True");
  // texts that read as true: "True", "-1", other numbers
  const struct {
    const char* text;
    int state;
  } cases[] = {{"True", 1}, {"-1", 1}, {"1", 1}, {"False", 2}, {"0", 2}, {"", 2}, {"abc", 2}};
  // cancelValidate is still set, but SetTextMatrix writes without asking the edit handlers.
  for (const auto& c : cases) {
    t.g.SetTextMatrix(1, 3, c.text);
    EXPECT_EQ(t.g.Cell(flexcpChecked, 1, 3).toInt(), c.state) << c.text;
  }
}

TEST(FlexGridDisplay, ColumnFormatsShowDataCellsAsFormatted) {
  FlexGrid g;
  g.SetCols(2);
  g.SetRows(2);
  g.SetTextMatrix(0, 1, "0.5");
  // "0%" multiplies by 100 and rounds, so 0.256 becomes 25.6 and shows as 26%. Text that does not
  // read as a number comes back unchanged, and so does an empty cell.
  const struct {
    const char* format;
    const char* text;
    const char* shown;
  } cases[] = {{"0.00", "3.14159", "3.14"},
               {"#,##0.00", "1234567.891", "1,234,567.89"},
               {"0%", "0.256", "26%"},
               {"yyyy-mm-dd", "2024-03-05 10:20:30", "2024-03-05"},
               {"0.00", "not a number", "not a number"},
               {"0.00", "", ""},
               {"", "12.5", "12.5"}};
  for (const auto& c : cases) {
    g.SetColFormat(1, QString::fromUtf8(c.format));
    g.SetTextMatrix(1, 1, QString::fromUtf8(c.text));
    EXPECT_EQ(g.Cell(flexcpTextDisplay, 1, 1).toString(), QString::fromUtf8(c.shown)) << c.format << " " << c.text;
    EXPECT_EQ(g.TextMatrix(1, 1), QString::fromUtf8(c.text)) << "the text itself stays";
  }
  // header cells are not formatted
  EXPECT_EQ(g.Cell(flexcpTextDisplay, 0, 1).toString(), "0.5");
}

}  // namespace flexedit
