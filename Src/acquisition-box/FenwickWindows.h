#pragma once
// The window side of the box library, reached through a hook that FenwickUi fills when it
// loads: the container's context menu (described here as entries, built there), the box's
// settings sheet and the box system module's window. Without FenwickUi the container reports and shows nothing. Main thread.

#include "platform/core/CString.h"

#include <memory>
#include <vector>
#include "acquisition-box/FenwickExport.h"

class CCmdUI;
class CMenu;
class CVyrBoxModuleInterface;
class CVyrContainer;
class CVyrDataToMux;
class CVyrModule;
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

// The stream demultiplexer's window: the stream positions of the first box and the output
// block length in samples, frames or milliseconds.
class FENWICK_EXPORT DemuxDialog {
public:
    virtual ~DemuxDialog();
    // Shows the window, or brings it forward.
    virtual void PopUp() = 0;
    virtual bool Shown() const = 0;
    // Fills the lists again from the module, while shown.
    virtual void Fill() = 0;
    // Checks the module's command while shown.
    virtual void CheckCommand(CCmdUI* ui) = 0;
    virtual void Close() = 0;
};

// A box's status window: module count, the power controller's fault flags, the temperature and
// the supplies, refreshed once a second while the window exists.
class FENWICK_EXPORT StatusDialog {
public:
    virtual ~StatusDialog();
    // Shows the window when the box source has a box, or brings it forward; either way the
    // refresh runs from now on.
    virtual void Open() = 0;
    virtual bool Shown() const = 0;
    // The window goes and the refresh stops.
    virtual void Close() = 0;
};

// The live status window of one converter module, refreshed every 500 ms while shown.
class FENWICK_EXPORT ModuleStatusDialog {
public:
    virtual ~ModuleStatusDialog();
    // Shows the window, or brings it forward; one refresh at a time.
    virtual void Display() = 0;
    virtual bool Shown() const = 0;
    // The window goes and the refresh stops; the dialog can be displayed again.
    virtual void Close() = 0;
    // Whether the window was open when the program last ended.
    virtual bool WasOpenAtLastEnd() const = 0;
};

// The progress window of a firmware transfer; the window goes with the object.
class FENWICK_EXPORT FlashProgress {
public:
    virtual ~FlashProgress();
    virtual void Caption(CString const& text) = 0;
    virtual void Range(int maximum) = 0;
    virtual void Show() = 0;
    virtual void Position(int position) = 0;
    virtual void Advance(int steps) = 0;
};

// Which module status window a module gets.
enum class ModuleStatusKind {
    QrtRotary,
    QrtLinear,
    Spdif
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
    virtual std::unique_ptr<DemuxDialog> MakeDemuxDialog(CVyrDataToMux& module) = 0;
    // The status window of the box that `source` gives.
    virtual std::unique_ptr<StatusDialog> MakeStatusDialog(CVyrBoxModuleInterface& source) = 0;
    virtual std::unique_ptr<ModuleStatusDialog> MakeModuleStatusDialog(ModuleStatusKind kind, CVyrModule& module) = 0;
    // An open-file dialog with `filter` starting in `folder` (none when empty); the chosen path,
    // empty when cancelled.
    virtual CString ChooseFile(CString const& title, wchar_t const* filter, CString const& folder) = 0;
    // A hidden progress window; none by default (the transfer runs without one).
    virtual std::unique_ptr<FlashProgress> MakeFlashProgress();
    // The boot sector a module controller's update overwrites, asked of the user: 0x100 plus
    // the sector (1 to 3), or a result below 0x100 when cancelled (the default: nothing asked).
    virtual int QueryBootSector();
};

FENWICK_EXPORT void SetFenwickWindows(FenwickWindows* windows);
FENWICK_EXPORT FenwickWindows* GetFenwickWindows();
// As GetFenwickWindows; null is reported with `what`.
FENWICK_EXPORT FenwickWindows* FenwickWindowsOrReport(wchar_t const* what);

}  // namespace fenwick
