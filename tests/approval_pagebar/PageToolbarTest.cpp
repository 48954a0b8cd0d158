// The page toolbar of the input dialog and the rows it puts into the page grid: goods lines,
// rows taken over from the related-record picker, the pickers by kind of page, export and print.
#include "approval_pagebar/PageBarFixture.h"
#include "system/SysSetting.h"

namespace {

bool Click(dlgInputEx* d, const QString& key) { return d->mPages->ButtonClick(*d, QStringLiteral("tbrProp"), key); }

// The goods window as a picker: remembers the line it was opened for and takes one item.
class PageBarGoods : public QDialog, public IGoodsPicker {
 public:
  explicit PageBarGoods(QString& seen) : seen_(seen) { setObjectName(QStringLiteral("PageBarGoods")); }
  QDialog* Dialog() override { return this; }
  void Init(qint32 lType, QWidget* caller, void* line) override {
    seen_ = QString::number(lType) + QLatin1Char(':') +
            (line ? static_cast<clsMtl*>(line)->FieldCode() : QStringLiteral("<none>"));
    caller_ = dynamic_cast<dlgInputEx*>(caller);
  }
  void SetEditTextBox() override { seen_ += QStringLiteral(" +textbox"); }
  // The user takes the item G2.
  void take() {
    auto line = std::make_shared<clsMtl>();
    line->SetField(QStringLiteral("Code"), QStringLiteral("G2"));
    if (caller_) caller_->InsertMtl(line, false);
  }

 private:
  QString& seen_;
  dlgInputEx* caller_ = nullptr;
};

}  // namespace

