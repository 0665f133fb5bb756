/*
 * Records the incoming multi-channel signal into wave files during test runs and decides at the
 * end of each recording whether its file stays. On the worker thread OnTrainData follows the test
 * run state, takes over the signal layout, buffers blocks and writes them with cue points. m_state
 * carries the life of a file: 0 is no file, 1 is a file opened but still without a header, 2 is
 * samples flowing, and Stop leads back to 0. The main thread handles commands, the settings sheet
 * and the packets the worker sends, including export and compression of saved files. Both threads
 * share the sheet, the counters and the file under the recursive mutex m_lock, so methods that
 * call each other may lock it again.
 */
#include "audio/WavRecorder.h"

#include "audio/AudioFileHelper.h"
#include "audio/SondrelStrings.h"

#include "processing-modules/SignalWagons.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"
#include "module-framework/FileMachine.h"
#include "module-framework/TestRunState.h"

#include "Runcible/CentralMessageService.h"
#include "Runcible/SystemControlState.h"

#include "file-services/FileNames.h"
#include "file-services/FileOperations.h"

#include "numeric/SampleConversion.h"
#include "numeric/VectorOps.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include "Fundrel/DateTimeFormat.h"

#include "platform/core/UserFolders.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <map>

IMPLEMENT_DYNCREATE(CVyrWavRecorder, CProcModuleBase)

using AudioFile::CAudioChannelProps;
using AudioFile::CuePointInfo;

namespace {

constexpr unsigned kWavRecStatusPane = 0x800B;
// Handed to DeleteSmallFiles by CleanUpFolders, after the pass that enforces the folder size.
constexpr uint64_t kWavRecSmallFileBytes = 205000;

// Takes a va_list so that the variadic Debug can pass its arguments on; va_start and va_end stay
// with the caller.
CString WavRecFormat(wchar_t const* format, va_list args) {
    CString text;
    text.FormatV(format, args);
    return text;
}

// Null until a window layer registers itself, so each user tests the loaded pointer and the
// recorder also works without windows. Atomic because registering and reading are not tied to
// m_lock.
std::atomic<sondrel::WavRecorderWindows*> g_wavRecorderWindows{nullptr};

}  // namespace

namespace sondrel {

void RegisterWavRecorderWindows(WavRecorderWindows* windows) { g_wavRecorderWindows = windows; }

WavRecorderWindows* GetWavRecorderWindows() { return g_wavRecorderWindows.load(); }

}  // namespace sondrel

// ---- CWaveRecPropSheet ----

int CWaveRecPropSheet::OptionFlags() const {
    // Packs the options into the bits that the worker tests: 1 only while measuring, 2 a file per
    // step, 8 delayed start, 16 start with the first step, 32 a file per gear. Separate steps and
    // separate gears together give 34. BeginTestRun takes the value once, so an option changed
    // during a run acts from the next run on.
    int flags = 0;
    if (options.onlyWhileMeasuring)
        flags |= 1;
    if (options.separateSteps)
        flags |= 2;
    if (options.delayedStart)
        flags |= 8;
    if (options.startWithFirstStep)
        flags |= 16;
    if (options.separateGears)
        flags |= 32;
    return flags;
}

// Splits the typed text at blanks, commas and semicolons, drops empty pieces and writes the text
// back in one form. "A, B;;C" becomes the entries A, B and C and the text "A; B; C". Running it
// again on its own result changes nothing.
void CWaveRecPropSheet::NormaliseTypeList() {
    options.types.clear();
    std::wstring const text = options.typeText.GetString();
    size_t start = 0;
    while (start < text.size()) {
        size_t const end = text.find_first_of(L" ,;", start);
        std::wstring const token = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (!token.empty())
            options.types.emplace_back(token.c_str());
        if (end == std::wstring::npos)
            break;
        // Steps over the separator. If the text ends with one, start equals the size and the loop
        // ends without an extra entry.
        start = end + 1;
    }
    CString joined;
    for (size_t i = 0; i < options.types.size(); ++i) {
        if (i > 0)
            joined += L"; ";
        joined += options.types[i];
    }
    options.typeText = joined;
}

// Compares whole entries with the equality of CString, so upper and lower case differ. It searches
// the split list and not the text, which is why NormaliseTypeList has to run after the text
// changes.
bool CWaveRecPropSheet::HasType(CString const& type) const {
    return std::find(options.types.begin(), options.types.end(), type) != options.types.end();
}

void CWaveRecPropSheet::ApplyOptions() {
    if (options.keepTypes)
        NormaliseTypeList();
    // With x at 1 the countdown reaches zero in every run and holds no recording back, so the
    // option would have no effect below 2 and is cleared.
    if (options.keepEveryXth && options.x < 2)
        options.keepEveryXth = 0;
}

void CWaveRecPropSheet::ApplyFiles() {
    // The mask 127 covers the seven name parts, bits 1 to 64, that BuildFileName knows. If none is
    // chosen, bit 2 puts the time into the name, so that it does not consist of the extension
    // alone.
    if ((files.nameFlags & 127u) == 0)
        files.nameFlags = 2;
}

// The codes are those of the packets that PaketFuerMainThread receives; 7 is shown directly by
// OnRemoveCandidateCommand. The value matters for codes 2, 3 and 8 alone.
void CWaveRecPropSheet::ShowStatus(int code, float value) {
    CString& text = record.status;
    switch (code) {
    case 1: text = L"prepared"; break;
    case 2:
    case 3:
        // A value other than zero is a number of seconds; zero means that recording is prepared
        // but has no time to show.
        if (value != 0.0f)
            text.Format(L"recording (%s)", DateTimeFormat::SecondsToHMS(static_cast<unsigned>(value)));
        else
            text = L"ready for recording";
        break;
    case 4: text = record.recordingOn ? L"pause" : L""; break;
    case 5: text = L"recording continued"; break;
    case 6: text = L"finished"; break;
    // lastResult is 0 from the opening of a file, 1 once Stop has kept it and 2 once it was
    // deleted, so this code must be shown after the file was stopped.
    case 7:
        if (record.recordingOn)
            text = record.lastResult == 2 ? L"deleted." : record.lastResult == 1 ? L"saved." : L"done.";
        else
            text.Empty();
        break;
    case 8: text = record.recordingOn && value > 0.0f ? L"waiting..." : L""; break;
    case 9: text = L"input signal changed -> stop."; break;
    case 10: text = SondrelLoadString(sondrel_text::RecordingBlocked); break;
    default: text.Empty(); break;
    }
}

// Takes over the channel list of the signal but carries the choices in m_editorFlags along by
// signal id. If id 7 with flag 2 moves from place 0 to place 3, it keeps flag 2, and a new id 9
// starts with 0. Afterwards index i means the same channel in the sheet and in m_signalChannels,
// which IsRecorded relies on.
void CWaveRecPropSheet::MergeChannels(AudioFile::CAudioChannelPropsList const& signalChannels) {
    // Before the first signal there is nothing to merge, and the choices loaded from the settings
    // must survive.
    if (signalChannels.Count() == 0)
        return;
    if (signalChannels.Count() == channels.Count()) {
        bool same = true;
        for (unsigned i = 0; i < channels.Count() && same; ++i)
            same = signalChannels.At(i)->SameChannel(*channels.At(i));
        if (same)
            return;
    }
    std::map<int, int> choices;
    for (unsigned i = 0; i < channels.Count(); ++i) {
        CAudioChannelProps const& channel = *channels.At(i);
        // Channels of data type 8 share the key -2, as they are recognised by their type and not
        // by a signal id.
        int const key = channel.m_dataType == 8 ? -2 : channel.m_signalId;
        // A channel with id -1 cannot be recognised in the new list, so its choice is not carried
        // over. Flags of 0 need no entry because 0 is the default below.
        if (channel.m_editorFlags != 0 && (channel.m_dataType == 8 || channel.m_signalId != -1))
            choices[key] = channel.m_editorFlags;
    }
    channels = signalChannels;
    for (unsigned i = 0; i < channels.Count(); ++i) {
        CAudioChannelProps& channel = *channels.At(i);
        // Cleared first, so that a channel without a stored choice does not keep a flag from the
        // list just copied.
        channel.m_editorFlags = 0;
        auto const found = choices.find(channel.m_dataType == 8 ? -2 : channel.m_signalId);
        if (found != choices.end())
            channel.m_editorFlags = found->second;
    }
}

// A normal run records channels with a flag of 0 or less, a special run those up to 2. A flag of 1
// or 2 therefore means special runs only, and 3 or more leaves the channel out of both. An index
// past the list counts as not recorded.
bool CWaveRecPropSheet::IsRecorded(unsigned index, bool specialRun) const {
    return index < channels.Count() && (specialRun ? 2 : 0) >= channels.At(index)->m_editorFlags;
}

// Can return 0 if every channel is deselected; TakeOverSignal then records all channels of the
// signal.
unsigned CWaveRecPropSheet::CountRecorded(bool specialRun) const {
    unsigned count = 0;
    for (unsigned i = 0; i < channels.Count(); ++i)
        count += IsRecorded(i, specialRun) ? 1 : 0;
    return count;
}

