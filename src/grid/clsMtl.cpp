/*
 * Keeps a goods line's quantities, prices and sums consistent, and moves its cell texts to and
 * from grid rows. Quantities join through CalcSumAmount and split through CalcFJAmount. The price
 * setters adjust one another, so list price, ratio and deal price must be set in a deliberate
 * order, as Clone does. Price() adds tax and the YSFY share to the deal price, and UpdatePrice and
 * UpdateSumP run that calculation backwards. The mdlMtl functions pass lines around as shared
 * pointers in row data, so a row and its reader work on the same object.
 */
#include "grid/clsMtl.h"

#include <QDateTime>
#include <cmath>
#include <limits>

#include "common/Decimal.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "grid/MtlNotifier.h"
#include "platform/ui/FlexGrid.h"
#include "system/mdlParm.h"

namespace {

// Both limits are exactly representable as double, so range comparisons against them lose nothing.
constexpr double kMtlWholeMin = double(std::numeric_limits<qint32>::min());
constexpr double kMtlWholeMax = double(std::numeric_limits<qint32>::max());

// whole(x): to the nearest whole number, a half to the even neighbour; false outside 32 bits.
bool mtlWhole(double v, qint32* out) {
  double r = 0;
  if (!Decimal::Whole(v, kMtlWholeMin, kMtlWholeMax, &r)) return false;
  *out = static_cast<qint32>(r);
  return true;
}

void mtlRefuse(const QString& text) { mdlMtl::MtlNotify(text); }

}  // namespace

clsMtl::clsMtl() {
  // The list price is still 0 here, so this stores the ratio and leaves the deal price at 0.
  SetAgio(1);
  XFDate = vb::NowYMDHMS();
  AgioFlag = 1;
  XQDate = vb::TodayYMD();
}

// ---- quantities and auxiliary units ----------------------------------------------------------

void clsMtl::SetFZUnit(const QString& v) {
  if (v.isEmpty()) return;
  mstrFZUnit = v;
  CalcUnitXS();
}

// A factor is replaced when its "=" part exists; otherwise it keeps its former value. "A=12=50"
// splits into "A", "12" and "50", giving factors 12 and 50.
void clsMtl::CalcUnitXS(const QVariant&) {
  const QStringList parts = mstrFZUnit.split(QLatin1Char('='));
  if (parts.size() > 1) mdUXS1 = vb::Val(parts.at(1));
  if (parts.size() > 2) mdUXS2 = vb::Val(parts.at(2));
}

// Recomputes Amount from all three parts, whereas SetUAmount1 and SetUBAmount just store theirs.
// Set those two first, or call CalcSumAmount afterwards.
void clsMtl::SetUAmount2(double v) {
  mdUAmount2 = v;
  CalcSumAmount();
}

double clsMtl::UPrice1() const { return mdUXS1 == 0 ? 0 : mCJPrice * mdUXS1; }

// Converts a price per auxiliary unit to one per base unit; with a factor of 0 the call changes
// nothing. At factor 12, a price of 60 becomes a deal price of 5.
void clsMtl::SetUPrice1(double v) {
  if (mdUXS1 != 0) SetCJPrice(v / mdUXS1);
}

void clsMtl::SetUPrice2(double v) {
  if (mdUXS2 != 0) SetCJPrice(v / mdUXS2);
}

// Without a unit definition Amount stands on its own and must not be overwritten by the auxiliary
// parts.
void clsMtl::CalcSumAmount() {
  if (mstrFZUnit.isEmpty()) return;
  mAmount = mdUAmount1 * mdUXS1 + mdUBAmount + mdUAmount2 * mdUXS2;
}

// Takes out the second unit first, then the first unit from the remainder, and leaves the rest as
// base units. With Amount 131 and factors 12 and 50: 131 % 50 = 31 gives 2 of the second unit, 31
// % 12 = 7 gives 2 of the first, and 7 remain. All checks run before the first assignment, so a
// refusal leaves the old split intact.
bool clsMtl::CalcFJAmount() {
  qint32 whole = 0, w1 = 0, w2 = 0;
  if (!mtlWhole(mAmount, &whole) || (mdUXS1 != 0 && !mtlWhole(mdUXS1, &w1)) ||
      (mdUXS2 != 0 && !mtlWhole(mdUXS2, &w2))) {
    mtlRefuse(QStringLiteral("商品[%1]的数量或辅助单位换算系数超出整数范围，无法拆分为辅助单位数量！").arg(Code));
    return false;
  }
  // A nonzero factor such as 0.4 rounds to 0 and would make the remainder operations below divide
  // by zero.
  if ((mdUXS2 != 0 && w2 == 0) || (mdUXS1 != 0 && w1 == 0)) {
    mtlRefuse(QStringLiteral("商品[%1]的辅助单位换算系数取整后为0，无法拆分为辅助单位数量！").arg(Code));
    return false;
  }
  // In 64 bits: the smallest whole number divided by a factor of -1 overflows 32.
  double rest = whole;
  if (mdUXS2 != 0) {
    const qint64 r2 = qint64(whole) % w2;
    mdUAmount2 = (mAmount - r2) / mdUXS2;
    rest = r2;
  }
  if (mdUXS1 != 0) {
    const qint64 r1 = static_cast<qint64>(rest) % w1;
    mdUAmount1 = (rest - r1) / mdUXS1;
    mdUBAmount = r1;
  } else {
    mdUBAmount = rest;
  }
  return true;
}

