// Extraction and evaluation over a box's subtree with a key filter and data kinds, with nested
// progress and counted evaluation errors; the collection of boxes by kind; the base steps; the
// commands of a group box's context menu.

#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/data-boxes/DarstellOptionen.h"
#include "archive-presentation/data-boxes/DatenBox.h"

#include "archive/DatenReferenz.h"

#include "Bellcove/PrWin.h"

#include "result-views/ProgressTree.h"

#include <memory>
#include <vector>

namespace {

// Whether the data kinds in `flags` take a box of this type and subtype.
bool ArtGewaehlt(int typ, int untertyp, int flags) {
    // Bit 1 stands for the single-value boxes, 2 for ZKT subtypes 8 and 10, 4 for subtype 7, 8 for
    // 9 and 11. Flags of 5 thus take the single-value boxes and subtype 7 but leave out subtype 8.
    // Other types and subtypes are not restricted by the flags.
    if (typ == CDatenBox::TypEzakewe)
        return (flags & 1) != 0;
    if (typ != CDatenBox::TypZKT)
        return true;
    switch (untertyp) {
    case 8:
    case 10: return (flags & 2) != 0;
    case 7: return (flags & 4) != 0;
    case 9:
    case 11: return (flags & 8) != 0;
    default: return true;
    }
}

// A null filter takes every box.
bool Passt(CQuinterMFC const& schluessel, CQuinterMFC const* filter) {
    return filter == nullptr || schluessel.matchesPattern(*filter);
}

void Text(CContainerProgress* fortschritt, CString const& text) {
    if (fortschritt != nullptr)
        fortschritt->Info(text);
}

void Fertig(std::unique_ptr<CNumberProgress> const& fortschritt) {
    if (fortschritt)
        fortschritt->SetProgress(1.0F);
}

// A copy made once per process.
CQuinterMFC const& AlleSterne() {
    // The reference stays valid until the process ends, so its address can be handed down a whole
    // extraction as the filter.
    static CQuinterMFC const sterne = CQuinterMFC::TheAsterisks();
    return sterne;
}

}  // namespace

// The base step sorts and marks the box as loaded, and counts nothing. Fresh data make an earlier
// evaluation stale, hence the reset of ausgewertet.
int CDatenBox::Extrahieren(CGtrExtraktor*, int) {
    DatenSortieren();
    geladen = true;
    ausgewertet = false;
    return 0;
}

// Decides only whether the box is in scope. Out of scope, the old evaluation is dropped; in scope,
// ausgewertet is left as it was for the overriding class to settle.
bool CDatenBox::Auswerten(CAuswLinearkombiParametersatz*, int flags, CQuinterMFC const* filter) {
    bool const imUmfang = Passt(datenQuinter, filter) && ArtGewaehlt(typ, untertyp, flags);
    if (!imUmfang)
        ausgewertet = false;
    return imUmfang;
}

// Without a presentation there is no sort order to ask for, and the references stay in their
// present order.
void CDatenBox::DatenSortieren() {
    CDatenBoxUmgebung const* dienste = wurzel != nullptr ? wurzel->umgebung : nullptr;
    if (dienste != nullptr && datenReferenzBox != nullptr)
        datenReferenzBox->Sortieren(dienste->Sortierung(), -1);
}

