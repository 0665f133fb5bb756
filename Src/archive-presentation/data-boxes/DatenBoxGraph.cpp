// The box's side of its graph assignments: the assignment and source-id maps, their sea entries,
// re-keying, withdrawing data from modules and releasing assignments, and the base feeders.

#include "archive-presentation/data-boxes/DatenBox.h"

#include "archive/MessungReferenz.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include "graphic-modules/GKeysTextBox.h"
#include "graphic-modules/GMultiValueDisplay.h"
#include "graphic-modules/GOutputWndContainer.h"
#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/GTextBox.h"
#include "module-framework/Module.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Zuordnung {
    CString schluessel;
    CGraphMod* modul;
};

// A copy of the assignments, so that the map may change while they are gone through.
std::vector<Zuordnung> Zuordnungen(CMapStringToPtr const& karte) {
    std::vector<Zuordnung> liste;
    POSITION position = karte.GetStartPosition();
    while (position != nullptr) {
        CString schluessel;
        void* modul = nullptr;
        karte.GetNextAssoc(position, schluessel, modul);
        liste.push_back({schluessel, static_cast<CGraphMod*>(modul)});
    }
    std::sort(liste.begin(), liste.end(),
              [](Zuordnung const& a, Zuordnung const& b) { return a.schluessel.Compare(b.schluessel) < 0; });
    return liste;
}

// Whole, however long the key: a name cut to a fixed buffer would be shared by long keys.
CString Eintragsname(wchar_t const* schluessel, wchar_t const* endung) {
    return CString(schluessel != nullptr ? schluessel : L"") + endung;
}

CString PositionsCode(CModule const* layoutWurzel, CModule const* modul) {
    return layoutWurzel != nullptr ? layoutWurzel->SubModules().ModulePositionCode(modul) : CString();
}

}  // namespace

void CDatenBox::GraphZuordnungenSeaLookup(CResourceSea* sea, int modus, wchar_t const* schluessel) {
    if (sea == nullptr)
        return;
    CString const listenName = Eintragsname(schluessel, L"-GraphZuordnungen");
    CString const optionenName = Eintragsname(schluessel, L"-GraphOptionen");
    int32_t vordergrund = static_cast<int32_t>(farbe);
    int32_t grenze = static_cast<int32_t>(grenzFarbe);

    if (modus == lookup::write) {
        if (graphZuordnungen.IsEmpty()) {
            sea->Delete(listenName);
            sea->Delete(optionenName);
            return;
        }
        CResourceList liste(sea, listenName);
        liste.RemoveAll();
        for (Zuordnung const& z : Zuordnungen(graphZuordnungen)) {
            CString const code = PositionsCode(layoutWurzel, z.modul);
            if (code.IsEmpty())
                continue;
            if (CResourceEntry* zeile = liste.AddLineTail())
                zeile->SetString(code, 0);
        }
        sea->Lookup(lookup::write, optionenName, L"%d %d", &vordergrund, &grenze);
        return;
    }

    // The assignments read replace the current ones, which lose the box's data and its
    // registration first.
    for (Zuordnung const& z : Zuordnungen(graphZuordnungen)) {
        QuelleFreigeben(z.schluessel, z.modul, z.modul->TopGraphModule() != nullptr, true);
        z.modul->UnRegisterGraphModUser(this);
    }
    graphZuordnungen.RemoveAll();
    quellenIds.RemoveAll();
    if (sea->IsListEntry(listenName)) {
        CResourceList liste(sea, listenName);
        for (bool weiter = liste.GotoHead(); weiter; weiter = liste.GotoNext()) {
            CResourceEntry* zeile = liste.GetCurrentLine();
            if (zeile == nullptr || zeile->NValues() == 0 || layoutWurzel == nullptr)
                continue;
            CString const code = zeile->GetString(0);
            auto* modul = dynamic_cast<CGraphMod*>(layoutWurzel->SubModules().FindModuleByPositionCode(code));
            if (modul == nullptr)
                continue;
            void* vorher = nullptr;
            if (graphZuordnungen.Lookup(code, vorher))
                continue;
            graphZuordnungen.SetAt(code, modul);
            modul->RegisterGraphModUser(this);
        }
        if (graphZuordnungen.IsEmpty())
            sea->Delete(listenName);
    }
    sea->Lookup(modus, optionenName, L"%d %d", &vordergrund, &grenze);
    farbe = static_cast<uint32_t>(vordergrund);
    grenzFarbe = static_cast<uint32_t>(grenze);
}

