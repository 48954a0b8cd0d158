// The record window's set-up on load (InitDisp) and its close (Form_Unload): the remembered
// options of each module, the grids, toolbars, search fields, group tree and display modes.
//
// Options are named per module: the window name, the module number and the option word. The
// options that were once named by the window alone are read under that shared name only as
// the default of a module that has no value of its own yet.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QPointer>
#include <QToolBar>
#include <QTreeWidget>
#include <optional>

#include "approval/mdlAuthBatch.h"
#include "attach/mdlProp.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "system/mdlShell.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "lists/mdlComboFill.h"
#include "fields/mdlFieldSecret.h"
#include "fields/mdlFormUtil.h"
#include "grid/GridDispCache.h"
#include "grid/mdlGridAuth.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridOper.h"
#include "rights/mdlGroupFilter.h"
#include "lists/mdlPinyin.h"
#include "platform/db/DataLink.h"
#include "platform/os/IniProfile.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "records/frmDocument.h"
#include "rights/mdlRights.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"
#include "system/mdlParm.h"
#include "system/mdlReg.h"

namespace {

constexpr qint32 kDocSetupDefaultMsgID = 1133;

// One set-up step: an error shows its description and the set-up goes on with the next step.
template <class F>
void DocSetupStep(F&& step) {
  CaughtError err;
  if (!TryRun(std::forward<F>(step), &err)) MsgBox(err.description, vbExclamation);
}

// The setting that keeps the group a window showed last, read at its opening and written at
// its close.
QString DocGroupIndexSetting(const QString& window, qint32 gridType) {
  return window + QStringLiteral("CurGroupIndex") + QString::number(gridType);
}

// A whole-number option; a stored value that is not a number is an error of the step.
qint32 DocSetupNumber(const QString& name, const QVariant& dflt) {
  const QVariant v = mdlReg::GetSettingValue(name, dflt);
  bool ok = false;
  const qint32 n = vb::CLng(v, &ok);
  if (!ok) RaiseError(VbErr::TypeMismatch, QStringLiteral("类型不匹配"));
  return n;
}

// A list index option read as text: its leading number.
qint32 DocSetupIndex(const QString& name) {
  return vb::CLng(QVariant(vb::Val(mdlReg::GetSettingValue(name, QStringLiteral("0")))));
}

void DocSetupCheck(QCheckBox* box, qint32 value) { box->setChecked(value == 1); }

void DocSetupShow(QToolBar* bar, const char* key, bool visible) {
  if (QAction* a = frmDocument::FindButton(bar, QString::fromLatin1(key))) a->setVisible(visible);
}

}  // namespace

QString frmDocument::optionName(const QString& word, qint32 number) const {
  return objectName() + QString::number(number) + word;
}

QString frmDocument::positionSuffix() const {
  QString suffix = QString::number(mlngGridType);
  if (mfrmParent) suffix += mdlReg::FormName(mfrmParent);
  return suffix;
}

QString frmDocument::sizerName(const QString& container) const {
  return objectName() + QString::number(mlngGridType) + container;
}

QString frmDocument::leftSizerName() const {
  return sizerName(QStringLiteral("elcLeft")) + QString::number(mlngNeedAuth) + QStringLiteral("N") +
         QString::number(mlngAuthState) + QStringLiteral("S");
}

