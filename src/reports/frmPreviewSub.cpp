// Sub-tables of a report: the child rows of the main record named in the sub-table list of cell
// (2,2), and the second and third detail lists at the rows marked "subrs2" and "subrs3". Each list
// has one template row whose texts name its fields; the rows for its records are inserted under
// it, formatted like it.
#include <QStringList>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ReportSheet.h"
#include "platform/ui/WaitCursor.h"
#include "reports/frmPreview.h"
#include "system/SysGlobals.h"

namespace {

const QString kSubSource = QStringLiteral("tabRpt");

// The field names a template row holds, one per column (index 0 is column 1).
QStringList SubRowFields(const ReportSheet& sheet, int row) {
  QStringList names;
  for (int c = 1; c <= sheet.ColumnCount(); ++c) names << sheet.CellText(row, c);
  return names;
}

// The positions of the named fields in the recordset; -1 for a field it lacks.
QList<int> SubFieldIndexes(Recordset& rs, const QStringList& names) {
  QList<int> indexes;
  for (const QString& name : names) {
    int found = -1;
    if (!name.isEmpty())
      for (int i = 0; i < rs.FieldCount() && found < 0; ++i)
        if (rs.Fields(i)->Name().compare(name, Qt::CaseInsensitive) == 0) found = i;
    indexes << found;
  }
  return indexes;
}

}  // namespace

// A field the list's records lack is named once per fill, not once per record.
void frmPreview::reportSubFieldMissing(const QString& name) {
  if (mMissingSubFields.contains(name, Qt::CaseInsensitive)) return;
  mMissingSubFields << name;
  MsgBox(QStringLiteral("从表字段名[") + name + QStringLiteral("]不存在，请在报表设计状态下仔细核对一下报表的字段名"),
         vbExclamation);
}

// Record k of rs goes to row lRowStart + k, under rows inserted like the template row. With no
// record the template row prints blank: its field names are emptied and its format stays, so an
// empty list reads as an empty table rather than as a row of field names. keepMarks: "0" and "%"
// name no field (the second and third detail lists).
void frmPreview::writeSubRows(qint32 lRowStart, const QStringList& fields, Recordset& rs, bool keepMarks) {
  const auto namesField = [keepMarks](const QString& name) {
    return !name.isEmpty() && !(keepMarks && (name == QLatin1String("0") || name == QLatin1String("%")));
  };
  const long n = rs.RecordCount();
  if (n < 1) {
    for (int c = 1; c <= fields.size(); ++c)
      if (namesField(fields.at(c - 1))) ExcelRpt->SetCellText(lRowStart, c, QString());
    return;
  }
  if (n > 1) ExcelRpt->InsertRows(lRowStart, int(n - 1), lRowStart, lRowStart);
  const QList<int> at = SubFieldIndexes(rs, fields);
  long k = 0;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext(), ++k) {
    for (int c = 1; c <= fields.size(); ++c) {
      const QString& name = fields.at(c - 1);
      if (!namesField(name)) continue;
      if (at.at(c - 1) < 0) {
        reportSubFieldMissing(name);
        continue;
      }
      ExcelRpt->SetCellText(lRowStart + int(k), c, rs.ValueText(at.at(c - 1)));
    }
  }
}

void frmPreview::BuildSubRptList() {
  const QString list = ExcelRpt->UserString(2, 2);
  if (list.isEmpty()) return;
  WaitCursor wait;
  ErrorTrap(
      kSubSource, QStringLiteral("BuildSubRptList"),
      [&] {
        const QStringList entries = list.split(QLatin1Char('|'));
        // From the last entry to the first: rows inserted under a later list leave the rows of
        // the earlier ones where the list names them.
        for (int i = entries.size() - 1; i >= 0; --i) {
          const QString& entry = entries.at(i);
          const int comma = entry.indexOf(QLatin1Char(','));
          if (comma < 0) continue;
          bool ok = false;
          const qint32 row = vb::CLng(entry.left(comma).trimmed(), &ok);
          if (!ok) RaiseError(VbErr::TypeMismatch, QStringLiteral("Type mismatch"));
          BuildSubRpt(row, qint32(vb::Val(entry.mid(comma + 1))));
        }
      },
      list);
}

void frmPreview::BuildSubRpt(qint32 lRowStart, qint32 lGridType) {
  WaitCursor wait;
  ErrorTrap(
      kSubSource, QStringLiteral("BuildSubRpt"),
      [&] {
        const QStringList fields = SubRowFields(*ExcelRpt, lRowStart);
        for (int c = 1; c <= ExcelRpt->ColumnCount(); ++c)
          if (!ExcelRpt->Formula(lRowStart, c).isEmpty()) ExcelRpt->SetFormula(lRowStart, c, QString());

        QString table;
        if (gDbSys) {
          RecordsetPtr def =
              gDbSys->OpenRs(QStringLiteral("Select * From DBTblList Where ID=") + QString::number(lGridType));
          if (def && def->RecordCount() > 0) {
            table = vb::CStr(def->Value(QStringLiteral("TblName")));
            const QString view = vb::CStr(def->Value(QStringLiteral("TableView")));
            if (!view.isEmpty()) table = view;
          }
        }
        // Without a table definition there is no query to run: the user learns which list the
        // template names, instead of a list silently missing.
        if (table.isEmpty() || !IsPlainSqlName(table)) {
          MsgBox(QStringLiteral("报表子表的网格类型[") + QString::number(lGridType) +
                     QStringLiteral("]没有对应的表定义，该子表不能打印，请在报表设计状态下核对打印子表内容！"),
                 vbExclamation);
          return;
        }
        if (!mrs || !gSys.DB) return;
        const qint64 key = qint64(vb::Val(mrs->Value(QStringLiteral("ID"))));
        const QString sql =
            QStringLiteral("Select * From ") + table + QStringLiteral(" Where ObjID= ") + QString::number(key);
        RecordsetPtr rs = gSys.DB->OpenRs(sql);
        if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
        writeSubRows(lRowStart, fields, *rs, false);
      },
      QString::number(lGridType));
}

void frmPreview::BuildSubRptOtherList() {
  ErrorTrap(kSubSource, QStringLiteral("BuildSubRptList"), [&] {
    // From the last row up, so that rows inserted under a lower list leave the upper marks in
    // place. Both lists are built wherever they stand.
    for (int r = ExcelRpt->RowCount(); r >= 1; --r) {
      const QString mark = ExcelRpt->UserString(r, 1);
      ExcelRpt->SetUserString(r, 1, r, 1, QString());
      if (mark == QLatin1String("subrs2"))
        BuildSubRptOther(r, mrsSub2);
      else if (mark == QLatin1String("subrs3"))
        BuildSubRptOther(r, mrsSub3);
    }
  });
}

void frmPreview::BuildSubRptOther(qint32 lRowStart, RecordsetPtr rs) {
  ErrorTrap(kSubSource, QStringLiteral("BuildSubRpt"), [&] {
    if (!rs) return;
    const QStringList fields = SubRowFields(*ExcelRpt, lRowStart);
    writeSubRows(lRowStart, fields, *rs, true);
  });
}
