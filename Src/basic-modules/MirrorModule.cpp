#include "basic-modules/MirrorModule.h"

#include "basic-modules/StemwoodStrings.h"

#include "module-framework/CommandNames.h"
#include "module-framework/RawDataWires.h"

#include "Dunmere/QtParamInstance.h"
#include "Dunmere/QtRecords.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "Runcible/CentralMessageService.h"

#include "file-services/FileNames.h"
#include "file-services/FileOperations.h"

#include "Fundrel/Formatting.h"

#include "platform/core/CommandLine.h"
#include "platform/core/CopyBatch.h"
#include "platform/core/Errors.h"
#include "platform/core/File.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Sync.h"

#include <cstdint>
#include <map>
#include <vector>

IMPLEMENT_DYNCREATE(CMirrorModule, CModule)

namespace {

using stemwood::MirrorSettings;

// The two codes after which a pass ends at once.
constexpr DWORD kErrorInvalidBlock = 9;
constexpr DWORD kErrorBadEnvironment = 10;
constexpr int kSizeErrorInstrument = 9500;
constexpr unsigned kFunctionStepFlag = 0x100;

void* UserDatum(intptr_t value) { return reinterpret_cast<void*>(value); }

// A folder as the pass uses it: variables expanded and the separator its names are joined with.
CString PassFolder(CString const& configured) {
    return stemwood::WithTrailingSeparator(platform::ExpandEnvironment(configured));
}

struct Listed {
    int64_t time = 0;
    bool readOnly = false;
};
using Listing = std::map<CString, Listed>;

// Every entry of the search that is not a folder; false when the search finds nothing at all.
bool List(CString const& pattern, Listing& listing) {
    CFileFind finder;
    if (!finder.FindFile(pattern))
        return false;
    for (BOOL more = TRUE; more;) {
        more = finder.FindNextFile();
        if (finder.IsDirectory())
            continue;
        CTime written;
        finder.GetLastWriteTime(written);
        listing[finder.GetFileName()] = {static_cast<int64_t>(written.GetTime()), finder.IsReadOnly() != FALSE};
    }
    return true;
}

bool HasNameIgnoringCase(Listing const& listing, CString const& name) {
    for (auto const& [candidate, listed] : listing)
        if (candidate.CompareNoCase(name) == 0)
            return true;
    return false;
}

}  // namespace

CString stemwood::WithTrailingSeparator(CString const& folder) {
    if (folder.IsEmpty() || folder.Right(1) == L"\\" || folder.Right(1) == L"/")
        return folder;
    return folder + (folder.Find(L'/') >= 0 && folder.Find(L'\\') < 0 ? L"/" : L"\\");
}

CMirrorModule::CMirrorModule() : m_alive(std::make_shared<CMirrorModule*>(this)) {}

CMirrorModule::~CMirrorModule() {
    *m_alive = nullptr;
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(this);
    Terminate();
}

void CMirrorModule::Create(CString const& name, CModule* parent) {
    CModule::Create(name, parent);
    CCommandDispatcher* dispatcher = CommandDispatcher();
    if (dispatcher != nullptr) {
        dispatcher->AddClient(mcSetSpecialMode, this, AsCommandHandler(&CMirrorModule::OnSpecialMode), UserIfName(),
                              UserDatum(0));
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CMirrorModule::OnInsertCandidate),
                              UserIfName(), UserDatum(0));
    }
    LookupParams(lookup::read);
    m_settings.commandStep = mcArchivePostProcessing::CommandStep(m_settings.commandName);
    if (stemwood::MirrorWindows* windows = stemwood::GetMirrorWindows())
        m_dialog = windows->MakeMirrorDialog();
    CString const command = m_settings.commandName;
    if (!m_owned && dispatcher != nullptr && !command.IsEmpty() && command != L"-")
        dispatcher->AddClient(command, this, AsCommandHandler(&CMirrorModule::OnTriggerCommand), UserIfName(),
                              UserDatum(ReasonCommand));
    if (m_settings.atStart != 0 && !m_owned)
        StartMirroring(ReasonStart);
}

