/*
 * Shows a modeless list window over a vector of data boxes that the data page owns and refills.
 * AuflistungZeigen makes or raises the window and then has AuflistungFuellen turn the vector into
 * rows, with the box pointer kept as item data. Sorting, double click and SelektierteZeilenBox go
 * back through that pointer, so the boxes must outlive the rows. The members vergleich and
 * referenzBox are inputs of the fill and are set by the page beforehand; gezeigt records that the
 * window is up and is cleared by OK, Cancel and AuflistungSchliessen.
 */
#include "archive-presentation/ui/DatenAuflistungDialog.h"

#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/data-page/DatenAuflistung.h"
#include "archive-presentation/ui/PellionUiLibrary.h"

#include "archive/DatenReferenz.h"

#include "dialog-toolkit/ui/DialogResizer.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

namespace {

using AuflistungFenster = CGtrArPrDatenAuflistung;

// The texts of the dialog: numbers of this library's string table, in the thread's language.
enum : UINT {
    kAuflistungTitel = 25301,
    kAuflistungAktualisieren = 25302,
    // "Typ", the six key parts, "Anzahl", "Wert", "Vorhanden in".
    kAuflistungSpalte0 = 25303,
    // Columns 0 to 7 use the consecutive numbers 25303 to 25310, reached by adding the column
    // index to kAuflistungSpalte0. Column 8 takes one of these two.
    kAuflistungWert = 25311,
    kAuflistungVorhanden = 25312
};

const DialogTemplate kAuflistungVorlage{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    420,
    220,
    MAKEINTRESOURCEW(kAuflistungTitel),
    nullptr,
    0,
    {
        {WC_LISTVIEW, AuflistungFenster::IdListe, L"",
         LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 5, 5, 410, 185},
        {WC_BUTTON, AuflistungFenster::IdAktualisieren, MAKEINTRESOURCEW(kAuflistungAktualisieren),
         BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 5, 198, 60, 16},
        {WC_EDIT, AuflistungFenster::IdZusammenfassung, L"", ES_READONLY | WS_BORDER | WS_VISIBLE, 150, 198, 120, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(42010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 355, 198, 60, 16},
    }};
// Runs during static initialisation, after the template above it because both stand in one source
// file in that order.
const platform::ui::DialogTemplateRegistration g_auflistungVorlage(AuflistungFenster::kTemplateId, kAuflistungVorlage);

// Counts the references that are neither null nor hidden; five entries with one null and one
// hidden give 3. A null box or a box without a reference list gives 0.
int AuflistungSichtbare(CDatenBox const* box) {
    int anzahl = 0;
    if (box != nullptr && box->datenReferenzBox != nullptr)
        for (unsigned i = 0; i < box->datenReferenzBox->Anzahl(); ++i)
            if (CDatenReferenz* r = (*box->datenReferenzBox)[i]; r != nullptr && !r->IstVerborgen())
                ++anzahl;
    return anzahl;
}

}  // namespace

BEGIN_MESSAGE_MAP(CGtrArPrDatenAuflistung, CDialog3d)
ON_WM_SIZE()
ON_BN_CLICKED(CGtrArPrDatenAuflistung::IdAktualisieren, OnAktualisieren)
ON_NOTIFY(LVN_COLUMNCLICK, CGtrArPrDatenAuflistung::IdListe, OnSpalteGeklickt)
END_MESSAGE_MAP()

CGtrArPrDatenAuflistung::CGtrArPrDatenAuflistung(std::vector<CDatenBox*>* boxen)
    : CDialog3d(PellionUiDLL, kTemplateId, nullptr), m_boxen(boxen) {
    SetDialogTitle(PellionUiText(kAuflistungTitel));
}

// The window goes while liste and the other members still exist; by the time the base destructor
// runs they are gone.
CGtrArPrDatenAuflistung::~CGtrArPrDatenAuflistung() {
    if (IsWindow())
        DestroyWindow();
}

// The first exchange attaches liste to its control. Until then its handle is null, which is what
// the fill and the column fitting test for.
void CGtrArPrDatenAuflistung::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdListe, liste);
    DDX_Text(pDX, IdZusammenfassung, zusammenfassung);
}

BOOL CGtrArPrDatenAuflistung::OnInitDialog() {
    CDialog3d::OnInitDialog();
    // The window manager knows the dialog by its German title; the caption is the language's.
    SetWindowText(PellionUiText(kAuflistungTitel));
    liste.SetFullRowSelect();
    liste.SetHeaderAutoCheckbox(false);
    liste.InsertColumn(0, PellionUiText(kAuflistungSpalte0), LVCFMT_LEFT, 170);
    for (int spalte = 1; spalte <= 6; ++spalte)
        liste.InsertColumn(spalte, PellionUiText(kAuflistungSpalte0 + UINT(spalte)), LVCFMT_LEFT, 70);
    liste.InsertColumn(7, PellionUiText(kAuflistungSpalte0 + 7), LVCFMT_RIGHT, 50);
    liste.InsertColumn(8, PellionUiText(vergleich ? kAuflistungVorhanden : kAuflistungWert), LVCFMT_RIGHT, 120);
    liste.m_DblClickCallback = [this](int zeile, int) {
        if (CDatenBox* box = liste.GetItemDataPtr(zeile))
            box->InfoZeigen();
    };
    // The list follows every edge; "Aktualisieren" stays bottom left, the summary bottom centre,
    // OK bottom right.
    D3dLayoutChild(IdListe, CRect(0, 0, 10000, 10000));
    // The four numbers say, in ten-thousandths, how far the left, top, right and bottom edges
    // follow a change of size. If the window grows by 100 in width, 5000 moves both sides of the
    // summary by 50 and so keeps its width.
    D3dLayoutChild(IdAktualisieren, CRect(0, 10000, 0, 10000));
    D3dLayoutChild(IdZusammenfassung, CRect(5000, 10000, 5000, 10000));
    D3dLayoutChild(IDOK, CRect(10000, 10000, 10000, 10000));
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    UpdateData(FALSE);
    return TRUE;
}

