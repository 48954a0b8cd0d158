/*
 * Turns scanned or typed codes into goods lines of a bill's line grid. The free functions split a
 * text into codes, quantities and pack sizes; the class then looks for a line that already carries
 * the code and raises it, or fetches the goods item and hands it to the model's InsertMtl. The
 * settings decide which route an entry takes, and the totals are recalculated after the whole
 * text, not after each code. The pack-code routes share mMtl, the line a pack counts for, so it
 * has to be set before listPack or addToLineOfMtl runs.
 */
#include "bills/OrderScan.h"

#include <QDir>
#include <QRegularExpression>

#include "bills/OrderModel.h"
#include "common/Decimal.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "goods/mdlMtl.h"
#include "grid/mdlGridEx.h"
#include "lists/mdlBarCode.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysSetting.h"
#include "system/mdlFile.h"
#include "system/mdlParm.h"

namespace mdlJxc {

namespace {

const QString kScanSource = QStringLiteral("dlgOrder");
const QString kScanProc = QStringLiteral("InsertMtlByCode");
const QString kNoGoodsChosen = QStringLiteral("请先选择商品，再扫描条码！");

// A quantity typed after the separator: the whole text must be a number.
bool scanNumber(const QString& text, double* value) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  // A failed conversion writes 0 to *value, so the caller may use the number only after a true
  // result. An empty text returns earlier and leaves *value as it was.
  bool ok = false;
  *value = t.toDouble(&ok);
  return ok;
}

// The field of a line a key names: its bar code, its batch number, else its goods code.
using ScanLineField = QString clsMtl::*;
// Keys match without regard to case. A key that is neither of the two falls to the goods code,
// which is how the key "CLCode" used by addToLineOfMtl ends up comparing clsMtl::Code.
ScanLineField scanLineField(const QString& key) {
  if (key.compare(QLatin1String("BarCode"), Qt::CaseInsensitive) == 0) return &clsMtl::BarCode;
  if (key.compare(QLatin1String("PiHao"), Qt::CaseInsensitive) == 0) return &clsMtl::PiHao;
  return &clsMtl::Code;
}

}  // namespace

// ---- reading the scanned texts ----------------------------------------------------------------

QString ScanSeparator(const QString& choice) {
  if (choice == QStringLiteral("Tab键")) return QStringLiteral("\t");
  if (choice == QStringLiteral("逗号")) return QStringLiteral(",");
  return choice;
}

// With a comma as separator, "A101,3" gives the code A101 with 3, and "A101" alone keeps the
// default amount of 1.
ScanList ParseScanList(const QString& text, const QString& separator) {
  ScanList out;
  // A scanner ends its code with CR, a paste on this system with LF, one from elsewhere with
  // CR LF: each ends a line.
  static const QRegularExpression kLineEnd(QStringLiteral("\r\n|\n|\r"));
  // The CR LF alternative stands first in the pattern, so the pair counts as one break. Split as
  // two, it would add an empty line and shift the number reported in badLine.
  const QStringList lines = text.split(kLineEnd);
  for (int i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    // A skipped blank line is still counted by i, so badLine matches the position in the text as
    // it was pasted.
    if (line.trimmed().isEmpty()) continue;
    ScanEntry e;
    // An empty separator must not reach indexOf: it would be found at position 0 and the whole
    // line would be read as a quantity.
    const qsizetype k = separator.isEmpty() ? -1 : line.indexOf(separator);
    if (k < 0) {
      e.code = line.trimmed();
    } else {
      e.code = line.left(k).trimmed();
      const QString q = line.mid(k + separator.size());
      // A separator with nothing after it, as in "A101,", is a bad line too, because an empty text
      // is no number.
      if (!scanNumber(q, &e.amount)) {
        out.badLine = i + 1;
        out.badText = q.trimmed();
        // The rest starts with the bad line itself and is joined with LF, whatever line ends the
        // text had. The entries before it stay in the result.
        out.rest = lines.mid(i).join(QLatin1Char('\n'));
        return out;
      }
    }
    // A quantity without a code, such as ",5", is dropped, but only after the quantity was
    // checked: ",x" still stops the list.
    if (e.code.isEmpty()) continue;
    out.entries << e;
  }
  return out;
}

