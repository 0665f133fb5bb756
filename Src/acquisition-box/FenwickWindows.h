#pragma once
// The window side of the box library, reached through a hook that FenwickUi fills when it
// loads: the container's context menu (described here as entries, built there), the box's
// settings sheet and the box system module's window. Without FenwickUi the container reports and shows nothing. Main thread.

#include "platform/core/CString.h"

#include <memory>
#include <vector>
#include "acquisition-box/FenwickExport.h"

class CMenu;
class CVyrContainer;
class CVyrSystemModule;

namespace fenwick {

struct FENWICK_EXPORT MenuEntry {
    unsigned id = 0;
    CString text;
    bool enabled = true;
    bool checked = false;
    // A pop-up entry has entries of its own (and no id).
    bool popup = false;
    std::vector<MenuEntry> entries;
};

// The settings sheet of a container's box; its window only while the user has it open.
class FENWICK_EXPORT SettingsSheet {
public:
    virtual ~SettingsSheet();
    // Shows the sheet, or brings it forward.
    virtual void Display() = 0;
    virtual void RefreshPages() = 0;
    virtual bool Visible() const = 0;
    // Closes the window of a visible sheet.
    virtual void Close() = 0;
};

// The box system module's window: the box found, "Run", "Reset", "Enumerate", the firmware
// log and the error codes the module enters.
class FENWICK_EXPORT SystemDialog {
public:
    virtual ~SystemDialog();
    // Shows the window; nothing while it is shown.
    virtual void PopUp() = 0;
    virtual bool Shown() const = 0;
    // Sets or clears the "Run" box while the window exists.
    virtual void SetRun(bool run) = 0;
    virtual void Close() = 0;
};

class FENWICK_EXPORT FenwickWindows {
public:
    virtual ~FenwickWindows();
    // The command number of the menu's first entry.
    virtual unsigned MenuBase(CMenu* menu) = 0;
    // The first entry goes to the top of the menu, the others after the menu's entries.
    virtual void AddMenuEntries(CMenu* menu, std::vector<MenuEntry> const& entries) = 0;
    virtual std::unique_ptr<SettingsSheet> MakeSettingsSheet(CVyrContainer& container, CString const& title) = 0;
    virtual std::unique_ptr<SystemDialog> MakeSystemDialog(CVyrSystemModule& module) = 0;
    // The status window of the container's box.
    virtual void ShowBoxStatus(CVyrContainer& container) = 0;
};

FENWICK_EXPORT void SetFenwickWindows(FenwickWindows* windows);
FENWICK_EXPORT FenwickWindows* GetFenwickWindows();
// As GetFenwickWindows; null is reported with `what`.
FENWICK_EXPORT FenwickWindows* FenwickWindowsOrReport(wchar_t const* what);

}  // namespace fenwick
