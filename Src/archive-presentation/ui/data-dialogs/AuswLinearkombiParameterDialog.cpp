/*
 * Provides two dialogs for evaluation parameters: a list of named sets that can be added, changed
 * and deleted, and a small one for a factor, an offset and two colour numbers. In the first, the
 * inherited vector saetze is the data, and each list row carries an index into it. A click copies
 * a set into the member variables and on into the fields; the buttons take the opposite way and
 * then rebuild the list. That dialog stores its sets on OK and on cancel, while the small one
 * stores its values on OK only.
 */
#include "archive-presentation/ui/data-dialogs/AuswLinearkombiParameterDialog.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/ui/PellionUiLibrary.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Texts of the window library's table.
constexpr unsigned SatzDialogTitel = 21500;
constexpr unsigned SatzDialogEndlicheZahl = 21501;
constexpr unsigned SatzSpalteName = 42239;
constexpr unsigned MwDialogTitel = 16000;
// Texts of the library's table.
constexpr unsigned SatzTextEintragWaehlen = 37;
constexpr unsigned SatzTextNameFehlt = 160;
constexpr unsigned SatzTextNameVergeben = 201;
constexpr unsigned SatzTextWirklichLoeschen = 173;

constexpr DWORD kSatzPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME;
constexpr DWORD kSatzEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kSatzZahl = kSatzEdit | ES_RIGHT;
constexpr DWORD kSatzKnopf = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kSatzStandard = BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kSatzGruppe = BS_GROUPBOX | WS_VISIBLE;

using D = CAuswLinearkombiParameterDialog;

// The value fields in the order of the factor array, then slope, smoothing and widening.
int const SatzWertFelder[] = {D::IdKonstante,  D::IdMittelwert,     D::IdStandardAbw, D::IdMinimum,   D::IdMaximum,
                              D::IdRegression, D::IdRegressionFest, D::IdSteigung,    D::IdGlaettung, D::IdAufweitung};
// Their labels' texts follow one another from this one on.
constexpr unsigned SatzTextErstesLabel = 42261;
// The name box, the buttons "Neu", "Ändern", "Löschen", OK and "Abbruch", and the factor box.
constexpr unsigned SatzTextNamensGruppe = 42256;
constexpr unsigned SatzTextNeu = 42257;
constexpr unsigned SatzTextAendern = 42258;
constexpr unsigned SatzTextLoeschen = 42259;
constexpr unsigned SatzTextOk = 42010;
constexpr unsigned SatzTextAbbruch = 42011;
constexpr unsigned SatzTextFaktoren = 42260;

// Built by code rather than as one literal, because the ten pairs of label and field follow from a
// loop. The order of the items is also the tab order.
DialogTemplate SatzVorlageBauen() {
    DialogTemplate vorlage{kSatzPopup, 0, 0, 0, 400, 215, MAKEINTRESOURCEW(SatzDialogTitel), nullptr, 0, {}};
    auto& e = vorlage.items;
    e.push_back({WC_LISTVIEW, D::IdListe, L"",
                 LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 7, 386, 114});
    e.push_back({WC_BUTTON, D::IdNamensGruppe, MAKEINTRESOURCEW(SatzTextNamensGruppe), kSatzGruppe, 7, 125, 230, 30});
    e.push_back({WC_EDIT, D::IdName, L"", kSatzEdit, 14, 137, 216, 13});
    e.push_back({WC_BUTTON, D::IdNeu, MAKEINTRESOURCEW(SatzTextNeu), kSatzKnopf, 7, 162, 60, 14});
    // Owner-drawn so that AendernFaerben can give this button colours of its own.
    e.push_back(
        {WC_BUTTON, D::IdAendern, MAKEINTRESOURCEW(SatzTextAendern), kSatzKnopf | BS_OWNERDRAW, 92, 162, 60, 14});
    e.push_back({WC_BUTTON, D::IdLoeschen, MAKEINTRESOURCEW(SatzTextLoeschen), kSatzKnopf, 177, 162, 60, 14});
    e.push_back({WC_BUTTON, IDOK, MAKEINTRESOURCEW(SatzTextOk), kSatzStandard, 7, 194, 60, 14});
    e.push_back({WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(SatzTextAbbruch), kSatzKnopf, 72, 194, 60, 14});
    e.push_back({WC_BUTTON, D::IdFaktorGruppe, MAKEINTRESOURCEW(SatzTextFaktoren), kSatzGruppe, 243, 125, 150, 86});
    // Fills two columns of five rows. For i = 7 this gives x = 321 and y = 137 + 2 * 14 = 165; the
    // label sits two units lower at 167 and the field begins at 321 + 38 = 359.
    for (int i = 0; i < 10; ++i) {
        auto const x = static_cast<short>(i < 5 ? 249 : 321);
        auto const y = static_cast<short>(137 + (i % 5) * 14);
        // Label id, label text and field run in step: i = 7 takes text 42261 + 7 = 42268 and the
        // field SatzWertFelder[7], the slope. A new field therefore has to be inserted at the same
        // place in all three.
        e.push_back({WC_STATIC, static_cast<UINT>(D::IdErstesLabel + i),
                     MAKEINTRESOURCEW(SatzTextErstesLabel + static_cast<unsigned>(i)), WS_VISIBLE, x,
                     static_cast<short>(y + 2), 38, 10});
        e.push_back(
            {WC_EDIT, static_cast<UINT>(SatzWertFelder[i]), L"", kSatzZahl, static_cast<short>(x + 38), y, 30, 12});
    }
    return vorlage;
}

