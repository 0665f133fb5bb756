// The window library of the data side of the archive presentation: its start-up and end, and its
// side of the engine's window hook, registered while the library is loaded.

#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/ui/DarstellOptionenPSheet.h"

#include "result-views/Progress.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/HookRegistration.h"
#include "platform/ui/Menu.h"

#include "archive-presentation/ui/PellionUiDll.h"

AFX_EXTENSION_MODULE PellionUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

const platform::ExtensionLibrary g_pellionUiLifetime(PellionUiDLL, L"PellionUi.DLL Initializing!\n",
                                                     L"PellionUi.DLL Terminating!\n");

class PellionUiWindows : public pellion::PellionWindows {
public:
    int MenuCount(CMenu* menu) override { return menu->GetMenuItemCount(); }

    void InsertMenuEntry(CMenu* menu, int position, unsigned id, CString const& text) override {
        if (position < 0)
            menu->AppendMenu(MF_STRING, id, text);
        else
            menu->InsertMenu(static_cast<UINT>(position), MF_BYPOSITION | MF_STRING, id, text);
    }

    void DisableMenuEntry(CMenu* menu, unsigned id) override { menu->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED); }

    int DarstellOptionenZeigen(CDarstellOptionen& optionen, CWnd* eltern) override {
        return CDarstellOptionenPSheet::Zeigen(optionen, eltern);
    }

    int MitFortschrittsbalken(std::function<int(CContainerProgress*)> const& arbeit) override {
        CInterruptibleProgressBar balken;
        struct Schliessen {
            CInterruptibleProgressBar& balken;
            ~Schliessen() { balken.Close(); }
        } schliessen{balken};
        balken.Display();
        return arbeit(&balken.Progress());
    }
};

platform::HookRegistration<
    PellionUiWindows,
    platform::HookFunctions<pellion::PellionWindows, pellion::RegisterPellionWindows, pellion::GetPellionWindows>>
    g_pellionUiRegistration;

}  // namespace
