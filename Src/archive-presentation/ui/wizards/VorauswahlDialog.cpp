/*
 * Lets the user pick measurements from the dialog's own collection and marks the chosen ones
 * there. The caller fills the collection, runs the dialog and afterwards reads the marks and their
 * count. Each fill sorts the visible references into a fresh vector and hands their pointers to
 * the list rows, from which OnOK gets them back. The collection must therefore not lose references
 * while the list is filled.
 */
#include "archive-presentation/ui/wizards/VorauswahlDialog.h"

#include "archive-presentation/ui/PellionUiLibrary.h"
#include "archive-presentation/ui/wizards/WizardTexte.h"
#include "archive-presentation/ui/measurement-list/ListenBilder.h"

#include "dialog-toolkit/ui/DialogResizer.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

#include <cwchar>

namespace {

using Vorauswahl = CVorauswahlDialog;

// Texts of this library's string table: title, prompt, the five column headings.
enum : UINT {
    kVorauswahlTitel = 14464,
    kVorauswahlHinweis = 14465,
    // The heading ids are computed as this value plus the column index, 14466 to 14470, so the
    // five texts must stay consecutive and in column order.
    kVorauswahlSpalte0 = 14466
};
constexpr int kVorauswahlSpalten = 5;
constexpr int kVorauswahlBreiten[kVorauswahlSpalten] = {100, 80, 40, 40, 50};
// The state images of the list: none, marked.
constexpr int kBildNormal = 0;
constexpr int kBildMarkiert = 1;

const DialogTemplate kVorauswahlVorlage{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    0,
    0,
    0,
    330,
    200,
    MAKEINTRESOURCEW(kVorauswahlTitel),
    nullptr,
    0,
    {
        {WC_STATIC, 1000, MAKEINTRESOURCEW(kVorauswahlHinweis), WS_VISIBLE, 7, 6, 316, 10},
        {WC_LISTVIEW, Vorauswahl::IdListe, L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7,
         18, 316, 154},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(42010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 210, 179, 55, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(13785), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 268, 179, 55, 14},
    }};
const platform::ui::DialogTemplateRegistration g_vorauswahlVorlage(Vorauswahl::kTemplateId, kVorauswahlVorlage);

// Compares by character code, so case matters and digits are not read as numbers: "B" sorts before
// "a", and "10" before "9".
int Text(CString const& a, CString const& b) { return std::wcscmp(a.GetString(), b.GetString()); }

}  // namespace

int CVorauswahlDialog::s_spalte = 0;

BEGIN_MESSAGE_MAP(CVorauswahlDialog, CDialog3d)
ON_NOTIFY(LVN_COLUMNCLICK, CVorauswahlDialog::IdListe, OnSpalteGeklickt)
END_MESSAGE_MAP()

CVorauswahlDialog::CVorauswahlDialog(CWnd* parent) : CDialog3d(PellionUiDLL, kTemplateId, parent) {
    SetDialogTitle(PellionUiWizardText(kVorauswahlTitel));
}

CVorauswahlDialog::~CVorauswahlDialog() {
    if (IsWindow())
        DestroyWindow();
}

INT_PTR CVorauswahlDialog::DoModal() {
    // Counting starts afresh for each run, but marks already set on the references stay.
    markiert = 0;
    return CDialog3d::DoModal();
}

void CVorauswahlDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdListe, liste);
}

BOOL CVorauswahlDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetWindowText(PellionUiWizardText(kVorauswahlTitel));
    HINSTANCE const vorher = AfxGetResourceHandle();
    // The bitmap of the state images is looked up in this library's resources, so the resource
    // handle is switched for the loading and then put back.
    AfxSetResourceHandle(PellionUiDLL.hResource);
    if (m_bilder.GetSafeHandle() == nullptr) {
        m_bilder.Create(kListenZustandsBilder, kListenZustandsBreite, 0, RGB(255, 255, 255));
        m_bilder.SetBkColor(::GetSysColor(COLOR_WINDOW));
    }
    AfxSetResourceHandle(vorher);
    liste.SetImageList(&m_bilder, LVSIL_SMALL);
    liste.SetFullRowSelect();
    for (int s = 0; s < kVorauswahlSpalten; ++s)
        liste.InsertColumn(s, PellionUiWizardText(kVorauswahlSpalte0 + UINT(s)), LVCFMT_LEFT, kVorauswahlBreiten[s]);
    // -1 keeps the sort column of the last run, which s_spalte holds across instances.
    ListeFuellen(-1);
    // The bench column fills the remaining width.
    CRect feld;
    liste.GetClientRect(&feld);
    int belegt = 0;
    for (int s = 0; s + 1 < kVorauswahlSpalten; ++s)
        belegt += liste.GetColumnWidth(s);
    // With columns of 100, 80, 40 and 40 the first four take 260. A client width of 400 leaves
    // 140, which the last column gets; a width of 300 leaves only 40, so it keeps its 50.
    if (feld.Width() - belegt > kVorauswahlBreiten[kVorauswahlSpalten - 1])
        liste.SetColumnWidth(kVorauswahlSpalten - 1, feld.Width() - belegt);
    return TRUE;
}

