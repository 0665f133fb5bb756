#include "MainTestSupport.h"
#include "SeaTestSupport.h"

#include "main-application/UserCommandMap.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "module-framework/CommandDispatcher.h"
#include "platform/testing/FileBytes.h"

#include <gtest/gtest.h>

namespace {

struct Call {
    CString command;
    unsigned long number;
    CString data;
    bool hasData;
    CString text;
};

// Answers every command it is registered for and records the calls.
class Recorder : public CCommandDispatcherClient {
public:
    long Handle(unsigned long number, void const* data, wchar_t const* text, void const* userData) {
        calls.push_back({*static_cast<const CString*>(userData), number,
                         data != nullptr ? CString(static_cast<const wchar_t*>(data)) : CString(), data != nullptr,
                         text != nullptr ? CString(text) : CString(L"(null)")});
        return 6;
    }
    std::vector<Call> calls;
};

class UserCommands : public ::testing::Test {
protected:
    void SetUp() override {
        maintest::StartWindowsAndSeas();
        Sea().Delete(kKey);
        for (const CString* name : {&m_start, &m_dash, &m_wave})
            m_dispatcher.AddClient(*name, &m_recorder, AsCommandHandler(&Recorder::Handle), L"test",
                                   const_cast<CString*>(name));
    }
    void TearDown() override { Sea().Delete(kKey); }

    static CResourceSea& Sea() { return *CSeaBase::ConfigurationSea(); }
    void Line(std::initializer_list<const wchar_t*> elements) {
        CResourceList list(&Sea(), kKey);
        CResourceEntry* line = list.AddLineTail();
        unsigned int index = 0;
        for (const wchar_t* element : elements)
            line->SetText(element, index++);
    }

    static constexpr const wchar_t* kKey = L"UserCommandMap";
    CString m_start = L"StartSequence";
    CString m_dash = L"-";
    CString m_wave = L"WavPlayerRemoteControl";
    Recorder m_recorder;
    CCommandDispatcher m_dispatcher;
    CUserCommandMap m_map;
};

std::string Golden(const char* name) {
    const char* folder = std::getenv("SONVARA_TESTDATA");
    return platform::testing::ReadBytes(std::string(folder != nullptr ? folder : "testdata") + "/" + name);
}

}  // namespace

TEST_F(UserCommands, MissingOrEmptyListLoadsNothing) {
    EXPECT_EQ(m_map.Load(Sea(), kKey), 0);
    CResourceList(&Sea(), kKey);
    EXPECT_EQ(m_map.Load(Sea(), kKey), 0);
    EXPECT_FALSE(m_map.Execute(57600, m_dispatcher));
    EXPECT_EQ(m_map.ExecuteResult(57600, m_dispatcher), 0);
    EXPECT_TRUE(m_recorder.calls.empty());
}

TEST_F(UserCommands, LaterLinesWinAndMissingElementsTakeDefaults) {
    Line({L"57600", L"Ignored", L"1"});
    Line({L"32787"});
    Line({L"57600", L"StartSequence", L"4", L"fast", L"", L"Start!", L"replaces F5"});
    Line({L"32858", L"WavPlayerRemoteControl", L"3", L"", L"C:\\waves\\a.wav", L"Player"});
    EXPECT_EQ(m_map.Load(Sea(), kKey), 3);

    const UserCommand* onlyId = m_map.Find(32787);
    ASSERT_NE(onlyId, nullptr);
    EXPECT_EQ(onlyId->command, CString(L"-"));
    EXPECT_EQ(onlyId->label, CString(L"?"));
    EXPECT_EQ(onlyId->description, CString(L"?"));
    EXPECT_TRUE(onlyId->noDataArg);

    EXPECT_TRUE(m_map.Execute(57600, m_dispatcher));
    EXPECT_TRUE(m_map.Execute(32787, m_dispatcher));
    EXPECT_EQ(m_map.ExecuteResult(32858, m_dispatcher), 6);
    ASSERT_EQ(m_recorder.calls.size(), 3u);
    const Call& start = m_recorder.calls[0];
    EXPECT_EQ(start.command, CString(L"StartSequence"));
    EXPECT_EQ(start.number, 4u);
    EXPECT_FALSE(start.hasData) << "an empty element 4 sends no data";
    EXPECT_EQ(start.text, CString(L"fast"));
    const Call& dash = m_recorder.calls[1];
    EXPECT_EQ(dash.command, CString(L"-"));
    EXPECT_EQ(dash.number, 0u);
    EXPECT_EQ(dash.text, CString(L""));
    const Call& wave = m_recorder.calls[2];
    EXPECT_TRUE(wave.hasData);
    EXPECT_EQ(wave.data, CString(L"C:\\waves\\a.wav"));
    EXPECT_FALSE(m_map.Execute(57602, m_dispatcher));
    EXPECT_EQ(m_recorder.calls.size(), 3u);
}

TEST_F(UserCommands, DumpAndWriteBackEqualTheGoldenTexts) {
    Line({L"57604", L"Finish", L"2", L"now", L"payload", L"End", L"ends the run"});
    Line({L"32787"});
    m_map.Load(Sea(), kKey);
    seatest::ReportRecorder reports;
    m_map.Dump();
    std::string dumped;
    for (const auto& report : reports.Reports()) {
        EXPECT_EQ(report.category, PrWin::CatDebugging);
        EXPECT_EQ(report.style, PrWin::StyleStandard);
        dumped += platform::ToUtf8(CString(report.text.c_str()));
    }
    EXPECT_EQ(dumped, Golden("user-command-map-dump.txt"));

    m_map.WriteBack(Sea(), kKey);
    std::string written;
    CResourceList list(&Sea(), kKey);
    for (bool more = list.GotoHead(); more; more = list.GotoNext()) {
        CString line;
        list.GetCurrentLine()->GetLine(line);
        written += platform::ToUtf8(line) + "\n";
    }
    EXPECT_EQ(written, Golden("user-command-map-writeback.txt"));

    CUserCommandMap empty;
    seatest::ReportRecorder emptyReports;
    empty.Dump();
    ASSERT_EQ(emptyReports.Reports().size(), 2u);
    EXPECT_EQ(emptyReports.Reports()[1].text, L"-- empty --\n");
    empty.WriteBack(Sea(), kKey);
    EXPECT_FALSE(Sea().HasEntry(kKey));
}

TEST_F(UserCommands, OverlongTextsAreCutWithAWarning) {
    const CString longName(L'n', 130);
    Line({L"57600", longName});
    seatest::ReportRecorder reports;
    EXPECT_EQ(m_map.Load(Sea(), kKey), 1);
    EXPECT_EQ(m_map.Find(57600)->command.GetLength(), UserCommand::kMaxText);
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].style, PrWin::StyleWarning);
    EXPECT_NE(reports.Reports()[0].text.find(L"57600"), std::wstring::npos);
}
