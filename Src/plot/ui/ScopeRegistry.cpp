// The scope's curve registry: registration, data, removal, properties, panes and markers.

#include "plot/ui/Scope.h"

#include "plot/ui/KurvenInfoDialog.h"
#include "plot/ui/ScopePropertySheet.h"
#include "plot/ui/ScopePane.h"
#include "plot/ui/ScopeParts.h"

#include "dialog-toolkit/ui/Farbtabellen.h"

#include "platform/core/Time.h"

#include <algorithm>
#include <cwchar>

namespace {

// Null counts as no map, so a curve's Daten can be passed unchecked. PaneMaps has one slot per
// pane, holding the id of its map curve or -1; registration, removal and pane moves all have to
// keep these slots in step with the curves' Pane fields.
bool IsMap(CVisDataItem const* item) { return item && (item->DtIsArray() || item->DtIsGrid()); }

}  // namespace

uint32_t CnScope::PaletteColour(unsigned n) {
    return static_cast<uint32_t>(Farbtabellen::ScopeFarbe(n > 28 ? 0 : static_cast<int>(n)));
}

// Resolves the numbers the mark methods accept: -2 is the scope's own MarkenKurve, which is not in
// KurvenListe, positive numbers are looked up in the list, and 0 or another negative number gives
// null.
CnScopeCurve* CnScope::Curve(int number) const {
    if (number == -2)
        return const_cast<CnScopeCurve*>(&MarkenKurve);
    return number > 0 ? KurvenListe.KurveSuchen(number) : nullptr;
}

// The result is one more than the highest pane in use, not a count of occupied panes: curves in
// panes 0 and 3 give 4. The cap of 11 keeps it usable as a pane index, which NeueKurveAnmelden
// relies on.
unsigned CnScope::AktivePanesZaehlen() const {
    if (KurvenListe.IsEmpty())
        return 0;
    unsigned highest = 0;
    for (CnScopeCurve* c = KurvenListe.Head(); c; c = CnScopeCurveList::Next(c))
        highest = std::max(highest, c->Pane);
    return std::min(highest + 1, 11u);
}

// Registration passes false and replaces the units outright, so the curve registered last decides
// them. NeueDaten passes true, so an item without a unit leaves the present one standing.
void CnScope::TakeOverUnits(CVisDataItem const& item, unsigned pane, bool onlyNonEmpty) {
    if (!onlyNonEmpty || !item.XUnit().empty()) {
        XEinheit = item.XUnit();
        XZeitachse = item.XUnit().unit() == CMeasuringUnit::muSecond;
    }
    if (!onlyNonEmpty || !item.YUnit().empty()) {
        YEinheit = item.YUnit();
        if (pane < MaxPanes)
            PaneYEinheit[pane] = item.YUnit();
    }
    if (!onlyNonEmpty || (IsMap(&item) && !item.ZUnit().empty()))
        ZEinheit = item.ZUnit();
}

// A null item throws before any curve is created. While KurvenStapelOffen is set, layout, scales
// and repainting are left to KurvenStapelAbschliessen, so a batch of curves costs one update.
int CnScope::NeueKurveAnmelden(CVisDataItem const* item, bool copy, unsigned colourIndex, unsigned pane, int number) {
    if (!item)
        throw KeineDatenExceptionCode;
    const bool background = item->HasDisplayMode(CVisDataItem::dmBackground);
    const bool map = IsMap(item);
    // A number above 11 asks for the pane after the highest one in use: with curves up to pane 2
    // the new curve goes to pane 3.
    if (pane > 11)
        pane = AktivePanesZaehlen();
    // A map moves on past panes that already have one: asked for pane 1 while panes 1 and 2 hold
    // maps, it lands in pane 3.
    if (map)
        while (pane < 11 && PaneMaps[pane] >= 0)
            ++pane;
    CnScopeCurve* c = KurvenListe.NewCurve(number, background);
    try {
        c->SetData(const_cast<CVisDataItem*>(item), copy);
    } catch (int) {
        // The curve is already in the list when SetData throws, so it is taken out again before
        // the exception goes on to the caller.
        KurvenListe.RemoveCurve(c->Id);
        throw;
    }
    // An index of 29 or more leaves the curve with the colour it already has.
    if (colourIndex < 29) {
        c->FarbIndex = colourIndex;
        c->Farbe = PaletteColour(colourIndex);
    }
    c->Pane = pane;
    TakeOverUnits(*item, pane, false);
    if (map) {
        PaneMaps[pane] = c->Id;
        Panes[pane]->AttachMap(true);
    }
    if (!KurvenStapelOffen) {
        AktivePanesAnpassen();
        GlobalesMinMaxBerechnen();
        UpdateScaleAreas(7);
        Stamped();
        if (CnScopeWnd9* p = Pane(pane))
            p->NeueKurvenDaten(c);
        EinstellDialog->SeitenAktualisieren();
        CursorVerwalter.CursorWerteAktualisieren(c->Id);
    }
    return c->Id;
}

