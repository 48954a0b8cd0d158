/*
 * Fills a grid from JSON text, turns clicks on its link cells into row results and sums those up
 * as one overall result. Init keeps the type and LoadEx loads the grid. Mouse moves reach HoverAt,
 * whose hand pointer is the state ClickAt tests, so a click counts only after a hover over link
 * text. ClickAt writes the Result column, which cmdOK_Click later reads. Both buttons end in done,
 * which stores the window position under the type.
 */
#include "approval/dlgExec.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ErrorTrap.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridOper.h"
#include "platform/ui/FlexGrid.h"
#include "system/mdlReg.h"

namespace {

constexpr qint32 kExecGridType = 199;
// Room left of a cell's text, in twips (two pixels).
constexpr double kExecTextIndent = 30;
const QString kExecPass = QStringLiteral("通过");
const QString kExecNoPass = QStringLiteral("不通过");

// HoverAt shows the hand only over columns listed here, so a new link column needs its key added,
// in the same letter case.
bool ExecIsOperKey(const QString& key) {
  return key == QLatin1String("operpass") || key == QLatin1String("opernopass") || key == QLatin1String("operexec");
}

}  // namespace

dlgExec::dlgExec(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgExec"));
  setWindowTitle(QStringLiteral("输入框"));
  resize(560, 360);
  auto* layout = new QVBoxLayout(this);
  grdPage = new FlexGrid(this);
  grdPage->setObjectName(QStringLiteral("grdPage"));
  layout->addWidget(grdPage, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  cmdOK = new QPushButton(QStringLiteral("确定"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdCancel = new QPushButton(QStringLiteral("取消"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  layout->addLayout(buttons);
  connect(cmdOK, &QPushButton::clicked, this, &dlgExec::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &dlgExec::cmdCancel_Click);
  connect(grdPage, &FlexGrid::MouseMove, this, &dlgExec::grdPage_MouseMove);
  connect(grdPage, &FlexGrid::Click, this, &dlgExec::grdPage_Click);
}

void dlgExec::Init(qint32 lType, const QString& strJson) {
  mType = lType;
  LoadEx(lType, strJson);
}

void dlgExec::LoadEx(qint32 lType, const QString& strJson) {
  setWindowTitle(QStringLiteral("输入框"));
  // Any type but 0 gets the title alone and its grid stays unloaded.
  if (lType != 0) return;
  mdlGridEx::PrepareGrid(grdPage, kExecGridType, true, 0);
  mdlGridEx::LoadGridByJson(grdPage, strJson);
  mdlGridEx::GridAddOperAuthCol(grdPage);
}

// ---- the link cells ------------------------------------------------------------------------

void dlgExec::grdPage_MouseMove(int /*button*/, int /*shift*/, double x, double /*y*/) {
  HoverAt(grdPage->MouseRow(), grdPage->MouseCol(), x);
}

void dlgExec::HoverAt(int row, int col, double x) {
  bool over = false;
  ResumeNext([&] {
    // This return leaves only the lambda: over stays false and the pointer is still reset below.
    if (row < grdPage->FixedRows() || col < 0 || col >= grdPage->Cols()) return;
    if (!ExecIsOperKey(grdPage->ColKey(col))) return;
    // Font widths are in pixels and x is in twips, 15 to the pixel. A 40 pixel text in a column at
    // 1200 is a link up to 1200 + 60 + 600 = 1860; the blank rest of the cell is not.
    const double textWidth = QFontMetrics(grdPage->font()).horizontalAdvance(grdPage->TextMatrix(row, col)) * 15.0;
    over = x <= grdPage->ColPos(col) + 2 * kExecTextIndent + textWidth;
  });
  if (over) {
    if (grdPage->MousePointer() != flexHand) grdPage->SetMousePointer(flexHand);
    ResumeNext([&] {
      // A link whose data reads "x#y#tip" explains itself.
      const QString data = grdPage->Cell(flexcpData, row, col).toString();
      // For "3#7#see#2" first is 1 and second is 3, so the tip is "see#2": later # signs belong to
      // it.
      const int first = data.indexOf(QLatin1Char('#'));
      const int second = first < 0 ? -1 : data.indexOf(QLatin1Char('#'), first + 1);
      if (second >= 0) grdPage->setToolTip(data.mid(second + 1));
    });
    return;
  }
  if (grdPage->MousePointer() != flexDefault) grdPage->SetMousePointer(flexDefault);
  if (!grdPage->toolTip().isEmpty()) grdPage->setToolTip(QString());
}

void dlgExec::grdPage_Click() { ClickAt(grdPage->MouseRow(), grdPage->MouseCol()); }

void dlgExec::ClickAt(int row, int col) {
  if (grdPage->MousePointer() != flexHand) return;
  const int colResult = grdPage->ColIndex(QStringLiteral("Result"));
  if (colResult < 0 || row < grdPage->FixedRows() || row >= grdPage->Rows() || col < 0) return;
  // The link's own text becomes the result, replacing an earlier choice; cmdOK_Click counts the
  // row as passed only if that text equals kExecPass exactly.
  grdPage->SetTextMatrix(row, colResult, grdPage->TextMatrix(row, col));
}

// ---- confirm and cancel --------------------------------------------------------------------

void dlgExec::cmdOK_Click() {
  mRet = 1;
  mObjRet.Clear();
  const QString json = mdlGridEx::GetGridJson(grdPage);
  const int colName = grdPage->ColIndex(QStringLiteral("Name"));
  const int colResult = grdPage->ColIndex(QStringLiteral("Result"));
  QString names;
  for (int r = grdPage->FixedRows(); r < grdPage->Rows(); ++r) {
    // An undecided item has not passed.
    const QString result = colResult >= 0 ? grdPage->TextMatrix(r, colResult) : QString();
    // With A passed, B refused and C undecided, names is "B C ". The added space keeps names
    // non-empty even for an item without a name, so that item still prevents a pass.
    if (result != kExecPass) names += (colName >= 0 ? grdPage->TextMatrix(r, colName) : QString()) + QLatin1Char(' ');
  }
  mResutlt = names.isEmpty() ? kExecPass : kExecNoPass;
  mObjRet.Add(QStringLiteral("Result"), mResutlt);
  mObjRet.Add(QStringLiteral("NoPass"), names);
  mObjRet.Add(QStringLiteral("JsonGrid"), json);
  accept();
}

void dlgExec::cmdCancel_Click() {
  mRet = 2;
  reject();
}

void dlgExec::done(int r) {
  // Runs before the base class hides the dialog, for accept and reject alike.
  ResumeNext([&] { mdlReg::SaveFormPositionEx(this, QString::number(mType)); });
  QDialog::done(r);
}
