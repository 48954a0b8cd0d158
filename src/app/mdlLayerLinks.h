#pragma once
// The links through which lower layers reach the modules above them: the input dialog's lists,
// the grid definitions at start-up and reset, the approval-list row of a saved record, the
// attachment copies of a deleted record, the asset recount of a deleted movement, an executed
// contract payment's totals and the login window of the data-file manager. Each lower layer
// declares its link and works without it; the program installs them all once at start-up, and
// so do the test programs, as both run the same code.
namespace mdlMain {

void InstallLayerLinks();

}  // namespace mdlMain
