// The navigation pane that opens the record windows of the modules.
#include "records/paneDoc.h"

#include "records/frmDocument.h"

paneDoc::paneDoc(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("paneDoc")); }

void paneDoc::CreateShortcutBar() {}

void paneDoc::WinCmdMsg(qint32 /*iMsgID*/, const QVariant& /*wParam*/, const QVariant& /*lParam*/) {}