long CMirrorModule::OnSpecialMode(unsigned long code, void const*, wchar_t const*, void const*) {
    if (code == 1) {
        CModule* wire = FindModule(L"Input", RUNTIME_CLASS(CModuleInputWire), -1);
        if (wire == nullptr)
            wire = FindModule(L"Trigger", RUNTIME_CLASS(CModuleInputWire), -1);
        if (wire != nullptr) {
            m_triggerWire = static_cast<CModuleInputWire*>(wire);
            m_triggerWire->Connect(this, AsCommandHandler(&CMirrorModule::OnTriggerCommand), UserIfName(),
                                   UserDatum(ReasonWire));
            m_triggerSource = wire->UserIfName();
        }
        Launch(Name());
    } else if (code == 3) {
        if (m_settings.atShutdown != 0 && !m_owned)
            StartMirroring(ReasonShutdown);
        Terminate();
        LookupParams(lookup::write);
    }
    return 0;
}

long CMirrorModule::OnTriggerCommand(unsigned long, void const*, wchar_t const*, void const* userData) {
    StartMirroring(static_cast<int>(reinterpret_cast<intptr_t>(userData)));
    return 0;
}

bool CMirrorModule::IsReady() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_settings.active != 0 && !m_settings.source.IsEmpty() && !m_settings.destination.IsEmpty() &&
           !m_busy.load();
}

void CMirrorModule::StartMirroring(int reason) {
    if (reason != ReasonUser && !IsReady())
        return;
    bool ownThread = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ownThread = m_settings.ownThread != 0;
    }
    if (ownThread && reason != ReasonUser && reason != ReasonShutdown) {
        m_inputEvent.SetEvent();
        return;
    }
    MirrorNow(reason);
}

bool CMirrorModule::MirrorNow(int reason) {
    if (reason != ReasonUser && !IsReady())
        return false;
    RunConnectCommands();
    MirrorFiles();
    RefreshDialog();
    ReportInformation();
    return true;
}

void CMirrorModule::RunConnectCommands() {
    CStringA source;
    CStringA destination;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        source = m_sourceConnect;
        destination = m_destinationConnect;
    }
    for (CStringA const& command : {source, destination})
        if (!command.IsEmpty())
            platform::RunCommandLine(std::string(command.GetString()));
}

UINT CMirrorModule::Thread() {
    HANDLE const events[] = {PleaseExitEvent(), m_inputEvent};
    for (;;) {
        DWORD const woken = WaitForMultipleObjects(2, events, FALSE, INFINITE);
        if (woken != WAIT_OBJECT_0 + 1)
            return 0;
        RunConnectCommands();
        MirrorFiles();
        std::weak_ptr<CMirrorModule*> const alive = m_alive;
        auto const onMain = [alive](void (CMirrorModule::*call)()) {
            return [alive, call] {
                if (auto const module = alive.lock(); module && *module != nullptr)
                    ((*module)->*call)();
            };
        };
        bool const refreshed = CCentralMessageService::ScheduleDelayedMessage(onMain(&CMirrorModule::RefreshDialog));
        // Without the service (a program without a main loop) the line is reported from here.
        if (!CCentralMessageService::ScheduleDelayedMessage(onMain(&CMirrorModule::ReportInformation)) || !refreshed)
            ReportInformation();
    }
}

void CMirrorModule::SetMessage(int code, CString const& subject) {
    CString const message = FormatMirrorMessage(code, subject);
    std::lock_guard<std::mutex> lock(m_lock);
    m_pendingMessage = message;
}

CString CMirrorModule::PendingMessage() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_pendingMessage;
}

CString CMirrorModule::FormatMirrorMessage(int code, CString const& subject) {
    CString kind;
    if (code == 0)
        kind = L"Information:";
    else if (code == kCodeEmptyMask)
        kind = StemwoodLoadString(26);
    else if (code == kCodeIdentical)
        kind = StemwoodLoadString(27);
    else
        kind = FormatWinError(static_cast<unsigned long>(code));
    CString message;
    message.Format(L"CMirrorModule: %s %s\n", kind.GetString(), subject.GetString());
    return message;
}

