/*
 * Builds, fills and queries the data page's tree of boxes, in which a box holds references to the
 * measurements that have its data. Erzeugen must run first: it makes the fixed boxes and stores
 * the collection, reader and sea that the other methods use. DatenInhaltEinlesen then files one
 * measurement from an archive, and DatenbankInhaltEinlesen files a set of them from database
 * tables. Both fetch a box level by level by its keys and add a reference to it. Whether a
 * measurement has "{SoftwareVersion}" decides the shape of these levels, so the additional
 * information is read before values and curves.
 */
#include "archive-presentation/data-page/GtrArPrDatenBaum.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/data-page/DatenKommandos.h"
#include "archive-presentation/data-page/DatenSeiteTexte.h"
#include "archive-presentation/data-boxes/DatenBoxEzakewe.h"
#include "archive-presentation/data-boxes/DatenBoxInfo.h"
#include "archive-presentation/data-boxes/DatenBoxZKT.h"

#include "archive/CurveStore.h"
#include "archive/DatenReferenz.h"
#include "archive/EzakeweStore.h"
#include "archive/GtrProtocolStore.h"
#include "archive/GtrReportStore.h"
#include "archive/GtrChunkInfo.h"
#include "archive/GtrExtraktor.h"
#include "archive/GtrInfoStore.h"
#include "archive/MainChunkStore.h"
#include "archive/MessungReferenz.h"
#include "archive/ReportStore.h"
#include "archive/StoreModule.h"
#include "archive/ValMonStore.h"

#include "production-database/AdditionalInfoTable.h"
#include "production-database/ArchiveDataTable.h"
#include "production-database/DatabaseAccessor.h"
#include "production-database/MainDataQueries.h"
#include "production-database/ProtocolTable.h"
#include "production-database/TemporaryTable.h"

#include "result-views/ProgressTree.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <functional>
#include <memory>
#include <typeinfo>
#include <string>
#include <unordered_map>

namespace {

// The new information names whose "AdditionalInfoOrder" line starts as true.
bool DatenBaumInfoStandardAn(CString const& name) {
    // The result goes into the sea line as "1" or "0". The box made in the same step still starts
    // as on, so a "0" written here takes effect when a box of that name is later made from the
    // existing line.
    return name == L"Standard-Rapport" || name == L"{SoftwareVersion}" || name == L"CandidateDbVersion" ||
           name == L"GeneralDbVersion" || name == L"WaveFileName";
}

// The integer at the start of the text (blanks before it allowed); false when there is none.
bool DatenBaumGanzzahl(CString const& text, int& wert) {
    // On false, `wert` keeps what the caller put in, so a default can be set beforehand, as
    // OrtszeitAusText does with lokalerBias.
    wchar_t const* anfang = text.GetString();
    while (*anfang != L'\0' && std::iswspace(wint_t(*anfang)))
        ++anfang;
    wchar_t* ende = nullptr;
    long const gelesen = std::wcstol(anfang, &ende, 10);
    // wcstol leaves `ende` at the start when it finds no digits. Text behind the number is
    // accepted: "60 min" gives 60, while "x60" and an empty text give false.
    if (ende == anfang)
        return false;
    wert = int(gelesen);
    return true;
}

// The presence of the name decides, not its value. A measurement without an information chunk, or
// with an empty one, counts as older.
bool DatenBaumIstNeuer(CGtrExtraktor& leser) {
    CGtrInfoStore* info = leser.InfoChunk();
    return info != nullptr && info->HasData() && info->HatZusatzInfo(L"{SoftwareVersion}");
}

// Sets both curve containers to load unseen as the measurement just read is newer; true when
// that changed the setting it was read with.
bool DatenBaumUnbesehenWechseln(CGtrExtraktor& leser) {
    // The kind comes from the information chunk, so a main chunk must have been extracted before
    // this is called.
    bool const neu = DatenBaumIstNeuer(leser);
    bool geaendert = false;
    for (CChunkStore* behaelter :
         {static_cast<CChunkStore*>(leser.CurveChunk()), static_cast<CChunkStore*>(leser.ValMonChunk())})
        if (behaelter != nullptr) {
            // The old setting has to be compared before the next line overwrites it. Once a
            // difference is found the comparison is skipped, but the setting is still made on the
            // other container.
            geaendert = geaendert || behaelter->LadeAllesUnbesehen() != neu;
            behaelter->LadeAllesUnbesehen(neu);
        }
    return geaendert;
}

// The curves of a container by mode, channel, location, instrument and sensor, counted in one
// pass: what the container's KurvenZaehlen gives with any parameter.
class DatenBaumKurvenZahl {
public:
    // Counting up front turns each later question into one hash lookup instead of a pass over the
    // container. The parameter is left out of the key, so "Max" and "Min" of otherwise equal
    // curves count as 2.
    explicit DatenBaumKurvenZahl(CChunkStore const& behaelter) {
        for (POSITION pos = behaelter.StartKurven(); pos != nullptr;)
            if (CCurveStore const* kurve = behaelter.NaechsteKurve(pos))
                ++m_anzahl[Schluessel(*kurve)];
    }
    // The count includes the curve asked about when it comes from the same container. So 1 means
    // it stands alone, and 2 or more means others share its five keys.
    unsigned Gleiche(CCurveStore const& kurve) const {
        auto const gefunden = m_anzahl.find(Schluessel(kurve));
        return gefunden != m_anzahl.end() ? gefunden->second : 0;
    }

private:
    static std::wstring Schluessel(CCurveStore const& k) {
        std::wstring s;
        // The separator keeps neighbouring parts apart: without it, mode "ab" with channel "c" and
        // mode "a" with channel "bc" would give the same key.
        for (wchar_t const* teil : {k.Mode(), k.Chan(), k.Location(), k.Instrument(), k.Sensor()}) {
            s += teil;
            s += L'\x1f';
        }
        return s;
    }
    std::unordered_map<std::wstring, unsigned> m_anzahl;
};

bool DatenBaumIstLeer(wchar_t const* text) { return text == nullptr || *text == L'\0'; }

// The boxes of a subtree, depth first.
template <class Tun>
void DatenBaumDurchlaufen(CDatenBox* box, Tun const& tun) {
    // A box is handed to `tun` before its list of sub-boxes is read, so parents come before their
    // children. GetNext moves `pos` on before the recursion starts.
    tun(box);
    for (POSITION pos = box->unterboxen.GetHeadPosition(); pos != nullptr;)
        DatenBaumDurchlaufen(static_cast<CDatenBox*>(box->unterboxen.GetNext(pos)), tun);
}

}  // namespace

// The local bias is taken once, in minutes, and each time-zone correction in this tree is a
// difference from it.
CGtrArPrDatenBaum::CGtrArPrDatenBaum()
    : lokalerBias(platform::StandardTimeZoneBiasMinutes()), filterQuinter(CQuinterMFC::TheAsterisks()) {}

CGtrArPrDatenBaum::~CGtrArPrDatenBaum() {
    // The graph assignments are released while the boxes still exist; after the loop below, the
    // pointers to the heap boxes would be dead. The root and the groups are members of the tree
    // and are not in eigeneBoxen, so the loop does not delete them.
    wurzel.GraphZuordnungenLoesen();
    for (POSITION pos = eigeneBoxen.GetHeadPosition(); pos != nullptr;)
        delete static_cast<CDatenBox*>(eigeneBoxen.GetNext(pos));
    eigeneBoxen.RemoveAll();
}

// Serves both the boxes that are members of the tree and those from the heap, and takes no
// ownership. Without a parent the box is only initialised and named, as for the root; otherwise it
// goes to the end of the parent's sub-boxes.
CDatenBox* CGtrArPrDatenBaum::FesteBox(CDatenBox* box, CDatenBox* eltern, int typ, int untertyp, CString const& name) {
    box->Initialisieren(m_sammlung, typ, untertyp);
    box->name = name;
    if (eltern != nullptr)
        eltern->UnterboxEinfuegen(box, nullptr);
    return box;
}

// The new box goes into eigeneBoxen, which the destructor deletes, so the returned pointer is for
// use and must not be deleted by the caller.
template <class Box>
Box* CGtrArPrDatenBaum::NeueFesteBox(CDatenBox* eltern, int typ, int untertyp, CString const& name) {
    auto* box = new Box;
    eigeneBoxen.AddTail(box);
    FesteBox(box, eltern, typ, untertyp, name);
    return box;
}

void CGtrArPrDatenBaum::LayoutWurzelSetzen(CModule* layoutWurzel) {
    // A std::function is used because the lambda calls itself. Each box has its own copy of the
    // layout root, so a change must be carried down the whole tree; it reaches the boxes that
    // exist at this moment.
    std::function<void(CDatenBox*)> setzen = [&](CDatenBox* box) {
        box->layoutWurzel = layoutWurzel;
        for (POSITION position = box->unterboxen.GetHeadPosition(); position != nullptr;)
            setzen(static_cast<CDatenBox*>(box->unterboxen.GetNext(position)));
    };
    setzen(&wurzel);
}

