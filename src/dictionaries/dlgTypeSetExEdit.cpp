// Cell edits of the grouped item editor: each accepted edit becomes one UPDATE of the group or
// item table, run at once. The value is checked against the column first (a number for a
// numeric column, a date for a date column, a text no longer than its column holds), texts
// enter the statement quoted, and an edit the table does not take is not kept: the cell keeps
// its stored value and the user is told why. The fixed lists of the item columns and the pick
// list of codes and names live here too.
#include <QHash>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "dictionaries/dlgTypeSetEx.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"

namespace {

// The fixed lists of the item columns, by column key.
struct TseColumnList {
  const char* key;
  const char* list;  // UTF-8
};
const TseColumnList kTseItemLists[] = {
    {"TypeF", "|#2;文本项目|#0;工资项目|#1;计算项目|#-1;所得税项目"},
    {"State", "|#0;可供|#1;开单|#2;预订|#3;整理清洁|#4;维修|#5;保留|#6;停用"},
    {"DataType", "#0;自动型|#8;字符串|#5;数字型|#11;布尔型|#7;日期型"},
    {"Alignment", "#1;左对齐|#4;居中|#7;右对齐"},
};

// A table column as the database declares it.
struct TseField {
  int adoType = 0;
  long size = 0;  // characters a text column holds; 0 when unbounded
};

// The columns of a table by lower-case name; false when the table cannot be read.
bool TseReadFields(DataLink* db, const QString& table, QHash<QString, TseField>& out) {
  if (!db || table.isEmpty()) return false;
  RecordsetPtr rs = db->OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"));
  if (!rs) return false;
  for (int i = 0; i < rs->FieldCount(); ++i) {
    Field* f = rs->Fields(i);
    out.insert(f->Name().toLower(), TseField{f->Type(), f->DefinedSize()});
  }
  return true;
}

// The check box edit of our grid gives "True"; a typed 1 counts as well, any other number not.
bool TseTruth(const QString& text) {
  return text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 || vb::Val(text) == 1;
}

// One column's edit as SQL: the value text for "Set key = <value>", or a refusal for the user.
struct TseValue {
  QString sql;
  QString refusal;
};

enum class TseRule { Group, Item };

TseValue TseColumnValue(TseRule rule, int flexType, const TseField* field, const QString& caption,
                        const QString& value) {
  const int adoClass = field ? adotypes::GetFieldTypeClass(field->adoType) : 0;
  if (flexType == flexDTBoolean || (!IsFlexNumberType(flexType) && adoClass == 3)) {
    const bool on = TseTruth(value);
    // The server dialect takes 1 and 0 in yes/no columns; the file database takes True/False.
    if (rule == TseRule::Group && gSys.DBType == 0)
      return {on ? QStringLiteral("True") : QStringLiteral("False"), {}};
    return {on ? QStringLiteral("1") : QStringLiteral("0"), {}};
  }
  if (IsFlexNumberType(flexType) || adoClass == 1) {
    bool ok = false;
    const double d = value.trimmed().toDouble(&ok);
    if (!ok) return {{}, caption + QStringLiteral("必须输入数字")};
    if (field && adotypes::IsWholeFieldType(field->adoType)) {
      if (d != double(qint64(d))) return {{}, caption + QStringLiteral("必须输入整数")};
      return {QString::number(qint64(d)), {}};
    }
    return {QString::number(d, 'g', 15), {}};
  }
  if (flexType == flexDTDate || adoClass == 2) {
    if (value.trimmed().isEmpty()) return {QStringLiteral("Null"), {}};
    if (!vb::IsDate(value)) return {{}, caption + QStringLiteral("必须输入日期")};
    return {SqlStr(vb::FormatDateTimeYMDHMS(vb::CDate(value))), {}};
  }
  if (field && field->size > 0 && value.size() > field->size)
    return {{}, caption + QStringLiteral("最多只能输入") + QString::number(field->size) + QStringLiteral("个字符")};
  return {SqlStr(value), {}};
}

// What the user chose: the stored value of a list entry, else the text as typed.
QString TseEditValue(FlexGrid* grid) {
  const QString text = grid->EditText();
  if (grid->ColComboList(grid->EditCol()).isEmpty() || grid->ComboIndex() < 0) return text;
  return grid->ComboData().toString();
}

qint64 TseRowID(FlexGrid* grid, int row) {
  const int colId = grid->ColIndex(QStringLiteral("ID"));
  if (colId >= 0) return qint64(vb::Val(grid->TextMatrix(row, colId)));
  return qint64(vb::Val(grid->RowData(row)));
}

QString TseCaption(FlexGrid* grid, int col) {
  const QString caption = grid->FixedRows() > 0 ? grid->TextMatrix(grid->FixedRows() - 1, col) : QString();
  return QStringLiteral("[") + (caption.isEmpty() ? grid->ColKey(col) : caption) + QStringLiteral("]");
}

void TseRefuse(bool& cancel, const QString& why) {
  cancel = true;
  MsgBox(why + QStringLiteral("，已恢复原来的值！"), vbOKOnly | vbExclamation);
}

}  // namespace

