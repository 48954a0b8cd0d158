// Editing page cells of the input dialog: which cells open, the movement quantity limits with
// their messages, what a committed edit recomputes, the row recomputation of asset movements
// and stock-taking, and the date editor of date cells.
#include <QCalendarWidget>
#include <QDate>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "approval_pageedit/PageEditFixture.h"
#include "common/Vb.h"
#include "grid/clsMtl.h"

namespace {

// Edits page cells in an open dlgInputEx and checks what the grid, the panel totals, the message
// boxes and the error log hold afterwards. Each test lays out its bill with definePage before
// openBill, then works inside the callback, which gets the dialog. Rows go straight into the grid
// with addLine, while typeInto opens the editor, types and commits, so the dialog's own edit
// handling decides whether the text is taken and what is recomputed. The two tests that call
// CalcEquipAmount directly overwrite the dialog's grid type first, since that number selects the
// movement rule.
const QStringList kEditCols{"Code", "Amount",    "Price",   "PDAmount", "AmountEx", "ISState",
                            "Memo", "DelReason", "BJMoney", "ZSCode",   "JYCost"};

// The same columns are laid out three times, so a difference in what opens comes from the grid
// type, the page kind or mlngJYDone and not from the column set. The third layout names just six
// of the eleven columns; the others are left unchecked there.
TEST_F(PageEditTest, WhichCellsOpenByGridTypePageKindAndInspectionState) {
  struct Layout {
    qint32 gridType, propType;
    QStringList open, locked;
  };
  const Layout layouts[] = {
      {6091, 6, kEditCols, {}},
      {kBillType,
       6,
       {"PDAmount", "AmountEx", "ISState", "Memo", "DelReason", "BJMoney"},
       {"Code", "Amount", "Price", "ZSCode", "JYCost"}},
      {kBillType, 0, {"Code", "Amount", "Price", "Memo"}, {"ZSCode", "JYCost"}},
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.gridType * 10 + l.propType);
    definePage(l.gridType, l.propType, kEditCols);
    openBill(
        RecordOperType::Add, 0,
        [&](dlgInputEx* d) {
          // An empty row is enough: editable() selects data row 1, and which cells open is tested
          // here without any cell content.
          addLine(d, {});
          for (const QString& key : l.open) EXPECT_TRUE(editable(d, 1, key)) << key.toStdString();
          for (const QString& key : l.locked) EXPECT_FALSE(editable(d, 1, key)) << key.toStdString();
          if (l.propType == 0) {
            // The inspection columns open once the inspection state has left "在检", and close
            // when it returns there.
            d->mlngJYDone = 1;
            // The flag is changed on the open dialog, with no reload in between, so the lock has
            // to be worked out anew at each attempt to edit.
            EXPECT_TRUE(editable(d, 1, "ZSCode"));
            EXPECT_TRUE(editable(d, 1, "JYCost"));
            d->mlngJYDone = 0;
            EXPECT_FALSE(editable(d, 1, "ZSCode"));
          }
          d->CancelInput();
        },
        l.gridType);
  }
}

