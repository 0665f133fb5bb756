/*
 * Loads the measurements of an archive file into the evaluation's value store, between the same
 * begin and end messages for each mode. A start request only checks the archive and sets a state;
 * a regular callback then drives Tick through waiting for an inserted type, loading and finishing.
 * The command handlers merely note the inserted type, which Tick looks at on its next call.
 * Loading extracts the archive once, then goes through the database's modes and turns archived
 * names into current ids, collecting the names it cannot resolve. Windows are reached through a
 * hook that may be null.
 */
#include "archive/ArchiveReloader.h"

#include "archive/CairnelStrings.h"
#include "archive/CurveStore.h"
#include "archive/EzakeweStore.h"
#include "archive/GtrExtraktor.h"
#include "archive/MainChunkStore.h"
#include "archive/ManagerDialogs.h"
#include "archive/StoreModule.h"
#include "archive/ValMonStore.h"

#include "evaluation/CommandCenterServer.h"
#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Dunmere/TriggerStore.h"
#include "Runcible/CentralMessageService.h"
#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"
#include "file-services/FileNames.h"

#include "platform/core/ComSupport.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"

#include <cmath>

IMPLEMENT_DYNCREATE(CArchiveReloader, CModule)

namespace {

CModuleRegister g_archiveReloader(RUNTIME_CLASS(CArchiveReloader), L"CArchiveReloader");

wchar_t const kReloadArchiveFile[] = L"ReloadArchiveFile";

// The playback flags set while data are loaded.
wchar_t const* const kPlaybackFlags[] = {wpWavPlaybackRunning, wpWavPlaybackNoLearning, wpWavPlaybackBlockSpsCommands};

QEvSigCurve ToEvaluation(CSigCurve const& curve) {
    QEvSigCurve converted;
    converted.ImportData(curve.FData(), curve.DLen(), curve.XDelta(), curve.XUnit(), curve.YUnit());
    return converted;
}

// The cell whose archived coordinate x is. The coordinates of a track are cell edges, which the
// plain conversion would put into the neighbouring cell: the cell whose edge is x is taken.
bool CellOf(CTriggerStore::CInterval const& interval, unsigned dimension, float x, int64_t& cell) {
    // Tries x itself, then one step below and one above, and takes the first cell whose position
    // converts back to x within a thousandth of a step, which allows for float rounding. With step
    // 10 and x 200, the plain conversion may give the cell at 190; trying 210 then gives the one
    // at 200.
    const float step = interval.step();
    for (float shift : {0.0f, -step, step}) {
        int64_t candidate = 0;
        float back = 0.0f;
        if (CTriggerStore::cell(interval, dimension, x + shift, candidate, false) &&
            CTriggerStore::position(interval, candidate, dimension, back) &&
            std::fabs(back - x) <= std::fabs(step) * 1e-3f) {
            cell = candidate;
            return true;
        }
    }
    // No cell has x as its edge: the plain conversion decides, and its result also tells whether
    // there is a cell at all.
    return CTriggerStore::cell(interval, dimension, x, cell, false);
}

}  // namespace

CArchiveReloader::CArchiveReloader() : m_reader(std::make_unique<CGtrExtraktor>()) { m_reader->Initialisieren(true); }

// The windows, the callback and the dispatcher each hold this object's address, so all three must
// let go of it before it is gone.
CArchiveReloader::~CArchiveReloader() {
    if (cairnel::ManagerWindows* windows = cairnel::GetManagerWindows())
        windows->ForgetReloader(*this);
    if (m_callback != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_callback);
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(this);
}

