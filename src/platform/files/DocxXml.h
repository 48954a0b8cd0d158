#pragma once
// The light XML tree the Word filler works on (platform/files/DocxFill.h). Qt's DOM drops text
// nodes made only of blanks, and Word keeps meaningful blanks in exactly such nodes
// (<w:t xml:space="preserve"> </w:t>), so the parts are held in a tree of ours that keeps every
// character, names as written (prefixes included) and attributes in their order. For the
// filler's files only.
#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <QXmlStreamAttributes>
#include <functional>
#include <memory>
#include <vector>

namespace qxfiles::docxml {

struct DxNode {
  enum class Kind { Document, Element, Text, Comment, Pi };
  Kind kind = Kind::Element;
  QString name;  // element: qualified name; processing instruction: target
  QXmlStreamAttributes attrs;
  QString text;  // text, comment, processing instruction data
  bool cdata = false;
  DxNode* parent = nullptr;
  std::vector<std::unique_ptr<DxNode>> kids;

  bool is(QLatin1String qname) const { return kind == Kind::Element && name == qname; }
  // Adds a child at `at` (the end when -1 or past the end); gives the child.
  DxNode* add(std::unique_ptr<DxNode> kid, qsizetype at = -1);
  qsizetype indexOf(const DxNode* kid) const;
};

// One XML part of the package, parsed.
struct DxPart {
  QString name;
  bool standalone = false;
  bool hasDeclaration = false;
  std::unique_ptr<DxNode> root;
};

std::unique_ptr<DxNode> DxElement(const QString& name);
std::unique_ptr<DxNode> DxClone(const DxNode& from);
// Elements nested deeper than this are refused: no document comes near it.
constexpr int kDxMaxDepth = 512;
// False with *error (naming the part) when the bytes are not well-formed XML or nest deeper
// than kDxMaxDepth.
bool DxParse(const QByteArray& bytes, DxPart* part, QString* error);
QByteArray DxWrite(const DxPart& part);

// Elements below n (n included) in document order whose name is qname; the walk does not go
// below a match when `stopAtMatch`.
void DxFindAll(DxNode* n, QLatin1String qname, std::vector<DxNode*>& out, bool stopAtMatch = false);
DxNode* DxFirst(DxNode* n, QLatin1String qname);
std::vector<DxNode*> DxChildren(DxNode* n, QLatin1String qname);
// The characters of a <w:t>; setting them keeps leading and trailing blanks.
QString DxTextOf(const DxNode* t);
void DxSetText(DxNode* t, const QString& text);
// The visible text below n: every <w:t> in order.
QString DxAllText(DxNode* n);

// Writes a file through `write` into a temporary file beside path, then puts it in place of
// path; nothing of a failed write is left behind.
bool DxWriteFileAtomically(const QString& path, const std::function<bool(const QString& tmp, QString*)>& write,
                           QString* error);

}  // namespace qxfiles::docxml
