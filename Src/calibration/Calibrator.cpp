#include "calibration/Calibrator.h"

#include "calibration/CalibrationCommand.h"
#include "calibration/MensorStrings.h"
#include "calibration/MensorWindows.h"
#include "calibration/ProtocolCopy.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ProjectBackupInfo.h"
#include "module-framework/TestRunState.h"

#include "Dunmere/QtParamInstance.h"
#include "Fundrel/DateTimeFormat.h"
#include "Runcible/CentralMessageService.h"
#include "Sibrant/Signal.h"
#include "file-services/FileNames.h"
#include "numeric/NumericFunctions.h"
#include "numeric/RecursiveFilters.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/FileSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

IMPLEMENT_DYNCREATE(CCalibrator, CCalibratorInterface)

namespace {

// Analog channels carry kind 2 in the block's description.
constexpr int kAnalogKind = 2;
constexpr unsigned kMaxAnalysisRate = 1u << 20;

bool SameFile(CString const& a, CString const& b) { return a.CompareNoCase(b) == 0; }

CString CurrentDate() {
    return DateTimeFormat_Imp::UserDefaultFormat(CTime::GetCurrentTime(), DateTimeFormat_Imp::dtf_date_time_min);
}

mensor::MensorWindows* Windows() { return mensor::GetMensorWindows(); }

// True when the value is a number below the limit; NaN and infinities never pass.
bool Below(float value, float limit) { return !(value >= limit); }

}  // namespace

CCalibrator::CCalibrator() : m_power(CSpectrumAnalyser::Half), m_displayed(CSpectrumAnalyser::Half) {
    std::fill(m_power.data(), m_power.data() + CSpectrumAnalyser::Half, 0.0f);
    std::fill(m_displayed.data(), m_displayed.data() + CSpectrumAnalyser::Half, 0.0f);
    // Sized once: the box thread fills them without allocating.
    m_timeCurve.FormatCurve(kFrame, 0.0f, 1.0f / kFrame);
    m_timeCurve.SetZero();
    m_timeCurve.SetName(MensorLoadString(mensor_text::TimeDomainSignal));
    m_spectrumCurve.FormatCurve(CSpectrumAnalyser::Half, 0.0f, 1.0f / CSpectrumAnalyser::Half);
    m_spectrumCurve.SetZero();
    m_spectrumCurve.SetName(MensorLoadString(mensor_text::SpectralDomainSignal));
}

CCalibrator::~CCalibrator() {
    if (mensor::MensorWindows* windows = mensor::GetMensorWindows())
        windows->ForgetCalibrator(*this);
    if (m_callback != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_callback);
}

CString CCalibrator::SettingKey(wchar_t const* suffix) const { return Name() + suffix; }

void CCalibrator::Create(CString const& name, CModule* parent) {
    CCalibratorInterface::Create(name, parent);
    Lookup(lookup::read);
    m_signalSource = dynamic_cast<CCalibratorSignalSource*>(ContainerModule());
    Read();
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CCalibrator::OnInsertCandidate), UserIfName(),
                              nullptr);
        dispatcher->AddClient(mcEndOfTest, this, AsCommandHandler(&CCalibrator::OnEndOfTest), UserIfName(), nullptr);
        dispatcher->AddClient(mcAbortTestRun, this, AsCommandHandler(&CCalibrator::OnEndOfTest), UserIfName(), nullptr);
        dispatcher->AddClient(mcProject, this, AsCommandHandler(&CCalibrator::OnProject), UserIfName(), nullptr);
    }
    if (CCentralMessageService::Available())
        m_callback = CCentralMessageService::RegisterRegularCallback([this] { OnRegularCallback(); }, 333, true);
}

void CCalibrator::Lookup(lookup::mode mode) {
    CCalibratorInterface::Lookup(mode);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    int const m = static_cast<int>(mode);
    ASSERT(m == 1 || m == 2 || m == 3);
    // Mode 3 reads the filter assignments, then the file name as mode 1 does; other modes leave
    // the file name alone.
    if (m == 3)
        ReadFilterAssignments();
    if (m == 2) {
        if (!m_fileNameFromType)
            sea->LookupSetFilename(L"CalibrationXMLFile", m_calibrationFile, CSeaBase::DefaultPath());
    } else if (m == 1 || m == 3) {
        m_calibrationFile =
            sea->LookupGetFilename(L"CalibrationXMLFile", CSeaBase::DefaultPath(), 0, m_calibrationFile);
        m_fileNameFromType = false;
        if (m_testObjectPresent) {
            CString const typeFile = CQtParamInstance().CalibFileName();
            m_fileNameFromType = !typeFile.IsEmpty();
            if (m_fileNameFromType)
                m_calibrationFile = FileIO::withSeparator(FileIO::getFilePath(m_calibrationFile)) + typeFile;
        }
    }
    CString styleSheet = m_styleSheet;
    FileIO::makePathRelative(styleSheet, FileIO::withSeparator(CSeaBase::DefaultLocalsPath()));
    sea->LookupString(m, L"CalibrationXLSFile", styleSheet);
    FileIO::makePathAbsolute(styleSheet, FileIO::withSeparator(CSeaBase::DefaultLocalsPath()));
    m_styleSheet = styleSheet;

    sea->LookupInt(m, SettingKey(L"-SamplingRate"), m_configuredRate);
    sea->LookupBool(m, SettingKey(L"-ShowAllChannels"), m_showAllChannels);
    sea->LookupBool(m, SettingKey(L"-HoldLevelsAfterCalib"), m_holdLevels);
    sea->LookupFloat(m, SettingKey(L"-MinimumAmpliude"), m_minimumAmplitude);
    sea->LookupInt(m, SettingKey(L"-SpecView"), m_specView);
    sea->LookupBool(m, SettingKey(L"-LogScale"), m_logScale);
    sea->LookupBool(m, SettingKey(L"-Warnings"), m_warnings);
    sea->LookupBool(m, SettingKey(L"-AutoInsertRemove"), m_autoInsertRemove);
    // An analysis rate that cannot hold a frame is no rate: the default stays.
    if (m_configuredRate < 2 || m_configuredRate > kMaxAnalysisRate) {
        // Reported once for each value refused, not at every read of the same settings.
        if (m_configuredRate != m_refusedRate)
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"CCalibrator::Lookup(): setting '%s' of %u samples per second is out of range, 5000 "
                          L"taken\n",
                          static_cast<wchar_t const*>(SettingKey(L"-SamplingRate")), m_configuredRate);
        m_refusedRate = m_configuredRate;
        m_configuredRate = 5000;
    }
    // A threshold is a fraction of full scale, 0 to 1; a spectral view one of the three modes.
    // Each refused value is reported once, not at every read of the same settings.
    if (!(m_minimumAmplitude >= 0.0f && m_minimumAmplitude <= 1.0f)) {
        bool const again = m_refusedThreshold == m_minimumAmplitude ||
                           (std::isnan(m_refusedThreshold) && std::isnan(m_minimumAmplitude));
        if (!again)
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"CCalibrator::Lookup(): setting '%s' of %g is no fraction of full scale, 0.01 taken\n",
                          static_cast<wchar_t const*>(SettingKey(L"-MinimumAmpliude")),
                          static_cast<double>(m_minimumAmplitude));
        m_refusedThreshold = m_minimumAmplitude;
        m_minimumAmplitude = 0.01f;
    }
    if (m_specView < 0 || m_specView > 2) {
        if (m_specView != m_refusedSpecView)
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"CCalibrator::Lookup(): setting '%s' of %d is no spectral view, 0 taken\n",
                          static_cast<wchar_t const*>(SettingKey(L"-SpecView")), m_specView);
        m_refusedSpecView = m_specView;
        m_specView = 0;
    }
    m_rateSetting.store(m_configuredRate);
    m_filtersStale.store(1);
}

