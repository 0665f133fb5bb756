/*
 * Runs a five-page wizard that selects data, computes an evaluation by a chosen procedure, adds
 * information, shows the result in modules and saves it as an archive. The pages work on the one
 * CWizardAuswertung in the sheet. Its validity flag links them: a changed filter, data kind or
 * procedure invalidates the result, and Berechnen computes anew only when it is invalid. The sheet
 * runs either modally through DoModal or modelessly through Starten, and its buttons are handled
 * differently in the two cases. While the library is loaded, a static object at the end offers
 * this sheet to the presentation as its evaluation wizard.
 */
#include "archive-presentation/ui/wizards/AuswerteSheet.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/database/DatenbankSeite.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/ui/KnopfBilder.h"
#include "archive-presentation/ui/PellionUiLibrary.h"
#include "archive-presentation/ui/data-dialogs/AuswLinearkombiParameterDialog.h"
#include "archive-presentation/ui/wizards/WizardGemeinsam.h"
#include "archive-presentation/ui/wizards/WizardTexte.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Fundrel/ScopeColours.h"
#include "graphic-modules/GKeysTextBox.h"
#include "graphic-modules/GTextBox.h"
#include "production-database/IdNamePairs.h"
#include "result-views/Progress.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Icons.h"

#include <list>
#include <vector>

