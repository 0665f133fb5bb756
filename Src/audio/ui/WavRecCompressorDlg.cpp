/*
 * Builds the dialog from a template held in code and binds its controls straight to the settings
 * that the compressor owns. Nearly every field goes through DoDataExchange() into Config(). The
 * on/off box waits in m_dialogActive and the rate in its combo box until Apply() hands both over,
 * while a channel click reaches the compressor at once through OnSelectorEvent(). RefreshStates()
 * derives what may be edited from m_dialogActive and the compressor's state, so an exchange has to
 * come first whenever the box has changed. Closing destroys just the window; the object stays and
 * Show() can create the window again.
 */
#include "audio/ui/WavRecCompressorDlg.h"

#include "audio/SondrelUiTextIds.h"

#include "audio/ui/SondrelUiLibrary.h"

#include "audio/SondrelStrings.h"

#include "platform/core/ExtensionModule.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

namespace {

using C = CVyrWavRecCompressorDlg;
// An automatic check box toggles itself before it sends BN_CLICKED, so a handler that reads it on
// the click gets the new state.
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kGroup = BS_GROUPBOX | WS_VISIBLE;
constexpr unsigned kNotYetKnown = 110;  // "(not yet known)"

// Positions are dialog units. The properties group ends at 176 + 128 = 304 and the buttons start
// at 310, so a taller group needs the button row and the height of 330 moved as well.
const DialogTemplate kCompressorTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    290,
    330,
    MAKEINTRESOURCEW(44097),
    nullptr,
    0,
    {
        {WC_STATIC, C::IdIntro, MAKEINTRESOURCEW(sondrelui_text::CompressorIntro), WS_VISIBLE, 7, 7, 276, 18},
        {WC_BUTTON, C::IdActive, MAKEINTRESOURCEW(44098), kCheck, 7, 29, 200, 10},
        {WC_BUTTON, C::IdParallel, MAKEINTRESOURCEW(44099), kCheck, 7, 42, 200, 10},
        {WC_STATIC, C::IdRecorderOff, MAKEINTRESOURCEW(44100), WS_VISIBLE, 7, 55, 276, 10},
        {WC_BUTTON, C::IdFolderGroup, MAKEINTRESOURCEW(44101), kGroup, 7, 68, 276, 48},
        {WC_EDIT, C::IdFolder, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 14, 80, 262, 13},
        {WC_STATIC, C::IdMaxSizeLabel, MAKEINTRESOURCEW(44102), WS_VISIBLE, 14, 99, 170, 10},
        {WC_EDIT, C::IdMaxSize, L"", ES_AUTOHSCROLL | ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 226, 97, 50, 13},
        {WC_BUTTON, C::IdSortingGroup, MAKEINTRESOURCEW(44103), kGroup, 7, 120, 276, 52},
        {WC_BUTTON, C::IdWeekDay, MAKEINTRESOURCEW(44104), kCheck, 14, 132, 262, 10},
        {WC_BUTTON, C::IdBench, MAKEINTRESOURCEW(44105), kCheck, 14, 145, 262, 10},
        {WC_BUTTON, C::IdResults, MAKEINTRESOURCEW(44106), kCheck, 14, 158, 262, 10},
        {WC_BUTTON, C::IdPropertiesGroup, MAKEINTRESOURCEW(44107), kGroup, 7, 176, 276, 128},
        {WC_STATIC, C::IdRateLabel, MAKEINTRESOURCEW(44108), WS_VISIBLE, 14, 190, 70, 10},
        {WC_COMBOBOX, C::IdRate, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 88, 188, 100, 120},
        {WC_BUTTON, C::IdSixteenBit, MAKEINTRESOURCEW(44109), kCheck, 196, 190, 80, 10},
        {WC_STATIC, C::IdChannelsLabel, MAKEINTRESOURCEW(44110), WS_VISIBLE, 14, 206, 150, 10},
        {WC_BUTTON, C::IdChannels, MAKEINTRESOURCEW(44111), BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE, 14, 218, 262, 70},
        {WC_BUTTON, C::IdRealValues, MAKEINTRESOURCEW(44112), kCheck, 14, 291, 262, 10},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(44018), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 7, 310, 50, 14},
        {WC_BUTTON, C::IdApply, MAKEINTRESOURCEW(44113), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 120, 310, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(44017), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 233, 310, 50, 14},
    }};
