#pragma once
// The order in which sorted combo and list boxes (CBS_SORT, LBS_SORT) keep their items, for
// controls that keep their items themselves.

#include "platform/core/WinTypes.h"

#include "platform/ui/PlatformUiExport.h"

namespace platform::ui {

// Letter case ignored; punctuation, symbols and blanks before digits, digits before letters;
// then by character code. Negative, 0 or positive; a null text is empty.
PLATFORMUI_EXPORT int CompareSortedItemText(LPCWSTR a, LPCWSTR b);

}  // namespace platform::ui
