/*
 * Shows an info list's value statistics as a three-column list in a modeless window, which the
 * statistics obtain through a factory registered here. The window holds no figures of its own:
 * showing it makes or raises the window, then fetches the rows from the statistics and rebuilds
 * the list. A heading click goes to the statistics first, and the list is rebuilt only if they
 * answer true. The statistics are held by reference, so they must outlive the window.
 */
#include "archive-presentation/ui/wizards/InfoWerteStatistikFenster.h"

#include "archive-presentation/ui/PellionUiLibrary.h"
#include "archive-presentation/ui/wizards/WizardTexte.h"

#include "dialog-toolkit/ui/DialogResizer.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

namespace {

using StatistikFenster = CInfoWerteStatistikFensterUi;

// Texts of this library's string table: the title and the three column headings.
enum : UINT {
    kStatistikTitel = 14460,
    kStatistikName = 14461,
    kStatistikAnzahl = 14462,
    kStatistikProzent = 14463
};

// The list covers the dialog but for a margin of 4 units: 4 + 232 + 4 = 240 across and 4 + 142 + 4
// = 150 down.
const DialogTemplate kStatistikVorlage{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    240,
    150,
    MAKEINTRESOURCEW(kStatistikTitel),
    nullptr,
    0,
    {
        {WC_LISTVIEW, StatistikFenster::IdListe, L"",
         LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 4, 4, 232, 142},
    }};
const platform::ui::DialogTemplateRegistration g_statistikVorlage(StatistikFenster::kTemplateId, kStatistikVorlage);

// The info lists' statistics get this window while the library is loaded.
struct StatistikMacher {
    StatistikMacher() {
        CInfoWerteStatistikDlg::FensterMacherSetzen([](CInfoWerteStatistikDlg& statistik) {
            return std::unique_ptr<CInfoWerteStatistikFenster>(
                std::make_unique<CInfoWerteStatistikFensterUi>(statistik));
        });
    }
    // Taking the factory back keeps the statistics from calling into this library once it is
    // unloaded.
    ~StatistikMacher() { CInfoWerteStatistikDlg::FensterMacherSetzen(nullptr); }
} const g_statistikMacher;

}  // namespace

BEGIN_MESSAGE_MAP(CInfoWerteStatistikFensterUi, CDialog3d)
ON_NOTIFY(LVN_COLUMNCLICK, CInfoWerteStatistikFensterUi::IdListe, OnSpalteGeklickt)
END_MESSAGE_MAP()

CInfoWerteStatistikFensterUi::CInfoWerteStatistikFensterUi(CInfoWerteStatistikDlg& statistik)
    : CDialog3d(PellionUiDLL, kTemplateId, nullptr), m_statistik(statistik) {
    SetDialogTitle(statistik.Titel());
}

CInfoWerteStatistikFensterUi::~CInfoWerteStatistikFensterUi() {
    // The window goes here, while liste and the reference to the statistics still exist; a base
    // destructor runs only after the members are gone.
    if (IsWindow())
        DestroyWindow();
}

void CInfoWerteStatistikFensterUi::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdListe, liste);
}

BOOL CInfoWerteStatistikFensterUi::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetWindowText(m_statistik.Titel());
    liste.SetFullRowSelect();
    liste.InsertColumn(0, PellionUiWizardText(kStatistikName), LVCFMT_LEFT, 110);
    liste.InsertColumn(1, PellionUiWizardText(kStatistikAnzahl), LVCFMT_RIGHT, 80);
    liste.InsertColumn(2, PellionUiWizardText(kStatistikProzent), LVCFMT_LEFT, 150);
    D3dLayoutChild(IdListe, CRect(0, 0, 10000, 10000));
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    return TRUE;
}

void CInfoWerteStatistikFensterUi::Zeigen() {
    // Both conditions count: if the window was destroyed without OnOK or OnCancel, gezeigt is
    // still true, and the missing window leads to a new one.
    if (gezeigt && IsWindow()) {
        BringWindowToTop();
    } else {
        gezeigt = true;
        DisplayDialog();
        if (IsWindow())
            ShowWindow(SW_SHOW);
        else
            gezeigt = false;
    }
    // Runs in both cases, so showing an open window also refreshes it. If creation failed, Fuellen
    // returns at its handle check.
    Fuellen();
}

void CInfoWerteStatistikFensterUi::Fuellen() {
    if (liste.GetSafeHwnd() == nullptr)
        return;
    liste.DeleteAllItems();
    std::vector<SInfoStatistikZeile> const zeilen = m_statistik.Zeilen();
    if (zeilen.empty())
        return;
    liste.SetItemCount(int(zeilen.size()));
    liste.SetBatchInsertMode(true);
    for (SInfoStatistikZeile const& zeile : zeilen) {
        // The row keeps the pointer to the entry, not to zeile, which ends with this function. The
        // entry is dereferenced unchecked, so every row needs one.
        int const z = liste.AddItem(zeile.text, zeile.eintrag, LONGLONG(zeile.eintrag->anzahl));
        liste.SetItemText(z, 1, zeile.anzahlText);
        // The format turns a value of 25 into "25%".
        liste.SetProgress(z, 2, true, L"%d%%");
        liste.UpdateProgress(z, 2, zeile.balken, zeile.prozent);
        liste.SetItemColors(z, 2, RGB(0, 0, 0), zeile.farbe, RGB(255, 255, 255));
    }
    liste.SetBatchInsertMode(false);
}

void CInfoWerteStatistikFensterUi::OnSpalteGeklickt(NMHDR* kopf, LRESULT* ergebnis) {
    if (ergebnis != nullptr)
        *ergebnis = 0;
    // The notification carries the column in iSubItem, so a click on the second heading gives 1;
    // without a header the statistics get -1.
    int const spalte = kopf != nullptr ? reinterpret_cast<NMLISTVIEW*>(kopf)->iSubItem : -1;
    if (m_statistik.SpalteGeklickt(spalte))
        Fuellen();
}

void CInfoWerteStatistikFensterUi::OnOK() {
    gezeigt = false;
    // A modeless window has to be destroyed, not merely ended like a modal one. The object lives
    // on, and the next Zeigen creates the window anew.
    DestroyWindow();
}

void CInfoWerteStatistikFensterUi::OnCancel() {
    gezeigt = false;
    DestroyWindow();
}