// A JS of 0 is changed to 1 in the line itself, not merely for this division; type 7 returns
// before that happens.
double clsMtl::PerJS() {
  if (MtlType == 7) return 0;
  if (JS == 0) JS = 1;
  return mAmount / JS;
}

// A limit of 0 means no limit, and stock exactly at a limit gives no warning. The upper limit is
// tested first: with UpAmount 100 and stock 120, KCFlag becomes 1 and the text reports an excess
// of 20.
QString clsMtl::GetWarnMsg(const QString& sCkName) {
  if (UpAmount != 0 && CurCkSumAmount > UpAmount) {
    KCFlag = 1;
    return QStringLiteral("商品[") + Code + QStringLiteral("]在仓库 [") + sCkName + QStringLiteral("]中上限是") +
           Decimal::NumText(UpAmount) + QStringLiteral("新库存将超过") + Decimal::NumText(CurCkSumAmount - UpAmount);
  }
  if (DownAmount != 0 && CurCkSumAmount < DownAmount) {
    KCFlag = -1;
    return QStringLiteral("商品[") + Code + QStringLiteral("]在仓库 [") + sCkName + QStringLiteral("]中下限是") +
           Decimal::NumText(DownAmount) + QStringLiteral("新库存量") + Decimal::NumText(CurCkSumAmount);
  }
  // Within the limits the flag says so, rather than keeping the state of an earlier check.
  KCFlag = 0;
  return {};
}

// ---- price chain --------------------------------------------------------------------------

void clsMtl::SetOriginPrice(double v) {
  mOriginPrice = v;
  mCJPrice = mOriginPrice * (mAgio == 0 ? 1 : mAgio);
}

// A ratio of 0 is stored as 0 but multiplies as 1, so the deal price then equals the list price.
void clsMtl::SetAgio(double v) {
  mAgio = v;
  mCJPrice = mOriginPrice * (mAgio == 0 ? 1 : mAgio);
}

// Keeps the list price and adapts the ratio, or derives the list price when there is none. List
// 100 and deal 80 give ratio 0.8; list 0 with ratio 0.8 and deal 80 gives list 100.
void clsMtl::SetCJPrice(double v) {
  mCJPrice = v;
  // Clearing the list price sends a zero deal price into the else branch, so the ratio survives
  // instead of becoming 0.
  if (v == 0) mOriginPrice = 0;
  if (mOriginPrice != 0)
    mAgio = v / mOriginPrice;
  else
    mOriginPrice = v / (mAgio == 0 ? 1 : mAgio);
}

// Deal price 100, Cess 13, YSFY 20 and Amount 10 give 113 + 2 = 115. Without a positive Amount the
// YSFY share is left out.
double clsMtl::Price() {
  double price = mCJPrice * (1 + Cess / 100);
  if (mAmount > 0) price += YSFY / mAmount;
  mPrice = price;
  return price;
}

// Derives a deal price just for a line that has none. Otherwise the value goes into mPrice alone,
// and the next Price() call replaces it with the computed one.
bool clsMtl::SetPrice(double v) {
  if (mCJPrice == 0 && 1 + Cess / 100 == 0) {
    mtlRefuse(QStringLiteral("商品[%1]的税率为-100%，无法由含税单价计算单价！").arg(Code));
    return false;
  }
  mPrice = v;
  if (mCJPrice == 0) SetCJPrice(v / (1 + Cess / 100));
  return true;
}

