/*
 * Assigns the data of one box to graphic modules on the layouts and keeps the state of the dialog
 * for it. Vorgabe comes first, as it supplies the box and the data type by which the tree, the
 * list and additions are filtered. Hinzunehmen and Entfernen change the box's graphZuordnungen, a
 * map from position code to module, at once and keep the module's registration in step; colours
 * wait in the object until Anwenden. Changes are announced to the remote control, but additions
 * and removals made while ImRapport() holds are not; their failures go to the output as warnings.
 */
#include "archive-presentation/layouts/GraphikZuordnung.h"

#include "archive-presentation/Fernbedienung.h"
#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/layouts/GtrArPrLayouts.h"

#include "Bellcove/PrWin.h"

#include "graphic-modules/GraphMod.h"
#include "graphic-modules/LayoutViewContainer.h"

#include "module-framework/Module.h"

#include <algorithm>

namespace {

// Only one box at a time can show its data in these.
bool GzZeigtEineBox(CGraphMod const* modul) {
    return pellion::IstKlasse(modul, "CGTextBox") || pellion::IstKlasse(modul, "CGArrayVisualizer");
}

// Null gives an empty name, so ZeilenText can format without a check of its own.
CString GzModulName(CGraphMod const* modul) { return modul != nullptr ? CString(modul->UserIfName()) : CString(); }

}  // namespace

// The box is kept as a pointer, not copied. With null only the pointer changes: title, data type
// and colours keep their previous values, and the other methods test m_box before using it.
void CGraphikZuordnung::Vorgabe(CDatenBox* box) {
    m_box = box;
    if (box == nullptr)
        return;
    titel = box->PfadName();
    datenTyp = box->datenquellenArten;
    ersteFarbe = static_cast<int>(box->farbe);
    zweiteFarbe = static_cast<int>(box->grenzFarbe);
}

int CGraphikZuordnung::BildZuGM(CGraphMod const* modul) {
    struct Klasse {
        char const* name;
        int bild;
    };
    static constexpr Klasse kKlassen[] = {{"CGTextBox", BildTextBox},
                                          {"CGSigCurvePlot", BildKurven},
                                          {"CGSpektrogramm", BildSpektrogramm},
                                          {"CGTabelle", BildTabelle},
                                          {"CGMultiValueDisplay", BildMehrfachwert},
                                          {"COglContainer", BildOpenGl}};
    // The first match decides, so for a module that fits several names the order of the table
    // counts.
    for (Klasse const& k : kKlassen)
        if (pellion::IstKlasse(modul, k.name))
            return k.bild;
    return BildAndere;
}

// Makes one root node for each layout page. A page stays in the tree even when nothing on it can
// show the data type, since the count from BaumFortsetzen is not used here.
std::vector<CGraphikZuordnung::Knoten> CGraphikZuordnung::Baum() const {
    std::vector<Knoten> baum;
    if (layoutWurzel == nullptr)
        return baum;
    int nummer = 0;
    CModuleList const& seiten = layoutWurzel->SubModules();
    for (POSITION pos = seiten.GetHeadPosition(); pos != nullptr;) {
        auto* seite = dynamic_cast<CLayoutViewContainer*>(seiten.GetNextModule(pos));
        if (seite == nullptr)
            continue;
        Knoten knoten;
        // The number rises only for real layout pages; other submodules were skipped before it and
        // leave no gap.
        knoten.text.Format(L"[%d]: %s", ++nummer, seite->UserIfName().GetString());
        knoten.bild = BildLayout;
        BaumFortsetzen(knoten, seite);
        baum.push_back(std::move(knoten));
    }
    return baum;
}

