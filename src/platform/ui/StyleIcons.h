#pragma once
// The application's style hands out each standard icon once made: every toolbar asks its style
// for the icon of its overflow button when it is built, and a window with many toolbars would
// otherwise decode the same image files again for each of them. The memory belongs to the
// style instance, so a style set later (another skin) starts its own.
#include <QString>

class QStyle;

namespace styleicons {

// The style of that name (as QStyleFactory knows it) wrapped so that it remembers its standard
// icons; nullptr for an unknown name. The caller hands it to QApplication::setStyle.
QStyle* CreateStyle(const QString& name);

// Makes the application's style remember its standard icons, unless it does already. A style
// hidden under an application style sheet is left as it is (whoever sets the sheet sets the
// style through CreateStyle first). True when the style in use remembers its icons.
bool RememberIcons();

// The name of the style in use (or of `style`), looking through the remembering wrapper: the
// wrapper has no name of its own. "" while an application style sheet hides the style.
QString StyleName(const QStyle* style = nullptr);

}  // namespace styleicons
