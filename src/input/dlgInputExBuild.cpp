// Building the record input dialog from the configuration: the table's DBTblList row and the
// field panel of its DBTblField rows, the report templates, the options and toolbar states,
// and the rights on single fields once the record is in the panel.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QTreeWidget>

#include "common/ErrorTrap.h"
#include "common/Twips.h"
#include "common/Vb.h"
#include "lists/mdlComboFill.h"
#include "fields/mdlFieldLayout.h"
#include "fields/mdlFieldSecret.h"
#include "fields/mdlFieldXfer.h"
#include "grid/mdlGridEx.h"
#include "lists/mdlCmbList.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "input/dlgInputEx.h"
#include "input/dlgInputExServices.h"
#include "rights/mdlRights.h"
#include "system/SoftParm.h"
#include "system/ReportLink.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"
#include "system/mdlReg.h"

namespace {

const QString kBuildSource = QStringLiteral("dlgInputEx");

// A column of the DBTblList row as text ("" for null); a column the row lacks leaves `out`
// as it was and answers false.
bool BuildColumn(Recordset& rs, const char* name, QString& out) {
  // HasField is asked first, so a column missing from this table layout gives false instead of a
  // read error. Callers that convert the text rely on that answer, because v may still hold the
  // previous column's text.
  const QString n = QString::fromLatin1(name);
  if (!rs.HasField(n)) return false;
  out = vb::CStr(rs.Value(n));
  return true;
}

// The cast drops a fraction, so a value of 2.9 becomes 2.
qint32 BuildNumber(const QString& text) { return static_cast<qint32>(vb::Val(text)); }


}  // namespace

// Fills the members from the DBTblList row whose ID is mlngGridType. No system database or no such
// row gives false, while a query that cannot run raises, so a caller needs a trap around it. A
// member whose column is absent keeps the value it had before the call.
bool dlgInputEx::ReadTableDefinition() {
  if (!gDbSys) return false;
  RecordsetPtr rs =
      gDbSys->OpenRs(QStringLiteral("Select * From DBTblList Where ID= ") + QString::number(mlngGridType), 2, 3, 3, 300);
  if (!rs) RaiseError(VbErr::AdoFailed, gDbSys->LastError(), kBuildSource);
  if (rs->RecordCount() < 1) return false;
  rs->MoveFirst();
  Recordset& r = *rs;
  QString v;
  BuildColumn(r, "tblName", mstrTableName);
  // An empty group keeps the value already in mstrTableGroup, whereas an empty Caption or
  // ParentPath does overwrite its member.
  if (BuildColumn(r, "TableGroup", v) && !v.isEmpty()) mstrTableGroup = v;
  BuildColumn(r, "Caption", mstrCaption);
  BuildColumn(r, "ParentPath", mstrParentPath);
  BuildColumn(r, "RptFileName", mstrRptFileName);
  // An empty AutoCode counts as no generated codes rather than leaving the dialog unbuilt.
  if (BuildColumn(r, "AutoCode", v)) mbAutoCode = fieldxfer::StrToBool(v);
  BuildColumn(r, "PreCode", mstrPreCode);
  BuildColumn(r, "DateField", mstrDateField);
  BuildColumn(r, "Format", mstrFormat);
  if (BuildColumn(r, "NeedAuth", v)) mlngNeedAuth = BuildNumber(v);
  const qint32 ver = gSys.CfgVer;
  // Set ahead of the version test so that configurations below version 1, which skip the RelField
  // column, still have a relation field.
  mstrRelField = QStringLiteral("PID");
  // The version blocks add up rather than exclude each other. With CfgVer 5 the columns of the
  // blocks for 1 and 4 are read, TableMain is taken from the group, and FieldListCalc and FuncList
  // stay as they were.
  if (ver >= 1) {
    BuildColumn(r, "TableView", mstrTableView);
    BuildColumn(r, "TableSub", mstrTableSub);
    BuildColumn(r, "TableSubView", mstrTableSubView);
    BuildColumn(r, "DateCode", mstrDateCode);
    BuildColumn(r, "TableRel", mstrTableRel);
    if (BuildColumn(r, "GridTypeC", v)) mlngGridTypeC = BuildNumber(v);
    BuildColumn(r, "TGField", mstrTGField);
    if (BuildColumn(r, "RelField", v)) {
      mstrRelField = v.trimmed();
      if (mstrRelField.isEmpty()) mstrRelField = QStringLiteral("PID");
    }
    if (BuildColumn(r, "PropType", v)) mlngPropType = BuildNumber(v);
    // Only a positive number replaces mlngMsgID. An empty or zero column leaves the earlier value,
    // which the rights checks use later.
    if (BuildColumn(r, "MsgID", v) && BuildNumber(v) > 0) mlngMsgID = BuildNumber(v);
  }
  if (ver >= 4) {
    if (BuildColumn(r, "ShowSelObj", v)) mlngShowSelObj = BuildNumber(v);
    if (BuildColumn(r, "GridTypeG", v)) mlngGridTypeG = BuildNumber(v);
    if (BuildColumn(r, "ShowExec", v)) mlngShowExec = BuildNumber(v);
  }
  // The fallback copies mstrTableGroup as read above, so it has to come after that column. A later
  // change of the group does not reach mstrTableMain.
  if (ver >= 6)
    BuildColumn(r, "TableMain", mstrTableMain);
  else
    mstrTableMain = mstrTableGroup;
  if (ver >= 7) {
    BuildColumn(r, "FieldListCalc", mstrFieldListCalc);
    BuildColumn(r, "FuncList", mstrFuncList);
  }
  return true;
}