void dlgTypeSetEx::BuildPickDict() {
  mdicPick.Clear();
  mstrPickList = mdlSystem::GetGridDispKeyList(mlngGridTypeCmb, mdicPick);
  // A column can be picked by its caption too: Code then keeps the typed caption.
  RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select * From GridDisp Where GridType =") +
                                   QString::number(mlngGridTypeCmb) + QStringLiteral(" Order By OrderNo"));
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const QString key = vb::CStr(rs->Value(QStringLiteral("Key")));
    const QString caption = vb::CStr(rs->Value(QStringLiteral("Caption")));
    if (key.isEmpty() || caption.isEmpty() || mdicPick.Exists(caption)) continue;
    mdicPick.Add(caption, clsCalcParm{caption, caption, {}, {}, 0});
  }
}

void dlgTypeSetEx::AssignItemColumnLists() {
  for (FlexGrid* grid : grdPage) {
    const int colPick = grid->ColIndex(QStringLiteral("CodeName"));
    if (colPick > 0) grid->SetColComboList(colPick, mstrPickList);
    for (const TseColumnList& l : kTseItemLists) {
      const int col = grid->ColIndex(QString::fromLatin1(l.key));
      if (col > 0) grid->SetColComboList(col, QString::fromUtf8(l.list));
    }
  }
}

void dlgTypeSetEx::grdLeft_ValidateEdit(int row, int col, bool& cancel) {
  if (mstrTableName.isEmpty() || mstrTableGroup.isEmpty() || !Db()) return;
  FlexGrid* grid = grdLeft;
  const QString value = TseEditValue(grid);
  if (value == grid->TextMatrix(row, col)) return;
  const QString key = grid->ColKey(col);
  if (key.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0 || !IsPlainSqlName(key)) {
    TseRefuse(cancel, TseCaption(grid, col) + QStringLiteral("不能修改"));
    return;
  }
  QHash<QString, TseField> fields;
  TseReadFields(Db(), mstrTableGroup, fields);
  const auto it = fields.constFind(key.toLower());
  if (it == fields.constEnd()) {
    TseRefuse(cancel, TseCaption(grid, col) + QStringLiteral("不是数据表中的字段，不能保存"));
    return;
  }
  const TseValue v = TseColumnValue(TseRule::Group, grid->ColDataType(col), &*it, TseCaption(grid, col), value);
  if (!v.refusal.isEmpty()) {
    TseRefuse(cancel, v.refusal);
    return;
  }
  const QString sql = QStringLiteral("Update ") + mstrTableGroup + QStringLiteral(" Set ") + key +
                      QStringLiteral(" = ") + v.sql + QStringLiteral(" Where ID=") +
                      QString::number(TseRowID(grid, row)) + QStringLiteral(" ");
  if (!Db()->Execute(sql)) {
    mdlFile::WriteErrorLog(this, QStringLiteral("grdLeft_ValidateEdit"), QStringLiteral("strSql") + sql, Db()->LastError());
    TseRefuse(cancel, TseCaption(grid, col) + QStringLiteral("保存失败"));
  }
}