namespace {

// Texts of this library's string table.
enum : UINT {
    kAuswerteTitel = 42252,
    kAwDatenSeite = 14870,
    kAwVerfahrenSeite = 14871,
    kAwInfosSeite = 14872,
    kAwDarstellungSeite = 14873,
    kAwArchivSeite = 14874,
    kAwBerechnenFuer = 14875,
    kAwEinzelwerte = 14876,
    kAwVerlaeufe = 14877,
    kAwSpektren = 14878,
    kAwSpektrogramme = 14879,
    kAwNurMode = 14880,
    kAwNurKanal = 14881,
    kAwNurParameter = 14882,
    kAwVerfahrenWaehlen = 14884,
    kAwAuswahl = 14885,
    kAwFarbe = 14886,
    kAwRapport = 14887,
    kAwDarstellen = 14888,
    kAwNeuberechnung = 14889,
    kAwZeitpunkt = 14890,
    kAwSeriennummer = 14891,
    kAwTyp = 14892,
    kAwAlleKnopf = 14893,
    kAwPruefstand = 14894,
    kAwWeitereInfos = 14895,
    kAwBearbeiten = 14896,
    kAwInfoName = 14897,
    kAwTabelleIn = 14898,
    kAwWaehlen = 14899,
    kAwVerfahrenIn = 14900,
    kAwExtraRapport = 14901,
    kAwAusfuehren = 14902,
    kAwDatei = 14903,
    kAwDurchsuchen = 14904,
    kAwJetzt = 14905
};

// Texts of the engine's library.
enum : unsigned {
    // These ids are loaded with PellionLoadString, while those above go into the templates through
    // T or to the library's own text functions. The two sets must not be mixed up, as the same
    // number can mean another text there.
    kTextAllgemeineDaten = 26,
    kTextAktualisieren = 62,
    kTextWiedergabe = 93,
    kTextAuswertung = 207,
    kTextAlle = 210,
    kTextDateiWaehlen = 217,
    kTextTypLeer = 218,
    kTextOhneSpeichern = 32826
};
constexpr UINT kBildAktualisieren = 159;
constexpr UINT kBildWiedergabe = 166;
constexpr unsigned kTitelSpeichern = 44;

wchar_t const* T(UINT id) { return MAKEINTRESOURCEW(id); }

constexpr UINT kStatisch = UINT(-1);
constexpr DWORD kSeite = WS_CHILD | DS_CONTROL;
constexpr DWORD kText = WS_VISIBLE;
constexpr DWORD kGruppe = BS_GROUPBOX | WS_VISIBLE;
constexpr DWORD kKnopf = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
// BS_ICON shows an image in place of a caption, so buttons of this style have an empty text in the
// template and get their icon in OnInitDialog.
constexpr DWORD kBildKnopf = BS_PUSHBUTTON | BS_ICON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kHaken = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
// Filled by the program and read-only; without WS_TABSTOP the Tab key passes over it.
constexpr DWORD kNurLesen = ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_VISIBLE;
constexpr DWORD kListe = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kFarbListe = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;

// Group boxes come last: below the controls they frame.
using Daten = CWizardAuswertungPpDaten;
const DialogTemplate kDatenVorlage{
    kSeite,
    0,
    0,
    0,
    300,
    130,
    T(kAwDatenSeite),
    nullptr,
    0,
    {
        {WC_BUTTON, Daten::IdEinzelwerte, T(kAwEinzelwerte), kHaken, 14, 16, 270, 12},
        {WC_BUTTON, Daten::IdVerlaeufe, T(kAwVerlaeufe), kHaken, 14, 29, 270, 12},
        {WC_BUTTON, Daten::IdSpektren, T(kAwSpektren), kHaken, 14, 42, 270, 12},
        {WC_BUTTON, Daten::IdSpektrogramme, T(kAwSpektrogramme), kHaken, 14, 55, 270, 12},
        {WC_STATIC, kStatisch, T(kAwNurMode), kText, 8, 80, 100, 9},
        {WC_COMBOBOX, Daten::IdModes, L"", kListe, 110, 78, 184, 100},
        {WC_STATIC, kStatisch, T(kAwNurKanal), kText, 8, 97, 100, 9},
        {WC_EDIT, Daten::IdKanal, L"", kEdit, 110, 95, 184, 13},
        {WC_STATIC, kStatisch, T(kAwNurParameter), kText, 8, 114, 100, 9},
        {WC_EDIT, Daten::IdParameter, L"", kEdit, 110, 112, 184, 13},
        {WC_BUTTON, kStatisch, T(kAwBerechnenFuer), kGruppe, 6, 4, 288, 68},
    }};
// Has to follow the template it takes, since objects at namespace scope in one source file are
// built in the order of their definitions.
const platform::ui::DialogTemplateRegistration g_datenVorlage(Daten::kTemplateId, kDatenVorlage);

using Verfahren = CWizardAuswertungPpVerfahren;
// The colour list is owner-drawn and unsorted, so a position in it serves directly as colour
// index. The report list is sorted, and the code takes its choice by text and not by position.
const DialogTemplate kVerfahrenVorlage{
    kSeite,
    0,
    0,
    0,
    300,
    130,
    T(kAwVerfahrenSeite),
    nullptr,
    0,
    {
        {WC_STATIC, kStatisch, T(kAwVerfahrenWaehlen), kText, 8, 6, 200, 9},
        {WC_EDIT, Verfahren::IdName, L"", kNurLesen, 8, 17, 220, 13},
        {WC_BUTTON, Verfahren::IdWaehlen, T(kAwAuswahl), kKnopf, 234, 17, 60, 13},
        {WC_EDIT, Verfahren::IdFormel, L"", kNurLesen, 8, 33, 286, 13},
        {WC_STATIC, kStatisch, T(kAwFarbe), kText, 8, 56, 160, 9},
        {WC_COMBOBOX, Verfahren::IdFarben, L"", kFarbListe, 174, 54, 50, 120},
        {WC_STATIC, kStatisch, T(kAwRapport), kText, 8, 78, 160, 9},
        {WC_COMBOBOX, Verfahren::IdRapport, L"", kListe | CBS_SORT, 8, 89, 220, 120},
        {WC_BUTTON, Verfahren::IdDarstellen, T(kAwDarstellen), kKnopf, 234, 89, 60, 13},
        {WC_BUTTON, Verfahren::IdNeuberechnung, T(kAwNeuberechnung), kKnopf, 234, 112, 60, 14},
    }};
const platform::ui::DialogTemplateRegistration g_verfahrenVorlage(Verfahren::kTemplateId, kVerfahrenVorlage);

using Infos = CWizardAuswertungPpInfos;
const DialogTemplate kInfosVorlage{
    kSeite,
    0,
    0,
    0,
    300,
    130,
    T(kAwInfosSeite),
    nullptr,
    0,
    {
        {WC_STATIC, kStatisch, T(kAwZeitpunkt), kText, 8, 8, 80, 9},
        {DATETIMEPICK_CLASS, Infos::IdDatum, L"", DTS_SHORTDATEFORMAT | WS_TABSTOP | WS_VISIBLE, 92, 6, 80, 13},
        {DATETIMEPICK_CLASS, Infos::IdZeit, L"", DTS_TIMEFORMAT | WS_TABSTOP | WS_VISIBLE, 176, 6, 60, 13},
        {WC_STATIC, kStatisch, T(kAwSeriennummer), kText, 8, 26, 80, 9},
        {WC_EDIT, Infos::IdSerie, L"", kEdit, 92, 24, 144, 13},
        {WC_STATIC, kStatisch, T(kAwTyp), kText, 8, 44, 80, 9},
        {WC_COMBOBOX, Infos::IdTyp, L"", kListe, 92, 42, 144, 100},
        {WC_BUTTON, Infos::IdAlleTypen, T(kAwAlleKnopf), kKnopf, 242, 42, 52, 13},
        {WC_STATIC, kStatisch, T(kAwPruefstand), kText, 8, 62, 80, 9},
        {WC_COMBOBOX, Infos::IdPruefstand, L"", kListe, 92, 60, 144, 100},
        {WC_BUTTON, Infos::IdAllePruefstaende, T(kAwAlleKnopf), kKnopf, 242, 60, 52, 13},
        {WC_STATIC, kStatisch, T(kAwWeitereInfos), kText, 8, 82, 180, 9},
        {WC_BUTTON, Infos::IdBearbeiten, T(kAwBearbeiten), kKnopf, 194, 80, 100, 13},
        {WC_STATIC, kStatisch, T(kAwInfoName), kText, 8, 100, 286, 9},
        {WC_EDIT, Infos::IdInfoName, L"", kEdit, 8, 111, 286, 13},
    }};
const platform::ui::DialogTemplateRegistration g_infosVorlage(Infos::kTemplateId, kInfosVorlage);

using Darstellung = CWizardAuswertungPpDarstellung;
// IdAusfuehren is a check box that makes Next run the extra report, while the icon button
// IdExtraLos runs it at once.
const DialogTemplate kDarstellungVorlage{
    kSeite,
    0,
    0,
    0,
    300,
    130,
    T(kAwDarstellungSeite),
    nullptr,
    0,
    {
        {WC_EDIT, Darstellung::IdTabelleText, L"", kNurLesen, 14, 16, 170, 13},
        {WC_BUTTON, Darstellung::IdTabelleWaehlen, T(kAwWaehlen), kKnopf, 190, 16, 60, 13},
        {WC_BUTTON, Darstellung::IdTabelleAktualisieren, L"", kBildKnopf, 256, 14, 30, 17},
        {WC_BUTTON, Darstellung::IdInfoWaehlen, T(kAwWaehlen), kKnopf, 190, 54, 60, 13},
        {WC_BUTTON, Darstellung::IdInfoAktualisieren, L"", kBildKnopf, 256, 52, 30, 17},
        {WC_COMBOBOX, Darstellung::IdExtraRapport, L"", kListe | CBS_SORT, 14, 92, 236, 120},
        {WC_BUTTON, Darstellung::IdExtraLos, L"", kBildKnopf, 256, 90, 30, 17},
        {WC_BUTTON, Darstellung::IdAusfuehren, T(kAwAusfuehren), kHaken, 14, 110, 120, 12},
        {WC_BUTTON, kStatisch, T(kAwTabelleIn), kGruppe, 6, 2, 288, 34},
        {WC_BUTTON, kStatisch, T(kAwVerfahrenIn), kGruppe, 6, 40, 288, 34},
        {WC_BUTTON, kStatisch, T(kAwExtraRapport), kGruppe, 6, 78, 288, 48},
    }};
const platform::ui::DialogTemplateRegistration g_darstellungVorlage(Darstellung::kTemplateId, kDarstellungVorlage);

using Archiv = CWizardAuswertungPpArchiv;
const DialogTemplate kArchivVorlage{kSeite,
                                    0,
                                    0,
                                    0,
                                    300,
                                    130,
                                    T(kAwArchivSeite),
                                    nullptr,
                                    0,
                                    {
                                        {WC_STATIC, kStatisch, T(kAwDatei), kText, 8, 10, 80, 9},
                                        {WC_EDIT, Archiv::IdPfad, L"", kEdit, 8, 22, 220, 13},
                                        {WC_BUTTON, Archiv::IdAuswahl, T(kAwDurchsuchen), kKnopf, 234, 22, 60, 13},
                                        {WC_BUTTON, Archiv::IdJetzt, T(kAwJetzt), kKnopf, 234, 44, 60, 14},
                                    }};
const platform::ui::DialogTemplateRegistration g_archivVorlage(Archiv::kTemplateId, kArchivVorlage);

// Returns the button the user pressed, which OnWizardFinish of the saving page needs for its
// yes/no question.
int Meldung(unsigned id, UINT typ) { return AfxMessageBox(PellionLoadString(id), typ); }

// Gives an empty string when nothing is selected; callers use that as the sign for "no choice".
CString GewaehlterText(CComboBox& liste) {
    CString text;
    int const wahl = liste.GetCurSel();
    if (wahl >= 0)
        liste.GetLBText(wahl, text);
    return text;
}

// The modules assigned to a box, in the map's order.
std::vector<CModule*> Zugeordnete(CDatenBox const& box) {
    std::vector<CModule*> module;
    for (POSITION p = box.graphZuordnungen.GetStartPosition(); p != nullptr;) {
        CString code;
        void* zeiger = nullptr;
        box.graphZuordnungen.GetNextAssoc(p, code, zeiger);
        if (zeiger != nullptr)
            module.push_back(static_cast<CModule*>(zeiger));
    }
    return module;
}

}  // namespace

