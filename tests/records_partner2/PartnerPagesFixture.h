#pragma once
// The customers' partner window with pages of its own under the list: three customers, and
// helpers to add page rows, grid definitions and tables of the data file for them.
#include <QTabBar>
#include <utility>

#include "records_partner/PartnerFixture.h"
#include "support/InstallDbs.h"

class PartnerPagesTest : public PartnerTest {
 protected:
  void SetUp() override {
    PartnerTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    addCustomer(1, 2, QStringLiteral("华东贸易"));
    addCustomer(2, 4, QStringLiteral("上海物流"));
    addCustomer(3, 2, QStringLiteral("东方商行"));
  }

  static void sys(const QString& sql) { testdb::Exec(*gDbSys, sql); }

  // A list definition of the grid type over the table: (key, data type) per column.
  static void gridDef(int gridType, const QString& table, const QList<std::pair<QString, int>>& cols) {
    sys(QStringLiteral("Insert Into GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, "
                       "RowHeight, FuncList) Values (%1, %2, %2, 0, 1, 1, 0, 300, '')")
            .arg(gridType)
            .arg(SqlStr(table)));
    int order = 0;
    for (const auto& [key, type] : cols)
      sys(QStringLiteral("Insert Into GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, "
                         "IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, "
                         "DBNotExist) Values (%1, %2, %2, %2, 1200, %3, 1, '', 0, 0, %4, 0, 0, '', '', 'tpEdit', 0, 0, 0)")
              .arg(gridType)
              .arg(SqlStr(key))
              .arg(type)
              .arg(++order));
  }

  // A page row of the module under the list (OrderNo after the shipped three).
  struct Page {
    int id;
    QString caption;
    int kind;
    QString table;
    int gridType = 0;
    int tabData = 0;
    int orderType = 0;
    int softId = 2;
  };
  static void addPage(const Page& p) {
    sys(QStringLiteral("Insert Into TabPropInfo (ID, ObjID, SoftID, OrderNo, TabData, TabCaption, TabVisible, HasToolBar, "
                       "GridType, GridChild, GridChildWidth, ControlType, OrderType, TableName, ChildTableName, ViewName) "
                       "Values (%1, 0, %2, %1, %3, %4, -1, -1, %5, 0, 0, %6, %7, %8, '', '')")
            .arg(p.id)
            .arg(p.softId)
            .arg(p.tabData)
            .arg(SqlStr(p.caption))
            .arg(p.gridType)
            .arg(p.kind)
            .arg(p.orderType)
            .arg(SqlStr(p.table)));
  }

  // The page tab with the caption made current, as a click on it does.
  static void openPage(frmDocument* doc, const QString& caption) {
    QTabBar* tabs = doc->TabPropEx;
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i) == caption) {
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
        return;
      }
    ADD_FAILURE() << "no page " << caption.toStdString();
  }

  // The list row of the record made current; false when the list does not show it.
  static bool choose(frmDocument* doc, int id) {
    FlexGrid* g = doc->grdPage;
    const int c = g->ColIndex(QStringLiteral("ID"));
    for (int r = g->FixedRows(); c >= 0 && r < g->Rows(); ++r)
      if (g->TextMatrix(r, c) == QString::number(id)) {
        g->SetRow(r);
        return true;
      }
    return false;
  }

  // The texts of a column of a grid's data rows.
  static QStringList column(FlexGrid* g, const char* key) {
    QStringList out;
    const int c = g->ColIndex(QString::fromLatin1(key));
    for (int r = g->FixedRows(); c >= 0 && r < g->Rows(); ++r) out << g->TextMatrix(r, c);
    return out;
  }

  static QStringList rows(const QString& sql) { return testdb::Rows(*gSys.DB, sql); }

  // Bills of partners with the columns a bill page selects by, and a list of them.
  void billTable() {
    exec(QStringLiteral("CREATE TABLE T_Bills (ID INT PRIMARY KEY, Code VARCHAR(50), ObjID INT, CustomerCode VARCHAR(50), "
                        "Customer VARCHAR(50), Vender VARCHAR(50), OldCode VARCHAR(50), OrderType INT)"));
    gridDef(9202, QStringLiteral("T_Bills"), {{"ID", 5}, {"Code", 8}, {"OrderType", 5}});
  }
};
