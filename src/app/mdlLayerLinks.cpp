/*
 * Joins the lower modules to the ones above them: most modules bring their own install function,
 * which is called here, while the order finder, the bill window factory and the login dialog are
 * set as lambdas. Those lambdas look the main window up when they are called, so installing them
 * does not need it to exist; Start relies on this, as it installs the links before Main builds the
 * window.
 */
#include "app/mdlLayerLinks.h"

#include "app/frmLogin.h"
#include "approval/mdlAuthList.h"
#include "attach/mdlAttach.h"
#include "bills/BillRules.h"
#include "finder/dlgFindOrder.h"
#include "billwindow/dlgOrder.h"
#include "finder/dlgRelOrder.h"
#include "bills/mdlJxcAsset.h"
#include "bills/mdlJxcFollow.h"
#include "bills/mdlJxcMember.h"
#include "bills/mdlJxcPrint.h"
#include "common/Vb.h"
#include "grid/GridDispCache.h"
#include "lists/mdlCmbList.h"
#include "objects/mdlObjectInfo.h"
#include "platform/ui/ModalSeam.h"
#include "rules/mdlAfterSaveHT.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "venue/VenueMode.h"
#include "venue/mdlHotel.h"

namespace mdlMain {

void InstallLayerLinks() {
  mdlSystem::InstallInputDialogLists();
  mdlGridEx::InstallGridDispLink();
  mdlDoc::InstallAuthListWriter();
  mdlDraw::InstallRecordFileTrash();
  mdlDoc::InstallAssetMovementRecount();
  mdlControl::InstallContractExecUpdater();
  mdlJxc::InstallBillRules();
  mdlJxc::InstallBillPrint();
  mdlJxc::InstallMemberTotals();
  mdlJxc::InstallAssetPrint();
  mdlJxc::InstallFollowLinks();
  mdlJxc::InstallRelOrderPicker();
  mdlHotel::InstallBillTotals();
  mdlHotel::InstallVenueMode();
  mdlJxc::RelOrderPickerLinks().NewOrderFinder = []() -> mdlJxc::IOrderFinder* {
    auto* finder = new dlgFindOrder(frmMain::Widget());
    // The finder deletes itself when closed, so the pointer handed out is valid only until then.
    finder->setAttribute(Qt::WA_DeleteOnClose);
    return finder;
  };
  mdlBillLink::SetBillWindowFactory([] { return std::unique_ptr<IBillWindow>(new dlgOrder(frmMain::Widget())); });
  SetLoginDialog([] {
    frmLogin login(frmMain::Widget());
    ShowModal(&login);
    // Any result but 1 leaves the user already in gSys untouched.
    if (login.Modal != 1) return false;
    gSys.UserName = login.mstrUserName;
    gSys.UserPwd = login.mstrUserPwd;
    gSys.UserID = static_cast<qint32>(vb::Val(login.mlngLoginID));
    return true;
  });
}

}  // namespace mdlMain