long CCalibrator::OnSpecialFileSave() {
    if (mensor::MensorWindows* windows = Windows())
        windows->SaveNodeInfoSettings(*this);
    Write();
    return CCalibratorInterface::OnSpecialFileSave();
}

long CCalibrator::OnSpecialShutdown() {
    Write();
    return CCalibratorInterface::OnSpecialShutdown();
}

void CCalibrator::OnPopupDialog() {
    if (mensor::MensorWindows* windows = Windows())
        windows->ShowDialog(*this);
}

int CCalibrator::BuildContextMenu(CMenu* menu) {
    mensor::MensorWindows* windows = Windows();
    if (windows == nullptr || menu == nullptr)
        return 0;
    windows->InsertOptionsEntry(menu);
    return 1;
}

void CCalibrator::ProcessContextMenu(int offset) {
    if (offset == 1)
        ShowOptions();
}

long CCalibrator::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    m_testObjectPresent = true;
    Restart();
    return 0;
}

long CCalibrator::OnEndOfTest(unsigned long, void const*, wchar_t const*, void const*) {
    m_testObjectPresent = false;
    StopCalibration();
    return 0;
}

long CCalibrator::OnProject(unsigned long flags, void const* data, wchar_t const* text, void const*) {
    // The data describe the back-up: the folder it covers is the parent of the project folder.
    auto const* info = static_cast<ProjectBackupInfo const*>(data);
    CString const covered = info != nullptr ? info->srcTopDir : CSeaBase::DefaultPath();
    return BackupCalibrationFile(static_cast<int>(flags), m_calibrationFile, CSeaBase::DefaultPath(), covered,
                                 text != nullptr ? text : L"");
}

bool CCalibrator::Read() {
    if (!m_document.read(m_calibrationFile)) {
        PrWin::Output(CString(L"CCalibrator::Read: Couldn't read calibration values from file '") + m_calibrationFile +
                          L"'\n",
                      PrWin::CatInternal, PrWin::StyleLine);
        return false;
    }
    ReadSources();
    return true;
}

void CCalibrator::ReadSources() {
    std::vector<SCalibrationSpec> sources;
    const xmlnode section = static_cast<CCalibrationSea const&>(m_document).Section(CCalibrationSea::secSources);
    section.List();
    for (xmlnode child = section++; !!child; child = section++) {
        SCalibrationSpec source;
        if (!source.ReadNode(child))
            continue;
        // Kept for its signals, but no run selects a channel with it.
        CString const field = source.Unusable();
        if (!field.IsEmpty())
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"CCalibrator::Read: source '%s' has an unusable %s: no channel is calibrated with it\n",
                          static_cast<wchar_t const*>(source.Name), static_cast<wchar_t const*>(field));
        sources.push_back(source);
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_sources = std::move(sources);
    }
    m_filtersStale.store(1);
    if (mensor::MensorWindows* windows = Windows()) {
        windows->Refill(*this);
        windows->SourcesRead(*this);
    }
}

void CCalibrator::Write() {
    if (!m_fileChanged)
        return;
    m_document.InsertStyleSheet(m_styleSheet);
    m_document.SetTestStand(McGetPlatformName());
    if (m_document.write(m_calibrationFile)) {
        m_fileChanged = false;
        return;
    }
    PrWin::Output(CString(L"CCalibrator::Write(): Couldn't write calibration values to file '") + m_calibrationFile +
                      L"'",
                  PrWin::CatInternal, PrWin::StyleWarning);
}

void CCalibrator::PublishCalibration(int id, float factor, float offset) {
    CResourceSea* messages = CSeaBase::MessagesSea();
    if (messages == nullptr)
        return;
    CString key;
    key.Format(L"%s%d", mcCalibInfo4WavePlayer, id);
    messages->LookupSetFloat(key, factor, 0);
    messages->LookupSetFloat(key, offset, 1);
}

void CCalibrator::Restart() {
    m_ready.store(false);
    StopCalibration();
    CString const previous = m_calibrationFile;
    Lookup(lookup::write);
    Lookup(static_cast<lookup::mode>(3));
    if (!SameFile(previous, m_calibrationFile))
        Read();
    CResourceSea* messages = CSeaBase::MessagesSea();
    bool const playback = messages != nullptr && messages->LookupGetBool(wpWavPlaybackRunning, 0, false);
    bool calibrationOk = messages != nullptr && messages->LookupGetBool(mcCalibrationOK, 0, false);

    CQtParamInstance params;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (auto const& [key, name] : params.ApplicationSignal()) {
            int const id = key.part[0];
            SSignalInfo record;
            bool const found = record.ReadCalibration(m_document, id, name.name);
            for (size_t i = 0; i < m_sources.size(); ++i)
                if (m_sources[i].Name == record.sourceName) {
                    record.sourceIndex = static_cast<int>(i);
                    break;
                }
            if (record.sourceIndex < 0 && !record.sourceName.IsEmpty()) {
                record.sourceName.Empty();
                record.WriteCalibration(m_document);
                m_fileChanged = true;
            }
            record.result = record.sourceIndex >= 0 ? crSource : crNoSource;
            auto property = params.AppSignalProperty().find(QIdx1(id));
            if (property == params.AppSignalProperty().end()) {
                PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                              L"Calibrator::Restart(): No properties found for signal '%s'\n", name.name);
                continue;
            }
            record.logReference = property->second.DbReference;
            m_records[id] = record;
            if (!playback && found) {
                property->second.CalibrationFactor = record.factor;
                property->second.DcOffset = record.dcOffset;
                PublishCalibration(id, record.factor, record.dcOffset);
                calibrationOk = true;
            }
        }
    }
    if (messages != nullptr)
        messages->LookupSetBool(mcCalibrationOK, calibrationOk);
    // The fresh records take their filter groups: the assignments read above went to the records
    // they replaced.
    ReadFilterAssignments();
    {
        std::lock_guard<std::mutex> guard(m_tableLock);
        m_signalTable.clear();
    }
    m_ready.store(true);
}

