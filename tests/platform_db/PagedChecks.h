#pragma once
// Checks of paged recordsets shared by the file-database and server tests: the same fixture
// table on both engines, read paged and read whole.
#include <gtest/gtest.h>

#include <QStringList>
#include <QVariantList>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/db/DataLink.h"

// 237 rows whose keys were inserted out of order (ID = i*37 mod 1000); Name repeats every 13
// rows, Grp every 5; Pay is i*1.5. q holds duplicate rows and no key.
inline const char* kPagedSqliteFixture = R"(
  CREATE TABLE p (ID INTEGER PRIMARY KEY, Name VARCHAR(20), Code VARCHAR(10), Birth DATETIME,
                  Pay DOUBLE, Grp INTEGER);
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 237)
  INSERT INTO p SELECT (i * 37) % 1000, 'N' || (i % 13), 'C' || (1000 + i),
                       date('2000-01-01', '+' || i || ' days') || ' 00:00:00', i * 1.5, i % 5
  FROM n;
  CREATE TABLE q (a INTEGER, b VARCHAR(5));
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150)
  INSERT INTO q SELECT i % 7, 'b' || (i % 3) FROM n;
)";

inline const char* kPagedPgFixture = R"(
  DROP TABLE IF EXISTS p; DROP TABLE IF EXISTS q; DROP TABLE IF EXISTS r;
  CREATE TABLE p (ID integer PRIMARY KEY, Name varchar(20), Code varchar(10),
                  Birth timestamp(0), Pay double precision, Grp integer);
  INSERT INTO p SELECT (i * 37) % 1000, 'N' || (i % 13), 'C' || (1000 + i),
                       timestamp '2000-01-01' + i * interval '1 day', i * 1.5, i % 5
  FROM generate_series(1, 237) AS i;
  CREATE TABLE q (a integer, b varchar(5));
  INSERT INTO q SELECT i % 7, 'b' || (i % 3) FROM generate_series(1, 150) AS i;
)";

inline QVariantList PagedRow(Recordset& rs) {
  QVariantList row;
  for (int i = 0; i < rs.FieldCount(); ++i) row << rs.Value(i);
  return row;
}

// Every row of `paged`, walked with MoveNext from the first, equals the rows of `whole` in
// order; then the same backwards from the last.
inline void ExpectSameRows(Recordset& paged, Recordset& whole, const std::string& what) {
  ASSERT_EQ(paged.RecordCount(), whole.RecordCount()) << what;
  paged.MoveFirst();
  whole.MoveFirst();
  long n = 0;
  while (!whole.Eof()) {
    ASSERT_FALSE(paged.Eof()) << what << " row " << n;
    ASSERT_EQ(PagedRow(paged), PagedRow(whole)) << what << " row " << n;
    paged.MoveNext();
    whole.MoveNext();
    ++n;
  }
  EXPECT_TRUE(paged.Eof()) << what;
  paged.MoveLast();
  whole.MoveLast();
  while (!whole.Bof()) {
    ASSERT_EQ(PagedRow(paged), PagedRow(whole)) << what << " backwards at "
                                                << whole.AbsolutePosition();
    paged.MovePrevious();
    whole.MovePrevious();
  }
  EXPECT_TRUE(paged.Bof()) << what;
}