void frmDocument::restoreOptions() {
  const QString w = objectName();
  // The module's own value of an option once shared by every record window; until the module
  // has one, the shared value (and then the default) stands for it.
  auto moduleOption = [&](const char* word, const QVariant& dflt) {
    const QString shared = w + QString::fromLatin1(word);
    return DocSetupNumber(optionName(QString::fromLatin1(word), mlngSoftID),
                          mdlReg::GetSettingValue(shared, dflt));
  };
  DocSetupStep([&] { mlngShowSum = moduleOption("chkShowSum", 0); });
  DocSetupStep([&] { mlngShowPropSum = moduleOption("chkShowPropSum", 0); });
  DocSetupStep([&] { mlngSqlUnion = moduleOption("chkSqlUnion", 0); });
  DocSetupStep([&] {
    mlngGridCollapsed = DocSetupNumber(QStringLiteral("GridCollapsed") + QString::number(mlngGridType), 0);
  });
  DocSetupStep([&] {
    mlngPageSize = moduleOption("PageSize", 600);
    txtPageSize->setText(QString::number(mlngPageSize));
  });
  DocSetupStep([&] {
    if (!mdlDoc::IsTreeGridTable(mstrTableName)) mlngShowTree = 0;
  });
  // Setting a box runs its click handler as a user's click does.
  DocSetupStep([&] { DocSetupCheck(chkShowSum, mlngShowSum); });
  DocSetupStep([&] { DocSetupCheck(chkShowPropSum, mlngShowPropSum); });
  DocSetupStep([&] { DocSetupCheck(chkSqlUnion, mlngSqlUnion); });
  DocSetupStep([&] {
    DocSetupCheck(chkShowSelGroup,
                  DocSetupNumber(optionName(QStringLiteral("chkShowSelGroup"), mlngSoftID), 0));
  });
  DocSetupStep([&] { DocSetupCheck(chkSelType, moduleOption("chkSelType", 1)); });
  // The boxes may have held these values already: the members follow them in any case.
  mlngShowSum = chkShowSum->isChecked() ? 1 : 0;
  mlngShowPropSum = chkShowPropSum->isChecked() ? 1 : 0;
  mlngSqlUnion = chkSqlUnion->isChecked() ? 1 : 0;
  mlngShowSelGroup = chkShowSelGroup->isChecked() ? 1 : 0;
  mlngSelType = chkSelType->isChecked() ? 1 : 0;
}

void frmDocument::loadGroupTree() {
  // The groups the user may see, asked once for the tree and the remembered group.
  std::optional<QString> allowedGroups;
  auto allowed = [&] {
    if (!allowedGroups)
      allowedGroups = mdlSystem::GetGroupFilterSql(mstrTableGroup, QStringLiteral("ID"), 0, mlngMsgID, 1);
    return *allowedGroups;
  };
  DocSetupStep([&] { SetControlTag(treeGroup, mstrTableGroup); });
  // Whether the tree's table holds the remembered group, asked with the tree's own statement.
  bool rememberedFound = true;
  if (mlngHideTreeGroup != 1 && !mstrTableGroup.isEmpty()) {
    DocSetupStep([&] {
      mCurGroupIndex = DocSetupNumber(DocGroupIndexSetting(objectName(), mlngGridType), 2);
    });
    DocSetupStep([&] {
      if (!mDbAdo) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"));
      mdlIndex::LoadIndexOpened(treeGroup, *mDbAdo, false, allowed(), qMax<qint64>(0, mCurGroupIndex),
                                &rememberedFound);
    });
  }
  DocSetupStep([&] {
    const QString key = QString::number(mCurGroupIndex) + QStringLiteral("K");
    QTreeWidgetItem* node =
        mdlIndex::IsExistNodeKey(key, treeGroup) ? mdlIndex::NodeByKey(treeGroup, key) : nullptr;
    // A remembered group deeper than the opened levels: its ancestors are opened to reach it.
    if (!node && rememberedFound && mCurGroupIndex > 0 && mDbAdo && treeGroup->topLevelItemCount() > 0)
      node = mdlIndex::FindNodeByDB(*mDbAdo, treeGroup, mCurGroupIndex, allowed(), 0);
    mCurGroupIndex = -1;
    if (node) {
      treeGroup->setCurrentItem(node);
      QTreeWidgetItem* root = treeGroup->topLevelItemCount() > 0 ? treeGroup->topLevelItem(0) : nullptr;
      if (root && node->text(0) != root->text(0)) {
        treeGroup_NodeClick(node);
        return;
      }
    }
    if (mlngLoadAll == 1) LoadMainRSToGrid(QString(), 0);
  });
  DocSetupStep([&] { LoadNavigate(); });
}

