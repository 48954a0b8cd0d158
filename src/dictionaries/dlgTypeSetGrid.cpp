// Editing entries in the cells of the dictionary editor's entry grid. Each accepted edit is
// written at once with one UPDATE addressed by the row's ID. An edit is first checked against
// the column (a number column takes numbers only, a text no longer than the column holds); a
// refused or failed edit leaves the cell at its old value and tells the user why.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cmath>
#include <filesystem>
#include <limits>
#include <QTreeWidget>

#include "common/ErrorTrap.h"
#include "common/Paths.h"
#include "common/Vb.h"
#include "common/mdlString.h"
#include "grid/mdlColor.h"
#include "dictionaries/dlgTypeSet.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/DataLink.h"
#include "platform/db/DbRaise.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlFile.h"
#include "system/mdlWriteFault.h"

namespace {

const QString kTsCellSource = QStringLiteral("dlgTypeSet");

// The stored value of the combo entry the text names ("#v;text" stores v, a plain entry itself).
bool TsCellComboValue(const QString& list, const QString& text, QString& value) {
  for (const QString& entry : list.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
    if (entry.startsWith(QLatin1Char('#'))) {
      const int semi = entry.indexOf(QLatin1Char(';'));
      const QString v = entry.mid(1, semi < 0 ? -1 : semi - 1);
      const QString shown = semi < 0 ? v : entry.mid(semi + 1);
      if (shown == text || v == text) {
        value = v;
        return true;
      }
    } else if (entry == text) {
      value = entry;
      return true;
    }
  }
  return false;
}

// A number typed by the user, in the text SQL takes; false when the text is no number of the
// kind the column holds. An empty text is 0.
bool TsCellNumberText(const QString& typed, bool whole, QString& out) {
  const QString t = typed.trimmed();
  if (t.isEmpty()) {
    out = QStringLiteral("0");
    return true;
  }
  bool ok = false;
  if (whole) {
    const qint64 v = QLocale::c().toLongLong(t, &ok);
    if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max()) return false;
    out = QString::number(v);
    return true;
  }
  const double v = QLocale::c().toDouble(t, &ok);
  if (!ok || !std::isfinite(v)) return false;
  out = QString::number(v, 'g', 15);
  return true;
}

}  // namespace

qint32 dlgTypeSet::rowID(int row) const {
  const int col = grdPage_->ColIndex(QStringLiteral("ID"));
  if (col < 0) return 0;
  return static_cast<qint32>(vb::CLng(vb::Val(grdPage_->TextMatrix(row, col))));
}

QString dlgTypeSet::rowUpdateSql(const QString& col, const QString& value, qint32 id) const {
  return QStringLiteral("Update ") + mstrTableName + QStringLiteral(" Set ") + col + QStringLiteral(" = ") + value +
         QStringLiteral(" Where ID=") + QString::number(id) + QLatin1Char(' ');
}

void dlgTypeSet::grdPage_BeforeEdit(int /*row*/, int col, bool& cancel) {
  ErrorTrap(kTsCellSource, QStringLiteral("grdPage_BeforeEdit"), [&] {
    const QString key = grdPage_->ColKey(col).toLower();
    // The row's ID addresses every write: it is never edited, nor the system flag.
    if (key == QLatin1String("issys") || key == QLatin1String("id")) cancel = true;
    if (key == QLatin1String("forecolor") || key == QLatin1String("backcolor"))
      grdPage_->SetColComboList(col, QStringLiteral("..."));
    if (mlngReadMode == 1 || !canEditEntries()) cancel = true;
  });
}

void dlgTypeSet::grdPage_ValidateEdit(int row, int col, bool& cancel) {
  const QString text = grdPage_->EditText();
  if (mstrTableName.isEmpty() || text == grdPage_->TextMatrix(row, col)) return;
  QString why;
  bool written = false;
  const bool ran = ErrorTrap(kTsCellSource, QStringLiteral("grdPage_ValidateEdit"),
                             [&] { written = writeCell(row, col, text, why); });
  if (written) return;
  // The cell keeps what the table holds.
  cancel = true;
  if (why.isEmpty() && !ran) why = QStringLiteral("数据保存失败，已恢复原来的内容！");
  if (!why.isEmpty()) MsgBox(why, vbExclamation);
}