// Page by page: the first, a middle and the last page of several page sizes hold the rows the
// whole read holds there, and one page past the end is refused alike.
inline void ExpectPagesMatchWholeRead(DataLink& db, const QString& pagedSql, const QString& wholeSql,
                                      DataLink::PagedCount count = DataLink::PagedCount::First) {
  auto whole = db.OpenRs(wholeSql);
  ASSERT_NE(whole, nullptr) << db.LastError().toStdString();
  for (long size : {1L, 7L, 10L, 100L, 150L, 1000L}) {
    const std::string what = pagedSql.toStdString() + " page size " + std::to_string(size);
    auto paged = db.OpenRsPaged(pagedSql, size, count);
    ASSERT_NE(paged, nullptr) << db.LastError().toStdString();
    ASSERT_TRUE(paged->IsPaged());
    whole->SetPageSize(size);
    EXPECT_EQ(paged->PageSize(), size) << what;
    EXPECT_EQ(paged->RecordCount(), whole->RecordCount()) << what;
    EXPECT_EQ(paged->PageCount(), whole->PageCount()) << what;
    const long last = whole->PageCount();
    if (last == 0) {
      EXPECT_TRUE(paged->Eof() && paged->Bof()) << what;
      EXPECT_EQ(paged->AbsolutePage(), -1) << what;
    }
    for (long page : {1L, (last + 1) / 2, last}) {
      if (page < 1 || page > last) continue;
      ASSERT_TRUE(whole->SetAbsolutePage(page));
      ASSERT_TRUE(paged->SetAbsolutePage(page)) << what << " page " << page << " "
                                                << paged->LastError().toStdString();
      for (long k = 0; k < size && !whole->Eof(); ++k) {
        ASSERT_EQ(paged->AbsolutePosition(), whole->AbsolutePosition()) << what;
        ASSERT_EQ(paged->AbsolutePage(), page) << what;
        ASSERT_EQ(PagedRow(*paged), PagedRow(*whole)) << what << " page " << page << " row " << k;
        paged->MoveNext();
        whole->MoveNext();
      }
      EXPECT_EQ(paged->Eof(), whole->Eof()) << what << " page " << page;
    }
    EXPECT_FALSE(paged->SetAbsolutePage(last + 1)) << what;
    EXPECT_EQ(paged->LastErrorNumber(), AdoError::BadArgument) << what;
  }
  auto paged = db.OpenRsPaged(pagedSql, 7, count);
  ASSERT_NE(paged, nullptr);
  ExpectSameRows(*paged, *whole, pagedSql.toStdString() + " walked");
  // A clone pages on its own from the same query.
  auto clone = paged->Clone();
  ASSERT_TRUE(clone->IsPaged());
  ExpectSameRows(*clone, *whole, pagedSql.toStdString() + " cloned");
}

inline QVariant PagedScalar(DataLink& db, const QString& sql) {
  auto rs = db.OpenRs(sql);
  if (!rs) {
    ADD_FAILURE() << db.LastError().toStdString();
    return {};
  }
  return rs->Eof() ? QVariant() : rs->Value(0);
}

