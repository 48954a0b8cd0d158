#pragma once
// Text toolbars built from a table: one button per entry, under its key.
#include <QString>
#include <functional>
#include <initializer_list>

class QToolBar;

namespace systoolbar {

struct Button {
  const char* caption;  // UTF-8
  const char* key;      // the action's object name and "Key" property
  const char* tip;      // UTF-8 tooltip, or nullptr
};

// Adds one action per button; a click calls onClick with the button's key.
void AddButtons(QToolBar* bar, std::initializer_list<Button> buttons,
                const std::function<void(const QString&)>& onClick);

}  // namespace systoolbar
