#pragma once
// The computer the program runs on: the login user, the computer name and a host's address.
// Start-up keeps the answers in gSys for the whole run; the operation log records them.
#include <QString>

namespace mdlMachine {

// The user's login name: $USER, else the password database entry of the process's user;
// empty when neither gives one.
QString GetLoginUserName();

// The dotted IPv4 address of a host. An empty name (after trimming) stands for this computer,
// whose first address on an interface that is up and not loopback is given. A name that does
// not resolve gives the empty text; nothing is shown or logged.
QString GetHostIP(const QString& hostName = QString());

// The computer name (at most 255 characters).
QString GetLocalComputerName();

}  // namespace mdlMachine
