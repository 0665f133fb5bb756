/*
 * Tests the two-way tables between ids and names, one pair per element number, and the way names
 * are added to them. Each id has one primary name, given at initialisation or with a new id, and
 * may have additional names that lead to the same id. Parameter names are looked up together with
 * their instrument, and keys made of foreign names are held in a separate map. A reset returns to
 * the primary names, export and import carry the additions, and a restart drops everything.
 */
#include "archive/ArchivIdNameService.h"

#include "SeaTestSupport.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

namespace {

// Modes 1 Drive, 5 Coast; instruments 10 Level (parameters 100 RMS, 101 Peak) and 20 Order
// (parameter 200 Max); channel 3 Mic, location 4 Gear, sensor 6 Time.
class IdNameServiceTest : public ::testing::Test {
protected:
    // Elements 0 to 5 are the key parts in key order, 6 is the type and 7 the bench. The last map
    // ties each parameter to its instrument, which the parameter lookups and the composed names
    // need.
    void SetUp() override {
        m_service.InitIdNameMap(0, {{1, L"Drive"}, {5, L"Coast"}});
        m_service.InitIdNameMap(1, {{10, L"Level"}, {20, L"Order"}});
        m_service.InitIdNameMap(2, {{3, L"Mic"}});
        m_service.InitIdNameMap(3, {{4, L"Gear"}});
        m_service.InitIdNameMap(4, {{100, L"RMS"}, {101, L"Peak"}, {200, L"Max"}});
        m_service.InitIdNameMap(5, {{6, L"Time"}});
        m_service.InitIdNameMap(6, {{7, L"GBX"}});
        m_service.InitIdNameMap(7, {{8, L"P1"}});
        m_service.InitInstParamMap({{100, {10, L"RMS"}}, {101, {10, L"Peak"}}, {200, {20, L"Max"}}});
    }
    static std::wstring W(CString const& text) { return text.GetString(); }

