/*
 * Turns the data references of a box into coloured, drawable curves. The container hands out one
 * list per box; the list's DRefPaketAbgleich matches packages to the box's references, has each
 * package read its chunk through the container's shared reader, and colours the result. Lists and
 * packages point to boxes and references they do not own, so a list has to be detached before its
 * box goes away. After a box has changed, a list must be marked unsynchronised or forced, since
 * otherwise the next matching returns at once.
 */
#include "archive/ArchivKurvenPakete.h"

#include "archive/CurveStore.h"
#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"
#include "archive/ValMonStore.h"
#include "archive/VisDatenAusArchiv.h"

#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"
#include "Sibrant/VisDataHelper.h"

IMPLEMENT_DYNAMIC(CArchivKurvenPaket, CObject)

namespace {

// The display-mode flag of the curves of the measurement in focus.
constexpr uint32_t kPaketFokusModus = 16;

// The flag is removed as well as set, because items are recoloured in place and would otherwise
// keep an earlier focus.
void PaketFarbeSetzen(CVisDataItem& item, int colour, bool focus) {
    item.SetColourCode(colour);
    if (focus)
        item.AddDisplayMode(kPaketFokusModus);
    else
        item.RemoveDisplayMode(kPaketFokusModus);
}

template <class List>
void PaketExtrasFaerben(List& items, int colour, bool focus) {
    for (POSITION pos = items.GetHeadPosition(); pos;)
        PaketFarbeSetzen(*items.GetNext(pos), colour, focus);
}

// Each pointer leaves the list before its object is deleted, so the list ends empty and can be
// filled again.
template <class List>
void PaketExtrasLoeschen(List& items) {
    while (!items.IsEmpty())
        delete items.RemoveHead();
}

}  // namespace

// ---- CArchivKurvenPaket ----------------------------------------------------------------------

CArchivKurvenPaket::CArchivKurvenPaket() = default;

// The lists hold bare pointers and do not delete the extra curves themselves.
CArchivKurvenPaket::~CArchivKurvenPaket() { ExtrasLoeschen(); }

void CArchivKurvenPaket::ExtrasLoeschen() {
    PaketExtrasLoeschen(m_extraVectors);
    PaketExtrasLoeschen(m_extraPolygons);
}

// Also deletes the extra curves, so pointers to them taken from the package end here.
void CArchivKurvenPaket::Reset(CDatenReferenz* reference) {
    m_reference = reference;
    m_loaded = false;
    m_inUse = false;
    m_loadedMeasurement = -1;
    m_loadedPosition = 0;
    ExtrasLoeschen();
    for (CVisDataItem* item : std::initializer_list<CVisDataItem*>{
             &m_vector, &m_limitVector, &m_polygon, &m_limitPolygon, &m_array, &m_limitArray, &m_grid, &m_limitGrid})
        item->Reset();
}

// Comparing the reference pointer is not enough, as the same object may meanwhile name other data.
// Loaded from measurement 7 at position 4096, a package is stale once its reference says position
// 8192. An unloaded package is never stale; it gets read anyway.
bool CArchivKurvenPaket::HerkunftVeraltet() const {
    return m_loaded && m_reference != nullptr &&
           (m_reference->Messung() == nullptr || m_reference->Messung()->MRefId() != m_loadedMeasurement ||
            m_reference->StartImFile() != m_loadedPosition);
}

