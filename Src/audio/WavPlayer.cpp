// The wave player's main-thread side: settings, files and playlists, the replay's publications,
// the remote control and the worker's notifications.

#include "audio/WavPlayer.h"

#include "audio/AudioFileHelper.h"
#include "audio/SondrelStrings.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"
#include "module-framework/ThreadHead.h"
#include "module-framework/TrainWires.h"

#include "file-services/FileNames.h"
#include "file-services/FileOperations.h"

#include "Dunmere/QtParamInstance.h"

#include "Sibrant/Description.h"

#include "Fundrel/DateTimeFormat.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/CommandLine.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cwchar>
#include <list>
#include <thread>

IMPLEMENT_DYNCREATE(CWavPlayerModuleT, CSpecialModeClient)

namespace {

sondrel::WavPlayerWindows* g_wavPlayerWindows = nullptr;

constexpr wchar_t kRemoteControl[] = L"WavPlayerRemoteControl";
// Strings of the library's table.
constexpr unsigned kPlaybackText = 22;     // "Playback"
constexpr unsigned kStartFailedText = 68;  // "Unable to start playback\nbecause an error occured (%d)."
constexpr unsigned kUnknownIdsText = 82;   // "These signal ids are coded in the wave file, ..."
// Folders the archive's file name is made relative to, when the settings name none.
constexpr wchar_t kSoundFolders[] = L"WavPlayerArchiveFolders";

bool IsFolder(CString const& path) {
    DWORD const attributes = path.IsEmpty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

namespace sondrel {

void RegisterWavPlayerWindows(WavPlayerWindows* windows) { g_wavPlayerWindows = windows; }

WavPlayerWindows* GetWavPlayerWindows() { return g_wavPlayerWindows; }

}  // namespace sondrel

CWavPlayerModuleT::CWavPlayerModuleT() : m_readBuffer(kReadBufferBytes) {
    m_props.resize(2);
    for (unsigned k = 0; k < 2; ++k) {
        m_props[k].m_name = SondrelLoadString(k == 0 ? sondrel_text::Left : sondrel_text::Right);
        m_props[k].m_unit = CMeasuringUnit(12);
        m_props[k].m_signalId = int(k + 1);
    }
    auto const worker = [this](CSimpleDataPacket const& packet) { OnWorkerPacket(packet); };
    m_commandPacket.SetDelegate(worker);
    m_tickPacket.SetDelegate(worker);
    m_notifyPacket.SetDelegate([this](CSimpleDataPacket const& packet) { OnNotification(packet); });
    m_timer.SetDelegate([this] { OnTimerTick(); }, 0);
    LARGE_INTEGER frequency;
    if (::QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0) {
        m_perfFrequency = frequency.QuadPart;
        m_msPerTick = 1000.0 / double(m_perfFrequency);
    }
}

CWavPlayerModuleT::~CWavPlayerModuleT() {
    m_timer.Release();
    if (sondrel::WavPlayerWindows* windows = sondrel::GetWavPlayerWindows())
        windows->Forget(*this);
}

void CWavPlayerModuleT::Create(CString const& name, CModule* parent) {
    CSpecialModeClient::Create(name, parent);
    LookupSettings(lookup::read);
    m_blockFramesSetting = 0;
}

long CWavPlayerModuleT::OnSpecialCreate() {
    m_threadHead = CThreadHead::FindMyThreadHead(*this);
    if (m_threadHead == nullptr) {
        AfxMessageBox(L"Configuration Error:\nWavPlayerModule not below ThreadHead!", MB_OK | MB_ICONSTOP);
        return 0;
    }
    m_threadServer = m_threadHead;
    m_threadHead->RegisterThreadClient(this);
    m_outputWire = CtOutputWire::FindAndConnectOutWire(this, L"", 0);
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(kRemoteControl, this, AsCommandHandler(&CWavPlayerModuleT::OnRemoteControlCb),
                              UserIfName(), nullptr);
    return 0;
}

long CWavPlayerModuleT::OnSpecialShutdown() {
    m_timer.Release();
    m_infoFile.Close(false);
    LookupSettings(lookup::write);
    return 0;
}

long CWavPlayerModuleT::OnSpecialFileSave() {
    LookupSettings(lookup::write);
    return 0;
}

void CWavPlayerModuleT::LookupParams(int mode) { LookupSettings(mode); }

void CWavPlayerModuleT::LookupSettings(int mode) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    CResourceSea* status = CSeaBase::StatusSea();
    CString key;
    if (status != nullptr) {
        key.Format(L"%s-WavFile", Name().GetString());
        status->LookupFilename(mode, key, m_path, CSeaBase::DefaultPath(), 0);
        if (mode == lookup::write) {
            status->ReplaceNonList(L"WavPlayer-RecentFiles");
            CResourceList list(status, L"WavPlayer-RecentFiles");
            list.RemoveAll();
            for (CString const& path : m_recent)
                list.AddLineTail()->SetText(path, 0);
        } else {
            CResourceList list(status, L"WavPlayer-RecentFiles");
            std::vector<CString> recent;
            for (bool more = list.GotoHead(); more && recent.size() < size_t(kRecentFiles); more = list.GotoNext())
                if (CResourceEntry* line = list.GetCurrentLine())
                    recent.push_back(line->GetString(0));
            if (!recent.empty())
                m_recent = recent;
        }
    }
    if (application == nullptr)
        return;
    Options& o = m_options;
    key.Format(L"%s-AusgabeFormat", Name().GetString());
    application->LookupInt(mode, key, m_blockFramesSetting, 0);
    application->LookupBool(mode, key, m_swapSetting, 1);
    application->LookupInt(mode, key, m_speedSetting, 2);
    key.Format(L"%s-AutoAblauf", Name().GetString());
    application->LookupBool(mode, key, m_autoPlayback, 0);
    for (unsigned i = 0; i < unsigned(kCommandKinds); ++i)
        application->LookupBool(mode, key, m_kinds[i], i + 1);
    key.Format(L"%s-AutoAblaufOptionen", Name().GetString());
    application->LookupInt(mode, key, o.logCuePoints, 0);
    application->LookupInt(mode, key, o.noArchive, 1);
    int unused = 1;
    application->LookupInt(mode, key, unused, 2);
    application->LookupInt(mode, key, o.blockSpsCommands, 3);
    key.Format(L"%s-AutoTypSernr", Name().GetString());
    application->LookupInt(mode, key, o.typeOverride, 0);
    application->LookupString(mode, key, o.typeText, 1);
    application->LookupInt(mode, key, o.serialOverride, 2);
    application->LookupString(mode, key, o.serialText, 3);
    application->LookupInt(mode, key, o.timestampOverride, 4);
    key.Format(L"%s-AbspielOptionen", Name().GetString());
    application->LookupInt(mode, key, o.directMonitor, 0);
}

void CWavPlayerModuleT::OnPopupDialog() {
    if (sondrel::WavPlayerWindows* windows = sondrel::GetWavPlayerWindows())
        windows->Show(*this);
}

void CWavPlayerModuleT::OnUserIfCommand(int id) {
    if (id < 1)
        OnPopupDialog();
}

void CWavPlayerModuleT::RefreshWindow() {
    if (sondrel::WavPlayerWindows* windows = sondrel::GetWavPlayerWindows())
        if (windows->IsOpen(*this))
            windows->Refresh(*this);
}

void CWavPlayerModuleT::SendWorker(int command, int key, wchar_t const* text) {
    if (m_threadHead == nullptr)
        return;
    m_commandPacket.SetNumArg(command);
    m_commandPacket.SetKeyArg(key);
    m_commandPacket.SetStrArg(text);
    m_threadHead->SendMessagesWorkerThread(m_commandPacket, 0);
}

void CWavPlayerModuleT::Dispatch(wchar_t const* command, unsigned long number, intptr_t data, wchar_t const* text) {
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->ProcessCommand(command, number, reinterpret_cast<void const*>(data), text);
}

void CWavPlayerModuleT::FlowCommand(int code, int parameter, wchar_t const* text) {
    Dispatch(mcWaveAblaufsteuerKommando, static_cast<unsigned long>(code), parameter, text);
}

// ---- Files ----

bool CWavPlayerModuleT::CheckWaveFile(CString const& path, bool report) {
    CAudioFile probe;
    bool const ok = probe.OpenGetInfos(path, report ? static_cast<unsigned long>(CAudioFile::openReportBox) : 0ul);
    probe.Close(false);
    return ok;
}

bool CWavPlayerModuleT::PrepareFile(CString const& path, bool reloadProperties, bool report) {
    if (!m_infoFile.OpenGetInfos(path, report ? static_cast<unsigned long>(CAudioFile::openReportBox) : 0ul))
        return false;
    unsigned const channels = m_infoFile.NumChannels();
    // A signal describes at most this many channels.
    if (channels > SDescriptionPOD::slots) {
        m_infoFile.Close(false);
        if (report) {
            CString text;
            text.Format(L"%s:\n%u channels; a replay carries at most %u.", path.GetString(), channels,
                        SDescriptionPOD::slots);
            AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        }
        return false;
    }
    if (channels > m_props.size()) {
        m_props.assign(channels, AudioFile::CAudioChannelProps());
        for (unsigned k = 0; k < channels; ++k)
            m_props[k].m_signalId = int(k + 1);
        reloadProperties = true;
    }
    if (m_options.calibSourceChanged) {
        reloadProperties = true;
        m_options.calibSourceChanged = false;
    }
    if (reloadProperties) {
        ++m_channelsReloaded;
        m_channelCount = channels;
        for (unsigned k = 0; k < channels; ++k) {
            if (k < m_infoFile.NumChannelProps()) {
                m_props[k] = m_infoFile.ChannelProps(k);
            } else {
                m_props[k] = AudioFile::CAudioChannelProps();
                m_props[k].m_signalId = int(k + 1);
            }
            m_props[k].m_sourceIdx = -1;
        }
        RebuildCuePointMenu();
        SetPlaylistCounter();
    }
    if (m_blockFramesSetting == 0)
        m_blockFramesSetting = m_infoFile.OrigSrcBlocklen();
    RefreshWindow();
    return true;
}

void CWavPlayerModuleT::SetPlaylistCounter() {
    if (m_playlist.size() >= 2)
        m_playlistCounter.Format(L"%d/%u", m_playlistIndex, unsigned(m_playlist.size()));
    else
        m_playlistCounter = L"OK";
}

void CWavPlayerModuleT::AddRecentFile(CString const& path) {
    if (std::find(m_recent.begin(), m_recent.end(), path) != m_recent.end())
        return;
    m_recent.insert(m_recent.begin(), path);
    if (m_recent.size() > size_t(kRecentFiles))
        m_recent.resize(size_t(kRecentFiles));
}

bool CWavPlayerModuleT::ChooseRecentFile(unsigned id) {
    if (id < 100 || id - 100 >= m_recent.size())
        return false;
    return TakeSingleFile(CString(m_recent[id - 100]));
}

bool CWavPlayerModuleT::TakeSingleFile(CString const& path) {
    if (!CheckWaveFile(path, false))
        return false;
    m_path = path;
    m_playlist.assign(1, path);
    m_playlistPos = 0;
    m_playlistIndex = 1;
    if (PrepareFile(path, true, true))
        TakeTimestamp();
    RefreshWindow();
    return true;
}

CString CWavPlayerModuleT::BrowseFolder() const {
    for (CResourceSea* sea : {CSeaBase::StatusSea(), CSeaBase::ApplicationSea()}) {
        CString const folder = sea != nullptr ? sea->LookupGetString(L"WavPlayerDirectory", 0, CString()) : CString();
        if (!folder.IsEmpty())
            return folder;
    }
    if (!m_path.IsEmpty())
        return IsFolder(m_path) ? m_path : FileIO::getFilePath(m_path);
    CResourceSea* application = CSeaBase::ApplicationSea();
    return application != nullptr ? application->LookupGetString(kSoundFolders, 0, CString()) : CString();
}

bool CWavPlayerModuleT::TakeChosenFiles(std::vector<CString> const& files) {
    m_playlist.clear();
    m_playlistPos = 0;
    for (CString const& path : files)
        if (CheckWaveFile(path, true))
            m_playlist.push_back(path);
    if (m_playlist.empty()) {
        RefreshWindow();
        return false;
    }
    m_path = m_playlist.front();
    m_playlistIndex = 1;
    if (PrepareFile(m_path, true, true)) {
        AddRecentFile(m_path);
        TakeTimestamp();
    }
    if (CResourceSea* status = CSeaBase::StatusSea())
        status->LookupSetString(L"WavPlayerDirectory", FileIO::getFilePath(m_path), 0);
    RefreshWindow();
    return true;
}

bool CWavPlayerModuleT::EditChannelCell(unsigned channel, int column, CString const& text) {
    if (channel >= m_props.size() || channel >= m_channelCount || text.IsEmpty())
        return false;
    AudioFile::CAudioChannelProps& props = m_props[channel];
    switch (column) {
    case 1: props.m_name = text; return true;
    case 2: {
        wchar_t* end = nullptr;
        errno = 0;
        long const id = std::wcstol(text.GetString(), &end, 10);
        if (end == text.GetString() || *end != L'\0' || errno == ERANGE || id <= 0 || id > INT_MAX)
            return false;
        props.m_sourceIdx = int(id);
        return true;
    }
    case 3: {
        CMeasuringUnit unit;
        if (!unit.set(text.GetString()))
            return false;
        props.m_unit = unit;
        return true;
    }
    default: return false;
    }
}

namespace {

CString LastRecordedFile() {
    CResourceSea* messages = CSeaBase::MessagesSea();
    return messages != nullptr ? messages->LookupGetString(L"LetzteAufgenommeneWaveDatei", 0, CString()) : CString();
}

}  // namespace

bool CWavPlayerModuleT::ReplayLastRun() {
    CString const path = LastRecordedFile();
    if (path.IsEmpty() || !FileIO::FileExists(path))
        return false;
    AddRecentFile(path);
    return TakeSingleFile(path);
}

CString CWavPlayerModuleT::LastRunTip() const {
    CString const path = LastRecordedFile();
    CString const name = !path.IsEmpty() && CheckWaveFile(path, false) ? FileIO::getFileName(path)
                                                                       : SondrelLoadString(sondrel_text::NotAvailable);
    CString tip;
    tip.Format(L"%s: %s", SondrelLoadString(sondrel_text::ReplayLastRun).GetString(), name.GetString());
    return tip.Left(299);
}

void CWavPlayerModuleT::ShowAudioMonitor() {
    if (m_monitorLink) {
        m_monitorLink(5, nullptr);
        return;
    }
    if (sondrel::WavPlayerWindows* windows = sondrel::GetWavPlayerWindows())
        windows->ShowSimplePlayer(*this, m_path);
}

void CWavPlayerModuleT::TakeTimestamp() {
    if (!m_options.timestampOverride)
        m_options.timestampText = m_infoFile.Timestamp();
}

void CWavPlayerModuleT::RebuildCuePointMenu() {
    m_cueMenu.clear();
    m_cueMenu.push_back({L"Start", 7});
    for (AudioFile::CuePointInfo const* cue : m_infoFile.CuePointList()) {
        if (cue->m_kind != 1)
            continue;
        CString text;
        CAudioFileHelper::FormatCuePointLabel(m_infoFile, *cue, text, false);
        m_cueMenu.push_back({text, cue->m_sample});
    }
}

void CWavPlayerModuleT::GoToEvent(unsigned id) { SendWorker(cmdSeek, id >= 100 ? int(id) : 0); }

// ---- Remote control ----

long CWavPlayerModuleT::OnRemoteControlCb(unsigned long code, void const*, wchar_t const* text, void const*) {
    return OnRemoteControl(int(code), text != nullptr ? CString(text) : CString());
}

long CWavPlayerModuleT::OnRemoteControl(int code, CString const& name) {
    OnPopupDialog();
    // A relative file name lies in the project folder.
    CString text(name);
    FileIO::makePathAbsolute(text, CSeaBase::DefaultPath());
    // Between two files of a loop or list the worker is idle for a moment: the replay runs on.
    bool const playing = Playing() || m_startChecked;
    switch (code) {
    case 1:
        if (playing)
            OnStartStop(false);
        break;
    case 2:
        if (m_stopping)
            m_startAfterStop = true;  // a stopped replay is not paused: it starts once the stop is done
        else if (!playing)
            OnStartStop(true);
        else
            OnPause(!m_pauseChecked);
        break;
    case 3:
        if (text.IsEmpty())
            break;
        if (!CheckWaveFile(text, true))
            return 2;
        if (playing)
            StopReplay();
        m_playlist.assign(1, text);
        m_playlistPos = 0;
        m_playlistIndex = 1;
        m_path = text;
        if (PrepareFile(m_path, true, true)) {
            AddRecentFile(m_path);
            TakeTimestamp();
        }
        break;
    case 4:
        if (playing)
            SingleStep();
        break;
    case 5:
        if (playing)
            OnPause(!m_pauseChecked);
        break;
    case 7:
        if (playing)
            WindBack();
        break;
    case 8:
        if (playing)
            WindForward();
        break;
    case 19:
        m_playlist.clear();
        m_playlistPos = 0;
        m_path.Empty();
        break;
    case 20:
        if (!CheckWaveFile(text, false))
            return 2;
        m_playlist.push_back(text);
        break;
    case 21:
        if (m_playlist.empty())
            break;
        m_path = m_playlist.front();
        m_playlistPos = 0;
        m_playlistIndex = 1;
        AddRecentFile(m_path);
        if (PrepareFile(m_path, true, true)) {
            TakeTimestamp();
            if (CResourceSea* status = CSeaBase::StatusSea())
                status->LookupSetString(L"WavPlayerDirectory", FileIO::getFilePath(m_path), 0);
        }
        break;
    default: break;
    }
    RefreshWindow();
    return 1;
}

// ---- Start, end, pause ----

bool CWavPlayerModuleT::OnStartStop(bool start) {
    if (!start) {
        StopReplay();
        return true;
    }
    m_startChecked = true;
    if (IsFolder(m_path)) {
        std::list<CString> files;
        FileIO::CollectAllFiles(files, m_path, L"*.wav", 100);
        m_playlist.assign(files.begin(), files.end());
        m_playlistPos = 0;
    }
    if (!m_playlist.empty()) {
        m_path = m_playlist.front();
        m_playlistPos = 1;
        m_playlistIndex = 1;
    }
    bool const ok = PrepareFile(m_path, m_playlist.size() >= 2, true) && SetPlaybackFlags() && StartPlayback();
    if (!ok)
        m_startChecked = false;
    RefreshWindow();
    return ok;
}

void CWavPlayerModuleT::StopReplay() {
    m_loop = false;
    m_playlistPos = m_playlist.size();
    m_playlistIndex = 0;
    m_playlistCounter = L"OK";
    if (Playing())
        m_stopping = true;
    SendWorker(cmdStop);
}

void CWavPlayerModuleT::CloseWindow() {
    m_startChecked = false;
    m_pauseChecked = false;
    StopReplay();
    WithdrawPublications();
}

void CWavPlayerModuleT::OnPause(bool paused) {
    m_pauseChecked = paused;
    SendWorker(paused ? cmdPause : cmdResume);
    if (m_monitorLink && m_options.directMonitor)
        m_monitorLink(4, reinterpret_cast<CTypedSignal<uint32_t> const*>(intptr_t(paused ? 1 : 0)));
    else
        FlowCommand(21, paused ? 2 : 3, L"");
    RefreshWindow();
}

void CWavPlayerModuleT::SetLoop(bool loop) {
    m_loop = loop;
    m_cycles = 0;
    m_cycleText.Empty();
}

void CWavPlayerModuleT::ApplyOptions(unsigned blockFrames, bool swap, int speedSetting, bool autoPlayback) {
    m_blockFramesSetting = blockFrames;
    m_swapSetting = swap;
    m_speedSetting = speedSetting;
    m_autoPlayback = autoPlayback;
    SetPlaybackSpeed();
}

void CWavPlayerModuleT::SetPlaybackSpeed() {
    float factor = 1.0f;
    m_load = 0.0f;
    CResourceSea* application = CSeaBase::ApplicationSea();
    bool const monitor = application != nullptr && application->LookupGetBool(L"AudioSignalMonitor", 0, false);
    if (!monitor)
        factor = SpeedFactorOf(m_speedSetting);
    m_speedFactor = factor;
    if (CResourceSea* messages = CSeaBase::MessagesSea()) {
        messages->LookupSetFloat(wpWavPlaybackSpeed, factor, 0);
        if (!monitor)
            messages->LookupSetBool(wpWavPlaybackSpeed, m_speedSetting == -1, 1);
    }
}

bool CWavPlayerModuleT::SetPlaybackFlags() {
    if (Playing())
        return false;
    Dispatch(mcActivateVyrInput, 0, 0, nullptr);
    if (CResourceSea* messages = CSeaBase::MessagesSea()) {
        messages->LookupSetBool(wpWavPlaybackRunning, true, 0);
        // Index i tells that cue points of kind i are replayed; without automatic playback none are,
        // and a reader that stepped back for them (the step sequencer, the trigger start and stop)
        // would wait for commands that never come.
        for (unsigned i = 1; i < unsigned(kCommandKinds); ++i)
            messages->LookupSetBool(wpWavPlaybackRunning, m_autoPlayback && m_kinds[i], i);
        messages->LookupSetBool(wpWavPlaybackNoRecording, m_options.noRecording == 1, 0);
        messages->LookupSetBool(wpWavPlaybackNoLearning, m_options.noLearning == 1, 0);
        messages->LookupSetBool(wpWavPlaybackNoArchive, m_options.noArchive == 1, 0);
        messages->LookupSetBool(wpWavPlaybackBlockSpsCommands, m_options.blockSpsCommands == 1, 0);
        messages->LookupSetBool(wpWavPlaybackCalibFromWave, m_options.calibFromWave == 1, 0);
    }
    Dispatch(wpWavPlaybackRunning, 1, 0, nullptr);
    m_published = true;
    SetPlaybackSpeed();
    return true;
}

void CWavPlayerModuleT::WithdrawPublications() {
    if (CResourceSea* messages = CSeaBase::MessagesSea())
        for (wchar_t const* name : {wpWavPlaybackRunning, wpWavPlaybackNoRecording, wpWavPlaybackNoLearning,
                                    wpWavPlaybackNoArchive, wpWavPlaybackBlockSpsCommands, wpWavPlaybackCalibFromWave})
            messages->LookupSetBool(name, false, 0);
    if (!m_published)
        return;
    m_published = false;
    Dispatch(wpWavPlaybackRunning, 0, 0, nullptr);
    Dispatch(mcActivateVyrInput, 1, 0, nullptr);
}

bool CWavPlayerModuleT::StartPlayback() {
    if (Playing())
        return false;
    m_progress = 0;
    Options const& o = m_options;
    CString features;
    if (o.noArchive != 1)
        features += L"archiving ";
    if (!o.noLearning)
        features += L"learning ";
    if (!o.noRecording)
        features += L"waverec ";
    if (o.blockSpsCommands != 1)
        features += L"extcmd ";
    if (!o.calibFromWave)
        features += L"current calib";
    features.TrimRight();
    features = features.Left(19);
    if (features.IsEmpty())
        PrWin::Output(PrWin::CatInternal, L"Starting wave playback of %s\n", m_path.GetString());
    else
        PrWin::Output(PrWin::CatInternal, L"Starting wave playback with '%s' of %s\n", features.GetString(),
                      m_path.GetString());

    if (m_monitorLink && o.directMonitor)
        m_monitorLink(1, nullptr);
    m_inserted = false;
    if (m_autoPlayback)
        ExecuteCuePoint(nullptr, cueInsert);
    else if (m_monitorLink && !o.directMonitor)
        m_monitorLink(6, nullptr);
    CQtParamInstance parameters;
    if (!parameters.Initialized())
        FlowCommand(1, 0, L"$General");

    std::vector<CString> unknown;
    if (!MapChannels(unknown)) {
        CString text = SondrelLoadString(kUnknownIdsText);
        for (CString const& line : unknown)
            text += line;
        PrWin::Output(PrWin::CatInternal, L"%s\n", text.GetString());
        if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            if (m_monitorLink && o.directMonitor)
                m_monitorLink(2, nullptr);
            if (m_autoPlayback)
                ExecuteCuePoint(nullptr, cueReset);
            else if (m_monitorLink && !o.directMonitor)
                m_monitorLink(7, nullptr);
            m_startChecked = false;
            // A refused start withdraws what SetPlaybackFlags published.
            WithdrawPublications();
            return false;
        }
        PrWin::Output(PrWin::CatInternal, L"%s...\n", SondrelLoadString(kPlaybackText).GetString());
    }
    WriteArchiveInfo();
    McSetTestPropertyFlags(m_infoFile.GetMetadataNumerisch(16));
    McAddTestPropertyFlags(8);