// Stands below kCompressorTemplate because objects in one source file are initialised in the order
// they are defined. The id is the one the constructor passes to CDialog3d.
const platform::ui::DialogTemplateRegistration g_compressorTemplate(C::kTemplateId, kCompressorTemplate);

}  // namespace

BEGIN_MESSAGE_MAP(CVyrWavRecCompressorDlg, CDialog3d)
ON_REGISTERED_MESSAGE(WM_IDNAME_MULTISELECT_EVENT, OnSelectorEvent)
END_MESSAGE_MAP()

CVyrWavRecCompressorDlg::CVyrWavRecCompressorDlg(CVyrWavRecCompressor& compressor)
    : CDialog3d(SondrelUiDLL, kTemplateId), m_compressor(compressor) {
    SetDialogTitle(L"Generate compressed wave files");
}

// The window goes while the control members attached to it still exist.
CVyrWavRecCompressorDlg::~CVyrWavRecCompressorDlg() {
    if (IsWindow())
        DestroyWindow();
}

// An open dialog is reloaded from the settings, which replaces field contents not yet read. The
// rate and channel lists are not filled again here; that happens when the window is created.
void CVyrWavRecCompressorDlg::Show() {
    if (IsWindow()) {
        m_dialogActive = m_compressor.Config().active ? 1 : 0;
        UpdateData(FALSE);
        RefreshStates();
        BringWindowToTop();
        return;
    }
    DisplayDialog();
}

BOOL CVyrWavRecCompressorDlg::OnInitDialog() {
    // Set ahead of the base call, because dialog initialisation runs a data exchange that shows
    // this value. The same exchange attaches m_folder, m_rates and m_channels, so they can be used
    // only after it.
    m_dialogActive = m_compressor.Config().active ? 1 : 0;
    CDialog3d::OnInitDialog();
    m_folder.EnableFolderBrowseButton();
    FillChannels();
    for (int id :
         {IdIntro, IdRecorderOff, IdFolderGroup, IdFolder, IdSortingGroup, IdWeekDay, IdBench, IdResults, IdRate})
        D3dLayoutChild(id, CEdges::TOP_LEFT_RIGHT());
    for (int id : {IdActive, IdParallel, IdMaxSizeLabel, IdRateLabel, IdChannelsLabel})
        D3dLayoutChild(id, CEdges::TOP_LEFT());
    for (int id : {IdMaxSize, IdSixteenBit})
        D3dLayoutChild(id, CEdges::TOP_RIGHT());
    // The group and the channel list take up the extra height. What lies beneath the list is
    // therefore anchored to the bottom edge, or the growing list would cover it.
    for (int id : {IdPropertiesGroup, IdChannels})
        D3dLayoutChild(id, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    for (int id : {int(IdRealValues), int(IDCANCEL)})
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdApply, CEdges::BOTTOM_CENTER());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    FillRates();
    // May clear the 16-bit setting, so it runs before the exchange that shows the settings.
    EnableSixteenBit();
    UpdateData(FALSE);
    RefreshStates();
    return TRUE;
}

// A saving exchange writes directly into Config(), with no copy in between. The rate is missing
// here because Apply() reads it from the combo box, and the channels because OnSelectorEvent()
// passes them on.
void CVyrWavRecCompressorDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    CVyrWavRecCompressor::Settings& s = m_compressor.Config();
    DDX_Control(pDX, IdFolder, m_folder);
    DDX_Control(pDX, IdRate, m_rates);
    DDX_Control(pDX, IdChannels, m_channels);
    DDX_Check(pDX, IdActive, m_dialogActive);
    DDX_Text(pDX, IdFolder, s.folder);
    DDX_Check(pDX, IdWeekDay, s.weekDayFolders);
    DDX_Check(pDX, IdSixteenBit, s.sixteenBit);
    DDX_Check(pDX, IdRealValues, s.realValues);
    DDX_Check(pDX, IdBench, s.benchFolder);
    DDX_Check(pDX, IdResults, s.resultFolders);
    DDX_Text(pDX, IdMaxSize, s.maxFolderGb);
    DDX_Check(pDX, IdParallel, s.parallel);
}

