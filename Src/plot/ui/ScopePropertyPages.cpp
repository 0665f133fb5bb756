// The scaling, display, spectrogram, printing and help pages of the options sheet.

#include "plot/ui/ScopePropertySheet.h"

#include "plot/TraceonTextIds.h"
#include "platform/core/LibraryStrings.h"

#include "plot/ui/Scope.h"
#include "plot/ui/ScopeParts.h"
#include "plot/ui/TraceonLibrary.h"

#include "dialog-toolkit/ui/Farbtabellen.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

#include <algorithm>
#include <cmath>

namespace {

// Five pages of an options sheet are described as dialog tables, registered by id at program
// start, and filled from the scope. On the four settings pages Laden copies the scope's values
// into members, DoDataExchange moves them between members and controls and checks some ranges, and
// Write hands them back to the scope. Write mostly reads the members and not the controls, so a
// data exchange has to come first. The help page only lists fixed rows.
constexpr DWORD Check = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
// No tab stop or group here: the first button of each group adds both, and the arrow keys reach
// the others.
constexpr DWORD Radio = BS_AUTORADIOBUTTON | WS_VISIBLE;
constexpr DWORD Label = WS_VISIBLE;
constexpr DWORD Group = BS_GROUPBOX | WS_VISIBLE;
constexpr DWORD Number = ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
// UDS_SETBUDDYINT needs a buddy to write to. The spectrogram and printing pages add UDS_AUTOBUDDY,
// which takes the control created just before, so there the edit field must stay directly in front
// of its spin. The display page's spins have no buddy, and OnNotify writes their numbers.
constexpr DWORD Spin = UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_SETBUDDYINT | WS_VISIBLE;
constexpr DWORD Page = WS_CHILD | DS_CONTROL;
// Used for labels and frames that are never looked up by id, so it may be repeated within a page.
constexpr UINT Static = 0xFFFF;

using S = CnScopePropsScaling;
// The texts are string ids packed into pointers, not real strings, and the caption uses the same
// id as the page's constructor. Positions and sizes are dialog units.
DialogTemplate const kScaling{Page,
                              0,
                              0,
                              0,
                              250,
                              160,
                              MAKEINTRESOURCEW(243),
                              nullptr,
                              0,
                              {
                                  {L"Button", Static, MAKEINTRESOURCEW(200), Group, 5, 5, 240, 32},
                                  {L"Button", S::IdAbsX, MAKEINTRESOURCEW(201), Check, 12, 18, 228, 10},
                                  {L"Button", Static, MAKEINTRESOURCEW(202), Group, 5, 42, 240, 112},
                                  {L"Button", S::IdMitNull, MAKEINTRESOURCEW(203), Check, 12, 55, 228, 10},
                                  {L"Button", S::IdCentred, MAKEINTRESOURCEW(204), Check, 12, 69, 228, 10},
                                  {L"Button", S::IdGlobal, MAKEINTRESOURCEW(205), Check, 12, 83, 228, 10},
                                  {L"Button", S::IdDuration, MAKEINTRESOURCEW(206), Check, 12, 97, 228, 10},
                                  {L"Static", Static, MAKEINTRESOURCEW(207), Label, 24, 113, 90, 8},
                                  {L"Edit", S::IdMinInterval, L"", Number, 120, 111, 50, 12},
                                  {L"Static", Static, MAKEINTRESOURCEW(208), Label, 24, 129, 90, 8},
                                  {L"Edit", S::IdTimeConstant, L"", Number, 120, 127, 50, 12},
                              }};
// Has to follow its table, which must be constructed first.
platform::ui::DialogTemplateRegistration const kScalingRegistration(S::IDD, kScaling);

using D = CnScopePropsDarstellung;
// The engine list and its label are laid out as visible but are hidden again in OnInitDialog. The
// list's height of 60 includes its dropped-down part.
DialogTemplate const kDisplay{
    Page,
    0,
    0,
    0,
    250,
    170,
    MAKEINTRESOURCEW(244),
    nullptr,
    0,
    {
        {L"Button", D::IdSteps, MAKEINTRESOURCEW(209), Check, 5, 5, 240, 10},
        {L"Button", D::IdStatic, MAKEINTRESOURCEW(210), Check, 5, 18, 240, 10},
        {L"Button", Static, MAKEINTRESOURCEW(211), Group, 5, 32, 240, 100},
        {L"Static", Static, MAKEINTRESOURCEW(212), Label, 12, 46, 90, 8},
        {L"Edit", D::IdXDivision, L"", Number, 105, 44, 30, 12},
        {UPDOWN_CLASS, D::IdXSpin, L"", Spin, 135, 44, 10, 12},
        {L"Static", Static, MAKEINTRESOURCEW(213), Label, 12, 62, 90, 8},
        {L"Edit", D::IdYDivision, L"", Number, 105, 60, 30, 12},
        {UPDOWN_CLASS, D::IdYSpin, L"", Spin, 135, 60, 10, 12},
        {L"Static", Static, MAKEINTRESOURCEW(214), Label, 12, 78, 90, 8},
        {L"Edit", D::IdZDivision, L"", Number, 105, 76, 30, 12},
        {UPDOWN_CLASS, D::IdZSpin, L"", Spin, 135, 76, 10, 12},
        {L"Button", D::IdShade, MAKEINTRESOURCEW(215), Check, 150, 46, 90, 10},
        {L"Button", D::IdZeroLine, MAKEINTRESOURCEW(216), Check, 150, 62, 90, 10},
        {L"Static", 1070, MAKEINTRESOURCEW(217), Label, 12, 96, 90, 8},
        {L"Button", D::IdBackground, L"", BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE, 105, 93, 60, 14},
        {L"Static", 1071, MAKEINTRESOURCEW(218), Label, 12, 114, 90, 8},
        {L"Button", D::IdGrid, L"", BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE, 105, 111, 60, 14},
        {L"Button", D::IdGross, MAKEINTRESOURCEW(219), Check, 5, 138, 240, 10},
        {L"Static", D::IdEngineLabel, MAKEINTRESOURCEW(220), Label, 5, 154, 70, 8},
        {L"ComboBox", D::IdEngine, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 80, 152, 80, 60},
    }};
platform::ui::DialogTemplateRegistration const kDisplayRegistration(D::IDD, kDisplay);

using G = CnScopePropsSpektrogramm;
// The direction label and its two radio buttons lack WS_VISIBLE and so start hidden, but the data
// exchange still reads and sets the buttons. WS_GROUP on the first one is required by DDX_Radio.
DialogTemplate const kSpectrogram{
    Page,
    0,
    0,
    0,
    250,
    100,
    MAKEINTRESOURCEW(245),
    nullptr,
    0,
    {
        {L"Button", G::IdGeneral, MAKEINTRESOURCEW(221), Group, 5, 5, 240, 28},
        {L"Button", G::IdGridInFront, MAKEINTRESOURCEW(222), Check, 12, 17, 228, 10},
        {L"Button", G::IdRunning, MAKEINTRESOURCEW(223), Group, 5, 38, 240, 52},
        {L"Static", Static, MAKEINTRESOURCEW(224), 0, 12, 52, 60, 8},
        {L"Button", G::IdHorizontal, MAKEINTRESOURCEW(225), BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 75, 51, 60, 10},
        {L"Button", G::IdVertical, MAKEINTRESOURCEW(226), BS_AUTORADIOBUTTON, 140, 51, 60, 10},
        {L"Static", Static, MAKEINTRESOURCEW(227), Label, 12, 70, 60, 8},
        {L"Edit", G::IdPixel, L"", Number, 75, 68, 30, 12},
        {UPDOWN_CLASS, G::IdPixelSpin, L"", Spin | UDS_AUTOBUDDY, 105, 68, 10, 12},
    }};
platform::ui::DialogTemplateRegistration const kSpectrogramRegistration(G::IDD, kSpectrogram);

using P = CnScopePropsPrinting;
// WS_GROUP marks where DDX_Radio starts and stops counting, so the order of the radio buttons is
// the meaning of the stored numbers: automatic, portrait and landscape are 0, 1 and 2 in
// Papierformat, and the three picture formats are 0, 1 and 2 in GrafikFormat. The group flag on
// the line width field ends the second group.
DialogTemplate const kPrinting{
    Page,
    0,
    0,
    0,
    250,
    170,
    MAKEINTRESOURCEW(246),
    nullptr,
    0,
    {
        {L"Static", Static, MAKEINTRESOURCEW(228), Label, 5, 7, 50, 8},
        {L"Edit", P::IdTitle, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 60, 5, 185, 12},
        {L"Static", Static, MAKEINTRESOURCEW(229), Label, 5, 23, 50, 8},
        {L"Edit", P::IdSubtitle1, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 60, 21, 185, 12},
        {L"Edit", P::IdSubtitle2, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 60, 35, 185, 12},
        {L"Static", Static, MAKEINTRESOURCEW(230), Label, 5, 54, 50, 8},
        {L"Button", P::IdAuto, MAKEINTRESOURCEW(231), Radio | WS_GROUP | WS_TABSTOP, 60, 53, 50, 10},
        {L"Button", P::IdPortrait, MAKEINTRESOURCEW(232), Radio, 115, 53, 50, 10},
        {L"Button", P::IdLandscape, MAKEINTRESOURCEW(233), Radio, 170, 53, 60, 10},
        {L"Static", Static, MAKEINTRESOURCEW(234), Label, 5, 70, 50, 16},
        {L"Button", P::IdWmf, MAKEINTRESOURCEW(235), Radio | WS_GROUP | WS_TABSTOP, 60, 69, 60, 10},
        {L"Button", P::IdPng, MAKEINTRESOURCEW(236), Radio, 122, 69, 60, 10},
        {L"Button", P::IdPngPortrait, MAKEINTRESOURCEW(237), Radio, 184, 69, 61, 10},
        {L"Static", Static, MAKEINTRESOURCEW(238), Label, 5, 92, 70, 8},
        {L"Edit", P::IdLine, L"", Number | WS_GROUP, 80, 90, 30, 12},
        {UPDOWN_CLASS, P::IdLineSpin, L"", Spin | UDS_AUTOBUDDY, 110, 90, 10, 12},
        {L"Button", P::IdAdjustColours, MAKEINTRESOURCEW(239), Check, 5, 108, 240, 10},
        {L"Button", P::IdGrey, MAKEINTRESOURCEW(240), Check, 5, 122, 240, 10},
        {L"Static", Static, MAKEINTRESOURCEW(241), Label, 5, 140, 70, 8},
        {TRACKBAR_CLASS, P::IdFont, L"", WS_TABSTOP | WS_VISIBLE, 80, 136, 160, 16},
    }};
platform::ui::DialogTemplateRegistration const kPrintingRegistration(P::IDD, kPrinting);

using H = CnScopePropsHilfe;
DialogTemplate const kHelp{Page,
                           0,
                           0,
                           0,
                           250,
                           170,
                           MAKEINTRESOURCEW(247),
                           nullptr,
                           0,
                           {
                               {L"Button", Static, MAKEINTRESOURCEW(242), Group, 5, 5, 240, 160},
                               {WC_LISTVIEW, H::IdList, L"", LVS_REPORT | WS_BORDER | WS_VISIBLE, 12, 17, 226, 142},
                           }};
platform::ui::DialogTemplateRegistration const kHelpRegistration(H::IDD, kHelp);

constexpr COLORREF kGrey = 0xDDDDDD;
// A COLORREF holds blue in its high byte, so this is a light blue and not a light red.
constexpr COLORREF kBlue = 0xFFDDDD;
// A marker, not a colour: rows with it keep the list's own background.
constexpr COLORREF kOwn = static_cast<COLORREF>(-1);

// A control missing from the page is passed over.
void Enable(CWnd* page, int id, bool on) {
    if (CWnd* control = page->GetDlgItem(id))
        control->EnableWindow(on ? TRUE : FALSE);
}

}  // namespace