// Every failure leaves m_loaded false, so a later call tries again.
bool CArchivKurvenPaket::ArchivDatenLaden(CGtrExtraktor& reader) {
    if (m_loaded)
        return true;
    CString path;
    if (m_reference == nullptr || m_reference->Messung() == nullptr || !m_reference->Messung()->ArchivNamenNennen(path))
        return false;
    const int type = m_reference->DatenTyp();
    CStoreModule* store = reader.EinzelDatenChunk(type);
    // A read error is reported and ends here, so one unreadable reference does not stop the
    // matching of the rest of the box.
    try {
        if (!reader.ArchivOeffnenWennNichtOffen(path) || store == nullptr ||
            !reader.DatenChunkExtrahieren(store, m_reference->StartImFile()))
            return false;
    } catch (CStorageException const& failure) {
        cairnel::ArchivLesefehlerMelden(failure);
        return false;
    }
    CClavis const& key = m_reference->Clavis();
    // The numbers are those of CArchivInhaltsManager::DatenTyp: 4 polygon, 5 vector, 6 array.
    // Other types stay unloaded. A chunk read without the expected curve still counts as loaded,
    // with empty items, and is not read again.
    if (type == 4) {
        CGtrVMCStore const& track = *reader.EinzelPolygonChunk();
        if (track.KurveVorhanden(CCurveStore::BitPairs))
            cairnel::MessPolygonBauen(*track.DieDaten(), key, &m_polygon);
        if (track.KurveVorhanden(CCurveStore::BitLimitPolygon) && cairnel::GrenzPolygonGueltig(track.GrenzPolygon()))
            cairnel::GrenzPolygonBauen(*track.GrenzPolygon(), key, &m_limitPolygon);
        m_loaded = true;
    } else if (type == 5) {
        CGtrMCCStore const& curve = *reader.EinzelVektorChunk();
        if (curve.KurveVorhanden(CCurveStore::BitCurve))
            CVisDataHelper::BuildFromSigCurve(*curve.Kurve(), &m_vector, true);
        // The limit bit alone does not suffice: a limit of length 0 leaves the item empty.
        if (curve.KurveVorhanden(CCurveStore::BitLimit) && curve.Grenze()->DLen() > 0)
            CVisDataHelper::BuildFromSigCurve(*curve.Grenze(), &m_limitVector, true);
        m_loaded = true;
    } else if (type == 6) {
        CGtrVMSStore const& array = *reader.EinzelArrayChunk();
        if (array.Kurven() != nullptr) {
            CVisDataHelper::BuildFromSigCurveArray(*array.Kurven(), &m_array);
            cairnel::SpektrogrammGridBauen(*array.Kurven(), &m_grid);
        }
        m_loaded = true;
    }
    // Remembers the origin that HerkunftVeraltet later compares with the reference.
    if (m_loaded) {
        m_loadedMeasurement = m_reference->Messung()->MRefId();
        m_loadedPosition = m_reference->StartImFile();
    }
    return m_loaded;
}

// ---- CArchivKurvenListe ----------------------------------------------------------------------

CArchivKurvenListe::CArchivKurvenListe() = default;

// The packages belong to the container's pool, which deletes them.
CArchivKurvenListe::~CArchivKurvenListe() = default;

// The packages must go back before m_container is overwritten, as they belong to the old
// container's pool.
void CArchivKurvenListe::Reset(CArchivKurvenContainer* container, CDatenReferenzBox* box) {
    if (m_container != nullptr)
        m_container->PaketeZurueckgeben(m_packages);
    m_container = container;
    m_box = box;
    m_synchronised = false;
}

CArchivKurvenPaket* CArchivKurvenListe::FindePaketZu(CDatenReferenz const* reference) const {
    for (POSITION pos = m_packages.GetHeadPosition(); pos;)
        if (CArchivKurvenPaket* package = m_packages.GetNext(pos); package->DieDRef() == reference)
            return package;
    return nullptr;
}

// Works by mark and sweep. With references A, B, C and packages for B, C, D, A gets a new package,
// B and C keep theirs, and D's goes back to the pool.
void CArchivKurvenListe::DRefPaketAbgleich(bool force) {
    if ((m_synchronised && !force) || m_container == nullptr)
        return;
    for (POSITION pos = m_packages.GetHeadPosition(); pos;)
        m_packages.GetNext(pos)->m_inUse = false;
    CGtrExtraktor& reader = m_container->Leser();
    // Without a box the count is 0, so the sweep below gives back every package.
    const unsigned references = m_box != nullptr ? m_box->Anzahl() : 0;
    for (unsigned i = 0; i < references; ++i) {
        CDatenReferenz* reference = m_box->DReferenz(i);
        CArchivKurvenPaket* package = FindePaketZu(reference);
        // A stale package is reset first, since ArchivDatenLaden returns at once while m_loaded is
        // set.
        if (package == nullptr) {
            package = m_container->NeuesPaket(reference);
            m_packages.AddTail(package);
        } else if (package->HerkunftVeraltet())
            package->Reset(reference);
        package->m_inUse = true;
        package->ArchivDatenLaden(reader);
    }
    // Closed once after the loop, so that neighbouring references in one archive can share the
    // open file.
    reader.ArchivSchliessen();
    for (POSITION pos = m_packages.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the node at the old position can be removed without breaking
        // the walk.
        const POSITION at = pos;
        CArchivKurvenPaket* package = m_packages.GetNext(pos);
        if (!package->m_inUse) {
            m_container->PaketZurueckgeben(package);
            m_packages.RemoveAt(at);
        }
    }
    FokusMarkenAktualisieren();
    // Set even if some packages failed to load; those are retried only after
    // SetzeAufNichtAbgeglichen or with force.
    m_synchronised = true;
}