// `count`: how the lists are counted; every way gives the same rows and totals.
inline void ExpectPagedOrderChecks(DataLink& db, DataLink::PagedCount count = DataLink::PagedCount::First) {
  struct Case {
    const char* paged;
    const char* whole;
  } cases[] = {
      {"Select * From p Order By Name, ID", "Select * From p Order By Name, ID"},
      {"Select * From p Order By Name Desc, Code", "Select * From p Order By Name Desc, Code"},
      {"Select ID, Name From p Where Grp = 2 Order By Code;", "Select ID, Name From p Where Grp = 2 Order By Code"},
      // Without an order of their own: by key, or by every column where no key shows.
      {"Select Name, Code, ID From p", "Select Name, Code, ID From p Order By ID"},
      {"Select Name, Grp From p Group By Name, Grp",
       "Select Name, Grp From p Group By Name, Grp Order By Name, Grp"},
      {"Select a, b From q", "Select a, b From q Order By a, b"},
      {"Select * From p Where Grp = 99", "Select * From p Where Grp = 99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paged);
    ExpectPagesMatchWholeRead(db, c.paged, c.whole, count);
  }
}

// Lists read from their end past the middle: every page of each list holds the rows the whole
// read holds there, read forwards and backwards. r holds NULLs in both columns it is ordered
// by and many ties; one list shows a computed column, one shows no key (ordered by every
// column, NULLs among them). Lists without a key of their own are compared with the whole read
// in the order paging closes them with.
inline void ExpectFarPagesEqualTheWholeRead(DataLink& db) {
  ASSERT_TRUE(db.Execute("Create Table r (ID Integer Primary Key, v Integer, s Varchar(10))"))
      << db.LastError().toStdString();
  ASSERT_TRUE(db.Execute("Insert Into r Select ID, Case When Grp = 0 Then Null Else Grp End, "
                         "Case When ID % 3 = 0 Then Null Else Name End From p"))
      << db.LastError().toStdString();
  struct Case {
    const char* paged;
    const char* whole;
  } cases[] = {
      {"Select * From r Order By v, ID", "Select * From r Order By v, ID"},
      {"Select * From r Order By v Desc, s, ID Desc", "Select * From r Order By v Desc, s, ID Desc"},
      {"Select s, ID From r Order By s Asc, 2", "Select s, ID From r Order By s, ID"},
      {"Select * From r Order By s Desc Nulls Last, v Nulls First, ID",
       "Select * From r Order By s Desc Nulls Last, v Nulls First, ID"},
      {"Select ID, v, (Select Name From p Where p.ID = r.ID) As Nm From r Order By Nm, ID",
       "Select ID, v, (Select Name From p Where p.ID = r.ID) As Nm From r Order By Nm, ID"},
      {"Select * From r", "Select * From r Order By ID"},
      {"Select v, s From r", "Select v, s From r Order By v, s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paged);
    auto whole = db.OpenRs(c.whole);
    ASSERT_NE(whole, nullptr) << db.LastError().toStdString();
    for (long size : {1L, 7L, 100L}) {
      auto paged = db.OpenRsPaged(c.paged, size);
      ASSERT_NE(paged, nullptr) << db.LastError().toStdString();
      ASSERT_EQ(paged->RecordCount(), whole->RecordCount());
      // Every page, from the last to the first and then from the first to the last.
      for (int pass = 0; pass < 2; ++pass) {
        whole->SetPageSize(size);
        const long pages = whole->PageCount();
        for (long k = 1; k <= pages; ++k) {
          const long page = pass == 0 ? pages + 1 - k : k;
          ASSERT_TRUE(whole->SetAbsolutePage(page));
          ASSERT_TRUE(paged->SetAbsolutePage(page)) << paged->LastError().toStdString();
          for (long row = 0; row < size && !whole->Eof(); ++row) {
            ASSERT_EQ(PagedRow(*paged), PagedRow(*whole))
                << "page size " << size << " page " << page << " row " << row;
            paged->MoveNext();
            whole->MoveNext();
          }
        }
      }
    }
    auto paged = db.OpenRsPaged(c.paged, 7);
    ASSERT_NE(paged, nullptr);
    ExpectSameRows(*paged, *whole, c.paged);
  }
}

// A window's rows go to the row hook as they are read, each with its place in the list: the
// texts its values give are the texts the cursor gives on that row once the move is over, for
// windows read forwards and from the list's end alike. A move that finds its window kept reads
// nothing and calls nothing; a removed hook is not called.
inline void ExpectWindowRowHookGivesEachRowOfTheWindow(DataLink& db) {
  using Texts = std::pair<std::u16string, std::vector<quint32>>;
  for (const char* sql : {"Select * From p Order By Name, ID", "Select * From p Order By Pay Desc"}) {
    for (long size : {7L, 100L}) {
      SCOPED_TRACE(std::string(sql) + ", page size " + std::to_string(size));
      auto paged = db.OpenRsPaged(sql, size);
      ASSERT_NE(paged, nullptr) << db.LastError().toStdString();
      std::vector<int> fields(size_t(paged->FieldCount()));
      for (int i = 0; i < paged->FieldCount(); ++i) fields[size_t(i)] = i;
      std::map<long, Texts> given;
      int starts = 0;
      paged->SetWindowRowHook([&](long pos, const QVariant* values) {
        if (!values) {
          ++starts;
          given.clear();
          return;
        }
        Texts t;
        paged->AppendRowValueUnits(values, fields, 0, &t.first, &t.second);
        EXPECT_TRUE(given.emplace(pos, std::move(t)).second) << "row " << pos << " given twice";
      });
      const long pages = paged->PageCount();
      for (int pass = 0; pass < 2; ++pass) {
        for (long k = 1; k <= pages; ++k) {
          const long page = pass == 0 ? pages + 1 - k : k;
          given.clear();
          const long readBefore = paged->WindowsRead();
          const int startsBefore = starts;
          ASSERT_TRUE(paged->SetAbsolutePage(page)) << paged->LastError().toStdString();
          const long read = paged->WindowsRead();
          if (read == readBefore) {
            EXPECT_TRUE(given.empty()) << "page " << page;
            EXPECT_EQ(starts, startsBefore) << "page " << page;
            continue;
          }
          EXPECT_GT(starts, startsBefore) << "page " << page;
          ASSERT_FALSE(given.empty()) << "page " << page;
          const long first = given.begin()->first, last = given.rbegin()->first;
          EXPECT_EQ(last - first + 1, long(given.size())) << "page " << page << ": rows missing";
          EXPECT_LE(first, (page - 1) * size) << "page " << page;
          EXPECT_GE(last, std::min(page * size, paged->RecordCount()) - 1) << "page " << page;
          for (const auto& [pos, texts] : given) {
            ASSERT_TRUE(paged->SetAbsolutePosition(pos + 1));
            Texts atCursor;
            paged->AppendValueUnits(fields, 0, &atCursor.first, &atCursor.second);
            EXPECT_EQ(texts, atCursor) << "page " << page << " row " << pos;
          }
          EXPECT_EQ(paged->WindowsRead(), read) << "page " << page << ": the rows given are not one window";
        }
      }
      paged->SetWindowRowHook(nullptr);
      const int startsBefore = starts;
      ASSERT_TRUE(paged->SetAbsolutePage(pages));
      ASSERT_TRUE(paged->SetAbsolutePage(1));
      EXPECT_EQ(starts, startsBefore);
      EXPECT_TRUE(given.empty());
    }
  }
}

// An order with ties: walked page by page (every page size reads other windows), the list
// holds each row of the whole read once, none skipped or repeated, in the statement's order.
inline void ExpectTiedOrdersPageEveryRowOnce(DataLink& db) {
  struct Case {
    const char* sql;
    int orderColumn;  // the column the statement orders by
    bool descending;
  } cases[] = {
      {"Select * From p Order By Grp", 5, false},
      {"Select Code, Grp, ID From p Order By Grp Desc", 1, true},
      {"Select Name, Grp From p Order By Grp", 1, false},  // no key shown: rows repeat alike
      {"Select Grp, Name From p Order By Grp Desc, Name", 0, true},
  };
  for (const Case& c : cases) {
    auto whole = db.OpenRs(c.sql);
    ASSERT_NE(whole, nullptr) << db.LastError().toStdString();
    QStringList expected;
    for (; !whole->Eof(); whole->MoveNext()) expected << QVariant(PagedRow(*whole)).toStringList().join(QLatin1Char('|'));
    std::sort(expected.begin(), expected.end());
    for (long size : {1L, 7L, 100L}) {
      const std::string what = std::string(c.sql) + " page size " + std::to_string(size);
      auto paged = db.OpenRsPaged(c.sql, size);
      ASSERT_NE(paged, nullptr) << db.LastError().toStdString();
      QStringList seen;
      QVariant last;
      for (long page = 1; page <= paged->PageCount(); ++page) {
        ASSERT_TRUE(paged->SetAbsolutePage(page)) << what;
        for (long k = 0; k < size && !paged->Eof(); ++k, paged->MoveNext()) {
          const QVariant key = paged->Value(c.orderColumn);
          if (last.isValid())
            EXPECT_TRUE(c.descending ? key.toInt() <= last.toInt() : key.toInt() >= last.toInt()) << what;
          last = key;
          seen << QVariant(PagedRow(*paged)).toStringList().join(QLatin1Char('|'));
        }
      }
      std::sort(seen.begin(), seen.end());
      EXPECT_EQ(seen, expected) << what;
    }
  }
}

// Edits and deletes on a page reach the row of their key, also after another user deleted a
// row the window had not fetched yet.
inline void ExpectPagedWriteBackByKey(DataLink& db, DataLink& other) {
  const QString sql = QStringLiteral("Select * From p Order By Code");
  auto rs = db.OpenRsPaged(sql, 10);
  ASSERT_NE(rs, nullptr) << db.LastError().toStdString();

  // An edit on page 5, saved by the move that leaves the row.
  ASSERT_TRUE(rs->SetAbsolutePage(5));
  const QVariant editedId = rs->Value("ID");
  ASSERT_TRUE(rs->SetValue("Name", QStringLiteral("Edited")));
  ASSERT_TRUE(rs->MoveNext()) << rs->LastError().toStdString();
  EXPECT_EQ(PagedScalar(db, "Select Name From p Where ID = " + editedId.toString()).toString(),
            "Edited");
  EXPECT_EQ(PagedScalar(db, "Select Count(*) From p Where Name = 'Edited'").toInt(), 1);

  // A delete on page 3: the row leaves, the next row follows, later pages are the whole read's.
  ASSERT_TRUE(rs->SetAbsolutePage(3));
  const QVariant deletedId = rs->Value("ID");
  ASSERT_TRUE(rs->Delete()) << rs->LastError().toStdString();
  EXPECT_EQ(rs->RecordCount(), 236);
  EXPECT_EQ(PagedScalar(db, "Select Count(*) From p Where ID = " + deletedId.toString()).toInt(), 0);
  ASSERT_TRUE(rs->MoveNext());
  auto whole = db.OpenRs(sql);
  ASSERT_NE(whole, nullptr);
  ASSERT_TRUE(whole->SetAbsolutePosition(21));
  while (!whole->Eof()) {
    ASSERT_EQ(PagedRow(*rs), PagedRow(*whole)) << "at " << whole->AbsolutePosition();
    rs->MoveNext();
    whole->MoveNext();
  }
  EXPECT_TRUE(rs->Eof());

  // Another user deletes the row at position 150 before this recordset fetched its window:
  // the row now shown there is the next one, and an edit of it is saved to that row.
  rs = db.OpenRsPaged(sql, 10);
  ASSERT_NE(rs, nullptr);
  auto before = db.OpenRs(sql);
  ASSERT_TRUE(before->SetAbsolutePosition(150));
  const QVariant goneId = before->Value("ID");
  ASSERT_TRUE(before->MoveNext());
  const QVariant nextId = before->Value("ID");
  ASSERT_TRUE(other.Execute("Delete From p Where ID = " + goneId.toString()))
      << other.LastError().toStdString();
  ASSERT_TRUE(rs->SetAbsolutePosition(150));
  EXPECT_EQ(rs->Value("ID"), nextId);
  ASSERT_TRUE(rs->SetValue("Name", QStringLiteral("Moved up")));
  ASSERT_TRUE(rs->Update()) << rs->LastError().toStdString();
  EXPECT_EQ(PagedScalar(db, "Select Name From p Where ID = " + nextId.toString()).toString(),
            "Moved up");
  EXPECT_EQ(PagedScalar(db, "Select Count(*) From p Where Name = 'Moved up'").toInt(), 1);
  // The count taken at the open is one too many now: the last position has no row, and says so.
  ASSERT_TRUE(rs->MoveLast());
  EXPECT_FALSE(rs->Value(0).isValid());
  EXPECT_EQ(rs->LastErrorNumber(), AdoError::NoCurrentRecord);

  // A new row is inserted and counted.
  rs = db.OpenRsPaged(sql, 10);
  ASSERT_NE(rs, nullptr);
  const long count = rs->RecordCount();
  ASSERT_TRUE(rs->AddNew());
  ASSERT_TRUE(rs->SetValue("ID", 5000));
  ASSERT_TRUE(rs->SetValue("Name", QStringLiteral("Added")));
  ASSERT_TRUE(rs->Update()) << rs->LastError().toStdString();
  EXPECT_EQ(rs->RecordCount(), count + 1);
  EXPECT_EQ(rs->Value("Name").toString(), "Added");
  EXPECT_EQ(PagedScalar(db, "Select Name From p Where ID = 5000").toString(), "Added");
  ASSERT_TRUE(rs->MoveFirst());
  EXPECT_EQ(PagedRow(*rs), PagedRow(*db.OpenRs(sql)));
}

// A query that cannot be counted or paged fails as OpenRs does; a table gone while the list is
// open makes the fetch fail, without a crash.
inline void ExpectPagedFailures(DataLink& db) {
  for (const char* sql : {"Select * From nosuch", "Select * Fro p", "Select Name From p Order By nosuchcol"}) {
    EXPECT_EQ(db.OpenRsPaged(sql, 10), nullptr) << sql;
    EXPECT_FALSE(db.LastError().isEmpty()) << sql;
    EXPECT_EQ(db.OpenRs(sql), nullptr) << sql;
  }
  auto rs = db.OpenRsPaged("Select * From p Order By ID", 10);
  ASSERT_NE(rs, nullptr) << db.LastError().toStdString();
  ASSERT_TRUE(db.Execute("Drop Table p")) << db.LastError().toStdString();
  EXPECT_FALSE(rs->SetAbsolutePosition(200));
  EXPECT_EQ(rs->LastErrorNumber(), AdoError::Failed);
  EXPECT_FALSE(rs->Value(0).isValid());
  EXPECT_TRUE(rs->SetAbsolutePosition(5));  // the first window is still held
}

// Totals of a list come from one aggregate query and equal the sums over its rows.
inline void ExpectListTotals(DataLink& db) {
  const QString sql = QStringLiteral("Select * From p Where Grp = 1 Order By Name");
  QVariantList sums;
  ASSERT_TRUE(db.SumColumns(sql, {"Pay", "Grp", "[ID]"}, &sums)) << db.LastError().toStdString();
  ASSERT_EQ(sums.size(), 3);
  auto rs = db.OpenRs(sql);
  ASSERT_NE(rs, nullptr);
  double pay = 0;
  qlonglong grp = 0, id = 0;
  for (; !rs->Eof(); rs->MoveNext()) {
    pay += rs->Value("Pay").toDouble();
    grp += rs->Value("Grp").toLongLong();
    id += rs->Value("ID").toLongLong();
  }
  EXPECT_DOUBLE_EQ(sums[0].toDouble(), pay);
  EXPECT_EQ(sums[1].toLongLong(), grp);
  EXPECT_EQ(sums[2].toLongLong(), id);

  ASSERT_TRUE(db.SumColumns("Select * From p Where Grp = 99", {"Pay"}, &sums));
  ASSERT_EQ(sums.size(), 1);
  EXPECT_TRUE(sums[0].isNull());

  EXPECT_FALSE(db.SumColumns(sql, {"NoSuchColumn"}, &sums));
  EXPECT_FALSE(db.LastError().isEmpty());
}

// A row of a page, shaped as the record query of its table: the same fields, values and
// descriptions as the query gives, counted as a window read only when the page came from the
// database, and writing back as the query's row does. A shape the page cannot give (a field it
// lacks, one of the same name computed, a key it holds twice or not at all) gives none.
inline void ExpectRowShapedAsTheRecordQuery(DataLink& db) {
  auto paged = db.OpenRsPaged("Select *, Grp * 2 As Twice From p Order By Code", 100);
  ASSERT_NE(paged, nullptr) << db.LastError().toStdString();
  EXPECT_EQ(paged->WindowsRead(), 1);
  ASSERT_TRUE(paged->SetAbsolutePage(3));
  EXPECT_EQ(paged->WindowsRead(), 2);
  const qlonglong id = paged->Value(QStringLiteral("ID")).toLongLong();
  auto shape = db.OpenRs("Select * From p Where ID=1");  // any row: only its fields count
  ASSERT_NE(shape, nullptr) << db.LastError().toStdString();
  auto queried = db.OpenRs(QStringLiteral("Select * From p Where ID=%1").arg(id));
  ASSERT_NE(queried, nullptr) << db.LastError().toStdString();
  auto row = paged->RowShapedAs(*shape, QStringLiteral("id"), id);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->RecordCount(), 1);
  ASSERT_EQ(row->FieldCount(), queried->FieldCount());
  EXPECT_FALSE(row->HasField(QStringLiteral("Twice")));
  EXPECT_EQ(PagedRow(*row), PagedRow(*queried));
  for (int i = 0; i < row->FieldCount(); ++i) {
    EXPECT_EQ(row->Fields(i)->Name(), queried->Fields(i)->Name());
    EXPECT_EQ(row->Fields(i)->Type(), queried->Fields(i)->Type()) << i;
  }
  // Paging back to a kept window reads nothing from the database.
  ASSERT_TRUE(paged->SetAbsolutePage(1));
  ASSERT_TRUE(paged->SetAbsolutePage(3));
  EXPECT_EQ(paged->WindowsRead(), 2);

  ASSERT_TRUE(row->SetValue(QStringLiteral("Name"), QStringLiteral("Shaped")));
  ASSERT_TRUE(row->Update()) << row->LastError().toStdString();
  auto back = db.OpenRs(QStringLiteral("Select Name From p Where ID=%1").arg(id));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Value(0).toString(), QStringLiteral("Shaped"));

  EXPECT_EQ(paged->RowShapedAs(*shape, QStringLiteral("ID"), 100000), nullptr);
  auto narrow = db.OpenRsPaged("Select ID, Name, Code From p Order By Code", 100);
  ASSERT_NE(narrow, nullptr);
  EXPECT_EQ(narrow->RowShapedAs(*shape, QStringLiteral("ID"), id), nullptr);
  auto computed = db.OpenRsPaged("Select ID, Code As Name, Code, Birth, Pay, Grp From p Order By Code", 100);
  ASSERT_NE(computed, nullptr);
  EXPECT_EQ(computed->RowShapedAs(*shape, QStringLiteral("ID"), id), nullptr);
  auto twice = db.OpenRsPaged("Select p.* From p Inner Join p As p2 On p2.Grp = p.Grp Order By p.Code, p2.ID", 100);
  ASSERT_NE(twice, nullptr);
  ASSERT_GT(twice->RecordCount(), 237);
  EXPECT_EQ(twice->RowShapedAs(*shape, QStringLiteral("ID"), twice->Value(QStringLiteral("ID")).toLongLong()), nullptr);
  // The refusals of other pages do not stick to the page that fits the shape.
  auto again = paged->RowShapedAs(*shape, QStringLiteral("ID"), id);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Value(QStringLiteral("ID")).toLongLong(), id);
  EXPECT_EQ(again->FieldCount(), queried->FieldCount());
}

