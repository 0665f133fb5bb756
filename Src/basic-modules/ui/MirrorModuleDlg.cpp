/*
 * Shows and edits the settings of a mirror module. The shared state is values: DoDataExchange
 * moves it to and from the controls, the handlers adjust it, and OnApply reports it to the module.
 * Open binds the module and must come before anything is to reach it, as m_module is null until
 * then. The file lists are filled from the folders and the mask in values, so handlers read the
 * controls first and refill the lists afterwards.
 */
#include "basic-modules/ui/MirrorModuleDlg.h"

#include "basic-modules/MirrorModule.h"
#include "basic-modules/StemwoodStrings.h"
#include "basic-modules/ui/StemwoodUiLibrary.h"

#include "module-framework/CommandNames.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"

#include "file-services/FileOperations.h"

#include "platform/core/CommandLine.h"
#include "platform/core/Errors.h"
#include "platform/core/File.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SpinButtonCtrl.h"

namespace {

using MirrorDlg = CMirrorModuleDlg;

constexpr DWORD kMirrorCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kMirrorRadio = BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kMirrorEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kMirrorLabel = WS_VISIBLE;
constexpr DWORD kMirrorGroup = BS_GROUPBOX | WS_VISIBLE;
constexpr DWORD kMirrorPush = WS_TABSTOP | WS_VISIBLE;
// Without LBS_NOTIFY the lists send no selection or double-click messages to the window, and
// without WS_TABSTOP the Tab key passes them by: they only display. LBS_SORT makes the order of
// adding irrelevant.
constexpr DWORD kMirrorFiles = LBS_SORT | WS_VSCROLL | WS_BORDER | WS_VISIBLE;

// The order of the rows matters: it is the tab order, and WS_GROUP on IdCopy and again on
// IdNewerOnly encloses exactly the two radio buttons Copy and Move. The spin has no buddy style,
// so it does not change the step edit by itself; OnStepSpin does that.
const DialogTemplate kMirrorTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    380,
    330,
    MAKEINTRESOURCEW(50007),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, MirrorDlg::IdActive, MAKEINTRESOURCEW(50008), kMirrorCheck, 7, 7, 90, 10},
        {WC_STATIC, 0, MAKEINTRESOURCEW(50009), kMirrorLabel, 110, 8, 70, 10},
        {WC_EDIT, MirrorDlg::IdMask, L"", kMirrorEdit, 182, 6, 80, 12},
        {WC_STATIC, 0, MAKEINTRESOURCEW(50010), kMirrorLabel, 7, 24, 90, 10},
        {WC_EDIT, MirrorDlg::IdSource, L"", kMirrorEdit, 7, 35, 180, 12},
        {WC_LISTBOX, MirrorDlg::IdSourceFiles, L"", kMirrorFiles, 7, 50, 180, 70},
        {WC_STATIC, 0, MAKEINTRESOURCEW(50011), kMirrorLabel, 193, 24, 90, 10},
        {WC_EDIT, MirrorDlg::IdDestination, L"", kMirrorEdit, 193, 35, 180, 12},
        {WC_LISTBOX, MirrorDlg::IdDestinationFiles, L"", kMirrorFiles, 193, 50, 180, 70},
        {WC_BUTTON, 0, MAKEINTRESOURCEW(50012), kMirrorGroup, 7, 124, 366, 52},
        {WC_BUTTON, MirrorDlg::IdCopy, MAKEINTRESOURCEW(50013), kMirrorRadio | WS_GROUP, 14, 135, 60, 10},
        {WC_BUTTON, MirrorDlg::IdMove, MAKEINTRESOURCEW(50014), kMirrorRadio, 80, 135, 70, 10},
        {WC_BUTTON, MirrorDlg::IdNewerOnly, MAKEINTRESOURCEW(50015), kMirrorCheck | WS_GROUP, 14, 148, 200, 10},
        {WC_BUTTON, MirrorDlg::IdDeleteObsolete, MAKEINTRESOURCEW(50016), kMirrorCheck, 14, 161, 350, 10},
        {WC_BUTTON, 0, MAKEINTRESOURCEW(50017), kMirrorGroup, 7, 180, 366, 52},
        {WC_STATIC, 0, MAKEINTRESOURCEW(50018), kMirrorLabel, 14, 192, 140, 10},
        {WC_EDIT, MirrorDlg::IdMaxSize, L"", kMirrorEdit | ES_NUMBER, 158, 190, 50, 12},
        {WC_BUTTON, MirrorDlg::IdReportSizeError, MAKEINTRESOURCEW(50019), kMirrorCheck, 14, 205, 140, 10},
        {WC_COMBOBOX, MirrorDlg::IdErrorCode, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 158, 203,
         208, 100},
        {WC_BUTTON, MirrorDlg::IdDeleteOldest, MAKEINTRESOURCEW(50020), kMirrorCheck, 14, 218, 200, 10},
        {WC_BUTTON, 0, MAKEINTRESOURCEW(50021), kMirrorGroup, 7, 236, 366, 68},
        {WC_STATIC, 0, MAKEINTRESOURCEW(50022), kMirrorLabel, 14, 247, 92, 10},
        {WC_BUTTON, MirrorDlg::IdAtStart, MAKEINTRESOURCEW(50023), kMirrorCheck, 108, 247, 84, 10},
        {WC_BUTTON, MirrorDlg::IdAtShutdown, MAKEINTRESOURCEW(50024), kMirrorCheck, 194, 247, 84, 10},
        {WC_BUTTON, MirrorDlg::IdOwnThread, MAKEINTRESOURCEW(50025), kMirrorCheck, 280, 247, 86, 10},
        {WC_STATIC, 0, MAKEINTRESOURCEW(50026), kMirrorLabel, 14, 261, 140, 10},
        {WC_EDIT, MirrorDlg::IdCommandStep, L"", kMirrorEdit | ES_NUMBER, 156, 259, 24, 12},
        {UPDOWN_CLASS, MirrorDlg::IdStepSpin, L"", UDS_ARROWKEYS | WS_VISIBLE, 181, 259, 10, 12},
        {WC_EDIT, MirrorDlg::IdCommandName, L"", kMirrorEdit | ES_READONLY, 196, 259, 170, 12},
        {WC_STATIC, 0, MAKEINTRESOURCEW(50027), kMirrorLabel, 14, 276, 140, 10},
        {WC_EDIT, MirrorDlg::IdTriggerSource, L"", kMirrorEdit | ES_READONLY, 156, 274, 210, 12},
        {WC_BUTTON, MirrorDlg::IdPerformNow, MAKEINTRESOURCEW(50028), kMirrorPush, 7, 310, 60, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(50004), BS_DEFPUSHBUTTON | kMirrorPush, 203, 310, 50, 14},
        {WC_BUTTON, MirrorDlg::IdApply, MAKEINTRESOURCEW(50029), kMirrorPush, 263, 310, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(50057), kMirrorPush, 323, 310, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_mirrorTemplate(MirrorDlg::kTemplateId, kMirrorTemplate);

}  // namespace

