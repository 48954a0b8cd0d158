// Caption languages: collecting captions into "qxLan.sys" and showing the stored titles.
#include "system/mdlLanguage.h"

#include <algorithm>
#include <functional>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>

#include "common/ErrorTrap.h"
#include "common/Paths.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "system/mdlNewID.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"

namespace mdlReg {

namespace lan_detail {

const QString kLanguageSource = QStringLiteral("mdlSystem");

// Compared as a number after vb::Val, so a setting of 1 is on, while 0, 2 and null are off.
bool IsOne(const QVariant& v) { return !v.isNull() && vb::Val(v) == 1.0; }

// A single action with a "CmdID" makes the whole bar a command bar. Only the presence of the
// property counts, so a CmdID of 0 does too. A bar without actions gives false and ends up as a
// Toolbar.
bool IsMainCommandBar(const QToolBar* bar) {
  for (const QAction* a : bar->actions()) {
    if (a->property("CmdID").isValid()) return true;
  }
  return false;
}

// Inner parts of these controls are not controls of the window (a status bar's panels are
// panels, not labels).
bool IsCompositeControl(const QObject* w) {
  // CollectControls lists such a control but does not go below it. QTabWidget and QGroupBox are
  // left out of the test on purpose of the walk: what stands on their pages and inside their
  // frames belongs to the window and must be reached.
  return qobject_cast<const FlexGrid*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
         qobject_cast<const QToolBar*>(w) || qobject_cast<const QMenuBar*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QTabBar*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
         qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
         qobject_cast<const QCalendarWidget*>(w) || qobject_cast<const QStatusBar*>(w);
}

// Other windows met below a window: dialogs owned by it, MDI children, docked panes.
bool IsOtherWindow(const QWidget* w) {
  // A dialog with a parent is still in the parent's children() list; isWindow() is what keeps it,
  // and all it holds, out of the parent's pass.
  return w->isWindow() || qobject_cast<const QMdiArea*>(w) ||
         qobject_cast<const QDockWidget*>(w);
}

// Goes depth first and lists a container before its contents, in the order of children(). Layouts,
// actions and other child objects that are not widgets drop out at the cast.
void CollectControls(const QObject* parent, QList<QObject*>& out) {
  for (QObject* child : parent->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w || IsOtherWindow(w)) continue;
    // A tab container's own strip is part of the container.
    if (qobject_cast<QTabBar*>(w) && qobject_cast<const QTabWidget*>(parent)) continue;
    out << w;
    if (!IsCompositeControl(w)) CollectControls(w, out);
  }
}

// The name of a window's element with the design prefixes taken out: "lblName" gives "Name".
QString ControlTitle(QString name) {
  // "lblframeParent" has to come before "lbl": with "lbl" taken out first, "lblframeParentName"
  // would end as "frameParentName" instead of "Name". remove() takes out every occurrence, not
  // only a leading one, so "chkcmdPrint" becomes "Print".
  for (const char* prefix : {"lblframeParent", "lbl", "chk", "cmd"})
    name.remove(QLatin1String(prefix), Qt::CaseSensitive);
  return name;
}

// The object name is used only when the "Key" property is not set at all. A property set to an
// empty text gives an empty key, and the toolbar walk skips that action.
QString ActionKey(const QAction* a) {
  const QVariant key = a->property("Key");
  return key.isValid() ? key.toString() : a->objectName();
}

// An item without data under the role gives an empty text, which TargetElements treats as having
// no row.
QString ItemKey(const QTreeWidgetItem* item) {
  return item->data(0, kItemKeyRole).toString();
}

// Controls of a command bar: every action but the separators.
QList<QAction*> BarControls(const QWidget* bar) {
  // Serves menus as well as bars, since both are widgets with actions. Null gives an empty list.
  // Leaving the separators out matters for the positions too: the command bar keys are built from
  // the index in this list.
  QList<QAction*> out;
  if (!bar) return out;
  for (QAction* a : bar->actions()) {
    if (!a->isSeparator()) out << a;
  }
  return out;
}

// Gives null for an object that is neither a tab widget nor a tab bar. For a target of kind
// TabContainer it always finds one of the two.
QTabBar* TabBarOf(QObject* obj) {
  if (auto* tabs = qobject_cast<QTabWidget*>(obj)) return tabs->tabBar();
  return qobject_cast<QTabBar*>(obj);
}

// A tab widget is set through its own method rather than through its inner bar, so that it can lay
// itself out for the new text.
void SetTabCaption(QObject* obj, int index, const QString& text) {
  if (auto* tabs = qobject_cast<QTabWidget*>(obj)) tabs->setTabText(index, text);
  else if (auto* bar = qobject_cast<QTabBar*>(obj)) bar->setTabText(index, text);
}

// Lists a node before its children, so the elements of a tree come out in the order in which the
// expanded tree shows them.
void PreOrder(QTreeWidgetItem* item, QList<QTreeWidgetItem*>& out) {
  out << item;
  for (int i = 0; i < item->childCount(); ++i) PreOrder(item->child(i), out);
}

// One caption element of a target: its key, its caption, its derived title, how to replace the
// caption, and the suffix shown after a replaced caption in debug mode (empty: none).
struct LanElement {
  // Becomes the Code of the FrmDetail row. It needs to be unique only within one target, because
  // the rows are also bound to the target's list ID.
  QString key;
  QString caption;
  // The first value of the Title column. Apply mode shows that column, so this is the text seen
  // until the stored title is edited.
  QString title;
  // Holds plain pointers to the control, action or item, and in places an index. The list must
  // therefore be used up before the target is destroyed, refilled or reordered; SerialLanCtrl
  // builds it and walks it in one call.
  std::function<void(const QString&)> set;
  QString debugSuffix;
};

// The elements of a target in walking order; reading a property that fails leaves the element
// out, as the walk skips a failing step.
QList<LanElement> TargetElements(QObject* obj, qint32 lListID) {
  // Both modes walk this same list, so a key is formed in the same way when it is stored and when
  // it is looked up. Changing how a key is built cuts the element off from the rows already
  // collected under the old key.
  QList<LanElement> out;
  const QString idSuffix = u'[' + QString::number(lListID) + u']';
  auto add = [&](LanElement e) {
    if (!e.key.isEmpty()) out << std::move(e);  // an element without a key has no row
  };
  // The static casts below rest on the kind decided here: each case may cast only to the classes
  // that CtrlKindOf or TargetKindOf maps to it.
  switch (TargetKindOf(obj)) {
    case VbCtrlKind::Window: {
      auto* frm = static_cast<QWidget*>(obj);
      const QString name = FormName(frm);
      // The window's own caption comes first, keyed by its form name. With the name "frmStock" the
      // title starts as "Stock"; the match is case-sensitive.
      add({name, frm->windowTitle(), QString(name).remove(QLatin1String("frm")),
           [frm](const QString& t) { frm->setWindowTitle(t); }, {}});
      for (QObject* c : FormControls(frm)) {
        ResumeNext([&] {
          const QString cname = c->objectName();
          const QString title = ControlTitle(cname);
          // Only these four kinds carry a caption in a window's pass. Option buttons keep theirs,
          // and a grid, tree, toolbar or tab container inside the window is walked only when it is
          // handed in as a target itself.
          switch (CtrlKindOf(c)) {
            case VbCtrlKind::Label: {
              auto* l = static_cast<QLabel*>(c);
              add({cname, l->text(), title, [l](const QString& t) { l->setText(t); }, {}});
              break;
            }
            case VbCtrlKind::CheckBox:
            case VbCtrlKind::CommandButton: {
              auto* b = static_cast<QAbstractButton*>(c);
              add({cname, b->text(), title, [b](const QString& t) { b->setText(t); }, {}});
              break;
            }
            case VbCtrlKind::Frame: {
              auto* g = static_cast<QGroupBox*>(c);
              add({cname, g->title(), title, [g](const QString& t) { g->setTitle(t); }, {}});
              break;
            }
            default:
              break;
          }
        });
      }
      break;
    }
    case VbCtrlKind::CommandBars: {
      auto* bar = static_cast<QWidget*>(obj);
      const QList<QAction*> controls = BarControls(bar);
      for (int i = 0; i < controls.size(); ++i) {
        QAction* a = controls[i];
        const QString id = QString::number(a->property("CmdID").toInt());
        // The key is the ID followed by the position, counted from 1 without separators: CmdID 12
        // in third place gives "123", and the caption "File" gives the title "123File". An action
        // without CmdID counts as ID 0. Since the position is part of the key, adding or moving a
        // control changes the keys of those after it.
        const QString key = id + QString::number(i + 1);
        add({key, a->text(), key + a->text(), [a](const QString& t) { a->setText(t); },
             u'[' + key + u']'});
        // A pop-up's own items, one level deep; their keys are their IDs alone.
        if (QMenu* popup = a->menu()) {
          for (QAction* item : BarControls(popup)) {
            const QString itemKey = QString::number(item->property("CmdID").toInt());
            add({itemKey, item->text(), itemKey + item->text(),
                 [item](const QString& t) { item->setText(t); }, {}});
          }
        }
      }
      break;
    }
    case VbCtrlKind::Grid: {
      auto* grid = static_cast<FlexGrid*>(obj);
      // Without rows there is no header text to read or to replace.
      if (grid->Rows() == 0) break;
      // Row 0 is taken as the header even in a grid without fixed rows.
      const int headerRows = std::max(1, grid->FixedRows());
      // Fixed columns are passed over, and a column without a key is dropped by add().
      for (int c = grid->FixedCols(); c < grid->Cols(); ++c) {
        const QString key = grid->ColKey(c);
        add({key, grid->TextMatrix(0, c), key,
             [grid, c, headerRows](const QString& t) {
               // The caption is read from row 0 alone, but the title goes into each header row, so
               // with two fixed rows both show the same text. The second test keeps within a grid
               // that has fewer rows than header rows.
               for (int r = 0; r < headerRows && r < grid->Rows(); ++r) grid->SetTextMatrix(r, c, t);
             },
             {}});
      }
      break;
    }
    case VbCtrlKind::TreeView: {
      auto* tree = static_cast<QTreeWidget*>(obj);
      QList<QTreeWidgetItem*> nodes;
      // All nodes at every depth are gathered before the first element is made.
      for (int i = 0; i < tree->topLevelItemCount(); ++i) PreOrder(tree->topLevelItem(i), nodes);
      for (QTreeWidgetItem* n : nodes) {
        const QString key = ItemKey(n);
        add({key, n->text(0), key, [n](const QString& t) { n->setText(0, t); }, idSuffix});
      }
      break;
    }
    case VbCtrlKind::Toolbar: {
      for (QAction* button : static_cast<QWidget*>(obj)->actions()) {
        if (button->isSeparator()) continue;
        const QString key = ActionKey(button);
        // A button without a key is skipped together with its menu, since the item keys are built
        // on the button's key: "Print" with the item "A4" gives "PrintA4".
        if (key.isEmpty()) continue;
        // A drop-down button: its menu items first, then the button.
        if (QMenu* menu = button->menu()) {
          for (QAction* item : BarControls(menu)) {
            const QString itemKey = ActionKey(item);
            if (itemKey.isEmpty()) continue;  // would take the button's own key
            add({key + itemKey, item->text(), key + itemKey,
                 [item](const QString& t) { item->setText(t); }, {}});
          }
        }
        add({key, button->text(), key, [button](const QString& t) { button->setText(t); }, {}});
      }
      break;
    }
    case VbCtrlKind::ListView: {
      // The first title shows the key as well: key "K1" with the text "Customer" gives
      // "K1|Customer".
      auto listTitle = [](const QString& key, const QString& text) {
        return key + u'|' + text;
      };
      if (auto* list = qobject_cast<QListWidget*>(obj)) {
        for (int i = 0; i < list->count(); ++i) {
          QListWidgetItem* item = list->item(i);
          const QString key = item->data(kItemKeyRole).toString();
          add({key, item->text(), listTitle(key, item->text()),
               [item](const QString& t) { item->setText(t); }, idSuffix});
        }
      } else if (auto* view = qobject_cast<QTreeWidget*>(obj)) {
        // A tree widget used as a list view has its entries at the top level, and only the text of
        // column 0 is a caption.
        for (int i = 0; i < view->topLevelItemCount(); ++i) {
          QTreeWidgetItem* item = view->topLevelItem(i);
          const QString key = ItemKey(item);
          add({key, item->text(0), listTitle(key, item->text(0)),
               [item](const QString& t) { item->setText(0, t); }, idSuffix});
        }
      }
      break;
    }
    case VbCtrlKind::TabContainer: {
      QTabBar* bar = TabBarOf(obj);
      for (int i = 0; i < bar->count(); ++i) {
        const QVariant data = bar->tabData(i);
        // Tab data above zero names the tab, otherwise its index does: data 5 gives "5K", and the
        // third tab without data gives "2K". With the caption "Stock" the first of these has the
        // title "5K_Stock".
        const QString key =
            (vb::Val(data) > 0 ? vb::CStr(data).trimmed() : QString::number(i)) + u'K';
        const QString caption = bar->tabText(i);
        add({key, caption, key + u'_' + caption,
             [obj, i](const QString& t) { SetTabCaption(obj, i, t); }, idSuffix});
      }
      break;
    }
    default:
      break;
  }
  return out;
}

}  // namespace lan_detail

