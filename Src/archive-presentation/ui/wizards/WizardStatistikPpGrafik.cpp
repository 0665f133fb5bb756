/*
 * Lets the user switch the statistics' graphical outputs on or off and assign graphic modules to
 * them. The switches are the sheet's own options, reached by reference through Schalter, so a
 * click changes the sheet at once. A selection button leads through OnWahl to GrafikZuordnen,
 * which opens the assignment dialog on one of the sheet's data boxes and then has
 * ZuordnungenAnzeigen read the texts from the boxes again. The sheet pointer should be set before
 * the dialog opens; without it the switches work on substitutes and the texts stay empty.
 */
#include "archive-presentation/ui/wizards/WizardStatistikPpGrafik.h"

#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/statistics/StatistikWizardDaten.h"
#include "archive-presentation/ui/PellionUiLibrary.h"
#include "archive-presentation/ui/layouts/GraphikZuordnenDialog.h"
#include "archive-presentation/ui/wizards/WizardStatistikPS.h"

#include "graphic-modules/GraphMod.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

namespace {

using SgDialog = CWizardStatistikPpGrafik;

// Texts of PellionUi's string table: the dialog's caption and controls.
enum : UINT {
    kGrafikTitel = 15010,
    kGrafikHinweis = 15011,
    kGrafikMehrere = 15012,
    kGrafikZeitreihe = 15013,
    kGrafikVerteilung = 15014,
    kGrafikSummen = 15015,
    kGrafikTabelle = 15016,
    kGrafikLegende = 15017,
    kGrafikWahl = 15018,
    kGrafikWahlKurz = 15019
};

// The returned pointer is a packed string id and not a text, so it may only go where a resource id
// is accepted.
wchar_t const* SgText(UINT id) { return MAKEINTRESOURCEW(id); }

// For labels that are never addressed. The label of the sum field has an id of its own instead,
// because it is enabled and disabled together with its field.
constexpr UINT kSgStatisch = UINT(-1);
constexpr DWORD kSgText = WS_VISIBLE;
constexpr DWORD kSgKnopf = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kSgSchalter = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kSgFeld = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kSgVorlage{
    DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    300,
    196,
    SgText(kGrafikTitel),
    nullptr,
    8,
    {
        {WC_STATIC, kSgStatisch, SgText(kGrafikHinweis), kSgText, 7, 6, 286, 9},
        {WC_STATIC, kSgStatisch, SgText(kGrafikMehrere), kSgText, 7, 16, 286, 9},
        {WC_BUTTON, SgDialog::IdZeitreiheAn, SgText(kGrafikZeitreihe), kSgSchalter, 7, 32, 200, 10},
        {WC_EDIT, SgDialog::IdZeitreihe, L"", kSgFeld, 17, 44, 220, 13},
        {WC_BUTTON, SgDialog::IdZeitreiheWahl, SgText(kGrafikWahl), kSgKnopf, 243, 44, 50, 13},
        {WC_BUTTON, SgDialog::IdVerteilungAn, SgText(kGrafikVerteilung), kSgSchalter, 7, 64, 200, 10},
        {WC_EDIT, SgDialog::IdVerteilung, L"", kSgFeld, 17, 76, 220, 13},
        {WC_BUTTON, SgDialog::IdVerteilungWahl, SgText(kGrafikWahl), kSgKnopf, 243, 76, 50, 13},
        {WC_STATIC, SgDialog::IdSummenText, SgText(kGrafikSummen), kSgText, 17, 94, 200, 9},
        {WC_EDIT, SgDialog::IdSummen, L"", kSgFeld, 17, 105, 220, 13},
        {WC_BUTTON, SgDialog::IdSummenWahl, SgText(kGrafikWahlKurz), kSgKnopf, 243, 105, 50, 13},
        {WC_BUTTON, SgDialog::IdTabelleAn, SgText(kGrafikTabelle), kSgSchalter, 7, 125, 200, 10},
        {WC_EDIT, SgDialog::IdTabelle, L"", kSgFeld, 17, 137, 220, 13},
        {WC_BUTTON, SgDialog::IdTabelleWahl, SgText(kGrafikWahl), kSgKnopf, 243, 137, 50, 13},
        {WC_BUTTON, SgDialog::IdLegendeAn, SgText(kGrafikLegende), kSgSchalter, 7, 157, 200, 10},
        {WC_EDIT, SgDialog::IdLegende, L"", kSgFeld, 17, 169, 220, 13},
        {WC_BUTTON, SgDialog::IdLegendeWahl, SgText(kGrafikWahlKurz), kSgKnopf, 243, 169, 50, 13},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(42010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 243, 6, 50, 14},
    }};
// Has to stay below kSgVorlage, since objects of one source file are initialised in the order they
// are defined.
const platform::ui::DialogTemplateRegistration g_sgVorlage(SgDialog::kTemplateId, kSgVorlage);

}  // namespace

