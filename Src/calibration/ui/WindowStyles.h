/*
 * Combines the window style bits for each kind of control in the calibration windows' templates;
 * all are visible, and those that take input can be reached with the Tab key.
 */
#pragma once
// Styles of the controls in the calibration windows' templates.

#include "platform/ui/Controls.h"

namespace mensorui {

constexpr DWORD kEditStyle = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kLabelStyle = WS_VISIBLE;
constexpr DWORD kGroupStyle = BS_GROUPBOX | WS_VISIBLE;
constexpr DWORD kCheckStyle = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kButtonStyle = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kRadioStyle = BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kDropListStyle = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;

}  // namespace mensorui
