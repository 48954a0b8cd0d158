// The goods window's life: creation, Init and its setters, the set-up when it is shown, the
// settings it restores and saves, and the rights it asks.
#include "goods/frmGoods.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/mdlFormUtil.h"
#include "goods/mdlMtl.h"
#include "grid/GridDispCache.h"
#include "goods/mdlMtl.h"
#include "grid/mdlGridEx.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "rights/mdlRights.h"
#include "system/MainLink.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/mdlDbUtil.h"
#include "system/mdlFile.h"
#include "system/mdlReg.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"

namespace {

QPointer<frmGoods>& GoodsShared() {
  static QPointer<frmGoods> shared;
  return shared;
}

// The settings key of one option: the window's name followed by the option's name.
QString GoodsOption(const char* option) { return QStringLiteral("frmGoods") + QLatin1String(option); }

qint32 GoodsOptionNumber(const char* option, qint32 dflt) {
  return qint32(vb::Val(mdlReg::GetSettingValue(GoodsOption(option), dflt).toString()));
}

}  // namespace

frmGoods::frmGoods(QWidget* parent) : QDialog(parent ? parent : frmMain::Widget()) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  buildUi();
  connectEvents();
}

frmGoods::~frmGoods() = default;

frmGoods* frmGoods::Shared() {
  QPointer<frmGoods>& shared = GoodsShared();
  if (!shared) shared = new frmGoods();
  return shared;
}

void frmGoods::OpenMaster() {
  if (mdlRights::IsNotValidOperMsg(kGoodsMsgID, 1)) return;
  frmGoods* w = Shared();
  // A shown window is only brought forward: it keeps the file it shows (a library file the
  // user opened), so that its list and its writes stay on one database.
  if (!w->mLoaded) {
    w->Init(0, nullptr, clsMtlPtr());
    w->SetMsgID(kGoodsMsgID);
  }
  w->setModal(false);
  w->show();
  w->raise();
  w->activateWindow();
}

void frmGoods::RegisterGoodsPicker() {
  mdlDoc::SetGoodsPickerFactory([] { return std::unique_ptr<IGoodsPicker>(new frmGoods()); });
}

void frmGoods::Init(qint32 lngType, QWidget* frmParent, const clsMtlPtr& cMtl) {
  mlngType = lngType;
  mfrmParent = frmParent;
  mcMtl = cMtl;
  mstrTableName = QStringLiteral("Pub_CJB");
  mstrTableGroup = QStringLiteral("Pub_CJGroup");
  mstrViewName = QStringLiteral("v_Pub_CJB");
  // The data file again, also after a library file was browsed.
  mDB = gSys.DB.get();
  mLibDB.reset();
  mbEditTextBox = 0;
  // A caller that wants a rights item sets it after Init; one that does not is checked
  // against the goods item, never against what an earlier user of the window left.
  mlngMsgID = 0;
}

void frmGoods::Init(qint32 lType, QWidget* caller, void* line) {
  clsMtlPtr mtl;
  if (line) mtl = static_cast<clsMtl*>(line)->Clone();
  Init(lType, caller, mtl);
}

void frmGoods::SetMsgID(qint32 lMsgID) { mlngMsgID = lMsgID; }
void frmGoods::SetSCBOM() { mbSCBOM = 1; }
void frmGoods::SetEditTextBox() { mbEditTextBox = 1; }

qint32 frmGoods::rightsItem() const { return mlngMsgID != 0 ? mlngMsgID : kGoodsMsgID; }

bool frmGoods::refusedMsg(int oper) const { return mdlRights::IsNotValidOperMsg(rightsItem(), oper); }

bool frmGoods::hasListRow() const {
  return grdPage && grdPage->Row() >= grdPage->FixedRows() && grdPage->Row() < grdPage->Rows();
}

clsMtlPtr frmGoods::rowMtl(FlexGrid* grid, qint32 row, bool bStore) {
  if (!grid || row < grid->FixedRows() || row >= grid->Rows()) return {};
  clsMtlPtr mtl = mdlMtl::MtlOfRowData(grid->RowData(row));
  if (mtl) return mtl;
  mtl = std::make_shared<clsMtl>();
  mdlMtl::UpdateGridRowToMtl(grid, row, mtl.get());
  if (bStore) grid->SetRowData(row, QVariant::fromValue(mtl));
  return mtl;
}

void frmGoods::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (mLoaded) return;
  mLoaded = true;
  FormLoad();
}

