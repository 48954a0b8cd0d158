// The controls of the system settings window: the frame and its eight pages.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/os/clsPrint.h"
#include "platform/ui/FlexGrid.h"
#include "admin/dlgSysSet.h"

namespace {

// Returns the pointer it was given with its type unchanged, so a widget can be created, named and
// assigned in one expression. Controls of a group share one object name and differ only in the
// "Index" property: the third optEnter button is "optEnter" with Index 2, so the name alone does
// not single it out.
template <class W>
W* SysSetNamed(W* w, const char* name, int index = -1) {
  w->setObjectName(QString::fromLatin1(name));
  // 0 is a real index, the first of its group, so the test is >= 0; the default of -1 leaves the
  // property unset on a control that stands alone.
  if (index >= 0) w->setProperty("Index", index);
  return w;
}

// The box is created without a parent. It gets one when the caller adds it to a layout that
// belongs to a widget, so each box made here must also be placed.
QCheckBox* SysSetCheck(const char* name, const QString& caption, int index = -1) {
  return SysSetNamed(new QCheckBox(caption), name, index);
}

QLineEdit* SysSetText(const char* name, int index = -1) { return SysSetNamed(new QLineEdit, name, index); }

// Captions get no object name and no member, so nothing can look them up by name later.
QLabel* SysSetLabel(const QString& caption) { return new QLabel(caption); }

}  // namespace

// Creates the controls and stores them in the members, so it has to run before anything uses
// those. It is meant to run once per dialog: the control groups are filled with <<, and a second
// run would append duplicates behind the entries that fixed indexes refer to.
void dlgSysSet::BuildControls() {
  setObjectName(QStringLiteral("dlgSysSet"));
  setWindowTitle(QStringLiteral("系统选项"));
  // Passing this installs the layout on the dialog. Layouts nested below it hand their widgets to
  // the dialog as parent, which is why the widgets here are created without one.
  auto* root = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  // The stretch of 1 gives spare height to the tree and the pages; the button row, added last
  // without stretch, keeps its own height.
  root->addLayout(body, 1);

  treeNavigate = SysSetNamed(new QTreeWidget, "treeNavigate");
  treeNavigate->setHeaderHidden(true);
  treeNavigate->setMinimumWidth(150);
  // With the width held between 150 and 200, the rest of a widened window goes to the right
  // column, which has the stretch.
  treeNavigate->setMaximumWidth(200);
  body->addWidget(treeNavigate);

  auto* right = new QVBoxLayout;
  body->addLayout(right, 1);
  lblCaption = SysSetNamed(new QLabel, "lblCaption");
  // font() gives read access only, so a copy is made bold and set back. Starting from the label's
  // own font keeps its family and size.
  QFont captionFont = lblCaption->font();
  captionFont.setBold(true);
  lblCaption->setFont(captionFont);
  right->addWidget(lblCaption);
  // Only the tree chooses pages: a stack without a tab strip.
  TabMain = SysSetNamed(new QStackedWidget, "TabMain");
  right->addWidget(TabMain, 1);
  // Container order: "进销存", "文件", "颜色", "常规", "计费", "版本", "打印", "权限".
  TabMain->addWidget(BuildPageGoods());
  // The order of these calls fixes the stack index: the goods page is 0, this one 1, and so on up
  // to 7 for the rights page. The first page added becomes the current one until another is
  // chosen. Moving a call shifts the index of the pages after it.
  TabMain->addWidget(BuildPageFile());
  TabMain->addWidget(BuildPageColor());
  // Must follow BuildPageGoods. Both pages append to chkAutoCKTip, and this one then places entry
  // 1; built first, it would have only entry 0, and the index would be out of range.
  TabMain->addWidget(BuildPageGeneral());
  TabMain->addWidget(BuildPageBilling());
  TabMain->addWidget(BuildPageVersion());
  TabMain->addWidget(BuildPagePrint());
  TabMain->addWidget(BuildPageRights());

  auto* buttons = new QHBoxLayout;
  // The stretch ahead of the buttons pushes them to the right edge.
  buttons->addStretch(1);
  cmdOK = SysSetNamed(new QPushButton(QStringLiteral("确  定")), "cmdOK");
  cmdCancel = SysSetNamed(new QPushButton(QStringLiteral("取  消")), "cmdCancel");
  cmdApply = SysSetNamed(new QPushButton(QStringLiteral("应用(&A)")), "cmdApply");
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  buttons->addWidget(cmdApply);
  root->addLayout(buttons);
  // Set after the row has joined the root layout, because only then is the button a child of the
  // dialog, and setDefault registers it with the dialog it finds above it. Enter then presses it
  // unless another push button has the focus.
  cmdOK->setDefault(true);
}

