// The venue mode's frame: opening (InitEx), the set-up on load, the common start and end of the
// loading, the confirm path, the keys and the left list.
#include "venue/VenueMode.h"

#include "bills/BillWidgets.h"
#include "bills/dlgOrder.h"
#include "platform/ui/FlexGrid.h"
#include "venue/clsHotel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mdlHotel {

VenueMode::VenueMode(dlgOrder& window) : w_(window) { BuildWidgets(); }

void VenueMode::BuildWidgets() {
  using mdlJxc::BillNamed;
  dlgOrder& w = w_;
  // The tree, the left list and its transfer buttons share the left column of the line area.
  frameLeft = BillNamed(new QWidget, "frameLeft");
  auto* left = new QVBoxLayout(frameLeft);
  left->setContentsMargins(0, 0, 0, 0);
  treeNavigate = BillNamed(new QTreeWidget, "treeNavigate");
  treeNavigate->setHeaderHidden(true);
  left->addWidget(treeNavigate, 1);
  if (FlexGrid* grdLeft = w.grdLeft()) {
    if (w.elcGrid && w.elcGrid->indexOf(grdLeft) == 0) w.elcGrid->replaceWidget(0, frameLeft);
    left->addWidget(grdLeft, 1);
  }
  auto* moves = new QHBoxLayout;
  cmdSelect[0] = BillNamed(new QPushButton(QStringLiteral("<<")), "cmdSelect");
  cmdSelect[1] = BillNamed(new QPushButton(QStringLiteral(">>")), "cmdSelect");
  for (int i = 0; i < 2; ++i) {
    cmdSelect[size_t(i)]->setProperty("Index", i);
    moves->addWidget(cmdSelect[size_t(i)]);
  }
  left->addLayout(moves);

  lblDate = BillNamed(new QLabel, "lblDate");
  lblTipMsg = BillNamed(new QLabel, "lblTipMsg");
  if (w.lblFlag && w.lblFlag->parentWidget())
    if (auto* grid = qobject_cast<QGridLayout*>(w.lblFlag->parentWidget()->layout())) {
      grid->addWidget(lblDate, 0, 6);
      grid->addWidget(lblTipMsg, 1, 6);
    }
  Timer1 = new QTimer(&w);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(1000);

  // The checkout's controls: the payment kinds in frameFkType, the amount on account and the
  // signed bill in frameQD.
  static const char* const kFkTypeCaptions[] = {"签单", "挂账", "免费", "退单", "退押金", "开发票"};
  if (w.frameFkType) {
    auto* fk = new QVBoxLayout(w.frameFkType);
    fk->setContentsMargins(2, 2, 2, 2);
    for (int i = 0; i < 6; ++i) {
      chkFkType[size_t(i)] = BillNamed(new QCheckBox(QString::fromUtf8(kFkTypeCaptions[i])), "chkFkType");
      chkFkType[size_t(i)]->setProperty("Index", i);
      fk->addWidget(chkFkType[size_t(i)]);
    }
    FrameGZ = BillNamed(new QWidget, "FrameGZ");
    auto* gz = new QVBoxLayout(FrameGZ);
    gz->setContentsMargins(0, 0, 0, 0);
    gz->addWidget(new QLabel(QStringLiteral("请输入挂账金额")));
    txtGZMoney = BillNamed(new QLineEdit, "txtGZMoney");
    gz->addWidget(txtGZMoney);
    FrameGZ->setVisible(false);
    fk->addWidget(FrameGZ);
    fk->addStretch(1);
  }
  if (w.frameQD) {
    auto* qd = new QGridLayout(w.frameQD);
    qd->setContentsMargins(2, 2, 2, 2);
    txtUser = BillNamed(new QLineEdit, "txtUser");
    txtPwd = BillNamed(new QLineEdit, "txtPwd");
    txtPwd->setEchoMode(QLineEdit::Password);
    txtQDMoney = BillNamed(new QLineEdit, "txtQDMoney");
    qd->addWidget(new QLabel(QStringLiteral("用户")), 0, 0);
    qd->addWidget(txtUser, 0, 1);
    qd->addWidget(new QLabel(QStringLiteral("密码")), 1, 0);
    qd->addWidget(txtPwd, 1, 1);
    qd->addWidget(new QLabel(QStringLiteral("签单金额")), 2, 0);
    qd->addWidget(txtQDMoney, 2, 1);
    cmdOK = BillNamed(new QPushButton(QStringLiteral("确定")), "cmdOK");
    cmdExit = BillNamed(new QPushButton(QStringLiteral("取消")), "cmdExit");
    qd->addWidget(cmdOK, 3, 0);
    qd->addWidget(cmdExit, 3, 1);
  }
}
VenueMode::~VenueMode() = default;

void VenueMode::InitEx(const HotelPtr& hotel, qint32 orderType, qint32 modal, qint32 objID, const QString& msg) {
  Q_UNUSED(orderType);
  Q_UNUSED(modal);
  Q_UNUSED(objID);
  Q_UNUSED(msg);
  mSrcHotel = hotel;
  mHotel = hotel ? hotel->Clone() : nullptr;
}

void VenueMode::SetKDModal(qint32 lType) { mlngKDModal = lType; }

void VenueMode::InitHotelForm() {
  LinesSetUp();
  CheckoutSetUp();
  LoadOrderEx();
}

bool VenueMode::LoadOrderEx() { return false; }

void VenueMode::RefreshOwnerList() {}

bool VenueMode::KeyPressed(int key, Qt::KeyboardModifiers modifiers) {
  Q_UNUSED(key);
  Q_UNUSED(modifiers);
  return false;
}

void VenueMode::LeftRowChanged(int row) { Q_UNUSED(row); }

void VenueMode::Closing() {}

void InstallVenueMode() {
  mdlJxc::VenueModeFactory() = [](dlgOrder& window) -> std::unique_ptr<mdlJxc::IVenueMode> {
    return std::make_unique<VenueMode>(window);
  };
}

}  // namespace mdlHotel
