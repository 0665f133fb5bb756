// The result string for an outside partner on its own pseudo-terminal, the serial entry under a
// fixed clock, and every registration name of the plug-in loaded by name.

#include "DialectPeer.h"
#include "SeaTestSupport.h"
#include "WindowHookStub.h"

#include "command-centre/PluvetRegistrations.h"
#include "command-centre/PluvetWindows.h"
#include "command-centre/drivers/EnterSerialModule.h"
#include "command-centre/drivers/ExtResultString.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/TestRunState.h"

#include "Bellcove/LoadDll.h"

#include "platform/core/Time.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <regex>
#include <set>

namespace {

using pluvettest::FlowCall;
using pluvettest::StubCentre;

// The result string behind the serial text port "Port" (its lines in, its replies out), with a
// stub centre and a handler of "Get" + the external command.
class ResultStringRig : public CCommandDispatcherClient {
public:
    explicit ResultStringRig(int port) : pty(port) {
        pluvettest::SetUpSerialPeerPort(port);
        root.ConnectCommandDispatcher(&dispatcher);
        root.Create(L"Root", nullptr);
        dispatcher.AddClient(L"GetResultText", this, AsCommandHandler(&ResultStringRig::OnGet), L"get", nullptr);
        dispatcher.AddClient(L"SetResultText", this, AsCommandHandler(&ResultStringRig::OnSet), L"set", nullptr);
        result = pluvettest::AddModule<CExtResultString>(root, L"Result", L"Result");
        pluvettest::AddModule<CModuleInputWire>(*result, L"Input", L"Requests");
        pluvettest::AddModule<CModuleOutputWire>(*result, L"Output", L"Results");
        auto* serial = pluvettest::AddModule<CSerPortModule>(root, L"Port", L"Port");
        pluvettest::AddModule<CModuleOutputWire>(*serial, L"Output", L"Requests");
        pluvettest::AddModule<CModuleInputWire>(*serial, L"Input", L"Results");
        dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate);
        root.PostCreate();
        dispatcher.ProcessCommand(mcSetSpecialMode, 2, nullptr, mcPostCreate);
        dispatcher.ProcessCommand(mcSetSpecialMode, 5, nullptr, mcIdle);
    }
    ~ResultStringRig() { dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown); }

    long OnGet(unsigned long size, void const*, wchar_t const* text, void const*) {
        std::wcsncpy(const_cast<wchar_t*>(text), got.c_str(), size);
        return 1;
    }
    long OnSet(unsigned long, void const*, wchar_t const* text, void const*) {
        pushed.emplace_back(text);
        return 1;
    }
    // The partner's report of the requests.
    std::string Partner(std::vector<std::string> const& requests) {
        std::vector<std::string> arguments{std::to_string(pty.Master())};
        arguments.insert(arguments.end(), requests.begin(), requests.end());
        plexotest::PythonPeer peer("result_partner.py", arguments);
        platform::testing::PumpUntil([&] { return !pluvettest::DoneLine(peer.Output()).empty(); },
                                     std::chrono::seconds(30));
        return peer.Output();
    }

    plexotest::PtyPair pty;
    CCentralMessageService service;
    CCommandDispatcher dispatcher;
    CModule root;
    CExtResultString* result = nullptr;
    std::wstring got = L"from the handler";
    std::vector<std::wstring> pushed;
};

// The replies the partner saw: (milliseconds, text), and the count of "NONE".
struct PartnerReport {
    std::vector<std::pair<int, std::string>> replies;
    int none = 0;
};

PartnerReport ReadPartner(std::string const& output) {
    PartnerReport report;
    static std::regex const reply("REPLY ([0-9]+) (.*)");
    std::istringstream lines(output);
    std::string line;
    std::smatch match;
    while (std::getline(lines, line)) {
        if (std::regex_match(line, match, reply))
            report.replies.emplace_back(std::stoi(match[1]), match[2]);
        report.none += line == "NONE" ? 1 : 0;
    }
    return report;
}

class ResultStringSettings {
public:
    explicit ResultStringSettings(wchar_t const* request, wchar_t const* command = nullptr) {
        Clear();
        if (request != nullptr)
            CSeaBase::ApplicationSea()->LookupSetString(L"Result_Cmd", request, 0);
        if (command != nullptr)
            CSeaBase::ApplicationSea()->LookupSetString(L"Result_ExtCmd", command, 0);
        CSeaBase::ApplicationSea()->LookupSetString(L"PlatformName", L"Bench7", 0);
        McSetType(L"GBX-200");
        McSetInsertCandidateTime(CTime(2026, 12, 15, 8, 30, 5));
    }
    ~ResultStringSettings() { Clear(); }
    static void Clear() {
        for (wchar_t const* key : {L"Result_Cmd", L"Result_ExtCmd", L"Result_Delay", L"PlatformName"})
            CSeaBase::ApplicationSea()->Delete(key);
        // A test procedure that an earlier test gave the centre names the bench instead.
        for (wchar_t const* key : {L"ExtResultText", L"OverridePlatformName"})
            CSeaBase::MessagesSea()->Delete(key);
    }
};

