#include "platform/os/MachineInfo.h"

#include <QSysInfo>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <pwd.h>
#include <unistd.h>

namespace MachineInfo {

QString OsUserName() {
  const QString user = qEnvironmentVariable("USER");
  if (!user.isEmpty()) return user;
  if (const passwd* pw = getpwuid(geteuid())) return QString::fromLocal8Bit(pw->pw_name);
  return QString();
}

QString ComputerName() { return QSysInfo::machineHostName(); }

QString FirstIPv4() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return QStringLiteral("127.0.0.1");
  QString found;
  for (ifaddrs* a = list; a && found.isEmpty(); a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
    if (!(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK)) continue;
    const in_addr addr = reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr;
    if ((ntohl(addr.s_addr) >> 24) == 127) continue;
    char buf[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &addr, buf, sizeof buf)) found = QString::fromLatin1(buf);
  }
  freeifaddrs(list);
  return found.isEmpty() ? QStringLiteral("127.0.0.1") : found;
}

}  // namespace MachineInfo
