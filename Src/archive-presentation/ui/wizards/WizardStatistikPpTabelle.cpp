/*
 * Lets the user pick the columns, heading line and legend column, and has the table and legend
 * texts built from the sheet's data. The choices are the sheet's stored options, reached by
 * reference, so sheet must be non-null and outlive the dialog's use. The check boxes work on the
 * array spalte, which is packed into the stored bit mask after a click and unpacked before the
 * boxes are shown. Two flags say whether each text still matches the choice: a change clears one,
 * a finished build sets it, and OK builds whatever is not up to date. The build also works without
 * a window, from the stored options alone.
 */
#include "archive-presentation/ui/wizards/WizardStatistikPpTabelle.h"

#include "archive-presentation/statistics/StatistikWizardDaten.h"
#include "archive-presentation/ui/KnopfBilder.h"
#include "archive-presentation/ui/PellionUiLibrary.h"
#include "archive-presentation/ui/wizards/WizardStatistikPS.h"
#include "archive-presentation/ui/wizards/WizardTexte.h"

#include "platform/core/Resources.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

namespace {

using StTabelle = CWizardStatistikPpTabelle;

// Texts of PellionUi's string table: caption, groups, label, heading switch, the buttons and
// the twelve column check boxes in bit order.
enum : UINT {
    kStTitel = 15100,
    kStSpaltenGruppe = 15101,
    kStLegendenGruppe = 15102,
    kStLegendenHinweis = 15103,
    kStKopf = 15104,
    kStAnzeigen = 15105,
    // First of kSpalten consecutive ids: column i takes kStSpalte0 + i, so column 11 uses 15117.
    // An id inserted in between would shift the labels against the mask bits.
    kStSpalte0 = 15106
};

// The result is a resource id packed into a pointer, not readable text; it must not be
// dereferenced.
wchar_t const* StText(UINT id) { return MAKEINTRESOURCEW(id); }

constexpr DWORD kStPruefen = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kStBildKnopf = BS_PUSHBUTTON | BS_ICON | WS_TABSTOP | WS_VISIBLE;

// The template is built by a function because the column check boxes are appended in a loop. For i
// = 5 the box has id kSpaltenIds[5] = 1474 and stands at x = 15 + 80 * 1 = 95, y = 18 + 14 * 1 =
// 32.
DialogTemplate StVorlage() {
    DialogTemplate vorlage{
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
        0,
        0,
        0,
        262,
        190,
        StText(kStTitel),
        nullptr,
        0,
        {
            {WC_BUTTON, StTabelle::IdSpaltenGruppe, StText(kStSpaltenGruppe), BS_GROUPBOX | WS_VISIBLE, 7, 5, 248, 106},
            {WC_BUTTON, StTabelle::IdLegendenGruppe, StText(kStLegendenGruppe), BS_GROUPBOX | WS_VISIBLE, 7, 116, 248,
             48},
            {WC_STATIC, UINT(-1), StText(kStLegendenHinweis), WS_VISIBLE, 15, 129, 200, 9},
            {WC_COMBOBOX, StTabelle::IdLegendenSpalte, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 15,
             142, 120, 100},
            {WC_BUTTON, StTabelle::IdLegendeAnzeigen, StText(kStAnzeigen), kStBildKnopf, 225, 140, 20, 16},
            {WC_BUTTON, StTabelle::IdKopf, StText(kStKopf), kStPruefen, 15, 90, 150, 10},
            {WC_BUTTON, StTabelle::IdTabelleAnzeigen, StText(kStAnzeigen), kStBildKnopf, 225, 88, 20, 16},
            {WC_BUTTON, IDOK, MAKEINTRESOURCEW(42010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 200, 170, 55, 14},
        }};
    // Three columns of four check boxes: the text columns, then the numbers.
    for (int i = 0; i < StTabelle::kSpalten; ++i)
        vorlage.items.push_back({WC_BUTTON, UINT(StTabelle::kSpaltenIds[i]), StText(kStSpalte0 + UINT(i)), kStPruefen,
                                 short(15 + 80 * (i / 4)), short(18 + 14 * (i % 4)), 76, 10});
    return vorlage;
}
// Must stay above the registration: objects of one source file are constructed in the order of
// their definition, and the registration uses this one.
const DialogTemplate kStVorlage = StVorlage();
const platform::ui::DialogTemplateRegistration g_stVorlage(StTabelle::kTemplateId, kStVorlage);

}  // namespace

BEGIN_MESSAGE_MAP(CWizardStatistikPpTabelle, CDialog3d)
ON_BN_CLICKED(CWizardStatistikPpTabelle::IdTabelleAnzeigen, OnTabelleAnzeigen)
ON_BN_CLICKED(CWizardStatistikPpTabelle::IdLegendeAnzeigen, OnLegendeAnzeigen)
ON_CONTROL_RANGE(BN_CLICKED, 1471, 1483, OnSpalte)
ON_BN_CLICKED(CWizardStatistikPpTabelle::IdKopf, OnKopf)
ON_CBN_SELCHANGE(CWizardStatistikPpTabelle::IdLegendenSpalte, OnLegendenSpalte)
END_MESSAGE_MAP()

CWizardStatistikPpTabelle::CWizardStatistikPpTabelle(CWizardStatistikPS* sheet_)
    : CDialog3d(PellionUiDLL, kTemplateId, sheet_), sheet(sheet_) {
    // The titles are fetched once; the first kLegendenSpalten of them fill the legend box later.
    for (int i = 0; i < kSpalten; ++i)
        spaltenTitel[i] = statistik_tabelle::Titel(i);
}

// The window goes while the object is still whole; after this body the control members are
// destroyed.
CWizardStatistikPpTabelle::~CWizardStatistikPpTabelle() {
    if (IsWindow())
        DestroyWindow();
}

// These three return references into the stored options, so an assignment through them takes
// effect at once and is not undone by Cancel.
int& CWizardStatistikPpTabelle::SpaltenMaske() { return sheet->daten.optionen.spalten; }
int& CWizardStatistikPpTabelle::Kopf() { return sheet->daten.optionen.ueberschrift; }
int& CWizardStatistikPpTabelle::LegendenSpalte() { return sheet->daten.optionen.legendenSpalte; }

// Ticked columns 0, 2 and 5 give 1 + 4 + 32 = 37. The mask is replaced whole, so bits from
// kSpalten upwards end up cleared.
void CWizardStatistikPpTabelle::SpaltenFlagsBilden() {
    int maske = 0;
    for (int i = 0; i < kSpalten; ++i)
        if (spalte[i] != 0)
            maske |= 1 << i;
    SpaltenMaske() = maske;
}

// The way back: a mask of 37 sets the fields 0, 2 and 5 to 1 and the others to 0.
void CWizardStatistikPpTabelle::SpaltenFlagsVerteilen() {
    for (int i = 0; i < kSpalten; ++i)
        spalte[i] = (SpaltenMaske() >> i) & 1;
}

void CWizardStatistikPpTabelle::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdLegendenSpalte, legendenAuswahl);
    DDX_Control(pDX, IdLegendeAnzeigen, legendeAnzeigen);
    DDX_Control(pDX, IdTabelleAnzeigen, tabelleAnzeigen);
    for (int i = 0; i < kSpalten; ++i)
        DDX_Check(pDX, kSpaltenIds[i], spalte[i]);
    // The heading switch is bound directly to the stored option, whereas the columns stop in
    // spalte until SpaltenFlagsBilden packs them. The legend selection is not exchanged here; the
    // handlers read it from the box.
    DDX_Check(pDX, IdKopf, Kopf());
}

