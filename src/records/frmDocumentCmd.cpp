// The record window's command handler: menu, toolbar and context-menu commands by command ID.
#include "records/frmDocument.h"

void frmDocument::WinCmdMsg(qint32 /*iMsgID*/, const QVariant& /*wParam*/,
                            const QVariant& /*lParam*/) {}
