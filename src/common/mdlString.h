#pragma once
// Text helpers shared by every module, and the reversible scrambling of stored passwords.
#include <QString>

namespace mdlString {

// Scrambles a password for storage: two letters/digits per GBK byte, different at almost
// every call. Empty in, empty out.
QString EncodePwd(const QString& pwd);

// Turns a scrambled password back into the password; the empty text when the argument is
// not a valid scrambled text (a damaged stored password behaves like an empty one).
QString DecodePwd(const QString& text);

// True when every character of the password survives the GBK bytes the scrambling stores
// (an emoji, or a character GBK lacks, would be stored as "?"). The password dialogs refuse
// the others with UnstorablePwdText.
bool IsStorablePwd(const QString& pwd);
QString UnstorablePwdText();

// The search key of a Chinese name: one character per input character (UTF-16 unit). GB2312
// level-1 characters give their pinyin initial by GBK code range (codes from 0xD4D1 up give
// "Z"), ASCII letters stay as they are, everything else gives "*".
QString GetPinyinInitials(const QString& text);

// The text without line feeds and carriage returns.
QString RemoveLineBreaks(const QString& text);

// An amount of money in Chinese capital numerals ("壹仟零壹元整", "伍角伍分", "负伍元整"),
// rounded to cents; the empty text from 10^16 on.
QString MoneyToChinese(double amount);

// The code after the given one: the run of digits starting at the first digit is counted up,
// keeping its width and whatever stands before and after it ("AB001" -> "AB002",
// "A99" -> "A100", "BM12X" -> "BM13X"); a code without digits gives "1".
QString NextCodeNumber(const QString& code);

// Percent-encodes the UTF-8 bytes of every character above 127; ASCII stays as it is.
QString UrlEncodeUtf8(const QString& text);

} // namespace mdlString
