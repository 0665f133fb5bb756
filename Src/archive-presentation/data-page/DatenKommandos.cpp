/*
 * Runs text commands on the data page's tree: it checks the prefix, brings up the page, finds a
 * box from two text records, selects it and acts through the window interface, answering with a
 * result code. BoxBeschreiben and BoxFinden are counterparts, since the type, subtype and name
 * texts that one writes are what the other reads. Ansagen uses the first to announce an action
 * with a command text that Ausfuehren understands. Options and sea pointers are fields of the
 * object, so what one command sets holds for the next.
 */
#include "archive-presentation/data-page/DatenKommandos.h"

#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/data-page/GtrArPrDatenBaum.h"

#include "archive/MessungReferenz.h"

#include "Bellcove/ResourceSea.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// A text read as a float the way "C" reads it, whatever the process's locale; false when it
// does not begin with a number.
bool DatenKommandoFloat(CString const& text, float& wert) {
    // std::from_chars skips no leading white space, so a trimmed copy is read.
    std::string const schmal = platform::ToUtf8(CString(text).Trim().GetString());
    char const* anfang = schmal.c_str();
    char const* ende = anfang + schmal.size();
    // std::from_chars takes no leading plus sign either; stepping over it lets "+2.5" read as 2.5.
    if (anfang != ende && *anfang == '+')
        ++anfang;
    auto const [stelle, fehler] = std::from_chars(anfang, ende, wert);
    // Text after the number does not matter: "3.5 x" gives 3.5. A number outside the range of
    // float fails.
    return fehler == std::errc() && stelle != anfang;
}

// Unreadable, empty or overflowing text gives 0, which callers cannot tell from a written "0".
// Only the leading digits count, so "12x" gives 12.
int DatenKommandoZahl(CString const& text) {
    std::string const schmal = platform::ToUtf8(CString(text).Trim().GetString());
    int wert = 0;
    auto const [stelle, fehler] = std::from_chars(schmal.c_str(), schmal.c_str() + schmal.size(), wert);
    return fehler == std::errc() ? wert : 0;
}

// Turns an empty text into a null criterion. The result points into `text`, which must outlive its
// use; a temporary must not be kept this way.
wchar_t const* DatenKommandoKriterium(CString const& text) { return text.IsEmpty() ? nullptr : text.GetString(); }

CDatenBox* DatenKommandoNachSchluessel(CDatenBox* start, SQuinterTexte const& s, wchar_t const* name, int typ,
                                       int untertyp) {
    // Lets callers pass on the result of another search unchecked: a missing category simply ends
    // in "not found".
    if (start == nullptr)
        return nullptr;
    return start->BoxSuchen(DatenKommandoKriterium(s.mode), DatenKommandoKriterium(s.channel),
                            DatenKommandoKriterium(s.location), DatenKommandoKriterium(s.instrument),
                            DatenKommandoKriterium(s.parameter), DatenKommandoKriterium(s.sensor), name, typ, untertyp);
}

}  // namespace

// Both references are kept, so tree and window must outlive this object.
CGtrArPrDatenKommandos::CGtrArPrDatenKommandos(CGtrArPrDatenBaum& baum, CDatenSeitenFenster& fenster)
    : m_baum(baum), m_fenster(fenster) {}

int CGtrArPrDatenKommandos::DarstellungsFlags() const {
    // The filter values 0 to 2 fit below 0x4, so the parts do not overlap. Filter 2 with limits
    // and only the last limit gives 0x2 + 0x4 + 0x100 = 0x106. The last-limit option alone adds
    // nothing.
    int flags = markierungsFilter;
    if (grenzenZeigen) {
        flags |= 0x4;
        if (nurLetzteGrenze)
            flags |= 0x100;
    }
    return flags;
}