void CnScope::CurvesChanged(int number) {
    KurvenNeuMalen();
    EinstellDialog->SeitenAktualisieren();
    CursorVerwalter.CursorWerteAktualisieren(number);
}

// A frozen scope drops the update instead of queueing it, and an unknown number is ignored. The
// bits returned by the curve steer the rest: 1 refreshes the legend, 2 the units and scales.
void CnScope::NeueDaten(int number, CVisDataItem const* item, bool compare) {
    if (Eingefroren)
        return;
    CnScopeCurve* c = number > 0 ? KurvenListe.KurveSuchen(number) : nullptr;
    if (!c)
        return;
    const int changes = c->NeueDaten(const_cast<CVisDataItem*>(item), compare);
    if ((changes & 1) && c->Pane < MaxPanes) {
        Legenden[c->Pane].Aktualisieren();
        Legenden[c->Pane].NeuMalen(true);
        if (LegendeInPane)
            PaneDarstellungGeaendert(c->Pane);
    }
    if (changes & 2) {
        TakeOverUnits(*item, c->Pane, true);
        // The mask names the units the item really brings: 1 for x, 2 for y, 4 for the z unit of a
        // map. A line curve with both units gives 3.
        UpdateScaleAreas((item->XUnit().empty() ? 0 : 1) | (item->YUnit().empty() ? 0 : 2) |
                         (IsMap(item) && !item->ZUnit().empty() ? 4 : 0));
    }
    // Legend and units are handled before this point, so a hidden curve keeps them current and
    // skips just the drawing, autoscaling and cursor values.
    if (!c->Sichtbar)
        return;
    if (CnScopeWnd9* pane = Pane(c->Pane))
        pane->NeueKurvenDaten(c);
    if (YDauerAutoscale) {
        const unsigned now = static_cast<unsigned>(GetTickCount());
        // With an interval of 500 and the last scaling at 1000, data at 1400 does not rescale and
        // data at 1600 does. GetTickCount wraps to 0 after about 49.7 days; a tick below the last
        // one is taken as that wrap and rescales at once.
        if (now < LetzteSkalierung || now - LetzteSkalierung > AutoscaleIntervall)
            SkalaAktualisierenY();
    }
    CursorVerwalter.CursorWerteAktualisieren(number);
}

// Pane, id and map kind are copied first, because c must not be read once RemoveCurve has run. The
// pane's slot is cleared only if it names this curve, so another map registered there keeps it.
void CnScope::RemoveCurveFromList(CnScopeCurve* c) {
    const unsigned pane = c->Pane;
    const int id = c->Id;
    const bool map = IsMap(c->Daten);
    KurvenListe.RemoveCurve(id);
    if (pane < MaxPanes && PaneMaps[pane] == id)
        PaneMaps[pane] = -1;
    if (CnScopeWnd9* p = Pane(pane)) {
        p->KurveEntfernt(id);
        if (map)
            p->AttachMap(false);
    }
}

void CnScope::KurveAbmelden(int number) {
    CnScopeCurve* c = number > 0 ? KurvenListe.KurveSuchen(number) : nullptr;
    if (!c)
        return;
    RemoveCurveFromList(c);
    if (!KurvenStapelOffen) {
        AktivePanesAnpassen();
        CurvesChanged(-1);
    }
}

// The number becomes -1 even if no such curve existed, so a second call with the same variable
// does nothing.
void CnScope::KurveAbmeldenIp(int& number) {
    KurveAbmelden(number);
    number = -1;
}

