#pragma once
// The record window's attachment page events: the display-mode choice, the double click that
// opens an attachment and the right click that opens the page's context menu (kind 7 on the
// icon list, kind 10 on the attachment grid). Chosen menu entries go to the window's command
// handler as commands.
#include <QList>
#include <QString>
#include <utility>

class frmDocument;

namespace mdlDraw {

// The context menu of an attachment list (7) or attachment grid (10): (command, caption).
QList<std::pair<int, QString>> AttachMenuEntries(int kind);
// The display-mode strip switched from oldTab to newTab: the same tab changes nothing (false);
// otherwise gSet.ImgBrowMode takes the new tab and is stored as the option "ImgBrowMode".
// True when the page must be loaded again at once (the preview tab, 1).
bool SwitchImgBrowMode(int oldTab, int newTab);
// Connects lstProp and grdPropPic of the window to the handlers above. The window's menu is a
// child named "mnuAttach" while it is shown.
void ConnectAttachPage(frmDocument* doc);
// Gives the property pages' attachment entries (mdlProp::PropAttach) and the record window's
// attachment commands (DocServices: OpenFileByGrid, SetDftPic) the functions of this module;
// the program does it once at start-up.
void InstallAttachServices();

}  // namespace mdlDraw
