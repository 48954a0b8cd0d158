// The venue unit's display texts and timing.
#include "venue/clsHotel.h"

QString clsHotel::HasXHSJ() const { return {}; }
QString clsHotel::GetYYTime(qint32) { return {}; }
qint64 clsHotel::MinutesPassed(const QDateTime&, const QDateTime&) { return 0; }
bool clsHotel::IsOverTime() const { return false; }
QString clsHotel::GetCellText(qint32) const { return {}; }
QString clsHotel::GetDetailText(qint32) { return {}; }
QString clsHotel::GetChildCodeList() { return {}; }