// Makes up once for the layout, scale and repaint work that single calls leave out while
// KurvenStapelOffen is set.
void CnScope::KurvenStapelAbschliessen() {
    KurvenStapelOffen = false;
    AktivePanesAnpassen();
    GlobalesMinMaxBerechnen();
    UpdateScaleAreas(3);
    Stamped();
    CurvesChanged(-1);
}

// An open batch ends here too, without a call to KurvenStapelAbschliessen.
void CnScope::AlleKurvenAbmelden() {
    KurvenListe.AlleKurvenEntfernen();
    // The panes must not go on drawing a removed map curve whose item the caller may free.
    PaneMaps.fill(-1);
    for (auto& pane : Panes)
        pane->AttachMap(false);
    KurvenStapelOffen = false;
    LegendenAktualisieren();
    LegendenNeuMalen(-1);
    CurvesChanged(-1);
}

// The list of ids ends with a negative number: 3, 7, -1 spares curves 3 and 7. A null pointer
// spares none.
void CnScope::AlleKurvenAbmeldenAusser(int const* keep) {
    auto kept = [keep](int id) {
        for (int const* k = keep; k && *k >= 0; ++k)
            if (*k == id)
                return true;
        return false;
    };
    int removed = 0;
    CnScopeCurve* c = KurvenListe.Head();
    while (c && removed < 4094) {
        // The successor is fetched before the removal, since c cannot be followed afterwards.
        CnScopeCurve* next = CnScopeCurveList::Next(c);
        if (!kept(c->Id)) {
            RemoveCurveFromList(c);
            ++removed;
        }
        c = next;
    }
    if (!KurvenStapelOffen) {
        AktivePanesAnpassen();
        CurvesChanged(-1);
    }
}

CnScopeCurve const* CnScope::FindeKurve(int number) const {
    return number > 0 ? KurvenListe.KurveSuchen(number) : nullptr;
}

CVisDataItem const* CnScope::FindeKurvenDaten(int number) const {
    CnScopeCurve const* c = FindeKurve(number);
    return c ? c->Daten : nullptr;
}

int CnScope::KurvenId(CVisDataItem const* item) const { return KurvenListe.CurveNumber(item); }

// An unknown curve gives 0, which is also a valid pane; FindeKurve tells the two cases apart.
int CnScope::KurvenPane(unsigned number) const {
    CnScopeCurve const* c = FindeKurve(static_cast<int>(number));
    return c ? static_cast<int>(c->Pane) : 0;
}

int CnScope::KurvenFarbe(unsigned number) const {
    CnScopeCurve const* c = FindeKurve(static_cast<int>(number));
    return c ? static_cast<int>(c->FarbIndex) : 0;
}

bool CnScope::KurveIstAusgeblendet(int number) const {
    CnScopeCurve const* c = FindeKurve(number);
    return c && !c->Sichtbar;
}

unsigned CnScope::NumKurvenInPane(unsigned pane) const {
    unsigned n = 0;
    for (CnScopeCurve* c = KurvenListe.Head(); c; c = CnScopeCurveList::Next(c))
        n += c->Pane == pane;
    return n;
}

void CnScope::KurvenFarbeSetzen(unsigned number, unsigned colourIndex) {
    KurvenFarbeSetzen(KurvenListe.KurveSuchen(static_cast<int>(number)), colourIndex);
}

void CnScope::KurvenFarbeSetzen(CnScopeCurve* c, unsigned colourIndex) {
    if (!c || colourIndex > 28)
        return;
    c->FarbIndex = colourIndex;
    c->Farbe = PaletteColour(colourIndex);
    if (!KurvenStapelOffen)
        PaneNeuMalen(static_cast<int>(c->Pane), LegendeInPane);
}

void CnScope::KurvenPaneSetzen(unsigned number, unsigned pane) {
    KurvenPaneSetzen(KurvenListe.KurveSuchen(static_cast<int>(number)), pane);
}