// Has to stand before its registration, as objects of one file are built in the order of their
// definition.
DialogTemplate const kSatzVorlage = SatzVorlageBauen();
platform::ui::DialogTemplateRegistration const g_satzVorlage(D::kTemplateId, kSatzVorlage);

using M = CAuswerteParameterMwDialog;
// UDS_AUTOBUDDY ties an up-down control to the control just before it, so each must directly
// follow its edit field. UDS_SETBUDDYINT then writes the chosen number into that field.
DialogTemplate const kMwVorlage{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    0,
    0,
    0,
    220,
    142,
    MAKEINTRESOURCEW(MwDialogTitel),
    nullptr,
    0,
    {
        {WC_STATIC, 1000, MAKEINTRESOURCEW(42220), WS_VISIBLE, 7, 7, 206, 20},
        {WC_STATIC, 1001, MAKEINTRESOURCEW(42221), WS_VISIBLE, 7, 34, 100, 10},
        {WC_EDIT, M::IdFaktor, L"", kSatzZahl, 110, 32, 50, 13},
        {WC_STATIC, 1002, MAKEINTRESOURCEW(42222), WS_VISIBLE, 7, 52, 100, 10},
        {WC_EDIT, M::IdOffset, L"", kSatzZahl, 110, 50, 50, 13},
        {WC_BUTTON, 1003, MAKEINTRESOURCEW(42121), kSatzGruppe, 7, 70, 206, 44},
        {WC_STATIC, 1004, MAKEINTRESOURCEW(42224), WS_VISIBLE, 14, 84, 40, 10},
        {WC_EDIT, M::IdFarbeMw, L"", kSatzZahl, 56, 82, 30, 13},
        {UPDOWN_CLASS, M::IdSpinMw, L"", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | WS_VISIBLE,
         86, 82, 10, 13},
        {WC_STATIC, 1005, MAKEINTRESOURCEW(42225), WS_VISIBLE, 110, 84, 40, 10},
        {WC_EDIT, M::IdFarbeSa, L"", kSatzZahl, 152, 82, 30, 13},
        {UPDOWN_CLASS, M::IdSpinSa, L"", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | WS_VISIBLE,
         182, 82, 10, 13},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(42010), kSatzStandard, 103, 121, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(42011), kSatzKnopf, 163, 121, 50, 14},
    }};
platform::ui::DialogTemplateRegistration const g_mwVorlage(M::kTemplateId, kMwVorlage);

// A field that reads as no finite number keeps the dialog open.
void SatzEndlichPruefen(CDataExchange* pDX, int id, float wert) {
    // When the fields are being filled there is nothing to refuse, so the check applies only on
    // the way from the fields to the variables.
    if (!pDX->m_bSaveAndValidate || std::isfinite(wert))
        return;
    // Names the field that gets the focus back. Fail throws, which ends the exchange at this field
    // and makes UpdateData return FALSE to the caller.
    pDX->PrepareEditCtrl(id);
    CString text;
    platform::LoadStringResource(PellionUiDLL.hResource, SatzDialogEndlicheZahl, text);
    AfxMessageBox(text, MB_ICONSTOP);
    pDX->Fail();
}

