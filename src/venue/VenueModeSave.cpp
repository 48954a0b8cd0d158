// The save of the venue mode: the checks and questions of each command, the header panel into
// the working unit, then one transaction (mdlHotelSave.h) with the command's own writes and the
// record stage. Every check and question comes before the transaction, so a refusal or a "no"
// writes nothing; a failure inside it rolls the whole save back.
#include "venue/VenueMode.h"

#include <QCheckBox>
#include <QLineEdit>
#include <functional>

#include "bills/OrderModel.h"
#include "bills/clsOrder.h"
#include "billwindow/dlgOrder.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "grid/MtlNotifier.h"
#include "lists/mdlCode.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"
#include "venue/clsHotel.h"
#include "venue/mdlHotelDb.h"
#include "venue/mdlHotelSave.h"
#include "venue/mdlHotelYJ.h"

namespace mdlHotel {

namespace {

const QString kSaveSource = QStringLiteral("dlgOrder");
const QString kSaveProcName = QStringLiteral("SaveOrderEx");

// A refusal: a box with a warning sign; the save stops.
bool refuse(const QString& text) {
  MsgBox(text, vbOKOnly | vbExclamation);
  return false;
}
bool confirmed(const QString& text) { return MsgBox(text, vbYesNo | vbQuestion) == vbYes; }

QString numText(double v) { return vb::CStr(QVariant(v)); }

// The header panel into the unit. A field whose text cannot be taken stops the save naming it.
bool readPanel(clsHotel& unit, ControlItems* items) {
  if (unit.SerialControls(false, items)) return true;
  QString name = unit.SerialControlsField();
  if (items)
    if (ControlItem* it = items->GetItem(name); it && !it->Caption.isEmpty()) name = it->Caption;
  return refuse(QStringLiteral("[%1]的内容不正确，请修改后再保存！").arg(name));
}

// Rewrites the unit's own check-in record (its code and its unit's) from the unit, keeping the
// record's own ID.
bool rewriteStay(const clsHotel& unit) {
  const QString proc = kSaveProcName;
  RecordsetPtr rs = HotelOpen(proc, QStringLiteral("Select * From Hotel_BKKD Where BillCode=") + SqlStr(unit.BillCode) +
                                        QStringLiteral(" And Code=") + SqlStr(unit.Code));
  if (!rs) return false;
  if (rs->Eof()) return true;
  const QVariant id = rs->Value(QStringLiteral("ID"));
  clsHotel copy = unit;  // Serial fills empty dates; the window's unit stays as typed
  if (!copy.Serial(false, rs.get())) {
    rs->CancelUpdate();
    return HotelDbFail(proc, QStringLiteral("Hotel_BKKD"), copy.SerialErrors().join(QLatin1Char(',')));
  }
  Field* f = rs->Fields(QStringLiteral("ID"));
  if (!f || !f->SetValue(id)) {
    rs->CancelUpdate();
    return HotelDbFail(proc, QStringLiteral("Hotel_BKKD.ID"), rs->LastError());
  }
  return HotelStore(proc, *rs, unit.BillCode);
}

// The expense bill's payment row: written under its bill code, replacing the row an earlier
// save of the same bill wrote (its ID kept), so that a bill saved twice is counted once.
bool writeExpenseRow(clsHotel& unit) {
  const QString proc = kSaveProcName;
  RecordsetPtr rs = HotelOpen(proc, QStringLiteral("Select * From Hotel_SFB Where BillCode=") + SqlStr(unit.BillCode));
  if (!rs) return false;
  qint32 id = 0;
  if (!rs->Eof()) {
    id = rs->Value(QStringLiteral("ID")).toInt();
  } else {
    if (!HotelNewID(proc, QStringLiteral("Hotel_SFB"), &id)) return false;
    if (!rs->AddNew()) return HotelDbFail(proc, QStringLiteral("Hotel_SFB"), rs->LastError());
  }
  unit.ID = id;
  if (!unit.Serial(false, rs.get())) {
    rs->CancelUpdate();
    return HotelDbFail(proc, QStringLiteral("Hotel_SFB"), unit.SerialErrors().join(QLatin1Char(',')));
  }
  return HotelStore(proc, *rs, unit.BillCode);
}

// A bill code of the table taken inside the save's transaction: a second client waits for it
// and then takes the next one.
bool drawCode(const VenueSave& s, const QString& table, QString* code) {
  if (!CheckTableName(kSaveProcName, table)) return false;
  *code = DrawVenueBillCode(s, table);
  if (code->isEmpty())
    return HotelFail(kSaveProcName, table, QStringLiteral("no bill code"), QStringLiteral("不能生成单号，单据没有保存！"));
  return true;
}

// Whether a bill code already names a row of one of the tables.
bool codeHeld(const QStringList& tables, const QString& code, bool* taken) {
  *taken = false;
  for (const QString& table : tables) {
    if (!CheckTableName(kSaveProcName, table)) return false;
    RecordsetPtr rs = HotelOpen(kSaveProcName, QStringLiteral("Select Count(*) As N From ") + table +
                                                   QStringLiteral(" Where BillCode=") + SqlStr(code));
    if (!rs) return false;
    if (!rs->Eof() && NumOf(rs->Value(QStringLiteral("N"))) > 0) {
      *taken = true;
      return true;
    }
  }
  return true;
}

// The code a save writes under, settled inside its transaction: the one an earlier save of the
// window wrote under; else the one the window showed, unless it is empty or `held` finds that
// another client's bill took it meanwhile; then the next code of `table`, drawn here, so that a
// second client waits for this one and takes the code after it.
bool settleCode(const VenueSave& s, const QString& saved, const QString& table,
                const std::function<bool(const QString&, bool*)>& held, QString* code, QString* drawn) {
  if (!saved.isEmpty()) {
    *code = saved;
    return true;
  }
  bool taken = code->isEmpty();
  if (!taken && !held(*code, &taken)) return false;
  if (!taken) return true;
  if (!drawCode(s, table, drawn)) return false;
  *code = *drawn;
  return true;
}

// Whether a deposit receipt code is already a receipt of another stay.
bool depositCodeTaken(const QString& code, const QString& stay, bool* taken) {
  RecordsetPtr rs = HotelOpen(kSaveProcName, QStringLiteral("Select Count(*) As N From Hotel_YJGL Where BillCode=") +
                                                 SqlStr(code) + QStringLiteral(" And RelBillCode<>") + SqlStr(stay));
  if (!rs) return false;
  *taken = !rs->Eof() && NumOf(rs->Value(QStringLiteral("N"))) > 0;
  return true;
}

// Whether a bill code of an opening already holds stays of units this save does not open: the
// bill of another client who drew the same code when his window opened.
bool stayCodeTaken(const VenueSave& s, const QString& code, bool* taken) {
  if (!CheckTableName(kSaveProcName, s.TableName)) return false;
  RecordsetPtr rs =
      HotelOpen(kSaveProcName, QStringLiteral("Select Code From ") + s.TableName + QStringLiteral(" Where BillCode=") + SqlStr(code));
  if (!rs) return false;
  QStringList units;
  if (s.Page)
    for (int r = s.Page->FixedRows(); r < s.Page->Rows(); ++r)
      if (const int c = s.Page->ColIndex(QStringLiteral("Code")); c >= 0) units << s.Page->TextMatrix(r, c);
  *taken = false;
  for (; !rs->Eof() && !*taken; rs->MoveNext())
    *taken = !units.contains(rs->Value(QStringLiteral("Code")).toString());
  return true;
}

}  // namespace

bool VenueMode::SaveOrderEx() {
  dlgOrder& w = w_;
  mdlJxc::OrderModel& m = w.Model();
  const qint32 msgID = m.mlngMsgID;
  if (!mHotel || !mSrcHotel) return refuse(QStringLiteral("没有房间信息，不能保存！"));
  ControlItems* items = w.CtrlItems();
  const QString word = mstrUnitName.isEmpty() ? QStringLiteral("房间") : mstrUnitName;
  const clsHotel& src = *mSrcHotel;

  // ---- the checks and questions of the command, and the panel into the unit ----
  bool go = false;
  ErrorTrap(kSaveSource, kSaveProcName, [&] {
    clsHotel& h = *mHotel;
    switch (msgID) {
      case 1162:
        if (gSoftID == 21 || mlngKDModal != 0) h.IsHotel = 1;
        h.FlagF = 2;
        h.RZState = QStringLiteral("正在消费");
        if (!readPanel(h, items)) return;
        if (gSoftID == 22 || gSoftID == 24 || (gSoftID == 29 && mlngKDModal == 0)) {
          m.mlngRelOper = w.chkRelOper && w.chkRelOper->isChecked() ? 1 : 0;
          mdlReg::SaveSettingValue(QStringLiteral("chkRelOper1162"), m.mlngRelOper);
        }
        break;
      case 1164: {
        bool valid;
        if (m.mcOrder) {
          valid = m.IsValidMtl();
        } else {
          clsOrder none;
          valid = m.IsValidMtlFor(none, nullptr);
        }
        if (!valid || !readPanel(h, items)) return;
        break;
      }
      case 1165:
        if (!readPanel(h, items)) return;
        if (h.YJMoney == 0) h.YJMoney = h.TotalPrice;
        break;
      case 1166: {
        if (!readPanel(h, items)) return;
        h.EndDate = NowText();
        m.mlngRelOper = w.chkRelOper && w.chkRelOper->isChecked() ? 1 : 0;
        mdlReg::SaveSettingValue(QStringLiteral("chkRelOper1166"), m.mlngRelOper);
        if (h.TotalPrice < h.MinConsume &&
            !confirmed(QStringLiteral("当前消费小于最低消费[") + numText(h.MinConsume) + QStringLiteral("]，是否确定结账？")))
          return;
        const bool freeOrReturn = h.JSState == kJsReturned || h.JSState == kJsFreeOfCharge;
        if (freeOrReturn && h.Remark.isEmpty()) {
          refuse(QStringLiteral("请在备注处输入免费或退单的原因!"));
          return;
        }
        if (freeOrReturn)
          h.SKMode = h.JSState;
        else if ((h.JSState.isEmpty() || h.JSState == kJsSettled) && h.SKMode.isEmpty())
          h.SKMode = QStringLiteral("现金");
        const double onAccount = txtGZMoney ? vb::Val(txtGZMoney->text()) : 0.0;
        if (h.JSState == kJsOnAccount && onAccount <= 0) {
          refuse(QStringLiteral("挂账金额必须大于0，否则没必要挂账操作!"));
          return;
        }
        // The change already nets what is put on account: counting that again would let the
        // guest pay short by it, and the shortfall would be recorded nowhere.
        if (h.GetZLMoney() < 0) {
          refuse(QStringLiteral("付款金额不足!"));
          return;
        }
        if (!IsCanJZ()) return;
        break;
      }
      case 1167: {
        if (!confirmed(QStringLiteral("合并账单后，主单将负责支付所有子单的消费款项！"))) return;
        if (!readPanel(h, items)) return;
        if (h.Code != src.Code) {
          // The main unit is the one typed; a code no unit has is refused before anything is
          // written, and the window keeps its unit.
          const QString typed = h.Code;
          HotelPtr main = CheckTableName(kSaveProcName, m.mstrTable) ? GetHotelByCode(typed, m.mstrTable, QStringLiteral("Code"))
                                                                      : nullptr;
          if (!main) {
            refuse(word + QStringLiteral("号") + typed + QStringLiteral(" 不存在，请重新输入！"));
            return;
          }
          mHotel = main;
        }
        break;
      }
      case 1171: {
        if (!readPanel(h, items)) return;
        const double typedPrice = h.Price;
        const QString typed = h.Code;
        if (typed == src.Code) {
          refuse(QStringLiteral("新") + word + QStringLiteral("号跟原") + word + QStringLiteral("号相同！"));
          return;
        }
        HotelPtr target = CheckTableName(kSaveProcName, m.mstrTableGroupEx)
                              ? GetHotelByCode(typed, m.mstrTableGroupEx, QStringLiteral("Code"))
                              : nullptr;
        if (!target || target->GroupName.isEmpty()) {
          refuse(word + QStringLiteral("号") + typed + QStringLiteral(" 不存在，请重新输入！"));
          return;
        }
        if (target->State != RoomFree) {
          refuse(QStringLiteral("新") + word + QStringLiteral("是非可供状态，请选择可供的") + word + QStringLiteral("！"));
          return;
        }
        // The room line of a move to another group takes the new unit's own price.
        target->UpdatePrice();
        if (gSoftID == 21 || gSoftID == 29) {
          if (target->GroupName == src.GroupName) {
            if (!confirmed(QStringLiteral("新") + word + QStringLiteral("跟原") + word +
                           QStringLiteral("号类型相同，房价相同，确认要换房吗？")))
              return;
          } else {
            target->Price = typedPrice != 0 ? typedPrice : target->PriceDay;
            if (!confirmed(QStringLiteral("原房间号：") + src.Code + QStringLiteral(" 类型：") + src.GroupName +
                           QStringLiteral(" 房价：") + numText(src.Price) + QLatin1Char('\n') + QStringLiteral("新房间号：") +
                           target->Code + QStringLiteral(" 类型：") + target->GroupName + QStringLiteral(" 房价：") +
                           numText(target->Price) + QLatin1Char('\n') + QStringLiteral("确认要换房吗？")))
              return;
          }
        } else if (!confirmed(QStringLiteral("确认要换") + word + QStringLiteral("吗？"))) {
          return;
        }
        mHotel = target;
        break;
      }
      case 1163:
      case 1173:
        if (!readPanel(h, items)) return;
        break;
      case 1180:
        if (!readPanel(h, items)) return;
        if (h.GetZLMoney() < 0) {
          refuse(QStringLiteral("付款金额不足!"));
          return;
        }
        break;
      case 1194:
        if (!readPanel(h, items)) return;
        h.OrderCaption = QStringLiteral("费用开支");
        break;
      default:
        break;
    }
    go = true;
  });
  if (!go) return false;

  // ---- one transaction: the command's own writes, then the record stage ----
  VenueSave s;
  s.MsgID = msgID;
  s.Hotel = mHotel;
  s.SrcHotel = mSrcHotel;
  s.FlagF = src.FlagF;
  s.KDModal = mlngKDModal;
  s.OrderType = m.mlngOrderType;
  s.TableName = m.mstrTable;
  s.TableProp = m.mstrTableProp;
  s.HotelTable = mstrHotelTable;
  s.PreCode = m.mstrPreCode;
  s.Format = m.mstrFormat;
  s.DateText = w.DateValue();
  s.Page = w.grdPage();
  s.Left = msgID == 1166 ? w.grdLeft() : nullptr;
  s.HasSKModeItem = items && items->GetItem(QStringLiteral("SKMode"));

  clsHotel& h = *mHotel;
  const QString codeBefore = h.BillCode;
  const qint32 idBefore = h.ID;
  QString drawn;
  const auto stage = [&]() -> bool {
    bool ok = false;
    ErrorTrap(kSaveSource, kSaveProcName, [&] {
      switch (msgID) {
        case 1164:
        case 1173:
          ok = rewriteStay(h);
          return;
        case 1162:
          // Never the code of another client's stays: the opening would replace them.
          ok = settleCode(s, mstrSavedCode, s.TableName,
                          [&s](const QString& code, bool* taken) { return stayCodeTaken(s, code, taken); }, &h.BillCode,
                          &drawn);
          return;
        case 1165:
          if (!settleCode(s, mstrSavedCode, QStringLiteral("Hotel_YJGL"),
                          [&src](const QString& code, bool* taken) { return depositCodeTaken(code, src.BillCode, taken); },
                          &h.BillCode, &drawn))
            return;
          ok = mdlHotel::HotelAddYJ(h, src.BillCode, [](const QString& msg) { mdlMtl::MtlNotify(msg); });
          return;
        case 1180:
          // A takeaway replaces the stay, lines and payment row of its code: never another
          // client's.
          ok = settleCode(s, mstrSavedCode, s.TableName,
                          [](const QString& code, bool* taken) {
                            return codeHeld({QStringLiteral("Hotel_BKKD"), QStringLiteral("Hotel_SFB")}, code, taken);
                          },
                          &h.BillCode, &drawn);
          return;
        case 1166:
          // A checkout still to be settled gets its code here, inside the transaction, so two
          // checkout windows open at once never write under one code.
          if (h.FlagF != 3) {
            if (mstrSavedCode.isEmpty()) {
              if (!drawCode(s, s.TableName, &drawn)) return;
              h.BillCode = drawn;
            } else {
              h.BillCode = mstrSavedCode;
            }
          }
          ok = true;
          return;
        case 1171: {
          if (!CheckTableName(kSaveProcName, s.HotelTable) || !CheckTableName(kSaveProcName, s.TableProp)) return;
          const QString units = s.HotelTable;
          ok = HotelExec(kSaveProcName,
                         QStringLiteral("Update ") + units + QStringLiteral(" Set BillCode=?,State=1,ParentID=?,ParentCode=? Where ID=?"),
                         {src.BillCode, src.ParentID, src.ParentCode, h.ID}) &&
               HotelExec(kSaveProcName,
                         QStringLiteral("Update ") + units + QStringLiteral(" Set BillCode='',State=0,ParentID=0,ParentCode='' Where ID=?"),
                         {src.ID}) &&
               HotelExec(kSaveProcName, QStringLiteral("Update ") + s.TableProp + QStringLiteral(" Set StopJS=1 Where BillCode=?"),
                         {src.BillCode}) &&
               // Units merged under the old unit hang under the new one (a unit without an ID
               // has none under it).
               (src.ID == 0 ||
                HotelExec(kSaveProcName, QStringLiteral("Update ") + units + QStringLiteral(" Set ParentID=?,ParentCode=? Where ParentID=?"),
                          {h.ID, h.Code, src.ID}));
          return;
        }
        case 1194:
          // The expense row and its fee lines are rewritten under their code: never another
          // client's. The row's ID is taken with it.
          ok = settleCode(s, mstrSavedCode, s.TableName,
                          [&s](const QString& code, bool* taken) { return codeHeld({s.TableName, s.TableProp}, code, taken); },
                          &h.BillCode, &drawn) &&
               writeExpenseRow(h);
          return;
        default:
          ok = true;
          return;
      }
    });
    return ok;
  };
  const bool saved = SaveVenueBill(s, stage);
  if (!saved) {
    // Rolled back: a code taken in the save is free again, so the window does not keep it.
    if (!drawn.isEmpty()) h.BillCode = codeBefore;
    if (msgID == 1194) h.ID = idBefore;
    return false;
  }
  const bool ownCode = msgID == 1162 || msgID == 1165 || msgID == 1180 || msgID == 1194;
  if (ownCode || (msgID == 1166 && h.FlagF != 3)) mstrSavedCode = h.BillCode;
  if ((ownCode || msgID == 1166) && w.txtCode) w.txtCode->setText(h.BillCode);
  m.mbChanged = false;
  m.mbSaved = true;
  return true;
}

void VenueMode::HotelAddYJ(const QString& billCode) {
  if (!mHotel) return;
  mdlJxc::OrderModel& m = w_.Model();
  mdlHotel::HotelAddYJ(*mHotel, billCode, [&m](const QString& msg) { m.Tell(msg); });
}

}  // namespace mdlHotel
