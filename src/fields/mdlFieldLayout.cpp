#include "fields/mdlFieldLayout.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>
#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItems.h"
#include "fields/mdlFieldEvents.h"
#include "lists/mdlCmbList.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "system/SysGlobals.h"

namespace fieldlayout_detail {

[[noreturn]] void RaiseOverflow() { RaiseError(VbErr::Overflow, QStringLiteral("溢出")); }

qint32 CheckedInt(double v) {
  if (!std::isfinite(v) || v > double(std::numeric_limits<qint32>::max()) ||
      v < double(std::numeric_limits<qint32>::min()))
    RaiseOverflow();
  return qint32(v);
}

qint32 CheckedInt(qint64 v) {
  if (v > std::numeric_limits<qint32>::max() || v < std::numeric_limits<qint32>::min())
    RaiseOverflow();
  return qint32(v);
}

// Half to even, as the layout's integer conversions round.
qint32 RoundHalfEven(double v) {
  const int keep = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(v);
  std::fesetround(keep);
  return CheckedInt(r);
}

// A column the source lacks leaves the value as it was (a layout source without DataFormat,
// CmbStyle or IsLocked lays out with 0 for them). Columns are given by position (-1: the source
// lacks it), looked up once for all rows of a layout.
int ColumnOf(Recordset* rs, const char* name) { return rs->FieldIndex(QString::fromLatin1(name)); }

bool ReadText(Recordset* rs, int col, QString& out) {
  if (col < 0) return false;
  out = vb::CStr(rs->Value(col));
  return true;
}

// A whole number stored as one, when it fits: read as its text would be.
bool StoredInt(Recordset* rs, int col, qint32& out) {
  const QVariant v = rs->Value(col);
  if (v.typeId() != QMetaType::Int && v.typeId() != QMetaType::LongLong) return false;
  const qint64 n = v.toLongLong();
  if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max()) return false;
  out = qint32(n);
  return true;
}

// The numeric value of the leading number (empty or non-numeric text gives 0).
void ReadLenient(Recordset* rs, int col, qint32& out) {
  if (col >= 0 && StoredInt(rs, col, out)) return;
  QString text;
  if (ReadText(rs, col, text)) out = RoundHalfEven(vb::Val(text));
}
void ReadLenient(Recordset* rs, const char* name, qint32& out) { ReadLenient(rs, ColumnOf(rs, name), out); }

// A whole number the placement needs; empty or non-numeric text is an error.
void ReadStrict(Recordset* rs, int col, const char* name, qint32& out) {
  if (col >= 0 && StoredInt(rs, col, out)) return;
  QString text;
  if (!ReadText(rs, col, text)) return;
  bool ok = false;
  const qint32 v = vb::CLng(text.trimmed(), &ok);
  if (!ok || text.trimmed().isEmpty())
    RaiseError(VbErr::TypeMismatch, QStringLiteral("类型不匹配：%1=“%2”").arg(QString::fromLatin1(name), text));
  out = v;
}

struct LayoutMetrics {
  qint32 lblWidth = 0, ColWidth = 0, SpaceColWidth = 0, RowHeight = 0, SpaceRowHeight = 0;
};

struct LayoutField {
  QString Code, Title;
  qint32 Style = 0, Row = 0, Col = 0, RowCount = 0, ColCount = 0;
  qint32 HasButton = 0, DataType = 0, DataFormat = 0, IsLocked = 0, NotNull = 0, CmbStyle = 0;
};

// The positions of a field row's columns in the layout source.
struct LayoutColumns {
  explicit LayoutColumns(Recordset* rs)
      : Code(ColumnOf(rs, "Code")), Title(ColumnOf(rs, "Title")), Style(ColumnOf(rs, "Style")),
        Row(ColumnOf(rs, "Row")), Col(ColumnOf(rs, "Col")), RowCount(ColumnOf(rs, "RowCount")),
        ColCount(ColumnOf(rs, "ColCount")), HasButton(ColumnOf(rs, "HasButton")),
        DataType(ColumnOf(rs, "DataType")), DataFormat(ColumnOf(rs, "DataFormat")),
        IsLocked(ColumnOf(rs, "IsLocked")), NotNull(ColumnOf(rs, "NotNull")), CmbStyle(ColumnOf(rs, "CmbStyle")) {}
  int Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, CmbStyle;
};

void ReadField(Recordset* rs, const LayoutColumns& c, LayoutField& f) {
  ReadText(rs, c.Code, f.Code);
  ReadText(rs, c.Title, f.Title);
  ReadStrict(rs, c.Style, "Style", f.Style);
  ReadStrict(rs, c.Row, "Row", f.Row);
  ReadStrict(rs, c.Col, "Col", f.Col);
  ReadStrict(rs, c.RowCount, "RowCount", f.RowCount);
  ReadStrict(rs, c.ColCount, "ColCount", f.ColCount);
  ReadLenient(rs, c.HasButton, f.HasButton);
  ReadLenient(rs, c.DataType, f.DataType);
  ReadLenient(rs, c.DataFormat, f.DataFormat);
  ReadLenient(rs, c.IsLocked, f.IsLocked);
  ReadLenient(rs, c.NotNull, f.NotNull);
  ReadLenient(rs, c.CmbStyle, f.CmbStyle);
}

