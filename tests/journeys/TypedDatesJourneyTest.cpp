// Whole dates typed key by key, with their separators, where a clerk types them: the date at the
// top of a new purchase receipt, which numbers the bill, the date fields of a staff record's
// form saved at once with 确定, and the date cells of a receipt line and of a staff form's page
// row typed from the key that opens their date editor. What is stored is the date typed.
#include <QDate>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QToolBar>

#include "billwindow/dlgOrder.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "input/dlgInputEx.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

class TypedDatesJourney : public JourneyTest {
 protected:
  // A click on the year of a date edit, where a clerk clicks to type the whole date anew.
  static void clickYear(QDateTimeEdit* edit) {
    auto* text = edit->findChild<QLineEdit*>();
    if (!text) {
      ADD_FAILURE() << "the date edit shows no text";
      return;
    }
    clickAt(text, QPoint(text->fontMetrics().horizontalAdvance(QStringLiteral("20")), text->height() / 2));
  }
};

// 2026-12-16 typed at the top of a new 采购收货单: the box reads it, the bill's number carries
// that day and the bill is stored under it. So does 2026-1-5 typed with slashes.
TEST_F(TypedDatesJourney, AReceiptIsNumberedAndStoredUnderTheDateTypedAtItsTop) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(), {screwAndNutGoods(), warehouses(),
                        QStringLiteral("Insert Into Pub_Vender (ID, GroupID, Code, Name) Values (1, 1, 'GYS0001', '华南五金')")});
  frmDocument* w = openVendorPage(mainWindow(), QStringLiteral("华南五金"), QStringLiteral("采购收货单"));
  ASSERT_TRUE(w);
  const struct {
    const char* typed;
    QDate meant;
  } cases[] = {{"2026-12-16", QDate(2026, 12, 16)}, {"2026/1/5", QDate(2026, 1, 5)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    QString atTop, number;
    modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
      dlgOrder* bill = billWindow(d);
      auto* top = find<QDateTimeEdit>(d, QStringLiteral("dtpDate"));
      if (!bill || !top) return 0;
      clickYear(top);
      typeAtFocus(QString::fromLatin1(c.typed));
      atTop = top->text();
      number = bill->txtCode->text();
      chooseWarehouse(headerField(bill, "InCK"), QStringLiteral("一号仓"));
      FlexGrid* grid = bill->grdPage();
      if (!insertFirstLine(grid)) return 0;
      typeCells(grid, grid->FixedRows(), {{"商品编码", "LS01"}, {"数量", "5"}});
      modal.answer(QStringLiteral("已经成功保存到数据库中!"), vbOK);
      clickWindowToolButton(d, QStringLiteral("OK"));
      return d->result();
    });
    ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
    EXPECT_EQ(atTop, c.meant.toString(Qt::ISODate));
    EXPECT_TRUE(number.contains(c.meant.toString(QStringLiteral("yyyyMMdd")))) << number.toStdString();
    const QStringList stored = fileRows(
        dataFile(), QStringLiteral("Select Code, BillDate From JXC_IOCK Where Vender='华南五金' And Code='%1'").arg(number));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().section(QLatin1Char('|'), 1).left(10), c.meant.toString(Qt::ISODate));
  }
}

// A staff record's dates typed key by key and the form saved with 确定 straight away, without
// leaving the field: the birth date over its dropped-down calendar, the hire date over the date
// the required field shows, each written in another way.
TEST_F(TypedDatesJourney, AStaffRecordSavedAtOnceHoldsTheDatesTyped) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  makeGroup(QStringLiteral("下级"), QStringLiteral("人事部"));
  for (const bool birthLast : {false, true}) {
    SCOPED_TRACE(birthLast ? "birth date typed last" : "hire date typed last");
    const QString code = birthLast ? QStringLiteral("YG0002") : QStringLiteral("YG0001");
    modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* d) {
      auto* dlg = static_cast<dlgInputEx*>(d);
      ControlItem* birth = dlg->mCtrlItems->GetItem(QStringLiteral("Birthday"));
      ControlItem* hire = dlg->mCtrlItems->GetItem(QStringLiteral("RZDate"));
      if (!birth || !hire || !birth->txtBox || !hire->dtp) return int(QDialog::Rejected);
      typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("Code"))->txtBox, code);
      typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("Name"))->txtBox, QStringLiteral("李娜") + code.right(1));
      chooseEmploymentState(dlg->mCtrlItems);
      const auto typeBirth = [&] {
        click(birth->txtBox);
        typeAtFocus(QStringLiteral("1990-7-25"));
      };
      const auto typeHire = [&] {
        click(hire->dtp);
        typeAtFocus(QStringLiteral("2015/06/01"));
      };
      if (birthLast) {
        typeHire();
        typeBirth();
      } else {
        typeBirth();
        typeHire();
      }
      clickToolButton(dlg->tbrTop, QStringLiteral("OK"));
      return d->result();
    });
    clickToolButton(w->tbrTop[1], QStringLiteral("增加"));
    EXPECT_EQ(fileValue(QStringLiteral("Select Birthday || '|' || RZDate From RS_Employee Where Code='%1'").arg(code))
                  .toString(),
              QStringLiteral("1990-07-25 00:00:00|2015-06-01 00:00:00"));
  }
  EXPECT_EQ(messages(), QStringList());
}

