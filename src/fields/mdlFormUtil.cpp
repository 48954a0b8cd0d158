#include "fields/mdlFormUtil.h"

#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGuiApplication>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTextCursor>
#include <QTextEdit>

#include "common/ErrorTrap.h"
#include "common/Twips.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"

namespace mdlControl {

namespace formutil_detail {

const QString kModule = QStringLiteral("mdlControl");
// A pane this small (in twips) is collapsed; its size is not worth remembering.
constexpr qint32 kCollapsedTwips = 20;

qint32 LenientNumber(const QVariant& v) {
  bool ok = false;
  const qint32 n = vb::CLng(vb::Val(v), &ok);
  return ok ? n : 0;
}

// Checks that (kind, index) names a pane of the splitter; raises BadIndex otherwise.
void CheckPane(QSplitter* elc, qint32 lKind, qint32 lIndex) {
  if (!elc) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有分隔条"));
  const Qt::Orientation wanted = lKind == kElasticRowHeight ? Qt::Vertical : Qt::Horizontal;
  if (elc->orientation() != wanted || lIndex < 0 || lIndex >= elc->count())
    RaiseError(VbErr::BadIndex, QStringLiteral("分隔条没有第 %1 个%2")
                        .arg(lIndex)
                        .arg(lKind == kElasticRowHeight ? QStringLiteral("行") : QStringLiteral("列")));
}

qint32 PaneSize(QSplitter* elc, qint32 lKind, qint32 lIndex) {
  CheckPane(elc, lKind, lIndex);
  return twips::FromPixels(elc->sizes().value(lIndex));
}

// Sets one pane's size as a split bar would: the neighbour pane (the next one, or the
// previous one for the last pane) takes up the difference, the other panes keep theirs.
void SetPaneSize(QSplitter* elc, qint32 lKind, qint32 lIndex, qint32 sizeTw) {
  CheckPane(elc, lKind, lIndex);
  QList<int> sizes = elc->sizes();
  const int px = qMax(0, twips::ToPixels(sizeTw));
  const int delta = sizes[lIndex] - px;
  sizes[lIndex] = px;
  const int neighbour = lIndex + 1 < sizes.size() ? lIndex + 1 : lIndex - 1;
  if (neighbour >= 0) sizes[neighbour] = qMax(0, sizes[neighbour] + delta);
  elc->setSizes(sizes);
}

// The widget that owns the control: a grid when the control is a grid or lies inside one
// (its view, its cell editor).
FlexGrid* OwningGrid(QWidget* ctl) {
  for (QWidget* w = ctl; w; w = w->parentWidget())
    if (auto* g = dynamic_cast<FlexGrid*>(w)) return g;
  return nullptr;
}

// The open cell editor of a grid, when it is a line edit on screen.
QLineEdit* GridEditor(FlexGrid* grid, QWidget* ctl) {
  if (auto* e = qobject_cast<QLineEdit*>(ctl)) return e;
  for (QLineEdit* e : grid->findChildren<QLineEdit*>())
    if (e->isVisible()) return e;
  return nullptr;
}

QString SelectedText(QTextEdit* e) {
  return e->textCursor().selectedText().replace(QChar(0x2029), QLatin1Char('\n'));
}
QString SelectedText(QPlainTextEdit* e) {
  return e->textCursor().selectedText().replace(QChar(0x2029), QLatin1Char('\n'));
}

enum class EditOp { Cut, Copy, Paste };

// Cut and paste on a grid cell outside an editor go through the grid's own edit path, so
// the host's edit rules (which columns may change) and its change handling apply; a
// read-only grid is not changed.
void WriteGridCell(FlexGrid* grid, const QString& text) {
  if (grid->Editable() == flexEDNone) return;
  if (!grid->EditCell()) return;
  grid->SetEditText(text);
  grid->FinishEditing();
}

void GridCommand(FlexGrid* grid, QWidget* ctl, EditOp op) {
  QClipboard* clip = QGuiApplication::clipboard();
  if (op != EditOp::Paste) clip->clear();
  if (grid->Rows() <= grid->FixedRows()) return;
  const int row = grid->Row();
  const int col = grid->Col();
  if (grid->IsEditing()) {
    if (QLineEdit* e = GridEditor(grid, ctl)) {
      if (op == EditOp::Cut) {
        clip->setText(e->selectedText());
        e->insert(QString());
      } else if (op == EditOp::Copy) {
        clip->setText(e->selectedText());
      } else {
        e->insert(clip->text());
      }
      return;
    }
    // An editor that is not on screen: its whole text.
    if (op == EditOp::Paste) {
      grid->SetEditText(clip->text());
    } else {
      clip->setText(grid->EditText());
      if (op == EditOp::Cut) grid->SetEditText(QString());
    }
    return;
  }
  if (op == EditOp::Copy) {
    clip->setText(grid->Text());
    return;
  }
  if (op == EditOp::Cut) {
    clip->setText(grid->Text());
    WriteGridCell(grid, QString());
  } else {
    WriteGridCell(grid, clip->text());
  }
  grid->Select(row, col);
}

void TextCommand(QWidget* ctl, EditOp op) {
  QClipboard* clip = QGuiApplication::clipboard();
  if (auto* e = qobject_cast<QLineEdit*>(ctl)) {
    const bool hidden = e->echoMode() != QLineEdit::Normal;
    if (op == EditOp::Copy) {
      if (hidden) return;
      clip->clear();
      clip->setText(e->selectedText());
    } else if (e->isReadOnly()) {
      return;
    } else if (op == EditOp::Cut) {
      if (hidden) return;
      clip->clear();
      clip->setText(e->selectedText());
      e->insert(QString());
    } else {
      e->insert(clip->text());
    }
    return;
  }
  auto run = [&](auto* e) {
    if (op == EditOp::Copy) {
      clip->clear();
      clip->setText(SelectedText(e));
      return;
    }
    if (e->isReadOnly()) return;
    QTextCursor cur = e->textCursor();
    if (op == EditOp::Cut) {
      clip->clear();
      clip->setText(SelectedText(e));
      cur.removeSelectedText();
    } else {
      cur.insertText(clip->text());
    }
    e->setTextCursor(cur);
  };
  if (auto* e = qobject_cast<QTextEdit*>(ctl)) run(e);
  else if (auto* p = qobject_cast<QPlainTextEdit*>(ctl)) run(p);
}

void EditCommand(QWidget* ctl, EditOp op) {
  if (!ctl) return;
  ResumeNext([&] {
    if (FlexGrid* grid = OwningGrid(ctl)) GridCommand(grid, ctl, op);
    else TextCommand(ctl, op);
  });
}

// The line edits that belong to composite controls (combo boxes, spin boxes and date pickers,
// grid cell editors) are theirs to manage.
bool IsPartOfComposite(QWidget* w, QWidget* frm) {
  for (QWidget* p = w->parentWidget(); p && p != frm; p = p->parentWidget())
    if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) || dynamic_cast<FlexGrid*>(p))
      return true;
  return false;
}

}  // namespace formutil_detail

