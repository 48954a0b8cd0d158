/*
 * Turns a toolbar button key into an icon in two stages. A fixed table pairs each key with a theme
 * icon name and a style picture to fall back on; Icon finds the key there, then serves the icon
 * from a cache that lasts as long as the style and theme name stay the same. Has and Keys consult
 * the table alone and make no icon. Cache entries are identified by their address in the table, so
 * the table must stay unchanged once built.
 */
#include "system/mdlShellIcons.h"

#include <QApplication>
#include <QHash>
#include <QStyle>

namespace ToolbarIcons {

namespace {

struct ToolbarIconSource {
  const char* themeName;  // freedesktop icon name
  QStyle::StandardPixmap fallback;
};

const QHash<QString, ToolbarIconSource>& ToolbarIconTable() {
  static const QHash<QString, ToolbarIconSource> table = [] {
    QHash<QString, ToolbarIconSource> t;
    // Keys have to be written in lower case here, since lookups lower the caller's text first:
    // "Add" is sought as "add", and an entry spelt "Add" would never be found. A key listed twice
    // keeps its last pair, because insert replaces.
    auto add = [&t](std::initializer_list<const char*> keys, const char* theme, QStyle::StandardPixmap sp) {
      for (const char* k : keys) t.insert(QString::fromLatin1(k), ToolbarIconSource{theme, sp});
    };
    add({"add", "addnew", "new", "insert"}, "document-new", QStyle::SP_FileIcon);
    add({"addexist", "copyadd", "addcopy", "copy"}, "edit-copy", QStyle::SP_FileLinkIcon);
    add({"edit", "modify"}, "document-properties", QStyle::SP_FileDialogDetailedView);
    add({"delete", "del"}, "edit-delete", QStyle::SP_TrashIcon);
    add({"save", "saveadd"}, "document-save", QStyle::SP_DialogSaveButton);
    add({"cancel"}, "dialog-cancel", QStyle::SP_DialogCancelButton);
    add({"ok"}, "dialog-ok", QStyle::SP_DialogOkButton);
    add({"exit", "close", "quit"}, "application-exit", QStyle::SP_DialogCloseButton);
    add({"first"}, "go-first", QStyle::SP_MediaSkipBackward);
    add({"up", "pre", "prev", "previous"}, "go-up", QStyle::SP_ArrowUp);
    add({"down", "next"}, "go-down", QStyle::SP_ArrowDown);
    add({"last"}, "go-last", QStyle::SP_MediaSkipForward);
    add({"refresh"}, "view-refresh", QStyle::SP_BrowserReload);
    add({"find", "search", "sql"}, "edit-find", QStyle::SP_FileDialogContentsView);
    add({"advsql", "advsqlfind"}, "edit-find-replace", QStyle::SP_FileDialogInfoView);
    add({"print"}, "document-print", QStyle::SP_FileDialogListView);
    add({"printpreview", "preview"}, "document-print-preview", QStyle::SP_FileDialogContentsView);
    add({"export"}, "document-export", QStyle::SP_ArrowForward);
    add({"import"}, "document-import", QStyle::SP_ArrowBack);
    add({"set", "setting", "settings", "option"}, "preferences-system", QStyle::SP_ComputerIcon);
    add({"audit", "check"}, "dialog-ok-apply", QStyle::SP_DialogApplyButton);
    add({"unaudit", "undo"}, "edit-undo", QStyle::SP_DialogResetButton);
    add({"help"}, "help-contents", QStyle::SP_DialogHelpButton);
    add({"open"}, "document-open", QStyle::SP_DialogOpenButton);
    add({"sel", "select"}, "edit-select-all", QStyle::SP_DialogYesButton);
    add({"design"}, "document-edit", QStyle::SP_FileDialogDetailedView);
    add({"group", "tree"}, "folder", QStyle::SP_DirIcon);
    return t;
  }();
  return table;
}

}  // namespace

QIcon Icon(const QString& key) {
  const auto& table = ToolbarIconTable();
  const auto it = table.constFind(key.trimmed().toLower());
  if (it == table.constEnd()) return {};
  // Every window asks for the same few icons: each is decoded once per style and theme, not
  // once per window.
  struct Made {
    const QStyle* style = nullptr;
    QString theme;
    QHash<const ToolbarIconSource*, QIcon> icons;
  };
  static Made made;
  const QStyle* style = QApplication::style();
  // Either change drops the whole cache; otherwise pictures of the old style or theme would stay
  // in use.
  if (made.style != style || made.theme != QIcon::themeName()) {
    made.icons.clear();
    made.style = style;
    made.theme = QIcon::themeName();
  }
  // Each key has its own entry, so "add" and "new" are cached as two icons though both name
  // document-new.
  const ToolbarIconSource* source = &it.value();
  auto found = made.icons.constFind(source);
  // The copy keeps the stored icon's cacheKey, which lets InitToolBarIcons see that an action
  // already shows it.
  if (found != made.icons.constEnd()) return found.value();
  const QIcon fallback = style ? style->standardIcon(it->fallback) : QIcon();
  return made.icons.insert(source, QIcon::fromTheme(QString::fromLatin1(it->themeName), fallback)).value();
}

bool Has(const QString& key) { return ToolbarIconTable().contains(key.trimmed().toLower()); }

QStringList Keys() {
  QStringList keys = ToolbarIconTable().keys();
  // The hash yields its keys in no fixed order; sorting gives callers a stable list.
  keys.sort();
  return keys;
}

}  // namespace ToolbarIcons
