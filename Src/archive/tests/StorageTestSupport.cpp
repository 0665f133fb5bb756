/*
 * Builds a storage test from a patched copy of the parameter database, fills the value stores with
 * made-up results, drives the module tree by commands and reads back the archives written. SetUp
 * hands the fixture's stores to shared servers and TearDown takes them out again, so the two must
 * stay paired. A test enters orders and values, calls Build, then Run, and looks at the outcome
 * through Files, ArchivedKeys or ToolKeys.
 */
#include "StorageTestSupport.h"

#include "archive/CurveStore.h"
#include "archive/GtrExtraktor.h"
#include "archive/ValMonStore.h"

#include "evaluation/QEvStoreServer.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "Sibrant/MeasuringUnit.h"

#include "platform/core/CodePage.h"
#include "platform/testing/Processes.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace cairnel_test {

// A null pointer gives an empty string; L"Gä" gives "G?".
std::string AsciiText(wchar_t const* text) {
    std::string out;
    for (; text != nullptr && *text; ++text)
        out += *text < 0x80 ? char(*text) : '?';
    return out;
}

namespace {

// An empty label still leaves its bar, so the later fields keep their positions.
std::string Joined(char const* kind, CQuinterStore const& store) {
    return std::string(kind) + "|" + AsciiText(store.Mode()) + "|" + AsciiText(store.Channel()) + "|" +
           AsciiText(store.Location()) + "|" + AsciiText(store.Instrument()) + "|" + AsciiText(store.Parameter()) +
           "|" + AsciiText(store.Sensor());
}

}  // namespace

void StorageTest::SetUp() {
    char const* data = std::getenv("SONVARA_TESTDATA");
    const std::string source = std::string(data ? data : "testdata") + "/../../Dunmere/testdata/derived.lake";
    // Trigger 2 of test step 3 (parameter 150) becomes a one-dimensional track trigger.
    auto bytes = ReadBytes(source);
    std::string text(bytes.begin(), bytes.end());
    // Only the first occurrence is replaced, and a missing pattern fails the test instead of
    // leaving the database unpatched unnoticed. Rows are added by replacing a table's opening with
    // itself plus the new rows, which puts them ahead of those already there.
    auto replace = [&text](std::string const& from, std::string const& to) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replace("\t3 2 1 20 3 500 1000 50 0 3 0 -1 0", "\t3 2 1 20 2 500 1000 50 0 2 0 -1 0");
    replace("\t3 2 3 22 3 0 90 10 0 3 0 -1 0", "");
    // Shift-force limits: parameter 160 names polygon 7 for instrument 5000 with parameter 150.
    replace("<TIpCalcParameter>: {",
            "<TIpCalcParameter>: {\r\n\t160 7 5000\r\n\t160 8 155\r\n\t160 10 7\r\n\t155 1 2\r\n\t156 1 2");
    // Parameters of their own for spectra, one-dimensional tracks and spectrograms.
    replace("<TInstrumentParam>: {",
            "<TInstrumentParam>: {\r\n\t154 2100 Spectral 2 0 0\r\n\t155 2001 \"Track rms\" 3 0 0\r\n"
            "\t156 2100 Waterfall 3 0 0");
    const auto lake = TempPath("storage.lake");
    WriteBytes(lake, std::vector<uint8_t>(text.begin(), text.end()));
    // The lake outlives a single test, so content left from an earlier one is dropped before
    // reading. The instance takes its tables from the lake, which therefore has to be filled
    // first.
    CParameterLake::Lake().clear();
    ASSERT_TRUE(CParameterLake::Lake().read(CString(lake.c_str())));
    ASSERT_TRUE(m_instance.ReadTablesFromCandidateLake());
    static_cast<CResultShop_SequencerInterface&>(m_shop).OnInsertCandidate();
    // The servers are handed pointers to members of this fixture, so TearDown has to release them
    // before the members are destroyed.
    CEvStoreServer<CQEvValueStore>::Object().RegisterDefault(nullptr, &m_values);
    CEvStoreServer<CResultShop>::Object().RegisterDefault(nullptr, &m_shop);
    m_strategy = McGetSpeicherstrategie();
    McSetSpeicherstrategie(1);
    // Counts through the tests of the process, giving storage-1, storage-2 and so on, so that
    // Files does not list another test's output.
    static int counter = 0;
    m_folder = TempPath("storage-" + std::to_string(++counter));
    std::filesystem::create_directories(m_folder);
    CSeaBase::ApplicationSea()->LookupSetString(L"Storage-Directory", CString(m_folder.c_str()));
}