void frmDocument::applyDisplayModes() {
  mPropDispShown = {};
  QToolBar* t0 = tbrTop[0];
  QToolBar* t1 = tbrTop[1];
  // Bills are listed by date and hold no order of their own that a move could store.
  if (mstrDefTable == QLatin1String("OrderList"))
    for (const char* k : {"Top", "Up", "Down", "Bottom"}) DocSetupShow(t1, k, false);
  if (mlngAuthState == 1) {
    for (const char* k : {"Add", "AddLike", "Edit", "DelNull", "Delete", "Design", "Import", "Export", "impSep"})
      DocSetupShow(t1, k, false);
    for (const char* k : {"ReCode", "SearchOrder", "PrintPreview"}) DocSetupShow(t0, k, false);
    for (const char* k : {"Import", "Export", "Design"}) DocSetupShow(tbrPropEx, k, false);
    DocSetupShow(t1, "Audit", true);
  } else if (mlngAuthState == 2) {
    DocSetupShow(t1, "Audit", true);
  }
  if (mlngAuthBatch == 1) {
    for (const char* k : {"Audit", "First", "Pre", "Next", "Last"}) DocSetupShow(t1, k, false);
    DocSetupShow(t0, "BatchSubmit", true);
  }
  if (mlngBrowState >= 1) {
    for (const char* k : {"Add", "AddLike", "Edit", "DelNull", "Audit", "Design", "Import", "impSep"})
      DocSetupShow(t1, k, false);
    for (const char* k : {"ReCode", "SearchOrder", "BatchSubmit"}) DocSetupShow(t0, k, false);
    for (const char* k : {"Import", "Export", "Design"}) DocSetupShow(tbrPropEx, k, false);
    DocSetupShow(t0, "PrintPreview", true);
    t0->setVisible(true);
    DocSetupShow(t1, "Export", true);
  }
}

void frmDocument::InitDisp() {
  // The set-up asks each rights row once (the group tree, its first level, the remembered group),
  // and reads the settings file once for its many options.
  const mdlRights::PermHold rightsOnce;
  const IniProfile::ReadOnceScope settingsOnce;
  if (!mbEarlySetup) setUpBeforeLayout();
  setUpAfterLayout();
}

void frmDocument::SetUpBeforeFirstShow() {
  if (mbSetupDone || mbEarlySetup) return;
  mbEarlySetup = true;
  // The rights are held by the caller, across this and the show's set-up.
  const IniProfile::ReadOnceScope settingsOnce;
  mDbAdo = gSys.DB.get();
  // A window that opens on the whole list (no group remembered, or no group tree) has its
  // count started now, beside the set-up and the first layout, instead of when the list is
  // read. The load takes that count only for the very statement counted.
  if (mbShowNav && mlngLoadAll == 1 &&
      (mlngHideTreeGroup == 1 || mstrTableGroup.isEmpty() ||
       DocSetupNumber(DocGroupIndexSetting(objectName(), mlngGridType), 2) <= 0)) {
    // The user's rights narrow the list with the message the set-up gives a window without one.
    const QScopedValueRollback msg(mlngMsgID, mlngMsgID == 0 ? kDocSetupDefaultMsgID : mlngMsgID);
    countListSoon(QString());
  }
  setUpBeforeLayout();
}

// Everything the set-up shows, hides and fills: done before the window's first layout, the
// window is laid out once with all of it.
void frmDocument::readCryptFields() {
  mbCryptFieldsRead = true;
  mstrCryptFields = vb::CStr(
      mdlSystem::RefreshParmValueKept(QStringLiteral("fieldcrypt") + QString::number(mlngGridType), QString()));
}

QStringList frmDocument::hiddenSecretFields() {
  // Read only for a user without the right: nothing is read for one who sees every field.
  if (!mdlRights::IsNotValidOper(mlngMsgID, PermOper::Secret)) return {};
  if (!mbCryptFieldsRead) readCryptFields();
  return mdlFieldSecret::FieldKeys(mstrCryptFields);
}