void CArchiveReloader::Create(CString const& name, CModule* parent) {
    CModule::Create(name, parent);
    if (CResourceSea* application = CSeaBase::ApplicationSea()) {
        // The key is cut to 79 characters. StoreSetting builds the same key, and the two must stay
        // alike or the saved path is not found again.
        CString key;
        key.Format(L"%s-ArchiveFile", Name().GetString());
        application->LookupString(lookup::read, key.Left(79), m_path);
    }
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CArchiveReloader::OnInsertCandidate),
                              UserIfName(), nullptr);
        dispatcher->AddClient(mcRemoveCandidate, this, AsCommandHandler(&CArchiveReloader::OnRemoveCandidate),
                              UserIfName(), nullptr);
        // An aborted test run clears the inserted type just as a removal does.
        dispatcher->AddClient(mcAbortTestRun, this, AsCommandHandler(&CArchiveReloader::OnRemoveCandidate),
                              UserIfName(), nullptr);
        dispatcher->AddClient(kReloadArchiveFile, this, AsCommandHandler(&CArchiveReloader::OnReloadArchiveFile),
                              UserIfName(), nullptr);
    }
    // Registered with the interval 0, the value SetCallback(false) uses; SetCallback(true) changes
    // it to kTickMs when a reload starts.
    m_callback = CCentralMessageService::RegisterRegularCallback([this] { Tick(); }, 0, true);
}

void CArchiveReloader::PostCreate() {
    CModule::PostCreate();
    // DatenEinladen gives up when this is null.
    m_values = CEvStoreServer<CQEvValueStore>::Object().Store(-1);
}

void CArchiveReloader::SetCallback(bool on) {
    if (m_callback != 0)
        CCentralMessageService::UpdateRegularCallback(m_callback, on ? kTickMs : 0, true);
}

// Only notes the type. A null text becomes empty, which counts as nothing inserted.
long CArchiveReloader::OnInsertCandidate(unsigned long, void const*, wchar_t const* text, void const*) {
    m_insertedType = text != nullptr ? text : L"";
    return 0;
}

long CArchiveReloader::OnRemoveCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    m_insertedType.Empty();
    return 0;
}

// The new path stays in m_path even when the start is refused, but it is saved as a setting only
// when the start succeeds. The result 1 means started, not loaded.
long CArchiveReloader::OnReloadArchiveFile(unsigned long, void const*, wchar_t const* text, void const*) {
    m_path = text != nullptr ? text : L"";
    return NeubewertungStarten() ? 1 : -1;
}

// The address of the local data is passed, so it is valid only during the call. Without a
// dispatcher nothing is sent.
void CArchiveReloader::Flow(unsigned long code, int data, wchar_t const* text) {
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->ProcessCommand(mcAblaufsteuerKommando, code, &data, text);
}

// Looks into the archive and closes it again; loading opens it anew. The measurement count and
// type are cleared first, so a failed check does not leave those of an earlier archive.
bool CArchiveReloader::ArchivPruefen(CString const& path) {
    m_measurements = 0;
    m_type.Empty();
    int count = 0;
    // An archive of an unknown data version throws: it is no archive to reload.
    try {
        if (!m_reader->ArchivOeffnen(path, &m_first))
            return false;
        count = m_reader->ArchivBesichtigen();
    } catch (CStorageException const&) {
        m_reader->ArchivSchliessen();
        return false;
    }
    m_reader->ArchivSchliessen();
    // Only an archive that opens but holds no measurement brings up a message box; the other
    // failures just return false.
    if (count <= 0) {
        CString text = CairnelLoadString(cairnel_text::NoMeasurements);
        text.Replace(L"%1", path);
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        return false;
    }
    m_measurements = count;
    // These values come from the first entry alone, also when the archive holds several
    // measurements.
    m_type = m_first.m_typeName;
    m_baseType = m_first.m_baseType;
    m_serial = m_first.m_serial;
    m_bench = m_first.m_bench;
    return true;
}

// The state is tested before the archive is checked, because the check overwrites m_type, m_serial
// and m_first, which a running reload still uses.
bool CArchiveReloader::NeubewertungStarten() {
    if (m_state != Idle || !ArchivPruefen(ArchiveFile()))
        return false;
    // Archived data loaded into a test object of another type would be judged by the wrong
    // limits and give that object a false verdict.
    if (!m_insertedType.IsEmpty() && m_insertedType != m_type) {
        PrWin::Output(PrWin::CatTestResults, PrWin::StyleWarning, L"%s: %s: %s \u2260 %s\n", UserIfName(),
                      CairnelLoadString(cairnel_text::ReloadOtherType), m_insertedType, m_type);
        // DatenLaden shows this reason instead of its general error text.
        m_status = CairnelLoadString(cairnel_text::ReloadOtherType);
        return false;
    }
    StoreSetting();
    // With nothing inserted, the type is requested and Tick waits for it. Should the insert arrive
    // while Flow is still running, the first Tick finds the type already noted. With the right
    // type in place, loading starts at the next Tick.
    if (m_insertedType.IsEmpty()) {
        Flow(1, -1, m_type);
        m_state = WaitingForInsert;
        m_countdown = kInsertTicks;
    } else
        m_state = Loading;
    SetCallback(true);
    return true;
}

