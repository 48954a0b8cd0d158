// The seam's conversions: VB file filters and VB colours.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

#include "platform/ui/ModalSeam.h"

TEST(ModalSeamHelpers, VbFilterToQtFilters) {
  const struct {
    const char* vb;
    QStringList qt;
  } cases[] = {
      {"Excel 文件(*.xls)|*.xls|所有文件(*.*)|*.*", {"Excel 文件(*.xls)", "所有文件(*)"}},
      {"报表文件(*.tab)|*.tab|报表文件(*.rpt)|*.rpt|所有文件(*.*)|*.*",
       {"报表文件(*.tab)", "报表文件(*.rpt)", "所有文件(*)"}},
      // Several patterns: Qt wants them apart by blanks.
      {"电子表格文件Excel(*.xls;*.xlsx)|*.xls;*.xlsx;", {"电子表格文件Excel(*.xls *.xlsx)"}},
      // The brackets do not list the patterns: the text stays, the patterns follow it.
      {"INI文件(*.ini)|*.sys|所有文件(*.*)|*.*", {"INI文件(*.ini) (*.sys)", "所有文件(*)"}},
      {"所有图片文件|*.jpg;*.bmp;*.png;*.ico;*.jpeg;*.gif;",
       {"所有图片文件 (*.jpg *.bmp *.png *.ico *.jpeg *.gif)"}},
      {"|*.txt", {"*.txt"}},
      // A description without its pattern is dropped.
      {"文本文件(*.txt)|*.txt|多余", {"文本文件(*.txt)"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(VbFilterToQtFilters(QString::fromUtf8(c.vb)), c.qt) << c.vb;
}

TEST(ModalSeamHelpers, VbColoursAreBGR) {
  EXPECT_EQ(FromVbColor(0x0000FF), QColor(255, 0, 0));
  EXPECT_EQ(FromVbColor(0xFF0000), QColor(0, 0, 255));
  EXPECT_EQ(FromVbColor(0x123456), QColor(0x56, 0x34, 0x12));
  EXPECT_EQ(ToVbColor(QColor(0x56, 0x34, 0x12)), 0x123456);
  EXPECT_EQ(ToVbColor(FromVbColor(0xC0FFEE)), 0xC0FFEE);
  // System colours come from the palette, not from their low bytes.
  const QPalette pal = QGuiApplication::palette();
  EXPECT_EQ(FromVbColor(int(0x80000005u)), pal.color(QPalette::Active, QPalette::Base));
  EXPECT_EQ(FromVbColor(int(0x80000018u)), pal.color(QPalette::Active, QPalette::ToolTipBase));
}