// With the pattern "XWWWNNNN" the code "20010150" gives the goods code 001 and the quantity 0150,
// which is 1.5.
bool ParseWeighLabel(const QString& code, const QString& pattern, WeighLabel& out) {
  const QString mode = pattern.isEmpty() ? QString::fromLatin1(mdlSystem::kDftBarCodeMode) : pattern;
  if (code.size() != mode.size()) return false;
  QString goods, quantity, money;
  for (qsizetype i = 0; i < mode.size(); ++i) {
    // Characters are collected in reading order, so the positions of one letter need not be
    // adjacent. The pattern may be in lower case.
    switch (mode.at(i).toUpper().unicode()) {
      case 'W': goods += code.at(i); break;
      case 'N': quantity += code.at(i); break;
      case 'E': money += code.at(i); break;
      default: break;
    }
  }
  // Nothing is written to out before this point, so a false result leaves it untouched. A pattern
  // without W can never give a label.
  if (goods.isEmpty()) return false;
  out.code = goods;
  out.amount = vb::Val(quantity) / 100.0;
  out.money = vb::Val(money) / 100.0;
  return true;
}

// The length alone decides here. InsertMtlByAntiCode lets through only 8 to 11 characters, so the
// 0 is never listed from there.
double PackQtyAnti(const QString& s) {
  switch (s.size()) {
    case 8: return 48;
    case 9: return 96;
    case 10:
    case 11: return 12;
    default: return 0;
  }
}

// The direction matters for 8 characters only: "90000001" counts 20 on the way in and 48 on the
// way out.
double PackQtyEx(const QString& s, bool stockIn) {
  switch (s.size()) {
    case 8:
      return s.startsWith(QLatin1Char(stockIn ? '9' : '8')) ? 20 : 48;
    case 10:
      if (s.startsWith(QLatin1String("11")) || s.startsWith(QLatin1String("21"))) return 36;
      if (s.startsWith(QLatin1String("12")) || s.startsWith(QLatin1String("22"))) return 24;
      return 12;
    case 12:
      if (!s.endsWith(QLatin1String("00"))) return 1;
      return s.startsWith(QLatin1Char('9')) ? 5 : 12;
    default:
      return 0;
  }
}

// "123456789012" belongs to the group "123456789000". A code that already ends in "00" is a group
// itself and gets an empty result.
QString PackGroupCode(const QString& s) {
  if (s.size() != 12 || s.endsWith(QLatin1String("00"))) return {};
  return s.left(10) + QStringLiteral("00");
}

bool WriteScanLog(const QString& folder, const QString& log, const QDateTime& when, QString* path) {
  const QString file = QDir(folder).filePath(when.toString(QStringLiteral("yy-MM-dd_HHmmss")) + QStringLiteral(".txt"));
  // The path is filled before the folder is checked, so the caller can name the file even after a
  // failure.
  if (path) *path = file;
  // An empty folder is refused here; otherwise the file name would be relative to the working
  // directory. mkpath also succeeds when the folder exists already.
  if (folder.isEmpty() || !QDir().mkpath(folder)) return false;
  return mdlFile::WriteTextFile(log, file, false);
}

// ---- the scanning of one bill window ------------------------------------------------------------

OrderScan::OrderScan(OrderModel& model) : m_(model) {}

// The first matching row wins, and the whole text must match, ignoring case. An empty text gives
// -1, so it never hits a line whose field is blank.
int OrderScan::FindLineRow(FlexGrid* grid, const QString& key, const QString& text) {
  if (!grid || text.isEmpty()) return -1;
  // The line object holds the value whether or not the grid shows its column. Every scanned
  // code walks the bill's lines: each is looked at in place, no copy of the line or its text.
  const int col = grid->ColIndex(key);
  const ScanLineField field = scanLineField(key);
  const QMetaType lineType = QMetaType::fromType<clsMtlPtr>();
  const auto same = [&text](QStringView v) {
    return v.size() == text.size() && v.compare(text, Qt::CaseInsensitive) == 0;
  };
  for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
    const QVariant data = grid->RowData(r);
    // The cast is valid only after the type check. The pointer is borrowed from the value held in
    // data, so it must not outlive this pass of the loop. A row with other data gives null and is
    // compared by its cell.
    const clsMtl* line = data.metaType() == lineType ? static_cast<const clsMtlPtr*>(data.constData())->get() : nullptr;
    if (line ? same(line->*field) : (col >= 0 && same(grid->TextView(r, col)))) return r;
  }
  return -1;
}

