/*
 * Shows a modal panel of push and toggle buttons and passes each click straight on to the scope.
 * OnInitDialog loads the scope's and pane's current state into int members, and Austauschen moves
 * those between members and buttons in either direction. A toggle handler first reads the buttons,
 * then applies its own value. As changes take effect at the click, closing the panel by cancel
 * undoes none of them.
 */
#include "plot/TouchPaneDlg.h"

#include "plot/Scope.h"
#include "plot/ScopeImages.h"
#include "plot/ScopePane.h"

#include "platform/ui/ImageResources.h"

namespace {

// BS_AUTOCHECKBOX flips the check before the click notification arrives, so the handlers read the
// new state. BS_PUSHLIKE only changes the look to that of a push button.
constexpr DWORD Umschalter = BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD Knopf = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;

// Positions are dialog units: two columns at 5 and 127, each 118 wide, and rows 30 apart. The last
// row ends at 125 + 26 = 151, leaving the same margin of 5 below as at the right (127 + 118 = 245
// of 250). A further row needs a greater height than 156.
const DialogTemplate touchTemplate = {
    DS_MODALFRAME | WS_POPUP,
    0,
    0,
    0,
    250,
    156,
    nullptr,
    L"Microsoft Sans Serif",
    14,
    {
        {WC_BUTTON, CnTouchPaneDlg::IdAutoscale, L"Perform autoscale", Knopf, 5, 5, 118, 26},
        {WC_BUTTON, CnTouchPaneDlg::IdDoppeltipp, L"Autoscale on double tap", Umschalter, 127, 5, 118, 26},
        {WC_BUTTON, CnTouchPaneDlg::IdAbsX, L"absolute x axis", Umschalter, 5, 35, 118, 26},
        {WC_BUTTON, CnTouchPaneDlg::IdSpektrogramm, L"running spectrogram", Umschalter, 127, 35, 118, 26},
        {WC_BUTTON, CnTouchPaneDlg::IdGlobalY, L"global y axis", Umschalter, 5, 65, 118, 26},
        {WC_BUTTON, CnTouchPaneDlg::IdSteps, L"plot as stairs", Umschalter, 127, 65, 118, 26},
        {WC_BUTTON, CnTouchPaneDlg::IdSkalaMerken, L"Save current scaling", Knopf, 5, 95, 118, 26},
        {WC_BUTTON, CnTouchPaneDlg::IdWiederherstellen, L"Restore saved scaling", Knopf, 127, 95, 118, 26},
        {WC_BUTTON, CnTouchPaneDlg::IdEinfrieren, L"freeze curves", Umschalter, 5, 125, 118, 26},
        {WC_BUTTON, IDOK, L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 127, 125, 118, 26},
    }};
const platform::ui::DialogTemplateRegistration touchRegistration(CnTouchPaneDlg::IDD, touchTemplate);

}  // namespace

// IDOK has no entry here; the base dialog class handles it.
BEGIN_MESSAGE_MAP(CnTouchPaneDlg, CDialogEx)
ON_BN_CLICKED(CnTouchPaneDlg::IdAutoscale, OnAutoscale)
ON_BN_CLICKED(CnTouchPaneDlg::IdDoppeltipp, OnDoppeltipp)
ON_BN_CLICKED(CnTouchPaneDlg::IdAbsX, OnAbsX)
ON_BN_CLICKED(CnTouchPaneDlg::IdSpektrogramm, OnSpectrogram)
ON_BN_CLICKED(CnTouchPaneDlg::IdGlobalY, OnGlobalY)
ON_BN_CLICKED(CnTouchPaneDlg::IdSteps, OnTreppen)
ON_BN_CLICKED(CnTouchPaneDlg::IdSkalaMerken, OnSkalaMerken)
ON_BN_CLICKED(CnTouchPaneDlg::IdWiederherstellen, OnWiederherstellen)
ON_BN_CLICKED(CnTouchPaneDlg::IdEinfrieren, OnEinfrieren)
END_MESSAGE_MAP()

CnTouchPaneDlg::CnTouchPaneDlg(CnScopeWndBase* pane)
    : CDialogEx(IDD, pane), m_scope(pane ? pane->Scope() : nullptr), m_pane(pane) {}

// Without a pane or scope the panel does not open and the result is IDCANCEL. Most click handlers
// rely on this and use m_scope unchecked, so the panel should be started through here. The
// resource handle is switched only while the dialog runs, so that the caller's resource lookups
// find their own module again afterwards.
INT_PTR CnTouchPaneDlg::Run() {
    if (!m_scope || !m_pane)
        return IDCANCEL;
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(TraceonModul());
    const INT_PTR result = DoModal();
    AfxSetResourceHandle(previous);
    return result;
}

void CnTouchPaneDlg::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IdAutoscale, m_autoscaleKnopf);
    DDX_Control(pDX, IdDoppeltipp, m_doppeltippKnopf);
    DDX_Control(pDX, IdAbsX, m_absXKnopf);
    DDX_Control(pDX, IdGlobalY, m_globalYKnopf);
    DDX_Control(pDX, IdSpektrogramm, m_spektrogrammKnopf);
    DDX_Control(pDX, IdSteps, m_treppenKnopf);
    DDX_Control(pDX, IdEinfrieren, m_einfrierenKnopf);
    DDX_Control(pDX, IdWiederherstellen, m_wiederherstellenKnopf);
    DDX_Control(pDX, IdSkalaMerken, m_merkenKnopf);
    // Has to come last, since the check buttons must be attached to their controls before they can
    // be read or set. The base's OnInitDialog arrives here with the flag FALSE and fills the
    // buttons; OK arrives with TRUE and reads them.
    Austauschen(pDX->m_bSaveAndValidate != FALSE);
}

