#include "platform/files/DocxFill.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>
#include <vector>

#include "platform/files/DocxXml.h"

namespace qxfiles {

using namespace docxml;

namespace {

// The paragraph a <w:t> belongs to: its nearest <w:p>. A text box's paragraphs sit inside a
// run of an outer paragraph; they are paragraphs of their own.
DxNode* DxParagraphOf(DxNode* t) {
  for (DxNode* p = t->parent; p; p = p->parent)
    if (p->is(QLatin1String("w:p"))) return p;
  return nullptr;
}

// Replaces the placeholder in the runs of one paragraph; see the header for why it works on
// the paragraph's whole text. The hits are found in the paragraph's text as it was (the search
// goes on after each hit, never into an inserted value), then each run is rebuilt once: a
// paragraph of many hits costs its length, not its length per hit.
int DxReplaceInRuns(const std::vector<DxNode*>& ts, const QString& placeholder, const QString& value) {
  if (placeholder.isEmpty()) return 0;
  QString joined;
  std::vector<qsizetype> starts;
  starts.reserve(ts.size() + 1);
  for (DxNode* t : ts) {
    starts.push_back(joined.size());
    joined += DxTextOf(t);
  }
  starts.push_back(joined.size());
  std::vector<qsizetype> hits;
  for (qsizetype at = joined.indexOf(placeholder, 0, Qt::CaseInsensitive); at >= 0;
       at = joined.indexOf(placeholder, at + placeholder.size(), Qt::CaseInsensitive))
    hits.push_back(at);
  if (hits.empty()) return 0;
  // A hit's characters leave the runs they lie in; its value goes into the run where it begins.
  size_t h = 0;
  for (size_t i = 0; i < ts.size(); ++i) {
    const qsizetype begin = starts[i], end = starts[i + 1];
    if (begin == end) continue;
    while (h < hits.size() && hits[h] + placeholder.size() <= begin) ++h;
    if (h == hits.size() || hits[h] >= end) continue;  // no hit touches this run
    QString text;
    qsizetype pos = begin;
    for (size_t k = h; pos < end && k < hits.size() && hits[k] < end; ++k) {
      const qsizetype at = hits[k], over = at + placeholder.size();
      if (at >= pos) {
        text += QStringView(joined).mid(pos, at - pos);
        text += value;
      }
      pos = std::min(over, end);
    }
    if (pos < end) text += QStringView(joined).mid(pos, end - pos);
    DxSetText(ts[i], text);
  }
  return int(hits.size());
}

int DxReplaceInPart(DxNode* root, const QString& placeholder, const QString& value) {
  std::vector<DxNode*> ts;
  DxFindAll(root, QLatin1String("w:t"), ts);
  QHash<DxNode*, size_t> groupOf;
  std::vector<std::vector<DxNode*>> groups;
  for (DxNode* t : ts) {
    DxNode* p = DxParagraphOf(t);
    auto it = groupOf.find(p);
    if (it == groupOf.end()) {
      it = groupOf.insert(p, groups.size());
      groups.emplace_back();
    }
    groups[*it].push_back(t);
  }
  int count = 0;
  for (const auto& g : groups) count += DxReplaceInRuns(g, placeholder, value);
  return count;
}

}  // namespace

// One file of the package; named outside the file's private namespace because the document's
// data (declared in the header) holds them.
struct DxEntry {
  QString name;
  QByteArray bytes;
  QDateTime when;
  int part = -1;  // index into the parsed parts, -1 when kept as read
};

struct DocxData {
  std::vector<DxEntry> entries;
  std::vector<DxPart> parts;  // the main document, its headers and footers
  int main = -1;              // the main document's index in parts
  DxNode* body() const { return main < 0 ? nullptr : parts[size_t(main)].root.get(); }
  DxNode* table() const { return body() ? DxFirst(body(), QLatin1String("w:tbl")) : nullptr; }
  std::vector<DxNode*> rows() const {
    DxNode* t = table();
    return t ? DxChildren(t, QLatin1String("w:tr")) : std::vector<DxNode*>{};
  }
  DxNode* cell(int row, int col) const {
    const std::vector<DxNode*> r = rows();
    if (row < 1 || row > int(r.size())) return nullptr;
    const std::vector<DxNode*> cells = DxChildren(r[row - 1], QLatin1String("w:tc"));
    if (col < 1 || col > int(cells.size())) return nullptr;
    return cells[col - 1];
  }
};

namespace {

// Reads an open entry whole into *out; false when it holds more than cap bytes.
bool DxReadCapped(QuaZipFile& file, qint64 cap, QByteArray* out) {
  constexpr qint64 kChunk = 1 << 20;
  for (;;) {
    const QByteArray chunk = file.read(kChunk);
    if (chunk.isEmpty()) return true;
    if (out->size() + chunk.size() > cap) {
      out->clear();
      return false;
    }
    out->append(chunk);
  }
}

}  // namespace

DocxDocument::DocxDocument() : d_(std::make_unique<DocxData>()) {}
DocxDocument::~DocxDocument() = default;

bool DocxDocument::Load(const QString& path, QString* error) {
  d_ = std::make_unique<DocxData>();
  QuaZip zip(path);
  if (!zip.open(QuaZip::mdUnzip)) {
    *error = QStringLiteral("not a Word document (.docx): ") + path;
    return false;
  }
  static const QRegularExpression kHeaderFooter(QStringLiteral("^word/(header|footer)[0-9]*\\.xml$"),
                                                QRegularExpression::CaseInsensitiveOption);
  qint64 inflated = 0;
  for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
    QuaZipFileInfo64 info;
    if (!zip.getCurrentFileInfo(&info)) break;
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly)) {
      *error = QStringLiteral("cannot read ") + info.name + QStringLiteral(" in ") + path;
      d_ = std::make_unique<DocxData>();
      return false;
    }
    const bool isMain = info.name.compare(QLatin1String("word/document.xml"), Qt::CaseInsensitive) == 0;
    const bool isXml = isMain || kHeaderFooter.match(info.name).hasMatch();
    // Every entry is held inflated, and a parsed part takes many times its bytes: a small
    // crafted package could inflate past the memory there is. The sizes the zip states are
    // not trusted; the read stops at the cap.
    const qint64 own = isXml ? kDocxMaxXmlPart : kDocxMaxInflated;
    const bool byTotal = kDocxMaxInflated - inflated < own;
    DxEntry e{info.name, QByteArray(), info.dateTime, -1};
    if (!DxReadCapped(file, byTotal ? kDocxMaxInflated - inflated : own, &e.bytes)) {
      *error = byTotal ? QStringLiteral("Word 模板%1无法读取：解压后超过%2 MB").arg(path).arg(kDocxMaxInflated >> 20)
                       : QStringLiteral("Word 模板%1无法读取：%2解压后超过%3 MB").arg(path, info.name).arg(own >> 20);
      d_ = std::make_unique<DocxData>();
      return false;
    }
    inflated += e.bytes.size();
    file.close();
    if (isXml) {
      DxPart part;
      part.name = info.name;
      if (!DxParse(e.bytes, &part, error)) {
        *error = QStringLiteral("Word 模板%1无法读取：%2").arg(path, *error);
        d_ = std::make_unique<DocxData>();
        return false;
      }
      e.part = int(d_->parts.size());
      if (isMain) d_->main = e.part;
      d_->parts.push_back(std::move(part));
    }
    d_->entries.push_back(std::move(e));
  }
  zip.close();
  if (d_->main < 0) {
    *error = QStringLiteral("not a Word document (no word/document.xml): ") + path;
    d_ = std::make_unique<DocxData>();
    return false;
  }
  return true;
}

