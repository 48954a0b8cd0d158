/*
 * Maps a page column's key to the kind of picker it opens and paints that cell's button in the
 * application's current palette; the two functions share no state.
 */
#include "approval/mdlInputPagesPick.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

namespace mdlInputPagesPick {

PickerCell PickerCellOf(const QString& key) {
  const QString k = key.toLower();
  if (k == QLatin1String("userlistsee") || k == QLatin1String("authmanlist") || k == QLatin1String("userlistperm"))
    return PickerCell::UserList;
  if (k == QLatin1String("execcont")) return PickerCell::CheckList;
  return PickerCell::None;
}

QPixmap CellButtonPicture(bool pressed) {
  constexpr int kSize = 16;
  QPixmap pm(kSize, kSize);
  const QPalette pal = QApplication::palette();
  pm.fill(pal.color(QPalette::Button));
  QPainter p(&pm);
  // A pressed button swaps its light and dark edges and moves its dots by one pixel.
  const QColor light = pal.color(QPalette::Light);
  const QColor shadow = pal.color(QPalette::Shadow);
  p.setPen(pressed ? shadow : light);
  p.drawLine(0, 0, kSize - 1, 0);
  p.drawLine(0, 0, 0, kSize - 1);
  // These two edges are drawn last, so they own the bottom-left and top-right corner pixels they
  // share with the first two.
  p.setPen(pressed ? light : shadow);
  p.drawLine(0, kSize - 1, kSize - 1, kSize - 1);
  p.drawLine(kSize - 1, 0, kSize - 1, kSize - 1);
  const int shift = pressed ? 1 : 0;
  // The 2-pixel dots start at x = 4, 7 and 10, or at 5, 8 and 11 when pressed.
  for (int i = 0; i < 3; ++i)
    p.fillRect(QRect(4 + i * 3 + shift, 10 + shift, 2, 2), pal.color(QPalette::ButtonText));
  return pm;
}

}  // namespace mdlInputPagesPick