// ---- kinds of controls ---------------------------------------------------------------------

VbCtrlKind CtrlKindOf(const QObject* obj) {
  // The first match decides, and null is Other. A toolbar and a tree widget stand for two kinds
  // each, told apart by "CmdID" on the actions and by the "ListView" property.
  if (!obj) return VbCtrlKind::Other;
  if (qobject_cast<const QMenuBar*>(obj)) return VbCtrlKind::CommandBars;
  if (auto* bar = qobject_cast<const QToolBar*>(obj))
    return lan_detail::IsMainCommandBar(bar) ? VbCtrlKind::CommandBars : VbCtrlKind::Toolbar;
  if (qobject_cast<const FlexGrid*>(obj)) return VbCtrlKind::Grid;
  if (auto* tree = qobject_cast<const QTreeWidget*>(obj))
    return tree->property("ListView").toBool() ? VbCtrlKind::ListView : VbCtrlKind::TreeView;
  if (qobject_cast<const QListWidget*>(obj)) return VbCtrlKind::ListView;
  if (qobject_cast<const QTabWidget*>(obj) || qobject_cast<const QTabBar*>(obj))
    return VbCtrlKind::TabContainer;
  if (auto* label = qobject_cast<const QLabel*>(obj)) {
    // setText() on a QLabel clears its picture, so a label holding a pixmap or a movie must not
    // count as a caption.
    const bool picture = !label->pixmap().isNull() || label->movie();
    return picture ? VbCtrlKind::Other : VbCtrlKind::Label;
  }
  if (qobject_cast<const QCheckBox*>(obj)) return VbCtrlKind::CheckBox;
  if (qobject_cast<const QPushButton*>(obj)) return VbCtrlKind::CommandButton;
  if (qobject_cast<const QRadioButton*>(obj)) return VbCtrlKind::OptionButton;
  if (qobject_cast<const QGroupBox*>(obj)) return VbCtrlKind::Frame;
  if (qobject_cast<const QComboBox*>(obj)) return VbCtrlKind::ComboBox;
  if (qobject_cast<const QLineEdit*>(obj) || qobject_cast<const QTextEdit*>(obj) ||
      qobject_cast<const QPlainTextEdit*>(obj) || qobject_cast<const QAbstractSpinBox*>(obj))
    return VbCtrlKind::TextBox;
  return VbCtrlKind::Other;
}

