/*
 * Tests the parameter store from end to end: lake fixtures are read into its tables, and the
 * answers, dumps, written lists and messages are compared with expected values or reference files.
 * StoreTest gives each of its tests a new store, an instance that reads into it and memory-only
 * seas. The lake belongs to the process, so it has to be loaded before ReadTablesFromCandidateLake
 * and cleared after the test. Several tests read twice to show what a second read replaces and
 * what a failed one leaves behind. The tests for instrument numbers and for the shared server do
 * without that fixture.
 */
#include "Dunmere/QtParamInstance.h"

#include "DunmereTestSupport.h"
#include "SeaTestSupport.h"

#include "Bellcove/SeaBase.h"
#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using namespace dunmeretest;

namespace {

// Both formats take the major version and then the minor one. The result must match the report
// exactly, tabs and line ends included.
const wchar_t kTooOld[] =
    L"CQTableManager::ReadTablesFromCandidateLake(): Loading parameter data base failed:\n\tTable version %d.%d "
    L"is less than least supported version 215.1\n\tDelete all cache files and try again.\n"
    L"\tIf the load still fails, please contact Brenlo.\n";
const wchar_t kTooNew[] =
    L"CQTableManager::ReadTablesFromCandidateLake(): Loading parameter data base failed:\n\tTable version %d.%d "
    L"is greater than highest supported major version 215\tPlease contact Brenlo for a software update.\n";

// The format must hold exactly two %d fields and must not be null; cases with an accepted version
// have no format and skip this call.
std::wstring VersionText(const wchar_t* format, int major, int minor) {
    CString text;
    text.Format(format, major, minor);
    return text.GetString();
}

// A store of its own over memory-only seas, and the process lake filled from a fixture.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_store = std::make_unique<CQtParamDistillery>();
        // The instance works on the object behind this pointer, so the store has to be made first.
        m_instance.emplace(m_store.get());
    }
    void TearDown() override {
        // The store goes while the seas still exist. The lake is global and would otherwise carry
        // its content into the next test.
        m_store.reset();
        CParameterLake::Lake().clear();
    }

    static bool LoadLake(const std::string& fixture) {
        // Cleared first, so that nothing of an earlier fixture is left if the read fails.
        CParameterLake::Lake().clear();
        return CParameterLake::Lake().read(CString(Fixture(fixture).wstring().c_str()));
    }
    bool ReadFixture(const std::string& fixture) {
        // The instance reads only when the file itself could be loaded, so a false result can come
        // from either step.
        return LoadLake(fixture) && m_instance->ReadTablesFromCandidateLake();
    }
    static std::wstring TableName(const CQParamSeaTable* table) {
        // The table must not be null and must be a CQParamBaseTable, since the result of the cast
        // is used directly.
        return dynamic_cast<const CQParamBaseTable*>(table)->TableName();
    }

    // Declared before the store, so the seas are made first and destroyed last.
    seatest::ScopedSeas m_seas;
    std::unique_ptr<CQtParamDistillery> m_store;
    std::optional<CQtParamInstance> m_instance;
};

}  // namespace

TEST_F(StoreTest, TablesAreRegisteredInTheirOrder) {
    const CQTableManager& manager = m_store->Manager();
    EXPECT_EQ(manager.TableCount(), 56u);
    EXPECT_EQ(TableName(manager.Table(0)), L"<TMode>");
    EXPECT_EQ(TableName(manager.Table(12)), L"<TAliasType>");
    EXPECT_EQ(TableName(manager.Table(13)), L"<TAliasBench>");
    EXPECT_EQ(TableName(manager.Table(55)), L"<TIpLearnParams>");
    // Valid indexes run from 0 to 55; the next one gives null.
    EXPECT_EQ(manager.Table(56), nullptr);
}

TEST_F(StoreTest, CompleteTypeReadsAndDumpsAsTheGeneratorExpects) {
    // The capture covers the read and the dump. Comparing the whole text with the reference file
    // works only because the read is silent, which is checked in between.
    OutputCapture output;
    ASSERT_TRUE(ReadFixture("complete.lake"));
    EXPECT_TRUE(m_instance->Initialized());
    EXPECT_TRUE(output.reports().empty()) << platform::WideToUtf8(output.text());
    // "<TLocation>" holds a blank and a comment line: no rows, the table and its names are whole.
    EXPECT_EQ(m_instance->LocationId(L"Gear 1"), 2);
    m_instance->DumpTables(0);
    const std::string golden = ReadBytes(Fixture("complete.dump.txt"));
    EXPECT_EQ(platform::WideToUtf8(output.text()), golden);
    for (const Report& r : output.reports()) {
        EXPECT_EQ(r.category, PrWin::CatParameterDataBase);
        EXPECT_EQ(r.style, PrWin::StyleLine);
    }
}

TEST_F(StoreTest, GeneratedLakeIsWrittenBackByteForByte) {
    TempFolder folder;
    ASSERT_TRUE(LoadLake("complete.lake"));
    ASSERT_TRUE(CParameterLake::Lake().write(folder.File("copy.lake")));
    // Equal bytes mean that order, quoting and line ends all survive reading and writing.
    EXPECT_EQ(ReadBytes(folder / "copy.lake"), ReadBytes(Fixture("complete.lake")));
}