BEGIN_MESSAGE_MAP(CWizardStatistikPpGrafik, CDialog3d)
ON_BN_CLICKED(CWizardStatistikPpGrafik::IdZeitreiheAn, OnSchalter)
ON_BN_CLICKED(CWizardStatistikPpGrafik::IdVerteilungAn, OnSchalter)
ON_BN_CLICKED(CWizardStatistikPpGrafik::IdTabelleAn, OnSchalter)
ON_BN_CLICKED(CWizardStatistikPpGrafik::IdLegendeAn, OnSchalter)
ON_CONTROL_RANGE(BN_CLICKED, CWizardStatistikPpGrafik::IdZeitreiheWahl, CWizardStatistikPpGrafik::IdSummenWahl, OnWahl)
END_MESSAGE_MAP()

CWizardStatistikPpGrafik::CWizardStatistikPpGrafik(CWnd* parent) : CDialog3d(PellionUiDLL, kTemplateId, parent) {}

// Returns a reference so that DDX_Check can write through it. The index is 0 for the time series,
// 1 for the distribution, 2 for the table and 3 for the legend, and it also indexes m_ersatz when
// there is no sheet, so it must stay within 0 to 3.
int& CWizardStatistikPpGrafik::Schalter(int i) {
    if (sheet == nullptr)
        return m_ersatz[i];
    CStatistikWizardDaten::Optionen& o = sheet->daten.optionen;
    switch (i) {
    case 0: return o.zeitreihe;
    case 1: return o.verteilung;
    case 2: return o.tabelle;
    default: return o.legende;
    }
}

void CWizardStatistikPpGrafik::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdSummenText, summenText);
    DDX_Control(pDX, IdSummenWahl, summenWahl);
    DDX_Control(pDX, IdSummen, summen);
    DDX_Control(pDX, IdZeitreihe, zeitreihe);
    DDX_Control(pDX, IdZeitreiheWahl, zeitreiheWahl);
    DDX_Control(pDX, IdVerteilung, verteilung);
    DDX_Control(pDX, IdVerteilungWahl, verteilungWahl);
    DDX_Control(pDX, IdTabelle, tabelle);
    DDX_Control(pDX, IdTabelleWahl, tabelleWahl);
    DDX_Control(pDX, IdLegende, legende);
    DDX_Control(pDX, IdLegendeWahl, legendeWahl);
    // The edit fields only display assignments. Text typed into them reaches these strings but no
    // data box, and the next ZuordnungenAnzeigen replaces it.
    DDX_Text(pDX, IdLegende, legendeText);
    DDX_Check(pDX, IdLegendeAn, Schalter(3));
    DDX_Text(pDX, IdTabelle, tabelleText);
    DDX_Check(pDX, IdTabelleAn, Schalter(2));
    DDX_Text(pDX, IdVerteilung, verteilungText);
    DDX_Check(pDX, IdVerteilungAn, Schalter(1));
    DDX_Text(pDX, IdZeitreihe, zeitreiheText);
    DDX_Check(pDX, IdZeitreiheAn, Schalter(0));
    DDX_Text(pDX, IdSummen, summenTextInhalt);
}

BOOL CWizardStatistikPpGrafik::OnInitDialog() {
    // The base call attaches the control members to their windows and sets the check boxes; before
    // it, SteuerelementeFreigeben would find no control windows to enable.
    CDialog3d::OnInitDialog();
    SteuerelementeFreigeben();
    ZuordnungenAnzeigen();
    return TRUE;
}

void CWizardStatistikPpGrafik::OnOK() { CDialog3d::OnOK(); }

void CWizardStatistikPpGrafik::OnSchalter() {
    // Fetches the new check state first, because SteuerelementeFreigeben reads the options and not
    // the check boxes. The options are changed from here on, whichever way the dialog is closed
    // later.
    UpdateData(TRUE);
    SteuerelementeFreigeben();
}

void CWizardStatistikPpGrafik::SteuerelementeFreigeben() {
    if (GetSafeHwnd() == nullptr)
        return;
    auto freigeben = [](bool an, std::initializer_list<CWnd*> fenster) {
        for (CWnd* f : fenster)
            if (f->GetSafeHwnd() != nullptr)
                f->EnableWindow(an ? TRUE : FALSE);
    };
    freigeben(Schalter(0) != 0, {&zeitreihe, &zeitreiheWahl});
    // The sum distribution has no check box of its own and follows the switch of the distribution,
    // so one click changes five controls.
    freigeben(Schalter(1) != 0, {&verteilung, &verteilungWahl, &summenText, &summen, &summenWahl});
    freigeben(Schalter(2) != 0, {&tabelle, &tabelleWahl});
    freigeben(Schalter(3) != 0, {&legende, &legendeWahl});
}