// The control kinds are tried first, so a grid or tree shown as a top-level widget is still
// treated as a Grid or TreeView and not as a Window.
VbCtrlKind TargetKindOf(const QObject* obj) {
  const VbCtrlKind kind = CtrlKindOf(obj);
  if (kind != VbCtrlKind::Other) return kind;
  auto* w = qobject_cast<const QWidget*>(obj);
  if (!w) return VbCtrlKind::Other;
  const QWidget* parent = w->parentWidget();
  // A widget placed in an MDI child or a dock is no longer a window to Qt, so its parent has to be
  // looked at. A dialog or main window embedded in another widget counts by its class.
  if (w->isWindow() || qobject_cast<const QDialog*>(w) || qobject_cast<const QMainWindow*>(w) ||
      qobject_cast<const QMdiSubWindow*>(parent) || qobject_cast<const QDockWidget*>(parent))
    return VbCtrlKind::Window;
  return VbCtrlKind::Other;
}

// The window itself is not in the list, and null gives an empty one.
QList<QObject*> FormControls(const QObject* frm) {
  QList<QObject*> out;
  if (frm) lan_detail::CollectControls(frm, out);
  return out;
}

// ---- the passes ----------------------------------------------------------------------------

void ApplyFormLanguage(QObject* obj, const QString& strKey, const QString& strName) {
  // Collecting has to come before applying: it stores the designed captions, which the apply pass
  // then overwrites on the controls. Rows made by the first call are also there for the second one
  // to read.
  if (!obj) return;
  using lan_detail::IsOne;
  if (!IsOne(gSys.LanKind)) return;
  if (IsOne(gSys.LanDebug)) SerialLan(obj, strKey, strName, kLanCollect);
  if (IsOne(gSys.LanMul)) SerialLan(obj, strKey, strName, kLanApply);
}

