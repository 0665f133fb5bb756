/*
 * Lets the user switch scope and pane functions through a modal panel of large buttons. Run
 * selects the library's resources and shows the dialog; OnInitDialog reads the state of the scope
 * and the pane into int members, which Exchange carries to the buttons. After a click on a check
 * button its handler calls Exchange(true) to fetch the new states and then acts on the scope. The
 * push buttons act directly, and remembering or restoring the scaling also closes the panel.
 */
#include "plot/ui/TouchPaneDlg.h"

#include "plot/ui/Scope.h"
#include "plot/ui/ScopeImages.h"
#include "plot/ui/ScopePane.h"

#include "platform/core/Resources.h"
#include "platform/ui/ImageResources.h"

namespace {

constexpr DWORD IsToggle = BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD Knopf = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;

// Two columns at x 5 and 127 and five rows 30 units apart fill the panel: 127 + 118 + 5 gives the
// width 250, and 125 + 26 + 5 the height 156. A further row needs a greater height.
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
        {WC_BUTTON, CnTouchPaneDlg::IdAutoscale, MAKEINTRESOURCEW(330), Knopf, 5, 5, 118, 26},
        {WC_BUTTON, CnTouchPaneDlg::IdDoubleTap, MAKEINTRESOURCEW(331), IsToggle, 127, 5, 118, 26},
        {WC_BUTTON, CnTouchPaneDlg::IdAbsX, MAKEINTRESOURCEW(332), IsToggle, 5, 35, 118, 26},
        {WC_BUTTON, CnTouchPaneDlg::IdSpectrogram, MAKEINTRESOURCEW(333), IsToggle, 127, 35, 118, 26},
        {WC_BUTTON, CnTouchPaneDlg::IdGlobalY, MAKEINTRESOURCEW(334), IsToggle, 5, 65, 118, 26},
        {WC_BUTTON, CnTouchPaneDlg::IdSteps, MAKEINTRESOURCEW(335), IsToggle, 127, 65, 118, 26},
        {WC_BUTTON, CnTouchPaneDlg::IdRememberScale, MAKEINTRESOURCEW(336), Knopf, 5, 95, 118, 26},
        {WC_BUTTON, CnTouchPaneDlg::IdRestore, MAKEINTRESOURCEW(337), Knopf, 127, 95, 118, 26},
        {WC_BUTTON, CnTouchPaneDlg::IdFreeze, MAKEINTRESOURCEW(338), IsToggle, 5, 125, 118, 26},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(110), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 127, 125, 118, 26},
    }};
// Registered during static initialisation under IDD, the number the constructor hands to
// CDialogEx. It must stand below touchTemplate, because objects of one file are initialised from
// top to bottom.
const platform::ui::DialogTemplateRegistration touchRegistration(CnTouchPaneDlg::IDD, touchTemplate);

}  // namespace

BEGIN_MESSAGE_MAP(CnTouchPaneDlg, CDialogEx)
ON_BN_CLICKED(CnTouchPaneDlg::IdAutoscale, OnAutoscale)
ON_BN_CLICKED(CnTouchPaneDlg::IdDoubleTap, OnDoubleTap)
ON_BN_CLICKED(CnTouchPaneDlg::IdAbsX, OnAbsX)
ON_BN_CLICKED(CnTouchPaneDlg::IdSpectrogram, OnSpectrogram)
ON_BN_CLICKED(CnTouchPaneDlg::IdGlobalY, OnGlobalY)
ON_BN_CLICKED(CnTouchPaneDlg::IdSteps, OnSteps)
ON_BN_CLICKED(CnTouchPaneDlg::IdRememberScale, OnRememberScale)
ON_BN_CLICKED(CnTouchPaneDlg::IdRestore, OnRestore)
ON_BN_CLICKED(CnTouchPaneDlg::IdFreeze, OnFreeze)
END_MESSAGE_MAP()

CnTouchPaneDlg::CnTouchPaneDlg(CnScopeWndBase* pane)
    : CDialogEx(IDD, pane), m_scope(pane ? pane->Scope() : nullptr), m_pane(pane) {}

// Without a pane or scope there is nothing to operate, so the result is IDCANCEL and no window
// opens; the handlers count on this check when they use m_scope and m_pane. The caller's resource
// handle is put back once the panel has closed.
INT_PTR CnTouchPaneDlg::Run() {
    if (!m_scope || !m_pane)
        return IDCANCEL;
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(TraceonModule());
    const INT_PTR result = DoModal();
    AfxSetResourceHandle(previous);
    return result;
}

