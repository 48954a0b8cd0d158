// The page rows of a bill worked through the input dialog: loaded on edit, added, edited and
// deleted in the page grid, saved with the bill in one transaction and read back.
#include "common/Vb.h"
#include "support/InputPagesFixture.h"

namespace {

// Works on two views of the same bill, the page grid of the open dialog and the T_BillLine table,
// so a test can tell a pending edit from a stored one. Grid rows are counted from 1 without the
// header, and stored lines are read in the order of their IDs.
class PageRowsTest : public InputPagesTest {
 protected:
  // The cast is unchecked, so mPages must really hold a dlgInputExPages. The pointer is only
  // borrowed: the dialog keeps ownership, and it is used only while the dialog exists.
  static dlgInputExPages* pages(dlgInputEx* d) { return static_cast<dlgInputExPages*>(d->mPages.get()); }
  // dataRow counts from 1, so the header rows are added and one taken off: with one fixed row,
  // data row 2 is grid row 2.
  static void selectRow(dlgInputEx* d, int dataRow) {
    d->grdPage->Select(d->grdPage->FixedRows() + dataRow - 1, 1);
  }
  // The new row goes to the end, so callers address it by the old count plus one, for example row
  // 3 after two rows.
  static void appendRow(dlgInputEx* d) { d->grdPage->AddItem(QString()); }
  // A bill's stored lines in the order of their IDs: Code|Name|Amount|OrderNo.
  QStringList lines(qint32 pid) {
    // An empty value leaves nothing between its bars: "L1||1|1" is a line without a Name, with
    // Amount 1 and OrderNo 1. Sorting by ID and not by OrderNo lets a test see the numbering
    // itself change.
    return rows(QStringLiteral("Select Code, Name, Amount, OrderNo From T_BillLine Where PID=%1 Order By ID").arg(pid));
  }
  QStringList ids(qint32 pid) {
    return testdb::Column(*gSys.DB, QStringLiteral("Select ID From T_BillLine Where PID=%1 Order By ID").arg(pid));
  }
  // Rows of a query with every value as the program shows it (vb::CStr), joined by "|".
  QStringList shownRows(const QString& sql) {
    // Unlike lines(), this formats each value through vb::CStr, so a boolean is compared as "True"
    // or "False".
    QStringList out;
    RecordsetPtr rs = gSys.DB->OpenRs(sql);
    EXPECT_TRUE(rs) << gSys.DB->LastError().toStdString();
    // EXPECT_TRUE does not stop the function, so the loop tests rs again. A failed query then
    // gives an empty list instead of a call through a null pointer.
    for (; rs && !rs->Eof(); rs->MoveNext()) {
      QStringList cells;
      for (int i = 0; i < rs->FieldCount(); ++i) cells << vb::CStr(rs->Value(i));
      out << cells.join(QLatin1Char('|'));
    }
    return out;
  }
  QString billName(qint32 id) { return scalar(QStringLiteral("Select Name From T_Bill Where ID=%1").arg(id)).toString(); }
  void threeLineBills() {
    // The stored lines get the bill's ID times 100 plus their position, here 501 to 503, and
    // OrderNo 1 to 3. The tests below rely on these numbers.
    storeBill(5, QStringLiteral("B005"),
              {{{QStringLiteral("Code"), QStringLiteral("L1")}, {QStringLiteral("Amount"), QStringLiteral("1")}},
               {{QStringLiteral("Code"), QStringLiteral("L2")}, {QStringLiteral("Amount"), QStringLiteral("2")}},
               {{QStringLiteral("Code"), QStringLiteral("L3")}, {QStringLiteral("Amount"), QStringLiteral("3")}}});
    storeBill(6, QStringLiteral("B006"), {{{QStringLiteral("Code"), QStringLiteral("L9")}}});
  }
};

TEST_F(PageRowsTest, EditingLoadsTheBillsOwnRowsAndAddingLoadsNone) {
  defineBill();
  threeLineBills();
  openBill(RecordOperType::Edit, 5, [&](dlgInputEx* d) {
    // Three rows and not four: L9 of bill 6 is in the same table and must be left out by the PID.
    ASSERT_EQ(dataRows(d), 3);
    EXPECT_EQ(cell(d, 1, QStringLiteral("Code")), QStringLiteral("L1"));
    EXPECT_EQ(cell(d, 3, QStringLiteral("Amount")), QStringLiteral("3"));
    EXPECT_EQ(cell(d, 3, QStringLiteral("ID")), QStringLiteral("503"));
    // Without a view of its own the page reads its table, and keeps that name.
    EXPECT_EQ(d->mstrTableSubView, QStringLiteral("T_BillLine"));
    d->CancelInput();
  });
  openBill(RecordOperType::Add, 0, [&](dlgInputEx* d) {
    EXPECT_EQ(dataRows(d), 0);
    d->CancelInput();
  });
}

TEST_F(PageRowsTest, RowsAddedEditedAndDeletedAreSavedWithTheBill) {
  defineBill();
  threeLineBills();
  // The answer has to be in place before the delete command runs, because the question is modal.
  // It is matched by part of its text.
  modal.answer(QStringLiteral("是否删除下列行？删除后数据将不可恢复："), vbYes, ModalDriver::Contains);
  openBill(RecordOperType::Edit, 5, [&](dlgInputEx* d) {
    // These two edits are made before the delete on purpose, to show below that the delete does
    // not store them.
    setCell(d, 1, QStringLiteral("Name"), QStringLiteral("螺丝"));
    setCell(d, 1, QStringLiteral("Amount"), QStringLiteral("10"));

    // A delete leaves the table at once and renumbers the rows that stay.
    selectRow(d, 2);
    d->CmdBarsExecute(1126);
    ASSERT_EQ(dataRows(d), 2);
    // L1 still has no Name and Amount 1, so the pending edits wait for OK. L3 moves from OrderNo 3
    // to 2 in the table itself.
    EXPECT_EQ(lines(5), (QStringList{QStringLiteral("L1||1|1"), QStringLiteral("L3||3|2")}));

    // Two rows are left after the delete, so the appended one is row 3.
    appendRow(d);
    setCell(d, 3, QStringLiteral("Code"), QStringLiteral("L4"));
    setCell(d, 3, QStringLiteral("Name"), QStringLiteral("垫片"));
    setCell(d, 3, QStringLiteral("Amount"), QStringLiteral("4"));
    // The relation column follows the bill whatever the grid says.
    setCell(d, 3, QStringLiteral("PID"), QStringLiteral("6"));
    type(d, "Name", QStringLiteral("改过"));
    // A successful save hides the dialog, but inside this callback it still exists, so its grid
    // can be read afterwards.
    ok(d);
    EXPECT_FALSE(d->isVisible());
    // The grid names the stored rows, so that a later delete takes the right one.
    const QStringList stored = ids(5);
    ASSERT_EQ(stored.size(), 3);
    // The IDs are compared with what the table holds and not with 501 and 503, because a save
    // writes the lines anew and may number them differently.
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(cell(d, r, QStringLiteral("ID")), stored[r - 1]);
    EXPECT_EQ(cell(d, 3, QStringLiteral("PID")), QStringLiteral("5"));
  });
  EXPECT_EQ(billName(5), QStringLiteral("改过"));
  // L4 ends with an empty OrderNo: the appended row was given none, and the save does not fill it
  // in. Only the delete renumbered rows here.
  EXPECT_EQ(lines(5), (QStringList{QStringLiteral("L1|螺丝|10|1"), QStringLiteral("L3||3|2"),
                                   QStringLiteral("L4|垫片|4|")}));
  // Bill 6 still has just 601, so the 6 typed into the PID cell did not move L4 there.
  EXPECT_EQ(ids(6), QStringList{QStringLiteral("601")});
  EXPECT_EQ(lines(6), QStringList{QStringLiteral("L9|||1")});
}

// Covers a refusal raised by the database and one raised by the program's own check. In both, the
// bill's changed name and the good rows around the bad one must stay unsaved.
TEST_F(PageRowsTest, ARowThatCannotBeWrittenLeavesTheBillAndItsRowsAsTheyWere) {
  struct Case {
    const char* what;
    qint32 billType;
    const char* badCode;  // row 2 gets this code
    const char* objID;    // row 2 gets this asset ("" none)
    const char* says;     // what the message says besides the row
  };
  const Case cases[] = {
      {"refused by the table", kBillType, "BAD", "7", "编码不允许"},
      {"an asset row without its asset", 5106, "L2", "", "没有选择设备"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    defineBill(0, {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("ObjID"), QStringLiteral("Amount")},
               {QStringLiteral("Code"), QStringLiteral("Name")}, {}, c.billType);
    // The trigger fires on Insert only, yet it stops a change to the existing line L2. That works
    // because a save inserts the bill's lines again instead of updating them.
    exec(*gSys.DB, QStringLiteral("Create Trigger T_BillLine_Refuse Before Insert On T_BillLine When NEW.Code='BAD' "
                                  "Begin Select RAISE(ABORT, '编码不允许'); End"));
    storeBill(5, QStringLiteral("B005"),
              {{{QStringLiteral("Code"), QStringLiteral("L1")}, {QStringLiteral("ObjID"), QStringLiteral("7")}},
               {{QStringLiteral("Code"), QStringLiteral("L2")}, {QStringLiteral("ObjID"), QStringLiteral("8")}}});
    // The whole table is kept with its IDs, so even a line rewritten with the same content under a
    // new ID would show as a difference.
    const QStringList before = rows(QStringLiteral("Select * From T_BillLine Order By ID"));
    // The message must name the row and its code, for example 第2行[BAD in the first case and 第2行[L2
    // in the second. The closing bracket is left out because only a part is matched.
    const QString row2 = QStringLiteral("第2行[") + QString::fromLatin1(c.badCode);
    auto& refusal = modal.answer(row2, vbOK, ModalDriver::Contains);
    openBill(RecordOperType::Edit, 5, [&](dlgInputEx* d) {
      setCell(d, 2, QStringLiteral("Code"), QString::fromLatin1(c.badCode));
      setCell(d, 2, QStringLiteral("ObjID"), QString::fromLatin1(c.objID));
      appendRow(d);
      // Row 3 is valid and follows the bad row, while row 1 precedes it. Neither may be stored on
      // its own when row 2 fails.
      setCell(d, 3, QStringLiteral("Code"), QStringLiteral("L3"));
      setCell(d, 3, QStringLiteral("ObjID"), QStringLiteral("9"));
      type(d, "Name", QStringLiteral("改过"));
      ok(d);
      // A refused save leaves the dialog open with the user's input, so the callback has to close
      // it itself.
      EXPECT_TRUE(d->isVisible());
      EXPECT_EQ(cell(d, 1, QStringLiteral("ID")), QStringLiteral("501"));
      d->CancelInput();
    }, c.billType);
    // One failed save gives one message, not one for each row.
    EXPECT_EQ(refusal.uses(), 1);
    // Guards the back() call below, which is undefined on an empty container.
    ASSERT_FALSE(modal.shown().empty());
    EXPECT_TRUE(modal.shown().back().text.contains(QString::fromUtf8(c.says))) << modal.shown().back().text.toStdString();
    EXPECT_EQ(billName(5), QStringLiteral("B005"));
    EXPECT_EQ(rows(QStringLiteral("Select * From T_BillLine Order By ID")), before);
  }
}

TEST_F(PageRowsTest, CellTextsAreStoredByTheColumnsTypeAndKeysMatchWithoutCase) {
  defineBill(0, {QStringLiteral("Code"), QStringLiteral("Amount"), QStringLiteral("InDate"), QStringLiteral("IsOK"),
                 QStringLiteral("Memo"), QStringLiteral("ViewOnly")},
             {QStringLiteral("Code"), QStringLiteral("Memo"), QStringLiteral("ViewOnly")});
  // The table is made again with real column types, since the conversion of a cell's text depends
  // on them. It has no ViewOnly column, so the save must pass over that grid column instead of
  // naming it in the SQL.
  exec(*gSys.DB, QStringLiteral("Drop Table T_BillLine"));
  exec(*gSys.DB, QStringLiteral("Create Table T_BillLine (ID INT PRIMARY KEY, PID INT, OrderNo INT, Code VARCHAR(20), "
                                "Amount REAL, InDate TIMESTAMP, IsOK BOOLEAN, Memo VARCHAR(50))"));
  // The grid key becomes "memo" while the table column stays "Memo", so the save has to match the
  // two without regard to case.
  exec(*gDbSys, QStringLiteral("Update GridDisp Set Key='memo' Where GridType=%1 And Key='Memo'").arg(kLineType));
  // The grid layout is cached, so without this reset the changed key might not be seen.
  mdlGridEx::ResetGridDispCache();
  struct Case {
    const char *amount, *date, *flag;
    const char* stored;  // Amount is Null|Amount|InDate|IsOK
  };
  // An empty amount is stored as Null, but "abc" as 0, and " 12.5kg" gives its leading number
  // 12.5. Text that is no date, or a day that does not exist such as 2024-02-30, leaves the date
  // empty. "True" and "1" are true; empty, "0" and "abc" are false.
  const Case cases[] = {
      {"", "abc", "", "1|||False"},
      {" 12.5kg", "2024-03-05", "True", "0|12.5|2024-03-05|True"},
      {"abc", "2024-02-30", "1", "0|0||True"},
      {"7", "", "abc", "0|7||False"},
      {"-3", "2024-3-5 8:30", "0", "0|-3|2024-03-05 08:30:00|False"},
  };
  openBill(RecordOperType::Add, 0, [&](dlgInputEx* d) {
    type(d, "Code", QStringLiteral("B010"));
    type(d, "Name", QStringLiteral("新单"));
    int r = 0;
    for (const Case& c : cases) {
      appendRow(d);
      ++r;
      setCell(d, r, QStringLiteral("Code"), QStringLiteral("C%1").arg(r));
      setCell(d, r, QStringLiteral("Amount"), QString::fromLatin1(c.amount));
      setCell(d, r, QStringLiteral("InDate"), QString::fromLatin1(c.date));
      setCell(d, r, QStringLiteral("IsOK"), QString::fromLatin1(c.flag));
      setCell(d, r, QStringLiteral("memo"), QStringLiteral("备注%1").arg(r));
      setCell(d, r, QStringLiteral("ViewOnly"), QStringLiteral("只显示"));
    }
    ok(d);
  });
  // The new bill's ID is not known beforehand, so it is looked up by the code typed above.
  const QString bill = scalar(QStringLiteral("Select ID From T_Bill Where Code='B010'")).toString();
  // Stops here if the bill was not saved, because an empty ID would leave "PID=" without a value
  // in the next query.
  ASSERT_FALSE(bill.isEmpty());
  const QStringList stored = shownRows(QStringLiteral("Select Code, Memo, Amount Is Null, Amount, InDate, IsOK From T_BillLine "
                                                 "Where PID=%1 Order By ID").arg(bill));
  ASSERT_EQ(stored.size(), int(std::size(cases)));
  // The second row, for example, must read "C2|备注2|0|12.5|2024-03-05|True".
  for (int i = 0; i < stored.size(); ++i)
    EXPECT_EQ(stored[i], QStringLiteral("C%1|备注%1|").arg(i + 1) + QString::fromLatin1(cases[i].stored)) << i + 1;
}

TEST_F(PageRowsTest, RowsThatCouldNotBeReadAreNotReplacedOnSave) {
  defineBill();
  threeLineBills();
  // The view named here does not exist, so reading the lines fails although the three lines are
  // still in the table.
  exec(*gDbSys, QStringLiteral("Update DBTblList Set TableSubView='v_NoSuchLines' Where GridType=%1").arg(kBillType));
  modal.answer(QStringLiteral("明细行没有读出"), vbOK, ModalDriver::Contains);
  openBill(RecordOperType::Edit, 5, [&](dlgInputEx* d) {
    // The grid looks just like that of a bill without lines. A save that trusted it would replace
    // L1 to L3 with nothing, so the dialog has to remember the failed read.
    EXPECT_EQ(dataRows(d), 0);
    type(d, "Name", QStringLiteral("改过"));
    ok(d);
    EXPECT_TRUE(d->isVisible());
    d->CancelInput();
  });
  // The refusal covers the whole bill: the new name is not stored either.
  EXPECT_EQ(billName(5), QStringLiteral("B005"));
  EXPECT_EQ(lines(5).size(), 3);
}

// How a save of an equipment page is confirmed: the questions asked and the answer.
TEST_F(PageRowsTest, EquipmentPagesConfirmTheirMovesBeforeASave) {
  const QString askOut = QStringLiteral("是否已经认真检查过出库的设备，单击确定则开始出库，取消后可以继续检查再出库！");
  const QString askIn = QStringLiteral("是否确认入库设备，请再仔细检查一遍，单击确定入库？");
  const QString askBack = QStringLiteral("是否确认还入所有设备，请再仔细检查一遍，单击确定还入？");
  const QString noRows = QStringLiteral("必须要选择相应的设备！");
  struct Case {
    const char* what;
    qint32 page;
    const char* kind;
    QStringList addresses;  // one page row each, named N1, N2 ...
    int button;             // the answer to the question (0: none asked)
    bool expected;
    QStringList shown;
  };
  const QString base = QStringLiteral("基地"), projA = QStringLiteral("项目A"), projB = QStringLiteral("项目B");
  // For 出库 a row is refused only if another row is at 基地 and its own address is neither empty, 基地
  // nor the bill's project. With 项目A, 基地, 项目B and 项目C the message names N3 alone, the first such
  // row. Page 6028 reports missing rows without a question, while 6073 asks even with none.
  const Case cases[] = {
      {"issue at base and target", 6028, "出库", {base, projA, QString()}, vbOK, true, {askOut}},
      {"issue with one elsewhere", 6028, "出库", {projA, base, projB, QStringLiteral("项目C")}, vbOK, false,
       {askOut, QStringLiteral("设备[N3]已经出库到项目[项目B]！")}},
      {"issue without base row", 6028, "出库", {projB, QStringLiteral("项目C")}, vbOK, true, {askOut}},
      {"issue cancelled", 6028, "出库", {base}, vbCancel, false, {askOut}},
      {"receipt", 6028, "入库", {projB}, vbOK, true, {askIn}},
      {"receipt cancelled", 6028, "入库", {projB}, vbCancel, false, {askIn}},
      {"other kind", 6028, "调拨", {projB}, 0, true, {}},
      {"no rows", 6028, "入库", {}, 0, false, {noRows}},
      {"return", 6073, "", {projB}, vbOK, true, {askBack}},
      {"return cancelled", 6073, "", {}, vbCancel, false, {askBack}},
      {"other page", kLineType, "出库", {}, 0, true, {}},
  };
  // Raised before each use, so the eleven cases get bills 11 to 21 and never share one.
  qint32 id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    defineBill(6, {QStringLiteral("Name"), QStringLiteral("Address")}, {QStringLiteral("Name"), QStringLiteral("Address")},
               QStringLiteral(", ZCIOType VARCHAR(20), ProjName VARCHAR(50)"), kBillType, c.page);
    addBillField(QStringLiteral("ZCIOType"), 3);
    addBillField(QStringLiteral("ProjName"), 4);
    QList<QMap<QString, QString>> rowsOfBill;
    for (int i = 0; i < c.addresses.size(); ++i)
      rowsOfBill << QMap<QString, QString>{{QStringLiteral("Name"), QStringLiteral("N%1").arg(i + 1)},
                                           {QStringLiteral("Address"), c.addresses[i]}};
    ++id;
    storeBill(id, QStringLiteral("B%1").arg(id), rowsOfBill);
    // The project is 项目A in every case, which makes projA the target that the row addresses are
    // compared with.
    exec(*gSys.DB, QStringLiteral("Update T_Bill Set ZCIOType='%1', ProjName='项目A' Where ID=%2")
                       .arg(QString::fromUtf8(c.kind))
                       .arg(id));
    // The list of shown boxes grows over all cases, so the current case starts at this index.
    const size_t before = modal.shown().size();
    // The first text gets the case's own button and a second one OK. With button 0, a single text
    // is a plain message and also gets OK; a case without texts registers no answer.
    if (c.button) modal.answer(c.shown.first(), c.button);
    if (c.shown.size() > 1) modal.answer(c.shown.last(), vbOK);
    if (c.shown.size() == 1 && c.button == 0) modal.answer(c.shown.first(), vbOK);
    openBill(RecordOperType::Edit, id, [&](dlgInputEx* d) {
      // The check is called directly, so only its questions and its result are tested and nothing
      // is saved.
      EXPECT_EQ(pages(d)->ConfirmPropIO(*d), c.expected);
      d->CancelInput();
    });
    QStringList shown;
    for (size_t i = before; i < modal.shown().size(); ++i)
      if (modal.shown()[i].kind == ModalKind::MsgBox) shown << modal.shown()[i].text;
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(PageRowsTest, StockTakingFillsOneCountingRowPerPieceOfTheDepartment) {
  defineBill(6, {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("AmountEx"), QStringLiteral("PDAmount"),
                 QStringLiteral("ObjID")},
             {QStringLiteral("Code"), QStringLiteral("Name")}, QStringLiteral(", DepartMent VARCHAR(50)"));
  addBillField(QStringLiteral("DepartMent"), 3);
  storeBill(5, QStringLiteral("B005"), {{{QStringLiteral("Code"), QStringLiteral("OLD")}}});
  // The stored department is "  O'Neil部 " with blanks around it and a quote inside. It finds its
  // equipment only if the value is trimmed and the quote escaped in the query.
  exec(*gSys.DB, QStringLiteral("Update T_Bill Set DepartMent='  O''Neil部 ' Where ID=5"));
  exec(*gSys.DB, QStringLiteral("Delete From EquipMent"));
  // E3 belongs to another department, so exactly two rows are expected, 71 and 72.
  exec(*gSys.DB, QStringLiteral("Insert Into EquipMent (ID, Code, Name, UseDepartMent, Amount) Values "
                                "(71, 'E1', '泵', 'O''Neil部', 3), (72, 'E2', '阀', 'O''Neil部', 2), "
                                "(73, 'E3', '表', '财务部', 1)"));
  exec(*gSys.DB, QStringLiteral("Drop View If Exists v_EquipMent"));
  openBill(RecordOperType::Edit, 5, [&](dlgInputEx* d) {
    // Without the equipment view the query fails: logged, and the rows stay.
    pages(d)->AutoEquipPD(*d);
    // The old row survives the failed query, so the grid may be emptied only after the equipment
    // has been read.
    ASSERT_EQ(dataRows(d), 1);
    EXPECT_EQ(cell(d, 1, QStringLiteral("Code")), QStringLiteral("OLD"));
    EXPECT_FALSE(errors.empty());

    exec(*gSys.DB, QStringLiteral("Create View v_EquipMent As Select * From EquipMent"));
    // The second run shows that the rows are replaced and not added to: there are still two, and
    // the 99 typed before each run is gone.
    for (int run = 0; run < 2; ++run) {
      setCell(d, 1, QStringLiteral("PDAmount"), QStringLiteral("99"));
      pages(d)->AutoEquipPD(*d);
      ASSERT_EQ(dataRows(d), 2);
      for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(cell(d, r, QStringLiteral("ObjID")), QString::number(70 + r));
        // The counted amount starts out equal to AmountEx, 3 for the first piece, for the user to
        // correct.
        EXPECT_EQ(cell(d, r, QStringLiteral("PDAmount")), cell(d, r, QStringLiteral("AmountEx")));
        // Not stored yet: no page-row ID for a delete to take.
        EXPECT_EQ(cell(d, r, QStringLiteral("ID")), QString());
      }
      EXPECT_EQ(cell(d, 1, QStringLiteral("AmountEx")), QStringLiteral("3"));
      EXPECT_EQ(cell(d, 2, QStringLiteral("Name")), QStringLiteral("阀"));
    }
    d->CancelInput();
  });
}

TEST_F(PageRowsTest, StockTakingWithoutADepartmentFieldKeepsTheRows) {
  defineBill();
  threeLineBills();
  // This bill has no DepartMent field, so the message appears and the three loaded rows are left
  // alone.
  modal.answer(QStringLiteral("无部门设置字段，无法自动盘点！"), vbOK);
  openBill(RecordOperType::Edit, 5, [&](dlgInputEx* d) {
    pages(d)->AutoEquipPD(*d);
    EXPECT_EQ(dataRows(d), 3);
    d->CancelInput();
  });
}

TEST_F(PageRowsTest, ANewChildRowReachesThePageOnlyWhenItsDialogSaves) {
  defineBill();
  threeLineBills();
  // The line table as a record of its own, with a code field.
  exec(*gDbSys, QStringLiteral("Insert Into DBTblList (ID, GridType, tblName, Caption, TableGroup, TGField, Rows, Cols, "
                               "RowHeight, ColWidth, lblWidth, SpaceColWidth, SpaceRowHeight, AutoCode, PreCode, MsgID, "
                               "NeedAuth, TableView) Values (%1, %1, 'T_BillLine', '明细', '', '', 1, 2, 330, 2200, "
                               "1000, 100, 60, 0, '', 0, 0, '')")
                    .arg(kLineType));
  exec(*gDbSys, QStringLiteral("Insert Into DBTblField (ID, ObjID, GridType, Row, Col, Code, Field, Title, Style, "
                               "RowCount, ColCount, HasButton, CmbStyle, IsLocked, \"notnull\", DataType, DataFormat) "
                               "Values (%1, %2, %2, 1, 2, 'Code', 'Code', '编码', 0, 1, 1, 0, 0, 0, 0, 0, 0)")
                    .arg(kLineType * 10 + 1)
                    .arg(kLineType));
  openBill(RecordOperType::Edit, 5, [&](dlgInputEx* d) {
    // Set up before ProcProp, because the child dialog is modal and the call returns only after it
    // has closed. The handler hands back the child's own result, so cancel and save reach the
    // caller as they would from a user.
    modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* child) {
      auto* c = dynamic_cast<dlgInputEx*>(child);
      EXPECT_EQ(c->mstrTableName, QStringLiteral("T_BillLine"));
      c->CancelInput();
      return child->result();
    });
    d->ProcProp(2);
    EXPECT_EQ(dataRows(d), 3);

    modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* child) {
      auto* c = dynamic_cast<dlgInputEx*>(child);
      type(c, "Code", QStringLiteral("L7"));
      ok(c);
      return child->result();
    });
    d->ProcProp(2);
    ASSERT_EQ(dataRows(d), 4);
    // A hit at or beyond FixedRows is a data row and not the header.
    EXPECT_GE(d->grdPage->FindRow(QStringLiteral("L7"), -1, d->grdPage->ColIndex(QStringLiteral("Code"))),
              d->grdPage->FixedRows());
    // L7 was entered in its own dialog on the same table. Saving the bill must leave it there
    // once, under PID 5, not a second time beside the first.
    ok(d);
  });
  // Saved with the bill, the new row is the bill's, once.
  EXPECT_EQ(rows(QStringLiteral("Select PID From T_BillLine Where Code='L7'")), QStringList{QStringLiteral("5")});
}