bool CVorauswahlDialog::KleinerGleich(CMessungReferenz const& a, CMessungReferenz const& b, int spalte) {
    switch (spalte) {
    case 0: return a.Zeitpunkt() <= b.Zeitpunkt();
    case 1: return Text(a.Seriennummer(), b.Seriennummer()) <= 0;
    case 2: return Text(a.TypName(), b.TypName()) <= 0;
    // Result code 1 first; every other code equal.
    case 3: return a.BewertungCode() == 1 || b.BewertungCode() != 1;
    case 4: return Text(a.PrfstdName(), b.PrfstdName()) <= 0;
    // For an unknown column everything compares as equal, which lists the references in reverse
    // collection order.
    default: return true;
    }
}

std::vector<CMessungReferenz*> CVorauswahlDialog::Reihenfolge(CMessungReferenzSammlung const& sammlung, int spalte) {
    std::vector<CMessungReferenz*> zeilen;
    for (unsigned i = 0; i < sammlung.Anzahl(); ++i) {
        CMessungReferenz* messung = sammlung.Messung(i);
        if (messung == nullptr || messung->IstVerborgen())
            continue;
        // Binary search for the first listed reference that this one may precede. Times 10, 20 and
        // again 10 give first {10}, then {10, 20}; the second 10 passes the test against 20 and
        // against the first 10, so it lands at index 0. The comparison must stay "less than or
        // equal", or the order of equal ones changes.
        size_t lo = 0, hi = zeilen.size();
        while (lo < hi) {
            size_t const mitte = (lo + hi) / 2;
            if (KleinerGleich(*messung, *zeilen[mitte], spalte))
                hi = mitte;
            else
                lo = mitte + 1;
        }
        zeilen.insert(zeilen.begin() + std::ptrdiff_t(lo), messung);
    }
    return zeilen;
}

int CVorauswahlDialog::ListeFuellen(int spalte) {
    // The column is stored even without a window, so a choice made beforehand applies when the
    // dialog opens.
    if (spalte >= 0)
        s_spalte = spalte;
    if (liste.GetSafeHwnd() == nullptr)
        return int(sammlung.Anzahl());
    liste.DeleteAllItems();
    for (CMessungReferenz* messung : Reihenfolge(sammlung, s_spalte)) {
        int const z = liste.AddItem(messung->ZeitText(), messung);
        liste.SetItemImage(z, 0, messung->IstMarkiert() ? kBildMarkiert : kBildNormal);
        liste.SetItemText(z, 1, messung->Seriennummer());
        liste.SetItemText(z, 2, messung->TypName());
        liste.SetItemText(z, 3, messung->BewertungText());
        liste.SetItemText(z, 4, messung->PrfstdName());
    }
    // Hidden references count too, so the result can exceed the number of rows.
    return int(sammlung.Anzahl());
}

void CVorauswahlDialog::OnSpalteGeklickt(NMHDR* kopf, LRESULT* ergebnis) {
    if (ergebnis != nullptr)
        *ergebnis = 0;
    int const spalte = kopf != nullptr ? reinterpret_cast<NMLISTVIEW*>(kopf)->iSubItem : -1;
    if (spalte >= 0)
        ListeFuellen(spalte);
}

void CVorauswahlDialog::OnOK() {
    for (int z = 0; z < liste.GetItemCount(); ++z) {
        if ((liste.GetItemState(z, LVIS_SELECTED) & LVIS_SELECTED) == 0)
            continue;
        // The pointer is the one ListeFuellen gave to the row. A selected reference that was
        // marked before is counted again, and unselected ones keep their marks.
        if (auto* messung = static_cast<CMessungReferenz*>(const_cast<void*>(liste.GetItemDataPtr(z)))) {
            messung->Markieren(true);
            ++markiert;
        }
    }
    CDialog3d::OnOK();
}
