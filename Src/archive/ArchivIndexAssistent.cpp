#include "archive/ArchivIndexAssistent.h"

#include "archive/ArchivFortschritt.h"
#include "archive/CairnelStrings.h"
#include "archive/CurveStore.h"
#include "archive/GtrInfoStore.h"
#include "archive/MainChunkStore.h"
#include "archive/ValMonStore.h"
#include "archive/VisDatenAusArchiv.h"

#include "Bellcove/PrWin.h"
#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"
#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataHelper.h"
#include "Sibrant/VisDataItemCollection.h"
#include "file-services/FileNames.h"

#include "platform/core/MessageBox.h"

#include <vector>

namespace {

constexpr unsigned kAssistentReloadText = 1160;

}  // namespace

// ---- ArchivIdxEintrag ------------------------------------------------------------------------

ArchivIdxEintrag::ArchivIdxEintrag(int64_t measurement, int archive, uint64_t position)
    : measurement(measurement), archive(archive), position(position) {}

void ArchivIdxEintrag::Set(int64_t measurement_, int archive_, uint64_t position_) {
    measurement = measurement_;
    archive = archive_;
    position = position_;
}

void ArchivIdxEintrag::SetTypeBench(int type_, int bench_) {
    type = type_;
    bench = bench_;
}

// ---- set-up ----------------------------------------------------------------------------------

CArchivIndexAssistent::CArchivIndexAssistent()
    : m_typeBenchDialog(std::make_unique<cairnel::TypBankZuordnung>()),
      m_keyDialog(std::make_unique<CClavisZuordnung>(&m_names)) {
    m_reader.Initialisieren(true);
    m_reader.ExceptionsWerfen(true);
}

CArchivIndexAssistent::~CArchivIndexAssistent() { m_reader.ArchivSchliessen(); }

void CArchivIndexAssistent::Neustart() {
    AlleMessungenVergessen();
    m_names.Neustart();
}

void CArchivIndexAssistent::InitIdNameMap(int element, CArchivIdNameService::IdNameMap const& map) {
    m_names.InitIdNameMap(element, map);
}

void CArchivIndexAssistent::InitInstParamMap(CArchivIdNameService::InstrParamMap const& map) {
    m_names.InitInstParamMap(map);
}

// ---- indexing --------------------------------------------------------------------------------

bool CArchivIndexAssistent::ArchivOeffnen(CString const& path) {
    try {
        return m_reader.ArchivOeffnen(path, nullptr);
    } catch (CStorageException const&) {
        return false;
    }
}

bool CArchivIndexAssistent::Besichtigen() {
    int entries = 0;
    try {
        entries = m_reader.ArchivBesichtigen();
    } catch (CStorageException const& failure) {
        cairnel::ArchivLesefehlerMelden(failure);
    }
    if (entries > 0)
        return true;
    m_reader.ArchivSchliessen();
    return false;
}

int CArchivIndexAssistent::ArchivEintragen(CString const& path) {
    const int archive = m_nextArchive++;
    m_archives[archive] = path;
    return archive;
}

CGtrChunkInfo* CArchivIndexAssistent::NeueMessung(CGtrChunkInfo const& entry) {
    CGtrChunkInfo* info = m_infos.Neu();
    *info = entry;
    info->m_runningNumber = m_nextMeasurement;
    return info;
}

void CArchivIndexAssistent::MessungRegistrieren(CGtrChunkInfo* info, int archive) {
    m_directory[info->m_runningNumber] = info;
    m_measurementArchives[info->m_runningNumber] = archive;
    ++m_nextMeasurement;
}