QString OrderScan::customer() const { return m_.mcOrder ? m_.mcOrder->Customer : QString(); }

// Null when the grid's current row is not a line. Callers read it straight after InsertMtl to pick
// up the new line, so they depend on that call leaving the grid on it.
clsMtlPtr OrderScan::currentLine() const {
  FlexGrid* grd = m_.View().grdPage();
  const int row = grd->Row();
  if (row < grd->FixedRows() || row >= grd->Rows()) return nullptr;
  return mdlMtl::MtlOfRowData(grd->RowData(row));
}

void OrderScan::refreshTotals() {
  // CalcOrderMtlPrice refreshes the totals row too.
  m_.CalcOrderMtlPrice();
}

QString OrderScan::InsertMtlByCode(const QString& text, const QString& sepChoice) {
  QString keep;
  ErrorTrap(kScanSource, kScanProc, [&] {
    // AnitCodeMode 2 is tested first and takes precedence over the kind's bar-code mode. With a
    // bar-code mode other than 0 the text is one single code; a list with quantities is read only
    // when that mode is 0.
    if (gSet.AnitCodeMode == 2) {
      // Batch numbers bring the totals up to date too.
      keep = InsertMtlByPiHao(text);
    } else if (m_.mlngBarCodeMode != 0) {
      const QString s = text.trimmed();
      if (gSet.AnitCodeMode == 1)
        InsertMtlByBarCodeEx(s);
      else
        InsertMtlByAntiCode(s);
    } else {
      const ScanList list = ParseScanList(text, ScanSeparator(sepChoice));
      QStringList unknown;
      for (const ScanEntry& e : list.entries) {
        // Stays false when an error cuts the call short, so a code that failed does not mark the
        // bill as changed. Each code has a trap of its own, apart from the one around the whole
        // entry.
        bool added = false;
        ErrorTrap(kScanSource, QStringLiteral("InsertMtlByCodeOne"),
                  [&] { added = InsertMtlByCodeOne(e.code, e.amount, &unknown); });
        if (added) m_.mbChanged = true;
      }
      // The lines before a bad quantity stay: the totals count them before the message.
      refreshTotals();
      // Unknown codes are collected over the whole list and told in one message instead of one per
      // code.
      if (!unknown.isEmpty())
        m_.Tell(QStringLiteral("条码[") + unknown.join(QLatin1Char(',')) + QStringLiteral("]没有对应的商品！"));
      if (list.badLine > 0) {
        m_.Tell(QStringLiteral("第%1行的数量[%2]不是数字，该行及以后的条码未录入！").arg(list.badLine).arg(list.badText));
        keep = list.rest;
      }
      // This branch has recalculated the totals before its messages; the call below serves the
      // other two routes.
      return;
    }
    refreshTotals();
  });
  return keep;
}

