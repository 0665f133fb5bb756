// The window library's side of the channel modules' window hook, registered while the library is
// loaded.

#include "processing-modules/ui/ChannelModuleWindowsUi.h"
#include "processing-modules/ui/AddMuxChannelsDialogWindow.h"
#include "processing-modules/ui/BlockZerteilerDialogWindow.h"
#include "processing-modules/ui/ChannelAverDlgWindow.h"
#include "processing-modules/ui/ChannelDiffDialogWindow.h"
#include "processing-modules/ui/LogarithmDlgWindow.h"
#include "processing-modules/ui/MuxDentistDialogWindow.h"
#include "processing-modules/ui/MuxMittelungsDialogWindow.h"
#include "processing-modules/ui/PeakCogDlgWindow.h"
#include "processing-modules/ui/RectifyMuxChannelsDialogWindow.h"
#include "processing-modules/ChannelModuleWindows.h"
#include "processing-modules/ui/DialogWindowSupport.h"
#include "processing-modules/Geyser.h"

#include "Dunmere/ui/QuinterCtrl.h"

#include "platform/core/HookRegistration.h"

namespace {

// The key dialog of a key override module: OK hands the edited key to the module.
class CGeyserKeyDialog : public CQuinterDialog {
public:
    // The callback keeps a reference to the module, so the module must still exist when OK is
    // pressed. ForgetDialog, called with the module's address, closes the window before that
    // reference goes stale.
    explicit CGeyserKeyDialog(CGeyser& module) {
        m_okCallback = [&module](CClavis const& key) { module.SetOverrideKey(key); };
    }
};

// All windows share one map keyed by the address of the state or module. ForgetDialog has to be
// called before an object dies: a new object at the same address would otherwise be given the old
// window, still tied to the old object and perhaps of another type, since WindowFor casts without
// a check.
class ChannelModuleWindowsUi : public tessil::ChannelModuleWindows {
public:
    void Show(CChannelDiffDialog& dialog) override { m_windows.WindowFor<CChannelDiffDialogWindow>(dialog).Show(); }
    void Show(CMuxMittelungsDialog& dialog) override { m_windows.WindowFor<CMuxMittelungsDialogWindow>(dialog).Show(); }
    void Show(CBlockZerteilerDialog& dialog) override {
        m_windows.WindowFor<CBlockZerteilerDialogWindow>(dialog).Show();
    }

    void Show(CLogarithmDlg& dialog) override { m_windows.WindowFor<CLogarithmDlgWindow>(dialog).Show(); }
    void Show(CRectifyMuxChannelsDialog& dialog) override {
        m_windows.WindowFor<CRectifyMuxChannelsDialogWindow>(dialog).Show();
    }
    void Show(CChannelAverDlg& dialog) override { m_windows.WindowFor<CChannelAverDlgWindow>(dialog).Show(); }
    void Show(CMuxDentistDialog& dialog) override { m_windows.WindowFor<CMuxDentistDialogWindow>(dialog).Show(); }
    void Show(CPeakCogDlg& dialog) override { m_windows.WindowFor<CPeakCogDlgWindow>(dialog).Show(); }
    void Show(CAddMuxChannelsDialog& dialog) override {
        m_windows.WindowFor<CAddMuxChannelsDialogWindow>(dialog).Show();
    }
    void Show(CGeyser& module) override {
        // The key here is the module itself and not a dialog state, so ForgetDialog must be given
        // this same address.
        CGeyserKeyDialog& window = m_windows.WindowFor<CGeyserKeyDialog>(module);
        window.set_readonly_mask({});
        // A key dialog that is already up is only brought to the front. Calling Display again
        // would load the module's key and lose what the user has edited so far.
        if (window.IsDisplayed() && window.IsWindow())
            window.BringWindowToTop();
        else
            window.Display(module.OverrideKey());
    }

    void ForgetDialog(void const* dialog) override { m_windows.Forget(dialog); }

    CDialog3d* Find(void const* dialog) const { return m_windows.Find(dialog); }

private:
    tessilui::DialogWindowMap m_windows;
};

platform::HookRegistration<ChannelModuleWindowsUi,
                           platform::HookFunctions<tessil::ChannelModuleWindows, tessil::RegisterChannelModuleWindows,
                                                   tessil::GetChannelModuleWindows>>
    g_channelModuleWindows;

}  // namespace

namespace tessilui {

// Only looks up and does not create a window. The map keeps ownership: after ForgetDialog the
// object lasts just until the next one is forgotten, so the pointer should not be stored.
CDialog3d* ChannelWindowOf(void const* dialog) { return g_channelModuleWindows.Hook().Find(dialog); }

}  // namespace tessilui
