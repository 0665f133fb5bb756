// The box library's windows: the library record through which its pages take their templates,
// the template every grid page shares, the box system and demultiplexer windows, and the window hook of the box
// library while loaded.

#include "acquisition-box/ui/BootSectorQueryDialog.h"
#include "acquisition-box/ui/FenwickUiLibrary.h"
#include "acquisition-box/ui/ModuleStatusDlg.h"
#include "acquisition-box/ui/VyrDataToMuxDlg.h"
#include "acquisition-box/ui/VyrStatusDlg.h"
#include "acquisition-box/ui/VyrPropertySheet.h"
#include "acquisition-box/ui/VyrSystemDialog.h"

#include "acquisition-box/FenwickWindows.h"
#include "acquisition-box/VyrContainer.h"

#include "result-views/FortschrittAnzeiger.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/HookRegistration.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Menu.h"

#include <memory>

AFX_EXTENSION_MODULE FenwickUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

const platform::ExtensionLibrary g_fenwickUiLifetime(FenwickUiDLL, L"FenwickUi.DLL Initializing!\n",
                                                     L"FenwickUi.DLL Terminating!\n");

// The grid pages and the firmware page: one list control over the page.
const DialogTemplate kGridPageTemplate{
    WS_CHILD | DS_CONTROL,
    0,
    0,
    0,
    380,
    180,
    L"",
    nullptr,
    0,
    {{WC_LISTVIEW, CGridSettingsPrp::IdList, L"", LVS_REPORT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 7, 366, 166}}};
const platform::ui::DialogTemplateRegistration g_gridPageTemplate(CGridSettingsPrp::kTemplate, kGridPageTemplate);

class Sheet : public fenwick::SettingsSheet {
public:
    Sheet(CString const& title, CVyrContainer& container) : m_sheet(title, container) {}
    void Display() override { m_sheet.Display(); }
    void RefreshPages() override { m_sheet.RefreshPages(); }
    bool Visible() const override { return m_sheet.IsVisible(); }
    void Close() override { m_sheet.CloseDialog(); }
    CVyrPropertySheet& Window() { return m_sheet; }

private:
    CVyrPropertySheet m_sheet;
};

void AddEntry(CMenu& menu, fenwick::MenuEntry const& entry, int position) {
    UINT flags = MF_STRING | (entry.enabled ? 0u : MF_GRAYED) | (entry.checked ? MF_CHECKED : 0u);
    UINT_PTR id = entry.id;
    if (entry.popup) {
        CMenu popup;
        popup.CreatePopupMenu();
        for (fenwick::MenuEntry const& item : entry.entries)
            AddEntry(popup, item, -1);
        id = reinterpret_cast<UINT_PTR>(popup.Detach());
        flags |= MF_POPUP;
    }
    if (position < 0)
        menu.AppendMenu(flags, id, entry.text);
    else
        menu.InsertMenu(static_cast<UINT>(position), MF_BYPOSITION | flags, id, entry.text);
}

// A firmware transfer's progress in the result views' progress window (no Cancel button).
class FlashProgressWindow : public fenwick::FlashProgress {
public:
    void Caption(CString const& text) override { m_window.Beschriftung(text); }
    void Range(int maximum) override { m_window.BereichIst(maximum); }
    void Show() override { m_window.AufDenSchirm(); }
    void Position(int position) override { m_window.Fortschritt(position); }
    void Advance(int steps) override { m_window += steps; }

private:
    CFortschrittAnzeiger m_window;
};

class FenwickUiWindows : public fenwick::FenwickWindows {
public:
    unsigned MenuBase(CMenu* menu) override { return menu->GetMenuItemID(0); }
    void AddMenuEntries(CMenu* menu, std::vector<fenwick::MenuEntry> const& entries) override {
        for (size_t i = 0; i < entries.size(); ++i)
            AddEntry(*menu, entries[i], i == 0 ? 0 : -1);
    }
    std::unique_ptr<fenwick::SettingsSheet> MakeSettingsSheet(CVyrContainer& container, CString const& title) override {
        return std::make_unique<Sheet>(title, container);
    }
    std::unique_ptr<fenwick::SystemDialog> MakeSystemDialog(CVyrSystemModule& module) override {
        return std::make_unique<CVyrSystemDialog>(module);
    }
    std::unique_ptr<fenwick::DemuxDialog> MakeDemuxDialog(CVyrDataToMux& module) override {
        return std::make_unique<CVyrDataToMuxDlg>(module);
    }
    std::unique_ptr<fenwick::StatusDialog> MakeStatusDialog(CVyrBoxModuleInterface& source) override {
        return std::make_unique<CVyrStatusDlg>(source);
    }
    std::unique_ptr<fenwick::ModuleStatusDialog> MakeModuleStatusDialog(fenwick::ModuleStatusKind kind,
                                                                        CVyrModule& module) override {
        std::unique_ptr<CModuleStatusDlgBase> dialog;
        switch (kind) {
        case fenwick::ModuleStatusKind::QrtRotary: dialog = std::make_unique<CQrt26REStatusDlg>(); break;
        case fenwick::ModuleStatusKind::QrtLinear: dialog = std::make_unique<CQrt26IEStatusDlg>(); break;
        case fenwick::ModuleStatusKind::Spdif: dialog = std::make_unique<CSPDIFStatusDlg>(); break;
        }
        if (dialog)
            dialog->SetModule(&module);
        return dialog;
    }

    CString ChooseFile(CString const& title, wchar_t const* filter, CString const& folder) override {
        CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST, filter,
                           nullptr, 0, TRUE);
        dialog.m_ofn.lpstrTitle = title.GetString();
        if (!folder.IsEmpty())
            dialog.m_ofn.lpstrInitialDir = folder.GetString();
        return dialog.DoModal() == IDOK ? dialog.GetPathName() : CString();
    }
    int QueryBootSector() override {
        CBootSectorQueryDialog dialog;
        return static_cast<int>(dialog.DoModal());
    }
    std::unique_ptr<fenwick::FlashProgress> MakeFlashProgress() override {
        return std::make_unique<FlashProgressWindow>();
    }
};

using Functions =
    platform::HookFunctions<fenwick::FenwickWindows, &fenwick::SetFenwickWindows, &fenwick::GetFenwickWindows>;
platform::HookRegistration<FenwickUiWindows, Functions> g_windows;

}  // namespace

// The sheet window of a container's settings sheet, null when it has none.
FENWICKUI_EXPORT CVyrPropertySheet* FindVyrPropertySheet(CVyrContainer& container) {
    auto* sheet = dynamic_cast<Sheet*>(container.Sheet());
    return sheet != nullptr ? &sheet->Window() : nullptr;
}
