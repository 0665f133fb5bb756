/*
 * Runs a modal dialog that writes one key and value for a whole selection of measurements.
 * Choosing a key loads its values, rebuilds the last list column and stores the key's name;
 * choosing a value releases the write button. Typed texts first have to become entries of the
 * database through NeuesElement, which then continues in the same handlers as a choice by hand.
 * The password check, the two edit flags and the selection in the value box together decide which
 * buttons are enabled. The list must be filled before a key's column can be shown, which fixes the
 * order in OnInitDialog.
 */
#include "archive-presentation/ui/data-dialogs/AddInfoEditorDialog.h"

#include "archive-presentation/ui/PellionUiLibrary.h"
#include "archive-presentation/ui/database/MessungenListe.h"

#include "production-database/TemporaryTable.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Static.h"

namespace {

// The number is packed into the pointer itself, so the result must only be passed on as a resource
// id and never read as a string.
wchar_t const* ZusatzText(unsigned id) { return MAKEINTRESOURCEW(id); }

using Zusatz = CAddInfoEditorDialog;
constexpr DWORD kZusatzKnopf = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;

// The write button is the default button and OK a plain one, so Enter aims at writing, not at
// closing. In the multi-line value edit ES_WANTRETURN makes Enter insert a line break instead. The
// height of 90 given to the combo boxes includes their opened lists.
const DialogTemplate kZusatzVorlage{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME,
    0,
    0,
    0,
    300,
    222,
    ZusatzText(14590),
    nullptr,
    0,
    {
        {WC_STATIC, Zusatz::IdText, ZusatzText(14591), WS_VISIBLE, 7, 7, 286, 10},
        {WC_LISTVIEW, Zusatz::IdListe, L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 20,
         286, 100},
        {WC_STATIC, Zusatz::IdSchluesselText, ZusatzText(14592), WS_VISIBLE, 7, 126, 140, 10},
        {WC_COMBOBOX, Zusatz::IdSchluessel, L"",
         CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 7, 137, 140, 90},
        {WC_BUTTON, Zusatz::IdNeuerSchluessel, ZusatzText(14595), kZusatzKnopf | WS_DISABLED, 7, 154, 80, 14},
        {WC_STATIC, Zusatz::IdPasswortText, ZusatzText(14594), WS_VISIBLE, 7, 173, 140, 10},
        {WC_EDIT, Zusatz::IdPasswort, L"", ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 184,
         140, 13},
        {WC_STATIC, Zusatz::IdWertText, ZusatzText(14593), WS_VISIBLE, 153, 126, 140, 10},
        {WC_COMBOBOX, Zusatz::IdWerte, L"", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 153,
         137, 140, 90},
        {WC_BUTTON, Zusatz::IdNeuerWert, ZusatzText(14596), kZusatzKnopf | WS_DISABLED, 153, 154, 80, 14},
        {WC_EDIT, Zusatz::IdWert, L"",
         ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 153, 173,
         140, 24},
        {WC_BUTTON, IDOK, ZusatzText(14598), kZusatzKnopf, 7, 202, 60, 14},
        {WC_BUTTON, Zusatz::IdEintragen, ZusatzText(14597), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE | WS_DISABLED,
         233, 202, 60, 14},
    }};
// Must follow kZusatzVorlage, since objects of one file are built in the order of their
// definition. The id is the one the constructor passes to CDialog3d.
const platform::ui::DialogTemplateRegistration g_zusatzVorlage(Zusatz::kTemplateId, kZusatzVorlage);

}  // namespace

BEGIN_MESSAGE_MAP(CAddInfoEditorDialog, CDialog3d)
ON_CBN_SELCHANGE(CAddInfoEditorDialog::IdSchluessel, OnSchluesselGewaehlt)
ON_CBN_EDITCHANGE(CAddInfoEditorDialog::IdSchluessel, OnSchluesselGeaendert)
ON_CBN_SELCHANGE(CAddInfoEditorDialog::IdWerte, OnWertGewaehlt)
ON_EN_CHANGE(CAddInfoEditorDialog::IdWert, OnWertGeaendert)
ON_EN_CHANGE(CAddInfoEditorDialog::IdPasswort, OnPasswortGeaendert)
ON_BN_CLICKED(CAddInfoEditorDialog::IdEintragen, OnEintragen)
ON_BN_CLICKED(CAddInfoEditorDialog::IdNeuerSchluessel, OnNeuerSchluessel)
ON_BN_CLICKED(CAddInfoEditorDialog::IdNeuerWert, OnNeuerWert)
END_MESSAGE_MAP()

