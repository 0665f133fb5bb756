/*
 * Lets the user choose which tracks a track scope shows, with limit and mean per track, and how
 * curves are named. Opening copies the module's settings into members, which the data exchange
 * carries to the check boxes and back. The signals menu decides which tracks the list offers, and
 * m_rows mirrors that list row by row, so an index is valid in both. Ticks and the choice of
 * averages reach the module at once, while the naming and multidimensional settings wait for OK.
 * The object outlives its window and can be shown again.
 */
#include "display-modules/ui/TrackScopeDialog.h"

#include "display-modules/track/TrackScopeModule.h"
#include "display-modules/ui/PanoretUiLibrary.h"

#include "evaluation/QEvLearnStore.h"
#include "evaluation/QEvStoreServer.h"
#include "Sibrant/Clavis.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"

namespace {

using T = CTrackScopeDialog;

constexpr DWORD kTrackChild = WS_VISIBLE | WS_TABSTOP;
// Windows flips an auto check box itself, so the code only has to read its state.
constexpr DWORD kTrackCheck = BS_AUTOCHECKBOX | kTrackChild;
constexpr DWORD kTrackGroup = BS_GROUPBOX | WS_VISIBLE;
constexpr COLORREF kRowBackground = RGB(0xFF, 0xFF, 0xFF);

// Texts of the window library's string table.
enum : UINT {
    LimitHeading = 7,
    MeanHeading = 8,
    TrackCaption = 1006
};

// Positions and sizes are in dialog units. The list ends at 5 + 215 = 220, five units before the
// right-hand column at 225; the list (17 + 188) and the OK button (191 + 14) both end at 205, five
// above the lower edge of 210.
const DialogTemplate kTrackTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    330,
    210,
    MAKEINTRESOURCEW(TrackCaption),
    nullptr,
    0,
    {
        {WC_STATIC, T::IdCurvesText, MAKEINTRESOURCEW(52610), SS_LEFT | WS_VISIBLE, 5, 5, 210, 10},
        {WC_LISTVIEW, T::IdTracks, L"", LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | WS_BORDER | kTrackChild, 5, 17,
         215, 188},
        {WC_BUTTON, T::IdNamingGroup, MAKEINTRESOURCEW(52611), kTrackGroup, 225, 5, 100, 80},
        {WC_BUTTON, T::IdInstrument, MAKEINTRESOURCEW(52612), kTrackCheck, 231, 16, 90, 10},
        {WC_BUTTON, T::IdChannel, MAKEINTRESOURCEW(52613), kTrackCheck, 231, 29, 90, 10},
        {WC_BUTTON, T::IdLocation, MAKEINTRESOURCEW(52614), kTrackCheck, 231, 42, 90, 10},
        {WC_BUTTON, T::IdParameter, MAKEINTRESOURCEW(52615), kTrackCheck, 231, 55, 90, 10},
        {WC_BUTTON, T::IdSensor, MAKEINTRESOURCEW(52616), kTrackCheck, 231, 68, 90, 10},
        {WC_BUTTON, T::IdAutoX, MAKEINTRESOURCEW(52617), kTrackCheck, 225, 90, 100, 10},
        {WC_BUTTON, T::IdMultidim, MAKEINTRESOURCEW(52618), kTrackCheck, 225, 103, 100, 10},
        {WC_BUTTON, T::IdSourcesGroup, MAKEINTRESOURCEW(52619), kTrackGroup, 225, 116, 100, 34},
        {WC_BUTTON, T::IdSignals, MAKEINTRESOURCEW(52620), kTrackChild, 231, 128, 42, 14},
        {WC_BUTTON, T::IdAverages, MAKEINTRESOURCEW(52621), kTrackChild, 277, 128, 44, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(52607), BS_DEFPUSHBUTTON | kTrackChild, 275, 191, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_trackTemplate(CTrackScopeDialog::kTemplateId, kTrackTemplate);

// The averages menu (its entry is text 1219 of the window library's table); the learn stores after
// the first are appended when the dialog opens.
const std::vector<MenuTemplateItem> kAveragesMenuItems = {
    {MF_POPUP, 0, L"Averages", {{MF_STRING, CTrackScopeDialog::kMeanStoreCommand, MAKEINTRESOURCEW(1219), {}}}}};
// The entries sit in a popup inside an outer menu, which is why the code below always works on
// GetSubMenu(0).
const platform::ui::MenuTemplateRegistration g_averagesMenu(CTrackScopeDialog::kAveragesMenuId, kAveragesMenuItems);

// MF_UNCHECKED is 0, so the result can be combined with other menu flags either way.
UINT CheckMark(bool on) { return on ? MF_CHECKED : MF_UNCHECKED; }

}  // namespace

// Makes no window yet. The module is kept by reference and must outlive the dialog.
CTrackScopeDialog::CTrackScopeDialog(CTrackScopeModule& module)
    : CDialog3d(PanoretUiDLL, kTemplateId), m_module(module) {}

CTrackScopeDialog::~CTrackScopeDialog() { Close(); }

// The members are filled before DisplayDialog, because OnInitDialog writes them into the controls.
// An open window is only raised, so boxes changed but not yet confirmed are not overwritten.
// m_flagsAtOpen keeps the naming for the comparison in OnOK.
void CTrackScopeDialog::ShowDialog() {
    if (Open()) {
        BringWindowToTop();
        return;
    }
    SetNameFlags(m_module.NameFlags());
    m_flagsAtOpen = m_module.NameFlags();
    m_autoX = m_module.AutoXAxis() ? 1 : 0;
    m_multidim = m_module.ShowMultidimensional() ? 1 : 0;
    m_created = DisplayDialog() != 0;
}

// May be called repeatedly, as when the destructor follows OnOK: without a window only the flag is
// cleared. The flag falls first, so handlers run by DestroyWindow already find m_created false.
void CTrackScopeDialog::Close() {
    m_created = false;
    if (IsWindow())
        DestroyWindow();
}

// Reads the members, not the boxes, so after a click it is current only once UpdateData(TRUE) has
// run.
int CTrackScopeDialog::NameFlags() const {
    return (m_instrument ? CTrackScopeModule::nameInstrument : 0) | (m_channel ? CTrackScopeModule::nameChannel : 0) |
           (m_location ? CTrackScopeModule::nameLocation : 0) | (m_parameter ? CTrackScopeModule::nameParameter : 0) |
           (m_sensor ? CTrackScopeModule::nameSensor : 0);
}

// The reverse of NameFlags. Each member becomes exactly 0 or 1, the values a check box exchanges;
// bits other than these five are dropped.
void CTrackScopeDialog::SetNameFlags(int flags) {
    m_instrument = (flags & CTrackScopeModule::nameInstrument) ? 1 : 0;
    m_channel = (flags & CTrackScopeModule::nameChannel) ? 1 : 0;
    m_location = (flags & CTrackScopeModule::nameLocation) ? 1 : 0;
    m_parameter = (flags & CTrackScopeModule::nameParameter) ? 1 : 0;
    m_sensor = (flags & CTrackScopeModule::nameSensor) ? 1 : 0;
}

// Runs both ways: UpdateData(FALSE) writes the members to the boxes, UpdateData(TRUE) reads them
// back.
void CTrackScopeDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Check(pDX, IdInstrument, m_instrument);
    DDX_Check(pDX, IdChannel, m_channel);
    DDX_Check(pDX, IdLocation, m_location);
    DDX_Check(pDX, IdParameter, m_parameter);
    DDX_Check(pDX, IdSensor, m_sensor);
    DDX_Check(pDX, IdAutoX, m_autoX);
    DDX_Check(pDX, IdMultidim, m_multidim);
}

BOOL CTrackScopeDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    // The list is tied to all four edges and takes up the extra space; the right-hand column keeps
    // its size and moves with the right edge.
    D3dLayoutChild(IdTracks, CEdges::LEFT_RIGHT() | CEdges::TOP_BOTTOM());
    D3dLayoutChild(IdCurvesText, CEdges::TOP_LEFT());
    for (int id : {int(IdNamingGroup), int(IdInstrument), int(IdChannel), int(IdLocation), int(IdParameter),
                   int(IdSensor), int(IdAutoX), int(IdAverages), int(IdSignals), int(IdSourcesGroup), int(IdMultidim)})
        D3dLayoutChild(id, CEdges::TOP_RIGHT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);

