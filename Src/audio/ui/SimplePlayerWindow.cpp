/*
 * Joins the player engine to a modeless dialog: clicks, channel choices and slider moves go to
 * m_engine, and the buttons, time and slider are then redrawn from what the engine reports. Engine
 * notifications come back as posted kPlayerMessage messages and so are handled in the window's own
 * message loop. They need the handle in m_window, which is set once the dialog is displayed and
 * cleared before it is destroyed. The chosen path outlives the dialog in m_pathText, but the
 * engine checks a file only while the window is open.
 */
#include "audio/ui/SimplePlayerWindow.h"

#include "audio/ui/SondrelUiLibrary.h"

#include "audio/SondrelStrings.h"

#include "platform/core/Resources.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Dialog.h"

namespace {

using SP = CSimplePlayerWindow;
// An auto check box drawn as a push button flips its own check on a click, before OnCommand hears
// of it. KnoepfeSchalten afterwards sets the check to the engine's real state.
constexpr DWORD kPushCheck = BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kSimplePlayerTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    260,
    200,
    MAKEINTRESOURCEW(44050),
    nullptr,
    0,
    {
        {WC_EDIT, SP::IdPath, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 7, 246, 13},
        {WC_EDIT, SP::IdInfo, L"", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_VISIBLE, 7,
         24, 246, 78},
        {WC_STATIC, SP::IdLeftLabel, MAKEINTRESOURCEW(44051), SS_LEFT | WS_VISIBLE, 7, 107, 120, 9},
        {WC_STATIC, SP::IdRightLabel, MAKEINTRESOURCEW(44052), SS_RIGHT | WS_VISIBLE, 133, 107, 120, 9},
        {WC_COMBOBOX, SP::IdLeft, L"", kDropList, 7, 118, 120, 80},
        {WC_COMBOBOX, SP::IdRight, L"", kDropList, 133, 118, 120, 80},
        {TRACKBAR_CLASS, SP::IdSlider, MAKEINTRESOURCEW(44053), TBS_HORZ | TBS_NOTICKS | WS_TABSTOP | WS_VISIBLE, 7,
         136, 190, 14},
        {WC_STATIC, SP::IdTime, MAKEINTRESOURCEW(44054), SS_RIGHT | WS_VISIBLE, 200, 139, 53, 9},
        {WC_BUTTON, SP::IdStart, MAKEINTRESOURCEW(44055), kPushCheck, 7, 158, 36, 16},
        {WC_BUTTON, SP::IdStop, MAKEINTRESOURCEW(44056), kPushCheck, 46, 158, 36, 16},
        {WC_BUTTON, SP::IdPause, MAKEINTRESOURCEW(44057), kPushCheck, 85, 158, 36, 16},
        {WC_BUTTON, SP::IdRewind, MAKEINTRESOURCEW(44058), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 124, 158, 36, 16},
        {WC_BUTTON, SP::IdLoop, MAKEINTRESOURCEW(44059), kPushCheck, 163, 158, 36, 16},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(44017), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 203, 179, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_simplePlayerTemplate(SP::kTemplateId, kSimplePlayerTemplate);

// The tip texts have consecutive numbers in the order of the buttons array in OnInitDialog: 58 for
// IdStart up to 62 for IdLoop. Reordering one without the other mixes up the tips.
constexpr unsigned kTipStart = 58;

}  // namespace

BEGIN_MESSAGE_MAP(CSimplePlayerWindow, CDialog3d)
ON_WM_HSCROLL()
ON_MESSAGE(CSimplePlayerWindow::kPlayerMessage, OnPlayerMessage)
END_MESSAGE_MAP()

void CSimplePlayerWindow::CMyEditBrowseCtrl::OnBrowse() {
    CString current;
    GetWindowText(current);
    CFileDialog dialog(TRUE, nullptr, current, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, nullptr, &m_owner);
    if (dialog.DoModal() != IDOK)
        return;
    SetWindowText(dialog.GetPathName());
    // Called by hand so that the picked file is taken at once; a cancelled dialog returned earlier
    // and leaves field and engine as they were.
    OnAfterUpdate();
}

void CSimplePlayerWindow::CMyEditBrowseCtrl::OnAfterUpdate() { m_owner.OnDateiAuswahl(); }

CSimplePlayerWindow::CSimplePlayerWindow(CWnd* parent) : CDialog3d(SondrelUiDLL, kTemplateId, parent) {
    SetDialogTitle(L"Audio-Datei-Wiedergabe");
    // The handle is loaded once, so the test and the post use the same value. Posting does not
    // wait for the window, and while m_window is null a notification is simply dropped.
    m_engine.SetNotify([this](int code) {
        if (HWND const window = m_window.load())
            ::PostMessageW(window, kPlayerMessage, WPARAM(code), 0);
    });
}

CSimplePlayerWindow::~CSimplePlayerWindow() {
    m_window.store(nullptr);
    if (IsWindow())
        DestroyWindow();
}

void CSimplePlayerWindow::AufDenSchirm() {
    if (m_visible && IsWindow()) {
        BringWindowToTop();
        return;
    }
    // Set before the dialog is created, whereas m_window can only be stored afterwards, when
    // m_hWnd exists. Until then OnInitDialog draws the buttons directly.
    m_visible = true;
    DisplayDialog();
    m_window.store(m_hWnd);
}

void CSimplePlayerWindow::AudioOrdnerSetzen(wchar_t const* folder) { m_folder = CString(folder).Left(259); }

// With the window closed only the name is kept, and OnInitDialog puts it into the field later.
// With it open the field must be written first, because OnDateiAuswahl reads the path from there.
void CSimplePlayerWindow::DateiSelektieren(CString const& path) {
    m_pathText = path;
    if (m_visible && IsWindow())
        m_path.SetWindowText(path);
    OnDateiAuswahl();
}

void CSimplePlayerWindow::OnDateiAuswahl() {
    if (!m_visible || !IsWindow())
        return;
    CString path;
    m_path.GetWindowText(path);
    m_pathText = path;
    // A refused file leaves the info, lists and folder unchanged, though m_pathText already holds
    // its name.
    if (!m_engine.WavDateiCheck(path))
        return;
    SetDlgItemText(IdInfo, m_engine.Info());
    KanalCombosBauen();
    KnoepfeSchalten();
    AbspielZeitZeigen();
    // The later of the two separators counts. For C:\Audio\a.wav it is at index 8, so the first 9
    // characters, C:\Audio\, become the folder. A bare name gives -1 and keeps the old folder.
    int const separator = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    if (separator >= 0)
        AudioOrdnerSetzen(path.Left(separator + 1));
}

void CSimplePlayerWindow::KanalCombosBauen() {
    std::vector<CString> const items = m_engine.KanalCombosBauen();
    // Both lists get the same entries. Emptying a list also drops its selection, so it is set
    // again from the engine's outputs.
    for (auto [id, selected] : {std::pair{IdLeft, m_engine.LeftOutput()}, std::pair{IdRight, m_engine.RightOutput()}}) {
        auto* list = static_cast<CComboBox*>(GetDlgItem(id));
        list->ResetContent();
        for (CString const& item : items)
            list->AddString(item);
        list->SetCurSel(selected);
    }
}

void CSimplePlayerWindow::KnoepfeSchalten() {
    if (!IsWindow())
        return;
    CSimplePlayer::Buttons const b = m_engine.KnoepfeSchalten();
    // Setting a check from code sends no BN_CLICKED, so this does not run back into OnCommand.
    auto set = [this](int id, CSimplePlayer::Button button) {
        GetDlgItem(id)->EnableWindow(button.enabled ? TRUE : FALSE);
        CheckDlgButton(id, button.checked ? BST_CHECKED : BST_UNCHECKED);
    };
    set(IdStart, b.start);
    set(IdStop, b.stop);
    set(IdPause, b.pause);
    GetDlgItem(IdRewind)->EnableWindow(b.rewind.enabled ? TRUE : FALSE);
    set(IdLoop, b.loop);
    // Paused leaves the lists as they are.
    if (m_engine.CurrentState() != CSimplePlayer::stPaused || !m_engine.DeviceUsable())
        for (int id : {IdLeft, IdRight})
            GetDlgItem(id)->EnableWindow(b.listsEnabled ? TRUE : FALSE);
    m_slider.EnableWindow(b.sliderEnabled ? TRUE : FALSE);
}

void CSimplePlayerWindow::AbspielZeitZeigen() {
    if (!IsWindow())
        return;
    SetDlgItemText(IdTime, m_engine.TimeText());
    m_slider.SetPos(m_engine.SliderPercent());
}

BOOL CSimplePlayerWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_path.SubclassDlgItem(IdPath, this);
    m_path.EnableBrowseButton();
    m_path.SetWindowText(m_pathText);
    m_slider.SubclassDlgItem(IdSlider, this);
    // The range matches SliderPercent, and OnHScroll hands the position back on the same scale.
    m_slider.SetRange(0, 100);
    m_tips.Create(this);
    m_tips.Activate(TRUE);
    int const buttons[] = {IdStart, IdStop, IdPause, IdRewind, IdLoop};
    for (unsigned k = 0; k < 5; ++k)
        m_tips.AddTool(GetDlgItem(buttons[k]), SondrelLoadString(kTipStart + k));
    KnoepfeSchalten();
    return TRUE;
}