// Like the other page builders, it returns a page without a parent; the stack takes ownership when
// BuildControls adds it.
QWidget* dlgSysSet::BuildPageGoods() {
  auto* page = SysSetNamed(new QWidget, "Page01K");
  // A stacked widget has no captions of its own, so each page carries its title in this property.
  page->setProperty("TabCaption", QStringLiteral("进销存"));
  auto* grid = new QGridLayout(page);

  auto* fraBill = new QGroupBox(QStringLiteral("制作单据选项"));
  auto* billBox = new QVBoxLayout(fraBill);
  chkNeedAudit = SysSetCheck("chkNeedAudit", QStringLiteral("单据过帐前需要审核"));
  chkAllowSameMakeOrder = SysSetCheck("chkAllowSameMakeOrder", QStringLiteral("单据制单和审核可以是同一个人"));
  chkAuditSame = SysSetCheck("chkAuditSame", QStringLiteral("单据审核和反审必须是同一个人"));
  chkOnlySeeMe = SysSetCheck("chkOnlySeeMe", QStringLiteral("无审核权限仅能看自己开单"));
  chkYYCheck = SysSetCheck("chkYYCheck", QStringLiteral("引用订单时只能引用审核"));
  chkDelState = SysSetCheck("chkDelState", QStringLiteral("单据不允许删除，自动作废"));
  chkPrintOne = SysSetCheck("chkPrintOne", QStringLiteral("非管理员权限不允许多次打印"));
  // The order in this list is the order on screen. The list copies the pointers, so the boxes must
  // have been created before it.
  for (QCheckBox* c : {chkNeedAudit, chkAllowSameMakeOrder, chkAuditSame, chkOnlySeeMe, chkYYCheck, chkDelState,
                       chkPrintOne})
    billBox->addWidget(c);
  grid->addWidget(fraBill, 0, 0);

  auto* fraStock = new QGroupBox(QStringLiteral("仓库选项设置"));
  auto* stockBox = new QVBoxLayout(fraStock);
  chkPrintExec = SysSetCheck("chkPrintExec", QStringLiteral("单据打印后自动变为执行状态"));
  chkAutoBuildLLD = SysSetCheck("chkAutoBuildLLD", QStringLiteral("采购入库时自动生成领料单"));
  chkTHAutoCalcDD = SysSetCheck("chkTHAutoCalcDD", QStringLiteral("退货时自动计算订单执行量"));
  // Entry 0 of a group split over two pages; entry 1 is made in BuildPageGeneral. The Index passed
  // here has to match the position in the list.
  chkAutoCKTip << SysSetCheck("chkAutoCKTip", QStringLiteral("当前库存不足时自动提醒"), 0);
  chkAllowFKCJZ = SysSetCheck("chkAllowFKCJZ", QStringLiteral("期末允许负库存结账"));
  chkAllowZeroKC = SysSetCheck("chkAllowZeroKC", QStringLiteral("允许负库存出库"));
  for (QCheckBox* c : {chkPrintExec, chkAutoBuildLLD, chkTHAutoCalcDD, chkAutoCKTip[0], chkAllowFKCJZ, chkAllowZeroKC})
    stockBox->addWidget(c);
  grid->addWidget(fraStock, 0, 1);

  auto* fraPrice = new QGroupBox(QStringLiteral("商品成本计算方式"));
  auto* priceBox = new QVBoxLayout(fraPrice);
  const QString priceCaptions[] = {QStringLiteral("固定单价"), QStringLiteral("采用加权平均"), QStringLiteral("平均价")};
  // The position in priceCaptions becomes the Index: 0 fixed price, 1 weighted average, 2 average
  // price. Reordering the captions would change what each index stands for. The buttons exclude
  // one another because they share the group box as parent, so no QButtonGroup is needed.
  for (int i = 0; i < 3; ++i) {
    optGoodsPriceCalcType << SysSetNamed(new QRadioButton(priceCaptions[i]), "optGoodsPriceCalcType", i);
    priceBox->addWidget(optGoodsPriceCalcType[i]);
  }
  grid->addWidget(fraPrice, 1, 0);

  auto* fraLen = new QGroupBox(QStringLiteral("工程量/金额 小数点位数"));
  auto* lenBox = new QGridLayout(fraLen);
  txtAmountDecimalLen = SysSetText("txtAmountDecimalLen");
  txtMoneyDecimalLen = SysSetText("txtMoneyDecimalLen");
  lenBox->addWidget(SysSetLabel(QStringLiteral("工程量小数点位数：")), 0, 0);
  lenBox->addWidget(txtAmountDecimalLen, 0, 1);
  lenBox->addWidget(SysSetLabel(QStringLiteral("金额小数点位数：")), 1, 0);
  lenBox->addWidget(txtMoneyDecimalLen, 1, 1);
  grid->addWidget(fraLen, 1, 1);

  auto* other = new QGridLayout;
  txtCess = SysSetText("txtCess");
  cmbBarCodeMode = SysSetNamed(new QComboBox, "cmbBarCodeMode");
  // Editable, so a format that is not in the list can be typed with the letters explained in the
  // caption below.
  cmbBarCodeMode->setEditable(true);
  other->addWidget(SysSetLabel(QStringLiteral("缺省税率(%)")), 0, 0);
  other->addWidget(txtCess, 0, 1);
  other->addWidget(SysSetLabel(QStringLiteral("电子秤条码格式")), 1, 0);
  other->addWidget(cmbBarCodeMode, 1, 1);
  other->addWidget(SysSetLabel(QStringLiteral("W商品代码 E表示金额码 N表示重量码 C表示校验码")), 2, 0, 1, 2);
  grid->addLayout(other, 2, 0, 1, 2);
  // Row 3 holds nothing and takes the spare height, which keeps the three used rows together at
  // the top.
  grid->setRowStretch(3, 1);
  return page;
}

