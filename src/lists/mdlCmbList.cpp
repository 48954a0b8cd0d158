/*
 * Fills combo boxes by field name. LoadCmbList reduces the name to a standard key and tries, in
 * order, the fixed lists, the table queries, a few computed lists, the renamed codes and the lists
 * that depend on settings or a parameter; a key found nowhere goes to the dictionary tables
 * Pub_TypeList and Pub_TypeDetail. Entries added here carry a number as item data, and a
 * dictionary lookup leaves its list's ID in the box's "Tag" property. GetFieldTypeListID finds or
 * creates such a dictionary list, while InitSysComboList rebuilds the shared map of drop-down
 * lists. Queries for the boxes run on gSys.DB, the session's connection.
 */
#include "lists/mdlCmbList.h"

#include <QComboBox>
#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <vector>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "dialogs/dlgInputLists.h"
#include "grid/mdlGridEx.h"
#include "lists/mdlComboFill.h"
#include "lists/mdlDict.h"
#include "rights/mdlGroupFilter.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/ModalSeam.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlDbUtil.h"
#include "system/mdlFile.h"

namespace mdlSystem {

namespace cmblist_detail {

// Leading number of a text, 0 when it has none.
qint32 LeadingInt(const QVariant& v) {
  // A text such as "12abc" gives 12. The flag matters for a number too large for 32 bits, which
  // also becomes 0 instead of an undefined ID.
  bool ok = false;
  const qint32 n = vb::CLng(vb::Val(vb::CStr(v)), &ok);
  return ok ? n : 0;
}

// The text is a UTF-8 literal and the number becomes the item data. Where several entries share 0,
// as in "sex", only the text tells them apart.
struct Entry {
  const char* text;
  qint32 number;
};

// A fixed list of the catalogue: its keys, entries, whether the first entry is selected, and
// whether the field's own dictionary list follows.
struct FixedList {
  // Keys must be lower case and in GetStdFieldName's standard form, because LoadCmbList converts
  // the field name before comparing, and the comparison is case-sensitive.
  std::vector<const char*> keys;
  std::vector<Entry> entries;
  bool first;
  bool lookup;
};

// Built on the first call and kept for the life of the program, so the pointers FindFixed hands
// out stay valid. The numbers are explicit values and not positions: "jcflag" uses 1, -1 and -2,
// so reordering entries is harmless to them but changes which one is preselected.
const std::vector<FixedList>& FixedLists() {
  static const std::vector<FixedList> lists = {
      {{"clgy"}, {{"有", 0}, {"无", 0}}, false, false},
      {{"authstatus"}, {{"未提交/未通过", 0}, {"等待办理", 0}, {"办理审结", 0}}, false, false},
      {{"jffrom"}, {{"上级调拨", 0}, {"本级自筹", 1}}, false, false},
      {{"checkflag"}, {{"未审核", 0}, {"已审核", 1}}, false, false},
      {{"action"}, {{"Login", 1}, {"增加操作", 2}, {"修改操作", 2}, {"删除操作", 2}}, false, false},
      {{"jcstate"}, {{"进行中", 1}, {"已完成", 2}}, false, false},
      {{"dftpricetype"},
       {{"缺省售价", 0}, {"价格1", 1}, {"价格2", 2}, {"最近客户售价", 3}}, false, false},
      {{"jsstate"}, {{"闲", 0}, {"忙", 0}, {"休假", 0}}, false, false},
      {{"yxstate"}, {{"正在运行", 0}, {"结束", 1}}, false, false},
      {{"jhtype"}, {{"固定时间循环", 0}, {"按运转时间循环", 1}, {"单次计划", 2}}, false, false},
      {{"jhstate"},
       {{"结束", 0}, {"有效", 1}, {"已过期计划", 2}, {"今日计划", 3}, {"明日计划", 4},
        {"30日内计划", 5}, {"更长时间计划", 6}},
       false, false},
      {{"fttype"},
       {{"按材料金额", 0}, {"按产品数量", 1}, {"手动分摊", 2}, {"按耗用工时", 3}}, false, false},
      {{"rzstate"}, {{"已经离店", 0}, {"正在消费", 1}}, false, false},
      {{"sex"}, {{"男", 0}, {"女", 0}}, true, false},
      {{"mtltype"}, {{"一般商品类", 0}, {"菜品类(经营性)", 3}, {"费用类", 7}}, true, false},
      {{"useflag"}, {{"可用", 0}, {"不可用", 0}}, true, false},
      {{"jstype"}, {{"往来结算", 0}, {"现款结算", 1}}, true, false},
      {{"jcflag", "jctype"}, {{"奖励", 1}, {"惩罚", -1}, {"请假", -2}}, true, true},
      {{"jcexecflag", "execflag"}, {{"计划", 0}, {"执行", 1}, {"取消", -1}}, true, true},
      {{"sktype"},
       {{"应收款", 0}, {"预收款", 1}, {"预收冲应收", 2}, {"应收转预收", 3}}, true, false},
      {{"fktype"},
       {{"应付款", 0}, {"预付款", 1}, {"预付冲应付", 2}, {"应付转预付", 3}}, true, false},
      {{"zjtype", "zjmethod"},
       {{"不计提折旧", 0}, {"平均年限法", 1}, {"年数总和法", 2}, {"双倍余额法", 3}}, true, false},
      {{"inouttype"}, {{"入仓类", 1}, {"出仓类", -1}}, true, false},
      {{"stockio"}, {{"转入", 1}, {"转出", -1}}, true, false},
      {{"invoicetype"}, {{"收据", 0}, {"普通发票", 1}, {"增值税发票", 2}}, true, false},
      {{"agiotype"}, {{" ", -1}}, true, true},
      {{"agioflag"}, {{"1 不启用打折", 0}, {"0 启用打折", 1}}, true, true},
      {{"zzcxtype"}, {{"组装单", 0}, {"拆卸单", 1}}, true, false},
      {{"tktype"}, {{"冲抵往来", 0}, {"退还货款", 1}}, true, false},
      {{"htsftype"}, {{"收款", 1}, {"付款", -1}}, true, true},
      {{"marrystate"}, {{"未婚", 0}, {"已婚", 1}, {"离异", 2}}, false, false},
      {{"zzstate"}, {{"在职", 0}, {"离职", 1}, {"复职", 2}}, false, false},
  };
  return lists;
}

// The first row holding the key wins; null sends LoadCmbList on to the table lists.
const FixedList* FindFixed(const QString& key) {
  for (const FixedList& l : FixedLists())
    for (const char* k : l.keys)
      if (key == QLatin1String(k)) return &l;
  return nullptr;
}

// A table list: query text, and whether the field's dictionary list follows.
struct TableList {
  // The same key rules apply as for the fixed lists. The query must return a Name column, since
  // LoadSql is called for these rows with its default text column.
  std::vector<const char*> keys;
  const char* sql;
  bool lookup;
};

QString ByTable(const char* table) {
  return QStringLiteral("Select * From ") + QLatin1String(table) + QStringLiteral(" Order By OrderNo");
}

// These are complete statements with no values built in, so nothing needs quoting. "Top 80" caps
// what the box offers: a user or vendor beyond the cap is not among the entries.
const std::vector<TableList>& TableLists() {
  static const std::vector<TableList> lists = {
      {{"color"}, "Select * From FZ_Color Order By OrderNo", false},
      {{"sizeex"}, "Select * From FZ_Size Order By OrderNo", false},
      {{"memcardtype"}, "Select * From Mem_CardType Order By OrderNo", false},
      {{"inaccount", "outaccount", "accountcode", "accountname"},
       "Select * From Pub_Bank Order By OrderNo", false},
      {{"pzempman", "oldempman", "newempman", "empman"},
       "Select Top 80 ID,Code,Name  From Sys_Users Order By ID", false},
      {{"vender", "fbvender", "y_corpname"}, "Select Top 80 ID,Code,Name From Pub_Vender", true},
      {{"yhtype"}, "Select * From Mem_YHType Order By OrderNo", false},
      {{"memgrade"}, "Select * From Mem_Grade Order By OrderNo", false},
      {{"ztid"}, "Select * From GZ_ZTB Order By OrderNo", true},
      {{"sccj"}, "Select * From SC_CJB Order By OrderNo", true},
      {{"flowid"}, "Select * From OA_FlowList Order By OrderNo", false},
      {{"permid"}, "Select * From Sys_PermGroup Order By ParentID,ID", false},
      {{"deptfirst"}, "Select * From Sys_UGroup Where ParentID=1 Order By ParentID,ID", true},
  };
  return lists;
}

const TableList* FindTable(const QString& key) {
  for (const TableList& l : TableLists())
    for (const char* k : l.keys)
      if (key == QLatin1String(k)) return &l;
  return nullptr;
}

// Renamed lists: the dictionary lookup runs with this code instead of the field name.
QString RenamedCode(const QString& key) {
  // Looked up by lower-case key, and an empty result means "not renamed", which both callers test
  // for. Several fields can share one list this way: "skmode" and "fkmode" both read "SFKMode".
  static const QMap<QString, QString> codes = {
      {"headship", "HeadShip"}, {"oldheadship", "HeadShip"}, {"newheadship", "HeadShip"},
      {"pyzw", "headship"},     {"tech", "Tech"},            {"zcname", "Tech"},
      {"zzmm", "Visage"},       {"skmode", "SFKMode"},       {"fkmode", "SFKMode"},
      {"certtype", "certtype"}, {"idclass", "certtype"},
  };
  return codes.value(key);
}

// The number is stored as the item's user data, so callers can read it back without parsing the
// text.
void AddEntry(QComboBox* cmb, const QString& text, qint32 number) { cmb->addItem(text, number); }

void SelectFirst(QComboBox* cmb) {
  if (cmb->count() > 0) cmb->setCurrentIndex(0);
}

// textColumn names the result column shown in the box; a query whose table has no Name column must
// pass its own, as "dbid" does with Caption.
void LoadSql(QComboBox* cmb, const QString& sql, const QString& textColumn = QStringLiteral("Name")) {
  ResumeNext([&] {
    mdlControl::LoadComboListBySql(cmb, gSys.DB.get(), sql, textColumn, QString(), true);
  });
}

// The dictionary list whose Code is strField: its entries appended, the list's ID into the tag.
void DictionaryLookup(QComboBox* cmb, const QString& strField, const QString& key) {
  // Without a connection the box keeps whatever entries it already has.
  DataLink* db = gSys.DB.get();
  if (!db) return;
  // Most fields have no list: the session's lookup lists say so without a round trip.
  if (!mdlGridEx::MayHaveTypeList(strField)) return;
  RecordsetPtr list = db->OpenRs(QStringLiteral("Select * From Pub_TypeList Where Code =") + SqlStr(strField));
  if (!list || list->Eof()) return;
  const QString tblName = vb::Trim(vb::CStr(list->Value(QStringLiteral("tblName"))));
  // Only rows of Pub_TypeDetail have an ObjID pointing back to their list. Rows of any other table
  // get the number 0 and leave the list ID at 0.
  const bool detailRows =
      tblName.isEmpty() || tblName.compare(QLatin1String("pub_typedetail"), Qt::CaseInsensitive) == 0;
  QString sql;
  if (tblName.isEmpty()) {
    // The join picks the detail rows through the list's Code, so the ID read above need not be
    // passed on.
    sql = QStringLiteral("SELECT D.*, L.Code FROM Pub_TypeDetail AS D INNER JOIN Pub_TypeList AS L "
                         "ON D.ObjID = L.ID  Where L.Code =") +
          SqlStr(strField) + QStringLiteral(" Order By L.OrderNo,D.OrderNo");
  } else if (IsPlainSqlName(tblName)) {
    sql = QStringLiteral("SELECT * From ") + tblName + QStringLiteral(" Order By  OrderNo");
  } else {  // a table name from a record that is no plain name never enters SQL text
    mdlFile::WriteErrorLog(QStringLiteral("mdlSystem"), QStringLiteral("LoadCmbList"), tblName,
                           QStringLiteral("表名无效"));
    return;
  }
  RecordsetPtr rs = db->OpenRs(sql);
  if (!rs) {
    mdlFile::WriteErrorLog(QStringLiteral("mdlSystem"), QStringLiteral("LoadCmbList"), sql,
                           db->LastError());
    return;
  }
  // For this key the stored number comes from the Data column, not from the detail row's ID.
  const bool byData = key == QLatin1String("memcerttype");
  qint32 listId = 0;
  for (; !rs->Eof(); rs->MoveNext()) {
    const QString text = vb::CStr(rs->Value(QStringLiteral("Name")));
    qint32 number = 0;
    if (detailRows) {
      number = LeadingInt(rs->Value(byData ? QStringLiteral("Data") : QStringLiteral("ID")));
      // Rewritten on each row; in the joined query all rows belong to the same list or lists of
      // that code, so the last value serves as the ID.
      listId = LeadingInt(rs->Value(QStringLiteral("ObjID")));
    }
    AddEntry(cmb, text, number);
  }
  // Set even when the query returned no rows, in which case it reads "0". The early returns above
  // leave the property untouched.
  cmb->setProperty("Tag", QString::number(listId));
  // Tests the dictionary code rather than the key, because "skmode" and "fkmode" arrive here
  // already renamed to "SFKMode".
  if (strField.toLower() == QLatin1String("sfkmode")) SelectFirst(cmb);
}

// The conditional lists; true when the key is one of them. *field is replaced and *lookup set
// when the dictionary lookup follows.
bool LoadConditional(QComboBox* cmb, const QString& key, qint32 lngParm, bool& lookup) {
  // True means the key was recognised, not that entries were added. lookup is only ever switched
  // on here, so the caller has to start it at false.
  if (key == QLatin1String("flowcurstep")) {
    if (lngParm == 6085)
      LoadSql(cmb, QStringLiteral("Select * From OA_FlowDetail where ObjID=1 Order By OrderNo"));
    else
      lookup = true;
    return true;
  }
  if (key == QLatin1String("periodunit")) {
    QStringList units = {QStringLiteral("小时"), QStringLiteral("公里")};
    // With 6060 the box offers 小时 and 公里 and starts on 小时; otherwise 日, 月 and 年 come first and it
    // starts on 日. All units carry the number 0, so the text is the value.
    if (lngParm != 6060) units = QStringList{QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("年")} + units;
    for (const QString& u : units) AddEntry(cmb, u, 0);
    SelectFirst(cmb);
    return true;
  }
  if (key == QLatin1String("billman")) {
    LoadSql(cmb, QStringLiteral("Select * From Sys_Users Where ParentID<>0 Order By OrderNo"));
    // An editable box shows the current user's name even if the list lacks it. A fixed one can
    // only select an existing entry, so a missing name leaves the selection as it was.
    if (cmb->isEditable()) cmb->setEditText(gSys.UserName);
    else {
      const int i = cmb->findText(gSys.UserName);
      if (i >= 0) cmb->setCurrentIndex(i);
    }
    return true;
  }
  if (key == QLatin1String("inck") || key == QLatin1String("outck") ||
      key == QLatin1String("ckname") || key == QLatin1String("ckset")) {
    QString cond;
    ResumeNext([&] { cond = GetGroupFilterSql(QStringLiteral("JXC_CK"), QStringLiteral("ID"), 0, 0, 0); });
    if (!cond.isEmpty()) {
      // A filtered list replaces the box's contents even when the caller asked not to clear, and
      // preselects its first entry. Without a condition the box is not cleared here and nothing is
      // selected.
      cmb->clear();
      LoadSql(cmb, QStringLiteral("Select * From JXC_CK where ") + cond + QStringLiteral("  Order By OrderNo"));
      SelectFirst(cmb);
    } else {
      LoadSql(cmb, QStringLiteral("Select * From JXC_CK   Order By OrderNo"));
    }
    return true;
  }
  if (key == QLatin1String("customer") || key == QLatin1String("j_corpname")) {
    // The same field serves two kinds of party, so the source table follows the global switch at
    // the moment of loading.
    LoadSql(cmb, fieldxfer::gCustomerIsMember == 1
                     ? QStringLiteral("Select Top 80 ID,Code,Name From Member")
                     : QStringLiteral("Select Top 50 ID,Code,Name From Pub_Customer"));
    return true;
  }
  if (key == QLatin1String("projname")) {
    // With the setting at 1 the names come from HTB, latest BeginDate first; otherwise the field's
    // own dictionary list is used.
    if (gSet.HTProjName == 1)
      LoadSql(cmb, QStringLiteral("Select ID,Code,Name From HTB Order By BeginDate Desc "));
    else
      lookup = true;
    return true;
  }
  if (key == QLatin1String("department")) {
    // Data files below version 15 take the departments from the dictionary. That lookup uses the
    // field name as the caller gave it, for example "newdepartment", not the key "department".
    if (gSys.DBVer >= 15)
      LoadSql(cmb, QStringLiteral("Select * From Sys_UGroup Order By ParentID,ID"));
    else
      lookup = true;
    return true;
  }
  if (key == QLatin1String("changetype")) {
    // A parameter of 0 means no direction filter. Any other value must equal InOutType, and being
    // formatted from an integer it needs no quoting.
    LoadSql(cmb, lngParm == 0
                     ? QStringLiteral("Select * From Pub_TypeDetail Where  ObjID=72 Order By OrderNo")
                     : QStringLiteral("Select * From Pub_TypeDetail Where InOutType=") +
                           QString::number(lngParm) + QStringLiteral(" And ObjID=72 Order By OrderNo"));
    return true;
  }
  if (key == QLatin1String("dbid")) {
    // The module's layout list comes from configuration: only a list of numbers enters SQL.
    static const QRegularExpression kIds(QStringLiteral("^\\s*-?\\d+(\\s*,\\s*-?\\d+)*\\s*$"));
    // "3, 17,-2" passes, while an empty text or "3;4" does not. A refused list leaves the box
    // without new entries and still counts as handled, so the dictionary is not consulted instead.
    if (kIds.match(gSoft.DBIDIndex).hasMatch())
      LoadSql(cmb, QStringLiteral("Select * From DBTblList Where ID In (") + gSoft.DBIDIndex + QStringLiteral(")"),
              QStringLiteral("Caption"));
    return true;
  }
  if (key == QLatin1String("ratetype")) {
    // The dictionary holds its values in another form, so each is converted to a number for the
    // item data.
    for (const auto& kv : gRateTypeDict()) AddEntry(cmb, kv.second.name, vb::CLng(kv.second.Value));
    SelectFirst(cmb);
    return true;
  }
  return false;
}

}  // namespace cmblist_detail

// Returns the one shared map by reference, so a change made through it is seen by every caller. It
// is created empty on first use and filled by InitSysComboList.
QMap<QString, clsCalcParm>& SysComboListDict() {
  static QMap<QString, clsCalcParm> dict;
  return dict;
}

void InitSysComboList(DataLink* db) {
  const QString src = QStringLiteral("mdlSystem");
  const QString proc = QStringLiteral("InitSysComboList");
  // Wraps one start-up step in its own error handling, with a missing-item error singled out to be
  // skipped by the inner ResumeNext.
  auto step = [&](auto&& f) {
    ErrorTrap(src, proc, [&] { ResumeNext(SkipErrors{VbErr::ItemNotFound}, f); });
  };
  // Must come before the rows are read: the NotDropDown test below depends on gSys.DBVer.
  step([&] { GetDBVer(gSys); });
  // Starting from an empty map makes a repeated call a rebuild, so lists removed from the table
  // disappear. Without a database the map simply stays empty.
  SysComboListDict() = QMap<QString, clsCalcParm>();
  if (db) {
    RecordsetPtr rs = db->OpenRs(QStringLiteral("Select * From Pub_TypeList Order By ID"));
    if (!rs) {
      mdlFile::WriteErrorLog(src, proc, QString(), db->LastError());
    } else {
      for (; !rs->Eof(); rs->MoveNext()) {
        const QString code = vb::CStr(rs->Value(QStringLiteral("Code")));
        QString dataField = vb::CStr(rs->Value(QStringLiteral("DataField")));
        // A list that names no data column is keyed by its ID column.
        if (dataField.isEmpty()) dataField = QStringLiteral("ID");
        const QString tblName = vb::CStr(rs->Value(QStringLiteral("tblName")));
        qint32 notDropDown = 0;
        // The column is expected from version 13 on, and HasField also covers a file that lacks it
        // despite its version. Otherwise 0 stands, which keeps the list as a drop-down.
        if (gSys.DBVer >= 13 && rs->HasField(QStringLiteral("NotDropDown")))
          notDropDown = cmblist_detail::LeadingInt(rs->Value(QStringLiteral("NotDropDown")));
        const QString key = code.toLower();
        // Rows come in ID order, so of codes that differ only in case the one with the lowest ID
        // is kept. A row marked NotDropDown is passed over without reserving its code, so a later
        // row may still supply it.
        if (notDropDown != 0 || SysComboListDict().contains(key)) continue;
        clsCalcParm p;
        // The general parameter record is reused here: name holds the source table, key the data
        // column, and Func the literal text "null".
        p.name = tblName;
        p.key = dataField;
        p.Func = QStringLiteral("null");
        SysComboListDict().insert(key, p);
      }
      rs->Close();
    }
  }
  // Runs whatever happened above, including after a missing connection or a failed query.
  InitSysParms();
  gMinorVersion = 6;
}

// Applies the same standard name and rename as LoadCmbList, so both agree on the list behind a
// field: "FKMode" gives "SFKMode". A field without a rename keeps the caller's spelling.
QString DictListCodeOfField(const QString& strField) {
  const QString code = cmblist_detail::RenamedCode(fieldxfer::GetStdFieldName(strField).toLower());
  return code.isEmpty() ? strField : code;
}

// An empty text means no dictionary lookup has set the property on this box, or that the box is
// null; "0" means one ran but found no list ID.
QString CmbTag(const QComboBox* cmb) { return cmb ? cmb->property("Tag").toString() : QString(); }

// The branches are tried in order and the first match decides, so a key added to an earlier table
// hides any later branch for it. With bClear false, the entries added here follow those already
// present.
void LoadCmbList(QComboBox* cmbList, const QString& strField, bool bClear, qint32 lngParm) {
  using namespace cmblist_detail;
  if (!cmbList) return;
  if (bClear) cmbList->clear();
  // Two names are kept apart from here on: the standardised lower-case key chooses the branch, and
  // the original field name is what a dictionary lookup searches for unless a rename replaces it.
  const QString key = fieldxfer::GetStdFieldName(strField).toLower();
  QString field = strField;
  bool lookup = false;

  if (const FixedList* l = FindFixed(key)) {
    for (const Entry& e : l->entries) AddEntry(cmbList, QString::fromUtf8(e.text), e.number);
    if (l->first) SelectFirst(cmbList);
    lookup = l->lookup;
  } else if (const TableList* t = FindTable(key)) {
    LoadSql(cmbList, QString::fromUtf8(t->sql));
    lookup = t->lookup;
  } else if (key == QLatin1String("tjyear")) {
    const int year = QDate::currentDate().year();
    // Offers the current year and the twelve after it, 13 entries in all, with the year itself as
    // item data.
    for (int y = year; y <= year + 12; ++y) AddEntry(cmbList, QString::number(y), y);
  } else if (key == QLatin1String("tjmonth") || key == QLatin1String("lxmonth") ||
             key == QLatin1String("gzmonth")) {
    for (int m = 1; m <= 12; ++m) AddEntry(cmbList, QString::number(m), m);
    // Only this one of the three month fields also takes entries from its dictionary list.
    lookup = key == QLatin1String("gzmonth");
  } else if (key == QLatin1String("pointtimea") || key == QLatin1String("pointtimeb") ||
             key == QLatin1String("pointtimec")) {
    // Gives 25 entries from "00:00:00" to "24:00:00", so the end of the day can be chosen as well
    // as its start; the hour is padded, 7 becoming "07:00:00".
    for (int h = 0; h <= 24; ++h)
      AddEntry(cmbList, QStringLiteral("%1:00:00").arg(h, 2, 10, QLatin1Char('0')), h);
  } else if (key == QLatin1String("sizegroupid") || key == QLatin1String("colorgroupid")) {
    const bool size = key == QLatin1String("sizegroupid");
    // The choice of no group comes first and has the number 0.
    AddEntry(cmbList, size ? QStringLiteral("无尺码组设置") : QStringLiteral("无颜色组设置"), 0);
    LoadSql(cmbList, size ? QStringLiteral("Select * From FZ_SizeGroup ")
                          : QStringLiteral("Select * From FZ_ColorGroup "));
  } else if (key == QLatin1String("clcode")) {
    // This field gets no entries at all. Returning here also skips the dictionary lookup that an
    // unknown key would trigger.
    return;
  } else if (const QString code = RenamedCode(key); !code.isEmpty()) {
    field = code;
    lookup = true;
  } else if (!LoadConditional(cmbList, key, lngParm, lookup)) {
    lookup = true;  // not in the catalogue: the field's own dictionary list
  }
  // Runs last so that dictionary entries follow the built-in ones: "jcflag" shows its three fixed
  // entries and then its own list. The key goes along because it decides which column supplies the
  // number.
  if (lookup) ResumeNext([&] { DictionaryLookup(cmbList, field, key); });
}

// Returns 0 when there is no connection, the first query fails or the user declines. Failures
// while adding the list are raised instead, so callers must be ready for both. The code map is
// separate from RenamedCode and covers more fields, such as "inck" to "CkSet".
qint32 GetFieldTypeListID(const QString& strField) {
  static const QMap<QString, QString> codes = {
      {"department", "Department"}, {"indepartment", "Department"},
      {"outdepartment", "Department"}, {"olddepartment", "Department"},
      {"newdepartment", "Department"}, {"pzdepartment", "Department"},
      {"usedepartment", "Department"}, {"headship", "HeadShip"},
      {"oldheadship", "HeadShip"},   {"newheadship", "HeadShip"},
      {"pyzw", "headship"},          {"inck", "CkSet"},
      {"outck", "CkSet"},            {"ckname", "CkSet"},
      {"ckset", "CkSet"},            {"memcardtype", "memcardtype"},
      {"tech", "Tech"},              {"zcname", "Tech"},
      {"zzmm", "Visage"},            {"skmode", "SFKMode"},
      {"fkmode", "SFKMode"},         {"inaccount", "Bank"},
      {"outaccount", "Bank"},        {"newbgman", "bgman"},
      {"empman", "empman"},          {"reqman", "empman"},
      {"pzman", "pzman"},            {"customer", "customer"},
      {"j_corpname", "customer"},    {"certtype", "certtype"},
      {"idclass", "certtype"},       {"bycont", "bytype"},
      {"djcont", "djtype"},          {"jycont", "djtype"},
  };
  // A field missing from the map is its own code, in the caller's spelling, and that spelling is
  // what a new list is stored under.
  const QString code = codes.value(strField.toLower(), strField);
  DataLink* db = gSys.DB.get();
  if (!db) return 0;
  const QString where = QStringLiteral(" Where Code=") + SqlStr(code);
  RecordsetPtr rs = db->OpenRs(QStringLiteral("Select * From Pub_TypeList ") + where);
  if (!rs) return 0;
  if (!rs->Eof()) return cmblist_detail::LeadingInt(rs->Value(QStringLiteral("ID")));
  rs->Close();
  // Asked before the transaction begins, so none is held open by this function while the user
  // decides.
  if (MsgBox(QStringLiteral("系统中不存在 字段 【") + code +
                          QStringLiteral("】的下拉内容！单击确定将会自动添加下拉内容"),
                      vbOKCancel | vbQuestion) != vbOK)
    return 0;
  // The smallest ID is read inside the inserting transaction, so two users cannot take one ID.
  qint32 newId = 0;
  TransScope t(*db);
  t.RaiseIfNotActive(QStringLiteral("GetFieldTypeListID"));
  RecordsetPtr minRs = db->OpenRs(QStringLiteral("Select Min(ID) As MinID From Pub_TypeList"));
  if (!minRs) RaiseError(VbErr::AdoBadArgument, db->LastError());
  // New lists are numbered downwards: a minimum of 5 gives 4 and a minimum of -3 gives -4. An
  // empty table counts as 0 and gives -1, while a minimum of 1 would give 0 and is moved on below.
  newId = (minRs->Eof() ? 0 : cmblist_detail::LeadingInt(minRs->Value(0))) - 1;
  // ID 0 stands for "no list" everywhere the ID is kept: a new list never takes it.
  if (newId == 0) newId = -1;
  minRs->Close();
  while (IsExistRs(QStringLiteral("Pub_TypeList"), QString::number(newId), QStringLiteral("ID"))) --newId;
  // The code doubles as the list's display name, since %2 is filled in twice with the same quoted
  // text.
  if (!db->Execute(QStringLiteral("Insert Into Pub_TypeList (ID, GridType, Code, Name) Values (%1, 12, %2, %2)")
                       .arg(newId)
                       .arg(SqlStr(code))))
    RaiseError(VbErr::AdoBadArgument, db->LastError());
  t.CommitOrRaise(QStringLiteral("GetFieldTypeListID"));
  // The session's lookup lists predate the new row, and DictionaryLookup trusts them to rule out
  // fields without a list. Resetting comes after the commit so that a reload can find the row.
  mdlGridEx::ResetGridComboLists();
  return newId;
}

// Hands the dialogs their loaders as functions, so the dialog code can fill its boxes without
// calling this module directly. It has to run before a dialog relies on them; the lambdas capture
// nothing, so they have no lifetime to watch.
void InstallInputDialogLists() {
  inputlists::SetListLoaders(
      [](QComboBox* cmb, const QString& field, bool clear, qint32 parm) { LoadCmbList(cmb, field, clear, parm); },
      [](QComboBox* cmb, DataLink* db, const QString& sql, const QString& textColumn, const QString& memoryKey,
         bool restore) { mdlControl::LoadComboListBySql(cmb, db, sql, textColumn, memoryKey, restore); });
}

}  // namespace mdlSystem

