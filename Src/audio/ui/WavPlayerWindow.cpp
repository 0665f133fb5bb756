/*
 * Runs the wave player's modeless window: path field, transport buttons, channel list and
 * counters. The module holds the playback state; handlers pass user actions to it and then, where
 * the display must follow at once, call FillChannels and Refresh to read the result back. Two
 * remembered values, m_filledAt and m_shownPath, tell Refresh whether the list or the path field
 * is out of date. The methods that may be called at any time test IsWindow first, since the object
 * outlives its window.
 */
#include "audio/ui/WavPlayerWindow.h"

#include "audio/ui/SondrelUiLibrary.h"

#include "audio/ui/AudioChannelPropsDlg.h"
#include "audio/ui/SoundCardInputWindow.h"
#include "audio/ui/WavPlayerOptionenDlg.h"

#include "audio/AudioFileHelper.h"
#include "audio/SondrelStrings.h"

#include "file-services/FileNames.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DropFiles.h"
#include "platform/ui/Icons.h"

#include <vector>

namespace {

using WP = CWavPlayerWindow;
// A check box drawn as a push button: Windows toggles it before BN_CLICKED arrives, so OnCommand
// reads the new state from it.
constexpr DWORD kWavPushCheck = BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kWavButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kWavReadOnly = ES_READONLY | WS_BORDER | WS_VISIBLE;
// The position edit shows the sample number beside the time from this width (pixels) on.
constexpr int kWidePosition = 100;
// Name cells of unused channels and absent signal ids.
constexpr COLORREF kGreyText = RGB(90, 90, 90);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Most buttons have no caption because SetUpButtons gives them an icon. The three read-only fields
// in the bottom line are shown or hidden by Refresh.
const DialogTemplate kWavPlayerTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    300,
    190,
    MAKEINTRESOURCEW(44096),
    nullptr,
    0,
    {
        {WC_EDIT, WP::IdPath, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 7, 208, 13},
        {WC_BUTTON, WP::IdLastRun, L"", kWavButton, 218, 7, 23, 13},
        {WC_BUTTON, WP::IdOptions, L"", kWavButton, 244, 7, 49, 13},
        {WC_BUTTON, WP::IdStart, L"", kWavPushCheck, 7, 25, 28, 16},
        {WC_BUTTON, WP::IdPause, L"", kWavPushCheck, 38, 25, 28, 16},
        {WC_BUTTON, WP::IdSingleStep, L"", kWavButton, 69, 25, 28, 16},
        {WC_BUTTON, WP::IdWindReverse, L"", kWavButton, 100, 25, 28, 16},
        {WC_BUTTON, WP::IdWindForward, L"", kWavButton, 131, 25, 28, 16},
        {WC_BUTTON, WP::IdGoToEvent, L"", kWavButton, 162, 25, 28, 16},
        {PROGRESS_CLASS, WP::IdProgress, L"", WS_BORDER | WS_VISIBLE, 7, 46, 286, 8},
        {WC_LISTVIEW, WP::IdChannels, L"", LVS_REPORT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 58, 286, 92},
        {WC_BUTTON, WP::IdEditor, L"", kWavButton, 7, 155, 28, 14},
        {WC_BUTTON, WP::IdLoop, L"", kWavPushCheck, 38, 155, 28, 14},
        {WC_BUTTON, WP::IdMonitor, L"", kWavButton, 136, 155, 28, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(44017), kWavButton, 243, 155, 50, 14},
        {WC_EDIT, WP::IdCycles, L"", kWavReadOnly, 7, 173, 71, 11},
        {WC_EDIT, WP::IdPlaylist, L"", kWavReadOnly, 80, 173, 71, 11},
        {WC_EDIT, WP::IdPosition, L"", kWavReadOnly, 153, 173, 140, 11},
    }};
const platform::ui::DialogTemplateRegistration g_wavPlayerTemplate(CWavPlayerWindow::kTemplateId, kWavPlayerTemplate);