void CnTouchPaneDlg::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IdAutoscale, m_autoscaleButton);
    DDX_Control(pDX, IdDoubleTap, m_doubleTapButton);
    DDX_Control(pDX, IdAbsX, m_absXButton);
    DDX_Control(pDX, IdGlobalY, m_globalYButton);
    DDX_Control(pDX, IdSpectrogram, m_spectrogramButton);
    DDX_Control(pDX, IdSteps, m_stepsButton);
    DDX_Control(pDX, IdFreeze, m_freezeButton);
    DDX_Control(pDX, IdRestore, m_restoreButton);
    DDX_Control(pDX, IdRememberScale, m_rememberButton);
    // Comes after the DDX_Control calls, since SetCheck and GetCheck need buttons that are already
    // attached to their windows.
    Exchange(pDX->m_bSaveAndValidate != FALSE);
}

void CnTouchPaneDlg::Exchange(bool read) {
    // The references tie each check button to its int, so one loop serves both directions and a
    // new check button needs one more pair.
    struct Paar {
        CMFCButton& Knopf;
        int& Wert;
    } const pairs[] = {{m_doubleTapButton, m_doubleTap},     {m_freezeButton, m_freeze},
                       {m_spectrogramButton, m_spectrogram}, {m_absXButton, m_absX},
                       {m_globalYButton, m_globalY},         {m_stepsButton, m_steps}};
    for (const Paar& p : pairs) {
        if (read)
            p.Wert = p.Knopf.GetCheck() == BST_CHECKED ? 1 : 0;
        else
            p.Knopf.SetCheck(p.Wert ? BST_CHECKED : BST_UNCHECKED);
    }
}

BOOL CnTouchPaneDlg::OnInitDialog() {
    // The values have to be in place before the base call, or the buttons would come up showing
    // the initial zeros.
    if (m_scope && m_pane) {
        m_doubleTap = m_scope->DoppeltippAutoscale ? 1 : 0;
        m_spectrogram = m_pane->IsSpectrogramRunning() ? 1 : 0;
        m_absX = m_scope->AbsoluteXAchse ? 1 : 0;
        m_globalY = m_scope->GlobaleYAchse ? 1 : 0;
        m_freeze = m_scope->Eingefroren ? 1 : 0;
        m_steps = m_scope->Treppen != 0 ? 1 : 0;
    }
    // The base exchanges the values into the controls (after subclassing them).
    CDialogEx::OnInitDialog();
    CFont* font = GetFont();
    for (CMFCButton* button : {&m_autoscaleButton, &m_doubleTapButton, &m_absXButton, &m_globalYButton,
                               &m_spectrogramButton, &m_stepsButton, &m_freezeButton})
        if (font)
            button->SetFont(font, FALSE);
    for (CMFCButton* button :
         {&m_doubleTapButton, &m_absXButton, &m_globalYButton, &m_spectrogramButton, &m_stepsButton, &m_freezeButton}) {
        button->EnableCheckStyle(TRUE);
        button->SetImage(TraceonBitmap(kPictureOff));
        button->SetCheckedImage(TraceonBitmap(kPictureOn));
    }
    // The owner may forbid the absolute x axis: the button cannot switch it then.
    if (m_scope && !m_scope->AbsXAchseMoeglich)
        m_absXButton.EnableWindow(FALSE);
    return TRUE;
}

void CnTouchPaneDlg::OnAutoscale() {
    if (m_scope)
        m_scope->AutoscaleAusfuehren(7, -1);
}

void CnTouchPaneDlg::OnDoubleTap() {
    Exchange(true);
    m_scope->DoppeltippAutoscale = m_doubleTap != 0;
}

void CnTouchPaneDlg::OnAbsX() {
    Exchange(true);
    // A click that is not allowed is undone: m_absX takes the scope's state again and
    // Exchange(false) writes it back to the button.
    if (!m_scope->AbsXAchseMoeglich) {
        m_absX = m_scope->AbsoluteXAchse ? 1 : 0;
        Exchange(false);
        return;
    }
    m_scope->AbsoluteXAchse = m_absX != 0;
    m_scope->KurvenNeuMalen();
}

void CnTouchPaneDlg::OnSpectrogram() {
    Exchange(true);
    // The request follows the pane's actual state, not the button's, and the state is read again
    // afterwards, so the button shows what the scope really did.
    m_scope->PaneZuSpektrogramm(m_pane->Nummer(), !m_pane->IsSpectrogramRunning());
    m_spectrogram = m_pane->IsSpectrogramRunning() ? 1 : 0;
    Exchange(false);
}

void CnTouchPaneDlg::OnGlobalY() {
    Exchange(true);
    m_scope->GlobaleYAchseSetzen(m_globalY != 0);
}

void CnTouchPaneDlg::OnSteps() {
    Exchange(true);
    m_scope->TreppenDarstellung(m_steps != 0);
}

void CnTouchPaneDlg::OnRememberScale() {
    m_scope->SkalaMerken();
    EndDialog(IDOK);
}

void CnTouchPaneDlg::OnRestore() {
    m_scope->SkalaWiederherstellen();
    EndDialog(IDOK);
}

void CnTouchPaneDlg::OnFreeze() {
    Exchange(true);
    m_scope->Eingefroren = m_freeze != 0;
}