// Serves both directions: mode 2 stores the settings, other modes load them. The number at the end
// of each lookup is the position of the value within its entry and must stay the same for stored
// settings to be found again.
void CWaveRecPropSheet::LookupFiles(int mode, wchar_t const* moduleName) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    CString const massStorage = FileIO::GetProjectMassStoragePath(L"Sound", nullptr);
    FileIO::ensureLimitedPath(files.baseDirectory);
    // The project's own sound folder is stored as an empty path, so that the setting follows the
    // project instead of naming a fixed folder.
    if (FileIO::equivalentFileNames(files.baseDirectory, massStorage))
        files.baseDirectory.Empty();
    CString const folderKey = CString(moduleName) + L"-AudioVerzeichnis";
    sea->LookupFilename(mode, folderKey, files.baseDirectory, CSeaBase::DefaultPath(), 0);
    sea->LookupInt(mode, folderKey, files.createSubfolders, 1);
    sea->LookupString(mode, folderKey, files.notOkFolder, 2);
    sea->LookupString(mode, folderKey, files.okFolder, 3);
    // Turns the empty path back into the real folder, both after a load that found none and after
    // a store that emptied it above.
    if (files.baseDirectory.IsEmpty())
        files.baseDirectory = massStorage;
    CString const nameKey = CString(moduleName) + L"%s-NamensAufbau";
    sea->LookupInt(mode, nameKey, files.nameFlags, 0);
    sea->LookupString(mode, nameKey, files.baseName, 1);
}

// Mode 2 writes the channel list and creates its entry first if needed. Other modes read it only
// if the entry exists, and otherwise leave the current channels as they are.
void CWaveRecPropSheet::LookupChannels(int mode, wchar_t const* moduleName) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    CString key;
    key.Format(L"%s-ChannelSettings", moduleName);
    if (mode == 2) {
        if (!sea->IsListEntry(key))
            sea->CreateEntry(key, CResourceEntry::kListEntry);
        CResourceList list(sea, key);
        channels.WriteToSeaList(list);
    } else if (sea->IsListEntry(key)) {
        CResourceList list(sea, key);
        channels.ReadFromSeaList(list);
    }
}

// ---- CVyrWavRecorder: module ----

CVyrWavRecorder::CVyrWavRecorder() : CProcModuleBase(input_required) {
    own_dialog = true;
    // A starting size for the gain and treatment of each file channel. StartRecording enlarges
    // both together if a signal has more recorded channels.
    m_gains.resize(64);
    m_treatment.resize(64);
}

// The window layer was given references to this object, so it has to drop them before the memory
// goes.
CVyrWavRecorder::~CVyrWavRecorder() {
    if (sondrel::WavRecorderWindows* windows = sondrel::GetWavRecorderWindows())
        windows->Forget(*this);
}

// Connects the recorder with its surroundings: texts, commands, state machines and the clean-up
// callback. The texts are loaded before the base class is created.
void CVyrWavRecorder::Create(CString const& name, CModule* parent) {
    // Lets the sheet start or end the recording of the next n files without knowing the recorder
    // itself.
    m_sheet.record.applyCallback = [this] { ApplyRecordNextN(); };
    // The order is fixed by BuildFileName, which picks index 0 for result 1, index 1 for result 0,
    // index 3 for result 3 and index 2 for other results.
    m_resultTexts[0] = SondrelLoadString(sondrel_text::ResultOk);
    m_resultTexts[1] = SondrelLoadString(sondrel_text::ResultNotOk);
    m_resultTexts[2] = SondrelLoadString(sondrel_text::ResultNotEvaluated);
    m_resultTexts[3] = SondrelLoadString(sondrel_text::ResultSystemError);
    m_canChannelName = SondrelLoadString(sondrel_text::CanChannelName);
    CProcModuleBase::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CVyrWavRecorder::OnInsertCandidateCommand),
                              UserIfName(), nullptr);
        dispatcher->AddClient(mcRemoveCandidate, this, AsCommandHandler(&CVyrWavRecorder::OnRemoveCandidateCommand),
                              UserIfName(), nullptr);
        // An abort shares the handler of a normal removal; the handler tells the cases apart by
        // its number argument.
        dispatcher->AddClient(mcAbortTestRun, this, AsCommandHandler(&CVyrWavRecorder::OnRemoveCandidateCommand),
                              UserIfName(), nullptr);
        dispatcher->AddClient(mcWaveRecorderCommand, this, AsCommandHandler(&CVyrWavRecorder::OnRecorderCommand),
                              UserIfName(), nullptr);
    }
    // StateCuePoints asks for the states of these two machines.
    scs_client.Register(CRatioTestMachine::RatioTestMachine());
    scs_client.Register(CSgwEgwMachine::SgwEgwMachine());
    // Registered with 0 here. OnRemoveCandidateCommand sets 1500 after a run if a folder size
    // limit is given.
    m_cleanUpCallback = CCentralMessageService::RegisterRegularCallback([this] { CleanUpFolders(); }, 0, false);
}

// The callback goes first, so that no new clean-up is requested for a recorder that is shutting
// down. The handle is then set to 0, and a second call does not unregister it again.
long CVyrWavRecorder::OnSpecialShutdown() {
    if (m_cleanUpCallback != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_cleanUpCallback);
    m_cleanUpCallback = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        // A recording still open at shutdown is incomplete and is deleted. The lock is released
        // before the base class shuts down.
        Stop(true);
    }
    CProcModuleBase::OnSpecialShutdown();
    return 0;
}

void CVyrWavRecorder::OnPopupDialog() {
    if (sondrel::WavRecorderWindows* windows = sondrel::GetWavRecorderWindows())
        windows->ShowSheet(*this);
}

// An id of 0 or less opens the sheet, and 1 switches the recording of the next n files on or off.
// OnUpdateUserIfCommand uses the same ids for the check marks.
void CVyrWavRecorder::OnUserIfCommand(int id) {
    if (id <= 0) {
        OnPopupDialog();
    } else if (id == 1) {
        {
            // The inner block ends the lock before the windows are refreshed.
            std::lock_guard<std::recursive_mutex> guard(m_lock);
            m_sheet.record.recordNextN = m_sheet.record.recordNextN ? 0 : 1;
            m_sheet.record.status.Empty();
            ApplyRecordNextN();
        }
        RefreshWindows();
    }
}

void CVyrWavRecorder::OnUpdateUserIfCommand(int id, CCmdUI* ui) {
    sondrel::WavRecorderWindows* windows = sondrel::GetWavRecorderWindows();
    if (windows == nullptr || ui == nullptr)
        return;
    if (id < 1) {
        windows->SetCommandCheck(ui, windows->SheetVisible(*this));
    } else if (id == 1) {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        windows->SetCommandCheck(ui, m_sheet.record.recordNextN != 0);
    }
}

int CVyrWavRecorder::BuildContextMenu(CMenu* menu) {
    sondrel::WavRecorderWindows* windows = sondrel::GetWavRecorderWindows();
    if (windows == nullptr || menu == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return windows->BuildMenu(menu, m_debugVerbose, m_keepAll);
}

// Item 1 switches the debug output, 2 the keeping of all recordings, and 3 opens the compressor.
// The first two are saved with the settings the next time LookupParams runs with mode 2.
void CVyrWavRecorder::ProcessContextMenu(int item) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (item == 1) {
        m_debugVerbose = !m_debugVerbose;
    } else if (item == 2) {
        m_keepAll = !m_keepAll;
    } else if (item == 3) {
        m_compressor.Show();
    }
}

bool CVyrWavRecorder::DebugVerbose() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_debugVerbose;
}

bool CVyrWavRecorder::KeepAllRecordings() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_keepAll;
}

// Read under the lock because TakeOverSignal changes the count on the worker thread.
unsigned CVyrWavRecorder::RecordedChannelCount() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_recordedChannelCount;
}

void CVyrWavRecorder::RefreshWindows() {
    if (sondrel::WavRecorderWindows* windows = sondrel::GetWavRecorderWindows())
        windows->RefreshSheet(*this);
}