BOOL CSimplePlayerWindow::PreTranslateMessage(MSG* msg) {
    // The tool tip sees the buttons' mouse messages only if they are relayed; messages can arrive
    // before OnInitDialog has created it.
    if (m_tips.m_hWnd != nullptr)
        m_tips.RelayEvent(msg);
    return CDialog3d::PreTranslateMessage(msg);
}

int CSimplePlayerWindow::Selection(int id) const {
    auto* list = static_cast<CComboBox*>(GetDlgItem(id));
    int selected = list->GetCurSel();
    // Without a selection GetCurSel gives -1; the first entry is then selected visibly too, so
    // list and engine agree.
    if (selected < 0) {
        selected = 0;
        list->SetCurSel(0);
    }
    return selected;
}

BOOL CSimplePlayerWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    UINT const code = HIWORD(wParam);
    if (code == CBN_SELENDOK && (id == IdLeft || id == IdRight)) {
        // Both outputs are passed together, even if only one list changed.
        m_engine.SetOutputs(Selection(IdLeft), Selection(IdRight));
        return TRUE;
    }
    if (code == BN_CLICKED) {
        bool const usable = m_engine.DeviceUsable();
        switch (id) {
        case IdStart:
            if (usable)
                m_engine.OnStart();
            KnoepfeSchalten();
            return TRUE;
        case IdStop:
            m_engine.OnStop();
            KnoepfeSchalten();
            return TRUE;
        case IdPause:
            if (usable)
                m_engine.OnPause();
            KnoepfeSchalten();
            return TRUE;
        case IdLoop:
            // The box has already flipped when the click arrives, so this reads the new state.
            if (usable)
                m_engine.SetLoop(IsDlgButtonChecked(IdLoop) == BST_CHECKED);
            return TRUE;
        case IdRewind: m_engine.OnVonVorn(); return TRUE;
        default: break;
        }
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CSimplePlayerWindow::OnHScroll(UINT code, UINT, CScrollBar*) {
    // Seeks once, when the slider is released, not at each step of a drag.
    if (code == TB_ENDTRACK)
        m_engine.PlaybackGoTo(m_slider.GetPos());
}

LRESULT CSimplePlayerWindow::OnPlayerMessage(WPARAM code, LPARAM) {
    // Code 3 refreshes only time and slider; other codes may also change the buttons.
    if (code != 3)
        KnoepfeSchalten();
    AbspielZeitZeigen();
    return 1;
}

void CSimplePlayerWindow::OnCancel() {
    // Cleared first, so that notifications raised while the file closes are no longer posted. The
    // object itself stays and can be shown again.
    m_window.store(nullptr);
    m_engine.CloseFile();
    m_visible = false;
    if (IsWindow())
        DestroyWindow();
}
