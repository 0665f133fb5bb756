/*
 * Edits a working copy of the model's choice in two sorted list boxes and gives it back on OK. The
 * template is registered while the module loads, and the constructor names it by its number alone.
 * OnInitDialog fills both lists, then the button and double-click handlers move pairs between
 * them. Each handler must keep three things in step: the rows, the pair copies in m_kopien that
 * the rows point to, and m_auswahl.
 */
#include "archive-presentation/ui/database/MultiselectionDialog.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/database/Mehrfachauswahl.h"
#include "archive-presentation/ui/KnopfBilder.h"
#include "archive-presentation/ui/PellionUiLibrary.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Static.h"

#include <algorithm>

namespace {

// The result is a number in pointer form, to be resolved as a string resource; reading it as text
// would be an invalid access.
wchar_t const* MehrfachauswahlText(unsigned id) { return MAKEINTRESOURCEW(id); }

using Mehrfach = CMultiselectionDialog;
// LBS_EXTENDEDSEL lets Markiert and KnoepfeFreigeben ask for several selected rows; LBS_NOTIFY is
// needed for the double-click and selection entries of the message map.
constexpr DWORD kMehrfachListe =
    LBS_SORT | LBS_EXTENDEDSEL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kMehrfachKnopf = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;

// Mirrored about the middle at 150 of the width of 300: the lists span 7 to 127 and 173 to 293,
// the buttons between them 134 to 166.
const DialogTemplate kMehrfachauswahlVorlage{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    0,
    0,
    0,
    300,
    170,
    MehrfachauswahlText(14275),
    nullptr,
    0,
    {
        {WC_STATIC, Mehrfach::IdNichtGewaehltText, MehrfachauswahlText(14276), WS_VISIBLE, 7, 7, 120, 10},
        {WC_LISTBOX, Mehrfach::IdNichtGewaehlt, L"", kMehrfachListe, 7, 18, 120, 122},
        {WC_BUTTON, Mehrfach::IdAlleRein, MAKEINTRESOURCEW(42085), kMehrfachKnopf, 134, 34, 32, 16},
        {WC_BUTTON, Mehrfach::IdRein, MAKEINTRESOURCEW(42086), kMehrfachKnopf, 134, 56, 32, 16},
        {WC_BUTTON, Mehrfach::IdRaus, MAKEINTRESOURCEW(42087), kMehrfachKnopf, 134, 78, 32, 16},
        {WC_BUTTON, Mehrfach::IdAlleRaus, MAKEINTRESOURCEW(42088), kMehrfachKnopf, 134, 100, 32, 16},
        {WC_STATIC, Mehrfach::IdGewaehltText, MehrfachauswahlText(14277), WS_VISIBLE, 173, 7, 120, 10},
        {WC_LISTBOX, Mehrfach::IdGewaehlt, L"", kMehrfachListe, 173, 18, 120, 122},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(42010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 183, 149, 50, 14},
        {WC_BUTTON, IDCANCEL, MehrfachauswahlText(14278), kMehrfachKnopf, 243, 149, 50, 14},
    }};
// Must stay below the template: objects of one source file are initialised in the order of their
// definitions.
const platform::ui::DialogTemplateRegistration g_mehrfachauswahlVorlage(Mehrfach::kTemplateId, kMehrfachauswahlVorlage);

}  // namespace

// A double click shares the button's handler, because its first click has already selected the row
// that Markiert then finds.
BEGIN_MESSAGE_MAP(CMultiselectionDialog, CDialog)
ON_WM_CTLCOLOR()
ON_BN_CLICKED(CMultiselectionDialog::IdRein, OnRein)
ON_BN_CLICKED(CMultiselectionDialog::IdRaus, OnRaus)
ON_BN_CLICKED(CMultiselectionDialog::IdAlleRein, OnAlleRein)
ON_BN_CLICKED(CMultiselectionDialog::IdAlleRaus, OnAlleRaus)
ON_LBN_DBLCLK(CMultiselectionDialog::IdNichtGewaehlt, OnRein)
ON_LBN_DBLCLK(CMultiselectionDialog::IdGewaehlt, OnRaus)
ON_LBN_SELCHANGE(CMultiselectionDialog::IdNichtGewaehlt, OnAuswahlGeaendert)
ON_LBN_SELCHANGE(CMultiselectionDialog::IdGewaehlt, OnAuswahlGeaendert)
END_MESSAGE_MAP()