    SendWorker(cmdBlockLength, int(m_blockFramesSetting));
    m_swap = m_swapSetting && m_infoFile.IsStereo() && m_infoFile.BitsPerSample() == 16;
    m_autoPlaybackWorker = m_autoPlayback;
    m_directMonitor = o.directMonitor != 0;
    if (o.logCuePoints)
        PrWin::Output(PrWin::CatDebugging, L"wave playback of %s\n", m_path.GetString());
    SendWorker(cmdOpen, 0, m_path.Left(259).GetString());
    return true;
}

bool CWavPlayerModuleT::MapChannels(std::vector<CString>& unknown) {
    CQtParamInstance parameters;
    auto& properties = parameters.AppSignalProperty();
    CResourceSea* messages = CSeaBase::MessagesSea();
    bool const calibrationOk = messages != nullptr && messages->LookupGetBool(mcCalibrationOK, 0, false);
    auto const note = [&](int id, unsigned k) {
        CString line;
        line.Format(L"\n%d   \"%s\"   [%u]", id, m_props[k].m_name.GetString(), k + 1);
        unknown.push_back(line);
    };
    // A coded channel's words take neither its log reference nor its range value.
    auto const take = [&](QVAppSignalProperty& record, AudioFile::CAudioChannelProps const& props, bool word) {
        // The signal-type flags; the pulses per revolution beside them stay the tables' own.
        record.SensorType = props.m_signalType;
        if (!word) {
            record.DbReference = props.m_logRef;
            record.AcqChannelValue = props.m_rangeValue;
        }
        record.CalibrationFactor = props.m_calibFactor;
        record.DcOffset = props.m_dcOffset;
        if (props.m_scaleFactor != 0.0f)
            record.VyrFactor = props.m_scaleFactor;
        std::copy(std::begin(props.m_vyrName), std::end(props.m_vyrName), record.VyrChannelName);
    };
    for (unsigned k = 0; k < m_channelCount && k < m_props.size(); ++k) {
        AudioFile::CAudioChannelProps& props = m_props[k];
        if ((props.m_kind & 1) != 0) {
            for (int word = 0; word < 2; ++word) {
                int id = word == 0 ? props.AppSigIdLW() : props.AppSigIdHW();
                if ((id & 0xFFFF) == 0xFFFF)
                    id = -1;
                auto record = properties.find(QIdx1(id));
                if (record != properties.end()) {
                    take(record->second, props, true);
                    if (m_options.logCuePoints)
                        PrWin::Output(PrWin::CatDebugging,
                                      word == 0 ? L"%s [%d]: low word QRT24 channel\n"
                                                : L"%s [%d]: high word QRT24 channel\n",
                                      parameters.ApplicationSignalName(id), id);
                } else if (id > 0) {
                    note(id, k);
                }
            }
            continue;
        }
        int const id = props.m_sourceIdx != -1 ? props.m_sourceIdx : props.m_signalId;
        if (id <= 0)
            continue;
        auto record = properties.find(QIdx1(id));
        if (record == properties.end()) {
            note(id, k);
            continue;
        }
        if (calibrationOk && !m_options.calibFromWave) {
            CString key;
            key.Format(L"%s%d", mcCalibInfo4WavePlayer, id);
            props.m_calibFactor = messages->LookupGetFloat(key, 0, 1.0f);
            props.m_dcOffset = messages->LookupGetFloat(key, 1, 0.0f);
            props.m_logRef = record->second.DbReference;
        }
        take(record->second, props, false);
        if (m_options.logCuePoints) {
            if (props.m_dataType == 2)
                PrWin::Output(PrWin::CatDebugging, L"%s [%d]: calib %6.3f, offset %5.2f, VYR-factor %6.3f\n",
                              props.m_name.GetString(), id, double(props.m_calibFactor), double(props.m_dcOffset),
                              double(props.m_scaleFactor));
            else
                PrWin::Output(PrWin::CatDebugging, L"%s [%d]: channel coding %d\n", props.m_name.GetString(), id,
                              props.m_dataType);
        }
    }
    return unknown.empty();
}