BOOL CWizardStatistikPpTabelle::OnInitDialog() {
    // Has to precede the base call, whose data exchange copies the fields into the check boxes.
    SpaltenFlagsVerteilen();
    CDialog3d::OnInitDialog();
    SetWindowText(PellionUiWizardText(kStTitel));
    legendeAnzeigen.SetIcon(PellionKnopfBild(kAnzeigenBild));
    tabelleAnzeigen.SetIcon(PellionKnopfBild(kAnzeigenBild));
    legendenAuswahl.ResetContent();
    // The box is created without CBS_SORT, so an item's index equals its column number and can be
    // stored as the legend column unchanged.
    for (int i = 0; i < kLegendenSpalten; ++i)
        legendenAuswahl.AddString(spaltenTitel[i]);
    legendenAuswahl.SetCurSel(LegendenSpalte());
    // Nothing counts as built when the dialog opens, so OK builds both texts even if no control
    // was touched.
    tabelleGebaut = legendeGebaut = false;
    return TRUE;
}

void CWizardStatistikPpTabelle::OnSpalte(UINT id) {
    // The range holds the group box too.
    if (id == UINT(IdSpaltenGruppe))
        return;
    // The control ids do not follow the bit order, so all the boxes are read again instead of
    // deriving a bit from id.
    UpdateData(TRUE);
    SpaltenFlagsBilden();
    tabelleGebaut = false;
}

