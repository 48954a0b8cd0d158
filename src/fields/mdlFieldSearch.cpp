#include "fields/mdlFieldSearch.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QWidget>
#include <cmath>
#include <limits>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/mdlFieldEvents.h"
#include "fields/mdlFieldLayout.h"
#include "fields/mdlFieldXfer.h"
#include "lists/mdlCmbList.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/ModalSeam.h"
#include "trees/mdlIndex.h"
#include "system/SysGlobals.h"

namespace mdlControl {

// Private helpers. SelectedGroupIds stands in for a service of the group-tree module, which is
// not in the tree yet; it is kept here so that the module's version can replace it.
namespace fieldsearch_detail {

const QString kFieldSearchSource = QStringLiteral("mdlControl");
const QString kAll = QStringLiteral("所有");

// The leading number of a configuration value, rounded half to even; error 6 when it does not
// fit a 32-bit integer.
qint32 ConfigLng(const QVariant& v) {
  const double d = std::nearbyint(vb::Val(v));
  if (!std::isfinite(d) || d < std::numeric_limits<qint32>::min() ||
      d > std::numeric_limits<qint32>::max())
    RaiseError(VbErr::Overflow, QStringLiteral("溢出"));
  return qint32(d);
}

// The group ID of a tree entry key ("12K" gives 12).
qint64 KeyNumber(const QString& key) { return qint64(vb::Val(key)); }

// The selected group and every entry below it that is indented deeper: "3,7,9".
QString SelectedGroupIds(const ImageCombo* tree) {
  const int sel = tree->SelectedIndex();
  if (sel < 1) return {};
  const int depth = tree->ItemIndentation(sel);
  QStringList ids{QString::number(KeyNumber(tree->ItemKey(sel)))};
  for (int i = sel + 1; i <= tree->ItemCount() && tree->ItemIndentation(i) > depth; ++i)
    ids << QString::number(KeyNumber(tree->ItemKey(i)));
  return ids.join(QLatin1Char(','));
}

// The item the panel made for a control AddCtrl has just returned.
ControlItem* ItemOf(ControlItems& panel, QWidget* ctl) {
  if (!ctl) return nullptr;
  const QList<ControlItem*> items = panel.Items();
  for (int i = items.size() - 1; i >= 0; --i)
    if (items[i]->mCtrl == ctl) return items[i];
  return nullptr;
}

// Kinds of condition field.
enum class SearchKind { List, NumberRange, DateRange, GroupTree };

SearchKind KindOf(qint32 dataType) {
  if (dataType == 3 || dataType == 5) return SearchKind::NumberRange;
  if (dataType == 7) return SearchKind::DateRange;
  return SearchKind::List;
}

// Sets a control's tag when it was made (a refused name makes none).
void TagCtl(QWidget* ctl, const QString& tag) {
  if (ctl) SetControlTag(ctl, tag);
}

QString CaptionOf(const ControlItem* item) {
  return item->Caption.isEmpty() ? item->FieldName : item->Caption;
}

// A condition could not be built from the item's text: the message names the field.
[[noreturn]] void FailItem(const ControlItem* item, const QString& text, const QString& what,
                           QString* failedField) {
  *failedField = item->FieldName;
  RaiseError(VbErr::TypeMismatch,
             CaptionOf(item) + QStringLiteral("：“") + text + QStringLiteral("”") + what);
}

// The column a range bound or date field names: its tag, or its own code when it has none.
QString ColumnOf(const ControlItem* item) {
  const QString tag = ControlTag(item->mCtrl);
  return tag.isEmpty() ? item->FieldName : tag;
}

// A range bound made by the search panel: code = tag & suffix ("Agestart" tagged "Age").
bool IsBound(const ControlItem* item, const QString& suffix) {
  if (!item->FieldName.endsWith(suffix, Qt::CaseSensitive)) return false;
  const QString tag = ControlTag(item->mCtrl);
  return !tag.isEmpty() && item->FieldName.compare(tag + suffix, Qt::CaseInsensitive) == 0;
}

// The date condition of a date field: from day D on (">=#D#"), or up to day D ("<=#D#").
QString DateCondition(const ControlItem* item, const QDate& d) {
  const bool upper = IsBound(item, QStringLiteral("end"));
  return QStringLiteral(" and ") + ColumnOf(item) +
         (upper ? QStringLiteral("<=") : QStringLiteral(">=")) + SearchDateLiteral(d);
}

// The period combo placed before a date range (its own code, the range's fields code&"start"
// and code&"end"): a period only moves the two date fields and is no condition itself.
bool IsPeriodCombo(ControlItems& panel, const ControlItem* item) {
  const ControlItem* start = panel.GetItem(item->FieldName + QStringLiteral("start"));
  return start && start != item &&
         (start->ControlType == CtrlDTPicker || start->ControlTypeEx == kCtrlExDateAsText);
}

// The entry of a combo that its text names: the selected entry when its text is the combo's,
// else the entry of that text; -1 for none.
int EntryOfText(const QComboBox* cmb, const QString& text) {
  const int cur = cmb->currentIndex();
  if (cur >= 0 && cmb->itemText(cur) == text) return cur;
  return cmb->findText(text, Qt::MatchFixedString);
}

qint64 EntryData(const QComboBox* cmb, int index) {
  if (auto* f = qobject_cast<const FieldComboBox*>(cmb)) return f->ItemData(index);
  return qint64(vb::Val(cmb->itemData(index)));
}

// The condition one item of a panel gives ("" for none). Raises error 13 (and names the item
// in *failed) when its text cannot be read as what its column holds.
QString ItemCondition(ControlItems& panel, const ControlItem* item, Recordset* rs, int matchMode,
                      QString* failed) {
  switch (item->ControlType) {
    case CtrlDTPicker: {
      bool ok = false;
      const QDateTime d = vb::CDate(item->Value(), &ok);
      if (!ok) FailItem(item, item->Text(), QStringLiteral("不是有效的日期，请重新输入！"), failed);
      return DateCondition(item, d.date());
    }
    case CtrlTextBox: {
      const QString text = item->Text();
      if (item->ControlTypeEx == kCtrlExDateAsText) {
        // An emptied date box sets no bound, as an empty number bound does.
        if (vb::Trim(text).isEmpty()) return {};
        bool ok = false;
        const QDateTime d = vb::CDate(text, &ok);
        if (!ok) FailItem(item, text, QStringLiteral("不是有效的日期，请重新输入！"), failed);
        return DateCondition(item, d.date());
      }
      // Free text is searched through combo boxes; text boxes are number bounds only.
      const bool upper = IsBound(item, QStringLiteral("end"));
      const bool lower = !upper && IsBound(item, QStringLiteral("start"));
      if ((!upper && !lower) || vb::Trim(text).isEmpty()) return {};
      // The whole text is the number, as the search bar reads one: "abc", "12abc" or "２５"
      // bound nothing and are refused rather than read as 0 or 12. CDbl passes over the blanks
      // around it and takes no infinite number.
      bool ok = false;
      const double v = vb::CDbl(text, &ok);
      if (!ok)
        FailItem(item, text, QStringLiteral("不是有效的数字，请重新输入！"), failed);
      return QStringLiteral(" and ") + ColumnOf(item) +
             (upper ? QStringLiteral("<=") : QStringLiteral(">=")) + SearchNumberLiteral(v);
    }
    case CtrlImageCombo: {
      if (item->FieldName != QLatin1String("GroupID") || !item->cmbTree) return {};
      const QString ids = SelectedGroupIds(item->cmbTree);
      if (ids.isEmpty()) return {};
      return QStringLiteral(" and ") + item->FieldName + QStringLiteral(" In (") + ids +
             QLatin1Char(')');
    }
    case CtrlComboBox: {
      QComboBox* cmb = item->cmbBox;
      const QString text = item->Text();
      if (!cmb || text == kAll || text.isEmpty()) return {};
      // Each combo is judged by its own column: nothing carries over from the items before it.
      bool isNum = false, isDate = false;
      if (rs) {
        for (int pass = 0; pass < 2; ++pass) {
          Field* f = rs->Fields(item->FieldName);
          if (!f) {
            LogTrappedError(kFieldSearchSource, QStringLiteral("GetSearchSql"),
                            QStringLiteral("字段出错：") + item->FieldName, VbErr::ItemNotFound,
                            QString::number(VbErr::ItemNotFound) + rs->LastError());
            continue;
          }
          if (pass == 0)
            isNum = adotypes::IsNumFieldType(f->Type());
          else
            isDate = adotypes::IsDateFieldType(f->Type());
        }
      }
      if (isDate || IsPeriodCombo(panel, item)) return {};
      if (isNum) {
        // A coded column: the entry's item data; a text that names no entry is refused.
        const int idx = EntryOfText(cmb, text);
        if (idx < 0) FailItem(item, text, QStringLiteral("不在列表中，请从列表中选择！"), failed);
        return QStringLiteral(" and ") + item->FieldName + QLatin1Char('=') +
               QString::number(EntryData(cmb, idx));
      }
      // A NUL ends the statement's text on either engine.
      if (text.contains(QChar(0)))
        FailItem(item, QString(text).remove(QChar(0)), QStringLiteral("含有空字符(NUL)，不能查询！"), failed);
      // "%", "_" and the backslash are matched as typed, alike on both engines.
      if (matchMode == 1) return QStringLiteral(" and ") + LikeContains(item->FieldName, text);
      return QStringLiteral(" and ") + item->FieldName + QStringLiteral("='") + SqlEsc(text) +
             QLatin1Char('\'');
    }
    default:  // labels, buttons, check boxes, pictures, up-downs, grids
      return {};
  }
}

}  // namespace fieldsearch_detail

// ---- search panels -------------------------------------------------------------------------

QString GetGroupTableName(qint32 gridType) {
  const qint64 t = gridType;
  if (t > 2000 && t < 2999) return QStringLiteral("Pub_CusGroup");
  if (t > 3000 && t < 3999) return QStringLiteral("Mem_Group");
  if (t > 4000 && t < 5000) return QStringLiteral("HT_Group");
  if (t > 5000 && t < 7000) return QStringLiteral("Equip_Group");
  if (t > 7000 && t < 7999)
    return gSys.MergeDeptGroup == 1 ? QStringLiteral("Sys_UGroup") : QStringLiteral("RS_EmpGroup");
  return {};
}

void InitDynamicControlSql(ControlItems* panel, QWidget* host, QWidget* frame, qint32 gridType,
                           qint32 mode) {
  using namespace fieldsearch_detail;
  if (!panel) return;
  ErrorTrap(kFieldSearchSource, QStringLiteral("InitDynamicControlSql"), [&] {
    const QString n = QString::number(gridType);
    const QString sql =
        mode == 2 ? QStringLiteral("SELECT * From GridDisp Where GridType =") + n +
                        QStringLiteral("  And SQLFlag=1 Order By OrderNo")
                  : QStringLiteral("SELECT DBTblList.*, GridDisp.*,GridDisp.Caption AS Title") +
                        QStringLiteral(
                            " FROM DBTblList INNER JOIN GridDisp ON DBTblList.GridType = "
                            "GridDisp.GridType ") +
                        QStringLiteral(" Where GridDisp.GridType=") + n +
                        QStringLiteral(" And SQLFlag=1 Order By GridDisp.OrderNo");
    if (!gDbSys) RaiseError(VbErr::ObjectNotSet, QStringLiteral("系统配置库未打开"));
    RecordsetPtr rs = gDbSys->OpenRs(sql);
    if (!rs) RaiseError(VbErr::AdoFailed, gDbSys->LastError());
    if (rs->RecordCount() > 0) {
      panel->SetForm(host, frame);
      if (mode == 0) panel->SetRemarkTextBox(host, 3);
      // A layout error is logged by the layout itself; the group tree still follows.
      if (mode == 1)
        InitControlsEx1(*panel, *rs);
      else
        InitControlsEx(*panel, *rs, mode);
    }

    ControlItem* item = panel->GetItem(QStringLiteral("GroupID"));
    const QString table = GetGroupTableName(gridType);
    if (item && !item->IsLoadList && !table.isEmpty()) {
      if (!item->cmbTree) RaiseError(VbErr::ObjectNotSet, QStringLiteral("GroupID 不是分组下拉框"));
      if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("数据库未连接"));
      SetControlTag(item->cmbTree, table);
      mdlIndex::LoadIndexAllEx(item->cmbTree, *gSys.DB, 1, 0);
      item->IsLoadList = true;
    }
  });
}

