#pragma once
// The record input dialog with its pages installed, over a small bill table with child rows:
// T_Bill (the record) and T_BillLine (its page rows, linked by PID), laid out as grid type
// kBillType with the page grid kLineType. Tests open bills through the record operations and
// work the dialog while the modal seam shows it.
#include <QString>
#include <QStringList>

#include <memory>

#include "approval/dlgInputExPages.h"
#include "grid/GridDispCache.h"
#include "input_dialog/InputExFixture.h"
#include "support/PgFixture.h"

class InputPagesTest : public InputExTest {
 protected:
  static constexpr qint32 kBillType = 9601;
  static constexpr qint32 kLineType = 9602;

  InputPagesTest() { mdlDoc::RegisterInputPages(); }
  ~InputPagesTest() override {
    // The server's scratch database goes with the test; its session ends first.
    if (fileDb_) {
      gSys.DB->Close();
      gSys.DB = fileDb_;
      gSys.DBType = 0;
    }
    pg_.reset();
  }

  // Moves the test to a scratch PostgreSQL database made from the shipped data file. Call it
  // from SetUp after QX_REQUIRE_PG_SERVER(); the data file comes back when the test ends.
  void useServer(const QString& prefix) {
    pg_ = std::make_unique<PgScratchDb>(prefix, PgScratchDb::ShippedDataFile);
    ASSERT_EQ(pg_->error(), QString());
    auto link = std::make_shared<DataLink>();
    PgServer::FromEnvironment().pointAt(*link, pg_->name());
    link->DBType = 1;
    ASSERT_TRUE(link->Open()) << link->LastError().toStdString();
    fileDb_ = gSys.DB;
    gSys.DB = link;
    gSys.DBType = 1;
  }
  // The scratch database useServer made ("" before).
  QString serverDatabase() const { return pg_ ? pg_->name() : QString(); }

  // Defines the bill table, its line table and their layouts. `propType` is the page kind
  // (1 goods lines, 6 equipment rows); `lineCols` the page grid's column keys after ID, PID and
  // OrderNo (each also a column of T_BillLine, REAL unless named in `textCols`). `billExtra`
  // adds columns to T_Bill (", ZCIOType VARCHAR(20)").
  void defineBill(qint32 propType = 0,
                  const QStringList& lineCols = {QStringLiteral("Code"), QStringLiteral("Name"),
                                                 QStringLiteral("Amount"), QStringLiteral("Price"),
                                                 QStringLiteral("SumP"), QStringLiteral("Memo")},
                  const QStringList& textCols = {QStringLiteral("Code"), QStringLiteral("Name"),
                                                 QStringLiteral("Memo")},
                  const QString& billExtra = {}, qint32 billType = kBillType, qint32 lineType = kLineType) {
    exec(*gSys.DB, QStringLiteral("Drop Table If Exists T_Bill"));
    exec(*gSys.DB, QStringLiteral("Drop Table If Exists T_BillLine"));
    exec(*gSys.DB, QStringLiteral("Create Table T_Bill (ID INT PRIMARY KEY, GroupID INT DEFAULT 0, Code VARCHAR(20), "
                                  "Name VARCHAR(50), CheckFlag INT DEFAULT 0, AuthDate TIMESTAMP, AuthMan VARCHAR(50), "
                                  "FlagE INT DEFAULT 0, FKDate TIMESTAMP, ExecMan VARCHAR(50)%1)")
                       .arg(billExtra));
    QString lineSql = QStringLiteral("Create Table T_BillLine (ID INT PRIMARY KEY, PID INT, OrderNo INT");
    for (const QString& c : lineCols)
      lineSql += QStringLiteral(", ") + c + (textCols.contains(c) ? QStringLiteral(" VARCHAR(100)") : QStringLiteral(" REAL"));
    exec(*gSys.DB, lineSql + QStringLiteral(")"));
    exec(*gSys.DB, QStringLiteral("Create Table If Not Exists T_Group (ID INT PRIMARY KEY, ParentID INT, OrderNo INT, "
                                  "Code VARCHAR(20), Name VARCHAR(50))"));

    exec(*gDbSys, QStringLiteral("Delete From DBTblList Where GridType In (%1, %2)").arg(billType).arg(lineType));
    exec(*gDbSys, QStringLiteral("Delete From DBTblField Where GridType=%1").arg(billType));
    exec(*gDbSys, QStringLiteral("Delete From GridDisp Where GridType=%1").arg(lineType));
    exec(*gDbSys, QStringLiteral("Delete From GridList Where GridType=%1").arg(lineType));
    exec(*gDbSys, QStringLiteral("Insert Into GridList (GridType, TblName, ChineseName, SoftID, FixRows) "
                                 "Values (%1, 'T_BillLine', '明细', 0, 1)")
                      .arg(lineType));
    exec(*gDbSys, QStringLiteral("Insert Into DBTblList (ID, GridType, tblName, Caption, TableGroup, TGField, Rows, Cols, "
                                 "RowHeight, ColWidth, lblWidth, SpaceColWidth, SpaceRowHeight, AutoCode, PreCode, MsgID, "
                                 "NeedAuth, TableView, TableSub, TableSubView, GridTypeC, RelField, PropType, ShowExec, "
                                 "ParentPath) Values (%1, %1, 'T_Bill', '单据', 'T_Group', '', 2, 2, 330, 2200, 1000, 100, "
                                 "60, 0, '', 0, 0, '', 'T_BillLine', '', %2, '', %3, 1, 'Bill')")
                      .arg(billType)
                      .arg(lineType)
                      .arg(propType));
    addLayoutField(billType, 1, QStringLiteral("Code"), QStringLiteral("编码"));
    addLayoutField(billType, 2, QStringLiteral("Name"), QStringLiteral("名称"));
    QStringList keys{QStringLiteral("ID"), QStringLiteral("PID"), QStringLiteral("OrderNo")};
    keys += lineCols;
    for (int i = 0; i < keys.size(); ++i)
      exec(*gDbSys, QStringLiteral("Insert Into GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, "
                                   "Format, IsHidden, IsShow, OrderNo) Values (%1, '%2', '%2', '%2', 800, %3, 0, '', "
                                   "0, 1, %4)")
                        .arg(lineType)
                        .arg(keys[i])
                        .arg(textCols.contains(keys[i]) || i < 3 ? 8 : 5)
                        .arg(i));
    mdlGridEx::ResetGridDispCache();
  }