void CWizardStatistikPpTabelle::OnKopf() {
    // The heading belongs to the table's choice: OK builds the table again.
    UpdateData(TRUE);
    tabelleGebaut = false;
}

// The stored legend column keeps its old value until OK or the legend's show button reads the box.
void CWizardStatistikPpTabelle::OnLegendenSpalte() {
    // So that OK takes the new legend column.
    legendeGebaut = false;
}

void CWizardStatistikPpTabelle::OnTabelleAnzeigen() {
    UpdateData(TRUE);
    TabellenTextBilden();
}

void CWizardStatistikPpTabelle::OnLegendeAnzeigen() {
    UpdateData(TRUE);
    const int auswahl = legendenAuswahl.GetCurSel();
    // With nothing selected the stored column stays as it is.
    if (auswahl != CB_ERR)
        LegendenSpalte() = auswahl;
    LegendeBilden();
}

void CWizardStatistikPpTabelle::OnOK() {
    // A text already built with its show button and not changed since is not built a second time.
    if (!tabelleGebaut) {
        UpdateData(TRUE);
        TabellenTextBilden();
    }
    if (!legendeGebaut) {
        UpdateData(TRUE);
        const int auswahl = legendenAuswahl.GetCurSel();
        if (auswahl != CB_ERR)
            LegendenSpalte() = auswahl;
        LegendeBilden();
    }
    CDialog3d::OnOK();
}

void CWizardStatistikPpTabelle::TabellenTextBilden() {
    // Returning here leaves tabelleGebaut false, so a later OK tries again.
    if (!sheet->daten.TabelleAnzeigen())
        return;
    // Without the window the check fields may be older than the stored mask (settings read,
    // dialog never opened): then the mask holds.
    if (GetSafeHwnd() != nullptr)
        SpaltenFlagsBilden();
    else
        SpaltenFlagsVerteilen();
    statistik_tabelle::Tabelle tabelle;
    statistik_tabelle::TabelleAusgeben(sheet->daten, SpaltenMaske(), Kopf() != 0, &tabelle);
    kopfzeile = tabelle.kopfzeile;
    tabelleGebaut = true;
}

void CWizardStatistikPpTabelle::LegendeBilden() {
    if (!sheet->daten.LegendeAnzeigen())
        return;
    statistik_tabelle::LegendeAusgeben(sheet->daten, LegendenSpalte());
    legendeGebaut = true;
}

CString CWizardStatistikPpTabelle::LegendenText(const CStatistikKennwert& c) const {
    return statistik_tabelle::LegendenText(c, sheet->daten.optionen.legendenSpalte);
}

// Goes past both flags: the data may have changed even if the choice has not.
void CWizardStatistikPpTabelle::TabelleAktualisieren() {
    TabellenTextBilden();
    LegendeBilden();
}
