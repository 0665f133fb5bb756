#include "audio/ui/WavPlayerWindow.h"
#include "audio/ui/SondrelUiDll.h"

#include "audio/ui/AudioChannelPropsDlg.h"
#include "audio/ui/SoundCardInputWindow.h"
#include "audio/ui/WavPlayerOptionenDlg.h"

#include "audio/SondrelStrings.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/Menu.h"

namespace {

using WP = CWavPlayerWindow;
constexpr DWORD kWavPushCheck = BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kWavButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kWavReadOnly = ES_READONLY | WS_BORDER | WS_VISIBLE;

const DialogTemplate kWavPlayerTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    300,
    190,
    L"Wave-Dateien abspielen",
    nullptr,
    0,
    {
        {WC_EDIT, WP::IdPath, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 7, 216, 13},
        {WC_BUTTON, WP::IdLastRun, L"\u21BA", kWavButton, 226, 7, 15, 13},
        {WC_BUTTON, WP::IdOptions, L"Optionen...", kWavButton, 244, 7, 49, 13},
        {WC_BUTTON, WP::IdStart, L"Start", kWavPushCheck, 7, 25, 40, 16},
        {WC_BUTTON, WP::IdPause, L"Pause", kWavPushCheck, 50, 25, 40, 16},
        {WC_BUTTON, WP::IdSingleStep, L"Schritt", kWavButton, 93, 25, 40, 16},
        {WC_BUTTON, WP::IdWindReverse, L"<<", kWavButton, 136, 25, 24, 16},
        {WC_BUTTON, WP::IdWindForward, L">>", kWavButton, 163, 25, 24, 16},
        {WC_BUTTON, WP::IdGoToEvent, L"\u2192|", kWavButton, 190, 25, 24, 16},
        {PROGRESS_CLASS, WP::IdProgress, L"", WS_BORDER | WS_VISIBLE, 7, 46, 286, 8},
        {WC_LISTVIEW, WP::IdChannels, L"", LVS_REPORT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 58, 286, 92},
        {WC_BUTTON, WP::IdEditor, L"Editor", kWavButton, 7, 155, 40, 14},
        {WC_BUTTON, WP::IdLoop, L"Schleife", kWavPushCheck, 50, 155, 40, 14},
        {WC_BUTTON, WP::IdMonitor, L"Monitor", kWavButton, 130, 155, 40, 14},
        {WC_BUTTON, IDOK, L"OK", kWavButton, 243, 155, 50, 14},
        {WC_EDIT, WP::IdCycles, L"", kWavReadOnly, 7, 173, 70, 11},
        {WC_EDIT, WP::IdPlaylist, L"", kWavReadOnly, 80, 173, 70, 11},
        {WC_EDIT, WP::IdPosition, L"", kWavReadOnly, 153, 173, 140, 11},
    }};
const platform::ui::DialogTemplateRegistration g_wavPlayerTemplate(CWavPlayerWindow::kTemplateId, kWavPlayerTemplate);

}  // namespace

CWavPlayerWindow::CWavPlayerWindow(CWavPlayerModuleT& module) : CDialog3d(SondrelUiDLL, kTemplateId), m_module(module) {
    SetDialogTitle(L"Wave-Dateien abspielen");
}

CWavPlayerWindow::~CWavPlayerWindow() {
    if (IsWindow())
        DestroyWindow();
}

void CWavPlayerWindow::Show() {
    if (IsWindow()) {
        BringWindowToTop();
        return;
    }
    DisplayDialog();
}

void CWavPlayerWindow::Close() {
    if (!IsWindow())
        return;
    CString path;
    GetDlgItemText(IdPath, path);
    m_module.SetWavePath(path);
    DestroyWindow();
}

BOOL CWavPlayerWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_channels.SubclassDlgItem(IdChannels, this);
    m_progress.SubclassDlgItem(IdProgress, this);
    m_progress.SetRange(0, 100);
    m_channels.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_channels.InsertColumn(0, SondrelLoadString(sondrel_text::Channel), LVCFMT_CENTER, 50);
    m_channels.InsertColumn(1, L"Name", LVCFMT_LEFT, 100);
    m_channels.InsertColumn(2, L"Signal ID", LVCFMT_CENTER, 60);
    m_channels.InsertColumn(3, L"Unit", LVCFMT_RIGHT, 50);
    SetDlgItemText(IdPath, m_module.WavePath());
    m_tips.Create(this);
    m_tips.AddTool(GetDlgItem(IdLastRun), m_module.LastRunTip());
    m_tips.AddTool(GetDlgItem(IdGoToEvent), SondrelLoadString(sondrel_text::GoToEvent));
    m_tips.AddTool(GetDlgItem(IdMonitor), SondrelLoadString(sondrel_text::AudioMonitor));
    FillChannels();
    Refresh();
    return TRUE;
}

