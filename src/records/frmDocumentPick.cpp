// The record window as a chooser for other windows, and the combined approval list.
#include "records/frmDocument.h"

void frmDocument::ProcSelInsert(qint32 /*lType*/) {}
bool frmDocument::CheckMemCardPwd() { return false; }
void frmDocument::ProcAuthZH(qint32 /*eOper*/, FlexGrid* /*gridPage*/) {}