void CGtrArPrDatenBaum::Erzeugen(CMessungReferenzSammlung* sammlung, CGtrExtraktor* extraktor, CResourceSea* sea,
                                 CModule* layoutWurzel) {
    // A second call does nothing, even with other arguments: the boxes and the pointers of the
    // first call stay. Both imports also check m_erzeugt and return at once before the tree is
    // made.
    if (m_erzeugt)
        return;
    m_erzeugt = true;
    m_sammlung = sammlung;
    m_extraktor = extraktor;
    m_sea = sea;

    FesteBox(&wurzel, nullptr, CDatenBox::TypWurzel, 0, PellionLoadString(datenseite_text::Inhalt));
    wurzel.wurzel = &wurzel;
    wurzel.layoutWurzel = layoutWurzel;
    // Gives the root the list from which the destructor deletes, so a box entered through this
    // pointer is freed with the tree.
    wurzel.boxListe = &eigeneBoxen;
    using B = CDatenBox;
    FesteBox(&allgemeineDaten, &wurzel, B::TypGruppe, 16, PellionLoadString(datenseite_text::AllgemeineDaten));
    zeitpunkt =
        NeueFesteBox<CDatenBoxInfo>(&allgemeineDaten, B::TypInfo, 1, PellionLoadString(datenseite_text::Zeitpunkt));
    seriennummer =
        NeueFesteBox<CDatenBoxInfo>(&allgemeineDaten, B::TypInfo, 2, PellionLoadString(datenseite_text::Seriennummer));
    typBox = NeueFesteBox<CDatenBoxInfo>(&allgemeineDaten, B::TypInfo, 3, PellionLoadString(datenseite_text::Typ));
    pruefstand =
        NeueFesteBox<CDatenBoxInfo>(&allgemeineDaten, B::TypInfo, 5, PellionLoadString(datenseite_text::Pruefstand));
    bewertung =
        NeueFesteBox<CDatenBoxInfo>(&allgemeineDaten, B::TypInfo, 4, PellionLoadString(datenseite_text::Bewertung));
    FesteBox(&weitereInfos, &allgemeineDaten, B::TypGruppe, 17, PellionLoadString(datenseite_text::WeitereInfos));
    basistyp = NeueFesteBox<CDatenBoxInfo>(&weitereInfos, B::TypInfo, 44, PellionLoadString(datenseite_text::Basistyp));
    projekt = NeueFesteBox<CDatenBoxInfo>(&weitereInfos, B::TypInfo, 47, PellionLoadString(datenseite_text::Projekt));
    dateiname =
        NeueFesteBox<CDatenBoxInfo>(&weitereInfos, B::TypInfo, 15, PellionLoadString(datenseite_text::Dateiname));
    messArt = NeueFesteBox<CDatenBoxInfo>(&weitereInfos, B::TypInfo, 30, CGtrChunkInfo::MessArtName(-1));
    eigenschaften =
        NeueFesteBox<CDatenBoxInfo>(&weitereInfos, B::TypInfo, 46, PellionLoadString(datenseite_text::Eigenschaften));
    FesteBox(&berichtsTexte, &wurzel, B::TypGruppe, 18, PellionLoadString(datenseite_text::BerichtsTexte));
    messBericht = NeueFesteBox<CDatenBoxBerichte>(&berichtsTexte, B::TypBerichte, 12,
                                                  PellionLoadString(datenseite_text::Messbericht));
    alleBerichte = NeueFesteBox<CDatenBoxBerichte>(&berichtsTexte, B::TypBerichte, 31,
                                                   PellionLoadString(datenseite_text::AlleBerichte));
    langerBericht = NeueFesteBox<CDatenBoxBerichte>(&berichtsTexte, B::TypBerichte, 13,
                                                    PellionLoadString(datenseite_text::LangerBericht));
    fehlerBerichte = NeueFesteBox<CDatenBoxBerichte>(&berichtsTexte, B::TypBerichte, 14,
                                                     PellionLoadString(datenseite_text::Fehlerberichte));
    FesteBox(&einzahlKennwerte, &wurzel, B::TypGruppe, 19, PellionLoadString(datenseite_text::Einzahlkennwerte));
    // Has the same subtype 19 as its parent. DatenbankEinzahlwerte puts a reference here for a
    // measurement whose single values were not to be read.
    FesteBox(&nichtGeladen, &einzahlKennwerte, B::TypGruppe, 19, PellionLoadString(datenseite_text::NichtGeladen));
    FesteBox(&spektren, &wurzel, B::TypGruppe, 20, PellionLoadString(datenseite_text::Spektren));
    FesteBox(&messKurven, &wurzel, B::TypGruppe, 21, PellionLoadString(datenseite_text::Messkurven));
    FesteBox(&spektrogramme, &wurzel, B::TypGruppe, 22, PellionLoadString(datenseite_text::Spektrogramme));
    FesteBox(&schaltKraefte, &wurzel, B::TypGruppe, 23, PellionLoadString(datenseite_text::Schaltkraefte));
    FesteBox(&extraktionen, &wurzel, B::TypGruppe, 24, PellionLoadString(datenseite_text::Extraktionen));
    // Must follow the making of the boxes and the setting of m_sea, because the table in
    // ListenFlagsAusSea is built from the box pointers as they are at that time.
    ListenFlagsAusSea();
    ZeitzonenEinstellungenLesen();
}

void CGtrArPrDatenBaum::ListenFlagsAusSea() {
    struct Zeile {
        CDatenBox* box;
        wchar_t const* namen[3];
        bool vorherLoeschen;
    };
    // Each row ties a box to the names its line may have in the sea, with nullptr for an unused
    // place. The first name that has a line decides: if both "$Typ" and "$Type" are present,
    // "$Typ" counts.
    Zeile const zeilen[] = {
        {zeitpunkt, {L"$Zeitpunkt", L"$Time", nullptr}, false},
        {seriennummer, {L"$Seriennummer", L"$Serial", nullptr}, false},
        {typBox, {L"$Typ", L"$Type", nullptr}, false},
        {pruefstand, {L"$Prüfstand", L"$Bench", L"$Line"}, false},
        {bewertung, {L"$Bewertung", L"$Result", nullptr}, false},
        {basistyp, {L"$Basistyp", L"$BaseType", nullptr}, true},
        {dateiname, {L"$Dateiname", L"$FileName", nullptr}, true},
        {projekt, {L"$Projekt", L"$Project", nullptr}, true},
        {messArt, {L"$ArtDerMessung", L"$TestKind", nullptr}, true},
        {eigenschaften, {L"$MessungEigenschaften", L"$TestProperties", nullptr}, true},
    };
    for (Zeile const& zeile : zeilen) {
        // The reset comes before the checks of the sea, so the last five boxes are off even
        // without a sea or a list. The first five keep their earlier flag, which ListenFlag
        // reports as on when none was set.
        if (zeile.vorherLoeschen)
            ListenFlagSetzen(zeile.box, false);
        // The loop goes on instead of returning, so that the rows still to come get their reset
        // too.
        if (m_sea == nullptr)
            continue;
        CResourceList liste(static_cast<CResourceSea const*>(m_sea), L"AdditionalInfoOrder");
        if (liste.Status() != 1)
            continue;
        for (wchar_t const* name : zeile.namen) {
            if (name == nullptr)
                break;
            if (CResourceEntry* treffer = liste.GetLineByKey(name)) {
                wchar_t const* wert = treffer->EintragText(1);
                int an = 0;
                // A line switches the box on when its second column starts with a number other
                // than 0. "1" gives on; "0", a missing text or one without a number gives off.
                ListenFlagSetzen(zeile.box, wert != nullptr && DatenBaumGanzzahl(wert, an) && an != 0);
                break;
            }
        }
    }
}

// A box without an entry counts as on, so a flag has to be stored only where it may differ from
// that.
bool CGtrArPrDatenBaum::ListenFlag(CDatenBox const* box) const {
    auto const gefunden = m_listenFlags.find(box);
    return gefunden == m_listenFlags.end() || gefunden->second;
}

void CGtrArPrDatenBaum::ListenFlagSetzen(CDatenBox const* box, bool an) { m_listenFlags[box] = an; }

void CGtrArPrDatenBaum::ZeitzonenEinstellungenLesen() {
    // Without a sea or without the entry, the values in force stay as they are. The same holds for
    // each column by itself when its text has no number.
    if (m_sea == nullptr)
        return;
    CResourceEntry* eintrag = m_sea->FindEntry(L"ZeitzonenOrtszeitKorrektur");
    if (eintrag == nullptr)
        return;
    int wert = 0;
    if (wchar_t const* an = eintrag->EintragText(0); an != nullptr && DatenBaumGanzzahl(an, wert))
        zeitzonenKorrektur = wert != 0;
    // The second column is a bias in minutes. A value of -1 has a meaning of its own: Ortszeit and
    // DatenbankZusatzInfos then treat the fixed bias as not set.
    if (wchar_t const* bias = eintrag->EintragText(1); bias != nullptr && DatenBaumGanzzahl(bias, wert))
        festerAufnahmeBias = wert;
}

void CGtrArPrDatenBaum::KomplettEntleeren() {
    // The root is emptied first, then what is left of the tree is walked: each reference box
    // starts afresh on the collection, and the marks for loaded and evaluated fall so that no box
    // relies on data that is gone.
    wurzel.Leeren();
    DatenBaumDurchlaufen(&wurzel, [this](CDatenBox* box) {
        if (box->datenReferenzBox != nullptr)
            box->datenReferenzBox->Neustart(m_sammlung);
        box->geladen = false;
        box->ausgewertet = false;
    });
    ZeitzonenEinstellungenLesen();
}

void CGtrArPrDatenBaum::MessungEntfernen(CMessungReferenz* messung) { wurzel.ReferenzEntfernen(messung); }

// ---- import from an archive -------------------------------------------------------------------

void CGtrArPrDatenBaum::Ortszeit(CMessungReferenz* messung, CGtrInfoStore* info) {
    // With the correction switched off, the measurement stays untouched. Otherwise its own
    // "{LocalTimeZone}" text goes before the fixed bias of the sea, and with neither of them the
    // correction is left as it was.
    if (!zeitzonenKorrektur)
        return;
    CString text;
    if (info != nullptr && info->HasData() && info->ZusatzInfos()->Lookup(L"{LocalTimeZone}", text)) {
        OrtszeitAusText(messung, text);
    } else if (festerAufnahmeBias != -1) {
        messung->ZeitzonenKorrekturSetzen(lokalerBias - festerAufnahmeBias);
    }
}

void CGtrArPrDatenBaum::OrtszeitAusText(CMessungReferenz* messung, CString const& text) {
    // Starting from the local bias makes a text without a number give a correction of 0. With a
    // local bias of -60, the text "0" gives -60 - 0 = -60, and the text "-60" gives 0.
    int aufnahme = lokalerBias;
    DatenBaumGanzzahl(text, aufnahme);
    messung->ZeitzonenKorrekturSetzen(lokalerBias - aufnahme);
}

