/*
 * Builds an index of archived measurements in the collection it is given, and later loads the
 * curves that a filter selects from that index. Indexing opens an archive, creates a measurement
 * per catalogue entry and files, in boxes by key, references that hold the position of their data
 * in the file. Loading goes the other way: filter, boxes, references sorted by archive, then one
 * chunk read per reference. Both use the same reader, which has one archive open at a time, so
 * each path closes it when done. Index ids and the ids of the name service are separate, and names
 * translate between them.
 */
#include "archive/ArchivInhaltsManager.h"

#include "archive/ArchivFehlerberichte.h"
#include "archive/ArchivFortschritt.h"
#include "archive/AssignDialogs.h"
#include "archive/CairnelStrings.h"
#include "archive/CurveStore.h"
#include "archive/EzakeweStore.h"
#include "archive/GtrInfoStore.h"
#include "archive/GtrReportStore.h"
#include "archive/IndexSchnellweg.h"
#include "archive/MainChunkStore.h"
#include "archive/ManagerDialogs.h"
#include "archive/MessungReferenz.h"
#include "archive/QuinTabBaseStore.h"
#include "archive/ReportStore.h"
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

#include <algorithm>

#include <vector>

// The assignment receives the raw pointer of the name service, so m_names must be initialised
// before m_assignment; the order of their declarations in the class decides that.
CArchivInhaltsManager::CArchivInhaltsManager(CMessungReferenzSammlung& collection, bool showProgress)
    : m_collection(collection), m_names(std::make_unique<CArchivIdNameService>()),
      m_assignment(std::make_unique<CClavisZuordnung>(m_names.get())), m_showProgress(showProgress) {
    m_reader.Initialisieren(true);
    // From here on the reader reports failures by CStorageException, which is why its calls below
    // stand in try blocks.
    m_reader.ExceptionsWerfen(true);
    m_reader.DateiGanzLesen(true);
    m_quick = std::make_unique<CIndexSchnellweg>(m_reader);
}

CArchivInhaltsManager::~CArchivInhaltsManager() { m_reader.ArchivSchliessen(); }

void CArchivInhaltsManager::Neustart(bool full) {
    // The loaded ids go in either case, the names just on a full restart. The index itself is left
    // as it is.
    if (full)
        m_names->Neustart();
    m_loadedIds.clear();
}

// ---- indexing --------------------------------------------------------------------------------

bool CArchivInhaltsManager::MessungAusEintrag(CGtrChunkInfo const& entry, int archive, bool ownDataRead) {
    CMessungReferenz* measurement = m_collection.NeueMessung();
    // Properties and origin are set before the content is read, because EineMessungIndizieren
    // takes position, time, serial number and type from the measurement.
    measurement->EigenschaftenSetzen(entry.m_time, entry.m_serial, entry.m_typeName, entry.m_baseType, entry.m_bench,
                                     entry.m_line);
    measurement->ErgebnisSetzen(entry.m_verdict, entry.m_kind, int(entry.m_testProperties));
    measurement->HerkunftSetzen(-1, archive, entry.m_startInFile);
    // While this is set, references are added without looking for an earlier one of the same
    // measurement, which holds just for a measurement created a moment ago. It is cleared right
    // after the call, so that a later MessungIndizieren searches again.
    m_fresh = true;
    const bool read = EineMessungIndizieren(measurement, ownDataRead);
    m_fresh = false;
    // A measurement that yielded no content must not stay in the index, so it is taken out again.
    if (!read) {
        m_collection.MessungEntfernen(measurement);
        if (m_defects != nullptr)
            m_defects->MessungEntfernen(measurement);
    }
    m_collection.NameEintragenBasistyp(entry.m_baseType, -1);
    m_collection.NameEintragenLinie(entry.m_line, -1);
    return read;
}

bool CArchivInhaltsManager::Oeffnen(CString const& path) {
    // Turns the reader's exception into false, so callers have a single failure case. Nothing is
    // reported here, unlike the failures while reading.
    try {
        return m_reader.ArchivOeffnen(path, nullptr);
    } catch (CStorageException const&) {
        return false;
    }
}