namespace {

// Writes the assignments of a subtree. Boxes whose keys come out equal ("a b" and "a_b", or texts
// cut at the key's length) share entries: the first box with assignments keeps them, a box
// without none deletes them, and a later box with assignments of its own is reported, as they
// cannot be stored. `belegt` holds each key met and the box whose assignments it holds (null for
// none).
void ZuordnungenSchreiben(CDatenBox& box, CResourceSea* sea, std::map<std::wstring, CDatenBox*>& belegt) {
    wchar_t schluessel[CDatenBox::SchluesselLaenge];
    box.SchluesselText(schluessel);
    bool const hatZuordnungen = !box.graphZuordnungen.IsEmpty();
    auto const [eintrag, neu] = belegt.emplace(schluessel, nullptr);
    if (neu || (eintrag->second == nullptr && hatZuordnungen)) {
        box.GraphZuordnungenSeaLookup(sea, lookup::write, schluessel);
        if (hatZuordnungen)
            eintrag->second = &box;
    } else if (hatZuordnungen && eintrag->second != nullptr) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"The graph assignments of \"%s\" are not saved: \"%s\" has the same key \"%s\"\n",
                      box.PfadName().GetString(), eintrag->second->PfadName().GetString(), schluessel);
    }
    for (POSITION position = box.unterboxen.GetHeadPosition(); position != nullptr;)
        ZuordnungenSchreiben(*static_cast<CDatenBox*>(box.unterboxen.GetNext(position)), sea, belegt);
}

}  // namespace

void CDatenBox::GraphZuordnungenLookup(CResourceSea* sea, int modus, bool rekursiv) {
    if (rekursiv && modus == lookup::write) {
        std::map<std::wstring, CDatenBox*> belegt;
        ZuordnungenSchreiben(*this, sea, belegt);
        return;
    }
    wchar_t schluessel[SchluesselLaenge];
    SchluesselText(schluessel);
    GraphZuordnungenSeaLookup(sea, modus, schluessel);
    if (!rekursiv)
        return;
    for (POSITION position = unterboxen.GetHeadPosition(); position != nullptr;)
        static_cast<CDatenBox*>(unterboxen.GetNext(position))->GraphZuordnungenLookup(sea, modus, true);
}

int CDatenBox::TextBoxBeliefern(CGTextBox* modul, int) {
    if (modul == nullptr)
        return 0;
    modul->SetTextColorIndex(static_cast<int>(farbe));
    modul->SetTextStr(name);
    return 1;
}

int CDatenBox::KeysTextBoxBeliefern(CGKeysTextBox* modul, int) {
    if (modul == nullptr)
        return 0;
    modul->SetKeysText(name, 1, nullptr);
    return 1;
}

void CDatenBox::KeysZeilenAnfuegen(CGKeysTextBox* modul, std::vector<std::pair<CDatenReferenz*, CString>> const& zeilen,
                                   bool ersatzNachZeile) const {
    int index = 0;
    for (auto const& [referenz, zeile] : zeilen) {
        CMessungReferenz const* messung = referenz != nullptr ? referenz->Messung() : nullptr;
        modul->AddColorIndexKey(zeile, KurvenFarbe(messung, static_cast<int>(farbe), ersatzNachZeile ? index : 0),
                                nullptr, false);
        ++index;
    }
}

int CDatenBox::SigCurvePlotBeliefern(CGSigCurvePlot*, int, CString) { return 0; }

int CDatenBox::ScopeBeliefern(CGnScope*, int, CString) { return 0; }

int CDatenBox::ArrayVisualizerBeliefern(CGArrayVisualizer*, int, CString) { return 0; }

int CDatenBox::WeiteresModulBeliefern(CGraphMod*, int, CString) { return 0; }