void frmGoods::done(int r) {
  // Every way out (close box, Esc, "退出") unloads the window once.
  if (mLoaded) FormUnload();
  mLoaded = false;
  QDialog::done(r);
}

void frmGoods::FormLoad() {
  const QString source = QStringLiteral("frmGoods");
  QString suffix;
  if (mfrmParent) suffix = mdlReg::FormName(mfrmParent);
  // 3. Options.
  ResumeNext([&] {
    mbShowCode = GoodsOptionNumber("ShowCode", 1);
    mbExpandAll = GoodsOptionNumber("ExpandAll", 0);
    mbShowCK = GoodsOptionNumber("ShowCK", 0);
    mbShowPiHao = GoodsOptionNumber("ShowPiHao", 0);
    chkShowCK->setChecked(mbShowCK == 1);
  });
  // 4, 5. The goods view.
  if (mstrViewName.isEmpty()) mstrViewName = QStringLiteral("v_") + mstrTableName;
  ResumeNext([&] {
    if (mDB) mdlSystem::CreateGroupView(*mDB, mstrTableGroup, mstrTableName, mstrViewName, QStringLiteral("GroupID"));
  });
  // 6. Position, per caller.
  ResumeNext([&] {
    if (suffix.isEmpty())
      mdlReg::RestoreFormPosition(this, false);
    else
      mdlReg::RestoreFormPositionEx(this, suffix, false);
  });
  mlngGridType = 4;
  // 8. Batches are not offered.
  chkShowPiHao->hide();
  mbShowPiHao = 0;
  // 9, 10.
  if (mbSCBOM == 1) {
    TabProp->setTabVisible(0, false);
    TabProp->setTabVisible(1, false);
    TabProp->setCurrentIndex(2);
  }
  if (gHideBOM == 1) {
    TabProp->setTabVisible(2, false);
    TabProp->setCurrentIndex(0);
  }
  // 11. The list, never edited in place.
  ResumeNext([&] {
    mdlGridEx::PrepareGrid(grdPage, mlngGridType, true, mlngMsgID);
    grdPage->SetEditable(flexEDNone);
    grdPage->SetSelectionMode(flexSelectionListBox);
  });
  // 12. Goods kinds.
  ResumeNext([&] {
    const int c = grdPage->ColIndex(QStringLiteral("MtlType"));
    if (c > 0)
      grdPage->SetColComboList(c, QStringLiteral("|#0;一般商品类|#1;人工服务类|#2;房间包房类|#3;菜品类(经营性)|#7;费用杂费类"));
  });
  // 13. Cost prices.
  ResumeNext([&] {
    const int c = grdPage->ColIndex(QStringLiteral("CostPrice"));
    if (c > 0 && mdlRights::IsNotValidOper(1245, 5)) grdPage->SetColHidden(c, true);
  });
  // 14. Property grids.
  ResumeNext([&] { mdlGridEx::PrepareGrid(grdProp[0], 21, true, 0); });
  ResumeNext([&] { mdlGridEx::PrepareGrid(grdProp[1], 22, true, 0); });
  ResumeNext([&] { mdlGridEx::PrepareGrid(grdProp[2], 154, true, 0); });
  for (FlexGrid* g : grdProp) g->SetEditable(flexEDKbdMouse);
  // 15. Groups the user may see, and the tree's top level.
  ResumeNext([&] {
    mstrPermGroupList = mdlRights::GetPermGroupIDList(mdlRights::GetGroupPermMsgID(mstrTableGroup), 0);
    if (mstrPermGroupList == QStringLiteral("all")) mstrPermGroupList.clear();
  });
  ResumeNext([&] { loadTreeTop(); });
  // 16, 17 (the expansion is part of loading the tree).
  mlngCurTab = TabProp->currentIndex();
  // 18, 19. Search bar.
  ResumeNext([&] {
    cmbField->blockSignals(true);
    cmbField->clear();
    RecordsetPtr rs = gDbSys ? gDbSys->OpenRs(QStringLiteral("Select * From GridDisp Where GridType=") +
                                              QString::number(mlngGridType) +
                                              QStringLiteral("  And SQLFlag = 1  And IsHidden = 0  Order By OrderNo"))
                             : nullptr;
    while (rs && !rs->Eof()) {
      cmbField->addItem(rs->Value(QStringLiteral("Caption")).toString(), rs->Value(QStringLiteral("ID")));
      rs->MoveNext();
    }
    cmbField->blockSignals(false);
    if (cmbField->count() > 0) {
      int idx = GoodsOptionNumber("cmbField", 0);
      if (idx >= cmbField->count()) idx = cmbField->count() - 1;
      cmbField->setCurrentIndex(qMax(0, idx));
      cmbField_Click();
    }
  });
  dtpStart->setDate(QDate::currentDate().addDays(-365));
  dtpEnd->setDate(QDate::currentDate());
  // A window opened again shows the list its page label still counts, not an empty grid.
  if (!mLastListSql.isEmpty()) ResumeNext([&] {
      recountList();
      loadListPage();
    });
  // 20. The picker's goods line.
  if (mlngType == 1 && mcMtl) ResumeNext([&] { FindPos(mcMtl, QStringLiteral("Code"), false); });
  // 21, 22.
  ResumeNext([&] {
    const int tab = GoodsOptionNumber("TabPropCurTab", 0);
    if (tab >= 0 && tab < TabProp->count() && TabProp->isTabVisible(tab)) TabProp->setCurrentIndex(tab);
    mlngCurTab = TabProp->currentIndex();
  });
  ResumeNext([&] {
    if (mdlRights::IsNotValidOper(rightsItem(), 6)) {
      TabProp->setTabVisible(2, false);
      if (TabProp->currentIndex() == 2) TabProp->setCurrentIndex(0);
    }
    if (mdlRights::IsNotValidOper(rightsItem(), 3)) {
      tbrProp[0]->setEnabled(false);
      for (FlexGrid* g : grdProp) g->setEnabled(false);
    }
    mlngCurTab = TabProp->currentIndex();
  });
  // 24. Reports.
  ResumeNext([&] { LoadDftRpt(); });
  // Sizer sizes.
  ResumeNext([&] {
    qint32 state = 1;
    mdlControl::RegLoadSaveElasticPos(source + QStringLiteral("elcMain"), elcMain, mdlControl::kElasticColWidth, 0, state);
    mdlControl::RegLoadSaveElasticPos(source + QStringLiteral("elcRight(0)RowHeight"), elcRight,
                                       mdlControl::kElasticRowHeight, 1, state);
  });
}

