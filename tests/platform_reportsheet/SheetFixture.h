#pragma once
// Report sheet tests: a temporary folder, a data file to read recordsets from (rows given as
// SELECTs, or a staff table of n records), and templates written by hand as JSON text.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ReportSheet.h"

class SheetTest : public ::testing::Test {
 protected:
  SheetTest() {
    QFile f(path(QStringLiteral("data.sys")));
    f.open(QIODevice::WriteOnly);  // an empty file is an empty SQLite database
    f.close();
    db.DBType = 0;
    db.DBSource = f.fileName();
    EXPECT_TRUE(db.Open()) << db.LastError().toStdString();
  }

  QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

  RecordsetPtr rs(const QString& sql) {
    RecordsetPtr r = db.OpenRs(sql);
    EXPECT_TRUE(r) << db.LastError().toStdString();
    return r;
  }

  // Staff records ID 1..n: Code "YG0001", Name "员工1", Dept "部门A"/"部门B", Salary 1000+ID.
  RecordsetPtr staff(int n) {
    EXPECT_TRUE(db.Execute(QStringLiteral(
        "Create Table IF NOT EXISTS Staff (ID INT, Code VARCHAR(20), Name VARCHAR(50), "
        "Dept VARCHAR(20), Salary FLOAT)")));
    EXPECT_TRUE(db.Execute(QStringLiteral("Delete From Staff")));
    if (n > 0)
      EXPECT_TRUE(db.Execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO Staff SELECT i, printf('YG%04d', i), '员工' || i, "
        "CASE WHEN i % 2 = 1 THEN '部门A' ELSE '部门B' END, 1000 + i FROM n").arg(n)))
        << db.LastError().toStdString();
    return rs(QStringLiteral("Select * From Staff Order By ID"));
  }

  // Writes a template file and opens it in `sheet`.
  void open(const QByteArray& json, const QString& name = QStringLiteral("t.tab")) {
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(json);
    f.close();
    ASSERT_TRUE(sheet.OpenTemplate(f.fileName())) << sheet.LastError().toStdString();
  }

  // The texts of a row, columns 1..n.
  QStringList rowTexts(int row, int n = -1) {
    QStringList out;
    if (n < 0) n = sheet.ColumnCount();
    for (int c = 1; c <= n; ++c) out << sheet.CellText(row, c);
    return out;
  }

  QTemporaryDir dir;
  DataLink db;
  ReportSheet sheet;
};

// A staff list: title merged over 3 columns, a header row, one band row (Code, Name, Salary),
// a totals row summing the band and a footer line with the page number.
inline const QByteArray kStaffListTab = R"j({
  "format": "qxsheet", "version": 1, "rows": 5, "cols": 3,
  "colWidths": {"2": 120},
  "merges": [[1, 1, 1, 3]],
  "cells": [
    {"r": 1, "c": 1, "text": "员工名册", "bold": true, "hAlign": 2},
    {"r": 2, "c": 1, "text": "编号"}, {"r": 2, "c": 2, "text": "姓名"}, {"r": 2, "c": 3, "text": "工资"},
    {"r": 3, "c": 1, "field": "Code", "borders": {"top": [0, "#000000"], "bottom": [0, "#000000"]}},
    {"r": 3, "c": 2, "field": "NAME"},
    {"r": 3, "c": 3, "field": "Salary", "numFormat": [5, 2]},
    {"r": 4, "c": 1, "text": "合计"}, {"r": 4, "c": 3, "formula": "=Sum(C3:C3)", "numFormat": [5, 2]},
    {"r": 5, "c": 1, "formula": "=\"第\"&Page()&\"页  共\"&MaxPage()&\"页\""}
  ]
})j";
