// The record window's command handler: every numeric command of the menus, context menus,
// toolbars and keys arrives at WinCmdMsg, asks the rights the command asks itself and runs its
// operation. The operations ask their further rights themselves.
#include <QApplication>
#include <QLineEdit>
#include <QComboBox>
#include <QPointer>
#include <QSplitter>

#include "common/CmdIds.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/clsProp.h"
#include "fields/dlgPropSet.h"
#include "fields/mdlFormUtil.h"
#include "grid/dlgGridSet.h"
#include "grid/mdlGridBatch.h"
#include "grid/mdlGridNav.h"
#include "grid/mdlGridRows.h"
#include "grid/mdlGridTree.h"
#include "lists/mdlAutoCalc.h"
#include "lists/mdlEquip.h"
#include "lists/mdlPinyin.h"
#include "lists/mdlServices.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "records/frmDocument.h"
#include "system/frmDocumentCmdHooks.h"
#include "records/frmDocumentCmdRecord.h"
#include "records/frmDocumentCmdTable.h"
#include "trees/mdlIndex.h"
#include "objects/mdlObjectDel.h"
#include "objects/mdlObjectPlan.h"
#include "objects/mdlObjectRecode.h"
#include "objects/mdlObjectUtil.h"
#include "admin/dlgPerm.h"
#include "rights/mdlRights.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "admin/dlgSysLog.h"
#include "system/mdlParm.h"
#include "system/mdlReg.h"

namespace {

// The default rights item of record windows.
constexpr qint32 kCmdDefaultMsgID = 1133;
// The picture grid's fixed grid type.
constexpr qint32 kCmdPictureGridType = 1002;

// The command's windows belong to the main window, over which they show.
void CmdOwnByMain(QWidget* w) {
  if (QWidget* owner = frmMain::Widget(); owner && w->parentWidget() != owner)
    w->setParent(owner, w->windowFlags() | Qt::Dialog);
}

// A window shown modeless over the main window that deletes itself when closed.
void CmdShowModeless(QWidget* w) {
  CmdOwnByMain(w);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  w->raise();
}

}  // namespace

int frmDocument::cmdShowModal(QDialog* dialog) {
  CmdOwnByMain(dialog);
  return ShowModal(dialog);
}

// ---- the handler ------------------------------------------------------------------------

void frmDocument::WinCmdMsg(qint32 iMsgID, const QVariant& wParam, const QVariant& lParam) {
  Q_UNUSED(lParam);
  // A command whose part of the system is not in this build is shown disabled; should it
  // arrive anyway (a key, a stale menu) it does nothing.
  if (!IsCmdAvailable(iMsgID)) return;
  // The handler reports nothing of its own: a failing step is passed over.
  ResumeNext([&] {
    if (!cmdRightsAllow(iMsgID)) return;
    if (cmdRecords(iMsgID) || cmdGroups(iMsgID) || cmdProps(iMsgID, wParam) ||
        cmdGridSettings(iMsgID) || cmdSearchAndExchange(iMsgID))
      return;
    cmdModule(iMsgID);
  });
}

bool frmDocument::IsCmdAvailable(qint32 cmdId) const {
  if (!DocCmd::IsAvailable(cmdId)) return false;
  // A bill list adds and edits its records in the bill window.
  if (DocCmd::NeedsOf(cmdId) == DocCmd::Needs::RecordDialog &&
      mstrDefTable == QLatin1String("OrderList"))
    return mdlBillLink::HasBillWindow();
  // So does a bill page for its row commands.
  if ((cmdId == 1124 || cmdId == 1125 || cmdId == 1126 || cmdId == 24) && propBillPageWaiting(mcurProp)) return false;
  return true;
}

bool frmDocument::cmdRightsAllow(qint32 cmdId) {
  const DocCmd::Rule rule = DocCmd::RuleOf(cmdId);
  switch (rule.gate) {
    case DocCmd::Gate::None:
      return true;
    case DocCmd::Gate::ExecuteOwnText: {
      if (!mdlRights::IsNotValidOper(recordRightsItem(), rule.oper)) return true;
      MsgBox(DocCmd::ExecuteRefusalText(cmdId, gSys.UserName, cmdCaption()), vbExclamation);
      return false;
    }
    case DocCmd::Gate::Item1133:
      return !mdlRights::IsNotValidOperMsg(kCmdDefaultMsgID, rule.oper);
    case DocCmd::Gate::Item1133ThenWindow:
      if (mdlRights::IsNotValidOperMsg(kCmdDefaultMsgID, rule.oper)) return false;
      return mlngMsgID == 0 || !mdlRights::IsNotValidOperMsg(mlngMsgID, rule.oper);
    case DocCmd::Gate::AdminTest:
      if (!mdlRights::IsNotValidOper(1073, 1) && !mdlRights::IsNotValidOper(1249, 1)) return true;
      MsgBox(DocCmd::AdminRefusalText(cmdId), vbExclamation);
      return false;
  }
  return true;
}

