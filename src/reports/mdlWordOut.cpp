/*
 * Fills a chosen template from one record and saves the result in the output folder. PrintWord
 * traps errors around WoPrintWord, which asks for the template and branches on its extension: text
 * and RTF go through plain replacement, the rest through a DocxDocument. In a document the
 * record's fields are replaced first, then FillWordDetails repeats FillWordDetail over the first
 * table until no section is left. Each pass wipes its own "[PS]" marker, and later passes rely on
 * that to find the next section. Load, save and conversion failures are raised, so cleanup and the
 * error message sit in PrintWord alone.
 */
#include "reports/mdlWordOut.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <optional>

#include "common/ErrorTrap.h"
#include "common/Paths.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "common/mdlString.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/files/DocxFill.h"
#include "platform/os/Shell.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WaitCursor.h"
#include "system/ProgressScope.h"
#include "system/ReportLink.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlFile.h"

namespace mdlRpt {

namespace {

const QString kWoSource = QStringLiteral("mdlRpt");
const QString kWoProc = QStringLiteral("PrintWord");

// Money fields: single, double, currency and decimal.
bool WoIsMoney(int adoType) {
  return adoType == AdoType::Single || adoType == AdoType::Double || adoType == AdoType::Currency ||
         adoType == 14 || adoType == AdoType::Numeric;
}

// A record's code as part of a file name: no folder separators, nothing a file system refuses.
QString WoSafeFilePart(const QString& text) {
  // Each refused or control character becomes one underscore, so the code "A/12:3" gives "A_12_3".
  static const QString kRefused = QStringLiteral("/\\:*?\"<>|");
  QString out = text.trimmed();
  for (QChar& c : out)
    if (kRefused.contains(c) || c.unicode() < 32) c = u'_';
  return out;
}

// A detail section: the template row's field names by column (1-based; [0] unused).
struct WoSection {
  // Table rows count from 1, so 0 means not found: without a template row the pass changes no
  // cells, without a totals row the section has no sum line.
  int templateRow = 0;
  int totalsRow = 0;
  QStringList names;
};

// A missing detail field is named once per pass, not once per row.
void WoMissingField(QSet<QString>& reported, const QString& name) {
  // Names are kept in lower case, so "Qty" and "qty" count as one missing field. FillWordDetail
  // shares one set between its sums and its detail rows.
  if (reported.contains(name.toLower())) return;
  reported.insert(name.toLower());
  MsgBox(QStringLiteral("字段") + name + QStringLiteral("不存在，请重新设置一下Word模版"), vbExclamation);
}

QString WoDetailText(Recordset& rows, const QString& name) {
  Field* f = rows.Fields(name);
  const QVariant v = rows.Value(name);
  // Only Double is forced to two decimals, so 3.5 prints as 3.50; other types, currency included,
  // keep the text CStr gives.
  if (f && f->Type() == AdoType::Double) return vb::Format(v, QStringLiteral("0.00"));
  return vb::CStr(v);
}

// The ".doc" template as ".docx" in dir, converted by LibreOffice; "" (after a message) when
// LibreOffice is not installed.
QString WoConvertDoc(const QString& docPath, const QString& dir) {
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (soffice.isEmpty()) {
    MsgBox(QStringLiteral("没有安装LibreOffice，不能使用Word 97-2003格式(.doc)的模版，请把模版另存为.docx格式后再选用！"),
           vbExclamation);
    return QString();
  }
  QString output;
  // A profile of its own, so that a LibreOffice the user has open does not take the job.
  const int rc = Shell::RunProcess(
      soffice,
      {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(PathJoin(dir, QStringLiteral("lo"))).toString(),
       QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("docx"), QStringLiteral("--outdir"),
       dir, docPath},
      180000, &output);
  // The converted file keeps the base name and swaps the last suffix: "a.b.doc" becomes
  // "a.b.docx". The exit code alone is not relied on, the file must exist as well.
  const QString converted = PathJoin(dir, QFileInfo(docPath).completeBaseName() + QStringLiteral(".docx"));
  if (rc != 0 || !QFileInfo::exists(converted))
    RaiseError(VbErr::PathFileAccess, QStringLiteral("LibreOffice 未能转换模版 ") + docPath + QStringLiteral(" ") +
                                          output.trimmed());
  return converted;
}

void WoFillText(const QString& templatePath, const QString& outPath, Recordset& rs, bool rtf) {
  qxfiles::TextTemplate tpl;
  QString error;
  if (!qxfiles::LoadTextTemplate(templatePath, rtf, &tpl, &error)) RaiseError(VbErr::PathFileAccess, error);
  FillTextFields(tpl.text, rs, rtf);
  if (!qxfiles::SaveTextTemplate(outPath, tpl, &error)) RaiseError(VbErr::PathFileAccess, error);
}

// The caller owns progress and wait, so it can close them when a step raises an error. A plain
// return means there was nothing to print or the user could not or would not go on.
void WoPrintWord(const RecordsetPtr& rs, const RecordsetPtr& rsSub, std::optional<ProgressScope>& progress,
                 WaitCursor& wait) {
  if (!rs) return;
  const qint32 recordId = rs->HasField(QStringLiteral("ID")) ? qint32(vb::Val(rs->Value(QStringLiteral("ID")))) : 0;
  const QString code = rs->HasField(QStringLiteral("Code")) ? vb::CStr(rs->Value(QStringLiteral("Code"))) : QString();

  // The chooser opens where the shipped Word templates are.
  const QString tpl =
      mdlFile::ShowOpenDialog(PathJoin(gSet.DftPathRpt, QStringLiteral("Word")) + QLatin1Char('/'), QStringLiteral("doc"));
  if (tpl.isEmpty()) return;
  const QString outPath = WordOutputPath(gSet.DftPathOutput, code, tpl);
  if (QFileInfo::exists(outPath) &&
      MsgBox(QStringLiteral("文件[") + outPath + QStringLiteral("]已经存在，是否覆盖它？"), vbYesNo | vbQuestion) != vbYes)
    return;

  // Started only after the file chooser and the overwrite question, so neither appears under a
  // busy pointer.
  wait.Start();
  progress.emplace(QStringLiteral("正在导出Word报表，请耐心等待"), 100);
  progress->SetPos(10);
  mdlFile::CreateFolderTree(QFileInfo(outPath).absolutePath());
  const QString ext = QFileInfo(tpl).suffix().toLower();
  if (ext == u"txt" || ext == u"rtf") {
    WoFillText(tpl, outPath, *rs, ext == u"rtf");
  } else {
    // Holds the converted copy and the LibreOffice profile, and is deleted with both at the end of
    // this branch, so the document must be loaded before then.
    QTemporaryDir work;
    QString source = tpl;
    if (ext == u"doc") {
      source = WoConvertDoc(tpl, work.path());
      if (source.isEmpty()) return;
    }
    qxfiles::DocxDocument doc;
    QString error;
    if (!doc.Load(source, &error)) RaiseError(VbErr::PathFileAccess, error);
    progress->SetPos(20);
    // Maps the share of fields done onto 20 to 60, so 0.5 shows 40. The last share stays below 1,
    // and the fixed step to 60 closes the gap.
    FillWordFields(doc, *rs, [&](double share) { progress->SetPos(20 + qRound(share * 40)); });
    progress->SetPos(60);
    // Runs after the record fields, so a detail value that happens to contain "[Code]" is printed
    // as it is.
    FillWordDetails(doc, recordId, rsSub);
    progress->SetPos(80);
    if (!doc.Save(outPath, &error)) RaiseError(VbErr::PathFileAccess, error);
    progress->SetPos(90);
  }
  progress->SetPos(100);
  // The display and the busy pointer go before the closing question, which waits for the user.
  progress.reset();
  wait.End();
  if (MsgBox(QStringLiteral("已经成功生成新报表Word文档") + outPath + QStringLiteral(",是否现在打开文档的文件夹？"),
             vbYesNo | vbQuestion) == vbYes)
    Shell::ShellOpen(QFileInfo(outPath).absolutePath());
}

}  // namespace

QString WordOutputPath(const QString& folder, const QString& code, const QString& templatePath) {
  // Backslashes are turned round so that QFileInfo splits a Windows path on any platform. Code
  // "A/1" with "C:\t\Bill.doc" gives "A_1_Bill.docx".
  const QFileInfo fi(QString(templatePath).replace(QLatin1Char('\\'), QLatin1Char('/')));
  QString ext = fi.suffix();
  if (ext.compare(QLatin1String("doc"), Qt::CaseInsensitive) == 0) ext = QStringLiteral("docx");
  return PathJoin(folder, WoSafeFilePart(code) + QLatin1Char('_') + fi.completeBaseName() +
                              (ext.isEmpty() ? QString() : QLatin1Char('.') + ext));
}

void FillWordFields(qxfiles::DocxDocument& doc, Recordset& rs, const std::function<void(double)>& progress) {
  const int n = rs.FieldCount();
  // The first field (the key) takes no part.
  for (int i = 1; i < n; ++i) {
    Field* f = rs.Fields(i);
    if (!f) continue;
    // One text serves both markers: "[field]" takes it as it is, "{field}" takes the number Val
    // reads from it.
    const QString text = vb::CStr(rs.Value(i));
    doc.ReplaceAll(QLatin1Char('[') + f->Name() + QLatin1Char(']'), text);
    if (WoIsMoney(f->Type()))
      doc.ReplaceAll(QLatin1Char('{') + f->Name() + QLatin1Char('}'), mdlString::MoneyToChinese(vb::Val(text)));
    if (progress) progress(double(i) / n);
  }
}

void FillTextFields(QString& text, Recordset& rs, bool rtf) {
  const int n = rs.FieldCount();
  for (int i = 1; i < n; ++i) {
    Field* f = rs.Fields(i);
    if (!f) continue;
    const QString value = vb::CStr(rs.Value(i));
    // Only the value is escaped for RTF. The marker is searched for as written, so it must stand
    // unbroken in the file's raw text.
    qxfiles::ReplaceAllText(text, QLatin1Char('[') + f->Name() + QLatin1Char(']'), rtf ? qxfiles::RtfEscape(value) : value);
    if (WoIsMoney(f->Type())) {
      const QString money = mdlString::MoneyToChinese(vb::Val(value));
      qxfiles::ReplaceAllText(text, QLatin1Char('{') + f->Name() + QLatin1Char('}'),
                              rtf ? qxfiles::RtfEscape(money) : money);
    }
  }
}

void FillWordDetails(qxfiles::DocxDocument& doc, qint32 recordId, RecordsetPtr rsSub) {
  // This pass empties the marker cell of the first section, so the loop below can start at row 1
  // again and still move on to the next one.
  if (rsSub) FillWordDetail(doc, 1, recordId, rsSub);
  // Each pass uses up one "[PS]" row, so there are never more passes than rows.
  int passes = doc.RowCount() + 1;
  // Every pass gets a fresh null pointer, otherwise a section would be filled with the rows loaded
  // for the one before. A start of 0 or -1 ends the loop.
  for (int start = 1; start > 0 && passes-- > 0;) {
    RecordsetPtr none;
    start = FillWordDetail(doc, start, recordId, none);
  }
}

int FillWordDetail(qxfiles::DocxDocument& doc, int startRow, qint32 recordId, RecordsetPtr& detailRows) {
  if (!doc.HasTable()) return 0;
  const int rowCount = doc.RowCount();
  int result = 0;
  WoSection s;
  for (int r = qMax(startRow, 1); r <= rowCount; ++r) {
    const QString first = doc.CellText(r, 1);
    if (first.contains(QLatin1String("[PS]"))) {
      // A second "[PS]" row ends this section and is left untouched for the next pass.
      if (s.templateRow > 0) break;
      s.templateRow = r;
    }
    // A totals row above its template row belongs to no section and stays as written.
    if (first.contains(QLatin1String("[PTotal]")) && s.templateRow > 0 && r > s.templateRow) {
      s.totalsRow = r;
      doc.SetCellText(r, 1, QStringLiteral("合计："));
    }
    // Remembers the last row scanned. With ten rows and "[PS]" in rows 3 and 7, the scan breaks at
    // 7 and returns 6, and the next pass starts there. Rows inserted meanwhile only push row 7
    // further down, so it is still found. A scan that reaches the last row gives -1.
    result = r == rowCount ? -1 : r;
  }
  if (s.templateRow == 0) return result;

  const int cols = doc.ColumnCount();
  QSet<QString> reported;
  s.names = QStringList(cols + 1);
  for (int k = 1; k <= cols; ++k) {
    s.names[k] = doc.CellText(s.templateRow, k);
    // The rows must be loaded at column 1, before any sum is taken. Rows handed in by the caller
    // are used without reading the definition number.
    if (k == 1 && !detailRows) {
      // The number is read from the fifth character on, so the marker has to open the cell:
      // "[PS]12" gives 12.
      const qint32 definition = qint32(vb::Val(vb::Mid(s.names[1], 5)));
      detailRows = GetDetailRecordset(recordId, definition);
      if (!detailRows)
        MsgBox(QStringLiteral("报表设计错误重点查看 ") + s.names[1] + QStringLiteral("部分设置！"), vbExclamation);
    }
    // The name is saved in s.names first, then the cell is emptied, so copies of this row carry no
    // markup.
    doc.SetCellText(s.templateRow, k, QString());
    // The match is exact and case-sensitive. A missing field or missing rows still write 0.00.
    if (s.totalsRow > 0 && !s.names[k].isEmpty() && doc.CellText(s.totalsRow, k) == QLatin1String("Sum")) {
      double sum = 0;
      if (detailRows && !detailRows->HasField(s.names[k])) WoMissingField(reported, s.names[k]);
      else if (detailRows) sum = SumRecordsetField(*detailRows, s.names[k]);
      // Totals are written before rows are inserted, because totalsRow is not adjusted when the
      // totals row moves down.
      doc.SetCellText(s.totalsRow, k, vb::Format(sum, QStringLiteral("0.00")));
    }
  }

  const int count = detailRows ? int(detailRows->RecordCount()) : 0;
  // Rows already there for detail data: with the template in row 3 and totals in row 6 there are
  // three, so five detail rows need two copies. Without a totals row only the template row counts.
  const int spare = s.totalsRow > 0 ? s.totalsRow - s.templateRow : 1;
  // New rows are copies of the emptied template row, so they look like it.
  if (count - spare > 0) doc.InsertRowCopies(s.templateRow, s.templateRow, count - spare);

  // Summing leaves the recordset at its end, so it has to be rewound here.
  if (count > 0 && detailRows->MoveFirst()) {
    int row = s.templateRow;
    for (; !detailRows->Eof(); detailRows->MoveNext(), ++row) {
      for (int k = 1; k <= cols; ++k) {
        if (s.names[k].isEmpty()) continue;
        if (k == 1) {
          // The sequence number follows from the row: with the template in row 3, row 5 gets 3.
          doc.SetCellText(row, 1, QString::number(row - s.templateRow + 1));
        } else if (!detailRows->HasField(s.names[k])) {
          WoMissingField(reported, s.names[k]);
        } else {
          doc.SetCellText(row, k, WoDetailText(*detailRows, s.names[k]));
        }
      }
    }
  }
  return result;
}

RecordsetPtr GetDetailRecordset(qint32 recordId, qint32 definition) {
  // The definition is read from gDbSys, the detail rows from gSys.DB, so both must be open.
  if (!gDbSys || !gSys.DB) return nullptr;
  RecordsetPtr def = gDbSys->OpenRs(QStringLiteral("Select * From DBTblList where ID=") + QString::number(definition));
  if (!def || def->RecordCount() == 0) return nullptr;
  // TableView takes precedence; TblName is used only when it is blank.
  QString table = vb::CStr(def->Value(QStringLiteral("TableView"))).trimmed();
  if (table.isEmpty()) table = vb::CStr(def->Value(QStringLiteral("TblName"))).trimmed();
  // The name comes from configuration rows; only a plain table or view name is put into SQL.
  if (!IsPlainSqlName(table)) return nullptr;
  return gSys.DB->OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" where ObjID=") +
                         QString::number(recordId));
}

