#include "fields/mdlFieldXfer.h"

#include <QDateTime>
#include <cmath>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "lists/mdlComboFill.h"
#include "fields/mdlFieldEvents.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridOper.h"
#include "lists/mdlCmbList.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/Recordset.h"
#include "platform/os/HttpGet.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"

namespace fieldxfer {

bool StrToBool(const QString& text) {
  if (text.isEmpty()) return false;
  bool ok = false;
  const bool b = vb::CBool(text, &ok);
  return ok && b;
}

bool IsExistRsField(const Recordset* rs, const QString& name) {
  return rs && rs->HasField(name);
}

QString GetHttpUrl(const QString& relativePath) {
  QString base = vb::Trim(mdlSystem::GetParmValue(QStringLiteral("ServerHTTP")));
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  if (!base.startsWith(QLatin1String("http"), Qt::CaseInsensitive))
    base = QStringLiteral("http://") + base;
  return base + QLatin1Char('/') + relativePath;
}

QString DatePickerText(const ControlItem* item) {
  if (!item || !item->dtp) return QString();
  const QDateTime v = item->dtp->Value();
  if (!v.isValid()) return QString();
  if (v.date() == DTPicker::EmptyDate()) return QStringLiteral("1901-01-01");
  if (v.time() == QTime(0, 0)) return vb::FormatDateYMD(v);
  return vb::FormatDateTimeYMDHMS(v);
}

bool NumberFromText(const QString& text, double* out) {
  const QString t = vb::Trim(text);
  if (t.isEmpty()) {
    *out = 0;
    return true;
  }
  if (t.contains(QLatin1Char(','))) {
    static const QRegularExpression grouped(QStringLiteral(R"(^[-+]?\d{1,3}(,\d{3})+([.eEdD].*)?$)"));
    if (!grouped.match(t).hasMatch()) return false;
  }
  bool ok = false;
  *out = vb::CDbl(t, &ok);
  return ok;
}

}  // namespace fieldxfer