// The image buttons: control, icon, icon while checked (0 for none).
struct ButtonIcons {
    int id;
    UINT icon;
    UINT checkedIcon;
};
constexpr ButtonIcons kButtonIcons[] = {
    {WP::IdStart, WP::IconStart, WP::IconStop},  {WP::IdPause, WP::IconPause, 0},
    {WP::IdSingleStep, WP::IconSingleStep, 0},   {WP::IdWindReverse, WP::IconWindReverse, 0},
    {WP::IdWindForward, WP::IconWindForward, 0}, {WP::IdGoToEvent, WP::IconGoToEvent, 0},
    {WP::IdOptions, WP::IconOptions, 0},         {WP::IdEditor, WP::IconEditor, 0},
    {WP::IdLoop, WP::IconLoop, WP::IconLoopOn},  {WP::IdMonitor, WP::IconMonitor, 0},
};

// The tooltips of the controls: control and string.
struct ControlTip {
    int id;
    unsigned text;
};
constexpr ControlTip kControlTips[] = {
    {WP::IdStart, sondrel_text::StartStopPlayback},  {WP::IdPause, sondrel_text::PauseResumePlayback},
    {WP::IdSingleStep, sondrel_text::SingleStep},    {WP::IdWindReverse, sondrel_text::WindReverse},
    {WP::IdWindForward, sondrel_text::WindForward},  {WP::IdGoToEvent, sondrel_text::GoToEvent},
    {WP::IdOptions, sondrel_text::PlaybackOptions},  {WP::IdEditor, sondrel_text::OpenInEditor},
    {WP::IdLoop, sondrel_text::LoopPlayback},        {WP::IdCycles, sondrel_text::CompletedCycles},
    {WP::IdPlaylist, sondrel_text::PlaylistCounter}, {WP::IdMonitor, sondrel_text::AudioMonitor},
};

// LoadIconW returns a shared icon, so nobody who receives the handle should destroy it.
HICON LoadPlayerIcon(UINT id) { return ::LoadIconW(SondrelUiDLL.hModule, MAKEINTRESOURCEW(id)); }

// A 16-bit half of a coded channel's signal id; 0xFFFF stands for none.
int IdWord(unsigned word) { return word == 0xFFFF ? -1 : int(word); }

}  // namespace

CWavPlayerWindow::CWavPlayerWindow(CWavPlayerModuleT& module)
    : CDialog3d(SondrelUiDLL, kTemplateId), m_module(module), m_path(module) {
    SetDialogTitle(L"Wave-Dateien abspielen");
}

// The window goes first, while the member controls attached to its children still exist. The
// recent button also holds the raw handle of the menu, which is therefore destroyed only
// afterwards.
CWavPlayerWindow::~CWavPlayerWindow() {
    if (IsWindow())
        DestroyWindow();
    if (m_recentMenu.GetSafeHmenu() != nullptr)
        m_recentMenu.DestroyMenu();
}

void CWavPlayerWindow::Show() {
    // At most one window exists per object; a further call just raises it.
    if (IsWindow()) {
        BringWindowToTop();
        return;
    }
    DisplayDialog();
}

void CWavPlayerWindow::Close() {
    if (!IsWindow())
        return;
    // Text typed into the field is saved for the next opening. It has to be read before
    // DestroyWindow, which removes the edit control.
    CString path;
    GetDlgItemText(IdPath, path);
    m_module.SetWavePath(path);
    DestroyWindow();
}