// ---- Scaling ----

BEGIN_MESSAGE_MAP(CnScopePropsScaling, CPropertyPage3d)
ON_BN_CLICKED(CnScopePropsScaling::IdDuration, OnDurationClick)
ON_BN_CLICKED(CnScopePropsScaling::IdAbsX, OnChange)
ON_BN_CLICKED(CnScopePropsScaling::IdMitNull, OnChange)
ON_BN_CLICKED(CnScopePropsScaling::IdCentred, OnChange)
ON_BN_CLICKED(CnScopePropsScaling::IdGlobal, OnChange)
ON_EN_CHANGE(CnScopePropsScaling::IdMinInterval, OnChange)
ON_EN_CHANGE(CnScopePropsScaling::IdTimeConstant, OnChange)
END_MESSAGE_MAP()

CnScopePropsScaling::CnScopePropsScaling() : CnScopePropsPage(IDD, platform::LoadLibraryOwnString(243)) {}

// Without a scope the members keep their values. Without a window only the members are filled;
// with one the controls are brought up to date too. The interval is stored in milliseconds and
// shown in seconds, so 700 becomes 0.7.
void CnScopePropsScaling::Laden() {
    if (!m_scope)
        return;
    const CnScope& s = *m_scope;
    m_absX = s.AbsoluteXAchse ? 1 : 0;
    m_withZero = s.YAutoscaleImmerMitNull() ? 1 : 0;
    m_centred = s.YZoomZentriert ? 1 : 0;
    m_global = s.GlobaleYAchse ? 1 : 0;
    m_continuous = s.YDauerAutoscale ? 1 : 0;
    m_minInterval = static_cast<float>(s.YMindestBereich);
    m_seconds = static_cast<float>(s.AutoscaleIntervall) / 1000.f;
    if (GetSafeHwnd()) {
        UpdateData(FALSE);
        UpdateEnabling();
    }
}

