/*
 * Edits the name and text pairs of an archive's additional information. The list is the working
 * copy: typing, adding and deleting change rows and fields, and the store behind info is written
 * when OK is pressed. The mode decides how OK writes: in place (0) or for an archive copy (1), and
 * adding or deleting an entry forces the copy. A flag, m_fuellen, is set while the code itself
 * fills the fields, so that the resulting change messages do not pass for user input. Static
 * objects register the template, the images and the presentation's editor callback for as long as
 * the library is loaded.
 */
#include "archive-presentation/ui/wizards/ZusatzinfoEditDialog.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/presentation/PraesentationFenster.h"
#include "archive-presentation/ui/PellionUiLibrary.h"
#include "archive-presentation/ui/wizards/WizardTexte.h"

#include "archive/GtrInfoStore.h"

#include "dialog-toolkit/ui/DialogResizer.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ImageResources.h"

#include <string>

namespace {

using Editor = CZusatzinfoEditDialog;

// Text ids, apart from kEditorBilder, which names the image strip registered below.
enum : UINT {
    kEditorTitel = 14473,
    kEditorModus = 14474,
    kEditorInPlace = 14475,
    kEditorKopie = 14476,
    kEditorNeu = 14477,
    kEditorLoeschen = 14478,
    kEditorAbbruch = 14479,
    kEditorZuLang = 14481,
    kEditorGekuerzt = 14482,
    kEditorBilder = 14472,
    kEditorSpalteName = 42241,
    kEditorSpalteWert = 42242
};

// The engine library's text.
constexpr unsigned kTextAuswaehlen = 37;

constexpr DWORD kEditorKnopf = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kEditorFeld = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kEditorVorlage{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    360,
    200,
    MAKEINTRESOURCEW(kEditorTitel),
    nullptr,
    0,
    {
        {WC_LISTVIEW, Editor::IdListe, L"",
         LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 7, 260, 130},
        {WC_BUTTON, Editor::IdModus, MAKEINTRESOURCEW(kEditorModus), BS_GROUPBOX | WS_VISIBLE, 275, 4, 78, 44},
        {WC_BUTTON, Editor::IdInPlace, MAKEINTRESOURCEW(kEditorInPlace),
         BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 281, 16, 68, 10},
        {WC_BUTTON, Editor::IdKopie, MAKEINTRESOURCEW(kEditorKopie), BS_AUTORADIOBUTTON | WS_VISIBLE, 281, 30, 68, 10},
        {WC_EDIT, Editor::IdName, L"", kEditorFeld | ES_READONLY, 7, 142, 260, 13},
        {WC_EDIT, Editor::IdWert, L"", kEditorFeld, 7, 159, 260, 13},
        {WC_BUTTON, Editor::IdNeu, MAKEINTRESOURCEW(kEditorNeu), kEditorKnopf, 275, 110, 78, 14},
        {WC_EDIT, Editor::IdNeuerName, L"", kEditorFeld, 275, 126, 78, 13},
        {WC_BUTTON, Editor::IdLoeschen, MAKEINTRESOURCEW(kEditorLoeschen), kEditorKnopf, 275, 145, 78, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(kEditorAbbruch), kEditorKnopf, 236, 180, 55, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(42010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 298, 180, 55, 14},
    }};
const platform::ui::DialogTemplateRegistration g_editorVorlage(Editor::kTemplateId, kEditorVorlage);

// The entries' images, 12 x 12 on magenta: unchanged (empty), unused, changed (a red dot).
std::string EditorBilderXpm() {
    // The header announces 36 x 12 pixels, two colours and one character per pixel: three images
    // of 12 x 12 side by side.
    std::string xpm = "/* XPM */\nstatic char* zusatz[] = {\n\"36 12 2 1\",\n\"m c #FF00FF\",\n\"r c #D02020\",\n";
    for (int y = 0; y < 12; ++y) {
        std::string zeile(36, 'm');
        // The third image begins at column 24. In row y = 6 the test (x - 6)² <= 12 holds for x =
        // 3 to 9, which colours columns 27 to 33; rows above 3 and below 9 stay empty.
        for (int x = 0; x < 12; ++x)
            if ((x - 6) * (x - 6) + (y - 6) * (y - 6) <= 12)
                zeile[size_t(24 + x)] = 'r';
        // The last row, y = 11, closes without a comma, as the array initialiser ends there.
        xpm += "\"" + zeile + (y == 11 ? "\"\n" : "\",\n");
    }
    return xpm + "};\n";
}
// The registration below is given this string's buffer, so the string must be constructed first
// and outlive it. The order of definition ensures both.
std::string const g_editorBilderXpm = EditorBilderXpm();
const platform::ui::ImageResourceRegistration g_editorBilder(platform::ui::ImageResourceKind::Bitmap, kEditorBilder,
                                                             g_editorBilderXpm.data(), g_editorBilderXpm.size());

CString Gekuerzt(CString const& text) {
    return text.GetLength() > Editor::MaxLaenge ? text.Left(Editor::MaxLaenge) : text;
}

// The presentation's editor of additional information while the library is loaded: `kopie`
// asks for the archive copy only on the way in and says which mode was chosen on the way out.
struct EditorAnbindung {
    EditorAnbindung() {
        pellion::SetZusatzinfoEditor([](CGtrInfoStore& info, bool& kopie) {
            CZusatzinfoEditDialog dialog(nullptr);
            dialog.info = &info;
            dialog.nurKopie = kopie;
            // False for Cancel and for OK without a change; kopie then keeps the value it came
            // with. Switching the mode alone does not count as a change.
            if (dialog.DoModal() != IDOK || !dialog.modified)
                return false;
            kopie = dialog.modus == 1;
            return true;
        });
    }
    // Removes the callback before the library's code goes away; the presentation would otherwise
    // keep a pointer into unloaded code.
    ~EditorAnbindung() { pellion::SetZusatzinfoEditor(nullptr); }
} const g_editorAnbindung;

}  // namespace

BEGIN_MESSAGE_MAP(CZusatzinfoEditDialog, CDialog3d)
ON_NOTIFY(NM_CLICK, CZusatzinfoEditDialog::IdListe, OnListeGeklickt)
ON_BN_CLICKED(CZusatzinfoEditDialog::IdInPlace, OnModus)
ON_BN_CLICKED(CZusatzinfoEditDialog::IdKopie, OnModus)
ON_EN_CHANGE(CZusatzinfoEditDialog::IdWert, OnWertGeaendert)
ON_BN_CLICKED(CZusatzinfoEditDialog::IdNeu, OnNeu)
ON_BN_CLICKED(CZusatzinfoEditDialog::IdLoeschen, OnLoeschen)
END_MESSAGE_MAP()

CZusatzinfoEditDialog::CZusatzinfoEditDialog(CWnd* parent) : CDialog3d(PellionUiDLL, kTemplateId, parent) {
    SetDialogTitle(L"\"Weitere Informationen\" bearbeiten");
    // The image strip is looked up through the current resource handle, so that is switched to
    // this library for the loading and put back afterwards; otherwise later lookups elsewhere
    // would search here. The mask colour RGB(255, 0, 255) is the strip's #FF00FF.
    HINSTANCE const vorher = AfxGetResourceHandle();
    AfxSetResourceHandle(PellionUiDLL.hResource);
    m_bilder.Create(kEditorBilder, 12, 0, RGB(255, 0, 255));
    m_bilder.SetBkColor(::GetSysColor(COLOR_WINDOW));
    AfxSetResourceHandle(vorher);
}

CZusatzinfoEditDialog::~CZusatzinfoEditDialog() = default;

void CZusatzinfoEditDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdListe, liste);
    DDX_Text(pDX, IdName, name);
    DDX_Text(pDX, IdWert, wert);
    // The two modes: in place (0) and archive copy (1).
    if (pDX->m_bSaveAndValidate) {
        // One radio button is enough for reading, since the two exclude each other; with neither
        // checked the mode is 0.
        modus = IsDlgButtonChecked(IdKopie) == BST_CHECKED ? 1 : 0;
    } else {
        CheckDlgButton(IdInPlace, modus == 0 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IdKopie, modus == 1 ? BST_CHECKED : BST_UNCHECKED);
    }
    DDX_Text(pDX, IdNeuerName, neuerName);
}