void RegLoadSaveElasticPos(const QString& strName, QSplitter* elc, qint32 lKind, qint32 lIndex,
                           qint32& lState) {
  using namespace formutil_detail;
  ErrorTrap(kModule, QStringLiteral("RegLoadSaveElasticPos"), [&] {
    const qint32 current = PaneSize(elc, lKind, lIndex);
    if (!gDbSys) RaiseError(VbErr::ObjectNotSet, QStringLiteral("系统数据库没有打开"));
    RecordsetPtr rs = gDbSys->OpenRs(
        QStringLiteral("Select * From RegPostion Where Name =") + SqlStr(strName), 2, 3, 3, 300);
    if (!rs) RaiseError(VbErr::AdoConnectionFailed, gDbSys->LastError());
    qint32 state = 1;
    qint32 size = current;
    if (rs->RecordCount() > 0) {
      rs->MoveFirst();
      state = LenientNumber(rs->Value(QStringLiteral("State")));
      const qint32 stored = LenientNumber(
          rs->Value(lKind == kElasticRowHeight ? QStringLiteral("Height") : QStringLiteral("Width")));
      // A row first written while the pane was collapsed holds no size: keep the pane's own.
      if (stored > kCollapsedTwips) size = stored;
    }
    lState = state;
    SetPaneSize(elc, lKind, lIndex, state == 1 ? size : 0);
  }, strName);
}