TEST_F(StoreTest, NameTablesReadFromASea) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    // ReadTable is called directly on the sea, so the rows come from its list and the lake plays
    // no part.
    sea->AddListLine(L"<TMode>", L"3 \"Run up\"");
    sea->AddListLine(L"<TMode>", L"1 Idle");
    CDynNameIdTable& modes = m_store->m_mode;
    EXPECT_TRUE(modes.ReadTable(sea));
    EXPECT_EQ(modes.Idx(L"Run up"), 3);
    EXPECT_EQ(std::wstring(modes.Name(1)), L"Idle");
    sea->AddListLine(L"<TMode>", L"x Bad");
    OutputCapture output;
    EXPECT_FALSE(modes.ReadTable(sea));
    EXPECT_NE(output.text().find(L"Error reading line 'x Bad' of table '<TMode>'"), std::wstring::npos);

    // An empty line of the list is a row without a key.
    CResourceSea own;
    ASSERT_TRUE(own.Create());
    own.AddListLine(L"<TMode>", L"1 Idle");
    CResourceList(&own, L"<TMode>").AddLineTail()->SetSeaLine(L"");
    // Drops the messages about the first sea, so the comparison below sees the second read alone.
    output.reset();
    EXPECT_FALSE(modes.ReadTable(&own));
    // Three messages describe one failure, from the conversion up to the row. The good line before
    // it counts as row 1, which makes the empty line row 2.
    EXPECT_EQ(output.text(),
              L"Error converting parameter sea to parameter tables: 'invalid stoi argument' for substring ''\n"
              L"CQParamSeaTypedTable< T >::ReadTable(): Error reading line '' of table '<TMode>'\n"
              L"CQParamSeaTypedTable< T >::ReadTable(): Table '<TMode>', row 2: field 1 is not valid, row left out\n");
    // The read replaced the table: Run up from the first sea is gone, and the good row stays
    // although the result was false.
    EXPECT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes.Idx(L"Idle"), 1);
}

TEST_F(StoreTest, SingleValuesTakeTheirFirstToken) {
    ASSERT_TRUE(ReadFixture("complete.lake"));
    EXPECT_EQ(m_instance->LearnFileName(), CString(L"learn archive.zip"));
    EXPECT_EQ(m_instance->CalibFileName(), CString(L"calib.cal"));
    EXPECT_EQ(m_instance->BaseType(), CString(L"GBX"));
    EXPECT_EQ(m_instance->AliasType(), CString(L"Type A"));

    // The value is changed in the lake itself and read again. Without a closing quote the text
    // runs to its end, and a value of blanks counts as empty.
    CParameterLake::Lake()[L"<QLearn><FLearnArcName>"] = std::wstring(L"\"no closing quote");
    CParameterLake::Lake()[L"<QType><FAliasName>"] = std::wstring(L"   ");
    ASSERT_TRUE(m_instance->ReadTablesFromCandidateLake());
    EXPECT_EQ(m_instance->LearnFileName(), CString(L"no closing quote"));
    EXPECT_EQ(m_instance->AliasType(), CString());

    // Purging empties the single values as well as the tables.
    m_instance->PurgeTables();
    EXPECT_EQ(m_instance->BaseType(), CString());
    EXPECT_TRUE(m_instance->Mode().empty());
}