// For display only: %g keeps six significant digits, so 0.1234567 appears as 0.123457, while the
// exact value stays in saetze. With leerBeiNull a zero becomes a blank, which makes the factors in
// use stand out.
CString SatzZahlText(float wert, bool leerBeiNull) {
    if (leerBeiNull && wert == 0)
        return L" ";
    CString text;
    text.Format(L"%g", static_cast<double>(wert));
    return text;
}

}  // namespace

CAuswLinearkombiParameterDialog::CAuswLinearkombiParameterDialog(CResourceSea* sea, CWnd* parent)
    : CDialog3d(PellionUiDLL, kTemplateId, parent), CAuswLinearkombiParametersaetze(sea) {}

BOOL CAuswLinearkombiParameterDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    // The button and the list are bound here and not in DoDataExchange, so neither member can be
    // used before the base call has returned. AendernFaerben sets no colours until this is done.
    m_aendern.SubclassDlgItem(IdAendern, this);
    m_liste.SubclassDlgItem(IdListe, this);
    D3dLayoutChild(IdListe, CRect(0, 0, 10000, 10000));
    D3dLayoutChild(IdNeu, CRect(0, 10000, 0, 10000));
    D3dLayoutChild(IdAendern, CRect(5000, 10000, 5000, 10000));
    D3dLayoutChild(IdLoeschen, CRect(10000, 10000, 10000, 10000));
    D3dLayoutChild(IdNamensGruppe, CRect(0, 10000, 10000, 10000));
    D3dLayoutChild(IdName, CRect(0, 10000, 10000, 10000));
    D3dLayoutChild(IdFaktorGruppe, CRect(10000, 10000, 10000, 10000));
    for (int i = 0; i < 10; ++i) {
        D3dLayoutChild(SatzWertFelder[i], CRect(10000, 10000, 10000, 10000));
        D3dLayoutChild(IdErstesLabel + i, CRect(10000, 10000, 10000, 10000));
    }
    D3dLayoutChild(IDOK, CRect(0, 10000, 0, 10000));
    D3dLayoutChild(IDCANCEL, CRect(0, 10000, 0, 10000));
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    m_liste.SetExtendedStyle(m_liste.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_liste.InsertColumn(0, PellionUiText(SatzSpalteName), LVCFMT_LEFT, 100);
    // The order differs from that of the fields: the slope, eighth in SatzWertFelder, comes last
    // here as "param". ListeFuellen writes its columns in the order of these headings, so change
    // both together.
    wchar_t const* const spalten[] = {L"const", L"mean",     L"stddev", L"min",   L"max",
                                      L"regr",  L"regr.fix", L"smth",   L"widen", L"param"};
    for (int i = 0; i < 10; ++i)
        m_liste.InsertColumn(1 + i, spalten[i], LVCFMT_RIGHT, 44);
    ListeFuellen();
    SteigungFreigeben();

    // Write access: the wizard settings of the application sea, off under the global write
    // protection of the messages sea.
    int schreiben = 1;
    // If there is no application sea, the start value 1 stands and editing is allowed.
    if (CResourceSea* anwendung = CSeaBase::ApplicationSea())
        anwendung->LookupInt(lookup::readonly, L"SaveWizardSettings", schreiben);
    int schutz = 0;
    if (CResourceSea* meldungen = CSeaBase::MessagesSea())
        meldungen->LookupInt(lookup::read, L"GlobalerSchreibschutz", schutz);
    // Only the value 1 switches editing off; any other value leaves the wizard setting in force.
    if (schutz == 1)
        schreiben = 0;
    m_schreiben = schreiben != 0;
    // Disabling is for the eye; Neu, Aendern and Loeschen test m_schreiben themselves as well.
    for (int id : {int(IdNeu), int(IdAendern), int(IdLoeschen)})
        if (CWnd* knopf = GetDlgItem(id))
            knopf->EnableWindow(m_schreiben ? TRUE : FALSE);
    AendernFaerben(false);
    return TRUE;
}

void CAuswLinearkombiParameterDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    // Filling the fields raises EN_CHANGE like typing does, and OnCommand uses this flag to tell
    // the two apart. On saving it is false from the start, so an exchange ended early by a refused
    // field leaves no flag behind.
    m_fuellt = !pDX->m_bSaveAndValidate;
    DDX_Text(pDX, IdName, m_name);
    for (int i = 0; i < CAuswLinearkombiParametersatz::AnzahlFaktoren; ++i) {
        DDX_Text(pDX, SatzWertFelder[i], m_faktoren[i]);
        // Checked directly after its own transfer, so that the message and the focus belong to the
        // field that was refused.
        SatzEndlichPruefen(pDX, SatzWertFelder[i], m_faktoren[i]);
    }
    DDX_Text(pDX, IdSteigung, m_steigung);
    SatzEndlichPruefen(pDX, IdSteigung, m_steigung);
    DDX_Text(pDX, IdGlaettung, m_glaettung);
    SatzEndlichPruefen(pDX, IdGlaettung, m_glaettung);
    // A whole number, so the check for a finite value does not apply.
    DDX_Text(pDX, IdAufweitung, m_aufweitung);
    m_fuellt = false;
}

// Rebuilds the list from saetze. Since rows find their set through the index stored with them,
// this has to follow every change of the vector; it also drops the selection.
void CAuswLinearkombiParameterDialog::ListeFuellen() {
    m_liste.DeleteAllItems();
    for (size_t zeile = 0; zeile < saetze.size(); ++zeile) {
        CAuswLinearkombiParametersatz const& satz = saetze[zeile];
        int const i = m_liste.InsertItem(static_cast<int>(zeile), satz.name);
        for (int f = 0; f < CAuswLinearkombiParametersatz::AnzahlFaktoren; ++f)
            m_liste.SetItemText(i, 1 + f, SatzZahlText(satz.faktoren[f], true));
        // The factors fill columns 1 to 7, so these fixed numbers hold only while AnzahlFaktoren
        // is 7.
        m_liste.SetItemText(i, 8, SatzZahlText(satz.glaettung, false));
        CString aufweitung;
        aufweitung.Format(L"%d", satz.aufweitung);
        m_liste.SetItemText(i, 9, aufweitung);
        m_liste.SetItemText(i, 10, SatzZahlText(satz.steigung, false));
        // The index into saetze, which GewaehlterSatz and NamenWaehlen read back instead of
        // relying on the row's position.
        m_liste.SetItemData(i, static_cast<DWORD_PTR>(zeile));
    }
}

// Selects the first row of this name and scrolls it into view. Callers use it after ListeFuellen;
// when no row has the name, the selection stays as it is.
void CAuswLinearkombiParameterDialog::NamenWaehlen(CString const& name) {
    for (int i = 0; i < m_liste.GetItemCount(); ++i) {
        auto const zeile = static_cast<size_t>(m_liste.GetItemData(i));
        if (zeile < saetze.size() && name == saetze[zeile].name) {
            m_liste.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            m_liste.EnsureVisible(i, FALSE);
            return;
        }
    }
}

// Returns a pointer into saetze, or null when no row is selected or its index is out of range. The
// pointer is void as soon as a set is added or removed.
CAuswLinearkombiParametersatz* CAuswLinearkombiParameterDialog::GewaehlterSatz() {
    int const i = m_liste.GetNextItem(-1, LVNI_SELECTED);
    if (i < 0)
        return nullptr;
    auto const zeile = static_cast<size_t>(m_liste.GetItemData(i));
    return zeile < saetze.size() ? &saetze[zeile] : nullptr;
}

// Copies the selected set into the member variables first and then shows them all at once.
// UpdateData(FALSE) sets m_fuellt on its way, so loading a set does not count as an edit.
void CAuswLinearkombiParameterDialog::ZeileUebernehmen() {
    CAuswLinearkombiParametersatz const* satz = GewaehlterSatz();
    if (satz == nullptr)
        return;
    m_name = satz->name;
    for (int i = 0; i < CAuswLinearkombiParametersatz::AnzahlFaktoren; ++i)
        m_faktoren[i] = satz->faktoren[i];
    m_steigung = satz->steigung;
    m_glaettung = satz->glaettung;
    m_aufweitung = satz->aufweitung;
    SteigungFreigeben();
    UpdateData(FALSE);
}

