/*
 * Holds the settings of one pane as plain members, midway between the pane and the dialog's
 * controls. FillFromPane loads the members from the pane, UpdateData and Selections carry them to
 * the controls, and Apply takes them back and tells the pane to adopt them. The style and colour
 * lists are handled apart from the ordinary data exchange. Opening the window does not load the
 * members, so FillFromPane has to run before Zeigen if the pane's present state is to be shown.
 * The pane is held by a plain pointer and must stay valid as long as the window can be used.
 */
#include "plot/ui/InstrumentDialog.h"

#include "Fundrel/LibMgr.h"
#include "platform/core/LibraryStrings.h"

#include "plot/ui/InstrumentPane.h"
#include "plot/ui/ValueIndicator.h"
#include "plot/ui/TraceonLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Window.h"

// The edit boxes have no entry in the map below, so typing alone changes nothing; the text is
// picked up by the next Apply, from a mapped click, a new selection or OK.
IMPLEMENT_DYNAMIC(CAnalogAnzeigerDialog, CDialog3d)

BEGIN_MESSAGE_MAP(CAnalogAnzeigerDialog, CDialog3d)
ON_BN_CLICKED(CAnalogAnzeigerDialog::IdShowName, OnClick)
ON_BN_CLICKED(CAnalogAnzeigerDialog::IdShowUnit, OnClick)
ON_BN_CLICKED(CAnalogAnzeigerDialog::IdShowValue, OnClick)
ON_BN_CLICKED(CAnalogAnzeigerDialog::IdLimitActive, OnClick)
ON_BN_CLICKED(CAnalogAnzeigerDialog::IdMarkActive, OnClick)
ON_BN_CLICKED(CAnalogAnzeigerDialog::IdHzFromRpm, OnClick)
ON_BN_CLICKED(CAnalogAnzeigerDialog::IdDirect, OnClick)
ON_BN_CLICKED(CAnalogAnzeigerDialog::IdDamping, OnClick)
ON_BN_CLICKED(CAnalogAnzeigerDialog::IdPeakHold, OnClick)
ON_CBN_SELCHANGE(CAnalogAnzeigerDialog::IdStyle, OnClick)
ON_CBN_SELCHANGE(CAnalogAnzeigerDialog::IdPrefix, OnClick)
ON_CBN_SELCHANGE(CAnalogAnzeigerDialog::IdColour, OnColour)
ON_BN_CLICKED(CAnalogAnzeigerDialog::IdCloseInstrument, OnCloseInstrument)
ON_WM_MEASUREITEM()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