// ---- data selection -----------------------------------------------------------------------------

CWizardAuswertungPpDaten::CWizardAuswertungPpDaten(CWizardAuswertungPS* blatt) : m_blatt(blatt) {
    Construct(kTemplateId);
    // The library's own template: the id is taken in other libraries too.
    UsePageTemplate(kDatenVorlage);
}

void CWizardAuswertungPpDaten::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IdModes, modes);
    DDX_Check(pDX, IdVerlaeufe, verlaeufe);
    DDX_Check(pDX, IdEinzelwerte, einzelwerte);
    DDX_Check(pDX, IdSpektren, spektren);
    DDX_Check(pDX, IdSpektrogramme, spektrogramme);
    DDX_Text(pDX, IdKanal, kanal);
    DDX_Text(pDX, IdParameter, parameter);
}

// Joins the four check boxes into one set of flags: with single values and spectra ticked the
// result is ArtEinzelwerte | ArtSpektren, with none ticked 0. It reads the members, so
// UpdateData(TRUE) has to come first when the user may have changed a box.
int CWizardAuswertungPpDaten::Bits() const {
    return (einzelwerte ? CWizardAuswertung::ArtEinzelwerte : 0) | (verlaeufe ? CWizardAuswertung::ArtVerlaeufe : 0) |
           (spektren ? CWizardAuswertung::ArtSpektren : 0) | (spektrogramme ? CWizardAuswertung::ArtSpektrogramme : 0);
}

BOOL CWizardAuswertungPpDaten::OnInitDialog() {
    // Channel and parameter are set before the base call, because that call runs UpdateData(FALSE)
    // and so puts them into the fields. The combo can be filled only after it, once DDX_Control
    // has attached it.
    CQuinterMFC const& filter = m_blatt->Auswertung().schluesselFilter;
    kanal = filter.Channel();
    parameter = filter.Parameter();
    CPropertyPage::OnInitDialog();
    modes.ResetContent();
    modes.AddString(PellionLoadString(kTextAlle));
    for (CString const& mode : m_blatt->Auswertung().Modes())
        modes.AddString(mode);
    // The entry for "all" plus one mode makes a count of 2: there is nothing to choose, so the
    // single mode is selected and the list locked. With no mode, or with two and more, "all" at
    // position 0 is selected.
    if (modes.GetCount() == 2) {
        modes.SetCurSel(1);
        modes.EnableWindow(FALSE);
    } else {
        modes.SetCurSel(0);
    }
    return TRUE;
}

BOOL CWizardAuswertungPpDaten::OnSetActive() {
    m_blatt->SetWizardButtons(PSWIZB_NEXT);
    datenArten = Bits();
    return CPropertyPage::OnSetActive();
}

// Builds a new filter that starts from all asterisks and narrows just the fields that were filled
// in. With "all" selected, channel VS1 and an empty parameter, the channel alone is restricted. A
// result that is still valid survives if neither the filter nor the data kinds differ from what
// the engine holds.
LRESULT CWizardAuswertungPpDaten::OnWizardNext() {
    UpdateData(TRUE);
    CWizardAuswertung& auswertung = m_blatt->Auswertung();
    CQuinterMFC neu = CQuinterMFC::TheAsterisks();
    int const wahl = modes.GetCurSel();
    // Position 0 is the entry for "all" and -1 means no selection; both leave the mode open.
    if (wahl > 0) {
        CString mode;
        modes.GetLBText(wahl, mode);
        neu.Mode(mode);
    }
    if (!kanal.IsEmpty())
        neu.Channel(kanal);
    if (!parameter.IsEmpty())
        neu.Parameter(parameter);
    if (neu != auswertung.schluesselFilter) {
        auswertung.schluesselFilter = neu;
        auswertung.AuswertungUngueltig();
    }
    datenArten = Bits();
    if (datenArten != auswertung.datenArten) {
        auswertung.datenArten = datenArten;
        auswertung.AuswertungUngueltig();
    }
    return CPropertyPage::OnWizardNext();
}

// ---- procedure ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWizardAuswertungPpVerfahren, CPropertyPage)
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CWizardAuswertungPpVerfahren::CWizardAuswertungPpVerfahren(CWizardAuswertungPS* blatt) : m_blatt(blatt) {
    Construct(kTemplateId);
    UsePageTemplate(kVerfahrenVorlage);
}

void CWizardAuswertungPpVerfahren::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IdRapport, rapporte);
    DDX_Control(pDX, IdFarben, farben);
    DDX_Text(pDX, IdName, verfahrenName);
    DDX_Text(pDX, IdFormel, formel);
}

// Starts again from 0, so a repeated call does not append. It yields 29 colours, 0 to 28, as long
// as the table has room for them.
void CWizardAuswertungPpVerfahren::FarbenFuellen() {
    farbAnzahl = 0;
    for (int i = 0; i <= 28 && farbAnzahl < int(farbTabelle.size()); ++i)
        farbTabelle[size_t(farbAnzahl++)] = COLORREF(Farbtabellen::JorvelFarbe(i));
}