QString frmDocument::cmdCaption() const {
  return windowTitle().isEmpty() ? mstrCaption : windowTitle();
}

bool frmDocument::cmdHasDataRow() const {
  return grdPage && grdPage->Row() >= grdPage->FixedRows() && grdPage->Row() < grdPage->Rows();
}

qint32 frmDocument::cmdCurrentRowID() const {
  if (!cmdHasDataRow()) return mlngCurID;
  const int col = grdPage->ColIndex(QStringLiteral("ID"));
  if (col < 0) return mlngCurID;
  return vb::CLng(vb::Val(grdPage->TextMatrix(grdPage->Row(), col)));
}

// ---- records of the list ----------------------------------------------------------------

bool frmDocument::cmdRecords(qint32 cmdId) {
  using namespace CmdId;
  DataLink* db = listDb();
  switch (cmdId) {
    case Add: withRecount([&] { ObjectAddDelEx(2, 0); }); return true;
    case AddSimilar: withRecount([&] { ObjectAddDelEx(8, 0); }); return true;
    case Edit: ObjectAddDelEx(3, 0); return true;
    case AddChild: withRecount([&] { ObjectAddDelEx(2, 1); }); return true;
    case CopyAddChild: withRecount([&] { ObjectAddDelEx(8, 1); }); return true;
    case Delete:
      withRecount([&] {
        // A bill is never a bare record: its lines and the stock they moved go with it.
        if (mstrDefTable == QLatin1String("OrderList"))
          cmdDeleteListBill();
        else
          mdlDoc::ObjectDel(mlngGridType, mlngMsgID, grdPage, mstrTableName, true, &mColProp, QString());
      });
      return true;
    case DeleteEmptyNames:
      withRecount([&] { mdlDoc::ObjectDelNull(grdPage, mstrTableName, QStringLiteral("Name")); });
      return true;
    case Renumber: mdlDoc::ObjectReCode(grdPage, mstrTableName); return true;
    case BatchEdit: mdlGridEx::GridBatchEdit(grdPage, mstrTableName, mstrTableGroup); return true;
    case DeptFromGroup: mdlDoc::UpdateDeptByGroup(mlngMsgID, this, mstrTableName); return true;
    case SetParent: mdlDoc::ProcSetParent(1, mstrTableName, grdPage, mlngGridType); return true;
    case ClearParent: mdlDoc::ProcSetParent(0, mstrTableName, grdPage, mlngGridType); return true;
    case OrderNoFromSort: {
      qint32 first = grdPage->FixedRows();
      qint32 last = grdPage->Rows() - 1;
      QString table = mstrTableName;
      mdlGridEx::RefreshOrderNo(grdPage, first, last, true, gSys.DB.get(), table);
      return true;
    }
    case PinyinCodes: mdlSystem::BuildPinyinCodes(grdPage, mstrTableName); return true;
    case CollapseTreeList: cmdToggleTreeCollapse(); return true;
    case Refresh:
      ResumeNext([&] { LoadNavigate(); });
      ResumeNext([&] { LoadMainRSToGrid(QString(), 0); });
      return true;
    case SetBookmark: mdlGridEx::GridMarkRow(grdPage, db, mstrTableName); return true;
    case ClearBookmarks: mdlGridEx::GridClearMarks(grdPage, db, mstrTableName); return true;
    case PreviousBookmark: mdlGridEx::GridGotoMark(grdPage, 1); return true;
    case NextBookmark: mdlGridEx::GridGotoMark(grdPage, 2); return true;
    default: return false;
  }
}

// 27: the tree list's collapsed state turned over, remembered per grid type, and applied.
void frmDocument::cmdToggleTreeCollapse() {
  mlngGridCollapsed = mlngGridCollapsed == 1 ? 0 : 1;
  ResumeNext([&] {
    mdlReg::SaveSettingValue(QStringLiteral("GridCollapsed") + QString::number(mlngGridType),
                             mlngGridCollapsed);
  });
  ResumeNext([&] { mdlGridEx::GridExpandCollapsedGrid(mlngGridCollapsed, grdPage); });
}