namespace {

using Analog = CAnalogAnzeigerDialog;
// An automatic box switches its own state before it sends BN_CLICKED, so Apply already reads the
// new state.
constexpr DWORD Check = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD Radio = BS_AUTORADIOBUTTON | WS_VISIBLE;
constexpr DWORD EditRight = ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;

// Positions and sizes are in dialog units. The three behaviour buttons must stay in this order
// with WS_GROUP on IdDirect, since DDX_Radio stores the position within the group: IdDirect is 0,
// IdDamping 1, IdPeakHold 2. The combo boxes have no CBS_SORT, because prefix and colour scheme
// are stored as list positions.
DialogTemplate const kAnalogTemplate{
    WS_POPUP | WS_BORDER | WS_SYSMENU,
    0,
    0,
    0,
    170,
    203,
    nullptr,
    L"MS Shell Dlg",
    8,
    {
        {L"Button", IDOK, MAKEINTRESOURCEW(110), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 95, 180, 73, 21},
        {L"Edit", Analog::IdName, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 2, 7, 166, 12},
        {L"Static", 0xFFFF, MAKEINTRESOURCEW(111), WS_VISIBLE, 2, 22, 77, 10},
        {L"ComboBox", Analog::IdStyle, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 2, 32, 77, 77},
        {L"Static", 0xFFFF, MAKEINTRESOURCEW(112), WS_VISIBLE, 89, 22, 77, 10},
        {L"ComboBox", Analog::IdColour, L"",
         CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 89, 32, 77, 76},
        {L"Button", 0xFFFF, MAKEINTRESOURCEW(113), BS_GROUPBOX | WS_VISIBLE, 2, 47, 166, 92},
        {L"Button", Analog::IdShowName, MAKEINTRESOURCEW(114), Check, 15, 61, 49, 10},
        {L"Button", Analog::IdShowUnit, MAKEINTRESOURCEW(115), Check, 67, 61, 48, 10},
        {L"Button", Analog::IdShowValue, MAKEINTRESOURCEW(116), Check, 113, 61, 33, 10},
        {L"Static", 0xFFFF, MAKEINTRESOURCEW(117), WS_VISIBLE, 15, 79, 46, 8},
        {L"Edit", Analog::IdRangeMin, L"", EditRight, 70, 77, 36, 12},
        {L"Edit", Analog::IdRangeMax, L"", EditRight, 113, 77, 36, 12},
        {L"Button", Analog::IdHzFromRpm, MAKEINTRESOURCEW(118), Check, 113, 108, 55, 10},
        {L"Button", Analog::IdMarkActive, MAKEINTRESOURCEW(119), Check, 15, 93, 51, 10},
        {L"Edit", Analog::IdMark, L"", EditRight, 70, 92, 36, 12},
        {L"Button", Analog::IdLimitActive, MAKEINTRESOURCEW(120), Check, 15, 108, 33, 10},
        {L"Edit", Analog::IdLimit, L"", EditRight, 70, 107, 36, 12},
        {L"Static", 0xFFFF, MAKEINTRESOURCEW(121), WS_VISIBLE, 15, 125, 52, 8},
        {L"Edit", Analog::IdDigits, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 70, 123, 14, 12},
        {L"Edit", Analog::IdDecimals, L"", EditRight, 92, 123, 14, 12},
        {L"Static", 0xFFFF, L".", SS_CENTER | WS_VISIBLE, 84, 124, 8, 8},
        {L"Button", Analog::IdCloseInstrument, MAKEINTRESOURCEW(122), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 2, 180,
         73, 21},
        {L"Button", Analog::IdDirect, MAKEINTRESOURCEW(123), Radio | WS_GROUP | WS_TABSTOP, 15, 151, 42, 10},
        {L"Button", Analog::IdDamping, MAKEINTRESOURCEW(124), Radio, 65, 151, 43, 10},
        {L"Button", Analog::IdPeakHold, MAKEINTRESOURCEW(125), Radio, 115, 151, 47, 10},
        {L"Button", 0xFFFF, MAKEINTRESOURCEW(126), BS_GROUPBOX | WS_VISIBLE, 2, 139, 166, 27},
        {L"Button", Analog::IdDirect3D, MAKEINTRESOURCEW(127), Check | BS_MULTILINE, 15, 169, 130, 8},
        {L"ComboBox", Analog::IdPrefix, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 113, 123, 36, 83},
    }};

// Stands below the template because objects of one source file are initialised from top to bottom,
// and this one takes the template as an argument.
platform::ui::DialogTemplateRegistration const kAnalogRegistration(Analog::IDD, kAnalogTemplate);

// The style list in its order: the display type of each entry; its name is text 100 + type.
int const kStile[6] = {0, 1, 2, 5, 4, 3};
wchar_t const* const kPrefixes[5] = {L"M \u2026", L"k \u2022", L"1\u00D7", L"m \u2022", L"\u00B5 \u2026"};

// Indexed by colour scheme together with kSampleBackground, so both tables must keep the same
// length and order. The colour list offers seven schemes; the seventh, number 6, has no entry here
// and takes the system's button colours.
COLORREF const kSampleText[6] = {RGB(0, 255, 0),   RGB(255, 180, 0),   RGB(255, 0, 0),
                                 RGB(255, 255, 0), RGB(160, 175, 255), RGB(64, 64, 64)};
COLORREF const kSampleBackground[6] = {RGB(0, 30, 80), RGB(0, 30, 80), RGB(0, 50, 10),
                                       RGB(0, 30, 80), RGB(0, 30, 80), RGB(205, 215, 205)};

}  // namespace

CAnalogAnzeigerDialog::CAnalogAnzeigerDialog(CAnalogAnzeigePane* pane)
    : CDialog3d(TraceonDLL, IDD, pane), m_pane(pane) {
    SetGrabAndMove(true);
    m_sampleFont.CreateFont(-7, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, L"Fixedsys");
}

// Closes here, while the font and the message handlers of this class still exist; in the base
// destructor they would be gone.
CAnalogAnzeigerDialog::~CAnalogAnzeigerDialog() { Schliessen(); }

COLORREF CAnalogAnzeigerDialog::SampleText(int scheme) {
    return scheme >= 0 && scheme < 6 ? kSampleText[scheme] : ::GetSysColor(COLOR_BTNTEXT);
}

COLORREF CAnalogAnzeigerDialog::SampleBackground(int scheme) {
    return scheme >= 0 && scheme < 6 ? kSampleBackground[scheme] : ::GetSysColor(COLOR_BTNFACE);
}

// Made from the library's own template, whichever module is current.
int CAnalogAnzeigerDialog::DisplayDialog() {
    CSwitchResourceDefault resources(TraceonInstance());
    return CDialogEx::Create(IDD, m_pane->GetSafeHwnd() ? m_pane : nullptr);
}