// A caption flag wins over the operation type: caption "A" with flag "B" gives "A_B" even while
// editing.
void dlgInputEx::ApplyCaption() {
  if (!mstrCaptionFlag.isEmpty()) {
    setWindowTitle(mstrCaption + QStringLiteral("_") + mstrCaptionFlag);
    return;
  }
  switch (mlngOperType) {
    case RecordOperType::Add:
    case RecordOperType::CopyAdd:
      setWindowTitle(mstrCaption + QStringLiteral("_增加"));
      break;
    case RecordOperType::Edit:
      setWindowTitle(mstrCaption + QStringLiteral("_修改"));
      break;
    case RecordOperType::Approve:
      setWindowTitle(mstrCaption + QStringLiteral("_审批"));
      break;
    // Other operation types keep the present title, so the view title set earlier by
    // InitDynamicControl can stand.
    default:
      break;
  }
}

// Works from the row count of the laid-out panel, so it must run after InitControls. Exactly 20
// rows still hide the bar; 21 rows show it with a maximum of 21.
void dlgInputEx::ApplyScrollBar() {
  if (!mCtrlItems) return;
  if (mCtrlItems->rows > 20) {
    VScrollFrame->setFixedWidth(twips::ToPixels(300));
    VScrollFrame->setMaximum(mCtrlItems->rows);
    VScrollFrame->show();
  } else {
    VScrollFrame->hide();
  }
}

