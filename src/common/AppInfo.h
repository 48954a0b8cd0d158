#pragma once
#include <QString>

// The program's identity and folder, as the rest of the system sees them.
// The executable name is fixed (never taken from argv[0]) so that file names such as
// "<exe>Data.sys" and INI sections are the same in the program and in the tests.
namespace AppInfo {

inline constexpr const char* kExeName = "qxrecords";

// "qxrecords": the name used in file and database names, INI sections and messages.
QString ExeName();

// The program folder (App.Path): the folder of the executable unless overridden.
// Never ends with a separator.
QString Path();

// Points the program folder elsewhere (a test's temporary installation). Empty restores
// the executable's folder.
void SetPath(const QString& path);

// Without TZ the C library looks at /etc/localtime again for every local-time conversion,
// which dominates loading large lists with date columns. Naming the file once (when TZ is
// unset) keeps the same zone without the repeated look-ups. Call before any thread starts.
void PinLocalTimeZone();

}  // namespace AppInfo