bool dlgTypeSet::writeCell(int row, int col, const QString& text, QString& why) {
  if (!mDbAdo) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no database"));
  DataLink& db = *mDbAdo;
  const QString key = grdPage_->ColKey(col);
  const QString caption = grdPage_->TextMatrix(grdPage_->FixedRows() - 1, col);
  const qint32 id = rowID(row);
  const bool coded = key == QLatin1String("ChangeType") || key == QLatin1String("InOutType");
  if (!IsPlainSqlName(mstrTableName) || !IsPlainSqlName(key) || id == 0) {
    why = QStringLiteral("【") + caption + QStringLiteral("】不能保存到数据库，已恢复原来的内容！");
    return false;
  }
  // The column as the table declares it: its kind and its length.
  RecordsetPtr rs = OpenRsOrRaise(db, QStringLiteral("Select * From ") + mstrTableName +
                                          QStringLiteral(" Where ID=") + QString::number(id));
  Field* field = rs->Fields(key);
  if (!field) {
    why = QStringLiteral("表中没有字段【") + key + QStringLiteral("】，修改没有保存，已恢复原来的内容！");
    return false;
  }
  const int dataType = grdPage_->ColDataType(col);
  const int fieldClass = adotypes::GetFieldTypeClass(field->Type());
  const bool number = coded || IsFlexNumberType(dataType) || fieldClass == 1;
  QString sql;
  if (dataType == flexDTBoolean || fieldClass == 3) {
    // A check box: yes/no columns take -1, number columns 1.
    const QString t = text.trimmed().toLower();
    const bool on = t == QLatin1String("true") || t == QLatin1String("-1") || t == QLatin1String("1");
    const QString v = on ? (fieldClass == 3 ? QStringLiteral("-1") : QStringLiteral("1")) : QStringLiteral("0");
    sql = rowUpdateSql(key, v, id);
  } else if (number) {
    const QString combo = grdPage_->ColComboList(col);
    QString value;
    const bool picked = !combo.isEmpty() && combo != QLatin1String("...") && TsCellComboValue(combo, text, value);
    const bool whole = IsFlexWholeType(dataType) || adotypes::IsWholeFieldType(field->Type());
    if (!picked && !TsCellNumberText(text, whole, value)) {
      why = QStringLiteral("【") + caption + QStringLiteral("】只能输入") +
            (whole ? QStringLiteral("整数") : QStringLiteral("数字")) + QStringLiteral("，【") + text +
            QStringLiteral("】无效，已恢复原来的内容！");
      return false;
    }
    if (!picked) grdPage_->SetEditText(value);
    // A coded column's row is addressed within its list too.
    sql = coded ? QStringLiteral("Update ") + mstrTableName + QStringLiteral(" Set ") + key + QStringLiteral(" = ") +
                      value + QStringLiteral(" Where ObjID= ") + QString::number(KeyID(mstrKey)) +
                      QStringLiteral(" And ID=") + QString::number(id) + QLatin1Char(' ')
                : rowUpdateSql(key, value, id);
  } else {
    const long size = field->DefinedSize();
    if (size > 0 && text.size() > size) {
      why = QStringLiteral("【") + caption + QStringLiteral("】最多只能输入") + QString::number(size) +
            QStringLiteral("个字符，输入的内容过长，已恢复原来的内容！");
      return false;
    }
    sql = rowUpdateSql(key, SqlStr(text), id);
  }
  rs->Close();
  if (!db.Execute(sql, 600)) {
    LogTrappedError(kTsCellSource, QStringLiteral("grdPage_ValidateEdit"), sql, AdoError::Failed, db.LastError());
    why = QStringLiteral("【") + caption + QStringLiteral("】保存失败，已恢复原来的内容！\r\r") +
          mdlSystem::WriteFailureReason(db.LastError());
    return false;
  }
  // The pinyin initials follow the name in the standard entry layout.
  if (key == QLatin1String("Name") && mlngGridType == 12) {
    const QString initials = mdlString::GetPinyinInitials(text);
    const int colS = grdPage_->ColIndex(QStringLiteral("SName"));
    if (colS >= 0) grdPage_->SetTextMatrix(row, colS, initials);
    const QString sqlS = rowUpdateSql(QStringLiteral("SName"), SqlStr(initials), id);
    if (!db.Execute(sqlS, 600))
      LogTrappedError(kTsCellSource, QStringLiteral("grdPage_ValidateEdit"), sqlS, AdoError::Failed, db.LastError());
  }
  onListsChanged();
  return true;
}

void dlgTypeSet::grdPage_AfterUserResize(int /*row*/, int /*col*/) { mbColWidthChanged = true; }

// ---- cell buttons --------------------------------------------------------------------------

void dlgTypeSet::grdPage_CellButtonClick(int row, int col) {
  if (mstrTableName.isEmpty() || mlngReadMode == 1 || !canEditEntries()) return;
  ErrorTrap(kTsCellSource, QStringLiteral("grdPage_CellButtonClick"), [&] {
    const QString key = grdPage_->ColKey(col).toLower();
    if (key == QLatin1String("filename")) writeFileCell(row, col);
    else if (key == QLatin1String("forecolor") || key == QLatin1String("backcolor")) writeColorCell(row, col);
  });
}

