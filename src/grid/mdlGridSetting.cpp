/*
 * Formats names and numbers for splicing into SQL text and reads numbers back from cell text, with
 * 0 for whatever cannot be used.
 */
#include "grid/mdlGridSetting.h"

#include <QStringList>
#include <cmath>

#include "common/Vb.h"

namespace mdlGridSetting {

QString QuoteIdentifier(const QString& name) {
  QString n = name;
  n.replace(QLatin1Char(']'), QLatin1String("]]"));
  return QLatin1Char('[') + n + QLatin1Char(']');
}

QString SqlNumber(double value) {
  if (!std::isfinite(value)) return QStringLiteral("0");
  // The 1e15 bound keeps the cast well within qint64: 12.0 gives "12", while 2.5 takes the next
  // return.
  if (value == std::floor(value) && std::fabs(value) < 1e15)
    return QString::number(static_cast<qint64>(value));
  return QString::number(value, 'g', 15);
}

double NumberOfText(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty() || !vb::IsNumeric(t)) return 0;
  bool ok = false;
  const double v = vb::CDbl(t, &ok);
  return ok ? v : 0;
}

}  // namespace mdlGridSetting