void dlgTypeSetEx::grdPage_ValidateEdit(FlexGrid* grid, int row, int col, bool& cancel) {
  if (mstrTableName.isEmpty() || !Db()) return;
  const QString value = TseEditValue(grid);
  if (value == grid->TextMatrix(row, col)) return;
  const QString key = grid->ColKey(col);
  const QString caption = TseCaption(grid, col);
  if (key.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0 || !IsPlainSqlName(key)) {
    TseRefuse(cancel, caption + QStringLiteral("不能修改"));
    return;
  }
  QHash<QString, TseField> fields;
  TseReadFields(Db(), mstrTableName, fields);
  const auto field = [&](const QString& name) -> const TseField* {
    const auto it = fields.constFind(name.toLower());
    return it == fields.constEnd() ? nullptr : &*it;
  };

  // The columns to write, and the cells that follow a pick.
  QList<QPair<QString, TseValue>> sets;
  QString pickCode;
  const clsCalcParm* pick = nullptr;
  const bool isCode = key.compare(QStringLiteral("Code"), Qt::CaseInsensitive) == 0;
  const bool isPick = key.compare(QStringLiteral("CodeName"), Qt::CaseInsensitive) == 0;
  if (isPick) {
    // "Key_Caption" as the pick list shows it: the text before the first "_" names the column.
    const int cut = value.indexOf(QLatin1Char('_'));
    if (cut >= 0) pick = mdicPick.Find(value.left(cut));
    if (!pick) {
      TseRefuse(cancel, QStringLiteral("没有找到") + caption + QStringLiteral("“") + value + QStringLiteral("”"));
      return;
    }
    pickCode = pick->key;
  } else if (isCode) {
    pick = mdicPick.Find(value);
    pickCode = value;
  }
  if (pick) {
    for (const auto& [name, text] : {qMakePair(QStringLiteral("Code"), pickCode), qMakePair(QStringLiteral("Name"), pick->name)}) {
      const int at = grid->ColIndex(name);
      const QString label = at > 0 ? TseCaption(grid, at) : QStringLiteral("[") + name + QStringLiteral("]");
      sets << qMakePair(name, TseColumnValue(TseRule::Item, flexDTString, field(name), label, text));
    }
  } else {
    if (!field(key)) {
      TseRefuse(cancel, caption + QStringLiteral("不是数据表中的字段，不能保存"));
      return;
    }
    sets << qMakePair(key, TseColumnValue(TseRule::Item, grid->ColDataType(col), field(key), caption, value));
  }
  QStringList assignments;
  for (const auto& [name, v] : sets) {
    if (!v.refusal.isEmpty()) {
      TseRefuse(cancel, v.refusal);
      return;
    }
    assignments << name + QStringLiteral(" = ") + v.sql;
  }
  const QString sql = QStringLiteral("Update ") + mstrTableName + QStringLiteral(" Set ") +
                      assignments.join(QStringLiteral(", ")) + QStringLiteral(" Where ID=") +
                      QString::number(TseRowID(grid, row)) + QStringLiteral(" ");
  if (!Db()->Execute(sql)) {
    mdlFile::WriteErrorLog(this, QStringLiteral("grdPage_ValidateEdit"), sql, Db()->LastError());
    TseRefuse(cancel, caption + QStringLiteral("保存失败"));
    return;
  }
  if (!pick) return;
  const int colCode = grid->ColIndex(QStringLiteral("Code"));
  const int colName = grid->ColIndex(QStringLiteral("Name"));
  if (isPick && colCode > 0) grid->SetTextMatrix(row, colCode, pickCode);
  if (colName > 0) grid->SetTextMatrix(row, colName, pick->name);
  if (isPick && pick->name.contains(QLatin1Char('\r'))) grid->SetRowHeight(row, 600);
}