TEST_F(PageRowsTest, AnAutoNumberedIDIsLeftToTheDatabase) {
  defineBill();
  exec(*gSys.DB, QStringLiteral("Drop Table T_BillLine"));
  exec(*gSys.DB, QStringLiteral("Create Table T_BillLine (ID INTEGER PRIMARY KEY AUTOINCREMENT, PID INT, OrderNo INT, "
                                "Code VARCHAR(100), Name VARCHAR(100), Amount REAL, Price REAL, SumP REAL, "
                                "Memo VARCHAR(100))"));
  storeBill(1, QStringLiteral("B001"), {{{QStringLiteral("Code"), QStringLiteral("L0")}}});
  threeLineBills();
  // Leaves 101 and 501 to 503 in the table, while AUTOINCREMENT still remembers 601 as the highest
  // ID given out.
  exec(*gSys.DB, QStringLiteral("Delete From T_BillLine Where PID=6"));
  openBill(RecordOperType::Edit, 5, [&](dlgInputEx* d) {
    ASSERT_EQ(dataRows(d), 3);
    // Nothing was edited, yet the save removes 501 to 503 and inserts the lines again. At that
    // moment 101 is the largest ID left.
    ok(d);
  });
  // Numbered by the table, which never hands out an ID again (601 was), not as the largest ID
  // plus one (101 + 1).
  EXPECT_EQ(ids(5), (QStringList{QStringLiteral("602"), QStringLiteral("603"), QStringLiteral("604")}));
  // Only the IDs change; content, order and OrderNo come through the rewrite as they were.
  EXPECT_EQ(lines(5), (QStringList{QStringLiteral("L1||1|1"), QStringLiteral("L2||2|2"), QStringLiteral("L3||3|3")}));
}

