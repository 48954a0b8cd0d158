#pragma once
// Hands the layout designer and the advanced search to the windows below that open them (the
// record window, the input dialog). Called once at start-up.
namespace mdlDesign {

void InstallDesignWindows();

}  // namespace mdlDesign