bool CArchivInhaltsManager::ArchivIndizieren(CString const& path) {
    if (!Oeffnen(path))
        return false;
    bool opened = false;
    try {
        opened = m_reader.ArchivBesichtigen() > 0;
    } catch (CStorageException const& failure) {
        cairnel::ArchivLesefehlerMelden(failure);
    }
    if (!opened) {
        // A reader still open means the file could be opened but its catalogue gave no
        // measurement.
        if (m_reader.IstOffen())
            PrWin::Output(PrWin::CatInternal, L"'%s' does not contain valid measurements.\n", path);
        m_reader.ArchivSchliessen();
        return false;
    }
    // Done after the catalogue has been read, so an archive without measurements is not entered in
    // the collection.
    const int archive = m_collection.ArchivEintragen(path, -1);
    // The catalogue is taken apart from the reader, which reuses its entries while it reads.
    std::vector<CGtrChunkInfo> entries;
    for (POSITION pos = m_reader.StartEintraege(); pos;)
        entries.push_back(*m_reader.NaechsterEintrag(pos));
    unsigned processed = 0, removed = 0;
    {
        // The caption is built only where a window can show it.
        cairnel::CArchivFortschritt progress(
            m_showProgress ? cairnel::IndexFortschrittText(path) : CString(), int(entries.size()),
            m_showProgress ? cairnel::kIndexFortschrittAb : cairnel::CArchivFortschritt::kNie);
        for (CGtrChunkInfo const& entry : entries) {
            // Cancelling keeps the measurements indexed so far.
            if (progress.AbbruchGewuenscht())
                break;
            // The catalogue's last reading may have been of the last test's own data.
            removed += MessungAusEintrag(entry, archive, &entry == &entries.back()) ? 0 : 1;
            ++processed;
            progress.Schritt();
        }
    }
    m_reader.ArchivSchliessen();
    // True needs at least one measurement and no failure: with ten entries of which one failed,
    // nine stay in the index and the result is false. Cancelling before the first entry gives
    // false too.
    return processed > 0 && removed == 0;
}

bool CArchivInhaltsManager::ArchivMessungIndizieren(CString const& path, uint64_t position) {
    if (!Oeffnen(path))
        return false;
    PrWin::Output(PrWin::CatInternal, L"ArchivInhaltsManager: Lade eine Messung aus %s in MessungReferenzSammlung...\n",
                  path);
    const int archive = m_collection.ArchivEintragen(path, -1);
    CGtrChunkInfo entry;
    bool read = false;
    try {
        // The position must be that of a main chunk; the reader fills the entry from it, which
        // takes the place of the catalogue used by ArchivIndizieren.
        read = m_reader.MainChunkExtrahieren(position, &entry);
    } catch (CStorageException const& failure) {
        cairnel::ArchivLesefehlerMelden(failure);
    }
    if (!read) {
        PrWin::Output(PrWin::CatInternal, L"ArchivInhaltsManager: Fehler beim Einlesen der Messung!\n");
        m_reader.ArchivSchliessen();
        return false;
    }
    // The result of this method tells whether the main chunk was read. A failure with the content
    // is logged, and the measurement has then already left the index.
    if (!MessungAusEintrag(entry, archive))
        PrWin::Output(PrWin::CatInternal, L"ArchivInhaltsManager: Fehler beim Einlesen des Inhalts der Messung!\n");
    m_reader.ArchivSchliessen();
    return true;
}

bool CArchivInhaltsManager::MessungIndizieren(CMessungReferenz const* measurement) {
    CString path;
    // The archive must still be known by name and be openable; otherwise the measurement stays in
    // the collection untouched.
    if (measurement == nullptr || !measurement->ArchivNamenNennen(path) || !Oeffnen(path))
        return false;
    // The measurement may already have references, so the duplicate search applies here, as
    // m_fresh is not set. If the read fails, the measurement is removed from the collection below.
    const bool read = EineMessungIndizieren(measurement);
    m_reader.ArchivSchliessen();
    if (read) {
        m_collection.NameEintragenBasistyp(measurement->BasTypName(), -1);
        m_collection.NameEintragenLinie(measurement->LinienName(), -1);
    } else
        m_collection.MessungEntfernen(measurement);
    return read;
}