// Reads the member variables, not the fields, so the caller must have run UpdateData(TRUE)
// successfully before.
CAuswLinearkombiParametersatz CAuswLinearkombiParameterDialog::SatzAusFeldern() const {
    CAuswLinearkombiParametersatz satz(m_name.GetString());
    for (int i = 0; i < CAuswLinearkombiParametersatz::AnzahlFaktoren; ++i)
        satz.faktoren[i] = m_faktoren[i];
    satz.steigung = m_steigung;
    satz.glaettung = m_glaettung;
    satz.aufweitung = m_aufweitung;
    return satz;
}

// The slope can be entered only while the factor RegressionFest is not zero. The decision rests on
// m_faktoren, which must be up to date before the call.
void CAuswLinearkombiParameterDialog::SteigungFreigeben() {
    if (CWnd* steigung = GetDlgItem(IdSteigung))
        steigung->EnableWindow(m_faktoren[CAuswLinearkombiParametersatz::RegressionFest] != 0 ? TRUE : FALSE);
}

// The mark is noted even while the button is not yet bound; only the colouring needs its window.
void CAuswLinearkombiParameterDialog::AendernFaerben(bool geaendert) {
    m_aendernMarkiert = geaendert;
    if (m_aendern.GetSafeHwnd() == nullptr)
        return;
    if (geaendert)
        m_aendern.SetColors(GetSysColor(COLOR_BTNTEXT), GeaendertFarbe);
    else
        m_aendern.ResetColors();
    m_aendern.Invalidate();
}

// Takes the field changes and the three edit buttons itself; OK, cancel and everything else go on
// to the base class.
BOOL CAuswLinearkombiParameterDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    int const code = HIWORD(wParam);
    if (code == EN_CHANGE) {
        bool const feld = id == IdName || std::find(std::begin(SatzWertFelder), std::end(SatzWertFelder), id) !=
                                              std::end(SatzWertFelder);
        // Only text typed by the user marks the button; changes made while DoDataExchange fills
        // the fields are passed over.
        if (feld && !m_fuellt)
            AendernFaerben(true);
        return TRUE;
    }
    // The slope is released on leaving the field, not at each keystroke. UpdateData reads all
    // fields, so if one of them is refused, the slope field keeps its state.
    if (code == EN_KILLFOCUS && id == IdRegressionFest) {
        if (UpdateData(TRUE))
            SteigungFreigeben();
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case IdNeu: Neu(); return TRUE;
        case IdAendern: Aendern(); return TRUE;
        case IdLoeschen: Loeschen(); return TRUE;
        default: break;
        }
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

// A click that leaves no row selected changes nothing, because ZeileUebernehmen then finds no set.
BOOL CAuswLinearkombiParameterDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto const* kopf = reinterpret_cast<NMHDR const*>(lParam);
    if (kopf != nullptr && kopf->idFrom == static_cast<UINT_PTR>(IdListe) && kopf->code == NM_CLICK) {
        ZeileUebernehmen();
        *pResult = 0;
        return TRUE;
    }
    return CDialog3d::OnNotify(wParam, lParam, pResult);
}

// Adds the contents of the fields as a new set. With write protection the fields are not even
// read, since the first half of the condition already ends the call.
void CAuswLinearkombiParameterDialog::Neu() {
    if (!m_schreiben || !UpdateData(TRUE))
        return;
    AendernFaerben(false);
    if (m_name.IsEmpty()) {
        AfxMessageBox(PellionLoadString(SatzTextNameFehlt), MB_ICONSTOP);
        return;
    }
    CAuswLinearkombiParametersatz const neu = SatzAusFeldern();
    // A name can be added only once; a taken one is reported and the list stays unchanged.
    if (SatzMitNamen(neu.name) != nullptr) {
        AfxMessageBox(PellionFormatString(SatzTextNameVergeben, neu.name), MB_ICONSTOP);
        return;
    }
    saetze.push_back(neu);
    ListeFuellen();
    // The rebuilt list has no selection, so the new set is selected by its name, ready for OK.
    NamenWaehlen(neu.name);
}