int CGtrArPrDatenBaum::DatenInhaltEinlesen(CMessungReferenz* messung, CString const& archiv, wchar_t const* suffix) {
    // Returns 0 when something needed is missing or the read fails, and 1 after the measurement is
    // filed. The references are made after a successful read, so a failed one leaves no part of
    // the measurement in the tree.
    if (messung == nullptr || m_extraktor == nullptr || !m_erzeugt)
        return 0;
    filterQuinter = CQuinterMFC::TheAsterisks();
    CGtrExtraktor& leser = *m_extraktor;
    if (leser.MainChunk() != nullptr)
        leser.MainChunk()->ResetContent();
    leser.KurvendatenSollenGelesenWerden(false, true);
    if (leser.ValMonChunk() != nullptr)
        leser.ValMonChunk()->SpektrenAuslesen(1);
    // The reader's former exception setting is put back after the read. The catch below does not
    // return, so this also happens when the read throws.
    bool const vorher = leser.ExceptionsWerfen(extraktorExceptions);
    bool gelesen = false;
    bool const warOffen = leser.IstOffen();
    // An archive already open in the reader is used as it is and `archiv` is ignored; otherwise
    // the file is opened by name, and an empty name counts as a failed read. The lambda can run
    // twice, so it looks at the state of the reader each time.
    auto lesen = [&] {
        if (leser.IstOffen())
            return leser.MainChunkExtrahieren(messung->StartImFile(), nullptr);
        return !archiv.IsEmpty() && leser.MainChunkExtrahierenAusFile(archiv, messung->StartImFile(), nullptr);
    };
    try {
        gelesen = lesen();
        // The curve containers read their directories by the kind of measurement: a newer one
        // keeps every entry apart, an older one merges entries of the same names. When the chunk
        // was read with the other kind's setting, it is read again with its own.
        if (gelesen && DatenBaumUnbesehenWechseln(leser)) {
            // What the first pass read with the wrong setting is dropped, and the reader is
            // prepared as before the first pass. There is no third pass, as the containers now
            // have the setting that fits this measurement.
            if (leser.MainChunk() != nullptr)
                leser.MainChunk()->ResetContent();
            leser.KurvendatenSollenGelesenWerden(false, true);
            gelesen = lesen();
        }
    } catch (CStorageException const& fehler) {
        CString text;
        text.Format(L"%s\n%s", fehler.m_message.GetString(), fehler.m_origin.GetString());
        // The reader leaves an archive it opened for the read open when it throws.
        if (!warOffen && leser.IstOffen())
            leser.ArchivSchliessen();
        AfxMessageBox(text, MB_OK | MB_ICONWARNING);
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s [%s]\n", fehler.m_message.GetString(),
                      fehler.m_origin.GetString());
        gelesen = false;
    }
    // Reached on success and on failure alike, so the reader goes back to its other users with the
    // setting it came with.
    leser.ExceptionsWerfen(vorher);
    if (!gelesen)
        return 0;

    // Must be asked before the first call of Referenz below: that call gives the root a reference
    // to the measurement, and from then on the answer would be false.
    m_frisch = wurzel.DRefZurMessung(messung) == nullptr;
    m_diesmal.clear();
    // These boxes apply to the measurement as a whole, so they are filed with position 0, which
    // Referenz takes as having no place in the file.
    for (CDatenBox* box : {static_cast<CDatenBox*>(&wurzel), zeitpunkt, seriennummer, typBox, basistyp, bewertung,
                           pruefstand, projekt, dateiname, messArt, eigenschaften})
        Referenz(box, messung, 0);

    CGtrInfoStore* info = leser.InfoChunk();
    bool const infoDa = info != nullptr && info->HasData();
    if (infoDa)
        ZusatzInfosEinlesen(messung, info);
    CString version;
    bool const neu = infoDa && info->ZusatzInfos()->Lookup(L"{SoftwareVersion}", version);
    // The mark set here is what the database import later asks through IstQmr73Messung when it
    // must choose the shape of the levels. A newer measurement is left as it is.
    if (!neu)
        messung->SetzeQmr73Messung(true);
    Ortszeit(messung, info);

    // An older measurement's reports are in the older report chunk, a newer one's in the report
    // store.
    if (!neu) {
        if (CStoreModule* alt = leser.ReportChunkDpm(); alt != nullptr && alt->HasData())
            for (CDatenBox* box : {messBericht, alleBerichte, langerBericht, fehlerBerichte})
                Referenz(box, messung, alt->StartImFile());
    } else if (CStoreModule* bericht = leser.ReportStore(); bericht != nullptr && bericht->HasData()) {
        // langerBericht is not in this list: from an archive, only an older measurement gets a
        // reference there.
        for (CDatenBox* box : {messBericht, alleBerichte, fehlerBerichte})
            Referenz(box, messung, bericht->StartImFile());
    }

    CGtrCurveStore* spektrenChunk = leser.CurveChunk();
    CGtrValMonStore* spuren = leser.ValMonChunk();
    // With this switch on, a curve with the parameter "Max" gets a level of its own even when no
    // other curve shares its remaining keys.
    bool const maxImmer = m_sea != nullptr && m_sea->LookupGetBool(L"KurvenParameterMaxImmerZeigen", 0, false);
    CString const zusatz(suffix != nullptr ? suffix : L"");

    ProtokollEinlesen(messung, leser.ProtokollChunk(), suffix);
    EzakeweEinlesen(messung, leser.EzakeweChunk(), suffix);

    if (spektrenChunk != nullptr) {
        // Counted once per container before the loop, since SpektrumEinordnen needs the number of
        // like curves for each store it files.
        DatenBaumKurvenZahl const zahl(*spektrenChunk);
        for (POSITION pos = spektrenChunk->StartMCCs(); pos != nullptr;) {
            CGtrMCCStore* speicher = spektrenChunk->NaechstesMCC(pos);
            // A store without its first curve is passed over before a box is fetched, so it leaves
            // no empty leaf in the tree.
            if (speicher == nullptr || !speicher->KurveVorhanden(0))
                continue;
            unsigned const gleiche = zahl.Gleiche(*speicher);
            CDatenBox* blatt = SpektrumEinordnen(speicher, zusatz, neu, maxImmer, gleiche);
            // Spectra get subtype 7, curves 8 and spectrograms 9. DatenbankKurven uses the same
            // numbers, so the leaves are alike whichever way they came in.
            BlattSetzen(blatt, 7,
                        CQuinterMFC(speicher->Mode(), speicher->Chan(), speicher->Location(), speicher->Instrument(),
                                    speicher->Parameter(), speicher->Sensor()),
                        speicher->Location(), messung, speicher->StartImFile());
            if (speicher->HatChannelInfo())
                KanalInfoEinlesen(speicher, blatt, messung);
        }
    }
    if (spuren != nullptr) {
        DatenBaumKurvenZahl const zahl(*spuren);
        for (POSITION pos = spuren->StartVMCs(); pos != nullptr;) {
            CGtrVMCStore* speicher = spuren->NaechstesVMC(pos);
            if (speicher == nullptr)
                continue;
            unsigned const gleiche = zahl.Gleiche(*speicher);
            CDatenBox* blatt = KurveEinordnen(speicher, zusatz, neu, maxImmer, gleiche);
            BlattSetzen(blatt, 8,
                        CQuinterMFC(speicher->Mode(), speicher->Chan(), speicher->Location(), speicher->Instrument(),
                                    speicher->Parameter(), speicher->Sensor()),
                        speicher->Location(), messung, speicher->StartImFile());
            SpurInfoEinlesen(speicher, blatt, messung);
        }
        for (POSITION pos = spuren->StartVMSs(); pos != nullptr;) {
            CGtrVMSStore* speicher = spuren->NaechstesVMS(pos);
            // A spectrogram store without curves gets no box. No count is made for spectrograms,
            // as SpektrogrammEinordnen decides by the parameter alone.
            if (speicher == nullptr || speicher->KurvenVorhanden() == 0)
                continue;
            CDatenBox* blatt = SpektrogrammEinordnen(speicher, zusatz, neu, maxImmer);
            BlattSetzen(blatt, 9,
                        CQuinterMFC(speicher->Mode(), speicher->Chan(), speicher->Location(), speicher->Instrument(),
                                    speicher->Parameter(), speicher->Sensor()),
                        speicher->Location(), messung, speicher->StartImFile());
        }
    }
    return 1;
}

bool CGtrArPrDatenBaum::EinfacheBox(CDatenBox const* box) {
    // typeid compares the exact class, where a dynamic_cast would also accept derived ones. That
    // matters because a derived box may do more in its own NeueReferenz than the short path in
    // Referenz does; a class belongs in this list only if the short path covers everything its
    // NeueReferenz does.
    std::type_info const& art = typeid(*box);
    return art == typeid(CDatenBox) || art == typeid(CDatenBoxZKT) || art == typeid(CDatenBoxBerichte) ||
           art == typeid(CDatenBoxAlleInfos) || art == typeid(CDatenBoxInfo);
}

CDatenReferenz* CGtrArPrDatenBaum::Referenz(CDatenBox* box, CMessungReferenz* messung, uint64_t position) {
    // A measurement new to the tree has no reference in it, and a box holds one per measurement:
    // a box's first reference of the import is appended without searching its references (a
    // search per box and measurement made the filling quadratic). Other box kinds of their own
    // add theirs through NeueReferenz.
    if (m_frisch && box->datenReferenzBox != nullptr && EinfacheBox(box) && m_diesmal.insert(box).second) {
        // The insert stands last in the condition, so a box is noted only when this path is really
        // taken. If two curves of one measurement fall into the same box, the first is appended
        // here and the second goes to NeueReferenz, because insert then returns false.
        CDatenReferenz* referenz = box->datenReferenzBox->NeueReferenz();
        referenz->MessungSetzen(messung);
        // Position 0 stands for no place in the file and is not passed on.
        if (position != 0)
            referenz->StartImFile(position);
        // With a new reference, what was loaded or evaluated for the box no longer covers all of
        // its measurements.
        box->geladen = false;
        box->ausgewertet = false;
        // An information box's reference takes the measurement's own text, as its NeueReferenz does.
        if (auto const* info = dynamic_cast<CDatenBoxInfo const*>(box))
            info->MessungsTextUebernehmen(referenz);
        return referenz;
    }
    return box->NeueReferenz(messung, position);
}

void CGtrArPrDatenBaum::BlattSetzen(CDatenBox* box, int untertyp, CQuinterMFC const& schluessel, wchar_t const* ort,
                                    CMessungReferenz* messung, uint64_t position) {
    box->UntertypSetzen(untertyp);
    // The key of the first item filed in the box stays, even if later measurements bring a
    // slightly different one. The location text below is replaced each time.
    if (box->datenQuinter.IsEmpty())
        box->datenQuinter = schluessel;
    if (auto* zkt = dynamic_cast<CDatenBoxZKT*>(box))
        zkt->ortText = ort;
    Referenz(box, messung, position);
}

namespace {

// "%s (%s)" of location and channel-plus-sensor, then the suffix.
CString DatenBaumKanalText(CQuinterStore* speicher, CString const& suffix) {
    CString text(speicher->Location());
    text += L" (";
    text += speicher->ChanPlusSensor();
    text += L")";
    return text + suffix;
}

// In DatenBaumAeltereSpektrumEbenen these three names get no separate instrument level. The
// comparison is exact, upper and lower case included.
bool DatenBaumEndSpektren(wchar_t const* instrument) {
    return std::wcscmp(instrument, L"EndSpectra") == 0 || std::wcscmp(instrument, L"SpecReport") == 0 ||
           std::wcscmp(instrument, L"SpecProtocol") == 0;
}

// The three common levels of a newer store: (mode), (mode, T), (mode, T, instrument).
CDatenBox* DatenBaumNeueEbenen(CDatenBox* kategorie, wchar_t const* mode, CString const& kanal,
                               wchar_t const* instrument) {
    // The slots of ZKTBoxHolen are mode, channel, location, parameter and instrument. Each level
    // repeats the keys of the one above and adds one, and the combined text of location and
    // channel stands in the channel slot.
    CDatenBox* e1 = kategorie->ZKTBoxHolen(mode, nullptr, nullptr, nullptr, nullptr);
    CDatenBox* e2 = e1->ZKTBoxHolen(mode, kanal, nullptr, nullptr, nullptr);
    return e2->ZKTBoxHolen(mode, kanal, nullptr, nullptr, instrument);
}

// The levels of an older measurement's spectrum below (mode): the channel name K, then the
// instrument in the location slot, then the location in the parameter slot or, without a
// location, the instrument once more; the deepest box.
CDatenBox* DatenBaumAeltereSpektrumEbenen(CDatenBox* spektren, wchar_t const* mode, CString const& kanal,
                                          wchar_t const* instrument, wchar_t const* ort) {
    CDatenBox* e1 = spektren->ZKTBoxHolen(mode, nullptr, nullptr, nullptr, nullptr);
    CDatenBox* tiefste = e1->ZKTBoxHolen(mode, kanal, nullptr, nullptr, nullptr);
    // Mode "G1", channel "K1", instrument "Fix" and location "Out" give G1, K1, Fix and then Fix
    // with Out below it. With "EndSpectra" as instrument the third of these levels is left out,
    // and the box with the location hangs directly below K1.
    bool const instrumentEbene = !DatenBaumIstLeer(instrument) && !DatenBaumEndSpektren(instrument);
    if (instrumentEbene)
        tiefste = tiefste->ZKTBoxHolen(mode, kanal, instrument, nullptr, nullptr);
    // A location that begins with '-' is treated like an empty one. The box returned then has the
    // instrument as its last key and nothing in the parameter slot.
    if (!DatenBaumIstLeer(ort) && ort[0] != L'-')
        return tiefste->ZKTBoxHolen(mode, kanal, instrument, ort, nullptr);
    return tiefste->ZKTBoxHolen(mode, kanal, instrument, nullptr, nullptr);
}

}  // namespace

CDatenBox* CGtrArPrDatenBaum::SpektrumEinordnen(CCurveStore* speicher, CString const& suffix, bool neu, bool maxImmer,
                                                unsigned gleiche) {
    // The first three levels are shared by all newer spectra of one mode, channel text and
    // instrument; only the fourth can differ by parameter. Older measurements use the plain
    // channel name and the helper for their own levels.
    wchar_t const* mode = speicher->PrZust();
    if (neu) {
        CString const kanal = DatenBaumKanalText(speicher, suffix);
        CDatenBox* e3 = DatenBaumNeueEbenen(&spektren, mode, kanal, speicher->Instrument());
        // An empty parameter is treated as "Max", so both end in the same place.
        CString const parameter =
            DatenBaumIstLeer(speicher->Parameter()) ? CString(L"Max") : CString(speicher->Parameter());
        // The parameter gets its own level when it tells curves apart. A single "Max" curve stays
        // in the instrument's box; when "Max" and "Min" share all other keys, `gleiche` is 2 and
        // each gets a box of its own.
        if (maxImmer || parameter != L"Max" || gleiche >= 2)
            return e3->ZKTBoxHolen(mode, kanal, nullptr, parameter, speicher->Instrument());
        return e3;
    }
    return DatenBaumAeltereSpektrumEbenen(&spektren, mode, CString(speicher->Kanal()) + suffix, speicher->Instrument(),
                                          speicher->Location());
}