void CWavPlayerModuleT::WriteArchiveInfo() {
    // The folders of the settings, tried in order; the first that holds the file shortens its name.
    CString value = m_path;
    CResourceSea* application = CSeaBase::ApplicationSea();
    for (unsigned i = 0; application != nullptr && i < 3; ++i) {
        CString const folder = application->LookupGetString(kSoundFolders, i, CString());
        CString relative = m_path;
        if (!folder.IsEmpty() && FileIO::makePathRelative(relative, folder)) {
            value = relative;
            break;
        }
    }
    CAudioFileHelper::SetArchiveInfo(L"WaveFileName", value + L" (playback)");
}

void CWavPlayerModuleT::EndPlayback() {
    if (m_monitorLink)
        m_monitorLink(m_options.directMonitor ? 2 : 7, nullptr);
    else
        FlowCommand(21, 2, L"");
    if (m_options.logCuePoints)
        PrWin::Output(PrWin::CatDebugging, L"wave playback end\n");
    WithdrawPublications();
    m_cycleText.Format(L"%u.", m_cycles);
}

void CWavPlayerModuleT::OnFileEnded() {
    bool const startAfterStop = m_startAfterStop;
    m_stopping = m_startAfterStop = false;
    m_startChecked = false;
    m_pauseChecked = false;
    if (m_inserted) {
        if (CResourceSea* messages = CSeaBase::MessagesSea())
            messages->LookupSetBool(wpWavPlaybackNoArchive, m_options.noArchive == 1, 0);
        ExecuteCuePoint(nullptr, cueRemove);
    }
    if (m_loop && m_playlist.size() < 2)
        RestartFile();
    else if (!PlayNextFile())
        EndPlayback();
    m_progress = 100;
    if (startAfterStop && !m_startChecked)
        OnStartStop(true);
}