void CMirrorModule::ReportInformation() {
    CString message;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        message = m_pendingMessage;
        m_pendingMessage.Empty();
    }
    if (!message.IsEmpty())
        PrWin::Output(message, PrWin::CatInternal, PrWin::StyleLine);
}

void CMirrorModule::MirrorFiles() {
    if (m_busy.load())
        return;
    if (m_dialogChangePending.load())
        TakeOverDialog();
    bool expected = false;
    if (!m_busy.compare_exchange_strong(expected, true))
        return;
    struct BusyGuard {
        std::atomic<bool>& busy;
        ~BusyGuard() { busy.store(false); }
    } const guard{m_busy};
    ++m_passes;
    MirrorSettings settings;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        settings = m_settings;
    }
    CString const source = PassFolder(settings.source);
    CString const destination = PassFolder(settings.destination);
    if (source.IsEmpty())
        return SetMessage(ERROR_BAD_PATHNAME, settings.source);
    if (destination.IsEmpty())
        return SetMessage(ERROR_BAD_PATHNAME, settings.destination);
    if (settings.mask.IsEmpty())
        return SetMessage(kCodeEmptyMask, settings.mask);
    if (source == destination)
        return SetMessage(kCodeIdentical, source + L" --> " + destination);

    {
        // What a search for every name of the folder would find first: the folder itself.
        DWORD const attributes = GetFileAttributesW(destination);
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            // The search's answer: the folder is a part of the path searched.
            if (attributes != INVALID_FILE_ATTRIBUTES)
                SetLastError(ERROR_DIRECTORY);
            else if (GetLastError() == ERROR_FILE_NOT_FOUND)
                SetLastError(ERROR_PATH_NOT_FOUND);
            if (m_reportState != ReportedDestination) {
                SetMessage(static_cast<int>(GetLastError()), destination);
                m_reportState = ReportedDestination;
            }
            return;
        }
        if (m_reportState == ReportedDestination) {
            SetMessage(0, destination + L" free");
            m_reportState = ReportedNothing;
        }
    }
    Listing destinationFiles;
    List(destination + settings.mask, destinationFiles);
    Listing sourceFiles;
    if (!List(source + settings.mask, sourceFiles)) {
        if (m_reportState != ReportedSource) {
            SetMessage(static_cast<int>(GetLastError()), source + settings.mask);
            m_reportState = ReportedSource;
        }
        return;
    }
    if (m_reportState == ReportedSource) {
        SetMessage(0, source + L" free");
        m_reportState = ReportedNothing;
    }

    bool const move = settings.move != 0;
    Listing const allSources = sourceFiles;
    // Moved sources are deleted once their copies are on the disc.
    platform::CopyBatch batch;
    std::vector<CString> moved;
    struct Finish {
        platform::CopyBatch& batch;
        std::vector<CString> const& moved;
        CString const& source;
        ~Finish() {
            if (!batch.Sync())
                return;
            for (CString const& name : moved)
                DeleteFileW(source + name);
        }
    } const finish{batch, moved, source};
    for (auto const& [name, listed] : sourceFiles) {
        if (name.Find(L'\\') >= 0) {
            // On this file system a backslash would be read as a separator.
            SetMessage(ERROR_INVALID_NAME, source + name);
            destinationFiles.erase(name);
            continue;
        }
        bool copy = true;
        auto const found = destinationFiles.find(name);
        if (found != destinationFiles.end()) {
            if (found->second.readOnly) {
                SetMessage(ERROR_FILE_READ_ONLY, destination + name);
                copy = false;
            } else
                copy = settings.newerOnly == 0 || move || found->second.time < listed.time;
            destinationFiles.erase(found);
        }
        if (!copy)
            continue;
        if (batch.Copy(source + name, destination + name)) {
            if (move)
                moved.push_back(name);
            m_reportState = ReportedNothing;
            continue;
        }
        DWORD const error = GetLastError();
        if (m_reportState == ReportedCopy) {
            SetMessage(static_cast<int>(error), L"and more...");
            m_reportState = ReportedMoreCopies;
        }
        if (m_reportState != ReportedMoreCopies) {
            SetMessage(static_cast<int>(error), source + name + L" --> " + destination + name);
            m_reportState = ReportedCopy;
        }
        if (error == kErrorInvalidBlock || error == kErrorBadEnvironment)
            return;
    }

    if (settings.deleteObsolete == 0 || move)
        return;
    bool allDeleted = true;
    for (auto const& [name, listed] : destinationFiles) {
        // A name that a source file has in other letter case is the same file where case is
        // ignored: it was just copied.
        if (listed.readOnly || name.Find(L'\\') >= 0 || HasNameIgnoringCase(allSources, name))
            continue;
        if (!DeleteFileW(destination + name))
            allDeleted = false;
    }
    if (!allDeleted)
        PrWin::Output(L"Unable to delete all obsolete files in destination.\n", PrWin::CatInternal, PrWin::StyleLine);
}