// Inverse of Price(): the YSFY share comes off before the tax. With Cess 13, YSFY 20 and Amount
// 10, 115 becomes (115 - 2) / 1.13 = 100.
bool clsMtl::UpdatePrice(double dVal) {
  if (1 + Cess / 100 == 0) {
    mtlRefuse(QStringLiteral("商品[%1]的税率为-100%，无法由含税单价计算单价！").arg(Code));
    return false;
  }
  mPrice = dVal;
  if (mAmount > 0)
    SetCJPrice((dVal - YSFY / mAmount) / (1 + Cess / 100));
  else
    SetCJPrice(dVal / (1 + Cess / 100));
  return true;
}

// ---- sums ---------------------------------------------------------------------------------

double clsMtl::SumP() {
  // Here a ratio of 0 does count as zero: the line sums to nothing even though Price() may return
  // a value.
  if (mAgio == 0) return 0;
  return Decimal::Round(mAmount * Price(), gParm.MoneyLen);
}

bool clsMtl::UpdateSumP(double dSum) {
  // The sum is divided by Amount below, so a zero quantity is refused first.
  if (mAmount == 0) {
    mtlRefuse(QStringLiteral("请先输入数量，这样才能自动反算单价"));
    return false;
  }
  return UpdatePrice(dSum / mAmount);
}

QString clsMtl::GetCellText() const {
  return Code + QStringLiteral("\r\n") + name + QStringLiteral("\r\n") + QStringLiteral("价格:") +
         Decimal::NumText(SalePrice);
}

// ---- copies -------------------------------------------------------------------------------

std::shared_ptr<clsMtl> clsMtl::Clone() const {
  auto c = std::make_shared<clsMtl>();
  c->ID = ID;
  c->StopJS = StopJS;
  c->CheckFlag = CheckFlag;
  c->CustomerID = CustomerID;
  c->OrderNo = OrderNo;
  c->BillCode = BillCode;
  c->RelBillCode = RelBillCode;
  c->Code = Code;
  c->EditFlag = EditFlag;
  c->MoneyType = MoneyType;
  c->IsRoom = IsRoom;
  c->RateType = RateType;
  c->CodeEx = CodeEx;
  c->BarCode = BarCode;
  c->Color = Color;
  c->SizeEx = SizeEx;
  c->PinPai = PinPai;
  c->PiHao = PiHao;
  c->SNLen = SNLen;
  c->SNPre = SNPre;
  c->PosCode = PosCode;
  c->FCode = FCode;
  // Sets the factors from the text, which SetUAmount2 and SetUPrice1 below rely on.
  c->SetFZUnit(FZUnit());
  c->SetUAmount1(UAmount1());
  c->SetUAmount2(UAmount2());
  c->SetUPrice1(UPrice1());
  c->name = name;
  c->GroupName = GroupName;
  c->ProductArea = ProductArea;
  c->Provide = Provide;
  c->Unit = Unit;
  c->XHType = XHType;
  c->MtlType = MtlType;
  // Must follow SetUAmount2, which may have computed Amount while the copy's base-unit part was
  // still 0.
  c->SetAmount(Amount());
  c->UpAmount = UpAmount;
  c->DownAmount = DownAmount;
  c->BuyPrice = BuyPrice;
  c->SalePrice = SalePrice;
  c->CostPrice = CostPrice;
  c->SetAgio(Agio());
  c->Cess = Cess;
  c->Price1 = Price1;
  c->Price2 = Price2;
  c->DefaultCK = DefaultCK;
  c->SetOriginPrice(OriginPrice());
  // Comes last in the price chain because SetAgio and SetOriginPrice each recompute the deal
  // price. This restores a deal price that differs from list price times ratio.
  c->SetCJPrice(CJPrice());
  c->UseDate = UseDate;
  c->BillMan = BillMan;
  c->EmpMan = EmpMan;
  c->AgioFlag = AgioFlag;
  c->TDFlag = TDFlag;
  c->Remark = Remark;
  c->CusText1 = CusText1;
  c->CusText2 = CusText2;
  c->CusText3 = CusText3;
  c->CusText4 = CusText4;
  c->CusText5 = CusText5;
  c->CusVal1 = CusVal1;
  c->CusVal2 = CusVal2;
  c->CusVal3 = CusVal3;
  c->HourJF = HourJF;
  c->ColorID = ColorID;
  c->SizeGroupID = SizeGroupID;
  c->ColorGroupID = ColorGroupID;
  c->JS = JS;
  c->Memos = Memos;
  c->XFDate = XFDate;
  c->XQDate = XQDate;
  c->SJJHDate = SJJHDate;
  // What the bill window needs of a copied line as well: the extra amount (else the unit price
  // with tax changes), the points, the group and short name of the goods, the source bill's
  // kind and date (else a referenced line no longer updates its source), the warehouse, the
  // batch's expiry, the executed quantity and the base-unit part of the auxiliary entry.
  c->YSFY = YSFY;
  c->JF = JF;
  c->GroupID = GroupID;
  c->sName = sName;
  c->RelOrderType = RelOrderType;
  c->RelBillDate = RelBillDate;
  c->CKName = CKName;
  c->ExpDate = ExpDate;
  c->AmountExec = AmountExec;
  c->mdUBAmount = mdUBAmount;
  c->fields_ = fields_;
  return c;
}

