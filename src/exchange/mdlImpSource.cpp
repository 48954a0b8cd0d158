#include "exchange/mdlImpSource.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <algorithm>

#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/files/AccessFile.h"
#include "platform/files/WorkbookReader.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridModel.h"

namespace {

bool ImpSrcIsSqliteFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
}

QString ImpSrcNotAccess(const QString& detail) {
  return QStringLiteral("请使用MS ACCESS 97数据库格式") + detail;
}

// An exchange file of ours: its tables through a link of its own, read-only use.
bool ImpSrcOpenExchange(DataLink& db, const QString& path, QString* error) {
  db.DBType = 0;
  db.DBSource = path;
  if (!db.Open()) {
    *error = ImpSrcNotAccess(db.LastError());
    return false;
  }
  return true;
}

bool ImpSrcExchangeTables(const QString& path, QStringList* names, QString* error) {
  DataLink db;
  if (!ImpSrcOpenExchange(db, path, error)) return false;
  RecordsetPtr rs = db.OpenRs(QStringLiteral(
      "Select name From sqlite_master Where type='table' And name Not Like 'sqlite%' Order By rowid"));
  if (!rs) {
    *error = ImpSrcNotAccess(db.LastError());
    return false;
  }
  for (; !rs->Eof(); rs->MoveNext()) *names << rs->ValueText(0);
  return true;
}

// The rows of a table as texts, the column names first.
bool ImpSrcTableTexts(const QString& path, const QString& table, QList<QStringList>* out, QString* error) {
  if (qxfiles::IsAccessFile(path)) {
    qxfiles::TableRows rows;
    bool found = false;
    if (!qxfiles::ReadAccessTable(path, table, &rows, &found, error)) {
      *error = ImpSrcNotAccess(*error);
      return false;
    }
    if (!found) {
      *error = QStringLiteral("数据库中没有表【%1】").arg(table);
      return false;
    }
    *out << rows.columns;
    for (const QVariantList& r : rows.rows) {
      QStringList texts;
      texts.reserve(r.size());
      for (const QVariant& v : r) texts << qxfiles::CellText(v);
      *out << texts;
    }
    return true;
  }
  if (!IsPlainSqlName(table)) {
    *error = QStringLiteral("表名【%1】无法读取").arg(table);
    return false;
  }
  DataLink db;
  if (!ImpSrcOpenExchange(db, path, error)) return false;
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From ") + table);
  if (!rs) {
    *error = db.LastError();
    return false;
  }
  QStringList names;
  for (int i = 0; i < rs->FieldCount(); ++i) names << rs->Fields(i)->Name();
  *out << names;
  for (; !rs->Eof(); rs->MoveNext()) {
    QStringList texts;
    for (int i = 0; i < rs->FieldCount(); ++i) texts << qxfiles::CellText(rs->Value(i));
    *out << texts;
  }
  return true;
}

QString ImpSrcTooMany(int maxRows) {
  return QStringLiteral("数据超过 %1 行，一次不能导入这么多行，请把文件分成几个较小的文件再导入！").arg(maxRows);
}

// Fills the grid from a stream of source rows (0-based source row numbers): the first row is
// the title row, the rest are numbered from it.
class ImpSrcPreviewBuilder {
 public:
  ImpSrcPreviewBuilder(int maxRows) : maxRows_(maxRows) {}
  bool Add(int sourceRow, QStringList&& cells) {
    for (QString& c : cells) c = trimmed(c);
    bool blank = true;
    for (const QString& c : cells) blank = blank && c.isEmpty();
    // A row of blank-looking cells (a space in A1) above the table is no title row: the
    // titles are the first row with something in it.
    if (blank) return true;
    if (!haveTitles_) {
      titles_ = std::move(cells);
      titleRow_ = sourceRow;
      haveTitles_ = true;
      return true;
    }
    if (int(rows_.size()) >= maxRows_) {
      tooMany_ = true;
      return false;
    }
    cols_ = qMax(cols_, int(cells.size()));
    // The row number first: added at the end (in the room a reader leaves there) and turned to
    // the front, so that the list is not made again. The grid keeps the row packed, and the
    // cells' own strings go back to the allocator for the next row.
    cells << QString::number(sourceRow - titleRow_);
    std::rotate(cells.begin(), cells.end() - 1, cells.end());
    rows_.push_back(FlexRowTexts::Packed(cells));
    return true;
  }
  bool TooMany() const { return tooMany_; }
  bool HaveTitles() const { return haveTitles_; }
  void Fill(FlexGrid* grid) {
    const int cols = qMax(cols_, int(titles_.size()));
    grid->SetRows(2);
    grid->SetCols(cols + 1);
    grid->SetFixedCols(1);
    QStringList header;
    header << QString();
    for (int c = 0; c < cols; ++c) header << titles_.value(c);
    grid->SetRowTexts(0, header);
    grid->SetRowTexts(1, header);
    grid->ReserveRows(int(rows_.size()) + 2);
    grid->AddPackedRows(std::move(rows_));
    rows_.clear();
    if (cols > 0) grid->SetCell(flexcpBackColor, 1, 1, 1, cols, mdlImp::kMatchRowColor);
    // Width by the title and the first rows, in twips (about 15 per pixel, 8 pixels a letter).
    for (int c = 1; c <= cols; ++c) {
      int chars = int(titles_.value(c - 1).size()) * 2;
      for (int r = 2; r < qMin(grid->Rows(), 52); ++r) chars = qMax(chars, int(grid->TextMatrix(r, c).size()) * 2);
      grid->SetColWidth(c, qBound(900, chars * 120 + 240, 4800));
    }
    grid->SetColWidth(0, 700);
  }

