/*
 * Puts file paths together: each part is normalised before joining, and the list form folds its
 * parts through the two-part form, so what is joined so far passes through it again.
 */
#include "common/Paths.h"

#include "common/AppInfo.h"

namespace {

// "\" to "/" and runs of "/" to one; an absolute first part keeps its backslashes, which are
// ordinary file-name characters on this system.
QString normalisePathPart(const QString& part, bool keepBackslashes) {
  QString out;
  out.reserve(part.size());
  for (QChar c : part) {
    if (c == u'\\' && !keepBackslashes) c = u'/';
    if (c == u'/' && out.endsWith(u'/')) continue;
    out += c;
  }
  return out;
}

}  // namespace

QString PathJoin(const QString& a, const QString& b) {
  const bool aAbsolute = a.startsWith(u'/');
  QString left = normalisePathPart(a, aAbsolute);
  QString right = normalisePathPart(b, false);
  if (right.isEmpty()) return left;
  if (left.isEmpty()) return right;
  while (left.size() > 1 && left.endsWith(u'/')) left.chop(1);
  while (right.startsWith(u'/')) right.remove(0, 1);
  if (right.isEmpty()) return left;
  // Only a left part that is just "/" still ends in a slash here: "/" and "Log" give "/Log".
  return left.endsWith(u'/') ? left + right : left + u'/' + right;
}

QString PathJoin(std::initializer_list<QString> parts) {
  QString out;
  bool first = true;
  for (const QString& p : parts) {
    // Joining with an empty text normalises a lone first part too.
    out = first ? PathJoin(p, QString()) : PathJoin(out, p);
    first = false;
  }
  return out;
}

QString AppFile(const QString& relative) { return PathJoin(AppInfo::Path(), relative); }
