#include "platform/ui/ChartView.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>

namespace {

QColor SliceColor(int i) {
  static const QColor colors[] = {QColor(0x4e, 0x79, 0xa7), QColor(0xf2, 0x8e, 0x2b),
                                  QColor(0xe1, 0x57, 0x59), QColor(0x76, 0xb7, 0xb2),
                                  QColor(0x59, 0xa1, 0x4f), QColor(0xed, 0xc9, 0x48),
                                  QColor(0xb0, 0x7a, 0xa1), QColor(0xff, 0x9d, 0xa7),
                                  QColor(0x9c, 0x75, 0x5f), QColor(0xba, 0xb0, 0xac)};
  return colors[i % int(std::size(colors))];
}

QString NumberText(double v) {
  return qFuzzyCompare(v, std::round(v)) ? QString::number(qint64(std::round(v)))
                                          : QString::number(v, 'f', 2);
}

}  // namespace

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("msChartRpt"));
  setMinimumSize(200, 150);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
}

void ChartView::SetKind(Kind kind) {
  kind_ = kind;
  update();
}

void ChartView::SetTitle(const QString& title) {
  title_ = title;
  update();
}

void ChartView::Clear() {
  labels_.clear();
  values_.clear();
  update();
}

void ChartView::AddPoint(const QString& label, double value) {
  labels_ << label;
  values_ << value;
  update();
}

QString ChartView::PercentText(int i) const {
  double total = 0;
  for (double v : values_) total += qMax(v, 0.0);
  if (i < 0 || i >= values_.size() || total <= 0) return QStringLiteral("0.00%");
  return QString::number(qMax(values_[i], 0.0) * 100.0 / total, 'f', 2) + QLatin1Char('%');
}

void ChartView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  Render(p, rect());
}

QImage ChartView::ToImage(const QSize& size) const {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  Render(p, QRect(QPoint(0, 0), size));
  return image;
}

void ChartView::Render(QPainter& p, const QRect& rect) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect, Qt::white);
  // Sizes follow the target: a printer's page has many more dots than the screen.
  const int unit = qMax(1, qMin(rect.width(), rect.height()) / 40);
  QFont font = p.font();
  font.setPixelSize(qMax(10, unit * 2));
  p.setFont(font);
  QRect area = rect.adjusted(unit, unit, -unit, -unit);
  if (!title_.isEmpty()) {
    QFont tf = font;
    tf.setBold(true);
    tf.setPixelSize(font.pixelSize() * 5 / 4);
    p.setFont(tf);
    const int h = p.fontMetrics().height();
    p.setPen(Qt::black);
    p.drawText(QRect(area.left(), area.top(), area.width(), h), Qt::AlignCenter, title_);
    area.setTop(area.top() + h + unit);
    p.setFont(font);
  }
  if (!values_.isEmpty() && area.width() > 10 && area.height() > 10) {
    if (kind_ == Kind::Pie)
      renderPie(p, area);
    else
      renderAxes(p, area);
  }
  p.restore();
}