// A relative path is taken from the default path and an empty one stays empty. m_path keeps the
// form it was given, and that form is what gets saved.
CString CArchiveReloader::ArchiveFile() const {
    CString file(m_path);
    if (!file.IsEmpty())
        FileIO::makePathAbsolute(file, CSeaBase::DefaultPath());
    return file;
}

void CArchiveReloader::StoreSetting() {
    if (CResourceSea* application = CSeaBase::ApplicationSea()) {
        CString key;
        key.Format(L"%s-ArchiveFile", Name().GetString());
        application->LookupSetString(key.Left(79), m_path);
    }
}

void CArchiveReloader::OnPopupDialog() {
    if (cairnel::ManagerWindows* windows = cairnel::GetManagerWindows())
        windows->ShowReloader(*this);
}

// With show false no window is opened, but the windows are still told of the change.
void CArchiveReloader::ToDialog(bool show) {
    cairnel::ManagerWindows* windows = cairnel::GetManagerWindows();
    if (windows == nullptr)
        return;
    if (show)
        windows->ShowReloader(*this);
    windows->ReloaderChanged(*this);
}

// An empty result means there is no usable archive, which PfadAendern relies on. The file's
// existence is tested first, so a missing file does not reach the reader. As a side effect the
// check renews m_type, m_serial and m_bench.
CString CArchiveReloader::ArchivInformation() {
    CString text;
    const CString file = ArchiveFile();
    if (m_path.IsEmpty() || GetFileAttributesW(file) == INVALID_FILE_ATTRIBUTES || !ArchivPruefen(file))
        return text;
    if (m_measurements > 1) {
        text.Format(CairnelLoadString(cairnel_text::MeasurementCount), m_measurements);
        text += L". ";
    }
    CString part;
    part.Format(L"%s: %s, ", CairnelLoadString(cairnel_text::TypeText).GetString(), m_type.GetString());
    text += part;
    part.Format(L"%s: %s, %s", CairnelLoadString(cairnel_text::SerialNumber).GetString(), m_serial.GetString(),
                m_bench.GetString());
    return text + part;
}

// The path is taken over in any case, but saved only if the archive could be read.
CString CArchiveReloader::PfadAendern(CString const& path) {
    m_path = path;
    CString information = ArchivInformation();
    if (!information.IsEmpty())
        StoreSetting();
    return information;
}

bool CArchiveReloader::DatenLaden() {
    // Cleared first, so that the reason of an earlier refusal is not taken for one of this
    // attempt.
    m_status.Empty();
    const bool started = NeubewertungStarten();
    // A refused reload keeps the reason it gave.
    if (started || m_status.IsEmpty())
        m_status = CairnelLoadString(started ? cairnel_text::ArchiveChecked : cairnel_text::ArchiveCheckErrors);
    return started;
}