// Each item carries its rate as item data, so the selection is found by rate and not by position.
// While the source rate is still 0, the configured rate is not selected.
void CVyrWavRecCompressorDlg::FillRates() {
    m_rates.ResetContent();
    for (auto const& [rate, text] : CVyrWavRecCompressor::RateChoices(m_compressor.SourceRate()))
        m_rates.AddItem(text, int(rate));
    if (m_compressor.SourceRate() != 0)
        m_rates.SelectItemData(m_compressor.Config().newRate);
}

void CVyrWavRecCompressorDlg::FillChannels() {
    std::vector<CKanalKonverter::Choice> const choices = m_compressor.PrepareSelection();
    m_channels.ResetTheMap();
    m_channels.ShowGroupedSelection(false);
    m_channels.SortAlphabetically(true);
    m_channels.SetEmptyMapMessage(SondrelLoadString(kNotYetKnown));
    for (CKanalKonverter::Choice const& choice : choices)
        m_channels.AddItem(choice.id, choice.name);
    m_channels.SetSelection(m_compressor.Config().channels);
    m_channels.RefreshContent();
}

// When 16 bits are not possible, both the setting and the box are cleared: a box left ticked would
// bring the setting back with the next UpdateData(TRUE).
void CVyrWavRecCompressorDlg::EnableSixteenBit() {
    if (!m_compressor.SixteenBitPossible()) {
        m_compressor.Config().sixteenBit = 0;
        CheckDlgButton(IdSixteenBit, BST_UNCHECKED);
    }
    if (CWnd* box = GetDlgItem(IdSixteenBit))
        box->EnableWindow(m_compressor.SixteenBitPossible() && m_dialogActive == 1 && !m_compressor.JobRunning());
}

// Works from m_dialogActive, not from the box itself. The 16-bit box is left to
// EnableSixteenBit(), which has one more condition, and the on/off box depends on the recorder
// instead of on `editable`.
void CVyrWavRecCompressorDlg::RefreshStates() {
    if (!IsWindow())
        return;
    BOOL const editable = m_dialogActive == 1 && !m_compressor.JobRunning();
    for (int id : {IdFolder, IdMaxSize, IdParallel, IdWeekDay, IdBench, IdResults, IdRate, IdChannels, IdRealValues})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(editable);
    EnableSixteenBit();
    if (CWnd* notice = GetDlgItem(IdRecorderOff))
        notice->ShowWindow(m_compressor.RecorderRecording() ? SW_HIDE : SW_SHOW);
    if (CWnd* active = GetDlgItem(IdActive))
        active->EnableWindow(m_compressor.RecorderRecording() && !m_compressor.SwitchedOff());
}

LRESULT CVyrWavRecCompressorDlg::OnSelectorEvent(WPARAM wParam, LPARAM) {
    if (int(wParam) != CIdNameMultiselectCtrl::EventItemClicked)
        return 0;
    m_channels.RetrieveSelection();
    std::set<int> selection = m_channels.TheSelection();
    // -1 stands for every item.
    if (selection.count(-1) != 0) {
        // The marker is replaced by the ids themselves: with items 3, 5 and 8 in the map, {-1}
        // becomes {3, 5, 8}.
        selection.clear();
        for (auto const& item : m_channels.TheMap())
            selection.insert(item.first);
    }
    m_compressor.TakeSelection(selection);
    // Whether 16 bits are possible is asked again for the new selection.
    EnableSixteenBit();
    return 0;
}

BOOL CVyrWavRecCompressorDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IdActive:
            // Reads the whole dialog, not just this box; RefreshStates() needs the new
            // m_dialogActive.
            UpdateData(TRUE);
            RefreshStates();
            return TRUE;
        case IdApply: Apply(); return TRUE;
        default: break;
        }
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CVyrWavRecCompressorDlg::Apply() {
    UpdateData(TRUE);
    unsigned const chosen = unsigned(m_rates.GetSelectedItemData(0));
    m_compressor.Apply(m_dialogActive == 1, chosen);
    // Selects the rate the settings hold after the call, which need not be the one chosen above.
    m_rates.SelectItemData(m_compressor.Config().newRate);
    UpdateData(FALSE);
    RefreshStates();
}

// A modeless dialog is ended with DestroyWindow(); the base OnOK() would call EndDialog(), which
// only hides such a window.
void CVyrWavRecCompressorDlg::OnOK() {
    Apply();
    DestroyWindow();
}

// No exchange takes place, so fields not read before are dropped. Channel choices have already
// been passed on by then.
void CVyrWavRecCompressorDlg::OnCancel() { DestroyWindow(); }
