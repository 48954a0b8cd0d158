// The page toolbar, the procedures that put rows into the page grid, and the bar-code box.
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>

#include "approval/dlgInputExPages.h"
#include "approval/dlgInputExPagesLinks.h"
#include "approval/mdlInputPagesCells.h"
#include "common/ErrorTrap.h"
#include "common/Paths.h"
#include "common/Vb.h"
#include "grid/clsMtl.h"
#include "grid/mdlGridEx.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "input/dlgInputEx.h"
#include "system/frmDocumentCmdHooks.h"
#include "input/mdlInputFields.h"
#include "system/mdlObjectPick.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"

namespace {

using inputpages::kInputPagesSource;

// The first data row whose cell in the column keyed `key` is exactly `text`; -1 when there is
// none or the page has no such column. An empty text never matches: a row whose cell is still
// blank is no goods item or piece of equipment of that code.
int BarFindRow(FlexGrid* grid, const QString& key, const QString& text) {
  if (!grid || text.isEmpty()) return -1;
  const int col = grid->ColIndex(key);
  if (col < 0) return -1;
  return grid->FindRow(text, -1, col, true, true);
}

// The goods line a page row keeps; a row without one gets a line made from its cells.
clsMtlPtr BarRowLine(FlexGrid* grid, int row) {
  if (clsMtlPtr line = mdlMtl::MtlOfRowData(grid->RowData(row))) return line;
  auto line = std::make_shared<clsMtl>();
  mdlMtl::UpdateGridRowToFields(grid, row, line.get());
  return line;
}

double BarAmount(const clsMtl& line) { return vb::Val(line.Field(QStringLiteral("Amount"))); }

// Runs one step of InsertRelOrderInfo: a bad index or a missing field is logged and the next
// step runs; any other error goes on to the procedure's trap.
template <class F>
void RelOrderStep(F&& step) {
  try {
    std::forward<F>(step)();
  } catch (const VbError& e) {
    if (!IsErr(e, {VbErr::BadIndex, VbErr::ItemNotFound})) throw;
    LogTrappedError(kInputPagesSource, QStringLiteral("InsertRelOrderInfo"), QString(), e.Number, e.Description);
  }
}

// The page picker's grid types: the goods window, or the equipment list (with its condition).
bool BarPicksGoods(qint32 gridType) {
  return gridType == 5003 || gridType == 5073 || gridType == 6003 || gridType == 6112;
}
bool BarPicksEquipment(qint32 gridType) {
  switch (gridType) {
    case 5106: case 6053: case 6026: case 6027: case 6038: case 6042: case 6045: case 6073: case 6074:
      return true;
    default:
      return false;
  }
}

QString BarEquipmentCondition(dlgInputEx& d) {
  if (d.mlngGridType == 5106)
    return QStringLiteral(" ID <>") + QString::number(d.mlngID) + QStringLiteral(" And (IsMain=0 Or IsMain Is Null) ");
  if (d.mlngGridType == 6053) {
    const QString dept = mdlInputFields::FieldText(d.mCtrlItems, QStringLiteral("OldDepartMent"));
    // The department is typed by the user: it goes into the list's query quoted.
    if (!dept.isEmpty()) return QStringLiteral(" UseDepartMent=") + SqlStr(dept);
  }
  return {};
}

// The page's report template: the report folder, the layout's folder and the base name of the
// report file chosen in the dialog, as a ".tab" file.
QString BarTemplatePath(dlgInputEx& d) {
  QString chosen = d.cmbFile ? d.cmbFile->currentText() : d.mstrRptFileName;
  chosen.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return PathJoin({gSet.DftPathRpt, d.mstrParentPath, QFileInfo(chosen).completeBaseName() + QStringLiteral(".tab")});
}

}  // namespace