// Does one step of the reload per call; the state alone carries it from one call to the next.
void CArchiveReloader::Tick() {
    switch (m_state) {
    case WaitingForInsert:
        if (m_insertedType.IsEmpty()) {
            // The count is tested before it is lowered, so the wait ends one call after
            // kInsertTicks: from 3 the calls see 3, 2, 1 and 0, and the fourth gives up.
            if (m_countdown-- <= 0) {
                m_state = Idle;
                Report(false);
                ToDialog(true);
            }
            return;
        }
        // Sent only when this reload had to wait for the insert. Loading then follows in the same
        // call.
        Flow(8, -1, m_serial);
        m_state = Loading;
        [[fallthrough]];
    case Loading: {
        Flow(3, -1, L"$Nil");
        CResourceSea* messages = CSeaBase::MessagesSea();
        // The flags' earlier values are put back after loading, so a flag that was already set
        // stays set.
        bool kept[3] = {};
        for (int i = 0; i < 3; ++i)
            if (messages != nullptr) {
                messages->LookupBool(lookup::readonly, kPlaybackFlags[i], kept[i]);
                messages->LookupSetBool(kPlaybackFlags[i], true);
            }
        cairnel::ManagerWindows* windows = cairnel::GetManagerWindows();
        if (windows != nullptr)
            windows->ReloaderBusy(*this, true);
        // The whole load runs within this call while the state is still Loading, so a start
        // requested meanwhile is refused.
        const bool loaded = DatenEinladen();
        if (windows != nullptr)
            windows->ReloaderBusy(*this, false);
        for (int i = 0; i < 3; ++i)
            if (messages != nullptr)
                messages->LookupSetBool(kPlaybackFlags[i], kept[i]);
        Report(loaded);
        // The window is brought up only when there is something to look at, a failure or unknown
        // keys; otherwise it is just refreshed.
        ToDialog(!loaded || !m_unknown.empty());
        m_state = loaded ? Finishing : Idle;
        return;
    }
    // Reached one call after the load, when the playback flags have their earlier values again.
    case Finishing:
        Flow(10, -1, nullptr);
        m_state = Idle;
        PrWin::Output(PrWin::CatTestResults, PrWin::StyleStandard, L"%s: %d %s\n", UserIfName(), int(m_loaded),
                      CairnelLoadString(cairnel_text::ReloadLoaded));
        // Any inserted type ends the wait, and it can also change later, so the comparison made at
        // the start is repeated here.
        if (m_insertedType != m_type)
            PrWin::Output(PrWin::CatTestResults, PrWin::StyleWarning, L"%s: %s: %s \u2260 %s\n", UserIfName(),
                          CairnelLoadString(cairnel_text::ReloadOtherType), m_insertedType, m_type);
        return;
    // The callback is switched off by the first call that finds the state Idle, so each way back
    // to Idle only needs to set the state.
    default: SetCallback(false); return;
    }
}

void CArchiveReloader::Report(bool success) {
    if (success) {
        m_status.Format(L"%u %s", m_loaded, CairnelLoadString(cairnel_text::DataLoaded).GetString());
        if (m_unknown.empty())
            m_unknownSummary = CairnelLoadString(cairnel_text::NoUnknownKeys);
        else
            m_unknownSummary.Format(L"%u %s:", unsigned(m_unknown.size()),
                                    CairnelLoadString(cairnel_text::UnknownKeysFound).GetString());
    } else {
        m_status = CairnelLoadString(cairnel_text::DataLoadErrors);
        m_unknownSummary.Empty();
    }
}

// If kUnknownNameChars were 32, names of up to 31 characters would stay whole and longer ones
// become 28 characters and three dots, again 31.
CString CArchiveReloader::ListenName(CString const& name) {
    constexpr int kChars = kUnknownNameChars - 1;
    if (name.GetLength() <= kChars)
        return name;
    return name.Left(kChars - 3) + L"...";
}