void CAnalogAnzeigerDialog::Zeigen() {
    // The flag alone is not enough: if the window went without Schliessen, it is still set and a
    // new window has to be made.
    if (m_open && GetSafeHwnd()) {
        UpdateData(FALSE);
        Selections();
        UpdateEnabling();
        BringWindowToTop();
        return;
    }
    // Set before the window is made, so that IsOpen already answers true for code that runs during
    // creation, such as OnInitDialog; taken back if creation fails.
    m_open = true;
    if (!DisplayDialog()) {
        m_open = false;
        return;
    }
    ShowWindow(SW_SHOW);
}

void CAnalogAnzeigerDialog::Schliessen() {
    // Cleared first, so IsOpen is false while the window is being destroyed. A further call finds
    // no window and changes nothing.
    m_open = false;
    if (GetSafeHwnd())
        DestroyWindow();
}

void CAnalogAnzeigerDialog::FillFromPane() {
    CAnalogAnzeigePane const& p = *m_pane;
    m_name = p.Names();
    m_showName = p.Zeige(CAnalogAnzeigePane::Name);
    m_showUnit = p.Zeige(CAnalogAnzeigePane::Einheit);
    m_showValue = p.Zeige(CAnalogAnzeigePane::ValueNumber);
    m_limitActive = p.Zeige(CAnalogAnzeigePane::UpperLimit);
    m_markActive = p.Zeige(CAnalogAnzeigePane::UpperMark);
    m_hzFromRpm = p.IsHzFromRpm();
    m_rangeMin = p.RangeMinimum();
    m_rangeMax = p.RangeMaximum();
    m_limit = p.UpperLimitValue();
    m_mark = p.UpperMarkValue();
    m_displayType = p.AnzeigeTyp();
    m_colourScheme = p.ColourScheme();
    m_digits = static_cast<int>(p.Digits());
    m_decimals = static_cast<int>(p.Decimals());
    m_prefix = p.PrefixIndex();
    m_behaviour = p.AnzeigeVerhalten();
    m_useDirect3D = p.Direct3DVerwenden();
    m_external = p.HasExternalDialog();
}

// Style and colour do not pass through here: a style's list position can differ from its type, so
// Selections sets both lists and Apply reads them.
void CAnalogAnzeigerDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdName, m_name);
    DDX_Check(pDX, IdShowName, m_showName);
    DDX_Check(pDX, IdShowUnit, m_showUnit);
    DDX_Check(pDX, IdShowValue, m_showValue);
    DDX_Text(pDX, IdRangeMin, m_rangeMin);
    DDX_Text(pDX, IdRangeMax, m_rangeMax);
    DDX_Check(pDX, IdLimitActive, m_limitActive);
    DDX_Text(pDX, IdLimit, m_limit);
    DDX_Check(pDX, IdMarkActive, m_markActive);
    DDX_Text(pDX, IdMark, m_mark);
    DDX_Text(pDX, IdDigits, m_digits);
    DDX_Text(pDX, IdDecimals, m_decimals);
    DDX_CBIndex(pDX, IdPrefix, m_prefix);
    DDX_Check(pDX, IdHzFromRpm, m_hzFromRpm);
    DDX_Check(pDX, IdDirect3D, m_useDirect3D);
    DDX_Radio(pDX, IdDirect, m_behaviour);
}

// Finds the style by item data, not by position: type 5 stands at position 3 of the list and type
// 3 at position 5. SetCurSel sends no CBN_SELCHANGE, so this does not set off an Apply.
void CAnalogAnzeigerDialog::Selections() {
    auto* style = static_cast<CComboBox*>(GetDlgItem(IdStyle));
    for (int i = 0; style && i < style->GetCount(); ++i)
        if (static_cast<int>(style->GetItemData(i)) == m_displayType)
            style->SetCurSel(i);
    if (auto* colour = static_cast<CComboBox*>(GetDlgItem(IdColour)))
        colour->SetCurSel(m_colourScheme);
}

BOOL CAnalogAnzeigerDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    if (auto* style = static_cast<CComboBox*>(GetDlgItem(IdStyle))) {
        style->ResetContent();
        for (int type : kStile)
            style->SetItemData(style->AddString(platform::LoadLibraryOwnString(100 + static_cast<unsigned>(type))),
                               static_cast<DWORD_PTR>(type));
    }
    if (auto* colour = static_cast<CComboBox*>(GetDlgItem(IdColour))) {
        colour->ResetContent();
        for (unsigned i = 0; i < 7; ++i) {
            CString text;
            text.Format(L"%03u", i);
            colour->AddString(text);
        }
    }
    if (auto* prefix = static_cast<CComboBox*>(GetDlgItem(IdPrefix))) {
        prefix->ResetContent();
        for (wchar_t const* text : kPrefixes)
            prefix->AddString(text);
    }
    // Only now, with the lists filled, can the prefix position and the style be selected.
    UpdateData(FALSE);
    Selections();
    UpdateEnabling();
    if (CWnd* hz = GetDlgItem(IdHzFromRpm))
        hz->ShowWindow(m_pane->IsUnitRpm() ? SW_SHOW : SW_HIDE);
    if (CWnd* close = GetDlgItem(IdCloseInstrument))
        close->ShowWindow(m_pane->MayCloseContainer() ? SW_SHOW : SW_HIDE);
    return TRUE;
}