void RegSaveElasticPos(const QString& strName, QSplitter* elc, qint32 lKind, qint32 lIndex,
                       qint32 lState) {
  using namespace formutil_detail;
  ErrorTrap(kModule, QStringLiteral("RegSaveElasticPos"), [&] {
    const qint32 size = PaneSize(elc, lKind, lIndex);
    if (!gDbSys) RaiseError(VbErr::ObjectNotSet, QStringLiteral("系统数据库没有打开"));
    DataLink& db = *gDbSys;
    const QString name = SqlStr(strName);
    const QString state = QString::number(lState);
    QString set = QStringLiteral("State = ") + state;
    if (size > kCollapsedTwips)
      set += (lKind == kElasticRowHeight ? QStringLiteral(", Height = ") : QStringLiteral(", Width = ")) +
             QString::number(size);
    // Insert-if-missing and update in one transaction: the name never gets a second row.
    TransScope t(db);
    t.RaiseIfNotActive(kModule);
    const bool ok =
        db.Execute(QStringLiteral("Insert Into RegPostion (Name, State) Select ") + name +
                   QStringLiteral(", ") + state +
                   QStringLiteral(" Where Not Exists (Select * From RegPostion Where Name = ") + name +
                   QStringLiteral(")")) &&
        db.Execute(QStringLiteral("Update RegPostion Set ") + set + QStringLiteral(" Where Name = ") + name);
    if (!ok) RaiseError(TransScope::kFailed, db.LastError(), kModule);
    t.CommitOrRaise(kModule);
  }, strName);
}

void EditCut(QWidget* ctl) { formutil_detail::EditCommand(ctl, formutil_detail::EditOp::Cut); }
void EditCopy(QWidget* ctl) { formutil_detail::EditCommand(ctl, formutil_detail::EditOp::Copy); }
void EditPaste(QWidget* ctl) { formutil_detail::EditCommand(ctl, formutil_detail::EditOp::Paste); }

void ClearFormControls(QWidget* frm) {
  if (!frm) return;
  ResumeNext([&] {
    for (QWidget* w : frm->findChildren<QWidget*>()) {
      if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
        d->setDateTime(QDateTime::currentDateTime());
        continue;
      }
      if (formutil_detail::IsPartOfComposite(w, frm)) continue;
      if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
      else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->clear();
      // A plain multi-line text box; rich-text boxes are left alone.
      else if (auto* t = qobject_cast<QTextEdit*>(w); t && !t->acceptRichText()) t->clear();
    }
  });
}

}  // namespace mdlControl

namespace mdlPublic {

qint16 AddToComboBoxList(QComboBox* cmb, const QString& strText) {
  qint16 index = 0;
  CaughtError err;
  const bool ran = TryRun([&] {
    if (!cmb) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有组合框"));
    for (int i = 0; i < cmb->count(); ++i) {
      if (cmb->itemText(i).compare(strText, Qt::CaseInsensitive) == 0) {
        index = qint16(i);
        return;
      }
    }
    cmb->insertItem(0, strText);
    index = 0;
    // The list keeps the 8 most recent texts.
    if (cmb->count() >= 9) cmb->removeItem(8);
  }, &err);
  if (!ran)
    mdlFile::WriteErrorLog(QStringLiteral("mdlPublic"), QStringLiteral("AddToComboBoxList"), QString(),
                           err.description);
  return index;
}

}  // namespace mdlPublic