// Hangs the modules that support the data type below eltern and returns how many there are at all
// depths. The count lets the caller drop branches that lead nowhere: a group with two fitting
// plots returns 2 and stays, a group with none returns 0 and goes.
int CGraphikZuordnung::BaumFortsetzen(Knoten& eltern, CGraphMod* modul) const {
    int anzahl = 0;
    for (CGraphMod* unter : modul->GraphSubModules()) {
        Knoten knoten;
        knoten.text = unter->UserIfName();
        if (unter->SupportsDataSource(datenTyp) != 0) {
            // In a report run the node gets the neutral picture and its status is not looked up.
            knoten.bild = ImRapport() ? BildNeutral : BildZuGM(unter);
            knoten.modul = unter;
            if (!ImRapport())
                knoten.status = BlattStatus(unter);
            anzahl += 1 + BaumFortsetzen(knoten, unter);
            // Attached only after its own subtree is complete, because the node is moved away
            // here.
            eltern.kinder.push_back(std::move(knoten));
            continue;
        }
        if (unter->GraphSubModules().empty())
            continue;
        // This module cannot show the data itself and is merely the way to ones that can. Its
        // modul is therefore not set, unlike in the nodes above.
        knoten.bild = BildNeutral;
        int const darunter = BaumFortsetzen(knoten, unter);
        if (darunter == 0)
            continue;
        anzahl += darunter;
        eltern.kinder.push_back(std::move(knoten));
    }
    return anzahl;
}

CString CGraphikZuordnung::PositionsCode(CGraphMod const* modul) const {
    return layoutWurzel != nullptr ? layoutWurzel->SubModules().ModulePositionCode(modul) : CString();
}

// The box's own assignment is tested first, so a module shared with other boxes still counts as
// DieseBox. An empty position code is never looked up, as it identifies no module.
int CGraphikZuordnung::BlattStatus(CGraphMod const* modul) const {
    if (m_box == nullptr || wurzelBox == nullptr)
        return KeinStatus;
    void* vorhanden = nullptr;
    CString const code = PositionsCode(modul);
    if (!code.IsEmpty() && m_box->graphZuordnungen.Lookup(code, vorhanden))
        return DieseBox;
    if (wurzelBox->IstZugeordnet(modul))
        return GzZeigtEineBox(modul) ? AndereBoxEinzeln : AndereBoxen;
    return Frei;
}

CString CGraphikZuordnung::ZeilenText(CString const& code, CGraphMod const* modul) {
    CString text;
    // The first letter of the code becomes the page number: "A" is 65 and gives [1], "C" gives
    // [3]. An empty code gives [0].
    text.Format(L"[%d] %s", code.IsEmpty() ? 0 : int(code[0]) - 64, GzModulName(modul).GetString());
    return text;
}

// Besides listing, this tidies the map: entries without a module, or whose module does not support
// the current data type, are removed from the box.
std::vector<CGraphikZuordnung::Zeile> CGraphikZuordnung::Liste() {
    std::vector<Zeile> zeilen;
    if (m_box == nullptr)
        return zeilen;
    std::vector<std::pair<CString, CGraphMod*>> eintraege;
    std::vector<CString> weg;
    CString code;
    void* wert = nullptr;
    for (POSITION pos = m_box->graphZuordnungen.GetStartPosition(); pos != nullptr;) {
        m_box->graphZuordnungen.GetNextAssoc(pos, code, wert);
        auto* modul = static_cast<CGraphMod*>(wert);
        if (modul != nullptr && modul->SupportsDataSource(datenTyp) != 0)
            eintraege.emplace_back(code, modul);
        else
            weg.push_back(code);
    }
    // Removed only after the walk, since taking keys out of the map during GetNextAssoc could
    // invalidate the position.
    for (CString const& w : weg)
        m_box->graphZuordnungen.RemoveKey(w);
    // Code order keeps the rows, and with them a replayed row number, the same every time.
    std::sort(eintraege.begin(), eintraege.end(),
              [](auto const& a, auto const& b) { return a.first.Compare(b.first) < 0; });
    for (auto const& [c, modul] : eintraege)
        zeilen.push_back({ZeilenText(c, modul), modul});
    return zeilen;
}

