/*
 * Loads the colour or size groups and their members from the database into a dictionary and a
 * joined text. Queries go through JxcOpen, which raises on failure so that the enclosing traps
 * decide what is skipped and what is logged.
 */
#include "bills/mdlJxc.h"

#include <QStringList>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DbRaise.h"
#include "platform/db/DataLink.h"
#include "system/SysGlobals.h"

namespace mdlJxc {

namespace {

const QString kJxcSource = QStringLiteral("mdlJxc");

RecordsetPtr JxcOpen(const QString& sql) {
  // Checked first because the next line dereferences the connection.
  if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("对象变量或 With 块变量未设置"));
  return OpenRsOrRaise(*gSys.DB, sql);
}

}  // namespace

void InitColorSizeDic(const QString& kind, ColorSizeDict& dict, QString& list) {
  // Cleared before the kind is checked, so an unknown kind leaves both empty rather than stale.
  dict.clear();
  list.clear();
  // Only the two kinds the goods know name tables here.
  if (kind != QLatin1String("Color") && kind != QLatin1String("Size")) return;
  const QString prefix = QStringLiteral("FZ_") + kind;
  // Declared outside the trapped block and reused for the member queries, so the log gets the
  // statement last built.
  QString sql = QStringLiteral("Select * From ") + prefix + QStringLiteral("Group Order By OrderNo");
  CaughtError err;
  const bool ran = TryRun(
      [&] {
        RecordsetPtr groups = JxcOpen(sql);
        QStringList entries;
        for (; !groups->Eof(); groups->MoveNext()) {
          const QString id = vb::CStr(groups->Value(QStringLiteral("ID")));
          const QString name = vb::CStr(groups->Value(QStringLiteral("Name")));
          sql = QStringLiteral("SELECT R.ObjID, B.ID, B.OrderNo, B.Code, B.Name  FROM ") + prefix +
                QStringLiteral("Rel AS R INNER JOIN ") + prefix +
                QStringLiteral(" AS B ON R.ID = B.ID Where R.ObjID=") + QString::number(vb::CLng(id)) +
                QStringLiteral(" Order By B.OrderNo");
          QList<SizeGroupItem> members;
          // The insert comes last in this block, so a listed error while reading members keeps the
          // group out of dict, though its entry still reaches list.
          ResumeNext(SkipErrors{VbErr::BadIndex, VbErr::ItemNotFound, AdoError::Failed}, [&] {
            RecordsetPtr rs = JxcOpen(sql);
            for (; !rs->Eof(); rs->MoveNext())
              members.append({vb::CStr(rs->Value(QStringLiteral("ID"))) + QStringLiteral("K"),
                              vb::CStr(rs->Value(QStringLiteral("Code"))),
                              vb::CStr(rs->Value(QStringLiteral("Name")))});
            dict.insert(id + QStringLiteral("K"), members);
          });
          entries << QStringLiteral("#") + id + QLatin1Char(';') + name;
        }
        // Groups 3 Red and 5 Blue give "#3;Red|#5;Blue" with keys "3K" and "5K". An error that
        // ends the loop early leaves list empty.
        list = entries.join(QLatin1Char('|'));
      },
      &err);
  if (!ran) LogTrappedError(kJxcSource, QStringLiteral("InitColorSizeDic"), sql, err.number, err.description);
}

ColorSizeDict& ColorGroupDict() {
  // Created on the first call and shared by all callers through the reference.
  static ColorSizeDict dict;
  return dict;
}

QString& ColorGroupList() {
  static QString list;
  return list;
}

QString& SizeGroupList() {
  static QString list;
  return list;
}

}  // namespace mdlJxc
