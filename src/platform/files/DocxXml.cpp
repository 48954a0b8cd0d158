#include "platform/files/DocxXml.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "platform/files/WorkbookWriter.h"

namespace qxfiles::docxml {

DxNode* DxNode::add(std::unique_ptr<DxNode> kid, qsizetype at) {
  kid->parent = this;
  DxNode* raw = kid.get();
  if (at < 0 || at >= qsizetype(kids.size())) kids.push_back(std::move(kid));
  else kids.insert(kids.begin() + at, std::move(kid));
  return raw;
}

qsizetype DxNode::indexOf(const DxNode* kid) const {
  for (size_t i = 0; i < kids.size(); ++i)
    if (kids[i].get() == kid) return qsizetype(i);
  return -1;
}

std::unique_ptr<DxNode> DxElement(const QString& name) {
  auto n = std::make_unique<DxNode>();
  n->name = name;
  return n;
}

std::unique_ptr<DxNode> DxClone(const DxNode& from) {
  auto n = std::make_unique<DxNode>();
  n->kind = from.kind;
  n->name = from.name;
  n->attrs = from.attrs;
  n->text = from.text;
  n->cdata = from.cdata;
  for (const auto& k : from.kids) n->add(DxClone(*k));
  return n;
}

bool DxParse(const QByteArray& bytes, DxPart* part, QString* error) {
  QXmlStreamReader xml(bytes);
  // Names stay as written ("w:p"); declarations come as plain attributes and are written back.
  xml.setNamespaceProcessing(false);
  part->root = std::make_unique<DxNode>();
  part->root->kind = DxNode::Kind::Document;
  DxNode* cur = part->root.get();
  int depth = 0;
  while (!xml.atEnd()) {
    switch (xml.readNext()) {
      case QXmlStreamReader::StartDocument:
        part->hasDeclaration = !xml.documentVersion().isEmpty();
        part->standalone = xml.isStandaloneDocument();
        break;
      case QXmlStreamReader::StartElement: {
        // The tree is walked recursively (written, searched, copied, freed): a crafted part
        // nested deeper than any document would exhaust the stack.
        if (++depth > kDxMaxDepth) {
          *error = QStringLiteral("%1：元素嵌套超过%2层").arg(part->name).arg(kDxMaxDepth);
          part->root.reset();
          return false;
        }
        auto n = DxElement(xml.qualifiedName().toString());
        n->attrs = xml.attributes();
        cur = cur->add(std::move(n));
        break;
      }
      case QXmlStreamReader::EndElement:
        --depth;
        if (cur->parent) cur = cur->parent;
        break;
      case QXmlStreamReader::Characters: {
        auto n = std::make_unique<DxNode>();
        n->kind = DxNode::Kind::Text;
        n->text = xml.text().toString();
        n->cdata = xml.isCDATA();
        cur->add(std::move(n));
        break;
      }
      case QXmlStreamReader::Comment: {
        auto n = std::make_unique<DxNode>();
        n->kind = DxNode::Kind::Comment;
        n->text = xml.text().toString();
        cur->add(std::move(n));
        break;
      }
      case QXmlStreamReader::ProcessingInstruction: {
        auto n = std::make_unique<DxNode>();
        n->kind = DxNode::Kind::Pi;
        n->name = xml.processingInstructionTarget().toString();
        n->text = xml.processingInstructionData().toString();
        cur->add(std::move(n));
        break;
      }
      default: break;
    }
  }
  if (xml.hasError()) {
    *error = part->name + QStringLiteral(": ") + xml.errorString();
    return false;
  }
  return true;
}

void DxWriteNode(QXmlStreamWriter& w, const DxNode& n) {
  switch (n.kind) {
    case DxNode::Kind::Document:
      for (const auto& k : n.kids) DxWriteNode(w, *k);
      break;
    case DxNode::Kind::Element:
      w.writeStartElement(n.name);
      for (const QXmlStreamAttribute& a : n.attrs) w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
      for (const auto& k : n.kids) DxWriteNode(w, *k);
      w.writeEndElement();
      break;
    case DxNode::Kind::Text:
      if (n.cdata) w.writeCDATA(n.text);
      else w.writeCharacters(n.text);
      break;
    case DxNode::Kind::Comment: w.writeComment(n.text); break;
    case DxNode::Kind::Pi: w.writeProcessingInstruction(n.name, n.text); break;
  }
}

QByteArray DxWrite(const DxPart& part) {
  QByteArray out;
  QXmlStreamWriter w(&out);
  w.setAutoFormatting(false);
  if (part.hasDeclaration) {
    if (part.standalone) w.writeStartDocument(QStringLiteral("1.0"), true);
    else w.writeStartDocument(QStringLiteral("1.0"));
  }
  DxWriteNode(w, *part.root);
  w.writeEndDocument();
  return out;
}

// Elements below n (n included) in document order whose name is qname; the walk does not go
// below a match when `stopAtMatch`.
void DxFindAll(DxNode* n, QLatin1String qname, std::vector<DxNode*>& out, bool stopAtMatch) {
  if (n->is(qname)) {
    out.push_back(n);
    if (stopAtMatch) return;
  }
  for (const auto& k : n->kids) DxFindAll(k.get(), qname, out, stopAtMatch);
}

DxNode* DxFirst(DxNode* n, QLatin1String qname) {
  if (n->is(qname)) return n;
  for (const auto& k : n->kids)
    if (DxNode* f = DxFirst(k.get(), qname)) return f;
  return nullptr;
}

std::vector<DxNode*> DxChildren(DxNode* n, QLatin1String qname) {
  std::vector<DxNode*> out;
  for (const auto& k : n->kids)
    if (k->is(qname)) out.push_back(k.get());
  return out;
}

// The characters of a <w:t>.
QString DxTextOf(const DxNode* t) {
  QString s;
  for (const auto& k : t->kids)
    if (k->kind == DxNode::Kind::Text) s += k->text;
  return s;
}

// Sets the characters of a <w:t>, keeping leading and trailing blanks.
void DxSetText(DxNode* t, const QString& text) {
  t->kids.clear();
  if (!text.isEmpty()) {
    auto n = std::make_unique<DxNode>();
    n->kind = DxNode::Kind::Text;
    n->text = text;
    t->add(std::move(n));
  }
  if (!t->attrs.hasAttribute(QStringLiteral("xml:space")))
    t->attrs.append(QStringLiteral("xml:space"), QStringLiteral("preserve"));
}

// The visible text below n: every <w:t> in order.
QString DxAllText(DxNode* n) {
  std::vector<DxNode*> ts;
  DxFindAll(n, QLatin1String("w:t"), ts);
  QString s;
  for (DxNode* t : ts) s += DxTextOf(t);
  return s;
}

bool DxWriteFileAtomically(const QString& path, const std::function<bool(const QString& tmp, QString*)>& write,
                           QString* error) {
  TempBeside tmp(path);
  if (!tmp.Ok()) {
    *error = tmp.Error();
    return false;
  }
  if (!write(tmp.Path(), error)) return false;
  if (!tmp.Replace()) {
    *error = tmp.Error();
    return false;
  }
  return true;
}

}  // namespace qxfiles::docxml