long CMirrorModule::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    MirrorSettings settings;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        settings = m_settings;
    }
    if (settings.active == 0 || m_owned || settings.maxSize == 0 || settings.destination.IsEmpty())
        return 0;
    CString const pattern = PassFolder(settings.destination) + settings.mask;
    uint32_t const size = FileIO::GetFolderFileSize(pattern);
    if (size <= settings.maxSize)
        return 0;
    if (settings.reportSizeError != 0 && settings.sizeErrorCode > 0)
        ReportTargetSizeError(size);
    if (settings.deleteOldest != 0)
        FileIO::DeleteOldFilesSize(pattern, settings.maxSize, nullptr, nullptr, nullptr);
    return 0;
}

void CMirrorModule::ReportTargetSizeError(unsigned sizeMiB) {
    CQtParamInstance instance;
    int step = -1;
    auto const& modes = instance.ModeProperty();
    for (auto const& [key, properties] : modes)
        if ((properties.ModeTypeFlags & kFunctionStepFlag) != 0) {
            step = key.part[0];
            break;
        }
    if (step < 0 && !modes.empty())
        step = modes.begin()->first.part[0];
    int location = 0;
    for (auto const& [key, properties] : instance.LocationProperty())
        if (properties.LocationFlags == 0 && properties.LocationClass == 1) {
            location = key.part[0];
            break;
        }
    QVErrorEntry entry;
    entry.Key = QClavis(step, kSizeErrorInstrument, 0, location, kSizeErrorInstrument, 0);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        entry.ErrorCode = m_settings.sizeErrorCode;
        entry.Values[1] = static_cast<float>(m_settings.maxSize);
    }
    entry.Values[0] = static_cast<float>(sizeMiB);
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->ProcessCommand(mcAddErrorEntry, 0, &entry, nullptr);
}

void CMirrorModule::LookupFolder(int mode, wchar_t const* suffix, CString& member) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    CString folder = member;
    FileIO::makePathRelative(folder, CSeaBase::DefaultPath());
    sea->LookupString(mode, Name() + suffix, folder, 0);
    FileIO::makePathAbsolute(folder, CSeaBase::DefaultPath());
    if (!m_owned)
        member = folder;
}

void CMirrorModule::LookupCommand(int mode, wchar_t const* suffix, CStringA& member) {
    CString command = platform::FromUtf8(member.GetString());
    CSeaBase::ApplicationSea()->LookupString(mode, Name() + suffix, command, 0);
    if (!m_owned)
        member = CStringA(platform::ToUtf8(command).c_str());
}

