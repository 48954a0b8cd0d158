// VB key codes, Shift and Button arguments of Qt input events.
#include <gtest/gtest.h>

#include "platform/ui/VbKeys.h"

TEST(VbKeys, KeyCodesOfQtKeys) {
  const struct {
    int qt;
    int vb;
  } cases[] = {
      {Qt::Key_A, 65},        {Qt::Key_Z, 90},          {Qt::Key_0, 48},         {Qt::Key_9, 57},
      {Qt::Key_F1, 112},      {Qt::Key_F12, 123},       {Qt::Key_F13, 124},      {Qt::Key_Return, 13},
      {Qt::Key_Enter, 13},    {Qt::Key_Escape, 27},     {Qt::Key_Backtab, 9},    {Qt::Key_Backspace, 8},
      {Qt::Key_PageUp, 33},   {Qt::Key_Down, 40},       {Qt::Key_Delete, 46},    {Qt::Key_Control, 17},
      {Qt::Key_Semicolon, 186}, {Qt::Key_Colon, 186},   {Qt::Key_Minus, 189},    {Qt::Key_Underscore, 189},
      {Qt::Key_Apostrophe, 222}, {Qt::Key_QuoteDbl, 222}, {Qt::Key_BraceLeft, 219},
      // Shifted digits: the digit key, never a navigation code ("(" is 40 in ASCII, "!" 33).
      {Qt::Key_ParenLeft, 57}, {Qt::Key_ParenRight, 48}, {Qt::Key_Exclam, 49}, {Qt::Key_Percent, 53},
      {Qt::Key_Ampersand, 55}, {Qt::Key_NumberSign, 51},
      // Keys VB has no code for.
      {Qt::Key_Eacute, 0},    {Qt::Key_unknown, 0},     {Qt::Key_VolumeUp, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(vbkeys::VbKeyCode(c.qt), c.vb) << std::hex << c.qt;
}

TEST(VbKeys, ShiftAndButtonMasks) {
  EXPECT_EQ(vbkeys::VbShift(Qt::NoModifier), 0);
  EXPECT_EQ(vbkeys::VbShift(Qt::ShiftModifier | Qt::AltModifier), 5);
  EXPECT_EQ(vbkeys::VbShift(Qt::ControlModifier | Qt::KeypadModifier), 2);
  EXPECT_EQ(vbkeys::VbButton(Qt::LeftButton | Qt::MiddleButton), 5);
  EXPECT_EQ(vbkeys::VbButton(Qt::RightButton), 2);
}