void CAuswLinearkombiParameterDialog::Aendern() {
    if (!m_schreiben)
        return;
    AendernFaerben(false);
    // Held across UpdateData and then written through; this works because nothing in between adds
    // or removes a set.
    CAuswLinearkombiParametersatz* satz = GewaehlterSatz();
    if (satz == nullptr) {
        AfxMessageBox(PellionLoadString(SatzTextEintragWaehlen));
        return;
    }
    // Refused fields or an empty name leave the set untouched, as it is overwritten only after
    // both checks.
    if (!UpdateData(TRUE))
        return;
    if (m_name.IsEmpty()) {
        AfxMessageBox(PellionLoadString(SatzTextNameFehlt), MB_ICONSTOP);
        return;
    }
    *satz = SatzAusFeldern();
    CString const name = satz->name;
    ListeFuellen();
    NamenWaehlen(name);
}

void CAuswLinearkombiParameterDialog::Loeschen() {
    if (!m_schreiben)
        return;
    AendernFaerben(false);
    CAuswLinearkombiParametersatz const* satz = GewaehlterSatz();
    if (satz == nullptr) {
        AfxMessageBox(PellionLoadString(SatzTextEintragWaehlen));
        return;
    }
    if (AfxMessageBox(PellionFormatString(SatzTextWirklichLoeschen, satz->name), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // A copy, because satz points into the very vector from which SatzEntfernen removes the set.
    CAuswLinearkombiParametersatz const weg(*satz);
    SatzEntfernen(weg);
    // After this no row is selected, so Ändern, Löschen and OK ask for an entry until one is
    // chosen.
    ListeFuellen();
}

void CAuswLinearkombiParameterDialog::Speichern() {
    // Under write protection the list cannot be edited, but it and the chosen set are stored.
    SaetzeSpeichern();
}

// The result is the selected set as it stands in the list. The fields are not read, so typed
// values count only after Neu or Ändern has taken them over.
void CAuswLinearkombiParameterDialog::OnOK() {
    CAuswLinearkombiParametersatz const* satz = GewaehlterSatz();
    if (satz == nullptr) {
        AfxMessageBox(PellionLoadString(SatzTextEintragWaehlen), MB_ICONINFORMATION);
        return;
    }
    // Assigned before the storing, since the chosen set is stored along with the list.
    m_Parametersatz = *satz;
    Speichern();
    EndDialog(IDOK);
}

// Changes already made to the list are stored here as well; only m_Parametersatz keeps its former
// value.
void CAuswLinearkombiParameterDialog::OnCancel() {
    Speichern();
    CDialog3d::OnCancel();
}

// ---- CAuswerteParameterMwDialog ----

CAuswerteParameterMwDialog::CAuswerteParameterMwDialog(CWnd* parent) : CDialog3d(PellionUiDLL, kTemplateId, parent) {
    // Loaded on construction, so the variables hold their values before the first exchange shows
    // them in the fields.
    Laden(CSeaBase::ApplicationSea());
}

BOOL CAuswerteParameterMwDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    // Bounds the steps of the arrows at 0 and 100.
    for (int id : {int(IdSpinMw), int(IdSpinSa)})
        if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(id)))
            spin->SetRange32(0, 100);
    return TRUE;
}

// Factor and offset are tested for finite values right after their transfer. The exchange ends at
// the first refused field, and OnOK then neither stores nor closes.
void CAuswerteParameterMwDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdFaktor, faktor);
    SatzEndlichPruefen(pDX, IdFaktor, faktor);
    DDX_Text(pDX, IdFarbeMw, farbeMw);
    DDX_Text(pDX, IdFarbeSa, farbeSa);
    DDX_Text(pDX, IdOffset, offset);
    SatzEndlichPruefen(pDX, IdOffset, offset);
}

// The only place where these values are stored, so leaving by cancel keeps the earlier ones in the
// application sea.
void CAuswerteParameterMwDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    Speichern(CSeaBase::ApplicationSea());
    EndDialog(IDOK);
}