// The code is looked for in three steps: as a bar code on the bill, as a bar code in the goods
// data, and last as a weighing label. A real bar code of label length therefore wins over the
// label reading.
bool OrderScan::InsertMtlByCodeOne(const QString& code, double q, QStringList* unknown) {
  FlexGrid* grd = m_.View().grdPage();
  const int row = FindLineRow(grd, QStringLiteral("BarCode"), code);
  if (row >= 0) {
    clsMtlPtr line = mdlMtl::MtlOfRowData(grd->RowData(row));
    // A row can match by its cell text without a line object behind it. The line is then built
    // from the cells, so that the steps below work on both.
    if (!line) {
      line = std::make_shared<clsMtl>();
      mdlMtl::UpdateGridRowToMtl(grd, row, line.get());
    }
    // Scanning the same code with 5 and then with 3 leaves 3 on this kind, while on the others the
    // line grows by 8.
    if (m_.mlngOrderType == 56) {
      // A count replaces the counted quantity; the book stock leaves this bill out.
      line->PDAmount = q;
      m_.TakeBookStock(*line, row);
      mdlMtl::UpdateTailGridByRow(grd, row);
    } else {
      line->SetAmount(line->Amount() + q);
      mdlMtl::UpdateMtlToGrid(grd, line, row, true);
    }
    return true;
  }
  clsMtlPtr cMtl = mdlMtl::GetMtlFromDBByCode(code, m_.mlngBusinessType, QString(), QStringLiteral("BarCode"));
  cMtl->SetAmount(q);
  // An empty Code is the sign that a lookup found nothing; the returned object itself is used
  // without a null test.
  if (cMtl->Code.isEmpty()) {
    WeighLabel label;
    if (!ParseWeighLabel(code, gParm.StrBarCodeMode, label)) {
      if (unknown) *unknown << code;
      return false;
    }
    // This replaces the object that received q, so a label's quantity comes from the label and not
    // from the number typed after the code.
    cMtl = mdlMtl::GetMtlFromDBByCode(label.code, m_.mlngBusinessType, QString(), QStringLiteral("Code"));
    if (cMtl->Code.isEmpty()) {
      if (unknown) *unknown << code;
      return false;
    }
    // A label with 1.5 units and a money value of 12 gives a price of 8, which overrides the price
    // from the goods data.
    if (label.amount != 0) {
      cMtl->SetAmount(label.amount);
      if (label.money != 0) {
        cMtl->SalePrice = label.money / label.amount;
        cMtl->SetCJPrice(cMtl->SalePrice);
      }
    } else if (label.money != 0) {
      // The quantity comes from the money: without a price there is none.
      if (cMtl->OriginPrice() == 0) {
        m_.Tell(QStringLiteral("称重条码[") + code + QStringLiteral("]的商品单价为0，无法计算数量！"));
        return false;
      }
      // Money 12 at a price of 8 gives a quantity of 1.5.
      cMtl->SetAmount(label.money / cMtl->OriginPrice());
    }
  }
  m_.InsertMtl(*cMtl, true);
  return true;
}

// The length alone tells a batch number from a location label. A text of another length changes
// nothing and the box is emptied.
QString OrderScan::InsertMtlByPiHao(const QString& text) {
  const QString t = text.trimmed();
  FlexGrid* grd = m_.View().grdPage();
  if (t.size() == 8) {
    // Each batch once per bill: a second scan stays in the box.
    if (FindLineRow(grd, QStringLiteral("PiHao"), t) >= 0) return text;
    clsMtlPtr cMtl = mdlMtl::GetMtlByField(t, QStringLiteral("JXC_IOCKCJB"), QStringLiteral("PiHao"));
    if (!cMtl->Code.isEmpty()) {
      // A location label scanned earlier overrides the location from the lookup; without one the
      // looked-up location stays.
      if (!msPosCode.isEmpty()) cMtl->PosCode = msPosCode;
      m_.InsertMtl(*cMtl, true);
      m_.mbChanged = true;
    }
  } else if (t.size() == 10 || t.size() == 11) {
    // An 11-character label loses its last character. The location stays in force until another
    // label replaces it.
    msPosCode = t.left(10);
  }
  return {};
}

// The comparison is exact, case included, unlike FindLineRow. Without a detail grid or its
// AntiCode column nothing counts as listed.
bool OrderScan::listed(const QString& s) const {
  FlexGrid* det = m_.View().grdDetail();
  const int col = det ? det->ColIndex(QStringLiteral("AntiCode")) : -1;
  if (col < 0 || s.isEmpty()) return false;
  for (int r = det->FixedRows(); r < det->Rows(); ++r)
    if (det->TextMatrix(r, col) == s) return true;
  return false;
}

// The goods code and bar code of the new row are read from mMtl, so the caller must have set it to
// the right line first. The duplicate check is also the caller's task.
void OrderScan::listPack(const QString& s, double q) {
  FlexGrid* det = m_.View().grdDetail();
  if (!det) return;
  const int row = det->Rows();
  det->SetRows(row + 1);
  // Columns the grid does not have are skipped, so the layouts of the list may differ.
  auto put = [&](const char* key, const QString& v) {
    const int c = det->ColIndex(QString::fromLatin1(key));
    if (c >= 0) det->SetTextMatrix(row, c, v);
  };
  put("BillCode", m_.mcOrder ? m_.mcOrder->Code : m_.View().Text(OrderText::Code));
  put("CLCode", mMtl ? mMtl->Code : QString());
  put("AntiCode", s);
  put("BarCode", mMtl ? mMtl->BarCode : QString());
  put("Amount", Decimal::NumText(q));
  m_.mbChanged = true;
  // Called last, when the row is complete, because the handler may sum the list.
  if (detailChanged) detailChanged();
}