// Extracts this box and then its whole subtree, and returns the sum of the counts. A box out of
// scope is skipped itself, but its sub-boxes are still visited and judged on their own.
int CDatenBox::AlleExtrahieren(CGtrExtraktor* extraktor, int flags, CQuinterMFC const* filter,
                               CContainerProgress* fortschritt) {
    // Types numbered below TypZKT are extracted whatever the filter and the data kinds say; the
    // two conditions restrict only the types from TypZKT on.
    bool const imUmfang = typ < TypZKT || (Passt(datenQuinter, filter) && ArtGewaehlt(typ, untertyp, flags));

    // Per sub-box a number progress, or a container of its own for 500 references or more.
    std::vector<std::unique_ptr<CNumberProgress>> zahlen;
    // Both vectors get one entry per sub-box, one of the two being empty, so the index i below
    // means the same sub-box in each. A sub-box with 499 visible references gets a number, one
    // with 500 a container.
    std::vector<std::unique_ptr<CContainerProgress>> behaelter;
    std::unique_ptr<CNumberProgress> eigener;
    if (fortschritt != nullptr) {
        for (POSITION position = unterboxen.GetHeadPosition(); position != nullptr;) {
            auto* unter = static_cast<CDatenBox*>(unterboxen.GetNext(position));
            unsigned const n = unter->AnzahlSichtbare(true);
            if (n >= 500) {
                behaelter.push_back(std::make_unique<CContainerProgress>(*fortschritt, float(n)));
                zahlen.emplace_back();
            } else {
                zahlen.push_back(std::make_unique<CNumberProgress>(*fortschritt, float(n)));
                behaelter.emplace_back();
            }
        }
        eigener = std::make_unique<CNumberProgress>(*fortschritt, float(AnzahlSichtbare(false)));
    }

    int summe = 0;
    if (imUmfang) {
        Text(fortschritt, name);
        // The data kinds in `flags` are not passed on: Extrahieren reads its own flags as mark
        // bits, where 1 and 2 would restrict it to marked or unmarked references.
        summe += Extrahieren(extraktor, 0);
        Fertig(eigener);
    }
    size_t i = 0;
    for (POSITION position = unterboxen.GetHeadPosition(); position != nullptr; ++i) {
        auto* unter = static_cast<CDatenBox*>(unterboxen.GetNext(position));
        Text(fortschritt, unter->name);
        // Null for a small sub-box, whose subtree then runs without progress of its own and is
        // reported as finished in one step afterwards.
        CContainerProgress* innen = i < behaelter.size() ? behaelter[i].get() : nullptr;
        summe += unter->AlleExtrahieren(extraktor, flags, filter, innen);
        if (innen == nullptr && i < zahlen.size())
            Fertig(zahlen[i]);
    }
    return summe;
}

// Loads the whole subtree with all data kinds (255 sets every kind bit) and a filter of asterisks.
// It needs the extractor of the presentation, so a box without one only warns and returns 0.
int CDatenBox::AlleLaden() {
    CDatenBoxUmgebung const* dienste = wurzel != nullptr ? wurzel->umgebung : nullptr;
    if (dienste == nullptr) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: nothing to load without a presentation\n",
                      name.GetString());
        return 0;
    }
    CGtrExtraktor* extraktor = dienste->Extraktor();
    auto arbeit = [&](CContainerProgress* fortschritt) {
        return AlleExtrahieren(extraktor, 255, &AlleSterne(), fortschritt);
    };
    // The same work runs with a progress bar when the window library is there, and with a null
    // progress otherwise, which AlleExtrahieren accepts.
    if (pellion::PellionWindows* fenster = pellion::GetPellionWindows())
        return fenster->MitFortschrittsbalken(arbeit);
    return arbeit(nullptr);
}