TEST_F(PageEditTest, MovementQuantitiesAreCheckedAgainstTheRowsStock) {
  struct Case {
    const char* kind;
    Cells cells;
    const char* typed;
    bool taken;
    const char* message;
  };
  // The limit depends on the kind. 入库 allows Amount less AmountIn, 10 - 7 = 3, so 3 passes and 4
  // is refused. 直接领用 allows Amount less AmountOut, 5 - 5 = 0. 出库 allows AmountKC, and 0.1 against
  // 0.3 shows that fractions of stock count. An empty kind and 调拨 have no limit: 100 passes with
  // an Amount of 1.
  const Case cases[] = {
      {"入库", {{"Amount", "10"}, {"AmountIn", "7"}}, "3", true, ""},
      {"入库", {{"Amount", "10"}, {"AmountIn", "7"}}, "4", false, "已入库7本次入库不能大于 (3)"},
      {"直接领用", {{"Amount", "5"}, {"AmountOut", "5"}}, "0", true, ""},
      {"直接领用",
       {{"Amount", "5"}, {"AmountOut", "5"}},
       "0.5",
       false,
       "资产登记是5已经出库 5,本次直接领用不能大于 (0)"},
      {"出库", {{"AmountKC", "2"}}, "2", true, ""},
      {"出库", {{"AmountKC", "2"}}, " 2.5件", false, "库存只有2本次出库不能大于 (2)"},
      {"出库", {{"AmountKC", "0.3"}}, "0.1", true, ""},
      {"", {{"Amount", "1"}}, "100", true, ""},
      {"调拨", {{"Amount", "1"}}, "100", true, ""},
      {"", {}, "abc", true, ""},
  };
  definePage(kBillType, 6, {"ObjID", "Amount", "AmountIn", "AmountOut", "AmountKC", "AmountEx", "Price", "SumPrice"},
             {"ZCIOType"});
  // Has to be registered before the dialog opens, because a refused quantity raises a message box
  // in the middle of typeInto.
  okEveryMessage();
  openBill(RecordOperType::Add, 0, [&](dlgInputEx* d) {
    // messages() returns the boxes of the whole test, not of one case, so the expected count is
    // carried from case to case.
    int shown = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.kind) + " " + c.typed);
      // The kind is a panel field of the record, so retyping it changes the rule for the next row
      // while the dialog stays open.
      type(d, "ZCIOType", QString::fromUtf8(c.kind));
      Cells cells = c.cells;
      // Known starting values: after a refusal AmountEx must still read 1, and with Price 2 an
      // accepted quantity of 3 must give a SumPrice of 6.
      cells.insert("AmountEx", "1");
      cells.insert("Price", "2");
      const int row = addLine(d, cells);
      const bool stored = typeInto(d, row, "AmountEx", QString::fromUtf8(c.typed));
      // The expected number is the leading numeric part of the text: " 2.5件" gives 2.5, and "abc"
      // gives 0, which is then stored as "0" without a message.
      const QString n = QString::number(vb::Val(QString::fromUtf8(c.typed)));
      EXPECT_EQ(stored, c.taken);
      if (c.taken) {
        EXPECT_EQ(cell(d, row, "AmountEx"), n);
        EXPECT_EQ(cell(d, row, "SumPrice"), QString::number(2 * n.toDouble()));  // the row follows
        EXPECT_EQ(messages().size(), shown);
      } else {
        EXPECT_EQ(cell(d, row, "AmountEx"), "1");
        ASSERT_EQ(messages().size(), ++shown);
        EXPECT_EQ(messages().last(), "48|" + QString::fromUtf8(c.message));
        // The editor stays on the cell, holding the number read from the typed text.
        settle();
        // Checked only after settle(), because the editor is reopened by queued work once the
        // refusal is over.
        EXPECT_TRUE(d->grdPage->IsEditing());
        EXPECT_EQ(d->grdPage->EditRow(), gridRow(d, row));
        EXPECT_EQ(d->grdPage->EditText(), n);
        // Cancels the reopened edit; otherwise it would still be open on this row when the next
        // case adds and edits its own.
        d->grdPage->FinishEditing(true);
      }
    }
    d->CancelInput();
  });
}

TEST_F(PageEditTest, CommittedNumbersRecomputeTheRowAndThePageTotals) {
  definePage(kBillType, 0, {"Amount", "Price", "SumP", "BJMoney", "IOState", "Memo"},
             {"TotalPrice", "TotalAmount", "TotalPriceBJ"});
  openBill(RecordOperType::Add, 0, [&](dlgInputEx* d) {
    addLine(d, {{"Amount", "1"}, {"Price", "4"}, {"SumP", "4"}});
    // Both rows start with a SumP that matches amount times price, and only the second is edited,
    // so the totals must combine a recomputed row with an untouched one.
    const int row = addLine(d, {{"Amount", "1"}, {"Price", "2"}, {"SumP", "2"}});

    EXPECT_TRUE(typeInto(d, row, "Amount", "3箱"));
    EXPECT_EQ(cell(d, row, "Amount"), "3");
    EXPECT_EQ(cell(d, row, "SumP"), "6");
    // 4 from the first row plus 3 x 2 = 6 from the edited one; TotalAmount is likewise 1 + 3.
    EXPECT_EQ(text(d, "TotalPrice"), "10");
    EXPECT_EQ(text(d, "TotalAmount"), "4");

    // Numbers are written plainly: no exponent, no trailing zeros, 15 significant digits.
    const char* numbers[][2] = {{"1e20", "100000000000000000000"},
                                {"0.30000000000000004", "0.3"},
                                {"-2.50", "-2.5"},
                                {"0.00001", "0.00001"},
                                {"12.50", "12.5"}};
    for (const auto& n : numbers) {
      EXPECT_TRUE(typeInto(d, row, "BJMoney", n[0]));
      EXPECT_EQ(cell(d, row, "BJMoney"), n[1]);
    }
    // Each number replaced the one before it in the same cell, so only the last, 12.5, is in the
    // total; the first row's empty BJMoney adds nothing.
    EXPECT_EQ(text(d, "TotalPriceBJ"), "12.5");

    EXPECT_TRUE(typeInto(d, row, "IOState", "在用"));
    EXPECT_EQ(cell(d, row, "IOState"), "在用");
    // A column without a rule is stored as typed; the totals are recomputed all the same.
    EXPECT_TRUE(typeInto(d, row, "Memo", "12abc"));
    EXPECT_EQ(cell(d, row, "Memo"), "12abc");
    // Repainting must be switched on again after the edits, or the grid would stay frozen for the
    // user.
    EXPECT_TRUE(d->grdPage->Redraw());
    d->CancelInput();
  });
}

