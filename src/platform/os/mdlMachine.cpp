#include "platform/os/mdlMachine.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "common/Vb.h"
#include "platform/os/MachineInfo.h"

namespace mdlMachine {

QString GetLoginUserName() { return MachineInfo::OsUserName(); }

QString GetHostIP(const QString& hostName) {
  const QString name = vb::Trim(hostName);
  // The local host's own name resolves to 127.0.1.1 on Debian, which other computers cannot
  // reach and which the login records compare between computers: take the interface address.
  if (name.isEmpty()) return MachineInfo::FirstIPv4();

  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(name.toUtf8().constData(), nullptr, &hints, &found) != 0 || !found)
    return QString();
  QString ip;
  for (addrinfo* a = found; a && ip.isEmpty(); a = a->ai_next) {
    if (a->ai_family != AF_INET || !a->ai_addr) continue;
    char buf[INET_ADDRSTRLEN] = {};
    const in_addr addr = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr;
    if (inet_ntop(AF_INET, &addr, buf, sizeof buf)) ip = QString::fromLatin1(buf);
  }
  freeaddrinfo(found);
  return ip;
}

QString GetLocalComputerName() { return MachineInfo::ComputerName().left(255); }

}  // namespace mdlMachine
