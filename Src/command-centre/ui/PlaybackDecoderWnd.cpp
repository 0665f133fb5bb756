#include "command-centre/ui/PlaybackDecoderWnd.h"

#include "command-centre/centre/PluvetStrings.h"
#include "command-centre/ui/PluvetUiLibrary.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ImageResources.h"
#include "platform/ui/ProgressCtrl.h"

namespace {

constexpr UINT kPlaybackLabel = 0xFFFF;
constexpr DWORD kPlaybackButton = WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kPlaybackShown = WS_BORDER | WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL;

using PW = CPlaybackDecoderWnd;

const DialogTemplate kPlaybackTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    260,
    230,
    MAKEINTRESOURCEW(41563),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, PW::IdStart, MAKEINTRESOURCEW(41564), BS_AUTOCHECKBOX | BS_PUSHLIKE | kPlaybackButton, 7, 7, 50,
         30},
        {WC_BUTTON, PW::IdSettings, MAKEINTRESOURCEW(41565), BS_AUTOCHECKBOX | BS_PUSHLIKE | kPlaybackButton, 62, 7, 60,
         14},
        {WC_EDIT, PW::IdCurrent, L"", kPlaybackShown, 7, 42, 246, 12},
        {PROGRESS_CLASS, PW::IdProgress, L"", WS_BORDER | WS_VISIBLE, 7, 58, 246, 8},
        {WC_STATIC, kPlaybackLabel, MAKEINTRESOURCEW(41566), WS_VISIBLE, 130, 9, 65, 10},
        {WC_EDIT, PW::IdCycles, L"", kPlaybackShown, 197, 7, 56, 12},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41514), BS_DEFPUSHBUTTON | kPlaybackButton, 197, 23, 56, 14},
        {WC_STATIC, PW::IdFileLabel, MAKEINTRESOURCEW(41567), WS_VISIBLE, 7, 72, 60, 10},
        {WC_EDIT, PW::IdPath, L"", WS_BORDER | WS_VISIBLE | ES_AUTOHSCROLL | WS_TABSTOP, 7, 84, 190, 12},
        {WC_BUTTON, PW::IdBrowse, MAKEINTRESOURCEW(41568), kPlaybackButton, 201, 83, 52, 14},
        {WC_EDIT, PW::IdListing, L"", WS_BORDER | WS_VISIBLE | ES_MULTILINE | ES_READONLY | WS_VSCROLL, 7, 100, 190,
         80},
        {WC_BUTTON, PW::IdInfo, MAKEINTRESOURCEW(41569), kPlaybackButton, 201, 100, 52, 14},
        {WC_BUTTON, PW::IdEditor, MAKEINTRESOURCEW(41570), kPlaybackButton, 201, 118, 52, 14},
        {WC_BUTTON, PW::IdOptions, MAKEINTRESOURCEW(41504), BS_GROUPBOX | WS_VISIBLE, 7, 184, 246, 40},
        {WC_BUTTON, PW::IdEcho, MAKEINTRESOURCEW(41571), BS_AUTOCHECKBOX | kPlaybackButton, 13, 195, 100, 10},
        {WC_STATIC, PW::IdParameterLabel, MAKEINTRESOURCEW(41572), WS_VISIBLE, 13, 209, 40, 10},
        {WC_EDIT, PW::IdParameter, L"", WS_BORDER | WS_VISIBLE | ES_AUTOHSCROLL | WS_TABSTOP, 55, 207, 60, 12},
        {WC_BUTTON, PW::IdManual, MAKEINTRESOURCEW(41573), BS_AUTORADIOBUTTON | kPlaybackButton | WS_GROUP, 125, 195,
         80, 10},
        {WC_BUTTON, PW::IdAutomatic, MAKEINTRESOURCEW(41574), BS_AUTORADIOBUTTON | kPlaybackButton, 125, 209, 80, 10},
        {WC_BUTTON, PW::IdNextStep, MAKEINTRESOURCEW(41575), kPlaybackButton, 209, 193, 40, 14},
    }};
const platform::ui::DialogTemplateRegistration g_playbackTemplate(CPlaybackDecoderWnd::kTemplateId, kPlaybackTemplate);

// Shown only with the settings expanded.
int const kSettingsControls[] = {PW::IdBrowse, PW::IdFileLabel, PW::IdPath,          PW::IdListing,   PW::IdInfo,
                                 PW::IdEditor, PW::IdOptions,   PW::IdManual,        PW::IdAutomatic, PW::IdNextStep,
                                 PW::IdEcho,   PW::IdParameter, PW::IdParameterLabel};

}  // namespace

CPlaybackDecoderWnd::CPlaybackDecoderWnd(CPlaybackDecoder& decoder)
    : CPluvetModelessWnd(PluvetUiDLL, kTemplateId), m_decoder(decoder) {}