// Loads the settings, or stores them if mode is 2, with the same sequence of calls for both. Each
// lookup names the position of its value in the entry, so a new setting needs a free position, and
// renumbering would put stored values into the wrong fields.
void CVyrWavRecorder::LookupParams(int mode) {
    CProcModuleBase::LookupParams(mode);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_compressor.LookupParams(mode);
    CString key;
    CWaveRecPropSheet::Options& options = m_sheet.options;
    CWaveRecPropSheet::Files& files = m_sheet.files;
    key.Format(L"%s-ControlMode", Name().GetString());
    // Fills position 4 of the entry with 1. A value loaded into it is not used.
    int always = 1;
    // The sheet holds these two as int while the lookup works on unsigned copies, which are
    // written back below.
    unsigned x = static_cast<unsigned>(options.x);
    unsigned n = static_cast<unsigned>(m_sheet.record.n);
    sea->LookupInt(mode, key, m_sheet.record.recordingOn, 0);
    sea->LookupInt(mode, key, options.onlyWhileMeasuring, 1);
    sea->LookupInt(mode, key, files.atfx, 2);
    sea->LookupInt(mode, key, options.separateSteps, 3);
    sea->LookupInt(mode, key, always, 4);
    sea->LookupInt(mode, key, options.delayedStart, 5);
    sea->LookupFloat(mode, key, options.delaySeconds, 6);
    sea->LookupInt(mode, key, options.startWithFirstStep, 7);
    sea->LookupInt(mode, key, x, 8);
    sea->LookupInt(mode, key, options.keepEveryXth, 9);
    sea->LookupInt(mode, key, options.keepNotOk, 10);
    sea->LookupInt(mode, key, n, 11);
    sea->LookupInt(mode, key, options.separateGears, 12);
    options.x = static_cast<int>(x);
    m_sheet.record.n = static_cast<int>(n);
    key.Format(L"%s-DebugOptions", Name().GetString());
    sea->LookupBool(mode, key, m_debugVerbose, 0);
    sea->LookupBool(mode, key, m_keepAll, 1);
    key.Format(L"%s-RecTypeList", Name().GetString());
    sea->LookupInt(mode, key, options.keepTypes, 0);
    sea->LookupString(mode, key, options.typeText, 1);
    // HasType searches the split list, so a freshly loaded text has to be split before the first
    // recording ends.
    if (mode != 2)
        m_sheet.NormaliseTypeList();
    m_sheet.LookupFiles(mode, Name());
    m_sheet.LookupChannels(mode, Name());
    key.Format(L"%s-MaxRecTime", Name().GetString());
    sea->LookupInt(mode, key, files.maxRecTime, 0);
    sea->LookupInt(mode, key, m_bufferDepth, 1);
    // AppendBlock needs room for at least the current block; a depth of 0 would leave it none.
    if (m_bufferDepth == 0)
        m_bufferDepth = 1;
    key.Format(L"%s-MaxDirSize", Name().GetString());
    sea->LookupFloat(mode, key, files.maxDirSizeGb, 0);
    // Channel count and sample rate of the last signal are stored as well, so that ComputeLimits
    // has figures to work with before a signal arrives.
    sea->LookupInt(mode, key, m_recordedChannelCount, 1);
    sea->LookupInt(mode, key, m_sampleRate, 2);
    if (mode != 2)
        ComputeLimits();
    m_compressor.SetRecorderRecording(m_sheet.record.recordingOn == 1);
}

// Corrects the entries first, then derives the limits, and stores the result last, so that the
// corrected values are the ones saved.
void CVyrWavRecorder::SettingsApplied() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_sheet.ApplyOptions();
    m_sheet.ApplyFiles();
    ComputeLimits();
    LookupParams(2);
    if (!m_sheet.record.recordingOn && m_state == 2) {
        // With recording switched off, KeepRules would reject the running file and Stop would
        // delete it. Switching it on for the length of the call lets the remaining rules decide.
        // The store above has already saved the setting as off.
        m_sheet.record.recordingOn = 1;
        Stop(false);
        m_sheet.record.recordingOn = 0;
    }
}

// Called by the sheet and by the menu after recordNextN has changed. Switching it on loads the
// counter that Stop lowers with each kept file.
void CVyrWavRecorder::ApplyRecordNextN() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    CWaveRecPropSheet::Record& record = m_sheet.record;
    if (record.recordNextN) {
        // A count of 0 would switch the mode on without recording anything, so at least one file
        // is asked for.
        if (record.n == 0)
            record.n = 1;
        m_nextNRemaining = record.n;
        record.remaining = record.n;
        // The file object is opened once: a running recording ends first.
        if (m_testRunActive) {
            Stop(false);
            OpenNewFile();
        }
    } else {
        m_nextNRemaining = 0;
        record.remaining = 0;
        // With permanent recording off as well, KeepRules finds no reason to keep the file. The
        // running recording is therefore deleted, unless all recordings are to be kept.
        if (!record.recordingOn)
            Stop(false);
    }
}

int CVyrWavRecorder::State() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_state;
}

// The result need not be a path: it is empty before a run has opened a file, and "(del)" after the
// last recording was deleted.
CString CVyrWavRecorder::CurrentPath() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_currentPath;
}

unsigned long long CVyrWavRecorder::MaxSamplesPerFile() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_maxSamples;
}

unsigned CVyrWavRecorder::SampleRate() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_sampleRate;
}

// ---- Commands and packets (main thread) ----

long CVyrWavRecorder::OnInsertCandidateCommand(unsigned long, void const*, wchar_t const*, void const*) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_sheet.locked = true;
    if (m_state == 0)
        m_sheet.record.status = L"(Ready)";
    RefreshWindows();
    return 0;
}

// Runs at the end and at the abort of a test run. Only number 2 starts the clean-up, reloads the
// countdown and publishes the file name; other numbers just reset the status pane.
long CVyrWavRecorder::OnRemoveCandidateCommand(unsigned long number, void const*, wchar_t const*, void const*) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (number == 2) {
        if (m_sheet.files.maxDirSizeGb > 0.0f && m_cleanUpCallback != 0)
            CCentralMessageService::UpdateRegularCallback(m_cleanUpCallback, 1500, false);
        // Reloads the countdown for the rule that keeps every Xth recording. With x at 3, the next
        // runs lower it to 2, 1 and 0; the first two are held back, the third is recorded, and the
        // countdown is loaded with 3 again here.
        if (m_everyNthCountdown <= 0) {
            m_everyNthCountdown = m_sheet.options.x;
            if (m_sheet.options.x != 0) {
                // Comes to 0 right after the reload. The packets with code 8 then raise it by one
                // for each run that was counted.
                m_sheet.options.remainingRuns = m_sheet.options.x - m_everyNthCountdown;
                m_sheet.ShowStatus(8, static_cast<float>(m_everyNthCountdown));
            }
        }
        PublishLastFileName();
    } else {
        StatusBar(0);
    }
    // Shows how many of the next n recordings are left after Stop has counted the kept ones.
    m_sheet.record.remaining = m_nextNRemaining;
    if (m_nextNRemaining > 0)
        m_sheet.record.recordNextN = 1;
    m_sheet.ShowStatus(7, 0.0f);
    m_sheet.locked = false;
    m_sheet.MergeChannels(m_signalChannels);
    RefreshWindows();
    return 0;
}

// Number 4 pauses the recording, 5 continues it at once and 6 ends it. A pause that is not
// continued by command ends by itself when another mode begins.
long CVyrWavRecorder::OnRecorderCommand(unsigned long number, void const*, wchar_t const*, void const*) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (number == 4) {
        // Remembers the mode in which the pause began. OnTrainData ends the wait when a mode other
        // than this one is active, so the rest of the same mode stays out of the file.
        m_modeAtWaitStart = m_currentMode;
        SetWaitingForMode(true);
    } else if (number == 5) {
        // Cleared directly and before the mode wait, so that WaitChanged finds both waits over if
        // SetWaitingForMode reports a change.
        m_waitingForMeasurement = false;
        SetWaitingForMode(false);
    } else if (number == 6 && m_state == 2) {
        Stop(false);
    }
    return 0;
}

// Receives on the main thread what SendPacket posted: value 0 is the code, value 1 a number that
// depends on the code, and the text is a file path or empty.
void CVyrWavRecorder::PaketFuerMainThread(CSimpleParameterPacket const& packet) {
    std::unique_lock<std::recursive_mutex> guard(m_lock);
    int const code = packet.IValue(0);
    int const value = packet.IValue(1);
    CString const text = packet.WText();
    switch (code) {
    case 1: m_sheet.ShowStatus(1, 0.0f); break;
    case 3:
        // StartRecording sends this code after the format header was written, so the compressor
        // gets the file object once its format is known.
        m_compressor.SetSource(&m_file);
        m_sheet.ShowStatus(3, 0.0f);
        break;
    case 4: m_sheet.ShowStatus(4, 0.0f); break;
    case 5: m_sheet.ShowStatus(5, 0.0f); break;
    case 6: {
        m_sheet.ShowStatus(6, 0.0f);
        // Copied while the lock is still held, because the settings may change once it is
        // released. A value of 0 means the file was saved and 1 that it was deleted, so a deleted
        // file is neither exported nor compressed.
        bool const atfx = value == 0 && m_sheet.files.atfx;
        bool const verbose = m_debugVerbose;
        // The export and the copy read the finished file only and belong to the main thread: the
        // worker must not wait for them.
        guard.unlock();
        if (atfx && m_exportFile.OpenForPlayback(text, 0)) {
            m_exportFile.GenerateAtfxFile();
            m_exportFile.Close(false);
        }
        if (value == 0)
            m_compressor.Compress(text);
        if (verbose)
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine,
                          value == 0 ? L"WaveRecorder: recording saved as '%s'.\n"
                                     : L"WaveRecorder: recording '%s' deleted.\n",
                          text.GetString());
        break;
    }
    case 8:
        // The value is the countdown, so the difference is the number of runs counted since the
        // reload: x at 3 and a countdown of 2 give 1.
        m_sheet.options.remainingRuns = m_sheet.options.x - value;
        m_sheet.ShowStatus(8, static_cast<float>(value));
        break;
    case 9: m_sheet.ShowStatus(9, 0.0f); break;
    case 10: m_sheet.ShowStatus(10, 0.0f); break;
    default: break;
    }
    RefreshWindows();
}

// The positions of code and value must match those that PaketFuerMainThread reads. Sending a
// packet lets the worker report without touching windows itself.
void CVyrWavRecorder::SendPacket(int code, int value, wchar_t const* text) {
    CSimpleDataPacket data;
    CSimpleParameterPacket packet(data, 0, 2, 255);
    packet.SetInt(0, code);
    packet.SetInt(1, value);
    packet.SetText(text);
    SendeDatenAnMainThread(data);
}

// The states used are 0 idle, 1 file open or waiting for its first samples, 2 recording, 3 paused,
// 4 saved and 5 deleted.
void CVyrWavRecorder::StatusBar(unsigned state) { StatusBarInfo::PostStatusBarInfo(kWavRecStatusPane, L"", state); }

