// The controls of the renumbering options window.
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QVBoxLayout>

#include "app/dlgReCode.h"

namespace {

// Members of a control array share the name and carry their index.
template <class W>
W* ReCodeUiIndexed(W* w, const char* name, int index) {
  // The array members share one object name, so the "Index" property is what tells them apart. The
  // widget is handed back so that a control can be created, marked and stored in one expression.
  w->setObjectName(QString::fromLatin1(name));
  w->setProperty("Index", index);
  return w;
}

// A rule button whose caption leaves runs of blanks for the controls that stand in them: the
// controls are laid over the gaps, in order.
QWidget* ReCodeUiCaptionWithGaps(QWidget* parent, QRadioButton* opt, const QList<QWidget*>& inGaps) {
  // The row has no layout: everything in it is placed by hand, once, from the size hints and font
  // of this moment. The minimum size set below is what makes the outer layout reserve room for it.
  auto* row = new QWidget(parent);
  opt->setParent(row);
  const QSize hint = opt->sizeHint();
  opt->setGeometry(0, 0, hint.width(), hint.height());
  int height = hint.height();
  // The row is as tall as its tallest control and the others are centred in it. With a button 20
  // high and an edit field 24 high the row is 24 and the button moves down by 2.
  for (QWidget* w : inGaps) height = qMax(height, w->sizeHint().height());
  row->setMinimumSize(hint.width(), height);
  opt->move(0, (height - hint.height()) / 2);

  const QStyle* style = opt->style();
  // The caption is drawn to the right of the round indicator, so the gap positions, which are
  // measured in the text alone, must be shifted by this much.
  const int textLeft = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, opt) +
                       style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, opt);
  QString shown = opt->text();
  // The ampersand marks the shortcut key and is not drawn; left in, it would push every measured
  // position to the right.
  shown.remove(QLatin1Char('&'));
  const QFontMetrics fm(opt->font());
  // Only runs of four or more blanks are gaps; shorter ones remain ordinary spacing. A run at the
  // very end of the caption counts too.
  static const QRegularExpression kGap(QStringLiteral(" {4,}"));
  auto it = kGap.globalMatch(shown);
  for (QWidget* w : inGaps) {
    // With fewer gaps than controls, the remaining controls keep their former parent and position.
    if (!it.hasNext()) break;
    const QRegularExpressionMatch gap = it.next();
    // Four pixels stay free on each side of the control. With the text starting at 20, a gap
    // beginning 100 into it and 60 wide gives left 124 and width 52; the width never falls below
    // 16.
    const int left = textLeft + fm.horizontalAdvance(shown.left(gap.capturedStart())) + 4;
    const int width = qMax(16, fm.horizontalAdvance(gap.captured()) - 8);
    w->setParent(row);
    const int h = w->sizeHint().height();
    w->setGeometry(left, (height - h) / 2, width, h);
    // The control overlaps the radio button, so it must lie above it to be seen and to receive the
    // clicks.
    w->raise();
  }
  return row;
}

}  // namespace