BOOL CnScopePropsScaling::OnInitDialog() {
    // Loaded before the base class runs, because its OnInitDialog moves the members into the
    // controls.
    Laden();
    const BOOL result = CnScopePropsPage::OnInitDialog();
    // Comes last since it reads the check box, which must already show the loaded state.
    UpdateEnabling();
    return result;
}

void CnScopePropsScaling::DoDataExchange(CDataExchange* pDX) {
    CnScopePropsPage::DoDataExchange(pDX);
    DDX_Check(pDX, IdAbsX, m_absX);
    DDX_Check(pDX, IdMitNull, m_withZero);
    DDX_Check(pDX, IdCentred, m_centred);
    DDX_Check(pDX, IdGlobal, m_global);
    DDX_Check(pDX, IdDuration, m_continuous);
    DDX_Text(pDX, IdMinInterval, m_minInterval);
    DDX_Text(pDX, IdTimeConstant, m_seconds);
    // A negative time constant or interval has no meaning; the milliseconds must fit an int.
    DDV_MinMaxFloat(pDX, m_seconds, 0.f, 2147483.f);
    DDV_MinMaxFloat(pDX, m_minInterval, 0.f, 1e30f);
}

// The check box itself is asked, because m_continuous still holds the old state until the next
// data exchange. Minimum range and time constant only matter with continuous autoscaling, and the
// absolute x axis can be chosen only if the scope allows it.
void CnScopePropsScaling::UpdateEnabling() {
    const bool on = IsDlgButtonChecked(IdDuration) == BST_CHECKED;
    Enable(this, IdMinInterval, on);
    Enable(this, IdTimeConstant, on);
    Enable(this, IdAbsX, m_scope && m_scope->AbsXAchseMoeglich);
}

