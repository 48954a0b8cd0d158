// The record window's list grid: operation cells as links, the right button, the date editor
// laid over date cells, the check before an edit is stored, Insert and Down adding rows, and
// the approval tick columns.
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QTreeWidget>

#include "common/Decimal.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/mdlRecordMerge.h"
#include "fields/ControlItem.h"
#include "grid/mdlGridNav.h"
#include "grid/mdlGridSel.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "records/frmDocument.h"
#include "objects/mdlObjectDel.h"
#include "objects/mdlObjectPlan.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlWriteFault.h"

namespace {

const QString kDocGridEvSource = QStringLiteral("frmDocument");

// The record's column still holds what the list showed: the same text, in a number column the
// same number written otherwise ("3.50" for 3.5), or a date and time of which the list showed
// the date. A text column's "0555" is not the "555" the list showed.
bool DocGridStillShown(const QString& shown, const QString& stored, int adoType) {
  if (shown == stored) return true;
  const QString a = shown.trimmed();
  const QString b = stored.trimmed();
  if (a == b) return true;
  if (a.isEmpty() || b.isEmpty()) return false;
  if (adotypes::IsNumFieldType(adoType)) {
    // Read whole: "1e1" and the 10 the file holds are one number.
    double x = 0;
    double y = 0;
    if (Decimal::ReadWhole(a, &x) == Decimal::Typed::Number && Decimal::ReadWhole(b, &y) == Decimal::Typed::Number)
      return x == y;
  }
  return a.size() == 10 && b.size() > 10 && b.startsWith(a) && b.at(10) == QLatin1Char(' ') && vb::IsDate(QVariant(b));
}

bool DocGridIsOperKey(const QString& key) {
  return key == QLatin1String("operpass") || key == QLatin1String("opernopass") ||
         key == QLatin1String("operexec") || key == QLatin1String("opergcjd");
}

// The date editor's keys and focus, handed to the window as its events.
class DocPickFilter : public QObject {
 public:
  explicit DocPickFilter(frmDocument* w) : QObject(w), w_(w) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Escape) {
        w_->dtPick_KeyDown(27, 0);
        return true;
      }
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        w_->dtPick_KeyDown(13, 0);
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      // The calendar taking the focus is still the editor at work.
      if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) w_->dtPick_LostFocus();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  frmDocument* w_;
};

// The date editor laid over a date cell of the list, made when a date cell is first edited:
// most openings of a list edit no date in place, and the editor with its calendar is among the
// costliest controls of the window to make.
void DocEnsureDatePicker(frmDocument* w) {
  if (w->dtPick) return;
  DTPicker* pick = new DTPicker(w->grdPage);
  pick->setObjectName(QStringLiteral("dtPick"));
  pick->setCalendarPopup(true);
  pick->hide();
  pick->installEventFilter(new DocPickFilter(w));
  QObject::connect(pick, &QDateTimeEdit::dateTimeChanged, w, [w] { w->dtPick_Change(); });
  w->dtPick = pick;
}

}  // namespace

void frmDocument::connectGridTreeEvents() {
  connect(grdPage, &FlexGrid::Click, this, [this] { grdPage_Click(); });
  connect(grdPage, &FlexGrid::MouseMove, this,
          [this](int b, int s, double x, double y) { grdPage_MouseMove(b, s, x, y); });
  connect(grdPage, &FlexGrid::MouseDown, this,
          [this](int b, int s, double x, double y) { grdPage_MouseDown(b, s, x, y); });
  connect(grdPage, &FlexGrid::StartEdit, this, [this](int r, int c, bool& cancel) { grdPage_StartEdit(r, c, cancel); });
  connect(grdPage, &FlexGrid::ValidateEdit, this,
          [this](int r, int c, bool& cancel) { grdPage_ValidateEdit(r, c, cancel); });
  connect(grdPage, &FlexGrid::BeforeUserResize, this,
          [this](int r, int c, bool& cancel) { grdPage_BeforeUserResize(r, c, cancel); });
  // The list does not scroll from under an open date editor.
  connect(grdPage, &FlexGrid::AfterScroll, this, [this](int, int, int, int) {
    if (mlngPickRow < 0) return;
    if (grdPage->TopRow() != mlngPickTopRow) grdPage->SetTopRow(mlngPickTopRow);
    if (grdPage->LeftCol() != mlngPickLeftCol) grdPage->SetLeftCol(mlngPickLeftCol);
  });

  treeGroup->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(treeGroup, &QWidget::customContextMenuRequested, this, [this] { treeGroup_MouseDown(2); });
  treeNavigate->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(treeNavigate, &QWidget::customContextMenuRequested, this, [this] { treeNavigate_MouseDown(2); });
  connect(treeNavigate, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) { treeNavigate_Expand(node); });
}