void CWavPlayerModuleT::RestartFile() {
    m_progress = 0;
    if (m_autoPlayback)
        ExecuteCuePoint(nullptr, cueInsert);
    m_startChecked = true;
    SendWorker(cmdReopen);
    ++m_cycles;
    m_cycleText.Format(L"%u", m_cycles);
}

bool CWavPlayerModuleT::PlayNextFile() {
    if (m_playlistPos >= m_playlist.size()) {
        if (!m_loop || m_playlist.empty())
            return false;
        m_playlistPos = 0;
        m_playlistIndex = 0;
        ++m_cycles;
        m_cycleText.Format(L"%u", m_cycles);
    }
    m_path = m_playlist[m_playlistPos++];
    ++m_playlistIndex;
    if (!PrepareFile(m_path, true, true))
        return false;
    m_startChecked = true;
    return StartPlayback();
}

// ---- Notifications of the worker ----

void CWavPlayerModuleT::OnNotification(CSimpleDataPacket const& packet) {
    int const value = packet.KeyArg();
    switch (packet.NumArg()) {
    case ntStopped: OnFileEnded(); break;
    case ntStarted:
        m_startChecked = true;
        m_pauseChecked = false;
        break;
    case ntFailed: {
        m_stopping = m_startAfterStop = false;
        m_startChecked = false;
        m_pauseChecked = false;
        m_loop = false;
        CString text;
        text.Format(SondrelLoadString(kStartFailedText), value);
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        // The replay ends here: its test run and publications do not outlive it.
        if (m_inserted)
            ExecuteCuePoint(nullptr, cueRemove);
        m_playlistPos = m_playlist.size();
        EndPlayback();
        break;
    }
    case ntBlockFrames: m_blockFramesSetting = unsigned(value); break;
    case ntCuePoints: {
        unsigned const count = std::min(unsigned(std::max(value, 0)), m_pendingCount);
        for (unsigned i = 0; i < count; ++i)
            ExecuteCuePoint(&m_pending[i], 0);
        SendWorker(cmdCuesDone, m_pauseChecked ? 1 : 0);
        break;
    }
    case ntProgress: m_progress = value; break;
    case ntPosition: m_positionSample = unsigned(value); break;
    default: break;
    }
    RefreshWindow();
}

