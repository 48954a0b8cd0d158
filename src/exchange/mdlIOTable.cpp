// Table exchange: a record window's tables written to an exchange file (a copy of the empty
// data-file template) and read back from one, ours or an Access ".mdb" made elsewhere. Keys
// are shifted as the rows are read, so the chosen file is never written.
#include <QFile>
#include <QFileInfo>

#include "common/ErrorTrap.h"
#include "exchange/mdlIO.h"
#include "objects/mdlObjectUtil.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/files/AccessFile.h"
#include "platform/ui/ModalSeam.h"
#include "records/frmDocument.h"
#include "system/ProgressScope.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"
#include "system/mdlNewID.h"

namespace {

// The same source name as in mdlIO.cpp, so log entries from both files appear under one name.
const QString kIotSource = QStringLiteral("mdlIO");
// Limits the message texts only. CopyReport::failed goes on counting past it, so 50 refused rows
// give a count of 50 with at most 20 explanations.
constexpr int kIotProblemsKept = 20;

// Trims each name and drops blank parts: "a| b ||c" gives a, b and c.
QStringList IotList(const QString& list) {
  QStringList out;
  for (const QString& s : list.split(u'|'))
    if (!s.trimmed().isEmpty()) out << s.trimmed();
  return out;
}

void IotProblem(mdlIO::CopyReport* report, const QString& text) {
  if (report->problems.size() < kIotProblemsKept) report->problems << text;
}

// Where the rows of one table come from.
using IotReader = std::function<bool(const QString& table, qxfiles::TableRows* rows, bool* found, QString* error)>;

// The reader keeps a reference to db, not a copy, so the link must stay alive and open for as long
// as the reader is used.
IotReader IotLinkReader(DataLink& db) {
  return [&db](const QString& table, qxfiles::TableRows* rows, bool* found, QString* error) {
    rows->columns.clear();
    rows->rows.clear();
    bool exists = false;
    if (!db.IsExistTableEx(table, exists)) {
      *error = db.LastError();
      return false;
    }
    *found = exists;
    // A missing table is not a read error: the reader returns true with *found false, and
    // IotCopyOne words its own message for it.
    if (!exists) return true;
    RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From [%1]").arg(table));
    if (!rs) {
      *error = db.LastError();
      return false;
    }
    // Column names are taken in field order, and every row below is filled in that same order, so
    // a column's index also finds its value.
    for (int i = 0; i < rs->FieldCount(); ++i) rows->columns << rs->Fields(i)->Name();
    if (rs->RecordCount() > 0 && rs->MoveFirst()) {
      while (!rs->Eof()) {
        QVariantList row;
        row.reserve(rows->columns.size());
        for (int i = 0; i < rs->FieldCount(); ++i) row << rs->Value(i);
        rows->rows << row;
        if (!rs->MoveNext()) break;
      }
    }
    return true;
  };
}

// The path is captured by value, so this reader does not depend on the caller's string.
IotReader IotAccessReader(const QString& path) {
  return [path](const QString& table, qxfiles::TableRows* rows, bool* found, QString* error) {
    return qxfiles::ReadAccessTable(path, table, rows, found, error);
  };
}

// Null cells and rows too short to have the column are skipped. The flag lets the first real value
// replace the starting 0, so IDs 7 and 9 give 7; with no usable value the result is 0.
qint64 IotMinOf(const qxfiles::TableRows& rows, int col) {
  bool any = false;
  qint64 min = 0;
  for (const QVariantList& r : rows.rows) {
    if (col >= r.size() || r[col].isNull()) continue;
    const qint64 v = r[col].toLongLong();
    if (!any || v < min) min = v;
    any = true;
  }
  return min;
}

// Adds the same amount to every non-null value in the column and does nothing when the column is
// absent. With keepRoot, values of 0 or below are left alone: shifting by 40 turns 3 into 43 while
// 0 stays 0.
void IotShift(qxfiles::TableRows* rows, const QString& column, qint64 by, bool keepRoot) {
  const int col = rows->ColumnIndex(column);
  if (col < 0 || by == 0) return;
  for (QVariantList& r : rows->rows) {
    if (col >= r.size() || r[col].isNull()) continue;
    const qint64 v = r[col].toLongLong();
    if (keepRoot && v <= 0) continue;  // the root (0) and "no group" stay
    r[col] = v + by;
  }
}

// Maps the source's field type to the type name used in CREATE TABLE; any type not listed becomes
// TEXT.
QString IotColumnType(int adoType) {
  switch (adoType) {
    case AdoType::SmallInt:
    case AdoType::Integer:
    case AdoType::TinyInt:
    case AdoType::BigInt: return QStringLiteral("INTEGER");
    case AdoType::Single:
    case AdoType::Double:
    case AdoType::Currency:
    case AdoType::Numeric: return QStringLiteral("DOUBLE");
    case AdoType::Date: return QStringLiteral("DATETIME");
    case AdoType::Boolean: return QStringLiteral("BOOLEAN");
    case AdoType::LongVarBinary: return QStringLiteral("BLOB");
    default: return QStringLiteral("TEXT");
  }
}

// A table of the window that the template does not have (a table of the user's own design)
// is made in the exchange file after the source's columns.
bool IotEnsureTable(DataLink& source, DataLink& target, const QString& table, QString* error) {
  bool exists = false;
  if (!target.IsExistTableEx(table, exists)) {
    *error = target.LastError();
    return false;
  }
  if (exists) return true;
  // The condition is never true, so the query yields the field list without reading any rows.
  RecordsetPtr rs = source.OpenRs(QStringLiteral("Select * From [%1] Where 1=-1").arg(table));
  if (!rs) {
    *error = source.LastError();
    return false;
  }
  QStringList defs;
  for (int i = 0; i < rs->FieldCount(); ++i) {
    const QString name = rs->Fields(i)->Name();
    // Names go into the statement as text, so a column whose name is not plain is left out of the
    // new table. IotAppend then finds no such target field and does not copy its values.
    if (!IsPlainSqlName(name)) continue;
    defs << QStringLiteral("[%1] %2").arg(name, IotColumnType(rs->Fields(i)->Type()));
  }
  // Only names and types are carried over; keys, indexes and constraints of the source table are
  // not.
  if (!target.Execute(QStringLiteral("CREATE TABLE [%1] (%2)").arg(table, defs.join(QStringLiteral(", "))))) {
    *error = target.LastError();
    return false;
  }
  return true;
}

// Appends the rows to the target table (the columns both have); refused rows are counted.
bool IotAppend(DataLink& target, const QString& table, const qxfiles::TableRows& rows, mdlIO::CopyReport* report) {
  // Opened without rows, since the recordset serves only to add new ones.
  RecordsetPtr rs = target.OpenRs(QStringLiteral("Select * From [%1] Where 1=-1").arg(table));
  if (!rs) {
    IotProblem(report, QStringLiteral("%1：%2").arg(table, target.LastError()));
    return false;
  }
  // Pairs a source column index with a target field name. Source columns unknown to the target are
  // ignored, and target fields the source lacks are not set.
  QList<QPair<int, QString>> map;
  for (int i = 0; i < rs->FieldCount(); ++i) {
    const int src = rows.ColumnIndex(rs->Fields(i)->Name());
    if (src >= 0) map << qMakePair(src, rs->Fields(i)->Name());
  }
  ProgressScope progress(QStringLiteral("开始复制数据"), rows.rows.size());
  for (const QVariantList& r : rows.rows) {
    rs->AddNew();
    for (const auto& [src, name] : map)
      if (src < r.size()) rs->SetValue(name, r[src]);
    // A refused row does not stop the others, and the function still returns true. Callers that
    // need all rows must therefore check report->failed as well as the result.
    if (rs->Update()) {
      ++report->rows;
    } else {
      ++report->failed;
      IotProblem(report, QStringLiteral("%1：%2").arg(table, rs->LastError()));
      // Drops the pending row so that the next AddNew does not start on top of it.
      rs->CancelUpdate();
    }
    progress.Step();
  }
  return true;
}

// Copies one table: reads all its rows into memory, prepares the target (mode -1) or renumbers the
// rows (any other mode), then appends them. A false result means the table could not be processed,
// and the reason is in the report; single refused rows show only in its failed count. linkColumn
// names the column that follows another table's shift, linkShift is that shift, and shiftParent
// makes ParentID follow this table's own.
bool IotCopyOne(int mode, const IotReader& read, DataLink* sourceLink, DataLink& target, const QString& table,
                mdlIO::CopyReport* report, const QString& linkColumn, qint64 linkShift, bool shiftParent,
                qint64* ownShift) {
  // Set first, so the caller gets a defined shift even when one of the checks below ends the copy.
  if (ownShift) *ownShift = 0;
  // The name is placed in SQL text further on, so anything but a plain name is turned away before
  // the first query.
  if (!IsPlainSqlName(table)) {
    IotProblem(report, QStringLiteral("表名无效：%1").arg(table));
    return false;
  }
  qxfiles::TableRows rows;
  bool found = false;
  QString error;
  if (!read(table, &rows, &found, &error)) {
    IotProblem(report, QStringLiteral("%1：%2").arg(table, error));
    return false;
  }
  if (!found) {
    IotProblem(report, QStringLiteral("文件中没有表 %1").arg(table));
    return false;
  }
  if (mode == -1) {
    // The table has to exist before it can be emptied, and must be emptied before the rows go in
    // with their old keys.
    if (sourceLink && !IotEnsureTable(*sourceLink, target, table, &error)) {
      IotProblem(report, QStringLiteral("%1：%2").arg(table, error));
      return false;
    }
    if (!target.ExecuteEx(table)) {
      IotProblem(report, QStringLiteral("%1：%2").arg(table, target.LastError()));
      return false;
    }
  } else {
    const int idCol = rows.ColumnIndex(QStringLiteral("ID"));
    // The smallest incoming ID lands just past the target's largest. With a target maximum of 100
    // and a source starting at 5, the shift is 100 - 5 + 1 = 96, so 5 becomes 101 and 8 becomes
    // 104. Gaps between IDs survive, and without an ID column or rows the shift is 0.
    const qint64 shift = idCol < 0 || rows.rows.isEmpty()
                             ? 0
                             : qint64(mdlIndex::GetMaxID(target, table)) - IotMinOf(rows, idCol) + 1;
    IotShift(&rows, QStringLiteral("ID"), shift, false);
    // Parents are rows of this same table, so they move by the same amount as the IDs.
    if (shiftParent) IotShift(&rows, QStringLiteral("ParentID"), shift, true);
    // GroupID keeps 0 and below as "no group". ObjID is shifted whatever its value, because the
    // main table's IDs are shifted without exception and the two must still match.
    if (!linkColumn.isEmpty()) IotShift(&rows, linkColumn, linkShift, linkColumn != QLatin1String("ObjID"));
    if (ownShift) *ownShift = shift;
  }
  return IotAppend(target, table, rows, report);
}

bool IotCopyTables(int mode, const IotReader& read, DataLink* sourceLink, DataLink& target, const QString& table,
                   const QString& details, mdlIO::CopyReport* report, qint64 groupShift, qint64* tableShift,
                   bool isGroupTable) {
  qint64 shift = 0;
  // The main table goes first because the detail rows need its shift for their ObjID. A group
  // table has no GroupID link here but has its ParentID shifted; for other tables it is the other
  // way round.
  bool ok = IotCopyOne(mode, read, sourceLink, target, table, report,
                       isGroupTable ? QString() : QStringLiteral("GroupID"), groupShift, isGroupTable, &shift);
  if (tableShift) *tableShift = shift;
  // Tabs that show the main record itself (details, remarks) name the main table among the
  // detail tables; its rows are copied once, and every detail table once.
  QStringList seen{table.toLower()};
  // Names are compared in lower case, so "Items" and "items" count as one table. In mode -1 a
  // second pass would empty the table and write it again, and in mode 1 it would add the rows
  // twice.
  for (const QString& d : IotList(details)) {
    if (seen.contains(d.toLower())) continue;
    seen << d.toLower();
    // The call stands left of && so that later tables are still tried after a failure and the
    // report names every table that went wrong, up to its limit.
    ok = IotCopyOne(mode, read, sourceLink, target, d, report, QStringLiteral("ObjID"), shift, false, nullptr) && ok;
  }
  return ok;
}

}  // namespace

