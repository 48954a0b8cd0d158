#pragma once
// Small lookups kept in memory (unit conversions, currencies, member discount types and
// grades) and builders that turn a table into a list or a dictionary.
#include <QString>
#include <QtGlobal>
#include <utility>
#include <vector>

// One name-and-value record as the registry and the in-memory dictionaries keep them.
struct clsCalcParm {
  QString key;
  QString name;
  QString Code;
  QString Func;
  double Value = 0;
};

// A unit or currency conversion: one `name` is dXS of `BaseUnit`.
struct clsUnit {
  QString BaseUnit;
  QString name;
  double dXS = 0;
};

// A dictionary that keeps its items in the order they were added; keys compare exactly and a
// repeated key is refused.
template <class T>
class OrderedDict {
 public:
  bool Add(const QString& key, const T& item) {
    if (Exists(key)) return false;
    items_.emplace_back(key, item);
    return true;
  }
  bool Exists(const QString& key) const { return Find(key) != nullptr; }
  const T* Find(const QString& key) const {
    for (const auto& kv : items_)
      if (kv.first == key) return &kv.second;
    return nullptr;
  }
  void Clear() { items_.clear(); }
  int Count() const { return int(items_.size()); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<std::pair<QString, T>> items_;
};

namespace mdlSystem {

OrderedDict<clsUnit>& UnitTranDict();
OrderedDict<clsUnit>& MoneyTranDict();
OrderedDict<clsCalcParm>& YHTypeDict();
OrderedDict<clsCalcParm>& MemGradeDict();
// Rate types of the rate-type lookup list: name and ID (kept in Value). Nothing fills it yet.
OrderedDict<clsCalcParm>& gRateTypeDict();
// The colours of each goods colour group, keyed "K" + the group's ID, in their order; each
// colour's name is its name and its key its ID. Nothing fills it yet.
OrderedDict<OrderedDict<clsCalcParm>>& ColorDict();
// The money type new goods lines of bills get.
QString& gMoneyType();

// Refills the unit conversions (Sys_UnitTran) and currencies (Sys_MoneyTran), keyed by name
// followed by "K", reloads the data file's parameters and sets the money type. Each failing
// statement is logged and the next one runs.
void InitSysParms();
// Refills the member discount types (Mem_YHType) and grades (Mem_Grade, highest threshold
// first), keyed by ID followed by "K". Errors are logged; entries read so far stay.
void InitYHType();
void InitMemGrade();
// Gives the member the highest grade whose threshold dblAmount exceeds. False when no grade
// applies (nothing written) or the update failed.
bool UpdateMemberGrade(qint32 lngMemberID, double dblAmount);

// The drop-down text of a dictionary list for grid columns: "|" followed by "|<Name>" per
// entry with a name ("||A|B"); "" on an error. Entries come from strTableName when given,
// else from the Pub_TypeDetail rows of the list strListCode.
QString GetTypeDetailComboList(const QString& strListCode, const QString& strTableName,
                               const QString& strKeyField = {});
// The columns of a grid type (GridDisp of the configuration database, by OrderNo) as the
// drop-down text "|<Key>_<Caption>..." ("|" without columns), line breaks removed; each column
// with a key and a caption is added to dicTarget (key Key, name Caption) unless already there.
// A failing query raises; a failing row is skipped.
QString GetGridDispKeyList(qint32 lngGridType, OrderedDict<clsCalcParm>& dicTarget,
                           const QString& strUnused = {});
// The same, each entry being the row's value of the GridDisp column strColumn ("Caption", "Key").
QString GetGridDispCaptionList(qint32 lngGridType, OrderedDict<clsCalcParm>& dicTarget,
                               const QString& strColumn);
// The key of the first item whose name equals strName; "" when none or strName is "".
QString GetCalcParmKeyByName(const OrderedDict<clsCalcParm>& dicSource, const QString& strName);
// Adds one item per row of strTable (key and name: "<ID>K", Name) not yet in dicTarget.
QString LoadTableToDict(const QString& strTable, OrderedDict<clsCalcParm>& dicTarget);
// The column names of strTable joined by ",", long binary columns left out.
QString GetTableFieldList(const QString& strTable);
// The ID of the first row of strTable whose Code is strCode; 0 when none or on an error.
qint32 GetIDByCode(const QString& strCode, const QString& strTable);

}  // namespace mdlSystem
