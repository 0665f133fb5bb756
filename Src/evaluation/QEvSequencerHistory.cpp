#include "evaluation/QEvSequencerHistory.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/SeaBase.h"
#include "Dunmere/QtParamInstance.h"
#include "file-services/FileNames.h"
#include "file-services/FileOperations.h"
#include "module-framework/ProjectBackupInfo.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/ByteOrder.h"
#include "platform/core/FileLock.h"
#include "platform/core/FileSystem.h"

#include <istream>
#include <ostream>
#include <string>
#include <utility>

namespace {

constexpr unsigned long kProjectSave = 0x2;
constexpr unsigned long kProjectBackup = 0x4;
constexpr unsigned long kProjectRestore = 0x8;

// A history file opened for writing: the folder made, the file written safely beside its place
// under an advisory lock that keeps other writers out, and the version written.
class HistoryFileWriter {
public:
    explicit HistoryFileWriter(CString const& path) : m_path(path) {}
    ~HistoryFileWriter() { m_file.Abort(); }

    bool Open() {
        if (!FileIO::CreateFolder(FileIO::getFilePath(m_path)))
            return false;
        m_lock = std::make_unique<platform::FileLock>(platform::NativePath(m_path));
        if (!m_lock->Held() ||
            !m_file.Open(m_path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite | CFile::typeBinary))
            return false;
        return Guarded([this] {
            uint8_t version[4];
            platform::le::PutU32(version, static_cast<uint32_t>(CQEvSequencerHistory::kFileVersion));
            m_file.Write(version, 4);
            return true;
        });
    }
    CFile& File() { return m_file; }
    // Puts the file in its place; the old file stays when anything failed.
    bool Commit() {
        return Guarded([this] {
            m_file.Close();
            return true;
        });
    }

    template <class F>
    static bool Guarded(F&& step) {
        try {
            return step();
        } catch (CException* error) {
            error->Delete();
            return false;
        }
    }

private:
    CString m_path;
    CAtomicFile m_file;
    std::unique_ptr<platform::FileLock> m_lock;
};

// The file opened for reading with its version checked; false for a missing file too.
bool OpenHistoryFileForReading(CString const& path, CFile& file) {
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary))
        return false;
    uint8_t version[4];
    return HistoryFileWriter::Guarded([&] {
        return file.Read(version, 4) == 4 &&
               static_cast<int32_t>(platform::le::GetU32(version)) == CQEvSequencerHistory::kFileVersion;
    });
}

void ReportUnreadableHistory(CString const& path) {
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                  L"CQEvSequencer::LoadHistory() :Error reading history file %s\n", path.GetString());
}

}  // namespace

// ---- Machines ----

std::wostream& operator<<(std::wostream& out, CQEvSequencerHistory::SMAMachine const& machine) {
    ResourceSea::operator<<(out, machine.name);
    return out << L' ' << machine.learnProcedure << L' ' << machine.handle;
}

std::wistream& operator>>(std::wistream& in, CQEvSequencerHistory::SMAMachine& machine) {
    machine = CQEvSequencerHistory::SMAMachine();
    ResourceSea::operator>>(in, machine.name);
    int procedure = -1;
    if (in >> procedure)
        machine.learnProcedure = procedure;
    return in;
}

CQEvSequencerHistory::CQEvSequencerHistory(CQEvValueStore& values, CObject const* owner, CString moduleName)
    : m_values(values), m_owner(owner), m_moduleName(std::move(moduleName)) {}

CQEvSequencerHistory::~CQEvSequencerHistory() = default;

void CQEvSequencerHistory::ReadParams() {
    m_machineSource =
        std::make_unique<DataSource::CApplicationSeaContainerDataSource<MachineVector>>(m_moduleName + L"-MA-Params");
    MachineVector read;
    if (m_machineSource->Read(read))
        m_machines = std::move(read);
}

void CQEvSequencerHistory::WriteParams() {
    if (m_machineSource)
        m_machineSource->Write(m_machines);
}