BOOL CWizardAuswertungPpVerfahren::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    FarbenFuellen();
    farben.ResetContent();
    for (int i = 0; i < farbAnzahl; ++i) {
        CString text;
        text.Format(L"%03d", i);
        farben.AddString(text);
    }
    int const index = m_blatt->Auswertung().farbIndex;
    // An index outside the table shows as no selection; the engine keeps its value until the user
    // picks a colour.
    farben.SetCurSel(index >= 0 && index < farbAnzahl ? index : -1);
    // The sheet's modal flag is read when the page window is created, so DoModal and Starten set
    // it before they create the sheet.
    if (m_blatt->modal)
        GetDlgItem(IdNeuberechnung)->ShowWindow(SW_HIDE);
    return TRUE;
}

// Windows sends this while the combo is being created, before OnInitDialog, so the colour table is
// not filled yet and must not be needed here.
void CWizardAuswertungPpVerfahren::OnMeasureItem(int, LPMEASUREITEMSTRUCT eintrag) { FarbKombiMessen(eintrag); }

void CWizardAuswertungPpVerfahren::OnDrawItem(int, LPDRAWITEMSTRUCT eintrag) {
    FarbKombiZeichnen(eintrag, farbTabelle.data(), farbAnzahl);
}

// Besides showing the formula, this keeps formel up to date, which Darstellen later writes into
// the report text. It has to run after each change of the engine's procedure.
void CWizardAuswertungPpVerfahren::VerfahrenZeigen() {
    CWizardAuswertung const& auswertung = m_blatt->Auswertung();
    verfahrenName = auswertung.verfahren.Name();
    auswertung.verfahren.FormelText(formel, false);
    UpdateData(FALSE);
}

BOOL CWizardAuswertungPpVerfahren::OnSetActive() {
    m_blatt->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    VerfahrenZeigen();
    CWizardAuswertung& auswertung = m_blatt->Auswertung();
    if (CGtrArchivPresent* praesentation = m_blatt->Praesentation()) {
        CString const standard = auswertung.StandardRapportName();
        // The last argument is a plain number carried in a pointer parameter, not an address; this
        // page passes 4, the display page 8.
        praesentation->OnExternesKommando(59, &rapporte, standard.GetString(),
                                          reinterpret_cast<void const*>(uintptr_t(4)));
    }
    return CPropertyPage::OnSetActive();
}

// Computes only if the result is not valid, so a caller that wants a fresh one has to invalidate
// it first. The three steps after that run in either case, also after an interruption, and the
// return value tells whether a valid result exists in the end.
bool CWizardAuswertungPpVerfahren::Berechnen() {
    CWizardAuswertung& auswertung = m_blatt->Auswertung();
    if (!auswertung.AuswertungGueltig()) {
        auto arbeit = [&auswertung](CContainerProgress* fortschritt) {
            return auswertung.AuswertungBerechnen(fortschritt);
        };
        // The work runs under a progress bar if there is a windows object and directly otherwise,
        // then with a null progress. When the user interrupts, the result is marked invalid, so
        // the next call starts over.
        try {
            pellion::PellionWindows* fenster = pellion::GetPellionWindows();
            if (fenster != nullptr)
                fenster->MitFortschrittsbalken(arbeit);
            else
                arbeit(nullptr);
        } catch (CUserInterruption const&) {
            auswertung.AuswertungUngueltig();
        }
    }
    auswertung.MarkenAktualisieren();
    auswertung.AuswerteBerichtSchreiben();
    auswertung.ErgebnisseUebernehmen();
    return auswertung.AuswertungGueltig();
}

// Returns false, having changed nothing, when no report is selected or there is no presentation.
bool CWizardAuswertungPpVerfahren::Darstellen() {
    CString const rapport = GewaehlterText(rapporte);
    CGtrArchivPresent* praesentation = m_blatt->Praesentation();
    if (rapport.IsEmpty() || praesentation == nullptr)
        return false;
    // The choice of report and the formula become one command text: report R1 with formula a+b
    // gives "R1 [Auswertung]=true, [Auswerte-Verfahren]=a+b".
    CString const text = rapport + L" [Auswertung]=true, [Auswerte-Verfahren]=" + formel;
    praesentation->GruppenAlleLoesen();
    m_blatt->RapportStarten(text);
    praesentation->UnsichtbarMachen(true);
    CWizardAuswertung& auswertung = m_blatt->Auswertung();
    // A result that was valid is computed again after the report has started. One that was invalid
    // is left alone here; Next or the recalculation button will compute it.
    if (auswertung.AuswertungGueltig()) {
        auswertung.AuswertungUngueltig();
        Berechnen();
    }
    return true;
}

BOOL CWizardAuswertungPpVerfahren::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    CWizardAuswertung& auswertung = m_blatt->Auswertung();
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (id) {
        case IdWaehlen:
            // The procedure is shown again and the result dropped after each visit to the dialog,
            // so the next Berechnen computes with the procedure the engine then holds.
            m_blatt->VerfahrenWaehlen();
            VerfahrenZeigen();
            auswertung.AuswertungUngueltig();
            return TRUE;
        case IdNeuberechnung:
            // Without this line Berechnen would skip the computation for a result that is still
            // valid.
            auswertung.AuswertungUngueltig();
            Berechnen();
            return TRUE;
        case IdDarstellen: Darstellen(); return TRUE;
        default: break;
        }
    }
    // Windows sends CBN_SELCHANGE for a choice by the user and not for SetCurSel, so filling the
    // lists does not overwrite the engine's colour or report.
    if (HIWORD(wParam) == CBN_SELCHANGE) {
        if (id == IdFarben) {
            int const wahl = farben.GetCurSel();
            if (wahl >= 0)
                auswertung.farbIndex = wahl;
            return TRUE;
        }
        if (id == IdRapport) {
            auswertung.standardRapport = GewaehlterText(rapporte);
            return TRUE;
        }
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

// If nothing was changed since the last computation, Berechnen skips the computing and just
// repeats its follow-up steps.
LRESULT CWizardAuswertungPpVerfahren::OnWizardNext() {
    Berechnen();
    return CPropertyPage::OnWizardNext();
}

// ---- information --------------------------------------------------------------------------------

CWizardAuswertungPpInfos::CWizardAuswertungPpInfos(CWizardAuswertungPS* blatt) : m_blatt(blatt) {
    Construct(kTemplateId);
    UsePageTemplate(kInfosVorlage);
}

// Date and time are attached as controls, so UpdateData does not carry their values; OnSetActive
// and InfosUebernehmen move them with SetTime and GetTime.
void CWizardAuswertungPpInfos::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IdTyp, typen);
    DDX_Control(pDX, IdPruefstand, pruefstaende);
    DDX_Control(pDX, IdDatum, datum);
    DDX_Control(pDX, IdZeit, zeit);
    DDX_Text(pDX, IdSerie, serie);
    DDX_Text(pDX, IdInfoName, zusatzInfoName);
}