// Lays out one field (label, control, side buttons) at Top.
void PlaceField(ControlItems* ctrls, const LayoutMetrics& m, LayoutField f, qint32 Top) {
  const qint64 P = qint64(m.lblWidth) + m.ColWidth + m.SpaceColWidth;
  const qint32 Left = RoundHalfEven((f.Col / 2.0 - 1.0) * double(P) + 120.0);
  const qint32 Width = CheckedInt(qint64(f.ColCount) * P - m.lblWidth);
  const qint32 Height = CheckedInt(qint64(f.RowCount) * m.RowHeight);
  const qint32 CL = CheckedInt(qint64(Left) + m.lblWidth - m.SpaceColWidth);
  const qint32 BL = CheckedInt(qint64(CL) + Width);
  const qint32 labelTop = CheckedInt(qint64(Top) + 50);

  if (f.Style == StyleRemark) f.Code = QStringLiteral("rem_ark%1%2").arg(f.Row).arg(f.Col);
  QString caption = f.Title;
  if (f.NotNull == 1) caption += QLatin1Char('*');

  if (f.Style == StyleRemark) {
    QWidget* lbl = ctrls->AddCtrl(CtrlLabel, f.Code, caption, Left, labelTop,
                                  CheckedInt(qint64(m.lblWidth) + Width), Height);
    if (lbl) SetForeColor(lbl, QColor(0, 0, 255));
  } else if (f.Style != StyleCheckBox) {
    ctrls->AddCtrl(CtrlLabel, f.Code, caption, Left, labelTop, m.lblWidth, Height);
  }
  const qint32 style = f.Style == StyleRichText ? StyleText : f.Style;

  switch (style) {
    case StyleText: {
      QWidget* ctl = ctrls->AddCtrl(CtrlTextBox, f.Code, caption, CL, Top, Width, Height,
                                    f.RowCount > 1 ? 1 : 0, f.DataType, f.NotNull);
      if (!ctl) break;  // reported by the panel; the field is left out
      if (f.IsLocked == 1) {
        ctl->setEnabled(false);
        SetBackColor(ctl, SysColorButtonFace());
        SetControlLocked(ctl, true);
      }
      const QString lc = f.Code.toLower();
      if (lc == QLatin1String("pwd") || lc == QLatin1String("pwdex"))
        if (auto* le = qobject_cast<QLineEdit*>(ctl)) le->setEchoMode(QLineEdit::Password);
      break;
    }
    case StyleDropDown: {
      QWidget* ctl = ctrls->AddCtrl(CtrlComboBox, f.Code, caption, CL, Top, Width, Height, 0, 0,
                                    f.NotNull, f.CmbStyle);
      if (!ctl) break;
      mdlControl::InitCmbByField(qobject_cast<QComboBox*>(ctl), f.Code);
      if (f.IsLocked == 1) {
        // A locked list stays enabled (its text can be read and copied) but takes no change.
        SetBackColor(ctl, SysColorButtonFace());
        SetControlLocked(ctl, true);
      }
      break;
    }
    case StyleDate:
      ctrls->AddCtrl(CtrlDTPicker, f.Code, caption, CL, Top, Width, Height, 0, f.DataFormat,
                     f.NotNull, f.CmbStyle);
      break;
    case StyleCheckBox:
    case StylePicture:
    case StyleGrid:
    case StyleTreeDropDown:
      ctrls->AddCtrl(style, f.Code, caption, CL, Top, Width, Height);
      break;
    default: break;  // no control
  }

  qint32 hasButton = f.HasButton;
  if (f.Style == StyleDate && f.NotNull == 0) hasButton = ButtonClear;
  switch (hasButton) {
    case ButtonLookup:
      ctrls->AddCtrl(CtrlCommandButton, f.Code, QStringLiteral("..."), BL, Top, 350, Height);
      if (f.Code.toLower() == QLatin1String("filepath"))
        ctrls->AddCtrl(CtrlCommandButton, f.Code + QStringLiteral("open"), QStringLiteral("查看"),
                       CheckedInt(qint64(BL) + 350), Top, 700, Height);
      break;
    case ButtonUpDown:
      ctrls->AddCtrl(CtrlUpDown, f.Code, QStringLiteral("..."), BL, Top, 350, Height);
      break;
    case ButtonClear:
      ctrls->AddCtrl(CtrlCommandButton, f.Code, QStringLiteral("X"), BL, Top, 250, Height);
      break;
    default: break;
  }
}

}  // namespace fieldlayout_detail

