/*
 * Checks how six names of a foreign key become six numeric ids. Each test hands names to the
 * assignment object through NamenSetzen, lets Vorbelegen propose ids for what stayed unknown, and
 * stores the result with Uebernehmen. Both objects share one name service, so whatever Uebernehmen
 * stores there answers later lookups of the same names. The order of calls matters: Vorbelegen
 * works on the names set last, and the assignment taken over last feeds the next proposal.
 */
#include "archive/ClavisZuordnung.h"

#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Modes 1 Drive; instruments 2001 Track, 3500 Gram, 10 Level; channels 3 Mic, 4 S1; location
// 5 Gear; sensors 6 Time, 7 P2; parameters 100 RMS (10), 300 Max (3500).
class ClavisZuordnungTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The first argument picks the part of the key, in the order the CClavis constructor takes
        // its ids: 0 mode, 1 instrument, 2 channel, 3 location, 4 parameter, 5 sensor.
        m_service.InitIdNameMap(0, {{1, L"Drive"}});
        m_service.InitIdNameMap(1, {{2001, L"Track"}, {3500, L"Gram"}, {10, L"Level"}});
        m_service.InitIdNameMap(2, {{3, L"Mic"}, {4, L"S1"}});
        m_service.InitIdNameMap(3, {{5, L"Gear"}});
        m_service.InitIdNameMap(4, {{100, L"RMS"}, {300, L"Max"}});
        m_service.InitIdNameMap(5, {{6, L"Time"}, {7, L"P2"}});
        m_service.InitInstParamMap({{100, {10, L"RMS"}}, {300, {3500, L"Max"}}});
    }
    static CStringClavis Names(wchar_t const* mode, wchar_t const* instrument, wchar_t const* channel,
                               wchar_t const* location, wchar_t const* parameter, wchar_t const* sensor) {
        CStringClavis names;
        names.Assign(mode, instrument, channel, location, parameter, sensor);
        return names;
    }

    CArchivIdNameService m_service;
    // Holds a pointer to m_service, so it has to stay declared after it: members are destroyed in
    // reverse order.
    CClavisZuordnung m_assign{&m_service};
};

TEST_F(ClavisZuordnungTest, KnownNamesNeedNoDialog) {
    EXPECT_TRUE(m_assign.NamenSetzen(Names(L"Drive", L"Level", L"Mic", L"Gear", L"RMS", L"Time"), false));
    EXPECT_EQ(m_assign.Clavis(), CClavis(1, 10, 3, 5, 100, 6));
    // One unknown name among six is enough for false: no instrument is called "Pegel".
    EXPECT_FALSE(m_assign.NamenSetzen(Names(L"Drive", L"Pegel", L"Mic", L"Gear", L"RMS", L"Time"), false));
}

TEST_F(ClavisZuordnungTest, SpectrogramOpensOnItsInstrumentWithItsOnlyParameter) {
    // "Unbekannt" and "Spitze" are in no map, so both ids must come from the data kind set next.
    m_assign.NamenSetzen(Names(L"Drive", L"Unbekannt", L"Mic", L"Gear", L"Spitze", L"Time"), false);
    m_assign.DatenArtSetzen(CClavisZuordnung::ArtSpektrogramme);
    EXPECT_EQ(std::wstring(m_assign.DatenArtText()), L"Spectrograms");
    m_assign.Vorbelegen();
    EXPECT_EQ(m_assign.Clavis().Instrument(), 3500);
    EXPECT_EQ(m_assign.Clavis().Parameter(), 300) << "the instrument's single parameter";
    // Taking over teaches the service the new names: "Unbekannt" now gives 3500, and "Spitze"
    // gives 300 when asked for that instrument. The same six names then pass without a dialog.
    m_assign.Uebernehmen();
    EXPECT_EQ(m_service.GetId(1, L"Unbekannt"), 3500);
    EXPECT_EQ(m_service.GetIpId(L"Spitze", 3500), 300);
    EXPECT_TRUE(m_assign.NamenSetzen(Names(L"Drive", L"Unbekannt", L"Mic", L"Gear", L"Spitze", L"Time"), false));
}