// Builds a key of current ids from archived names, where -1 marks a part that is not set. On false
// the key is incomplete and the callers skip the entry.
bool CArchiveReloader::KeyOf(CString const& mode, CString const& instrument, CString const& location,
                             CString const& channel, CString const& sensor, CString const& parameter, QClavis& key) {
    // An empty name is a part the key does not have; only a named part must be known.
    auto id = [](CString const& name, int found) { return name.IsEmpty() ? -1 : found; };
    // The key's order differs from the arguments': mode, instrument, channel, location, parameter,
    // sensor. The parameter starts as -1 and is filled in below, since it is looked up among those
    // of the instrument just found.
    key = QClavis(id(mode, m_database.ModeId(mode)), id(instrument, m_database.InstrumentId(instrument)),
                  id(channel, m_database.ChannelId(channel)), id(location, m_database.LocationId(location)), -1,
                  id(sensor, m_database.ApplicationSignalId(sensor)));
    for (auto const& [index, entry] : m_database.InstrumentParam())
        if (entry.InstrumentId == key.part[1] && parameter == entry.Name) {
            key.part[4] = index.part[0];
            break;
        }
    // Must follow the order of key.part, because the loop compares both by index. An empty sensor
    // with part 5 at -1 passes; a named channel with part 2 at -1 does not.
    CString const* names[] = {&mode, &instrument, &channel, &location, &parameter, &sensor};
    bool resolved = true;
    for (int i = 0; i < 6; ++i)
        resolved = resolved && (names[i]->IsEmpty() || key.part[i] != -1);
    // Once the list is full, further unresolved keys are still refused but no longer listed.
    // Repeated keys are not merged.
    if (!resolved && int(m_unknown.size()) < kMaxUnknownKeys)
        m_unknown.push_back({ListenName(mode), ListenName(instrument), ListenName(location), ListenName(channel),
                             ListenName(parameter), ListenName(sensor)});
    return resolved;
}

bool CArchiveReloader::DatenEinladen() {
    // A failed load leaves no count or unknown key of the one before.
    m_unknown.clear();
    m_loaded = 0;
    if (m_values == nullptr)
        return false;
    m_reader->KurvendatenSollenGelesenWerden(true, true);
    bool extracted = false;
    try {
        extracted = m_reader->ChunkExtrahierenAusFile(ArchiveFile(), &m_first);
    } catch (CStorageException const&) {
        extracted = false;
    }
    // Closed after success and failure alike. The chunks used from here on are those the reader
    // has already extracted.
    m_reader->ArchivSchliessen();
    if (!extracted)
        return false;
    PrWin::Output(PrWin::CatTestResults, L"%s: %s %s\n", UserIfName(), CairnelLoadString(cairnel_text::ReloadFrom),
                  ArchiveFile());
    CCommandCenterServer& server = CCommandCenterServer::Server();
    // The database's modes lead, not the archive's: entries of a mode the database lacks are
    // passed over without appearing among the unknown keys.
    for (auto const& entry : m_database.Mode()) {
        const int mode = entry.first.part[0];
        const CString name = m_database.ModeName(mode);
        // Single values lie in a store of their own, so a mode that has nothing else is still
        // loaded.
        if (!m_reader->MainChunk()->HatDatenFuerMode(mode, name) && !HatEinzelwerteFuerMode(name))
            continue;
        server.Message(QEval::se_begin_mode, _variant_t(mode));
        server.Message(QEval::se_begin_measurement, _variant_t(mode));
        LoadMode(mode, name);
        server.Message(QEval::se_end_measurement, _variant_t(mode));
        server.Message(QEval::se_end_mode, _variant_t(mode));
    }
    // An archive that was read but gave no entry with a resolvable key counts as failed.
    return m_loaded > 0;
}

bool CArchiveReloader::HatEinzelwerteFuerMode(CString const& modeName) const {
    auto const* values = m_reader->EzakeweChunk();
    if (values == nullptr)
        return false;
    for (unsigned i = 0; i < values->Anzahl(); ++i)
        if (values->EintragMode(i) == modeName)
            return true;
    return false;
}