// The table pairs references, so one loop serves both directions. A new check button needs a row
// here, or its value never reaches the member.
void CnTouchPaneDlg::Austauschen(bool read) {
    struct Paar {
        CMFCButton& Knopf;
        int& Wert;
    } const paare[] = {{m_doppeltippKnopf, m_doppeltipp},     {m_einfrierenKnopf, m_einfrieren},
                       {m_spektrogrammKnopf, m_spektrogramm}, {m_absXKnopf, m_absX},
                       {m_globalYKnopf, m_globalY},           {m_treppenKnopf, m_treppen}};
    for (const Paar& p : paare) {
        if (read)
            p.Wert = p.Knopf.GetCheck() == BST_CHECKED ? 1 : 0;
        else
            p.Knopf.SetCheck(p.Wert ? BST_CHECKED : BST_UNCHECKED);
    }
}

BOOL CnTouchPaneDlg::OnInitDialog() {
    // The members must be filled before the base call below, which writes them into the buttons;
    // set later, they would leave the buttons showing zeros.
    if (m_scope && m_pane) {
        m_doppeltipp = m_scope->DoppeltippAutoscale ? 1 : 0;
        m_spektrogramm = m_pane->IsSpectrogramRunning() ? 1 : 0;
        m_absX = m_scope->AbsoluteXAchse ? 1 : 0;
        m_globalY = m_scope->GlobaleYAchse ? 1 : 0;
        m_einfrieren = m_scope->Eingefroren ? 1 : 0;
        m_treppen = m_scope->Treppen != 0 ? 1 : 0;
    }
    // The base exchanges the values into the controls (after subclassing them).
    CDialogEx::OnInitDialog();
    CFont* font = GetFont();
    for (CMFCButton* button : {&m_autoscaleKnopf, &m_doppeltippKnopf, &m_absXKnopf, &m_globalYKnopf,
                               &m_spektrogrammKnopf, &m_treppenKnopf, &m_einfrierenKnopf})
        if (font)
            button->SetFont(font, FALSE);
    // The autoscale button is left out because it is a plain push button without a checked state.
    // The other six show one image when off and another when on.
    for (CMFCButton* button : {&m_doppeltippKnopf, &m_absXKnopf, &m_globalYKnopf, &m_spektrogrammKnopf, &m_treppenKnopf,
                               &m_einfrierenKnopf}) {
        button->EnableCheckStyle(TRUE);
        button->SetImage(TraceonBitmap(BildAus));
        button->SetCheckedImage(TraceonBitmap(BildEin));
    }
    // The owner may forbid the absolute x axis: the button cannot switch it then.
    if (m_scope && !m_scope->AbsXAchseMoeglich)
        m_absXKnopf.EnableWindow(FALSE);
    return TRUE;
}

void CnTouchPaneDlg::OnAutoscale() {
    if (m_scope)
        m_scope->AutoscaleAusfuehren(7, -1);
}

void CnTouchPaneDlg::OnDoppeltipp() {
    Austauschen(true);
    m_scope->DoppeltippAutoscale = m_doppeltipp != 0;
}

void CnTouchPaneDlg::OnAbsX() {
    Austauschen(true);
    // The button has already flipped itself by now, so a refused click must put the scope's real
    // value back into both member and button. This also covers the permission being withdrawn
    // while the panel is open.
    if (!m_scope->AbsXAchseMoeglich) {
        m_absX = m_scope->AbsoluteXAchse ? 1 : 0;
        Austauschen(false);
        return;
    }
    m_scope->AbsoluteXAchse = m_absX != 0;
    m_scope->KurvenNeuMalen();
}

void CnTouchPaneDlg::OnSpectrogram() {
    Austauschen(true);
    // The request is the opposite of what the pane is doing, not what the button shows. The state
    // is then read back: if a stopped pane is asked to start and still reports not running,
    // m_spektrogramm returns to 0 and the button pops out again.
    m_scope->PaneZuSpektrogramm(m_pane->Nummer(), !m_pane->IsSpectrogramRunning());
    m_spektrogramm = m_pane->IsSpectrogramRunning() ? 1 : 0;
    Austauschen(false);
}

void CnTouchPaneDlg::OnGlobalY() {
    Austauschen(true);
    m_scope->GlobaleYAchseSetzen(m_globalY != 0);
}

void CnTouchPaneDlg::OnTreppen() {
    Austauschen(true);
    m_scope->TreppenDarstellung(m_treppen != 0);
}

// Acts and closes at once. EndDialog skips the final read of the buttons that OK would do, which
// loses nothing because toggles were applied when clicked.
void CnTouchPaneDlg::OnSkalaMerken() {
    m_scope->SkalaMerken();
    EndDialog(IDOK);
}

void CnTouchPaneDlg::OnWiederherstellen() {
    m_scope->SkalaWiederherstellen();
    EndDialog(IDOK);
}

void CnTouchPaneDlg::OnEinfrieren() {
    Austauschen(true);
    m_scope->Eingefroren = m_einfrieren != 0;
}