namespace fieldxfer {

// A value of 1 makes the customer lists read Member instead of Pub_Customer. It is read at each
// load, so a change does not touch boxes already filled.
qint32 gCustomerIsMember = 0;

// "OutDepartment" gives "department", but an unlisted "Color" comes back as "Color", which is why
// callers lower-case the result before comparing it.
QString GetStdFieldName(const QString& fieldCode) {
  // Every code stands in one row. The keys department, projname, gwtype, knowledge and useteam
  // are no codes of their own: such a code comes back as it was given, case included.
  static const QHash<QString, QString> kStd = [] {
    QHash<QString, QString> m;
    auto put = [&m](std::initializer_list<const char*> codes, const char* key) {
      // The codes must be written in lower case, because the search below lower-cases the field
      // name first. A code entered in two rows would silently take the later row's key.
      for (const char* c : codes) m.insert(QString::fromLatin1(c), QString::fromLatin1(key));
    };
    put({"oldgwtype", "newgwtype"}, "gwtype");
    put({"jyknowledge"}, "knowledge");
    put({"empman", "lrman", "reqman", "bxman", "lyman", "wxman", "pzman"}, "empman");
    put({"bgman", "newbgman", "linkman"}, "bgman");
    put({"newaddress", "address", "sgaddress", "syaddress"}, "address");
    put({"newteam", "oldteam"}, "useteam");
    put({"jsdw", "vender", "fbvender", "factory", "skcorp", "y_corpname"}, "vender");
    put({"wxdepartment", "bydepartment", "jsdepartment", "indepartment", "outdepartment",
         "usedepartment", "fkdepartment", "newdepartment", "olddepartment"},
        "department");
    put({"newprojname", "oldprojname"}, "projname");
    put({"customer", "j_corpname", "kpcorp"}, "customer");
    return m;
  }();
  const auto it = kStd.constFind(fieldCode.toLower());
  return it == kStd.constEnd() ? fieldCode : it.value();
}

}  // namespace fieldxfer
