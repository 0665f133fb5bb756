/*
 * Places one registered module class, the subject, in a small tree and confronts it with damaged
 * trains, commands and settings. LoadLibraries fills the class register; DiscoverWires builds the
 * subject without peers and learns from its reports which wires it asks for; Build then makes the
 * full tree with a source and a sink on those wires. Feed, Milestones and ProjectChange drive that
 * tree until Shutdown deletes it. The tree's lines live in the rig's own sea, but settings go
 * through the process's seas, which SubjectSeaValues compares before and after a build to find
 * what the subject looks up.
 */
#include "HarnessRig.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/NodaraStrings.h"

#include "Sibrant/DzPulsListe.h"
#include "Sibrant/ResampInfo.h"
#include "Sibrant/ScalarResult.h"
#include "Sibrant/Signalieee32.h"
#include "Sibrant/TriggerInfo.h"

#include "Bellcove/LoadDll.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include "Runcible/SystemControlState.h"
#include "Runcible/ThreadSynch.h"

#include "production-database/DatabaseAccessor.h"
#include "production-database/DatabaseConnectionData.h"
#include "production-database/ResultTables.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/MessageBox.h"
#include "platform/db/Connection.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <limits>
#include <map>
#include <set>

namespace moduleharness {

IMPLEMENT_DYNCREATE(CHarnessSource, CRailwayStation)
IMPLEMENT_DYNCREATE(CHarnessSink, CRailwayStation)

namespace {

// BuildSea names source and sink by class name in text lines, so both have to be registered like
// the modules under test before a tree is made.
CModuleRegister g_harnessSource(RUNTIME_CLASS(CHarnessSource), L"CHarnessSource");
CModuleRegister g_harnessSink(RUNTIME_CLASS(CHarnessSink), L"CHarnessSink");

// Classes that cannot work without something this process cannot give them.
struct Peer {
    wchar_t const* name;
    wchar_t const* reason;
};
constexpr Peer kNeededPeers[] = {
    {L"CHarnessSource", L"the harness's own source"},
    {L"CHarnessSink", L"the harness's own sink"},
    {L"CSerPortModule", L"a serial port"},
    {L"CSerPortMfcModule", L"a serial port"},
    {L"CSoundCardInput", L"a sound card"},
};

// Classes that work only beside another module of their tree, or only below a thread head,
// which the rig then gives them.
struct Setup {
    wchar_t const* name;
    // Placed under the root ahead of the subject's line, with the fixed name Companion; null when
    // the class needs none.
    wchar_t const* companion;
    // Wins over `container` in BuildSea, and keeps RemoveSubject from deleting the subject while
    // the head's worker runs.
    bool belowThreadHead;
    // The class of the module the subject is placed below (it needs one among its ancestors).
    wchar_t const* container = nullptr;
};
constexpr wchar_t kDatabaseSettings[] = L"CDatabaseSettingsModule";
// The sequencer registers the value, result and learn stores these evaluate into or read.
constexpr wchar_t kStores[] = L"CQEvSequencer";
// SetupOf takes the first row with a matching name, so a second row for the same class would have
// no effect: a class that needs two things has to state them in one row.
constexpr Setup kSetups[] = {
    {L"CMainStation", kStores, false},
    {L"CAmpelModul", kStores, false},
    {L"CStorageModule", kStores, false},
    {L"CArchiveReloader", kStores, false},
    {L"CVyrDecoder", kStores, false},
    {L"CAddMuxChannels", kStores, false},
    // These post to the thread message server of the head they run below.
    {L"CWavPlayerModule", nullptr, true},
    {L"CWavPlayerModuleT", nullptr, true},
    {L"CFueGroeContainer", nullptr, true},
    {L"CFueGroeEinfach", nullptr, true},
    {L"CFueGroeSkaliert", nullptr, true},
    {L"CDrehNullpulsTestGenerator", nullptr, true},
    {L"CMuxMaximierungsModul", nullptr, true},
    // These take their connection from the settings module above them: a fresh SQLite
    // result database (SeedDatabase).
    {L"CErrorcodeCollector", nullptr, false, kDatabaseSettings},
    {L"CProdDbCollectorModule", nullptr, false, kDatabaseSettings},
    {L"CProdDbCollectorModule_Service", nullptr, false, kDatabaseSettings},
    {L"CProdDbXmlCollector", nullptr, false, kDatabaseSettings},
    // A slow-source plug-in is made and read by its container, which owns its sources.
    {L"CCanSourceModule", nullptr, false, L"CSlowSourceContainer"},
};

// Null for a class that needs no special place. The pointer leads into the constant table and may
// be kept.
Setup const* SetupOf(std::wstring const& name) {
    for (Setup const& setup : kSetups)
        if (name == setup.name)
            return &setup;
    return nullptr;
}

// "lib" + name + ".so" → name.
std::wstring LibraryOf(void const* address) {
    // An address in the main program, or in no module at all (a record made on the heap), gives an
    // empty name; RegisteredClasses then falls back on LoadedWith.
    HMODULE const module = platform::ModuleFromAddress(address);
    if (module == nullptr || module == GetModuleHandleW(nullptr))
        return {};
    std::wstring name = platform::ModuleName(module).GetString();
    if (name.rfind(L"lib", 0) == 0)
        name.erase(0, 3);
    // Cuts at the first ".so", so a version suffix goes too: "libAbc.so.1" has become "Abc.so.1"
    // above and ends as "Abc".
    if (size_t const dot = name.find(L".so"); dot != std::wstring::npos)
        name.erase(dot);
    return name;
}

// The wire names of one report text ("%1 needs an input wire "%2"...") for the subject.
std::vector<std::wstring> AskedWires(std::vector<Message> const& messages, unsigned textId) {
    // Formats the report text itself with the subject's name and a marker character in place of
    // the wire name, so the search follows the wording of the text table. What stands before the
    // marker is the prefix and what stands behind it the suffix; a message that has both carries
    // the wire name between them.
    CString const pattern = NodaraFormatString2(textId, Rig::kName, L"\x01");
    std::wstring const text = pattern.GetString();
    size_t const mark = text.find(L'\x01');
    std::wstring const prefix = text.substr(0, mark);
    std::wstring const suffix = text.substr(mark + 1);
    std::vector<std::wstring> names;
    for (Message const& message : messages) {
        std::wstring const& line = message.text;
        // The length test comes first so that prefix and suffix cannot overlap in a short line,
        // and so that the search below starts inside the text.
        if (line.size() < prefix.size() + suffix.size() || line.compare(0, prefix.size(), prefix) != 0)
            continue;
        size_t const end = line.find(suffix, prefix.size());
        if (end != std::wstring::npos)
            names.push_back(line.substr(prefix.size(), end - prefix.size()));
    }
    return names;
}

// Keeps the order in which names were first found. BuildSea derives the track names from the
// position, so a name found in an early round keeps its track in the later ones.
void AddUnique(std::vector<std::wstring>& names, std::vector<std::wstring> const& found) {
    for (std::wstring const& name : found)
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
}

// `channels` channels of data kind `kind` over `n` samples in time.
CDescription Described(unsigned channels, unsigned n, int kind) {
    CDescription description;
    description.XDims(1);
    description.YDims(channels);
    description.X(0).size(static_cast<int>(n));
    // A step of 1/48000 s: 1024 samples cover about 21.3 ms.
    description.X(0).delta(1.0f / 48000.0f);
    description.X(0).unit() = CMeasuringUnit(CMeasuringUnit::muSecond, 0, 1, 1.0f, 0);
    for (unsigned c = 0; c < channels; ++c) {
        description.Y(c).AppSigId(static_cast<int>(c + 1));
        description.Y(c).kind(kind);
        description.Y(c).unit() = CMeasuringUnit(CMeasuringUnit::muPascal, 0, 1, 1.0f, 0);
    }
    return description;
}

// A float signal, samples interleaved.
CSignalieee32 FloatSignal(unsigned channels, unsigned n, float value, unsigned id = 4711) {
    CSignalieee32 signal(Described(channels, n, 2));
    signal.reshape_array();
    // A finite value is the amplitude of a sine that starts at 0. NaN and infinity are stored
    // unchanged: infinity times sin(0) would already be NaN and later products would change sign,
    // so the train would not hold the value it is named after.
    for (unsigned i = 0; i < signal.samples(); ++i)
        signal.begin()[i] = std::isfinite(value) ? value * std::sin(0.01f * static_cast<float>(i)) : value;
    signal.set_id(id);
    return signal;
}

// A multiplexed raw stream.
CTypedSignal<uint32_t> RawSignal(unsigned channels, unsigned n, int kind, unsigned id = 4712) {
    CTypedSignal<uint32_t> signal(Described(channels, n, kind));
    signal.reshape_array();
    // Unsigned multiplication wraps modulo 2^32, so the samples spread over the whole range and
    // are the same in each run: 0, 2654435761, 1013904226 and so on.
    for (unsigned i = 0; i < signal.samples(); ++i)
        signal.begin()[i] = i * 2654435761u;
    signal.set_id(id);
    return signal;
}

// A spectrum of 1024 lines (orders or hertz) whose set points carry `rpm` under the speed id
// the resampling wagon names.
constexpr int kHostileSpeedId = 301;
CSignalieee32 SpeedSpectrum(bool orders, float rpm) {
    CSignalieee32 spectrum(Described(1, 1024, 2));
    // With 1024 lines the axis ends at 255.75 orders or at 10230 Hz.
    spectrum.description().X(0).delta(orders ? 0.25f : 10.0f);
    spectrum.description().X(0).unit() =
        CMeasuringUnit(orders ? CMeasuringUnit::muOrder : CMeasuringUnit::muHertz, 0, 1, 1.0f, 0);
    spectrum.reshape_array();
    for (unsigned i = 0; i < spectrum.samples(); ++i)
        spectrum.begin()[i] = 1.0f / static_cast<float>(i + 1);
    // The set point is defined for the speed id first and then given its value at the same index.
    spectrum.set_point().def(0, kHostileSpeedId);
    spectrum.set_point()[0] = rpm;
    spectrum.set_id(4713);
    return spectrum;
}

// Goes into the same train as the spectrum: it names the id under which SpeedSpectrum stored the
// speed, so a receiver that follows the reference meets the value under test.
CResampInfo SpeedResampling(bool orders) {
    CResampInfo resampling;
    resampling.ResampType(orders ? SResampInfoPOD::synchronous : SResampInfoPOD::fixed_rate);
    resampling.RefSpeedId(kHostileSpeedId);
    return resampling;
}

// Owns objects and the bytes of raw wagons for a train.
struct Owned {
    // Shared with the HostileTrain that Make returns, so coupled objects and appended blocks live
    // as long as the train beside them.
    std::vector<std::unique_ptr<CSerializable>> objects;
    std::vector<std::unique_ptr<unsigned char[]>> bytes;
};

// Moves the object to the heap and couples nothing itself. The returned reference stays valid
// while the vector grows, because only the owning pointers are moved then.
template <class T>
T& Keep(Owned& owned, T object) {
    auto* kept = new T(std::move(object));
    owned.objects.emplace_back(kept);
    return *kept;
}

// A raw wagon of the object's bytes, cut to `keep` payload bytes while its record header still
// counts all of them; the cut copy is a block of its own, so reading past it is seen.
void CoupleCut(Owned& owned, CTrain& train, CSerializable const& object, uint32_t id, unsigned keep) {
    unsigned const length = object.length();
    // The object is written in full first, since write needs room for all its bytes; the cut is
    // made on the copy.
    std::vector<unsigned char> whole(CTrain::headlen + length);
    object.write(whole.data() + CTrain::headlen);
    // An object shorter than `keep` goes out whole, and a `keep` of 0 leaves the bare wagon
    // header.
    unsigned const kept = std::min(keep, length);
    // The wagon's own length tells the truth about the block, so stepping to the next wagon still
    // works. With an object of 100 bytes and a `keep` of 12 the wagon says headlen + 12, while the
    // record inside still describes 100 bytes.
    uint32_t const wagonLength = CTrain::headlen + kept;
    // The header holds the type id at byte 0 and the wagon's length, header included, at byte 4.
    std::memcpy(whole.data(), &id, 4);
    std::memcpy(whole.data() + 4, &wagonLength, 4);
    auto block = std::make_unique<unsigned char[]>(wagonLength);
    std::memcpy(block.get(), whole.data(), wagonLength);
    train.append(block.get());
    // Moving the unique_ptr leaves the block at its address, so the pointer appended above stays
    // good.
    owned.bytes.push_back(std::move(block));
}

// Runs `fill` before it returns, so a lambda passed here may refer to the caller's locals, as
// TrainFromBytes does.
HostileTrain Make(std::string name, std::function<void(Owned&, CTrain&)> const& fill) {
    auto owned = std::make_shared<Owned>();
    HostileTrain hostile{std::move(name), owned, {}};
    fill(*owned, hostile.train);
    return hostile;
}

}  // namespace

// ---- loading and enumeration ----

namespace {

// The library each record came with, for records that do not live in a library's own data (a
// plug-in may make its records at start-up): the library whose loading added them.
std::map<CModuleRegister const*, std::wstring>& LoadedWith() {
    // Made at the first call, so it does not depend on the order in which static objects are
    // constructed.
    static std::map<CModuleRegister const*, std::wstring> loadedWith;
    return loadedWith;
}

}  // namespace

// The list file holds the library folder on its first line and one library name on each further
// line; empty lines are skipped. False when the folder line cannot be read or when a library
// failed to load, but the libraries after a failed one are still loaded.
bool LoadLibraries(std::string const& listFile) {
    std::ifstream file(listFile);
    std::string folder;
    if (!std::getline(file, folder))
        return false;
    CResourceSea* configuration = CSeaBase::ConfigurationSea();
    configuration->LookupSetString(L"LoadDllPath", CString((folder + "/").c_str()));
    bool loaded = true;
    // One at a time, so that what each adds is known.
    for (std::string name; std::getline(file, name);) {
        if (name.empty())
            continue;
        // Snapshot of the register: the records that appear between here and the comparison below
        // are put down to this library.
        std::vector<CModuleRegister const*> const before = CModuleRegister::Records();
        // The list is emptied before each name goes in. Otherwise it would still hold the earlier
        // libraries, and new records could not be tied to one of them.
        configuration->Delete(L"LoadDll");
        configuration->AddListLine(L"LoadDll", CString(name.c_str()));
        // LoadDll stands left of the && so that it runs even after an earlier failure.
        loaded = LoadDll(false) && loaded;
        for (CModuleRegister const* record : CModuleRegister::Records())
            if (std::find(before.begin(), before.end(), record) == before.end())
                LoadedWith().emplace(record, CString(name.c_str()).GetString());
    }
    return loaded;
}

// The library that holds the record's address comes first, the one whose loading added it second.
// A record with neither, such as one in the main program that no loading brought, is left out.
std::vector<RegisteredClass> RegisteredClasses() {
    std::vector<RegisteredClass> classes;
    for (CModuleRegister const* record : CModuleRegister::Records()) {
        std::wstring library = LibraryOf(record);
        if (library.empty())
            if (auto const found = LoadedWith().find(record); found != LoadedWith().end())
                library = found->second;
        if (!library.empty())
            classes.push_back({std::move(library), record->ClassName()});
    }
    return classes;
}

// Finds the dialog base class by its name at run time, so this code does not refer to the class
// itself. As long as no such class is known the answer is false, and BuildSea places the subject
// as a plain module.
bool IsModuleDialogClass(CRuntimeClass const* type) {
    CRuntimeClass const* const moduleDialog = CRuntimeClass::FromName("CModuleDialog");
    return moduleDialog != nullptr && type != nullptr && type->IsDerivedFrom(moduleDialog);
}

// Null when the rig can try the class; otherwise the text says what this process cannot offer it.
wchar_t const* NeededPeer(std::wstring const& name) {
    for (Peer const& peer : kNeededPeers)
        if (name == peer.name)
            return peer.reason;
    return nullptr;
}

// ---- source and sink ----

void CHarnessSource::Send(unsigned output, CTrain const& train) {
    // An output number without a wire sends nothing.
    if (CtOutputWire* wire = OutWire(output))
        wire->SendData(train);
}

// The handler keeps `this`, so the sink has to stay at its address for as long as its wires can
// deliver.
CHarnessSink::CHarnessSink() : CRailwayStation(false, [this](CTrain const& train) { OnTrain(train); }) {}

size_t CHarnessSink::Count() {
    // Trains can arrive on a thread head's worker while the test asks for the count, hence the
    // lock here and in OnTrain.
    std::lock_guard<std::mutex> lock(m_lock);
    return m_count;
}

void CHarnessSink::OnTrain(CTrain const& train) {
    // What a receiver reads: every signal and result wagon, sample by sample.
    double sum = 0.0;
    // Each wagon is offered to all three buffers; Get returns null when the wagon is not taken as
    // that type, and the wagon then adds nothing. The reading happens before the lock is taken, so
    // a long train does not hold up Count.
    for (CTrain::SWagon const* wagon = train.begin(); wagon != train.end(); ++wagon) {
        CSignalieee32 floats;
        if (CSignalieee32 const* signal = CWagonBuffer<CSignalieee32>::Get(wagon, floats))
            for (unsigned i = 0; i < signal->samples(); ++i)
                sum += signal->begin()[i];
        CTypedSignal<uint32_t> raw;
        if (CTypedSignal<uint32_t> const* signal = CWagonBuffer<CTypedSignal<uint32_t>>::Get(wagon, raw))
            for (unsigned i = 0; i < signal->samples(); ++i)
                sum += signal->begin()[i];
        CMeasuringResultScalar scalar;
        if (CMeasuringResultScalar const* result = CWagonBuffer<CMeasuringResultScalar>::Get(wagon, scalar))
            sum += result->id();
    }
    std::lock_guard<std::mutex> lock(m_lock);
    ++m_count;
    // Storing the sum gives the reads above a lasting effect, so they cannot be optimised away.
    m_checksum += sum;
}

// ---- messages ----

MessageRecorder::MessageRecorder() {
    // Output goes to this recorder alone while it lives, and the former handler is kept for the
    // destructor. Recorders may nest, as DiscoverWires does inside SubjectSeaValues, but they have
    // to end in the reverse order of their construction, or a handler of a dead recorder would be
    // put back.
    m_previousOutput = PrWin::InstallOutputHandler([this](PrWin::Category, PrWin::Style style, wchar_t const* text) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_messages.push_back({style, text != nullptr ? text : L""});
    });
    // Answers a message box with OK at once, so a run does not stop to wait for a user, and
    // records its text as an alarm.
    m_previousBox = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_messages.push_back({PrWin::StyleAlarm, text.GetString()});
        return IDOK;
    });
}

