// The report window's controls: the preview toolbar, the main/detail check box, the mode tabs,
// the preview pages and the design area, and Timer1.
#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/ui/ReportSheet.h"
#include "reports/frmPreview.h"

namespace {

// Returns the widget in its own type, so that creating, naming and storing it fit in one
// expression.
template <class W>
W* PvNamed(W* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

}  // namespace

void frmPreview::buildControls() {
  setWindowTitle(QStringLiteral("报表预览"));
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  resize(900, 680);

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  auto* top = new QHBoxLayout;
  top->setContentsMargins(4, 2, 4, 2);
  tbPreview = PvNamed(new QToolBar(this), "tbPreview");
  tbPreview->setToolButtonStyle(Qt::ToolButtonTextOnly);
  const struct {
    const char* key;
    const char* text;
  } buttons[] = {{"Print", "打印"}, {"ExportPdf", "导出PDF"}, {"ExportExcel", "导出Excel"}, {"Exit", "关闭"}};
  for (const auto& b : buttons) {
    QAction* a = tbPreview->addAction(QString::fromUtf8(b.text));
    a->setObjectName(QString::fromLatin1(b.key));
    a->setProperty("Key", QString::fromLatin1(b.key));
    // Captured by value, because the loop ends long before a click. tbPreview_ButtonClick compares
    // these same strings, so a key changed in the table must change there too.
    const QString key = QString::fromLatin1(b.key);
    connect(a, &QAction::triggered, this, [this, key] { tbPreview_ButtonClick(key); });
  }
  top->addWidget(tbPreview);
  chkMainSub = PvNamed(new QCheckBox(QStringLiteral("是否为主从"), this), "chkMainSub");
  connect(chkMainSub, &QCheckBox::clicked, this, [this] { chkMainSub_Click(); });
  top->addWidget(chkMainSub);
  lblMsgTotal = PvNamed(new QLabel(this), "lblMsgTotal");
  top->addWidget(lblMsgTotal, 1);
  root->addLayout(top);

  tabRpt = PvNamed(new QTabBar(this), "tabRpt");
  // Both tabs are added before currentChanged is connected: adding the first tab makes it current
  // and would already report a switch.
  tabRpt->addTab(QStringLiteral("预览"));
  tabRpt->addTab(QStringLiteral("设计"));
  root->addWidget(tabRpt);

  picRpt = PvNamed(new QStackedWidget(this), "picRpt");
  // The preview widget does not own this printer, so it must exist first and outlive the widget's
  // use of it. RefreshPreview sets the page layout on the same object.
  mPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
  prvRpt = PvNamed(new QPrintPreviewWidget(mPrinter.get(), picRpt), "prvRpt");
  prvRpt->setViewMode(QPrintPreviewWidget::SinglePageView);
  prvRpt->setZoomMode(QPrintPreviewWidget::FitToWidth);
  connect(prvRpt, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { paintPreview(p); });
  // Page 0 is the preview and page 1 the design area, in the order of the tabs; AdjustRptChange
  // uses one number for both.
  picRpt->addWidget(prvRpt);
  picDesign = PvNamed(new QWidget(picRpt), "picDesign");
  picDesign->setLayout(new QVBoxLayout);
  picDesign->layout()->setContentsMargins(0, 0, 0, 0);
  picRpt->addWidget(picDesign);
  root->addWidget(picRpt, 1);

  // The tab bar reports a switch with the tab it came from.
  connect(tabRpt, &QTabBar::currentChanged, this, [this](int to) {
    // QTabBar reports just the new index. mlngTabShown is updated even when the code moves the
    // tab, so that the next switch by the user starts from the right one.
    const int from = mlngTabShown;
    mlngTabShown = to;
    // AdjustRptChange sets the flag while it moves the tab itself; without the test, tabRpt_Switch
    // would run again inside itself and fill the report twice.
    if (!mbSwitchingTab) tabRpt_Switch(from, to);
  });

  // A cell chosen while the design tab is shown counts as touching the design: leaving the tab
  // then asks whether to save.
  connect(ExcelRpt, &ReportSheet::CurrentCellChanged, this, [this](int, int) {
    if (tabRpt->currentIndex() == 1) mbDesignTouched = true;
  });

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}