// m_root is null when a test built no tree. Otherwise shutdown is sent while the modules still
// exist, and the tree is destroyed before the stores and tables are taken away.
void StorageTest::TearDown() {
    if (m_root) {
        m_dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
        m_root.reset();
    }
    McSetSpeicherstrategie(m_strategy);
    CEvStoreServer<CQEvValueStore>::Object().Release(-1);
    CEvStoreServer<CResultShop>::Object().Release(-1);
    m_instance.PurgeTables();
    CParameterLake::Lake().clear();
}

// The fixed time, base type and platform name make whatever is derived from them repeatable. The
// learn store is filled here but not registered; a test that needs it there calls
// RegisterLearnStores.
void StorageLearnTest::SetUp() {
    StorageTest::SetUp();
    McSetInsertCandidateTime(CTime(2024, 3, 7, 14, 5, 9));
    McSetBaseType(L"GBX");
    McOverridePlatformName(L"P7", true);
    m_learn = std::make_unique<CQEvLearnStore>(m_learnValues, 1);
    Order(SingleKey(3), 1);
    LearnSingleValue(m_learnValues, *m_learn, SingleKey(3), 4.0f, 3);
}

// The base goes first, so the module tree is gone before the learn stores. The server is released
// before m_learn is reset, as it may have been given that raw pointer.
void StorageLearnTest::TearDown() {
    StorageTest::TearDown();
    CEvStoreServer<CQEvLearnStore>::Object().Release(-1);
    m_learn.reset();
    McOverridePlatformName(nullptr, true);
    McSetBaseType(L"");
}

void StorageLearnTest::RegisterLearnStores() {
    auto& server = CEvStoreServer<CQEvLearnStore>::Object();
    server.RegisterDefault(nullptr, &m_defaultLearn);
    server.Register(nullptr, L"S", m_learn.get());
}

// A second order for the same key replaces the row instead of adding to its mask: Order(key, 1)
// followed by Order(key, 2) leaves 2. SingleValue and Spectrum call this too, so their mask
// overrides an earlier one.
void StorageTest::Order(QClavis const& key, int mask) {
    auto& storage = const_cast<CQUniqueTable<QClavis, QVIpParamAndStore>&>(m_instance.IpParamAndStore());
    QVIpParamAndStore row;
    row.StoreMask = mask;
    const auto found = storage.find(key);
    if (found != storage.end())
        const_cast<QVIpParamAndStore&>(found->second) = row;
    else
        storage.insert({key, row});
}

void StorageTest::SingleValue(QClavis const& key, float value, int mask) {
    Order(key, mask);
    m_values.InsertSValue(key, QEvStoreSValue(value, 100.0f, QVInstrumentParam::evalNone, value + 1, 0.5f),
                          CMeasuringUnit(CMeasuringUnit::muPascal), 1);
}

void StorageTest::Spectrum(QClavis const& key, std::vector<float> const& values, bool withLimit, int mask) {
    Order(key, mask);
    QEvSigCurve curve;
    curve.ImportData(values.data(), unsigned(values.size()), 0.5f, CMeasuringUnit(CMeasuringUnit::muHertz),
                     CMeasuringUnit(CMeasuringUnit::muPascal));
    // The limit goes into the stored curve that InsertValue returns, sample by sample: values 1
    // and 2 get limits 2 and 3.
    QEvSigLimitCurve& stored = m_values.FinalCurveStore().InsertValue(key, curve, 1);
    if (withLimit) {
        float* limit = stored.LimitData();
        for (size_t i = 0; i < values.size(); ++i)
            limit[i] = values[i] + 1.0f;
        stored.LimitState(QVInstrumentParam::evalUpper);
    }
}

// Places no order, unlike SingleValue and Spectrum, so a test that needs one calls Order itself.
// One call sets one cell; Cell(3, 2) is 3 + 2 * 65536 = 131075.
void StorageTest::TrackPoint(QClavis const& key, int64_t cell, float value) {
    m_values.TrackScalarStore().InsertValue(key, cell, value, CMeasuringUnit(CMeasuringUnit::muPascal), 22,
                                            SignalBase::measuring_expire_t(1), 1);
}

void StorageTest::SpectrogramCurve(QClavis const& key, int64_t cell, std::vector<float> const& values) {
    QEvSigCurve curve;
    curve.ImportData(values.data(), unsigned(values.size()), 0.5f, CMeasuringUnit(CMeasuringUnit::muHertz),
                     CMeasuringUnit(CMeasuringUnit::muPascal));
    m_values.TrackCurveStore().InsertValue(key, cell, curve, 1);
}

void StorageTest::Build() {
    m_storage = new CStorageModule;
    BuildTreeWith(m_storage, L"Storage");
}

// The dispatcher is connected before anything is created. The create command goes out before
// PostCreate and the post-create command after it, so handlers meet the two phases in that order.
void StorageTest::BuildTreeWith(CModule* module, wchar_t const* name) {
    m_root = std::make_unique<CModule>();
    m_root->ConnectCommandDispatcher(&m_dispatcher);
    m_root->Create(L"Root", nullptr);
    module->SetUserIfName(name);
    module->Create(name, m_root.get());
    m_root->AddModule(module);
    m_dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate);
    m_root->PostCreate();
    m_dispatcher.ProcessCommand(mcSetSpecialMode, 2, nullptr, mcPostCreate);
}