void CAnalogAnzeigerDialog::UpdateEnabling() {
    if (!GetSafeHwnd())
        return;
    auto enable = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on);
    };
    // Works from the members, so they have to be current. With m_external false and m_showValue 0,
    // type 1 enables the range boxes and disables digits and decimals; type 0 does the reverse,
    // whatever m_showValue is.
    bool const digital = m_displayType == 0;
    enable(IdShowValue, !digital);
    enable(IdRangeMin, !digital && !m_external);
    enable(IdRangeMax, !digital && !m_external);
    enable(IdLimitActive, !m_external);
    enable(IdMarkActive, !m_external);
    enable(IdLimit, !m_external && m_limitActive);
    enable(IdMark, !m_external && m_markActive);
    enable(IdDigits, digital || m_showValue);
    enable(IdDecimals, digital || m_showValue);
}

void CAnalogAnzeigerDialog::Apply() {
    if (GetSafeHwnd()) {
        UpdateData(TRUE);
        // Without a selection GetCurSel gives -1, and the member keeps its old value.
        if (auto* style = static_cast<CComboBox*>(GetDlgItem(IdStyle)); style && style->GetCurSel() >= 0)
            m_displayType = static_cast<int>(style->GetItemData(style->GetCurSel()));
        if (auto* colour = static_cast<CComboBox*>(GetDlgItem(IdColour)); colour && colour->GetCurSel() >= 0)
            m_colourScheme = colour->GetCurSel();
    }
    m_pane->OnEinstellDialogOK();
    UpdateEnabling();
}

void CAnalogAnzeigerDialog::OnClick() { Apply(); }

void CAnalogAnzeigerDialog::OnColour() {
    auto* colour = static_cast<CComboBox*>(GetDlgItem(IdColour));
    if (!colour || colour->GetCurSel() < 0)
        return;
    // The closed part of the box is owner-drawn too and has to be repainted in the colours of the
    // new scheme.
    colour->Invalidate();
    Apply();
}

void CAnalogAnzeigerDialog::OnCloseInstrument() {
    Schliessen();
    m_pane->Schliessen();
}

// The base method is not called: it ends in EndDialog, which only hides a modeless dialog and
// leaves its window in existence.
void CAnalogAnzeigerDialog::OnOK() {
    Apply();
    Schliessen();
}

// What earlier clicks have applied stays in force; only typing since the last Apply is lost.
void CAnalogAnzeigerDialog::OnCancel() { Schliessen(); }

// A list with a fixed item height asks for it while the control is being created, thus before
// OnInitDialog.
void CAnalogAnzeigerDialog::OnMeasureItem(int id, LPMEASUREITEMSTRUCT measure) {
    if (id == IdColour) {
        measure->itemWidth = 30;
        measure->itemHeight = 14;
    }
}

void CAnalogAnzeigerDialog::OnDrawItem(int id, LPDRAWITEMSTRUCT draw) {
    if (id != IdColour)
        return;
    CDC* dc = CDC::FromHandle(draw->hDC);
    // DrawFocusRect inverts pixels, so the same call draws the frame and removes it again; the
    // item itself need not be repainted.
    if (draw->itemAction & ODA_FOCUS) {
        dc->DrawFocusRect(&draw->rcItem);
        return;
    }
    int const scheme = static_cast<int>(draw->itemID);
    if (scheme < 0 || scheme > 6)
        return;
    CRect box(draw->rcItem);
    // Leaves free the one pixel edge along which the focus rectangle runs.
    box.DeflateRect(1, 1);
    dc->FillSolidRect(box, SampleBackground(scheme));
    CFont* previous = dc->SelectObject(&m_sampleFont);
    dc->SetTextColor(SampleText(scheme));
    dc->SetBkMode(TRANSPARENT);
    CRect text = box;
    text.OffsetRect(0, -1);
    dc->DrawText(CString(L"1234.56"), &text, DT_CENTER | DT_TOP | DT_SINGLELINE);
    // The device context belongs to the sender of the message, so the font must not stay selected
    // in it.
    dc->SelectObject(previous);
}