CMirrorModuleDlg::CMirrorModuleDlg() : CDialog3d(StemwoodUiDLL, kTemplateId, nullptr) {}

CMirrorModuleDlg::~CMirrorModuleDlg() {
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

// Returns 1 for a window that is already open, otherwise the result of DisplayDialog. m_open is
// set only after DisplayDialog has returned, so while the window is being built IsOpen is false
// and Refresh does nothing; the two calls at the end then set the control states and fill the
// lists.
int CMirrorModuleDlg::Open(CMirrorModule& module) {
    m_module = &module;
    SetDialogTitle(module.UserIfName());
    if (GetSafeHwnd() != nullptr) {
        SetForegroundWindow();
        UpdateControlStates();
        Refresh();
        return 1;
    }
    int const result = DisplayDialog();
    m_open = GetSafeHwnd() != nullptr;
    UpdateControlStates();
    Refresh();
    return result;
}

// Writes values over whatever the controls hold, so text not yet read from them is replaced.
void CMirrorModuleDlg::Refresh() {
    if (!IsOpen())
        return;
    UpdateData(FALSE);
    RefreshFileLists();
}

// The base call has to come first, since the edits and the combo can be used only once DDX_Control
// has attached them.
BOOL CMirrorModuleDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    // Both are kept for the life of the window: the name is shown again when the spin returns to
    // step 0, and OnApply compares the step with the one at opening. Apply does not renew them.
    m_commandNameAtOpening = values.commandName;
    m_commandStepAtOpening = values.commandStep;
    m_sourceEdit.EnableFolderBrowseButton();
    m_destinationEdit.EnableFolderBrowseButton();
    FillErrorCodeCombo();
    // Needs the filled combo. FillErrorCodeCombo makes sure that the current code has an entry,
    // even one the error table does not know.
    m_errorCodes.SelectItemData(values.sizeErrorCode);
    // The same limits as in OnStepSpin, which checks them again for each click.
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IdStepSpin)))
        spin->SetRange(0, 5);
    return TRUE;
}