long StorageTest::Command(wchar_t const* command, unsigned long number, wchar_t const* text) {
    return m_dispatcher.ProcessCommand(command, number, nullptr, text);
}

// Serial and type are set first so that handlers of the insert command can find them; only the
// type also travels with the command.
void StorageTest::Run(wchar_t const* serial, wchar_t const* type) {
    McSetSerial(serial);
    McSetType(type);
    Command(mcInsertCandidate, 0, type);
    Command(mcEndOfTest);
    Command(mcRemoveCandidate);
}

std::vector<std::string> StorageTest::Files() const {
    std::vector<std::string> names;
    for (auto const& entry : std::filesystem::directory_iterator(m_folder)) {
        const auto text = entry.path().filename().u8string();
        names.emplace_back(text.begin(), text.end());
    }
    std::sort(names.begin(), names.end());
    return names;
}

CString StorageTest::MessagesString(wchar_t const* key) {
    CString value;
    CSeaBase::MessagesSea()->LookupString(lookup::readonly, key, value);
    return value;
}

// The way over UTF-8 and u8string keeps characters beyond ASCII independent of the narrow locale
// encoding.
std::filesystem::path NativePath(CString const& path) {
    std::wstring text(path.GetString());
    std::replace(text.begin(), text.end(), L'\\', L'/');
    const std::string utf8 = platform::WideToUtf8(text);
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// Gives one list per archive entry. An archive that cannot be opened gives no lists, while an
// entry that cannot be extracted gives an empty one, so positions still match the tests.
std::vector<std::vector<std::string>> ArchivedKeys(std::string const& path) {
    std::vector<std::vector<std::string>> tests;
    CGtrExtraktor reader;
    reader.Initialisieren(true);
    if (!reader.ArchivOeffnen(CString(path.c_str()), nullptr))
        return tests;
    reader.ArchivBesichtigen();
    // Copied by value, because this reader is closed before the entries are used.
    std::vector<CGtrChunkInfo> entries;
    for (POSITION pos = reader.StartEintraege(); pos;)
        entries.push_back(*reader.NaechsterEintrag(pos));
    reader.ArchivSchliessen();
    for (CGtrChunkInfo const& entry : entries) {
        // A fresh reader per test: a test without a chunk kind shows none of the one before.
        CGtrExtraktor reader;
        reader.Initialisieren(true);
        std::vector<std::string> keys;
        if (reader.ArchivOeffnen(CString(path.c_str()), nullptr) && reader.ChunkExtrahieren(&entry)) {
            for (POSITION pos = reader.CurveChunk()->StartMCCs(); pos;)
                keys.push_back(Joined("mcc", *reader.CurveChunk()->NaechstesMCC(pos)));
            for (POSITION pos = reader.ValMonChunk()->StartVMCs(); pos;)
                keys.push_back(Joined("vmc", *reader.ValMonChunk()->NaechstesVMC(pos)));
            for (POSITION pos = reader.ValMonChunk()->StartVMSs(); pos;)
                keys.push_back(Joined("vms", *reader.ValMonChunk()->NaechstesVMS(pos)));
        }
        std::sort(keys.begin(), keys.end());
        tests.push_back(keys);
    }
    return tests;
}

// Lines before the first "test@" are skipped, as there is no list yet to add to. Only mcc and vmc
// labels are gathered, so vms keys from ArchivedKeys have no counterpart here.
std::vector<std::vector<std::string>> ToolKeys(std::string const& path) {
    std::vector<std::vector<std::string>> tests;
    std::istringstream lines(RunTool("check " + platform::testing::ShellQuoted(path)));
    std::string line;
    while (std::getline(lines, line)) {
        // Returns the text behind the prefix, or "\x01" for no match, so a label line with nothing
        // behind its prefix still counts. "mcc.labels=a|b" ends up as "mcc|a|b".
        auto value = [&line](char const* prefix) {
            return line.rfind(prefix, 0) == 0 ? line.substr(std::string(prefix).size()) : std::string("\x01");
        };
        if (line.rfind("test@", 0) == 0)
            tests.emplace_back();
        else if (tests.empty())
            continue;
        else if (std::string v = value("mcc.labels="); v != "\x01")
            tests.back().push_back("mcc|" + v);
        else if (std::string v = value("vmc.labels="); v != "\x01")
            tests.back().push_back("vmc|" + v);
    }
    for (auto& keys : tests)
        std::sort(keys.begin(), keys.end());
    return tests;
}

}  // namespace cairnel_test