bool dlgInputExPages::tbrProp_ButtonClick(dlgInputEx& d, const QString& key) {
  // Answers of the pickers opened here belong to the page grid, not to a panel field.
  d.mstrCurField.clear();
  bool handled = true;
  ResumeNext([&] {
    if (key == QLatin1String("Add")) {
      auto line = std::make_shared<clsMtl>();
      line->SetField(QStringLiteral("EditFlag"), QStringLiteral("1"));
      InsertMtl(d, line, true);
    } else if (key == QLatin1String("AddNew")) {
      d.ProcProp(2);
    } else if (key == QLatin1String("Sel")) {
      if (BarPicksGoods(d.mlngGridType)) {
        ProcSelMtl(d);
      } else if (BarPicksEquipment(d.mlngGridType) || d.mlngPropType == 6) {
        mdlDoc::SelEquipment(&d, 1, BarEquipmentCondition(d));
      } else if (d.mlngPropType == 7) {
        mdlDoc::SelEmployee(&d, 1);
      } else if (PageLinks().SelRelOrder) {
        PageLinks().SelRelOrder(d.mstrTableRel, d.mstrDateCode, d.mlngGridTypeC + 1, d);
      }
    } else if (key == QLatin1String("Delete")) {
      DelProp(d);
    } else if (key == QLatin1String("Print")) {
      if (PageLinks().PrintPreviewGrid)
        PageLinks().PrintPreviewGrid(d.mlngGridTypeC, d.grdPage, d.mlngMsgID, BarTemplatePath(d), 0);
    } else if (key == QLatin1String("Excel") || key == QLatin1String("Export")) {
      if (DocServices().Export) DocServices().Export(&d, d.grdPage, d.windowTitle(), nullptr);
    } else {
      handled = false;
    }
  });
  return handled;
}

void dlgInputExPages::InsertMtl(dlgInputEx& d, const clsMtlPtr& mtl, bool bAddRow) {
  FlexGrid* page = d.grdPage;
  if (!page || !mtl) return;
  ErrorTrap(kInputPagesSource, QStringLiteral("InsertMtl"), [&] {
    clsMtlPtr line = mtl->Clone();
    line->SetField(QStringLiteral("OriginPrice"), line->Field(QStringLiteral("CostPrice")));
    // A goods item stands once in the page; a line without a code is no item yet, so empty
    // lines may be added as often as the user asks.
    if (BarFindRow(page, QStringLiteral("CLCode"), line->FieldCode()) >= page->FixedRows()) return;
    const qint32 row = mdlGridEx::NewGridRow(page, bAddRow);
    if (BarAmount(*line) == 0) line->SetField(QStringLiteral("Amount"), QStringLiteral("1"));
    mdlMtl::UpdateFieldsToGrid(page, line, row, true);
  });
}

bool dlgInputExPages::InsertRelOrderInfo(dlgInputEx& d, FlexGrid* grdSrc) {
  FlexGrid* page = d.grdPage;
  if (!page || !grdSrc) return false;
  bool done = false;
  ErrorTrap(kInputPagesSource, QStringLiteral("InsertRelOrderInfo"), [&] {
    const int count = grdSrc->SelectedRows();
    if (count <= 0) return;
    QList<int> picked;
    for (int i = 0; i < count; ++i) picked << grdSrc->SelectedRow(i);

    for (int i = picked.size() - 1; i >= 0; --i) {
      const int src = picked.at(i);
      page->SetRows(page->Rows() + 1);
      const int row = page->Rows() - 1;
      for (int c = grdSrc->FixedCols(); c < grdSrc->Cols(); ++c) {
        const QString key = grdSrc->ColKey(c);
        if (key.isEmpty()) continue;
        const int col = page->ColIndex(key);
        if (col > 0) page->SetTextMatrix(row, col, grdSrc->TextMatrix(src, c));
      }
      qint64 relID = 0;
      RelOrderStep([&] {
        const int idCol = grdSrc->ColIndex(QStringLiteral("ID"));
        if (idCol < 0) RaiseError(VbErr::BadIndex, QStringLiteral("没有列：ID"));
        relID = qint64(vb::Val(grdSrc->TextMatrix(src, idCol)));
      });
      if (const int col = page->ColIndex(QStringLiteral("ID")); col > 0)
        page->SetTextMatrix(row, col, QStringLiteral("0"));
      if (const int col = page->ColIndex(QStringLiteral("RelID")); col > 0)
        page->SetTextMatrix(row, col, QString::number(relID));
    }
    MsgBox(QStringLiteral("成功导入") + QString::number(count) + QStringLiteral("条记录!"), vbInformation);
    done = true;
  });
  return done;
}

RecordsetPtr dlgInputExPages::GetSubRs2(dlgInputEx& d, Recordset* rsMain) {
  Q_UNUSED(d);
  if (!rsMain) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有合同记录"));
  if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有数据库连接"));
  const qint64 contract = qint64(vb::Val(rsMain->Value(QStringLiteral("HTParentID"))));
  return gSys.DB->OpenRs(QStringLiteral("Select * From HT_COST Where ObjID=") + QString::number(contract) +
                         QStringLiteral(" Order By OrderNo"));
}

