#include "EngineTestSupport.h"

#include "presentation/engine/ProjektOptionen.h"
#include "presentation/engine/RevoraraduzoCommands.h"
#include "presentation/engine/RevoraraduzoStrings.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/UiLanguage.h"

namespace revoraraduzotest {
namespace {

namespace text = revoraraduzo_text;
using Start = CRevoraraduzoEngine::Start;

class SettingsTest : public EngineTest {
protected:
    ~SettingsTest() override { CSeaBase::SetGlobalWriteProtectionStatus(0); }
    // The engine on a project, its settings dialog answered by `answer` (after the opening).
    std::unique_ptr<CRevoraraduzoEngine> Started(std::vector<std::string> const& lines,
                                                 std::function<bool(CProjektOptionen&)> answer) {
        auto engine = Engine();
        RevoraraduzoProjektDialoge dialogs;
        dialogs.einstellungen = [this, answer](CProjektOptionen& options) {
            options.Oeffnen(CSeaBase::ApplicationSea());
            m_shown.push_back(options);
            if (!answer(options))
                return false;
            return options.Ok(CSeaBase::ApplicationSea()) == 0;
        };
        engine->SetProjektDialoge(dialogs);
        EXPECT_EQ(engine->StartUp({Project("p", lines)}), Start::Running);
        return engine;
    }
    std::map<std::string, std::string> SavedApplication() {
        EXPECT_TRUE(CSeaBase::ApplicationSea()->UpdateFile());
        return ReadSea("p/Application.sea");
    }
    std::vector<CProjektOptionen> m_shown;
};

TEST_F(SettingsTest, OpeningWritesHtmEvenWhenCancelled) {
    auto engine = Started({"StandardExportFormat: xls rows 1 4"}, [](CProjektOptionen&) { return false; });
    ASSERT_TRUE(engine->Kommando(revoraraduzo::kEinstellungen));
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_EQ(m_shown[0].exportLayout, 1);
    EXPECT_EQ(m_shown[0].rundenAn, 1);
    EXPECT_EQ(m_shown[0].nachkommastellen, 4);
    EXPECT_EQ(SavedApplication().at("StandardExportFormat"), "htm\trows\t1\t4");
    EXPECT_EQ(m_recording.calls.back(), "NeueProjektEinstellungen");
    engine->ShutDown();
}

TEST_F(SettingsTest, TheExportLayoutFollowsTheFirstLetter) {
    struct Case {
        char const* value;
        int layout;
    } const cases[] = {{"Rows", 1}, {"rows", 1}, {"r", 1}, {"cols", 0}, {"Spalten", 0}, {"\"\"", 0}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.value);
        std::filesystem::remove_all(Path("p"));
        m_shown.clear();
        auto engine =
            Started({std::string("StandardExportFormat: htm ") + c.value}, [](CProjektOptionen&) { return false; });
        engine->Kommando(revoraraduzo::kEinstellungen);
        ASSERT_EQ(m_shown.size(), 1u);
        EXPECT_EQ(m_shown[0].exportLayout, c.layout);
        engine->ShutDown();
    }
    // Without the entry: the columns layout and the members' values.
    CProjektOptionen options;
    CResourceSea empty;
    options.Oeffnen(&empty);
    EXPECT_EQ(options.exportLayout, 0);
    EXPECT_EQ(options.nachkommastellen, 2);
    EXPECT_EQ(options.zeitanzeige, 1);
    EXPECT_EQ(options.zeitzone, -1);
    EXPECT_EQ(options.maxVerbergen, 1);
    EXPECT_EQ(options.codepage, 0);
}

TEST_F(SettingsTest, OkWritesEveryValue) {
    auto engine =
        Started({"UseAnsiCodepage: 1252", "ZeitzonenOrtszeitKorrektur: 1 -60", "KurvenParameterMaxImmerZeigen: 1"},
                [](CProjektOptionen& options) {
                    EXPECT_EQ(options.codepage, 1252);
                    EXPECT_EQ(options.zeitzone, -60);
                    EXPECT_EQ(options.maxVerbergen, 0);
                    options.exportLayout = 1;
                    options.rundenAn = 1;
                    options.nachkommastellen = 3;
                    options.codepage = 65001;
                    options.zeitanzeige = 0;
                    options.zeitzone = -330;
                    options.maxVerbergen = 1;
                    return true;
                });
    ASSERT_TRUE(engine->Kommando(revoraraduzo::kEinstellungen));
    auto const sea = SavedApplication();
    EXPECT_EQ(sea.at("StandardExportFormat"), "htm\trows\t1\t3");
    EXPECT_EQ(sea.at("UseAnsiCodepage"), "65001");
    EXPECT_EQ(sea.at("ZeitzonenOrtszeitKorrektur"), "0\t-330");
    EXPECT_EQ(sea.at("KurvenParameterMaxImmerZeigen").substr(0, 1), "0");
    engine->ShutDown();
}

TEST_F(SettingsTest, ACodePageThePlatformCannotConvertIsRefused) {
    CResourceSea sea;
    CProjektOptionen options;
    for (int const page : {0, 1252, 65001}) {
        options.codepage = page;
        EXPECT_EQ(options.Ok(&sea), 0u) << page;
    }
    for (int const page : {437, 850, -1, 1251}) {
        options.codepage = page;
        CResourceSea untouched;
        EXPECT_EQ(options.Ok(&untouched), text::CodepageUngueltig) << page;
        EXPECT_EQ(untouched.LookupGetInt(L"UseAnsiCodepage", 0, -7), -7);
    }
}

TEST_F(SettingsTest, TheTimeZoneListInOrder) {
    SetThreadUILanguage(0x0407);
    std::vector<std::pair<std::wstring, int>> const expected = {
        {L"(nicht gesetzt)", -1},          {L"UTC -11h (Westen)", 660},
        {L"UTC -10h (Westen)", 600},       {L"UTC -9h (Westen)", 540},
        {L"UTC -8h (Westen): PST", 480},   {L"UTC -7h (Westen): MST", 420},
        {L"UTC -6h (Westen): CST", 360},   {L"UTC -5h (Westen): EST", 300},
        {L"UTC -4:30h (Westen)", 270},     {L"UTC -4h (Westen)", 240},
        {L"UTC -3h (Westen)", 180},        {L"UTC -3:30h (Westen)", 210},
        {L"UTC -2h (Westen)", 120},        {L"UTC -1h (Westen)", 60},
        {L"UTC +0 (Greenwich)", 0},        {L"UTC +1h (Osten): MEZ", -60},
        {L"UTC +2h (Osten): MESZ", -120},  {L"UTC +3h (Osten)", -180},
        {L"UTC +3:30h (Osten)", -210},     {L"UTC +4h (Osten)", -240},
        {L"UTC +4:30h (Osten)", -270},     {L"UTC +5h (Osten)", -300},
        {L"UTC +5:30h (Osten)", -330},     {L"UTC +6h (Osten)", -360},
        {L"UTC +6:30h (Osten)", -390},     {L"UTC +7h (Osten)", -420},
        {L"UTC +8h (Osten): China", -480}, {L"UTC +9h (Osten): Korea, Japan", -540},
        {L"UTC +9:30h (Osten)", -570},     {L"UTC +10h (Osten)", -600},
        {L"UTC +11h (Osten)", -660},       {L"UTC +12h (Osten)", -720}};
    std::vector<std::pair<std::wstring, int>> actual;
    for (CProjektOptionen::Zeitzone const& zone : CProjektOptionen::Zeitzonen())
        actual.emplace_back(zone.text.GetString(), zone.minuten);
    EXPECT_EQ(actual, expected);
    SetThreadUILanguage(0x0409);
    EXPECT_EQ(CProjektOptionen::Zeitzonen()[1].text, CString(L"UTC -11h (West)"));
    EXPECT_EQ(CProjektOptionen::Zeitzonen()[0].text, CString(L"(not set)"));
    EXPECT_EQ(CProjektOptionen::ZeitzonenIndex(-1), 0);
    EXPECT_EQ(CProjektOptionen::ZeitzonenIndex(-720), 31);
    EXPECT_EQ(CProjektOptionen::ZeitzonenIndex(45), -1);
}

TEST_F(SettingsTest, TheSwitchesAreAppliedAfterOkAndAfterCancel) {
    m_recording.extraktorExceptions = true;
    m_recording.autoRefresh = false;
    bool ok = false;
    auto engine = Started({}, [&](CProjektOptionen& options) {
        EXPECT_EQ(options.interneFehler, 1);
        EXPECT_EQ(options.datenAnzeigen, 0);
        // The fixture's seas are Unicode files.
        EXPECT_EQ(options.unicode, 1);
        options.interneFehler = 0;
        options.datenAnzeigen = 1;
        options.unicode = 0;
        return ok;
    });
    long long const before = Stamp(Path("p/Revoraraduzo.bse"));
    ASSERT_TRUE(engine->Kommando(revoraraduzo::kEinstellungen));
    EXPECT_TRUE(m_recording.extraktorExceptions);
    EXPECT_FALSE(m_recording.autoRefresh);
    EXPECT_EQ(Stamp(Path("p/Revoraraduzo.bse")), before);

    ok = true;
    ASSERT_TRUE(engine->Kommando(revoraraduzo::kEinstellungen));
    EXPECT_FALSE(m_recording.extraktorExceptions);
    EXPECT_TRUE(m_recording.autoRefresh);
    // The base file is stored without Unicode now: no byte-order mark.
    std::string const bytes = seatest::ReadBytes(Wide("p/Revoraraduzo.bse"));
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_NE(bytes.substr(0, 3), std::string("\xEF\xBB\xBF"));
    EXPECT_NE(bytes.substr(0, 2), std::string("\xFF\xFE"));
    EXPECT_EQ(ReadSea("p/Revoraraduzo.bse").at("ApplicationFile"), "Application.sea");
    engine->ShutDown();
}

TEST_F(SettingsTest, TheUnicodeBoxIsLockedFromProtectionTwo) {
    CResourceSea sea;
    CProjektOptionen options;
    for (int const level : {0, 1, 2, 3}) {
        CSeaBase::SetGlobalWriteProtectionStatus(level);
        options.Oeffnen(&sea);
        EXPECT_EQ(options.unicodeAenderbar, level < 2) << level;
    }
}

TEST_F(SettingsTest, NothingWithoutAPresentation) {
    auto engine = Engine();
    RevoraraduzoProjektDialoge dialogs;
    int shown = 0;
    dialogs.einstellungen = [&](CProjektOptionen&) { return ++shown > 0; };
    engine->SetProjektDialoge(dialogs);
    EXPECT_TRUE(engine->Kommando(revoraraduzo::kEinstellungen));
    EXPECT_FALSE(engine->EinstellungenZeigen());
    EXPECT_EQ(shown, 0);
}

}  // namespace
}  // namespace revoraraduzotest