void CCalibrator::CheckSignals() {
    CQtParamInstance params;
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto const& [key, name] : params.ApplicationSignal()) {
        auto record = m_records.find(key.part[0]);
        auto property = params.AppSignalProperty().find(key);
        if (record == m_records.end() || property == params.AppSignalProperty().end() || !record->second.active)
            continue;
        // Speed signals need no calibration.
        if ((property->second.SensorType & 2) != 0)
            continue;
        SSignalInfo const& r = record->second;
        SCalibrationSpec const* source = SourceOf(r, m_sources);
        if (r.result == crNoSource || source == nullptr) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"Calibrator: No calibration source defined for non-speed signal '%s'\n", name.name);
        } else if (!(source->Unit == property->second.Unit())) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"Calibrator: Non-speed signal '%s' has unit '%s', doesn't match '%s' from source "
                          L"definition\n",
                          name.name, static_cast<wchar_t const*>(property->second.Unit().prefixunit()),
                          static_cast<wchar_t const*>(source->Unit.prefixunit()));
        } else if (r.date.IsEmpty() && m_warnings) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"Calibrator: Non-speed signal '%s' lacks calibration\n", name.name);
        }
    }
}

SCalibrationSpec const* CCalibrator::SourceOf(SSignalInfo const& record,
                                              std::vector<SCalibrationSpec> const& sources) const {
    if (record.sourceIndex < 0 || static_cast<size_t>(record.sourceIndex) >= sources.size())
        return nullptr;
    return &sources[static_cast<size_t>(record.sourceIndex)];
}

std::pair<SSignalInfo*, SCalibrationSpec const*> CCalibrator::RecordAndSource(int id) {
    auto found = m_records.find(id);
    if (found == m_records.end())
        return {nullptr, nullptr};
    return {&found->second, SourceOf(found->second, m_sources)};
}

std::map<int, SSignalInfo> CCalibrator::Records() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_records;
}

std::vector<SCalibrationSpec> CCalibrator::Sources() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_sources;
}

void CCalibrator::SelectSignal(int id) {
    if (id == m_selectedSignal.load())
        return;
    m_selectedSignal = id;
    m_infoWanted.store(true);
    if (mensor::MensorWindows* windows = Windows())
        windows->SelectRow(*this, id);
}

void CCalibrator::RepeatInsert(int mode) {
    if (m_testObjectPresent)
        return;
    m_repeatPending = mode;
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->ProcessCommand(mcAblaufsteuerKommando, 1, nullptr, L"$Repeat");
}

void CCalibrator::SetDialogKind(int kind) {
    if (kind != m_dialogKind) {
        StopCalibration();
        m_dialogKind = kind;
    }
    if (mensor::MensorWindows* windows = Windows())
        windows->ShowMode(*this);
}

bool CCalibrator::SetMarkedForApplying(int id, bool on) {
    std::lock_guard<std::mutex> guard(m_lock);
    auto found = m_records.find(id);
    if (found == m_records.end())
        return false;
    found->second.markedForApplying = on;
    return true;
}

bool CCalibrator::ChooseSource(int id, CString const& name) {
    bool named = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto found = m_records.find(id);
        if (found == m_records.end())
            return false;
        SSignalInfo& record = found->second;
        if (name == record.sourceName)
            return record.sourceIndex >= 0;
        if (name.IsEmpty()) {
            record.sourceIndex = -1;
            record.result = crNoSource;
        } else {
            record.result = crSource;
            for (size_t i = 0; i < m_sources.size(); ++i)
                if (m_sources[i].Name == name) {
                    record.sourceIndex = static_cast<int>(i);
                    named = true;
                    break;
                }
        }
        record.sourceName = name;
        record.WriteCalibration(m_document);
    }
    m_fileChanged = true;
    m_checkSignals.store(true);
    m_filtersStale.store(1);
    return named;
}

bool CCalibrator::EditNewValue(int id, int kind, float value) {
    if (!std::isfinite(value) || kind == modeIdle || (kind != modeZero && !(value > 0.0f)))
        return false;
    StopCalibration();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto [found, source] = RecordAndSource(id);
        if (source == nullptr)
            return false;
        SSignalInfo& record = *found;
        if (kind == modeZero) {
            record.newValues.offset = value;
            record.result = crWithin;
        } else {
            record.newValues.factor = value;
            float const deviation = std::fabs(numeric::todB(value, record.factor, -144.0f));
            record.result = deviation <= source->MaximumDeviation ? crWithin : crBeyond;
        }
        record.markedForApplying = true;
        record.WriteCalibration(m_document);
    }
    m_fileChanged = true;
    return true;
}

CString CCalibrator::BoxChannelName(int id) const {
    std::lock_guard<std::mutex> guard(m_tableLock);
    auto found = m_signalTable.find(id);
    return found != m_signalTable.end() ? std::get<0>(found->second) : CString();
}

void CCalibrator::StartCalibration(int mode) {
    if (mode == modeIdle) {
        StopCalibration();
        return;
    }
    if (mode != modeZero && mode != modeFactor && mode != modeDcFactor)
        return;
    mensor::MensorWindows* windows = Windows();
    if (windows != nullptr)
        windows->SetCalibrating(*this, true);
    bool const first = m_mode.load() == modeIdle;
    std::vector<int> ids;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (first && !m_remoteRun) {
            for (auto& [id, record] : m_records) {
                record.errors.reset();
                record.result = record.sourceIndex >= 0 ? crSource : crNoSource;
                record.markedForApplying = false;
            }
            for (ChannelSlot& slot : m_slots)
                slot.average.frameCount = 0;
        }
        for (auto const& entry : m_records)
            ids.push_back(entry.first);
    }
    if (first && windows != nullptr) {
        windows->ShowMode(*this);
        for (int id : ids)
            windows->UpdateRow(*this, id);
    }
    m_stopRequested.store(false);
    m_mode.store(mode);
}

void CCalibrator::StopCalibration() {
    bool const remote = m_remoteRun;
    m_remoteRun = false;
    m_stopRequested.store(false);
    int const mode = m_mode.load();
    if (mode == modeIdle)
        return;
    int target = -1;
    int kind = -1;
    float value = 0.0f;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (auto& [id, record] : m_records) {
            if (remote && target < 0 && record.selected && record.HasNewValue()) {
                target = id;
                kind = mode == modeZero ? 0 : 1;
                value = mode == modeZero ? record.newValues.offset : record.newValues.factor;
            }
        }
    }
    // The dialog proposes its listed rows while the mode still tells that a run ended.
    if (mensor::MensorWindows* windows = Windows())
        windows->SetCalibrating(*this, false);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Rows with a value within the deviation are proposed for applying.
        for (auto& [id, record] : m_records)
            if (record.result == crWithin)
                record.markedForApplying = true;
        m_mode.store(modeIdle);
    }
    if (m_autoInsertRemove && m_testObjectPresent)
        if (CCommandDispatcher* dispatcher = CommandDispatcher())
            dispatcher->ProcessCommand(mcAblaufsteuerKommando, 7, nullptr, nullptr);
    if (target >= 0 &&
        CQtParamInstance().AppSignalProperty().find(QIdx1(target)) != CQtParamInstance().AppSignalProperty().end())
        SetCalibration(target, kind, value);
}