  // A stored bill with its lines (each line: cells by column key).
  void storeBill(qint32 id, const QString& code, const QList<QMap<QString, QString>>& lines = {}) {
    exec(*gSys.DB, QStringLiteral("Insert Into T_Bill (ID, GroupID, Code, Name) Values (%1, 0, '%2', '%2')").arg(id).arg(code));
    qint32 lineID = id * 100;
    qint32 order = 1;
    for (const auto& line : lines) {
      QStringList cols{QStringLiteral("ID"), QStringLiteral("PID"), QStringLiteral("OrderNo")};
      QStringList vals{QString::number(++lineID), QString::number(id), QString::number(order++)};
      for (auto it = line.begin(); it != line.end(); ++it) {
        cols << it.key();
        vals << QStringLiteral("'") + it.value() + QStringLiteral("'");
      }
      exec(*gSys.DB, QStringLiteral("Insert Into T_BillLine (%1) Values (%2)").arg(cols.join(QLatin1Char(',')),
                                                                                  vals.join(QLatin1Char(','))));
    }
  }

  // Opens bill `id` (edit) or a new bill (add: id 0) and lets fill work the dialog.
  qint32 openBill(qint32 operType, qint32 id, const Fill& fill, qint32 billType = kBillType) {
    if (id > 0) listRow(id, QString());
    return openRecord(operType, billType, QStringLiteral("T_Bill"), fill);
  }

  // The page grid's cell of a data row (1 = first data row) by column key.
  static QString cell(dlgInputEx* d, int dataRow, const QString& key) {
    const int col = d->grdPage->ColIndex(key);
    const int row = d->grdPage->FixedRows() + dataRow - 1;
    if (col < 0 || row >= d->grdPage->Rows()) return QStringLiteral("<none>");
    return d->grdPage->TextMatrix(row, col);
  }
  static void setCell(dlgInputEx* d, int dataRow, const QString& key, const QString& text) {
    const int col = d->grdPage->ColIndex(key);
    ASSERT_GE(col, 0) << key.toStdString();
    d->grdPage->SetTextMatrix(d->grdPage->FixedRows() + dataRow - 1, col, text);
  }
  static int dataRows(dlgInputEx* d) { return d->grdPage->Rows() - d->grdPage->FixedRows(); }
  // One more text field on the bill's panel, at layout row `row` (3 and up are free; T_Bill
  // needs the column, see `billExtra`).
  void addBillField(const QString& field, int row, qint32 billType = kBillType) {
    addLayoutField(billType, row, field, field);
  }
 private:
  std::unique_ptr<PgScratchDb> pg_;
  std::shared_ptr<DataLink> fileDb_;
};
