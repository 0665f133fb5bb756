// The windows dialog of a multiple-document frame (CMFCWindowsManagerDialog).

#include "platform/ui/WindowsManagerDialog.h"

#include "platform/ui/Document.h"
#include "platform/ui/PlatformUiTextIds.h"
#include "platform/ui/Frame.h"

#include <algorithm>

namespace {

DialogTemplate WindowsManagerDialogTemplate(bool help) {
    DialogTemplate layout{
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
        0,
        0,
        0,
        250,
        150,
        MAKEINTRESOURCEW(platform_ui_text::WindowsCaption),
        nullptr,
        0,
        {
            {WC_STATIC, static_cast<UINT>(-1), MAKEINTRESOURCEW(platform_ui_text::SelectWindowLabel), WS_VISIBLE, 7, 7,
             160, 8},
            {WC_LISTBOX, CMFCWindowsManagerDialog::kWindowList, L"",
             LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 7,
             18, 170, 125},
            {WC_BUTTON, CMFCWindowsManagerDialog::kActivate, MAKEINTRESOURCEW(platform_ui_text::ActivateButton),
             BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 185, 18, 58, 14},
            {WC_BUTTON, IDOK, MAKEINTRESOURCEW(platform_ui_text::WindowsOkButton),
             BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 185, 36, 58, 14},
            {WC_BUTTON, CMFCWindowsManagerDialog::kSave, MAKEINTRESOURCEW(platform_ui_text::SaveButton),
             BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 185, 54, 58, 14},
            {WC_BUTTON, CMFCWindowsManagerDialog::kCloseWindows, MAKEINTRESOURCEW(platform_ui_text::CloseWindowsButton),
             BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 185, 72, 58, 14},
            {WC_BUTTON, CMFCWindowsManagerDialog::kMinimize, MAKEINTRESOURCEW(platform_ui_text::MinimizeButton),
             BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 185, 90, 58, 14},
        }};
    if (help)
        layout.items.push_back({WC_BUTTON, IDHELP, MAKEINTRESOURCEW(platform_ui_text::HelpButton),
                                BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 185, 129, 58, 14});
    return layout;
}

}  // namespace

BEGIN_MESSAGE_MAP(CMFCWindowsManagerDialog, CDialog)
ON_BN_CLICKED(CMFCWindowsManagerDialog::kActivate, OnActivateWindow)
ON_BN_CLICKED(CMFCWindowsManagerDialog::kSave, OnSaveWindows)
ON_BN_CLICKED(CMFCWindowsManagerDialog::kCloseWindows, OnCloseWindows)
ON_BN_CLICKED(CMFCWindowsManagerDialog::kMinimize, OnMinimizeWindows)
ON_LBN_SELCHANGE(CMFCWindowsManagerDialog::kWindowList, OnSelChange)
ON_LBN_DBLCLK(CMFCWindowsManagerDialog::kWindowList, OnActivateWindow)
END_MESSAGE_MAP()

CMFCWindowsManagerDialog::CMFCWindowsManagerDialog(CMDIFrameWnd* pMDIFrame, BOOL bHelpButton)
    : CDialog(0U, pMDIFrame), m_pMDIFrame(pMDIFrame) {
    InitModalIndirect(&Template(bHelpButton), pMDIFrame);
}

const DialogTemplate& CMFCWindowsManagerDialog::Template(BOOL bHelpButton) {
    static const DialogTemplate plain = WindowsManagerDialogTemplate(false);
    static const DialogTemplate withHelp = WindowsManagerDialogTemplate(true);
    return bHelpButton ? withHelp : plain;
}

BOOL CMFCWindowsManagerDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(kWindowList, this);
    FillList();
    return TRUE;
}

void CMFCWindowsManagerDialog::FillList() {
    m_windows.clear();
    if (m_list.m_hWnd)
        m_list.ResetContent();
    if (m_pMDIFrame) {
        const std::vector<CMDIChildWnd*>& children = m_pMDIFrame->Children();
        m_windows.assign(children.rbegin(), children.rend());
    }
    for (CMDIChildWnd* child : m_windows) {
        CString title;
        child->GetWindowText(title);
        m_list.AddString(title);
    }
    if (!m_windows.empty())
        m_list.SetSel(0, TRUE);
    UpdateButtons();
}

std::vector<CMDIChildWnd*> CMFCWindowsManagerDialog::Selected() const {
    std::vector<CMDIChildWnd*> chosen;
    if (!m_list.m_hWnd)
        return chosen;
    const int count = m_list.GetSelCount();
    if (count <= 0)
        return chosen;
    std::vector<int> indices(static_cast<size_t>(count));
    const int got = m_list.GetSelItems(count, indices.data());
    for (int i = 0; i < got; ++i)
        if (indices[static_cast<size_t>(i)] >= 0 &&
            indices[static_cast<size_t>(i)] < static_cast<int>(m_windows.size()))
            chosen.push_back(m_windows[static_cast<size_t>(indices[static_cast<size_t>(i)])]);
    return chosen;
}

void CMFCWindowsManagerDialog::UpdateButtons() {
    const size_t chosen = Selected().size();
    const struct {
        UINT id;
        bool enabled;
    } buttons[] = {{kActivate, chosen == 1}, {kSave, chosen > 0}, {kCloseWindows, chosen > 0}, {kMinimize, chosen > 0}};
    for (const auto& button : buttons)
        if (CWnd* control = GetDlgItem(button.id))
            control->EnableWindow(button.enabled);
}

void CMFCWindowsManagerDialog::OnSelChange() { UpdateButtons(); }

void CMFCWindowsManagerDialog::OnActivateWindow() {
    const std::vector<CMDIChildWnd*> chosen = Selected();
    if (chosen.size() != 1)
        return;
    if (chosen.front()->IsIconic())
        chosen.front()->ShowWindow(SW_RESTORE);
    m_pMDIFrame->MDIActivate(chosen.front());
    EndDialog(IDOK);
}

void CMFCWindowsManagerDialog::OnSaveWindows() {
    std::vector<CDocument*> saved;
    for (CMDIChildWnd* child : Selected()) {
        CDocument* document = child->GetActiveDocument();
        if (!document || std::find(saved.begin(), saved.end(), document) != saved.end())
            continue;
        saved.push_back(document);
        document->DoFileSave();
    }
}

void CMFCWindowsManagerDialog::OnCloseWindows() {
    for (CMDIChildWnd* child : Selected())
        if (std::find(m_pMDIFrame->Children().begin(), m_pMDIFrame->Children().end(), child) !=
            m_pMDIFrame->Children().end())
            child->SendMessage(WM_CLOSE);
    FillList();
}

void CMFCWindowsManagerDialog::OnMinimizeWindows() {
    for (CMDIChildWnd* child : Selected())
        child->ShowWindow(SW_MINIMIZE);
}