bool CCalibrator::SelectForCalibration(int id, int mode) {
    if (id == -1)
        return false;
    CQtParamInstance params;
    auto property = params.AppSignalProperty().find(QIdx1(id));
    std::lock_guard<std::mutex> guard(m_lock);
    auto record = m_records.find(id);
    if (record == m_records.end() || property == params.AppSignalProperty().end())
        return false;
    SCalibrationSpec const* source = SourceOf(record->second, m_sources);
    bool const fits = source != nullptr && source->Unusable().IsEmpty() &&
                      (mode == modeZero || (mode == modeFactor && !source->IsDCSource) ||
                       (mode == modeDcFactor && source->IsDCSource));
    record->second.selected = fits && source->Unit == property->second.Unit();
    return fits;
}

bool CCalibrator::HasAcceptedValues() const {
    if (m_mode.load() != modeIdle)
        return false;
    std::lock_guard<std::mutex> guard(m_lock);
    return std::any_of(m_records.begin(), m_records.end(),
                       [](auto const& entry) { return entry.second.HasNewValue() && entry.second.markedForApplying; });
}

bool CCalibrator::WriteProtocolCopy(bool calibrated) {
    SProtocolCopy copy;
    copy.calibrationFile = m_calibrationFile;
    copy.styleSheet = m_styleSheet;
    copy.testStand = McGetPlatformName();
    copy.calibrated = calibrated;
    copy.logScale = m_logScale;
    copy.accepted = HasAcceptedValues();
    CString written;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        written = ::WriteProtocolCopy(m_document, copy, m_records, m_sources, CTime::GetCurrentTime());
    }
    if (written.IsEmpty()) {
        PrWin::Output(CString(L"CCalibrator::WriteProtocolCopy(): Couldn't write the protocol copy next to '") +
                          m_styleSheet + L"'\n",
                      PrWin::CatInternal, PrWin::StyleWarning);
        return false;
    }
    return true;
}

void CCalibrator::ApplyCalibration() {
    WriteProtocolCopy(true);
    CQtParamInstance params;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_document.RemoveSignals();
        CString const now = CurrentDate();
        for (auto& [id, record] : m_records) {
            if (record.HasNewValue() && record.markedForApplying) {
                float const factor = record.newValues.factor;
                float const offset = record.newValues.offset;
                static_cast<SBasicSignalCharacteristics&>(record) = record.newValues;
                record.dcOffset = offset;
                record.date = now;
                auto property = params.AppSignalProperty().find(QIdx1(id));
                if (property != params.AppSignalProperty().end()) {
                    property->second.CalibrationFactor = factor;
                    property->second.DcOffset = offset;
                }
                record.markedForApplying = false;
                record.result = crSource;
                PublishCalibration(id, factor, offset);
            }
            record.WriteCalibration(m_document);
        }
    }
    if (CResourceSea* messages = CSeaBase::MessagesSea())
        messages->LookupSetBool(mcCalibrationOK, true);
    if (m_signalSource != nullptr)
        m_signalSource->UpdateChannelScaling();
    m_fileChanged = true;
    m_filtersStale.store(1);
    // The box uses the values from now on: the file keeps them at once, not only at the next save.
    Write();
}

bool CCalibrator::SetCalibration(int id, int kind, float value) {
    // A factor divides the amplitudes: only one above 0 is usable.
    if (!std::isfinite(value) || (kind == 1 && !(value > 0.0f)))
        return false;
    CQtParamInstance params;
    auto property = params.AppSignalProperty().find(QIdx1(id));
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto [found, source] = RecordAndSource(id);
        if (source == nullptr || (kind != 0 && kind != 1))
            return false;
        SSignalInfo& record = *found;
        float const before = record.factor;
        if (kind == 0) {
            record.dcOffset = value;
            record.newValues.offset = value;
            if (property != params.AppSignalProperty().end())
                property->second.DcOffset = value;
        } else {
            record.factor = value;
            record.newValues.factor = value;
            if (property != params.AppSignalProperty().end())
                property->second.CalibrationFactor = value;
        }
        bool const beyond =
            kind == 1 && !(std::fabs(numeric::todB(value, before, -144.0f)) <= source->MaximumDeviation);
        record.result = beyond ? crBeyond : crWithin;
        record.markedForApplying = true;
    }
    if (m_signalSource != nullptr)
        m_signalSource->UpdateChannelScaling();
    m_filtersStale.store(1);
    return true;
}

bool CCalibrator::ControlCalibration(int id, int kind) {
    if (!m_testObjectPresent || m_remoteRun)
        return false;
    int const mode = kind == 0 ? modeZero : (kind == 1 ? modeDcFactor : -1);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto found = m_records.find(id);
        if (found == m_records.end() || SourceOf(found->second, m_sources) == nullptr || mode < 0)
            return false;
        m_selectedChannelsOnly = true;
        for (auto& [other, record] : m_records)
            record.selected = other == id;
        SSignalInfo& record = found->second;
        record.errors.reset();
        record.result = crSource;
        record.markedForApplying = false;
        for (unsigned i = 0; i < m_channels && i < kSlots; ++i)
            if (m_layoutIds.size() > i && m_layoutIds[i] == id)
                m_slots[i].average.frameCount = 0;
    }
    // The dialog shows the run's kind (a running calibration of another kind stops first).
    SetDialogKind(mode);
    m_remoteRun = true;
    StartCalibration(mode);
    return true;
}

namespace {

void ReportRefusal(wchar_t const* command, CString const& why) {
    PrWin::Output(CString(L"Calibrator: \"") + command + L"\" refused: " + why + L"\n", PrWin::CatCommunication,
                  PrWin::StyleWarning);
}

// The id of a signal of the type with an application-signal property, else -1.
int PropertySignal(CString const& name) {
    CQtParamInstance params;
    int const id = params.ApplicationSignalId(name);
    // The index cuts names: a longer text must not find a signal by its start.
    return id >= 0 && name == params.ApplicationSignalName(id) &&
                   params.AppSignalProperty().find(QIdx1(id)) != params.AppSignalProperty().end()
               ? id
               : -1;
}

// The usable request of a "SetCalib" or "CtrlCalib" text with the id of its signal, or one report.
bool ReadRequest(wchar_t const* command, wchar_t const* text, bool withValue, SCalibrationCommand& request, int& id) {
    CString const why = ReadCalibrationCommand(text, withValue, request);
    if (!why.IsEmpty()) {
        ReportRefusal(command, why);
        return false;
    }
    id = PropertySignal(request.signal);
    if (id < 0) {
        ReportRefusal(command, CString(L"the type has no signal '") + request.signal + L"'");
        return false;
    }
    return true;
}

}  // namespace

bool CCalibrator::CSetCalibRemoteReceiver::OnRemoteMessage(wchar_t const* command) {
    SCalibrationCommand request;
    int id = -1;
    if (!ReadRequest(L"SetCalib", command, true, request, id))
        return false;
    return m_owner.SetCalibration(id, request.kind, request.value);
}

bool CCalibrator::CCtrlCalibRemoteReceiver::OnRemoteMessage(wchar_t const* command) {
    SCalibrationCommand request;
    int id = -1;
    if (!ReadRequest(L"CtrlCalib", command, false, request, id))
        return false;
    return m_owner.ControlCalibration(id, request.kind);
}