BOOL CZusatzinfoEditDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetWindowText(PellionUiWizardText(kEditorTitel));
    D3dLayoutChild(IdListe, CRect(0, 0, 10000, 10000));
    D3dLayoutChild(IdName, CRect(0, 10000, 10000, 10000));
    D3dLayoutChild(IdWert, CRect(0, 10000, 10000, 10000));
    for (int id : {int(IdModus), int(IdInPlace), int(IdKopie)})
        D3dLayoutChild(id, CRect(10000, 0, 10000, 0));
    for (int id : {int(IdNeu), int(IdNeuerName), int(IdLoeschen), int(IDCANCEL), int(IDOK)})
        D3dLayoutChild(id, CRect(10000, 10000, 10000, 10000));
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    // A caller that allows the copy alone gets mode 1 with the in-place button greyed, so the user
    // cannot switch back.
    if (nurKopie) {
        modus = 1;
        UpdateData(FALSE);
        NurKopieErzwingen();
    }
    liste.SetImageList(&m_bilder, LVSIL_SMALL);
    liste.SetFullRowSelect();
    liste.InsertColumn(0, PellionUiWizardText(kEditorSpalteName), LVCFMT_LEFT, 110);
    liste.InsertColumn(1, PellionUiWizardText(kEditorSpalteWert), LVCFMT_LEFT, 200);
    // The exchange at the end writes the value field, which sends a change message; the flag keeps
    // OnWertGeaendert from treating it as an edit.
    m_fuellen = true;
    if (info != nullptr) {
        CMapStringToString* paare = info->ZusatzInfos();
        // GetNextAssoc moves p on and makes it null after the last pair. The rows appear in the
        // map's order, which is not alphabetical.
        for (POSITION p = paare->GetStartPosition(); p != nullptr;) {
            CString schluessel, text;
            paare->GetNextAssoc(p, schluessel, text);
            int const z = liste.InsertItem(liste.GetItemCount(), schluessel);
            liste.SetItemImage(z, 0, BildUnveraendert);
            liste.SetItemText(z, 1, text);
        }
    }
    UpdateData(FALSE);
    m_fuellen = false;
    return TRUE;
}