void CGtrArPrDatenKommandos::BoxBeschreiben(CDatenBox* box, SQuinterTexte& schluessel, SFernbedienungTexte& parameter) {
    if (box == nullptr)
        return;
    schluessel = box->QuinterTexte();
    if (box->IstTyp(CDatenBox::TypZKT, 7))
        schluessel.location.Empty();
    parameter.text4.Format(L"%d", int(box->typ));
    parameter.text5.Format(L"%d", int(box->untertyp));
    // Boxes of these types carry their own name, because BoxFinden can look them up by it.
    if (box->typ == CDatenBox::TypWurzel || box->typ == CDatenBox::TypGruppe || box->typ == CDatenBox::TypInfo) {
        parameter.text1 = box->name;
        return;
    }
    // Climbs to the nearest category above the box. BoxFinden falls back on this name when type
    // and subtype alone do not give a category. Without such an ancestor text 1 stays as the
    // caller passed it.
    for (CDatenBox const* vorfahr = box->eltern; vorfahr != nullptr; vorfahr = vorfahr->eltern)
        if (vorfahr->typ == CDatenBox::TypGruppe) {
            parameter.text1 = vorfahr->name;
            return;
        }
}

// Picks the search by type and subtype: some boxes are found by name, some by type and subtype
// alone, the rest by key below a category. The order of the tests matters, as the general rule at
// the end takes whatever the special cases leave. Numbers that cannot be read arrive here as 0.
CDatenBox* CGtrArPrDatenKommandos::BoxFinden(SQuinterTexte const& schluessel, SFernbedienungTexte const& parameter) {
    int const typ = DatenKommandoZahl(parameter.text4);
    int const untertyp = DatenKommandoZahl(parameter.text5);
    wchar_t const* name = DatenKommandoKriterium(parameter.text1);
    CDatenBox& wurzel = m_baum.wurzel;
    SQuinterTexte const leer;
    if (typ == CDatenBox::TypWurzel || typ == CDatenBox::TypGruppe) {
        // Without a subtype the name decides; with one, the name and the key are ignored.
        if (untertyp < 1)
            return DatenKommandoNachSchluessel(&wurzel, leer, name, typ, untertyp);
        return wurzel.BoxMitTyp(typ, untertyp);
    }
    if (typ == CDatenBox::TypInfo) {
        if (untertyp >= 32 && untertyp <= 42) {
            // Boxes with these subtypes are looked up by key, below the spectra first and below
            // the curves only if that finds nothing. A key that fits in both places therefore
            // gives the spectrum's box.
            if (CDatenBox* box = DatenKommandoNachSchluessel(&m_baum.spektren, schluessel, nullptr, typ, untertyp))
                return box;
            return DatenKommandoNachSchluessel(&m_baum.messKurven, schluessel, nullptr, typ, untertyp);
        }
        // Only the name is used as a text here; the key is left empty and the search stays below
        // `weitereInfos`.
        if (untertyp == 6)
            return DatenKommandoNachSchluessel(&m_baum.weitereInfos, leer, name, -1, 0);
        if (untertyp < 1)
            return DatenKommandoNachSchluessel(&m_baum.allgemeineDaten, leer, name, typ, untertyp);
        return wurzel.BoxMitTyp(typ, untertyp);
    }
    if (typ == 7)
        return DatenKommandoNachSchluessel(wurzel.BoxMitTyp(CDatenBox::TypGruppe, 24), schluessel, nullptr, typ,
                                           untertyp);
    // The category follows from type and subtype where possible. Only when that gives 0 or less
    // does the name in text 1 choose the start, so a wrong name does no harm in the first case.
    int const kategorie = CDatenBox::GruppenUntertypFuer(typ, untertyp);
    CDatenBox* start = kategorie > 0 ? wurzel.BoxMitTyp(CDatenBox::TypGruppe, kategorie)
                                     : DatenKommandoNachSchluessel(&wurzel, leer, name, -1, 0);
    return DatenKommandoNachSchluessel(start, schluessel, nullptr, typ, untertyp);
}

CDatenBox* CGtrArPrDatenKommandos::DatenBoxSuchen(int typ, int untertyp, wchar_t const* name,
                                                  SQuinterTexte const& schluessel) {
    SQuinterTexte const leer;
    // A missing name ends the search at once; otherwise the null criterion would leave type and
    // subtype as the only conditions.
    if (untertyp == 6)
        return name == nullptr || *name == L'\0'
                   ? nullptr
                   : DatenKommandoNachSchluessel(&m_baum.allgemeineDaten, leer, name, typ, untertyp);
    if (untertyp >= 1 && untertyp <= 5)
        return m_baum.allgemeineDaten.BoxMitTyp(typ, untertyp);
    return DatenKommandoNachSchluessel(&m_baum.wurzel, schluessel, nullptr, typ, untertyp);
}