// ---- the group tree ---------------------------------------------------------------------

bool frmDocument::cmdGroups(qint32 cmdId) {
  using namespace CmdId;
  DataLink* db = listDb();
  if (!db && (cmdId == AddGroup || cmdId == AddSubGroup || cmdId == DeleteGroup ||
              cmdId == RenameGroup || cmdId == MoveUp || cmdId == MoveDown))
    return true;
  switch (cmdId) {
    case AddGroup: addGroup(*db, 0); return true;
    case AddSubGroup: addGroup(*db, 1); return true;
    case DeleteGroup: mdlIndex::IndexDel(treeGroup, *db, mstrTableName, true, false); return true;
    case RenameGroup: mdlIndex::IndexReName(treeGroup, *db, QString()); return true;
    case MoveUp: mdlIndex::IndexMove(treeGroup, *db, 0); return true;
    case MoveDown: mdlIndex::IndexMove(treeGroup, *db, 1); return true;
    case ExpandGroups: mdlIndex::ExpandNode(treeGroup); return true;
    case CollapseGroups: mdlIndex::ColapseNode(treeGroup); return true;
    case GroupRights: {
      dlgPerm* dlg = dlgPerm::Default();
      dlg->SetGroupSet(mstrTableGroup);
      cmdShowModal(dlg);
      return true;
    }
    default: return false;
  }
}

// ---- property tabs and attachments ------------------------------------------------------

bool frmDocument::cmdProps(qint32 cmdId, const QVariant& wParam) {
  using namespace CmdId;
  DocCommandServices& s = DocServices();
  switch (cmdId) {
    case PropAdd: s.ProcProp(*this, 2, wParam); return true;
    case PropAddCamera: s.ProcProp(*this, 2, 1); return true;
    case PropRename: s.ProcProp(*this, 3, 0); return true;
    case PropDelete: s.ProcProp(*this, 4, 0); return true;
    case CopyPropsToSelected: s.PropPropCopy(*this); return true;
    case ExecutePlan:
      if (mcurProp)
        mdlDoc::ObjectAddExec(grdProp, mcurProp->TableName, mlngCurID, GetDetailInfo(), mcurProp);
      return true;
    case ExportPropGrid:
      if (mcurProp) s.Export(this, grdProp, mcurProp->TabCaption, nullptr);
      return true;
    case PropExport:
      if (mcurProp)
        s.Export(this, mcurProp->ControlType == 5 ? grdProp : grdPropPic, mcurProp->TabCaption, nullptr);
      return true;
    case OpenAttachment: cmdOpenAttachment(); return true;
    case ViewAttachment: s.OpenFileByGrid(grdPage, QString(), mstrTableName); return true;
    // The default pictures are written into the record itself.
    case DefaultPrintPhoto:
      if (propChangeAllowed(mcurProp, PermOper::Edit, true)) mdlDoc::SetImgUrl(mlngCurID, grdPropPic, mstrTableName);
      return true;
    case DefaultPhoto:
      if (propChangeAllowed(mcurProp, PermOper::Edit, true)) s.SetDftPic(*this);
      return true;
    case PictureWebMode: gParm.ImgSaveMode = 1; return true;
    case PropPageSettings: {
      // One page-settings window at a time; each showing reads the rows afresh.
      static QPointer<dlgPropSet> pageSettings;
      if (!pageSettings) pageSettings = new dlgPropSet(frmMain::Widget());
      pageSettings->Init(this, 112, mlngPropID != 0 ? mlngPropID : mlngSoftID);
      CmdShowModeless(pageSettings);
      return true;
    }
    case ShowHideProperties: cmdTogglePropPane(); return true;
    default: return false;
  }
}

// 1131: the current attachment, by its web address or from the page's folder.
void frmDocument::cmdOpenAttachment() {
  if (gParm.ImgSaveMode == 0) gSet.ImgBrowMode = 0;
  if (gSet.ImgBrowMode == 2) {
    mdlDoc::OpenFileUrl(grdPropPic);
    return;
  }
  if (gSet.ImgBrowMode != 0 && gSet.ImgBrowMode != 1) return;
  if (!mcurProp || !gDbSys) return;
  RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select * From DBTblList Where ID=") +
                                   QString::number(mcurProp->GridType) + QStringLiteral(" "));
  if (!rs || rs->RecordCount() < 1) return;
  QString code;
  if (mAdoRs && !mAdoRs->Eof()) code = vb::CStr(mAdoRs->Value(QStringLiteral("Code")));
  const QString folder = vb::CStr(rs->Value(QStringLiteral("ParentPath"))) + QStringLiteral("/") + code;
  DocServices().OpenFileByGrid(grdProp, folder, mcurProp->TableName);
}