MessageRecorder::~MessageRecorder() {
    platform::SetMessageBoxHook(m_previousBox);
    // Without a former handler there is nothing to put back, so the recorder's own, which refers
    // to this object, is taken out.
    if (m_previousOutput)
        PrWin::InstallOutputHandler(m_previousOutput);
    else
        PrWin::UninstallOutputHandler();
}

std::vector<Message> MessageRecorder::Take() {
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<Message> taken;
    // The swap empties the recorder's list under the lock, so a message is handed out once and the
    // next Take starts with what came later.
    taken.swap(m_messages);
    return taken;
}

// ---- trains ----

std::vector<HostileTrain> HostileTrains() {
    // The order of the list is part of the test: a receiver that keeps buffers per result id meets
    // the later trains with the state the earlier ones left behind.
    float const nan = std::numeric_limits<float>::quiet_NaN();
    float const inf = std::numeric_limits<float>::infinity();
    std::vector<HostileTrain> trains;
    trains.push_back(Make("empty train", [](Owned&, CTrain&) {}));
    for (unsigned n : {0u, 1u})
        trains.push_back(Make("signal of " + std::to_string(n) + " samples", [n](Owned& owned, CTrain& train) {
            train.couple(Keep(owned, FloatSignal(1, n, 1.0f)));
            train.couple(Keep(owned, RawSignal(1, n, 2)));
        }));
    for (float value : {nan, inf, -inf})
        trains.push_back(Make("samples " + std::to_string(value), [value](Owned& owned, CTrain& train) {
            train.couple(Keep(owned, FloatSignal(2, 1024, value)));
        }));
    // The same result id, first as a long block, then longer, then with more and with fewer
    // channels; each as a train of its own, one after another.
    struct Shape {
        unsigned channels;
        unsigned n;
    };
    for (Shape shape : {Shape{1, 1024}, Shape{1, 8192}, Shape{8, 1024}, Shape{1, 16}, Shape{3, 1}})
        trains.push_back(Make("shape " + std::to_string(shape.channels) + "x" + std::to_string(shape.n),
                              [shape](Owned& owned, CTrain& train) {
                                  train.couple(Keep(owned, FloatSignal(shape.channels, shape.n, 0.5f)));
                                  train.couple(Keep(owned, RawSignal(shape.channels, shape.n, 2)));
                              }));
    trains.push_back(Make("raw channels of data kind 7",
                          [](Owned& owned, CTrain& train) { train.couple(Keep(owned, RawSignal(2, 64, 7))); }));
    // Record headers that count far more samples than the bytes that follow.
    trains.push_back(Make("cut signal wagons", [](Owned& owned, CTrain& train) {
        // 4 channels of 4096 samples are 16384 floats or 65536 bytes; an eighth of the length
        // leaves about 8 KiB behind a record that still counts them all.
        CSignalieee32 const floats = FloatSignal(4, 4096, 1.0f);
        CoupleCut(owned, train, floats, static_cast<uint32_t>(MarshalingYard::ID<CSignalieee32>::id()),
                  floats.length() / 8);
        CTypedSignal<uint32_t> const raw = RawSignal(4, 4096, 2);
        CoupleCut(owned, train, raw, static_cast<uint32_t>(MarshalingYard::ID<CTypedSignal<uint32_t>>::id()),
                  raw.length() / 8);
    }));
    trains.push_back(Make("cut pulse list wagon", [](Owned& owned, CTrain& train) {
        CDzPulsListe pulses;
        // Nothing is left of the pulse list but the wagon header. The intact signal behind it
        // checks that a receiver gets on to the next wagon.
        CoupleCut(owned, train, pulses, static_cast<uint32_t>(MarshalingYard::ID<CDzPulsListe>::id()), 0);
        train.couple(Keep(owned, FloatSignal(1, 256, 1.0f)));
    }));
    trains.push_back(Make("wagons of unexpected types", [](Owned& owned, CTrain& train) {
        train.couple(Keep(owned, CMeasuringResultScalar()));
        train.couple(Keep(owned, CResampInfo()));
        train.couple(Keep(owned, CTriggerInfo()));
        train.couple(Keep(owned, CDzPulsListe()));
    }));
    // Spectra at a speed that would size a buffer without end, or at none that is a number.
    for (bool orders : {true, false})
        for (float rpm : {1e10f, 3e38f, nan, inf, -inf, 1e-30f})
            trains.push_back(
                Make(std::string(orders ? "order" : "frequency") + " spectrum at " + std::to_string(rpm) + " rpm",
                     [orders, rpm](Owned& owned, CTrain& train) {
                         // At 1e10 rpm the last of the 0.25-order lines, order 255.75, lies at
                         // about 4.3e10 Hz, so a conversion to 1 Hz lines would ask for more than
                         // 4e10 of them. 3e38 still fits a float but overflows to infinity with a
                         // small factor, and 1e-30 shrinks the whole axis to practically nothing.
                         train.couple(Keep(owned, SpeedSpectrum(orders, rpm)));
                         train.couple(Keep(owned, SpeedResampling(orders)));
                     }));
    trains.push_back(Make("wagon of an unknown type", [](Owned& owned, CTrain& train) {
        auto block = std::make_unique<unsigned char[]>(CTrain::headlen + 16);
        uint32_t const id = 0x3f3f3f3f;
        // The length agrees with the block, so the wagon can be stepped over; its type is the one
        // thing wrong with it.
        uint32_t const length = CTrain::headlen + 16;
        std::memcpy(block.get(), &id, 4);
        std::memcpy(block.get() + 4, &length, 4);
        std::memset(block.get() + 8, 0xff, 16);
        train.append(block.get());
        owned.bytes.push_back(std::move(block));
    }));
    return trains;
}

