// The speed sources' windows: the library record, through which the windows take their
// templates, and the export window hook of the speed sources, filled while it is loaded.

#include "speed-and-resampling/ui/DrehzahlExportDlg.h"
#include "speed-and-resampling/ui/VarnockUi.h"
#include "speed-and-resampling/ui/VarnockUiDll.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/HookRegistration.h"

#include <map>
#include <memory>

AFX_EXTENSION_MODULE VarnockUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

const platform::ExtensionLibrary g_varnockUiLifetime(VarnockUiDLL, L"VarnockUi.DLL Initializing\n",
                                                     L"VarnockUi.DLL Terminating\n");

// One export window per source, made on its first show; main thread only.
class VarnockExportWindowsUi : public varnock::SpeedExportWindows {
public:
    void Toggle(CDrehzahlQuelleBasis& source) override {
        std::unique_ptr<CDrehzahlExportDlg>& window = m_windows[&source];
        if (!window)
            window = std::make_unique<CDrehzahlExportDlg>(source.ExportSettings());
        window->Toggle();
    }
    bool IsOpen(CDrehzahlQuelleBasis const& source) const override {
        CDrehzahlExportDlg* window = Find(source);
        return window != nullptr && window->IsOpen() && window->IsWindow();
    }
    void Forget(CDrehzahlQuelleBasis const& source) override {
        auto const found = m_windows.find(&source);
        if (found == m_windows.end())
            return;
        if (found->second->IsWindow())
            found->second->DestroyWindow();
        m_windows.erase(found);
    }
    CDrehzahlExportDlg* Find(CDrehzahlQuelleBasis const& source) const {
        auto const found = m_windows.find(&source);
        return found == m_windows.end() ? nullptr : found->second.get();
    }

private:
    std::map<CDrehzahlQuelleBasis const*, std::unique_ptr<CDrehzahlExportDlg>> m_windows;
};

using VarnockExportWindowsHook =
    platform::HookFunctions<varnock::SpeedExportWindows, &varnock::RegisterSpeedExportWindows,
                            &varnock::GetSpeedExportWindows>;

platform::HookRegistration<VarnockExportWindowsUi, VarnockExportWindowsHook> g_varnockExportWindows;

}  // namespace

namespace varnockui {

CDrehzahlExportDlg* ExportWindowOf(CDrehzahlQuelleBasis const& source) {
    return g_varnockExportWindows.Hook().Find(source);
}

}  // namespace varnockui