TEST_F(PageEditTest, GoodsLinesFollowTheirAmountAndPrice) {
  definePage(kBillType, 1, {"Code", "Amount", "Price", "SumP"}, {"TotalPrice"});
  openBill(RecordOperType::Add, 0, [&](dlgInputEx* d) {
    const int withLine = addLine(d, {{"Code", "G1"}, {"Amount", "1"}, {"Price", "1"}});
    // The new line starts without the row's values. The edit below has to carry them over, which
    // is why Code is expected to read G1 although only the cell was given it.
    d->grdPage->SetRowData(gridRow(d, withLine), mdlMtl::NewMtlRowData());
    const clsMtlPtr line = mdlMtl::MtlOfRowData(d->grdPage->RowData(gridRow(d, withLine)));
    EXPECT_TRUE(typeInto(d, withLine, "Amount", "4"));
    EXPECT_EQ(line->Field("Amount"), "4");
    EXPECT_EQ(line->Field("Code"), "G1");
    EXPECT_TRUE(typeInto(d, withLine, "Price", "2.5"));
    EXPECT_EQ(line->Field("Price"), "2.5");
    // 4 x 2.5 = 10, held by the line and shown in the cell alike.
    EXPECT_EQ(line->Field("SumP"), "10");
    EXPECT_EQ(cell(d, withLine, "SumP"), "10");

    // A row without a line is priced through a line made from its cells, which it does not keep.
    const int bare = addLine(d, {{"Code", "G2"}, {"Amount", "2"}});
    EXPECT_TRUE(typeInto(d, bare, "Price", "3"));
    EXPECT_EQ(cell(d, bare, "SumP"), "6");
    EXPECT_FALSE(mdlMtl::MtlOfRowData(d->grdPage->RowData(gridRow(d, bare))));
    // 10 from the row with a line plus 2 x 3 = 6 from the bare row: the total covers both sorts of
    // row.
    EXPECT_EQ(text(d, "TotalPrice"), "16");
    d->CancelInput();
  });
}

// Shared by the stock-taking and movement tests. Amount, AmountEx, PDAmount and Price are the
// inputs; the other columns are results that the tests read back.
const QStringList kMovementCols{"Amount",  "AmountEx", "PDAmount", "Price", "AmountDiff", "Amount1",
                                "Amount2", "SumP",     "SumP1",    "SumP2", "SumPrice",   "SumPD"};

TEST_F(PageEditTest, StockTakingDifferencesComeFromTheCountedQuantity) {
  struct Case {
    const char* counted;
    const char *in, *out, *diff, *sumPD, *sumP1, *sumP2;
  };
  // With 10 on the books at price 3, counting 8 gives a difference of -2, booked as 2 out worth 6,
  // and a counted value of 24. Counting 12 gives 2 in, worth 6, and 36. The shortage or surplus
  // lands in one of Amount1 and Amount2, and the other is 0.
  const Case cases[] = {
      {"8", "0", "2", "-2", "24", "0", "6"},
      {"12", "2", "0", "2", "36", "6", "0"},
      {"10", "0", "0", "0", "30", "0", "0"},
  };
  definePage(5036, 6, kMovementCols);
  openBill(
      RecordOperType::Add, 0,
      [&](dlgInputEx* d) {
        for (const Case& c : cases) {
          SCOPED_TRACE(c.counted);
          const int row = addLine(d, {{"Amount", "10"}, {"AmountEx", "10"}, {"Price", "3"}});
          EXPECT_TRUE(typeInto(d, row, "PDAmount", c.counted));
          EXPECT_EQ(cell(d, row, "Amount1"), c.in);
          EXPECT_EQ(cell(d, row, "Amount2"), c.out);
          EXPECT_EQ(cell(d, row, "AmountDiff"), c.diff);
          EXPECT_EQ(cell(d, row, "SumPD"), c.sumPD);
          EXPECT_EQ(cell(d, row, "SumP1"), c.sumP1);
          EXPECT_EQ(cell(d, row, "SumP2"), c.sumP2);
          EXPECT_EQ(cell(d, row, "SumPrice"), "30");
        }
        d->CancelInput();
      },
      5036);
}