void OrderScan::addToLineOfMtl(double q) {
  FlexGrid* grd = m_.View().grdPage();
  const int row = FindLineRow(grd, QStringLiteral("CLCode"), mMtl ? mMtl->Code : QString());
  if (row < 0) return;
  const clsMtlPtr line = mdlMtl::MtlOfRowData(grd->RowData(row));
  if (!line) return;
  line->SetAmount(line->Amount() + q);
  mdlMtl::UpdateMtlToGrid(grd, line, row, true);
  // The quantity goes to the first line of these goods, which need not be the line the user was
  // on; mMtl follows it.
  mMtl = line;
}

bool OrderScan::chooseByBarCode(const QString& b) {
  FlexGrid* grd = m_.View().grdPage();
  const int row = FindLineRow(grd, QStringLiteral("BarCode"), b);
  if (row >= 0) {
    // If the row has no line object, mMtl keeps its former value although the result is true.
    if (const clsMtlPtr line = mdlMtl::MtlOfRowData(grd->RowData(row))) mMtl = line;
    return true;
  }
  clsMtlPtr cMtl = mdlMtl::GetMtlFromDBByCode(b, m_.mlngBusinessType, QString(), QStringLiteral("BarCode"));
  if (cMtl->Code.isEmpty()) {
    m_.Tell(QStringLiteral("条码[") + b + QStringLiteral("]没有对应的商品！"));
    return false;
  }
  // The new line starts at 0 because the pack codes scanned after it bring the quantity through
  // addToLineOfMtl.
  cMtl->SetAmount(0);
  m_.InsertMtl(*cMtl, true);
  m_.mbChanged = true;
  if (const clsMtlPtr line = currentLine()) mMtl = line;
  return true;
}

// With mlngOutType 1 the user names the goods, by the current row or by a 13-character bar code,
// and the pack codes that follow count for them. Otherwise the pack code's own stock record names
// the goods.
void OrderScan::InsertMtlByAntiCode(const QString& s) {
  const qsizetype len = s.size();
  FlexGrid* grd = m_.View().grdPage();
  if (m_.mlngOutType == 1) {
    if (len >= 8 && len <= 11) {
      mMtl = currentLine();
      if (!mMtl || mMtl->BarCode.isEmpty() || listed(s)) return;
      const double q = PackQtyAnti(s);
      // Listed before the quantity is added, since addToLineOfMtl may move mMtl to another line of
      // the same goods with a different bar code.
      listPack(s, q);
      addToLineOfMtl(q);
    } else if (len == 13) {
      chooseByBarCode(s);
    }
    return;
  }
  if (len < 8 || len > 11 || listed(s)) return;
  QString barCode;
  clsMtlPtr stockLine;
  QString goods = mdlMtl::GetMtlCodeByAntiCode(s, barCode, stockLine);
  // Long codes may have been taken in without their last two characters.
  if (goods.isEmpty() && (len == 10 || len == 11)) goods = mdlMtl::GetMtlCodeByAntiCode(s.left(len - 2), barCode, stockLine);
  if (goods.isEmpty()) return;
  // The quantity follows the code as scanned: 10 characters count 12, even if the goods were found
  // by the 8-character short form, which alone would count 48.
  const double q = PackQtyAnti(s);
  const int row = FindLineRow(grd, QStringLiteral("BarCode"), barCode);
  if (row >= 0) {
    const clsMtlPtr line = mdlMtl::MtlOfRowData(grd->RowData(row));
    // Leaving before listPack keeps the list in step with the lines: a pack that raised no line is
    // not listed.
    if (!line) return;
    line->SetAmount(line->Amount() + q);
    mdlMtl::UpdateMtlToGrid(grd, line, row, true);
    mMtl = line;
  } else {
    clsMtlPtr cMtl = mdlMtl::GetMtlFromDBByCode(goods, m_.mlngBusinessType, customer(), QStringLiteral("Code"));
    // The goods item of the record is gone from the goods data: no line without goods.
    if (cMtl->Code.isEmpty()) return;
    cMtl->SetAmount(q);
    // The three custom texts of the stock record go over to the new line; a line already on the
    // bill keeps its own.
    if (stockLine) {
      cMtl->CusText1 = stockLine->CusText1;
      cMtl->CusText2 = stockLine->CusText2;
      cMtl->CusText3 = stockLine->CusText3;
    }
    m_.InsertMtl(*cMtl, true);
    if (const clsMtlPtr line = currentLine()) mMtl = line;
  }
  // Both branches have pointed mMtl at the line by now, which listPack needs for the goods
  // columns.
  listPack(s, q);
}