// Turns arbitrary bytes into a train of at most four wagons. The same bytes give the same train,
// so a finding can be repeated from its input; empty input gives an empty train.
HostileTrain TrainFromBytes(unsigned char const* data, size_t size) {
    size_t at = 0;
    // One byte reduced to 0..limit-1. Once the data is used up the answer is 0, so a short input
    // still ends in a complete train.
    auto next = [&](unsigned limit) -> unsigned { return at < size ? data[at++] % limit : 0; };
    return Make("fuzzed", [&](Owned& owned, CTrain& train) {
        unsigned const wagons = next(5);
        for (unsigned w = 0; w < wagons; ++w) {
            unsigned const kind = next(6);
            unsigned const channels = next(9);
            // A quarter of the byte values lead to 0 or 1 samples, the others to a power of two
            // from 1 to 8192: the bytes 1 and 13 give 8192, the bytes 4 and 1 give 1. With no data
            // left the count is 0.
            unsigned const n = next(4) == 0 ? next(2) : 1u << next(14);
            // Three ids for up to four wagons, so inputs easily reuse an id with another shape.
            unsigned const id = 4700 + next(3);
            switch (kind) {
            case 0:
            case 1: {
                CSignalieee32& signal = Keep(owned, FloatSignal(channels, n, 1.0f, id));
                // Overwrites the sine with raw input, so a sample can be any bit pattern, NaN and
                // infinity included. Stops when fewer than four bytes are left; the remaining
                // samples keep the sine.
                for (unsigned i = 0; i < signal.samples() && at + 4 <= size; ++i, at += 4)
                    std::memcpy(signal.begin() + i, data + at, 4);
                if (kind == 1)
                    CoupleCut(owned, train, signal, static_cast<uint32_t>(MarshalingYard::ID<CSignalieee32>::id()),
                              next(256) * 16);
                else
                    train.couple(signal);
                break;
            }
            case 2: train.couple(Keep(owned, RawSignal(channels, n, static_cast<int>(next(9)), id))); break;
            case 3: train.couple(Keep(owned, CResampInfo())); break;
            case 4: train.couple(Keep(owned, CDzPulsListe())); break;
            default: train.couple(Keep(owned, CMeasuringResultScalar())); break;
            }
        }
    });
}

