// Consumption lines of the venue mode: the tree of units or goods, what a picker hands over,
// returns and gifts of a line, the venue line rules and the clock.
#include "venue/VenueMode.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <utility>

#include "billwindow/dlgOrder.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "dialogs/dlgInput.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "goods/mdlMtl.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridSel.h"
#include "platform/db/DataLink.h"
#include "platform/ui/ControlTag.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "records/dlgCustomer.h"
#include "records/frmDocument.h"
#include "rights/mdlGroupFilter.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"
#include "venue/clsHotel.h"

namespace mdlHotel {

namespace {

const QString kLinesSource = QStringLiteral("dlgOrder");
// The technician list a service item picks from, and the rights item and operation a gift is
// confirmed with.
constexpr qint32 kTechnicianList = 262;
constexpr qint32 kGiftMsgID = 1073;
// A service's end when its item names none: one service period after the call.
constexpr qint32 kServiceMinutes = 60;

bool linesGoodsTree(const QString& groupTable) {
  return groupTable.compare(QLatin1String("pub_cjgroup"), Qt::CaseInsensitive) == 0;
}

// The line of a grid row; null for a fixed row or a row without one.
clsMtlPtr linesRowLine(FlexGrid* grd, int row) {
  if (!grd || row < grd->FixedRows() || row >= grd->Rows()) return nullptr;
  return mdlMtl::MtlOfRowData(grd->RowData(row));
}

// What a return or a gift tells the user, each in its own words.
struct LineOpTexts {
  const char* none;        // no line is current
  const char* ownRoom;     // the window's own room line
  const char* reason;      // the reason asked for another room line, and its proposal
  const char* proposed;
  const char* refused;     // a line returned already, or a negative copy
};
const LineOpTexts kReturnTexts{"请选择消费退单商品！", "已经开单的房间不能删除也不能退单！", "请输入退房原因！", "更换房间",
                               "消费退单不能重复退单！"};
const LineOpTexts kGiftTexts{"请选择消费赠单商品！", "已经开单的房间不能删除也不能赠单！", "请输入赠单原因！", "更换",
                             "消费退单不能再赠单！"};

// The current line a return or a gift may take, or null after telling why not. A room line's
// timing stops and the reason typed for it stays with it (stored with the line).
clsMtlPtr linesTakeLine(FlexGrid* grd, const QString& unitCode, const LineOpTexts& t, int* row) {
  *row = grd ? grd->Row() : -1;
  if (!grd || *row < grd->FixedRows() || *row >= grd->Rows()) {
    MsgBox(QString::fromUtf8(t.none), vbExclamation);
    return nullptr;
  }
  clsMtlPtr line = linesRowLine(grd, *row);
  if (!line) return nullptr;
  QString reason;
  if (line->IsRoom != 0) {
    if (line->Code == unitCode) {
      MsgBox(QString::fromUtf8(t.ownRoom), vbExclamation);
      grd->SetIsSelected(*row, false);
      return nullptr;
    }
    reason = InputBox(QString::fromUtf8(t.reason), QString(), QString::fromUtf8(t.proposed));
  }
  if (line->Amount() < 0 || line->TDFlag == 1) {
    MsgBox(QString::fromUtf8(t.refused), vbExclamation);
    grd->SetIsSelected(*row, false);
    return nullptr;
  }
  if (line->IsRoom != 0) {
    line->StopJS = 1;
    if (!reason.isEmpty()) line->Memos = reason;
  }
  return line;
}

}  // namespace

void VenueMode::LinesSetUp() {
  mdlJxc::OrderModel& m = w_.Model();
  if (treeNavigate) {
    // The loaders read the group table from the tree's tag.
    SetControlTag(treeNavigate, m.mstrTableGroup);
    QObject::connect(treeNavigate, &QTreeWidget::itemExpanded, &w_,
                     [this](QTreeWidgetItem* node) { TreeExpand(node); });
    QObject::connect(treeNavigate, &QTreeWidget::itemDoubleClicked, &w_,
                     [this](QTreeWidgetItem*, int) { TreeDblClick(); });
  }
  // A venue bill is never shown as a stored bill is, which unlocks the lines: its cells take
  // typing as the cell rules allow.
  if (FlexGrid* grd = w_.grdPage()) grd->SetEditable(flexEDKbdMouse);
  if (Timer1) {
    QObject::connect(Timer1, &QTimer::timeout, &w_, [this] { TimerTick(); });
    Timer1->start();
  }
}

void VenueMode::TimerTick() {
  if (!lblDate || (w_.dtpDate && !w_.dtpDate->isHidden())) return;
  lblDate->setText(QStringLiteral("时间:\n") + clsHotel::NowText());
}

void VenueMode::TreeExpand(QTreeWidgetItem* node) {
  if (!node || !gSys.DB) return;
  mdlJxc::OrderModel& m = w_.Model();
  DataLink& db = *gSys.DB;
  const QString key = mdlIndex::NodeKey(node);
  ResumeNext([&] {
    if (node->childCount() == 0 || mdlIndex::NodeKey(node->child(0)) != mdlIndex::GetTempNodeKey(key)) return;
    const qint64 group = mdlIndex::KeyID(key);
    const bool showCode = w_.chkShowCode && w_.chkShowCode->isChecked();
    if (linesGoodsTree(m.mstrTableGroup)) {
      mdlIndex::LoadIndexChild(treeNavigate, db, m.mstrTableGroupEx, QStringLiteral("GroupID"), node, showCode,
                               QStringLiteral("Name"), QStringLiteral("SalePrice"));
      return;
    }
    // A unit tree lists units only where they are chosen: free and booked ones to open a bill
    // on, every one to book.
    QString sql = QStringLiteral("Select * From ") + m.mstrTableGroupEx + QStringLiteral(" Where ObjID=") +
                  QString::number(group);
    if (m.mlngMsgID == 1162)
      sql += QStringLiteral(" And (State = 0 Or State=2) Order By OrderNo");
    else if (m.mlngMsgID == 1163)
      sql += QStringLiteral(" Order By OrderNo ");
    else
      return;
    // Module 21 names its rooms by their numbers.
    if (gSoftID == 21)
      mdlIndex::LoadIndexChild(treeNavigate, db, sql, QString(), node, false, QStringLiteral("Code"));
    else
      mdlIndex::LoadIndexChild(treeNavigate, db, sql, QString(), node, showCode, QStringLiteral("Name"));
  });
  // The sub-groups follow the items; a node read before keeps what it has.
  ResumeNext([&] { mdlIndex::LoadIndexEx(treeNavigate, db, node, 0); });
}

void VenueMode::TreeDblClick() {
  mdlJxc::OrderModel& m = w_.Model();
  ResumeNext([&] {
    QTreeWidgetItem* node = treeNavigate ? treeNavigate->currentItem() : nullptr;
    if (!node || !mdlIndex::NodeKey(node).endsWith(QLatin1Char('C'))) return;
    // An item's tag is its code, whatever its text shows (a name may hold "|" too).
    const QString code = mdlIndex::NodeTag(node).toString();
    FlexGrid* grd = w_.grdPage();
    if (m.mlngPropType == mdlJxc::kPropGoods) {
      const QString customer = m.mcOrder ? m.mcOrder->Customer : QString();
      clsMtlPtr item = mdlMtl::GetMtlFromDBByCode(code, m.mlngBusinessType, customer, QStringLiteral("Code"));
      if (!item || item->Code.isEmpty()) return;
      switch (item->MtlType) {
        case 1:
          mstrSelKey = QStringLiteral("js");
          mCurMtl = item->Clone();
          OpenTechnicianPicker();
          break;
        case 2:
          // A room charge waits for the room a room list hands over.
          mstrSelKey = QStringLiteral("fj");
          mCurMtl = item->Clone();
          break;
        default:
          item->SetAmount(1);
          AppendLine(*item);
          break;
      }
    } else if (m.mlngPropType == 3) {
      HotelPtr unit = GetHotelByCode(code, m.mstrTableGroupEx, QStringLiteral("Code"));
      if (!unit || !grd) return;
      unit->UpdatePrice();
      const int col = grd->ColIndex(QStringLiteral("Code"));
      for (int r = grd->FixedRows(); col >= 0 && r < grd->Rows(); ++r)
        if (grd->TextMatrix(r, col) == code) {
          MsgBox(QStringLiteral("该") + mstrUnitName + QStringLiteral("已经选择！"), vbExclamation);
          return;
        }
      grd->SetRows(grd->Rows() + 1);
      unit->SerialGridRow(true, grd, grd->Rows() - 1);
      UnitTotalsRow(grd, w_.grdSum());
      m.mbChanged = true;
    }
  });
}

void VenueMode::OpenTechnicianPicker() {
  auto* picker = new dlgCustomer(&w_);
  picker->setAttribute(Qt::WA_DeleteOnClose, false);
  picker->InitEx(kTechnicianList, QStringLiteral("DBTblList"), &w_);
  picker->SetShowNav(true);
  if (picker->Doc()) picker->Doc()->SetLoadAll(1);
  ShowModal(picker);
  delete picker;
}

void VenueMode::AppendLine(const clsMtl& line) {
  mdlJxc::OrderModel& m = w_.Model();
  m.InsertMtl(line, true);
  mdlGridEx::AddGridTotalRow(w_.grdPage(), w_.grdSum());
  m.CalcOrderMtlPrice();
  // The new line is not stored yet: closing the window asks first.
  m.mbChanged = true;
}

void VenueMode::InsertMtlEx(const QString& code, const QString& name, const QVariant& param) {
  const QString kind = mstrSelKey.toLower();
  if (!mCurMtl || (kind != QLatin1String("js") && kind != QLatin1String("fj"))) return;
  clsMtlPtr line = mCurMtl->Clone();
  line->SetAmount(1);
  if (kind == QLatin1String("js")) {
    line->CodeEx = code;
    line->OrderNo = qint32(vb::Val(param));
    line->CusText2 = name;
    // The service ends one period after the call unless its item says when.
    const QDateTime end = vb::CDate(line->XQDate);
    if (!end.isValid() || end.time() == QTime(0, 0))
      line->XQDate = vb::FormatDateTimeYMDHMS(clsHotel::Now().addSecs(kServiceMinutes * 60));
    AppendLine(*line);
    if (!mHotel) return;
    const QDateTime leave = vb::CDate(line->XQDate);
    mHotel->Remark = QStringLiteral("技师:") + line->CodeEx + QStringLiteral("预离:") + leave.toString(QStringLiteral("hh:mm"));
    mHotel->YDLKDate = line->XQDate;
    if (ControlItems* items = w_.CtrlItems()) {
      if (ControlItem* f = items->GetItem(QStringLiteral("Remark"))) f->SetText(mHotel->Remark);
      if (ControlItem* f = items->GetItem(QStringLiteral("YDLKDate"))) f->SetText(mHotel->YDLKDate);
    }
    return;
  }
  line->Code = code;
  line->name = QStringLiteral("房间费");
  line->IsRoom = 1;
  line->MtlType = 2;
  line->HourJF = 1;
  dlgInput* dlg = dlgInput::Default();
  ResumeNext([&] {
    dlg->Init(4);
    ShowModal(dlg);
    if (dlg->mRet == 1) line->RateType = vb::CLng(dlg->cmbEdit->currentData());
  });
  dlg->Unload();
  AppendLine(*line);
}

void VenueMode::ProcReturnXF() {
  mdlJxc::OrderModel& m = w_.Model();
  ErrorTrap(kLinesSource, QStringLiteral("ProcReturnXF"), [&] {
    const QString unitCode = mHotel ? mHotel->Code : (m.mcOrder ? m.mcOrder->Code : QString());
    if (mdlRights::IsNotValidOperMsg(m.mlngMsgID, 2)) return;
    FlexGrid* grd = w_.grdPage();
    int row = -1;
    clsMtlPtr line = linesTakeLine(grd, unitCode, kReturnTexts, &row);
    if (!line) return;
    line->TDFlag = 1;
    line->Remark = QStringLiteral("已退单");
    if (line->MtlType == 1) line->StopJS = 1;
    mdlMtl::UpdateMtlToGrid(grd, line, row, true);
    // The negative copy keeps the line's own prices, so the stay drops by what was charged.
    const int copyRow = mdlGridEx::NewGridRow(grd, true);
    clsMtlPtr copy = line->Clone();
    copy->ID = -1;
    copy->IsSaved = false;
    copy->Remark = QStringLiteral("退单");
    copy->SetAmount(-line->Amount());
    mdlMtl::UpdateMtlToGrid(grd, copy, copyRow, true);
    mdlGridEx::NumberGridRows(grd);
    // The header totals follow the lines, so a checkout collects without the returned line.
    m.CalcOrderMtlPrice();
    mdlGridEx::AddGridTotalRow(grd, w_.grdSum());
    m.mbChanged = true;
  });
}

void VenueMode::ProcGiftXF() {
  mdlJxc::OrderModel& m = w_.Model();
  ErrorTrap(kLinesSource, QStringLiteral("ProcGiftXF"), [&] {
    const QString unitCode = mHotel ? mHotel->Code : (m.mcOrder ? m.mcOrder->Code : QString());
    // A gift is confirmed by a user who may give one, with his password.
    dlgInput* dlg = dlgInput::Default();
    dlg->Init(11, gSys.UserName);
    ShowModal(dlg);
    if (dlg->mRet != 1) {
      dlg->Unload();
      return;
    }
    bool operOK = false;
    const QString user = dlg->cmbField->currentText();
    const QString pwd = dlg->txtEdit->text();
    if (!mdlSystem::CheckUserPwd(user, pwd, kGiftMsgID, 1, operOK) || !operOK) {
      dlg->Unload();
      return;
    }
    dlg->Unload();
    FlexGrid* grd = w_.grdPage();
    int row = -1;
    clsMtlPtr line = linesTakeLine(grd, unitCode, kGiftTexts, &row);
    if (!line) return;
    line->SetCJPrice(0);
    line->IsSaved = false;
    line->Remark = QStringLiteral("赠");
    mdlMtl::UpdateMtlToGrid(grd, line, row, true);
    mdlGridEx::NumberGridRows(grd);
    m.CalcOrderMtlPrice();
    mdlGridEx::AddGridTotalRow(grd, w_.grdSum());
    m.mbChanged = true;
  });
}

void VenueMode::EditStopJS(qint32 stopFlag) {
  FlexGrid* grd = w_.grdPage();
  if (!ProcEditStopJS(grd, stopFlag)) return;
  // The row shows the line's new timing.
  if (grd && grd->Row() >= grd->FixedRows() && grd->Row() < grd->Rows()) mdlMtl::UpdateTailGridByRow(grd, grd->Row());
}

void VenueMode::HourChargeToRow() {
  FlexGrid* grd = w_.grdPage();
  if (!mHotel || !grd || w_.Model().mlngPropType != mdlJxc::kPropVenue) return;
  for (int r = grd->FixedRows(); r < grd->Rows(); ++r) {
    HotelPtr unit = HotelOfRowData(grd->RowData(r));
    if (!unit || unit->Code != mHotel->Code) continue;
    unit->HourJF = mHotel->HourJF;
    unit->UpdatePrice();
    unit->SerialGridRow(true, grd, r);
  }
  UnitTotalsRow(grd, w_.grdSum());
}

void VenueMode::ValidateLine(int row, int col, QString& text, bool& cancel) {
  mdlJxc::OrderModel& m = w_.Model();
  FlexGrid* grd = w_.grdPage();
  if (!grd || row < grd->FixedRows() || row >= grd->Rows()) return;
  ErrorTrap(kLinesSource, QStringLiteral("grdPage_ValidateEdit"), [&] {
    HotelPtr unit = HotelOfRowData(grd->RowData(row));
    if (!unit) return;
    const QString key = grd->ColKey(col).toLower();
    if ((key == QLatin1String("agio") || key == QLatin1String("originprice") || key == QLatin1String("price")) &&
        mdlGridEx::RefuseOutOfRangeNumber(text)) {
      cancel = true;
      return;
    }
    // The price cells read the whole typed text (full-width digits, an exponent) as checked.
    if (key == QLatin1String("agio")) {
      unit->Agio = mdlGridEx::CellNumber(text);
      unit->UpdatePrice();
    } else if (key == QLatin1String("hourjf")) {
      bool ok = false;
      const double v = vb::CDbl(text, &ok);
      if (!ok) RaiseError(VbErr::TypeMismatch, QStringLiteral("Type mismatch"));
      unit->HourJF = v == 1 ? 1 : 0;
      unit->UpdatePrice();
    } else if (key == QLatin1String("originprice")) {
      unit->OriginPrice = mdlGridEx::CellNumber(text);
      if (unit->Agio == 0) unit->Agio = 1;
      unit->Price = unit->Agio * unit->OriginPrice;
    } else if (key == QLatin1String("price")) {
      unit->Price = mdlGridEx::CellNumber(text);
      if (unit->OriginPrice != 0) unit->Agio = unit->Price / unit->OriginPrice;
    } else if (key == QLatin1String("ratetype")) {
      unit->RateType = vb::CLng(grd->ComboData());
    }
    unit->SerialGridRow(true, grd, row);
    // A price cell keeps the number it now holds, in the plain digits the row shows.
    if (key == QLatin1String("agio") || key == QLatin1String("originprice") || key == QLatin1String("price"))
      text = grd->TextMatrix(row, col);
    m.mbChanged = true;
    // The totals row follows the prices the units now have.
    UnitTotalsRow(grd, w_.grdSum());
  });
}

}  // namespace mdlHotel