CAddInfoEditorDialog::CAddInfoEditorDialog(CTemporaryTable& selection, CString const& password, CWnd* parent)
    : CDialog3d(PellionUiDLL, kTemplateId, parent), CPasswordSecuredDialog(password, &m_passwort, &m_eintragen),
      m_table(&selection), m_main(selection.Settings()), m_schreiber(selection) {}

CAddInfoEditorDialog::~CAddInfoEditorDialog() = default;

// Only binds the controls to their members; no values are exchanged. The texts are read and set
// directly on the controls, and the assistants, which point to these members, can work only once
// the binding is done.
void CAddInfoEditorDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdEintragen, m_eintragen);
    DDX_Control(pDX, IdNeuerSchluessel, m_neuerSchluessel);
    DDX_Control(pDX, IdNeuerWert, m_neuerWert);
    DDX_Control(pDX, IdPasswort, m_passwort);
    DDX_Control(pDX, IdWert, m_wert);
    DDX_Control(pDX, IdSchluessel, m_schluessel);
    DDX_Control(pDX, IdWerte, m_werte);
    DDX_Control(pDX, IdListe, m_liste);
}

void CAddInfoEditorDialog::Fehler(CDatabaseAccessorException const& fehler) {
    AfxMessageBox(fehler.ErrorMessage(), MB_OK | MB_ICONERROR);
}

// The base call comes first because it runs DoDataExchange, and everything after it uses the bound
// controls.
BOOL CAddInfoEditorDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    D3dLayoutChild(IdText, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdListe, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    // The list above takes the gained height, while the key fields share the left half of the
    // bottom and the value fields the right half.
    for (int id : {IdSchluesselText, IdSchluessel, IdNeuerSchluessel, IdPasswortText, IdPasswort})
        D3dLayoutChild(id, CEdges::BOTTOM() | CEdges::LEFT_HALF());
    for (int id : {IdWertText, IdWerte, IdNeuerWert, IdWert})
        D3dLayoutChild(id, CEdges::BOTTOM() | CEdges::RIGHT_HALF());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdEintragen, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);

    // A failure here is shown but does not stop the dialog: it opens with no keys loaded, and the
    // list is still filled.
    try {
        CIdNamePairList schluessel;
        m_main.GetAdditionalKeys(schluessel, false);
        m_schluesselAssistent.SetItems(schluessel);
    } catch (CDatabaseAccessorException const& fehler) {
        Fehler(fehler);
    }
    m_werteAssistent.Clear();
    m_eintragen.EnableWindow(FALSE);
    m_neuerSchluessel.EnableWindow(FALSE);
    m_neuerWert.EnableWindow(FALSE);
    MessungenListeFuellen(*m_table, &m_assistent);
    // The count right after the filling is the index of the column still to be added: with five
    // columns, 0 to 4, the key's values go to column 5. It has to be taken before
    // SchluesselMerken, which may already add that column.
    m_schluesselSpalte = m_assistent.GetColumnCount();
    EintragenFreigeben();
    // Comes last, since restoring a key runs OnSchluesselGewaehlt, which needs the rows of the
    // list and the column index.
    SchluesselMerken(false);
    return TRUE;
}

// Looks at the value and the password only; whether a key is chosen is checked in OnEintragen.
void CAddInfoEditorDialog::EintragenFreigeben() {
    const bool frei = !m_werteAssistent.GetSelectedItem().IsWildcard() && IsPasswordCorrect();
    m_eintragen.EnableWindow(frei ? TRUE : FALSE);
}

// Each button needs its own edit flag and the password; the && binds before the ?:. Choosing an
// entry clears the flag, because the shown text then belongs to an existing entry.
void CAddInfoEditorDialog::NeuKnoepfeFreigeben() {
    const bool passwort = IsPasswordCorrect();
    m_neuerSchluessel.EnableWindow(m_schluesselEditiert && passwort ? TRUE : FALSE);
    m_neuerWert.EnableWindow(m_wertEditiert && passwort ? TRUE : FALSE);
}