// Reads one measurement of the archive that the caller has opened and files a reference for each
// value, curve and information found. It stores where the data are, not the curves themselves. The
// result is false when reading failed or nothing was counted.
bool CArchivInhaltsManager::EineMessungIndizieren(CMessungReferenz const* measurement, bool ownDataRead) {
    auto* m = const_cast<CMessungReferenz*>(measurement);
    CGtrChunkInfo entry;
    entry.m_startInFile = m->StartImFile();
    entry.m_time = m->Zeitpunkt();
    entry.m_serial = m->Seriennummer();
    entry.m_typeName = m->TypName();
    auto clear = [this](bool keepOwnData) {
        if (keepOwnData)
            m_reader.MainChunk()->ResetSubContent();
        else
            m_reader.MainChunk()->ResetContent();
        // Curve data are left out here; MesskurvenLaden switches them on again before it loads.
        m_reader.KurvendatenSollenGelesenWerden(false, true);
    };
    // The walk takes the own data where the catalogue left them; the full reader reads them again.
    const bool ownDataKept = m_quickWanted && ownDataRead;
    clear(ownDataKept);
    // The quick walk leaves the end-spectra container empty and gives the spectra apart; where
    // it gives up, the full reader reads the test again from the start.
    const bool quick = m_quickWanted && m_quick->Lesen(entry.m_startInFile, ownDataKept);
    if (quick)
        ++m_quickRead;
    else {
        // Drops the own data as well, since the full reader fetches them afresh.
        clear(false);
        try {
            if (!m_reader.ChunkExtrahieren(&entry))
                return false;
        } catch (CStorageException const& failure) {
            cairnel::ArchivLesefehlerMelden(failure);
            return false;
        }
    }
    // The archive's ids of the key names are kept while the index is young.
    if (m_collection.Anzahl() < 5)
        if (CQuinTabBaseStore* tables = m_reader.MainChunk()->QuinTabStore()) {
            const std::pair<Clavis::qOrder, CIdNameDoubleMap const*> known[] = {
                {Clavis::qMode, &tables->ModeNames()},
                {Clavis::qInstrument, &tables->InstrumentNames()},
                {Clavis::qChannel, &tables->ChannelNames()},
                {Clavis::qLocation, &tables->LocationNames()},
                {Clavis::qSensor, &tables->SensorNames()}};
            for (auto const& [element, names] : known)
                for (auto const& [id, name] : *names)
                    m_collection.NamenEintragenClavis(element, name, id);
        }
    CDatenReferenzBoxContainer& boxes = m_collection.DRefBoxenContainer();
    unsigned count = 0;
    CClavis key;
    auto add = [&](int boxType, int dataType, CClavis const& boxKey, wchar_t const* ident, uint64_t position) {
        // The four arguments identify the box; the reference inside it adds the measurement and
        // the position. The reference is returned so that the caller can attach values or text.
        CDatenReferenzBox* box = boxes.LiefereBox(boxType, dataType, boxKey, ident);
        // A measurement new to the index has no reference yet: no search through the box.
        CDatenReferenz* reference = m_fresh ? box->NeueReferenz() : box->NeueReferenzEindeutig(m);
        if (m_fresh)
            reference->MessungSetzen(m);
        reference->StartImFile(position);
        return reference;
    };
    CGtrInfoStore* info = m_reader.InfoChunk();
    // The presence of this information decides which of the two report chunks is filed below, so a
    // measurement gets at most one report reference.
    const bool newer = info != nullptr && info->HatZusatzInfo(L"{SoftwareVersion}");
    if (m_readInfos) {
        // The keys of this block are markers: parameter 0 and an instrument number per kind, here
        // 4, 6 or 12. They name no curve, and ReferenzIdsAbgleichen passes over boxes of this
        // type.
        key.clear();
        key.Parameter(0);
        auto* oldReport = m_reader.ReportChunkDpm();
        auto* report = m_reader.ReportStore();
        if (!newer && oldReport != nullptr && oldReport->DatenErhalten()) {
            key.Instrument(4);
            add(BoxInfo, DatenBericht, key, nullptr, oldReport->StartImFile());
        }
        if (newer && report != nullptr && report->DatenErhalten()) {
            key.Instrument(6);
            add(BoxInfo, DatenBericht, key, nullptr, report->StartImFile())->TextWertSetzen(report->Berichtstext());
            FehlerberichteSpeichern(m);
        }
        if (info != nullptr) {
            key.Instrument(12);
            CString name, value;
            for (POSITION pos = info->ZusatzInfos()->GetStartPosition(); pos;) {
                info->ZusatzInfos()->GetNextAssoc(pos, name, value);
                // The key is the same for each information, so its name as ident keeps the boxes
                // apart. The text is stored in the reference, and the position is that of the
                // whole chunk.
                add(BoxInfo, DatenZusatzinfo, key, name, info->StartImFile())->TextWertSetzen(value);
            }
        }
        // Counted even when the block found nothing: with m_readInfos set, a measurement that
        // could be read stays in the index without any curve.
        ++count;
    }
    if (auto* values = m_reader.EzakeweChunk(); m_readValues && values != nullptr) {
        for (unsigned i = 0; i < values->Anzahl(); ++i) {
            m_collection.ClavisBilden(key, values->EintragMode(i), values->EintragInstrument(i),
                                      values->EintragChannel(i), values->EintragLocation(i),
                                      values->EintragParameter(i), values->EintragSensor(i));
            // Single values share the position of their chunk and carry their numbers in the
            // reference, so they need no loading. MesskurvenLaden skips them because their data
            // type has no store there.
            CDatenReferenz* reference = add(BoxEinzelwert, DatenEinzelwert, key, nullptr, values->StartImFile());
            reference->FWerteSetzen(values->EintragWert(i), values->EintragGrenze(i), values->EintragPosition(i),
                                    values->EintragLernmittel(i));
            CMeasuringUnit& unit = reference->DieBox()->Einheit();
            // The unit belongs to the box and is shared by its references; the first value that
            // brings one sets it, and later values leave it alone.
            if (unit.empty())
                unit = CMeasuringUnit(values->EintragEinheit(i));
        }
        count += values->Anzahl();
    }
    auto curve = [&](int dataType, wchar_t const* mode, wchar_t const* instrument, wchar_t const* channel,
                     wchar_t const* location, wchar_t const* parameter, wchar_t const* sensor, uint64_t position) {
        // The one key object is refilled for each curve, so it has to be built before add looks up
        // the box.
        m_collection.ClavisBilden(key, mode, instrument, channel, location, parameter, sensor);
        add(BoxKurve, dataType, key, nullptr, position);
        ++count;
    };
    auto curves = [&](CChunkStore* container, int dataType) {
        if (container == nullptr)
            return;
        for (POSITION pos = container->StartKurven(); pos;) {
            CCurveStore* one = container->NaechsteKurve(pos);
            // Curves without data under 0 get no reference.
            if (one->KurveVorhanden(0))
                curve(dataType, one->Mode(), one->Instrument(), one->Channel(), one->Location(), one->Parameter(),
                      one->Sensor(), one->StartImFile());
        }
    };
    if (quick) {
        for (size_t i = 0; i < m_quick->SpektrenAnzahl(); ++i) {
            CIndexSchnellweg::Spektrum const& one = m_quick->Spektren()[i];
            if (one.content != 0)
                curve(DatenVektor, one.names[0].c_str(), one.names[3].c_str(), one.names[1].c_str(),
                      one.names[2].c_str(), one.names[4].c_str(), one.names[5].c_str(), one.start);
        }
    } else
        curves(m_reader.CurveChunk(), DatenVektor);
    // Tracks and spectrograms come from this container after the quick walk as well as after the
    // full reader; the two differ just in the source of the spectra.
    curves(m_reader.ValMonChunk(), DatenPolygon);
    if (CGtrValMonStore* monitor = m_reader.ValMonChunk())
        for (POSITION pos = monitor->StartVMSs(); pos;) {
            CGtrVMSStore* array = monitor->NaechstesVMS(pos);
            // An empty chunk would leave a reference with nothing to load.
            if (array->ChunkLength() == 0)
                continue;
            m_collection.ClavisBilden(key, array->Mode(), array->Instrument(), array->Channel(), array->Location(),
                                      array->Parameter(), array->Sensor());
            add(BoxKurve, DatenFeld, key, nullptr, array->StartImFile());
            ++count;
        }
    return count > 0;
}