void InitControlsEx(ControlItems& panel, Recordset& rs, qint32 mode) {
  using namespace fieldsearch_detail;
  ErrorTrap(kFieldSearchSource, QStringLiteral("InitControlsEx"), [&] {
    qint32 lblWidth = 1000, colWidth = 2500, rowHeight = 300, spaceCol = 100, spaceRow = 100;
    qint32 allowance = 350;
    if (mode == 0) {
      lblWidth = ConfigLng(rs.Value(QStringLiteral("lblWidth")));
      colWidth = ConfigLng(rs.Value(QStringLiteral("ColWidth")));
      rowHeight = ConfigLng(rs.Value(QStringLiteral("RowHeight")));
      spaceCol = ConfigLng(rs.Value(QStringLiteral("SpaceColWidth")));
      spaceRow = ConfigLng(rs.Value(QStringLiteral("SpaceRowHeight")));
      allowance = 0;
    }
    const qint32 perRow = mode == 2 ? 6 : 4;
    const qint64 p = qint64(lblWidth) + colWidth + spaceCol;
    const auto& listKeys = mdlSystem::SysComboListDict();
    const QString captionColumn = mode == 2 ? QStringLiteral("Caption") : QStringLiteral("Title");

    qint64 top = 120;
    qint64 prevHeight = 0;
    qint32 slot = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
      const QString key = vb::CStr(rs.Value(QStringLiteral("Key")));
      const QString caption = vb::CStr(rs.Value(captionColumn));
      const qint32 dataType = ConfigLng(rs.Value(QStringLiteral("DataType")));
      SearchKind kind = KindOf(dataType);
      if (kind != SearchKind::List && slot == 4) slot = 6;
      if (key == QLatin1String("GroupID")) kind = SearchKind::GroupTree;
      if (slot > perRow || slot % perRow == 0) {
        slot = 0;
        top += spaceRow + prevHeight;
      }
      const qint64 left = slot / 2 * p + 120;
      const qint64 cl = left + lblWidth - spaceCol;
      const qint64 width = qint64(colWidth) + spaceCol - allowance;
      const qint64 height = rowHeight;
      auto at = [](qint64 v) {
        if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
          RaiseError(VbErr::Overflow, QStringLiteral("溢出"));
        return qint32(v);
      };

      panel.AddCtrl(CtrlLabel, key, caption, at(left), at(top + 50), lblWidth, at(height));
      switch (kind) {
        case SearchKind::NumberRange: {
          TagCtl(panel.AddCtrl(CtrlTextBox, key + QStringLiteral("start"),
                               caption + QStringLiteral("从"), at(cl), at(top), at(width),
                               at(height), 0, dataType),
                 key);
          panel.AddCtrl(CtrlLabel, key + QStringLiteral("end"), QStringLiteral("至"), at(left + p),
                        at(top), lblWidth, at(height));
          TagCtl(panel.AddCtrl(CtrlTextBox, key + QStringLiteral("end"), caption,
                               at(left + p + lblWidth - spaceCol), at(top), at(width), at(height),
                               0, dataType),
                 key);
          slot += 2;
          break;
        }
        case SearchKind::DateRange: {
          QWidget* period =
              panel.AddCtrl(CtrlComboBox, key, caption, at(cl), at(top), 1200, at(height));
          TagCtl(period, key);
          if (ControlItem* it = ItemOf(panel, period)) it->SetText(kAll);
          QWidget* start = panel.AddCtrl(CtrlDTPicker, key + QStringLiteral("start"),
                                         caption + QStringLiteral("从"), at(cl + 1300), at(top),
                                         at(width - 600), at(height), 0, dataType, 1);
          TagCtl(start, key);
          if (ControlItem* it = ItemOf(panel, start)) it->SetValue(vb::EmptySearchDate());
          panel.AddCtrl(CtrlLabel, key + QStringLiteral("end"), QStringLiteral("至"),
                        at(left + p + 900), at(top), lblWidth, at(height));
          QWidget* end = panel.AddCtrl(CtrlDTPicker, key + QStringLiteral("end"), caption,
                                       at(left + p + lblWidth - spaceCol), at(top), at(width - 600),
                                       at(height), 0, dataType, 1);
          if (ControlItem* it = ItemOf(panel, end))
            it->SetValue(QDateTime(QDate::currentDate().addDays(1), QTime(0, 0)));
          TagCtl(end, key);
          slot += 2;
          break;
        }
        case SearchKind::List: {
          QWidget* ctl =
              panel.AddCtrl(CtrlComboBox, key, caption, at(cl), at(top), at(width), at(height));
          if (auto* cmb = qobject_cast<QComboBox*>(ctl)) {
            if (auto* f = qobject_cast<FieldComboBox*>(cmb))
              f->AddItem(kAll);
            else
              cmb->addItem(kAll);
            InitCmbByField(cmb, key);
          }
          break;
        }
        case SearchKind::GroupTree:
          panel.AddCtrl(CtrlImageCombo, key, caption, at(cl), at(top), at(width), at(height));
          break;
      }

      const QString std = fieldxfer::GetStdFieldName(key);
      if (kind != SearchKind::GroupTree &&
          (listKeys.contains(std.toLower()) || HasLookupButton(std) == 1))
        panel.AddCtrl(CtrlCommandButton, key, QStringLiteral("..."), at(cl + width), at(top), 350,
                      at(height));
      prevHeight = height;
      slot += 2;
    }
  });
}

