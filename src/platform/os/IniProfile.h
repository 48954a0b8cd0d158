#pragma once
// INI files read and written by the rules of the Windows profile-string functions, which the
// system's INI class and settings are built on:
//  - sections and keys are matched without regard to case; section names may hold "\"
//    ("SOFTWARE\Tavrix\qxrecords\Setting");
//  - a value is the text after the first "=", without surrounding blanks and without one pair
//    of matching surrounding quotes; keys are trimmed too; lines starting with ";" are comments;
//  - when a section or key occurs twice, the first one counts;
//  - nothing is cached: every call reads (and a write rewrites) the file, unless a ReadOnceScope
//    is alive (see there).
// Files are written as UTF-8 (a byte-order mark and CRLF line ends are kept when the file had
// them). A file without a byte-order mark that is not valid UTF-8 is read as GBK, as files of
// old installations are; the first write turns it into UTF-8.
#include <QString>
#include <QStringList>
#include <optional>

namespace IniProfile {

// While one is alive, each file is read once: later calls use the text already read, and
// writes through these functions keep that text current (the file is still written). For a
// stretch of work that reads the same few files many times, such as the start-up, during which
// nothing else writes them. Scopes may nest; the texts are dropped when the last one ends.
class ReadOnceScope {
 public:
  ReadOnceScope();
  ~ReadOnceScope();
  ReadOnceScope(const ReadOnceScope&) = delete;
  ReadOnceScope& operator=(const ReadOnceScope&) = delete;
};

// The value of key in section, cut to bufferSize - 1 characters (bufferSize counts the
// terminating NUL as the Windows call does). A missing file, section or key gives deflt (cut
// the same way). A key that is present with an empty value gives the empty string, not deflt:
// callers that treat "empty" as "missing" do so themselves.
QString ReadString(const QString& file, const QString& section, const QString& key,
                   const QString& deflt, int bufferSize);

// The whole value of key in section, or nothing when the file, section or key is missing.
std::optional<QString> Find(const QString& file, const QString& section, const QString& key);

// Writes key=value, creating the file, the section (at the end) and the key (after the
// section's last line) as needed; every other line is kept as it was. The folder is not
// created. Line feeds in value (and the carriage return of a CRLF) are written as blanks; a
// bare carriage return is kept. False when the file cannot be written.
bool WriteString(const QString& file, const QString& section, const QString& key,
                 const QString& value);

// Removes the key's line. True when the key is gone afterwards (also when it was never there).
bool DeleteKey(const QString& file, const QString& section, const QString& key);

// Removes the section: its header and every line up to the next section. True when the
// section is gone afterwards.
bool DeleteSection(const QString& file, const QString& section);

// Adds an empty section at the end when there is none of that name. True when it exists
// afterwards.
bool CreateSection(const QString& file, const QString& section);

// As GetPrivateProfileInt: deflt when the key is missing or empty; otherwise the leading
// whole number of the value (a sign, then digits), 0 when it does not start with one.
int ReadInt(const QString& file, const QString& section, const QString& key, int deflt);

// Section names in file order, each name once (first spelling).
QStringList Sections(const QString& file);

// Key names of a section in file order, each once (first spelling); empty when the section
// is missing.
QStringList Keys(const QString& file, const QString& section);

}  // namespace IniProfile