TEST_F(PageBarTest, GoodsLineStandsOnceWithItsQuantityAndPrice) {
  defineGoodsBill();
  openBill(RecordOperType::Add, 0, [&](dlgInputEx* d) {
    const clsMtlPtr picked = goodsLine({{"Code", "G1"}, {"Name", "钢笔"}, {"CostPrice", "4"}});
    d->InsertMtl(picked, false);
    d->InsertMtl(picked, false);  // picked twice in the goods window
    d->InsertMtl(goodsLine({{"Code", "G2"}, {"Amount", "3"}, {"CostPrice", "1.5"}}), true);
    EXPECT_EQ(column(d, QStringLiteral("CLCode")), (QStringList{QStringLiteral("G1"), QStringLiteral("G2")}));
    EXPECT_EQ(column(d, QStringLiteral("Amount")), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_EQ(column(d, QStringLiteral("OriginPrice")), (QStringList{QStringLiteral("4"), QStringLiteral("1.5")}));

    // The row keeps a copy: the picked line itself is not changed.
    const int first = d->grdPage->FixedRows();
    const clsMtlPtr kept = mdlMtl::MtlOfRowData(d->grdPage->RowData(first));
    ASSERT_TRUE(kept);
    EXPECT_NE(kept.get(), picked.get());
    EXPECT_EQ(picked->Field(QStringLiteral("Amount")), QString());
    EXPECT_FALSE(picked->HasField(QStringLiteral("OriginPrice")));

    // "Add" gives an empty line to fill in, as often as it is pressed.
    d->PropButton(QStringLiteral("Add"))->trigger();
    d->PropButton(QStringLiteral("Add"))->trigger();
    ASSERT_EQ(dataRows(d), 4);
    int empty = 0;
    for (int r = first; r < d->grdPage->Rows(); ++r) {
      const clsMtlPtr line = mdlMtl::MtlOfRowData(d->grdPage->RowData(r));
      ASSERT_TRUE(line);
      if (line->FieldCode().isEmpty()) {
        ++empty;
        EXPECT_EQ(line->Field(QStringLiteral("EditFlag")), QStringLiteral("1"));
        EXPECT_EQ(d->grdPage->TextMatrix(r, d->grdPage->ColIndex(QStringLiteral("Amount"))), QStringLiteral("1"));
      }
    }
    EXPECT_EQ(empty, 2);
    d->CancelInput();
  });
  EXPECT_TRUE(errors.empty());
}

TEST_F(PageBarTest, PickedRelatedRowsArriveLastFirstAsNewRowsLinkedToTheirSource) {
  defineBill(0, {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("RelID"), QStringLiteral("Memo")},
             {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Memo")});
  // The picker's list: x is not chosen, a, b and c are; Extra has no page column.
  FlexGrid src;
  src.SetRows(1);
  src.SetCols(5);
  const char* keys[] = {"", "ID", "Code", "Name", "Extra"};
  for (int c = 1; c < 5; ++c) src.SetColKey(c, QString::fromLatin1(keys[c]));
  for (const char* r : {"\t10\tx\tX\te", "\t11\ta\tA\te", "\t12\tb\tB\te", "\t13\tc\tC\te"})
    src.AddItem(QString::fromLatin1(r));
  src.SetRow(-1);
  for (int r : {2, 3, 4}) src.SetIsSelected(r, true);
  ASSERT_EQ(src.SelectedRows(), 3);

  QStringList opened;
  PageLinks().SelRelOrder = [&](const QString& tableRel, const QString& dateField, qint32 gridType, dlgInputEx& host) {
    opened << tableRel + QLatin1Char('|') + dateField + QLatin1Char('|') + QString::number(gridType);
    EXPECT_TRUE(host.InsertRelOrderInfo(&src));
  };
  modal.answer(QStringLiteral("成功导入3条记录!"), vbOK);
  openBill(RecordOperType::Add, 0, [&](dlgInputEx* d) {
    d->mstrTableRel = QStringLiteral("v_Rel");
    d->mstrDateCode = QStringLiteral("BillDate");
    d->PropButton(QStringLiteral("Add"))->trigger();  // a row already on the page stays first
    setCell(d, 1, QStringLiteral("Code"), QStringLiteral("own"));
    d->PropButton(QStringLiteral("Sel"))->trigger();

    EXPECT_EQ(opened, QStringList{QStringLiteral("v_Rel|BillDate|%1").arg(kLineType + 1)});
    EXPECT_EQ(column(d, QStringLiteral("Code")),
              (QStringList{QStringLiteral("own"), QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_EQ(column(d, QStringLiteral("Name")).mid(1), (QStringList{QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")}));
    EXPECT_EQ(column(d, QStringLiteral("ID")).mid(1), (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));
    EXPECT_EQ(column(d, QStringLiteral("RelID")).mid(1),
              (QStringList{QStringLiteral("13"), QStringLiteral("12"), QStringLiteral("11")}));
    EXPECT_EQ(d->grdPage->ColIndex(QStringLiteral("Extra")), -1);

    // Nothing chosen: nothing copied and nothing said.
    FlexGrid none;
    none.SetRows(2);
    none.SetCols(2);
    none.SetRow(-1);
    EXPECT_FALSE(d->InsertRelOrderInfo(&none));
    EXPECT_EQ(dataRows(d), 4);
    d->CancelInput();
  });
  EXPECT_EQ(boxes(), QStringList{QString::number(vbInformation) + QStringLiteral(":成功导入3条记录!")});
  EXPECT_TRUE(errors.empty());
}

TEST_F(PageBarTest, SelOpensThePickerThatFitsThePage) {
  struct Case {
    const char* name;
    qint32 gridType;
    qint32 propType;
    const char* department;  // typed into OldDepartMent; null: the form has no such field
    const char* picker;      // how the picker was set up
  };
  const Case cases[] = {
      {"asset attachments leave out the record itself", 5106, 0, nullptr,
       "Init 6|Mul 1|Cond [ ID <>5 And (IsMain=0 Or IsMain Is Null) ]"},
      {"transfer from a department, quoted", 6053, 6, "O'Neil 车间", "Init 6|Mul 1|Cond [ UseDepartMent='O''Neil 车间']"},
      {"transfer without a department", 6053, 6, "", "Init 6|Mul 1|Cond []"},
      {"equipment page", kBillType, 6, nullptr, "Init 6|Mul 1|Cond []"},
      {"personnel page", kBillType, 7, nullptr, "Init 7|Mul 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    defineBill(c.propType, {QStringLiteral("Code"), QStringLiteral("Name")}, {QStringLiteral("Code"), QStringLiteral("Name")},
               QStringLiteral(", OldDepartMent VARCHAR(50)"), c.gridType);
    if (c.department) {
      exec(*gDbSys, QStringLiteral("Update DBTblList Set Rows=3 Where GridType=%1").arg(c.gridType));
      exec(*gDbSys, QStringLiteral("Insert Into DBTblField (ID, ObjID, GridType, Row, Col, Code, Field, Title, Style, "
                                   "RowCount, ColCount, HasButton, CmbStyle, IsLocked, \"notnull\", DataType, DataFormat) "
                                   "Values (%1, %2, %2, 3, 2, 'OldDepartMent', 'OldDepartMent', '调出部门', 0, 1, 1, 0, "
                                   "0, 0, 0, 0, 0)")
                        .arg(c.gridType * 10 + 3)
                        .arg(c.gridType));
    }
    storeBill(5, QStringLiteral("B005"));
    QStringList log;
    mdlDoc::SetRecordPickerFactory([&] { return std::make_unique<PageBarPicker>(log); });
    modal.answerDialog(QStringLiteral("frmPicker"), [](QDialog*) { return 0; });
    openBill(
        RecordOperType::Edit, 5,
        [&](dlgInputEx* d) {
          if (c.department) type(d, "OldDepartMent", QString::fromUtf8(c.department));
          d->mstrCurField = QStringLiteral("Name");  // a field that waited for another picker
          EXPECT_TRUE(Click(d, QStringLiteral("Sel")));
          EXPECT_EQ(d->mstrCurField, QString());
          d->CancelInput();
        },
        c.gridType);
    EXPECT_EQ(log.join(QLatin1Char('|')), QString::fromUtf8(c.picker));
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(PageBarTest, GoodsPagesPickFromTheGoodsWindowForTheCurrentLine) {
  defineBill(1, {QStringLiteral("CLCode"), QStringLiteral("Amount")}, {QStringLiteral("CLCode")}, {}, 5003);
  QString seen;
  PageBarGoods* shown = nullptr;
  mdlDoc::SetGoodsPickerFactory([&] {
    auto goods = std::make_unique<PageBarGoods>(seen);
    shown = goods.get();
    return goods;
  });
  modal.answerDialog(QStringLiteral("PageBarGoods"), [&](QDialog*) {
                         shown->take();
                         return 0;
                       })
      .reusable();
  openBill(
      RecordOperType::Add, 0,
      [&](dlgInputEx* d) {
        d->grdPage->SetRow(0);  // the heading: no line goes to the window
        EXPECT_TRUE(Click(d, QStringLiteral("Sel")));
        EXPECT_EQ(seen, QStringLiteral("1:<none>"));
        EXPECT_EQ(column(d, QStringLiteral("CLCode")), QStringList{QStringLiteral("G2")});

        // A row typed in by hand, without a line of its own, goes as a line made from its cells.
        d->PropButton(QStringLiteral("Add"))->trigger();
        const int row = d->grdPage->Rows() - 1;
        d->grdPage->SetRowData(row, QVariant());
        d->grdPage->SetTextMatrix(row, d->grdPage->ColIndex(QStringLiteral("CLCode")), QStringLiteral("G7"));
        d->grdPage->SetRow(row);
        EXPECT_TRUE(Click(d, QStringLiteral("Sel")));
        EXPECT_EQ(seen, QStringLiteral("1:G7"));
        EXPECT_EQ(dataRows(d), 2);  // G2 taken again: it is on the page already
        d->CancelInput();
      },
      5003);
  EXPECT_TRUE(errors.empty());
}

TEST_F(PageBarTest, ExportAndPrintHandThePageGridOn) {
  defineBill();
  struct Printed {
    qint32 gridType = 0;
    FlexGrid* grid = nullptr;
    qint32 msgID = -1;
    QString path;
    qint32 printType = -1;
  } printed;
  PageLinks().PrintPreviewGrid = [&](qint32 gridType, FlexGrid* grid, qint32 msgID, const QString& path, qint32 type) {
    printed = {gridType, grid, msgID, path, type};
  };
  QStringList exported;
  DocServices().Export = [&](QWidget* window, FlexGrid* grid, const QString& caption, Recordset* rs) {
    auto* d = dynamic_cast<dlgInputEx*>(window);
    EXPECT_TRUE(d && grid == d->grdPage && !rs);
    exported << caption;
  };
  gSet.DftPathRpt = install.file(QStringLiteral("Report"));
  openBill(RecordOperType::Add, 0, [&](dlgInputEx* d) {
    EXPECT_TRUE(Click(d, QStringLiteral("Excel")));
    EXPECT_TRUE(Click(d, QStringLiteral("Export")));
    EXPECT_EQ(exported, (QStringList{d->windowTitle(), d->windowTitle()}));

    // The template named in the dialog, by its base name, under the layout's report folder.
    d->cmbFile->setEditText(QStringLiteral("C:\\报表\\入库单.v2.tab"));
    EXPECT_TRUE(Click(d, QStringLiteral("Print")));
    EXPECT_EQ(printed.gridType, kLineType);
    EXPECT_EQ(printed.grid, d->grdPage);
    EXPECT_EQ(printed.msgID, d->mlngMsgID);
    EXPECT_EQ(printed.path, install.file(QStringLiteral("Report/Bill/入库单.v2.tab")));
    EXPECT_EQ(printed.printType, 0);
    d->CancelInput();
  });
  EXPECT_TRUE(errors.empty());
}

TEST_F(PageBarTest, KeysWithoutAnActionChangeNothing) {
  defineBill();
  // The related-record picker is not installed here (its own tests open it).
  PageLinks().SelRelOrder = nullptr;
  bool exported = false;
  DocServices().Export = [&](QWidget*, FlexGrid*, const QString&, Recordset*) { exported = true; };
  openBill(RecordOperType::Add, 0, [&](dlgInputEx* d) {
    // Keys are told apart exactly: "add" and "EXPORT" are not "Add" and "Export".
    for (const char* key : {"Edit", "ReName", "Find", "Import", "add", "EXPORT", ""}) {
      SCOPED_TRACE(key);
      d->mstrCurField = QStringLiteral("Name");
      EXPECT_FALSE(Click(d, QString::fromLatin1(key)));
      EXPECT_EQ(d->mstrCurField, QString());
    }
    EXPECT_EQ(dataRows(d), 0);
    // Without the related-record picker, "Sel" on a plain page opens nothing.
    EXPECT_TRUE(Click(d, QStringLiteral("Sel")));
    EXPECT_EQ(dataRows(d), 0);
    d->CancelInput();
  });
  EXPECT_FALSE(exported);
  EXPECT_EQ(boxes(), QStringList());
  EXPECT_TRUE(errors.empty());
}