bool CArchivIndexAssistent::ArchivIndizieren(CString const& path) {
    if (const int known = ArchivId(path); known != -1) {
        CString question = CairnelLoadString(kAssistentReloadText);
        question.Replace(L"%1", path);
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
        ArchivVergessen(known);
    }
    if (!ArchivOeffnen(path))
        return false;
    PrWin::Output(PrWin::CatInternal, L"Loading %s... ", path);
    if (!Besichtigen()) {
        PrWin::Output(PrWin::CatInternal, L"does not contain valid measurements.\n");
        return false;
    }
    const int archive = ArchivEintragen(path);
    // The catalogue is taken apart from the reader, which reuses its entries while it reads.
    std::vector<CGtrChunkInfo> catalogue;
    for (POSITION pos = m_reader.StartEintraege(); pos;)
        catalogue.push_back(*m_reader.NaechsterEintrag(pos));
    int loaded = 0;
    {
        cairnel::CArchivFortschritt progress(cairnel::IndexFortschrittText(path), int(catalogue.size()),
                                             cairnel::kIndexFortschrittAb);
        for (CGtrChunkInfo const& entry : catalogue) {
            if (progress.AbbruchGewuenscht())
                break;
            CGtrChunkInfo* info = NeueMessung(entry);
            const int added = EineMessungIndizieren(info, archive);
            // A measurement cut short keeps what it had entered: it stays registered so that its
            // entries are forgotten with it and its number is not given again.
            if (added >= 0 || m_added > 0) {
                MessungRegistrieren(info, archive);
                ++loaded;
            } else
                m_infos.Entfernen(info);
            if (added < 0)
                break;
            progress.Schritt();
        }
        m_reader.ArchivSchliessen();
    }
    PrWin::Output(PrWin::CatInternal, L"%d measurements loaded.\n", loaded);
    return loaded > 0;
}

bool CArchivIndexAssistent::MessungIndizieren(CString const& path, uint64_t position) {
    if (!ArchivOeffnen(path) || !Besichtigen())
        return false;
    int archive = ArchivId(path);
    if (archive == -1)
        archive = ArchivEintragen(path);
    CGtrChunkInfo const* found = nullptr;
    for (POSITION pos = m_reader.StartEintraege(); pos && found == nullptr;) {
        CGtrChunkInfo const* entry = m_reader.NaechsterEintrag(pos);
        if (entry->m_startInFile == position)
            found = entry;
    }
    bool indexed = false;
    if (found != nullptr) {
        CGtrChunkInfo* info = NeueMessung(*found);
        indexed = EineMessungIndizieren(info, archive) != 0;
        if (indexed)
            MessungRegistrieren(info, archive);
        else
            m_infos.Entfernen(info);
    }
    m_reader.ArchivSchliessen();
    return indexed;
}

bool CArchivIndexAssistent::TypUndBankIds(CGtrChunkInfo const& info, int& type, int& bench) {
    type = m_names.GetId(6, info.m_typeName);
    bench = m_names.GetId(7, info.m_bench);
    cairnel::TypBankZuordnung& choice = *m_typeBenchDialog;
    cairnel::AssignDialogs* dialogs = cairnel::GetAssignDialogs();
    while (type < 0 || bench < 0) {
        choice.typeName = info.m_typeName;
        choice.typeId = type;
        choice.benchName = info.m_bench;
        choice.benchId = bench;
        if (dialogs == nullptr || dialogs->AssignTypeBench(m_names, choice) != IDOK)
            return false;
        type = choice.typeId;
        bench = choice.benchId;
    }
    m_names.AddName(6, info.m_typeName, type, -1);
    m_names.AddName(7, info.m_bench, bench, -1);
    return true;
}

CArchivIndexAssistent::Schluessel CArchivIndexAssistent::SchluesselAufloesen(CStringClavis const& names, int dataType,
                                                                             bool software, CClavis& key) {
    CClavisZuordnung& dialog = *m_keyDialog;
    dialog.DatenArtSetzen(dataType);
    dialog.NamenSetzen(names, !software);
    cairnel::AssignDialogs* dialogs = cairnel::GetAssignDialogs();
    while (!dialog.Clavis().IsValid())
        if (dialogs == nullptr || dialogs->AssignClavis(dialog) == IDCANCEL)
            break;
    if (dialog.m_ignorieren)
        return Schluessel::Ueberspringen;
    if (dialog.m_alleIgnorieren)
        return Schluessel::AlleUeberspringen;
    if (dialog.m_abbrechen)
        return Schluessel::Abbrechen;
    // An incomplete five-name key is not kept: it would stand before a later complete assignment
    // of the same names.
    if (dialog.Clavis().IsValid() || !dialog.IstQuarn())
        dialog.Uebernehmen();
    key = dialog.Clavis();
    m_keys += key;
    return Schluessel::Uebernommen;
}

