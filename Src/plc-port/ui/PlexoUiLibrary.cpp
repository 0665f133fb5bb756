// The window library of the PLC ports: its start-up and end, and its side of the ports' window
// hook, registered while the library is loaded.

#include "plc-port/PlexoWindows.h"
#include "plc-port/ui/BufferManagerWnd.h"
#include "plc-port/ui/PlexoUiLibrary.h"
#include "plc-port/ui/PortModuleDialogs.h"
#include "plc-port/ui/SerPortDialogs.h"
#include "plc-port/ui/SerPortSettingsDlg.h"
#include "plc-port/ui/VoskPowerCtrlWnd.h"

#include "module-framework/ui/ModuleTree.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/HookRegistration.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

#include <map>
#include <memory>

// Has external linkage because the dialogs pass it to their CDialog3d constructor together with
// their template id.
AFX_EXTENSION_MODULE PlexoUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

const platform::ExtensionLibrary g_plexoUiLifetime(PlexoUiDLL, L"PlexoUi.DLL Initializing!\n",
                                                   L"PlexoUi.DLL Terminating!\n");

// Keeps one map per kind of window, keyed by the address of the engine object. A window is made at
// the first opening and its C++ object stays in the map when the user closes it, so a later
// opening reuses it. The windows refer to their engine objects, so the matching Close call must
// come before such an object dies.
class PlexoUiWindows : public plexo::PlexoWindows {
public:
    bool OpenVoskPowerCtrl(CVoskPowerCtrlDlg& dialog) override { return OpenIn(m_voskWindows, dialog); }
    void CloseVoskPowerCtrl(CVoskPowerCtrlDlg& dialog) override { CloseIn(m_voskWindows, dialog); }

    // Runs modally on a copy of the values. Any result but IDOK leaves the caller's values
    // untouched.
    bool RunSerPortSettings(plexo::SerPortSettingsValues& values) override {
        CSerPortSettingsDlg dialog;
        dialog.m_values = values;
        if (dialog.DoModal() != IDOK)
            return false;
        values = dialog.m_values;
        return true;
    }

    bool OpenBufferManager(CBufferManagerDlg& dialog) override { return OpenIn(m_bufferManagerWindows, dialog); }
    void CloseBufferManager(CBufferManagerDlg& dialog) override { CloseIn(m_bufferManagerWindows, dialog); }
    bool OpenParIoBits(CParIoDlgBits& bits) override { return OpenIn(m_bitWindows, bits); }
    void CloseParIoBits(CParIoDlgBits& bits) override { CloseIn(m_bitWindows, bits); }

    bool OpenSerPortDialog(CSerPortModule& module) override { return OpenIn(m_portDialogs, module); }
    void CloseSerPortDialog(CSerPortModule& module) override { CloseIn(m_portDialogs, module); }
    // Both tests are needed: after the user has closed the dialog its entry is still in the map,
    // but there is no window behind it.
    bool SerPortDialogOpen(CSerPortModule& module) override {
        CSerPortDialog* window = FindIn(m_portDialogs, module);
        return window != nullptr && window->IsWindow();
    }
    bool OpenTestPage(plexo::CSerPortTestPage& page) override { return OpenIn(m_testPages, page); }
    void CloseTestPage(plexo::CSerPortTestPage& page) override { CloseIn(m_testPages, page); }
    bool OpenSerPortMfcDialog(CSerPortMfcModule& module) override { return OpenIn(m_mfcDialogs, module); }
    void CloseSerPortMfcDialog(CSerPortMfcModule& module) override { CloseIn(m_mfcDialogs, module); }
    void RefillSerPortMfcDialog(CSerPortMfcModule& module) override {
        // Without an entry there is nothing to refill, and no window is made for it.
        if (CSerPortMfcModuleDlg* window = FindIn(m_mfcDialogs, module))
            window->Fill();
    }