CString CWizardStatistikPpGrafik::ZuordnungsText(const CDatenBox& box) {
    CString text;
    // GetNextAssoc moves p on before the entry is examined, so skipping a null module cannot stall
    // the loop. The map has no defined order, so the order of the names in the text is not fixed
    // either.
    for (POSITION p = box.graphZuordnungen.GetStartPosition(); p != nullptr;) {
        CString code;
        void* zeiger = nullptr;
        box.graphZuordnungen.GetNextAssoc(p, code, zeiger);
        // The map holds untyped pointers. The cast is right only if they were stored as CModule
        // pointers, and the dynamic_cast below builds on it.
        auto* modul = static_cast<CModule*>(zeiger);
        if (modul == nullptr)
            continue;
        auto* grafik = dynamic_cast<CGraphMod*>(modul);
        CGraphMod* oben = grafik != nullptr ? grafik->TopGraphModule() : nullptr;
        if (!text.IsEmpty())
            text += L", ";
        // Gives "top module / module", with entries joined by a comma: two modules K and L below S
        // become "S / K, S / L". For a module that is no CGraphMod or has no top module the first
        // part is empty, leaving " / K".
        text += (oben != nullptr ? oben->UserIfName() : CString()) + L" / " + modul->UserIfName();
    }
    return text;
}

void CWizardStatistikPpGrafik::ZuordnungenAnzeigen() {
    // Emptied first so that no old texts remain when there is no sheet.
    zeitreiheText.Empty();
    verteilungText.Empty();
    summenTextInhalt.Empty();
    tabelleText.Empty();
    legendeText.Empty();
    if (sheet != nullptr) {
        const CStatistikWizardDaten& d = sheet->daten;
        zeitreiheText = ZuordnungsText(d.DatenBox(CStatistikWizardDaten::BoxZeitreihe));
        verteilungText = ZuordnungsText(d.DatenBox(CStatistikWizardDaten::BoxVerteilung));
        summenTextInhalt = ZuordnungsText(d.DatenBox(CStatistikWizardDaten::BoxSummenverteilung));
        tabelleText = ZuordnungsText(d.DatenBox(CStatistikWizardDaten::BoxTabelle));
        legendeText = ZuordnungsText(d.DatenBox(CStatistikWizardDaten::BoxLegende));
    }
    // This writes the check boxes back as well as the texts, so a caller must have fetched their
    // state beforehand, as GrafikZuordnen does.
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
}

// The dialog works on the address of the box, so the box has to outlive the modal call; OnWahl
// passes boxes that belong to the sheet. The result of DoModal is not needed, since the texts are
// read from the boxes again however the dialog ended.
void CWizardStatistikPpGrafik::GrafikZuordnen(CDatenBox& box) {
    UpdateData(TRUE);
    CGraphikZuordnenDialog dialog(nullptr, nullptr, nullptr, nullptr);
    CGtrArchivPresent* praesentation = sheet != nullptr ? sheet->Praesentation() : nullptr;
    // Without a sheet or a presentation the dialog gets a null layout root.
    dialog.LayoutWurzel(praesentation != nullptr ? praesentation->LayoutWurzel() : nullptr);
    dialog.Vorgabe(&box);
    dialog.DoModal();
    ZuordnungenAnzeigen();
}

bool CWizardStatistikPpGrafik::HatZuordnungen() const { return sheet != nullptr && sheet->daten.HatZuordnungen(); }

void CWizardStatistikPpGrafik::OnWahl(UINT id) {
    if (sheet == nullptr)
        return;
    // The message map sends a whole range of ids here, so an id that belongs to none of the five
    // buttons ends in the default branch and does nothing.
    switch (id) {
    case IdZeitreiheWahl: GrafikZuordnen(sheet->daten.DatenBox(CStatistikWizardDaten::BoxZeitreihe)); break;
    case IdVerteilungWahl: GrafikZuordnen(sheet->daten.DatenBox(CStatistikWizardDaten::BoxVerteilung)); break;
    case IdSummenWahl: GrafikZuordnen(sheet->daten.DatenBox(CStatistikWizardDaten::BoxSummenverteilung)); break;
    case IdTabelleWahl: GrafikZuordnen(sheet->daten.DatenBox(CStatistikWizardDaten::BoxTabelle)); break;
    case IdLegendeWahl: GrafikZuordnen(sheet->daten.DatenBox(CStatistikWizardDaten::BoxLegende)); break;
    default: break;
    }
}