TEST_F(StoreTest, InstanceAnswersNamesIdsAndFlags) {
    ASSERT_TRUE(ReadFixture("complete.lake"));
    const CQtParamInstance& p = *m_instance;
    EXPECT_EQ(p.ModeId(L"Run up"), 3);
    EXPECT_EQ(p.ModeId(L"Überholen"), 4);
    // Lookups do not fail on unknown input: a name comes back empty and an id as -1.
    EXPECT_EQ(p.ChannelName(99), std::wstring());
    EXPECT_EQ(std::wstring(p.ChannelName(2)), L"Input shaft");
    EXPECT_EQ(p.ChannelId(L"Nowhere"), -1);
    EXPECT_EQ(p.LocationId(L"Bearing"), 5);
    EXPECT_TRUE(p.IsValidInstrument(2100));
    EXPECT_EQ(p.TypeAliasId(L"GBX-7 Sport"), 2);
    EXPECT_EQ(p.SensorConfigName().Idx(L"Default"), 1);
    // IdNameMap returns a reference; comparing addresses shows that it is the table itself and not
    // a copy.
    EXPECT_EQ(&p.IdNameMap(2), &p.Channel());
    EXPECT_EQ(&p.IdNameMap(5), &p.ApplicationSignal());
    EXPECT_EQ(&p.IdNameMap(0), &p.Mode());
#ifdef NDEBUG
    // Numbers without a name table fall back to the mode table. This is tested only where NDEBUG
    // is defined, the setting that also turns assert() off.
    EXPECT_EQ(&p.IdNameMap(4), &p.Mode());  // no name table for instrument parameters
    EXPECT_EQ(&p.IdNameMap(7), &p.Mode());
#endif

    // The lookup needs name and instrument together, and upper and lower case differ: general
    // finds nothing, nor does General under 9001.
    EXPECT_EQ(p.InstrumentParamId(L"General", 9000), 9000);
    EXPECT_EQ(p.InstrumentParamId(L"general", 9000), -1);
    EXPECT_EQ(p.InstrumentParamId(L"General", 9001), -1);
    EXPECT_EQ(std::wstring(p.InstrumentParamName(123)), L"");
    EXPECT_EQ(p.InstrumentParameterToInstrument(123), -1);
    EXPECT_EQ(p.InstrumentParameterToInstrument(151), 1002);
    EXPECT_EQ(std::wstring(p.TriggerName(2)), L"Torque");
    EXPECT_EQ(p.TriggerId(L"Speed up"), 1);
    EXPECT_EQ(p.TriggerId(L"speed up"), -1);

    // The type is a set of bits: 6 = 2 + 4 stands for mix and fix together, without sync. A
    // channel that has no record gets type 0 and so no flag.
    EXPECT_EQ(p.ChannelResamplingType(2), 6u);
    EXPECT_TRUE(p.ChannelIsMix(2) && p.ChannelIsFix(2) && !p.ChannelIsSync(2));
    EXPECT_EQ(p.ChannelResamplingType(7), 0u);
    EXPECT_FALSE(p.ChannelIsSync(7) || p.ChannelIsMix(7) || p.ChannelIsFix(7));
    EXPECT_EQ(p.LocationPropertyFlag(1), 5u);
    EXPECT_EQ(p.LocationPropertyFlag(9), 0u);
    EXPECT_TRUE(p.ModeIsHidden(6));
    EXPECT_FALSE(p.ModeIsHidden(3));
    // 3 + 2048 * 5 is a virtual form of mode 3, and its type is answered through the base mode, as
    // is the physical mode below. The hidden flag is not: 6 is hidden, 6 + 2048 is not.
    EXPECT_TRUE(p.ModeIsOfType(3 + 2048 * 5, QVModeProps::modeMeasuring));
    EXPECT_FALSE(p.ModeIsHidden(6 + 2048));  // looked up unchanged
    EXPECT_EQ(p.PhysModeId(3 + 2048), 1);
    EXPECT_EQ(p.PhysModeId(-1), -1);
    EXPECT_EQ(p.TimeSignalId(), 7);
}

TEST_F(StoreTest, RelativeLimitsAreCompletedInPlaceAndAFailedReadClearsTheFlag) {
    ASSERT_TRUE(ReadFixture("complete.lake"));
    // Kept as a reference across the later reads: the table object stays and its content is
    // exchanged.
    const auto& limits = m_instance->RelativeLimit();
    // Completion changes the key of a row without moving the row, so 1002 can stand before 1001.
    // The instruments fit the parameters: 151 belongs to 1002 and 150 to 1001.
    std::vector<QClavis> keys;
    for (const auto& row : limits)
        keys.push_back(row.first);
    // The first two change their order by the completion and keep their places.
    EXPECT_EQ(keys, (std::vector<QClavis>{QClavis(1, 1002, 3, 4, 151, -1), QClavis(1, 1001, 3, 4, 150, -1),
                                          QClavis(2, 1001, 3, 4, 150, -1), QClavis(3, 7, 1, 5, 40, -1)}));

    // An emptied section is no error: the read succeeds, and the time signal is then unknown.
    CParameterLake::Lake()[L"<TAppSignalProperty>"].position()->clear_section();
    ASSERT_TRUE(m_instance->ReadTablesFromCandidateLake());
    EXPECT_EQ(m_instance->TimeSignalId(), -1);

    // The new row leaves its instrument open as -1. None is found for parameter 999, so the key
    // keeps its -1 and the read reports failure.
    CParameterLake::Lake()[L"<TGrex15>"].position()->push_back(L"4 -1 3 4 999 -1 0 1");
    EXPECT_FALSE(m_instance->ReadTablesFromCandidateLake());
    EXPECT_FALSE(m_instance->Initialized()) << "the tables hold part of the new candidate";
    // The failed read has still replaced the content: the four rows from before and the added one.
    ASSERT_EQ(limits.size(), 5u);
    EXPECT_EQ(std::next(limits.begin(), 3)->first, QClavis(3, 7, 1, 5, 40, -1));  // before the failure
    EXPECT_EQ(std::prev(limits.end())->first, QClavis(4, -1, 3, 4, 999, -1));
}