CDatenBox* CGtrArPrDatenBaum::KurveEinordnen(CCurveStore* speicher, CString const& suffix, bool neu, bool maxImmer,
                                             unsigned gleiche) {
    wchar_t const* mode = speicher->PrZust();
    if (neu) {
        CString const kanal = DatenBaumKanalText(speicher, suffix);
        CDatenBox* e3 = DatenBaumNeueEbenen(&messKurven, mode, kanal, speicher->Instrument());
        CString const parameter =
            DatenBaumIstLeer(speicher->Parameter()) ? CString(L"Max") : CString(speicher->Parameter());
        // Same rule as for spectra in SpektrumEinordnen; a change to one of the two would make
        // spectra and curves of the same measurement look different in the tree.
        if (maxImmer || parameter != L"Max" || gleiche >= 2)
            return e3->ZKTBoxHolen(mode, kanal, nullptr, parameter, speicher->Instrument());
        return e3;
    }
    CDatenBox* e1 = messKurven.ZKTBoxHolen(mode, nullptr, nullptr, nullptr, nullptr);
    CDatenBox* e2 = e1->ZKTBoxHolen(mode, speicher->Kanal(), nullptr, nullptr, nullptr);
    // For an older curve the suffix goes to the location, the deepest level, so curves read with
    // and without a suffix share the channel's box. Older spectra and spectrograms carry the
    // suffix on the channel instead.
    CString const ort = CString(speicher->Location()) + suffix;
    return e2->ZKTBoxHolen(mode, speicher->Kanal(), ort, nullptr, nullptr);
}

CDatenBox* CGtrArPrDatenBaum::SpektrogrammEinordnen(CGtrVMSStore* speicher, CString const& suffix, bool neu,
                                                    bool maxImmer) {
    wchar_t const* mode = speicher->Mode();
    if (neu) {
        CString const kanal = DatenBaumKanalText(speicher, suffix);
        CDatenBox* e3 = DatenBaumNeueEbenen(&spektrogramme, mode, kanal, speicher->Instrument());
        CString const parameter(speicher->Parameter());
        // Unlike for spectra and curves, an empty parameter is not turned into "Max": it stays in
        // the instrument's box even with maxImmer set. "Max" gets its own level with maxImmer, any
        // other parameter gets one in either case.
        if (!parameter.IsEmpty() && (maxImmer || parameter != L"Max"))
            return e3->ZKTBoxHolen(mode, kanal, nullptr, parameter, speicher->Instrument());
        return e3;
    }
    CDatenBox* e1 = spektrogramme.ZKTBoxHolen(mode, nullptr, nullptr, nullptr, nullptr);
    return e1->ZKTBoxHolen(mode, CString(speicher->Kanal()) + suffix, nullptr, nullptr, nullptr);
}

// ---- single values -------------------------------------------------------------------------

void CGtrArPrDatenBaum::EzakeweEintragen(CDatenBox* eltern, CQuinterMFC const& schluessel, int weitere,
                                         CMessungReferenz* messung, uint64_t position, float wert, float grenze,
                                         float pos, float lernMw, CString const& einheit, CString const& zusatz) {
    // When the box fetched is not a CDatenBoxEzakewe, the value is dropped before a reference is
    // made, so no reference without values is left behind.
    auto* box = dynamic_cast<CDatenBoxEzakewe*>(eltern->EzakeweBoxHolen(schluessel, weitere));
    if (box == nullptr)
        return;
    CDatenReferenz* referenz = Referenz(box, messung, position);
    // The values are stored for the reference made just above, which ties them to this
    // measurement; several measurements can thus share one box with their own values and limits.
    box->WerteSetzen(referenz, wert, grenze, pos, lernMw, einheit, zusatz.GetString());
}

void CGtrArPrDatenBaum::ProtokollEinlesen(CMessungReferenz* messung, CGtrProtocolStore* speicher,
                                          wchar_t const* suffix) {
    if (messung == nullptr || speicher == nullptr || !speicher->HasData())
        return;
    CString const zusatz(suffix != nullptr ? suffix : L"");
    uint64_t const position = speicher->StartImFile();
    // An item with a real parameter goes below a box for its instrument, while one with an empty
    // parameter or "-" hangs directly below the channel. The 1 passed on is also what
    // DatenbankEinzahlwerte gives for older measurements.
    auto eintragen = [&](CDatenBox* e2, CProtocolItem const& item, CQuinterMFC const& schluessel) {
        CDatenBox* ziel = e2;
        CString const& parameter = schluessel.Parameter();
        if (!parameter.IsEmpty() && parameter != L"-")
            ziel = e2->ZKTBoxHolen(nullptr, nullptr, schluessel.Instrument(), nullptr, nullptr);
        EzakeweEintragen(ziel, schluessel, 1, messung, position, item.Value(), item.Limit(), item.Position(),
                         item.Average(), item.Unit(), item.Specification());
    };
    // The store holds its items in one of two forms. In the compressed one they are gathered for
    // each pair of mode and channel; in the other they lie ready in groups, mode above channel
    // above items. Both ways make the same levels and end in `eintragen`.
    if (speicher->KomprimiertesFormat()) {
        CStringList modes;
        CStringList kanaele;
        speicher->NenneAlleModes(modes);
        speicher->NenneAlleKanaele(kanaele);
        for (POSITION pm = modes.GetHeadPosition(); pm != nullptr;) {
            CString const mode = modes.GetNext(pm);
            CDatenBox* e1 = einzahlKennwerte.ZKTBoxHolen(mode, nullptr, nullptr, nullptr, nullptr);
            for (POSITION pk = kanaele.GetHeadPosition(); pk != nullptr;) {
                CString const kanal = kanaele.GetNext(pk);
                CObList liste;
                speicher->BildeTempProtListe(mode, kanal, liste);
                // Not every channel occurs in every mode. An empty pair is passed over before the
                // channel's box is fetched, so the tree gets no channel without values.
                if (liste.IsEmpty())
                    continue;
                CDatenBox* e2 = e1->ZKTBoxHolen(nullptr, kanal + zusatz, nullptr, nullptr, nullptr);
                for (POSITION pi = liste.GetHeadPosition(); pi != nullptr;) {
                    auto const* item = static_cast<CProtocolItem const*>(liste.GetNext(pi));
                    CQuinterMFC schluessel = item->Quinter();
                    // The suffix must go into the key as well as into the level above it, so that
                    // the key of the value names the same channel as the box it hangs in.
                    if (!zusatz.IsEmpty())
                        schluessel.Channel(schluessel.Channel() + zusatz);
                    eintragen(e2, *item, schluessel);
                }
                // The list goes back to the store that filled it only after the last item was
                // used; the item pointers taken from it must not be kept beyond this line.
                speicher->LeereTempProtListe(liste);
            }
        }
        return;
    }
    for (POSITION pz = speicher->ZustandGruppen()->GetHeadPosition(); pz != nullptr;) {
        auto* zustand = static_cast<CGtrProtocolGroup*>(speicher->ZustandGruppen()->GetNext(pz));
        CDatenBox* e1 = einzahlKennwerte.ZKTBoxHolen(zustand->Mode(), nullptr, nullptr, nullptr, nullptr);
        for (POSITION pk = zustand->Liste().GetHeadPosition(); pk != nullptr;) {
            auto* kanal = static_cast<CGtrProtocolGroup*>(zustand->Liste().GetNext(pk));
            CDatenBox* e2 = e1->ZKTBoxHolen(nullptr, CString(kanal->Channel()) + zusatz, nullptr, nullptr, nullptr);
            for (POSITION pi = kanal->Liste().GetHeadPosition(); pi != nullptr;) {
                auto const* item = static_cast<CProtocolItem const*>(kanal->Liste().GetNext(pi));
                // Works on a copy of the item's key, so adding the suffix does not change the item
                // in the store.
                CQuinterMFC schluessel = item->Quinter();
                if (!zusatz.IsEmpty())
                    schluessel.Channel(schluessel.Channel() + zusatz);
                eintragen(e2, *item, schluessel);
            }
        }
    }
}

void CGtrArPrDatenBaum::EzakeweEinlesen(CMessungReferenz* messung, CEzakeweStore* speicher, wchar_t const* suffix) {
    if (messung == nullptr || speicher == nullptr || !speicher->HasData())
        return;
    CString const zusatz(suffix != nullptr ? suffix : L"");
    uint64_t const position = speicher->StartImFile();
    // The key is built from the separate fields and stays without the suffix; the suffix goes into
    // the text of the channel level, which reads "location (channel)" and then the suffix.
    for (unsigned i = 0; i < speicher->Anzahl(); ++i) {
        CString const& mode = speicher->EintragMode(i);
        CString const& instrument = speicher->EintragInstrument(i);
        CQuinterMFC const schluessel(mode, speicher->EintragChannel(i), speicher->EintragLocation(i), instrument,
                                     speicher->EintragParameter(i), speicher->EintragSensor(i));
        CString kanal(speicher->EintragLocation(i));
        kanal += L" (";
        kanal += speicher->EintragChanPlusSensor(i);
        kanal += L")";
        kanal += zusatz;
        CDatenBox* e1 = einzahlKennwerte.ZKTBoxHolen(mode, nullptr, nullptr, nullptr, nullptr);
        CDatenBox* e2 = e1->ZKTBoxHolen(mode, kanal, nullptr, nullptr, nullptr);
        // The instrument stands in the location slot here, just as DatenbankEinzahlwerte places it
        // for newer measurements. Both imports must use the same slot, or one value would appear
        // in two different boxes.
        CDatenBox* e3 = e2->ZKTBoxHolen(mode, kanal, instrument, nullptr, nullptr);
        EzakeweEintragen(e3, schluessel, 0, messung, position, speicher->EintragWert(i), speicher->EintragGrenze(i),
                         speicher->EintragPosition(i), speicher->EintragLernmittel(i), speicher->EintragEinheit(i),
                         CString());
    }
}

// ---- channel and track information ------------------------------------------------------------

namespace {

// %g writes up to six significant digits and drops trailing zeros: 0.5 gives "0.5" and 1234567
// gives "1.23457e+06".
CString DatenBaumZahl(double wert) {
    CString text;
    text.Format(L"%g", wert);
    return text;
}

}  // namespace

CDatenBox* CGtrArPrDatenBaum::InfoEintragen(CDatenBox* eltern, CString const& name, int untertyp, CString const& text,
                                            CMessungReferenz* messung, uint64_t position) {
    // The box is looked up by name and subtype below the parent, so different measurements with
    // the same information share it, each with its own text at its own reference.
    CDatenBox* box = eltern->InfoBoxHolen(name, untertyp);
    CDatenReferenz* referenz = Referenz(box, messung, position);
    if (auto* info = dynamic_cast<CDatenBoxInfo*>(box))
        info->TextWertSetzen(text, referenz);
    else if (referenz != nullptr)
        referenz->TextWertSetzen(text);
    return box;
}