QWidget* dlgSysSet::BuildPageFile() {
  auto* page = SysSetNamed(new QWidget, "Page02K");
  page->setProperty("TabCaption", QStringLiteral("文件"));
  auto* box = new QVBoxLayout(page);

  chkFileSaveDB = SysSetCheck("chkFileSaveDB", QStringLiteral("网络版文件内容存入到数据库中"));
  box->addWidget(chkFileSaveDB);
  auto* share = new QHBoxLayout;
  chkUseServerShare = SysSetCheck("chkUseServerShare", QStringLiteral("使用文件服务器共享"));
  txtServerSharePath = SysSetText("txtServerSharePath");
  // The doubled backslashes are C++ escapes; the hint reads \\Server\共享文件. It is only a hint:
  // text() stays empty until something is entered.
  txtServerSharePath->setPlaceholderText(QStringLiteral("\\\\Server\\共享文件"));
  share->addWidget(chkUseServerShare);
  share->addWidget(txtServerSharePath, 1);
  box->addLayout(share);

  FrameFTP = SysSetNamed(new QGroupBox(QStringLiteral("文件服务设置(设置FTP需要有相应的FTP服务)")), "FrameFTP");
  auto* ftp = new QGridLayout(FrameFTP);
  ftp->addWidget(SysSetLabel(QStringLiteral("图片保存模式")), 0, 0);
  // Index 0 is file mode and 1 is FTP mode. Sharing FrameFTP as parent makes the two buttons
  // exclusive.
  optImgSaveMode << SysSetNamed(new QRadioButton(QStringLiteral("文件模式")), "optImgSaveMode", 0);
  optImgSaveMode << SysSetNamed(new QRadioButton(QStringLiteral("FTP模式保存")), "optImgSaveMode", 1);
  ftp->addWidget(optImgSaveMode[0], 0, 1);
  ftp->addWidget(optImgSaveMode[1], 0, 2);
  txtServerFTP = SysSetText("txtServerFTP");
  txtServerHttp = SysSetText("txtServerHttp");
  txtFtpUser = SysSetText("txtFtpUser");
  txtFtpPwd = SysSetText("txtFtpPwd");
  // Masks the display only; text() still returns what was typed.
  txtFtpPwd->setEchoMode(QLineEdit::Password);
  cmbImgPath = SysSetNamed(new QComboBox, "cmbImgPath");
  // Pairs each caption with its input, typed as QWidget* so that line edits and the combo box fit
  // one table. The pointers are copied here, so the five controls have to exist already.
  const std::pair<const char*, QWidget*> rows[] = {{"FTP服务器", txtServerFTP},
                                                   {"HTTP服务器", txtServerHttp},
                                                   {"FTP用户名", txtFtpUser},
                                                   {"FTP密码", txtFtpPwd},
                                                   {"上传路径", cmbImgPath}};
  // Row 0 is taken by the save mode, so the inputs run from row 1 (FTP server) to row 5 (upload
  // path).
  int r = 1;
  for (const auto& [caption, w] : rows) {
    // The captions are plain char literals with Chinese text, so they are decoded as UTF-8;
    // fromLatin1, enough for the ASCII object names, would garble them.
    ftp->addWidget(SysSetLabel(QString::fromUtf8(caption)), r, 0);
    // Spans columns 1 and 2, so the input is as wide as the two mode buttons above it.
    ftp->addWidget(w, r, 1, 1, 2);
    ++r;
  }
  box->addWidget(FrameFTP);

  auto* fraPath = new QGroupBox(QStringLiteral("默认文件位置"));
  auto* pathBox = new QVBoxLayout(fraPath);
  grdFilePath = SysSetNamed(new FlexGrid, "grdFilePath");
  // The single row is the fixed header, so the grid starts without data rows. Column 0 is fixed as
  // well and gets neither key nor caption; the content columns start at 1.
  grdFilePath->SetRows(1);
  grdFilePath->SetCols(3);
  grdFilePath->SetFixedRows(1);
  grdFilePath->SetFixedCols(1);
  grdFilePath->SetColKey(1, QStringLiteral("Name"));
  grdFilePath->SetColKey(2, QStringLiteral("FilePath"));
  grdFilePath->SetTextMatrix(0, 1, QStringLiteral("名称"));
  grdFilePath->SetTextMatrix(0, 2, QStringLiteral("文件位置"));
  grdFilePath->SetColWidth(0, 200);
  grdFilePath->SetColWidth(1, 1500);
  grdFilePath->SetColWidth(2, 4500);
  grdFilePath->SetColComboList(2, QStringLiteral("..."));
  grdFilePath->SetEditable(flexEDKbdMouse);
  pathBox->addWidget(grdFilePath);
  box->addWidget(fraPath, 1);
  return page;
}

