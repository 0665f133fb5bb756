/*
 * Holds the one registered ValueWindows pointer, which is null until a window library registers,
 * and builds the entries of a debug level menu.
 */
#include "speed-and-resampling/ValueWindows.h"

#include "speed-and-resampling/VarnockStrings.h"

namespace {

varnock::ValueWindows*& ValueWindowsSlot() {
    static varnock::ValueWindows* windows = nullptr;
    return windows;
}

}  // namespace

namespace varnock {

std::vector<ValueWindows::MenuEntry> DebugLevelEntries(unsigned base, int levels, int current) {
    std::vector<ValueWindows::MenuEntry> entries;
    // Runs up to and including `levels`, as level 0 is "Off". With base 100, levels 2 and current
    // 1 the ids are 101, 102 and 103, and 102 is checked. A `current` outside the range checks
    // nothing.
    for (int level = 0; level <= levels; ++level) {
        ValueWindows::MenuEntry entry;
        entry.id = base + static_cast<unsigned>(level) + 1;
        if (level == 0)
            entry.text = VarnockLoadString(varnock_text::Off);
        else
            entry.text.Format(L"%s %d", VarnockLoadString(varnock_text::Level).GetString(), level);
        entry.checked = level == current;
        entries.push_back(entry);
    }
    return entries;
}

void RegisterValueWindows(ValueWindows* windows) { ValueWindowsSlot() = windows; }
ValueWindows* GetValueWindows() { return ValueWindowsSlot(); }

}  // namespace varnock