TEST(PluvetPeripheralDrivers, ResultStringAnswersTheRequestAfterItsDelay) {
    ResultStringSettings settings(L"RESULT?");
    ResultStringRig rig(51);
    EXPECT_EQ(rig.result->ReplyDelay(), 500);
    rig.dispatcher.ProcessCommand(mcRemoveCandidate, 0, nullptr, nullptr);
    EXPECT_EQ(rig.result->ResultText(), CString(L"GBX-200 15/12/26,08:30:05 Bench7"));
    PartnerReport const report =
        ReadPartner(rig.Partner({"RESULT?", "result?", "", "  RESULT?  ", "!RESULT?", "+250", "RESULT?", "?"}));
    ASSERT_EQ(report.replies.size(), 3u) << rig.Partner({});
    for (auto const& [milliseconds, text] : report.replies) {
        EXPECT_EQ(text, "GBX-200 15/12/26,08:30:05 Bench7");
        EXPECT_GE(milliseconds, 500);
        EXPECT_LT(milliseconds, 1400);
    }
    // Other letters, an empty line and the second reply of two requests in a row: none.
    EXPECT_EQ(report.none, 3);
    EXPECT_TRUE(rig.pushed.empty());
}

TEST(PluvetPeripheralDrivers, ResultStringWithoutRequestTextAnswersNothing) {
    ResultStringSettings settings(nullptr);
    ResultStringRig rig(52);
    rig.dispatcher.ProcessCommand(mcRemoveCandidate, 0, nullptr, nullptr);
    // The port passes no empty line on; a blank one is empty once trimmed and asks for nothing.
    PartnerReport const report = ReadPartner(rig.Partner({"x", " ", "RESULT?"}));
    EXPECT_TRUE(report.replies.empty()) << rig.Partner({});
    EXPECT_EQ(report.none, 3);
    for (wchar_t const* line : {L"", L"\r\n", L" \t "}) {
        rig.result->OnInput(0, nullptr, line, nullptr);
        EXPECT_FALSE(rig.result->ReplyPending());
    }
}

TEST(PluvetPeripheralDrivers, ResultStringThroughTheExternalCommand) {
    ResultStringSettings settings(L"R", L"ResultText");
    CSeaBase::MessagesSea()->LookupSetString(L"ExtResultText", L"prepared text", 0);
    ResultStringRig rig(53);
    seatest::ReportRecorder output;
    rig.dispatcher.ProcessCommand(mcRemoveCandidate, 0, nullptr, nullptr);
    EXPECT_EQ(rig.pushed, std::vector<std::wstring>{L"prepared text"});
    EXPECT_EQ(output.Containing(L"SendToSPS: prepared text").size(), 1u);
    rig.got = std::wstring(400, L'g');
    PartnerReport const report = ReadPartner(rig.Partner({"R"}));
    ASSERT_EQ(report.replies.size(), 1u);
    EXPECT_EQ(report.replies[0].second, std::string(255, 'g')) << "the handler's buffer holds 256 with its end";
}

// ---- serial entry ----

class ClockedSerialEntry : public CEnterSerialModDlg {
protected:
    int64_t Now() const override { return CTime(2026, 12, 15, 10, 0, 0).GetTime(); }
};

class WindowRecorder : public pluvettest::WindowHookStub {
public:
    bool ShowDialectWindow(CModule& module) override {
        shown.push_back(&module);
        return true;
    }
    std::vector<CModule*> shown;
};