void InitControlsEx1(ControlItems& panel, Recordset& rs) {
  using namespace fieldsearch_detail;
  ErrorTrap(kFieldSearchSource, QStringLiteral("InitControlsEx1"), [&] {
    qint32 top = 120;
    qint32 prevHeight = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
      const QString key = vb::CStr(rs.Value(QStringLiteral("Key")));
      const QString caption = vb::CStr(rs.Value(QStringLiteral("Title")));
      const qint32 dataType = ConfigLng(rs.Value(QStringLiteral("DataType")));
      const SearchKind kind = KindOf(dataType);
      top += 100 + prevHeight;

      panel.AddCtrl(CtrlLabel, key, caption, 120, top + 50, 1000, 300);
      switch (kind) {
        case SearchKind::NumberRange:
          // "从" box, "至" and "至" box side by side in the field's column (1020 to 3120).
          TagCtl(panel.AddCtrl(CtrlTextBox, key + QStringLiteral("start"),
                               caption + QStringLiteral("从"), 1020, top, 1050, 300, 0, dataType),
                 key);
          panel.AddCtrl(CtrlLabel, key + QStringLiteral("end"), QStringLiteral("至"), 2070, top,
                        200, 300);
          TagCtl(panel.AddCtrl(CtrlTextBox, key + QStringLiteral("end"), caption, 2270, top, 850,
                               300, 0, dataType),
                 key);
          break;
        case SearchKind::List: {
          QWidget* ctl = panel.AddCtrl(CtrlComboBox, key, caption, 1020, top, 2100, 300);
          if (auto* cmb = qobject_cast<QComboBox*>(ctl)) {
            if (auto* f = qobject_cast<FieldComboBox*>(cmb))
              f->AddItem(kAll);
            else
              cmb->addItem(kAll);
            if (InitCmbByField(cmb, key) == 1)
              panel.AddCtrl(CtrlCommandButton, key, QStringLiteral("..."), 3120, top, 350, 300);
          }
          break;
        }
        case SearchKind::GroupTree:  // the narrow panel has no group tree
          break;
        case SearchKind::DateRange: {
          QWidget* period = panel.AddCtrl(CtrlComboBox, key, caption, 1020, top, 1200, 300);
          TagCtl(period, key);
          if (ControlItem* it = ItemOf(panel, period)) it->SetText(kAll);
          // Date text boxes (an optional date field): the narrow panel has no pickers.
          QWidget* start =
              panel.AddCtrl(CtrlDTPicker, key + QStringLiteral("start"),
                            caption + QStringLiteral("从"), 2320, top, 1500, 300, 0, dataType, 0);
          TagCtl(start, key);
          if (ControlItem* it = ItemOf(panel, start))
            it->SetText(vb::FormatDateYMD(vb::EmptySearchDate()));
          top += 100 + 300;
          panel.AddCtrl(CtrlLabel, key + QStringLiteral("end"), QStringLiteral("至"), 220, top,
                        1000, 300);
          QWidget* end = panel.AddCtrl(CtrlDTPicker, key + QStringLiteral("end"), caption, 1020,
                                       top, 1500, 300, 0, dataType, 0);
          if (ControlItem* it = ItemOf(panel, end))
            it->SetText(vb::FormatDateYMD(QDateTime(QDate::currentDate().addDays(1), QTime(0, 0))));
          TagCtl(end, key);
          break;
        }
      }
      prevHeight = 300;
    }
  });
}