namespace mdlControl {

namespace fieldxfer_detail {

using adotypes::GetFieldTypeClass;
using adotypes::IsNumFieldType;

// Field codes never transferred ("objcode" only when the recordset has that column).
bool IsSerialSkipField(const QString& field, const Recordset* rs) {
  // Asked for every field of every record a panel shows: compared in place, not lowered.
  auto is = [&field](QLatin1String code) { return field.compare(code, Qt::CaseInsensitive) == 0; };
  if (is(QLatin1String("pwdex")) || is(QLatin1String("oldpwd")) || is(QLatin1String("groupname")) ||
      is(QLatin1String("objname")))
    return true;
  if (is(QLatin1String("objcode"))) return !fieldxfer::IsExistRsField(rs, field);
  return false;
}

// Combo fields that store the selected entry's item data number instead of its text.
bool IsCodedComboField(const QString& lowerCode) {
  static const QSet<QString> kCodes = {
      QStringLiteral("stockio"),     QStringLiteral("htsftype"),   QStringLiteral("groupid"),
      QStringLiteral("objid"),       QStringLiteral("mtltype"),    QStringLiteral("colorgroupid"),
      QStringLiteral("sizegroupid"), QStringLiteral("jhtype"),     QStringLiteral("flowid"),
      QStringLiteral("dbid"),        QStringLiteral("permid")};
  return kCodes.contains(lowerCode);
}

bool IsWarehouseField(const QString& lowerCode) {
  return lowerCode == QLatin1String("inck") || lowerCode == QLatin1String("outck") ||
         lowerCode == QLatin1String("ckset");
}

qint32 ComboItemData(const QComboBox* c, int index) {
  if (index < 0 || index >= c->count()) return 0;
  return qint32(vb::Val(c->itemData(index)));
}

// The leading number of an image-combo key ("12K" gives 12).
double KeyNumber(const QString& key) { return vb::Val(key); }

// The column's value as text; Null (and a missing column) give the empty text. A stored date
// is read as its text, without a date made of it and written out again.
QString ColumnText(Recordset* rs, const QString& field) {
  const int index = rs->FieldIndex(field);
  return index < 0 ? vb::CStr(rs->Value(field)) : rs->ValueText(index);
}

// The column's ADO type; -1 when the recordset has no such column.
int ColumnType(Recordset* rs, const QString& field) {
  Field* f = rs->Fields(field);
  return f ? f->Type() : -1;
}

// Whether a combo entry whose text equals the value is looked up instead of setting the text.
bool IsCmbTextMatch(ControlItem* item) {
  return item->FieldName.compare(QLatin1String("zjmethod"), Qt::CaseInsensitive) == 0;
}

void LoadListOnce(ControlItem* item) {
  if (item->IsLoadList || !item->cmbBox) return;
  mdlSystem::LoadCmbList(item->cmbBox, item->FieldName, true, 0);
  item->IsLoadList = true;
}

// Raises an error the walk stops at, with VB's number for a value the column refused.
[[noreturn]] void RaiseRefused(Recordset* rs, const QString& field) {
  RaiseError(rs->LastErrorNumber() ? rs->LastErrorNumber() : VbErr::TypeMismatch,
             rs->LastError().isEmpty() ? QStringLiteral("类型不匹配") : rs->LastError(), field);
}

// Writes the field value into the column by the column's type class. A missing column is
// passed over. A text the column's class cannot hold as typed (no number, no real date, a NUL
// character a server text would be cut at) sets why and writes nothing.
void WriteColumn(Recordset* rs, const QString& field, QString value, QString* why) {
  Field* f = rs->Fields(field);
  if (!f) return;
  QVariant v;
  switch (GetFieldTypeClass(f->Type())) {
    case 1: {
      double d = 0;
      if (!fieldxfer::NumberFromText(value, &d)) {
        *why = QStringLiteral("不是有效的数字，请重新输入！");
        return;
      }
      const int t = f->Type();
      // A fraction is no whole number: refused rather than rounded behind the user's back.
      if (adotypes::IsWholeFieldType(t) && d != std::trunc(d)) {
        *why = QStringLiteral("不是整数，请重新输入！");
        return;
      }
      if (t == 20 || t == 21) {
        if (!(d > -9.2e18 && d < 9.2e18)) RaiseError(VbErr::Overflow, QStringLiteral("溢出"), field);
        v = qlonglong(qRound64(d));
      } else if (t == 2 || t == 3 || (t >= 16 && t <= 19)) {
        bool ok = false;
        const qint32 l = vb::CLng(d, &ok);
        if (!ok) RaiseError(VbErr::Overflow, QStringLiteral("溢出"), field);
        v = l;
      } else {
        v = d;
      }
      break;
    }
    case 2: {
      const QString t = vb::Trim(value);
      bool ok = false;
      const QDateTime dt = t.isEmpty() ? QDateTime() : vb::CDate(t, &ok);
      if (!t.isEmpty() && !(ok && vb::IsDate(t))) {
        *why = QStringLiteral("不是有效的日期，请重新输入！");
        return;
      }
      // The empty date of field panels is saved as no date.
      if (ok && !(dt.date() == DTPicker::EmptyDate() && dt.time() == QTime(0, 0))) v = dt;
      break;
    }
    case 3:
      v = fieldxfer::StrToBool(value);
      break;
    default:
      if (value.contains(QChar(0))) {
        *why = QStringLiteral("含有不能保存的空字符(NUL)，请删除后再保存！");
        return;
      }
      v = value;
      break;
  }
  if (!f->SetValue(v)) RaiseRefused(rs, field);
}

// ---- combo boxes ------------------------------------------------------------------------

void LoadCodeCombo(Recordset* rs, ControlItem* item, int column, const QString& value) {
  QComboBox* cmb = item->cmbBox;
  if (!cmb) return;
  if (column < 0) return;  // no such column: the combo keeps its selection
  const QString lower = item->FieldName.toLower();
  Field* f = rs->Fields(column);
  const int type = f ? f->Type() : -1;
  if (type < 0) return;

  if (IsNumFieldType(type)) {
    LoadListOnce(item);
    const double n = vb::Val(value);
    int found = -1;
    for (int i = 0; i < cmb->count(); ++i)
      if (ComboItemData(cmb, i) == n) found = i;
    if (found >= 0) cmb->setCurrentIndex(found);
  } else {
    const bool textMatch = IsCmbTextMatch(item);
    if (IsWarehouseField(lower)) item->SetText(gSet.DftCK);
    if (textMatch) {
      LoadListOnce(item);
      int found = -1;
      for (int i = 0; i < cmb->count(); ++i)
        if (cmb->itemText(i) == value) found = i;
      if (found >= 0) cmb->setCurrentIndex(found);
    } else if (!(IsWarehouseField(lower) && value.isEmpty())) {
      // A record without a warehouse shows the user's default one.
      item->SetText(value);
    }
  }

  if (lower == QLatin1String("yhtype"))
    SetControlTag(cmb, ColumnText(rs, QStringLiteral("YHTypeVal")));
  else if (lower == QLatin1String("memgrade"))
    SetControlTag(cmb, ColumnText(rs, QStringLiteral("YHAgio")));
}

// What a field gives when saved: a value to write, nothing to write, or a text the column
// cannot take (the user is told why and the save stops).
enum class SaveKind { Write, Skip, Refuse };

// The entry a combo's text stands for: the selected one when it shows that text, else the
// first entry of that text; -1 for none.
int EntryOfComboText(const QComboBox* cmb, const QString& text) {
  const int cur = cmb->currentIndex();
  if (cur >= 0 && cur < cmb->count() && cmb->itemText(cur) == text) return cur;
  return cmb->findText(text, Qt::MatchExactly);
}

QString RefusalText(const ControlItem* item, const QString& text, const QString& why) {
  const QString name = item->Caption.isEmpty() ? item->FieldName : item->Caption;
  // A NUL would end the message box's text.
  return name + QStringLiteral("：“") + QString(text).remove(QChar(0)) + QStringLiteral("”") + why;
}

// The value a combo saves. A text that stands for no number the column could hold is refused
// (refusal says why) rather than written as 0 or left out while the save reports success.
SaveKind SaveCodeCombo(Recordset* rs, ControlItem* item, QString* value, QString* refusal) {
  QComboBox* cmb = item->cmbBox;
  const QString lower = item->FieldName.toLower();
  value->clear();
  if (!cmb) return SaveKind::Skip;
  const int index = cmb->currentIndex();
  const bool selected = index >= 0 && index < cmb->count();

  if (IsCodedComboField(lower)) {
    // The stored value is the entry's number; an emptied box saves 0.
    const QString text = item->Text();
    const int entry = selected ? index : EntryOfComboText(cmb, text);
    if (entry >= 0) {
      *value = QString::number(ComboItemData(cmb, entry));
      return SaveKind::Write;
    }
    if (vb::Trim(text).isEmpty()) return SaveKind::Write;
    *refusal = RefusalText(item, text, QStringLiteral("不在列表中，请从列表中选择！"));
    return SaveKind::Refuse;
  }
  if (lower == QLatin1String("yhtype")) {
    *value = cmb->currentText();
    if (Field* f = rs->Fields(QStringLiteral("YHTypeVal")))
      if (!f->SetValue(vb::Val(ControlTag(cmb)))) RaiseRefused(rs, QStringLiteral("YHTypeVal"));
    return SaveKind::Write;
  }
  if (lower == QLatin1String("zjmethod")) {
    *value = cmb->currentText();
    if (selected)
      if (Field* f = rs->Fields(QStringLiteral("ZJType")))
        if (!f->SetValue(ComboItemData(cmb, index))) RaiseRefused(rs, QStringLiteral("ZJType"));
    return SaveKind::Write;
  }

  const QString text = item->Text();
  const int type = ColumnType(rs, item->FieldName);
  if (type >= 0 && IsNumFieldType(type)) {
    // A number column was shown by the item data of its entry: save that number again (its
    // text would save as 0). A typed number is saved as typed; an emptied box saves 0.
    const int entry = EntryOfComboText(cmb, text);
    if (entry >= 0) {
      *value = QString::number(ComboItemData(cmb, entry));
      return SaveKind::Write;
    }
    const QString typed = vb::Trim(text);
    double unused = 0;
    if (fieldxfer::NumberFromText(typed, &unused)) {
      *value = typed;
      return SaveKind::Write;
    }
    *refusal = RefusalText(item, text, QStringLiteral("不是有效的数字，请重新输入！"));
    return SaveKind::Refuse;
  }
  *value = text;
  return SaveKind::Write;
}

// ---- tree drop-downs --------------------------------------------------------------------

void LoadCmbTree(Recordset* rs, ControlItem* item) {
  ImageCombo* tree = item->cmbTree;
  if (!tree) return;
  const QString field = item->FieldName;
  const int type = ColumnType(rs, field);
  if (type < 0) return;
  const QString value = ColumnText(rs, field);
  if (IsNumFieldType(type)) {
    const double n = vb::Val(value);
    int found = 0;
    for (int i = 1; i <= tree->ItemCount(); ++i)
      if (KeyNumber(tree->ItemKey(i)) == n) found = i;
    if (found > 0) tree->SetSelectedIndex(found);
  } else {
    item->SetText(value);
    if (tree->ItemCount() == 0) LoadCmbTreeList(item);
    int found = 0;
    for (int i = 1; i <= tree->ItemCount(); ++i)
      if (tree->ItemText(i) == value) found = i;
    if (found > 0) tree->SetSelectedIndex(found);
  }
}

bool SaveCmbTree(Recordset* rs, ControlItem* item, QString* value) {
  ImageCombo* tree = item->cmbTree;
  value->clear();
  if (!tree) return false;
  const int type = ColumnType(rs, item->FieldName);
  if (type >= 0 && IsNumFieldType(type)) {
    const int sel = tree->SelectedIndex();
    // No entry chosen: the stored group stays.
    if (sel < 1) return false;
    *value = vb::CStr(KeyNumber(tree->ItemKey(sel)));
    return true;
  }
  *value = tree->currentText();
  return true;
}

// ---- pictures and grids -----------------------------------------------------------------

void LoadPictureField(ControlItem* item, const QString& path) {
  PictureBox* pic = item->picBox;
  if (!pic) return;
  bool loaded = false;
  QPixmap pm;
  if (gParm.ImgSaveMode == 1) {
    if (path.isEmpty()) return;
    pm = fieldxfer::LoadPicturePath(fieldxfer::EncodeUrlPath(fieldxfer::GetHttpUrl(path)), loaded);
    if (!loaded) {
      pic->Cls();
      return;
    }
  } else {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return;
    pm = fieldxfer::LoadPicturePath(path, loaded);
    // A file that cannot be read repaints what the box holds.
    if (!loaded) {
      pic->update();
      return;
    }
  }
  pic->SetPicture(pm);
  pic->update();
}

void LoadGridField(ControlItem* item, const QString& json) {
  FlexGrid* grid = item->Grid;
  if (!grid) return;
  mdlGridEx::InitGridStyle(grid);
  mdlGridEx::PrepareGrid(grid, 200, true, 0);
  mdlGridEx::LoadGridByJson(grid, json);
  mdlGridEx::GridAddOperMoveCol(grid);
}

// ---- one field each way -----------------------------------------------------------------

void LoadField(ControlItems* ctrls, Recordset* rs, ControlItem* item, QString& value) {
  const QString& field = item->FieldName;
  // The column is looked up once for all the field's steps.
  const int column = rs->FieldIndex(field);
  const bool hasColumn = column >= 0;
  if (hasColumn) value = rs->ValueText(column);

  switch (item->ControlType) {
    case CtrlTextBox:
      item->SetText(value);
      break;
    case CtrlComboBox:
      LoadCodeCombo(rs, item, column, value);
      break;
    case CtrlDTPicker:
      if (item->dtp) {
        bool ok = false;
        const QDateTime dt = value.isEmpty() ? QDateTime() : vb::CDate(value, &ok);
        item->dtp->SetValue(ok ? dt : QDateTime(DTPicker::EmptyDate(), QTime(0, 0)));
      }
      break;
    case CtrlCheckBox:
      if (item->chkBox) {
        const QString b = value.isEmpty() ? QStringLiteral("False") : value;
        bool ok = false;
        const bool on = vb::CBool(b, &ok);
        if (!ok) RaiseError(VbErr::TypeMismatch, QStringLiteral("类型不匹配"), field);
        SetVbCheckValue(item->chkBox, on ? 1 : 0);
      }
      break;
    case CtrlPictureBox:
      if (hasColumn) LoadPictureField(item, value);
      break;
    case CtrlGrid:
      LoadGridField(item, value);
      break;
    case CtrlImageCombo:
      LoadCmbTree(rs, item);
      break;
    default:
      break;
  }

  if (field.compare(QLatin1String("zzstate"), Qt::CaseInsensitive) == 0)
    if (ControlItem* leave = ctrls->GetItem(QStringLiteral("LZDate")))
      leave->SetEnabled(value == QStringLiteral("离职"));
}

// Writes one field into its column. A value the column cannot take from the user's text sets
// refusal and writes nothing.
void SaveField(Recordset* rs, ControlItem* item, QString& value, QString* refusal) {
  const QString field = item->FieldName;
  if (!rs->HasField(field)) return;
  switch (item->ControlType) {
    case CtrlTextBox:
      value = vb::Trim(item->Text());
      break;
    case CtrlComboBox:
      if (SaveCodeCombo(rs, item, &value, refusal) != SaveKind::Write) return;
      break;
    case CtrlDTPicker:
      // An empty picker text is no date (saved as Null), never today.
      value = fieldxfer::DatePickerText(item);
      break;
    case CtrlCheckBox:
      if (!item->chkBox) return;
      value = QString::number(VbCheckValue(item->chkBox));
      break;
    case CtrlGrid:
      if (!item->Grid) return;
      value = mdlGridEx::GetGridJson(item->Grid);
      break;
    case CtrlImageCombo:
      if (!SaveCmbTree(rs, item, &value)) return;
      break;
    default:
      return;
  }
  QString why;
  WriteColumn(rs, field, value, &why);
  if (!why.isEmpty()) *refusal = RefusalText(item, value, why);
}

}  // namespace fieldxfer_detail

bool SerialAdoRs(ControlItems* ctrls, Recordset* rs, bool bDirection) {
  using namespace fieldxfer_detail;
  if (!rs || !ctrls || !rs->IsOpen()) return false;
  if (rs->Eof() || rs->Bof()) return false;

  for (int i = 1; i <= ctrls->Count(); ++i) {
    ControlItem* item = ctrls->Item(i);
    if (!item) continue;
    const QString field = item->FieldName;
    QString value;
    if (bDirection) {
      const int t = item->ControlType;
      if (t == CtrlLabel || t == CtrlCommandButton || t == CtrlUpDown) continue;
    }
    if (IsSerialSkipField(field, rs)) continue;

    CaughtError err;
    QString refusal;
    const bool ok = TryRun(
        [&] {
          if (bDirection)
            LoadField(ctrls, rs, item, value);
          else
            SaveField(rs, item, value, &refusal);
        },
        &err);
    if (!refusal.isEmpty()) {
      MsgBox(refusal, vbOKOnly | vbExclamation);
      ResumeNext([&] { item->SetFocus(); });
      return false;
    }
    if (ok) continue;
    // Missing items and unreadable pictures are passed over; anything else is a layout whose
    // style does not fit the column.
    if (SkipErrors{VbErr::BadIndex, VbErr::ItemNotFound, VbErr::InvalidPicture}.contains(err.number))
      continue;
    MsgBox(QStringLiteral("字段【") + field +
               QStringLiteral("】设计数据类型设置可能有问题，请检查一下设计样式里面该字段对应的Style！"),
           vbOKOnly | vbExclamation);
    LogTrappedError(QStringLiteral("mdlControl"), QStringLiteral("SerialAdoRs"),
                    QStringLiteral("sField=") + field + QStringLiteral(" sValue=") + value,
                    err.number, err.description);
    return false;
  }
  return true;
}

}  // namespace mdlControl

