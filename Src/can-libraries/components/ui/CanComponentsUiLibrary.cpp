// The CAN components' window library: its start-up and end, and the settings dialog handed to the
// decoder settings controller while the library is loaded.

#include "can-libraries/components/ui/CanComponentsUiLibrary.h"

#include "can-libraries/components/ui/DbcSettingsDlg.h"
#include "can-libraries/components/ui/ObdSequencerDlgs.h"

AFX_EXTENSION_MODULE CanComponentsUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

using Brenlo::ZorCanLib::DecoderSettings::DbcXmlController;

// Both texts go to g_lifetime, whose lifetime spans the library's. Being defined first here, it is
// built before g_dialogHook and destroyed after it.
const platform::ExtensionLibrary g_lifetime(CanComponentsUiDLL, L"CanComponentsUi.DLL Initializing!\n",
                                            L"CanComponentsUi.DLL Terminating!\n");

// These point at dialogs on the stack of ShowModal and own nothing, so a pointer taken from them
// is good only until that DoModal returns.
CDbcSettingsDlg* g_open = nullptr;
CObdTesterDlg* g_tester = nullptr;
CSequenceListsDlg* g_lists = nullptr;

// Shows a modal dialog of the components while `open` names it.
template <class Dialog, class Subject>
bool ShowModal(Subject& subject, Dialog*& open) {
    Dialog dialog(subject);
    // The earlier value is put back instead of null, so a dialog shown from within another of its
    // type is named while it runs and the outer one is named again afterwards.
    Dialog* const outer = open;
    open = &dialog;
    INT_PTR const result = dialog.DoModal();
    open = outer;
    return result == IDOK;
}

// The hooks hold lambdas whose code lives in this library, so the destructor empties them; a hook
// left filled would call into code no longer loaded.
struct DialogHookRegistration {
    DialogHookRegistration() {
        DbcXmlController::SetDialogHook(
            [](DbcXmlController& controller) { return ShowModal<CDbcSettingsDlg>(controller, g_open); });
        Brenlo::ZorCanLib::OBD::OBDTester::SetDialogHook(
            [](auto& tester) { return ShowModal<CObdTesterDlg>(tester, g_tester); });
        Brenlo::ZorCanLib::Sequencer::SequencerController::SetDialogHook(
            [](auto& sequencer) { return ShowModal<CSequenceListsDlg>(sequencer, g_lists); });
    }
    ~DialogHookRegistration() {
        DbcXmlController::SetDialogHook({});
        Brenlo::ZorCanLib::OBD::OBDTester::SetDialogHook({});
        Brenlo::ZorCanLib::Sequencer::SequencerController::SetDialogHook({});
    }
    // A copy's destructor would empty the hooks while the original still stands for them.
    DialogHookRegistration(DialogHookRegistration const&) = delete;
    DialogHookRegistration& operator=(DialogHookRegistration const&) = delete;
};

const DialogHookRegistration g_dialogHook;

}  // namespace

CDbcSettingsDlg* cancomponentsui::OpenSettingsDialog() { return g_open; }

CObdTesterDlg* cancomponentsui::OpenTesterDialog() { return g_tester; }

CSequenceListsDlg* cancomponentsui::OpenSequenceDialog() { return g_lists; }