 private:
  // A long text that many cells share (one shared text of a workbook in every row) is trimmed
  // once and the result shared too: trimmed per cell, each copy would cost its whole length.
  QString trimmed(const QString& text) {
    if (text.size() < 256 || text.isDetached()) return text.trimmed();
    auto it = trimmedShared_.constFind(text.constData());
    if (it == trimmedShared_.constEnd()) it = trimmedShared_.insert(text.constData(), {text, text.trimmed()});
    return it->second;
  }

  int maxRows_;
  // Keyed by the shared text's characters; the text itself is kept so that they stay its own.
  QHash<const QChar*, std::pair<QString, QString>> trimmedShared_;
  int cols_ = 0;
  int titleRow_ = 0;
  bool haveTitles_ = false;
  bool tooMany_ = false;
  QStringList titles_;
  std::vector<FlexRowTexts> rows_;
};

}  // namespace

namespace mdlImp {

void ResetPreview(FlexGrid* grid) {
  // The rows of an earlier preview go before the clearing, which would write every cell.
  if (grid->Rows() > 2) grid->SetRows(2);
  grid->Clear();
  grid->SetFixedRows(1);
  grid->SetFixedCols(1);
  grid->SetRows(2);
  grid->SetCols(1);
  for (int c = 0; c < grid->Cols(); ++c) grid->SetColKey(c, QString());
}

bool ListSheets(const QString& path, int kind, QStringList* names, QString* error) {
  names->clear();
  if (!QFileInfo(path).isFile()) {
    *error = QStringLiteral("文件不存在：%1").arg(path);
    return false;
  }
  if (kind == kSourceAccess) {
    if (ImpSrcIsSqliteFile(path)) return ImpSrcExchangeTables(path, names, error);
    if (!qxfiles::ReadAccessTableNames(path, names, error)) {
      *error = ImpSrcNotAccess(*error);
      return false;
    }
    return true;
  }
  // Only the names are wanted: sheet -1 reads no rows.
  return qxfiles::ReadSheetRows(path, -1, names, [](int, QStringList&&) { return false; }, error);
}

bool FillPreview(FlexGrid* grid, const QString& path, int kind, int sheet, QString* error, int maxRows,
                 const std::function<void(int rows)>& step) {
  grid->SetRedraw(false);
  ResetPreview(grid);
  ImpSrcPreviewBuilder builder(maxRows);
  bool ok = true;
  if (kind == kSourceAccess) {
    QStringList tables;
    QList<QStringList> rows;
    ok = ListSheets(path, kind, &tables, error);
    if (ok && (sheet < 0 || sheet >= tables.size())) {
      *error = QStringLiteral("数据库中没有可导入的表");
      ok = false;
    }
    if (ok) ok = ImpSrcTableTexts(path, tables[sheet], &rows, error);
    for (int r = 0; ok && r < rows.size(); ++r)
      if (!builder.Add(r, std::move(rows[r]))) ok = false;
    if (builder.TooMany()) *error = ImpSrcTooMany(maxRows);
  } else {
    QStringList names;
    QString why, notice;
    ok = qxfiles::ReadSheetRows(
        path, sheet, &names,
        [&](int row, QStringList&& cells) {
          if (step && row % 2000 == 0) step(row);
          return builder.Add(row, std::move(cells));
        },
        &why, &notice);
    *error = builder.TooMany() ? ImpSrcTooMany(maxRows) : ok ? notice : why;
  }
  if (ok && !builder.HaveTitles()) {
    *error = QStringLiteral("工作表是空的，没有可导入的内容");
    ok = false;
  }
  if (ok) builder.Fill(grid);
  grid->SetRedraw(true);
  return ok;
}

}  // namespace mdlImp