void CQEvSequencerHistory::CreateMachineStore(SMAMachine& machine) {
    auto store = std::make_unique<CQEvLearnStore>(m_values, machine.learnProcedure);
    const int handle = CEvStoreServer<CQEvLearnStore>::Object().Register(m_owner, machine.name, store.get());
    machine.handle = handle;
    // The last copy of the entry releases the registration before the store goes.
    machine.store = std::shared_ptr<CQEvLearnStore>(store.release(), [handle](CQEvLearnStore* gone) {
        if (handle != -1)
            CEvStoreServer<CQEvLearnStore>::Object().Release(handle);
        delete gone;
    });
}

void CQEvSequencerHistory::CreateMachineStores(bool learnSpectrograms) {
    for (SMAMachine& machine : m_machines) {
        CreateMachineStore(machine);
        machine.store->LearnSpectrograms(learnSpectrograms);
    }
}

unsigned CQEvSequencerHistory::LearnMachines(int mode, QEval::sequencer_events_t event) {
    unsigned learned = 0;
    for (SMAMachine& machine : m_machines)
        if (machine.store)
            learned += machine.store->Learn(mode, event);
    return learned;
}

void CQEvSequencerHistory::PurgeMachines() {
    for (SMAMachine& machine : m_machines)
        if (machine.store)
            machine.store->PurgeStore();
}

// ---- Names ----

void CQEvSequencerHistory::SetCandidate(CString const& platform, CString const& type) {
    m_platform = platform;
    m_type = type;
}

CString CQEvSequencerHistory::BaseName() const {
    CString name;
    if (m_platform.IsEmpty())
        name = m_type;
    else if (m_type.IsEmpty())
        name = m_platform;
    else
        name = m_platform + L"_" + m_type;
    FileIO::sanitizeFileName(name);
    return name;
}

CString CQEvSequencerHistory::HistoryFolder() {
    CString folder = CSeaBase::DefaultLocalsPath();
    FileIO::ensureLimitedPath(folder);
    return folder + L"History\\";
}

wchar_t const* CQEvSequencerHistory::Extension(file_kind_t kind) { return kind == fkValueHistory ? L".dhf" : L".ma"; }

CString CQEvSequencerHistory::FilePath(file_kind_t kind) const {
    return HistoryFolder() + BaseName() + Extension(kind);
}

// ---- Saving ----

bool CQEvSequencerHistory::SaveHistory() {
    if (m_type.IsEmpty())
        return true;
    bool ok = true;
    if (m_depths[0] != 0 || m_depths[1] != 0 || m_depths[2] != 0 || m_depths[3] != 0)
        ok = SaveValueHistory();
    if (!m_machines.empty() && ok)
        ok = SaveMachines();
    return ok;
}

bool CQEvSequencerHistory::SetAsideUnreadable(CString const& path) {
    if (m_unreadable.count(path) == 0 || !FileIO::FileExists(path)) {
        m_unreadable.erase(path);
        return true;
    }
    CString aside = path + L".unreadable";
    for (int n = 1; FileIO::FileExists(aside); ++n)
        aside.Format(L"%s.unreadable-%d", path.GetString(), n);
    if (!MoveFileExW(path, aside, 0))
        return false;
    m_unreadable.erase(path);
    return true;
}

bool CQEvSequencerHistory::SaveValueHistory() {
    const CString path = FilePath(fkValueHistory);
    HistoryFileWriter writer(path);
    return SetAsideUnreadable(path) && writer.Open() &&
           HistoryFileWriter::Guarded([&] { return m_values.WriteHistory(writer.File()); }) && writer.Commit();
}

bool CQEvSequencerHistory::SaveMachines() {
    const CString path = FilePath(fkMachines);
    HistoryFileWriter writer(path);
    if (!SetAsideUnreadable(path) || !writer.Open())
        return false;
    for (SMAMachine const& machine : m_machines)
        if (!machine.store || !machine.store->WriteLearnTables(writer.File()))
            return false;
    return writer.Commit();
}

// ---- Loading ----