bool DocxDocument::Save(const QString& path, QString* error) const {
  return DxWriteFileAtomically(
      path,
      [this](const QString& tmp, QString* err) {
        QuaZip zip(tmp);
        if (!zip.open(QuaZip::mdCreate)) {
          *err = QStringLiteral("cannot create ") + tmp;
          return false;
        }
        for (const DxEntry& e : d_->entries) {
          QuaZipFile file(&zip);
          QuaZipNewInfo info(e.name);
          if (e.when.isValid()) info.dateTime = e.when;
          constexpr int kDeflated = 8;
          if (!file.open(QIODevice::WriteOnly, info, nullptr, 0, kDeflated, 6)) {
            *err = QStringLiteral("cannot write ") + e.name;
            return false;
          }
          const QByteArray bytes = e.part >= 0 ? DxWrite(d_->parts[size_t(e.part)]) : e.bytes;
          const bool ok = file.write(bytes) == bytes.size();
          file.close();
          if (!ok || file.getZipError() != ZIP_OK) {
            *err = QStringLiteral("cannot write ") + e.name;
            return false;
          }
        }
        zip.close();
        if (zip.getZipError() != ZIP_OK) {
          *err = QStringLiteral("cannot finish ") + tmp;
          return false;
        }
        return true;
      },
      error);
}