void CGtrArPrDatenBaum::KanalInfoEinlesen(CGtrMCCStore* speicher, CDatenBox* kurvenBox, CMessungReferenz* messung) {
    if (speicher == nullptr || kurvenBox == nullptr || messung == nullptr)
        return;
    float const ratio = speicher->ChanRatio();
    // A channel without a rotor name, or with a ratio closer to zero than 0.0001, gets no
    // information boxes at all, not even the "Abtastrate".
    if (speicher->ChanRotorName().IsEmpty() || std::fabs(ratio) < 1e-4f)
        return;
    uint64_t const position = speicher->StartImFile();
    // Keeps the first box filed in this call; BaumErgaenzen looks at it to see whether the window
    // already shows the information.
    CDatenBox* erste = nullptr;
    if (speicher->ChanIsFx())
        erste = InfoEintragen(kurvenBox, L"Abtastrate", 43, DatenBaumZahl(ratio), messung, position);
    // A channel that is neither sync nor mix has nothing more to file than the "Abtastrate" above.
    // HatKanalInfo relies on this and falls back to subtype 43 when it finds no rotor box.
    if (!speicher->ChanIsSync() && !speicher->ChanIsMix()) {
        BaumErgaenzen(kurvenBox, erste);
        return;
    }
    CDatenBox* rotor = InfoEintragen(kurvenBox, L"Rotor", 32, speicher->ChanRotorName(), messung, position);
    if (erste == nullptr)
        erste = rotor;
    InfoEintragen(kurvenBox, L"Ratio", 33, DatenBaumZahl(ratio), messung, position);
    InfoEintragen(kurvenBox, L"InvRatio", 34, DatenBaumZahl(speicher->ChanInvRatio()), messung, position);
    // Names count from 1 and the store's wheels from 0: the first turn makes "Ordnungsgeber 1"
    // with instrument "OrderSrc1" from wheel 0. The matching "Basisordnung 1" hangs below that
    // box, not beside it.
    for (unsigned i = 1; i <= speicher->ChanNumRaeder(); ++i) {
        CString name;
        CString instrument;
        name.Format(L"%s %d", L"Ordnungsgeber", int(i));
        instrument.Format(L"OrderSrc%d", int(i));
        CDatenBox* geber = InfoEintragen(kurvenBox, name, 35, speicher->ChanRadName(i - 1), messung, position);
        // The numbered instrument is set in the box's texts and in its key, so that the two name
        // the same thing and the wheels can be told apart.
        geber->texte.instrument = instrument;
        geber->quinter.Instrument(instrument);
        name.Format(L"%s %d", L"Basisordnung", int(i));
        instrument.Format(L"BaseOrder%d", int(i));
        CDatenBox* basis = InfoEintragen(geber, name, 36, DatenBaumZahl(speicher->ChanRadH1(i - 1)), messung, position);
        basis->texte.instrument = instrument;
        basis->quinter.Instrument(instrument);
    }
    // Reached for sync and mix channels only. The scale belongs to the box, not to the reference,
    // so the measurement filed last sets it.
    if (auto* zkt = dynamic_cast<CDatenBoxZKT*>(kurvenBox))
        zkt->xSkalierung = ratio;
    BaumErgaenzen(kurvenBox, erste);
}

void CGtrArPrDatenBaum::BaumErgaenzen(CDatenBox* kurvenBox, CDatenBox const* erste) {
    // Adds the new information boxes to a window that already shows the curve's box. Nothing is
    // done without a window, without a new box, when the curve's box is not shown yet, or when the
    // first information box already has its entry.
    if (fenster != nullptr && erste != nullptr && kurvenBox->baumEintrag != nullptr && erste->baumEintrag == nullptr)
        fenster->UnterboxenInBaum(kurvenBox);
}

void CGtrArPrDatenBaum::SpurInfoEinlesen(CGtrVMCStore* speicher, CDatenBox* kurvenBox, CMessungReferenz* messung) {
    if (speicher == nullptr || kurvenBox == nullptr || messung == nullptr)
        return;
    uint64_t const position = speicher->StartImFile();
    CDatenBox* erste = nullptr;
    if (speicher->HatTrackInfo()) {
        CDatenBox* geber =
            InfoEintragen(kurvenBox, L"Ordnungsgeber", 35, speicher->TInfoBaseOrderName(), messung, position);
        erste = geber;
        // A base order of 0 counts as not given and gets no box; the same goes for the absolute
        // one below, together with its rotor.
        if (speicher->TInfoBaseOrderValue() != 0)
            InfoEintragen(geber, L"Basisordnung", 36, DatenBaumZahl(speicher->TInfoBaseOrderValue()), messung,
                          position);
        if (speicher->TInfoBaseOderAbsolute() != 0) {
            CString name;
            name.Format(L"%s (abs.)", L"Basisordnung");
            CDatenBox* absolut =
                InfoEintragen(geber, name, 48, DatenBaumZahl(speicher->TInfoBaseOderAbsolute()), messung, position);
            InfoEintragen(absolut, L"Rotor", 49, speicher->TInfoRefRotor(), messung, position);
        }
        // The lists of orders hang below the definition, so this box must be made before the two
        // that follow.
        CDatenBox* definition =
            InfoEintragen(kurvenBox, L"Ordnungsdef.", 37, speicher->TInfoOrderDef(), messung, position);
        InfoEintragen(definition, L"Ordnungen", 38, speicher->TInfoOrdnungsWerte(), messung, position);
        InfoEintragen(definition, L"Ordnungen zus.gef.", 39, speicher->TInfoOrdnungsWerteIK(), messung, position);
    }
    if (speicher->HatTriggerInfo()) {
        // Several tracks of a measurement can end in the same curve box. If "Trigger Start"
        // already has a reference to this measurement, the trigger values filed first stay and no
        // second pair is written.
        CDatenBox* start = nullptr;
        for (POSITION pos = kurvenBox->unterboxen.GetHeadPosition(); pos != nullptr && start == nullptr;) {
            auto* box = static_cast<CDatenBox*>(kurvenBox->unterboxen.GetNext(pos));
            if (box->IstTyp(CDatenBox::TypInfo, 41) && box->name == L"Trigger Start")
                start = box;
        }
        // Start and end are written together, so testing the start covers both. A box that exists
        // but was filled by other measurements only is used again and gets this measurement's
        // values.
        if (start == nullptr || start->DRefZurMessung(messung) == nullptr) {
            CDatenBox* trigger = InfoEintragen(kurvenBox, L"Trigger Start", 41,
                                               DatenBaumZahl(speicher->TInfoTriggerStart()), messung, position);
            // Without track information the trigger box is the first one made, and BaumErgaenzen
            // needs it to notice that something was added.
            if (erste == nullptr)
                erste = trigger;
            InfoEintragen(kurvenBox, L"Trigger Ende", 42, DatenBaumZahl(speicher->TInfoTriggerEnd()), messung,
                          position);
        }
    }
    BaumErgaenzen(kurvenBox, erste);
}

// ---- information ------------------------------------------------------------------------------

void CGtrArPrDatenBaum::ZusatzInfosEinlesen(CMessungReferenz* messung, CGtrInfoStore* info) {
    if (info == nullptr)
        return;
    // An information box takes its text from the information store itself; `wert` is for boxes of
    // another class, whose reference gets the text directly.
    auto eintragen = [&](CDatenBox* box, CString const& wert) {
        CDatenReferenz* referenz = Referenz(box, messung, info->StartImFile());
        if (auto* infoBox = dynamic_cast<CDatenBoxInfo*>(box))
            infoBox->ZusatzInfoUebernehmen(info, referenz);
        else if (referenz != nullptr)
            referenz->TextWertSetzen(wert);
    };
    // The order list read once for the archive: its names in line order with their flags.
    bool const liste =
        m_sea != nullptr && (!m_sea->HasEntry(L"AdditionalInfoOrder") || m_sea->IsListEntry(L"AdditionalInfoOrder"));
    std::vector<std::pair<std::wstring, bool>> zeilen;
    std::unordered_map<std::wstring, size_t> zeileVon;
    if (liste && m_sea->HasEntry(L"AdditionalInfoOrder")) {
        CResourceList ordnung(m_sea, L"AdditionalInfoOrder");
        // A line without a name is kept as an empty text, so that a position in `zeilen` equals
        // the position in the sea's list. When a name occurs in two lines, emplace keeps the
        // first.
        for (ordnung.GotoHead(); ordnung.IsValid(); ordnung.GotoNext()) {
            wchar_t const* zeilenName = ordnung.GetCurrentLine()->EintragText(0);
            wchar_t const* wert = ordnung.GetCurrentLine()->EintragText(1);
            int an = 0;
            zeilen.emplace_back(zeilenName != nullptr ? zeilenName : L"",
                                wert != nullptr && DatenBaumGanzzahl(wert, an) && an != 0);
            if (zeilenName != nullptr)
                zeileVon.emplace(zeilenName, zeilen.size() - 1);
        }
    }
    // InfoBoxMerken has to come after UnterboxEinfuegen, because it checks that the number of
    // sub-boxes has grown by exactly one.
    auto neueBox = [&](CString const& name, bool flag, CDatenBox* vor) {
        CDatenBox* box = new CDatenBoxInfo;
        eigeneBoxen.AddTail(box);
        box->Initialisieren(m_sammlung, CDatenBox::TypInfo, CDatenBoxInfo::UntertypZusatzInfo);
        box->name = name;
        ListenFlagSetzen(box, flag);
        weitereInfos.UnterboxEinfuegen(box, vor);
        InfoBoxMerken(box);
        return box;
    };
    // Names with a box first; names with a line, from the last line up, each box before the
    // first box a following line names (so the walk ends at the nearest one made); new names
    // are gathered.
    std::vector<std::pair<CString, CString>> neue;
    std::vector<std::pair<size_t, std::pair<CString, CString>>> bekannte;
    CMapStringToString* eintraege = info->ZusatzInfos();
    for (POSITION pos = eintraege->GetStartPosition(); pos != nullptr;) {
        CString name;
        CString wert;
        eintraege->GetNextAssoc(pos, name, wert);
        // The search covers all information boxes of the group, including fixed ones such as
        // `projekt`, so an additional entry with the name of a fixed box is filed there and no
        // second box is made.
        if (CDatenBox* box = InfoBoxNamens(name.GetString(), false)) {
            eintragen(box, wert);
            continue;
        }
        auto const zeile = liste ? zeileVon.find(name.GetString()) : zeileVon.end();
        if (zeile == zeileVon.end())
            neue.emplace_back(name, wert);
        else
            bekannte.push_back({zeile->second, {name, wert}});
    }
    std::sort(bekannte.begin(), bekannte.end(), [](auto const& a, auto const& b) { return a.first > b.first; });
    // Take lines A, B and C with new boxes for A and C. C comes first, finds no box behind it and
    // goes to the end; then A looks past B, which has no box, and is placed before C. In the other
    // order A would find nothing to stand before.
    for (auto const& [an, eintrag] : bekannte) {
        CDatenBox* vor = nullptr;
        for (size_t i = an + 1; i < zeilen.size() && vor == nullptr; ++i)
            vor = InfoBoxNamens(zeilen[i].first.c_str(), true);
        eintragen(neueBox(eintrag.first, zeilen[an].second, vor), eintrag.second);
    }
    // New names in ordinal order through the list once: each line goes before the first line
    // whose name is greater, which for a greater name lies at or behind the last one's.
    std::sort(neue.begin(), neue.end(),
              [](auto const& a, auto const& b) { return std::wcscmp(a.first.GetString(), b.first.GetString()) < 0; });
    // The list is made in the sea only when there is a name to write, so an archive without new
    // names leaves the sea unchanged.
    if (liste && !neue.empty() && !m_sea->HasEntry(L"AdditionalInfoOrder"))
        m_sea->CreateEntry(L"AdditionalInfoOrder", CResourceEntry::kListEntry);
    std::unique_ptr<CResourceList> ordnung;
    if (liste && !neue.empty()) {
        ordnung = std::make_unique<CResourceList>(m_sea, L"AdditionalInfoOrder");
        ordnung->GotoHead();
    }
    for (auto const& [name, wert] : neue) {
        CDatenBox* vor = nullptr;
        // A name too long for a sea line gets no line; the box goes to the end.
        if (ordnung && name.GetLength() <= CResourceEntry::kMaxLineLength / 2) {
            // The walk is not started again for the next name. That works because the names were
            // sorted with the same wcscmp that is used here; another comparison in one of the two
            // places would break the order.
            while (ordnung->IsValid()) {
                wchar_t const* zeilenName = ordnung->GetCurrentLine()->EintragText(0);
                if (zeilenName != nullptr && std::wcscmp(zeilenName, name.GetString()) > 0)
                    break;
                ordnung->GotoNext();
            }
            CResourceEntry* zeile = nullptr;
            if (ordnung->IsValid()) {
                // The box named by the current line is looked up before InsertLine changes the
                // list. If that line has no box in the tree, `vor` is nullptr and the new box goes
                // to the end.
                vor = InfoBoxNamens(ordnung->GetCurrentLine()->EintragText(0), true);
                zeile = ordnung->InsertLine();
            } else {
                zeile = ordnung->AddLineTail();
            }
            if (zeile != nullptr) {
                zeile->WertNeuSetzen(name, 0);
                zeile->WertNeuSetzen(DatenBaumInfoStandardAn(name) ? L"1" : L"0", 1);
                // Follows the writing of both columns, so the line is renewed in the sea with name
                // and flag together.
                zeile->SeeZeileErneuern();
            }
        }
        // The box keeps its default flag.
        eintragen(neueBox(name, true, vor), wert);
    }
}

