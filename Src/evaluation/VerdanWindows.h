#pragma once
// The window side of the evaluation library, reached through a hook that VerdanUi fills when it
// loads: the context-menu entries of its modules and the settings sheets of the sequencer and
// the ratio archiver. Without VerdanUi the modules report and add nothing.

#include "platform/core/CString.h"

#include <memory>
#include <utility>
#include <vector>
#include "evaluation/VerdanExport.h"

class CMenu;
class CParamDbArchivator;
class CQEvSequencer;

namespace verdan {

class ArchivatorSheet;

// The evaluation sequencer's settings sheet. It exists from the sequencer's post-create step on;
// its window only while the operator has it open.
class VERDAN_EXPORT SequencerSettings {
public:
    virtual ~SequencerSettings();
    // The pages take the sequencer's values; pages without a window leave their controls alone.
    virtual void LoadPages() = 0;
    // Which controls of the history page are enabled follows the sequencer's state.
    virtual void RefreshStates() = 0;
    // Shows the sheet modeless, or brings an open one to the front.
    virtual void Display() = 0;
};

class VERDAN_EXPORT VerdanWindows {
public:
    virtual ~VerdanWindows();
    // The command id of the menu's first item, the base of a module's context commands.
    virtual unsigned int MenuBase(CMenu* menu) = 0;
    // A text item at the position (-1: at the end), with a check mark when checked.
    virtual void InsertMenuEntry(CMenu* menu, int position, unsigned int id, CString const& text, bool checked) = 0;
    // Greys the item of the id out, or enables it again.
    virtual void EnableMenuEntry(CMenu* menu, unsigned int id, bool enabled) = 0;
    // A popup of (id, text) items at the position, the item of id `chosen` marked as the choice.
    virtual void InsertRadioPopup(CMenu* menu, int position, CString const& title,
                                  std::vector<std::pair<unsigned int, CString>> const& items, unsigned int chosen) = 0;
    // The settings sheet of the sequencer, without a window yet.
    virtual std::unique_ptr<SequencerSettings> MakeSequencerSettings(CQEvSequencer& sequencer) = 0;
    // The ratio archiver's settings sheet, one page per archiving unit, without a window yet.
    virtual std::unique_ptr<ArchivatorSheet> MakeArchivatorSheet(CParamDbArchivator& archivator) = 0;
};

VERDAN_EXPORT void RegisterVerdanWindows(VerdanWindows* windows);
VERDAN_EXPORT VerdanWindows* GetVerdanWindows();
// As GetVerdanWindows; null is reported with `what`.
VERDAN_EXPORT VerdanWindows* VerdanWindowsOrReport(wchar_t const* what);
// The entries every window module's context menu starts with: `windowText` first and "Options"
// at the end, at offsets 1 and 2 from the id of the menu's first item (put into `base` when
// given). The hook for further entries, or null when nothing was added (no window library,
// reported with `what`, or no menu).
VERDAN_EXPORT VerdanWindows* InsertWindowMenuEntries(CMenu* menu, wchar_t const* what, CString const& windowText,
                                                     unsigned int* base = nullptr);

}  // namespace verdan