TEST_F(StoreTest, PhysicalRelationsAnswerFromTheTables) {
    ASSERT_TRUE(ReadFixture("complete.lake"));
    const CQtPhysInfo& phys = m_store->PhysInfo();
    // A missing row is answered differently by each relation: a gear is passed on unchanged, so 5
    // stays 5, while a speed source or a physical mode becomes -1. A -1 in either argument of
    // Virtual2PhysGear gives -1, not the gear.
    struct Case {
        const char* what;
        int result, expected;
    } const cases[] = {
        {"PhysModeId(3)", phys.PhysModeId(3), 1},
        {"PhysModeId(6)", phys.PhysModeId(6), 2},
        {"PhysModeId(2), no record", phys.PhysModeId(2), -1},
        {"PhysModeId(-1)", phys.PhysModeId(-1), -1},
        {"Virtual2PhysGear(1, 6)", phys.Virtual2PhysGear(1, 6), 4},
        {"Virtual2PhysGear(1, 5), no row", phys.Virtual2PhysGear(1, 5), 5},
        {"Virtual2PhysGear(-1, 6)", phys.Virtual2PhysGear(-1, 6), -1},
        {"Virtual2PhysGear(1, -1)", phys.Virtual2PhysGear(1, -1), -1},
        {"PhysRotorSpeedSource(1, 3)", phys.PhysRotorSpeedSource(1, 3), 2},
        {"PhysRotorSpeedSource(1, 2), no row", phys.PhysRotorSpeedSource(1, 2), -1},
        {"PhysRotorSpeedSource(2, 1), no row", phys.PhysRotorSpeedSource(2, 1), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
    // The rotor relations and the polygon expansion are parts of the derived lookups.
    EXPECT_EQ(&m_store->RotorInfo(), &m_store->Lookups().m_rotorInfo);
    // Equal addresses prove that the store hands out the lookups themselves; a copy could go out
    // of date after the next read.
    EXPECT_EQ(&m_store->GrexInfo(), &m_store->Lookups().m_grexInfo);
    EXPECT_EQ(&phys, &m_store->Lookups().m_physInfo);
}

TEST_F(StoreTest, UnsupportedVersionsAreRefusedWithAnAlarm) {
    // Supported are versions from 215.1 to the end of major version 215: 215.7 passes, while 215.0
    // and 216.0 do not. A lake without a version counts as 0.0 and is therefore too old.
    struct Case {
        const char* fixture;
        bool ok;
        const wchar_t* format;
        int major, minor;
    } cases[] = {
        {"version_215_7.lake", true, nullptr, 0, 0},    {"version_215_0.lake", false, kTooOld, 215, 0},
        {"version_214_9.lake", false, kTooOld, 214, 9}, {"version_216_0.lake", false, kTooNew, 216, 0},
        {"version_missing.lake", false, kTooOld, 0, 0},
    };
    for (const Case& c : cases) {
        // Each round starts from a successful read, so that the flag is set and the tables are
        // filled. A refused version then has to clear the flag without touching the tables.
        ASSERT_TRUE(ReadFixture("complete.lake"));
        OutputCapture output;
        EXPECT_EQ(ReadFixture(c.fixture), c.ok) << c.fixture;
        EXPECT_EQ(m_instance->Initialized(), c.ok) << c.fixture;
        EXPECT_EQ(m_instance->ModeId(L"Run up"), 3) << c.fixture;  // the tables keep what they held
        if (c.ok) {
            EXPECT_TRUE(output.reports().empty());
            continue;
        }
        ASSERT_EQ(output.reports().size(), 1u) << c.fixture;
        EXPECT_EQ(output.reports()[0].text, VersionText(c.format, c.major, c.minor));
        EXPECT_EQ(output.reports()[0].style, PrWin::StyleAlarm);
        EXPECT_EQ(output.reports()[0].category, PrWin::CatParameterDataBase);
    }
}

TEST_F(StoreTest, EmptyLakeFailsSilently) {
    ASSERT_TRUE(ReadFixture("complete.lake"));
    OutputCapture output;
    CParameterLake::Lake().clear();
    // An empty lake gives false without a message, unlike an unsupported version, and the tables
    // keep the earlier content.
    EXPECT_FALSE(m_instance->ReadTablesFromCandidateLake());
    EXPECT_TRUE(output.reports().empty());
    EXPECT_EQ(m_instance->BaseType(), CString(L"GBX"));
}

TEST_F(StoreTest, BadRowsFailTheReadAfterEveryTableWasRead) {
    OutputCapture output;
    // A bad row does not end the read. Errors from three tables are all reported and the good rows
    // are kept, but the result is false and the flag stays off.
    EXPECT_FALSE(ReadFixture("bad_rows.lake"));
    EXPECT_FALSE(m_instance->Initialized());
    const std::wstring text = output.text();
    for (const wchar_t* table : {L"<TChannel>", L"<TLimSValue>", L"<TErrorGroup>"})
        EXPECT_NE(text.find(std::wstring(L"' of table '") + table + L"'\n"), std::wstring::npos)
            << platform::WideToUtf8(table);
    // The quoted substring starts with the blank before the number and runs on to the next fields,
    // because the conversion gets the rest of the line and not a separated field.
    EXPECT_NE(text.find(L"'stol argument out of range' for substring ' 99999999999 1 Text Name'"), std::wstring::npos);
    EXPECT_EQ(m_instance->LimSValue().find(QClavis(3, 2, 1, 5, 42, -1)), m_instance->LimSValue().end());
    EXPECT_EQ(m_instance->ModeId(L"Idle"), 1);
    EXPECT_EQ(m_instance->LearnProcedures().size(), 1u);
}

TEST_F(StoreTest, MissingSectionsGiveEmptyTablesOrTheApplicationSea) {
    const std::string lines = ReadBytes(Fixture("complete.writeback.txt"));
    // Feeds the reference file of the written list back in as input. Each line must end with a
    // line feed, since text after the last one would not be added.
    for (size_t start = 0, end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1)
        CSeaBase::ApplicationSea()->AddListLine(L"<TAutoModeParam>",
                                                platform::Utf8ToWide(lines.substr(start, end - start)).c_str());
    ASSERT_TRUE(ReadFixture("missing_sections.lake"));
    EXPECT_TRUE(m_instance->Channel().empty());
    ASSERT_EQ(m_instance->AutoModeParams().size(), 2u);
    EXPECT_FLOAT_EQ(m_instance->AutoModeParams().find(QIdx1(20))->second.Step, 400.0f);
}

// The seas are made anew when a project starts; a store made before reads the new ones.
TEST_F(StoreTest, TheApplicationSeaOfTheMomentIsTheFallback) {
    // The store was built in SetUp over the old seas. They are made anew here, so a store that had
    // kept the earlier application sea would miss the line added below.
    m_seas.Seas().Cleanup();
    ASSERT_TRUE(m_seas.Seas().InitMemoryOnly());
    CSeaBase::ApplicationSea()->AddListLine(L"<TAutoModeParam>", L"20 800 4000 400 1 0 5");
    ASSERT_TRUE(ReadFixture("missing_sections.lake"));
    ASSERT_EQ(m_instance->AutoModeParams().size(), 1u);
    EXPECT_FLOAT_EQ(m_instance->AutoModeParams().find(QIdx1(20))->second.Step, 400.0f);
    m_instance->WriteTablesToLocalSeas();
    EXPECT_TRUE(CSeaBase::ApplicationSea()->IsListEntry(L"<TAutoModeParam>"));
}

TEST_F(StoreTest, ModeAsPlainValueFailsTheRead) {
    EXPECT_FALSE(ReadFixture("mode_not_section.lake"));
    EXPECT_TRUE(m_instance->Mode().empty());
    EXPECT_FALSE(m_instance->Channel().empty());  // the other tables are read all the same
}

TEST_F(StoreTest, UndecodableLakesAreNotRead) {
    for (const char* fixture : {"invalid_utf8.lake", "lone_surrogate.lake"}) {
        EXPECT_FALSE(LoadLake(fixture)) << fixture;
        // A lake that cannot be decoded is left empty and not half filled, so the read after it
        // has nothing to take.
        EXPECT_TRUE(CParameterLake::Lake().empty()) << fixture;
        EXPECT_FALSE(m_instance->ReadTablesFromCandidateLake()) << fixture;
    }
}

TEST_F(StoreTest, AutoModeTableIsWrittenBackAlone) {
    ASSERT_TRUE(ReadFixture("complete.lake"));
    m_instance->WriteTablesToLocalSeas();
    CResourceSea* sea = CSeaBase::ApplicationSea();
    CResourceList list(static_cast<const CResourceSea*>(sea), L"<TAutoModeParam>");
    std::string written;
    CString line;
    for (bool more = list.GotoHead(); more; more = list.GotoNext()) {
        list.GetCurrentLine()->GetLine(line);
        // Blanks at the ends of a stored line are not part of the comparison.
        line.Trim();
        written += platform::ToUtf8(line) + "\n";
    }
    EXPECT_EQ(written, ReadBytes(Fixture("complete.writeback.txt")));
    EXPECT_FALSE(sea->IsListEntry(L"<TMode>"));
    EXPECT_FALSE(sea->IsListEntry(L"<TLimSValue>"));

    m_store->Clear();
    // The list from the first write is deleted, so only the second write could bring it back. An
    // empty table must not create an empty list.
    sea->Delete(L"<TAutoModeParam>");
    m_instance->WriteTablesToLocalSeas();
    EXPECT_FALSE(sea->IsListEntry(L"<TAutoModeParam>"));
}

TEST_F(StoreTest, VirtualModeNames) {
    ASSERT_TRUE(ReadFixture("complete.lake"));
    // Only a virtual mode can be given a name, and only once: plain mode 3 is refused, and the
    // second name for 3 + 2048 does not replace the first.
    EXPECT_FALSE(m_instance->AddVModeName(3, L"Plain"));
    EXPECT_TRUE(m_instance->AddVModeName(3 + 2048, L"Run up \u00B7 1000"));
    EXPECT_FALSE(m_instance->AddVModeName(3 + 2048, L"Second"));
    EXPECT_EQ(std::wstring(m_instance->Mode().find(QIdx1(3 + 2048))->second.name), L"Run up \u00B7 1000");
    EXPECT_TRUE(m_instance->IsValidMode(3 + 2048));
    EXPECT_EQ(m_instance->ModeId(L"Run up \u00B7 1000"), 3 + 2048);
}

TEST(Instrument, KindsAndConversions) {
    // The types do not follow the thousands alone: 1007 has type 1, 1008 has 0 and 1152 has 1
    // again, while 20000 and 21000 share the types of 1001 and 2012. Numbers without a type give 0
    // in some places, as for 1008, and -1 in others, as for 8000.
    const struct {
        int instrument, type;
    } kinds[] = {{1001, 1}, {1007, 1}, {1008, 0}, {1152, 1}, {20000, 1}, {2012, 2},  {21000, 2}, {2100, 3},
                 {2600, 4}, {5001, 4}, {3500, 5}, {3700, 6}, {8000, -1}, {8999, -1}, {0, 0}};
    for (const auto& k : kinds)
        EXPECT_EQ(CQtParamInstance::ResultType(k.instrument), k.type) << k.instrument;
    CQtParamInstance p;
    EXPECT_TRUE(p.IsTrackInstrument(3500));
    EXPECT_TRUE(p.IsSpectrumInstrument(2900));
    EXPECT_TRUE(p.Is2dDataInstrument(3600));
    // 2003 and 1003 differ by 1000, but 1700 and 1070 share the track 2070. The way back gives
    // 1700, so 1070 does not survive a round trip. A scalar without a track, such as 1006, gives
    // -1.
    EXPECT_EQ(CQtParamInstance::ScalarInstrumentToTrackInstrument(1700), 2070);
    EXPECT_EQ(CQtParamInstance::ScalarInstrumentToTrackInstrument(1070), 2070);
    EXPECT_EQ(CQtParamInstance::TrackInstrumentToScalarInstrument(2070), 1700);
    EXPECT_EQ(CQtParamInstance::ScalarInstrumentToTrackInstrument(1006), -1);
    EXPECT_EQ(CQtParamInstance::TrackInstrumentToScalarInstrument(2003), 1003);
}

TEST(ParamServer, OneObjectWhoseFlagFollowsReadsAndClear) {
    CQtParamServer& server = CQtParamServer::Object();
    EXPECT_EQ(&server, &CQtParamServer::Object());
    server.Clear();  // no sea of this process stays bound to the server's tables
    // Built without a store, the instance works on the shared server and sees the server's flag
    // change.
    CQtParamInstance p;
    EXPECT_FALSE(p.Initialized());
    ASSERT_TRUE(CParameterLake::Lake().read(CString(Fixture("complete.lake").wstring().c_str())));
    ASSERT_TRUE(p.ReadTablesFromCandidateLake());
    EXPECT_TRUE(p.Initialized());
    p.PurgeTables();
    // Purging empties the tables but leaves the flag set; the Clear below resets it.
    EXPECT_TRUE(p.Initialized());
    server.Clear();
    EXPECT_FALSE(p.Initialized());
    EXPECT_EQ(p.BaseType(), CString());  // purged before the clear
    // StoreTest::TearDown does not run for this test, so the lake is cleared here.
    CParameterLake::Lake().clear();
}

TEST_F(StoreTest, ApplicationSignalUnits) {
    ASSERT_TRUE(ReadFixture("complete.lake"));
    EXPECT_TRUE(m_instance->ApplicationSignalUnit(99).empty());  // no record
    EXPECT_TRUE(m_instance->ApplicationSignalUnit(7).empty());   // "----"
    const CMeasuringUnit seconds = m_instance->ApplicationSignalUnit(12);
    EXPECT_EQ(seconds.unit(), 3u);
    // A query leaves the text as read: worker threads read the table while others ask.
    EXPECT_EQ(std::wstring(m_instance->AppSignalProperty().find(QIdx1(12))->second.UnitText), L"s");
    // The text built from the unit differs from the s in the record, so a query that wrote it back
    // into UnitText would have been noticed by the check above.
    EXPECT_NE(std::wstring(seconds.prefixunit(false).GetString()), L"s");
    const CMeasuringUnit parsed = m_instance->ApplicationSignalUnit(21);
    EXPECT_EQ(parsed.unit(), 16u);  // parsed from its text, index -1
    EXPECT_EQ(std::wstring(m_instance->AppSignalProperty().find(QIdx1(21))->second.UnitText), L"m/s\u00B2");
}

// The instance answers what the generator computed from the same rows (complete.answers.txt):
// kinematics with the order sources of each rotor, channel flags, the run-test switch, mode
// flags, shadow bits, units, the time signal and the automatic modes.
TEST_F(StoreTest, InstanceAnswersMatchTheGeneratorsTable) {
    ASSERT_TRUE(ReadFixture("complete.lake"));
    const CQtParamInstance& p = *m_instance;
    using Args = std::vector<int>;
    using Values = std::vector<double>;
    // Wraps a single number, so that queries with one answer and queries with a list share one
    // result type.
    const auto one = [](double v) { return Values{v}; };
    // Each line of the answers file names one of these queries. The functions index their
    // arguments without a check, so a line must give as many as its query uses.
    const std::map<std::string, std::function<Values(const Args&)>> queries = {
        {"TimeSignalId", [&](const Args&) { return one(p.TimeSignalId()); }},
        {"PhysModeId", [&](const Args& a) { return one(p.PhysModeId(a[0])); }},
        {"PhysicalGear", [&](const Args& a) { return one(p.PhysicalGear(a[0], a[1])); }},
        {"BaseOrder", [&](const Args& a) { return one(p.BaseOrder(a[0], a[1])); }},
        {"OrderSource2Rotor", [&](const Args& a) { return one(p.OrderSource2Rotor(a[0], a[1])); }},
        {"RotorSpeedSource", [&](const Args& a) { return one(p.RotorSpeedSource(a[0], a[1])); }},
        {"RotorSpeedSourceAppId", [&](const Args& a) { return one(p.RotorSpeedSourceAppId(a[0], a[1])); }},
        {"SpeedInfoOfRotor", [&](const Args& a) { return one(p.SpeedInfoOfRotor(a[0], a[1])); }},
        {"ParentChannel", [&](const Args& a) { return one(p.ParentChannel(a[0], a[1])); }},
        {"ChannelFlags", [&](const Args& a) { return one(p.ChannelFlags(a[0], a[1])); }},
        {"OrderSourceRange",
         [&](const Args& a) {
             // The sources are collected in table order, so their order is compared too.
             Values v;
             for (auto [it, end] = p.OrderSourceRange(a[0], a[1], a[2]); it != end; ++it)
                 v.push_back(it->second.Ref);
             return v;
         }},
        {"FrequencyRatioToGeneratingRotor",
         [&](const Args& a) { return one(p.FrequencyRatioToGeneratingRotor(a[0], a[1], a[2])); }},
        {"RotorFrequencyRelativeToSpeedSourceRotor",
         [&](const Args& a) { return one(p.RotorFrequencyRelativeToSpeedSourceRotor(a[0], a[1])); }},
        {"RunTestOn",
         [&](const Args& a) {
             const auto it = p.IpRunTest().find(QClavis(a[0], a[1], a[2], a[3], a[4], a[5]));
             // A key without a row means that the run test is on.
             return one(it == p.IpRunTest().end() ? 1 : it->second.RunTestOn);
         }},
        {"ModeIsHidden", [&](const Args& a) { return one(p.ModeIsHidden(a[0])); }},
        {"ModeIsMeasuring", [&](const Args& a) { return one(p.ModeIsOfType(a[0], QVModeProps::modeMeasuring)); }},
        {"ShadowGroupBit",
         [&](const Args& a) {
             const auto it = p.ErrorCode().find(QIdx1(a[0]));
             return one(it == p.ErrorCode().end() ? 0u : it->second.ShadowGroupBit());
         }},
        {"EffectiveShadowMask",
         [&](const Args& a) {
             // The group number is both the key of the row and the argument of the mask, so the
             // result keeps only the groups above it.
             const auto it = p.ShadowGroupProperty().find(QIdx1(a[0]));
             return one(it == p.ShadowGroupProperty().end() ? 0u : it->second.EffectiveMask(a[0]));
         }},
        {"ChannelResamplingType", [&](const Args& a) { return one(p.ChannelResamplingType(a[0])); }},
        {"UnitIndexTaken",
         [&](const Args& a) {
             const auto it = p.AppSignalProperty().find(QIdx1(a[0]));
             return one(it != p.AppSignalProperty().end() && !it->second.UnitFromText());
         }},
        {"AutoModeSteps",
         [&](const Args&) {
             Values v;
             for (const auto& row : p.AutoMode())
                 v.push_back(row.second.ModeId);
             return v;
         }},
        {"AutoModeSelectorsOfStep",
         [&](const Args& a) {
             Values v;
             for (auto [it, end] = p.AutoModeSelector().equal_range(QIdx1(a[0])); it != end; ++it)
                 v.push_back(it->second.NextStep);
             return v;
         }},
        {"AutoModeDimensions",
         [&](const Args&) {
             Values v;
             for (const auto& row : p.AutoModeParams())
                 v.push_back(row.first.part[0]);
             return v;
         }},
    };
    std::istringstream lines(ReadBytes(Fixture("complete.answers.txt")));
    std::string line;
    size_t checked = 0;
    while (std::getline(lines, line)) {
        // A line holds the query name, its integer arguments, an equals sign between blanks and
        // the expected values. The separator is three characters long, hence the equals + 3 below.
        const size_t equals = line.find(" = ");
        ASSERT_NE(equals, std::string::npos) << line;
        std::istringstream left(line.substr(0, equals)), right(line.substr(equals + 3));
        std::string query;
        left >> query;
        Args args;
        // Extraction stops at the first thing that is not an integer, normally the end of the left
        // part.
        for (int a; left >> a;)
            args.push_back(a);
        Values expected;
        for (double v; right >> v;)
            expected.push_back(v);
        const auto it = queries.find(query);
        // An unknown query name ends the test, so no line is passed over silently.
        ASSERT_NE(it, queries.end()) << line;
        const Values actual = it->second(args);
        ASSERT_EQ(actual.size(), expected.size()) << line;
        // The tolerance is relative above 1 and absolute below: 4000 may differ by 0.004, but 0.5
        // only by 0.000001.
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-6 * std::max(1.0, std::abs(expected[i]))) << line;
        ++checked;
    }
    // Guards against an empty or cut-off file, which would otherwise pass without comparing
    // anything.
    EXPECT_GT(checked, 100u);  // the table was read to its end
}

TEST_F(StoreTest, OrderSourceWithoutBaseOrderIsReportedAndLeftOut) {
    OutputCapture output;
    // The read succeeds although an entry is left out: a missing base order is reported but does
    // not count as a failure.
    ASSERT_TRUE(ReadFixture("no_base_order.lake"));
    // Order source 5 of rotor 3 in physical mode 1 has no base order: reported, no number used.
    EXPECT_NE(output.text().find(L"CQtRotorInfo::BuildRotor2OrderSourcesLookup(): Parameter database: No base order "
                                 L"for RotorId 3 in PhysMode 1, skipping entry into m_rotor2OrderSources\n"),
              std::wstring::npos);
    std::vector<int> numbers;
    for (const auto& row : m_instance->RotorInfo().Rotor2OrderSourcesTable())
        numbers.push_back(row.first.part[3]);
    EXPECT_EQ(numbers, (std::vector<int>{0, 2, 1}));  // key order; running numbers 0..2 without a gap
    // Built again after the next read, not added to.
    ASSERT_TRUE(ReadFixture("no_base_order.lake"));
    EXPECT_EQ(m_instance->RotorInfo().Rotor2OrderSourcesTable().size(), 3u);
}

TEST_F(StoreTest, BadRowsAreNamedWithTableRowAndFieldAndTheOtherRowsStay) {
    OutputCapture output;
    EXPECT_FALSE(ReadFixture("bad_rows.lake"));
    const std::wstring text = output.text();
    // The bad rows follow the generated ones: wrong type, out of range.
    EXPECT_NE(text.find(L"Table '<TAppSignalProperty>', row 5: field 4 is not valid, row left out"),
              std::wstring::npos);
    EXPECT_NE(text.find(L"Table '<TOrderSource2Rotor>', row 4: field 3 is not valid, row left out"),
              std::wstring::npos);
    // 4294967296 is 2 to the power of 32 and does not fit into a 32-bit int.
    EXPECT_NE(text.find(L"'stoi argument out of range' for substring ' 4294967296'"), std::wstring::npos);
    EXPECT_EQ(m_instance->AppSignalProperty().size(), 4u);
    EXPECT_EQ(m_instance->AppSignalProperty().find(QIdx1(30)), m_instance->AppSignalProperty().end());
    EXPECT_EQ(m_store->m_orderSource2Rotor.size(), 3u);
}

TEST_F(StoreTest, TrackPolygonPatternsExpandPerQuantity) {
    using Point = std::tuple<int, int, float, float>;
    // Reads the table anew at each call, so it serves both fixtures. The key is the polygon id and
    // the number of the point within that polygon.
    const auto points = [this] {
        std::vector<Point> v;
        for (const auto& [key, point] : m_instance->IpPolygonValues())
            v.emplace_back(key.first, key.second, point.x, point.y);
        return v;
    };
    {
        OutputCapture output;
        ASSERT_TRUE(ReadFixture("complete.lake"));
        EXPECT_TRUE(output.reports().empty());
    }
    // Polygon rows numbered per polygon; the two-point row gets id 9, above the largest (8).
    EXPECT_EQ(points(), (std::vector<Point>{{7, 0, 0.0f, 60.0f},
                                            {7, 1, 500.0f, 62.5f},
                                            {7, 2, 2000.0f, 70.0f},
                                            {8, 0, 0.0f, 80.0f},
                                            {9, 0, 100.0f, 61.5f},
                                            {9, 1, 2000.0f, 71.5f}}));
    ASSERT_EQ(m_instance->IpTrackPolygon().size(), 1u);
    const CVIpSvTrackPolygon& only = m_instance->IpTrackPolygon().at(QClavis(3, 1001, 1, 5, 150, -1));
    EXPECT_EQ(std::make_tuple(only.CalcMode, only.TrackParameter, only.PolygonId), std::make_tuple(2, 152, 9));

    // The all -1 pattern comes first in key order: it wins for both quantities, each with a
    // polygon of its own; the later match is reported, its inline polygon (10) stays.
    OutputCapture output;
    ASSERT_TRUE(ReadFixture("track_patterns.lake"));
    EXPECT_EQ(output.text(), L"CGrexInfo::Init(): ambiguous keys while trying to expand wildcards\n");
    ASSERT_EQ(m_instance->IpTrackPolygon().size(), 2u);
    // Mode 3 gets polygon 9 and mode 4 gets 11, because 10 is taken by the inline polygon of the
    // later match.
    for (const auto& [key, ids] :
         {std::pair{QClavis(3, 1001, 1, 5, 150, -1), 9}, std::pair{QClavis(4, 1001, 1, 5, 150, -1), 11}}) {
        const CVIpSvTrackPolygon& t = m_instance->IpTrackPolygon().at(key);
        EXPECT_EQ(std::make_tuple(t.CalcMode, t.TrackParameter, t.PolygonId), std::make_tuple(1, 41, ids));
    }
    const std::vector<Point> expanded = points();
    // Six points have ids below 10, followed by two each for 10 and 11.
    ASSERT_EQ(expanded.size(), 10u);
    EXPECT_EQ(expanded[6], Point(10, 0, 100.0f, 61.5f));
    EXPECT_EQ(expanded[7], Point(10, 1, 2000.0f, 71.5f));
    EXPECT_EQ(expanded[8], Point(11, 0, 0.0f, 1.0f));
    EXPECT_EQ(expanded[9], Point(11, 1, 10.0f, 1.0f));
}