void CVyrWavRecorder::Debug(wchar_t const* format, ...) {
    // Leaves before any formatting, so the calls in the sample path cost little while the debug
    // output is off.
    if (!m_debugVerbose)
        return;
    va_list args;
    va_start(args, format);
    CString const text = WavRecFormat(format, args);
    va_end(args);
    PrWin::Output(text, PrWin::CatDebugging, PrWin::StyleLine);
}

// ---- Test runs, files and keep rules ----

void CVyrWavRecorder::BeginTestRun() {
    // Resets what belongs to a single run, reads the identity of the test object and opens a file
    // if the rules allow it. A refusal leaves m_state at 0, and OnTrainData then passes the
    // samples by.
    StatusBar(0);
    m_insertTime = McGetInsertCandidateTimeX();
    m_modeAtWaitStart = -1;
    m_currentGear = -1;
    m_currentMode = -1;
    m_recordingsInRun = 0;
    m_gearShiftActive = false;
    m_type = McGetType();
    m_serial = McGetSerial();
    m_bench = McOverridenPlatformName();
    m_benchOverridden = !m_bench.IsEmpty();
    if (!m_benchOverridden)
        m_bench = McGetPlatformName();
    // Special runs use the wider channel choice of IsRecorded. An overridden platform name makes a
    // run special, as does a kind of measurement other than 1.
    m_specialRun = m_benchOverridden || McGetArtDerMessung() != 1;
    // Fixed for the whole run, since the split into files and the waits must not change while a
    // file is open.
    m_optionFlags = m_sheet.OptionFlags();
    m_startDelay = (m_optionFlags & 8) != 0 ? m_sheet.options.delaySeconds : 0.0f;
    m_currentPath.Empty();
    // Leaves if recording is off and no requested recording remains. This comes before the
    // countdown, so such runs do not count for the every Xth rule.
    if (!m_sheet.record.recordingOn && !(m_sheet.record.recordNextN && m_nextNRemaining != 0))
        return;
    // While next n recordings are outstanding, KeepRules ignores the countdown, and so it stands
    // still. OpenNewFile below needs the lowered value, hence the order.
    if (m_sheet.options.keepEveryXth && m_nextNRemaining == 0) {
        if (m_everyNthCountdown > 0)
            --m_everyNthCountdown;
        SendPacket(8, m_everyNthCountdown);
    }
    OpenNewFile();
}

// The keep rules in their order; a file is recorded under the same rules that keep it, except
// that the result and the type are known only at the stop.
bool CVyrWavRecorder::KeepRules(bool atStop) {
    if (m_keepAll)
        return true;
    // A requested recording stays whatever its type or result is. Stop asks here before it lowers
    // the counter, so the last of n files still finds 1 and is kept.
    if (m_sheet.record.recordNextN && m_nextNRemaining >= 1)
        return true;
    if (!m_sheet.record.recordingOn)
        return false;
    // If this rule is on, it decides alone, and the rules for type and countdown below are not
    // reached. Results 0 and 3 are the failures, not OK and system error. At the start the result
    // is open, so the run is recorded for the time being.
    if (m_sheet.options.keepNotOk) {
        if (!atStop)
            return true;
        int const result = McGetGlobalResult();
        return result == 0 || result == 3;
    }
    if (atStop && m_sheet.options.keepTypes && !m_sheet.HasType(m_type))
        return false;
    // The run is held back while the countdown is above zero. This is known at the start already,
    // so no file is opened for it.
    return !(m_sheet.options.keepEveryXth && m_everyNthCountdown > 0);
}

// Leads from state 0 to state 1: the file exists, but its header waits for StartRecording, as
// channels and sample rate are known only with the first signal. A false return leaves the state
// unchanged.
bool CVyrWavRecorder::OpenNewFile() {
    if (m_state != 0 || !KeepRules(false))
        return false;
    CResourceSea* messages = CSeaBase::MessagesSea();
    // Wave playback can forbid recording through this entry. The user is told by code 10.
    m_playbackBlocked = messages != nullptr && messages->LookupGetBool(wpWavPlaybackNoRecording, 0, false);
    if (m_playbackBlocked) {
        SendPacket(10, 0);
        return false;
    }
    m_file.InfosRuecksetzen();
    m_modesRecorded.clear();
    m_gearsRecorded.clear();
    // With a file per step or gear, each file takes its own opening time. The insertion time would
    // be the same for all files of the run.
    if ((m_optionFlags & (2 | 32)) != 0)
        m_insertTime = CTime::GetCurrentTime().GetTime();
    // A provisional name: modes, gears and the final result are missing, so Stop builds it again
    // and renames the file.
    m_currentPath = BuildFileName();
    if (!m_currentPath.IsEmpty())
        m_currentPath = UniqueName(m_currentPath, CString());
    Debug(L"WaveRecorder opening file '%s': ", m_currentPath.GetString());
    if (m_currentPath.IsEmpty())
        return false;
    // Asks for room for five files of the largest size; a limit of 100 MiB asks for 500. The lower
    // bound of 0 keeps a negative number from turning into a huge unsigned one.
    if (!FileIO::CheckDiskSpace(m_currentPath, static_cast<unsigned>(std::max(m_maxFileSizeMiB, 0)) * 5u, nullptr)) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"Drive/partition %s nearly full! Wave recording is disabled.\n",
                      FileIO::stripFileName(m_currentPath, 1).GetString());
        return false;
    }
    if (!m_file.OpenForRecord(m_currentPath)) {
        Debug(L"failed!\n");
        return false;
    }
    Debug(L"OK.\n");
    m_file.SetMetaTimestamp(
        DateTimeFormat_Imp::UserDefaultFormat(CTime(m_insertTime), DateTimeFormat_Imp::dtf_sortable));
    // Stores id and XML path of each listed CAN decoder in the file, so that a reader can find the
    // description of its CAN data.
    if (messages != nullptr && messages->IsListEntry(L"CanDecoders-XMLFiles")) {
        CResourceList list(messages, L"CanDecoders-XMLFiles");
        for (bool ok = list.GotoHead(); ok; ok = list.GotoNext()) {
            CResourceEntry* line = list.GetCurrentLine();
            AudioFile::CCanDecoderInfo info;
            info.m_id = line->GetInt(0);
            info.m_xmlPath = line->GetString(1);
            m_file.AddCanDecoderInfo(&info);
        }
    }
    // Positions count from the start of the new file. The emptied mode cue tells MoveLastModeCue
    // that there is nothing to move yet.
    m_samplesWritten = 0;
    m_endPosition = 0;
    m_lastCuePosition = 0;
    m_modeMeasureDelta = 0;
    m_lastModeCue = CuePointInfo();
    m_sheet.record.lastResult = 0;
    m_state = 1;
    SendPacket(1, 0);
    StatusBar(1);
    return true;
}

// Builds folder and name from the settings and the present state of the run. It also sets
// m_baseDirectory, m_baseIsFallback and m_sortingFolder, which the clean-up and the metadata use.
// An empty result means that no folder could be used: OpenNewFile then gives up, and Stop keeps
// the old name.
CString CVyrWavRecorder::BuildFileName() {
    CString directory = m_sheet.files.baseDirectory;
    FileIO::makePathAbsolute(directory, CSeaBase::DefaultPath());
    m_baseIsFallback = false;
    if (!FileIO::FolderExists(directory) && !FileIO::CreateFolder(directory)) {
        CString const music = platform::UserMusicFolder();
        if (music.IsEmpty()) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"Wave recorder unable to create directory '%s' and to create fallback path. Wave recording "
                          L"ist disabled.\n",
                          directory.GetString());
            return CString();
        }
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"Wave recorder unable to create directory '%s', falling back to directory 'My Music' (= %s)\n",
                      directory.GetString(), music.GetString());
        directory = music;
        // Marks the music folder as borrowed, so that CleanUpFolders deletes nothing there.
        m_baseIsFallback = true;
    }
    FileIO::ensureLimitedPath(directory);
    m_baseDirectory = directory;

    m_sortingFolder.Empty();
    unsigned const flags = m_sheet.files.nameFlags;
    CString name;
    // Puts a blank between two parts and none before the first. The parts come in the order base
    // name, bench, type, serial and time, whatever the numbers of their bits; flags of 11 give
    // base name, type and time.
    auto join = [&name](CString const& part) {
        if (!name.IsEmpty())
            name += L' ';
        name += part;
    };
    if (flags & 1)
        name = m_sheet.files.baseName;
    if (flags & 16)
        join(m_bench);
    if (flags & 8)
        join(m_type);
    if (flags & 4)
        join(m_serial);
    if (flags & 2)
        join(DateTimeFormat_Imp::UserDefaultFormat(CTime(m_insertTime), DateTimeFormat_Imp::dtf_sortable));
    // Files per step or gear carry the names even without bit 32. At the opening no mode was
    // measured yet, so this part appears only when Stop builds the name.
    if (((flags & 32) != 0 || (m_optionFlags & (2 | 32)) != 0) && !m_modesRecorded.empty()) {
        name += L' ';
        // Both texts come from SetMetadata, which Stop calls before it builds the name.
        name += (m_optionFlags & 32) != 0 && !m_gearsRecorded.empty() ? m_gearNames : m_modeNames;
    }
    if ((flags & 64) != 0 || m_sheet.files.createSubfolders) {
        int const result = McGetGlobalResult();
        if (flags & 64) {
            if (!name.IsEmpty())
                name += L' ';
            name += result == 1   ? m_resultTexts[0]
                    : result == 0 ? m_resultTexts[1]
                    : result == 3 ? m_resultTexts[3]
                                  : m_resultTexts[2];
        }
        if (m_sheet.files.createSubfolders) {
            // Results 0 and 3 go to one folder and 1 to the other. Other results, or an empty
            // folder name, leave the file in the recording folder.
            CString const& folder = (result == 0 || result == 3) ? m_sheet.files.notOkFolder
                                    : result == 1                ? m_sheet.files.okFolder
                                                                 : CString();
            if (!folder.IsEmpty()) {
                CString sorting = folder;
                FileIO::ensureLimitedPath(sorting);
                // A folder that cannot be made leaves the recording in the recording folder.
                if (FileIO::CreateFolder(directory + sorting)) {
                    m_sortingFolder = sorting;
                    directory += sorting;
                } else {
                    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                                  L"Wave recorder unable to create directory '%s'; the recording stays in '%s'.\n",
                                  (directory + sorting).GetString(), directory.GetString());
                }
            }
        }
    }
    // 254 characters and the extension make 258, which fits the buffer of 260 with its closing
    // zero. The name is cut before the extension is added, so a long name does not lose ".wav".
    name = name.Left(258 - 4);
    name += L".wav";
    wchar_t buffer[260] = {};
    // Copies 259 characters at most; the last place keeps the zero from the initialisation.
    wcsncpy(buffer, name.GetString(), 259);
    FileIO::sanitizeFileName(buffer);
    return directory + buffer;
}