// ---- the subject's tree ----

Rig::Rig(std::wstring className) : m_class(std::move(className)) {}

// The modules are deleted before the members go, among them the sea the tree was created from.
Rig::~Rig() { Shutdown(); }

// Writes the tree as text: one list for each container, one line for each module with class, name
// and display name. Under the root the source and the companion come before the subject and the
// sink behind it. Without peers the source, the sink and their wires are left out, so the
// subject's wires find no partner.
void Rig::BuildSea(bool withPeers) {
    // AddListLine appends, so lines of an earlier round would otherwise place the modules twice.
    m_sea.PurgeDataBase();
    m_sea.Create();
    std::wstring const subject = std::wstring(kName) + L".Modules";
    if (withPeers)
        m_sea.AddListLine(L"Root.Modules", L"CHarnessSource Source Source");
    Setup const* setup = SetupOf(m_class);
    if (setup != nullptr && setup->companion != nullptr)
        m_sea.AddListLine(L"Root.Modules", (std::wstring(setup->companion) + L" Companion Companion").c_str());
    wchar_t const* list = L"Root.Modules";
    // Declared outside the branches because `list` may point into its text until the subject's
    // line is written.
    std::wstring containerList;
    if (setup != nullptr && setup->belowThreadHead) {
        m_sea.AddListLine(L"Root.Modules", L"CThreadHead ZqHead ZqHead");
        list = L"ZqHead.Modules";
    } else if (setup != nullptr && setup->container != nullptr) {
        // Named after the subject: what the container reports is about the subject's settings.
        std::wstring const container = std::wstring(kName) + L"Container";
        m_sea.AddListLine(L"Root.Modules",
                          (std::wstring(setup->container) + L" " + container + L" " + container).c_str());
        containerList = container + L".Modules";
        list = containerList.c_str();
    }
    // A module dialog's class is placed by the dialog module, named "<class>=<name>".
    if (IsModuleDialogClass(CModuleRegister().SearchModule(m_class.c_str())))
        m_sea.AddListLine(list, (L"CDialogModule " + m_class + L"=" + kName + L" " + kDisplayName).c_str());
    else
        m_sea.AddListLine(list, (m_class + L" " + kName + L" " + kDisplayName).c_str());
    if (withPeers)
        m_sea.AddListLine(L"Root.Modules", L"CHarnessSink Sink Sink");
    // Each asked name gets a train wire and a raw-data wire, as the collected names do not say
    // which kind was meant. Wires meet by display name: input 0 is on track HarnessIn0 together
    // with the source's ZqOut0, while the raw wire on RawHarnessIn0 has no partner.
    for (size_t i = 0; i < m_inputs.size(); ++i) {
        std::wstring const track = L"HarnessIn" + std::to_wstring(i);
        if (withPeers)
            m_sea.AddListLine(L"Source.Modules",
                              (L"CtOutputWire ZqOut" + std::to_wstring(i) + L" " + track + L" 21").c_str());
        m_sea.AddListLine(subject.c_str(), (L"CtInputWire " + m_inputs[i] + L" " + track + L" 17").c_str());
        m_sea.AddListLine(subject.c_str(), (L"CModuleInputWire " + m_inputs[i] + L" Raw" + track + L" 17").c_str());
    }
    // The mirror of the inputs: output 0 sends on HarnessOut0 to the sink's ZqIn0, and its
    // raw-data twin stays without a partner.
    for (size_t i = 0; i < m_outputs.size(); ++i) {
        std::wstring const track = L"HarnessOut" + std::to_wstring(i);
        m_sea.AddListLine(subject.c_str(), (L"CtOutputWire " + m_outputs[i] + L" " + track + L" 21").c_str());
        m_sea.AddListLine(subject.c_str(), (L"CModuleOutputWire " + m_outputs[i] + L" Raw" + track + L" 21").c_str());
        if (withPeers)
            m_sea.AddListLine(L"Sink.Modules",
                              (L"CtInputWire ZqIn" + std::to_wstring(i) + L" " + track + L" 17").c_str());
    }
}