// Runs in both directions, controls to values with UpdateData(TRUE) and back with FALSE. The
// chosen error code is not exchanged here: OnInitDialog selects it and OnApply reads it.
void CMirrorModuleDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdSource, m_sourceEdit);
    DDX_Control(pDX, IdDestination, m_destinationEdit);
    DDX_Control(pDX, IdSourceFiles, m_sourceFiles);
    DDX_Control(pDX, IdDestinationFiles, m_destinationFiles);
    DDX_Control(pDX, IdErrorCode, m_errorCodes);
    DDX_Check(pDX, IdActive, values.active);
    DDX_Text(pDX, IdSource, values.source);
    DDX_Text(pDX, IdDestination, values.destination);
    // Stores the index within the radio group: 0 for Copy, 1 for Move. This works only while
    // IdCopy is the first button of its group.
    DDX_Radio(pDX, IdCopy, values.move);
    DDX_Check(pDX, IdOwnThread, values.ownThread);
    DDX_Text(pDX, IdMaxSize, values.maxSize);
    DDX_Check(pDX, IdReportSizeError, values.reportSizeError);
    DDX_Check(pDX, IdDeleteOldest, values.deleteOldest);
    DDX_Text(pDX, IdCommandName, values.commandName);
    DDX_Text(pDX, IdMask, values.mask);
    // Must directly follow the exchange of the mask, as it checks the control handled last. With
    // kMaskLength at 77, a mask of 78 characters makes UpdateData(TRUE) fail.
    DDV_MaxChars(pDX, values.mask, kMaskLength);
    DDX_Check(pDX, IdNewerOnly, values.newerOnly);
    DDX_Check(pDX, IdDeleteObsolete, values.deleteObsolete);
    DDX_Text(pDX, IdTriggerSource, triggerSource);
    DDX_Check(pDX, IdAtStart, values.atStart);
    DDX_Check(pDX, IdAtShutdown, values.atShutdown);
    DDX_Text(pDX, IdCommandStep, values.commandStep);
}

BOOL CMirrorModuleDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    int const code = HIWORD(wParam);
    if (code == EN_KILLFOCUS) {
        if (id == IdSource || id == IdDestination) {
            OnKillFocusFolder(id == IdSource);
            return TRUE;
        }
        if (id == IdMask) {
            // A rejected mask leaves the lists as they are.
            if (UpdateData(TRUE))
                RefreshFileLists();
            return TRUE;
        }
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case IdPerformNow: OnPerformNow(); return TRUE;
        case IdApply: OnApply(); return TRUE;
        case IdCopy: OnCopyOrMove(false); return TRUE;
        case IdMove: OnCopyOrMove(true); return TRUE;
        case IdActive: OnModuleActive(); return TRUE;
        default: break;
        }
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