bool CGtrArPrDatenKommandos::BoxSelektieren(SQuinterTexte const& schluessel, SFernbedienungTexte const& parameter) {
    return Waehlen(schluessel, parameter) != nullptr;
}

CDatenBox* CGtrArPrDatenKommandos::Waehlen(SQuinterTexte const& schluessel, SFernbedienungTexte const& parameter) {
    CDatenBox* box = BoxFinden(schluessel, parameter);
    // A box without a tree item counts as not found, even though BoxFinden found it, because there
    // is nothing to select.
    if (box == nullptr || box->baumEintrag == nullptr)
        return nullptr;
    m_fenster.BoxWaehlen(box);
    return box;
}

long CGtrArPrDatenKommandos::OnFernbedienung(void const* records, wchar_t const* command) {
    CString const befehl(command != nullptr ? command : L"");
    // Tested before the records are touched, so commands meant for others never have their records
    // read as these two. A null command has become an empty text and leaves here too.
    if (befehl.Left(6) != L"Daten:" && befehl.Left(5) != L"Data:")
        return KeinDatenbefehl;
    SFernbedienungTexte parameter;
    SQuinterTexte schluessel;
    CFernbedienung::TexteUebernehmen(records, parameter, schluessel);
    return Ausfuehren(befehl, schluessel, parameter);
}