void CnScopePropsScaling::OnDurationClick() {
    UpdateEnabling();
    MarkChanged();
}

// Needs a scope: unlike Laden it does not test the pointer.
void CnScopePropsScaling::Write() {
    CnScope& s = *m_scope;
    s.SetzeYAutoscaleImmerMitNull(m_withZero != 0);
    s.SetzeYZoomZentriert(m_centred != 0);
    s.YDauerAutoscale = m_continuous != 0;
    s.YMindestBereich = m_minInterval;
    // Seconds to milliseconds, rounded: 0.7 s is 700 ms, not 699.
    s.AutoscaleIntervall = static_cast<unsigned>(std::lround(static_cast<double>(m_seconds) * 1000.0));
    s.SetzeGlobaleYAchse(m_global != 0);
    // Compared first, so that the curves are repainted only when the setting really changes.
    if ((m_absX != 0) != s.AbsoluteXAchse) {
        s.AbsoluteXAchse = m_absX != 0;
        s.KurvenNeuMalen();
    }
}

// ---- Display ----

BEGIN_MESSAGE_MAP(CnScopePropsDarstellung, CPropertyPage3d)
ON_BN_CLICKED(CnScopePropsDarstellung::IdSteps, OnChange)
ON_BN_CLICKED(CnScopePropsDarstellung::IdStatic, OnChange)
ON_BN_CLICKED(CnScopePropsDarstellung::IdShade, OnChange)
ON_BN_CLICKED(CnScopePropsDarstellung::IdZeroLine, OnChange)
ON_BN_CLICKED(CnScopePropsDarstellung::IdGross, OnChange)
ON_BN_CLICKED(CnScopePropsDarstellung::IdBackground, OnChange)
ON_BN_CLICKED(CnScopePropsDarstellung::IdGrid, OnChange)
ON_CBN_SELCHANGE(CnScopePropsDarstellung::IdEngine, OnChange)
ON_EN_CHANGE(CnScopePropsDarstellung::IdXDivision, OnChange)
ON_EN_CHANGE(CnScopePropsDarstellung::IdYDivision, OnChange)
ON_EN_CHANGE(CnScopePropsDarstellung::IdZDivision, OnChange)
END_MESSAGE_MAP()

CnScopePropsDarstellung::CnScopePropsDarstellung() : CnScopePropsPage(IDD, platform::LoadLibraryOwnString(244)) {}