QWidget* dlgSysSet::BuildPageColor() {
  auto* page = SysSetNamed(new QWidget, "Page03K");
  page->setProperty("TabCaption", QStringLiteral("颜色"));
  auto* box = new QVBoxLayout(page);
  frameColor = SysSetNamed(new QGroupBox, "frameColor");
  auto* inner = new QVBoxLayout(frameColor);
  grdColor = SysSetNamed(new FlexGrid, "grdColor");
  // Columns as the colour helpers fill them: 1 Name1, 2 Name, 3 ForeColor, 4 BackColor.
  grdColor->SetRows(1);
  // Four content columns plus the fixed column 0. Keys, captions and combo lists below go by these
  // numbers, so a moved column has to be changed in each of them.
  grdColor->SetCols(5);
  grdColor->SetFixedRows(1);
  grdColor->SetFixedCols(1);
  grdColor->SetColKey(1, QStringLiteral("Name1"));
  grdColor->SetColKey(2, QStringLiteral("Name"));
  grdColor->SetColKey(3, QStringLiteral("ForeColor"));
  grdColor->SetColKey(4, QStringLiteral("BackColor"));
  grdColor->SetTextMatrix(0, 1, QStringLiteral("分类"));
  grdColor->SetTextMatrix(0, 2, QStringLiteral("名称"));
  grdColor->SetTextMatrix(0, 3, QStringLiteral("字体颜色"));
  grdColor->SetTextMatrix(0, 4, QStringLiteral("背景颜色"));
  grdColor->SetColWidth(0, 200);
  // Only the two colour columns get a combo list; the category and name columns have none.
  grdColor->SetColComboList(3, QStringLiteral("..."));
  grdColor->SetColComboList(4, QStringLiteral("..."));
  grdColor->SetEditable(flexEDKbdMouse);
  inner->addWidget(grdColor, 1);
  auto* buttons = new QHBoxLayout;
  cmdSetBackColor = SysSetNamed(new QPushButton(QStringLiteral("设置背景色")), "cmdSetBackColor");
  cmdResetColor = SysSetNamed(new QPushButton(QStringLiteral("恢复默认颜色(&R)")), "cmdResetColor");
  cmbFontSize = SysSetNamed(new QComboBox, "cmbFontSize");
  // Editable, so a size missing from the list can be entered.
  cmbFontSize->setEditable(true);
  buttons->addWidget(cmdSetBackColor);
  buttons->addWidget(cmdResetColor);
  buttons->addStretch(1);
  buttons->addWidget(SysSetLabel(QStringLiteral("字体")));
  buttons->addWidget(cmbFontSize);
  inner->addLayout(buttons);
  box->addWidget(frameColor);
  return page;
}