// ---- pictures from files and web addresses ----------------------------------------------------

namespace fieldxfer {

namespace httpget_detail {

constexpr qsizetype kMaxPictureBytes = 64 * 1024 * 1024;

bool IsHex(QChar c) {
  return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
         (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
         (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// Percent-encodes a path (and query) as UTF-8, keeping separators and escapes already made.
QString EncodePathPart(const QString& path) {
  static const QByteArray kKeep = QByteArrayLiteral("-._~/?&=:@!$'()*+,;");
  QString p = path;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  QString out;
  for (qsizetype i = 0; i < p.size(); ++i) {
    const QChar c = p.at(i);
    if (c == QLatin1Char('%') && i + 2 < p.size() && IsHex(p.at(i + 1)) && IsHex(p.at(i + 2))) {
      out += c;
      continue;
    }
    if (c.unicode() < 128 && (c.isLetterOrNumber() || kKeep.contains(char(c.unicode())))) {
      out += c;
      continue;
    }
    // Surrogate pairs are encoded together.
    QString ch(c);
    if (c.isHighSurrogate() && i + 1 < p.size()) ch += p.at(++i);
    const QByteArray utf8 = ch.toUtf8();
    for (char b : utf8)
      out += QLatin1Char('%') +
             QString::number(uchar(b), 16).rightJustified(2, QLatin1Char('0')).toUpper();
  }
  return out;
}

// GET with up to three redirects, http or https; the body of a successful answer, or nothing.
bool HttpGet(const QString& address, int timeoutMs, QByteArray* body) {
  httpget::Result r = httpget::Get(address, timeoutMs, kMaxPictureBytes);
  if (!r.ok) return false;
  *body = std::move(r.body);
  return true;
}

}  // namespace httpget_detail

QString EncodeUrlPath(const QString& url) {
  const qsizetype scheme = url.indexOf(QLatin1String("://"));
  if (scheme < 0) return httpget_detail::EncodePathPart(url);
  const qsizetype pathStart = url.indexOf(QLatin1Char('/'), scheme + 3);
  if (pathStart < 0) return url;
  return url.left(pathStart) + httpget_detail::EncodePathPart(url.mid(pathStart));
}

QPixmap LoadPicturePath(const QString& pathOrUrl, bool& loaded, int timeoutMs) {
  loaded = false;
  QPixmap pm;
  if (pathOrUrl.isEmpty()) return pm;
  if (pathOrUrl.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
      pathOrUrl.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
    QByteArray data;
    if (!httpget_detail::HttpGet(pathOrUrl, timeoutMs, &data)) return pm;
    loaded = pm.loadFromData(data);
  } else {
    loaded = pm.load(pathOrUrl);
  }
  if (!loaded) pm = QPixmap();
  return pm;
}

}  // namespace fieldxfer
