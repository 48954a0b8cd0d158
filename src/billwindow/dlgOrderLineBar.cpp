// The line toolbar (add, delete, export and import lines, price files), the bill's attachments
// and the goods picture.
#include "billwindow/dlgOrder.h"

#include <QAction>
#include <QDialog>
#include <QListWidget>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

#include "attach/mdlAttach.h"
#include "attach/mdlAttachOpen.h"
#include "attach/mdlPicture.h"
#include "bills/OrderModel.h"
#include "common/ErrorTrap.h"
#include "exchange/dlgImpData.h"
#include "exchange/mdlIO.h"
#include "exchange/mdlImpRows.h"
#include "goods/mdlMtl.h"
#include "grid/mdlGridEx.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WaitCursor.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"

namespace {

const QString kLbSource = QStringLiteral("dlgOrder");

// The tool tips of the two toolbars' buttons (the buttons are made with the window).
void lbSetTips(QToolBar* bar, std::initializer_list<std::pair<const char*, const char*>> tips) {
  for (const auto& [key, tip] : tips)
    if (QAction* a = dlgOrder::FindButton(bar, QString::fromLatin1(key))) a->setToolTip(QString::fromUtf8(tip));
}

// Takes the import window's goods lines into the bill through the model's line insertion, so
// that they are priced as picked goods are.
class OrderLineImport : public QObject, public IImpLineTarget {
 public:
  explicit OrderLineImport(dlgOrder* bill) : QObject(bill), bill_(bill) {}

  QList<ImpLineResult> ImportGoodsLines(const QList<ImpGoodsLine>& lines, const ImpLineOptions& options) override {
    QList<ImpLineResult> results;
    mdlJxc::OrderModel& m = bill_->Model();
    FlexGrid* grd = bill_->grdPage();
    const QString customer = m.mcOrder ? m.mcOrder->Customer : QString();
    Goods goods;
    for (const ImpGoodsLine& in : lines) {
      ImpLineResult r;
      ErrorTrap(kLbSource, QStringLiteral("ImportGoodsLines"), [&] { r = one(m, grd, in, options, customer, goods); });
      results << r;
    }
    ResumeNext([&] { mdlGridEx::NumberGridRows(grd); });
    ResumeNext([&] { m.CalcOrderMtlPrice(); });
    ResumeNext([&] { mdlGridEx::AddGridTotalRow(grd, bill_->grdSum()); });
    for (const ImpLineResult& r : results)
      if (r.outcome == ImpLineResult::Added) {
        m.mbChanged = true;
        break;
      }
    return results;
  }

 private:
  static bool onLines(FlexGrid* grd, const QString& code) {
    const int col = grd->ColIndex(QStringLiteral("CLCode"));
    if (col < 0) return false;
    for (int r = grd->FixedRows(); r < grd->Rows(); ++r)
      if (grd->TextMatrix(r, col).compare(code, Qt::CaseInsensitive) == 0) return true;
    return false;
  }
  // A number of the file: the whole text (thousands separators allowed), else refused.
  static bool number(const QString& text, double* value) {
    bool ok = false;
    *value = mdlImp::DropThousands(text).toDouble(&ok);
    return ok && std::isfinite(*value);
  }

  // The goods items of the codes met so far, each looked up once. Lines of one item are copies
  // of it and share its columns (the goods row's texts) until a line changes one of them.
  using Goods = QHash<QString, clsMtlPtr>;