namespace mdlIO {

QString CopyReport::Text() const {
  // The sentence about refused rows and the problem list are added only when there is something to
  // tell, so a clean copy gives just the row count.
  QString text = QStringLiteral("共复制 %1 条记录").arg(rows);
  if (failed > 0) text += QStringLiteral("，%1 条记录未能写入（编号冲突或数据不符）").arg(failed);
  if (!problems.isEmpty()) text += QStringLiteral("。\r") + problems.join(QStringLiteral("\r"));
  return text;
}

bool CopyTables(int mode, DataLink& source, DataLink& target, const QString& table, const QString& details,
                CopyReport* report, qint64 groupShift, qint64* tableShift) {
  CopyReport local;
  // The helpers write to the report without a null check, so a caller that passes none gets a
  // local one.
  if (!report) report = &local;
  return IotCopyTables(mode, IotLinkReader(source), &source, target, table, details, report, groupShift, tableShift,
                       false);
}

bool CopyTablesFromAccess(const QString& mdbPath, DataLink& target, const QString& table, const QString& details,
                          CopyReport* report, qint64 groupShift, qint64* tableShift) {
  CopyReport local;
  if (!report) report = &local;
  // Always mode 1 and without a source link, because IotEnsureTable needs a DataLink to read the
  // column types from.
  return IotCopyTables(1, IotAccessReader(mdbPath), nullptr, target, table, details, report, groupShift, tableShift,
                       false);
}

// Fills a copy of the template beside the target path and moves it into place only after
// everything was written and committed. Both error and report must be non-null, as they are used
// without a check.
bool ExportTables(QWidget* frm, const QString& path, QString* error, CopyReport* report) {
  // Clearing it matters to ProcExport, which takes false with an empty error to mean that the user
  // has already been told.
  error->clear();
  auto* doc = dynamic_cast<frmDocument*>(frm);
  if (!doc) {
    MsgBox(QStringLiteral("当前窗体的内容不支持导出到Access 操作！"), vbOKOnly);
    return false;
  }
  if (!gSys.DB) {
    *error = QStringLiteral("没有打开数据文件");
    return false;
  }
  const QString temp = qxfiles::TempPathBeside(path, error);
  if (temp.isEmpty()) return false;
  // QFile::copy does not overwrite, so a file already at that path would make the copy fail.
  QFile::remove(temp);
  if (!QFile::copy(SysDataFile(QStringLiteral("tmpqx.sys")), temp)) {
    QFile::remove(temp);
    *error = QStringLiteral("找不到交换文件的模板：%1").arg(SysDataFile(QStringLiteral("tmpqx.sys")));
    return false;
  }
  bool ok = false;
  {
    // The link lives only inside this block, so it is gone before the temporary file is removed or
    // moved.
    DataLink target;
    target.DBType = 0;
    target.DBSource = temp;
    if (!target.Open()) {
      *error = target.LastError();
    } else {
      TransScope trans(target);
      const QString group = doc->GetTableGroup();
      ok = true;
      // Mode -1 keeps the keys as they are, so the links between groups, main rows and details
      // hold without any shift.
      if (!group.isEmpty()) ok = IotCopyTables(-1, IotLinkReader(*gSys.DB), gSys.DB.get(), target, group, QString(),
                                               report, 0, nullptr, true);
      ok = IotCopyTables(-1, IotLinkReader(*gSys.DB), gSys.DB.get(), target, doc->GetTableName(),
                         doc->GetTablePropList(), report, 0, nullptr, false) && ok;
      // The order of the tests matters: Commit runs only when each table was processed and no row
      // was refused.
      ok = ok && report->failed == 0 && trans.Commit();
      if (!ok) *error = QStringLiteral("导出的表没有能全部写入：") + report->Text() + QStringLiteral("\r") + target.LastError();
      target.Close();
    }
  }
  if (!ok) {
    QFile::remove(temp);
    return false;
  }
  return qxfiles::ReplaceWithTemp(temp, path, error);
}

// Recognises the file type, picks the matching reader and copies the group table, then the main
// table with its details, in one transaction. The report must start out empty, since a failed
// count left from an earlier run would make this import fail too.
bool ImportTablesFrom(const QString& path, DataLink& target, const QString& groupTable, const QString& table,
                      const QString& tableList, CopyReport* report, QString* error) {
  QFile file(path);
  QByteArray head;
  // The start of the file decides the reader. A file that cannot be opened leaves head empty and
  // goes on to the Access test.
  if (file.open(QIODevice::ReadOnly)) head = file.read(16);
  file.close();
  // Declared at function level because the reader refers to this link until the last table has
  // been copied.
  std::unique_ptr<DataLink> source;
  IotReader read;
  if (head.startsWith("SQLite format 3")) {
    source = std::make_unique<DataLink>();
    source->DBType = 0;
    source->DBSource = path;
    if (!source->Open()) {
      *error = QStringLiteral("不是有效的mdb文件，无法导入！");
      return false;
    }
    read = IotLinkReader(*source);
  } else if (qxfiles::IsAccessFile(path)) {
    read = IotAccessReader(path);
  } else {
    *error = QStringLiteral("不是有效的mdb文件，无法导入！");
    return false;
  }
  // All of it or nothing: a refused row rolls the whole import back.
  TransScope trans(target);
  // Without an active transaction a partial import could not be undone, so nothing is copied.
  if (!trans.Active()) {
    *error = target.LastError();
    return false;
  }
  // Carries the group table's shift over to the main table's GroupID. With a shift of 40, group 3
  // becomes 43 and its main rows follow; without a group table it stays 0 and GroupID is
  // unchanged.
  qint64 groupShift = 0;
  bool ok = true;
  if (!groupTable.isEmpty())
    ok = IotCopyTables(1, read, nullptr, target, groupTable, QString(), report, 0, &groupShift, true);
  ok = IotCopyTables(1, read, nullptr, target, table, tableList, report, groupShift, nullptr, false) && ok;
  // Both tests are needed, since refused rows are only counted and do not turn ok to false.
  if (!ok || report->failed > 0) {
    *error = QStringLiteral("导入没有完成，数据未作任何改动。\r") + report->Text();
    return false;  // the scope rolls back
  }
  if (!trans.Commit()) {
    *error = QStringLiteral("导入没有完成，数据未作任何改动。\r") + target.LastError();
    return false;
  }
  return true;
}

void ProcImportTable(const QString& strTableGroup, const QString& strTableName, const QString& strTableList) {
  ErrorTrap(kIotSource, QStringLiteral("ProcImportTable"), [&] {
    const QString path = mdlFile::ShowOpenDialog(QString(), QStringLiteral("mdb"));
    if (path.isEmpty() || !gSys.DB) return;
    // Checked before the question and the log entry, so a wrong file ends here without either.
    if (!IsExchangeFile(path)) {
      MsgBox(QStringLiteral("不是有效的mdb文件，无法导入！"), vbOKOnly);
      return;
    }
    // The rows are added beside the ones there, under new numbers: nothing is deleted.
    if (!strTableGroup.isEmpty() &&
        MsgBox(QStringLiteral("此次导入操作将把文件中的左边分组信息和主表信息追加到现有数据中（编号自动顺延，现有数据不会删除），"
                              "建议先备份数据库之后再执行此操作,单击确定开始导入！"),
               vbOKCancel | vbQuestion) != vbOK)
      return;
    // Logged before the import opens its transaction, so rolling the import back does not remove
    // the entry.
    mdlDoc::AddLogInfoEx(*gSys.DB, QStringLiteral("ProcImportTable"), QStringLiteral("导入操作"),
                         QStringLiteral("导入") + strTableGroup + u'|' + strTableName, false);
    CopyReport report;
    QString error;
    if (!ImportTablesFrom(path, *gSys.DB, strTableGroup, strTableName, strTableList, &report, &error)) {
      mdlFile::WriteErrorLog(kIotSource, QStringLiteral("ProcImportTable"), path, error);
      MsgBox(error, vbExclamation);
      return;
    }
    MsgBox(QStringLiteral("导入完成：") + report.Text(), vbInformation);
  });
}

// Uses the same two tests as ImportTablesFrom, so a new file type has to be added in both places.
// A file that cannot be opened gives false.
bool IsExchangeFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  return file.read(16).startsWith("SQLite format 3") || qxfiles::IsAccessFile(path);
}

}  // namespace mdlIO