// Two columns holding the same few texts out of step, beside a unique code and a Null in every
// seventh row of the second (150 rows; IDs 1..150): a text shared between rows must stay in its
// own row and column, read whole, paged, and paged from the last rows first.
inline const char* kRepeatedTextsSqliteFixture = R"(
  CREATE TABLE rep_rows (id INTEGER PRIMARY KEY, code VARCHAR(20), a VARCHAR(10), b VARCHAR(10));
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150)
  INSERT INTO rep_rows SELECT i, 'E' || i, substr('男女在职', i % 4 + 1, 1),
    CASE WHEN i % 7 = 0 THEN NULL ELSE substr('男女在职', (i + 1) % 3 + 1, 1) END FROM n;
)";

inline const char* kRepeatedTextsPgFixture = R"(
  DROP TABLE IF EXISTS rep_rows;
  CREATE TABLE rep_rows (id integer PRIMARY KEY, code varchar(20), a varchar(10), b varchar(10));
  INSERT INTO rep_rows SELECT i, 'E' || i, substr('男女在职', i % 4 + 1, 1),
    CASE WHEN i % 7 = 0 THEN NULL ELSE substr('男女在职', (i + 1) % 3 + 1, 1) END
  FROM generate_series(1, 150) AS i;
)";

inline void ExpectRepeatedTextRow(Recordset& rs, int i) {
  const QString kinds = QStringLiteral("男女在职");
  EXPECT_EQ(rs.Value(0).toString(), QStringLiteral("E%1").arg(i));
  EXPECT_EQ(rs.Value(1).toString(), kinds.mid(i % 4, 1)) << i;
  EXPECT_EQ(rs.Value(2).isNull(), i % 7 == 0) << i;
  if (i % 7) EXPECT_EQ(rs.Value(2).toString(), kinds.mid((i + 1) % 3, 1)) << i;
}