void SerialLan(QObject* obj, const QString& strKey, const QString& strName, qint16 iMode) {
  if (!gDbLan || !obj) return;
  // Start-up opens the language file only for translating; collecting alone finds it where
  // start-up looks for it (the Data folder beside or above the program, as RunInfo says).
  if (!gDbLan->IsOpen() && gDbLan->DBType == 0 && gDbLan->DBSource.isEmpty()) {
    // Reached only while the link is closed, of type 0 and without a source, so a source that has
    // been set is never replaced.
    const QString path = SysDataFile(QStringLiteral("qxLan.sys"));
    if (QFileInfo::exists(path)) gDbLan->DBSource = path;
  }
  if (!gDbLan->Open()) return;
  DataLink& db = *gDbLan;
  // Stays 0 until a row has been found or a new one committed.
  qint32 listId = 0;
  const bool found = ErrorTrap(lan_detail::kLanguageSource, QStringLiteral("SerialLan"), [&] {
    const QString sql = QStringLiteral("Select * From FrmList Where Code=") + SqlStr(strKey);
    RecordsetPtr rs = db.OpenRs(sql, 2, 3, 3, 300);
    if (!rs) RaiseError(AdoError::Failed, db.LastError());
    if (rs->RecordCount() > 0) {
      rs->MoveFirst();
      listId = vb::CLng(vb::Val(rs->Value(QStringLiteral("ID"))));
      // The bill window serves every kind of bill: its row carries the latest caption.
      if (iMode == kLanCollect && obj->inherits("dlgOrder")) {
        rs->SetValue(QStringLiteral("Name"), strName);
        // A failed rename is dropped and the pass goes on, since the ID it needs has already been
        // read.
        if (!rs->Update()) rs->CancelUpdate();
      }
      rs->Close();
      return;
    }
    rs->Close();
    if (iMode != kLanCollect) return;  // no row: the target keeps its captions
    // Drawing the ID and inserting the row belong to one transaction. listId is set only after the
    // commit, so a failure on the way leaves it 0 and no detail rows are written for a missing
    // parent.
    TransScope trans(db);
    trans.RaiseIfNotActive();
    const qint32 id = mdlIndex::GetNewID(db, QStringLiteral("FrmList"));
    // The new ID also serves as OrderNo, because the first arg() fills both places of %1. The key
    // and the name are passed in a single arg() call: with separate calls, a "%3" inside the key
    // would be taken for a placeholder.
    const QString ins = QStringLiteral(
                            "Insert Into FrmList (ID, Code, Name, OrderNo) Values (%1, %2, %3, %1)")
                            .arg(id)
                            .arg(SqlStr(strKey), SqlStr(strName));
    if (!db.Execute(ins)) RaiseError(AdoError::Failed, db.LastError());
    trans.CommitOrRaise();
    listId = id;
  });
  // Both tests are needed: in apply mode a key without a row ends the block without an error and
  // leaves listId at 0.
  if (!found || listId == 0) return;
  SerialLanCtrl(obj, listId, iMode);
}