// One-way: the dialog does not free the in-place button again. This sets just the field, so an
// UpdateData(TRUE) before the next UpdateData(FALSE) would read the old mode back from the radio
// buttons.
void CZusatzinfoEditDialog::NurKopieErzwingen() {
    modus = 1;
    if (CWnd* knopf = GetDlgItem(IdInPlace))
        knopf->EnableWindow(FALSE);
}

void CZusatzinfoEditDialog::OnListeGeklickt(NMHDR*, LRESULT* ergebnis) {
    if (ergebnis != nullptr)
        *ergebnis = 0;
    // The name identifies the entry and is not edited here, so its field is greyed even when the
    // click hit no row.
    if (CWnd* feld = GetDlgItem(IdName))
        feld->EnableWindow(FALSE);
    int const z = liste.GetSelectedItem();
    if (z < 0)
        return;
    // Without the flag, showing a row's text would mark that row as changed.
    m_fuellen = true;
    name = liste.GetItemText(z, 0);
    wert = liste.GetItemText(z, 1);
    neuerName.Empty();
    UpdateData(FALSE);
    m_fuellen = false;
}

void CZusatzinfoEditDialog::OnModus() { UpdateData(TRUE); }

// Runs on each change of the value field and carries the text into the selected row straight away,
// so there is no separate apply step. Without a selected row the text stays in the field.
void CZusatzinfoEditDialog::OnWertGeaendert() {
    if (m_fuellen)
        return;
    UpdateData(TRUE);
    int const z = liste.GetSelectedItem();
    if (z < 0)
        return;
    liste.SetItemText(z, 0, name);
    liste.SetItemImage(z, 0, BildGeaendert);
    liste.SetItemText(z, 1, wert);
    modified = true;
}

