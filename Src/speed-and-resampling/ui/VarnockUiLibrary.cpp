// The speed sources' windows: the library record, through which the windows take their
// templates, and the export window hook of the speed sources, filled while it is loaded.

#include "speed-and-resampling/SpeedSourceWindows.h"
#include "speed-and-resampling/ui/DrehzahlExportDlg.h"
#include "speed-and-resampling/ui/DrehzahlQuelleStandardDlg.h"
#include "speed-and-resampling/ui/FueGroeEinfachDialog.h"
#include "speed-and-resampling/ui/FueGroeEinfachOptDlg.h"
#include "speed-and-resampling/ui/VarnockUi.h"
#include "speed-and-resampling/ui/VarnockUiLibrary.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/HookRegistration.h"
#include "platform/ui/Menu.h"

#include <map>
#include <memory>

// Zeroed here and filled in by MFC's extension-module start-up. The settings dialogs pass it to
// their base constructor together with a template number, so it has to be initialised before a
// window is made.
AFX_EXTENSION_MODULE VarnockUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Defined ahead of the two hook registrations below. Objects of one file are destroyed in reverse
// order, so both registrations are taken down before this object's destructor runs.
const platform::ExtensionLibrary g_varnockUiLifetime(VarnockUiDLL, L"VarnockUi.DLL Initializing\n",
                                                     L"VarnockUi.DLL Terminating\n");

// One export window per source, made on its first show; main thread only.
class VarnockExportWindowsUi : public varnock::SpeedExportWindows {
public:
    void Toggle(CDrehzahlQuelleBasis& source) override {
        // The subscript adds an empty entry for a source not seen before and returns a reference
        // to it, so the window made below lands directly in the map. Later calls find the same
        // window and only toggle it.
        std::unique_ptr<CDrehzahlExportDlg>& window = m_windows[&source];
        if (!window)
            window = std::make_unique<CDrehzahlExportDlg>(source.ExportSettings());
        window->Toggle();
    }
    bool IsOpen(CDrehzahlQuelleBasis const& source) const override {
        CDrehzahlExportDlg* window = Find(source);
        // The dialog object outlives its Win32 window, so its own open state and the existence of
        // the window are both required. A source without an entry counts as closed.
        return window != nullptr && window->IsOpen() && window->IsWindow();
    }
    void Forget(CDrehzahlQuelleBasis const& source) override {
        auto const found = m_windows.find(&source);
        if (found == m_windows.end())
            return;
        // The Win32 window goes first, while the complete dialog object still exists to handle the
        // messages that destruction sends. Erasing the entry then deletes the object. A source
        // that never had a window returns early.
        if (found->second->IsWindow())
            found->second->DestroyWindow();
        m_windows.erase(found);
    }
    // Looks up with find because the subscript would add an empty entry for each source merely
    // asked about.
    CDrehzahlExportDlg* Find(CDrehzahlQuelleBasis const& source) const {
        auto const found = m_windows.find(&source);
        return found == m_windows.end() ? nullptr : found->second.get();
    }

private:
    // Owns the windows. The keys are plain addresses, so Forget has to be called before a source
    // goes away; otherwise a new source at the same address would get the old one's window.
    std::map<CDrehzahlQuelleBasis const*, std::unique_ptr<CDrehzahlExportDlg>> m_windows;
};

using VarnockExportWindowsHook =
    platform::HookFunctions<varnock::SpeedExportWindows, &varnock::RegisterSpeedExportWindows,
                            &varnock::GetSpeedExportWindows>;

platform::HookRegistration<VarnockExportWindowsUi, VarnockExportWindowsHook> g_varnockExportWindows;