  static ImpLineResult one(mdlJxc::OrderModel& m, FlexGrid* grd, const ImpGoodsLine& in, const ImpLineOptions& options,
                           const QString& customer, Goods& goods) {
    ImpLineResult r;
    if (in.code.isEmpty()) {
      r.outcome = ImpLineResult::NoGoods;
      return r;
    }
    // A code with a NUL would be cut there on its way to the goods lookup.
    if (QString why; !mdlImp::CheckText(in.code, 0, &why)) {
      r.reason = QStringLiteral("编码") + why;
      return r;
    }
    if (options.refuseExisting && onLines(grd, in.code)) {
      r.outcome = ImpLineResult::OnLines;
      return r;
    }
    double amount = 1, price = 0;
    const QString amountText = in.cells.value(QStringLiteral("Amount"));
    const QString priceText = in.cells.value(QStringLiteral("Price"));
    if (!amountText.isEmpty() && !number(amountText, &amount)) {
      r.reason = QStringLiteral("数量[%1]不是数字").arg(mdlImp::ShownText(amountText));
      return r;
    }
    if (!priceText.isEmpty() && !number(priceText, &price)) {
      r.reason = QStringLiteral("单价[%1]不是数字").arg(mdlImp::ShownText(priceText));
      return r;
    }
    // The goods item of the code, priced for the kind's business as a picked item is.
    auto found = goods.constFind(in.code);
    if (found == goods.cend())
      found = goods.insert(in.code, mdlMtl::GetMtlFromDBByCode(in.code, m.mlngBusinessType, customer, QStringLiteral("Code")));
    if (!found.value() || found.value()->Code.isEmpty()) {
      r.outcome = ImpLineResult::NoGoods;
      return r;
    }
    const clsMtlPtr mtl = std::make_shared<clsMtl>(*found.value());
    mtl->SetAmount(amount);
    const auto text = [&](const char* key, QString& field) {
      const auto it = in.cells.constFind(QString::fromLatin1(key));
      if (it != in.cells.cend()) field = it.value();
    };
    text("Remark", mtl->Remark);
    text("Memos", mtl->Memos);
    text("XQDate", mtl->XQDate);
    text("CusText1", mtl->CusText1);
    text("CusText2", mtl->CusText2);

    // Appended after the last line, or after the current line (each next one after the one
    // before it).
    if (!options.atRow && grd->Rows() > grd->FixedRows()) grd->SetRow(grd->Rows() - 1);
    const int before = grd->Rows();
    m.InsertMtl(*mtl, true);
    if (grd->Rows() == before) {
      r.reason = QStringLiteral("无法增加明细行");
      return r;
    }
    const int row = grd->Row();
    const clsMtlPtr line = mdlMtl::MtlOfRowData(grd->RowData(row));
    if (line && !priceText.isEmpty()) {
      // The file's price is the unit price a user would have typed into the line.
      line->UpdatePrice(price);
      ResumeNext([&] { mdlMtl::UpdateMtlToGrid(grd, line, row, false); });
      ResumeNext([&] { mdlMtl::UpdateTailGridByRow(grd, row); });
    }
    r.outcome = ImpLineResult::Added;
    return r;
  }

  dlgOrder* bill_;
};

}  // namespace

void dlgOrder::LineBarSetUp() {
  lbSetTips(tbrProp, {{"Add", "增加"}, {"Edit", "修改"}, {"Delete", "删除"}, {"Excel", "导出到Excel"}});
  lbSetTips(tbrPropEx, {{"Add", "增加记录"},
                        {"Edit", "修改记录"},
                        {"Delete", "删除记录"},
                        {"Find", "点击查看大图"},
                        {"Export", "导出到Excel"},
                        {"Design", "设计输入框形式"}});
  // Returning a consumption row belongs to the venue mode, the scanned card list to its own
  // import; neither is offered here. The attachment toolbar's Export and Design have no command.
  for (const char* key : {"AddLike"})
    if (QAction* a = FindButton(tbrProp, QString::fromLatin1(key))) a->setVisible(false);
  if (QAction* item = FindMenuItem(tbrProp, QStringLiteral("Import"), QStringLiteral("ImpBarCode"))) item->setVisible(false);
  for (const char* key : {"Export", "Design"})
    if (QAction* a = FindButton(tbrPropEx, QString::fromLatin1(key))) a->setVisible(false);
  // Imported lines are goods lines: only a bill that takes them imports.
  if (!model_->TakesGoodsLines())
    if (QAction* a = FindButton(tbrProp, QStringLiteral("Import"))) a->setVisible(false);

  lstProp = new QListWidget;
  lstProp->setObjectName(QStringLiteral("lstProp"));
  lstProp->setViewMode(QListView::IconMode);
  lstProp->setIconSize(QSize(mdlDraw::kThumbSize / 2, mdlDraw::kThumbSize / 2));
  lstProp->setResizeMode(QListView::Adjust);
  lstProp->setSelectionMode(QAbstractItemView::ExtendedSelection);
  elcGrid->addWidget(lstProp);
  // Only where the data file holds attachments of this kind of bill.
  const bool attachments = !AttachTable().isEmpty();
  tbrPropEx->setVisible(attachments);
  lstProp->setVisible(attachments);

  lineImport_ = new OrderLineImport(this);

  connect(tbrProp, &QToolBar::actionTriggered, this, [this](QAction* a) {
    // A drop-down entry arrives here too (its menu is the button's): tell them apart.
    if (a->parent() == tbrProp)
      tbrProp_ButtonClick(a->property("Key").toString());
    else
      tbrProp_ButtonMenuClick(a->property("Key").toString());
  });
  connect(tbrPropEx, &QToolBar::actionTriggered, this,
          [this](QAction* a) { tbrPropEx_ButtonClick(a->property("Key").toString()); });
  connect(lstProp, &QListWidget::itemDoubleClicked, this, [this] { tbrPropEx_ButtonClick(QStringLiteral("Find")); });
}

