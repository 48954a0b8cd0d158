#pragma once
// The text of a PDF as a reader copies it out (pdftotext), unchanged, for tests that check what
// a written PDF says to a user's search and copy.
#include <QString>

namespace pdftext {

// True when pdftotext is installed. On CI (CI=true) it must be: tests fail there instead of
// skipping.
bool Available();
// The text of page `page` (from 1), or of every page when page is 0; a null text when pdftotext
// is not installed or cannot read the file.
QString Read(const QString& pdf, int page = 0);
// The text without any white space, for comparing texts whose spacing the reader changes.
QString Compact(const QString& text);
// The number of pages pdftotext finds (form feeds it writes); 0 when unreadable.
int PageCount(const QString& pdf);

}  // namespace pdftext