void CMirrorModule::LookupParams(int mode) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    MirrorSettings& s = m_settings;
    LookupFolder(mode, L"-Source", s.source);
    LookupCommand(mode, L"-SourceConnect", m_sourceConnect);
    LookupFolder(mode, L"-Dest", s.destination);
    LookupCommand(mode, L"-DestConnect", m_destinationConnect);
    CString const key = Name();
    auto flag = [&](wchar_t const* suffix, int& member, unsigned index) {
        bool value = member != 0;
        sea->LookupBool(mode, key + suffix, value, index);
        member = value ? 1 : 0;
    };
    sea->LookupString(mode, key + L"-Command", s.commandName, 0);
    sea->LookupInt(mode, key + L"-Command", s.commandStep, 1);
    flag(L"-Mirror", s.move, 0);
    flag(L"-Mirror", s.newerOnly, 1);
    sea->LookupInt(mode, key + L"-Mirror", s.active, 2);
    sea->LookupString(mode, key + L"-Mirror", s.mask, 3);
    sea->LookupInt(mode, key + L"-Mirror", s.atStart, 4);
    flag(L"-Mirror", s.ownThread, 5);
    sea->LookupInt(mode, key + L"-MaxTargetDirSize", s.maxSize, 0);
    flag(L"-MaxTargetDirSize", s.reportSizeError, 1);
    sea->LookupInt(mode, key + L"-MaxTargetDirSize", s.sizeErrorCode, 2);
    flag(L"-MaxTargetDirSize", s.deleteOldest, 3);
    flag(L"-DeleteInDest", s.deleteObsolete, 0);
    sea->LookupInt(mode, key + L"-CopyOnShutdown", s.atShutdown, 0);
}

void CMirrorModule::SetFolders(CString const& source, CString const& destination) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_settings.source = source;
        m_settings.destination = destination;
    }
    if (m_dialog) {
        m_dialog->values.source = source;
        m_dialog->values.destination = destination;
        m_dialog->Refresh();
    }
}

void CMirrorModule::SetConnectCommands(CStringA const& source, CStringA const& destination) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_sourceConnect = source;
    m_destinationConnect = destination;
}

MirrorSettings CMirrorModule::Settings() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_settings;
}

void CMirrorModule::SetSettings(MirrorSettings const& settings) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_settings = settings;
}

void CMirrorModule::OnPopupDialog() {
    LookupParams(lookup::readonly);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_settings.commandStep = mcArchivePostProcessing::CommandStep(m_settings.commandName);
    }
    RunConnectCommands();
    if (!m_dialog) {
        if (stemwood::MirrorWindows* windows = stemwood::MirrorWindowsOrReport(L"The mirror's settings dialog"))
            m_dialog = windows->MakeMirrorDialog();
        if (!m_dialog)
            return;
    }
    m_dialog->values = Settings();
    m_dialog->triggerSource = m_triggerSource;
    m_dialog->sizeControlsEnabled = !m_owned;
    m_dialog->Open(*this);
}

void CMirrorModule::OnUserIfCommand(int n) {
    if (n <= 0)
        OnPopupDialog();
    else if (n == 1)
        StartMirroring(ReasonUser);
}

void CMirrorModule::OnUpdateUserIfCommand(int n, CCmdUI* ui) {
    if (n >= 1)
        return;
    if (stemwood::MirrorWindows* windows = stemwood::GetMirrorWindows())
        windows->SetCheck(ui, m_dialog && m_dialog->IsOpen());
}

void CMirrorModule::DialogNotify(int what) {
    bool const busy = m_busy.load();
    m_dialogChangePending = busy && what == 0;
    if (busy)
        return;
    if (what != 0) {
        StartMirroring(ReasonUser);
        return;
    }
    TakeOverDialog();
}

void CMirrorModule::TakeOverDialog() {
    m_dialogChangePending = false;
    if (!m_dialog)
        return;
    MirrorSettings values = m_dialog->values;
    if (values.mask.IsEmpty())
        values.mask = L"*.*";
    SetSettings(values);
    LookupParams(lookup::write);
}

void CMirrorModule::RefreshDialog() {
    if (m_dialog)
        m_dialog->Refresh();
}
