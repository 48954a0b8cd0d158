#pragma once
// Helpers of the windows that show a bill header: the caption of the bill window's reference
// command, and the move of a header between its record and the header field panel. (A combo
// box of a panel is prepared for its field by InitCmbByField, fields/mdlFieldLayout.h.)
#include <QString>
#include <QtGlobal>
#include <functional>

class ControlItems;
class clsOrder;

namespace mdlJxc {

// Whether the bill window of the kind offers its reference command ("relorder"); writes the
// command's caption for the kinds that have one and leaves `caption` as it was for the others.
bool GetRelOperCaption(qint32 orderType, QString& caption);

// Shows the header in the panel; nothing without a panel or a header.
void LoadOrderToControls(ControlItems* items, clsOrder* cOrder);
// Takes the panel's values into the header with the header checks; false without a panel or a
// header, or when a check refused (its message to `notify`).
bool SaveControlsToOrder(ControlItems* items, clsOrder* cOrder,
                         const std::function<void(const QString&)>& notify = {});

}  // namespace mdlJxc
