#pragma once
// Small file helpers shared by the start-up sources of mdlSystem.
#include <QString>

namespace mdlSystem::startup_detail {

// Windows' "normal attributes" here: the owner may read and write the file.
void SetNormalAttributes(const QString& path);

// Creates an empty file; false when it cannot be created.
bool CreateEmptyFile(const QString& path);

// True for an existing folder; an empty path is no folder.
bool FolderExists(const QString& path);

}  // namespace mdlSystem::startup_detail
