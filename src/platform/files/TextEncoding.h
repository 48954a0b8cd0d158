#pragma once
// Telling the encoding of text bytes that carry no byte-order mark, where more than one reads
// them without a fault: GBK bytes of common Chinese names are often valid UTF-8 (郑伟 reads as
// "֣ΰ"), and the byte pairs of Big5, EUC-KR and EUC-JP read as GBK characters. Each reading is
// weighed as the text a person writes: common Chinese, Japanese or Korean characters, accented
// letters inside Latin words, against rare characters, letters of one script alone or mixed
// with another in a word, symbols nobody types.
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace qxfiles {

// The writing a reading is weighed as: Chinese (GBK, Big5), Japanese, Korean, Western (Latin-1,
// Windows-1252), or Any for UTF-8, which holds every one.
enum class TextLanguage { Chinese, Japanese, Korean, Western, Any };

// How unlikely a text is as written text of the language, in rough bits: a common Chinese
// character costs 10, a rare one 15, an accented letter in a Latin word 5, the same letter
// standing alone 17. ASCII costs nothing. Text holding U+FFFD or a private-use character costs
// more than any real text.
double TextUnlikelihood(QStringView text, TextLanguage language);

// The bytes in an iconv encoding ("GB18030", "BIG5") as text; false at the first byte
// sequence the encoding does not hold.
bool DecodeStrictly(const char* encoding, const QByteArray& bytes, QString* text);

// Whether the GBK reading `gbk` of bytes that are valid UTF-8 (read as `utf8`) is the likelier:
// on a tie GBK, since a short GBK text is valid UTF-8 by chance far more often than UTF-8 text
// reads as Chinese.
bool GbkLikelierThanUtf8(const QString& gbk, const QString& utf8);

// The encoding other than GBK that bytes read whole as GBK (`gbk`) are in, as a person knows
// its name ("繁体中文 Big5"), when their reading in it is clearly the likelier one; empty
// otherwise. A text of a few characters may read as well in GBK as in another encoding and is
// then left to GBK: in generated lists, Big5 of up to 5 characters, EUC-KR of up to 5
// syllables, EUC-JP of up to 8 characters, Shift-JIS of up to 3; Latin-1 and Windows-1252
// none.
QString LikelierEncoding(const QByteArray& bytes, const QString& gbk);

}  // namespace qxfiles
