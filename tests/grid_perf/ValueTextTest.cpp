// Recordset::ValueText, the loaders' fast reading of a cell, must give exactly what
// vb::CStr(Value) gives for every kind of stored value; and a load in several batches keeps
// every row in order.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "common/Vb.h"
#include "grid/mdlGridEx.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysGlobals.h"

namespace {

class ValueTextTest : public ::testing::Test {
 protected:
  ValueTextTest() {
    ResetSysGlobals();
    db.DBSource = dir.filePath("v.sys");
    QFile empty(db.DBSource);  // an empty file is an empty SQLite database
    EXPECT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_TRUE(db.Open()) << db.LastError().toStdString();
  }
  ~ValueTextTest() override { ResetSysGlobals(); }
  void exec(const QString& sql) { ASSERT_TRUE(db.Execute(sql)) << db.LastError().toStdString(); }

  QTemporaryDir dir;
  DataLink db;
};

TEST_F(ValueTextTest, SameTextAsCStrOfValue) {
  exec("Create Table V (ID INTEGER PRIMARY KEY, D DATETIME, B BOOLEAN, I INT, G BIGINT, "
       "F DOUBLE, S VARCHAR(50), X BLOB)");
  // Each row stores one odd or ordinary value per column; the rest stay Null.
  const char* const rows[] = {
      "(1, '2020-05-01 00:00:00', -1, 0, 0, 0.1, 'text', X'616263')",
      "(2, '2020-05-01 13:04:05', 0, -7, 9007199254740993, 1e21, '', NULL)",
      "(3, '2020-05-01 00:00:00.250', 1, 2147483647, -1, -0.5, ' a ', NULL)",
      "(4, '2020-5-1', 'yes', NULL, NULL, 3, '2020-05-01 00:00:00', NULL)",
      "(5, '2020/05/01 08:00', 'off', NULL, NULL, 1.5e-7, '12', NULL)",
      "(6, '2020-02-30 00:00:00', 'x', NULL, NULL, NULL, NULL, NULL)",
      "(7, '2020-05-01 24:00:00', NULL, NULL, NULL, NULL, NULL, NULL)",
      "(8, 'not a date', NULL, NULL, NULL, NULL, NULL, NULL)",
      "(9, '0000-01-01 00:00:00', NULL, NULL, NULL, NULL, NULL, NULL)",
      "(10, '1901-01-01 00:00:00', NULL, NULL, NULL, NULL, NULL, NULL)",
      "(11, 45000, 2, 5, 5, 5, 5, NULL)",
      "(12, NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
      "(13, NULL, NULL, -2147483648, -9223372036854775808, NULL, '中文 客户', NULL)",
  };
  // Doubles on either side of CStr's 15 digits and of its exponent form.
  const char* const doubles[] = {
      "0.1",    "-0.5",   "3.0",   "1e15",   "123456789012345.0", "1234567890123456.0",
      "1.0/3",  "0.0001", "0.00012", "0.00001", "-0.000123",         "12345678901234.5",
      "0.1+0.2", "99999999999999.9", "1e-300", "-1e300", "2.5",      "100000.0",
      "0.30000000000000004", "4.35", "1e14+0.5", "-0.0",
      // the longest fixed-point texts: 15 digits after "-0.000", 15 whole digits and a fraction
      "-0.000123456789012345", "-0.0000123456789012345", "-123456789012345.0", "-1234567890123.45",
      "-99999999999999.9", "1e-4", "-1e14",
  };
  int id = 100;
  for (const char* d : doubles)
    exec(QStringLiteral("Insert Into V (ID, F) Values (%1, %2)").arg(++id).arg(QLatin1String(d)));
  for (const char* r : rows) exec(QStringLiteral("Insert Into V Values ") + QLatin1String(r));
  RecordsetPtr rs = db.OpenRs("Select * From V Order By ID");
  ASSERT_TRUE(rs);
  ASSERT_EQ(rs->RecordCount(), long(std::size(rows) + std::size(doubles)));
  // A row read at once: each field's ValueText, an empty text where no field is named.
  std::vector<int> fields{7, -1};
  for (int f = 0; f < rs->FieldCount(); ++f) fields.push_back(f);
  auto rowTexts = [&] {
    QStringList texts{QStringLiteral("#")};
    rs->AppendValueTexts(fields, 1, &texts);
    return texts;
  };
  auto unpacked = [](const std::u16string& units, const std::vector<quint32>& ends) {
    QStringList texts;
    quint32 begin = 0;
    for (const quint32 end : ends) texts << QStringView(units).sliced(begin, end - begin).toString(), begin = end;
    EXPECT_EQ(begin, units.size());
    return texts;
  };
  // The same texts written one after another, as a page of a list packs its rows.
  auto rowUnits = [&] {
    std::u16string units = u"#";
    std::vector<quint32> ends{1};
    rs->AppendValueUnits(fields, 1, &units, &ends);
    return unpacked(units, ends);
  };
  // A stored row's texts so written, as a large load builds its rows on several threads; a
  // field out of range among them gives an empty text.
  auto storedUnits = [&](long row) {
    std::vector<int> withMissing = fields;
    withMissing.push_back(99);
    std::u16string units = u"#";
    std::vector<quint32> ends{1};
    rs->AppendStoredValueUnits(row, withMissing, 1, &units, &ends);
    return unpacked(units, ends);
  };
  auto expectedTexts = [&] {
    QStringList texts{QStringLiteral("#"), QString()};
    for (int f = 0; f < rs->FieldCount(); ++f) texts << rs->ValueText(f);
    return texts;
  };
  for (; !rs->Eof(); rs->MoveNext()) {
    EXPECT_EQ(rowTexts(), expectedTexts()) << "row " << rs->Value(0).toInt();
    EXPECT_EQ(rowUnits(), expectedTexts()) << "row " << rs->Value(0).toInt();
    EXPECT_EQ(storedUnits(rs->AbsolutePosition() - 1), expectedTexts() << QString()) << "row " << rs->Value(0).toInt();
    for (int f = 0; f < rs->FieldCount(); ++f) {
      EXPECT_EQ(rs->ValueText(f), vb::CStr(rs->Value(f)))
          << "row " << rs->Value(0).toInt() << " field " << rs->Fields(f)->Name().toStdString();
      EXPECT_EQ(rs->StoredValueText(rs->AbsolutePosition() - 1, f), rs->ValueText(f))
          << "row " << rs->Value(0).toInt() << " field " << rs->Fields(f)->Name().toStdString();
    }
  }
  // A pending edit is what the current row shows.
  rs->MoveFirst();
  ASSERT_TRUE(rs->SetValue("D", QDateTime(QDate(2021, 2, 3), QTime(4, 5, 6))));
  EXPECT_EQ(rs->ValueText(1), "2021-02-03 04:05:06");
  EXPECT_EQ(rowTexts(), expectedTexts());
  EXPECT_EQ(rowUnits(), expectedTexts());
  EXPECT_EQ(rs->StoredValueText(0, 1), "2020-05-01");  // the stored row, not the edit
  EXPECT_EQ(rs->StoredValueText(0, 5), "0.1");
  EXPECT_EQ(rs->StoredValueText(-1, 5), "");
  EXPECT_EQ(rs->StoredValueText(rs->RecordCount(), 0), "");
  EXPECT_EQ(rs->StoredValueText(0, 99), "");
  EXPECT_EQ(storedUnits(0)[3], "2020-05-01");
  for (const long outside : {-1L, rs->RecordCount()}) {
    const QStringList none = storedUnits(outside);
    EXPECT_EQ(none.size(), qsizetype(fields.size() + 1));
    EXPECT_EQ(none.join(QString()), "#");
  }
  rs->CancelUpdate();
  EXPECT_EQ(rs->ValueText(1), "2020-05-01");

  // No such field and no current row: empty text and the recordset's error, as Value.
  EXPECT_EQ(rs->ValueText(99), "");
  EXPECT_EQ(rs->LastErrorNumber(), 3265);
  rs->MoveLast();
  rs->MoveNext();
  EXPECT_EQ(rs->ValueText(1), "");
  EXPECT_EQ(rs->LastErrorNumber(), 3021);
  // A whole row read at once there is as many empty texts, with the same error.
  const QStringList none = rowUnits();
  EXPECT_EQ(none.size(), qsizetype(fields.size()));
  EXPECT_EQ(none.join(QString()), "#");
  EXPECT_EQ(rs->LastErrorNumber(), 3021);
}

TEST_F(ValueTextTest, LoadInSeveralBatchesKeepsEveryRow) {
  exec("Create Table L (ID INTEGER PRIMARY KEY, Code VARCHAR(20), D DATETIME)");
  exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4500) "
       "INSERT INTO L SELECT i, printf('C%05d', i), "
       "strftime('%Y-%m-%d %H:%M:%S', '2020-01-01', '+' || (i * 7) || ' hours') FROM n");
  FlexGrid g;
  g.SetCols(4);
  g.SetColKey(1, "ID");
  g.SetColKey(2, "Code");
  g.SetColKey(3, "D");
  g.SetRows(1);
  mdlGridEx::LoadGridBySQL(&g, &db, "Select * From L Order By ID");
  ASSERT_EQ(g.Rows(), 4501);
  for (int r : {1, 1999, 2000, 2001, 2002, 4000, 4001, 4500}) {
    EXPECT_EQ(g.TextMatrix(r, 0), QString::number(r));
    EXPECT_EQ(g.TextMatrix(r, 1), QString::number(r));
    EXPECT_EQ(g.TextMatrix(r, 2), QStringLiteral("C%1").arg(r, 5, 10, QLatin1Char('0')));
  }
  EXPECT_EQ(g.TextMatrix(1, 3), "2020-01-01 07:00:00");
  EXPECT_EQ(g.TextMatrix(24, 3), "2020-01-08");  // 168 hours: midnight shows the day only

  // Appending a second load keeps the first rows and numbers on.
  mdlGridEx::LoadGridBySQL(&g, &db, "Select * From L Where ID <= 3 Order By ID", false);
  ASSERT_EQ(g.Rows(), 4504);
  EXPECT_EQ(g.TextMatrix(4501, 0), "4501");
  EXPECT_EQ(g.TextMatrix(4503, 2), "C00003");
  EXPECT_EQ(g.TextMatrix(4500, 2), "C04500");
}