    bool OpenModuleWindow(CModule& module) override {
        auto& window = m_moduleWindows[&module];
        if (!window) {
            // The module's run-time type picks the window class, and the first cast that succeeds
            // decides. A module of another kind gets no window and the call returns false. A new
            // kind needs a branch here.
            if (auto* translator = dynamic_cast<CSerCmdTranslator*>(&module))
                window = std::make_unique<CSerCmdTranslatorDlg>(*translator);
            else if (auto* udp = dynamic_cast<CUDPModule*>(&module))
                window = std::make_unique<CUDPModuleDlg>(*udp);
            else if (auto* playback = dynamic_cast<CFilePortModule*>(&module))
                window = std::make_unique<CFilePortDlg>(*playback);
            else
                return false;
        }
        // Has to be read before Open, since after a successful Open the window exists in either
        // case.
        bool const wasOpen = window->IsWindow();
        if (!window->Open())
            return false;
        // A window shown again shows the module's current values.
        if (wasOpen)
            window->Fill();
        return true;
    }
    void CloseModuleWindow(CModule& module) override { CloseIn(m_moduleWindows, module); }
    bool ModuleWindowOpen(CModule& module) override {
        CPortModuleWindow* window = FindIn(m_moduleWindows, module);
        return window != nullptr && window->IsWindow();
    }
    void RefreshModuleWindow(CModule& module) override {
        if (CPortModuleWindow* window = FindIn(m_moduleWindows, module))
            window->Fill();
    }

    void OpenModuleTreeView(CModule* root, CString const& title) override {
        if (root == nullptr)
            return;
        // The tree is set up once per root. A later call shows the same tree again and ignores its
        // title argument, so the first title stays.
        auto& tree = m_treeViews[root];
        if (!tree) {
            tree = std::make_unique<CModuleTree>();
            tree->Init(root);
            tree->WindowTitle(title);
        }
        tree->OpenView(true);
    }

    void SetCommandCheck(CCmdUI* ui, bool checked) override { ui->SetCheck(checked ? 1 : 0); }

    unsigned int MenuBase(CMenu* menu) override { return menu->GetMenuItemID(0); }

    int MenuCount(CMenu* menu) override { return menu->GetMenuItemCount(); }

    void InsertMenuEntry(CMenu* menu, int position, unsigned int id, CString const& text, bool greyed) override {
        // A greyed entry stays visible in the menu but can't be chosen.
        UINT const flags = MF_STRING | (greyed ? MF_GRAYED : 0u);
        // A negative position appends at the end; position 0 puts the entry before the present
        // first one. MF_BYPOSITION is required, as the number would otherwise be taken for a
        // command id.
        if (position < 0)
            menu->AppendMenu(flags, id, text);
        else
            menu->InsertMenu(static_cast<UINT>(position), MF_BYPOSITION | flags, id, text);
    }

    CVoskPowerCtrlWnd* VoskWindow(CVoskPowerCtrlDlg& dialog) { return FindIn(m_voskWindows, dialog); }

    void ReplaceFirstMenuEntry(CMenu* menu, unsigned int id, CString const& text) override {
        // By position, 0 means the first entry; without the flag it would mean the entry with
        // command id 0.
        menu->ModifyMenu(0, MF_BYPOSITION | MF_STRING, id, text);
    }

    // Uses find and not operator[], so a lookup never adds an empty entry. The returned pointer
    // stays owned by the map and is valid until the entry is erased.
    template <class Window, class Object>
    static Window* FindIn(std::map<Object*, std::unique_ptr<Window>>& windows, Object& object) {
        auto const found = windows.find(&object);
        return found == windows.end() ? nullptr : found->second.get();
    }
    CBufferManagerWnd* BufferManagerWindow(CBufferManagerDlg& dialog) { return FindIn(m_bufferManagerWindows, dialog); }
    CParIoBitsWnd* BitsWindow(CParIoDlgBits& bits) { return FindIn(m_bitWindows, bits); }
    CSerPortDialog* PortDialog(CSerPortModule& module) { return FindIn(m_portDialogs, module); }
    CSerPortTestDialog* TestPageWindow(plexo::CSerPortTestPage& page) { return FindIn(m_testPages, page); }
    CSerPortMfcModuleDlg* MfcDialog(CSerPortMfcModule& module) { return FindIn(m_mfcDialogs, module); }
    CPortModuleWindow* ModuleWindow(CModule& module) { return FindIn(m_moduleWindows, module); }
    CModuleTree* TreeView(CModule* root) {
        auto const found = m_treeViews.find(root);
        return found == m_treeViews.end() ? nullptr : found->second.get();
    }

private:
    // operator[] yields an empty slot for an object seen for the first time, and the window is
    // built in it. If Open fails, the window object stays in its slot and the next call tries
    // again with it.
    template <class Window, class Object>
    static bool OpenIn(std::map<Object*, std::unique_ptr<Window>>& windows, Object& object) {
        auto& window = windows[&object];
        if (!window)
            window = std::make_unique<Window>(object);
        return window->Open();
    }
    // Destroys the window first and frees its C++ object after that. A second call for the same
    // object finds no entry and returns.
    template <class Window, class Object>
    static void CloseIn(std::map<Object*, std::unique_ptr<Window>>& windows, Object& object) {
        auto const found = windows.find(&object);
        if (found == windows.end())
            return;
        found->second->Close();
        windows.erase(found);
    }

