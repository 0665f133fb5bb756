#pragma once
// Fills the in-memory index of archived measurements from archive files: one measurement
// reference per archived test, with data references in boxes for its additional infos,
// reports, single values, curves, tracks and arrays, and its defect reports; and a load filter
// of the keys whose data are asked for. Reads archives only; runs on its caller's thread.

#include "archive/ArchivIdNameService.h"
#include "archive/ClavisZuordnung.h"
#include "archive/GtrExtraktor.h"

#include "Dunmere/QIdx8Set.h"

#include "platform/core/CString.h"

#include <cstdint>
#include <memory>
#include <map>
#include <set>
#include <vector>

#include "archive/CairnelExport.h"

class CArchivFehlerberichtsContainer;
class CDatenReferenz;
class CIndexSchnellweg;
class CDatenReferenzBox;
class CVisDataGrid;
class CVisDataPolygonCollection;
class CVisDataVectorCollection;
class CMessungReferenz;
class CMessungReferenzSammlung;

class CAIRNEL_EXPORT CArchivInhaltsManager {
public:
    // Box and data types of the boxes the index fills.
    enum BoxTyp {
        BoxInfo = 1,
        BoxEinzelwert = 2,
        BoxKurve = 3
    };
    enum DatenTyp {
        DatenZusatzinfo = 1,
        DatenBericht = 2,
        DatenEinzelwert = 3,
        DatenPolygon = 4,
        DatenVektor = 5,
        DatenFeld = 6
    };

    CArchivInhaltsManager(CMessungReferenzSammlung& collection, bool showProgress);
    virtual ~CArchivInhaltsManager();
    CArchivInhaltsManager(CArchivInhaltsManager const&) = delete;
    CArchivInhaltsManager& operator=(CArchivInhaltsManager const&) = delete;

    void Neustart(bool full);
    CArchivIdNameService& ReferenzIdNameService() { return *m_names; }
    CArchivIdNameService const& ReferenzIdNameService() const { return *m_names; }
    void EzakeweEinlesen(bool on) { m_readValues = on; }
    void AddInfosEinlesen(bool on) { m_readInfos = on; }
    void FehlerberichteEinlesen(CArchivFehlerberichtsContainer* container) { m_defects = container; }
    // Whether a test's end spectra are taken from their headers (on at first) or every test is
    // read by the full reader; the index is the same either way.
    void SchnellwegNutzen(bool on) { m_quickWanted = on; }
    // How many tests the quick walk has read since the manager was made.
    unsigned SchnellGelesen() const { return m_quickRead; }
    CQIdx8Set GeladeneReferenzIds() const { return m_loadedIds; }

    bool ArchivIndizieren(CString const& path);
    bool ArchivMessungIndizieren(CString const& path, uint64_t position);
    bool MessungIndizieren(CMessungReferenz const* measurement);

    // The keys of the value and curve boxes as ids of the reference database, into the loaded ids;
    // names the id/name service does not know are assigned by the user in the key dialog. False
    // when a key stayed unassigned or the user cancelled reading.
    bool ReferenzIdsAbgleichen();
    // Every named part of the key has an id.
    static bool Zugeordnet(CStringClavis const& names, CClavis const& key);
    // What the key dialog shows and decides.
    CClavisZuordnung& Zuordnung() { return *m_assignment; }

    void LadeFilterLeeren();
    void LadeFilterSetzen(unsigned element, CString const& name);
    void LadeFilterSetzen(CStringClavis const& names);
    void LadeFilterSetzenMitReferenzIds(CQIdx8Set const& ids);
    void LadeFilterMaxKurvenSetzen(unsigned count) { m_maxCurves = count; }
    CQIdx8Set const& LadeFilter() const { return m_filter; }
    unsigned HatDatenRefIds(QIdx8 const& ids) const;

    // Loads the curves of the references the load filter takes: tracks as polygons, end spectra
    // as vectors (limits apart), the first spectrogram into the grid. Returns the references loaded.
    unsigned MesskurvenLaden(CVisDataPolygonCollection& polygons, CVisDataPolygonCollection& limitPolygons,
                             CVisDataVectorCollection& vectors, CVisDataVectorCollection& limitVectors,
                             CVisDataGrid& grid);

    // The boxes of the index, instrument by instrument, to the output window.
    void DebugDump(PrWin::Category category) const;

protected:
    // With `ownDataRead` the reader's main chunk may still hold the measurement's own data from
    // the catalogue (see CIndexSchnellweg::Lesen).
    bool EineMessungIndizieren(CMessungReferenz const* measurement, bool ownDataRead = false);
    void FehlerberichteSpeichern(CMessungReferenz* measurement);
    unsigned RefIdUebersetzung(Clavis::qOrder element, int id, std::set<int>& out) const;
    bool LadeFilterTypTest(int type, int bench) const;
    void DRefsNachArchivSortieren(std::vector<CDatenReferenz*>& references) const;

private:
    // A new measurement of the entry in the collection, indexed from the open archive; removed
    // again when its content cannot be read.
    bool MessungAusEintrag(CGtrChunkInfo const& entry, int archive, bool ownDataRead = false);
    // Opens an archive; one that does not open gives false and no message.
    bool Oeffnen(CString const& path);

    CMessungReferenzSammlung& m_collection;
    bool m_readValues = true;
    bool m_readInfos = true;
    std::unique_ptr<CArchivIdNameService> m_names;
    std::unique_ptr<CClavisZuordnung> m_assignment;
    CQIdx8Set m_loadedIds;
    CGtrExtraktor m_reader;
    std::unique_ptr<CIndexSchnellweg> m_quick;
    bool m_quickWanted = true;
    unsigned m_quickRead = 0;
    CArchivFehlerberichtsContainer* m_defects = nullptr;
    CQIdx8Set m_filter;
    unsigned m_maxCurves = 10;
    std::map<CDatenReferenzBox const*, unsigned short> m_loadedPerBox;
    bool m_allTypes = true;
    bool m_allBenches = true;
    bool m_showProgress = false;
    // The measurement being indexed was just made.
    bool m_fresh = false;
};