// 1158: the property pane shown or hidden, and the state stored with the sizer.
void frmDocument::cmdTogglePropPane() {
  mlngElcState = mlngElcState == 1 ? 0 : 1;
  QSplitter* elc = elcRight[0];
  if (!elc) return;
  const QString name = sizerName(elc->objectName());
  ResumeNext([&] { mdlControl::RegSaveElasticPos(name, elc, kSizerRowHeight, 2, mlngElcState); });
  ResumeNext([&] { mdlControl::RegLoadSaveElasticPos(name, elc, kSizerRowHeight, 2, mlngElcState); });
}

// ---- grid settings ----------------------------------------------------------------------

// The column settings of a grid for the window's rights item; modal ones are gone when this
// returns, modeless ones stay open over the main window.
void frmDocument::cmdShowGridSet(FlexGrid* grid, qint32 gridType, qint32 showSqlNo, bool modal) {
  auto* dlg = new dlgGridSet(frmMain::Widget());
  dlg->SetMsgID(mlngMsgID);
  dlg->Init(grid, gridType, showSqlNo, nullptr);
  if (!modal) {
    CmdShowModeless(dlg);
    return;
  }
  ShowModal(dlg);
  delete dlg;
}

bool frmDocument::cmdGridSettings(qint32 cmdId) {
  using namespace CmdId;
  auto tagType = [](FlexGrid* g) { return g ? vb::CLng(vb::Val(g->Tag())) : 0; };
  switch (cmdId) {
    case ColumnSortOrder: cmdShowGridSet(grdPage, mlngGridType, 1, false); return true;
    case PropSortOrder:
      if (!mcurProp) return true;
      if (mcurProp->GridType != 0 && mcurProp->GridType != kCmdPictureGridType)
        cmdShowGridSet(grdProp, mcurProp->GridType, 1, false);
      else
        cmdShowGridSet(grdPropPic, kCmdPictureGridType, 1, false);
      return true;
    case PropColumns: cmdShowGridSet(grdProp, tagType(grdProp), 0, true); return true;
    case GridSetPropEx: cmdShowGridSet(grdPropEx, tagType(grdPropEx), 0, true); return true;
    case PictureGridColumns: cmdShowGridSet(grdPropPic, kCmdPictureGridType, 0, false); return true;
    // The list's columns are settled before the user goes on with the list: modal.
    case ShowHideColumns: cmdShowGridSet(grdPage, tagType(grdPage), 0, true); return true;
    default: return false;
  }
}

// ---- search, duplicates, export, import, reports, navigation, mail, log -----------------

bool frmDocument::cmdSearchAndExchange(qint32 cmdId) {
  using namespace CmdId;
  DocCommandServices& s = DocServices();
  // The duplicate rows are read from the list's view, or from the table when it has none, and
  // listed page by page like every list, within the user's data-group rights.
  const QString source = mstrViewName.isEmpty() ? mstrTableName : mstrViewName;
  switch (cmdId) {
    case Search:
      if (txtValue && txtValue->isVisible()) txtValue->setFocus();
      if (cmbValue && cmbValue->isVisible()) cmbValue->setFocus();
      return true;
    case AdvSearch: ProcAdvSearch(0); return true;
    case SameNameKey: case SameName: FindSameByField(QStringLiteral("Name")); return true;
    case SameCode: FindSameByField(QStringLiteral("Code")); return true;
    case SameMobile: FindSameByField(QStringLiteral("Mobile")); return true;
    case SameEmail: FindSameByField(QStringLiteral("Email")); return true;
    case SameCorp: FindSameByField(QStringLiteral("CorpName")); return true;
    case SameCodeRows: FindSameByField(QStringLiteral("Code"), source); return true;
    case SameNameRows: FindSameByField(QStringLiteral("Name"), source); return true;
    case SameBarCodeRows: FindSameByField(QStringLiteral("BarCode"), source); return true;
    // The whole list, every page of it: the export reads the list's own paged recordset.
    case ExportData: case ExportToExcel: s.Export(this, grdPage, cmdCaption(), mAdoRsPage.get()); return true;
    case ExportColumn: s.ExportColumn(this, grdPage, cmdCaption()); return true;
    case PrintList: tbrPrintList(); return true;
    case ImportData:
      s.Import(this, mCurGroupIndex, mlngGridType, mstrTableGroup, mstrTableName, grdPage, cmdCaption());
      return true;
    case Statistics: s.ShowReport(-1, true); return true;
    case GroupLayout: SetRptGridType(0); return true;
    case GroupLayoutWithSub: SetRptGridType(1); return true;
    case NavSettings: SetNavIndex(); return true;
    case EmailGroup: SendEmail(0); return true;
    case EmailSelected: SendEmail(1); return true;
    case SystemLog: {
      auto* dlg = new dlgSysLog(frmMain::Widget());
      dlg->Init(110);
      CmdShowModeless(dlg);
      return true;
    }
    case PickInsert: ProcSelInsert(0); return true;
    case PickGroup: ProcSelInsert(1); return true;
    default: return false;
  }
}

