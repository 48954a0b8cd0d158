#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "platform/db/DataLink.h"
#include "support/EngineDataFileTest.h"

class BoundValuesTest : public EngineDataFileTest {
 protected:
  BoundValuesTest() : EngineDataFileTest(QStringLiteral("qx_bound")) {}
  void SetUp() override {
    EngineDataFileTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    exec(QStringLiteral("Delete From HT_IMG"));
  }
};

// Every kind of value a row of an import or a save binds is read back as it was given, row
// after row through the one statement, with another statement run in between.
TEST_P(BoundValuesTest, EveryKindOfValueIsStoredAsGiven) {
  DataLink& db = *gSys.DB;
  const QString longText = QString(20000, QChar(0x4e2d)) + QStringLiteral("end");
  QByteArray blob("a\0b\xff", 4);
  blob += QByteArray(5000, '\x01');
  struct Case {
    QVariant name, path, date, size, order;
    QVariant blob;
  } cases[] = {
      {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
      {QString(), QStringLiteral(""), QDate(2024, 2, 29), qint64(1) << 40, 1.5, blob},
      {QStringLiteral("王芳 😀"), longText, QDateTime(QDate(2001, 12, 31), QTime(23, 59, 58)), -7, -0.25,
       QByteArray("x")},
      {QStringLiteral("it's \"q\" ?"), QStringLiteral("C:\\路径\\文件.doc"), QDate(1900, 1, 1), 0, 1e15,
       QVariant()},
  };
  const QString insert = QStringLiteral(
      "Insert Into HT_IMG (ID, FileName, FilePath, FileDate, FileLength, OrderNo, ContB) Values (?,?,?,?,?,?,?)");
  int id = 0;
  for (const Case& c : cases) {
    ASSERT_TRUE(db.ExecuteBound(insert, {++id, c.name, c.path, c.date, c.size, c.order, c.blob}))
        << db.LastError().toStdString();
    // Another text between rows: the first one's placeholders are not taken for it.
    ASSERT_TRUE(db.ExecuteBound(QStringLiteral("Update HT_IMG Set Remark='?' Where ID=?"), {id}))
        << db.LastError().toStdString();
  }
  EXPECT_FALSE(db.ExecuteBound(insert, {99, QStringLiteral("short")}));

  auto rs = db.OpenRs(QStringLiteral("Select FileName, FilePath, FileDate, FileLength, OrderNo, ContB, Remark From "
                                     "HT_IMG Order By ID"));
  ASSERT_TRUE(rs) << db.LastError().toStdString();
  for (const Case& c : cases) {
    ASSERT_FALSE(rs->Eof());
    SCOPED_TRACE(rs->Value(0).toString().toStdString());
    const auto same = [&](int col, const QVariant& want) {
      const QVariant got = rs->Value(col);
      if (want.isNull()) {
        EXPECT_TRUE(got.isNull()) << col;
      } else if (want.typeId() == QMetaType::QString) {
        EXPECT_FALSE(got.isNull()) << col;  // an empty text stays a text, not NULL
        EXPECT_EQ(got.toString(), want.toString()) << col;
      } else if (want.typeId() == QMetaType::QDate || want.typeId() == QMetaType::QDateTime) {
        EXPECT_EQ(got.toDateTime(), want.toDateTime()) << col;
      } else if (want.typeId() == QMetaType::QByteArray) {
        EXPECT_EQ(got.toByteArray(), want.toByteArray()) << col;
      } else {
        EXPECT_EQ(got.toDouble(), want.toDouble()) << col;
      }
    };
    same(0, c.name);
    same(1, c.path);
    same(2, c.date);
    same(3, c.size);
    same(4, c.order);
    same(5, c.blob);
    EXPECT_EQ(rs->Value(6).toString(), QStringLiteral("?"));
    rs->MoveNext();
  }
  EXPECT_TRUE(rs->Eof());
}

// A statement of many rows numbers its markers past one digit on the server: each value lands
// in its own row and column, a quoted question mark staying text.
TEST_P(BoundValuesTest, ManyMarkersKeepTheirPlaces) {
  DataLink& db = *gSys.DB;
  constexpr int kRows = 40;  // 120 markers
  QStringList rows;
  QVariantList values;
  for (int i = 1; i <= kRows; ++i) {
    rows << QStringLiteral("(?, ?, '?', ?)");
    values << i << QStringLiteral("name %1").arg(i) << i * 10 + 0.5;
  }
  ASSERT_TRUE(db.ExecuteBound(QStringLiteral("Insert Into HT_IMG (ID, FileName, Remark, OrderNo) Values ") +
                                  rows.join(QLatin1Char(',')),
                              values))
      << db.LastError().toStdString();
  auto rs = db.OpenRs(QStringLiteral("Select ID, FileName, Remark, OrderNo From HT_IMG Order By ID"));
  ASSERT_TRUE(rs) << db.LastError().toStdString();
  for (int i = 1; i <= kRows; ++i, rs->MoveNext()) {
    ASSERT_FALSE(rs->Eof()) << i;
    EXPECT_EQ(rs->Value(0).toInt(), i);
    EXPECT_EQ(rs->Value(1).toString(), QStringLiteral("name %1").arg(i));
    EXPECT_EQ(rs->Value(2).toString(), QStringLiteral("?"));
    EXPECT_EQ(rs->Value(3).toDouble(), i * 10 + 0.5);
  }
  EXPECT_TRUE(rs->Eof());
}

// Rows inserted together are stored exactly as the same rows bound one by one: texts that a
// document must escape, empty and missing values, numbers of every digit, dates; rows holding
// bytes too, which take bound values; and a failing row fails the call.
TEST_P(BoundValuesTest, InsertRowsStoresWhatBoundRowsStore) {
  DataLink& db = *gSys.DB;
  const QStringList columns = {QStringLiteral("ID"), QStringLiteral("FileName"), QStringLiteral("FilePath"),
                               QStringLiteral("FileDate"), QStringLiteral("FileLength"), QStringLiteral("OrderNo"),
                               QStringLiteral("ContB")};
  const QVariantList cases[] = {
      {QStringLiteral("it's \"q\" \\ ?"), QStringLiteral("tab\tline\r\nbell\x01\x1f end"), QDate(2024, 2, 29), -7, 0.1 + 0.2,
       QVariant()},
      {QStringLiteral("王芳 😀"), QString(), QDateTime(QDate(2001, 12, 31), QTime(23, 59, 58, 125)), qint64(1) << 40,
       1.0 / 3, QVariant()},
      {QVariant(), QStringLiteral(""), QVariant(), 0, -1e15, QVariant()},
      {QStringLiteral("{\"json\": [1]}"), QStringLiteral("C:\\路径\\"), QDateTime(QDate(1900, 1, 1), QTime(0, 0)), 2147483647,
       123456.789, QVariant()},
  };
  const QString bound = QStringLiteral("Insert Into HT_IMG (") + columns.join(QLatin1Char(',')) +
                        QStringLiteral(") Values (?,?,?,?,?,?,?)");
  const QString read =
      QStringLiteral("Select FileName, FilePath, FileDate, FileLength, OrderNo, ContB From HT_IMG Where ID = ?");
  QByteArray blob("a\0b\xff", 4);
  for (const bool withBytes : {false, true}) {
    SCOPED_TRACE(withBytes ? "rows with bytes" : "rows without bytes");
    ASSERT_TRUE(db.ExecuteBound(QStringLiteral("Delete From HT_IMG"), {}));
    std::vector<QVariantList> together;
    int id = 0;
    for (QVariantList row : cases) {
      if (withBytes && id == 1) row[5] = blob;
      ++id;
      ASSERT_TRUE(db.ExecuteBound(bound, QVariantList{id} + row)) << db.LastError().toStdString();
      together.push_back(QVariantList{100 + id} + row);
    }
    ASSERT_TRUE(db.InsertRows(QStringLiteral("HT_IMG"), columns, together)) << db.LastError().toStdString();
    for (int i = 1; i <= id; ++i) {
      SCOPED_TRACE(i);
      auto one = db.OpenRsBound(read, {i});
      auto other = db.OpenRsBound(read, {100 + i});
      ASSERT_TRUE(one && other) << db.LastError().toStdString();
      ASSERT_FALSE(one->Eof() || other->Eof());
      for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(other->Value(c).isNull(), one->Value(c).isNull()) << c;
        EXPECT_EQ(other->Value(c), one->Value(c)) << c;
      }
    }
    // A key taken already: the call fails and says why.
    EXPECT_FALSE(db.InsertRows(QStringLiteral("HT_IMG"), columns, {QVariantList{999} + cases[0], together.front()}));
    EXPECT_FALSE(db.LastError().isEmpty());
  }
  EXPECT_TRUE(db.InsertRows(QStringLiteral("HT_IMG"), columns, {}));
}

INSTANTIATE_TEST_SUITE_P(Engines, BoundValuesTest, ::testing::Values(Engine::File, Engine::Server), EngineName);
