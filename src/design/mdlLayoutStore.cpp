/*
 * Turns each edit of the layout designer into SQL on the tables named by a LayoutTables value, and
 * reads the stored state back as plain structs. No state is kept between calls, so a caller sees
 * its own edit by reading the raster again. A writer builds its statements inside a lambda given
 * to StoreInTrans: returning false makes the whole edit fail, and r.id carries back the row or
 * layout number. GenNewType and RemoveLayouts work as a pair, because both rely on a derived
 * layout using one number as its ID and as its GridType.
 */
#include "design/mdlLayoutStore.h"

#include "design/LayoutTrans.h"

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "system/mdlNewID.h"

namespace mdlDesign {

// Sets the report table only; list and field keep the struct's defaults, which are the table-mode
// names.
LayoutTables LayoutTables::ForTables(const QString& report) {
  LayoutTables t;
  t.report = report;
  return t;
}

// List and field have to change together. Bill() looks at the list name alone, and PlaceField then
// writes the OrderType column, which must exist in the field table in use.
LayoutTables LayoutTables::ForBills(const QString& report) {
  LayoutTables t;
  t.list = QStringLiteral("OrderList");
  t.field = QStringLiteral("OrderField");
  t.report = report;
  return t;
}

namespace {

// Takes qint64 so that both the qint32 row numbers and GenNewType's wider candidate go into SQL as
// bare digits.
QString N(qint64 n) { return QString::number(n); }

qint32 StoreInt(const Recordset& rs, const char* name) { return vb::CLng(vb::Val(rs.Value(QLatin1String(name)))); }
// A database null comes back as empty text, so callers test isEmpty() and cannot tell a null
// column from an empty one.
QString StoreText(const Recordset& rs, const char* name) {
  const QVariant v = rs.Value(QLatin1String(name));
  return v.isNull() ? QString() : v.toString();
}

StoreResult StoreFailed(const QString& why) { return StoreResult{false, why, 0}; }

// The columns of a table, as its empty query names them.
QStringList StoreColumns(DataLink& db, const QString& table) {
  QStringList names;
  // The condition is never true, so no row is fetched and only the column names come back. A
  // failed query gives an empty list, which StoreCopyRows takes as a failure.
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=0"));
  if (!rs) return names;
  for (int i = 0; i < rs->FieldCount(); ++i) names << rs->Fields(i)->Name();
  return names;
}

// Copies the rows of `table` whose GridType is `source`, every column as it is except those
// that `replace` gives a value (SQL text) and those it gives a null text (left out).
bool StoreCopyRows(DataLink& db, const QString& table, const QString& source,
                   const std::function<QString(const QString&)>& replace) {
  // The columns are read at run time, so a column added to the table later is copied without a
  // change here.
  const QStringList cols = StoreColumns(db, table);
  if (cols.isEmpty()) return false;
  QStringList into, from;
  for (const QString& c : cols) {
    const QString v = replace(c);
    // Null and empty mean different things here. Null drops the column from both lists, empty
    // copies the source's own column, and other text stands in its place. With GridType replaced
    // by 700101 the statement reads Insert Into T ([GridType],[Caption]) Select 700101,[Caption]
    // From T. Both lists must grow together, or values land in the wrong columns.
    if (v.isNull()) continue;
    into << QLatin1Char('[') + c + QLatin1Char(']');
    from << (v.isEmpty() ? QLatin1Char('[') + c + QLatin1Char(']') : v);
  }
  return db.Execute(QStringLiteral("Insert Into ") + table + QStringLiteral(" (") + into.join(QLatin1Char(',')) +
                    QStringLiteral(") Select ") + from.join(QLatin1Char(',')) + QStringLiteral(" From ") + table +
                    QStringLiteral(" Where GridType=") + source);
}

// Ignores case because the names come from the database or from a caller, whose spelling need not
// match the lists written here.
bool IsKey(const QString& key, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (key.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

// ---- the raster --------------------------------------------------------------------------

RasterLayout ReadRaster(DataLink& db, const LayoutTables& t, qint32 layoutId) {
  RasterLayout out;
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From ") + t.list + QStringLiteral(" Where ID =") + N(layoutId));
  // A failed query and a missing list row look the same to the caller: found stays false and the
  // sizes stay 0.
  if (!rs || rs->Eof()) return out;
  out.found = true;
  out.rows = StoreInt(*rs, "Rows");
  out.cols = StoreInt(*rs, "Cols");
  out.gridType = StoreInt(*rs, "GridType");
  out.tblName = StoreText(*rs, "tblName");
  RecordsetPtr f = db.OpenRs(QStringLiteral("Select * From ") + t.field + QStringLiteral(" Where ObjID =") +
                             N(layoutId) + QStringLiteral(" Order By Row,Col"));
  // If the field query fails, the layout still counts as found, with no fields and maxRow 0.
  for (; f && !f->Eof(); f->MoveNext()) {
    RasterField r;
    r.id = StoreInt(*f, "ID");
    r.row = StoreInt(*f, "Row");
    r.col = StoreInt(*f, "Col");
    r.title = StoreText(*f, "Title");
    r.field = StoreText(*f, "Field");
    r.code = StoreText(*f, "Code");
    // Taken from the fields themselves, since a stored row can lie below the Rows count of the
    // list: InsertRasterRow moves fields down without changing that count.
    out.maxRow = std::max(out.maxRow, r.row);
    out.fields.push_back(r);
  }
  return out;
}

std::vector<FieldEntry> ReadFieldEntries(DataLink& db, qint32 gridType) {
  std::vector<FieldEntry> out;
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From  GridDisp Where GridType=") + N(gridType) +
                              QStringLiteral(" Order By OrderNo"));
  for (; rs && !rs->Eof(); rs->MoveNext())
    out.push_back(FieldEntry{StoreInt(*rs, "ID"), StoreText(*rs, "Key"), StoreText(*rs, "Caption")});
  // Added even when the query fails, so the result is never empty. The id -1 is what Remark()
  // tests, and the code stays empty because PlaceField makes one from the cell.
  out.push_back(FieldEntry{-1, QString(), QString::fromUtf8(kRemarkCaption)});
  return out;
}

StoreResult PlaceField(DataLink& db, const LayoutTables& t, qint32 layoutId, qint32 fieldId, qint32 row,
                       qint32 col, const FieldEntry& entry, const QString& title) {
  return StoreInTrans(db, [&](StoreResult& r) {
    const QString cell = QStringLiteral(" Where Row =") + N(row) + QStringLiteral(" And Col=") + N(col) +
                         QStringLiteral(" And ObjID =") + N(layoutId);
    // Must come before the insert below: the new remark row stands in the same cell, so a later
    // delete would remove it too.
    if (entry.Remark() && !db.Execute(QStringLiteral("Delete From ") + t.field + cell)) return false;
    // The remark's code comes from its cell, so row 3, column 2 gives rem_ark32. DuplicateReport
    // recognises remark lines by this prefix, so the two must change together.
    const QString code = entry.Remark() ? QStringLiteral("rem_ark") + N(row) + N(col) : entry.code;
    bool exists = false;
    // A fieldId whose row has gone in the meantime falls through to the insert, so the edit does
    // not end as an update that touches nothing.
    if (fieldId > 0 && !entry.Remark()) {
      RecordsetPtr rs = db.OpenRs(QStringLiteral("Select ID From ") + t.field + QStringLiteral(" Where ID =") + N(fieldId));
      if (!rs) return false;
      exists = !rs->Eof();
    }
    // ObjID and GridType both receive the layout's number here, not the gridType that ReadRaster
    // returns.
    QString owner = QStringLiteral("ObjID=") + N(layoutId) + QStringLiteral(", GridType=") + N(layoutId);
    if (t.Bill()) owner += QStringLiteral(", OrderType=") + N(layoutId);
    QString set = owner + QStringLiteral(", Row=") + N(row) + QStringLiteral(", Col=") + N(col) +
                  QStringLiteral(", Title=") + SqlStr(title) + QStringLiteral(", Field=") + SqlStr(entry.Text()) +
                  QStringLiteral(", Code=") + SqlStr(code);
    if (entry.Remark()) set += QStringLiteral(", Style=8");
    if (exists) {
      r.id = fieldId;
      return db.Execute(QStringLiteral("Update ") + t.field + QStringLiteral(" Set ") + set +
                        QStringLiteral(" Where ID=") + N(fieldId));
    }
    r.id = mdlIndex::GetNewID(db, t.field);
    // Spans and style are given only on insert. The shared SET text leaves them out, except Style
    // for a remark, so rewriting an existing field keeps its own values.
    if (!db.Execute(QStringLiteral("Insert Into ") + t.field + QStringLiteral(" (ID, RowCount, ColCount, Style) Values (") +
                    N(r.id) + QStringLiteral(", 1, 1, 0)")))
      return false;
    return db.Execute(QStringLiteral("Update ") + t.field + QStringLiteral(" Set ") + set + QStringLiteral(" Where ID=") +
                      N(r.id));
  });
}

StoreResult DeleteFieldRow(DataLink& db, const LayoutTables& t, qint32 fieldId) {
  return StoreInTrans(db, [&](StoreResult&) {
    return db.Execute(QStringLiteral("Delete  From ") + t.field + QStringLiteral(" Where ID =") + N(fieldId));
  });
}

StoreResult SetFieldTitle(DataLink& db, const LayoutTables& t, qint32 fieldId, const QString& title) {
  return StoreInTrans(db, [&](StoreResult& r) {
    r.id = fieldId;
    return db.Execute(QStringLiteral("Update ") + t.field + QStringLiteral(" Set Title =") + SqlStr(title) +
                      QStringLiteral(" Where ID=") + N(fieldId));
  });
}

StoreResult InsertRasterRow(DataLink& db, const LayoutTables& t, qint32 layoutId, qint32 afterRow) {
  // With afterRow 2, rows 3 and 4 become 4 and 5 and row 3 is left free; 0 moves every positive
  // row. Only field rows change, not the Rows count in the list.
  return StoreInTrans(db, [&](StoreResult&) {
    return db.Execute(QStringLiteral("Update ") + t.field + QStringLiteral(" Set Row = Row+1 Where Row >") + N(afterRow) +
                      QStringLiteral(" And ObjID = ") + N(layoutId));
  });
}

StoreResult DeleteRasterRows(DataLink& db, const LayoutTables& t, qint32 layoutId, std::vector<qint32> rows) {
  // Bottom-most first, so that the numbers of the rows still to delete do not move.
  std::sort(rows.begin(), rows.end(), std::greater<>());
  // unique drops only neighbours, so it needs the sort above. A number given twice would otherwise
  // delete a second row: once row 4 is gone, the old row 5 is row 4.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return StoreInTrans(db, [&](StoreResult&) {
    // For rows 2 and 4, row 4 is deleted and 5 becomes 4; then row 2 is deleted, 3 becomes 2 and
    // the old row 5 ends as 3. An empty list runs no statement and succeeds.
    for (const qint32 s : rows) {
      if (!db.Execute(QStringLiteral("Delete From ") + t.field + QStringLiteral(" Where Row =") + N(s) +
                      QStringLiteral(" And ObjID=") + N(layoutId)))
        return false;
      if (!db.Execute(QStringLiteral("Update ") + t.field + QStringLiteral(" Set Row = Row-1 Where Row >=") + N(s) +
                      QStringLiteral(" And ObjID = ") + N(layoutId)))
        return false;
    }
    return true;
  });
}

StoreResult DeleteCellField(DataLink& db, const LayoutTables& t, qint32 layoutId, qint32 row, qint32 col) {
  return StoreInTrans(db, [&](StoreResult&) {
    // Works by position, so it clears every field row stored at that cell, where DeleteFieldRow
    // removes a single ID.
    return db.Execute(QStringLiteral("Delete From ") + t.field + QStringLiteral(" Where Row =") + N(row) +
                      QStringLiteral("  And Col=") + N(col) + QStringLiteral(" And ObjID=") + N(layoutId));
  });
}

// ---- duplicate check ---------------------------------------------------------------------

QString DuplicateReport(DataLink& db, const LayoutTables& t, qint32 layoutId) {
  // Remark lines are named by their cell; two of them are never the same field, even where
  // their row and column digits run together alike (rem_ark112).
  const QString notRemark = QStringLiteral(" And Code Not Like 'rem\\_ark%' ESCAPE '\\'");
  // The inner query finds the codes used more than once, the outer one lists each row that carries
  // them: a code at two cells gives two lines. The remark filter stands in both. Its backslash
  // escape makes the underscore literal, as LIKE would otherwise match any character there.
  const QString sql = QStringLiteral("  select * from ") + t.field + QStringLiteral(" where ObjID=") + N(layoutId) +
                      notRemark + QStringLiteral("  And  Code in ( select Code  from ") + t.field +
                      QStringLiteral("  Where ObjID=") + N(layoutId) + notRemark +
                      QStringLiteral(" group by Code   having(count(*))>1 ) Order By Row,Col");
  QString report;
  RecordsetPtr rs = db.OpenRs(sql);
  // A failed query also leaves the report empty, the same answer as for a layout without
  // duplicates.
  for (; rs && !rs->Eof(); rs->MoveNext())
    report += QStringLiteral(" 在第[") + N(StoreInt(*rs, "Row")) + QStringLiteral("行，第") + N(StoreInt(*rs, "Col")) +
              QStringLiteral("列]字段[") + StoreText(*rs, "Code") + StoreText(*rs, "Title") + QStringLiteral("] ！\r\n");
  return report;
}

// ---- derived layouts ---------------------------------------------------------------------

qint32 GenNewType(DataLink& db, const QString& listTable, const QString& source, QString* error) {
  // Every refusal goes out through here, so a result of 0 always comes with its reason when the
  // caller passed an error pointer.
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return 0;
  };
  const QString src = source.trimmed();
  bool isNumber = false;
  src.toLongLong(&isNumber);
  // This test also guards the SQL below, where src stands unquoted as a number. Empty text fails
  // it, since it does not convert.
  if (!isNumber || src.size() > 4) return fail(QStringLiteral("布局编号[") + src + QStringLiteral("]超过四位，无法派生"));
  if (!IsPlainSqlName(listTable)) return fail(QStringLiteral("表名无效：") + listTable);
  qint32 created = 0;
  const StoreResult r = StoreInTrans(db, [&](StoreResult& out) {
    RecordsetPtr count = db.OpenRs(QStringLiteral("Select Count(*) From ") + listTable + QStringLiteral(" Where ParentID=") + src);
    if (!count) return false;
    // The count of existing children is only a first guess. If 700102 was removed and 700101 and
    // 700103 remain, the count is 2, the first try 700103 is taken, and 700104 is used.
    qint32 n = count->Eof() ? 0 : vb::CLng(vb::Val(count->Value(0)));
    qint64 candidate = 0;
    for (;;) {
      ++n;
      // Pads the source with zeros on the right to four digits, then adds the counter with at
      // least two: "115" and 1 give 1150 and 01, so 115001. From 100 on the counter takes three
      // digits and the number grows longer.
      candidate = (src + QString(4 - src.size(), QLatin1Char('0')) + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')))
                      .toLongLong();
      RecordsetPtr taken = db.OpenRs(QStringLiteral("Select ID From ") + listTable + QStringLiteral(" Where ID=") + N(candidate));
      if (!taken) return false;
      if (taken->Eof()) break;
    }
    out.id = qint32(candidate);
    const QString id = N(candidate);
    if (!StoreCopyRows(db, QStringLiteral("GridList"), src, [&](const QString& c) {
          return IsKey(c, {"GridType"}) ? id : QString(QLatin1String(""));
        }))
      return false;
    // Rows are picked by GridType, so the list row is copied only if its GridType holds the
    // source's number. ID and GridType both take the new number, which ties the layout to its
    // copied grid definitions.
    if (!StoreCopyRows(db, listTable, src, [&](const QString& c) {
          if (IsKey(c, {"ID", "GridType"})) return id;
          if (IsKey(c, {"ParentID"})) return src;
          return QString(QLatin1String(""));
        }))
      return false;
    return StoreCopyRows(db, QStringLiteral("GridDisp"), src, [&](const QString& c) {
      // Leaves ID out of the insert, so the copied rows do not carry the IDs of the source's rows.
      if (IsKey(c, {"ID"})) return QString();
      return IsKey(c, {"GridType"}) ? id : QString(QLatin1String(""));
    });
  });
  if (!r.ok) return fail(r.error);
  created = r.id;
  return created;
}

StoreResult RemoveLayouts(DataLink& db, const LayoutTables& t, const std::vector<qint32>& ids) {
  return StoreInTrans(db, [&](StoreResult&) {
    // Grid definitions are matched by using the layout's number as GridType, the pairing
    // GenNewType sets up. Layouts derived from a removed one are not followed; they stay unless
    // their own numbers are in ids.
    for (const qint32 id : ids) {
      const QString n = N(id);
      for (const QString& sql : {QStringLiteral("Delete From ") + t.field + QStringLiteral(" Where  ObjID=") + n,
                                 QStringLiteral("Delete From ") + t.report + QStringLiteral(" Where  ObjID=") + n,
                                 QStringLiteral("Delete From ") + t.list + QStringLiteral(" Where  ID=") + n,
                                 QStringLiteral("Delete From GridDisp Where  GridType=") + n,
                                 QStringLiteral("Delete From GridList Where  GridType=") + n})
        if (!db.Execute(sql)) return false;
    }
    return true;
  });
}

// ---- property sheets ---------------------------------------------------------------------

StoreResult UpdateLayoutSetting(DataLink& db, const LayoutTables& t, qint32 layoutId, const QString& key,
                                const QString& text) {
  // The keys the layout's fields and grid definitions point to, and a bill kind's name, are
  // not changed here.
  if (IsKey(key, {"ID", "ParentID", "GridType", "Name", "SoftID"}) || !IsPlainSqlName(key))
    return StoreFailed(QStringLiteral("[") + key + QStringLiteral("]不能修改"));
  QString value;
  // These settings are stored as quoted text. A new text setting has to be added here, or its
  // value is refused as not being a number.
  if (IsKey(key, {"tblName", "Caption", "PreCode", "DateField", "Format", "ParentPath", "RptFileName"})) {
    value = SqlStr(text);
  } else {
    bool isNumber = false;
    const double v = text.trimmed().toDouble(&isNumber);
    if (!isNumber) return StoreFailed(QStringLiteral("[") + text + QStringLiteral("]不是数字"));
    // The setting is stored as a truth value: 1 gives True, while 0, 2 or other numbers give
    // False.
    if (IsKey(key, {"AutoCode"}))
      value = v == 1 ? QStringLiteral("True") : QStringLiteral("False");
    else
      value = vb::CStr(v);
  }
  return StoreInTrans(db, [&](StoreResult& r) {
    r.id = layoutId;
    return db.Execute(QStringLiteral("Update  ") + t.list + QStringLiteral(" Set [") + key + QStringLiteral("] =") +
                      value + QStringLiteral(" Where ID =") + N(layoutId));
  });
}

StoreResult UpdateReportFile(DataLink& db, const LayoutTables& t, qint32 reportId, const QString& fileName) {
  return StoreInTrans(db, [&](StoreResult& r) {
    r.id = reportId;
    return db.Execute(QStringLiteral("Update  ") + t.report + QStringLiteral(" Set FileName =") + SqlStr(fileName) +
                      QStringLiteral(" Where ID =") + N(reportId));
  });
}

StoreResult UpdateFieldSetting(DataLink& db, const LayoutTables& t, qint32 fieldId, const QString& code,
                               const QString& text, double number) {
  // Lower case serves only the comparison. The SQL uses code as the caller spelled it, and only
  // after it has matched one of the names below.
  const QString c = code.toLower();
  QString value;
  if (c == QLatin1String("title")) {
    value = SqlStr(text);
  } else if (IsKey(c, {"style", "dataformat", "hasbutton", "datatype", "islocked", "notnull", "rowcount", "colcount",
                       "cmbstyle"})) {
    value = vb::CStr(number);
  } else {
    // An unknown code is no error: the result is ok with id 0, which is how a caller can tell that
    // nothing was written.
    return StoreResult{};
  }
  return StoreInTrans(db, [&](StoreResult& r) {
    r.id = fieldId;
    // "notnull" is a word of both engines' SQL: the column is named in brackets.
    return db.Execute(QStringLiteral("Update ") + t.field + QStringLiteral(" Set [") + code + QStringLiteral("] =") +
                      value + QStringLiteral(" Where ID=") + N(fieldId));
  });
}

// ---- formulas ----------------------------------------------------------------------------

Formulas ReadFormulas(DataLink& db, const LayoutTables& t, qint32 layoutId) {
  Formulas f;
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From ") + t.list + QStringLiteral(" Where ID= ") + N(layoutId) +
                              QStringLiteral(" Order By OrderNo"));
  // found stays false both when the query fails and when the layout has no list row; only a true
  // value means the two texts were read.
  if (!rs || rs->Eof()) return f;
  f.found = true;
  f.funcList = StoreText(*rs, "FuncList");
  f.fieldListCalc = StoreText(*rs, "FieldListCalc");
  return f;
}