QWidget* dlgSysSet::BuildPageGeneral() {
  auto* page = SysSetNamed(new QWidget, "Page04K");
  page->setProperty("TabCaption", QStringLiteral("常规"));
  auto* box = new QVBoxLayout(page);

  auto* fraRemind = new QGroupBox(QStringLiteral("提醒设置"));
  auto* remind = new QGridLayout(fraRemind);
  chkShowRemind = SysSetCheck("chkShowRemind", QStringLiteral("软件启动后自动显示提醒内容"));
  chkRemindMinutes = SysSetCheck("chkRemindMinutes", QStringLiteral("自动显示提醒内容每间隔"));
  txtRemindMinutes = SysSetText("txtRemindMinutes");
  txtRemindMinutes->setMaximumWidth(60);
  remind->addWidget(chkShowRemind, 0, 0, 1, 3);
  // Row 1 reads as one sentence across three columns: the check box, the number, then "分钟再提示".
  // With 10 entered, it says to show the reminders again every 10 minutes. The check box above
  // spans the same three columns.
  remind->addWidget(chkRemindMinutes, 1, 0);
  remind->addWidget(txtRemindMinutes, 1, 1);
  remind->addWidget(SysSetLabel(QStringLiteral("分钟再提示")), 1, 2);
  box->addWidget(fraRemind);

  chkShowSysIcon = SysSetCheck("chkShowSysIcon", QStringLiteral("程序关闭时自动添加到托盘"));
  chkAutoLog = SysSetCheck("chkAutoLog", QStringLiteral("记录用户所有增加修改删除记录日志"));
  box->addWidget(chkShowSysIcon);
  box->addWidget(chkAutoLog);

  auto* fraEnter = new QGroupBox(QStringLiteral("按 Enter 键光标移动方向"));
  auto* enter = new QHBoxLayout(fraEnter);
  const QString enterCaptions[] = {QStringLiteral("【编码】-【数量】"), QStringLiteral("【编码】-【数量】-【单价】"),
                                   QStringLiteral("移动到下一列"), QStringLiteral("不移动")};
  // The Index follows enterCaptions: 0 code to quantity, 1 code, quantity and price, 2 next
  // column, 3 no move. The captions and the loop limit of 4 must change together.
  for (int i = 0; i < 4; ++i) {
    optEnter << SysSetNamed(new QRadioButton(enterCaptions[i]), "optEnter", i);
    enter->addWidget(optEnter[i]);
  }
  box->addWidget(fraEnter);
  chkAllowAppend = SysSetCheck("chkAllowAppend", QStringLiteral("按向下按钮自动增加一空白行"));
  box->addWidget(chkAllowAppend);

  auto* fraUse = new QGroupBox(QStringLiteral("消费设置"));
  auto* use = new QGridLayout(fraUse);
  cmbCK = SysSetNamed(new QComboBox, "cmbCK");
  cmbDept = SysSetNamed(new QComboBox, "cmbDept");
  cmbDftPriceType = SysSetNamed(new QComboBox, "cmbDftPriceType");
  // Warehouse and department accept typed text; cmbDftPriceType is left non-editable, so only a
  // listed entry can be chosen there.
  cmbCK->setEditable(true);
  cmbDept->setEditable(true);
  use->addWidget(SysSetLabel(QStringLiteral("默认仓库")), 0, 0);
  use->addWidget(cmbCK, 0, 1);
  use->addWidget(SysSetLabel(QStringLiteral("当前部门")), 1, 0);
  use->addWidget(cmbDept, 1, 1);
  use->addWidget(SysSetLabel(QStringLiteral("默认售价")), 2, 0);
  use->addWidget(cmbDftPriceType, 2, 1);
  // Becomes entry 1 only because BuildPageGoods has already appended entry 0; the next line relies
  // on that.
  chkAutoCKTip << SysSetCheck("chkAutoCKTip", QStringLiteral("在消费时 当前库存不足时自动提醒"), 1);
  use->addWidget(chkAutoCKTip[1], 3, 0, 1, 2);
  box->addWidget(fraUse);

  // Each row pairs a number of days with its own calendar-day switch: txtZDDays with
  // chkUseZRDaysLY, txtWHDays with chkUseZRDaysWH.
  auto* days = new QGridLayout;
  txtZDDays = SysSetText("txtZDDays");
  txtWHDays = SysSetText("txtWHDays");
  chkUseZRDaysLY = SysSetCheck("chkUseZRDaysLY", QStringLiteral("利用天数是否为自然天数"));
  chkUseZRDaysWH = SysSetCheck("chkUseZRDaysWH", QStringLiteral("完好天数是否为自然天数"));
  days->addWidget(SysSetLabel(QStringLiteral("每月制度总天数")), 0, 0);
  days->addWidget(txtZDDays, 0, 1);
  days->addWidget(chkUseZRDaysLY, 0, 2);
  days->addWidget(SysSetLabel(QStringLiteral("每月完好总天数")), 1, 0);
  days->addWidget(txtWHDays, 1, 1);
  days->addWidget(chkUseZRDaysWH, 1, 2);
  box->addLayout(days);
  box->addStretch(1);
  return page;
}