void CDatenBox::OnGraphModDestruction(CGraphMod* modul) {
    for (Zuordnung const& z : Zuordnungen(graphZuordnungen))
        if (z.modul == modul) {
            graphZuordnungen.RemoveKey(z.schluessel);
            QuellenIdEntfernen(z.schluessel);
            return;
        }
}

int CDatenBox::QuellenId(CString const& schluessel) const {
    void* wert = nullptr;
    if (!quellenIds.Lookup(schluessel, wert))
        return -1;
    return static_cast<int>(reinterpret_cast<intptr_t>(wert));
}

void CDatenBox::QuellenIdSetzen(CString const& schluessel, int id) {
    quellenIds.SetAt(schluessel, reinterpret_cast<void*>(static_cast<intptr_t>(id)));
}

void CDatenBox::QuellenIdEntfernen(CString const& schluessel) { quellenIds.RemoveKey(schluessel); }

void CDatenBox::QuelleFreigeben(CString const& schluessel, CGraphMod* modul, bool neuZeichnen, bool idVergessen) {
    if (modul == nullptr)
        return;
    if (auto* plot = dynamic_cast<CGSigCurvePlot*>(modul)) {
        int id = QuellenId(schluessel);
        if (id > 0) {
            plot->CancelSource(id);
            plot->LegendeAktualisieren();
        }
    } else if (auto* text = dynamic_cast<CGTextBox*>(modul)) {
        text->SetTextStr(CString());
    } else if (auto* anzeige = dynamic_cast<CGMultiValueDisplay*>(modul)) {
        int const id = QuellenId(schluessel);
        if (id > 0)
            anzeige->CancelSource(id);
    }
    if (neuZeichnen)
        modul->Invalidate(1);
    if (idVergessen)
        QuellenIdEntfernen(schluessel);
}

void CDatenBox::GraphDatenEntfernen(bool abmelden) {
    for (Zuordnung const& z : Zuordnungen(graphZuordnungen)) {
        QuelleFreigeben(z.schluessel, z.modul, z.modul->TopGraphModule() != nullptr, abmelden);
        if (abmelden)
            z.modul->UnRegisterGraphModUser(this);
    }
    for (POSITION position = unterboxen.GetHeadPosition(); position != nullptr;)
        static_cast<CDatenBox*>(unterboxen.GetNext(position))->GraphDatenEntfernen(abmelden);
}

void CDatenBox::GraphZuordnungenLoesen() { GraphZuordnungenLoesenFuerLayout(nullptr); }

void CDatenBox::GraphZuordnungenLoesenFuerLayout(wchar_t const* layoutName) {
    bool const alle = layoutName == nullptr || layoutName[0] == L'\0';
    for (Zuordnung const& z : Zuordnungen(graphZuordnungen)) {
        CGraphMod* oben = z.modul->TopGraphModule();
        if (!alle && oben != nullptr) {
            auto* seite = dynamic_cast<CGOutputWndContainer*>(oben);
            if (seite == nullptr || std::wcscmp(seite->LayoutName(), layoutName) != 0)
                continue;
        }
        QuelleFreigeben(z.schluessel, z.modul, oben != nullptr, true);
        z.modul->UnRegisterGraphModUser(this);
        graphZuordnungen.RemoveKey(z.schluessel);
    }
    for (POSITION position = unterboxen.GetHeadPosition(); position != nullptr;)
        static_cast<CDatenBox*>(unterboxen.GetNext(position))->GraphZuordnungenLoesenFuerLayout(layoutName);
}

void CDatenBox::GraphZuordnungLoesen(CModule* modul) {
    for (Zuordnung const& z : Zuordnungen(graphZuordnungen)) {
        if (static_cast<CModule*>(z.modul) != modul)
            continue;
        QuelleFreigeben(z.schluessel, z.modul, true, true);
        z.modul->UnRegisterGraphModUser(this);
        graphZuordnungen.RemoveKey(z.schluessel);
    }
    for (POSITION position = unterboxen.GetHeadPosition(); position != nullptr;)
        static_cast<CDatenBox*>(unterboxen.GetNext(position))->GraphZuordnungLoesen(modul);
}

