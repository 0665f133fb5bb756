/*
 * Shows a storage module's settings in a modeless window and writes them back. m_data sits between
 * the two: Refresh fills it from the module, ShowData moves it to the controls, and Apply reads
 * the controls into it and hands it to the module. The check box for writing files and the verbose
 * button act at once, while the other fields wait for the next Apply. Closing destroys the window
 * but not the object, so Show can bring up the same dialog again.
 */
#include "archive/ui/StorageDialog3.h"

#include "archive/ui/CairnelUiLibrary.h"

#include "archive/CairnelStrings.h"
#include "archive/StorageModule.h"

#include "Fundrel/LibMgr.h"

#include "platform/core/ExtensionModule.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ImageResources.h"

namespace {

using S = CStorageDialog3;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
// Without WS_TABSTOP the Tab key passes over these read-only texts.
constexpr DWORD kShown = ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE;
constexpr unsigned kRecordInOutput = 1110;

// The numeric ids of the name parts must match kPartChecks and kPartTexts in the header, through
// which the code reaches these controls. Check box 1105, for example, is kPartChecks[1] and its
// text 1106 is kPartTexts[1].
const DialogTemplate kStorageTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    300,
    278,
    MAKEINTRESOURCEW(51121),
    nullptr,
    0,
    {
        {WC_BUTTON, S::IdActive, MAKEINTRESOURCEW(51122), kCheck, 7, 7, 55, 10},
        {WC_BUTTON, S::IdOptions, MAKEINTRESOURCEW(51123), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 233, 5, 60, 14},
        {WC_BUTTON, 1300, MAKEINTRESOURCEW(51124), BS_GROUPBOX | WS_VISIBLE, 7, 22, 286, 30},
        {WC_EDIT, S::IdFolder, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 14, 34, 272, 13},
        {WC_STATIC, 1301, MAKEINTRESOURCEW(51125), WS_VISIBLE, 7, 60, 180, 10},
        {WC_EDIT, S::IdMaxSize, L"", ES_AUTOHSCROLL | ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 193, 58, 60, 13},
        {WC_BUTTON, S::IdReport, MAKEINTRESOURCEW(51126), kCheck, 7, 77, 120, 10},
        {WC_COMBOBOX, S::IdErrorCode, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 130, 75, 163, 100},
        {WC_BUTTON, S::IdDeleteOldest, MAKEINTRESOURCEW(51127), kCheck, 7, 93, 240, 10},
        {WC_BUTTON, S::IdVerbose, MAKEINTRESOURCEW(51128),
         BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_ICON | WS_TABSTOP | WS_VISIBLE, 265, 89, 28, 18},
        {WC_BUTTON, 1302, MAKEINTRESOURCEW(51129), BS_GROUPBOX | WS_VISIBLE, 7, 112, 286, 140},
        {WC_BUTTON, 1010, MAKEINTRESOURCEW(51130), kCheck, 14, 125, 70, 10},
        {WC_EDIT, 1062, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 90, 123, 196, 12},
        {WC_BUTTON, 1105, MAKEINTRESOURCEW(51131), kCheck, 14, 140, 70, 10},
        {WC_EDIT, 1106, L"", kShown, 90, 138, 196, 12},
        {WC_BUTTON, 1107, MAKEINTRESOURCEW(51132), kCheck, 14, 155, 70, 10},
        {WC_EDIT, 1108, L"", kShown, 90, 153, 196, 12},
        {WC_BUTTON, 1101, MAKEINTRESOURCEW(51133), kCheck, 14, 170, 70, 10},
        {WC_EDIT, 1102, L"", kShown, 90, 168, 196, 12},
        {WC_BUTTON, 1093, MAKEINTRESOURCEW(51134), kCheck, 14, 185, 70, 10},
        {WC_EDIT, 1098, L"", kShown, 90, 183, 196, 12},
        {WC_BUTTON, 1094, MAKEINTRESOURCEW(51135), kCheck, 14, 200, 70, 10},
        {WC_EDIT, 1033, L"", kShown, 90, 198, 196, 12},
        {WC_BUTTON, 1211, MAKEINTRESOURCEW(51136), kCheck, 14, 215, 70, 10},
        {WC_EDIT, 1210, L"", kShown, 90, 213, 196, 12},
        {WC_BUTTON, 1103, MAKEINTRESOURCEW(51137), kCheck | WS_DISABLED, 14, 230, 70, 10},
        {WC_EDIT, 1104, L"", kShown | WS_DISABLED, 90, 228, 196, 12},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(51012), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 7, 258, 50, 14},
        {WC_BUTTON, S::IdApply, MAKEINTRESOURCEW(51066), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 125, 258, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(51013), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 243, 258, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_storageTemplate(S::kTemplateId, kStorageTemplate);

// A page with lines: a record in the output window.
constexpr char kVerboseXpm[] = "/* XPM */\nstatic char* icon[] = {\n\"16 16 3 1\",\n\"  c None\",\n"
                               "\"# c #303030\",\n\". c #FFFFFF\",\n"
                               "\"  ##########    \",\n"
                               "\"  #........##   \",\n"
                               "\"  #........#.#  \",\n"
                               "\"  #.######.#### \",\n"
                               "\"  #...........# \",\n"
                               "\"  #.########..# \",\n"
                               "\"  #...........# \",\n"
                               "\"  #.#######...# \",\n"
                               "\"  #...........# \",\n"
                               "\"  #.########..# \",\n"
                               "\"  #...........# \",\n"
                               "\"  #.######....# \",\n"
                               "\"  #...........# \",\n"
                               "\"  #...........# \",\n"
                               "\"  ############# \",\n"
                               "\"                \"\n"
                               "};\n";
// The size leaves out the string's terminating null.
const platform::ui::ImageResourceRegistration g_verboseIcon(platform::ui::ImageResourceKind::Icon, S::kVerboseIcon,
                                                            kVerboseXpm, sizeof kVerboseXpm - 1);

// Enabled exactly while "Write files" is checked; "Base type" keeps its state.
constexpr UINT kBaseNameCheck = S::kPartChecks[CStorageDialogDaten::PartBase];
// A control missing from this list is not touched when writing is switched on or off. The base
// name's edit is listed, but EnableControls decides on it a second time.
constexpr UINT kWriteControls[] = {S::IdFolder,
                                   S::IdMaxSize,
                                   S::IdReport,
                                   S::IdErrorCode,
                                   S::IdDeleteOldest,
                                   kBaseNameCheck,
                                   S::IdBaseNameEdit,
                                   S::kPartChecks[CStorageDialogDaten::PartType],
                                   S::kPartChecks[CStorageDialogDaten::PartSerial],
                                   S::kPartChecks[CStorageDialogDaten::PartTime],
                                   S::kPartChecks[CStorageDialogDaten::PartMode],
                                   S::kPartChecks[CStorageDialogDaten::PartBench],
                                   S::kPartChecks[CStorageDialogDaten::PartResult]};

}  // namespace

// Keeps a reference to the module, which must therefore outlive the dialog.
CStorageDialog3::CStorageDialog3(CStorageModule& module) : CDialog3d(CairnelUiDLL, kTemplateId), m_module(module) {
    SetDialogTitle(module.UserIfName());
}

// Closes the window while the control members bound to it still exist; they are destroyed after
// this body.
CStorageDialog3::~CStorageDialog3() {
    if (IsWindow())
        DestroyWindow();
}

// The data is taken from the module first. Without a window that only fills m_data, and
// OnInitDialog shows it once the window is created.
void CStorageDialog3::Show() {
    Refresh();
    if (IsWindow())
        BringWindowToTop();
    else
        DisplayDialog();
}

void CStorageDialog3::Refresh() {
    m_data.Refresh(m_module);
    if (IsWindow())
        ShowData();
}

// The order matters: the list must hold the code before it can be selected, and EnableControls
// reads the check boxes, so UpdateData must have set them. The combo box is used before UpdateData
// here, so it must already be bound to its control.
void CStorageDialog3::ShowData() {
    // The list holds the module's code even when the database does not know it.
    m_errorCodes.ResetContent();
    for (auto const& [text, code] : CStorageDialogDaten::ErrorCodeItems(m_module.ParamInstance(), m_data.errorCode))
        m_errorCodes.AddItem(text, code);
    UpdateData(FALSE);
    m_errorCodes.SelectItemData(m_data.errorCode);
    EnableControls();
}

BOOL CStorageDialog3::OnInitDialog() {
    CDialog3d::OnInitDialog();
    CSwitchResourceDefault resources(CairnelUiDLL.hModule);
    SetWindowText(m_module.UserIfName());
    m_verboseIcon = ::LoadIconW(CairnelUiDLL.hModule, MAKEINTRESOURCE(kVerboseIcon));
    if (auto* verbose = static_cast<CButton*>(GetDlgItem(IdVerbose)))
        verbose->SetIcon(m_verboseIcon);
    m_tip.Create(this);
    m_tip.AddTool(GetDlgItem(IdVerbose), CairnelLoadString(kRecordInOutput));
    m_tip.Activate(TRUE);
    m_folder.EnableFolderBrowseButton();
    ShowData();
    return TRUE;
}

// Runs in both directions. The base name is the one part whose text the user can edit, so it is
// read back; the other part texts only go to the screen, and a read leaves m_data.shown untouched.
// DDX_Control comes first so that the folder and list members are bound before their values are
// exchanged.
void CStorageDialog3::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdFolder, m_folder);
    DDX_Control(pDX, IdErrorCode, m_errorCodes);
    DDX_Check(pDX, IdActive, m_data.active);
    DDX_Text(pDX, IdFolder, m_data.folder);
    DDX_Text(pDX, IdMaxSize, m_data.maxSize);
    DDX_Check(pDX, IdReport, m_data.reportExceeded);
    DDX_Check(pDX, IdDeleteOldest, m_data.deleteOldest);
    DDX_Check(pDX, IdVerbose, m_data.verbose);
    for (unsigned part = 0; part < CStorageDialogDaten::Parts; ++part) {
        DDX_Check(pDX, int(kPartChecks[part]), m_data.checked[part]);
        if (part == CStorageDialogDaten::PartBase)
            DDX_Text(pDX, int(kPartTexts[part]), m_data.baseName);
        else if (!pDX->m_bSaveAndValidate)
            DDX_Text(pDX, int(kPartTexts[part]), m_data.shown[part]);
    }
    // The list is filled and selected in ShowData, so only the reading is done here.
    if (pDX->m_bSaveAndValidate)
        m_data.errorCode = m_errorCodes.GetSelectedItemData(m_data.errorCode);
}

