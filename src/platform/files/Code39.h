#pragma once
// Code 39 symbols as the code dialog draws them: nine elements per character, bars 1 pixel
// wide when narrow and 3 when wide, the text framed by "*", an optional check character
// (sum of the values mod 43) and an optional human-readable line.
#include <QImage>
#include <QString>

namespace Code39 {

inline constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";

// The value of a character (0 to 43, "*" 43), -1 for one Code 39 cannot write.
int Value(QChar c);

// The nine elements of a character, "1" wide and "0" narrow, bar first; empty for none.
QString Pattern(QChar c);

struct Options {
  int lineHeight = 50;     // bar height in pixels (0 counts as 50)
  bool printOpt = false;   // every space and gap one pixel wider
  bool addLabel = false;   // the text under the bars
  bool addCheck = false;   // the check character after the text
};

// The drawing of the text (in upper case). With a character Code 39 cannot write, the picture
// shows that character and " 字符无效" and no bars, valid is false and error says which.
// An empty text gives a blank picture and valid false.
QImage Draw(const QString& text, const Options& options, bool* valid, QString* error);

// The text with the check character appended, as the drawing encodes it (without the "*").
QString WithCheck(const QString& text);

}  // namespace Code39
