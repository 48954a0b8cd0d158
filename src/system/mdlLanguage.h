#pragma once
// Caption languages: the captions of windows, grids, trees, list views, toolbars, tab containers
// and command bars collected into, and shown from, the language file "qxLan.sys" (gDbLan,
// tables FrmList and FrmDetail).
//
// "SysInfo.ini" switches it through gSys: LanKind 1 is the only language; with LanDebug 1 a
// target's captions are collected (one FrmDetail row per element that has none yet), with
// LanMul 1 they are replaced by the stored titles.
//
// Controls are found by their object names. Members of a control array share the name (their
// index is a property), so they share one row and one title.
#include <QHash>
#include <QString>

class QObject;

namespace mdlReg {

// The key of a tree node or a list item: the text under this role in column 0.
inline constexpr int kItemKeyRole = 0x0100 + 1;  // Qt::UserRole + 1

// The kinds of objects the caption and font passes tell apart, and the Qt classes that stand for
// them. This is the one place where the mapping is made.
enum class VbCtrlKind {
  Other,            // anything else (text boxes, date pickers, containers ...)
  Window,           // a top-level widget, a dialog, a main window or an MDI child's widget
  CommandBars,      // QMenuBar, or a QToolBar whose actions carry "CmdID" (the main window's)
  Grid,             // FlexGrid
  TreeView,         // QTreeWidget
  Toolbar,          // any other QToolBar (buttons keyed by their "Key" property or name)
  ListView,         // QListWidget, or a QTreeWidget with the property "ListView" set true
  TabContainer,     // QTabWidget or a bare QTabBar (tab data under QTabBar::tabData)
  Label,            // QLabel showing text (a QLabel showing a picture is an image control)
  CheckBox,         // QCheckBox
  CommandButton,    // QPushButton
  Frame,            // QGroupBox
  OptionButton,     // QRadioButton
  ComboBox,         // QComboBox
  TextBox,          // QLineEdit, QTextEdit, QPlainTextEdit, QAbstractSpinBox
};
// The kind of a control found in a window's controls (never Window).
VbCtrlKind CtrlKindOf(const QObject* obj);
// The kind of a target handed to a pass: a control kind, or Window for a window.
VbCtrlKind TargetKindOf(const QObject* obj);
// The controls of a window in collection order (creation order, containers before what they
// hold), including those inside containers, excluding other windows and their controls and the
// inner parts of composite controls.
QList<QObject*> FormControls(const QObject* frm);

// Collect mode and apply mode of SerialLan.
inline constexpr qint16 kLanCollect = 0;
inline constexpr qint16 kLanApply = -1;

// The language pass of one target: collect when LanDebug and LanKind are 1, then apply when
// LanMul and LanKind are 1.
void ApplyFormLanguage(QObject* obj, const QString& strKey, const QString& strName);

// Finds (collect mode: finds or makes) the FrmList row of the key, then walks the target.
void SerialLan(QObject* obj, const QString& strKey, const QString& strName, qint16 iMode);
// Walks the elements of the target for the FrmList row lListID.
void SerialLanCtrl(QObject* obj, qint32 lListID, qint16 iMode);
// Makes the element's FrmDetail row when it has none; an existing row is never changed.
void SetLanCtrlCaption(qint32 lListID, const QString& strKey, const QString& strCaption,
                       const QString& strTitle);
// Element key -> Title of the target's rows; the first row of a key wins. Keys are held in
// lower case: element keys match without regard to case, as the lookups of the collect mode do.
QHash<QString, QString> GetLanCaption(qint32 lListID);

}  // namespace mdlReg
