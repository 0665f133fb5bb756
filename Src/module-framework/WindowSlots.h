#pragma once
// The window slots of a module whose own window comes through the window hook of its library:
// the pop-up, the menu command that opens and closes the window, its check mark, whether it
// opens at start, and the switch of the preference file. `Windows` is the hook: it takes the
// module (`Owner`) in BringToFront, Close, SavePosition and LoadPosition and offers SetCheck
// and NowExit. A null hook (the window library is not loaded) brings nothing to the front,
// closes and marks nothing. The open state lives in the preference sea under the key the module
// names. Main thread only.

#include "Bellcove/ResourceSea.h"

#include "platform/core/CString.h"

#include "module-framework/NodaraExport.h"

class CCmdUI;

namespace nodara {

// The key's value in the preference sea; false without the entry or the sea. lookup::read makes
// a missing entry, lookup::readonly leaves the sea as it is.
NODARA_EXPORT bool OpensAtStart(CString const& key, int mode = lookup::readonly);
// Stores under the key whether the window opens at the next start.
NODARA_EXPORT void StoreOpensAtStart(CString const& key, bool open);

// A closed window opens through `open`; an open one is handed to `act` with the hook, when there
// is one.
template <class Windows, class Open, class Act>
void OpenOrAct(Windows* windows, bool windowOpen, Open const& open, Act const& act) {
    if (!windowOpen)
        open();
    else if (windows != nullptr)
        act(*windows);
}

// The pop-up: an open window comes to the front, else `open` runs.
template <class Windows, class Owner, class Open>
void PopUpWindow(Windows* windows, Owner& owner, bool windowOpen, Open const& open) {
    OpenOrAct(windows, windowOpen, open, [&owner](Windows& hook) { hook.BringToFront(owner); });
}

// The module's menu command: an open window closes, else `open` runs.
template <class Windows, class Owner, class Open>
void ToggleWindow(Windows* windows, Owner& owner, bool windowOpen, Open const& open) {
    OpenOrAct(windows, windowOpen, open, [&owner](Windows& hook) { hook.Close(owner); });
}

// The check mark of the menu command tells whether the window is open.
template <class Windows>
void CheckWindow(Windows* windows, CCmdUI* ui, bool windowOpen) {
    if (windows != nullptr)
        windows->SetCheck(ui, windowOpen);
}

// The frame goes: the window opens at the next start exactly when the program is ending, so a
// window the user closed stays closed and one open at the end opens again.
template <class Windows>
void StoreOpenAtExit(Windows const* windows, CString const& key) {
    StoreOpensAtStart(key, windows != nullptr && windows->NowExit());
}

// The dispatcher's preference switch, number 0 before the preference file changes, 1 after.
// 0: stores whether the window is open and lets an open window save its position. 1: when the
// key says the window opens (read with `readMode`), an open one restores its position and a
// closed one opens through `open`; otherwise an open window closes.
template <class Windows, class Owner, class Open>
void SwitchWindowPreferences(unsigned long number, Windows* windows, Owner& owner, bool windowOpen, CString const& key,
                             Open const& open, int readMode = lookup::readonly) {
    if (number == 0) {
        StoreOpensAtStart(key, windowOpen);
        if (windowOpen && windows != nullptr)
            windows->SavePosition(owner);
    } else if (number == 1) {
        bool const opens = OpensAtStart(key, readMode);
        if (opens && windowOpen) {
            if (windows != nullptr)
                windows->LoadPosition(owner);
        } else if (opens) {
            open();
        } else if (windowOpen && windows != nullptr) {
            windows->Close(owner);
        }
    }
}

// For hooks that know themselves whether the module's window is open (IsOpen) and make it
// (Open, false when it could not be made).
template <class Windows, class Owner>
bool IsWindowOpen(Windows const* windows, Owner const& owner) {
    return windows != nullptr && windows->IsOpen(owner);
}

// An open window comes to the front; else the window is made and `fill` runs. False without a
// hook or when the window could not be made.
template <class Windows, class Owner, class Fill>
bool OpenOrRaiseWindow(Windows* windows, Owner& owner, Fill const& fill) {
    if (windows == nullptr)
        return false;
    if (windows->IsOpen(owner)) {
        windows->BringToFront(owner);
        return true;
    }
    if (!windows->Open(owner))
        return false;
    fill();
    return true;
}

}  // namespace nodara