// The settings windows of the control-value modules and the pulse-channel sources, one each per
// module, made on the first show; and the modules' context-menu entries. Main thread only.
class VarnockSpeedSourceWindowsUi : public varnock::SpeedSourceWindows {
public:
    void ShowDisplay(CFueGroeBasis& module) override {
        CFueGroeEinfachDialog& window = Display(module);
        // The signal is set before showing, so the window appears with the module's current one.
        window.SetAppSignal(module.AppSignal());
        window.Show();
    }
    bool IsDisplayOpen(CFueGroeBasis const& module) const override {
        CFueGroeEinfachDialog* window = DisplayOf(module);
        return window != nullptr && window->IsShown();
    }
    void DisplayChanged(CFueGroeBasis& module) override {
        // Only an existing window is told. A change never creates one, because a new window is
        // built from the module anyway.
        if (CFueGroeEinfachDialog* window = DisplayOf(module))
            window->TakeModuleValue();
    }
    void CloseDisplay(CFueGroeBasis& module) override {
        // Sends the window its own Cancel command, so closing takes the same path as the button.
        // The object stays in m_displays and keeps its state for the next show.
        if (CFueGroeEinfachDialog* window = DisplayOf(module))
            window->SendMessage(WM_COMMAND, IDCANCEL, 0);
    }
    // This and the next two methods go through Display, which makes the window object if there is
    // none. A module can therefore set or read the window's state before the first show, and
    // nothing is shown by it.
    void DisplaySignal(CFueGroeBasis& module, int id) override { Display(module).SetAppSignal(id); }
    void DisplayPlayback(CFueGroeBasis& module, bool running) override { Display(module).SetPlayback(running); }
    varnock::GaugeWindowState& DisplayState(CFueGroeBasis& module) override { return Display(module).State(); }
    void SetCheck(CCmdUI* command, bool checked) override {
        if (command != nullptr)
            command->SetCheck(checked ? 1 : 0);
    }
    void ShowOptions(CFueGroeBasis& module) override {
        std::unique_ptr<CFueGroeEinfachOptDlg>& window = m_options[&module];
        if (!window)
            window = std::make_unique<CFueGroeEinfachOptDlg>(module);
        window->Show();
    }
    void ShowSettings(CDrehzahlQuelleStandard& source) override {
        std::unique_ptr<CDrehzahlQuelleStandardDlg>& window = m_settings[&source];
        if (!window)
            window = std::make_unique<CDrehzahlQuelleStandardDlg>(source);
        window->Display();
    }
    void OnReply(CDrehzahlQuelleStandard& source, Reply reply) override {
        CDrehzahlQuelleStandardDlg* window = SettingsOf(source);
        // A reply can arrive for a source whose settings were never opened; it is dropped.
        if (window == nullptr)
            return;
        switch (reply) {
        case picture: window->Detector().ShowPictures(source.SignalPicture(), source.PulsePicture()); break;
        case levels: window->Detector().SetStatistics(source.SampleLevels()); break;
        case restarted: window->TakeModuleValues(); break;
        }
    }
    // Takes the command id of the first entry as the base. MFC returns 0xFFFFFFFF if that entry
    // opens a submenu, so the menu has to begin with an ordinary command.
    unsigned MenuBase(CMenu* menu) override { return menu->GetMenuItemID(0); }
    void InsertMenuEntry(CMenu* menu, int position, unsigned id, CString const& text, bool checked) override {
        UINT const flags = MF_STRING | (checked ? MF_CHECKED : 0u);
        // A negative position appends. Otherwise the entry goes in front of the one at that
        // zero-based position, so 2 makes it the third. Without MF_BYPOSITION the number would be
        // taken for a command id.
        if (position < 0)
            menu->AppendMenu(flags, id, text);
        else
            menu->InsertMenu(static_cast<UINT>(position), MF_BYPOSITION | flags, id, text);
    }
    // The first two maps are keyed by the base pointer and erase directly. m_settings is keyed by
    // the derived type, so each key is converted to the base before comparing. At most one entry
    // can match, and the loop must stop there because erasing invalidates the iterator.
    void Forget(CFueGroeBasis const* module) override {
        m_displays.erase(module);
        m_options.erase(module);
        for (auto it = m_settings.begin(); it != m_settings.end(); ++it)
            if (static_cast<CFueGroeBasis const*>(it->first) == module) {
                m_settings.erase(it);
                break;
            }
    }

    CDrehzahlQuelleStandardDlg* SettingsOf(CDrehzahlQuelleStandard const& source) const {
        auto const found = m_settings.find(&source);
        return found == m_settings.end() ? nullptr : found->second.get();
    }
    CFueGroeEinfachDialog& Display(CFueGroeBasis& module) {
        std::unique_ptr<CFueGroeEinfachDialog>& window = m_displays[&module];
        if (!window)
            window = std::make_unique<CFueGroeEinfachDialog>(module);
        return *window;
    }
    CFueGroeEinfachDialog* DisplayOf(CFueGroeBasis const& module) const {
        auto const found = m_displays.find(&module);
        return found == m_displays.end() ? nullptr : found->second.get();
    }
    CFueGroeEinfachOptDlg* OptionsOf(CFueGroeBasis const& module) const {
        auto const found = m_options.find(&module);
        return found == m_options.end() ? nullptr : found->second.get();
    }

private:
    std::map<CFueGroeBasis const*, std::unique_ptr<CFueGroeEinfachDialog>> m_displays;
    std::map<CFueGroeBasis const*, std::unique_ptr<CFueGroeEinfachOptDlg>> m_options;
    std::map<CDrehzahlQuelleStandard const*, std::unique_ptr<CDrehzahlQuelleStandardDlg>> m_settings;
};

using VarnockSpeedSourceWindowsHook =
    platform::HookFunctions<varnock::SpeedSourceWindows, &varnock::RegisterSpeedSourceWindows,
                            &varnock::GetSpeedSourceWindows>;

platform::HookRegistration<VarnockSpeedSourceWindowsUi, VarnockSpeedSourceWindowsHook> g_varnockSpeedSourceWindows;

}  // namespace

namespace varnockui {

// The map keeps ownership: the pointer is null before the first Toggle and must not be used after
// Forget.
CDrehzahlExportDlg* ExportWindowOf(CDrehzahlQuelleBasis const& source) {
    return g_varnockExportWindows.Hook().Find(source);
}

CDrehzahlQuelleStandardDlg* SettingsWindowOf(CDrehzahlQuelleStandard const& source) {
    return g_varnockSpeedSourceWindows.Hook().SettingsOf(source);
}

// Not null does not mean shown, since setting a signal or the playback state also makes the window
// object.
CFueGroeEinfachDialog* DisplayWindowOf(CFueGroeBasis const& module) {
    return g_varnockSpeedSourceWindows.Hook().DisplayOf(module);
}

CFueGroeEinfachOptDlg* OptionsWindowOf(CFueGroeBasis const& module) {
    return g_varnockSpeedSourceWindows.Hook().OptionsOf(module);
}

}  // namespace varnockui