TEST(PluvetPeripheralDrivers, SerialEntryOpensForAMissingRunningNumber) {
    CSeaBase::ApplicationSea()->Delete(L"Serial-Kommando");
    WindowRecorder windows;
    StubCentre centre;
    CCommandDispatcher dispatcher;
    CModule root;
    root.ConnectCommandDispatcher(&dispatcher);
    root.Create(L"Root", nullptr);
    dispatcher.AddClient(mcAblaufsteuerKommando, &centre, AsCommandHandler(&StubCentre::OnCommand), L"stub", nullptr);
    auto* entry = pluvettest::AddModule<ClockedSerialEntry>(root, L"Serial", L"Serial");
    EXPECT_EQ(entry->TriggerCommand(), CString(mcSetNormalMode));
    EXPECT_EQ(entry->MinUserLevel(), 0) << "every operator can use it";
    EXPECT_EQ(entry->BuildDate(), CString(L"15126"));
    struct Case {
        wchar_t const* serial;
        bool opens;
    } const cases[] = {{L"15126-0000", true}, {L"15126-0001", false}, {L"151260", true},
                       {L"", true},           {L"ABCDEFG", false},    {L"15126-00000", false}};
    for (Case const& c : cases) {
        windows.shown.clear();
        McSetSerial(c.serial);
        dispatcher.ProcessCommand(mcSetNormalMode, 0, nullptr, nullptr);
        EXPECT_EQ(windows.shown.size(), c.opens ? 1u : 0u) << std::wstring(c.serial);
    }
    for (auto const& [date, number, complete] : {std::tuple{L"15126", L"0042", true},
                                                 {L"15126", L"042", false},
                                                 {L"15126", L"00042", false},
                                                 {L"1512", L"0042", false},
                                                 {L"15126", L"ab1x", true}})
        EXPECT_EQ(CEnterSerialModDlg::EntryComplete(date, number), complete) << date << L" " << number;
    EXPECT_FALSE(entry->Submit(L"1512", L"0042"));
    EXPECT_TRUE(entry->Submit(entry->BuildDate(), L"0042"));
    ASSERT_EQ(centre.calls.size(), 1u);
    EXPECT_EQ(centre.calls[0].code, 8u);
    EXPECT_EQ(centre.calls[0].text, L"15126-0042");
    McSetSerial(L"");
    CSeaBase::ApplicationSea()->Delete(L"Serial-Kommando");
}

// ---- registrations ----

TEST(PluvetPeripheralDrivers, EveryRegistrationNameBuildsItsModule) {
    static void* const windowLayer =
        dlopen(platform::testing::BinPath("libFacetta.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(windowLayer, nullptr) << dlerror();
    ASSERT_EQ(std::size(pluvet::kRegistrations), 49u);
    std::set<std::wstring> names;
    for (pluvet::Registration const& registration : pluvet::kRegistrations)
        names.insert(registration.name);
    EXPECT_EQ(names.size(), 49u) << "names are pairwise different";
    platform::testing::TempFolder folder;
    std::filesystem::copy_file(platform::testing::BinPath(PLUVET_PLUGIN), folder.Path() / "libPluvet.so");
    CResourceSea* configuration = CSeaBase::ConfigurationSea();
    configuration->Delete(L"LoadDll");
    configuration->AddListLine(L"LoadDll", L"Pluvet");
    configuration->LookupSetString(L"LoadDllPath", folder.File(""));
    ASSERT_TRUE(LoadDll(false));
    // The master-wheel decoders keep their usage sea in a file.
    CSeaBase::ApplicationSea()->LookupSetString(L"UsageCountSeaPath", folder.File("UsageCount.sea"));
    {
        CResourceSea tree;
        tree.Create();
        int line = 0;
        for (pluvet::Registration const& registration : pluvet::kRegistrations) {
            CString text;
            text.Format(L"%s M%02d", registration.name, ++line);
            tree.AddListLine(L"Root.Modules", text);
        }
        tree.AddListLine(L"Root.Modules", L"CCommandcenter Unknown");
        CCommandDispatcher dispatcher;
        CModule parent;
        parent.ConnectCommandDispatcher(&dispatcher);
        parent.Create(L"Root", nullptr);
        seatest::ReportRecorder output;
        CModuleMaker::MakeModules(&tree, L"Root.Modules", &parent, &dispatcher);
        EXPECT_EQ(output.Containing(L"Die Modul-Klasse 'CCommandcenter' konnte nicht gefunden werden").size(), 1u);
        line = 0;
        for (pluvet::Registration const& registration : pluvet::kRegistrations) {
            CString name;
            name.Format(L"M%02d", ++line);
            CModule* module = parent.FindModuleByName(name);
            CRuntimeClass* expected = CRuntimeClass::FromName(registration.className);
            ASSERT_NE(expected, nullptr) << registration.className << " has no class";
            ASSERT_NE(module, nullptr) << registration.className;
            EXPECT_EQ(module->GetRuntimeClass(), expected) << registration.className;
        }
        // Written back under the class name: the second names are gone.
        CResourceSea written;
        written.Create();
        CModuleMaker::WriteBack(&written, L"Root.Modules", &parent);
        CString all;
        for (int i = 0; i < written.NrLines(); ++i) {
            CString text;
            written.GetLineAt(i)->GetLine(text);
            all += text + L"\n";
        }
        for (wchar_t const* second : {L"CCommandCentre ", L"CVyrDecoderPluginOmnivar ", L"CVyrDecoderPluginBrisgo "})
            EXPECT_EQ(all.Find(second), -1) << all.GetString();
        EXPECT_NE(all.Find(L"CVyrDecoderPluginGetValues M30"), -1) << all.GetString();
    }
    EXPECT_TRUE(UnloadDll());
    CModuleRegister const search;
    EXPECT_EQ(search.SearchModule(L"CVyrDecoderPluginTervan"), nullptr);
    configuration->Delete(L"LoadDll");
    CSeaBase::ApplicationSea()->Delete(L"UsageCountSeaPath");
}

}  // namespace