int CArchivIndexAssistent::EineMessungIndizieren(CGtrChunkInfo const* info, int archive) {
    m_added = 0;
    if (CGtrCurveStore* curves = m_reader.CurveChunk())
        curves->ResetContent();
    if (CGtrValMonStore* monitor = m_reader.ValMonChunk())
        monitor->ResetContent();
    m_reader.MainChunk()->ResetContent();
    m_reader.KurvendatenSollenGelesenWerden(false, true);
    try {
        if (!m_reader.ChunkExtrahieren(info))
            return -1;
    } catch (CStorageException const& failure) {
        cairnel::ArchivLesefehlerMelden(failure);
        return -1;
    }
    CGtrInfoStore* infoChunk = m_reader.InfoChunk();
    const bool software = infoChunk != nullptr && infoChunk->HatZusatzInfo(L"{SoftwareVersion}");
    int type = -1, bench = -1;
    if (!TypUndBankIds(*info, type, bench))
        return 0;
    m_keys.TypeSet().insert(type);
    m_keys.BenchSet().insert(bench);

    CStringClavis names;
    CClavis key;
    // Enters one curve; false ends its data type.
    bool cancelled = false;
    auto enter = [&](CQuinterStore const& curve, int dataType, uint64_t position) {
        names.Assign(curve.Mode(), curve.Instrument(), curve.Channel(), curve.Location(), curve.Parameter(),
                     curve.Sensor());
        switch (SchluesselAufloesen(names, dataType, software, key)) {
        case Schluessel::Ueberspringen: return true;
        case Schluessel::AlleUeberspringen: return false;
        case Schluessel::Abbrechen: cancelled = true; return false;
        case Schluessel::Uebernommen: break;
        }
        ArchivIdxEintrag entry(info->m_runningNumber, archive, position);
        entry.dataType = dataType;
        entry.SetTypeBench(type, bench);
        m_index.emplace(key, entry);
        ++m_added;
        return true;
    };
    auto curves = [&](CChunkStore* container, int dataType) {
        if (container == nullptr)
            return;
        for (POSITION pos = container->StartKurven(); pos && !cancelled;) {
            CCurveStore* curve = container->NaechsteKurve(pos);
            if (curve->KurveVorhanden(0) && !enter(*curve, dataType, curve->StartImFile()))
                return;
        }
    };
    curves(m_reader.CurveChunk(), DatenVektor);
    curves(m_reader.ValMonChunk(), DatenPolygon);
    if (CGtrValMonStore* monitor = m_reader.ValMonChunk())
        for (POSITION pos = monitor->StartVMSs(); pos && !cancelled;) {
            CGtrVMSStore* array = monitor->NaechstesVMS(pos);
            if (array->ChunkLength() != 0 && !enter(*array, DatenFeld, array->StartImFile()))
                break;
        }
    return cancelled ? -1 : m_added;
}

// ---- forgetting ------------------------------------------------------------------------------

void CArchivIndexAssistent::MessungVergessen(int64_t measurement) {
    for (auto it = m_index.begin(); it != m_index.end();)
        it = it->second.measurement == measurement ? m_index.erase(it) : std::next(it);
    m_measurementArchives.erase(measurement);
    if (const auto found = m_directory.find(measurement); found != m_directory.end()) {
        m_infos.Entfernen(found->second);
        m_directory.erase(found);
    }
}

void CArchivIndexAssistent::ArchivVergessen(int archive) {
    std::vector<int64_t> measurements;
    for (auto const& [measurement, owner] : m_measurementArchives)
        if (owner == archive)
            measurements.push_back(measurement);
    for (int64_t measurement : measurements)
        MessungVergessen(measurement);
    m_archives.erase(archive);
}