    // The buttons must be attached before the menus are built, since building sets their menu
    // handles and shows or hides the averages button.
    m_signalsButton.SubclassDlgItem(IdSignals, this);
    m_averagesButton.SubclassDlgItem(IdAverages, this);
    BuildSignalsMenu();
    BuildAveragesMenu();

    m_tracks.SubclassDlgItem(IdTracks, this);
    m_tracks.SetFullRowSelect();
    m_tracks.DeleteAllColumns();
    CString first;
    first.Format(L"%s, %s", Clavis::InstrumentName().GetString(), Clavis::SensorName().GetString());
    m_tracks.InsertColumn(0, first, LVCFMT_LEFT, 100);
    m_tracks.InsertColumn(1, Clavis::LocationName(), LVCFMT_LEFT, 100);
    m_tracks.InsertColumn(panoret::kLimitColumn, platform::LoadLibraryString(LimitHeading), LVCFMT_CENTER, 50);
    m_tracks.InsertColumn(panoret::kMeanColumn, platform::LoadLibraryString(MeanHeading), LVCFMT_CENTER, 50);
    // The callback holds this dialog, which is no danger to its lifetime because the list is a
    // member of it.
    m_tracks.m_StateCallback = [this](int row, int column) { OnTrackChecked(row, column); };
    // Comes after BuildSignalsMenu, which fills the m_signals that the rows are chosen by.
    FillTrackList();
    UpdateData(FALSE);
    return TRUE;
}