void frmDocument::setUpBeforeLayout() {
  const QString gt = QString::number(mlngGridType);
  // 1.
  DocSetupStep([&] { cmdReadCard->hide(); });
  // 2.
  if (gSys.ShowDebug == 1) DocSetupStep([&] { mdlSoftParm::InitSoftParm(); });
  // 3.
  DocSetupStep([&] {
    // The state's mark becomes part of the caption (the browse mark replaces an approval one).
    setWindowTitle(mstrCaption);
    const QString base = mstrCaption;
    if (mlngAuthState == 1) mstrCaption = base + QStringLiteral("[审批]");
    if (mlngAuthState == 2) mstrCaption = base + QStringLiteral("[提醒]");
    if (mlngBrowState >= 1) mstrCaption = base + QStringLiteral("[查看]");
    setWindowTitle(mstrCaption);
  });
  // 4. The columns protected from users without the right to read them, as the file holds the
  // setting now: an administrator may have protected one since the login. The grid's set-up
  // below hides them by the same reading. A user with the right sees every column, and nothing
  // is read for him.
  DocSetupStep([&] {
    mstrCryptFields.clear();
    mbCryptFieldsRead = false;
    if (mdlRights::IsNotValidOper(mlngMsgID == 0 ? kDocSetupDefaultMsgID : mlngMsgID, PermOper::Secret))
      readCryptFields();
  });
  // 6.
  restoreOptions();
  // 7.
  DocSetupStep([&] {
    grdPage->SetWordWrap(true);
    grdPage->SetScrollBars(mlngShowSum == 1 ? flexScrollBarVertical : flexScrollBarBoth);
    grdProp->SetScrollBars(mlngShowPropSum == 1 ? flexScrollBarVertical : flexScrollBarBoth);
  });
  // 8.
  if (mlngMsgID == 0) mlngMsgID = kDocSetupDefaultMsgID;
  DocSetupStep([&] { mdlGridEx::PrepareGrid(grdPage, mlngGridType, true, mlngMsgID); });
  DocSetupStep([&] { mdlGridEx::PrepareGrid(grdSum, mlngGridType, false, mlngMsgID); });
  DocSetupStep([&] {
    // The totals grid is one row under the list, without a header of its own; its scroll bar
    // moves the list sideways.
    grdSum->SetFixedRows(0);
    grdSum->SetRows(1);
    grdSum->SetScrollBars(flexScrollBarHorizontal);
  });
  // 9.
  if (mlngAuthBatch == 1) DocSetupStep([&] { mdlGridEx::GridAddAuthCols(grdPage, mlngAuthState); });
  // 10.
  if (mlngGridType == 6042 || mlngGridType == 6045)
    DocSetupStep([&] { mdlGridEx::GridAddOperExecCol(grdPage); });
  if (mlngGridType == 4247 || mlngGridType == 4251)
    DocSetupStep([&] { mdlGridEx::GridAddOperCostCol(grdPage); });
  // 11.
  DocSetupStep([&] {
    mdlGridEx::InitGridComboList(grdPage, mlngGridType, false);
    // A list of bills of its own (操作 → 盘点单, 调拨单) shows a bill's state in words, as a
    // partner's page of bills does: a voided one reads 作废, not -1.
    if (mstrDefTable == QLatin1String("OrderList")) mdlProp::ShowBillStates(grdPage);
  });
  // 12.
  DocSetupStep([&] {
    if (mlngShowTree == 1) grdPage->SetOutlineBar(flexOutlineBarComplete);
    grdSum->SetFrozenCols(grdPage->FrozenCols());
  });
  // 13.
  DocSetupStep([&] { mdlGridEx::PrepareGrid(grdPropPic, 1002, true, 0); });
  // 15. Module buttons, then the shared icons.
  DocSetupStep([&] {
    if (QAction* extra = mdlSystem::InitModuleToolButtons(mlngGridType, tbrTop[0], tbrTop[1]))
      extra->setProperty("Key", extra->objectName());
  });
  DocSetupStep([&] {
    for (QToolBar* bar : {tbrTop[0], tbrTop[1], tbrTop[2], tbrTop[3], tbrGroup, tbrPropEx, tbrProp,
                          tbrTab, tbrPage})
      mdlSystem::InitToolBarIcons(bar);
    DocSetupShow(tbrTop[2], "FindProjIO", mlngGridType == 6020);
  });
  // 16. The search fields: the columns marked for searching.
  DocSetupStep([&] {
    if (!gDbSys) RaiseError(VbErr::ObjectNotSet, QStringLiteral("系统数据库没有打开"));
    mdlControl::LoadComboListBySql(
        cmbField, gDbSys.get(),
        QStringLiteral("Select * From GridDisp Where GridType=") + gt +
            QStringLiteral("  And SQLFlag = 1    Order By OrderNo"),
        QStringLiteral("Caption"), objectName() + QStringLiteral("cmbField"), true);
  });
  DocSetupStep([&] {
    const qint32 index = DocSetupIndex(QStringLiteral("cmbField") + gt);
    if (index >= 0 && index < cmbField->count()) cmbField->setCurrentIndex(index);
    // The field the bar shows is the field searched: the bar is set up for it as when the user
    // picks it.
    if (cmbField->currentIndex() >= 0) cmbField_Click();
  });
  // 17. The date pair takes its starting range when it is made (ensureDateRange).
  // 18.
  DocSetupStep([&] { InitTabProp(0); });
  // 19.
  if (mlngHideTreeGroup == 1) {
    mlngSqlUnion = 0;
    DocSetupStep([&] { chkSqlUnion->setChecked(false); });
  }
  // 24. The record commands reach a child window through the main window's bars; a window of
  // its own (the partner window) has only its own toolbars.
  DocSetupStep([&] {
    const bool ownBars = hostDialog() != nullptr || mlngShowToolBar == 1;
    picTop->setVisible(ownBars && mlngHideToolBar != 1);
  });
  // 25.
  DocSetupStep([&] { applyDisplayModes(); });
  // 26.
  if (mfrmParent && mlngGridType == 5114)
    DocSetupStep([&] { grdPage->setToolTip(QStringLiteral("双击资产记录，自动添加到附属资产列表中")); });
  // 27.
  DocSetupStep([&] {
    QAction* print = FindButton(tbrTop[0], QStringLiteral("PrintPreview"));
    cmbField->setVisible(print && print->isVisible());
    lblField->setVisible(cmbField->isVisibleTo(this));
  });
  // 28.
  DocSetupStep([&] { LoadDftRpt(); });
}

