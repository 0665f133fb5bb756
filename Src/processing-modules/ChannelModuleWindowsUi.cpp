// The window library's side of the channel modules' window hook, registered while the library is
// loaded.

#include "processing-modules/ChannelModuleDialogWindows.h"
#include "processing-modules/ChannelModuleWindows.h"
#include "processing-modules/DialogWindowSupport.h"

#include "platform/core/HookRegistration.h"

namespace {

class ChannelModuleWindowsUi : public tessil::ChannelModuleWindows {
public:
    void Show(CChannelDiffDialog& dialog) override { m_windows.WindowFor<CChannelDiffDialogWindow>(dialog).Show(); }
    void Show(CMuxMittelungsDialog& dialog) override {
        m_windows.WindowFor<CMuxMittelungsDialogWindow>(dialog).Show();
    }
    void Show(CBlockZerteilerDialog& dialog) override {
        m_windows.WindowFor<CBlockZerteilerDialogWindow>(dialog).Show();
    }

    void Show(CLogarithmDlg& dialog) override { m_windows.WindowFor<CLogarithmDlgWindow>(dialog).Show(); }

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

CDialog3d* ChannelWindowOf(void const* dialog) { return g_channelModuleWindows.Hook().Find(dialog); }

}  // namespace tessilui
