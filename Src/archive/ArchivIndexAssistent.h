#pragma once
// A lighter archive index than the measurement-reference collection: a multimap from measurement
// key to one entry per curve, track or spectrogram of an archived measurement, built directly
// from the archives' catalogues. It indexes whole archives or single measurements, forgets them
// again, counts the data of a key and loads the curves of the keys a load filter takes into
// visualisation collections, or one spectrogram into a grid. Unknown names are resolved through
// its own id/name service and the assignment dialogs. Runs on its caller's thread and shows
// progress windows and modal dialogs there.

#include "archive/ArchivIdNameService.h"
#include "archive/AssignDialogs.h"
#include "archive/ClavisZuordnung.h"
#include "archive/GtrChunkInfo.h"
#include "archive/GtrExtraktor.h"
#include "archive/PoolArray.h"

#include "Dunmere/QIdx8Set.h"
#include "Dunmere/QtKeys.h"
#include "Sibrant/Clavis.h"

#include "platform/core/CString.h"

#include <cstdint>
#include <map>
#include <memory>

#include "archive/CairnelExport.h"

class CVisDataGrid;
class CVisDataPolygonCollection;
class CVisDataVectorCollection;

// One curve, track or spectrogram of an indexed measurement.
struct CAIRNEL_EXPORT ArchivIdxEintrag {
    ArchivIdxEintrag() = default;
    ArchivIdxEintrag(int64_t measurement, int archive, uint64_t position);

    void Reset() { *this = ArchivIdxEintrag(); }
    // Leaves data type, type and bench as they are.
    void Set(int64_t measurement, int archive, uint64_t position);
    void SetTypeBench(int type, int bench);
    // By measurement number only.
    bool operator<(ArchivIdxEintrag const& other) const { return measurement < other.measurement; }

    int64_t measurement = -1;
    int archive = -1;
    // Of the data chunk in its archive.
    uint64_t position = 0;
    // 4 track, 5 curve, 6 spectrogram.
    int dataType = 0;
    int type = -1;
    int bench = -1;
};

class CAIRNEL_EXPORT CArchivIndexAssistent {
public:
    enum DatenTyp {
        DatenPolygon = 4,
        DatenVektor = 5,
        DatenFeld = 6
    };
    using Index = std::multimap<CClavis, ArchivIdxEintrag>;
    using Verzeichnis = std::map<int64_t, CGtrChunkInfo*>;

    CArchivIndexAssistent();
    ~CArchivIndexAssistent();
    CArchivIndexAssistent(CArchivIndexAssistent const&) = delete;
    CArchivIndexAssistent& operator=(CArchivIndexAssistent const&) = delete;

    void Neustart();
    void InitIdNameMap(int element, CArchivIdNameService::IdNameMap const& map);
    void InitInstParamMap(CArchivIdNameService::InstrParamMap const& map);

    bool ArchivIndizieren(CString const& path);
    bool MessungIndizieren(CString const& path, uint64_t position);
    void ArchivVergessen(int archive);
    void AlleMessungenVergessen();

    // Index entries with exactly this key.
    unsigned HatDaten(CClavis const& key) const;
    // Entries with the six key parts whose type and bench match the type and bench parts (-1 any).
    unsigned HatDaten(QIdx8 const& ids) const;
    void RefreshClavisSet();
    // The first archive (ascending id) of exactly this path; -1 when none.
    int ArchivId(CString const& path) const;
    bool ArchivNameNachschlagen(int archive, CString& path) const;

    // The set must outlive the loads; a maximum of 0 loads every entry of a key.
    void LadeFilterSetzen(CQIdx8Set const* set, unsigned maximum);
    void LadeFilterSetzen(QIdx8 const& ids, unsigned maximum);
    // Tracks and curves of the filtered keys, at most the maximum per key; the number loaded.
    unsigned MesskurvenLaden(CVisDataPolygonCollection& polygons, CVisDataPolygonCollection& limitPolygons,
                             CVisDataVectorCollection& vectors, CVisDataVectorCollection& limitVectors);
    // The first spectrogram of a filtered key into the grid: 1, or 0 with the grid untouched.
    unsigned SpektrogrammLaden(CVisDataGrid& grid);

    Index const& ArchivIndex() const { return m_index; }
    Verzeichnis const& MessungenVerzeichnis() const { return m_directory; }
    CQIdx8Set const& ClavisSet() const { return m_keys; }
    unsigned AnzahlMessungen() const { return unsigned(m_directory.size()); }
    CArchivIdNameService& IdNameService() { return m_names; }
    CArchivIdNameService const& IdNameService() const { return m_names; }

protected:
    // The entries added, or -1 when the archive must not be read further.
    int EineMessungIndizieren(CGtrChunkInfo const* info, int archive);
    void MessungVergessen(int64_t measurement);
    bool LadeFilterClvTest(CClavis const& key) const;
    bool LadeFilterTypTest(int type, int bench) const;

private:
    int ArchivEintragen(CString const& path);
    // A pooled copy of the entry with the next measurement number.
    CGtrChunkInfo* NeueMessung(CGtrChunkInfo const& entry);
    void MessungRegistrieren(CGtrChunkInfo* info, int archive);
    // The ids of the measurement's type and bench, asked of the user while unknown; false when the
    // user declines.
    bool TypUndBankIds(CGtrChunkInfo const& info, int& type, int& bench);
    // What became of the names of one curve: a key, or the user's choice to skip it, to skip the
    // rest of its data type or to cancel reading the archive.
    enum class Schluessel {
        Uebernommen,
        Ueberspringen,
        AlleUeberspringen,
        Abbrechen
    };
    // Archives of older software name their curves by the five-name keys.
    Schluessel SchluesselAufloesen(CStringClavis const& names, int dataType, bool software, CClavis& key);
    bool ArchivOeffnen(CString const& path);
    // Catalogues the open archive; without entries it is closed and false returned.
    bool Besichtigen();
    // Reads the data chunk of the entry into the store, from its archive; false on failure.
    bool DatenLesen(ArchivIdxEintrag const& entry, CStoreModule& store, int& current);

    Index m_index;
    std::map<int, CString> m_archives;
    std::map<int64_t, int> m_measurementArchives;
    Verzeichnis m_directory;
    CPoolArray<CGtrChunkInfo> m_infos{16};
    CQIdx8Set m_keys;
    CQIdx8Set const* m_filterSet = nullptr;
    CClavis m_filterKey;
    QIdx8 m_filterIds;
    bool m_allTypes = true;
    bool m_allBenches = true;
    unsigned m_maximum = 0;
    int64_t m_nextMeasurement = 0;
    int m_nextArchive = 0;
    CGtrExtraktor m_reader;
    CArchivIdNameService m_names;
    // Entries the measurement being indexed has added so far.
    int m_added = 0;
    std::unique_ptr<cairnel::TypBankZuordnung> m_typeBenchDialog;
    std::unique_ptr<CClavisZuordnung> m_keyDialog;
};
