// Text templates (".txt", ".rtf") for the Word output: placeholders replaced in the text, the
// file written back in the encoding it came in.
#include <QFile>
#include <QStringDecoder>

#include "common/Gbk.h"
#include "platform/files/DocxFill.h"
#include "platform/files/DocxXml.h"
#include "platform/files/WorkbookReader.h"

namespace qxfiles {

using docxml::DxWriteFileAtomically;

int ReplaceAllText(QString& text, const QString& placeholder, const QString& value) {
  if (placeholder.isEmpty()) return 0;
  int count = 0;
  qsizetype from = 0;
  for (;;) {
    const qsizetype at = text.indexOf(placeholder, from, Qt::CaseInsensitive);
    if (at < 0) break;
    text.replace(at, placeholder.size(), value);
    from = at + value.size();
    ++count;
  }
  return count;
}

QString RtfEscape(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\\' || c == u'{' || c == u'}') {
      out += u'\\';
      out += c;
    } else if (c == u'\n') {
      out += QStringLiteral("\\line ");
    } else if (c == u'\r') {
      if (i + 1 >= text.size() || text[i + 1] != u'\n') out += QStringLiteral("\\line ");
    } else if (c.unicode() < 128) {
      out += c;
    } else {
      // RTF's \u takes a signed 16-bit number; "?" is what a reader without Unicode shows.
      out += QStringLiteral("\\u") + QString::number(qint16(c.unicode())) + u'?';
    }
  }
  return out;
}

bool LoadTextTemplate(const QString& path, bool rtf, TextTemplate* out, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("cannot read ") + path;
    return false;
  }
  const QByteArray bytes = f.readAll();
  if (rtf) {
    // RTF is 7-bit text; any 8-bit bytes of its code page pass through unchanged.
    out->text = QString::fromLatin1(bytes);
    out->encoding = TextTemplate::Encoding::Latin1;
    return true;
  }
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    out->text = QString::fromUtf8(bytes.mid(3));
    out->encoding = TextTemplate::Encoding::Utf8Bom;
    return true;
  }
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString asUtf8 = utf8.decode(bytes);
  if (!utf8.hasError()) {
    out->text = asUtf8;
    out->encoding = TextTemplate::Encoding::Utf8;
    return true;
  }
  out->text = DecodeTextBytes(bytes);
  out->encoding = TextTemplate::Encoding::Gb18030;
  return true;
}

bool SaveTextTemplate(const QString& path, const TextTemplate& tpl, QString* error) {
  QByteArray bytes;
  switch (tpl.encoding) {
    case TextTemplate::Encoding::Utf8: bytes = tpl.text.toUtf8(); break;
    case TextTemplate::Encoding::Utf8Bom: bytes = "\xEF\xBB\xBF" + tpl.text.toUtf8(); break;
    case TextTemplate::Encoding::Gb18030: bytes = ToGbk(tpl.text); break;
    case TextTemplate::Encoding::Latin1: bytes = tpl.text.toLatin1(); break;
  }
  return DxWriteFileAtomically(
      path,
      [&bytes](const QString& tmp, QString* err) {
        QFile f(tmp);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush()) {
          *err = QStringLiteral("cannot write ") + tmp;
          return false;
        }
        return true;
      },
      error);
}

}  // namespace qxfiles