void OrderScan::InsertMtlByBarCodeEx(const QString& s) {
  // An empty or blank Enter names no goods: it adds nothing and says nothing.
  if (s.trimmed().isEmpty()) return;
  const qsizetype len = s.size();
  // Pack codes are told by length alone, so a goods bar code of 8, 10 or 12 characters is taken
  // for a pack code here.
  const bool packLength = len == 8 || len == 10 || len == 12;
  FlexGrid* grd = m_.View().grdPage();
  if (m_.mlngOutType == 1) {
    if (!packLength) {
      chooseByBarCode(s);
      return;
    }
    mMtl = currentLine();
    if (!mMtl || mMtl->BarCode.isEmpty()) return;
    const double q = PackQtyEx(s, true);
    if (listed(s)) return;
    listPack(s, q);
    addToLineOfMtl(q);
    return;
  }
  if (!packLength) return;
  // When the bill has lines but none is current, the last line takes the pack.
  if (grd->Row() < grd->FixedRows() && grd->Rows() > grd->FixedRows()) grd->SetRow(grd->Rows() - 1);
  mMtl = currentLine();
  // A pack code belongs to a goods line: without one it would be listed for no goods.
  if (!mMtl || mMtl->Code.isEmpty()) {
    m_.Tell(kNoGoodsChosen);
    return;
  }
  // A pack listed by its 8-character code also covers the longer codes that begin with it.
  if (listed(s.left(8)) || listed(s)) return;
  const double q = PackQtyEx(s, false);
  const QString group = PackGroupCode(s);
  // Once the group "123456789000" is listed, its single unit "123456789012" is refused, so the
  // unit is not counted twice.
  if (!group.isEmpty() && listed(group)) return;
  listPack(s, q);
  // q is not added to the line here, unlike on the stock-in side. The model updates the line by
  // the detail list, so the pack has to be listed first.
  m_.UpdateMtlAmountByDetail(mMtl->Code);
}

// ---- the manual page ----------------------------------------------------------------------------

OrderScan::ManualGoods OrderScan::LookupManual(const QString& code) const {
  ManualGoods g;
  const clsMtlPtr cMtl = mdlMtl::GetMtlFromDBByCode(code, 1, customer(), QStringLiteral("Code"));
  // The other fields are filled in either case, so the caller has to look at found before using
  // them.
  g.found = !cMtl->Code.isEmpty();
  g.code = cMtl->Code;
  g.name = cMtl->name;
  g.unit = cMtl->Unit;
  g.price = Decimal::NumText(m_.mlngOutType == 1 ? cMtl->CostPrice : cMtl->SalePrice);
  return g;
}

bool OrderScan::InsertMtlByInput(const QString& code, const QString& amountText, const QString& priceText,
                                 const QString& barCode) {
  clsMtlPtr cMtl = mdlMtl::GetMtlFromDBByCode(code, m_.mlngBusinessType, customer(), QStringLiteral("Code"));
  if (cMtl->Code.isEmpty()) return false;
  cMtl->SetAmount(vb::Val(amountText));
  // An empty price box keeps the goods' price; a typed 0 is a price of 0.
  if (!priceText.trimmed().isEmpty()) {
    const double p = vb::Val(priceText);
    cMtl->SetOriginPrice(p);
    if (m_.mlngOutType == 1 || m_.mlngOutType == 0)
      cMtl->CostPrice = p;
    else
      cMtl->SalePrice = p;
    cMtl->UpdatePrice(p);
  }
  // The bar code handed in replaces the one of the goods item, even when it is empty.
  cMtl->BarCode = barCode;
  m_.InsertMtl(*cMtl, true);
  m_.mbChanged = true;
  refreshTotals();
  return true;
}

