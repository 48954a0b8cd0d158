#pragma once
// The codes a field panel is configured with: the control type of a field (an item's
// ControlType, the first argument of ControlItems::AddCtrl), the layout style of a field
// (DBTblField.Style) and the side button beside it (DBTblField.HasButton).

// Control-type codes of a field.
enum CtrlType : int {
  CtrlLabel = -1,
  CtrlTextBox = 0,        // multi-line when IsMul: one of the host's remark boxes
  CtrlComboBox = 1,
  CtrlDTPicker = 2,       // a date picker for a required field, else a text box (ControlTypeEx 2)
  CtrlCheckBox = 3,
  CtrlCommandButton = 4,
  CtrlPictureBox = 5,
  CtrlUpDown = 6,
  CtrlGrid = 10,          // a host grid (FlexGrid)
  CtrlImageCombo = 11,    // tree drop-down
};

// ControlTypeEx of a date field that is shown as a plain text box.
inline constexpr int kCtrlExDateAsText = 2;

// CmbStyle of a combo field that takes only entries of its list (typed keys are swallowed);
// any other value leaves it editable.
inline constexpr int kCmbStylePickOnly = 1;

// Layout styles of DBTblField.Style.
enum FieldStyle : int {
  StyleText = 0,
  StyleDropDown = 1,
  StyleDate = 2,
  StyleCheckBox = 3,
  StylePicture = 5,
  StyleRichText = 7,  // laid out as text
  StyleRemark = 8,    // one wide blue label, no control
  StyleGrid = 10,
  StyleTreeDropDown = 11,
};

// Side buttons of DBTblField.HasButton; any other value places none.
enum FieldButton : int {
  ButtonNone = 0,
  ButtonLookup = 1,  // "..." (and "查看" beside a file path)
  ButtonUpDown = 2,
  ButtonClear = 3,   // "X": empties its field
};