// The choice is refilled from the property table whenever it is empty at the opening.
void CTrackScopeDialog::BuildSignalsMenu() {
    if (m_signals.empty())
        m_signals = panoret::DefaultSignalChoice(m_module.ParamInstance());
    // A reopened dialog still has the menu of the last opening; it must go before CreatePopupMenu
    // can attach a new one.
    if (m_signalsMenu.GetSafeHmenu() != nullptr)
        m_signalsMenu.DestroyMenu();
    m_signalsMenu.CreatePopupMenu();
    // A menu command 0 is no choice: signal ids below 1 get no item.
    for (auto const& [key, name] : m_module.ParamInstance().ApplicationSignal())
        if (key.part[0] > 0)
            m_signalsMenu.AppendMenu(MF_STRING | CheckMark(m_signals.count(key.part[0]) != 0),
                                     static_cast<UINT_PTR>(key.part[0]), name.name);
    // The button gets only the handle; m_signalsMenu stays the owner.
    m_signalsButton.m_hMenu = m_signalsMenu.GetSafeHmenu();
}

// Builds the menu anew from its template at each opening, so appended stores do not pile up. A
// store's command is kMeanStoreCommand plus its index: with MaxIndex() 3, stores 1 and 2 are
// appended as +1 and +2, while +0 is the template's own entry. Null stores are left out and leave
// a gap in the commands.
void CTrackScopeDialog::BuildAveragesMenu() {
    auto& server = CEvStoreServer<CQEvLearnStore>::Object();
    if (m_averagesMenu.GetSafeHmenu() != nullptr)
        m_averagesMenu.DestroyMenu();
    // Cleared at once, so the button never keeps the handle of the destroyed menu.
    m_averagesButton.m_hMenu = nullptr;
    CMenu* sub = nullptr;
    if (server.MaxIndex() != 0) {
        m_averagesMenu.Attach(::LoadMenuW(PanoretUiDLL.hResource, MAKEINTRESOURCEW(kAveragesMenuId)));
        sub = m_averagesMenu.GetSafeHmenu() != nullptr ? m_averagesMenu.GetSubMenu(0) : nullptr;
    }
    // With no stores or no menu there is nothing to choose: the button disappears and the module
    // goes back to store 0.
    if (sub == nullptr) {
        m_averagesButton.ShowWindow(SW_HIDE);
        m_module.SetLearnedMeanStore(0);
        return;
    }
    int const chosen = m_module.LearnedMeanStore();
    sub->CheckMenuItem(kMeanStoreCommand, MF_BYCOMMAND | CheckMark(chosen == 0));
    for (int i = 1; i < static_cast<int>(server.MaxIndex()); ++i)
        if (server.Store(i) != nullptr)
            sub->AppendMenu(MF_STRING | CheckMark(chosen == i), kMeanStoreCommand + static_cast<UINT>(i),
                            server.StoreName(i));
    m_averagesButton.m_hMenu = sub->GetSafeHmenu();
    m_averagesButton.ShowWindow(SW_SHOW);
}

// Empties list and m_rows together and fills them together; changing only one would make a tick
// act on the wrong track.
void CTrackScopeDialog::FillTrackList() {
    m_tracks.DeleteAllItems();
    m_rows.clear();
    m_tracks.SetBatchInsertMode(true);
    for (panoret::TrackRow const& row :
         panoret::TrackRows(m_module.ParamInstance(), m_module, m_signals, CQtParamInstance::ShowIdsInDialogs()))
        AddTrackRow(row);
    m_tracks.SetBatchInsertMode(false);
    m_tracks.AutosizeColumnWidth();
}

// The item count before the insert is the new row's index, both in the list and in m_rows. Curve
// tracks get no limit or mean box.
void CTrackScopeDialog::AddTrackRow(panoret::TrackRow const& row) {
    int const at = m_tracks.GetItemCount();
    COLORREF const text = row.shown ? kShownText : kHiddenText;
    m_tracks.InsertItem(at, row.what, text, kRowBackground, nullptr, at);
    m_tracks.SetCheckbox(at, 0, row.shown ? 1 : 0);
    m_tracks.SetItemText(at, 1, row.where, text, kRowBackground);
    CClavis const& key = row.key;
    int const six[6] = {key.Mode(), key.Instrument(), key.Channel(), key.Location(), key.Parameter(), key.Sensor()};
    m_tracks.SetItemClavis(at, six);
    if (!row.curveTrack) {
        m_tracks.SetCheckbox(at, panoret::kLimitColumn, row.limit ? 1 : 0);
        m_tracks.SetCheckbox(at, panoret::kMeanColumn, row.mean ? 1 : 0);
    }
    // Added last: a check callback arriving while the row is being built finds its index out of
    // range in OnTrackChecked and is ignored.
    m_rows.push_back(row);
}