bool CCalibrator::CApplyCalibRemoteReceiver::OnRemoteMessage(wchar_t const*) {
    if (!CQtParamInstance().Initialized())
        return false;
    if (mensor::MensorWindows* windows = Windows())
        windows->ApplyCheckedValues(m_owner);
    else
        m_owner.ApplyCalibration();
    return true;
}

void CCalibrator::OnSourceChanged(SCalibrationSpec const& source) {
    StopCalibration();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (size_t i = 0; i < m_sources.size(); ++i) {
            if (m_sources[i].Name != source.Name)
                continue;
            m_sources[i] = source;
            for (auto& [id, record] : m_records)
                if (record.sourceIndex == static_cast<int>(i)) {
                    record.result = crSource;
                    record.markedForApplying = false;
                }
            break;
        }
        source.Write(m_document);
    }
    m_checkSignals.store(true);
    SourcesEdited();
}

void CCalibrator::OnSourceAdded(SCalibrationSpec const& source) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_sources.push_back(source);
        source.Write(m_document);
    }
    SourcesEdited();
}

void CCalibrator::OnSourceRemoved(CString const& name) {
    StopCalibration();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto found =
            std::find_if(m_sources.begin(), m_sources.end(), [&](SCalibrationSpec const& s) { return s.Name == name; });
        if (found == m_sources.end())
            return;
        int const index = static_cast<int>(found - m_sources.begin());
        found->Remove(m_document);
        m_sources.erase(found);
        for (auto& [id, record] : m_records) {
            if (record.sourceIndex == index) {
                record.sourceIndex = -1;
                record.sourceName.Empty();
                record.factor = 1.0f;
                record.result = crNoSource;
                record.date.Empty();
                record.WriteCalibration(m_document);
            } else if (record.sourceIndex > index) {
                --record.sourceIndex;
            }
        }
    }
    SourcesEdited();
}

void CCalibrator::SourcesEdited() {
    m_fileChanged = true;
    m_filtersStale.store(1);
    // The dialog's rows name the sources of their signals.
    if (mensor::MensorWindows* windows = Windows())
        windows->Refill(*this);
}

void CCalibrator::SetCalibrationFile(CString const& path) {
    if (SameFile(path, m_calibrationFile))
        return;
    Write();
    m_calibrationFile = path;
    Lookup(lookup::write);
    Read();
    Restart();
}

bool CCalibrator::SetMinimumAmplitude(float amplitude) {
    if (!std::isfinite(amplitude) || amplitude < 0.0f) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CCalibrator: a threshold of %g is no amplitude, %g kept\n", static_cast<double>(amplitude),
                      static_cast<double>(m_minimumAmplitude));
        return false;
    }
    m_minimumAmplitude = amplitude;
    return true;
}

bool CCalibrator::SetAnalysisRate(unsigned rate) {
    if (rate == m_configuredRate)
        return false;
    if (rate < 2 || rate > kMaxAnalysisRate) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CCalibrator: an analysis rate of %u samples per second is out of range, %u kept\n", rate,
                      m_configuredRate);
        return false;
    }
    m_configuredRate = rate;
    m_rateSetting.store(rate);
    m_filtersStale.store(1);
    return true;
}

void CCalibrator::ShowOptions() {
    if (mensor::MensorWindows* windows = mensor::GetMensorWindows())
        windows->ShowOptions(*this);
}

void CCalibrator::ShowNodeInfo() {
    if (mensor::MensorWindows* windows = Windows())
        windows->ShowNodeInfo(*this);
    m_infoWanted.store(true);
}

void CCalibrator::UpdateNodeInfo() {
    long expected = 0;
    if (!m_infoLock.compare_exchange_strong(expected, 1)) {
        m_infoWanted.store(true);
        return;
    }
    CString const channel = m_infoChannel;
    CString const signal = m_infoSignal;
    m_infoLock.store(0);
    if (mensor::MensorWindows* windows = Windows())
        windows->SetNodeInfoCaption(*this, channel, signal);
}

bool CCalibrator::TryLockCurves() {
    long expected = 0;
    return m_curveLock.compare_exchange_strong(expected, 1);
}

void CCalibrator::ShowSourceOf(int id) {
    SCalibrationSpec record;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto found = m_records.find(id);
        if (found != m_records.end())
            if (SCalibrationSpec const* source = SourceOf(found->second, m_sources))
                record = *source;
    }
    if (mensor::MensorWindows* windows = mensor::GetMensorWindows())
        windows->ShowSourceEditor(*this, record);
}

bool CCalibrator::FindSource(CString const& name, SCalibrationSpec& source) const {
    std::lock_guard<std::mutex> guard(m_lock);
    for (SCalibrationSpec const& s : m_sources)
        if (s.Name == name) {
            source = s;
            return true;
        }
    return false;
}

void CCalibrator::RequestStop() {
    if (m_stopRequested.exchange(true))
        return;
    CCentralMessageService::ScheduleDelayedMessage([this] {
        if (m_stopRequested.load())
            StopCalibration();
    });
}

// ---- The signal path (box thread) -------------------------------------------------------------

void CCalibrator::ResetCalibrationLayout() { m_lastSignalId.store(0); }

void CCalibrator::NewLayout(CSignalBase const& block, unsigned channels, unsigned n) {
    if (m_mode.load() != modeIdle)
        RequestStop();
    m_checkSignals.store(true);
    CDescription const& description = block.description();
    float const dt = description.X(0).delta();
    m_xUnit = description.X(0).unit();
    for (auto& [key, filter] : m_filterCollection.Filters())
        filter->delta(dt);
    unsigned const length = m_downsampling.FilterLen();
    m_historyBlocks = std::max(length / (2 * n) + 1, 1u);
    m_skipBlocks = 2 * m_historyBlocks + 1;
    m_channels = std::min(channels, kSlots);
    m_blockLength = n;
    m_samplesReady = 0;
    m_phase = 0.0f;
    m_layoutIds.assign(m_channels, -1);
    for (unsigned i = 0; i < kSlots; ++i) {
        ChannelSlot& slot = m_slots[i];
        // The conversion stays until the box system's table gives the channel's signal anew.
        float const scale = slot.info.scale;
        float const factor = slot.info.factor;
        float const dcOffset = slot.info.dcOffset;
        bool const acCoupled = slot.info.acCoupled;
        slot.info.Reset();
        slot.info.scale = scale;
        slot.info.factor = factor;
        slot.info.dcOffset = dcOffset;
        slot.info.acCoupled = acCoupled;
        slot.average.Reset();
        slot.id = -1;
        slot.first = false;
        if (i >= m_channels) {
            slot.raw.free();
            slot.downsampled.free();
            continue;
        }
        CYChannelDescription const& y = description.Y(i);
        slot.id = y.AppSigId();
        slot.unit = y.unit();
        m_layoutIds[i] = slot.id;
        slot.info.active = y.kind() == kAnalogKind && slot.id != -1;
        slot.first = slot.info.active &&
                     std::find(m_layoutIds.begin(), m_layoutIds.begin() + i, slot.id) == m_layoutIds.begin() + i;
        slot.highPass = 0.0f;
        slot.peak = 0.0f;
        slot.raw.alloc((2 * m_historyBlocks + 1) * n);
        std::fill(slot.raw.data(), slot.raw.data() + slot.raw.size(), 0.0f);
        if (slot.info.active) {
            slot.downsampled.alloc(n + kPendingFrames * kFrame + 2);
            std::fill(slot.downsampled.data(), slot.downsampled.data() + slot.downsampled.size(), 0.0f);
            if (m_selectedSignal < 0)
                m_selectedSignal = slot.id;
        }
    }
    if (channels > kSlots)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CCalibrator: a block of %u channels: only the first %u are analysed\n", channels, kSlots);
    m_lastSignalId.store(block.id());
    m_infoWanted.store(true);
    if (TryLockCurves()) {
        m_timeCurve.SetItemId(static_cast<int>(block.id()));
        m_spectrumCurve.SetItemId(static_cast<int>(block.id()));
        UnlockCurves();
    }
    m_layoutChanged.store(1);
}