CDatenBox* CGtrArPrDatenBaum::InfoBoxNamens(wchar_t const* name, bool nurZusatz) {
    // The index counts as current as long as the number of sub-boxes is the same. Box names must
    // therefore stay as they were when indexed, and a change that leaves the number equal is not
    // noticed here.
    if (m_infoBoxenBei != weitereInfos.unterboxen.GetCount()) {
        m_infoBoxen.clear();
        m_zusatzBoxen.clear();
        for (POSITION p = weitereInfos.unterboxen.GetHeadPosition(); p != nullptr;) {
            auto* box = static_cast<CDatenBox*>(weitereInfos.unterboxen.GetNext(p));
            if (box->typ != CDatenBox::TypInfo)
                continue;
            // emplace keeps the first of several boxes with the same name, which is also the one
            // InfoBox finds in its walk from the front.
            m_infoBoxen.emplace(box->name.GetString(), box);
            if (box->untertyp == CDatenBoxInfo::UntertypZusatzInfo)
                m_zusatzBoxen.emplace(box->name.GetString(), box);
        }
        m_infoBoxenBei = weitereInfos.unterboxen.GetCount();
    }
    auto const& boxen = nurZusatz ? m_zusatzBoxen : m_infoBoxen;
    auto const gefunden = boxen.find(name);
    return gefunden != boxen.end() ? gefunden->second : nullptr;
}

// The way for a single name, used when entries arrive one at a time from the database;
// ZusatzInfosEinlesen does the same for all entries of an archive with one pass over the list.
// `untertyp` matters only when a new box is made.
CDatenBox* CGtrArPrDatenBaum::ZusatzInfoBox(CString const& name, int untertyp) {
    if (CDatenBox* vorhanden = InfoBoxNamens(name.GetString(), false))
        return vorhanden;
    CDatenBox* box = new CDatenBoxInfo;
    eigeneBoxen.AddTail(box);
    box->Initialisieren(m_sammlung, CDatenBox::TypInfo, untertyp);
    box->name = name;
    bool flag = true;
    // May write a line into the sea for a new name. It must run before the box is inserted, since
    // it supplies the box to stand before and, if the name has a line, the flag.
    CDatenBox* vor = ZusatzInfoEinordnen(name, flag);
    ListenFlagSetzen(box, flag);
    weitereInfos.UnterboxEinfuegen(box, vor);
    InfoBoxMerken(box);
    return box;
}

// If the index stood at 12 boxes and the group now has 13, the new box is added to the index and
// the count moves to 13. If it stood at 10, other boxes are missing from it too; it is left alone
// and InfoBoxNamens gathers it again.
void CGtrArPrDatenBaum::InfoBoxMerken(CDatenBox* box) {
    // A new box is the only one of its name: the index follows it without gathering again.
    if (m_infoBoxenBei + 1 != weitereInfos.unterboxen.GetCount())
        return;
    m_infoBoxen.emplace(box->name.GetString(), box);
    if (box->untertyp == CDatenBoxInfo::UntertypZusatzInfo)
        m_zusatzBoxen.emplace(box->name.GetString(), box);
    m_infoBoxenBei = weitereInfos.unterboxen.GetCount();
}

void CGtrArPrDatenBaum::ZusatzInfoEintragen(CMessungReferenz* messung, CString const& name, CString const& wert,
                                            int untertyp) {
    // An entry without a name is ignored, as no box could be found by it later.
    if (messung == nullptr || name.IsEmpty())
        return;
    CDatenBox* box = ZusatzInfoBox(name, untertyp);
    if (CDatenReferenz* referenz = box->NeueReferenz(messung, 0))
        referenz->TextWertSetzen(wert);
}

CDatenBox* CGtrArPrDatenBaum::ZusatzInfoEinordnen(CString const& name, bool& flag) {
    auto infoBox = [this](wchar_t const* gesucht) { return InfoBoxNamens(gesucht, true); };
    if (m_sea == nullptr)
        return nullptr;
    // A missing list is made here, while an entry of the same name that is not a list is left
    // alone; the box then goes to the end with its default flag.
    if (!m_sea->HasEntry(L"AdditionalInfoOrder"))
        m_sea->CreateEntry(L"AdditionalInfoOrder", CResourceEntry::kListEntry);
    else if (!m_sea->IsListEntry(L"AdditionalInfoOrder"))
        return nullptr;
    CResourceList liste(m_sea, L"AdditionalInfoOrder");
    // First looks for a line with exactly this name. If there is one, the list is not changed: the
    // line gives the flag, and the nearest following line that has a box gives the place.
    for (liste.GotoHead(); liste.IsValid(); liste.GotoNext()) {
        wchar_t const* zeilenName = liste.GetCurrentLine()->EintragText(0);
        if (zeilenName == nullptr || std::wcscmp(zeilenName, name.GetString()) != 0)
            continue;
        int an = 0;
        wchar_t const* wert = liste.GetCurrentLine()->EintragText(1);
        flag = wert != nullptr && DatenBaumGanzzahl(wert, an) && an != 0;
        for (liste.GotoNext(); liste.IsValid(); liste.GotoNext())
            if (wchar_t const* folgend = liste.GetCurrentLine()->EintragText(0))
                if (CDatenBox* box = infoBox(folgend))
                    return box;
        return nullptr;
    }
    // A name too long for a sea line gets no line; the box keeps its default flag.
    if (name.GetLength() > CResourceEntry::kMaxLineLength / 2)
        return nullptr;
    CDatenBox* vor = nullptr;
    CResourceEntry* neu = nullptr;
    for (liste.GotoHead(); liste.IsValid(); liste.GotoNext()) {
        wchar_t const* zeilenName = liste.GetCurrentLine()->EintragText(0);
        // For a new name the line goes before the first greater one, which keeps a sorted list
        // sorted. The box of that greater line is fetched before the insertion, and nullptr, when
        // it has none, sends the new box to the end.
        if (zeilenName != nullptr && std::wcscmp(zeilenName, name.GetString()) > 0) {
            vor = infoBox(zeilenName);
            neu = liste.InsertLine();
            break;
        }
    }
    // No greater name was found, so the line goes to the end of the list and `vor` is still
    // nullptr, which puts the box at the end as well.
    if (neu == nullptr)
        neu = liste.AddLineTail();
    if (neu != nullptr) {
        neu->WertNeuSetzen(name, 0);
        neu->WertNeuSetzen(DatenBaumInfoStandardAn(name) ? L"1" : L"0", 1);
        neu->SeeZeileErneuern();
    }
    return vor;
}

// ---- queries ----------------------------------------------------------------------------------

bool CGtrArPrDatenBaum::MessungHatDatenInMode(CMessungReferenz* messung, CString const& mode, int kategorie) {
    // An empty mode sets no condition, so every measurement passes, whatever the category.
    if (mode.IsEmpty())
        return true;
    CDatenBox* start = nullptr;
    switch (kategorie) {
    case 0: start = &spektrogramme; break;
    case 1: start = &messKurven; break;
    case 2: start = &wurzel; break;
    case 3: start = &schaltKraefte; break;
    default: return false;
    }
    CDatenBox* gefunden = nullptr;
    // The generic lambda gets itself as an argument in order to recurse. It compares the boxes
    // below the start, not the start itself, and the null check in the loop ends all levels as
    // soon as a box is found.
    auto suchen = [&](auto& selbst, CDatenBox* box) -> void {
        for (POSITION pos = box->unterboxen.GetHeadPosition(); pos != nullptr && gefunden == nullptr;) {
            auto* unter = static_cast<CDatenBox*>(box->unterboxen.GetNext(pos));
            if (unter->QuinterTexte().mode == mode) {
                gefunden = unter;
                return;
            }
            selbst(selbst, unter);
        }
    };
    suchen(suchen, start);
    if (gefunden == nullptr)
        return false;
    bool hat = false;
    // Looks at the found box and everything below it, since the reference may be at any level of
    // the mode's subtree.
    DatenBaumDurchlaufen(gefunden, [&](CDatenBox* box) { hat = hat || box->DRefZurMessung(messung) != nullptr; });
    return hat;
}

namespace {

// The box or a box below it holds a reference of the measurement.
bool DatenBaumHatDatenZu(CDatenBox* box, CMessungReferenz const* messung) {
    // A missing box gives false, so callers may pass the result of a search without checking it
    // first.
    bool hat = false;
    if (box != nullptr)
        DatenBaumDurchlaufen(box, [&](CDatenBox* b) { hat = hat || b->DRefZurMessung(messung) != nullptr; });
    return hat;
}

}  // namespace

CDatenBox* CGtrArPrDatenBaum::InfoBox(CString const& name) {
    // Walks the group directly and does not use the index of InfoBoxNamens. It covers fixed and
    // additional information boxes; the first one with the name is returned.
    for (POSITION p = weitereInfos.unterboxen.GetHeadPosition(); p != nullptr;) {
        auto* box = static_cast<CDatenBox*>(weitereInfos.unterboxen.GetNext(p));
        if (box->typ == CDatenBox::TypInfo && box->name == name)
            return box;
    }
    return nullptr;
}

bool CGtrArPrDatenBaum::MessungHatEigenschaft(CMessungReferenz* messung, CString const& name, CString const& wert) {
    // An empty name sets no condition and lets every measurement pass. A name without a box, or a
    // measurement without a reference in it, gives false, even when `wert` is empty.
    if (name.IsEmpty())
        return true;
    CDatenBox* box = InfoBox(name);
    CDatenReferenz* referenz = box != nullptr ? box->DRefZurMessung(messung) : nullptr;
    // Values edited in place keep the blanks that fill their old length.
    return referenz != nullptr && CString(referenz->TextWert()).Trim() == wert;
}

