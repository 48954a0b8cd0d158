#pragma once
// VB's Tag of a control, kept as the dynamic property "Tag". Trees, grids and field panels all
// name their table or field by it.
#include <QString>
#include <QVariant>
#include <QWidget>

inline QString ControlTag(const QWidget* w) { return w ? w->property("Tag").toString() : QString(); }
inline void SetControlTag(QWidget* w, const QString& tag) {
  if (w) w->setProperty("Tag", tag);
}