bool CDatenBox::IstZugeordnet(CGraphMod const* modul) const {
    for (Zuordnung const& z : Zuordnungen(graphZuordnungen))
        if (z.modul == modul)
            return true;
    for (POSITION position = unterboxen.GetHeadPosition(); position != nullptr;)
        if (static_cast<CDatenBox const*>(unterboxen.GetNext(position))->IstZugeordnet(modul))
            return true;
    return false;
}

void CDatenBox::GraphZuordnungenNachfuehren(CModule* wurzelModul) {
    std::vector<Zuordnung> neu;
    std::vector<std::pair<CString, int>> ids;
    bool geaendert = false;
    for (Zuordnung const& z : Zuordnungen(graphZuordnungen)) {
        CString const code = PositionsCode(wurzelModul, z.modul);
        if (code.IsEmpty() || code == z.schluessel) {
            neu.push_back(z);
            continue;
        }
        geaendert = true;
        neu.push_back({code, z.modul});
        // The source id goes with its module.
        int const id = QuellenId(z.schluessel);
        QuellenIdEntfernen(z.schluessel);
        if (id != -1)
            ids.emplace_back(code, id);
    }
    if (geaendert) {
        graphZuordnungen.RemoveAll();
        for (Zuordnung const& z : neu)
            graphZuordnungen.SetAt(z.schluessel, z.modul);
        for (auto const& [code, id] : ids)
            QuellenIdSetzen(code, id);
    }
    for (POSITION position = unterboxen.GetHeadPosition(); position != nullptr;)
        static_cast<CDatenBox*>(unterboxen.GetNext(position))->GraphZuordnungenNachfuehren(wurzelModul);
}

namespace {

CDatenBoxUmgebung const* Farben(CDatenBoxWurzel const* wurzel) {
    return wurzel != nullptr ? wurzel->umgebung : nullptr;
}

int EigeneFarbe(int farbe, int ersatzFarbe) { return farbe < 0 && ersatzFarbe >= 0 ? ersatzFarbe : farbe; }

}  // namespace

int CDatenBox::KurvenFarbe(CMessungReferenz const* messung, int farbeDerBox, int ersatzFarbe) const {
    CDatenBoxUmgebung const* f = Farben(wurzel);
    if (f == nullptr)
        return EigeneFarbe(farbeDerBox, ersatzFarbe);
    if (messung == nullptr)
        return farbeDerBox != 0 ? EigeneFarbe(farbeDerBox, ersatzFarbe)
                                : f->LayoutFarbe(CDatenBoxUmgebung::KurveNormal);
    if (messung->HatFokus())
        return f->LayoutFarbe(CDatenBoxUmgebung::Fokus);
    if (messung->IstMarkiert())
        return f->LayoutFarbe(CDatenBoxUmgebung::Markierung);
    if (farbeDerBox != 0 && f->Faerbungsmodus() != 1)
        return EigeneFarbe(farbeDerBox, ersatzFarbe);
    int const gruppe = messung->GruppenId();
    return gruppe >= 0 ? f->GruppenFarbe(gruppe) : f->LayoutFarbe(CDatenBoxUmgebung::KurveNormal);
}

int CDatenBox::GrenzFarbe(CMessungReferenz const* messung, int grenzFarbeDerBox, int hervorhebung) const {
    CDatenBoxUmgebung const* f = Farben(wurzel);
    if (f == nullptr)
        return grenzFarbeDerBox;
    if (messung == nullptr)
        return grenzFarbeDerBox == 1 ? f->LayoutFarbe(CDatenBoxUmgebung::GrenzeNormal) : grenzFarbeDerBox;
    int const gruppe = messung->GruppenId();
    int basis = gruppe >= 0 ? f->GruppenZweitfarbe(gruppe) : f->LayoutFarbe(CDatenBoxUmgebung::GrenzeNormal);
    if (messung->IstMarkiert() || messung->HatFokus())
        basis = f->LayoutFarbe(CDatenBoxUmgebung::GrenzeHervorgehoben);
    if (hervorhebung != 0 || grenzFarbeDerBox == 1 || f->Faerbungsmodus() == 1)
        return basis;
    return grenzFarbeDerBox;
}

int CDatenBox::GruppenFarbe(int index) const {
    CDatenBoxUmgebung const* f = Farben(wurzel);
    return f != nullptr ? f->TabellenFarbe(index) : 0;
}