// ---- operation cells -----------------------------------------------------------------------

void frmDocument::trackOperLink(FlexGrid* grid, double x, bool anyCase) {
  const int row = grid->MouseRow();
  const int col = grid->MouseCol();
  if (row < 0 || col < 0) return;
  bool link = false;
  ResumeNext([&] {
    const QString key = grid->ColKey(col);
    if (row < grid->FixedRows() || !DocGridIsOperKey(anyCase ? key.toLower() : key)) return;
    // Only the text itself is the link, not the blank cell beside it.
    const int textTw = FlexGrid::PixelsToTwips(QFontMetrics(grid->font()).horizontalAdvance(grid->TextMatrix(row, col)));
    link = x <= grid->ColPos(col) + textTw;
  });
  ResumeNext([&] {
    if (link) {
      if (grid->MousePointer() != flexHand) grid->SetMousePointer(flexHand);
      const QString data = grid->Cell(flexcpData, row, col).toString();
      const int first = data.indexOf(QLatin1Char('#'));
      const int second = first >= 0 ? data.indexOf(QLatin1Char('#'), first + 1) : -1;
      if (second >= 0) grid->setToolTip(data.mid(second + 1));
    } else {
      if (grid->MousePointer() != flexDefault) grid->SetMousePointer(flexDefault);
      if (!grid->toolTip().isEmpty()) grid->setToolTip(QString());
    }
  });
}

bool frmDocument::runOperLink(FlexGrid* grid, bool anyCase) {
  if (grid->MousePointer() != flexHand) return false;
  bool ran = false;
  ResumeNext([&] {
    const int row = grid->MouseRow();
    const int col = grid->MouseCol();
    if (row < grid->FixedRows() || col < 0) return;
    const QString key = grid->ColKey(col);
    if ((anyCase ? key.toLower() : key) == QLatin1String("opergcjd") || mlngCurID < 1) return;
    ran = mdlDoc::ExecEquipPlan(grdPage, gSys.DB.get(), mlngGridType, mlngCurID);
  });
  return ran;
}

void frmDocument::grdPage_MouseMove(int /*button*/, int /*shift*/, double x, double /*y*/) {
  trackOperLink(grdPage, x, false);
}

// The cost view opens from the page grid, not from the list.
void frmDocument::grdPage_Click() { runOperLink(grdPage, false); }

void frmDocument::grdPage_MouseDown(int button, int /*shift*/, double /*x*/, double /*y*/) {
  if (button == 2) {
    ShowPopupMenu(mfrmParent ? 5 : 1);
    return;
  }
  if (grdPage->MouseCol() != 0) return;
  ErrorTrap(kDocGridEvSource, QStringLiteral("grdPage_MouseDown"), [&] {
    mdlGridEx::GridMarkRow(grdPage, listDb(), mstrTableName);
  });
}

// ---- the date editor -------------------------------------------------------------------------

void frmDocument::grdPage_StartEdit(int row, int col, bool& cancel) {
  if (grdPage->ColDataType(col) != flexDTDate) return;
  cancel = true;
  DocEnsureDatePicker(this);
  ResumeNext([&] {
    const QString text = grdPage->TextMatrix(row, col);
    const auto px = [&](int setting) { return FlexGrid::TwipsToPixels(grdPage->Cell(setting, row, col).toInt()); };
    {
      // Placing the editor over the cell is no change of the cell.
      const QSignalBlocker quiet(dtPick);
      dtPick->SetValue(vb::IsDate(QVariant(text)) ? vb::CDate(QVariant(text)) : QDateTime::currentDateTime());
    }
    dtPick->SetFieldCaption(grdPage->TextMatrix(0, col));
    mlngPickRow = row;
    mlngPickCol = col;
    mstrPickOldText = text;
    mstrPickShownText = text;
    mbPickSaved = false;
    mlngPickTopRow = grdPage->TopRow();
    mlngPickLeftCol = grdPage->LeftCol();
    dtPick->setGeometry(QRect(px(flexcpLeft), px(flexcpTop), px(flexcpWidth), px(flexcpHeight)));
    dtPick->show();
    dtPick->raise();
    dtPick->setFocus(Qt::OtherFocusReason);
    // Opened by a click or F2 the calendar drops down at once, as F4 would open it. Opened by a
    // typed key a date is being typed (the grid hands that key on to the editor), and an F4
    // arriving meanwhile would be a key the typing does not take.
    if (grdPage->EditOpeningKey().isEmpty())
      QApplication::postEvent(dtPick, new QKeyEvent(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier));
  });
}