// ---- search conditions -----------------------------------------------------------------------

QString SearchDateLiteral(const QDate& date) {
  return QLatin1Char('#') + date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('#');
}

QString SearchNumberLiteral(double value) { return vb::CStr(value); }

SearchSqlResult BuildSearchSql(ControlItems& panel, Recordset* rs, qint32 matchMode, const SearchSkip& skip) {
  using namespace fieldsearch_detail;
  SearchSqlResult result;
  QString sql;
  QString failed;
  CaughtError err;
  const bool ran = TryRun(
      [&] {
        for (ControlItem* item : panel.Items())
          if (item && item->mCtrl && item->IsMul == 0 && !(skip && skip(*item)))
            sql += ItemCondition(panel, item, rs, matchMode, &failed);
      },
      &err);
  if (!ran) {
    result.ok = false;
    result.field = failed;
    result.message =
        failed.isEmpty() ? QStringLiteral("查询条件出错：") + err.description : err.description;
    return result;
  }
  result.sql = sql;
  return result;
}

SearchSqlResult GetSearchSql(ControlItems& panel, Recordset* rs, qint32 matchMode, const SearchSkip& skip) {
  SearchSqlResult result = BuildSearchSql(panel, rs, matchMode, skip);
  if (!result.ok) {
    MsgBox(result.message, vbExclamation);
    if (!result.field.isEmpty())
      if (ControlItem* item = panel.GetItem(result.field)) ResumeNext([&] { item->SetFocus(); });
  }
  return result;
}

}  // namespace mdlControl