void dlgOrder::tbrProp_ButtonClick(const QString& key) {
  mdlJxc::OrderModel& m = *model_;
  const QString k = key.toLower();
  // A failing step is passed over, as the toolbar always did.
  ResumeNext([&] {
    // Each bill takes the lines of its page type: fee lines or goods lines, or neither.
    if (k == QLatin1String("add") || k == QLatin1String("delete")) {
      const bool add = k == QLatin1String("add");
      if (m.TakesFeeLines())
        m.ProcAddDelFee(add ? 2 : 4);
      else if (m.TakesGoodsLines() && add)
        AddGoodsLineAtCode();
      else if (m.TakesGoodsLines())
        m.ProcAddDelMtl(4);
    } else if (k == QLatin1String("find")) {
      if (m.TakesFeeLines())
        m.ProcAddDelFee(2);
      else if (m.TakesGoodsLines())
        ShowGoodsPicker();
    } else if (k == QLatin1String("addlike")) {
      if (venue_) venue_->ProcReturnXF();
    } else if (k == QLatin1String("excel") || k == QLatin1String("export")) {
      mdlIO::ProcExport(this, grdPage_, windowTitle(), nullptr);
    } else if (k == QLatin1String("import")) {
      if (!m.TakesGoodsLines()) return;
      const qint32 id = m.mcOrder ? m.mcOrder->ID : 0;
      // The next save recomputes the totals from the lines, whatever the import brought.
      m.mbNeedCalc = true;
      mdlIO::GridImportMtl(this, grdPage_, m.mlGridTypeC, m.mstrTableProp, id, lineImport_);
    }
  });
}

void dlgOrder::tbrProp_ButtonMenuClick(const QString& key) {
  const QString k = key.toLower();
  ResumeNext([&] {
    if (k == QLatin1String("expprice"))
      mdlMtl::LoadProp(grdPage_, -1);
    else if (k == QLatin1String("impprice"))
      mdlMtl::LoadProp(grdPage_, 1);
  });
}

QString dlgOrder::AttachTable() const {
  const QString header = model_->mstrTable;
  if (header.isEmpty() || !IsPlainSqlName(header) || !gSys.DB) return QString();
  const QString table = header + QStringLiteral("FJ");
  bool exists = false;
  if (!gSys.DB->IsExistTableEx(table, exists) || !exists) return QString();
  return table;
}

void dlgOrder::LineBarShowAttachments() {
  if (!lstProp || !lstProp->isVisibleTo(this)) return;
  const QString table = AttachTable();
  const qint32 id = model_->mcOrder ? model_->mcOrder->ID : 0;
  mlAttGroupID = id;
  lstProp->clear();
  if (table.isEmpty() || id <= 0) return;
  ErrorTrap(kLbSource, QStringLiteral("LoadAttachments"), [&] {
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ObjID=") +
                                      QString::number(id) + QStringLiteral(" Order By OrderNo, ID"));
    if (rs) mdlDraw::LoadListViewPic(lstProp, rs.get());
  });
}