void CnScope::KurvenPaneSetzen(CnScopeCurve* c, unsigned pane) {
    // Twelve panes, numbered 0 ... 11: a larger number must not reach the pane array.
    if (!c || pane >= MaxPanes)
        return;
    // Slots are keyed by pane, so the old one is released before Pane changes and the new one
    // claimed after. If the target pane already has a registered map, that map keeps the slot.
    if (PaneMaps[c->Pane] == c->Id)
        PaneMaps[c->Pane] = -1;
    c->Pane = pane;
    if (IsMap(c->Daten) && PaneMaps[pane] < 0)
        PaneMaps[pane] = c->Id;
    AktivePanesAnpassen();
    if (!KurvenStapelOffen)
        RepaintAllPanes();
}

void CnScope::KurveAusblenden(unsigned number, bool hide) {
    CnScopeCurve* c = KurvenListe.KurveSuchen(static_cast<int>(number));
    if (!c)
        return;
    c->Sichtbar = !hide;
    if (LegendeInPane)
        PaneDarstellungGeaendert(c->Pane);
}

void CnScope::KurvenNamenSetzen(int number, CString const& name) {
    CnScopeCurve* c = number > 0 ? KurvenListe.KurveSuchen(number) : nullptr;
    if (!c)
        return;
    c->NameSetzen(name);
    if (LegendeSichtbar)
        LegendenNeuMalen(static_cast<int>(c->Pane));
    if (LegendeInPane)
        PaneDarstellungGeaendert(c->Pane);
}

void CnScope::KurvenPaneWischen(unsigned number) const {
    CnScopeCurve const* c = FindeKurve(static_cast<int>(number));
    if (CnScopeWnd9* pane = Pane(c ? c->Pane : 0))
        pane->KurvenWischen();
}

void CnScope::PaneDarstellungGeaendert(unsigned pane) const {
    if (CnScopeWnd9* p = Pane(pane))
        p->NeuMalen();
}

void CnScope::KurvenZusatzNamenSetzen(int number, CString const& text) {
    if (CnScopeCurve* c = number > 0 ? KurvenListe.KurveSuchen(number) : nullptr)
        c->ZusatzName = text;
}

// Closes one gap per pass until the used panes run from 0 without a hole. Curves in panes 0 and 3
// give gap 3 and move to 0 and 2; the next pass finds gap 2 and leaves them in 0 and 1.
void CnScope::KurvenPanesAufruecken() {
    if (KurvenListe.IsEmpty())
        return;
    bool moved = false;
    for (;;) {
        std::array<bool, MaxPanes> used{};
        for (CnScopeCurve* c = KurvenListe.Head(); c; c = CnScopeCurveList::Next(c))
            if (c->Pane < MaxPanes)
                used[c->Pane] = true;
        unsigned gap = 0;
        for (unsigned i = 1; i < MaxPanes && !gap; ++i)
            if (used[i] && !used[i - 1])
                gap = i;
        if (!gap)
            break;
        for (CnScopeCurve* c = KurvenListe.Head(); c; c = CnScopeCurveList::Next(c))
            if (c->Pane > gap - 1)
                --c->Pane;
        // The slots move down with the curves, or PaneMaps would name maps of a neighbouring pane.
        // The overwritten slot belongs to a pane without curves.
        for (unsigned p = gap; p < MaxPanes; ++p)
            PaneMaps[p - 1] = PaneMaps[p];
        PaneMaps[MaxPanes - 1] = -1;
        moved = true;
    }
    if (!moved)
        return;
    AktivePanesAnpassen();
    if (!KurvenStapelOffen)
        RepaintAllPanes();
}

// Inserting at pane 1 turns panes 0, 1 and 2 into 0, 2 and 3 and leaves pane 1 empty.
void CnScope::KurvenPaneEinschieben(unsigned pane) {
    if (pane >= AktivePanesZaehlen())
        return;
    for (CnScopeCurve* c = KurvenListe.Head(); c; c = CnScopeCurveList::Next(c))
        if (c->Pane >= pane && c->Pane < 10)
            ++c->Pane;
    // The slots are rebuilt from the moved curves; if several maps share a pane, the first in list
    // order gets the slot.
    std::fill(PaneMaps.begin(), PaneMaps.end(), -1);
    for (CnScopeCurve* c = KurvenListe.Head(); c; c = CnScopeCurveList::Next(c))
        if (IsMap(c->Daten) && PaneMaps[c->Pane] < 0)
            PaneMaps[c->Pane] = c->Id;
    AktivePanesAnpassen();
    if (!KurvenStapelOffen)
        RepaintAllPanes();
}