// The members are filled even without a window. The colour buttons and the engine list can only be
// set once the data exchange has attached them to their controls.
void CnScopePropsDarstellung::Laden() {
    if (!m_scope)
        return;
    const CnScope& s = *m_scope;
    m_stairs = s.Treppen;
    m_static = s.StatischeKurven() ? 1 : 0;
    m_shade = s.CursorBereichSchattieren ? 1 : 0;
    m_zeroLine = s.NulllinieZeichnen ? 1 : 0;
    m_big = s.GrosseSchrift ? 1 : 0;
    m_x = s.XTeilung;
    m_y = s.YTeilung;
    m_z = s.ZTeilung;
    m_backgroundColour = s.Hintergrundfarbe;
    m_gridColour = s.Gitterfarbe;
    if (!GetSafeHwnd())
        return;
    m_background.SetColor(m_backgroundColour);
    m_grid.SetColor(m_gridColour);
    UpdateData(FALSE);
    SelectEngine();
}

// Items are found by their data, because list positions and engine numbers differ: position 1
// holds engine 2. The selection is cleared first, so an engine not in the list, such as 1, leaves
// nothing selected and Write then does not touch the engine.
void CnScopePropsDarstellung::SelectEngine() {
    m_engine.SetCurSel(-1);
    for (int i = 0; i < m_engine.GetCount(); ++i)
        if (static_cast<int>(m_engine.GetItemData(i)) == m_scope->RenderEngine)
            m_engine.SetCurSel(i);
}

BOOL CnScopePropsDarstellung::OnInitDialog() {
    // The base class comes first here, unlike on the other settings pages: its data exchange
    // attaches the buttons and the list, which everything below uses. Laden at the end then fills
    // them.
    const BOOL result = CnScopePropsPage::OnInitDialog();
    for (CMFCColorButton* button : {&m_background, &m_grid}) {
        button->EnableOtherButton(platform::LoadLibraryOwnString(88), TRUE, TRUE);
        button->SetColumnsNumber(8);
        button->SetPalette(Farbtabellen::JorvelFarbenPalette());
    }
    // The automatic choice stands for the default colour. GetColor reports it as -1, which Write
    // turns back into a real colour.
    m_background.EnableAutomaticButton(platform::LoadLibraryOwnString(249), kDefaultBackground);
    m_grid.EnableAutomaticButton(platform::LoadLibraryOwnString(249), kDefaultGrid);
    // AddString returns the position, and the engine number is attached to it as item data for
    // SelectEngine and Write.
    m_engine.SetItemData(m_engine.AddString(L"GDI"), 0);
    m_engine.SetItemData(m_engine.AddString(L"DirectX 9"), 2);
    // Although hidden, the list keeps its selection, so Write hands the loaded engine back to the
    // scope.
    m_engine.ShowWindow(SW_HIDE);
    if (CWnd* label = GetDlgItem(IdEngineLabel))
        label->ShowWindow(SW_HIDE);
    Laden();
    return result;
}