// Has to be called after the names have been added, since it counts them. One name T1 gives the
// list T1, * with T1 selected; T1 and T2 give T1, T2, * with the star selected; an empty list gets
// the star alone, selected.
void CWizardAuswertungPpInfos::SternEintragen(CComboBox& liste) {
    bool const eine = liste.GetCount() == 1;
    int const stern = liste.AddString(L"*");
    liste.SetCurSel(eine ? 0 : stern);
}

// Skips names that are already listed, and the comparison of FindStringExact ignores case, so
// "abc" is not added next to "ABC". The list is unsorted, so new names go behind the star and the
// current selection stays.
void CWizardAuswertungPpInfos::NamenErgaenzen(CComboBox& liste, std::vector<CString> const& namen) {
    for (CString const& name : namen)
        if (liste.FindStringExact(-1, name) < 0)
            liste.AddString(name);
}

BOOL CWizardAuswertungPpInfos::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    CWizardAuswertung& auswertung = m_blatt->Auswertung();
    typen.ResetContent();
    for (CString const& name : auswertung.Typen())
        typen.AddString(name);
    SternEintragen(typen);
    pruefstaende.ResetContent();
    for (CString const& name : auswertung.Pruefstaende())
        pruefstaende.AddString(name);
    SternEintragen(pruefstaende);
    // The two buttons fetch names from the database and stay disabled when none of the
    // measurements comes from there.
    BOOL const datenbank = auswertung.HatDatenbankMessungen() ? TRUE : FALSE;
    GetDlgItem(IdAlleTypen)->EnableWindow(datenbank);
    GetDlgItem(IdAllePruefstaende)->EnableWindow(datenbank);
    return TRUE;
}

// Overwrites the fields with the engine's values each time, so input that was not stored by
// InfosUebernehmen is lost on the next showing.
BOOL CWizardAuswertungPpInfos::OnSetActive() {
    m_blatt->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    CWizardAuswertung& auswertung = m_blatt->Auswertung();
    CTime const zeitpunkt(time_t(auswertung.ergebnisZeit));
    // Both controls get the full time, though one shows the date and the other the clock time;
    // InfosUebernehmen takes just the matching half from each.
    datum.SetTime(zeitpunkt);
    zeit.SetTime(zeitpunkt);
    serie = auswertung.SeriennummerText();
    // The base type has no control on this page. It is kept in the member so that InfosUebernehmen
    // can pass it back unchanged.
    basistyp = auswertung.BasistypText();
    zusatzInfoName = auswertung.zusatzInfoName;
    UpdateData(FALSE);
    return CPropertyPage::OnSetActive();
}

// Moves everything on the page into the engine. Back, Next and the button for further information
// all go through it, so none of these ways loses input.
void CWizardAuswertungPpInfos::InfosUebernehmen() {
    UpdateData(TRUE);
    CWizardAuswertung& auswertung = m_blatt->Auswertung();
    CTime tag, uhrzeit;
    datum.GetTime(tag);
    zeit.GetTime(uhrzeit);
    // Joins the date of one control with the clock time of the other: 12 March 2020 from datum and
    // 14:30:05 from zeit make 12 March 2020, 14:30:05.
    CTime const zeitpunkt(tag.GetYear(), tag.GetMonth(), tag.GetDay(), uhrzeit.GetHour(), uhrzeit.GetMinute(),
                          uhrzeit.GetSecond());
    auswertung.ergebnisZeit = int64_t(zeitpunkt.GetTime());
    // A selected star is passed on as the text "*"; just a list without a selection gives an empty
    // string.
    typ = GewaehlterText(typen);
    pruefstand = GewaehlterText(pruefstaende);
    auswertung.zusatzInfoName = zusatzInfoName;
    auswertung.AllgemeineInfosSetzen(serie, typ, basistyp, pruefstand);
    auswertung.ZusatzInfosUebernehmen();
}

// Going back stores the input too, because the next OnSetActive reloads the fields from the
// engine.
LRESULT CWizardAuswertungPpInfos::OnWizardBack() {
    InfosUebernehmen();
    return CPropertyPage::OnWizardBack();
}

LRESULT CWizardAuswertungPpInfos::OnWizardNext() {
    InfosUebernehmen();
    m_blatt->Auswertung().MarkenAktualisieren();
    // The input has already been stored when this check refuses, so the user finds it again. A
    // star counts as filled in; -1 keeps the page.
    if (typ.IsEmpty() || pruefstand.IsEmpty()) {
        Meldung(kTextTypLeer, MB_OK | MB_ICONINFORMATION);
        return -1;
    }
    return CPropertyPage::OnWizardNext();
}

// Fetches the names of all types or all test benches, depending on the flag, and appends those not
// yet listed. Without a database page nothing happens and the button stays enabled; after a fetch
// it is disabled, as another would bring nothing new to the list.
void CWizardAuswertungPpInfos::AlleNamen(bool typenListe) {
    CGtrArchivPresent* praesentation = m_blatt->Praesentation();
    CGtrArPrSQL* sql = praesentation != nullptr ? praesentation->SQLSeite() : nullptr;
    if (sql == nullptr)
        return;
    std::list<CIdNamePair> paare;
    if (typenListe)
        sql->GetTypeList(paare);
    else
        sql->GetBenchList(paare);
    std::vector<CString> namen;
    for (CIdNamePair const& paar : paare)
        namen.push_back(paar.Name());
    NamenErgaenzen(typenListe ? typen : pruefstaende, namen);
    GetDlgItem(typenListe ? IdAlleTypen : IdAllePruefstaende)->EnableWindow(FALSE);
}

BOOL CWizardAuswertungPpInfos::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IdBearbeiten:
            // Stores the page first, so that the editing starts from what the user sees and not
            // from the state at the last showing.
            InfosUebernehmen();
            m_blatt->Auswertung().ZusatzInfosBearbeiten();
            return TRUE;
        case IdAlleTypen: AlleNamen(true); return TRUE;
        case IdAllePruefstaende: AlleNamen(false); return TRUE;
        default: break;
        }
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