BOOL CWavPlayerWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    // The member controls are attached before anything configures them; later code such as
    // WindowProc tests their handles to see whether this has happened.
    m_path.SubclassDlgItem(IdPath, this);
    m_path.PrepareFileOpenBrowser(CAudioFileHelper::WaveFileFilePattern(), L"wav", nullptr);
    m_path.SetDefaultFilename(L"*.wav");
    m_path.SetDlgTitle(SondrelLoadString(sondrel_text::OpenWaveFile));
    m_path.SetMultipleSelection(true);
    m_path.SetBrowseButtonImage(LoadPlayerIcon(IconBrowse));
    m_channels.SubclassDlgItem(IdChannels, this);
    m_progress.SubclassDlgItem(IdProgress, this);
    m_progress.SetRange(0, 100);
    m_channels.SetFullRowSelect();
    m_channels.InsertColumn(0, SondrelLoadString(sondrel_text::Channel), LVCFMT_CENTER, 50);
    m_channels.InsertColumn(1, SondrelLoadString(sondrel_text::ChannelName), LVCFMT_LEFT, 100);
    m_channels.InsertColumn(2, SondrelLoadString(sondrel_text::SignalId), LVCFMT_CENTER, 60);
    m_channels.InsertColumn(3, SondrelLoadString(sondrel_text::Unit), LVCFMT_RIGHT, 50);
    m_channels.InsertColumn(4, SondrelLoadString(sondrel_text::SignalType), LVCFMT_RIGHT, 90);
    // Both callbacks capture this, which is valid as long as the list can call them because
    // m_channels is a member of the same object.
    m_channels.m_StateCallback = [this](int row, int column) { OnCellEdited(row, column); };
    m_channels.m_DblClickCallback = [this](int row, int) { OnChannelDoubleClick(row); };
    SetUpButtons();
    RebuildRecentMenu();
    SetUpTips();
    SetUpLayout();
    DragAcceptFiles(TRUE);
    // A remembered file is prepared again on opening. If that fails, the path is cleared, so the
    // window comes up with an empty field instead of a file that cannot be played.
    if (!m_module.WavePath().IsEmpty()) {
        if (m_module.PrepareFile(m_module.WavePath(), true, false))
            m_module.AddRecentFile(m_module.WavePath());
        else
            m_module.SetWavePath(CString());
    }
    // Called outright because Refresh updates the path and the list only when they differ from
    // what was last shown, which need not be the case for a newly created window.
    ShowPath();
    FillChannels();
    Refresh();
    return TRUE;
}

void CWavPlayerWindow::SetUpButtons() {
    // The table index also selects the member button, so m_buttons needs at least as many elements
    // as kButtonIcons has rows, ten at present.
    for (size_t k = 0; k < std::size(kButtonIcons); ++k) {
        CMFCButton& button = m_buttons[k];
        button.SubclassDlgItem(UINT(kButtonIcons[k].id), this);
        button.SetImage(LoadPlayerIcon(kButtonIcons[k].icon));
        if (kButtonIcons[k].checkedIcon != 0)
            button.SetCheckedImage(LoadPlayerIcon(kButtonIcons[k].checkedIcon));
    }
    m_recentButton.SubclassDlgItem(IdLastRun, this);
    m_recentButton.SetImage(LoadPlayerIcon(IconRecent));
    // Lets a click on the button's face count as a click of its own instead of opening the menu;
    // OnRecentButton then sees a menu result of 0.
    m_recentButton.m_bDefaultClick = TRUE;
}

void CWavPlayerWindow::SetUpTips() {
    m_tips.Create(this);
    for (ControlTip const& tip : kControlTips)
        if (CWnd* control = GetDlgItem(tip.id))
            m_tips.AddTool(control, SondrelLoadString(tip.text));
    // This text is not fixed: the tooltip asks for it through TTN_NEEDTEXT each time, and OnNotify
    // answers with the current last run.
    m_tips.AddTool(&m_recentButton, LPSTR_TEXTCALLBACK);
}

void CWavPlayerWindow::SetUpLayout() {
    D3dLayoutChild(IdPath, CEdges::TOP_LEFT_RIGHT());
    for (int id : {IdLastRun, IdOptions})
        D3dLayoutChild(id, CEdges::TOP_RIGHT());
    for (int id : {IdStart, IdPause, IdSingleStep, IdWindReverse, IdWindForward, IdGoToEvent})
        D3dLayoutChild(id, CEdges::TOP_LEFT());
    D3dLayoutChild(IdProgress, CEdges::TOP_LEFT_RIGHT());
    // The one control tied to all four edges, so it takes up the height gained when the window
    // grows.
    D3dLayoutChild(IdChannels, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    for (int id : {IdEditor, IdLoop})
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT());
    // The three counters share the bottom line: a quarter, a quarter and the right half.
    D3dLayoutChild(IdCycles, CRect(0, 10000, 2500, 10000));
    // Positions run from 0 to 10000 across the dialog: 2500 to 5000 is the second quarter. Top and
    // bottom are both 10000, so the field moves with the lower edge and keeps its height.
    D3dLayoutChild(IdPlaylist, CRect(2500, 10000, 5000, 10000));
    D3dLayoutChild(IdPosition, CRect(5000, 10000, 10000, 10000));
    D3dLayoutChild(IdMonitor, CEdges::BOTTOM_CENTER());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
}