void CZusatzinfoEditDialog::OnNeu() {
    UpdateData(TRUE);
    // Names are stored without spaces and colons: "Core run: 3" becomes "Core_run-_3".
    neuerName.Replace(L" ", L"_");
    neuerName.Replace(L":", L"-");
    // Comes after the fields were read, as reading sets the mode from the buttons. OK will then
    // write the new entry with ZusatzInfoSetzen.
    NurKopieErzwingen();
    name = neuerName;
    // A placeholder that is stored like any other text unless the user types over it.
    wert = L"?";
    neuerName.Empty();
    m_fuellen = true;
    UpdateData(FALSE);
    int const z = liste.InsertItem(liste.GetItemCount(), name);
    liste.SetItemImage(z, 0, BildGeaendert);
    liste.SetItemText(z, 1, wert);
    // Selecting the new row makes the next typing in the value field go to it.
    liste.SetItemState(z, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    liste.EnsureVisible(z, FALSE);
    m_fuellen = false;
    modified = true;
}

void CZusatzinfoEditDialog::OnLoeschen() {
    UpdateData(TRUE);
    int const z = liste.GetSelectedItem();
    // The name field is filled by a click on a row or by adding one; if it is empty, no entry has
    // been chosen.
    if (z < 0 || name.IsEmpty()) {
        AfxMessageBox(PellionLoadString(kTextAuswaehlen), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The row is about to vanish, so the name is kept for OK, which still has to empty the entry
    // in the store.
    geloeschte.AddTail(name);
    liste.DeleteItem(z);
    NurKopieErzwingen();
    name.Empty();
    wert.Empty();
    neuerName.Empty();
    // The emptied value field must not count as an edit of a row.
    m_fuellen = true;
    UpdateData(FALSE);
    m_fuellen = false;
    modified = true;
}

void CZusatzinfoEditDialog::OnOK() {
    UpdateData(TRUE);
    // Without a store there is nothing to write, and OK merely closes.
    if (info == nullptr) {
        CDialog3d::OnOK();
        return;
    }
    // Texts beyond the list's room are cut: said before anything changes.
    bool zuLangFuerListe = false;
    // All rows are checked before the first write, so answering No leaves the store as it was and
    // the dialog open.
    for (int z = 0; z < liste.GetItemCount(); ++z)
        zuLangFuerListe = zuLangFuerListe || liste.GetItemText(z, 0).GetLength() > MaxLaenge ||
                          liste.GetItemText(z, 1).GetLength() > MaxLaenge;
    if (zuLangFuerListe && AfxMessageBox(PellionUiWizardText(kEditorGekuerzt), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    bool zuLang = false;
    for (int z = 0; z < liste.GetItemCount(); ++z) {
        CString const schluessel = Gekuerzt(liste.GetItemText(z, 0));
        CString const text = Gekuerzt(liste.GetItemText(z, 1));
        // In copy mode the pair is simply set. In place the store can refuse a text; the refusal
        // is remembered and the remaining rows are still written, so the question comes once
        // instead of per row.
        if (modus == 1)
            info->ZusatzInfoSetzen(schluessel, text);
        else if (!info->ZusatzInfoAendern(schluessel, text, false))
            zuLang = true;
    }
    // A deleted entry keeps its name with an empty text.
    for (POSITION p = geloeschte.GetHeadPosition(); p != nullptr;)
        info->ZusatzInfoAendern(geloeschte.GetNext(p), CString(), false);
    // Answering No keeps the dialog open with its rows. The next OK goes through them all again,
    // so texts shortened in the meantime get another try.
    if (zuLang && AfxMessageBox(PellionUiWizardText(kEditorZuLang), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CDialog3d::OnOK();
}