namespace mdlControl {

std::shared_ptr<Recordset> OpenLayoutRows(DataLink& db, qint32 layoutId) {
  const QString from = QStringLiteral(" FROM DBTblList INNER JOIN DBTblField ON DBTblList.ID = DBTblField.ObjID  Where DBTblField.ObjID=") +
                       QString::number(layoutId) + QStringLiteral(" Order By Row,Col");
  RecordsetPtr rs = db.OpenRs(
      QStringLiteral("SELECT DBTblList.lblWidth, DBTblList.ColWidth, DBTblList.SpaceColWidth, DBTblList.RowHeight, "
                     "DBTblList.SpaceRowHeight, DBTblField.Code, DBTblField.Title, DBTblField.Style, DBTblField.Row, "
                     "DBTblField.Col, DBTblField.RowCount, DBTblField.ColCount, DBTblField.HasButton, "
                     "DBTblField.DataType, DBTblField.DataFormat, DBTblField.IsLocked, DBTblField.[NotNull], "
                     "DBTblField.CmbStyle") +
      from);
  if (!rs) rs = db.OpenRs(QStringLiteral("SELECT DBTblList.*, DBTblField.*") + from);
  return rs;
}

void InitControls(ControlItems* ctrls, Recordset* rs) {
  using namespace fieldlayout_detail;
  ErrorTrap(QStringLiteral("mdlControl"), QStringLiteral("InitControls"), [&] {
    if (!ctrls || !rs) RaiseError(VbErr::ObjectNotSet, QStringLiteral("对象变量或 With 块变量未设置"));
    if (rs->Eof() || rs->Bof()) RaiseError(VbErr::AdoNoCurrentRecord, QStringLiteral("BOF 或 EOF 中有一个是“真”，或者当前记录已被删除"));
    const ControlItems::NameScope names(*ctrls);

    LayoutMetrics m;
    ReadLenient(rs, "lblWidth", m.lblWidth);
    ReadLenient(rs, "ColWidth", m.ColWidth);
    ReadLenient(rs, "SpaceColWidth", m.SpaceColWidth);
    ReadLenient(rs, "RowHeight", m.RowHeight);
    ReadLenient(rs, "SpaceRowHeight", m.SpaceRowHeight);
    ctrls->RowHeight = m.RowHeight;
    ctrls->rows = 0;

    const LayoutColumns columns(rs);
    qint32 Top = 120;
    qint32 prevRow = 0;
    // The raster row under construction: how far it pushes the next row down (its tallest
    // field, a picture counting one row as it may stand beside the following rows) and how
    // many raster rows it takes. Following only the row's last field would put the next row
    // inside a taller field placed before it, and size the frame too short for it. The first
    // row counts only once a row number has changed.
    qint64 rowAdvance = 0;
    qint32 rowUnits = 0;
    bool rowCounted = false;

    for (; !rs->Eof(); rs->MoveNext()) {
      LayoutField f;
      CaughtError err;
      if (!TryRun([&] { ReadField(rs, columns, f); }, &err)) {
        // A field the layout cannot place is reported and left out; the others still show.
        LogTrappedError(QStringLiteral("mdlControl"), QStringLiteral("InitControls"), f.Code,
                        err.number, err.description);
        continue;
      }
      const bool newRow = f.Row != prevRow;
      if (newRow) {
        if (rowCounted) ctrls->rows = CheckedInt(qint64(ctrls->rows) + rowUnits);
        Top = CheckedInt(qint64(Top) + rowAdvance + m.SpaceRowHeight);
        rowAdvance = 0;
        rowUnits = 0;
        rowCounted = true;
      }
      const qint64 height = qint64(f.RowCount) * m.RowHeight;
      rowAdvance = std::max(rowAdvance, f.Style == StylePicture ? qint64(m.RowHeight) : height);
      rowUnits = std::max(rowUnits, f.Style == StylePicture ? qint32(1) : f.RowCount);

      if (!TryRun([&] { PlaceField(ctrls, m, f, Top); }, &err))
        LogTrappedError(QStringLiteral("mdlControl"), QStringLiteral("InitControls"), f.Code,
                        err.number, err.description);
      prevRow = f.Row;
    }
    if (rowCounted) ctrls->rows = CheckedInt(qint64(ctrls->rows) + rowUnits);
  });
}

qint32 InitCmbByField(QComboBox* cmb, const QString& sField) {
  qint32 result = 0;
  ResumeNext([&] {
    if (!cmb) return;
    const QString key = fieldxfer::GetStdFieldName(sField).toLower();
    if (key == QLatin1String("zzcxtype")) {
      mdlSystem::LoadCmbList(cmb, sField, true, 0);
    } else if (key == QLatin1String("department")) {
      if (gSys.UseDftDept == 1) cmb->setEditText(gSys.DeptName);
      result = 1;
    }
  });
  return result;
}

}  // namespace mdlControl