// Unloaded packages are skipped. A group's colours go before the container's; without a group,
// focus goes before marking. With the initial codes, a measurement both focused and marked gets 22
// for its curve and 15 for its limit, a merely marked one 3 and 17.
void CArchivKurvenListe::FokusMarkenAktualisieren() {
    if (m_container == nullptr)
        return;
    for (POSITION pos = m_packages.GetHeadPosition(); pos;) {
        CArchivKurvenPaket& package = *m_packages.GetNext(pos);
        if (!package.m_loaded || package.m_reference == nullptr || package.m_reference->Messung() == nullptr)
            continue;
        CMessungReferenz const& measurement = *package.m_reference->Messung();
        const bool focus = measurement.HatFokus();
        int measured = 0, limit = 0;
        if (CMessungGruppenInfo const* group = measurement.Gruppe()) {
            measured = group->m_attributeA;
            limit = group->m_attributeB;
        } else {
            using C = CArchivKurvenContainer;
            const bool marked = measurement.IstMarkiert();
            measured = m_container->Farbwert(focus ? C::MessungFokus : marked ? C::MessungMarkiert : C::MessungNormal);
            limit = m_container->Farbwert(focus ? C::GrenzeFokus : marked ? C::GrenzeMarkiert : C::GrenzeNormal);
        }
        PaketFarbeSetzen(package.m_vector, measured, focus);
        PaketExtrasFaerben(package.m_extraVectors, measured, focus);
        PaketFarbeSetzen(package.m_polygon, measured, focus);
        PaketExtrasFaerben(package.m_extraPolygons, measured, focus);
        PaketFarbeSetzen(package.m_limitVector, limit, focus);
        PaketFarbeSetzen(package.m_limitPolygon, limit, focus);
        package.m_array.SetColourCode(measured);
        package.m_grid.SetColourCode(measured);
        package.m_limitArray.SetColourCode(limit);
        package.m_limitGrid.SetColourCode(limit);
    }
}

// ---- CArchivKurvenContainer ------------------------------------------------------------------

CArchivKurvenContainer::CArchivKurvenContainer() {
    // With exceptions on, read errors reach the catch in ArchivDatenLaden.
    m_reader.Initialisieren(true);
    m_reader.ExceptionsWerfen(true);
}

CArchivKurvenContainer::~CArchivKurvenContainer() { m_reader.ArchivSchliessen(); }

CArchivKurvenPaket* CArchivKurvenContainer::NeuesPaket(CDatenReferenz* reference) {
    CArchivKurvenPaket* package = m_packages.Neu();
    package->Reset(reference);
    return package;
}

// Reset comes first, so the extra curves are freed now and not when the pool reuses the package.
void CArchivKurvenContainer::PaketZurueckgeben(CArchivKurvenPaket* package) {
    package->Reset(nullptr);
    m_packages.Entfernen(package);
}

void CArchivKurvenContainer::PaketeZurueckgeben(CArchivKurvenListe::PaketListe_t& packages) {
    for (POSITION pos = packages.GetHeadPosition(); pos;)
        PaketZurueckgeben(packages.GetNext(pos));
    packages.RemoveAll();
}

CArchivKurvenListe* CArchivKurvenContainer::FindeListeZu(CDatenReferenzBox const* box) const {
    for (size_t i = 0; i < m_lists.Anzahl(); ++i)
        if (m_lists[i]->DieDRefBox() == box)
            return m_lists[i];
    return nullptr;
}

// A new list starts empty and unsynchronised; its packages come with the first DRefPaketAbgleich.
CArchivKurvenListe* CArchivKurvenContainer::LiefereListeZu(CDatenReferenzBox* box) {
    if (CArchivKurvenListe* list = FindeListeZu(box))
        return list;
    CArchivKurvenListe* list = m_lists.Neu();
    list->Reset(this, box);
    return list;
}

void CArchivKurvenContainer::ListeEntfernenZu(CDatenReferenzBox const* box) {
    CArchivKurvenListe* list = FindeListeZu(box);
    if (list == nullptr)
        return;
    // The list's destructor does not return packages, so they are given back before the list
    // leaves its pool.
    list->Reset(this, nullptr);
    m_lists.Entfernen(list);
}

// Packages return to their pool list by list before the lists are dropped. The colour codes stay.
void CArchivKurvenContainer::KomplettReset() {
    for (size_t i = 0; i < m_lists.Anzahl(); ++i)
        m_lists[i]->Reset(this, nullptr);
    m_lists.Neustart();
}

// Nothing is read here; each list catches up at its next DRefPaketAbgleich.
void CArchivKurvenContainer::SetzeAufNichtAbgeglichen() {
    for (size_t i = 0; i < m_lists.Anzahl(); ++i)
        m_lists[i]->SetzeAufNichtAbgeglichen();
}

void CArchivKurvenContainer::FokusMarkenAktualisieren() {
    for (size_t i = 0; i < m_lists.Anzahl(); ++i)
        m_lists[i]->FokusMarkenAktualisieren();
}

// Copies the codes. Curves already coloured keep their old colour until FokusMarkenAktualisieren
// runs.
void CArchivKurvenContainer::FarbwerteSetzen(int const* codes) {
    for (int i = 0; i < Farben; ++i)
        m_colours[i] = codes[i];
}
