/*
 * Carries a multiple choice between memory and the resource sea. Construction starts with
 * everything chosen and then applies the stored lines, destruction writes the choice back, and a
 * text method sums it up for display. Reading, writing and the text share one convention: a choice
 * as long as the full list means no restriction, which is stored as the absence of an entry.
 */
#include "archive-presentation/database/Mehrfachauswahl.h"

#include "archive-presentation/PellionStrings.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>

namespace {
constexpr unsigned kTextBeliebig = 32820;
}

// m_auswahl starts as a copy of all, because Lesen returns without touching it when the key is
// empty or there is no sea.
CMultiselectionListe::CMultiselectionListe(const CIdNamePairList& all, const CString& key, CResourceSea* sea)
    : m_alle(all), m_auswahl(all), m_schluessel(key), m_sea(sea) {
    Lesen();
}

CMultiselectionListe::~CMultiselectionListe() { Speichern(); }

CResourceSea* CMultiselectionListe::Sea() const { return m_sea != nullptr ? m_sea : CSeaBase::ApplicationSea(); }

void CMultiselectionListe::Lesen() {
    CResourceSea* sea = Sea();
    if (m_schluessel.IsEmpty() || sea == nullptr)
        return;
    if (!sea->IsListEntry(m_schluessel.GetString())) {
        m_auswahl = m_alle;
        return;
    }
    // From here only matching lines count: of the stored entries 3 and 5, with 5 no longer in
    // m_alle, just 3 stays chosen.
    m_auswahl.clear();
    CResourceList list(sea, m_schluessel.GetString());
    for (bool more = list.GotoHead(); more; more = list.GotoNext()) {
        CResourceEntry* line = list.GetCurrentLine();
        if (line == nullptr)
            continue;
        const long id = line->GetInt(0);
        const CString name = line->GetString(1);
        auto found = std::find_if(m_alle.begin(), m_alle.end(), CIdNamePair::HasIdAndName(id, name));
        // A line that names an entry again chooses it once: a choice counted twice would pass
        // for everything and be stored as no restriction.
        if (found != m_alle.end() &&
            std::none_of(m_auswahl.begin(), m_auswahl.end(), CIdNamePair::HasIdAndName(id, name)))
            m_auswahl.push_back(*found);
    }
}

void CMultiselectionListe::Speichern() const {
    CResourceSea* sea = Sea();
    if (m_schluessel.IsEmpty() || sea == nullptr)
        return;
    if (m_auswahl.size() == m_alle.size()) {
        if (sea->HasEntry(m_schluessel.GetString()))
            sea->Delete(m_schluessel.GetString());
        return;
    }
    CResourceList list(sea, m_schluessel.GetString());
    // The old lines go first, else AddLineTail would append the new choice to the previous one.
    list.RemoveAll();
    for (const CIdNamePair& pair : m_auswahl) {
        CResourceEntry* line = list.AddLineTail();
        if (line == nullptr)
            return;
        line->SetInt(static_cast<int>(pair.ID()), 0);
        line->SetString(pair.Name(), 1);
    }
}

CString CMultiselectionListe::AuswahlText() const {
    if (m_auswahl.size() == m_alle.size())
        return PellionLoadString(kTextBeliebig);
    CString text;
    int count = 0;
    for (const CIdNamePair& pair : m_auswahl) {
        // With eight names chosen, six are written, and the seventh pass adds the dots and stops.
        if (count == kNamesShown) {
            text += L", ...";
            break;
        }
        if (count++ > 0)
            text += L", ";
        text += pair.Name();
    }
    if (text.GetLength() > kTextLimit)
        text = text.Left(kTextLimit);
    return text;
}