// ---- a file of scanned bar codes ----------------------------------------------------------------

OrderScan::ImportResult OrderScan::ImportBarCodes(const QList<ImportRow>& rows, const QString& goodsCode,
                                                  const QString& amountText, const QString& priceText,
                                                  const std::function<void(int, int)>& step) {
  ImportResult result;
  const qint32 inOut = m_.mlngOutType;
  // On stock-out kinds the template carries just the goods code and the typed price; the stored
  // line of each code takes its place in the loop.
  mMtl = std::make_shared<clsMtl>();
  mMtl->Code = goodsCode;
  if (inOut == 1 || inOut == 0) {
    clsMtlPtr chosen;
    if (!goodsCode.isEmpty())
      chosen = mdlMtl::GetMtlFromDBByCode(goodsCode, m_.mlngBusinessType, customer(), QStringLiteral("Code"));
    if (!chosen || chosen->Code.isEmpty()) {
      m_.Tell(kNoGoodsChosen);
      result.refused = true;
      return result;
    }
    mMtl = chosen;
    // Runs before the typed price is applied below, so a typed price has the last word.
    m_.TakeGoodsAgio(*mMtl);
    mMtl->SetAmount(vb::Val(amountText));
  }
  // As on the manual page, an empty price box keeps the goods' price.
  const double price = vb::Val(priceText);
  if (!priceText.trimmed().isEmpty()) mMtl->UpdatePrice(price);

  FlexGrid* grd = m_.View().grdPage();
  const QString table = m_.mstrTableProp;
  const QString again = QStringLiteral("已经扫描过该条码[%1]，请勿重复扫描！\r\n");
  for (int i = 0; i < rows.size(); ++i) {
    const ImportRow& in = rows[i];
    // Each row needs its own copy, or all imported rows would share one line object and its bar
    // code.
    clsMtlPtr line = mMtl->Clone();
    const QString code = in.code.trimmed();
    if (code.isEmpty()) {
      result.log += QStringLiteral("行号[%1]条码为空！\r\n").arg(in.number);
      continue;
    }
    // The search also covers the rows this loop has added, so a code repeated in the file is
    // logged as scanned before.
    if (FindLineRow(grd, QStringLiteral("BarCode"), code) >= 0) {
      result.log += again.arg(code);
      continue;
    }
    if (inOut == 1 && mdlMtl::GetSumAmountByBarCode(code, table, 1) > 0) {
      result.log += again.arg(code);
      continue;
    }
    if (inOut == -1) {
      line = mdlMtl::GetMtlByBarCode(code, table);
      if (line->Code.isEmpty()) {
        result.log += QStringLiteral("条码%1还未入库，请先做入库操作，再出库!\r\n").arg(code);
        continue;
      }
      // The code has a stored line, but its sum must be at least 1 for a unit to go out.
      if (mdlMtl::GetSumAmountByBarCodeEx(code, table) < 1) {
        result.log += QStringLiteral("条码%1已经扫描出库或者还未扫描入库！\r\n").arg(code);
        continue;
      }
      // A copy of another bill's stored line: a new line of this bill, never that row.
      line->ID = -1;
      line->IsSaved = false;
      line->BillCode.clear();
    }
    // A stock-out line comes from the stored data and not from the template, so a typed price is
    // set again. A price of 0 leaves the line as it is.
    if (price != 0) line->UpdatePrice(price);
    // Overwrites the bar code copied from the goods item, so later duplicate checks look at the
    // scanned code.
    line->BarCode = code;
    const int row = grd->Rows();
    grd->SetRows(row + 1);
    mdlMtl::UpdateMtlToGrid(grd, line, row, true);
    ++result.imported;
    m_.mbChanged = true;
    // The index counts refused rows too: with the second of three rows refused, the calls are (0,
    // 1) and (2, 2).
    if (step) step(i, result.imported);
  }
  // An error while numbering the rows is passed over so that the totals still follow.
  ResumeNext([&] { mdlGridEx::NumberGridRows(grd); });
  refreshTotals();
  return result;
}

}  // namespace mdlJxc