void frmDocument::dtPick_Change() {
  if (mlngPickRow < 0) return;
  const int row = mlngPickRow;
  const int col = mlngPickCol;
  // Stored as the input dialog stores dates, with the time; the list shows the date.
  const QString stored = vb::FormatDateTimeYMDHMS(dtPick->dateTime());
  const QString text = vb::FormatDateYMD(dtPick->dateTime());
  const CellWrite w = gridWriteCell(row, col, mstrPickShownText, SqlStr(stored));
  if (!w.written) {
    dtPick->hide();
    mlngPickRow = mlngPickCol = -1;
    gridRefuseEdit(row, col, mstrPickOldText, w);
    return;
  }
  mbPickSaved = true;
  mstrPickShownText = text;
  ResumeNext([&] { grdPage->SetTextMatrix(row, col, text); });
}

void frmDocument::dtPick_KeyDown(int keyCode, int /*shift*/) {
  if (keyCode != 27 && keyCode != 13) return;
  const int row = mlngPickRow;
  const int col = mlngPickCol;
  mlngPickRow = mlngPickCol = -1;
  if (dtPick) dtPick->hide();
  if (keyCode != 27 || row < 0) return;
  // Esc undoes the pick as it undoes a typed edit: the record gets its old date back too.
  if (mbPickSaved) {
    const QString old = mstrPickOldText.trimmed();
    const CellWrite w = gridWriteCell(row, col, mstrPickShownText, old.isEmpty() ? QStringLiteral("Null") : SqlStr(old));
    if (w.changed) {
      gridRefuseEdit(row, col, mstrPickOldText, w);
      return;
    }
    if (!w.written) {
      MsgBox(QStringLiteral("恢复原日期失败：") + mdlSystem::WriteFailureReason(w.why), vbExclamation);
      return;
    }
  }
  ResumeNext([&] { grdPage->SetTextMatrix(row, col, mstrPickOldText); });
}

void frmDocument::dtPick_LostFocus() {
  mlngPickRow = mlngPickCol = -1;
  if (dtPick) dtPick->hide();
}

void frmDocument::grdPage_BeforeUserResize(int /*row*/, int /*col*/, bool& cancel) {
  if (mlngPickRow >= 0 && dtPick && dtPick->isVisible()) cancel = true;
}

// ---- edits stored ----------------------------------------------------------------------------

void frmDocument::grdPage_ValidateEdit(int row, int col, bool& cancel) {
  ErrorTrap(kDocGridEvSource, QStringLiteral("grdPage_ValidateEdit"), [&] {
    // Kept so that an edit the database refuses can be taken back.
    mlngEditOldRow = row;
    mlngEditOldCol = col;
    mstrEditOldText = grdPage->TextMatrix(row, col);
    const QString key = grdPage->ColKey(col).toLower();
    if (key == QLatin1String("birthday") || key == QLatin1String("comday")) {
      if (!vb::IsDate(QVariant(grdPage->EditText().trimmed()))) cancel = true;
    }
  });
}

bool frmDocument::typedCellValue(const QString& typed, int adoType, QString& literal, QString& shown,
                                 QString& refusal) {
  if (!adotypes::IsNumFieldType(adoType)) {
    literal = SqlStr(typed);
    shown = typed;
    return true;
  }
  // A 64-bit column keeps what a figure keeps; the other whole-number columns 32 bits.
  const bool whole = adotypes::IsWholeFieldType(adoType) && adoType != 20 && adoType != 21;
  double n = 0;
  const Decimal::Typed read = Decimal::ReadTyped(typed, whole ? Decimal::Column::Whole : Decimal::Column::Figure, &n);
  if (read == Decimal::Typed::Empty) {
    literal = QStringLiteral("Null");
    shown.clear();
    return true;
  }
  if (read != Decimal::Typed::Number) {
    refusal = mdlGridEx::TypedNumberRefusal(typed, read);
    return false;
  }
  shown = Decimal::PlainText(n);
  literal = shown;
  return true;
}

frmDocument::CellWrite frmDocument::gridWriteCell(int row, int col, const QString& shown, const QString& literal) {
  const int idCol = grdPage->ColIndex(QStringLiteral("ID"));
  const qint64 id = idCol >= 0 ? qint64(vb::Val(grdPage->TextMatrix(row, idCol))) : 0;
  return writeRecordCell(listDb(), mstrTableName, id, grdPage->ColKey(col), grdPage->TextMatrix(0, col), shown, literal,
                         QStringLiteral("grdPage_AfterEdit"), true);
}