// A large load builds its rows on several threads: every cell must be what the record-by-record
// reading gives, in order, for every kind of value, also when the load appends to rows already
// in the grid.
TEST_F(ValueTextTest, LargeLoadGivesTheRowsOfTheRecordByRecordReading) {
  exec("Create Table P (ID INTEGER PRIMARY KEY, D DATETIME, B BOOLEAN, F DOUBLE, I INT, "
       "S VARCHAR(20))");
  // Each column cycles through its kinds of value (Null among them) at its own pace.
  exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 25003) "
       "INSERT INTO P SELECT i, "
       "CASE i % 6 WHEN 0 THEN NULL WHEN 1 THEN '2020-05-01 00:00:00' "
       "  WHEN 2 THEN strftime('%Y-%m-%d %H:%M:%S', '2020-01-01', '+' || i || ' minutes') "
       "  WHEN 3 THEN '2020-5-1' WHEN 4 THEN '2020-02-30 00:00:00' ELSE 45000 + i END, "
       "CASE i % 5 WHEN 0 THEN NULL WHEN 1 THEN -1 WHEN 2 THEN 0 WHEN 3 THEN 'yes' ELSE 'x' END, "
       "CASE i % 7 WHEN 0 THEN NULL WHEN 1 THEN i / 7.0 WHEN 2 THEN 1e21 WHEN 3 THEN -0.0 "
       "  WHEN 4 THEN 1.5e-7 WHEN 5 THEN i ELSE 0.1 + 0.2 END, "
       "CASE i % 4 WHEN 0 THEN NULL WHEN 1 THEN -i WHEN 2 THEN 2147483647 ELSE i END, "
       "CASE i % 3 WHEN 0 THEN NULL WHEN 1 THEN '' ELSE printf('S%d', i) END FROM n");
  const QStringList keys = {"ID", "D", "Other", "B", "F", "I", "S"};
  const int fieldOf[] = {0, 1, -1, 2, 3, 4, 5};  // "Other" names no field
  FlexGrid g;
  g.SetCols(int(keys.size()) + 1);
  for (int c = 0; c < keys.size(); ++c) g.SetColKey(c + 1, keys[c]);
  g.SetRows(1);
  g.SetFixedRows(1);
  for (const bool clear : {true, false}) {
    const int before = clear ? 1 : g.Rows();
    ASSERT_TRUE(mdlGridEx::LoadGridBySQL(&g, &db, "Select * From P Order By ID", clear));
    RecordsetPtr rs = db.OpenRs("Select * From P Order By ID");
    ASSERT_TRUE(rs);
    ASSERT_EQ(g.Rows(), before + int(rs->RecordCount()));
    for (int r = before; !rs->Eof(); rs->MoveNext(), ++r) {
      ASSERT_EQ(g.TextMatrix(r, 0), QString::number(r)) << "row " << r;
      for (int c = 1; c < g.Cols(); ++c) {
        const int f = fieldOf[c - 1];
        ASSERT_EQ(g.TextMatrix(r, c), f >= 0 ? rs->ValueText(f) : QString())
            << "row " << r << " column " << c;
      }
    }
  }
}

}  // namespace