// The control lines must stay in front. They attach the button and list members on the first
// exchange and do nothing later.
void CnScopePropsDarstellung::DoDataExchange(CDataExchange* pDX) {
    CnScopePropsPage::DoDataExchange(pDX);
    DDX_Control(pDX, IdBackground, m_background);
    DDX_Control(pDX, IdGrid, m_grid);
    DDX_Control(pDX, IdEngine, m_engine);
    DDX_Check(pDX, IdSteps, m_stairs);
    DDX_Check(pDX, IdStatic, m_static);
    DDX_Check(pDX, IdShade, m_shade);
    DDX_Check(pDX, IdZeroLine, m_zeroLine);
    DDX_Check(pDX, IdGross, m_big);
    // Typed divisions get the spins' ranges too: the scope never holds one outside them.
    DDX_Text(pDX, IdXDivision, m_x);
    DDV_MinMaxInt(pDX, m_x, 4, 20);
    DDX_Text(pDX, IdYDivision, m_y);
    // Checked by hand to show the same message as the spin in OnNotify. The test is limited to
    // saving, as loading has nothing to refuse. Fail throws, so the z division below is not read
    // after a refused y value.
    if (pDX->m_bSaveAndValidate && (m_y < 6 || m_y > 12)) {
        AfxMessageBox(platform::LoadLibraryOwnString(24), MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    DDX_Text(pDX, IdZDivision, m_z);
    DDV_MinMaxInt(pDX, m_z, CnScope::kMinZDivisions, CnScope::kMaxZDivisions);
}

// The spins announce a step before it is made, and a result of 1 stops it. With the y division at
// 12, a step of 1 gives 13, which is above its limit, so the message appears and 12 stays. The x
// and z spins refuse silently. The limits match those for typed values in DoDataExchange.
BOOL CnScopePropsDarstellung::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto const* header = reinterpret_cast<NMHDR const*>(lParam);
    if (header && header->code == UDN_DELTAPOS &&
        (header->idFrom == IdXSpin || header->idFrom == IdYSpin || header->idFrom == IdZSpin)) {
        const int delta = reinterpret_cast<NMUPDOWN const*>(lParam)->iDelta;
        int* value = header->idFrom == IdXSpin ? &m_x : header->idFrom == IdYSpin ? &m_y : &m_z;
        const int lo = header->idFrom == IdXSpin ? 4 : header->idFrom == IdYSpin ? 6 : CnScope::kMinZDivisions;
        const int hi = header->idFrom == IdXSpin ? 20 : header->idFrom == IdYSpin ? 12 : CnScope::kMaxZDivisions;
        // Counted from the member and not from the spin's own position.
        const int next = *value + delta;
        if (next < lo || next > hi) {
            if (header->idFrom == IdYSpin)
                AfxMessageBox(platform::LoadLibraryOwnString(24), MB_ICONEXCLAMATION);
            *pResult = 1;  // refused
            return TRUE;
        }
        *value = next;
        // Changing the text raises EN_CHANGE and with it OnChange, so the member has to hold the
        // new value before this call.
        SetDlgItemInt(header->idFrom == IdXSpin   ? IdXDivision
                      : header->idFrom == IdYSpin ? IdYDivision
                                                  : IdZDivision,
                      static_cast<UINT>(next), FALSE);
        MarkChanged();
        *pResult = 0;
        return TRUE;
    }
    // The sheet's own notifications, such as apply or a page change, also arrive here and must
    // reach the base class.
    return CnScopePropsPage::OnNotify(wParam, lParam, pResult);
}

// Needs a scope. The colours and the engine are read from the controls, everything else from the
// members.
void CnScopePropsDarstellung::Write() {
    CnScope& s = *m_scope;
    s.Treppen = m_stairs;
    s.HatStatischeKurven(m_static != 0);
    s.GrosseSchrift = m_big != 0;
    s.CursorBereichSchattieren = m_shade != 0;
    s.NulllinieZeichnen = m_zeroLine != 0;
    s.GitterTeilungAendern(m_x, m_y, m_z);
    // A button on its automatic setting gives its automatic colour.
    auto chosen = [](CMFCColorButton& button, COLORREF kept) {
        // A page that was never opened has no buttons, so the colour from Laden is kept.
        if (!button.GetSafeHwnd())
            return kept;
        const COLORREF c = button.GetColor();
        return c == static_cast<COLORREF>(-1) ? button.GetAutomaticColor() : c;
    };
    const COLORREF background = chosen(m_background, m_backgroundColour);
    const COLORREF grid = chosen(m_grid, m_gridColour);
    // Both colours go to the scope in one call, and only if at least one differs. m_colourCalls
    // counts these calls.
    if (background != s.Hintergrundfarbe || grid != s.Gitterfarbe) {
        s.HintergrundFarbenSetzen(background, grid);
        ++m_colourCalls;
    }
    // Remembered so that a later Write without a window hands back the colours now in use.
    m_backgroundColour = background;
    m_gridColour = grid;
    // Skipped if the page has no window or no engine is selected, since -1 is no list position.
    if (m_engine.GetSafeHwnd() && m_engine.GetCurSel() >= 0)
        s.RenderEngineSetzen(static_cast<int>(m_engine.GetItemData(m_engine.GetCurSel())));
}

// ---- Spectrogram ----

BEGIN_MESSAGE_MAP(CnScopePropsSpektrogramm, CPropertyPage3d)
ON_BN_CLICKED(CnScopePropsSpektrogramm::IdHorizontal, OnChange)
ON_BN_CLICKED(CnScopePropsSpektrogramm::IdVertical, OnChange)
ON_BN_CLICKED(CnScopePropsSpektrogramm::IdGridInFront, OnChange)
ON_EN_CHANGE(CnScopePropsSpektrogramm::IdPixel, OnChange)
END_MESSAGE_MAP()

CnScopePropsSpektrogramm::CnScopePropsSpektrogramm() : CnScopePropsPage(IDD, platform::LoadLibraryOwnString(245)) {}

// Any direction other than 1 is shown as vertical.
void CnScopePropsSpektrogramm::Laden() {
    if (!m_scope)
        return;
    m_gridInFront = m_scope->GitterVorSpektrogramm ? 1 : 0;
    // Radio index 0 is horizontal (1), 1 vertical (2).
    m_direction = m_scope->SpektrogrammRichtung == 1 ? 0 : 1;
    m_pixels = m_scope->PixelProKurve;
    if (GetSafeHwnd())
        UpdateData(FALSE);
}

BOOL CnScopePropsSpektrogramm::OnInitDialog() {
    Laden();
    const BOOL result = CnScopePropsPage::OnInitDialog();
    // GetDlgItem returns a plain CWnd wrapper. The cast is the usual MFC idiom and works because
    // SetRange only sends a message to the window.
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IdPixelSpin)))
        spin->SetRange(1, 10);
    const int engine = m_scope ? m_scope->RenderEngine : 0;
    // Which controls apply depends on the engine: grid in front of the spectrogram for 2, running
    // direction for 1, pixels per curve for 0 and 1. This is decided once, when the page is
    // created.
    Enable(this, IdGeneral, engine == 2);
    Enable(this, IdGridInFront, engine == 2);
    Enable(this, IdRunning, engine == 1);
    Enable(this, IdHorizontal, engine == 1);
    Enable(this, IdVertical, engine == 1);
    Enable(this, IdPixel, engine == 0 || engine == 1);
    Enable(this, IdPixelSpin, engine == 0 || engine == 1);
    return result;
}