// ---- display ------------------------------------------------------------------------------------

CWizardAuswertungPpDarstellung::CWizardAuswertungPpDarstellung(CWizardAuswertungPS* blatt)
    : tabellenBox(std::make_unique<CDatenBox>()), auswerteInfoBox(std::make_unique<CDatenBox>()), m_blatt(blatt) {
    // The boxes exist from here on but have no measurements yet; BoxenAnlegen sets them up once
    // the sheet is ready to hand in the presentation.
    Construct(kTemplateId);
    UsePageTemplate(kDarstellungVorlage);
}

// Defined where CDatenBox is a complete type, as unique_ptr needs that to delete the boxes.
CWizardAuswertungPpDarstellung::~CWizardAuswertungPpDarstellung() = default;

// Both boxes get the same measurements, null without a presentation, and differ in their names. It
// has to run before the sheet hands the boxes to the engine.
void CWizardAuswertungPpDarstellung::BoxenAnlegen(CGtrArchivPresent* praesentation) {
    CMessungReferenzSammlung* messungen = praesentation != nullptr ? praesentation->Messungen() : nullptr;
    tabellenBox->Initialisieren(messungen, 3, 0);
    tabellenBox->name = PellionLoadString(kTextAllgemeineDaten);
    auswerteInfoBox->Initialisieren(messungen, 3, 0);
    auswerteInfoBox->name = PellionLoadString(kTextAuswertung);
    for (CDatenBox* box : {tabellenBox.get(), auswerteInfoBox.get()})
        box->praesentation = praesentation;
}

void CWizardAuswertungPpDarstellung::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IdExtraRapport, extraRapporte);
    DDX_Text(pDX, IdTabelleText, tabelleText);
    DDX_Check(pDX, IdAusfuehren, ausfuehren);
}

// The base call comes first, as the buttons are fetched by id from the finished window. A button
// that cannot be found is skipped without its icon and tip.
BOOL CWizardAuswertungPpDarstellung::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    tipps.Create(this);
    tipps.Activate(TRUE);
    for (int id : {IdTabelleAktualisieren, IdInfoAktualisieren})
        if (auto* knopf = static_cast<CButton*>(GetDlgItem(id))) {
            tipps.AddTool(knopf, PellionLoadString(kTextAktualisieren));
            knopf->SetIcon(PellionKnopfBild(kBildAktualisieren));
        }
    if (auto* knopf = static_cast<CButton*>(GetDlgItem(IdExtraLos))) {
        tipps.AddTool(knopf, PellionLoadString(kTextWiedergabe));
        knopf->SetIcon(PellionKnopfBild(kBildWiedergabe));
    }
    return TRUE;
}

// The tip control learns of mouse movement only through RelayEvent, so the tips would not appear
// without this. Messages can arrive before OnInitDialog has created it, hence the check of its
// handle.
BOOL CWizardAuswertungPpDarstellung::PreTranslateMessage(MSG* pMsg) {
    if (tipps.GetSafeHwnd() != nullptr && pMsg != nullptr && pMsg->message >= WM_MOUSEFIRST &&
        pMsg->message <= WM_MOUSELAST)
        tipps.RelayEvent(pMsg);
    return CPropertyPage::PreTranslateMessage(pMsg);
}

// Shows the first assigned module as "top / module". A module that is not a CGraphMod has no top
// module here and appears as " / module"; without an assignment the text is empty. The caller has
// to run UpdateData(FALSE) to make it visible.
void CWizardAuswertungPpDarstellung::TabellenModulAnzeigen() {
    tabelleText.Empty();
    std::vector<CModule*> const module = Zugeordnete(*tabellenBox);
    if (module.empty())
        return;
    auto* modul = dynamic_cast<CGraphMod*>(module.front());
    CGraphMod* oben = modul != nullptr ? modul->TopGraphModule() : nullptr;
    tabelleText = (oben != nullptr ? oben->UserIfName() : CString()) + L" / " + module.front()->UserIfName();
}

BOOL CWizardAuswertungPpDarstellung::OnSetActive() {
    m_blatt->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    TabellenModulAnzeigen();
    CGtrArchivPresent* praesentation = m_blatt->Praesentation();
    // Where writing is not permitted the two selection buttons are locked, while the buttons that
    // refresh modules already assigned stay usable.
    BOOL const frei = WizardSchreibenErlaubt(praesentation) ? TRUE : FALSE;
    GetDlgItem(IdTabelleWaehlen)->EnableWindow(frei);
    GetDlgItem(IdInfoWaehlen)->EnableWindow(frei);
    CWizardAuswertung& auswertung = m_blatt->Auswertung();
    if (praesentation != nullptr)
        praesentation->OnExternesKommando(59, &extraRapporte, auswertung.extraRapport.GetString(),
                                          reinterpret_cast<void const*>(uintptr_t(8)));
    ausfuehren = auswertung.extraRapportAusfuehren;
    UpdateData(FALSE);
    return CPropertyPage::OnSetActive();
}

// The read after the assignment brings the check box into its member. Otherwise the
// UpdateData(FALSE) that follows for the table button would set it back to an older state.
void CWizardAuswertungPpDarstellung::Zuordnen(CDatenBox& box) {
    m_blatt->ModuleZuordnen(box, this);
    UpdateData(TRUE);
}

// Two boxes take part: the page's box tells which modules are assigned, the engine's TabellenBox()
// delivers the text for them. If the engine has none, text modules are left as they are.
void CWizardAuswertungPpDarstellung::TabelleAktualisieren() {
    CDatenBox* texte = m_blatt->Auswertung().TabellenBox();
    for (CModule* modul : Zugeordnete(*tabellenBox)) {
        if (auto* keys = dynamic_cast<CGKeysTextBox*>(modul)) {
            if (texte != nullptr)
                texte->KeysTextBoxBeliefern(keys, 0);
        } else if (auto* text = dynamic_cast<CGTextBox*>(modul)) {
            if (texte != nullptr)
                texte->TextBoxBeliefern(text, 0);
        } else {
            // Neither kind of text box can take the table, so the assignment is removed. This is
            // possible inside the loop because Zugeordnete returned a copy.
            tabellenBox->GraphZuordnungLoesen(modul);
        }
    }
}

