// The window library of the PLC ports: its start-up and end, and its side of the ports' window
// hook, registered while the library is loaded.

#include "plc-port/PlexoWindows.h"
#include "plc-port/ui/PlexoUiDll.h"
#include "plc-port/ui/SerPortSettingsDlg.h"
#include "plc-port/ui/VoskPowerCtrlWnd.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/ui/Menu.h"

#include <map>
#include <memory>

AFX_EXTENSION_MODULE PlexoUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

const platform::ExtensionLibrary g_plexoUiLifetime(PlexoUiDLL, L"PlexoUi.DLL Initializing!\n",
                                                   L"PlexoUi.DLL Terminating!\n");

class PlexoUiWindows : public plexo::PlexoWindows {
public:
    bool OpenVoskPowerCtrl(CVoskPowerCtrlDlg& dialog) override {
        auto& window = m_voskWindows[&dialog];
        if (!window)
            window = std::make_unique<CVoskPowerCtrlWnd>(dialog);
        return window->Open();
    }

    void CloseVoskPowerCtrl(CVoskPowerCtrlDlg& dialog) override {
        auto const found = m_voskWindows.find(&dialog);
        if (found == m_voskWindows.end())
            return;
        found->second->Close();
        m_voskWindows.erase(found);
    }

    bool RunSerPortSettings(plexo::SerPortSettingsValues& values) override {
        CSerPortSettingsDlg dialog;
        dialog.m_values = values;
        if (dialog.DoModal() != IDOK)
            return false;
        values = dialog.m_values;
        return true;
    }

    unsigned int MenuBase(CMenu* menu) override { return menu->GetMenuItemID(0); }

    int MenuCount(CMenu* menu) override { return menu->GetMenuItemCount(); }

    void InsertMenuEntry(CMenu* menu, int position, unsigned int id, CString const& text, bool greyed) override {
        UINT const flags = MF_STRING | (greyed ? MF_GRAYED : 0u);
        if (position < 0)
            menu->AppendMenu(flags, id, text);
        else
            menu->InsertMenu(static_cast<UINT>(position), MF_BYPOSITION | flags, id, text);
    }

    CVoskPowerCtrlWnd* VoskWindow(CVoskPowerCtrlDlg& dialog) {
        auto const found = m_voskWindows.find(&dialog);
        return found == m_voskWindows.end() ? nullptr : found->second.get();
    }

private:
    std::map<CVoskPowerCtrlDlg*, std::unique_ptr<CVoskPowerCtrlWnd>> m_voskWindows;
};

class PlexoUiRegistration {
public:
    PlexoUiRegistration() { plexo::RegisterPlexoWindows(&m_windows); }
    ~PlexoUiRegistration() {
        if (plexo::GetPlexoWindows() == &m_windows)
            plexo::RegisterPlexoWindows(nullptr);
    }
    PlexoUiRegistration(PlexoUiRegistration const&) = delete;
    PlexoUiRegistration& operator=(PlexoUiRegistration const&) = delete;

    PlexoUiWindows& Windows() { return m_windows; }

private:
    PlexoUiWindows m_windows;
} g_plexoUiRegistration;

}  // namespace

CVoskPowerCtrlWnd* VoskPowerCtrlWindow(CVoskPowerCtrlDlg& dialog) { return g_plexoUiRegistration.Windows().VoskWindow(dialog); }