void CnScopePropsSpektrogramm::DoDataExchange(CDataExchange* pDX) {
    CnScopePropsPage::DoDataExchange(pDX);
    DDX_Check(pDX, IdGridInFront, m_gridInFront);
    // The index counts from IdHorizontal and is -1 if neither button is checked.
    DDX_Radio(pDX, IdHorizontal, m_direction);
    DDX_Text(pDX, IdPixel, m_pixels);
}

// Needs a scope. The exchange sets no limits for the pixels, so a typed 0 or negative number is
// raised to 1 here.
void CnScopePropsSpektrogramm::Write() {
    CnScope& s = *m_scope;
    s.GitterVorSpektrogramm = m_gridInFront != 0;
    s.PixelProKurve = std::max(1, m_pixels);
    const int direction = m_direction == 0 ? 1 : 2;
    // An index of -1 would have been turned into direction 2 above, so it is sorted out here.
    if (m_direction >= 0 && direction != s.SpektrogrammRichtung) {
        s.SpektrogrammRichtung = direction;
        // The y scale is worked out anew only after a change of direction, and only if its area
        // exists and has a window.
        if (CnScaleArea* y = s.ScaleArea(1); y && y->GetSafeHwnd())
            y->Recompute();
    }
}

// ---- Printing ----

BEGIN_MESSAGE_MAP(CnScopePropsPrinting, CPropertyPage3d)
ON_EN_CHANGE(CnScopePropsPrinting::IdTitle, OnChange)
ON_EN_CHANGE(CnScopePropsPrinting::IdSubtitle1, OnChange)
ON_EN_CHANGE(CnScopePropsPrinting::IdSubtitle2, OnChange)
ON_EN_CHANGE(CnScopePropsPrinting::IdLine, OnChange)
ON_BN_CLICKED(CnScopePropsPrinting::IdGrey, OnChange)
END_MESSAGE_MAP()

CnScopePropsPrinting::CnScopePropsPrinting() : CnScopePropsPage(IDD, platform::LoadLibraryOwnString(246)) {}

// Both choices are clamped because they become radio button positions: a stored 5 is shown as the
// last button, a negative value as the first.
void CnScopePropsPrinting::Laden() {
    if (!m_scope)
        return;
    const CnScope& s = *m_scope;
    m_title = s.Titel;
    m_subtitle1 = s.Untertitel1;
    m_subtitle2 = s.Untertitel2;
    m_orientation = std::clamp(s.Papierformat, 0, 2);
    m_format = std::clamp(s.GrafikFormat, 0, 2);
    m_lineWidth = s.Linienbreite;
    m_adjust = s.FarbenFuerWeiss ? 1 : 0;
    m_grey = s.Graustufen ? 1 : 0;
    m_fontSize = s.SchriftGroesse;
    if (GetSafeHwnd())
        UpdateData(FALSE);
}

BOOL CnScopePropsPrinting::OnInitDialog() {
    // Before the base class, which moves the members into the controls.
    Laden();
    const BOOL result = CnScopePropsPage::OnInitDialog();
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IdLineSpin)))
        spin->SetRange(1, 10);
    return result;
}

void CnScopePropsPrinting::DoDataExchange(CDataExchange* pDX) {
    CnScopePropsPage::DoDataExchange(pDX);
    DDX_Text(pDX, IdTitle, m_title);
    DDX_Text(pDX, IdSubtitle1, m_subtitle1);
    DDX_Text(pDX, IdSubtitle2, m_subtitle2);
    // The first button of each group is named here, and the index is the position within the
    // group.
    DDX_Radio(pDX, IdAuto, m_orientation);
    DDX_Radio(pDX, IdWmf, m_format);
    DDX_Text(pDX, IdLine, m_lineWidth);
    DDV_MinMaxInt(pDX, m_lineWidth, 1, 10);
    DDX_Check(pDX, IdAdjustColours, m_adjust);
    DDX_Check(pDX, IdGrey, m_grey);
    // No range is set for the slider, so the default of 0 to 100 applies. ComputePrintPage takes
    // the value as a percentage: 50 adds half of the base size to the unit.
    DDX_Slider(pDX, IdFont, m_fontSize);
}