// Evaluates this box first, then the subtree. The result is true only if no Auswerten in the
// subtree returned false, and the base step returns false for a box out of scope as well.
bool CDatenBox::AlleAuswerten(CAuswLinearkombiParametersatz* satz, int flags, CQuinterMFC const* filter,
                              int* fehlerZaehler, CContainerProgress* fortschritt) {
    std::vector<std::unique_ptr<CNumberProgress>> zahlen;
    std::unique_ptr<CNumberProgress> eigener;
    if (fortschritt != nullptr) {
        for (POSITION position = unterboxen.GetHeadPosition(); position != nullptr;) {
            auto* unter = static_cast<CDatenBox*>(unterboxen.GetNext(position));
            zahlen.push_back(std::make_unique<CNumberProgress>(*fortschritt, float(unter->AnzahlSichtbare(true))));
        }
        eigener = std::make_unique<CNumberProgress>(*fortschritt, float(AnzahlSichtbare(false)));
    }

    bool ergebnis = true;
    try {
        // A CDatenBoxException ends only the evaluation of this box; the sub-boxes still run. It
        // leaves the result at true, so failures are to be read from fehlerZaehler. Other
        // exceptions pass through to the caller.
        ergebnis = Auswerten(satz, flags, filter);
    } catch (CDatenBoxException const&) {
        if (fehlerZaehler != nullptr)
            ++*fehlerZaehler;
    }
    Fertig(eigener);
    size_t i = 0;
    for (POSITION position = unterboxen.GetHeadPosition(); position != nullptr; ++i) {
        auto* unter = static_cast<CDatenBox*>(unterboxen.GetNext(position));
        // Handed down before the call, so that each level evaluates with the colour set at the
        // top.
        unter->auswerteFarbe = auswerteFarbe;
        Text(fortschritt, unter->name);
        // Kept in a variable of its own: inside the `&&` below, the call would be skipped once an
        // earlier result was false.
        bool const unterErgebnis = unter->AlleAuswerten(satz, flags, filter, fehlerZaehler, fortschritt);
        ergebnis = ergebnis && unterErgebnis;
        if (i < zahlen.size())
            Fertig(zahlen[i]);
    }
    return ergebnis;
}

// Appends matching boxes in preorder, a box ahead of its sub-boxes. A box that does not match does
// not stop the descent. The list holds plain pointers into the tree, so it must not outlive the
// boxes. The parameters typ and untertyp hide the members of the same name.
void CDatenBox::BoxenSammeln(CObList* liste, int typ, int untertyp, bool nurMitDaten, CQuinterMFC const* filter) {
    if (liste == nullptr)
        return;
    if (IstTyp(typ, untertyp) && (!nurMitDaten || HatDaten(false)) && Passt(quinter, filter))
        liste->AddTail(this);
    for (POSITION position = unterboxen.GetHeadPosition(); position != nullptr;)
        static_cast<CDatenBox*>(unterboxen.GetNext(position))->BoxenSammeln(liste, typ, untertyp, nurMitDaten, filter);
}

void CDatenBox::BoxenMitDatenSammeln(CObList* liste, bool nurGeladene, CQuinterMFC const* filter) {
    if (liste == nullptr)
        return;
    // Only the box's own loaded data count here, since each sub-box is asked separately. The
    // filter is held against datenQuinter, while BoxenSammeln compares quinter.
    if ((!nurGeladene || HatDatenGeladen(false)) && Passt(datenQuinter, filter))
        liste->AddTail(this);
    for (POSITION position = unterboxen.GetHeadPosition(); position != nullptr;)
        static_cast<CDatenBox*>(unterboxen.GetNext(position))->BoxenMitDatenSammeln(liste, nurGeladene, filter);
}

// Start page of the display options, chosen by the group subtype; a subtype without a page of its
// own opens page 0.
int CDatenBox::OptionenSeite() const {
    switch (GruppenUntertyp()) {
    case 19: return 1;
    case 17:
    case 18: return 2;
    case 22: return 3;
    default: return 0;
    }
}

// Codes arrive relative to MenueBasis. True means the command was one of these four, even if it
// could only issue a warning; false leaves the code to the caller.
bool CDatenBox::KontextMenueKommando(int code) {
    CDatenBoxUmgebung const* dienste = wurzel != nullptr ? wurzel->umgebung : nullptr;
    switch (code) {
    case MenueOptionen - MenueBasis:
        if (CDarstellOptionen* optionen = dienste != nullptr ? dienste->DarstellOptionen() : nullptr) {
            // Set before Zeigen, so that the page is in place when the options are shown.
            optionen->startSeite = OptionenSeite();
            optionen->Zeigen(nullptr);
        } else {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"%s: the display options need the window library, which is not loaded\n", name.GetString());
        }
        return true;
    case MenueAlleLaden - MenueBasis: AlleLaden(); return true;
    case MenueExport - MenueBasis: ExcelExport(false); return true;
    case MenueExportFilter - MenueBasis:
        if (dienste == nullptr || !dienste->ExportFilterZeigen())
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: no data page to show the export filter\n",
                          name.GetString());
        return true;
    default: return false;
    }
}
