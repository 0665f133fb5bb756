// The display module's gauge and settings windows, one each per module, made on first use.
#include "speed-and-resampling/ui/FueGroeEinfachDialog.h"
#include "speed-and-resampling/ui/FueGroeEinfachOptDlg.h"
#include "speed-and-resampling/ui/ResampUi.h"

#include "speed-and-resampling/control-values/FueGroeAnzeiger.h"

#include "platform/core/HookRegistration.h"

#include <map>
#include <memory>

namespace {

class VarnockGaugeWindowsUi : public varnock::GaugeWindows {
public:
    void Show(CFueGroeAnzeiger& module) override { Window(module).Show(); }
    varnock::GaugeWindowState& State(CFueGroeAnzeiger& module) override { return Window(module).State(); }
    void Signal(CFueGroeAnzeiger& module, int id) override { Window(module).SetAppSignal(id); }
    void Value(CFueGroeAnzeiger& module, float value, bool valid) override {
        if (valid)
            Window(module).NewValue(value);
        else
            Window(module).NoValue();
    }
    void Settings(CFueGroeAnzeiger& module, FueGroeAnzeigeInfo const& info) override {
        Window(module).ApplyDisplaySettings(info);
    }
    void Playback(CFueGroeAnzeiger& module, bool running) override { Window(module).SetPlayback(running); }
    void ShowOptions(CFueGroeAnzeiger& module) override {
        std::unique_ptr<CFueGroeEinfachOptDlg>& window = m_options[&module];
        if (!window)
            window = std::make_unique<CFueGroeEinfachOptDlg>(module);
        window->Show();
    }
    void Forget(CFueGroeAnzeiger const& module) override {
        m_windows.erase(&module);
        m_options.erase(&module);
    }

    CFueGroeEinfachDialog* Find(CFueGroeAnzeiger const& module) const {
        auto const found = m_windows.find(&module);
        return found == m_windows.end() ? nullptr : found->second.get();
    }
    CFueGroeEinfachOptDlg* FindOptions(CFueGroeAnzeiger const& module) const {
        auto const found = m_options.find(&module);
        return found == m_options.end() ? nullptr : found->second.get();
    }

private:
    CFueGroeEinfachDialog& Window(CFueGroeAnzeiger& module) {
        std::unique_ptr<CFueGroeEinfachDialog>& window = m_windows[&module];
        if (!window) {
            // The gauge carries the module's name, its settings window the display name.
            window = std::make_unique<CFueGroeEinfachDialog>(CString(module.Name()),
                                                             [&module] { module.OpenSettingsDialog(); });
            window->SetAppSignal(module.Source());
        }
        return *window;
    }
    std::map<CFueGroeAnzeiger const*, std::unique_ptr<CFueGroeEinfachDialog>> m_windows;
    std::map<CFueGroeAnzeiger const*, std::unique_ptr<CFueGroeEinfachOptDlg>> m_options;
};

using VarnockGaugeWindowsHook =
    platform::HookFunctions<varnock::GaugeWindows, &varnock::RegisterGaugeWindows, &varnock::GetGaugeWindows>;

platform::HookRegistration<VarnockGaugeWindowsUi, VarnockGaugeWindowsHook> g_varnockGaugeWindows;

VarnockGaugeWindowsUi* GaugeWindows() { return dynamic_cast<VarnockGaugeWindowsUi*>(varnock::GetGaugeWindows()); }

}  // namespace

namespace varnockui {

CFueGroeEinfachDialog* GaugeWindowOf(CFueGroeAnzeiger const& module) {
    VarnockGaugeWindowsUi* windows = GaugeWindows();
    return windows != nullptr ? windows->Find(module) : nullptr;
}

CFueGroeEinfachOptDlg* DisplaySettingsWindowOf(CFueGroeAnzeiger const& module) {
    VarnockGaugeWindowsUi* windows = GaugeWindows();
    return windows != nullptr ? windows->FindOptions(module) : nullptr;
}

}  // namespace varnockui
