// Form font sizes.
#include "system/mdlFont.h"

#include <QAction>
#include <QGroupBox>
#include <QHash>
#include <QMenu>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include "common/ErrorTrap.h"
#include "system/SysSetting.h"
#include "system/mdlLanguage.h"

namespace mdlReg {

namespace font_detail {

void SetPointSize(QWidget* w, int size, QSet<QWidget*>& touched) {
  QFont f = w->font();
  f.setPointSize(size);
  w->setFont(f);
  touched.insert(w);
}

void SetActionPointSize(QAction* a, int size) {
  QFont f = a->font();
  f.setPointSize(size);
  a->setFont(f);
}

// A grid, tree, list, tab container or command bar alone; other kinds are left unchanged.
void SizeOneControl(QObject* obj, int size, QSet<QWidget*>& touched) {
  switch (TargetKindOf(obj)) {
    case VbCtrlKind::CommandBars:
      for (QAction* a : static_cast<QWidget*>(obj)->actions()) {
        if (a->isSeparator()) continue;
        ResumeNext([&] { SetActionPointSize(a, size); });
        if (QMenu* popup = a->menu()) {
          for (QAction* item : popup->actions()) {
            if (!item->isSeparator()) ResumeNext([&] { SetActionPointSize(item, size); });
          }
        }
      }
      break;
    case VbCtrlKind::Grid:
    case VbCtrlKind::TreeView:
    case VbCtrlKind::ListView:
      SetPointSize(static_cast<QWidget*>(obj), size, touched);
      break;
    case VbCtrlKind::TabContainer: {
      // The tab captions only: the pages hold controls of their own.
      auto* tabs = qobject_cast<QTabWidget*>(obj);
      QTabBar* bar = tabs ? tabs->tabBar() : qobject_cast<QTabBar*>(obj);
      if (bar) SetPointSize(bar, size, touched);
      break;
    }
    default:
      break;
  }
}

void FontSnapshot(QWidget* parent, QHash<QWidget*, QFont>& fonts) {
  for (QObject* child : parent->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w || w->isWindow()) continue;
    fonts.insert(w, w->font());
    FontSnapshot(w, fonts);
  }
}

// A Qt font passes down to the children of a widget, a VB font does not: a text box inside a
// frame whose font was set takes its old size back. The inner parts of a control that was set
// follow that control.
void RestoreUntouched(QWidget* parent, const QHash<QWidget*, QFont>& before,
                      const QSet<QWidget*>& touched) {
  for (QObject* child : parent->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w || w->isWindow()) continue;
    if (touched.contains(w)) {
      if (qobject_cast<QGroupBox*>(w)) RestoreUntouched(w, before, touched);
      continue;
    }
    auto it = before.constFind(w);
    if (it != before.constEnd() && w->font().pointSizeF() != it->pointSizeF()) {
      // An inherited font handed back as it is would be inherited again: pin it.
      QFont f = *it;
      f.setResolveMask(QFont::AllPropertiesResolved);
      w->setFont(f);
    }
    RestoreUntouched(w, before, touched);
  }
}

}  // namespace font_detail

int CtrlFontSize(const QString& strOption) {
  if (strOption == QLatin1String("MiddleSize")) return 11;
  if (strOption == QLatin1String("LargeSize")) return 13;
  return 0;
}

void LoadCtrlFont(QObject* obj) {
  if (!obj) return;
  // "NormalSize", and a value edited into the settings that names no size, keep the design.
  const int size = CtrlFontSize(gSet.SysFontSize);
  if (size <= 0) return;
  QSet<QWidget*> touched;
  if (TargetKindOf(obj) != VbCtrlKind::Window) {
    ResumeNext([&] { font_detail::SizeOneControl(obj, size, touched); });
    return;
  }
  auto* frm = static_cast<QWidget*>(obj);
  QHash<QWidget*, QFont> before;
  font_detail::FontSnapshot(frm, before);
  for (QObject* c : FormControls(frm)) {
    ResumeNext([&] {
      switch (CtrlKindOf(c)) {
        case VbCtrlKind::ComboBox:
        case VbCtrlKind::Label:
        case VbCtrlKind::CheckBox:
        case VbCtrlKind::CommandButton:
        case VbCtrlKind::Frame:
        case VbCtrlKind::OptionButton:
          font_detail::SetPointSize(static_cast<QWidget*>(c), size, touched);
          break;
        case VbCtrlKind::Toolbar:
          break;
        default:
          font_detail::SizeOneControl(c, size, touched);
          break;
      }
    });
  }
  ResumeNext([&] { font_detail::RestoreUntouched(frm, before, touched); });
}

}  // namespace mdlReg