// The reset comes first so that a pane without curves drops its old unit. Within a pane, the last
// curve in list order with a y unit decides.
void CnScope::PaneYEinheitenAktualisieren() {
    for (CMeasuringUnit& unit : PaneYEinheit)
        unit.set(3, 0, 1, 1.0f, 0);
    for (CnScopeCurve* c = KurvenListe.Head(); c; c = CnScopeCurveList::Next(c))
        if (c->Daten && !c->Daten->YUnit().empty() && c->Pane < MaxPanes)
            PaneYEinheit[c->Pane] = c->Daten->YUnit();
}

bool CnScope::KurvenMarkeSetzen(int number, float x, wchar_t const* text, int row) {
    CnScopeCurve* c = Curve(number);
    return c && c->AddPointMark(x, text, row);
}

bool CnScope::KurvenMarkeSetzen(int number, float x1, float x2, wchar_t const* text, int row) {
    CnScopeCurve* c = Curve(number);
    return c && c->AddRangeMark(std::min(x1, x2), std::max(x1, x2), text, row);
}

bool CnScope::KurvenMarkeFarbeSetzen(int number, float x, uint32_t colour, unsigned alpha) {
    CnScopeCurve* c = Curve(number);
    KurvenMarke* m = c ? c->MarkAt(x) : nullptr;
    if (!m)
        return false;
    m->Farbe = colour;
    // Alpha goes into the top byte: colour 0x0000FF with alpha 0x80 gives 0x800000FF. The colour's
    // own top byte has to be 0, as the two are combined by OR.
    m->ArgbFarbe = colour | ((alpha & 0xFFu) << 24);
    return true;
}

namespace {

// Moving can change the kind of a mark: 5 and 2 make a range (Art 2) from 2 to 5, while 4 and 4
// make a point (Art 1) with both ends at 4.
void Verschieben(KurvenMarke* m, float x1, float x2) {
    m->Art = x1 != x2 ? 2 : 1;
    m->X1 = std::min(x1, x2);
    m->X2 = x1 != x2 ? std::max(x1, x2) : x1;
}

}  // namespace

bool CnScope::KurvenMarkeAendernPos(int number, float x, float x1, float x2) {
    CnScopeCurve* c = Curve(number);
    KurvenMarke* m = c ? c->MarkAt(x) : nullptr;
    if (m)
        Verschieben(m, x1, x2);
    return m;
}

bool CnScope::KurvenMarkeAendernIdx(int number, unsigned index, float x1, float x2) {
    CnScopeCurve* c = Curve(number);
    KurvenMarke* m = c ? c->MarkNumber(static_cast<int>(index)) : nullptr;
    if (m)
        Verschieben(m, x1, x2);
    return m;
}

bool CnScope::KurvenMarkeBeschriften(int number, float x, wchar_t const* text) {
    CnScopeCurve* c = Curve(number);
    KurvenMarke* m = c ? c->MarkAt(x) : nullptr;
    if (!m)
        return false;
    // wcsncpy adds no terminator when it copies all 31 characters, so the end of the text relies
    // on these zeros. A null text leaves the label empty.
    std::fill(std::begin(m->Text), std::end(m->Text), L'\0');
    if (text)
        std::wcsncpy(m->Text, text, 31);
    return true;
}

bool CnScope::KurvenMarkeLoeschen(int number, float x) {
    CnScopeCurve* c = Curve(number);
    return c && c->RemoveMark(x);
}

// A positive number clears one curve, -2 just MarkenKurve, and another negative number MarkenKurve
// and the whole list. 0 matches no curve and clears nothing.
void CnScope::KurvenMarkenAlleLoeschen(int number) {
    if (number >= 0) {
        if (CnScopeCurve* c = Curve(number))
            c->RemoveAllMarks();
        return;
    }
    MarkenKurve.RemoveAllMarks();
    if (number == -2)
        return;
    for (CnScopeCurve* c = KurvenListe.Head(); c; c = CnScopeCurveList::Next(c))
        c->RemoveAllMarks();
}