// A name that another file holds already gets " (2)", " (3)", ... before its extension, so that
// a name pattern without a unique part never replaces a kept recording.
CString CVyrWavRecorder::UniqueName(CString const& path, CString const& current) {
    // The recording's own present name counts as free, otherwise a file whose name has not changed
    // would be given a number.
    if (path == current || !FileIO::FileExists(path))
        return path;
    // Cuts off ".wav", so the path has to end with these four characters, as the names from
    // BuildFileName do.
    CString const stem = path.Left(path.GetLength() - 4);
    // Has no upper bound and ends at the first free name: if "a.wav" and "a (2).wav" exist, the
    // result is "a (3).wav".
    for (int i = 2;; ++i) {
        CString candidate;
        candidate.Format(L"%s (%d).wav", stem.GetString(), i);
        if (candidate == current || !FileIO::FileExists(candidate))
            return candidate;
    }
}

// Common end of both ways to delete a recording in Stop. The packet with value 1 needs the real
// path, so the path is replaced by the marker only afterwards.
void CVyrWavRecorder::DeletedAfterStop() {
    m_modesRecorded.clear();
    m_gearsRecorded.clear();
    m_sheet.record.lastResult = 2;
    SendPacket(6, 1, m_currentPath);
    StatusBar(5);
    m_currentPath = L"(del)";
}

void CVyrWavRecorder::Stop(bool discard) {
    // No header and no samples were written yet, so the file is removed even if discard is false.
    if (m_state == 1) {
        m_file.Close(true);
        m_file.Delete();
        m_state = 0;
        DeletedAfterStop();
        return;
    }
    if (m_state != 2)
        return;
    // From here on a further call of Stop returns at once.
    m_state = 0;
    // A file without samples is of no use, whatever the keep rules say.
    if (m_samplesWritten == 0)
        discard = true;
    // Has to come before the file is closed. It also reads the type again, which KeepRules
    // compares below, and prepares the mode and gear names for the file name.
    if (!discard)
        SetMetadata();
    m_file.Close(false);
    if (!KeepRules(true))
        discard = true;
    if (discard) {
        CAudioFile::Delete(m_currentPath);
        DeletedAfterStop();
        return;
    }
    ++m_recordingsInRun;
    // Only kept files use up the count of requested recordings; a deleted one is made up for by a
    // later run.
    if (m_nextNRemaining > 0)
        --m_nextNRemaining;
    // Files per step keep the time of their opening. Otherwise the insertion time is read again,
    // and 0 means that there is none to take over.
    if ((m_optionFlags & (2 | 32)) == 0) {
        int64_t const insert = McGetInsertCandidateTimeX();
        if (insert != 0)
            m_insertTime = insert;
    }
    // Now the result, the modes and the gears are known, so folder and name can differ from those
    // at the opening.
    CString name = BuildFileName();
    if (!name.IsEmpty() && name != m_currentPath) {
        name = UniqueName(name, m_currentPath);
        // A rename that fails keeps the recording under the name it was written with.
        try {
            if (name != m_currentPath && CAudioFile::Rename(m_currentPath, name))
                m_currentPath = name;
        } catch (CFileException* e) {
            wchar_t text[512] = {};
            e->GetErrorMessage(text, 511);
            // An MFC exception caught by pointer has to be released by the one who catches it.
            e->Delete();
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"Wave recorder unable to rename '%s' to '%s' (%s); the recording keeps its name.\n",
                          m_currentPath.GetString(), name.GetString(), text);
        }
    }
    m_modesRecorded.clear();
    m_gearsRecorded.clear();
    m_sheet.record.lastResult = 1;
    // Sent after the rename, because the main thread opens the file under the path in this packet
    // to export and compress it.
    SendPacket(6, 0, m_currentPath);
    StatusBar(4);
}

void CVyrWavRecorder::SetMetadata() {
    m_type = McGetType();
    m_serial = McGetSerial();
    m_modeNames.Empty();
    // Up to five entries are listed by name, separated by commas; from six on the text is
    // "(multi)", which also keeps the file name short. A mode is entered at each start of a
    // measurement, so a repeated mode counts again.
    if (m_modesRecorded.size() < 6) {
        for (int mode : m_modesRecorded) {
            if (!m_modeNames.IsEmpty())
                m_modeNames += L',';
            wchar_t const* name = param_instance.ModeName(mode);
            m_modeNames += name ? name : L"";
        }
    } else {
        m_modeNames = L"(multi)";
    }
    m_gearNames.Empty();
    for (int gear : m_gearsRecorded) {
        if (!m_gearNames.IsEmpty())
            m_gearNames += L',';
        wchar_t const* name = param_instance.PhysModeName(gear);
        m_gearNames += name ? name : L"";
    }
    CResourceSea* messages = CSeaBase::MessagesSea();
    CResourceSea* application = CSeaBase::ApplicationSea();
    // Gives an empty text if the store does not exist, so the lines below need no test of their
    // own.
    auto storeText = [](CResourceSea* sea, wchar_t const* key) {
        return sea != nullptr ? sea->LookupGetString(key, 0, CString()) : CString();
    };
    m_file.SetMetaBasics(m_type, m_serial, m_bench);
    m_file.SetMetaComment(storeText(messages, L"ArchiveInfosComment"));
    m_file.SetMetaTestProc(m_benchOverridden ? m_bench : CString());
    m_file.SetMetaTimestamp(McGetInsertCandidateTimeX());
    m_file.SetMetaSoftware(storeText(application, L"Software-Version"));
    m_file.SetMetaMModes(m_modeNames);
    m_file.SetMetadata(14, CSeaBase::ProjectName());
    m_file.SetMetadata(17, storeText(application, L"Brenlo.Project.Serial"));
    CString systemSerial = storeText(messages, mcVyrSystemSerial);
    m_file.SetMetadata(18, systemSerial.IsEmpty() ? CString(L"(unknown)") : systemSerial);
    m_file.SetMetadata(11, m_sortingFolder);
    m_file.SetMetadataNumerisch(15, McGetArtDerMessung());
    m_file.SetMetadataNumerisch(16, McGetTestPropertyFlags());
    int const result = McGetGlobalResult();
    // A result below zero has no name. The test for an empty text also covers a missing message
    // store, so the lookup behind it is reached only with a valid pointer.
    m_file.SetMetaOrigResult(
        result >= 0 ? storeText(messages, L"LongResultNames").IsEmpty()
                          ? CString()
                          : messages->LookupGetString(L"LongResultNames", static_cast<unsigned>(result), CString())
                    : CString(),
        result);
}

// Announces the recording of the finished run. m_recordingsInRun counts kept files only, so a run
// whose files were all deleted publishes nothing.
void CVyrWavRecorder::PublishLastFileName() {
    if (m_currentPath.IsEmpty() || m_recordingsInRun == 0)
        return;
    CResourceSea* messages = CSeaBase::MessagesSea();
    if (messages == nullptr)
        return;
    // If the last file of the run was deleted, the entry keeps the path it had before.
    if (m_currentPath != L"(del)")
        messages->LookupSetString(L"LetzteAufgenommeneWaveDatei", m_currentPath, 0);
    CString value = m_currentPath;
    // Several kept files cannot be named in one field, so the marker "(multi)" takes their place.
    // The marker "(del)" has five characters and therefore does not reach the path conversion
    // below.
    if (m_recordingsInRun >= 2) {
        value = L"(multi)";
    } else if (m_currentPath.GetLength() > 7) {
        FileIO::makePathRelative(value, m_baseDirectory);
    }
    CAudioFileHelper::SetArchiveInfo(L"WaveFileName", value);
}