CMultiselectionDialog::CMultiselectionDialog(CMultiselectionListe& model, bool emptyAllowed, CWnd* parent)
    : CDialog(kTemplateId, parent), m_model(&model), m_auswahl(model.Auswahl()), m_leerErlaubt(emptyAllowed) {}

CMultiselectionDialog::~CMultiselectionDialog() = default;

INT_PTR CMultiselectionDialog::DoModal() {
    // The template's texts are the library's.
    struct Resourcen {
        // Initialised before the constructor's body runs, so it holds the old handle and not the
        // one set there.
        HINSTANCE vorher = AfxGetResourceHandle();
        Resourcen() { AfxSetResourceHandle(PellionUiDLL.hResource); }
        ~Resourcen() { AfxSetResourceHandle(vorher); }
        Resourcen(Resourcen const&) = delete;
        Resourcen& operator=(Resourcen const&) = delete;
    } const eigene;
    // The old handle comes back when `eigene` is destroyed, after the modal run has ended, and
    // also if an exception leaves it.
    return CDialog::DoModal();
}

// The member controls have their windows only after the base's OnInitDialog has come through here,
// so nothing may use them earlier.
void CMultiselectionDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IdNichtGewaehlt, m_nichtGewaehlt);
    DDX_Control(pDX, IdGewaehlt, m_gewaehlt);
    DDX_Control(pDX, IdAlleRein, m_alleRein);
    DDX_Control(pDX, IdAlleRaus, m_alleRaus);
    DDX_Control(pDX, IdRein, m_rein);
    DDX_Control(pDX, IdRaus, m_raus);
}

BOOL CMultiselectionDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_rein.SetIcon(PellionKnopfBild(138));
    m_alleRein.SetIcon(PellionKnopfBild(217));
    m_raus.SetIcon(PellionKnopfBild(215));
    m_alleRaus.SetIcon(PellionKnopfBild(216));
    Leeren(m_gewaehlt);
    Leeren(m_nichtGewaehlt);
    for (CIdNamePair const& pair : m_model->Alle())
        Hinzufuegen(m_nichtGewaehlt, pair);
    // Every pair starts on the left and the chosen ones are then moved: with A, B, C in the model
    // and C chosen, A and B stay left and C goes right.
    for (CIdNamePair const& pair : m_auswahl) {
        Entfernen(m_nichtGewaehlt, pair);
        Hinzufuegen(m_gewaehlt, pair);
    }
    KnoepfeFreigeben();
    return TRUE;
}

HBRUSH CMultiselectionDialog::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
    if (kind == CTLCOLOR_LISTBOX && window != nullptr && dc != nullptr) {
        if (window->GetSafeHwnd() == m_nichtGewaehlt.GetSafeHwnd()) {
            // The text background and the returned brush need the same colour, or the rows' text
            // would stand on bands of another one. The brushes are members because they must
            // outlive the painting.
            dc->SetBkColor(RGB(255, 200, 200));
            return static_cast<HBRUSH>(m_rot.GetSafeHandle());
        }
        if (window->GetSafeHwnd() == m_gewaehlt.GetSafeHwnd()) {
            dc->SetBkColor(RGB(200, 255, 200));
            return static_cast<HBRUSH>(m_gruen.GetSafeHandle());
        }
    }
    return CDialog::OnCtlColor(dc, window, kind);
}

void CMultiselectionDialog::Hinzufuegen(CListBox& list, CIdNamePair const& pair) {
    const int row = list.AddString(pair.Name());
    if (row < 0)
        return;
    // The row keeps a plain pointer to the heap copy. Growth of the vector moves the owning
    // pointers but not the pairs, so the pointers in the rows stay valid.
    m_kopien.push_back(std::make_unique<CIdNamePair>(pair));
    list.SetItemDataPtr(row, m_kopien.back().get());
}