void CCalibrator::Rebuild(float dt) {
    m_sourcesCopy = m_sources;
    m_analysisRate = m_rateSetting.load();
    double const inputRate = 1.0 / dt;
    if (inputRate < m_analysisRate)
        m_analysisRate = static_cast<unsigned>(inputRate);
    m_ratio = static_cast<float>(inputRate / m_analysisRate);
    for (auto& [index, group] : m_filterCollection.FilterGroups())
        group.fill(m_filterCollection.Filters(), false);
    std::lock_guard<std::mutex> table(m_tableLock);
    m_boxHighPass = m_highPassCoefficient;
    for (unsigned i = 0; i < m_channels; ++i) {
        ChannelSlot& slot = m_slots[i];
        if (!slot.info.active || !slot.first)
            continue;
        auto record = m_records.find(slot.id);
        auto entry = m_signalTable.find(slot.id);
        if (record == m_records.end() || entry == m_signalTable.end())
            continue;
        float const scale = std::get<1>(entry->second);
        slot.info.acCoupled = std::get<2>(entry->second);
        slot.info.scale = std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
        slot.info.factor = record->second.factor;
        slot.info.dcOffset = record->second.dcOffset;
        slot.DropFilter();
        CString const& name = record->second.filterGroup;
        if (name.IsEmpty())
            continue;
        auto const group = m_filterCollection.FilterGroups().find(name.GetString());
        if (group == m_filterCollection.FilterGroups().end() || group->second.biquad().empty())
            continue;
        // The box thread filters with a copy of its own: the main thread may read the definition
        // file again meanwhile.
        slot.filter = group->second;
        if (slot.filter.init(&slot.filterState, &slot.filterDelay) != ippStsNoErr) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"CCalibrator: filter group '%s' of signal %d cannot be set up; the signal runs unfiltered\n",
                          name.GetString(), slot.id);
            slot.DropFilter();
        }
    }
    m_dialogRefresh.store(true);
}

void CCalibrator::Convert(uint32_t const* words, unsigned stride, unsigned n) {
    size_t const history = 2 * static_cast<size_t>(m_historyBlocks) * n;
    float const gain = m_boxHighPass;
    for (unsigned c = 0; c < m_channels; ++c) {
        ChannelSlot& slot = m_slots[c];
        if (!slot.info.active)
            continue;
        float* raw = slot.raw.data();
        std::memmove(raw, raw + n, history * sizeof(float));
        float* last = raw + history;
        float const factor = std::ldexp(1.0f, -31) / slot.info.scale;
        float peak = 0.0f;
        for (unsigned i = 0; i < n; ++i) {
            last[i] = static_cast<float>(static_cast<int32_t>(words[static_cast<size_t>(i) * stride + c])) * factor;
            peak = std::max(peak, std::fabs(last[i]));
        }
        slot.peak = peak;
        if (slot.info.acCoupled) {
            DVL::AcFilterIp(last, gain, 1.0f - gain, &slot.highPass, n);
        } else {
            for (unsigned i = 0; i < n; ++i)
                last[i] -= slot.info.dcOffset;
        }
        if (slot.filterState != nullptr)
            slot.filter.process(last, n, slot.filterState, slot.filterDelay);
    }
}

void CCalibrator::ChannelSlot::DropFilter() {
    Filter::FreeDelayLine(filterDelay);
    filterDelay = nullptr;
    filterState = nullptr;
    filter = Filter::CFilterGroup();
}

void CCalibrator::ReadFilterAssignments() {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    CResourceList list(sea, Filter::filterlist_name);
    bool enabled = false;
    for (bool more = list.GotoHead(); more && list.IsValid() && !enabled; more = list.GotoNext())
        if (CResourceEntry* line = list.GetCurrentLine())
            enabled = line->GetBoolFb(1, false);
    std::lock_guard<std::mutex> guard(m_lock);
    if (enabled) {
        CString name = m_filterCollection.FilterGroupDefinitionFileName();
        sea->LookupString(lookup::readonly, Filter::filtergroupdef_name, name, 0);
        CString path = name;
        if (!path.IsEmpty() && !FileIO::isAbsolutePath(path))
            FileIO::makePathAbsolute(path, CSeaBase::DefaultPath());
        // The document engine takes the file system's form ('/' separators); a relative name and
        // the prototype files it names are found in the project's folder.
        if (!path.IsEmpty())
            path = platform::FromNativePath(platform::NativePath(path));
        if (!path.IsEmpty() && path != m_filterCollection.FilterGroupDefinitionFileName()) {
            m_filterCollection.FilterGroupDefinitionFileName() = path;
            m_filterCollection.BaseFolder() = CSeaBase::DefaultPath();
            m_filterCollection.ReadFilterGroupDefinitionFile(true);
        }
        CQtParamInstance params;
        for (bool more = list.GotoHead(); more && list.IsValid(); more = list.GotoNext()) {
            CResourceEntry* line = list.GetCurrentLine();
            if (line == nullptr)
                continue;
            if (line->NValues() < 4)
                line->SetInt(-1, 3);
            CString const group = line->GetStringFb(2, L"");
            if (group.IsEmpty())
                continue;
            bool on = line->GetBoolFb(1, false);
            if (on &&
                m_filterCollection.FilterGroups().find(group.GetString()) == m_filterCollection.FilterGroups().end()) {
                on = false;
                line->SetBool(false, 1);
            }
            int id = line->GetIntFb(3, -1);
            if (id == -1)
                id = params.ApplicationSignalId(line->GetStringFb(0, L""));
            auto const record = m_records.find(id);
            if (record != m_records.end())
                record->second.filterGroup = on ? group : CString();
        }
    }
    m_filtersStale.store(1);
}

