// The controls of the import window, laid out once; behaviour lives in dlgImpData.cpp.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "exchange/dlgImpData.h"
#include "platform/ui/FlexGrid.h"

namespace {

// Builds one check box with its object name and caption. The caption arrives as a narrow literal
// holding Chinese text, so it is decoded as UTF-8; the name is plain ASCII. The parent owns the
// box, and the caller still has to place it in a layout.
QCheckBox* ImpUiCheck(QWidget* parent, const char* name, const char* text) {
  auto* box = new QCheckBox(QString::fromUtf8(text), parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

}  // namespace

// Creates the controls first and arranges them in layouts at the end, since the layouts take
// pointers that must already be set. It has to run once per window: the radio buttons and labels
// are appended to lists, and other methods address them by position.
void dlgImpData::BuildUi() {
  tbrTop = new QToolBar(this);
  tbrTop->setObjectName(QStringLiteral("tbrTop"));
  tbrTop->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const auto& [key, text] : {std::pair{"Import", "导入"}, std::pair{"Cancel", "取消"}, std::pair{"Exit", "退出"}}) {
    QAction* a = tbrTop->addAction(QString::fromUtf8(text));
    a->setObjectName(QString::fromLatin1(key));
    a->setProperty("Key", QString::fromLatin1(key));
    // The buttons share one handler, which tells them apart by the Key property, so a caption can
    // be reworded without touching the dispatch.
    connect(a, &QAction::triggered, this, [this, a] { tbrTop_ButtonClick(a->property("Key").toString()); });
  }

  FrameType = new QGroupBox(QStringLiteral("导入类型："), this);
  FrameType->setObjectName(QStringLiteral("FrameType"));
  auto* types = new QHBoxLayout(FrameType);
  int index = 0;
  for (const char* text : {"&1.电子表格(*.xls)", "&2.Access数据库(*.mdb)", "&3.CSV 文件(.csv)"}) {
    auto* opt = new QRadioButton(QString::fromUtf8(text), FrameType);
    opt->setObjectName(QStringLiteral("optDbType"));
    // The Index property matches the button's position in optDbType: 0, 1 and 2 in the order of
    // the captions.
    opt->setProperty("Index", index++);
    types->addWidget(opt);
    optDbType << opt;
  }
  optDbType[0]->setChecked(true);

  for (const char* text : {"从文件导入：", "工作表："}) {
    auto* label = new QLabel(QString::fromUtf8(text), this);
    label->setObjectName(QStringLiteral("lblTil"));
    // The size is read before the label is appended, so the file label gets 0 and the sheet label
    // gets 1.
    label->setProperty("Index", int(lblTil.size()));
    lblTil << label;
  }
  txtFile = new QLineEdit(this);
  txtFile->setObjectName(QStringLiteral("txtFile"));
  cmdBrow = new QPushButton(QStringLiteral("..."), this);
  cmdBrow->setObjectName(QStringLiteral("cmdBrow"));
  cmdBrowEx = new QPushButton(QStringLiteral("重新载入"), this);
  cmdBrowEx->setObjectName(QStringLiteral("cmdBrowEx"));
  cmbSheet = new QComboBox(this);
  cmbSheet->setObjectName(QStringLiteral("cmbSheet"));
  cmbSheet->setMinimumWidth(180);

  FrameRange = new QGroupBox(QStringLiteral("范围："), this);
  FrameRange->setObjectName(QStringLiteral("FrameRange"));
  auto* range = new QHBoxLayout(FrameRange);
  // Counting starts again for the second group; without this the range buttons would carry 3 and 4
  // instead of 0 and 1.
  index = 0;
  for (const char* text : {"全部行", "选定行"}) {
    // Radio buttons exclude each other within one parent, so giving these their own group box
    // keeps a range choice from clearing the file type.
    auto* opt = new QRadioButton(QString::fromUtf8(text), FrameRange);
    opt->setObjectName(QStringLiteral("optRang"));
    opt->setProperty("Index", index++);
    range->addWidget(opt);
    optRang << opt;
  }
  // Position 0 means all rows and position 1 the selected rows; Options and CheckImportReady rely
  // on that order.
  optRang[0]->setChecked(true);

  // This box serves two kinds of run: Options passes it on as checkCode, while ProcImpMtl uses it
  // to refuse goods already on the lines.
  chkCheck = ImpUiCheck(this, "chkCheck", "编码相同时弹出提示");
  chkCheckName = ImpUiCheck(this, "chkCheckName", "名称相同时弹出提示");
  chkCodeAuto = ImpUiCheck(this, "chkCodeAuto", "导入商品资料以编码自动加载");
  chkDftDate = ImpUiCheck(this, "chkDftDate", "日期为空时默认为当前日期");
  chkImpCol = ImpUiCheck(this, "chkImpCol", "编码相同时合并导入内容");
  chkImpRowPos = ImpUiCheck(this, "chkImpRowPos", "导入内容插入到选定行之后");
  chkAutoGroup = ImpUiCheck(this, "chkAutoGroup", "自动匹配分组");
  lblGroup = new QLabel(QStringLiteral("导入到分组："), this);
  lblGroup->setObjectName(QStringLiteral("lblGroup"));
  cmbGroup = new QComboBox(this);
  cmbGroup->setObjectName(QStringLiteral("cmbGroup"));
  cmbGroup->setMinimumWidth(160);

  grdTbl = new FlexGrid(this);
  grdTbl->setObjectName(QStringLiteral("grdTbl"));

  auto* source = new QGridLayout;
  source->addWidget(lblTil[0], 0, 0);
  source->addWidget(txtFile, 0, 1);
  source->addWidget(cmdBrow, 0, 2);
  source->addWidget(cmdBrowEx, 0, 3);
  source->addWidget(lblTil[1], 1, 0);
  source->addWidget(cmbSheet, 1, 1);
  source->setColumnStretch(1, 1);

  auto* options = new QGridLayout;
  options->addWidget(FrameRange, 0, 0, 2, 1);
  options->addWidget(chkCheck, 0, 1);
  options->addWidget(chkCheckName, 0, 2);
  options->addWidget(chkDftDate, 0, 3);
  options->addWidget(chkCodeAuto, 0, 4);
  options->addWidget(chkImpCol, 1, 1);
  options->addWidget(chkImpRowPos, 1, 2);
  options->addWidget(chkAutoGroup, 1, 3);
  auto* group = new QHBoxLayout;
  group->addWidget(lblGroup);
  group->addWidget(cmbGroup, 1);
  options->addLayout(group, 2, 1, 1, 3);
  // Column 5 holds no control and takes the spare width, which keeps the check boxes together on
  // the left.
  options->setColumnStretch(5, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tbrTop);
  layout->addWidget(FrameType);
  layout->addLayout(source);
  layout->addLayout(options);
  // Only the preview has a stretch factor, so extra window height goes to it.
  layout->addWidget(grdTbl, 1);
  resize(900, 600);
}