TEST_F(PageRowsTest, ADeleteTakesSystemRowsLikeOthersAndOnlyOnYes) {
  // The IsSys column is shown so that both lines can carry the mark of a system row, which must
  // not keep them from being deleted.
  defineBill(0, {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Amount"), QStringLiteral("IsSys")});
  storeBill(5, QStringLiteral("B005"),
            {{{QStringLiteral("Code"), QStringLiteral("L1")}, {QStringLiteral("IsSys"), QStringLiteral("1")}},
             {{QStringLiteral("Code"), QStringLiteral("L2")}, {QStringLiteral("IsSys"), QStringLiteral("1")}}});
  // Two answers for the same question, used in this order: No for the first delete, Yes for the
  // second.
  modal.answer(QStringLiteral("是否删除下列行？删除后数据将不可恢复："), vbNo, ModalDriver::Contains);
  modal.answer(QStringLiteral("是否删除下列行？删除后数据将不可恢复："), vbYes, ModalDriver::Contains);
  openBill(RecordOperType::Edit, 5, [&](dlgInputEx* d) {
    selectRow(d, 1);
    d->CmdBarsExecute(1126);
    EXPECT_EQ(dataRows(d), 2);
    EXPECT_EQ(ids(5).size(), 2);
    // The selection was not touched after the No, so the command acts on L1 again.
    d->CmdBarsExecute(1126);
    EXPECT_EQ(dataRows(d), 1);
    EXPECT_EQ(lines(5), QStringList{QStringLiteral("L2|||1")});
    // L2 moves from OrderNo 2 to 1 in the grid as well as in the table, so a later save does not
    // bring back the old number.
    EXPECT_EQ(cell(d, 1, QStringLiteral("OrderNo")), QStringLiteral("1"));
    d->CancelInput();
  });
  // Deleted at once: cancelling the bill does not bring the row back.
  EXPECT_EQ(ids(5), QStringList{QStringLiteral("502")});
}

}  // namespace