void frmGoods::FormUnload() {
  const QString source = QStringLiteral("frmGoods");
  ResumeNext([&] {
    if (mfrmParent)
      mdlReg::SaveFormPositionEx(this, mdlReg::FormName(mfrmParent));
    else
      mdlReg::SaveFormPosition(this);
  });
  ResumeNext([&] {
    mdlReg::SaveSettingValue(GoodsOption("ShowCode"), mbShowCode);
    mdlReg::SaveSettingValue(GoodsOption("ExpandAll"), mbExpandAll);
    mdlReg::SaveSettingValue(GoodsOption("ShowCK"), mbShowCK);
    mdlReg::SaveSettingValue(GoodsOption("ShowPiHao"), mbShowPiHao);
  });
  ResumeNext([&] { mdlGridEx::SaveGridColWidths(grdPage, mlngGridType); });
  mCurGroupIndex = -1;
  mlngType = -1;
  ResumeNext([&] {
    mdlControl::RegSaveElasticPos(source + QStringLiteral("elcMain"), elcMain, mdlControl::kElasticColWidth, 0, 1);
  });
  ResumeNext([&] { mdlReg::SaveSettingValue(GoodsOption("TabPropCurTab"), TabProp->currentIndex()); });
  ResumeNext([&] {
    mdlControl::RegSaveElasticPos(source + QStringLiteral("elcRight(0)RowHeight"), elcRight,
                                   mdlControl::kElasticRowHeight, 1, 1);
  });
}

void frmGoods::loadTreeTop() {
  treeGroup->clear();
  if (!mDB) return;
  treeGroup->setProperty("Tag", mstrTableGroup);
  mdlIndex::LoadIndex(treeGroup, *mDB, nullptr, 0, mbShowCode != 0, mstrPermGroupList, QString());
  trimEmptyCodes();
  // A small tree is shown whole.
  if (mdlIndex::AllNodes(treeGroup).size() <= 24) treeGroup->expandAll();
}

void frmGoods::trimEmptyCodes() {
  // A group without a code shows its name alone, not behind an empty code and its separator.
  for (QTreeWidgetItem* nd : mdlIndex::AllNodes(treeGroup))
    if (nd->text(0).startsWith(QLatin1Char('|'))) nd->setText(0, nd->text(0).mid(1));
}