CString CGtrArPrDatenBaum::ZusatzInfoText(CMessungReferenz* messung, CString const& name) {
    CDatenBox* box = InfoBox(name);
    // A name without a box is reported to the user, while a measurement that merely lacks the
    // entry gives an empty text without a message.
    if (box == nullptr) {
        AfxMessageBox(PellionFormatString(datenseite_text::ZusatzinfoFehlt, name), MB_OK | MB_ICONERROR);
        return CString();
    }
    CDatenReferenz* referenz = box->DRefZurMessung(messung);
    return referenz != nullptr ? referenz->TextWert() : CString();
}

bool CGtrArPrDatenBaum::ZusatzInfosSetzen(CString const& name, int spalte) {
    // A measurement holds three extra labels.
    if (spalte < 0 || spalte > 2)
        return false;
    // With a known name, its box sets the labels of this column and the result is true. An empty
    // or unknown name clears the column through the root's references and gives false. A column
    // outside 0 to 2 changes nothing.
    CDatenBox* box = name.IsEmpty() ? nullptr : InfoBox(name);
    if (box != nullptr && box->datenReferenzBox != nullptr) {
        box->datenReferenzBox->MessungenExtralabelSetzen(unsigned(spalte));
        return true;
    }
    if (wurzel.datenReferenzBox != nullptr)
        wurzel.datenReferenzBox->MessungenExtralabelLeeren(unsigned(spalte));
    return false;
}

void CGtrArPrDatenBaum::ModesUndKanaeleSammeln(std::vector<CString>& modes, std::vector<CString>& kanaele) {
    // Keeps each text once and in the order of first appearance; empty texts are left out.
    auto einmal = [](std::vector<CString>& liste, CString const& text) {
        if (!text.IsEmpty() && std::find(liste.begin(), liste.end(), text) == liste.end())
            liste.push_back(text);
    };
    for (CDatenBox* kategorie : {&einzahlKennwerte, &messKurven, &spektren, &spektrogramme, &schaltKraefte})
        for (POSITION p = kategorie->unterboxen.GetHeadPosition(); p != nullptr;) {
            auto* ebene1 = static_cast<CDatenBox*>(kategorie->unterboxen.GetNext(p));
            // The first level below a category gives the modes and the second the channels. A mode
            // without data is skipped together with its channels.
            if (!ebene1->HatDaten(true))
                continue;
            einmal(modes, ebene1->QuinterTexte().mode);
            for (POSITION q = ebene1->unterboxen.GetHeadPosition(); q != nullptr;) {
                auto* ebene2 = static_cast<CDatenBox*>(ebene1->unterboxen.GetNext(q));
                if (ebene2->HatDaten(true))
                    einmal(kanaele, ebene2->QuinterTexte().channel);
            }
        }
}

namespace {

void DatenBaumWerteSammeln(CDatenBox const* box, std::set<CString>& werte) {
    // The set is emptied first, so a missing box gives an empty result and not the values of an
    // earlier call. Values of hidden measurements are left out; the set keeps the others sorted
    // and each one once.
    werte.clear();
    if (box == nullptr || box->datenReferenzBox == nullptr)
        return;
    for (unsigned i = 0; i < box->datenReferenzBox->Anzahl(); ++i) {
        CDatenReferenz const* referenz = (*box->datenReferenzBox)[i];
        if (referenz->Messung() != nullptr && !referenz->Messung()->IstVerborgen())
            werte.insert(referenz->TextWert());
    }
}

}  // namespace

void CGtrArPrDatenBaum::TypenSammeln(std::set<CString>& typen) const { DatenBaumWerteSammeln(typBox, typen); }

void CGtrArPrDatenBaum::PruefstaendeSammeln(std::set<CString>& pruefstaende) const {
    DatenBaumWerteSammeln(pruefstand, pruefstaende);
}

bool CGtrArPrDatenBaum::HatKanalInfo(CDatenBox* box, CMessungReferenz* messung) {
    if (box == nullptr)
        return false;
    // KanalInfoEinlesen writes subtype 32 for sync and mix channels and may write 43 alone for the
    // others, so 43 is asked for when there is no box with 32.
    CDatenBox* info = box->BoxMitTyp(CDatenBox::TypInfo, 32);
    if (info == nullptr)
        info = box->BoxMitTyp(CDatenBox::TypInfo, 43);
    return DatenBaumHatDatenZu(info, messung);
}

bool CGtrArPrDatenBaum::HatSpurInfo(CDatenBox* box, CMessungReferenz* messung) {
    // Subtype 35 is the first box SpurInfoEinlesen makes for track information, so its presence
    // stands for the whole group.
    return DatenBaumHatDatenZu(box != nullptr ? box->BoxMitTyp(CDatenBox::TypInfo, 35) : nullptr, messung);
}

// ---- import from the result database ----------------------------------------------------------

namespace {

// "%s (%s)" of the key's location and channel-plus-sensor, then the suffix.
CString DatenBaumKanalText(CQuinterMFC const& schluessel, CString const& suffix) {
    // Must build the text in the same way as the form for stores above: the text is the channel
    // key of a level, and a difference would split one channel into two boxes.
    CString text(schluessel.Location());
    text += L" (";
    text += schluessel.GetChanPlusSensor();
    text += L")";
    return text + suffix;
}

// Progress of i of n done.
void DatenBaumAnteil(CNumberProgress& schritt, long i, long n) {
    // 3 of 4 gives 0.75. More steps than expected stay at 1, and an expected number of 0 counts as
    // finished, which also avoids the division by zero.
    schritt.SetProgress(n > 0 ? std::min(1.0f, float(i) / float(n)) : 1.0f);
}

}  // namespace

CDatenBox* CGtrArPrDatenBaum::SoftwareVersionBox() {
    // Gives nullptr as long as no additional information of this name has been filed; callers then
    // treat the measurement as older.
    for (POSITION p = weitereInfos.unterboxen.GetHeadPosition(); p != nullptr;) {
        auto* box = static_cast<CDatenBox*>(weitereInfos.unterboxen.GetNext(p));
        if (box->IstTyp(CDatenBox::TypInfo, CDatenBoxInfo::UntertypZusatzInfo) && box->name == L"{SoftwareVersion}")
            return box;
    }
    return nullptr;
}

int CGtrArPrDatenBaum::DatenbankInhaltEinlesen(CDatenbankQuellen const& quellen, CTemporaryTable const& messungen,
                                               _ProgressContainer& fortschritt, bool mitDaten, wchar_t const* suffix) {
    if (!m_erzeugt || quellen.hauptDaten == nullptr || quellen.protokoll == nullptr || quellen.zusatzInfos == nullptr ||
        quellen.archivDaten == nullptr)
        return 1;
    filterQuinter = CQuinterMFC::TheAsterisks();
    // Every reference goes through the boxes' own search: a measurement may hold some already.
    m_frisch = false;
    m_diesmal.clear();
    CString const zusatz(suffix != nullptr ? suffix : L"");
    // With `mitDaten` the six weights add up to 96, of which reading the single values has 70.
    // Without it the two parts for single values weigh 0 and 16 remain.
    CContainerProgress infoAbfrage(fortschritt, 1.0f);
    CContainerProgress infoLesen(fortschritt, 3.0f);
    CContainerProgress einzahlAbfrage(fortschritt, mitDaten ? 10.0f : 0.0f);
    CContainerProgress einzahlLesen(fortschritt, mitDaten ? 70.0f : 0.0f);
    CContainerProgress kurvenAbfrage(fortschritt, 2.0f);
    CContainerProgress kurvenLesen(fortschritt, 10.0f);
    // One connection for all statements of the import, released at the end.
    COpenConnection const verbindung = quellen.protokoll->GetOpenConnection();
    // Has to be the first of the three: the other two tell newer from older measurements by a
    // reference in the "{SoftwareVersion}" box, and that reference is made here.
    DatenbankZusatzInfos(quellen, messungen, infoAbfrage, infoLesen);
    DatenbankEinzahlwerte(quellen, messungen, einzahlAbfrage, einzahlLesen, mitDaten, zusatz);
    DatenbankKurven(quellen, messungen, kurvenAbfrage, kurvenLesen, zusatz);
    return 1;
}

void CGtrArPrDatenBaum::DatenbankZusatzInfos(CDatenbankQuellen const& quellen, CTemporaryTable const& messungen,
                                             _ProgressContainer& abfrage, _ProgressContainer& lesen) {
    CNumberProgress abgefragt(abfrage, 1.0f);
    CNumberProgress gelesen(lesen, 1.0f);
    abfrage.Info(PellionLoadString(datenseite_text::ZusatzinfoAbfragen));
    CAdditionalInfoTable& tabelle = *quellen.zusatzInfos;
    CDatabaseReader leser = tabelle.ReadInfos(messungen.TableName());
    abgefragt.SetProgress(1.0f);
    lesen.Info(PellionLoadString(datenseite_text::ZusatzinfoEinlesen));
    long const anzahl = messungen.Rows();
    long fertig = 0;
    long vorige = 0;
    bool erste = true;
    CMessungReferenz* messung = nullptr;
    for (bool weiter = leser && !leser->Empty(); weiter; weiter = leser->MoveNext()) {
        long const ident = tabelle.GetIdent();
        // A new measurement starts when the identifier changes, so the rows of one measurement are
        // expected one after another. `erste` makes the first row count as a change even if its
        // identifier is 0.
        if (erste || ident != vorige) {
            erste = false;
            vorige = ident;
            messung = m_sammlung != nullptr ? m_sammlung->FindeMessung(int(ident)) : nullptr;
            // The fixed bias fills in only where no correction is set yet. A "{LocalTimeZone}" row
            // of the same measurement replaces it further below.
            if (messung != nullptr && zeitzonenKorrektur && festerAufnahmeBias != -1 &&
                messung->ZeitzonenKorrektur() == 0)
                messung->ZeitzonenKorrekturSetzen(lokalerBias - festerAufnahmeBias);
            DatenBaumAnteil(gelesen, ++fertig, anzahl);
        }
        // Rows whose measurement is not in the collection are skipped, but the measurement has
        // already been counted for the progress.
        if (messung == nullptr)
            continue;
        CString const name = tabelle.GetKey();
        CString const wert = tabelle.GetValue();
        ZusatzInfoEintragen(messung, name, wert, CDatenBoxInfo::UntertypZusatzInfo);
        if (zeitzonenKorrektur && name == L"{LocalTimeZone}")
            OrtszeitAusText(messung, wert);
    }
    gelesen.SetProgress(1.0f);
}