// The first call creates the menu with a fixed number of blank items; this and later calls then
// only rewrite them. The number of items never changes, so position k always belongs to command
// kFirstRecent + k.
void CWavPlayerWindow::RebuildRecentMenu() {
    if (m_recentMenu.GetSafeHmenu() == nullptr) {
        if (!m_recentMenu.CreatePopupMenu())
            return;
        for (int k = 0; k < CWavPlayerModuleT::kRecentFiles; ++k)
            m_recentMenu.AppendMenu(MF_STRING, kFirstRecent + UINT(k), L"");
        // The button keeps only this handle, so the menu must not be replaced by a new one while
        // the button is in use.
        m_recentButton.m_hMenu = m_recentMenu.GetSafeHmenu();
    }
    // Items are changed in place: the menu may be open while a file is added.
    std::vector<CString> const& recent = m_module.RecentFiles();
    CString const unused = SondrelLoadString(sondrel_text::NotAvailable);
    for (int k = 0; k < CWavPlayerModuleT::kRecentFiles; ++k) {
        // Slots beyond the list are greyed and carry the "not available" text: with two recent
        // files, items 0 and 1 show file names and the rest are grey.
        bool const used = size_t(k) < recent.size();
        CString const text = used ? FileIO::getFileName(recent[size_t(k)]) : unused;
        m_recentMenu.ModifyMenu(UINT(k), MF_BYPOSITION | MF_STRING | (used ? MF_ENABLED : MF_GRAYED),
                                kFirstRecent + UINT(k), text);
    }
}

// Builds the five column texts of one row. Channels fall into three groups, tested in this order:
// Qrt channels, data types 7 to 10, and all others. Columns a group does not set stay empty, such
// as the unit for types 7 to 10.
std::array<CString, 5> CWavPlayerWindow::ChannelTexts(unsigned channel, AudioFile::CAudioChannelProps const& p) {
    std::array<CString, 5> texts;
    // Channels count from 0 in the code and from 1 on screen.
    texts[0].Format(L"%u", channel + 1);
    texts[1] = p.m_name.IsEmpty() ? SondrelLoadString(sondrel_text::Unused) : p.m_name;
    if (p.IsQrtChannel()) {
        // Two ids are packed into one value. 0x0005FFFF splits into 0x0005 and 0xFFFF and shows as
        // "5 | -1"; a signal id of -1 gives "-1 | -1". The conversion to unsigned keeps the right
        // shift from dragging in the sign.
        unsigned const id = unsigned(p.m_signalId);
        texts[2].Format(L"%d | %d", IdWord(id >> 16), IdWord(id & 0xFFFF));
        texts[3] = p.m_unit.prefixunit(false);
        texts[4] = SondrelLoadString(sondrel_text::Speed) + L" Qrt24";
        return texts;
    }
    // The CAN test comes before the data type, so a CAN channel gets its own name whichever of the
    // four types it has. Otherwise 7 and 8 have one text each, and 9 and 10 share the last.
    if (p.m_dataType >= 7 && p.m_dataType <= 10) {
        texts[2] = L"(n/a)";
        texts[4] = SondrelLoadString(p.IsCanbusChannel() ? sondrel_text::CanChannelName
                                     : p.m_dataType == 7 ? sondrel_text::TimeSynchronisation
                                     : p.m_dataType == 8 ? sondrel_text::RawDataStream
                                                         : sondrel_text::MultiplexStream);
        return texts;
    }
    // -1 means no signal. A remapped channel shows its source index first: source 3 with signal 12
    // gives "3 (ex 12)", while source -1 with signal 12 gives just "12".
    if (p.m_signalId == -1)
        texts[2] = L"---";
    else if (p.m_sourceIdx != -1)
        texts[2].Format(L"%d (ex %d)", p.m_sourceIdx, p.m_signalId);
    else
        texts[2].Format(L"%d", p.m_signalId);
    texts[3] = p.m_unit.prefixunit(false);
    // The specific channel kinds are tested before the bare data type. What matches nothing shows
    // its raw numbers, so signal type 4 with data type 3 reads "4 / 3".
    if (p.IsSpeedChannel())
        texts[4] = SondrelLoadString(sondrel_text::Speed);
    else if (p.IsFueGroeChannel())
        texts[4] = SondrelLoadString(sondrel_text::ControlValue);
    else if (p.m_dataType == 2)
        texts[4] = SondrelLoadString(sondrel_text::Sensor);
    else if (p.m_dataType == 5)
        texts[4] = SondrelLoadString(sondrel_text::Sensor) + L" (int16)";
    else
        texts[4].Format(L"%d / %d", p.m_signalType, p.m_dataType);
    return texts;
}

