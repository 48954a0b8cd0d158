#pragma once
// Code 128 symbols in code sets B and C. The text is written in code set B, except that a run
// of four or more digits at its end goes to code set C (after one digit in B when the run is
// odd); digit runs inside the text stay in code set B. Only printable ASCII can be written;
// any other character, and empty text, is refused with a message and draws nothing.
#include <QImage>
#include <QString>
#include <QVector>

namespace Code128 {

inline constexpr int kStartB = 104;
inline constexpr int kStartC = 105;
inline constexpr int kCodeC = 99;
inline constexpr int kStop = 106;

// The modules of a symbol value, "1" bar and "0" space: 11 modules for 0 to 105, 13 for the
// stop (with its termination bar).
QString Pattern(int value);

// The symbol values from the start character to the check character (the stop not included).
bool Symbols(const QString& text, QVector<int>& values, QString* error);

// Bar and space widths in modules, starting with a bar, from the start character to the end
// of the stop pattern.
bool Encode(const QString& text, QVector<int>& widths, QString* error);

// The picture: one pixel per module, bars 10 * height pixels high from y = 10, the first
// module at x = 12, 11 * (n + 3) + 25 pixels wide for n data symbols; with printText the text
// centred under the bars. A null image, with the message, when the text cannot be written.
QImage DrawCode128(int height, const QString& text, bool printText, QString* error);

}  // namespace Code128