// The oldest recordings go until the folder fits its size, then the small ones; only the
// recorder's own ".wav" files are touched, and never in the user's music folder.
void CVyrWavRecorder::CleanUpFolders() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // The compressor limits its own folder, whether or not a limit is set for the recordings.
    m_compressor.LimitFolder();
    // A limit of 0 means no limit, and an empty base directory means that no file name was built
    // yet.
    if (m_sheet.files.maxDirSizeGb <= 0.0f || m_baseDirectory.IsEmpty() || m_baseIsFallback)
        return;
    auto cleanFolder = [this](CString const& folder) {
        // The setting is in units of 1024 MiB: 2.5 gives 2560.
        int64_t const maxMiB = static_cast<int64_t>(m_sheet.files.maxDirSizeGb * 1024.0f);
        // Protects the file being recorded. The pointer refers to m_currentPath itself and stays
        // valid because the lock is held to the end of the method.
        wchar_t const* keep = m_state != 0 ? m_currentPath.GetString() : nullptr;
        FileIO::DeleteOldFilesSize(folder + L"*.wav", maxMiB, keep, nullptr, nullptr);
        FileIO::DeleteSmallFiles(folder + L"*.wav", kWavRecSmallFileBytes, keep, nullptr, nullptr);
    };
    cleanFolder(m_baseDirectory);
    if (m_sheet.files.createSubfolders) {
        // Each sorting folder is given the full limit for itself, so all folders together may hold
        // more than the setting.
        for (CString const* name : {&m_sheet.files.notOkFolder, &m_sheet.files.okFolder}) {
            if (name->IsEmpty())
                continue;
            CString folder = m_baseDirectory + *name;
            FileIO::ensureLimitedPath(folder);
            cleanFolder(folder);
        }
    }
    StatusBar(0);
}

// ---- Sample path (worker thread) ----

void CVyrWavRecorder::OnTrainData(CTrain const& train) {
    // Handles one train in a fixed order: changes of the test run, takeover of a new signal, cue
    // points, change of file, then the samples. Cue points come before the samples, so
    // m_endPosition still marks the place where the coming block begins.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    bool const hasKey = tso_seen;
    if (hasKey) {
        CSCSClient::result_t const candidate = scs_client.State(CCandidateMachine::CandidateMachine());
        // State 1 begins a run, 2 ends it, 3 aborts it, 4 ends the file and begins the run anew,
        // and 5 and 6 switch the wait for the measurement on and off. An aborted run loses its
        // recording unless all recordings are kept.
        if (candidate.changed) {
            switch (candidate.state) {
            case 1:
                m_testRunActive = true;
                BeginTestRun();
                break;
            case 2:
                m_testRunActive = false;
                Stop(false);
                break;
            case 3:
                m_testRunActive = false;
                Stop(!m_keepAll);
                break;
            case 4:
                Stop(false);
                BeginTestRun();
                break;
            case 5: SetWaitingForMeasurement(true); break;
            case 6: SetWaitingForMeasurement(false); break;
            default: break;
            }
        }
        // Collects modes and gears at the start of their measurement for the names and the
        // metadata. A mode that was passed without measuring does not appear there.
        if (measure_started) {
            m_modesRecorded.push_back(mode);
            m_gearsRecorded.insert(param_instance.PhysModeId(mode));
        }
    }

    CSignalieee32* signal = FindWagonObject(train, m_signal);
    if (signal != nullptr) {
        // The header already fixes channels and sample rate, so another signal cannot go into the
        // same file. The recording ends, and the new layout is taken over so that the sheet shows
        // its channels.
        if (m_state == 2 && signal->id() != m_signalId) {
            Stop(false);
            SendPacket(9, 0);
            TakeOverSignal(*signal);
            return;
        }
        if (m_startDelay > 0.0f) {
            // Subtracts the length of the block in seconds. With a delay of 0.3 s and blocks of
            // 1024 samples at 8000 Hz, or 0.128 s, three blocks are skipped and the fourth is the
            // first to be recorded.
            m_startDelay -= static_cast<float>(signal->description().X(0).count()) * signal->description().X(0).delta();
            return;
        }
        if (m_state == 1) {
            TakeOverSignal(*signal);
            if (!StartRecording())
                return;
            m_currentMode = mode;
            m_currentGear = mode != -1 ? param_instance.PhysModeId(mode) : -1;
            m_modeAtWaitStart = -1;
            // Set after StartRecording, which clears both waits. Bit 16 waits for the first mode,
            // bit 1 for the start of the measurement.
            SetWaitingForMode((m_optionFlags & 16) != 0 && m_currentMode == -1);
            SetWaitingForMeasurement((m_optionFlags & 1) != 0 && !measuring);
            // Replaces the pause state that WaitChanged has just posted, as nothing has been
            // recorded yet.
            if (m_waitingForMode || m_waitingForMeasurement)
                StatusBar(1);
        }
    } else if (hasKey && m_state == 1) {
        // A train without samples can still bring state changes while the file waits for its first
        // signal; they are marked at the start of the file.
        StateCuePoints();
        return;
    }
    if (m_state != 2)
        return;

    if (hasKey) {
        // A new mode restarts the count of blocks between the mode cue and the start of the
        // measurement.
        if (mode_changed && mode != -1)
            m_modeMeasureDelta = 0;
        if (m_waitingForMeasurement && measure_started) {
            // Needs the buffer as it is: WriteBuffer empties it and moves m_endPosition. Then the
            // blocks collected before the measurement are written as a lead-in.
            MoveLastModeCue();
            if (WriteBuffer(writeFadeIn))
                SetWaitingForMeasurement(false);
            else
                Stop(true);
        }
        StateCuePoints();
    }
    // A train without a mode does not start a new file; the file changes when the next mode
    // begins.
    if ((m_optionFlags & (2 | 32)) != 0 && mode != -1 && mode != m_currentMode) {
        if (!NewFileForStep())
            return;
    }
    // A gear shift without a mode is given the number 100, which counts as a mode below and so can
    // end the wait for one.
    m_currentMode = mode == -1 && m_gearShiftActive ? 100 : mode;
    if (m_currentMode != -1 && m_currentMode != m_modeAtWaitStart)
        SetWaitingForMode(false);
    // Tested again because a write or a change of file above may have ended the recording.
    if (signal == nullptr || m_state != 2)
        return;
    // Blocks are also collected during a wait, so the buffer holds the most recent ones when the
    // wait ends.
    AppendBlock(*signal);
    if (!m_waitingForMeasurement && (m_optionFlags & 1) != 0 && !measuring) {
        if (!WriteBuffer(writeFadeOut)) {
            Stop(true);
            return;
        }
        SetWaitingForMeasurement(true);
        m_lastModeCue = CuePointInfo();
    }
    // Counts the blocks since the last mode change, by which MoveLastModeCue finds the place of
    // the mode in the buffer.
    if (m_waitingForMeasurement && !m_waitingForMode)
        ++m_modeMeasureDelta;
    // Outside of waits each block is written at once, so the buffer depth matters for pauses only.
    if (!m_waitingForMeasurement && !m_waitingForMode && !WriteBuffer(writePlain))
        Stop(true);
}

// Ends the file and opens another if the step or gear calls for it. With a file per gear alone,
// modes of the same gear stay together. A false return means that no new file could be started,
// and OnTrainData drops the block.
bool CVyrWavRecorder::NewFileForStep() {
    int const gear = param_instance.PhysModeId(mode);
    if ((m_optionFlags & 2) == 0 && gear == m_currentGear)
        return true;
    Stop(false);
    if (!OpenNewFile() || !StartRecording())
        return false;
    if ((m_optionFlags & 2) == 0)
        m_currentGear = gear;
    // StateCuePoints has already put the cue of this mode into the file just closed, so the new
    // file needs one of its own.
    AddCue({m_endPosition + 1, 1, mode});
    return true;
}