// Builds the subject again and again, adding the wires it reported missing, because a module may
// ask for its second wire only after it has found the first. If round one asks for A and round two
// for B, round three brings nothing new and ends the search; six rounds are the limit. Has to run
// before Build, which uses the names collected here.
void Rig::DiscoverWires() {
    for (int round = 0; round < 6; ++round) {
        size_t const known = m_inputs.size() + m_outputs.size();
        std::vector<Message> messages;
        {
            // Stands before the build and outlives the Shutdown, so what the subject says while it
            // is created or deleted is recorded and not shown.
            MessageRecorder recorder;
            BuildSea(false);
            m_manager = std::make_unique<CModuleTreeManager>();
            m_manager->Create(&m_sea, L"Root.Modules");
            Shutdown();
            messages = recorder.Take();
        }
        AddUnique(m_inputs, AskedWires(messages, nodara_text::NeedsInputWire));
        AddUnique(m_outputs, AskedWires(messages, nodara_text::NeedsOutputWire));
        if (m_inputs.size() + m_outputs.size() == known)
            break;
    }
    // A subject that asks for nothing by name still gets one wire each way, under the names most
    // modules take without asking.
    if (m_inputs.empty())
        m_inputs.push_back(L"Input");
    if (m_outputs.empty())
        m_outputs.push_back(L"Output");
}

