// The display options and a box's graph assignments from any sea file: what is read, written
// into a fresh sea and read again gives the same options and the same assignments.
#include "archive-presentation/data-boxes/DarstellOptionen.h"
#include "archive-presentation/data-boxes/DatenBox.h"

#include "archive/MessungReferenz.h"

#include "Bellcove/ResourceSea.h"

#include "graphic-modules/GraphMod.h"
#include "module-framework/Module.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Flattens the numeric options into one list, so a single vector comparison covers them all.
// Entries match by position alone. An option missing here goes unchecked by the round trip; the
// free text zusatzInfoText is no number and is compared on its own.
std::vector<int> Felder(CDarstellOptionen const& o) {
    auto const& k = o.kurvenSeite;
    auto const& p = o.protokollSeite;
    auto const& a = o.allgDatenSeite;
    auto const& s = o.spektrogrammSeite;
    return {k.pruefstand,
            k.seriennummer,
            k.typ,
            k.zeitpunkt,
            k.ursprungsbezeichnung,
            k.datenName,
            k.zusatzInfo,
            k.kurvenNameImTitel,
            k.ordnungenSkalieren,
            p.werteAnzeigen,
            p.grenzenAnzeigen,
            p.positionenAnzeigen,
            p.messungIdAnzeigen,
            p.tabellenkopfAnzeigen,
            p.mwStdAbwAnzeigen,
            p.wertWahl,
            p.nachkommastellen,
            p.labelPruefzustand,
            p.labelKanal,
            p.labelInstrument,
            p.labelSensor,
            a.bezeichnungVoranstellen,
            a.uebereinander,
            a.tabellenSpalten,
            a.zusammenfassung,
            a.laufendeNummer,
            s.alleMessungenLaden,
            s.zeitachse,
            static_cast<int>(o.LegendenFlags()),
            static_cast<int>(o.ProtokollTextFlags()),
            static_cast<int>(o.MvdLabelFlags())};
}

// Gives the assignment keys in sorted order, because a map's iteration order need not be the same
// in two boxes. Module pointers are only tested for null, so two boxes agree when their keys do.
std::vector<std::wstring> Schluessel(CDatenBox const& box) {
    std::vector<std::wstring> liste;
    POSITION position = box.graphZuordnungen.GetStartPosition();
    while (position != nullptr) {
        CString schluessel;
        void* modul = nullptr;
        box.graphZuordnungen.GetNextAssoc(position, schluessel, modul);
        FUZZ_CHECK(modul != nullptr);
        liste.emplace_back(schluessel.GetString());
    }
    std::sort(liste.begin(), liste.end());
    return liste;
}

// Two layout pages of three graphic modules each, the second module with two of its own.
struct Layouts {
    // Builds 2 pages with 3 modules each and 2 more under the module with i == 1: 2 * (1 + 3 + 2)
    // = 12 modules below the root, at three depths.
    Layouts() {
        for (int seite = 0; seite < 2; ++seite) {
            auto* page = new CGraphMod;
            wurzel.SubModules().AddModule(page);
            for (int i = 0; i < 3; ++i) {
                auto* modul = new CGraphMod;
                page->SubModules().AddModule(modul);
                if (i == 1)
                    for (int j = 0; j < 2; ++j)
                        modul->SubModules().AddModule(new CGraphMod);
            }
        }
    }
    CModule wurzel;
};

}  // namespace

// The options go from sea to geschrieben to wieder, then each box's assignments go from sea to
// zuordnungen to frisch. Both target seas start empty, so nothing from the input can reach the
// second read except through the write.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    CString const path(fuzz::WriteFile("input.sea", data, size).c_str());
    CResourceSea sea;
    if (!sea.Create(path))
        return 0;

    CDarstellOptionen optionen;
    optionen.OptionenLookup(&sea, lookup::readonly);
    CString const format = optionen.ZahlenFormat();
    // Five characters with "%5." in front and "f" at the end leave exactly one for the precision,
    // as in "%5.2f".
    FUZZ_CHECK(format.GetLength() == 5 && format.Left(3) == L"%5." && format.Right(1) == L"f");
    CResourceSea geschrieben;
    optionen.OptionenLookup(&geschrieben, lookup::write);
    CDarstellOptionen wieder;
    wieder.OptionenLookup(&geschrieben, lookup::readonly);
    FUZZ_CHECK(Felder(wieder) == Felder(optionen));
    FUZZ_CHECK(wieder.kurvenSeite.zusatzInfoText == optionen.kurvenSeite.zusatzInfoText);

    Layouts layouts;
    CMessungReferenzSammlung sammlung;
    // Subtype 21 is paired with type 2 and subtype 7 with type 4.
    for (int untertyp : {7, 21}) {
        CDatenBox box;
        box.Initialisieren(&sammlung, untertyp == 21 ? 2 : 4, untertyp);
        // Both boxes get the same layout tree, and get it before their lookup, so their keys refer
        // to the same modules.
        box.layoutWurzel = &layouts.wurzel;
        box.GraphZuordnungenLookup(&sea, lookup::readonly, false);
        CResourceSea zuordnungen;
        box.GraphZuordnungenLookup(&zuordnungen, lookup::write, false);
        CDatenBox frisch;
        frisch.Initialisieren(&sammlung, box.typ, box.untertyp);
        frisch.layoutWurzel = &layouts.wurzel;
        frisch.GraphZuordnungenLookup(&zuordnungen, lookup::readonly, false);
        FUZZ_CHECK(Schluessel(frisch) == Schluessel(box));
        // Colours are compared only when the box has at least one assignment; without one they may
        // differ.
        if (!box.graphZuordnungen.IsEmpty())
            FUZZ_CHECK(frisch.farbe == box.farbe && frisch.grenzFarbe == box.grenzFarbe);
        // The assignments hold pointers to modules of layouts, so both boxes drop them while that
        // tree still exists.
        frisch.GraphZuordnungenLoesen();
        box.GraphZuordnungenLoesen();
    }
    return 0;
}