// Needs a scope. Orientation and picture format are left alone if no radio button is checked,
// which the exchange reports as -1. Title and format go through the scope's own setters, the other
// values are assigned directly.
void CnScopePropsPrinting::Write() {
    CnScope& s = *m_scope;
    s.TitelSetzen(m_title);
    s.Untertitel1 = m_subtitle1;
    s.Untertitel2 = m_subtitle2;
    s.Graustufen = m_grey != 0;
    s.Linienbreite = m_lineWidth;
    if (m_orientation >= 0)
        s.Papierformat = m_orientation;
    if (m_format >= 0)
        s.GrafikExportFormatSetzen(m_format);
    s.SchriftGroesse = m_fontSize;
    s.FarbenFuerWeiss = m_adjust != 0;
}

// ---- Help ----

CnScopePropsHilfe::Zeile const CnScopePropsHilfe::Rows[31] = {
    {L"Home, NUM 5", L"autoscale all axes", kOwn},
    {L"\u2190\u2191\u2192\u2193", L"shift axis by one tick", kOwn},
    {L"NUM 4862", L"same as \u2190\u2191\u2192\u2193", kOwn},
    {L"Page up", L"shift y axis by on page", kOwn},
    {L"Page down", L"shift y axis by on page", kOwn},
    {L"End", L"shift axes to start at 0", kOwn},
    {L"+, NUM +", L"y axis zoom in", kOwn},
    {L"-, NUM -", L"y axis zoom out", kOwn},
    {L"NUM \u00D7", L"autoscale y axis", kOwn},
    {L"I", L"x axis zoom in", kOwn},
    {L"O", L"x axis zoom out", kOwn},
    {L"NUM \u00F7", L"autoscale x axis", kOwn},
    {L"English", L"keyboard:", kGrey},
    {L"< >", L"zoom x axis in/out", kOwn},
    {L"German", L"keyboard:", kGrey},
    {L", .", L"zoom x axis in/out", kOwn},
    {L"#", L"autoscale y axis", kOwn},
    {L"z axis", L"", kBlue},
    {L"Q A", L"z axis shift", kOwn},
    {L"W S", L"z axis zoom in/out", kOwn},
    {L"D", L"z axis autoscale", kOwn},
    {L"E", L"z axis upper end", kOwn},
    {L"Mouse", L"gestures:", kGrey},
    {L"Wheel", L"scroll y", kOwn},
    {L"Wheel + Shift", L"scroll x", kOwn},
    {L"Wheel + Ctrl", L"zoom y", kOwn},
    {L"Wheel + Shift + Ctrl", L"zoom x", kOwn},
    {L"Ctrl+R.Click", L"Place cursor", kOwn},
    {L"Touch", L"gestures:", kGrey},
    {L"Double tap", L"Autoscale", kOwn},
    {L"3 finger tap", L"Open functions", kOwn},
};

CnScopePropsHilfe::CnScopePropsHilfe() : CnScopePropsPage(IDD, platform::LoadLibraryOwnString(247)) {}

// Attaches the list on the first exchange, which the base class starts from its OnInitDialog.
void CnScopePropsHilfe::DoDataExchange(CDataExchange* pDX) {
    CnScopePropsPage::DoDataExchange(pDX);
    DDX_Control(pDX, IdList, m_list);
}

BOOL CnScopePropsHilfe::OnInitDialog() {
    // Has to come first, as the list cannot be used before it is attached.
    const BOOL result = CnScopePropsPage::OnInitDialog();
    m_list.InsertColumn(0, platform::LoadLibraryOwnString(traceon_text::HelpKey), LVCFMT_LEFT, 30);
    m_list.InsertColumn(1, platform::LoadLibraryOwnString(traceon_text::HelpEffect), LVCFMT_LEFT, 70);
    for (Zeile const& z : Rows) {
        // The returned position is used for the second column and the colours, so both stay with
        // the row that was added.
        const int row = m_list.AddItem(z.taste);
        m_list.SetItemText(row, 1, z.effect);
        // Only headings have a background of their own. The call takes both colours, so black text
        // is given along with the light background.
        if (z.background != kOwn)
            m_list.SetRowColors(row, RGB(0, 0, 0), z.background);
    }
    // Done after the loop, when the texts of all rows are in place.
    m_list.AutosizeColumnWidth();
    return result;
}