// Replaces a tree that is still standing. False means that no module with the subject's name is in
// the new tree.
bool Rig::Build() {
    Shutdown();
    BuildSea(true);
    m_manager = std::make_unique<CModuleTreeManager>();
    m_manager->Create(&m_sea, L"Root.Modules");
    return Subject() != nullptr;
}

std::vector<std::pair<std::wstring, int>> Rig::ConnectedInputs() {
    std::vector<std::pair<std::wstring, int>> inputs;
    CModule* subject = Subject();
    if (subject == nullptr)
        return inputs;
    CModuleList& wires = subject->SubModules();
    for (POSITION position = wires.GetHeadPosition(); position != nullptr;) {
        // Raw-data wires and other sub-modules drop out through the cast, and train wires without
        // an output wire through IsConnected.
        auto* wire = dynamic_cast<CtInputWire*>(wires.GetNextModule(position));
        if (wire != nullptr && wire->IsConnected())
            inputs.emplace_back(wire->Name().GetString(), wire->Received());
    }
    return inputs;
}

// Looked up by name at each call and not kept, so after RemoveSubject the answer is null and not a
// stale pointer.
CModule* Rig::Subject() { return m_manager ? m_manager->FindModule(kName) : nullptr; }

CHarnessSink* Rig::Sink() { return m_manager ? dynamic_cast<CHarnessSink*>(m_manager->FindModule(L"Sink")) : nullptr; }

// Sends the same train through each output of the source, and so to each asked input that
// connected. Does nothing before Build or after Shutdown.
void Rig::Feed(CTrain const& train) {
    if (!m_manager)
        return;
    auto* source = dynamic_cast<CHarnessSource*>(m_manager->FindModule(L"Source"));
    if (source == nullptr)
        return;
    for (unsigned output = 0; output < source->Outputs(); ++output)
        source->Send(output, train);
}