inline void ExpectRepeatedTextsReadBack(DataLink& db) {
  const QString sql = QStringLiteral("Select code, a, b From rep_rows Order By id");
  for (RecordsetPtr rs : {db.OpenRs(sql), db.OpenRsPaged(sql, 40)}) {
    ASSERT_NE(rs, nullptr) << db.LastError().toStdString();
    for (int i = 1; i <= 150; ++i, rs->MoveNext()) {
      ASSERT_FALSE(rs->Eof());
      ExpectRepeatedTextRow(*rs, i);
    }
    EXPECT_TRUE(rs->Eof());
  }
  // The last rows first, as a user's first move to the last page reads them.
  RecordsetPtr rs = db.OpenRsPaged(sql, 40);
  ASSERT_NE(rs, nullptr) << db.LastError().toStdString();
  ASSERT_TRUE(rs->SetAbsolutePosition(141));
  for (int i = 141; i <= 150; ++i, rs->MoveNext()) ExpectRepeatedTextRow(*rs, i);
}

// 90 rows of every kind of value a list shows (IDs 1..90): Null in every column of each ninth
// row, dates with and without a time, timestamps, numbers with decimals, yes/no, bytes, Chinese
// and long texts. A page read from the list's end (its rows put back in order) and pages read
// from its start must give every reader what the whole read gives: values, texts, and the texts
// a grid copies.
inline const char* kTypedRowsSqliteFixture = R"(
  CREATE TABLE typed_rows (id INTEGER PRIMARY KEY, name VARCHAR(40), born DATETIME, seen DATETIME,
                           pay DECIMAL(12,2), ok BIT, pic BLOB, memo TEXT);
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 90)
  INSERT INTO typed_rows SELECT i,
    CASE WHEN i % 9 = 0 THEN NULL ELSE substr('张王李赵', i % 4 + 1, 1) || '三 Ünï ' || i END,
    CASE WHEN i % 9 = 0 THEN NULL ELSE date('2000-01-01', '+' || i || ' days') || ' 00:00:00' END,
    CASE WHEN i % 9 = 0 THEN NULL ELSE date('2024-02-01', '+' || i || ' days') || ' 09:30:' || printf('%02d', i % 60) END,
    CASE WHEN i % 9 = 0 THEN NULL ELSE i * 12.25 - 300 END,
    CASE WHEN i % 9 = 0 THEN NULL ELSE CASE WHEN i % 2 THEN -1 ELSE 0 END END,
    CASE WHEN i % 9 = 0 THEN NULL WHEN i % 2 THEN X'00FF41' ELSE X'4142' END,
    CASE WHEN i % 9 = 0 THEN NULL WHEN i % 5 = 0 THEN '' ELSE replace(hex(zeroblob(300)), '00', '长') || i END
  FROM n;
)";

