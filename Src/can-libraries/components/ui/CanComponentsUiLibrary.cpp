// The CAN components' window library: its start-up and end, and the settings dialog handed to the
// decoder settings controller while the library is loaded.

#include "can-libraries/components/ui/CanComponentsUiLibrary.h"

#include "can-libraries/components/ui/DbcSettingsDlg.h"

AFX_EXTENSION_MODULE CanComponentsUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

using Brenlo::ZorCanLib::DecoderSettings::DbcXmlController;

const platform::ExtensionLibrary g_lifetime(CanComponentsUiDLL, L"CanComponentsUi.DLL Initializing!\n",
                                            L"CanComponentsUi.DLL Terminating!\n");

CDbcSettingsDlg* g_open = nullptr;

struct DialogHookRegistration {
    DialogHookRegistration() {
        DbcXmlController::SetDialogHook([](DbcXmlController& controller) {
            CDbcSettingsDlg dialog(controller);
            CDbcSettingsDlg* const outer = g_open;
            g_open = &dialog;
            INT_PTR const result = dialog.DoModal();
            g_open = outer;
            return result == IDOK;
        });
    }
    ~DialogHookRegistration() { DbcXmlController::SetDialogHook({}); }
    DialogHookRegistration(DialogHookRegistration const&) = delete;
    DialogHookRegistration& operator=(DialogHookRegistration const&) = delete;
};

const DialogHookRegistration g_dialogHook;

}  // namespace

CDbcSettingsDlg* cancomponentsui::OpenSettingsDialog() { return g_open; }