void CAddInfoEditorDialog::OnSchluesselGewaehlt() {
    const CIdNamePair key = m_schluesselAssistent.GetSelectedItem();
    // Without a real key only the value choice is emptied; the shown column and the remembered key
    // stay as they were.
    if (key.IsWildcard()) {
        m_werteAssistent.Clear();
        return;
    }
    try {
        // Not used by name: the object lives to the end of the try block and so spans the query of
        // the values.
        COpenConnection verbindung = m_table->GetOpenConnection();
        CIdNamePairList werte;
        m_main.GetAdditionalValues(werte, key.ID(), false);
        m_werteAssistent.SetItems(werte);
    } catch (CDatabaseAccessorException const& fehler) {
        m_werteAssistent.Clear();
        Fehler(fehler);
    }
    // Called directly because the value list has just been exchanged. If it now has no selection,
    // this disables the write button.
    OnWertGewaehlt();
    SpalteZeigen(key);
    m_schluesselEditiert = false;
    NeuKnoepfeFreigeben();
    SchluesselMerken(true);
}

void CAddInfoEditorDialog::OnWertGewaehlt() {
    const CIdNamePair wert = m_werteAssistent.GetSelectedItem();
    if (wert.IsWildcard()) {
        m_eintragen.EnableWindow(FALSE);
        return;
    }
    // Has to stand before the steps below: a change notice from this edit runs OnWertGeaendert,
    // which sets the flag and disables the write button, and those steps bring back the state of a
    // chosen value.
    m_wert.SetWindowText(wert.Name());
    EintragenFreigeben();
    m_wertEditiert = false;
    NeuKnoepfeFreigeben();
}

void CAddInfoEditorDialog::OnSchluesselGeaendert() {
    m_schluesselEditiert = true;
    NeuKnoepfeFreigeben();
}

// The typed text is not the value selected in the value box, and writing uses the id of that
// selection. The write button is therefore disabled until the two agree again through a choice or
// a new entry.
void CAddInfoEditorDialog::OnWertGeaendert() {
    m_wertEditiert = true;
    NeuKnoepfeFreigeben();
    m_eintragen.EnableWindow(FALSE);
}

void CAddInfoEditorDialog::OnPasswortGeaendert() {
    EintragenFreigeben();
    NeuKnoepfeFreigeben();
}