TEST_F(PageEditTest, MovementRowsAreRecomputedByTheRecordsKind) {
  struct Case {
    qint32 gridType;
    const char *in, *out;
  };
  // AmountEx is 3 in each case: 6027 books it as out, 6073 as in, 6038 as both, and the plain bill
  // type as neither.
  const Case cases[] = {{6027, "0", "3"}, {6073, "3", "0"}, {6038, "3", "3"}, {kBillType, "0", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gridType);
    definePage(kBillType, 6, kMovementCols);
    openBill(RecordOperType::Add, 0, [&](dlgInputEx* d) {
      // The layout stays that of kBillType; only the number CalcEquipAmount goes by is swapped, so
      // one page definition serves all four kinds.
      d->mlngGridType = c.gridType;
      const int row = addLine(d, {{"Amount", "5"}, {"AmountEx", "3"}, {"Price", "2"}});
      d->CalcEquipAmount(d->grdPage, gridRow(d, row));
      EXPECT_EQ(cell(d, row, "Amount1"), c.in);
      EXPECT_EQ(cell(d, row, "Amount2"), c.out);
      EXPECT_EQ(cell(d, row, "SumP1"), QString::number(2 * QString::fromLatin1(c.in).toInt()));
      EXPECT_EQ(cell(d, row, "SumP2"), QString::number(2 * QString::fromLatin1(c.out).toInt()));
      // Here the difference is Amount less AmountEx, 5 - 3 = 2, whatever the kind. SumP is 5 x 2,
      // SumPrice 3 x 2, and SumPD is 0 because nothing was counted.
      EXPECT_EQ(cell(d, row, "AmountDiff"), "2");
      EXPECT_EQ(cell(d, row, "SumP"), "10");
      EXPECT_EQ(cell(d, row, "SumPrice"), "6");
      EXPECT_EQ(cell(d, row, "SumPD"), "0");
      d->CancelInput();
    });
  }
}

TEST_F(PageEditTest, ARowThatCannotBeRecomputedIsLoggedAndLeftAsItWas) {
  definePage(kBillType, 6, {"Amount", "AmountEx", "Amount2", "SumP2"});
  openBill(RecordOperType::Add, 0, [&](dlgInputEx* d) {
    d->mlngGridType = 6027;
    // The 9 is a marker: a successful run for 6027 would put the moved quantity there. "3x" is not
    // cut down to 3 as typed text is, but makes the recomputation fail.
    const int notNumber = addLine(d, {{"Amount", "5"}, {"AmountEx", "3x"}, {"Amount2", "9"}});
    d->CalcEquipAmount(d->grdPage, gridRow(d, notNumber));
    EXPECT_EQ(cell(d, notNumber, "Amount2"), "9");
    // This page has no Price column to price the movement with.
    const int noPrice = addLine(d, {{"Amount", "5"}, {"AmountEx", "3"}, {"Amount2", "9"}});
    d->CalcEquipAmount(d->grdPage, gridRow(d, noPrice));
    // Amount2 could be worked out without a price, yet it must keep its 9: a failure may not leave
    // the row half written.
    EXPECT_EQ(cell(d, noPrice, "Amount2"), "9");
    d->CancelInput();
  });
  int logged = 0;
  // Only records of this procedure count; two are expected, one for each row.
  for (const ErrorRecord& e : errors) logged += e.procedure == "CalcEquipAmount" ? 1 : 0;
  EXPECT_EQ(logged, 2);
}