// The group tree, the window's place and the pane sizes, which are taken from the laid-out
// window.
void frmDocument::setUpAfterLayout() {
  // 20.
  if (mbShowNav) loadGroupTree();
  // 21.
  DocSetupStep([&] { TabNav->setCurrentIndex(0); });
  // 22. A child window is placed by its frame.
  DocSetupStep([&] {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
      // Until the user places it, the list window fills the main window.
      sub->setWindowState(sub->windowState() | Qt::WindowMaximized);
      sub->setObjectName(objectName());
      mdlReg::RestoreFormPositionEx(sub, positionSuffix(), false);
      sub->setObjectName(QString());
      // The frame is being shown right now: its state is applied once the show is done.
      if (sub->windowState() & Qt::WindowMaximized) {
        QPointer<QMdiSubWindow> frame(sub);
        QTimer::singleShot(0, this, [frame] {
          if (frame) frame->showMaximized();
        });
      }
    } else {
      // A window of its own (the partner window) places its dialog; one placed before its
      // show has the passes that follow a restore left.
      QDialog* host = hostDialog();
      QWidget* target = host ? static_cast<QWidget*>(host) : this;
      if (mbPlaced)
        mdlReg::RunFormPassesEx(target, positionSuffix());
      else
        mdlReg::RestoreFormPositionEx(target, positionSuffix(), false);
    }
  });
  // 23. What changed since the last layout (the place; everything the set-up changed when it
  // ran inside the show) takes its place now, so that the panes below are sized on it. Only
  // the layout: painting and the work left for after the show (the field page) wait until the
  // window is on screen with its list.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  // The pages under the list start at two fifths of the list's column, room for a page's first
  // fields; a size the user left there replaces it.
  DocSetupStep([&] {
    QList<int> sizes = elcRight[0]->sizes();
    if (sizes.size() < 3) return;
    const int shared = sizes[1] + sizes[2];
    sizes[2] = shared * 2 / 5;
    sizes[1] = shared - sizes[2];
    elcRight[0]->setSizes(sizes);
  });
  ArrangePanes();
  ArrangeLeftPane();
}

