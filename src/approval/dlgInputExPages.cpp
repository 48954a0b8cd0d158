// The dialog's entry points into its pages: the toolbars' buttons by toolbar, and the
// registration that gives every record input dialog its pages.
#include "approval/dlgInputExPages.h"

#include <memory>

#include "approval/dlgInputExPagesLinks.h"

bool dlgInputExPages::ButtonClick(dlgInputEx& d, const QString& toolbar, const QString& key) {
  if (toolbar == QLatin1String("tbrProp")) return tbrProp_ButtonClick(d, key);
  if (toolbar == QLatin1String("tbrTop")) return tbrTop_ButtonClick(d, key);
  return false;
}

InputPageLinks& PageLinks() {
  static InputPageLinks links;
  return links;
}

namespace mdlDoc {

void RegisterInputPages() {
  SetRecordPagesFactory([] { return std::unique_ptr<IRecordPages>(new dlgInputExPages()); });
}

}  // namespace mdlDoc
