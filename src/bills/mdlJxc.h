#pragma once
// The colour and size groups of the goods, read once after login: each group keyed by its ID
// followed by "K", holding its members (key = the member's ID followed by "K", code, name) in
// the group's order.
#include <QMap>
#include <QString>

#include "grid/mdlGridAuth.h"

namespace mdlJxc {

using ColorSizeDict = QMap<QString, QList<SizeGroupItem>>;

// Rebuilds dict and list from the groups of kind ("Color" or "Size": the tables FZ_<kind>Group,
// FZ_<kind>Rel and FZ_<kind>). list gets "#<ID>;<Name>" per group, joined by "|". A failing
// query is written to the error log; a group whose members cannot be read is left out.
void InitColorSizeDic(const QString& kind, ColorSizeDict& dict, QString& list);

// The colour groups and both list texts; the size groups are SizeGroupDict.
ColorSizeDict& ColorGroupDict();
QString& ColorGroupList();
QString& SizeGroupList();

}  // namespace mdlJxc