bool CQEvSequencerHistory::LoadHistory() {
    if (BaseName().IsEmpty())
        return false;
    const CString values = FilePath(fkValueHistory);
    const CString machines = FilePath(fkMachines);
    m_unreadable.erase(values);
    m_unreadable.erase(machines);
    bool ok = true;
    if (FileIO::FileExists(values) && !ReadValueHistory(values)) {
        m_values.PurgeStore();
        m_unreadable.insert(values);
        ReportUnreadableHistory(values);
        ok = false;
    }
    if (FileIO::FileExists(machines) && !ReadMachines(machines)) {
        PurgeMachines();
        m_unreadable.insert(machines);
        ReportUnreadableHistory(machines);
        ok = false;
    }
    return ok;
}

bool CQEvSequencerHistory::ReadValueHistory(CString const& path) {
    CFile file;
    return OpenHistoryFileForReading(path, file) &&
           HistoryFileWriter::Guarded([&] { return m_values.ReadHistory(file); });
}

bool CQEvSequencerHistory::ReadMachines(CString const& path) {
    CFile file;
    if (!OpenHistoryFileForReading(path, file))
        return false;
    for (SMAMachine& machine : m_machines)
        if (!machine.store ||
            !HistoryFileWriter::Guarded([&] { return machine.store->ReadAndTranslateLearnTables(file); }))
            return false;
    if (CQtParamInstance().Initialized())
        for (SMAMachine& machine : m_machines)
            machine.store->CleanUp();
    return true;
}

// ---- Project back-up and restore ----

// The place of the History folder below the back-up's copy of the project folder.
bool CQEvSequencerHistory::PlaceBelow(CString const& backupFolder, CString& place) const {
    place = HistoryFolder();
    return FileIO::makePathRelative(place, CSeaBase::DefaultPath()) && FileIO::makePathAbsolute(place, backupFolder);
}

bool CQEvSequencerHistory::BackupKind(file_kind_t kind, CString const& dataFolder, CString const& backupFolder) const {
    CString target;
    if (!FileIO::isContent(dataFolder, HistoryFolder()) || !PlaceBelow(backupFolder, target) ||
        !FileIO::CreateFolder(target))
        return false;
    FileIO::ensureLimitedPath(target);
    return FileIO::CopyFiles(HistoryFolder() + L"*" + Extension(kind), target);
}

bool CQEvSequencerHistory::MoveKindToBak(file_kind_t kind) const {
    CFileFind find;
    BOOL more = find.FindFile(HistoryFolder() + L"*" + Extension(kind));
    while (more) {
        more = find.FindNextFile();
        if (find.IsDirectory())
            continue;
        const CString file = find.GetFilePath();
        if (!MoveFileExW(file, file + L".bak", MOVEFILE_REPLACE_EXISTING))
            return false;
    }
    return true;
}

bool CQEvSequencerHistory::RestoreKind(file_kind_t kind, CString const& backupFolder) const {
    CString source;
    if (!PlaceBelow(backupFolder, source) || !FileIO::CreateFolder(HistoryFolder()))
        return false;
    FileIO::ensureLimitedPath(source);
    return FileIO::CopyFiles(source + L"*" + Extension(kind), HistoryFolder());
}

long CQEvSequencerHistory::OnProject(unsigned long flags, void const* data, wchar_t const* folder, void const*) {
    const bool backup = (flags & kProjectBackup) != 0;
    const bool restore = (flags & kProjectRestore) != 0;
    const bool save = (flags & kProjectSave) != 0;
    if (!backup && !restore && !save)
        return 0;
    auto const* info = static_cast<ProjectBackupInfo const*>(data);
    const CString backupFolder = folder != nullptr ? CString(folder) : CString();
    bool ok = true;
    if (backup) {
        const CString dataFolder = info != nullptr ? info->srcTopDir : CString();
        const bool values = BackupKind(fkValueHistory, dataFolder, backupFolder);
        ok = BackupKind(fkMachines, dataFolder, backupFolder) && values;
    }
    if (restore || save) {
        if (ok)
            ok = SaveHistory();
        // The restored files come in only where the current ones were moved aside.
        const bool moved = MoveKindToBak(fkValueHistory) && MoveKindToBak(fkMachines);
        ok = ok && moved;
        if (moved && restore)
            ok = RestoreKind(fkValueHistory, backupFolder) && RestoreKind(fkMachines, backupFolder) && ok;
    }
    return ok ? 0 : 1;
}