// ---- cell texts by column key -------------------------------------------------------------

QString clsMtl::Field(const QString& key) const { return fields_.value(key.toLower()); }
// Tells a field stored with empty text from one never set; Field returns an empty text for both.
bool clsMtl::HasField(const QString& key) const { return fields_.contains(key.toLower()); }

// The text is stored before the number is examined, so it is kept even when the member stays
// unchanged.
void clsMtl::SetField(const QString& key, const QString& text) {
  const QString k = key.toLower();
  fields_.insert(k, text);
  // A number outside the members' range (a mistyped cell) leaves the member as it was rather
  // than turning it into an arbitrary ID.
  const double v = vb::Val(text);
  // The bounds lie one beyond the 32-bit limits because the cast cuts off the fraction:
  // 2147483647.9 still fits.
  if (!std::isfinite(v) || v <= kMtlWholeMin - 1.0 || v >= kMtlWholeMax + 1.0) return;
  const auto whole = static_cast<qint32>(v);
  if (k == QLatin1String("id"))
    ID = whole;
  else if (k == QLatin1String("orderno"))
    OrderNo = whole;
  else if (k == QLatin1String("sizegroupid"))
    SizeGroupID = whole;
}

QString clsMtl::FieldCode() const {
  const QString shown = Field(QStringLiteral("CLCode"));
  return shown.isEmpty() ? Field(QStringLiteral("Code")) : shown;
}

namespace mdlMtl {

void LogMtlError(const QString& source, const QString& procedure, const QString& context,
                 const QString& description) {
  LogTrappedError(source, procedure, context, VbErr::AdoFailed, description);
}

QVariant NewMtlRowData() { return QVariant::fromValue(std::make_shared<clsMtl>()); }

clsMtlPtr MtlOfRowData(const QVariant& rowData) {
  if (!rowData.isValid() || !rowData.canConvert<clsMtlPtr>()) return {};
  // canConvert can also accept other types with a registered conversion; this admits exactly the
  // type NewMtlRowData stores.
  if (rowData.metaType() != QMetaType::fromType<clsMtlPtr>()) return {};
  return rowData.value<clsMtlPtr>();
}

// The pointers are borrowed and stay valid only while shared pointers keep the lines alive. A null
// entry stays null, so positions match the input.
QList<clsMtl*> RawMtls(const QList<clsMtlPtr>& lines) {
  QList<clsMtl*> raw;
  raw.reserve(lines.size());
  for (const clsMtlPtr& l : lines) raw << l.get();
  return raw;
}

// Goes through SetField, so ID, OrderNo and SizeGroupID columns update the members too. The row is
// not range-checked here; the caller must pass an existing one.
void UpdateGridRowToFields(FlexGrid* grid, qint32 row, clsMtl* mtl) {
  if (!grid || !mtl) return;
  for (int c = grid->FixedCols(); c < grid->Cols(); ++c) {
    const QString key = grid->ColKey(c);
    if (!key.isEmpty()) mtl->SetField(key, grid->TextMatrix(row, c));
  }
}

void UpdateFieldsToGrid(FlexGrid* grid, const clsMtlPtr& mtl, qint32 row, bool bSetRowData) {
  if (!grid || !mtl || row < grid->FixedRows() || row >= grid->Rows()) return;
  if (grid->FixedCols() > 0)
    grid->SetTextMatrix(row, 0, QString::number(row - grid->FixedRows() + 1));
  for (int c = grid->FixedCols(); c < grid->Cols(); ++c) {
    const QString key = grid->ColKey(c);
    if (key.isEmpty()) continue;
    // Handled before the HasField test so that a line holding just "Code" still fills this column.
    // With neither code present, the cell is emptied.
    if (key.compare(QLatin1String("CLCode"), Qt::CaseInsensitive) == 0) {
      grid->SetTextMatrix(row, c, mtl->FieldCode());
      continue;
    }
    if (mtl->HasField(key)) grid->SetTextMatrix(row, c, mtl->Field(key));
  }
  // The row shares ownership of this same line, so later changes to it are visible through the row
  // data.
  if (bSetRowData) grid->SetRowData(row, QVariant::fromValue(mtl));
}

}  // namespace mdlMtl
