/*
 * Lets the user pick a binary file and a block length for a reader module and start the sending.
 * Open and Refresh copy the module's settings into m_file and m_blockLength, DoDataExchange moves
 * these to and from the controls, and OnApply hands them back. The window holds a reference to the
 * module, which must therefore outlive it.
 */
#include "basic-modules/ui/FileReaderDlg.h"

#include "basic-modules/FileReaderMDlg.h"
#include "basic-modules/StemwoodStrings.h"
#include "basic-modules/ui/StemwoodUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

using ReaderDlg = CFileReaderDlg;

constexpr DWORD kReaderPush = WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kReaderEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;

// Each row gives class, id, text, style, then x, y, width and height in dialog units. The browse
// button ends at 183 + 50 = 233, which leaves a margin of 7 in the width of 240.
const DialogTemplate kFileReaderTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    240,
    80,
    MAKEINTRESOURCEW(50000),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_EDIT, ReaderDlg::IdFile, L"", kReaderEdit, 7, 7, 170, 12},
        {WC_BUTTON, ReaderDlg::IdBrowse, MAKEINTRESOURCEW(50001), kReaderPush, 183, 6, 50, 14},
        {WC_STATIC, 0, MAKEINTRESOURCEW(50002), WS_VISIBLE, 7, 28, 50, 10},
        {WC_EDIT, ReaderDlg::IdBlockLength, L"", kReaderEdit | ES_NUMBER, 60, 26, 60, 12},
        {WC_BUTTON, ReaderDlg::IdSend, MAKEINTRESOURCEW(50003), kReaderPush, 160, 25, 73, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(50004), BS_DEFPUSHBUTTON | kReaderPush, 73, 58, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(50005), kReaderPush, 128, 58, 50, 14},
        {WC_BUTTON, ReaderDlg::IdApply, MAKEINTRESOURCEW(50006), kReaderPush, 183, 58, 50, 14},
    }};
// Has to stay below the template: objects of one source file are initialised in the order of their
// definition.
const platform::ui::DialogTemplateRegistration g_fileReaderTemplate(ReaderDlg::kTemplateId, kFileReaderTemplate);

}  // namespace

CFileReaderDlg::CFileReaderDlg(CFileReaderMDlg& module)
    : CDialog3d(StemwoodUiDLL, kTemplateId, nullptr), m_module(module) {}

CFileReaderDlg::~CFileReaderDlg() {
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

// The members are filled before the window is shown. A window that is already open is brought to
// the front and refilled instead of being made twice, which replaces text not yet applied.
void CFileReaderDlg::Open() {
    SetDialogTitle(m_module.UserIfName());
    m_file = m_module.File();
    m_blockLength = m_module.BlockLength();
    if (GetSafeHwnd() != nullptr) {
        SetForegroundWindow();
        UpdateData(FALSE);
        return;
    }
    DisplayDialog();
}

void CFileReaderDlg::Refresh() {
    if (!IsOpen())
        return;
    m_file = m_module.File();
    m_blockLength = m_module.BlockLength();
    UpdateData(FALSE);
}

BOOL CFileReaderDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    for (int id : {IdBlockLength, IdSend})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(TRUE);
    return TRUE;
}

void CFileReaderDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdBlockLength, m_blockLength);
    DDX_Text(pDX, IdFile, m_file);
}

// Send passes no field values, so typed text reaches the module only through Apply or OK. Clicks
// on OK and Cancel are left to the base class.
BOOL CFileReaderDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IdApply: OnApply(); return TRUE;
        case IdBrowse: OnBrowseFile(); return TRUE;
        case IdSend: m_module.OnSendData(); return TRUE;
        default: break;
        }
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

bool CFileReaderDlg::OnApply() {
    if (!UpdateData(TRUE))
        return false;
    m_module.Apply(m_file, m_blockLength);
    return true;
}

// The chosen file goes to the module at once, without Apply, and a later Cancel does not take it
// back.
void CFileReaderDlg::OnBrowseFile() {
    CFileDialog chooser(TRUE, L"*.BIN", m_file, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        StemwoodLoadString(stemwood_text::BinaryFileFilter), this);
    if (chooser.DoModal() != IDOK)
        return;
    m_file = chooser.GetPathName();
    m_module.SetFile(m_file);
    UpdateData(FALSE);
}

// Input that UpdateData rejects keeps the window open. The window is modeless, so it is destroyed
// rather than ended with a dialog result.
void CFileReaderDlg::OnOK() {
    if (OnApply())
        DestroyWindow();
}

void CFileReaderDlg::OnCancel() { DestroyWindow(); }