void CArchivInhaltsManager::FehlerberichteSpeichern(CMessungReferenz* measurement) {
    auto* report = m_reader.ReportStore();
    // The list of defects is optional; without it the report is still indexed, but its entries are
    // not kept.
    if (m_defects == nullptr || report == nullptr)
        return;
    CArchivFehlerberichtsListe* list = m_defects->LiefereFehlerlisteZu(measurement);
    for (unsigned i = 0; i < report->Anzahl(); ++i) {
        CReportStore::CEintrag const& stored = report->Eintrag(i);
        CArchivFehlerberichtsEintrag* entry = list->NeuerEintrag();
        entry->WerteSetzen(stored.code, stored.definition, stored.value, stored.limit, stored.position,
                           stored.learnedMean);
        // Formed by the collection, as the keys of the curves are, so a defect and its curve carry
        // the same ids.
        m_collection.ClavisBilden(entry->m_key, report->EintragMode(i), report->EintragInstrument(i),
                                  report->EintragChannel(i), report->EintragLocation(i), report->EintragParameter(i),
                                  report->EintragSensor(i));
        entry->m_extra = stored.unit;
        // The entry holds an id for the text, and the text itself is handed to the list of
        // defects.
        entry->m_textId = m_defects->FehlertextEintragen(stored.text, stored.code);
    }
}