QWidget* dlgSysSet::BuildPageBilling() {
  auto* page = SysSetNamed(new QWidget, "PageBilling");
  page->setProperty("TabCaption", QStringLiteral("计费"));
  auto* box = new QVBoxLayout(page);
  // The boxes are made up front because the page does not place them in index order: the hourly
  // group uses 4, 7, 5 and 6, the daily group 0 to 3 and 8. Each has to be placed once below,
  // since only a layout gives it a parent.
  for (int i = 0; i < 9; ++i) txtJF << SysSetText("txtJF", i);
  // Created without captions: boxes 1 and 2 stand at the head of a line whose label serves as
  // their text, while 0 and 3 fill a row of their own and get captions next.
  for (int i = 0; i < 4; ++i) chkJF << SysSetNamed(new QCheckBox, "chkJF", i);
  chkJF[0]->setText(QStringLiteral("住店时间不足一天按1天计费"));
  chkJF[3]->setText(QStringLiteral("住店时间有0.5天时自动计算为一天"));
  // One line: the caption before the box, the box, the caption after it.
  auto line = [](QGridLayout* g, int row, QWidget* lead, const QString& before, QLineEdit* text,
                 const QString& after) {
    // Column 0 is counted even when there is no lead widget, so the caption is in column 1, the
    // input in 2 and the closing text in 3 on every line, and lines with and without a check box
    // stay aligned.
    int c = 0;
    if (lead) g->addWidget(lead, row, c);
    ++c;
    g->addWidget(new QLabel(before), row, c++);
    g->addWidget(text, row, c++);
    g->addWidget(new QLabel(after), row, c++);
  };
  auto* fraHour = new QGroupBox(QStringLiteral("钟点计费"));
  auto* hour = new QGridLayout(fraHour);
  line(hour, 0, nullptr, QStringLiteral("最少按"), txtJF[4], QStringLiteral("小时计费 可以适当宽限(分钟)"));
  // The line above ends in column 3 with a caption asking for grace minutes; this box in column 4
  // is the input for it.
  hour->addWidget(txtJF[7], 0, 4);
  line(hour, 1, chkJF[1], QStringLiteral("钟点房在"), txtJF[5], QStringLiteral("小时后自动转换为全天"));
  // Unlike the line above, which takes a number of hours, the caption here asks for a time of day
  // after which the room switches to full-day billing.
  line(hour, 2, chkJF[2], QStringLiteral("钟点房在"), txtJF[6], QStringLiteral("点后自动转换为全天"));
  box->addWidget(fraHour);
  auto* fraDay = new QGroupBox(QStringLiteral("全天计费"));
  auto* day = new QGridLayout(fraDay);
  line(day, 0, nullptr, QStringLiteral("客人开房时间在"), txtJF[0], QStringLiteral("之后按新的一天计费"));
  // By their captions, this line and the next are two steps for a late check-out: past the time in
  // txtJF[1] half a day is added, past the one in txtJF[2] a whole day. txtJF[3] is the grace in
  // minutes for the times above it.
  line(day, 1, nullptr, QStringLiteral("客人退房时间在"), txtJF[1], QStringLiteral("之后天数自动追加半天"));
  line(day, 2, nullptr, QStringLiteral("客人退房时间在"), txtJF[2], QStringLiteral("之后天数自动追加一天"));
  line(day, 3, nullptr, QStringLiteral("以上时间可宽限"), txtJF[3], QStringLiteral("分钟"));
  line(day, 4, nullptr, QStringLiteral("宾客结账时在"), txtJF[8], QStringLiteral("分钟之内为清理，之后自动变为可供"));
  // The span of 4 covers columns 0 to 3, the ones the line helper fills.
  day->addWidget(chkJF[0], 5, 0, 1, 4);
  day->addWidget(chkJF[3], 6, 0, 1, 4);
  box->addWidget(fraDay);
  box->addStretch(1);
  return page;
}