// Takes sample rate, block length and channels from the signal and completes the channels with the
// properties of their application signals. StartRecording builds on these members, also for later
// files of the same signal.
void CVyrWavRecorder::TakeOverSignal(CSignalieee32 const& signal) {
    CDescription const& description = signal.description();
    m_signalId = signal.id();
    m_signalChannelCount = description.YDims();
    // Rounded in double precision: 1/8000 s held as a float is 8000 Hz, not 7999.
    double const interval = description.X(0).delta();
    m_sampleRate = interval > 0.0 ? static_cast<unsigned>(std::lround(1.0 / interval)) : 0;
    m_blockLength = static_cast<unsigned>(std::max(description.X(0).count(), 0));
    m_signalChannels.Resize(m_signalChannelCount);
    auto const& properties = param_instance.AppSignalProperty();
    for (unsigned i = 0; i < m_signalChannelCount; ++i) {
        CAudioChannelProps& channel = *m_signalChannels.At(i);
        channel.Reset();
        channel.CopyDescription(description.Y(i));
        int const id = channel.m_signalId;
        auto signalName = [this](int signalId) {
            wchar_t const* name = param_instance.ApplicationSignalName(signalId);
            return CString(name ? name : L"");
        };
        if (channel.m_dataType == 8) {
            channel.m_name = m_canChannelName;
        } else if (channel.m_dataType == 1) {
            // Data type 1 holds two signals in one channel, each with 16 bits of the id; 0xFFFF
            // stands for none. The id 0x00050007 gives 5 as the high and 7 as the low signal, and
            // the name joins both with a bar.
            int const high = (id >> 16) & 0xFFFF;
            int const low = id & 0xFFFF;
            channel.m_name = (high != 0xFFFF ? signalName(high) : CString()) + L" | " +
                             (low != 0xFFFF ? signalName(low) : CString());
            auto const lowRecord = properties.find(QIdx1(low));
            auto const highRecord = properties.find(QIdx1(high));
            bool const hasLow = low != 0xFFFF && lowRecord != properties.end();
            bool const hasHigh = high != 0xFFFF && highRecord != properties.end();
            if (hasLow || hasHigh) {
                // The low signal supplies the shared properties, and the high one steps in if the
                // low has no record.
                auto const& record = hasLow ? lowRecord->second : highRecord->second;
                channel.m_signalType = record.SensorType;
                channel.m_calibFactor = record.CalibrationFactor;
                channel.m_dcOffset = record.DcOffset;
                channel.m_logRef = record.DbReference;
                int const highPulses = hasHigh ? highRecord->second.SignalTag : 0;
                int const lowPulses = hasLow ? lowRecord->second.SignalTag : 0;
                // Packed in the same way as the id: 2 for the high and 60 for the low signal give
                // 2 * 65536 + 60 = 131132.
                channel.m_pulsesPerRev = (highPulses & 0xFFFF) * 65536 + (lowPulses & 0xFFFF);
                channel.m_scaleFactor = 0.0f;
                wcsncpy(channel.m_vyrName, record.VyrChannelName, 19);
                // wcsncpy writes no closing zero if the name fills all 19 places, so it is set
                // here.
                channel.m_vyrName[19] = 0;
            }
            continue;
        } else if (id == -1) {
            channel.m_name.Format(L"Channel %u", i);
        } else {
            channel.m_name = signalName(id);
        }
        if (id != -1) {
            // A signal without a record keeps the values that CopyDescription brought.
            auto const record = properties.find(QIdx1(id));
            if (record != properties.end()) {
                QVAppSignalProperty const& values = record->second;
                channel.m_signalType = values.SensorType;
                channel.m_calibFactor = values.CalibrationFactor;
                channel.m_dcOffset = values.DcOffset;
                channel.m_logRef = values.DbReference;
                channel.m_pulsesPerRev = values.SignalTag;
                channel.m_rangeValue = values.AcqChannelValue;
                wcsncpy(channel.m_vyrName, values.VyrChannelName, 19);
                channel.m_vyrName[19] = 0;
                channel.m_scaleFactor = values.VyrFactor;
                channel.m_sourceIdx = static_cast<int>(i);
                channel.m_editorFlags = 0;
            }
        }
    }
    // Must come before the count, because CountRecorded reads the choices from the sheet's list.
    m_sheet.MergeChannels(m_signalChannels);
    m_recordedChannelCount = m_sheet.CountRecorded(m_specialRun);
    // If no channel is chosen, all are recorded. m_channelSubset then becomes false, and the
    // choices are not asked again.
    if (m_recordedChannelCount == 0)
        m_recordedChannelCount = m_signalChannelCount;
    m_channelSubset = m_recordedChannelCount < m_signalChannelCount;
    m_floatsPerBlock = m_blockLength * m_recordedChannelCount;
}

// Leads from state 1 to state 2: sets format, channel properties and name lists, then writes the
// header. It needs the members that TakeOverSignal fills.
bool CVyrWavRecorder::StartRecording() {
    if (m_state != 1 || m_signalChannelCount == 0)
        return false;
    m_blocksInBuffer = 0;
    m_file.SetWaveFormatFloat(static_cast<unsigned short>(m_recordedChannelCount), m_sampleRate);
    m_file.SetSrcBlocklen(m_blockLength);
    if (m_gains.size() < m_recordedChannelCount) {
        m_gains.resize(m_recordedChannelCount);
        m_treatment.resize(m_recordedChannelCount);
    }
    unsigned fileChannel = 0;
    for (unsigned i = 0; i < m_signalChannelCount; ++i) {
        CAudioChannelProps& channel = *m_signalChannels.At(i);
        // Without a subset all channels count as recorded, which also covers the case that the
        // user chose none.
        bool const recorded = !m_channelSubset || m_sheet.IsRecorded(i, m_specialRun);
        if (!recorded || fileChannel >= m_recordedChannelCount) {
            channel.m_sourceIdx = -1;
            continue;
        }
        m_file.ChannelProps(fileChannel) = channel;
        // The index is kept in both directions: the signal's list holds the file channel or -1,
        // the file's list the signal channel. If only channels 1 and 3 of four are recorded, the
        // signal's list reads -1, 0, -1, 1 and the file's list 1, 3. AppendBlock sorts the samples
        // by the first.
        channel.m_sourceIdx = static_cast<int>(fileChannel);
        m_file.ChannelProps(fileChannel).m_sourceIdx = static_cast<int>(i);
        if (channel.IsFloatChannel()) {
            m_gains[fileChannel] = channel.m_calibFactor * channel.m_scaleFactor;
            // Speeds and control values are scaled, never faded.
            m_treatment[fileChannel] = channel.IsSpeedChannel() || channel.IsFueGroeChannel() ? 2 : 1;
        } else {
            // Treatment 0 leaves the samples untouched, since multiplying data that is not a float
            // would destroy its bits. Treatment 1 is scaled and faded, 2 scaled only.
            m_gains[fileChannel] = 0.0f;
            m_treatment[fileChannel] = 0;
            channel.m_scaleFactor = 0.0f;
        }
        ++fileChannel;
    }
    // The list is emptied first because the file object is used for one recording after another.
    // With names of signals and modes inside, the file can be read without the project.
    m_file.AppSigInfoListeLeeren();
    for (auto const& [index, record] : param_instance.AppSignalProperty()) {
        AudioFile::CAppSigInfo info;
        int const id = index.part[0];
        wchar_t const* name = param_instance.ApplicationSignalName(id);
        info.set(id, name ? name : L"", record.SensorType, record.UnitIndex, record.SignalTag);
        m_file.AppSigInfoHinzufuegen(info);
    }
    for (auto const& [index, properties] : param_instance.ModeProperty()) {
        int const id = index.part[0];
        wchar_t const* name = param_instance.ModeName(id);
        m_file.AddCueModeName(id, name ? name : L"");
    }
    // Channel count and sample rate may differ from the stored ones, so the limits are computed
    // again before the first write.
    ComputeLimits();
    if (!m_file.WriteFormatHeader())
        return false;
    m_state = 2;
    m_waitingForMeasurement = false;
    m_waitingForMode = false;
    m_modeAtWaitStart = -1;
    m_pauseSamples = 0;
    SendPacket(3, static_cast<int>(m_sampleRate), m_currentPath);
    StatusBar(2);
    return true;
}

// The limit is 0x20000000 floats, or 2 GiB, shared by all channels. Two channels get 268435455
// samples each, which is 5592 s at 48000 Hz. The lower bound of 1 avoids a division by zero before
// a signal is known.
void CVyrWavRecorder::ComputeLimits() {
    unsigned long long const limit = 0x20000000ull / std::max(m_recordedChannelCount, 1u) - 1;
    m_maxSamples = static_cast<unsigned long long>(m_sheet.files.maxRecTime) * m_sampleRate;
    // A recording time of 0, or one beyond the limit, is replaced by the longest possible, and the
    // sheet then shows that time.
    if (m_maxSamples == 0 || m_maxSamples > limit) {
        m_maxSamples = limit;
        if (m_sampleRate != 0) {
            m_sheet.files.maxRecTime = static_cast<unsigned>(m_maxSamples / m_sampleRate);
            m_sheet.files.maxRecTimeText = DateTimeFormat::SecondsToHMS(m_sheet.files.maxRecTime);
        }
    }
    // Four bytes for each float, shifted down to MiB; the two channels of the example above give
    // 2047.
    m_maxFileSizeMiB = static_cast<int>((m_maxSamples * m_recordedChannelCount * 4) >> 20);
}

// Adds one block to the buffer, which holds up to m_bufferDepth blocks with the recorded channels
// interleaved.
void CVyrWavRecorder::AppendBlock(CSignalieee32 const& signal) {
    size_t const needed = static_cast<size_t>(m_floatsPerBlock) * m_bufferDepth;
    if (m_buffer.size() < needed) {
        m_buffer.assign(needed, 0.0f);
        m_blocksInBuffer = 0;
    }
    // A full buffer drops its oldest block, and the dropped samples are counted as pause. With a
    // depth of 4 and a wait of 10 blocks, 6 blocks are lost and the last 4 remain as lead-in.
    if (m_blocksInBuffer == m_bufferDepth) {
        std::copy(m_buffer.begin() + m_floatsPerBlock, m_buffer.begin() + needed, m_buffer.begin());
        --m_blocksInBuffer;
        m_pauseSamples += m_blockLength;
    }
    float* target = m_buffer.data() + static_cast<size_t>(m_blocksInBuffer) * m_floatsPerBlock;
    size_t const available = signal.samples();
    size_t const blockFloats = static_cast<size_t>(m_blockLength) * m_signalChannelCount;
    if (available < blockFloats)
        return;  // a block shorter than its description announces is not recorded
    // Picks each recorded channel from the signal's interleaving and sets it at its place in the
    // file's narrower one. Without a subset both layouts are equal, and a plain copy does.
    if (m_channelSubset) {
        for (unsigned i = 0; i < m_signalChannelCount; ++i) {
            int const fileChannel = m_signalChannels.At(i)->m_sourceIdx;
            if (fileChannel >= 0)
                DVL::Interleave(target + fileChannel, m_recordedChannelCount, signal.begin() + i, m_signalChannelCount,
                                m_blockLength);
        }
    } else {
        std::copy(signal.begin(), signal.begin() + m_floatsPerBlock, target);
    }
    ++m_blocksInBuffer;
    // Counted in samples for each channel, with the blocks still in the buffer included. Cue
    // points are placed relative to this.
    m_endPosition = m_blocksInBuffer * m_blockLength + m_samplesWritten;
}

