/*
 * Reads small lookup tables into ordered dictionaries kept in memory, and turns other tables into
 * drop-down texts, field lists or IDs. The dictionaries are shared through accessor functions and
 * stay empty until an Init procedure fills them; only the member grades are also loaded on first
 * use. Loading goes through two row loaders that clear the target first and log errors instead of
 * passing them on. The builders work on a dictionary or table the caller names; some raise on a
 * bad query and others give an empty result, so a caller has to know which kind it uses.
 */
#include "lists/mdlDict.h"

#include "lists/ListsDb.h"

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/mdlString.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"
#include "system/mdlParm.h"

namespace mdlSystem {

namespace dict_detail {

using lists_detail::OpenOrRaise;

const QString kDictSource = QStringLiteral("mdlSystem");

// A table name taken from configuration or a caller enters SQL text only when plain.
void CheckName(const QString& table) {
  // Identifiers cannot be quoted the way SqlStr quotes values, so this test has to run before the
  // name is joined to a statement.
  if (!IsPlainSqlName(table)) RaiseError(VbErr::AdoBadArgument, QStringLiteral("表名无效: ") + table);
}

// Each row of a conversion table as one entry under "<Name>K"; a repeated name is logged and
// the first entry stays. Each row is its own step: one bad row does not stop the rest.
void LoadUnits(const QString& sql, OrderedDict<clsUnit>& dict) {
  // Clearing comes before the query, so a failed query leaves the dictionary empty instead of
  // holding old conversions.
  dict.Clear();
  RecordsetPtr rs;
  if (!ErrorTrap(kDictSource, QStringLiteral("InitSysParms"), [&] { rs = OpenOrRaise(sql); })) return;
  for (; !rs->Eof(); rs->MoveNext()) {
    ErrorTrap(kDictSource, QStringLiteral("InitSysParms"), [&] {
      clsUnit u;
      u.BaseUnit = vb::CStr(rs->Value(QStringLiteral("BaseUnit")));
      u.name = vb::CStr(rs->Value(QStringLiteral("Name")));
      bool ok = false;
      u.dXS = vb::CDbl(rs->Value(QStringLiteral("XS")), &ok);
      if (!ok) u.dXS = 0;
      // The entry is added before the factor error is raised at the end of the step. A unit whose
      // XS is not a number is therefore logged but still present, with a factor of 0. Raising
      // first would lose the unit's name as well.
      if (!dict.Add(u.name + QStringLiteral("K"), u))
        RaiseError(VbErr::KeyInUse, QStringLiteral("该关键字已经与该集合的一个元素相关联"));
      if (!ok) RaiseError(VbErr::TypeMismatch, QStringLiteral("类型不匹配"));
    });
  }
}

// valueColumn and codeColumn name the fields that land in Value and Code, so tables with different
// columns share one loader. Unlike LoadUnits, a single trap surrounds the whole loop: the first
// bad row ends the load, and the rows before it stay. A repeated ID is dropped without a log
// entry, because the result of Add is not looked at.
void LoadCalcParms(const QString& proc, const QString& sql, OrderedDict<clsCalcParm>& dict,
                   const char* valueColumn, const char* codeColumn) {
  dict.Clear();
  ErrorTrap(kDictSource, proc, [&] {
    RecordsetPtr rs = OpenOrRaise(sql);
    for (; !rs->Eof(); rs->MoveNext()) {
      clsCalcParm p;
      p.key = vb::CStr(rs->Value(QStringLiteral("ID"))) + QStringLiteral("K");
      p.name = vb::CStr(rs->Value(QStringLiteral("Name")));
      p.Value = vb::Val(vb::CStr(rs->Value(QLatin1String(valueColumn))));
      p.Code = vb::CStr(rs->Value(QLatin1String(codeColumn)));
      dict.Add(p.key, p);
    }
  });
}

}  // namespace dict_detail

// Each accessor holds its object in a function-local static, built on the first call and shared by
// all callers. The Init procedures refill that same object, so a reference to the dictionary stays
// valid, but a pointer to an item inside it does not survive a reload.
OrderedDict<clsUnit>& UnitTranDict() {
  static OrderedDict<clsUnit> d;
  return d;
}
OrderedDict<clsUnit>& MoneyTranDict() {
  static OrderedDict<clsUnit> d;
  return d;
}
OrderedDict<clsCalcParm>& YHTypeDict() {
  static OrderedDict<clsCalcParm> d;
  return d;
}
OrderedDict<clsCalcParm>& MemGradeDict() {
  static OrderedDict<clsCalcParm> d;
  return d;
}
OrderedDict<clsCalcParm>& gRateTypeDict() {
  static OrderedDict<clsCalcParm> d;
  return d;
}
OrderedDict<OrderedDict<clsCalcParm>>& ColorDict() {
  static OrderedDict<OrderedDict<clsCalcParm>> d;
  return d;
}
// Empty until InitSysParms has run.
QString& gMoneyType() {
  static QString s;
  return s;
}

// The steps are trapped one by one, so a missing unit table, for example, does not keep the
// currencies or the rate types from loading.
void InitSysParms() {
  using namespace dict_detail;
  LoadUnits(QStringLiteral("Select * From Sys_UnitTran Order By OrderNo"), UnitTranDict());
  LoadUnits(QStringLiteral("Select * From Sys_MoneyTran Order By OrderNo"), MoneyTranDict());
  ErrorTrap(kDictSource, QStringLiteral("InitSysParms"), [] { LoadParmSet(); });
  // Rate types come from the dictionary list "ratetype" where a data file keeps one: without a
  // source the input dialog's rate-type list would always be empty.
  LoadCalcParms(QStringLiteral("InitSysParms"),
                QStringLiteral("Select D.ID, D.Name, D.Code From Pub_TypeDetail AS D Inner Join "
                               "Pub_TypeList AS L On D.ObjID = L.ID Where L.Code = 'ratetype' "
                               "Order By D.OrderNo"),
                gRateTypeDict(), "ID", "Code");
  gMoneyType() = QStringLiteral("人民币");
}

// Agio becomes the numeric Value here and YHType the Code; InitMemGrade places Agio in Code
// instead, so the two dictionaries must not be read alike.
void InitYHType() {
  dict_detail::LoadCalcParms(QStringLiteral("InitYHType"), QStringLiteral("Select * From Mem_YHType "),
                             YHTypeDict(), "Agio", "YHType");
}

// The descending order is a rule UpdateMemberGrade depends on: it takes the first threshold that
// fits.
void InitMemGrade() {
  dict_detail::LoadCalcParms(QStringLiteral("InitMemGrade"),
                             QStringLiteral("Select * From Mem_Grade Order By Data Desc "),
                             MemGradeDict(), "Data", "Agio");
}

// Walks the grades from the highest threshold down and writes the first one that lies below the
// amount. With thresholds 5000, 1000 and 0, an amount of 1200 fails on 5000 and gets the 1000
// grade.
bool UpdateMemberGrade(qint32 lngMemberID, double dblAmount) {
  // Grades are read only while the dictionary is empty. Later changes to Mem_Grade take effect
  // here only after InitMemGrade runs again.
  if (MemGradeDict().Count() == 0) InitMemGrade();
  for (const auto& kv : MemGradeDict()) {
    const clsCalcParm& g = kv.second;
    // The comparison is strict: an amount of exactly 1000 does not reach the grade with threshold
    // 1000.
    if (g.Value < dblAmount) {
      DataLink* db = gSys.DB.get();
      if (!db) return false;
      // The discount goes through Val and back to text, so it enters the statement as a bare
      // number whatever Agio held.
      return db->Execute(QStringLiteral("Update Member Set YHAgio=") + QString::number(vb::Val(g.Code)) +
                         QStringLiteral(" ,MemGrade=") + SqlStr(g.name) + QStringLiteral(" Where ID=") +
                         QString::number(lngMemberID));
    }
  }
  return false;
}

QString GetTypeDetailComboList(const QString& strListCode, const QString& strTableName,
                               const QString& /*strKeyField*/) {
  QString result;
  // The result is assigned as the last step, so an error halfway through the rows gives an empty
  // text and not a shortened list.
  ResumeNext([&] {
    QString sql;
    if (!strTableName.isEmpty()) {
      dict_detail::CheckName(strTableName);
      sql = QStringLiteral("Select *  From ") + strTableName + QStringLiteral(" Order By OrderNo");
    } else {
      sql = QStringLiteral("SELECT Pub_TypeDetail.*, Pub_TypeList.Code FROM Pub_TypeDetail INNER JOIN "
                           "Pub_TypeList ON Pub_TypeDetail.ObjID = Pub_TypeList.ID  Where Pub_TypeList.Code =") +
            SqlStr(strListCode) + QStringLiteral(" Order By Pub_TypeDetail.OrderNo");
    }
    RecordsetPtr rs = dict_detail::OpenOrRaise(sql);
    QString list;
    for (; !rs->Eof(); rs->MoveNext()) {
      const QString name = vb::CStr(rs->Value(QStringLiteral("Name")));
      if (!name.isEmpty()) list += QLatin1Char('|') + name;
    }
    // The extra bar puts a blank choice in front of the names; a list without named entries comes
    // out as a single bar.
    result = QLatin1Char('|') + list;
  });
  return result;
}

// Names are not unique in the dictionary, only keys are; with two equal names the one added
// earlier wins.
QString GetCalcParmKeyByName(const OrderedDict<clsCalcParm>& dicSource, const QString& strName) {
  if (strName.isEmpty()) return QString();
  for (const auto& kv : dicSource)
    if (kv.second.name == strName) return kv.second.key;
  return QString();
}

namespace dict_detail {

// The grid type's GridDisp rows as a "|" list of entry(row); the columns with a key and a
// caption go into the caller's dictionary.
template <class Entry>
QString GridDispList(qint32 gridType, OrderedDict<clsCalcParm>& dicTarget, Entry entry) {
  // The column set-up is read from the configuration database, not from the data file the other
  // builders here use.
  DataLink* db = gDbSys.get();
  if (!db) RaiseError(VbErr::ObjectNotSet, QStringLiteral("对象变量或 With 块变量未设置"));
  RecordsetPtr rs = db->OpenRs(QStringLiteral("Select * From GridDisp Where GridType =") +
                               QString::number(gridType) + QStringLiteral(" Order By OrderNo"));
  if (!rs) RaiseError(VbErr::AdoBadArgument, db->LastError());
  QString list;
  for (; !rs->Eof(); rs->MoveNext()) {
    ResumeNext([&] {
      QString e = entry(*rs);
      e.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
      // The list entry is written before the dictionary is touched. A column without a key or
      // caption, or one already in dicTarget, therefore still appears in the list, and the return
      // below only ends this row.
      list += QLatin1Char('|') + e;
      const QString key = vb::CStr(rs->Value(QStringLiteral("Key")));
      const QString caption = vb::CStr(rs->Value(QStringLiteral("Caption")));
      if (key.isEmpty() || caption.isEmpty() || dicTarget.Exists(key)) return;
      clsCalcParm p;
      p.key = key;
      p.name = caption;
      dicTarget.Add(key, p);
    });
  }
  // Each entry brings its own leading bar, so this only acts when no row gave an entry.
  if (!list.startsWith(QLatin1Char('|'))) list.prepend(QLatin1Char('|'));
  return list;
}

}  // namespace dict_detail

QString GetGridDispKeyList(qint32 lngGridType, OrderedDict<clsCalcParm>& dicTarget, const QString&) {
  return dict_detail::GridDispList(lngGridType, dicTarget, [](Recordset& rs) {
    return vb::CStr(rs.Value(QStringLiteral("Key"))) + QLatin1Char('_') + vb::CStr(rs.Value(QStringLiteral("Caption")));
  });
}

QString GetGridDispCaptionList(qint32 lngGridType, OrderedDict<clsCalcParm>& dicTarget,
                               const QString& strColumn) {
  // The column name comes from the caller's code; only a plain name is read.
  if (!IsPlainSqlName(strColumn)) RaiseError(VbErr::AdoBadArgument, QStringLiteral("字段名无效: ") + strColumn);
  // The lambda holds strColumn by reference, which works because GridDispList finishes with it
  // before this call returns.
  return dict_detail::GridDispList(lngGridType, dicTarget,
                                   [&](Recordset& rs) { return vb::CStr(rs.Value(strColumn)); });
}

// The result is delivered in dicTarget, which is not cleared first, so several tables can be
// merged; on a shared ID the earlier entry stays. The returned text is always empty. A bad table
// name or failing query raises, while a failing row is skipped.
QString LoadTableToDict(const QString& strTable, OrderedDict<clsCalcParm>& dicTarget) {
  dict_detail::CheckName(strTable);
  RecordsetPtr rs =
      dict_detail::OpenOrRaise(QStringLiteral("Select * From ") + strTable + QStringLiteral("  Order By OrderNo"));
  for (; !rs->Eof(); rs->MoveNext()) {
    ResumeNext([&] {
      const QString id = vb::CStr(rs->Value(QStringLiteral("ID")));
      if (id.isEmpty() || dicTarget.Exists(id + QStringLiteral("K"))) return;
      clsCalcParm p;
      p.key = id + QStringLiteral("K");
      p.name = vb::CStr(rs->Value(QStringLiteral("Name")));
      dicTarget.Add(p.key, p);
    });
  }
  return QString();
}

QString GetTableFieldList(const QString& strTable) {
  if (strTable.isEmpty()) return QString();
  dict_detail::CheckName(strTable);
  // The condition is never true, so the query brings back the column definitions without any rows.
  RecordsetPtr rs =
      dict_detail::OpenOrRaise(QStringLiteral("Select * From ") + strTable + QStringLiteral(" Where 1=-1"));
  QStringList names;
  for (int i = 0; i < rs->FieldCount(); ++i) {
    Field* f = rs->Fields(i);
    if (f && f->Type() != AdoType::LongVarBinary) names << f->Name();
  }
  rs->Close();
  return names.join(QLatin1Char(','));
}

// Errors are swallowed, an invalid table name included, so a caller cannot tell a failure from a
// code that does not exist: both give 0.
qint32 GetIDByCode(const QString& strCode, const QString& strTable) {
  qint32 id = 0;
  ResumeNext([&] {
    dict_detail::CheckName(strTable);
    RecordsetPtr rs = dict_detail::OpenOrRaise(QStringLiteral("Select * From ") + strTable +
                                               QStringLiteral(" Where Code=") + SqlStr(strCode));
    if (!rs->Eof()) id = vb::CLng(rs->Value(QStringLiteral("ID")));
  });
  return id;
}

}  // namespace mdlSystem
