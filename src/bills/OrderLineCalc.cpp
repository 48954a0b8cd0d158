#include "bills/OrderLineCalc.h"

#include <QSet>

#include "bills/OrderModel.h"
#include "bills/clsFee.h"
#include "bills/mdlJxcFollow.h"
#include "bills/mdlJxcLookup.h"
#include "common/Decimal.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "goods/mdlMtl.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridPop.h"
#include "grid/mdlGridSel.h"
#include "lists/mdlCode.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"

namespace mdlJxc {

namespace {

const QString kLineCalcSource = QStringLiteral("dlgOrder");

// The columns of a stored goods line that stay open until the line was edited once.
bool olcOpenOnStoredLine(const QString& key, const clsMtl& line) {
  if (key == QLatin1String("RateType") || key == QLatin1String("Remark") || key == QLatin1String("Agio"))
    return true;
  return key == QLatin1String("Amount") && line.MtlType != 2;
}

bool olcAlwaysReadOnly(const QString& key) {
  static const QSet<QString> keys = {
      QStringLiteral("CLName"), QStringLiteral("XHType"), QStringLiteral("PerJS"), QStringLiteral("SumCess"),
      QStringLiteral("SumYH"),  QStringLiteral("SumPEx"), QStringLiteral("SumJF"), QStringLiteral("FZUnit")};
  return keys.contains(key);
}

bool olcAsk(const QString& prompt) {
  return MsgBox(prompt, vbYesNo | vbQuestion) == vbYes;
}

clsMtlPtr olcLineOfRow(FlexGrid* grd, int row) {
  clsMtlPtr line = mdlMtl::MtlOfRowData(grd->RowData(row));
  if (!line) {
    line = std::make_shared<clsMtl>();
    mdlMtl::UpdateGridRowToMtl(grd, row, line.get());
    grd->SetRowData(row, QVariant::fromValue(line));
  }
  return line;
}

}  // namespace

double TypedNumber(const QString& text) { return mdlGridEx::CellNumber(text); }

QString TypedNumberText(const QString& text) { return Decimal::PlainText(TypedNumber(text)); }

QDate LineCellPickerDate(const QString& cellText, const QDate& today) {
  QDate d = QDate::fromString(cellText.trimmed().left(10), Qt::ISODate);
  if (!d.isValid()) d = today.addDays(-1);
  if (d == QDate(1901, 1, 1)) d = today;
  return d;
}

QString LineCellDateText(const QDate& date) { return date.toString(Qt::ISODate); }

bool IsLineCellEditable(qint32 propType, const QString& key, const clsMtl* line) {
  switch (propType) {
    case kPropGoods:
      if (line && line->IsSaved && !olcOpenOnStoredLine(key, *line)) return false;
      return !olcAlwaysReadOnly(key);
    case 3: {  // venue lines
      const QString k = key.toLower();
      return k == QLatin1String("agio") || k == QLatin1String("hourjf") || k == QLatin1String("price") ||
             k == QLatin1String("originprice") || k == QLatin1String("ratetype");
    }
    default:
      return true;
  }
}

OrderLineCalc::OrderLineCalc(OrderModel& model) : m_(model) {
  pickCode = [this](QString& code, const QString& cellText) {
    return mdlGridEx::ShowPopCodeList(m_.View().grdPage(), code, cellText);
  };
  groupAgio = [](clsMtl& line, double agio, const QString& remark) {
    OrderModel::UpdateMtlAgio(line, agio, remark);
  };
}

CellEdit OrderLineCalc::ValidateEdit(int row, int col, QString& editText) {
  FlexGrid* grd = m_.View().grdPage();
  if (!grd || row < grd->FixedRows() || row >= grd->Rows() || col < 0 || col >= grd->Cols())
    return CellEdit::Unchanged;
  const QString cellText = grd->TextMatrix(row, col);
  CellEdit result = CellEdit::Unchanged;
  const bool ok = ErrorTrap(kLineCalcSource, QStringLiteral("grdPage_ValidateEdit"), [&] {
    const QString key = grd->ColKey(col);
    if (editText.trimmed() == QStringLiteral("编辑...")) {
      QString name;
      editText = (editList && editList(key, name)) ? name : QString();
    }
    switch (m_.mlngPropType) {
      case kPropGoods:
        result = goodsEdit(grd, row, col, key, editText, cellText);
        break;
      case kPropFee:
        result = feeEdit(grd, row, key, editText);
        break;
      case kPropVoucher:
        result = voucherEdit(grd, row, key, editText);
        break;
      default:
        result = CellEdit::Applied;
        break;
    }
  });
  if (!ok) {
    // The rule stopped on an error: the cell keeps its text and nothing else changed.
    editText = cellText;
    return CellEdit::Unchanged;
  }
  if (result == CellEdit::Applied) m_.mbChanged = true;
  return result;
}

CellEdit OrderLineCalc::goodsEdit(FlexGrid* grd, int row, int col, const QString& key, QString& editText,
                                  const QString& cellText) {
  const clsMtlPtr line = olcLineOfRow(grd, row);
  if (editText == cellText) return CellEdit::Unchanged;

  // The rule runs on a copy: a refused step leaves the row's line as it was.
  clsMtl work = *line;
  clsMtlPtr replaced;
  const CellEdit r = goodsRule(grd, row, key, work, editText, cellText, replaced);
  if (r != CellEdit::Applied) return r;

  clsMtlPtr target = line;
  const clsMtl before = *line;
  if (replaced) {
    // Another goods item on a numbered row keeps the row's batch number, typed or numbered.
    if (m_.mbAutoPiHao && replaced->PiHao.isEmpty()) {
      replaced->PiHao = line->PiHao;
      if (m_.mTypedPiHao.contains(line)) m_.mTypedPiHao << replaced;
    }
    target = replaced;
    mdlMtl::UpdateMtlToGrid(grd, target, row, false);
    if (m_.mlngOrderType == 56) m_.TakeBookStock(*target, row);
  } else {
    *line = work;
  }
  const bool ok = ErrorTrap(kLineCalcSource, QStringLiteral("grdPage_ValidateEdit"), [&] {
    target->IsSaved = false;
    if (m_.mlngOperType == 3) target->EditFlag = 1;
    goodsTail(grd, row, target);
  });
  if (!ok) {
    // Put the line back and show it again with the totals it had.
    if (replaced) {
      *target = before;
    } else {
      *line = before;
    }
    ResumeNext([&] { mdlMtl::UpdateTailGridByRow(grd, row); });
    ResumeNext([&] { m_.CalcOrderMtlPrice(); });
    ResumeNext([&] { mdlGridEx::AddGridTotalRow(grd, m_.View().grdSum()); });
    editText = cellText;
    return CellEdit::Unchanged;
  }
  // A sum typed into SumP may not come out exactly (rounding of the unit price, the extra
  // charge): the cell shows the sum the line really came to, the one the totals use.
  if (key == QLatin1String("SumP")) editText = grd->TextMatrix(row, col);
  if (replaced) editText = target->Code;
  return CellEdit::Applied;
}

void OrderLineCalc::goodsTail(FlexGrid* grd, int row, const clsMtlPtr& line) {
  grd->SetRowData(row, QVariant::fromValue(line));
  mdlMtl::UpdateTailGridByRow(grd, row);
  m_.CalcOrderMtlPrice();
  mdlGridEx::AddGridTotalRow(grd, m_.View().grdSum());
}

CellEdit OrderLineCalc::goodsRule(FlexGrid* grd, int row, const QString& key, clsMtl& w, QString& editText,
                                  const QString& cellText, clsMtlPtr& replaced) {
  const auto normalise = [&] {
    editText = TypedNumberText(editText);
    return TypedNumber(editText);
  };
  const qint32 kind = m_.mlngOrderType;
  const qint32 inOut = m_.mlngOutType;
  const QString headerCode = m_.mcOrder ? m_.mcOrder->Code : QString();
  const auto roomLog = [&] {
    if (w.IsRoom != 0 && editText != cellText && roomPriceLog)
      roomPriceLog(QStringLiteral("修改房价:原房价(") + cellText + QStringLiteral(") 新房价(") + editText +
                   QStringLiteral(")"));
  };
  // A step that refused (and said why): the cell keeps its text.
  const auto refused = [&] {
    editText = cellText;
    return CellEdit::Unchanged;
  };

  if (key == QLatin1String("CLCode")) {
    // Only the whole code decides: codes that share a long prefix are different goods.
    if (w.Code == editText) return CellEdit::Unchanged;
    QString code = editText.trimmed();
    if (!mdlMtl::IsExistMtlCode(code)) {
      QString picked = code;
      if (!(pickCode && pickCode(picked, cellText))) {
        // Nothing picked: the row's line loses its code and the cell is emptied.
        olcLineOfRow(grd, row)->Code.clear();
        editText.clear();
        return CellEdit::Unchanged;
      }
      editText = picked;
      if (picked == cellText) return CellEdit::Unchanged;
      code = picked;
    }
    replaced = mdlMtl::GetMtlFromDBByCode(code, m_.mlngBusinessType, m_.mcOrder ? m_.mcOrder->Customer : QString(),
                                          QStringLiteral("Code"));
    if (!replaced || replaced->Code.isEmpty()) return refused();
    replaced->SetAmount(1);
    // Priced as a picked line: the goods row's own discount (0 unless a file set one) would
    // make the line worth nothing.
    m_.TakeGoodsAgio(*replaced);
    // A count is typed afterwards: until then the line counts what the books hold.
    if (kind == 56) replaced->PDAmount = 0;
    return CellEdit::Applied;
  }
  // The cells read as numbers: a text that is not wholly a number, or one beyond what the
  // line's column keeps, keeps the cell as it was.
  static const QSet<QString> numberKeys = {
      QStringLiteral("Amount"),   QStringLiteral("YSFY"),     QStringLiteral("UBAmount"), QStringLiteral("UAmount1"),
      QStringLiteral("UAmount2"), QStringLiteral("PDAmount"), QStringLiteral("OriginPrice"), QStringLiteral("CostPrice"),
      QStringLiteral("UPrice1"),  QStringLiteral("UPrice2"),  QStringLiteral("CJPrice"),  QStringLiteral("Price"),
      QStringLiteral("Agio"),     QStringLiteral("Cess"),     QStringLiteral("SumP"),     QStringLiteral("JF"),
      QStringLiteral("UseDate"),  QStringLiteral("CusVal1"),  QStringLiteral("CusVal2"),  QStringLiteral("CusVal3"),
      QStringLiteral("JS")};
  const Decimal::Column column = key == QLatin1String("UseDate") ? Decimal::Column::Whole : Decimal::Column::Figure;
  if (numberKeys.contains(key) && mdlGridEx::RefuseOutOfRangeNumber(editText, column)) return refused();
  if (key == QLatin1String("CodeEx")) {
    w.CodeEx = editText.trimmed();
  } else if (key == QLatin1String("BarCode")) {
    w.BarCode = editText.trimmed();
  } else if (key == QLatin1String("Amount")) {
    const double v = TypedNumber(editText);
    if ((kind == 41 || kind == 48) && !w.RelBillCode.isEmpty() && v > w.UnAmountExec &&
        !olcAsk(QStringLiteral("您输入的出库数量[") + Decimal::NumText(v) + QStringLiteral("]已超出该订单的未执行数量[") +
                Decimal::NumText(w.UnAmountExec) + QStringLiteral("]您确认保存吗？")))
      return CellEdit::Cancelled;
    w.SetAmount(normalise());
    if (w.MtlType == 1) w.StopJS = 1;
    if (!w.CalcFJAmount()) return refused();
    // A stock-taking line's difference typed (Enter after the code lands here) moves its count
    // with it: a count left at the book stock would be stored beside a difference it does not
    // make, and the bill would read back another book stock.
    if (kind == 56) {
      const int qm = grd->ColIndex(QStringLiteral("QMAmount"));
      if (qm >= 0) {
        w.PDAmount = TypedNumber(grd->TextMatrix(row, qm)) + w.Amount();
        const int pd = grd->ColIndex(QStringLiteral("PDAmount"));
        if (pd >= 0) grd->SetTextMatrix(row, pd, Decimal::NumText(w.PDAmount));
      }
    }
  } else if (key == QLatin1String("YSFY")) {
    w.YSFY = normalise();
  } else if (key == QLatin1String("UBAmount")) {
    w.SetUBAmount(normalise());
    w.CalcSumAmount();
  } else if (key == QLatin1String("UAmount1")) {
    w.SetUAmount1(normalise());
    w.CalcSumAmount();
  } else if (key == QLatin1String("UAmount2")) {
    w.SetUAmount2(normalise());
    w.CalcSumAmount();
  } else if (key == QLatin1String("AmountExec")) {
  } else if (key == QLatin1String("PDAmount")) {
    const int qm = grd->ColIndex(QStringLiteral("QMAmount"));
    if (qm >= 0) {
      w.PDAmount = normalise();
      w.SetAmount(w.PDAmount - TypedNumber(grd->TextMatrix(row, qm)));
      const int am = grd->ColIndex(QStringLiteral("Amount"));
      if (am >= 0) grd->SetTextMatrix(row, am, Decimal::NumText(w.Amount()));
    }
  } else if (key == QLatin1String("OriginPrice")) {
    roomLog();
    w.SetOriginPrice(normalise());
  } else if (key == QLatin1String("CostPrice")) {
    w.CostPrice = normalise();
    if ((inOut == 1 || inOut == 0) && kind != 42) w.SetOriginPrice(w.CostPrice);
  } else if (key == QLatin1String("UPrice1") || key == QLatin1String("UPrice2")) {
    const double v = normalise();
    if (key == QLatin1String("UPrice1")) {
      w.SetUPrice1(v);
    } else {
      w.SetUPrice2(v);
    }
    if (inOut == 1 && kind != 42) w.CostPrice = w.CJPrice();
  } else if (key == QLatin1String("CJPrice")) {
    roomLog();
    w.SetCJPrice(normalise());
    if (inOut == 1 && kind != 42) w.CostPrice = w.CJPrice();
  } else if (key == QLatin1String("Price")) {
    roomLog();
    if (!w.UpdatePrice(normalise())) return refused();
  } else if (key == QLatin1String("Agio")) {
    w.SetAgio(normalise());
  } else if (key == QLatin1String("Cess")) {
    w.Cess = normalise();
  } else if (key == QLatin1String("SumP")) {
    // A sum of 0 (or the same sum) changes nothing, so the cell must show the line's sum
    // again: the totals add the cells, and a "0" left there would drop the line from them.
    const double v = TypedNumber(editText);
    if (v == 0 || v == TypedNumber(cellText)) return refused();
    normalise();
    if (!w.UpdateSumP(v)) return refused();
  } else if (key == QLatin1String("JF")) {
    w.JF = normalise();
  } else if (key == QLatin1String("Unit")) {
    bool ok = true;
    const QString oldUnit = w.Unit;
    const double f = GetUnitRate(oldUnit, editText, &ok);
    if (!ok) return refused();
    if (f > 0) {
      w.Unit = editText.trimmed();
      w.SetAmount(w.Amount() * f);
      w.SetOriginPrice(w.OriginPrice() / f);
    } else {
      if (!olcAsk(QStringLiteral("不支持单位") + oldUnit + QStringLiteral(" 到 ") + editText +
                  QStringLiteral("换算，确信要更改吗？\r\r 您可以到系统设置中设置单位换算规则！")))
        return CellEdit::Cancelled;
      w.Unit = editText;
    }
  } else if (key == QLatin1String("MoneyType")) {
    w.MoneyType = editText.trimmed();
  } else if (key == QLatin1String("Color")) {
    w.Color = editText;
    w.ColorID = qint32(TypedNumber(comboNumber ? comboNumber() : QString()));
  } else if (key == QLatin1String("SizeEx")) {
    w.SizeEx = editText;
  } else if (key == QLatin1String("PinPai")) {
    w.PinPai = editText;
  } else if (key == QLatin1String("PiHao")) {
    w.PiHao = editText;
    // A number the user typed stays: the automatic numbering passes this line over.
    if (m_.mbAutoPiHao) {
      const clsMtlPtr own = olcLineOfRow(grd, row);
      if (own && !m_.mTypedPiHao.contains(own)) m_.mTypedPiHao << own;
    }
  } else if (key == QLatin1String("FCode")) {
    w.FCode = editText;
  } else if (key == QLatin1String("PosCode")) {
    w.PosCode = editText;
  } else if (key == QLatin1String("UseDate")) {
    w.UseDate = qint32(Decimal::Round(TypedNumber(editText), 0));
    editText = QString::number(w.UseDate);
  } else if (key == QLatin1String("RelBillCode")) {
    w.RelBillCode = editText;
    if (w.RelOrderType != 0) w.RelOrderType = GetRelOrderTypeByType(kind);
  } else if (key == QLatin1String("CusVal1")) {
    w.CusVal1 = normalise();
  } else if (key == QLatin1String("CusVal2")) {
    w.CusVal2 = normalise();
  } else if (key == QLatin1String("CusVal3")) {
    w.CusVal3 = normalise();
  } else if (key == QLatin1String("CusText1")) {
    w.CusText1 = editText.trimmed();
  } else if (key == QLatin1String("CusText3")) {
    w.CusText3 = editText.trimmed();
  } else if (key == QLatin1String("CusText4")) {
    w.CusText4 = editText.trimmed();
  } else if (key == QLatin1String("CusText5")) {
    w.CusText5 = editText.trimmed();
  } else if (key == QLatin1String("Remark")) {
    w.Remark = editText.trimmed();
  } else if (key == QLatin1String("Memos")) {
    w.Memos = editText.trimmed();
  } else if (key == QLatin1String("CusText2")) {
    w.CusText2 = editText.trimmed();
    if (gSet.AutoCalcCMtlAmount == 1) w.SetAmount(TypedNumber(w.CusText2) - TypedNumber(w.CusText1) + 1);
  } else if (key == QLatin1String("JS")) {
    w.JS = normalise();
    w.BillCode = headerCode;
  } else if (key == QLatin1String("RateType")) {
    w.RateType = qint32(TypedNumber(comboNumber ? comboNumber() : QString()));
  } else {
    w.BillCode = headerCode;
  }
  return CellEdit::Applied;
}

CellEdit OrderLineCalc::feeEdit(FlexGrid* grd, int row, const QString& key, QString& editText) {
  clsFeePtr fee = grd->RowData(row).value<clsFeePtr>();
  if (!fee) {
    fee = std::make_shared<clsFee>();
    OrderModel::GetFeeFromGridByRow(grd, row, *fee);
    grd->SetRowData(row, QVariant::fromValue(fee));
  }
  const clsFee before = *fee;
  const bool money = key == QLatin1String("BCSFMoney") || key == QLatin1String("BCJHMoney");
  if (money) {
    if (mdlGridEx::RefuseOutOfRangeNumber(editText)) return CellEdit::Cancelled;
    // Taken in as the bill stores money: the row, the header's total, the settled bill's paid
    // amount and the partner's totals then all read this one figure.
    const double v = mdlSystem::StoredMoney(TypedNumber(editText));
    if (!fee->RelBillCode.isEmpty() && v > fee->WSFMoney) {
      MsgBox(QStringLiteral("本次收付金额不能大于未收付的金额"), vbOKOnly | vbExclamation);
      return CellEdit::Cancelled;
    }
    editText = Decimal::PlainText(v);
    if (key == QLatin1String("BCSFMoney")) {
      fee->BCSFMoney = v;
    } else {
      fee->BCJHMoney = v;
    }
  } else if (key == QLatin1String("Remark")) {
    fee->Remark = editText;
  } else if (key == QLatin1String("Memos")) {
    fee->Memos = editText;
  } else if (key == QLatin1String("FeeType")) {
    fee->FeeType = editText;
  } else if (key == QLatin1String("FeeName")) {
    fee->FeeName = editText;
  }
  // The totals read the cells: the edited one shows its new text before they are summed.
  const int col = grd->ColIndex(key);
  const QString old = grd->TextMatrix(row, col);
  grd->SetTextMatrix(row, col, editText);
  const bool ok = ErrorTrap(kLineCalcSource, QStringLiteral("grdPage_ValidateEdit"), [&] {
    m_.CalcOrderFeePrice();
    mdlGridEx::AddGridTotalRow(grd, m_.View().grdSum());
  });
  if (!ok) {
    grd->SetTextMatrix(row, col, old);
    *fee = before;
    RaiseError(VbErr::ObjectNotSet, QStringLiteral("fee totals"));
  }
  return CellEdit::Applied;
}

CellEdit OrderLineCalc::voucherEdit(FlexGrid* grd, int row, const QString& key, QString& editText) {
  const QString k = key.toLower();
  // A voucher line is either a debit or a credit.
  const auto emptyOther = [&](const QString& other) {
    if (editText.isEmpty()) return;
    const int c = grd->ColIndex(other);
    if (c < 0) RaiseError(VbErr::SubscriptOutOfRange, other);
    grd->SetTextMatrix(row, c, QString());
  };
  if (k == QLatin1String("debitmoney")) {
    emptyOther(QStringLiteral("CreditMoney"));
  } else if (k == QLatin1String("creditmoney")) {
    emptyOther(QStringLiteral("DebitMoney"));
  } else if (k == QLatin1String("certmemo")) {
    const int c = grd->ColIndex(QStringLiteral("CertMemo"));
    if (c >= 0) grd->SetTextMatrix(row, c, editText);
  }
  const int col = grd->ColIndex(key);
  if (col >= 0) grd->SetTextMatrix(row, col, editText);
  mdlGridEx::AddGridTotalRow(grd, m_.View().grdSum());
  return CellEdit::Applied;
}

void OrderLineCalc::BillDateChanged(const QDate& date) {
  if (!m_.mcOrder || m_.mcOrder->ID != 0) return;
  QString dateText = LineCellDateText(date);
  m_.mcOrder->BillDate = dateText;
  m_.mcOrder->Code = mdlSystem::GetOrderCodeWithDept(m_.mlngOrderType, m_.mstrPreCode, m_.mstrFormat, dateText);
  m_.View().SetText(OrderText::Code, m_.mcOrder->Code);
}

void OrderLineCalc::CalcMtlRow(const QString& key, double value) {
  FlexGrid* grd = m_.View().grdPage();
  if (!grd || grd->ColIndex(key) < 0) return;
  if (m_.mlngPropType == kPropGoods) {
    for (int row = grd->FixedRows(); row < grd->Rows(); ++row) {
      ResumeNext([&] {
        const clsMtlPtr line = mdlMtl::MtlOfRowData(grd->RowData(row));
        if (!line) return;
        if (key == QLatin1String("Cess")) {
          line->Cess = value;
        } else if (key == QLatin1String("Agio")) {
          line->AgioFlag = mdlMtl::GetMtlAgioFlag(line->Code);
          if (m_.mbHotelMode && line->IsRoom == 1) line->AgioFlag = 1;
          line->SetAgio(line->AgioFlag == 1 ? value : 1);
          if (m_.mcOrder && groupAgio) groupAgio(*line, line->Agio(), m_.mcOrder->Remark);
        } else if (key == QLatin1String("Amount")) {
          line->SetAmount(line->Amount() * value);
        }
        line->IsSaved = false;
        mdlMtl::UpdateTailGridByRow(grd, row);
      });
    }
  } else if (m_.mlngPropType == kPropVenue) {
    // Rows of venue units: each unit takes the value and shows its new price. Units carry no
    // line amounts, so the bill totals are left alone (they would read 0 over them).
    if (OrderModel::HotelRowsValue())
      ResumeNext([&] { OrderModel::HotelRowsValue()(grd, m_.View().grdSum(), key, value); });
    return;
  }
  ResumeNext([&] { m_.CalcOrderMtlPrice(); });
}

}  // namespace mdlJxc