// ---- key alignment ---------------------------------------------------------------------------

bool CArchivInhaltsManager::Zugeordnet(CStringClavis const& names, CClavis const& key) {
    // A key without a part (no sensor) has an empty name there and keeps the id -1.
    for (unsigned element = 0; element < 6; ++element)
        if (!names[element].IsEmpty() && key[element] == -1)
            return false;
    return true;
}

// Gives the keys of the index their ids in the name service and gathers them in m_loadedIds,
// asking the user where a name has none. True means that no key was left unassigned; after false,
// m_loadedIds still holds those that were resolved.
bool CArchivInhaltsManager::ReferenzIdsAbgleichen() {
    m_loadedIds.clear();
    bool result = true;
    cairnel::AssignDialogs* dialogs = cairnel::GetAssignDialogs();
    CClavisZuordnung& assignment = *m_assignment;
    for (auto const& [instrument, list] : m_collection.DRefBoxenContainer().BoxListenIndex()) {
        for (CDatenReferenzBox const* box : *list) {
            // Infos and reports are filed under marker keys of the index, not database keys.
            if (box->BoxTyp() == BoxInfo)
                continue;
            CStringClavis names;
            for (unsigned element = 0; element < 6; ++element)
                names[element] = box->ClavisText(Clavis::qOrder(element));
            assignment.NamenSetzen(names, false);
            if (!Zugeordnet(names, assignment.Clavis())) {
                assignment.DatenArtSetzen(box->DatenTyp());
                int answer = IDCANCEL;
                do
                    answer = dialogs != nullptr ? dialogs->AssignClavis(assignment) : IDCANCEL;
                while (answer != IDCANCEL && !Zugeordnet(names, assignment.Clavis()));
                if (answer == IDCANCEL) {
                    // A key left unassigned is never committed: its names would map to no id.
                    result = false;
                    if (assignment.m_abbrechen)
                        return false;
                    // Leaves the boxes of this instrument only; the outer loop goes on with the
                    // next instrument, while m_abbrechen above ends the whole run.
                    if (assignment.m_alleIgnorieren)
                        break;
                    continue;
                }
                // Needed just for keys that went through the dialog; names known beforehand are
                // added to the ids directly.
                assignment.Uebernehmen();
            }
            m_loadedIds += assignment.Clavis();
        }
    }
    return result;
}