// The data kind the dialog names, in English and German; an unknown kind is "?".
TEST_F(ClavisZuordnungTest, DataKindTextsInEachLanguage) {
    struct Case {
        LANGID language;
        int kind;
        wchar_t const* text;
    };
    const LANGID english = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    const LANGID german = MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT);
    const Case cases[] = {
        {english, CClavisZuordnung::ArtMesskurven, L"Tracking Curves"},
        {english, CClavisZuordnung::ArtEndSpektren, L"End Spectra"},
        {english, CClavisZuordnung::ArtSpektrogramme, L"Spectrograms"},
        {german, CClavisZuordnung::ArtMesskurven, L"Messkurven"},
        {german, CClavisZuordnung::ArtEndSpektren, L"End-Spektren"},
        {german, CClavisZuordnung::ArtSpektrogramme, L"Spektrogramme"},
        {german, 7, L"?"},
    };
    // The language outlives the fixture, so it is put back at the end; the loop uses EXPECT, which
    // lets a failed case still reach that line.
    const LANGID before = platform::GetResourceLanguage();
    for (Case const& c : cases) {
        platform::SetResourceLanguage(c.language);
        m_assign.DatenArtSetzen(c.kind);
        EXPECT_EQ(std::wstring(m_assign.DatenArtText()), c.text) << c.kind;
    }
    platform::SetResourceLanguage(before);
}

TEST_F(ClavisZuordnungTest, OlderKeyTakesChannelAndSensorFromItsLocationText) {
    // With true the names count as an older key. "S1@P2" is split at the @: S1 is channel 4 and P2
    // is sensor 7, while "X" and "Y" are unknown.
    m_assign.NamenSetzen(Names(L"Drive", L"Level", L"X", L"S1@P2", L"RMS", L"Y"), true);
    m_assign.Vorbelegen();
    EXPECT_EQ(m_assign.Clavis().Channel(), 4);
    EXPECT_EQ(m_assign.Clavis().Sensor(), 7);
    // The location can't be told from the text, so it is filled in here through the reference
    // Clavis() returns.
    m_assign.Clavis().Location(5);
    m_assign.Clavis().Instrument(10);
    m_assign.Clavis().Parameter(100);
    m_assign.Uebernehmen();
    CClavis key;
    EXPECT_TRUE(m_service.GetQuarnClavis(key, Names(L"Drive", L"Level", L"X", L"S1@P2", L"RMS", L"Y")));
    EXPECT_EQ(key, CClavis(1, 10, 4, 5, 100, 7));
    // The next entry starts from the last assignment where its own parts are unknown.
    m_assign.NamenSetzen(Names(L"Drive", L"Level", L"Neu", L"Neu", L"RMS", L"Neu"), false);
    m_assign.Vorbelegen();
    EXPECT_EQ(m_assign.Clavis().Location(), 5);
    EXPECT_EQ(m_assign.Clavis().Channel(), 4);
}

// An older key's location text decides its unknown parts before the last assignment's parts do.
TEST_F(ClavisZuordnungTest, OlderKeyLocationTextGoesBeforeTheLastAssignment) {
    // Leaves channel 3 and sensor 6 as the last assignment. They differ from the 4 and 7 in the
    // location text, so the result shows which source won.
    m_assign.NamenSetzen(Names(L"Drive", L"Level", L"Mic", L"Gear", L"RMS", L"Time"), false);
    m_assign.Vorbelegen();
    m_assign.Uebernehmen();
    ASSERT_EQ(m_assign.LetzteZuordnung(), CClavis(1, 10, 3, 5, 100, 6));
    m_assign.NamenSetzen(Names(L"Drive", L"Level", L"X", L"S1@P2", L"RMS", L"Y"), true);
    m_assign.Vorbelegen();
    EXPECT_EQ(m_assign.Clavis().Channel(), 4);
    EXPECT_EQ(m_assign.Clavis().Sensor(), 7);
    EXPECT_EQ(m_assign.Clavis().Location(), 5) << "no part in the text: the last assignment's";
}

}  // namespace