long CGtrArPrDatenKommandos::Ausfuehren(CString const& befehl, SQuinterTexte const& schluessel,
                                        SFernbedienungTexte const& parameter) {
    // Repeated because this method is public and can be called without OnFernbedienung.
    if (befehl.Left(6) != L"Daten:" && befehl.Left(5) != L"Data:")
        return KeinDatenbefehl;
    // Has to be raised before the page switch, which would otherwise rebuild the listing. It is a
    // counter, and the test before lowering it keeps it from going below 0.
    ++auflistungsSperre;
    m_fenster.ZeigeDatenSeite();
    if (auflistungsSperre > 0)
        --auflistungsSperre;
    // Asked only after the switch, so a window that appears with the page counts.
    if (!m_fenster.FensterDa())
        return KeinFenster;
    auto ist = [&befehl](std::initializer_list<wchar_t const*> texte) {
        for (wchar_t const* text : texte)
            if (befehl == text)
                return true;
        return false;
    };
    // Selects only when called, so commands that need no box leave the selection alone. Pure
    // queries such as "Data:HasData" do move it.
    auto waehlen = [&] { return Waehlen(schluessel, parameter); };
    CDatenBoxWurzel& wurzel = m_baum.wurzel;

    if (ist({L"Daten:DatenVorhanden", L"Data:HasData"})) {
        CDatenBox* box = waehlen();
        return box == nullptr ? NichtGefunden : box->HatDaten(false) ? Erledigt : BedingungFalsch;
    }
    if (ist({L"Daten:DatenVorbereiten", L"Data:PrepareData"})) {
        CDatenBox* box = waehlen();
        if (box == nullptr)
            return NichtGefunden;
        // The extractor is null when the root has no environment; Extrahieren is called all the
        // same.
        CGtrExtraktor* leser = wurzel.umgebung != nullptr ? wurzel.umgebung->Extraktor() : nullptr;
        return box->Extrahieren(leser, 0) < 1 ? BedingungFalsch : Erledigt;
    }
    if (ist({L"Daten:DatenTextGleich", L"Daten:DataTextEquals", L"Data:DataTextEquals"})) {
        CDatenBox* box = waehlen();
        if (box == nullptr)
            return NichtGefunden;
        // A different text answers KeinDatenbefehl (0), the same code as an unknown command, not
        // BedingungFalsch.
        return box->WertText() == parameter.text2 ? Erledigt : KeinDatenbefehl;
    }
    if (ist({L"Daten:DatenWertGleich", L"Daten:DataValueEquals", L"Data:DataValueEquals"})) {
        CDatenBox* box = waehlen();
        if (box == nullptr)
            return NichtGefunden;
        float soll = 0.0f;
        bool const sollDa = DatenKommandoFloat(parameter.text2, soll);
        float ist = 0.0f;
        bool const istDa = DatenKommandoFloat(box->WertText(), ist);
        // Both texts are read by the same function, so "0.50" and "0.5" are equal; there is no
        // tolerance. std::from_chars also accepts "inf", which the finite test keeps from matching
        // itself.
        bool const gleich = sollDa && istDa && std::isfinite(ist) && ist == soll;
        // The code for a mismatch depends on the type: 0 for information boxes, 8 for TypEzakewe.
        // Other types answer Erledigt whatever the comparison gave.
        if (box->typ == CDatenBox::TypInfo)
            return gleich ? Erledigt : KeinDatenbefehl;
        if (box->typ == CDatenBox::TypEzakewe)
            return gleich ? Erledigt : BedingungFalsch;
        return Erledigt;
    }
    if (ist({L"Daten:IstVyrMessung", L"Data:IsVyrMeasurement"})) {
        CMessungReferenz* fokus = nullptr;
        if (sammlung != nullptr)
            for (unsigned i = 0; i < sammlung->Anzahl() && fokus == nullptr; ++i)
                if (sammlung->Messung(i)->HatFokus())
                    fokus = sammlung->Messung(i);
        if (fokus == nullptr)
            return NichtGefunden;
        return fokus->IstQmr73Messung() ? BedingungFalsch : Erledigt;
    }
    if (ist({L"Daten:DatenGrenzeNio", L"Data:DataLimitNOK"})) {
        CDatenBox* box = waehlen();
        if (box == nullptr)
            return NichtGefunden;
        return box->GrenzeVerletzt() ? Erledigt : BedingungFalsch;
    }
    if (ist({L"Daten:OnDatenAnzeigen", L"Data:OnDisplayData"})) {
        CDatenBox* box = waehlen();
        if (box == nullptr)
            return NichtGefunden;
        if (!box->HatDaten(false))
            return BedingungFalsch;
        // Text 2 holds the extra display flags as a decimal number; an empty text means none.
        return m_fenster.SelektionAnzeigen(DatenKommandoZahl(parameter.text2)) ? Erledigt : AnzeigenFehlgeschlagen;
    }
    if (ist({L"Daten:OnGraphAuswahl", L"Data:OnGraphSelect"})) {
        if (waehlen() == nullptr)
            return NichtGefunden;
        ++fernZaehler;
        m_fenster.DarstellenIn();
        if (fernZaehler > 0)
            --fernZaehler;
        return Erledigt;
    }
    if (ist({L"Daten:OnTafelWischen", L"Data:OnWipeTable"})) {
        if (waehlen() == nullptr)
            return NichtGefunden;
        m_fenster.Wegwischen();
        return Erledigt;
    }
    if (ist({L"Daten:OnAlleZuordnungenLoeschen", L"Data:OnRemoveAllAssignments"})) {
        // The assignments are released first, so the pass with mode 2 works on the emptied state.
        wurzel.GraphZuordnungenLoesen();
        if (aktuelleSee != nullptr)
            wurzel.GraphZuordnungenLookup(aktuelleSee, 2, true);
        return Erledigt;
    }
    if (ist({L"Daten:OnAlleZuordnungenAufAnfang", L"Data:OnResetAllAssignments"})) {
        // The order matters: the tree takes over the layout's state and passes it to the file sea
        // before the assignments are released. The scratch sea is then emptied and becomes the
        // current one, so later changes go there until a reload or copy makes the file sea current
        // again.
        wurzel.GraphZuordnungenNachfuehren(wurzel.layoutWurzel);
        if (dateiSee != nullptr)
            wurzel.GraphZuordnungenLookup(dateiSee, 2, true);
        wurzel.GraphZuordnungenLoesen();
        if (schmierSee != nullptr) {
            schmierSee->PurgeDataBase();
            aktuelleSee = schmierSee;
            wurzel.GraphZuordnungenLookup(aktuelleSee, 2, true);
        }
        return Erledigt;
    }
    if (ist({L"Daten:OnAlleZuordnungenWiederherstellen", L"Data:OnReloadAllAssignments"})) {
        wurzel.GraphZuordnungenLoesen();
        // The file sea becomes current even if it is null. Mode 1 then fills the tree just
        // emptied, while the neighbouring commands use mode 2.
        aktuelleSee = dateiSee;
        if (aktuelleSee != nullptr)
            wurzel.GraphZuordnungenLookup(aktuelleSee, 1, true);
        if (schmierSee != nullptr)
            schmierSee->PurgeDataBase();
        return Erledigt;
    }
    if (ist({L"Daten:OnAlleZuordnungenÜbertragen", L"Data:OnCopyAllAssignments"})) {
        // Nothing is released here: the layout's state goes to the file sea, which is current from
        // now on, and the scratch sea is emptied only afterwards.
        aktuelleSee = dateiSee;
        wurzel.GraphZuordnungenNachfuehren(wurzel.layoutWurzel);
        if (aktuelleSee != nullptr)
            wurzel.GraphZuordnungenLookup(aktuelleSee, 2, true);
        if (schmierSee != nullptr)
            schmierSee->PurgeDataBase();
        return Erledigt;
    }
    if (ist({L"Daten:OnOptionen", L"Data:OnOptions"})) {
        int const a = DatenKommandoZahl(parameter.text4);
        int const b = DatenKommandoZahl(parameter.text5);
        // Bit 4 of the first number switches the display option of value 16.
        optionBit16 = (a & 0x4) != 0;
        // The second number counts only if the first is 0 and its own bit 0x1 is set. For example
        // 0x207 shows limits (0x2), only the last one (0x4), and sets filter 2 from bits 8 to 11.
        // With 0x301 both limit options go off and the filter stays, as 3 is no filter.
        if (a == 0 && (b & 0x1) != 0) {
            grenzenZeigen = (b & 0x2) != 0;
            nurLetzteGrenze = (b & 0x4) != 0;
            // Only the three filters exist: another value leaves the filter as it is.
            if (int const filter = (b >> 8) & 15; filter <= 2)
                markierungsFilter = filter;
            m_fenster.OptionenZeigen();
        }
        return Erledigt;
    }
    if (ist({L"Daten:OptionSetzen", L"Data:SetOption"})) {
        if (parameter.text1 == L"GrenzenZeigen" || parameter.text1 == L"ShowLimits") {
            // Any text but "0" shows the limits, an empty one included; "2" also restricts them to
            // the last.
            grenzenZeigen = parameter.text2 != L"0";
            nurLetzteGrenze = parameter.text2 == L"2";
            m_fenster.OptionenZeigen();
        } else if (parameter.text1 == L"SpektrenAbsOrdnung" || parameter.text1 == L"SpectraAbsOrders") {
            // Here an empty text means off, unlike for the limits.
            m_fenster.AbsoluteOrdnungSetzen(!parameter.text2.IsEmpty() && parameter.text2 != L"0");
        }
        return Erledigt;
    }
    if (ist({L"Daten:ExtraktionBilden", L"Data:GatherExtraction"})) {
        CDatenBox* box = waehlen();
        if (box == nullptr)
            return NichtGefunden;
        if (!box->HatDaten(false))
            return BedingungFalsch;
        // A box of another type with data forms no extraction but still answers Erledigt.
        if (box->typ == CDatenBox::TypZKT)
            m_fenster.ExtraktionBilden(box, DatenKommandoZahl(parameter.text3));
        return Erledigt;
    }
    // A command with the right prefix but an unknown name ends here, after the page has already
    // been switched.
    return KeinDatenbefehl;
}

// These texts must stay equal to the ones Ausfuehren compares with, or an announced action could
// not be replayed. Other action numbers give an empty text.
CString CGtrArPrDatenKommandos::AnsageText(int aktion, bool deutsch) {
    switch (aktion) {
    case 1: return deutsch ? L"Daten:OnDatenAnzeigen" : L"Data:OnDisplayData";
    case 2: return deutsch ? L"Daten:OnTafelWischen" : L"Data:OnWipeTable";
    case 3: return deutsch ? L"Daten:OnGraphAuswahl" : L"Data:OnGraphSelect";
    default: return CString();
    }
}

void CGtrArPrDatenKommandos::Ansagen(CCommandDispatcher* dispatcher, int aktion, CDatenBox* box) const {
    if (box == nullptr)
        return;
    SQuinterTexte schluessel;
    SFernbedienungTexte parameter;
    BoxBeschreiben(box, schluessel, parameter);
    CFernbedienung::TutEtwasMelden(dispatcher, AnsageText(aktion, pellion::AnsagenAufDeutsch()), &parameter,
                                   &schluessel);
}