// ---- load filter -----------------------------------------------------------------------------

unsigned CArchivInhaltsManager::RefIdUebersetzung(Clavis::qOrder element, int id, std::set<int>& out) const {
    // Goes from an id of the name service to its names, and from each name to the id in the index.
    // The maps are ordered the other way round, so they are searched from end to end, and several
    // names with the same id can give several index ids. The result is the size of the set,
    // including what it held before.
    if (element == Clavis::qParameter) {
        for (auto const& [parameter, entry] : m_names->InstrParamIdMap())
            if (parameter == id)
                out.insert(m_collection.ClavisNameId(element, entry.second));
    } else
        for (auto const& [name, nameId] : m_names->NameIdMapOf(element))
            if (nameId == id)
                out.insert(m_collection.ClavisNameId(element, name));
    return unsigned(out.size());
}

void CArchivInhaltsManager::LadeFilterLeeren() {
    m_filter = CQIdx8Set();
    // With these flags set, LadeFilterTypTest does not look at the type and bench sets.
    m_allTypes = m_allBenches = true;
}

void CArchivInhaltsManager::LadeFilterSetzen(unsigned element, CString const& name) {
    int id = -1;
    // Elements 0 to 5 are the key parts, 6 is the type and 7 the bench; higher numbers are
    // ignored.
    if (element == 6)
        id = m_collection.TypNameId(name);
    else if (element == 7)
        id = m_collection.PrfstdNameId(name);
    else if (element < 6)
        id = m_collection.ClavisNameId(Clavis::qOrder(element), name);
    else
        return;
    // A name the index does not know adds nothing. Inserted as -1 it would stand for "any" and
    // widen the filter instead.
    if (id == -1)
        return;
    if (element == 6)
        m_filter.TypeSet().insert(id);
    else if (element == 7)
        m_filter.BenchSet().insert(id);
    else
        m_filter.ElementSet(element).insert(id);
}

void CArchivInhaltsManager::LadeFilterSetzen(CStringClavis const& names) {
    CClavis key;
    m_collection.ClavisBilden(key, names);
    // An invalid key is dropped and the filter stays as it was.
    if (key.IsValid())
        m_filter += key;
}

void CArchivInhaltsManager::LadeFilterSetzenMitReferenzIds(CQIdx8Set const& ids) {
    // The new ids replace the old filter. Type and bench sets are not taken from the argument;
    // both are open again after this call.
    LadeFilterLeeren();
    for (unsigned element = 0; element < 6; ++element)
        for (int id : ids.ElementSet(element)) {
            // An id of -1 stands for any, so the remaining ids of this element need no
            // translation.
            if (id == -1) {
                m_filter.ElementSet(element).insert(-1);
                break;
            }
            RefIdUebersetzung(Clavis::qOrder(element), id, m_filter.ElementSet(element));
        }
}

bool CArchivInhaltsManager::LadeFilterTypTest(int type, int bench) const {
    return (m_allTypes || m_filter.TypeSet().count(type) != 0) &&
           (m_allBenches || m_filter.BenchSet().count(bench) != 0);
}

unsigned CArchivInhaltsManager::HatDatenRefIds(QIdx8 const& ids) const {
    std::set<int> translated[6];
    // An element without id matches any, as in the load filter.
    for (unsigned element = 0; element < 6; ++element)
        if (ids.part[element] == -1)
            translated[element].insert(-1);
        else if (RefIdUebersetzung(Clavis::qOrder(element), ids.part[element], translated[element]) == 0)
            return 0;
    unsigned count = 0;
    CDatenReferenzBoxContainer::BoxList boxes;
    CClavis key;
    std::vector<int> parts(6);
    // Every combination of the translated ids, mode outermost.
    auto walk = [&](auto&& self, unsigned element) -> void {
        if (element == 6) {
            for (unsigned i = 0; i < 6; ++i)
                key[i] = parts[i];
            m_collection.DRefBoxenContainer().SammleBoxen(boxes, -1, -1, key, false);
            for (CDatenReferenzBox* box : boxes)
                count += box->Anzahl();
            return;
        }
        // Two mode ids, three channel ids and one id for each other part give 2 x 3 = 6 complete
        // keys, each looked up once at depth 6.
        for (int id : translated[element]) {
            parts[element] = id;
            self(self, element + 1);
        }
    };
    walk(walk, 0);
    return count;
}