void CArchivIndexAssistent::AlleMessungenVergessen() {
    m_index.clear();
    m_measurementArchives.clear();
    m_directory.clear();
    m_infos.Neustart();
    m_keys.clear();
    m_archives.clear();
    m_nextMeasurement = 0;
    m_nextArchive = 0;
}

// ---- queries ---------------------------------------------------------------------------------

unsigned CArchivIndexAssistent::HatDaten(CClavis const& key) const { return unsigned(m_index.count(key)); }

unsigned CArchivIndexAssistent::HatDaten(QIdx8 const& ids) const {
    CClavis key;
    for (unsigned i = 0; i < 6; ++i)
        key[i] = ids.part[i + 2];
    const int type = ids.part[0], bench = ids.part[1];
    unsigned count = 0;
    const auto [first, last] = m_index.equal_range(key);
    for (auto it = first; it != last; ++it)
        if ((type == -1 || it->second.type == type) && (bench == -1 || it->second.bench == bench))
            ++count;
    return count;
}

void CArchivIndexAssistent::RefreshClavisSet() {
    m_keys.clear();
    for (auto const& [key, entry] : m_index) {
        m_keys += key;
        m_keys.TypeSet().insert(entry.type);
        m_keys.BenchSet().insert(entry.bench);
    }
}

int CArchivIndexAssistent::ArchivId(CString const& path) const {
    for (auto const& [archive, name] : m_archives)
        if (name == path)
            return archive;
    return -1;
}

bool CArchivIndexAssistent::ArchivNameNachschlagen(int archive, CString& path) const {
    const auto found = m_archives.find(archive);
    if (found == m_archives.end())
        return false;
    path = found->second;
    return true;
}

// ---- load filter -----------------------------------------------------------------------------

void CArchivIndexAssistent::LadeFilterSetzen(CQIdx8Set const* set, unsigned maximum) {
    m_filterSet = set;
    m_filterIds = QIdx8();
    m_filterKey.clear();
    m_maximum = maximum;
    // Without a set nothing restricts the types and benches.
    m_allTypes = set == nullptr || set->TypeSet().count(-1) != 0;
    m_allBenches = set == nullptr || set->BenchSet().count(-1) != 0;
}

void CArchivIndexAssistent::LadeFilterSetzen(QIdx8 const& ids, unsigned maximum) {
    m_filterSet = nullptr;
    m_filterIds = ids;
    for (unsigned i = 0; i < 6; ++i)
        m_filterKey[i] = ids.part[i + 2];
    m_maximum = maximum;
    m_allTypes = ids.part[0] == -1;
    m_allBenches = ids.part[1] == -1;
}

bool CArchivIndexAssistent::LadeFilterClvTest(CClavis const& key) const {
    return m_filterSet != nullptr ? m_filterSet->contains(key) : (key & m_filterKey);
}

bool CArchivIndexAssistent::LadeFilterTypTest(int type, int bench) const {
    if (m_allTypes && m_allBenches)
        return true;
    if (m_filterSet != nullptr)
        return (m_allTypes || m_filterSet->TypeSet().count(type) != 0) &&
               (m_allBenches || m_filterSet->BenchSet().count(bench) != 0);
    return (m_allTypes || type == m_filterIds.part[0]) && (m_allBenches || bench == m_filterIds.part[1]);
}

// ---- loading ---------------------------------------------------------------------------------

bool CArchivIndexAssistent::DatenLesen(ArchivIdxEintrag const& entry, CStoreModule& store, int& current) {
    if (entry.archive != current) {
        current = entry.archive;
        m_reader.ArchivSchliessen();
        CString path;
        if (!ArchivNameNachschlagen(current, path) || !ArchivOeffnen(path)) {
            current = -1;
            return false;
        }
    }
    try {
        return m_reader.DatenChunkExtrahieren(&store, entry.position);
    } catch (CStorageException const& failure) {
        cairnel::ArchivLesefehlerMelden(failure);
        return false;
    }
}

