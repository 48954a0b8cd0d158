#pragma once
// Questions about the running system and the shared font combo boxes. The two date formats
// of the system are vb::FormatDateYMD and vb::FormatDateTimeYMDHMS (common/Vb.h);
// mdlSystem::IsWow64 is declared with the start-up code (system/mdlSystem.h).
class QComboBox;

namespace mdlSystem {

// 1 for the Windows 95/98/Me family, the major version for the NT family, 0 for any other
// platform. This program runs on Linux, which is neither: always 0.
int GetWinVersion();

// Appends the installed font families to the box and sets its text to "宋体".
void LoadFontCombo(QComboBox* box);

// Appends the 30 Chinese type sizes and point sizes (item data: quarter points, so 小五 and 9
// both carry 36) and selects index 11 of the whole list, which notifies the box's
// currentIndexChanged handlers once.
void LoadFontSizeCombo(QComboBox* box);

}  // namespace mdlSystem