BOOL CMirrorModuleDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto const* header = reinterpret_cast<NMHDR const*>(lParam);
    if (header != nullptr && header->code == UDN_DELTAPOS && static_cast<int>(header->idFrom) == IdStepSpin) {
        // Zero lets the spin control carry out its own change of position; another value would
        // stop it.
        if (result != nullptr)
            *result = 0;
        // NMUPDOWN starts with an NMHDR, so the cast is valid once the code is known to be
        // UDN_DELTAPOS.
        OnStepSpin(reinterpret_cast<NMUPDOWN const*>(lParam)->iDelta);
        return TRUE;
    }
    return CDialog3d::OnNotify(wParam, lParam, result);
}

// Variables are expanded only for the listing; values keeps the text as the user typed it, so a
// folder given through an environment variable is stored in that form.
void CMirrorModuleDlg::RefreshFileLists() {
    if (!IsOpen())
        return;
    FillFileList(platform::ExpandEnvironment(values.source), m_sourceFiles, true);
    FillFileList(platform::ExpandEnvironment(values.destination), m_destinationFiles, false);
}

// Lists the files of one folder that match the mask, leaving out subfolders. The folder must end
// with a separator because the mask is simply appended: "D:\in\" and "*.dat" give "D:\in\*.dat". A
// missing folder leaves the list empty and is reported only while the mirror is active; source
// selects the text of that warning.
void CMirrorModuleDlg::FillFileList(CString const& folder, CListBox& list, bool source) {
    list.ResetContent();
    if (!FileIO::FolderExists(folder)) {
        if (values.active != 0)
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleWarning, L"'%s': %s\n", folder.GetString(),
                          StemwoodLoadString(source ? 23 : 25).GetString());
        return;
    }
    // The default is stored in values too, so it appears in the mask field at the next
    // UpdateData(FALSE).
    if (values.mask.IsEmpty())
        values.mask = L"*.*";
    CString const pattern = folder + values.mask;
    CFileFind finder;
    if (!finder.FindFile(pattern)) {
        // No matching file is a normal result and gives an empty list without a warning. The error
        // code is read straight after the search, before another call can replace it.
        if (GetLastError() != ERROR_FILE_NOT_FOUND)
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleWarning, L"Error: could not access files in %s\n",
                          pattern.GetString());
        return;
    }
    // FindNextFile has to be called before the first name can be read, and it returns FALSE on the
    // last file while that file is still valid. With two files it returns TRUE, then FALSE, and
    // both are listed; testing the result before using the file would lose the last one.
    for (BOOL more = TRUE; more;) {
        more = finder.FindNextFile();
        if (!finder.IsDirectory())
            list.AddString(finder.GetFileName());
    }
}

// The completed folder is written back to the edit, and only the list on its side is filled again.
void CMirrorModuleDlg::OnKillFocusFolder(bool source) {
    if (!UpdateData(TRUE))
        return;
    CString& folder = source ? values.source : values.destination;
    folder = stemwood::WithTrailingSeparator(folder);
    UpdateData(FALSE);
    FillFileList(platform::ExpandEnvironment(folder), source ? m_sourceFiles : m_destinationFiles, source);
}

// Rejected input ends the method before the module hears of it. The message about the step only
// informs: the new step is handed over all the same. Notification 0 stands for changed settings, 1
// for the run that OnPerformNow asks for.
void CMirrorModuleDlg::OnApply() {
    if (!UpdateData(TRUE))
        return;
    values.sizeErrorCode = m_errorCodes.GetSelectedItemData(0);
    if (values.commandStep != m_commandStepAtOpening)
        AfxMessageBox(StemwoodLoadString(stemwood_text::DispatcherAfterRestart), MB_OK | MB_ICONINFORMATION);
    if (m_module != nullptr)
        m_module->OnDialogNotify(this, 0);
}

