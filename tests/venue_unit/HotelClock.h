#pragma once
// A fixed "now" for the venue unit's rules and the running module, both put back afterwards.
#include <QDateTime>

#include "system/SysGlobals.h"
#include "venue/clsHotel.h"

class HotelClockScope {
 public:
  explicit HotelClockScope(const QString& now, qint32 softID = 17) : softID_(gSoftID) {
    at(now);
    gSoftID = softID;
  }
  ~HotelClockScope() {
    clsHotel::Clock = nullptr;
    gSoftID = softID_;
  }
  // Moves the clock to another "yyyy-MM-dd HH:mm:ss".
  void at(const QString& now) {
    const QDateTime t = QDateTime::fromString(now, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    clsHotel::Clock = [t] { return t; };
  }

 private:
  qint32 softID_;
};
