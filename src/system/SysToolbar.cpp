/*
 * Fills a toolbar from a table of entries and sends every click to one handler, told apart by key.
 */
#include "system/SysToolbar.h"

#include <QAction>
#include <QToolBar>

namespace systoolbar {

void AddButtons(QToolBar* bar, std::initializer_list<Button> buttons,
                const std::function<void(const QString&)>& onClick) {
  for (const Button& b : buttons) {
    QAction* act = bar->addAction(QString::fromUtf8(b.caption));
    const QString key = QString::fromLatin1(b.key);
    act->setObjectName(key);
    act->setProperty("Key", key);
    if (b.tip) act->setToolTip(QString::fromUtf8(b.tip));
    // The lambda holds its own copies, since clicks come after this call has returned.
    QObject::connect(act, &QAction::triggered, bar, [onClick, key] { onClick(key); });
  }
}

}  // namespace systoolbar