void CCalibrator::OnCalibrationBlock(CSignalBase const* signal) {
    auto const* block = dynamic_cast<CTypedSignal<uint32_t> const*>(signal);
    if (block == nullptr)
        return;
    CDescription const& description = block->description();
    unsigned const channels = block->channels();
    int const length = description.XDims() > 0 ? description.X(0).size() : 0;
    float const dt = description.XDims() > 0 ? description.X(0).delta() : 0.0f;
    unsigned const n = length > 0 ? static_cast<unsigned>(length) : 0u;
    // Blocks that cannot be analysed: no samples, no channels, no usable sample interval, or fewer
    // words than the description announces.
    bool const usable = n > 0 && channels > 0 && std::isfinite(dt) && dt > 0.0f && 1.0 / dt >= 2.0 &&
                        block->elements() >= static_cast<size_t>(n) * channels && n <= (1u << 20);
    if (!usable) {
        if (!m_shapeReported)
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"CCalibrator: a block of %u channels with %d samples cannot be analysed\n", channels,
                          length);
        m_shapeReported = true;
        return;
    }
    bool const newLayout =
        block->id() != m_lastSignalId.load() || n != m_blockLength || std::min(channels, kSlots) != m_channels;
    bool const running = m_mode.load() != modeIdle;
    if (!newLayout && (!m_ready.load() || m_layoutChanged.load() != 0 || !(running || m_windowsOpen.load())))
        return;
    // The channel figures, records and sources are the main thread's while it holds them. The
    // box thread never waits: a new layout is then taken with a later block, and frames wait in
    // the downsampled buffers; conversion and downsampling use only the box thread's own data.
    std::unique_lock<std::mutex> guard(m_lock, std::try_to_lock);
    // A new layout, also when the shape changed under the same id.
    if (newLayout) {
        if (guard.owns_lock()) {
            m_shapeReported = false;
            NewLayout(*block, channels, n);
        }
        return;
    }
    long stale = 1;
    if (guard.owns_lock() && m_filtersStale.compare_exchange_strong(stale, 0))
        Rebuild(dt);

    Convert(block->begin(), channels, n);
    if (m_skipBlocks != 0) {
        --m_skipBlocks;
        return;
    }
    unsigned const capacity = n + kPendingFrames * kFrame + 2;
    // The most one block yields: n samples at a ratio of 1, and one for the carried phase.
    if (m_samplesReady + n + 1 > capacity)
        return;
    float phase = m_phase;
    unsigned produced = 0;
    size_t const offset = static_cast<size_t>(m_historyBlocks) * n;
    for (unsigned c = 0; c < m_channels; ++c) {
        ChannelSlot& slot = m_slots[c];
        if (!slot.info.active)
            continue;
        float carry = m_phase;
        produced = m_downsampling.Downsampling(slot.downsampled.data() + m_samplesReady, slot.raw.data() + offset, n,
                                               m_ratio, carry, 1.0f);
        phase = carry;
    }
    m_phase = phase;
    m_samplesReady = std::min(m_samplesReady + produced, capacity);
    if (!guard.owns_lock())
        return;

    unsigned frame = 0;
    for (; m_samplesReady >= kFrame; m_samplesReady -= kFrame, ++frame)
        AnalyseFrame(frame);
    HandOver(frame);
    for (unsigned c = 0; c < m_channels && frame > 0; ++c) {
        ChannelSlot& slot = m_slots[c];
        if (slot.info.active)
            std::memmove(slot.downsampled.data(), slot.downsampled.data() + frame * kFrame,
                         m_samplesReady * sizeof(float));
    }
}

void CCalibrator::HandOver(unsigned frames) {
    int const selected = m_selectedSignal.load();
    unsigned c = 0;
    while (c < m_channels && !(m_slots[c].id == selected && m_slots[c].info.active))
        ++c;
    if (c == m_channels)
        return;
    ChannelSlot const& slot = m_slots[c];
    auto found = m_records.find(selected);
    if (m_infoWanted.load() && found != m_records.end()) {
        long expected = 0;
        // The curves' units go with the texts; both wait for a later block while the main
        // thread holds either.
        bool const info = m_infoLock.compare_exchange_strong(expected, 1);
        bool const curves = info && TryLockCurves();
        if (info && !curves)
            m_infoLock.store(0);
        if (curves) {
            m_timeCurve.XUnit() = m_xUnit;
            m_timeCurve.YUnit() = slot.unit;
            m_spectrumCurve.XUnit() = m_xUnit;
            m_spectrumCurve.XUnit().invert();
            m_spectrumCurve.YUnit() = slot.unit;
            m_spectrumCurve.YUnit().power(2);
            UnlockCurves();
            {
                std::lock_guard<std::mutex> table(m_tableLock);
                auto entry = m_signalTable.find(selected);
                m_infoChannel = entry != m_signalTable.end() ? std::get<0>(entry->second) : CString();
            }
            m_infoSignal = found->second.signalName;
            m_infoWanted.store(false);
            m_infoLock.store(0);
            // Taken by the posted call, or by the next tick where nothing is posted.
            m_infoPending.store(true);
            CCentralMessageService::ScheduleMessage([this] {
                if (m_infoPending.exchange(false))
                    UpdateNodeInfo();
            });
        }
    }
    if (frames == 0 || !m_curvesWanted.load() || !TryLockCurves())
        return;
    float const factor = slot.info.factor != 0.0f && std::isfinite(slot.info.factor) ? slot.info.factor : 1.0f;
    float const g = 1.0f / factor;
    float* time = m_timeCurve.FDataA();
    for (unsigned i = 0; i < kFrame; ++i)
        time[i] = slot.downsampled.data()[i] * g;
    SCalibrationSpec const* source = found != m_records.end() ? SourceOf(found->second, m_sourcesCopy) : nullptr;
    float const gain = g * g * (source != nullptr && !source->IsPeakAmplitude ? 0.5f : 1.0f);
    float* spectrum = m_spectrumCurve.FDataA();
    for (unsigned i = 0; i < CSpectrumAnalyser::Half; ++i)
        spectrum[i] = m_displayed.data()[i] * gain;
    float const rate = static_cast<float>(m_analysisRate);
    m_timeCurve.SetXMinMax(0.0f, static_cast<float>(kFrame) / rate);
    m_spectrumCurve.SetXMinMax(0.0f, rate / 2.0f);
    m_curvesWanted.store(false);
    UnlockCurves();
}

void CCalibrator::AnalyseFrame(unsigned frame) {
    bool const running = m_mode.load() != modeIdle;
    bool allDone = true;
    for (unsigned c = 0; c < m_channels; ++c) {
        ChannelSlot& slot = m_slots[c];
        if (!slot.info.active || !slot.first)
            continue;
        auto found = m_records.find(slot.id);
        if (found == m_records.end())
            continue;
        SSignalInfo& record = found->second;
        SCalibrationSpec const* source = SourceOf(record, m_sourcesCopy);
        float const* samples = slot.downsampled.data() + static_cast<size_t>(frame) * kFrame;
        slot.info.peakLevel = slot.peak;
        m_analyser.MeasureTimeDomain(samples, source, slot.info);
        m_analyser.ComputePowerSpectrum(m_power.data(), samples);
        if (slot.id == m_selectedSignal)
            std::copy(m_power.data(), m_power.data() + CSpectrumAnalyser::Half, m_displayed.data());
        m_analyser.AnalyseSpectrum(m_power.data(), m_analysisRate, source, slot.info);
        if (!running)
            slot.average.frameCount = 0;
        slot.average.Accumulate(source != nullptr ? source->Averaging : 0, slot.info);
        record.errors.reset();
        if (source == nullptr)
            continue;
        CheckAndComplete(slot, record, *source);
        if (running && record.selected && !record.HasNewValue())
            allDone = false;
    }
    ++m_framesAnalysed;
    if (running && allDone && (!m_selectedChannelsOnly || m_remoteRun))
        RequestStop();
}