// A receipt line's 有效期 typed key by key from its first key, which opens the date editor over
// the cell (a click only chose the cell): the cell reads the date typed and the line is stored
// with it.
TEST_F(TypedDatesJourney, AnExpiryTypedIntoAReceiptLineIsTheDate) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(), {screwAndNutGoods(), warehouses(),
                        QStringLiteral("Insert Into Pub_Vender (ID, GroupID, Code, Name) Values (1, 1, 'GYS0001', '华南五金')")});
  frmDocument* w = openVendorPage(mainWindow(), QStringLiteral("华南五金"), QStringLiteral("采购收货单"));
  ASSERT_TRUE(w);
  QString shown, number;
  bool pickerOpenedByClick = true;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    chooseWarehouse(headerField(bill, "InCK"), QStringLiteral("一号仓"));
    FlexGrid* grid = bill->grdPage();
    if (!insertFirstLine(grid)) return 0;
    const int row = grid->FixedRows();
    typeCells(grid, row, {{"商品编码", "LS01"}, {"数量", "5"}});
    const int col = gridCol(grid, QStringLiteral("有效期"));
    clickGridCell(grid, row, col);
    auto* picker = find<QDateTimeEdit>(d, QStringLiteral("dtPick"));
    pickerOpenedByClick = picker && picker->isVisible();
    typeAtFocus(QStringLiteral("2027-03-31"));
    pressAtFocus(Qt::Key_Return);
    shown = grid->TextMatrix(row, col);
    number = bill->txtCode->text();
    modal.answer(QStringLiteral("已经成功保存到数据库中!"), vbOK);
    clickWindowToolButton(d, QStringLiteral("OK"));
    return d->result();
  });
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
  EXPECT_FALSE(pickerOpenedByClick);
  EXPECT_EQ(shown, QStringLiteral("2027-03-31"));
  EXPECT_EQ(fileRows(dataFile(), QStringLiteral("Select CLCode, ExpDate || '' From JXC_IOCKCJB Where BillCode='%1'").arg(number)),
            QStringList{QStringLiteral("LS01|2027-03-31")});
  EXPECT_EQ(messages(), QStringList{QStringLiteral("已经成功保存到数据库中!")});
}

// A staff form laid out with a page of training rows (培训记录: a course and its date): a row
// added with the page's 增加, the course typed, and the date typed key by key from its first
// key, which opens the date editor over the cell (a click only chose the cell). The cell reads
// the date typed, and the record saved with 确定 stores it with the row.
TEST_F(TypedDatesJourney, ADateTypedIntoAStaffPageRowIsTheDate) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(), {QStringLiteral("Create Table RS_EmpTrain (ID INTEGER PRIMARY KEY AUTOINCREMENT, PID INT, "
                                       "Course VARCHAR(50), TrainDate DATETIME)")});
  QStringList layout{
      QStringLiteral("Update DBTblList Set TableSub='RS_EmpTrain', GridTypeC=7698, RelField='PID' Where ID=7001"),
      QStringLiteral("Insert Into GridList (GridType, TblName, ChineseName, SoftID, FixRows) "
                     "Values (7698, 'RS_EmpTrain', '培训记录', 0, 1)")};
  const struct {
    const char *key, *caption;
    int dataType, hidden;
  } cols[] = {{"ID", "ID", 8, -1}, {"PID", "PID", 8, -1}, {"Course", "课程", 8, 0}, {"TrainDate", "培训日期", 7, 0}};
  int order = 0;
  for (const auto& c : cols)
    layout << QStringLiteral("Insert Into GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, "
                             "IsHidden, IsShow, OrderNo) Values (7698, '%1', '%2', '%1', 1400, %3, 0, '', %4, 0, %5)")
                  .arg(QString::fromLatin1(c.key), QString::fromUtf8(c.caption))
                  .arg(c.dataType)
                  .arg(c.hidden)
                  .arg(order++);
  execFile(install.dataPath() + QStringLiteral("/qxcfg.sys"), layout);
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  makeGroup(QStringLiteral("下级"), QStringLiteral("人事部"));

  QString shown;
  bool pickerOpenedByClick = true;
  modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* d) {
    auto* dlg = static_cast<dlgInputEx*>(d);
    typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("Code"))->txtBox, QStringLiteral("YG0001"));
    typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("Name"))->txtBox, QStringLiteral("李娜"));
    chooseEmploymentState(dlg->mCtrlItems);
    FlexGrid* page = dlg->grdPage;
    if (!clickToolButton(dlg->tbrProp, QStringLiteral("Add")) || page->Rows() <= page->FixedRows())
      return int(QDialog::Rejected);
    const int row = page->FixedRows();
    clickGridCell(page, row, gridCol(page, QStringLiteral("课程")));
    typeAtFocus(QStringLiteral("安全培训"));
    pressAtFocus(Qt::Key_Return);
    const int col = gridCol(page, QStringLiteral("培训日期"));
    clickGridCell(page, row, col);
    pickerOpenedByClick = dlg->dtPick->isVisible();
    typeAtFocus(QStringLiteral("1990-07-25"));
    pressAtFocus(Qt::Key_Return);
    shown = page->TextMatrix(row, col);
    clickToolButton(dlg->tbrTop, QStringLiteral("OK"));
    return d->result();
  });
  clickToolButton(w->tbrTop[1], QStringLiteral("增加"));
  EXPECT_FALSE(pickerOpenedByClick);
  EXPECT_EQ(shown, QStringLiteral("1990-07-25"));
  EXPECT_EQ(fileRows(dataFile(), QStringLiteral("Select e.Code, t.Course, t.TrainDate || '' From RS_EmpTrain t "
                                                "Join RS_Employee e On e.ID=t.PID")),
            QStringList{QStringLiteral("YG0001|安全培训|1990-07-25 00:00:00")});
  EXPECT_EQ(messages(), QStringList());
}

}  // namespace