inline const char* kTypedRowsPgFixture = R"(
  DROP TABLE IF EXISTS typed_rows;
  CREATE TABLE typed_rows (id integer PRIMARY KEY, name varchar(40), born date, seen timestamp(0),
                           pay numeric(12,2), ok boolean, pic bytea, memo text);
  INSERT INTO typed_rows SELECT i,
    CASE WHEN i % 9 = 0 THEN NULL ELSE substr('张王李赵', i % 4 + 1, 1) || '三 Ünï ' || i END,
    CASE WHEN i % 9 = 0 THEN NULL ELSE date '2000-01-01' + i END,
    CASE WHEN i % 9 = 0 THEN NULL ELSE timestamp '2024-02-01 09:30:00' + i * interval '1 day' + (i % 60) * interval '1 second' END,
    CASE WHEN i % 9 = 0 THEN NULL ELSE i * 12.25 - 300 END,
    CASE WHEN i % 9 = 0 THEN NULL ELSE i % 2 = 1 END,
    CASE WHEN i % 9 = 0 THEN NULL WHEN i % 2 = 1 THEN '\x00ff41'::bytea ELSE '\x4142'::bytea END,
    CASE WHEN i % 9 = 0 THEN NULL WHEN i % 5 = 0 THEN '' ELSE repeat('长', 300) || i END
  FROM generate_series(1, 90) AS i;
)";