bool dlgTypeSet::writeColorCell(int row, int col) {
  if (!mDbAdo || !IsPlainSqlName(mstrTableName)) return false;
  const QString oldText = grdPage_->TextMatrix(row, col);
  const QVariant oldFore = grdPage_->Cell(flexcpForeColor, row, col);
  const QVariant oldBack = grdPage_->Cell(flexcpBackColor, row, col);
  // The colour chooser paints the first two cells of the row as in a colour grid; here only the
  // colour cell shows the colour.
  QVariant painted[2][2];
  for (int c = 1; c <= 2; ++c) {
    painted[c - 1][0] = grdPage_->Cell(flexcpForeColor, row, c);
    painted[c - 1][1] = grdPage_->Cell(flexcpBackColor, row, c);
  }
  qint32 color = 0;
  // A cancelled choice keeps the stored colour.
  if (!mdlColor::PickGridColor(grdPage_, row, col, color)) return false;
  for (int c = 1; c <= 2; ++c) {
    if (c == col) continue;
    grdPage_->SetCell(flexcpForeColor, row, c, painted[c - 1][0]);
    grdPage_->SetCell(flexcpBackColor, row, c, painted[c - 1][1]);
  }
  if (grdPage_->ColKey(col).compare(QLatin1String("BackColor"), Qt::CaseInsensitive) == 0)
    grdPage_->SetCell(flexcpForeColor, row, col, color);
  const QString key = grdPage_->ColKey(col);
  grdPage_->SetTextMatrix(row, col, color != 0 ? QString::number(color) : QString());
  const QString sql =
      rowUpdateSql(key, color != 0 ? QString::number(color) : QStringLiteral("Null"), rowID(row));
  if (mDbAdo->Execute(sql, 600)) return true;
  LogTrappedError(kTsCellSource, QStringLiteral("grdPage_CellButtonClick"), sql, AdoError::Failed, mDbAdo->LastError());
  grdPage_->SetTextMatrix(row, col, oldText);
  grdPage_->SetCell(flexcpForeColor, row, col, oldFore);
  grdPage_->SetCell(flexcpBackColor, row, col, oldBack);
  MsgBox(QStringLiteral("颜色保存失败，已恢复原来的颜色！\r\r") + mdlSystem::WriteFailureReason(mDbAdo->LastError()),
         vbExclamation);
  return false;
}

bool dlgTypeSet::writeFileCell(int row, int col) {
  if (!mDbAdo || !IsPlainSqlName(mstrTableName)) return false;
  const QString chosen = mdlFile::ShowOpenDialog(QString(), QStringLiteral("tab"));
  if (chosen.isEmpty()) return false;
  // Templates lie in the report folder, under the top-level list of the selected list.
  QString sub;
  if (QTreeWidgetItem* nd = treeNavigate->currentItem()) sub = nd->parent() ? nd->parent()->text(0) : nd->text(0);
  const QString folder = PathJoin(gSet.DftPathRpt, sub);
  if (!QDir().mkpath(folder)) RaiseError(VbErr::PathFileAccess, QStringLiteral("无法创建文件夹：") + folder);
  const QString base = QFileInfo(chosen).completeBaseName();
  const QString target = PathJoin(folder, base + QStringLiteral(".tab"));
  if (QFileInfo(target).absoluteFilePath() != QFileInfo(chosen).absoluteFilePath()) {
    // The user may keep the template that is there.
    if (QFile::exists(target) &&
        MsgBox(QLatin1Char('[') + folder + QStringLiteral("]路径下已经存在文件[") + base +
                   QStringLiteral("],新的文件将会替换原来的文件"),
               vbOKCancel | vbInformation) != vbOK)
      return false;
    // The new file is copied beside the old one and then takes its name in one step, so a copy
    // that fails leaves the old template as it was.
    const QString part = target + QStringLiteral(".qxpart");
    QFile::remove(part);
    if (!QFile::copy(chosen, part)) {
      QFile::remove(part);
      RaiseError(VbErr::PathFileAccess, QStringLiteral("无法复制文件：") + chosen);
    }
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(part).toStdString(), QFile::encodeName(target).toStdString(), ec);
    if (ec) {
      QFile::remove(part);
      RaiseError(VbErr::PermissionDenied, QStringLiteral("无法替换文件：") + target);
    }
  }
  if (!base.isEmpty() && base != grdPage_->TextMatrix(row, col)) grdPage_->SetTextMatrix(row, col, base);
  const QString sql = rowUpdateSql(grdPage_->ColKey(col), SqlStr(base), rowID(row));
  ExecuteOrRaise(*mDbAdo, sql);
  onListsChanged();
  return true;
}
