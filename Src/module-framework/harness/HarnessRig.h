#pragma once
// The module harness: every module class registered by the libraries and plug-ins of the build,
// each made alone in a headless tree with default settings between a scripted source and a
// recording sink, taken through its life cycle and fed hostile trains and hostile settings.
// The test program and the fuzz target share it.

#include "module-framework/ModuleTreeManager.h"
#include "module-framework/RailwayStation.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"

#include "Runcible/Train.h"

#include "platform/core/MessageBox.h"

#include <functional>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace moduleharness {

// A registered class and the library whose registration made it known.
struct RegisteredClass {
    std::wstring library;
    std::wstring name;
};

// Loads the libraries listed one a line in `listFile` (a folder line first, then the names) through
// the plug-in loader, as the program loads its plug-ins; false when one failed.
bool LoadLibraries(std::string const& listFile);
// The classes registered by the loaded libraries, in order of registration; the program's own
// registrations are left out.
std::vector<RegisteredClass> RegisteredClasses();
// Why a class cannot be harnessed here (the peer it needs); null when it can.
wchar_t const* NeededPeer(std::wstring const& name);
// Whether the class is a module dialog's (placed through the dialog module); false for null.
bool IsModuleDialogClass(CRuntimeClass const* type);

// Sends a train on one of its output wires, on the calling thread.
class CHarnessSource : public CRailwayStation {
    DECLARE_DYNCREATE(CHarnessSource)
public:
    CHarnessSource() : CRailwayStation(true) {}
    void Send(unsigned output, CTrain const& train);
    unsigned Outputs() const { return OutputCount(); }
};

// Counts what it receives and reads every wagon it can.
class CHarnessSink : public CRailwayStation {
    DECLARE_DYNCREATE(CHarnessSink)
public:
    CHarnessSink();
    size_t Count();

private:
    void OnTrain(CTrain const& train);
    std::mutex m_lock;
    size_t m_count = 0;
    double m_checksum = 0.0;
};

// One report or message box.
struct Message {
    PrWin::Style style;
    std::wstring text;
};

// Records reports and message boxes (answered with OK) while it lives.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(MessageRecorder const&) = delete;
    MessageRecorder& operator=(MessageRecorder const&) = delete;
    std::vector<Message> Take();

private:
    std::mutex m_lock;
    std::vector<Message> m_messages;
    PrWin::OutputHandler m_previousOutput;
    platform::MessageBoxHook m_previousBox;
};

// One train of the hostile table: built over objects it owns.
struct HostileTrain {
    std::string name;
    std::shared_ptr<void> owner;
    CTrain train;
};

// The table: empty train, signals of 0 and 1 sample, NaN and infinite samples, a block that
// changes its length and its channel count under one result id, raw wagons whose record header
// counts more than the bytes that follow, wagons of unexpected types and of an unknown type,
// order and fixed-frequency spectra whose speed is extreme, not a number or infinite.
std::vector<HostileTrain> HostileTrains();
// A train from bytes (the fuzz target's input): a sequence of wagons, each kind, shape and
// samples taken from the bytes.
HostileTrain TrainFromBytes(unsigned char const* data, size_t size);

// The rig's own modules and wires carry names beginning with this, so that their messages are
// told from the subject's.
constexpr wchar_t kRigMark[] = L"Zq";

// The subject's tree: Root with the source, the subject (name "Subject", display name
// "Harnessed") and the sink; the subject gets the wires it asks for, each input fed by an output
// of the source, each output read by an input of the sink.
class Rig {
public:
    static constexpr wchar_t kName[] = L"Subject";
    static constexpr wchar_t kDisplayName[] = L"Harnessed";

    explicit Rig(std::wstring className);
    ~Rig();
    Rig(Rig const&) = delete;
    Rig& operator=(Rig const&) = delete;

    // Makes the tree once without wires, then with the wires the subject asked for, until it asks
    // for no new one; the tree is left shut down.
    void DiscoverWires();
    // Builds and starts the tree; false when the subject was not made.
    bool Build();
    // The subject's milestones: insert, mode, measurement start and stop, end of test, remove, as
    // commands and as keyed trains on every input.
    void Milestones();
    // Saving, reverting to defaults and the other broadcasts of a project change.
    void ProjectChange();
    // Sends the train on every input of the subject.
    void Feed(CTrain const& train);
    // Takes the subject out of the running tree and deletes it (not below a thread head, whose
    // clients live as long as its worker).
    void RemoveSubject();
    // Shuts the tree down and deletes it.
    void Shutdown();

    // The subject's train input wires: received trains of each one its module connected.
    std::vector<std::pair<std::wstring, int>> ConnectedInputs();
    CModule* Subject();
    CHarnessSink* Sink();
    std::vector<std::wstring> const& Inputs() const { return m_inputs; }
    std::vector<std::wstring> const& Outputs() const { return m_outputs; }

private:
    void BuildSea(bool withPeers);

    std::wstring m_class;
    std::vector<std::wstring> m_inputs;
    std::vector<std::wstring> m_outputs;
    CResourceSea m_sea;
    std::unique_ptr<CModuleTreeManager> m_manager;
};

// Every sea entry the subject writes when its tree shuts down (application and configuration
// seas), as name and value part; a list gives a value for each of its first lines. Lists a class
// leaves empty by default are seeded first (see SeededLines), so that their lines are there to
// take apart.
struct SeaValue {
    CResourceSea* sea;
    std::wstring name;
    std::wstring value;
    // A list line: its index and every line of the list as written; -1 for a plain entry.
    int line = -1;
    std::vector<std::wstring> lines;
};
std::vector<SeaValue> SubjectSeaValues(std::wstring const& className);
// A subject that works below a database settings module gets a fresh result database (SQLite,
// in `folder`) and its inbox and log folders there; false with a reason when the database cannot
// be made. Nothing for other classes.
bool SeedDatabase(std::wstring const& className, std::filesystem::path const& folder, std::string& failure);
// The value part put in place of the value's: the entry's line, or that line of the list with the
// others as written.
void PutValue(SeaValue const& value, std::wstring const& text);
// The lines a class's list gets before its settings are taken (none for most); a plain entry
// (`plain`) gets its one line. A class whose defaults leave its work undone (a converter that is
// off) is seeded to do it, so that the trains reach it.
struct SeededList {
    std::wstring list;
    std::vector<std::wstring> lines;
    bool plain = false;
};
std::vector<SeededList> SeededLines(std::wstring const& className);
// Lines of one list taken through the hostile values.
constexpr size_t kListLinesHarnessed = 4;
// The value part with field `index` (0 based, split at blanks) replaced; appended when the line
// has fewer fields.
std::wstring WithField(std::wstring const& value, size_t index, std::wstring const& field);
// The hostile field values: 0, -1, 2^31, -2^31-1, huge, NaN, infinities, a word, an empty
// quoted text and a 1 MB text.
std::vector<std::wstring> HostileFields();

}  // namespace moduleharness