QWidget* dlgSysSet::BuildPageVersion() {
  auto* page = SysSetNamed(new QWidget, "Page07K");
  page->setProperty("TabCaption", QStringLiteral("版本"));
  auto* box = new QVBoxLayout(page);
  auto* fraVersion = new QGroupBox(QStringLiteral("版本"));
  auto* version = new QHBoxLayout(fraVersion);
  // The stand-alone edition under the caption users know it by (its data files are SQLite);
  // the network edition names the server it works on.
  optVersion << SysSetNamed(new QRadioButton(QStringLiteral("单机版(SQLite)")), "optVersion", 0);
  // The position in optVersion equals the Index: 0 for the stand-alone edition, 1 for the network
  // edition.
  optVersion << SysSetNamed(new QRadioButton(QStringLiteral("网络版(PostgreSQL)")), "optVersion", 1);
  version->addWidget(optVersion[0]);
  version->addWidget(optVersion[1]);
  box->addWidget(fraVersion);

  frameConnect = SysSetNamed(new QGroupBox(QStringLiteral("连接设置")), "frameConnect");
  // This local hides QObject::connect for the rest of the function; a signal connection added here
  // would have to be written as QObject::connect.
  auto* connect = new QGridLayout(frameConnect);
  txtServer = SysSetText("txtServer");
  txtDBName = SysSetText("txtDBName");
  txtUserName = SysSetText("txtUserName");
  txtPwd = SysSetText("txtPwd");
  txtPwd->setEchoMode(QLineEdit::Password);
  connect->addWidget(SysSetLabel(QStringLiteral("数据库服务器:")), 0, 0);
  connect->addWidget(txtServer, 0, 1);
  connect->addWidget(SysSetLabel(QStringLiteral("项目库:")), 1, 0);
  connect->addWidget(txtDBName, 1, 1);
  connect->addWidget(SysSetLabel(QStringLiteral("用户名：")), 2, 0);
  connect->addWidget(txtUserName, 2, 1);
  connect->addWidget(SysSetLabel(QStringLiteral("密码：")), 3, 0);
  connect->addWidget(txtPwd, 3, 1);
  cmdTest = SysSetNamed(new QPushButton(QStringLiteral("测试连接")), "cmdTest");
  // The alignment keeps the button at its natural size at the right edge of the cell instead of
  // letting it fill the column.
  connect->addWidget(cmdTest, 4, 1, Qt::AlignRight);
  box->addWidget(frameConnect);

  FrameSoftVer = SysSetNamed(new QGroupBox(QStringLiteral("软件升级存放目录")), "FrameSoftVer");
  auto* soft = new QGridLayout(FrameSoftVer);
  txtSoftVerDB = SysSetText("txtSoftVerDB");
  txtSoftVerPath = SysSetText("txtSoftVerPath");
  // A second set of credentials, under the same captions as txtUserName and txtPwd in the
  // connection group; the two pairs are separate controls and easily confused.
  txtSoftVerUser = SysSetText("txtSoftVerUser");
  txtSoftVerPwd = SysSetText("txtSoftVerPwd");
  txtSoftVerPwd->setEchoMode(QLineEdit::Password);
  soft->addWidget(SysSetLabel(QStringLiteral("数据库中软件版本号")), 0, 0);
  soft->addWidget(txtSoftVerDB, 0, 1);
  soft->addWidget(SysSetLabel(QStringLiteral("升级软件存放目录")), 1, 0);
  soft->addWidget(txtSoftVerPath, 1, 1);
  soft->addWidget(SysSetLabel(QStringLiteral("用户名：")), 2, 0);
  soft->addWidget(txtSoftVerUser, 2, 1);
  soft->addWidget(SysSetLabel(QStringLiteral("密码：")), 3, 0);
  soft->addWidget(txtSoftVerPwd, 3, 1);
  box->addWidget(FrameSoftVer);
  box->addStretch(1);
  return page;
}