// Builds the panel in a fixed order: table definition, field rows, controls, then title and size,
// since each step uses what the one before it left. An error in any step is caught by the trap and
// skips the remaining ones.
void dlgInputEx::InitDynamicControl() {
  ErrorTrap(kBuildSource, QStringLiteral("InitDynamicControl"), [&] {
    // A missing definition is turned into an error here, so no panel is built with an empty table
    // name.
    if (!ReadTableDefinition()) RaiseError(VbErr::AdoNoCurrentRecord, QStringLiteral("No DBTblList row"), kBuildSource);
    // The argument can only switch the setting on. It has to follow ReadTableDefinition, which
    // would otherwise overwrite it with the configured value.
    if (mlngShowSelObjArg == 1) mlngShowSelObj = 1;
    // Done before the field query, so a view whose table has no field rows, which returns early
    // below, still gets its title.
    if (IsViewOnly()) setWindowTitle(mstrCaption + QStringLiteral("查看"));
    const QString sql = QStringLiteral("SELECT DBTblList.*, DBTblField.*") +
                        QStringLiteral(" FROM DBTblList INNER JOIN DBTblField ON DBTblList.ID = DBTblField.ObjID ") +
                        QStringLiteral(" Where DBTblField.ObjID=") + QString::number(mlngGridType) +
                        QStringLiteral(" Order By Row,Col");
    RecordsetPtr rs = gDbSys->OpenRs(sql, 2, 3, 3, 300);
    if (!rs) RaiseError(VbErr::AdoFailed, gDbSys->LastError(), kBuildSource);
    // With no field rows this call creates no ControlItems. ApplyScrollBar and SetControlState
    // therefore test mCtrlItems before using it.
    if (rs->RecordCount() < 1) {
      if (IsViewOnly()) return;
      MsgBox(QStringLiteral("系统无相关设置配置，请检查系统文件或者重新配置！"), vbExclamation);
      frameAuth->hide();
      return;
    }
    rs->MoveFirst();
    mCtrlItems = new ControlItems(this);
    mCtrlItems->SetForm(this, FrameParent);
    mCtrlItems->SetRemarkTextBox(this, 3);
    mdlControl::InitControls(mCtrlItems, rs);
    ConnectPanel();
    ApplyCaption();
    // Replaces the configured group. CheckSaveRules compares the group with its lists, and
    // "equip_group" is among those where a duplicate brings a question instead of a refusal.
    if (mstrTableName == QStringLiteral("Equip_DBM")) mstrTableGroup = QStringLiteral("equip_group");
    // For type 12 the table comes from the tree's Tag property, replacing the configured name.
    // Without that property the name becomes empty, and CheckSaveRules then skips the duplicate
    // check.
    if (mlngGridType == 12 && mtrvView) mstrTableName = mtrvView->property("Tag").toString();
    ApplyScrollBar();
    // The frame grows with the layout; the scroll bar moves the panel within it.
    const QRect all = FrameParent->childrenRect();
    // The width follows the content, but the height is capped: a bottom edge at 300 asks for 308
    // pixels, one at 900 for only 600.
    FrameParent->setMinimumSize(all.right() + 8, qMin(all.bottom() + 8, 600));
  });
}

// Puts the configured report name in the box first and then fills the list. If the query fails,
// ResumeNext swallows the error and the configured name is still there.
void dlgInputEx::LoadRptFileList() {
  cmbFile->setEditText(mstrRptFileName);
  ResumeNext([&] {
    // The option name ends in the grid type, so each type has a key of its own, such as
    // dlgInputExcmbFile12 for type 12.
    const QString option = QStringLiteral("dlgInputExcmbFile") + QString::number(mlngGridType);
    mdlControl::LoadComboListBySql(cmbFile, gDbSys.get(),
                                   QStringLiteral("Select * From DBTblDftRpt Where ObjID= ") +
                                       QString::number(mlngGridType) + QStringLiteral(" Order By OrderNo"),
                                   QStringLiteral("FileName"), option, true);
  });
  // Filling the list may have changed the text, so the member is read back from the box. An empty
  // box does not erase the configured name.
  if (!cmbFile->currentText().isEmpty()) mstrRptFileName = cmbFile->currentText();
}