StoreResult SaveFormulas(DataLink& db, const LayoutTables& t, qint32 layoutId, const QString& funcList,
                         const QString& fieldListCalc) {
  return StoreInTrans(db, [&](StoreResult& r) {
    r.id = layoutId;
    // If the first update fails the second is not run, and the transaction keeps a new FuncList
    // from being stored beside an old FieldListCalc.
    return db.Execute(QStringLiteral("Update ") + t.list + QStringLiteral("  Set FuncList=") + SqlStr(funcList) +
                      QStringLiteral(" Where ID= ") + N(layoutId)) &&
           db.Execute(QStringLiteral("Update ") + t.list + QStringLiteral("  Set FieldListCalc=") + SqlStr(fieldListCalc) +
                      QStringLiteral(" Where ID= ") + N(layoutId));
  });
}

QStringList FormulaFieldNames(DataLink& db, const LayoutTables& t, qint32 layoutId) {
  QStringList names;
  // Placed codes come first and are not compared with each other, so remark codes and repeated
  // codes stay in. A grid column is added only if no name so far equals it, ignoring case; the
  // remark entry drops out through its empty code.
  const RasterLayout l = ReadRaster(db, t, layoutId);
  for (const RasterField& f : l.fields)
    if (!f.code.isEmpty()) names << f.code;
  for (const FieldEntry& e : ReadFieldEntries(db, l.gridType))
    if (!e.code.isEmpty() && !names.contains(e.code, Qt::CaseInsensitive)) names << e.code;
  return names;
}

}  // namespace mdlDesign