double SumRecordsetField(Recordset& rs, const QString& field) {
  double sum = 0;
  if (!rs.MoveFirst()) return 0;
  // Going through text lets a character field count by its leading number: "12kg" adds 12. The
  // recordset is left at its end.
  for (; !rs.Eof(); rs.MoveNext()) sum += vb::Val(vb::CStr(rs.Value(field)));
  return sum;
}

void PrintWord(RecordsetPtr rs, RecordsetPtr rsSub) {
  // Declared outside the trapped call so that both outlive a failure and can be closed before the
  // message.
  std::optional<ProgressScope> progress;
  WaitCursor wait(false);
  CaughtError err;
  if (TryRun([&] { WoPrintWord(rs, rsSub, progress, wait); }, &err)) return;
  // The display and the pointer are back before the user reads the error.
  progress.reset();
  wait.End();
  MsgBox(QString::number(err.number) + QStringLiteral(":") + err.description);
  LogTrappedError(kWoSource, kWoProc, QString(), err.number, err.description);
}

// Has to run before a print command can reach PrintWord through mdlReport.
void InstallWordOutput() {
  mdlReport::SetPrintWord([](RecordsetPtr rs, RecordsetPtr rsSub) { PrintWord(std::move(rs), std::move(rsSub)); });
}

}  // namespace mdlRpt