// Writes name and formula of the procedure into the assigned text boxes, as in "Summe (a+b)".
// Modules of any other class lose their assignment to the box.
void CWizardAuswertungPpDarstellung::InfoAktualisieren() {
    CWizardAuswertung const& auswertung = m_blatt->Auswertung();
    CString formel, text;
    auswertung.verfahren.FormelText(formel, true);
    text.Format(L"%s (%s)", auswertung.verfahren.Name(), formel.GetString());
    for (CModule* modul : Zugeordnete(*auswerteInfoBox)) {
        if (auto* textBox = dynamic_cast<CGTextBox*>(modul))
            textBox->SetTextStr(text);
        else
            auswerteInfoBox->GraphZuordnungLoesen(modul);
    }
}

// The wait cursor lasts until the method returns. An empty report name needs no check here, as
// RapportStarten refuses it.
void CWizardAuswertungPpDarstellung::ExtraRapportAusfuehren() {
    CWaitCursor warten;
    m_blatt->RapportStarten(m_blatt->Auswertung().extraRapport);
}

BOOL CWizardAuswertungPpDarstellung::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (id) {
        case IdTabelleWaehlen:
            // The order counts: Zuordnen reads the old table text back from its field,
            // TabellenModulAnzeigen replaces it, and UpdateData(FALSE) shows the new one.
            Zuordnen(*tabellenBox);
            TabellenModulAnzeigen();
            UpdateData(FALSE);
            return TRUE;
        case IdInfoWaehlen: Zuordnen(*auswerteInfoBox); return TRUE;
        case IdTabelleAktualisieren: TabelleAktualisieren(); return TRUE;
        case IdInfoAktualisieren: InfoAktualisieren(); return TRUE;
        case IdExtraLos: ExtraRapportAusfuehren(); return TRUE;
        case IdAusfuehren:
            // Stored at the click, so the setting is kept even if the user leaves the page by
            // Back.
            UpdateData(TRUE);
            m_blatt->Auswertung().extraRapportAusfuehren = ausfuehren;
            return TRUE;
        default: break;
        }
    }
    if (HIWORD(wParam) == CBN_SELCHANGE && id == IdExtraRapport) {
        m_blatt->Auswertung().extraRapport = GewaehlterText(extraRapporte);
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

LRESULT CWizardAuswertungPpDarstellung::OnWizardNext() {
    UpdateData(TRUE);
    CWizardAuswertung& auswertung = m_blatt->Auswertung();
    auswertung.extraRapportAusfuehren = ausfuehren;
    // The table and the info text are refreshed before the extra report starts. That report runs
    // only if the box is ticked and a report was chosen.
    TabelleAktualisieren();
    InfoAktualisieren();
    if (ausfuehren != 0 && !auswertung.extraRapport.IsEmpty())
        ExtraRapportAusfuehren();
    return CPropertyPage::OnWizardNext();
}

// ---- saving -------------------------------------------------------------------------------------

CWizardAuswertungPpArchiv::CWizardAuswertungPpArchiv(CWizardAuswertungPS* blatt) : m_blatt(blatt) {
    Construct(kTemplateId);
    UsePageTemplate(kArchivVorlage);
}

void CWizardAuswertungPpArchiv::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IdPfad, archivPfad);
}

// Proposes the engine's default file name at each showing, so a path typed here earlier is
// replaced when the user comes back to the page.
BOOL CWizardAuswertungPpArchiv::OnSetActive() {
    m_blatt->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    archivPfad = m_blatt->Auswertung().StandardDateiname();
    UpdateData(FALSE);
    return CPropertyPage::OnSetActive();
}

void CWizardAuswertungPpArchiv::Auswaehlen() {
    UpdateData(TRUE);
    CGtrArchivPresent* praesentation = m_blatt->Praesentation();
    CString datei;
    // The dialog starts from the default name and not from the typed path. If it is cancelled, or
    // there is no presentation, the field keeps its content.
    if (praesentation != nullptr &&
        praesentation->ArchivSpeichernDateinamenFragen(kTitelSpeichern, datei,
                                                       m_blatt->Auswertung().StandardDateiname().GetString())) {
        archivPfad = datei;
        UpdateData(FALSE);
    }
}