void CWavPlayerWindow::FillChannels() {
    if (!IsWindow())
        return;
    m_channels.DeleteAllItems();
    // Remembers which load of the channels the list now shows; Refresh fills it again once the
    // module reports another value.
    m_filledAt = m_module.ChannelsReloaded();
    std::vector<AudioFile::CAudioChannelProps>& props = m_module.ChannelProps();
    // Stops at the smaller of the channel count and the number of property entries, so neither can
    // lead past the end of the vector.
    for (unsigned k = 0; k < m_module.ChannelCount() && k < props.size(); ++k) {
        AudioFile::CAudioChannelProps const& p = props[k];
        std::array<CString, 5> const texts = ChannelTexts(k, p);
        // The row receives the address of its entry in the module's vector. That address holds
        // only until the vector is resized, so the list must be refilled after the channels
        // change.
        int const row = m_channels.InsertItem(int(k), texts[0], &props[k]);
        for (int column = 1; column < 5; ++column)
            m_channels.SetItemText(row, column, texts[size_t(column)]);
        if (p.m_name.IsEmpty())
            m_channels.SetItemColors(row, 1, kGreyText, kWhite);
        // Must match the third group in ChannelTexts: only there does column 2 hold a single
        // signal id that can be edited.
        bool const plain = !p.IsQrtChannel() && !(p.m_dataType >= 7 && p.m_dataType <= 10);
        if (plain && p.m_signalId == -1)
            m_channels.SetItemColors(row, 2, kGreyText, kWhite);
        if (plain)
            m_channels.SetEdit(row, 2, true);
    }
    // Fitted to the contents, then the rest of the list's width shared out.
    for (int column = 0; column < m_channels.GetColumnCount(); ++column)
        m_channels.SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
    m_channels.AutosizeColumnWidth();
}

void CWavPlayerWindow::OnCellEdited(int row, int column) {
    // Columns 1 to 3 are name, signal id and unit. The channel number and the signal type are
    // worked out from other data and are not taken back.
    if (row < 0 || column < 1 || column > 3)
        return;
    // The row number serves as the channel index because FillChannels inserts the channels in
    // order. The text is fetched before the refill deletes the row.
    m_module.EditChannelCell(unsigned(row), column, m_channels.GetItemText(row, column));
    // The row shows what the channel now holds (an edit refused shows the old text again).
    FillChannels();
}

void CWavPlayerWindow::OnChannelDoubleClick(int row) {
    std::vector<AudioFile::CAudioChannelProps>& props = m_module.ChannelProps();
    // Applies the same two limits as FillChannels, so a double click that hits no listed channel
    // is ignored.
    if (row < 0 || size_t(row) >= props.size() || unsigned(row) >= m_module.ChannelCount())
        return;
    AudioFile::CAudioChannelPropsDlg dialog(props[size_t(row)]);
    dialog.m_readOnly = true;
    if (dialog.DoModal() != IDOK)
        return;
    props[size_t(row)] = dialog.m_props;
    FillChannels();
}

void CWavPlayerWindow::ShowPosition() {
    CWnd* edit = GetDlgItem(IdPosition);
    if (edit == nullptr)
        return;
    CRect rect;
    edit->GetClientRect(&rect);
    CAudioFileHelper const helper(&m_module.InfoFile());
    CString text;
    // Measured at every call because the field is half as wide as a resizable window: 99 pixels
    // give the time alone, 100 add the sample number.
    if (rect.Width() >= kWidePosition)
        helper.FormatSampleTimePos(m_module.PositionSample(), text, true);
    else
        helper.FormatSampleTime(m_module.PositionSample(), text, true);
    SetDlgItemText(IdPosition, text);
}

