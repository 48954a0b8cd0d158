#include "reports/mdlSheetAids.h"

#include <QAction>
#include <QComboBox>
#include <QSignalBlocker>
#include <QToolBar>
#include <cmath>

#include "common/ErrorTrap.h"
#include "common/SysQuery.h"
#include "common/Vb.h"
#include "platform/ui/ReportSheet.h"

namespace mdlSheetAids {

namespace {

constexpr int kSaCommand = 1;
constexpr int kSaCheck = 2;
constexpr int kSaSeparator = 3;

const QString kSaWrapCommand = QStringLiteral("ChinaExcel.AutoWrap = Not ChinaExcel.AutoWrap");

// Sets the checked state of the toolbar buttons with the key (object name or "Key" property).
void SaPress(const QList<QToolBar*>& bars, const QString& key, bool pressed) {
  for (QToolBar* bar : bars) {
    if (!bar) continue;
    for (QAction* a : bar->actions()) {
      const QString k = a->property("Key").toString().isEmpty() ? a->objectName() : a->property("Key").toString();
      if (k.compare(key, Qt::CaseInsensitive) != 0) continue;
      a->setCheckable(true);
      a->setChecked(pressed);
    }
  }
}

}  // namespace

QString AutoWrapCaption() { return QStringLiteral("设置文字自动换行"); }

void AddPopupItems(ReportSheet& sheet) {
  sheet.AddPopupItem(QString(), QString(), kSaSeparator);
  sheet.AddPopupItem(QStringLiteral("设置取数向导"), QStringLiteral("ChinaExcel..OnStatWizard"), kSaCommand);
  sheet.AddPopupItem(QStringLiteral("1"), QStringLiteral("1"), kSaSeparator);
  sheet.AddPopupItem(QStringLiteral("设置单元字体"), QStringLiteral("ChinaExcel.OnChooseFont"), kSaCommand);
  sheet.AddPopupItem(QStringLiteral("设置单元时间格式"), QStringLiteral("ChinaExcel.OnSetCellExcelFormat"), kSaCommand);
  sheet.AddPopupItem(QStringLiteral("设置单元数字显示格式"), QStringLiteral("ChinaExcel.OnSetCellShowStyle"), kSaCommand);
  sheet.AddPopupItem(QString(), QString(), kSaSeparator);
  sheet.AddPopupItem(QStringLiteral("设置用户自定义数值"), QStringLiteral("ChinaExcel.OnSetCellUserValue"), kSaCommand);
  sheet.AddPopupItem(QStringLiteral("设置用户自定义字符串"), QStringLiteral("ChinaExcel.OnSetCellUserStringValue"),
                     kSaCommand);
  sheet.AddPopupItem(AutoWrapCaption(), kSaWrapCommand, kSaCheck, sheet.SelAutoWrap());
}

void LoadFontBoxes(QComboBox* cmbFontName, QComboBox* cmbFontSize) {
  if (cmbFontName) mdlSystem::LoadFontCombo(cmbFontName);
  if (cmbFontSize) mdlSystem::LoadFontSizeCombo(cmbFontSize);
}

void ApplyFontName(ReportSheet& sheet, const QComboBox* cmbFontName) {
  if (!cmbFontName || cmbFontName->currentIndex() < 0) return;
  sheet.SetSelFontName(cmbFontName->itemText(cmbFontName->currentIndex()));
  sheet.Redraw();
}

void ApplyFontSize(ReportSheet& sheet, const QComboBox* cmbFontSize) {
  if (!cmbFontSize) return;
  ResumeNext([&] {
    const int i = cmbFontSize->currentIndex();
    // A typed size that is no entry of the list counts as typed.
    const bool chosen = i >= 0 && cmbFontSize->itemText(i) == cmbFontSize->currentText();
    const double size = chosen ? cmbFontSize->itemData(i).toDouble() / 4.0 : vb::Val(cmbFontSize->currentText());
    if (size > 0) sheet.SetSelFontSize(size);
  });
  ResumeNext([&] { sheet.Redraw(); });
}

void SyncToCell(ReportSheet& sheet, int row, int col, const QList<QToolBar*>& bars, QComboBox* cmbFontName,
                QComboBox* cmbFontSize) {
  ResumeNext([&] {
    const int h = sheet.CellHAlign(row, col);
    SaPress(bars, QStringLiteral("Horz Left"), h == 1);
    SaPress(bars, QStringLiteral("Horz Center"), h == 2);
    SaPress(bars, QStringLiteral("Horz Right"), h == 3);
  });
  ResumeNext([&] {
    const int v = sheet.CellVAlign(row, col);
    SaPress(bars, QStringLiteral("Vert Top"), v == 1);
    SaPress(bars, QStringLiteral("Vert Center"), v == 2);
    SaPress(bars, QStringLiteral("Vert Bottom"), v == 3);
  });
  ResumeNext([&] { SaPress(bars, QStringLiteral("Bold"), sheet.CellBold(row, col)); });
  ResumeNext([&] { SaPress(bars, QStringLiteral("Italic"), sheet.CellItalic(row, col)); });
  ResumeNext([&] { SaPress(bars, QStringLiteral("Underline"), sheet.CellUnderline(row, col)); });
  ResumeNext([&] { SaPress(bars, QStringLiteral("AutoWrap"), sheet.CellAutoWrap(row, col)); });
  ResumeNext([&] { SaPress(bars, QStringLiteral("SetRowLabel"), sheet.FixedHeaderRows() > 0); });
  ResumeNext([&] {
    if (!cmbFontSize) return;
    const QSignalBlocker quiet(cmbFontSize);
    cmbFontSize->setCurrentText(QString::number(int(std::lround(sheet.CellFontSize(row, col)))));
  });
  ResumeNext([&] {
    if (!cmbFontName) return;
    const QSignalBlocker quiet(cmbFontName);
    cmbFontName->setCurrentText(sheet.CellFontName(row, col));
  });
  ResumeNext([&] { sheet.Redraw(); });
  ResumeNext([&] {
    sheet.RemovePopupItem(AutoWrapCaption());
    sheet.AddPopupItem(AutoWrapCaption(), kSaWrapCommand, kSaCheck, sheet.CellAutoWrap(row, col));
  });
}

}  // namespace mdlSheetAids