BOOL CPlaybackDecoderWnd::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetWindowText(m_decoder.UserIfName());
    m_shownListing = m_decoder.ListingGeneration() - 1;
    SetDlgItemText(IdParameter, m_decoder.Parameter());
    if (m_runningImage.GetSafeHandle() == nullptr)
        m_runningImage.Attach(::LoadBitmapW(PluvetUiDLL.hResource, MAKEINTRESOURCEW(kRunningBitmap)));
    if (m_stoppedImage.GetSafeHandle() == nullptr)
        m_stoppedImage.Attach(::LoadBitmapW(PluvetUiDLL.hResource, MAKEINTRESOURCEW(kStoppedBitmap)));
    // The template is the expanded layout; collapsed, the window ends below the progress bar with
    // the margin the start button has above it.
    CRect window, client, progress, start;
    GetWindowRect(&window);
    GetClientRect(&client);
    ClientCoordinates(IdProgress, progress);
    ClientCoordinates(IdStart, start);
    m_expandedHeight = window.Height();
    m_collapsedHeight = window.Height() - client.Height() + progress.bottom + start.top;
    Fill();
    return TRUE;
}

void CPlaybackDecoderWnd::ShowStartImage() {
    CBitmap& image = m_decoder.Running() ? m_runningImage : m_stoppedImage;
    SendDlgItemMessage(IdStart, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(image.GetSafeHandle()));
}

void CPlaybackDecoderWnd::ShowSettings(bool expanded) {
    for (int id : kSettingsControls)
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(expanded ? SW_SHOW : SW_HIDE);
    CString const caption = PluvetLoadString(pluvet_text::Settings) + (expanded ? L" <<" : L" >>");
    SetDlgItemText(IdSettings, caption);
    CheckDlgButton(IdSettings, expanded ? BST_CHECKED : BST_UNCHECKED);
    CRect window;
    GetWindowRect(&window);
    const int height = expanded ? m_expandedHeight : m_collapsedHeight;
    if (height > 0 && window.Height() != height)
        SetWindowPos(nullptr, 0, 0, window.Width(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPlaybackDecoderWnd::ShowNextStep() {
    if (CWnd* next = GetDlgItem(IdNextStep)) {
        next->ShowWindow(m_decoder.Mode() == 0 && m_decoder.SettingsExpanded() ? SW_SHOW : SW_HIDE);
        next->EnableWindow(m_decoder.Mode() == 0 && m_decoder.WaitKind() == 2 && !m_decoder.Acknowledged());
    }
}

void CPlaybackDecoderWnd::Fill() {
    if (!IsWindow())
        return;
    CheckDlgButton(IdStart, m_decoder.Running() ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IdStart, platform::LoadLibraryOwnString(m_decoder.Running() ? 41760 : 41564));
    ShowStartImage();
    SetDlgItemText(IdCurrent, m_decoder.CurrentText());
    SendDlgItemMessage(IdProgress, PBM_SETPOS, static_cast<WPARAM>(m_decoder.Progress()), 0);
    SetDlgItemInt(IdCycles, static_cast<UINT>(m_decoder.CompletedCycles()), FALSE);
    SetDlgItemText(IdPath, m_decoder.Path());
    // The listing of a large file is set again only when it changed.
    if (m_shownListing != m_decoder.ListingGeneration()) {
        m_shownListing = m_decoder.ListingGeneration();
        SetDlgItemText(IdListing, m_decoder.Listing());
    }
    CheckDlgButton(IdEcho, m_decoder.Echo() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IdManual, m_decoder.Mode() == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IdAutomatic, m_decoder.Mode() == 1 ? BST_CHECKED : BST_UNCHECKED);
    ShowSettings(m_decoder.SettingsExpanded());
    ShowNextStep();
}

void CPlaybackDecoderWnd::TakeValues() {
    m_decoder.SetEcho(IsDlgButtonChecked(IdEcho) == BST_CHECKED);
    CString parameter;
    GetDlgItemText(IdParameter, parameter);
    m_decoder.SetParameter(parameter);
}

BOOL CPlaybackDecoderWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) != BN_CLICKED)
        return CDialog3d::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IdStart:
        TakeValues();
        m_decoder.StartButton(IsDlgButtonChecked(IdStart) == BST_CHECKED);
        Fill();
        return TRUE;
    case IdSettings:
        TakeValues();
        m_decoder.SetSettingsExpanded(IsDlgButtonChecked(IdSettings) == BST_CHECKED);
        Fill();
        return TRUE;
    case IdBrowse:
        m_decoder.Browse();
        Fill();
        return TRUE;
    case IdInfo:
        m_decoder.ShowHelp();
        Fill();
        return TRUE;
    case IdEditor:
        TakeValues();
        m_decoder.OpenEditor();
        return TRUE;
    case IdEcho: TakeValues(); return TRUE;
    case IdManual:
    case IdAutomatic:
        TakeValues();
        m_decoder.SetMode(LOWORD(wParam) == IdManual ? 0 : 1);
        Fill();
        return TRUE;
    case IdNextStep:
        m_decoder.Acknowledge();
        Fill();
        return TRUE;
    default: return CDialog3d::OnCommand(wParam, lParam);
    }
}

void CPlaybackDecoderWnd::OnOK() {
    TakeValues();
    m_decoder.CloseWindow(true);
    Close();
}

void CPlaybackDecoderWnd::OnCancel() {
    m_decoder.CloseWindow(false);
    Close();
}