int DocxDocument::ReplaceAll(const QString& placeholder, const QString& value) {
  if (placeholder.isEmpty()) return 0;
  int count = 0;
  for (DxPart& p : d_->parts) count += DxReplaceInPart(p.root.get(), placeholder, value);
  return count;
}

bool DocxDocument::HasTable() const { return d_->table() != nullptr; }

int DocxDocument::RowCount() const { return int(d_->rows().size()); }

int DocxDocument::ColumnCount() const {
  DxNode* t = d_->table();
  if (!t) return 0;
  for (DxNode* grid : DxChildren(t, QLatin1String("w:tblGrid"))) {
    const int n = int(DxChildren(grid, QLatin1String("w:gridCol")).size());
    if (n > 0) return n;
  }
  int most = 0;
  for (DxNode* r : d_->rows()) most = qMax(most, int(DxChildren(r, QLatin1String("w:tc")).size()));
  return most;
}

QString DocxDocument::CellText(int row, int col) const {
  DxNode* c = d_->cell(row, col);
  if (!c) return QString();
  QString s = DxAllText(c);
  s.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QChar(7));
  return s.trimmed();
}

bool DocxDocument::SetCellText(int row, int col, const QString& text) {
  DxNode* c = d_->cell(row, col);
  if (!c) return false;
  // The look of the new text: the first run's properties.
  std::unique_ptr<DxNode> runProps;
  if (DxNode* r = DxFirst(c, QLatin1String("w:r")))
    for (const auto& k : r->kids)
      if (k->is(QLatin1String("w:rPr"))) runProps = DxClone(*k);
  std::vector<DxNode*> paras = DxChildren(c, QLatin1String("w:p"));
  DxNode* p = paras.empty() ? c->add(DxElement(QStringLiteral("w:p"))) : paras[0];
  // The cell keeps its properties and one paragraph; the paragraph keeps its properties.
  for (size_t i = c->kids.size(); i-- > 0;) {
    DxNode* k = c->kids[i].get();
    if (k != p && !k->is(QLatin1String("w:tcPr"))) c->kids.erase(c->kids.begin() + qsizetype(i));
  }
  for (size_t i = p->kids.size(); i-- > 0;)
    if (!p->kids[i]->is(QLatin1String("w:pPr"))) p->kids.erase(p->kids.begin() + qsizetype(i));
  DxNode* run = p->add(DxElement(QStringLiteral("w:r")));
  if (runProps) run->add(std::move(runProps));
  DxSetText(run->add(DxElement(QStringLiteral("w:t"))), text);
  return true;
}

bool DocxDocument::InsertRowCopies(int after, int like, int count) {
  DxNode* t = d_->table();
  const std::vector<DxNode*> r = d_->rows();
  if (!t || like < 1 || like > int(r.size()) || after < 0 || after > int(r.size())) return false;
  qsizetype at = after == 0 ? t->indexOf(r[0]) : t->indexOf(r[size_t(after - 1)]) + 1;
  for (int i = 0; i < count; ++i) t->add(DxClone(*r[size_t(like - 1)]), at++);
  return true;
}

namespace {

void DxBodyLines(DxNode* n, QStringList& lines) {
  if (n->is(QLatin1String("w:p"))) {
    lines << DxAllText(n);
    return;
  }
  if (n->is(QLatin1String("w:tbl"))) {
    for (DxNode* row : DxChildren(n, QLatin1String("w:tr"))) {
      QStringList cells;
      for (DxNode* c : DxChildren(row, QLatin1String("w:tc"))) cells << DxAllText(c);
      lines << cells.join(QLatin1Char('\t'));
    }
    return;
  }
  for (const auto& k : n->kids) DxBodyLines(k.get(), lines);
}

}  // namespace

QString DocxDocument::BodyText() const {
  QStringList lines;
  if (DxNode* b = d_->body()) DxBodyLines(b, lines);
  return lines.join(QLatin1Char('\n'));
}

}  // namespace qxfiles