// What every reader of the current row gets: each value, its text, and the texts of the row
// as a grid copies them.
inline QStringList TypedRowReadings(Recordset& rs) {
  QStringList seen;
  std::vector<int> fields;
  for (int i = 0; i < rs.FieldCount(); ++i) {
    const QVariant v = rs.Value(i);
    seen << QStringLiteral("%1:%2:%3").arg(v.typeName() ? v.typeName() : "null", v.isNull() ? "N" : "", v.toString());
    if (v.typeId() == QMetaType::QByteArray) seen << QString::fromLatin1(v.toByteArray().toHex());
    seen << rs.ValueText(i);
    fields.push_back(i);
  }
  std::u16string units;
  std::vector<quint32> ends;
  rs.AppendValueUnits(fields, 0, &units, &ends);
  seen << QString::fromStdU16String(units) << QString::number(ends.size());
  QStringList texts;
  rs.AppendValueTexts(fields, 0, &texts);
  seen << texts;
  return seen;
}

inline void ExpectTypedRowsReadAlikePagedAndWhole(DataLink& db) {
  const QString sql = QStringLiteral("Select id, name, born, seen, pay, ok, pic, memo From typed_rows Order By id");
  auto whole = db.OpenRs(sql);
  ASSERT_NE(whole, nullptr) << db.LastError().toStdString();
  ASSERT_EQ(whole->RecordCount(), 90);
  std::vector<QStringList> want;
  for (whole->MoveFirst(); !whole->Eof(); whole->MoveNext()) want.push_back(TypedRowReadings(*whole));
  // Rows past the first, whose texts a reader shares between rows, read as they were written.
  whole->SetAbsolutePosition(2);
  EXPECT_EQ(whole->Value(1).toString(), QStringLiteral("李三 Ünï 2"));
  EXPECT_EQ(whole->Value(7).toString(), QString(300, QChar(0x957F)) + QLatin1Char('2'));
  EXPECT_EQ(whole->ValueText(4), QStringLiteral("-275.5"));
  whole->SetAbsolutePosition(89);
  EXPECT_EQ(whole->Value(1).toString(), QStringLiteral("王三 Ünï 89"));
  whole->SetAbsolutePosition(90);
  for (int i = 1; i < whole->FieldCount(); ++i) EXPECT_TRUE(whole->Value(i).isNull()) << i;
  for (long size : {7L, 40L}) {
    auto paged = db.OpenRsPaged(sql, size);
    ASSERT_NE(paged, nullptr) << db.LastError().toStdString();
    // The last page first (read from the list's end), then every row from the first.
    ASSERT_TRUE(paged->SetAbsolutePage(paged->PageCount()));
    for (long at = paged->AbsolutePosition(); !paged->Eof(); paged->MoveNext(), ++at)
      ASSERT_EQ(TypedRowReadings(*paged), want[size_t(at - 1)]) << "page size " << size << ", row " << at;
    paged->MoveFirst();
    for (size_t at = 0; at < want.size(); ++at, paged->MoveNext())
      ASSERT_EQ(TypedRowReadings(*paged), want[at]) << "page size " << size << ", row " << at + 1;
    EXPECT_TRUE(paged->Eof());
  }
}