// Leads the tree through one whole test run. At each step the modules get the command first, then
// the sequencer's manager gets the matching state, and when it accepts, a train with a key to the
// published state is fed in.
void Rig::Milestones() {
    if (!m_manager)
        return;
    // Static, so the thread is registered once in the process however many rigs call this.
    static int const thread = CThreadSynch::ThreadSynch().RegisterThread(L"ModuleHarness");
    CCandidateMachine::CandidateMachine();
    CMeasureMachine::MeasureMachine();
    CModeMachine::ModeMachine();
    CSCSManager& manager = CSCSManager::SCSManager();
    manager.Clear();
    // Callback packets run at once on the thread that delivers them, as there is no message loop
    // here to pass them to.
    CThreadSynch::ThreadSynch().Initialize([](CSimpleCallbackDataPacket const& packet) { packet.CallDelegate(); });
    struct Step {
        wchar_t const* state;
        long arg;
        wchar_t const* command;
    };
    // The order is that of a real run, with each begin matched by its end: the candidate goes in
    // first and out last, and the measurement lies inside the mode.
    Step const steps[] = {
        {L"InsertCandidate", 0, mcInsertCandidate},
        {L"BeginMode", 1, mcSetNormalMode},
        {L"StartAcousticMeasurement", 0, mcMeasureStarted},
        {L"Milestone", 3, mcMilestone},
        {L"StopAcousticMeasurement", 0, mcMeasureFinished},
        {L"EndMode", 1, mcEndNormalMode},
        {L"RefreshReport", 0, mcRefreshReport},
        {L"EndOfTest", 0, mcEndOfTest},
        {L"RemoveCandidate", 0, mcRemoveCandidate},
    };
    CSignalieee32 signal = FloatSignal(1, 256, 1.0f);
    for (Step const& step : steps) {
        m_manager->DoCommand(step.command, 0, nullptr, L"");
        // A negative answer ends the step here: nothing is published and no train is fed, though
        // the modules have already had the command.
        if (manager.ProcessCommand(CControlSequencerCommand(step.state, step.arg, -1)) < 0)
            continue;
        int const handle = CThreadSynch::ThreadSynch().Publish(manager.CurrentState(), CSCDelivery(), CSCDelivery());
        manager.OnPostPublish();
        CThreadSynch::Key key(handle, thread);
        // Entered before the train goes out and left after Feed has returned, so the state the key
        // points to is held while the receivers on this thread work with it. Enter and Leave need
        // the same key.
        CThreadSynch::ThreadSynch().Enter(key);
        CTrain train;
        train.couple(signal);
        train.couple(key);
        Feed(train);
        CThreadSynch::ThreadSynch().Leave(key);
        CThreadSynch::ThreadSynch().NotifyFirstCall(key.Handle());
    }
    // Closes the Initialize above, so a further call can begin anew.
    CThreadSynch::ThreadSynch().Terminate();
}

// Walks the tree through saving, a change of preferences, loading parameters and a return to
// defaults. The idle mode comes last so that the tree is not left in a special mode.
void Rig::ProjectChange() {
    if (!m_manager)
        return;
    m_manager->DoCommand(mcSetSpecialMode, CModuleTreeManager::ModeFileSave, nullptr, mcFileSave);
    m_manager->DoCommand(mcPreferencesChanging, 0, nullptr, L"");
    m_manager->DoCommand(mcParamDbLoadCandidateParams, 0, nullptr, L"");
    m_manager->DoCommand(mcSetSpecialMode, CModuleTreeManager::ModeRevertToDefaults, nullptr, mcRevertToDefaults);
    m_manager->DoCommand(mcSetSpecialMode, CModuleTreeManager::ModeIdle, nullptr, mcIdle);
}

void Rig::RemoveSubject() {
    CModule* subject = Subject();
    // A thread head's clients must live as long as its worker runs: below a head the subject
    // goes with the tree only.
    if (subject == nullptr || (SetupOf(m_class) != nullptr && SetupOf(m_class)->belowThreadHead))
        return;
    // Taken out of the parent's list before the delete, so that the parent does not keep a
    // dangling pointer. The subject's wires leave their peers as they are deleted, so Feed may
    // still be called afterwards.
    if (CModule* parent = subject->ContainerModule())
        parent->RemoveModule(subject);
    delete subject;
}

// May be called repeatedly and without a tree. The modules are deleted while the manager still
// exists, and a manager without a root has none to delete.
void Rig::Shutdown() {
    if (m_manager && m_manager->RootModule() != nullptr)
        m_manager->DeleteModules();
    m_manager.reset();
}

// ---- settings ----

std::vector<SeededList> SeededLines(std::wstring const& className) {
    // The CAN source module keeps no source by default; a vehicle-simulation source (type 1) and
    // a sequencer source (type 2) on channels of their own, the second writing its entry.
    if (className == L"CCanSourceModule")
        return {{L"CAN-Sources", {L"Vehicle 1 1 1 -1", L"Sequencer 1 2 2 -1"}}};
    // The spectrum transform is off by default; on, it turns order spectra into frequency
    // spectra of 1 Hz lines, whose count grows with the speed.
    if (className == L"CTransformSpectraModule")
        return {{std::wstring(Rig::kName) + L"-Active", {L"1"}, true},
                {std::wstring(Rig::kName) + L"-Settings", {L"1 256 0.25 16000 1 0 -1"}, true}};
    return {};
}

void PutValue(SeaValue const& value, std::wstring const& text) {
    if (value.line < 0) {
        value.sea->SetLine(value.name.c_str(), text.c_str());
        return;
    }
    // The new lines are appended, so the old list has to go first; `value.lines` holds the copy it
    // is rebuilt from.
    value.sea->Delete(value.name.c_str());
    for (size_t k = 0; k < value.lines.size(); ++k)
        value.sea->AddListLine(value.name.c_str(),
                               (k == static_cast<size_t>(value.line) ? text : value.lines[k]).c_str());
}