void CCalibrator::CheckAndComplete(ChannelSlot& slot, SSignalInfo& record, SCalibrationSpec const& source) {
    SAverSignalCharacteristics& average = slot.average;
    int const mode = m_mode.load();
    float const amplitude = source.DoSpectralCalibration ? average.narrowBandAmplitude : average.amplitude;
    if (mode != modeZero) {
        if (Below(average.peakLevel * slot.info.scale, source.MinimumAmplitude * 0.01f))
            record.errors.set(ceTooLow);
        if (!IsStable(amplitude, average.amplitudeReference, source.AmplitudeStability * 0.01f))
            record.errors.set(ceAmplitudeUnstable);
        if (source.DoSpectralCalibration) {
            if (!(std::pow(10.0f, source.MinimumSNR * 0.05f) * average.noiseAmplitude <= average.narrowBandAmplitude))
                record.errors.set(ceSnr);
            if (!(average.distortion <= source.MaximumDistortion))
                record.errors.set(ceDistortion);
            if (source.CalibratorFrequency == 0.0f) {
                if (!IsStable(average.signalFrequency, average.frequencyReference, source.FrequencyStability * 0.01f))
                    record.errors.set(ceFrequencyUnstable);
            } else if (!(average.noiseAmplitude <= amplitude)) {
                record.errors.set(ceOtherComponent);
            }
        }
    }
    if (record.errors.none())
        record.status = csGood;
    else if (record.errors.test(ceTooLow))
        record.status = csTooLow;
    else if (record.errors.test(ceOtherComponent))
        record.status = csOtherComponent;
    else if (record.errors.test(ceSnr) || record.errors.test(ceDistortion))
        record.status = csNoisy;
    else if (record.errors.test(ceFrequencyUnstable))
        record.status = csFrequencyUnstable;
    else
        record.status = csAmplitudeUnstable;

    if (mode == modeIdle || record.HasNewValue() || !record.selected)
        return;
    if (record.errors.any()) {
        float const frequency = average.signalFrequency;
        average.Reset();
        average.frequencyReference = frequency;
        average.amplitudeReference = amplitude;
        return;
    }
    if (average.frameCount <= source.Averaging)
        return;
    // The figures of the result: the record's, levels already in the signal's unit.
    static_cast<SBasicSignalCharacteristics&>(record.newValues) = record;
    record.newValues.factor = record.factor;
    record.newValues.offset = record.dcOffset;
    float oldValue = 0.0f;
    float newValue = 0.0f;
    if (mode == modeZero) {
        record.newValues.offset = average.offset;
        oldValue = record.dcOffset;
        newValue = record.newValues.offset;
    } else {
        // The source's level in the unit of the block's channel.
        float const reference = source.AmplitudeIn(slot.unit);
        // A source of another unit (or of no level) gives no factor: the record is left out.
        if (!(reference > 0.0f) || !std::isfinite(reference) || !std::isfinite(amplitude) || !(amplitude > 0.0f)) {
            record.selected = false;
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"Calibrator: source '%s' gives no level in the unit of signal '%s': no new factor\n",
                          static_cast<wchar_t const*>(source.Name), static_cast<wchar_t const*>(record.signalName));
            return;
        }
        record.newValues.factor = amplitude / reference;
        oldValue = record.factor;
        newValue = record.newValues.factor;
    }
    float const change = source.IsDCSource ? std::fabs(1.0f - newValue / oldValue) * 100.0f
                                           : std::fabs(numeric::todB(oldValue, newValue, -144.0f));
    record.result = change <= source.MaximumDeviation ? crWithin : crBeyond;
}

void CCalibrator::OnRegularCallback() {
    mensor::MensorWindows* const shown = Windows();
    bool const consumed = !m_curvesWanted.load();
    bool const nodeInfo = shown != nullptr && shown->NodeInfoOpen(*this);
    m_curvesWanted.store(nodeInfo || (shown != nullptr && shown->DialogOpen(*this)));
    if (m_layoutChanged.exchange(0) != 0) {
        std::lock_guard<std::mutex> guard(m_tableLock);
        m_signalTable.clear();
    }
    bool tableEmpty = false;
    {
        std::lock_guard<std::mutex> guard(m_tableLock);
        tableEmpty = m_signalTable.empty();
    }
    if (tableEmpty && m_signalSource != nullptr && m_ready.load()) {
        CCalibratorSignalSource::Channels const channels = m_signalSource->CalibrationChannels();
        std::lock_guard<std::mutex> guard(m_tableLock);
        m_signalTable = channels.channels;
        m_highPassCoefficient = std::isfinite(channels.highPassCoefficient) ? channels.highPassCoefficient : 0.0f;
        if (!m_signalTable.empty())
            m_filtersStale.store(1);
    }
    if (m_ready.load() && m_filtersStale.load() == 0) {
        std::lock_guard<std::mutex> guard(m_lock);
        for (auto& [id, record] : m_records)
            record.active = false;
        for (unsigned c = 0; c < m_channels; ++c) {
            ChannelSlot const& slot = m_slots[c];
            auto found = m_records.find(slot.id);
            if (!slot.info.active || !slot.first || found == m_records.end())
                continue;
            SSignalInfo& record = found->second;
            record.TakeFigures(slot.info);
            float const factor = record.factor != 0.0f ? record.factor : 1.0f;
            record.amplitude /= factor;
            record.narrowBandAmplitude /= factor;
            record.noiseAmplitude /= factor;
            if (Below(record.peakLevel * record.scale, m_minimumAmplitude) && m_dialogKind == modeFactor &&
                record.status != csNotAnalysed)
                record.status = csTooLow;
        }
    }
    if (m_stopRequested.load())
        StopCalibration();
    mensor::MensorWindows* windows = Windows();
    if (m_dialogRefresh.exchange(false) && windows != nullptr) {
        windows->Refill(*this);
        if (m_repeatPending != 0 && m_autoInsertRemove)
            windows->CalibrateSelection(*this);
        m_repeatPending = 0;
    }
    if (m_infoPending.exchange(false))
        UpdateNodeInfo();
    if (consumed && nodeInfo && TryLockCurves()) {
        windows->UpdateNodeInfo(*this);
        UnlockCurves();
    }
    // While a run goes on, the windows show the last selected signal whose source looks good.
    if (m_mode.load() != modeIdle) {
        int shown = -1;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            for (auto const& [id, record] : m_records)
                if (record.selected && record.status == csGood)
                    shown = id;
        }
        if (shown >= 0)
            SelectSignal(shown);
    }
    if (m_checkSignals.exchange(false))
        CheckSignals();
    if (windows != nullptr) {
        m_windowsOpen.store(m_windowsForced || windows->DialogOpen(*this) || nodeInfo);
        windows->UpdateValues(*this, false);
    }
}