void CWavPlayerWindow::FillChannels() {
    if (!IsWindow())
        return;
    m_channels.DeleteAllItems();
    for (unsigned k = 0; k < m_module.ChannelCount() && k < m_module.ChannelProps().size(); ++k) {
        AudioFile::CAudioChannelProps const& p = m_module.ChannelProps()[k];
        CString text;
        text.Format(L"%u", k + 1);
        int const row = m_channels.InsertItem(int(k), text);
        m_channels.SetItemText(row, 1, p.m_name);
        if (p.m_signalId == -1)
            text = L"---";
        else if (p.m_sourceIdx != -1)
            text.Format(L"%d (ex %d)", p.m_sourceIdx, p.m_signalId);
        else
            text.Format(L"%d", p.m_signalId);
        m_channels.SetItemText(row, 2, text);
        m_channels.SetItemText(row, 3, p.m_unit.prefixunit(false));
    }
}

void CWavPlayerWindow::Refresh() {
    if (!IsWindow())
        return;
    CheckDlgButton(IdStart, m_module.StartChecked() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IdPause, m_module.PauseChecked() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IdLoop, m_module.Looping() ? BST_CHECKED : BST_UNCHECKED);
    m_progress.SetPos(m_module.Progress());
    SetDlgItemText(IdCycles, m_module.CycleText());
    SetDlgItemText(IdPlaylist, m_module.PlaylistCounter());
    CString position;
    position.Format(L"%u", m_module.PositionSample());
    SetDlgItemText(IdPosition, position);
    if (CWnd* cycles = GetDlgItem(IdCycles))
        cycles->ShowWindow(m_module.Looping() ? SW_SHOW : SW_HIDE);
    if (CWnd* playlist = GetDlgItem(IdPlaylist))
        playlist->ShowWindow(m_module.Playlist().size() >= 2 ? SW_SHOW : SW_HIDE);
    if (CWnd* edit = GetDlgItem(IdPosition))
        edit->ShowWindow(m_module.PauseChecked() ? SW_SHOW : SW_HIDE);
    UpdateControls();
}

void CWavPlayerWindow::UpdateControls() {
    bool const playing = m_module.StartChecked();
    bool const paused = playing && m_module.PauseChecked();
    auto enable = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
    };
    enable(IdPath, !playing);
    enable(IdChannels, !playing);
    enable(IdOptions, !playing || paused);
    enable(IdPause, playing);
    for (int id : {IdSingleStep, IdWindReverse, IdWindForward, IdGoToEvent})
        enable(id, paused);
    enable(IdLastRun, !playing);
    if (m_tips.m_hWnd != nullptr)
        m_tips.UpdateTipText(m_module.LastRunTip(), GetDlgItem(IdLastRun));
}

UINT CWavPlayerWindow::ChooseEvent() {
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return 0;
    for (CWavPlayerModuleT::MenuItem const& item : m_module.CuePointMenu())
        menu.AppendMenu(MF_STRING, item.id, item.text);
    CRect rect;
    GetDlgItem(IdGoToEvent)->GetWindowRect(&rect);
    UINT const chosen = UINT(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN, rect.left, rect.bottom, this));
    menu.DestroyMenu();
    return chosen;
}

BOOL CWavPlayerWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (id) {
        case IdStart: {
            CString path;
            GetDlgItemText(IdPath, path);
            m_module.SetWavePath(path);
            m_module.OnStartStop(IsDlgButtonChecked(IdStart) == BST_CHECKED);
            FillChannels();
            Refresh();
            return TRUE;
        }
        case IdPause: m_module.OnPause(IsDlgButtonChecked(IdPause) == BST_CHECKED); return TRUE;
        case IdSingleStep: m_module.SingleStep(); return TRUE;
        case IdWindReverse: m_module.WindBack(); return TRUE;
        case IdWindForward: m_module.WindForward(); return TRUE;
        case IdLoop:
            m_module.SetLoop(IsDlgButtonChecked(IdLoop) == BST_CHECKED);
            Refresh();
            return TRUE;
        case IdEditor: m_module.OpenInWaveEditor(); return TRUE;
        case IdMonitor: m_module.ShowAudioMonitor(); return TRUE;
        case IdLastRun:
            if (m_module.ReplayLastRun()) {
                SetDlgItemText(IdPath, m_module.WavePath());
                FillChannels();
                Refresh();
            }
            return TRUE;
        case IdGoToEvent:
            if (UINT const chosen = ChooseEvent(); chosen != 0)
                m_module.GoToEvent(chosen);
            return TRUE;
        case IdOptions: {
            CWavPlayerOptionenDlg options(m_module);
            options.FillFromFile();
            if (options.DoModal() == IDOK)
                Refresh();
            return TRUE;
        }
        default: break;
        }
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

BOOL CWavPlayerWindow::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto const* header = reinterpret_cast<NMHDR const*>(lParam);
    if (header != nullptr && header->idFrom == UINT_PTR(IdChannels) && header->code == NM_DBLCLK) {
        int const row = m_channels.GetNextItem(-1, LVNI_SELECTED);
        if (row >= 0 && size_t(row) < m_module.ChannelProps().size()) {
            AudioFile::CAudioChannelPropsDlg properties(m_module.ChannelProps()[size_t(row)]);
            properties.m_readOnly = true;
            properties.DoModal();
        }
        return TRUE;
    }
    return CDialog3d::OnNotify(wParam, lParam, result);
}
