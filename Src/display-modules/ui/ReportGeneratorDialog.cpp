/*
 * Gives each report generator module an options dialog and connects the two through a registered
 * hook. The module's calls arrive at PanoretReportWindows, which creates a dialog on the first
 * ShowDialog and finds it again by the module's address. The dialog keeps no settings of its own:
 * its data exchange reads and writes the module's Settings() directly, and the buttons call back
 * into the module. Only the macro selection travels separately, as an argument.
 */
#include "display-modules/ui/ReportGeneratorDialog.h"

#include "display-modules/report/JorvelReportGenerator.h"
#include "display-modules/ui/PanoretUiLibrary.h"

#include "archive-presentation/ui/PellionUiLibrary.h"

#include "file-services/FileNames.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/HookRegistration.h"
#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Menu.h"

#include <map>
#include <memory>

namespace {

// The report project's windows (its sheet, layouts and printing) come with the dialog's library.
[[gnu::used]] AFX_EXTENSION_MODULE const* const g_reportPresentationWindows = &PellionUiDLL;

using RG = CJorvelReportGeneratorDlg;

constexpr DWORD kReportChild = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kReportCheck = BS_AUTOCHECKBOX | kReportChild;
constexpr DWORD kReportLabel = SS_LEFT | WS_VISIBLE;

// Texts of the window library's string table.
enum : UINT {
    ReportProjectFilter = 613,
    ReportArchiveFilter = 614,
    ReportCaption = 1017
};

// A control's text from the window library's string table.
wchar_t const* ReportText(UINT id) { return MAKEINTRESOURCEW(id); }

// Positions and sizes are in dialog units: the OK button at 223 with width 60 ends at 283, which
// leaves the margin of 7 in the width of 290.
const DialogTemplate kReportTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    290,
    214,
    MAKEINTRESOURCEW(ReportCaption),
    nullptr,
    0,
    {
        {WC_BUTTON, RG::IdActive, ReportText(1301), kReportCheck, 7, 7, 276, 10},
        {WC_STATIC, RG::IdProjectLabel, ReportText(1302), kReportLabel, 7, 23, 276, 9},
        {WC_EDIT, RG::IdProject, L"", ES_AUTOHSCROLL | WS_BORDER | kReportChild, 7, 33, 276, 13},
        {WC_STATIC, RG::IdMacroLabel, ReportText(1303), kReportLabel, 7, 52, 60, 9},
        {WC_COMBOBOX, RG::IdMacros, L"", CBS_DROPDOWNLIST | WS_VSCROLL | kReportChild, 70, 50, 110, 120},
        {WC_BUTTON, RG::IdSetup, ReportText(1304), kReportChild, 185, 49, 98, 14},
        {WC_BUTTON, RG::IdStartNow, ReportText(1305), kReportChild, 185, 67, 98, 14},
        {WC_BUTTON, RG::IdAutoPrint, ReportText(1306), kReportCheck, 7, 88, 276, 10},
        {WC_BUTTON, RG::IdDuringRemove, ReportText(1307), kReportCheck, 7, 101, 276, 10},
        {WC_BUTTON, RG::IdNoWave, ReportText(1308), kReportCheck, 7, 114, 276, 10},
        {WC_BUTTON, RG::IdLeaveOpen, ReportText(1309), kReportCheck, 7, 127, 276, 10},
        {WC_STATIC, RG::IdArchiveLabel, ReportText(1310), kReportLabel, 7, 145, 276, 9},
        {WC_EDIT, RG::IdArchive, L"", ES_AUTOHSCROLL | WS_BORDER | kReportChild, 7, 155, 276, 13},
        {WC_BUTTON, IDCANCEL, ReportText(1312), kReportChild, 7, 193, 60, 14},
        {WC_BUTTON, RG::IdApply, ReportText(1311), kReportChild, 115, 193, 60, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(52607), BS_DEFPUSHBUTTON | kReportChild, 223, 193, 60, 14},
    }};
// Makes the template available under its number before a dialog is constructed; it has to follow
// kReportTemplate, which is initialised first.
const platform::ui::DialogTemplateRegistration g_reportTemplate(RG::kTemplateId, kReportTemplate);