// Goes through the spectra, single values, tracks and curve tracks in turn; a store the archive
// does not have is skipped. The count is of entries, not of points or curves.
bool CArchiveReloader::LoadMode(int mode, CString const& modeName) {
    unsigned count = 0;
    QClavis key;
    // End spectra.
    if (CGtrCurveStore* spectra = m_reader->CurveChunk())
        for (POSITION pos = spectra->StartMCCs(); pos;) {
            CGtrMCCStore* entry = spectra->NaechstesMCC(pos);
            if (!entry->KurveVorhanden(0) || modeName != entry->Mode())
                continue;
            // A spectrum archived without a parameter name is filed under Max.
            const CString parameter = entry->Parameter()[0] != 0 ? CString(entry->Parameter()) : CString(L"Max");
            if (!KeyOf(entry->Mode(), entry->Instrument(), entry->Location(), entry->Channel(), entry->Sensor(),
                       parameter, key))
                continue;
            m_values->InsertSigCurve(key, ToEvaluation(*entry->Kurve()), 1);
            ++count;
        }
    // Single values: the record's names, turned into the current ids.
    if (auto* values = m_reader->EzakeweChunk())
        for (unsigned i = 0; i < values->Anzahl(); ++i) {
            if (values->EintragMode(i) != modeName)
                continue;
            if (!KeyOf(values->EintragMode(i), values->EintragInstrument(i), values->EintragLocation(i),
                       values->EintragChannel(i), values->EintragSensor(i), values->EintragParameter(i), key))
                continue;
            CEzakeweStore::CEintrag const& record = values->Eintrag(i);
            // Only the two lowest bits of the state select the evaluation mode: a state of 6 gives
            // 2.
            const QEvStoreSValue value(record.value, record.position, QVInstrumentParam::eval_mode_t(record.state & 3u),
                                       record.limit, record.learnedMean);
            m_values->InsertSValue(key, value, CMeasuringUnit(values->EintragEinheit(i)), 1);
            ++count;
        }
    CGtrValMonStore* monitor = m_reader->ValMonChunk();
    if (monitor != nullptr) {
        auto& tracks = m_values->TrackScalarStore();
        for (POSITION pos = monitor->StartVMCs(); pos;) {
            CGtrVMCStore* entry = monitor->NaechstesVMC(pos);
            CSigPairs const* pairs = entry->DieDaten();
            if (pairs == nullptr || pairs->NPaare() == 0 || modeName != entry->Mode())
                continue;
            if (!KeyOf(entry->Mode(), entry->Instrument(), entry->Location(), entry->Channel(), entry->Sensor(),
                       entry->Parameter(), key))
                continue;
            CTriggerStore::CInterval interval;
            const int dimension = tracks.GetTrackInterval(key, interval);
            // Without an interval for this key there are no cells to fill, so the track is
            // skipped; it is neither counted nor listed as unknown.
            if (dimension < 0)
                continue;
            for (unsigned p = 0; p < pairs->NPaare(); ++p) {
                int64_t cell = 0;
                // A point without a cell is left out while the rest of the track is still loaded.
                if (CellOf(interval, unsigned(dimension), pairs->Punkt(p), cell))
                    tracks.InsertValue(key, cell, pairs->Wert(p), pairs->YUnit(), 4, SignalBase::measuring_expire_t(1),
                                       1);
            }
            ++count;
        }
        auto& curveTracks = m_values->TrackCurveStore();
        for (POSITION pos = monitor->StartVMSs(); pos;) {
            CGtrVMSStore* entry = monitor->NaechstesVMS(pos);
            CSigCurveArray const* curves = entry->Kurven();
            if (!entry->KurvenVorhanden() || curves == nullptr || modeName != entry->Mode())
                continue;
            if (!KeyOf(entry->Mode(), entry->Instrument(), entry->Location(), entry->Channel(), entry->Sensor(),
                       entry->Parameter(), key))
                continue;
            CTriggerStore::CInterval interval;
            const int dimension = curveTracks.GetTrackInterval(key, interval);
            if (dimension < 0)
                continue;
            for (unsigned c = 0; c < curves->ALen(); ++c) {
                CSigCurveExt const* curve = curves->Kurve(c);
                int64_t cell = 0;
                // A missing curve leaves its cell untouched, and the following ones keep their own
                // positions because TPos uses the same index.
                if (curve != nullptr && CellOf(interval, unsigned(dimension), curves->TPos(c), cell))
                    curveTracks.InsertValue(key, cell, ToEvaluation(*curve), 1);
            }
            ++count;
        }
    }
    PrWin::Output(PrWin::CatTestResults, L"\t%d %s %s\n", int(count), CairnelLoadString(cairnel_text::ReloadEntries),
                  modeName);
    // Adds up over all modes; DatenEinladen set it to 0 before the first.
    m_loaded += count;
    (void)mode;
    return count > 0;
}