void SerialLanCtrl(QObject* obj, qint32 lListID, qint16 iMode) {
  if (!obj) return;
  QHash<QString, QString> titles;
  // Apply mode reads the titles of the target once, not once per element. If that fails the map
  // stays empty and the captions remain as they are.
  if (iMode != kLanCollect) ResumeNext([&] { titles = GetLanCaption(lListID); });
  const bool debug = lan_detail::IsOne(gSys.LanDebug);
  QList<lan_detail::LanElement> elements;
  // An error that escapes the walk leaves the list empty, so nothing is stored or replaced.
  ResumeNext([&] { elements = lan_detail::TargetElements(obj, lListID); });
  for (const lan_detail::LanElement& e : elements) {
    // Each element is trapped by itself, so one that fails does not stop those after it.
    ResumeNext([&] {
      if (iMode == kLanCollect) {
        SetLanCtrlCaption(lListID, e.key, e.caption, e.title);
        return;
      }
      // GetLanCaption holds its keys in lower case, so the key has to be lowered here to be found.
      auto it = titles.constFind(e.key.toLower());
      if (it == titles.constEnd()) return;
      // In debug mode the title "Stock" on a tree node of list ID 7 shows as "Stock[7]"; on a
      // label, which has no suffix, it stays "Stock".
      e.set(debug && !e.debugSuffix.isEmpty() ? *it + e.debugSuffix : *it);
    });
  }
}