void CGtrArPrDatenBaum::DatenbankEinzahlwerte(CDatenbankQuellen const& quellen, CTemporaryTable const& messungen,
                                              _ProgressContainer& abfrage, _ProgressContainer& lesen, bool mitDaten,
                                              CString const& suffix) {
    CNumberProgress abgefragt(abfrage, 1.0f);
    CNumberProgress gelesen(lesen, 1.0f);
    CDatenBox* version = SoftwareVersionBox();
    abfrage.Info(PellionLoadString(datenseite_text::EinzahlwerteAbfragen));
    CProtocolTable& protokoll = *quellen.protokoll;
    CDatabaseReader zeilen = protokoll.GetDatabaseReader(messungen.TableName(), messungen.m_ident.ColumnName());
    abgefragt.SetProgress(1.0f);
    lesen.Info(PellionLoadString(datenseite_text::EinzahlwerteEinlesen));
    long const anzahl = messungen.Rows();
    long fertig = 0;

    // Two sources serve the single values. Rows of the protocol table are used when there are any;
    // otherwise the measurements are gone through one by one and their values read from the
    // archives. Without `mitDaten` they are only noted in nichtGeladen.
    if (!zeilen || zeilen->Empty() || !mitDaten) {
        // The reader of the protocol table is given up before the next one is opened; it is not
        // used again on this path, which ends with the return below.
        zeilen = CDatabaseReader();
        CMainDataTable::CMeasurementReader leser = quellen.hauptDaten->GetMeasurementReader(messungen);
        CString offen;
        for (bool weiter = leser.first && !leser.first->Empty(); weiter; weiter = leser.first->MoveNext()) {
            DatenBaumAnteil(gelesen, ++fertig, anzahl);
            CMessungReferenz* messung =
                m_sammlung != nullptr ? m_sammlung->FindeMessung(int(leser.second->m_ident.m_value)) : nullptr;
            if (messung == nullptr)
                continue;
            if (!mitDaten) {
                Referenz(&nichtGeladen, messung, 0);
                continue;
            }
            CString archiv;
            if (m_extraktor == nullptr || !quellen.archivName || !quellen.archivName(messung, archiv))
                continue;
            CGtrExtraktor& extraktor = *m_extraktor;
            // The archive stays open while consecutive measurements lie in the same one, so it is
            // opened once for all of them. `offen` names the archive opened in this loop and is
            // emptied before each opening, so after a failure the next measurement tries again.
            if (archiv != offen || !extraktor.IstOffen()) {
                if (extraktor.IstOffen())
                    extraktor.ArchivSchliessen();
                offen.Empty();
                if (!extraktor.ArchivOeffnen(archiv, nullptr))
                    continue;
                offen = archiv;
            }
            if (extraktor.MainChunk() != nullptr)
                extraktor.MainChunk()->ResetContent();
            extraktor.KurvendatenSollenGelesenWerden(false, false);
            // With exceptions off, a measurement that cannot be read gives false and the loop goes
            // on with the next one. The former setting is put back straight after the read.
            bool const vorher = extraktor.ExceptionsWerfen(false);
            bool const da = extraktor.MainChunkExtrahieren(messung->StartImFile(), nullptr);
            extraktor.ExceptionsWerfen(vorher);
            if (!da)
                continue;
            ProtokollEinlesen(messung, extraktor.ProtokollChunk(), suffix);
            EzakeweEinlesen(messung, extraktor.EzakeweChunk(), suffix);
        }
        // `offen` is filled only after a successful opening in the loop, so m_extraktor is not
        // null here and only an archive opened by this method is closed.
        if (!offen.IsEmpty() && m_extraktor->IstOffen())
            m_extraktor->ArchivSchliessen();
        gelesen.SetProgress(1.0f);
        return;
    }

    long vorige = 0;
    bool erste = true;
    CMessungReferenz* messung = nullptr;
    CDatenBox* e1 = nullptr;
    CDatenBox* e2 = nullptr;
    CProtocolItem item;
    // The reader already stands on its first row, which the check above has shown to exist, so the
    // row is read before MoveNext is called.
    do {
        long ident = 0;
        protokoll.ReadCurrent(ident, item);
        if (erste || ident != vorige) {
            erste = false;
            vorige = ident;
            // The boxes kept from the last row belong to the levels of the former measurement and
            // are fetched anew for the next one.
            e1 = e2 = nullptr;
            messung = m_sammlung != nullptr ? m_sammlung->FindeMessung(int(ident)) : nullptr;
            // Must be done before the mark is asked below, because it selects the levels for all
            // rows of this measurement.
            if (messung != nullptr && (version == nullptr || version->DRefZurMessung(messung) == nullptr))
                messung->SetzeQmr73Messung(true);
            DatenBaumAnteil(gelesen, ++fertig, anzahl);
        }
        if (messung == nullptr)
            continue;
        CQuinterMFC const& schluessel = item.Quinter();
        CString const& mode = schluessel.Mode();
        CDatenBox* ziel = nullptr;
        int weitere = 0;
        // A newer measurement gets the levels EzakeweEinlesen makes, mode, "location (channel)"
        // and instrument, with `weitere` 0. An older one gets those of ProtokollEinlesen, with the
        // channel alone and `weitere` 1.
        if (!messung->IstQmr73Messung()) {
            CString const kanal = DatenBaumKanalText(schluessel, suffix);
            CDatenBox* n1 = einzahlKennwerte.ZKTBoxHolen(mode, nullptr, nullptr, nullptr, nullptr);
            CDatenBox* n2 = n1->ZKTBoxHolen(mode, kanal, nullptr, nullptr, nullptr);
            ziel = n2->ZKTBoxHolen(mode, kanal, schluessel.Instrument(), nullptr, nullptr);
        } else {
            CString const kanal = schluessel.GetChanPlusSensor() + suffix;
            // Neighbouring rows often share mode and channel, so the last boxes are used again.
            // When the mode changes, the channel's box must be dropped too, or a value would land
            // below the former mode.
            if (e1 == nullptr || e1->QuinterTexte().mode != mode) {
                e1 = einzahlKennwerte.ZKTBoxHolen(mode, nullptr, nullptr, nullptr, nullptr);
                e2 = nullptr;
            }
            // Compares with the suffix included, since the box was fetched with it; without the
            // suffix the comparison would fail on every row.
            if (e2 == nullptr || e2->QuinterTexte().channel != kanal)
                e2 = e1->ZKTBoxHolen(nullptr, kanal, nullptr, nullptr, nullptr);
            CString const& parameter = schluessel.Parameter();
            ziel = !parameter.IsEmpty() && parameter != L"-"
                       ? e2->ZKTBoxHolen(nullptr, nullptr, schluessel.Instrument(), nullptr, nullptr)
                       : e2;
            weitere = 1;
        }
        // The table gives no place in an archive file, so the position is 0.
        EzakeweEintragen(ziel, schluessel, weitere, messung, 0, item.Value(), item.Limit(), item.Position(),
                         item.Average(), item.Unit(), item.Specification());
    } while (zeilen->MoveNext());
    gelesen.SetProgress(1.0f);
}

void CGtrArPrDatenBaum::DatenbankKurven(CDatenbankQuellen const& quellen, CTemporaryTable const& messungen,
                                        _ProgressContainer& abfrage, _ProgressContainer& lesen, CString const& suffix) {
    CNumberProgress abgefragt(abfrage, 1.0f);
    CNumberProgress gelesen(lesen, 1.0f);
    CDatenBox* version = SoftwareVersionBox();
    abfrage.Info(PellionLoadString(datenseite_text::KurvenAbfragen));
    CMeasurementPartReader teile(messungen, *quellen.archivDaten);
    abgefragt.SetProgress(1.0f);
    lesen.Info(PellionLoadString(datenseite_text::KurvenEinlesen));
    bool const maxImmer = m_sea != nullptr && m_sea->LookupGetBool(L"KurvenParameterMaxImmerZeigen", 0, false);
    long const anzahl = messungen.Rows();
    long fertig = 0;
    // Rows of a measurement may come in separate runs. The set makes sure its fixed boxes are
    // served and its progress counted once, on the first of them.
    std::unordered_set<long> gesehen;
    long vorige = 0;
    bool erste = true;
    CMessungReferenz* messung = nullptr;
    bool neu = false;
    for (bool weiter = !teile.Empty(); weiter; weiter = teile.MoveNext()) {
        long const ident = teile.Ident();
        if (erste || ident != vorige) {
            erste = false;
            vorige = ident;
            messung = m_sammlung != nullptr ? m_sammlung->FindeMessung(int(ident)) : nullptr;
            if (messung != nullptr && gesehen.insert(ident).second) {
                // A reference in the "{SoftwareVersion}" box makes the measurement a newer one.
                // The box was looked up before the loop, so the additional information must be
                // complete by then.
                neu = version != nullptr && version->DRefZurMessung(messung) != nullptr;
                if (!neu)
                    messung->SetzeQmr73Messung(true);
                for (CDatenBox* box : {static_cast<CDatenBox*>(&wurzel), zeitpunkt, seriennummer, typBox, basistyp,
                                       bewertung, pruefstand, projekt, dateiname, messArt, eigenschaften,
                                       static_cast<CDatenBox*>(messBericht), static_cast<CDatenBox*>(alleBerichte),
                                       static_cast<CDatenBox*>(langerBericht), static_cast<CDatenBox*>(fehlerBerichte)})
                    Referenz(box, messung, 0);
                if (m_extraktor != nullptr && m_extraktor->ValMonChunk() != nullptr)
                    m_extraktor->ValMonChunk()->LadeAllesUnbesehen(neu);
                DatenBaumAnteil(gelesen, ++fertig, anzahl);
            } else if (messung != nullptr) {
                // On a later run of the same measurement `neu` still holds the value of the one
                // before it, so it is taken again from the mark set on the first run.
                neu = !messung->IstQmr73Messung();
            }
        }
        if (messung == nullptr)
            continue;
        CString const modul = teile.StoreModule();
        int untertyp = 0;
        CDatenBox* kategorie = nullptr;
        // The module name selects the leaf's subtype and its category; rows of other modules are
        // skipped before a box is fetched.
        if (modul == L"MCC") {
            untertyp = 7;
            kategorie = &spektren;
        } else if (modul == L"VMC") {
            untertyp = 8;
            kategorie = &messKurven;
        } else if (modul == L"VMS") {
            untertyp = 9;
            kategorie = &spektrogramme;
        } else {
            continue;
        }
        CQuinterMFC const schluessel = teile.Quinter();
        CString const& mode = schluessel.Mode();
        CDatenBox* blatt = nullptr;
        if (neu) {
            CString const kanal = DatenBaumKanalText(schluessel, suffix);
            blatt = DatenBaumNeueEbenen(kategorie, mode, kanal, schluessel.Instrument());
            CString const& parameter = schluessel.Parameter();
            // An empty parameter stays in the instrument's box and "Max" gets a level only with
            // maxImmer. Like curves are not counted here, as the rows are filed one at a time.
            if (!parameter.IsEmpty() && (maxImmer || parameter != L"Max"))
                blatt = blatt->ZKTBoxHolen(mode, kanal, nullptr, parameter, schluessel.Instrument());
        } else if (untertyp == 7) {
            // Uses the same helper as SpektrumEinordnen, so an older spectrum finds the same boxes
            // from the database as from the archive.
            blatt = DatenBaumAeltereSpektrumEbenen(&spektren, mode, schluessel.Channel() + suffix,
                                                   schluessel.Instrument(), schluessel.Location());
        } else if (untertyp == 8) {
            CDatenBox* e1 = messKurven.ZKTBoxHolen(mode, nullptr, nullptr, nullptr, nullptr);
            CDatenBox* e2 = e1->ZKTBoxHolen(mode, schluessel.Channel(), nullptr, nullptr, nullptr);
            // The suffix goes to the location, as in KurveEinordnen, while the spectrogram branch
            // below puts it on the channel, as in SpektrogrammEinordnen.
            blatt = e2->ZKTBoxHolen(mode, schluessel.Channel(), schluessel.Location() + suffix, nullptr, nullptr);
        } else {
            CDatenBox* e1 = spektrogramme.ZKTBoxHolen(mode, nullptr, nullptr, nullptr, nullptr);
            blatt = e1->ZKTBoxHolen(mode, schluessel.Channel() + suffix, nullptr, nullptr, nullptr);
        }
        // No curve data is read here: the reference takes the part's offset as its position in the
        // file.
        BlattSetzen(blatt, untertyp, schluessel, schluessel.Location(), messung, teile.Offset());
    }
    gelesen.SetProgress(1.0f);
}