// Scales the buffered blocks in place, writes them and empties the buffer. False means that
// writing failed, and the callers then discard the file. After a true return the recording may
// still have ended, because a full file is closed here.
bool CVyrWavRecorder::WriteBuffer(WriteKind kind) {
    if (m_blocksInBuffer == 0)
        return true;
    bool const paused = m_pauseSamples > 0;
    if (paused) {
        // Marks the gap with a cue of kind 5 that carries the number of lost samples. Before the
        // first written sample there is no gap to mark.
        if (m_samplesWritten > 0)
            AddCue({m_samplesWritten + 5, 5, static_cast<int>(m_pauseSamples)});
        m_pauseSamples = 0;
    }
    unsigned blocks = m_blocksInBuffer;
    unsigned long long const n = static_cast<unsigned long long>(blocks) * m_blockLength;
    bool full = false;
    if (m_samplesWritten + n > m_maxSamples) {
        // The blocks that still fit are written before the file closes.
        unsigned long long const room = m_maxSamples > m_samplesWritten ? m_maxSamples - m_samplesWritten : 0;
        // Only whole blocks are written. With a maximum of 10000 samples, 9000 written and four
        // blocks of 256 waiting, 1000 samples are left, so three blocks go into the file before it
        // closes.
        blocks = m_blockLength != 0 ? static_cast<unsigned>(room / m_blockLength) : 0;
        full = true;
    }
    unsigned const frames = blocks * m_blockLength;
    // Each channel is multiplied in place, in steps of the channel count. As the buffer is
    // changed, its blocks must not be written a second time.
    for (unsigned c = 0; c < m_recordedChannelCount; ++c)
        if (m_treatment[c] != 0)
            DVL::MulFloatIp(m_buffer.data() + c, frames, m_recordedChannelCount, m_gains[c]);
    if (paused && blocks > 0 && m_blockLength > 0) {
        float const length = static_cast<float>(m_blockLength);
        if (kind == writeFadeIn) {
            for (unsigned j = 0; j < m_blockLength; ++j) {
                // Rises with the square root from sample to sample: with 1024 samples the first
                // factor is 1/32 and the last is 1. It softens the jump after dropped blocks.
                float const factor = std::sqrt((static_cast<float>(j) + 1.0f) / length);
                for (unsigned c = 0; c < m_recordedChannelCount; ++c)
                    if (m_treatment[c] == 1)
                        m_buffer[static_cast<size_t>(j) * m_recordedChannelCount + c] *= factor;
            }
        } else if (kind == writeFadeOut) {
            size_t const first = static_cast<size_t>(blocks - 1) * m_floatsPerBlock;
            for (unsigned j = 0; j < m_blockLength; ++j) {
                float const factor = std::sqrt(1.0f - static_cast<float>(j) / length);
                for (unsigned c = 0; c < m_recordedChannelCount; ++c)
                    if (m_treatment[c] == 1)
                        m_buffer[first + static_cast<size_t>(j) * m_recordedChannelCount + c] *= factor;
            }
        }
    }
    int result = 0;
    if (blocks > 0)
        result = m_file.Write(m_buffer.data(), static_cast<unsigned long>(blocks) * m_floatsPerBlock * 4);
    m_samplesWritten += frames;
    m_blocksInBuffer = 0;
    m_endPosition = m_samplesWritten;
    if (result < 0)
        return false;
    // Reaching the maximum is not an error: the file is closed and the keep rules decide about it.
    if (full)
        Stop(false);
    return true;
}

void CVyrWavRecorder::AddCue(CuePointInfo const& cue) {
    m_file.AddCuePoint(cue);
    m_lastCuePosition = cue.m_sample;
    // Tested here as well, so that the label is not built for nothing while the debug output is
    // off.
    if (m_debugVerbose) {
        CString label;
        CAudioFileHelper::FormatCuePointLabel(m_file, cue, label, false);
        Debug(L"Wave Recorder: Cue Point %s an Sample-Position %d = Block %d gespeichert.\n", label.GetString(),
              static_cast<int>(cue.m_sample), m_blockLength != 0 ? static_cast<int>(cue.m_sample / m_blockLength) : 0);
    }
}

// Turns state changes into cue points at the end of the samples collected so far. Kind 1 is a
// mode, 2 the measurement, 3 the ratio test and 4 a gear shift.
void CVyrWavRecorder::StateCuePoints() {
    unsigned position = m_endPosition;
    if (mode_changed) {
        if (mode != -1) {
            m_lastModeCue = {position + 1, 1, mode};
            AddCue(m_lastModeCue);
        }
        return;
    }
    if (measure_changed) {
        CSCSClient::result_t const measure = scs_client.State(CMeasureMachine::MeasureMachine());
        // The offsets add up, so that cue points from the same train get different samples. From
        // 4096 on, a measurement, a ratio test and a gear shift fall on 4098, 4101 and 4105.
        if (measure.state != 3)
            position += 2;
        AddCue({position, 2, measure.state - 1});
    }
    CSCSClient::result_t const ratio = scs_client.State(CRatioTestMachine::RatioTestMachine());
    if (ratio.changed) {
        position += 3;
        AddCue({position, 3, ratio.state});
    }
    CSCSClient::result_t const gear = scs_client.State(CSgwEgwMachine::SgwEgwMachine());
    if (gear.changed && gear.state != CSgwEgwMachine::CodeForNil()) {
        position += 4;
        // Remembered beyond this train, as OnTrainData uses it to treat a shift without a mode as
        // a mode.
        m_gearShiftActive = CSgwEgwMachine::IsSGW(gear.state);
        AddCue({position, 4, gear.state});
    }
}

// Moves the cue of the current mode to where the mode begins within the buffered lead-in, since
// blocks after the cue may have been dropped during the wait.
void CVyrWavRecorder::MoveLastModeCue() {
    // After a fade-out the last mode cue point is reset: there is none to move.
    if (m_lastModeCue.m_kind == 0)
        return;
    unsigned const buffered = m_blocksInBuffer > 0 ? m_blocksInBuffer - 1 : 0;
    // Goes back by the blocks counted since the mode change, but not beyond the oldest buffered
    // one. With blocks of 1024, four of them buffered, an end at 10240 and a count of 6, k is 3
    // and the cue goes to 10240 - 3072 + 1 = 7169.
    unsigned const k = std::min(static_cast<unsigned>(std::max(m_modeMeasureDelta, 0)), buffered);
    unsigned const shift = k * m_blockLength;
    unsigned const position = shift > 0 ? m_endPosition - shift + 1 : m_lastModeCue.m_sample;
    if (position != m_lastModeCue.m_sample) {
        Debug(L"Wave Recorder: Last Mode Cue Point is shifted from sample %d to %d (block %d).\n",
              static_cast<int>(m_lastModeCue.m_sample), static_cast<int>(position),
              m_blockLength != 0 ? static_cast<int>(position / m_blockLength) : 0);
        // Removed while m_lastModeCue still holds the old sample, by which the file can find it.
        // Emptying it afterwards keeps the cue from being moved twice.
        m_file.RemoveCuePoint(m_lastModeCue);
        m_lastModeCue.m_sample = position;
        AddCue(m_lastModeCue);
        m_lastModeCue = CuePointInfo();
    } else {
        Debug(L"Wave Recorder: Last Mode Cue Point is not shifted from %d (no shift necessary).\n",
              static_cast<int>(position));
    }
}

void CVyrWavRecorder::SetWaitingForMode(bool on) {
    // Without a change nothing is reported, so OnTrainData can call this for each train without
    // flooding the main thread with packets.
    if (m_waitingForMode == on)
        return;
    m_waitingForMode = on;
    if (on) {
        Debug(L"Wave Recorder: Warten auf Mode bei Aufnahme-Sample %d\n", static_cast<int>(m_samplesWritten));
    } else {
        // Forgotten with the end of the wait, so that the next wait does not compare with an old
        // mode.
        m_modeAtWaitStart = -1;
        Debug(L"Wave Recorder: Ende Warten auf Mode bei %d Pausen-Samples\n", static_cast<int>(m_pauseSamples));
    }
    WaitChanged();
}

// Works like SetWaitingForMode but leaves m_modeAtWaitStart alone, which belongs to the wait for a
// mode.
void CVyrWavRecorder::SetWaitingForMeasurement(bool on) {
    if (m_waitingForMeasurement == on)
        return;
    m_waitingForMeasurement = on;
    if (on)
        Debug(L"Wave Recorder: Warte auf Start Messung bei Aufnahme-Sample %d\n", static_cast<int>(m_samplesWritten));
    else
        Debug(L"Wave Recorder: Ende Warten auf Start Messung bei Mode-Measure-Delta %d\n", m_modeMeasureDelta);
    WaitChanged();
}

// The recording counts as paused while either wait is on. If one ends and the other remains, the
// pause is reported again, and only the end of both reports that recording continues.
void CVyrWavRecorder::WaitChanged() {
    if (m_waitingForMode || m_waitingForMeasurement) {
        SendPacket(4, 0);
        StatusBar(3);
    } else {
        SendPacket(5, 0);
        StatusBar(2);
    }
}