// ---- Outside wave editor ----

bool CWavPlayerModuleT::OpenInWaveEditor() {
    if (!PrepareFile(m_path, false, true))
        return false;
    return sondrel::StartWaveEditor(m_path);
}

bool sondrel::StartWaveEditor(CString const& path) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    CString const program =
        application != nullptr ? application->LookupGetString(L"WavEditorProgram", 0, CString()) : CString();
    if (program.IsEmpty())
        return false;
    // The editor runs on; the platform collects its end.
    return platform::StartProgram({platform::ToUtf8(program), platform::ToUtf8(path)}) != 0;
}

// ---- Options ----

CString CWavPlayerModuleT::SpeedLabel(int position) {
    static wchar_t const* const kLabels[] = {L"max.", L"x 10",     L"x 5",     L"x 2",   L"x 1.5",
                                             L"1:1",  L"1 : 1.25", L"1 : 1.5", L"1 : 2", L"1 : 4"};
    return position >= 0 && position <= 9 ? CString(kLabels[position]) : CString();
}

std::vector<std::pair<unsigned, CString>> CWavPlayerModuleT::BlockSizeChoices(unsigned rate, unsigned sourceBlock) {
    std::vector<std::pair<unsigned, CString>> choices;
    std::vector<unsigned> sizes;
    if (rate < 80000)
        sizes.push_back(1024);
    for (unsigned size : {2048u, 4096u, rate / 50, rate / 20, rate / 10})
        sizes.push_back(size);
    for (unsigned size : sizes) {
        CString text;
        text.Format(L"%u (%5.3f s)", size, rate != 0 ? double(size) / double(rate) : 0.0);
        if (size == sourceBlock)
            text += L" \u00AB";
        choices.push_back({size, text});
    }
    return choices;
}

void CWavPlayerModuleT::FillOptionsFromFile() {
    Options& o = m_options;
    o.calibSourceChanged = false;
    if (!o.typeOverride)
        o.typeText = m_infoFile.TypeName();
    if (!o.benchOverride)
        o.benchText = m_infoFile.Testbench();
    if (!o.serialOverride)
        o.serialText = m_infoFile.SerialNr();
    o.timestampText =
        o.timestampOverride ? m_infoFile.Timestamp() : DateTimeFormat::SortableDateTime(CTime::GetCurrentTime());
    // Automatic playback of a file without cue points is switched off by the dialog's OK, not here:
    // a cancelled dialog leaves it as it was.
}