// Relies on the members set by ReadTableDefinition, so it belongs after InitDynamicControl. Later
// steps deliberately override visibility set by earlier ones, so their order matters.
void dlgInputEx::InitBarsAndOptions() {
  ErrorTrap(kBuildSource, QStringLiteral("InitBarsAndOptions"), [&] {
    if (mlngGridTypeC > 0) {
      mdlGridEx::PrepareGrid(grdPage, mlngGridTypeC, true, 0);
      mdlGridEx::InitGridComboList(grdPage, mlngGridTypeC, false);
      // Only an edited or approved record has its detail rows loaded here, and only once the grid
      // has been prepared. Adding and copying leave the grid without them at this point.
      if ((mlngOperType == RecordOperType::Edit || mlngOperType == RecordOperType::Approve) && mPages)
        mPages->LoadProp(*this);
    }
    cmdAddLike->hide();
    if (mlngGridType == 6027) cmdAddLike->setText(QStringLiteral("入库确定"));
    chkAddType->setChecked(
        vb::Val(mdlReg::GetSettingValue(QStringLiteral("AddType") + QString::number(mlngGridType), 0)) != 0);
    chkAddType->setVisible(mlngOperType != RecordOperType::Edit);
    // A setting never saved counts as 1 here, whereas the AddType setting above counts as 0.
    chkCheckCode->setChecked(vb::Val(mdlReg::GetSettingValue(QStringLiteral("dlgInputExCheckCode") +
                                                                 QString::number(mlngGridType), 1)) != 0);
    chkCheckCode->hide();
    mlngCheckCode = 1;

    // The default ends in "|" because IsValidCrm drops whatever follows the last bar. Without it,
    // CorpWebUrl would not be checked.
    const QString dupDefault = mstrTableGroup == QStringLiteral("Pub_CusGroup")
                                   ? QStringLiteral("Code|Name|QQ|MobileTel|Phone|CorpWebUrl|")
                                   : QString();
    // This list is keyed by table name, so grid types on one table share it. The crypt and strict
    // lists below are keyed by grid type.
    mstrFieldList = vb::CStr(mdlSystem::GetParmValueDB(QStringLiteral("fieldlist") + mstrTableName, dupDefault));
    mstrFieldCrypt =
        vb::CStr(mdlSystem::GetParmValueDB(QStringLiteral("fieldcrypt") + QString::number(mlngGridType), QString()));
    mstrFieldStrict =
        vb::CStr(mdlSystem::GetParmValueDB(QStringLiteral("fieldstrict") + QString::number(mlngGridType), QString()));

    lblTXM->setVisible(mlngPropType > 0);
    txtBarCode->setVisible(mlngPropType > 0);

    auto showProp = [&](const char* key, bool on) {
      if (QAction* a = PropButton(QString::fromLatin1(key))) a->setVisible(on);
    };
    if (mlngPropType == 6) showProp("Add", false);
    switch (mlngGridType) {
      case 5036:
        showProp("Export", true);
        break;
      case 5101:
        if (QAction* a = TopButton(QStringLiteral("Print"))) a->setVisible(false);
        break;
      // Hides the bar code controls again whatever mlngPropType said, so this must stay below the
      // lines that show them.
      case 6022:
        lblTXM->hide();
        txtBarCode->hide();
        break;
      // These types leave the Add button as it was, unlike the default case, which shows it.
      case 6027:
      case 6053:
      case 6073:
      case 6093:
        break;
      default:
        showProp("Add", true);
        break;
    }

    QAction* audit = TopButton(QStringLiteral("Audit"));
    if (gSoft.CheckList.contains(QString::number(mlngGridType) + QLatin1Char(','))) {
      if (audit) {
        audit->setVisible(true);
        audit->setText(mlngCheckFlag != 0 ? gAuditWord.UnAudit : gAuditWord.Audit);
      }
      lblFlag->show();
      lblFlag->setText(mlngCheckFlag == 1 ? QStringLiteral("已审核") : QStringLiteral("未审核"));
    } else {
      if (audit) audit->setVisible(false);
      lblFlag->hide();
    }
    QAction* exec = TopButton(QStringLiteral("Exec"));
    // The button names the next action and the label the present state: with mlngFlagE at 0 the
    // button offers to execute and the label says not executed.
    if (mlngShowExec == 1) {
      if (exec) {
        exec->setVisible(true);
        exec->setText(mlngFlagE != 0 ? QStringLiteral("反执行") : QStringLiteral("执行"));
      }
      lblExec->show();
      lblExec->setText(mlngFlagE != 0 ? QStringLiteral("已执行") : QStringLiteral("未执行"));
    } else {
      if (exec) exec->setVisible(false);
      lblExec->hide();
    }
    // A window narrower than 8658 twips is widened to 9200; the height is kept.
    if (width() < twips::ToPixels(8658)) resize(twips::ToPixels(9200), height());
    if (QAction* word = TopButton(QStringLiteral("PrintWord"))) word->setVisible(mdlReport::HasPrintWord());

    // The approval parts are prepared when an approval is under way or the table requires one;
    // otherwise the panel is just hidden.
    if (mlngAuthing > 0 || mlngNeedAuth == 1) {
      mdlGridEx::PrepareGrid(grdAuth, 95, true, 0);
      // Printing and the choice of report are withheld while mlngAuthing is 1, or whenever the
      // system parameter asks for it.
      if (mlngAuthing == 1 || gParm.PrintFlagAuth == 1) {
        if (QAction* a = TopButton(QStringLiteral("Print"))) a->setVisible(false);
        cmbFile->hide();
      }
      if (mPages) mPages->LoadAuthInfo(*this);
      mdlSystem::LoadCmbList(cmbAuthResult, QStringLiteral("AuthResult"), true);
      // The list box selects its first entry when filled; no decision is preset for an approver.
      cmbAuthResult->setCurrentIndex(-1);
      if (mlngAuthing == 1) tbrProp->setEnabled(false);
      elcRight->setVisible(mlngNeedAuth == 1 && mlngAuthing == 0);
    } else {
      elcRight->hide();
    }
    if (mstrTableRel.isEmpty()) showProp("Sel", false);
  });
}