// Owns the dialogs, one for each module that has shown one. Only ShowDialog creates an entry; the
// other calls do nothing for a module without a dialog.
class PanoretReportWindows : public panoret::ReportGeneratorWindows {
public:
    CJorvelReportGeneratorDlg& Dialog(CJorvelReportGenerator& module) {
        // Indexing the map inserts an empty pointer for a new module, which the next test fills.
        std::unique_ptr<CJorvelReportGeneratorDlg>& dialog = m_dialogs[&module];
        if (!dialog)
            dialog = std::make_unique<CJorvelReportGeneratorDlg>(module);
        return *dialog;
    }
    CJorvelReportGeneratorDlg* Found(CJorvelReportGenerator const& module) const {
        auto const found = m_dialogs.find(&module);
        return found != m_dialogs.end() ? found->second.get() : nullptr;
    }
    void ShowDialog(CJorvelReportGenerator& module) override { Dialog(module).ShowDialog(); }
    void CloseDialog(CJorvelReportGenerator& module) override {
        if (CJorvelReportGeneratorDlg* dialog = Found(module))
            dialog->CloseDialog();
    }
    void TakeValues(CJorvelReportGenerator& module) override {
        if (CJorvelReportGeneratorDlg* dialog = Found(module))
            dialog->TakeValues();
    }
    void ShowValues(CJorvelReportGenerator& module) override {
        if (CJorvelReportGeneratorDlg* dialog = Found(module))
            dialog->ShowValues();
    }
    void SetCheck(CCmdUI* command, bool checked) override {
        if (command != nullptr)
            command->SetCheck(checked ? 1 : 0);
    }
    void AddMenuItems(CMenu* menu, CString const& first, CString const& second) override {
        if (menu == nullptr)
            return;
        // The new ids follow the menu's first entry: with 100 there, the item put on top gets 101
        // and the one at the end 102. An empty menu gives 1 and 2. The id is read before the
        // insertion, which moves another item to position 0.
        UINT const id = menu->GetMenuItemCount() > 0 ? menu->GetMenuItemID(0) : 0;
        menu->InsertMenu(0, MF_BYPOSITION | MF_STRING, id + 1, first);
        menu->AppendMenu(MF_STRING, id + 2, second);
    }
    // Erasing the entry destroys the dialog and its window. This has to happen while the module
    // still exists, because the dialog's destructor writes to the module's settings.
    void Forget(CJorvelReportGenerator const& module) override { m_dialogs.erase(&module); }

private:
    // The key is the module's address, so an entry must not outlive its module.
    std::map<CJorvelReportGenerator const*, std::unique_ptr<CJorvelReportGeneratorDlg>> m_dialogs;
};

platform::HookRegistration<PanoretReportWindows, platform::HookFunctions<panoret::ReportGeneratorWindows,
                                                                         panoret::RegisterReportGeneratorWindows,
                                                                         panoret::GetReportGeneratorWindows>>
    g_reportWindowsRegistration;

}  // namespace

namespace panoretui {

// Null until the dialog was first shown. Closing it destroys only the window, so the object is
// still returned afterwards, until Forget.
CJorvelReportGeneratorDlg* ReportGeneratorDialog(CJorvelReportGenerator const& module) {
    return g_reportWindowsRegistration.Hook().Found(module);
}

}  // namespace panoretui

// Keeps a reference to the module and makes no window yet; ShowDialog does that.
CJorvelReportGeneratorDlg::CJorvelReportGeneratorDlg(CJorvelReportGenerator& module)
    : CDialog3d(PanoretUiDLL, kTemplateId), m_module(module) {}

CJorvelReportGeneratorDlg::~CJorvelReportGeneratorDlg() {
    m_module.Settings().open = false;
    if (IsWindow())
        DestroyWindow();
}

void CJorvelReportGeneratorDlg::ShowDialog() {
    if (Open()) {
        BringWindowToTop();
        return;
    }
    // Set before the window is made, so code that runs during its creation already sees the dialog
    // as open. A failed display takes it back below.
    m_module.Settings().open = true;
    SetDialogTitle(m_module.UserIfName());
    if (DisplayDialog() == 0 || !Open())
        m_module.Settings().open = false;
}

// Takes no values from the controls, so a caller that wants them must fetch them first. The object
// stays and can be shown again.
void CJorvelReportGeneratorDlg::CloseDialog() {
    m_module.Settings().open = false;
    if (IsWindow())
        DestroyWindow();
}

void CJorvelReportGeneratorDlg::TakeValues() {
    if (Open())
        UpdateData(TRUE);
}

void CJorvelReportGeneratorDlg::ShowValues() {
    if (Open())
        UpdateData(FALSE);
}

// Each exchange moves all these fields at once between the controls and the module's settings. The
// macro list is left out and is read by SelectedMacro.
void CJorvelReportGeneratorDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    panoret::ReportGeneratorSettings& s = m_module.Settings();
    DDX_Check(pDX, IdActive, s.active);
    DDX_Text(pDX, IdProject, s.projectPath);
    DDX_Check(pDX, IdAutoPrint, s.autoPrint);
    DDX_Check(pDX, IdDuringRemove, s.reportDuringRemove);
    DDX_Check(pDX, IdNoWave, s.noReportDuringWavePlayback);
    DDX_Check(pDX, IdLeaveOpen, s.leavePagesOpen);
    DDX_Text(pDX, IdArchive, s.archiveText);
}