void dlgOrder::tbrPropEx_ButtonClick(const QString& key) {
  const QString k = key.toLower();
  const QString table = AttachTable();
  if (table.isEmpty() || !gSys.DB) return;
  DataLink& db = *gSys.DB;
  // The attachment operations tell their own failures.
  if (k == QLatin1String("rename")) {
    mdlDraw::ListViewReNamePic(lstProp, db, table);
  } else if (k == QLatin1String("find") || k == QLatin1String("edit")) {
    mdlDraw::ListViewViewPic(lstProp, db, table);
  } else if (k == QLatin1String("add")) {
    if (!model_->mcOrder) return;
    mlAttGroupID = model_->mcOrder->ID;
    mdlDraw::ListViewAddPic(lstProp, db, table, QStringLiteral("ContB"), QStringLiteral("ObjID"), mlAttGroupID,
                            QString(), 0, 0);
  } else if (k == QLatin1String("delete")) {
    mdlDraw::ListViewDelPic(lstProp, db, table);
  }
}

// ---- the goods picture -----------------------------------------------------------------------

QList<qint32> dlgOrder::SeeImgIds(qint32 mode) const {
  QList<qint32> ids;
  FlexGrid* grd = grdPage_;
  const int col = grd->ColIndex(QStringLiteral("CLCode"));
  if (col < 0 || !gSys.DB) return ids;
  int first = grd->FixedRows(), last = grd->Rows() - 1;
  if (mode != 1) {
    if (grd->Row() < grd->FixedRows()) return ids;
    first = last = grd->Row();
  }
  for (int r = first; r <= last; ++r) {
    const QString code = grd->TextMatrix(r, col).trimmed();
    if (code.isEmpty()) continue;
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select ID From Pub_CJB Where Code=") + SqlStr(code));
    if (!rs || rs->Eof()) continue;
    const qint32 id = qint32(rs->Value(0).toLongLong());
    if (!ids.contains(id)) ids << id;
  }
  return ids;
}

void dlgOrder::ProcSeeImg(qint32 mode) {
  WaitCursor wait;
  ErrorTrap(kLbSource, QStringLiteral("ProcSeeImg"), [&] {
    const QList<qint32> ids = SeeImgIds(mode);
    if (ids.isEmpty()) return;
    QStringList list;
    for (qint32 id : ids) list << QString::number(id);
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From Pub_CJImg Where ObjID In (") +
                                      list.join(QLatin1Char(',')) + QStringLiteral(") Order By ObjID, OrderNo, ID"));
    if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
    if (rs->Eof()) {
      MsgBox(QStringLiteral("所选商品没有图片！"), vbInformation);
      return;
    }
    // The pictures of the goods: thumbnails, each opened whole by a double click.
    QDialog viewer(this);
    viewer.setObjectName(QStringLiteral("dlgSeeImg"));
    viewer.setWindowTitle(QStringLiteral("商品图片"));
    auto* layout = new QVBoxLayout(&viewer);
    auto* pictures = new QListWidget(&viewer);
    pictures->setObjectName(QStringLiteral("lstImg"));
    pictures->setViewMode(QListView::IconMode);
    pictures->setIconSize(QSize(mdlDraw::kThumbSize, mdlDraw::kThumbSize));
    pictures->setResizeMode(QListView::Adjust);
    layout->addWidget(pictures);
    mdlDraw::LoadListViewPic(pictures, rs.get());
    connect(pictures, &QListWidget::itemDoubleClicked, &viewer,
            [pictures] { mdlDraw::ListViewViewPic(pictures, *gSys.DB, QStringLiteral("Pub_CJImg")); });
    viewer.resize(640, 420);
    wait.End();
    ShowModal(&viewer);
  });
}