// The checks run from the general to the particular, and the first that fails decides the result,
// which is also kept in letztesErgebnis. Nothing has been changed by then.
int CGraphikZuordnung::Hinzunehmen(CGraphMod* modul, bool knotenSelektiert) {
    // Every refusal passes through here. Outside a report run the caller gets the code without any
    // output; in a run the warning names the reason and letzterFernName.
    auto scheitern = [this](int ergebnis) {
        letztesErgebnis = ergebnis;
        if (!ImRapport())
            return ergebnis;
        wchar_t const* const name = letzterFernName.GetString();
        if (ergebnis == TypNichtUnterstuetzt)
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"GraphMod-Hinzunehmen gescheitert: Grafikmodul unterstützt Datentyp %d nicht. %s\n",
                          static_cast<int>(datenTyp), name);
        else if (ergebnis == KeinGrafikmodul)
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"GraphMod-Hinzunehmen gescheitert: kein Grafikmodul selektiert %s\n", name);
        else
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"GraphMod-Hinzunehmen gescheitert: kein Grafikmodul-Knoten selektiert %s\n", name);
        return ergebnis;
    };
    if (layoutWurzel == nullptr)
        return scheitern(KeineLayoutWurzel);
    if (!knotenSelektiert)
        return scheitern(NichtsSelektiert);
    if (modul == nullptr)
        return scheitern(KeinGrafikmodul);
    if (modul->SupportsDataSource(datenTyp) == 0)
        return scheitern(TypNichtUnterstuetzt);
    letztesErgebnis = Fertig;
    CString const code = PositionsCode(modul);
    if (m_box != nullptr) {
        void* vorhanden = nullptr;
        // Already assigned counts as success, but without a second registration, an announcement
        // or setting geaendert.
        if (m_box->graphZuordnungen.Lookup(code, vorhanden))
            return Fertig;
        // A text box shows one box at a time in every case. An array visualizer does too, except
        // when the box being added has typ 35, which joins those already there.
        bool const einzeln = pellion::IstKlasse(modul, "CGTextBox") ||
                             (pellion::IstKlasse(modul, "CGArrayVisualizer") && m_box->typ != 35);
        // Must come before SetAt: loosened afterwards, the new assignment could be lost along with
        // the earlier ones.
        if (einzeln && wurzelBox != nullptr)
            wurzelBox->GraphZuordnungLoesen(modul);
        m_box->graphZuordnungen.SetAt(code, modul);
        modul->RegisterGraphModUser(m_box);
    }
    geaendert = true;
    // A report run changes the assignment like a user does but is not announced as a user's
    // action.
    if (ImRapport() || m_dispatcher == nullptr)
        return Fertig;
    auto* seite = dynamic_cast<CLayoutViewContainer*>(modul->TopGraphModule());
    // The assignment has already been made and stays. NichtAufLayout only says that there is no
    // page whose name could be announced.
    if (seite == nullptr) {
        letztesErgebnis = NichtAufLayout;
        return letztesErgebnis;
    }
    SFernbedienungTexte texte;
    // LayoutZu finds a page by this name.
    texte.text1 = seite->LayoutName();
    texte.text2 = modul->Name();
    Melden(L"GraphMod:OnHinzunehmen", L"GraphMod:OnShowIn", &texte);
    return Fertig;
}

// Returns false only for a null module; a module the box never had still gives true.
bool CGraphikZuordnung::Entfernen(CGraphMod* modul, int index) {
    if (modul == nullptr) {
        if (ImRapport())
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"GraphMod-Entfernen gescheitert: kein Grafikmodul selektiert\n");
        return false;
    }
    if (m_box != nullptr) {
        std::vector<CString> codes;
        CString code;
        void* wert = nullptr;
        for (POSITION pos = m_box->graphZuordnungen.GetStartPosition(); pos != nullptr;) {
            m_box->graphZuordnungen.GetNextAssoc(pos, code, wert);
            // Compared by pointer, not by position code, so an entry is found even if its code no
            // longer matches the module's place. The keys are gathered first because the map must
            // not shrink during the walk.
            if (wert == modul)
                codes.push_back(code);
        }
        for (CString const& c : codes) {
            // The source is released while the entry still exists. The third argument tells
            // whether the module still hangs below a top module.
            m_box->QuelleFreigeben(c, modul, modul->TopGraphModule() != nullptr, true);
            m_box->graphZuordnungen.RemoveKey(c);
        }
        // Once for the module, after all of its entries are gone.
        modul->UnRegisterGraphModUser(m_box);
    }
    geaendert = true;
    if (!ImRapport() && m_dispatcher != nullptr) {
        SFernbedienungTexte texte;
        // The row number is only passed on in the announcement; what is removed depends on modul
        // alone.
        texte.text4.Format(L"%d", index);
        Melden(L"GraphMod:OnEntfernen", L"GraphMod:OnRemove", &texte);
    }
    return true;
}