// ---- module-specific commands -----------------------------------------------------------

bool frmDocument::cmdModule(qint32 cmdId) {
  using namespace CmdId;
  switch (cmdId) {
    case ScrapAssets: EquipBF(); return true;
    case AutoScrap: mdlSystem::EquipAutoBF(); return true;
    case AutoDailyRent: mdlSystem::EquipAutoCalcRent(); return true;
    case BuildAssetDetails: mdlSystem::EquipAutoBuildFS(grdPage, 5120); return true;
    case AutoCalc: mdlSystem::ProcAutoCalc(mstrTableName, true); return true;
    case SendNotice: mdlSystem::ProcSendMsg(grdPage, mAdoRs.get()); return true;
    case AddEquipInOut: case AddEquipTransfer: case AddEquipTransfer2: {
      mdlDoc::ObjectAddEditArgs a;
      a.lngOperType = RecordOperType::Add;
      a.lngGridType = cmdId == AddEquipInOut ? 6073 : 6027;
      a.strTable = QStringLiteral("Equip_IOM");
      a.lMsgID = cmdId == AddEquipInOut ? 1813 : 1814;
      mdlDoc::ObjectAddEdit(a);
      return true;
    }
    case CardLoss: cmdMemberCard(true); return true;
    case CardLossCancel: cmdMemberCard(false); return true;
    case CardChange: {
      mdlDoc::ObjectAddEditArgs a;
      a.lngOperType = RecordOperType::Edit;
      a.lParentID = mCurGroupIndex;
      a.grid = grdPage;
      a.lngGridType = 3008;
      a.strTable = mstrTableName;
      a.strObjDetail = GetDetailInfo();
      a.TableGroup = mstrTableGroup;
      // Changing a member's card edits the member: the window's edit right decides.
      a.lMsgID = recordRightsItem();
      mdlDoc::ObjectAddEdit(a);
      return true;
    }
    default: return false;
  }
}

// 20031 (loss) and 20032 (loss cancelled): the member's card state, after the card's password.
// The record is read afresh for the list's current row first, so that the password asked and
// the row written are those of the row the user sees.
void frmDocument::cmdMemberCard(bool loss) {
  if (mlngSoftID != 3 || !cmdHasDataRow()) return;
  RecordsetPtr rs = DocCmd::GetRsByID(cmdCurrentRowID(), nullptr, mstrTableName);
  if (!rs || rs->RecordCount() < 1) return;
  mAdoRs = rs;
  if (!CheckMemCardPwd()) return;
  const int col = grdPage->ColIndex(QStringLiteral("UseFlag"));
  const QString shown = col >= 0 ? grdPage->TextMatrix(grdPage->Row(), col) : QString();
  const QString usable = QStringLiteral("可用");
  const QString unusable = QStringLiteral("不可用");
  if (loss && shown == unusable) {
    MsgBox(QStringLiteral("该卡已经挂失!"), vbExclamation);
    return;
  }
  if (!loss && shown == usable) {
    MsgBox(QStringLiteral("该卡还未挂失!"), vbExclamation);
    return;
  }
  const QString value = loss ? unusable : usable;
  // The list shows the new state only once the record holds it.
  if (!mAdoRs->SetValue(QStringLiteral("UseFlag"), value) || !mAdoRs->Update()) {
    mAdoRs->CancelUpdate();
    return;
  }
  if (col >= 0) grdPage->SetTextMatrix(grdPage->Row(), col, value);
}
