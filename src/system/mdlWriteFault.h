#pragma once
// What a user reads when the database would not take a save, void or delete.
//
// The engine's own words ("database or disk is full [INSERT INTO ...]") mean nothing to a clerk
// and show the statement: they go to the error log, and the user reads the reason in Chinese:
// the disk is full, the data file cannot be written, another user is saving, or else the
// database refused the record. A text of the program's own, and a rule's refusal raised by the
// database in the user's words, are told as they are (without the statement).
#include <QString>

namespace mdlSystem {

enum class WriteFault {
  None,         // not the engine's text: a message already meant for the user
  DiskFull,     // no space left for the data file (or a file size limit reached)
  CannotWrite,  // the data file or its folder is read-only, or the disk failed
  OtherWriter,  // another copy of the program held the data file past the wait
  Refused,      // the database refused the statement for another reason
};

// The fault an error text tells. A server's text is told by the SQLSTATE it carries (its words
// are in the server's language); a data file's by its message; the engine's texts are known by
// that state, their message or the statement the data link quotes after it in brackets; any
// other text is None.
WriteFault WriteFaultOf(const QString& text);

// True when the failure is a column the table lacks (a data file or server database of an
// older structure): SQLSTATE 42703 on the server, "no such column" in a data file.
bool IsMissingColumn(const QString& text);

// The user's words for a fault (empty for None).
QString WriteFaultText(WriteFault fault);

// The reason a user reads for a failed write whose error text is `text`: for an engine text
// the fault in the user's words (after the program's own words that led it, "X：<engine>"
// giving "X：<reason>"), any other text as it is. An empty text is the database's refusal.
QString WriteFailureReason(const QString& text);
// The same, with an engine text written to the error log under source and procedure first.
QString LogWriteFailure(const QString& text, const QString& source, const QString& procedure);

}  // namespace mdlSystem