void frmDocument::PlaceBeforeFirstShow() {
  if (mbPlaced || mbSetupDone) return;
  // A child window is placed by its frame during the set-up.
  if (qobject_cast<QMdiSubWindow*>(parentWidget())) return;
  QWidget* target = hostDialog();
  if (!target && isWindow()) target = this;
  if (!target || target->isVisible()) return;
  mbPlaced = true;
  const IniProfile::ReadOnceScope settingsOnce;
  DocSetupStep([&] { mdlReg::PlaceFormEx(target, positionSuffix(), false); });
}

void frmDocument::saveOptions() {
  const QString w = objectName();
  const QString gt = QString::number(mlngGridType);
  const QString sid = QString::number(mlngSoftID);
  auto save = [](const QString& name, const QVariant& value) {
    ResumeNext([&] { mdlReg::SaveSettingValue(name, value); });
  };
  auto checked = [](const QCheckBox* box) { return box->isChecked() ? 1 : 0; };
  // The group tab is kept beside the page tab, so that the page comes back in its own group.
  if (mlngHasPropM > 0)
    save(QStringLiteral("CurTabPropM") + sid, TabPropM->currentIndex() < 0 ? 0 : TabPropM->currentIndex());
  save(QStringLiteral("CurTabPropEx") + sid, TabPropEx->currentIndex() < 0 ? 0 : TabPropEx->currentIndex());
  save(QStringLiteral("cmbField") + gt, cmbField->currentIndex());
  save(DocGroupIndexSetting(w, mlngGridType), mCurGroupIndex);
  save(optionName(QStringLiteral("chkShowSum"), mlngSoftID), checked(chkShowSum));
  save(optionName(QStringLiteral("chkShowSelGroup"), mlngSoftID), checked(chkShowSelGroup));
  save(optionName(QStringLiteral("chkSqlUnion"), mlngSoftID), checked(chkSqlUnion));
  save(QStringLiteral("TabNav") + gt, TabNav->currentIndex());
  save(optionName(QStringLiteral("chkSelType"), mlngSoftID), checked(chkSelType));
  save(optionName(QStringLiteral("PageSize"), mlngSoftID),
       vb::CLng(QVariant(vb::Val(txtPageSize->text()))));
  save(optionName(QStringLiteral("chkShowPropSum"), mlngSoftID), mlngShowPropSum);
  save(w + QStringLiteral("cmbFile") + gt, cmbFile->currentIndex());
}

void frmDocument::Form_Unload() {
  if (mbUnloaded) return;
  mbUnloaded = true;
  bool failed = false;
  auto step = [&](auto&& body) {
    if (!ResumeNext(body)) failed = true;
  };
  // 1.
  step([&] { mdlGridEx::SaveGridColWidths(grdPage, mlngGridType); });
  // 2.
  step([&] {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
      sub->setObjectName(objectName());
      mdlReg::SaveFormPositionEx(sub, positionSuffix());
      sub->setObjectName(QString());
    } else {
      QDialog* host = hostDialog();
      mdlReg::SaveFormPositionEx(host ? static_cast<QWidget*>(host) : this, positionSuffix());
    }
  });
  // 3.
  step([&] {
    if (mCtrlItems) mCtrlItems->Clear();
  });
  // 5.
  step([&] {
    clearPropPages(mColProp);
    mcurProp = nullptr;
  });
  // 6.
  if (mbShowNav)
    step([&] {
      mdlControl::RegSaveElasticPos(sizerName(QStringLiteral("elcMain")), elcMain, kSizerColWidth, 0, 1);
    });
  if (mbShowProp)
    step([&] {
      mdlControl::RegSaveElasticPos(sizerName(QStringLiteral("elcRight")), elcRight[0],
                                    kSizerRowHeight, 2, mlngElcState);
    });
  if (!(mlngNeedAuth == 1 && mlngAuthState == 1))
    step([&] { mdlControl::RegSaveElasticPos(leftSizerName(), elcLeft[0], kSizerRowHeight, 1, 1); });
  // 7.
  step([&] { saveOptions(); });
  // 8.
  if (failed) mdlFile::WriteErrorLog(this, QStringLiteral("Form_Unload"));
}
