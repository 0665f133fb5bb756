// The plug-in's window library: its start-up and end, and its side of the engine's window hook,
// registered while the library is loaded.

#include "basic-modules/MirrorWindows.h"
#include "basic-modules/StemwoodWindows.h"
#include "basic-modules/ui/FileReaderDlg.h"
#include "basic-modules/ui/MirrorModuleDlg.h"
#include "basic-modules/ui/MultiMirrorDlg.h"
#include "basic-modules/ui/ParamDbInspectorDlg.h"
#include "basic-modules/ui/ParameterDataBaseInterfaceDlg.h"
#include "basic-modules/ui/ParameterDbExtErrorDialog.h"
#include "basic-modules/ui/StemwoodUiLibrary.h"

#include "result-views/FortschrittAnzeiger.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/HookRegistration.h"
#include "platform/ui/Menu.h"

AFX_EXTENSION_MODULE StemwoodUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

const platform::ExtensionLibrary g_stemwoodUiLifetime(StemwoodUiDLL, L"StemwoodUi.DLL Initializing!\n",
                                                      L"StemwoodUi.DLL Terminating!\n");

class IndicatorProgress : public stemwood::RecacheProgress {
public:
    explicit IndicatorProgress(int steps) : m_indicator(true) {
        m_indicator.BereichIst(steps);
        m_indicator.AufDenSchirm();
    }
    void Step(const CString& label) override {
        ++m_indicator;
        m_indicator.Beschriftung(label);
    }
    bool Cancelled() const override { return m_indicator.AbbruchGewuenscht(); }

private:
    CFortschrittAnzeiger2 m_indicator;
};

class Windows : public stemwood::StemwoodWindows {
public:
    std::unique_ptr<stemwood::StemwoodDialog> MakeSettingsDialog(CParameterDatabaseModuleBase& module) override {
        return std::make_unique<CParameterDataBaseInterfaceDlg>(module);
    }
    std::unique_ptr<stemwood::StemwoodDialog> MakeInspectorDialog(CParameterDatabaseModuleBase&) override {
        return std::make_unique<CParamDbInspectorDlg>();
    }
    std::unique_ptr<stemwood::StemwoodDialog> MakeExtErrorDialog(CParameterDatabaseModuleBase&) override {
        return std::make_unique<CParameterDbExtErrorDialog>();
    }
    std::unique_ptr<stemwood::RecacheProgress> MakeProgress(int steps) override {
        return std::make_unique<IndicatorProgress>(steps);
    }
    unsigned int MenuBase(CMenu* menu) override { return menu->GetMenuItemID(0); }
    void InsertMenuEntry(CMenu* menu, int position, unsigned int id, CString const& text) override {
        if (position < 0)
            menu->AppendMenu(MF_STRING, id, text);
        else
            menu->InsertMenu(static_cast<UINT>(position), MF_BYPOSITION | MF_STRING, id, text);
    }
};

class Mirrors : public stemwood::MirrorWindows {
public:
    std::unique_ptr<stemwood::MirrorDialog> MakeMirrorDialog() override { return std::make_unique<CMirrorModuleDlg>(); }
    std::unique_ptr<stemwood::ModuleWindow> MakeMultiMirrorWindow(CMultiMirrorModule& module) override {
        return std::make_unique<CMultiMirrorDlg>(module);
    }
    std::unique_ptr<stemwood::ModuleWindow> MakeFileReaderWindow(CFileReaderMDlg& module) override {
        return std::make_unique<CFileReaderDlg>(module);
    }
    void SetCheck(CCmdUI* command, bool checked) override {
        if (command != nullptr)
            command->SetCheck(checked ? 1 : 0);
    }
};

using Hook = platform::HookFunctions<stemwood::StemwoodWindows, &stemwood::RegisterStemwoodWindows,
                                     &stemwood::GetStemwoodWindows>;
platform::HookRegistration<Windows, Hook> g_windows;

using MirrorHook =
    platform::HookFunctions<stemwood::MirrorWindows, &stemwood::RegisterMirrorWindows, &stemwood::GetMirrorWindows>;
platform::HookRegistration<Mirrors, MirrorHook> g_mirrorWindows;

}  // namespace
