#pragma once
// The one way paths are put together. Code carried over from the Windows program writes
// relative parts with "\" ("Log\ErrorOper.log"); they are turned into "/" here so callers can
// keep the names as the program knows them. File-name case is kept.
#include <QString>
#include <initializer_list>

// Joins two parts with exactly one "/" between them. "\" in relative parts becomes "/",
// runs of separators collapse to one, and an empty part adds nothing. A first part that is an
// absolute path is kept as it is (apart from separators at its end).
QString PathJoin(const QString& a, const QString& b);

// PathJoin over any number of parts, left to right.
QString PathJoin(std::initializer_list<QString> parts);

// A path below the program folder: PathJoin(AppInfo::Path(), relative).
QString AppFile(const QString& relative);