void dlgReCode::BuildControls() {
  setObjectName(QStringLiteral("dlgReCode"));
  setWindowTitle(QStringLiteral("重新编码"));

  lblTip = new QLabel(QStringLiteral("重新编码后，编码将变得比较规范方便查找，强烈建议用户从其他数据源"
                                     "（Excel，Access等）导入数据后做一次重新编码工作"),
                      this);
  lblTip->setObjectName(QStringLiteral("lblTip"));
  lblTip->setWordWrap(true);
  lblTip2 = new QLabel(
      QStringLiteral("注意：对于商品资料编码，Code必须唯一，可以采用规则2或者3快速生成编码规则"), this);
  lblTip2->setObjectName(QStringLiteral("lblTip2"));
  lblTip2->setWordWrap(true);

  chkStartNo = new QCheckBox(QStringLiteral("应用起始编号"), this);
  chkStartNo->setObjectName(QStringLiteral("chkStartNo"));
  txtStartNo = new QLineEdit(this);
  txtStartNo->setObjectName(QStringLiteral("txtStartNo"));
  chkReCodeNull = new QCheckBox(QStringLiteral("只对空编码重新编码"), this);
  chkReCodeNull->setObjectName(QStringLiteral("chkReCodeNull"));

  auto* fraRange = new QGroupBox(QStringLiteral("编码范围"), this);
  grpRange = new QButtonGroup(this);
  optRange[0] = ReCodeUiIndexed(new QRadioButton(QStringLiteral("全部"), fraRange), "optRange", 0);
  optRange[1] = ReCodeUiIndexed(new QRadioButton(QStringLiteral("选定行"), fraRange), "optRange", 1);
  auto* rangeLayout = new QHBoxLayout(fraRange);
  for (int i = 0; i < 2; ++i) {
    // The id equals the array index, which is also the value that mlngRange documents: 0 for all
    // rows, 1 for the selected ones. Without an explicit id the group would assign negative
    // numbers of its own.
    grpRange->addButton(optRange[i], i);
    rangeLayout->addWidget(optRange[i]);
  }

  auto* fraType = new QGroupBox(QStringLiteral("重编编码 字段"), this);
  grpType = new QButtonGroup(this);
  optType[0] = ReCodeUiIndexed(new QRadioButton(QStringLiteral("编码Code"), fraType), "optType", 0);
  optType[1] = ReCodeUiIndexed(new QRadioButton(QStringLiteral("条码BarCode"), fraType), "optType", 1);
  auto* typeLayout = new QHBoxLayout(fraType);
  for (int i = 0; i < 2; ++i) {
    grpType->addButton(optType[i], i);
    typeLayout->addWidget(optType[i]);
  }

  auto* fraRule = new QGroupBox(QStringLiteral("编码规则"), this);
  grpReCodeType = new QButtonGroup(this);
  optReCodeType[0] = ReCodeUiIndexed(
      new QRadioButton(QStringLiteral("&1.按前最加前缀               编码长度为        "), fraRule),
      "optReCodeType", 0);
  optReCodeType[1] = ReCodeUiIndexed(
      new QRadioButton(QStringLiteral("&2.改变Code字段，Code=CodeEx               ID,针对商品资料编码"),
                       fraRule),
      "optReCodeType", 1);
  optReCodeType[2] = ReCodeUiIndexed(
      new QRadioButton(QStringLiteral("&3.改变CodeEx字段，CodeEx=Code             ID,针对商品资料编码"),
                       fraRule),
      "optReCodeType", 2);
  txtPreCode = new QLineEdit(QStringLiteral("A"), fraRule);
  txtPreCode->setObjectName(QStringLiteral("txtPreCode"));
  txtCodeLen = new QLineEdit(QStringLiteral("6"), fraRule);
  txtCodeLen->setObjectName(QStringLiteral("txtCodeLen"));
  chkAddTpye[0] = ReCodeUiIndexed(new QCheckBox(QStringLiteral("+"), fraRule), "chkAddTpye", 0);
  chkAddTpye[1] = ReCodeUiIndexed(new QCheckBox(QStringLiteral("+"), fraRule), "chkAddTpye", 1);
  auto* ruleLayout = new QVBoxLayout(fraRule);
  // The order of the list is the order of the gaps: the prefix field goes into the first, the
  // length field into the second.
  ruleLayout->addWidget(ReCodeUiCaptionWithGaps(fraRule, optReCodeType[0], {txtPreCode, txtCodeLen}));
  ruleLayout->addWidget(ReCodeUiCaptionWithGaps(fraRule, optReCodeType[1], {chkAddTpye[0]}));
  ruleLayout->addWidget(ReCodeUiCaptionWithGaps(fraRule, optReCodeType[2], {chkAddTpye[1]}));
  // Radio buttons exclude each other by themselves only among siblings, and each rule button now
  // has a row of its own as parent. This group is what keeps a single rule chosen.
  for (int i = 0; i < 3; ++i) grpReCodeType->addButton(optReCodeType[i], i);

  chkReCodeGroup = new QCheckBox(QStringLiteral("重新编码自动加上所在分组编码作为前缀"), this);
  chkReCodeGroup->setObjectName(QStringLiteral("chkReCodeGroup"));
  chkRecodeAutoExport = new QCheckBox(QStringLiteral("重新编码完毕后，自动导出编码对照表到Excel"), this);
  chkRecodeAutoExport->setObjectName(QStringLiteral("chkRecodeAutoExport"));

  cmdOk = new QPushButton(QStringLiteral("确定"), this);
  cmdOk->setObjectName(QStringLiteral("cmdOk"));
  cmdOk->setDefault(true);
  cmdCancel = new QPushButton(QStringLiteral("取消"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  // Without this, Cancel would become the default button while it has the focus, and Enter would
  // cancel instead of confirming.
  cmdCancel->setAutoDefault(false);

  auto* startRow = new QHBoxLayout;
  startRow->addWidget(chkStartNo);
  startRow->addWidget(txtStartNo);
  startRow->addWidget(chkReCodeNull);
  startRow->addStretch();
  auto* frames = new QHBoxLayout;
  frames->addWidget(fraRange);
  frames->addWidget(fraType);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOk);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblTip);
  layout->addWidget(lblTip2);
  layout->addLayout(startRow);
  layout->addLayout(frames);
  layout->addWidget(fraRule);
  layout->addWidget(chkReCodeGroup);
  layout->addWidget(chkRecodeAutoExport);
  layout->addLayout(buttons);
}