BOOL CJorvelReportGeneratorDlg::OnInitDialog() {
    panoret::ReportGeneratorSettings& s = m_module.Settings();
    // Holds only an archive picked by browsing since this opening; OnBrowseCompleted sets it.
    s.chosenArchive.Empty();
    CDialog3d::OnInitDialog();
    // Subclassing needs the child windows, so it follows the base call.
    m_project.SubclassDlgItem(IdProject, this);
    m_archive.SubclassDlgItem(IdArchive, this);
    m_macros.SubclassDlgItem(IdMacros, this);
    CString start = CSeaBase::DefaultPath();
    FileIO::oneDirUp(start);
    m_project.PrepareFileOpenBrowser(platform::LoadLibraryString(ReportProjectFilter), L".sea", start);
    m_project.SetDlgTitle(L"Load Report Project Base File");
    // The tag comes back with WM_XEDITBROWSE_COMPLETED and tells OnBrowseCompleted which of the
    // two fields was browsed.
    m_project.SetNotifyTag(IdProject);
    m_archive.PrepareFileOpenBrowser(platform::LoadLibraryString(ReportArchiveFilter), L".mzq", start);
    m_archive.SetDlgTitle(L"Load Measurement Archive File");
    m_archive.SetNotifyTag(IdArchive);
    // Without macros the list holds just the placeholder, and the stored macro name is set to the
    // same text so that both agree.
    if (!m_module.FillMacroList(&m_macros)) {
        s.macroName = panoret::kNoReportMacro;
        m_macros.ResetContent();
        m_macros.AddString(panoret::kNoReportMacro);
        m_macros.SetCurSel(0);
    }
    EnableProjectControls();
    UpdateData(FALSE);
    return TRUE;
}

// Returns false without a list window or a selection and leaves text alone; the callers then pass
// a null pointer in place of a macro name.
bool CJorvelReportGeneratorDlg::SelectedMacro(CString& text) {
    int const selection = m_macros.GetSafeHwnd() != nullptr ? m_macros.GetCurSel() : CB_ERR;
    if (selection == CB_ERR)
        return false;
    m_macros.GetLBText(selection, text);
    return true;
}

// Setup, the macro list and the immediate start need a loaded project. It runs again after Apply,
// which may change whether one is loaded.
void CJorvelReportGeneratorDlg::EnableProjectControls() {
    BOOL const loaded = m_module.ProjectLoaded() ? TRUE : FALSE;
    for (int id : {int(IdSetup), int(IdMacros), int(IdStartNow)})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(loaded);
}

void CJorvelReportGeneratorDlg::OnApply() {
    // The exchange on the next line overwrites the path, so the old one is copied first and
    // ApplyDialog gets both, the new one through the settings.
    CString const remembered = m_module.Settings().projectPath;
    UpdateData(TRUE);
    CString macro;
    bool const selected = SelectedMacro(macro);
    {
        // The block limits the wait cursor to the module's work.
        CWaitCursor wait;
        m_module.ApplyDialog(remembered, selected ? &macro : nullptr);
    }
    EnableProjectControls();
    // Shows the settings as ApplyDialog left them.
    UpdateData(FALSE);
}

// Hands over just the selected macro; the other fields are not taken from the controls here.
void CJorvelReportGeneratorDlg::OnStartNow() {
    CString macro;
    bool const selected = SelectedMacro(macro);
    m_module.StartNowFromDialog(selected ? &macro : nullptr);
}

void CJorvelReportGeneratorDlg::OnBrowseCompleted(unsigned control) {
    // Brings the browsed path into archiveText before it is copied below.
    UpdateData(TRUE);
    if (control == IdArchive)
        m_module.Settings().chosenArchive = m_module.Settings().archiveText;
}

// Applies first, since the values can be read only while the window exists.
void CJorvelReportGeneratorDlg::OnOK() {
    OnApply();
    CloseDialog();
}

// Goes through CloseDialog so that the open flag is cleared together with the window.
void CJorvelReportGeneratorDlg::OnCancel() { CloseDialog(); }

BOOL CJorvelReportGeneratorDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        // This check box takes effect on the click, and the exchange brings the other fields
        // along. The remaining check boxes have no case here and fall through to the base class.
        case IdActive: UpdateData(TRUE); return TRUE;
        case IdApply: OnApply(); return TRUE;
        case IdSetup: m_module.ShowReportSetup(); return TRUE;
        case IdStartNow: OnStartNow(); return TRUE;
        default: break;
        }
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

LRESULT CJorvelReportGeneratorDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_XEDITBROWSE_COMPLETED) {
        OnBrowseCompleted(static_cast<unsigned>(wParam));
        return 0;
    }
    return CDialog3d::WindowProc(message, wParam, lParam);
}