frmDocument::CellWrite frmDocument::writeRecordCell(DataLink* db, const QString& table, qint64 id, const QString& key,
                                                    const QString& caption, const QString& shown,
                                                    const QString& literal, const QString& procedure,
                                                    bool recordLock) {
  CellWrite w;
  if (!db) {
    w.why = QStringLiteral("没有打开数据文件");
    return w;
  }
  if (id < 1) {
    w.why = QStringLiteral("此行没有记录编号");
    return w;
  }
  if (!IsPlainSqlName(table) || !IsPlainSqlName(key)) {
    w.why = QStringLiteral("列“") + key + QStringLiteral("”不能直接修改");
    return w;
  }
  auto failed = [&] {
    w.why = db->LastError();
    LogTrappedError(kDocGridEvSource, procedure, QString(), 0, w.why);
    return w;
  };
  // The record is held from this read to the write, so that what is compared is what is
  // overwritten.
  TransScope t(*db);
  if (!t.Active()) return failed();
  RecordsetPtr rs = mdlRecordMerge::OpenHeld(*db, table, qint32(id));
  if (!rs) return failed();
  if (rs->Eof()) {
    w.why = QStringLiteral("这条记录已被其他用户删除。");
    return w;
  }
  if (recordLock) {
    w.why = mdlDoc::EditDelRefusal(recordRightsItem(), *rs, table);
    if (!w.why.isEmpty()) {
      w.locked = true;
      return w;
    }
  }
  const int field = rs->FieldIndex(key);
  if (field < 0) {
    w.why = QStringLiteral("列“") + key + QStringLiteral("”不能直接修改");
    return w;
  }
  const QString stored = rs->ValueText(field);
  if (!DocGridStillShown(shown, stored, rs->Fields(field)->Type())) {
    w.changed = true;
    w.stored = stored;
    w.why = mdlRecordMerge::ChangedByOthersText({caption.trimmed().isEmpty() ? key : caption.trimmed()});
    return w;
  }
  const QString sql = QStringLiteral("Update ") + table + QStringLiteral(" Set ") + key + QLatin1Char('=') + literal +
                      QStringLiteral(" Where ID =") + QString::number(id);
  if (!db->Execute(sql, 600) || !t.Commit()) return failed();
  w.written = true;
  return w;
}

void frmDocument::gridRefuseEdit(int row, int col, const QString& oldText, const CellWrite& refused) {
  ResumeNext([&] { grdPage->SetTextMatrix(row, col, refused.changed ? refused.stored : oldText); });
  MsgBox(refused.changed || refused.locked ? refused.why
                                           : QStringLiteral("保存失败：") + mdlSystem::WriteFailureReason(refused.why),
         vbExclamation);
}

// ---- keys and approval ticks -----------------------------------------------------------------

void frmDocument::grdPage_KeyDownEx(FlexGrid* grid, int keyCode, int shift) {
  ErrorTrap(kDocGridEvSource, QStringLiteral("grdPage_KeyDownEx"), [&] {
    if (!grid) return;
    if (keyCode == 45) {
      // Insert, or Ctrl+Insert; Shift or Alt with it mean something else.
      if (shift == 0 || (shift & 2) != 0) ObjectAddDel(2);
    } else if (keyCode == 40) {
      if (grid->Row() == grid->Rows() - 1 && gSet.KeyDownAppend != 0) ObjectAddDel(2);
    }
  });
}

// After an approval check cell changed: a change in the first data row goes to every row; pass
// and refusal exclude each other in a row.
void frmDocument::GridAuthSel(FlexGrid* grid, const QString& strKey, qint32 /*lAuthState*/, qint32 lRow) {
  if (!grid) return;
  ResumeNext([&] {
    const int col = grid->ColIndex(strKey);
    if (col < 0 || lRow < grid->FixedRows() || lRow >= grid->Rows()) return;
    const int pass = grid->ColIndex(QStringLiteral("@AuthPass"));
    const int noPass = grid->ColIndex(QStringLiteral("@AuthNoPass"));
    const bool all = lRow == grid->FixedRows();
    const QString value = grid->TextMatrix(lRow, col);
    bool ok = false;
    const bool checked = vb::CBool(QVariant(value), &ok) && ok;
    const int first = all ? grid->FixedRows() : lRow;
    const int last = all ? grid->Rows() - 1 : lRow;
    for (int r = first; r <= last; ++r) {
      if (all) grid->SetTextMatrix(r, col, value);
      if (!checked) continue;
      if (col == pass && noPass >= 0) grid->SetTextMatrix(r, noPass, QStringLiteral("0"));
      if (col == noPass && pass >= 0) grid->SetTextMatrix(r, pass, QStringLiteral("0"));
    }
  });
}