void CMultiselectionDialog::Entfernen(CListBox& list, CIdNamePair const& pair) {
    for (int row = 0; row < list.GetCount(); ++row) {
        auto* kopie = static_cast<CIdNamePair*>(list.GetItemDataPtr(row));
        if (kopie == nullptr || !(*kopie == pair))
            continue;
        // The row goes before its copy, so that no row points to a freed pair; afterwards `kopie`
        // serves only as an address to compare.
        list.DeleteString(static_cast<UINT>(row));
        m_kopien.erase(std::find_if(m_kopien.begin(), m_kopien.end(),
                                    [kopie](std::unique_ptr<CIdNamePair> const& k) { return k.get() == kopie; }));
        return;
    }
}

void CMultiselectionDialog::Leeren(CListBox& list) {
    for (int row = 0; row < list.GetCount(); ++row) {
        auto* kopie = static_cast<CIdNamePair*>(list.GetItemDataPtr(row));
        // m_kopien serves both lists, so only the copies this list's rows point to are freed;
        // clearing the whole vector would break the other list.
        std::erase_if(m_kopien, [kopie](std::unique_ptr<CIdNamePair> const& k) { return k.get() == kopie; });
    }
    list.ResetContent();
}

// Gives copies of the pairs, not row numbers: the callers delete rows while they walk the result,
// and after row 1 is deleted the former row 2 is row 1.
std::vector<CIdNamePair> CMultiselectionDialog::Markiert(CListBox const& list) const {
    std::vector<CIdNamePair> paare;
    const int anzahl = list.GetSelCount();
    // A failed count is negative and must not reach the size of the vector.
    if (anzahl <= 0)
        return paare;
    std::vector<int> rows(static_cast<size_t>(anzahl));
    const int gelesen = list.GetSelItems(anzahl, rows.data());
    for (int i = 0; i < gelesen; ++i)
        if (auto* kopie = static_cast<CIdNamePair*>(list.GetItemDataPtr(rows[static_cast<size_t>(i)])))
            paare.push_back(*kopie);
    return paare;
}

void CMultiselectionDialog::OnRein() {
    for (CIdNamePair const& pair : Markiert(m_nichtGewaehlt)) {
        Entfernen(m_nichtGewaehlt, pair);
        Hinzufuegen(m_gewaehlt, pair);
        m_auswahl.push_back(pair);
    }
    KnoepfeFreigeben();
}

void CMultiselectionDialog::OnRaus() {
    for (CIdNamePair const& pair : Markiert(m_gewaehlt)) {
        Entfernen(m_gewaehlt, pair);
        m_auswahl.remove(pair);
        Hinzufuegen(m_nichtGewaehlt, pair);
    }
    KnoepfeFreigeben();
}

// Both lists are rebuilt from the model, so the working choice takes the model's order: C, A
// becomes A, B, C.
void CMultiselectionDialog::OnAlleRein() {
    Leeren(m_nichtGewaehlt);
    Leeren(m_gewaehlt);
    for (CIdNamePair const& pair : m_model->Alle())
        Hinzufuegen(m_gewaehlt, pair);
    m_auswahl = m_model->Alle();
    KnoepfeFreigeben();
}

void CMultiselectionDialog::OnAlleRaus() {
    Leeren(m_gewaehlt);
    Leeren(m_nichtGewaehlt);
    for (CIdNamePair const& pair : m_model->Alle())
        Hinzufuegen(m_nichtGewaehlt, pair);
    m_auswahl.clear();
    KnoepfeFreigeben();
}

void CMultiselectionDialog::OnAuswahlGeaendert() { KnoepfeFreigeben(); }

// Called after each move as well, since changes made by the program send no LBN_SELCHANGE. A
// failed count counts as nothing selected.
void CMultiselectionDialog::KnoepfeFreigeben() {
    m_rein.EnableWindow(m_nichtGewaehlt.GetSelCount() > 0 ? TRUE : FALSE);
    m_raus.EnableWindow(m_gewaehlt.GetSelCount() > 0 ? TRUE : FALSE);
}

void CMultiselectionDialog::OnOK() {
    // With an empty model there is nothing to choose, so OK passes even when an empty choice is
    // not allowed.
    if (!m_leerErlaubt && m_auswahl.empty() && !m_model->Alle().empty()) {
        AfxMessageBox(PellionLoadString(kTextMindestensEiner), MB_OK);
        return;
    }
    m_model->AuswahlSetzen(m_auswahl);
    CDialog::OnOK();
}