// Saves without leaving the wizard. An empty path brings a message and false, and nothing is
// written; otherwise the path is remembered in the engine before the save and stays there even if
// the save fails.
bool CWizardAuswertungPpArchiv::JetztSpeichern() {
    UpdateData(TRUE);
    if (archivPfad.IsEmpty()) {
        Meldung(kTextDateiWaehlen, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    m_blatt->Auswertung().archivPfad = archivPfad;
    return m_blatt->Auswertung().AlsArchivSpeichern(archivPfad);
}

BOOL CWizardAuswertungPpArchiv::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IdAuswahl: Auswaehlen(); return TRUE;
        case IdJetzt: JetztSpeichern(); return TRUE;
        default: break;
        }
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

// TRUE lets the sheet close. An empty path asks whether to finish without saving, and Yes closes.
// With a path the archive is saved here, also when IdJetzt has saved it before.
BOOL CWizardAuswertungPpArchiv::OnWizardFinish() {
    UpdateData(TRUE);
    if (archivPfad.IsEmpty())
        return Meldung(kTextOhneSpeichern, MB_YESNO | MB_ICONQUESTION) == IDYES ? TRUE : FALSE;
    // A save that failed (reported by the engine) keeps the wizard and its result.
    m_blatt->Auswertung().archivPfad = archivPfad;
    return m_blatt->Auswertung().AlsArchivSpeichern(archivPfad) ? TRUE : FALSE;
}

// ---- sheet --------------------------------------------------------------------------------------

CWizardAuswertungPS::CWizardAuswertungPS(CGtrArchivPresent* praesentation, CString const& titel, CWnd* eltern,
                                         UINT ersteSeite)
    : CWizardBlatt(praesentation, titel.GetString(), eltern, ersteSeite, L"WizardAuswertung"), datenSeite(this),
      verfahrenSeite(this), infosSeite(this), darstellungSeite(this), archivSeite(this), m_auswertung(praesentation) {
    SeitenErzeugen();
}

CWizardAuswertungPS::CWizardAuswertungPS(CGtrArchivPresent* praesentation, UINT titelId, CWnd* eltern, UINT ersteSeite)
    : CWizardBlatt(praesentation, PellionUiWizardText(titelId).GetString(), eltern, ersteSeite, L"WizardAuswertung"),
      datenSeite(this), verfahrenSeite(this), infosSeite(this), darstellungSeite(this), archivSeite(this),
      m_auswertung(praesentation) {
    SeitenErzeugen();
    // Sheets made by this constructor start as modeless, so OnCommand handles their buttons
    // itself; DoModal changes the flag when it is called.
    modal = false;
}

// Common part of both constructors. The procedure dialog is made first and its parameter set
// copied, so the engine has a procedure before the user has opened the dialog. The boxes are set
// up before the engine gets raw pointers to them, and the order of the list is the order of the
// pages.
void CWizardAuswertungPS::SeitenErzeugen() {
    verfahrenDialog = std::make_unique<CAuswLinearkombiParameterDialog>(
        m_praesentation != nullptr ? m_praesentation->ApplicationSea() : CSeaBase::ApplicationSea());
    m_auswertung.verfahren = verfahrenDialog->m_Parametersatz;
    darstellungSeite.BoxenAnlegen(m_praesentation);
    m_auswertung.tabellenAnzeigeBox = darstellungSeite.tabellenBox.get();
    m_auswertung.auswerteInfoBox = darstellungSeite.auswerteInfoBox.get();
    SeitenHinzufuegen({&datenSeite, &verfahrenSeite, &infosSeite, &darstellungSeite, &archivSeite});
}

// The window goes first, while the pages it belongs to still exist. Then the assigned modules are
// released from the boxes, and the engine's pointers are cleared so that it cannot reach the boxes
// after the page has deleted them.
CWizardAuswertungPS::~CWizardAuswertungPS() {
    if (m_hWnd != nullptr)
        DestroyWindow();
    darstellungSeite.tabellenBox->GraphZuordnungenLoesen();
    darstellungSeite.auswerteInfoBox->GraphZuordnungenLoesen();
    m_auswertung.tabellenAnzeigeBox = nullptr;
    m_auswertung.auswerteInfoBox = nullptr;
}

// Run before each start, because the root of the layouts is fetched anew from the presentation and
// the path of the last archive should not carry over. Without a presentation the root is null.
void CWizardAuswertungPS::Zuruecksetzen() {
    CModule* layouts = m_praesentation != nullptr ? m_praesentation->LayoutWurzel() : nullptr;
    darstellungSeite.tabellenBox->layoutWurzel = layouts;
    darstellungSeite.auswerteInfoBox->layoutWurzel = layouts;
    archivSeite.archivPfad.Empty();
}

bool CWizardAuswertungPS::Starten(bool ausDatenbank) {
    Zuruecksetzen();
    m_auswertung.Starten(m_praesentation, nullptr, ausDatenbank);
    // A window that is already open is brought to the front on the page where the user left it.
    // Otherwise the sheet is created and opens on the data page.
    if (m_hWnd != nullptr && fensterOffen) {
        ShowWindow(SW_SHOW);
        BringWindowToTop();
        return true;
    }
    // Has to be set before Create, as the procedure page reads it when its window is made.
    modal = false;
    if (!Create(AfxGetMainWnd()))
        return false;
    ShowWindow(SW_SHOW);
    SetActivePage(&datenSeite);
    return true;
}

// The flag is set before the window exists, for the same reason as in Starten.
// EinstellungenLookup(2) follows whatever button ended the dialog, while a modeless run calls it
// just after a completed Finish.
INT_PTR CWizardAuswertungPS::DoModal() {
    modal = true;
    Zuruecksetzen();
    m_auswertung.Zuruecksetzen();
    INT_PTR const ergebnis = CWizardBlatt::DoModal();
    m_auswertung.EinstellungenLookup(2);
    return ergebnis;
}

// The dialog object is kept between calls, and its parameter set is copied to the engine only on
// OK. After Cancel, or without a dialog, the engine keeps its procedure and the method returns
// false.
bool CWizardAuswertungPS::VerfahrenWaehlen() {
    if (!verfahrenDialog || verfahrenDialog->DoModal() != IDOK)
        return false;
    m_auswertung.verfahren = verfahrenDialog->m_Parametersatz;
    return true;
}

// The two flags are opposites, so exactly one is true: for data from the database StarteRapport
// gets false, true, otherwise true, false. An empty text or a missing presentation gives false and
// starts nothing.
bool CWizardAuswertungPS::RapportStarten(CString const& text) {
    if (m_praesentation == nullptr || text.IsEmpty())
        return false;
    bool const datenbank = m_auswertung.ausDatenbank;
    return m_praesentation->StarteRapport(text.GetString(), !datenbank, datenbank, 0);
}

BOOL CWizardAuswertungPS::OnCommand(WPARAM wParam, LPARAM lParam) {
    // In a modal run all buttons go to the base class. A modeless one handles them here, and OK
    // and Cancel then both just close the sheet.
    if (!modal && HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDOK:
        case IDCANCEL: Schliessen(); return TRUE;
        case ID_WIZFINISH:
            // Finish counts on the saving page alone, and only if its OnWizardFinish agrees; after
            // a failed save or a No to its question the sheet stays open with the result.
            if (GetActivePage() == &archivSeite && archivSeite.OnWizardFinish()) {
                m_auswertung.EinstellungenLookup(2);
                Schliessen();
            }
            return TRUE;
        default: break;
        }
    }
    return CWizardBlatt::OnCommand(wParam, lParam);
}

namespace {

// The presentation's evaluation wizard is this sheet while the library is loaded.
struct Anmeldung {
    Anmeldung() {
        // The setter returns the maker that was in force before, which is kept for the destructor.
        // The new maker builds a sheet without a parent window that starts at page 0.
        vorher = pellion::SetAuswerteAssistentMacher([](CGtrArchivPresent& praesentation) {
            return std::unique_ptr<pellion::AuswerteAssistentFenster>(
                std::make_unique<CWizardAuswertungPS>(&praesentation, PellionUiText(kAuswerteTitel), nullptr, 0));
        });
    }
    // Puts the earlier maker back when the library is unloaded; the lambda's code goes with the
    // library, so a maker left behind would point to code that is no longer there.
    ~Anmeldung() { pellion::SetAuswerteAssistentMacher(std::move(vorher)); }
    pellion::AuswerteAssistentMacher vorher;
};
// Built when the library is loaded and destroyed when it is unloaded, which ties the registration
// to that span.
const Anmeldung g_anmeldung;

}  // namespace
