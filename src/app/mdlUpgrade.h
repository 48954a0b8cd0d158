#pragma once
// The upgrade of a data file's structure: the changes that later versions of the program made
// to the data-file tables, applied to an older file that lacks them.
class DataLink;

namespace mdlUpgrade {

// Applies every change the data file db still lacks, all in one transaction: a change that
// fails rolls the others back, so the file is never left half upgraded. With bShowResult the
// outcome is told to the user. True when the file has every change afterwards (also when it
// had them all before).
bool UpgradeDataFile(DataLink* db, bool bShowResult);

}  // namespace mdlUpgrade
