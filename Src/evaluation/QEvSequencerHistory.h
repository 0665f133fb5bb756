#pragma once
// What the evaluation sequencer keeps across test objects and restarts: the value history and
// the moving-average machines (further learn stores, each with its own learn procedure and
// registered by name). Both go into two history files per test-object type and platform in the
// folder "History\" of the locals path: "<platform>_<type>.dhf" (the value history) and ".ma"
// (every machine's learned tables in vector order), each after an i32 format version of 1.
//
// Files are written under a temporary name and put in place only when complete, so a failed
// save keeps the old file; writers hold an advisory lock on the file meanwhile. A file that could
// not be read is set aside under a new name by the next save of its kind, never overwritten.
// Main thread only; nothing locks in memory.

#include "evaluation/QEvLearnStore.h"
#include "evaluation/QEvValueStore.h"

#include "Bellcove/SeaDataSource.h"

#include "platform/core/CString.h"
#include "platform/core/Object.h"

#include <array>
#include <iosfwd>
#include <memory>
#include <set>
#include <vector>
#include "evaluation/VerdanExport.h"

class VERDAN_EXPORT CQEvSequencerHistory {
public:
    // One moving-average machine. Copies share the learn store; when the last copy goes, the
    // store's registration is released before the store is destroyed.
    struct VERDAN_EXPORT SMAMachine {
        CString name;             // the name its learn store is registered under
        int learnProcedure = -1;  // -1: the default procedure
        int handle = -1;          // registry slot; -1 while not registered
        std::shared_ptr<CQEvLearnStore> store;

        // A settings line: the name in the sea's text form, the learn procedure and the handle.
        VERDAN_EXPORT friend std::wostream& operator<<(std::wostream& out, SMAMachine const& machine);
        // Reads the name and the learn procedure; the handle of the line is ignored.
        VERDAN_EXPORT friend std::wistream& operator>>(std::wistream& in, SMAMachine& machine);
    };
    using MachineVector = std::vector<SMAMachine>;

    static constexpr int32_t kFileVersion = 1;
    enum file_kind_t {
        fkValueHistory = 0,  // ".dhf"
        fkMachines = 1       // ".ma"
    };

    // `owner` registers the machines' learn stores; `moduleName` names the "-MA-Params" list.
    CQEvSequencerHistory(CQEvValueStore& values, CObject const* owner, CString moduleName);
    ~CQEvSequencerHistory();
    CQEvSequencerHistory(CQEvSequencerHistory const&) = delete;
    CQEvSequencerHistory& operator=(CQEvSequencerHistory const&) = delete;

    // The module whose "<module>-MA-Params" list ReadParams reads; the sequencer learns its name
    // only when it is created.
    void SetModuleName(CString const& moduleName) { m_moduleName = moduleName; }

    // ---- Moving-average machines ----
    MachineVector& Machines() { return m_machines; }
    MachineVector const& Machines() const { return m_machines; }
    // Reads the list "<module>-MA-Params" of the application sea; an existing list replaces
    // the machines (entries without stores). Arms WriteParams.
    void ReadParams();
    // Writes one line per machine, only after ReadParams.
    void WriteParams();
    // A new learn store over the value store with the entry's learn procedure, registered under
    // its name; an earlier store of the entry is let go.
    void CreateMachineStore(SMAMachine& machine);
    // Every machine's store, each learning spectrograms as told.
    void CreateMachineStores(bool learnSpectrograms);
    // Every machine's store learns the step, whatever its errors; the number of values learned.
    unsigned LearnMachines(int mode, QEval::sequencer_events_t event);

    // ---- History files ----
    // The final-value, final-curve, scalar-track and curve-track history depths.
    void SetHistoryDepths(std::array<unsigned, 4> const& depths) { m_depths = depths; }
    // The type and platform of the last inserted object; the files follow them.
    void SetCandidate(CString const& platform, CString const& type);
    CString const& Platform() const { return m_platform; }
    CString const& Type() const { return m_type; }
    // "<platform>_<type>", the type or the platform alone, cleaned for a file name.
    CString BaseName() const;
    // The locals path's "History\" folder.
    static CString HistoryFolder();
    CString FilePath(file_kind_t kind) const;
    static wchar_t const* Extension(file_kind_t kind);

    // Both files of the stored type and platform; true when every step done succeeded.
    bool SaveHistory();
    // Both files of the stored type and platform; a missing file counts as read. A file that
    // cannot be read is reported and leaves its stores purged.
    bool LoadHistory();

    // Handler of the "Project" command: bit 0x4 backs the history files up below `folder`,
    // bit 0x8 (and the value 2, without the copy) saves, renames the files to ".bak" and
    // restores them from below `folder`. `data` is the main program's back-up record.
    // 0 when every step succeeded, else 1; other flags do nothing and answer 0.
    long OnProject(unsigned long flags, void const* data, wchar_t const* folder, void const* context);

private:
    bool SaveValueHistory();
    bool SaveMachines();
    bool ReadValueHistory(CString const& path);
    bool ReadMachines(CString const& path);
    void PurgeMachines();
    // False when an unreadable file is still in the way.
    bool SetAsideUnreadable(CString const& path);
    bool BackupKind(file_kind_t kind, CString const& dataFolder, CString const& backupFolder) const;
    bool MoveKindToBak(file_kind_t kind) const;
    bool RestoreKind(file_kind_t kind, CString const& backupFolder) const;
    bool PlaceBelow(CString const& backupFolder, CString& place) const;

    CQEvValueStore& m_values;
    CObject const* m_owner;
    CString m_moduleName;
    MachineVector m_machines;
    std::unique_ptr<DataSource::CApplicationSeaContainerDataSource<MachineVector>> m_machineSource;
    std::array<unsigned, 4> m_depths{};
    CString m_platform;
    CString m_type;
    // Files that could not be read since they were last written.
    std::set<CString> m_unreadable;
};
