// The plug-in's window library: its start-up and end, and its side of the engine's window hook,
// registered while the library is loaded.

#include "can-modules/KorvidWindows.h"
#include "can-modules/ui/CanSequencerDlg.h"
#include "can-modules/ui/CanSinkDlg.h"
#include "can-modules/ui/CanSourceDlg.h"
#include "can-modules/ui/KorvidUiLibrary.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/HookRegistration.h"

#include <map>
#include <memory>

AFX_EXTENSION_MODULE KorvidUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

const platform::ExtensionLibrary g_korvidUiLifetime(KorvidUiDLL, L"KorvidUi.DLL Initializing!\n",
                                                    L"KorvidUi.DLL Terminating!\n");

class KorvidUiWindows : public korvid::KorvidWindows {
public:
    void OpenModuleDialog(CCanSourceModule& module) override { ModuleDialog(module).open(); }
    void SetModuleButtonsEnabled(CCanSourceModule& module, bool enabled) override {
        if (auto const it = m_modules.find(&module); it != m_modules.end())
            it->second->set_buttons_enabled(enabled);
    }
    void ForgetModule(CCanSourceModule& module) override { m_modules.erase(&module); }
    void OpenSourceSettings(CCanStandardSource& source) override { SourceDialog(source).open(); }
    void RefreshSourceSettings(CCanStandardSource& source) override {
        if (auto const it = m_sources.find(&source); it != m_sources.end())
            it->second->refresh();
    }
    void ForgetSource(CCanStandardSource& source) override { m_sources.erase(&source); }
    void OpenSinkDialog(CCanSink& sink) override { SinkDialog(sink).open(); }
    void ForgetSink(CCanSink& sink) override { m_sinks.erase(&sink); }
    void OpenSequencerDialog(CCanObdProbe& source) override { SequencerDialog(source).open(); }
    void ForgetSequencer(CCanObdProbe& source) override { m_sequencers.erase(&source); }

    CCanSourceDlg& ModuleDialog(CCanSourceModule& module) {
        auto& dialog = m_modules[&module];
        if (!dialog)
            dialog = std::make_unique<CCanSourceDlg>(module);
        return *dialog;
    }
    CCanStandardSrcDlg& SourceDialog(CCanStandardSource& source) {
        auto& dialog = m_sources[&source];
        if (!dialog)
            dialog = std::make_unique<CCanStandardSrcDlg>(source);
        return *dialog;
    }

    CCanSequencerDlg& SequencerDialog(CCanObdProbe& source) {
        auto& dialog = m_sequencers[&source];
        if (!dialog)
            dialog = std::make_unique<CCanSequencerDlg>(source);
        return *dialog;
    }

    CCanSinkDlg& SinkDialog(CCanSink& sink) {
        auto& dialog = m_sinks[&sink];
        if (!dialog)
            dialog = std::make_unique<CCanSinkDlg>(sink);
        return *dialog;
    }

private:
    std::map<CCanSourceModule*, std::unique_ptr<CCanSourceDlg>> m_modules;
    std::map<CCanStandardSource*, std::unique_ptr<CCanStandardSrcDlg>> m_sources;
    std::map<CCanSink*, std::unique_ptr<CCanSinkDlg>> m_sinks;
    std::map<CCanObdProbe*, std::unique_ptr<CCanSequencerDlg>> m_sequencers;
};

platform::HookRegistration<
    KorvidUiWindows,
    platform::HookFunctions<korvid::KorvidWindows, korvid::RegisterKorvidWindows, korvid::GetKorvidWindows>>
    g_korvidUiRegistration;

}  // namespace

CCanSourceDlg& CanSourceDialogOf(CCanSourceModule& module) {
    return g_korvidUiRegistration.Hook().ModuleDialog(module);
}

CCanStandardSrcDlg& StandardSourceDialogOf(CCanStandardSource& source) {
    return g_korvidUiRegistration.Hook().SourceDialog(source);
}

CCanSinkDlg& CanSinkDialogOf(CCanSink& sink) { return g_korvidUiRegistration.Hook().SinkDialog(sink); }

CCanSequencerDlg& CanSequencerDialogOf(CCanObdProbe& source) {
    return g_korvidUiRegistration.Hook().SequencerDialog(source);
}