void CGtrArPrDatenAuflistung::AuflistungZeigen() {
    if (gezeigt && IsWindow()) {
        BringWindowToTop();
    } else {
        // Set before the window is made and taken back below if none came into being, so that a
        // later call tries again.
        gezeigt = true;
        DisplayDialog();
        if (IsWindow())
            ShowWindow(SW_SHOW);
        else
            gezeigt = false;
    }
    // Must follow the creation, because the list control exists only from then on. Without a
    // window the fill stops after updating the comparison values.
    AuflistungFuellen();
}

void CGtrArPrDatenAuflistung::AuflistungSchliessen() {
    if (!IsWindow())
        return;
    gezeigt = false;
    DestroyWindow();
}

// Reads the vector as it stands; the caller collects the boxes first, as BaumFuellen of the data
// page does.
void CGtrArPrDatenAuflistung::AuflistungAuffrischen() {
    if (gezeigt)
        AuflistungFuellen();
}

void CGtrArPrDatenAuflistung::AuflistungFuellen() {
    // Without a reference box there is nothing to compare with, so the flag itself drops to false
    // and the rows are formed as a plain listing.
    vergleich = vergleich && referenzBox != nullptr;
    referenzAnzahl = AuflistungSichtbare(referenzBox);
    if (liste.GetSafeHwnd() == nullptr)
        return;
    liste.DeleteAllItems();
    size_t const anzahl = m_boxen != nullptr ? m_boxen->size() : 0;
    liste.SetItemCount(int(anzahl));
    liste.SetBatchInsertMode(true);
    if (m_boxen != nullptr)
        for (CDatenBox* box : *m_boxen) {
            SDatenAuflistungZeile zeile;
            // A refused box gets no row. Row numbers can therefore differ from positions in the
            // vector, and the box is found through the item data instead.
            if (!CDatenAuflistung::ZeileBilden(box, vergleich, referenzBox, zeile))
                continue;
            int const z = liste.AddItem(zeile.spalten[0], box);
            for (int s = 1; s < SDatenAuflistungZeile::Spalten; ++s)
                liste.SetItemText(z, s, zeile.spalten[s]);
            liste.SetRowColors(z, RGB(0, 0, 0), RGB(zeile.rot, zeile.gruen, zeile.blau));
        }
    liste.SetBatchInsertMode(false);
    SpaltenAnpassen();
    zusammenfassung = CDatenAuflistung::Zusammenfassung(anzahl);
    UpdateData(FALSE);
}

CDatenBox* CGtrArPrDatenAuflistung::SelektierteZeilenBox() const {
    if (liste.GetSafeHwnd() == nullptr)
        return nullptr;
    int const zeile = liste.GetSelectedItem();
    return zeile >= 0 ? liste.GetItemDataPtr(zeile) : nullptr;
}

// Fits each column to the wider of its contents and its heading, replacing the widths given in
// OnInitDialog. A size message can arrive before the list is attached, hence the test.
void CGtrArPrDatenAuflistung::SpaltenAnpassen() {
    if (liste.GetSafeHwnd() == nullptr)
        return;
    for (int s = 0; s < liste.GetColumnCount(); ++s)
        liste.SetColumnWidth(s, LVSCW_AUTOSIZE_USEHEADER);
}

// SortItemsEx passes the current row numbers, not the item data, so the boxes are looked up by
// row. The third argument is the dialog itself.
int CGtrArPrDatenAuflistung::Vergleich(LPARAM a, LPARAM b, LPARAM daten) {
    auto const* fenster = reinterpret_cast<CGtrArPrDatenAuflistung const*>(daten);
    return CDatenAuflistung::Vergleichen(fenster->liste.GetItemDataPtr(int(a)), fenster->liste.GetItemDataPtr(int(b)),
                                         fenster->sortierSpalte);
}

void CGtrArPrDatenAuflistung::OnSpalteGeklickt(NMHDR* kopf, LRESULT* ergebnis) {
    if (ergebnis != nullptr)
        *ergebnis = 0;
    int const spalte = kopf != nullptr ? reinterpret_cast<NMLISTVIEW*>(kopf)->iSubItem : -1;
    if (spalte < 0 || spalte >= 8 || spalte == sortierSpalte)
        return;
    // Stored before the sort, because Vergleich reads the column from the dialog.
    sortierSpalte = spalte;
    liste.SortItemsEx(&CGtrArPrDatenAuflistung::Vergleich, reinterpret_cast<DWORD_PTR>(this));
}

void CGtrArPrDatenAuflistung::OnAktualisieren() {
    // The function may be unset, and calling an empty one would throw. If it returns false the
    // vector was not collected again and the rows stay.
    if (seiteSammeln && seiteSammeln())
        AuflistungFuellen();
}

void CGtrArPrDatenAuflistung::OnSize(UINT type, int cx, int cy) {
    CDialog3d::OnSize(type, cx, cy);
    SpaltenAnpassen();
}

// Destroys the window instead of calling the base, whose EndDialog would merely hide a modeless
// dialog.
void CGtrArPrDatenAuflistung::OnOK() {
    gezeigt = false;
    DestroyWindow();
}

void CGtrArPrDatenAuflistung::OnCancel() {
    gezeigt = false;
    DestroyWindow();
}
