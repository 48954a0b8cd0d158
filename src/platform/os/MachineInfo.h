#pragma once
// Who and where the program runs: the names and address the system records in its logs and
// login records.
#include <QString>

namespace MachineInfo {

// The login name: $USER, else the password database entry of the process's user.
QString OsUserName();

// The host name.
QString ComputerName();

// The first IPv4 address of an interface that is up and not loopback, as "a.b.c.d";
// "127.0.0.1" when there is none.
QString FirstIPv4();

}  // namespace MachineInfo