void CWavPlayerWindow::ShowPath() {
    // Kept so that Refresh can compare the module's path with the one last shown, not with the
    // text in the field, which the user may be editing.
    m_shownPath = m_module.WavePath();
    SetDlgItemText(IdPath, m_shownPath);
}

void CWavPlayerWindow::Refresh() {
    if (!IsWindow())
        return;
    // FillChannels updates m_filledAt, so repeated calls of Refresh do not rebuild an unchanged
    // list.
    if (m_filledAt != m_module.ChannelsReloaded())
        FillChannels();
    // The field follows a path the module took (remote control, menus); typing is left alone.
    if (m_module.WavePath() != m_shownPath)
        ShowPath();
    // A clicked button has already toggled itself; setting it from the module puts it back if the
    // module did not follow, for example when a start failed.
    CheckDlgButton(IdStart, m_module.StartChecked() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IdPause, m_module.PauseChecked() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IdLoop, m_module.Looping() ? BST_CHECKED : BST_UNCHECKED);
    m_progress.SetPos(m_module.Progress());
    SetDlgItemText(IdCycles, m_module.CycleText());
    SetDlgItemText(IdPlaylist, m_module.PlaylistCounter());
    ShowPosition();
    // The counters appear only when they have something to say: cycles while looping, the playlist
    // from two files on, the position while paused.
    if (CWnd* cycles = GetDlgItem(IdCycles))
        cycles->ShowWindow(m_module.Looping() ? SW_SHOW : SW_HIDE);
    if (CWnd* playlist = GetDlgItem(IdPlaylist))
        playlist->ShowWindow(m_module.Playlist().size() >= 2 ? SW_SHOW : SW_HIDE);
    if (CWnd* edit = GetDlgItem(IdPosition))
        edit->ShowWindow(m_module.PauseChecked() ? SW_SHOW : SW_HIDE);
    RebuildRecentMenu();
    UpdateControls();
}

// Three states result. Stopped, the path, channels, options and recent files are open. Playing, of
// these controls only pause is. Paused, stepping, winding, events and options join it.
void CWavPlayerWindow::UpdateControls() {
    bool const playing = m_module.StartChecked();
    // A pause button left checked after playback has stopped does not count as paused.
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
}

CString const& CWavPlayerWindow::LastRunTip() {
    // Kept in a member because OnNotify hands the tooltip a pointer into this string, which has to
    // outlive the call. The next call replaces it.
    m_lastRunTip = m_module.LastRunTip();
    return m_lastRunTip;
}

UINT CWavPlayerWindow::ChooseEvent() {
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return 0;
    for (CWavPlayerModuleT::MenuItem const& item : m_module.CuePointMenu())
        menu.AppendMenu(MF_STRING, item.id, item.text);
    CRect rect;
    GetDlgItem(IdGoToEvent)->GetWindowRect(&rect);
    // TPM_RETURNCMD makes the menu return the chosen id instead of posting a command. 0 means it
    // was dismissed, the same value as for a menu that could not be created, so the caller needs a
    // single test.
    UINT const chosen = UINT(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN, rect.left, rect.bottom, this));
    menu.DestroyMenu();
    return chosen;
}

void CWavPlayerWindow::CPathEdit::OnBrowse() {
    // Set just before the file dialog opens, so that it starts in the folder the module currently
    // names.
    SetInitialFolder(m_module.BrowseFolder());
    CXEditBrowseCtrl::OnBrowse();
}

void CWavPlayerWindow::OnBrowseCompleted() {
    std::vector<CString> files;
    CStringList const& chosen = m_path.ChosenFiles();
    // GetNext returns the current entry and moves the position on; the loop ends when it becomes
    // null. An empty choice passes an empty list to the module.
    for (POSITION position = chosen.GetHeadPosition(); position != nullptr;)
        files.push_back(chosen.GetNext(position));
    m_module.TakeChosenFiles(files);
    ShowPath();
    FillChannels();
    Refresh();
}