// Reads texts from the panel, so the record must already be loaded. It also has to follow
// InitBarsAndOptions, whose button states it narrows by the user's rights.
void dlgInputEx::SetControlState() {
  if (!mCtrlItems) return;
  ResumeNext([&] {
    ControlItem* pwd = mCtrlItems->GetItem(QStringLiteral("Pwd"));
    ControlItem* pwdEx = mCtrlItems->GetItem(QStringLiteral("PwdEx"));
    // Copies the loaded password so both fields start equal. This comes before MaskFields, so the
    // copy is taken from the text as it was loaded.
    if (pwd && pwdEx) pwdEx->SetText(pwd->Text());
  });
  if (mlngGridType == 6003)
    if (QAction* a = PropButton(QStringLiteral("Add"))) a->setVisible(true);
  // Takes back the Audit button that the check list may have shown.
  if (mdlRights::IsNotValidOper(mlngMsgID, PermOper::Audit))
    if (QAction* a = TopButton(QStringLiteral("Audit"))) a->setVisible(false);
  // Strict fields are locked only on existing records, since a new one still has to be filled in.
  // Each field has its own ResumeNext, so one that fails does not leave the rest unlocked.
  if (!IsNewRecord(mlngOperType) && mdlRights::IsNotValidOper(mlngMsgID, PermOper::Strict))
    for (const QString& key : mdlFieldSecret::FieldKeys(mstrFieldStrict))
      if (ControlItem* item = mCtrlItems->GetItem(key)) ResumeNext([&] { item->SetEnabled(false); });
  mdlFieldSecret::MaskFields(mCtrlItems, mdlFieldSecret::HiddenKeys(mlngMsgID, mstrFieldCrypt));
  if (mlngGridType == 4108)
    for (const char* key : {"ZCIOType", "JCState"})
      if (ControlItem* item = mCtrlItems->GetItem(QString::fromLatin1(key))) item->SetEnabled(false);
  // The two detail types exclude each other: the one that does not suit EquipType is disabled and
  // emptied, so no stale value remains in a field the user cannot reach. Any other kind, or a form
  // without EquipType, changes neither.
  if ((mlngGridType == 5101 || mlngGridType == 5106) && mCtrlItems->Enalble()) {
    ControlItem* type = mCtrlItems->GetItem(QStringLiteral("EquipType"));
    ControlItem* t1 = mCtrlItems->GetItem(QStringLiteral("EquipType1"));
    ControlItem* t2 = mCtrlItems->GetItem(QStringLiteral("EquipType2"));
    const QString kind = type ? type->Text() : QString();
    ResumeNext([&] {
      if (kind == QStringLiteral("固定资产")) {
        if (t1) {
          t1->SetEnabled(false);
          t1->SetText(QString());
        }
        if (t2) t2->SetEnabled(true);
      } else if (kind == QStringLiteral("库存物资")) {
        if (t1) t1->SetEnabled(true);
        if (t2) {
          t2->SetEnabled(false);
          t2->SetText(QString());
        }
      }
    });
  }
}