// The settings are applied before the run is requested, so the module works with what the window
// shows. The lists are read again afterwards because the run may have changed both folders.
void CMirrorModuleDlg::OnPerformNow() {
    OnApply();
    if (m_module != nullptr)
        m_module->OnDialogNotify(this, 1);
    RefreshFileLists();
}

// The controls are read first so that the later UpdateData(FALSE) does not overwrite fresh input
// with old values. Going back to Copy enables the two options again but does not restore their
// ticks. The module learns of the choice only with the next apply.
void CMirrorModuleDlg::OnCopyOrMove(bool move) {
    UpdateData(TRUE);
    if (move) {
        values.newerOnly = 0;
        values.deleteObsolete = 0;
        UpdateData(FALSE);
    }
    UpdateControlStates();
}

void CMirrorModuleDlg::OnStepSpin(int delta) {
    // The cast to int comes before the addition, as an unsigned step of 0 with delta -1 would wrap
    // round. Here it gives -1 and is refused, as is 5 + 1 = 6, while 2 + 1 gives step 3 and its
    // command name.
    int const next = static_cast<int>(values.commandStep) + delta;
    if (next < 0 || next > 5)
        return;
    values.commandStep = static_cast<unsigned>(next);
    values.commandName = next == 0 ? m_commandNameAtOpening : CString(mcArchivePostProcessing::CommandText(next));
    UpdateData(FALSE);
}

// Takes effect without Apply: the tick and all other fields go to the module at once. The lists
// are filled again only on activation, when FillFileList also starts to warn about missing
// folders.
void CMirrorModuleDlg::OnModuleActive() {
    UpdateData(TRUE);
    UpdateControlStates();
    if (values.active != 0)
        RefreshFileLists();
    OnApply();
}

void CMirrorModuleDlg::UpdateControlStates() {
    if (GetSafeHwnd() == nullptr)
        return;
    // Both options apply to copying only, so they are enabled while values.move is 0. The size
    // controls below follow sizeControlsEnabled together and are not affected by the choice.
    for (int id : {IdNewerOnly, IdDeleteObsolete})
        if (CWnd* box = GetDlgItem(id))
            box->EnableWindow(values.move == 0);
    for (int id : {IdMaxSize, IdReportSizeError, IdErrorCode, IdDeleteOldest})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(sizeControlsEnabled);
}

// Offers 0, then each code of the error table, then the current code if it was in neither. With
// 4711 set and not in the table, the last entry reads "4711: (?)", so the setting stays visible
// and can be selected.
void CMirrorModuleDlg::FillErrorCodeCombo() {
    m_errorCodes.ResetContent();
    m_errorCodes.AddItem(L"0: \u2014", 0);
    bool listed = values.sizeErrorCode == 0;
    CQtParamInstance instance;
    for (auto const& [key, record] : instance.ErrorCode()) {
        CString entry;
        entry.Format(L"%d: %s", key.part[0], record.ErrorText);
        m_errorCodes.AddItem(entry, key.part[0]);
        listed = listed || key.part[0] == values.sizeErrorCode;
    }
    if (!listed) {
        CString entry;
        entry.Format(L"%d: (?)", values.sizeErrorCode);
        m_errorCodes.AddItem(entry, values.sizeErrorCode);
    }
}

void CMirrorModuleDlg::Close() {
    // Cleared before the window is destroyed, so that a handler called during destruction finds
    // IsOpen false and RefreshFileLists returns at once.
    m_open = false;
    DestroyWindow();
}

void CMirrorModuleDlg::OnOK() {
    OnApply();
    Close();
}

// Sends the module no notification; changes applied earlier are not taken back.
void CMirrorModuleDlg::OnCancel() { Close(); }