void dlgInputExPages::ProcSelMtl(dlgInputEx& d) {
  ResumeNext([&] {
    FlexGrid* page = d.grdPage;
    clsMtlPtr line;
    if (page && page->Row() >= page->FixedRows() && page->Row() < page->Rows()) line = BarRowLine(page, page->Row());
    std::unique_ptr<IGoodsPicker> goods = mdlDoc::NewGoodsPicker();
    if (!goods) return;
    // Every goods item the user takes comes back through the dialog's InsertMtl.
    goods->Init(1, &d, line.get());
    mdlDoc::ShowPicker(goods->Dialog());
  });
}

void dlgInputExPages::InsertBarCode(dlgInputEx& d) {
  if (d.mlngPropType == 1)
    InsertMtlByCode(d);
  else if (d.mlngPropType == 6)
    InsertSBByBarCode(d);
}

void dlgInputExPages::InsertMtlByCode(dlgInputEx& d) {
  FlexGrid* page = d.grdPage;
  if (!page || !d.txtBarCode) return;
  ErrorTrap(kInputPagesSource, QStringLiteral("InsertMtlByCode"), [&] {
    const QString code = d.txtBarCode->text();
    // Enter on an empty box has nothing to look for.
    if (code.isEmpty()) return;
    const int row = BarFindRow(page, QStringLiteral("BarCode"), code);
    if (row >= page->FixedRows()) {
      clsMtlPtr line = BarRowLine(page, row);
      line->SetField(QStringLiteral("Amount"), vb::CStr(BarAmount(*line) + 1));
      mdlMtl::UpdateFieldsToGrid(page, line, row, true);
    } else {
      const auto& lookup = PageLinks().GetMtlFromDBByCode;
      if (!lookup) return;
      clsMtlPtr line = lookup(code, 2, QString(), QStringLiteral("BarCode"));
      if (!line || line->FieldCode().isEmpty()) line = lookup(code, 2, QString(), QStringLiteral("Code"));
      // Found nowhere: the box keeps the code so that the user can correct it.
      if (!line || line->FieldCode().isEmpty()) return;
      line->SetField(QStringLiteral("Amount"), QStringLiteral("1"));
      InsertMtl(d, line, true);
    }
    d.txtBarCode->clear();
  });
}

void dlgInputExPages::InsertSBByBarCode(dlgInputEx& d) {
  if (!d.txtBarCode) return;
  ErrorTrap(kInputPagesSource, QStringLiteral("InsertSBByBarCode"), [&] {
    // Several scanned lines pasted at once arrive with Windows or Unix line ends.
    static const QRegularExpression kLineEnd(QStringLiteral("\\r\\n|\\n|\\r"));
    const QStringList lines = d.txtBarCode->text().split(kLineEnd);
    for (const QString& text : lines) {
      QString code = text;
      double amount = 1;
      const int comma = text.indexOf(QLatin1Char(','));
      if (comma >= 0) {
        code = text.left(comma);
        amount = vb::Val(text.mid(comma + 1));
      }
      // A blank line names no equipment: it would count the first row without a bar code.
      if (code.isEmpty()) continue;
      InsertSBBarCodeEx(d, code, amount);
    }
    d.txtBarCode->clear();
  });
}

void dlgInputExPages::InsertSBBarCodeEx(dlgInputEx& d, const QString& barCode, double amount) {
  FlexGrid* page = d.grdPage;
  if (!page || barCode.isEmpty()) return;
  const int row = BarFindRow(page, QStringLiteral("BarCode"), barCode);
  if (row >= page->FixedRows()) {
    // A new count of the row replaces the earlier one.
    inputpages::SetPageCell(page, row, QStringLiteral("PDAmount"), vb::CStr(amount));
    amount -= inputpages::PageCellNum(page, row, QStringLiteral("AmountEx"));
    inputpages::SetPageCell(page, row, QStringLiteral("AmountDiff"), vb::CStr(amount));
    ResumeNext([&] { d.CalcEquipAmount(page, row); });
    return;
  }
  ResumeNext([&] {
    if (!gSys.DB) return;
    RecordsetPtr rs =
        gSys.DB->OpenRs(QStringLiteral("Select * From EquipMent  Where BarCode=") + SqlStr(barCode));
    QVariant counted = amount;
    d.InsertSBFromRs(rs.get(), counted);
  });
}