// Mouse messages go to the button under the pointer and not to the tip window, so they are relayed
// to it. Messages can arrive before OnInitDialog has created the tip, hence the IsWindow test. The
// message then takes its normal way.
BOOL CStorageDialog3::PreTranslateMessage(MSG* pMsg) {
    if (pMsg != nullptr && pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST && m_tip.IsWindow())
        m_tip.RelayEvent(pMsg);
    return CDialog3d::PreTranslateMessage(pMsg);
}

BOOL CStorageDialog3::OnCommand(WPARAM wParam, LPARAM lParam) {
    // BN_CLICKED is 0, so commands from menus pass this test as well and are told apart by their
    // id alone.
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IdVerbose: m_module.Verbose(IsDlgButtonChecked(IdVerbose) == BST_CHECKED); return TRUE;
        case kBaseNameCheck: EnableControls(); return TRUE;
        // Acts at once. Apply reads the whole dialog, so pending edits in other fields reach the
        // module along with the check box.
        case IdActive:
            EnableControls();
            Apply();
            return TRUE;
        case IdOptions: m_module.ProcessContextMenu(2); return TRUE;
        case IdApply: Apply(); return TRUE;
        default: break;
        }
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

bool CStorageDialog3::Apply() {
    if (!UpdateData(TRUE))
        return false;
    m_data.Apply(m_module);
    ShowData();
    return true;
}

// Reads the check boxes and not m_data, so the result is right even before a click has been
// applied.
void CStorageDialog3::EnableControls() {
    if (!IsWindow())
        return;
    const bool writing = IsDlgButtonChecked(IdActive) == BST_CHECKED;
    for (UINT id : kWriteControls)
        if (CWnd* control = GetDlgItem(int(id)))
            control->EnableWindow(writing ? TRUE : FALSE);
    // Comes after the loop, which has treated this edit like the others. With writing checked and
    // the base name unchecked, the loop enables it and this line disables it again.
    if (CWnd* baseName = GetDlgItem(IdBaseNameEdit))
        baseName->EnableWindow(writing && IsDlgButtonChecked(kBaseNameCheck) == BST_CHECKED ? TRUE : FALSE);
}

// A modeless window has no modal loop to end, so it is destroyed here and the base class is not
// called.
void CStorageDialog3::OnOK() {
    // A value the dialog refused stays on screen to be mended.
    if (Apply())
        DestroyWindow();
}

// What the verbose button, the active check box or Apply has already handed to the module stays in
// force. Later edits are dropped, as the next Show reads the module again.
void CStorageDialog3::OnCancel() { DestroyWindow(); }
