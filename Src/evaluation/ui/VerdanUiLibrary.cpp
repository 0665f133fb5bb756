// VerdanUi fills the evaluation library's window hook when it loads: the context-menu entries of
// the measuring station and the evaluation sequencer, and the settings sheets of the sequencer and
// the ratio archiver.

#include "evaluation/VerdanWindows.h"
#include "evaluation/ui/VerdanUiLibrary.h"
#include "evaluation/ui/ParamDbArchivatorDlg.h"
#include "evaluation/ui/SequencerDlg.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/HookRegistration.h"
#include "platform/ui/Menu.h"

// Loading the library initialises the globals below in the order they stand: the module record
// first, then the object that links it into the library chain, and last the registration of a
// VerdanUiWindows as the window hook. The evaluation library then reaches menus and sheets through
// that hook without naming a window class. The menu methods change the caller's menu in place,
// while the two Make methods hand a new sheet over to the caller.
AFX_EXTENSION_MODULE VerdanUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries, so the pages find their templates.
const platform::ExtensionLibrary g_verdanUiLifetime(VerdanUiDLL, L"VerdanUi.DLL Initializing!\n",
                                                    L"VerdanUi.DLL Terminating!\n");

class VerdanUiWindows : public verdan::VerdanWindows {
public:
    // Takes the id of the top entry, so it has to be read before an entry goes in at position 0.
    unsigned int MenuBase(CMenu* menu) override { return menu->GetMenuItemID(0); }

    void InsertMenuEntry(CMenu* menu, int position, unsigned int id, CString const& text, bool checked) override {
        UINT const flags = MF_STRING | (checked ? MF_CHECKED : 0u);
        // A negative position appends. Otherwise MF_BYPOSITION is needed, or the number would be
        // taken as a command id.
        if (position < 0)
            menu->AppendMenu(flags, id, text);
        else
            menu->InsertMenu(static_cast<UINT>(position), MF_BYPOSITION | flags, id, text);
    }

    // Finds the entry by its id, so entries inserted above it meanwhile do no harm.
    void EnableMenuEntry(CMenu* menu, unsigned int id, bool enabled) override {
        menu->EnableMenuItem(id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    }

    void InsertRadioPopup(CMenu* menu, int position, CString const& title,
                          std::vector<std::pair<unsigned int, CString>> const& items, unsigned int chosen) override {
        CMenu popup;
        popup.CreatePopupMenu();
        for (auto const& [id, text] : items)
            popup.AppendMenu(MF_STRING, id, text);
        // The radio range runs from the first to the last id, so the ids must ascend. An empty
        // list has no front or back to ask for.
        if (!items.empty())
            popup.CheckMenuRadioItem(items.front().first, items.back().first, chosen, MF_BYCOMMAND);
        // The menu takes the popup over.
        auto const handle = reinterpret_cast<UINT_PTR>(popup.Detach());
        if (position < 0)
            menu->AppendMenu(MF_POPUP | MF_STRING, handle, title);
        else
            menu->InsertMenu(static_cast<UINT>(position), MF_BYPOSITION | MF_POPUP | MF_STRING, handle, title);
    }

    std::unique_ptr<verdan::SequencerSettings> MakeSequencerSettings(CQEvSequencer& sequencer) override {
        return std::make_unique<CQEvSequencerDlg>(sequencer);
    }

    std::unique_ptr<verdan::ArchivatorSheet> MakeArchivatorSheet(CParamDbArchivator& archivator) override {
        return std::make_unique<CParamDbArchivatorDlg>(archivator);
    }
};

platform::HookRegistration<
    VerdanUiWindows,
    platform::HookFunctions<verdan::VerdanWindows, verdan::RegisterVerdanWindows, verdan::GetVerdanWindows>>
    g_verdanUiRegistration;

}  // namespace