TEST_F(PageEditTest, DateCellsAreEditedInTheCalendarPicker) {
  definePage(kBillType, 0, {"Code", "JHDate"});
  exec(*gDbSys, "Update GridDisp Set DataType=7 Where GridType=9602 And Key='JHDate'");
  // The display settings are cached, so the new column type takes effect only after a reset, done
  // before the dialog opens.
  mdlGridEx::ResetGridDispCache();
  const QDate today = QDate::currentDate();
  openBill(RecordOperType::Add, 0, [&](dlgInputEx* d) {
    struct Case {
      const char* text;
      QDate opensOn;
    };
    // Empty or unreadable text opens the picker on yesterday, 1901-01-01 opens it on today, and
    // any other date here opens on itself.
    const Case cases[] = {
        {"", today.addDays(-1)}, {"下周", today.addDays(-1)}, {"1901-01-01", today}, {"2024-03-05", QDate(2024, 3, 5)}};
    FlexGrid* g = d->grdPage;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      const int row = addLine(d, {{"JHDate", QString::fromUtf8(c.text)}});
      g->Select(gridRow(d, row), g->ColIndex("JHDate"));
      EXPECT_FALSE(g->EditCell());  // the grid's own editor stays closed
      ASSERT_TRUE(d->dtPick->isVisible());
      EXPECT_EQ(d->dtPick->date(), c.opensOn);
      EXPECT_EQ(cell(d, row, "JHDate"), QString::fromUtf8(c.text));  // opening writes nothing
      settle();
      EXPECT_TRUE(d->dtPick->calendarWidget()->isVisible());
      // While it is shown the grid neither scrolls nor resizes under it.
      EXPECT_FALSE(g->View()->verticalScrollBar()->isEnabled());
      bool refused = false;
      emit g->BeforeUserResize(0, 1, refused);
      EXPECT_TRUE(refused);

      // The drop-down is put away first so that the date change and the Escape below act on the
      // picker itself. A change is written to the cell at once, and Escape has to put back the
      // original text, even one that is no date.
      d->dtPick->calendarWidget()->window()->hide();
      d->dtPick->setDate(QDate(2030, 1, 2));
      EXPECT_EQ(cell(d, row, "JHDate"), "2030-01-02");
      key(d->dtPick, Qt::Key_Escape);
      EXPECT_FALSE(d->dtPick->isVisible());
      EXPECT_EQ(cell(d, row, "JHDate"), QString::fromUtf8(c.text));
      EXPECT_TRUE(g->View()->verticalScrollBar()->isEnabled());
      // Reset by hand, since the handler may leave the flag alone when it has nothing to refuse.
      refused = false;
      emit g->BeforeUserResize(0, 1, refused);
      EXPECT_FALSE(refused);
    }

    d->CancelInput();
  });
}

// A date typed into a date cell from its first key, each key where the keyboard sends it: the
// key that opens the picker is the first of the date, no calendar drops over the typing, and
// Enter leaves the typed date in the cell, whatever the cell held.
TEST_F(PageEditTest, ADateTypedIntoADateCellKeepsItsFirstKey) {
  definePage(kBillType, 0, {"Code", "JHDate"});
  exec(*gDbSys, "Update GridDisp Set DataType=7 Where GridType=9602 And Key='JHDate'");
  mdlGridEx::ResetGridDispCache();
  openBill(RecordOperType::Add, 0, [&](dlgInputEx* d) {
    FlexGrid* g = d->grdPage;
    d->activateWindow();
    // Keys sent to a null widget go to whatever has the focus, so the dialog must be the active
    // window before typing starts.
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    for (const char* held : {"", "2024-03-05"}) {
      SCOPED_TRACE(held);
      const int row = addLine(d, {{"JHDate", QString::fromUtf8(held)}});
      g->Select(gridRow(d, row), g->ColIndex("JHDate"));
      // The first key must reach the grid; the later ones go wherever the focus has moved once the
      // picker is open.
      g->View()->setFocus();
      for (const QChar ch : QStringLiteral("1990-07-25")) {
        QTest::keyClick(static_cast<QWidget*>(nullptr), ch.toLatin1());
        // The opening key is passed on as a posted event, so it has to be delivered before the
        // next one or the digits could change order.
        settle();
      }
      ASSERT_TRUE(d->dtPick->isVisible());
      EXPECT_FALSE(d->dtPick->calendarWidget()->isVisible());
      QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
      settle();
      EXPECT_FALSE(d->dtPick->isVisible());
      EXPECT_EQ(cell(d, row, "JHDate"), "1990-07-25");
    }
    EXPECT_EQ(messages(), QStringList{});
    d->CancelInput();
  });
}

}  // namespace
