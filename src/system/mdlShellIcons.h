#pragma once
// The shared toolbar pictures, keyed by toolbar button key ("Add", "Edit", "Delete", "Save",
// "Export", "First" ...). Keys are matched without regard to case, as the windows spell them
// both ways. Pictures come from the desktop's icon theme, with the widget style's own pictures
// where the theme has none.
#include <QIcon>
#include <QString>
#include <QStringList>

namespace ToolbarIcons {

// The picture of a key; a null icon when the key has none.
QIcon Icon(const QString& key);
bool Has(const QString& key);
// The keys that have a picture, in lower case.
QStringList Keys();

}  // namespace ToolbarIcons