// Writes the colours to the box in every case; ok only chooses between the two announcements.
void CGraphikZuordnung::Anwenden(bool ok) {
    if (m_box != nullptr) {
        m_box->farbe = static_cast<uint32_t>(ersteFarbe);
        m_box->grenzFarbe = static_cast<uint32_t>(zweiteFarbe);
    }
    // In a report run OnOK is still announced but OnApply is not.
    if (m_dispatcher == nullptr || (!ok && ImRapport()))
        return;
    SFernbedienungTexte texte;
    texte.text4.Format(L"%d", FarbCode(ersteFarbe, zweiteFarbe));
    CFernbedienung::TutEtwasMelden(m_dispatcher, ok ? L"GraphMod:OnOK" : L"GraphMod:OnApply", &texte, nullptr);
}

// Only announces: assignments added or removed so far stay in the box.
void CGraphikZuordnung::Abbrechen() {
    CFernbedienung::TutEtwasMelden(m_dispatcher, L"GraphMod:OnCancel", nullptr, nullptr);
}

// Packs both colours into one number and leaves out a second colour of 1: 5 and 1 give 5, 5 and 3
// give 3005.
int CGraphikZuordnung::FarbCode(int erste, int zweite) { return zweite == 1 ? erste : erste + 1000 * zweite; }

// Reads two packings, told apart by size. 3005 gives 5 and 3; above 0xFFFF the halves count, so
// 131077 (0x20005) gives 5 and 2. Up to and including 1000 the code is the first colour alone and
// the second is 1.
void CGraphikZuordnung::FarbCodeLesen(int code, int& erste, int& zweite) {
    if (code > 0xFFFF) {
        erste = code & 0xFFFF;
        zweite = code >> 16;
    } else if (code > 1000) {
        erste = code % 1000;
        zweite = code / 1000;
    } else {
        erste = code;
        zweite = 1;
    }
}

// Takes long long so that a typed number beyond the range of int is clamped to the limit instead
// of being cut to some other colour first.
int CGraphikZuordnung::ErsteFarbeBegrenzt(long long farbe) {
    return int(std::clamp<long long>(farbe, kErsteFarbeVon, kErsteFarbeBis));
}
int CGraphikZuordnung::ZweiteFarbeBegrenzt(long long farbe) {
    return int(std::clamp<long long>(farbe, kZweiteFarbeVon, kZweiteFarbeBis));
}

// Sets the colours of this object only; the box receives them with Anwenden.
void CGraphikZuordnung::FarbenAusCode(int code) { FarbCodeLesen(code, ersteFarbe, zweiteFarbe); }

// Searches all pages for the exact name or layout name before trying the prefix, so a page called
// "3" wins over one called "Layout-3". Among equal names the first in the list is taken; null
// means none fits.
CLayoutViewContainer* CGraphikZuordnung::LayoutZu(CString const& text) const {
    if (layoutWurzel == nullptr)
        return nullptr;
    CModuleList const& seiten = layoutWurzel->SubModules();
    for (POSITION pos = seiten.GetHeadPosition(); pos != nullptr;) {
        auto* seite = dynamic_cast<CLayoutViewContainer*>(seiten.GetNextModule(pos));
        if (seite != nullptr && (seite->Name() == text || text == seite->LayoutName()))
            return seite;
    }
    CString const name = L"Layout-" + text;
    for (POSITION pos = seiten.GetHeadPosition(); pos != nullptr;) {
        auto* seite = dynamic_cast<CLayoutViewContainer*>(seiten.GetNextModule(pos));
        if (seite != nullptr && seite->Name() == name)
            return seite;
    }
    return nullptr;
}

// Counts instead of switching, so runs can nest: on, on, off leaves the mode on. A surplus off
// stays at 0 and cannot swallow the next on.
void CGraphikZuordnung::RapportModus(bool an) {
    if (an)
        ++m_rapportZaehler;
    else if (m_rapportZaehler > 0)
        --m_rapportZaehler;
}

// For events with a name in each language, such as OnHinzunehmen and OnShowIn. OnOK, OnApply and
// OnCancel are the same in both and are sent directly.
void CGraphikZuordnung::Melden(wchar_t const* deutsch, wchar_t const* englisch,
                               SFernbedienungTexte const* texte) const {
    CFernbedienung::TutEtwasMelden(m_dispatcher, pellion::AnsagenAufDeutsch() ? deutsch : englisch, texte, nullptr);
}