// Returns true without touching anything for a class that does not sit below the database settings
// module. False comes with the reason in `failure`, and the settings are then not written.
bool SeedDatabase(std::wstring const& className, std::filesystem::path const& folder, std::string& failure) {
    Setup const* setup = SetupOf(className);
    if (setup == nullptr || setup->container == nullptr || std::wcscmp(setup->container, kDatabaseSettings) != 0)
        return true;
    std::wstring const connection =
        platform::db::Connection::SqliteConnectionString((folder / "results.sqlite").wstring());
    try {
        CDatabaseConnectionData settings(L"");
        settings.ConnectionString(connection.c_str());
        ResultTables::Create(CDatabaseAccessor(settings));
    } catch (CDatabaseAccessorException const& error) {
        failure = "the result database was not made: " + platform::ToUtf8(error.ErrorMessage());
        return false;
    }
    std::filesystem::create_directories(folder / "inbox");
    std::filesystem::create_directories(folder / "log");
    CResourceSea* application = CSeaBase::ApplicationSea();
    // Has to be the name BuildSea gives the container, since the connection string is stored under
    // it.
    std::wstring const container = std::wstring(Rig::kName) + L"Container";
    application->LookupSetString((container + L"_DBSettings_ConnectionString").c_str(), connection.c_str());
    application->LookupSetString((std::wstring(Rig::kName) + L"-Inbox").c_str(), (folder / "inbox/").wstring().c_str());
    application->LookupSetString((std::wstring(Rig::kName) + L"-LogbuchPfad").c_str(),
                                 (folder / "log/").wstring().c_str());
    return true;
}

// Finds the settings a class uses by difference: looking up a missing entry can create it with its
// default, so what is new in the seas after a build belongs to the subject or its tree. Entries
// that were there before are not reported, so a second call for the same class needs seas without
// the entries of the first.
std::vector<SeaValue> SubjectSeaValues(std::wstring const& className) {
    std::vector<CResourceSea*> const seas = {CSeaBase::ApplicationSea(), CSeaBase::ConfigurationSea()};
    auto names = [](CResourceSea* sea) {
        std::set<std::wstring> found;
        CString name;
        for (POSITION position = sea->GetEntriesStartPosition(); position != nullptr;) {
            sea->GetNextEntry(name, position);
            found.insert(name.GetString());
        }
        return found;
    };
    std::vector<std::set<std::wstring>> before;
    for (CResourceSea* sea : seas)
        before.push_back(names(sea));
    // Seeded after the snapshot, so the seeded entries count as new and are reported with the
    // rest.
    for (SeededList const& seeded : SeededLines(className))
        for (std::wstring const& line : seeded.lines) {
            if (seeded.plain)
                CSeaBase::ApplicationSea()->SetLine(seeded.list.c_str(), line.c_str());
            else
                CSeaBase::ApplicationSea()->AddListLine(seeded.list.c_str(), line.c_str());
        }
    {
        // Declared before the rig, so it is destroyed after it and also takes in what the modules
        // say while they go.
        MessageRecorder quiet;
        Rig rig(className);
        rig.DiscoverWires();
        rig.Build();
        rig.Shutdown();
    }
    std::vector<SeaValue> values;
    for (size_t s = 0; s < seas.size(); ++s)
        for (std::wstring const& name : names(seas[s])) {
            if (before[s].count(name) != 0)
                continue;
            // Each line of a list becomes a value of its own that carries the whole list, from
            // which PutValue restores the other lines.
            if (seas[s]->IsListEntry(name.c_str())) {
                std::vector<std::wstring> lines;
                CResourceList list(seas[s], name.c_str());
                for (list.GotoHead(); list.IsValid(); list.GotoNext()) {
                    CString text;
                    list.GetCurrentLine()->GetLineValuePart(text);
                    lines.emplace_back(text.GetString());
                }
                // Long lists yield a limited number of values, yet `lines` stays complete, so no
                // line is lost when one of them is replaced.
                for (size_t k = 0; k < lines.size() && k < kListLinesHarnessed; ++k)
                    values.push_back({seas[s], name, lines[k], static_cast<int>(k), lines});
                continue;
            }
            CString value;
            if (CResourceEntry* entry = seas[s]->FindEntry(name.c_str())) {
                entry->GetLineValuePart(value);
                values.push_back({seas[s], name, value.GetString(), -1, {}});
            }
        }
    return values;
}

// Replaces one blank-separated field. With "1  256 0.25", index 1 and field x the result is "1 x
// 0.25": runs of blanks shrink to one. An index past the end adds a single field at the end,
// however far past it is, and an empty value becomes the field alone. Quotes have no meaning here,
// so a quoted text with a blank counts as two fields.
std::wstring WithField(std::wstring const& value, size_t index, std::wstring const& field) {
    std::vector<std::wstring> fields;
    size_t at = 0;
    while (at < value.size()) {
        size_t const start = value.find_first_not_of(L" \t", at);
        if (start == std::wstring::npos)
            break;
        size_t const end = value.find_first_of(L" \t", start);
        fields.push_back(value.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        at = end == std::wstring::npos ? value.size() : end;
    }
    if (index < fields.size())
        fields[index] = field;
    else
        fields.push_back(field);
    std::wstring joined;
    for (std::wstring const& part : fields)
        joined += (joined.empty() ? L"" : L" ") + part;
    return joined;
}

// Values at the edges of what a reader of numbers can take: 2147483648 and -2147483649 lie one
// outside a 32-bit int, 1e300 fits a double but not a float. The others are no finite number or no
// number at all, and the last is a single field of 1048576 characters.
std::vector<std::wstring> HostileFields() {
    return {L"0",
            L"-1",
            L"2147483648",
            L"-2147483649",
            L"1e300",
            L"nan",
            L"inf",
            L"-inf",
            L"abc",
            L"\"\"",
            std::wstring(1 << 20, L'x')};
}

}  // namespace moduleharness