void CWavPlayerWindow::OnDropFiles(HDROP drop) {
    // With the index 0xFFFFFFFF the function returns the number of files instead of a name.
    UINT const count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    std::vector<CString> names;
    for (UINT k = 0; k < count; ++k) {
        // Without a buffer the call returns the length without the terminating null, hence the
        // extra element: "a.wav" reports 5 and needs 6. The names are copied because DragFinish
        // frees the drop data before they are used.
        UINT const length = ::DragQueryFileW(drop, k, nullptr, 0);
        std::vector<wchar_t> name(length + 1);
        ::DragQueryFileW(drop, k, name.data(), length + 1);
        names.emplace_back(name.data());
    }
    ::DragFinish(drop);
    // Stays true until the first wave file is accepted. Two wave files and a text file send the
    // commands 19, 20, 20 and 21, with a message for the text file; a drop without wave files
    // sends none.
    bool first = true;
    for (CString const& name : names) {
        if (name.Find(L".wav") < 0) {
            CString message;
            message.Format(SondrelLoadString(sondrel_text::NotAWaveFile).GetString(), name.GetString());
            AfxMessageBox(message, MB_OK | MB_ICONSTOP);
            continue;
        }
        // Sent once, ahead of the first accepted name, so refused files before it have no effect
        // on the module.
        if (first)
            m_module.OnRemoteControl(19, CString());
        first = false;
        m_module.OnRemoteControl(20, name);
    }
    // Without a wave file among them the playlist was not touched: nothing to load.
    if (first)
        return;
    if (CWnd* main = AfxGetMainWnd())
        main->SetForegroundWindow();
    m_module.OnRemoteControl(21, CString());
    ShowPath();
    FillChannels();
    Refresh();
}

void CWavPlayerWindow::OnRecentButton() {
    // 0 means the face of the button was clicked, which repeats the last run; any other value is
    // the id of a menu item, kFirstRecent plus its position.
    int const chosen = m_recentButton.m_nMenuResult;
    if (chosen != 0)
        m_module.ChooseRecentFile(UINT(chosen));
    else
        m_module.ReplayLastRun();
    ShowPath();
    FillChannels();
    Refresh();
}

BOOL CWavPlayerWindow::PreTranslateMessage(MSG* pMsg) {
    // Tooltips need only mouse messages. The handle test covers the time before SetUpTips has
    // created the control.
    if (m_tips.m_hWnd != nullptr && pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST)
        m_tips.RelayEvent(pMsg);
    return CDialog3d::PreTranslateMessage(pMsg);
}

LRESULT CWavPlayerWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_XEDITBROWSE_COMPLETED) {
        OnBrowseCompleted();
        return 0;
    }
    if (message == WM_DROPFILES) {
        OnDropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    }
    // The base class handles the message first, so after WM_SIZE the list should already have its
    // new width when the columns are fitted. WM_SIZE can also arrive before the list is attached,
    // hence the handle test.
    LRESULT const result = CDialog3d::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE && m_channels.m_hWnd != nullptr)
        m_channels.AutosizeColumnWidth();
    return result;
}

BOOL CWavPlayerWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (id) {
        case IdStart: {
            // The typed path is handed over before the start, since the module works from its own
            // WavePath and not from the field.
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
        case IdLastRun: OnRecentButton(); return TRUE;
        case IdGoToEvent:
            // 0 means no event was picked, and playback stays where it is.
            if (UINT const chosen = ChooseEvent(); chosen != 0)
                m_module.GoToEvent(chosen);
            return TRUE;
        case IdOptions: {
            CWavPlayerOptionenDlg options(m_module);
            // Must come before DoModal: the dialog's initialisation already uses the file's rate,
            // block length and cue points.
            options.FillFromFile();
            if (options.DoModal() == IDOK)
                Refresh();
            return TRUE;
        }
        default: break;
        }
    }
    // Buttons without a case here, such as IDOK, are left to the base class.
    return CDialog3d::OnCommand(wParam, lParam);
}

BOOL CWavPlayerWindow::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto const* header = reinterpret_cast<NMHDR const*>(lParam);
    if (header != nullptr && header->code == TTN_NEEDTEXT &&
        header->idFrom == reinterpret_cast<UINT_PTR>(m_recentButton.m_hWnd)) {
        auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
        info->lpszText = const_cast<LPWSTR>(LastRunTip().GetString());
        return TRUE;
    }
    return CDialog3d::OnNotify(wParam, lParam, result);
}