QWidget* dlgSysSet::BuildPagePrint() {
  auto* page = SysSetNamed(new QWidget, "Page08K");
  page->setProperty("TabCaption", QStringLiteral("打印"));
  auto* box = new QVBoxLayout(page);
  auto* fraPrint = new QGroupBox(QStringLiteral("打印设置"));
  auto* print = new QGridLayout(fraPrint);
  chkPrintAfter = SysSetCheck("chkPrintAfter", QStringLiteral("启用统一后厨打印"));
  // Entry 0 is the front-desk printer. Entry 1 belongs to kitchen printing and shares its row with
  // chkPrintAfter.
  cmbPrint << SysSetNamed(new QComboBox, "cmbPrint", 0) << SysSetNamed(new QComboBox, "cmbPrint", 1);
  cmbPrint[0]->setEditable(true);
  cmbPrint[1]->setEditable(true);
  print->addWidget(SysSetLabel(QStringLiteral("前台打印机")), 0, 0);
  print->addWidget(cmbPrint[0], 0, 1);
  print->addWidget(chkPrintAfter, 1, 0);
  print->addWidget(cmbPrint[1], 1, 1);
  // Shown when the print system lists no printer: the boxes stay empty then.
  lblNoPrinter = SysSetNamed(new QLabel(clsPrint::NoPrinterText()), "lblNoPrinter");
  lblNoPrinter->setWordWrap(true);
  // An explicit hide outlasts the showing of the page, so the label stays hidden until it is made
  // visible itself.
  lblNoPrinter->setVisible(false);
  print->addWidget(lblNoPrinter, 2, 0, 1, 2);
  box->addWidget(fraPrint);

  framePrintType = SysSetNamed(new QGroupBox, "framePrintType");
  auto* type = new QVBoxLayout(framePrintType);
  chkPrintByType = SysSetCheck("chkPrintByType", QStringLiteral("按照商品类别设置后厨打印"));
  type->addWidget(chkPrintByType);
  grdPrint = SysSetNamed(new FlexGrid, "grdPrint");
  grdPrint->SetRows(1);
  grdPrint->SetCols(5);
  grdPrint->SetFixedRows(1);
  grdPrint->SetFixedCols(1);
  // The empty first entries make the array position equal the column number: keys[4] and
  // captions[4] belong to column 4. That is why the loop starts at 1.
  const char* keys[] = {"", "ID", "Code", "Name", "DftPrint"};
  const QString captions[] = {QString(), QStringLiteral("ID"), QStringLiteral("编码"), QStringLiteral("类别"),
                              QStringLiteral("打印机")};
  for (int c = 1; c < 5; ++c) {
    grdPrint->SetColKey(c, QString::fromLatin1(keys[c]));
    grdPrint->SetTextMatrix(0, c, captions[c]);
  }
  // The ID keeps its column but is not shown, so users see code, category and printer.
  grdPrint->SetColHidden(1, true);
  grdPrint->SetColWidth(0, 200);
  grdPrint->SetColWidth(4, 3000);
  grdPrint->SetEditable(flexEDKbdMouse);
  type->addWidget(grdPrint, 1);
  box->addWidget(framePrintType, 1);
  return page;
}

QWidget* dlgSysSet::BuildPageRights() {
  auto* page = SysSetNamed(new QWidget, "PageRights");
  page->setProperty("TabCaption", QStringLiteral("权限"));
  auto* box = new QVBoxLayout(page);
  auto* fraDept = new QGroupBox(QStringLiteral("部门选项"));
  auto* dept = new QVBoxLayout(fraDept);
  chkUseSysGDept = SysSetCheck("chkUseSysGDept", QStringLiteral("使用用户分组作为部门资料"));
  chkUseDftDept = SysSetCheck("chkUseDftDept", QStringLiteral("使用用户所在部门作为缺省部门"));
  chkMergeDeptGroup = SysSetCheck("chkMergeDeptGroup", QStringLiteral("人事资料部门和分组合并"));
  dept->addWidget(chkUseSysGDept);
  dept->addWidget(chkUseDftDept);
  dept->addWidget(chkMergeDeptGroup);
  box->addWidget(fraDept);
  auto* fraRights = new QGroupBox(QStringLiteral("权限控制"));
  auto* rights = new QVBoxLayout(fraRights);
  // One of three limits for users without audit rights, going by the captions: this one covers
  // changing and deleting others' bills, chkOnlySeeMe on the goods page limits viewing to their
  // own, and chkOnlySeeDept limits it to their department.
  chkOnlyOperMe = SysSetCheck("chkOnlyOperMe", QStringLiteral("无审核权限仅能修改删除自己的单据"));
  chkPrintFlagAuth = SysSetCheck("chkPrintFlagAuth", QStringLiteral("单据未完成最后审批流程不允许打印"));
  chkOnlySeeDept = SysSetCheck("chkOnlySeeDept", QStringLiteral("无单据审核权限只能看本部门资料"));
  rights->addWidget(chkOnlyOperMe);
  rights->addWidget(chkPrintFlagAuth);
  rights->addWidget(chkOnlySeeDept);
  box->addWidget(fraRights);
  box->addStretch(1);
  return page;
}