    // In all these maps the key is a plain address that owns nothing, while the unique_ptr owns
    // the window.
    std::map<CVoskPowerCtrlDlg*, std::unique_ptr<CVoskPowerCtrlWnd>> m_voskWindows;
    std::map<CBufferManagerDlg*, std::unique_ptr<CBufferManagerWnd>> m_bufferManagerWindows;
    std::map<CParIoDlgBits*, std::unique_ptr<CParIoBitsWnd>> m_bitWindows;
    std::map<CSerPortModule*, std::unique_ptr<CSerPortDialog>> m_portDialogs;
    std::map<plexo::CSerPortTestPage*, std::unique_ptr<CSerPortTestDialog>> m_testPages;
    std::map<CSerPortMfcModule*, std::unique_ptr<CSerPortMfcModuleDlg>> m_mfcDialogs;
    // One map serves three dialog classes through their common base, so opening, filling and
    // closing need no knowledge of the module's type.
    std::map<CModule*, std::unique_ptr<CPortModuleWindow>> m_moduleWindows;
    std::map<CModule*, std::unique_ptr<CModuleTree>> m_treeViews;
};

// Defined last, so it is destroyed before g_plexoUiLifetime: static objects of one source file go
// in reverse order of construction.
platform::HookRegistration<
    PlexoUiWindows, platform::HookFunctions<plexo::PlexoWindows, plexo::RegisterPlexoWindows, plexo::GetPlexoWindows>>
    g_plexoUiRegistration;

}  // namespace

// This function and those below only look up; asking for a window doesn't create one. A result
// that isn't null may still have no visible window, because entries outlast closing by the user.
CVoskPowerCtrlWnd* VoskPowerCtrlWindow(CVoskPowerCtrlDlg& dialog) {
    return g_plexoUiRegistration.Hook().VoskWindow(dialog);
}

CBufferManagerWnd* BufferManagerWindow(CBufferManagerDlg& dialog) {
    return g_plexoUiRegistration.Hook().BufferManagerWindow(dialog);
}

CParIoBitsWnd* ParIoBitsWindow(CParIoDlgBits& bits) { return g_plexoUiRegistration.Hook().BitsWindow(bits); }

// A null root yields null, as OpenModuleTreeView refuses null and so no entry can have that key.
CModuleTree* IoTreeView(CModule* root) { return g_plexoUiRegistration.Hook().TreeView(root); }

CSerPortDialog* SerPortDialogWindow(CSerPortModule& module) { return g_plexoUiRegistration.Hook().PortDialog(module); }

CSerPortTestDialog* TestPageWindow(plexo::CSerPortTestPage& page) {
    return g_plexoUiRegistration.Hook().TestPageWindow(page);
}

CSerPortMfcModuleDlg* SerPortMfcWindow(CSerPortMfcModule& module) {
    return g_plexoUiRegistration.Hook().MfcDialog(module);
}

// Returns the common base, whichever of the three dialog classes was made for the module.
CPortModuleWindow* PortModuleWindow(CModule& module) { return g_plexoUiRegistration.Hook().ModuleWindow(module); }