    CArchivIdNameService m_service;
};

TEST_F(IdNameServiceTest, NamesOfIds) {
    for (int element = 0; element < 8; ++element) {
        // An id of -1 stands for an open part and gives a dash; an id without a name gives a
        // question mark.
        EXPECT_EQ(W(m_service.GetName(element, -1)), L"-");
        EXPECT_EQ(W(m_service.GetName(element, 999)), L"?");
    }
    EXPECT_EQ(W(m_service.GetName(4, 101)), L"Peak");
    CString text;
    m_service.FormatClavisNames(CClavis(1, 10, 3, 4, 100, -1), text, L"/");
    EXPECT_EQ(W(text), L"Drive/Level/Mic/Gear/RMS/-");
    CStringClavis names;
    m_service.GetClavisNames(CClavis(5, 20, 3, 4, 200, 6), names);
    CClavis key;
    ASSERT_TRUE(m_service.GetClavis(names, key));
    EXPECT_EQ(key, CClavis(5, 20, 3, 4, 200, 6));
    // One unknown name makes the whole lookup fail, and the part it belongs to is left at -1.
    EXPECT_FALSE(m_service.GetClavis(key, L"Drive", L"Level", L"Mic", L"Nowhere", L"RMS", L""));
    EXPECT_EQ(key.Location(), -1);
}

TEST_F(IdNameServiceTest, AddingNames) {
    struct Case {
        int element;
        wchar_t const* name;
        int id;
        int instrument;
        bool result;
        int idAfter;
    };
    // The cases run in order on one service, so later rows rely on earlier ones: "Drive" moves
    // from 1 to 5 and is then still at 5 when the last mode row is refused.
    const Case cases[] = {
        {0, L"Drive", -1, -1, false, 1},      // no id
        {0, L"Idle", 9, -1, true, 9},         // new id: its primary name
        {0, L"Idle", 9, -1, true, 9},         // again: nothing changes
        {0, L"Leerlauf", 9, -1, true, 9},     // an additional name of 9
        {0, L"Drive", 5, -1, true, 5},        // primary name of 1 re-mapped to 5
        {0, L"Coast", 1, -1, true, 1},        // primary of 5, not of 1: re-mapped
        {0, L"Drive", 1, -1, false, 5},       // the primary name of 1 itself: refused
        {4, L"RMS", 100, 10, true, -1},       // primary parameter of the instrument
        {4, L"RMS", 101, 10, false, -1},      // contradicts it
        {4, L"Effektiv", 100, 10, true, -1},  // an additional parameter name
        {4, L"Effektiv", 100, -1, false, -1},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(m_service.AddName(c.element, c.name, c.id, c.instrument), c.result) << c.name << " " << c.id;
        // Parameters are looked up with their instrument, so their rows have no plain id to
        // compare and are checked after the loop.
        if (c.element != 4) {
            EXPECT_EQ(m_service.GetId(c.element, c.name), c.idAfter) << c.name;
        }
    }
    EXPECT_EQ(W(m_service.GetName(0, 9)), L"Idle");
    EXPECT_EQ(W(m_service.GetName(0, 1)), L"Drive") << "the primary name stays";
    EXPECT_EQ(m_service.GetIpId(L"Effektiv", 10), 100);
    // The same parameter name under another instrument is unknown: the additional name belongs to
    // instrument 10.
    EXPECT_EQ(m_service.GetIpId(L"Effektiv", 20), -1);
    EXPECT_EQ(m_service.GetIpId(L"Peak", 10), 101);
}

TEST_F(IdNameServiceTest, ComposedNames) {
    CString text;
    ASSERT_TRUE(m_service.BuildLocaChanName({4, 3}, text));
    EXPECT_EQ(W(text), L"Gear (Mic)");
    EXPECT_FALSE(m_service.BuildLocaChanName({4, 99}, text));
    // Instrument 20 has a single parameter, so "Max" is left out; instrument 10 has two, so the
    // parameter must be named.
    ASSERT_TRUE(m_service.BuildInstrParName({20, 200}, text));
    EXPECT_EQ(W(text), L"Order") << "one parameter: the instrument alone";
    ASSERT_TRUE(m_service.BuildInstrParName({10, 101}, text));
    EXPECT_EQ(W(text), L"Level Peak");
    EXPECT_FALSE(m_service.BuildInstrParName({30, 101}, text));
}

TEST_F(IdNameServiceTest, QuarnKeys) {
    CStringClavis names;
    names.Assign(L"Drive", L"Pegel", L"Mikro", L"Rad", L"Effektiv", L"Zeit");
    EXPECT_TRUE(m_service.AddQuarnClavis(CClavis(1, 10, 3, 4, 100, 6), names));
    CClavis key;
    ASSERT_TRUE(m_service.GetQuarnClavis(key, names));
    EXPECT_EQ(key, CClavis(1, 10, 3, 4, 100, 6));
    // The five other names identify the key and the mode is resolved by itself, so an empty mode
    // name still finds it.
    names[0] = L"";
    ASSERT_TRUE(m_service.GetQuarnClavis(key, names));
    EXPECT_EQ(key.Mode(), 0) << "no mode name: mode 0";
    CStringClavis back;
    ASSERT_TRUE(m_service.GetQuarnNames(CClavis(5, 10, 3, 4, 100, 6), back));
    // The key was entered with mode 1, yet asking with mode 5 works: the mode name comes from the
    // mode table, the other five from the stored names.
    EXPECT_EQ(W(back[0]), L"Coast");
    EXPECT_EQ(W(back[1]), L"Pegel");
    EXPECT_EQ(W(back[5]), L"Zeit");
    EXPECT_FALSE(m_service.GetQuarnNames(CClavis(5, 10, 3, 4, 101, 6), back));
    // Names that resolve already: nothing changes.
    names[0] = L"Drive";
    // The names already lead to the key of instrument 10, so the call succeeds without storing the
    // key of instrument 20.
    EXPECT_TRUE(m_service.AddQuarnClavis(CClavis(1, 20, 3, 4, 200, 6), names));
    EXPECT_EQ(m_service.QuarnKeys().size(), 1u);
    // A mode name that cannot be added is refused.
    names.Assign(L"Idle", L"A", L"B", L"C", L"D", L"E");
    // "Idle" is unknown and comes with id -1, so there is no id to add it under.
    EXPECT_FALSE(m_service.AddQuarnClavis(CClavis(-1, 20, 3, 4, 200, 6), names));
    EXPECT_EQ(m_service.QuarnKeys().size(), 1u);
}

TEST_F(IdNameServiceTest, SeaExportResetImport) {
    seatest::ReportRecorder reports;
    seatest::ScopedSeas seas;
    // The reference state: every table rebuilt from the primary names.
    m_service.ResetAdditionalNames();
    m_service.AddName(0, L"Leerlauf", 1, -1);
    m_service.AddName(2, L"Mikrofon", 3, -1);
    m_service.AddName(4, L"Effektiv", 100, 10);
    m_service.AddName(7, L"Bench 1", 8, -1);
    CStringClavis names;
    names.Assign(L"", L"Pegel", L"Mikro", L"Rad", L"Effektiv", L"Zeit");
    // An empty mode name together with mode -1 is accepted, unlike a mode name that cannot be
    // resolved.
    m_service.AddQuarnClavis(CClavis(-1, 10, 3, 4, 100, 6), names);
    // Taken after the additions and before the reset, this copy is the state that the import has
    // to restore.
    const CArchivIdNameService before = m_service;
    CResourceSea* sea = CSeaBase::ConfigurationSea();
    m_service.ResSeaExport(sea, L"Names");
    EXPECT_EQ(CResourceList(sea, L"Names-Modes").NrElements(), 1u) << "only additional names";
    m_service.ResetAdditionalNames();
    EXPECT_EQ(m_service.GetId(0, L"Leerlauf"), -1);
    EXPECT_TRUE(m_service.QuarnKeys().empty());
    m_service.ResSeaImport(sea, L"Names");
    for (int element = 0; element < 8; ++element)
        EXPECT_EQ(m_service.NameIdMapOf(element), before.NameIdMapOf(element)) << element;
    ASSERT_EQ(m_service.QuarnKeys().size(), 1u);
    EXPECT_EQ(m_service.QuarnKeys().begin()->first, before.QuarnKeys().begin()->first);
    EXPECT_EQ(W((*m_service.QuarnKeys().begin()->second)[3]), L"Rad");

    // Parameter lines need an instrument before the separator.
    CResourceList parameters(sea, L"Names-Parameters");
    parameters.AddLineTail()->SetText(L"\u00BBOhne", 0);
    parameters.AddLineTail()->SetText(L"Ohne", 0);
    CResourceEntry* line = parameters.AddLineTail();
    line->SetText(L"20\u00BBSpitze", 0);
    line->SetInt(200, 1);
    // Without this reset, names from the first import would still be there and the size below
    // would not show what this import brought in.
    m_service.ResetAdditionalNames();
    m_service.ResSeaImport(sea, L"Names");
    EXPECT_EQ(m_service.GetIpId(L"Spitze", 20), 200);
    // The three primary names, "10»Effektiv" and "20»Spitze".
    EXPECT_EQ(m_service.NameIdMapOf(4).size(), 5u);
}

TEST_F(IdNameServiceTest, ResetAndRestart) {
    m_service.AddName(1, L"Pegel", 10, -1);
    m_service.AddName(4, L"Effektiv", 100, 10);
    m_service.ResetAdditionalNames();
    EXPECT_EQ(m_service.GetId(1, L"Pegel"), -1);
    EXPECT_EQ(m_service.GetId(1, L"Level"), 10);
    EXPECT_EQ(m_service.GetIpId(L"Effektiv", 10), -1);
    EXPECT_EQ(m_service.NameIdMapOf(4).size(), 3u) << "rebuilt from the primary names";
    // A restart removes the primary names as well, which a reset leaves in place.
    m_service.Neustart();
    EXPECT_EQ(m_service.GetId(1, L"Level"), -1);
    EXPECT_TRUE(m_service.InstrParamIdMap().empty());
}

}  // namespace