// ---- loading ---------------------------------------------------------------------------------

void CArchivInhaltsManager::DRefsNachArchivSortieren(std::vector<CDatenReferenz*>& references) const {
    // Grouping saves reopening: references from archives 2, 1, 2, 1 would need four openings,
    // sorted as 1, 1, 2, 2 they need two. The stable sort keeps the order of the index within an
    // archive.
    std::stable_sort(references.begin(), references.end(), [](CDatenReferenz const* a, CDatenReferenz const* b) {
        return a->Messung()->ArchivId() < b->Messung()->ArchivId();
    });
}

unsigned CArchivInhaltsManager::MesskurvenLaden(CVisDataPolygonCollection& polygons,
                                                CVisDataPolygonCollection& limitPolygons,
                                                CVisDataVectorCollection& vectors,
                                                CVisDataVectorCollection& limitVectors, CVisDataGrid& grid) {
    CDatenReferenzBoxContainer const& boxes = m_collection.DRefBoxenContainer();
    std::vector<CDatenReferenz*> candidates;
    for (auto const& [instrument, list] : boxes.BoxListenIndex()) {
        // A cheap test on the instrument skips its whole list before the boxes are compared by
        // their full keys.
        if (m_filter.ElementSet(1).count(instrument) == 0)
            continue;
        for (CDatenReferenzBox* box : *list) {
            if (!m_filter.contains(box->Clavis()))
                continue;
            for (unsigned i = 0; i < box->Anzahl(); ++i) {
                CDatenReferenz* reference = box->DReferenz(i);
                if (LadeFilterTypTest(reference->Messung()->TypId(), reference->Messung()->PrfstdId()))
                    candidates.push_back(reference);
            }
        }
    }
    // Leaves before the reader or the progress window is set up; the collections and the grid stay
    // unchanged.
    if (candidates.empty())
        return 0;
    DRefsNachArchivSortieren(candidates);
    // The maximum applies per call, so the counts of an earlier load are set back.
    for (auto& entry : m_loadedPerBox)
        entry.second = 0;
    // One store per data type is reused for the whole loop, so what is built from it has to be
    // finished before the next chunk is read into it.
    CGtrVMCStore polygonStore;
    CGtrMCCStore vectorStore;
    CGtrVMSStore arrayStore;
    polygonStore.Create(L"VMC", nullptr);
    vectorStore.Create(L"MCC", nullptr);
    arrayStore.Create(L"VMS", nullptr);
    m_reader.KurvendatenSollenGelesenWerden(true, false);
    // Small loads (a maximum of 1 to 10 per box) show no window; loading has no cancel.
    const bool shown = m_showProgress && (m_maxCurves == 0 || m_maxCurves > 10);
    cairnel::CArchivFortschritt progress(CairnelLoadString(cairnel_text::ReadingData), int(candidates.size()),
                                         shown ? cairnel::kLadeFortschrittAb : cairnel::CArchivFortschritt::kNie,
                                         false);
    int current = -1;
    bool gridFilled = false;
    unsigned count = 0;
    for (CDatenReferenz* reference : candidates) {
        progress.Schritt();
        CDatenReferenzBox const* box = reference->DieBox();
        // With a maximum of 2 and five references in a box, the first two that can be read are
        // loaded and the rest passed over. Failed reads do not use up the maximum, because the
        // count rises at the end of the loop.
        if (m_maxCurves > 0 && m_loadedPerBox[box] >= m_maxCurves)
            continue;
        const int archive = reference->Messung()->ArchivId();
        if (archive == -1)
            continue;
        if (archive != current) {
            current = archive;
            m_reader.ArchivSchliessen();
            const CString path = m_collection.ArchivName(archive);
            if (path.IsEmpty() || !Oeffnen(path)) {
                // No archive counts as open now, so the next reference opens its own, even if it
                // names the same one.
                current = -1;
                continue;
            }
        }
        const int type = box->DatenTyp();
        CStoreModule* store = type == DatenPolygon  ? static_cast<CStoreModule*>(&polygonStore)
                              : type == DatenVektor ? static_cast<CStoreModule*>(&vectorStore)
                              : type == DatenFeld   ? static_cast<CStoreModule*>(&arrayStore)
                                                    : nullptr;
        if (store == nullptr)
            continue;
        bool read = false;
        try {
            // The position was noted while indexing, so the archive file must still have the same
            // layout.
            read = m_reader.DatenChunkExtrahieren(store, reference->StartImFile());
        } catch (CStorageException const& failure) {
            // A damaged chunk is reported and costs just this reference; the loop goes on.
            cairnel::ArchivLesefehlerMelden(failure);
        }
        if (!read)
            continue;
        CClavis const& key = box->Clavis();
        if (type == DatenPolygon) {
            if (polygonStore.DieDaten() != nullptr)
                cairnel::MessPolygonBauen(*polygonStore.DieDaten(), key, polygons.NewObject(nullptr));
            // Track and limit are checked separately, so a chunk may add either, both or neither.
            if (cairnel::GrenzPolygonGueltig(polygonStore.GrenzPolygon()))
                cairnel::GrenzPolygonBauen(*polygonStore.GrenzPolygon(), key, limitPolygons.NewObject(nullptr));
        } else if (type == DatenVektor) {
            if (vectorStore.Kurve() != nullptr)
                CVisDataHelper::BuildFromSigCurve(*vectorStore.Kurve(), vectors.NewObject(nullptr), true);
            if (vectorStore.Grenze() != nullptr && vectorStore.Grenze()->DLen() > 0 &&
                vectorStore.KurveVorhanden(CCurveStore::BitLimit))
                CVisDataHelper::BuildFromSigCurve(*vectorStore.Grenze(), limitVectors.NewObject(nullptr), true);
        } else if (!gridFilled && arrayStore.Kurven() != nullptr) {
            // There is one grid, so the first spectrogram that brings data fills it and later ones
            // leave it alone.
            cairnel::SpektrogrammGridBauen(*arrayStore.Kurven(), &grid);
            gridFilled = true;
        }
        // Counts the references whose chunk was read, including spectrograms that did not go into
        // the grid.
        ++count;
        if (m_maxCurves > 0)
            ++m_loadedPerBox[box];
    }
    m_reader.ArchivSchliessen();
    return count;
}

// ---- diagnostics -----------------------------------------------------------------------------

void CArchivInhaltsManager::DebugDump(PrWin::Category category) const {
    PrWin::Output(category, L"Vorhandene DatenReferenzen\n");
    for (auto const& [instrument, list] : m_collection.DRefBoxenContainer().BoxListenIndex()) {
        CClavis key;
        // Just the instrument is set, as its name is the one part the heading needs.
        key.Instrument(instrument);
        CStringClavis names;
        m_collection.ClavisNamenBilden(names, key);
        PrWin::Output(category, L"%s [%d]: --------------------------\n", names[1].GetString(), instrument);
        if (list->empty()) {
            PrWin::Output(category, L"*** keine Eintr\u00e4ge ***\n");
            continue;
        }
        for (CDatenReferenzBox const* box : *list) {
            CString line;
            for (unsigned element = 0; element < 6; ++element)
                line.AppendFormat(L"%s [%d] / ", box->ClavisText(Clavis::qOrder(element)).GetString(),
                                  box->Clavis()[element]);
            // The first cut removes the "/ " left behind the last key part, the second limits the
            // line to 249 characters.
            PrWin::Output(category, L"%s\n", line.Left(line.GetLength() - 2).Left(249));
        }
    }
}
