#pragma once
// Starting things outside the program (web and mail addresses, the help file, the tool
// program, the calculator and text editor, the configured external programs) and dressing
// toolbars (icon size, the shared icon set). Part of module mdlSystem, whose start-up half
// lives in system/mdlSystem.h.
#include <QString>
#include <QStringList>

class QToolBar;
class QWidget;

namespace mdlSystem {

// Opens a web or "mailto:" address with the desktop. Blanks around the address are removed
// and the trimmed text is written back into the caller's variable. Failures go to the error
// log; nothing is shown.
void GoWebURL(QString& strURL);

// The help file: the program folder, the application title and "软件操作手册.html".
QString HelpFilePath();
// Opens the help file in the desktop's browser. A missing file, or one the desktop cannot
// open, is reported in an information box.
void ShowHelpFile(QWidget* owner = nullptr);

// Icon sizes of the toolbar: index 0 gives 16, 1 gives 24, 2 gives 32 pixels; anything
// else gives 0 (size left unchanged).
int ToolBarIconPixels(int index);
// The two fixed display settings of the main toolbar: captions under the icons and buttons
// at least 32 pixels wide. The icon-size commands and the toolbar set-up both apply them.
void ApplyToolBarDisplaySettings(QToolBar* bar);
// Switches the main toolbar's icon size, applies the display settings and stores the index
// in gSet.ShowIconSize and the option "ShowIconSize". Every step stands alone: with no
// toolbar the index is still stored.
void SetIconSize(QToolBar* bar, int index);

// Gives each button of the toolbar the shared icon of its key (the action's "Key" property,
// or its object name when it has none). Separators and buttons without a key are left alone;
// a key without a picture leaves the button without an image.
void InitToolBarIcons(QToolBar* bar);

// The tool program "ZoZado.exe" in the program folder, started in the mode of the command:
// 1104 → 1, 1027 → 2, 1030 → 3, 1028 → 4, 1160 → 5. Other IDs do nothing. A missing tool
// is reported.
void RunZoZado(qint32 lngCmdID);
// The tool's argument for a command ID, "" for an ID that is not a tool command.
QString ZoZadoArgument(qint32 lngCmdID);

// The calculator and the text editor: the first program of the list found in PATH. When
// none is installed the user is told which were looked for.
QStringList CalculatorPrograms();
QStringList TextEditorPrograms();
void RunCalc();
void RunNotepad();

// External program n = lngCmdID - 1650 (1 to 5) from gSet.ExternExe ("path|caption").
// An empty entry does nothing; a program file is started, any other existing file is opened
// with the desktop; a path that leads nowhere is reported.
void RunExternExe(qint32 lngCmdID);

}  // namespace mdlSystem