unsigned CArchivIndexAssistent::MesskurvenLaden(CVisDataPolygonCollection& polygons,
                                                CVisDataPolygonCollection& limitPolygons,
                                                CVisDataVectorCollection& vectors,
                                                CVisDataVectorCollection& limitVectors) {
    CGtrVMCStore trackStore;
    CGtrMCCStore curveStore;
    trackStore.Create(L"VMC", nullptr);
    curveStore.Create(L"MCC", nullptr);
    unsigned count = 0;
    {
        cairnel::CArchivFortschritt progress(CairnelLoadString(cairnel_text::ReadingData), int(m_index.size()),
                                             cairnel::kLadeFortschrittAb);
        m_reader.KurvendatenSollenGelesenWerden(true, false);
        int current = -1;
        bool cancelled = false;
        for (auto it = m_index.begin(); it != m_index.end() && !cancelled;) {
            CClavis const& key = it->first;
            const auto keyEnd = m_index.upper_bound(key);
            const bool wanted = LadeFilterClvTest(key);
            unsigned loaded = 0;
            for (; it != keyEnd; ++it) {
                if (progress.AbbruchGewuenscht()) {
                    cancelled = true;
                    break;
                }
                progress.Schritt();
                ArchivIdxEintrag const& entry = it->second;
                if (!wanted || (m_maximum > 0 && loaded >= m_maximum) || !LadeFilterTypTest(entry.type, entry.bench) ||
                    (entry.dataType != DatenPolygon && entry.dataType != DatenVektor))
                    continue;
                if (entry.dataType == DatenPolygon) {
                    if (!DatenLesen(entry, trackStore, current))
                        continue;
                    if (trackStore.KurveVorhanden(CCurveStore::BitPairs))
                        cairnel::MessPolygonBauen(*trackStore.DieDaten(), key, polygons.NewObject(nullptr));
                    if (trackStore.KurveVorhanden(CCurveStore::BitLimitPolygon) &&
                        cairnel::GrenzPolygonGueltig(trackStore.GrenzPolygon()))
                        cairnel::GrenzPolygonBauen(*trackStore.GrenzPolygon(), key, limitPolygons.NewObject(nullptr));
                } else {
                    if (!DatenLesen(entry, curveStore, current))
                        continue;
                    if (curveStore.KurveVorhanden(CCurveStore::BitCurve))
                        CVisDataHelper::BuildFromSigCurve(*curveStore.Kurve(), vectors.NewObject(nullptr), true);
                    if (curveStore.KurveVorhanden(CCurveStore::BitLimit) && curveStore.Grenze()->DLen() > 0)
                        CVisDataHelper::BuildFromSigCurve(*curveStore.Grenze(), limitVectors.NewObject(nullptr), true);
                }
                ++count;
                ++loaded;
            }
        }
        m_reader.ArchivSchliessen();
    }
    return count;
}

unsigned CArchivIndexAssistent::SpektrogrammLaden(CVisDataGrid& grid) {
    if (m_index.empty())
        return 0;
    CGtrVMSStore store;
    store.Create(L"VMS", nullptr);
    m_reader.KurvendatenSollenGelesenWerden(true, false);
    int current = -1;
    for (auto it = m_index.begin(); it != m_index.end();) {
        if (it->second.dataType != DatenFeld || !LadeFilterClvTest(it->first)) {
            ++it;
            continue;
        }
        for (const auto keyEnd = m_index.upper_bound(it->first); it != keyEnd; ++it) {
            ArchivIdxEintrag const& entry = it->second;
            if (entry.dataType != DatenFeld || !LadeFilterTypTest(entry.type, entry.bench) ||
                !DatenLesen(entry, store, current) || store.Kurven() == nullptr || store.Kurven()->ALen() == 0)
                continue;
            cairnel::SpektrogrammGridBauen(*store.Kurven(), &grid);
            m_reader.ArchivSchliessen();
            return 1;
        }
    }
    m_reader.ArchivSchliessen();
    return 0;
}
