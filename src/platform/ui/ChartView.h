#pragma once
// A small chart drawn with QPainter: a pie (slices with their percentages and a legend), bars
// or a line over labelled points. It paints itself on screen and on any paint device (an
// image, a printer, a PDF writer), so what is shown is what is printed.
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QPainter;

class ChartView : public QWidget {
  Q_OBJECT

 public:
  enum class Kind { Pie = 1, Bar = 2, Line = 3 };

  explicit ChartView(QWidget* parent = nullptr);

  void SetKind(Kind kind);
  Kind GetKind() const { return kind_; }
  void SetTitle(const QString& title);
  QString Title() const { return title_; }
  // Removes every point.
  void Clear();
  // One point: its label (legend and axis) and its value.
  void AddPoint(const QString& label, double value);
  int PointCount() const { return int(values_.size()); }
  QString PointLabel(int i) const { return labels_.value(i); }
  double PointValue(int i) const { return values_.value(i); }
  // The share of point i in the whole, "0.00%" (a pie's slice label).
  QString PercentText(int i) const;

  // Draws the chart into the rectangle of any painter.
  void Render(QPainter& painter, const QRect& rect) const;
  // The chart as a picture of the given size (white background).
  QImage ToImage(const QSize& size) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void renderPie(QPainter& p, const QRect& area) const;
  void renderAxes(QPainter& p, const QRect& area) const;

  Kind kind_ = Kind::Pie;
  QString title_;
  QStringList labels_;
  QVector<double> values_;
};