void ChartView::renderPie(QPainter& p, const QRect& area) const {
  const QFontMetrics fm = p.fontMetrics();
  const int lineH = fm.height();
  // The legend on the right: a colour box and "i. label" per slice.
  int legendW = 0;
  for (int i = 0; i < labels_.size(); ++i) legendW = qMax(legendW, fm.horizontalAdvance(labels_[i]));
  legendW = qMin(legendW + lineH * 2, area.width() / 3);
  const QRect legend(area.right() - legendW, area.top(), legendW, area.height());
  const QRect pieArea(area.left(), area.top(), area.width() - legendW - lineH, area.height());
  // Room around the pie for the percentage labels placed outside the slices.
  const int margin = fm.horizontalAdvance(QStringLiteral("100.00%")) + lineH / 2;
  const int d = qMax(10, qMin(pieArea.width() - 2 * margin, pieArea.height() - 2 * lineH));
  const QRectF pie(pieArea.center().x() - d / 2.0, pieArea.center().y() - d / 2.0, d, d);

  double total = 0;
  for (double v : values_) total += qMax(v, 0.0);
  double angle = 90.0;  // from twelve o'clock, clockwise
  for (int i = 0; i < values_.size(); ++i) {
    const double v = qMax(values_[i], 0.0);
    const double span = total > 0 ? -v / total * 360.0 : 0.0;
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(SliceColor(i));
    p.drawPie(pie, int(angle * 16), int(span * 16));
    if (span != 0.0) {
      const double mid = qDegreesToRadians(angle + span / 2);
      const QPointF c = pie.center();
      const double r = d / 2.0 + lineH * 0.8;
      const QPointF at(c.x() + r * std::cos(mid), c.y() - r * std::sin(mid));
      const QString text = PercentText(i);
      const int w = fm.horizontalAdvance(text);
      p.setPen(Qt::black);
      p.drawText(QRectF(at.x() - w / 2.0, at.y() - lineH / 2.0, w, lineH), Qt::AlignCenter, text);
    }
    angle += span;
  }
  int y = legend.top();
  for (int i = 0; i < labels_.size() && y + lineH <= legend.bottom(); ++i, y += lineH + 2) {
    p.setPen(Qt::NoPen);
    p.setBrush(SliceColor(i));
    p.drawRect(QRect(legend.left(), y + lineH / 4, lineH / 2, lineH / 2));
    p.setPen(Qt::black);
    p.drawText(QRect(legend.left() + lineH, y, legend.width() - lineH, lineH),
               Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(labels_[i], Qt::ElideRight, legend.width() - lineH));
  }
}

void ChartView::renderAxes(QPainter& p, const QRect& area) const {
  const QFontMetrics fm = p.fontMetrics();
  const int lineH = fm.height();
  double top = 0, bottom = 0;
  for (double v : values_) {
    top = qMax(top, v);
    bottom = qMin(bottom, v);
  }
  if (top == bottom) top = bottom + 1;
  const int axisW = qMax(fm.horizontalAdvance(NumberText(top)), fm.horizontalAdvance(NumberText(bottom))) + lineH / 2;
  const QRect plot(area.left() + axisW, area.top() + lineH, area.width() - axisW, area.height() - 3 * lineH);
  if (plot.width() < 4 || plot.height() < 4) return;
  auto yOf = [&](double v) { return plot.bottom() - (v - bottom) / (top - bottom) * plot.height(); };
  p.setPen(Qt::gray);
  p.drawLine(plot.bottomLeft(), plot.bottomRight());
  p.drawLine(plot.topLeft(), plot.bottomLeft());
  for (double v : {bottom, (bottom + top) / 2, top}) {
    const int y = int(yOf(v));
    p.setPen(QColor(0xdd, 0xdd, 0xdd));
    p.drawLine(plot.left(), y, plot.right(), y);
    p.setPen(Qt::black);
    p.drawText(QRect(area.left(), y - lineH / 2, axisW - lineH / 4, lineH), Qt::AlignRight | Qt::AlignVCenter,
               NumberText(v));
  }
  const int n = int(values_.size());
  const double step = double(plot.width()) / n;
  QPainterPath line;
  for (int i = 0; i < n; ++i) {
    const double cx = plot.left() + step * (i + 0.5);
    const double y = yOf(values_[i]);
    if (kind_ == Kind::Bar) {
      const double w = step * 0.6;
      p.setPen(Qt::NoPen);
      p.setBrush(SliceColor(i));
      p.drawRect(QRectF(cx - w / 2, qMin(y, yOf(0)), w, qAbs(yOf(0) - y)));
    } else {
      if (i == 0)
        line.moveTo(cx, y);
      else
        line.lineTo(cx, y);
    }
    p.setPen(Qt::black);
    p.drawText(QRectF(cx - step / 2, y - lineH * 1.1, step, lineH), Qt::AlignCenter, NumberText(values_[i]));
    p.drawText(QRectF(cx - step / 2, plot.bottom() + 2, step, lineH), Qt::AlignCenter,
               fm.elidedText(labels_[i], Qt::ElideRight, int(step)));
  }
  if (kind_ == Kind::Line) {
    p.setPen(QPen(SliceColor(0), qMax(2, lineH / 6)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
  }
}