// Takes a tick over into m_rows and then passes it to the module. Curve tracks react only in
// column 0, and columns without a box end before the module is told.
void CTrackScopeDialog::OnTrackChecked(int row, int column) {
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size())
        return;
    panoret::TrackRow& track = m_rows[static_cast<size_t>(row)];
    if (track.curveTrack && column != 0)
        return;
    bool const ticked = m_tracks.GetCheckbox(row, column) == 1;
    if (column == 0) {
        track.shown = ticked;
        COLORREF const text = ticked ? kShownText : kHiddenText;
        m_tracks.SetItemColors(row, 0, text, kRowBackground);
        m_tracks.SetItemColors(row, 1, text, kRowBackground);
    } else if (column == panoret::kLimitColumn) {
        track.limit = ticked;
    } else if (column == panoret::kMeanColumn) {
        track.mean = ticked;
    } else {
        return;
    }
    panoret::TrackTicked(m_module, track, column, ticked);
}

void CTrackScopeDialog::OnSignalsMenu(int signal) {
    // erase returns how many entries it removed. If signal 5 was chosen it returns 1 and 5 is now
    // off; if not, it returns 0 and 5 is inserted.
    bool const chosen = m_signals.erase(signal) == 0;
    if (chosen)
        m_signals.insert(signal);
    m_signalsMenu.CheckMenuItem(static_cast<UINT>(signal), MF_BYCOMMAND | CheckMark(chosen));
    FillTrackList();
}

// Turns the menu command back into a store index: kMeanStoreCommand + 2 selects store 2. Commands
// below the base are ignored.
void CTrackScopeDialog::OnAveragesMenu(int command) {
    CMenu* sub = m_averagesMenu.GetSafeHmenu() != nullptr ? m_averagesMenu.GetSubMenu(0) : nullptr;
    if (sub == nullptr || command < static_cast<int>(kMeanStoreCommand))
        return;
    // The old mark must be removed before ChooseLearnedMeanStore, while the module still names the
    // former store.
    sub->CheckMenuItem(kMeanStoreCommand + static_cast<UINT>(m_module.LearnedMeanStore()), MF_BYCOMMAND | MF_UNCHECKED);
    sub->CheckMenuItem(static_cast<UINT>(command), MF_BYCOMMAND | MF_CHECKED);
    panoret::ChooseLearnedMeanStore(m_module, command - static_cast<int>(kMeanStoreCommand), m_rows);
}

// The boxes are read first, then all settings go to the module before Informieren. Curves are
// marked for reload only if the naming differs from that at opening; a box switched on and off
// again causes none.
void CTrackScopeDialog::OnOK() {
    UpdateData(TRUE);
    m_module.SetNameFlags(NameFlags());
    m_module.SetAutoXAxis(m_autoX != 0);
    m_module.SetShowMultidimensional(m_multidim != 0);
    m_module.Informieren(lookup::write);
    if (NameFlags() != m_flagsAtOpen)
        m_module.MarkAllForReload();
    Close();
}

// Drops only what waits for OK. Track ticks, the chosen averages and the automatic X axis have
// already reached the module and stay.
void CTrackScopeDialog::OnCancel() { Close(); }

BOOL CTrackScopeDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IdAutoX:
            // Applies at the next change of test step, without OK.
            UpdateData(TRUE);
            m_module.SetAutoXAxis(m_autoX != 0);
            return TRUE;
        // The button's m_nMenuResult holds the chosen command; 0 means that no item was picked, so
        // nothing is done.
        case IdSignals:
            if (m_signalsButton.m_nMenuResult > 0)
                OnSignalsMenu(m_signalsButton.m_nMenuResult);
            return TRUE;
        case IdAverages:
            if (m_averagesButton.m_nMenuResult > 0)
                OnAveragesMenu(m_averagesButton.m_nMenuResult);
            return TRUE;
        default: break;
        }
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

// The base class goes first, so the list has its new size when the columns are fitted to it.
// WM_SIZE can arrive before OnInitDialog has attached the list, hence the handle check.
LRESULT CTrackScopeDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT const result = CDialog3d::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE && m_tracks.GetSafeHwnd() != nullptr)
        m_tracks.AutosizeColumnWidth();
    return result;
}