void CAddInfoEditorDialog::OnEintragen() {
    const CIdNamePair key = m_schluesselAssistent.GetSelectedItem();
    const CIdNamePair wert = m_werteAssistent.GetSelectedItem();
    // Enter reaches here also while the button is disabled.
    if (key.IsWildcard() || wert.IsWildcard() || !m_eintragen.IsWindowEnabled() || !IsPasswordCorrect())
        return;
    // Trim works on this copy, so a value of blanks alone also leads to the question, while what
    // is written is the id of the unchanged entry.
    CString name = wert.Name();
    if (name.Trim().IsEmpty()) {
        CString frage = PellionUiText(295);
        frage.Replace(L"%1", key.Name());
        if (AfxMessageBox(frage, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    try {
        COpenConnection verbindung = m_table->GetOpenConnection();
        m_schreiber.WertEintragen(key.ID(), wert.ID());
    } catch (CDatabaseAccessorException const& fehler) {
        Fehler(fehler);
    }
    // Runs after a failure too, so that the column is read again from the database instead of
    // showing what was intended.
    SpalteZeigen(key);
}

void CAddInfoEditorDialog::OnNeuerSchluessel() {
    NeuesElement(CMember::ADDITIONAL_KEY);
    m_werte.SetFocus();
}

void CAddInfoEditorDialog::OnNeuerWert() {
    NeuesElement(CMember::ADDITIONAL_VALUE);
    m_eintragen.SetFocus();
}

// Fetches the id for the typed text, makes sure that the box holds an entry with this id, selects
// it and then goes on as if the user had chosen it.
void CAddInfoEditorDialog::NeuesElement(CMember member) {
    const bool schluessel = member == CMember::ADDITIONAL_KEY;
    // The id tables are changed only with the password, as the values are.
    if (!IsPasswordCorrect())
        return;
    CString text;
    (schluessel ? static_cast<CWnd&>(m_schluessel) : static_cast<CWnd&>(m_wert)).GetWindowText(text);
    long id = 0;
    // The handlers are tried in order, so the overflow with its own message stands ahead of the
    // general one. Both leave before the boxes are touched.
    try {
        id = m_schreiber.ElementId(member, text);
    } catch (CDatabaseAccessorOverflowException const&) {
        AfxMessageBox(PellionUiText(32824), MB_OK);
        return;
    } catch (CDatabaseAccessorException const& fehler) {
        Fehler(fehler);
        return;
    }
    CComboBoxAssistant& assistent = schluessel ? m_schluesselAssistent : m_werteAssistent;
    // Selecting first shows whether the id is already listed. Only if another or no entry is
    // selected afterwards is the text added, so an entered text that exists in the box does not
    // appear twice.
    assistent.SelectById(id);
    if (assistent.GetSelectedItem().ID() != id) {
        assistent.AddItem(CIdNamePair(id, text, member));
        assistent.SelectById(id);
    }
    // The handler is called by hand because a selection made by the program sends no
    // CBN_SELCHANGE. For a key this also loads its values and shows its column.
    if (schluessel)
        OnSchluesselGewaehlt();
    else
        OnWertGewaehlt();
}

// Replaces the last column by the values of the given key. Before OnInitDialog has filled the list
// the index is -1 and nothing happens.
void CAddInfoEditorDialog::SpalteZeigen(CIdNamePair const& key) {
    if (m_schluesselSpalte < 0)
        return;
    // Cuts the list back to the columns of the filling, so the column added next gets exactly the
    // index m_schluesselSpalte: six columns with index 5 become five, and the new one is number 5
    // again.
    while (m_assistent.GetColumnCount() > m_schluesselSpalte)
        m_assistent.DeleteColumn(m_assistent.GetColumnCount() - 1);
    m_assistent.AddColumn(key.Name(), LVCFMT_LEFT, key.Name());
    const int spalte = m_schluesselSpalte;
    // Starts with the heading so that the column is never narrower than it. The longest text is
    // picked by its number of characters.
    CString laengster = key.Name();
    const int zeilen = static_cast<int>(m_assistent.size());
    try {
        CMainDataTable::CAdditionalReader leser = m_main.GetAdditionalColumn(*m_table, key);
        // List and reader are walked side by side in one pass, which needs both in the same order
        // of measurements. With rows 3, 5, 7 and values 3:a, 3:b, 7:c, row 3 gets a and b is
        // skipped, row 5 stays empty because the reader already stands at 7, and row 7 gets c.
        bool steht = !leser.first->Empty();
        for (int zeile = 0; zeile < zeilen; ++zeile) {
            const long ident = m_assistent.GetTag(zeile);
            // steht is tested first, so no reader row is looked at once the reader has run out;
            // the remaining rows are emptied.
            if (!steht || leser.second->m_ident.m_value != ident) {
                m_assistent.SetValue(zeile, spalte, CString());
                continue;
            }
            const CString wert = leser.second->m_value.m_value;
            m_assistent.SetValue(zeile, spalte, wert);
            if (wert.GetLength() > laengster.GetLength())
                laengster = wert;
            // Further values of the same measurement are passed over.
            while ((steht = leser.first->MoveNext()) && leser.second->m_ident.m_value == ident) {
            }
        }
    } catch (CDatabaseAccessorException const& fehler) {
        Fehler(fehler);
    }
    m_assistent.SetColumnWidth(spalte, laengster);
}

// Stores the chosen key with true and restores it with false. Without an application sea nothing
// is remembered.
void CAddInfoEditorDialog::SchluesselMerken(bool speichern) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    if (speichern) {
        const CIdNamePair key = m_schluesselAssistent.GetSelectedItem();
        // No real key is stored as an empty text, which the reading side takes as nothing
        // remembered.
        sea->LookupSetString(kSchluesselEintrag, key.IsWildcard() ? CString() : key.Name(), 0);
        return;
    }
    const CString gemerkt = sea->LookupGetString(kSchluesselEintrag, 0, CString());
    if (gemerkt.IsEmpty())
        return;
    // Compared by name, not by id. A key that is no longer in the box simply leaves the dialog
    // without a choice.
    for (int item = 0; item < m_schluessel.GetCount(); ++item) {
        CString text;
        m_schluessel.GetLBText(item, text);
        if (text == gemerkt) {
            m_schluessel.SetCurSel(item);
            // SetCurSel sends no notification, so the values and the column have to be brought up
            // through the handler.
            OnSchluesselGewaehlt();
            return;
        }
    }
}