void SetLanCtrlCaption(qint32 lListID, const QString& strKey, const QString& strCaption,
                       const QString& strTitle) {
  // The link is not opened here; SerialLan has done that before the walk.
  if (!gDbLan) return;
  DataLink& db = *gDbLan;
  // The key alone would not do: a name such as "cmdOK" can occur in many windows, and ObjID tells
  // them apart.
  const QString sql = QStringLiteral("Select * From FrmDetail Where Code=") + SqlStr(strKey) +
                      QStringLiteral(" And ObjID=") + QString::number(lListID);
  ErrorTrap(lan_detail::kLanguageSource, QStringLiteral("SetLanCtrlCaption"), [&] {
    RecordsetPtr rs = db.OpenRs(sql, 2, 3, 3, 300);
    if (!rs) RaiseError(AdoError::Failed, db.LastError());
    const bool exists = rs->RecordCount() > 0;
    rs->Close();
    // Leaving here keeps a title edited in the file from being overwritten by the next collection.
    if (exists) return;
    TransScope trans(db);
    trans.RaiseIfNotActive();
    const qint32 id = mdlIndex::GetNewID(db, QStringLiteral("FrmDetail"));
    // The ID is used for OrderNo too, and the caption goes into both Name and Caption. The three
    // texts are filled in by one arg() call, so a percent sign in a caption is not read as a
    // placeholder.
    const QString ins =
        QStringLiteral("Insert Into FrmDetail (ID, OrderNo, ObjID, Code, Name, Caption, Title) "
                       "Values (%1, %1, %2, %3, %4, %4, %5)")
            .arg(id)
            .arg(lListID)
            .arg(SqlStr(strKey), SqlStr(strCaption), SqlStr(strTitle));
    if (!db.Execute(ins)) RaiseError(AdoError::Failed, db.LastError());
    trans.CommitOrRaise();
  }, sql);
}

// The rows come ordered by ID and the first one of a key is kept: with "cmdOK" in row 3 and
// "CMDOK" in row 9, the title of row 3 is used. A missing link or a failed query gives an empty
// map.
QHash<QString, QString> GetLanCaption(qint32 lListID) {
  QHash<QString, QString> titles;
  if (!gDbLan) return titles;
  RecordsetPtr rs = gDbLan->OpenRs(
      QStringLiteral("Select * From FrmDetail Where  ObjID=") + QString::number(lListID) +
          QStringLiteral(" Order By ID"),
      2, 3, 3, 300);
  if (!rs) return titles;
  for (; !rs->Eof(); rs->MoveNext()) {
    const QVariant code = rs->Value(QStringLiteral("Code"));
    const QVariant title = rs->Value(QStringLiteral("Title"));
    // A null code becomes the empty key, which no element looks up, since elements without a key
    // are left out of the walk.
    const QString key = (code.isNull() ? QString() : vb::CStr(code)).toLower();
    if (!titles.contains(key)) titles.insert(key, title.isNull() ? QString() : vb::CStr(title));
  }
  rs->Close();
  return titles;
}

}  // namespace mdlReg
